/*
 * Checks a date type whose value is a day count from 1899-12-30 with the time of day as its
 * fraction. One table sends each date through encoding, decoding, Qt's types and milliseconds;
 * another sends a single moment through many format pictures. Plain tests cover refused parts,
 * values outside years 1 to 9999, weekdays, dates before the epoch and parsing. Where an expected
 * text depends on locale rules, the test passes its own TFormatSettings, so the global ones do not
 * matter.
 */
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "RtlTestPrint.h"
#include <gtest/gtest.h>
#include <limits>

namespace {

struct EncodeCase {
    int y, m, d, h, n, s, z;
    // Expected day number. Below zero only the day part counts backwards: -1.25 is day -1 at
    // 06:00, not the moment 30 hours before the epoch.
    double serial;
};

class DateTimeEncoding : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(DateTimeEncoding, EncodesDecodesAndRoundTripsThroughQt)
{
    const EncodeCase& c = GetParam();
    TDateTime dt = EncodeDateTime(c.y, c.m, c.d, c.h, c.n, c.s, c.z);
    // 1e-9 days is about 0.09 ms, so a result that is off by a whole millisecond still fails.
    EXPECT_NEAR(dt.Value, c.serial, 1e-9);
    int y, m, d, h, n, s, z;
    DecodeDateTime(dt, y, m, d, h, n, s, z);
    EXPECT_EQ((std::array{y, m, d, h, n, s, z}), (std::array{c.y, c.m, c.d, c.h, c.n, c.s, c.z}));

    QDateTime q = DateTimeToQDateTime(dt);
    EXPECT_EQ(q.date(), QDate(c.y, c.m, c.d));
    EXPECT_EQ(q.time(), QTime(c.h, c.n, c.s, c.z));
    EXPECT_NEAR(QDateTimeToDateTime(q).Value, dt.Value, 1e-9);
    EXPECT_EQ(DateTimeToMSecs(MSecsToDateTime(DateTimeToMSecs(dt))), DateTimeToMSecs(dt));
    EXPECT_NEAR(MSecsToDateTime(DateTimeToMSecs(dt)).Value, dt.Value, 1e-9);
}

// The serials can be counted by hand: 1900-01-01 is two days after 1899-12-30, and 18:00 adds
// 18/24 = 0.75 to 45351. The last two rows are the first and last dates of the range.
INSTANTIATE_TEST_SUITE_P(Rtl, DateTimeEncoding, ::testing::Values(
    EncodeCase{1899, 12, 30, 0, 0, 0, 0, 0.0},
    EncodeCase{1900, 1, 1, 0, 0, 0, 0, 2.0},
    EncodeCase{2024, 2, 29, 0, 0, 0, 0, 45351.0},
    EncodeCase{2024, 2, 29, 18, 0, 0, 0, 45351.75},
    EncodeCase{1899, 12, 30, 6, 0, 0, 0, 0.25},
    // before the epoch the fraction is still the time of day
    EncodeCase{1899, 12, 29, 6, 0, 0, 0, -1.25},
    EncodeCase{1899, 12, 29, 0, 0, 0, 0, -1.0},
    EncodeCase{1800, 1, 1, 12, 0, 0, 0, -36522.5},
    EncodeCase{2024, 3, 5, 7, 8, 9, 12, 45356.0 + (7 * 3600000.0 + 8 * 60000 + 9000 + 12) / 86400000.0},
    EncodeCase{2024, 12, 31, 23, 59, 59, 999, 45657.0 + 86399999.0 / 86400000.0},
    EncodeCase{1, 1, 1, 0, 0, 0, 0, -693593.0},
    EncodeCase{9999, 12, 31, 0, 0, 0, 0, 2958465.0}));

TEST(DateTime, RejectsInvalidParts)
{
    TDateTime r;
    EXPECT_FALSE(TryEncodeDate(2023, 2, 29, r));
    EXPECT_FALSE(TryEncodeDate(2024, 13, 1, r));
    EXPECT_FALSE(TryEncodeDate(0, 1, 1, r));
    EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, r));
    EXPECT_FALSE(TryEncodeTime(0, 60, 0, 0, r));
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_THROW(EncodeTime(0, 0, 0, 1000), EConvertError);
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_EQ(DaysInAMonth(2024, 2), 29);
}

// Values the type cannot hold (from files or arithmetic) are a conversion
// error in every routine that takes them apart; the edges still decode.
TEST(DateTime, OutOfRangeValuesAreConversionErrors)
{
    // 2958466.0 is the day after 9999-12-31, and -693594.5 is noon on the day before 0001-01-01.
    // 9.2e18 fits a 64-bit integer as a day count but overflows once multiplied into milliseconds.
    // NaN compares false with both bounds, so a test for "below or above" would let it through.
    const double bad[] = {1e20, -1e20, 2958466.0, -693594.5, 9.2e18, std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    for (double v : bad) {
        const TDateTime dt(v);
        int y, m, d, h, n, s, z;
        EXPECT_THROW(DecodeDateTime(dt, y, m, d, h, n, s, z), EConvertError) << v;
        EXPECT_THROW(DayOfWeek(dt), EConvertError) << v;
        EXPECT_THROW(DateTimeToQDateTime(dt), EConvertError) << v;
        EXPECT_THROW(DateTimeToMSecs(dt), EConvertError) << v;
        EXPECT_THROW(DateTimeToStr(dt), EConvertError) << v;
    }
    EXPECT_EQ(DateTimeToQDateTime(TDateTime(2958465.5)), QDateTime(QDate(9999, 12, 31), QTime(12, 0)));
    // The lower edge is a day, not a number: -693593.5 is less than -693593.0 yet means noon of
    // that same first day.
    EXPECT_EQ(DateTimeToQDateTime(TDateTime(-693593.5)), QDateTime(QDate(1, 1, 1), QTime(12, 0)));
    try {
        YearOf(TDateTime(1e20));
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'1e+20' is not a valid date and time");
    }
}

TEST(DateTime, WeekdayAndParts)
{
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 1, 1)), 2);   // Monday
    EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 30)), 7); // Saturday
    EXPECT_EQ(DayOfWeek(TDateTime(-1.25)), 6);          // Friday
    // milliseconds on the time line: 1899-12-29 06:00 is 18 hours before the epoch
    EXPECT_EQ(DateTimeToMSecs(TDateTime(-1.25)), -18 * 3600000LL);
    // Going back needs a floor, not a truncation: -18 hours is day -1 plus 6 hours, hence -1.25.
    // Truncating would leave day 0 with a negative time.
    EXPECT_EQ(MSecsToDateTime(-18 * 3600000LL).Value, -1.25);
    EXPECT_EQ(MSecsToDateTime(-1).Value, -1.0 - 86399999.0 / 86400000.0);
    EXPECT_EQ(MSecsToDateTime(6 * 3600000LL).Value, 0.25);
    TDateTime dt(-1.25);
    EXPECT_EQ(DateOf(dt).Value, -1.0);
    // The time part comes back positive, so for negative dates DateOf and TimeOf do not add up to
    // the value: -1.0 + 0.25 is -0.75.
    EXPECT_EQ(TimeOf(dt).Value, 0.25);
    // a value a hair below midnight rounds to the next day, not to 24:00
    int h, n, s, z;
    // 1e-10 days is under 0.01 ms, so rounding to milliseconds reaches midnight. The carry must
    // reach the date as well: DayOf below gives 29, not 28.
    DecodeTime(TDateTime(45351.0 - 1e-10), h, n, s, z);
    EXPECT_EQ(h * 10000 + n * 100 + s, 0);
    EXPECT_EQ(DayOf(TDateTime(45351.0 - 1e-10)), 29);
}

struct FormatDtCase {
    const char* format;
    const char* expected;
};

class FormatDateTimeTable : public ::testing::TestWithParam<FormatDtCase> {};

TEST_P(FormatDateTimeTable, PolishSettings)
{
    TDateTime dt = EncodeDateTime(2024, 3, 5, 7, 8, 9, 12);  // a Tuesday
    EXPECT_EQ(FormatDateTime(QString::fromUtf8(GetParam().format), dt, TFormatSettings::Polish()),
              QString::fromUtf8(GetParam().expected))
        << GetParam().format;
}

// After an hour part mm means minutes, elsewhere months, so yyyymmddhhmmss yields 03 first and 08
// later. A slash becomes the date separator of the settings, here a dash. The am/pm mark comes out
// in the case it was written in, and quoted text loses its quotes.
INSTANTIATE_TEST_SUITE_P(Rtl, FormatDateTimeTable, ::testing::Values(
    FormatDtCase{"yyyy-mm-dd hh:nn:ss:zzz", "2024-03-05 07:08:09:012"},
    FormatDtCase{"hh:mm", "07:08"},
    FormatDtCase{"hh:mm:ss", "07:08:09"},
    FormatDtCase{"h:n:s.z", "7:8:9.12"},
    FormatDtCase{"yyyymmddhhmmss", "20240305070809"},
    FormatDtCase{"mm/dd/yy", "03-05-24"},
    FormatDtCase{"d.m.yyyy", "5.3.2024"},
    FormatDtCase{"ddd dddd", "wt. wtorek"},
    FormatDtCase{"d mmmm yyyy, mmm", "5 marzec 2024, mar"},
    FormatDtCase{"ddddd", "2024-03-05"},
    FormatDtCase{"dddddd", "5 marzec 2024"},
    FormatDtCase{"t", "07:08"},
    FormatDtCase{"tt", "07:08:09"},
    FormatDtCase{"c", "2024-03-05 07:08:09"},
    FormatDtCase{"'Data:' yyyy \"r.\"", "Data: 2024 r."},
    FormatDtCase{"hh:nn am/pm", "07:08 am"},
    FormatDtCase{"HH AMPM", "07 AM"},
    FormatDtCase{"yy", "24"}));

TEST(FormatDateTime, AfternoonAndNegativeDates)
{
    TFormatSettings pl = TFormatSettings::Polish();
    TDateTime pm = EncodeDateTime(2024, 3, 5, 13, 5, 0, 0);
    // The mark after the minutes already turns h into a 12-hour clock, so 13 becomes 1.
    EXPECT_EQ(FormatDateTime("h:nn AM/PM", pm, pl), "1:05 PM");
    EXPECT_EQ(FormatDateTime("hh:nn", pm, pl), "13:05");
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", TDateTime(-1.25), pl), "1899-12-29 06:00");
    // At exactly midnight c leaves the time out; the table above has the form with a time.
    EXPECT_EQ(FormatDateTime("c", EncodeDate(2024, 3, 5), pl), "2024-03-05");
    EXPECT_EQ(DateToStr(EncodeDate(2024, 3, 5), pl), "2024-03-05");
    EXPECT_EQ(DateTimeToStr(pm, pl), "2024-03-05 13:05:00");
    EXPECT_EQ(TimeToStr(pm, pl), "13:05:00");
}

TEST(StrToDate, PolishShortDateFormat)
{
    TFormatSettings pl = TFormatSettings::Polish();
    // Parts need no leading zeros and outer blanks are dropped, but the separator must be the one
    // in the settings and nothing may follow the third part. Rows with ok false do not use y, m
    // and d.
    struct { const char* text; bool ok; int y, m, d; } cases[] = {
        {"2024-03-05", true, 2024, 3, 5},
        {"2024-3-5", true, 2024, 3, 5},
        {" 2024-03-05 ", true, 2024, 3, 5},
        {"1800-01-01", true, 1800, 1, 1},
        {"2024-02-29", true, 2024, 2, 29},
        {"2023-02-29", false, 0, 0, 0},
        {"2024-13-01", false, 0, 0, 0},
        {"05.03.2024", false, 0, 0, 0},
        {"2024-03-05x", false, 0, 0, 0},
        {"2024-03-05-01", false, 0, 0, 0},
        {"2024--05", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        TDateTime v;
        EXPECT_EQ(TryStrToDate(QString::fromUtf8(c.text), v, pl), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, EncodeDate(c.y, c.m, c.d)) << c.text;
        }
    }
    TDateTime v;
    // two-digit years fall in the window of 50 years around now
    int cur = YearOf(Now());
    ASSERT_TRUE(TryStrToDate("24-03-05", v, pl));
    // In 2030 the window would run from 1980 to 2080 and 24 would mean 2024. The bounds are
    // relative to the current year, so no fixed year is expected.
    int y = YearOf(v);
    EXPECT_EQ(y % 100, 24);
    EXPECT_GT(y, cur - 50 - 1);
    EXPECT_LE(y, cur + 50);
    // month and day only: this year
    ASSERT_TRUE(TryStrToDate("03-05", v, pl));
    EXPECT_EQ(YearOf(v), cur);
    EXPECT_EQ(MonthOf(v), 3);
}

TEST(StrToDate, OtherOrdersAndTimes)
{
    TFormatSettings fs = TFormatSettings::Polish();
    // The order of the parts comes from this pattern and the separator from its own field, so both
    // are changed. Read month first, the text below would be 3 May.
    fs.ShortDateFormat = "dd.mm.yyyy";
    fs.DateSeparator = u'.';
    TDateTime v;
    ASSERT_TRUE(TryStrToDate("05.03.2024", v, fs));
    EXPECT_EQ(v, EncodeDate(2024, 3, 5));
    ASSERT_TRUE(TryStrToDateTime("05.03.2024 13:05:07", v, fs));
    EXPECT_NEAR(v.Value, EncodeDateTime(2024, 3, 5, 13, 5, 7, 0).Value, 1e-9);
    ASSERT_TRUE(TryStrToTime("1:05 PM", v, fs));
    EXPECT_NEAR(v.Value, EncodeTime(13, 5, 0, 0).Value, 1e-9);
    ASSERT_TRUE(TryStrToTime("13:05:07.250", v, fs));
    EXPECT_NEAR(v.Value, EncodeTime(13, 5, 7, 250).Value, 1e-9);
    EXPECT_FALSE(TryStrToTime("25:00", v, fs));
    try {
        StrToDate("x");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'x' is not a valid date");
    }
}

} // namespace
