// The weighing list every weighbridge reader fills: the row operations the
// import writers use, the list's filter, the registry of readers by scale
// kind, the Schenck Terra archive read over tables written here, and the
// Pivotex files of the fixture folder (also through the read tool) and the
// CEMET train files, and the Access databases of Wagmaster, Procelwag and
// the integrated system (written by the test's Jet4 writer); the scales'
// credentials files.

#include "editor/printing/forms/ShenckLb.h"
#include "editor/printing/forms/uRvWeightDataFactory.h"
#include "editor/model/HbProgramRun.h"
#include "editor/printing/forms/uRvWeightDataAccess.h"
#include "editor/printing/forms/uRvWeightDataPivotex.h"
#include "editor/printing/forms/uRvWeightDataProcelWag.h"
#include "editor/printing/forms/uRvWeightDataRvImport.h"
#include "editor/printing/forms/uRvWeightDataSchenck.h"
#include "editor/printing/forms/uRvWeightDataWagaCemet.h"
#include "documents/workbook/HbDbf.h"
#include "framework/HbExcept.h"
#include "framework/HbUserCredentials.h"
#include "platform/db/DB.h"
#include "platform/di/Container.h"
#include "Jet4Writer.h"
#include "platform/rtl/Format.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <type_traits>

namespace {

// Writes small archives, train files and databases, or takes fixture files, reads them for a
// period and compares the rows that reach a TSchenckCol. Make joins the pieces: a reader gets the
// list, the options with the period, a counting progress and the folder, and Execute appends the
// rows. Each row carries its text, cut into columns at fixed places, and beside it fields such as
// tare, date and time. Further tests cover the number parsing, the filter, the registry that makes
// a reader from a scale kind, what happens when the list is full, and the credentials file.
const QString S(RvWeightColSep);

// A row text from its columns, laid out as the readers lay it out.
QString RowText(const QString& wag, const QString& tow, const QString& skl, const QString& tara,
                const QString& osie, const QString& netto, const QString& gr, const QString& odb, const QString& kiedy)
{
    // With columns of the usual widths and a separator of one character, the wagon starts at 5,
    // the commodity at 21, the composition at 28, the tare at 35, the axles at 42, the net mass at
    // 45, gr at 52, the consignee at 59 and the date at 66.
    return QStringLiteral("    ") + S + wag + S + tow + S + skl + S + tara + S + osie + S + netto + S + gr + S + odb + S
        + kiedy;
}

// The caller owns the row until a list takes it. The loaded and empty flags follow from the net
// mass, and the remaining columns have defaults, so a test names just what it needs.
TRvWeightDataRec* Row(const QString& wag, const QString& netto, const QString& odb = QStringLiteral("ODB001"),
                      const QString& tow = QStringLiteral("TOW001"), const QString& data = QStringLiteral("2024-03-05"),
                      const QString& czas = QStringLiteral("10:15"), const QString& sklad = QStringLiteral("SK1"))
{
    auto* r = new TRvWeightDataRec;
    // The composition is filled up to its six places in the text alone; the Sklad field below
    // keeps it as given.
    r->Napis = RowText(wag, tow, sklad.leftJustified(6), QStringLiteral(" 23,00"), QStringLiteral(" 4"), netto,
                       QStringLiteral(" 60,00"), odb, data + u' ' + czas);
    r->Ladow = RvStrToFloatDef(netto, 0, u',') > 0;
    r->Prozny = !r->Ladow;
    r->DataWaz = data;
    r->CzasWaz = czas;
    r->Sklad = sklad;
    r->Tara = QStringLiteral(" 23,00");
    return r;
}

// The value 2,01 is the telling one: 2.01 * 1000 in floating point is just under 2010, and cutting
// it off would give 2009. A fourth decimal does not round up, so 1,2345 gives 1234.
TEST(WeighRow, MassesComeFromTheDecimalTextInKilograms)
{
    struct Case {
        const char* netto;
        int kg;
    } cases[] = {
        {" 24,50", 24500}, {"  0,00", 0}, {"  2,01", 2010}, {"  0,29", 290}, {" 1,2345", 1234}, {"      ", 0},
        {"  abc ", 0},
    };
    for (const Case& c : cases) {
        // The row never enters a list, so the unique_ptr frees it.
        std::unique_ptr<TRvWeightDataRec> r(Row(QStringLiteral("12-34-5678901-2"), QString::fromUtf8(c.netto)));
        EXPECT_EQ(r->MasaNetto(), c.kg) << c.netto;
    }
    TRvWeightDataRec r;
    // A record without a tare text counts as 0 and is no error.
    EXPECT_EQ(r.WagonTara(), 0);
    for (const char* t : {"23,00", " 20,09", "t 20,09 kg"}) {
        r.Tara = QString::fromUtf8(t);
        // The digit 3 occurs in the first text alone and picks its expected mass; the other two
        // both hold 20,09, once with words around it.
        EXPECT_EQ(r.WagonTara(), r.Tara.contains(u'3') ? 23000 : 20090) << t;
    }
}

TEST(WeighRow, ColumnsOfTheRowText)
{
    std::unique_ptr<TRvWeightDataRec> r(Row(QStringLiteral("12-34-5678901-2"), QStringLiteral(" 24,50")));
    // Fixes the layout the column getters cut by: 4 + 15 + 6 + 6 + 6 + 2 + 6 + 6 + 6 characters
    // and nine separators make 66.
    EXPECT_EQ(r->Napis.indexOf(QStringLiteral("2024")), 66);
    // The number comes back as bare digits, without the dashes of the column.
    EXPECT_EQ(r->WagonNumer(), QStringLiteral("123456789012"));
    EXPECT_EQ(r->NHMNumer(), QStringLiteral("TOW001"));
    EXPECT_EQ(r->WagonOsie(), QStringLiteral(" 4"));
    EXPECT_EQ(r->GranicaObc(), QStringLiteral(" 60,00"));
}

TEST(WeighNumbers, OnlyDigitsSeparatorAndMinusAreKept)
{
    EXPECT_DOUBLE_EQ(RvStrToFloatDef(QStringLiteral("ok. 12,5 t"), 0, u','), 12.5);
    EXPECT_DOUBLE_EQ(RvStrToFloatDef(QStringLiteral("ca 12.5 t"), 0, u'.'), 12.5);
    // A point in the words counts where it is the separator.
    EXPECT_DOUBLE_EQ(RvStrToFloatDef(QStringLiteral("ok. 12.5 t"), 0, u'.'), 0);
    // The minus is kept although other signs are dropped.
    EXPECT_DOUBLE_EQ(RvStrToFloatDef(QStringLiteral("-3,25"), 0, u','), -3.25);
    // No digits are left to read, so the default comes back.
    EXPECT_DOUBLE_EQ(RvStrToFloatDef(QStringLiteral("brak"), 7, u','), 7);
    // The point is no separator where the comma is.
    double v = 0;
    // With the comma as separator the point is dropped and the digits close up: 12.5 reads as 125.
    EXPECT_TRUE(RvTryStrToFloat(QStringLiteral("12.5"), v, u','));
    EXPECT_DOUBLE_EQ(v, 125);
}

// Holds three rows chosen to part differently under each condition: two loaded wagons weighed on
// the 5th of March of different years, and an empty one weighed in April.
class WeighFilter : public ::testing::Test {
protected:
    void SetUp() override
    {
        Col.Append(Row(QStringLiteral("31-51-5350012-3"), QStringLiteral(" 24,50"), QStringLiteral("abc001")));
        Col.Append(Row(QStringLiteral("31-51-5350456-7"), QStringLiteral("  0,00"), QStringLiteral("ODB002"),
                       QStringLiteral("TOW002"), QStringLiteral("2024-04-06"), QStringLiteral("22:40"),
                       QStringLiteral("XY7")));
        Col.Append(Row(QStringLiteral("33-51-0000912-3"), QStringLiteral(" 10,00"), QStringLiteral("ODB002"),
                       QStringLiteral("tow002"), QStringLiteral("2025-03-05"), QStringLiteral("10:05")));
    }
    // Goes through GetCount and Row, which show just the rows the filter lets pass.
    QStringList Shown()
    {
        QStringList r;
        for (int i = 0; i < Col.GetCount(); ++i)
            r << Col.Row(i)->WagonNumer().left(12);
        return r;
    }
    TSchenckCol Col;
};

TEST_F(WeighFilter, EachConditionNarrowsTheShownRows)
{
    const QString a = QStringLiteral("315153500123"), b = QStringLiteral("315153504567"),
                  c = QStringLiteral("335100009123");
    struct Case {
        const char* what;
        // A filter as built lets every row through, as the first case shows; the other cases
        // change what they need.
        TFiltrSchenck filter;
        QStringList shown;
    };
    // Makes a filter from the defaults and the changes of one case, so the table below can hold it
    // on one line.
    auto f = [](auto set) {
        TFiltrSchenck x;
        set(x);
        return x;
    };
    // The wagon condition is a match at the end of the number, with blanks dropped: 123 fits both
    // 315153500123 and 335100009123, while 0123 fits the first alone. The consignee, commodity and
    // composition match from the start, in either case of letters.
    const Case cases[] = {
        {"none", {}, {a, b, c}},
        {"wagon ending 123", f([](TFiltrSchenck& x) { x.NrWag = QStringLiteral(" 12 3 "); }), {a, c}},
        {"wagon ending 0123", f([](TFiltrSchenck& x) { x.NrWag = QStringLiteral("0123"); }), {a}},
        {"only loaded", f([](TFiltrSchenck& x) { x.AProzny = false; }), {a, c}},
        {"only empty", f([](TFiltrSchenck& x) { x.ALadow = false; }), {b}},
        {"neither", f([](TFiltrSchenck& x) { x.ALadow = x.AProzny = false; }), {}},
        {"day 5", f([](TFiltrSchenck& x) { x.Dzien = 5; }), {a, c}},
        {"month 4", f([](TFiltrSchenck& x) { x.Miesiac = 4; }), {b}},
        {"year 2025", f([](TFiltrSchenck& x) { x.Rok = 2025; }), {c}},
        {"hour 10", f([](TFiltrSchenck& x) { x.Godz = 10; }), {a, c}},
        {"consignee any case, blanks trimmed", f([](TFiltrSchenck& x) { x.NrOdb = QStringLiteral(" AbC "); }), {a}},
        {"commodity prefix", f([](TFiltrSchenck& x) { x.NrTow = QStringLiteral("TOW002"); }), {b, c}},
        {"composition prefix", f([](TFiltrSchenck& x) { x.Sklad = QStringLiteral("xy"); }), {b}},
        {"two conditions", f([](TFiltrSchenck& x) { x.Dzien = 5; x.Rok = 2024; }), {a}},
    };
    for (const Case& k : cases) {
        // Each filter replaces the one before: after the case that shows nothing, the next one has
        // rows again.
        Col.SetFilter(k.filter);
        EXPECT_EQ(Shown(), k.shown) << k.what;
    }
    Col.ClearFilter();
    // All three rows are back, so filtering hides rows and does not remove them.
    EXPECT_EQ(Col.GetCount(), 3);
}

// ---------------------------------------------------------------- registry

class TCountingProgress : public TNullProgress {
public:
    // Keeps the number of steps the reader announces apart from the steps it takes, so a read that
    // ends early can be told from a full one.
    void SetMax(int v) override { Max = v; }
    void NextStep() override { ++Steps; }
    int Max = 0;
    int Steps = 0;
};

// Leaves one row behind, which proves that the registered factory made this reader and that it
// ran.
class TMarkReader : public TRvWeightDataReadProcessBase {
public:
    using TRvWeightDataReadProcessBase::TRvWeightDataReadProcessBase;
    void Execute() override { DataCol()->Append(Row(QStringLiteral("00-00-0000000-0"), QStringLiteral("  1,00"))); }
};

TEST(WeighRegistry, KindsTheProgramKnowsAndTheOnesItDoesNot)
{
    TRvWeightDataReadersRegistry reg;
    EXPECT_TRUE(reg.Supports(wkSchenckTerra));
    EXPECT_FALSE(reg.Supports(wkSoftProTrain));
    EXPECT_FALSE(reg.Supports(7));
    // Caught by hand and not with EXPECT_THROW, because the message has to name the refused kind.
    try {
        reg.CreateReader(nullptr, nullptr, nullptr, 9);
        FAIL() << "kind 9 made a reader";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Waga kolejowa typu: 9 nie jest obsługiwana."));
    }
    // A registered kind is read through its factory; a kind enters once.
    reg.RegisterFactory(wkSoftProTrain, TRvWeightDataReadProcessFactory::Of<TMarkReader>());
    EXPECT_TRUE(reg.Supports(wkSoftProTrain));
    EXPECT_FALSE(reg.Supports(7));
    // Neither a kind registered a moment ago nor one the registry starts with can be registered
    // over.
    EXPECT_THROW(reg.RegisterFactory(wkSoftProTrain, TRvWeightDataReadProcessFactory::Of<TMarkReader>()), EListError);
    EXPECT_THROW(reg.RegisterFactory(wkSchenckTerra, TRvWeightDataReadProcessFactory::Of<TMarkReader>()), EListError);
    TSchenckCol col;
    IPtr<IRvWeightDataReadOptions> opt(new TRvWeightDataReadOptions(false, 0, EncodeDate(2024, 1, 1), EncodeDate(2024, 1, 1)));
    // The wrapper is made from the address of col, so col has to live until the read is over.
    reg.CreateReader(IPtr<IRvWeightData>(new TRvWeightData(&col)), opt, nullptr, wkSoftProTrain)->Execute();
    EXPECT_EQ(col.GetCount(), 1);
    // The date that stands in for an unreadable one when nothing else is set. The Wagmaster test
    // meets it again as 2000-01-01.
    EXPECT_EQ(opt->GetDataBledna(), EncodeDate(2000, 1, 1));
}

// ---------------------------------------------------------------- Schenck Terra

// The folder options of a test: the main scale's folder only.
class TFolders : public TInterfacedObject, public virtual IRvOpcjeSciezki {
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TFolders(const QString& main, const QString& extra = QString()) : Main(main), Extra(extra) {}
    QString FolderBazaDanych1() override { return Main; }
    QString FolderBazaDanych2() override { return Extra; }
    QString FolderDokumenty() override { return QString(); }
    QString FolderEksporty() override { return QString(); }
    QString FolderWydruki() override { return QString(); }
    QString Main, Extra;
};

// One archive record. Dates are eight digits, year first, and blanks in data2 and czas2 mean there
// was no second weighing. Masses are in tonnes, and typ decides where the checked tare comes from.
struct TArchRec {
    const char* data1;
    const char* data2;
    const char* czas1;
    const char* czas2;
    const char* nrRej;
    double netto;
    double tara;
    double taraD;
    int typ;
};

// "Archiwum.dbf" as the scale writes it, without the fields named in AWithout.
void WriteArchive(const QString& dir, const std::vector<TArchRec>& recs, const QStringList& without = {})
{
    // The table is in Windows-1250, so the commodity name below is written with the single byte
    // 0xEA and comes back as Węgiel.
    TDbfStream t(dir + QStringLiteral("/Archiwum.dbf"), TDbfStream::CreateMode, szWindows1250, false);
    // Passes over the fields to be left out, which makes the tables for the missing-field cases.
    auto def = [&](const char* name, char typ, int len, int prec = 0) {
        if (!without.contains(QString::fromLatin1(name)))
            t.WriteDefRec(QString::fromLatin1(name), typ, uint8_t(len), uint8_t(prec));
    };
    // A DBF file has its field descriptions ahead of its records, so all of them are written
    // before the first Insert.
    def("DATA_1", 'D', 8);
    def("DATA_2", 'D', 8);
    def("CZAS_1", 'C', 5);
    def("CZAS_2", 'C', 5);
    def("SKLAD", 'C', 8);
    def("NR_REJ", 'C', 20);
    def("NR_TOWARU", 'C', 6);
    def("NAZ_TOWARU", 'C', 20);
    def("NR_ODBIOR", 'C', 6);
    def("NAZ_ODBIOR", 'C', 20);
    def("OSIE", 'C', 1);
    def("NETTO", 'N', 6, 2);
    def("NOSNOSC", 'C', 6);
    def("TARA", 'N', 6, 2);
    def("TARA_D", 'N', 6, 2);
    def("WAZENIE_1", 'N', 6, 2);
    def("TYPWAZENIA", 'N', 1);
    for (const TArchRec& r : recs) {
        t.Insert();
        auto set = [&](const char* name, const QByteArray& v) {
            // A field left out of the table is not found, and its value is dropped without an
            // error.
            if (THbField* f = t.FindField(QString::fromLatin1(name)))
                f->SetAsString(v);
        };
        auto num = [&](const char* name, double v) {
            if (THbField* f = t.FindField(QString::fromLatin1(name)))
                f->SetAsFloat(v);
        };
        set("DATA_1", r.data1);
        set("DATA_2", r.data2);
        set("CZAS_1", r.czas1);
        set("CZAS_2", r.czas2);
        set("SKLAD", "ZS1234567");
        set("NR_REJ", r.nrRej);
        set("NR_TOWARU", "250100");
        set("NAZ_TOWARU", QByteArray("W\xEAgiel"));
        set("NR_ODBIOR", "ODB001");
        set("NAZ_ODBIOR", "Huta");
        set("OSIE", "4");
        num("NETTO", r.netto);
        set("NOSNOSC", " 60,00");
        num("TARA", r.tara);
        num("TARA_D", r.taraD);
        // The same first weighing in each record, so 21,50 in a result can be traced to this
        // field.
        num("WAZENIE_1", 21.5);
        num("TYPWAZENIA", r.typ);
        t.Post();
    }
}

// A read of one reader into Col, its progress counted, over a location.
class WeighReading : public ::testing::Test {
protected:
    // Builds a reader that appends to Col. The reader works on Col by address, so it is used
    // within the test that made it.
    template <class Reader>
    IPtr<Reader> Make(const QString& location, TDateTime od, TDateTime doo, bool taraZBelki = false)
    {
        // The options take the end of the period before its start, the reverse of the order of
        // this method's own arguments.
        IPtr<IRvWeightDataReadOptions> opt(new TRvWeightDataReadOptions(taraZBelki, 0, doo, od));
        return IPtr<Reader>(new Reader(IPtr<IRvWeightData>(new TRvWeightData(&Col)), opt, IPtr<IProgress>(Progress),
                                       IPtr<IRvOpcjeSciezki>(new TFolders(location))));
    }
    QTemporaryDir Dir;
    TSchenckCol Col;
    // The plain pointer is for reading the counts. ProgressRef below holds a reference, so the
    // object stays when a reader lets go of its own; it is initialised from this pointer and has
    // to be declared after it.
    TCountingProgress* Progress = new TCountingProgress;
    IPtr<IProgress> ProgressRef{Progress};
};

class WeighSchenck : public WeighReading {
protected:
    // Reads the period from the main scale's folder into Col.
    void Read(TDateTime od, TDateTime doo)
    {
        Make<TRvWeightDataReaderSchenckTerra>(Dir.path() + u'/', od, doo)->Execute();
    }
};

// In date order, oldest first, which the reader relies on when it walks back from the end. The
// second has no second weighing and no net mass, the third runs over midnight, and the fourth lies
// after the period of the first test.
const std::vector<TArchRec> Archive = {
    {"20240301", "20240301", "08:00", "08:30", "31515350123", 55.0, 0, 25.0, 1},
    {"20240304", "        ", "23:50", "     ", "AB 3151 5350 4567", 0, 0, 23.5, 1},
    {"20240305", "20240306", "23:59", "00:10", "31515350789", 24.5, 20.09, 23.0, 5},
    {"20240310", "20240310", "07:00", "07:10", "31515350999", 30.0, 0, 22.0, 2},
};

TEST_F(WeighSchenck, PeriodRowsOldestFirstWithTheirColumns)
{
    WriteArchive(Dir.path(), Archive);
    Read(EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 6));
    // The weighing of 10 March is read and passed over, as it is later than the period; the other
    // three stay.
    ASSERT_EQ(Col.GetCount(), 3);
    // Newest first until a record older than the period: all four read.
    EXPECT_EQ(Progress->Max, 4);
    EXPECT_EQ(Progress->Steps, 4);
    const TRvWeightDataRec* r = Col.Row(0);
    // The number has eleven digits, so a blank stands where the twelfth would. The composition is
    // cut to five characters and filled to six, and the date and time follow each other without a
    // blank.
    EXPECT_EQ(r->Napis, RowText(QStringLiteral("31-51-5350123- "), QStringLiteral("250100"), QStringLiteral("ZS123 "),
                                QStringLiteral(" 25,00"), QStringLiteral(" 4"), QStringLiteral(" 55,00"),
                                QStringLiteral(" 60,00"), QStringLiteral("ODB001"), QStringLiteral("01-03-202408:30")))
        << r->Napis.toStdString();
    EXPECT_EQ(r->MasaNetto(), 55000);
    EXPECT_EQ(r->WagonTara(), 25000);
    EXPECT_TRUE(r->Ladow);
    // The name keeps the blanks that fill its field of 20 characters.
    EXPECT_EQ(r->NazwaT, QStringLiteral("Węgiel").leftJustified(20));
    EXPECT_EQ(r->NazwaOdb, QStringLiteral("Huta").leftJustified(20));
    EXPECT_EQ(r->DataWaz, QStringLiteral("2024-03-01"));
    EXPECT_EQ(r->CzasWaz, QStringLiteral("08:30"));
    EXPECT_EQ(r->Sklad, QStringLiteral("ZS123"));
    // No second weighing: listed under the first one's date and time; NR_REJ
    // gives only its digits; NETTO 0 is an empty wagon.
    const TRvWeightDataRec* e = Col.Row(1);
    EXPECT_EQ(e->DataWaz, QStringLiteral("2024-03-04"));
    EXPECT_TRUE(e->Napis.endsWith(QStringLiteral("04-03-202423:50"))) << e->Napis.toStdString();
    // The letters and blanks of "AB 3151 5350 4567" are gone and the twelve digits are left.
    EXPECT_EQ(e->WagonNumer(), QStringLiteral("315153504567"));
    EXPECT_TRUE(e->Prozny);
    EXPECT_FALSE(e->Ladow);
    EXPECT_EQ(e->MasaNetto(), 0);
    // Kind 5 checks against the declared tare; the checked tare wins when above 0.
    const TRvWeightDataRec* c = Col.Row(2);
    // Listed under the second weighing, after midnight, not under the first one on 5 March.
    EXPECT_EQ(c->DataWaz, QStringLiteral("2024-03-06"));
    EXPECT_EQ(c->TaraSp, QStringLiteral(" 23,00"));
    // 23,00 is the checked tare; the record's own TARA of 20,09 is passed over.
    EXPECT_EQ(c->Tara, QStringLiteral(" 23,00"));
    EXPECT_EQ(c->MasaNetto(), 24500);
}

TEST_F(WeighSchenck, LastRecordBeforeThePeriodEndsAfterOneRead)
{
    WriteArchive(Dir.path(), Archive);
    Read(EncodeDate(2024, 4, 1), EncodeDate(2024, 4, 30));
    EXPECT_EQ(Col.GetCount(), 0);
    // The newest record, of 10 March, is already older than 1 April, so reading further back could
    // find nothing.
    EXPECT_EQ(Progress->Steps, 1);
}

TEST_F(WeighSchenck, CheckedTareByKindOfWeighing)
{
    // Kind 2 takes the first weighing, and with no WAZENIE_1 field 0,00: then the beam tare.
    WriteArchive(Dir.path(), {Archive[3]});
    Read(EncodeDate(2024, 3, 10), EncodeDate(2024, 3, 10));
    ASSERT_EQ(Col.GetCount(), 1);
    EXPECT_EQ(Col.Row(0)->TaraSp, QStringLiteral(" 21,50"));
    // A read appends to the list, so the first result has to go before the second read; the table
    // is removed as well and written anew without the field.
    Col.FreeAll();
    QFile::remove(Dir.path() + QStringLiteral("/Archiwum.dbf"));
    WriteArchive(Dir.path(), {Archive[3]}, {QStringLiteral("WAZENIE_1")});
    Read(EncodeDate(2024, 3, 10), EncodeDate(2024, 3, 10));
    ASSERT_EQ(Col.GetCount(), 1);
    EXPECT_EQ(Col.Row(0)->TaraSp, QStringLiteral("  0,00"));
    // The checked tare is 0,00, so the record's TARA_D of 22,00 is used.
    EXPECT_EQ(Col.Row(0)->Tara, QStringLiteral(" 22,00"));
}

TEST_F(WeighSchenck, ErrorsEndTheRead)
{
    // No table: the import error with the open error inside.
    try {
        Read(EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 6));
        FAIL() << "read without a table";
    } catch (const HbException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Wystąpił błąd podczas importu danych."));
        // The cause is kept inside the import error, so the open failure can still be found.
        EXPECT_TRUE(e.InnerException());
    }
    // No declared tare: the missing-field error when the first row is built.
    WriteArchive(Dir.path(), Archive, {QStringLiteral("TARA_D")});
    try {
        Read(EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 6));
        FAIL() << "read without TARA_D";
    } catch (const EFieldNotFound& e) {
        // This error comes out as itself, not within the general import error, and so names the
        // field.
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono pola o nazwie: TARA_D."));
    }
    // Neither failure leaves a row in the list.
    EXPECT_EQ(Col.GetCount(), 0);
}

// ---------------------------------------------------------------- Pivotex

const QString PivotexDir = QStringLiteral(CARV_FIXTURES_DIR "/editor/printing/forms/weigh/pivotex/");

// Keeps the reader after the read, because the list of skipped trains is asked from it.
class WeighPivotex : public WeighReading {
protected:
    void Read(TDateTime od, TDateTime doo, bool taraZBelki = false)
    {
        Reader = Make<TRvWeightDataReaderPivotex>(PivotexDir, od, doo, taraZBelki);
        // Set before Execute, so that the messages about skipped trains are collected while the
        // files are read.
        Reader->OnSkipped = [this](const QString& m) { Told << m; };
        Reader->Execute();
    }
    IPtr<TRvWeightDataReaderPivotex> Reader;
    QStringList Told;
};

TEST_F(WeighPivotex, TrainsOfThePeriodOverTheYearEnd)
{
    // The period crosses the new year, while the file names hold a month and a day without a year;
    // the year has to come from the trains inside.
    Read(EncodeDate(2024, 12, 15), EncodeDate(2025, 1, 15));
    // 0110 and 1220 are read, 0301 is not; a train of 2023 in 1220 is left out.
    EXPECT_EQ(Progress->Max, 2);
    EXPECT_EQ(Progress->Steps, 2);
    ASSERT_EQ(Col.GetCount(), 5);
    // A 79- and a 78-character line: the second layout, no commodity or consignee.
    EXPECT_EQ(Col.Row(0)->NHMNumer(), QStringLiteral("      "));
    EXPECT_EQ(Col.Row(0)->Tara, QStringLiteral(" 24,10"));
    EXPECT_EQ(Col.Row(0)->DataWaz, QStringLiteral("2025-01-10"));
    EXPECT_EQ(Col.Row(0)->CzasWaz, QStringLiteral("07:45"));
    EXPECT_EQ(Col.Row(0)->Sklad, QStringLiteral("53    "));
    EXPECT_TRUE(Col.Row(1)->Prozny);
    EXPECT_EQ(Col.Row(1)->Tara, QStringLiteral(" 24,00"));  // nothing checked: the beam's
    // Three announced, four lines: the fourth is not taken.
    QStringList wagons;
    for (int i = 0; i < Col.GetCount(); ++i)
        wagons << Col.Row(i)->WagonNumer();
    EXPECT_EQ(wagons, (QStringList{QStringLiteral("335100003333"), QStringLiteral("335100004444"),
                                   QStringLiteral("315153501234"), QStringLiteral("315153504567"),
                                   QStringLiteral("315153507890")}));
    // 2010 kg written as 2,01 t come back as 2010 kg.
    EXPECT_EQ(Col.Row(3)->MasaNetto(), 2010);
    // Five digits filled up to the six places of the commodity column.
    EXPECT_EQ(Col.Row(2)->NHMNumer(), QStringLiteral("25010 "));
    EXPECT_EQ(Col.Row(2)->WagonTara(), 24000);
    // The train with the impossible date is skipped and told by file and line.
    EXPECT_EQ(Reader->SkippedTrains(), QStringList{QStringLiteral("0110.TXT: 2")});
    // One skipped train gives one message.
    ASSERT_EQ(Told.size(), 1);
    EXPECT_TRUE(Told[0].contains(QStringLiteral("0110.TXT: 2")));
}

TEST_F(WeighPivotex, TareFromTheBeamWhenAsked)
{
    Read(EncodeDate(2024, 12, 15), EncodeDate(2025, 1, 15), true);
    ASSERT_EQ(Col.GetCount(), 5);
    // The option switches the source of the tare for each row, even where a checked tare is
    // present.
    for (int i = 0; i < Col.GetCount(); ++i)
        EXPECT_EQ(Col.Row(i)->Tara, Col.Row(i)->TaraZB) << i;
    // The checked tare is still recorded, with the same 24,10 that the test above finds in Tara;
    // just the choice between them has changed.
    EXPECT_EQ(Col.Row(0)->TaraSp, QStringLiteral(" 24,10"));
}

TEST_F(WeighPivotex, NoFileOfThePeriod)
{
    try {
        Read(EncodeDate(2024, 6, 1), EncodeDate(2024, 6, 30));
        FAIL() << "no file matched";
    } catch (const HbException& e) {
        // The \x03 in front is part of the message; Turbo Vision centres a line that starts with
        // it.
        EXPECT_EQ(e.Message(),
                  QStringLiteral("\x03W folderze bazy danych nie znaleziono plików pasujących do podanego zakresu dat."));
    }
    EXPECT_EQ(Col.GetCount(), 0);
}

// The read tool goes through the program's registration of the readers.
TEST(WeighReadTool, PrintsTheRowsOfThePeriod)
{
    QProcess tool;
    // Runs the separate program over the same files and period as the reader test, kind 0 being
    // Pivotex.
    tool.start(QStringLiteral(WEIGH_READ_EXE), {QStringLiteral("--kind"), QStringLiteral("0"), QStringLiteral("--from"),
                                                QStringLiteral("2024-12-15"), QStringLiteral("--to"),
                                                QStringLiteral("2025-01-15"), PivotexDir});
    // Fails after 20 seconds and does not hang when the tool does not end.
    ASSERT_TRUE(tool.waitForFinished(20000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    QFile expected(QStringLiteral(CARV_FIXTURES_DIR
                                  "/editor/printing/forms/weigh/pivotex-2024-12-15-2025-01-15.expected"));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    // Compared as a whole, so the order of the rows and their spacing count too.
    EXPECT_EQ(QString::fromUtf8(tool.readAllStandardOutput()), QString::fromUtf8(expected.readAll()));

    QProcess bad;
    bad.start(QStringLiteral(WEIGH_READ_EXE), {QStringLiteral("--kind"), QStringLiteral("9"), QStringLiteral("--from"),
                                               QStringLiteral("2024-12-15"), QStringLiteral("--to"),
                                               QStringLiteral("2025-01-15"), PivotexDir});
    ASSERT_TRUE(bad.waitForFinished(20000));
    // An unknown kind ends the tool with code 1 and the registry's own message on the error
    // output, not with an empty list.
    EXPECT_EQ(bad.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(bad.readAllStandardError()).trimmed(),
              QStringLiteral("Waga kolejowa typu: 9 nie jest obsługiwana."));
}

// ---------------------------------------------------------------- CEMET

class WeighCemet : public WeighReading {
protected:
    // The assertion leaves this helper alone and not the test that called it. The file is closed
    // on return, ready to be read.
    void Put(const QString& name, const QByteArray& xml)
    {
        QFile f(Dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml);
    }
    void Read(TDateTime od, TDateTime doo, bool taraZBelki = false)
    {
        Make<TRvWeightDataReaderCemet>(Dir.path() + u'/', od, doo, taraZBelki)->Execute();
    }
};

// Four wagons, one under the name Wagon and one without a number, which gives no row: three are
// expected. Masses are in kilograms, so the first has 80000 - 25000 = 55000 net.
const QByteArray CemetTrain = R"(<?xml version="1.0" encoding="UTF-8"?>
<WAGONY>
  <sklad><NrSkladu>SKL-2024-0305-01X</NrSkladu><LiczbaWagonów>4</LiczbaWagonów></sklad>
  <wagon><NrWagonu>315153501234</NrWagonu><WagaBrutto>80000</WagaBrutto><WagaTara>25000</WagaTara></wagon>
  <Wagon><NrWagonu>215153504567</NrWagonu><WagaBrutto>23000</WagaBrutto><WagaTara>24000</WagaTara></Wagon>
  <wagon><WagaBrutto>50000</WagaBrutto></wagon>
  <wagon><NrWagonu>915153507890</NrWagonu><WagaBrutto>41000</WagaBrutto></wagon>
  <inne/>
</WAGONY>
)";

TEST_F(WeighCemet, WagonsOfTheFilesOfThePeriod)
{
    Put(QStringLiteral("w_20240305141500.xml"), CemetTrain);
    // Stamped before and after the period: not read, however malformed.
    Put(QStringLiteral("w_20240229235959.xml"), "<zepsuty");
    // Midnight after the last day is already outside the period, so the upper end does not count.
    Put(QStringLiteral("w_20240306000000.xml"), "<zepsuty");
    // The stamp lies in the period, but the name starts with another letter. Reading any of these
    // three broken files would end the test with a parser error.
    Put(QStringLiteral("x_20240305000000.xml"), "<zepsuty");
    // The last day of the period is the 5th: its afternoon belongs to it.
    Read(EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 5));
    // Files outside the period are sorted out by name before the steps are counted.
    EXPECT_EQ(Progress->Max, 1);
    ASSERT_EQ(Col.GetCount(), 3);
    const TRvWeightDataRec* a = Col.Row(0);
    // The composition takes 14 characters here and the tare 5. Together with one separator that is
    // 20, as much as the commodity, composition and tare columns with their two separators
    // elsewhere, so the axles still start at 42 and the net mass at 45.
    EXPECT_EQ(a->Napis, QStringLiteral("    ") + S + QStringLiteral("31-51-5350123-4") + S
                            + QStringLiteral("SKL-2024-0305-") + S + QStringLiteral("25,00") + S + QStringLiteral(" 4")
                            + S + QStringLiteral(" 55,00") + S + QStringLiteral("      ") + S
                            + QStringLiteral("      ") + S + QStringLiteral("05-03-2024 14:15"));
    EXPECT_EQ(a->MasaNetto(), 55000);
    EXPECT_EQ(a->WagonTara(), 25000);
    // The field holds the whole composition; the text above has just its first 14 characters.
    EXPECT_EQ(a->Sklad, QStringLiteral("SKL-2024-0305-01X"));
    EXPECT_EQ(a->DataWaz, QStringLiteral("2024-03-05"));
    EXPECT_EQ(a->CzasWaz, QStringLiteral("14:15:00"));
    EXPECT_TRUE(a->Ladow);
    // Tare above gross: the gross; an empty wagon of 2 axles.
    const TRvWeightDataRec* b = Col.Row(1);
    EXPECT_EQ(b->Tara, QStringLiteral("23,00"));
    // Gross 23000 against tare 24000 would be below zero; with the tare lowered to the gross the
    // net mass is 0.
    EXPECT_EQ(b->Napis.mid(45, 6), QStringLiteral("  0,00"));
    // The numbers differ in their first digit: 3, 2 and 9 give 4, 2 and 4 axles.
    EXPECT_EQ(b->WagonOsie(), QStringLiteral(" 2"));
    EXPECT_TRUE(b->Prozny);
    EXPECT_FALSE(b->Ladow);
    // No tare: five blanks, net the gross; no axle count from the digits: 4.
    const TRvWeightDataRec* c = Col.Row(2);
    EXPECT_EQ(c->Tara, QStringLiteral("     "));
    EXPECT_EQ(c->TaraSp, QStringLiteral(" 0,00"));
    EXPECT_EQ(c->WagonTara(), 0);
    // With no tare to take off, the net mass equals the gross of 41000.
    EXPECT_EQ(c->MasaNetto(), 41000);
    EXPECT_EQ(c->WagonOsie(), QStringLiteral(" 4"));
}

TEST_F(WeighCemet, TareFromTheBeamLeavesTheTareBlank)
{
    Put(QStringLiteral("w_20240305.xml"), CemetTrain);
    Read(EncodeDate(2024, 3, 5), EncodeDate(2024, 3, 5), true);
    ASSERT_EQ(Col.GetCount(), 3);
    EXPECT_EQ(Col.Row(0)->Tara, QStringLiteral("     "));
    // The file name ends after the date, so the time of weighing is midnight.
    EXPECT_EQ(Col.Row(0)->CzasWaz, QStringLiteral("00:00:00"));
}

TEST_F(WeighCemet, MalformedFilesEndTheRead)
{
    // Each case breaks the file in one place. The first has SKLAD in capitals, which is not taken
    // for sklad, and the second has another root element; both are told by the node that was not
    // found. The third is not well-formed.
    struct Case {
        const char* xml;
        const char* message;  // nullptr: the parser's own
    } cases[] = {
        {"<wagony><SKLAD/><wagon><NrWagonu>1</NrWagonu></wagon></wagony>",
         "Wystąpił błąd podczas odczytu danych ważenia. Nie znaleziono węzła: sklad"},
        {"<wagon><sklad/></wagon>", "Wystąpił błąd podczas odczytu danych ważenia. Nie znaleziono węzła: wagony"},
        {"<wagony><sklad></wagony>", nullptr},
    };
    for (const Case& k : cases) {
        Col.FreeAll();
        // The same name in each pass; opening for writing empties the old file.
        Put(QStringLiteral("w_20240305.xml"), k.xml);
        try {
            Read(EncodeDate(2024, 3, 5), EncodeDate(2024, 3, 5));
            ADD_FAILURE() << k.xml;
        } catch (const EDocumentError& e) {
            EXPECT_TRUE(k.message) << k.xml;
            if (k.message) {
                EXPECT_EQ(e.Message(), QString::fromUtf8(k.message));
            }
        } catch (const Exception& e) {
            EXPECT_FALSE(k.message) << k.xml << ": " << e.Message().toStdString();
        }
        // The first case has a complete wagon, yet no row may come from a file that fails.
        EXPECT_EQ(Col.GetCount(), 0) << k.xml;
    }
}

TEST(WeighCemetNames, TimeStampOfTheFileName)
{
    // Eight digits of date, then hour, minute and second.
    EXPECT_EQ(TRvWeightDataReaderCemet::NameStamp(QStringLiteral("w_20240305141530.xml")),
              TDateTime(EncodeDate(2024, 3, 5).Value + EncodeTime(14, 15, 30, 0).Value));
    // Six digits are too few for a date, so the stamp is empty.
    EXPECT_EQ(TRvWeightDataReaderCemet::NameStamp(QStringLiteral("w_202403.xml")), TDateTime());
    // Two digits after the date are the hour; minutes and seconds are then 0.
    EXPECT_EQ(TRvWeightDataReaderCemet::NameStamp(QStringLiteral("w_2024030514.xml")),
              TDateTime(EncodeDate(2024, 3, 5).Value + EncodeTime(14, 0, 0, 0).Value));
    // A letter among the digits spoils the whole stamp, even though the length is enough.
    EXPECT_EQ(TRvWeightDataReaderCemet::NameStamp(QStringLiteral("w_2024x305.xml")), TDateTime());
}

// ---------------------------------------------------------------- Access databases

TEST(WeighAccess, WagonNumberTexts)
{
    // Short numbers are filled with blanks to the 15 characters of a full one, so the columns
    // after them keep their places. Other characters are dropped first, and thirteen digits are
    // too many and give an empty text.
    const std::pair<const char*, const char*> cases[] = {
        {"1234567", "    1-234-567  "}, {"12", "           12  "}, {"12345678", "12-345-678     "},
        {"nr 315153501234", "31-51-5350123-4"}, {"1234567890123", ""}, {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(RvWeightWagonText(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

// Adds a Wagmaster database to the reading fixture; the tests of the import program and of the
// full list build on it.
class WeighAccessDb : public WeighReading {
protected:
    template <class Reader>
    void Read(const QString& location, TDateTime od, TDateTime doo)
    {
        Make<Reader>(location, od, doo)->Execute();
    }
    static void WriteWagmaster(const QString& file)
    {
        using jet4::Type;
        // Dates are text here, and goods and customers are numbers that point into the two tables
        // further down.
        jet4::Table ar{QStringLiteral("Archiwum"),
                       {{QStringLiteral("id_archiwum"), Type::Int32},
                        {QStringLiteral("data_1"), Type::Text, 14},
                        {QStringLiteral("data_2"), Type::Text, 14},
                        {QStringLiteral("typ_wazenia"), Type::Int16},
                        {QStringLiteral("nr_rej"), Type::Text, 20},
                        {QStringLiteral("id_towaru"), Type::Int32},
                        {QStringLiteral("id_dostawcy"), Type::Int32},
                        {QStringLiteral("tara_deklarowana"), Type::Double},
                        {QStringLiteral("sklad"), Type::Text, 10},
                        {QStringLiteral("netto"), Type::Double},
                        {QStringLiteral("tara"), Type::Double},
                        {QStringLiteral("osie"), Type::Int16},
                        {QStringLiteral("nosnosc"), Type::Double},
                        {QStringLiteral("wazenie_1"), Type::Double}},
                       {}};
        // Stored oldest last on purpose: the order is the identifiers'.
        ar.Rows.push_back({3, QStringLiteral("20240305"), QString(), 5, QStringLiteral("1234567"), 1, 9, 23.5,
                           QStringLiteral("S1"), 55.0, 0.0, 4, 60.0, 0.0});
        // The first weighing lies in the period and the second, on 10 March, after it; the second
        // decides, so this one is left out.
        ar.Rows.push_back({4, QStringLiteral("20240304"), QStringLiteral("20240310"), 1, QStringLiteral("1"), 1, 7,
                           20.0, QStringLiteral("S2"), 10.0, 20.0, 4, 60.0, 0.0});
        // The dashes make this date unreadable for the reader, which expects eight digits.
        ar.Rows.push_back({2, QStringLiteral("2024-03-05"), QString(), 1, QStringLiteral("315153501234"), 2, 7, 22.0,
                           QStringLiteral("S3"), 0.0, 22.4, 4, 58.0, 0.0});
        // Before the period, with the lowest identifier, so the read ends here.
        ar.Rows.push_back({1, QStringLiteral("20240201"), QString(), 1, QStringLiteral("2"), 1, 7, 20.0,
                           QStringLiteral("S4"), 10.0, 20.0, 4, 60.0, 0.0});
        // The short name KOKS123 is longer than the six places of the commodity column.
        jet4::Table tw{QStringLiteral("Towary"),
                       {{QStringLiteral("id_towaru"), Type::Int32},
                        {QStringLiteral("skrot"), Type::Text, 10},
                        {QStringLiteral("nazwa"), Type::Text, 40}},
                       {{1, QStringLiteral("WEG"), QStringLiteral("Węgiel")}, {2, QStringLiteral("KOKS123"), QStringLiteral("Koks")}}};
        // Holds customer 7 alone. The weighing that names customer 9 finds no partner and has to
        // be listed all the same.
        jet4::Table kn{QStringLiteral("Kontrahenci"),
                       {{QStringLiteral("id_kontrahenta"), Type::Int32},
                        {QStringLiteral("skrot"), Type::Text, 10},
                        {QStringLiteral("nazwa"), Type::Text, 40}},
                       {{7, QStringLiteral("HUTA"), QStringLiteral("Huta Katowice")}}};
        jet4::Write(file, {ar, tw, kn});
    }
};

TEST_F(WeighAccessDb, WagmasterNewestFirstWithItsJoins)
{
    // The name the reader looks for when its location is a folder.
    WriteWagmaster(Dir.filePath(QStringLiteral("Waga2000.mdb")));
    Read<TRvWeightDataReaderSchenckWagMaster>(Dir.path() + u'/', EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 6));
    // 4 after the period, 3 in it, 2 unreadable (listed anyway), 1 before: the end.
    EXPECT_EQ(Progress->Steps, 4);
    // The records are taken from the highest identifier down, but the list starts with the lowest:
    // identifier 2, then 3.
    ASSERT_EQ(Col.GetCount(), 2);
    const TRvWeightDataRec* bad = Col.Row(0);
    EXPECT_EQ(bad->DataWaz, QStringLiteral("2000-01-01"));
    EXPECT_EQ(bad->NHMNumer(), QStringLiteral("KOKS12"));
    EXPECT_EQ(bad->Tara, QStringLiteral(" 22,40"));
    EXPECT_TRUE(bad->Prozny);
    const TRvWeightDataRec* r = Col.Row(1);
    // Customer 9 is unknown, so the consignee column is blank. The stored tare is 0 and the
    // declared 23,50 is used, and the date is text without a time, so none follows it.
    EXPECT_EQ(r->Napis, QStringLiteral("    ") + S + QStringLiteral("    1-234-567  ") + S + QStringLiteral("WEG   ") + S
                            + QStringLiteral("S1    ") + S + QStringLiteral(" 23,50") + S + QStringLiteral(" 4") + S
                            + QStringLiteral(" 55,00") + S + QStringLiteral(" 60,00") + S + QStringLiteral("      ") + S
                            + QStringLiteral("2024-03-05"));
    // Kind 5 checks against the declared tare.
    EXPECT_EQ(r->TaraSp, QStringLiteral(" 23,50"));
    EXPECT_EQ(r->TaraZB, QStringLiteral(" 23,50"));
    EXPECT_EQ(r->DataWaz, QStringLiteral("2024-03-05"));
    EXPECT_EQ(r->CzasWaz, QStringLiteral("00:00:00"));
    EXPECT_EQ(r->NazwaT, QStringLiteral("Węgiel"));
    // No name was found for the customer, and the row was kept with an empty one.
    EXPECT_EQ(r->NazwaOdb, QString());
    EXPECT_EQ(r->MasaNetto(), 55000);
    EXPECT_TRUE(r->Ladow);
}

TEST_F(WeighAccessDb, WagmasterLocationAsConnectionString)
{
    // Not the name the reader looks for in a folder, so the first read depends on the connection
    // string alone and the second finds no database.
    const QString file = Dir.filePath(QStringLiteral("inna.mdb"));
    WriteWagmaster(file);
    Read<TRvWeightDataReaderSchenckWagMaster>(QStringLiteral("DRIVER={MDBTools};DBQ=%1;").arg(file),
                                              EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 6));
    EXPECT_EQ(Col.GetCount(), 2);
    // A folder without the database: the data-access error.
    EXPECT_THROW(Read<TRvWeightDataReaderSchenckWagMaster>(Dir.path() + u'/', EncodeDate(2024, 3, 1),
                                                           EncodeDate(2024, 3, 6)),
                 EDatabaseError);
}

TEST_F(WeighAccessDb, ProcelwagTheWholeLastDay)
{
    using jet4::Type;
    // This table has a real date and time in one column, and gross and tare in whole kilograms.
    jet4::Table t{QStringLiteral("wazenia"),
                  {{QStringLiteral("id_wazenia"), Type::Int32},
                   {QStringLiteral("data_czas"), Type::DateTime},
                   {QStringLiteral("nr_skladu"), Type::Text, 10},
                   {QStringLiteral("tara_zbelki"), Type::Int32},
                   {QStringLiteral("numer_wagonu"), Type::Text, 20},
                   {QStringLiteral("nazwa_produktu"), Type::Text, 30},
                   {QStringLiteral("Liczba_Osi"), Type::Int16},
                   {QStringLiteral("brutto"), Type::Int32},
                   {QStringLiteral("nazwa_klienta"), Type::Text, 30}},
                  {}};
    // Before the period.
    t.Rows.push_back({1, QDateTime(QDate(2024, 2, 28), QTime(8, 0)), QStringLiteral("P0"), 20000,
                      QStringLiteral("315153500000"), QStringLiteral("Piasek"), 4, 60000, QStringLiteral("Odb")});
    t.Rows.push_back({2, QDateTime(QDate(2024, 3, 6), QTime(14, 0)), QStringLiteral("P1"), 25000,
                      QStringLiteral("315153501234"), QStringLiteral("Kamień łamany"), 4, 80000,
                      QStringLiteral("Budimex")});
    // The first moment after the last day. It is left out, while the weighing at 14:00 on the 6th
    // stays, so the period runs up to but not including the next midnight.
    t.Rows.push_back({3, QDateTime(QDate(2024, 3, 7), QTime(0, 0)), QStringLiteral("P2"), 25000,
                      QStringLiteral("315153509999"), QStringLiteral("Piasek"), 4, 25000, QStringLiteral("Odb")});
    jet4::Write(Dir.filePath(QStringLiteral("baza.mdb")), {t});
    Read<TRvWeightDataReaderProcelWagMdb>(Dir.path() + u'/', EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 6));
    ASSERT_EQ(Col.GetCount(), 1);
    const TRvWeightDataRec* r = Col.Row(0);
    // 80000 - 25000 = 55000 kilograms, written as tonnes.
    EXPECT_EQ(r->Napis.mid(45, 6), QStringLiteral(" 55,00"));
    EXPECT_EQ(r->MasaNetto(), 55000);
    EXPECT_TRUE(r->Ladow);
    EXPECT_EQ(r->Tara, QStringLiteral(" 25,00"));
    // This database has no checked tare, so the field stays empty.
    EXPECT_EQ(r->TaraSp, QString());
    EXPECT_EQ(r->GranicaObc(), QStringLiteral("      "));
    // The first six characters of the product name stand in for a commodity number; the full name
    // is kept in NazwaT.
    EXPECT_EQ(r->NHMNumer(), QStringLiteral("Kamień"));
    EXPECT_EQ(r->NazwaT, QStringLiteral("Kamień łamany"));
    EXPECT_EQ(r->NazwaOdb, QStringLiteral("Budimex"));
    EXPECT_EQ(r->DataWaz, QStringLiteral("2024-03-06"));
    EXPECT_EQ(r->CzasWaz, QStringLiteral("14:00:00"));
}

class WeighRvImport : public WeighAccessDb {
protected:
    // An import program that notes its arguments and folder and ends with ACode.
    QString Program(int ACode)
    {
        // A shell script takes the place of the import program. It writes its arguments into the
        // folder it is started in, so finding the note in Dir also proves the working folder.
        const QString path = Dir.filePath(QStringLiteral("RvImport"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\necho \"$*\" > \"$PWD/argumenty\"\nexit %1\n").arg(ACode).toUtf8());
        // Closed first, so the whole script is on the disk before it is run.
        f.close();
        // Without the owner's right to execute, the script could not be started.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    void Read(const QString& AProgram)
    {
        IPtr<TRvWeightDataReaderRvImporter> reader = Make<TRvWeightDataReaderRvImporter>(
            Dir.path() + u'/', EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 6));
        // The program has to be given before Execute, which runs it and then reads the database.
        reader->SetImportProgram(AProgram);
        reader->Execute();
    }
    // Writes the database the import would have produced: one weighing in the period, one at the
    // first moment after it and one an hour before it.
    void WriteDatabase()
    {
        using jet4::Type;
        jet4::Table t{QStringLiteral("Archiwum"),
                      {{QStringLiteral("data_1"), Type::DateTime},
                       {QStringLiteral("data_2"), Type::DateTime},
                       {QStringLiteral("sklad"), Type::Text, 10},
                       {QStringLiteral("tara_d"), Type::Double},
                       {QStringLiteral("nr_rej"), Type::Text, 20},
                       {QStringLiteral("nr_towaru"), Type::Text, 6},
                       {QStringLiteral("osie"), Type::Text, 2},
                       {QStringLiteral("netto"), Type::Double},
                       {QStringLiteral("nosnosc"), Type::Double},
                       {QStringLiteral("nr_odbior"), Type::Text, 6},
                       {QStringLiteral("naz_towaru"), Type::Text, 30},
                       {QStringLiteral("naz_odbior"), Type::Text, 30}},
                      {}};
        // A day of March 2024 at a full hour.
        auto at = [](int d, int h) { return QDateTime(QDate(2024, 3, d), QTime(h, 0)); };
        t.Rows.push_back({at(6, 14), at(6, 15), QStringLiteral("Z1"), 23.0, QStringLiteral("315153501234"),
                          QStringLiteral("250100"), QStringLiteral("4"), 56.0, 60.0, QStringLiteral("ODB001"),
                          QStringLiteral("Węgiel"), QStringLiteral("Huta")});
        t.Rows.push_back({at(7, 0), QVariant(), QStringLiteral("Z2"), 23.0, QStringLiteral("315153509999"),
                          QStringLiteral("250100"), QStringLiteral("4"), 56.0, 60.0, QStringLiteral("ODB001"),
                          QStringLiteral("Węgiel"), QStringLiteral("Huta")});
        t.Rows.push_back({QDateTime(QDate(2024, 2, 29), QTime(23, 0)), QVariant(), QStringLiteral("Z0"), 23.0,
                          QStringLiteral("315153500000"), QStringLiteral("250100"), QStringLiteral("4"), 56.0, 60.0,
                          QStringLiteral("ODB001"), QStringLiteral("Węgiel"), QStringLiteral("Huta")});
        jet4::Write(Dir.filePath(QStringLiteral("RvImport.mdb")), {t});
    }
};

TEST_F(WeighRvImport, ImportsThenReadsTheWholeLastDay)
{
    // Written beforehand, because the script imports nothing itself.
    WriteDatabase();
    Read(Program(0));
    QFile args(Dir.filePath(QStringLiteral("argumenty")));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    // The reader starts the program with this one argument.
    EXPECT_EQ(args.readAll().trimmed(), QByteArray("/przenies"));
    // The weighing at midnight on the 7th and the one at 23:00 on 29 February are both left out.
    ASSERT_EQ(Col.GetCount(), 1);
    const TRvWeightDataRec* r = Col.Row(0);
    EXPECT_EQ(r->DataWaz, QStringLiteral("2024-03-06"));
    EXPECT_EQ(r->CzasWaz, QStringLiteral("15:00:00"));  // the later weighing
    EXPECT_EQ(r->Tara, QStringLiteral(" 23,00"));
    EXPECT_EQ(r->TaraSp, QStringLiteral("  0,00"));
    EXPECT_EQ(r->NHMNumer(), QStringLiteral("250100"));
    // The consignee column, at the place the common layout gives it.
    EXPECT_EQ(r->Napis.mid(59, 6), QStringLiteral("ODB001"));
    EXPECT_EQ(r->MasaNetto(), 56000);
    EXPECT_EQ(r->NazwaOdb, QStringLiteral("Huta"));
}

TEST_F(WeighRvImport, AFailedImportEndsTheRead)
{
    WriteDatabase();
    // One program ends with code 3, the other is not there to be started; both are told by the
    // same message, with a code of their own.
    const struct {
        QString program;
        QString code;
    } cases[] = {{Program(3), QStringLiteral("3")},
                 {Dir.filePath(QStringLiteral("brak/RvImport")), QString::number(qint64(ProgramRunNotStarted))}};
    for (const auto& k : cases) {
        try {
            Read(k.program);
            ADD_FAILURE() << k.program.toStdString();
        } catch (const HbException& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Program importu danych ważenia RvImport zakończył pracę z błędem (kod %1). "
                                                  "Dane nie zostały odczytane.").arg(k.code));
        }
        // The database is there and holds a row of the period, so an empty list shows that it was
        // not read after the failure.
        EXPECT_EQ(Col.GetCount(), 0);
    }
}

// ---------------------------------------------------------------- list refusal

// A list that takes two rows and refuses the third, as a full list does:
// every reader ends the read there with the list's own message (shown by the
// list where a desktop is) in a silent abort; nothing is left half read.
class WeighListRefusal : public WeighAccessDb {
protected:
    // As Make, but over the small list and without a progress object, so the readers have to do
    // without one.
    template <class Reader>
    void ReadInto(const QString& location, TDateTime od, TDateTime doo)
    {
        IPtr<IRvWeightDataReadOptions> opt(new TRvWeightDataReadOptions(false, 0, doo, od));
        IPtr<Reader> r(new Reader(IPtr<IRvWeightData>(new TRvWeightData(&Small)), opt, nullptr,
                                  IPtr<IRvOpcjeSciezki>(new TFolders(location))));
        // Compiled for the Pivotex reader alone, the one given this handler. It is empty because
        // the fixture files contain a train that is skipped.
        if constexpr (std::is_same_v<Reader, TRvWeightDataReaderPivotex>)
            r->OnSkipped = [](const QString&) {};
        r->Execute();
    }
    // Room for two rows, with 0 as the step by which it may grow, so the third is refused.
    TSchenckCol Small{2, 0};
};

TEST_F(WeighListRefusal, EveryReaderStopsWithTheListsMessage)
{
    const QString dir = Dir.path() + u'/';
    struct Case {
        const char* reader;
        // Called when its case runs, so each source is written just before it is read. Each has at
        // least three rows in its period, enough to reach the refusal.
        std::function<void()> read;
    } cases[] = {
        {"Schenck Terra",
         [&] {
             WriteArchive(Dir.path(), Archive);
             ReadInto<TRvWeightDataReaderSchenckTerra>(dir, EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31));
         }},
        {"Pivotex",
         [&] { ReadInto<TRvWeightDataReaderPivotex>(PivotexDir, EncodeDate(2024, 12, 15), EncodeDate(2025, 1, 15)); }},
        {"CEMET",
         [&] {
             QFile f(Dir.filePath(QStringLiteral("w_20240305141500.xml")));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(CemetTrain);
             // Closed by hand: f is still in scope when the reader opens the file, and unwritten
             // text would be missing.
             f.close();
             ReadInto<TRvWeightDataReaderCemet>(dir, EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31));
         }},
        {"Wagmaster",
         [&] {
             WriteWagmaster(Dir.filePath(QStringLiteral("Waga2000.mdb")));
             // The period covers all four dates in the table, so the read does not end at the
             // oldest before the list is full.
             ReadInto<TRvWeightDataReaderSchenckWagMaster>(dir, EncodeDate(2024, 1, 1), EncodeDate(2024, 3, 31));
         }},
    };
    for (const Case& c : cases) {
        // Empties the list, so each reader meets the refusal at its own third row.
        Small.FreeAll();
        try {
            c.read();
            ADD_FAILURE() << c.reader << " read past the full list";
        } catch (const EWeightListRefused& e) {
            // As a kind of EAbort the error ends the work quietly, without a second message from
            // the program.
            EXPECT_TRUE(e.InheritsFrom("EAbort")) << c.reader;
            EXPECT_EQ(e.Message(), QStringLiteral("Zbyt wiele pozycji na liście.")) << c.reader;
        }
        // The two rows taken before the refusal stay and the third is not among them.
        EXPECT_EQ(Small.Count, 2) << c.reader;
    }
}

// ---------------------------------------------------------------- credentials

TEST(WeighCredentials, APlainPasswordIsEncodedOnTheFirstRead)
{
    QTemporaryDir dir;
    // The file name carries the number of the scale, and GetCredentials finds the file by that
    // number.
    const QString file = dir.filePath(QStringLiteral("waga2_credentials.json"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file has comments of both kinds, which plain JSON does not know; reading has to
        // accept them.
        f.write("// the additional scale\n{ \"UserName\": \"wagowy\", /* set by the installer */\n"
                "  \"PasswordPlain\": \"Tajne-Hasło\" }\n");
        // Others may read the file at first, so the check of the permissions below has something
        // to find changed.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    }
    TRvWeightDataCredentials creds(dir.path());
    // Filled beforehand, so that a scale without a file is seen to clear both.
    QString user = QStringLiteral("x"), password = QStringLiteral("y");
    EXPECT_FALSE(creds.GetCredentials(1, user, password));
    EXPECT_TRUE(user.isEmpty() && password.isEmpty());
    // The first pass finds the plain entry and rewrites the file; the second reads the encoded one
    // and must give the same two texts.
    for (int read = 0; read < 2; ++read) {
        ASSERT_TRUE(creds.GetCredentials(2, user, password));
        EXPECT_EQ(user, QStringLiteral("wagowy"));
        EXPECT_EQ(password, QStringLiteral("Tajne-Hasło"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray stored = f.readAll();
        EXPECT_FALSE(stored.contains(QStringLiteral("Tajne-Hasło").toUtf8()));
        EXPECT_TRUE(stored.contains("\"PasswordEncoded\""));
        // After the read just the owner has rights to the file; the mask leaves the owner's own
        // out of the comparison.
        EXPECT_EQ(f.permissions() & (QFile::ReadOther | QFile::ReadGroup | QFile::WriteOther | QFile::WriteGroup),
                  QFile::Permissions());
    }
    // The key is the file's own name: the same text under another name does not decode.
    QFile::copy(file, dir.filePath(QStringLiteral("waga1_credentials.json")));
    // A text encoded under another name is still read without an error; it just gives another
    // password.
    ASSERT_TRUE(creds.GetCredentials(1, user, password));
    EXPECT_NE(password, QStringLiteral("Tajne-Hasło"));

    QFile bad(file);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Ends in the middle of an object. A damaged file raises an error, while a missing one just
    // returned false above.
    bad.write("{ \"UserName\": ");
    bad.close();
    EXPECT_THROW(creds.GetCredentials(2, user, password), EUserCredentialsError);
}

}  // namespace
