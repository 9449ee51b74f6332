/*
 * Translates the carrier's numeric language ids into three-letter codes and offers that translator
 * by two routes. The register function sets up both: a factory prepared for the factory manager
 * and a singleton in the global container.
 */
#include "framework/HbRailDataLanguages.h"

#include "framework/HbVariants.h"
#include "platform/di/Container.h"

QString THbDataLanguageIdToISO_639_2::IdToIsoId(const Variant& AId)
{
    const int id = VarToInt(AId);
    switch (id) {
    case 1: return QStringLiteral("pol");
    case 2: return QStringLiteral("ger");
    case 3: return QStringLiteral("fre");
    case 4: return QStringLiteral("eng");
    case 5: return QStringLiteral("rus");
    default:
        // An unknown id raises instead of falling back to a default language, so 0 or 6 stops the
        // caller.
        throw ELanguageIdNotSupported(QStringLiteral("Nie obsługiwany identyfikator języka: %d"), {id});
    }
}

void THbRailDataLanguagesOldFactoriesPreparator::Prepare()
{
    AddFactory(new THbSingletonFactoryDecorator(NewObjectFactory<IHbDataLanguageIdToISO, THbDataLanguageIdToISO_639_2>(),
                                                true));
}

void RegisterHbRailDataLanguagesTypes()
{
    THbFactoriesPreparator::PrepareFactories<THbRailDataLanguagesOldFactoriesPreparator>();
    GlobalContainer().RegisterType<IHbDataLanguageIdToISO, THbDataLanguageIdToISO_639_2>().AsSingleton();
}

void UnregisterHbRailDataLanguagesTypes()
{
    THbFactoriesPreparator::UnprepareFactories<THbRailDataLanguagesOldFactoriesPreparator>();
}
