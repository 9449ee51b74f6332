#pragma once
// Delphi-style formatting and conversions with explicit format settings.
// Nothing here reads the host locale: the global FormatSettings start with the
// Polish Windows defaults the programs were written for, and every routine
// has an overload taking settings explicitly.

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include <QString>
#include <QStringList>
#include <initializer_list>

class Variant;

struct TFormatSettings {
    QChar DecimalSeparator = u',';
    QChar ThousandSeparator = QChar(0x00A0);
    QChar DateSeparator = u'-';
    QChar TimeSeparator = u':';
    QChar ListSeparator = u';';
    QString ShortDateFormat = QStringLiteral("yyyy-mm-dd");
    QString LongDateFormat = QStringLiteral("d mmmm yyyy");
    QString ShortTimeFormat = QStringLiteral("hh:nn");
    QString LongTimeFormat = QStringLiteral("hh:nn:ss");
    QString TimeAMString = QStringLiteral("AM");
    QString TimePMString = QStringLiteral("PM");
    QString CurrencyString = QStringLiteral("zł");
    int CurrencyFormat = 3;      // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
    int NegCurrFormat = 8;       // 8 "-1 $"
    int CurrencyDecimals = 2;
    int TwoDigitYearCenturyWindow = 50;
    QString ShortMonthNames[12];
    QString LongMonthNames[12];
    QString ShortDayNames[7];    // Sunday first
    QString LongDayNames[7];

    // Polish Windows defaults (the global settings start as these).
    static TFormatSettings Polish();
    // Invariant: '.' decimal separator, English names, ISO dates. One for
    // the process (conversions ask for it at every value they read).
    static const TFormatSettings& Invariant();
};

// The process-wide settings used by the overloads without settings.
TFormatSettings& FormatSettings();

// Format: "%" [index ":"] ["-"] [width] ["." prec] type, types d u e f g n m
// p s x; "*" takes width or precision from the arguments. As the original, d u
// x want an integer, e f g n m a floating value (double, Currency, TDateTime;
// not an integer), s a text. Raises EConvertError
// "Format '%s' invalid or incompatible with argument" on a mismatch.
QString Format(const QString& format, std::initializer_list<Variant> args);
QString Format(const QString& format, std::initializer_list<Variant> args, const TFormatSettings& fs);
QString Format(const QString& format, const QList<Variant>& args, const TFormatSettings& fs);

QString IntToStr(int64_t value);
QString IntToHex(int64_t value, int digits);
// By the argument's width, as the original's overloads: a negative 32-bit
// value gives 8 digits ("FFFFFFFF"), a 64-bit one 16.
QString IntToHex(int value, int digits);
QString IntToHex(unsigned value, int digits);
QString IntToHex(long long value, int digits);
QString IntToHex(unsigned long value, int digits);
QString IntToHex(unsigned long long value, int digits);
int StrToInt(const QString& s);            // EConvertError "'%s' is not a valid integer value"
int64_t StrToInt64(const QString& s);
int StrToIntDef(const QString& s, int def);
int64_t StrToInt64Def(const QString& s, int64_t def);
bool TryStrToInt(const QString& s, int& value);
bool TryStrToInt64(const QString& s, int64_t& value);

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

QString FloatToStr(double value);
QString FloatToStr(double value, const TFormatSettings& fs);
QString FloatToStrF(double value, TFloatFormat format, int precision, int digits);
QString FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings& fs);
bool TryStrToFloat(const QString& s, double& value);
bool TryStrToFloat(const QString& s, double& value, const TFormatSettings& fs);
double StrToFloat(const QString& s);       // EConvertError "'%s' is not a valid floating point value"
double StrToFloat(const QString& s, const TFormatSettings& fs);
double StrToFloatDef(const QString& s, double def);
double StrToFloatDef(const QString& s, double def, const TFormatSettings& fs);

QString CurrToStr(Currency value);
QString CurrToStr(Currency value, const TFormatSettings& fs);
bool TryStrToCurr(const QString& s, Currency& value);
bool TryStrToCurr(const QString& s, Currency& value, const TFormatSettings& fs);
Currency StrToCurr(const QString& s);
Currency StrToCurr(const QString& s, const TFormatSettings& fs);

// "True"/"False" with UseBoolStrs, else "-1"/"0".
QString BoolToStr(bool value, bool useBoolStrs = false);
bool TryStrToBool(const QString& s, bool& value);
bool StrToBool(const QString& s);

// FormatFloat: "0" digit, "#" optional digit, "." decimal point, "," thousands,
// "E+"/"E-" scientific, quoted literals, up to three sections "pos;neg;zero".
QString FormatFloat(const QString& format, double value);
QString FormatFloat(const QString& format, double value, const TFormatSettings& fs);
QString FormatCurr(const QString& format, Currency value);
QString FormatCurr(const QString& format, Currency value, const TFormatSettings& fs);

// FormatDateTime: c d dd ddd dddd ddddd dddddd e ee m mm mmm mmmm yy yyyy h hh
// n nn s ss z zzz t tt am/pm a/p ampm / : and quoted literals; "m" right after
// an hour specifier means minutes.
QString FormatDateTime(const QString& format, TDateTime dt);
QString FormatDateTime(const QString& format, TDateTime dt, const TFormatSettings& fs);
QString DateToStr(TDateTime dt);
QString DateToStr(TDateTime dt, const TFormatSettings& fs);
QString TimeToStr(TDateTime dt);
QString TimeToStr(TDateTime dt, const TFormatSettings& fs);
QString DateTimeToStr(TDateTime dt);
QString DateTimeToStr(TDateTime dt, const TFormatSettings& fs);
// Parse by the order of the short date format (y, m, d) and the separators.
bool TryStrToDate(const QString& s, TDateTime& value, const TFormatSettings& fs);
bool TryStrToDate(const QString& s, TDateTime& value);
bool TryStrToTime(const QString& s, TDateTime& value, const TFormatSettings& fs);
bool TryStrToDateTime(const QString& s, TDateTime& value, const TFormatSettings& fs);
bool TryStrToDateTime(const QString& s, TDateTime& value);
TDateTime StrToDate(const QString& s);      // EConvertError "'%s' is not a valid date"
TDateTime StrToDateTime(const QString& s);  // EConvertError "'%s' is not a valid date and time"
