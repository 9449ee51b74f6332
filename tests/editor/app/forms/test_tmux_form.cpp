// rv in a tmux pane opens the test kind's workbook in its form window: the
// mask with its included header and the first document's values; Ctrl+PgDn
// past the end adds a fourth document; the horizontal bar shifts only the
// band lines while the band's table lines follow; the save question on
// quitting.

#include "textui/TmuxSession.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString Quote(const QString& s)
{
    QString q = s;
    q.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

// The rows of the form window: from its top frame line to its bottom one.
QStringList WindowRows(const QString& screen)
{
    const QStringList all = screen.split(QLatin1Char('\n'));
    QStringList rows;
    bool in = false;
    for (const QString& r : all) {
        if (r.startsWith(QStringLiteral("╔")))
            in = true;
        if (in)
            rows << r;
        if (in && r.startsWith(QStringLiteral("╚")))
            break;
    }
    return rows;
}

}  // namespace

TEST(RvFormWindow, OpensTheTestKindBandScrollsAndCtrlPgDnAddsADocument)
{
    if (QStandardPaths::findExecutable("tmux").isEmpty())
        GTEST_SKIP() << "tmux is not installed";
    QTemporaryDir dir;
    const QString profile = dir.filePath(QStringLiteral("common/Velmora/Carvantis/Test"));
    ASSERT_TRUE(QDir().mkpath(profile));
    {
        QFile ini(dir.filePath(QStringLiteral("common/Velmora/Carvantis/Carvantis.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Main]\nProfil=Test\n");
    }
    ASSERT_TRUE(QFile::copy(QStringLiteral(RV_DSK_DEFAULT), profile + QStringLiteral("/rv.dsk")));
    QFile::setPermissions(profile + QStringLiteral("/rv.dsk"), QFile::ReadOwner | QFile::WriteOwner);
    const QString sht = dir.filePath(QStringLiteral("test3.sht"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(CARV_FIXTURES_DIR "/editor/app/forms/test3.sht"), sht));
    QFile::setPermissions(sht, QFile::ReadOwner | QFile::WriteOwner);

    TTmuxSession t(QStringLiteral("carv-form"));
    const QString cmd = QStringLiteral("HB_COMMON_APPDATA=%1 HB_APPDIR=%2 XDG_CONFIG_HOME=%3 %4 %5; echo EXITED:$?; sleep 60")
                            .arg(Quote(dir.filePath(QStringLiteral("common"))), Quote(QStringLiteral(RV_FORMS_APPDIR)),
                                 Quote(dir.filePath(QStringLiteral("config"))), Quote(QStringLiteral(RV_EXE)), Quote(sht));
    t.Run({"new-session", "-d", "-s", "t", "-x", "100", "-y", "30", "sh", "-c", cmd});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Nr dokumentu:  D-001"))) << t.Screen().toStdString();

    QStringList w = WindowRows(t.Screen());
    ASSERT_GE(w.size(), 16) << t.Screen().toStdString();
    EXPECT_TRUE(w[0].contains(QStringLiteral("test3.sht"))) << w[0].toStdString();
    EXPECT_TRUE(w[1].startsWith(QStringLiteral("║ FORMULARZ PRÓBNY TEST3 – nagłówek dołączony"))) << w[1].toStdString();
    EXPECT_TRUE(w[2].startsWith(QStringLiteral("║═════"))) << w[2].toStdString();
    EXPECT_TRUE(w[3].startsWith(QStringLiteral("║ Nadawca:    Zakład Próbny Łódź"))) << w[3].toStdString();
    EXPECT_TRUE(w[5].startsWith(QStringLiteral("║ Stacja nadania:  Łódź Olechów        Stacja przeznaczenia:  Gdynia Port")))
        << w[5].toStdString();
    EXPECT_TRUE(w[7].startsWith(QStringLiteral("║ Lp|Numer wagonu |Masa netto  |Towar"))) << w[7].toStdString();
    EXPECT_TRUE(w[8].startsWith(QStringLiteral("║  1 315478120034 |24500       |Nawozy sztuczne"))) << w[8].toStdString();
    EXPECT_TRUE(w[14].startsWith(QStringLiteral("║ Podpis:   Jan Kowalski"))) << w[14].toStdString();
    EXPECT_TRUE(w[15].contains(QStringLiteral(" 1:3 ═[← P][N →]"))) << w[15].toStdString();

    // the mask's text and the fields' values in colours of their own
    for (const QString& row : t.Run({"capture-pane", "-e", "-p", "-t", "t"}).split(QLatin1Char('\n')))
        if (row.contains(QStringLiteral("Nadawca:"))) {
            EXPECT_TRUE(row.contains(QStringLiteral("\x1b[30m Nadawca:"))) << row.toStdString();
            EXPECT_TRUE(row.contains(QStringLiteral("\x1b[44m Zakład Próbny Łódź"))) << row.toStdString();
        }

    // past the last document: a fourth, a copy of the third
    t.Keys({"C-NPage", "C-NPage"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral(" 3:3 "))) << t.Screen().toStdString();
    t.Keys({"C-NPage"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral(" 4:4 "))) << t.Screen().toStdString();
    w = WindowRows(t.Screen());
    EXPECT_TRUE(w[1].contains(QStringLiteral("Nr dokumentu:  D-003"))) << w[1].toStdString();
    EXPECT_TRUE(w[14].startsWith(QStringLiteral("║ Podpis:   Piotr Zieliński"))) << w[14].toStdString();

    // back to the first, then a click on the bar's page area to the right
    t.Keys({"C-PPage", "C-PPage", "C-PPage"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral(" 1:4 "))) << t.Screen().toStdString();
    const QStringList before = WindowRows(t.Screen());
    const QStringList screen = t.Screen().split(QLatin1Char('\n'));
    const int barRow = int(screen.indexOf(before.back()));
    ASSERT_GE(barRow, 0);
    const QString press = QStringLiteral("\x1b[<0;70;%1M").arg(barRow + 1);
    const QString release = QStringLiteral("\x1b[<0;70;%1m").arg(barRow + 1);
    t.Run({"send-keys", "-t", "t", "-l", press});
    t.Run({"send-keys", "-t", "t", "-l", release});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("|Koniec pasma"))) << t.Screen().toStdString();
    w = WindowRows(t.Screen());
    for (int y : {1, 2, 3, 4, 5, 6, 13, 14})
        EXPECT_EQ(w[y], before[y]) << "row " << y << " moved: " << w[y].toStdString();
    EXPECT_TRUE(w[7].startsWith(QStringLiteral("║ Lp| |Nadawca wagonu                  |Uwagi do wagonu"))) << w[7].toStdString();
    EXPECT_TRUE(w[8].startsWith(QStringLiteral("║  1  |Zakłady Azotowe Puławy          |ostatnia kolumna wiersza 1")))
        << w[8].toStdString();
    EXPECT_TRUE(w[9].startsWith(QStringLiteral("║  2  |Kopalnia Jaśmin                 |ostatnia kolumna wiersza 2")))
        << w[9].toStdString();

    // quitting asks to save the changed workbook; No keeps the file as it was
    t.Keys({"M-x"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Czy na pewno zakończyć pracę z programem?"))) << t.Screen().toStdString();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Dokumenty zostały zmienione. Czy zapisać"))) << t.Screen().toStdString();
    t.Keys({"Right", "Enter"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("EXITED:0"))) << t.Screen().toStdString();
    QFile f(sht);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("Ilosc=\"3\""));
}
