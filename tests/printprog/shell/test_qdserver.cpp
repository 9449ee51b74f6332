// The print program's command server: requests of the editor are answered at
// once and run later, one per turn, in the order received.

#include "framework/HbmORMotUtils.h"
#include "platform/di/Container.h"
#include "platform/os/ChannelTestSupport.h"
#include "platform/os/CommandChannel.h"
#include "platform/rtl/AnsiCodePage.h"
#include "printprog/shell/uQDServer.h"
#include "programs/pressdeck/uQdFactories.h"
#include <gtest/gtest.h>

namespace {

// Logs "new <id>" or "open <data>" and runs an extra step if given.
class TRecordingProcess : public TInterfacedObject, public virtual IQDCommandProcess {
public:
    // Keeps a reference to the caller's list, so that list has to outlive any run of the process.
    // The extra step may be empty; Execute tests it before the call.
    TRecordingProcess(QStringList& log, std::function<void()> during = nullptr) : FLog(log), FDuring(std::move(during)) {}
    // These three forwards settle the interface's reference methods on TInterfacedObject, so one
    // count serves the object whichever pointer type holds it.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void Execute(const IPtr<IQDCommand>& command) override
    {
        const QString text = AnsiToString(command->Data());
        // Any kind other than ckNewDocument is logged as "open".
        FLog << (command->Command() == ckNewDocument ? QStringLiteral("new ") : QStringLiteral("open ")) + text;
        // The step runs between the two log lines, so whatever it logs lands between them. If it
        // throws, the "done" line is skipped, which the dispatcher test counts on.
        if (FDuring)
            FDuring();
        FLog << QStringLiteral("done ") + text;
    }

private:
    QStringList& FLog;
    std::function<void()> FDuring;
};

IPtr<IQDCommand> Cmd(TQDCommandKind kind, const char* data) { return IPtr<IQDCommand>(new TQDCommand(kind, data)); }

// Commands go in through the queue or the channel and come out when a test calls
// dispatcher->Execute(), so the test itself decides when a turn happens and can look at the log
// before and after it.
class QDServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureChannelTestApp();
        RegisterQDServerTypes(); // fresh singletons for each test
        // Resolved after the registration and from the same container, so the server fills the
        // queue that the dispatcher empties.
        server = GlobalContainer().Resolve<IQDServer>();
        queue = GlobalContainer().Resolve<IQDCommandQueue>();
        dispatcher = GlobalContainer().Resolve<IQDCommandServiceProcess>();
        // The callback captures this fixture, so the server must be quiet before the fixture goes;
        // TearDown stops it, which is harmless for a server that was never started.
        server->SetOnCommandWaiting([this] { ++waiting; });
    }
    void TearDown() override { server->Stop(); }

    void Record(TQDCommandKind kind, std::function<void()> during = nullptr)
    {
        dispatcher->RegisterCommandProcess(kind, IPtr<IQDCommandProcess>(new TRecordingProcess(log, std::move(during))));
    }

    // The socket and its .lock marker appear in this folder. As the first member it is built
    // before the others and destroyed after them.
    TChannelTestFolder folder;
    const QString name = CommandChannelServerName(QStringLiteral("42"));
    IPtr<IQDServer> server;
    IPtr<IQDCommandQueue> queue;
    IPtr<IQDCommandServiceProcess> dispatcher;
    QStringList log;
    // Counts notices, not commands: commands put straight into the queue leave it at 0.
    int waiting = 0;
};

} // namespace

TEST(QDCommandQueue, FirstInFirstOutAndAtMost256Wait)
{
    TQDCommandQueue queue;
    // An empty queue gives a null pointer, not an exception.
    EXPECT_FALSE(queue.Dequeue());
    for (int i = 0; i < QDCommandQueueCapacity; ++i)
        ASSERT_TRUE(queue.Enqueue(Cmd(ckOpenDocument, QByteArray::number(i))));
    // A full queue refuses by returning false. The draining below also shows that the refused
    // command was not stored.
    EXPECT_FALSE(queue.Enqueue(Cmd(ckOpenDocument, "one too many")));
    EXPECT_EQ(queue.Dequeue()->Data(), "0");
    // With "0" taken, 255 commands wait, so this one fits as the 256th. The limit counts waiting
    // commands, not those ever added.
    EXPECT_TRUE(queue.Enqueue(Cmd(ckNewDocument, "last"))) << "room again after one was taken";
    // Starts at 1 because "0" is gone; after 1 to 255 only "last" remains.
    for (int i = 1; i < QDCommandQueueCapacity; ++i)
        ASSERT_EQ(queue.Dequeue()->Data(), QByteArray::number(i));
    IPtr<IQDCommand> last = queue.Dequeue();
    EXPECT_EQ(last->Command(), ckNewDocument);
    EXPECT_EQ(last->Data(), "last");
    EXPECT_FALSE(queue.Dequeue());

    queue.Enqueue(Cmd(ckNewDocument, "x"));
    queue.Clear();
    EXPECT_FALSE(queue.Dequeue());

    try {
        // A null command raises instead of returning false, so it cannot be mistaken for a full
        // queue.
        queue.Enqueue(nullptr);
        ADD_FAILURE() << "no command was taken";
    } catch (const EArgumentNilException& e) {
        EXPECT_EQ(e.Message(), "Argument \"ACommand\" must not be nil");
    }
}

TEST_F(QDServerTest, DispatcherRunsOnePerTurnAndDropsKindsWithoutProcess)
{
    Record(ckOpenDocument);
    queue->Enqueue(Cmd(ckNewDocument, "ltELPDocCountry"));
    queue->Enqueue(Cmd(ckOpenDocument, "a.sht"));
    queue->Enqueue(Cmd(ckOpenDocument, "b.sht"));
    // The dropped command uses up a whole turn: the first call takes ckNewDocument and does not go
    // on to a.sht.
    dispatcher->Execute();
    EXPECT_TRUE(log.isEmpty()) << "a kind without a process is dropped without a word";
    dispatcher->Execute();
    EXPECT_EQ(log, QStringList({"open a.sht", "done a.sht"}));
    // The step throws after "open b.sht" is logged and before "done b.sht", so the log grows from
    // two lines to three.
    Record(ckOpenDocument, [] { throw Exception("Błąd otwarcia"); }); // replaces the first process
    EXPECT_THROW(dispatcher->Execute(), Exception) << "a failing process reaches the caller";
    EXPECT_EQ(log.size(), 3);
    // b.sht left the queue before its process failed, so it is not tried again.
    dispatcher->Execute();
    EXPECT_EQ(log.size(), 3) << "the queue is empty";

    Record(ckOpenDocument);
    queue->Enqueue(Cmd(ckOpenDocument, "c.sht"));
    dispatcher->Execute();
    EXPECT_EQ(log.last(), "done c.sht") << "a failed command leaves the dispatcher usable";
    EXPECT_THROW(dispatcher->RegisterCommandProcess(ckNewDocument, nullptr), EArgumentNilException);
}

TEST_F(QDServerTest, NewDocumentIsAnsweredOkAtOnceAndRunAtTheNextTurn)
{
    Record(ckNewDocument);
    ASSERT_TRUE(server->Start(name));
    EXPECT_EQ(server->Name(), "PressdeckServerId42");
    THbResult answer;
    // The call waits for an answer from a server living in this same process, so it runs under
    // RunWhileServing, which lets the server work meanwhile.
    RunWhileServing([&] { answer = QDCommandChannelExecute(name, ckNewDocument, StringToAnsi("ltELPDocCountry")); });
    EXPECT_EQ(answer, THbResult::CreateOk());
    EXPECT_EQ(answer.ResultMessage, "Ok");
    EXPECT_TRUE(log.isEmpty()) << "queued, not carried out inside the call";
    EXPECT_TRUE(PumpUntil([&] { return waiting == 1; })) << "the owner is told a command waits";
    dispatcher->Execute();
    EXPECT_EQ(log.first(), "new ltELPDocCountry");
}

TEST_F(QDServerTest, TwoOpenRequestsRunOnePerTurnInTheOrderReceived)
{
    Record(ckOpenDocument);
    ASSERT_TRUE(server->Start(name));
    RunWhileServing([&] {
        // Two file names joined by a line break travel as one command and give one log entry. The
        // Polish letters check the trip to ANSI bytes and back.
        QDCommandChannelExecute(name, ckOpenDocument, StringToAnsi(QStringLiteral("a.sht\r\nŻółw.sht")));
        QDCommandChannelExecute(name, ckOpenDocument, StringToAnsi(QStringLiteral("b.sht")));
    });
    // One notice comes for each request, and pumping events alone runs neither command.
    EXPECT_TRUE(PumpUntil([&] { return waiting == 2; }));
    EXPECT_TRUE(log.isEmpty());
    dispatcher->Execute();
    EXPECT_EQ(log, QStringList({"open a.sht\r\nŻółw.sht", "done a.sht\r\nŻółw.sht"}));
    dispatcher->Execute();
    EXPECT_EQ(log.mid(2), QStringList({"open b.sht", "done b.sht"}));
}

TEST_F(QDServerTest, RequestArrivingWhileACommandRunsIsAnsweredAndRunAfterIt)
{
    Record(ckNewDocument);
    // The running command pumps events (as a dialog would) while a second
    // request comes in; a turn from inside it runs nothing.
    Record(ckOpenDocument, [&] {
        THbResult answer;
        // The dispatcher is still inside Execute here, yet the request must be answered, since
        // answering only needs the queue.
        RunWhileServing([&] { answer = QDCommandChannelExecute(name, ckNewDocument, "ltELPDocCIM"); });
        log << QStringLiteral("answered ") + answer.ResultMessageStr();
        // Must return without running anything. Otherwise "new ltELPDocCIM" would stand before
        // "done a.sht" in the log; the command stays queued for the next outer turn.
        dispatcher->Execute();
    });
    ASSERT_TRUE(server->Start(name));
    RunWhileServing([&] { QDCommandChannelExecute(name, ckOpenDocument, "a.sht"); });
    dispatcher->Execute();
    EXPECT_EQ(log, QStringList({"open a.sht", "answered Ok", "done a.sht"}));
    dispatcher->Execute();
    EXPECT_EQ(log.mid(3), QStringList({"new ltELPDocCIM", "done ltELPDocCIM"}));
}

TEST_F(QDServerTest, SecondServerOfTheHostIdDoesNotServeUntilTheFirstStops)
{
    IPtr<TQDServer> second(new TQDServer);
    int secondWaiting = 0;
    second->SetOnCommandWaiting([&] { ++secondWaiting; });
    ASSERT_TRUE(server->Start(name));
    // A name already served gives false, while a bad name or a failed listen raises.
    EXPECT_FALSE(second->Start(name));
    RunWhileServing([&] { QDCommandChannelExecute(name, ckNewDocument, "x"); });
    EXPECT_TRUE(PumpUntil([&] { return waiting == 1; }));
    EXPECT_EQ(secondWaiting, 0);

    server->Stop();
    EXPECT_FALSE(CommandChannelServerPresent(name));
    // With no server there is nothing to serve, so the call is made directly and raises instead of
    // returning an answer.
    EXPECT_THROW(QDCommandChannelExecute(name, ckNewDocument, "x"), ECommandChannelNoServer);
    ASSERT_TRUE(second->Start(name));
    RunWhileServing([&] { QDCommandChannelExecute(name, ckNewDocument, "x"); });
    EXPECT_TRUE(PumpUntil([&] { return secondWaiting == 1; }));
    // The callback refers to the local counter, so the server is stopped before the counter goes
    // out of scope.
    second->Stop();
}

TEST_F(QDServerTest, StopTwiceOrWithoutStartDoesNothingAndAFailedListenRaises)
{
    IPtr<TQDServer> idle(new TQDServer);
    idle->Stop();
    idle->Stop();
    EXPECT_EQ(idle->Name(), "");

    // A directory standing at the socket's path makes the listen fail after the name itself was
    // accepted.
    QDir().mkpath(folder.File(name)); // something in the socket's place
    EXPECT_THROW(server->Start(name), ECommandChannelError);
    QDir(folder.File(name)).removeRecursively();
    EXPECT_FALSE(QFile::exists(folder.File(name + QStringLiteral(".lock")))) << "the marker was released";
    ASSERT_TRUE(server->Start(name)) << "nothing of the failed start is held";
    server->Stop();
    server->Stop();
    EXPECT_FALSE(CommandChannelServerPresent(name));

    // The names fail in three ways: path characters after the right prefix, a wrong prefix, and an
    // id of 65 digits.
    for (const QString& bad : {QStringLiteral("PressdeckServerId../x"), QStringLiteral("Other42"),
                               QStringLiteral("PressdeckServerId") + QString(65, u'1')}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_THROW(server->Start(bad), ECommandChannelError);
    }
}

TEST_F(QDServerTest, FullQueueAndUnknownKindAreAnsweredWithAnError)
{
    ASSERT_TRUE(server->Start(name));
    // Filled behind the server's back, so these 256 commands raise no notice and waiting stays 0.
    for (int i = 0; i < QDCommandQueueCapacity; ++i)
        queue->Enqueue(Cmd(ckOpenDocument, "x"));
    QString full;
    TCommandChannelAnswer unknown;
    RunWhileServing([&] {
        try {
            // A refusal reaches the caller of this function as an exception carrying the server's
            // message.
            QDCommandChannelExecute(name, ckOpenDocument, "a.sht");
        } catch (const EHbResultException& e) {
            full = e.Message();
        }
        // The lower-level call takes a bare number as the kind and hands back the raw status and
        // UTF-8 message.
        unknown = CommandChannelCall(name, {7, "x"});
    });
    EXPECT_EQ(full, "Kolejka poleceń jest pełna: czeka już 256 poleceń.");
    // The condition is never true, so events are pumped for the full time and a late notice would
    // still be counted.
    PumpUntil([] { return false; }, 50);
    EXPECT_EQ(waiting, 0) << "nothing new waits";
    EXPECT_EQ(unknown.Status, uint8_t(rsValidateError));
    EXPECT_EQ(QString::fromUtf8(unknown.ResultMessage), "Nieznany rodzaj polecenia: 7.");
}

TEST(QDServerRegistration, CompositionRootGivesSingletonsSharingOneQueue)
{
    // The container is global to the test program, so registrations of earlier tests are cleared
    // first.
    GlobalContainer().Clear();
    PrepareQdFactoriesTypes();
    TContainer& c = GlobalContainer();
    EXPECT_EQ(c.Resolve<IQDServer>().get(), c.Resolve<IQDServer>().get());
    EXPECT_EQ(c.Resolve<IQDCommandQueue>().get(), c.Resolve<IQDCommandQueue>().get());
    IPtr<IQDCommandServiceProcess> dispatcher = c.Resolve<IQDCommandServiceProcess>();
    EXPECT_EQ(dispatcher.get(), c.Resolve<IQDCommandServiceProcess>().get());

    // What the service queues, the dispatcher runs.
    QStringList log;
    dispatcher->RegisterCommandProcess(ckNewDocument, IPtr<IQDCommandProcess>(new TRecordingProcess(log)));
    // Made outside the container, yet its command must reach the dispatcher, so it has to find the
    // same queue singleton.
    TQDCommandService service;
    EXPECT_EQ(service.Execute(ckNewDocument, "ltELPDocCountry"), THbResult::CreateOk());
    dispatcher->Execute();
    EXPECT_EQ(log.value(0), "new ltELPDocCountry");
    GlobalContainer().Clear();
}
