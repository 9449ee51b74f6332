// The developer tool rvdsk run as a developer runs it.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct TRun {
    int Rc;
    QString Out, Err;
};

TRun Rvdsk(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(RVDSK_EXE), args);
    p.waitForFinished(30000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

TEST(Rvdsk, AVersion397FileIsUpgradedFromStep430AndSavedInThisVersion)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("p.dsk");
    ASSERT_EQ(Rvdsk({"init", file}).Rc, 0);
    ASSERT_EQ(Rvdsk({"set-version", file, "397"}).Rc, 0);
    EXPECT_EQ(Rvdsk({"get", file, "Naglowek.Wersja"}).Out, "397\n");
    const TRun load = Rvdsk({"load", file, "--trace", "--res", TEXTUI_RESOURCE_FILE});
    ASSERT_EQ(load.Rc, 0) << load.Err.toStdString();
    QStringList steps;
    for (const QString& line : load.Out.split(u'\n'))
        if (line.startsWith("upgrade "))
            steps << line.mid(8);
    EXPECT_EQ(steps, QStringList({"v<430", "v<433", "v<460", "v<500", "v<511", "v<520", "v<530", "v<541", "v<574",
                                  "v<590", "v<596"}));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(bytes.size(), 14976);
    EXPECT_EQ(bytes.left(8), QByteArray("\x05RVDSK\xBD\x02", 8));
}

TEST(Rvdsk, GetReadsNamedFieldsAndTableEntries)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("p.dsk");
    ASSERT_EQ(Rvdsk({"init", file}).Rc, 0);
    struct TCase {
        QString Pole, Wartosc;
        int Rc;
    };
    const TCase cases[] = {
        {"WidokCIM2006.Czcionki4", "2|2|2|2|0|2|2|2|2|2\n", 0},
        {"widokcim2006.czcionki4[4]", "0\n", 0},
        {"WidokSMGS2015Annex.Odstepy1", "100\n", 0},
        {"WidokSMGS2015.Inne", "3\n", 0},
        {"Naglowek.Stala1", "688\n", 0},
        {"Palety.Palety[2]", "7007070f", 0},
        {"Brak.Pole", "", 1},
        {"WidokCIM2006.Brak", "", 1},
        {"WidokCIM2006.Czcionki4[10]", "", 1},
        {"WidokCIM2006", "", 1},
    };
    for (const TCase& c : cases) {
        const TRun r = Rvdsk({"get", file, c.Pole});
        EXPECT_EQ(r.Rc, c.Rc) << c.Pole.toStdString();
        if (c.Pole.startsWith("Palety"))
            EXPECT_TRUE(r.Out.startsWith(c.Wartosc)) << r.Out.toStdString();
        else
            EXPECT_EQ(r.Out, c.Wartosc) << c.Pole.toStdString();
    }
}

TEST(Rvdsk, RefusesFilesOfAnotherSize)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("x.dsk");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(100, 'x'));
    f.close();
    EXPECT_EQ(Rvdsk({"get", file, "Naglowek.Wersja"}).Rc, 1);
    EXPECT_EQ(Rvdsk({"set-version", file, "400"}).Rc, 1);
    const TRun load = Rvdsk({"load", file});
    EXPECT_EQ(load.Rc, 1);
    EXPECT_TRUE(load.Out.contains("Brak pliku z parametrami programu"));
    EXPECT_EQ(f.size(), 100) << "left as it was";
}

}  // namespace
