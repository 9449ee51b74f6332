/*
 * Fills the global container and the program's registries with what is needed to open a domestic
 * note. Three document loaders are registered under a key of document type and open mode, and the
 * caller's key picks among them: preview, editing of the workbook, or editing of a carrier file.
 * Their lambdas look up their services when they run, not during Prepare. The registries at the
 * end are used directly, so they take part only if they are already registered when Prepare is
 * called.
 */
#include "enote/editor/widgets/uELPCountry.Factories.h"
#include "documents/contract/uDocumentIntf.h"
#include "documents/edit/widgets/uDocumentUI.Intf.h"
#include "documents/edit/uDocumentEdit.Intf.h"
#include "enote/editor/uELPCountry.Storage.h"
#include "enote/editor/uELPCountrySections.VM.h"
#include "enote/editor/widgets/uELPCountryDocument.h"
#include "enote/model/transfer/uELPCountry.Transfer.h"
#include "enote/model/uELPCountry.Model.h"
#include "enote/sheets/uRvSheetServiceIds.h"
#include "platform/di/Container.h"

void TELPCountryFactoriesPreparator::Prepare()
{
    TContainer& c = GlobalContainer();
    // the preview: LP letters and their lists
    c.RegisterFactory<IQDDocumentLoader>(
        [] {
            // The global container is fetched again because the lambda captures nothing; it runs
            // after Prepare has returned, when the local c is gone.
            TContainer& g = GlobalContainer();
            // The three converters are registered under one interface and told apart by id. Each
            // is cast across to its own reader interface, and dynamic_cast gives null if the
            // object does not have it. The resolved pointer lives to the end of the full
            // expression, so the converter is still held while the reader pointer is built from
            // it.
            return IPtr<IQDDocumentLoader>(new TELPCountryDocumentLoaderSHTPreview(
                g.Resolve<IELPExportProcess>(ELPCountryExportProcessName), g.Resolve<IShtBindingDocumentFolderLP>(),
                g.Resolve<IShtBindingDocumentFolderLPWagonEnclosure>(), g.Resolve<IShtBindingDocumentFolderLPUTIEnclosure>(),
                g.Resolve<IQDFileService>(),
                IPtr<IELPConverterCountryReader>(
                    dynamic_cast<IELPConverterCountryReader*>(g.Resolve<IELPConverterCountry>(kRvELPCountryConverterToLetterId).get())),
                IPtr<IELPConverterCountryEnclosureWagonReader>(dynamic_cast<IELPConverterCountryEnclosureWagonReader*>(
                    g.Resolve<IELPConverterCountry>(kRvELPCountryConverterToEnclosureWagonId).get())),
                IPtr<IELPConverterCountryEnclosureUTIReader>(dynamic_cast<IELPConverterCountryEnclosureUTIReader*>(
                    g.Resolve<IELPConverterCountry>(kRvELPCountryConverterToEnclosureUTIId).get()))));
        },
        FileOpenModeDocumentId(SELPCountryDocumentType, omPreview));
    // editing: the workbook in the editor window
    c.RegisterFactory<IQDDocumentLoader>(
        [] {
            return IPtr<IQDDocumentLoader>(
                new TELPDocumentLoaderSHT(ServiceLocator::GetService<IDocumentWorkBookFactoriesRepo>()));
        },
        FileOpenModeDocumentId(SELPCountryDocumentType, omEdit));
    // a carrier file edited: imported into a note of an in-memory workbook
    c.RegisterFactory<IQDDocumentLoader>(
        [] {
            // Builds on the loader registered just above: the carrier file's loader is handed the
            // plain omEdit loader of the note type. The key differs in its id, so asking for one
            // does not lead back to the other.
            TContainer& g = GlobalContainer();
            return IPtr<IQDDocumentLoader>(new TELPDocumentLoaderELP(
                g.Resolve<IQDDocumentLoader>(FileOpenModeDocumentId(SELPCountryDocumentType, omEdit)),
                g.Resolve<IELPImportProcess>(ELPCountryImportProcessName), SELPCountryDocumentType, SELPCountryWorkbookId));
        },
        FileOpenModeDocumentId(ELPCountryReaderId, omEdit));
    // the stored classes, the editable kind and its window
    if (IPtr<IDocumentsDataRegistry> classes = ServiceLocator::TryGetService<IDocumentsDataRegistry>()) {
        classes->Add(TELPCountryData::StaticClass());
        classes->Add(TELPCountrySeal::StaticClass());
    }
    if (IPtr<IDocumentsEditableRegistry> editable = ServiceLocator::TryGetService<IDocumentsEditableRegistry>())
        editable->Add(SELPCountryDocumentType);
    // Unlike the loaders, the window factory is made now and takes the keyboard factory now. If
    // that one is not registered yet, the windows are made without an edit keyboard, which Produce
    // allows for.
    if (IPtr<IDocumentWorkBookFactoriesRepo> windows = ServiceLocator::TryGetService<IDocumentWorkBookFactoriesRepo>())
        windows->FactoryRegister(SELPCountryDocumentType,
                                 IPtr<IDocumentWorkBookViewFactory>(new TELPCountryDocumentViewFactory(
                                     ServiceLocator::TryGetService<IQDDocumentEditKeyboardFactory>())));
}
