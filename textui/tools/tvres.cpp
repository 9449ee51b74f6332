// tvres: builds the text UI's resource file from its readable source, and
// dumps a resource file as text.
//
//   tvres compile <source.txt> <output.res>
//   tvres dump <file.res>
//
// Source: '#' starts a comment line; a section header names what is stored
// under its key:
//   [strings <key>]     a numbered string list: lines of a number and a text
//   [menubar <key>]     a menu bar: lines `submenu "Name" [help N]`,
//                       `item "Name" <command> ["Key"] [help N]` and `line`;
//                       two more leading blanks per sub-menu level
//   [statusline <key>]  a status line: `range <min> <max>`, then its
//                       `key "Text" <command> ["Key"]` lines
// Texts stand in double quotes; "~" marks the hot letter. A key is named as
// the menus show it ("F10", "Alt+X", "Shift+F6", "Ctrl+F5", "Alt+F3"): it
// gives the item's key code and its parameter text. Escapes in texts: \"
// \\ \r \n \t \xHH (character code, two hex digits) and \uHHHH.

#include "platform/rtl/Streams.h"
#include "textui/Menus.h"
#include "textui/ResourceFile.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>
#include <cstdio>
#include <functional>
#include <memory>

using namespace tv;

namespace {

// Turns a text source into a resource file held in memory, or loads such a file and prints what it
// holds. ParseSource splits the source into sections: the texts of a string list are decoded at
// once, while menu and status lines are kept raw for ParseMenu and ParseStatus, which build linked
// lists from them. Compile puts each result into one resource file and saves the bytes only after
// the last section, so a source error exits before any output is written. Dump walks the index and
// picks a printer by the type number at the start of each item. Both need the type registrations
// that main does first.
struct TSection {
    QString Kind;  // strings, menubar, statusline
    QString Key;
    // Filled for strings sections only, with escapes already decoded. The map keeps the numbers in
    // ascending order, whatever their order in the source.
    QMap<int32_t, QString> Texts;
    QStringList Lines;    // menubar and statusline: the lines as written
    // Runs parallel to Lines: the same index gives the "file:line" of that line, so the two lists
    // must grow together.
    QStringList Wheres;   // where each line stands, for errors
};

// Exits the process without unwinding, so destructors of the callers' locals don't run. Being
// noreturn, it also lets a function such as KeyCodeOf end in a Fail instead of a return.
[[noreturn]] void Fail(const QString& message)
{
    std::fprintf(stderr, "tvres: %s\n", message.toUtf8().constData());
    std::exit(1);
}

// Strips the outer quotes and decodes the escapes in one pass; where is used only in error
// messages. It takes a whole word with its quotes, as Words delivers it.
QString Unquote(const QString& s, const QString& where)
{
    // The length test comes first because a single quote character would otherwise count as both
    // the opening and the closing one.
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
        // The last position belongs to the closing quote, so a backslash right before it has
        // nothing left to escape.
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

// Returns the sections in source order. Blank lines and comment lines are dropped here, and a line
// whose first non-blank is '[' starts a new section, whatever section it stands in.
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
            // The header is split at blanks and must give exactly two parts, so a key can't
            // contain a blank.
            const QStringList parts = t.mid(1, t.size() - 2).split(u' ', Qt::SkipEmptyParts);
            if (parts.size() != 2
                || (parts[0] != QLatin1String("strings") && parts[0] != QLatin1String("menubar")
                    && parts[0] != QLatin1String("statusline")))
                Fail(where + ": expected [strings <key>], [menubar <key>] or [statusline <key>]");
            // The limit counts UTF-8 bytes, not characters: a key of 128 two-byte letters has 256
            // bytes and is refused.
            if (parts[1].toUtf8().size() > 255)
                Fail(where + ": a key has at most 255 characters");
            // Keys are compared without regard to case and across all kinds of section, so a menu
            // bar "Main" clashes with a string list "main".
            for (const auto& s : sections)
                if (s.Key.compare(parts[1], Qt::CaseInsensitive) == 0)
                    Fail(where + ": the key " + parts[1] + " is used twice");
            sections.append({parts[0], parts[1], {}, {}, {}});
            continue;
        }
        if (sections.isEmpty())
            Fail(where + ": a text before the first section");
        // The untrimmed line is stored, because ParseMenu reads the sub-menu level from its
        // leading blanks.
        if (sections.last().Kind != QLatin1String("strings")) {
            sections.last().Lines.append(line);
            sections.last().Wheres.append(where);
            continue;
        }
        // The number ends at the first blank, and the trimmed rest must be one quoted text: 5
        // "Open" gives number 5 and the text Open. Without a blank, ok stays false and the line is
        // refused. Negative numbers pass.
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

// Words of a line; a quoted text is one word, kept with its quotes.
QStringList Words(const QString& line, const QString& where)
{
    QStringList words;
    qsizetype i = 0;
    while (i < line.size()) {
        if (line.at(i).isSpace()) {
            ++i;
            continue;
        }
        // A '#' starts a comment only where a word would begin; inside a quoted text or in the
        // middle of a word it is an ordinary character.
        if (line.at(i) == u'#')
            break;
        qsizetype start = i;
        if (line.at(i) == u'"') {
            ++i;
            while (i < line.size() && line.at(i) != u'"') {
                // Skips the character after a backslash so that \" doesn't end the text. The
                // escape itself stays in the word for Unquote to decode.
                if (line.at(i) == u'\\')
                    ++i;
                ++i;
            }
            if (i >= line.size())
                Fail(where + ": a text without its closing quote");
            ++i;
        } else
            while (i < line.size() && !line.at(i).isSpace())
                ++i;
        words << line.mid(start, i - start);
    }
    return words;
}

// The framework's key code of a key named as the menus show it.
uint32_t KeyCodeOf(const QString& name, const QString& where)
{
    QString n = name;
    int mods = 0;  // 1 shift, 2 ctrl, 4 alt
    // Strips modifier prefixes in any order until none is left. They must be spelled exactly so,
    // with a capital first letter.
    for (;;) {
        if (n.startsWith(QLatin1String("Shift+"))) { mods |= 1; n = n.mid(6); }
        else if (n.startsWith(QLatin1String("Ctrl+"))) { mods |= 2; n = n.mid(5); }
        else if (n.startsWith(QLatin1String("Alt+"))) { mods |= 4; n = n.mid(4); }
        else break;
    }
    bool ok = false;
    const int f = n.startsWith(u'F') ? n.mid(1).toInt(&ok) : 0;
    if (ok && f >= 1 && f <= 10) {
        // Each modifier has its own run of ten consecutive codes for F1 to F10, shifted into the
        // upper 16 bits. F10 gives 0x3B + 9 = 0x44, so 0x440000; Shift+F6 gives 0x54 + 5 = 0x59,
        // so 0x590000. Combined modifiers such as Ctrl+Shift get -1 and end as an unknown key.
        const int base = mods == 0 ? 0x3B : mods == 1 ? 0x54 : mods == 2 ? 0x5E : mods == 4 ? 0x68 : -1;
        if (base >= 0)
            return uint32_t(base + f - 1) << 16;
    }
    if (ok && (f == 11 || f == 12) && mods == 0)
        return f == 11 ? kbF11 : kbF12;
    // Alt+F also arrives here: with no digits after the F, ok is false and the function key tests
    // above are passed over. Lower case letters are accepted through toUpper.
    if (mods == 4 && n.size() == 1)
        if (uint32_t code = GetAltCode(n.at(0).toUpper().unicode()))
            return code;
    if (mods == 0 && n == QLatin1String("Enter"))
        return kbEnter;
    if (mods == 0 && n == QLatin1String("Esc"))
        return kbEsc;
    Fail(where + ": unknown key " + name);
}

// Base 0 follows the C prefixes: 0x1F is 31 and 010 is 8. A negative number fails.
uint32_t NumberOf(const QString& word, const QString& where)
{
    bool ok = false;
    const uint32_t v = word.toUInt(&ok, 0);
    if (!ok)
        Fail(where + ": expected a number, not " + word);
    return v;
}

// Parses the items of one level and recurses for sub-menus. The index n is shared by all levels,
// so each call goes on where the nested one stopped.
TMenu* ParseMenu(const TSection& s, int& n, int level)
{
    TMenuItem* first = nullptr;
    // Points at the link to fill next, first the list head and then the Next of the newest item,
    // so the first item needs no special case.
    TMenuItem** last = &first;
    while (n < s.Lines.size()) {
        const QString& line = s.Lines[n];
        const QString& where = s.Wheres[n];
        const qsizetype indent = line.size() - QString(line).remove(QRegularExpression(QStringLiteral("^ +"))).size();
        // A shallower line ends this level without being consumed; the caller's loop looks at the
        // same line again. Only blanks count as indentation, not tabs.
        if (indent < level * 2)
            break;
        if (indent != level * 2)
            Fail(where + ": an item must be indented by two blanks more than its sub-menu");
        const QStringList w = Words(line, where);
        // Must move on before the recursion below, which starts with the line after the submenu
        // line. The references line and where were bound earlier and still mean the current line.
        ++n;
        if (w.isEmpty())
            continue;
        TMenuItem* item = nullptr;
        if (w[0] == QLatin1String("line") && w.size() == 1) {
            item = NewLine();
        } else if (w[0] == QLatin1String("submenu") && (w.size() == 2 || (w.size() == 4 && w[2] == QLatin1String("help")))) {
            const uint32_t help = w.size() == 4 ? NumberOf(w[3], where) : 0;
            item = NewSubMenu(Unquote(w[1], where), help, nullptr);
            item->SubMenu = ParseMenu(s, n, level + 1);
        } else if (w[0] == QLatin1String("item") && w.size() >= 3) {
            QString key;
            uint32_t help = 0;
            // k walks over the optional parts in their fixed order, key and then help, and must
            // end at the word count. For item "Open" 100 "F3" help 7 it goes 3, 4, 6, and there
            // are six words; anything left over is an error.
            int k = 3;
            if (k < w.size() && w[k].startsWith(u'"'))
                key = Unquote(w[k++], where);
            if (k + 1 < w.size() && w[k] == QLatin1String("help")) {
                help = NumberOf(w[k + 1], where);
                k += 2;
            }
            if (k != w.size())
                Fail(where + ": expected item \"Name\" <command> [\"Key\"] [help N]");
            const uint32_t command = NumberOf(w[2], where);
            // Command 0 is how Dump tells a sub-menu from an item, so an item can't use it.
            if (command == 0)
                Fail(where + ": an item's command is not 0");
            item = NewItem(Unquote(w[1], where), key, key.isEmpty() ? 0 : KeyCodeOf(key, where), command, help);
            item->Disabled = false;
        } else
            Fail(where + ": expected submenu, item or line");
        *last = item;
        last = &item->Next;
    }
    return NewMenu(first);
}

// Builds a list of ranges, each with its own list of keys. Indentation has no meaning here,
// because Words skips leading blanks.
TStatusDef* ParseStatus(const TSection& s)
{
    TStatusDef* first = nullptr;
    TStatusDef** last = &first;
    // Null until the first range, which is how a key without a range is noticed. Each new range
    // points it at its own empty list, so the following keys go there.
    TStatusItem** lastItem = nullptr;
    for (int n = 0; n < s.Lines.size(); ++n) {
        const QString& where = s.Wheres[n];
        const QStringList w = Words(s.Lines[n], where);
        if (w.isEmpty())
            continue;
        if (w[0] == QLatin1String("range") && w.size() == 3) {
            auto* d = NewStatusDef(NumberOf(w[1], where), NumberOf(w[2], where), nullptr);
            *last = d;
            last = &d->Next;
            lastItem = &d->Items;
        } else if (w[0] == QLatin1String("key") && (w.size() == 3 || w.size() == 4)) {
            if (!lastItem)
                Fail(where + ": a key before the first range");
            const QString key = w.size() == 4 ? Unquote(w[3], where) : QString();
            auto* item = NewStatusKey(Unquote(w[1], where), key.isEmpty() ? 0 : KeyCodeOf(key, where),
                                      NumberOf(w[2], where));
            *lastItem = item;
            lastItem = &item->Next;
        } else
            Fail(where + ": expected range <min> <max> or key \"Text\" <command> [\"Key\"]");
    }
    return first;
}

// Reverses Unquote for printing and keeps each text on one output line. Other control characters
// become two hex digits, such as \x07 for code 7; everything from 0x20 up is printed as it is,
// apart from the quote and the backslash.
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
    // Ownership of the stream moves to the resource file below; this plain pointer is valid only
    // while that object lives, so the save has to stay inside the inner block.
    TMemoryStream* raw = stream.get();
    {
        TTvResourceFile file(std::move(stream));
        for (const auto& s : sections) {
            if (s.Kind == QLatin1String("strings")) {
                TResStringList list(s.Texts);
                file.Put(&list, s.Key);
            } else if (s.Kind == QLatin1String("menubar")) {
                int n = 0;
                TMenu* menu = ParseMenu(s, n, 0);
                if (n != s.Lines.size())
                    Fail(s.Wheres[n] + ": the first level of a menu bar is not indented");
                // The bounds are those of an 80 by 25 screen: the menu bar takes row 0, the status
                // line further down takes row 24.
                auto* bar = new TMenuBar(TRect{{0, 0}, {80, 1}}, menu);
                file.Put(bar, s.Key);
                bar->Free();
                // Freeing the bar is not relied on to release the menu tree, which is disposed
                // separately once the bar that refers to it is gone.
                DisposeMenu(menu);
            } else {
                auto* line = new TStatusLine(TRect{{0, 24}, {80, 25}}, ParseStatus(s));
                file.Put(line, s.Key);
                line->Free();
            }
        }
        // Has to come before Data is read, so that whatever the resource file writes only on a
        // flush is among the saved bytes.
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
        // Index positions are relative to BasePos. The type number is read only to print it and
        // choose a branch; the object itself is then loaded by its key through Get.
        file.Stream->SetPosition(file.BasePos + item.Posn);
        const int32_t type = StreamReadLong(*file.Stream);
        out << "[" << file.KeyAt(i) << "] type " << type << ", at " << item.Posn << ", " << item.Size << " bytes\n";
        if (type == 40 || type == 41 || type == 43) {
            // Views are released with Free instead of delete, hence the custom deleter.
            std::unique_ptr<TObject, void (*)(TObject*)> obj(file.Get(file.KeyAt(i)), [](TObject* o) { o->Free(); });
            // A std::function, because the lambda has to call itself for sub-menus. Entries are
            // told apart by content: an empty name is a line, command 0 a sub-menu, anything else
            // an item. Two blanks per level match the indentation that ParseMenu expects.
            std::function<void(TMenu*, int)> dumpMenu = [&](TMenu* m, int level) {
                for (TMenuItem* p = m ? m->Items : nullptr; p; p = p->Next) {
                    out << QString(level * 2, u' ');
                    if (p->Name.isEmpty())
                        out << "line\n";
                    else if (p->Command == 0) {
                        out << "submenu \"" << Escape(p->Name) << "\"";
                        if (p->HelpCtx) out << " help " << p->HelpCtx;
                        out << "\n";
                        dumpMenu(p->SubMenu, level + 1);
                    } else {
                        out << "item \"" << Escape(p->Name) << "\" " << p->Command;
                        if (!p->Param.isEmpty()) out << " \"" << Escape(p->Param) << "\"";
                        if (p->HelpCtx) out << " help " << p->HelpCtx;
                        out << "\n";
                    }
                }
            };
            dumpMenu(static_cast<TMenuView*>(obj.get())->Menu, 0);
            continue;
        }
        if (type == 42) {
            std::unique_ptr<TObject, void (*)(TObject*)> obj(file.Get(file.KeyAt(i)), [](TObject* o) { o->Free(); });
            for (TStatusDef* d = static_cast<TStatusLine*>(obj.get())->Defs; d; d = d->Next) {
                out << "range " << d->Min << " " << d->Max << "\n";
                // The key is printed as its code in eight hex digits, 0x00440000 for F10, not as
                // the key name that the source uses.
                for (TStatusItem* t = d->Items; t; t = t->Next)
                    out << "  key \"" << Escape(t->Text) << "\" " << t->Command << " "
                        << QStringLiteral("0x%1").arg(t->KeyCode, 8, 16, QChar(u'0')) << "\n";
            }
            continue;
        }
        // Items of any other type get only their heading line.
        if (type != 52)
            continue;
        std::unique_ptr<TObject> obj(file.Get(file.KeyAt(i)));
        auto* list = static_cast<TResStringList*>(obj.get());
        // Each index entry covers a run of consecutive numbers: Key 10 with Count 3 prints the
        // texts 10, 11 and 12.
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
    RegisterMenusTypes();
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // Exceptions of the framework's type end like the tool's own errors, with a message and exit
    // code 1. Wrong arguments print the usage and return 2.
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
