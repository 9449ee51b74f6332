// The wagon-lengths and wagon-series files of the data folder: the scrambled
// lengths file read back entry by entry as its reader will read it, the
// builder's refusals, and the series file's columns.
#include "editor/model/uRvAppIntf.h"
#include "framework/HbCrypt.h"
#include "platform/rtl/AnsiCodePage.h"
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray ReadAll(const QString& AName)
{
    QFile f(AName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList SourceRows()
{
    QStringList rows;
    for (const QString& l : QString::fromUtf8(ReadAll(QStringLiteral(CARV_DATA_SOURCES "/wagony/dlugosci.txt"))).split(u'\n'))
        if (!l.trimmed().isEmpty() && !l.startsWith(u'#'))
            rows << l;
    return rows;
}

int Rvwagony(const QStringList& AArgs, QString* AErr = nullptr)
{
    QProcess p;
    p.start(QStringLiteral(RVWAGONY_EXE), AArgs);
    if (!p.waitForFinished(30000))
        return -1;
    if (AErr)
        *AErr = QString::fromUtf8(p.readAllStandardError());
    return p.exitCode();
}

}  // namespace

TEST(WagonLengths, TheShippedFileUnscramblesToItsSourceRows)
{
    // the file named by text 9157 in the masks folder
    const QString name = LoadRvAppTeksty(QStringLiteral(TEXTUI_RESOURCE_FILE))->Tekst(9157);
    const QByteArray data = ReadAll(QStringLiteral(CARV_DATA_DIR "/Maski/") + name);
    ASSERT_FALSE(data.isEmpty()) << name.toStdString();
    QStringList entries;
    qsizetype pos = 0;
    while (pos < data.size()) {
        const int n = uint8_t(data[pos]);
        ASSERT_LE(pos + 1 + n + 2, data.size());
        const QString text = AnsiToString(CaesarRecursiveDecode(data.mid(pos + 1, n)));
        EXPECT_EQ(data.mid(pos + 1 + n, 2), QByteArray("\r\n"));
        // the reader's columns
        EXPECT_EQ(text.mid(16, 5).toInt() > 0, true) << text.toStdString();
        EXPECT_LE(text.mid(0, 7), text.mid(8, 7)) << text.toStdString();
        entries << text;
        pos += 1 + n + 2;
    }
    EXPECT_EQ(entries, SourceRows());
    EXPECT_TRUE(entries.join(u'\n').contains(QStringLiteral("węglarka")));  // Polish letters kept
}

TEST(WagonLengths, BuilderRefusesEntriesTheReaderWouldMisread)
{
    struct Row {
        const char* Source;
        const char* Error;
    } rows[] = {
        {"5350000 5350999 1404 węglarka\n", "src.txt:1: expected"},     // length of five digits
        {"535000 5350999 01404 węglarka\n", "src.txt:1: expected"},     // key of seven digits
        {"# x\n5350999 5350000 01404 węglarka\n", "src.txt:2: the range ends before it starts"},
        {"5350000 5350999 01404 вагон\n", "src.txt:1: a character the ANSI code page does not hold"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Source);
        QTemporaryDir dir;
        QFile src(dir.filePath(QStringLiteral("src.txt")));
        ASSERT_TRUE(src.open(QIODevice::WriteOnly));
        src.write(r.Source);
        src.close();
        QString err;
        EXPECT_EQ(Rvwagony({QStringLiteral("build"), src.fileName(), dir.filePath(QStringLiteral("out"))}, &err), 1);
        EXPECT_TRUE(err.contains(QString::fromUtf8(r.Error))) << err.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out"))));
    }
    // a file cut inside an entry is reported, not read past its end
    QTemporaryDir dir;
    QFile cut(dir.filePath(QStringLiteral("cut")));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(QByteArray("\x20" "abc", 4));
    cut.close();
    QString err;
    EXPECT_EQ(Rvwagony({QStringLiteral("dump"), cut.fileName()}, &err), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("runs past the end"))) << err.toStdString();
}

TEST(WagonSeries, TheShippedFileHoldsEntriesInTheReadersColumns)
{
    const QByteArray data = ReadAll(QStringLiteral(CARV_DATA_DIR "/Maski/SERIE.TXT"));
    ASSERT_TRUE(data.startsWith("\xEF\xBB\xBF"));  // read as UTF-8 by its mark
    int entries = 0;
    for (QString line : QString::fromUtf8(data.mid(3)).split(QStringLiteral("\r\n"))) {
        if (line.size() < 48)
            continue;  // the reader skips it as well
        ++entries;
        bool okFrom = false, okTo = false;
        line.mid(1, 7).toInt(&okFrom);
        line.mid(10, 7).toInt(&okTo);
        EXPECT_TRUE(okFrom && okTo) << line.toStdString();
        EXPECT_LE(line.mid(1, 7), line.mid(10, 7));
        EXPECT_FALSE(line.mid(39, 8).trimmed().isEmpty()) << line.toStdString();
    }
    EXPECT_GT(entries, 0);
}
