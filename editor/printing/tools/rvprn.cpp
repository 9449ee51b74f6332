// Matrix printing for developers and to see a print without a printer:
//   rvprn compose [FILE.ops]          a transcript of print-queue operations
//                                     (stdin without a file) as the queue
//                                     stream: 16-bit units, little-endian,
//                                     on stdout (docs/formats/print-queue.md)
//   rvprn bytes --driver N [--data F] the queue on stdin through the print
//                                     manager and driver N of the
//                                     installation's data (F: druk.xml);
//                                     the printer's bytes on stdout
//   rvprn send --port N FILE          the bytes of FILE to port N: 1-3 the
//                                     profile's parallel ports, 5 the raw
//                                     printing service (CUPS)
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
                 "       rvprn bytes --driver N [--data druk.xml]\n"
                 "       rvprn send --port N FILE\n"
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

struct TLine {
    int Number = 0;
    QStringList Words;  // the operation, then its arguments (texts unquoted)
};

// Splits one line; throws the reason for a malformed text.
QStringList SplitLine(const QString& ALine)
{
    QStringList words;
    qsizetype i = 0;
    const qsizetype n = ALine.size();
    while (i < n) {
        while (i < n && ALine[i].isSpace())
            ++i;
        if (i >= n || ALine[i] == u'#')
            break;
        if (ALine[i] != u'"') {
            const qsizetype start = i;
            while (i < n && !ALine[i].isSpace())
                ++i;
            words << ALine.mid(start, i - start);
            continue;
        }
        QString text;
        ++i;
        bool closed = false;
        while (i < n) {
            const QChar c = ALine[i++];
            if (c == u'"') {
                closed = true;
                break;
            }
            if (c != u'\\') {
                text += c;
                continue;
            }
            if (i >= n)
                break;
            const QChar e = ALine[i++];
            switch (e.unicode()) {
            case 'r': text += u'\r'; break;
            case 'n': text += u'\n'; break;
            case 'e': text += QChar(char16_t(27)); break;
            case '"': text += u'"'; break;
            case '\\': text += u'\\'; break;
            case 'u': {
                bool ok = false;
                const uint v = ALine.mid(i, 4).toUInt(&ok, 16);
                if (!ok || i + 4 > n)
                    throw std::runtime_error("bad \\u escape");
                text += QChar(char16_t(v));
                i += 4;
                break;
            }
            default: throw std::runtime_error("unknown escape");
            }
        }
        if (!closed)
            throw std::runtime_error("text without its closing quote");
        words << text;
    }
    return words;
}

uint32_t Number(const QString& AText, uint32_t AMax, const std::map<QString, uint32_t>& ANames = {})
{
    if (auto it = ANames.find(AText); it != ANames.end())
        return it->second;
    bool ok = false;
    const uint v = AText.toUInt(&ok);
    if (!ok || v > AMax)
        throw std::runtime_error(qPrintable(QStringLiteral("\"%1\" is not a number of 0-%2").arg(AText).arg(AMax)));
    return v;
}

void Compose(const QString& AText, IRvPrintQueue& AQueue)
{
    const std::map<QString, uint32_t> pitches{{QStringLiteral("fpPica"), 0},
                                              {QStringLiteral("fpElite"), 1},
                                              {QStringLiteral("fpCondensedPica"), 2},
                                              {QStringLiteral("fpCondensedElite"), 3}};
    const std::map<QString, uint32_t> units{{QStringLiteral("ltCale"), 0}, {QStringLiteral("ltWiersze"), 1}};
    using Op = std::function<void(const QStringList&)>;
    auto none = [](void (IRvPrintQueue::*f)(), IRvPrintQueue& q) { return std::pair<int, Op>(0, [f, &q](const QStringList&) { (q.*f)(); }); };
    IRvPrintQueue& q = AQueue;
    const std::map<QString, std::pair<int, Op>> ops{
        {QStringLiteral("Clear"), none(&IRvPrintQueue::Clear, q)},
        {QStringLiteral("Enqueue"), {1, [&q](const QStringList& a) { q.Enqueue(a[0]); }}},
        {QStringLiteral("InsertBack"), {1, [&q](const QStringList& a) { q.InsertBack(int32_t(Number(a[0], 0x7FFFFFFF))); }}},
        {QStringLiteral("InsertBackspace"), none(&IRvPrintQueue::InsertBackspace, q)},
        {QStringLiteral("InsertBiDirectional"), none(&IRvPrintQueue::InsertBiDirectional, q)},
        {QStringLiteral("InsertClearBuffer"), none(&IRvPrintQueue::InsertClearBuffer, q)},
        {QStringLiteral("InsertCR"), none(&IRvPrintQueue::InsertCR, q)},
        {QStringLiteral("InsertCRLF"), none(&IRvPrintQueue::InsertCRLF, q)},
        {QStringLiteral("InsertElite"), none(&IRvPrintQueue::InsertElite, q)},
        {QStringLiteral("InsertEliteCondensed"), none(&IRvPrintQueue::InsertEliteCondensed, q)},
        {QStringLiteral("InsertEnd2Height"), none(&IRvPrintQueue::InsertEnd2Height, q)},
        {QStringLiteral("InsertEndBold"), none(&IRvPrintQueue::InsertEndBold, q)},
        {QStringLiteral("InsertEndUnderline"), none(&IRvPrintQueue::InsertEndUnderline, q)},
        {QStringLiteral("InsertFormFeed"), none(&IRvPrintQueue::InsertFormFeed, q)},
        {QStringLiteral("InsertGotoPos"), {1, [&q](const QStringList& a) { q.InsertGotoPos(uint16_t(Number(a[0], 65535))); }}},
        {QStringLiteral("InsertGotoPosFont"),
         {2, [&](const QStringList& a) { q.InsertGotoPosFont(uint16_t(Number(a[0], 65535)), TFontPitch(Number(a[1], 3, pitches))); }}},
        {QStringLiteral("InsertGotoPosMetric"),
         {1, [&q](const QStringList& a) { q.InsertGotoPosMetric(uint16_t(Number(a[0], 65535))); }}},
        {QStringLiteral("InsertLineFeed"), {1, [&q](const QStringList& a) { q.InsertLineFeed(uint16_t(Number(a[0], 65535))); }}},
        {QStringLiteral("InsertMarginLeft"), {1, [&q](const QStringList& a) { q.InsertMarginLeft(uint8_t(Number(a[0], 255))); }}},
        {QStringLiteral("InsertMarginRight"), {1, [&q](const QStringList& a) { q.InsertMarginRight(uint8_t(Number(a[0], 255))); }}},
        {QStringLiteral("InsertPageCode"), none(&IRvPrintQueue::InsertPageCode, q)},
        {QStringLiteral("InsertPageLength"),
         {2, [&](const QStringList& a) { q.InsertPageLength(uint8_t(Number(a[0], 255)), TLengthType(Number(a[1], 1, units))); }}},
        {QStringLiteral("InsertPica"), none(&IRvPrintQueue::InsertPica, q)},
        {QStringLiteral("InsertPicaCondensed"), none(&IRvPrintQueue::InsertPicaCondensed, q)},
        {QStringLiteral("InsertStart2Height"), none(&IRvPrintQueue::InsertStart2Height, q)},
        {QStringLiteral("InsertStartBold"), none(&IRvPrintQueue::InsertStartBold, q)},
        {QStringLiteral("InsertStartUnderline"), none(&IRvPrintQueue::InsertStartUnderline, q)},
    };
    const QStringList lines = AText.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        try {
            const QStringList words = SplitLine(line);
            if (words.isEmpty())
                continue;
            auto it = ops.find(words[0]);
            if (it == ops.end())
                throw std::runtime_error(qPrintable(QStringLiteral("unknown operation \"%1\"").arg(words[0])));
            if (words.size() - 1 != it->second.first)
                throw std::runtime_error(qPrintable(
                    QStringLiteral("%1 takes %2 argument(s)").arg(words[0]).arg(it->second.first)));
            it->second.second(words.mid(1));
        } catch (const std::runtime_error& e) {
            throw std::runtime_error(qPrintable(QStringLiteral("line %1: %2").arg(i + 1).arg(QString::fromUtf8(e.what()))));
        }
    }
}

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
    TPrintQueue queue;
    TPrintQueueDecorator writer(&queue);
    writer._AddRef();
    try {
        Compose(QString::fromUtf8(text), writer);
    } catch (const std::runtime_error& e) {
        return Fail(QString::fromUtf8(e.what()));
    }
    const QString units = queue.Peek();
    QByteArray out;
    out.reserve(units.size() * 2);
    for (QChar c : units) {
        out += char(c.unicode() & 0xFF);
        out += char(c.unicode() >> 8);
    }
    return WriteStdout(out) ? 0 : Fail(QStringLiteral("cannot write the output"));
}

// ---------------------------------------------------------------- bytes and send

void PrepareRepository(const QString& AFolder, const QString& AData)
{
    HbAppOptionsInitialize();
    RegisterPrintDriverBaseTypes();
    RegisterPrintDriverCharsTypes();
    RegisterPrintDriverGenericTypes();
    RegisterRvPrintManagerTypes();
    RegisterRvAppRawportTypes();
    PrepareObjRepoFileOptions(AFolder, QStringLiteral("rvprn_root"));
    RvPrintDaneZainstaluj(AData);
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

int RenderCmd(QStringList AArgs)
{
    TRvprnPageSetup setup;
    for (int i = 0; i + 1 < AArgs.size(); ++i)
        if (AArgs[i] == u"--dpi") {
            bool ok = false;
            setup.Dpi = AArgs[i + 1].toInt(&ok);
            if (!ok || setup.Dpi < 36 || setup.Dpi > 600)
                return Fail(QStringLiteral("--dpi takes 36-600"));
            AArgs.remove(i, 2);
            break;
        }
    if (AArgs.size() != 2)
        return Usage();
    QFile in(AArgs[0]);
    if (!in.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("%1: %2").arg(AArgs[0], in.errorString()));
    const std::vector<QImage> pages = RvprnRender(in.readAll(), setup);
    QString base = AArgs[1];
    if (base.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        base.chop(4);
    for (size_t p = 0; p < pages.size(); ++p) {
        const QString name = p == 0 ? base + QStringLiteral(".png") : QStringLiteral("%1-%2.png").arg(base).arg(p + 1);
        if (!pages[p].save(name, "PNG"))
            return Fail(QStringLiteral("%1: cannot write").arg(name));
    }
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
    const QString cmd = args.takeFirst();
    try {
        if (cmd == u"compose")
            return ComposeCmd(args);
        if (cmd == u"render") {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            QGuiApplication app(argc, argv);
            return RenderCmd(args);
        }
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
