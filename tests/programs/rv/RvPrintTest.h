#pragma once
// rv's print tests in a tmux pane: the profile "Test" with the rv.dsk the
// test gives, a workbook of the forms' fixtures opened from the test's
// folder, "[Wydruk]" (command 156) on the tools bar answered with a file of
// that folder, the bytes compared with the golden ones and drawn by the
// render tool. The pane is the test's: each test names its own session, so
// that tests running side by side do not meet.

#include "RvProfileTest.h"
#include "editor/model/uRvWidoki.h"

#include <QFileInfo>
#include <initializer_list>

inline const QString kForms = QStringLiteral(CARV_FIXTURES_DIR "/editor/printing/forms");

// A little-endian word of the rv.dsk bytes.
inline void Put16(QByteArray& b, int at, uint16_t v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}

// The default rv.dsk whose sheet entries `wpisy` print by the ESC/P driver
// into a file, with the sheet `arkusz` in use.
inline QByteArray DskNaPlik(std::initializer_list<int> wpisy = {0}, int arkusz = 0)
{
    QFile f(QStringLiteral(RV_DSK_DEFAULT));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray b = f.readAll();
    const int off = BlokOpis(bdArkusze).Off;
    for (int wpis : wpisy) {
        Put16(b, off + TBlokArkusze::Wpis(wpis, TBlokArkusze::wSterownik), 1);
        Put16(b, off + TBlokArkusze::Wpis(wpis, 20), 3);
    }
    b[off + TBlokArkusze::Aktywny.Off] = char(arkusz);
    return b;
}

class RvPrintTest : public ::testing::Test {
protected:
    // Skips the test without tmux.
    void SetUp() override
    {
        if (QStandardPaths::findExecutable("tmux").isEmpty())
            GTEST_SKIP() << "tmux is not installed";
        ASSERT_TRUE(QDir().mkpath(Profile()));
        QFile ini(Dir.filePath(QStringLiteral("common/Velmora/Carvantis/Carvantis.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Main]\nProfil=Test\n");
    }
    QString Profile() const { return Dir.filePath(QStringLiteral("common/Velmora/Carvantis/Test")); }
    void WriteDsk(const QByteArray& b)
    {
        QFile dsk(Profile() + QStringLiteral("/rv.dsk"));
        ASSERT_TRUE(dsk.open(QIODevice::WriteOnly));
        dsk.write(b);
    }
    // rv in a 100x30 pane on the fixture workbook, copied into the folder as
    // `name`, once it shows the title and the document's position.
    void Open(TTmuxSession& t, const QString& fixture, const QString& name, const QString& title,
              const QString& pozycja = QStringLiteral(" 1:1 "))
    {
        const QString sht = Dir.filePath(name);
        ASSERT_TRUE(QFile::copy(kForms + u'/' + fixture, sht));
        QFile::setPermissions(sht, QFile::ReadOwner | QFile::WriteOwner);
        const QString cmd = QStringLiteral("cd %1 && HB_COMMON_APPDATA=%2 %3 %4 2>%5; echo EXITED:$?; sleep 60")
                                .arg(Quote(Dir.path()), Quote(Dir.filePath(QStringLiteral("common"))),
                                     Quote(QStringLiteral(RV_EXE)), Quote(name), Quote(Dir.filePath(QStringLiteral("err"))));
        t.Run({"new-session", "-d", "-s", "t", "-x", "100", "-y", "30", "sh", "-c", cmd});
        ASSERT_TRUE(t.WaitFor(title)) << t.Screen().toStdString();
        ASSERT_TRUE(t.WaitFor(pozycja)) << t.Screen().toStdString();
    }
    // "[Wydruk]" on the tools bar (third row, from column 19), clicked.
    static void ClickPrint(TTmuxSession& t)
    {
        t.Keys({"-l", QStringLiteral("\x1b[<0;21;3M")});
        t.Keys({"-l", QStringLiteral("\x1b[<0;21;3m")});
    }
    // "Drukuj do pliku" answered with the file `name` of the folder: the
    // bytes written.
    QByteArray PrintInto(TTmuxSession& t, const QString& name)
    {
        const QString out = Dir.filePath(name);
        QFile::remove(out);
        EXPECT_TRUE(t.WaitFor(QStringLiteral("Drukuj do pliku"))) << t.Screen().toStdString();
        t.Keys({"-l", out});
        t.Keys({"Enter"});
        EXPECT_TRUE(t.WaitFor(QStringLiteral("Drukowanie zakończono"))) << t.Screen().toStdString();
        t.Keys({"Enter"});
        QFile made(out);
        EXPECT_TRUE(made.open(QIODevice::ReadOnly)) << out.toStdString();
        return made.readAll();
    }
    QByteArray Print(TTmuxSession& t, const QString& name)
    {
        ClickPrint(t);
        return PrintInto(t, name);
    }
    // The bytes are those of the fixture `name`.
    static void Golden(const QByteArray& bytes, const QString& name)
    {
        const QString golden = kForms + u'/' + name;
        if (qgetenv("CARV_UPDATE_FIXTURES") == "1") {
            QFile g(golden);
            ASSERT_TRUE(g.open(QIODevice::WriteOnly));
            g.write(bytes);
        }
        QFile g(golden);
        ASSERT_TRUE(g.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(bytes, g.readAll()) << name.toStdString();
    }
    // The render tool draws the file `prn` of the folder as `pages` pictures,
    // the first `png`, the next ones with "-2", "-3"... before ".png": the
    // pictures.
    QStringList Render(const QString& prn, const QString& png, int pages)
    {
        QProcess r;
        r.start(QStringLiteral(RVPRN_EXE), {QStringLiteral("render"), Dir.filePath(prn), Dir.filePath(png)});
        EXPECT_TRUE(r.waitForFinished(60000));
        EXPECT_EQ(r.exitCode(), 0) << r.readAllStandardError().toStdString();
        QStringList made;
        for (int p = 1; p <= pages + 1; ++p) {
            const QString f = Dir.filePath(p == 1 ? png : png.chopped(4) + QStringLiteral("-%1.png").arg(p));
            EXPECT_EQ(QFile::exists(f), p <= pages) << f.toStdString();
            if (p <= pages)
                made << f;
        }
        if (const QByteArray keep = qgetenv("CARV_KEEP_RENDER"); !keep.isEmpty())
            for (const QString& f : made)
                QFile::copy(f, QString::fromLocal8Bit(keep) + u'/' + QFileInfo(f).fileName());
        return made;
    }
    // Alt+X, the quit question answered yes; with `zmienione` the changed
    // parameters are not kept.
    static void Quit(TTmuxSession& t, bool zmienione = false)
    {
        t.Keys({"M-x"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Czy na pewno zakończyć pracę z programem?"))) << t.Screen().toStdString();
        t.Keys({"Enter"});
        if (zmienione) {
            ASSERT_TRUE(t.WaitFor(QStringLiteral("Zapisać zmienione parametry programu"))) << t.Screen().toStdString();
            t.Keys({"Right", "Enter"});
        }
        ASSERT_TRUE(t.WaitFor(QStringLiteral("EXITED:0"))) << t.Screen().toStdString();
    }

    QTemporaryDir Dir;
};
