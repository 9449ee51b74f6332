// The application object: tool bars and the desktop, the idle timeout,
// quitting with its questions, commands refused while printing, the
// exception controllers, keyboard sets and fitting windows to a new size.

#include "AplikFixture.h"

#include "editor/app/uRvAppCommandLineParams.h"
#include "editor/app/uRvAppPomoc.h"
#include "editor/app/uRvExceptionControler.h"
#include "editor/model/uRvParametry.h"
#include "platform/db/DB.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace tv;

namespace {

// One bars word and the screen rows it must lead to. Rows count from 0, which is the menu line.
struct TBarsCase {
    uint16_t Paski;
    int DesktopTop;
    int EditRow;   // -1: no bar
    int ToolsRow;
};

class AplikBars : public AplikTest, public testing::WithParamInterface<TBarsCase> {};

TEST_P(AplikBars, BarsComeFromTheBarsWordAndTheDesktopTakesTheRest)
{
    const TBarsCase c = GetParam();
    TAplikParametry p;
    // The parameters hold functions, not values, so the application asks for the word when it
    // needs it.
    p.Paski = [&c] { return c.Paski; };
    Start(p);
    EXPECT_EQ(DeskTop->Origin.Y, c.DesktopTop);
    // Origin plus size is the first row below the desktop. It must stay at 24 whichever bars are
    // on, so the bars take their rows from the top of the desktop and do not push it down.
    EXPECT_EQ(DeskTop->Origin.Y + DeskTop->Size.Y, 24);  // the line before the status line
    EXPECT_EQ(App->EditBar() ? App->EditBar()->Origin.Y : -1, c.EditRow);
    EXPECT_EQ(App->ToolsBar() ? App->ToolsBar()->Origin.Y : -1, c.ToolsRow);
    if (App->ToolsBar()) {
        EXPECT_TRUE(Row(c.ToolsRow).startsWith(QStringLiteral("[Otwórz] [Rodzaj]"))) << Row(c.ToolsRow).toStdString();
    }
    // The clock in the rightmost six columns of the menu line.
    EXPECT_EQ(App->Clock()->Origin.X, 74);
    EXPECT_EQ(App->Clock()->Origin.Y, 0);
}

// Bit 1 turns on the edit bar and bit 2 the tools bar, and each bar costs the desktop one row.
// Word 2 puts the tools bar on row 1 and the desktop at 2. With word 3 the edit bar takes row 1,
// the tools bar moves to row 2 and the desktop starts at 3.
INSTANTIATE_TEST_SUITE_P(Words, AplikBars,
                         testing::Values(TBarsCase{0, 1, -1, -1}, TBarsCase{1, 2, 1, -1}, TBarsCase{2, 2, -1, 1},
                                         TBarsCase{3, 3, 1, 2}));

TEST_F(AplikTest, SwitchingTheBarsOffGivesTheLinesBack)
{
    uint16_t paski = 3;
    TAplikParametry p;
    p.Paski = [&paski] { return paski; };
    Start(p);
    ASSERT_EQ(DeskTop->Origin.Y, 3);
    // The function given to Start reads this variable by reference, so UstawPaski sees the new
    // word. Both bars go and the desktop top moves from 3 back to 1.
    paski = 0;
    App->UstawPaski();
    EXPECT_EQ(DeskTop->Origin.Y, 1);
    EXPECT_EQ(App->IloscPaskow(), 0);
    EXPECT_EQ(App->EditBar(), nullptr);
}

// In these rows the numbers 1, 3 and 4 are raised to 60, while 5 and 9 are kept as they are. Zero,
// text that is not a number and an empty text all give 65535, the largest value of the word.
TEST(AplikIdleTimeout, TextToStoredWord)
{
    const struct {
        const char* Text;
        uint16_t Word;
    } cases[] = {{"3", 60}, {"1", 60}, {"4", 60}, {"0", 65535}, {"x", 65535}, {"", 65535}, {"5", 5}, {"9", 9}};
    for (const auto& c : cases)
        EXPECT_EQ(InterwalBezczynnosci(QString::fromLatin1(c.Text)), c.Word) << c.Text;
}

TEST_F(AplikTest, UstawPaskiStoresTheCheckedIdleTimeout)
{
    uint16_t stored = 0;
    TAplikParametry p;
    // Start alone must lead to the setter being called. The text "3" is stored as 60, by the same
    // conversion as in the table above.
    p.InterwalTekst = [] { return QStringLiteral("3"); };
    p.SetInterwal = [&stored](uint16_t v) { stored = v; };
    Start(p);
    EXPECT_EQ(stored, 60);
}

// A form window whose save question the user answers in a given way.
class TOknoPytajace : public TWindow {
public:
    TOknoPytajace(const QString& title, bool zamknij, int& pytania)
        : TWindow(TRect{{0, 0}, {30, 8}}, title, 0), FZamknij(zamknij), FPytania(pytania)
    {
    }
    // A close is answered with the fixed reply and counted. Every other command goes to TWindow,
    // so the window otherwise behaves normally.
    bool Valid(uint32_t command) override
    {
        if (command == cmClose) {
            ++FPytania;
            return FZamknij;
        }
        return TWindow::Valid(command);
    }

private:
    bool FZamknij;
    // The count belongs to the test, so it can still be read after the windows have been freed.
    int& FPytania;
};

TEST_F(AplikTest, QuitAsksFirstAndACancelledSaveQuestionStopsIt)
{
    Start();
    int pytania = 0;
    // Both windows would refuse to close if asked. A count of 1 after the second attempt therefore
    // shows that the help window was closed without its question.
    auto* zmienione = new TOknoPytajace(QStringLiteral("Zmienione"), false, pytania);
    auto* pomoc = new TOknoPytajace(QStringLiteral("Pomoc"), false, pytania);
    pomoc->HelpCtx = 574;  // closed at once, never asked
    App->InsertWindow(zmienione);
    App->InsertWindow(pomoc);

    // No to the quit question: nothing is closed.
    AnswerWith({Esc});
    EXPECT_FALSE(App->Zakoncz());
    EXPECT_TRUE(Seen.contains(AplikTekst(3034))) << Seen.toStdString();
    EXPECT_EQ(pytania, 0);

    // Yes, then the changed window's question is cancelled: quitting stops
    // with that window still open.
    AnswerWith({Enter});
    // The quit question comes before the questions of the windows. A single refusal makes the
    // whole call return false, but a window closed by then is not brought back.
    EXPECT_FALSE(App->Zakoncz());
    EXPECT_EQ(pytania, 1);
    EXPECT_TRUE(App->IsOnDesktop(zmienione));
    // the help window was freed: looked for by its title, never through its pointer
    EXPECT_EQ(DeskTop->FirstThat([](TView* v) {
        auto* w = dynamic_cast<TWindow*>(v);
        return w && w->Title == QStringLiteral("Pomoc");
    }),
              nullptr);
}

TEST_F(AplikTest, QuitClosesEveryWindowThenPutsTheQuitCommand)
{
    Start();
    int pytania = 0;
    App->InsertWindow(new TOknoPytajace(QStringLiteral("A"), true, pytania));
    App->InsertWindow(new TOknoPytajace(QStringLiteral("B"), true, pytania));
    AnswerWith({Enter});
    EXPECT_TRUE(App->Zakoncz());
    // Each of the two windows was asked once and agreed.
    EXPECT_EQ(pytania, 2);
    // The desktop may hold views that are not windows, so the search looks for TWindow and not for
    // an empty desktop.
    EXPECT_EQ(DeskTop->FirstThat([](TView* v) { return dynamic_cast<TWindow*>(v) != nullptr; }), nullptr);
    // Zakoncz does not end the application by itself. It leaves cmQuit waiting, and the next
    // GetEvent delivers it to the event loop.
    TEvent e{};
    App->GetEvent(e);
    EXPECT_EQ(e.What, evCommand);
    EXPECT_EQ(e.Command, cmQuit);
}

// A print manager that reports a print in progress for as long as it exists. Its getters for the
// driver, options and queue return null, so it suits tests that need nothing but the answer of
// Printing.
class TDrukujacy : public TInterfacedObject, public virtual IRvAppPrintManager {
    HB_CLASS(TDrukujacy, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    IPtr<IRvAppPrintDriverSupports> GetPrintDriver() override { return nullptr; }
    TPrintOptions* GetPrintOptions() override { return nullptr; }
    IPtr<IRvPrintQueue> GetPrintQueue() override { return nullptr; }
    bool Printing() override { return true; }
    void Print() override {}
    void PrintDone() override { ++Stopped; }
    void PrintPrepareBegin() override {}
    void PrintPrepareEnd() override {}
    void ProcessData() override {}
    int32_t USBNrWydruku() override { return 1; }
    int Stopped = 0;
};

TEST_F(AplikTest, PrintCommandsAreRefusedWhilePrinting)
{
    // Registered before Start, so the manager is in place whenever the application asks for it.
    GlobalContainer().RegisterInstance<IRvAppPrintManager>(IPtr<IRvAppPrintManager>(new TDrukujacy));
    Start();
    for (uint32_t command : {156u, 2401u, 3442u}) {
        TEvent put{};
        put.What = evCommand;
        put.Command = command;
        App->PutEvent(put);
        // The refusal happens inside GetEvent, which shows a message and waits for a key, so the
        // Enter must be supplied first. The command is then swallowed: the caller gets evNothing
        // and no handler sees it.
        AnswerWith({Enter});
        TEvent e{};
        App->GetEvent(e);
        EXPECT_EQ(e.What, evNothing) << command;
        EXPECT_TRUE(Seen.contains(QStringLiteral("Proszę czekać na zakończenie"))) << command << Seen.toStdString();
    }
    // Other commands pass.
    TEvent put{};
    put.What = evCommand;
    // This command must come back unchanged although the same manager still reports printing, so
    // the refusal depends on the command and not just on the printing state.
    put.Command = 1101;
    App->PutEvent(put);
    TEvent e{};
    App->GetEvent(e);
    EXPECT_EQ(e.What, evCommand);
    EXPECT_EQ(e.Command, 1101u);
}

// Sends the application's log and screen pictures to a temporary folder, so each test begins with
// an empty log and leaves the user's own files alone.
class AplikExceptions : public AplikTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        FOld = qgetenv("XDG_STATE_HOME");
        // Set before the base class prepares the application, so that anything it works out from
        // this variable already points to the temporary folder.
        qputenv("XDG_STATE_HOME", Dir.path().toUtf8());
        AplikTest::SetUp();
    }
    void TearDown() override
    {
        // The application is taken down while the variable still points to the temporary folder;
        // the former value is put back after that.
        AplikTest::TearDown();
        qputenv("XDG_STATE_HOME", FOld);
    }
    // A file that cannot be opened gives an empty text. A test for an empty log thus also passes
    // when no log was created.
    QString Log() const
    {
        QFile f(Dir.filePath(QStringLiteral("Velmora/Carvantis/Rv.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QTemporaryDir Dir;
    QByteArray FOld;
};

TEST_F(AplikExceptions, TheControlerIsTheDecoratorOverTheEditorsOne)
{
    IPtr<ITvExceptionControler> c = ServiceLocator::GetService<ITvExceptionControler>();
    // The service is resolved through its interface, so a cast is needed to tell which class
    // stands behind it. The wrapped controller is checked in the same way.
    auto* decorator = dynamic_cast<TRvAppExceptionControler*>(c.get());
    ASSERT_NE(decorator, nullptr);
    EXPECT_NE(dynamic_cast<TRvExceptionControler*>(decorator->StandardControler().get()), nullptr);
}

TEST_F(AplikExceptions, Command2405ShowsAndLogsTheTestException)
{
    Start();
    // As the event loop does: the exception leaves the handler and goes to
    // the controller.
    TEvent e{};
    e.What = evCommand;
    e.Command = rvcm::TestWyjatku;
    try {
        App->HandleEvent(e);
        // FAIL leaves the test at once, so nothing below runs if the handler returns normally.
        FAIL() << "no exception";
    } catch (const std::exception& ex) {
        // HandleException shows the message and waits for a key, so the Enter is prepared just
        // before it. The same text must then be both on the screen and in the log.
        AnswerWith({Enter});
        App->HandleException(ex);
    }
    EXPECT_TRUE(Seen.contains(QStringLiteral("Test obsługi wyjątku."))) << Seen.toStdString();
    EXPECT_TRUE(Log().contains(QStringLiteral("Test obsługi wyjątku."))) << Log().toStdString();
    // The screen picture beside the log.
    const QStringList zrzuty = QDir(Dir.filePath(QStringLiteral("Velmora/Carvantis/Rv")))
                                   .entryList({QStringLiteral("Rv_*.txt")}, QDir::Files);
    // One exception makes one picture. An exact count also catches a second one taken by mistake.
    ASSERT_EQ(zrzuty.size(), 1);
    QFile z(Dir.filePath(QStringLiteral("Velmora/Carvantis/Rv/") + zrzuty.first()));
    ASSERT_TRUE(z.open(QIODevice::ReadOnly));
    // The menu line is part of the picture, so the file holds the screen of the application and
    // not merely the exception's message.
    EXPECT_TRUE(QString::fromUtf8(z.readAll()).contains(QStringLiteral("Plik  Okno")));
}

TEST_F(AplikExceptions, ALostDatabaseConnectionIsExplainedAndNotLogged)
{
    Start();
    EDatabaseError e(QStringLiteral("błąd zapytania"));
    // The outer exception carries just the text of the query error. The code that tells a lost
    // connection from other errors sits in the inner one, so the controller has to look there.
    e.SetInnerException(std::make_shared<EIBNativeException>(QStringLiteral("network error"), RvFirebirdNetworkError));
    AnswerWith({Enter});
    ServiceLocator::GetService<ITvExceptionControler>()->HandleException(e);
    EXPECT_TRUE(Seen.contains(QStringLiteral("Wystąpił błąd łączenia z serwerem bazy danych."))) << Seen.toStdString();
    // The decorator deals with this error by itself and does not pass it on, so nothing reaches
    // the log.
    EXPECT_TRUE(Log().isEmpty());

    // Another Firebird error goes to the editor's controller.
    EDatabaseError other(QStringLiteral("inny błąd"));
    // The outer class is the same and just the inner code differs, which is enough to send the
    // error on to the controller that writes the log.
    other.SetInnerException(std::make_shared<EIBNativeException>(QStringLiteral("lock conflict"), 335544345));
    AnswerWith({Enter});
    ServiceLocator::GetService<ITvExceptionControler>()->HandleException(other);
    EXPECT_TRUE(Log().contains(QStringLiteral("inny błąd")));
}

TEST_F(AplikTest, FunctionKeysTenSelectTheKeyboardSets)
{
    // Collects the set numbers in the order they arrive. The comparison at the end is exact, so it
    // would also fail if Start chose a set by itself.
    std::vector<int> sets;
    TAplikParametry p;
    p.SetKeyboardSet = [&sets](uint8_t s) { sets.push_back(s); };
    Start(p);
    // The order matters, as the position in this array is the expected set: F10 alone gives 0,
    // with Alt 1, with Ctrl 2 and with Shift 3.
    const uint32_t states[] = {0, LEFT_ALT_PRESSED, LEFT_CTRL_PRESSED, SHIFT_PRESSED};
    for (uint32_t state : states) {
        Con->PushKey(0x79, 0x44, 0, state);  // F10
        TEvent e{};
        // The key takes effect when GetEvent reads it, so each pushed key is followed by one read.
        App->GetEvent(e);
    }
    EXPECT_EQ(sets, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(AplikTest, ANewSizeFitsTheWindowsIntoTheDesktop)
{
    TAplikParametry p;
    // Without bars the desktop loses one row to the menu and one to the status line. A height of
    // 18 then leaves 16 rows, with the status line on row 17.
    p.Paski = [] { return uint16_t(0); };
    Start(p);
    // The first window fills the old desktop of 80 by 23. The second fits the old one, but its
    // right edge at 75 and its bottom at 20 lie outside the new 70 by 16.
    auto* duze = new TWindow(TRect{{0, 0}, {80, 23}}, QStringLiteral("Duże"), 1);
    auto* dalekie = new TWindow(TRect{{45, 8}, {75, 20}}, QStringLiteral("Dalekie"), 2);
    App->InsertWindow(duze);
    App->InsertWindow(dalekie);
    App->ZmienRozmiar(70, 18);
    EXPECT_EQ(App->Size.X, 70);
    EXPECT_EQ(DeskTop->Size.X, 70);
    EXPECT_EQ(DeskTop->Size.Y, 16);
    EXPECT_EQ(StatusLine->Origin.Y, 17);
    // The clock keeps its six columns at the right edge: 70 - 6 = 64.
    EXPECT_EQ(App->Clock()->Origin.X, 64);
    EXPECT_LE(duze->Size.X, 70);
    EXPECT_LE(duze->Size.Y, 16);
    // The far edges are checked and not the position or size alone, so the window may be moved,
    // shrunk or both to fit.
    EXPECT_LE(dalekie->Origin.X + dalekie->Size.X, 70);
    EXPECT_LE(dalekie->Origin.Y + dalekie->Size.Y, 16);
}

}  // namespace

namespace {

// A dialog that shows nothing. It notes each call as "offset/page" and returns Ok, which is true
// unless a test changes it.
class TWygladDialog : public TInterfacedObject, public virtual IRvAppWygladDialog {
    HB_CLASS(TWygladDialog, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    bool Execute(TParametryProgramu&, uint16_t offset, int strona) override
    {
        Calls << QStringLiteral("%1/%2").arg(offset).arg(strona);
        return Ok;
    }
    QStringList Calls;
    bool Ok = true;
};

TEST(AplikAppearance, CommandsMapToSectionsFormIdsAndPages)
{
    // One row per appearance command: the offset of its section in the parameters and the id of
    // its form. The form id is also the key under which a dialog is registered.
    const struct {
        uint32_t Command;
        uint16_t Offset;
        int FormId;
    } rows[] = {{3445, 14373, 1}, {2401, 1408, 2}, {2417, 11310, 42}, {2414, 9776, 44}, {2406, 14483, 9}};
    for (const auto& r : rows) {
        const TAplik::TWyglad* w = TAplik::Wyglad(r.Command);
        ASSERT_NE(w, nullptr) << r.Command;
        EXPECT_EQ(w->Offset, r.Offset);
        EXPECT_EQ(w->FormId, r.FormId);
    }
    // A command that has no appearance dialog gives null, so callers must test the result before
    // using it.
    EXPECT_EQ(TAplik::Wyglad(1101), nullptr);
    // SAD opens one page lower unless the DezadaRira sheet is active; some
    // dialogs choose their own page.
    EXPECT_EQ(TAplik::StronaWygladu(42, 1), 0);
    // Page 0 stays at 0 and is not lowered to -1, because -1 is the answer for a dialog that
    // chooses its own page. Form 43 goes from 3 to 2, while form 2 keeps its 3.
    EXPECT_EQ(TAplik::StronaWygladu(42, 0), 0);
    EXPECT_EQ(TAplik::StronaWygladu(43, 3), 2);
    EXPECT_EQ(TAplik::StronaWygladu(2, 3), 3);
    EXPECT_EQ(TAplik::StronaWygladu(44, 3), -1);
}

TEST_F(AplikTest, AnAppearanceCommandRunsTheRegisteredDialogAndMarksTheParameters)
{
    // Kept under its own type so that Calls can be read later, while the container is given the
    // same object as the dialog for form 42.
    IPtr<TWygladDialog> sad(new TWygladDialog);
    GlobalContainer().RegisterInstance<IRvAppWygladDialog>(IPtr<IRvAppWygladDialog>(sad.get()), RvWygladDialogId(42));
    Start();
    TParametryProgramu parametry;
    App->Parametry = &parametry;
    // The first command leads to form 42 and its registered dialog. The second leads to form 2,
    // for which nothing is registered, and must pass without an error.
    for (uint32_t command : {2417u, 2401u}) {  // SAD has a dialog, the LP note none yet
        TEvent e{};
        e.What = evCommand;
        e.Command = command;
        App->HandleEvent(e);
    }
    // One entry for two commands: the offset comes from the row for 2417, and the page is 0.
    EXPECT_EQ(sad->Calls, QStringList{QStringLiteral("11310/0")});
    // The dialog returned true, and the parameters count as changed afterwards.
    EXPECT_TRUE(parametry.Zmieniony());
}

TEST_F(AplikTest, TheObjectRepositoryEditorIsInTheMenuOnlyInAdministratorMode)
{
    // The factory is registered before Start in each round, so the menu is built with the command
    // line of that round. Both modes are tried, as an item that was always present or always
    // absent would pass one of them.
    for (const bool admin : {false, true}) {
        GlobalContainer().RegisterFactory<IRvAppCommandLineParams>([admin] {
            return IPtr<IRvAppCommandLineParams>(
                new TRvAppCommandLineParams(admin ? QStringList{QStringLiteral("/Mode:Admin")} : QStringList{}));
        });
        Start();
        EXPECT_EQ(MenuBar->FindItemByCommand(rvcm::EdytorRepozytorium) != nullptr, admin);
        // Start is called again in the next round, so the first application has to be freed by
        // hand. Clearing the pointer keeps the fixture from holding a freed object.
        App->Free();
        App = nullptr;
    }
}

// The recent files as the service gives them.
class TOstatnieDouble : public TInterfacedObject, public virtual IRvPlikiOstatnie {
public:
    HB_INTERFACED_OBJECT_METHODS
    void GetFileList(QStringList& list) override { list = Pliki; }
    void SaveFileName(const QString& fileName, const QString&) override { Pliki.prepend(fileName); }
    QStringList Pliki;
};

TEST_F(AplikTest, TheRecentFilesSubMenuIsRebuiltWhenTheMenuBarTakesTheFocus)
{
    // The container owns the object. The plain pointer is kept to change the list later and stays
    // usable while the registration lasts.
    auto* ost = new TOstatnieDouble;
    GlobalContainer().RegisterInstance<IRvPlikiOstatnie>(IPtr<IRvPlikiOstatnie>(ost));
    Start();
    // Until a file is recorded the resource's own item stays.
    App->MenuOstatnich();
    tv::TMenuItem* brak = MenuBar->FindItemByCommand(rvcm::OstatniPlik);
    ASSERT_NE(brak, nullptr);
    EXPECT_EQ(brak->Name, QStringLiteral("(brak)"));

    // The list is changed behind the application's back. The menu has no reason to change until
    // the broadcast below arrives.
    ost->Pliki = {QStringLiteral("/d/nowy.sht"), QStringLiteral("/d/stary ż.sht")};
    tv::TEvent e{};
    e.What = tv::evBroadcast;
    e.Command = tv::cmReceivedFocus;
    // The broadcast names the view that took the focus. It has to be the menu bar here, as the
    // rebuilding is tied to that view.
    e.InfoPtr = MenuBar;
    App->HandleEvent(e);
    // The items are looked up again because the rebuilding may have replaced the earlier ones;
    // brak is not used after this point.
    const tv::TMenuItem* p0 = MenuBar->FindItemByCommand(rvcm::OstatniPlik);
    const tv::TMenuItem* p1 = MenuBar->FindItemByCommand(rvcm::OstatniPlik + 1);
    ASSERT_TRUE(p0 && p1);
    // The tildes mark the hot key, so each file can be chosen by its digit. File n gets the
    // command OstatniPlik + n, which is how a chosen item leads back to its place in the list.
    EXPECT_EQ(p0->Name, QStringLiteral("~0~. /d/nowy.sht"));
    EXPECT_EQ(p1->Name, QStringLiteral("~1~. /d/stary ż.sht"));
    // The two items must also follow each other directly in the menu, in the order of the list.
    EXPECT_EQ(p0->Next, p1);
    EXPECT_EQ(App->OstatniePliki(), ost->Pliki);
}

}  // namespace

// Command 190: the printable forms print in desktop order, the fields
// checked before the first only and every later one a continued batch;
// other windows are left alone.
class TFormularzDrukowany : public TWindow, public IRvAppOknoWydrukuPartii {
public:
    TFormularzDrukowany(const QString& title, QStringList& log)
        : TWindow(TRect{{0, 0}, {20, 5}}, title, wnNoNumber), FLog(log)
    {
    }
    // The form answers to kind 1001 as well as to the kinds of a plain window, which sets it apart
    // from the calculator window in the test below.
    bool IsKindOf(int kind) const override { return kind == 1001 || TWindow::IsKindOf(kind); }
    void DrukujWPartii(bool kontrolaPol, bool kolejny) override
    {
        // The two flags are written as 1 or 0, so one line of the log shows both the order and the
        // way of printing.
        FLog << QStringLiteral("%1 kontrola=%2 kolejny=%3").arg(Title).arg(kontrolaPol).arg(kolejny);
    }

private:
    QStringList& FLog;
};

TEST_F(AplikTest, PrintAllPrintsEveryFormInDesktopOrderCheckingTheFirstOnly)
{
    Start();
    QStringList log;
    // Inserted as C, B, A so that the expected order A, B, C differs from the order of insertion.
    // The plain window stands between the forms to show that it is passed over and does not break
    // the batch.
    App->InsertWindow(new TFormularzDrukowany(QStringLiteral("C"), log));
    App->InsertWindow(new TWindow(TRect{{0, 0}, {20, 5}}, QStringLiteral("kalkulator"), wnNoNumber));
    App->InsertWindow(new TFormularzDrukowany(QStringLiteral("B"), log));
    App->InsertWindow(new TFormularzDrukowany(QStringLiteral("A"), log));
    TEvent e{};
    e.What = evCommand;
    e.Command = rvcm::DrukujWszystkie;
    App->HandleEvent(e);
    // The handler clears the event, so no other view acts on the same command.
    EXPECT_EQ(e.What, evNothing);
    // the last inserted is the first on the desktop
    EXPECT_EQ(log, QStringList({QStringLiteral("A kontrola=1 kolejny=0"), QStringLiteral("B kontrola=0 kolejny=1"),
                                QStringLiteral("C kontrola=0 kolejny=1")}));
}

// The help file's pages by help context: a context without its own page
// shows the contents page; comments and the text before the first page are
// not shown.
TEST(AplikPomoc, APageIsFoundByItsContextElseTheContentsPage)
{
    // A page starts at its number in square brackets, the next line is its title and the rest is
    // its text. The second page ends its lines with CR LF, and the CR must not remain in the title
    // or the text. The blank line before [557] does not count as text of the first page, but the
    // blanks that begin a line are kept.
    const QString plik = QStringLiteral("# komentarz\nprzed stronami\n[556]\nSpis treści\n linia 1\n# ukryta\n\n"
                                        "[557]\r\nEdycja\r\n Tab: następne pole\r\n");
    struct Case {
        uint32_t Kontekst;
        const char* Tytul;
        QStringList Linie;
    } cases[] = {
        {556, "Spis treści", {QStringLiteral(" linia 1")}},
        {557, "Edycja", {QStringLiteral(" Tab: następne pole")}},
        {633, "Spis treści", {QStringLiteral(" linia 1")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Kontekst);
        // A new page object for each case, so no lines can remain from the one before.
        TRvPomocStrona s;
        ASSERT_TRUE(RvPomocStrona(plik, c.Kontekst, s));
        EXPECT_EQ(s.Tytul, QString::fromUtf8(c.Tytul));
        EXPECT_EQ(s.Linie, c.Linie);
    }
    TRvPomocStrona s;
    // Neither page 600 nor the contents page 556 is in this text, so there is nothing to fall back
    // on and the result is false. An empty text fails in the same way.
    EXPECT_FALSE(RvPomocStrona(QStringLiteral("[557]\nEdycja\n"), 600, s));
    EXPECT_FALSE(RvPomocStrona(QString(), 556, s));
}

// Every help context of the Pomoc commands has a page of its own in the
// shipped help file.
TEST(AplikPomoc, TheShippedHelpFileHasAPageForEveryHelpCommand)
{
    // The folder is fixed when the test is built, so the file is found whatever directory the test
    // is run from.
    QFile f(QStringLiteral(CARV_SOURCE_DIR "/data/help/rv.hlp"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString tekst = QString::fromUtf8(f.readAll());
    // A context without a page still gives true, with the contents page in its place. Collecting
    // the titles uncovers that: one missing page would repeat "Spis treści" and leave fewer than
    // five different titles.
    QSet<QString> tytuly;
    for (uint32_t kontekst : {556u, 557u, 558u, 1000u, 586u}) {
        TRvPomocStrona s;
        ASSERT_TRUE(RvPomocStrona(tekst, kontekst, s)) << kontekst;
        EXPECT_FALSE(s.Linie.isEmpty()) << kontekst;
        tytuly.insert(s.Tytul);
    }
    EXPECT_EQ(tytuly.size(), 5);
    TRvPomocStrona spis;
    ASSERT_TRUE(RvPomocStrona(tekst, 556, spis));
    EXPECT_EQ(spis.Tytul, QStringLiteral("Spis treści"));
}
