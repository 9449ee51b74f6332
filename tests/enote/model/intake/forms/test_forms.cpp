// The document questions, file dialogs and window finders, offscreen, with
// a fake main window.

#include "enote/model/intake/FakeWorkbook.h"
#include "enote/model/intake/forms/uDocumentUI.Forms.h"
#include "framework/ui/UiTestSupport.h"
#include "platform/di/Container.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Lets a failed expectation print the text itself instead of googletest's fallback output for a
// type it cannot print.
[[maybe_unused]] static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class Forms : public ::testing::Test {
protected:
    // Qt widgets need an application object to exist, so it is ensured before any test body
    // creates a dialog or a box.
    void SetUp() override { EnsureApp(); }
};

// What the next message box shows; pressing `press`.
struct TShown {
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Buttons;
    QMessageBox::StandardButton Default = QMessageBox::NoButton;
};

// Hands back two things: the box as it looked comes as the return value, and what run returned
// goes into result.
TShown AnswerNextBox(QMessageBox::StandardButton press, const std::function<TModalResult()>& run, TModalResult& result)
{
    TShown shown;
    // The handler has to be in place before run is called, because run does not return until the
    // modal box is closed. A modal window that is not a message box is left alone, and shown then
    // keeps its defaults.
    OnNextModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box)
            return;
        // The properties are copied before the click, since the click ends the box.
        shown.Text = box->text();
        shown.Icon = box->icon();
        shown.Buttons = box->standardButtons();
        // Translates the default push button into its enum value, so that the test can compare it
        // with QMessageBox::Yes.
        shown.Default = box->standardButton(box->defaultButton());
        box->button(press)->click();
    });
    result = run();
    return shown;
}

TEST_F(Forms, TheSaveWarningNamesTheFileOnlyWhenTheFirstParameterIsANonEmptyText)
{
    // No parameter, an empty text and the number 42 lead to the general question. An ANSI string
    // counts as text just like a QString. The name "100%s.sht" must come out unchanged, which
    // would break if the finished message were treated as a format.
    const struct {
        QList<Variant> params;
        QString text;
    } cases[] = {
        {{}, "Czy zapisać zmiany wprowadzone w dokumencie?"},
        {{Variant(QString())}, "Czy zapisać zmiany wprowadzone w dokumencie?"},
        {{Variant(42)}, "Czy zapisać zmiany wprowadzone w dokumencie?"},
        {{Variant(QStringLiteral("/dane/listy.sht"))}, "Czy zapisać wprowadzone zmiany do pliku: /dane/listy.sht?"},
        {{Variant::FromAnsiString("stary.sht")}, "Czy zapisać wprowadzone zmiany do pliku: stary.sht?"},
        {{Variant(QStringLiteral("100%s.sht"))}, "Czy zapisać wprowadzone zmiany do pliku: 100%s.sht?"},
    };
    TQDFileSaveWarningProcessFactory factory;
    for (const auto& c : cases) {
        IPtr<IHbModalResultProcess> p = factory.Produce(c.params);
        auto* message = dynamic_cast<THbShowMessageModalResultProcess*>(p.get());
        // An assertion rather than an expectation, because the next line dereferences the pointer.
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->MessageText, c.text);
    }
    // shown: a warning with Yes, No and Cancel, Yes the default; the answer is the button pressed
    IPtr<IHbModalResultProcess> p = factory.Produce({Variant(QStringLiteral("a.sht"))});
    // The same process object is executed three times, so showing the box must not use it up.
    // Pressing No, for example, has to come back as mrNo.
    for (const auto& [press, expected] : {std::pair{QMessageBox::No, mrNo}, std::pair{QMessageBox::Cancel, mrCancel},
                                          std::pair{QMessageBox::Yes, mrYes}}) {
        TModalResult result = mrNone;
        const TShown shown = AnswerNextBox(press, [&] { return p->Execute(); }, result);
        EXPECT_EQ(shown.Text, QStringLiteral("Czy zapisać wprowadzone zmiany do pliku: a.sht?"));
        EXPECT_EQ(shown.Icon, QMessageBox::Warning);
        EXPECT_EQ(shown.Buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        EXPECT_EQ(shown.Default, QMessageBox::Yes);
        EXPECT_EQ(result, expected);
    }
}

// A section with just enough behaviour to be named: the caption is stored, while the other methods
// do nothing or return empty values.
class TSection : public TInterfacedObject, public virtual IDocumentSectionEditVM {
public:
    HB_INTERFACED_OBJECT_METHODS
    QString Caption;
    QString GetCaption() override { return Caption; }
    int GetCurrentRow() override { return 0; }
    QString GetCurrentValueName() override { return QString(); }
    QStringList GetValueNames() override { return {}; }
    void SetCaption(const QString& AValue) override { Caption = AValue; }
    void SetCurrentRow(int) override {}
    void SetCurrentValueName(const QString&) override {}
    void SetValueNames(const QStringList&) override {}
    void Clear() override {}
    void Copy() override {}
    void ChangeCurrentItem(int, const QString&) override {}
    bool DataHasWagonNum() override { return false; }
    bool DataPropIsWagonNum(const QString&) override { return false; }
    void Enter() override {}
    QString Prefix() override { return QString(); }
    bool PasteAddRows() override { return false; }
    QString PasteValueName() override { return QString(); }
    int RowCount() override { return 0; }
    void SetCurrentItemProc(const std::function<void(int, const QString&)>&) override {}
};

TEST_F(Forms, TheSectionConfirmationNamesTheSectionAndIsNotShown)
{
    // Has to come before Resolve, which looks the factory up in the global container by its name.
    RegisterDocumentUIForms();
    IPtr<IDocumentSectionBooleanResultFactory> factory = GlobalContainer().Resolve<IDocumentSectionBooleanResultFactory>(
        QStringLiteral("QD_DANE_CZYSC_DOKUMENT_SEKCJA_POTWIERDZENIE_FABRYKA"));
    IPtr<TSection> section(new TSection);
    // The percent sign checks that a caption is inserted as plain text and not read as part of a
    // format.
    section->Caption = QStringLiteral("Wagony (100%)");
    // Producing the view must not open it. The test reads the message and the dialog type from the
    // object, and then checks that no modal window is active.
    IPtr<IHbBooleanResultView> view = factory->Produce(IPtr<IDocumentSectionEditVM>(section.get()));
    auto* confirm = dynamic_cast<THbBooleanResultConfirmStaticTextView*>(view.get());
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->MsgText(), QStringLiteral("Usunąć wszystkie dane z sekcji: Wagony (100%) z bieżącego listu w aktywnym oknie?"));
    EXPECT_EQ(confirm->MsgDlgType(), mtConfirmation);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(Forms, TheWorkbookDialogsOfferShtFilesKeepTheirFolderAndDoNotQuestionAnExistingFile)
{
    // The temporary folder is removed with everything in it when the test ends, so the dialogs
    // work on a real file without leaving one behind.
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("istniejacy.sht"));
    // An empty file is enough: it has to exist, so that saving under its name would normally raise
    // the overwrite question.
    QFile f(existing);
    f.open(QIODevice::WriteOnly);
    f.close();

    TQDSaveFileNameProcess save;
    EXPECT_EQ(save.SaveDialog()->windowTitle(), QStringLiteral("Zapis dokumentu do pliku..."));
    EXPECT_EQ(save.SaveDialog()->nameFilters(), QStringList{QStringLiteral("Pliki dokumentów (*.sht)")});
    EXPECT_EQ(save.SaveDialog()->defaultSuffix(), QStringLiteral("sht"));
    EXPECT_TRUE(save.SaveDialog()->testOption(QFileDialog::DontConfirmOverwrite));
    save.SetFileName(existing);
    // accepting the existing name: no second question, the name comes back
    OnNextModal([](QWidget* w) {
        // QFileDialog::accept is protected, so it is called by name through the meta-object
        // system.
        if (auto* d = qobject_cast<QFileDialog*>(w))
            QMetaObject::invokeMethod(d, "accept");  // as the Save button does
    });
    EXPECT_TRUE(save.Execute());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(save.GetFileName(), existing);
    // the next use starts in the same folder
    EXPECT_EQ(QDir(save.SaveDialog()->directory()).absolutePath(), QDir(dir.path()).absolutePath());

    TQDOpenFileNameShtProcess open;
    EXPECT_EQ(open.Dialog()->windowTitle(), QStringLiteral("Wybór dokumentu do odczytu..."));
    EXPECT_EQ(open.Dialog()->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(open.Dialog()->nameFilters(), QStringList{QStringLiteral("Pliki dokumentów (*.sht)")});
    // A name is preset, yet Execute must still return false when the dialog is rejected: the
    // result follows the user's answer and not the presence of a name.
    open.SetFileName(existing);
    OnNextModal([](QWidget* w) {
        if (auto* d = qobject_cast<QFileDialog*>(w))
            d->reject();
    });
    EXPECT_FALSE(open.Execute());
}

// The main window: its children in creation order and the active one.
class TFakeMainWindow : public TInterfacedObject, public virtual IQDMainWindowChildren {
public:
    HB_INTERFACED_OBJECT_METHODS
    QList<IPtr<IInterface>> Children;
    // Empty until a test sets it, which stands for a main window with no active child.
    IPtr<IInterface> Active;
    QList<IPtr<IInterface>> MDIChildren() override { return Children; }
    IPtr<IInterface> ActiveMDIChild() override { return Active; }
};

// A window with a file name that is no workbook window.
class TNamedWindow : public TInterfacedObject, public virtual IDocumentFileName {
public:
    HB_INTERFACED_OBJECT_METHODS
    QString GetFileName() override { return QStringLiteral("/dane/inny.sht"); }
};

// Adds the e-note interface to the fake workbook. That interface is what tells the two kinds of
// workbook apart in the test below; its methods return empty values because the finders are
// checked for the window they return and not for its data.
class TFakeELPWorkbook : public TFakeWorkbook, public virtual IDocumentELPWorkbookVM {
public:
    using TFakeWorkbook::TFakeWorkbook;
    HB_INTERFACED_OBJECT_METHODS
    IPtr<IELPShipmentData> DocumentData(int) override { return nullptr; }
    bool DocumentActiveData(IPtr<IELPShipmentData>& AData) override
    {
        AData = nullptr;
        return false;
    }
    QList<IPtr<IELPShipmentData>> DocumentDataArray() override { return {}; }
    void ExportToELP(TStream&, int, TELPShipmentRegistrationMethod, bool) override {}
    void Validate(const QList<int>&) override {}
};

TEST_F(Forms, WindowsAreFoundLatestFirstAndTheActiveWorkbookByItsKind)
{
    // Both finders are created before a main window is registered and are used again afterwards,
    // so they must look it up at each call and not keep what they found at construction.
    TQDDocumentsInfo info;
    TQDDocumentELPCurrentWorkbook current;
    IPtr<IDocumentWorkbookView> view;
    IPtr<IDocumentWorkbookVM> viewModel;
    IPtr<IDocumentELPWorkbookVM> elp;
    // no main window yet
    EXPECT_FALSE(info.FindFileView(QStringLiteral("/dane/a.sht"), view));
    EXPECT_FALSE(current.DocumentViewModel(viewModel));
    EXPECT_FALSE(current.DocumentELPViewModel(elp));

    IPtr<TFakeMainWindow> main(new TFakeMainWindow);
    GlobalContainer().RegisterInstance<IQDMainWindowChildren>(IPtr<IQDMainWindowChildren>(main.get()));
    EXPECT_FALSE(current.DocumentViewModel(viewModel));  // no child

    IPtr<TFakeWorkbook> sheets(new TFakeWorkbook(QStringLiteral("/dane/a.sht")));
    // The same path as the first workbook but in capitals, so a search for "/dane/a.sht" fits both
    // windows. The expected answer is this one, which shows that case is ignored and that the
    // later child wins.
    IPtr<TFakeELPWorkbook> notes(new TFakeELPWorkbook(QStringLiteral("/DANE/A.SHT")));
    IPtr<TNamedWindow> other(new TNamedWindow);
    // The order matters: the search is expected to prefer the end of this list, and the steps
    // below pick the active window by its index.
    main->Children = {IPtr<IInterface>(static_cast<IDocumentFileName*>(sheets.get())),
                      IPtr<IInterface>(static_cast<IDocumentFileName*>(notes.get())),
                      IPtr<IInterface>(static_cast<IDocumentFileName*>(other.get()))};
    ASSERT_TRUE(info.FindFileView(QStringLiteral("/dane/a.sht"), view));
    EXPECT_EQ(static_cast<IDocumentWorkbookView*>(notes.get()), view.get());
    // The third window has exactly this file name but is no workbook view, so it must be passed
    // over. The view still holds the earlier hit at this point, and a failed search has to clear
    // it.
    EXPECT_FALSE(info.FindFileView(QStringLiteral("/dane/inny.sht"), view));
    EXPECT_FALSE(view);

    // A plain workbook gives a view model but no e-note view model, so the two questions must be
    // answered separately.
    main->Active = main->Children[0];  // a sheet workbook
    EXPECT_TRUE(current.DocumentViewModel(viewModel));
    EXPECT_FALSE(current.DocumentELPViewModel(elp));
    main->Active = main->Children[1];  // an e-note workbook
    EXPECT_TRUE(current.DocumentELPViewModel(elp));
    EXPECT_TRUE(elp);
    main->Active = main->Children[2];  // no workbook window
    EXPECT_FALSE(current.DocumentViewModel(viewModel));
    // The container is shared by the whole process. Clearing it keeps the fake main window from
    // being found by a later test that expects none.
    GlobalContainer().Clear();
}

} // namespace
