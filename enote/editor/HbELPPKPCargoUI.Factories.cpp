#include "enote/editor/HbELPPKPCargoUI.Factories.h"

#include "enote/editor/HbELPPKPCargo.Db.DictionaryViews.h"
#include "enote/model/uELPCountry.Finders.h"
#include "platform/di/Container.h"

void RegisterHbELPPKPCargoUITypes()
{
    TContainer& c = GlobalContainer();
    PrepareELPDictionaryViews();
    // loud: a missing countries dictionary is reported on the first look-up
    c.RegisterFactory<IHbELPFinderNameByCode>(
        [] {
            return IPtr<IHbELPFinderNameByCode>(
                new THbELPDictionaryCountryLetterCodeFinder(GlobalContainer().Resolve<IELPDictionariesData>()));
        },
        QStringLiteral("ELP_FINDER_COUNTRIES_SYMBOL"));
}
