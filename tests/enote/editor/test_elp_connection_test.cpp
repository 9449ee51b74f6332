// The settings page's connection test against the fake carrier: a right
// login reads the version and tells it, a refused one tells the carrier's
// reason with the hint to check the login, an empty version is an error,
// and the progress runs its three steps and stops in every case.

#include "enote/editor/uELPDocument.Processes.h"
#include "enote/service/FakeCarrier.h"
#include "enote/service/HbELPPKPCargo.Api.h"
#include "framework/HbExcept.h"
#include "framework/HbProcesses.h"
#include "framework/ui/HbDialogs.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// The process that TMessages hands out. Its text reaches the log when Execute runs, so the list
// tells which messages were really shown, not merely prepared.
class TShown : public TInterfacedObject, public virtual IHbAsceticProcess {
public:
    HB_INTERFACED_OBJECT_METHODS
    TShown(QStringList& log, QString text) : FLog(log), FText(std::move(text)) {}
    void Execute() override { FLog << FText; }
    // A reference to the Shown list of the TMessages that made this object, so that factory has to
    // outlive it.
    QStringList& FLog;
    QString FText;
};

class TMessages : public TInterfacedObject, public virtual IHbMessageViewFactory {
public:
    HB_INTERFACED_OBJECT_METHODS
    QStringList Shown;
    IPtr<IHbAsceticProcess> ProduceFmt(const QString& message, const QList<Variant>& params, TMsgDlgType kind) override
    {
        // The kind becomes a prefix of the logged text, so one string comparison checks both the
        // message and that it went out as information.
        return IPtr<IHbAsceticProcess>(
            new TShown(Shown, (kind == mtInformation ? QStringLiteral("info: ") : QStringLiteral("other: ")) +
                                  Format(message, params, TFormatSettings())));
    }
};

// Keeps the calls as words in one list, which lets a test compare their order at once.
// SetPosition, SetStep and SetTitle leave no trace in it.
class TProgressLog : public TInterfacedObject, public virtual IHbProgress {
public:
    HB_INTERFACED_OBJECT_METHODS
    QStringList Log;
    void Error() override { Log << "error"; }
    uint32_t GetPosition() override { return 0; }
    uint32_t GetStep() override { return 1; }
    uint32_t GetTotal() override { return 0; }
    // Returns itself, so calls chained on the result land in the same log.
    IPtr<IHbProgress> SetTitle(const QString&) override { return IPtr<IHbProgress>(this); }
    void SetPosition(uint32_t) override {}
    void SetStep(uint32_t) override {}
    void SetInfo(const QString& t) override { Log << "info " + t; }
    void SetTotal(uint32_t v) override { Log << QStringLiteral("total %1").arg(v); }
    void NextStep() override { Log << "step"; }
    void Start() override { Log << "start"; }
    void Stop() override { Log << "stop"; }
};

} // namespace

TEST(ELPConnectionTest, ALoginReadsTheVersionAndARefusedOneSaysWhy)
{
    TFakeCarrier fake;
    ASSERT_TRUE(fake.Running()) << "the fake carrier did not start";
    fake.Config(QJsonObject{{"version", "3.6.1"}});
    IPtr<TMessages> messages(new TMessages);
    IPtr<TELPSystemConnectionTestProcess> test =
        ELPSystemConnectionTestCreate(nullptr, nullptr, IPtr<IHbMessageViewFactory>(messages.get()));
    // The raw pointer is kept for reading Log, while progressRef holds the counted reference that
    // keeps the object alive.
    auto* progress = new TProgressLog;
    IPtr<IHbProgress> progressRef(progress);
    test->ProgressAdd(progressRef);
    // These are the process's own options, not a copy: the later password changes made through o
    // decide how the next Execute ends.
    IPtr<IELPSystemConnectionOptionsData> o = test->ConnectionOptions();
    o->SetServerAddress(fake.Url());
    o->SetUserName(QStringLiteral("nadawca"));
    o->SetUserPassword(QStringLiteral("haslo"));
    o->SetUserDomain(edCLT);
    o->SetTimeOut(5000);

    test->Execute();
    EXPECT_EQ(test->LastVersion(), QStringLiteral("3.6.1"));
    EXPECT_EQ(messages->Shown, QStringList{QStringLiteral("info: Nawiązano połączenie z systemem ELP wersja: 3.6.1")});
    // The text and the total come ahead of the three steps, and stop closes the run.
    EXPECT_EQ(progress->Log, (QStringList{"start", "info Test połączenia z systemem ELP...", "total 3", "step", "step",
                                          "step", "stop"}));

    // Both logs are emptied so that the checks below see the second run alone.
    progress->Log.clear();
    messages->Shown.clear();
    o->SetUserPassword(QStringLiteral("zle"));
    try {
        test->Execute();
        // FAIL returns from the test rather than throwing, so the catch below cannot swallow it.
        FAIL() << "a wrong password connected";
    } catch (const HbException& e) {
        // The fixed opening and closing texts are compared exactly; the carrier's own words stand
        // between them and are not fixed here.
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Podczas łączenia z systemem ELP wystąpił błąd: \r\n")))
            << e.Message().toStdString();
        EXPECT_TRUE(e.Message().endsWith(
            QStringLiteral("\r\n\r\nSprawdź czy dane logowania do ELP w ustawieniach programu są poprawne.")));
        EXPECT_GT(e.Message().size(), 120) << "the carrier's reason is in it";
        EXPECT_FALSE(e.Message().contains(QStringLiteral("zle"))) << "the password is not shown";
    }
    EXPECT_TRUE(messages->Shown.isEmpty());
    EXPECT_EQ(progress->Log.last(), QStringLiteral("stop")) << "stopped after the error too";

    // The right password is put back, which leaves the empty version as the one cause of the next
    // error.
    o->SetUserPassword(QStringLiteral("haslo"));
    fake.Config(QJsonObject{{"version", ""}});
    try {
        test->Execute();
        FAIL() << "an empty version passed";
    } catch (const HbException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie udało się nawiązać połączenia z systemem ELP."));
    }
    // The 3.6.1 read by the first run must not linger once a later run has failed.
    EXPECT_TRUE(test->LastVersion().isEmpty());
}

TEST(ELPConnectionTest, TheProgramsProcessesOfferTheRealTest)
{
    RegisterELPDocumentProcessTypes();
    IPtr<IELPSystemConnectionTestProces> p = GlobalContainer().Resolve<IELPSystemConnectionTestProces>();
    EXPECT_NE(dynamic_cast<TELPSystemConnectionTestProcess*>(p.get()), nullptr);
    // p is still held while the second object is made, so the two cannot share an address by reuse
    // of freed memory.
    EXPECT_NE(GlobalContainer().Resolve<IELPSystemConnectionTestProces>().get(), p.get()) << "a new one per page";
}
