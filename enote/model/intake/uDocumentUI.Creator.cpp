/*
 * Keeps window factories in a hash under the lower-cased document type; find, register and
 * unregister all lower-case their argument, and FactoryGet turns a miss in FactoryFind into an
 * exception.
 */
#include "enote/model/intake/uDocumentUI.Creator.h"

#include "platform/rtl/Guard.h"

bool TDocumentWorkBookFactoriesRepo::FactoryFind(const QString& ADokumentId, IPtr<IDocumentWorkBookViewFactory>& AFactory)
{
    // Cleared first, so a miss hands back null instead of the caller's earlier factory.
    AFactory = nullptr;
    auto it = FFactories.constFind(ADokumentId.toLower());
    if (it == FFactories.constEnd())
        return false;
    AFactory = it.value();
    return true;
}

IPtr<IDocumentWorkBookViewFactory> TDocumentWorkBookFactoriesRepo::FactoryGet(const QString& ADokumentId)
{
    IPtr<IDocumentWorkBookViewFactory> factory;
    if (!FactoryFind(ADokumentId, factory))
        throw Exception(QStringLiteral("Nie znaleziono fabryki tworzącej formularz dla dokumentu: ") + ADokumentId);
    return factory;
}

void TDocumentWorkBookFactoriesRepo::FactoryRegister(const QString& ADokumentId,
                                                     const IPtr<IDocumentWorkBookViewFactory>& AFactory)
{
    Guard::CheckNotNull(bool(AFactory), QStringLiteral("AFactory"));
    // Insert replaces an equal key: after "ltDocumentR27", registering "LTDOCUMENTR27" leaves one
    // entry, the later factory.
    FFactories.insert(ADokumentId.toLower(), AFactory);
}

void TDocumentWorkBookFactoriesRepo::FactoryUnregister(const QString& ADokumentId)
{
    FFactories.remove(ADokumentId.toLower());
}
