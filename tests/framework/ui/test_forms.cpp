/*
 * Checks the helpers around forms: the nested wait cursor, interface lookup through a form's
 * container, stream copies by way of the clipboard, and painting switched off during a call. The
 * cursor tests drive static functions whose count, shown cursor and level stack outlive a single
 * test, so their fixture resets that state on both sides. The remaining tests build their own
 * objects and need only the application.
 */
#include "UiTestSupport.h"
#include "framework/ui/HbClipboard.h"
#include "framework/ui/HbForms.h"
#include "platform/rtl/Streams.h"
#include <QClipboard>
#include <QDialog>
#include <gtest/gtest.h>

namespace {

class BusyCursor : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureApp());
        THbScreenHelper::CursorReset();
    }
    void TearDown() override { THbScreenHelper::CursorReset(); }
    // overrideCursor returns null when no override is set, so the pointer is tested before its
    // shape is read.
    static bool AppShowsWait()
    {
        const QCursor* c = QApplication::overrideCursor();
        return c && c->shape() == Qt::WaitCursor;
    }
};

// The count runs 1, 2, 1, 0, stays at 0 on the surplus end, then reaches 1 again. The hourglass
// remains until the last matching end, and then the application's override is removed, not merely
// changed to another shape.
TEST_F(BusyCursor, NestedWaitsEndOneByOneAndNeverBelowZero)
{
    THbScreenHelper::CursorWait();
    THbScreenHelper::CursorWait();
    THbScreenHelper::CursorEnd();
    EXPECT_EQ(THbScreenHelper::ShownCursor(), crHourGlass);
    EXPECT_TRUE(AppShowsWait());
    THbScreenHelper::CursorEnd();
    EXPECT_EQ(THbScreenHelper::ShownCursor(), crDefault);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    THbScreenHelper::CursorEnd();
    EXPECT_EQ(THbScreenHelper::ShownCursor(), crDefault);
    EXPECT_EQ(THbScreenHelper::CursorCount(), 0);
    THbScreenHelper::CursorWait();
    EXPECT_EQ(THbScreenHelper::CursorCount(), 1); // the extra end left nothing owed
}

TEST_F(BusyCursor, EndAllAfterThreeWaitsShowsDefaultAtOnce)
{
    for (int i = 0; i < 3; ++i)
        THbScreenHelper::CursorWait();
    THbScreenHelper::CursorEndAll(true);
    EXPECT_EQ(THbScreenHelper::ShownCursor(), crDefault);
    EXPECT_EQ(THbScreenHelper::CursorCount(), 0);
}

// With no saved level to return to, the pop must leave the current count of 1 and its hourglass
// alone.
TEST_F(BusyCursor, PopWithoutPushChangesNothing)
{
    THbScreenHelper::CursorWait();
    THbScreenHelper::CursorLevelPop();
    EXPECT_EQ(THbScreenHelper::ShownCursor(), crHourGlass);
    EXPECT_EQ(THbScreenHelper::CursorCount(), 1);
}

// A push saves the count of 1 and opens a level that starts at 0. The end inside that level is
// absorbed there, so the pop brings back 1 and the hourglass and the depth returns to 0.
TEST_F(BusyCursor, PushPopRestoresLevelAndReleasesStack)
{
    THbScreenHelper::CursorWait();
    THbScreenHelper::CursorLevelPush(crDefault);
    EXPECT_EQ(THbScreenHelper::CursorCount(), 0);
    EXPECT_EQ(THbScreenHelper::CursorLevelDepth(), 1);
    THbScreenHelper::CursorEnd(); // nothing owed on the fresh level
    THbScreenHelper::CursorLevelPop();
    EXPECT_EQ(THbScreenHelper::CursorCount(), 1);
    EXPECT_EQ(THbScreenHelper::ShownCursor(), crHourGlass);
    EXPECT_EQ(THbScreenHelper::CursorLevelDepth(), 0);
}

TEST_F(BusyCursor, ModalDialogShowsDefaultWhileOpenAndWaitAfter)
{
    THbScreenHelper::CursorWait();
    QDialog dialog;
    // Both start values are the opposite of what is expected, so the test fails if the callback
    // never runs.
    TCursor seenInside = -99;
    bool appWaitInside = true;
    // This has to be registered before the dialog opens, since the modal call does not return
    // until accept closes it.
    OnNextModal([&](QWidget* w) {
        seenInside = THbScreenHelper::ShownCursor();
        appWaitInside = AppShowsWait();
        static_cast<QDialog*>(w)->accept();
    });
    EXPECT_EQ(ShowModalCursor(&dialog, crDefault), QDialog::Accepted);
    EXPECT_EQ(seenInside, crDefault);
    EXPECT_FALSE(appWaitInside);
    EXPECT_EQ(THbScreenHelper::ShownCursor(), crHourGlass);
    EXPECT_TRUE(AppShowsWait());
}

TEST(HbForm, FindsInterfacesOfItsContainer)
{
    ASSERT_TRUE(EnsureApp());
    THbForm form;
    IPtr<IHbLockCounter> counter(new THbLockCounter());
    EXPECT_FALSE(form.Supports<IHbLockCounter>());
    form.IntfContainer()->Add(IPtr<IInterface>(counter.get()));
    IPtr<IHbLockCounter> found;
    ASSERT_TRUE(form.Supports<IHbLockCounter>(&found));
    EXPECT_EQ(found.get(), counter.get());
    void* p = nullptr;
    ASSERT_EQ(form.QueryInterface(IHbLockCounter::IID, &p), S_OK);
    // QueryInterface hands out a counted reference through a raw pointer, so it is released by
    // hand. The cast names the same interface as the IID, as a void pointer carries no type.
    static_cast<IHbLockCounter*>(p)->_Release();
}

TEST(HbClipboard, CopiesFromTheStreamPositionOnlyAndBack)
{
    ASSERT_TRUE(EnsureApp());
    const QString format = QStringLiteral("application/x-carvantis-test");
    TMemoryStream source(QByteArray("0123456789"));
    // Copying starts at position 4, so "456789" goes to the clipboard. The target stands at 2,
    // behind "ab", and the text is written from there, giving "ab456789".
    source.SetPosition(4);
    CopyStreamToClipboard(QApplication::clipboard(), format, source);
    TMemoryStream target(QByteArray("ab"));
    target.SetPosition(2);
    CopyStreamFromClipboard(QApplication::clipboard(), format, target);
    EXPECT_EQ(target.Data(), QByteArray("ab456789"));
    // A format the clipboard does not hold leaves the target stream as it was.
    TMemoryStream untouched(QByteArray("x"));
    CopyStreamFromClipboard(QApplication::clipboard(), QStringLiteral("application/x-none"), untouched);
    EXPECT_EQ(untouched.Data(), QByteArray("x"));
}

TEST(HbForms, WithoutRedrawRestoresUpdatesAlsoOnFailure)
{
    ASSERT_TRUE(EnsureApp());
    QWidget w;
    bool inside = true;
    ExecuteWithoutRedraw(&w, [&] { inside = w.updatesEnabled(); });
    EXPECT_FALSE(inside);
    EXPECT_TRUE(w.updatesEnabled());
    // The exception must reach the caller, and updates must be on again by then; otherwise the
    // widget would stay unpainted after a failed call.
    EXPECT_THROW(ExecuteWithoutRedraw(&w, [] { throw std::runtime_error("x"); }), std::runtime_error);
    EXPECT_TRUE(w.updatesEnabled());
}

} // namespace
