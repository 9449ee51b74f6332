#pragma once
// Number formatting with chosen separators, the Polish noun form that goes
// with a count, and prefixed numbers (letters followed by a running number,
// such as seal numbers) with their compression into ranges ("A001-A003").

#include "platform/rtl/Currency.h"
#include "platform/rtl/Format.h"
#include <QList>
#include <QString>
#include <QStringList>

int CompareInteger(int ALeft, int ARight);

// The platform's number formatting with the program's settings, in which each
// separator other than #0 replaces the settings' own.
QString FormatFloat(const QString& AFormat, double AValue, QChar AThousandSeparator, QChar ADecimalSeparator);
QString FormatCurr(const QString& AFormat, Currency AValue, QChar AThousandSeparator, QChar ADecimalSeparator);

// The noun form for a count: 1 one; 2-4, 22-24, 102-104... few; others many.
QString NounForm(int AValue, const QString& AOne, const QString& AFew, const QString& AMany);
// Format(AFormat, [AValue, NounForm(AValue...)]), e.g. "%d %s".
QString FormatInt(int AValue, const QString& AOne, const QString& AFew, const QString& AMany,
                  const QString& AFormat = QStringLiteral("%d %s"));

struct THbPrefixNumber {
    QString Prefix;
    QString Value;  // decimal digits, leading zeros kept

    THbPrefixNumber() = default;
    THbPrefixNumber(const QString& APrefix, const QString& AValue) : Prefix(APrefix), Value(AValue) {}
    // A text converts by TryFromString; an invalid one raises EConvertError
    // "Nieprawidłowa wartość: %s".
    THbPrefixNumber(const QString& AText);
    THbPrefixNumber(const char* AText) : THbPrefixNumber(QString::fromUtf8(AText)) {}

    static THbPrefixNumber Create(const QString& APrefix, const QString& AValue) { return {APrefix, AValue}; }
    void Init(const QString& APrefix, const QString& AValue)
    {
        Prefix = APrefix;
        Value = AValue;
    }
    void Clear()
    {
        Prefix.clear();
        Value.clear();
    }
    bool IsValid() const;
    int ValueInt() const;
    QString ToString() const { return Prefix + Value; }
    operator QString() const { return ToString(); }
    // Splits the trailing digits off; returns IsValid().
    bool TryFromString(const QString& AValue);
    // Adds to the numeric part keeping at least its width.
    void IncValue(int AIncrement);
    THbPrefixNumber NextNumber(int AIncrement = 1) const;
    // By prefix ignoring case, then by the numeric value.
    static int Compare(const THbPrefixNumber& ALeft, const THbPrefixNumber& ARight);

    bool operator==(const THbPrefixNumber& o) const { return Prefix == o.Prefix && Value == o.Value; }
};

struct THbPrefixNumberComparer {
    int Compare(const THbPrefixNumber& ALeft, const THbPrefixNumber& ARight) const
    {
        return THbPrefixNumber::Compare(ALeft, ARight);
    }
    bool operator()(const THbPrefixNumber& ALeft, const THbPrefixNumber& ARight) const
    {
        return Compare(ALeft, ARight) < 0;
    }
};

struct THbPrefixNumberRange {
    THbPrefixNumber ValueFrom;
    THbPrefixNumber ValueTo;

    bool Valid() const;
    int Count() const;
    QString ToString() const;
};

// The last number of a run of ACount numbers starting at AValue.
bool PrefixNumberRangeTo(const QString& AValue, int ACount, QString& AResult);
QList<THbPrefixNumberRange> PrefixNumberRangeArray(const QStringList& ANumbers);
QStringList PrefixNumbersRangesArray(const QStringList& ANumbers);
QString PrefixNumbersRanges(const QStringList& ANumbers, const QString& ASeparator);
// The numbers of one text separated by commas and spaces.
QString PrefixNumbersRanges(const QString& ANumbers, const QString& ASeparator);
