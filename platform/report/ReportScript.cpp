// Statements of a template's script and the properties of pages, bands and
// views that they read and set. Statements are read once per text and kept;
// expressions inside them go to the engine's expression evaluator, so a
// script reaches nothing an expression could not.

#include "platform/report/ReportEngine.h"

#include <QHash>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Runs a small Pascal-like statement language against a report template. RunStatements has Parser
// turn the text into a Block, which FScriptCache keeps, and Run walks it, handing conditions,
// calls and values to Calc. An assignment without an index tries a script class member first, then
// a component property, then a plain variable. Dotted class paths start at ResolveInstance and are
// followed by ResolvePathOwner; the path and index methods then call the member found through
// FScript. TemplateNames caches component names, so a write to a Name has to drop that cache.
// Script errors leave as EfrxReportError.
constexpr int kMaxNesting = 32;
// Counted in QChar units: 1 << 20 is 1048576. RunStatements checks it before the text is parsed or
// cached.
constexpr int kMaxStatementsText = 1 << 20;

// start and end form a half-open range in the string that was tokenized, so they fit no other
// string: OneStatement tokenizes a statement a second time, and those offsets belong to the
// statement's text, not to FCode. A quoted text keeps its quotes in text.
struct Token {
    enum Kind { Word, Text, Number, Symbol, End } kind = End;
    QString text;          // the word (as written) or the symbol
    qsizetype start = 0, end = 0;
};

// The script's text as tokens: words (dotted names included), quoted texts,
// numbers and symbols; comments ({ }, (* *), //) are left out.
std::vector<Token> Tokenize(const QString& s)
{
    std::vector<Token> out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    auto fail = [](const QString& why) { throw EfrxReportError(QStringLiteral("Script error: %1").arg(why)); };
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // Parser blanks closed comments beforehand, so for its input these comment branches matter
        // for the unclosed ones, which are reported here.
        if (c == u'{') {
            const qsizetype e = s.indexOf(u'}', i);
            if (e < 0)
                fail(QStringLiteral("comment without its end"));
            i = e + 1;
            continue;
        }
        if (c == u'(' && i + 1 < n && s[i + 1] == u'*') {
            const qsizetype e = s.indexOf(QLatin1String("*)"), i + 2);
            if (e < 0)
                fail(QStringLiteral("comment without its end"));
            i = e + 2;
            continue;
        }
        if (c == u'/' && i + 1 < n && s[i + 1] == u'/') {
            while (i < n && s[i] != u'\n')
                ++i;
            continue;
        }
        Token t;
        t.start = i;
        // A dotted path is one token: "Memo1.Font.Size" is a single word, which lets OneStatement
        // take an assignment's whole target from its first token.
        if (c.isLetter() || c == u'_') {
            while (i < n && (s[i].isLetterOrNumber() || s[i] == u'_' || s[i] == u'.' || s[i] == u'#'))
                ++i;
            t.kind = Token::Word;
        } else if (c.isDigit()) {
            // A signed exponent is split: "1e-5" gives "1e", "-" and "5". That does no harm,
            // because expressions are cut from the source by offsets and not put together from
            // tokens.
            while (i < n && (s[i].isDigit() || s[i] == u'.' || s[i] == u'e' || s[i] == u'E'))
                ++i;
            t.kind = Token::Number;
        } else if (c == u'\'') {
            ++i;
            for (;;) {
                if (i >= n)
                    fail(QStringLiteral("text without its closing quote"));
                // A doubled quote stands for a quote inside the text, so 'it''s' is one token of
                // seven characters. At the last character there is no second quote to look at and
                // the text simply ends.
                if (s[i] == u'\'') {
                    if (i + 1 < n && s[i + 1] == u'\'') {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            t.kind = Token::Text;
        } else {
            // Two-character symbols are tried first; otherwise ":=" would come out as ":" and "="
            // and no assignment would be recognised. At the last character mid returns one
            // character, which matches none of them.
            const QString two = s.mid(i, 2);
            if (two == QLatin1String(":=") || two == QLatin1String("<=") || two == QLatin1String(">=") ||
                two == QLatin1String("<>"))
                i += 2;
            else
                ++i;
            t.kind = Token::Symbol;
        }
        t.end = i;
        t.text = s.mid(t.start, t.end - t.start);
        out.push_back(t);
    }
    // The closing End token lets the parser look at the current token without a bounds check: it
    // steps forward only over tokens of another kind, so FPos stays inside the vector.
    Token end;
    end.start = end.end = n;
    out.push_back(end);
    return out;
}

// Declared ahead because a Statement holds Blocks of its own type; std::vector accepts an
// incomplete element type since C++17.
struct Statement;
using Block = std::vector<Statement>;

// Fields that a kind does not use stay empty. Run takes an empty index to mean a plain assignment,
// which works because the parser refuses "Obj[] := value". A begin...end group has no kind of its
// own and is stored as an If whose condition is "True".
struct Statement {
    enum Kind { Call, Assign, If } kind = Call;
    QString target;       // Assign: a variable or "Component.Property"
    QString index;        // Assign to "Obj[index]" / "Obj.Prop[index]": the index expression
    QString expression;   // Call: the call; Assign: the value; If: the condition
    Block then, otherwise;
};

// The kind is compared too, so a quoted 'end' is never taken for the keyword.
bool IsWord(const Token& t, const char* word)
{
    return t.kind == Token::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// The code with its comments blanked out (offsets kept), so statement texts
// cut from it hold no comment.
QString WithoutComments(const QString& s)
{
    QString out = s;
    const qsizetype n = s.size();
    qsizetype i = 0;
    // Spaces replace the comment instead of removing it, which also keeps the words on either side
    // apart: "a{x}b" stays two words. Line breaks are left in place.
    auto blank = [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to && k < n; ++k)
            if (out[k] != u'\n')
                out[k] = u' ';
    };
    while (i < n) {
        const QChar c = s[i];
        // Quoted texts are stepped over so that a brace or "//" inside one is not blanked. A
        // doubled quote closes the text and opens it again at once, which has the same result. A
        // text without its closing quote runs past the end here and is reported by Tokenize.
        if (c == u'\'') {
            ++i;
            while (i < n && s[i] != u'\'')
                ++i;
            ++i;
        } else if (c == u'{') {
            const qsizetype e = s.indexOf(u'}', i);
            const qsizetype end = e < 0 ? n : e + 1;
            if (e >= 0)
                blank(i, end);
            i = end;
        } else if (c == u'(' && i + 1 < n && s[i + 1] == u'*') {
            const qsizetype e = s.indexOf(QLatin1String("*)"), i + 2);
            const qsizetype end = e < 0 ? n : e + 2;
            if (e >= 0)
                blank(i, end);
            i = end;
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'/') {
            qsizetype end = s.indexOf(u'\n', i);
            if (end < 0)
                end = n;
            blank(i, end);
            i = end;
        } else {
            ++i;
        }
    }
    return out;
}

// Recursive descent over the tokens. Statements and OneStatement call each other for nested
// blocks, while conditions and values are not parsed here but cut out as source text for the
// engine to evaluate.
class Parser {
public:
    // Comments without their end are left for the tokenizer to report.
    Parser(const QString& code) : FCode(WithoutComments(code)), FTokens(Tokenize(FCode)) {}

    Block Parse()
    {
        Block b = Statements(0);
        // Statements also returns at "end" and "else" without consuming them; at the top level no
        // one is waiting for these words, so they end up here as unexpected.
        if (Cur().kind != Token::End)
            Fail(QStringLiteral("unexpected \"%1\"").arg(Cur().text));
        return b;
    }

private:
    const Token& Cur() const { return FTokens[FPos]; }
    [[noreturn]] void Fail(const QString& why) const { throw EfrxReportError(QStringLiteral("Script error: %1").arg(why)); }

    bool AtStop() const
    {
        const Token& t = Cur();
        return t.kind == Token::End || IsWord(t, "end") || IsWord(t, "else");
    }

    Block Statements(int depth)
    {
        // The top level is depth 0 and each "begin" or "if" adds one, so 32 levels inside each
        // other pass and the 33rd fails. Run recurses along the same nesting, so this bounds its
        // recursion as well.
        if (depth > kMaxNesting)
            Fail(QStringLiteral("statements nested too deeply"));
        Block b;
        for (;;) {
            // Empty statements are allowed, so ";;" and a ";" just before "end" are accepted.
            while (Cur().kind == Token::Symbol && Cur().text == u';')
                ++FPos;
            if (AtStop())
                return b;
            // OneStatement consumes at least one token or raises an error, which is what makes
            // this loop end.
            b.push_back(OneStatement(depth));
            if (!AtStop() && !(Cur().kind == Token::Symbol && Cur().text == u';'))
                Fail(QStringLiteral("\";\" expected before \"%1\"").arg(Cur().text));
        }
    }

    // The text from the current token up to (not including) the first token
    // at bracket depth 0 for which stop holds.
    template <class Stop>
    QString TextUntil(Stop stop, const char* what)
    {
        const qsizetype from = Cur().start;
        int brackets = 0;
        for (;;) {
            const Token& t = Cur();
            // Reaching the end is an error here only inside brackets. A caller that needs a
            // certain word checks for it afterwards: "if a" gives the condition "a" and then fails
            // because "then" is missing.
            if (t.kind == Token::End) {
                if (brackets)
                    Fail(QStringLiteral("unbalanced brackets"));
                break;
            }
            if (brackets == 0 && stop(t))
                break;
            // Both bracket kinds share one counter, which serves only to skip stop words and
            // semicolons inside them: in "Foo(1; 2)" the ";" does not end the statement.
            if (t.kind == Token::Symbol && (t.text == u'(' || t.text == u'['))
                ++brackets;
            else if (t.kind == Token::Symbol && (t.text == u')' || t.text == u']'))
                --brackets;
            if (brackets < 0)
                Fail(QStringLiteral("unbalanced brackets"));
            ++FPos;
        }
        // Cut from the source and not joined from tokens, so quotes and inner spacing reach the
        // evaluator as written.
        const QString text = FCode.mid(from, Cur().start - from).trimmed();
        if (text.isEmpty())
            Fail(QStringLiteral("%1 expected").arg(QLatin1String(what)));
        return text;
    }

    Statement OneStatement(int depth)
    {
        // Tested at the start of a statement, so that the error names the word; without this it
        // would be read as the beginning of a call. With loops refused, Run executes a statement
        // at most once per run of its block.
        for (const char* loop : {"while", "for", "repeat", "goto", "with", "case", "try"})
            if (IsWord(Cur(), loop))
                Fail(QStringLiteral("\"%1\" is not supported").arg(Cur().text));
        // A group becomes an If that holds, so Run needs no separate case for it. It counts as a
        // nesting level like a real "if".
        if (IsWord(Cur(), "begin")) {
            ++FPos;
            Statement s;
            s.kind = Statement::If;
            s.expression = QStringLiteral("True");
            s.then = Statements(depth + 1);
            if (!IsWord(Cur(), "end"))
                Fail(QStringLiteral("\"end\" expected"));
            ++FPos;
            return s;
        }
        if (IsWord(Cur(), "if")) {
            ++FPos;
            Statement s;
            s.kind = Statement::If;
            s.expression = TextUntil([](const Token& t) { return IsWord(t, "then"); }, "a condition");
            if (!IsWord(Cur(), "then"))
                Fail(QStringLiteral("\"then\" expected"));
            ++FPos;
            // A branch is a whole statement list and the "if" is closed by its own "end", also
            // when the branch is a single statement. An "else if" therefore needs two: in "if a
            // then x else if b then y end end" the inner statement takes the first "end" and the
            // outer one the second.
            s.then = Statements(depth + 1);
            if (IsWord(Cur(), "else")) {
                ++FPos;
                s.otherwise = Statements(depth + 1);
            }
            if (!IsWord(Cur(), "end"))
                Fail(QStringLiteral("\"end\" expected"));
            ++FPos;
            return s;
        }
        Statement s;
        const QString text = TextUntil(
            [](const Token& t) {
                return (t.kind == Token::Symbol && t.text == u';') || IsWord(t, "end") || IsWord(t, "else");
            },
            "a statement");
        // an assignment: a name, ":=" and the value
        const std::vector<Token> inner = Tokenize(text);
        // "Obj[index] := value": the bracket matching the first
        size_t close = 0;
        // The bracket has to follow the name directly, as the start and end offsets check. Five
        // tokens are the least that can matter: name, "[", "]", ":=" and End. For "A[B[0]] := 1"
        // the depth goes 1, 2, 1, 0, so close is 6, the outer bracket, and the index is "B[0]".
        if (inner.size() >= 5 && inner[0].kind == Token::Word && inner[1].kind == Token::Symbol &&
            inner[1].text == u'[' && inner[1].start == inner[0].end) {
            int depth = 0;
            for (size_t k = 1; k < inner.size(); ++k) {
                if (inner[k].kind == Token::Symbol && inner[k].text == u'[')
                    ++depth;
                else if (inner[k].kind == Token::Symbol && inner[k].text == u']' && --depth == 0) {
                    close = k;
                    break;
                }
            }
            // A bracket not followed by ":=" is no indexed target. "A[0]" alone becomes a call,
            // while "A[0].B := 1" goes on to the error for targets that cannot be assigned.
            if (close && !(close + 1 < inner.size() && inner[close + 1].kind == Token::Symbol &&
                           inner[close + 1].text == QLatin1String(":=")))
                close = 0;
        }
        if (close) {
            s.kind = Statement::Assign;
            s.target = inner[0].text;
            s.index = text.mid(inner[1].end, inner[close].start - inner[1].end).trimmed();
            s.expression = text.mid(inner[close + 1].end).trimmed();
            if (s.index.isEmpty())
                Fail(QStringLiteral("an index expected in \"%1[]\"").arg(s.target));
            if (s.expression.isEmpty())
                Fail(QStringLiteral("a value expected after \"%1[…] :=\"").arg(s.target));
        } else if (inner.size() >= 3 && inner[0].kind == Token::Word && inner[1].kind == Token::Symbol &&
            inner[1].text == QLatin1String(":=")) {
            s.kind = Statement::Assign;
            s.target = inner[0].text;
            s.expression = text.mid(inner[1].end).trimmed();
            // A second ":=" shows that a semicolon was left out: "a := 1 b := 2" is read as one
            // statement, the ":=" at k = 4 is found and the message names "b", the token before
            // it.
            for (size_t k = 2; k < inner.size(); ++k)
                if (inner[k].kind == Token::Symbol && inner[k].text == QLatin1String(":="))
                    Fail(QStringLiteral("\";\" expected before \"%1\"").arg(inner[k - 1].text));
            if (s.expression.isEmpty())
                Fail(QStringLiteral("a value expected after \"%1 :=\"").arg(s.target));
        } else {
            // An ":=" that did not fit either form above has a target that is not a name; passed
            // on as a call, it would reach the evaluator as a malformed expression.
            for (const Token& t : inner)
                if (t.kind == Token::Symbol && t.text == QLatin1String(":="))
                    Fail(QStringLiteral("cannot assign to \"%1\"").arg(text.left(t.start).trimmed()));
            s.kind = Statement::Call;
            s.expression = text;
        }
        return s;
    }

    // Must stay declared before FTokens: members are initialised in declaration order, and the
    // tokens are made from FCode.
    QString FCode;
    std::vector<Token> FTokens;
    size_t FPos = 0;
};

// Turns a script value into the text form that view properties are set with. Properties whose name
// ends in "Color" take a number as a colour, so their numbers go through frxColorToString and not
// through the plain number format.
QString ValueText(const QString& property, const Variant& v)
{
    if (v.VarType() == varBoolean)
        return v.ToBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (property.endsWith(QLatin1String("Color"), Qt::CaseInsensitive) && v.IsNumeric())
        return frxColorToString(TColor(v.ToInt()));
    if (v.IsNumeric())
        return frxFloatToString(v.ToDouble());
    return VarToStr(v);
}

// The counterpart of ValueText for reading. Only the exact spellings "True" and "False" become
// Booleans, and a text that reads as a number becomes one, so "12" comes back as the number 12.
Variant TextValue(const QString& text)
{
    if (text == QLatin1String("True"))
        return Variant(true);
    if (text == QLatin1String("False"))
        return Variant(false);
    bool ok = false;
    const double d = text.toDouble(&ok);
    return ok ? Variant(d) : Variant(text);
}

} // namespace

// Keyed by the exact script text, so a difference in spacing alone makes another entry. Blocks
// hold unresolved names and expression texts, not pointers to components, so a kept block follows
// later changes of variables and components.
struct TfrxReportEngine::ScriptCache {
    QHash<QString, std::shared_ptr<const Block>> parsed;
};

namespace {
// Runs a block in order and calls itself for branches. An error thrown by a statement stops the
// run, and the effects of the statements before it remain.
void Run(TfrxReportEngine& engine, const Block& block)
{
    for (const Statement& s : block) {
        switch (s.kind) {
        case Statement::Call:
            engine.Calc(s.expression);
            break;
        case Statement::Assign: {
            // The value is evaluated before the index, so a call in the value expression takes
            // effect before one in the index.
            const Variant value = engine.Calc(s.expression);
            // The order of these tests decides what a target means. SetScriptPath returns false
            // only for a path that is no class member, which leaves it to SetComponentProperty. A
            // bare component name is refused because storing it as a variable would hide the
            // component: ResolveInstance looks at variables first.
            if (!s.index.isEmpty())
                engine.SetScriptIndexed(s.target, engine.Calc(s.index), value);
            else if (s.target.contains(u'.') && engine.SetScriptPath(s.target, value))
                break;
            else if (s.target.contains(u'.'))
                engine.SetComponentProperty(s.target, value);
            else if (engine.IsComponentName(s.target))
                throw EfrxReportError(QStringLiteral("Script error: cannot assign to \"%1\"").arg(s.target));
            else
                engine.SetVariable(s.target, value);
            break;
        }
        case Statement::If: {
            const Variant c = engine.Calc(s.expression);
            // An empty condition counts as false and is not converted to a Boolean.
            const bool holds = !c.IsClear() && c.ToBool();
            Run(engine, holds ? s.then : s.otherwise);
            break;
        }
        }
    }
}
} // namespace

void TfrxReportEngine::RunStatements(const QString& code)
{
    if (code.trimmed().isEmpty())
        return;
    if (code.size() > kMaxStatementsText)
        throw EfrxReportError(QStringLiteral("Script error: statements too long"));
    if (!FScriptCache)
        FScriptCache = std::make_shared<ScriptCache>();
    // Holding a shared pointer keeps the block alive while it runs, even if a statement leads to
    // another RunStatements call that adds to the hash and moves its entries.
    std::shared_ptr<const Block> block = FScriptCache->parsed.value(code);
    if (!block) {
        // When parsing throws, nothing is stored, so a faulty text is parsed and reported again on
        // each call.
        block = std::make_shared<const Block>(Parser(code).Parse());
        FScriptCache->parsed.insert(code, block);
    }
    Run(*this, *block);
}

void TfrxReportEngine::RunEvent(const QString& code)
{
    if (!code.isEmpty())
        RunStatements(code);
}

// Lowercases by adding 32 to A to Z, so 'A' (65) becomes 'a' (97). It gives up at the first
// character of 0x80 or above, leaving lower partly written, so the result may be used only when it
// returns true.
static bool AsciiLower(const QString& s, QString& lower)
{
    lower.resize(s.size());
    QChar* out = lower.data();
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c >= 0x80)
            return false;
        out[i] = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c);
    }
    return true;
}

// Builds the set of lowercased component names on first use and keeps it until FComponentNames is
// reset. The returned reference is valid only until then.
const TfrxReportEngine::ComponentNames& TfrxReportEngine::TemplateNames() const
{
    if (!FComponentNames) {
        auto names = std::make_unique<ComponentNames>();
        QString lower;
        FTemplate.ForEachComponentName([&](const QString& n) {
            // A single name outside ASCII makes the set unusable as a whole, since a missing entry
            // would otherwise look like an unknown component. Empty names are skipped.
            if (!names->Usable || n.isEmpty())
                return;
            // The buffer is reused from name to name. The set's copy does not change with it,
            // because QString shares its data and the non-const data() call detaches first.
            if (AsciiLower(n, lower))
                names->Names.insert(lower);
            else
                names->Usable = false;
        });
        FComponentNames = std::move(names);
    }
    return *FComponentNames;
}

bool TfrxReportEngine::IsComponentName(const QString& name) const
{
    if (name.isEmpty() || name.contains(u'.'))
        return false;
    const ComponentNames& known = TemplateNames();
    QString lower;
    // The set answers only when both it and the name are plain ASCII; otherwise the four template
    // searches below decide.
    if (known.Usable && AsciiLower(name, lower))
        return known.Names.contains(lower);
    return FTemplate.FindPage(name) || FTemplate.FindBand(name) || FTemplate.FindView(name) ||
           FTemplate.FindComponent(name);
}

namespace {
// Ties a property name to a member of TfrxPage. Reading and writing both go through this table, so
// a new entry makes the property available in both directions; the field has to be a double.
struct PageField {
    const char* name;
    double TfrxPage::*field;
};
const PageField kPageFields[] = {{"PaperWidth", &TfrxPage::PaperWidth},   {"PaperHeight", &TfrxPage::PaperHeight},
                                 {"LeftMargin", &TfrxPage::LeftMargin},   {"TopMargin", &TfrxPage::TopMargin},
                                 {"RightMargin", &TfrxPage::RightMargin}, {"BottomMargin", &TfrxPage::BottomMargin}};

bool Is(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// Splits at the first dot only: "Memo1.Font.Size" gives "Memo1" and "Font.Size", so nested
// property names reach the view functions whole. Without a dot the property is empty.
void Split(const QString& path, QString& component, QString& property)
{
    const qsizetype dot = path.indexOf(u'.');
    component = dot < 0 ? path : path.left(dot);
    property = dot < 0 ? QString() : path.mid(dot + 1);
}
} // namespace

// Looks for the name among pages, then bands, then views, and the first match decides. False means
// that no such component was found, while an unknown property of a page or band throws.
bool TfrxReportEngine::GetComponentProperty(const QString& path, Variant& value) const
{
    QString name, prop;
    Split(path, name, prop);
    if (TfrxPage* p = FTemplate.FindPage(name)) {
        for (const PageField& f : kPageFields)
            if (Is(prop, f.name)) {
                value = Variant(p->*f.field);
                return true;
            }
        if (Is(prop, "Color"))
            value = Variant(int(p->Color));
        else if (Is(prop, "Tag"))
            value = Variant(p->Tag);
        else if (Is(prop, "Name"))
            value = Variant(p->Name);
        else
            throw EfrxReportError(QStringLiteral("%1: unknown property %2").arg(name, prop));
        return true;
    }
    if (TfrxBand* b = FTemplate.FindBand(name)) {
        if (Is(prop, "Visible"))
            value = Variant(b->Visible);
        else if (Is(prop, "Height"))
            value = Variant(b->Height);
        else if (Is(prop, "Tag"))
            value = Variant(b->Tag);
        else if (Is(prop, "StartNewPage"))
            value = Variant(b->StartNewPage);
        else if (Is(prop, "RowCount"))
            value = Variant(b->RowCount);
        else if (Is(prop, "Name"))
            value = Variant(b->Name);
        else
            throw EfrxReportError(QStringLiteral("%1: unknown property %2").arg(name, prop));
        return true;
    }
    if (TfrxView* v = FTemplate.FindView(name)) {
        // A memo's text is returned as it is, so the text "12" stays text and does not turn into a
        // number through TextValue. For a view that is not a memo, "Text" goes on to the general
        // property lookup.
        if (Is(prop, "Text"))
            if (auto* memo = dynamic_cast<TfrxMemoView*>(v)) {
                value = Variant(memo->Text);
                return true;
            }
        if (Is(prop, "Tag")) {
            value = Variant(v->Tag);
            return true;
        }
        const QString text = frxGetViewProperty(*v, prop);
        if (prop.endsWith(QLatin1String("Color"), Qt::CaseInsensitive))
            value = Variant(int(frxStringToColor(text)));
        else
            value = TextValue(text);
        return true;
    }
    return false;
}

static bool WritesAName(const QString& path)
{
    return path.endsWith(QLatin1String(".Name"), Qt::CaseInsensitive);
}

void TfrxReportEngine::SetComponentProperty(const QString& path, const Variant& value)
{
    // Done before the write, so an error further down cannot leave an outdated name set behind; at
    // worst the set is rebuilt without need.
    if (WritesAName(path))
        FComponentNames.reset();
    QString name, prop;
    Split(path, name, prop);
    // An empty value counts as 0. NaN, infinities and anything beyond 100000 in either direction
    // are refused before a field is touched.
    auto number = [&] {
        const double d = value.IsClear() ? 0 : value.ToDouble();
        if (!std::isfinite(d) || d < -100000 || d > 100000)
            throw EfrxReportError(QStringLiteral("%1: value out of range").arg(path));
        return d;
    };
    if (TfrxPage* p = FTemplate.FindPage(name)) {
        for (const PageField& f : kPageFields)
            if (Is(prop, f.name)) {
                const double d = number();
                // Paper sizes have a lower limit of 10 that margins do not have, so an empty
                // value, read as 0, is refused here but clears a margin.
                if ((Is(prop, "PaperWidth") || Is(prop, "PaperHeight")) && d < 10)
                    throw EfrxReportError(QStringLiteral("%1: value out of range").arg(path));
                p->*f.field = d;
                return;
            }
        // A text is read as a colour's text form, anything else as the colour's number.
        if (Is(prop, "Color"))
            p->Color = value.IsString() ? frxStringToColor(value.ToString()) : TColor(value.ToInt());
        else if (Is(prop, "Tag"))
            p->Tag = value.ToInt();
        else
            throw EfrxReportError(QStringLiteral("%1: unknown property %2").arg(name, prop));
        return;
    }
    if (TfrxBand* b = FTemplate.FindBand(name)) {
        if (Is(prop, "Visible"))
            b->Visible = value.ToBool();
        else if (Is(prop, "Height")) {
            const double d = number();
            if (d < 0)
                throw EfrxReportError(QStringLiteral("%1: value out of range").arg(path));
            b->Height = d;
        } else if (Is(prop, "Tag"))
            b->Tag = value.ToInt();
        else if (Is(prop, "StartNewPage"))
            b->StartNewPage = value.ToBool();
        else if (Is(prop, "RowCount")) {
            const double d = number();
            // The row count can be set only on a band without a data set. A fraction is cut off by
            // the cast, so 2.7 gives 2 rows.
            if (d < 0 || d > frxMaxRowCount || !b->DataSetName.isEmpty())
                throw EfrxReportError(QStringLiteral("%1: value out of range").arg(path));
            b->RowCount = int(d);
        } else
            throw EfrxReportError(QStringLiteral("%1: unknown property %2").arg(name, prop));
        return;
    }
    if (TfrxView* v = FTemplate.FindView(name)) {
        if (Is(prop, "Text"))
            if (auto* memo = dynamic_cast<TfrxMemoView*>(v)) {
                memo->Text = VarToStr(value);
                return;
            }
        if (Is(prop, "Name"))
            throw EfrxReportError(QStringLiteral("%1: Name cannot be changed").arg(name));
        // Other view properties are set through their text form, so a Boolean arrives as "True" or
        // "False" and a number for a colour as the colour's text.
        frxSetViewProperty(*v, prop, ValueText(prop, value));
        return;
    }
    // Unlike GetComponentProperty, which returns false, an unknown name is an error here: Run has
    // no further meaning to try for a dotted target.
    throw EfrxReportError(QStringLiteral("Undeclared identifier: '%1'").arg(name));
}

// ---------------------------------------------------------------- members of script classes

namespace {
// Gives the class under which scripts know a band's members. A type without a case of its own
// falls through to the general "TfrxBand".
const char* BandClassName(TfrxBandType t)
{
    switch (t) {
    case btReportTitle: return "TfrxReportTitle";
    case btPageHeader: return "TfrxPageHeader";
    case btHeader: return "TfrxHeader";
    case btData: return "TfrxMasterData";
    case btFooter: return "TfrxFooter";
    case btPageFooter: return "TfrxPageFooter";
    case btReportSummary: return "TfrxReportSummary";
    }
    return "TfrxBand";
}

// Marked noreturn because callers go on to use the pointer or value they have just checked,
// without a return after the failure.
[[noreturn]] void ScriptFail(const QString& why)
{
    throw EfrxReportError(QStringLiteral("Script error: %1").arg(why));
}

// The call's arguments with the defaults of omitted ones; raises when too
// few or too many are given.
VariantArray WithDefaults(const TfrxClassMember& m, const VariantArray& args, const QString& path)
{
    if (args.size() < m.MinArgs() || args.size() > m.Params.size())
        ScriptFail(QStringLiteral("wrong number of arguments to \"%1\"").arg(path));
    // With three parameters of which one is required, a call with one argument gets the defaults
    // of parameters 1 and 2 added, so the member's function receives a full list of three.
    VariantArray all = args;
    for (qsizetype i = args.size(); i < m.Params.size(); ++i)
        all << m.Params[i].Default;
    return all;
}

// Neither an object nor a component name means that the name stood for a class itself. Such a
// reference is good only for calling a constructor.
bool IsClassReference(const TfrxScriptInstance& i) { return !i.Object && i.ComponentName.isEmpty(); }
} // namespace

// Returns an empty text when the template has no such component, which ResolveInstance uses to go
// on to its next meaning.
QString TfrxReportEngine::ComponentClassName(const QString& name) const
{
    if (TfrxDialogComponent* c = FTemplate.FindComponent(name))
        return c->ComponentClassName();
    if (FTemplate.FindPage(name))
        return QStringLiteral("TfrxReportPage");
    if (TfrxBand* b = FTemplate.FindBand(name))
        return QLatin1String(BandClassName(b->BandType));
    if (TfrxView* v = FTemplate.FindView(name)) {
        // the nearest class of the view's that scripts know
        QString cls = QLatin1String(v->ClassName());
        // Climbs from the view's own class through ParentName until a class known to the script
        // system is found. The limit of 32 steps ends the climb even if parent names form a
        // circle, and "TfrxView" is then the answer.
        for (int depth = 0; depth < 32 && !cls.isEmpty(); ++depth) {
            if (FScript->FindClass(cls))
                return cls;
            const TfrxViewClass* vc = frxFindViewClass(cls);
            cls = vc ? vc->ParentName : QString();
        }
        return QStringLiteral("TfrxView");
    }
    return QString();
}

// Finds what the first part of a path stands for, trying variables, dialog components, other
// template components, "Report" and class names in that order. The instance then carries an
// object, only a component name, or neither for a class.
bool TfrxReportEngine::ResolveInstance(const QString& name, TfrxScriptInstance& instance, QString& className) const
{
    if (name.isEmpty() || name.contains(u'.'))
        return false;
    instance = TfrxScriptInstance();
    auto var = FVariables.constFind(frxUpperKey(name));
    // A variable hides anything else of the same name. If its value is not an object, the search
    // stops with false instead of going on to a component.
    if (var != FVariables.constEnd()) {
        TObject* obj = nullptr;
        if (FScript->FindObject(var.value(), obj, className)) {
            instance.Object = obj;
            return true;
        }
        return false;
    }
    if (TfrxDialogComponent* c = FTemplate.FindComponent(name)) {
        instance.Object = c;
        instance.ComponentName = c->Name;
        className = c->ComponentClassName();
        return true;
    }
    className = ComponentClassName(name);
    if (!className.isEmpty()) {
        instance.ComponentName = name;
        return true;
    }
    if (name.compare(QLatin1String("Report"), Qt::CaseInsensitive) == 0) {
        instance.ComponentName = QStringLiteral("Report");
        className = QStringLiteral("TfrxReport");
        return true;
    }
    if (TfrxScriptClass* c = FScript->FindClass(name)) {
        className = c->Name();
        return true;
    }
    return false;
}

// Checks only the first two parts and calls no getter, so it can be asked without side effects.
// For "A.B.C" a wrong C is not noticed here but later, when the member is looked up.
bool TfrxReportEngine::IsScriptPath(const QString& path) const
{
    const QStringList parts = path.split(u'.');
    if (parts.size() < 2)
        return false;
    TfrxScriptInstance inst;
    QString cls;
    if (!ResolveInstance(parts[0], inst, cls))
        return false;
    const TfrxClassMember* m = FScript->FindMember(cls, parts[1]);
    if (!m)
        return false;
    return !IsClassReference(inst) || m->MemberKind == TfrxClassMember::mkConstructor;
}

// Follows a path up to its last part and returns the owner together with that part's name, which
// is not checked here. False means that the path has no dot or its first part is unknown; a fault
// in a middle part throws.
bool TfrxReportEngine::ResolvePathOwner(const QString& path, TfrxScriptInstance& instance, QString& className,
                                        QString& member)
{
    const QStringList parts = path.split(u'.');
    if (parts.size() < 2 || !ResolveInstance(parts[0], instance, className))
        return false;
    // For "Obj.Font.Size" the loop runs once: it reads Font, makes the returned object the new
    // instance and leaves "Size" as the member. Middle parts are really read or called, so each
    // resolution repeats their side effects.
    for (qsizetype i = 1; i + 1 < parts.size(); ++i) {
        const TfrxClassMember* m = FScript->FindMember(className, parts[i]);
        if (!m || IsClassReference(instance))
            ScriptFail(QStringLiteral("undeclared identifier \"%1\"").arg(parts.mid(0, i + 1).join(u'.')));
        Variant v;
        const QString upper = frxUpperKey(parts[i]);
        if (m->MemberKind == TfrxClassMember::mkProperty && m->Get)
            v = m->Get(instance, className, upper);
        else if (m->MemberKind == TfrxClassMember::mkMethod && m->MinArgs() == 0 && m->Call)
            v = m->Call(instance, className, upper, WithDefaults(*m, {}, path));
        else
            ScriptFail(QStringLiteral("\"%1\" gives no object").arg(parts.mid(0, i + 1).join(u'.')));
        TObject* obj = nullptr;
        QString cls;
        if (!FScript->FindObject(v, obj, cls))
            ScriptFail(QStringLiteral("\"%1\" gives no object").arg(parts.mid(0, i + 1).join(u'.')));
        // The instance is reset so that the first part's component name does not remain beside the
        // new object.
        instance = TfrxScriptInstance();
        instance.Object = obj;
        className = cls;
    }
    member = parts.back();
    return true;
}

// Reads or calls the last member of a path. hasArgs matters only for index properties, which
// refuse to be used without an index; a member that has no function behind it gives Null.
Variant TfrxReportEngine::CallScriptPath(const QString& path, const VariantArray& args, bool hasArgs)
{
    TfrxScriptInstance inst;
    QString cls, member;
    if (!ResolvePathOwner(path, inst, cls, member))
        ScriptFail(QStringLiteral("undeclared identifier \"%1\"").arg(path));
    const TfrxClassMember* m = FScript->FindMember(cls, member);
    if (!m)
        ScriptFail(QStringLiteral("undeclared identifier \"%1\"").arg(path));
    const QString upper = frxUpperKey(member);
    // Handled before the check for class references, since a constructor is the one member that is
    // called on a class.
    if (m->MemberKind == TfrxClassMember::mkConstructor) {
        if (!m->Construct)
            return Variant::Null();
        // Ownership passes to the script system through AddObject, and the script gets only the
        // Variant it returns. ResolveInstance later finds the object again from such a value.
        std::unique_ptr<TObject> obj = m->Construct(cls, upper, WithDefaults(*m, args, path));
        return FScript->AddObject(std::move(obj), cls);
    }
    if (IsClassReference(inst))
        ScriptFail(QStringLiteral("\"%1\" needs an object").arg(path));
    switch (m->MemberKind) {
    case TfrxClassMember::mkMethod:
        return m->Call ? m->Call(inst, cls, upper, WithDefaults(*m, args, path)) : Variant::Null();
    case TfrxClassMember::mkProperty: {
        const Variant value = m->Get ? m->Get(inst, cls, upper) : Variant::Null();
        if (args.isEmpty())
            return value;
        // "Obj.Items[i]" of an object property: its default property
        TObject* obj = nullptr;
        QString objClass;
        const TfrxClassMember* d = nullptr;
        // The property's value has to be an object whose class has a default property; the index
        // is then applied to that one. More than one index is refused.
        if (args.size() == 1 && FScript->FindObject(value, obj, objClass))
            d = FScript->FindDefaultProperty(objClass);
        if (!d || !d->Call)
            ScriptFail(QStringLiteral("\"%1\" takes no index").arg(path));
        TfrxScriptInstance objInst;
        objInst.Object = obj;
        // One function serves both directions of an index property and tells them apart by the
        // suffix: a property named "Strings" is called as "STRINGS.GET" to read and "STRINGS.SET"
        // to write.
        return d->Call(objInst, objClass, d->Name.toUpper() + QStringLiteral(".GET"), args);
    }
    case TfrxClassMember::mkIndexProperty:
        if (!hasArgs || args.size() != 1)
            ScriptFail(QStringLiteral("\"%1\" needs one index").arg(path));
        return m->Call ? m->Call(inst, cls, upper + QStringLiteral(".GET"), args) : Variant::Null();
    default:
        break;
    }
    return Variant::Null();
}

// Returns false only if the path is no class member, so that Run can try a component property.
// Once the path is recognised, a target that cannot be written throws instead.
bool TfrxReportEngine::SetScriptPath(const QString& path, const Variant& value)
{
    if (!IsScriptPath(path))
        return false;
    if (WritesAName(path))
        FComponentNames.reset();
    TfrxScriptInstance inst;
    QString cls, member;
    // The result can be ignored: IsScriptPath has already made sure of two parts and a first part
    // that resolves, and a fault further along throws.
    ResolvePathOwner(path, inst, cls, member);
    const TfrxClassMember* m = FScript->FindMember(cls, member);
    if (!m || m->MemberKind != TfrxClassMember::mkProperty || IsClassReference(inst))
        ScriptFail(QStringLiteral("cannot assign to \"%1\"").arg(path));
    if (m->ReadOnly || !m->Set)
        ScriptFail(QStringLiteral("property \"%1\" is read only").arg(path));
    m->Set(inst, cls, frxUpperKey(member), value);
    return true;
}

namespace {
// A target for one call only: the object and the member are borrowed pointers, so it should not be
// kept.
struct IndexedTarget {
    TfrxScriptInstance inst;
    QString cls;
    const TfrxClassMember* member = nullptr;
};
} // namespace

// Finds the property behind "Obj.Prop[i]" or "Obj[i]". The two callbacks lend the engine's own
// resolvers to this free function.
static IndexedTarget FindIndexed(TfrxReportEngine& engine, const QString& name,
                                 const std::function<bool(const QString&, TfrxScriptInstance&, QString&, QString&)>& owner,
                                 const std::function<bool(const QString&, TfrxScriptInstance&, QString&)>& resolve)
{
    IndexedTarget t;
    QString member;
    // A dotted name uses the named member, a bare name the default property of its class. A dotted
    // name that is no class member fails in resolve, which refuses dots, and so ends in the error
    // below.
    if (engine.IsScriptPath(name) && owner(name, t.inst, t.cls, member))
        t.member = engine.Script().FindMember(t.cls, member);
    else if (resolve(name, t.inst, t.cls))
        t.member = engine.Script().FindDefaultProperty(t.cls);
    if (!t.member || t.member->MemberKind != TfrxClassMember::mkIndexProperty || IsClassReference(t.inst))
        ScriptFail(QStringLiteral("\"%1\" has no indexed property").arg(name));
    return t;
}

Variant TfrxReportEngine::GetScriptIndexed(const QString& name, const Variant& index)
{
    const IndexedTarget t = FindIndexed(
        *this, name,
        [this](const QString& p, TfrxScriptInstance& i, QString& c, QString& m) { return ResolvePathOwner(p, i, c, m); },
        [this](const QString& n, TfrxScriptInstance& i, QString& c) { return ResolveInstance(n, i, c); });
    return t.member->Call ? t.member->Call(t.inst, t.cls, t.member->Name.toUpper() + QStringLiteral(".GET"), {index})
                          : Variant::Null();
}

// The value is passed after the index, in the order the ".SET" call receives them. A property
// without a function behind it ignores the assignment silently, just as reading it gives Null.
void TfrxReportEngine::SetScriptIndexed(const QString& name, const Variant& index, const Variant& value)
{
    const IndexedTarget t = FindIndexed(
        *this, name,
        [this](const QString& p, TfrxScriptInstance& i, QString& c, QString& m) { return ResolvePathOwner(p, i, c, m); },
        [this](const QString& n, TfrxScriptInstance& i, QString& c) { return ResolveInstance(n, i, c); });
    if (t.member->ReadOnly)
        ScriptFail(QStringLiteral("property \"%1\" is read only").arg(name));
    if (t.member->Call)
        t.member->Call(t.inst, t.cls, t.member->Name.toUpper() + QStringLiteral(".SET"), {index, value});
}

// Components without an object of their own reach script functions as their name, so only a text
// value can match. Pages are tried before bands; views have FindScriptView.
TfrxComponent* TfrxReportEngine::FindScriptComponent(const Variant& value) const
{
    if (!value.IsString())
        return nullptr;
    const QString name = value.ToString();
    if (TfrxPage* p = FTemplate.FindPage(name))
        return p;
    return FTemplate.FindBand(name);
}

TfrxView* TfrxReportEngine::FindScriptView(const Variant& value) const
{
    return value.IsString() ? FTemplate.FindView(value.ToString()) : nullptr;
}

// Checks the engine's current values first and then the variables declared in the template, so a
// declared variable counts even before it has been given a value here.
bool TfrxReportEngine::VariableExists(const QString& name) const
{
    if (FVariables.contains(frxUpperKey(name)))
        return true;
    for (const TfrxTemplateVariable& v : FTemplate.Variables)
        if (v.Name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
