// PDF export speed: form-like A4 pages (about 60 text boxes, 40 lines and a
// frame each, Polish text), reported as pages per second and bytes per page,
// and beside libharu drawing the same pages (x_libharu: ours / libharu). The
// whole run is on one processor.

#include "platform/pdf/PdfDeflate.h"
#include "platform/report/PreparedReport.h"
#include "platform/rtl/Streams.h"
#include "documents/reports/HbFrxClass.h"
#include "documents/reports/HbFrxExportPDF.h"

#include "RefPair.h"

#include <benchmark/benchmark.h>
#include <hpdf.h>
#include <libdeflate.h>
#include <sched.h>
#include <string>
#include <vector>

namespace {

// MakeReport builds a repeatable form report, which the benchmarks export into a TMemoryStream.
// Two of them time the export alone, with and without compression. The other two go through
// TRefPair: one sets the exporter beside HaruPages, which redraws the same layout through libharu,
// the other sets TPdfDeflater beside libdeflate on content streams cut out of an uncompressed
// export. Coordinates, index patterns and texts in MakeReport and HaruPages must change together,
// or the libharu ratio compares different pages. kOneCpu pins the process during static
// initialisation, before main runs any benchmark.
const char16_t* const kTexts[] = {u"Nadawca", u"Odbiorca", u"Stacja nadania", u"Stacja przeznaczenia",
                                  u"Zażółć gęślą jaźń", u"ŁÓDŹ ĆMA", u"Wagon 31 51 665 4 012-7",
                                  u"Masa towaru: 58 240 kg", u"Uwagi przewoźnika", u"Dokumenty załączone",
                                  u"Gdańsk Port Północny", u"Świętochłowice", u"Numer przesyłki 2024/03/0042",
                                  u"Oświadczenia nadawcy"};

std::unique_ptr<TfrxReport> MakeReport(int pages)
{
    auto report = std::make_unique<TfrxReport>();
    for (int p = 0; p < pages; ++p) {
        TfrxReportPage* page = report->AddPage(TfrxReportPage::A4());
        auto* frame = page->Add<TfrxShapeView>();
        frame->AbsLeft = 38;
        frame->AbsTop = 38;
        frame->Width = 718;
        frame->Height = 1046;
        frame->Frame.Width = 2;
        for (int i = 0; i < 40; ++i) {
            auto* line = page->Add<TfrxLineView>();
            line->AbsLeft = 38;
            line->AbsTop = 60 + i * 25;
            // Every third line spans the full frame width and the others half of it. The last line
            // is at 60 + 39 * 25 = 1035, inside the frame's bottom edge at 38 + 1046 = 1084.
            line->Width = i % 3 == 0 ? 718 : 359;
            line->Height = 0;
        }
        for (int i = 0; i < 60; ++i) {
            TfrxMemoView* m = i % 4 == 0 ? page->Add<THbFrxMemoView>() : page->Add<TfrxMemoView>();
            // Two columns of 30 rows: even i goes left, odd i right, and i / 2 is the row. The
            // last box, i = 59, is at 402, 999 and ends at 752, 1029, still inside the frame.
            m->AbsLeft = 42 + (i % 2) * 360;
            m->AbsTop = 42 + (i / 2) * 33;
            m->Width = 350;
            m->Height = 30;
            m->Font.Name = QStringLiteral("Liberation Sans");
            m->Font.Size = i % 5 == 0 ? 7 : 9;
            m->Font.Style = i % 7 == 0 ? fsBold : 0;
            // Each page starts one text further on, so neighbouring pages differ: box 0 of page 15
            // takes entry 15 % 14 = 1. The 14 is the length of kTexts and must follow it, here and
            // in HaruPages; a larger number would read past the array.
            m->Text = QString::fromUtf16(kTexts[(i + p) % 14]);
            if (i % 6 == 0)
                m->Frame.Set(ftLeft | ftTop | ftRight | ftBottom);
            m->HAlign = i % 3 == 0 ? haCenter : haLeft;
        }
    }
    return report;
}

void BM_PdfExport(benchmark::State& state)
{
    const int pages = int(state.range(0));
    auto report = MakeReport(pages);
    size_t bytes = 0;
    for (auto _ : state) {
        // A new exporter and stream for each iteration keep the document set-up in the measured
        // time and let every export start from an empty stream.
        THbfrxPDFExport f;
        TMemoryStream ms;
        f.Stream = &ms;
        frxExport(*report, f);
        bytes = size_t(ms.Size());
        benchmark::DoNotOptimize(bytes);
    }
    // The rate counter is divided by the elapsed time: 5 iterations of 10 pages in half a second
    // give 100 pages/s.
    state.counters["pages/s"] = benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bytes/page"] = double(bytes) / pages;
}

} // namespace

// Real time counts work on other threads as elapsed time; the default CPU time would cover the
// main thread alone, and pages/s would follow it.
BENCHMARK(BM_PdfExport)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

namespace {

// The same pages without compression: the writer's own share of the cost.
void BM_PdfExportUncompressed(benchmark::State& state)
{
    const int pages = int(state.range(0));
    auto report = MakeReport(pages);
    size_t bytes = 0;
    for (auto _ : state) {
        THbfrxPDFExport f;
        f.Compressed = false;
        TMemoryStream ms;
        f.Stream = &ms;
        frxExport(*report, f);
        bytes = size_t(ms.Size());
    }
    state.counters["pages/s"] = benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bytes/page"] = double(bytes) / pages;
}

} // namespace

BENCHMARK(BM_PdfExportUncompressed)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

namespace {

// The same pages drawn with libharu: the two TrueType faces embedded, text in
// ISO 8859-2 (it holds every Polish letter), content deflated.
std::string Latin2(const char16_t* AText)
{
    // Pairs of a UTF-16 unit and its ISO 8859-2 byte, matching the encoding name HaruPages asks
    // its fonts for.
    static const std::pair<char16_t, char> kPolish[] = {
        {u'ą', '\xb1'}, {u'ć', '\xe6'}, {u'ę', '\xea'}, {u'ł', '\xb3'}, {u'ń', '\xf1'}, {u'ó', '\xf3'},
        {u'ś', '\xb6'}, {u'ź', '\xbc'}, {u'ż', '\xbf'}, {u'Ą', '\xa1'}, {u'Ć', '\xc6'}, {u'Ę', '\xca'},
        {u'Ł', '\xa3'}, {u'Ń', '\xd1'}, {u'Ó', '\xd3'}, {u'Ś', '\xa6'}, {u'Ź', '\xac'}, {u'Ż', '\xaf'}};
    std::string out;
    for (const char16_t* p = AText; *p; ++p) {
        // ASCII passes through and other units start as '?', which the table then replaces if it
        // knows them: Ł becomes 0xA3, while an unlisted letter stays '?'. Each unit gives one
        // byte.
        char c = *p < 0x80 ? char(*p) : '?';
        for (const auto& [u, l] : kPolish)
            if (u == *p)
                c = l;
        out += c;
    }
    return out;
}

void HaruError(HPDF_STATUS, HPDF_STATUS, void*) {}

size_t HaruPages(int pages)
{
    HPDF_Doc pdf = HPDF_New(HaruError, nullptr);
    HPDF_SetCompressionMode(pdf, HPDF_COMP_ALL);
    const char* regular = HPDF_LoadTTFontFromFile(pdf, "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf", HPDF_TRUE);
    const char* bold = HPDF_LoadTTFontFromFile(pdf, "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf", HPDF_TRUE);
    HPDF_Font fonts[2] = {HPDF_GetFont(pdf, regular, "ISO8859-2"), HPDF_GetFont(pdf, bold, "ISO8859-2")};
    // Converted at the first call and kept, so later calls do not pay for Latin2 again.
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        for (const char16_t* s : kTexts)
            t.push_back(Latin2(s));
        return t;
    }();
    const float H = 841.89f;
    // Report pixels, 96 to the inch, become PDF points, 72 to the inch, hence 0.75.
    auto X = [](double px) { return float(px * 0.75); };
    // PDF counts y upwards from the bottom edge, so the y of the report is flipped: 60 px gives
    // 841.89 - 45 = 796.89.
    auto Y = [&](double px) { return H - float(px * 0.75); };
    for (int p = 0; p < pages; ++p) {
        HPDF_Page page = HPDF_AddPage(pdf);
        HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_A4, HPDF_PAGE_PORTRAIT);
        HPDF_Page_SetLineWidth(page, 1.5f);
        // The rectangle is given by its lower-left corner, so y is that of the bottom edge, 38 +
        // 1046. The same holds for the text boxes with top + 30.
        HPDF_Page_Rectangle(page, X(38), Y(38 + 1046), X(718), X(1046));
        HPDF_Page_Stroke(page);
        HPDF_Page_SetLineWidth(page, 0.75f);
        for (int i = 0; i < 40; ++i) {
            HPDF_Page_MoveTo(page, X(38), Y(60 + i * 25));
            HPDF_Page_LineTo(page, X(38 + (i % 3 == 0 ? 718 : 359)), Y(60 + i * 25));
            HPDF_Page_Stroke(page);
        }
        for (int i = 0; i < 60; ++i) {
            const double left = 42 + (i % 2) * 360, top = 42 + (i / 2) * 33;
            // A clip path can only be narrowed within a graphics state, so each box saves the
            // state and restores it at the end; otherwise the second box would be clipped to the
            // first.
            HPDF_Page_GSave(page);
            HPDF_Page_Rectangle(page, X(left), Y(top + 30), X(350), X(30));
            HPDF_Page_Clip(page);
            // The clip takes effect with the operator that ends the path, and this one ends it
            // without painting. The path is then used up, which is why a framed box adds its
            // rectangle again.
            HPDF_Page_EndPath(page);
            if (i % 6 == 0) {
                HPDF_Page_Rectangle(page, X(left), Y(top + 30), X(350), X(30));
                HPDF_Page_Stroke(page);
            }
            const std::string& text = texts[size_t((i + p) % 14)];
            HPDF_Font font = fonts[i % 7 == 0 ? 1 : 0];
            const float size = i % 5 == 0 ? 7 : 9;
            HPDF_Page_BeginText(page);
            // The font must be set before the width is measured, since HPDF_Page_TextWidth uses
            // the page's current font and size.
            HPDF_Page_SetFontAndSize(page, font, size);
            float x = X(left + 2);
            if (i % 3 == 0)
                x = X(left) + (X(350) - HPDF_Page_TextWidth(page, text.c_str())) / 2;
            // The text is placed by its baseline, one font size below the box's top inset. For box
            // 0, top 42 and size 7, that is 841.89 - 33 - 7 = 801.89.
            HPDF_Page_TextOut(page, x, Y(top + 2) - size, text.c_str());
            HPDF_Page_EndText(page);
            HPDF_Page_GRestore(page);
        }
    }
    HPDF_SaveToStream(pdf);
    const size_t size = HPDF_GetStreamSize(pdf);
    std::string out(size, '\0');
    // In and out: the buffer's capacity going in, the bytes actually read coming out.
    HPDF_UINT32 got = HPDF_UINT32(size);
    HPDF_ReadFromStream(pdf, reinterpret_cast<HPDF_BYTE*>(out.data()), &got);
    HPDF_Free(pdf);
    return got;
}

// Ours beside libharu on the same pages, both on one processor (the process
// pins itself at start, so the writer's deflate workers share it too).
void BM_PdfExportVsLibharu(benchmark::State& state)
{
    const int pages = int(state.range(0));
    auto report = MakeReport(pages);
    TRefPair pair(state);
    size_t ours = 0, theirs = 0;
    for (auto _ : state) {
        // The exporter is created inside the timed part because HaruPages also creates and frees
        // its document there.
        pair.Ours([&] {
            THbfrxPDFExport f;
            TMemoryStream ms;
            f.Stream = &ms;
            frxExport(*report, f);
            ours = size_t(ms.Size());
        });
        pair.Reference([&] { theirs = HaruPages(pages); });
    }
    pair.Report("libharu");
    state.counters["bytes/page"] = double(ours) / pages;
    state.counters["libharu_bytes/page"] = double(theirs) / pages;
}

// The page content compressor alone beside libdeflate's fastest level, over
// the content streams of the same form pages (x_libdeflate: ours / theirs).
void BM_PageDeflateVsLibdeflate(benchmark::State& state)
{
    auto report = MakeReport(int(state.range(0)));
    THbfrxPDFExport f;
    // The streams must be left raw, as they are the input both compressors get.
    f.Compressed = false;
    TMemoryStream ms;
    f.Stream = &ms;
    frxExport(*report, f);
    const QByteArray pdf = ms.Data();
    std::vector<std::string> pages;
    for (qsizetype at = pdf.indexOf("stream\r\n"); at >= 0; at = pdf.indexOf("stream\r\n", at)) {
        // Steps over the eight bytes of the keyword and its line end to the first byte of data.
        at += 8;
        const qsizetype end = pdf.indexOf("endstream", at);
        if (end < 0)
            break;
        // page content only: font files and character maps tell a /Length1
        const qsizetype dict = pdf.lastIndexOf("obj\r\n", at);
        // Searching backwards finds the object's own header first, so the slice from there to the
        // data holds this stream's dictionary and not an earlier one's.
        if (!pdf.mid(dict, at - dict).contains("/Length1"))
            pages.emplace_back(pdf.constData() + at, size_t(end - at));
        // Moves past the whole nine-letter "endstream"; its tail followed by a line end would
        // otherwise match as the start of another stream.
        at = end + 9;
    }
    TPdfDeflater ours;
    libdeflate_compressor* theirs = libdeflate_alloc_compressor(1);
    // Room for one compressed page at a time, overwritten by the next. libdeflate returns 0 when a
    // result does not fit, so a page needing over 1 MiB would add nothing to theirBytes.
    std::vector<char> out(1 << 20);
    TRefPair pair(state);
    size_t ourBytes = 0, theirBytes = 0, raw = 0;
    for (auto _ : state) {
        // Reset so that the counters give the bytes of one pass over the pages, not a sum over
        // iterations.
        ourBytes = theirBytes = raw = 0;
        pair.Ours([&] {
            for (const std::string& p : pages)
                ourBytes += ours.Compress(p.data(), p.size()).size();
        });
        pair.Reference([&] {
            for (const std::string& p : pages)
                theirBytes += libdeflate_zlib_compress(theirs, p.data(), p.size(), out.data(), out.size());
        });
        for (const std::string& p : pages)
            raw += p.size();
    }
    libdeflate_free_compressor(theirs);
    pair.Report("libdeflate");
    state.counters["pages"] = double(pages.size());
    state.counters["raw_bytes"] = double(raw);
    state.counters["bytes"] = double(ourBytes);
    state.counters["libdeflate_bytes"] = double(theirBytes);
}

// Before any thread starts: every thread the run makes inherits one processor.
[[maybe_unused]] const bool kOneCpu = [] {
    cpu_set_t set;
    CPU_ZERO(&set);
    const int cpu = sched_getcpu();
    // Stays on the processor the thread is running on, or takes processor 0 if that cannot be
    // told.
    CPU_SET(cpu < 0 ? 0 : cpu, &set);
    sched_setaffinity(0, sizeof set, &set);
    return true;
}();

} // namespace

BENCHMARK(BM_PdfExportVsLibharu)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageDeflateVsLibdeflate)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);
