// pressdeck: the windowed print program. Every service the program looks up
// is registered by the composition root (uQdFactories), in a fixed order,
// before the program body runs.

#include "programs/pressdeck/PressdeckRoot.h"
#include "programs/CommonRegistrations.h"


#include "documents/edit/widgets/uDocumentEdit.Registrations.h"
#include "documents/weighbridge/uQDWeightDataImport.ScalexWK.h"
#include "documents/workbook/uGlobalXmlDocCorrector.h"
#include "documents/workbook/uRvDocSMGS2015XmlCorrector.h"
#include "documents/workbook/uXmlDocCorrectorCIM2006.h"
#include "documents/workbook/uXmlDocCorrectorCTL.h"
#include "enote/editor/HbELPPKPCargoUI.Factories.h"
#include "enote/editor/uELPCommon.Factories.h"
#include "enote/editor/uELPCountryVM.Objects.h"
#include "enote/editor/uDocumentR27.Factories.h"
#include "enote/editor/widgets/uDocumentR27.Form.h"
#include "enote/editor/widgets/uELPEditorWidgets.Registrations.h"
#include "enote/cim/vm/uELPCIMVM.Objects.h"
#include "enote/editor/widgets/uELPCountry.Factories.h"
#include "enote/cim/vm/uELPCIM.Factories.h"
#include "enote/cim/widgets/uELPCIMDocument.h"
#include "enote/model/intake/forms/uDocumentUI.Forms.h"
#include "enote/editor/uELPDocument.Processes.h"
#include "enote/service/HbELPPKPCargo.Registrations.h"
#include "framework/HbObjectFactory.h"
#include "framework/ui/HbActnList.h"
#include "framework/ui/objrepo/HbAFObjRepoEditorActions.h"
#include "framework/ui/objrepo/HbAFObjRepoEditorFactories.h"
#include "framework/ui/objrepo/HbAFdxStandardEditors.h"
#include "enote/model/intake/uELPIntakeRegistry.h"
#include "enote/cim/uELPCIM.Transfer.h"
#include "enote/model/transfer/uELPCountry.Transfer.h"
#include "enote/sheets/uRvSheetRegistrations.h"
#include "platform/di/Container.h"
#include "platform/os/KnownFolders.h"
#include "platform/rtl/IniFiles.h"
#include "printprog/shell/options/uQDOpcjePliki.h"
#include "printprog/shell/uDMMain.h"
#include "printprog/shell/uQDProgram.h"
#include "programs/pressdeck/uQdFactories.h"

void RegisterServices()
{
    // The lower libraries' classes and services first: the print program's
    // own registrations below replace any of theirs.
    RegisterCommonLibraries();
    // Every registration, in its order, is in the composition root's list
    // (QdRegistrations); the e-note intake (recognition chain, e-document
    // workbooks, their loaders and window repositories) lies beside the print
    // program's libraries and joins after them.
    PrepareQdFactoriesTypes();
    // sheets of older workbooks are corrected before they are read
    RegisterGlobalXmlSheetCorrector();
    RegisterXmlCim2006Corrector();
    RegisterXmlCTLCorrector();
    RegisterSMGS2015XMLCorrector();
    RegisterELPIntakeServices();
    RegisterELPCountryTransferServices();
    RegisterELPCIMTransferServices();
    // the sheet conversion: converters, their dictionaries and collectors,
    // and the loaders that open carrier and arrival XML as sheets
    RegisterSheetServices();
    // the section confirmation, the save warning, the save and open
    // processes and the lookup of open document views
    RegisterDocumentUIForms();
    // the carrier commands (send, status, delete, print, connection test,
    // export of the active note) with the e-note workbook view-model
    RegisterELPDocumentProcessTypes();
    // the carrier's dictionaries, their update, finders and note correctors
    RegisterHbELPPKPCargoTypes();
    // the editors' dictionary look-ups that need the model's country list
    RegisterHbELPPKPCargoUITypes();
    // what the note editors share beyond those: the consignor defaults'
    // try-factory, the seal commands, the statement values' display text
    RegisterELPCommonFactories();
    // the domestic note's view-models: its edit view-model, data factory,
    // validator and stations factory
    RegisterELPCountryVMTypes();
    // the CIM note's: its edit view-model, data factory, validator and the
    // tariff, additional-charge and border-point finders
    RegisterELPCIMViewModelTypes();
    // the CIM note's loaders (preview, workbook and carrier XML editing), its
    // stored class, editable id and the repair of its stored empty dates
    RegisterELPCIMFactories();
    // the carrier commands' windows (progress, group parameters, the
    // dictionaries update replacing the plain command above) and the list
    // window of domestic e-note workbooks where no note editor is registered
    RegisterELPEditorWidgetsTypes();
    // the document editors' commands, dialogs, registries and print data
    RegisterDocumentEditServices(GlobalContainer());
    // the domestic note's loaders (preview: LP sheets; edit: its window),
    // stored classes and editable kind, over the registries just made
    TELPCountryFactoriesPreparator::Prepare();
    // the CIM note's editor window, in the same window repository
    RegisterELPCIMDocumentWindows();
    // the weighbridge readers, in the systems registry the shell made
    RegisterWeighbridgeReaders(GlobalContainer());
    // the R27 notice: its data, view-models, loaders and generation, then
    // its editor window and the generator wizard
    RegisterDocumentR27Factories();
    RegisterDocumentR27Windows();
    // the repository editor window of "Parametry..." with its editors
    FMInitialize();
    InitHbActnList();
    HbAFObjRepoEditorFactoriesInitialize();
    HbAFObjRepoEditorFormInitialize();
    HbAFdxStandardEditorsInitialize();
}

void FinalizeServices()
{
    HbAFdxStandardEditorsFinalize();
    HbAFObjRepoEditorFormFinalize();
    HbAFObjRepoEditorFactoriesFinalize();
    FinalizeHbActnList();
}

#ifndef PRESSDECK_ROOT_ONLY
namespace {

// The main window keeps its placement and recent files in the main data
// module's "QDParams.ini" (the user folder of the profile); without a
// profile in the same file of the user's configuration folder, never beside
// an installed program.
QString MainFormStorage()
{
    TDMMain* module = DMMain();
    if (module && !module->FolderUzytkownika().trimmed().isEmpty() && module->AppIniFileStorage())
        return module->AppIniFileStorage()->FileName();
    return SpecialFolderPath(THbSpecialFolder::AppData) + QStringLiteral("/Velmora/Rv/") + QDParamsIniFileName;
}

} // namespace

// Written by the build: the commit it was made from.
extern const char RvBuildCommit[];

int main(int argc, char** argv)
{
    TQDProgramSteps steps;
    steps.Register = RegisterServices;
    steps.MainFormStorage = MainFormStorage;
    steps.BuildCommit = QString::fromLatin1(RvBuildCommit);
    const int code = QDProgram(argc, argv, steps);
    FinalizeServices();
    GlobalContainer().Clear();
    return code;
}
#endif
