// The customer export file: its lines from the "Pozycje" rows and the
// document number, the file-name pattern (one integer conversion, nothing
// else), the five encodings, the folder, and what is refused before
// anything is written.

#include "editor/app/wizards/uRvEksportVardenka.h"
#include "editor/model/uRvAppIntf.h"
#include "framework/HbClassLists.h"
#include "framework/HbExcept.h"
#include "framework/data/HbDataSetContainer.h"
#include "framework/data/HbDbIntf.h"
#include "platform/db/MemTable.h"
#include "platform/di/Container.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Carries nothing but a file name; the exporter finds it through IDocumentFileInfo and takes the
// document number from its digits.
class TFileInfo : public TInterfacedObject, public virtual IDocumentFileInfo {
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TFileInfo(QString name) : FName(std::move(name)) {}
    QString GetFileName() override { return FName; }
    QString FName;
};

// Variants let a row hold Null or a number of another type than its column, as the empty tare in
// the first test does.
struct TWagon {
    Variant Nr, Tara, Granica;
};

IPtr<IHbDataSetContainer> NewContainer()
{
    // The static's initialiser runs once per process, so the types are registered before the first
    // GetService and not again for later containers.
    static const bool registered = [] {
        RegisterHbDataSetContainerTypes();
        GlobalContainer().RegisterType<IHbDataSetContainer, THbDataSetContainerInternal>();
        return true;
    }();
    (void)registered;
    return ServiceLocator::GetService<IHbDataSetContainer>();
}

// Builds the whole input of one export: a "Pozycje" table inside a data set container, a file info
// beside it, and a process that writes into a temporary folder. The folder goes away with the
// struct, so read the result while the Export still exists.
struct Export {
    explicit Export(const std::vector<TWagon>& wagons, const QString& fileName = QStringLiteral("/dane/Lp000123.sht"))
    {
        container = NewContainer();
        rows = new TMemTable(container->GetDataSetOwner());
        rows->FieldDefs().Add(QStringLiteral("WagonNr"), ftString, 20);
        rows->FieldDefs().Add(QStringLiteral("Tara"), ftInteger);
        rows->FieldDefs().Add(QStringLiteral("GranicaObciazenia"), ftFloat);
        rows->CreateDataSet();
        for (const TWagon& w : wagons)
            rows->AppendRecord({w.Nr, w.Tara, w.Granica});
        container->Add(QStringLiteral("Pozycje"), rows);
        IPtr<IHbInterfaceContainer> c(new THbInterfaceContainer);
        // The same container object that the member keeps goes in here, so a test can still take a
        // set out of it before the run.
        c->Add(IPtr<IInterface>(static_cast<IInterface*>(container.get())));
        c->Add(IPtr<IInterface>(static_cast<IInterface*>(new TFileInfo(fileName))));
        data = IPtr<IInterface>(static_cast<IInterface*>(c.get()));
        process = IPtr<TRvEksportDanychVardenka>(new TRvEksportDanychVardenka);
        process->SetFolder(dir.path());
    }
    // Returns the bytes found on disk, not what the process claims. If the file cannot be opened
    // the result is empty, which fails a comparison with expected content.
    QByteArray Run()
    {
        process->SetCustomData(data);
        process->Execute();
        QFile f(process->WrittenFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
    IPtr<IHbDataSetContainer> container;
    TMemTable* rows = nullptr;  // the container's owner frees it
    IPtr<IInterface> data;
    IPtr<TRvEksportDanychVardenka> process;
};

} // namespace

TEST(EksportVardenka, TheDocumentsWagonsBecomeFixedWidthLines)
{
    // The second number is trimmed and then padded on the left to 12 characters: " 33514550019 "
    // gives 033514550019. The limit 58.5 comes out as 00058, so a half is not rounded up here.
    Export e({{Variant(QStringLiteral("315145500012")), Variant(23500), Variant(58.5)},
              {Variant(QStringLiteral(" 33514550019 ")), Variant::Null(), Variant(60)}});
    const QByteArray bytes = e.Run();
    // The name pads the number to five digits while the first line of the file pads it to six: 123
    // gives P00123 and 000123.
    EXPECT_EQ(QFileInfo(e.process->WrittenFile()).fileName(), QStringLiteral("P00123.txt"));
    EXPECT_EQ(bytes, QByteArray("000123\r\n"
                                "315145500012 23500 00058\r\n"
                                "033514550019 00000 00060\r\n"))
        << "an 11-character number gets one 0; an empty tare counts 0";
}

TEST(EksportVardenka, TheDocumentNumberComesFromTheFileNamesDigits)
{
    // Digits count only in the last part of the path, after either kind of slash, and are joined
    // across other characters: LP_ZAL2002_07 gives 200207, while the digits in /a1/b2/ are passed
    // over. No digits give 0, and the last case is the largest qint64.
    const struct {
        const char* name;
        qint64 number;
    } cases[] = {{"/dane/Lp000123.sht", 123},   {"Lp.sht", 0},
                 {"C:\\dok\\R27_12\\x4.sht", 4}, {"/a1/b2/LP_ZAL2002_07.sht", 200207},
                 {"9223372036854775807.sht", 9223372036854775807LL}};
    for (const auto& c : cases)
        EXPECT_EQ(TRvEksportDanychVardenka::NumerDokumentu(QString::fromUtf8(c.name)), c.number) << c.name;
    // One above the largest qint64 must be refused, not wrapped round to a negative number.
    EXPECT_THROW(TRvEksportDanychVardenka::NumerDokumentu(QStringLiteral("9223372036854775808.sht")), HbException)
        << "more than 64 bits hold";

    // A name without digits is no error: the export goes on with number 0.
    Export none({{Variant(QStringLiteral("315145500012")), Variant(1), Variant(2)}}, QStringLiteral("/dane/Lista.sht"));
    EXPECT_TRUE(none.Run().startsWith("000000\r\n"));
    EXPECT_EQ(QFileInfo(none.process->WrittenFile()).fileName(), QStringLiteral("P00000.txt"));
}

TEST(EksportVardenka, TheFileNamePatternTakesOneIntegerConversionOnly)
{
    // A doubled percent sign is literal text, yet it does not replace the conversion: "100%%_%u"
    // passes and "100%%.txt" is refused. "%.5" and "koniec%" end before a conversion letter, and
    // "%ld" shows that length modifiers are refused too.
    const struct {
        const char* pattern;
        const char* name;  // nullptr: refused
    } cases[] = {
        {"P%.5d.txt", "P00123.txt"}, {"%d.txt", "123.txt"},    {"E%08i", "E00000123"}, {"%-6dx", "123   x"},
        {"%+d", "+123"},             {"100%%_%u", "100%_123"}, {"stala.txt", "stala.txt"},
        {"%s.txt", nullptr},         {"%d_%d", nullptr},       {"%.5", nullptr},       {"koniec%", nullptr},
        {"%n", nullptr},             {"%999999d", nullptr},    {"%ld", nullptr},           {"100%%.txt", nullptr},
    };
    for (const auto& c : cases) {
        if (c.name) {
            EXPECT_EQ(TRvEksportDanychVardenka::NazwaPliku(QString::fromUtf8(c.pattern), 123), QString::fromUtf8(c.name))
                << c.pattern;
        } else {
            EXPECT_THROW(TRvEksportDanychVardenka::NazwaPliku(QString::fromUtf8(c.pattern), 123), HbException)
                << c.pattern;
        }
    }
    // a refused pattern writes nothing
    Export e({{Variant(QStringLiteral("315145500012")), Variant(1), Variant(2)}});
    // Execute is called directly because the exception itself is under test. The folder must stay
    // empty, so the name has to be checked before a file is created.
    e.process->SetFileName(QStringLiteral("%s_%d.txt"));
    e.process->SetCustomData(e.data);
    EXPECT_THROW(e.process->Execute(), HbException);
    EXPECT_TRUE(QDir(e.dir.path()).entryList(QDir::Files).isEmpty());
    // a name without a percent sign stands as it is
    e.process->SetFileName(QStringLiteral("wagony.txt"));
    // The same process runs again after the refusal, so a failed run must leave it usable.
    e.Run();
    EXPECT_EQ(QFileInfo(e.process->WrittenFile()).fileName(), QStringLiteral("wagony.txt"));
}

TEST(EksportVardenka, EachEncodingWritesItsOwnStart)
{
    // The first line is plain ASCII and shows the mark and the line ends; the second has three
    // letters outside ASCII.
    const QStringList lines{QStringLiteral("000001"), QStringLiteral("Łódź")};
    EXPECT_EQ(TRvEksportDanychVardenka::Koduj(lines, feUTF8).left(3), QByteArray("\xEF\xBB\xBF"));
    // Little-endian UTF-16: the mark FF FE, then "0" as 30 00. The length 4 is given because the
    // literal contains a zero byte.
    EXPECT_EQ(TRvEksportDanychVardenka::Koduj(lines, feUnicode).left(4), QByteArray("\xFF\xFE" "0\0", 4));
    const QByteArray ansi = TRvEksportDanychVardenka::Koduj(lines, feDefault);
    // The literal is split after \xF3 because the following "d" is a hex digit and would be read
    // as part of the escape.
    EXPECT_EQ(ansi, QByteArray("000001\r\n\xA3\xF3" "d\x9F\r\n")) << "the ANSI code page, no mark";
    // Each of the three letters that ASCII lacks becomes a question mark. The backslash keeps two
    // of them from starting a trigraph.
    EXPECT_EQ(TRvEksportDanychVardenka::Koduj(lines, feASCII), QByteArray("000001\r\n?\?d?\r\n"));
    // In UTF-7 a plus sign opens a Base64 run, so a literal one is written as "+-".
    EXPECT_EQ(TRvEksportDanychVardenka::Koduj({QStringLiteral("a+b")}, feUTF7), QByteArray("a+-b\r\n"));
    // Ł is U+0141, whose bits in groups of six begin A, U, E.
    EXPECT_TRUE(TRvEksportDanychVardenka::Koduj(lines, feUTF7).startsWith("000001\r\n+AUE"));
}

TEST(EksportVardenka, WithoutItsDataNothingIsWritten)
{
    Export e({{Variant(QStringLiteral("315145500012")), Variant(1), Variant(2)}});
    // no "Pozycje" set
    e.container->Remove(QStringLiteral("Pozycje"));
    e.process->SetCustomData(e.data);
    // Any exception type will do for the missing set.
    EXPECT_ANY_THROW(e.process->Execute());
    // no file info
    IPtr<IHbInterfaceContainer> only(new THbInterfaceContainer);
    only->Add(IPtr<IInterface>(static_cast<IInterface*>(e.container.get())));
    e.process->SetCustomData(IPtr<IInterface>(static_cast<IInterface*>(only.get())));
    EXPECT_THROW(e.process->Execute(), HbException);
    EXPECT_TRUE(QDir(e.dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(EksportVardenka, WithoutAFolderTheSecondDatabaseFolderTakesTheFile)
{
    // Only the second database folder is filled in, so a file that turns up there shows which
    // setting was read.
    class TPaths : public TInterfacedObject, public virtual IRvOpcjeSciezki {
    public:
        HB_INTERFACED_OBJECT_METHODS
        explicit TPaths(QString d) : FDir(std::move(d)) {}
        QString FolderBazaDanych1() override { return QString(); }
        QString FolderBazaDanych2() override { return FDir; }
        QString FolderDokumenty() override { return QString(); }
        QString FolderEksporty() override { return QString(); }
        QString FolderWydruki() override { return QString(); }
        QString FDir;
    };
    Export e({{Variant(QStringLiteral("315145500012")), Variant(1), Variant(2)}});
    QTemporaryDir second;
    // The instance stays in the global container after this test; the other tests that run an
    // export name a folder of their own.
    GlobalContainer().RegisterInstance<IRvOpcjeSciezki>(IPtr<IRvOpcjeSciezki>(new TPaths(second.path())));
    // Clears the folder that Export set, which makes the process fall back on the path options.
    e.process->SetFolder(QString());
    QFile old(second.filePath(QStringLiteral("P00123.txt")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Longer than the new content, 39 bytes in UTF-8 against 34, so writing over it without
    // truncating would leave a visible tail.
    old.write("stary plik, dłuższy niż nowy\r\n\r\n\r\n\r\n");
    old.close();
    e.Run();
    EXPECT_EQ(e.process->WrittenFile(), second.path() + QStringLiteral("/P00123.txt"));
    QFile f(e.process->WrittenFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("000123\r\n315145500012 00001 00002\r\n")) << "replaced whole";
}
