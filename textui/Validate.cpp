/*
 * Checks the text of input lines, by character while it is typed and as a whole once it is
 * finished, and exchanges range values with 32-bit record fields. Valid is the entry for finished
 * text: it calls the virtual IsValid and, on refusal, the virtual Error, unless IsValid has
 * already reported and set FErrorReported. The range classes first apply the filter's character
 * set, then TvStrToInt, then Min and Max. Two of them report through one replaceable global
 * reporter. Stream constructors read the fields in the order Store writes them, base class first.
 */
#include "textui/Validate.h"

#include "platform/di/Container.h"
#include "textui/DialogsExt.h"
#include "textui/Drivers.h"
#include "textui/MsgBox.h"

#include <cstring>
#include <mutex>
#include <limits>

namespace tv {

namespace {

void ShowError(const QString& text, const std::vector<TFormatParam>& params, uint32_t flags)
{
    MessageBox(text, params, flags);
}

bool IsHexDigit(QChar c, int& v)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        v = u - '0';
    else if (u >= 'a' && u <= 'f')
        v = u - 'a' + 10;
    else if (u >= 'A' && u <= 'F')
        v = u - 'A' + 10;
    else
        return false;
    return true;
}

}  // namespace

// "-$1F" sets the sign, switches to base 16 and gives -31. "12a" stops at the letter and returns
// false with 12 in value.
bool TvStrToInt(const QString& text, int32_t& value)
{
    value = 0;
    const int n = int(text.size());
    int i = 0;
    while (i < n && text[i] == u' ')
        ++i;
    if (i == n)
        return false;
    bool negative = false;
    if (text[i] == u'+' || text[i] == u'-') {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i < n && (text[i] == u'x' || text[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Digits accumulate in 64 bits; the value must fit a signed 32-bit
    // integer (its magnitude may reach 2^31 for a negative number).
    const int64_t limit = negative ? int64_t(1) << 31 : std::numeric_limits<int32_t>::max();
    int64_t acc = 0;
    bool any = false;
    for (; i < n; ++i) {
        int d = 0;
        // IsHexDigit also takes a to f, so the comparison with base is what ends a decimal number
        // at a letter.
        if (!IsHexDigit(text[i], d) || d >= base)
            break;
        const int64_t next = acc * base + d;
        // Tested before acc is replaced, so acc keeps the last value that fitted: "2147483648"
        // returns false with 214748364, while "-2147483648" is accepted.
        if (next > limit)
            break;
        acc = next;
        any = true;
    }
    value = int32_t(negative ? -acc : acc);
    // The any flag refuses a sign or a prefix without digits, such as "-" or "0x".
    return any && i == n;
}

// --- TValidator ---

bool TValidator::IsValidInput(QString&, bool)
{
    return true;
}

bool TValidator::IsValid(const QString&)
{
    return true;
}

TValidator::TValidator(TStream& s) : Options(uint32_t(StreamReadLong(s))) {}

void TValidator::Store(TStream& s) const
{
    StreamWriteLong(s, int32_t(Options));
}

int32_t TValidator::Transfer(QString&, void*, TVTransfer)
{
    return 0;
}

bool TValidator::Valid(const QString& text)
{
    // Cleared before and after the check, so that a report made in one call cannot silence the
    // next.
    FErrorReported = false;
    if (IsValid(text))
        return true;
    if (!FErrorReported)
        Error();
    FErrorReported = false;
    return false;
}

// --- TFilterValidator ---

void TFilterValidator::Error()
{
    ShowError(QStringLiteral("Invalid character in input"), {}, mfError | mfOKButton);
}

bool TFilterValidator::IsValidInput(QString& text, bool)
{
    // The qualified call tests characters only, even in a descendant. A range field must let "-"
    // be typed on the way to "-5", although InRange would refuse it.
    return TFilterValidator::IsValid(text);
}

bool TFilterValidator::IsValid(const QString& text)
{
    for (QChar c : text)
        if (!ValidChars.contains(c))
            return false;
    return true;
}

TFilterValidator::TFilterValidator(TStream& s) : TValidator(s), ValidChars(StreamReadStr(s)) {}

void TFilterValidator::Store(TStream& s) const
{
    TValidator::Store(s);
    StreamWriteStr(s, ValidChars);
}

// --- TRangeValidator ---

TRangeValidator::TRangeValidator(int32_t min, int32_t max)
    : TFilterValidator(QStringLiteral("0123456789+-")), Min(min), Max(max)
{
    // Without negative values the trailing minus leaves the set; the plus stays. A loaded
    // validator takes its set from the stream instead.
    if (Min >= 0)
        ValidChars.chop(1);
}

TRangeValidator::TRangeValidator(TStream& s) : TFilterValidator(s)
{
    Min = StreamReadLong(s);
    Max = StreamReadLong(s);
}

void TRangeValidator::Error()
{
    ShowError(QStringLiteral("Value not in the range %d to %d"), {Min, Max}, mfError | mfOKButton);
}

bool TRangeValidator::InRange(const QString& text)
{
    if (!TFilterValidator::IsValid(text))
        return false;
    int32_t v = 0;
    return TvStrToInt(text, v) && v >= Min && v <= Max;
}

bool TRangeValidator::IsValid(const QString& text)
{
    return InRange(text);
}

void TRangeValidator::Store(TStream& s) const
{
    TFilterValidator::Store(s);
    StreamWriteLong(s, Min);
    StreamWriteLong(s, Max);
}

// Returns 4 for each flag once voDataTransfer is set. vtDataSize touches neither text nor buffer,
// so it may be asked without a record.
int32_t TRangeValidator::Transfer(QString& text, void* buffer, TVTransfer flag)
{
    if (!(Options & voDataTransfer))
        return 0;
    int32_t v = 0;
    switch (flag) {
    case vtSetData:
        // Copied bytewise, because a field inside a record need not be aligned for an int32_t.
        std::memcpy(&v, buffer, sizeof v);
        text = QString::number(v);
        break;
    case vtGetData:
        // The value read so far also when the text does not convert.
        TvStrToInt(text, v);
        std::memcpy(buffer, &v, sizeof v);
        break;
    case vtDataSize:
        break;
    }
    return 4;
}

// --- TUniqueValidator ---

void TUniqueValidator::Error()
{
    ShowError(QStringLiteral("Powtórzona wartość: %s"), {FCheckValue}, mfError | mfOKButton);
}

bool TUniqueValidator::IsValid(const QString& text)
{
    // Kept for Error, which names the repeated value in its message.
    FCheckValue = text;
    return IsUnique(text);
}

// --- range errors ---

void TShowRangeErrorStandard::ShowRangeError(int32_t min, int32_t max)
{
    ErrorSound();
    ShowError(QStringLiteral("Wartość musi należeć do przedziału %d - %d"), {min, max},
              mfWarning | mfOKButton | mfInsertInApp);
}

namespace {
TShowRangeErrorStandard StandardRangeError;
TShowRangeErrorBase* CurrentRangeError = &StandardRangeError;
}  // namespace

TShowRangeErrorBase* RangeError()
{
    return CurrentRangeError;
}

// Handing the returned pointer back later restores the earlier reporter.
TShowRangeErrorBase* SetRangeError(TShowRangeErrorBase* reporter)
{
    TShowRangeErrorBase* old = CurrentRangeError;
    CurrentRangeError = reporter ? reporter : &StandardRangeError;
    return old;
}

// --- TNRangeValidator ---

void TNRangeValidator::Error()
{
    RangeError()->ShowRangeError(Min, Max);
}

// In kind 0 the error is shown here and FErrorReported keeps Valid from showing it again. In kind
// 1 it is shown too, but the text is still accepted.
bool TNRangeValidator::IsValid(const QString& text)
{
    if (!FValidKind)
        FValidKind = ServiceLocator::GetService<ITvRangeValidKind>();
    switch (FValidKind->GetKind()) {
    case 0:
        if (InRange(text))
            return true;
        Error();
        FErrorReported = true;
        return false;
    case 1:
        if (!InRange(text))
            Error();
        return true;
    default:
        return true;
    }
}

// --- TNForceRangeValidator ---

TNForceRangeValidator::TNForceRangeValidator(int32_t min, int32_t max, bool emptyAllowed)
    : TRangeValidator(min, max), FEmpty(emptyAllowed)
{
}

TNForceRangeValidator::TNForceRangeValidator(TStream& s) : TRangeValidator(s), FEmpty(StreamReadByte(s) != 0) {}

void TNForceRangeValidator::Store(TStream& s) const
{
    TRangeValidator::Store(s);
    StreamWriteByte(s, FEmpty ? 1 : 0);
}

void TNForceRangeValidator::Error()
{
    RangeError()->ShowRangeError(Min, Max);
}

bool TNForceRangeValidator::IsValidInput(QString& text, bool)
{
    // Blanks and NULs may be typed because IsValid drops them before it converts.
    for (QChar c : text)
        if (c != u' ' && c != QChar(0) && !ValidChars.contains(c))
            return false;
    return true;
}

bool TNForceRangeValidator::IsValid(const QString& text)
{
    QString cleaned;
    cleaned.reserve(text.size());
    // Blanks between digits go as well: "1 2" is checked as 12.
    for (QChar c : text)
        if (c != u' ' && c != QChar(0))
            cleaned += c;
    if (cleaned.isEmpty())
        return FEmpty;
    return InRange(cleaned);
}

// --- TToolsRangeValidator ---

TToolsRangeValidator::TToolsRangeValidator(int32_t min, int32_t max, bool emptyAllowed)
    : TNForceRangeValidator(min, max, emptyAllowed)
{
    Options |= voDataTransfer;
}

int32_t TToolsRangeValidator::Transfer(QString& text, void* buffer, TVTransfer flag)
{
    // Acts only when a blank field is put into the line: the text becomes Min and its length is
    // returned. In the other cases text is left alone and the result is 0.
    if (flag != vtSetData || !(Options & voDataTransfer))
        return 0;
    if (!StrFromBuf(buffer).trimmed().isEmpty())
        return 0;
    text = QString::number(Min);
    return int32_t(text.size());
}

void RegisterValidateTypes()
{
    RegisterObjects();
    static std::once_flag once;
    // Repeated calls register the numbers once. They identify the classes in stored streams, so a
    // changed number would make older data unreadable.
    std::call_once(once, [] {
        RegisterType(StreamRecOf<TValidator>(80));
        RegisterType(StreamRecOf<TFilterValidator>(81));
        RegisterType(StreamRecOf<TRangeValidator>(82));
        RegisterType(StreamRecOf<TUniqueValidator>(83));
        RegisterType(StreamRecOf<TNRangeValidator>(84));
        RegisterType(StreamRecOf<TNForceRangeValidator>(85));
        RegisterType(StreamRecOf<TToolsRangeValidator>(86));
    });
}

}  // namespace tv
