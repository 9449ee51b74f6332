// The memo that scales its text to its box, the triangle that points any
// way, and the page painter against the PDF writer: the same words on the
// same lines.

#include "PdfTestSupport.h"
#include "platform/report/ExportFilters.h"
#include "platform/report/PagePainter.h"
#include "platform/report/ReportEngine.h"
#include "printprog/reports/PrintprogReportsTypes.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRegularExpression>
#include <QTextItem>
#include <gtest/gtest.h>
#include <climits>
#include <map>

namespace {

using namespace pdftest;

// A memo whose text is `text` in 10-point Arial, with the width of the box
// chosen so that the room for text (width less gaps) is `room`.
std::unique_ptr<THbFrxMemoView> ScaledMemo(const QString& text, double room)
{
    auto m = std::make_unique<THbFrxMemoView>();
    m->Text = text;
    m->Height = 20;
    // Going through the setter also switches off WordWrap and AutoWidth, which assigning the field
    // would not do.
    m->SetScaleHorizontalAuto(true);
    // The gaps are added back because they are taken off the width again before the text is
    // fitted, which leaves exactly `room` for it.
    m->Width = room + m->HorizontalGaps();
    return m;
}

TEST(HbFrxMemoView, AutomaticScaleFitsTheTextToItsBox)
{
    auto probe = ScaledMemo(QStringLiteral("Stacja nadania"), 100);
    // The natural width of the text is measured first and every case is expressed in terms of it,
    // so the expected scales do not depend on the fonts installed. The assertion below stops the
    // test if the measurement comes out close to zero.
    const double t = probe->CalcTextWidth(frxDrawText());
    ASSERT_GT(t, 10);
    struct Case {
        // The expected percentage is the smaller of max and 100 * room / t: half the room gives
        // 50, while double the room gives 200, which a maximum of 100 cuts to 100 and a maximum of
        // 200 lets through.
        const char* name;
        double room, max, expected;
    } cases[] = {
        {"text twice as wide", t / 2, 100, 50},
        {"text half as wide, default maximum", t * 2, 100, 100},
        {"text half as wide, maximum 200", t * 2, 200, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = ScaledMemo(QStringLiteral("Stacja nadania"), c.room);
        m->ScaleHorizontalAutoMax = c.max;
        m->CalcScaleHorizontalAuto();
        EXPECT_NEAR(m->ScaleHorizontal, c.expected, 1e-6);
        // one line: the height is one line's
        EXPECT_EQ(m->CalcHeight(), std::round(frxDrawText().LineHeight() + m->VerticalGaps()));
    }
    auto empty = ScaledMemo(QString(), 100);
    // Empty text has no width to divide by. The stale value 30 is put in so that the reset to 100
    // shows; starting from 100 would prove nothing.
    empty->ScaleHorizontal = 30;
    empty->CalcScaleHorizontalAuto();
    EXPECT_EQ(empty->ScaleHorizontal, 100);
}

TEST(HbFrxMemoView, FittingModesExcludeOneAnother)
{
    THbFrxMemoView m;
    m.SetScaleHorizontalAuto(true);
    EXPECT_FALSE(m.WordWrap);
    EXPECT_FALSE(m.AutoWidth);
    m.SetWordWrap(true);
    EXPECT_FALSE(m.ScaleHorizontalAuto);
    // The automatic scale has to be switched on again here, since SetWordWrap has just cleared it;
    // otherwise the AutoWidth check would pass without testing anything.
    m.SetScaleHorizontalAuto(true);
    m.SetAutoWidth(true);
    EXPECT_FALSE(m.ScaleHorizontalAuto);
    // through a template the same setters run
    RegisterPrintprogReportsTypes();
    TfrxView& v = m;
    // The order matters: whichever mode is set last wins, so WordWrap has to come second to show
    // that setting it by name clears the automatic scale.
    frxSetViewProperty(v, QStringLiteral("ScaleHorizontalAuto"), QStringLiteral("True"));
    frxSetViewProperty(v, QStringLiteral("WordWrap"), QStringLiteral("True"));
    EXPECT_FALSE(m.ScaleHorizontalAuto);
}

TEST(HbFrxMemoView, StoredOnlyWhenNotDefault)
{
    // The types are registered before loading because the template refers to its views by class
    // name.
    RegisterPrintprogReportsTypes();
    TfrxReportEngine e;
    e.LoadFromString(R"(<report><page><band type="ReportTitle" Height="20">
        <view class="THbFrxMemoView" Name="A" Width="50" Height="20" ScaleHorizontal="80"/>
        <view class="THbFrxMemoView" Name="B" Width="50" Height="20" ScaleHorizontalAuto="True" ScaleHorizontalAutoMax="150"/>
        <view class="THbfrxShapeView" Name="C" Width="50" Height="20" Shape="skTriangle" TriangleDirection="akRight"/>
      </band></page></report>)");
    const QString xml = QString::fromUtf8(e.Template().SaveToString());
    EXPECT_TRUE(xml.contains(QLatin1String("ScaleHorizontal=\"80\"")));
    // The two attributes are matched as one string, so this also fixes their order in the saved
    // template: the maximum directly follows the flag.
    EXPECT_TRUE(xml.contains(QLatin1String("ScaleHorizontalAuto=\"True\" ScaleHorizontalAutoMax=\"150\"")));
    EXPECT_EQ(xml.count(QLatin1String("ScaleHorizontal=")), 1);   // not for B, whose scale is automatic
    EXPECT_TRUE(xml.contains(QLatin1String("TriangleDirection=\"akRight\"")));
    // The cast gives null both when no view is named C and when it was created as another class,
    // so the assertion covers both before the pointer is used.
    auto* c = dynamic_cast<THbfrxShapeView*>(e.Template().FindView(QStringLiteral("C")));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->TriangleDirection, akRight);
}

TEST(HbFrxMemoView, ScaledMemoTurnedAnyOtherWayRaises)
{
    auto m = ScaledMemo(QStringLiteral("Uwaga"), 50);
    m->Rotation = 45;
    QImage img(200, 100, QImage::Format_RGB32);
    QPainter p(&img);
    try {
        m->Draw(p, 1, 1, 0, 0);
        // Reached only if Draw returns normally. A try block is used so that the message can be
        // compared as well as the type.
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Rotation different than: 0, 90, 180, 270 not supported."));
    }
    // an unscaled memo draws any rotation
    THbFrxMemoView plain;
    plain.Width = 50;
    plain.Height = 20;
    plain.Rotation = 45;
    EXPECT_NO_THROW(plain.Draw(p, 1, 1, 0, 0));
}

TEST(HbfrxShapeView, TriangleToTheRightHasItsApexAtHalfHeight)
{
    THbfrxShapeView s;
    s.Shape = skTriangle;
    s.TriangleDirection = akRight;
    s.AbsLeft = 10;
    s.AbsTop = 10;
    s.Width = 80;
    s.Height = 40;
    s.Color = clBlack;
    QImage img(100, 60, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        // The inner scope destroys the painter, which ends painting on the image before its pixels
        // are read.
        QPainter p(&img);
        s.Draw(p, 1, 1, 0, 0);
    }
    auto dark = [&](int x, int y) { return qGray(img.pixel(x, y)) < 128; };
    // The box covers x 10 to 90 and y 10 to 50, so the apex is at (90, 30). At x = 12 the triangle
    // reaches from about y 10.5 to 49.5, which takes in 12 and 48; at x = 85 only from about 28.8
    // to 31.3, which takes in 30 but neither 13 nor 47.
    EXPECT_TRUE(dark(12, 12));    // the left edge is the base
    EXPECT_TRUE(dark(12, 48));
    EXPECT_TRUE(dark(85, 30));    // near the apex, at half height
    EXPECT_FALSE(dark(85, 13));   // the right corners stay empty
    EXPECT_FALSE(dark(85, 47));
}

// The lines of text in a box of a PDF page, through pdftotext (points = pixels x 0.75).
QStringList PdfBoxLines(const QString& pdfFile, double x, double y, double w, double h)
{
    // At 72 dpi one pdftotext pixel is one point, so the crop box can be given in points. The
    // width gets 2 extra because int() cuts fractions off: 230 pixels are 172.5 points and become
    // 174. The final "-" sends the text to standard output.
    const ToolResult r = RunTool(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-layout"), QStringLiteral("-r"), QStringLiteral("72"),
                                  QStringLiteral("-x"), QString::number(int(x * 0.75)), QStringLiteral("-y"),
                                  QString::number(int(y * 0.75)), QStringLiteral("-W"),
                                  QString::number(int(w * 0.75) + 2), QStringLiteral("-H"),
                                  QString::number(int(h * 0.75)), pdfFile, QStringLiteral("-")});
    QStringList lines;
    for (QString line : r.out.split(u'\n')) {
        if (line.startsWith(u'\f'))
            line = line.mid(1);
        // Blank lines are dropped and runs of spaces collapsed, because -layout pads with spaces
        // to imitate positions; what remains compares by words and line breaks alone.
        if (!line.trimmed().isEmpty())
            lines << line.simplified();
    }
    return lines;
}

bool EnsureGuiApp()
{
    // These are static because QGuiApplication keeps referring to argc and argv for as long as it
    // exists.
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        // Must be set before the application is constructed, since that is when Qt picks its
        // platform plugin; offscreen needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);   // never destroyed: Qt's statics may be gone by then
    }
    // False when the existing instance is a plain QCoreApplication, which cannot be replaced here;
    // the callers then skip.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

TEST(PagePainter, PictureAndPdfPutTheSameWordsOnTheSameLines)
{
    if (!EnsureGuiApp())
        GTEST_SKIP() << "another application object exists";
    RegisterPrintprogReportsTypes();
    TfrxReportEngine e;
    e.LoadFromString(R"(<report><page><band type="ReportTitle" Height="400">
      <view class="TfrxMemoView" Left="0" Top="0" Width="230" Height="150" Font.Size="11"
        >Przesyłka wagonowa z Gdańska do Wrocławia, nadawca zgłasza ładunek węgla kamiennego w luzem; uwagi przewoźnika: brak.</view>
      <view class="TfrxMemoView" Left="300" Top="0" Width="160" Height="120" HAlign="haRight" Font.Style="[fsBold]"
        >Stacja przeznaczenia Poznań Franowo tor odstawczy numer siedem</view>
      <view class="TfrxMemoView" Left="0" Top="200" Width="400" Height="60" HAlign="haCenter" Font.Size="14"
        >Wykaz wagonów [1+1]</view>
    </band></page></report>)");
    e.PrepareReport();
    TfrxReportPage& page = *e.PreparedPages().Pages.at(0);

    // the picture
    QTemporaryDir dir;
    const QImage img = frxRenderPage(page, 96);
    ASSERT_TRUE(img.save(dir.filePath(QStringLiteral("page.png"))));
    // The region lies over the upper part of the first memo; counting dark pixels there shows that
    // text was really painted.
    int darkPixels = 0;
    for (int y = 30; y < 120; ++y)
        for (int x = 30; x < 260; ++x)
            darkPixels += qGray(img.pixel(x, y)) < 128;
    EXPECT_GT(darkPixels, 200);

    // the painter's lines, read back from Qt's PDF of the painted page, and
    // the PDF writer's, one memo at a time
    TfrxQtPDFExport qt;
    qt.FileName = dir.filePath(QStringLiteral("painted.pdf"));
    ASSERT_TRUE(frxExport(e.PreparedPages(), qt));
    const QByteArray pdf = Export(e.PreparedPages(), [](THbfrxPDFExport& f) { f.Compressed = false; });
    const QString pdfFile = Save(dir, pdf, QStringLiteral("page.pdf"));
    // Each box is a memo's Left and Top plus the page margin of 10 mm, which is 37.8 pixels at 96
    // dpi: the second memo starts at 300 + 37.8 = 337.8.
    const struct Box {
        double x, y, w, h;
    } boxes[] = {{37.8, 37.8, 230, 150}, {337.8, 37.8, 160, 120}, {37.8, 237.8, 400, 60}};
    QStringList painted, fromPdf;
    // The first two memos stand side by side, so reading the whole page with -layout would join
    // their lines.
    for (const Box& b : boxes) {
        painted << PdfBoxLines(qt.FileName, b.x, b.y, b.w, b.h);
        fromPdf << PdfBoxLines(pdfFile, b.x, b.y, b.w, b.h);
    }
    // Two empty lists would compare equal, so a minimum number of lines is required first.
    ASSERT_GE(painted.size(), 6);
    EXPECT_EQ(fromPdf, painted);
    EXPECT_TRUE(painted.contains(QStringLiteral("Wykaz wagonów 2")));
}

// Ink of each text line of a page picture: the rows with dark pixels grouped
// into lines, and the leftmost and rightmost dark column of each.
struct InkLine {
    // All four bounds are inclusive pixel positions in the image.
    int top, bottom, left, right;
};

QList<InkLine> InkLines(const QImage& img, const QRect& area)
{
    QList<InkLine> lines;
    bool in = false;
    for (int y = area.top(); y <= area.bottom() + 1; ++y) {
        // Columns are never negative, so r staying at -1 marks a row without ink.
        int l = INT_MAX, r = -1;
        if (y <= area.bottom())
            for (int x = area.left(); x <= area.right(); ++x)
                if (qGray(img.pixel(x, y)) < 160) {
                    l = std::min(l, x);
                    r = std::max(r, x);
                }
        if (r >= 0) {
            // A row without ink ends the current line, so the next inked row opens a new one. Rows
            // 10 and 11 with ink in columns 5 to 9 and 3 to 8 give one line with top 10, bottom
            // 11, left 3 and right 9.
            if (!in) {
                lines.append({y, y, l, r});
                in = true;
            } else {
                InkLine& cur = lines.last();
                cur.bottom = y;
                cur.left = std::min(cur.left, l);
                cur.right = std::max(cur.right, r);
            }
        } else {
            in = false;
        }
    }
    return lines;
}

TEST(PagePainter, LinesMatchPopplersRenderingOfThePdf)
{
    if (!EnsureGuiApp())
        GTEST_SKIP() << "another application object exists";
    const QString text = QStringLiteral(
        "Przesyłka wagonowa z Gdańska do Wrocławia: nadawca zgłasza ładunek węgla kamiennego luzem, masa netto "
        "pięćdziesiąt osiem ton; uwagi przewoźnika brak, plomby założone na obu stronach wagonu.");
    TfrxReport report;
    TfrxReportPage* page = report.AddPage(TfrxReportPage::A4(0));
    const int sizes[] = {8, 10, 11, 12};
    // Four rows 240 pixels apart, one per font size, with regular text on the left and bold on the
    // right.
    for (int i = 0; i < 4; ++i) {
        TfrxMemoView* m = AddMemo(*page, 40, 40 + i * 240, 330, 200, text, QStringLiteral("Liberation Sans"), sizes[i]);
        m->Font.Size = sizes[i];
        AddMemo(*page, 420, 40 + i * 240, 330, 200, text, QStringLiteral("Liberation Sans"), sizes[i])->Font.Style = fsBold;
    }
    QTemporaryDir dir;
    const QImage ours = frxRenderPage(*page, 96);
    ours.save(dir.filePath(QStringLiteral("ours.png")));
    const QString pdfFile = Save(dir, Export(report), QStringLiteral("p.pdf"));
    // The resolution matches frxRenderPage above, so pixels correspond one to one. With
    // -singlefile the output is named poppler.png, without a page number.
    const ToolResult r = RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                                                              QStringLiteral("-singlefile"), pdfFile,
                                                              dir.filePath(QStringLiteral("poppler"))});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QImage theirs(dir.filePath(QStringLiteral("poppler.png")));
    // Also catches a picture that failed to load, whose size is empty. The same rectangles are
    // applied to both images below, so their sizes have to agree.
    ASSERT_EQ(theirs.size(), ours.size());
    int compared = 0;
    for (int i = 0; i < 4; ++i)
        for (int column = 0; column < 2; ++column) {
            // Each area leaves a little room around its memo without touching the neighbours: the
            // left one ends at x 389 and the right one begins at 410.
            const QRect area(30 + column * 380, 35 + i * 240, 360, 215);
            const QList<InkLine> a = InkLines(ours, area), b = InkLines(theirs, area);
            // Lines are paired by index, so unequal counts must stop the test before b[k] is read.
            ASSERT_EQ(a.size(), b.size()) << "size " << sizes[i] << " column " << column;
            ASSERT_GE(a.size(), 3);
            for (qsizetype k = 0; k < a.size(); ++k) {
                const QString where = QStringLiteral("%1 pt, column %2, line %3").arg(sizes[i]).arg(column).arg(k);
                // Two pixels of difference are allowed on each side, as two renderers do not
                // smooth glyph edges identically.
                EXPECT_LE(std::abs(a[k].left - b[k].left), 2) << where.toStdString();
                EXPECT_LE(std::abs(a[k].right - b[k].right), 2) << where.toStdString();
                EXPECT_LE(std::abs(a[k].top - b[k].top), 2) << where.toStdString();
                EXPECT_LE(std::abs(a[k].bottom - b[k].bottom), 2) << where.toStdString();
                ++compared;
            }
        }
    // Eight blocks of at least three lines each make 24 or more comparisons.
    EXPECT_GT(compared, 20);
}

} // namespace
