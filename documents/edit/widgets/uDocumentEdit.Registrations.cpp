/*
 * Fills the container with the factories from which the document editors get their processes,
 * dialogs and helpers. Nearly all of them are lambdas that resolve their own dependencies when a
 * service is asked for, so an entry may name a service registered further down. What must outlast
 * a single request, such as the seal processes, the type registry and the last chosen id, is
 * marked AsSingleton. Two interfaces are also looked up by name: the weight data reader and the
 * document type selector, whose unnamed entries lead on to a named one.
 */
#include "documents/edit/widgets/uDocumentEdit.Registrations.h"

#include "documents/contract/uQDWeightDataImportOptions.h"
#include "documents/edit/uDocumentEdit.Objects.h"
#include "documents/edit/uDocumentEdit.Processes.h"
#include "documents/edit/uDocumentEdit.Transfer.h"
#include "documents/edit/uDocumentEditVM.Objects.h"
#include "documents/edit/widgets/uDocumentEdit.SealsClearParams.h"
#include "documents/edit/widgets/uDocumentEdit.SealsGenerateParams.h"
#include "documents/edit/widgets/uDocumentUI.SelectDocType.h"
#include "documents/edit/widgets/uDocumentUI.Utils.h"
#include "documents/weighbridge/uQDWeightDataImport.VM.h"
#include "documents/edit/widgets/uQDWeightDataImportUI.Wizard.h"
#include "framework/HbLanguagesUtils.h"
#include "framework/HbRailUtils.Intf.h"
#include "framework/HbSysUtils.h"
#include "framework/HbTrainUtils.h"
#include "platform/di/Container.h"

void RegisterDocumentEditServices(TContainer& AContainer)
{
    // the data objects the dialogs bind to
    RegisterDocumentEditModelTypes();
    // The lambdas copy this pointer, not the container, so the container must outlive every
    // factory and deferred lookup made from it.
    TContainer* c = &AContainer;
    c->RegisterFactory<IDocumentDataCopyProcess>(
        [c] { return IPtr<IDocumentDataCopyProcess>(new TDocumentDataCopyProcess(c->Resolve<IHbRvDataSectionsFactory>())); });
    c->RegisterFactory<IDocumentDataPasteProcess>([c] {
        // Resolved once, so the first and third paste processes work with the same sections
        // factory.
        IPtr<IHbRvDataSectionsFactory> sections = c->Resolve<IHbRvDataSectionsFactory>();
        return IPtr<IDocumentDataPasteProcess>(new TDocumentDataPasteProcessGroup(
            {IPtr<IDocumentDataPasteProcess>(new TDocumentDataPasteProcess(sections)),
             IPtr<IDocumentDataPasteProcess>(new TControlPasteFromTextProcess()),
             IPtr<IDocumentDataPasteProcess>(new TDocumentDataPasteFromTextProcess(sections))}));
    });
    c->RegisterFactory<IDocumentCopyItemsDownProcess>([c] {
        return IPtr<IDocumentCopyItemsDownProcess>(
            new TDocumentCopyItemsDownProcess(c->Resolve<IHbBooleanResultViewFactory>()));
    });
    // Not a singleton itself: the process below keeps the object it was built with, and that is
    // what preserves the entered values. Resolving the parameters separately doesn't reach that
    // object.
    c->RegisterType<IDocumentWagonsSealsGenerateParams, TDocumentWagonsSealsGenerateParams>();
    c->RegisterFactory<IDocumentWagonsSealsGenerateProcess>([c] {
         return IPtr<IDocumentWagonsSealsGenerateProcess>(
             new TDocumentSealsGenerateProcess(c->Resolve<IDocumentWagonsSealsGenerateParams>()));
     }).AsSingleton();
    c->RegisterType<IDocumentWagonsSealsClearParams, TDocumentWagonsSealsClearParams>();
    c->RegisterFactory<IDocumentWagonsSealsClearProcess>([c] {
         return IPtr<IDocumentWagonsSealsClearProcess>(
             new TDocumentWagonsSealsClearProcess(c->Resolve<IDocumentWagonsSealsClearParams>()));
     }).AsSingleton();
    c->RegisterFactory<IDocumentTypeDataProcess>([c] {
        return IPtr<IDocumentTypeDataProcess>(new TQDDocumentDataDefaultDeleteProcess(
            c->Resolve<IDocumentsEditableRegistry>(), c->Resolve<IHbBooleanResultViewFactory>(),
            c->Resolve<IQDDocumentDefaultDataFileNames>()));
    });
    // The reader is chosen when the view-model is built, so a changed weight system shows up in
    // the next view-model, and a failed choice throws from here.
    c->RegisterFactory<IWeightDataImportVM>(
        [c] { return IPtr<IWeightDataImportVM>(new TWeightDataImportVM(c->Resolve<IWeightDataReadProcess>())); });
    c->RegisterFactory<IWeightDataImportViewProcess>([] {
        return IPtr<IWeightDataImportViewProcess>(new TWeightDataImportViewProcess(&ExecuteWeightDataImportWizard));
    });
    // the reader of the system the import options name
    c->RegisterFactory<IWeightDataReadProcess>([c] {
        // The id is read on each resolve, not at registration, so the current option counts.
        const QString id = c->Resolve<IQDWeightDataImportOptions>()->WeightSystemId();
        // an empty id would name this registration again
        if (id.isEmpty())
            throw EResolveException(QStringLiteral("Service not registered: %1").arg(id));
        // A further weight system needs only a reader registered under its id; this lookup then
        // finds it with no change here.
        return c->Resolve<IWeightDataReadProcess>(id);
    });
    // TryResolve, unlike the Resolve calls around it, lets the registry be built without an
    // IQDDokumentyInfo. As a singleton the registry keeps what it got when it was created.
    c->RegisterFactory<IDocumentsEditableRegistry>([c] {
         return IPtr<IDocumentsEditableRegistry>(new TDocumentsEditableRegistry(c->TryResolve<IQDDokumentyInfo>()));
     }).AsSingleton();
    // Shared by the selectors built below, which are new on each resolve; a plain registration
    // would lose the last id between them.
    c->RegisterType<IQDDocumentEditLastId, TQDDocumentEditLastId>().AsSingleton();
    c->RegisterType<IDocumentDataExportProcessFactory, TDocumentDataExportToSHTProcessFactory>();
    c->RegisterFactory<IDocumentPrintDataFactory>([c] {
        return IPtr<IDocumentPrintDataFactory>(
            new TDocumentPrintDataToSHTFactory(c->Resolve<IDocumentDataExportProcessFactory>()));
    });
    // The last argument defers the dialog: its view is resolved when the selector calls the
    // function, not when the selector is built. The name is essential, as an unnamed lookup would
    // come back to this factory.
    c->RegisterFactory<IQDDocumentEditIdSelector>([c] {
        return IPtr<IQDDocumentEditIdSelector>(new TQDDocumentEditIdSelector(
            c->Resolve<IQDDocumentNewOptions>(), c->Resolve<IQDDocumentEditLastId>(),
            [c] { return c->Resolve<IQDDocumentEditIdSelector>(DOCUMENT_TYPE_SELECT_FROM_VIEW); }));
    });
    // Serves both registrations below, which copy the lambda, so it may go out of scope here. Each
    // call makes a new view, so the selector and the action resolved separately are different
    // objects.
    auto view = [c] { return new TQDDocumentEditIdSelectorView(c->Resolve<IDocumentsEditableRegistry>()); };
    c->RegisterFactory<IQDDocumentEditIdSelector>([view] { return IPtr<IQDDocumentEditIdSelector>(view()); },
                                                  DOCUMENT_TYPE_SELECT_FROM_VIEW);
    c->RegisterFactory<IQDDocumentEditIdSelectorAction>([view] { return IPtr<IQDDocumentEditIdSelectorAction>(view()); });
    c->RegisterFactory<IHbWagonMassCorrector>([] {
        return IPtr<IHbWagonMassCorrector>(
            new THbWagonMassCorrectorWithAlert(IPtr<IHbAsceticProcess>(new THbSoundAlertProcess())));
    });
    // A keyboard factory registered before this call is kept, so a program with its own must
    // register it first. The singleton below then wraps whichever one is in place when it is first
    // resolved.
    if (!c->HasService<IHbEditKeyboardFactory>())
        c->RegisterType<IHbEditKeyboardFactory, THbEditKeyboardFactory>();
    c->RegisterType<IQDEditControlsPrepareContextMenuFactory, TQDEditControlsPrepareContextMenuFactory>();
    c->RegisterFactory<IQDDocumentEditKeyboardFactory>([c] {
         return IPtr<IQDDocumentEditKeyboardFactory>(
             new TQDDocumentEditKeyboardFactory(c->Resolve<IHbEditKeyboardFactory>()));
     }).AsSingleton();
    // Each resolve gives a separate manager, with the hide time set before it is handed out.
    c->RegisterFactory<IToolTipManager>([] {
        auto* m = new TToolTipManager();
        m->SetDefaultHideTime(4000);
        return IPtr<IToolTipManager>(m);
    });
}
