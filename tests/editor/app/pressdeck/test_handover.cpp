// Handing documents to Pressdeck: the channel client against a server of the
// test's own, the decorator that starts Pressdeck when none serves the
// editor, the choice of the files Pressdeck opens, and the credentials that
// reach the started program only through its pipe.

#include "FakePressdeck.h"
#include "editor/app/pressdeck/HbPressdeck.h"
#include "editor/app/pressdeck/uQDDocumentsObjects.h"
#include "documents/contract/uQDCommandsIntf.h"
#include "editor/model/uRvDocOperations.h"
#include "framework/HbExcept.h"
#include "framework/HbmORMotUtils.h"
#include "framework/uCommonIntf.h"
#include "platform/os/ChannelTestSupport.h"
#include "platform/os/CommandChannel.h"
#include "platform/rtl/AnsiCodePage.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The process id as text serves twice: it is the host id expected from the client, and it names
// the channel on which TFakeServer listens, so that a client in this same process finds it.
QString Pid()
{
    return QString::number(::getpid());
}

// Records the requests and answers with the status and message given.
class TFakeServer {
public:
    // The handler reads Status and Message at the time of each request, so a test can change the
    // answer between two calls without restarting the server.
    TFakeServer() : Server([this](const TCommandChannelRequest& r) {
        Requests << r;
        return TCommandChannelAnswer{Status, Message.toUtf8(), QByteArray()};
    })
    {
        EnsureChannelTestApp();
    }
    bool Start() { return Server.Start(CommandChannelServerName(Pid())); }

    // The tests use 0 for success, 1 for a warning that the client lets pass, and 3 for an error
    // that it raises with Message as its text.
    uint8_t Status = 0;
    QString Message = QStringLiteral("Ok");
    QList<TCommandChannelRequest> Requests;
    // The server is declared last so that it is destroyed first. Its handler uses the members
    // above, which must outlive it.
    TCommandChannelServer Server;
};

TEST(Handover, WithoutAServerPressdeckGetsTheQuotedFileTheEditorsHostIdAndTheCredentialsOnlyThroughItsPipe)
{
    EnsureChannelTestApp();
    TChannelTestFolder runtime;
    TFakePressdeck fake;
    // The test keeps its own reference to the object the decorator uses, so credentials set later
    // through it apply to the next start.
    IPtr<TPressdeck> pressdeck(new TPressdeck(fake.Program()));
    pressdeck->SetELPCredentials(QStringLiteral("jan.kowalski"), QStringLiteral("Tajne hasło 1"));
    TQDCommandsClientHostDecorator client(IPtr<IQDCommandsClient>(new TQDCommandsClient), pressdeck);
    EXPECT_EQ(client.HostId(), Pid());

    // The blanks and the Polish letter test the quoting. The script writes one argument per line,
    // so a name split at its blanks would show up as several arguments.
    const QString file = QStringLiteral("/dokumenty/list przewozowy ż.xml");
    client.DocumentsOpen({file});
    // The script reads descriptor 3 to its end before it gives the record its final name. The wait
    // therefore also shows that the writing end of the pipe was closed, since otherwise the read
    // would not finish.
    ASSERT_TRUE(fake.WaitForCall(0));
    const QStringList args = fake.Args(0);
    // The command line gives just the number of the descriptor to read. The user name and the
    // password themselves follow through the pipe, each on a line of its own.
    EXPECT_EQ(args, (QStringList{file, "-ELPCredentials:fd:3", "-HostId:" + Pid()}));
    EXPECT_EQ(fake.Read(0, "fd3"), QByteArray("jan.kowalski\nTajne hasło 1\n"));
    EXPECT_EQ(fake.Read(0, "fds"), QByteArray("3 ")) << "the pipe and nothing else beyond the standard three";
    const QByteArray env = fake.Read(0, "env");
    // Read returns an empty array for a record that cannot be opened, and an empty array contains
    // no password either. This check keeps the next two from passing for that reason.
    EXPECT_FALSE(env.isEmpty());
    EXPECT_FALSE(env.contains("Tajne")) << "the password is never in the environment";
    EXPECT_FALSE(env.contains("jan.kowalski"));
    EXPECT_FALSE(fake.Read(0, "args").contains("Tajne"));

    // A new document the same way, then credentials with one part empty:
    // nothing is handed over.
    client.DocumentNew(QStringLiteral("ltELPDocCountry"));
    ASSERT_TRUE(fake.WaitForCall(1));
    EXPECT_EQ(fake.Args(1), (QStringList{"-n:ltELPDocCountry", "-ELPCredentials:fd:3", "-HostId:" + Pid()}));
    for (const auto& [user, password] : {std::pair{QStringLiteral("jan"), QString()}, {QString(), QStringLiteral("x")}}) {
        pressdeck->SetELPCredentials(user, password);
        // The number of records so far is the index of the next one: after call0 and call1 it is
        // 2, and 3 on the second pass. This works because each earlier start has been waited for.
        const int n = QDir(fake.Folder()).entryList({QStringLiteral("call*")}).size();
        client.DocumentsOpen({});
        ASSERT_TRUE(fake.WaitForCall(n));
        EXPECT_EQ(fake.Args(n), QStringList{"-HostId:" + Pid()}) << "no files, no credentials";
        EXPECT_EQ(fake.Read(n, "fds"), QByteArray());
    }
}

TEST(Handover, WithAServerTheRequestGoesThroughTheChannelAndNothingIsStarted)
{
    TChannelTestFolder runtime;
    TFakeServer server;
    ASSERT_TRUE(server.Start());
    TFakePressdeck fake;
    TQDCommandsClientHostDecorator client(IPtr<IQDCommandsClient>(new TQDCommandsClient),
                                          IPtr<IPressdeck>(new TPressdeck(fake.Program())));
    // Client and server live in this one process, so the client's calls run inside a helper that
    // keeps the server answering meanwhile.
    RunWhileServing([&] {
        client.DocumentsOpen({QStringLiteral("/d/ż.xml"), QStringLiteral("/d/a.sht")});
        client.DocumentNew(QStringLiteral("ltELPDocCIM"));
    });
    ASSERT_EQ(server.Requests.size(), 2);
    EXPECT_EQ(server.Requests[0].Kind, uint8_t(ckOpenDocument));
    // The names travel as one text in the order given, with CR LF between them and none after the
    // last, converted to the ANSI code page.
    EXPECT_EQ(server.Requests[0].Data, StringToAnsi(QStringLiteral("/d/ż.xml\r\n/d/a.sht")));
    EXPECT_EQ(server.Requests[1].Kind, uint8_t(ckNewDocument));
    EXPECT_EQ(server.Requests[1].Data, QByteArray("ltELPDocCIM"));
    // Starting a program takes a moment, so an immediate check would find no record even if one
    // had been started. The short wait gives a wrong start time to show itself.
    QThread::msleep(100);
    EXPECT_FALSE(fake.HasCall(0));

    // A name without a Windows-1250 form is given on the command line.
    client.DocumentsOpen({QStringLiteral("/d/日本.xml")});
    ASSERT_TRUE(fake.WaitForCall(0));
    EXPECT_EQ(fake.Args(0).first(), QStringLiteral("/d/日本.xml"));
}

TEST(QDCommandsClient, ErrorAnswerRaisesWithItsMessageAndNoNamesSendNothing)
{
    TChannelTestFolder runtime;
    TQDCommandsClient client;
    // No server: no names need none, a request fails.
    EXPECT_NO_THROW(client.DocumentsOpen({}));
    EXPECT_THROW(client.DocumentNew(QStringLiteral("x")), ECommandChannelNoServer);

    TFakeServer server;
    ASSERT_TRUE(server.Start());
    server.Status = 1;  // a warning passes
    RunWhileServing([&] { client.DocumentNew(QStringLiteral("x")); });
    server.Status = 3;
    server.Message = QStringLiteral("Kolejka poleceń jest pełna");
    QString message;
    // The exception is caught inside the lambda, so the serving helper ends normally, and the text
    // is carried out through the captured variable.
    RunWhileServing([&] {
        try {
            client.DocumentsOpen({QStringLiteral("a")});
        } catch (const EHbResultException& e) {
            message = e.Message();
        }
    });
    EXPECT_EQ(message, server.Message);
    // The two requests are the warning and the error. The empty list sent nothing, and the earlier
    // failure came before the server existed.
    EXPECT_EQ(server.Requests.size(), 2);
}

// Recognises a file by its first line: the document id, "?" for a file it
// refuses.
class TRecognizeDouble : public TInterfacedObject, public virtual IDocumentRecognize {
public:
    HB_INTERFACED_OBJECT_METHODS
    TDocumentRecognizeInfos Recognize(TStream& s) override
    {
        // The whole stream is read, but just the text before the first line break counts as the
        // id. "LP\n" gives "LP", and "?" raises the error of a recognizer that refuses the file.
        QByteArray data(int(s.Size()), '\0');
        s.Read(data.data(), data.size());
        const QString id = QString::fromUtf8(data).section(u'\n', 0, 0);
        if (id == u"?")
            throw EFileRecognizerError(QStringLiteral("Nieobsługiwany typ plików: x"));
        TDocumentRecognizeInfos infos;
        infos.push_back(std::make_unique<TDocumentRecognizeInfo>(id, nullptr, false, nullptr, false));
        return infos;
    }
    QString FindDocId(TStream&) override { return QString(); }
    QString FindDocId(const QString&) override { return QString(); }
};

class TLoadInQDDouble : public TInterfacedObject, public virtual IDocumentsFileLoadInQDProcess {
public:
    HB_INTERFACED_OBJECT_METHODS
    void Execute(const QStringList& names) override { Calls << names; }
    // One list is kept per call, so a test can tell a single request with two names from two
    // requests with one name each.
    QList<QStringList> Calls;
};

class MoveToQD : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These ids decide which files are moved. "LP" is not among them, and the first test shows
        // that letter case is ignored, since "elpdoccim" is matched.
        for (const char* id : {"ltELPDocCountry", "ELPDocCountry", "ltELPDocCIM", "ELPDocCIM"})
            Ids->Add(QString::fromLatin1(id));
    }
    QString File(const char* name, const QByteArray& content)
    {
        QFile f(Dir.filePath(QLatin1String(name)));
        f.open(QIODevice::WriteOnly);
        f.write(content);
        // The file is closed when f goes out of scope on return, so the content is on disk before
        // the caller uses the name.
        return f.fileName();
    }
    TDocumentsFileLoadMoveToQDProcess Process()
    {
        return TDocumentsFileLoadMoveToQDProcess(IPtr<IDocumentRecognize>(new TRecognizeDouble), Ids,
                                                 IPtr<IDocumentsFileLoadInQDProcess>(Sent));
    }
    QTemporaryDir Dir;
    IPtr<IDocumentsIdMoveToQD> Ids{new TDocumentsIdMoveToQD};
    // This is a plain pointer to a reference-counted object. A test takes an IPtr of its own
    // before calling Process(), so that the recorded calls can still be read whatever the process
    // does with its reference.
    TLoadInQDDouble* Sent = new TLoadInQDDouble;
};

TEST_F(MoveToQD, ENotesAreSentLastToFirstInOneRequestAndTheOthersStay)
{
    const QString first = File("1.xml", "elpdoccim\n");
    const QString second = File("2.sht", "LP\n");
    const QString third = File("3.xml", "ELPDocCountry\n");
    const QString refused = File("4.txt", "?\n");
    QStringList files{first, second, third, refused};
    IPtr<IDocumentsFileLoadInQDProcess> keep(Sent);
    TDocumentsFileLoadMoveToQDProcess p = Process();
    p.Load(files);
    // Load changes the list it is given: the two recognised notes are taken out, while the unknown
    // kind and the refused file stay in their order. The notes go out in reverse, the third file
    // before the first.
    EXPECT_EQ(files, (QStringList{second, refused}));
    ASSERT_EQ(Sent->Calls.size(), 1);
    EXPECT_EQ(Sent->Calls[0], (QStringList{third, first}));

    QStringList none{second};
    p.Load(none);
    EXPECT_EQ(none, QStringList{second});
    EXPECT_EQ(Sent->Calls.size(), 1) << "nothing for Pressdeck, nothing sent";
}

TEST_F(MoveToQD, AFileThatCannotBeOpenedStopsTheChoiceAndNothingIsSent)
{
    const QString enote = File("1.xml", "ELPDocCIM\n");
    // The missing file stands first in the list. As the names are taken from the last to the
    // first, the note has already been recognised when the opening fails, and still nothing may be
    // sent.
    QStringList files{Dir.filePath(QStringLiteral("brak.xml")), enote};
    IPtr<IDocumentsFileLoadInQDProcess> keep(Sent);
    TDocumentsFileLoadMoveToQDProcess p = Process();
    try {
        p.Load(files);
        ADD_FAILURE() << "no error";
    } catch (const HbException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Wystąpił błąd podczas odczytu pliku:"));
        // The message tells the user that reading failed, and the original error stays attached as
        // the inner exception.
        EXPECT_TRUE(e.InnerException());
    }
    EXPECT_TRUE(Sent->Calls.isEmpty());
}

TEST(ELPFormKreator, ANewENoteIsAskedOfPressdeckAndTheEditorOpensNoWindow)
{
    struct TClientDouble : TInterfacedObject, IQDCommandsClient {
        HB_INTERFACED_OBJECT_METHODS
        void DocumentNew(const QString& id) override { New << id; }
        void DocumentsOpen(const QStringList&) override {}
        QString HostId() override { return QStringLiteral("1"); }
        QStringList New;
    };
    auto* client = new TClientDouble;
    IPtr<IQDCommandsClient> keep(client);
    TRvAppELPFormKreator creator(keep);
    // The null result means that there is no window to show. The id must reach the client
    // unchanged and exactly once.
    EXPECT_EQ(creator.CreateDoc(QStringLiteral("ltELPDocCIM"), 1), nullptr);
    EXPECT_EQ(client->New, QStringList{QStringLiteral("ltELPDocCIM")});
}

TEST(QDDocTypeRecognize, WorkbooksAndCarrierNotesAreToldByTheirContent)
{
    struct TCase {
        const char* Name;
        QByteArray Content;
        QString Id;  // empty: refused
    };
    // A workbook is told by the Id attribute of its root, a carrier note by the kind element
    // inside its base information. Well-formed XML of another shape and content that is not XML at
    // all are refused with the same exception.
    const std::vector<TCase> cases = {
        {"Workbook", "<?xml version=\"1.0\"?><Skoroszyt Id=\"ltELPDocCIM\"><Arkusz/></Skoroszyt>", "ltELPDocCIM"},
        {"CarrierNote",
         "<n:shipment xmlns:n=\"urn:carvantis:carrier:elp:shipment\"><shipmentBaseInfo><kind>ELPDocCountry</kind>"
         "</shipmentBaseInfo></n:shipment>",
         "ELPDocCountry"},
        {"OtherXml", "<a/>", ""},
        {"NotXml", "DBF\x03", ""},
    };
    TQDDocTypeRecognize r;
    for (const TCase& c : cases) {
        TMemoryStream s(c.Content);
        if (c.Id.isEmpty()) {
            EXPECT_THROW(r.Recognize(s), EFileRecognizerError) << c.Name;
            continue;
        }
        const TDocumentRecognizeInfos infos = r.Recognize(s);
        // The assertion guards front() below, which must not be called on an empty list.
        ASSERT_EQ(infos.size(), 1u) << c.Name;
        EXPECT_EQ(infos.front()->DokumentId(), c.Id) << c.Name;
    }
}

}  // namespace
