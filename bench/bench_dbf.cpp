// Reading DBF documents record by record, as the import filter walks them:
// every field of every live record as raw text. The file read is measured
// beside shapelib reading every field of the same file (x_shapelib: ours /
// shapelib, see RefPair.h).

#include "ReadPeer.h"
#include "RefPair.h"
#include "documents/import/uImportRegister.h"
#include "documents/workbook/HbDbf.h"
#include "platform/di/Container.h"
#include "tests/documents/import/ImportFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <shapefil.h>

namespace {

// The three arrays below run in parallel: entry f of each describes the same column. Files::Get()
// also addresses the columns by fixed position, so reordering them means changing the values
// written there.
constexpr int FieldCount = 8;
const char* const FieldNames[FieldCount] = {"NUMER", "NAZWA", "STACJA", "KRAJ", "DATA", "MASA", "ILOSC", "UWAGI"};
const char FieldTypes[FieldCount] = {'N', 'C', 'C', 'C', 'D', 'N', 'N', 'C'};
// The widths add up to 129 bytes; with the deletion mark that DBF puts before each record, a
// record takes 130. The file of 500,000 records is thus about 65 MB.
const uint8_t FieldLengths[FieldCount] = {10, 30, 20, 3, 8, 12, 6, 40};

// One file per record count, written once through the stream itself.
class Files {
public:
    // Gives the path of the file with that many records, writing it on the first request. Later
    // calls with the same count find the path in the map, so benchmarks with equal counts read the
    // same file.
    QString Get(int records)
    {
        auto it = FPaths.find(records);
        if (it != FPaths.end())
            return it->second;
        const QString path = FDir.filePath(QStringLiteral("bench_%1.dbf").arg(records));
        {
            // The stream lives in a block of its own, so it is destroyed before the path is stored
            // and handed to a reader.
            TDbfStream dbf(path, TDbfStream::CreateMode, szMazovia, lgCzech, lgGerman, false);
            for (int f = 0; f < FieldCount; ++f)
                dbf.WriteDefRec(QString::fromLatin1(FieldNames[f]), FieldTypes[f], FieldLengths[f]);
            // The field pointers are fetched after the last WriteDefRec() and reused for all
            // records, which saves a look-up per value.
            THbField* fields[FieldCount];
            for (int f = 0; f < FieldCount; ++f)
                fields[f] = dbf.Fields().At(f);
            for (int r = 0; r < records; ++r) {
                dbf.Insert();
                fields[0]->SetAsInteger(r);
                fields[1]->SetAsString(QByteArray("Wagon towarowy ") + QByteArray::number(r % 977));
                // The hexadecimal escape ends at the "k", which is not a hexadecimal digit. The
                // byte lies outside ASCII, so the column is not plain ASCII text.
                fields[2]->SetAsString("Ma\xa9kinia Granica");
                fields[3]->SetAsString("PL");
                fields[4]->SetAsString("20240229");
                fields[5]->SetAsFloat(r * 0.25);
                fields[6]->SetAsInteger(r % 1000);
                fields[7]->SetAsString("Bez uwag");
                dbf.Post();
            }
        }
        FPaths[records] = path;
        return path;
    }

private:
    // The folder and its files are deleted with this object, which TheFiles() keeps until the
    // program ends.
    QTemporaryDir FDir;
    std::map<int, QString> FPaths;
};

Files& TheFiles()
{
    // Created on the first call, so a run that needs no file creates no folder.
    static Files files;
    return files;
}

// shapelib reads every field of every record (or of the live ones) as text;
// gives the bytes read.
int64_t ShapelibReadAll(const QByteArray& localPath, bool liveOnly)
{
    // A file that cannot be opened counts as zero bytes.
    DBFHandle dbf = DBFOpen(localPath.constData(), "rb");
    if (!dbf)
        return 0;
    int fields[FieldCount];
    // Names are resolved once per opening; the record loop then works with column numbers, as our
    // side does with field pointers.
    for (int f = 0; f < FieldCount; ++f)
        fields[f] = DBFGetFieldIndex(dbf, FieldNames[f]);
    int64_t bytes = 0;
    const int count = DBFGetRecordCount(dbf);
    for (int r = 0; r < count; ++r) {
        // The check matters for cost, not for the result here: Files::Get() deletes no record, so
        // both settings give the same bytes.
        if (liveOnly && DBFIsRecordDeleted(dbf, r))
            continue;
        for (int f : fields) {
            // shapelib returns a pointer into a buffer of its own that a later read may overwrite,
            // so the length is taken at once.
            const char* value = DBFReadStringAttribute(dbf, r, f);
            bytes += int64_t(strlen(value));
            benchmark::DoNotOptimize(value);
        }
    }
    DBFClose(dbf);
    return bytes;
}

void BM_DbfReadFile(benchmark::State& state)
{
    const int records = int(state.range(0));
    const QString path = TheFiles().Get(records);
    // shapelib takes the path in the file system's 8-bit encoding, not as a QString. It is
    // converted ahead of the loop to keep that out of the timing.
    const QByteArray localPath = QFile::encodeName(path);
    int64_t bytes = 0, refBytes = 0;
    TRefPair pair(state);
    for (auto _ : state) {
        pair.Ours([&] {
            // Opening the file is part of the measured work on both sides. The field pointers
            // belong to this stream and therefore have to be looked up again in each iteration.
            TDbfStream dbf(path, fmOpenRead, true);
            THbField* fields[FieldCount];
            for (int f = 0; f < FieldCount; ++f)
                fields[f] = dbf.FieldByName(QString::fromLatin1(FieldNames[f]));
            while (!dbf.Eof()) {
                // The record at the current position is loaded first, its views are used, and only
                // then does Next() move on.
                dbf.ReadR(uint32_t(dbf.RecNo()));
                for (THbField* field : fields) {
                    const QByteArrayView value = field->View();
                    bytes += value.size();
                    benchmark::DoNotOptimize(value.constData());
                }
                dbf.Next();
            }
        });
        pair.Reference([&] { refBytes += ShapelibReadAll(localPath, true); });
    }
    benchmark::DoNotOptimize(bytes);
    benchmark::DoNotOptimize(refBytes);
    pair.Report("shapelib");
    state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_DbfReadFile)->Arg(1000)->Arg(500000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The stream's own share: positioning and reading records, no field access.
void BM_DbfWalkRecords(benchmark::State& state)
{
    const int records = int(state.range(0));
    const QString path = TheFiles().Get(records);
    for (auto _ : state) {
        TDbfStream dbf(path, fmOpenRead, true);
        while (!dbf.Eof()) {
            dbf.ReadR(uint32_t(dbf.RecNo()));
            dbf.Next();
        }
    }
    state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_DbfWalkRecords)->Arg(500000)->Unit(benchmark::kMillisecond);

// The import filter reads a memory copy of the document's stream.
void BM_DbfReadMemoryCopy(benchmark::State& state)
{
    const int records = int(state.range(0));
    TMemoryStream source;
    // The file is read into memory once, outside the timing, so the loop does no reading from
    // disk.
    source.LoadFromFile(TheFiles().Get(records));
    for (auto _ : state) {
        auto dbf = TDbfStream::CreateRead(source, true);
        THbField* nazwa = dbf->FieldByName("NAZWA");
        THbField* masa = dbf->FieldByName("MASA");
        double sum = 0;
        while (!dbf->Eof()) {
            dbf->ReadR(uint32_t(dbf->RecNo()));
            // The text returned by AsString() is a temporary that lives to the end of the
            // statement, long enough for the pointer taken from it.
            benchmark::DoNotOptimize(nazwa->AsString().constData());
            sum += masa->AsFloat();
            dbf->Next();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_DbfReadMemoryCopy)->Arg(1000)->Arg(500000)->Unit(benchmark::kMillisecond);

// An import by field name looks every field up for every record: 1,000
// rounds over the eight fields (names in lower case, found without regard to
// case), beside shapelib's look-up by name on the same file.
void BM_DbfFieldByName(benchmark::State& state)
{
    constexpr int Rounds = 1000;
    const QString path = TheFiles().Get(1000);
    TMemoryStream source;
    source.LoadFromFile(path);
    auto dbf = TDbfStream::CreateRead(source, true);
    QString names[FieldCount];
    QByteArray refNames[FieldCount];
    for (int f = 0; f < FieldCount; ++f) {
        // The lower-case names differ from those in the file, so both look-ups must compare
        // without regard to case. Both lists are prepared here, so no conversion is timed.
        names[f] = QString::fromLatin1(FieldNames[f]).toLower();
        refNames[f] = names[f].toLatin1();
    }
    DBFHandle ref = DBFOpen(QFile::encodeName(path).constData(), "rb");
    TRefPair pair(state);
    for (auto _ : state) {
        pair.Ours([&] {
            for (int r = 0; r < Rounds; ++r)
                for (const QString& name : names)
                    benchmark::DoNotOptimize(dbf->FieldByName(name));
        });
        pair.Reference([&] {
            for (int r = 0; r < Rounds; ++r)
                for (const QByteArray& name : refNames)
                    benchmark::DoNotOptimize(DBFGetFieldIndex(ref, name.constData()));
        });
    }
    if (ref)
        DBFClose(ref);
    pair.Report("shapelib");
    // One iteration makes 1,000 × 8 = 8,000 look-ups.
    state.SetItemsProcessed(state.iterations() * Rounds * FieldCount);
}
BENCHMARK(BM_DbfFieldByName)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Opening a DBF document through the import pipeline: every field of every
// record mapped by name into a data set of eight text fields, one row a
// record, beside shapelib reading every field of the same file as text.
void BM_DbfImport(benchmark::State& state)
{
    const int records = int(state.range(0));
    const QString path = TheFiles().Get(records);
    const QByteArray localPath = QFile::encodeName(path);
    // The import types have to be registered before the filter is requested by name in the loop.
    RegisterImportTypes();
    QList<MapRow> rows;
    QStringList reportFields;
    for (const char* name : FieldNames) {
        MapRow r;
        // Each row maps a column of the file to a field of the result, as from "NUMER" to
        // "P_NUMER". The same target names go into reportFields, from which the table is made, so
        // the two lists must agree.
        r.pole = QStringLiteral("P_") + QString::fromLatin1(name);
        r.plik = QString::fromLatin1(name);
        rows << r;
        reportFields << r.pole;
    }
    int64_t imported = 0, refBytes = 0;
    TRefPair pair(state);
    // TReadPeer keeps the bare pointer, so localPath has to outlive it and stay unchanged.
    TReadPeer raw(localPath.constData());
    for (auto _ : state) {
        pair.Ours([&] {
            IPtr<IDocumentImportFilter> f =
                ServiceLocator::GetService<IDocumentImportFilter>(QStringLiteral("TImportFilterDbfToDataSet"));
            dynamic_cast<TImportFilterForFile*>(f.get())
                ->SetMetaDataPreparator(IPtr<IDocumentImportFilterMetaDataPreparator>(new TTestPreparator(rows)));
            // The plain pointer gives access to the concrete class, while data holds the reference
            // that keeps the object alive until the end of the lambda.
            auto* c = new TQDDocumentDataSetContainer;
            IPtr<IHbDataSetContainer> data(c);
            TMemTable* dane = AddTable(c->GetDataSetOwner(), reportFields);
            c->Add(QStringLiteral("Dane"), dane);
            TFileStream stream(path, fmOpenRead | fmShareDenyWrite);
            f->SetData(&stream);
            f->SetDocumentData(data);
            f->Execute();
            // The rows are counted while data still holds the container.
            imported += dane->RecordCount();
        });
        pair.Reference([&] { refBytes += ShapelibReadAll(localPath, false); });
        // The plain read follows in the same iteration but keeps its own clock, so it does not
        // enter the benchmark's time.
        raw.Read();
    }
    // The total covers all iterations: three of them over 100,000 records must give 300,000 rows.
    if (imported != int64_t(state.iterations()) * records)
        state.SkipWithError("the import lost records");
    benchmark::DoNotOptimize(refBytes);
    pair.Report("shapelib");
    // The goal is 15 per cent of the speed of plain read() calls: if those reach 4,000 MB/s, the
    // import has to manage 600.
    raw.Report(state, pair.OursSeconds(), 15);
    state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_DbfImport)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
