// The main window opens a workbook through the real loaders and report
// modules: the file's documents are tabs of one preview container, itself a
// document tab; opening the file again brings that tab forward, and closing
// it frees the documents with their frames.

#include "PressdeckTestSupport.h"
#include "printprog/shell/tools/QdLoadStandIns.h"

#include "platform/di/Container.h"
#include "printprog/reports/preview/ufPreviewContainer.h"
#include "printprog/reports/preview/ufPreviewFr.h"
#include "printprog/reports/preview/uSend.h"
#include "printprog/shell/uDMMain.h"
#include "programs/pressdeck/uQdFactories.h"
#include "printprog/shell/uMainFormActions.h"
#include "printprog/shell/uMainFormDialogs.h"
#include <QAction>
#include <QAbstractButton>
#include <QDesktopServices>
#include <QUrl>
#include <QComboBox>
#include <QSpinBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QTest>
#include "framework/ui/HbPlatformTexts.h"

namespace {

class Preview : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureWidgetTestApp();
        for (const char* name : {"HB_APPDIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            savedEnv.append({name, qgetenv(name)});
        // the dictionaries and templates beside the built program
        qputenv("HB_APPDIR", CARV_BINARY_DIR "/programs/pressdeck");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folders.Path("cfg")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(folders.Path("data")));
        GlobalContainer().Clear();
        PrepareQdFactoriesTypes();
        // workbooks are told apart by the small recogniser (the e-note intake is not linked here)
        GlobalContainer().RegisterType<IQDDocRecognizerService, TQdLoadWorkbookRecognizer>().AsSingleton();
        GlobalContainer().RegisterInstance<IQDCommandLineParams>(
            IPtr<IQDCommandLineParams>(new TQDCommandLineParams(QStringList{"pressdeck"})));
        module = std::make_unique<TDMMain>();
        form = new TFMainForm(QString());
    }
    void TearDown() override
    {
        delete form;
        module.reset();
        GlobalContainer().Clear();
        for (const auto& [name, value] : savedEnv)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }

    TPressdeckFolders folders;
    QList<std::pair<const char*, QByteArray>> savedEnv;
    std::unique_ptr<TDMMain> module;
    TFMainForm* form = nullptr;
};

TEST_F(Preview, AWorkbookOpensAsOneTabWithATabPerDocument)
{
    const QString lp = QStringLiteral(CARV_FIXTURES_DIR "/documents/workbook/lp.sht");
    form->FileOpenCheck(lp, omEdit);
    ASSERT_EQ(form->ChildCount(), 1);
    auto* container = qobject_cast<TfPreviewContainer*>(form->ChildForms().value(0));
    ASSERT_NE(container, nullptr) << form->ChildForms().value(0)->metaObject()->className();
    ASSERT_EQ(container->pcPages->count(), 2);
    EXPECT_EQ(container->pcPages->tabText(0), QStringLiteral("List"));
    EXPECT_EQ(container->pcPages->tabText(1), QStringLiteral("Dokumenty załączone"));
    auto* frame = qobject_cast<TfPreviewFr*>(container->pcPages->widget(0));
    ASSERT_NE(frame, nullptr);
    EXPECT_GT(frame->GetPageCount(), 1) << "the note's copies";
    EXPECT_EQ(container->GetFileName(), lp);
    EXPECT_EQ(form->LastFileNames()->GetFileList().value(0), lp);

    // the same file again: its tab comes forward, nothing is loaded again
    form->FileOpenCheck(lp, omEdit);
    EXPECT_EQ(form->ChildCount(), 1);

    // closing the tab frees the frames and the documents they show
    QPointer<QWidget> watched(frame);
    emit form->MdiArea()->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly)->tabCloseRequested(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(form->ChildCount(), 0);
}

// The carrier login held for the connection, as the credential store keeps it.
class THeldCredentials : public TInterfacedObject, public virtual IELPCredentialsWithTime {
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    QString UserLogin() override { return QStringLiteral("jan"); }
    QString UserPassword() override { return FPassword; }
    void UserPasswordClear() override { FPassword.clear(); }
    QDateTime GetDateTime() override { return {}; }
    bool HasData() override { return !FPassword.isEmpty(); }
    void SetDateTime(const QDateTime&) override {}
    void SetUserLogin(const QString&) override {}
    void SetUserPasword(const QString& v) override { FPassword = v; }
    QString FPassword = QStringLiteral("tajne");
};

// What a user of "pressdeck lp.sht" does: 200% in "Skala" zooms the note,
// print and mail are there, Ctrl+G past the last page says the range, and
// after "Zamknij wszystkie" only "Zakończ połączenie" may stay enabled.
TEST_F(Preview, ScaleGoToAndCloseAllOnTheNotesPreview)
{
    auto* held = new THeldCredentials;
    GlobalContainer().RegisterInstance<IELPCredentialsWithTime>(IPtr<IELPCredentialsWithTime>(held));
    form->resize(1000, 700);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    form->FileOpenCheck(QStringLiteral(CARV_FIXTURES_DIR "/documents/workbook/lp.sht"), omEdit);
    form->UpdateActions();
    auto* container = qobject_cast<TfPreviewContainer*>(form->ActiveChildForm());
    ASSERT_NE(container, nullptr);
    auto* frame = qobject_cast<TfPreviewFr*>(container->pcPages->currentWidget());
    ASSERT_NE(frame, nullptr);
    for (const char* on : {"APrint", "ASend", "AExportToGraphic", "AFitToPage", "AGotoPage", "ANext", "ACloseAll"})
        EXPECT_TRUE(form->Action(QString::fromLatin1(on))->isEnabled()) << on;
    EXPECT_EQ(form->Action("APrint")->text(), QStringLiteral("&Drukuj"));
    EXPECT_EQ(form->Action("ASend")->text(), QStringLiteral("Wyślij e-&mailem"));
    ASSERT_TRUE(form->ScaleBox()->isEnabled());

    // "200%" picked in the scale box
    form->ScaleBox()->setCurrentIndex(5);
    emit form->ScaleBox()->activated(5);
    EXPECT_EQ(frame->GetZoomScale(), 200);
    EXPECT_EQ(form->ScaleBox()->currentText(), QStringLiteral("200%"));
    form->Action("AFitToPage")->trigger();
    EXPECT_EQ(frame->GetZoomKind(), zkFitToPage);
    EXPECT_EQ(form->ScaleBox()->currentText(), QStringLiteral("Cała strona"));
    form->ScaleBox()->setCurrentIndex(5);
    emit form->ScaleBox()->activated(5);
    QCoreApplication::processEvents();
    const QString png = QStringLiteral(CARV_BINARY_DIR "/tests/programs/pressdeck/pressdeck-preview-200.png");
    form->grab().save(png);

    // Ctrl+G: a number past the last page is refused with the range, a good one goes there
    const int pages = frame->GetPageCount();
    QStringList shown;
    bool accepted = false;
    form->DialogExec = [&](QDialog& d) {
        auto* go = qobject_cast<TFGotoPage*>(&d);
        if (!go)
            return false;
        go->ShowError = [&](const QString& m) { shown << m; };
        go->show();
        go->NEPage->setValue(pages + 1);
        QTest::keyClick(go->NEPage, Qt::Key_Return);
        EXPECT_TRUE(go->isVisible()) << "stays open";
        go->NEPage->setValue(2);
        QTest::keyClick(go->NEPage, Qt::Key_Return);
        accepted = go->result() == QDialog::Accepted;
        return accepted;
    };
    form->activateWindow();
    QTest::keyClick(frame->frpPreview, Qt::Key_G, Qt::ControlModifier);
    ASSERT_EQ(shown.size(), 1) << "Ctrl+G reached the go-to dialog";
    EXPECT_EQ(shown[0], QStringLiteral("Numer %1 nie jest prawidłową wartością. Podaj liczbę z zakresu od 1 do %2")
                            .arg(pages + 1)
                            .arg(pages));
    EXPECT_TRUE(accepted);
    EXPECT_EQ(frame->GetPageNumber(), 2);

    // "Zamknij wszystkie": only the connection close may stay
    form->Action("ACloseAll")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form->UpdateActions();
    EXPECT_EQ(form->ChildCount(), 0);
    const QHash<QString, bool> governed = QDActionsEnabled(TQDActionFacts{});
    QStringList stillOn;
    for (auto it = governed.constBegin(); it != governed.constEnd(); ++it) {
        const bool on = it.key() == QLatin1String(SQDScaleBoxName) ? form->ScaleBox()->isEnabled()
                                                                    : form->Action(it.key())->isEnabled();
        if (on)
            stillOn << it.key();
    }
    EXPECT_EQ(stillOn, QStringList{"aELPConnectionClose"});
    form->Action("aELPConnectionClose")->trigger();
    EXPECT_FALSE(held->HasData());
    EXPECT_FALSE(form->Action("aELPConnectionClose")->isEnabled());
}

// The preview's keys as "pressdeck lp.sht" meets them, wherever the focus is
// inside the note's window: numeric-pad + and - zoom by 25, Page Down walks
// the pages, Ctrl+W opens "Wyślij e-mailem...".
TEST_F(Preview, ThePreviewKeysWorkWhereverTheFocusIsInTheDocumentWindow)
{
    form->resize(1000, 700);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    form->activateWindow();
    form->FileOpenCheck(QStringLiteral(CARV_FIXTURES_DIR "/documents/workbook/lp.sht"), omEdit);
    form->UpdateActions();
    QCoreApplication::processEvents();
    auto* container = qobject_cast<TfPreviewContainer*>(form->ActiveChildForm());
    ASSERT_NE(container, nullptr);
    auto* frame = qobject_cast<TfPreviewFr*>(container->pcPages->currentWidget());
    ASSERT_NE(frame, nullptr);
    ASSERT_GT(frame->GetPageCount(), 3);
    QStringList mailDialogs;
    frame->MailDialogExec = [&](TFSend& d) {
        mailDialogs << d.windowTitle();
        return int(QDialog::Rejected);
    };
    const struct {
        const char* where;
        QWidget* focus;
    } places[] = {{"the page", frame->frpPreview},
                  {"the document's tabs", container->pcPages->tabBar()},
                  {"the frame", frame}};
    for (const auto& p : places) {
        SCOPED_TRACE(p.where);
        p.focus->setFocusPolicy(p.focus->focusPolicy() == Qt::NoFocus ? Qt::StrongFocus : p.focus->focusPolicy());
        p.focus->setFocus();
        QCoreApplication::processEvents();
        ASSERT_TRUE(p.focus->hasFocus());
        frame->ZoomSetScale(100);
        QTest::keyClick(p.focus, Qt::Key_Plus, Qt::KeypadModifier);
        EXPECT_EQ(frame->GetZoomScale(), 125);
        EXPECT_EQ(form->ScaleBox()->currentText(), QStringLiteral("125%")) << "the main window shows it";
        QTest::keyClick(p.focus, Qt::Key_Minus, Qt::KeypadModifier);
        QTest::keyClick(p.focus, Qt::Key_Minus, Qt::KeypadModifier);
        EXPECT_EQ(frame->GetZoomScale(), 75);
        frame->First();
        for (int page = 2; page <= 3; ++page) {
            QTest::keyClick(p.focus, Qt::Key_PageDown);
            EXPECT_EQ(frame->GetPageNumber(), page);
        }
        QTest::keyClick(p.focus, Qt::Key_PageUp);
        EXPECT_EQ(frame->GetPageNumber(), 2);
        mailDialogs.clear();
        QTest::keyClick(p.focus, Qt::Key_W, Qt::ControlModifier);
        EXPECT_EQ(mailDialogs, QStringList{QStringLiteral("Wyślij e-mailem...")});
    }
}

// Document tabs name their file, the tool tip gives the whole path, and the
// tab marked is the window shown after files are handed over (the main
// window not being the active one then).
TEST_F(Preview, DocumentTabsNameTheFileAndMarkTheWindowShown)
{
    form->resize(1000, 700);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    const QString lp = QStringLiteral(CARV_FIXTURES_DIR "/documents/workbook/lp.sht");
    const QString three = QStringLiteral(CARV_FIXTURES_DIR "/documents/workbook/lp-three.sht");
    form->OpenFilesOfCommand({lp, three});
    QCoreApplication::processEvents();
    auto* bar = form->MdiArea()->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->count(), 2);
    EXPECT_EQ(bar->tabText(0), QStringLiteral("lp.sht"));
    EXPECT_EQ(bar->tabText(1), QStringLiteral("lp-three.sht"));
    EXPECT_EQ(bar->tabToolTip(0), lp);
    EXPECT_EQ(bar->tabToolTip(1), three);

    QWidget other;
    other.show();
    other.activateWindow();
    QCoreApplication::processEvents();
    // each file handed over again: its window is shown and its tab marked
    for (const QString& file : {lp, three, lp}) {
        form->OpenFilesOfCommand({file});
        QCoreApplication::processEvents();
        auto* shown = dynamic_cast<IDocumentFileName*>(form->ActiveChildForm());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->GetFileName(), file);
        EXPECT_EQ(bar->tabToolTip(bar->currentIndex()), file) << "the marked tab is the window shown";
        EXPECT_TRUE(form->MdiArea()->subWindowList(QMdiArea::CreationOrder).value(bar->currentIndex())->isVisible());
    }
    EXPECT_EQ(bar->count(), 2) << "nothing opened twice";
}

// The program's texts at start (InstallPlatformTexts) bring Qt's own Polish
// ones: "Otwórz" reads "Szukaj w" and "Nazwa pliku".
TEST_F(Preview, TheOpenDialogSpeaksPolish)
{
    if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_pl.qm"))
        GTEST_SKIP() << "Qt's Polish translations (qt6-translations-l10n) are not installed";
    InstallPlatformTexts();
    QStringList labels;
    form->OpenDialogExec = [&](QFileDialog& d) {
        for (const QLabel* l : d.findChildren<QLabel*>())
            labels << l->text().remove(u'&');
        return false;
    };
    form->Action("AOpen")->trigger();
    for (const char* text : {"Szukaj w:", "Nazwa pliku:"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << text << " in " << labels.join(" | ").toStdString();
    EXPECT_FALSE(labels.contains(QStringLiteral("Look in:")));
}

// F1 and the dialogs' "Po&moc" open the help page of their context in the
// desktop's browser.
class THelpPages : public QObject {
    Q_OBJECT
public:
    QStringList Opened;
public slots:
    void Open(const QUrl& url) { Opened << url.toLocalFile(); }
};

TEST_F(Preview, HelpOpensThePageOfItsContext)
{
    THelpPages pages;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &pages, "Open");
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    form->activateWindow();
    QTest::keyClick(form, Qt::Key_F1);
    TFGotoPage go(form);
    for (QAbstractButton* b : go.findChildren<QAbstractButton*>())
        if (b->text() == QLatin1String("Po&moc"))
            b->click();
    TFSizing sizing(form);
    for (QAbstractButton* b : sizing.findChildren<QAbstractButton*>())
        if (b->text() == QLatin1String("Po&moc"))
            b->click();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QStringList names;
    for (const QString& p : pages.Opened) {
        EXPECT_TRUE(QFileInfo(p).isFile()) << p.toStdString();
        names << QFileInfo(p).fileName();
    }
    EXPECT_EQ(names, QStringList({"10.html", "510.html", "400.html"}));
}

} // namespace

#include "test_preview.moc"
