// The page painter where the program has no windowing system (only a
// QCoreApplication): text drawn by the faces' own outlines; and a view that
// throws leaves the painter as it found it.

#include "platform/report/PagePainter.h"
#include "platform/report/ReportViews.h"
#include "platform/rtl/Exceptions.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

bool EnsureCoreApp()
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "painter-test";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);   // never destroyed: Qt's statics may be gone by then
    }
    return !qobject_cast<QGuiApplication*>(QCoreApplication::instance());
}

TfrxMemoView* AddMemo(TfrxReportPage& page, double x, double y, double w, double h, const QString& text, int size)
{
    auto* m = page.Add<TfrxMemoView>();
    m->AbsLeft = x;
    m->AbsTop = y;
    m->Width = w;
    m->Height = h;
    m->Text = text;
    m->Font.Name = QStringLiteral("Liberation Sans");
    m->Font.Size = size;
    return m;
}

// Dark pixels inside a rectangle of the picture.
int Ink(const QImage& img, const QRect& r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += qGray(img.pixel(x, y)) < 128;
    return n;
}

class TThrowingView : public TfrxView {
public:
    void Draw(QPainter& canvas, double, double, double, double) override
    {
        canvas.translate(500, 500);   // changes made before the failure
        canvas.setClipRect(QRect(0, 0, 1, 1));
        throw Exception(QStringLiteral("widok nie rysuje"));
    }
};

} // namespace

TEST(PagePainterWithoutGui, DrawsTextThroughTheFacesOutlines)
{
    if (!EnsureCoreApp())
        GTEST_SKIP() << "a windowing-system application exists";
    auto page = TfrxReportPage::A4();
    AddMemo(*page, 40, 40, 400, 30, QStringLiteral("Wykaz wagonów Łódź"), 12);
    auto* under = AddMemo(*page, 40, 100, 400, 30, QStringLiteral("podkreślone"), 12);
    under->Font.Style = fsUnderline;
    const QImage img = frxRenderPage(*page, 96);
    EXPECT_GT(Ink(img, QRect(40, 40, 200, 22)), 150);
    EXPECT_EQ(Ink(img, QRect(300, 40, 100, 22)), 0);   // nothing beyond the words
    // the underline: a dark row below the baseline across the word
    int widest = 0;
    for (int y = 112; y < 128; ++y) {
        int run = 0;
        for (int x = 40; x < 200; ++x)
            run += qGray(img.pixel(x, y)) < 128;
        widest = std::max(widest, run);
    }
    EXPECT_GT(widest, 70);
}

TEST(PagePainter, AViewThatThrowsLeavesThePainterBalanced)
{
    EnsureCoreApp();
    auto page = TfrxReportPage::A4();
    AddMemo(*page, 40, 40, 400, 30, QStringLiteral("przed"), 12)->Frame.Typ = ftLeft | ftTop;
    page->Add<TThrowingView>();
    QImage img(800, 1200, QImage::Format_RGB32);
    QPainter p(&img);
    const QTransform before = p.worldTransform();
    EXPECT_THROW(frxPaintPage(p, *page, 1, 3, 4), Exception);
    EXPECT_EQ(p.worldTransform(), before);
    EXPECT_FALSE(p.hasClipping());
    // no state left saved: one restore too many would warn
    static QStringList warnings;
    warnings.clear();
    QtMessageHandler old = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        warnings << m;
    });
    p.end();
    qInstallMessageHandler(old);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
}
