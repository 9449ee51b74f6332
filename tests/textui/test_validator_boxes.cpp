// The validators' error reports are message boxes: their texts, titles and
// where they are centred.

#include "textui/App.h"
#include "textui/MsgBox.h"
#include "textui/Validate.h"

#include "TextuiFixture.h"

#include <functional>

namespace {

// Looks at the screen on its first idle pass, then answers with Esc.
class TIdleProbe : public TProgram {
public:
    // The validator calls return only once their box is answered, so the box has to be examined
    // from inside its own event loop. Without the Esc queued at the end, the test would wait
    // forever.
    void Idle() override
    {
        TProgram::Idle();
        if (!Armed)
            return;
        // One capture per test: a later idle pass must not overwrite what was recorded or queue
        // another Esc.
        Armed = false;
        Top = TheTopView;
        if (auto* d = dynamic_cast<TWindow*>(TheTopView)) {
            Title = d->Title;
            Owner = d->Owner;
        }
        Screen.clear();
        // Rows are joined with line breaks, so a text searched for in Screen must stand whole on
        // one row.
        for (int y = 0; y < ScreenHeight; ++y) {
            QString row;
            for (int x = 0; x < ScreenWidth; ++x)
                row += QChar(ScreenBuffer[y * ScreenWidth + x].Char);
            Screen += row + u'\n';
        }
        PushEsc();
    }
    // Supplied by the fixture, which owns the Key helper; it must be set before an armed Idle
    // runs, since calling an empty std::function throws.
    std::function<void()> PushEsc;
    bool Armed = true;
    TView* Top = nullptr;
    TGroup* Owner = nullptr;
    QString Title;
    QString Screen;
};

class ValidatorBoxTest : public TextuiTest {
protected:
    void SetUp() override
    {
        TextuiTest::SetUp();
        // Video comes up before the application and, in TearDown, goes down after it.
        InitVideo();
        App = new TIdleProbe();
        App->PushEsc = [this] { Key(VK_ESCAPE, 0x01, 0x1B, 0); };
    }
    void TearDown() override
    {
        App->Free();
        DoneVideo();
        TextuiTest::TearDown();
    }
    TIdleProbe* App = nullptr;
};

TEST_F(ValidatorBoxTest, RangeValidatorNamesItsRange)
{
    TRangeValidator v(1, 5);
    EXPECT_FALSE(v.Valid(QStringLiteral("9")));
    EXPECT_TRUE(App->Screen.contains(QStringLiteral("Value not in the range 1 to 5"))) << App->Screen.toStdString();
    EXPECT_EQ(App->Title, QStringLiteral("Error"));
    // The validator's box belongs to the desktop, unlike the standard range error below, whose
    // owner is the application itself.
    EXPECT_EQ(App->Owner, DeskTop);
}

TEST_F(ValidatorBoxTest, FilterValidatorNamesTheFault)
{
    TFilterValidator v(QStringLiteral("AB"));
    // C is not among the allowed characters A and B.
    EXPECT_FALSE(v.Valid(QStringLiteral("AC")));
    EXPECT_TRUE(App->Screen.contains(QStringLiteral("Invalid character in input"))) << App->Screen.toStdString();
}

TEST_F(ValidatorBoxTest, StandardRangeErrorIsAWarningOnTheWholeScreen)
{
    RangeError()->ShowRangeError(1, 12);
    EXPECT_TRUE(App->Screen.contains(QStringLiteral("Wartość musi należeć do przedziału 1 - 12")))
        << App->Screen.toStdString();
    EXPECT_EQ(App->Title, QStringLiteral("Warning"));
    EXPECT_EQ(App->Owner, App) << "centred on and run by the application";
}

TEST_F(ValidatorBoxTest, UniqueValidatorShowsTheRepeatedValue)
{
    class TNever : public TUniqueValidator {
    public:
        // Refuses every value, so Valid must fail and quote the input in its message.
        bool IsUnique(const QString&) override { return false; }
    } v;
    EXPECT_FALSE(v.Valid(QStringLiteral("LP-1")));
    EXPECT_TRUE(App->Screen.contains(QStringLiteral("Powtórzona wartość: LP-1"))) << App->Screen.toStdString();
}

}  // namespace
