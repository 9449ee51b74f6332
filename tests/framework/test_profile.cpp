/*
 * Checks how the profile name and folders are worked out from ini files, and how a section of the
 * database parameters file becomes a named connection definition. The profile object finds the
 * name, derives the folders from it and gives the path of the parameters file; the connection
 * manager reads a section there and stores it in the shared definitions. The last test joins these
 * steps through the container. Definitions and container outlive a single test, so the tests clear
 * them around their own work. The folder object is created first, since all the expected paths
 * come from it.
 */
#include "framework/HbADConnManagerIniFile.h"
#include "framework/uCommonOpcjeObj.h"
#include "platform/di/Container.h"

#include "HbTestFolders.h"
#include <gtest/gtest.h>

namespace {

// Each call gives an object that has read nothing yet, so a test can write its ini files first and
// then ask.
IPtr<TCommonParametryPliki> NewProfile()
{
    return IPtr<TCommonParametryPliki>(new TCommonParametryPliki);
}

// The three places searched for the profile name, listed from the strongest to the weakest: a name
// in the user's file beats the common one, which beats the one beside the program.
const char* const UserIni = "appdata/Velmora/Rv/Carvantis.ini";
const char* const CommonIni = "common/Velmora/Carvantis/Carvantis.ini";
const char* const AppIni = "app/Carvantis.ini";

// The whole message is compared, so a change of its wording fails here. ADD_FAILURE does not leave
// the function, so the caller's remaining checks still run when no error is raised.
void ExpectNoProfile(const std::function<void()>& f)
{
    try {
        f();
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Błąd odczytu nazwy profilu z konfiguracji programu."));
    }
}

} // namespace

TEST(Profile, NameFromTheFirstIniThatHasOne)
{
    // Each row lists the files to write and the name that must win. The third row spells the
    // section and the key in lower case, so they must be matched without regard to case.
    struct Case {
        QList<QPair<const char*, QByteArray>> Files;
        QString Expected;
    } cases[] = {
        {{{AppIni, "[Main]\r\nProfil=ZApp\r\n"}}, "ZApp"},
        {{{AppIni, "[Main]\nProfil=ZApp\n"}, {CommonIni, "[Main]\nProfil=ZCommon\n"}}, "ZCommon"},
        {{{AppIni, "[Main]\nProfil=ZApp\n"}, {CommonIni, "[Main]\nProfil=ZCommon\n"}, {UserIni, "[main]\nprofil=ZUser\n"}},
         "ZUser"},
        // an empty value counts as none
        {{{AppIni, "[Main]\nProfil=ZApp\n"}, {UserIni, "[Main]\nProfil=\n"}}, "ZApp"},
        // the file is found in another case
        {{{"app/carvantis.INI", "[Main]\nProfil=Lower\n"}}, "Lower"},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so that a stronger ini file from an earlier row cannot decide a
        // later one.
        THbTestFolders folders;
        for (const auto& f : c.Files)
            folders.WriteFile(QString::fromLatin1(f.first), f.second);
        auto p = NewProfile();
        // Expanding the macro is how the test reads the name that was found.
        EXPECT_EQ(p->Rozwin(QStringLiteral("%PROFIL%")), c.Expected);
    }
}

TEST(Profile, FoldersAndMacros)
{
    THbTestFolders folders;
    // An empty ProfileSciezka counts as not set, so the profile folder falls back to the common
    // folder plus the profile name. The [Profil] section maps that name to its description.
    folders.WriteFile(AppIni, "[Main]\r\nProfil=Biuro\r\nProfileSciezka=\r\n[Profil]\r\nBiuro=Biuro główne\r\n");
    auto p = NewProfile();
    EXPECT_EQ(p->GetFolderProfilAplikacji(), folders.Path("common/Velmora/Carvantis/Biuro"));
    // Unlike the application's profile folder, the user's folder does not contain the profile
    // name.
    EXPECT_EQ(p->GetFolderProfilUzytkownika(), folders.Path("appdata/Velmora/Rv"));
    EXPECT_EQ(p->GetFolderDane(), folders.Path("app/Dane"));
    EXPECT_EQ(p->GetPlikNazwaDbParamsIni(), folders.Path("common/Velmora/Carvantis/Biuro/dbparams.ini"));
    EXPECT_EQ(p->GetProfilOpis(), QStringLiteral("Biuro główne"));
    // Four macros in one string show that each is replaced and that the text between them is kept.
    EXPECT_EQ(p->Rozwin(QStringLiteral("%APP_PROFILE%|%USER_PROFILE%|%FOLDER_DANE%|%PROFIL%")),
              folders.Path("common/Velmora/Carvantis/Biuro") + u'|' + folders.Path("appdata/Velmora/Rv") + u'|' +
                  folders.Path("app/Dane") + QStringLiteral("|Biuro"));
}

TEST(Profile, ProfileFolderFromTheProgramIniWithMacros)
{
    THbTestFolders folders;
    // The folder setting itself contains macros, so the profile name must be known before the path
    // can be expanded. The result is localappdata/Profile/P1, with the backslashes turned into the
    // separators of the expected path.
    folders.WriteFile(AppIni, "[Main]\nProfil=P1\nProfileSciezka=%LOCAL_APPDATA%\\Profile\\%PROFIL%\n");
    folders.WriteFile("localappdata/Profile/P1/DbParams.ini", "[LP]\n");
    auto p = NewProfile();
    EXPECT_EQ(p->GetFolderProfilAplikacji(), folders.Path("localappdata/Profile/P1"));
    // "dbparams.ini" finds the file spelled "DbParams.ini"
    EXPECT_EQ(p->GetPlikNazwaDbParamsIni(), folders.Path("localappdata/Profile/P1/DbParams.ini"));
    // no description: the profile name itself
    EXPECT_EQ(p->GetProfilOpis(), QStringLiteral("P1"));
}

TEST(Profile, DataFolderNeedsNoProfileTheOthersDo)
{
    THbTestFolders folders;
    auto p = NewProfile();
    // With no ini file written, the data folder can still be given because it depends on the
    // program's folder alone. The three calls below need a profile name first and must raise the
    // error.
    EXPECT_EQ(p->GetFolderDane(), folders.Path("app/Dane"));
    ExpectNoProfile([&] { p->GetFolderProfilUzytkownika(); });
    ExpectNoProfile([&] { p->GetFolderProfilAplikacji(); });
    ExpectNoProfile([&] { p->GetPlikNazwaDbParamsIni(); });
    // nothing was marked prepared: a profile written now is found
    folders.WriteFile(AppIni, "[Main]\nProfil=Later\n");
    // The same object that failed above is asked again, so a failed attempt must not be remembered
    // as a finished one.
    EXPECT_EQ(p->GetFolderProfilUzytkownika(), folders.Path("appdata/Velmora/Rv"));
}

TEST(DbConnectionManager, SectionBecomesANamedDefinition)
{
    THbTestFolders folders;
    folders.WriteFile("prof/dbparams.ini",
                      "[LP]\r\nDriverId=FB\r\nDatabase=C:\\Dane\\lp.fdb\r\nUser_Name=fileuser\r\n"
                      "[Other]\r\nDatabase=x.fdb\r\n");
    // The definitions are shared by the whole program; entries left by another test would be
    // modified instead of created.
    THbConnectionDefs::Instance().Clear();
    IPtr<THbADConnectionParamsFromIni> m(new THbADConnectionParamsFromIni);
    EXPECT_EQ(m->GetSource(), QStringLiteral("DbParams.ini"));
    m->SetSource(folders.Path("prof/DbParams.ini"));  // found as dbparams.ini
    // The section has User_Name but no Password. The arguments only fill gaps, so the user comes
    // from the file and the password from the call.
    m->Prepare(QStringLiteral("LP"), QStringLiteral("arguser"), QStringLiteral("secret"));
    // Found as "lp" although it was prepared as "LP": definition names ignore case.
    const THbConnectionDef* d = THbConnectionDefs::Instance().Find(QStringLiteral("lp"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->DriverId, QStringLiteral("FB"));
    EXPECT_EQ(d->Value(QStringLiteral("User_Name")), QStringLiteral("fileuser"));  // the file wins
    EXPECT_EQ(d->Value(QStringLiteral("Password")), QStringLiteral("secret"));
    // A database given with its folder is taken over unchanged, backslashes included.
    EXPECT_EQ(d->Value(QStringLiteral("Database")), QStringLiteral("C:\\Dane\\lp.fdb"));

    m->Prepare(QStringLiteral("Other"), QString(), QString());
    const THbConnectionDef* o = THbConnectionDefs::Instance().Find(QStringLiteral("Other"));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->DriverId, QString());  // no DriverId: an empty driver id
    EXPECT_EQ(o->Value(QStringLiteral("Password")), QString());

    // preparing again modifies the existing definition
    folders.WriteFile("prof/dbparams.ini", "[LP]\r\nDatabase=new.fdb\r\n");
    m->Prepare(QStringLiteral("LP"), QString(), QString());
    // The new file has no DriverId, yet FB is still there below: preparing again writes the keys
    // it finds over the old definition and does not empty it first.
    d = THbConnectionDefs::Instance().Find(QStringLiteral("LP"));
    // a local database named without a folder lies beside the parameters file
    EXPECT_EQ(d->Value(QStringLiteral("Database")), folders.Path("prof/new.fdb"));
    EXPECT_EQ(d->DriverId, QStringLiteral("FB"));
    // a server's database keeps its name as the server knows it
    folders.WriteFile("prof/dbparams.ini", "[LP]\r\nProtocol=TCPIP\r\nDatabase=lp.fdb\r\n"
                                           "[Srv]\r\nServer=host\r\nDatabase=lp.fdb\r\n");
    // Either key is enough to mark the database as remote: LP has only Protocol and Srv has only
    // Server. In both cases lp.fdb must not get the folder of the parameters file in front.
    m->Prepare(QStringLiteral("LP"), QString(), QString());
    m->Prepare(QStringLiteral("Srv"), QString(), QString());
    EXPECT_EQ(THbConnectionDefs::Instance().Find(QStringLiteral("LP"))->Value(QStringLiteral("Database")),
              QStringLiteral("lp.fdb"));
    EXPECT_EQ(THbConnectionDefs::Instance().Find(QStringLiteral("Srv"))->Value(QStringLiteral("Database")),
              QStringLiteral("lp.fdb"));

    // a missing file or section gives an empty definition
    m->SetSource(folders.Path("none.ini"));
    m->Prepare(QStringLiteral("Empty"), QString(), QString());
    // Find is used without a null check because Prepare must add the definition even when there is
    // nothing to read. Empty user and password arguments must not add keys either.
    EXPECT_TRUE(THbConnectionDefs::Instance().Find(QStringLiteral("Empty"))->Params.isEmpty());
    THbConnectionDefs::Instance().Clear();
}

namespace {
// Stands in for the real manager and records each Prepare as name|user|password, so an empty
// password shows as a trailing bar.
class TRecordingManager : public TInterfacedObject, public virtual IHbDbConnectionManager {
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    QString GetSource() override { return QString(); }
    void SetSource(const QString&) override {}
    void Prepare(const QString& name, const QString& user, const QString& password) override
    {
        // Joining makes a new string with its own characters, so wiping the password later cannot
        // alter the record.
        calls << name + u'|' + user + u'|' + password;
    }
    QStringList calls;
};
} // namespace

TEST(DbConnectionManager, PrepareProcessRunsOnceWithThePasswordAndWipesItsCopy)
{
    auto* manager = new TRecordingManager;
    IPtr<IHbDbConnectionManager> held(manager);
    QString password = QStringLiteral("tajne");
    // QString copies share their characters until one is changed. The process must therefore wipe
    // a detached copy, or the caller's variable, checked below, would be wiped too.
    THbDbConnectionManagerPrepareProcess process(held, QStringLiteral("LP"), QStringLiteral("carvantis"), password);
    process.Execute();
    process.Execute();
    EXPECT_EQ(manager->calls, QStringList({"LP|carvantis|tajne", "LP|carvantis|"}))
        << "a second run never passes the wiped characters on";
    EXPECT_EQ(password, QStringLiteral("tajne")) << "only the process's own copy is wiped";

    // registered by name, each resolution a fresh process with the login of the installation
    GlobalContainer().RegisterInstance<IHbDbConnectionManager>(held);
    RegisterDbConnectionManagerPrepareProcess(HbDbConnectionManagerPrepareRv, QStringLiteral("LP"), QString(), QString());
    // The process is resolved by name and uses the recording manager registered above. Empty login
    // arguments are passed on as they are, which gives "LP||".
    GlobalContainer().Resolve<IHbAsceticProcess>(HbDbConnectionManagerPrepareRv)->Execute();
    EXPECT_EQ(manager->calls.last(), QStringLiteral("LP||"));
}

TEST(DbConnectionManager, RegisteredManagerReadsTheProfilesFile)
{
    THbTestFolders folders;
    folders.WriteFile(AppIni, "[Main]\nProfil=P1\nProfileSciezka=%LOCAL_APPDATA%\\Profile\\%PROFIL%\n");
    folders.WriteFile("localappdata/Profile/P1/dbparams.ini", "[LP]\r\nDatabase=profil.fdb\r\n");
    // The previous test leaves its recording manager in the container; it has to go before the
    // real one is registered.
    GlobalContainer().Clear();
    // The temporary from NewProfile lives until the end of the statement, so the new interface
    // reference takes hold of the object before the first one is released.
    GlobalContainer().RegisterInstance<ICommonParametryPliki>(IPtr<ICommonParametryPliki>(NewProfile().get()));
    RegisterHbADConnManagerIniFile();
    RegisterDbConnectionManagerPrepareProcess(HbDbConnectionManagerPrepareRv, QStringLiteral("LP"), QString(), QString());
    THbConnectionDefs::Instance().Clear();
    // One call runs the whole path: the process asks the manager, the manager takes the file path
    // from the registered profile, and the section ends up in the definitions. The bare name
    // profil.fdb gets the folder of that file, P1.
    GlobalContainer().Resolve<IHbAsceticProcess>(HbDbConnectionManagerPrepareRv)->Execute();
    const THbConnectionDef* d = THbConnectionDefs::Instance().Find(QStringLiteral("LP"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Value(QStringLiteral("Database")), folders.Path("localappdata/Profile/P1/profil.fdb"));
    EXPECT_EQ(GlobalContainer().Resolve<IHbDbConnectionManager>(HbDbConnectionManagerServiceId)->GetSource(),
              folders.Path("localappdata/Profile/P1/dbparams.ini"));

    // no profile: nothing to read, an empty definition, no failure
    folders.WriteFile(AppIni, "[Main]\n");
    // Registering again replaces the profile object, and the next resolution must use the new one.
    // The definitions are cleared as well, so the LP found below can only come from this second
    // run.
    GlobalContainer().RegisterInstance<ICommonParametryPliki>(IPtr<ICommonParametryPliki>(NewProfile().get()));
    THbConnectionDefs::Instance().Clear();
    GlobalContainer().Resolve<IHbAsceticProcess>(HbDbConnectionManagerPrepareRv)->Execute();
    ASSERT_NE(THbConnectionDefs::Instance().Find(QStringLiteral("LP")), nullptr);
    EXPECT_TRUE(THbConnectionDefs::Instance().Find(QStringLiteral("LP"))->Params.isEmpty());
    // Leaves nothing behind in the shared container that refers to this test's profile.
    GlobalContainer().Clear();
}
