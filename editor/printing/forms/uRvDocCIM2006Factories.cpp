/*
 * Ties the CIM 2006 note and its wagon list to the editor: registers the print services, hands out
 * the form creators and builds the print structures of each window. The start-up function runs the
 * container registrations, resolves the user-form factory from them and gives it to the note's
 * creator. That creator wraps it in an object that picks the user-form or the pre-printed bundle
 * when one is first asked for. The pre-printed bundle makes its parts on first use and keeps them.
 * A form needs its structures and they need the form, so both creators close that circle once the
 * window exists.
 */
#include "editor/printing/forms/uRvDocCIM2006Factories.h"
#include "editor/printing/forms/uRvDocKatalog.h"

#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvDocIntf.h"
#include "editor/model/uRvDokSkoroszyt.h"
#include "editor/printing/forms/uRvDocCIM2006AnnexPrintBD.h"
#include "editor/printing/forms/uRvDocCIM2006PrintBD.h"
#include "platform/di/Container.h"
#include "textui/MsgBox.h"

QString RvDocPrintStructFactoryServiceName(const QString& ADocumentId, const QString& ATemplateId)
{
    // Both ids go in with one call, so a percent sign and digit inside the first is not taken for
    // a place marker. "CIM2006" and "X" give a name ending in "_TEMPL_CIM2006_X".
    return QStringLiteral("RV_DOC_PRINT_STRUCT_FACTORY_SERVICE_NAME_TEMPL_%1_%2").arg(ADocumentId, ATemplateId);
}

// ---------------------------------------------------------------- bundles

IPtr<IRvDocumentPrinterFactoryOptions> TRvDocCIM2006DrukPrintStructuresBaseFactory::MakePrinterFactoryOptions()
{
    return IPtr<IRvDocumentPrinterFactoryOptions>(new TRvDocCIM2006PrinterFactoryOptions(GetEffectiveDocPrintParams()));
}

IPtr<IRvDocumentPrinterFactory> TRvDocCIM2006DrukPrintStructuresBaseFactory::GetDocumentPrinterFactory()
{
    // Made on first use and not in a constructor, because OffsetYFormularza and
    // MakePrinterFactoryOptions are virtual and a base constructor could not reach the derived
    // versions.
    if (!FDocumentPrinterFactory) {
        IPtr<TRvDocumentPrinterDskFactory> f(new TRvDocumentPrinterDskFactory(
            FDocumentId, OffsetYFormularza(), 12, 142, 180, MakePrinterFactoryOptions(),
            IPtr<IRvSheetPrintPageInfo>(new TRvSheetPrintPageInfoYes(1))));
        f->SetParametryDruku(GetEffectiveDocPrintParams());
        // The callback keeps a bare this, so the printer factory must not warn after the bundle is
        // gone.
        f->Ostrzezenie = [this](const QString& t) { Ostrzez(t); };
        FDocumentPrinterFactory = IPtr<IRvDocumentPrinterFactory>(f.get());
    }
    return FDocumentPrinterFactory;
}

IPtr<IRvSheetPrintOptions> TRvDocCIM2006DrukPrintStructuresBaseFactory::GetSheetPrintOptions()
{
    if (!FSheetPrintOptions)
        FSheetPrintOptions =
            IPtr<IRvSheetPrintOptions>(new TRvDocCIM2006PrintOptions(FDocumentId, GetEffectiveDocPrintParams()));
    return FSheetPrintOptions;
}

IPtr<IRvSheetPrintFactory> TRvDocCIM2006DrukPrintStructuresPrnlBaseFactory::GetSheetPrintEngineFactory()
{
    // The derived class picks the engine through MakeEngineFactory; the result is kept, so later
    // calls return the same factory with whatever state it holds.
    if (!FSheetPrintEngineFactory)
        FSheetPrintEngineFactory = MakeEngineFactory(IPtr<IRvSheetPrinter>(new TRvSheetPrinter(FPrnl)),
                                                     IPtr<IRvDocPrintOptionsInfo>(new TRvDocCIM2006OptionsInfo(FPrnl)));
    return FSheetPrintEngineFactory;
}

void TRvDocCIM2006DrukPrintStructuresPrnlBaseFactory::Ostrzez(const QString& ATekst)
{
    // Without a window the warning is dropped.
    if (FPrnl)
        FPrnl->Powiadomienie(ATekst, tv::mfWarning | tv::mfOKButton);
}

IPtr<IRvSectionsPrintInfo> TRvDocCIM2006DezadaRiraPrintStructures::GetSectionsPrintInfo()
{
    // The options object seen through its other interface, so both views share one state. An
    // options class put in its place has to implement IRvSectionsPrintInfo as well, or the cast
    // gives null.
    if (!FSectionsPrintInfo)
        FSectionsPrintInfo = IPtr<IRvSectionsPrintInfo>(dynamic_cast<IRvSectionsPrintInfo*>(GetSheetPrintOptions().get()));
    return FSectionsPrintInfo;
}

IPtr<IRvSheetPrintFactory> TRvDocCIM2006DezadaRiraPrintStructures::MakeEngineFactory(IPtr<IRvSheetPrinter> APrinter,
                                                                                     IPtr<IRvDocPrintOptionsInfo> AOptions)
{
    return IPtr<IRvSheetPrintFactory>(new TRvSheetPrintCIM2006BellerFactory(std::move(APrinter), std::move(AOptions)));
}

IPtr<IRvDocumentPrintStructures> TRvDocCIM2006DrukPrintStructuresPrnlFactoryCreator::Produce(TPrnLN* APrnl)
{
    // Calls FClass each time and keeps nothing, so each window can have a bundle of its own.
    return IPtr<IRvDocumentPrintStructures>(FClass(APrnl));
}

// ---------------------------------------------------------------- the choice

QString TRvDocPrintActiveTemplateCIM2006::Id()
{
    const QString id = RvWidokCIM2006().Tekst(TWidokCIM2006::Formularz4Id);
    QString nazwa;
    // The lookup only tests that the saved id is in the list; the name it returns is not used.
    // Without a list the result is an empty id.
    if (FTemplates && !id.isEmpty() && FTemplates->FindNameByKey(id, nazwa))
        return id;
    return FTemplates ? FTemplates->GetDefaultId() : QString();
}

IPtr<IRvDocumentPrintStructures> TRvDocCIM2006PrintStructuresFactory::GetInternalPrintStructures()
{
    if (!FInternalPrintStructures) {
        // The sheet kind is read only when no bundle is kept, so a change of it shows after
        // Refresh. FPrnl is passed on as it stands at that moment, so SetPrnl has to come before
        // the first use.
        if (GetEffectiveDocPrintParams()->ListArkusz() == raUser)
            FInternalPrintStructures = FUserPrintFactory->Produce(FPrnl);
        else
            FInternalPrintStructures = IPtr<IRvDocumentPrintStructures>(new TRvDocCIM2006DezadaRiraPrintStructures(FPrnl));
    }
    return FInternalPrintStructures;
}

void TRvDocCIM2006PrintStructuresFactory::Refresh()
{
    TRvDocumentPrintStructuresBaseFactory::Refresh();
    // Dropped so that the next request reads the sheet kind again and builds the bundle that fits
    // it.
    FInternalPrintStructures = nullptr;
}

// ---------------------------------------------------------------- creators

TPrnLN* TRvAppFormKreatorListCIM2006::CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook)
{
    // The structures start without a window because the form's constructor takes them. Before
    // SetPrnl, a call to GetInternalPrintStructures would build and keep a bundle with a null
    // window.
    IPtr<TRvDocCIM2006PrintStructuresFactory> s(new TRvDocCIM2006PrintStructuresFactory(FPrintStructuresFactory));
    auto* form = new TListN3(formKind != RvFormaNotatnik, std::move(workbook), IPtr<IRvDocumentPrintStructures>(s.get()));
    s->SetPrnl(form);
    return form;
}

TPrnLN* TRvAppFormKreatorListCIM2006Annex::CreateForm(int formKind, std::unique_ptr<TRvDokSkoroszyt> workbook)
{
    // Read before the workbook is moved into the form; after the move the pointer is empty.
    const QString id = workbook->GetDokumentyId();
    IPtr<IRvEffectiveDocPrintParams> params(new TRvEffectivePrintParams(id, ResolveParametryDruku()));
    IPtr<TRvDocCIM2006AnnexPrintOptions> opcje(new TRvDocCIM2006AnnexPrintOptions(id, params));
    // One page info goes to both the printer factory and the engine factory, so the two work from
    // the same division into pages.
    IPtr<IRvSheetPrintPageInfo> strony(new TRvSheetPrintPageInfoListCIM2006Annex);
    IPtr<IRvDocumentPrinterFactoryOptions> fopcje(new TRvDocCIM2006AnnexPrinterFactoryOptions(params));
    IPtr<TRvDocumentPrinterDskFactory> drukarka(new TRvDocumentPrinterDskFactory(id, -220, 12, 136, 142, fopcje, strony));
    drukarka->SetParametryDruku(params);
    // The engine factory is left null here because its sheet printer needs the form; it is set
    // further down. The object opcje goes in twice, as the sections info and as the sheet options.
    IPtr<IRvDocumentPrintStructures> s(new TRvDocumentPrintStructures(
        IPtr<IRvDocumentPrinterFactory>(drukarka.get()), IPtr<IRvSectionsPrintInfo>(opcje.get()), nullptr,
        IPtr<IRvSheetPrintOptions>(opcje.get())));
    auto* form = new TListN66(formKind != RvFormaNotatnik, std::move(workbook), s);
    // The structures given to the form hold this same printer factory, so a callback set now still
    // reaches it. It keeps a bare pointer to the form and must not be called once the window is
    // gone.
    drukarka->Ostrzezenie = [form](const QString& t) { form->Powiadomienie(t, tv::mfWarning | tv::mfOKButton); };
    s->SetSheetPrintEngineFactory(IPtr<IRvSheetPrintFactory>(new TRvDocPrintCIM2006AnnexBellerFactory(
        IPtr<IRvSheetPrinter>(new TRvSheetPrinter(form)),
        IPtr<IRvCIM2006AnnexBellerPrintOptions>(new TRvDocCIM2006AnnexBellerPrintOptions), strony,
        IPtr<IRvDocPrintOptionsInfo>(new TRvDocCIM2006AnnexOptionsInfo(form)))));
    return form;
}

// ---------------------------------------------------------------- start-up

void RegisterRvDocCIM2006Types()
{
    TContainer& c = GlobalContainer();
    c.RegisterFactory<IRvCIM2006BellerPrintOptions>(
        [] { return IPtr<IRvCIM2006BellerPrintOptions>(new TRvDocCIM2006BellerPrintOptions); });
    // the wagon list's engine asks for them when made without
    c.RegisterFactory<IRvCIM2006AnnexBellerPrintOptions>(
        [] { return IPtr<IRvCIM2006AnnexBellerPrintOptions>(new TRvDocCIM2006AnnexBellerPrintOptions); });
    c.RegisterFactory<IRvDocumentPrinterFactoryOptions>(
        [] { return IPtr<IRvDocumentPrinterFactoryOptions>(new TRvDocCIM2006AnnexPrinterFactoryOptions); });
    c.RegisterInstance<IRvDocPrintTemplates>(IPtr<IRvDocPrintTemplates>(new TRvDocPrintTemplates),
                                             RV_DOC_PRINT_TEMPLATES_CIM2006);
    // The template list is looked up when this lambda runs, so the active templates it makes share
    // the one registered instance.
    c.RegisterFactory<IRvDocPrintActiveTemplate>(
        [] {
            return IPtr<IRvDocPrintActiveTemplate>(new TRvDocPrintActiveTemplateCIM2006(
                GlobalContainer().Resolve<IRvDocPrintTemplates>(RV_DOC_PRINT_TEMPLATES_CIM2006)));
        },
        RV_DOC_PRINT_ACTIVE_TEMPLATE_CIM2006);
    c.RegisterFactory<IRvDocumentPrintStructuresFactory>(
        [] {
            return IPtr<IRvDocumentPrintStructuresFactory>(new TRvDocUserPrintStructuresFactoryCIM2006(
                GlobalContainer().Resolve<IRvDocPrintActiveTemplate>(RV_DOC_PRINT_ACTIVE_TEMPLATE_CIM2006)));
        },
        RV_DOC_PRINT_STRUCTURES_FACTORY_CIM2006);
}

std::vector<IPtr<TRvAppFormRegister>> RegisterRvDocCIM2006Factories()
{
    // When this answers false, nothing is registered and the list comes back empty, so the caller
    // has to keep the list it got from the call that did register.
    if (!RvKatalogPierwszyRaz("CIM2006"))
        return {};
    // the print structures first: the note's creator is made over them
    RegisterRvDocCIM2006Types();
    TContainer& c = GlobalContainer();
    std::vector<IPtr<TRvAppFormRegister>> r;
    // Resolving runs the whole chain at once, from the structures factory through the active
    // template to the template list, so all three names must be registered by now. The notes made
    // by this creator share the resolved factory.
    r.emplace_back(new TRvAppFormRegister(
        IPtr<IRvAppFormularzKreator>(new TRvAppFormKreatorListCIM2006(
            c.Resolve<IRvDocumentPrintStructuresFactory>(RV_DOC_PRINT_STRUCTURES_FACTORY_CIM2006))),
        QStringLiteral("CIM2006")));
    r.emplace_back(new TRvAppFormRegister(IPtr<IRvAppFormularzKreator>(new TRvAppFormKreatorListCIM2006Annex),
                                          QStringLiteral("WCIM_2006")));
    RvKatalogNotatniki(TRvDocRodzina::CIM2006);
    RvKatalogPrefiksy(TRvDocRodzina::CIM2006);
    return r;
}
