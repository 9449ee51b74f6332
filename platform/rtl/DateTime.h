#pragma once
// TDateTime: days since 1899-12-30 as a double; the fraction is the time of
// day. Negative values count days before the epoch, their fraction is still
// the time of day (its absolute value), as in the original.

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <compare>
#include <cstdint>

struct TDateTime {
    double Value = 0.0;

    constexpr TDateTime() = default;
    constexpr explicit TDateTime(double v) : Value(v) {}
    constexpr operator double() const { return Value; }
    constexpr auto operator<=>(const TDateTime&) const = default;
};

constexpr int HoursPerDay = 24;
constexpr int MinsPerDay = 24 * 60;
constexpr int SecsPerDay = 24 * 60 * 60;
constexpr int64_t MSecsPerDay = 24LL * 60 * 60 * 1000;
// 1899-12-30 as a Julian day number.
constexpr int64_t DateDelta = 2415019;
// The days the type holds: 0001-01-01 and 9999-12-31. Decoding or converting
// a value outside them (or not a number) raises EConvertError.
constexpr double MinDateTime = -693593.0;
constexpr double MaxDateTime = 2958465.0;

bool IsLeapYear(int year);
int DaysInAMonth(int year, int month);
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& result);
// Raise EConvertError on invalid arguments.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int min, int sec, int msec);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec);
void DecodeDate(TDateTime dt, int& year, int& month, int& day);
void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec);
void DecodeDateTime(TDateTime dt, int& year, int& month, int& day, int& hour, int& min, int& sec, int& msec);
// 1 = Sunday ... 7 = Saturday.
int DayOfWeek(TDateTime dt);
int YearOf(TDateTime dt);
int MonthOf(TDateTime dt);
int DayOf(TDateTime dt);
TDateTime DateOf(TDateTime dt);
TDateTime TimeOf(TDateTime dt);

TDateTime Now();
TDateTime Date();
TDateTime Time();

// Conversions to and from Qt's types; the time of day is kept to the millisecond.
QDateTime DateTimeToQDateTime(TDateTime dt);
TDateTime QDateTimeToDateTime(const QDateTime& dt);
QDate DateTimeToQDate(TDateTime dt);
TDateTime QDateToDateTime(const QDate& d);

// Milliseconds since the epoch (signed), as the original's time stamps: the
// time line, so before the epoch the day counts down and the time of day up.
int64_t DateTimeToMSecs(TDateTime dt);
TDateTime MSecsToDateTime(int64_t msecs);
