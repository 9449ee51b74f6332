// Weighings read from a weighbridge into the weighing list and filtered, as
// the import dialog does before it shows the list: the reader's whole read
// (rows built, inserted newest first) and then a filter by wagon number and
// one by loaded wagons. The goal is 50,000 weighings in under a second.
//
// Schenck Terra keeps its weighings in a DBF table: measured beside
// shapelib reading the same fields of the same file from the last record
// to the first and keeping the matching rows as texts (x_shapelib: ours /
// shapelib, see RefPair.h). CEMET writes XML files: measured beside pugixml
// parsing the same files and reading the same nodes (x_pugixml). Pivotex
// writes fixed-column text files, for which there is no reference library.

#include "RefPair.h"
#include "documents/workbook/HbDbf.h"
#include "editor/printing/forms/uRvWeightDataPivotex.h"
#include "editor/printing/forms/uRvWeightDataSchenck.h"
#include "editor/printing/forms/uRvWeightDataWagaCemet.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>
#include <map>
#include <pugixml.hpp>
#include <shapefil.h>
#include <string>
#include <vector>

namespace {

// The only location a reader of the benchmark is given.
class TBenchFolders : public TInterfacedObject, public virtual IRvOpcjeSciezki {
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TBenchFolders(const QString& ADir) : FDir(ADir) {}
    QString FolderBazaDanych1() override { return FDir; }
    QString FolderBazaDanych2() override { return FDir; }
    QString FolderDokumenty() override { return QString(); }
    QString FolderEksporty() override { return QString(); }
    QString FolderWydruki() override { return QString(); }

private:
    QString FDir;
};

// Weighings spread over 2024 from 1 January, about 1,700 a day at most.
constexpr int PerDay = 1700;

QString WagonNumber(int i)
{
    return QStringLiteral("3151%1").arg(i % 100000000, 8, 10, QChar(u'0'));
}

// One folder per kind and count, written once.
class TSources {
public:
    QString Schenck(int n) { return Get(FSchenck, n, [this](const QString& d, int k) { WriteSchenck(d, k); }); }
    QString Pivotex(int n) { return Get(FPivotex, n, [this](const QString& d, int k) { WritePivotex(d, k); }); }
    QString Cemet(int n) { return Get(FCemet, n, [this](const QString& d, int k) { WriteCemet(d, k); }); }

private:
    template <class F>
    QString Get(std::map<int, QString>& AMap, int n, F AWrite)
    {
        auto it = AMap.find(n);
        if (it != AMap.end())
            return it->second;
        const QString dir = FDir.filePath(QStringLiteral("w%1_%2").arg(FNext++).arg(n));
        QDir().mkpath(dir);
        AWrite(dir, n);
        return AMap[n] = dir + u'/';
    }

    static void WriteSchenck(const QString& ADir, int n)
    {
        TDbfStream t(ADir + QStringLiteral("/Archiwum.dbf"), TDbfStream::CreateMode, szWindows1250, false);
        const struct {
            const char* name;
            char type;
            int len, prec;
        } defs[] = {{"DATA_1", 'D', 8, 0},     {"DATA_2", 'D', 8, 0},     {"CZAS_1", 'C', 5, 0},
                    {"CZAS_2", 'C', 5, 0},     {"SKLAD", 'C', 8, 0},      {"NR_REJ", 'C', 20, 0},
                    {"NR_TOWARU", 'C', 6, 0},  {"NAZ_TOWARU", 'C', 20, 0}, {"NR_ODBIOR", 'C', 6, 0},
                    {"NAZ_ODBIOR", 'C', 20, 0}, {"OSIE", 'C', 1, 0},       {"NETTO", 'N', 6, 2},
                    {"NOSNOSC", 'C', 6, 0},    {"TARA", 'N', 6, 2},       {"TARA_D", 'N', 6, 2},
                    {"WAZENIE_1", 'N', 6, 2},  {"TYPWAZENIA", 'N', 1, 0}};
        for (const auto& d : defs)
            t.WriteDefRec(QString::fromLatin1(d.name), d.type, uint8_t(d.len), uint8_t(d.prec));
        for (int i = 0; i < n; ++i) {
            const QDate day = QDate(2024, 1, 1).addDays(i / PerDay);
            const QByteArray date = day.toString(QStringLiteral("yyyyMMdd")).toLatin1();
            t.Insert();
            auto set = [&](const char* name, const QByteArray& v) { t.FindField(QString::fromLatin1(name))->SetAsString(v); };
            auto num = [&](const char* name, double v) { t.FindField(QString::fromLatin1(name))->SetAsFloat(v); };
            set("DATA_1", date);
            set("DATA_2", date);
            set("CZAS_1", "08:00");
            set("CZAS_2", "08:30");
            set("SKLAD", "ZS" + QByteArray::number(i / 40));
            set("NR_REJ", WagonNumber(i).toLatin1());
            set("NR_TOWARU", "250100");
            set("NAZ_TOWARU", QByteArray("W\xEAgiel kamienny"));
            set("NR_ODBIOR", i % 3 ? "ODB001" : "ODB002");
            set("NAZ_ODBIOR", "Huta");
            set("OSIE", "4");
            num("NETTO", i % 5 ? 55.25 : 0);
            set("NOSNOSC", " 60,00");
            num("TARA", 23.5);
            num("TARA_D", 24.0);
            num("WAZENIE_1", 21.5);
            num("TYPWAZENIA", 1);
            t.Post();
        }
    }

    // One file a day ("MMDD.TXT"), trains of 40 wagons.
    static void WritePivotex(const QString& ADir, int n)
    {
        std::map<QString, QByteArray> files;
        for (int first = 0; first < n; first += 40) {
            const int count = std::min(40, n - first);
            const QDate day = QDate(2024, 1, 1).addDays(first / PerDay);
            QByteArray& f = files[day.toString(QStringLiteral("MMdd")) + QStringLiteral(".TXT")];
            f += "* " + QByteArray::number(1000 + first / 40) + " ZAB " + QByteArray::number(count) + ' '
                + day.toString(QStringLiteral("dd-MM-yyyy")).toLatin1() + " 08:15\r\n";
            for (int i = first; i < first + count; ++i) {
                QByteArray line = WagonNumber(i).toLatin1() + " 60000 23500 25010  ODB00" + QByteArray::number(i % 3)
                    + "       24000 " + (i % 5 ? "55000" : "    0") + " 4";
                f += line.leftJustified(155, ' ') + "\r\n";
            }
        }
        for (const auto& [name, data] : files) {
            QFile out(ADir + u'/' + name);
            if (out.open(QIODevice::WriteOnly))
                out.write(data);
        }
    }

    // One train file of 40 wagons every ten minutes.
    static void WriteCemet(const QString& ADir, int n)
    {
        for (int first = 0; first < n; first += 40) {
            const int count = std::min(40, n - first);
            const QDateTime at = QDateTime(QDate(2024, 1, 1).addDays(first / PerDay), QTime(0, 0))
                                     .addSecs(int64_t(first % PerDay / 40) * 600);
            QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<WAGONY>\n  <sklad><NrSkladu>SKL-"
                + QByteArray::number(first / 40) + "</NrSkladu><LiczbaWagonów>" + QByteArray::number(count)
                + "</LiczbaWagonów></sklad>\n";
            for (int i = first; i < first + count; ++i)
                xml += "  <wagon><NrWagonu>" + WagonNumber(i).toLatin1() + "</NrWagonu><WagaBrutto>"
                    + (i % 5 ? "80000" : "25000") + "</WagaBrutto><WagaTara>25000</WagaTara></wagon>\n";
            xml += "</WAGONY>\n";
            QFile out(ADir + QStringLiteral("/w_") + at.toString(QStringLiteral("yyyyMMddHHmmss"))
                      + QStringLiteral(".xml"));
            if (out.open(QIODevice::WriteOnly))
                out.write(xml);
        }
    }

    QTemporaryDir FDir;
    int FNext = 0;
    std::map<int, QString> FSchenck, FPivotex, FCemet;
};

TSources& Sources()
{
    static TSources s;
    return s;
}

// Reads the whole of 2024 through the reader, then filters as the dialog's
// "Filtruj" does: wagon numbers ending in 123, then loaded wagons only.
// Gives the rows that passed both filters.
template <class Reader>
int ReadAndFilter(const QString& ADir, int& ARows)
{
    TSchenckCol col;
    IPtr<IRvWeightDataReadOptions> opt(
        new TRvWeightDataReadOptions(false, 0, EncodeDate(2024, 12, 31), EncodeDate(2024, 1, 1)));
    IPtr<Reader> reader(new Reader(IPtr<IRvWeightData>(new TRvWeightData(&col)), opt, nullptr,
                                   IPtr<IRvOpcjeSciezki>(new TBenchFolders(ADir))));
    reader->Execute();
    ARows = col.Count;
    TFiltrSchenck f;
    f.NrWag = QStringLiteral("123");
    col.SetFilter(f);
    int passed = col.GetCount();
    f = TFiltrSchenck();
    f.AProzny = false;
    col.SetFilter(f);
    passed += col.GetCount();
    return passed;
}

bool EndsWith123(const std::string& AText)
{
    std::string digits;
    for (char c : AText)
        if (c >= '0' && c <= '9')
            digits += c;
    return digits.size() >= 3 && digits.compare(digits.size() - 3, 3, "123") == 0;
}

// shapelib: the reader's fields from the last record to the first, a row
// text kept per record, then the two filters over the kept rows.
int ShapelibReadAndFilter(const QByteArray& AFile)
{
    DBFHandle dbf = DBFOpen(AFile.constData(), "rb");
    if (!dbf)
        return 0;
    static const char* const names[] = {"DATA_1", "DATA_2", "CZAS_2", "SKLAD",     "NR_REJ", "NR_TOWARU",
                                        "NAZ_TOWARU", "NR_ODBIOR", "NAZ_ODBIOR", "OSIE", "NETTO", "NOSNOSC",
                                        "TARA", "TARA_D"};
    std::vector<int> fields;
    for (const char* n : names)
        fields.push_back(DBFGetFieldIndex(dbf, n));
    struct TRow {
        std::string text, wagon;
        bool loaded;
    };
    std::vector<TRow> rows;
    for (int r = DBFGetRecordCount(dbf) - 1; r >= 0; --r) {
        TRow row;
        for (int f : fields) {
            row.text += DBFReadStringAttribute(dbf, r, f);
            row.text += '|';
        }
        row.wagon = DBFReadStringAttribute(dbf, r, fields[4]);
        row.loaded = DBFReadDoubleAttribute(dbf, r, fields[10]) > 0;
        rows.push_back(std::move(row));
    }
    DBFClose(dbf);
    int passed = 0;
    for (const TRow& r : rows)
        passed += EndsWith123(r.wagon) ? 1 : 0;
    for (const TRow& r : rows)
        passed += r.loaded ? 1 : 0;
    return passed;
}

// pugixml: every train file of the folder parsed, its wagons' nodes read
// into row texts, then the two filters.
int PugixmlReadAndFilter(const QString& ADir)
{
    struct TRow {
        std::string text, wagon;
        bool loaded;
    };
    std::vector<TRow> rows;
    for (const QString& name : QDir(ADir).entryList({QStringLiteral("w_*.xml")}, QDir::Files, QDir::Name)) {
        pugi::xml_document doc;
        if (!doc.load_file(QFile::encodeName(ADir + name).constData()))
            continue;
        const pugi::xml_node root = doc.document_element();
        const std::string sklad = root.child("sklad").child("NrSkladu").text().as_string();
        for (pugi::xml_node w = root.child("wagon"); w; w = w.next_sibling("wagon")) {
            TRow row;
            row.wagon = w.child("NrWagonu").text().as_string();
            const int brutto = w.child("WagaBrutto").text().as_int(), tara = w.child("WagaTara").text().as_int();
            row.text = row.wagon + '|' + sklad + '|' + std::to_string(tara) + '|' + std::to_string(brutto - tara);
            row.loaded = brutto > tara;
            rows.push_back(std::move(row));
        }
    }
    int passed = 0;
    for (const TRow& r : rows)
        passed += EndsWith123(r.wagon) ? 1 : 0;
    for (const TRow& r : rows)
        passed += r.loaded ? 1 : 0;
    return passed;
}

void BM_WeighSchenckTerra(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QString dir = Sources().Schenck(n);
    const QByteArray file = QFile::encodeName(dir + QStringLiteral("Archiwum.dbf"));
    TRefPair pair(state);
    int rows = 0, ours = 0, ref = 0;
    for (auto _ : state) {
        pair.Ours([&] { ours = ReadAndFilter<TRvWeightDataReaderSchenckTerra>(dir, rows); });
        pair.Reference([&] { ref = ShapelibReadAndFilter(file); });
    }
    if (rows != n || ours != ref)
        state.SkipWithError("the reader and shapelib disagree");
    pair.Report("shapelib");
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_WeighSchenckTerra)->Arg(1000)->Arg(50000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_WeighCemet(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QString dir = Sources().Cemet(n);
    TRefPair pair(state);
    int rows = 0, ours = 0, ref = 0;
    for (auto _ : state) {
        pair.Ours([&] { ours = ReadAndFilter<TRvWeightDataReaderCemet>(dir, rows); });
        pair.Reference([&] { ref = PugixmlReadAndFilter(dir); });
    }
    if (rows != n || ours != ref)
        state.SkipWithError("the reader and pugixml disagree");
    pair.Report("pugixml");
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_WeighCemet)->Arg(1000)->Arg(50000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_WeighPivotex(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QString dir = Sources().Pivotex(n);
    int rows = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadAndFilter<TRvWeightDataReaderPivotex>(dir, rows));
    if (rows != n)
        state.SkipWithError("the reader missed weighings");
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_WeighPivotex)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
