// The program's other workbook loads beside pugixml's parse of the same bytes
// (x_pugixml: ours / pugixml): the ".sht" import of 50 sheets of 240 fields
// into a flat table through a mapping of every field, and the shipment ids
// of an electronic note with one shipment and with 1,000.

#include "documents/import/HbShtFile.h"
#include "documents/import/uImportRegister.h"
#include "documents/import/uPlikiImportFilterSht.h"
#include "documents/workbook/uShtWorkbookXml.h"
#include "platform/di/Container.h"
#include "tests/documents/import/ImportFixtures.h"
#include "RefPair.h"
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

namespace {

// Used for the sheets, the mapping and the table alike, so each field in the workbook has a
// mapping and a column.
constexpr int kFields = 240;

// Gives POLE_000 to POLE_239. The workbook, the mapping and the table all take their names from
// here, which is what makes them match.
QString FieldName(int i)
{
    return QStringLiteral("POLE_%1").arg(i, 3, 10, QLatin1Char('0'));
}

// Fills each sheet with four kinds of value in turn, 60 of each: digits, Polish letters,
// characters with a meaning in XML, and a line break. The load thus meets escapes and multi-byte
// text as well as plain text.
QByteArray ImportWorkbook(int sheets)
{
    QList<TShtWorkbookSheetRef> list;
    for (int s = 0; s < sheets; ++s) {
        auto data = std::make_shared<TShtSheetData>();
        for (int i = 0; i < kFields; ++i) {
            QString v;
            switch (i % 4) {
            // The sheet number takes three digits and the field index follows: sheet 2, field 4
            // gives 31510024.
            case 0: v = QStringLiteral("3151%1%2").arg(s, 3, 10, QLatin1Char('0')).arg(i); break;
            case 1: v = QStringLiteral("Poznań Franowo, ul. Zażółć %1").arg(i); break;
            case 2: v = QStringLiteral("\"Bogdanka\" S.A. & syn <%1>").arg(s); break;
            default: v = QStringLiteral("linia 1\r\nlinia 2"); break;
            }
            data->AddOrSetValue(FieldName(i), v);
        }
        list.append(TShtWorkbookSheetRef{data, nullptr});
    }
    return ShtWorkbookToXml(QStringLiteral("LP"), 4096, list);
}

// Only Execute is measured on our side. The container, table, document, stream and filter are made
// anew in each round, so no records are left from the round before.
void BM_ShtImportFlat(benchmark::State& state)
{
    RegisterImportTypes();
    const QByteArray bytes = ImportWorkbook(int(state.range(0)));
    QList<MapRow> map;
    QStringList fields;
    for (int i = 0; i < kFields; ++i) {
        MapRow r;
        r.pole = FieldName(i);
        r.plik = FieldName(i);
        map << r;
        fields << FieldName(i);
    }
    TRefPair pair(state);
    qint64 records = 0;
    for (auto _ : state) {
        // The plain pointer is kept for calls on the concrete class, while data holds the
        // reference that keeps the container alive to the end of the round.
        auto* c = new TQDDocumentDataSetContainer;
        IPtr<IHbDataSetContainer> data(c);
        TMemTable* dane = AddTable(c->GetDataSetOwner(), fields);
        c->Add(QStringLiteral("Dane"), dane);
        IPtr<IDocument> doc(new TTestDocument);
        TMemoryStream stream(bytes);
        IPtr<IDocumentImportFilter> f =
            ServiceLocator::GetService<IDocumentImportFilter>(QStringLiteral("TImportFilterShtToDataSet"));
        // The service comes back as an interface, but the preparator is set on the file filter
        // class. The class registered under this name must therefore derive from
        // TImportFilterForFile.
        dynamic_cast<TImportFilterForFile*>(f.get())
            ->SetMetaDataPreparator(IPtr<IDocumentImportFilterMetaDataPreparator>(new TTestPreparator(map)));
        f->SetData(&stream);
        f->SetDocument(doc);
        f->SetDocumentData(data);
        pair.Ours([&] { f->Execute(); });
        records = dane->RecordCount();
        pair.Reference([&] {
            pugi::xml_document xml;
            benchmark::DoNotOptimize(xml.load_buffer(bytes.constData(), size_t(bytes.size())).status);
        });
    }
    pair.Report("pugixml");
    state.counters["records"] = double(records);
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

// Written by hand as UTF-8 bytes, starting with a byte order mark. Each shipment has its own id
// and five wagons, so the reader must pass over much that is not an id.
QByteArray NoteWorkbook(int shipments)
{
    QByteArray x = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><Skoroszyt Ilosc=\"1\" Id=\"ELPDocCIM\">"
                   "<DocumentsData><Documents>";
    for (int i = 0; i < shipments; ++i) {
        // The LL suffix is needed because the ids do not fit in 32 bits. They run from
        // 510000000000 upwards, so shipment 999 has 510000000999.
        x += "<TELPCIMData><ShipmentInfo><ShipmentId>" + QByteArray::number(510000000000LL + i)
            + "</ShipmentId><Station>Pozna\xC5\x84 Franowo</Station><Sender>Kopalnia &amp; syn</Sender>"
              "<Weight>56000</Weight></ShipmentInfo><Wagons>";
        // A hex escape takes in all the hex digits after it. The text works because g, which
        // follows \x99, is not one; another word may need the literal split there.
        for (int w = 0; w < 5; ++w)
            x += "<Wagon Number=\"3151297400" + QByteArray::number(w) + "\" Axles=\"4\"><Load>W\xC4\x99giel</Load></Wagon>";
        x += "</Wagons></TELPCIMData>";
    }
    x += "</Documents></DocumentsData></Skoroszyt>";
    return x;
}

// Our side is timed with its stream, reader and list, while pugixml parses the whole tree without
// collecting ids. The ids counter should equal the argument, which shows that the reader found
// them all.
void BM_ShtNoteShipmentIds(benchmark::State& state)
{
    const QByteArray bytes = NoteWorkbook(int(state.range(0)));
    TRefPair pair(state);
    qsizetype ids = 0;
    for (auto _ : state) {
        pair.Ours([&] {
            TMemoryStream stream(bytes);
            THbSHTDocumentELPId reader;
            QStringList list;
            reader.Read(stream, list);
            ids = list.size();
        });
        pair.Reference([&] {
            pugi::xml_document xml;
            benchmark::DoNotOptimize(xml.load_buffer(bytes.constData(), size_t(bytes.size())).status);
        });
    }
    pair.Report("pugixml");
    state.counters["ids"] = double(ids);
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

} // namespace

// Here the argument is the number of sheets, and in the next line the number of shipments.
BENCHMARK(BM_ShtImportFlat)->Arg(1)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShtNoteShipmentIds)->Arg(1)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);
