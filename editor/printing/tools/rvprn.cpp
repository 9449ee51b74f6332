// Matrix printing for developers and to see a print without a printer:
//   rvprn compose [FILE.ops]          a transcript of print-queue operations
//                                     (stdin without a file) as the queue
//                                     stream: 16-bit units, little-endian,
//                                     on stdout (docs/formats/print-queue.md)
//   rvprn transcribe [FILE]           a queue stream (stdin without a file)
//                                     as its transcript on stdout, the
//                                     inverse of compose
//   rvprn bytes --driver N [--data F] the queue on stdin through the print
//                                     manager and driver N of the
//                                     installation's data (F: druk.xml);
//                                     the printer's bytes on stdout
//   rvprn send --port N FILE          the bytes of FILE to port N: 1-3 the
//                                     profile's parallel ports, 5 the raw
//                                     printing service (CUPS)
//   rvprn install --repository DIR [--root ID] DATA
//                                     puts the objects of DATA (druk.xml)
//                                     the store DIR does not hold yet into
//                                     it (root ID, default rv_root_config):
//                                     the build ships them in the editor's
//                                     store, so a start writes nothing there
//   rvprn render IN.prn OUT.png [--dpi N]
//                                     the ESC/P stream of the installation's
//                                     generic driver as page pictures: OUT.png,
//                                     then OUT-2.png, ... for further pages
//
// A transcript line is an operation of the queue writer and its arguments:
//   InsertGotoPos 40          Enqueue "Zażółć\r\n"        # a comment
// Texts are in double quotes with \" \\ \r \n \e (ESC) and \uXXXX; pitches
// are fpPica, fpElite, fpCondensedPica, fpCondensedElite (or 0-3); length
// units ltCale and ltWiersze (or 0-1).
#include "editor/printing/drivers/uPrintDriverChars.h"
#include "editor/printing/drivers/uPrintDriverGeneric.h"
#include "editor/printing/tools/RvprnRender.h"
#include "editor/printing/uRvAppRawport.h"
#include "editor/printing/uRvPrintDane.h"
#include "editor/printing/uRvPrintManager.h"
#include "editor/printing/uRvPrintTranscript.h"
#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbAppOptions.h"
#include "framework/uCommonObjRepoParams.h"
#include "platform/di/Container.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <map>

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: rvprn compose [FILE.ops]\n"
                 "       rvprn transcribe [FILE]\n"
                 "       rvprn bytes --driver N [--data druk.xml]\n"
                 "       rvprn send --port N FILE\n"
                 "       rvprn install --repository DIR [--root ID] DATA\n"
                 "       rvprn render IN.prn OUT.png [--dpi N]\n");
    return 2;
}

int Fail(const QString& text)
{
    std::fprintf(stderr, "rvprn: %s\n", qPrintable(text));
    return 1;
}

QByteArray ReadStdin()
{
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return {};
    return in.readAll();
}

bool WriteStdout(const QByteArray& AData)
{
    return std::fwrite(AData.constData(), 1, size_t(AData.size()), stdout) == size_t(AData.size()) &&
           std::fflush(stdout) == 0;
}

// ---------------------------------------------------------------- transcript

int ComposeCmd(const QStringList& AArgs)
{
    if (AArgs.size() > 1)
        return Usage();
    QByteArray text;
    if (AArgs.isEmpty()) {
        text = ReadStdin();
    } else {
        QFile f(AArgs[0]);
        if (!f.open(QIODevice::ReadOnly))
            return Fail(QStringLiteral("%1: %2").arg(AArgs[0], f.errorString()));
        text = f.readAll();
    }
    QString units;
    try {
        units = PrintTranscriptUnits(QString::fromUtf8(text));
    } catch (const EPrintTranscript& e) {
        return Fail(QString::fromUtf8(e.what()));
    }
    const QByteArray out = PrintQueueFileBytes(units);
    return WriteStdout(out) ? 0 : Fail(QStringLiteral("cannot write the output"));
}

int TranscribeCmd(const QStringList& AArgs)
{
    if (AArgs.size() > 1)
        return Usage();
    QByteArray in;
    if (AArgs.isEmpty()) {
        in = ReadStdin();
    } else {
        QFile f(AArgs[0]);
        if (!f.open(QIODevice::ReadOnly))
            return Fail(QStringLiteral("%1: %2").arg(AArgs[0], f.errorString()));
        in = f.readAll();
    }
    QString text;
    try {
        text = PrintTranscriptOf(PrintQueueFileUnits(in));
    } catch (const EPrintTranscript& e) {
        return Fail(QString::fromUtf8(e.what()));
    }
    return WriteStdout(text.toUtf8()) ? 0 : Fail(QStringLiteral("cannot write the output"));
}

// ---------------------------------------------------------------- bytes and send

void PrepareRepository(const QString& AFolder, const QString& AData, const QString& ARoot = QStringLiteral("rvprn_root"))
{
    HbAppOptionsInitialize();
    RegisterPrintDriverBaseTypes();
    RegisterPrintDriverCharsTypes();
    RegisterPrintDriverGenericTypes();
    RegisterRvPrintManagerTypes();
    RegisterRvAppRawportTypes();
    PrepareObjRepoFileOptions(AFolder, ARoot);
    RvPrintDaneZainstaluj(AData);
}

int InstallCmd(const QStringList& AArgs)
{
    QString folder, data, root = QStringLiteral("rv_root_config");
    for (int i = 0; i < AArgs.size(); ++i) {
        if (AArgs[i] == u"--repository" && i + 1 < AArgs.size())
            folder = AArgs[++i];
        else if (AArgs[i] == u"--root" && i + 1 < AArgs.size())
            root = AArgs[++i];
        else if (data.isEmpty())
            data = AArgs[i];
        else
            return Usage();
    }
    if (folder.isEmpty() || data.isEmpty())
        return Usage();
    PrepareRepository(folder, data, root);
    HbObjectRepositoryIntf()->Save();
    HbAppOptionsFinalize();
    return 0;
}

int BytesCmd(const QStringList& AArgs, const QString& AFolder)
{
    uint32_t driver = 0;
    QString data = QStringLiteral(RVPRN_DATA_FILE);
    for (int i = 0; i < AArgs.size(); ++i) {
        if (AArgs[i] == u"--driver" && i + 1 < AArgs.size()) {
            bool ok = false;
            driver = AArgs[++i].toUInt(&ok);
            if (!ok)
                return Usage();
        } else if (AArgs[i] == u"--data" && i + 1 < AArgs.size()) {
            data = AArgs[++i];
        } else {
            return Usage();
        }
    }
    if (driver == 0)
        return Usage();
    const QByteArray in = ReadStdin();
    if (in.size() % 2)
        return Fail(QStringLiteral("the queue stream has an odd number of bytes"));
    PrepareRepository(AFolder, data);
    IPtr<IRvAppPrintManager> pm = ResolveAppPrintManager();
    TPrintOptions* o = pm->GetPrintOptions();
    o->DriverId = driver;
    o->Destination = pdFile;
    o->PrintBufferFileName = QDir(AFolder).filePath(QStringLiteral("Bufor.prn"));
    o->PrintFileName = QDir(AFolder).filePath(QStringLiteral("Rv.prn"));
    pm->PrintPrepareBegin();
    try {
        QString units;
        units.reserve(in.size() / 2);
        for (qsizetype i = 0; i < in.size(); i += 2)
            units += QChar(char16_t(uint8_t(in[i]) | uint8_t(in[i + 1]) << 8));
        pm->GetPrintQueue()->Enqueue(units);
        pm->ProcessData();
        pm->PrintPrepareEnd();
    } catch (...) {
        pm->PrintDone();
        throw;
    }
    // what the job spooled is what a port would get
    const QByteArray out = LoadFileBytes(o->PrintBufferFileName);
    pm->PrintDone();
    return WriteStdout(out) ? 0 : Fail(QStringLiteral("cannot write the output"));
}

int SendCmd(const QStringList& AArgs, const QString& AFolder)
{
    if (AArgs.size() != 3 || AArgs[0] != u"--port")
        return Usage();
    bool ok = false;
    const int port = AArgs[1].toInt(&ok);
    if (!ok || (!(port >= 1 && port <= 3) && port != 5))
        return Fail(QStringLiteral("port 1-3 (parallel) or 5 (raw printing service)"));
    const QString file = AArgs[2];
    if (!QFileInfo(file).isFile())
        return Fail(QStringLiteral("%1: no such file").arg(file));
    PrepareRepository(AFolder, QStringLiteral(RVPRN_DATA_FILE));
    if (port == 5) {
        ResolveAppRawport()->PrintFile(QFileInfo(file).absoluteFilePath());
        return 0;
    }
    const QByteArray data = LoadFileBytes(file);
    const QString device = RvPrintPortDevice(port);
    QFile out(device);
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size())
        return Fail(QStringLiteral("Wystąpił błąd podczas próby wysłania wydruku do portu: LPT%1: (%2)").arg(port).arg(device));
    return 0;
}

int RenderCmd(const QStringList& AArgs)
{
    const int rc = RvprnRenderCommand(AArgs, "rvprn");
    return rc == 2 ? Usage() : rc;
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.isEmpty())
        return Usage();
    const QString cmd = args.takeFirst();
    try {
        if (cmd == u"compose")
            return ComposeCmd(args);
        if (cmd == u"transcribe")
            return TranscribeCmd(args);
        if (cmd == u"render") {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            QGuiApplication app(argc, argv);
            return RenderCmd(args);
        }
        if (cmd == u"install")
            return InstallCmd(args);
        if (cmd != u"bytes" && cmd != u"send")
            return Usage();
        QTemporaryDir folder;
        if (!folder.isValid())
            return Fail(QStringLiteral("no temporary folder: %1").arg(folder.errorString()));
        int rc = cmd == u"bytes" ? BytesCmd(args, folder.path()) : SendCmd(args, folder.path());
        HbAppOptionsFinalize();
        return rc;
    } catch (const Exception& e) {
        return Fail(e.Message());
    } catch (const std::exception& e) {
        return Fail(QString::fromUtf8(e.what()));
    }
}
