/*
 * A line edit whose text is the only store of its number: GetValue parses the text and SetValue
 * writes it through the display format. Keys go from keyPressEvent through TypeChar, which
 * enforces the shape given by FMaxLength, FPrecision and FSignedNumber, to TypeText; pasted text
 * is parsed and goes through SetValue. Each change of the text reaches Change, which reports only
 * changes of the number. Gaining focus strips the format's decoration and losing focus puts it
 * back.
 */
#include "framework/ui/HbNmEd.h"
#include "framework/ui/HbDialogs.h"
#include "platform/rtl/Format.h"
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPointer>
#include <cmath>

namespace {
// A function-local static is built on first use, so the hook can be set at any point of start-up.
// An empty function brings back the application's beep.
std::function<void(int)>& BeepHook()
{
    static std::function<void(int)> h;
    return h;
}

void ErrorBox(const QString& text) { MessageDlg(text, mtError, {mbOK}, mbOK); }

// The edit behind AsGetInteger; 0 after the edit was freed.
class TNumEditGetInteger : public TInterfacedObject, public virtual IHbGetInteger {
public:
    explicit TNumEditGetInteger(TCustomHbNumEdit* edit) : FEdit(edit) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    int GetValue() override { return FEdit ? FEdit->AsInteger() : 0; }

private:
    // The interface is reference-counted and may outlive the widget, so it holds the edit weakly.
    QPointer<TCustomHbNumEdit> FEdit;
};
} // namespace

void MessageBeep(int type)
{
    if (BeepHook())
        BeepHook()(type);
    else
        QApplication::beep();
}

void SetMessageBeepHook(std::function<void(int)> hook) { BeepHook() = std::move(hook); }

TCustomHbNumEdit::TCustomHbNumEdit(QWidget* parent) : QLineEdit(parent)
{
    // Set before the connection is made, so Change does not run; FValueChangedLast already starts
    // at the matching 0.
    setText(QStringLiteral("0"));
    connect(this, &QLineEdit::textChanged, this, [this] { Change(); });
}

TCustomHbNumEdit::~TCustomHbNumEdit() = default;

QChar TCustomHbNumEdit::Separator() const { return FormatSettings().DecimalSeparator; }

QString TCustomHbNumEdit::GetAllowedChars() const
{
    QString s = QStringLiteral("0123456789\b");
    if (FPrecision > 0)
        s += Separator();
    if (FSignedNumber)
        s += QStringLiteral("-+");
    return s;
}

QString TCustomHbNumEdit::Reduced(const QString& text) const
{
    // The separator is kept even at precision 0. Otherwise "12.5" would shrink to "125"; this way
    // GetValue parses 12.5 and truncates it to 12.
    const QString allowed = GetAllowedChars() + Separator();
    QString out;
    for (QChar c : text)
        if (allowed.contains(c) && c != QLatin1Char('\b'))
            out += c;
    return out;
}

long double TCustomHbNumEdit::GetValue() const
{
    double v = 0;
    if (!TryStrToFloat(Reduced(text()), v))
        return 0;
    long double r = v;
    return FPrecision == 0 ? std::trunc(r) : r;
}

void TCustomHbNumEdit::SetValue(long double value)
{
    setText(FormatFloat(FDisplayFormat, double(value)));
}

Currency TCustomHbNumEdit::AsCurrency() const { return Currency::FromDouble(double(GetValue())); }

IPtr<IHbGetInteger> TCustomHbNumEdit::AsGetInteger()
{
    if (!FGetInteger)
        FGetInteger = IPtr<IHbGetInteger>(new TNumEditGetInteger(this));
    return FGetInteger;
}

void TCustomHbNumEdit::Clear()
{
    clear();
    FIsClear = true;
}

int TCustomHbNumEdit::NumberLength() const
{
    // With FMaxLength 8, precision 2 and a sign, 8 - 2 - 1 - 1 leaves 4 integer digits, and
    // MaxValue is 9999.
    return FMaxLength - FPrecision - (FPrecision > 0 ? 1 : 0) - (FSignedNumber ? 1 : 0);
}

long double TCustomHbNumEdit::MaxValue() const
{
    const int n = NumberLength();
    return n > 0 ? std::pow(10.0L, n) - 1 : 0;
}

void TCustomHbNumEdit::SetDisplayFormat(const QString& value)
{
    QString check = value;
    // Quotes, spaces and letter case are evened out in a copy, so "0.00e+00" and "0.00 E+00" are
    // both refused. The test comes before the assignment, which is what keeps the old format on a
    // throw.
    check.remove(QLatin1Char('\'')).remove(QLatin1Char('"')).remove(QLatin1Char(' '));
    check = check.toUpper();
    if (check.contains(QLatin1String("E+")) || check.contains(QLatin1String("E-")))
        throw EBadDisplayFormat(QStringLiteral("DisplayFormat can't be in scientific notation"));
    FDisplayFormat = value;
    if (FParamInDisplayFormat)
        DeriveFromDisplayFormat();
    // Reads the value after the precision may have changed: a derived precision of 0 turns 12.5
    // into 12 here.
    SetValue(GetValue());
}

void TCustomHbNumEdit::SetParamInDisplayFormat(bool value)
{
    // Switching this off keeps the length and precision last derived.
    FParamInDisplayFormat = value;
    if (value)
        DeriveFromDisplayFormat();
}

void TCustomHbNumEdit::Loaded()
{
    FLoading = false;
    if (FParamInDisplayFormat)
        DeriveFromDisplayFormat();
}

void TCustomHbNumEdit::DeriveFromDisplayFormat()
{
    // Only the section before the first semicolon counts. "#,##0.00;-#,##0.00" has 4 integer and 2
    // decimal places, so FPrecision is 2 and FMaxLength is 4 + 2 + 1 = 7; the grouping comma is
    // not counted.
    QString f = FDisplayFormat.section(QLatin1Char(';'), 0, 0);
    f.remove(QLatin1Char('\'')).remove(QLatin1Char('"')).remove(QLatin1Char(' '));
    const int dot = f.indexOf(QLatin1Char('.'));
    const QString intPart = dot < 0 ? f : f.left(dot);
    const QString decPart = dot < 0 ? QString() : f.mid(dot + 1);
    auto count = [](const QString& s) {
        return int(s.count(QLatin1Char('#')) + s.count(QLatin1Char('0')));
    };
    FPrecision = qMin(count(decPart), 15);
    FMaxLength = count(intPart) + FPrecision + (FPrecision > 0 ? 1 : 0);
}

void TCustomHbNumEdit::SetMaxLength(int value)
{
    // While the format rules the shape, the passed value is ignored and the length derived again.
    if (FParamInDisplayFormat) {
        DeriveFromDisplayFormat();
        return;
    }
    const int others = FPrecision + (FPrecision > 0 ? 1 : 0) + (FSignedNumber ? 1 : 0);
    // At least one integer digit must remain: with precision 2 and a sign, others is 4, so 4 is
    // refused and 5 accepted. The check is skipped during loading or when no length is set yet, so
    // length and precision can then come in either order.
    if (value - others > 0 || FMaxLength <= 0 || FLoading) {
        FMaxLength = value;
    } else {
        ErrorBox(QStringLiteral("MaxLength can't be less or equal than %1.").arg(others));
    }
}

void TCustomHbNumEdit::SetPrecision(int value)
{
    if (FParamInDisplayFormat) {
        DeriveFromDisplayFormat();
        return;
    }
    value = qBound(0, value, 15);
    // The same rule seen from the precision: an unsigned length of 5 takes 3 decimals (5 - 3 - 1 =
    // 1) but not 4.
    const int left = FMaxLength - value - (value > 0 ? 1 : 0) - (FSignedNumber ? 1 : 0);
    if (left > 0 || FMaxLength < 1 || FLoading)
        FPrecision = value;
    else
        ErrorBox(QStringLiteral("Precision can't be more and equal than MaxLength."));
}

bool TCustomHbNumEdit::HasSign() const
{
    const QString t = text();
    return !t.isEmpty() && (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+'));
}

bool TCustomHbNumEdit::HasDecimalSeparator() const { return text().contains(Separator()); }

void TCustomHbNumEdit::InsertDecimalSeparator() { TypeChar(Separator()); }

void TCustomHbNumEdit::SetSign(QChar key)
{
    // setText runs Change, and with it the value handler; a TypeChar call arriving meanwhile skips
    // the key checks.
    FOperatorWriteTime = true;
    int pos = cursorPosition();
    QString t = text();
    if (HasSign())
        t.remove(0, 1);
    else
        ++pos;
    t.insert(0, key);
    setText(t);
    // Must follow setText, which moves the cursor to the end. "12" with the cursor at 2 becomes
    // "-12" with it at 3; swapping an existing sign leaves the cursor in place.
    setCursorPosition(pos);
    FOperatorWriteTime = false;
}

void TCustomHbNumEdit::DropWithBeep() { MessageBeep(1); }

// The platform edit's typing: MaxLength limits what is typed (never a text set
// by the program, which may carry the display format's decoration).
void TCustomHbNumEdit::TypeText(const QString& s)
{
    // Selected text is about to be replaced, so it does not count. A length of 0 or less means no
    // limit.
    if (FMaxLength > 0 && text().size() - selectedText().size() + s.size() > FMaxLength)
        return;
    insert(s);
}

void TCustomHbNumEdit::TypeChar(QChar c)
{
    if (FOperatorWriteTime) {
        TypeText(QString(c));
        return;
    }
    // Checked before the selection is deleted, so a key outside the allowed set leaves the
    // selected text alone.
    if (!GetAllowedChars().contains(c)) {
        DropWithBeep();
        return;
    }
    if (hasSelectedText())
        del();
    if (c == QLatin1Char('-') || c == QLatin1Char('+')) {
        SetSign(c);
        return;
    }
    if (c == QLatin1Char('\b')) {
        backspace();
        return;
    }
    const QChar sep = Separator();
    // Taken after the deletion above, so the checks below see the text the digit will really join.
    const QString t = text();
    if (c == sep) {
        if (t.contains(sep))
            DropWithBeep();
        else
            TypeText(QString(c));
        return;
    }
    // A digit.
    const int p = cursorPosition();
    const int sepAt = t.indexOf(sep);
    const int numLen = NumberLength();
    QString intPart = sepAt < 0 ? t : t.left(sepAt);
    if (HasSign())
        intPart.remove(0, 1);
    const int signOffset = HasSign() ? 1 : 0;
    if (intPart.size() >= numLen && p <= numLen + signOffset && sepAt >= 0) {
        DropWithBeep(); // the integer part is full
        return;
    }
    // Typing on past a full integer part opens the decimals: with 4 integer places and precision
    // 2, a 5 typed at the end of "1234" adds the separator and then the 5.
    if (p == numLen + signOffset && p != FMaxLength - (FSignedNumber ? 1 : 0) && sepAt < 0 &&
        intPart.size() >= numLen) {
        if (FPrecision > 0) {
            TypeText(QString(sep));
            TypeText(QString(c));
        } else {
            DropWithBeep();
        }
        return;
    }
    // Right of the separator only the number of decimals counts; a further digit is refused once
    // FPrecision of them are there.
    if (sepAt >= 0 && sepAt < p) {
        if (t.size() - sepAt - 1 < FPrecision)
            TypeText(QString(c));
        else
            DropWithBeep();
        return;
    }
    if (intPart.size() >= numLen) {
        DropWithBeep();
        return;
    }
    TypeText(QString(c));
}

void TCustomHbNumEdit::keyPressEvent(QKeyEvent* e)
{
    // Caught before the Ctrl branch below, where QLineEdit would insert the raw clipboard text.
    if (e->matches(QKeySequence::Paste)) {
        PasteValue();
        return;
    }
    if (e->matches(QKeySequence::Copy) || e->matches(QKeySequence::Cut) || e->matches(QKeySequence::SelectAll) ||
        e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo)) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    const QString s = e->text();
    // Editing and navigation keys carry no printable text and go to the base class; what remains
    // is filtered one character at a time.
    if (e->key() == Qt::Key_Backspace || s.isEmpty() || (s.size() == 1 && s[0].isPrint() == false) ||
        (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    for (QChar c : s)
        TypeChar(c);
}

void TCustomHbNumEdit::PasteValue()
{
    const QString clip = QApplication::clipboard()->text();
    if (clip.isEmpty())
        return;
    // Either refusal below leaves the present text untouched.
    double v = 0;
    if (!TryStrToFloat(clip.trimmed(), v)) {
        ErrorBox(QStringLiteral("Wartość w schowku ma nieprawidłowy format."));
        return;
    }
    if (v > double(MaxValue())) {
        ErrorBox(QStringLiteral("Wartość liczbowa w schowku jest za duża."));
        return;
    }
    SetValue(v);
}

void TCustomHbNumEdit::focusInEvent(QFocusEvent* e)
{
    setText(Reduced(FormatFloat(FDisplayFormat, double(GetValue()))));
    QLineEdit::focusInEvent(e);
    // With the whole value selected, the first accepted key replaces it; a leading "0" would
    // otherwise use up an integer place.
    selectAll();
}

void TCustomHbNumEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // Restores the decorated text. Change compares numbers, so this alone reports nothing as long
    // as the format keeps the value.
    SetValue(GetValue());
    update();
}

void TCustomHbNumEdit::Change()
{
    FIsClear = text().isEmpty();
    const long double v = GetValue();
    if (v != FValueChangedLast) {
        const long double old = FValueChangedLast;
        // Stored before the handler is called, so a handler that sets the text again is compared
        // with the new value and does not get the same change twice.
        FValueChangedLast = v;
        if (OnValueChanged)
            OnValueChanged(this, old, v);
    }
}
