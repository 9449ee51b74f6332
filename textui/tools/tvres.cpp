// tvres: builds the text UI's resource file from its readable source, and
// dumps a resource file as text.
//
//   tvres compile <source.txt> <output.res>
//   tvres dump <file.res>
//
// Source: '#' starts a comment line; "[strings <key>]" starts a numbered
// string list stored under <key>; inside it each line is a number and a text
// in double quotes. Escapes in texts: \" \\ \r \n \t \xHH (character code,
// two hex digits) and \uHHHH.

#include "platform/rtl/Streams.h"
#include "textui/ResourceFile.h"

#include <QFile>
#include <QMap>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

using namespace tv;

namespace {

struct TSection {
    QString Key;
    QMap<int32_t, QString> Texts;
};

[[noreturn]] void Fail(const QString& message)
{
    std::fprintf(stderr, "tvres: %s\n", message.toUtf8().constData());
    std::exit(1);
}

QString Unquote(const QString& s, const QString& where)
{
    if (s.size() < 2 || !s.startsWith(u'"') || !s.endsWith(u'"'))
        Fail(where + ": the text must stand in double quotes");
    QString out;
    for (qsizetype i = 1; i < s.size() - 1; ++i) {
        QChar c = s.at(i);
        if (c == u'"')
            Fail(where + ": a quote inside a text must be written \\\"");
        if (c != u'\\') {
            out += c;
            continue;
        }
        if (++i >= s.size() - 1)
            Fail(where + ": a text ends with a lone backslash");
        QChar e = s.at(i);
        auto hex = [&](int n) {
            bool ok = false;
            uint v = s.mid(i + 1, n).toUInt(&ok, 16);
            if (!ok || i + n >= s.size() - 1)
                Fail(where + ": bad character code");
            i += n;
            return QChar(char16_t(v));
        };
        switch (e.unicode()) {
        case u'"': out += u'"'; break;
        case u'\\': out += u'\\'; break;
        case u'r': out += u'\r'; break;
        case u'n': out += u'\n'; break;
        case u't': out += u'\t'; break;
        case u'x': out += hex(2); break;
        case u'u': out += hex(4); break;
        default: Fail(where + QStringLiteral(": unknown escape \\%1").arg(e));
        }
    }
    return out;
}

QList<TSection> ParseSource(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("cannot open %1").arg(fileName));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    QList<TSection> sections;
    for (int n = 0; n < lines.size(); ++n) {
        const QString where = QStringLiteral("%1:%2").arg(fileName).arg(n + 1);
        QString line = lines[n];
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString t = line.trimmed();
        if (t.isEmpty() || t.startsWith(u'#'))
            continue;
        if (t.startsWith(u'[')) {
            if (!t.endsWith(u']'))
                Fail(where + ": a section header ends with ]");
            const QStringList parts = t.mid(1, t.size() - 2).split(u' ', Qt::SkipEmptyParts);
            if (parts.size() != 2 || parts[0] != QLatin1String("strings"))
                Fail(where + ": expected [strings <key>]");
            if (parts[1].toUtf8().size() > 255)
                Fail(where + ": a key has at most 255 characters");
            for (const auto& s : sections)
                if (s.Key.compare(parts[1], Qt::CaseInsensitive) == 0)
                    Fail(where + ": the key " + parts[1] + " is used twice");
            sections.append({parts[1], {}});
            continue;
        }
        if (sections.isEmpty())
            Fail(where + ": a text before the first section");
        const qsizetype space = t.indexOf(u' ');
        bool ok = false;
        const int32_t number = space > 0 ? t.left(space).toInt(&ok) : 0;
        if (!ok)
            Fail(where + ": expected a number and a text");
        if (sections.last().Texts.contains(number))
            Fail(where + QStringLiteral(": text %1 is given twice").arg(number));
        sections.last().Texts.insert(number, Unquote(t.mid(space + 1).trimmed(), where));
    }
    return sections;
}

QString Escape(const QString& s)
{
    QString out;
    for (QChar c : s) {
        switch (c.unicode()) {
        case u'"': out += QStringLiteral("\\\""); break;
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\x%1").arg(int(c.unicode()), 2, 16, QChar(u'0'));
            else
                out += c;
        }
    }
    return out;
}

int Compile(const QString& source, const QString& output)
{
    const QList<TSection> sections = ParseSource(source);
    auto stream = std::make_unique<TMemoryStream>();
    TMemoryStream* raw = stream.get();
    {
        TTvResourceFile file(std::move(stream));
        for (const auto& s : sections) {
            TResStringList list(s.Texts);
            file.Put(&list, s.Key);
        }
        file.Flush();
        SaveFileAtomic(output, raw->Data());
    }
    return 0;
}

int Dump(const QString& fileName)
{
    QTextStream out(stdout);
    auto stream = std::make_unique<TMemoryStream>(LoadFileBytes(fileName));
    TTvResourceFile file(std::move(stream));
    out << "base " << file.BasePos << ", index at " << file.IndexPos << ", " << file.Count() << " item(s)\n";
    for (int i = 0; i < file.Count(); ++i) {
        const TTvResourceItem& item = file.Index.At(i);
        file.Stream->SetPosition(file.BasePos + item.Posn);
        const int32_t type = StreamReadLong(*file.Stream);
        out << "[" << file.KeyAt(i) << "] type " << type << ", at " << item.Posn << ", " << item.Size << " bytes\n";
        if (type != 52)
            continue;
        std::unique_ptr<TObject> obj(file.Get(file.KeyAt(i)));
        auto* list = static_cast<TResStringList*>(obj.get());
        for (const auto& e : list->Index)
            for (int32_t k = 0; k < e.Count; ++k)
                out << e.Key + k << " \"" << Escape(list->Get(e.Key + k)) << "\"\n";
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    RegisterResourceTypes();
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    try {
        if (args.size() == 3 && args[0] == QLatin1String("compile"))
            return Compile(args[1], args[2]);
        if (args.size() == 2 && args[0] == QLatin1String("dump"))
            return Dump(args[1]);
    } catch (const Exception& e) {
        Fail(e.Message());
    }
    std::fprintf(stderr, "usage: tvres compile <source.txt> <output.res>\n       tvres dump <file.res>\n");
    return 2;
}
