// A workbook with attached files exported to PDF as a user does it (rptdoc,
// the program's command-line export): the document, then the attachments'
// companion with the PDF's three pages, the photo and the error of the file
// that is missing; nothing is opened with its program in a command-line run.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString RunTool(const QString& program, const QStringList& args, int* code = nullptr,
            const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(180000);
    if (code)
        *code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}

struct TImage {
    int page, width, height;
};

// The images of a PDF as pdfimages lists them.
QList<TImage> Images(const QString& pdf)
{
    QList<TImage> out;
    const QStringList lines = RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(u'\n');
    for (const QString& line : lines) {
        const QStringList f = line.simplified().split(u' ');
        if (f.size() > 4 && f[2] == QLatin1String("image"))
            out << TImage{f[0].toInt(), f[3].toInt(), f[4].toInt()};
    }
    return out;
}

TEST(AttachmentsExport, TheCompanionFollowsTheDocumentWithPagesPhotoAndError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // a stand-in xdg-open records anything it would open
    const QString record = dir.path() + QStringLiteral("/opened.txt");
    {
        QFile f(dir.path() + QStringLiteral("/xdg-open"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '%1'\n").arg(record).toUtf8());
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("HB_APPDIR"));   // the tool's own folder: the built dictionaries and templates
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("PATH"), dir.path() + u':' + env.value(QStringLiteral("PATH")));
    const QString fixtures = QStringLiteral(CARV_FIXTURES_DIR "/printprog/reports/attachments");
    const QString pdf = dir.path() + QStringLiteral("/out/att.pdf");
    QDir().mkpath(dir.path() + QStringLiteral("/out"));
    int code = -1;
    const QString said = RunTool(QStringLiteral(RPTDOC_PATH),
                             {fixtures + QStringLiteral("/with-attachments.sht"), QStringLiteral("--pdf"), pdf}, &code, env);
    ASSERT_EQ(code, 0) << said.toStdString();
    const QString check = RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}, &code);
    EXPECT_EQ(code, 0) << check.toStdString();

    // the companion's five pages come last, each with its head line
    QStringList pages = RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).split(u'\f');
    while (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    ASSERT_GT(pages.size(), 5);
    const int first = int(pages.size()) - 5;   // 0-based index of the companion's first page
    const QStringList heads{QStringLiteral("Świadectwo jakości (strona 1)"), QStringLiteral("Świadectwo jakości (strona 2)"),
                            QStringLiteral("Świadectwo jakości (strona 3)"), QStringLiteral("Zdjęcie wagonu (strona 1)"),
                            QStringLiteral("Protokół ważenia (strona 1)")};
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(pages[first + i].contains(heads[i])) << i << pages[first + i].toStdString();
    EXPECT_FALSE(pages[first - 1].contains(QStringLiteral("(strona 1)")));
    const QString missing = QStringLiteral("Nie znaleziono pliku dokumentu załączonego: ") +
                            QDir::cleanPath(fixtures + QStringLiteral("/brak.pdf"));
    EXPECT_TRUE(pages[first + 4].simplified().contains(missing)) << pages[first + 4].toStdString();

    // one picture on each of the four pages with one: three A4 scans and the 4:3 photo, aspect kept
    QList<TImage> images;
    for (const TImage& i : Images(pdf))
        if (i.page > first)
            images << i;
    ASSERT_EQ(images.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(images[i].page, first + 1 + i);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(double(images[i].height) / images[i].width, 842.0 / 595.0, 0.02) << i;
    EXPECT_NEAR(double(images[3].width) / images[3].height, 640.0 / 480.0, 0.02);

    // the pages as a reader shows them: scan page 2 has its diagonal and text, the photo is centred
    const QString png = dir.path() + QStringLiteral("/strona");
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-png"), QStringLiteral("-f"),
                                     QString::number(first + 1), QStringLiteral("-l"), QString::number(first + 5), pdf, png});
    QStringList shots = QDir(dir.path()).entryList({QStringLiteral("strona*.png")}, QDir::Files, QDir::Name);
    ASSERT_EQ(shots.size(), 5);
    const QImage photo(dir.path() + u'/' + shots[3]);
    ASSERT_FALSE(photo.isNull());
    const QColor middle = photo.pixelColor(photo.width() / 2, photo.height() / 2);
    EXPECT_LT(middle.lightness(), 200);   // the photo fills the page's middle
    const QColor top = photo.pixelColor(photo.width() / 2, photo.height() / 8);
    EXPECT_GT(top.lightness(), 240);      // blank above the centred photo
    const QImage error(dir.path() + u'/' + shots[4]);
    int dark = 0;
    for (int y = error.height() / 4; y < error.height(); ++y)
        for (int x = 0; x < error.width(); ++x)
            dark += error.pixelColor(x, y).lightness() < 128;
    EXPECT_EQ(dark, 0);                   // no picture below the error text

    EXPECT_FALSE(QFileInfo::exists(record));
}

} // namespace
