// Dialogs, push buttons and the input line, driven with events on a memory
// console.

#include "platform/rtl/AnsiCodePage.h"
#include "textui/TvClipboard.h"

#include <QFile>
#include <QClipboard>
#include <QGuiApplication>
#include <memory>

#include "DialogFixture.h"

#include <cstring>
#include <vector>

namespace {

// Runs dialogs in two ways. Some tests queue keys and let ExecView run its modal loop until a
// command ends it; others send single events to a dialog and look at the state it leaves. A dialog
// owns the controls inserted into it, so a test frees only the dialog. The later tests use one
// short input line in a fixture and add the clipboard, a validator, data records and streams
// around it.
constexpr uint32_t cmOther = 300;

// Keeps the commands the dialog saw.
class TLogDialog : public TDialog {
public:
    using TDialog::TDialog;
    // The command is logged before the base class runs, because handling may clear the event.
    // Commands that end the dialog and those it ignores are therefore both in the log.
    void HandleEvent(TEvent& event) override
    {
        if (event.What == evCommand)
            Commands.push_back(event.Command);
        TDialog::HandleEvent(event);
    }
    std::vector<uint32_t> Commands;
};

// Shortcuts into one dialog. The dialog owns the controls, so the pointers are dead once it is
// freed.
struct TDialogParts {
    TLogDialog* Dialog;
    TInputLine* Line;
    TButton* Ok;
    TButton* Other;
};

// Builds a dialog with a line, a default OK button and, if wanted, an ordinary button whose
// command does not end the dialog. It is not yet on the desktop: a test either executes it or
// inserts it. The order of insertion is also the Tab order.
TDialogParts MakeDialog(bool withOther = true)
{
    // The braces set every pointer to null, so Other is null in a dialog made without it.
    TDialogParts p{};
    p.Dialog = new TLogDialog(TRect{{10, 3}, {60, 15}}, QStringLiteral("Próba"));
    p.Line = new TInputLine(TRect{{3, 2}, {30, 3}}, 20);
    p.Dialog->Insert(p.Line);
    p.Ok = new TButton(TRect{{3, 8}, {13, 10}}, QStringLiteral("O~K~"), cmOK, bfDefault);
    p.Dialog->Insert(p.Ok);
    if (withOther) {
        p.Other = new TButton(TRect{{15, 8}, {25, 10}}, QStringLiteral("~I~nny"), cmOther, bfNormal);
        p.Dialog->Insert(p.Other);
    }
    return p;
}

TEST_F(DialogTest, EnterPressesTheDefaultButtonWhileALineHasTheFocus)
{
    TDialogParts p = MakeDialog();
    p.Line->Select();
    // Keys are queued before ExecView, which returns only when a command ends the dialog; with an
    // empty queue it would keep waiting.
    PushEnter();
    // The line has no use for Enter, so the default button takes it, and its command becomes the
    // result.
    EXPECT_EQ(DeskTop->ExecView(p.Dialog), cmOK);
    EXPECT_TRUE(p.Ok->AmDefault);
    // ExecView hands the dialog back to the caller, who still has to free it.
    p.Dialog->Free();
}

TEST_F(DialogTest, EnterPressesTheFocusedOrdinaryButton)
{
    TDialogParts p = MakeDialog();
    p.Other->Select();
    PushEnter();
    // Enter only sends cmOther, which does not end the dialog, so Esc is needed to leave the loop.
    PushEsc();
    EXPECT_EQ(DeskTop->ExecView(p.Dialog), cmCancel);
    EXPECT_EQ(p.Dialog->Commands, (std::vector<uint32_t>{cmOther, cmCancel}));
    // The focused button held the default role; leaving it gives it back.
    p.Dialog->SetState(sfFocused, true);
    p.Other->Select();
    // An ordinary button becomes the default while it has the focus, and OK gives the role up.
    // When the line takes the focus, OK has it again.
    EXPECT_TRUE(p.Other->AmDefault);
    EXPECT_FALSE(p.Ok->AmDefault);
    p.Line->Select();
    EXPECT_FALSE(p.Other->AmDefault);
    EXPECT_TRUE(p.Ok->AmDefault);
    p.Dialog->Free();
}

TEST_F(DialogTest, TabVisitsTheControlsInTheOrderTheyWereInserted)
{
    TDialogParts p = MakeDialog();
    p.Dialog->SetState(sfFocused, true);
    p.Line->Select();
    // Starting from the line, three Tabs come back to it and the fourth shows that the cycle goes
    // on.
    const std::vector<TView*> forwards{p.Ok, p.Other, p.Line, p.Ok};
    for (TView* expected : forwards) {
        TEvent tab = KeyEv(kbTab);
        p.Dialog->HandleEvent(tab);
        EXPECT_EQ(p.Dialog->Current, expected);
    }
    // The first loop ended on OK, so Shift+Tab begins from there.
    const std::vector<TView*> backwards{p.Line, p.Other, p.Ok};
    for (TView* expected : backwards) {
        TEvent tab = KeyEv(kbShiftTab);
        p.Dialog->HandleEvent(tab);
        EXPECT_EQ(p.Dialog->Current, expected);
    }
    p.Dialog->Free();
}

TEST_F(DialogTest, EscCancelsAModalDialogWithoutACancelButton)
{
    // Without the second button no control offers cmCancel; it can only come from the dialog's own
    // handling of Esc.
    TDialogParts p = MakeDialog(false);
    PushEsc();
    EXPECT_EQ(DeskTop->ExecView(p.Dialog), cmCancel);
    // Not modal: the commands pass on without ending anything.
    p.Dialog->EndState = 0;
    TEvent e{};
    e.What = evCommand;
    e.Command = cmOK;
    p.Dialog->HandleEvent(e);
    // The event is left uncleared, so an owner can still act on it, and EndState stays 0 because
    // no modal loop is waiting.
    EXPECT_EQ(e.What, evCommand);
    EXPECT_EQ(p.Dialog->EndState, 0u);
    p.Dialog->Free();
}

TEST_F(DialogTest, ButtonHotKeysAndDisabledButtons)
{
    TDialogParts p = MakeDialog();
    DeskTop->Insert(p.Dialog);
    p.Line->Select();
    // Alt+I anywhere in the dialog; the plain letter only after the line had
    // its chance (the line takes the letter itself).
    EXPECT_TRUE(Send(p.Dialog, GetAltCode(u'I')));
    // A press posts its command instead of acting at once. Taking it out here leaves nothing
    // behind for the next check.
    EXPECT_EQ(TakePosted().Command, cmOther);
    EXPECT_TRUE(Send(p.Dialog, u'i'));
    EXPECT_EQ(p.Line->Data, QStringLiteral("i"));
    EXPECT_NE(TakePosted().Command, cmOther);

    // A disabled command disables its button: no hot key, no cmDefault.
    const uint32_t cmLocal = 200;
    // Disabled before the button is made, so the button is created disabled.
    TView::DisableCommand(cmLocal);
    auto* b = new TButton(TRect{{30, 8}, {40, 10}}, QStringLiteral("~Z~apisz"), cmLocal, bfNormal);
    p.Dialog->Insert(b);
    EXPECT_TRUE(b->GetState(sfDisabled));
    // Set by hand so that the disabled state alone can be what stops the button from answering
    // cmDefault.
    b->AmDefault = true;
    TEvent e = Broadcast(cmDefault);
    b->HandleEvent(e);
    EXPECT_EQ(e.What, evBroadcast) << "a disabled button ignores cmDefault";
    EXPECT_FALSE(Send(p.Dialog, GetAltCode(u'Z')));
    // The button does not follow this by itself; it looks again when cmCommandSetChanged arrives,
    // which the test delivers. Enabling also leaves the command set as other tests expect it.
    TView::EnableCommand(cmLocal);
    e = Broadcast(cmCommandSetChanged);
    b->HandleEvent(e);
    EXPECT_FALSE(b->GetState(sfDisabled));
    EXPECT_TRUE(Send(p.Dialog, GetAltCode(u'Z')));
    EXPECT_EQ(TakePosted().Command, cmLocal);
    p.Dialog->Free();
}

TEST_F(DialogTest, ButtonDrawingAndBroadcastPress)
{
    auto* d = new TDialog(TRect{{0, 0}, {40, 10}}, QStringLiteral("D"));
    auto* b = new TButton(TRect{{2, 2}, {12, 4}}, QStringLiteral("O~K~"), 400, bfDefault | bfBroadcast);
    d->Insert(b);
    DeskTop->Insert(d);
    // The shadow takes the last column and the lower row of the button's rectangle, so of 10 by 2
    // cells the face is nine cells in the upper row.
    d->DrawView();
    // Desktop from row 1: the button's rows are 3 and 4 of the screen.
    EXPECT_EQ(ScreenRow(3).mid(2, 10), QStringLiteral("    OK   ▄"));
    EXPECT_EQ(ScreenRow(4).mid(2, 10), QStringLiteral("  ▀▀▀▀▀▀▀▀"));
    // Broadcasting: the owner hears the command with the button.
    struct TListener : TView {
        // Invisible and open to broadcasts only. It has to be in the same dialog as the button to
        // hear it.
        TListener() : TView(TRect{{0, 0}, {0, 0}}) { EventMask = evBroadcast; }
        void HandleEvent(TEvent& e) override
        {
            if (e.What == evBroadcast && e.Command == 400)
                From = e.InfoPtr;
        }
        void* From = nullptr;
    };
    auto* l = new TListener();
    d->Insert(l);
    // With bfBroadcast the command goes out during Press itself, so it can be checked without
    // running an event loop.
    b->Press();
    EXPECT_EQ(l->From, b);
    d->Free();
}

TEST_F(DialogTest, InputLineShowsTwoCellsLessThanItsWidth)
{
    auto* d = new TDialog(TRect{{0, 0}, {50, 6}}, QString());
    auto* line = new TInputLine(TRect{{2, 2}, {42, 3}}, 60);
    d->Insert(line);
    DeskTop->Insert(d);
    // The line is 40 cells wide, and one cell at each end is kept for the scroll arrows.
    EXPECT_EQ(line->DisplayWidth(), 38);
    QString text;
    // Neighbouring letters differ, so text shown one position off would not match.
    for (int i = 0; i < 50; ++i)
        text += QChar(u'a' + i % 26);
    line->Data = text;
    line->SelectAll(false);
    d->DrawView();
    const QString row = ScreenRow(3);  // the dialog starts on screen row 1
    // Screen column 3 is the line's left edge at 2 plus the arrow cell.
    EXPECT_EQ(row.mid(3, 38), text.left(38));
    // Twelve of the 50 characters do not fit, so the right arrow shows in the cell after the text.
    EXPECT_EQ(row.at(3 + 38), QChar(u'►'));
    EXPECT_EQ(row.at(2), QChar(u' ')) << "no left arrow while not scrolled";
    // End scrolls so that the cursor stays in the last text cell.
    line->Select();
    d->SetState(sfFocused, true);
    Send(line, kbEnd);
    // The text scrolls just far enough to show its last 38 characters, from position 12. The
    // cursor cell is then 50 - 12 + 1 = 39, the 1 being the arrow cell.
    EXPECT_EQ(line->FirstPos, 50 - 38);
    EXPECT_EQ(line->Cursor.X, 39);
    EXPECT_TRUE(line->CanScroll(-1));
    EXPECT_FALSE(line->CanScroll(1));
    d->Free();
}

TEST_F(DialogTest, GetDataWritesPolishLettersAsAnsiBytes)
{
    TInputLine line(TRect{{0, 0}, {20, 1}}, 10);
    // Ten characters plus the length byte.
    EXPECT_EQ(line.DataSize(), 11);
    line.Data = QStringLiteral("Łódź ąę");
    unsigned char rec[12];
    // The fill shows which bytes GetData wrote. The record is one byte longer than DataSize, and
    // that last byte must still be 0xEE afterwards.
    std::memset(rec, 0xEE, sizeof rec);
    line.GetData(rec);
    // One length byte, seven characters and three zeros make the 11 bytes of DataSize.
    const unsigned char expected[] = {7, 0xA3, 0xF3, 'd', 0x9F, ' ', 0xB9, 0xEA, 0, 0, 0, 0xEE};
    EXPECT_EQ(0, std::memcmp(rec, expected, sizeof expected)) << "length byte, cp1250 bytes, zeros to DataSize";

    TInputLine back(TRect{{0, 0}, {20, 1}}, 10);
    back.SetData(rec);
    EXPECT_EQ(back.Data, line.Data);
    EXPECT_EQ(back.SelEnd, 7) << "SetData selects all";

    // A length byte larger than the field is cut to the field.
    unsigned char bad[11] = {200, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j'};
    // 200 is cut to MaxLen, so ten characters are taken and nothing past the array is read.
    back.SetData(bad);
    EXPECT_EQ(back.Data, QStringLiteral("abcdefghij"));
}

TEST_F(DialogTest, ShortDataRecordsAreRefused)
{
    auto* d = new TDialog(TRect{{0, 0}, {40, 8}}, QString());
    d->Insert(new TInputLine(TRect{{1, 1}, {20, 2}}, 10));
    d->Insert(new TInputLine(TRect{{1, 3}, {20, 4}}, 5));
    // The controls' records are joined: 10 + 1 bytes for the first line and 5 + 1 for the second.
    EXPECT_EQ(d->DataSize(), 17);
    // One byte short of 17, filled with a pattern so that even a partial write would show.
    QByteArray rec(16, '\x55');
    EXPECT_THROW(GetDataChecked(d, rec.data(), size_t(rec.size())), EDataRecordError);
    EXPECT_EQ(rec, QByteArray(16, '\x55')) << "nothing written";
    EXPECT_THROW(SetDataChecked(d, rec.constData(), size_t(rec.size())), EDataRecordError);
    // EXPECT_THROW drops the exception, so the call is repeated to read its message.
    try {
        SetDataChecked(d, rec.constData(), size_t(rec.size()));
    } catch (const EDataRecordError& e) {
        EXPECT_STREQ(e.what(), "Rekord danych ma 16 bajtów, a kontrolki potrzebują 17.");
    }
    // The program refuses to run a dialog over a short record.
    QByteArray small(5, '\0');
    auto* d2 = new TDialog(TRect{{0, 0}, {40, 8}}, QString());
    d2->Insert(new TInputLine(TRect{{1, 1}, {20, 2}}, 10));
    // This dialog needs 11 bytes and gets 5; the size is checked before the dialog runs, so no key
    // has to be queued.
    EXPECT_THROW(App->ExecuteDialog(d2, small.data(), size_t(small.size())), EDataRecordError);
    QByteArray ok(17, '\0');
    // The first line has bytes 0 to 10 and the second 11 to 16. Lengths 2 and 1 stand at offsets 0
    // and 11, each followed by its characters.
    ok[0] = 2;
    ok[1] = 'x';
    ok[2] = 'y';
    ok[11] = 1;
    ok[12] = 'z';
    SetDataChecked(d, ok.constData(), size_t(ok.size()));
    // Filled with another value, so equality proves that every byte was written, the zeros behind
    // the texts included.
    QByteArray out(17, '\x77');
    GetDataChecked(d, out.data(), size_t(out.size()));
    EXPECT_EQ(out, ok);
    d->Free();
}

// Gives each test a focused input line of at most 8 characters in a dialog on the desktop. The
// short limit lets a test fill the line with a few keys. TearDown frees the dialog, and the line
// with it.
class InputLineTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        D = new TDialog(TRect{{0, 0}, {40, 6}}, QString());
        Line = new TInputLine(TRect{{2, 2}, {22, 3}}, 8);
        D->Insert(Line);
        DeskTop->Insert(D);
        Line->Select();
    }
    void TearDown() override
    {
        D->Free();
        DialogTest::TearDown();
    }
    TDialog* D = nullptr;
    TInputLine* Line = nullptr;
};

TEST_F(InputLineTest, TypingEditingAndTheMaximumLength)
{
    Type(D, QStringLiteral("zażółć"));
    EXPECT_EQ(Line->Data, QStringLiteral("zażółć"));
    EXPECT_EQ(Line->CurPos, 6);
    // Six characters are in and the limit is 8, so x and y fit and z is dropped.
    Type(D, QStringLiteral("xyz"));
    EXPECT_EQ(Line->Data, QStringLiteral("zażółćxy")) << "stops at MaxLen";
    EXPECT_FALSE(Send(D, 0x0D)) << "Enter is not a text character";
    // Overwrite mode replaces the character at the cursor, even in a full line.
    Send(D, kbHome);
    Send(D, kbIns);
    EXPECT_TRUE(Line->GetState(sfCursorIns));
    Type(D, QStringLiteral("Z"));
    EXPECT_EQ(Line->Data, QStringLiteral("Zażółćxy"));
    // Ins is a toggle; this returns to insert mode for the steps below.
    Send(D, kbIns);
    // Backspace, Del, words.
    Send(D, kbEnd);
    Send(D, kbBack);
    EXPECT_EQ(Line->Data, QStringLiteral("Zażółćx"));
    Send(D, kbHome);
    Send(D, kbDel);
    EXPECT_EQ(Line->Data, QStringLiteral("ażółćx"));
    Line->Data = QStringLiteral("ab cd-ef");
    // Writing Data leaves the cursor where it was, so it has to be set as well.
    Line->CurPos = 0;
    // A word starts after a character that is not a word character, and the hyphen counts as one:
    // the stops in "ab cd-ef" are 3 and 6, then the end at 8.
    Send(D, kbCtrlRight);
    EXPECT_EQ(Line->CurPos, 3);
    Send(D, kbCtrlRight);
    EXPECT_EQ(Line->CurPos, 6);
    Send(D, kbCtrlRight);
    EXPECT_EQ(Line->CurPos, 8) << "no further word: the end";
    Send(D, kbCtrlLeft);
    EXPECT_EQ(Line->CurPos, 6);
}

TEST_F(InputLineTest, ShiftKeysSelectAndPlainKeysCollapse)
{
    Type(D, QStringLiteral("abcdef"));
    Send(D, kbHome);
    EXPECT_EQ(Line->SelStart, Line->SelEnd);
    // The third argument holds the Shift state, and bit 1 of it stands for a held Shift key.
    Send(D, kbRight, kbShiftBits & 1);
    Send(D, kbRight, 1);
    EXPECT_EQ(Line->SelStart, 0);
    EXPECT_EQ(Line->SelEnd, 2);
    // The selection keeps its fixed end at 0 while the cursor moves, so Shift+Home empties it and
    // Shift+End stretches it to 6.
    Send(D, kbHome, 1);
    Send(D, kbEnd, 1);
    EXPECT_EQ(Line->SelStart, 0);
    EXPECT_EQ(Line->SelEnd, 6) << "Shift+End after Shift+Home selects the whole text";
    Send(D, kbLeft);
    EXPECT_EQ(Line->SelStart, Line->SelEnd);
    // Without Shift, Left still moves one character from 6 and drops the selection.
    EXPECT_EQ(Line->CurPos, 5);
    // Typing over a selection replaces it.
    Send(D, kbHome, 1);
    // Shift+Home from position 5 selected "abcde"; the typed letter takes its place and only "f"
    // stays.
    Type(D, QStringLiteral("X"));
    EXPECT_EQ(Line->Data, QStringLiteral("Xf"));
}

TEST_F(InputLineTest, ClipboardKeysAndTheChangedBroadcast)
{
    int changes = 0;
    struct TWatch : TView {
        explicit TWatch(int& n) : TView(TRect{{0, 0}, {0, 0}}), N(n) { EventMask = evBroadcast; }
        void HandleEvent(TEvent& e) override
        {
            if (e.What == evBroadcast && e.Command == cmInputLineChanged)
                ++N;
        }
        int& N;
    };
    // The watch sits in the program and not in the dialog, so the broadcast has to travel beyond
    // the line's owner to be counted.
    App->Insert(new TWatch(changes));
    Type(D, QStringLiteral("abcd"));
    EXPECT_EQ(changes, 4);
    Send(D, kbHome);
    Send(D, kbRight, 1);
    Send(D, kbRight, 1);
    Send(D, kbCtrlC);
    EXPECT_EQ(TvClipboardGetText(), QStringLiteral("ab"));
    EXPECT_EQ(changes, 4) << "copying changes nothing";
    // End drops the selection; otherwise the paste would replace "ab" instead of adding to the
    // text.
    Send(D, kbEnd);
    Send(D, kbCtrlV);
    EXPECT_EQ(Line->Data, QStringLiteral("abcdab"));
    // The first of these pastes fills the line to its 8 characters, and the second finds no room.
    Send(D, kbCtrlV);
    Send(D, kbCtrlV);
    EXPECT_EQ(Line->Data, QStringLiteral("abcdabab")) << "only what fits";
    EXPECT_EQ(Line->CurPos, 8);
    Send(D, kbHome, 1);
    Send(D, kbCtrlX);
    EXPECT_EQ(Line->Data, QString());
    EXPECT_EQ(TvClipboardGetText(), QStringLiteral("abcdabab"));
    // Four typed letters, two pastes that changed the text and one cut. The paste into the full
    // line sent nothing.
    EXPECT_EQ(changes, 7);
    TvClipboardSetText(QString());
    Send(D, kbCtrlV);
    EXPECT_EQ(Line->Data, QString()) << "an empty clipboard pastes nothing";
}

// Copy and paste of Polish text through the system clipboard: the terminal
// is offered the text (OSC 52), Qt's clipboard takes it when the program has
// a QGuiApplication, and without either the text kept in the process pastes.
class ClipboardTest : public InputLineTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ClipboardTest, PolishTextArrivesUnchanged)
{
    const bool withQt = GetParam();
    std::unique_ptr<QGuiApplication> app;
    // QGuiApplication keeps referring to argc and argv for as long as it lives, so they must
    // outlast it; static storage does that for both runs.
    static int argc = 1;
    static char name[] = "test_textui";
    static char* argv[] = {name, nullptr};
    if (withQt) {
        // The offscreen platform needs no display, so this also runs on a machine without one.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    // The text has 13 characters, more than the fixture's line of 8 takes, so the test adds a
    // longer line.
    auto* wide = new TInputLine(TRect{{2, 3}, {38, 4}}, 40);
    D->Insert(wide);
    wide->Select();
    const QString text = QStringLiteral("Karta 100% zł");
    Type(D, text);
    Send(D, kbHome, 1);
    Send(D, kbCtrlC);
    EXPECT_EQ(Con->ClipboardText(), text) << "offered to the terminal";
    if (withQt) {
        EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
    }
    // End drops the selection and Shift+Home makes it again, now for the cut. The text pasted
    // below can then only come from the clipboard.
    Send(D, kbEnd);
    Send(D, kbHome, 1);
    Send(D, kbCtrlX);
    ASSERT_EQ(wide->Data, QString());
    Send(D, kbCtrlV);
    EXPECT_EQ(wide->Data, text);
    if (withQt) {
        // Text another program put on the system clipboard.
        QGuiApplication::clipboard()->setText(QStringLiteral("Łódź żółw"));
        Send(D, kbHome, 1);
        Send(D, kbCtrlV);
        EXPECT_EQ(wide->Data, QStringLiteral("Łódź żółw"));
        QGuiApplication::clipboard()->clear();
    }
    // The text kept in the process outlives the test, so it is emptied for the next one.
    TvClipboardSetText(QString());
}

INSTANTIATE_TEST_SUITE_P(Systems, ClipboardTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // The names become part of the test names, where only letters, digits
                             // and underscores are allowed.
                             return std::string(info.param ? "QtClipboard" : "TerminalOnly");
                         });

// The application object of a text-mode program: Qt's windowing only with a
// display, falling back when the display cannot be reached, and the platform
// choice is not left in the environment of programs run later.
TEST(TextModeApplication, GuiOnlyWithADisplay)
{
    // Kept so that the end of the test can put the three variables back; later tests in this
    // process see the same environment.
    const QByteArray display = qgetenv("DISPLAY"), wayland = qgetenv("WAYLAND_DISPLAY"),
                     platform = qgetenv("QT_QPA_PLATFORM");
    static int argc = 1;
    static char name[] = "test_textui";
    static char* argv[] = {name, nullptr};
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("QT_QPA_PLATFORM");
    qunsetenv("DISPLAY");
    {
        // The block destroys the application before the next one is made, since Qt allows only one
        // at a time.
        auto app = CreateTextModeApplication(argc, argv);
        EXPECT_EQ(qobject_cast<QGuiApplication*>(app.get()), nullptr) << "no display: no windowing";
    }
    // a display nothing listens on (other tests may run their X servers meanwhile)
    int unused = 997;
    // Goes down from 997 until no socket file of an X server has that number, stopping at 100.
    while (unused > 100 && QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(unused)))
        --unused;
    qputenv("DISPLAY", ":" + QByteArray::number(unused));
    {
        auto app = CreateTextModeApplication(argc, argv);
        ASSERT_NE(qobject_cast<QGuiApplication*>(app.get()), nullptr);
        // The display was named but could not be reached, so the offscreen platform was chosen,
        // and the variable that chooses it is gone again.
        EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
        EXPECT_FALSE(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"));
    }
    auto restore = [](const char* var, const QByteArray& v) {
        // qgetenv gives a null array for a variable that was not set. That case must remove the
        // variable, because setting it to an empty string is a different state.
        if (v.isNull())
            qunsetenv(var);
        else
            qputenv(var, v);
    };
    restore("DISPLAY", display);
    restore("WAYLAND_DISPLAY", wayland);
    restore("QT_QPA_PLATFORM", platform);
}

// Accepts digits only; remembers its errors.
class TDigits : public TValidator {
public:
    // Runs on the text as it would be after a key. An empty text passes, so the line can be
    // cleared while editing; IsValid is stricter and also asks for at least one digit.
    bool IsValidInput(QString& text, bool) override
    {
        for (QChar c : text)
            if (!c.isDigit())
                return false;
        return true;
    }
    bool IsValid(const QString& text) override { return !text.isEmpty() && IsValidInputConst(text); }
    void Error() override { ++Errors; }
    int Errors = 0;

private:
    // Takes a copy, because IsValidInput wants a text it may change and IsValid has only a const
    // one.
    bool IsValidInputConst(QString text) { return IsValidInput(text, true); }
};

TEST_F(InputLineTest, AValidatorRefusesKeysAndKeepsTheFocus)
{
    auto* v = new TDigits();
    Line->SetValidatorChecked(v);
    EXPECT_TRUE(Line->GetOption(ofValidate));
    // Only the refused key is lost: the letter leaves no gap and the cursor ends after the three
    // digits.
    Type(D, QStringLiteral("12a3"));
    EXPECT_EQ(Line->Data, QStringLiteral("123"));
    EXPECT_EQ(Line->CurPos, 3);
    Line->Data.clear();
    Line->CurPos = 0;
    // An empty line passes as input but not as a finished value, so Valid fails and calls Error
    // once.
    EXPECT_FALSE(Line->Valid(cmOK));
    EXPECT_EQ(v->Errors, 1);
    // Cancelling skips the validator, so a user can always leave a dialog with a wrong entry.
    EXPECT_TRUE(Line->Valid(cmCancel));
    EXPECT_TRUE(D->Valid(cmCancel));
    // The dialog asks its subviews, so one invalid line keeps it open.
    EXPECT_FALSE(D->Valid(cmOK));
    Line->SetValidatorChecked(nullptr);
    // The option follows the validator in both directions, and without one the empty line is
    // valid.
    EXPECT_FALSE(Line->GetOption(ofValidate));
    EXPECT_TRUE(Line->Valid(cmOK));
}

TEST_F(InputLineTest, FirstPositionNotification)
{
    std::vector<int> seen;
    Line->OnFirstPosChanged = [&](TInputLine*, int32_t& p) { seen.push_back(p); };
    Line->SetFirstPos(3);
    Line->DisableFirstPosNotify();
    Line->SetFirstPos(5);
    Line->EnableFirstPosNotify();
    Line->SetFirstPos(1);
    // The move to 5 took effect but fell between Disable and Enable, so it was not reported, not
    // even later.
    EXPECT_EQ(seen, (std::vector<int>{3, 1}));
    EXPECT_EQ(Line->GetFirstPos(), 1);
    Line->OnFirstPosChanged = nullptr;  // `seen` goes before the dialog
}

TEST_F(InputLineTest, ClicksOnTheArrowsAndDoubleClick)
{
    Line->Data = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123");
    // The text has 30 characters and was written past the fixture's limit of 8, so the limit is
    // raised to fit it.
    Line->MaxLen = 40;
    Line->SelectAll(false);
    Line->SetFirstPos(5);
    // Queues a press and its release, then hands the press to the dialog. The second GetEvent
    // takes a release the line did not use itself, so the next click starts with an empty queue.
    auto click = [&](int x) {
        const TPoint at = Line->MakeGlobal({x, 0});
        Mouse(at.X, at.Y, FROM_LEFT_1ST_BUTTON_PRESSED);
        Mouse(at.X, at.Y, 0);
        TEvent e{};
        App->GetEvent(e);
        EXPECT_EQ(e.What, evMouseDown);
        D->HandleEvent(e);
        App->GetEvent(e);  // the release, if the line left it
        return e;
    };
    click(0);
    EXPECT_EQ(Line->FirstPos, 4) << "the left arrow scrolls while the text is scrolled";
    Line->SetFirstPos(0);
    click(0);
    EXPECT_EQ(Line->FirstPos, 0) << "nothing to scroll: the click puts the cursor";
    EXPECT_EQ(Line->CurPos, 0);
    click(4);
    // Cell 4 less the arrow cell is text position 3, as the line is not scrolled.
    EXPECT_EQ(Line->CurPos, 3);
    EXPECT_EQ(Line->SelStart, Line->SelEnd);
    // A second press soon after the first is a double click: all selected.
    const TPoint at = Line->MakeGlobal({6, 0});
    Mouse(at.X, at.Y, FROM_LEFT_1ST_BUTTON_PRESSED);
    Mouse(at.X, at.Y, 0);
    Mouse(at.X, at.Y, FROM_LEFT_1ST_BUTTON_PRESSED);
    Mouse(at.X, at.Y, 0);
    // Four turns cover two presses and two releases. Only presses go to the dialog; when the line
    // took the releases itself, the remaining turns bring none.
    for (int i = 0; i < 4; ++i) {
        TEvent e{};
        App->GetEvent(e);
        if (e.What == evMouseDown)
            D->HandleEvent(e);
    }
    EXPECT_EQ(Line->SelStart, 0);
    // The whole text of 30 characters, not just the part on the screen.
    EXPECT_EQ(Line->SelEnd, 30);
}

TEST_F(DialogTest, DialogStoredAndLoaded)
{
    auto* d = new TDialog(TRect{{0, 0}, {40, 8}}, QStringLiteral("Zapis"));
    auto* line = new TInputLine(TRect{{1, 1}, {20, 2}}, 12);
    line->Data = QStringLiteral("źdźbło");
    d->Insert(line);
    d->Insert(new TButton(TRect{{1, 4}, {11, 6}}, QStringLiteral("O~K~"), cmOK, bfDefault));
    TMemoryStream s;
    StreamPutObject(s, d);
    // The original is gone before the loading starts, so nothing in the copy can depend on it.
    d->Free();
    s.SetPosition(0);
    auto* back = dynamic_cast<TDialog*>(StreamGetObject(s));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Title, QStringLiteral("Zapis"));
    EXPECT_EQ(back->Palette, dpGrayDialog);
    auto* b = dynamic_cast<TButton*>(back->At(1));  // the front view first
    auto* l = dynamic_cast<TInputLine*>(back->At(2));
    ASSERT_NE(l, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(l->Data, QStringLiteral("źdźbło"));
    EXPECT_EQ(l->MaxLen, 12);
    // The title is stored with its tildes, so the loaded button still has its hot key.
    EXPECT_EQ(b->Title, QStringLiteral("O~K~"));
    EXPECT_EQ(b->Flags, bfDefault);
    back->Free();
}

TEST(DialogChars, HotKeysAndCharacterClasses)
{
    EXPECT_EQ(HotKey(QStringLiteral("~T~ak")), u'T');
    // The hot key comes back in upper case, Polish letters included, whatever the case in the
    // title.
    EXPECT_EQ(HotKey(QStringLiteral("An~u~luj")), u'U');
    EXPECT_EQ(HotKey(QStringLiteral("~ż~ółty")), u'Ż');
    EXPECT_EQ(HotKey(QStringLiteral("bez")), 0);
    // One tilde at the end has no letter after it, so it gives no hot key.
    EXPECT_EQ(HotKey(QStringLiteral("koniec~")), 0);
    EXPECT_EQ(HotKey(QString()), 0);
    EXPECT_TRUE(IsInputChar(u'ł'));
    EXPECT_TRUE(IsInputChar(u' '));
    EXPECT_TRUE(IsInputChar(u'%'));
    EXPECT_FALSE(IsInputChar(QChar(0x0D)));
    EXPECT_TRUE(IsWordChar(u'_'));
    // This is why Ctrl+Right stops after the hyphen in "cd-ef".
    EXPECT_FALSE(IsWordChar(u'-'));
}

}  // namespace
