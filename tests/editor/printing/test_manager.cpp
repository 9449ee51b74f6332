// The print manager: jobs, the spool file, ports, files and the raw port.
#include "editor/printing/PrintManagerTestEnv.h"
#include "editor/model/uRvAppIntf.h"
#include "editor/printing/drivers/uPrintDriverGeneric.h"
#include <QTemporaryDir>

// The variable exists so that the call runs during static initialisation, before the tests start.
// GoogleTest takes ownership of the environment, so nothing here may delete it.
static ::testing::Environment* const gPrintEnvironment =
    ::testing::AddGlobalTestEnvironment(new TPrintManagerEnvironment);

namespace {

// Stands in for the raw port service and only records the names it is asked to print, in order.
class TFakeRawport : public TInterfacedObject, public virtual IRvAppRawport {
    HB_CLASS(TFakeRawport, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    void Finalize() override {}
    void PrintFile(const QString& AFileName) override { Files << AFileName; }
    void ShowSettings() override {}
    QStringList Files;
};

// A manager whose files live in a folder of the test.
struct TJob {
    TJob()
    {
        // The callback collects the manager's messages in place of showing them, so a test can
        // also assert that a job gave none.
        Pm.OnInformation = [this](const QString& s) { Messages << s; };
        TPrintOptions* o = Pm.GetPrintOptions();
        o->DriverId = 1;
        o->Destination = pdFile;
        o->PrintFileName = Dir.filePath(QStringLiteral("Rv.prn"));
        o->PrintBufferFileName = Dir.filePath(QStringLiteral("Bufor.prn"));
    }
    // A whole job in the callers' order.
    void Run(const std::function<void(IRvPrintQueue&)>& AWrite)
    {
        // The queue is fetched only after PrintPrepareBegin. ProcessData then decodes what the
        // callback queued, and it has to come before PrintPrepareEnd and Print or the text would
        // still be waiting in the queue.
        Pm.PrintPrepareBegin();
        try {
            AWrite(*Pm.GetPrintQueue());
            Pm.ProcessData();
            Pm.PrintPrepareEnd();
            Pm.Print();
        } catch (...) {
            // A job that breaks off has to be closed by its caller, otherwise the manager could go
            // on reporting that it is printing. The exception is passed on so that the test can
            // check its message. After a successful Print no such call is needed.
            Pm.PrintDone();
            throw;
        }
    }
    // Declared before the manager, so it is destroyed after it: the folder still exists while the
    // manager clears up its spool file.
    QTemporaryDir Dir;
    TPrintManager Pm;
    QStringList Messages;
};

// ESC @, then ESC ( t: code page 852 as the printer's table 1.
const QByteArray kReset("\x1b@\x1b(t\x03\x00\x01\x0a\x00", 10);

}  // namespace

TEST(PrintManager, AJobToAFileEndsWithItsMessageAndIsSpooled)
{
    TJob j;
    EXPECT_EQ(j.Pm.GetPrintDriver(), nullptr);
    j.Run([](IRvPrintQueue& q) {
        q.InsertClearBuffer();
        q.Enqueue(QStringLiteral("A"));
    });
    // The text is preceded by ESC t 0, the choice of character table 0, which is enough for a
    // plain letter. The length is given because the zero byte would otherwise end the string: ESC,
    // t, 0 and A make 4.
    const QByteArray want = kReset + QByteArray("\x1bt\0A", 4);
    EXPECT_EQ(ReadBytes(j.Pm.GetPrintOptions()->PrintFileName), want);
    EXPECT_EQ(ReadBytes(j.Pm.SpoolFileName()), want);
    EXPECT_EQ(j.Messages, QStringList({QStringLiteral("\003Drukowanie zakończono")}));
    EXPECT_FALSE(j.Pm.Printing());
    EXPECT_EQ(j.Pm.GetPrintDriver(), nullptr);
}

TEST(PrintManager, TheSpoolKeepsItsFirstNameAndIsRewrittenAndRemoved)
{
    QString spool;
    QTemporaryDir other;
    {
        TJob j;
        j.Run([](IRvPrintQueue& q) { q.Enqueue(QStringLiteral("first job")); });
        spool = j.Pm.SpoolFileName();
        // The new name is set between two jobs of one manager, yet the spool stays where the first
        // job put it.
        j.Pm.GetPrintOptions()->PrintBufferFileName = other.filePath(QStringLiteral("Inny.prn"));
        j.Run([](IRvPrintQueue& q) { q.Enqueue(QStringLiteral("2nd")); });
        EXPECT_EQ(j.Pm.SpoolFileName(), spool);
        // The second text is shorter than the first, so a file overwritten without being truncated
        // would show a leftover tail. The literal is split because \0 followed directly by 2 would
        // be read as one octal escape.
        EXPECT_EQ(ReadBytes(spool), QByteArray("\x1bt\0" "2nd", 6));
        EXPECT_FALSE(QFile::exists(other.filePath(QStringLiteral("Inny.prn"))));
    }
    EXPECT_FALSE(QFile::exists(spool));  // the end of the run deletes it
}

TEST(PrintManager, NothingAfterAStopCodeLeaksIntoTheNextJob)
{
    TJob j;
    // The pair 27, 9 in the queue is the stop code: decoding ends there, so only "a" reaches the
    // file and "left" stays behind undecoded.
    j.Run([](IRvPrintQueue& q) { q.Enqueue(QStringLiteral("a") + QChar(char16_t(27)) + QChar(char16_t(9)) + QStringLiteral("left")); });
    EXPECT_EQ(ReadBytes(j.Pm.GetPrintOptions()->PrintFileName), QByteArray("\x1bt\0a", 4));
    j.Run([](IRvPrintQueue& q) { q.Enqueue(QStringLiteral("b")); });
    EXPECT_EQ(ReadBytes(j.Pm.GetPrintOptions()->PrintFileName), QByteArray("\x1bt\0b", 4));
}

// CARV_PRINT_QUEUE_FILE: each job writes what its driver decoded, in the
// queue file's form; what a stop code leaves is not in it, and the next job
// starts the file anew.
TEST(PrintManager, TheQueueFileHoldsTheUnitsTheJobDecoded)
{
    TJob j;
    const QString file = j.Dir.filePath(QStringLiteral("job.queue"));
    qputenv("CARV_PRINT_QUEUE_FILE", QFile::encodeName(file));
    j.Run([&j](IRvPrintQueue& q) {
        q.InsertPica();
        q.Enqueue(QStringLiteral("Ł") + QChar(char16_t(27)) + QChar(char16_t(9)) + QStringLiteral("left"));
        // Run calls ProcessData again after this callback, so the job is decoded in two passes.
        // Clearing the queue between them drops "left", and the second pass meets only "b".
        j.Pm.ProcessData();  // stops at the code
        q.Clear();
        q.Enqueue(QStringLiteral("b"));
    });
    // Each unit is 16 bits with the low byte first. The six units are 27 and 3 for pica, 0x0141
    // for Ł, 27 and 9 for the stop code itself, and "b", 12 bytes in all.
    EXPECT_EQ(ReadBytes(file), QByteArray("\x1b\0\x03\0\x41\x01\x1b\0\x09\0b\0", 12));
    j.Run([](IRvPrintQueue& q) { q.Enqueue(QStringLiteral("c")); });
    EXPECT_EQ(ReadBytes(file), QByteArray("c\0", 2));
    qunsetenv("CARV_PRINT_QUEUE_FILE");
    // The same manager is used again, so the setting has to be looked up for each job and not once
    // at its creation.
    j.Run([](IRvPrintQueue& q) { q.Enqueue(QStringLiteral("d")); });
    EXPECT_EQ(ReadBytes(file), QByteArray("c\0", 2)) << "without the setting no job writes it";
}

TEST(PrintManager, PortsAreDevicePathsOfTheProfile)
{
    QTemporaryDir dir;
    const QString lpt2 = dir.filePath(QStringLiteral("lp1"));
    // An ordinary file in the test's folder plays the device, so the bytes sent to the port can be
    // read back.
    TPrintEnvironment::Folders->WriteFile(QStringLiteral("rv.ini"),
                                          QStringLiteral("[Druk]\nLPT2=%1\n").arg(lpt2).toUtf8());
    class TPliki : public TInterfacedObject, public virtual IRvAppParametryPliki {
        HB_CLASS(TPliki, TInterfacedObject)
    public:
        HB_INTERFACED_OBJECT_METHODS
        QString GetFolderDane() override { return {}; }
        QString GetFolderProfilAplikacji() override { return TPrintEnvironment::Folders->Root(); }
        QString GetFolderProfilUzytkownika() override { return {}; }
        QString GetPlikNazwaDbParamsIni() override { return {}; }
        QString GetProfilOpis() override { return {}; }
        QString Rozwin(const QString& v) override { return v; }
        QString GetPlikNazwaDSK() override { return {}; }
        QString GetPlikNazwaDSKOld() override { return {}; }
        QString GetPlikNazwaRvIni() override { return TPrintEnvironment::Folders->Path(QStringLiteral("rv.ini")); }
        QString GetPlikNazwaRvDrukIni() override { return {}; }
        QString GetPlikNazwaRawportIni() override { return {}; }
    };
    GlobalContainer().RegisterInstance<IRvAppParametryPliki>(IPtr<IRvAppParametryPliki>(new TPliki));
    EXPECT_EQ(RvPrintPortDevice(2), lpt2);
    // The ini has no entry for port 3, so the default applies. Ports count from 1 and devices from
    // 0, hence lp2.
    EXPECT_EQ(RvPrintPortDevice(3), QStringLiteral("/dev/lp2"));

    TJob j;
    j.Pm.GetPrintOptions()->Destination = pdLPT2;
    j.Run([](IRvPrintQueue& q) { q.Enqueue(QStringLiteral("x")); });
    EXPECT_EQ(ReadBytes(lpt2), QByteArray("\x1bt\0x", 4));
    // Unlike a job to a file, a job to a port ends without a message.
    EXPECT_TRUE(j.Messages.isEmpty());

    // a port that cannot be opened names the port
    TPrintEnvironment::Folders->WriteFile(QStringLiteral("rv.ini"), "[Druk]\nLPT1=/nonexistent/dir/lp0\n");
    j.Pm.GetPrintOptions()->Destination = pdLpt1;
    try {
        j.Run([](IRvPrintQueue& q) { q.Enqueue(QStringLiteral("x")); });
        FAIL();
    } catch (const HbException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Wystąpił błąd podczas próby wysłania wydruku do portu: LPT1:"));
    }
    // The failure must leave the manager idle, or it would still count as busy for the next job.
    EXPECT_FALSE(j.Pm.Printing());
}

TEST(PrintManager, ARawPortJobHandsItsFileToTheService)
{
    // Held here as well as in the container, so that the recorded names can be read after the job.
    IPtr<TFakeRawport> raw(new TFakeRawport);
    GlobalContainer().RegisterInstance<IRvAppRawport>(IPtr<IRvAppRawport>(raw.get()));
    TJob j;
    j.Pm.GetPrintOptions()->Destination = pdRawport;
    j.Run([](IRvPrintQueue& q) { q.Enqueue(QStringLiteral("x")); });
    // The job first goes to the print file, and the service then receives exactly that name, once.
    EXPECT_EQ(raw->Files, QStringList({j.Pm.GetPrintOptions()->PrintFileName}));
    EXPECT_TRUE(j.Messages.isEmpty());
    // The container is global, so the fake would otherwise stay registered for later tests.
    RegisterRvAppRawportTypes();

    // a file that cannot be made names the file
    j.Pm.GetPrintOptions()->PrintFileName = QStringLiteral("/nonexistent/dir/Rv.prn");
    // The destination is still the raw port, but the message speaks of the file, since that is
    // what could not be created.
    try {
        j.Run([](IRvPrintQueue& q) { q.Enqueue(QStringLiteral("x")); });
        FAIL();
    } catch (const HbException& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Wystąpił błąd podczas próby wysłania wydruku do pliku: /nonexistent/dir/Rv.prn"));
    }
}

TEST(PrintManager, AnUnknownDriverStopsBeforeAnyByte)
{
    TJob j;
    j.Pm.GetPrintOptions()->DriverId = 99;
    // The manager already counts itself as printing when the driver is refused, so the exception
    // alone does not make it idle.
    EXPECT_THROW(j.Pm.PrintPrepareBegin(), HbException);
    EXPECT_TRUE(j.Pm.Printing());  // the caller's PrintDone clears it
    j.Pm.PrintDone();
    EXPECT_FALSE(j.Pm.Printing());
}

TEST(PrintManager, TheDriverOfAJobTellsWhatItSupports)
{
    TJob j;
    // A driver exists only while a job is open: GetPrintDriver gives null before the first job and
    // after a finished one.
    j.Pm.PrintPrepareBegin();
    IPtr<IRvAppPrintDriverSupports> s = j.Pm.GetPrintDriver();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->SupportsCodeSelectEliteCondensed());
    j.Pm.PrintDone();
    IPtr<IRvAppPrintDriverSupports> f;
    TRvAppPrintDriverSupportsFactory factory;
    // The factory lives on the stack but is reference counted. The extra reference keeps the count
    // from dropping to zero, which would make the object delete itself.
    factory._AddRef();
    EXPECT_TRUE(factory.InitDriverSupport(1, f));
    ASSERT_NE(f, nullptr);
    // The same variable is reused, so the answer below must come from driver 2 and not from the
    // object left by the first call.
    EXPECT_TRUE(factory.InitDriverSupport(2, f));
    EXPECT_FALSE(f->SupportsCodeSelectEliteCondensed());
}

TEST(PrintManager, PrintoutNumbersWrapAfter9999)
{
    TPrintManager pm;
    EXPECT_EQ(pm.USBNrWydruku(), 1);
    // The loop takes 9997 numbers, 2 to 9998, so the next call gives the last number before the
    // wrap.
    for (int i = 2; i < 9999; ++i)
        pm.USBNrWydruku();
    EXPECT_EQ(pm.USBNrWydruku(), 9999);
    EXPECT_EQ(pm.USBNrWydruku(), 1);
}

TEST(PrintDriverInfo, TheInstallationBringsTheEscpAndPlainDrivers)
{
    const QString data = QStringLiteral(CARV_SOURCE_DIR "/data/druk/druk.xml");
    ASSERT_EQ(RvPrintDaneZainstaluj(data, true), 6);
    IPtr<IRvPrintDriverInfo> info = ServiceLocator::GetService<IRvPrintDriverInfo>();
    EXPECT_EQ(info->DriverNameById(1), QStringLiteral("Epson ESC/P 2 (24 igły)"));
    EXPECT_EQ(info->DriverNameById(3), QStringLiteral("Epson ESC/P (9 igieł)"));
    EXPECT_EQ(info->DriverObjectNameById(2), QStringLiteral("Tekst"));
    // the reset of the ESC/P 2 driver assigns code page 852 to table 1; the
    // 9-pin driver's is the bare reset (its printers are set on the panel)
    for (auto [id, reset] : {std::pair{1u, QByteArray("\x1b@\x1b(t\x03\x00\x01\x0a\x00", 10)}, std::pair{3u, QByteArray("\x1b@")}}) {
        TMemoryStream bytes;
        IPtr<IInterface> own;
        // The plain pointer is for calls only; the interface reference keeps the driver alive. The
        // stream is declared first so that it outlives the driver writing to it.
        TPrintDriverBase* driver = CreatePrintDriver(id, &bytes, own);
        // PrintBefore adds no bytes of its own, so the stream holds just the reset.
        driver->PrintBefore();
        driver->PrintCodeClearBuffer();
        EXPECT_EQ(bytes.Data(), reset) << id;
    }
    TMemoryStream out;
    IPtr<IInterface> ref;
    TPrintDriverBase* d = CreatePrintDriver(1, &out, ref);
    IPtr<IRvAppPrintDriverSupports> s;
    ASSERT_TRUE(Supports<IRvAppPrintDriverSupports>(ref, &s));
    EXPECT_TRUE(s->SupportsCodeSelectEliteCondensed());
    d->PrintBefore();
    d->PrintCodeSelectPica();
    d->Print(QStringLiteral("Łą"));
    d->PrintCodeLineFeed(300);
    // Pica is ESC P and 18. ESC t 1 then selects the table in which Ł is 0x9D and ą is 0xA5. A
    // feed of 300 does not fit the one-byte argument of ESC 3, so it is split into 255 with a line
    // feed and a remaining 45, which is set as the spacing without a line feed after it.
    EXPECT_EQ(out.Data(), Bytes({27, 80, 18, 27, 116, 1, 0x9D, 0xA5, 27, 51, 255, 10, 27, 51, 45}));
    // its font of Polish letters loads from the repository and gives the
    // 24-pin matrix of Ł (the first column is the letter's stem), but the
    // table above still decides the bytes; a sign without a matrix has none
    auto* generic = dynamic_cast<TPrintDriverGeneric*>(d);
    ASSERT_NE(generic, nullptr);
    ASSERT_EQ(generic->CharsTableDefinition()->Count(), 1);
    QString code;
    ASSERT_TRUE(generic->CharsTableDefinition()->CharDefinition(u'Ł', code));
    EXPECT_TRUE(code.startsWith(QStringLiteral("#63#255#192#63#255#192#0#192#192"))) << code.toStdString();
    // Every value starts with #, and a column of 24 pins takes three bytes, so 27 values make 9
    // columns.
    EXPECT_EQ(code.count(u'#'), 27);
    EXPECT_FALSE(generic->CharsTableDefinition()->CharDefinition(u'€', code));
    for (char16_t letter : {u'Ą', u'ą', u'Ę', u'ę', u'ł'})
        EXPECT_TRUE(generic->CharsTableDefinition()->CharDefinition(letter, code)) << int(letter);
}
