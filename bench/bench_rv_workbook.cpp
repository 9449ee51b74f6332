// Rv's workbook save and load: LP wagon lists (LP_ZAL2002) with all 70 wagon
// lines filled, one sheet and fifty. Save and load are measured beside
// pugixml building or parsing the same workbook (x_pugixml: ours / pugixml).

#include "tests/framework/HbTestRepository.h"
#include "tests/editor/model/RvModelTypes.h"
#include "editor/model/uRvDocumentShtData.h"
#include "editor/model/uRvDokSkoroszyt.h"
#include "editor/model/uRvDocumentStructFactory.h"
#include "editor/model/uRvDocumentsList.h"
#include "framework/HbAppOptions.h"
#include "platform/di/Container.h"
#include "ReadPeer.h"
#include "RefPair.h"
#include <QFile>
#include <QTemporaryDir>
#include "BenchRvRepository.h"
#include <benchmark/benchmark.h>
#include <cstring>
#include <pugixml.hpp>

namespace {

// New documents are copies of the repository's plain document: an options
// repository over a temporary program folder, set up once.
void PrepareRepository()
{
    BenchPrepareRvRepositoryOnce();
}

// Gives a list with its layout and document id but no documents. The layout is loaded and its
// virtual binds found before the list gets it; release() means the unique_ptr here no longer frees
// it.
std::unique_ptr<TDocumentsList> EmptyList()
{
    PrepareRepository();
    auto l = std::make_unique<TDocumentsList>();
    auto layout = std::make_unique<TBufElemList>();
    layout->LoadFromFile(QStringLiteral(CARV_STRUCT_DIR "/LP_ZAL2002.wsp"));
    layout->FindVirtualBinds();
    l->SetStructInfo(layout.release());
    l->SetDocumentId(QStringLiteral("LP_ZAL2002"));
    return l;
}

// Adds ASheets documents, each with two header fields and seven fields for each of the 70 wagon
// lines. Fields are looked up by name in the list's own layout, so the names must match those in
// the .wsp file.
std::unique_ptr<TDocumentsList> FilledList(int ASheets)
{
    auto l = EmptyList();
    const TBufElemList& s = *l->StructInfo();
    for (int n = 0; n < ASheets; ++n) {
        TRvDokDane* d = l->AddNew();
        // The & and < in this value must be escaped in XML, so the save does that work as well as
        // plain copying.
        d->SetStr(s.IndexOfFieldName(QStringLiteral("ODBIORCA___")), QStringLiteral("Kraftwerk Nord GmbH & Co. <Hamburg>"));
        d->SetStr(s.IndexOfFieldName(QStringLiteral("STAC_PRZEZN")), QStringLiteral("Poznań Franowo"));
        for (int row = 1; row <= 70; ++row) {
            // The row number is padded to two digits to complete the field name: row 7 gives
            // NUM_WAGON07, with the value 315129700007.
            const QString r = QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0'));
            auto set = [&](const char* AName, const QString& AValue) {
                d->SetStr(s.IndexOfFieldName(QString::fromLatin1(AName) + r), AValue);
            };
            set("NUM_WAGON", QStringLiteral("3151297%1").arg(row, 5, 10, QLatin1Char('0')));
            set("LICZBA_OS", QStringLiteral("4"));
            set("MASA_NAD_", QStringLiteral("56") + r);
            set("MASA_WLAS", QStringLiteral("235") + r);
            set("GRANICA_O", QStringLiteral("C4"));
            set("PRZ_NUMER", QStringLiteral("plomby PKP 1234") + r);
            set("UWAGI_KOL", QStringLiteral("Węgiel kamienny energetyczny"));
        }
    }
    return l;
}

// Builds the reference tree, Skoroszyt with Dokumenty and one Dokument for each item. A pugixml
// node is a light handle, so SaveToXML fills the real tree although the node is passed by value.
QByteArray PugiSave(const TDocumentsList& AList)
{
    pugi::xml_document doc;
    pugi::xml_node book = doc.append_child("Skoroszyt");
    book.append_attribute("Ilosc").set_value(AList.GetCount());
    book.append_attribute("Id").set_value("LP_ZAL2002");
    book.append_attribute("Size").set_value(AList.StructInfo()->DataSize());
    pugi::xml_node docs = book.append_child("Dokumenty");
    for (int i = 0; i < AList.GetCount(); ++i)
        SaveToXML(*AList.GetItems(i), docs.append_child("Dokument"));
    // pugixml may hand over its output in several pieces, so write must append and not replace.
    struct W : pugi::xml_writer {
        QByteArray Out;
        void write(const void* data, size_t size) override { Out.append(static_cast<const char*>(data), qsizetype(size)); }
    } w;
    // Raw format leaves out indentation and line breaks, and the flag puts a UTF-8 byte order mark
    // in front.
    doc.save(w, "", pugi::format_raw | pugi::format_write_bom, pugi::encoding_utf8);
    return w.Out;
}

// The list and the writer are made once, outside the measured calls. The list is declared first
// and so outlives the writer that was given its pointer. The file_MB counter is in millions of
// bytes, taken from the last save.
void BM_RvWorkbookSave(benchmark::State& state)
{
    auto list = FilledList(int(state.range(0)));
    TDocumentsToXmlWriter writer;
    writer.SetDocumentData(list.get());
    TRefPair pair(state);
    size_t bytes = 0;
    for (auto _ : state) {
        pair.Ours([&] { bytes = size_t(writer.SaveToBytes().size()); });
        pair.Reference([&] { benchmark::DoNotOptimize(PugiSave(*list).size()); });
    }
    pair.Report("pugixml");
    state.counters["file_MB"] = double(bytes) / 1e6;
}

// The workbook is saved once, and its bytes serve our loader, pugixml and the plain file read
// alike.
void BM_RvWorkbookLoad(benchmark::State& state)
{
    auto list = FilledList(int(state.range(0)));
    TDocumentsToXmlWriter writer;
    writer.SetDocumentData(list.get());
    const QByteArray bytes = writer.SaveToBytes();
    // read() of the same bytes as a file
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("skoroszyt.sht")));
    {
        // The inner block closes the file, which flushes it, before TReadPeer is given the path. A
        // short write counts as a failure, since the read would then cover fewer bytes than the
        // parse.
        QFile f(QFile::decodeName(path));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            state.SkipWithError("no file for read()");
            return;
        }
    }
    TReadPeer raw(path.constData());
    TRefPair pair(state);
    for (auto _ : state) {
        pair.Ours([&] {
            // Each round loads into a new list, so documents do not pile up. Building that list,
            // with its layout read from disk, is part of our measured time.
            auto back = EmptyList();
            TRvDocumentShtDataLoader loader;
            loader.SetDocumentData(back.get());
            loader.LoadFromBytes(bytes);
            benchmark::DoNotOptimize(back->GetCount());
        });
        // load_buffer parses a private copy and leaves bytes unchanged for the next round. Walking
        // the attributes and adding up their lengths makes the reference touch each value it
        // parsed.
        pair.Reference([&] {
            pugi::xml_document doc;
            doc.load_buffer(bytes.constData(), size_t(bytes.size()));
            size_t n = 0;
            for (pugi::xml_node d : doc.child("Skoroszyt").child("Dokumenty").children())
                for (pugi::xml_attribute a : d.attributes())
                    n += std::strlen(a.value());
            benchmark::DoNotOptimize(n);
        });
        raw.Read();
    }
    pair.Report("pugixml");
    raw.Report(state, pair.OursSeconds(), 5);
}

}  // namespace

// The arguments are the sheet counts read through state.range(0). With UseManualTime the library
// reports the times handed to it, not the length of the whole loop.
BENCHMARK(BM_RvWorkbookSave)->Arg(1)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RvWorkbookLoad)->Arg(1)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond);
