// What the tests of the shipped form templates share: rptdoc exports a
// workbook from a program folder of the test's own, the PDF's words are
// read with their boxes (pdftotext -bbox) and its pages compared with
// reviewed pictures (pdftoppm -r 100).
#pragma once

#include "ReportModuleFixtures.h"

#include "printprog/reports/PrintprogReportsTypes.h"
#include "printprog/shell/options/uQDOpcjePliki.h"

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cmath>

namespace formtest {
constexpr double kPtPerMm = 72.0 / 25.4;

struct TWord {
    QString text;
    double xMin, yMin, xMax, yMax;   // millimetres from the page's top left
};

struct TBox {
    double x, y, w, h;   // text start and box size, millimetres
    double end = -1;     // where a right-aligned text ends, else -1
};

// The word starts at its box's text start (or, right-aligned, ends where
// the box's text ends) within 0.5 mm, its middle within the box's height.
inline bool InBox(const TWord& w, const TBox& b)
{
    const bool across = b.end >= 0 ? std::abs(w.xMax - b.end) <= 0.5 : std::abs(w.xMin - b.x) <= 0.5;
    const double middle = (w.yMin + w.yMax) / 2;
    return across && middle >= b.y - 0.6 - 0.5 && middle <= b.y - 0.6 + b.h + 0.5;
}

inline QString RunTool(const QString& program, const QStringList& args, int* code = nullptr, QString* err = nullptr)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(120000);
    if (code)
        *code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    if (err)
        *err = QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The words of one page (pdftotext -bbox).
inline QList<TWord> PageWords(const QString& pdf, int page)
{
    const QString html = RunTool(QStringLiteral("pdftotext"),
                             {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                              QString::number(page), pdf, QStringLiteral("-")});
    QList<TWord> words;
    QXmlStreamReader r(html);
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"word") {
            const auto a = r.attributes();
            TWord w;
            w.xMin = a.value(QStringLiteral("xMin")).toDouble() / kPtPerMm;
            w.yMin = a.value(QStringLiteral("yMin")).toDouble() / kPtPerMm;
            w.xMax = a.value(QStringLiteral("xMax")).toDouble() / kPtPerMm;
            w.yMax = a.value(QStringLiteral("yMax")).toDouble() / kPtPerMm;
            w.text = r.readElementText();
            words << w;
        }
    }
    return words;
}

// The boxes of a form's positions table by view name.
inline QHash<QString, TBox> PositionsTable(const QString& form)
{
    QFile f(QStringLiteral(CARV_SOURCE_DIR "/data/raporty/") + form + QStringLiteral(".pozycje.txt"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QHash<QString, TBox> boxes;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        const QStringList c = line.split(u'\t');
        if (line.startsWith(u'#') || c.size() < 8 || c[0] == u"widok")
            continue;
        boxes.insert(c[0], TBox{c[3].toDouble(), c[4].toDouble(), c[5].toDouble(), c[6].toDouble(),
                                c.size() > 8 && !c[8].isEmpty() ? c[8].toDouble() : -1});
    }
    return boxes;
}

inline int PageCount(const QString& pdf)
{
    const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Share of pixels whose colour differs by more than 64 in a channel after a
// 3 x 3 box blur of both pictures (a 1-pixel shift of a line is no change).
inline double DifferingShare(const QImage& a0, const QImage& b0)
{
    if (a0.size() != b0.size())
        return 1;
    auto blur = [](const QImage& src) {
        const QImage in = src.convertToFormat(QImage::Format_RGB32);
        QImage out(in.size(), QImage::Format_RGB32);
        for (int y = 0; y < in.height(); ++y)
            for (int x = 0; x < in.width(); ++x) {
                int r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int xx = x + dx, yy = y + dy;
                        if (xx < 0 || yy < 0 || xx >= in.width() || yy >= in.height())
                            continue;
                        const QRgb p = in.pixel(xx, yy);
                        r += qRed(p), g += qGreen(p), b += qBlue(p), ++n;
                    }
                out.setPixel(x, y, qRgb(r / n, g / n, b / n));
            }
        return out;
    };
    const QImage a = blur(a0), b = blur(b0);
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 64 || std::abs(qGreen(p) - qGreen(q)) > 64 ||
                std::abs(qBlue(p) - qBlue(q)) > 64)
                ++differing;
        }
    return double(differing) / (double(a.width()) * a.height());
}

// Page N of a PDF (pdftoppm -r 100) against the reviewed picture of the
// fixtures; CARV_UPDATE_GOLDEN=1 writes the page there instead (to be looked
// at before it is committed).
inline void ExpectPageLikeGolden(const QString& pdf, int page, const QString& golden, const QString& dir)
{
    const QString base = dir + QStringLiteral("/page-%1").arg(page);
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"), QString::number(page),
                                     QStringLiteral("-l"), QString::number(page), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                     pdf, base});
    const QString goldenFile = QStringLiteral(CARV_FIXTURES_DIR "/printprog/reports/forms/") + golden;
    if (qEnvironmentVariableIntValue("CARV_UPDATE_GOLDEN") == 1) {
        QFile::remove(goldenFile);
        ASSERT_TRUE(QFile::copy(base + QStringLiteral(".png"), goldenFile));
        return;
    }
    const QImage shown(base + QStringLiteral(".png"));
    const QImage reviewed(goldenFile);
    ASSERT_FALSE(reviewed.isNull()) << golden.toStdString();
    EXPECT_LT(DifferingShare(shown, reviewed), 0.001)
        << "compare " << base.toStdString() << ".png with " << golden.toStdString();
}

// A program folder with the built dictionaries, the shipped templates and
// configuration objects and, when given, the profile copy of the options.
class ShippedForms : public ::testing::Test {
protected:
    void SetUp() override
    {
        rptest::EnsureApp();
        const QString app = Dir.path();
        QDir().mkpath(app + QStringLiteral("/MetaDane"));
        for (const QFileInfo& f : QDir(QStringLiteral(CARV_BINARY_DIR "/MetaDane")).entryInfoList(QDir::Files))
            QFile::copy(f.filePath(), app + QStringLiteral("/MetaDane/") + f.fileName());
        // the options store with the shipped configuration objects
        QDir().mkpath(app + QStringLiteral("/Parametry"));
        for (const QFileInfo& f : QDir(QStringLiteral(CARV_BINARY_DIR "/programs/pressdeck/Parametry")).entryInfoList(QDir::Files))
            QFile::copy(f.filePath(), app + QStringLiteral("/Parametry/") + f.fileName());
        QDir().mkpath(app + QStringLiteral("/Raporty"));
        for (const QFileInfo& f : QDir(QStringLiteral(CARV_SOURCE_DIR "/data/raporty")).entryInfoList({QStringLiteral("*.xml")}))
            QFile::copy(f.filePath(), app + QStringLiteral("/Raporty/") + f.fileName());
        static const bool once = [] {
            RegisterPrintprogReportsMailTypes();
            RegisterQDOpcjeTypes();
            return true;
        }();
        (void)once;
    }

    void WriteOptions(const std::function<void(TQDOpcje&)>& set)
    {
        TQDOpcje opcje;
        opcje.Ogolne()->Ustawienia = utProfil;
        set(opcje);
        QDOpcjeZapiszKopie(&opcje, TQDOpcjePliki{Dir.path() + u'/' + QDConfigFileName, QString(), QString()}, true);
    }

    // rptdoc FILE --pdf OUT; the PDF's name, or empty after a failure.
    QString Export(const QString& fixture, const QString& name) { return Export(QStringList{fixture}, name); }

    // rptdoc FILE... --pdf OUT: the files' documents in one PDF, in order.
    QString Export(const QStringList& fixtures, const QString& name)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HB_APPDIR"), Dir.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const QString out = Dir.path() + u'/' + name;
        QProcess p;
        p.setProcessEnvironment(env);
        QStringList args;
        for (const QString& f : fixtures)
            args << QStringLiteral(CARV_FIXTURES_DIR "/") + f;
        p.start(QStringLiteral(RPTDOC_PATH), args << QStringLiteral("--pdf") << out);
        p.waitForFinished(120000);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        int code = -1;
        QString err;
        const QString check = RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), out}, &code, &err);
        EXPECT_EQ(code, 0) << check.toStdString() << err.toStdString();
        return out;
    }

    QTemporaryDir Dir;
};

// Ten fields of a form's page (the first unless told) within 0.5 mm of their boxes.
inline void ExpectFieldsInBoxes(const QString& pdf, const QString& form, const std::vector<std::pair<const char*, const char*>>& keys,
                         int page = 1)
{
    const QHash<QString, TBox> table = PositionsTable(form);
    const QList<TWord> words = PageWords(pdf, page);
    for (const auto& [view, word] : keys) {
        ASSERT_TRUE(table.contains(QLatin1String(view))) << view;
        const TBox b = table.value(QLatin1String(view));
        bool found = false;
        for (const TWord& w : words)
            if (w.text == QString::fromUtf8(word) && InBox(w, b))
                found = true;
        EXPECT_TRUE(found) << form.toStdString() << ": " << view << " \"" << word << "\" not at x " << b.x << " mm (end "
                           << b.end << "), y " << b.y << " mm";
    }
}

} // namespace formtest
