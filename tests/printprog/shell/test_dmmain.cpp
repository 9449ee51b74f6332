// The main data module: its folders and files, saving the options, and the
// adapters the rest of the program reads the options through.

#include "documents/contract/uQDOpcjeKodowanie.h"
#include "documents/contract/uQDWeightDataImportOptions.h"
#include "framework/HbExcept.h"
#include "platform/di/Container.h"
#include "platform/rtl/IniFiles.h"
#include "printprog/reports/mail/PrintprogReportsMailTypes.h"
#include "printprog/reports/mail/uQDOpcjeIntf.h"
#include "printprog/shell/options/uQDOpcje.h"
#include "printprog/shell/options/uQDOptionsIntf.h"
#include "printprog/reports/preview/uPreviewIntf.h"
#include "printprog/shell/uDMMain.h"
#include "framework/ui/HbErrorForm.h"
#include "printprog/shell/uQDUtils.h"
#include "printprog/shell/udmDokumentyKreator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Supplies the two folders TDMMain asks for and leaves everything else empty, with Rozwin handing
// its text back unexpanded. A user folder of "!" is a marker, not a path: it makes
// GetFolderProfilUzytkownika throw, which is how a test reaches the failure path of the module's
// constructor.
class TFakeParametryPliki : public TInterfacedObject, public virtual ICommonParametryPliki {
public:
    TFakeParametryPliki(QString AUser, QString AProfile) : FUser(std::move(AUser)), FProfile(std::move(AProfile)) {}
    // The interface declares these three as virtuals too, so they are routed to TInterfacedObject,
    // whose count lets the last IPtr free the object.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    QString GetFolderDane() override { return QString(); }
    QString GetFolderProfilAplikacji() override { return FProfile; }
    QString GetFolderProfilUzytkownika() override
    {
        if (FUser == QLatin1String("!"))
            throw Exception(QStringLiteral("Błąd odczytu nazwy profilu z konfiguracji programu."));
        return FUser;
    }
    QString GetPlikNazwaDbParamsIni() override { return QString(); }
    QString GetProfilOpis() override { return QString(); }
    QString Rozwin(const QString& value) override { return value; }

private:
    QString FUser, FProfile;
};

// Answers GetModeAdmin with a value fixed at construction. A test changes the mode by registering
// a new factory through Admin(), not by altering an instance.
class TFakeParams : public TInterfacedObject, public virtual IQDParams {
public:
    explicit TFakeParams(bool AAdmin) : FAdmin(AAdmin) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    bool GetModeAdmin() override { return FAdmin; }

private:
    bool FAdmin;
};

// Permission bits of a file, with 07777 masking off the file type: a regular file's 0100600 comes
// back as 0600. A failed stat gives -1, which equals no real mode, so a missing file fails the
// comparison instead of passing by chance.
int Mode(const QString& file)
{
    struct stat st;
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Gives each test its own temporary folder and a freshly filled container. The paths "user",
// "profil", "windows" and "state" are only named here and not created, so a test that needs one to
// exist beforehand makes it itself.
class DMMainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A static local is initialised once per process, so these type registrations run at the
        // first SetUp only. The container registrations below are repeated for each test because
        // TearDown clears the container.
        static const bool registered = [] {
            RegisterPrintprogReportsMailTypes();
            RegisterQDOpcjeTypes();
            return true;
        }();
        (void)registered;
        // Kept because environment variables belong to the whole process and would otherwise carry
        // this test's temporary paths into later tests.
        FOldSystemRoot = qgetenv("HB_SYSTEMROOT");
        FOldState = qgetenv("XDG_STATE_HOME");
        // Both variables must point into FDir before a module is created: the first gives the
        // fallback for the user folder, the second the place of the log and the screenshots.
        qputenv("HB_SYSTEMROOT", QFile::encodeName(Path(QStringLiteral("windows"))));
        qputenv("XDG_STATE_HOME", QFile::encodeName(Path(QStringLiteral("state"))));
        GlobalContainer().RegisterType<IQDPasswordCoder, TQDPasswordCoder>().AsSingleton();
        RegisterDMMainTypes();
        Folders(Path(QStringLiteral("user")), Path(QStringLiteral("profil")));
        Admin(false);
    }
    void TearDown() override
    {
        GlobalContainer().Clear();
        qputenv("HB_SYSTEMROOT", FOldSystemRoot);
        qputenv("XDG_STATE_HOME", FOldState);
    }
    // Can be called again after SetUp: the newer factory takes the place of the earlier one for
    // modules created from then on.
    void Folders(const QString& AUser, const QString& AProfile)
    {
        // The strings are captured by value because the factory runs when a module asks for the
        // service, long after the references passed in here may have ended.
        GlobalContainer().RegisterFactory<ICommonParametryPliki>(
            [=] { return IPtr<ICommonParametryPliki>(new TFakeParametryPliki(AUser, AProfile)); });
    }
    void Admin(bool AAdmin)
    {
        GlobalContainer().RegisterFactory<IQDParams>([=] { return IPtr<IQDParams>(new TFakeParams(AAdmin)); });
    }
    QString Path(const QString& name) const { return FDir.filePath(name); }

    QTemporaryDir FDir;
    QByteArray FOldSystemRoot;
    QByteArray FOldState;
};

} // namespace

// Follows one option through both files: 70 is read from the profile, 45 is saved for the user,
// and a new module then reads 45, so the user's file wins over the profile's.
TEST_F(DMMainTest, FilesLiveInTheUserAndProfileFolders)
{
    // Only the profile folder is made by hand. The user folder is left out so that its existence
    // below proves the module created it.
    QDir().mkpath(Path(QStringLiteral("profil")));
    {
        TQDOpcje p;
        // Differs from the built-in default of 25, so finding 70 later can only mean that the
        // profile file was read.
        p.EksportBMPJakoscJPG = 70;
        QDOpcjeZapiszXml(&p, Path(QStringLiteral("profil/qdconfig.xml")), QDProfileCopyMode);
    }
    TDMMain dm;
    EXPECT_EQ(DMMain(), &dm);
    EXPECT_EQ(dm.CreateError(), QString());
    // The folder was given without a trailing slash and comes back with one, which lets file names
    // be appended to it directly.
    EXPECT_EQ(dm.FolderUzytkownika(), Path(QStringLiteral("user/")));
    EXPECT_TRUE(QDir(Path(QStringLiteral("user"))).exists());
    EXPECT_EQ(dm.Pliki().Profil, Path(QStringLiteral("profil/qdconfig.xml")));
    EXPECT_EQ(dm.Pliki().Uzytkownik, Path(QStringLiteral("user/qdconfig.xml")));
    EXPECT_EQ(dm.Pliki().StaryIni, Path(QStringLiteral("user/Pressdeck.ini")));
    EXPECT_EQ(dm.AppIniFileStorage()->FileName(), Path(QStringLiteral("user/QDParams.ini")));
    // the log in the suite's log folder, never beside the program
    EXPECT_EQ(dm.LogFileName(), Path(QStringLiteral("state/Velmora/Carvantis/Pressdeck.log")));
    EXPECT_EQ(dm.ScreenShotsFolder(), Path(QStringLiteral("state/Velmora/Carvantis/Pressdeck")));
    EXPECT_TRUE(QDir(Path(QStringLiteral("state/Velmora/Carvantis/Pressdeck"))).exists());
    EXPECT_EQ(dm.Opcje()->EksportBMPJakoscJPG, 70);

    dm.Opcje()->EksportBMPJakoscJPG = 45;
    dm.SaveValues();
    // The user's options are readable and writable by their owner alone.
    EXPECT_EQ(Mode(dm.Pliki().Uzytkownik), 0600);
    // A second, temporary module starts from the files, so this checks what was written and not
    // what dm still holds in memory.
    EXPECT_EQ(TDMMain().Opcje()->EksportBMPJakoscJPG, 45);
}

TEST_F(DMMainTest, UserFolderThatCannotBeMadeFallsBackToTheSystemFolder)
{
    // An ordinary file stands where a parent folder would be needed, so "plik/user" cannot be
    // created whatever rights the tests run with.
    QFile blocker(Path(QStringLiteral("plik")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Folders(Path(QStringLiteral("plik/user")), Path(QStringLiteral("profil")));
    // The fallback is taken only when it exists; the second half of the test removes it and gets
    // an empty folder instead.
    QDir().mkpath(Path(QStringLiteral("windows")));
    {
        TDMMain dm;
        EXPECT_EQ(dm.FolderUzytkownika(), Path(QStringLiteral("windows/")));
        EXPECT_EQ(dm.AppIniFileStorage()->FileName(), Path(QStringLiteral("windows/QDParams.ini")));
        EXPECT_EQ(dm.Pliki().Uzytkownik, Path(QStringLiteral("windows/qdconfig.xml")));
    }
    // neither: names relative to the working folder
    QDir(Path(QStringLiteral("windows"))).removeRecursively();
    // With an empty user folder the options file is the bare name "qdconfig.xml". The log keeps
    // its full path because that comes from XDG_STATE_HOME and not from the user folder.
    TDMMain dm;
    EXPECT_EQ(dm.FolderUzytkownika(), QString());
    EXPECT_EQ(dm.Pliki().Uzytkownik, QStringLiteral("qdconfig.xml"));
    EXPECT_EQ(dm.LogFileName(), Path(QStringLiteral("state/Velmora/Carvantis/Pressdeck.log")));
}

TEST_F(DMMainTest, ProfileSettingsAreSavedOnlyInAdministratorMode)
{
    TDMMain dm;
    // Selects the shared profile, not the user's own file, as the target of SaveValues.
    dm.Opcje()->Ogolne()->Ustawienia = utProfil;
    try {
        dm.SaveValues();
        // Reached only if SaveValues returns normally; without it a save that was wrongly allowed
        // would pass unnoticed.
        ADD_FAILURE() << "saved in user mode";
    } catch (const HbException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Zapis ustawień profilu nie może być wykonany w trybie użytkownika.\r"
                                              "Uruchom aplikację w trybie administratora."));
    }
    // The refusal comes before anything is written, and the settings are not quietly put into the
    // user's file instead.
    EXPECT_FALSE(QFile::exists(dm.Pliki().Profil));
    EXPECT_FALSE(QFile::exists(dm.Pliki().Uzytkownik));

    Admin(true);
    // A new module is created after the switch, so the test does not depend on when a module reads
    // the mode.
    TDMMain admin;
    admin.Opcje()->Ogolne()->Ustawienia = utProfil;
    QDir().mkpath(Path(QStringLiteral("profil")));
    admin.SaveValues();
    // The group may read the profile file, unlike the user's 0600 file, since it serves more than
    // one user.
    EXPECT_EQ(Mode(admin.Pliki().Profil), 0640);
    EXPECT_FALSE(QFile::exists(admin.Pliki().Uzytkownik));
}

// The constructor does not let the exception out: it keeps the text for CreateError() and still
// provides an options object, so callers need not test Opcje() for null after a failed start.
TEST_F(DMMainTest, CreationErrorLeavesTheDefaultOptions)
{
    Folders(QStringLiteral("!"), Path(QStringLiteral("profil")));
    TDMMain dm;
    EXPECT_EQ(dm.CreateError(), QStringLiteral("Błąd odczytu nazwy profilu z konfiguracji programu."));
    ASSERT_NE(dm.Opcje(), nullptr);
    EXPECT_EQ(dm.Opcje()->EksportBMPJakoscJPG, 25);
}

TEST_F(DMMainTest, AdaptersReadTheModulesOptionsAtEachCall)
{
    // No module exists yet. The export adapter then throws, while QDOpcjeKodowanie() answers with
    // default coding, so the two ways of reading options differ before start-up.
    EXPECT_THROW(ServiceLocator::GetService<IQDExportOptions>()->JPEGQuality(), Exception);
    const TQDKodowanie none = QDOpcjeKodowanie();
    EXPECT_EQ(none.ZnakiPl, szLatin2);

    TDMMain dm;
    // A reference to the live options. The values below are changed after their adapter was
    // obtained in several cases, which an adapter holding a copy would miss.
    TQDOpcje& o = *dm.Opcje();
    IPtr<IQDExportOptions> exp = ServiceLocator::GetService<IQDExportOptions>();
    o.EksportBMPJakoscJPG = 77;
    o.Export()->PDFUseSynopse = true;
    EXPECT_EQ(exp->JPEGQuality(), 77);
    EXPECT_TRUE(exp->PDFUseSynopse());
    // Not set by this test, so 300 is the default resolution.
    EXPECT_EQ(exp->BitmapResolution(), 300);

    IPtr<IQDPreviewExportOptions> preview = ServiceLocator::GetService<IQDPreviewExportOptions>();
    o.FormatDomyslnyWysylka = QStringLiteral("fePNG");
    o.EksportUstawParametry = true;
    EXPECT_EQ(preview->FormatDomyslnyWysylka(), "fePNG");
    EXPECT_EQ(preview->FormatDomyslnyEksport(), "fePDF");
    EXPECT_TRUE(preview->EksportUstawParametry());

    IPtr<IQDSendMailOptions> mail = ServiceLocator::GetService<IQDSendMailOptions>();
    o.Mail()->Rodzaj = mkSMTP;
    EXPECT_EQ(mail->GetKind(), mkSMTP);
    EXPECT_EQ(mail->GetSmtpOptions(), o.Mail()->OpcjeSMTP());

    o.NetworkConnection()->ProxyPort = 3128;
    o.NetworkConnection()->SetProxyPassword(QStringLiteral("pp"));
    IPtr<IQDNetworkConnectionOptions> net = ServiceLocator::GetService<IQDNetworkConnectionOptions>();
    // The port is a number in the options and text in the adapter: 3128 becomes "3128".
    EXPECT_EQ(net->ProxyPort(), QStringLiteral("3128"));
    EXPECT_EQ(net->ProxyPassword(), QStringLiteral("pp"));

    IPtr<IQDELPConnectionOptions> elp = ServiceLocator::GetService<IQDELPConnectionOptions>();
    o.ELPConnection()->BehalfOfFromShipment = false;
    EXPECT_FALSE(elp->BehalfOfFromShipment());
    // BehalfOfFromShipment is still false in the options here. Forwarder alone turns the adapter's
    // answer to true, so the adapter combines two settings.
    o.ELPConnection()->Forwarder = true;
    EXPECT_TRUE(elp->BehalfOfFromShipment());
    o.ELPConnection()->SetServerPassword(QStringLiteral("ss"));
    EXPECT_EQ(elp->UserPassword(), QStringLiteral("ss"));

    IPtr<IQDWeightDataImportOptions> weight = ServiceLocator::GetService<IQDWeightDataImportOptions>();
    // An empty connection string is a valid answer, whereas an empty system id raises an error
    // that tells the user what to configure.
    EXPECT_EQ(weight->ConnectionString(), QString());
    try {
        weight->WeightSystemId();
        ADD_FAILURE() << "an empty system id was accepted";
    } catch (const HbException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Brak konfiguracji systemu wagowego.\r\n\r\n"
                                              "Wybierz rodzaj systemu wagowego w ustawieniach programu."));
    }
    o.WeightImportData()->SystemId = QStringLiteral("Mettler");
    EXPECT_EQ(weight->WeightSystemId(), QStringLiteral("Mettler"));

    o.KodowanieZnakiPl = szMazovia;
    o.KodowanieZestaw2 = lgGerman;
    EXPECT_EQ(QDOpcjeKodowanie().ZnakiPl, szMazovia);
    EXPECT_EQ(QDOpcjeKodowanie().Zestaw2, lgGerman);

    IPtr<IQDAppImages> images = ServiceLocator::GetService<IQDAppImages>();
    EXPECT_EQ(images->MainActionImages(), dm.cxImageList());
    EXPECT_EQ(images->NavigatorImages(), dm.ilNavigator());
    EXPECT_EQ(ServiceLocator::GetService<IQDMainActionImages>()->Images(), dm.cxImageList());
}

TEST_F(DMMainTest, ConversionErrorsAreShownAsPlainMessages)
{
    EXPECT_TRUE(TDMMain::ShowAsPlainMessage(EConvertError(QStringLiteral("x"))));
    EXPECT_FALSE(TDMMain::ShowAsPlainMessage(Exception(QStringLiteral("x"))));
}

// An HbException is shown the standard way just like a conversion error, while a plain Exception
// gets the extended report. The log and screenshot paths must match those the module itself
// reports.
TEST_F(DMMainTest, TheExceptionControlLogsInTheUserFolderAndTellsConversionErrorsPlainly)
{
    TDMMain dm;
    THbExceptionControl* control = dm.ExceptionControl();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->LogFileName(), Path(QStringLiteral("state/Velmora/Carvantis/Pressdeck.log")));
    EXPECT_EQ(control->ScreenShotsOptions()->SavePath(), Path(QStringLiteral("state/Velmora/Carvantis/Pressdeck")));
    EXPECT_FALSE(control->ShowDouble());
    EXPECT_FALSE(control->AutoEnable()) << "no report window where nobody sees it";
    EXPECT_EQ(control->ExceptionShowKind(EConvertError(QStringLiteral("x"))), eaStandard);
    EXPECT_EQ(control->ExceptionShowKind(HbException(QStringLiteral("x"))), eaStandard);
    EXPECT_EQ(control->ExceptionShowKind(Exception(QStringLiteral("x"))), eaExtended);
}

TEST_F(DMMainTest, TheDocumentCreatorIsTheModulesOwnOverItsOptions)
{
    TDMMain dm;
    TdmDokumentyKreator* creator = dm.DokumentyKreator();
    // Repeated calls return one instance. The module owns it, so callers must not free it.
    EXPECT_EQ(dm.DokumentyKreator(), creator);
    EXPECT_EQ(creator->Owner(), &dm);
    EXPECT_EQ(creator->Opcje(), dm.Opcje());
}
