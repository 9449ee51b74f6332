// The document export filters (HTML, XML spreadsheet, RTF) through the
// export dispatch, each file read back by a reader of its own: Python's
// html.parser, xmllint and ElementTree, unrtf.

#include "framework/HbExcept.h"
#include "PdfTestSupport.h"
#include "ReportModuleFixtures.h"
#include "ToolRun.h"

#include "platform/report/DocumentExports.h"
#include "platform/rtl/Exceptions.h"
#include "printprog/reports/udmFRKomponenty.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Letters that ASCII cannot hold, so a filter that loses or mislabels the encoding fails the text
// comparisons.
const QString kPolish = QStringLiteral("Zażółć gęślą jaźń");

// Two pages: on the first a bold Polish text, "ŁÓDŹ" beside it (its left
// edge half a pixel off the first one's right), a framed text across both
// columns, a text partly and one wholly off the page, a picture and a line.
std::unique_ptr<TfrxReport> Sample()
{
    auto report = std::make_unique<TfrxReport>();
    report->Name = QStringLiteral("Próba");
    TfrxReportPage* p1 = report->AddPage(TfrxReportPage::A4());
    pdftest::AddMemo(*p1, 40, 40, 300, 20, kPolish)->Font.Style = fsBold;
    // The first text ends at 40 + 300 = 340 and this one starts at 340.4. The gap is under a
    // pixel, so the export grid must make one column edge of the two and not a sliver of a column
    // between them.
    pdftest::AddMemo(*p1, 340.4, 40, 200, 20, QStringLiteral("ŁÓDŹ"));
    // The angle brackets, ampersand and quotes need escaping in the markup formats, and the
    // closing line break must not reach the output: the readers expect the text without it. The
    // right side, 540.3, falls together with the 540.4 of the text above.
    auto* total = pdftest::AddMemo(*p1, 40, 70, 500.3, 20, QStringLiteral("Masa <razem> & \"brutto\"\r\n"));
    total->Frame.Set(ftLeft | ftTop | ftRight | ftBottom);
    total->HAlign = haRight;
    // Only the first 40 pixels lie on the page. The text is still exported, in a column that ends
    // at the page's edge.
    pdftest::AddMemo(*p1, p1->Width - 40, 120, 400, 20, QStringLiteral("poza prawą krawędzią"));
    // Starts 10 pixels beyond the right edge, so no filter may write it.
    pdftest::AddMemo(*p1, p1->Width + 10, 120, 100, 20, QStringLiteral("niewidoczny"));
    auto* pic = p1->Add<TfrxPictureView>();
    pic->AbsLeft = 40;
    pic->AbsTop = 200;
    pic->Width = 40;
    pic->Height = 20;
    // The image is 8 by 4 and its view 40 by 20, the same proportions. The difference in size lets
    // the HTML test tell which of the two the exported picture has.
    pic->Picture = QImage(8, 4, QImage::Format_RGB32);
    pic->Picture.fill(Qt::red);
    auto* line = p1->Add<TfrxLineView>();
    line->AbsLeft = 40;
    line->AbsTop = 240;
    line->Width = 500;
    line->Height = 0;
    TfrxReportPage* p2 = report->AddPage(TfrxReportPage::A4());
    pdftest::AddMemo(*p2, 40, 40, 300, 20, QStringLiteral("Strona 2"));
    return report;
}

// Each page carries its own number in a text near the top and one near the bottom, so a lost,
// repeated or misplaced page shows in the exported text.
std::unique_ptr<TfrxReport> Pages(int n)
{
    auto report = std::make_unique<TfrxReport>();
    for (int p = 1; p <= n; ++p) {
        TfrxReportPage* page = report->AddPage(TfrxReportPage::A4());
        pdftest::AddMemo(*page, 40, 20, 300, 20, QStringLiteral("Nagłówek %1").arg(p));
        pdftest::AddMemo(*page, 40, 1080, 300, 20, QStringLiteral("Stopka %1").arg(p));
    }
    return report;
}

// The script runs through "-c", so the first of args is sys.argv[1] in it. An uncaught Python
// error shows as a non-zero exit code.
TToolResult Python(const QString& script, const QStringList& args)
{
    return RunTool(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args);
}

// An RTF file's text as unrtf reads it (its text output knows only ASCII:
// its HTML output, tags dropped, entities resolved).
TToolResult RtfToText(const QString& file)
{
    // The order of the steps matters: tags are dropped while the text's own brackets are still
    // entities, and these are resolved last. Resolved earlier, "<razem>" would look like a tag and
    // vanish. With check=True a failing unrtf also fails the script.
    return Python(QStringLiteral("import sys, subprocess, re, html\n"
                                 "out = subprocess.run(['unrtf', '--html', sys.argv[1]], capture_output=True, check=True).stdout\n"
                                 "t = re.sub(r'<br>', '\\n', out.decode('utf-8', 'replace'))\n"
                                 "print(html.unescape(re.sub(r'<[^>]*>', '', t)))"),
                  {file});
}

// The file's text, for a package its content.xml.
QString Contents(const QString& file)
{
    // The bytes go out through sys.stdout.buffer, so Python does not encode the XML a second time.
    // A reader that fails gives an empty string, which the caller must test for.
    if (file.endsWith(QLatin1String(".ods")) || file.endsWith(QLatin1String(".odt"))) {
        const TToolResult r = Python(QStringLiteral("import sys, zipfile\n"
                                                    "sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read('content.xml'))"),
                                     {file});
        return r.exitCode == 0 ? r.output : QString();
    }
    // The "<" after each cell imitates the start of a closing tag, so one search such as "Nagłówek
    // 1<" serves both this format and the XML ones.
    if (file.endsWith(QLatin1String(".xls"))) {
        // the cells' texts in sheet order, each followed by "<", then the page breaks
        const TToolResult r = Python(QStringLiteral("import sys, xlrd\n"
                                                    "sh = xlrd.open_workbook(sys.argv[1], formatting_info=True).sheet_by_index(0)\n"
                                                    "for r in range(sh.nrows):\n"
                                                    "    for v in sh.row_values(r):\n"
                                                    "        if v != '': print(str(v) + '<')\n"
                                                    "print('breaks', len(sh.horizontal_page_breaks))"),
                                     {file});
        return r.exitCode == 0 ? r.output : QString();
    }
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Google Test builds a new fixture for each test, so the tests share neither the export module nor
// the folder, and a file name used in one cannot disturb another.
class DocumentExports : public ::testing::Test {
protected:
    void SetUp() override { rptest::EnsureApp(); }
    // Returns the full paths of the written files, the document itself first. A name without an
    // extension gets the format's own, "w" becoming "w.xml" for feXML. A null page list means the
    // whole report. The check inside does not stop the test, so callers look at the names too.
    QStringList Export(TfrxReport& report, const QString& name, TfrxEksporty format, const QList<int>* pages = nullptr)
    {
        QStringList names;
        EXPECT_TRUE(FDm.Eksportuj(report, FDir.filePath(name), format, false, false, 1, &names, pages));
        return names;
    }
    TdmFRKomponenty FDm;
    QTemporaryDir FDir;
};

} // namespace

TEST(ExportGrid, ColumnsAndRowsFromTheViewsSides)
{
    // Builds an item from its left, top, width and height, so the sides the grid sees are l, l +
    // w, t and t + h.
    auto text = [](double l, double t, double w, double h, const char* s) {
        TfrxExportItem it;
        it.Left = l;
        it.Top = t;
        it.Width = w;
        it.Height = h;
        it.Text = QString::fromUtf8(s);
        return it;
    };
    std::vector<TfrxExportPage> pages(2);
    pages[0].Width = pages[1].Width = 400;
    pages[0].Height = pages[1].Height = 100;
    // The column sides on this page are 0 and 0.4; 100, 100.2, 100.6 and 100.9; 199.9 and 200.
    // Each group lies within a pixel and is kept as its smallest value, which leaves 0, 100 and
    // 199.9.
    pages[0].Items = {text(0, 0, 100, 20, "a"), text(100.6, 0, 99.4, 20, "b"), text(0, 20, 200, 20, "ab"),
                      text(0.4, 0.3, 99.8, 10, "nad a"), text(100.9, 10, 99, 20, "na b")};
    pages[1].Items = {text(0, 0, 100, 20, "druga")};
    const TfrxExportGrid g = TfrxExportGrid::Build(pages);
    // edges closer than a pixel are one: 100, 100.2, 100.6 and 100.9
    EXPECT_EQ(g.Cols, (std::vector<double>{0, 100, 199.9}));
    // Rows run on through the pages: the second page's positions are shifted by the first one's
    // height, so its text covers 100 to 120. A page's bottom is an edge as well, here 100 and 200,
    // while the page width of 400 adds no column.
    EXPECT_EQ(g.Rows, (std::vector<double>{0, 10, 20, 30, 40, 100, 120, 200}));
    // Row 5 is the one that starts at 100, where the second page begins.
    EXPECT_EQ(g.PageFirstRow, (std::vector<int>{0, 5}));
    // The edge at 10 splits the first line of texts in two, hence the row span of 2 for "a" and
    // "b". "ab" covers 20 to 40, which the edge at 30 splits, and both columns. "nad a" starts in
    // the square of "a" and is joined to it by a line break.
    struct Want {
        int row, col, rowSpan, colSpan;
        const char* text;
    } want[] = {{0, 0, 2, 1, "a\nnad a"}, {0, 1, 2, 1, "b"}, {2, 0, 2, 2, "ab"}, {5, 0, 1, 1, "druga"}};
    // "na b" starts in b's square: its text joins b's cell
    want[1].text = "b\nna b";
    // Fatal, because the loop below indexes the cells by the expected count.
    ASSERT_EQ(g.Cells.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        const auto& c = g.Cells[i];
        EXPECT_EQ(QStringList({QString::number(c.Row), QString::number(c.Col), QString::number(c.RowSpan),
                               QString::number(c.ColSpan), c.Text}),
                  QStringList({QString::number(want[i].row), QString::number(want[i].col),
                               QString::number(want[i].rowSpan), QString::number(want[i].colSpan),
                               QString::fromUtf8(want[i].text)}))
            << i;
    }
    // no pages at all still gives one square
    const TfrxExportGrid empty = TfrxExportGrid::Build({});
    // The lists hold edges, not squares: two edges in each direction enclose one square.
    EXPECT_EQ(empty.Cols.size(), 2u);
    EXPECT_EQ(empty.Rows.size(), 2u);
}

TEST_F(DocumentExports, XmlSpreadsheetReadsBackCellByCell)
{
    auto report = Sample();
    const QStringList names = Export(*report, QStringLiteral("w"), feXML);
    ASSERT_EQ(names, QStringList{FDir.filePath(QStringLiteral("w.xml"))});
    const TToolResult lint = RunTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), names[0]});
    EXPECT_EQ(lint.exitCode, 0) << lint.output.toStdString();
    // Prints one line for each row that has cells, a cell being index:across+down:text. The index
    // counts columns from 1, and the merge values count the additional cells, so 0 means a single
    // one. A cell without a Data element stops the script with an error.
    const TToolResult rows = Python(QStringLiteral(R"(
import sys, xml.etree.ElementTree as ET
ns = {'ss': 'urn:schemas-microsoft-com:office:spreadsheet', 'o': 'urn:schemas-microsoft-com:office:office',
      'x': 'urn:schemas-microsoft-com:office:excel'}
S = '{urn:schemas-microsoft-com:office:spreadsheet}'
root = ET.parse(sys.argv[1]).getroot()
print('author', root.find('o:DocumentProperties/o:Author', ns).text)
ws = root.find('ss:Worksheet', ns)
print('sheet', ws.get(S + 'Name'))
for row in ws.iter(S + 'Row'):
    cells = []
    for c in row.findall('ss:Cell', ns):
        d = c.find('ss:Data', ns)
        cells.append('%s:%s+%s:%s' % (c.get(S + 'Index'), c.get(S + 'MergeAcross', '0'), c.get(S + 'MergeDown', '0'), d.text))
    if cells:
        print(' | '.join(cells).replace('\n', '/'))
print('breaks', [int(b.text) for b in root.iter('{urn:schemas-microsoft-com:office:excel}Row')])
)"),
                                    {names[0]});
    ASSERT_EQ(rows.exitCode, 0) << rows.output.toStdString();
    const QStringList lines = rows.output.trimmed().split(u'\n');
    // value() gives an empty string past the end, so a short output fails the comparison instead
    // of reading outside the list.
    EXPECT_EQ(lines.value(0), QStringLiteral("author Railvantis - pressdeck"));
    EXPECT_EQ(lines.value(1), QStringLiteral("sheet Próba"));
    // the columns: 40, 340, 540, page width - 40 (the clipped text), page width
    EXPECT_EQ(lines.value(2), QStringLiteral("2:0+0:%1 | 3:0+0:ŁÓDŹ").arg(kPolish));
    // The total runs from 40 to 540 across two columns: it starts in the second and takes one
    // more.
    EXPECT_EQ(lines.value(3), QStringLiteral("2:1+0:Masa <razem> & \"brutto\""));
    EXPECT_EQ(lines.value(4), QStringLiteral("5:0+0:poza prawą krawędzią"));
    EXPECT_EQ(lines.value(5), QStringLiteral("2:0+0:Strona 2"));
    // Author, sheet name, four rows with text and the breaks. The picture and the line must not
    // add rows of their own.
    EXPECT_EQ(lines.size(), 7) << rows.output.toStdString();
    EXPECT_TRUE(lines.value(6).startsWith(QStringLiteral("breaks [")));
    EXPECT_FALSE(rows.output.contains(QStringLiteral("niewidoczny")));
}

TEST_F(DocumentExports, HtmlPlacesBoxesAndWritesPicturesBeside)
{
    auto report = Sample();
    const QStringList names = Export(*report, QStringLiteral("raport.html"), feHTML);
    const QString html = FDir.filePath(QStringLiteral("raport.html"));
    // The picture goes into a folder named after the document, and the list of names starts with
    // the document.
    ASSERT_EQ(names, (QStringList{html, FDir.filePath(QStringLiteral("raport.files/obraz1.png"))}));
    // The picture is written in the size of its view, 40 by 20, and not in the 8 by 4 of its
    // source. The pixel checked next is its centre.
    EXPECT_EQ(QImage(names[1]).size(), QSize(40, 20));
    EXPECT_EQ(QImage(names[1]).pixelColor(20, 10), QColor(Qt::red));
    // The parser resolves entities itself, so the texts arrive with plain brackets and quotes;
    // close() hands over text still held back. Style rules are skipped as they are not report
    // text. A picture counts as present only if its relative address leads to a file from the
    // document's own folder.
    const TToolResult parsed = Python(QStringLiteral(R"(
import sys, os
from html.parser import HTMLParser
class P(HTMLParser):
    def __init__(self):
        super().__init__(); self.texts = []; self.pages = 0; self.imgs = []
    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == 'div' and a.get('class') == 'page': self.pages += 1
        if tag == 'img': self.imgs.append(a['src'])
    def handle_data(self, d):
        if d.strip() and self.lasttag != 'style': self.texts.append(d.strip())
p = P(); p.feed(open(sys.argv[1], encoding='utf-8').read()); p.close()
print('pages', p.pages)
for s in p.imgs: print('img', s, os.path.exists(os.path.join(os.path.dirname(sys.argv[1]), s)))
for t in p.texts: print(t)
)"),
                                      {html});
    ASSERT_EQ(parsed.exitCode, 0) << parsed.output.toStdString();
    const QStringList lines = parsed.output.trimmed().split(u'\n');
    EXPECT_EQ(lines.mid(0, 2), (QStringList{"pages 2", "img raport.files/obraz1.png True"}));
    // The report's name comes before the texts of the pages, which follow in the order they were
    // added.
    EXPECT_EQ(lines.mid(2), (QStringList{QStringLiteral("Próba"), kPolish, QStringLiteral("ŁÓDŹ"),
                                        QStringLiteral("Masa <razem> & \"brutto\""), QStringLiteral("poza prawą krawędzią"),
                                        QStringLiteral("Strona 2")}));
    const TToolResult lint = RunTool(QStringLiteral("xmllint"), {QStringLiteral("--html"), QStringLiteral("--noout"), html});
    EXPECT_EQ(lint.exitCode, 0) << lint.output.toStdString();
}

TEST_F(DocumentExports, RtfKeepsPolishLettersAndPages)
{
    auto report = Sample();
    const QStringList names = Export(*report, QStringLiteral("d"), feRTF);
    ASSERT_EQ(names, QStringList{FDir.filePath(QStringLiteral("d.rtf"))});
    const TToolResult text = RtfToText(names[0]);
    ASSERT_EQ(text.exitCode, 0) << text.output.toStdString();
    for (const QString& want : {kPolish, QStringLiteral("ŁÓDŹ"), QStringLiteral("Masa <razem> & \"brutto\""),
                                QStringLiteral("poza prawą krawędzią"), QStringLiteral("Strona 2")})
        EXPECT_TRUE(text.output.contains(want)) << want.toStdString() << "\n" << text.output.toStdString();
    EXPECT_FALSE(text.output.contains(QStringLiteral("niewidoczny")));
    const TToolResult info = RunTool(QStringLiteral("unrtf"), {QStringLiteral("--text"), names[0]});
    EXPECT_TRUE(info.output.contains(QStringLiteral("AUTHOR: Railvantis - pressdeck"))) << info.output.toStdString();
    QFile f(names[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray rtf = f.readAll();
    // Counted in the raw file: a page break stands between pages, so two pages have one, and the
    // sample's only picture appears once.
    EXPECT_EQ(rtf.count("\\sbkpage"), 1);
    EXPECT_EQ(rtf.count("\\pngblip"), 1);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
}

TEST_F(DocumentExports, EveryReportPageAndOnlyTheListedOnes)
{
    // Fifty pages bring in two-digit numbers, so the searches below have to tell page 1 from page
    // 10.
    auto report = Pages(50);
    struct Case {
        TfrxEksporty format;
        const char* name;
    } cases[] = {{feXML, "p.xml"}, {feHTML, "p.html"}, {feRTF, "p.rtf"}, {feODS, "p.ods"}, {feODT, "p.odt"}, {feXLS, "p.xls"}};
    for (const Case& c : cases) {
        const QString file = Export(*report, QString::fromLatin1(c.name), c.format).value(0);
        const QString all = Contents(file);
        ASSERT_FALSE(all.isEmpty()) << c.name;
        // headers and footers of every page, in page order
        qsizetype at = 0;
        // The search for a header starts where the previous one was found, so the pages must be
        // present and also in order.
        for (int p = 1; p <= 50; ++p) {
            // The "<" closes the number: without it "Nagłówek 1" would also match "Nagłówek 10".
            const qsizetype h = all.indexOf(QStringLiteral("Nagłówek %1<").arg(p), at);
            // The same header in RTF: ł is character 322 and ó is 243, each followed by \'3f, the
            // question mark meant for readers without Unicode. The \par closes the number here as
            // "<" does elsewhere.
            const qsizetype h2 = all.indexOf(QStringLiteral("Nag\\u322\\'3f\\u243\\'3fwek %1\\par").arg(p), at);
            // A search that fails gives -1, so the larger value is the spelling that matched, and
            // -1 remains only if neither did.
            const qsizetype found = std::max(h, h2);
            ASSERT_GE(found, 0) << c.name << " page " << p;
            at = found;
            EXPECT_GE(all.indexOf(QStringLiteral("Stopka %1").arg(p), at), 0) << c.name << " page " << p;
        }
        if (c.format == feXML) {
            // Breaks stand between pages, so 50 pages have 49. HTML below has a box for each page
            // instead, and so 50.
            EXPECT_EQ(all.count(QStringLiteral("<RowBreak>")), 49);
        }
        if (c.format == feXLS) {
            EXPECT_TRUE(all.contains(QStringLiteral("breaks 49")));
        }
        if (c.format == feHTML) {
            EXPECT_EQ(all.count(QStringLiteral("class=\"page\"")), 50);
        }
        if (c.format == feRTF) {
            EXPECT_EQ(all.count(QStringLiteral("\\sbkpage")), 49);
        }
        if (c.format == feODT) {
            EXPECT_TRUE(all.contains(QStringLiteral("text:anchor-page-number=\"50\"")));
            // One empty paragraph is expected for each page, either bare or with an automatic
            // style named "a" and a number, so the two spellings are counted together.
            EXPECT_EQ(all.count(QStringLiteral("<text:p/>")) + all.count(QRegularExpression(QStringLiteral("<text:p text:style-name=\"a\\d+\"/>"))), 50);
        }
        if (c.format == feODS) {
            // A row has no break of its own in this format: it names a style that asks for one.
            // The script first collects the styles with a break before them and then counts the
            // rows that use one.
            const TToolResult breaks = Python(QStringLiteral(R"(
import sys, zipfile, xml.etree.ElementTree as ET
S = '{urn:oasis:names:tc:opendocument:xmlns:style:1.0}'
T = '{urn:oasis:names:tc:opendocument:xmlns:table:1.0}'
FO = '{urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0}'
root = ET.fromstring(zipfile.ZipFile(sys.argv[1]).read('content.xml'))
names = {s.get(S + 'name') for s in root.iter(S + 'style') for p in s if p.get(FO + 'break-before') == 'page'}
print(sum(1 for r in root.iter(T + 'table-row') if r.get(T + 'style-name') in names))
)"),
                                              {file});
            EXPECT_EQ(breaks.output.trimmed(), QStringLiteral("49")) << breaks.output.toStdString();
        }
    }
    // Page numbers count from 1. The header of page 2 and the footer of page 5 must be there, that
    // of page 1 must not, and two pages leave one break.
    const QList<int> pages{2, 5};
    const QString file = Export(*report, QStringLiteral("two.xml"), feXML, &pages).value(0);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString two = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(two.contains(QStringLiteral(">Nagłówek 2<")));
    EXPECT_TRUE(two.contains(QStringLiteral(">Stopka 5<")));
    EXPECT_FALSE(two.contains(QStringLiteral(">Nagłówek 1<")));
    EXPECT_EQ(two.count(QStringLiteral("<RowBreak>")), 1);
}

TEST_F(DocumentExports, AFailedExportLeavesTheOldFile)
{
    auto report = Sample();
    const QString target = FDir.filePath(QStringLiteral("stary.xml"));
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("stary");
    }
    // a view that throws while painted ends the export before anything is written
    class TThrowingView : public TfrxView {
    public:
        void Draw(QPainter&, double, double, double, double) override { throw Exception(QStringLiteral("nie rysuje")); }
    };
    // Added last on the first page, so it is the last entry of Objects and can be taken off again
    // with pop_back further down.
    auto* bad = report->Pages[0]->Add<TThrowingView>();
    bad->Width = bad->Height = 10;
    QStringList names;
    EXPECT_THROW(FDm.Eksportuj(*report, target, feHTML, false, false, 1, &names, nullptr), Exception);
    // Without an extension the name becomes "stary.xml", so this attempt too is aimed at the
    // existing file.
    EXPECT_THROW(FDm.Eksportuj(*report, FDir.filePath(QStringLiteral("stary")), feXML, false, false, 1, &names, nullptr),
                 Exception);
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Both failures must leave the content as it was, and the list of names empty: a name is
    // reported only for a file that was written.
    EXPECT_EQ(f.readAll(), QByteArray("stary"));
    EXPECT_TRUE(names.isEmpty());
    // a replaced file leaves no temporary file behind; a missing folder is
    // told in the system's words, not the file system's
    report->Pages[0]->Objects.pop_back();
    // With the throwing view gone the same report exports, this time over the existing file.
    Export(*report, QStringLiteral("stary.xml"), feXML);
    // Hidden files are listed too, so a leftover temporary file with a leading dot would also be
    // seen.
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("stary.xml")});
    try {
        // The folder "brak" was never created, so the file cannot be opened for writing.
        FDm.Eksportuj(*report, FDir.filePath(QStringLiteral("brak/w.rtf")), feRTF, false, false, 1, &names, nullptr);
        ADD_FAILURE() << "no error";
    } catch (const HbException& e) {
        EXPECT_EQ(e.Message(), HbExportFileCreateError);
    }
}

TEST_F(DocumentExports, OpenDocumentPackagesReadByOdfReaders)
{
    auto report = Sample();
    struct Case {
        TfrxEksporty format;
        const char* name;
        const char* mime;
    } cases[] = {{feODS, "arkusz", "application/vnd.oasis.opendocument.spreadsheet"},
                 {feODT, "tekst", "application/vnd.oasis.opendocument.text"}};
    for (const Case& c : cases) {
        const QStringList names = Export(*report, QString::fromLatin1(c.name), c.format);
        ASSERT_EQ(names.size(), 1) << c.name;
        EXPECT_TRUE(names[0].endsWith(c.format == feODS ? QLatin1String(".ods") : QLatin1String(".odt")));
        // the package: mimetype first and stored; every XML part well formed
        const TToolResult zip = Python(QStringLiteral(R"(
import sys, zipfile, subprocess
z = zipfile.ZipFile(sys.argv[1])
first = z.infolist()[0]
print(first.filename, first.compress_type == zipfile.ZIP_STORED, z.read('mimetype').decode())
print(z.testzip())
for n in z.namelist():
    if n.endswith('.xml'):
        r = subprocess.run(['xmllint', '--noout', '-'], input=z.read(n))
        print(n, r.returncode)
    elif n.endswith('.png'):
        print(n, z.read(n)[:4] == b'\x89PNG')
meta = z.read('meta.xml').decode()
print('meta', 'Railvantis - pressdeck</meta:generator>' in meta, '<dc:language>en</dc:language>' in meta)
)"),
                                       {names[0]});
        ASSERT_EQ(zip.exitCode, 0) << zip.output.toStdString();
        // Both kinds have the same four XML parts, each with xmllint's exit code 0. The picture is
        // expected in the text document only, after meta.xml.
        QStringList want{QStringLiteral("mimetype True %1").arg(QLatin1String(c.mime)), QStringLiteral("None"),
                         QStringLiteral("META-INF/manifest.xml 0"), QStringLiteral("content.xml 0"),
                         QStringLiteral("styles.xml 0"), QStringLiteral("meta.xml 0")};
        if (c.format == feODT)
            want << QStringLiteral("Pictures/obraz1.png True");
        want << QStringLiteral("meta True True");
        EXPECT_EQ(zip.output.trimmed().split(u'\n'), want) << c.name;
        // the texts as an ODF reader gives them
        const TToolResult text = Python(QStringLiteral(R"(
import sys
from odf.opendocument import load
from odf import text, teletype
doc = load(sys.argv[1])
for p in doc.getElementsByType(text.P):
    t = teletype.extractText(p)
    if t: print(t)
)"),
                                        {names[0]});
        ASSERT_EQ(text.exitCode, 0) << text.output.toStdString();
        EXPECT_EQ(text.output.trimmed().split(u'\n'),
                  (QStringList{kPolish, QStringLiteral("ŁÓDŹ"), QStringLiteral("Masa <razem> & \"brutto\""),
                               QStringLiteral("poza prawą krawędzią"), QStringLiteral("Strona 2")}))
            << c.name;
    }
}

TEST_F(DocumentExports, XlsReadByXlrdWithMergedRangesAndNumbers)
{
    auto report = Sample();
    // numbers in the program's format become number cells; others stay texts
    TfrxReportPage& p2 = *report->Pages[1];
    // The decimal sign is a comma: "61,25" is read back as the number 61.25, and "-3" as -3.0. The
    // unit after "61.25 t" keeps that one a text.
    pdftest::AddMemo(p2, 40, 80, 100, 20, QStringLiteral("61,25"));
    pdftest::AddMemo(p2, 140, 80, 100, 20, QStringLiteral("-3"));
    pdftest::AddMemo(p2, 240, 80, 100, 20, QStringLiteral("61.25 t"));
    auto* styled = pdftest::AddMemo(p2, 40, 120, 200, 20, QStringLiteral("kursywa"));
    styled->Font.Style = fsItalic | fsUnderline;
    styled->Font.Size = 14;
    styled->Font.Color = RGBColor(200, 0, 0);
    styled->Color = RGBColor(255, 255, 0);
    styled->HAlign = haCenter;
    // Lines at the top and bottom alone, so that sides written in the wrong order show up in the
    // look printed below.
    styled->Frame.Set(ftTop | ftBottom);
    const QStringList names = Export(*report, QStringLiteral("arkusz"), feXLS);
    ASSERT_EQ(names, QStringList{FDir.filePath(QStringLiteral("arkusz.xls"))});
    // xlrd counts rows and columns from 0, so column 1 here is index 2 in the XML spreadsheet.
    // Cell type 1 is text and 2 a number, and %r keeps them apart in the output: a text is quoted,
    // a number is not.
    const TToolResult read = Python(QStringLiteral(R"(
import sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
sh = book.sheet_by_index(0)
print('sheet', sh.name, book.user_name)
for r in range(sh.nrows):
    cells = ['%d:%s:%r' % (c, {1: 's', 2: 'n'}[sh.cell_type(r, c)], sh.cell_value(r, c))
             for c in range(sh.ncols) if sh.cell_type(r, c) in (1, 2)]
    if cells: print(' | '.join(cells))
print('merged', sorted(sh.merged_cells))
print('breaks', len(sh.horizontal_page_breaks))
for r in range(sh.nrows):
    for c in range(sh.ncols):
        if sh.cell_value(r, c) == sys.argv[2]:
            print('bold', book.font_list[book.xf_list[sh.cell_xf_index(r, c)].font_index].bold)
        # the cell's look: font, colours, alignment and frame lines
        if sh.cell_value(r, c) in ('kursywa', 'Masa <razem> & "brutto"'):
            xf = book.xf_list[sh.cell_xf_index(r, c)]
            f = book.font_list[xf.font_index]
            b = xf.border
            print('look', sh.cell_value(r, c), f.name, f.height // 20, f.italic, f.underline_type,
                  book.colour_map[f.colour_index], book.colour_map.get(xf.background.pattern_colour_index),
                  xf.alignment.hor_align, [b.left_line_style, b.top_line_style, b.right_line_style, b.bottom_line_style])
)"),
                                    {names[0], kPolish});
    ASSERT_EQ(read.exitCode, 0) << read.output.toStdString();
    const QStringList lines = read.output.trimmed().split(u'\n');
    EXPECT_EQ(lines.value(0), QStringLiteral("sheet Próba Railvantis - pressdeck"));
    const QString rows = lines.mid(1).join(u'\n');
    // The numbers' sides at 140 and 240 cut the first text's column into three, which moves "ŁÓDŹ"
    // from column 2 to column 4.
    EXPECT_TRUE(rows.contains(QStringLiteral("1:s:'%1' | 4:s:'ŁÓDŹ'").arg(kPolish))) << rows.toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("1:s:'Masa <razem> & \"brutto\"'"))) << rows.toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("1:s:'Strona 2'"))) << rows.toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("1:n:61.25 | 2:n:-3.0 | 3:s:'61.25 t'"))) << rows.toStdString();
    EXPECT_FALSE(rows.contains(QStringLiteral("niewidoczny")));
    // the page-two numbers split the Polish text's column in three: it spans
    // them, the total spans those and ŁÓDŹ's
    EXPECT_TRUE(rows.contains(QStringLiteral("merged [(1, 2, 1, 4), (3, 4, 1, 5)"))) << rows.toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("breaks 1")));
    EXPECT_TRUE(rows.contains(QStringLiteral("bold 1")));
    // Font height is stored in twentieths of a point, hence the division by 20 in the script.
    // Alignment 3 is right, and a 1 for each side is a thin line. None stands for a cell with no
    // fill colour.
    EXPECT_TRUE(rows.contains(QStringLiteral("look Masa <razem> & \"brutto\" DejaVu Sans 10 0 0 (0, 0, 0) None 3 [1, 1, 1, 1]")))
        << rows.toStdString();
    // Alignment 2 is centred, and the sides come as left, top, right, bottom, so [0, 1, 0, 1] is
    // the frame set above.
    EXPECT_TRUE(rows.contains(QStringLiteral("look kursywa DejaVu Sans 14 1 1 (200, 0, 0) (255, 255, 0) 2 [0, 1, 0, 1]")))
        << rows.toStdString();
}
