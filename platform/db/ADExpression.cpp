/*
 * Parses SQL-like filter and default-value expressions and works out their values. The text is cut
 * into tokens, a recursive-descent parser turns them into a tree of nodes with variables already
 * resolved to data source indexes, and the resulting evaluator walks that tree against the data
 * source for each call. Conditions use three-valued logic throughout: 1, 0 and -1 for unknown,
 * with Null standing for unknown when a value is needed. A prepared condition can further be
 * compiled into a flat list of row nodes that read an array of values instead of the data source;
 * its shortcuts must give the same answers as the tree, so a change to comparison rules has to be
 * made on both sides. Built-in functions sit in a fixed table, while those the program adds live
 * in a table behind a read-write lock.
 */
#include "platform/db/ADExpression.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Misc.h"
#include <QHash>
#include <QReadWriteLock>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

namespace {

// ---------------------------------------------------------------- tokens

enum class Tok { End, Number, String, Name, Op, LParen, RParen, Comma, DateLit };

// Which fields are filled depends on kind: Name and Op fill text, while Number, String and DateLit
// fill value. Words stay as written, keywords included, so the parser compares them without regard
// to case.
struct Token {
    Tok kind = Tok::End;
    QString text;      // upper-cased for keywords/operators, as written for names
    // The digits of a number as they were typed, used when an error message has to quote the
    // token.
    QString raw;
    Variant value;
    // Zero-based offset of the first character of the token, after the blanks before it; messages
    // add 1.
    int pos = 0;
};

// Walks the text once from left to right. FI only moves on, apart from the step back after a false
// exponent, so an object gives its tokens a single time.
class Lexer {
public:
    explicit Lexer(const QString& s) : FS(s) {}

    // The list is closed by an End token, even for an empty text. The parser relies on that: it
    // can look at the current token at any moment without testing for the end of the list.
    QList<Token> Run()
    {
        QList<Token> r;
        for (;;) {
            Token t = Next();
            r << t;
            if (t.kind == Tok::End)
                break;
        }
        return r;
    }

private:
    [[noreturn]] void Error(const QString& msg, int pos)
    {
        throw EADExprSyntaxError(QStringLiteral("%1 at position %2 in expression [%3]").arg(msg).arg(pos + 1).arg(FS));
    }

    // A name may begin with "@" but not contain it further on, while "#" is allowed inside a name
    // but not at its start.
    static bool IsNameStart(QChar c) { return c.isLetter() || c == u'_' || c == u'@' || c == u'$'; }
    static bool IsNamePart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#'; }

    Token Next()
    {
        const int n = FS.size();
        while (FI < n && FS[FI].isSpace())
            ++FI;
        Token t;
        t.pos = FI;
        if (FI >= n)
            return t;
        QChar c = FS[FI];
        // A leading point counts as a number only with a digit after it, so ".5" is one half while
        // a lone "." ends up as an unexpected character.
        if (c.isDigit() || (c == u'.' && FI + 1 < n && FS[FI + 1].isDigit())) {
            int start = FI;
            bool isFloat = false;
            while (FI < n && FS[FI].isDigit()) ++FI;
            // The point is left alone when a letter follows it. "1.5" and "1." are taken as
            // floating point here, but in "1.x" the number stops at 1.
            if (FI < n && FS[FI] == u'.' && !(FI + 1 < n && FS[FI + 1].isLetter())) {
                isFloat = true;
                ++FI;
                while (FI < n && FS[FI].isDigit()) ++FI;
            }
            if (FI < n && (FS[FI] == u'e' || FS[FI] == u'E')) {
                // An "e" belongs to the number only when digits follow, with or without a sign.
                // For "12e+" the position is put back to the "e", the number is 12, and the next
                // token starts at the letter.
                int save = FI;
                ++FI;
                if (FI < n && (FS[FI] == u'+' || FS[FI] == u'-')) ++FI;
                if (FI < n && FS[FI].isDigit()) {
                    isFloat = true;
                    while (FI < n && FS[FI].isDigit()) ++FI;
                } else {
                    FI = save;
                }
            }
            QString num = FS.mid(start, FI - start);
            t.kind = Tok::Number;
            t.raw = num;
            if (isFloat) {
                t.value = Variant(num.toDouble());
            } else {
                bool ok;
                qlonglong v = num.toLongLong(&ok);
                // The smallest type that holds the digits is chosen: 2147483647 becomes a 32-bit
                // integer, 2147483648 a 64-bit one, and digits beyond the 64-bit range a double,
                // which may lose the last places.
                t.value = ok ? (v >= INT32_MIN && v <= INT32_MAX ? Variant(int(v)) : Variant::FromInteger(v, varInt64))
                             : Variant(num.toDouble());
            }
            return t;
        }
        if (c == u'\'') {
            ++FI;
            QString s;
            for (;;) {
                if (FI >= n) Error(QStringLiteral("Unterminated string"), t.pos);
                if (FS[FI] == u'\'') {
                    // Two quotes in a row stand for one quote inside the text: 'it''s' gives it's.
                    // This has to be tested before the closing quote, otherwise the text would end
                    // at the first of the pair.
                    if (FI + 1 < n && FS[FI + 1] == u'\'') { s += u'\''; FI += 2; continue; }
                    ++FI;
                    break;
                }
                s += FS[FI++];
            }
            t.kind = Tok::String;
            t.value = Variant(s);
            return t;
        }
        if (c == u'"' || c == u'[') {
            // Both quoting styles take everything up to the closing character, blanks and
            // operators included, and there is no way to write that closing character inside the
            // name.
            QChar close = c == u'"' ? u'"' : u']';
            ++FI;
            int start = FI;
            while (FI < n && FS[FI] != close) ++FI;
            if (FI >= n) Error(QStringLiteral("Unterminated name"), t.pos);
            t.kind = Tok::Name;
            t.text = FS.mid(start, FI - start);
            ++FI;
            return t;
        }
        if (c == u'{') {
            int close = FS.indexOf(u'}', FI);
            if (close < 0) Error(QStringLiteral("Unterminated escape"), t.pos);
            // An escape such as {d '...'} is split at its first blank: what stands before it is
            // the kind, in any case, and the rest is the value, whose quotes are optional.
            QString body = FS.mid(FI + 1, close - FI - 1).trimmed();
            FI = close + 1;
            int sp = body.indexOf(u' ');
            QString kind = (sp < 0 ? body : body.left(sp)).toLower();
            QString val = sp < 0 ? QString() : body.mid(sp + 1).trimmed();
            if (val.size() >= 2 && val.startsWith(u'\'') && val.endsWith(u'\''))
                val = val.mid(1, val.size() - 2);
            TDateTime dt;
            // The literal is read with fixed separators and year-month-day order, so the same
            // expression means the same date whatever settings the program runs with.
            TFormatSettings fs = TFormatSettings::Invariant();
            fs.ShortDateFormat = QStringLiteral("yyyy-mm-dd");
            fs.DateSeparator = u'-';
            fs.TimeSeparator = u':';
            bool ok = false;
            if (kind == QLatin1String("d")) ok = TryStrToDate(val, dt, fs);
            else if (kind == QLatin1String("t")) ok = TryStrToTime(val, dt, fs);
            else if (kind == QLatin1String("dt") || kind == QLatin1String("ts")) ok = TryStrToDateTime(val, dt, fs);
            else Error(QStringLiteral("Unknown escape {%1}").arg(kind), t.pos);
            if (!ok) Error(QStringLiteral("Invalid date or time '%1'").arg(val), t.pos);
            t.kind = Tok::DateLit;
            t.value = Variant(dt);
            return t;
        }
        // After a point the next character must be able to start a name, so Obj.Prop is one token,
        // while in "Obj." the point is left outside the name.
        if (IsNameStart(c)) {
            int start = FI;
            ++FI;
            // dotted names are one variable name: Obj.Prop.Sub
            while (FI < n && (IsNamePart(FS[FI]) || (FS[FI] == u'.' && FI + 1 < n && IsNameStart(FS[FI + 1]))))
                ++FI;
            t.kind = Tok::Name;
            t.text = FS.mid(start, FI - start);
            return t;
        }
        t.kind = Tok::Op;
        // Two-character operators are tried before single ones. Otherwise "<=" would come out as
        // "<" followed by "=", and "!=" and "||" would fail, since "!" and "|" mean nothing alone.
        static const char* const two[] = {"<>", "<=", ">=", "!=", "||"};
        for (const char* op : two)
            if (FS.mid(FI, 2) == QLatin1String(op)) {
                t.text = QString::fromLatin1(op);
                FI += 2;
                return t;
            }
        // The kind is still Op here; brackets and the comma replace it, and the remaining
        // operators keep it and set their text.
        ++FI;
        switch (c.unicode()) {
        case u'(': t.kind = Tok::LParen; return t;
        case u')': t.kind = Tok::RParen; return t;
        case u',': t.kind = Tok::Comma; return t;
        case u'+': case u'-': case u'*': case u'/': case u'=': case u'<': case u'>': case u'%':
            t.text = QString(c);
            return t;
        default:
            Error(QStringLiteral("Unexpected character '%1'").arg(c), t.pos);
        }
    }

    QString FS;
    int FI = 0;
};

// ---------------------------------------------------------------- values

struct Ctx {
    // A plain pointer: the evaluator that owns this context also holds the counted reference that
    // keeps the source alive. Row conditions set it to null, so nothing they evaluate may read a
    // variable.
    IADStanExpressionDataSource* src;
    bool noCase;
    bool partial;
};

bool IsStr(const Variant& v) { return v.IsString(); }
bool IsDate(const Variant& v) { return v.VarType() == varDate; }
// Booleans are kept out of the integer paths. They go through ToNumber instead, which counts them
// as 1 and 0.
bool IsIntegral(const Variant& v) { return v.IsOrdinal() && v.VarType() != varBoolean; }

[[noreturn]] void EvalError(const QString& msg) { throw EADExprEvalError(msg); }

// Raises an evaluation error for text that is not a number. Callers deal with Null before they
// come here.
double ToNumber(const Variant& v)
{
    if (IsStr(v)) {
        double d;
        QString s = v.ToString().trimmed();
        // The invariant form is tried first, so "1.5" is read alike everywhere; the program's own
        // settings get a say only when that fails, for instance for "1,5" where the decimal
        // separator is a comma.
        if (TryStrToFloat(s, d, TFormatSettings::Invariant()) || TryStrToFloat(s, d))
            return d;
        EvalError(QStringLiteral("Cannot convert '%1' to a number").arg(s));
    }
    if (v.VarType() == varBoolean)
        return v.ToBool() ? 1.0 : 0.0;
    return v.ToDouble();
}

// The fixed form a text date is read in first (then the program's own form).
const TFormatSettings& IsoDateFormat()
{
    static const TFormatSettings fs = [] {
        TFormatSettings f = TFormatSettings::Invariant();
        f.ShortDateFormat = QStringLiteral("yyyy-mm-dd");
        f.DateSeparator = u'-';
        return f;
    }();
    return fs;
}

// A value that is not text is taken as a count of days with the time of day as the fraction, so a
// plain number can be compared with a date. Text that neither form can read raises an error.
TDateTime ToDate(const Variant& v)
{
    if (IsStr(v)) {
        TDateTime dt;
        QString s = v.ToString().trimmed();
        if (TryStrToDateTime(s, dt, IsoDateFormat()) || TryStrToDateTime(s, dt))
            return dt;
        EvalError(QStringLiteral("Cannot convert '%1' to a date").arg(s));
    }
    return TDateTime(v.ToDouble());
}

// -1, 0, 1; both operands not null.
int Compare(const Variant& a, const Variant& b, const Ctx& c)
{
    // The order of these cases decides the meaning. Two texts are compared as texts, so '10' sorts
    // before '9'; a text beside a number is read as a number, so '10' is greater than 9.
    if (IsStr(a) && IsStr(b)) {
        int r = QString::compare(a.ToString(), b.ToString(), c.noCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return r < 0 ? -1 : r > 0 ? 1 : 0;
    }
    // One date is enough to have the other side read as a date too. This comes before the numeric
    // cases so that text beside a date is not handed to ToNumber, which would reject it.
    if (IsDate(a) || IsDate(b)) {
        double x = ToDate(a), y = ToDate(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    // Integers are compared as integers because a double cannot tell all of them apart above 2^53:
    // 9007199254740993 and 9007199254740992 would come out equal.
    if (IsIntegral(a) && IsIntegral(b)) {
        int64_t x = a.ToInt64(), y = b.ToInt64();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    // Two currency values are compared in their own type, without the rounding a trip through
    // double could bring.
    if (a.VarType() == varCurrency && b.VarType() == varCurrency) {
        auto x = a.ToCurrency(), y = b.ToCurrency();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    double x = ToNumber(a), y = ToNumber(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

bool LikeMatch(const QString& s, const QString& pat, QChar esc, bool noCase)
{
    // iterative wildcard match with backtracking on '%'
    int si = 0, pi = 0, starP = -1, starS = 0;
    auto eq = [&](QChar a, QChar b) { return noCase ? a.toCaseFolded() == b.toCaseFolded() : a == b; };
    while (si < s.size()) {
        if (pi < pat.size()) {
            QChar p = pat[pi];
            // An escaped character has to match literally, so "%" after the escape is a plain
            // percent sign. When it differs, control drops to the backtracking below. An escape at
            // the very end of the pattern has nothing to escape and is treated like any other
            // character.
            if (!esc.isNull() && p == esc && pi + 1 < pat.size()) {
                if (eq(s[si], pat[pi + 1])) { si++; pi += 2; continue; }
            } else if (p == u'%') {
                starP = pi++;
                starS = si;
                continue;
            } else if (p == u'_' || eq(s[si], p)) {
                si++;
                pi++;
                continue;
            }
        }
        // On a mismatch the last "%" swallows one more character and the rest of the pattern is
        // tried again. For "abcbd" and "a%bd" the "b" at index 1 is tried first and fails at "c";
        // the "%" then grows to "bc", and "bd" matches at the end.
        if (starP >= 0) {
            pi = starP + 1;
            si = ++starS;
            continue;
        }
        return false;
    }
    while (pi < pat.size() && pat[pi] == u'%') pi++;
    // The text is used up, so what remains of the pattern may consist of "%" alone. This also
    // makes an empty text match "" and "%", but not "_".
    return pi == pat.size();
}

// ---------------------------------------------------------------- AST

struct Node;
using NodePtr = std::unique_ptr<Node>;

// One step of a parsed expression. The parser sets up a node and its children once; evaluation is
// const and keeps its intermediate values in locals, with everything that may vary passed in
// through Ctx.
struct Node {
    virtual ~Node() = default;
    virtual Variant Eval(const Ctx& c) const = 0;
    virtual TADDataType Type() const { return dtUnknown; }
    // The value of a constant, read in place; nullptr for every other node.
    virtual const Variant* Constant() const { return nullptr; }
    // The value read in place from the data source (a variable), valid until
    // anything else is evaluated; nullptr when the node has to be evaluated.
    virtual const Variant* Peek(const Ctx&) const { return nullptr; }
    // The value as a condition: 1 true, 0 false, -1 unknown (Null). Conditions
    // answer without making a Variant; filters ask it of every row.
    virtual int Truth(const Ctx& c) const
    {
        // A node that does not know a quicker way answers through its value. Null and Empty must
        // be caught before ToBool, since unknown is a third answer and not false.
        const Variant v = Eval(c);
        return v.IsClear() ? -1 : v.ToBool() ? 1 : 0;
    }
};

// The way back from Truth: a negative number becomes Null. Nodes that work in truth values use it
// to build their Eval, so the two cannot disagree.
Variant FromTruth(int t) { return t < 0 ? Variant::Null() : Variant(t == 1); }

// Besides literals the parser uses this for NULL, TRUE and FALSE, and for names it does not look
// up when an expression is merely being checked.
struct ConstNode : Node {
    Variant v;
    explicit ConstNode(Variant x) : v(std::move(x)) {}
    Variant Eval(const Ctx&) const override { return v; }
    const Variant* Constant() const override { return &v; }
    TADDataType Type() const override
    {
        if (v.IsString()) return dtWideString;
        if (v.VarType() == varBoolean) return dtBoolean;
        if (v.VarType() == varDate) return dtDateTime;
        if (IsIntegral(v)) return dtInt32;
        if (v.IsNumeric()) return dtDouble;
        return dtUnknown;
    }
};

// The index and the type are asked of the data source once, while parsing. Evaluation goes by the
// index alone, so the source must keep its numbering as long as the evaluator is in use.
struct VarNode : Node {
    int index;
    TADDataType type;
    VarNode(int i, TADDataType t) : index(i), type(t) {}
    Variant Eval(const Ctx& c) const override
    {
        Variant v = c.src->GetVarData(index);
        // Eval turns an Empty value into Null so that the other nodes see one kind of missing
        // value. Peek passes on what it is given, which is why its users test with IsClear.
        if (v.IsEmpty())
            return Variant::Null();
        return v;
    }
    const Variant* Peek(const Ctx& c) const override { return c.src->PeekVarData(index); }
    TADDataType Type() const override { return type; }
};

// op is NOT, "-" or "+", and Null stays Null under each. NOT inherits Truth and so passes through
// a Variant.
struct UnaryNode : Node {
    QString op;
    NodePtr x;
    Variant Eval(const Ctx& c) const override
    {
        Variant v = x->Eval(c);
        if (op == QLatin1String("NOT")) {
            if (v.IsClear()) return Variant::Null();
            return Variant(!v.ToBool());
        }
        if (v.IsClear()) return Variant::Null();
        if (op == QLatin1String("-")) {
            // Integers and currency are negated in their own type to stay exact; anything else,
            // numeric text included, goes through ToNumber and gives a double.
            if (IsIntegral(v)) return Variant::FromInteger(-v.ToInt64(), varInt64);
            if (v.VarType() == varCurrency) return Variant(-v.ToCurrency());
            return Variant(-ToNumber(v));
        }
        // A plus sign changes nothing, not even the type: +'5' is still a text.
        return v;
    }
};

struct LogicNode : Node {
    bool isAnd;
    NodePtr a, b;
    Variant Eval(const Ctx& c) const override { return FromTruth(Truth(c)); }
    int Truth(const Ctx& c) const override
    {
        // The operand that can settle the result alone is 0 for And and 1 for Or. With an And, x =
        // 0 makes (x == 1) false, which differs from isAnd, so 0 is returned and b is not
        // evaluated. A condition such as N <> 0 AND 10 / N > 1 relies on this when N is 0.
        const int x = a->Truth(c);
        if (x >= 0 && (x == 1) != isAnd)
            return isAnd ? 0 : 1;  // short circuit: false AND .., true OR ..
        // An unknown left side does not stop the evaluation, because the right one can still
        // decide: Null AND false is 0 and Null OR true is 1. When the right side does not decide
        // either, the result is unknown.
        const int y = b->Truth(c);
        if (y >= 0 && (y == 1) != isAnd)
            return isAnd ? 0 : 1;
        if (x < 0 || y < 0)
            return -1;
        return isAnd ? 1 : 0;
    }
    TADDataType Type() const override { return dtBoolean; }
};

enum CompareCode { Eq, Ne, Lt, Le, Gt, Ge };

// What a comparison answers from the result of Compare.
inline int CompareDecides(CompareCode code, int r)
{
    // r is the -1, 0 or 1 of Compare. The row compiler asks this same function for each of the
    // three values, so the compiled and the interpreted forms take their meaning from one place.
    switch (code) {
    case Eq: return r == 0;
    case Ne: return r != 0;
    case Lt: return r < 0;
    case Le: return r <= 0;
    case Gt: return r > 0;
    case Ge: break;
    }
    return r >= 0;
}

// "=" between texts: ekPartial lets a text match a pattern it starts with.
bool TextEqual(const QString& s, const QString& p, const Ctx& c)
{
    // The right operand is the pattern, so under partial comparison the sides are not
    // interchangeable: 'Smith' = 'Smi' holds, 'Smi' = 'Smith' does not. A final "*" is dropped
    // before the comparison; without ekPartial it is an ordinary character.
    const Qt::CaseSensitivity cs = c.noCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (c.partial && p.endsWith(u'*'))
        return s.startsWith(QStringView(p).chopped(1), cs);
    // a text that starts with a pattern of one letter or more matches it
    // (equal texts included); an empty pattern only an empty text
    if (c.partial)
        return p.isEmpty() ? s.isEmpty() : s.startsWith(p, cs);
    return s.compare(p, cs) == 0;
}

// A comparison of two values (Null or Empty give unknown).
int CompareTruth(CompareCode code, const Variant& x, const Variant& y, const Ctx& c)
{
    // Unknown is settled before anything is converted, so a Null on one side also keeps unreadable
    // text on the other from raising an error.
    if (x.IsClear() || y.IsClear()) return -1;
    // Text held as a QString is compared in place; the test after it does the same for the other
    // string types, which have to be converted. Comparing the match with (code == Eq) turns it
    // round for "<>". Ordering operators on texts go on to Compare and know no partial match.
    if ((code == Eq || code == Ne) && x.UnicodeText() && y.UnicodeText())
        return TextEqual(*x.UnicodeText(), *y.UnicodeText(), c) == (code == Eq);
    if ((code == Eq || code == Ne) && IsStr(x) && IsStr(y))
        return TextEqual(x.ToString(), y.ToString(), c) == (code == Eq);
    return CompareDecides(code, Compare(x, y, c));
}

struct CompareNode : Node {
    using Code = CompareCode;
    // Kept as text for Classify; evaluation looks at code alone, which spares a string comparison
    // for each row.
    QString op;
    Code code = Ge;
    NodePtr a, b;
    // Sets code from op; the parser calls it once.
    void Classify()
    {
        code = op == QLatin1String("=") ? Eq
            : op == QLatin1String("<>") || op == QLatin1String("!=") ? Ne
            : op == QLatin1String("<") ? Lt
            : op == QLatin1String("<=") ? Le
            : op == QLatin1String(">") ? Gt
            : Ge;
    }
    Variant Eval(const Ctx& c) const override { return FromTruth(Truth(c)); }
    int Truth(const Ctx& c) const override
    {
        // a constant (the usual right side of a filter) is read in place, and
        // then so is a field on the left: nothing runs between reading it and
        // comparing, so the record it lies in cannot change meanwhile
        const Variant* right = b->Constant();
        // The left side is read in place only beside a constant. If the right side had to be
        // evaluated, that could invalidate the pointer before the comparison.
        const Variant* left = right ? a->Peek(c) : nullptr;
        // These own the evaluated values. They are declared outside the tests below because left
        // and right point into them until CompareTruth has returned.
        std::optional<Variant> evaluatedLeft, evaluatedRight;  // no Variant made when both are read in place
        if (!left)
            left = &evaluatedLeft.emplace(a->Eval(c));
        if (!right)
            right = &evaluatedRight.emplace(b->Eval(c));
        return CompareTruth(code, *left, *right, c);
    }
    TADDataType Type() const override { return dtBoolean; }
};

// The order of the tests in Eval carries the typing rules: joining text comes first, then dates,
// then exact integers, and finally doubles for whatever is left.
struct ArithNode : Node {
    QString op;
    NodePtr a, b;
    Variant Eval(const Ctx& c) const override
    {
        // Both sides are evaluated before Null is looked for, and one Null makes the result Null,
        // also for "||".
        Variant x = a->Eval(c), y = b->Eval(c);
        if (x.IsClear() || y.IsClear()) return Variant::Null();
        if (op == QLatin1String("||"))
            return Variant(x.ToString() + y.ToString());
        // A plus with text joins or adds depending on what the text holds. '2' + '3' is '23'
        // because both are texts; '2' + 3 is 5, since the text reads as a number; 'No ' + 3 is 'No
        // 3'. Dates are excluded here so that date + '1' moves the date by a day.
        if (op == QLatin1String("+") && (IsStr(x) || IsStr(y)) && !IsDate(x) && !IsDate(y)) {
            if (IsStr(x) && IsStr(y))
                return Variant(x.ToString() + y.ToString());
            double d;
            QString s = (IsStr(x) ? x : y).ToString().trimmed();
            if (!TryStrToFloat(s, d, TFormatSettings::Invariant()))
                return Variant(VarToStr(x) + VarToStr(y));
        }
        // Dates count in days, so adding 0.5 moves one by twelve hours. Plus works from either
        // side, and the difference of two dates is a plain number of days, not a date.
        if (IsDate(x) && (op == QLatin1String("+") || op == QLatin1String("-")) && !IsDate(y))
            return Variant(TDateTime(op == QLatin1String("+") ? ToDate(x) + ToNumber(y) : ToDate(x) - ToNumber(y)));
        if (IsDate(y) && op == QLatin1String("+"))
            return Variant(TDateTime(ToDate(y) + ToNumber(x)));
        if (IsDate(x) && IsDate(y) && op == QLatin1String("-"))
            return Variant(double(ToDate(x)) - double(ToDate(y)));
        // Division is left to the doubles below, so 7 / 2 is 3.5 and not 3. "||" has returned
        // already, which leaves "%" as the one operator for the last branch.
        if (IsIntegral(x) && IsIntegral(y) && op != QLatin1String("/")) {
            int64_t p = x.ToInt64(), q = y.ToInt64(), r;
            // An overflow of the 64-bit result is detected and the operation repeated in doubles:
            // 9223372036854775807 + 1 gives about 9.22E18 instead of wrapping to a negative
            // number.
            if (op == QLatin1String("+")) { if (__builtin_add_overflow(p, q, &r)) return Variant(double(p) + double(q)); }
            else if (op == QLatin1String("-")) { if (__builtin_sub_overflow(p, q, &r)) return Variant(double(p) - double(q)); }
            else if (op == QLatin1String("*")) { if (__builtin_mul_overflow(p, q, &r)) return Variant(double(p) * double(q)); }
            else {  // %
                // The remainder of an integer division by zero is undefined in C++, so it has to
                // be stopped before the operator runs. The result takes the sign of the left
                // operand: -7 % 3 is -1.
                if (q == 0) EvalError(QStringLiteral("Division by zero"));
                r = p % q;
            }
            // Small results go back to 32 bits, in the same way as the lexer types its literals.
            return r >= INT32_MIN && r <= INT32_MAX ? Variant(int(r)) : Variant::FromInteger(r, varInt64);
        }
        double p = ToNumber(x), q = ToNumber(y);
        if (op == QLatin1String("+")) return Variant(p + q);
        if (op == QLatin1String("-")) return Variant(p - q);
        if (op == QLatin1String("*")) return Variant(p * q);
        // Plus, minus and times have returned, so this one test covers both remaining operators,
        // "%" and "/".
        if (q == 0.0) EvalError(QStringLiteral("Division by zero"));
        if (op == QLatin1String("%")) return Variant(std::fmod(p, q));
        return Variant(p / q);
    }
};

// escape stays null when the expression has no ESCAPE part. The match is always on texts, so
// numbers are compared by their text form.
struct LikeNode : Node {
    NodePtr a, pattern, escape;
    bool negate = false;
    Variant Eval(const Ctx& c) const override
    {
        Variant x = a->Eval(c), p = pattern->Eval(c);
        if (x.IsClear() || p.IsClear()) return Variant::Null();
        // A null character means that no escape is in force. An empty ESCAPE text leaves it so,
        // and of a longer text the first character counts.
        QChar esc;
        if (escape) {
            QString e = VarToStr(escape->Eval(c));
            if (!e.isEmpty()) esc = e[0];
        }
        bool m = LikeMatch(x.ToString(), p.ToString(), esc, c.noCase);
        return Variant(m != negate);
    }
    TADDataType Type() const override { return dtBoolean; }
};

// Always gives true or false and never Null, unlike the other tests in this group.
struct IsNullNode : Node {
    NodePtr a;
    bool negate = false;
    Variant Eval(const Ctx& c) const override { return Variant(a->Eval(c).IsClear() != negate); }
    TADDataType Type() const override { return dtBoolean; }
};

// Whether an item of IN matches the value (neither Null): no partial compare.
bool InEqual(const Variant& x, const Variant& y, const Ctx& c)
{
    // ekNoCase is honoured, but 'Smith' IN ('Smi') is false even under ekPartial, where "=" would
    // find a match. Values that are not both texts go by the type rules of Compare.
    return IsStr(x) && IsStr(y)
               ? QString::compare(x.ToString(), y.ToString(), c.noCase ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0
               : Compare(x, y, c) == 0;
}

struct InNode : Node {
    NodePtr a;
    std::vector<NodePtr> list;
    bool negate = false;
    Variant Eval(const Ctx& c) const override
    {
        Variant x = a->Eval(c);
        if (x.IsClear()) return Variant::Null();
        bool sawNull = false;
        // Items are evaluated in order until one matches, so those behind the match are not
        // touched. A Null item is remembered and the search goes on, because a later item may
        // still match.
        for (const auto& n : list) {
            Variant y = n->Eval(c);
            if (y.IsClear()) { sawNull = true; continue; }
            if (InEqual(x, y, c)) return Variant(!negate);
        }
        // With no match, a Null in the list leaves the answer open: 1 IN (2, NULL) is Null, and so
        // is 1 NOT IN (2, NULL). An empty list gives false for IN and true for NOT IN.
        if (sawNull) return Variant::Null();
        return Variant(negate);
    }
    TADDataType Type() const override { return dtBoolean; }
};

int BetweenTruth(const Variant& x, const Variant& l, const Variant& h, bool negate, const Ctx& c)
{
    if (x.IsClear()) return -1;
    bool unknown = false;
    // the bounds told apart by place, not address: a compiled filter hands
    // the same row value for both when they are one field
    const Variant* bounds[] = {&l, &h};
    // The lower bound is tested first and both bounds belong to the range. For 5 BETWEEN NULL AND
    // 3 the first round just notes the unknown, the second finds 5 above 3 and answers false, or
    // true with NOT. 5 BETWEEN NULL AND 9 stays unknown.
    for (int k = 0; k < 2; ++k) {
        if (bounds[k]->IsClear()) {
            unknown = true;
            continue;
        }
        const int cmp = Compare(x, *bounds[k], c);
        if (k == 0 ? cmp < 0 : cmp > 0) return negate;
    }
    if (unknown) return -1;
    return !negate;
}

struct BetweenNode : Node {
    NodePtr a, lo, hi;
    bool negate = false;
    Variant Eval(const Ctx& c) const override
    {
        // X >= Y AND X <= Z in three-valued logic: one bound already false
        // decides, whatever the other (5 BETWEEN 7 AND NULL is false)
        Variant x = a->Eval(c), l = lo->Eval(c), h = hi->Eval(c);
        return FromTruth(BetweenTruth(x, l, h, negate, c));
    }
    TADDataType Type() const override { return dtBoolean; }
};

// ---------------------------------------------------------------- functions

using Fn = std::function<Variant(const std::vector<Variant>&, const Ctx&)>;
// The argument limits are checked when a call is parsed, so fn can index its arguments without
// counting them, apart from the optional ones.
struct FnInfo {
    int minArgs, maxArgs;
    bool nullIn;  // any Null argument gives Null
    Fn fn;
    TADDataType type = dtUnknown;
};

// Functions the program adds through the expression manager.
struct ManagerTable {
    QReadWriteLock lock;
    QHash<QString, FnInfo> functions;   // upper-case name
};
ManagerTable& Managed()
{
    // A local static is created on first use and exactly once, so functions can be registered from
    // the start-up code of other modules whatever the order that runs in.
    static ManagerTable t;
    return t;
}
bool FindManaged(const QString& upperName, FnInfo& info)
{
    ManagerTable& t = Managed();
    QReadLocker lock(&t.lock);
    auto it = t.functions.constFind(upperName);
    if (it == t.functions.constEnd())
        return false;
    // The entry is copied while the read lock is held. A pointer into the table would not outlast
    // a later insert or removal by another thread.
    info = it.value();
    return true;
}

double RoundAway(double v, int digits)
{
    // Scales, rounds to a whole number and scales back. Negative digits round before the decimal
    // point: 1250 with -2 becomes 12.5, then 13, then 1300.
    double m = std::pow(10.0, digits);
    double x = v * m;
    // correct representation errors (1.005 * 100 = 100.49999...)
    double r = std::round(x);
    // A scaled value within a tiny relative distance of a half is treated as exactly a half and
    // moved away from zero: 1.005 with 2 digits scales to just under 100.5, is taken as 100.5 and
    // becomes 101, giving 1.01. The tolerance grows with the size of the number, as its
    // representation error does.
    if (std::fabs(x - (std::trunc(x) + (x >= 0 ? 0.5 : -0.5))) < 1e-9 * std::max(1.0, std::fabs(x)))
        r = std::trunc(x) + (x >= 0 ? 1 : -1);
    return r / m;
}

// The built-ins under their upper-case names, filled on the first call and not changed afterwards.
// Function nodes keep pointers into this table, so it must stay constant.
const QHash<QString, FnInfo>& Functions()
{
    static const QHash<QString, FnInfo> f = [] {
        QHash<QString, FnInfo> h;
        auto str = [](const Variant& v) { return v.ToString(); };
        h["UPPER"] = {1, 1, true, [=](auto& a, auto&) { return Variant(str(a[0]).toUpper()); }};
        h["LOWER"] = {1, 1, true, [=](auto& a, auto&) { return Variant(str(a[0]).toLower()); }};
        h["TRIM"] = {1, 1, true, [=](auto& a, auto&) { return Variant(str(a[0]).trimmed()); }};
        h["LTRIM"] = {1, 1, true, [=](auto& a, auto&) {
            QString s = str(a[0]); int i = 0; while (i < s.size() && s[i].isSpace()) ++i; return Variant(s.mid(i)); }};
        h["RTRIM"] = {1, 1, true, [=](auto& a, auto&) {
            QString s = str(a[0]); int i = s.size(); while (i > 0 && s[i - 1].isSpace()) --i; return Variant(s.left(i)); }};
        h["SUBSTRING"] = {2, 3, true, [=](auto& a, auto&) {
            // positions start..start+len-1 (1-based), those before the
            // first character counting toward the length as in SQL
            QString s = str(a[0]);
            double start = std::trunc(ToNumber(a[1]));
            if (a.size() < 3)
                return Variant(s.mid(qsizetype(std::clamp(start - 1, 0.0, double(s.size())))));
            double end = start + std::max(0.0, std::trunc(ToNumber(a[2])));  // exclusive
            // Clamping both ends cuts off the positions outside the text. SUBSTRING('abcdef', 0,
            // 3) covers positions 0 to 2, of which 1 and 2 exist, so the result is 'ab'.
            double from = std::clamp(start, 1.0, double(s.size()) + 1), to = std::clamp(end, 1.0, double(s.size()) + 1);
            return Variant(to > from ? s.mid(qsizetype(from) - 1, qsizetype(to - from)) : QString()); }};
        h["SUBSTR"] = h["SUBSTRING"];
        h["LENGTH"] = {1, 1, true, [=](auto& a, auto&) { return Variant(int(str(a[0]).size())); }};
        h["LEN"] = h["LENGTH"];
        h["CHAR_LENGTH"] = h["LENGTH"];
        // The text sought comes first and the text searched second. Positions count from 1, and
        // the -1 of a failed search becomes 0. The search minds the case even under ekNoCase, as
        // the context is not used here.
        h["POS"] = {2, 2, true, [=](auto& a, auto&) { return Variant(int(str(a[1]).indexOf(str(a[0])) + 1)); }};
        h["LOCATE"] = h["POS"];
        // A negative count is raised to 0 because Qt takes a negative length as the whole text.
        h["LEFT"] = {2, 2, true, [=](auto& a, auto&) { return Variant(str(a[0]).left(std::max(0, int(ToNumber(a[1]))))); }};
        h["RIGHT"] = {2, 2, true, [=](auto& a, auto&) { return Variant(str(a[0]).right(std::max(0, int(ToNumber(a[1]))))); }};
        h["REPLACE"] = {3, 3, true, [=](auto& a, auto&) {
            QString s = str(a[0]), x = str(a[1]);
            // An empty search text leaves the text as it is; Qt would otherwise find it between
            // all the characters.
            return Variant(x.isEmpty() ? s : s.replace(x, str(a[2]))); }};
        // Null arguments do not stop this one, in contrast to "||", which gives Null as soon as
        // one side is Null.
        h["CONCAT"] = {1, 255, false, [=](auto& a, auto&) {
            QString s; for (const Variant& v : a) s += VarToStr(v); return Variant(s); }};
        // An unknown condition takes the third argument. Arguments are evaluated before the call,
        // the branch not taken included, so IIF(N = 0, 0, 10 / N) still divides by zero when N is
        // 0.
        h["IIF"] = {3, 3, false, [](auto& a, auto&) { return !a[0].IsClear() && a[0].ToBool() ? a[1] : a[2]; }};
        // Gives the first argument that has a value, or Null when none has. nullIn must be false
        // here, or the first Null would end the call before this code ran.
        h["COALESCE"] = {1, 255, false, [](auto& a, auto&) {
            for (const Variant& v : a)
                if (!v.IsClear()) return v;
            return Variant::Null(); }};
        h["NVL"] = h["COALESCE"];
        h["IFNULL"] = h["COALESCE"];
        h["ISNULL"] = h["COALESCE"];
        h["ABS"] = {1, 1, true, [](auto& a, auto&) {
            if (IsIntegral(a[0])) return Variant::FromInteger(std::llabs(a[0].ToInt64()), varInt64);
            return Variant(std::fabs(ToNumber(a[0]))); }};
        h["ROUND"] = {1, 2, true, [](auto& a, auto&) {
            return Variant(RoundAway(ToNumber(a[0]), a.size() > 1 ? int(ToNumber(a[1])) : 0)); }};
        h["TRUNC"] = {1, 2, true, [](auto& a, auto&) {
            // Cuts toward zero at the given place: TRUNC(-2.57, 1) goes through -25.7 and -25 to
            // -2.5.
            double m = std::pow(10.0, a.size() > 1 ? int(ToNumber(a[1])) : 0);
            return Variant(std::trunc(ToNumber(a[0]) * m) / m); }};
        h["FLOOR"] = {1, 1, true, [](auto& a, auto&) { return Variant(std::floor(ToNumber(a[0]))); }};
        h["CEILING"] = {1, 1, true, [](auto& a, auto&) { return Variant(std::ceil(ToNumber(a[0]))); }};
        h["CEIL"] = h["CEILING"];
        h["MOD"] = {2, 2, true, [](auto& a, auto&) {
            // Tested ahead of both branches: the integer one would be undefined for zero, and the
            // other would quietly give a value that is not a number.
            if (ToNumber(a[1]) == 0.0) EvalError(QStringLiteral("Division by zero"));
            if (IsIntegral(a[0]) && IsIntegral(a[1])) return Variant::FromInteger(a[0].ToInt64() % a[1].ToInt64(), varInt64);
            return Variant(std::fmod(ToNumber(a[0]), ToNumber(a[1]))); }};
        h["POWER"] = {2, 2, true, [](auto& a, auto&) { return Variant(std::pow(ToNumber(a[0]), ToNumber(a[1]))); }};
        h["SQRT"] = {1, 1, true, [](auto& a, auto&) {
            double d = ToNumber(a[0]);
            // Raised here because std::sqrt would return a value that is not a number, which would
            // then drift through the rest of the expression.
            if (d < 0) EvalError(QStringLiteral("Square root of a negative number"));
            return Variant(std::sqrt(d)); }};
        // Builds one entry for each part of a date. which indexes the array r, so it must lie
        // between 0 and 5; the milliseconds are decoded but not offered.
        auto part = [](int which) {
            return FnInfo{1, 1, true, [which](auto& a, auto&) {
                int y, m, d, hh, nn, ss, ms;
                DecodeDateTime(ToDate(a[0]), y, m, d, hh, nn, ss, ms);
                int r[] = {y, m, d, hh, nn, ss};
                return Variant(r[which]); }};
        };
        h["YEAR"] = part(0);
        h["MONTH"] = part(1);
        h["DAY"] = part(2);
        h["HOUR"] = part(3);
        h["MINUTE"] = part(4);
        h["SECOND"] = part(5);
        h["DATE"] = {1, 1, true, [](auto& a, auto&) { return Variant(DateOf(ToDate(a[0]))); }};
        // A function that takes no arguments at all can be written without brackets, as
        // ParsePrimary accepts such a bare name when maxArgs is 0. The time is read anew in each
        // evaluation.
        h["NOW"] = {0, 0, false, [](auto&, auto&) { return Variant(Now()); }};
        h["CURRENT_TIMESTAMP"] = h["NOW"];
        h["CURDATE"] = {0, 0, false, [](auto&, auto&) { return Variant(Date()); }};
        h["CURRENT_DATE"] = h["CURDATE"];
        h["CURTIME"] = {0, 0, false, [](auto&, auto&) { return Variant(Time()); }};
        h["CURRENT_TIME"] = h["CURTIME"];
        // words of the import mappings: a line break and the short Booleans
        h["CRLF"] = {0, 0, false, [](auto&, auto&) { return Variant(QStringLiteral("\r\n")); }};
        // Being free of arguments, T and F work as bare words. A variable of the data source with
        // the same name goes first.
        h["T"] = {0, 0, false, [](auto&, auto&) { return Variant(true); }};
        h["F"] = {0, 0, false, [](auto&, auto&) { return Variant(false); }};
        return h;
    }();
    return f;
}

// Exactly one of info and own is in use, and info being null tells that it is own. The copy in own
// means that a prepared expression keeps working after the function has been removed from the
// manager.
struct FuncNode : Node {
    const FnInfo* info = nullptr;   // a built-in (static table)
    FnInfo own;                     // a managed function, copied when parsed
    std::vector<NodePtr> args;
    Variant Eval(const Ctx& c) const override
    {
        const FnInfo& f = info ? *info : own;
        std::vector<Variant> v;
        v.reserve(args.size());
        for (const auto& n : args) {
            v.push_back(n->Eval(c));
            // With nullIn set, the first Null ends the call, and the arguments behind it are not
            // evaluated.
            if (f.nullIn && v.back().IsClear())
                return Variant::Null();
        }
        return f.fn(v, c);
    }
    TADDataType Type() const override { return info ? info->type : own.type; }
};

// A function of the data source (a report's script function).
struct SourceFuncNode : Node {
    IADStanExpressionFunctionSource* src = nullptr;
    int index = -1;
    std::vector<NodePtr> args;
    Variant Eval(const Ctx& c) const override
    {
        QList<Variant> v;
        v.reserve(qsizetype(args.size()));
        for (const auto& n : args)
            v.push_back(n->Eval(c));
        return src->CallFunc(index, v);
    }
};

// type is the upper-cased name from the expression. Names not listed in Eval, VARCHAR among them,
// mean text, and a length in brackets is read by the parser but not kept.
struct CastNode : Node {
    NodePtr x;
    QString type;
    Variant Eval(const Ctx& c) const override
    {
        Variant v = x->Eval(c);
        if (v.IsClear()) return Variant::Null();
        if (type == QLatin1String("INTEGER") || type == QLatin1String("INT") || type == QLatin1String("SMALLINT") ||
            type == QLatin1String("BIGINT"))
            return Variant::FromInteger(Trunc(ToNumber(v)), varInt64); // out of range: EInvalidOp
        if (type == QLatin1String("FLOAT") || type == QLatin1String("DOUBLE") || type == QLatin1String("NUMERIC") ||
            type == QLatin1String("DECIMAL") || type == QLatin1String("REAL"))
            return Variant(ToNumber(v));
        if (type == QLatin1String("DATE")) return Variant(DateOf(ToDate(v)));
        if (type == QLatin1String("TIMESTAMP") || type == QLatin1String("DATETIME")) return Variant(ToDate(v));
        if (type == QLatin1String("TIME")) return Variant(TimeOf(ToDate(v)));
        // Dates and floating-point numbers become text in a fixed form, so the result does not
        // depend on the program's settings and can be read back by ToDate and ToNumber, which try
        // that form first.
        if (v.VarType() == varDate) {
            const TFormatSettings& fs = TFormatSettings::Invariant();
            return Variant(FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), v.ToDateTime(), fs));
        }
        if (v.IsFloat()) return Variant(FloatToStr(v.ToDouble(), TFormatSettings::Invariant()));
        return Variant(v.ToString());
    }
};

// ---------------------------------------------------------------- parser

class Parser {
public:
    // The text is tokenised right here, so unterminated strings and stray characters raise their
    // error from the constructor, before any node exists.
    Parser(const QString& text, IADStanExpressionDataSource* src, bool checkOnly)
        : FText(text), FTokens(Lexer(text).Run()), FSrc(src), FCheckOnly(checkOnly)
    {
    }

    NodePtr Parse()
    {
        // expressions come from files too: bound what parsing and evaluating
        // can recurse into
        if (FTokens.size() > kMaxTokens)
            Error(QStringLiteral("Expression too long"));
        // The methods call each other from the loosest binding to the tightest: OR, AND, NOT,
        // comparisons, then "+", "-" and "||", then "*", "/" and "%", then signs, then single
        // values. Loops make equal operators group to the left.
        NodePtr n = ParseOr();
        // ParseOr stops at the first token it cannot use. Anything but the end here means
        // leftovers, as in "1 2", which would otherwise be ignored.
        if (Cur().kind != Tok::End)
            Error(QStringLiteral("Unexpected '%1'").arg(TokenText(Cur())));
        return n;
    }

private:
    const Token& Cur() const { return FTokens[FPos]; }
    // Stays on the End token once it is reached, so Cur remains in range however often this is
    // called.
    void Advance() { if (FPos < FTokens.size() - 1) ++FPos; }
    static QString TokenText(const Token& t)
    {
        switch (t.kind) {
        case Tok::End: return QStringLiteral("end of expression");
        case Tok::LParen: return QStringLiteral("(");
        case Tok::RParen: return QStringLiteral(")");
        case Tok::Comma: return QStringLiteral(",");
        case Tok::String: return u'\'' + t.value.ToString() + u'\'';
        case Tok::Number: return t.raw;
        default: return t.text;
        }
    }
    // Reports the place of the current token, so callers raise the error before they advance past
    // the token at fault.
    [[noreturn]] void Error(const QString& msg) const
    {
        throw EADExprSyntaxError(QStringLiteral("%1 at position %2 in expression [%3]").arg(msg).arg(Cur().pos + 1).arg(FText));
    }
    bool IsKeyword(const char* kw) const
    {
        return Cur().kind == Tok::Name && Cur().text.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
    }
    bool IsOp(const char* op) const { return Cur().kind == Tok::Op && Cur().text == QLatin1String(op); }
    void Expect(Tok k, const char* what)
    {
        if (Cur().kind != k) Error(QStringLiteral("Expected %1").arg(QLatin1String(what)));
        Advance();
    }

    // Counts the nesting for as long as it is in scope. It stands in the methods that can reach
    // themselves again: ParseOr for brackets and arguments, and the NOT and sign branches. Chains
    // such as 1 + 1 + 1 are built in loops without it, and the limit on tokens is what bounds the
    // depth of their trees.
    struct DepthGuard {
        Parser& p;
        explicit DepthGuard(Parser& parser) : p(parser)
        {
            if (++p.FDepth > kMaxDepth) p.Error(QStringLiteral("Expression nested too deeply"));
        }
        ~DepthGuard() { --p.FDepth; }
    };

    NodePtr ParseOr()
    {
        DepthGuard guard(*this);
        NodePtr l = ParseAnd();
        while (IsKeyword("OR")) {
            Advance();
            auto n = std::make_unique<LogicNode>();
            n->isAnd = false;
            n->a = std::move(l);
            n->b = ParseAnd();
            l = std::move(n);
        }
        return l;
    }
    // Called for each operand of OR, which makes AND bind tighter: A OR B AND C is A OR (B AND C).
    NodePtr ParseAnd()
    {
        NodePtr l = ParseNot();
        while (IsKeyword("AND")) {
            Advance();
            auto n = std::make_unique<LogicNode>();
            n->isAnd = true;
            n->a = std::move(l);
            n->b = ParseNot();
            l = std::move(n);
        }
        return l;
    }
    // NOT takes a whole comparison as its operand, so NOT A = B means NOT (A = B). Calling itself
    // allows NOT NOT A.
    NodePtr ParseNot()
    {
        if (IsKeyword("NOT")) {
            DepthGuard guard(*this);
            Advance();
            auto n = std::make_unique<UnaryNode>();
            n->op = QStringLiteral("NOT");
            n->x = ParseNot();
            return n;
        }
        return ParseComparison();
    }
    // The loop lets each result become the left side of the next test, so A = B IS NULL asks
    // whether the comparison A = B is unknown.
    NodePtr ParseComparison()
    {
        NodePtr l = ParseAdditive();
        for (;;) {
            if (Cur().kind == Tok::Op && (IsOp("=") || IsOp("<>") || IsOp("!=") || IsOp("<") || IsOp("<=") ||
                                          IsOp(">") || IsOp(">="))) {
                auto n = std::make_unique<CompareNode>();
                n->op = Cur().text;
                n->Classify();
                Advance();
                n->a = std::move(l);
                n->b = ParseAdditive();
                l = std::move(n);
                continue;
            }
            bool negate = false;
            // NOT may open NOT LIKE, NOT IN or NOT BETWEEN, which takes a second token to find
            // out. The position is kept so that it can be given back.
            int save = FPos;
            if (IsKeyword("NOT")) {
                negate = true;
                Advance();
            }
            if (IsKeyword("LIKE")) {
                Advance();
                auto n = std::make_unique<LikeNode>();
                n->negate = negate;
                n->a = std::move(l);
                n->pattern = ParseAdditive();
                if (IsKeyword("ESCAPE")) {
                    Advance();
                    n->escape = ParseAdditive();
                }
                l = std::move(n);
                continue;
            }
            if (IsKeyword("IN")) {
                Advance();
                auto n = std::make_unique<InNode>();
                n->negate = negate;
                n->a = std::move(l);
                Expect(Tok::LParen, "(");
                // An empty list is accepted. The items are full conditions, since a comma or
                // bracket ends each of them.
                if (Cur().kind != Tok::RParen) {
                    n->list.push_back(ParseOr());
                    while (Cur().kind == Tok::Comma) {
                        Advance();
                        n->list.push_back(ParseOr());
                    }
                }
                Expect(Tok::RParen, ")");
                l = std::move(n);
                continue;
            }
            if (IsKeyword("BETWEEN")) {
                Advance();
                auto n = std::make_unique<BetweenNode>();
                n->negate = negate;
                n->a = std::move(l);
                // The bounds are read one level below the logical operators, so the AND between
                // them is left for this code. In X BETWEEN 1 AND 2 AND Y the second AND then joins
                // the next condition.
                n->lo = ParseAdditive();
                if (!IsKeyword("AND")) Error(QStringLiteral("Expected AND"));
                Advance();
                n->hi = ParseAdditive();
                l = std::move(n);
                continue;
            }
            if (negate) {
                // None of the three words followed, so NOT is put back and the caller sees it as
                // the next token. For "A NOT 5" the error then points at NOT.
                FPos = save;
                break;
            }
            // IS is accepted before NULL and NOT NULL alone.
            if (IsKeyword("IS")) {
                Advance();
                auto n = std::make_unique<IsNullNode>();
                if (IsKeyword("NOT")) {
                    n->negate = true;
                    Advance();
                }
                if (!IsKeyword("NULL")) Error(QStringLiteral("Expected NULL"));
                Advance();
                n->a = std::move(l);
                l = std::move(n);
                continue;
            }
            break;
        }
        return l;
    }
    // The left side is wrapped anew for each operator, which gives 10 - 3 - 2 as (10 - 3) - 2,
    // that is 5. "||" ranks with plus and minus.
    NodePtr ParseAdditive()
    {
        NodePtr l = ParseMultiplicative();
        while (IsOp("+") || IsOp("-") || IsOp("||")) {
            auto n = std::make_unique<ArithNode>();
            n->op = Cur().text;
            Advance();
            n->a = std::move(l);
            n->b = ParseMultiplicative();
            l = std::move(n);
        }
        return l;
    }
    NodePtr ParseMultiplicative()
    {
        NodePtr l = ParseUnary();
        while (IsOp("*") || IsOp("/") || IsOp("%")) {
            auto n = std::make_unique<ArithNode>();
            n->op = Cur().text;
            Advance();
            n->a = std::move(l);
            n->b = ParseUnary();
            l = std::move(n);
        }
        return l;
    }
    // A sign binds tighter than multiplication and may be repeated: -2 * 3 is (-2) * 3, and 2 - -3
    // is 5.
    NodePtr ParseUnary()
    {
        if (IsOp("-") || IsOp("+")) {
            DepthGuard guard(*this);
            auto n = std::make_unique<UnaryNode>();
            n->op = Cur().text;
            Advance();
            n->x = ParseUnary();
            return n;
        }
        return ParsePrimary();
    }
    // Reads a literal, a bracketed expression, a call or a name. Names are settled in a fixed
    // order: the constant words, then calls when a bracket follows, then variables, and last the
    // functions that may stand without brackets.
    NodePtr ParsePrimary()
    {
        const Token t = Cur();
        switch (t.kind) {
        case Tok::Number: case Tok::String: case Tok::DateLit:
            Advance();
            return std::make_unique<ConstNode>(t.value);
        case Tok::LParen: {
            Advance();
            NodePtr n = ParseOr();
            Expect(Tok::RParen, ")");
            return n;
        }
        case Tok::Name: {
            QString up = t.text.toUpper();
            Advance();
            // These words are taken before the data source is asked, so a variable of the same
            // name does not hide them.
            if (up == QLatin1String("NULL")) return std::make_unique<ConstNode>(Variant::Null());
            if (up == QLatin1String("TRUE")) return std::make_unique<ConstNode>(Variant(true));
            if (up == QLatin1String("FALSE")) return std::make_unique<ConstNode>(Variant(false));
            if (Cur().kind == Tok::LParen) {
                if (up == QLatin1String("CAST") || up == QLatin1String("CONVERT")) {
                    Advance();
                    auto n = std::make_unique<CastNode>();
                    n->x = ParseOr();
                    // The same code reads CAST(X AS INTEGER) and CONVERT(X, INTEGER); either
                    // separator is accepted after either word.
                    if (!IsKeyword("AS") && Cur().kind != Tok::Comma) Error(QStringLiteral("Expected AS"));
                    Advance();
                    if (Cur().kind != Tok::Name) Error(QStringLiteral("Expected a type name"));
                    n->type = Cur().text.toUpper();
                    Advance();
                    // Whatever stands in the brackets of the type, such as a length or a precision
                    // and scale, is skipped up to the closing one.
                    if (Cur().kind == Tok::LParen) {  // VARCHAR(20)
                        while (Cur().kind != Tok::RParen && Cur().kind != Tok::End) Advance();
                        Expect(Tok::RParen, ")");
                    }
                    Expect(Tok::RParen, ")");
                    return n;
                }
                // the data source's own functions first, then those the
                // program added, then the built-ins
                auto* fsrc = dynamic_cast<IADStanExpressionFunctionSource*>(FSrc);
                int fmin = 0, fmax = 0;
                // The data source gets the name as it was written, while the other two tables are
                // searched by the upper-cased form. A negative index means that the source has no
                // such function.
                const int fidx = fsrc ? fsrc->GetFuncIndex(t.text, fmin, fmax) : -1;
                FnInfo managed;
                // A function found in the data source makes this false without a look at the
                // manager, and a managed one hides a built-in of the same name.
                const bool isManaged = fidx < 0 && FindManaged(up, managed);
                auto it = Functions().constFind(up);
                if (fidx < 0 && !isManaged && it == Functions().constEnd())
                    throw EADExprUnknownName(QStringLiteral("Unknown function [%1] in expression [%2]").arg(t.text, FText));
                Advance();
                std::vector<NodePtr> args;
                if (Cur().kind != Tok::RParen) {
                    args.push_back(ParseOr());
                    while (Cur().kind == Tok::Comma) {
                        Advance();
                        args.push_back(ParseOr());
                    }
                }
                Expect(Tok::RParen, ")");
                // The number of arguments can be checked only now that the closing bracket has
                // been read. An unknown name, by contrast, was refused before its arguments were
                // parsed.
                if (fidx >= 0) {
                    if (int(args.size()) < fmin || int(args.size()) > fmax)
                        throw EADExprSyntaxError(QStringLiteral("Wrong number of arguments to [%1] in expression [%2]").arg(t.text, FText));
                    auto n = std::make_unique<SourceFuncNode>();
                    n->src = fsrc;
                    n->index = fidx;
                    n->args = std::move(args);
                    return n;
                }
                auto n = std::make_unique<FuncNode>();
                if (isManaged)
                    n->own = managed;
                else
                    n->info = &it.value();
                n->args = std::move(args);
                const FnInfo& f = isManaged ? n->own : *n->info;
                if (int(n->args.size()) < f.minArgs || int(n->args.size()) > f.maxArgs)
                    throw EADExprSyntaxError(QStringLiteral("Wrong number of arguments to [%1] in expression [%2]").arg(t.text, FText));
                return n;
            }
            // A variable goes before a function that needs no arguments, so a column called DATE
            // or NOW keeps its meaning when written without brackets.
            if (!FSrc || FSrc->GetVarIndex(t.text) < 0) {
                // a function without arguments may be written without brackets
                auto* fsrc = dynamic_cast<IADStanExpressionFunctionSource*>(FSrc);
                int fmin = 0, fmax = 0;
                const int fidx = fsrc ? fsrc->GetFuncIndex(t.text, fmin, fmax) : -1;
                // Functions of the source and of the manager qualify when they can do without
                // arguments, even if they accept some.
                if (fidx >= 0 && fmin == 0) {
                    auto n = std::make_unique<SourceFuncNode>();
                    n->src = fsrc;
                    n->index = fidx;
                    return n;
                }
                FnInfo managed;
                if (FindManaged(up, managed) && managed.minArgs == 0) {
                    auto n = std::make_unique<FuncNode>();
                    n->own = managed;
                    return n;
                }
                // Built-ins qualify only when they take no arguments at all, so the bare word
                // UPPER is looked up as a variable.
                if (Functions().contains(up) && Functions()[up].maxArgs == 0) {
                    auto n = std::make_unique<FuncNode>();
                    n->info = &Functions().find(up).value();
                    return n;
                }
            }
            // Without a source, or when just the syntax is checked, a name counts as Null instead
            // of being looked up. This comes after the search for functions, so those are still
            // resolved to real calls.
            if (FCheckOnly || !FSrc)
                return std::make_unique<ConstNode>(Variant::Null());
            int idx = FSrc->GetVarIndex(t.text);
            if (idx < 0)
                throw EADExprUnknownName(QStringLiteral("Column or function [%1] is not found in expression [%2]").arg(t.text, FText));
            return std::make_unique<VarNode>(idx, FSrc->GetVarType(idx));
        }
        default:
            Error(QStringLiteral("Unexpected %1").arg(TokenText(t)));
        }
    }

    static constexpr int kMaxDepth = 200;
    static constexpr qsizetype kMaxTokens = 20000;
    QString FText;
    QList<Token> FTokens;
    int FPos = 0;
    int FDepth = 0;
    IADStanExpressionDataSource* FSrc;
    bool FCheckOnly;
};

// ---------------------------------------------------------------- evaluator and parser objects

class TADExpressionEvaluator : public TInterfacedObject, public IADStanExpressionEvaluator {
    HB_CLASS(TADExpressionEvaluator, TInterfacedObject)
public:
    TADExpressionEvaluator(IPtr<IADStanExpressionDataSource> src, NodePtr root, TADExpressionOptions opts)
        : FSrc(std::move(src)), FRoot(std::move(root))
    {
        // Taken from the member and not from the parameter, which has been moved from by now.
        FCtx.src = FSrc.get();
        FCtx.noCase = opts.Contains(ekNoCase);
        FCtx.partial = opts.Contains(ekPartial);
    }
    Variant Evaluate() override
    {
        try {
            return FRoot->Eval(FCtx);
        } catch (const EADExpressionError&) {
            // Errors of the expression pass unchanged, while failed Variant conversions are turned
            // into evaluation errors below. Other exceptions, such as an out-of-range cast to an
            // integer, reach the caller as they are.
            throw;
        } catch (const EVariantError& e) {
            throw EADExprEvalError(e.Message());
        }
    }
    // The cheaper question for filters: it gives 1, 0 or -1 straight from the root, with the same
    // translation of errors as Evaluate.
    int EvaluateCondition() override
    {
        try {
            return FRoot->Truth(FCtx);
        } catch (const EADExpressionError&) {
            throw;
        } catch (const EVariantError& e) {
            throw EADExprEvalError(e.Message());
        }
    }
    IPtr<IADStanExpressionDataSource> DataSource() override { return FSrc; }
    TADDataType DataType() override { return FRoot->Type(); }
    // Root and Context exist for CompileRowCondition, which reads the finished tree and its
    // options.
    const Node& Root() const { return *FRoot; }
    const Ctx& Context() const { return FCtx; }

private:
    // Declared before the tree, so it is destroyed after it: nodes hold plain pointers into the
    // source.
    IPtr<IADStanExpressionDataSource> FSrc;
    NodePtr FRoot;
    Ctx FCtx{};
};

class TADExpressionParser : public TInterfacedObject, public IADStanExpressionParser {
    HB_CLASS(TADExpressionParser, TInterfacedObject)
public:
    IPtr<IADStanExpressionEvaluator> Prepare(const IPtr<IADStanExpressionDataSource>& dataSource,
                                             const QString& expression, TADExpressionOptions options,
                                             TADParserOptions parserOptions, const QString&) override
    {
        // A blank text gets a message of its own; the parser would otherwise complain about an
        // unexpected end.
        if (expression.trimmed().isEmpty())
            throw EADExprSyntaxError(QStringLiteral("Empty expression"));
        // The parser uses the source just while it runs. The evaluator made below takes the
        // counted reference that the pointers in the nodes depend on.
        Parser p(expression, dataSource.get(), parserOptions.Contains(poCheck));
        NodePtr root = p.Parse();
        return IPtr<IADStanExpressionEvaluator>(new TADExpressionEvaluator(dataSource, std::move(root), options));
    }
};


// ---------------------------------------------------------------- conditions over a row's values

// A value a compiled condition reads: a slot of the row, or a constant.
struct RowOperand {
    int slot = -1;  // -1: the constant
    Variant constant;
    const Variant& Read(const Variant* values, qsizetype count) const
    {
        if (slot < 0)
            return constant;
        // A row shorter than expected reads as Null for the missing slots. The result is a
        // reference into the row or to a constant, so it must not be kept after the row is gone.
        return slot < count ? values[slot] : NullVariant;
    }
};

enum class NumberKind { Integral, Float, Date, Other };
// Sorts types by the path Compare would take for them. Currency, Boolean and text end up in Other,
// which sends them to the full comparison.
inline NumberKind KindOf(TVarType t)
{
    switch (t) {
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord:
    case varLongWord: case varInt64: case varUInt64:
        return NumberKind::Integral;
    case varSingle: case varDouble:
        return NumberKind::Float;
    case varDate:
        return NumberKind::Date;
    default:
        return NumberKind::Other;
    }
}

template <class T>
inline int Order(T x, T y) { return x < y ? -1 : x > y ? 1 : 0; }

// Whether s is p (exact) or starts with its first `length` characters,
// compared by UTF-16 unit as Qt compares case-sensitively.
inline bool TextMatches(const QString& s, const QString& p, bool exact, qsizetype length)
{
    // The length test comes first and also keeps the loop inside s. The caller gives a length no
    // greater than that of p; for an exact match it is the full length.
    if (exact ? s.size() != length : s.size() < length)
        return false;
    const QChar* a = s.constData();
    const QChar* b = p.constData();
    for (qsizetype i = 0; i < length; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// One flattened step of a compiled condition. Children are named by their index in the node list
// instead of by pointer, so the list may grow while it is built. Which fields count depends on
// kind.
struct RowNode {
    enum Kind : uint8_t { And, Or, Not, Truth, Comparison, IsNull, Like, In, Between };
    Kind kind = Truth;
    CompareCode code = Eq;
    // The operator as a three-bit table. For "<=" bits 0 and 1 are set, which is 3: 5 against 7
    // orders as -1 and reads bit 0, a yes; 9 against 7 orders as 1 and reads bit 2, a no.
    uint8_t decides = 0;  // Comparison: bit r + 1 set when the code takes Compare's r (-1, 0, 1)
    bool negate = false;
    int first = -1;               // Not: the node of the operand
    std::vector<int> operands;    // And, Or: the nodes of the operands, nested And (Or) lists made one
    RowOperand a, b, c;           // compared values; Like's pattern in b; Between's bounds in b and c
    std::vector<RowOperand> items;  // In
    QChar escape;                 // Like
    // A constant right side read ahead, in the forms Compare would make of
    // it every row: its integer, its number, its date (each when it has
    // one); isDate when it is a date, which makes Compare read any value as one
    bool hasInt = false, hasNumber = false, hasDate = false, isDate = false;
    int64_t intValue = 0;
    double number = 0, date = 0;
    // "=" or "<>" (Comparison) or LIKE of a text matched here case-sensitively:
    // the whole text or a prefix of textLength characters of `text`
    bool textFast = false, textExact = false;
    qsizetype textLength = 0;
    QString text;
    // A field compared with an integer, or by "=" or "<>" with a text matched
    // here: the forms filters mostly have, answered before any other test
    enum Shape : uint8_t { AnyShape, FieldWithInt, FieldWithText };
    Shape shape = AnyShape;
};

} // namespace

// Evaluation is const and recursive from the root at the end of the list down to lower indexes, so
// it cannot run in circles.
struct TADRowCondition::Impl {
    std::vector<RowNode> nodes;  // operands before the nodes that use them; the root last
    Ctx ctx{};

    // And, Or and comparisons here, where a filter spends its rows; the
    // other nodes in EvalOther
    int Eval(int index, const Variant* values, qsizetype count) const
    {
        const RowNode& n = nodes[size_t(index)];
        if (n.kind == RowNode::Comparison)
            return Leaf(n, values, count);
        if (n.kind != RowNode::And && n.kind != RowNode::Or)
            return EvalOther(n, values, count);
        // left to right, the first false (true) deciding an And (Or), as
        // the evaluator's nested pairs decide
        const bool isAnd = n.kind == RowNode::And;
        bool unknown = false;
        for (const int operand : n.operands) {
            const int x = Operand(operand, values, count);
            if (x < 0)
                unknown = true;
            else if ((x == 1) != isAnd)
                return isAnd ? 0 : 1;
        }
        // No operand decided. One unknown among them makes the whole unknown; otherwise And has
        // seen nothing but true and Or nothing but false.
        return unknown ? -1 : isAnd ? 1 : 0;
    }

    // An operand of And or Or: a comparison answers without a second dispatch.
    int Operand(int index, const Variant* values, qsizetype count) const
    {
        const RowNode& n = nodes[size_t(index)];
        return n.kind == RowNode::Comparison ? Leaf(n, values, count) : Eval(index, values, count);
    }

    // A comparison, its common shapes answered inline for the values they
    // take (neither Null): any other value goes through EvalComparison.
    int Leaf(const RowNode& n, const Variant* values, qsizetype count) const
    {
        // A shape is set only when the left side is a slot, so the index is known not to be
        // negative and just the upper end is tested. A row value that is not an integer, such as a
        // double or Null, falls through to the general way.
        if (n.shape == RowNode::FieldWithInt) {
            const Variant& x = n.a.slot < count ? values[n.a.slot] : NullVariant;
            if (KindOf(x.VarType()) == NumberKind::Integral)
                return (n.decides >> (Order(x.ToInt64(), n.intValue) + 1)) & 1;
        } else if (n.shape == RowNode::FieldWithText) {
            const Variant& x = n.a.slot < count ? values[n.a.slot] : NullVariant;
            // Values not held as a QString, Null among them, give no pointer here and are left to
            // EvalComparison, which sorts out unknown first.
            if (const QString* s = x.UnicodeText())
                return TextMatches(*s, n.text, n.textExact, n.textLength) == (n.code == Eq);
        }
        return EvalComparison(n, values, count);
    }

    // Kept out of line so that the short paths for And, Or and comparisons are not burdened with
    // this code.
    [[gnu::noinline]] int EvalOther(const RowNode& n, const Variant* values, qsizetype count) const
    {
        switch (n.kind) {
        case RowNode::And:
        case RowNode::Or:
        case RowNode::Comparison:
            break;  // Eval answers them
        case RowNode::Not: {
            const int x = Eval(n.first, values, count);
            // Unknown stays unknown; otherwise 1 and 0 change places.
            return x < 0 ? -1 : 1 - x;
        }
        case RowNode::Truth: {
            const Variant& v = n.a.Read(values, count);
            return v.IsClear() ? -1 : v.ToBool() ? 1 : 0;
        }
        case RowNode::IsNull:
            return n.a.Read(values, count).IsClear() != n.negate;
        case RowNode::Like: {
            const Variant& x = n.a.Read(values, count);
            const Variant& p = n.b.Read(values, count);
            if (x.IsClear() || p.IsClear())
                return -1;
            if (n.textFast)
                if (const QString* s = x.UnicodeText())
                    return TextMatches(*s, n.text, n.textExact, n.textLength) != n.negate;
            // The general match, for patterns that PrepareLike left alone and for values without a
            // QString inside.
            return LikeMatch(x.ToString(), p.ToString(), n.escape, ctx.noCase) != n.negate;
        }
        case RowNode::In: {
            const Variant& x = n.a.Read(values, count);
            if (x.IsClear())
                return -1;
            // The same rules as InNode: the first match decides, and a Null item turns a miss into
            // unknown.
            bool sawNull = false;
            for (const RowOperand& item : n.items) {
                const Variant& y = item.Read(values, count);
                if (y.IsClear()) {
                    sawNull = true;
                    continue;
                }
                bool eq;
                const QString* xs = x.UnicodeText();
                const QString* ys = y.UnicodeText();
                // Two shortcuts for what InEqual would answer: equal texts when case matters, and
                // equal integers. Mixed types, and texts compared without regard to case, still go
                // through it.
                if (xs && ys && !ctx.noCase)
                    eq = *xs == *ys;
                else if (KindOf(x.VarType()) == NumberKind::Integral && KindOf(y.VarType()) == NumberKind::Integral)
                    eq = x.ToInt64() == y.ToInt64();
                else
                    eq = InEqual(x, y, ctx);
                if (eq)
                    return !n.negate;
            }
            return sawNull ? -1 : n.negate;
        }
        case RowNode::Between:
            return BetweenTruth(n.a.Read(values, count), n.b.Read(values, count), n.c.Read(values, count), n.negate,
                                ctx);
        }
        return -1;
    }

    // Each shortcut must agree with CompareTruth for the types it takes. When the constant has no
    // form ready for the type at hand, the call at the end does the conversion, or raises the
    // error, for this row.
    [[gnu::noinline]] int EvalComparison(const RowNode& n, const Variant* values, qsizetype count) const
    {
        const Variant& x = n.a.Read(values, count);
        const Variant& y = n.b.Read(values, count);
        if (x.IsClear() || y.IsClear())
            return -1;
        // the paths Compare takes for these types, with the constant's form
        // read ahead; any other pair goes through Compare itself
        if (n.textFast)
            if (const QString* s = x.UnicodeText())
                return TextMatches(*s, n.text, n.textExact, n.textLength) == (n.code == Eq);
        // The row value's type picks the form of the constant. With the text '10' on the right, an
        // integer field uses the number 10 read ahead; a date field would use the date form, and
        // as '10' may have none, it ends up in CompareTruth.
        switch (KindOf(x.VarType())) {
        case NumberKind::Integral:
            if (n.hasInt)
                return (n.decides >> (Order(x.ToInt64(), n.intValue) + 1)) & 1;
            [[fallthrough]];
        // An integer also lands here when the constant is no integer: a field holding 5 against
        // 5.5 is compared as 5.0.
        case NumberKind::Float:
            // Beside a date constant a number is read as a count of days, as in Compare, so the
            // plain number form must not be used.
            if (n.isDate)
                return (n.decides >> (Order(x.ToDouble(), n.date) + 1)) & 1;
            if (n.hasNumber)
                return (n.decides >> (Order(x.ToDouble(), n.number) + 1)) & 1;
            break;
        case NumberKind::Date:
            if (n.hasDate)
                return (n.decides >> (Order(x.ToDouble(), n.date) + 1)) & 1;
            break;
        case NumberKind::Other:
            break;
        }
        return CompareTruth(n.code, x, y, ctx);
    }
};

namespace {

// Turns the tree of a prepared condition into row nodes, or tells that it
// has a form they do not take.
class RowConditionCompiler {
public:
    RowConditionCompiler(std::vector<RowNode>& nodes, const std::function<int(int)>& slotOf, const Ctx& ctx)
        : FNodes(nodes), FSlotOf(slotOf), FCtx(ctx)
    {
    }

    // The index of the node made for n, -1 when it cannot be made.
    int Condition(const Node* n, int depth)
    {
        // the evaluator itself answers conditions nested deeper
        if (depth > kMaxDepth)
            return -1;
        RowNode r;
        if (auto* logic = dynamic_cast<const LogicNode*>(n)) {
            // Nested pairs of the same kind become one list: A AND B AND C, parsed as (A AND B)
            // AND C, gives the operands A, B, C. Order is kept, so the first deciding operand is
            // the same as in the tree.
            r.kind = logic->isAnd ? RowNode::And : RowNode::Or;
            if (!Operands(logic, logic->isAnd, r.operands, depth + 1))
                return -1;
        } else if (auto* unary = dynamic_cast<const UnaryNode*>(n); unary && unary->op == QLatin1String("NOT")) {
            r.kind = RowNode::Not;
            r.first = Condition(unary->x.get(), depth + 1);
            if (r.first < 0)
                return -1;
        } else if (auto* cmp = dynamic_cast<const CompareNode*>(n)) {
            r.kind = RowNode::Comparison;
            r.code = cmp->code;
            // Asks the operator about each possible order once and stores the answers as bits,
            // which replaces the switch with a shift at run time.
            for (int order = -1; order <= 1; ++order)
                if (CompareDecides(r.code, order))
                    r.decides |= uint8_t(1u << (order + 1));
            // Each side has to be a field or a constant. A + 1 > 5 or UPPER(Name) = 'X' is refused
            // here.
            if (!Operand(cmp->a.get(), r.a) || !Operand(cmp->b.get(), r.b))
                return -1;
            if (r.b.slot < 0) {
                ReadAhead(r);
                // The integer form is looked at first. A constant on the left, or one on the right
                // in another form, keeps AnyShape and goes through EvalComparison.
                if (r.a.slot >= 0 && r.hasInt)
                    r.shape = RowNode::FieldWithInt;
                else if (r.a.slot >= 0 && r.textFast)
                    r.shape = RowNode::FieldWithText;
            }
        } else if (auto* isNull = dynamic_cast<const IsNullNode*>(n)) {
            r.kind = RowNode::IsNull;
            r.negate = isNull->negate;
            if (!Operand(isNull->a.get(), r.a))
                return -1;
        } else if (auto* like = dynamic_cast<const LikeNode*>(n)) {
            r.kind = RowNode::Like;
            r.negate = like->negate;
            // The pattern must be constant, since it is analysed once below; a pattern taken from
            // a field is refused.
            if (!Operand(like->a.get(), r.a) || !Operand(like->pattern.get(), r.b) || r.b.slot >= 0)
                return -1;
            if (like->escape) {
                // read once, as the evaluator reads it for every row
                RowOperand e;
                if (!Operand(like->escape.get(), e) || e.slot >= 0 || !e.constant.UnicodeText())
                    return -1;
                const QString esc = VarToStr(e.constant);
                if (!esc.isEmpty())
                    r.escape = esc[0];
            }
            // Comes after the escape character is known, because a pattern containing it may not
            // be taken as literal text.
            PrepareLike(r);
        } else if (auto* in = dynamic_cast<const InNode*>(n)) {
            r.kind = RowNode::In;
            r.negate = in->negate;
            if (!Operand(in->a.get(), r.a))
                return -1;
            for (const NodePtr& item : in->list) {
                RowOperand k;
                if (!Operand(item.get(), k))
                    return -1;
                r.items.push_back(std::move(k));
            }
        } else if (auto* between = dynamic_cast<const BetweenNode*>(n)) {
            r.kind = RowNode::Between;
            r.negate = between->negate;
            if (!Operand(between->a.get(), r.a) || !Operand(between->lo.get(), r.b) ||
                !Operand(between->hi.get(), r.c))
                return -1;
        } else {
            // Anything else counts as a condition through its own value, such as a Boolean field
            // or the constant TRUE. Operand refuses calls and arithmetic.
            r.kind = RowNode::Truth;
            if (!Operand(n, r.a))
                return -1;
        }
        FNodes.push_back(std::move(r));
        return int(FNodes.size()) - 1;
    }

private:
    static constexpr int kMaxDepth = 256;

    // The operands of an And (Or) and of the Ands (Ors) nested in it, in order.
    bool Operands(const LogicNode* logic, bool isAnd, std::vector<int>& out, int depth)
    {
        // Each pair in a chain nests one level deeper, so a very long row of ANDs also reaches
        // this limit and is left to the evaluator.
        if (depth > kMaxDepth)
            return false;
        for (const Node* operand : {logic->a.get(), logic->b.get()}) {
            auto* inner = dynamic_cast<const LogicNode*>(operand);
            if (inner && inner->isAnd == isAnd) {
                if (!Operands(inner, isAnd, out, depth + 1))
                    return false;
                continue;
            }
            const int index = Condition(operand, depth + 1);
            if (index < 0)
                return false;
            out.push_back(index);
        }
        return true;
    }

    // A field read from its slot, a constant, or a sign before a constant
    // (worked out once: it gives the same value every row).
    bool Operand(const Node* n, RowOperand& out)
    {
        if (const Variant* k = n->Constant()) {
            // The constant is copied, so the compiled condition does not depend on the tree after
            // it has been built.
            out.slot = -1;
            out.constant = *k;
            return true;
        }
        if (auto* var = dynamic_cast<const VarNode*>(n)) {
            // slotOf answers a negative number for a variable that has no place in the row, and
            // that makes the whole condition fail to compile.
            out.slot = FSlotOf(var->index);
            return out.slot >= 0;
        }
        if (auto* unary = dynamic_cast<const UnaryNode*>(n); unary && unary->op != QLatin1String("NOT")) {
            RowOperand inner;
            // Calling itself folds repeated signs such as - -5. A sign before a field is refused,
            // because its value changes from row to row.
            if (!Operand(unary->x.get(), inner) || inner.slot >= 0)
                return false;
            try {
                // The context has no data source, which does not matter here: the operand has just
                // been found to consist of a constant and signs.
                out.constant = unary->Eval(FCtx);
            } catch (...) {
                return false;  // the evaluator raises it row by row
            }
            out.slot = -1;
            return true;
        }
        return false;
    }

    // The forms Compare makes of a constant right side, as it makes them.
    void ReadAhead(RowNode& r) const
    {
        const Variant& k = r.b.constant;
        try {
            switch (KindOf(k.VarType())) {
            case NumberKind::Integral:
                r.intValue = k.ToInt64();
                // Each flag is set after its conversion has succeeded, so an exception leaves it
                // false and the value unused.
                r.hasInt = true;
                [[fallthrough]];
            case NumberKind::Float:
                // An integer or floating-point constant serves a date field as well: it is the day
                // count that ToDate would make of it.
                r.number = r.date = k.ToDouble();
                r.hasNumber = r.hasDate = true;
                break;
            case NumberKind::Date:
                r.date = k.ToDouble();
                r.isDate = r.hasDate = true;
                break;
            case NumberKind::Other:
                break;
            }
        } catch (const EVariantError&) {
            // a value out of range: Compare meets it row by row
        }
        if (const QString* t = k.UnicodeText()) {
            // a text read in the fixed forms only: what the program's own
            // forms would read is left to Compare, row by row
            const QString trimmed = t->trimmed();
            double d;
            if (TryStrToFloat(trimmed, d, TFormatSettings::Invariant())) {
                // The number and the date come from the trimmed text, as in ToNumber and ToDate,
                // but the text for "=" below is kept with its blanks, because TextEqual compares
                // them.
                r.hasNumber = true;
                r.number = d;
            }
            TDateTime dt;
            if (TryStrToDateTime(trimmed, dt, IsoDateFormat())) {
                r.hasDate = true;
                r.date = dt;
            }
            if ((r.code == Eq || r.code == Ne) && !FCtx.noCase) {
                r.textFast = true;
                r.text = *t;
                if (FCtx.partial && t->endsWith(u'*')) {
                    // For 'Smi*' the text keeps its star but the length is 3, so TextMatches stops
                    // before it and 'Smith' matches.
                    r.textLength = t->size() - 1;
                } else {
                    r.textLength = t->size();
                    // Without ekPartial the whole text must agree. With it the constant is a
                    // prefix, except that an empty one matches an empty text alone, as in
                    // TextEqual.
                    r.textExact = !FCtx.partial || t->isEmpty();
                }
            }
        }
    }

    // A case-sensitive pattern of a literal text, or of one followed by "%",
    // is matched here; any other pattern by LikeMatch.
    void PrepareLike(RowNode& r) const
    {
        const QString* p = r.b.constant.UnicodeText();
        if (!p || FCtx.noCase)
            return;
        // Length of the pattern without its trailing "%" signs. 'Smi%' gives 3 and becomes a
        // prefix test, 'Smi' gives 3 with no "%" left over and must match exactly, and '%' gives
        // 0, a prefix that every text has.
        qsizetype literal = p->size();
        while (literal > 0 && (*p)[literal - 1] == u'%')
            --literal;
        for (qsizetype i = 0; i < p->size(); ++i) {
            const QChar ch = (*p)[i];
            // A wildcard before the tail needs the real matcher, as in '%mi' or 'S_i%'. So does a
            // pattern with the escape character anywhere, since a trailing "%" may then be meant
            // literally.
            if ((i < literal && (ch == u'%' || ch == u'_')) || (!r.escape.isNull() && ch == r.escape))
                return;
        }
        r.textFast = true;
        r.text = p->left(literal);
        r.textLength = literal;
        r.textExact = literal == p->size();
    }

    std::vector<RowNode>& FNodes;
    const std::function<int(int)>& FSlotOf;
    const Ctx& FCtx;
};

} // namespace

// The constructor and the destructor stand here because Impl is complete only in this unit, and
// destroying a unique_ptr needs the complete type.
TADRowCondition::TADRowCondition(std::unique_ptr<Impl> impl) : FImpl(std::move(impl)) {}
TADRowCondition::~TADRowCondition() = default;

// Answers 1, 0 or -1 for one row. values must hold count entries, laid out as slotOf numbered them
// at compile time; slots beyond count read as Null. Errors are translated as in the evaluator.
int TADRowCondition::Test(const Variant* values, qsizetype count) const
{
    try {
        return FImpl->Eval(int(FImpl->nodes.size()) - 1, values, count);
    } catch (const EADExpressionError&) {
        throw;
    } catch (const EVariantError& e) {
        throw EADExprEvalError(e.Message());
    }
}

std::unique_ptr<TADRowCondition> CompileRowCondition(const IPtr<IADStanExpressionEvaluator>& evaluator,
                                                     const std::function<int(int)>& slotOf)
{
    // The tree is reachable only through this class. Another implementation of the interface gives
    // a null result, which callers must take as a request to go on using the evaluator.
    auto* own = dynamic_cast<TADExpressionEvaluator*>(evaluator.get());
    if (!own)
        return nullptr;
    auto impl = std::make_unique<TADRowCondition::Impl>();
    // Copies the two comparison options, so the result does not need the evaluator to stay alive.
    impl->ctx = own->Context();
    impl->ctx.src = nullptr;  // row nodes read the row, never the data source
    // slotOf is called during compilation only; the finished nodes hold the slots it gave.
    RowConditionCompiler compiler(impl->nodes, slotOf, impl->ctx);
    if (compiler.Condition(&own->Root(), 0) < 0)
        return nullptr;
    return std::make_unique<TADRowCondition>(std::move(impl));
}

// A small data source over parallel lists, for evaluating an expression without a dataset. Its
// position, user and aggregate methods return fixed neutral answers.
class TADNamedValuesDataSource : public TInterfacedObject, public IADStanExpressionDataSource {
    HB_CLASS(TADNamedValuesDataSource, TInterfacedObject)
public:
    TADNamedValuesDataSource(QStringList names, QList<Variant> values, QList<TADDataType> types)
        : FNames(std::move(names)), FValues(std::move(values)), FTypes(std::move(types))
    {
    }
    int GetVarIndex(const QString& name) override
    {
        // Names are compared without regard to case, and of duplicates the first one is found.
        for (int i = 0; i < FNames.size(); ++i)
            if (FNames[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    // The lists may be shorter than the names: a missing type is unknown and a missing value Null.
    // index comes from GetVarIndex and must not be negative.
    TADDataType GetVarType(int index) override { return index < FTypes.size() ? FTypes[index] : dtUnknown; }
    TADExpressionScopeKind GetVarScope(int) override { return ckField; }
    Variant GetVarData(int index) override { return index < FValues.size() ? FValues[index] : Variant::Null(); }
    void SetVarData(int index, const Variant& value) override
    {
        // Replaces a value that is already in the list. An index outside it is ignored, and the
        // list does not grow.
        if (index >= 0 && index < FValues.size()) FValues[index] = value;
    }
    Variant GetSubAggregateValue(int) override { return Variant::Null(); }
    void* GetPosition() override { return nullptr; }
    void SetPosition(void*) override {}
    int GetRowNum() override { return 1; }
    QString GetDatabase() override { return QString(); }
    QString GetUser() override { return QString(); }

private:
    QStringList FNames;
    QList<Variant> FValues;
    QList<TADDataType> FTypes;
};

IPtr<IADStanExpressionParser> CreateExpressionParser()
{
    return IPtr<IADStanExpressionParser>(new TADExpressionParser);
}

Variant EvaluateExpression(const IPtr<IADStanExpressionDataSource>& dataSource, const QString& expression,
                           TADExpressionOptions options)
{
    // Parses the text anew on each call, so repeated evaluation is better served by keeping the
    // result of Prepare. poCheck is not among the options, so with a data source given, an unknown
    // name raises an error instead of counting as Null.
    return CreateExpressionParser()->Prepare(dataSource, expression, options, {poDefaultExpr}, QString())->Evaluate();
}

IPtr<IADStanExpressionDataSource> CreateNamedValuesDataSource(const QStringList& names, const QList<Variant>& values,
                                                              const QList<TADDataType>& types)
{
    return IPtr<IADStanExpressionDataSource>(new TADNamedValuesDataSource(names, values, types));
}

// Adds the function, or replaces an earlier one of the same name in any case. maxArgs comes before
// minArgs in the parameters. Since the parser asks this table before the built-ins, a built-in can
// be overridden for expressions parsed from then on.
void TADExpressionManager::AddFunction(const QString& name, TADExpressionScopeKind, TADExpressionFunction call,
                                       const QString&, int maxArgs, int minArgs, int, TADDataType resultType, int)
{
    FnInfo f;
    f.minArgs = minArgs;
    f.maxArgs = maxArgs;
    f.nullIn = false;   // added functions decide about Null arguments themselves
    f.type = resultType;
    f.fn = [call](const std::vector<Variant>& a, const Ctx&) {
        QList<Variant> args(a.begin(), a.end());
        Variant result;
        // The second argument is the index of the last value, not their number: 1 for two
        // arguments and -1 for none. result starts out Empty and stays so if the function does not
        // set it.
        call(args, int(args.size()) - 1, result);
        return result;
    };
    ManagerTable& t = Managed();
    // The entry is complete before the lock is taken, so readers wait only for the insert itself.
    QWriteLocker lock(&t.lock);
    t.functions.insert(name.toUpper(), std::move(f));
}

// An unknown name is ignored, and a built-in that had been hidden becomes visible again.
// Expressions already prepared hold their own copy and are not affected.
void TADExpressionManager::RemoveFunction(const QString& name)
{
    ManagerTable& t = Managed();
    QWriteLocker lock(&t.lock);
    t.functions.remove(name.toUpper());
}

bool TADExpressionManager::HasFunction(const QString& name) const
{
    FnInfo f;
    // Looks at the added functions alone, so it is false for a built-in such as UPPER unless one
    // was added under that name.
    return FindManaged(name.toUpper(), f);
}

TADExpressionManager& ADExpressionManager()
{
    // The methods above work on the shared table from Managed and keep nothing in the object
    // itself.
    static TADExpressionManager m;
    return m;
}
