// Message boxes and the framework texts, run modally on a memory console: a
// program object looks at the box while it waits for input and answers it.

#include "framework/HbExcept.h"
#include "platform/rtl/ResStrings.h"
#include "textui/App.h"
#include "textui/Controls.h"
#include "textui/Editors.h"
#include "textui/MsgBox.h"
#include "textui/TvTexts.h"

#include "TextuiFixture.h"

#include <QSet>
#include <algorithm>
#include <functional>

namespace {

// A program whose idle pass runs a hook once. Modal boxes idle through the same program object
// while they wait for input, so the hook gets to look at a box that is blocking the caller.
class TProbeProgram : public TProgram {
public:
    void Idle() override
    {
        TProgram::Idle();
        if (OnIdle) {
            // The hook is taken out and cleared before it runs, so that it can install the next
            // one; clearing afterwards would wipe it, and RunThroughTheBox depends on this. A
            // moved-from std::function has no defined content, hence the explicit null.
            auto f = std::move(OnIdle);
            OnIdle = nullptr;
            f();
        }
    }
    std::function<void()> OnIdle;
};

// A snapshot taken while the box is open, since the box no longer exists when MessageBox returns.
// Owner is kept for comparing pointers.
struct TSeen {
    TPoint Origin{-1, -1};
    TPoint Size{0, 0};
    TGroup* Owner = nullptr;
    QString Title;
    QStringList Buttons;  // titles in insertion order
    QString Focused;
    QStringList Screen;
};

class MsgBoxTest : public TextuiTest {
protected:
    void SetUp() override
    {
        TextuiTest::SetUp();
        RegisterControlsTypes();
        // The texts are global and PolishTextsAfterTheInstaller replaces them, so they are put
        // back to the English defaults here and again in TearDown.
        RtlResetResStrings();
        MessagesPrepareTexts();
        InitVideo();
        App = new TProbeProgram();
    }
    void TearDown() override
    {
        App->Free();
        DoneVideo();
        RtlResetResStrings();
        MessagesPrepareTexts();
        ExceptionDisplay = nullptr;
        TextuiTest::TearDown();
    }
    struct TPress {
        uint16_t Vk, Scan;
        char16_t Ch;
        uint32_t State;
    };
    static constexpr TPress Esc{VK_ESCAPE, 0x01, 0x1B, 0};
    static constexpr TPress Enter{VK_RETURN, 0x1C, 0x0D, 0};
    static constexpr TPress Right{VK_RIGHT, 0x4D, 0, ENHANCED_KEY};
    // On the first idle pass: look at the box, then type the keys.
    void AnswerWith(std::vector<TPress> keys)
    {
        // The keys are captured by copy because the hook runs after AnswerWith has returned,
        // inside the modal loop. A failing ASSERT leaves just the hook, so the keys would then not
        // be typed.
        App->OnIdle = [this, keys] {
            auto* d = dynamic_cast<TDialog*>(TheTopView);
            ASSERT_NE(d, nullptr);
            Seen.Origin = d->Origin;
            Seen.Size = d->Size;
            Seen.Owner = d->Owner;
            Seen.Title = d->Title;
            // The button titles from left to right.
            std::vector<TButton*> buttons;
            // At counts from 1, and the index of Last is the number of views in the group. Sorting
            // by Origin.X then makes the titles independent of the order in which the box inserted
            // its buttons.
            for (int i = 1; i <= d->IndexOf(d->Last); ++i)
                if (auto* b = dynamic_cast<TButton*>(d->At(i)))
                    buttons.push_back(b);
            std::sort(buttons.begin(), buttons.end(), [](TButton* a, TButton* b) { return a->Origin.X < b->Origin.X; });
            Seen.Buttons.clear();
            for (TButton* b : buttons)
                Seen.Buttons << b->Title;
            if (auto* b = dynamic_cast<TButton*>(d->Current))
                Seen.Focused = b->Title;
            Seen.Screen.clear();
            for (int y = 0; y < ScreenHeight; ++y) {
                QString row;
                for (int x = 0; x < ScreenWidth; ++x)
                    row += QChar(ScreenBuffer[y * ScreenWidth + x].Char);
                Seen.Screen << row;
            }
            for (const TPress& k : keys)
                Key(k.Vk, k.Scan, k.Ch, k.State);
        };
    }
    bool ScreenHas(const QString& text) const
    {
        for (const QString& row : Seen.Screen)
            if (row.contains(text))
                return true;
        return false;
    }
    TProbeProgram* App = nullptr;
    TSeen Seen;
};

struct TSizeCase {
    int Length;
    bool ZAktKlaw;
    TPoint Size;
};

class MsgBoxSizeTest : public MsgBoxTest, public ::testing::WithParamInterface<TSizeCase> {};

TEST_P(MsgBoxSizeTest, SizeByTextLength)
{
    const TSizeCase& c = GetParam();
    const QString text(c.Length, u'x');
    AnswerWith({Esc});
    const uint32_t r = c.ZAktKlaw ? MessageBoxZAktKlaw(text, {}, mfError | mfOKButton, 0)
                                  : MessageBox(text, {}, mfError | mfOKButton);
    EXPECT_EQ(r, cmCancel) << "Esc cancels a box without a Cancel button";
    EXPECT_EQ(Seen.Size, c.Size);
    EXPECT_EQ(Seen.Owner, DeskTop);
    EXPECT_EQ(TheTopView, nullptr) << "the box is gone";
    EXPECT_EQ(DeskTop->Last, DeskTop->Background) << "only the background is left";
}

// Each limit is tried on both sides. MessageBox goes from 50x9 to 60x15 past 100 characters;
// MessageBoxZAktKlaw has a middle step of 60x12 for 101 to 150. With 400 the size stays at 60x15,
// so long texts do not make the box grow further.
INSTANTIATE_TEST_SUITE_P(Lengths, MsgBoxSizeTest,
                         ::testing::Values(TSizeCase{100, false, {50, 9}}, TSizeCase{101, false, {60, 15}},
                                           TSizeCase{100, true, {50, 9}}, TSizeCase{101, true, {60, 12}},
                                           TSizeCase{150, true, {60, 12}}, TSizeCase{151, true, {60, 15}},
                                           TSizeCase{400, false, {60, 15}}));

TEST_F(MsgBoxTest, ThreeButtonsCentredAndTheArrowsMoveBetweenThem)
{
    AnswerWith({Esc});
    EXPECT_EQ(MessageBox(QStringLiteral("Zapisać zmiany?"), {}, mfConfirmation | mfYesNoCancel), cmCancel);
    EXPECT_EQ(Seen.Title, QStringLiteral("Confirm"));
    EXPECT_EQ(Seen.Buttons, (QStringList{QStringLiteral("~Y~es"), QStringLiteral("~N~o"), QStringLiteral("Cancel")}));
    EXPECT_EQ(Seen.Focused, QStringLiteral("~Y~es"));
    EXPECT_EQ(Seen.Origin, (TPoint{15, 7})) << "centred on the 80x23 desktop";
    // Buttons 10 wide, 2 apart: the row starts at (50 - 34) div 2 = 8,
    // three rows above the bottom edge.
    const QString buttons = Seen.Screen[1 + 7 + 6];
    // 34 is three buttons of 10 and two gaps of 2. The row read above is 1 for the desktop's top
    // line, 7 for the box and 6 within it. The tildes mark the hot key and are not drawn, so the
    // screen has Yes for ~Y~es.
    EXPECT_EQ(buttons.mid(15 + 8, 34).trimmed().left(3), QStringLiteral("Yes"));
    EXPECT_TRUE(ScreenHas(QStringLiteral("Zapisać zmiany?")));

    // Right acts as Tab: from Yes to No; Enter presses the focused button.
    AnswerWith({Right, Enter});
    EXPECT_EQ(MessageBox(QStringLiteral("?"), {}, mfConfirmation | mfYesNoCancel), cmNo);
}

TEST_F(MsgBoxTest, TheDefaultButtonHasTheFocus)
{
    AnswerWith({Enter});
    // The argument list fills the %d. The last argument puts the focus on No although Yes is also
    // there, so Enter gives cmNo.
    EXPECT_EQ(MessageBoxZAktKlaw(QStringLiteral("Usunąć %d pozycji?"), {3}, mfWarning | mfYesButton | mfNoButton,
                                 mfNoButton),
              cmNo);
    EXPECT_EQ(Seen.Focused, QStringLiteral("~N~o"));
    EXPECT_EQ(Seen.Title, QStringLiteral("Warning"));
    EXPECT_TRUE(ScreenHas(QStringLiteral("Usunąć 3 pozycji?")));
}

TEST_F(MsgBoxTest, InsertInAppCentresOnTheWholeScreen)
{
    AnswerWith({Enter});
    EXPECT_EQ(MessageBox(QStringLiteral("Błąd zapisu"), {}, mfError | mfOKButton | mfInsertInApp), cmOK);
    EXPECT_EQ(Seen.Owner, App);
    // The origin is now relative to the program's whole area: on 25 rows (25 - 9) div 2 = 8,
    // against 7 in the 23 rows of the desktop.
    EXPECT_EQ(Seen.Origin, (TPoint{15, 8}));
}

TEST_F(MsgBoxTest, PreparedInfoMessageIsNotRun)
{
    TDialog* d = PrepareInfoMessage(QStringLiteral("Informacja"), mfInformation | mfOKButton, 0);
    EXPECT_EQ(d->Size, (TPoint{50, 9}));
    EXPECT_EQ(d->Owner, nullptr);
    EXPECT_EQ(d->Title, QStringLiteral("Information"));
    auto* text = dynamic_cast<TStaticText*>(d->At(2));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetBounds(), (TRect{{3, 2}, {48, 6}}));
    d->Free();
}

TEST_F(MsgBoxTest, PolishTextsAfterTheInstaller)
{
    TvResourcesPreparePol();
    AnswerWith({Enter});
    EXPECT_EQ(MessageBox(QStringLiteral("Nie można otworzyć pliku."), {}, mfError | mfOKButton), cmOK);
    EXPECT_EQ(Seen.Title, QStringLiteral("Błąd"));
    EXPECT_EQ(Seen.Buttons, QStringList{QStringLiteral("O~K~")});
    EXPECT_TRUE(ScreenHas(QStringLiteral(" Błąd ")));
    EXPECT_TRUE(ScreenHas(QStringLiteral("OK")));
    // The Czech set-up keeps the framework Polish; running it again changes nothing.
    TvResourcesPrepareCes();
    TvResourcesPrepareCes();
    AnswerWith({Esc});
    MessageBox(QStringLiteral("?"), {}, mfConfirmation | mfYesNoCancel);
    EXPECT_EQ(Seen.Title, QStringLiteral("Potwierdzenie"));
    EXPECT_EQ(Seen.Buttons, (QStringList{QStringLiteral("~T~ak"), QStringLiteral("~N~ie"), QStringLiteral("Anuluj")}));
    EXPECT_EQ(TvFrameworkText(tvtMouseFirst), QStringLiteral("Ustawienia myszy"));
    EXPECT_EQ(TvFrameworkText(142), QStringLiteral("An~u~luj"));
    EXPECT_EQ(TvFrameworkText(32), QStringLiteral("\r Brak tekstu pomocy na ten temat."));
    EXPECT_EQ(TvFrameworkText(146), QStringLiteral("Ogółem: %s"));
    // Text numbers start at 1: 0 and 147 lie outside the table and give an empty text, while 146
    // still has one.
    EXPECT_EQ(TvFrameworkText(0), QString());
    EXPECT_EQ(TvFrameworkText(147), QString());
}

TEST_F(MsgBoxTest, TheTableHoldsEveryRowOnce)
{
    const TTvFrameworkText* t = TvFrameworkTexts();
    QSet<QString> ids;
    // A set drops repeated ids, so its size equals the row count just when all ids differ. The
    // array counts from 0 and TvFrameworkText from 1, so t[143] is text 144 and a failure prints i
    // + 1.
    for (int i = 0; i < TvFrameworkTextCount; ++i) {
        ids.insert(QString::fromUtf8(t[i].Id));
        EXPECT_NE(QString::fromUtf8(t[i].Polish), QString()) << i + 1;
    }
    EXPECT_EQ(ids.size(), TvFrameworkTextCount);
    EXPECT_STREQ(t[0].English, "~Y~es");
    EXPECT_STREQ(t[143].English, "Calculator");
    EXPECT_EQ(TvFrameworkText(6), QStringLiteral("Error")) << "English until an installer runs";
}

// Runs the program's loop; the box that shows is answered with Enter, and
// the idle pass after it ends the loop.
class ExceptionBoxTest : public MsgBoxTest {
protected:
    // Execute is the program's main loop. AnswerWith's hook is wrapped: on the first idle pass it
    // answers the box and installs a second hook, which posts cmQuit on a later pass. Posting it
    // at once would send it into the loop of the box that is still open.
    void RunThroughTheBox()
    {
        AnswerWith({Enter});
        auto answer = std::move(App->OnIdle);
        App->OnIdle = [this, answer] {
            answer();
            App->OnIdle = [this] {
                TEvent quit{};
                quit.What = evCommand;
                quit.Command = cmQuit;
                App->PutEvent(quit);
            };
        };
        EXPECT_EQ(App->Execute(), cmQuit);
    }
    // The row of the screen seen under the box that holds the text.
    int RowWith(const QString& text) const
    {
        for (int y = 0; y < Seen.Screen.size(); ++y)
            if (Seen.Screen[y].contains(text))
                return y;
        return -1;
    }
};

// A view that raises the framework's exception, with an inner one, on a broadcast.
class TRaising : public TView {
public:
    // Broadcasts reach a view only if its EventMask has the bit, and it is not set by default.
    TRaising() : TView(TRect{{0, 0}, {1, 1}}) { EventMask |= evBroadcast; }
    void HandleEvent(TEvent& event) override
    {
        if (event.What == evBroadcast && event.Command == 2000) {
            // The percent signs look like format specifiers, so the box has to show the message
            // without formatting it.
            HbException e(QStringLiteral("100% %s nieudane"));
            e.SetInnerException(std::make_shared<Exception>(QStringLiteral("dysk pełny")));
            throw e;
        }
    }
};

TEST_F(ExceptionBoxTest, ExceptionsInEventsShowTheErrorBoxWithoutSetUp)
{
    App->Insert(new TRaising);
    TEvent e{};
    e.What = evBroadcast;
    e.Command = 2000;
    // Queued before the loop starts: Execute picks it up, HandleEvent throws, and the box opens
    // from inside the loop, where its idle pass runs the hook.
    App->PutEvent(e);
    RunThroughTheBox();
    EXPECT_EQ(Seen.Owner, App);
    EXPECT_EQ(Seen.Title, QStringLiteral("Error"));
    EXPECT_EQ(Seen.Buttons, QStringList{QStringLiteral("O~K~")});
    const int message = RowWith(QStringLiteral("100% %s nieudane"));
    ASSERT_GE(message, 0) << "the message is shown as it is";
    EXPECT_EQ(RowWith(QStringLiteral("dysk pełny")), message + 1) << "the inner message on the next line";
    EXPECT_EQ(TheTopView, nullptr) << "the box is gone";
}

// A memo of 100 characters: the 101st typed shows the Polish error box
// with "Out of memory", and the memo keeps its text.
TEST_F(ExceptionBoxTest, FullMemoShowsOutOfMemory)
{
    TvResourcesPreparePol();
    auto* w = new TWindow(TRect{{0, 0}, {40, 12}}, QStringLiteral("Notatka"), 1);
    auto* memo = new TMemo(TRect{{1, 1}, {39, 11}}, nullptr, nullptr, nullptr, 100);
    w->Insert(memo);
    DeskTop->Insert(w);
    memo->Select();
    const QString full(100, u'a');
    // Exactly fills the 100 characters given to the constructor, so the b queued next is the first
    // that does not fit.
    ASSERT_TRUE(memo->InsertText(full, false));
    Key('B', 0x30, u'b', 0);
    RunThroughTheBox();
    EXPECT_EQ(Seen.Title, QStringLiteral("Błąd"));
    EXPECT_GE(RowWith(QStringLiteral("Out of memory")), 0);
    EXPECT_EQ(memo->GetText(), full);
}

}  // namespace
