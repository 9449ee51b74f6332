// rv: the text-mode editor of rail freight documents. This file is the
// program's composition root: every service the editor looks up is
// registered here, in a fixed order, before the program body runs, and the
// program parameters of the run live here.

#include "programs/rv/RvRoot.h"
#include "programs/CommonRegistrations.h"

#include "editor/model/RvModelTypes.h"
#include "textui/TvTypes.h"

#include "editor/app/notepads/uRvAppImportSlownik.h"
#include "framework/HbRailDataLanguages.h"
#include "framework/HbRailDataNHM.h"
#include "framework/HbRailDataWOT.h"
#include "editor/printing/forms/uLeglN.h"
#include "editor/printing/forms/uListN5.h"
#include "editor/printing/forms/uRvDocSMGS2015Converter.h"
#include "editor/printing/forms/uRvDocSMGS2015StartUpCreators.h"
#include "editor/processes/RvProcessTypes.h"
#include "editor/model/HbProcessFactory.h"
#include "editor/model/uRvDocOperations.h"
#include "editor/model/uRvDocIntf.h"
#include "editor/app/files/uRvAppPliki.h"
#include "editor/app/files/uRvAppPlikiOstatnie.h"
#include "editor/app/forms/uListN.h"
#include "editor/app/notepads/uLNotN.h"
#include "editor/app/Kalkulator.h"
#include "editor/app/uRvAppTablicaZnakow.h"
#include "editor/app/uRvObliczeniaObciazenia.h"
#include "editor/app/wizards/uRvAppGenerowanieDysp.h"
#include "editor/app/wizards/uRvAppGenerowanieNalepek.h"
#include "editor/app/wizards/uRvAppGenerowanieR27.h"
#include "editor/app/wizards/uRvEksportVardenka.h"
#include "editor/app/wizards/uRvAppKreatorRaportu.h"
#include "editor/app/wizards/widgets/uRvAppReportEditor.h"
#include "editor/app/wizards/widgets/ufPodgladRaportu.h"
#include "framework/HbObjectFactory.h"
#include "framework/ui/HbActnList.h"
#include "framework/ui/HbPlatformTexts.h"
#include "framework/ui/objrepo/HbAFObjRepoEditorActions.h"
#include "framework/ui/objrepo/HbAFObjRepoEditorFactories.h"
#include "framework/ui/objrepo/HbAFdxStandardEditors.h"
#include "editor/app/pressdeck/HbPressdeck.h"
#include "editor/app/pressdeck/uQDDocumentsObjects.h"
#include "enote/cim/uELPCIM.Transfer.h"
#include "enote/model/transfer/uELPCountry.Transfer.h"
#include "enote/sheets/uRvSheetRegistrations.h"
#include "editor/app/uRvAppFabryki.h"
#include "editor/app/uRvProgram.h"
#include "editor/app/uRvStart.h"
#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvDbfInfo.h"
#include "editor/model/uRvDocDaneSMGS.h"
#include "editor/model/uRvDocumentDbfData.h"
#include "editor/model/uRvDocumentShtData.h"
#include "editor/model/uRvDocumentStructFactory.h"
#include "editor/model/uRvDokSkoroszyt.h"
#include "editor/processes/fields/uRvDocEditAttributes.h"
#include "editor/processes/uRvDocSMGSProcesy.h"
#include "editor/processes/uRvOpcjeObj.h"
#include "platform/console/Console.h"
#include "editor/model/uRvParametry.h"
#include "editor/notepads/uDataRefreshProcess.h"
#include "editor/notepads/uRvDocSzablony.h"
#include "editor/notepads/udmDane.h"
#include "editor/notepads/ufDbConvertWizardTv.h"
#include "editor/notepads/ui/ufDbConvertWizard.h"
#include "editor/printing/fonteditor/uPrintFontEditor.h"
#include "editor/processes/propertyeditors/cxRvDocDesignEditors.h"
#include "editor/notepads/uRvDocSMGS2015TemplatesConverter.h"
#include "editor/notepads/uRvAppSzablonyKonwersjaKreator.h"
#include "editor/notepads/uRvAppSzablonyKonwersjaProcesy.h"
#include "framework/HbADConnManagerIniFile.h"
#include "editor/printing/drivers/uPrintDriverChars.h"
#include "editor/printing/drivers/uPrintDriverGeneric.h"
#include "editor/printing/uRvAppRawport.h"
#include "editor/printing/uRvDocPrintStructs.h"
#include "editor/printing/uRvParametryDruku.h"
#include "editor/printing/uRvPrintDane.h"
#include "framework/FileVersionReader.h"
#include "framework/HbFileUtils.h"
#include "framework/HbAppOptions.h"
#include "framework/uCommonObjRepoParams.h"
#include "platform/di/Container.h"
#include "platform/os/KnownFolders.h"
#include "documents/services/HbRvUtils.Factory.h"
#include "documents/reports/HbFrxExportPDF.h"
#include "platform/report/frxExportFactory.h"
#include "documents/edit/HbRvClipboard.h"
#include "documents/workbook/uGlobalXmlDocCorrector.h"
#include "documents/workbook/uRvDocSMGS2015XmlCorrector.h"
#include "documents/workbook/uXmlDocCorrectorCIM2006.h"
#include "documents/workbook/uXmlDocCorrectorCTL.h"
#include "editor/app/uRvAppObjectRepository.h"
#include "documents/services/uCommonMacros.h"
#include "textui/RvResources.h"
#include "textui/TvClipboard.h"
#include "textui/TvFactories.h"
#include "textui/ViewsMediator.h"

#include <QApplication>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstring>

namespace {

class TRvVersion : public TInterfacedObject, public virtual IRvAppVersion {
    HB_CLASS(TRvVersion, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    uint16_t VersionVal() override { return ::VersionVal(); }
};

}  // namespace

void RejestrujUslugi(const QStringList& args)
{
    // The lower libraries' classes and services first: the editor's own
    // registrations below replace any of theirs.
    RegisterCommonLibraries();
    RegisterTextuiTypes();
    RegisterEditorModelTypes();
    // The options repository: its default folder beside the program.
    HbAppOptionsInitialize();
    // read through the editor's facade, which shows the status text
    RegisterRvAppObjectRepository();
    // The documents, their lists and structures, the form windows' options.
    RegisterRvDokDaneTypes();
    RegisterRvDocumentsListTypes();
    RegisterRvDocumentStructFactoryTypes();
    RegisterRvDokSkoroszytTypes();
    RegisterRvDocumentShtDataTypes();
    // Sheets of older workbooks are corrected before they are read.
    RegisterGlobalXmlSheetCorrector();
    RegisterXmlCim2006Corrector();
    RegisterXmlCTLCorrector();
    RegisterSMGS2015XMLCorrector();
    // the sheet conversion of carrier XML, as the print program has it
    RegisterSheetServices();
    RegisterRvDocEditAttributesTypes();
    RegisterViewsMediatorTypes();
    // The document processes: the kinds' automatic edit and control trees
    // and the processes of the menus are read from the repository.
    RegisterRvDocIntfTypes();
    RegisterRvDocOperationsTypes();
    RegisterHbProcessFactoryTypes();
    RegisterRvProcessTypesInOrder();
    PrepareObjRepoFileOptions(QStringLiteral("%APPDIR%\\Parametry"), QStringLiteral("rv_root_config"));
    // the users' own level last: what a user changes is kept in the
    // profile's store, never beside the installed program
    PrepareObjRepoAppOptions();
    RegisterRvAppPliki();
    RegisterRvAppPlikiOstatnie();
    RegisterTvFactories();
    RegisterRvResourcesFactories();
    RegisterRvTranslations();
    RegisterRvAppFabryki(args);
    RegisterRvAppForms();
    RegisterRvAppNotepads();
    // The legacy form windows: the generic one for every kind, LP's own.
    static const std::vector<IPtr<TRvAppFormRegister>> formularze = RegisterRvLegacyForms();
    static const std::vector<IPtr<TRvAppFormRegister>> formularzSAD = RegisterRvListSAD();
    RegisterRvAppTablicaZnakow();
    RegisterRvObliczeniaObciazenia();
    RegisterRvAppGenerowanieR27();
    RegisterRvAppGenerowanieNalepek();
    RegisterRvAppGenerowanieDysp();
    RegisterRvEksportVardenka();
    // Reports: without a preview window a report is written as PDF by the
    // print program's writer.
    RegisterRvAppKreatorRaportu();
    GlobalContainer().RegisterInstance<IfrxPDFExportFactory>(
        frxPDFExportFactory([](const QString& author, const QString& subject) {
            auto pdf = std::make_unique<THbfrxPDFExport>();
            pdf->Author = author;
            pdf->Subject = subject;
            return std::unique_ptr<TfrxCustomExportFilter>(std::move(pdf));
        }));
    RegisterHbRvUtilsCmdLineFactories();
    RegisterGlobalMacros();
    THbRvUtilsPreparator::Prepare();
    RegisterHbRvDataSections(GlobalContainer());
    RegisterQDDocumentsObjects();
    RegisterELPCountryTransferServices();
    RegisterELPCIMTransferServices();
    RegisterPrintDriverBaseTypes();
    RegisterPrintDriverCharsTypes();
    RegisterPrintDriverGenericTypes();
    RegisterRvPrintManagerTypes();
    RegisterRvAppRawportTypes();
    RegisterRvParametryDrukuTypes();
    // The notepad database: the definition "LP" from the profile's
    // connection parameters, the module, its entries and its conversion.
    RegisterHbADConnManagerIniFile();
    RegisterDbConnectionManagerPrepareProcess(HbDbConnectionManagerPrepareRv, QStringLiteral("LP"), QString(), QString());
    // The rail reference databases of the dictionary choosers: their
    // definitions (and logins) from the same connection parameters.
    RegisterDbConnectionManagerPrepareProcess(HbDbConnectionManagerPrepareWot, QStringLiteral("WOT"), QString(), QString());
    RegisterDbConnectionManagerPrepareProcess(HbDbConnectionManagerPrepareNhm, QStringLiteral("NHM"), QString(), QString());
    RegisterHbRailDataLanguagesTypes();
    RegisterRvAppImportSlownikTypes();
    RegisterDaneIntf();
    RegisterDataRefreshProcessTypes();
    RegisterRvDocSzablonyTypes();
    RegisterRvDbConvertTextTypes();
    RegisterRvAppSzablonyKonwersjaTypes();
    RegisterRvAppSzablonyKonwersjaKreatorTypes();
    RegisterRvNotatnikiKonwersjeStartowe();
    // the copier the start-up carry-over of SMGS notepads into SMGS 2015 uses
    RegisterRvDocSMGSToSMGS2015ConverterTypes();
    // The installation's printer drivers and character tables, beside the
    // program; what the repository already holds stays.
    const QString druk = AppDir() + QStringLiteral("/druk.xml");
    if (QFile::exists(druk)) {
        try {
            RvPrintDaneZainstaluj(druk);
        } catch (const Exception& e) {
            std::fprintf(stderr, "rv: %s\n", e.Message().toUtf8().constData());
        }
    }
    GlobalContainer().RegisterInstance<IRvAppVersion>(IPtr<IRvAppVersion>(new TRvVersion));
}

void RejestrujOkna()
{
    RegisterRvPodgladRaportuOkno();
    FMInitialize();
    InitHbActnList();
    HbAFObjRepoEditorFactoriesInitialize();
    HbAFObjRepoEditorFormInitialize();
    HbAFdxStandardEditorsInitialize();
    RegisterRvAppReportEditor();
    // the repository editor's property editors of the editor's objects and
    // of the printers' downloadable characters
    RegisterRvDocDesignEditors();
    RegisterPrintFontEditors();
    // the notepad database's conversion wizard is a desktop window
    RegisterRvDbConvertWidgetTypes();
}

void RejestrujPoZasobach(TParametryProgramu& parametry)
{
    RegisterRvRangeValidKind(&parametry);
    // the services over the parameters: the SMGS options, the DBF
    // document reader and its recognition
    TRvDocSMGS2015FactoriesPreparator::PrepareTypes(&parametry);
    RegisterRvDocDaneSMGSTypes();
    RegisterRvFormVersionConverters(&parametry);
    RegisterRvDocSMGSProcesyTypes();
    RegisterRvDocumentDbfDataTypes(&parametry);
    RegisterRvAppParametryJezyki();
    SetRvPrintParametryProgramu(&parametry);
}

#ifndef RV_ROOT_ONLY
namespace {

// What the application reads of the program parameters.
TAplikParametry ParametryAplikacji(TParametryProgramu& p)
{
    TAplikParametry a;
    a.Paski = [&p] { return p.Widok<TBlokProgram>(bdProgram).U16(TBlokProgram::Paski); };
    a.InterwalTekst = [&p] { return p.Widok<TBlokProgram>(bdProgram).Tekst(TBlokProgram::Interwal); };
    a.SetInterwal = [&p](uint16_t v) { p.Widok<TBlokInterwal>(bdInterwal).SetU16(TBlokInterwal::Interwal, v); };
    a.SetKeyboardSet = [&p](uint8_t set) { p.SetKeyboardSet(set); };
    a.KeyboardSet = [&p] { return p.GetKeyboardSet(); };
    a.QuerySaveAsDefault = [&p] { return p.QuerySaveAsDefault(); };
    return a;
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(RvUsage().toUtf8().constData(), stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("rv %s\n", HbProgramVersion().toUtf8().constData());
            return 0;
        }
        args << QString::fromLocal8Bit(argv[i]);
    }
    if (!RvMaTerminal()) {
        std::fputs("rv: brak terminala: program działa tylko w oknie terminala\n", stderr);
        return 1;
    }
    // With a display, copying reaches the desktop's clipboard too.
    // With a display the reports' preview is a window of its own.
    const auto qtApp = tv::CreateTextModeApplication(argc, argv, [](int& c, char** v) {
        return std::unique_ptr<QCoreApplication>(std::make_unique<QApplication>(c, v));
    });
    RejestrujUslugi(args);
    // With a display the reports' preview and the object-repository editor
    // (command 3447, with its editor of report templates) are windows.
    const bool okna = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (okna) {
        // the standard dialogs of the windows (file, print) in Polish
        InstallQtTranslations();
        RejestrujOkna();
    }
    TParametryProgramu parametry;
    IPtr<IRvAppParametryPliki> pliki;
    bool ustawieniaWczytane = false;
    TRvProgramKroki kroki;
    kroki.Intro = args.isEmpty();
    kroki.PoZasobach = [&](TRvZasoby& z) {
        TRvResources::Execute(*z.Teksty);
        GlobalContainer().RegisterInstance<IRvAppTeksty>(
            LoadRvAppTeksty(SpecialFolderPath(THbSpecialFolder::AppDir) + QStringLiteral("/zasoby.res")));
        // The profile's rv.dsk, its size checked: a missing or foreign file
        // ends the start.
        pliki = ServiceLocator::GetService<IRvAppParametryPliki>();
        OdczytajParametry(parametry);
        RejestrujPoZasobach(parametry);
        // the user's branch lives in the profile's own store: known before
        // anything reads it, not only once a wizard has stored options there
        if (IPtr<IHbObjectRepository> repo = ServiceLocator::TryGetService<IHbObjectRepository>())
            RvPrzygotujOpcjeUzytkownika(repo.get());
        UstawieniaWczytaj(pliki->GetPlikNazwaRvIni());
        ustawieniaWczytane = true;
    };
    kroki.Parametry = [&] { return ParametryAplikacji(parametry); };
    kroki.ZadaniaStartowe = [&](TAplik& aplik) {
        aplik.Parametry = &parametry;
        if (std::shared_ptr<TConsole> c = CurrentConsole())
            c->SetTitle(ApplicationTitle());
        ZadaniaStartowe(aplik);
    };
    kroki.PoZakonczeniu = [&] {
        SetRvPrintParametryProgramu(nullptr);
        // A start that failed before reading rv.ini leaves the file as it is.
        if (ustawieniaWczytane)
            UstawieniaZapisz(pliki->GetPlikNazwaRvIni());
    };
    const int wynik = RvProgram(kroki);
    UnregisterRvAppGenerowanieDysp();
    UnregisterRvAppGenerowanieNalepek();
    UnregisterRvAppGenerowanieR27();
    UnregisterRvObliczeniaObciazenia();
    UnregisterRvFormOptionsTypes();
    if (okna) {
        HbAFdxStandardEditorsFinalize();
        HbAFObjRepoEditorFormFinalize();
        HbAFObjRepoEditorFactoriesFinalize();
        FinalizeHbActnList();
    }
    GlobalContainer().Clear();
    return wynik;
}
#endif
