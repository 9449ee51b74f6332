// Report engine speed: a master-detail template (consignments with their
// wagons) prepared into pages and exported to PDF; pages per second for each
// step, at 50 and 500 pages to show how cost grows. The engine's pages are
// also measured beside the same pages put together by hand, both exported
// (x_by_hand: engine and export / by hand and export, see RefPair.h).

#include "platform/report/ReportEngine.h"
#include "platform/rtl/Streams.h"
#include "documents/reports/HbFrxExportPDF.h"
#include "printprog/reports/PrintprogReportsTypes.h"
#include "printprog/reports/uBaseRptFR.h"
#include "printprog/reports/uQdDocumentDataSets.h"
#include "RefPair.h"

#include <benchmark/benchmark.h>

namespace {

// DoublePass is on because the header prints [TotalPages], a number known only once all pages have
// been laid out. The names in DataSet and in the bracketed fields must match the wrappers and
// table fields that Document creates, so a rename there has to be made here too.
const char* kTemplate = R"(<report version="1" Name="Wykaz" DoublePass="True">
  <page PaperWidth="210" PaperHeight="297">
    <band type="PageHeader" Height="24">
      <view class="TfrxMemoView" Width="500" Height="20" Font.Style="[fsBold]">Wykaz wagonów</view>
      <view class="TfrxMemoView" Left="560" Width="150" Height="20" HAlign="haRight">Strona [Page] z [TotalPages]</view>
    </band>
    <band type="Data" DataSet="Master" Height="22">
      <view class="TfrxMemoView" Width="100" Height="20" Frame.Typ="[ftBottom]">[Master.MasterId]</view>
      <view class="TfrxMemoView" Left="100" Width="400" Height="20">[Master.Nadawca]</view>
      <view class="THbFrxMemoView" Left="500" Width="210" Height="20" ScaleHorizontalAuto="True">[Master.Stacja]</view>
      <band type="Data" DataSet="Detail" Height="20">
        <view class="TfrxMemoView" Left="20" Width="40" Height="18" HAlign="haRight">[Detail.Lp]</view>
        <view class="TfrxMemoView" Left="70" Width="200" Height="18">[KolFormatNrWagonu(Detail.Wagon)]</view>
        <view class="TfrxMemoView" Left="280" Width="300" Height="18">[Detail.Towar]</view>
        <view class="TfrxMemoView" Left="590" Width="120" Height="18" HAlign="haRight">[Detail.Masa] kg</view>
      </band>
    </band>
    <band type="PageFooter" Height="20">
      <view class="TfrxMemoView" Width="710" Height="18" HAlign="haCenter">[Page#]</view>
    </band>
  </page>
</report>)";

// With the consignment's own row this makes 11 rows per master, which is why Document divides by
// kDetailsPerMaster + 1.
constexpr int kDetailsPerMaster = 10;
// A change to the band heights, the header or the footer in kTemplate makes this value stale, and
// the benchmarks then run on a different number of pages than their argument asks for.
constexpr int kRowsPerPage = 49;   // rows (of 20 and 22 px) on a page, as measured

// Holds the data for one benchmark run. The wrappers are built on raw table pointers taken from
// the container, so the container is declared first: members are destroyed in reverse order, and
// the wrappers go before it.
struct Document {
    IPtr<IHbDataSetContainer> c = CreateQdDocumentDataSets(QStringLiteral("TdmReportMasterDetailFR"));
    std::unique_ptr<TQDfrxDBDataSet> master, detail;
    explicit Document(int pages)
    {
        TDataSet* m = c->GetByName(QStringLiteral("Master"));
        TDataSet* d = c->GetByName(QStringLiteral("Detail"));
        // The container hands out TDataSet pointers, but defining fields needs TMemTable. The cast
        // is unchecked and holds only while the container creates these two sets as TMemTable.
        auto* mt = static_cast<TMemTable*>(m);
        // Field definitions come before CreateDataSet, which builds the table from them; rows can
        // be appended only after that.
        mt->FieldDefs().Add(QStringLiteral("MasterId"), ftInteger);
        mt->FieldDefs().Add(QStringLiteral("Nadawca"), ftWideString, 60);
        mt->FieldDefs().Add(QStringLiteral("Stacja"), ftWideString, 60);
        mt->CreateDataSet();
        auto* dt = static_cast<TMemTable*>(d);
        dt->FieldDefs().Add(QStringLiteral("MasterId"), ftInteger);
        dt->FieldDefs().Add(QStringLiteral("Lp"), ftInteger);
        dt->FieldDefs().Add(QStringLiteral("Wagon"), ftWideString, 12);
        dt->FieldDefs().Add(QStringLiteral("Towar"), ftWideString, 60);
        dt->FieldDefs().Add(QStringLiteral("Masa"), ftInteger);
        dt->CreateDataSet();
        // Turns the wanted pages into consignments, rounding down. For 50 pages: 50 * 49 / 11 =
        // 222 masters, so 2,220 wagons and 2,442 rows in all. For 500 pages: 2,227 masters and
        // 24,497 rows.
        const int masters = pages * kRowsPerPage / (kDetailsPerMaster + 1);
        for (int i = 0; i < masters; ++i) {
            m->Append();
            m->FieldByName(QStringLiteral("Nadawca"))->SetValue(Variant(QStringLiteral("Zakłady Chemiczne Police S.A. %1").arg(i)));
            m->FieldByName(QStringLiteral("Stacja"))->SetValue(Variant(QStringLiteral("Świętochłowice Towarowa")));
            m->Post();
            // The wagons are appended straight after their master is posted, while that master is
            // still the current record.
            for (int k = 0; k < kDetailsPerMaster; ++k) {
                d->Append();
                // Ten fixed digits and one from k give 11 characters, within the field's 12. The
                // modulo keeps it to one digit if kDetailsPerMaster is raised above 10.
                d->FieldByName(QStringLiteral("Wagon"))->SetValue(Variant(QStringLiteral("3151330012%1").arg(k % 10)));
                d->FieldByName(QStringLiteral("Towar"))->SetValue(Variant(QStringLiteral("Węgiel kamienny")));
                d->FieldByName(QStringLiteral("Masa"))->SetValue(Variant(58240 + k));
                d->Post();
            }
        }
        // The second argument is the name by which the template finds the set.
        master = std::make_unique<TQDfrxDBDataSet>(m, QStringLiteral("Master"));
        detail = std::make_unique<TQDfrxDBDataSet>(d, QStringLiteral("Detail"));
    }
};

// Gives the engine the template and plain pointers to the wrappers. Document keeps ownership, so
// it must outlive the engine; the callers get this by declaring doc before the engine.
void Setup(TfrxReportEngine& e, Document& doc)
{
    e.LoadFromString(kTemplate);
    e.AddDataSet(doc.master.get());
    e.AddDataSet(doc.detail.get());
}

void BM_PrepareMasterDetail(benchmark::State& state)
{
    // Registration comes before Setup, because the template names its view classes and
    // KolFormatNrWagonu only as text.
    RegisterPrintprogReportsTypes();
    Document doc(int(state.range(0)));
    TfrxReportEngine e;
    Setup(e, doc);
    int pages = 0;
    // Only the preparation is timed: data, template and engine are set up once, and the engine is
    // reused by every iteration.
    for (auto _ : state) {
        e.PrepareReport();
        pages = e.PreparedPages().PageCount();
    }
    state.counters["pages"] = pages;
    // The counter receives the pages of all iterations together, and kIsRate divides them by the
    // measured time. For example, 50 pages over 20 iterations in 2 seconds give 500 pages per
    // second.
    state.counters["pages_per_second"] = benchmark::Counter(double(pages) * double(state.iterations()),
                                                            benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PrepareMasterDetail)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_ExportMasterDetail(benchmark::State& state)
{
    RegisterPrintprogReportsTypes();
    Document doc(int(state.range(0)));
    TfrxReportEngine e;
    Setup(e, doc);
    // Prepared once outside the loop, so the time below is that of the export alone.
    e.PrepareReport();
    const int pages = e.PreparedPages().PageCount();
    size_t bytes = 0;
    for (auto _ : state) {
        // A new filter and an empty stream for each iteration; with a shared stream the size read
        // below could include earlier output.
        THbfrxPDFExport f;
        TMemoryStream ms;
        f.Stream = &ms;
        frxExport(e.PreparedPages(), f);
        bytes = size_t(ms.Data().size());
    }
    state.counters["pages"] = pages;
    // The lower bound of 1 avoids a division by zero if no page was prepared.
    state.counters["bytes_per_page"] = double(bytes) / std::max(1, pages);
    state.counters["pages_per_second"] = benchmark::Counter(double(pages) * double(state.iterations()),
                                                            benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExportMasterDetail)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

// The pages as code would build them: each view made and placed anew.
void CopyPages(const TfrxReport& from, TfrxReport& to)
{
    // Copies size, margins and colour by hand and clones the views, so the result shares no page
    // or view with the source. Pages are added to whatever the target already holds, so callers
    // pass an empty report.
    for (const auto& page : from.Pages) {
        auto p = std::make_unique<TfrxReportPage>();
        p->Width = page->Width;
        p->Height = page->Height;
        p->LeftMargin = page->LeftMargin;
        p->TopMargin = page->TopMargin;
        p->RightMargin = page->RightMargin;
        p->BottomMargin = page->BottomMargin;
        p->Color = page->Color;
        p->Objects.reserve(page->Objects.size());
        for (const auto& v : page->Objects)
            p->Objects.push_back(v->Clone());
        to.AddPage(std::move(p));
    }
}

// Writes the PDF to memory, so no disk time enters the measurement, and returns its size for the
// check that both sides produced the same amount.
size_t ExportPdf(TfrxReport& report)
{
    THbfrxPDFExport f;
    TMemoryStream ms;
    f.Stream = &ms;
    frxExport(report, f);
    return size_t(ms.Data().size());
}

void BM_EngineVsByHand(benchmark::State& state)
{
    RegisterPrintprogReportsTypes();
    Document doc(int(state.range(0)));
    TfrxReportEngine e;
    Setup(e, doc);
    e.PrepareReport();
    TfrxReport pages;
    // A separate copy is needed because the loop prepares the engine's report again, while the
    // reference side must keep reading the same source pages.
    CopyPages(e.PreparedPages(), pages);
    TRefPair pair(state);
    size_t ours = 0, byHand = 0;
    for (auto _ : state) {
        pair.Ours([&] {
            e.PrepareReport();
            ours = ExportPdf(e.PreparedPages());
        });
        pair.Reference([&] {
            // The reference side builds a new report each time, so its time includes creating,
            // filling and freeing the pages as well as the export.
            TfrxReport r;
            CopyPages(pages, r);
            byHand = ExportPdf(r);
        });
    }
    // The ratio means something only if both sides export the same document. Equal byte counts are
    // a cheap sign of that, taken from the last iteration.
    if (ours != byHand)
        state.SkipWithError("the two PDF files differ in size");
    pair.Report("by_hand");
    state.counters["pages"] = pages.PageCount();
}
// UseManualTime makes the library report the time handed to it for each iteration instead of the
// time of the whole loop, which here covers both sides.
BENCHMARK(BM_EngineVsByHand)->Arg(50)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond);

// A fresh engine's first preparation, as a user's first print or preview
// makes it: each iteration sets up a new engine outside the timed pair. The
// pair's two sides take turns at going first: the first after the set-up
// (and the engine freed before it) starts with cold caches and runs a fifth
// slower on the same pages, which in a fixed order would fall on one side.
void BM_FreshEngineVsByHand(benchmark::State& state)
{
    RegisterPrintprogReportsTypes();
    Document doc(int(state.range(0)));
    TfrxReport pages;
    {
        // This engine only supplies the reference pages. The block frees it before timing starts,
        // and the cloned pages outlive it.
        TfrxReportEngine e;
        Setup(e, doc);
        e.PrepareReport();
        CopyPages(e.PreparedPages(), pages);
    }
    TRefPair pair(state);
    size_t ours = 0, byHand = 0;
    bool oursFirst = true;
    for (auto _ : state) {
        // Held by pointer so that the engine can be freed at a chosen point in the iteration.
        auto e = std::make_unique<TfrxReportEngine>();
        Setup(*e, doc);
        // Both sides are wrapped in lambdas so that they can be called in either order without
        // repeating their code.
        auto engine = [&] {
            pair.Ours([&] {
                e->PrepareReport();
                ours = ExportPdf(e->PreparedPages());
            });
        };
        auto reference = [&] {
            pair.Reference([&] {
                TfrxReport r;
                CopyPages(pages, r);
                byHand = ExportPdf(r);
            });
        };
        // The first iteration runs the engine first, the second the reference, and so on. Over an
        // even number of iterations each side leads equally often; an odd number gives the engine
        // one more lead.
        if (oursFirst) {
            engine();
            reference();
        } else {
            reference();
            engine();
        }
        oursFirst = !oursFirst;
        // Frees the engine after both sides have run, so its destruction falls outside either
        // measurement.
        e.reset();
    }
    if (ours != byHand)
        state.SkipWithError("the two PDF files differ in size");
    pair.Report("by_hand");
    state.counters["pages"] = pages.PageCount();
}
BENCHMARK(BM_FreshEngineVsByHand)->Arg(50)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
