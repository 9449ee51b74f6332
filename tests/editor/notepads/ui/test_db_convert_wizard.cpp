// The conversion wizard's desktop window over its view model: the pages of
// a local and of a server database, Next running the conversion, the copy
// confirmation holding Next, Finish and Cancel ending the window.
#include "../NotepadDbEnv.h"
#include "editor/notepads/uRvDbConvert.h"
#include "editor/notepads/udmDane.h"
#include "editor/notepads/ui/ufDbConvertWizard.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include "platform/di/Container.h"

namespace {

// Qt widgets need a QApplication, so this runs before any of them is made and does nothing when an
// instance already exists. The offscreen platform has to be set before the constructor, which
// picks the platform plugin. argc and argv are static because QApplication keeps referring to them
// for as long as it lives.
void EnsureApp()
{
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "wizard-test";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);  // never destroyed: Qt's statics may be gone by then
    }
}

// Each test calls Open first, then drives the real window through its buttons and checks the
// database through dane, which the view model shares. Members are destroyed in reverse order, so
// view, vm and dane let go of their objects before the temporary folder with the database is
// removed.
class DbConvertWizardWindow : public ::testing::Test {
protected:
    // The extra lines go into the database's definition: none gives the local wizard,
    // "Protocol=TCPIP" the server one with its copy page. The window has to be shown, because
    // isVisible() is false for every child of a hidden window; processEvents then delivers the
    // pending show events.
    void Open(const QStringList& extra)
    {
        EnsureApp();
        db = MakeNotepadDb(dir, "rv-v1.sql");
        DefineLP(db, extra);
        dane = IPtr<IDane>(new TDaneIntf());
        vm = IPtr<IRvDbConvertWizardVM>(
            new TRvDbConvertWizardViewModel(dane, IPtr<IRvDbConvertProcessFactory>(new TRvDbConvertProcessFactory(dane))));
        view = IPtr<TRvDbConvertWizardView>(new TRvDbConvertWizardView(vm));
        form = view->Form();
        form->show();
        QApplication::processEvents();
    }
    // Saves a picture only when CARV_SHOT_DIR is set. The folder must exist already, since
    // QPixmap::save creates none, and a failed save does not fail the test.
    void Shot(const char* name)
    {
        const QString dirName = qEnvironmentVariable("CARV_SHOT_DIR");
        if (!dirName.isEmpty())
            form->grab().save(QStringLiteral("%1/%2.png").arg(dirName, QLatin1String(name)));
    }
    QTemporaryDir dir;
    QString db;
    IPtr<IDane> dane;
    IPtr<IRvDbConvertWizardVM> vm;
    IPtr<TRvDbConvertWizardView> view;
    // Borrowed from view and never deleted here; null until Open has run.
    TfDbConvertWizard* form = nullptr;
};

}  // namespace

TEST_F(DbConvertWizardWindow, ALocalDatabaseIsCopiedAndConvertedThroughThreePages)
{
    Open({});
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kreator konwersji bazy danych"));
    EXPECT_EQ(form->size(), QSize(750, 482));
    EXPECT_FALSE(form->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(form->PageCaption(), QStringLiteral("Konwersja bazy danych"));
    EXPECT_TRUE(form->NextButton()->isEnabled());
    EXPECT_TRUE(form->CancelButton()->isVisible());
    EXPECT_FALSE(form->FinishButton()->isVisible());
    EXPECT_EQ(form->CopyDoneBox(), nullptr);
    Shot("wizard-local-first");
    // mouseClick delivers press and release before it returns, so the new page can be checked on
    // the next line.
    QTest::mouseClick(form->NextButton(), Qt::LeftButton);
    EXPECT_EQ(form->PageCaption(), QStringLiteral("Wykonywanie konwersji bazy danych..."));
    EXPECT_EQ(form->ProgressBar()->height(), 20);
    QTest::mouseClick(form->NextButton(), Qt::LeftButton);
    EXPECT_EQ(form->PageCaption(), QStringLiteral("Konwersja wykonana"));
    EXPECT_TRUE(form->FinishButton()->isVisible());
    EXPECT_FALSE(form->CancelButton()->isVisible());
    Shot("wizard-local-finish");
    EXPECT_TRUE(QFileInfo::exists(db + QStringLiteral(".1.kopia")));
    EXPECT_EQ(dane->GetVersion(), 5);
    bool finished = false;
    // Queued, so the click waits until Execute runs an event loop. A direct click would come
    // before Execute had started waiting for it.
    QMetaObject::invokeMethod(form->FinishButton(), "click", Qt::QueuedConnection);
    finished = view->Execute();
    EXPECT_TRUE(finished);
}

TEST_F(DbConvertWizardWindow, OnAServerNextWaitsForTheCopyConfirmationAndCancelAborts)
{
    Open({QStringLiteral("Protocol=TCPIP")});
    QTest::mouseClick(form->NextButton(), Qt::LeftButton);
    EXPECT_EQ(form->PageCaption(), QStringLiteral("Kopia bazy danych..."));
    ASSERT_NE(form->CopyDoneBox(), nullptr);
    EXPECT_FALSE(form->NextButton()->isEnabled());
    // A checkbox reacts only over its indicator and label, and the centre of a wide box may lie
    // beyond them; x = 5 hits the indicator side.
    QTest::mouseClick(form->CopyDoneBox(), Qt::LeftButton, {}, QPoint(5, form->CopyDoneBox()->height() / 2));
    EXPECT_TRUE(form->NextButton()->isEnabled());
    Shot("wizard-remote-copy");
    // A second click takes the confirmation back, and Next has to be held again.
    QTest::mouseClick(form->CopyDoneBox(), Qt::LeftButton, {}, QPoint(5, form->CopyDoneBox()->height() / 2));
    EXPECT_FALSE(form->NextButton()->isEnabled());
    QMetaObject::invokeMethod(form->CancelButton(), "click", Qt::QueuedConnection);
    EXPECT_THROW(view->Execute(), EAbort);
    EXPECT_EQ(dane->GetVersion(), 1);  // nothing converted
}

TEST_F(DbConvertWizardWindow, OnAServerTheAdministratorTypesThePasswordHidden)
{
    Open({QStringLiteral("Protocol=TCPIP")});
    // The container is global, so this registration outlives the fixture; the last line of the
    // test replaces it with a factory that gives a null login.
    GlobalContainer().RegisterType<IRvDbAdminLogin, TRvDbAdminLoginQt>();
    QString typedUser;
    // ConnectAsDBA blocks in the modal dialog, so the timer is set beforehand and fires inside the
    // dialog's own event loop. The captured locals are still alive then. ASSERT_NE leaves only the
    // lambda, not the test.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Zaloguj jako administrator"));
        auto* login = static_cast<TRvDbAdminLoginDialog*>(d);
        // Read before any typing, so it shows the user name the dialog offers by itself.
        typedUser = login->UserEdit()->text();
        EXPECT_EQ(login->PasswordEdit()->echoMode(), QLineEdit::Password);
        QTest::keyClicks(login->PasswordEdit(), QStringLiteral("tajne"));
        if (const QString dirName = qEnvironmentVariable("CARV_SHOT_DIR"); !dirName.isEmpty())
            d->grab().save(dirName + QStringLiteral("/login.png"));
        // Ends the modal loop, which lets ConnectAsDBA return to the test.
        d->accept();
    });
    dane->Disconnect();
    dane->ConnectAsDBA();
    EXPECT_EQ(typedUser, QStringLiteral("SYSDBA"));
    EXPECT_EQ(dane->GetVersion(), 1);
    dane->Disconnect();
    GlobalContainer().RegisterFactory<IRvDbAdminLogin>([] { return IPtr<IRvDbAdminLogin>(); });
}
