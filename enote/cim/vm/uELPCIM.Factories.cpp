/*
 * Tells the container how to open a CIM note in each of its three ways and enters the kind in the
 * document registries. Each loader's parts are resolved inside its factory, so they are needed
 * when a document is opened, not while this function runs. The registries are different: they are
 * looked up on the spot, and one that cannot be found is passed over.
 */
#include "enote/cim/vm/uELPCIM.Factories.h"

#include "documents/edit/uDocumentEdit.Intf.h"
#include "enote/cim/uELPCIM.Transfer.h"
#include "enote/cim/vm/uELPCIMVM.Processes.h"
#include "platform/di/Container.h"

void RegisterELPCIMFactories()
{
    TContainer& c = GlobalContainer();
    // 1. the loaders, a new one per resolution
    c.RegisterFactory<IQDDocumentLoader>(
        [] {
            return TELPCIMDocumentLoaderSHTPreview::Create(
                GlobalContainer().Resolve<IELPExportProcess>(ELPCIMExportProcessName));
        },
        FileOpenModeDocumentId(ELPCIMDocumentTypeId, omPreview));
    c.RegisterFactory<IQDDocumentLoader>(
        [] {
            return IPtr<IQDDocumentLoader>(
                new TELPDocumentLoaderSHT(GlobalContainer().Resolve<IDocumentWorkBookFactoriesRepo>()));
        },
        FileOpenModeDocumentId(ELPCIMDocumentTypeId, omEdit));
    c.RegisterFactory<IQDDocumentLoader>(
        [] {
            TContainer& g = GlobalContainer();
            // The carrier loader is built around the loader registered above for the workbook type
            // in edit mode, so a change to that key must be made here too.
            return IPtr<IQDDocumentLoader>(new TELPDocumentLoaderELP(
                g.Resolve<IQDDocumentLoader>(FileOpenModeDocumentId(ELPCIMDocumentTypeId, omEdit)),
                g.Resolve<IELPImportProcess>(ELPCIMImportProcessName), ELPCIMDocumentTypeId, ELPCIMWorkbookId));
        },
        FileOpenModeDocumentId(ELPCIMCarrierDocumentTypeId, omEdit));
    // 2. the registries: stored notes re-created, the kind editable, its old dates repaired
    if (IPtr<IDocumentsDataRegistry> classes = ServiceLocator::TryGetService<IDocumentsDataRegistry>())
        classes->Add(TELPCIMData::StaticClass());
    if (IPtr<IDocumentsEditableRegistry> editable = ServiceLocator::TryGetService<IDocumentsEditableRegistry>())
        editable->Add(ELPCIMDocumentTypeId);
    // The corrector is filed under the workbook id "ELPDocCIM", not under the document type id
    // that the loaders and the editable registry use.
    if (IPtr<IGlobalXMLSheetCorrectorRegistry> correctors = ServiceLocator::TryGetService<IGlobalXMLSheetCorrectorRegistry>())
        correctors->CorrectorRegister(ELPCIMWorkbookId, IPtr<IXMLSheetCorrector>(new TELPCIMXMLCorrector));
}
