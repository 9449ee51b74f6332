#include "framework/ui/binding/HbShellCommon.h"
#include "framework/ui/binding/HbShellTaskbarListProgress.h"
#include "framework/ui/binding/HbcxProgressBar.h"
#include "framework/HbExcept.h"
#include <QApplication>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>
#include <unistd.h>
#include <gtest/gtest.h>

#include "framework/ui/UiTestSupport.h"

namespace {

// The bar follows once the position has moved past the threshold, not when it reaches it. At 250
// px and a total of 1000 the threshold is 8: eight steps leave the bar at 0, the ninth makes it
// jump straight to 9.
TEST(ProgressBarAdapterTest, RepaintsOncePerThreshold)
{
    EnsureApp();
    QProgressBar bar;
    bar.resize(250, 20);
    auto* adapter = new THbcxProgressBarAdapter(&bar);
    IPtr<IHbProgress> p(adapter);
    p->SetTotal(1000);
    EXPECT_EQ(adapter->BarTreshold(), 8);
    EXPECT_EQ(p->GetTotal(), 1000u);
    p->SetPosition(0);
    for (int i = 0; i < 8; ++i)
        p->NextStep();
    EXPECT_EQ(bar.value(), 0);
    p->NextStep();
    EXPECT_EQ(bar.value(), 9);
    p->SetTitle(QStringLiteral("Import"));
    EXPECT_EQ(bar.toolTip(), QStringLiteral("Import"));
}

// A new QProgressBar reports -1, one below its minimum, until a value is set, and SetTotal leaves
// it so. The first step must still give 1, both on the bar and in the adapter, instead of counting
// on from -1.
TEST(ProgressBarAdapterTest, BarWithoutValueStepsFromZero)
{
    EnsureApp();
    QProgressBar bar;
    bar.resize(0, 20);  // threshold 0: every step repaints
    IPtr<IHbProgress> p = CreatecxProgressBarAdapter(&bar);
    p->SetTotal(10);
    ASSERT_EQ(bar.value(), -1);  // no value set yet
    p->NextStep();
    EXPECT_EQ(bar.value(), 1);
    EXPECT_EQ(p->GetPosition(), 1u);
    p->NextStep();
    EXPECT_EQ(bar.value(), 2);
}

// The bar is deleted while the adapter is still referenced. The setters must then do nothing, and
// both getters answer 0 although 10 and 3 were just passed in.
TEST(ProgressBarAdapterTest, FreedBarMakesEveryCallANoOp)
{
    EnsureApp();
    auto* bar = new QProgressBar;
    IPtr<IHbProgress> p = CreatecxProgressBarAdapter(bar);
    delete bar;
    p->SetTotal(10);
    p->SetPosition(3);
    p->NextStep();
    EXPECT_EQ(p->GetPosition(), 0u);
    EXPECT_EQ(p->GetTotal(), 0u);
}

// IdleProcess gets 0 at the start, a positive count during the work and -1 at the end. However
// many counts arrive, the position may only grow and has to stay at or below 195; the end call
// takes it to 200.
TEST(IdleProgressTest, NeverPasses195BeforeTheEnd)
{
    IPtr<IHbTaskbarListProgressBar> bar(new THbTaskbarListProgressBarStub);
    IPtr<THbServiceCallIdleProcess> idle(new THbServiceCallIdleProcess(IPtr<IHbProgress>(bar.get())));
    bool brk = false;
    idle->IdleProcess(0, brk);
    uint32_t last = 0;
    for (int i = 1; i <= 100000; ++i) {
        idle->IdleProcess(i, brk);
        EXPECT_GE(bar->GetPosition(), last);
        last = bar->GetPosition();
        ASSERT_LE(last, 195u) << i;
    }
    // A position stuck at 0 would pass both checks in the loop, so movement is checked here.
    EXPECT_GT(last, 0u);
    idle->IdleProcess(-1, brk);
    EXPECT_EQ(bar->GetPosition(), 200u);
}

TEST(IdleProgressTest, AddProgressMakesAGroup)
{
    IPtr<IHbTaskbarListProgressBar> bar(new THbTaskbarListProgressBarStub);
    IPtr<THbServiceCallIdleProcess> idle(new THbServiceCallIdleProcess(IPtr<IHbProgress>(bar.get())));
    IPtr<IHbTaskbarListProgressBar> second(new THbTaskbarListProgressBarStub);
    IPtr<IHbTaskbarListProgressBar> third(new THbTaskbarListProgressBarStub);
    idle->AddProgress(IPtr<IHbProgress>(second.get()));
    idle->AddProgress(IPtr<IHbProgress>(third.get()));
    bool brk = false;
    idle->IdleProcess(0, brk);
    idle->IdleProcess(-1, brk);
    EXPECT_EQ(bar->GetPosition(), 200u);
    EXPECT_EQ(second->GetPosition(), 200u);
    EXPECT_EQ(third->GetPosition(), 200u);
}

TEST(TaskbarStubTest, StatusesWithoutATaskbar)
{
    IPtr<IHbTaskbarListProgressBar> bar(new THbTaskbarListProgressBarStub);
    bar->Start();
    EXPECT_EQ(bar->GetStatus(), tlpsIndeterminate);
    bar->SetTotal(10);
    bar->SetPosition(4);
    bar->NextStep();
    EXPECT_EQ(bar->GetPosition(), 5u);
    bar->Error();
    EXPECT_EQ(bar->GetStatus(), tlpsError);
    bar->Stop();
    EXPECT_EQ(bar->GetStatus(), tlpsNoProgress);
}

// Exit codes are set through exitCode, and what would have been started is read from calls. No
// external program runs.
class ShellOpenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The lambda reads exitCode when it is called, so a test can change the code between two
        // calls of Message.
        THbShellOpenFileView::SetShellRunner([this](const QString& program, const QStringList& args) {
            calls.append(program + u' ' + args.join(u' '));
            return exitCode;
        });
    }
    // The runner captured this fixture, which is destroyed after the test, so it must not stay
    // registered.
    void TearDown() override { THbShellOpenFileView::SetShellRunner(nullptr); }
    // EXPECT is used because ASSERT cannot leave a function that returns a value. The QFile
    // destructor closes the file, so the byte is written out before the caller uses the path.
    QString MakeFile(const QString& name)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        return path;
    }
    QString Message(const QString& file)
    {
        IPtr<IHbFilePreviewView> view(new THbShellOpenFileView);
        try {
            view->Show(file);
        } catch (const Exception& e) {
            return e.Message();
        }
        return QStringLiteral("(ok)");
    }
    QTemporaryDir dir;
    QStringList calls;
    int exitCode = 0;
};

TEST_F(ShellOpenTest, OpensThroughXdgOpenWithTheFileAsOneArgument)
{
    const QString f = MakeFile(QStringLiteral("list przewozowy.pdf"));
    EXPECT_EQ(Message(f), QStringLiteral("(ok)"));
    EXPECT_EQ(calls, QStringList{QStringLiteral("xdg-open ") + f});
}

TEST_F(ShellOpenTest, FailuresCarryTheirTexts)
{
    const QString f = MakeFile(QStringLiteral("dane.xyz"));
    exitCode = 3;
    EXPECT_EQ(Message(f), QStringLiteral("Podczas odczytu pliku: %1 wystąpił błąd: W systemie nie znaleziono aplikacji do obsługi plików o rozszerzeniu: .xyz").arg(f));
    exitCode = 4;
    EXPECT_EQ(Message(f), QStringLiteral("Podczas odczytu pliku: %1 wystąpił błąd: W systemie znaleziono nieprawidłowe przypisanie dla obsługi plików o rozszerzeniu: .xyz").arg(f));
    // exitCode is still 4 here, yet the texts speak of a missing file and a bad path, so these two
    // cases do not depend on the runner's result.
    const QString missing = dir.filePath(QStringLiteral("brak.pdf"));
    EXPECT_EQ(Message(missing), QStringLiteral("Nie znaleziono pliku: %1").arg(missing));
    const QString badPath = dir.filePath(QStringLiteral("nie/ma/brak.pdf"));
    EXPECT_EQ(Message(badPath), QStringLiteral("Podczas odczytu pliku: %1 wystąpił błąd: Nieprawidłowa ścieżka.").arg(badPath));
    // A code without a text of its own ends the message as a plain number.
    try {
        THbShellOpenFileView::RaiseShellError(8, f);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Podczas odczytu pliku: %1 wystąpił błąd: 8").arg(f));
    }
    EXPECT_THROW(THbShellOpenFileView::RaiseShellError(31, f), HbException);
}

// With chained QString::arg calls, a %1 or %2 inside an inserted file name would itself be
// replaced by the next argument. The message must contain the path unchanged for each code. No
// file is created, since RaiseShellError is called directly.
TEST_F(ShellOpenTest, PercentSignsInTheFileNameStayAsTheyAre)
{
    for (const char* name : {"Karta 100%2 zł.pdf", "Karta %1.xyz", "100%.pdf"}) {
        const QString f = dir.filePath(QString::fromUtf8(name));
        for (int code : {8, 27, 31, 2}) {
            try {
                THbShellOpenFileView::RaiseShellError(code, f);
                ADD_FAILURE();
            } catch (const Exception& e) {
                EXPECT_TRUE(e.Message().contains(f)) << e.Message().toStdString();
            }
        }
    }
}

TEST_F(ShellOpenTest, UnreadableFileIsAccessDenied)
{
    // Permission bits do not stop root from reading, so the expected error could not occur.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const QString f = MakeFile(QStringLiteral("tajny.pdf"));
    QFile::setPermissions(f, QFileDevice::WriteOwner);
    EXPECT_EQ(Message(f), QStringLiteral("Podczas odczytu pliku: %1 wystąpił błąd: Brak uprawnień do odczytu pliku lub wykonania operacji.").arg(f));
}

}  // namespace
