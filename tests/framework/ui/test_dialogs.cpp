/*
 * Checks file dialogs, confirmation and message views, the mode in which nobody can answer, and
 * the Polish texts of the runtime and of Qt. Factories build a view or a file getter; its settings
 * are read after a dynamic_cast to the concrete class, or it is run while a callback armed through
 * OnNextModal plays the user. The arming call has to stand before the blocking one. The unattended
 * switch, the resource strings and FormatSettings are shared by the process, so tests that change
 * them put them back.
 */
#include "UiTestSupport.h"
#include "framework/HbClasses.h"
#include "framework/ui/HbDialogs.h"
#include "framework/ui/HbPlatformTexts.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ResStrings.h"
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Call it while the window is shown, since buttons that are not visible are left out. The texts
// are sorted because the order of buttons in a dialog depends on the platform's style.
QStringList ButtonTexts(QWidget* w)
{
    QStringList out;
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->isVisible())
            out << b->text();
    out.sort();
    return out;
}

// The filter string is made of description|pattern pairs: a joint entry, then one pair for each
// kind asked for, so six parts make three Qt filters. The joint entry lists *.bmp too, although
// PNG and JPG were asked for.
TEST(FileGetters, GraphicFiltersAllThenEachKind)
{
    auto g = THbFileDialogBase::CreateForGraphicFiles<THbOpenDialogFileNameGetter>(QString(), {gftPNG, gftJPG}, true);
    auto* d = dynamic_cast<THbFileDialogBase*>(g.get());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->FormatDesc(), QStringLiteral("Wszystkie pliki graficzne|*.png;*.jpg;*.bmp|"
                                              "Plik graficzny PNG (*.png)|*.png|Plik graficzny JPG (*.jpg)|*.jpg"));
    EXPECT_EQ(FileDialogNameFilters(d->FormatDesc()).size(), 3);
    // Qt wants the patterns in brackets and separated by spaces, so the semicolons between them
    // become spaces.
    EXPECT_EQ(FileDialogNameFilters(d->FormatDesc()).first(),
              QStringLiteral("Wszystkie pliki graficzne (*.png *.jpg *.bmp)"));
    EXPECT_TRUE(d->WithPreview());
    EXPECT_EQ(d->Title(), QStringLiteral("Otwórz plik graficzny..."));
    EXPECT_EQ(THbFileDialogBase::GraphicFilter({gftPNG}), QStringLiteral("Plik graficzny PNG (*.png)|*.png"));
}

// An empty title gives the default of the file kind, and a given one, such as Tytuł, is taken as
// it is. For Excel the filter follows the order of the formats; with no formats the filter is
// empty but the extension is still .xlsx.
TEST(FileGetters, TitlesExtensionsAndFilters)
{
    struct Case {
        IPtr<IHbFileNameGetter> g;
        const char* title;
        const char* ext;
        const char* filter;
    } cases[] = {
        {THbFileDialogBase::CreateForPDF<THbOpenDialogFileNameGetter>(QString()), "Otwórz plik raportu...", ".pdf",
         "Plik Adobe Acrobat PDF (*.pdf)|*.pdf"},
        {THbFileDialogBase::CreateForTxt<THbOpenDialogFileNameGetter>(QStringLiteral("Tytuł")), "Tytuł", ".txt",
         "Plik tekstowy (*.txt)|*.txt"},
        {THbFileDialogBase::CreateForXml<THbOpenDialogFileNameGetter>(QString()), "Otwórz plik...", ".xml",
         "Plik XML (*.xml)|*.xml"},
        {THbFileDialogBase::CreateForBPL<THbOpenDialogFileNameGetter>(QString(), QStringLiteral("/opt")),
         "Otwórz plik pakietu...", ".bpl", "Plik pakietu BPL (*.bpl)|*.bpl"},
        {THbFileDialogBase::CreateForExcel<THbOpenDialogFileNameGetter>(QString(), {eftXlsx, eftXls}),
         "Otwórz plik skoroszytu Excel...", ".xlsx",
         "Plik arkusza Microsoft Excel (*.xlsx)|*.xlsx|Plik arkusza Microsoft Excel 97-2003 (*.xls)|*.xls"},
        {THbFileDialogBase::CreateForExcel<THbOpenDialogFileNameGetter>(QString(), {}),
         "Otwórz plik skoroszytu Excel...", ".xlsx", ""},
    };
    for (const Case& c : cases) {
        auto* d = dynamic_cast<THbFileDialogBase*>(c.g.get());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Title(), QString::fromUtf8(c.title));
        EXPECT_EQ(d->DefaultExt(), QString::fromUtf8(c.ext));
        EXPECT_EQ(d->FormatDesc(), QString::fromUtf8(c.filter));
    }
}

// A cancelled dialog ends in EAbort, not in an empty name. The getter remembers the last choice
// and offers it when it is asked again.
TEST(FileGetters, CancelAbortsSilentlyAndChoiceIsOfferedAgain)
{
    ASSERT_TRUE(EnsureApp());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("raport.pdf"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    auto g = THbFileDialogBase::CreateForPDF<THbOpenDialogFileNameGetter>(QString());
    OnNextModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    EXPECT_THROW(g->GetFileName(), EAbort);

    OnNextModal([&](QWidget* w) {
        auto* fd = qobject_cast<QFileDialog*>(w);
        // Typed as a user types it: the dialog's view may still be loading.
        fd->setDirectory(QFileInfo(file).absolutePath());
        // fileNameEdit is the name Qt's own file dialog gives its input line.
        if (auto* name = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(QFileInfo(file).fileName());
        // QFileDialog makes its done protected, so the call goes through QDialog, where it is
        // public. It closes the dialog without the checks on the typed name that accept would run.
        static_cast<QDialog*>(fd)->done(QDialog::Accepted);
    });
    EXPECT_EQ(g->GetFileName(), file);
    QStringList offered;
    OnNextModal([&](QWidget* w) {
        auto* fd = qobject_cast<QFileDialog*>(w);
        // Nothing is typed this time: the selection read here is what the getter put in from the
        // first answer.
        offered = fd->selectedFiles();
        static_cast<QDialog*>(fd)->done(QDialog::Accepted);
    });
    EXPECT_EQ(g->GetFileName(), file);
    EXPECT_EQ(offered, QStringList{file});
}

// The text is formatted when the view is made, so 3 is in it before anything is shown. Return
// presses the default button, which is No, and Execute gives false; a click on Yes then gives true
// from the same view.
TEST(ConfirmView, FormatsAndDefaultsToNoSoEnterAnswersFalse)
{
    ASSERT_TRUE(EnsureApp());
    IPtr<IHbBooleanResultViewFactory> factory(new THbBooleanResultConfirmViewFactory());
    auto view = factory->ProduceFmt(QStringLiteral("Usunąć %d wiersze?"), {Variant(3)}, mtConfirmation);
    auto* v = dynamic_cast<THbBooleanResultConfirmStaticTextView*>(view.get());
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->MsgText(), QStringLiteral("Usunąć 3 wiersze?"));
    EXPECT_EQ(v->MsgDefaultBtn(), mbNo);
    QString shownText;
    OnNextModal([&](QWidget* w) {
        shownText = qobject_cast<QMessageBox*>(w)->text();
        QTest::keyClick(w, Qt::Key_Return);
    });
    EXPECT_FALSE(view->Execute());
    EXPECT_EQ(shownText, QStringLiteral("Usunąć 3 wiersze?"));
    OnNextModal([&](QWidget* w) { qobject_cast<QMessageBox*>(w)->button(QMessageBox::Yes)->click(); });
    EXPECT_TRUE(view->Execute());
}

TEST(MessageView, ShowsOneOkButton)
{
    ASSERT_TRUE(EnsureApp());
    IPtr<IHbMessageViewFactory> factory(new THbMessageViewFactory());
    auto p = factory->ProduceFmt(QStringLiteral("Zapisano %s."), {Variant(QStringLiteral("plik"))}, mtInformation);
    QStringList buttons;
    OnNextModal([&](QWidget* w) {
        buttons = ButtonTexts(w);
        QTest::keyClick(w, Qt::Key_Return);
    });
    p->Execute();
    EXPECT_EQ(buttons, QStringList{QStringLiteral("OK")});
    // A text given for %d fails in ProduceFmt already, before there is a view to show.
    EXPECT_ANY_THROW(factory->ProduceFmt(QStringLiteral("%d"), {Variant(QStringLiteral("x"))}, mtError));
}

// Where nobody can answer: a question fails with its text, a message goes to
// standard error, a file dialog fails with its title; no window opens.
TEST(Unattended, QuestionsFailMessagesAreWrittenNothingWaits)
{
    ASSERT_TRUE(EnsureApp());
    SetDialogsUnattended(true);
    // Its destructor turns dialogs on again however the test ends, also by an exception; otherwise
    // later tests would wait for dialogs that do not open.
    struct TReset {
        ~TReset() { SetDialogsUnattended(false); }
    } reset;
    // each call returns at once: a dialog would wait here for ever
    IPtr<IHbBooleanResultViewFactory> factory(new THbBooleanResultConfirmViewFactory());
    try {
        // There is no answer to return, so Execute throws with the formatted question as the
        // message.
        factory->ProduceFmt(QStringLiteral("Usunąć %d wiersze?"), {Variant(3)}, mtConfirmation)->Execute();
        ADD_FAILURE() << "a question answered by nobody";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Usunąć 3 wiersze?"));
    }
    testing::internal::CaptureStderr();
    // A message needs no answer: the text and a line break go to standard error and the result is
    // mrOk, as if OK had been pressed.
    EXPECT_EQ(MessageDlg(QStringLiteral("Zapisano."), mtInformation, {mbOK}, mbOK), mrOk);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Zapisano.\n");
    auto g = THbFileDialogBase::CreateForPDF<THbOpenDialogFileNameGetter>(QStringLiteral("Wybierz plik"));
    // EAbort is caught before Exception because it derives from it; in the other order the general
    // handler would take it and a silent abort would not be told apart.
    try {
        g->GetFileName();
        ADD_FAILURE() << "a file chosen by nobody";
    } catch (const EAbort&) {
        ADD_FAILURE() << "a silent abort would end a batch step as a success";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Wybierz plik"))) << e.Message().toStdString();
    }
}

// The Polish texts stay for the process once in place: these tests run last
// in this program by name order of the suite ("PlatformTexts" after the rest)
// and put back the English texts at the end.
class PlatformTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureApp());
        // Copied before the install, which changes these settings; afterwards the original month
        // and day names could not be restored.
        FSaved = FormatSettings();
        InstallPlatformTexts();
    }
    // Undoes both halves of the install, the resource strings and the format settings, so that
    // later tests do not depend on whether these ran.
    void TearDown() override
    {
        RtlResetResStrings();
        FormatSettings() = FSaved;
    }
    TFormatSettings FSaved;
};

TEST_F(PlatformTexts, ConfirmationShowsPolishButtonsAndCaption)
{
    QString caption;
    QStringList buttons;
    OnNextModal([&](QWidget* w) {
        caption = w->windowTitle();
        buttons = ButtonTexts(w);
        qobject_cast<QMessageBox*>(w)->button(QMessageBox::Cancel)->click();
    });
    EXPECT_EQ(MessageDlg(QStringLiteral("Zapisać?"), mtConfirmation, {mbYes, mbNo, mbCancel}, mbYes), mrCancel);
    EXPECT_EQ(caption, QStringLiteral("Potwierdzenie"));
    QStringList expected{QStringLiteral("&Tak"), QStringLiteral("&Nie"), QStringLiteral("Anuluj")};
    // Sorted like the result of ButtonTexts; & comes before letters, so the order is &Nie, &Tak,
    // Anuluj.
    expected.sort();
    EXPECT_EQ(buttons, expected);
}

// The box is made by Qt alone and not by MessageDlg, so this shows that Qt's standard buttons get
// the Polish texts too. The shortcut letters differ between buttons that can stand together: &Tak
// uses T, T&ak na wszystko uses A.
TEST_F(PlatformTexts, QtStandardDialogsShowThem)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("x"), QStringLiteral("y"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Help |
                        QMessageBox::YesToAll | QMessageBox::NoToAll | QMessageBox::Abort | QMessageBox::Retry);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Tak"));
    EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("&Nie"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Anuluj"));
    EXPECT_EQ(box.button(QMessageBox::Help)->text(), QStringLiteral("Pomoc"));
    EXPECT_EQ(box.button(QMessageBox::YesToAll)->text(), QStringLiteral("T&ak na wszystko"));
    EXPECT_EQ(box.button(QMessageBox::NoToAll)->text(), QStringLiteral("Nie na wszystk&o"));
    EXPECT_EQ(box.button(QMessageBox::Abort)->text(), QStringLiteral("Prze&rwij"));
    EXPECT_EQ(box.button(QMessageBox::Retry)->text(), QStringLiteral("&Powtórz"));
}

// StrToInt and StrToFloat have separate texts, and the failing input is put between the quotes.
// For the calendar, mmmm gives the full month name, and 6 October 2024 is a Sunday, so dddd gives
// Niedziela.
TEST_F(PlatformTexts, ConversionErrorsAndCalendarNamesArePolish)
{
    try {
        StrToInt(QStringLiteral("abc"));
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'abc' nie jest prawidłową wartością typu liczbowego"));
    }
    try {
        StrToFloat(QStringLiteral("x1"));
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'x1' nie jest prawidłową wartością typu rzeczywistego"));
    }
    EXPECT_EQ(FormatDateTime(QStringLiteral("mmmm"), EncodeDate(2024, 10, 5)), QStringLiteral("Październik"));
    EXPECT_EQ(FormatDateTime(QStringLiteral("dddd"), EncodeDate(2024, 10, 6)), QStringLiteral("Niedziela"));
}

// The counts guard both tables against lost or added entries and must be changed together with
// them. The report format keeps the break in its middle but must not end with one.
TEST_F(PlatformTexts, TablesHoldTheirCountsAndTheErrorReportLosesItsTrailingBreak)
{
    int n1 = 0, n2 = 0;
    WindowingPlatformTexts(n1);
    const THbPlatformText* rt = RuntimePlatformTexts(n2);
    EXPECT_EQ(n1, 55);
    EXPECT_EQ(n2, 41);
    QString report;
    // The fallback given to LoadResString is empty, so a text that is not installed would come
    // back empty and the comparison would fail.
    for (int i = 0; i < n2; ++i)
        if (QLatin1String(rt[i].Id) == QLatin1String("SExceptionErrorFormat"))
            report = LoadResString(QString::fromUtf8(rt[i].Id), QString());
    EXPECT_EQ(report, QStringLiteral("Wystąpił wyjątek %s w module %s pod adresem %p.\r\n%s%s"));
    EXPECT_EQ(LoadResString(QStringLiteral("SCannotCreateDir"), QString()), QStringLiteral("Nie można utworzyć katalogu."));
}

TEST(PlatformTextsOff, EnglishWithoutThem)
{
    // Resets first, so the result does not depend on which tests ran before.
    RtlResetResStrings();
    try {
        StrToInt(QStringLiteral("abc"));
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'abc' is not a valid integer value"));
    }
}

} // namespace
