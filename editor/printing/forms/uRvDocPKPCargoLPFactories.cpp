/*
 * Sets up everything the PKPCargoLP family needs in one pass: the recognition converter, three
 * window creators, the options and store-operation factories, and the notepads and prefixes. The
 * returned register objects keep the creators registered, so the caller must hold the first
 * result; a repeated call returns an empty list.
 */
#include "editor/printing/forms/uRvDocPKPCargoLPFactories.h"

#include "editor/model/uRvDocOperations.h"
#include "editor/notepads/uRvDocStore.h"
#include "editor/printing/forms/uListN21.h"
#include "editor/printing/forms/uRvDocPKPCargoLPConverter.h"
#include "editor/printing/forms/uRvDocPKPCargoLPOptions.h"
#include "editor/processes/fields/uRvTableInputLine.h"
#include "platform/di/Container.h"

TPrnLN* TRvAppFormKreatorListPMTZalacznik::CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook)
{
    TPrnLN* form = TRvAppFormKreatorListPolskiZalacznik2002::CreateForm(formKind, std::move(workbook));
    TOknoInput* numer = nullptr;
    // An exception from the look-up is not an error here: the window is returned as the base
    // creator made it.
    try {
        numer = FieldView(form, 2402, 1);
    } catch (const Exception&) {
        return form;  // only a table line is changed
    }
    if (numer->IsKindOf(vkTableInputLine)) {
        static_cast<TTableInputLine*>(numer)->SetCurrentMask(1);
        // The width shrinks by three columns but never below one: 12 becomes 9, while 2 becomes 1.
        // The height stays.
        numer->GrowTo(std::max(numer->Size.X - 3, 1), numer->Size.Y);
    }
    return form;
}

TRvAppFormRegisters RegisterRvDocPKPCargoLPFactories(TParametryProgramu* AParametry)
{
    if (!RvKatalogPierwszyRaz("PKPCargoLP"))
        return {};
    // an old annex opens as the 2002 annex when its option says so
    ServiceLocator::GetService<IDocumentRecognizeSetup>()->RegisterConverter(
        IPtr<IDocumentRecognizeConverter>(new TRvDocPKPCargoLPAnnex2002RecognizeItem));
    TRvAppFormRegisters r;
    r.push_back(RvKatalogKreator(new TRvAppFormKreatorListPolskiZalacznik2002, "LP_ZAL2002"));
    r.push_back(RvKatalogKreator(new TRvAppFormKreatorListPMTZalacznik, "PMTWykaz"));
    r.push_back(RvKatalogKreator(new TRvAppFormKreatorListPolskiZalacznikUTI, "LP_ZalUTI"));
    TContainer& c = GlobalContainer();
    // The recognition item registered above asks for these options on first use, so their factory
    // may follow it. The lambda keeps the plain pointer, and AParametry must therefore outlive
    // every later request for the options.
    c.RegisterFactory<IRvDocPKPCargoLPAnnex2002Options>([AParametry] {
        return IPtr<IRvDocPKPCargoLPAnnex2002Options>(new TRvDocPKPCargoLPAnnex2002Options(AParametry));
    });
    c.RegisterFactory<IDocumentStoreOperationFactory>(
        [] { return IPtr<IDocumentStoreOperationFactory>(new TRvPKPCargoAnnex2002StoreOperationFactory); },
        RvDocumentFileOperationFactoryName(QStringLiteral("LP_ZAL2002")));
    RvKatalogNotatniki(TRvDocRodzina::PKPCargoLP);
    RvKatalogPrefiksy(TRvDocRodzina::PKPCargoLP);
    return r;
}
