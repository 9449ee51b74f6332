#include "programs/pressdeck/uQdFactories.h"
#include "printprog/shell/uQDPageFilesVM.h"
#include "printprog/shell/uELPCredentials.h"
#include "printprog/shell/uQDSetupUIFactories.h"
#include "printprog/shell/uSetup.h"
#include "documents/contract/uQDWeightDataImport.Core.h"
#include "documents/edit/HbRvClipboard.h"
#include "documents/import/uImportRegister.h"
#include "framework/HbADConnManagerIniFile.h"
#include "framework/HbFileUtils.h"
#include "framework/ui/HbDialogs.h"
#include "framework/data/HbADDataSetCreators.h"
#include "framework/uCommonOpcjeObj.h"
#include "platform/di/Container.h"
#include "printprog/reports/PrintprogReportsTypes.h"
#include "printprog/reports/attachments/PrintprogReportsAttachmentsTypes.h"
#include "printprog/reports/attachments/uDocumentAttachments.h"
#include "printprog/reports/components/PrintprogReportsComponentsTypes.h"
#include "printprog/reports/functions/PrintprogReportsFunctionsTypes.h"
#include "printprog/reports/mail/HbMailIcsSync.h"
#include "printprog/reports/mail/PrintprogReportsMailTypes.h"
#include "printprog/reports/mail/uMailSender.h"
#include "printprog/reports/preview/ufPreviewFr.h"
#include "printprog/reports/uQDReportServices.h"
#include "printprog/reports/uQdDocumentDataSets.h"
#include "printprog/shell/options/uQDOpcje.h"
#include "documents/services/HbRvUtils.Factory.h"
#include "documents/services/uCommonMacros.h"
#include "printprog/reports/attachments/uQDDocumentAttachmentsFactories.h"
#include "printprog/shell/uDMMain.h"
#include "printprog/shell/uMainForm.h"
#include "printprog/shell/uMainFormDialogs.h"
#include "printprog/shell/uQDDocumentLoaders.h"
#include "printprog/shell/udmDokumentyKreator.h"
#include "printprog/shell/options/uQDOpcjeKlasy.h"
#include "printprog/shell/uQDCommandLineParams.h"
#include "printprog/shell/uQDReportPreviewFactory.h"
#include "printprog/shell/uQDServer.h"
#include "printprog/shell/uQDUtils.h"

IPtr<IHbDbEnumerationNames<TQDAttachmentPdfPageFormat>> CreatePdfPageFormatNames()
{
    IPtr<IHbDbEnumerationNames<TQDAttachmentPdfPageFormat>> n(new THbDbEnumerationNames<TQDAttachmentPdfPageFormat>(30, false));
    n->AddOrUpdate(appfPNG, QStringLiteral("PNG"));
    n->AddOrUpdate(appfJPEG, QStringLiteral("JPEG"));
    return n;
}

IPtr<IHbDbEnumerationNames<TQDAttachmentPNGKind>> CreatePngKindNames()
{
    IPtr<IHbDbEnumerationNames<TQDAttachmentPNGKind>> n(new THbDbEnumerationNames<TQDAttachmentPNGKind>(30, false));
    n->AddOrUpdate(apk16m, QStringLiteral("kolor 16M"));
    n->AddOrUpdate(apk256, QStringLiteral("kolor 256"));
    n->AddOrUpdate(apkGray, QStringLiteral("skala szarości"));
    return n;
}

IPtr<IHbDbEnumerationNames<TQDELPCredentialsKind>> CreateCredentialsKindNames()
{
    IPtr<IHbDbEnumerationNames<TQDELPCredentialsKind>> n(new THbDbEnumerationNames<TQDELPCredentialsKind>(30, false));
    n->AddOrUpdate(ckConfiguration, QStringLiteral("z konfiguracji"));
    n->AddOrUpdate(ckAskForPeriod, QStringLiteral("pytaj użytkownika"));
    n->AddOrUpdate(ckAskEverytime, QStringLiteral("zawsze pytaj użytkowika"));
    return n;
}

void RegisterQdFactoriesTypes()
{
    // the options' classes: without them the options files read and write nothing
    RegisterQDOpcjeTypes();
    RegisterEnumType<TQDAttachmentPdfPageFormat>("TQDAttachmentPdfPageFormat", {"appfPNG", "appfJPEG"});
    RegisterEnumType<TQDAttachmentPNGKind>("TQDAttachmentPNGKind", {"apk16m", "apk256", "apkGray"});
    RegisterEnumType<TQDELPCredentialsKind>("TQDELPCredentialsKind",
                                            {"ckConfiguration", "ckAskForPeriod", "ckAskEverytime"});
}

namespace {

// The options of the main data module; services over them work only while
// it lives.
TQDOpcje& ModuleOptions()
{
    TDMMain* module = DMMain();
    if (!module)
        throw Exception(QStringLiteral("Brak modułu danych programu."));
    return *module->Opcje();
}

template <class I>
IPtr<I> Service()
{
    return GlobalContainer().Resolve<I>();
}

// A factory whose Produce resolves its interface anew.
class TQDELPCredentialsFactory : public TInterfacedObject, public virtual IELPCredentialsFactory {
    QD_KLASY_IUNKNOWN(TQDELPCredentialsFactory)
public:
    IPtr<IELPCredentials> Produce() override { return Service<IELPCredentials>(); }
};

class TQDELPSystemConnectionOptionsFactory : public TInterfacedObject,
                                             public virtual IELPSystemConnectionOptionsFactory {
    QD_KLASY_IUNKNOWN(TQDELPSystemConnectionOptionsFactory)
public:
    IPtr<IELPSystemConnectionOptions> Produce() override { return Service<IELPSystemConnectionOptions>(); }
};

// 0. The database of the documents: its login lives in the installation's
// connection-parameters file, none is built in.
void RegisterDatabase(TContainer&)
{
    RegisterHbADConnManagerIniFile();
    // the preparation processes (with the installation's account) come with
    // the sheet services
}

// 1. The data layer's default memory data set (the lookup lists need it).
void RegisterMemoryDataSet(TContainer& c)
{
    THbFDDefaultMemoryDataSetCreator::Register(c);
}

// 2. The profile's folders and the configuration files in them.
void RegisterProfileFileNames(TContainer& c)
{
    c.RegisterType<ICommonParametryPliki, TCommonParametryPliki>().AsSingleton();
    c.RegisterFactory<IQDConfigFileNames>(
         [] { return IPtr<IQDConfigFileNames>(new TQDConfigFileNames(Service<ICommonParametryPliki>())); })
        .AsSingleton();
    c.RegisterFactory<IQDDocumentViewConfigFileNames>([] {
         return IPtr<IQDDocumentViewConfigFileNames>(
             new TQDDocumentViewConfigFileNames(Service<ICommonParametryPliki>(), Service<IQDParams>()));
     }).AsSingleton();
    c.RegisterFactory<IQDDocumentDefaultDataFileNames>([] {
         return IPtr<IQDDocumentDefaultDataFileNames>(new TQDDocumentDefaultDataFileNames(Service<ICommonParametryPliki>()));
     }).AsSingleton();
}

// 6. The command line and the batch result. One parsed command line serves
// both interfaces.
void RegisterCommandLine(TContainer& c)
{
    c.RegisterType<IQDCommandLineParams, TQDCommandLineParams>().AsSingleton();
    c.RegisterFactory<IQDParams>([] {
        IPtr<IQDCommandLineParams> p = Service<IQDCommandLineParams>();
        return IPtr<IQDParams>(p.get());
    });
    c.RegisterFactory<IQDAppResult>(
        [] { return IPtr<IQDAppResult>(new TQDAppResult(Service<IQDCommandLineParams>())); });
}

// 7. The main data module's options through narrow interfaces (mail,
// export, proxy, carrier connection, weighbridge, image lists, legacy
// encodings); they need the module when called, not when built.
void RegisterModuleOptions(TContainer&)
{
    RegisterDMMainTypes();
}

// 9. The carrier connection, its credential chain and the XML transfer.
// The credentials dialog (IELPCredentialsReadProcess) is the settings'.
void RegisterCarrierConnection(TContainer& c)
{
    c.RegisterFactory<IELPCredentials>([] {
        TQDELPCredentialsSources s;
        s.Params = Service<IQDCommandLineParams>();
        // a full hand-over needs no options
        if (!s.Params->HasELPCredentials())
            s.Options = ModuleOptions().ELPConnection();
        s.ReadProcess = [] { return Service<IELPCredentialsReadProcess>(); };
        s.Coder = [] { return Service<IQDPasswordCoder>(); };
        s.Store = [] { return Service<IELPCredentialsWithTime>(); };
        return QDELPCredentialsChain(s);
    });
    c.RegisterType<IELPCredentialsFactory, TQDELPCredentialsFactory>();
    c.RegisterFactory<IELPCredentialsWithTime>([] {
         return IPtr<IELPCredentialsWithTime>(new TELPCredentialsWithTime(Service<IQDPasswordCoder>()));
     }).AsSingleton();
    c.RegisterFactory<IELPSystemConnectionOptions>([] {
        TQDOptionsELPConnection* options = ModuleOptions().ELPConnection();
        return IPtr<IELPSystemConnectionOptions>(new TQDELPConnectionOptions(
            options, Service<IQDNetworkConnectionOptions>(), Service<IELPCredentials>()));
    });
    c.RegisterType<IELPSystemConnectionOptionsFactory, TQDELPSystemConnectionOptionsFactory>();
    c.RegisterFactory<IQDELPTransferOptions>([] {
         return IPtr<IQDELPTransferOptions>(new TQDELPTransferOptions(ModuleOptions().ELPTransfer()));
     }).AsSingleton();
}

// 10. New-document options and the enumeration names.
void RegisterNewDocumentAndNames(TContainer& c)
{
    c.RegisterType<IQDDocumentNewOptions, TQDDocumentNewOptions>();
    c.RegisterFactory<IHbEnumerationNames<QString>>(
         [] { return THbFileNameMacroResolver::EnumNames(THbMacroValues{mvDefault}); },
         QString::fromLatin1(QD_SETUP_MACROS_ENUM_NAMES))
        .AsSingleton();
    c.RegisterFactory<IHbDbEnumerationNames<TQDAttachmentPdfPageFormat>>(
        CreatePdfPageFormatNames, QString::fromLatin1(QD_DOKUMENTY_ZALACZONE_PDF_FORMAT_ENUM_NAMES));
    c.RegisterFactory<IHbDbEnumerationNames<TQDAttachmentPNGKind>>(
        CreatePngKindNames, QString::fromLatin1(QD_DOKUMENTY_ZALACZONE_PDF_PNG_RODZAJ_ENUM_NAMES));
    c.RegisterFactory<IHbDbEnumerationNames<TQDELPCredentialsKind>>(
        CreateCredentialsKindNames, QString::fromLatin1(QD_ELP_LOGOWANIE_DANE_RODZAJ_ENUM_NAMES));
}

// 11. The per-copy file names, the task running now, the password coder,
// check sum and recent files, the command server with its queue and
// dispatcher.
void RegisterRunServices(TContainer& c)
{
    c.RegisterType<IQDDocumentsFileNames, TQDDocumentsFileNamesRegistry>().AsSingleton();
    c.RegisterType<IQDExecutionInfo, TQDExecutionInfo>().AsSingleton();
    RegisterQDUtilsTypes();
    RegisterQDServerTypes();
}

// 4. Import filters, data-set structures, the loaders with the main data
// module's instance creator, reading its options ("Brak modułu danych
// programu." while no module lives).
void RegisterDocumentLoading(TContainer& c)
{
    RegisterImportTypes();
    TQDDocumentDataSetsPreparator::Prepare(c);
    RegisterDocumentLoadingTypes(
        [] {
            TDMMain* module = DMMain();
            if (!module)
                throw Exception(QStringLiteral("Brak modułu danych programu."));
            return IPtr<IDocumentInstanceCreator>(module->DokumentyKreator());
        },
        []() -> TObject* { return DMMain() ? DMMain()->Opcje() : nullptr; });
}

// 5. The weighbridge systems the readers announce themselves in.
void RegisterWeighbridgeSystems(TContainer& c)
{
    c.RegisterInstance<IWeightDataSystemsRegistry>(IPtr<IWeightDataSystemsRegistry>(new TWeightDataSystemsRegistry));
}

// 7. Reports, mail (the senders read IQDSendMailOptions of the main data
// module at each Produce) and the preview.
void RegisterReportsMailPreview(TContainer&)
{
    RegisterPrintprogReportsTypes();
    RegisterPrintprogReportsFunctionsTypes();
    RegisterPrintprogReportsComponentsTypes();
    // the report modules the document classes name, reading the main data module's options
    RegisterBaseRptFRTypes();
    SetQDReportOptionsSource([]() -> TQDOpcje* { return DMMain() ? DMMain()->Opcje() : nullptr; });
    RegisterPrintprogReportsMailTypes();
    THbMailIcsSmtpFactoriesPreparator::Prepare();
    PrepareMailSenders();
    PreparePreviewTypes();
    RegisterQDReportPreviewFactory();
}

// 8. The attachment option views with the attachment layer's processes, the
// "ltDokumZalacz" preparator and the PDF converter factory, the global macros
// and the utilities both programs have (the section clipboard among them).
void RegisterAttachmentsAndUtilities(TContainer& c)
{
    RegisterGlobalMacros();
    THbRvUtilsPreparator::Prepare();
    RegisterHbRvDataSections(c);
    RegisterPrintprogReportsAttachmentsTypes();
    RegisterDocumentAttachmentsTypes(DocumentAttachmentsProcessMakers(), []() -> TQDOptionsAttachments* {
        return DMMain() ? DMMain()->Opcje()->DocumentsAttachments() : nullptr;
    });
}

// 11. The main window's own services.
void RegisterMainForm(TContainer&)
{
    RegisterMainFormTypes();
    RegisterQDSignal();
}

// 12. The user-interface services of document editing that live here: the
// three yes/no confirmations ("no" the default, so Enter answers no) and the
// chooser of the graphic files printed under the copies. The section
// confirmation, the save warning, the save and open processes and the
// document views come with the e-note windows' registrations.
void RegisterEditingUserInterface(TContainer& c)
{
    const struct {
        const char* name;
        const char* text;
    } confirmations[] = {
        {"QD_DANE_CZYSC_DOKUMENT_POTWIERDZENIE", "Usunąć wszystkie dane z bieżącego listu w aktywnym oknie?"},
        {"QD_DOCUMENT_VIEW_CONFIG_REMOVE_CONFIRMATION", "Usunąć zapisane ustawienia wyglądu dokumentu w aktywnym oknie?"},
        {"QD_DOKUMENT_DANE_ZAPISZ_JAKO_DOMYSLNE_POTWIERDZENIE", "Zapisać dane aktywnego dokumentu jako ustawienie domyślne?"},
    };
    for (const auto& q : confirmations)
        c.RegisterFactory<IHbBooleanResultView>(
            [text = QString::fromUtf8(q.text)] {
                return IPtr<IHbBooleanResultView>(new THbBooleanResultConfirmStaticTextView(text, mtConfirmation, mbNo));
            },
            QString::fromLatin1(q.name));
    if (!c.HasService(IHbBooleanResultViewFactory::IID))
        c.RegisterType<IHbBooleanResultViewFactory, THbBooleanResultConfirmViewFactory>();
    RegisterQDPageFilesVMTypes();
    RegisterELPCredentialsTypes();
    RegisterSetupPageFactories();
    c.RegisterFactory<IHbFileNameGetter>(
        [] {
            return THbFileDialogBase::CreateForGraphicFiles<THbOpenDialogFileNameGetter>(QString::fromUtf8(SQDSelectGraphicFileTitle),
                                                                                         {gftPNG, gftJPG}, true);
        },
        QString::fromLatin1(SQDSelectGraphicFileService));
}

} // namespace

const std::vector<TQdRegistration>& QdRegistrations()
{
    // Every registration of the print program in the order it makes them.
    // A service joins its group with one row here (or one line in its
    // group's function).
    static const std::vector<TQdRegistration> rows = {
        {0, "database of the documents", RegisterDatabase},
        {1, "memory data set", RegisterMemoryDataSet},
        {2, "profile folders and configuration file names", RegisterProfileFileNames},
        // 3: read processors (with the loaders' registrations)
        {4, "import filters, data-set structures, loaders and instance creator", RegisterDocumentLoading},
        {5, "weighbridge systems", RegisterWeighbridgeSystems},
        {6, "command line and batch result", RegisterCommandLine},
        {7, "options of the main data module", RegisterModuleOptions},
        {7, "reports, mail senders and preview", RegisterReportsMailPreview},
        {8, "attachment options, global macros and utilities", RegisterAttachmentsAndUtilities},
        {9, "carrier connection, credentials and transfer", RegisterCarrierConnection},
        {10, "new-document options and enumeration names", RegisterNewDocumentAndNames},
        {11, "file names per copy, execution, coder, recent files, command server", RegisterRunServices},
        {11, "main window", RegisterMainForm},
        {12, "confirmations and the graphic-file chooser", RegisterEditingUserInterface},
    };
    return rows;
}

void PrepareFileNames()
{
    QDPrepareFileNames(Service<IQDDocumentsFileNames>().get(),
                       [] { return DMMain() ? DMMain()->Opcje() : nullptr; });
}

void PrepareQdFactoriesTypes()
{
    RegisterQdFactoriesTypes();
    TContainer& c = GlobalContainer();
    for (const TQdRegistration& r : QdRegistrations())
        r.Register(c);
    // The container serves a registration as soon as it is made: no build
    // step; what follows resolves singletons registered above.
    PrepareFileNames();
}
