// The editor's parameters file "rv.dsk" for developers:
//   rvdsk init <file>                  a new file with the built-in defaults
//   rvdsk build <source.txt> <file>    the built-in defaults changed by the
//                                      lines "Blok.Pole = value" (a table
//                                      entry as "Blok.Pole[n] = value") of a
//                                      UTF-8 source; "#" starts a comment
//   rvdsk get <file> <block.field>     a stored value ("WidokCIM2006.Odstepy2",
//                                      "Program.WagaGlowna", "Naglowek.Wersja";
//                                      a table entry as "Czcionki1[3]")
//   rvdsk set-version <file> <n>       the version field of the header
//   rvdsk load <file> [--trace] [--strict] [--res <zasoby.res>]
//                                      reads the file as the editor does
//                                      (listing the upgrade steps that ran)
//                                      and saves it back in this version
// The texts the upgrades need come from the resource file (by default the
// one built beside the tools).
#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvParametry.h"
#include "framework/HbBoundObject.h"
#include "platform/di/Container.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>
#include <cstdio>

namespace {

// The editor's version ("7.0.1").
class TRvDskVersion : public TInterfacedObject, public virtual IRvAppVersion {
    HB_CLASS(TRvDskVersion, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    uint16_t VersionVal() override { return 701; }
};

int Usage()
{
    std::fprintf(stderr,
                 "usage: rvdsk init <file>\n"
                 "       rvdsk build <source.txt> <file>\n"
                 "       rvdsk get <file> <block.field>\n"
                 "       rvdsk set-version <file> <n>\n"
                 "       rvdsk load <file> [--trace] [--strict] [--res <zasoby.res>]\n");
    // Exit code 2 marks a wrong command line, while Fail returns 1 for a command that could not be
    // carried out.
    return 2;
}

int Fail(const QString& text)
{
    std::fprintf(stderr, "rvdsk: %s\n", qPrintable(text));
    return 1;
}

// Failure is an empty array with the reason in error. Callers test for emptiness, which works
// because a file that passes the size check has content.
QByteArray ReadWhole(const QString& name, QString& error)
{
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly)) {
        error = f.errorString();
        return {};
    }
    // The exact size is demanded so that Get and SetVersion can use the record's fixed offsets
    // without bounds checks of their own.
    if (f.size() != TParametryProgramu::RozmiarPliku) {
        error = QStringLiteral("%1 is %2 bytes, not a parameters file of %3 bytes")
                    .arg(name)
                    .arg(f.size())
                    .arg(TParametryProgramu::RozmiarPliku);
        return {};
    }
    return f.readAll();
}

// Looks at the stored bytes directly and does not go through LoadFromFile, so no upgrade step runs
// and an old file shows its values as they stand. The names are resolved before the file is
// opened.
int Get(const QString& file, const QString& what)
{
    static const QRegularExpression re(QStringLiteral("^(\\w+)\\.(\\w+)(?:\\[(\\d+)\\])?$"));
    const auto m = re.match(what);
    if (!m.hasMatch())
        return Fail(QStringLiteral("expected <block.field> or <block.field[n]>: %1").arg(what));
    const TBlokDsk blok = BlokWgNazwy(m.captured(1));
    // BlokWgNazwy reports an unknown name as bdLiczbaBlokow, which is no real block and must not
    // reach BlokOpis.
    if (blok == bdLiczbaBlokow)
        return Fail(QStringLiteral("no block %1").arg(m.captured(1)));
    const TPoleWidoku* pole = PoleWgNazwy(blok, m.captured(2));
    if (!pole)
        return Fail(QStringLiteral("no field %1 in %2").arg(m.captured(2), m.captured(1)));
    QString error;
    QByteArray data = ReadWhole(file, error);
    if (data.isEmpty())
        return Fail(error);
    const TBlokOpis& o = BlokOpis(blok);
    // The span points into data and copies nothing, so data has to outlive w.
    TBlokWidok w(std::span<uint8_t>(reinterpret_cast<uint8_t*>(data.data()) + o.Off, o.Rozmiar));
    QString value;
    if (blok == bdPalety) {
        // Attribute bytes, not text.
        QStringList palety;
        // Three palettes lie one after another, each a length byte followed by room for Max bytes,
        // so palette 2 starts at 2 * (Max + 1). The length is capped at Max to keep a damaged
        // length byte from reaching into the next palette.
        for (int n = 0; n < 3; ++n) {
            const int off = n * (TBlokPalety::Palety.Max + 1);
            const int len = std::min<int>(w.U8At(off), TBlokPalety::Palety.Max);
            // Without an index the three palettes are joined with "|"; with "[1]" just the middle
            // one is printed.
            if (m.captured(3).isEmpty() || m.captured(3).toInt() == n)
                palety << QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(w.Dane().data()) + off + 1, len).toHex());
        }
        value = palety.join(u'|');
    } else if (m.captured(3).isEmpty()) {
        value = w.Wartosc(*pole);
    } else {
        const int i = m.captured(3).toInt();
        // Entries count from 0, so a table of 5 takes indexes 0 to 4.
        if (i >= pole->Ile)
            return Fail(QStringLiteral("%1 has %2 entries").arg(QLatin1StringView(pole->Nazwa)).arg(pole->Ile));
        if (pole->Rodzaj == TRodzajPola::U16Tab)
            value = QString::number(w.U16(*pole, i));
        else if (pole->Rodzaj == TRodzajPola::Teksty)
            value = w.Tekst(*pole, i);
        else
            return Fail(QStringLiteral("%1 is no table").arg(QLatin1StringView(pole->Nazwa)));
    }
    std::printf("%s\n", value.toUtf8().constData());
    return 0;
}

// Writes one "Blok.Pole[n] = value" line into the record; the error text, or
// empty when it was written.
QString SetValue(TParametryProgramu& p, const QString& line)
{
    // Splits the line into block, field, optional index and value. "Program.WagaGlowna = 5" gives
    // "Program", "WagaGlowna", an empty index and "5". The first "=" separates, so a later one
    // stays in the value.
    static const QRegularExpression re(QStringLiteral("^(\\w+)\\.(\\w+)(?:\\[(\\d+)\\])?\\s*=\\s*(.*)$"));
    const auto m = re.match(line);
    if (!m.hasMatch())
        return QStringLiteral("expected Blok.Pole = value: %1").arg(line);
    const TBlokDsk blok = BlokWgNazwy(m.captured(1));
    // The header block is refused here; its version field is changed with set-version.
    if (blok == bdLiczbaBlokow || blok == bdNaglowek)
        return QStringLiteral("no block %1 to set").arg(m.captured(1));
    const TPoleWidoku* pole = PoleWgNazwy(blok, m.captured(2));
    if (!pole)
        return QStringLiteral("no field %1 in %2").arg(m.captured(2), m.captured(1));
    // A missing index means entry 0, for tables as well.
    const int i = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    const bool table = pole->Rodzaj == TRodzajPola::U16Tab || pole->Rodzaj == TRodzajPola::Teksty;
    // An index is accepted on table kinds alone. The max with 1 lets the implied index 0 pass for
    // a plain field even if its Ile is 0.
    if ((!m.captured(3).isEmpty() && !table) || i >= std::max<int>(1, pole->Ile))
        return QStringLiteral("no entry %1 of %2").arg(i).arg(QLatin1StringView(pole->Nazwa));
    QString value = m.captured(4).trimmed();
    // At least two characters are needed, or a lone quote would count as both the opening and the
    // closing one. Trimming came first, so blanks inside the quotes are kept.
    const bool quoted = value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"');
    if (quoted)
        value = value.mid(1, value.size() - 2);
    TBlokWidok w(p.Blok(blok));
    bool ok = true;
    // Numbers are checked against the field's range before the narrowing cast, which would
    // otherwise wrap: 300 in a U8 field would become 44. Base 0 follows the C prefixes, so "0x1F"
    // is 31 and "010" is 8.
    switch (pole->Rodzaj) {
    case TRodzajPola::U8: {
        const uint v = value.toUInt(&ok, 0);
        ok = ok && v <= 0xFF;
        if (ok)
            w.SetU8At(pole->Off, uint8_t(v));
        break;
    }
    case TRodzajPola::U16:
    case TRodzajPola::U16Tab: {
        const uint v = value.toUInt(&ok, 0);
        ok = ok && v <= 0xFFFF;
        if (ok)
            w.SetU16(*pole, uint16_t(v), i);
        break;
    }
    // Negative values are stored in two's complement through the unsigned setter: -1 is written as
    // 65535.
    case TRodzajPola::I16: {
        const int v = value.toInt(&ok, 0);
        ok = ok && v >= -32768 && v <= 32767;
        if (ok)
            w.SetU16(*pole, uint16_t(int16_t(v)), i);
        break;
    }
    case TRodzajPola::I32:
        w.SetI32(*pole, value.toInt(&ok, 0));
        break;
    case TRodzajPola::U32: {
        const uint v = value.toUInt(&ok, 0);
        if (ok)
            w.SetU32At(pole->Off, v);
        break;
    }
    // Text must be in quotes, which makes an intended empty text ("") different from a forgotten
    // value. The length is counted after the quotes are removed.
    case TRodzajPola::Tekst:
    case TRodzajPola::Teksty:
        ok = quoted && value.size() <= pole->Max;
        if (ok)
            w.SetTekst(*pole, value, i);
        break;
    // A field kind without a case above is refused, so its bytes keep their defaults.
    default:
        ok = false;
    }
    if (!ok)
        return QStringLiteral("bad value for %1.%2: %3").arg(m.captured(1), m.captured(2), m.captured(4));
    return {};
}

int Build(const QString& source, const QString& file)
{
    QFile f(source);
    if (!f.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("%1: %2").arg(source, f.errorString()));
    // The record starts with the defaults, and the lines are applied in order, so the last line
    // for a field wins.
    TParametryProgramu p;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    for (int n = 0; n < lines.size(); ++n) {
        // Trimming also removes the CR of a CR LF source. A "#" counts as a comment at the start
        // of a line; after a value it belongs to the value.
        const QString line = lines[n].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // The first bad line ends the run before SaveToFile, so an existing target file is left
        // untouched. Line numbers in the message count from 1.
        if (const QString error = SetValue(p, line); !error.isEmpty())
            return Fail(QStringLiteral("%1:%2: %3").arg(source).arg(n + 1).arg(error));
    }
    p.SaveToFile(file);
    return 0;
}

int SetVersion(const QString& file, const QString& text)
{
    bool ok = false;
    // Decimal digits alone are accepted here, unlike in SetValue: "0x2BD" is refused, and so is a
    // negative number.
    const uint v = text.toUInt(&ok);
    if (!ok || v > 0xFFFF)
        return Fail(QStringLiteral("bad version: %1").arg(text));
    QString error;
    QByteArray data = ReadWhole(file, error);
    if (data.isEmpty())
        return Fail(error);
    // Replaces the two version bytes, low byte first, and leaves the rest of the file as read. No
    // upgrade runs, so the contents keep their old layout under the new number.
    qToLittleEndian<uint16_t>(uint16_t(v), data.data() + TBlokNaglowek::Wersja.Off);
    SaveFileAtomic(file, data);
    return 0;
}

int Load(const QString& file, bool trace, bool strict, const QString& res)
{
    // The texts are registered before LoadFromFile because the upgrade steps it runs may need
    // them. With an empty res nothing is registered.
    if (!res.isEmpty())
        GlobalContainer().RegisterInstance<IRvAppTeksty>(LoadRvAppTeksty(res));
    TParametryProgramu p;
    if (trace)
        p.OnUpgradeStep = [](const QString& step) { std::printf("upgrade %s\n", qPrintable(step)); };
    const bool read = p.LoadFromFile(file, strict);
    std::printf("%s: version %u, %s\n", qPrintable(file), p.Wersja(), read ? "read" : "not read");
    // Returning before SaveToFile keeps a file that could not be read from being overwritten with
    // the record in memory.
    if (!read)
        return 1;
    p.SaveToFile(file);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.size() < 2)
        return Usage();
    // Registered before a command is chosen, so the version service is in the container for
    // whatever parameters code runs below.
    GlobalContainer().RegisterInstance<IRvAppVersion>(IPtr<IRvAppVersion>(new TRvDskVersion));
    const QString cmd = args[0], file = args[1];
    try {
        if (cmd == u"init" && args.size() == 2) {
            TParametryProgramu p;
            p.SaveToFile(file);
            return 0;
        }
        // For build the first argument is the source text and the second the file to write,
        // although the variable is called file.
        if (cmd == u"build" && args.size() == 3)
            return Build(file, args[2]);
        if (cmd == u"get" && args.size() == 3)
            return Get(file, args[2]);
        if (cmd == u"set-version" && args.size() == 3)
            return SetVersion(file, args[2]);
        if (cmd == u"load") {
            bool trace = false, strict = false;
            QString res = QStringLiteral(RVDSK_DEFAULT_RES);
            // The default resource file is optional: when it is absent the name is cleared and
            // Load registers no texts. A name given with --res replaces it without this check.
            if (!QFileInfo::exists(res))
                res.clear();
            // Options may come in any order, and a repeated --res takes the last name. A --res
            // without a name after it ends in the usage text.
            for (int i = 2; i < args.size(); ++i) {
                if (args[i] == u"--trace")
                    trace = true;
                else if (args[i] == u"--strict")
                    strict = true;
                else if (args[i] == u"--res" && i + 1 < args.size())
                    res = args[++i];
                else
                    return Usage();
            }
            return Load(file, trace, strict, res);
        }
    } catch (const Exception& e) {
        QString text = e.Message();
        if (e.InnerException())
            text += u' ' + e.InnerException()->Message();
        // A CR would send the terminal back to the start of the line and let later text cover the
        // message.
        return Fail(text.replace(u'\r', u' '));
    }
    // Reached by an unknown command and by init, build, get or set-version with the wrong number
    // of arguments.
    return Usage();
}
