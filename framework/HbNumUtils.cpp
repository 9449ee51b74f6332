/*
 * Formats numbers with chosen separators, picks the noun form for a count, and compresses lists of
 * prefixed numbers into ranges. A text is split into a prefix and its trailing digits, and the
 * digits stay text so that leading zeros survive. Range building parses the entries, sorts them by
 * prefix and value, then extends a range while the next entry equals the successor of its last
 * one. The list and text overloads end in the same array function, so they share its errors and
 * merging rules.
 */
#include "framework/HbNumUtils.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Misc.h"
#include "platform/rtl/Variant.h"
#include <QRegularExpression>
#include <algorithm>

int CompareInteger(int ALeft, int ARight) { return ALeft < ARight ? -1 : (ALeft > ARight ? 1 : 0); }

namespace {
// Edits a local copy, so the chosen separators last for one call and the program's settings stay
// as they are.
TFormatSettings SettingsWith(QChar thousand, QChar decimal)
{
    TFormatSettings fs = FormatSettings();
    if (!thousand.isNull())
        fs.ThousandSeparator = thousand;
    if (!decimal.isNull())
        fs.DecimalSeparator = decimal;
    return fs;
}
} // namespace

QString FormatFloat(const QString& AFormat, double AValue, QChar AThousandSeparator, QChar ADecimalSeparator)
{
    return FormatFloat(AFormat, AValue, SettingsWith(AThousandSeparator, ADecimalSeparator));
}

QString FormatCurr(const QString& AFormat, Currency AValue, QChar AThousandSeparator, QChar ADecimalSeparator)
{
    return FormatCurr(AFormat, AValue, SettingsWith(AThousandSeparator, ADecimalSeparator));
}

QString NounForm(int AValue, const QString& AOne, const QString& AFew, const QString& AMany)
{
    int n = AValue;
    // 11 to 19 keep their value and take the many form. Other numbers shrink to their last digit,
    // except that a final 1 in a larger number stays whole: 22 becomes 2 and takes few, while 21
    // stays 21 and takes many.
    if (n < 11 || n > 19) {
        const int last = n % 10;
        if (!(last == 1 && n >= 2))
            n = last;
    }
    const QString few = AFew.isEmpty() ? AOne : AFew;
    if (n == 1)
        return AOne;
    if (n >= 2 && n <= 4)
        return few;
    return AMany.isEmpty() ? few : AMany;
}

QString FormatInt(int AValue, const QString& AOne, const QString& AFew, const QString& AMany, const QString& AFormat)
{
    return Format(AFormat, {AValue, NounForm(AValue, AOne, AFew, AMany)});
}

// ---------------------------------------------------------------- THbPrefixNumber

THbPrefixNumber::THbPrefixNumber(const QString& AText)
{
    if (!TryFromString(AText))
        throw EConvertError(QStringLiteral("Nieprawidłowa wartość: %s"), {AText});
}

bool THbPrefixNumber::IsValid() const
{
    if (Prefix.isEmpty() && Value.isEmpty())
        return true;
    int v;
    return TryStrToInt(Value, v);
}

int THbPrefixNumber::ValueInt() const { return StrToIntDef(Value, 0); }

bool THbPrefixNumber::TryFromString(const QString& AValue)
{
    int i = AValue.size();
    while (i > 0 && AValue[i - 1] >= u'0' && AValue[i - 1] <= u'9')
        --i;
    // The fields are assigned even when the result is false, for example when the digits exceed an
    // int.
    Prefix = AValue.left(i);
    Value = AValue.mid(i);
    return IsValid();
}

void THbPrefixNumber::IncValue(int AIncrement)
{
    // The old digit count is a minimum width: 099 plus 1 gives 100, and 999 plus 1 grows to 1000.
    Value = Format(QStringLiteral("%.*d"), {int(Value.size()), ValueInt() + AIncrement});
}

THbPrefixNumber THbPrefixNumber::NextNumber(int AIncrement) const
{
    THbPrefixNumber r = *this;
    r.IncValue(AIncrement);
    return r;
}

int THbPrefixNumber::Compare(const THbPrefixNumber& ALeft, const THbPrefixNumber& ARight)
{
    // Looser than operator==: a1 and A01 compare as equal here, although their texts differ.
    const int c = CompareText(ALeft.Prefix, ARight.Prefix);
    if (c != 0)
        return c < 0 ? -1 : 1;
    return CompareInteger(ALeft.ValueInt(), ARight.ValueInt());
}

// ---------------------------------------------------------------- ranges

bool THbPrefixNumberRange::Valid() const
{
    return ValueFrom.IsValid() && ValueTo.IsValid() && ValueFrom.Prefix == ValueTo.Prefix &&
           ValueTo.ValueInt() >= ValueFrom.ValueInt();
}

int THbPrefixNumberRange::Count() const
{
    if (!Valid() || ValueFrom.Value.isEmpty())
        return 0;
    if (ValueFrom == ValueTo)
        return 1;
    return ValueTo.ValueInt() - ValueFrom.ValueInt() + 1;
}

QString THbPrefixNumberRange::ToString() const
{
    if (ValueFrom == ValueTo)
        return ValueFrom.ToString();
    return Format(QStringLiteral("%s-%s"), {ValueFrom.ToString(), ValueTo.ToString()});
}

bool PrefixNumberRangeTo(const QString& AValue, int ACount, QString& AResult)
{
    AResult.clear();
    if (ACount == 0)
        return true;
    if (ACount == 1) {
        AResult = AValue;
        return true;
    }
    int i = AValue.size();
    while (i > 0 && AValue[i - 1] >= u'0' && AValue[i - 1] <= u'9')
        --i;
    const QString digits = AValue.mid(i);
    int v;
    if (digits.isEmpty() || !TryStrToInt(digits, v))
        return false;
    // in 64 bits: a large first number and a large count must not wrap
    const int64_t last = int64_t(v) + int64_t(ACount) - 1;
    // A098 with a count of 5 gives 98 + 5 - 1 = 102, printed at the old width as A102.
    AResult = Format(QStringLiteral("%s%.*d"), {AValue.left(i), int(digits.size()), Variant::FromInteger(last, varInt64)});
    return true;
}

QList<THbPrefixNumberRange> PrefixNumberRangeArray(const QStringList& ANumbers)
{
    QList<THbPrefixNumber> numbers;
    for (const QString& s : ANumbers)
        numbers << THbPrefixNumber(Trim(s));
    std::stable_sort(numbers.begin(), numbers.end(), THbPrefixNumberComparer());
    QList<THbPrefixNumberRange> ranges;
    int i = 0;
    while (i < numbers.size()) {
        // Duplicates are not merged: A001, A001, A002 gives A001 and then A001-A002, because the
        // second A001 is not the successor of the first.
        THbPrefixNumberRange r{numbers[i], numbers[i]};
        ++i;
        // An entry without digits counts as 0, so its successor would be 1 and an empty entry
        // would absorb a following "1". It stays a range of its own.
        if (!r.ValueFrom.Value.isEmpty())
            while (i < numbers.size() && numbers[i] == r.ValueTo.NextNumber(1))
                r.ValueTo = numbers[i++];
        ranges << r;
    }
    return ranges;
}

QStringList PrefixNumbersRangesArray(const QStringList& ANumbers)
{
    QStringList r;
    for (const auto& range : PrefixNumberRangeArray(ANumbers))
        r << range.ToString();
    return r;
}

QString PrefixNumbersRanges(const QStringList& ANumbers, const QString& ASeparator)
{
    return PrefixNumbersRangesArray(ANumbers).join(ASeparator);
}

QString PrefixNumbersRanges(const QString& ANumbers, const QString& ASeparator)
{
    // SkipEmptyParts drops the empty piece between the comma and the space of "A1, A2".
    static const QRegularExpression separators(QStringLiteral("[, ]"));
    return PrefixNumbersRanges(ANumbers.split(separators, Qt::SkipEmptyParts), ASeparator);
}
