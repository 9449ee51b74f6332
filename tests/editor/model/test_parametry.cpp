// The parameters file rv.dsk: its byte layout, reading (strict and not,
// beside the program or elsewhere, older versions), the after-read
// constants, the upgrades, writing and the accessors of single settings.

#include "editor/model/uRvParametry.h"

#include "RvAppDoubles.h"
#include "RvModelTestEnv.h"
#include "framework/HbExcept.h"
#include "framework/HbFileUtils.h"
#include "textui/Controls.h"
#include "textui/MsgBox.h"
#include "textui/ProgramFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(const TParametryProgramu& p)
{
    return {p.Dane().begin(), p.Dane().end()};
}

QByteArray ReadFile(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The assertion ends this helper, not the test that called it: after a failed open the test is
// marked failed but runs on.
void WriteFile(const QString& name, const QByteArray& data)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// A file image of the current size with the version patched in.
QByteArray WithVersion(QByteArray file, uint16_t v)
{
    // The version is the little-endian word after the six bytes of the length-prefixed mark, so
    // 333 is stored as 4D 01. The array came in by value, and the caller's image keeps its own
    // version for the next case.
    qToLittleEndian<uint16_t>(v, file.data() + 6);
    return file;
}

// Stands in for the service that names the program's files. One answer matters here, the path of
// the default parameters file; Rozwin hands its text back unchanged and the other names are empty.
class TTestPliki : public TInterfacedObject, public virtual IRvAppParametryPliki {
    HB_CLASS(TTestPliki, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    QString GetFolderDane() override { return {}; }
    QString GetFolderProfilAplikacji() override { return {}; }
    QString GetFolderProfilUzytkownika() override { return {}; }
    QString GetPlikNazwaDbParamsIni() override { return {}; }
    QString GetProfilOpis() override { return {}; }
    QString Rozwin(const QString& v) override { return v; }
    QString GetPlikNazwaDSK() override { return Dsk; }
    QString GetPlikNazwaDSKOld() override { return {}; }
    QString GetPlikNazwaRvIni() override { return {}; }
    QString GetPlikNazwaRvDrukIni() override { return {}; }
    QString GetPlikNazwaRawportIni() override { return {}; }
    QString Dsk;
};

// Registers doubles of the application's services and creates no application. The raw pointers let
// a test change the doubles' answers after they are registered.
class ParametryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDouble<IRvAppVersion>(new TTestVersion(701));
        Teksty = RegisterDouble<IRvAppTeksty>(new TTestTeksty);
        Druk = RegisterDouble<IRvParametryDruku>(new TTestParametryDruku);
        Pliki = RegisterDouble<IRvAppParametryPliki>(new TTestPliki);
        Pliki->Dsk = Dir.filePath("rv.dsk");
    }
    // A second call in the same test overwrites the first file unless it passes another name.
    // Saving also clears the changed flag.
    QString Saved(TParametryProgramu& p, const QString& name = "p.dsk")
    {
        const QString path = Dir.filePath(name);
        p.SaveToFile(path);
        return path;
    }
    // Steps named while reading the file.
    QStringList LoadTraced(TParametryProgramu& p, const QString& path)
    {
        QStringList steps;
        // The callback fills a local list by reference, so it has to be taken off the record
        // before the function returns; a later read would otherwise write into a list that is
        // gone.
        p.OnUpgradeStep = [&](const QString& s) { steps << s; };
        EXPECT_TRUE(p.LoadFromFile(path, true));
        p.OnUpgradeStep = nullptr;
        return steps;
    }

    QTemporaryDir Dir;
    TTestTeksty* Teksty = nullptr;
    TTestParametryDruku* Druk = nullptr;
    TTestPliki* Pliki = nullptr;
};

// ---------------------------------------------------------------- layout

TEST(ParametryLayout, FieldTablesLieInsideTheirBlocksWithoutOverlap)
{
    for (int b = 0; b < bdLiczbaBlokow; ++b) {
        const TBlokOpis& o = BlokOpis(TBlokDsk(b));
        // End of the previous field within the block. Requiring each offset to be at or after it
        // checks the order of the table and the absence of overlap in a single pass.
        int end = 0;
        for (const TPoleWidoku& p : o.Pola) {
            EXPECT_GE(p.Off, end) << o.Nazwa << "." << p.Nazwa << " overlaps the field before it";
            EXPECT_LE(p.Koniec(), o.Rozmiar) << o.Nazwa << "." << p.Nazwa;
            // A block marked Pelny must be described to its last byte: each field starts exactly
            // where the one before ended, and the last ends at the block's size.
            if (o.Pelny) {
                EXPECT_EQ(p.Off, end) << o.Nazwa << "." << p.Nazwa << " leaves a gap";
            }
            end = p.Koniec();
        }
        if (o.Pelny) {
            EXPECT_EQ(end, o.Rozmiar) << o.Nazwa << " is not covered to its end";
        }
    }
}

// Fixed offsets and sizes pin the file format, because files already written depend on them. The
// rows can be checked by hand: 687 + 720 = 1407, where bdWidokLP starts, and 14946 + 30 = 14976,
// the size of the whole file.
TEST(ParametryLayout, BlocksLieBackToBackInFileOrder)
{
    struct TCase {
        TBlokDsk Blok;
        int Off, Rozmiar;
    };
    const TCase cases[] = {{bdPalety, 108, 441},        {bdSciezki, 687, 720},        {bdWidokLP, 1407, 775},
                           {bdPrzechowany2, 4416, 472}, {bdPrzechowany3, 4888, 484},  {bdMarginesyStron, 6991, 4},
                           {bdWidokZalCIM2, 7627, 694}, {bdWidokDyspozycja, 9779, 22}, {bdKlawiatura, 12964, 3},
                           {bdWidokZalCIM2k6, 13572, 804}, {bdWidokListCDCargo, 14946, 30}};
    for (const TCase& c : cases) {
        EXPECT_EQ(BlokOpis(c.Blok).Off, c.Off) << BlokOpis(c.Blok).Nazwa;
        EXPECT_EQ(BlokOpis(c.Blok).Rozmiar, c.Rozmiar) << BlokOpis(c.Blok).Nazwa;
    }
    // The R27 printout reads one record from the start of these two.
    EXPECT_EQ(BlokOpis(bdPrzechowany2).Off + 472, BlokOpis(bdPrzechowany3).Off);
    // Block names are found regardless of case, and an unknown name gives bdLiczbaBlokow instead
    // of an error.
    EXPECT_EQ(BlokWgNazwy("widokcim2006"), bdWidokCIM2006);
    EXPECT_EQ(BlokWgNazwy("Brak"), bdLiczbaBlokow);
    ASSERT_NE(PoleWgNazwy(bdWidokCIM2006, "odstepy2"), nullptr);
    EXPECT_EQ(PoleWgNazwy(bdWidokCIM2006, "odstepy2")->Off, 322);
}

TEST(ParametryLayout, ViewsCheckOffsetsAndCutTexts)
{
    uint8_t buf[8] = {};
    TBlokWidok w(buf);
    // A word at 7 needs bytes 7 and 8, but the last byte of the block is 7.
    EXPECT_THROW(w.U16At(7), ERangeError);
    EXPECT_THROW(w.SetTekstAt(4, 4, "x"), ERangeError) << "a slot of 5 bytes at 4 leaves the block";
    // Four letters go into a slot for three: byte 0 takes the length 3 and the last letter is
    // dropped.
    w.SetTekstAt(0, 3, QStringLiteral("żółw"));
    EXPECT_EQ(buf[0], 3);
    EXPECT_EQ(w.TekstAt(0, 3), QStringLiteral("żół"));
    buf[0] = 200;  // a length beyond the slot reads the slot only
    EXPECT_EQ(w.TekstAt(0, 3), QStringLiteral("żół"));
}

// ---------------------------------------------------------------- writing

TEST_F(ParametryTest, WritesTheHeaderAndTheBlocksInFileOrder)
{
    TParametryProgramu p;
    p.SetSciezka(6, QStringLiteral("C:\\Dane\\"));
    p.SetZmieniony(true);
    const QByteArray f = ReadFile(Saved(p));
    ASSERT_EQ(f.size(), 14976);
    EXPECT_EQ(f.left(12).toHex(), QByteArray("05525644534bbd02b0023602")) << "5 \"RVDSK\" 701 688 566";
    // The rest of the header is zero up to the palettes: 12 + 96 = 108.
    EXPECT_EQ(f.mid(12, 96), QByteArray(96, '\0'));
    // Paths take 80 bytes each, so path 6 starts at 687 + 480 = 1167. It holds the length 8, the
    // eight characters and then a zero. The literal is split because the C would otherwise count
    // as a digit of the escape.
    EXPECT_EQ(f.mid(687 + 6 * 80, 10), QByteArray("\x08" "C:\\Dane\\", 9) + '\0');
    EXPECT_EQ(uint8_t(f[108]), 139) << "colour palette: 139 entries";
    EXPECT_EQ(f.mid(109, 4).toHex(), "71707874");
    EXPECT_FALSE(p.Zmieniony());
    EXPECT_EQ(p.Wersja(), 701);
}

TEST_F(ParametryTest, AFailedWriteRaisesAndKeepsTheOldFileAndTheFlag)
{
    TParametryProgramu p;
    p.SetZmieniony(true);
    try {
        // The directory brak does not exist, so the file cannot be created. The fixed message
        // reaches the caller with the original error inside it, and the flag stays set, so the
        // changes still count as unsaved.
        p.SaveToFile(Dir.filePath("brak/p.dsk"));
        FAIL() << "no error";
    } catch (const HbException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Podczas zapisu pliku konfiguracji wystąpił błąd:\r"));
        ASSERT_TRUE(e.InnerException());
    }
    EXPECT_TRUE(p.Zmieniony());
    // A save replaces the file whole: nothing is left beside it.
    const QString path = Saved(p);
    p.SaveToFile(path);
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{"p.dsk"});
}

TEST_F(ParametryTest, SavedAndReadAgainChangesOnlyTheConstants)
{
    TParametryProgramu a;
    a.SetSciezka(0, "a0");
    a.SetSciezka(8, "a8");
    // Puts 9 into row 7, one of the rows that reading forces to 0. This makes sure that the two
    // records differ until a gets its constants too.
    a.Widok<TWidokCIM2006>(bdWidokCIM2006).SetU16(TWidokCIM2006::Czcionki1, 9, 7);
    a.Widok<TWidokR28>(bdWidokR28).SetTekst(TWidokR28::Zezwolenie2, QStringLiteral("Zezwolenie ąę"));
    const QString path = Saved(a);
    TParametryProgramu b;
    EXPECT_TRUE(LoadTraced(b, path).isEmpty()) << "no upgrade for the current version";
    EXPECT_NE(Bytes(a), Bytes(b)) << "the fixed rows differ before the constants";
    // Reading applies the constants by itself, but a record filled in memory has not had them yet;
    // after this call both hold the same bytes.
    a.ApplyConstants();
    EXPECT_EQ(Bytes(a), Bytes(b));
    EXPECT_EQ(b.Widok<TWidokCIM2006>(bdWidokCIM2006).U16(TWidokCIM2006::Czcionki1, 7), 0);
    EXPECT_FALSE(b.Zmieniony());
}

// ---------------------------------------------------------------- reading

TEST_F(ParametryTest, ACurrentFileReadAndWrittenBackIsByteEqual)
{
    // A file as the program leaves it (fixed rows already forced), with the
    // two page top offsets at file offset 6991.
    TParametryProgramu a;
    a.SetSciezka(4, "czwarta");
    a.WidokLP().SetTekst(TWidokLP::Zezwolenie1, QStringLiteral("Zezwolenie"));
    // Without this the read would force the rows, and the file written back would differ from the
    // one read.
    a.ApplyConstants();
    QByteArray f = ReadFile(Saved(a));
    ASSERT_EQ(f.size(), TParametryProgramu::RozmiarPliku);
    f.replace(6991, 4, QByteArray("\x2c\x01\x48\x00", 4));  // 300 and 72
    const QString path = Dir.filePath("marginesy.dsk");
    WriteFile(path, f);

    TParametryProgramu b;
    ASSERT_TRUE(b.LoadFromFile(path, true));
    EXPECT_EQ(b.MarginesyStron().U16(TBlokMarginesyStron::Gorne, 0), 300);
    EXPECT_EQ(b.MarginesyStron().U16(TBlokMarginesyStron::Gorne, 1), 72);
    EXPECT_EQ(b.GetPageMargin(0), 300);
    EXPECT_EQ(b.GetPageMargin(1), 72);
    EXPECT_EQ(b.WidokLP().Tekst(TWidokLP::Zezwolenie1), QStringLiteral("Zezwolenie"));
    const QString back = Dir.filePath("z-powrotem.dsk");
    b.SaveToFile(back);
    EXPECT_EQ(ReadFile(back), f);
}

TEST_F(ParametryTest, ACurrentSizeFileIsReadWhateverItsFirstBytesHold)
{
    TParametryProgramu a;
    a.SetSciezka(3, "trzecia");
    QByteArray f = ReadFile(Saved(a));
    // Spoils the length and the letters of the mark but not the version at 6, so the file still
    // counts as version 701 and no upgrade runs. The size is what the strict read goes by.
    f.replace(0, 6, "XYZXYZ");
    WriteFile(Dir.filePath("x.dsk"), f);
    TParametryProgramu b;
    EXPECT_TRUE(b.LoadFromFile(Dir.filePath("x.dsk"), true));
    EXPECT_EQ(b.Sciezka(3), "trzecia");
}

TEST_F(ParametryTest, AStrictReadOfAnotherSizeRaisesAndChangesNothing)
{
    // One byte short of 14976, the nearest miss. The size has to be checked before the record is
    // touched, or the snapshot below would differ.
    WriteFile(Dir.filePath("short.dsk"), QByteArray(14975, '\1'));
    TParametryProgramu p;
    p.SetSciezka(1, "jeden");
    const auto before = Bytes(p);
    try {
        p.LoadFromFile(Dir.filePath("short.dsk"), true);
        FAIL() << "no error";
    } catch (const HbException& e) {
        EXPECT_EQ(e.Message(), "Nieprawidłowa wersja pliku z parametrami programu: " + Dir.filePath("short.dsk"));
    }
    EXPECT_EQ(Bytes(p), before);
}

TEST_F(ParametryTest, AMissingFileRaisesTheOpenError)
{
    TParametryProgramu p;
    // Even a read that is not strict passes a missing file on as an exception; it does not answer
    // false as it does for a file of unknown size.
    EXPECT_THROW(p.LoadFromFile(Dir.filePath("brak.dsk"), false), EFOpenError);
}

TEST_F(ParametryTest, TheProgramsOwnFileKeepsItsFirstTwoPaths)
{
    TParametryProgramu src;
    for (int i = 0; i < 9; ++i)
        src.SetSciezka(i, QStringLiteral("plik%1").arg(i));
    const QString elsewhere = Saved(src);
    QDir().mkpath(AppDir());
    const QString beside = AppDir() + "/RV.DSK";  // the name compares without case
    // This directory lies outside the temporary one, and QFile::copy refuses to replace an
    // existing file, so a copy left by an interrupted run has to go first.
    QFile::remove(beside);
    ASSERT_TRUE(QFile::copy(elsewhere, beside));

    struct TCase {
        QString Path;
        QString Path0, Path1;
    };
    // Both files have the same content; just their place differs. Read from beside the program,
    // paths 0 and 1 keep what the record held, while from elsewhere the file's values win. Paths 2
    // and 6, the latter being the data folder, come from the file in both cases.
    for (const TCase& c : {TCase{beside, "stara0", "stara1"}, TCase{elsewhere, "plik0", "plik1"}}) {
        TParametryProgramu p;
        p.SetSciezka(0, "stara0");
        p.SetSciezka(1, "stara1");
        ASSERT_TRUE(p.LoadFromFile(c.Path, true));
        EXPECT_EQ(p.Sciezka(0), c.Path0) << c.Path.toStdString();
        EXPECT_EQ(p.Sciezka(1), c.Path1) << c.Path.toStdString();
        EXPECT_EQ(p.Sciezka(2), "plik2");
        EXPECT_EQ(p.GetFolderDanych(), "plik6");
    }
    QFile::remove(beside);
}

TEST_F(ParametryTest, BeforeVersion398TheCIM2006BlockIsSkippedAndEveryLaterStepRuns)
{
    TParametryProgramu src;
    src.Widok<TWidokCIM2006>(bdWidokCIM2006).SetTekst(TWidokCIM2006::Zezwolenie2, "z pliku");
    const QByteArray f = ReadFile(Saved(src));

    struct TCase {
        uint16_t Wersja;
        QString Zezwolenie;
        QString PierwszyKrok;
        int Kroki;
    };
    // 397 is the last version whose CIM 2006 block is left unread and 398 the first to bring it
    // in. Versions 397, 398 and 429 pass the same 11 steps, since none has a limit in between,
    // while 595 is left with the last one, v<596.
    for (const TCase& c : {TCase{397, "w pamięci", "v<430", 11}, TCase{398, "z pliku", "v<430", 11},
                           TCase{429, "z pliku", "v<430", 11}, TCase{595, "z pliku", "v<596", 1}}) {
        WriteFile(Dir.filePath("v.dsk"), WithVersion(f, c.Wersja));
        TParametryProgramu p;
        p.Widok<TWidokCIM2006>(bdWidokCIM2006).SetTekst(TWidokCIM2006::Zezwolenie2, "w pamięci");
        const QStringList steps = LoadTraced(p, Dir.filePath("v.dsk"));
        EXPECT_EQ(p.Widok<TWidokCIM2006>(bdWidokCIM2006).Tekst(TWidokCIM2006::Zezwolenie2), c.Zezwolenie) << c.Wersja;
        ASSERT_EQ(steps.size(), c.Kroki) << c.Wersja << ": " << steps.join(' ').toStdString();
        EXPECT_EQ(steps.first(), c.PierwszyKrok);
        EXPECT_EQ(steps.last(), "v<596");
        EXPECT_EQ(p.Wersja(), c.Wersja) << "the upgrades leave the version for the next write";
    }
}

TEST_F(ParametryTest, TheScaleUpgradeMapsTheMainKindAndCopiesItToTheExtraScale)
{
    TParametryProgramu src;
    const QByteArray base = ReadFile(Saved(src));
    // Old value first, new value second. 0, 1, 4 and 5 have their own targets; 2, 3 and 9 show
    // other values becoming 4.
    const std::pair<uint16_t, uint16_t> cases[] = {{0, 0}, {1, 2}, {4, 1}, {5, 3}, {2, 4}, {3, 4}, {9, 4}};
    for (auto [from, to] : cases) {
        TParametryProgramu a;
        a.Widok<TBlokProgram>(bdProgram).SetU16(TBlokProgram::WagaGlowna, from);
        // 77 must vanish: the extra scale gets the converted main kind whatever it held, so with 4
        // in the main field both read 1.
        a.Widok<TBlokProgram>(bdProgram).SetU16(TBlokProgram::WagaDodatkowa, 77);
        WriteFile(Dir.filePath("w.dsk"), WithVersion(ReadFile(Saved(a)), 529));
        TParametryProgramu p;
        ASSERT_TRUE(p.LoadFromFile(Dir.filePath("w.dsk"), true));
        EXPECT_EQ(GetWeightImportKind(p, false), to) << from;
        EXPECT_EQ(GetWeightImportKind(p, true), to) << from;
    }
}

TEST_F(ParametryTest, SpacingUpgradesTakeTheNumbersOfTheirTexts)
{
    struct TCase {
        QString Tekst;
        QStringList Oczekiwane;  // the first slots; the rest must be "0"
        bool Zmienione;
    };
    QStringList many;
    for (int i = 0; i < 34; ++i)
        many << "5";
    // The words of the text fill the 33 slots in order. In the first row x is no number and gives
    // 0, 1234 is cut to three characters, and the 29 slots left over become 0. An empty text
    // therefore sets all 33 to 0. The last row has 34 words, one too many.
    const TCase cases[] = {
        {"10 20 x 1234", {"10", "20", "0", "123"}, true},
        {"", {}, true},
        {many.join(' '), {}, false},  // more words than slots: nothing changes
    };
    TParametryProgramu src;
    auto cim = src.Widok<TWidokCIM2006>(bdWidokCIM2006);
    for (int i = 0; i < 33; ++i)
        cim.SetTekst(TWidokCIM2006::Odstepy2, "7", i);
    const QByteArray f = WithVersion(ReadFile(Saved(src)), 432);
    for (const TCase& c : cases) {
        Teksty->Teksty[10051] = c.Tekst;
        WriteFile(Dir.filePath("o.dsk"), f);
        TParametryProgramu p;
        ASSERT_TRUE(p.LoadFromFile(Dir.filePath("o.dsk"), true));
        auto w = p.Widok<TWidokCIM2006>(bdWidokCIM2006);
        for (int i = 0; i < 33; ++i) {
            const QString want = !c.Zmienione ? "7" : i < c.Oczekiwane.size() ? c.Oczekiwane[i] : "0";
            EXPECT_EQ(w.Tekst(TWidokCIM2006::Odstepy2, i), want) << c.Tekst.toStdString() << " slot " << i;
        }
    }
}

TEST_F(ParametryTest, TheVersion334StepPutsText3223AndEmptiesTheFirstSheetPermits)
{
    Teksty->Teksty[3223] = "Nowe zezwolenie";
    TParametryProgramu src;
    src.Widok<TWidokSMGS>(bdWidokSMGS).SetTekst(TWidokSMGS::Zezwolenie1, "stare");
    src.Widok<TWidokSMGS>(bdWidokSMGS).SetTekst(TWidokSMGS::Zezwolenie2, "drugie");
    // This slot is reached by its offset: a length byte at 207 and up to 50 characters after it.
    // The same step must empty it.
    TBlokWidok(src.Blok(bdPrzechowany5)).SetTekstAt(207, 50, "stare");
    WriteFile(Dir.filePath("z.dsk"), WithVersion(ReadFile(Saved(src)), 333));
    TParametryProgramu p;
    ASSERT_TRUE(p.LoadFromFile(Dir.filePath("z.dsk"), true));
    EXPECT_EQ(p.Widok<TWidokLP>(bdWidokLP).Tekst(TWidokLP::Zezwolenie1), "Nowe zezwolenie");
    EXPECT_EQ(p.Widok<TWidokSMGS>(bdWidokSMGS).Tekst(TWidokSMGS::Zezwolenie1), "");
    EXPECT_EQ(p.Widok<TWidokSMGS>(bdWidokSMGS).Tekst(TWidokSMGS::Zezwolenie2), "drugie");
    EXPECT_EQ(TBlokWidok(p.Blok(bdPrzechowany5)).TekstAt(207, 50), "");
}

TEST_F(ParametryTest, OlderUpgradeStepsChangeTheirFields)
{
    TParametryProgramu src;
    src.Widok<TBlokEdytor>(bdEdytor).SetU16(TBlokEdytor::Opcje, 0x0003);
    src.Widok<TWidokCIM2006>(bdWidokCIM2006).SetU16(TWidokCIM2006::Opcje, 1);
    src.Widok<TWidokZalCIM2>(bdWidokZalCIM2).SetTekst(TWidokZalCIM2::Odstepy3, "40");
    src.Widok<TWidokR28>(bdWidokR28).SetU16(TWidokR28::Opcje1, 0x0004);
    src.Widok<TWidokR28>(bdWidokR28).SetU16(TWidokR28::Opcje2, 0x0006);
    auto ark = src.Widok<TBlokArkusze>(bdArkusze);
    // The expected results are in upgraded below: 0 becomes 1 and 3 becomes 4, while 12 and 15
    // both end as 16.
    const uint16_t drivers[4] = {12, 0, 15, 3};
    for (int a = 0; a < 4; ++a)
        ark.SetU16At(TBlokArkusze::Wpis(a, TBlokArkusze::wSterownik), drivers[a]);
    // 300 lies below 329, the lowest limit named here, so the steps checked below all run in one
    // read, and each assertion sees the final state rather than the state after its own step.
    WriteFile(Dir.filePath("s.dsk"), WithVersion(ReadFile(Saved(src)), 300));
    TParametryProgramu p;
    // Before version 398 the record keeps its own CIM 2006 block.
    p.Widok<TWidokCIM2006>(bdWidokCIM2006).SetU16(TWidokCIM2006::Opcje, 1);
    ASSERT_TRUE(p.LoadFromFile(Dir.filePath("s.dsk"), true));
    EXPECT_EQ(p.Widok<TBlokEdytor>(bdEdytor).U16(TBlokEdytor::Opcje), 0x0001) << "v<329 clears bit 1";
    EXPECT_EQ(p.Widok<TWidokZal2002>(bdWidokZal2002).U16(TWidokZal2002::Status2) & 0x80, 0x80) << "v<332";
    EXPECT_EQ(p.Widok<TWidokCIM2006>(bdWidokCIM2006).U16(TWidokCIM2006::Opcje), 2) << "v<393: bit 0 gives 2";
    EXPECT_EQ(p.Widok<TWidokZalCIM2>(bdWidokZalCIM2).Tekst(TWidokZalCIM2::Odstepy3), "33") << "v<395";
    EXPECT_EQ(p.Widok<TWidokR28>(bdWidokR28).U16(TWidokR28::Opcje1), 0x0008) << "v<511 moves bit 2 to bit 3";
    // Bit 2 is lost and bit 1 stays: 0x0006 becomes 0x0002.
    EXPECT_EQ(p.Widok<TWidokR28>(bdWidokR28).U16(TWidokR28::Opcje2), 0x0002);
    const uint16_t upgraded[4] = {16, 1, 16, 4};
    for (int a = 0; a < 4; ++a)
        EXPECT_EQ(p.Widok<TBlokArkusze>(bdArkusze).U16At(TBlokArkusze::Wpis(a, TBlokArkusze::wSterownik)), upgraded[a]);
    EXPECT_TRUE(p.Widok<TWidokR274>(bdWidokR274).SygnaturaPKP()) << "v<541";
    EXPECT_TRUE(p.Widok<TWidokZalCIM2>(bdWidokZalCIM2).BitAt(TWidokZalCIM2::Opcje1.Off, 1)) << "v<388";
    EXPECT_TRUE(p.Widok<TWidokZalCIM2k6>(bdWidokZalCIM2k6).BitAt(TWidokZalCIM2k6::Opcje.Off, 2)) << "v<430";
    EXPECT_TRUE(p.SMGSOpcja(3)) << "v<460";
    EXPECT_TRUE(p.Widok<TWidokZal2002>(bdWidokZal2002).BitAt(TWidokZal2002::Status1.Off, 0)) << "v<460";
    EXPECT_EQ(p.Widok<TWidokSMGS_2015>(bdWidokSMGS2015).U16(TWidokSMGS_2015::Inne), 3) << "v<574 keeps the default";
}

TEST_F(ParametryTest, PaletteUpgradesCopyTheirEntriesFromTheDefaults)
{
    TParametryProgramu src;
    src.SetPalette(0, QByteArray(139, '\x11'));
    WriteFile(Dir.filePath("p5.dsk"), WithVersion(ReadFile(Saved(src)), 519));
    TParametryProgramu p;
    ASSERT_TRUE(p.LoadFromFile(Dir.filePath("p5.dsk"), true));
    const QByteArray pal = p.GetPalette(0);
    const QByteArray def = tv::DefaultAppPalette(0);
    ASSERT_EQ(pal.size(), 139);
    // Palette entries are numbered from 1, so entry e lies at index e - 1. The two steps replace
    // 76 to 89, 14 entries; the other 125 must keep the value from the file.
    for (int e = 1; e <= 139; ++e) {
        const bool copied = e >= 76 && e <= 89;  // V520 and V590
        EXPECT_EQ(pal[e - 1], copied ? def[e - 1] : '\x11') << "entry " << e;
    }
}

TEST_F(ParametryTest, QuerySaveAsDefaultOnAnUnchangedRecordWritesNothing)
{
    TParametryProgramu p;
    // Nothing changed, so the answer is yes without a question. This fixture has no application
    // that could show one.
    EXPECT_EQ(p.QuerySaveAsDefault(), tv::cmYes);
    EXPECT_FALSE(QFile::exists(Pliki->Dsk));
}

// ---------------------------------------------------------------- with the application

class TProbeProgram : public tv::TProgram {
public:
    // Runs the stored callback once. It is moved out and the member cleared before the call, so a
    // nested idle pass does not run it again and the callback may store a successor.
    void Idle() override
    {
        tv::TProgram::Idle();
        if (OnIdle) {
            auto f = std::move(OnIdle);
            OnIdle = nullptr;
            f();
        }
    }
    std::function<void()> OnIdle;
};

// For tests in which the record asks or tells the user something: a screen and a program object
// exist, so message boxes can be shown and answered.
class ParametryAppTest : public TextuiTest {
protected:
    void SetUp() override
    {
        // The base class comes first, then control types and message texts, then the screen, and
        // the program after it. TearDown goes back the other way, so the program is freed while
        // the screen still exists.
        TextuiTest::SetUp();
        RegisterControlsTypes();
        MessagesPrepareTexts();
        InitVideo();
        App = new TProbeProgram();
        RegisterDouble<IRvAppVersion>(new TTestVersion(701));
        Teksty = RegisterDouble<IRvAppTeksty>(new TTestTeksty);
        Pliki = RegisterDouble<IRvAppParametryPliki>(new TTestPliki);
        Pliki->Dsk = Dir.filePath("rv.dsk");
    }
    void TearDown() override
    {
        App->Free();
        DoneVideo();
        TextuiTest::TearDown();
    }
    // On the first idle pass: keep the screen's text, then press the key.
    void AnswerWith(uint16_t vk, uint16_t scan, char16_t ch)
    {
        // This has to be set before the code that asks, because that call does not return until
        // the question is answered. While the box waits for input an idle pass comes, and the
        // callback copies the screen with the box on it and then sends the key.
        App->OnIdle = [this, vk, scan, ch] {
            Screen.clear();
            for (int y = 0; y < ScreenHeight; ++y)
                for (int x = 0; x < ScreenWidth; ++x)
                    Screen += QChar(ScreenBuffer[y * ScreenWidth + x].Char);
            Key(vk, scan, ch, 0);
        };
    }
    void AnswerEnter() { AnswerWith(VK_RETURN, 0x1C, 0x0D); }
    void AnswerEsc() { AnswerWith(VK_ESCAPE, 0x01, 0x1B); }

    TProbeProgram* App = nullptr;
    TTestTeksty* Teksty = nullptr;
    TTestPliki* Pliki = nullptr;
    QTemporaryDir Dir;
    QString Screen;
};

TEST_F(ParametryAppTest, AChangedRecordIsSavedAsDefaultOnYes)
{
    TParametryProgramu p;
    p.SetZmieniony(true);
    AnswerEnter();
    EXPECT_EQ(p.QuerySaveAsDefault(), cmYes);
    EXPECT_TRUE(Screen.contains("Zapisać zmienione parametry programu")) << "the question, wrapped in its box";
    EXPECT_EQ(QFileInfo(Pliki->Dsk).size(), 14976);
    EXPECT_FALSE(p.Zmieniony());

    p.SetZmieniony(true);
    // Removes the file of the first half; otherwise the check after Esc would find it and prove
    // nothing. Cancelling must neither write nor clear the flag, so the changes can still be saved
    // later.
    QFile::remove(Pliki->Dsk);
    AnswerEsc();
    EXPECT_EQ(p.QuerySaveAsDefault(), cmCancel);
    EXPECT_FALSE(QFile::exists(Pliki->Dsk));
    EXPECT_TRUE(p.Zmieniony());
}

TEST_F(ParametryAppTest, AFileOfNoKnownSizeIsReportedAndTheRecordKept)
{
    TParametryProgramu p;
    p.SetSciezka(2, "druga");
    const QString path = Dir.filePath("zly.dsk");
    WriteFile(path, QByteArray(100, 'x'));
    AnswerEnter();
    // 100 bytes match no known size. Without the strict check this raises no exception: the user
    // gets a message, the call answers false and the record stays as it was.
    EXPECT_FALSE(p.LoadFromFile(path, false));
    EXPECT_TRUE(Screen.contains("To nie jest plik z parametrami programu"));
    EXPECT_EQ(p.Sciezka(2), "druga");
}

TEST_F(ParametryAppTest, TheVersion334QuestionStopsItsStepUnlessAnsweredYes)
{
    Teksty->Teksty[3222] = "Usunąć zezwolenia?";
    Teksty->Teksty[3223] = "Nowe";
    TParametryProgramu src;
    // Bit 6 of the first sheet's wOpcje is set in the file for this test, which expects the step
    // to ask text 3222 before it changes anything.
    src.Widok<TBlokArkusze>(bdArkusze).SetBitAt(TBlokArkusze::Wpis(0, TBlokArkusze::wOpcje), 6, true);
    src.Widok<TWidokSMGS>(bdWidokSMGS).SetTekst(TWidokSMGS::Zezwolenie1, "stare");
    const QString path = Dir.filePath("q.dsk");
    src.SaveToFile(path);
    WriteFile(path, WithVersion(ReadFile(path), 333));

    TParametryProgramu p;
    AnswerEsc();
    // Refusing stops just this step: the read itself still succeeds and returns true.
    ASSERT_TRUE(p.LoadFromFile(path, true));
    EXPECT_TRUE(Screen.contains("Usunąć zezwolenia?"));
    EXPECT_EQ(p.Widok<TWidokSMGS>(bdWidokSMGS).Tekst(TWidokSMGS::Zezwolenie1), "stare");

    // The file still holds version 333 and the old permit, because the read wrote nothing back, so
    // the same question comes up again and can be answered with yes.
    AnswerEnter();
    ASSERT_TRUE(p.LoadFromFile(path, true));
    EXPECT_EQ(p.Widok<TWidokSMGS>(bdWidokSMGS).Tekst(TWidokSMGS::Zezwolenie1), "");
    EXPECT_EQ(p.Widok<TWidokLP>(bdWidokLP).Tekst(TWidokLP::Zezwolenie1), "Nowe");
}

TEST(ParametryStartup, AFileOfNoKnownSizeEndsTheProgramBeforeTheApplicationExists)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("zly.dsk");
    WriteFile(path, QByteArray(10, 'x'));
    // The statement runs in a child process, so the exit with code 1 ends the child and the test
    // run goes on. With no application there is nothing to show a message box in, so the same kind
    // of file that is merely reported above ends the program here.
    EXPECT_EXIT(
        {
            TParametryProgramu p;
            p.LoadFromFile(path, false);
        },
        ::testing::ExitedWithCode(1), "");
}

// ---------------------------------------------------------------- accessors

TEST_F(ParametryTest, ClearNoteSuspendRemembersOnlyTheFirstWord)
{
    TParametryProgramu p;
    // Two bits are set. Suspending clears the one behind ClearNoteOn and leaves the one behind
    // AutoEditOn, and the record remembers the whole word 0x0003.
    p.Widok<TBlokEdytor>(bdEdytor).SetU16(TBlokEdytor::Dodatki, 0x0003);
    p.ClearNoteSuspend();
    EXPECT_FALSE(p.ClearNoteOn());
    EXPECT_TRUE(p.AutoEditOn());
    p.Widok<TBlokEdytor>(bdEdytor).SetU16(TBlokEdytor::Dodatki, 0x0000);
    // A word is already remembered, so the current 0x0000 does not replace it and the restore
    // brings back 0x0003 from the first call.
    p.ClearNoteSuspend();
    p.ClearNoteRestore();
    EXPECT_EQ(p.Widok<TBlokEdytor>(bdEdytor).U16(TBlokEdytor::Dodatki), 0x0003);
    p.Widok<TBlokEdytor>(bdEdytor).SetU16(TBlokEdytor::Dodatki, 0x0002);
    p.ClearNoteRestore();
    EXPECT_EQ(p.Widok<TBlokEdytor>(bdEdytor).U16(TBlokEdytor::Dodatki), 0x0002) << "a second restore does nothing";
}

TEST_F(ParametryTest, PageMarginsInMillimetres)
{
    struct TCase {
        uint16_t Pkt, Mm, Setne;
    };
    TParametryProgramu p;
    // 216 units make one inch, 25.40 mm. The result is rounded to hundredths: 30 * 2540 / 216 =
    // 352.8, so 353, split into 3 and 53; 1 unit gives 11.8, so 0 and 12.
    for (const TCase& c : {TCase{1, 0, 12}, TCase{216, 25, 40}, TCase{0, 0, 0}, TCase{30, 3, 53}}) {
        p.Widok<TBlokMarginesyStron>(bdMarginesyStron).SetU16(TBlokMarginesyStron::Gorne, c.Pkt, 1);
        uint16_t mm = 99, setne = 99;
        p.GetPageMarginMm(1, mm, setne);
        EXPECT_EQ(mm, c.Mm) << c.Pkt;
        EXPECT_EQ(setne, c.Setne) << c.Pkt;
    }
    p.SetPageMargin(0, 25, 40);
    EXPECT_EQ(p.GetPageMargin(0), 216);
    EXPECT_EQ(p.GetPageMargin(0x80), 216) << "the page index is masked to 7 bits";
}

TEST_F(ParametryTest, ToolValuesFollowTheSheetVariantOfThePrintParameters)
{
    TParametryProgramu p;
    auto lp = p.Widok<TWidokLP>(bdWidokLP);
    lp.SetTekst(TWidokLP::Numer1, "1");
    lp.SetTekst(TWidokLP::Numer2, "2");
    lp.SetTekst(TWidokLP::Numer4, "x");
    // Sets bit 0 in the fourth variant's flags alone, so the same question for raPKP must answer
    // false.
    lp.SetU16(TWidokLP::Flagi4, 1);
    Druk->Arkusze["LP"] = raUser;  // variant 3
    EXPECT_TRUE(LPToolsFlag(p, 0));
    EXPECT_EQ(LPToolsValue(p, 0), 0) << "a text that is no number gives 0";
    Druk->Arkusze["LP"] = raPKP;
    EXPECT_EQ(LPToolsValue(p, 0), 2);
    EXPECT_FALSE(LPToolsFlag(p, 0));
    Druk->Arkusze["LP"] = raGraphic;
    EXPECT_EQ(LPToolsValue(p, 0), 0);
    // With no sheet configured for LP the record's own active sheet decides; here that leads to
    // Numer1.
    Druk->Arkusze.clear();
    EXPECT_EQ(LPToolsValue(p, 0), 1) << "without a configured sheet the active one counts";
}

TEST_F(ParametryTest, PrintDriversBecomePositionsInTheSortedNamesAndBack)
{
    // Sorted by name the list is Brother, Epson, Oki, at positions 0, 1 and 2. So driver 9 becomes
    // 2, 3 becomes 1 and 7 becomes 0. Driver 5 is not in the list and also becomes 0, which turns
    // it into Brother's 7 on the way back.
    Druk->Drivers = {{3, "Epson"}, {7, "Brother"}, {9, "Oki"}};
    TParametryProgramu p;
    auto ark = p.Widok<TBlokArkusze>(bdArkusze);
    const uint16_t ids[4] = {9, 3, 7, 5};
    for (int a = 0; a < 4; ++a)
        ark.SetU16At(TBlokArkusze::Wpis(a, TBlokArkusze::wSterownik), ids[a]);
    PrintSheetsDriversToIndexes(p);
    const uint16_t pos[4] = {2, 1, 0, 0};
    for (int a = 0; a < 4; ++a)
        EXPECT_EQ(ark.U16At(TBlokArkusze::Wpis(a, TBlokArkusze::wSterownik)), pos[a]) << a;
    PrintSheetsIndexesToDrivers(p);
    const uint16_t back[4] = {9, 3, 7, 7};  // an unknown driver comes back as the first name's
    for (int a = 0; a < 4; ++a)
        EXPECT_EQ(ark.U16At(TBlokArkusze::Wpis(a, TBlokArkusze::wSterownik)), back[a]) << a;
}

TEST_F(ParametryTest, SettingsReadThroughTheirAccessors)
{
    TParametryProgramu p;
    auto ark = p.Widok<TBlokArkusze>(bdArkusze);
    // The margin is kept as text: 12 is read as a number, while ab falls back to 1, not to 0.
    ark.SetTekstAt(TBlokArkusze::Wpis(2, TBlokArkusze::wMarginesLewy), 7, "12");
    ark.SetTekstAt(TBlokArkusze::Wpis(3, TBlokArkusze::wMarginesLewy), 7, "ab");
    EXPECT_EQ(PrintSheetLeftMargin(p, 2), 12);
    EXPECT_EQ(PrintSheetLeftMargin(p, 3), 1);
    ark.SetU8At(TBlokArkusze::Aktywny.Off, 4);
    EXPECT_TRUE(PrintParamsIsGraphic(p));

    auto k6 = p.Widok<TWidokZalCIM2k6>(bdWidokZalCIM2k6);
    k6.SetU16(TWidokZalCIM2k6::Opcje1, 0x0005);
    EXPECT_TRUE(k6.ArkuszOpcje(2, 0x0005));
    EXPECT_FALSE(k6.ArkuszOpcje(1, 0x0001));
    EXPECT_FALSE(k6.ArkuszOpcje(0, 0x0003)) << "every bit of the mask must be set";

    // Rubrics count from 1 and bits from 0: 0x0012 has bits 1 and 4, which stand for rubrics 2 and
    // 5.
    p.Widok<TWidokZalKon>(bdWidokZalKon).SetU16(TWidokZalKon::Rubryki, 0x0012);
    EXPECT_TRUE(p.ZalKontOpcjaRubryki(2));
    EXPECT_TRUE(p.ZalKontOpcjaRubryki(5));
    EXPECT_FALSE(p.ZalKontOpcjaRubryki(1));

    auto smgs = p.Widok<TWidokSMGS_2015>(bdWidokSMGS2015);
    smgs.SetPrzewoznikText("PKP CARGO");
    EXPECT_EQ(smgs.PrzewoznikText(), "PKP CARGO");
    EXPECT_EQ(smgs.U16(TWidokSMGS_2015::Inne), 3) << "default";

    p.Widok<TBlokEdytor>(bdEdytor).SetU16(TBlokEdytor::KontrolaZakresu, 1);
    RegisterRvRangeValidKind(&p);
    EXPECT_EQ(ServiceLocator::GetService<tv::ITvRangeValidKind>("RV_RANGE_VALID_KIND")->GetKind(), 1);
    EXPECT_EQ(ServiceLocator::GetService<tv::ITvRangeValidKind>()->GetKind(), 1);

    EXPECT_EQ(RodzajListuNazwa(rjNakladniListCDC), "rjNakladniListCDC");
    EXPECT_EQ(RodzajListuNazwa(rjZestDysp), "rjZestDysp");
    EXPECT_EQ(RodzajListuBlok(rjWykazCIM2k), bdWidokZalCIM2);
    // A kind with no block of its own gives bdLiczbaBlokow, the same answer as an unknown block
    // name.
    EXPECT_EQ(RodzajListuBlok(rjR7), bdLiczbaBlokow);
}

TEST_F(ParametryTest, PalettesAreCachedAndCutToTheirSlot)
{
    TParametryProgramu p;
    EXPECT_EQ(p.GetPalette(1), tv::DefaultAppPalette(1));
    // 200 bytes are more than a slot holds. In memory the whole text stays, but the block keeps
    // 146 bytes after a length byte; three such slots of 147 make the 441 bytes of bdPalety. So
    // the cut shows after saving and reading again.
    p.SetPalette(2, QByteArray(200, '\x07'));
    EXPECT_EQ(p.GetPalette(2).size(), 200) << "the cache keeps the whole text";
    const QString path = Saved(p);
    TParametryProgramu q;
    ASSERT_TRUE(q.LoadFromFile(path, true));
    EXPECT_EQ(q.GetPalette(2), QByteArray(146, '\x07'));
}

}  // namespace

namespace {

TEST_F(ParametryTest, SaveAsAndOpenGoThroughTheirDialogProcesses)
{
    TTestRepositoryScope repo;
    // The dialogs are found in the repository by path, so these texts must match the ones that
    // SaveAs and Open ask for.
    TTestDialogProcess* zapisz = repo.Add("\\Aplikacja\\Procesy\\Dialog - zapisz parametry");
    TTestDialogProcess* otworz = repo.Add("\\Aplikacja\\Procesy\\Dialog - otwórz parametry");
    const QString chosen = Dir.filePath("wybrany.dsk");

    TParametryProgramu p;
    p.SetSciezka(4, "czwarta");
    zapisz->OnExecute = [&](TTestDialogDane& d) { d.Plik = chosen; };  // not confirmed
    p.SaveAs();
    EXPECT_FALSE(QFile::exists(chosen));
    zapisz->OnExecute = [&](TTestDialogDane& d) {
        d.Plik = chosen;
        d.Result = true;
    };
    p.SaveAs();
    EXPECT_EQ(QFileInfo(chosen).size(), 14976);

    TParametryProgramu q;
    otworz->OnExecute = [](TTestDialogDane&) {};
    EXPECT_FALSE(q.Open());
    EXPECT_FALSE(q.Zmieniony());
    otworz->OnExecute = [&](TTestDialogDane& d) {
        d.Plik = chosen;
        d.Result = true;
    };
    // LoadFromFile alone leaves the flag clear, so Open has to set it after the read.
    EXPECT_TRUE(q.Open());
    EXPECT_EQ(q.Sciezka(4), "czwarta");
    EXPECT_TRUE(q.Zmieniony()) << "an opened file is a change to save as default";

    WriteFile(Dir.filePath("zly.dsk"), QByteArray(20, 'x'));
    otworz->OnExecute = [&](TTestDialogDane& d) {
        d.Plik = Dir.filePath("zly.dsk");
        d.Result = true;
    };
    EXPECT_THROW(q.Open(), HbException) << "opened with the strict size check";
}

}  // namespace

namespace {

TEST_F(ParametryTest, EveryReadForcesTheFixedRowsOfTheAppearances)
{
    struct TCase {
        TBlokDsk Blok;
        int Off;
        uint16_t Wartosc;
    };
    // Offsets count bytes from the start of the block and each value is a 16-bit word, so
    // Czcionki1.Off + 26 is the word with index 13.
    const TCase cases[] = {
        {bdPrzechowany7, 320, 2}, {bdPrzechowany7, 621, 0}, {bdWidokCTLp, 2, 0},      {bdWidokCTLp, 16, 1},
        {bdWidokCTLp, 18, 2},     {bdWidokLP, 578, 1},      {bdWidokLP, 310, 2},      {bdWidokLP, 604, 0},
        {bdWidokZal, 168, 2},     {bdWidokCTZalLp, 8, 1},   {bdWidokCTZalLp, 14, 2},  {bdWidokZalKon, 389 + 18, 0},
        {bdWidokZalKon, 200, 2},  {bdWidokZalKon, 427, 0},  {bdWidokSMGS, 635, 1},    {bdWidokSMGS, 327, 2},
        {bdWidokSAD, 408, 1},     {bdWidokSAD, 410, 2},     {bdWidokZalSMGS, 163, 2}, {bdWidokZalSMGS, 433, 0},
        {bdWidokR274, TWidokR274::Czcionki2.Off + 16, 2},   {bdWidokR274, TWidokR274::Formularz.Off, 0},
        {bdWidokR28, TWidokR28::Czcionki4.Off + 18, 2},     {bdWidokR28, TWidokR28::Atrybuty2.Off + 14, 0},
        {bdWidokZalCIM2, TWidokZalCIM2::Czcionki1.Off + 18, 2},
        {bdWidokZal2002, TWidokZal2002::Czcionki4.Off + 4, 2},
        {bdWidokCIM2006, TWidokCIM2006::Czcionki2.Off + 16, 1},
        {bdWidokZalCIM2k6, TWidokZalCIM2k6::Czcionki4.Off + 14, 0},
        {bdWidokSMGS2015, TWidokSMGS_2015::Czcionki1.Off + 26, 2},
        {bdWidokSMGS2015Annex, TWidokSMGS2015Annex::Czcionki1.Off + 2, 0},
    };
    TParametryProgramu src;
    // Fills the other blocks with a value that is none of the expected ones, so a forced row
    // cannot pass by chance. The palettes and the paths keep their own content.
    for (int b = bdPalety + 1; b < bdLiczbaBlokow; ++b)
        if (b != bdSciezki)
            for (uint8_t& byte : src.Blok(TBlokDsk(b)))
                byte = 0x5A;
    const QString path = Saved(src);
    TParametryProgramu p;
    // The file has the current version, so no upgrade runs and the changed rows come from the
    // constants alone.
    ASSERT_TRUE(p.LoadFromFile(path, true));
    for (const TCase& c : cases)
        EXPECT_EQ(TBlokWidok(p.Blok(c.Blok)).U16At(c.Off), c.Wartosc) << BlokOpis(c.Blok).Nazwa << " at " << c.Off;
    EXPECT_EQ(TBlokWidok(p.Blok(bdWidokLP)).U16At(26), 0x5A5A) << "other rows keep what the file holds";
}

TEST_F(ParametryTest, KeyboardSetSuspendSwitchesToNativeAndRestoreGoesBack)
{
    struct TKlawiatura : TInterfacedObject, IRvAppKlawiaturaZmieniona {
        HB_INTERFACED_OBJECT_METHODS
        void KlawiaturaZmieniona() override { ++Razy; }
        int Razy = 0;
    };
    auto* k = RegisterDouble<IRvAppKlawiaturaZmieniona>(new TKlawiatura);
    TParametryProgramu p;
    p.SetKeyboardSet(2);
    EXPECT_EQ(k->Razy, 1);
    // Remembers 2 and switches to the native set. The 3 chosen meanwhile is dropped by the
    // restore, which goes back to 2.
    p.KeyboardSetSuspend();
    p.SetKeyboardSet(3);
    p.KeyboardSetSuspend();  // something is remembered: nothing changes
    EXPECT_EQ(p.GetKeyboardSet(), 3);
    p.KeyboardSetRestore();
    EXPECT_EQ(p.GetKeyboardSet(), 2);
    p.KeyboardSetRestore();
    EXPECT_EQ(p.GetKeyboardSet(), 2);
}

}  // namespace
