// A workbook printed as a dispatcher prints it, and the stream drawn as the
// paper a matrix printer gives:
//   rvprint FILE.sht [--sheet KIND] [--driver N] --out OUT.prn
//       the real rv, in a terminal of its own (a private tmux server), opens
//       a copy of FILE.sht on a copy of the profile (its rv.dsk and the files
//       beside it, found where rv finds them), "[Wydruk]" on the tools bar
//       prints into OUT.prn. KIND is the sheet kind printed (bd, pkp,
//       czyste, user or 0-3; by default the profile's sheet in use); its
//       entry prints into the file, by driver N when given (else its own).
//       The profile itself is never changed.
//   rvprint --render IN.prn OUT.png [--dpi N]
//       the stream as the pages a 9/24-pin printer prints: OUT.png, then
//       OUT-2.png, ... (characters on their line and column, the pitch,
//       bold, condensed; see RvprnRender.h)
// rv is looked for beside rvprint, then where the build put it, then on
// the PATH; $RVPRINT_RV names another.
#include "editor/model/uRvWidoki.h"
#include "editor/printing/tools/RvprnRender.h"
#include "framework/uCommonOpcjeObj.h"
#include "platform/rtl/Exceptions.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <functional>

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: rvprint FILE.sht [--sheet bd|pkp|czyste|user|0-3] [--driver N] --out OUT.prn\n"
                 "       rvprint --render IN.prn OUT.png [--dpi N]\n");
    return 2;
}

int Fail(const QString& text)
{
    std::fprintf(stderr, "rvprint: %s\n", qPrintable(text));
    return 1;
}

// ---------------------------------------------------------------- print

// The port word of a sheet entry (after the left margin) and its value
// "~P~lik": the print asks for a file.
constexpr int kWpisPort = 20;
constexpr uint16_t kPortPlik = 3;

QString RvProgram()
{
    if (const QString own = qEnvironmentVariable("RVPRINT_RV"); !own.isEmpty())
        return own;
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("rv"));
    if (QFileInfo(beside).isExecutable())
        return beside;
    if (QFileInfo(QStringLiteral(RVPRINT_RV_EXE)).isExecutable())
        return QStringLiteral(RVPRINT_RV_EXE);
    return QStandardPaths::findExecutable(QStringLiteral("rv"));
}

int SheetKind(const QString& AName)
{
    static const char* const names[] = {"bd", "pkp", "czyste", "user"};
    for (int i = 0; i < 4; ++i)
        if (AName.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0 || AName == QString::number(i))
            return i;
    return -1;
}

QString Quote(const QString& s)
{
    QString q = s;
    q.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

// A private tmux server of one session, ended with the object.
class TTerminal {
public:
    explicit TTerminal(const QString& ASocket) : FSocket(ASocket) {}
    ~TTerminal()
    {
        if (FStarted)
            Tmux({QStringLiteral("kill-server")});
    }
    bool Start(const QString& AScript)
    {
        FStarted = true;
        return Tmux({QStringLiteral("new-session"), QStringLiteral("-d"), QStringLiteral("-s"), QStringLiteral("p"),
                     QStringLiteral("-x"), QStringLiteral("100"), QStringLiteral("-y"), QStringLiteral("30"),
                     QStringLiteral("sh"), QStringLiteral("-c"), AScript});
    }
    QString Screen()
    {
        QString out;
        Tmux({QStringLiteral("capture-pane"), QStringLiteral("-p"), QStringLiteral("-t"), QStringLiteral("p")}, &out);
        return out;
    }
    void Keys(const QStringList& AKeys, bool ALiteral = false)
    {
        QStringList a{QStringLiteral("send-keys"), QStringLiteral("-t"), QStringLiteral("p")};
        if (ALiteral)
            a << QStringLiteral("-l");
        Tmux(a + AKeys);
    }
    // The screen once the test holds, empty after the time.
    QString WaitUntil(const std::function<bool(const QString&)>& ATest, int AMs = 30000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < AMs) {
            const QString s = Screen();
            if (ATest(s))
                return s;
            QThread::msleep(100);
        }
        return QString();
    }

private:
    bool Tmux(const QStringList& AArgs, QString* AOut = nullptr)
    {
        QProcess p;
        p.start(QStringLiteral("tmux"), QStringList{QStringLiteral("-u"), QStringLiteral("-L"), FSocket,
                                                    QStringLiteral("-f"), QStringLiteral("/dev/null")} + AArgs);
        if (!p.waitForFinished(10000)) {
            p.kill();
            p.waitForFinished();
            return false;
        }
        if (AOut)
            *AOut = QString::fromUtf8(p.readAllStandardOutput());
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    QString FSocket;
    bool FStarted = false;
};

void Put16(QByteArray& b, int at, uint16_t v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}

int Print(const QStringList& AArgs)
{
    QString sht, out;
    int sheet = -1;
    int driver = -1;
    for (int i = 0; i < AArgs.size(); ++i) {
        const QString& a = AArgs[i];
        if (a == u"--sheet" && i + 1 < AArgs.size()) {
            sheet = SheetKind(AArgs[++i]);
            if (sheet < 0)
                return Fail(QStringLiteral("--sheet takes bd, pkp, czyste, user or 0-3"));
        } else if (a == u"--driver" && i + 1 < AArgs.size()) {
            bool ok = false;
            driver = AArgs[++i].toInt(&ok);
            if (!ok || driver < 0 || driver > 65535)
                return Fail(QStringLiteral("--driver takes a driver id"));
        } else if (a == u"--out" && i + 1 < AArgs.size()) {
            out = QFileInfo(AArgs[++i]).absoluteFilePath();
        } else if (sht.isEmpty() && !a.startsWith(u'-')) {
            sht = a;
        } else {
            return Usage();
        }
    }
    if (sht.isEmpty() || out.isEmpty())
        return Usage();
    if (!QFileInfo(sht).isFile())
        return Fail(QStringLiteral("%1: no such file").arg(sht));
    if (QStandardPaths::findExecutable(QStringLiteral("tmux")).isEmpty())
        return Fail(QStringLiteral("tmux is needed to run rv"));
    const QString rv = RvProgram();
    if (rv.isEmpty())
        return Fail(QStringLiteral("rv not found"));

    // the profile rv would use: its program folder is rv's
    if (qEnvironmentVariableIsEmpty("HB_APPDIR"))
        qputenv("HB_APPDIR", QFileInfo(rv).absolutePath().toLocal8Bit());
    const QString profile = TCommonParametryPliki().GetFolderProfilAplikacji();
    QFile dskIn(QDir(profile).filePath(QStringLiteral("rv.dsk")));
    if (!dskIn.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("%1: %2").arg(dskIn.fileName(), dskIn.errorString()));
    QByteArray dsk = dskIn.readAll();
    const TBlokOpis& arkusze = BlokOpis(bdArkusze);
    if (dsk.size() < arkusze.Off + arkusze.Rozmiar)
        return Fail(QStringLiteral("%1: not a parameters file of rv").arg(dskIn.fileName()));
    if (sheet < 0)
        sheet = uint8_t(dsk[arkusze.Off + TBlokArkusze::Aktywny.Off]);
    if (sheet > 3)
        return Fail(QStringLiteral("the profile prints graphically: name a --sheet"));

    // the copy of the profile: every file beside rv.dsk, and the changed rv.dsk
    QTemporaryDir tmp;
    if (!tmp.isValid())
        return Fail(QStringLiteral("no temporary folder: %1").arg(tmp.errorString()));
    const QString common = tmp.filePath(QStringLiteral("common"));
    const QString copy = common + QStringLiteral("/Velmora/Carvantis/rvprint");
    if (!QDir().mkpath(copy) || !QDir().mkpath(tmp.filePath(QStringLiteral("config"))) ||
        !QDir().mkpath(tmp.filePath(QStringLiteral("run"))))
        return Fail(QStringLiteral("cannot make the profile's copy"));
    QFile::setPermissions(tmp.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const QFileInfo& f : QDir(profile).entryInfoList(QDir::Files))
        if (f.fileName() != u"rv.dsk")
            QFile::copy(f.absoluteFilePath(), copy + u'/' + f.fileName());
    Put16(dsk, arkusze.Off + TBlokArkusze::Wpis(sheet, kWpisPort), kPortPlik);
    if (driver >= 0)
        Put16(dsk, arkusze.Off + TBlokArkusze::Wpis(sheet, TBlokArkusze::wSterownik), uint16_t(driver));
    dsk[arkusze.Off + TBlokArkusze::Aktywny.Off] = char(sheet);
    {
        QFile ini(common + QStringLiteral("/Velmora/Carvantis/Carvantis.ini"));
        QFile d(copy + QStringLiteral("/rv.dsk"));
        if (!ini.open(QIODevice::WriteOnly) || ini.write("[Main]\nProfil=rvprint\n") < 0 || !d.open(QIODevice::WriteOnly) ||
            d.write(dsk) != dsk.size())
            return Fail(QStringLiteral("cannot write the profile's copy"));
    }
    const QString workbook = tmp.filePath(QFileInfo(sht).fileName());
    if (!QFile::copy(sht, workbook))
        return Fail(QStringLiteral("%1: cannot copy").arg(sht));
    QFile::setPermissions(workbook, QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(out);

    TTerminal t(QStringLiteral("rvprint-%1").arg(QCoreApplication::applicationPid()));
    const QString script =
        QStringLiteral("cd %1 && LANG=C.UTF-8 HB_COMMON_APPDATA=%2 XDG_CONFIG_HOME=%3 XDG_RUNTIME_DIR=%4 "
                       "XDG_DOCUMENTS_DIR=%8 %5 %6 2>%7; echo EXITED:$?; sleep 30")
            .arg(Quote(tmp.path()), Quote(common), Quote(tmp.filePath(QStringLiteral("config"))),
                 Quote(tmp.filePath(QStringLiteral("run"))), Quote(rv), Quote(workbook),
                 Quote(tmp.filePath(QStringLiteral("err"))), Quote(tmp.path()));
    if (!t.Start(script))
        return Fail(QStringLiteral("cannot start tmux"));
    auto rvErr = [&tmp] {
        QFile e(tmp.filePath(QStringLiteral("err")));
        return e.open(QIODevice::ReadOnly) ? QString::fromUtf8(e.readAll()) : QString();
    };
    // a profile that keeps the old SMGS forms is asked at every start: the
    // workbook prints as that profile has it
    const QString smgs2015 = QStringLiteral("Od 1 lipca 2015 r.");
    const auto otwarty = [&](const QString& x) {
        return x.contains(QStringLiteral("EXITED:")) || x.contains(smgs2015) ||
               (x.contains(QStringLiteral("[Wydruk]")) && x.contains(QStringLiteral("╔═[■]")));
    };
    QString s = t.WaitUntil(otwarty);
    if (s.contains(smgs2015)) {
        t.Keys({"Right", "Enter"});
        s = t.WaitUntil([&](const QString& x) { return !x.contains(smgs2015) && otwarty(x); });
    }
    if (s.isEmpty() || s.contains(QStringLiteral("EXITED:")))
        return Fail(QStringLiteral("rv did not open the workbook:\n%1%2").arg(t.Screen(), rvErr()));
    // the tools bar's button, clicked where it stands
    const QStringList rows = s.split(u'\n');
    for (int r = 0; r < rows.size(); ++r)
        if (const qsizetype c = rows[r].indexOf(QStringLiteral("[Wydruk]")); c >= 0) {
            const QString at = QStringLiteral("%1;%2").arg(c + 2).arg(r + 1);
            t.Keys({QStringLiteral("\x1b[<0;") + at + u'M'}, true);
            t.Keys({QStringLiteral("\x1b[<0;") + at + u'm'}, true);
            break;
        }
    const QString zakonczono = QStringLiteral("Drukowanie zakończono");
    // a message box of rv stops the print: its text is the answer
    auto stoi = [](const QString& x) {
        return x.contains(QStringLiteral("EXITED:")) || x.contains(QStringLiteral("═ Błąd ═")) ||
               x.contains(QStringLiteral("═ Ostrzeżenie ═"));
    };
    s = t.WaitUntil([&](const QString& x) { return x.contains(QStringLiteral("Drukuj do pliku")) || stoi(x); });
    if (!s.contains(QStringLiteral("Drukuj do pliku")))
        return Fail(QStringLiteral("rv did not ask for the file:\n%1%2").arg(t.Screen(), rvErr()));
    t.Keys({out}, true);
    t.Keys({QStringLiteral("Enter")});
    // the end of the print, or the message that stopped it
    s = t.WaitUntil([&](const QString& x) { return x.contains(zakonczono) || stoi(x); }, 60000);
    if (!s.contains(zakonczono))
        return Fail(QStringLiteral("rv did not print:\n%1%2").arg(t.Screen(), rvErr()));
    if (!QFileInfo(out).isFile())
        return Fail(QStringLiteral("rv wrote no %1").arg(out));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.isEmpty())
        return Usage();
    try {
        if (args[0] == u"--render") {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            QGuiApplication app(argc, argv);
            const int rc = RvprnRenderCommand(args.mid(1), "rvprint");
            return rc == 2 ? Usage() : rc;
        }
        QCoreApplication app(argc, argv);
        return Print(args);
    } catch (const Exception& e) {
        return Fail(e.Message());
    } catch (const std::exception& e) {
        return Fail(QString::fromUtf8(e.what()));
    }
}
