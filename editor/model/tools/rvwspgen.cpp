// Builds a structure file of a document kind from its text form (see the
// header of any data/struktury/*.wsp.txt):
//   rvwspgen <source> <target>
// and, from the same sources, the options repository's document-kinds
// catalogue ("\Aplikacja\Dokumenty\Lista") and each kind's field-name map
// ("...\Ustawienia\<kind>\Struktura"), written as the file store keeps them:
//   rvwspgen --repository <folder> [--macros <makra.txt> <note file>] <source>...
// With --macros also the default macro definitions
// ("\\Aplikacja\\Dokumenty\\Makra\\Definicje\\Domyślne") and the macro list the
// field editors offer (a note file: UTF-8 with a byte-order mark), both from
// the one source (see its header).
// A kind's catalogue entry comes from the "@" lines of its source:
//   @Id <enumeration name>   @Nazwa <display name>   @Maska <mask file>
//   @Szablony 0|1            @SzablonyId <notepad kind>
#include "editor/model/uRvBufElem.h"
#include "editor/model/uRvDocXml.h"
#include "editor/model/uRvDocumentStructFactory.h"
#include "editor/model/uRvDocumentsList.h"
#include "editor/model/uRvDokDane.h"
#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbAppOptions.h"
#include "framework/HbMacrosUtils.h"
#include "framework/HbObjectStore.h"
#include "framework/uCommonObjRepoParams.h"
#include "platform/rtl/Streams.h"
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <cstdio>

namespace {

struct TLine {
    TBuforElemInfo Info;
    int Off = 0;
    int LineNo = 0;
    int Width = 0;  // of the default rectangle (a mask may show more cells than the field holds)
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

struct TSource {
    std::vector<TLine> Fields;
    QMap<QString, QString> Kind;  // the "@" lines
};

TSource ReadSource(const QString& src)
{
    TSource out;
    std::vector<TLine>& fields = out.Fields;
    QFile f(src);
    if (!f.open(QIODevice::ReadOnly))
        Fail(src, 0, f.errorString());
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');

    // A name is one attribute of the exchange file: each name once (a value of
    // several lines is its first line with size= over all of them).
    QHash<QString, int> names;
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines[n].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'@')) {
            static const QStringList keys = {QStringLiteral("Id"), QStringLiteral("Nazwa"), QStringLiteral("Maska"),
                                             QStringLiteral("Szablony"), QStringLiteral("SzablonyId")};
            const qsizetype sp = line.indexOf(u' ');
            const QString key = line.mid(1, sp < 0 ? -1 : sp - 1);
            if (!keys.contains(key) || out.Kind.contains(key))
                Fail(src, n + 1, QStringLiteral("unknown or repeated catalogue line: %1").arg(key));
            out.Kind.insert(key, sp < 0 ? QString() : line.mid(sp + 1).trimmed());
            continue;
        }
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
            else if (key == u"w")
                l.Width = ToInt(src, n + 1, val, 1, 1000);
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
            const int width = fields[i].Width > 0 ? fields[i].Width : std::min(e.Len, 76);
            e.R = {2, row, 2 + width, row + 1};
            ++row;
        }
    }
    return out;
}

// The kind's id: the source's file name without ".wsp.txt".
QString KindOf(const QString& src)
{
    QString name = QFileInfo(src).fileName();
    name.chop(int(qstrlen(".wsp.txt")));
    return name;
}

// The catalogue and the field-name maps of the given sources, saved by the
// options repository's file store into AFolder (whose old files go first).
struct TMacro {
    QString Name, Format, Opis;
};

// "name format description" lines; "#" starts a comment.
QList<TMacro> ReadMacros(const QString& src)
{
    QFile f(src);
    if (!f.open(QIODevice::ReadOnly))
        Fail(src, 0, f.errorString());
    QList<TMacro> out;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines[n].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList w = line.split(u' ', Qt::SkipEmptyParts);
        if (w.size() < 3 || !w[0].startsWith(u'%') || !w[0].endsWith(u'%') || w[0].size() < 3)
            Fail(src, n + 1, QStringLiteral("expected: %NAME% format description"));
        for (const TMacro& m : out)
            if (m.Name.compare(w[0], Qt::CaseInsensitive) == 0)
                Fail(src, n + 1, QStringLiteral("the macro %1 is already defined").arg(w[0]));
        out.append({w[0], w[1], w.mid(2).join(u' ')});
    }
    return out;
}

// The macro list as a note file: title, two columns with their widths, then
// name and description of each macro.
void WriteMacroList(const QString& AFile, const QList<TMacro>& AMacros)
{
    QStringList lines = {QStringLiteral("Makra"), QStringLiteral("2"), QStringLiteral("Makro"), QStringLiteral("Opis"),
                         QStringLiteral("12"), QStringLiteral("50")};
    for (const TMacro& m : AMacros)
        lines << m.Name << m.Opis;
    SaveFileAtomic(AFile, QByteArray("\xEF\xBB\xBF") + lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
}

int WriteRepository(const QString& AFolder, const QStringList& ASources, const QString& AMacros = QString(),
                    const QString& AMacroList = QString())
{
    QDir dir(AFolder);
    if (!dir.mkpath(QStringLiteral(".")))
        Fail(AFolder, 0, QStringLiteral("cannot make the folder"));
    for (const QString& old : dir.entryList({QStringLiteral("*.xml")}, QDir::Files))
        dir.remove(old);

    HbAppOptionsInitialize();
    RegisterRvDokDaneTypes();
    RegisterRvDocumentsListTypes();
    RegisterRvDocumentStructFactoryTypes();
    RegisterHbMacrosUtilsTypes();
    // the editor's root (PrepareObjRepoAppOptions)
    PrepareObjRepoFileOptions(dir.absolutePath(), QStringLiteral("rv_root_config"));
    IPtr<IHbObjectRepository> repo = HbObjectRepositoryIntf();

    TRvDokumentyInfo catalogue;
    for (const QString& src : ASources) {
        const TSource s = ReadSource(src);
        const QString kind = KindOf(src);
        for (const char* key : {"Id", "Nazwa"})
            if (s.Kind.value(QLatin1String(key)).isEmpty())
                Fail(src, 0, QStringLiteral("the kind has no @%1 line").arg(QLatin1String(key)));
        TRvDokumentInfoItem* item = catalogue.Dokumenty().Add();
        item->SetDokumentId(kind);
        item->Id = s.Kind.value(QStringLiteral("Id"));
        item->Nazwa = s.Kind.value(QStringLiteral("Nazwa"));
        item->PlikWSP = QStringLiteral("%APPDIR%\\Struktury\\%1.wsp").arg(kind);
        if (const QString mask = s.Kind.value(QStringLiteral("Maska")); !mask.isEmpty())
            item->PlikMaski = QStringLiteral("%APPDIR%\\Maski\\%1").arg(mask);
        item->Szablony = s.Kind.value(QStringLiteral("Szablony"), QStringLiteral("1")) != u"0";
        item->SzablonyId = s.Kind.value(QStringLiteral("SzablonyId"), kind);

        // one name per field id (the group): the group's first named field
        TRvPolaInfo names;
        QSet<int> groups;
        for (const TLine& l : s.Fields) {
            const QString name = RvFieldAttributeName(l.Info.Pole);
            if (name.isEmpty() || groups.contains(l.Info.Numer))
                continue;
            groups.insert(l.Info.Numer);
            TRvPoleInfoItem* n = names.PolaInfo().Add();
            n->SetNazwa(name);
            n->PoleId = l.Info.Numer;
        }
        repo->OptionsSet(QStringLiteral("\\Aplikacja\\Dokumenty\\Ustawienia\\%1\\Struktura").arg(kind), &names,
                         {osoAllowCreate});
    }
    repo->OptionsSet(RV_DOKUMENTY_LISTA_PATH, &catalogue, {osoAllowCreate});
    if (!AMacros.isEmpty()) {
        const QList<TMacro> macros = ReadMacros(AMacros);
        THbMacroInfo definitions;
        for (const TMacro& m : macros) {
            THbMacroInfoItem* item = definitions.Macros()->Add();
            item->SetMacroName(m.Name);
            THbMacroValueCurrentDate value;
            value.SetFormat(m.Format);
            item->SetMacroValue(&value);
        }
        repo->OptionsSet(QStringLiteral("\\Aplikacja\\Dokumenty\\Makra\\Definicje\\Domyślne"), &definitions,
                         {osoAllowCreate});
        WriteMacroList(AMacroList, macros);
    }
    // new documents of every kind are copies of a plain document
    TRvDokDane plain;
    repo->OptionsSet(RV_DOKUMENTY_DANE_PATH, &plain, {osoAllowCreate});
    repo->Save();
    HbAppOptionsFinalize();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && qstrcmp(argv[1], "--repository") == 0) {
        QStringList sources;
        QString macros, macroList;
        for (int i = 3; i < argc; ++i) {
            if (qstrcmp(argv[i], "--macros") == 0 && i + 2 < argc) {
                macros = QString::fromLocal8Bit(argv[++i]);
                macroList = QString::fromLocal8Bit(argv[++i]);
            } else
                sources << QString::fromLocal8Bit(argv[i]);
        }
        try {
            return WriteRepository(QString::fromLocal8Bit(argv[2]), sources, macros, macroList);
        } catch (const Exception& e) {
            Fail(QString::fromLocal8Bit(argv[2]), 0, e.Message());
        }
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: rvwspgen <source.wsp.txt> <target.wsp>\n"
                             "       rvwspgen --repository <folder> <source.wsp.txt>...\n");
        return 2;
    }
    const QString src = QString::fromLocal8Bit(argv[1]);
    const std::vector<TLine> fields = ReadSource(src).Fields;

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
