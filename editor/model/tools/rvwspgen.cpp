// Builds a structure file of a document kind from its text form (see the
// header of any data/struktury/*.wsp.txt): rvwspgen <source> <target>.
#include "editor/model/uRvBufElem.h"
#include "editor/model/uRvDocXml.h"
#include <QFile>
#include <QHash>
#include <QStringList>
#include <cstdio>

namespace {

struct TLine {
    TBuforElemInfo Info;
    int Off = 0;
    int LineNo = 0;
};

[[noreturn]] void Fail(const QString& AFile, int ALine, const QString& AText)
{
    std::fprintf(stderr, "%s:%d: %s\n", qPrintable(AFile), ALine, qPrintable(AText));
    std::exit(1);
}

int ToInt(const QString& AFile, int ALine, const QString& AText, int AMin, int AMax)
{
    bool ok = false;
    int v = AText.toInt(&ok);
    if (!ok || v < AMin || v > AMax)
        Fail(AFile, ALine, QStringLiteral("bad number: %1").arg(AText));
    return v;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: rvwspgen <source.wsp.txt> <target.wsp>\n");
        return 2;
    }
    const QString src = QString::fromLocal8Bit(argv[1]);
    QFile f(src);
    if (!f.open(QIODevice::ReadOnly))
        Fail(src, 0, f.errorString());
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');

    std::vector<TLine> fields;
    // A name is one attribute of the exchange file: each name once (a value of
    // several lines is its first line with size= over all of them).
    QHash<QString, int> names;
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines[n].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList w = line.split(u' ', Qt::SkipEmptyParts);
        if (w.size() < 4)
            Fail(src, n + 1, QStringLiteral("expected: group length kind name"));
        TLine l;
        l.LineNo = n + 1;
        TBuforElemInfo& e = l.Info;
        e.Numer = int16_t(ToInt(src, n + 1, w[0], -32768, 32767));
        e.Len = ToInt(src, n + 1, w[1], 0, 65535);
        e.Rodzaj = uint8_t(ToInt(src, n + 1, w[2], 0, 255));
        e.Pole = w[3] == u'-' ? QString() : w[3];
        if (e.Pole.size() > 25)
            Fail(src, n + 1, QStringLiteral("name longer than 25 characters"));
        if (!e.Pole.isEmpty()) {
            const QString key = RvFieldAttributeName(e.Pole).toCaseFolded();
            if (auto it = names.constFind(key); it != names.constEnd())
                Fail(src, n + 1,
                     QStringLiteral("the name %1 is already the field of line %2 (a value of several lines is "
                                    "its first line with size=, the other lines \"-\")")
                         .arg(e.Pole)
                         .arg(*it));
            names.insert(key, n + 1);
        }
        e.PicaLen = e.ElitaLen = uint16_t(e.Len);
        e.Size = uint16_t(e.Len);
        e.Typ = 'C';
        for (int k = 4; k < w.size(); ++k) {
            const qsizetype eq = w[k].indexOf(u'=');
            if (eq <= 0)
                Fail(src, n + 1, QStringLiteral("expected key=value: %1").arg(w[k]));
            const QString key = w[k].left(eq), val = w[k].mid(eq + 1);
            if (key == u"size")
                e.Size = uint16_t(ToInt(src, n + 1, val, 0, 65535));
            else if (key == u"grupa")
                e.Grupa = uint8_t(ToInt(src, n + 1, val, 0, 255));
            else if (key == u"help")
                e.Pomoc = int16_t(ToInt(src, n + 1, val, -32768, 32767));
            else if (key == u"typ" && val.size() == 1)
                e.Typ = char(val[0].toLatin1());
            else if (key == u"nazwa" && val.size() <= 3)
                e.Nazwa = val;
            else if (key == u"pica")
                e.PicaLen = uint16_t(ToInt(src, n + 1, val, 0, 65535));
            else if (key == u"elita")
                e.ElitaLen = uint16_t(ToInt(src, n + 1, val, 0, 65535));
            else if (key == u"pcond")
                e.PicaCondensedLen = uint16_t(ToInt(src, n + 1, val, 0, 65535));
            else if (key == u"y")
                e.ClearY = uint8_t(ToInt(src, n + 1, val, 0, 255));
            else if (key == u"x")
                e.ClearX = uint8_t(ToInt(src, n + 1, val, 0, 255));
            else if (key == u"in")
                e.Ind = int16_t(ToInt(src, n + 1, val, 1, 32767));
            else if (key == u"off")
                l.Off = ToInt(src, n + 1, val, 0, 65535);
            else if (key == u"rect") {
                const QStringList r = val.split(u',');
                if (r.size() != 4)
                    Fail(src, n + 1, QStringLiteral("rect=left,top,right,bottom"));
                e.R = {ToInt(src, n + 1, r[0], 0, 1000), ToInt(src, n + 1, r[1], 0, 100000),
                       ToInt(src, n + 1, r[2], 0, 1000), ToInt(src, n + 1, r[3], 0, 100000)};
            } else
                Fail(src, n + 1, QStringLiteral("unknown key: %1").arg(key));
        }
        if (e.IsVirtual() && e.Ind == 0)
            Fail(src, n + 1, QStringLiteral("a sub-field needs in=<field index>"));
        fields.push_back(l);
    }

    // buffer positions: each field with storage after its predecessors'
    // characters and length words; a sub-field inside its owner
    int pos = 0, row = 0;
    for (size_t i = 0; i < fields.size(); ++i) {
        TBuforElemInfo& e = fields[i].Info;
        if (e.IsVirtual()) {
            if (size_t(e.Ind) > i)
                Fail(src, fields[i].LineNo, QStringLiteral("a sub-field lies in an earlier field"));
            const TBuforElemInfo& o = fields[size_t(e.Ind - 1)].Info;
            if (fields[i].Off + e.Len > o.Len)
                Fail(src, fields[i].LineNo, QStringLiteral("the sub-field reaches past its field"));
            e.BufPos = uint16_t(o.BufPos + fields[i].Off);
            if (e.R.Right == 0)
                e.R = {o.R.Left + fields[i].Off, o.R.Top, o.R.Left + fields[i].Off + e.Len, o.R.Top + 1};
            continue;
        }
        pos += 2;
        if (pos + e.Len > 65535)
            Fail(src, fields[i].LineNo, QStringLiteral("the fields do not fit the buffer positions"));
        e.BufPos = uint16_t(pos);
        pos += e.Len;
        if (e.R.Right == 0) {
            // the form shows long values on one line of at most 76 cells
            e.R = {2, row, 2 + std::min(e.Len, 76), row + 1};
            ++row;
        }
    }

    TBufElemList list;
    for (const TLine& l : fields) {
        TBuforElem rec;
        l.Info.GetData(rec);
        list.Add(rec);
    }
    try {
        list.FindVirtualBinds();
        list.SaveToFile(QString::fromLocal8Bit(argv[2]));
    } catch (const Exception& e) {
        Fail(src, 0, e.Message());
    }
    return 0;
}
