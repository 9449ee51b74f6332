// The export dispatch: formats from file names, filters set up from the
// export options, page lists and the names written, the picture, CSV and
// Qt PDF filters, and the rptexport tool.

#include "PdfTestSupport.h"
#include "ReportModuleFixtures.h"
#include "ToolRun.h"

#include "framework/HbExcept.h"
#include "platform/report/ExportFilters.h"
#include "platform/report/JsonDataSet.h"
#include "platform/report/PagePainter.h"
#include "documents/reports/HbFrxExportPDFDialog.h"
#include "printprog/reports/udmFRKomponenty.h"

#include <QDir>
#include <QRegularExpression>
#include <QImageReader>
#include <QRadioButton>
#include <algorithm>
#include <gtest/gtest.h>
#include <sched.h>

namespace {

// Export options whose answers are plain public fields, so a test can change them between two
// calls and see whether the filters follow.
class TFakeExportOptions : public TInterfacedObject, public virtual IQDExportOptions {
public:
    // The interface and TInterfacedObject both bring these three methods. Forwarding them gives
    // the object a single reference count, the one in the base.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    bool BitmapMonochrom() override { return Monochrom; }
    int BitmapResolution() override { return Resolution; }
    int JPEGQuality() override { return Quality; }
    bool PDFUseSynopse() override { return Synopse; }
    bool Monochrom = false;
    // A low resolution keeps the pictures small. A4 is 210 x 297 mm, which at 48 dpi is 396.85 x
    // 561.26 pixels; the expected 397 x 562 is both values rounded up.
    int Resolution = 48;
    int Quality = 70;
    bool Synopse = false;
};

// Five pages, each naming itself.
std::unique_ptr<TfrxReport> FivePages()
{
    auto report = std::make_unique<TfrxReport>();
    for (int p = 1; p <= 5; ++p) {
        TfrxReportPage* page = report->AddPage(TfrxReportPage::A4());
        // The page number in the text lets a test tell which page of the report ended up in an
        // output file.
        pdftest::AddMemo(*page, 40, 40, 300, 20, QStringLiteral("Strona %1").arg(p));
        // The semicolon and the quotes force quoting in CSV. This memo has the same top as the
        // first one, so the two share a CSV row.
        pdftest::AddMemo(*page, 360, 40, 200, 20, QStringLiteral("wagon; \"%1\"").arg(p));
        pdftest::AddMemo(*page, 40, 80, 300, 20, QStringLiteral("Łódź Kaliska"));
    }
    return report;
}

// Fails only when it is drawn, so an export can start normally and break on the page that holds
// this view.
class TThrowingView : public TfrxView {
public:
    void Draw(QPainter&, double, double, double, double) override { throw Exception(QStringLiteral("widok nie rysuje")); }
};

class ExportDispatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        rptest::EnsureApp();
        // The raw pointer is kept to change the options later. It stays valid only while FDm holds
        // its reference, so a test that sets other options must not use it afterwards.
        FOptions = new TFakeExportOptions;
        FDm.SetExportOptions(IPtr<IQDExportOptions>(FOptions));
    }
    TdmFRKomponenty FDm;
    TFakeExportOptions* FOptions = nullptr;   // held by FDm
    QTemporaryDir FDir;
};

// The tool's last line of output (Qt may write warnings before it).
QString LastLine(const TToolResult& r)
{
    // The output is trimmed before it is split; otherwise a closing line break would make the last
    // line empty.
    const QStringList lines = r.output.trimmed().split(u'\n');
    return lines.isEmpty() ? QString() : lines.last().trimmed();
}

// Returns the message of an Exception thrown by the call. Exceptions of other types pass through
// and fail the test by themselves.
QString MessageOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    // A text that no expected message equals, so a call that does not throw shows up as a failed
    // comparison.
    return QStringLiteral("(no error)");
}

} // namespace

TEST_F(ExportDispatch, FormatFromTheFileNameIgnoringCase)
{
    const struct {
        const char* name;
        TfrxEksporty format;
    } cases[] = {{"a.PDF", fePDF}, {"/x/y/wykaz.Jpg", feJPG}, {"a.b.tif", feTIF}, {"r.xml", feXML},
                 {"p.png", fePNG}, {"t.CSV", feCSV},           {"g.gif", feGIF}};
    for (const auto& c : cases)
        EXPECT_EQ(FDm.FormatFromFileName(QString::fromUtf8(c.name)), c.format) << c.name;
    // The name must end in a known extension: "a.jpeg" is refused although "jpg" is known, and the
    // ".pdf" in "katalog.pdf/plik" belongs to the folder.
    for (const char* bad : {"a", "a.doc", "a.jpeg", "katalog.pdf/plik"}) {
        EXPECT_EQ(MessageOf([&] { FDm.FormatFromFileName(QString::fromUtf8(bad)); }),
                  QStringLiteral("Nie można rozpoznać filtru eksportu dla pliku: %1").arg(QString::fromUtf8(bad)));
        EXPECT_THROW(FDm.FormatFromFileName(QString::fromUtf8(bad)), HbException);
    }
    auto report = FivePages();
    // This overload takes no format and derives it from the name, so the same error must come out
    // of the export itself.
    EXPECT_EQ(MessageOf([&] { FDm.Eksportuj(*report, FDir.filePath(QStringLiteral("a")), false, false, 1); }),
              QStringLiteral("Nie można rozpoznać filtru eksportu dla pliku: %1").arg(FDir.filePath(QStringLiteral("a"))));
}

TEST_F(ExportDispatch, FiltersAreSetFromTheOptionsAtEveryCall)
{
    // The reference is kept across the next calls on purpose: the filter is one lasting object,
    // and GetExportFilter writes the current options into it each time.
    auto& bmp = static_cast<TfrxCustomImageExport&>(FDm.GetExportFilter(feBMP));
    EXPECT_EQ(bmp.Resolution, 48);
    EXPECT_FALSE(bmp.Monochrome);
    FOptions->Monochrom = true;
    FOptions->Resolution = 150;
    FOptions->Quality = 33;
    // The result is not needed. The call itself copies the changed options into the filter that
    // bmp refers to.
    FDm.GetExportFilter(feBMP);
    EXPECT_TRUE(bmp.Monochrome);
    EXPECT_EQ(bmp.Resolution, 150);
    auto& jpg = static_cast<TfrxCustomImageExport&>(FDm.GetExportFilter(feJPG));
    EXPECT_EQ(jpg.JPEGQuality, 33);
    EXPECT_EQ(jpg.Resolution, 150);
    for (TfrxEksporty f : {feTIF, feGIF, fePNG}) {
        auto& i = static_cast<TfrxCustomImageExport&>(FDm.GetExportFilter(f));
        EXPECT_TRUE(i.Monochrome);
        EXPECT_EQ(i.Resolution, 150);
    }
    // The cast brings both pointers to the common base type, so the addresses compare as the same
    // object.
    EXPECT_EQ(&FDm.GetExportFilter(fePDF), static_cast<TfrxCustomExportFilter*>(&FDm.frxPDFExport()));
    FOptions->Synopse = true;
    // The PDF writer is chosen at the call: the same format gives another filter as soon as the
    // option changes.
    EXPECT_EQ(&FDm.GetExportFilter(fePDF), static_cast<TfrxCustomExportFilter*>(&FDm.SynopsePDFExport()));

    // every format has its filter; values outside the enumeration have none
    for (int f = 0; f < frxEksportyCount; ++f)
        EXPECT_TRUE(FDm.HasFilter(TfrxEksporty(f))) << f;
    // A value outside the enumeration must lead to an error naming the number, not to a lookup
    // past the known formats.
    EXPECT_EQ(MessageOf([&] { FDm.GetExportFilter(TfrxEksporty(13)); }),
              QStringLiteral("Brak przypisanej obsługi eksportu dla formatu: 13"));
    EXPECT_FALSE(FDm.HasFilter(TfrxEksporty(13)));
}

TEST_F(ExportDispatch, PicturesOfAPageListAreNumberedFromOne)
{
    auto report = FivePages();
    // The pictures get a folder of their own, so that counting its files later shows whether
    // anything extra was written.
    QDir().mkpath(FDir.filePath(QStringLiteral("D")));
    const QString base = FDir.filePath(QStringLiteral("D/a"));
    QStringList names;
    // Page numbers count from 1. The file numbers follow the position in this list, so page 2
    // becomes ".1" and page 5 becomes ".2".
    const QList<int> pages{2, 5};
    ASSERT_TRUE(FDm.Eksportuj(*report, base, feJPG, false, false, 1, &names, &pages));
    EXPECT_EQ(names, (QStringList{base + QStringLiteral(".1.jpg"), base + QStringLiteral(".2.jpg")}));
    for (int i = 0; i < 2; ++i) {
        QImageReader r(names[i]);
        EXPECT_EQ(r.format(), QByteArray("jpeg"));
        // A4 at 48 dpi
        EXPECT_EQ(r.size(), QSize(397, 562)) << names[i].toStdString();
    }
    EXPECT_EQ(QDir(FDir.filePath(QStringLiteral("D"))).entryList(QDir::Files).size(), 2);
    // the second picture is page 5
    const QImage second(names[1]);
    // Pages is indexed from 0, so Pages[4] is page 5 and Pages[1] is page 2.
    const QImage fifth = frxRenderPage(*report->Pages[4], 48);
    const QImage secondPage = frxRenderPage(*report->Pages[1], 48);
    // Sums the grey differences pixel by pixel over the size of a, so b must be at least as large.
    auto diff = [](const QImage& a, const QImage& b) {
        long d = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                d += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
        return d;
    };
    // JPEG loses detail, so equality cannot be asked for. The picture only has to be closer to
    // page 5 than to page 2, which differ just in their digits.
    EXPECT_LT(diff(second, fifth), diff(second, secondPage));
}

TEST_F(ExportDispatch, EveryPictureFormatWritesItsKind)
{
    auto report = FivePages();
    const struct {
        TfrxEksporty format;
        const char* ext;
        QByteArray reader;
        const char* magick;   // ImageMagick's name of the format
    } cases[] = {{feBMP, ".bmp", "bmp", "BMP3"}, {feJPG, ".jpg", "jpeg", "JPEG"}, {feTIF, ".tif", "tiff", "TIFF"},
                 {feGIF, ".gif", "gif", "GIF"},  {fePNG, ".png", "png", "PNG"}};
    // Each format is written in colour and in monochrome. The mode is part of the file name, so
    // the second pass does not read a file of the first.
    for (bool mono : {false, true}) {
        FOptions->Monochrom = mono;
        for (const auto& c : cases) {
            QStringList names;
            const QList<int> pages{1};
            const QString name = FDir.filePath(QStringLiteral("obraz%1").arg(mono));
            ASSERT_TRUE(FDm.Eksportuj(*report, name, c.format, false, false, 1, &names, &pages)) << c.ext;
            ASSERT_EQ(names.size(), 1);
            EXPECT_EQ(names[0], name + QStringLiteral(".1") + QString::fromLatin1(c.ext));
            QImageReader r(names[0]);
            EXPECT_EQ(r.format(), c.reader) << c.ext;
            // an independent reader agrees on the kind and the size
            const pdftest::ToolResult id = pdftest::RunTool(QStringLiteral("identify"),
                                                            {QStringLiteral("-format"), QStringLiteral("%m %w %h"), names[0]});
            EXPECT_EQ(id.out.trimmed(), QStringLiteral("%1 397 562").arg(QLatin1String(c.magick))) << id.err.toStdString();
            const QImage img = r.read();
            // Reading the header does not prove that the pixels decode, so the picture is read in
            // full before its pixels are used.
            ASSERT_FALSE(img.isNull()) << c.ext << " " << r.errorString().toStdString();
            EXPECT_EQ(img.size(), QSize(397, 562)) << c.ext;
            // text is there: dark pixels in the first memo's box
            int dark = 0, grey = 0;
            // The first memo lies at 40, 40 and measures 300 x 20. Halved at 48 dpi it covers x 20
            // to 170 and y 20 to 30; the loop goes two rows further down.
            for (int y = 20; y < 32; ++y)
                for (int x = 20; x < 170; ++x) {
                    const int g = qGray(img.pixel(x, y));
                    // The comparisons add 0 or 1. The two ranges overlap: a value of 70 counts as
                    // dark and also as grey.
                    dark += g < 100;
                    grey += g > 40 && g < 215;
                }
            EXPECT_GT(dark, 8) << c.ext;
            // monochrome pictures have no grey (JPEG's own noise aside)
            if (mono && c.format != feJPG) {
                // In a monochrome picture each pixel of the box must be at most 40 or at least
                // 215.
                EXPECT_EQ(grey, 0) << c.ext;
            }
        }
    }
}

TEST_F(ExportDispatch, PdfOfAPageListListsOneNameWithItsExtension)
{
    auto report = FivePages();
    QStringList names;
    const QList<int> pages{1, 3, 4};
    const QString base = FDir.filePath(QStringLiteral("p"));
    ASSERT_TRUE(FDm.Eksportuj(*report, base, fePDF, false, false, 1, &names, &pages));
    // Unlike the pictures, a PDF is one file for the whole page list, so its name gets the
    // extension but no number.
    EXPECT_EQ(names, QStringList{base + QStringLiteral(".pdf")});
    const QStringList texts = rptest::PdfPages(names[0]);
    ASSERT_EQ(texts.size(), 3);
    // The second page of the file is page 3 of the report, since the list is 1, 3, 4.
    EXPECT_TRUE(texts[1].contains(QStringLiteral("Strona 3")));
    QFile f(names[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_EQ(pdftest::QpdfCheck(pdf), QString());
    // FEFF is the byte order mark that opens a UTF-16 text string in PDF, here written in
    // hexadecimal.
    EXPECT_TRUE(pdf.contains("/Author <FEFF"));

    // a batch export never asks: the file is written again
    ASSERT_TRUE(FDm.Eksportuj(*report, base + QStringLiteral(".pdf"), fePDF, false, false, 1, nullptr, nullptr));
    // The null page list means all pages, so five pages replace the three written before. The name
    // already ended in ".pdf" and did not get a second extension.
    EXPECT_EQ(rptest::PdfPages(names[0]).size(), 5);
}

TEST_F(ExportDispatch, TheDialogsCurrentPageIsTheGivenPage)
{
    auto report = FivePages();
    const QString chosen = FDir.filePath(QStringLiteral("wybrany.pdf"));
    // The hook stands in for running the dialog: no window opens, and the lambda sets the choice a
    // user would make before it confirms.
    FDm.frxPDFExport().DialogExec = [](THbfrxPDFExportDialog& d) {
        d.CurPageRB->setChecked(true);
        return mrOk;
    };
    // The file chosen here replaces "x.pdf" from the call, and the list of names must report the
    // chosen one.
    FDm.frxPDFExport().SaveDialog = [&](const QString&, const QString&) { return chosen; };
    QStringList names;
    // The first flag asks for the dialog, and 4 is the page that its current-page choice refers
    // to.
    ASSERT_TRUE(FDm.Eksportuj(*report, FDir.filePath(QStringLiteral("x.pdf")), fePDF, true, false, 4, &names, nullptr));
    EXPECT_EQ(names, QStringList{chosen});
    const QStringList texts = rptest::PdfPages(chosen);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Strona 4")));

    // cancelled in the dialog: nothing written, nothing listed
    FDm.frxPDFExport().DialogExec = [](THbfrxPDFExportDialog&) { return mrCancel; };
    // The list still holds the name from the export above, so it is emptied to show that a
    // cancelled export adds nothing.
    names.clear();
    // Cancelling is reported by the return value and not by an exception.
    EXPECT_FALSE(FDm.Eksportuj(*report, FDir.filePath(QStringLiteral("y.pdf")), fePDF, true, false, 1, &names, nullptr));
    EXPECT_TRUE(names.isEmpty());
    EXPECT_FALSE(QFile::exists(FDir.filePath(QStringLiteral("y.pdf"))));
}

TEST_F(ExportDispatch, QtWriterMakesThePdfWhenTheOptionSaysSo)
{
    FOptions->Synopse = true;
    auto report = FivePages();
    QStringList names;
    ASSERT_TRUE(FDm.Eksportuj(*report, FDir.filePath(QStringLiteral("qt.pdf")), fePDF, false, false, 1, &names, nullptr));
    // value(0) gives an empty name for an empty list, so a missing name fails at opening the file
    // instead of reading out of range.
    QFile f(names.value(0));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_EQ(pdftest::QpdfCheck(pdf), QString());
    const pdftest::ToolResult info = pdftest::RunTool(QStringLiteral("pdfinfo"), {names[0]});
    // The producer entry tells which of the two PDF writers made the file.
    EXPECT_TRUE(info.out.contains(QRegularExpression(QStringLiteral("Producer:\\s+Qt")))) << info.out.toStdString();
    EXPECT_TRUE(info.out.contains(QRegularExpression(QStringLiteral("Pages:\\s+5"))));
    // The A4 width is 210 / 25.4 * 72 = 595.28 points; both spellings of the size are accepted.
    EXPECT_TRUE(info.out.contains(QStringLiteral("595.2")) || info.out.contains(QStringLiteral("595 x")))
        << info.out.toStdString();
    const QStringList texts = rptest::PdfPages(names[0]);
    ASSERT_EQ(texts.size(), 5);
    EXPECT_TRUE(texts[4].contains(QStringLiteral("Strona 5")));
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Łódź Kaliska")));

    // an export that fails half-way passes its error on; the next one works
    auto broken = FivePages();
    // The view sits on the second page, so the first one has been handled by the time the error
    // comes.
    broken->Pages[1]->Add<TThrowingView>();
    EXPECT_THROW(FDm.Eksportuj(*broken, FDir.filePath(QStringLiteral("zle.pdf")), fePDF, false, false, 1, nullptr, nullptr),
                 Exception);
    names.clear();
    // The same FDm exports again, so nothing left by the failed run may disturb the next one.
    ASSERT_TRUE(FDm.Eksportuj(*report, FDir.filePath(QStringLiteral("znowu.pdf")), fePDF, false, false, 1, &names, nullptr));
    EXPECT_EQ(rptest::PdfPages(names.value(0)).size(), 5);
}

TEST_F(ExportDispatch, CsvHasTheTextViewsByRows)
{
    auto report = FivePages();
    QStringList names;
    const QList<int> pages{2};
    ASSERT_TRUE(FDm.Eksportuj(*report, FDir.filePath(QStringLiteral("t")), feCSV, false, false, 1, &names, &pages));
    ASSERT_EQ(names, QStringList{FDir.filePath(QStringLiteral("t.csv"))});
    QFile f(names[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The two memos at top 40 make the first row and the memo at 80 the second. The text wagon;
    // "2" is enclosed in quotes with its own quotes doubled. The full comparison also rules out a
    // byte order mark.
    EXPECT_EQ(f.readAll(), QStringLiteral("Strona 2;\"wagon; \"\"2\"\"\"\r\nŁódź Kaliska\r\n").toUtf8());
}

TEST(JsonDataSets, RowsFieldsAndErrors)
{
    // B stands first in the text but A comes out as sets[0], so the sets do not follow the order
    // of the text.
    auto sets = frxReadJSONDataSets(R"({"B": [], "A": [{"Lp": 1, "Masa": 58.5, "Nazwa": "koks", "Pusty": null, "Tak": true}]})");
    ASSERT_EQ(sets.size(), 2u);
    TfrxJSONDataSet& a = *sets[0];
    EXPECT_EQ(a.UserName, QStringLiteral("A"));
    a.First();
    ASSERT_FALSE(a.Eof());
    EXPECT_EQ(a.GetValue(QStringLiteral("lp")).ToInt64(), 1);
    EXPECT_DOUBLE_EQ(a.GetValue(QStringLiteral("Masa")).ToDouble(), 58.5);
    EXPECT_EQ(a.GetValue(QStringLiteral("Nazwa")).ToString(), QStringLiteral("koks"));
    EXPECT_TRUE(a.GetValue(QStringLiteral("Pusty")).IsNull());
    EXPECT_TRUE(a.GetValue(QStringLiteral("Tak")).ToBool());
    EXPECT_TRUE(a.HasField(QStringLiteral("NAZWA")));
    EXPECT_FALSE(a.HasField(QStringLiteral("Brak")));
    a.Next();
    EXPECT_TRUE(a.Eof());
    // An empty array is a valid data set that is at its end straight after First().
    sets[1]->First();
    EXPECT_TRUE(sets[1]->Eof());
    // Refused in turn: a root that is not an object, a set that is not an array, a row that is not
    // an object, a nested value in a field, cut-off text and empty text.
    for (const char* bad : {"[1]", "{\"A\": 1}", "{\"A\": [1]}", "{\"A\": [{\"x\": [1]}]}", "{\"A\": [", ""})
        EXPECT_THROW(frxReadJSONDataSets(bad), EfrxReportError) << bad;
}

TEST(RptExport, ExportsATemplateOverJsonThroughTheDispatch)
{
    QTemporaryDir dir;
    const QString tool = QStringLiteral(CARV_BINARY_DIR "/rptexport");
    const QString tpl = QStringLiteral(CARV_FIXTURES_DIR "/printprog/reports/wykaz.xml");
    const QString data = QStringLiteral(CARV_FIXTURES_DIR "/printprog/reports/wykaz.json");
    // The tool runs with dir as its working folder, so the relative names below lead here.
    QDir().mkpath(dir.filePath(QStringLiteral("out")));

    TToolResult jpg = RunTool(tool, {tpl, data, QStringLiteral("out/a.JPG"), QStringLiteral("--pages"), QStringLiteral("2,5")},
                              {}, dir.path());
    ASSERT_EQ(jpg.exitCode, 0) << jpg.output.toStdString();
    // The upper-case "JPG" only selects the format; the names written carry the lower-case
    // extension after the number.
    EXPECT_EQ(LastLine(jpg), QStringLiteral("out/a.1.jpg out/a.2.jpg"));
    EXPECT_TRUE(QImage(dir.filePath(QStringLiteral("out/a.2.jpg"))).width() > 0);

    TToolResult pdf = RunTool(tool, {tpl, data, QStringLiteral("out/p.pdf"), QStringLiteral("--user-password"),
                                     QStringLiteral("hasło")},
                              {}, dir.path());
    ASSERT_EQ(pdf.exitCode, 0) << pdf.output.toStdString();
    EXPECT_EQ(LastLine(pdf), QStringLiteral("out/p.pdf"));
    const pdftest::ToolResult check = pdftest::RunTool(
        QStringLiteral("qpdf"), {QStringLiteral("--password=hasło"), QStringLiteral("--check"), dir.filePath(QStringLiteral("out/p.pdf"))});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
    // poppler takes the password's bytes as given: the PDFDocEncoding ones
    const pdftest::ToolResult text = pdftest::RunTool(
        QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("pdftotext -upw \"$(printf 'has\\233o')\" \"$1\" -"),
                               QStringLiteral("sh"), dir.filePath(QStringLiteral("out/p.pdf"))});
    // The octal 233 in the shell command is the byte 9B, the letter ł in PDFDocEncoding. The shell
    // builds it because an argument passed as text would not arrive as that single byte.
    EXPECT_TRUE(text.out.contains(QStringLiteral("33 51 7865 001-7"))) << text.out.toStdString();
    EXPECT_TRUE(text.out.contains(QStringLiteral("Strona 6 z 6")));
    EXPECT_TRUE(text.out.contains(QStringLiteral("Ładunek: żwir; frakcja 8-16")));

    TToolResult csv = RunTool(tool, {tpl, data, QStringLiteral("out/w.csv")}, {}, dir.path());
    ASSERT_EQ(csv.exitCode, 0) << csv.output.toStdString();
    QFile f(dir.filePath(QStringLiteral("out/w.csv")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("\"Ładunek: żwir; frakcja 8-16\"")));

    // the document formats, each read back by its own reader
    TToolResult xml = RunTool(tool, {tpl, data, QStringLiteral("out/w.xml")}, {}, dir.path());
    ASSERT_EQ(xml.exitCode, 0) << xml.output.toStdString();
    EXPECT_EQ(LastLine(xml), QStringLiteral("out/w.xml"));
    // local-name() matches the Data elements without having to declare their namespace to xmllint.
    const TToolResult cells = RunTool(QStringLiteral("xmllint"),
                                      {QStringLiteral("--xpath"),
                                       QStringLiteral("//*[local-name()='Data']/text()"), dir.filePath(QStringLiteral("out/w.xml"))});
    EXPECT_EQ(cells.exitCode, 0) << cells.output.toStdString();
    for (const char* want : {"31 51 6650 123-4", "Ładunek: żwir; frakcja 8-16", "Masa (t):", "61,25", "Strona 6 z 6"})
        EXPECT_TRUE(cells.output.contains(QString::fromUtf8(want))) << want << cells.output.toStdString();
    TToolResult html = RunTool(tool, {tpl, data, QStringLiteral("out/w.html"), QStringLiteral("--pages"), QStringLiteral("3")},
                               {}, dir.path());
    ASSERT_EQ(html.exitCode, 0) << html.output.toStdString();
    EXPECT_EQ(LastLine(html), QStringLiteral("out/w.html"));
    const TToolResult rtf = RunTool(tool, {tpl, data, QStringLiteral("out/w.rtf")}, {}, dir.path());
    ASSERT_EQ(rtf.exitCode, 0) << rtf.output.toStdString();
    // unrtf's text output knows only ASCII: Polish letters are checked through its HTML output
    const TToolResult rtfText = RunTool(QStringLiteral("unrtf"), {QStringLiteral("--html"), dir.filePath(QStringLiteral("out/w.rtf"))});
    // In the HTML, &#321; is Ł and &#322; is ł, so the expected text is the load with its Polish
    // letters and quotes intact.
    EXPECT_TRUE(rtfText.output.contains(QStringLiteral("&#321;adunek: piasek &quot;p&#322;ukany&quot;"))) << rtfText.output.toStdString();

    // the wagon list as a workbook read row by row (texts as s:, numbers as
    // n:), with its merged ranges, and as a text document
    const TToolResult xls = RunTool(tool, {tpl, data, QStringLiteral("out/w.xls")}, {}, dir.path());
    ASSERT_EQ(xls.exitCode, 0) << xls.output.toStdString();
    // The script prints one line for each row that has a text or a number, then a line with merged
    // ranges as rows and columns. The formatting option is needed because xlrd fills merged_cells
    // only with it.
    const TToolResult rows = RunTool(QStringLiteral("/usr/bin/python3"),
                                     {QStringLiteral("-c"),
                                      QStringLiteral("import sys, xlrd\n"
                                                     "sh = xlrd.open_workbook(sys.argv[1], formatting_info=True).sheet_by_index(0)\n"
                                                     "for r in range(sh.nrows):\n"
                                                     "    v = ['%s:%s' % ({1: 's', 2: 'n'}[c.ctype], c.value) for c in sh.row(r) if c.ctype in (1, 2)]\n"
                                                     "    if v: print(' | '.join(v))\n"
                                                     "merged = {sh.cell_value(r0, c0): (r1 - r0, c1 - c0) for r0, r1, c0, c1 in sh.merged_cells}\n"
                                                     "print('merged', merged['Ładunek: koks'], merged['Wykaz wagonów'])"),
                                      dir.filePath(QStringLiteral("out/w.xls"))});
    ASSERT_EQ(rows.exitCode, 0) << rows.output.toStdString();
    const QStringList got = rows.output.trimmed().split(u'\n');
    // page 1 of the six, one wagon a page, the mass a number
    EXPECT_EQ(got.mid(0, 5), (QStringList{QStringLiteral("s:Wykaz wagonów"), QStringLiteral("s:Lp. 1 | s:31 51 6650 123-4"),
                                         QStringLiteral("s:Ładunek: węgiel kamienny"), QStringLiteral("s:Masa (t): | n:58.5"),
                                         QStringLiteral("s:Strona 1 z 6")}))
        << rows.output.toStdString();
    // Six pages with five rows each, plus the line of merged ranges: 6 * 5 + 1 = 31.
    EXPECT_EQ(got.size(), 31) << rows.output.toStdString();
    // The workbook holds the masses as numbers, so they print with a point, 61.25, while the XML
    // check above looks for the text "61,25".
    for (const char* want : {"s:Lp. 6 | s:21 51 2471 331-7", "s:Ładunek: piasek \"płukany\"", "s:Masa (t): | n:61.25",
                             "s:Masa (t): | n:0.0", "s:Strona 6 z 6"})
        EXPECT_TRUE(got.contains(QString::fromUtf8(want))) << want << rows.output.toStdString();
    // the load's text spans the columns that the number and the mass make
    EXPECT_EQ(got.value(30), QStringLiteral("merged (1, 6) (1, 5)")) << rows.output.toStdString();
    const TToolResult odt = RunTool(tool, {tpl, data, QStringLiteral("out/w.odt")}, {}, dir.path());
    ASSERT_EQ(odt.exitCode, 0) << odt.output.toStdString();
    const TToolResult odtText = RunTool(QStringLiteral("/usr/bin/python3"),
                                        {QStringLiteral("-c"),
                                         QStringLiteral("import sys\nfrom odf.opendocument import load\nfrom odf import text, teletype\n"
                                                        "for p in load(sys.argv[1]).getElementsByType(text.P): print(teletype.extractText(p))"),
                                         dir.filePath(QStringLiteral("out/w.odt"))});
    ASSERT_EQ(odtText.exitCode, 0) << odtText.output.toStdString();
    EXPECT_TRUE(odtText.output.contains(QStringLiteral("33 51 7865 002-5"))) << odtText.output.toStdString();
    EXPECT_TRUE(odtText.output.contains(QStringLiteral("Wykaz wagonów")));

    // errors in the program's words
    TToolResult bad = RunTool(tool, {tpl, data, QStringLiteral("out/a")}, {}, dir.path());
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.output.contains(QStringLiteral("Nie można rozpoznać filtru eksportu dla pliku: out/a")));
    // PDFDocEncoding has ł, so "hasło" was accepted above, but it has neither ę nor ś, so this
    // password cannot be written.
    TToolResult refused = RunTool(tool, {tpl, data, QStringLiteral("out/z.pdf"), QStringLiteral("--user-password"),
                                         QStringLiteral("gęś")},
                                  {}, dir.path());
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.output.contains(QStringLiteral("Hasło dokumentu PDF zawiera znak")));
    // The refused export must not leave a file behind, not even an empty one.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out/z.pdf"))));
}

// On one processor the writer deflates and encrypts each page's content
// itself instead of handing it to workers: the file passes the same checks
// and holds the same text.
TEST(RptExport, OneProcessorWritesTheSameTextAsMany)
{
    QTemporaryDir dir;
    const QString tool = QStringLiteral(CARV_BINARY_DIR "/rptexport");
    const QString tpl = QStringLiteral(CARV_FIXTURES_DIR "/printprog/reports/wykaz.xml");
    const QString data = QStringLiteral(CARV_FIXTURES_DIR "/printprog/reports/wykaz.json");
    // The processor the test runs on is one it may use, so taskset can pin the tool to it.
    // sched_getcpu returns -1 on failure, and max turns that into processor 0.
    const QString cpu = QString::number(std::max(sched_getcpu(), 0));
    auto text = [&](const QString& file, const QString& password) {
        const pdftest::ToolResult r = pdftest::RunTool(
            QStringLiteral("pdftotext"), {QStringLiteral("-upw"), password, dir.filePath(file), QStringLiteral("-")});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return r.out;
    };
    // Both the plain and the encrypted path are covered. The password is plain ASCII, so its bytes
    // are the same in each encoding involved.
    for (const QString& password : {QString(), QStringLiteral("tajne")}) {
        QStringList args{tpl, data, QStringLiteral("many.pdf")};
        if (!password.isEmpty())
            args << QStringLiteral("--user-password") << password;
        TToolResult many = RunTool(tool, args, {}, dir.path());
        ASSERT_EQ(many.exitCode, 0) << many.output.toStdString();
        // Only the output name at index 2 changes, so the two runs differ in nothing but the
        // processors they may use.
        args[2] = QStringLiteral("one.pdf");
        TToolResult one = RunTool(QStringLiteral("taskset"), QStringList{QStringLiteral("-c"), cpu, tool} + args, {}, dir.path());
        ASSERT_EQ(one.exitCode, 0) << one.output.toStdString();
        const pdftest::ToolResult check = pdftest::RunTool(
            QStringLiteral("qpdf"), {QStringLiteral("--password=") + password, QStringLiteral("--check"), dir.filePath(QStringLiteral("one.pdf"))});
        EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
        const QString oneText = text(QStringLiteral("one.pdf"), password);
        EXPECT_TRUE(oneText.contains(QStringLiteral("Ładunek: żwir; frakcja 8-16"))) << oneText.toStdString();
        // The extracted texts are compared rather than the bytes of the files, so the test demands
        // the same content, not identical files.
        EXPECT_EQ(oneText, text(QStringLiteral("many.pdf"), password)) << password.toStdString();
    }
}
