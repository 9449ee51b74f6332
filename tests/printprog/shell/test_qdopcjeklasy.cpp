// The services over the options: per-copy file names, the transfer view,
// the carrier connection with its credential chains, and the configuration
// file names.

#include "framework/HbFileUtils.h"
#include "platform/di/Container.h"
#include "platform/rtl/Exceptions.h"
#include "printprog/reports/mail/PrintprogReportsMailTypes.h"
#include "printprog/shell/options/uQDOpcje.h"
#include "printprog/shell/uDMMain.h"
#include "printprog/shell/options/uQDOpcjeKlasy.h"
#include "programs/pressdeck/uQdFactories.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives each test its own options object and a container with the password coder in it. Tests
// change FOpcje freely, as the next test starts with a new fixture.
class QDOpcjeKlasy : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The static makes these registrations run once for the process, however often SetUp is
        // called. The coder below is registered at each SetUp instead, because TearDown empties
        // the container.
        static const bool registered = [] {
            RegisterPrintprogReportsMailTypes();
            RegisterQDOpcjeTypes();
            return true;
        }();
        (void)registered;
        GlobalContainer().RegisterType<IQDPasswordCoder, TQDPasswordCoder>().AsSingleton();
    }
    void TearDown() override { GlobalContainer().Clear(); }
    // Built together with the fixture and thus before SetUp runs, so its constructor can't count
    // on what SetUp registers.
    TQDOpcje FOpcje;
};

// ---------------------------------------------------------------- file names

TEST_F(QDOpcjeKlasy, FileNameOfACopyFallsBackToCopyZeroWithMacrosExpanded)
{
    const QString app = AppDir();
    const struct {
        const char* Text;
        int Copy;
        QString Expected;
    } cases[] = {
        {"1=/a/pierwsza.png\r\n0=%APPDIR%/r27.png", 3, app + QStringLiteral("/r27.png")},
        {"1=/a/pierwsza.png\r\n0=%APPDIR%/r27.png", 1, QStringLiteral("/a/pierwsza.png")},
        {"1=/a/pierwsza.png\n2=/a/druga.png", 3, QString()},
        {"", 0, QString()},
        {"10=/a/dziesiata.png\n0=/a/inna.png", 1, QStringLiteral("/a/inna.png")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        TQDFileNamesOptionsStrings names(QString::fromUtf8(c.Text));
        EXPECT_EQ(names.FileName(c.Copy), c.Expected);
    }
}

TEST_F(QDOpcjeKlasy, R27FileNamesIgnoreCaseAndFollowTheOptionWithoutRestart)
{
    IPtr<IQDDocumentsFileNames> registry(new TQDDocumentsFileNamesRegistry);
    // The registry gets a function that returns the options, not a copy of their text. The change
    // to PlikiGraficznePlain below is therefore seen without registering again. The function
    // captures the fixture, so the registry must not be used after it is gone.
    QDPrepareFileNames(registry.get(), [this] { return &FOpcje; });
    FOpcje.WykazR2x()->PlikiGraficznePlain = QStringLiteral("0=/stare.png");
    // FileOptions returns null for an unknown name, as R28 shows below, so the pointer is checked
    // before it is used.
    ASSERT_TRUE(registry->FileOptions(QStringLiteral("r27")));
    EXPECT_EQ(registry->FileOptions(QStringLiteral("r27"))->FileName(2), QStringLiteral("/stare.png"));
    FOpcje.WykazR2x()->PlikiGraficznePlain = QStringLiteral("0=/nowe.png");
    EXPECT_EQ(registry->FileOptions(QStringLiteral("R27"))->FileName(2), QStringLiteral("/nowe.png"));
    EXPECT_FALSE(registry->FileOptions(QStringLiteral("R28")));
    EXPECT_THROW(registry->Add(QStringLiteral("X"), nullptr), EArgumentException);
}

// ---------------------------------------------------------------- carrier connection

class TFakeNetwork : public TInterfacedObject, public virtual IQDNetworkConnectionOptions {
public:
    // This call and the two below go to TInterfacedObject, so an IPtr that holds the fake through
    // its interface still counts references in the one object.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    QString ProxyHost() override { return QStringLiteral("proxy.local"); }
    QString ProxyPort() override { return QStringLiteral("3128"); }
    QString ProxyUserName() override { return QStringLiteral("px"); }
    QString ProxyPassword() override { return QStringLiteral("pxpass"); }
};

TEST_F(QDOpcjeKlasy, ConnectionOptionsTakeTheDomainFromForwarderAndTheLoginFromTheChain)
{
    TQDOptionsELPConnection* c = FOpcje.ELPConnection();
    c->ServerUserName = QStringLiteral("jan");
    c->SetServerPassword(QStringLiteral("haslo"));
    c->ServerTimeOut = 1234;
    c->BehalfOfRegon = QStringLiteral("123456785");
    // The connection view keeps the pointer to the options, while the proxy and the login come
    // from the two interfaces given here. The options must outlive it; here they belong to the
    // fixture.
    TQDELPConnectionOptions o(c, IPtr<IQDNetworkConnectionOptions>(new TFakeNetwork),
                              IPtr<IELPCredentials>(new TQDELPCredentialsOptions(c)));
    EXPECT_EQ(o.UserDomain(), edCLT);
    // Forwarder alone gives edLOC, whatever BehalfOfFromShipment says. The flags are changed after
    // the view was built, so the loop also shows that the domain is worked out at each call.
    for (bool behalf : {true, false}) {
        c->Forwarder = true;
        c->BehalfOfFromShipment = behalf;
        EXPECT_EQ(o.UserDomain(), edLOC);
    }
    EXPECT_EQ(o.UserName(), QStringLiteral("jan"));
    EXPECT_EQ(o.UserPassword(), QStringLiteral("haslo"));
    EXPECT_EQ(o.TimeOut(), 1234u);
    EXPECT_EQ(o.BehalfOfRegon(), QStringLiteral("123456785"));
    EXPECT_EQ(o.ServerAddress(), c->ServerAddress);
    EXPECT_EQ(o.ProxyPort(), QStringLiteral("3128"));
    EXPECT_EQ(o.ProxyPassword(), QStringLiteral("pxpass"));
}

TEST_F(QDOpcjeKlasy, TransferOptionsFollowTheHeldObject)
{
    // Built before the options change, so the second pair of checks shows that it reads them at
    // each call and keeps no copy.
    TQDELPTransferOptions t(FOpcje.ELPTransfer());
    EXPECT_TRUE(t.ExportCorrectChars());
    EXPECT_EQ(t.ImportFindDefaultCommodity(), idcDetailed);
    FOpcje.ELPTransfer()->ExportCorrectChars = false;
    FOpcje.ELPTransfer()->ImportCommodityDefault = idcSimple;
    EXPECT_FALSE(t.ExportCorrectChars());
    EXPECT_EQ(t.ImportFindDefaultCommodity(), idcSimple);
}

// ---------------------------------------------------------------- credential chains

// The credentials dialog: counts prompts, remembers the login it was offered
// and answers with a login and the coded password, or cancels.
class TFakeDialog : public TInterfacedObject, public virtual IELPCredentialsReadProcess {
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    // The data goes both ways: the caller puts in the login to offer, and the dialog replaces it
    // with the login and password entered.
    void Execute(TELPCredentialsData& AData) override
    {
        // Counted and noted before the cancelling, so a cancelled prompt is recorded too.
        ++Prompts;
        Offered << AData.UserLogin;
        // Cancelling is told by EAbort, not by a return value, and leaves the data as it came in.
        if (Cancel)
            throw EAbort(QString());
        AData.UserLogin = AData.UserLogin.isEmpty() ? QStringLiteral("wpisany") : AData.UserLogin;
        // The password is handed back coded, because the chain decodes it: Connect returns
        // "z-okna" in plain text.
        AData.UserPassword = TQDPasswordCoder().Encode(QStringLiteral("z-okna"));
    }
    int Prompts = 0;
    QStringList Offered;
    bool Cancel = false;
};

class QDCredentialsChain : public QDOpcjeKlasy {
protected:
    // Each call makes a new dialog, store and command line, so SevenChainsOfTheHandOverAndTheKind
    // can call it again for a clean start within one test. The command line holds just the
    // program's name, so nothing is handed over yet.
    void SetUp() override
    {
        QDOpcjeKlasy::SetUp();
        FParams = IPtr<TQDCommandLineParams>(new TQDCommandLineParams(QStringList{QStringLiteral("pressdeck")}));
        FDialog = IPtr<TFakeDialog>(new TFakeDialog);
        FStore = IPtr<TELPCredentialsWithTime>(new TELPCredentialsWithTime(IPtr<IQDPasswordCoder>(new TQDPasswordCoder)));
        FOpcje.ELPConnection()->ServerUserName = QStringLiteral("z-opcji");
        FOpcje.ELPConnection()->SetServerPassword(QStringLiteral("haslo-opcji"));
    }
    // Has the effect of "-ELPCredentials" without a file or a pipe. An empty password stands for a
    // login handed over alone.
    void HandOver(const QString& AUser, const char* APassword)
    {
        QByteArray password(APassword);
        FParams->SetELPCredentials(AUser, password);
    }
    TQDELPCredentialsSources Sources()
    {
        // The chain gets functions for the dialog, coder, store and clock and calls them when it
        // needs them. The store function returns the same FStore each time, so a later chain finds
        // what an earlier one saved. The clock reads FNow, so a test moves time by changing that
        // field.
        TQDELPCredentialsSources s;
        s.Params = IPtr<IQDCommandLineParams>(FParams.get());
        s.Options = FOpcje.ELPConnection();
        s.ReadProcess = [this] { return IPtr<IELPCredentialsReadProcess>(FDialog.get()); };
        s.Coder = [] { return IPtr<IQDPasswordCoder>(new TQDPasswordCoder); };
        s.Store = [this] { return IPtr<IELPCredentialsWithTime>(FStore.get()); };
        s.Clock = [this] { return FNow; };
        return s;
    }
    // Builds a new chain at each call. What lasts from one connection to the next is in FParams,
    // FStore and the options, not in the chain.
    IPtr<IELPCredentials> Chain() { return QDELPCredentialsChain(Sources()); }
    // One connection: the login and the password, as the carrier client asks.
    QString Connect()
    {
        IPtr<IELPCredentials> c = Chain();
        // The login is read in its own statement because the pair begins with it: asking for the
        // login opens the dialog, and the password then comes from the same answer. C++ does not
        // fix the order of two calls within one "+" expression.
        const QString login = c->UserLogin();
        return login + QLatin1Char(':') + c->UserPassword();
    }

    IPtr<TQDCommandLineParams> FParams;
    IPtr<TFakeDialog> FDialog;
    IPtr<TELPCredentialsWithTime> FStore;
    // The time is 00:30 UTC, half an hour before clocks in the European Union go forward at 01:00
    // UTC.
    QDateTime FNow = QDateTime(QDate(2026, 3, 29), QTime(0, 30), Qt::UTC);
};

TEST_F(QDCredentialsChain, SevenChainsOfTheHandOverAndTheKind)
{
    // A login handed over with a password is used alone, even though the kind asks for prompts. A
    // login without a password replaces the options at the end of the chain, and the kind decides
    // what is put before it: nothing, the dialog, or the store and then the dialog. With no
    // hand-over the options are the end of the chain. For ckConfiguration an empty password stays
    // empty and is not taken from the options.
    const struct {
        const char* User;
        const char* Password;
        TQDELPCredentialsKind Kind;
        const char* Chain;
        const char* Login;
        int Prompts;
    } cases[] = {
        {"podany", "tajne", ckAskForPeriod, "TQDELPCredentialsCommandLineParams", "podany:tajne", 0},
        {"podany", "", ckConfiguration, "TQDELPCredentialsCommandLineParams", "podany:", 0},
        {"podany", "", ckAskEverytime, "TQDELPCredentialsAsk > TQDELPCredentialsCommandLineParams",
         "podany:z-okna", 1},
        {"podany", "", ckAskForPeriod,
         "TQDELPCredentialsTimeOut > TQDELPCredentialsAsk > TQDELPCredentialsCommandLineParams", "podany:z-okna", 1},
        {"", "", ckConfiguration, "TQDELPCredentialsOptions", "z-opcji:haslo-opcji", 0},
        {"", "", ckAskEverytime, "TQDELPCredentialsAsk > TQDELPCredentialsOptions", "z-opcji:z-okna", 1},
        {"", "", ckAskForPeriod, "TQDELPCredentialsTimeOut > TQDELPCredentialsAsk > TQDELPCredentialsOptions",
         "z-opcji:z-okna", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.User) + "/" + c.Password + "/" + std::to_string(c.Kind));
        // Called by hand so that each row has a new command line, dialog and store. Without this
        // the prompts would add up, and a password stored by one ckAskForPeriod row could answer
        // the next.
        SetUp();
        HandOver(QString::fromUtf8(c.User), c.Password);
        FOpcje.ELPConnection()->CredentialsKind = c.Kind;
        // Describing the chain must not open the dialog; the number of prompts checked after
        // Connect would show it.
        EXPECT_EQ(QDELPCredentialsChainText(Chain().get()), QString::fromUtf8(c.Chain));
        EXPECT_EQ(Connect(), QString::fromUtf8(c.Login));
        EXPECT_EQ(FDialog->Prompts, c.Prompts);
        TearDown();
    }
}

TEST_F(QDCredentialsChain, AskForPeriodAsksOncePerPeriodMeasuredInUtc)
{
    FOpcje.ELPConnection()->CredentialsKind = ckAskForPeriod;
    // The period is in seconds, in step with the addSecs calls below.
    FOpcje.ELPConnection()->CredentialsTimeOut = 3600;
    EXPECT_EQ(Connect(), QStringLiteral("z-opcji:z-okna"));
    EXPECT_EQ(FDialog->Prompts, 1);
    // the night summer time starts: ten minutes of UTC, whatever the local clock says
    FNow = FNow.addSecs(600);
    EXPECT_EQ(Connect(), QStringLiteral("z-opcji:z-okna"));
    EXPECT_EQ(FDialog->Prompts, 1);
    // Now 600 + 3600 = 4200 seconds have passed since the prompt, more than the period, so the
    // dialog opens again.
    FNow = FNow.addSecs(3600);
    Connect();
    EXPECT_EQ(FDialog->Prompts, 2);
    // "Zakończ połączenie": a fresh chain clears the store, the next asks within the period
    Chain()->UserPasswordClear();
    EXPECT_FALSE(FStore->HasData());
    EXPECT_TRUE(FStore->UserPassword().isEmpty());
    // Just 60 seconds after the last prompt, well within the period. The third prompt is due to
    // the empty store.
    FNow = FNow.addSecs(60);
    Connect();
    EXPECT_EQ(FDialog->Prompts, 3);
}

TEST_F(QDCredentialsChain, AskEverytimeAsksOncePerPairOfferingTheLoginEnteredLast)
{
    FOpcje.ELPConnection()->CredentialsKind = ckAskEverytime;
    // With no login in the options the dialog is offered an empty one and answers "wpisany".
    FOpcje.ELPConnection()->ServerUserName.clear();
    // One chain is kept for both pairs, since it is the chain that remembers the login entered
    // last.
    IPtr<IELPCredentials> chain = Chain();
    EXPECT_EQ(chain->UserLogin(), QStringLiteral("wpisany"));
    EXPECT_EQ(chain->UserPassword(), QStringLiteral("z-okna"));
    EXPECT_EQ(chain->UserLogin(), QStringLiteral("wpisany"));
    EXPECT_EQ(chain->UserPassword(), QStringLiteral("z-okna"));
    // Four questions make two prompts: each UserLogin opens the dialog, and the UserPassword after
    // it takes the same answer.
    EXPECT_EQ(FDialog->Prompts, 2);
    EXPECT_EQ(FDialog->Offered, QStringList({QString(), QStringLiteral("wpisany")}));

    // The exception passes through the chain, so the caller learns of the cancelling and gets no
    // empty login instead.
    FDialog->Cancel = true;
    EXPECT_THROW(chain->UserLogin(), EAbort);
}

TEST_F(QDCredentialsChain, EndingTheConnectionDropsTheHandedOverPassword)
{
    HandOver(QStringLiteral("podany"), "tajne");
    FOpcje.ELPConnection()->CredentialsKind = ckConfiguration;
    EXPECT_EQ(Connect(), QStringLiteral("podany:tajne"));
    Chain()->UserPasswordClear();
    // Clearing removes the password and keeps the login. The new chain therefore still ends in the
    // command line, and the password is now empty, not the one from the options.
    EXPECT_EQ(QDELPCredentialsChainText(Chain().get()), QStringLiteral("TQDELPCredentialsCommandLineParams"));
    EXPECT_EQ(Connect(), QStringLiteral("podany:"));
    EXPECT_EQ(FDialog->Prompts, 0);
}

TEST_F(QDCredentialsChain, TheStoreIsEmptyUntilSetAndAfterClearing)
{
    EXPECT_FALSE(FStore->HasData());
    FStore->SetUserLogin(QStringLiteral("jan"));
    FStore->SetUserPasword(QStringLiteral("tajne-haslo"));
    FStore->SetDateTime(FNow);
    // HasData is checked after login, password and time are set, the three values a period needs.
    EXPECT_TRUE(FStore->HasData());
    EXPECT_EQ(FStore->UserPassword(), QStringLiteral("tajne-haslo"));
    FStore->UserPasswordClear();
    EXPECT_FALSE(FStore->HasData());
    // Unlike the command line, the store forgets the login together with the password.
    EXPECT_TRUE(FStore->UserLogin().isEmpty());
    EXPECT_TRUE(FStore->UserPassword().isEmpty());
}

// The program's registrations: services over the main data module wait for
// it; every connection gets its own chain, all share the one store.
TEST_F(QDCredentialsChain, ContainerBuildsAChainPerConnectionOverOneStore)
{
    // Drops the fixture's registration too, so that the test works with the program's own.
    GlobalContainer().Clear();
    PrepareQdFactoriesTypes();
    // Registered after the program's types, so that the chains ask this dialog and open no window.
    GlobalContainer().RegisterInstance<IELPCredentialsReadProcess>(IPtr<IELPCredentialsReadProcess>(FDialog.get()));
    try {
        GlobalContainer().Resolve<IELPSystemConnectionOptions>();
        // ADD_FAILURE records the failure without throwing, so the catch below handles just what
        // Resolve throws. A plain EXPECT_THROW could not compare the message.
        ADD_FAILURE() << "resolved without the main data module";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Brak modułu danych programu."));
    }

    // Once the module exists, the same services can be resolved. It is declared before the
    // connections, so it is destroyed after them.
    TDMMain module;
    module.Opcje()->ELPConnection()->CredentialsKind = ckAskForPeriod;
    module.Opcje()->WykazR2x()->PlikiGraficznePlain = QStringLiteral("0=/wzory/r27.png");
    IPtr<IELPSystemConnectionOptions> first = GlobalContainer().Resolve<IELPSystemConnectionOptionsFactory>()->Produce();
    IPtr<IELPSystemConnectionOptions> second = GlobalContainer().Resolve<IELPSystemConnectionOptions>();
    EXPECT_NE(first.get(), second.get());
    // The answer "wpisany" means that the dialog was offered an empty login. The module has its
    // own options; the fixture's "z-opcji" plays no part here.
    EXPECT_EQ(first->UserName(), QStringLiteral("wpisany"));
    EXPECT_EQ(first->UserPassword(), QStringLiteral("z-okna"));
    EXPECT_EQ(second->UserName(), QStringLiteral("wpisany"));
    EXPECT_EQ(second->UserPassword(), QStringLiteral("z-okna"));
    EXPECT_EQ(FDialog->Prompts, 1) << "the second connection is served from the shared store";
    EXPECT_TRUE(GlobalContainer().Resolve<IELPCredentialsWithTime>()->HasData());

    // the R27 list's files follow the module's options
    IPtr<IQDFileNamesOptions> files = GlobalContainer().Resolve<IQDDocumentsFileNames>()->FileOptions(QStringLiteral("r27"));
    ASSERT_TRUE(files);
    EXPECT_EQ(files->FileName(2), QStringLiteral("/wzory/r27.png"));
    EXPECT_TRUE(GlobalContainer().Resolve<IQDELPTransferOptions>()->ExportCorrectChars());
    // the accessors hand out the registered singletons
    EXPECT_EQ(IQDELPTransferOptionsIntf().get(), GlobalContainer().Resolve<IQDELPTransferOptions>().get());
    EXPECT_EQ(IQDPasswordCoderIntf().get(), GlobalContainer().Resolve<IQDPasswordCoder>().get());
    EXPECT_EQ(IQDConfigFileNamesIntf().get(), GlobalContainer().Resolve<IQDConfigFileNames>().get());
    EXPECT_EQ(IQDAppImagesIntf()->MainActionImages(), module.cxImageList());
}

// ---------------------------------------------------------------- configuration file names

class TFakeProfile : public TInterfacedObject, public virtual ICommonParametryPliki {
public:
    TFakeProfile(QString app, QString user) : FApp(std::move(app)), FUser(std::move(user)) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    QString GetFolderDane() override { return QString(); }
    QString GetFolderProfilAplikacji() override { return FApp; }
    QString GetFolderProfilUzytkownika() override { return FUser; }
    QString GetPlikNazwaDbParamsIni() override { return QString(); }
    QString GetProfilOpis() override { return QString(); }
    // Returns the value as it is, so the paths expected below contain no expanded macros.
    QString Rozwin(const QString& value) override { return value; }

private:
    QString FApp, FUser;
};

// Admin is open to the test, so the mode can be switched after the object that uses it has been
// built.
class TFakeAdmin : public TInterfacedObject, public virtual IQDParams {
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    bool GetModeAdmin() override { return Admin; }
    bool Admin = false;
};

TEST_F(QDOpcjeKlasy, ViewConfigurationsAreSavedByTheUserAndFoundBeforeTheProfiles)
{
    QTemporaryDir dir;
    const QString app = dir.filePath(QStringLiteral("app")), user = dir.filePath(QStringLiteral("user"));
    QDir().mkpath(app);
    QDir().mkpath(user);
    // The user's folder is given with a slash at its end and the application's without one. The
    // expected paths have a single slash in both cases.
    IPtr<ICommonParametryPliki> profile(new TFakeProfile(app, user + u'/'));
    IPtr<TFakeAdmin> admin(new TFakeAdmin);
    TQDDocumentViewConfigFileNames views(profile, IPtr<IQDParams>(admin.get()));

    // No file exists in either folder yet. The name in the application's profile is returned all
    // the same, so the caller still has to check that the file is there.
    EXPECT_EQ(views.FileNameRestore(QStringLiteral("LP.xml")), app + QStringLiteral("/LP.xml"));
    const QString saved = views.FileNameSave(QStringLiteral("LP.xml"));
    EXPECT_EQ(saved, user + QStringLiteral("/LP.xml"));
    // FileNameSave just gives the name. The test creates the empty file itself, and from then on
    // the user's file is found before the application's.
    QFile f(saved);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(views.FileNameRestore(QStringLiteral("LP.xml")), saved);
    // In administrator mode the view is saved into the application's profile, where users without
    // a file of their own will find it.
    admin->Admin = true;
    EXPECT_EQ(views.FileNameSave(QStringLiteral("LP.xml")), app + QStringLiteral("/LP.xml"));

    EXPECT_EQ(TQDConfigFileNames(profile).MainFormBarsLayout(), app + QStringLiteral("/QD_MainForm_Bars_Layout.ini"));
    EXPECT_EQ(TQDDocumentDefaultDataFileNames(profile).DefaultDataFileName(QStringLiteral("ltLp")),
              user + QStringLiteral("/DefaultData_ltLp.sht"));
}

TEST_F(QDOpcjeKlasy, DocumentIdsThatLeaveTheirFolderAreRefused)
{
    IPtr<ICommonParametryPliki> profile(new TFakeProfile(QStringLiteral("/app"), QStringLiteral("/user")));
    TQDDocumentDefaultDataFileNames defaults(profile);
    TQDDocumentViewConfigFileNames views(profile, IPtr<IQDParams>(new TFakeAdmin));
    // The ids become part of file names. The backslash is refused as well, although on Linux it
    // does not separate folders, and so is ".." without any slash.
    for (const char* id : {"../ltLp", "a/b", "a\\b", ".."}) {
        SCOPED_TRACE(id);
        const QString name = QString::fromUtf8(id);
        // Caught by hand to check that the message names the refused id; for the two view
        // functions below the type of the exception is enough.
        try {
            defaults.DefaultDataFileName(name);
            ADD_FAILURE() << "accepted";
        } catch (const EArgumentException& e) {
            EXPECT_TRUE(e.Message().contains(name)) << e.Message().toStdString();
        }
        EXPECT_THROW(views.FileNameSave(name), EArgumentException);
        EXPECT_THROW(views.FileNameRestore(name), EArgumentException);
    }
}

} // namespace
