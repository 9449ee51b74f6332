/*
 * Offers report scripts a set of text helpers and a script class over the language-resources
 * dictionary. FunctionsCreate wraps each helper in a lambda that picks the script's arguments by
 * position with Arg, converts them with Text, Int or Bool and passes them to a plain function.
 * Initialize declares the dictionary class and routes its members through one shared handler to
 * the dictionary that the script object holds. Both modules enter the engine's list under a string
 * name, and removal goes by that same string, so the names in the two functions at the end must
 * match.
 */
#include "printprog/reports/functions/HbFrxFunctionsText.h"

#include "platform/di/Container.h"
#include "printprog/reports/functions/HbFrxArgs.h"

using namespace hbfrx;

namespace {
// Breaks at CR LF, at a lone CR and at a lone LF, so mixed line ends work. "a\r\n\r\nb" gives "a",
// "" and "b", while "a\n" gives just "a". Empty text gives one empty line, so the result never is
// an empty list.
QStringList Lines(const QString& text)
{
    QStringList out;
    QString cur;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            out << cur;
            cur.clear();
            // Skips the LF of a CR LF pair, which would otherwise end a second, empty line.
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
        } else {
            cur += c;
        }
    }
    // a text ending with a line break has no empty line after it
    if (!cur.isEmpty() || out.isEmpty())
        out << cur;
    return out;
}

// Trim as the platform's: characters up to the blank go on both sides.
QString TrimBlanks(const QString& s)
{
    // The range from b up to but not including e shrinks from both ends. Testing b < e in both
    // loops stops a text made only of blanks from being read past its bounds; it comes back empty.
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] <= u' ')
        ++b;
    while (e > b && s[e - 1] <= u' ')
        --e;
    return s.mid(b, e - b);
}
} // namespace

// Lines count from 0. An index below 0 or past the last line gives a null string instead of an
// indexing failure: for "a\nb", 1 gives "b" and 2 gives nothing.
QString HbLineOfText(const QString& AText, int ALineIndex)
{
    const QStringList lines = Lines(AText);
    return ALineIndex >= 0 && ALineIndex < lines.size() ? lines[ALineIndex] : QString();
}

// With trimming on, "a \n b" and the separator "-" give "a-b". Trimming works on each line's ends,
// so blanks inside a line stay, and empty lines still add their separator.
QString HbLinesJoin(const QString& AText, const QString& ASeparator, bool ALinesTrim)
{
    if (AText.isEmpty())
        return QString();
    QString out;
    for (const QString& line : Lines(AText))
        out += (ALinesTrim ? TrimBlanks(line) : line) + ASeparator;
    // The loop puts a separator after every line, the last included, so exactly one is cut off
    // again.
    out.chop(ASeparator.size());
    return out;
}

// Only the first character of AChar is used for filling. "7" padded on the left to 3 with "0"
// becomes "007"; a text that already has ACount characters or more comes back uncut.
QString HbStrPad(const QString& AText, int ACount, const QString& AChar, bool ALeft)
{
    // This test comes before the length test, so an empty fill string gives an empty result even
    // for a text that needs no padding.
    if (AChar.isEmpty())
        return QString();
    if (AText.size() >= ACount)
        return AText;
    const QString fill(ACount - AText.size(), AChar[0]);
    return ALeft ? fill + AText : AText + fill;
}

// Takes the first match, ignoring case, and returns what follows it: "no:" in "Invoice NO: 15"
// gives " 15" with its leading space. No match and a match at the very end both give an empty
// string.
QString HbStrAfter(const QString& ASubstr, const QString& AString)
{
    if (ASubstr.isEmpty() || AString.isEmpty())
        return QString();
    const qsizetype at = AString.indexOf(ASubstr, 0, Qt::CaseInsensitive);
    return at < 0 ? QString() : AString.mid(at + ASubstr.size());
}

void THbFrxFunctionsText::FunctionsCreate()
{
    const QString cat = QStringLiteral("ctString");
    // Names pass through Latin-1 and must stay within it; the hints hold Polish letters and are
    // decoded as UTF-8.
    auto add = [&](const char* name, const char* syntax, const char* hint, TfrxFunctionExecute f) {
        FFunctions.AddFunction(QLatin1String(name), QString::fromUtf8(syntax), QString::fromUtf8(hint), cat,
                               std::move(f));
    };
    add("LineOfText", "function LineOfText(const AText: String; const ALineIndex: Integer): String;",
        "Funkcja zwraca linię tekstu o indeksie podanym w parametrze ALineIndex.\r\nPierwsza linia ma indeks 0, druga 1 itd.",
        [](const Variant& p) {
            // A Null index is answered with an empty string here, before Int gets to convert it.
            if (Arg(p, 1).IsNull())
                return Variant(QString());
            return Variant(HbLineOfText(Text(Arg(p, 0)), Int(Arg(p, 1))));
        });
    // The default separator and the default trimming stand in the declaration text; the lambda
    // reads positions 0 to 2 and adds no default of its own.
    add("LinesJoin",
        "function LinesJoin(const AText: String; const ASeparator: String = ' '; const ALinesTrim: Boolean = True): String",
        "Funkcja łączy linie tekstu przekazane jako parametr i zwraca w postaci jednej linii tekstu.",
        [](const Variant& p) {
            if (Arg(p, 0).IsNull())
                return Variant(QString());
            return Variant(HbLinesJoin(Text(Arg(p, 0)), Text(Arg(p, 1)), Bool(Arg(p, 2))));
        });
    add("StrContainDigit", "function StrContainDigit(const AText: String): Boolean;",
        "Funkcja zwraca wartość True, gdy łańcuch przekazany jako parametr zawiera cyfry.", [](const Variant& p) {
            // Compares with the ASCII digits only, so digits of other scripts do not count, as
            // they would with QChar::isDigit.
            for (QChar c : Text(Arg(p, 0)))
                if (c >= u'0' && c <= u'9')
                    return Variant(true);
            return Variant(false);
        });
    add("StringOfChar", "function StringOfChar(const AChar: Char; const ACount: Integer): String;",
        "Funkcja zwraca łańcuch złożony z ze znaków podanych w parametrze AChar o długości podanej w parametrze ACount",
        [](const Variant& p) {
            const QString c = Text(Arg(p, 0));
            const int count = Int(Arg(p, 1));
            // c[0] below needs at least one character; a count of zero or less gives an empty
            // string. Characters of AChar after the first are ignored.
            if (c.isEmpty() || count <= 0)
                return Variant(QString());
            return Variant(QString(count, c[0]));
        });
    add("StrPadLeft", "function StrPadLeft(const AText: String; const ACount: Integer; const AChar: Char = ' '): String",
        "Funkcja zwraca łańcuch podany w parametrze AText uzupełniony z lewej strony znakami podanymi w parametrze "
        "AChar, którego całkowita długość jest podana w parametrze ACount.",
        [](const Variant& p) { return Variant(HbStrPad(Text(Arg(p, 0)), Int(Arg(p, 1)), Text(Arg(p, 2)), true)); });
    add("StrPadRight", "function StrPadRight(const AText: String; const ACount: Integer; const AChar: Char = ' '): String",
        "Funkcja zwraca łańcuch podany w parametrze AText uzupełniony z prawej strony znakami podanymi w parametrze "
        "AChar, którego całkowita długość jest podana w parametrze ACount.",
        [](const Variant& p) { return Variant(HbStrPad(Text(Arg(p, 0)), Int(Arg(p, 1)), Text(Arg(p, 2)), false)); });
    add("StrKeepChars", "function StrKeepChars(const AText: String; const AKeepChars: String): String",
        "Funkcja zwraca łańcuch podany w parametrze AText, z którego usunięto wszystkie znaki, których nie podano w "
        "parametrze AKeepChars",
        [](const Variant& p) { return Variant(StrKeepChars(Text(Arg(p, 0)), Text(Arg(p, 1)))); });
    add("StrKeepDigits", "function StrKeepDigits(const AText: String): String",
        "Funkcja zwraca łańcuch podany w parametrze AText, z którego usunięto wszystkie znaki, które nie są cyframi.",
        [](const Variant& p) { return Variant(StrKeepChars(Text(Arg(p, 0)), QStringLiteral("0123456789"))); });
    add("StrAfter", "function StrAfter(const ASubstr: String; const AString: String): String",
        "Funkcja zwraca fragment łańcucha z parametru AString, który znajduje się po tekście podanym w parametrze "
        "ASubStr.",
        [](const Variant& p) { return Variant(HbStrAfter(Text(Arg(p, 0)), Text(Arg(p, 1)))); });
    add("TextDivideAprox",
        "function TextDivideAprox(const AText: String; const ALineLength: Integer; const ABalance: Integer = 0; const "
        "AMargin: Integer = 0; const ADivideLineCount: Word = 0): String",
        "Funkcja wykonuje podział tekstu na linie o długości przybliżonej do podanej wartości, bez rozdzielania słów.",
        [](const Variant& p) {
            // The last argument is declared as Word, so it is narrowed to 16 bits: 65537 would
            // arrive as 1.
            return Variant(THbTextDivide::DivideAprox(Text(Arg(p, 0)), Int(Arg(p, 1)), Int(Arg(p, 2)), Int(Arg(p, 3)),
                                                      uint16_t(Int(Arg(p, 4)))));
        });
}

void THbFrxClassLanguageResourcesDictionaryFS::Initialize()
{
    // Checks both the object's type and that it holds a dictionary, because an object made by the
    // default constructor has none. Either failure ends in a script error instead of a null
    // dereference.
    auto dictionary = [](const TfrxScriptInstance& i) -> IHbLanguageResourcesDictionary* {
        auto* d = dynamic_cast<TfsLanguageResourcesDictionary*>(i.Object);
        if (!d || !d->Dictionary())
            throw EfrxReportError(QStringLiteral("Script error: no dictionary"));
        return d->Dictionary();
    };
    // Serves the methods and the Items property alike and tells them apart by the upper-case name;
    // the property comes in as ITEMS.GET and ITEMS.SET, the latter with the key first and the new
    // value second. A name without a branch returns Null without an error, so a member declared
    // below needs its branch here too.
    auto call = [dictionary](const TfrxScriptInstance& i, const QString&, const QString& method,
                             const VariantArray& p) -> Variant {
        IHbLanguageResourcesDictionary* d = dictionary(i);
        if (method == QLatin1String("FIND"))
            return Variant(d->Find(Text(Arg(p, 0)), Text(Arg(p, 1))));
        if (method == QLatin1String("LOADFROMFILE")) {
            d->LoadFromFile(Text(Arg(p, 0)));
            return Variant::Null();
        }
        if (method == QLatin1String("ITEMS.GET"))
            return Variant(d->GetItems(Text(Arg(p, 0))));
        if (method == QLatin1String("ITEMS.SET")) {
            d->SetItems(Text(Arg(p, 0)), Text(Arg(p, 1)));
            return Variant::Null();
        }
        return Variant::Null();
    };
    TfrxScriptClass& c = FScript->AddClass(QStringLiteral("TfsLanguageResourcesDictionary"), QStringLiteral("TObject"));
    c.AddConstructor(QStringLiteral("constructor Create"), [](const QString&, const QString& method, const VariantArray&)
                         -> std::unique_ptr<TObject> {
        if (method != QLatin1String("CREATE"))
            return nullptr;
        // every Create gets a dictionary of its own
        return std::make_unique<TfsLanguageResourcesDictionary>(
            ServiceLocator::GetService<IHbLanguageResourcesDictionary>());
    });
    c.AddMethod(QStringLiteral("function Find(const AKey: String; const ADefault: String = ''): String"), call);
    c.AddMethod(QStringLiteral("procedure LoadFromFile(const AFileName: String)"), call);
    c.AddDefaultProperty(QStringLiteral("Items"), QStringLiteral("String"), QStringLiteral("String"), call);
}

void RegisterHbFrxFunctionsText()
{
    frxRegisterFunctionsGroup<THbFrxFunctionsText>(QStringLiteral("THbFrxFunctionsText"));
    frxAddModuleClass(QStringLiteral("THbFrxClassLanguageResourcesDictionaryFS"),
                      frxModuleFactory<THbFrxClassLanguageResourcesDictionaryFS>());
}

// Takes the modules out in the reverse order of their registration.
void UnregisterHbFrxFunctionsText()
{
    frxRemoveModuleClass(QStringLiteral("THbFrxClassLanguageResourcesDictionaryFS"));
    frxRemoveModuleClass(QStringLiteral("THbFrxFunctionsText"));
}
