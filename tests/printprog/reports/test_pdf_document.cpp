// Document skeleton: object order, cross-reference table, page tree, page
// geometry, numbers, information and the byte-exact form of a fixed file.

#include "PdfTestSupport.h"

#include "platform/report/ExportFilters.h"
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

using namespace pdftest;

namespace {

// Every xref entry must point at "N 0 obj" of its own number.
void ExpectXrefConsistent(const QByteArray& pdf)
{
    // The last startxref is the one a reader follows from the end of the file. A failed ASSERT in
    // this helper leaves only the helper; the calling test goes on.
    const qsizetype sx = pdf.lastIndexOf("startxref\r\n");
    ASSERT_GE(sx, 0);
    // 11 is the length of "startxref" with its CR LF; the offset is the text from there up to the
    // next CR.
    const qsizetype xrefAt = pdf.mid(sx + 11).split('\r').first().toLongLong();
    ASSERT_TRUE(pdf.mid(xrefAt).startsWith("xref\r\n0 "));
    const QList<QByteArray> lines = pdf.mid(xrefAt).split('\n');
    // The count includes object 0: a file with objects 1 to 3 has the count 4, and the loop checks
    // entries 1, 2 and 3.
    const int count = lines[1].trimmed().split(' ')[1].toInt();
    ASSERT_EQ(lines[2], "0000000000 65535 f\r");
    for (int n = 1; n < count; ++n) {
        const QByteArray entry = lines[2 + n];
        // The split took the LF away, so 19 bytes are left of the fixed 20. Readers compute an
        // entry's place from that width, so one short entry would shift all that follow.
        ASSERT_EQ(entry.size(), 19) << "entry " << n;   // 20 bytes with CR LF
        const qsizetype off = entry.left(10).toLongLong();
        EXPECT_TRUE(pdf.mid(off).startsWith(QByteArray::number(n) + " 0 obj\r\n")) << "object " << n;
    }
}

// Builds the report shared by the golden file, page list and reader tests. Any change to an object
// here changes the bytes of two_pages.pdf, and the page list test counts on one link on each page
// and on three outline items, two for page 1 and one for page 2.
std::unique_ptr<TfrxReport> TwoPageReport()
{
    auto report = std::make_unique<TfrxReport>();
    report->Name = QStringLiteral("Wykaz");
    TfrxReportPage* p1 = report->AddPage(TfrxReportPage::A4(10));
    p1->Color = RGBColor(10, 128, 255);
    TfrxMemoView* m = AddMemo(*p1, 40, 40, 300, 40, QStringLiteral("Zażółć gęślą jaźń"));
    m->Frame.Set(ftLeft | ftTop | ftRight | ftBottom, clBlack, 1);
    m->Color = RGBColor(255, 255, 200);
    m->URL = QStringLiteral("@2");
    TfrxMemoView* m2 = AddMemo(*p1, 40, 100, 300, 60, QStringLiteral("ŁÓDŹ ĆMA\r\ndruga linia"), QStringLiteral("Liberation Sans"), 12);
    m2->HAlign = haCenter;
    m2->VAlign = vaCenter;
    m2->Font.Style = fsBold | fsUnderline;
    auto* line = p1->Add<TfrxLineView>();
    line->AbsLeft = 40;
    line->AbsTop = 200;
    line->Width = 300;
    line->ArrowEnd = true;
    auto* rect = p1->Add<TfrxShapeView>();
    rect->AbsLeft = 400;
    rect->AbsTop = 40;
    rect->Width = 100;
    rect->Height = 50;
    rect->Color = clWhite;
    TfrxReportPage* p2 = report->AddPage(TfrxReportPage::A4(5));
    // Made with new rather than Add, then handed to the page's Objects once it is filled in;
    // nothing here deletes it.
    auto* memo = new THbFrxMemoView;
    memo->AbsLeft = 60;
    memo->AbsTop = 60;
    memo->Width = 200;
    memo->Height = 20;
    memo->Text = QStringLiteral("Stacja przeznaczenia");
    memo->Font.Name = QStringLiteral("DejaVu Sans");
    memo->ScaleHorizontal = 80;
    memo->URL = QStringLiteral("https://example.com/list?a=1");
    p2->Objects.emplace_back(memo);
    auto* ell = p2->Add<TfrxShapeView>();
    ell->Shape = skEllipse;
    ell->AbsLeft = 300;
    ell->AbsTop = 300;
    ell->Width = 80;
    ell->Height = 40;
    // The two numbers are the page index, counted from 0, and the height on that page. Add returns
    // the new item, so the chained call puts "Pozycja" below "Strona 1", while "Strona 2" goes to
    // the top level.
    report->Outline.Add(QStringLiteral("Strona 1"), 0, 0).Add(QStringLiteral("Pozycja"), 0, 100);
    report->Outline.Add(QStringLiteral("Strona 2"), 1, 0);
    return report;
}

} // namespace

TEST(PdfDocument, EmptyReportHasEmptyPageTreeInfoCatalogAndTrailer)
{
    TfrxReport report;
    const QByteArray pdf = Export(report);
    EXPECT_TRUE(pdf.startsWith("%PDF-1.5\r\n"));
    // With no pages the objects come in a fixed order: 1 the page tree, 2 the information, 3 the
    // catalog. The trailer's size is therefore 4, as it counts object 0 too.
    EXPECT_TRUE(pdf.contains("1 0 obj\r\n<<\r\n/Type /Pages\r\n/Kids [\r\n]\r\n/Count 0\r\n>>\r\nendobj\r\n"));
    EXPECT_TRUE(pdf.contains("2 0 obj\r\n<<\r\n/Title <FEFF>\r\n"));
    EXPECT_TRUE(pdf.contains("3 0 obj\r\n<<\r\n/Type /Catalog\r\n/Pages 1 0 R\r\n/PageMode /UseNone\r\n"));
    EXPECT_TRUE(pdf.contains("trailer\r\n<<\r\n/Size 4\r\n/Root 3 0 R\r\n/Info 2 0 R\r\n/ID [<"));
    EXPECT_FALSE(pdf.contains("/Encrypt"));
    EXPECT_FALSE(pdf.contains("/Outlines"));
    EXPECT_TRUE(pdf.endsWith("%%EOF\r\n"));
    ExpectXrefConsistent(pdf);
    EXPECT_EQ(QpdfCheck(pdf), QString());
}

TEST(PdfDocument, FixedTwoPageDocumentMatchesGoldenFile)
{
    auto report = TwoPageReport();
    const QByteArray pdf = Export(*report, [](THbfrxPDFExport& f) {
        // Plain streams keep the golden bytes independent of the zlib in use, and fonts left out
        // keep the bytes of the installed font files out of the comparison.
        f.Compressed = false;
        f.EmbeddedFonts = false;
        f.Outline = true;
        f.Title = QStringLiteral("Wykaz wagonów");
        f.Author = QStringLiteral("Railvantis - pressdeck");
        f.Creator.clear();  // the application's name otherwise: not the same in every run
    });
    const QString golden = QStringLiteral(CARV_FIXTURES_DIR "/printprog/reports/two_pages.pdf");
    // With the variable set the golden file is rewritten first, so the comparison below then
    // passes by itself; look at the new file before keeping it. The block's end closes the file,
    // which puts all bytes on disk before they are read again.
    if (qEnvironmentVariableIsSet("CARV_UPDATE_GOLDEN")) {
        QFile out(golden);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(pdf);
    }
    QFile in(golden);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "missing " << golden.toStdString();
    const QByteArray expected = in.readAll();
    EXPECT_EQ(pdf.size(), expected.size());
    // The mismatch search stops at the end of the shorter file, so if one is merely cut off, the
    // reported byte is the shorter one's length.
    EXPECT_TRUE(pdf == expected) << "first difference at byte "
                                 << std::mismatch(pdf.begin(), pdf.end(), expected.begin(), expected.end()).first - pdf.begin();
    // Every line ends with CR LF in an uncompressed file.
    for (qsizetype i = pdf.indexOf('\n'); i >= 0; i = pdf.indexOf('\n', i + 1))
        ASSERT_EQ(pdf[i - 1], '\r') << "bare LF at " << i;
    ExpectXrefConsistent(pdf);
    EXPECT_EQ(QpdfCheck(pdf), QString());
}

TEST(PdfDocument, CompressedManyPagesKeepOffsetsInOrder)
{
    // Enough pages that content streams are compressed in the background and
    // written out of step with the pages.
    TfrxReport report;
    // 150 pages with 20 lines each. The same report is exported twice, and only the compression
    // differs.
    for (int p = 0; p < 150; ++p) {
        TfrxReportPage* page = report.AddPage(TfrxReportPage::A4());
        for (int i = 0; i < 20; ++i)
            AddMemo(*page, 40, 40 + 30 * i, 300, 25, QStringLiteral("Strona %1 wiersz %2").arg(p + 1).arg(i));
    }
    QStringList texts;
    for (bool compressed : {true, false}) {
        const QByteArray pdf = Export(report, [&](THbfrxPDFExport& f) { f.Compressed = compressed; });
        // An offset has to be the place where the object really landed, whichever order the
        // streams were finished in; a wrong one shows here by its object number.
        ExpectXrefConsistent(pdf);
        EXPECT_EQ(QpdfCheck(pdf), QString());
        QTemporaryDir dir;
        // The "-" makes pdftotext write to standard output, where RunTool picks the text up.
        const ToolResult text = RunTool(QStringLiteral("pdftotext"), {Save(dir, pdf), QStringLiteral("-")});
        ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
        texts << text.out;
    }
    // the compressed content reads as the plain one
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Strona 150 wiersz 19")));
    // Equal texts show that no page's stream was swapped with another's, as every line carries its
    // page number.
    EXPECT_EQ(texts[0], texts[1]);
}

TEST(PdfDocument, CompressedContentOfEverySizeReadsAsThePlainOne)
{
    // Pages whose content is a few bytes, under 2 KB, a form page of about
    // 12 KB and over 64 KB (several blocks): each stream inflates in qpdf to
    // the bytes of the uncompressed file, and poppler reads the same text.
    TfrxReport report;
    // The four pages are an empty one, one with a single line, one with 60 memos and one with 700.
    // Their order matters, since the sizes at the end are checked by position.
    report.AddPage(TfrxReportPage::A4());
    AddMemo(*report.AddPage(TfrxReportPage::A4()), 40, 40, 300, 25, QStringLiteral("Jedna linia"));
    const int counts[] = {60, 700};
    for (int count : counts) {
        TfrxReportPage* page = report.AddPage(TfrxReportPage::A4());
        for (int i = 0; i < count; ++i) {
            // Two columns of 35 rows hold 70 memos, and later ones start again at the top. Memo 75
            // is in column 1 and row 37 % 35 = 2, so it lies at 400, 100. Overlaps do no harm: the
            // page only has to grow long.
            TfrxMemoView* m = AddMemo(*page, 40 + (i % 2) * 360, 40 + (i / 2) % 35 * 30, 350, 25,
                                      QStringLiteral("Wagon %1 Zażółć gęślą jaźń").arg(i));
            // Every sixth memo gets a frame, which mixes line drawing into the text of the stream.
            if (i % 6 == 0)
                m->Frame.Set(ftLeft | ftTop | ftRight | ftBottom);
        }
    }
    QTemporaryDir dir;
    QString paths[2];
    QStringList texts;
    for (bool compressed : {true, false}) {
        const QByteArray pdf = Export(report, [&](THbfrxPDFExport& f) { f.Compressed = compressed; });
        EXPECT_EQ(QpdfCheck(pdf), QString());
        // Slot 0 holds the compressed file and slot 1 the plain one, the same order as in texts.
        paths[compressed ? 0 : 1] = Save(dir, pdf, compressed ? QStringLiteral("z.pdf") : QStringLiteral("p.pdf"));
        const ToolResult text = RunTool(QStringLiteral("pdftotext"), {paths[compressed ? 0 : 1], QStringLiteral("-")});
        ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
        texts << text.out;
    }
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Wagon 699")));
    EXPECT_EQ(texts[0], texts[1]);
    QFile plainFile(paths[1]);
    ASSERT_TRUE(plainFile.open(QIODevice::ReadOnly));
    const QByteArray plain = plainFile.readAll();
    QList<int> sizes;
    // The object numbers are read from the plain file and used for both, so the test also needs
    // compression to leave the numbering of the content objects alone. Latin-1 maps each byte to
    // one character, so binary data cannot disturb the search.
    for (const QRegularExpressionMatch& m : QRegularExpression(QStringLiteral("/Contents (\\d+) 0 R")).globalMatch(QString::fromLatin1(plain))) {
        QByteArray content[2];
        for (int k = 0; k < 2; ++k) {
            // qpdf undoes the stream's filters and prints the content, so the two results can be
            // compared directly.
            const ToolResult r = RunTool(QStringLiteral("qpdf"), {paths[k], QStringLiteral("--show-object=") + m.captured(1),
                                                                 QStringLiteral("--filtered-stream-data")});
            ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
            content[k] = r.out.toUtf8();
        }
        EXPECT_EQ(content[0], content[1]) << "content object " << m.captured(1).toStdString();
        sizes << int(content[1].size());
    }
    // One size for each page, in the order of the report.
    ASSERT_EQ(sizes.size(), 4);
    EXPECT_LT(sizes[0], 100);
    EXPECT_LT(sizes[1], 2048);
    EXPECT_GT(sizes[2], 2048);
    EXPECT_LT(sizes[2], 32768);
    EXPECT_GT(sizes[3], 65536);
}

TEST(PdfDocument, PageGeometryAndBackground)
{
    TfrxReport report;
    TfrxReportPage* page = report.AddPage(TfrxReportPage::A4(10));
    page->Color = RGBColor(10, 128, 255);
    report.AddPage(TfrxReportPage::A4(10));
    const QByteArray pdf = Export(report, [](THbfrxPDFExport& f) { f.Compressed = false; });
    // A4 is 210 x 297 mm, and 210 / 25.4 * 72 = 595.28, 297 / 25.4 * 72 = 841.89. PDF counts y
    // upwards from the bottom, so the upper margin lies at 841.89 - 28.35 = 813.54 and the right
    // one at 595.28 - 28.35 = 566.93.
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 595.28 841.89 ]"));
    // Corners on the margins (10 mm = 28.35 pt); colour 10 -> 0.03, 128 -> 0.50, 255 -> 1.
    EXPECT_TRUE(FirstContent(pdf).startsWith("0.00 w\r\n0.03 0.50 1 RG\r\n0.03 0.50 1 rg\r\n28.35 28.35 m\r\n"
                                            "28.35 813.54 l\r\n566.93 813.54 l\r\n566.93 28.35 l\r\nB\r\n"));
    // The second page has no colour: its content is empty.
    EXPECT_TRUE(pdf.contains("<< /Length 0 >>\r\nstream\r\nendstream\r\n"));
}

TEST(PdfDocument, NumbersHaveTwoDecimals)
{
    // The rules behind the cases: halves round away from zero (0.125 gives 0.13), a value that
    // rounds to nothing loses its minus sign (-0.001), rounding may lengthen the whole part
    // (999.999 gives 1000.00), and a number too wide for the writer becomes 0.00 instead of being
    // cut.
    const std::pair<double, const char*> cases[] = {
        {12.5, "12.50"}, {0, "0.00"}, {-0.001, "0.00"}, {0.125, "0.13"}, {-3.14159, "-3.14"},
        {1234567.891, "1234567.89"}, {595.275590551, "595.28"}, {99.995, "100.00"}, {7, "7.00"},
        // every length of the whole part, the widest, and what is too wide to write
        {10, "10.00"}, {100, "100.00"}, {999.999, "1000.00"}, {10000, "10000.00"}, {99999.99, "99999.99"},
        {0.05, "0.05"}, {-9.999, "-10.00"}, {1e15, "1000000000000000.00"}, {-8.4e15, "-8400000000000000.00"},
        {1e18, "0.00"}, {-1e18, "0.00"}};
    for (const auto& c : cases)
        EXPECT_EQ(frxFloat2(c.first), c.second) << c.first;
}

// The writer's buffer keeps spare bytes past the written ones: what it hands
// out holds exactly what was written, through growth, truncation and reuse.
TEST(PdfDocument, BufferHandsOutExactlyTheWrittenBytes)
{
    TfrxPDFBuffer b;
    std::string expected;
    for (int i = 0; i < 3000; ++i) {   // grows several times from empty
        b.Int(i) << " x";
        b.Ln();
        expected += std::to_string(i) + " x\r\n";
    }
    EXPECT_EQ(b.Data.size(), expected.size());
    EXPECT_EQ(b.Data.Str(), expected);
    // The first line, "0 x" with CR LF, is exactly five bytes, so the cut leaves that line whole
    // and the next write must follow it directly.
    b.Data.Truncate(5);
    b.NumB(-2.5) << 'q';
    EXPECT_EQ(b.Data.Str(), expected.substr(0, 5) + "-2.50 q");
    // Equals compares everything from the offset to the end of the written bytes: the same text
    // without its last character is a mere prefix and does not match.
    EXPECT_TRUE(b.Data.Equals(5, "-2.50 q"));
    EXPECT_FALSE(b.Data.Equals(5, "-2.50 "));
    // Take hands the bytes over and leaves the buffer empty, so the "BT" written next stands at
    // the start with nothing old before it.
    EXPECT_EQ(b.Data.Take(), expected.substr(0, 5) + "-2.50 q");
    EXPECT_TRUE(b.Data.empty());
    b << "BT";
    EXPECT_EQ(b.Data.Str(), "BT");
}

TEST(PdfDocument, InformationDatesHaveFourteenDigitsAndNoZone)
{
    TfrxReport report;
    const QByteArray pdf = Export(report);
    // The digits are year, month, day, hour, minute and second, each padded with zeros: 5 March
    // 2024, 07:08:09. The text can be fixed only because the test's Export pins the date and the
    // GUID.
    EXPECT_TRUE(pdf.contains("/CreationDate (D:20240305070809)\r\n/ModDate (D:20240305070809)\r\n"));
    // The identifier is the MD5 of the document GUID's text.
    EXPECT_TRUE(pdf.contains("/ID [<" + QCryptographicHash::hash("{0F8FAD5B-D9CB-469F-A165-70867728950E}",
                                                                 QCryptographicHash::Md5).toHex() + "><"));
}

TEST(PdfDocument, ViewerPreferences)
{
    TfrxReport report;
    QByteArray pdf = Export(report, [](THbfrxPDFExport& f) {
        // A title that is not empty is what brings in DisplayDocTitle; the second export has none
        // and lacks that entry.
        f.Title = QStringLiteral("T");
        f.HideToolbar = f.CenterWindow = true;
        // PrintScaling works the other way round from the two flags above: true writes no entry
        // and leaves scaling to the viewer, while false, as in the second export, writes /None.
        f.PrintScaling = true;
    });
    EXPECT_TRUE(pdf.contains("/ViewerPreferences <<\r\n/DisplayDocTitle true\r\n/HideToolbar true\r\n"
                             "/CenterWindow true\r\n>>\r\n>>\r\nendobj"));
    pdf = Export(report);
    EXPECT_TRUE(pdf.contains("/ViewerPreferences <<\r\n/PrintScaling /None\r\n>>\r\n"));
}

TEST(PdfDocument, PageListSelectsPages)
{
    auto report = TwoPageReport();
    const QByteArray pdf = Export(*report, [](THbfrxPDFExport& f) {
        // Page numbers in this list count from 1, so "2" selects Pages[1].
        f.PageNumbers = QStringLiteral("2");
        f.Outline = true;
    });
    EXPECT_TRUE(pdf.contains("/Count 1\r\n>>"));
    // The link of page 1 is not written; the outline keeps only page 2's item.
    EXPECT_EQ(pdf.count("/Subtype /Link"), 1);
    EXPECT_EQ(pdf.count("/Type /Outlines"), 1);
    // Each outline item carries its own destination; of the report's three items one is left.
    EXPECT_EQ(pdf.count(" /XYZ 0 "), 1);
    EXPECT_EQ(QpdfCheck(pdf), QString());
}

TEST(PdfDocument, FileOutput)
{
    QTemporaryDir dir;
    TfrxReport report;
    report.AddPage(TfrxReportPage::A4());
    THbfrxPDFExport f;
    FixIdentity(f);
    // With neither a file name nor a stream the export reports false; it does not throw.
    EXPECT_FALSE(frxExport(report, f)) << "no file and no stream";

    // A bare file name is placed in DefaultPath.
    f.DefaultPath = dir.path();
    f.FileName = QStringLiteral("wynik.pdf");
    ASSERT_TRUE(frxExport(report, f));
    QFile written(dir.filePath(QStringLiteral("wynik.pdf")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QpdfCheck(written.readAll()), QString());

    // The folder "brak" does not exist and the export does not create it. A file that cannot be
    // created raises an exception, unlike the missing name above.
    THbfrxPDFExport bad;
    bad.FileName = dir.filePath(QStringLiteral("brak/wynik.pdf"));
    EXPECT_THROW(frxExport(report, bad), EFCreateError);
}

// An export killed half-way (the power gone, the program ended) leaves the
// earlier file whole: every PDF writer writes beside it and renames the
// file into place only when it is complete.
TEST(PdfDocument, AnExportKilledBeforeItEndsLeavesTheEarlierFile)
{
    struct TCase {
        const char* name;
        // A factory rather than a ready filter, because each round needs two separate filters of
        // the same class.
        std::function<std::unique_ptr<TfrxCustomExportFilter>()> make;
    } cases[] = {
        {"THbfrxPDFExport", [] { return std::make_unique<THbfrxPDFExport>(); }},
        {"TfrxQtPDFExport", [] { return std::make_unique<TfrxQtPDFExport>(); }},
    };
    QTemporaryDir dir;
    TfrxReport report;
    for (int i = 0; i < 3; ++i)
        AddMemo(*report.AddPage(TfrxReportPage::A4()), 10, 10, 300, 20, QStringLiteral("Strona %1").arg(i + 1));
    const QString path = dir.filePath(QStringLiteral("wynik.pdf"));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TfrxCustomExportFilter> first = c.make();
        first->FileName = path;
        ASSERT_TRUE(frxExport(report, *first));
        const QByteArray earlier = LoadFileBytes(path);
        ASSERT_EQ(QpdfCheck(earlier), QString());

        std::unique_ptr<TfrxCustomExportFilter> second = c.make();
        second->FileName = path;
        // The child calls the export's steps itself instead of frxExport, so the report has to be
        // set by hand.
        second->Report = &report;
        // The child works on its own copy of the memory, so the parent's report and filter stay as
        // they were; only the files on disk are shared.
        const pid_t child = ::fork();
        if (child == 0) {
            // two of the three pages written, then killed before the end
            if (!second->Start())
                ::_exit(2);
            // The same order of calls as in a whole export: the page is started, its objects
            // follow, then it is finished. The closing step of the export is left out.
            for (int index : {0, 1}) {
                second->StartPage(*report.Pages[size_t(index)], index);
                for (auto& obj : report.Pages[size_t(index)]->Objects)
                    second->ExportObject(*obj);
                second->FinishPage(*report.Pages[size_t(index)], index);
            }
            ::raise(SIGKILL);
            ::_exit(3);
        }
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Only a child ended by a signal proves the case; exit code 2 would mean that Start failed
        // and nothing was written.
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
        EXPECT_EQ(LoadFileBytes(path), earlier);

        // The parent's second filter was never started here, only its copy in the child, so it can
        // still do a full export. It must also cope with whatever the killed child left in the
        // folder.
        ASSERT_TRUE(frxExport(report, *second));  // and a whole export replaces it
        EXPECT_EQ(QpdfCheck(LoadFileBytes(path)), QString());
    }
}

TEST(PdfDocument, OtherReadersAcceptEveryFeature)
{
    // Text, shapes, an image, links and the outline, compressed and protected:
    // mupdf and poppler read it without a complaint.
    auto report = TwoPageReport();
    auto* pic = report->Pages[1]->Add<TfrxPictureView>();
    pic->AbsLeft = pic->AbsTop = 400;
    pic->Width = pic->Height = 40;
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    pic->Picture = img;
    // The first round exports without a password, the second with one that each reader must then
    // be given.
    for (const QByteArray& password : {QByteArray(), QByteArray("haslo")}) {
        const QByteArray pdf = Export(*report, [&](THbfrxPDFExport& f) {
            f.Outline = true;
            f.UserPassword = QString::fromLatin1(password);
        });
        QTemporaryDir dir;
        const QString path = Save(dir, pdf);
        QStringList pw;
        if (!password.isEmpty())
            pw << QStringLiteral("-p") << QString::fromLatin1(password);
        // mutool puts the page number in place of %d, so each page is drawn to a file of its own.
        ToolResult mu = RunTool(QStringLiteral("mutool"), QStringList{QStringLiteral("draw")} + pw +
                                                              QStringList{QStringLiteral("-o"), dir.filePath(QStringLiteral("p%d.png")), path});
        EXPECT_EQ(mu.exitCode, 0);
        QStringList complaints = mu.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Progress lines and the notice of a mutool built without ICC support say nothing about
        // the file, so they are dropped; whatever remains counts as a complaint.
        complaints.removeIf([](const QString& l) {
            return l.startsWith(QLatin1String("page ")) || l.contains(QLatin1String("ICC support is not available"));
        });
        EXPECT_EQ(complaints, QStringList()) << mu.err.toStdString();
        QStringList upw;
        if (!password.isEmpty())
            upw << QStringLiteral("-upw") << QString::fromLatin1(password);
        // 20 dots per inch keep the drawing quick: the pictures are not looked at, only the exit
        // code and the error output, which has to be empty.
        ToolResult pop = RunTool(QStringLiteral("pdftoppm"), upw + QStringList{QStringLiteral("-r"), QStringLiteral("20"), path,
                                                                          dir.filePath(QStringLiteral("r"))});
        EXPECT_EQ(pop.exitCode, 0);
        EXPECT_EQ(pop.err.trimmed(), QString()) << pop.err.toStdString();
        EXPECT_EQ(QpdfCheck(pdf, password.isEmpty() ? QStringList() : QStringList{QStringLiteral("--password=haslo")}), QString());
    }
}

// A font subset written again takes its compressed bytes from the earlier
// export of the same subset: every export of a report is the same file, and
// a report of other glyphs between them changes nothing.
TEST(PdfDocument, EmbeddedFontsOfRepeatedExportsAreTheSameBytes)
{
    // The creator is cleared so that the application's name cannot make a difference between the
    // exports.
    auto withFonts = [](THbfrxPDFExport& f) {
        f.Compressed = true;
        f.EmbeddedFonts = true;
        f.Creator.clear();
    };
    auto report = TwoPageReport();
    auto other = std::make_unique<TfrxReport>();
    AddMemo(*other->AddPage(TfrxReportPage::A4(10)), 40, 40, 300, 40, QStringLiteral("Inne znaki: xyz 0123 ĘŃ"));
    const QByteArray first = Export(*report, withFonts);
    // Without an embedded TrueType font the comparison below would pass and prove nothing about
    // font subsets.
    ASSERT_TRUE(first.contains("/FontFile2")) << "no font embedded";
    const QByteArray between = Export(*other, withFonts);
    EXPECT_TRUE(between.contains("/FontFile2"));
    EXPECT_EQ(QpdfCheck(between), QString());
    // Both rounds come after the other report's export, and each is compared with the very first
    // file, not with the round before.
    for (int round = 0; round < 2; ++round) {
        const QByteArray again = Export(*report, withFonts);
        EXPECT_TRUE(again == first) << "round " << round << ", first difference at byte "
                                    << std::mismatch(again.begin(), again.end(), first.begin(), first.end()).first - again.begin();
    }
    EXPECT_EQ(QpdfCheck(first), QString());
}
