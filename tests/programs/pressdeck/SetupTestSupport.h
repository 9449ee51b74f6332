/*
 * Opens the real settings dialog from the real main window, on configuration folders that belong
 * to one test. The fixture first redirects the environment, then fills the global container, and
 * only then builds the data module; teardown takes these away in reverse. RunSetup replaces the
 * dialog's modal run with a callback, so a test works the controls directly and no event loop
 * waits for a user.
 */
#pragma once
// The settings dialog's tests: the options and profile folders of a test,
// the real main window whose "&Ustawienia..." opens the dialog.

#include "PressdeckTestSupport.h"
#include "platform/db/DB.h"
#include "framework/uCommonIntf.h"
#include "platform/di/Container.h"
#include "printprog/shell/options/uQDOpcje.h"
#include "printprog/shell/options/udmOpcje.h"
#include "printprog/shell/uDMMain.h"
#include "printprog/shell/uMainForm.h"
#include "printprog/shell/uQDCommandLineParams.h"
#include "programs/pressdeck/uQdFactories.h"
#include "printprog/shell/uSetup.h"
#include "printprog/shell/uSetupPages.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>


// The user and profile folders of a test (the installation's profile
// configuration is not there).
class TTestParametryPliki : public TInterfacedObject, public virtual ICommonParametryPliki {
public:
    // The two folders are fixed at construction. The other folder and file queries answer with an
    // empty string, and Rozwin returns its argument as it came.
    TTestParametryPliki(QString AUser, QString AProfile) : FUser(std::move(AUser)), FProfile(std::move(AProfile)) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    QString GetFolderDane() override { return QString(); }
    QString GetFolderProfilAplikacji() override { return FProfile; }
    QString GetFolderProfilUzytkownika() override { return FUser; }
    QString GetPlikNazwaDbParamsIni() override { return QString(); }
    QString GetProfilOpis() override { return QString(); }
    QString Rozwin(const QString& value) override { return value; }

private:
    QString FUser, FProfile;
};

// Environment, container and dialog hooks are process-wide, so whatever a test changes in them
// must be put back or it reaches the next test.
class Setup : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureWidgetTestApp();
        // Saved before the first change. qgetenv gives a null array for an unset variable and an
        // empty one for a set but empty variable; TearDown relies on the difference.
        for (const char* name : {"XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "HB_COMMON_APPDATA", "HB_APPDIR"})
            savedEnv.append({name, qgetenv(name)});
        qputenv("HB_APPDIR", CARV_BINARY_DIR "/programs/pressdeck");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folders.Path("run")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folders.Path("cfg")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(folders.Path("data")));
        qputenv("HB_COMMON_APPDATA", QFile::encodeName(folders.Path("common")));
        // Drops registrations left by earlier tests in the process, before this test's own go in.
        GlobalContainer().Clear();
        PrepareQdFactoriesTypes();
        GlobalContainer().RegisterInstance<IQDCommandLineParams>(
            IPtr<IQDCommandLineParams>(new TQDCommandLineParams(QStringList{"pressdeck"})));
        // The factory below captures both paths by value, as it may run after SetUp has returned.
        const QString user = folders.Path("cfg/user"), profile = folders.Path("cfg/profile");
        if (ProgramFolders)
            folders.Touch("cfg/Velmora/Rv/Carvantis.ini", "[Main]\r\nProfil=Test\r\n");
        else
            GlobalContainer().RegisterFactory<ICommonParametryPliki>(
                [=] { return IPtr<ICommonParametryPliki>(new TTestParametryPliki(user, profile)); });
        module = std::make_unique<TDMMain>();
        // A copy, because QDSetupUi gives access to shared hooks that a test may replace.
        savedUi = QDSetupUi();
    }
    void TearDown() override
    {
        QDSetupUi() = savedUi;
        // The window goes before the data module and the container it was built over. A test that
        // never called RunSetup has a null pointer here, which delete accepts.
        delete form;
        module.reset();
        GlobalContainer().Clear();
        for (const auto& [name, value] : savedEnv)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }

    // Runs "&Ustawienia..." on the real main window; AUse gets the dialog
    // shown and answers whether it was accepted.
    void RunSetup(const std::function<void(TFSetup&)>& AUse)
    {
        // Made on the first call and kept, so a test can open the dialog again in the same window.
        if (!form) {
            form = new TFMainForm(folders.Storage());
            form->show();
        }
        bool ran = false;
        // Captures locals by reference, which holds because trigger below runs the hook before
        // RunSetup returns. A dialog of another type fails the test and counts as cancelled.
        form->DialogExec = [&](QDialog& d) {
            auto* setup = dynamic_cast<TFSetup*>(&d);
            EXPECT_NE(setup, nullptr);
            if (!setup)
                return false;
            ran = true;
            setup->show();
            QCoreApplication::processEvents();
            AUse(*setup);
            // Read before close, which can itself reject the dialog. If AUse leaves the dialog
            // open, the result is still Rejected and the answer is false.
            const bool accepted = setup->result() == QDialog::Accepted;
            setup->close();
            return accepted;
        };
        QAction* a = form->Action(QStringLiteral("ASetup"));
        ASSERT_NE(a, nullptr);
        // Brings the enabled state up to date; a disabled action would ignore the trigger.
        form->UpdateActions();
        ASSERT_TRUE(a->isEnabled());
        a->trigger();
        // Without this, a dialog that never opened would skip the checks in AUse and the test
        // would pass.
        EXPECT_TRUE(ran);
    }

    // Makes XML files comparable whatever their indentation: white space goes only where it fills
    // the whole gap between two tags, and text such as "1 2" inside an element stays. A file that
    // can't be opened gives a marker text instead of an empty string.
    static QString Compact(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("<none>");
        return QString::fromUtf8(f.readAll()).replace(QRegularExpression(QStringLiteral(">\\s+<")), QStringLiteral("><"));
    }

    TPressdeckFolders folders;
    // Set by a test's constructor: the folders the program itself finds from
    // the configuration (a profile named in the user's Carvantis.ini), not
    // the test's own.
    bool ProgramFolders = false;
    // Holds the name pointers themselves, which is fine for the string literals SetUp puts in.
    QList<std::pair<const char*, QByteArray>> savedEnv;
    std::unique_ptr<TDMMain> module;
    TFMainForm* form = nullptr;
    TQDSetupUi savedUi;
};

// Searches the page's descendants by Qt object name; a missing page or box gives null.
inline QCheckBox* Box(QWidget* page, const QString& field) { return page ? page->findChild<QCheckBox*>(field) : nullptr; }

