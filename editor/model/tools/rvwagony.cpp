// The wagon-lengths table of the installation, for developers:
//   rvwagony build <dlugosci.txt> <file>   the scrambled table from its
//                                          readable source
//   rvwagony dump <file>                   the table unscrambled, one entry
//                                          a line (UTF-8)
// Source and dump hold the entries' fixed columns: 1-7 first key of the
// range, 9-15 last key, 17-21 length (digits), 23.. wagon type; a blank
// between them. Lines of the source starting with "#" and empty lines are
// left out. The file keeps each entry as a length byte, the entry's
// characters in the ANSI code page summed byte by byte, and CR LF.
#include "framework/HbCrypt.h"
#include "platform/rtl/AnsiCodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <cstdio>

namespace {

int Fail(const QString& text)
{
    std::fprintf(stderr, "rvwagony: %s\n", qPrintable(text));
    return 1;
}

int Build(const QString& source, const QString& target)
{
    QFile f(source);
    if (!f.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("%1: %2").arg(source, f.errorString()));
    static const QRegularExpression entry(QStringLiteral("^(\\d{7}) (\\d{7}) (\\d{5}) (.*)$"));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    QByteArray out;
    for (int n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        const QString where = QStringLiteral("%1:%2: ").arg(source).arg(n + 1);
        const auto m = entry.match(line);
        if (!m.hasMatch())
            return Fail(where + QStringLiteral("expected \"ooooooo ddddddd lllll type\": %1").arg(line));
        if (m.captured(1) > m.captured(2))
            return Fail(where + QStringLiteral("the range ends before it starts"));
        const QByteArray ansi = StringToAnsi(line);
        if (AnsiToString(ansi) != line)
            return Fail(where + QStringLiteral("a character the ANSI code page does not hold"));
        if (ansi.size() > 255)
            return Fail(where + QStringLiteral("longer than 255 characters"));
        out += char(uint8_t(ansi.size()));
        out += CaesarRecursiveEncode(ansi);
        out += "\r\n";
    }
    SaveFileAtomic(target, out);
    return 0;
}

int Dump(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("%1: %2").arg(file, f.errorString()));
    const QByteArray data = f.readAll();
    QByteArray out;
    qsizetype pos = 0;
    while (pos < data.size()) {
        const int n = uint8_t(data[pos]);
        // the entry and its line end must lie within the file
        if (data.size() - pos - 1 < n + 2)
            return Fail(QStringLiteral("%1: an entry at byte %2 runs past the end of the file").arg(file).arg(pos));
        out += AnsiToString(CaesarRecursiveDecode(data.mid(pos + 1, n))).toUtf8() + '\n';
        pos += 1 + n + 2;
    }
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    try {
        if (args.size() == 3 && args[0] == u"build")
            return Build(args[1], args[2]);
        if (args.size() == 2 && args[0] == u"dump")
            return Dump(args[1]);
    } catch (const Exception& e) {
        return Fail(e.Message());
    }
    std::fprintf(stderr, "usage: rvwagony build <dlugosci.txt> <file>\n       rvwagony dump <file>\n");
    return 2;
}
