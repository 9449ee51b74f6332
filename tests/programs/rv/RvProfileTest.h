#pragma once
// The throw-away installation of rv's terminal tests: a common folder whose
// Carvantis.ini names the profile "Test", the profile's rv.dsk (the shipped
// default or the test's own) and DbParams.ini (the shipped one, its local
// notepad database beside it, with the test's further lines); rv started in a
// tmux pane in the folder, with its error output kept in a file; rvnotes to
// make and read that database.

#include "editor/model/uRvWidoki.h"
#include "textui/TmuxSession.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <string>
#include <gtest/gtest.h>

// The workbooks of rv's own tests.
inline const QString kRvSheets = QStringLiteral(CARV_FIXTURES_DIR "/programs/rv");

// The text single-quoted for sh.
inline QString Quote(const QString& s)
{
    QString q = s;
    q.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

class RvProfileTest : public ::testing::Test {
protected:
    // Skips the test without tmux; the common folder names the profile
    // "Test", whose folder is made, empty.
    void PrepareIni()
    {
        if (QStandardPaths::findExecutable("tmux").isEmpty())
            GTEST_SKIP() << "tmux is not installed";
        ASSERT_TRUE(QDir().mkpath(Profile()));
        QFile ini(Dir.filePath(QStringLiteral("common/Velmora/Carvantis/Carvantis.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Main]\nProfil=Test\n");
    }
    // PrepareIni with the default rv.dsk and DbParams.ini. ADbExtra: further
    // lines of the database's section; with ASample the LP sample workbook
    // becomes Sht.
    void PrepareProfile(const QString& ADbExtra = QString(), bool ASample = false)
    {
        PrepareIni();
        if (IsSkipped() || HasFatalFailure())
            return;
        const QString dsk = Profile() + QStringLiteral("/rv.dsk");
        ASSERT_TRUE(QFile::copy(QStringLiteral(RV_DSK_DEFAULT), dsk));
        QFile::setPermissions(dsk, QFile::ReadOwner | QFile::WriteOwner);
        QFile shipped(QStringLiteral(RV_DBPARAMS_DEFAULT));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        const QByteArray text = shipped.readAll();
        // the notepad database's section is the last one: the extra lines join it
        ASSERT_TRUE(text.endsWith('\n'));
        QFile params(Profile() + QStringLiteral("/DbParams.ini"));
        ASSERT_TRUE(params.open(QIODevice::WriteOnly));
        params.write(text + ADbExtra.toUtf8());
        params.close();
        if (ASample)
            UseSheet(QStringLiteral(RV_SAMPLES "/lp-przyklad.sht"), QStringLiteral("lp.sht"));
    }
    // The user's documents folder of the runs (where a signal's rescue of a
    // new note goes), inside the folder: never the real one.
    QString Dokumenty() const { return Dir.filePath(QStringLiteral("Dokumenty")); }
    QString Profile() const { return Dir.filePath(QStringLiteral("common/Velmora/Carvantis/Test")); }
    QString Db() const { return Profile() + QStringLiteral("/Notatniki.fdb"); }
    // The profile's rv.dsk made of the bytes.
    void WriteDsk(const QByteArray& b)
    {
        QFile dsk(Profile() + QStringLiteral("/rv.dsk"));
        ASSERT_TRUE(dsk.open(QIODevice::WriteOnly));
        dsk.write(b);
    }
    // The workbook ASource, writable, in the folder as AName (in place of
    // one there): Sht.
    void UseSheet(const QString& ASource, const QString& AName)
    {
        Sht = Dir.filePath(AName);
        QFile::remove(Sht);
        ASSERT_TRUE(QFile::copy(ASource, Sht)) << ASource.toStdString();
        QFile::setPermissions(Sht, QFile::ReadOwner | QFile::WriteOwner);
    }
    // One more variable of rv's environment, for the next StartRv.
    void SetEnv(const QString& AName, const QString& AValue)
    {
        Env += u' ' + AName + u'=' + Quote(AValue);
    }
    // rvnotes with the arguments; its output.
    QString Notes(const QStringList& args)
    {
        QProcess p;
        p.start(QStringLiteral(RVNOTES_EXE), args);
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // The profile's rv.dsk as an older installation keeps it: old SMGS
    // documents open in their own forms, and the start-up question rv then
    // asks is answered No by StartRv.
    void StareFormularzeSMGS()
    {
        QFile f(Profile() + QStringLiteral("/rv.dsk"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray b = f.readAll();
        f.close();
        const TBlokOpis& opis = BlokOpis(bdWidokSMGS2015);
        TWidokSMGS_2015(std::span<uint8_t>(reinterpret_cast<uint8_t*>(b.data()) + opis.Off, size_t(opis.Rozmiar)))
            .SetU16(TWidokSMGS_2015::Konwertuj, 0);
        ASSERT_NO_FATAL_FAILURE(WriteDsk(b));
        NieSMGS2015 = true;
    }
    // rv in a 100x30 pane run in the folder, with the switches, opening Sht
    // when there is one; the user's settings folder is the run's own.
    void StartRv(TTmuxSession& t, const QString& ASwitches = QString())
    {
        const QString script =
            QStringLiteral("cd %1 && HB_COMMON_APPDATA=%2 XDG_CONFIG_HOME=%3 XDG_DOCUMENTS_DIR=%4").arg(
                Quote(Dir.path()), Quote(Dir.filePath(QStringLiteral("common"))),
                Quote(Dir.filePath(QStringLiteral("config"))), Quote(Dokumenty()))
            + QStringLiteral(" XDG_STATE_HOME=%1%2 %3 %4 %5 2>%6; echo EXITED:$?; sleep 60")
                  .arg(Quote(Dir.filePath(QStringLiteral("state"))), Env, Quote(QStringLiteral(RV_EXE)), ASwitches,
                       Sht.isEmpty() ? QString() : Quote(Sht), Quote(Dir.filePath(QStringLiteral("err"))));
        t.Run({"new-session", "-d", "-s", "t", "-x", "100", "-y", "30", "sh", "-c", script});
        if (NieSMGS2015) {
            ASSERT_TRUE(t.WaitFor(QStringLiteral("Od 1 lipca 2015 r."))) << t.Screen().toStdString() << Err().toStdString();
            t.Keys({"Right", "Enter"});
        }
    }
    // What else the quit asks: nothing; the changed parameters, not kept or
    // kept; the changed documents, not kept, when rv asks about them.
    enum class TPytanie { Brak, ParametryOdrzuc, ParametryZapisz, DokumentyOdrzuc };
    // Alt+X, the quit question answered yes, then APytanie; rv ends with 0.
    static void Quit(TTmuxSession& t, TPytanie APytanie = TPytanie::Brak)
    {
        t.Keys({"M-x"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Czy na pewno zakończyć pracę z programem?"))) << t.Screen().toStdString();
        t.Keys({"Enter"});
        switch (APytanie) {
        case TPytanie::Brak:
            break;
        case TPytanie::ParametryOdrzuc:
        case TPytanie::ParametryZapisz:
            ASSERT_TRUE(t.WaitFor(QStringLiteral("Zapisać zmienione parametry programu"))) << t.Screen().toStdString();
            if (APytanie == TPytanie::ParametryOdrzuc)
                t.Keys({"Right"});
            t.Keys({"Enter"});
            break;
        case TPytanie::DokumentyOdrzuc:
            ASSERT_TRUE(t.WaitUntil([](const QString& s) {
                return s.contains(QStringLiteral("EXITED:")) || s.contains(QStringLiteral("Dokumenty zostały zmienione"));
            })) << t.Screen().toStdString();
            if (t.Screen().contains(QStringLiteral("Dokumenty zostały zmienione")))
                t.Keys({"Tab", "Enter"});
            break;
        }
        ASSERT_TRUE(t.WaitFor(QStringLiteral("EXITED:0"))) << t.Screen().toStdString();
    }
    // What rv wrote to its error output.
    QString Err()
    {
        QFile f(Dir.filePath(QStringLiteral("err")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // What rv logged, for a failure's message.
    std::string Log() const
    {
        QFile f(Dir.filePath(QStringLiteral("state/Velmora/Carvantis/Rv.log")));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }
    QTemporaryDir Dir;
    QString Sht;
    bool NieSMGS2015 = false;
    // further `NAME='value'` words of rv's environment, each after a space
    QString Env;
};
