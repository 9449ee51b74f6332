// The memo that scales its text to its box, the triangle that points any
// way, and the page painter against the PDF writer: the same words on the
// same lines.

#include "PdfTestSupport.h"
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
    m->SetScaleHorizontalAuto(true);
    m->Width = room + m->HorizontalGaps();
    return m;
}

TEST(HbFrxMemoView, AutomaticScaleFitsTheTextToItsBox)
{
    auto probe = ScaledMemo(QStringLiteral("Stacja nadania"), 100);
    const double t = probe->CalcTextWidth(frxDrawText());
    ASSERT_GT(t, 10);
    struct Case {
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
    m.SetScaleHorizontalAuto(true);
    m.SetAutoWidth(true);
    EXPECT_FALSE(m.ScaleHorizontalAuto);
    // through a template the same setters run
    RegisterPrintprogReportsTypes();
    TfrxView& v = m;
    frxSetViewProperty(v, QStringLiteral("ScaleHorizontalAuto"), QStringLiteral("True"));
    frxSetViewProperty(v, QStringLiteral("WordWrap"), QStringLiteral("True"));
    EXPECT_FALSE(m.ScaleHorizontalAuto);
}

TEST(HbFrxMemoView, StoredOnlyWhenNotDefault)
{
    RegisterPrintprogReportsTypes();
    TfrxReportEngine e;
    e.LoadFromString(R"(<report><page><band type="ReportTitle" Height="20">
        <view class="THbFrxMemoView" Name="A" Width="50" Height="20" ScaleHorizontal="80"/>
        <view class="THbFrxMemoView" Name="B" Width="50" Height="20" ScaleHorizontalAuto="True" ScaleHorizontalAutoMax="150"/>
        <view class="THbfrxShapeView" Name="C" Width="50" Height="20" Shape="skTriangle" TriangleDirection="akRight"/>
      </band></page></report>)");
    const QString xml = QString::fromUtf8(e.Template().SaveToString());
    EXPECT_TRUE(xml.contains(QLatin1String("ScaleHorizontal=\"80\"")));
    EXPECT_TRUE(xml.contains(QLatin1String("ScaleHorizontalAuto=\"True\" ScaleHorizontalAutoMax=\"150\"")));
    EXPECT_EQ(xml.count(QLatin1String("ScaleHorizontal=")), 1);   // not for B, whose scale is automatic
    EXPECT_TRUE(xml.contains(QLatin1String("TriangleDirection=\"akRight\"")));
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
        QPainter p(&img);
        s.Draw(p, 1, 1, 0, 0);
    }
    auto dark = [&](int x, int y) { return qGray(img.pixel(x, y)) < 128; };
    EXPECT_TRUE(dark(12, 12));    // the left edge is the base
    EXPECT_TRUE(dark(12, 48));
    EXPECT_TRUE(dark(85, 30));    // near the apex, at half height
    EXPECT_FALSE(dark(85, 13));   // the right corners stay empty
    EXPECT_FALSE(dark(85, 47));
}

// Records what a QPainter draws as text: each run with its baseline.
class TextRecorder : public QPaintDevice {
public:
    struct Run {
        QPointF at;
        QString text;
    };
    QList<Run> runs;

    class Engine : public QPaintEngine {
    public:
        explicit Engine(TextRecorder* r) : QPaintEngine(QPaintEngine::AllFeatures), rec(r) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& s) override
        {
            if (s.state() & QPaintEngine::DirtyTransform)
                transform = s.transform();
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override
        {
            rec->runs.append({transform.map(p), item.text()});
        }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        Type type() const override { return QPaintEngine::User; }
        TextRecorder* rec;
        QTransform transform;
    };
    Engine engine{this};
    QPaintEngine* paintEngine() const override { return const_cast<Engine*>(&engine); }
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return 794;
        case PdmHeight: return 1123;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 1;
        }
    }
};

TEST(PagePainter, PictureAndPdfPutTheSameWordsOnTheSameLines)
{
    std::unique_ptr<QGuiApplication> app;
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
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
    int darkPixels = 0;
    for (int y = 30; y < 120; ++y)
        for (int x = 30; x < 260; ++x)
            darkPixels += qGray(img.pixel(x, y)) < 128;
    EXPECT_GT(darkPixels, 200);

    // the painter's lines: runs grouped by memo and baseline, top to bottom
    struct Box {
        double x, y, w, h;
    } boxes[] = {{37.8, 37.8, 230, 150}, {337.8, 37.8, 160, 120}, {37.8, 237.8, 400, 60}};
    TextRecorder rec;
    {
        QPainter p(&rec);
        frxPaintPage(p, page);
    }
    std::map<std::pair<int, int>, QStringList> byLine;   // (memo, baseline) -> words
    for (const auto& r : rec.runs) {
        int box = -1;
        for (int i = 0; i < 3 && box < 0; ++i)
            if (QRectF(boxes[i].x - 1, boxes[i].y, boxes[i].w + 2, boxes[i].h).contains(r.at))
                box = i;
        ASSERT_GE(box, 0) << r.text.toStdString();
        byLine[{box, int(std::lround(r.at.y()))}] << r.text.split(u' ', Qt::SkipEmptyParts);
    }
    QStringList painted;
    for (const auto& [key, words] : byLine)
        painted << words.join(u' ');
    ASSERT_GE(painted.size(), 6);

    // the PDF's lines through an independent reader
    const QByteArray pdf = Export(e.PreparedPages(), [](THbfrxPDFExport& f) { f.Compressed = false; });
    const QString pdfFile = dir.filePath(QStringLiteral("page.pdf"));
    QFile f(pdfFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pdf);
    f.close();
    // one memo at a time, cropped to its box (points = pixels x 0.75)
    QStringList fromPdf;
    for (const Box& b : boxes) {
        const ToolResult r = RunTool(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-layout"), QStringLiteral("-r"), QStringLiteral("72"),
                                      QStringLiteral("-x"), QString::number(int(b.x * 0.75)), QStringLiteral("-y"),
                                      QString::number(int(b.y * 0.75)), QStringLiteral("-W"),
                                      QString::number(int(b.w * 0.75) + 2), QStringLiteral("-H"),
                                      QString::number(int(b.h * 0.75)), pdfFile, QStringLiteral("-")});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        for (const QString& line : r.out.split(u'\n'))
            if (!line.trimmed().isEmpty() && !line.startsWith(u'\f'))
                fromPdf << line.simplified();
            else if (line.startsWith(u'\f') && !line.mid(1).trimmed().isEmpty())
                fromPdf << line.mid(1).simplified();
    }
    EXPECT_EQ(fromPdf, painted);
    EXPECT_TRUE(painted.contains(QStringLiteral("Wykaz wagonów 2")));
}

} // namespace
