// Vector views, colours, dash patterns and images.

#include "PdfTestSupport.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <gtest/gtest.h>

using namespace pdftest;

namespace {

// The content of a page holding only the view (margins of 0: points are
// pixels x 0.75, y from the top of an A4 page 841.89 high).
template <class V>
QByteArray ContentOf(const std::function<void(V&)>& setup, const std::function<void(THbfrxPDFExport&)>& filter = {})
{
    TfrxReport report;
    TfrxReportPage* page = report.AddPage(TfrxReportPage::A4(0));
    V* v = page->Add<V>();
    // These bounds give the coordinates that later tests expect: left 100 x 0.75 = 75, right 140 x
    // 0.75 = 105, top 841.89 - 75 = 766.89 and bottom 841.89 - 120 x 0.75 = 751.89.
    v->AbsLeft = 100;
    v->AbsTop = 100;
    v->Width = 40;
    v->Height = 20;
    // setup runs after the default bounds are in place, so a test can replace them, as the arrow
    // test does with Width and Height.
    setup(*v);
    return FirstContent(Export(report, [&](THbfrxPDFExport& f) {
        // The callers compare the stream as plain text, so it must not be compressed. An empty
        // filter is allowed, and calling an empty std::function would throw, hence the test before
        // the call.
        f.Compressed = false;
        if (filter)
            filter(f);
    }));
}

// Squares of 4 x 4 pixels alternate between white and the given colour, with white at the top
// left. Pixel (4, 0) gives 1 + 0, which is odd, and takes the colour; pixel (4, 4) gives 1 + 1 and
// stays white.
QImage Checker(int w, int h, QColor a)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x / 4 + y / 4) % 2)
                img.setPixelColor(x, y, a);
    return img;
}

} // namespace

// Comparing the whole stream also proves that nothing else is written. The rectangle is given by
// its lower left corner, since y points up in PDF. Without a fill colour the path ends in S
// (stroke); with one, an rg operator appears and the path ends in B (fill and stroke). White still
// counts as a fill, unlike no colour.
TEST(PdfGraphics, RectangleStrokedOrFilled)
{
    QByteArray c = ContentOf<TfrxShapeView>([](TfrxShapeView&) {});
    EXPECT_EQ(c, "[] 0 d\r\n0 0 0 RG\r\n0.75 w\r\n75.00 751.89 \r\n30.00 15.00 re\r\nS\r\n");
    c = ContentOf<TfrxShapeView>([](TfrxShapeView& s) { s.Color = clWhite; });
    EXPECT_EQ(c, "[] 0 d\r\n0 0 0 RG\r\n0.75 w\r\n1 1 1 rg\r\n75.00 751.89 \r\n30.00 15.00 re\r\nB\r\n");
}

TEST(PdfGraphics, ColoursAndDashes)
{
    struct Case {
        TColor color;
        TfrxFrameStyle style;
        double width;
        const char* expected;
    };
    // Dash lengths grow with the frame width in pixels: a dash or gap is 6 x width and a dot 2 x
    // width, so fsDot at width 2 gives 4 and 12. The pen itself is 0.75 x width. Black and white
    // are written as whole numbers, other colours with two decimals: 10 / 255 becomes 0.04 and 128
    // / 255 becomes 0.50. fsDouble has no dashes, like fsSolid.
    const Case cases[] = {
        {clBlack, fsSolid, 1, "[] 0 d\r\n0 0 0 RG\r\n0.75 w\r\n"},
        {clWhite, fsDash, 1, "[6.00 ] 0 d\r\n1 1 1 RG\r\n0.75 w\r\n"},
        {RGBColor(10, 128, 255), fsDot, 2, "[4.00 12.00 ] 0 d\r\n0.04 0.50 1.00 RG\r\n1.50 w\r\n"},
        {RGBColor(255, 0, 0), fsDashDot, 1, "[6.00 6.00 2.00 6.00 ] 0 d\r\n1.00 0.00 0.00 RG\r\n"},
        {clBlack, fsDashDotDot, 1, "[6.00 6.00 2.00 6.00 2.00 6.00 ] 0 d\r\n"},
        {clBlack, fsDouble, 1, "[] 0 d\r\n"},
    };
    for (const Case& k : cases) {
        const QByteArray c = ContentOf<TfrxLineView>([&](TfrxLineView& l) {
            l.Frame.SetColor(k.color);
            l.Frame.SetStyle(k.style);
            l.Frame.SetWidth(k.width);
        });
        // A prefix is enough here: the rows stop at different operators, and the line's own path
        // follows them.
        EXPECT_TRUE(c.startsWith(k.expected)) << k.expected << "\n" << c.toStdString();
    }
}

TEST(PdfGraphics, LineWithArrowsAtBothEnds)
{
    const QByteArray c = ContentOf<TfrxLineView>([](TfrxLineView& l) {
        // With no width the line runs straight down from (75, 766.89) to 841.89 - 180 x 0.75 =
        // 706.89.
        l.Width = 0;
        l.Height = 80;   // vertical: wings lie level with each other
        l.ArrowStart = l.ArrowEnd = true;
        l.ArrowSolid = true;
    });
    EXPECT_TRUE(c.contains("75.00 766.89 m\r\n75.00 706.89 l\r\nS\r\n"));
    // ArrowEnd's tip at the line's start, ArrowStart's at its end, wings at +-3.75.
    EXPECT_TRUE(c.contains("71.25 751.89 m 75.00 766.89 l 78.75 751.89 l\r\n1 j\r\n0 0 0 rg\r\nb\r\n"))
        << c.toStdString();
    // This wing lies 15 points above the tip (706.89 + 15 = 721.89), while the other arrow's lies
    // 15 below its tip, so both arrows point outwards.
    EXPECT_TRUE(c.contains("71.25 721.89 m 75.00 706.89 l 78.75 721.89 l\r\n1 j\r\n"));
}

TEST(PdfGraphics, TriangleDirections)
{
    // Each path starts at the tip and names it again as the last point, which closes the outline
    // without a closing operator. The order of the two base corners matters too, because the text
    // is compared literally.
    struct Case {
        TAnchorKind dir;
        const char* path;
    };
    // Box: left 75, right 105, top 766.89, bottom 751.89, centre 90 / 759.39.
    const Case cases[] = {
        {akTop, "90.00 766.89 m 105.00 751.89 l 75.00 751.89 l 90.00 766.89 l\r\n"},
        {akBottom, "90.00 751.89 m 105.00 766.89 l 75.00 766.89 l 90.00 751.89 l\r\n"},
        {akLeft, "75.00 759.39 m 105.00 766.89 l 105.00 751.89 l 75.00 759.39 l\r\n"},
        {akRight, "105.00 759.39 m 75.00 751.89 l 75.00 766.89 l 105.00 759.39 l\r\n"},
    };
    for (const Case& k : cases) {
        const QByteArray c = ContentOf<THbfrxShapeView>([&](THbfrxShapeView& s) {
            s.Shape = skTriangle;
            s.TriangleDirection = k.dir;
        });
        // The path and its stroke must be the last thing written; the colour, dash and width
        // operators before them are left to other tests.
        EXPECT_TRUE(c.endsWith(QByteArray(k.path) + "S\r\n")) << c.toStdString();
    }
    // The engine's own triangle points up.
    EXPECT_TRUE(ContentOf<TfrxShapeView>([](TfrxShapeView& s) { s.Shape = skTriangle; })
                    .endsWith(QByteArray(cases[0].path) + "S\r\n"));
}

TEST(PdfGraphics, EveryShapeGivesAValidFile)
{
    TfrxReport report;
    TfrxReportPage* page = report.AddPage(TfrxReportPage::A4());
    int i = 0;
    for (TfrxShapeKind k : {skRectangle, skRoundRectangle, skEllipse, skTriangle, skDiamond, skDiagonal1, skDiagonal2}) {
        auto* s = page->Add<TfrxShapeView>();
        s->Shape = k;
        // Five shapes fit in a row: the sixth (i = 5) goes back to left 50 and down to top 150.
        // Odd ones are filled, so both ways of painting occur on the page.
        s->AbsLeft = 50 + 100 * (i % 5);
        s->AbsTop = 50 + 100 * (i / 5);
        s->Width = 80;
        s->Height = 60;
        s->Color = i % 2 ? RGBColor(200, 220, 255) : clNone;
        ++i;
    }
    // The check boxes share the page with the shapes, so they must not add curves to the count
    // below. The second one keeps its default bounds and differs in being unchecked.
    auto* check = page->Add<TfrxCheckBoxView>();
    check->AbsLeft = 50;
    check->AbsTop = 400;
    check->Width = check->Height = 20;
    check->Frame.Set(ftLeft | ftRight | ftTop | ftBottom);
    auto* unchecked = page->Add<TfrxCheckBoxView>();
    unchecked->Checked = false;
    const QByteArray pdf = Export(report, [](THbfrxPDFExport& f) { f.Compressed = false; });
    const QByteArray c = FirstContent(pdf);
    EXPECT_EQ(c.count(" c\r\n"), 4 * 2);   // round rectangle and ellipse: four curves each
    // An empty result from the checker means that it had nothing to report.
    EXPECT_EQ(QpdfCheck(pdf), QString());
}

// Four equal pictures are spread over two pages. Sharing stops at the page: the second page gets
// its own image object and name, although the pixels are the same.
TEST(PdfGraphics, IdenticalPicturesShareOneImagePerPage)
{
    TfrxReport report;
    const QImage img = Checker(32, 16, Qt::darkGreen);
    for (int p = 0; p < 2; ++p) {
        TfrxReportPage* page = report.AddPage(TfrxReportPage::A4());
        for (int k = 0; k < 2; ++k) {
            auto* pic = page->Add<TfrxPictureView>();
            pic->AbsLeft = 100 + 200 * k;
            pic->AbsTop = 100;
            pic->Width = 64;
            pic->Height = 32;
            pic->Picture = img;
        }
    }
    const QByteArray pdf = Export(report, [](THbfrxPDFExport& f) { f.Compressed = false; });
    // One image object per page, each drawn twice there.
    EXPECT_EQ(pdf.count("/Subtype /Image"), 2);
    EXPECT_EQ(pdf.count("/Im0 Do"), 2);
    EXPECT_EQ(pdf.count("/Im1 Do"), 2);
    EXPECT_TRUE(pdf.contains("/XObject << /Im0 "));
    EXPECT_TRUE(pdf.contains("/XObject << /Im1 "));
    EXPECT_FALSE(pdf.contains("/XObject << /Im0 2 0 R /Im0"));
    // The stored image takes its size from the view and not from the 32 x 16 picture. Each side is
    // (size + 1) x scale, here at scale 1: 64 + 1 = 65 and 32 + 1 = 33.
    EXPECT_TRUE(pdf.contains("/Filter /DCTDecode\r\n/Width 65\r\n/Height 33\r\n"));
    EXPECT_EQ(QpdfCheck(pdf), QString());
    QTemporaryDir dir;
    ToolResult r = RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), Save(dir, pdf)});
    // pdfimages lists an image once for each time it is drawn, so two objects drawn twice each
    // give four rows.
    EXPECT_EQ(r.out.count(QLatin1String(" jpeg ")), 4) << r.out.toStdString();
}

TEST(PdfGraphics, PictureLargerThanItsBoxIsCentred)
{
    // An overhang of 10 widens the view on all sides: 40 + 20 = 60 and 20 + 20 = 40 pixels, which
    // is 45 x 30 points. The cm matrix holds that size and the lower left corner: 90 x 0.75 =
    // 67.50 and 841.89 - 130 x 0.75 = 744.39.
    const QByteArray c = ContentOf<TfrxPictureView>([](TfrxPictureView& p) {
        p.Picture = Checker(8, 8, Qt::red);
        p.Overhang = 10;
    });
    // Real bounds 60 x 40 from (90, 90): ox = oy = 10.
    EXPECT_EQ(c, "q\r\n45.00 0 0 30.00 67.50 744.39 cm\r\n/Im0 Do\r\nQ\r\n") << c.toStdString();
}

TEST(PdfGraphics, ImageScaleQualityAndSkips)
{
    TfrxReport report;
    TfrxReportPage* page = report.AddPage(TfrxReportPage::A4());
    auto* bg = page->Add<TfrxPictureView>();
    // The exporter goes by this name: such a picture is left out unless Background is set.
    bg->Name = QStringLiteral("_pagebackground");
    bg->Width = bg->Height = 50;
    bg->Picture = Checker(8, 8, Qt::blue);
    // A view without width yields no image in either export, so it never enters the counts.
    auto* empty = page->Add<TfrxPictureView>();
    empty->Width = 0;
    empty->Height = 50;
    auto* html = AddMemo(*page, 100, 100, 100, 20, QStringLiteral("<b>Uwaga</b>"));
    html->AllowHTMLTags = true;
    html->Color = RGBColor(255, 255, 0);
    const QByteArray pdf = Export(report, [](THbfrxPDFExport& f) { f.Compressed = false; });
    // Only the HTML memo becomes an image, at scale 3: 3 + 300 by 3 + 60.
    EXPECT_EQ(pdf.count("/Subtype /Image"), 1);
    EXPECT_TRUE(pdf.contains("/Width 303\r\n/Height 63\r\n"));
    EXPECT_EQ(QpdfCheck(pdf), QString());

    const QByteArray withBg = Export(report, [](THbfrxPDFExport& f) {
        f.Compressed = false;
        f.Background = true;
    });
    // The page background now joins the HTML memo; the view of zero width is still skipped.
    EXPECT_EQ(withBg.count("/Subtype /Image"), 2);
}

TEST(PdfGraphics, FramesFollowTheViewsContent)
{
    const QByteArray c = ContentOf<TfrxPictureView>([](TfrxPictureView& p) {
        p.Picture = Checker(8, 8, Qt::red);
        p.Frame.Set(ftTop | ftLeft, RGBColor(255, 0, 0), 2, fsDash);
    });
    // The frame comes after Q, when the picture's cm matrix no longer applies; inside q ... Q its
    // lines would be scaled with the image. Width 2 gives dashes of 6 x 2 = 12 and a pen of 1.50.
    EXPECT_TRUE(c.contains("Q\r\n1.00 0.00 0.00 RG\r\n[12.00 ] 0 d\r\n1.50 w\r\n"
                           "75.00 766.89 m\r\n105.00 766.89 l\r\nS\r\n"))
        << c.toStdString();
    // The left side follows the top one and ends the stream.
    EXPECT_TRUE(c.endsWith("75.00 766.89 m\r\n75.00 751.89 l\r\nS\r\n"));
}

namespace {

// The class name is all that this view adds to TfrxView, so it is the name that makes the exporter
// treat it as a bar code.
class BarCodeView : public TfrxView {
public:
    const char* ClassName() const override { return "TfrxBarCodeView"; }
};

} // namespace

TEST(PdfGraphics, BarCodesUseScaleTwoUnlessPrintOptimized)
{
    for (bool optimized : {false, true}) {
        TfrxReport report;
        TfrxReportPage* page = report.AddPage(TfrxReportPage::A4());
        auto* bc = page->Add<BarCodeView>();
        bc->AbsLeft = bc->AbsTop = 100;
        bc->Width = 50;
        bc->Height = 20;
        bc->Color = clBlack;
        const QByteArray pdf = Export(report, [&](THbfrxPDFExport& f) {
            f.Compressed = false;
            f.PrintOptimized = optimized;
        });
        // Scale 3 replaces scale 2 when optimized: (50 + 1) x 2 = 102 and (20 + 1) x 2 = 42
        // against 51 x 3 = 153 and 21 x 3 = 63.
        EXPECT_TRUE(pdf.contains(optimized ? "/Width 153\r\n/Height 63\r\n" : "/Width 102\r\n/Height 42\r\n"));
    }
}

TEST(PdfGraphics, HtmlMemoIsPaintedIntoItsImage)
{
    // Painting text needs the windowing system's font database.
    std::unique_ptr<QGuiApplication> app;
    // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so both
    // must outlast it.
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        // The platform plugin is chosen in the constructor, so the variable has to be set before
        // it. The offscreen plugin needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    // A plain QCoreApplication offers no fonts, and a second application object can't be created
    // beside it.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        GTEST_SKIP() << "another application object exists";
    TfrxReport report;
    TfrxReportPage* page = report.AddPage(TfrxReportPage::A4());
    TfrxMemoView* m = AddMemo(*page, 100, 100, 200, 30, QStringLiteral("<b>Uwaga</b> przesyłka"));
    m->AllowHTMLTags = true;
    const QByteArray pdf = Export(report, [](THbfrxPDFExport& f) { f.Compressed = false; });
    // The image must be the first stream in the file. The 8 skips "stream" and its line end,
    // leaving a complete JPEG file that QImage can decode; a wrong slice would fail the null check
    // below.
    const qsizetype s = pdf.indexOf("stream\r\n") + 8;
    const qsizetype e = pdf.indexOf("\r\nendstream", s);
    const QImage img = QImage::fromData(pdf.mid(s, e - s), "JPG");
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(603, 93));
    // JPEG blurs the edges of letters, so pixels darker than grey 100 are counted instead of pure
    // black ones. An image with the background alone would give 0.
    int dark = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            dark += qGray(img.pixel(x, y)) < 100;
    EXPECT_GT(dark, 200);
}

TEST(PdfGraphics, QualityLowersTheImagesJpegQuality)
{
    // A bar code (95 at most) and an HTML memo (a picture: 90 at most).
    TfrxReport report;
    TfrxReportPage* page = report.AddPage(TfrxReportPage::A4());
    auto* bc = page->Add<BarCodeView>();
    bc->AbsLeft = bc->AbsTop = 100;
    bc->Width = 50;
    bc->Height = 20;
    bc->Color = clBlack;
    auto* html = AddMemo(*page, 100, 200, 100, 20, QStringLiteral("<b>Uwaga</b>"));
    html->AllowHTMLTags = true;
    html->Color = RGBColor(255, 255, 0);
    // Each expected value is the smaller of the requested quality and the limit for that kind of
    // image. 92 tells the limits apart: the bar code keeps 92 while the memo drops to 90.
    const struct {
        int quality;
        int barcode, picture;
    } cases[] = {{95, 95, 90}, {50, 50, 50}, {92, 92, 90}, {100, 95, 90}};
    for (const auto& c : cases) {
        const QByteArray pdf = Export(report, [&](THbfrxPDFExport& f) { f.Quality = c.quality; });
        // A new directory for each pass keeps the images of an earlier quality out of the listing.
        QTemporaryDir dir;
        // With -j the JPEG data is written out as stored, so its quality can still be read from
        // the files.
        const ToolResult r = RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-j"), Save(dir, pdf), dir.filePath(QStringLiteral("img"))});
        ASSERT_EQ(r.exitCode, 0);
        QList<int> found;
        // Sorting by name keeps the order of extraction: the bar code comes first, then the memo.
        for (const QString& name : QDir(dir.path()).entryList({QStringLiteral("img-*.jpg")}, QDir::Files, QDir::Name)) {
            const ToolResult q = RunTool(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%Q"), dir.filePath(name)});
            found << q.out.trimmed().toInt();
        }
        ASSERT_EQ(found.size(), 2) << c.quality;
        // identify estimates the quality from the JPEG's tables, hence the tolerance of 1.
        EXPECT_NEAR(found[0], c.barcode, 1) << c.quality;
        EXPECT_NEAR(found[1], c.picture, 1) << c.quality;
    }
}

namespace {
// A rule 200 wide at the given top; the page owns it.
TfrxLineView* AddRule(TfrxReportPage* page, int top)
{
    auto* l = page->Add<TfrxLineView>();
    l->AbsLeft = 100;
    l->AbsTop = top;
    l->Width = 200;
    l->Height = 0;
    return l;
}
} // namespace

TEST(PdfGraphics, StateIsWrittenWhenItChangesAndRestoredAfterAMemo)
{
    TfrxReport report;
    TfrxReportPage* page = report.AddPage(TfrxReportPage::A4(0));
    auto line = [&](int top, TColor color) { AddRule(page, top)->Frame.SetColor(color); };
    auto memo = [&](int top) {
        auto* m = page->Add<TfrxMemoView>();
        m->AbsLeft = 100;
        m->AbsTop = top;
        m->Width = 200;
        m->Height = 20;
        m->Text = QStringLiteral("Wagon");
        m->Frame.Set(ftTop, RGBColor(255, 0, 0), 1, fsSolid);
    };
    line(100, clBlack);
    line(120, clBlack);  // the same state: nothing set again
    memo(140);           // its red frame is set inside q ... Q
    line(180, RGBColor(255, 0, 0));  // after Q the stroke is black again: red is set anew
    memo(200);           // red already: its frame sets nothing; the font is set in each memo's own q ... Q
    const QByteArray c = FirstContent(Export(report, [](THbfrxPDFExport& f) { f.Compressed = false; }));
    // The lines and the memo frames share one dash and one width. Both were set before the first
    // q, so Q brings them back unchanged and they needn't be written again.
    EXPECT_EQ(c.count("[] 0 d"), 1) << c.toStdString();
    EXPECT_EQ(c.count("0.75 w"), 1);
    EXPECT_EQ(c.count("0 0 0 RG"), 1);
    EXPECT_EQ(c.count("1.00 0.00 0.00 RG"), 2);
    EXPECT_EQ(c.count(" Tf"), 2);
    EXPECT_EQ(c.count("0 0 0 rg"), 2);
    const qsizetype restored = c.indexOf("Q\r\n");
    ASSERT_GE(restored, 0);
    // The first Q closes the first memo. If the exporter still took red as current after it, the
    // line at 180 would be drawn in black.
    EXPECT_TRUE(c.mid(restored).startsWith("Q\r\n1.00 0.00 0.00 RG\r\n")) << c.mid(restored).toStdString();
}

// The longest operator texts are remembered whole: a dash of six numbers of
// the widest kind is set once for two lines that share it and again for a
// line whose last digit differs.
TEST(PdfGraphics, LongestDashIsKeptWhole)
{
    TfrxReport report;
    TfrxReportPage* page = report.AddPage(TfrxReportPage::A4(0));
    auto line = [&](int top, double width) {
        TfrxLineView* l = AddRule(page, top);
        l->Frame.SetStyle(fsDashDotDot);
        l->Frame.SetWidth(width);
    };
    // A negative width adds a sign to each number, making it 20 characters long. Six times this
    // width stays below 2^53 in size, so a double holds the products exactly and the 1 added for
    // the third line isn't lost.
    const double wide = -1.4e15;   // -8400000000000000.00 and -2800000000000000.00
    line(100, wide);
    line(120, wide);
    line(140, wide + 1);
    const QByteArray c = FirstContent(Export(report, [](THbfrxPDFExport& f) { f.Compressed = false; }));
    EXPECT_EQ(c.count("[-8400000000000000.00 -8400000000000000.00 -2800000000000000.00 -8400000000000000.00 "
                      "-2800000000000000.00 -8400000000000000.00 ] 0 d\r\n"),
              1)
        << c.toStdString();
    // Three lines, two dash operators: the second line reuses the first one's.
    EXPECT_EQ(c.count("] 0 d\r\n"), 2);
}
