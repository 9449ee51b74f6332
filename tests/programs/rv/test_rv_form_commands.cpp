// The form window's edit-bar clipboard buttons and its progress on loads and
// saves, in rv in a tmux pane (what reaches the terminal is also logged, so
// that a progress window shown for a moment can be looked at afterwards).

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

// rv on a copy of the sample consignment notes (three documents) with a
// profile of its own; the pane's output goes to a log from the start.
class RvFormPane {
public:
    RvFormPane() : T(QStringLiteral("carv-rvcmd"))
    {
        const QString profile = Dir.filePath(QStringLiteral("common/Velmora/Carvantis/Test"));
        QDir().mkpath(profile);
        QFile ini(Dir.filePath(QStringLiteral("common/Velmora/Carvantis/Carvantis.ini")));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Main]\nProfil=Test\n");
        ini.close();
        EXPECT_TRUE(QFile::copy(QStringLiteral(RV_DSK_DEFAULT), profile + QStringLiteral("/rv.dsk")));
        QFile::setPermissions(profile + QStringLiteral("/rv.dsk"), QFile::ReadOwner | QFile::WriteOwner);
        File = Dir.filePath(QStringLiteral("lp.sht"));
        EXPECT_TRUE(QFile::copy(QStringLiteral(RV_SAMPLES "/lp-przyklad.sht"), File));
        QFile::setPermissions(File, QFile::ReadOwner | QFile::WriteOwner);
        Log = Dir.filePath(QStringLiteral("pane.log"));
        // rv waits for the log to be attached
        const QString cmd =
            QStringLiteral("while [ ! -e %1 ]; do sleep 0.05; done; HB_COMMON_APPDATA=%2 XDG_CONFIG_HOME=%3 %4 %5; "
                           "echo EXITED:$?; sleep 60")
                .arg(Quote(Log), Quote(Dir.filePath(QStringLiteral("common"))),
                     Quote(Dir.filePath(QStringLiteral("config"))), Quote(QStringLiteral(RV_EXE)), Quote(File));
        T.Run({"new-session", "-d", "-s", "t", "-x", "100", "-y", "30", "sh", "-c", cmd});
        T.Run({"pipe-pane", "-o", "-t", "t", QStringLiteral("cat >> %1").arg(Quote(Log))});
    }
    // What the terminal was sent so far.
    QByteArray Sent() const
    {
        QFile f(Log);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A press and release of the left button at a cell (0-based).
    void Click(int x, int y)
    {
        T.Run({"send-keys", "-t", "t", "-l", QStringLiteral("\x1b[<0;%1;%2M").arg(x + 1).arg(y + 1)});
        T.Run({"send-keys", "-t", "t", "-l", QStringLiteral("\x1b[<0;%1;%2m").arg(x + 1).arg(y + 1)});
    }
    // Clicks the middle of a button of the bars by its text.
    void Button(const QString& text)
    {
        const QStringList rows = T.Screen().split(QLatin1Char('\n'));
        for (int y = 0; y < rows.size(); ++y)
            if (const int x = int(rows[y].indexOf(text)); x >= 0) {
                Click(x + int(text.size()) / 2, y);
                return;
            }
        ADD_FAILURE() << "no button " << text.toStdString() << "\n" << T.Screen().toStdString();
    }
    void Quit()
    {
        T.Keys({"M-x"});
        ASSERT_TRUE(T.WaitFor(QStringLiteral("Czy na pewno zakończyć pracę z programem?"))) << T.Screen().toStdString();
        T.Keys({"Enter"});
        if (T.WaitUntil([](const QString& s) { return s.contains(QStringLiteral("EXITED:")) || s.contains(QStringLiteral("Czy zapisać")); })
            && !T.Screen().contains(QStringLiteral("EXITED:")))
            T.Keys({"Right", "Enter"});
        EXPECT_TRUE(T.WaitFor(QStringLiteral("EXITED:0"))) << T.Screen().toStdString();
    }

    QTemporaryDir Dir;
    QString File, Log;
    TTmuxSession T;
};

bool HaveTmux()
{
    return !QStandardPaths::findExecutable("tmux").isEmpty();
}

}  // namespace

// The sender of the first note copied with "[Kopiuj rubrykę]" is pasted into
// the second note with "[Wklej rubrykę]".
TEST(RvFormCommands, AGroupCopiedFromOneNotePastesIntoTheNext)
{
    if (!HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    RvFormPane p;
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("LIST PRZEWOZOWY"))) << p.T.Screen().toStdString();
    // Ctrl+K box by box: the sender is the fifth
    for (int i = 0; i < 4; ++i)
        p.T.Keys({"C-k"});
    // the buttons show while a box is being edited: wait until the sender's is
    ASSERT_TRUE(p.T.WaitUntil([&](const QString& s) {
        const QStringList rows = s.split(QLatin1Char('\n'));
        const int y = p.T.Flag("cursor_y").toInt();
        return s.contains(QStringLiteral("[Kopiuj rubrykę]")) && y < rows.size()
            && rows[y].contains(QStringLiteral("Nadawca:"));
    })) << p.T.Screen().toStdString();
    p.Button(QStringLiteral("[Kopiuj rubrykę]"));
    p.T.Keys({"C-NPage"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral(" 2:3 "))) << p.T.Screen().toStdString();
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Nadawca:     Kopalnia Węgla"))) << p.T.Screen().toStdString();
    p.Button(QStringLiteral("[Wklej rubrykę]"));
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Nadawca:     Zakłady Chemiczne"))) << p.T.Screen().toStdString();
    EXPECT_TRUE(p.T.Screen().contains(QStringLiteral(" 2:3 ")));
    // the receiver of the second note stays its own
    EXPECT_TRUE(p.T.Screen().contains(QStringLiteral("Odbiorca:    Elektrociepłownia Żerań"))) << p.T.Screen().toStdString();
    p.Quit();
}

// Reading and writing the workbook move the progress window's bar to its end.
TEST(RvFormCommands, LoadingAndSavingShowTheirProgress)
{
    if (!HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    RvFormPane p;
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("LIST PRZEWOZOWY"))) << p.T.Screen().toStdString();
    const QByteArray loaded = p.Sent();
    const qsizetype read = loaded.indexOf(QStringLiteral("Odczyt pliku: ").toUtf8());
    ASSERT_GE(read, 0);
    EXPECT_GT(loaded.indexOf("100%", read), read);

    p.T.Keys({"Enter"});
    p.T.Keys({"-l", "Kutno"});
    ASSERT_TRUE(p.T.WaitFor(QStringLiteral("Droga przewozu:    Kutno"))) << p.T.Screen().toStdString();
    p.T.Keys({"C-F2"});
    ASSERT_TRUE(p.T.WaitUntil([&](const QString&) {
        QFile f(p.File);
        return f.open(QIODevice::ReadOnly) && f.readAll().contains("Kutno");
    })) << p.T.Screen().toStdString();
    ASSERT_TRUE(p.T.WaitUntil([&](const QString&) {
        const QByteArray sent = p.Sent();
        const qsizetype write = sent.indexOf(QStringLiteral("Zapis pliku: ").toUtf8());
        return write >= 0 && sent.indexOf("100%", write) > write;
    })) << p.Sent().mid(loaded.size()).toStdString();
    p.Quit();
}
