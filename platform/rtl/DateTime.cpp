/*
 * Converts between calendar fields, Qt's date types, millisecond counts and the TDateTime day
 * number. Decoding goes through Split, which checks the range and yields a day count and the
 * milliseconds of that day; DateOf and TimeOf work on the double itself and check nothing.
 * Encoding joins the two parts again, and before the epoch the time of day is subtracted from the
 * day number instead of added. Code that builds a value by hand must keep to that sign rule.
 */
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include <cmath>

bool IsLeapYear(int year)
{
    return (year % 4 == 0) && ((year % 100 != 0) || (year % 400 == 0));
}

// Gives 0 for a month outside 1 to 12, which also keeps the table index in bounds.
int DaysInAMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Leaves result untouched on failure. Moving the Julian day by DateDelta makes 1899-12-30 day 0.
bool TryEncodeDate(int year, int month, int day, TDateTime& result)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInAMonth(year, month))
        return false;
    QDate d(year, month, day);
    result = TDateTime(double(d.toJulianDay() - DateDelta));
    return true;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& result)
{
    // 24:00 and a 60th second are refused, so the fraction stays below 1 and cannot run into the
    // next day.
    if (hour < 0 || hour >= 24 || min < 0 || min >= 60 || sec < 0 || sec >= 60 || msec < 0 || msec >= 1000)
        return false;
    result = TDateTime(double(((hour * 60 + min) * 60 + sec) * 1000 + msec) / double(MSecsPerDay));
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime r;
    if (!TryEncodeDate(year, month, day, r))
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return r;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec)
{
    TDateTime r;
    if (!TryEncodeTime(hour, min, sec, msec, r))
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    return r;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec)
{
    TDateTime d = EncodeDate(year, month, day);
    TDateTime t = EncodeTime(hour, min, sec, msec);
    // Before the epoch the fraction grows away from zero: 1899-12-29 06:00 is -1 - 0.25 = -1.25,
    // which Split reads back as day -1 and a quarter of a day.
    return TDateTime(d.Value >= 0 ? d.Value + t.Value : d.Value - t.Value);
}

namespace {
// Splits into whole days (toward zero) and milliseconds of the day; a value
// outside 0001-01-01 .. 9999-12-31 (or not a number) is a conversion error.
void Split(TDateTime dt, int64_t& days, int64_t& msecOfDay)
{
    double v = dt.Value;
    // checked before any conversion to an integer (1e20 does not fit one)
    if (!(v > MinDateTime - 1 && v < MaxDateTime + 1))
        throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(v, 0, 'g', 15));
    double whole = std::trunc(v);
    // Rounds to the nearest millisecond, since a fraction such as 1/3 of a day has no exact double
    // and truncation could lose a millisecond.
    int64_t ms = int64_t(std::llround(std::fabs(v - whole) * double(MSecsPerDay)));
    days = int64_t(whole);
    if (ms >= MSecsPerDay) {  // rounding reached the next day
        ms -= MSecsPerDay;
        days += v >= 0 ? 1 : -1;
    }
    // Checked again because the first test lets in fractions of the border days.
    if (days < int64_t(MinDateTime) || days > int64_t(MaxDateTime))  // rounded past the last day
        throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(v, 0, 'g', 15));
    msecOfDay = ms;
}
} // namespace

void DecodeDate(TDateTime dt, int& year, int& month, int& day)
{
    int64_t days, ms;
    Split(dt, days, ms);
    QDate d = QDate::fromJulianDay(days + DateDelta);
    year = d.year();
    month = d.month();
    day = d.day();
}

void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec)
{
    int64_t days, ms;
    Split(dt, days, ms);
    hour = int(ms / 3600000);
    min = int(ms / 60000 % 60);
    sec = int(ms / 1000 % 60);
    msec = int(ms % 1000);
}

// Both calls split the same value, so the date and the time agree on how it was rounded.
void DecodeDateTime(TDateTime dt, int& year, int& month, int& day, int& hour, int& min, int& sec, int& msec)
{
    DecodeDate(dt, year, month, day);
    DecodeTime(dt, hour, min, sec, msec);
}

int DayOfWeek(TDateTime dt)
{
    int64_t days, ms;
    Split(dt, days, ms);
    // 1899-12-30 was a Saturday (7).
    int64_t r = ((days + 6) % 7 + 7) % 7;
    return int(r) + 1;
}

int YearOf(TDateTime dt) { int y, m, d; DecodeDate(dt, y, m, d); return y; }
int MonthOf(TDateTime dt) { int y, m, d; DecodeDate(dt, y, m, d); return m; }
int DayOf(TDateTime dt) { int y, m, d; DecodeDate(dt, y, m, d); return d; }
// Truncates toward zero, so -1.25 gives day -1; TimeOf gives 0.25 for it.
TDateTime DateOf(TDateTime dt) { return TDateTime(std::trunc(dt.Value)); }
TDateTime TimeOf(TDateTime dt) { return TDateTime(std::fabs(dt.Value - std::trunc(dt.Value))); }

TDateTime Now() { return QDateTimeToDateTime(QDateTime::currentDateTime()); }
// Date() and Time() read the clock separately, so a pair of calls around midnight can belong to
// different days. Take one Now() and split it when both are needed.
TDateTime Date() { return DateOf(Now()); }
TDateTime Time() { return TimeOf(Now()); }

// The result is in local time, without any zone conversion of the fields.
QDateTime DateTimeToQDateTime(TDateTime dt)
{
    int64_t days, ms;
    Split(dt, days, ms);
    return QDateTime(QDate::fromJulianDay(days + DateDelta), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

// Uses the date and time as dt shows them in its own zone, with the same sign rule as
// EncodeDateTime.
TDateTime QDateTimeToDateTime(const QDateTime& dt)
{
    double days = double(dt.date().toJulianDay() - DateDelta);
    double t = double(dt.time().msecsSinceStartOfDay()) / double(MSecsPerDay);
    return TDateTime(days >= 0 ? days + t : days - t);
}

QDate DateTimeToQDate(TDateTime dt) { return DateTimeToQDateTime(dt).date(); }
TDateTime QDateToDateTime(const QDate& d) { return TDateTime(double(d.toJulianDay() - DateDelta)); }

// A point on the time line: the day's start plus the time of day, also before
// the epoch (-1.25 is 1899-12-29 06:00, 18 hours before it).
int64_t DateTimeToMSecs(TDateTime dt)
{
    int64_t days, ms;
    Split(dt, days, ms);
    return days * MSecsPerDay + ms;
}

// Inverse of DateTimeToMSecs. For -64800000 (18 hours before the epoch) the division gives day 0
// and -64800000, floored to day -1 and 21600000, a quarter of a day, so the result is -1.25.
TDateTime MSecsToDateTime(int64_t msecs)
{
    int64_t days = msecs / MSecsPerDay;
    int64_t ms = msecs % MSecsPerDay;
    if (ms < 0) {  // floor division: the time of day is never negative
        ms += MSecsPerDay;
        --days;
    }
    double t = double(ms) / double(MSecsPerDay);
    return TDateTime(days >= 0 ? double(days) + t : double(days) - t);
}
