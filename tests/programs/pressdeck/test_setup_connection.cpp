// The settings page "Połączenie": its controls follow "Spedytor" and the
// kind of login, and its connection test reaches the fake carrier with the
// page's values, saved or not.

#include "SetupTestSupport.h"
#include "enote/model/uELPDocument.Intf.h"
#include "enote/service/FakeCarrier.h"
#include "enote/service/HbELPPKPCargo.Api.h"
#include "printprog/shell/uELPCredentials.h"
#include "printprog/shell/uQDUtils.h"
#include "printprog/shell/uSetupELPConnection.h"
#include <QSpinBox>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

namespace {

// The connection test as the carrier's processes make it: connect and log
// in with the options filled by the page, then read the version.
class TTestConnectionTest : public TInterfacedObject, public virtual IELPSystemConnectionTestProces {
public:
    HB_INTERFACED_OBJECT_METHODS
    void ProgressAdd(const IPtr<IHbProgress>&) override { ++Progresses; }
    // Hands out the one options object held in FOptions, so what the page writes into it before
    // starting the test is exactly what Execute reads.
    IPtr<IELPSystemConnectionOptionsData> ConnectionOptions() override { return FOptions; }
    // Leaves an entry in Used on each run, but one in Versions only when both the login and the
    // version call succeeded. The tests rely on that difference to tell an attempt from a
    // connection.
    void Execute() override
    {
        IPtr<IELPSystemConnectionOptionsData> o = FOptions;
        // Recorded before the connection is tried, so that a refused login still leaves its values
        // for the checks on Used.last().
        Used.append({o->UserName(), o->UserPassword(), o->ServerAddress(), o->UserDomain()});
        TELPB2BConnectionFactory factory;
        IPtr<IELPB2BConnection> c = factory.Produce(o->ServerAddress(), o->UserName(), o->UserPassword(), o->UserDomain(),
                                                    o->TimeOut(), o->ProxyHost(), o->ProxyPort(), o->ProxyUserName(),
                                                    o->ProxyPassword());
        // An empty token is taken as a refused login. The exception carries the carrier's own
        // message out of Execute, and the tests expect the page to turn it into a told message.
        if (c->CurrentToken().isEmpty())
            throw Exception(c->LastCallResult().ErrorMessage());
        const QString version = QString::fromUtf8(c->Version());
        if (version.isEmpty())
            throw Exception(QStringLiteral("Nie udało się nawiązać połączenia z systemem ELP."));
        Versions << version;
    }
    struct TUse {
        QString User, Password, Server;
        TELPDomain Domain;
    };
    QList<TUse> Used;
    QStringList Versions;
    int Progresses = 0;

private:
    IPtr<IELPSystemConnectionOptionsData> FOptions{new TELPSystemConnectionOptionsData};
};

// Adds a local carrier, a registered test process and a stored login to the base fixture. The
// process object lives through the whole test, so Used, Versions and Progresses add up over all
// the dialogs one test opens.
class SetupConnection : public Setup {
protected:
    void SetUp() override
    {
        // The base goes first because the lines below already use module and its options.
        Setup::SetUp();
        ASSERT_TRUE(fake.Running()) << "the fake carrier did not start";
        fake.Config(QJsonObject{{"version", "3.6.1"}});
        // The raw pointer is for reading the records; testRef on the next line holds the reference
        // that keeps the object alive.
        test = new TTestConnectionTest;
        testRef = IPtr<IELPSystemConnectionTestProces>(test);
        // Registered before any page is made: a page without a test process in the container
        // leaves its test button disabled, as ServerSuggestionsComeFromTheInstallationSettings
        // checks.
        GlobalContainer().RegisterInstance<IELPSystemConnectionTestProces>(testRef);
        QDSetupUi().Message = [this](const QString& t) { messages << t; };
        TQDOptionsELPConnection* c = module->Opcje()->ELPConnection();
        c->ServerUserName = QStringLiteral("nadawca");
        c->SetServerPassword(QStringLiteral("haslo"));
    }
    // Gives null when the selected page holds no such frame or it is of another class. Callers
    // must therefore check the result with ASSERT_NE before using it.
    TfOpcjeELPConnection* Page(TFSetup& d)
    {
        EXPECT_TRUE(d.SelectNode(QStringLiteral("Połączenie")));
        return dynamic_cast<TfOpcjeELPConnection*>(d.PLStrony()->currentWidget()->findChild<QWidget*>(QStringLiteral("fOpcjeELPConnection")));
    }
    // Returns the domain of the first token request recorded, or an empty string when none was
    // made. Reset the carrier before the click under test, or an older request answers.
    QString TokenDomain()
    {
        for (const QJsonValue& r : fake.Requests()) {
            const QString target = r.toObject().value("target").toString();
            if (target.contains(QStringLiteral("user/token")))
                return QUrlQuery(QUrl(target).query()).queryItemValue(QStringLiteral("domain"));
        }
        return QString();
    }
    TFakeCarrier fake;
    TTestConnectionTest* test = nullptr;
    IPtr<IELPSystemConnectionTestProces> testRef;
    QStringList messages;
};

TEST_F(SetupConnection, TestUsesThePagesValuesWithTheSavedOrTypedPassword)
{
    // The user name and password with "&" and "=" use characters that separate parameters in a
    // query string; these cases must still connect, so the values have to arrive whole. The last
    // case is the only one where the login is refused.
    const struct {
        const char* name;
        const char* user;
        const char* typed;  // null: the box left as it was
        bool forwarder;
        const char* usedPassword;
        const char* domain;
        bool connects;
    } cases[] = {{"saved password, new address", "nadawca", nullptr, false, "haslo", "CLT2", true},
                 {"typed before saving", "jan&=kowalski", "Tajne hasło&=1", false, "Tajne hasło&=1", "CLT2", true},
                 {"forwarder", "jan&=kowalski", "Tajne hasło&=1", true, "Tajne hasło&=1", "LOC2", true},
                 {"wrong password", "nadawca", "zle", false, "zle", "CLT2", false}};
    for (const auto& c : cases) {
        // A failed ASSERT in here leaves only the lambda, not the test body. Each pass ends with
        // Cancel, so the next dialog opens again on "nadawca" and "haslo".
        RunSetup([&](TFSetup& d) {
            TfOpcjeELPConnection* page = Page(d);
            ASSERT_NE(page, nullptr);
            page->ServerAddress()->setCurrentText(fake.Url());
            page->UserName()->setText(QString::fromUtf8(c.user));
            // Without a typed value the box is not touched at all, and the test must then log in
            // with the stored password "haslo".
            if (c.typed)
                page->Password()->setText(QString::fromUtf8(c.typed));
            // A click toggles the box, so it is made only when the state differs from the wanted
            // one.
            if (page->Forwarder()->isChecked() != c.forwarder)
                page->Forwarder()->click();
            for (QWidget* w : page->ContextControls())
                EXPECT_EQ(w->isEnabled(), !c.forwarder) << c.name;
            // TokenDomain takes the first match, so the requests of the previous case must be gone
            // before the click.
            fake.Reset();
            messages.clear();
            // Versions keeps growing over the cases. After three connections it holds 3; the wrong
            // password leaves it at 3, and 3 > 3 gives the expected false.
            const int before = test->Versions.size();
            page->TestButton()->click();
            // Guards the last() calls below, which must not be made on an empty list.
            ASSERT_FALSE(test->Used.isEmpty());
            EXPECT_EQ(test->Used.last().Password, QString::fromUtf8(c.usedPassword)) << c.name;
            EXPECT_EQ(test->Used.last().Server, fake.Url()) << c.name;
            EXPECT_EQ(test->Used.last().Domain, c.forwarder ? edLOC : edCLT) << c.name;
            EXPECT_EQ(TokenDomain(), QString::fromLatin1(c.domain)) << c.name;
            EXPECT_EQ(test->Versions.size() > before, c.connects) << c.name;
            // Success is silent and failure tells something: the list must be empty exactly when
            // the case connects.
            EXPECT_EQ(messages.isEmpty(), c.connects) << c.name << " " << messages.join(u'|').toStdString();
            d.grab().save(QStringLiteral(CARV_BINARY_DIR "/tests/programs/pressdeck/pressdeck-setup-connection-test.png"));
            d.CancelButton()->click();
        });
        EXPECT_EQ(module->Opcje()->ELPConnection()->ServerPasswordPlain(), QStringLiteral("haslo")) << "nothing saved: " << c.name;
        EXPECT_EQ(module->Opcje()->ELPConnection()->ServerUserName, QStringLiteral("nadawca")) << c.name;
    }
    EXPECT_EQ(test->Progresses, 4) << "one progress per page";
}

TEST_F(SetupConnection, AskingForTheLoginShowsTheDialogWithTheLoginAndAnEmptyPassword)
{
    IPtr<IQDPasswordCoder> coder = ServiceLocator::GetService<IQDPasswordCoder>();
    // The raw pointer is kept only to set DialogExec; ref owns the object and is what the
    // container gets.
    auto* dialogProcess = new TELPCredentialsFormProcess(coder);
    IPtr<IELPCredentialsReadProcess> ref(dialogProcess);
    GlobalContainer().RegisterInstance<IELPCredentialsReadProcess>(ref);
    QString shownLogin, shownPassword;
    bool okBefore = true, answer = true;
    // Stands in for the modal dialog. It notes the opening state first, then types the password,
    // and reports acceptance only if the typing enabled OK. With answer false it acts as a user
    // who cancels.
    dialogProcess->DialogExec = [&](TfELPCredentials& dlg) {
        shownLogin = dlg.UserLogin()->text();
        shownPassword = dlg.UserPassword()->text();
        okBefore = dlg.OkButton()->isEnabled();
        QTest::keyClicks(dlg.UserPassword(), QStringLiteral("haslo"));
        return answer && dlg.OkButton()->isEnabled();
    };
    // The accepted login runs first and its dialog is closed with OK, so the second pass opens on
    // options that already hold ckAskForPeriod and 600.
    for (bool ok : {true, false}) {
        answer = ok;
        RunSetup([&](TFSetup& d) {
            TfOpcjeELPConnection* page = Page(d);
            ASSERT_NE(page, nullptr);
            page->ServerAddress()->setCurrentText(fake.Url());
            // Compared with whatever kind is stored, since the two passes open on different saved
            // options.
            EXPECT_EQ(page->CredentialsTimeOut()->isEnabled(), page->CredentialsKind()->currentData().toInt() == ckAskForPeriod);
            // Goes through ckConfiguration first, so that choosing ckAskForPeriod is a real change
            // even in the second pass, where it is already selected. Entries are found by their
            // enum value, not by position.
            page->CredentialsKind()->setCurrentIndex(page->CredentialsKind()->findData(int(ckConfiguration)));
            EXPECT_FALSE(page->CredentialsTimeOut()->isEnabled());
            page->CredentialsKind()->setCurrentIndex(page->CredentialsKind()->findData(int(ckAskForPeriod)));
            EXPECT_EQ(page->CredentialsKind()->currentText(), QStringLiteral("pytaj użytkownika"));
            EXPECT_TRUE(page->CredentialsTimeOut()->isEnabled());
            page->CredentialsTimeOut()->setValue(600);
            messages.clear();
            const int before = test->Versions.size();
            page->TestButton()->click();
            EXPECT_EQ(shownLogin, QStringLiteral("nadawca"));
            EXPECT_EQ(shownPassword, QString());
            EXPECT_FALSE(okBefore) << "no password yet";
            // In the cancelled pass the count stays where it was, so the connection was never
            // completed without a login.
            EXPECT_EQ(test->Versions.size() > before, ok);
            EXPECT_EQ(messages, QStringList()) << "a cancelled login stops silently";
            d.OkButton()->click();
        });
    }
    EXPECT_EQ(module->Opcje()->ELPConnection()->CredentialsKind, ckAskForPeriod);
    EXPECT_EQ(module->Opcje()->ELPConnection()->CredentialsTimeOut, 600);
}

TEST_F(SetupConnection, ATypedPasswordIsSavedEncodedOnOk)
{
    RunSetup([&](TFSetup& d) {
        TfOpcjeELPConnection* page = Page(d);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->Password()->echoMode(), QLineEdit::Password);
        EXPECT_NE(page->Password()->text(), QStringLiteral("haslo")) << "the box holds the stored form";
        page->Password()->setText(QStringLiteral("nowe"));
        // The spin box belongs to another group of options but is found by its field name anywhere
        // under the page stack. One OK must save both it and the password.
        auto* proxyPort = d.PLStrony()->findChild<QSpinBox*>(QStringLiteral("NetworkConnection.ProxyPort"));
        ASSERT_NE(proxyPort, nullptr);
        proxyPort->setValue(3128);
        d.OkButton()->click();
    });
    EXPECT_EQ(module->Opcje()->ELPConnection()->ServerPasswordPlain(), QStringLiteral("nowe"));
    EXPECT_EQ(module->Opcje()->NetworkConnection()->ProxyPort, 3128);
    // The check above proves that the password can be read back as "nowe"; this one proves that
    // the word itself does not stand in the user's settings.
    const QString saved = Compact(module->Pliki().Uzytkownik);
    EXPECT_FALSE(saved.contains(QStringLiteral("nowe"))) << "never in clear";
}

} // namespace

namespace {

// The server box suggests the installation's two addresses, none built in.
TEST_F(Setup, ServerSuggestionsComeFromTheInstallationSettings)
{
    TdmOpcje dm;
    dm.SetOpcje(module->Opcje());
    dm.Prepare();
    dm.Read();
    QTemporaryDir install;
    // The variable holds for the whole process, so the old value is kept and put back once the
    // second page exists.
    const QByteArray appDir = qgetenv("HB_APPDIR");
    qputenv("HB_APPDIR", QFile::encodeName(install.path()));
    {
        // The folder is still empty, so nothing can be suggested. The inner block destroys this
        // page before another one is bound to the same row.
        TfOpcjeELPConnection none(nullptr, dm.admOpcje(), {});
        EXPECT_EQ(none.ServerAddress()->count(), 0);
        EXPECT_FALSE(none.TestButton()->isEnabled()) << "no test process in this installation";
    }
    QFile ini(install.filePath(QStringLiteral("Carvantis.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Pressdeck]\r\nELPAdresProdukcyjny=https://b2b.przewoznik.example/api/\r\nELPAdresTestowy=https://test.przewoznik.example/api/\r\n");
    // Closed before the page is made, so that the buffered text is on disk when it is read.
    ini.close();
    // Made while HB_APPDIR still points at the temporary folder; the variable is restored right
    // after, so the addresses must be read during construction.
    TfOpcjeELPConnection page(nullptr, dm.admOpcje(), {});
    qputenv("HB_APPDIR", appDir);
    ASSERT_EQ(page.ServerAddress()->count(), 2);
    EXPECT_EQ(page.ServerAddress()->itemText(0), QStringLiteral("https://b2b.przewoznik.example/api/"));
    EXPECT_EQ(page.ServerAddress()->itemText(1), QStringLiteral("https://test.przewoznik.example/api/"));
    EXPECT_EQ(page.ServerAddress()->currentText(), module->Opcje()->ELPConnection()->ServerAddress) << "the stored address stays";
    // Choosing a suggestion writes to the row at once, with no OK in between.
    page.ServerAddress()->setCurrentIndex(1);
    EXPECT_EQ(dm.admOpcje()->FieldByName(QStringLiteral("ELPConnection.ServerAddress"))->AsString(),
              QStringLiteral("https://test.przewoznik.example/api/"));
}

// The annex pages of the carriers reached from the main window: each box
// clicked is saved with "&OK".
TEST_F(Setup, CarrierAnnexPagesSaveTheirBoxes)
{
    const struct {
        const char* node;
        const char* field;
    } cases[] = {{"List Kolprem - załącznik", "KolPremZalacznik.SumaPrzyboryMasa"},
                 {"List QEMETICA (CIECH) Cargo - załącznik", "CIECHZalacznik.SumaGranicaObciazenia"},
                 {"List EccoRail - załącznik", "ECCORailZalacznik.SumaIloscOsi"},
                 {"List Orlen Kolej - załącznik", "LotosZalacznik.DrukujJednaStrona"},
                 {"List Pol-miedź Trans - załącznik", "PMTZalacznik.SumaOsie"},
                 {"List Transchem - załącznik", "TranschemZalacznik.SumaOsie"},
                 {"List CIM/SMGS - wykaz wagonów", "CIMSMGSWykazWagonow.SumaMasaTara"},
                 {"List CIM/SMGS - wykaz UTI", "CIMSMGSWykazUTI.SumaIloscUTI"},
                 {"List SMGS - załącznik", "SMGSZalacznik.SumaDlaWagonu"}};
    // Loads a fresh row from the module's options on each call, so it sees what was saved and not
    // what an open dialog holds.
    auto stored = [&](const char* field) {
        TdmOpcje dm;
        dm.SetOpcje(module->Opcje());
        dm.Prepare();
        dm.Read();
        return dm.admOpcje()->FieldByName(QString::fromLatin1(field))->AsInteger() != 0;
    };
    // Read before the dialog opens and keyed by field name, which is why a field may appear only
    // once in cases.
    QHash<QString, bool> before;
    for (const auto& c : cases)
        before.insert(QString::fromLatin1(c.field), stored(c.field));
    RunSetup([&](TFSetup& d) {
        // All boxes are clicked in one dialog and saved by one OK, so a page that loses its edit
        // when another node is selected fails below.
        for (const auto& c : cases) {
            ASSERT_TRUE(d.SelectNode(QString::fromUtf8(c.node))) << c.node;
            QCheckBox* box = Box(d.PLStrony()->currentWidget(), QString::fromLatin1(c.field));
            ASSERT_NE(box, nullptr) << c.node;
            box->click();
        }
        d.grab().save(QStringLiteral(CARV_BINARY_DIR "/tests/programs/pressdeck/pressdeck-setup-smgs-annex.png"));
        d.OkButton()->click();
    });
    // The boxes were toggled, so each must now hold the opposite of its earlier value, whatever
    // that was.
    for (const auto& c : cases)
        EXPECT_EQ(stored(c.field), !before.value(QString::fromLatin1(c.field))) << c.node;
}

} // namespace
