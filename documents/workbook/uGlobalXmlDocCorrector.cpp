/*
 * Keeps a process-wide list of sheet correctors keyed by document id and applies the matching one
 * to a sheet node. TGlobalXMLSheetCorrector reads and changes that list in its methods, so what
 * one instance registers is seen by the others. A corrector must be registered before Correct is
 * called for its id, otherwise the sheet is left as it is.
 */
#include "documents/workbook/uGlobalXmlDocCorrector.h"
#include "platform/di/Container.h"
#include "platform/rtl/Misc.h"

int TDocXMLSheetCorrectorList::IndexOfDocId(const QString& ADocId) const
{
    const QString id = AnsiUpperCase(ADocId);
    // Searched from the end, so if Add was called twice for an id the later entry wins; case is
    // ignored on both sides.
    for (int i = int(FItems.size()) - 1; i >= 0; --i)
        if (AnsiUpperCase(FItems[size_t(i)]->FDocId) == id)
            return i;
    return -1;
}

IPtr<IXMLSheetCorrector> TDocXMLSheetCorrectorList::FindCorrector(const QString& ADocId) const
{
    int i = IndexOfDocId(ADocId);
    return i < 0 ? nullptr : FItems[size_t(i)]->FCorrector;
}

void TDocXMLSheetCorrectorList::Add(const QString& ADocId, const IPtr<IXMLSheetCorrector>& ACorrector)
{
    FItems.push_back(std::make_unique<TDocXMLSheetCorrector>(ADocId, ACorrector));
}

// AIndex is not checked: pass an index just obtained from IndexOfDocId, as erasing shifts the
// later entries down.
void TDocXMLSheetCorrectorList::Delete(int AIndex)
{
    FItems.erase(FItems.begin() + AIndex);
}

TDocXMLSheetCorrectorList& GlobalXMLSheetCorrectorList()
{
    // Built on the first call, so registration works even from another unit's static
    // initialisation.
    static TDocXMLSheetCorrectorList list;
    return list;
}

void TGlobalXMLSheetCorrector::Correct(const QString& ADocId, pugi::xml_node ASheetNode)
{
    if (IPtr<IXMLSheetCorrector> c = GlobalXMLSheetCorrectorList().FindCorrector(ADocId))
        c->Correct(ASheetNode);
}

bool TGlobalXMLSheetCorrector::HasCorrector(const QString& ADocId) const
{
    return GlobalXMLSheetCorrectorList().FindCorrector(ADocId) != nullptr;
}

void TGlobalXMLSheetCorrector::CorrectorRegister(const QString& ADocId, const IPtr<IXMLSheetCorrector>& ASheetCorrector)
{
    TDocXMLSheetCorrectorList& list = GlobalXMLSheetCorrectorList();
    int i = list.IndexOfDocId(ADocId);
    // Replacing in place keeps one entry per id, so a single CorrectorUnRegister removes it
    // completely.
    if (i >= 0)
        list.Items(i).FCorrector = ASheetCorrector;
    else
        list.Add(ADocId, ASheetCorrector);
}

void TGlobalXMLSheetCorrector::CorrectorUnRegister(const QString& ADocId)
{
    TDocXMLSheetCorrectorList& list = GlobalXMLSheetCorrectorList();
    int i = list.IndexOfDocId(ADocId);
    if (i >= 0)
        list.Delete(i);
}

void RegisterGlobalXmlSheetCorrector()
{
    // One instance answers both: a corrector registered through the registry
    // is the one that Correct applies.
    TGlobalXMLSheetCorrector* shared = new TGlobalXMLSheetCorrector();
    GlobalContainer().RegisterInstance<IGlobalXMLSheetCorrector>(IPtr<IGlobalXMLSheetCorrector>(shared));
    GlobalContainer().RegisterInstance<IGlobalXMLSheetCorrectorRegistry>(IPtr<IGlobalXMLSheetCorrectorRegistry>(shared));
}
