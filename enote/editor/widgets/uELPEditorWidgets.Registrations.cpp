#include "enote/editor/widgets/uELPEditorWidgets.Registrations.h"
#include "enote/editor/uELPCommonVM.Objects.h"
#include "enote/editor/uELPCountrySections.VM.h"
#include "enote/editor/uELPDictionaries.VM.h"
#include "enote/editor/widgets/uDocumentUI.Settings.h"
#include "enote/editor/widgets/uELPUI.Dictionaries.h"
#include "enote/editor/widgets/uELPUI.GroupParams.h"
#include "enote/editor/widgets/ufELPCountrySections.h"
#include "enote/editor/widgets/ufProgress.h"
#include "enote/model/intake/forms/uDocumentUI.Forms.h"
#include "enote/model/intake/uDocument.Storage.h"
#include "enote/model/intake/uDocumentUI.Creator.h"
#include "platform/di/Container.h"

// ---------------------------------------------------------------- registrations

// The command: a fresh window over a fresh view-model; offering it reads
// neither the profile nor the settings.
class TELPDictionariesUpdateWindowProcess : public TInterfacedObject, public virtual IHbProcess {
public:
    HB_INTERFACED_OBJECT_METHODS
    bool Available() override { return true; }
    void Execute() override
    {
        IPtr<IELPDictionariesUpdateVM> vm = ServiceLocator::GetService<IELPDictionariesUpdateVM>();
        vm->GetData()->StatusClear();
        ServiceLocator::GetService<IELPDictionariesUpdateViewProcess>()->Execute(vm);
    }
    IPtr<IInterface> GetCustomData() override { return nullptr; }
    void PrepareProcessData(TInterfaceList&) override {}
};

void RegisterELPEditorWidgetsTypes()
{
    TContainer& c = GlobalContainer();
    // the fonts and colours of the document views by kind of data
    c.RegisterFactory<IDocumentsViewSettings>([] { return IPtr<IDocumentsViewSettings>(new TDocumentsViewInfo); });
    // the carrier commands' progress: the window alone (no taskbar progress here)
    c.RegisterFactory<IHbProgress>([] {
        return IPtr<IHbProgress>(new THbProgressGroup({IPtr<IHbProgress>(new TfpProgress)}));
    });
    // the parameters of a new shipment group, asked for in their dialog
    c.RegisterFactory<IELPDocumentGroupingParamsVM>(
        [] { return IPtr<IELPDocumentGroupingParamsVM>(new TELPDocumentGroupingParamsVM); });
    c.RegisterFactory<IELPDocumentGroupingParams>([] {
        return IPtr<IELPDocumentGroupingParams>(
            new TELPDocumentGroupingParamsProcess(GlobalContainer().Resolve<IELPDocumentGroupingParamsVM>()));
    });
    // "Aktualizacja słowników ELP": the window over the update driver
    c.RegisterFactory<IELPDictionariesUpdateVM>([] {
        return IPtr<IELPDictionariesUpdateVM>(new TELPDictionaryUpdateVM(
            [] { return GlobalContainer().Resolve<IELPDictionariesUpdateProcess>(); },
            GlobalContainer().TryResolve<IELPDictionariesIDs>(),
            GlobalContainer().TryResolve<IELPDictionariesDataRefreshProcess>()));
    });
    c.RegisterFactory<IELPDictionariesUpdateViewProcess>(
        [] { return IPtr<IELPDictionariesUpdateViewProcess>(new TELPDictionariesUpdateViewProcess); });
    c.RegisterFactory<IHbProcess>([] { return IPtr<IHbProcess>(new TELPDictionariesUpdateWindowProcess); },
                                  SELPDictionariesUpdateProcessId);
    // the active window's e-note workbook, for the status button of "Przesyłka"
    c.RegisterFactory<IDocumentELPCurrentWorkbook>(
        [] { return IPtr<IDocumentELPCurrentWorkbook>(new TQDDocumentELPCurrentWorkbook); });
    // Domestic workbooks opened from files show in the editor window unless
    // the full note editor is there: the edit loader gets a window repository
    // of its own, so that "Nowy" offers no domestic note before that editor.
    IPtr<IDocumentWorkBookFactoriesRepo> windows = ServiceLocator::TryGetService<IDocumentWorkBookFactoriesRepo>();
    IPtr<IDocumentWorkBookViewFactory> editor;
    const QString editLoader = FileOpenModeDocumentId(SELPCountryDocumentType, omEdit);
    if ((windows && windows->FactoryFind(SELPCountryDocumentType, editor)) || c.HasServiceId(editLoader))
        return;
    c.RegisterFactory<IQDDocumentLoader>(
        [] {
            IPtr<IDocumentWorkBookFactoriesRepo> own(new TDocumentWorkBookFactoriesRepo);
            own->FactoryRegister(SELPCountryDocumentType, IPtr<IDocumentWorkBookViewFactory>(new TELPCountryEditViewFactory));
            return IPtr<IQDDocumentLoader>(new TELPDocumentLoaderSHT(own));
        },
        editLoader);
}
