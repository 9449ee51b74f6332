/*
 * Checks the date and time helpers: formatting to the end of the hour, trimming, parsing digit
 * strings, converting intervals, and single periods and sets of them. Expected moments are built
 * with DT, and many results are compared as text through Iso. Intervals are signed lengths counted
 * in seconds, while periods are pairs of moments that sets can cut to a granularity and merge.
 */
#include "framework/HbDateUtils.h"
#include "framework/HbExcept.h"
#include "platform/di/Container.h"
#include "platform/rtl/RtlTestPrint.h"
#include <gtest/gtest.h>

namespace {
TDateTime DT(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return EncodeDateTime(y, mo, d, h, mi, s, ms);
}
// Text down to the millisecond hides differences in the last bits of the floating-point value, and
// the invariant settings keep it independent of the machine's locale.
QString Iso(TDateTime dt) { return FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", dt, TFormatSettings::Invariant()); }
} // namespace

TEST(HbDateUtils, FormatDateTime24)
{
    const TFormatSettings fs = TFormatSettings::Invariant();
    // The hour is moved to the end of the running hour and the finer parts print as zero. An exact
    // 12:00 already belongs to the hour that ends at 13:00.
    EXPECT_EQ(DateTimeToString24("hh:nn", DT(2024, 5, 3, 12, 0), fs), "13:00");
    // The last hour of a day prints as 24:00 and keeps its date; rolling over to 00:00 would need
    // the next day's date.
    EXPECT_EQ(DateTimeToString24("yyyy-mm-dd hh:nn", DT(2024, 5, 3, 23, 40), fs), "2024-05-03 24:00");
    // The code mm is read by its place: the month after dd, minutes after hh.
    EXPECT_EQ(DateTimeToString24("dd.mm hh:mm:ss.zzz", DT(2024, 5, 3, 7, 15, 30, 5), fs), "03.05 08:00:00.000");
    EXPECT_EQ(DateTimeToString24("h", DT(2024, 5, 3, 0, 5), fs), "1");
    EXPECT_EQ(DateTimeToString24("\"godz.\" hh", DT(2024, 5, 3, 9, 5), fs), "godz. 10");
    // a 12-hour clock prints as the platform does
    EXPECT_EQ(DateTimeToString24("hh:nn AM/PM", DT(2024, 5, 3, 23, 40), fs),
              FormatDateTime("hh:nn AM/PM", DT(2024, 5, 3, 23, 40), fs));
    // the short forms stand for the settings' formats
    EXPECT_EQ(DateTimeToString24("t", DT(2024, 5, 3, 23, 40), fs), "24:00");
    // An empty format gives the short date and the long time, here 11:40 raised to 12:00:00.
    EXPECT_EQ(DateTimeToString24("", DT(2024, 5, 3, 11, 40), fs),
              FormatDateTime("ddddd", DT(2024, 5, 3), fs) + " 12:00:00");
    EXPECT_EQ(FormatDateTime24("hh", DT(2024, 5, 3, 5, 59)), "06");
}

TEST(HbDateUtils, TrimTime)
{
    const TDateTime t = DT(2024, 1, 31, 13, 45, 12, 345);
    // The named unit is cleared together with the finer ones: tpMinute turns 13:45:12.345 into
    // 13:00, and tpHour leaves the bare date.
    EXPECT_EQ(Iso(TrimTime(tpMinute, t)), "2024-01-31 13:00:00.000");
    EXPECT_EQ(Iso(TrimTime(tpSecond, t)), "2024-01-31 13:45:00.000");
    EXPECT_EQ(Iso(TrimTime(tpMillisecond, t)), "2024-01-31 13:45:12.000");
    EXPECT_EQ(Iso(TrimTime(tpHour, t)), "2024-01-31 00:00:00.000");
    EXPECT_EQ(TrimTime(tpNone, t), t);
    // before the epoch the time of day still counts away from zero
    const TDateTime old = DT(1899, 12, 29, 6, 30);
    // This moment is stored as about -1.2708: day -1, with the fraction counting forward from
    // midnight. Trimming must give -1.25; rounding down to a lower number would land on a later
    // time of day.
    EXPECT_EQ(Iso(TrimTime(tpMinute, old)), "1899-12-29 06:00:00.000");
}

TEST(HbDateUtils, DigitDates)
{
    TDateTime d;
    ASSERT_TRUE(TryStrDigitToDateTime("20240131", d, dtpDay));
    EXPECT_EQ(Iso(d), "2024-01-31 00:00:00.000");
    // After the year and the month one digit is left, which is read as day 3. With six digits
    // nothing is left for the day, and parsing fails.
    ASSERT_TRUE(TryStrDigitToDateTime("2024013", d, dtpDay));
    EXPECT_EQ(Iso(d), "2024-01-03 00:00:00.000");
    EXPECT_FALSE(TryStrDigitToDateTime("202401", d, dtpDay));
    EXPECT_FALSE(TryStrDigitToDateTime("20241301", d, dtpDay));
    // A year alone is refused even when dtpYear is the precision asked for.
    EXPECT_FALSE(TryStrDigitToDateTime("2024", d, dtpYear));
    EXPECT_FALSE(TryStrDigitToDateTime("2024ab01", d, dtpDay));
    ASSERT_TRUE(TryStrDigitToDateTime("20240131235958123", d, dtpMilliSecond));
    EXPECT_EQ(Iso(d), "2024-01-31 23:59:58.123");
    ASSERT_TRUE(TryStrDigitToDateTime("20240131235958123", d, dtpMinute));  // seconds not read
    EXPECT_EQ(Iso(d), "2024-01-31 23:59:00.000");
    // Text that cannot be parsed gives back the caller's default instead of raising.
    EXPECT_EQ(StrDigitToDateTimeDef("x", dtpDay, TDateTime(7)), TDateTime(7));
}

TEST(HbDateUtils, Intervals)
{
    // As an interval the value is a plain signed number of days, so -1.5 * 1440 = -2160 minutes;
    // the rule for dates before the epoch does not apply.
    EXPECT_EQ(IntervalFromDateTime(iuMinute, TDateTime(-1.5)), -2160);
    EXPECT_EQ(IntervalFromDateTime(iuSecond, TDateTime(1.5)), 129600);
    // Unfinished units are dropped towards zero: 1.99 * 24 = 47.76 gives 47, and -2.9 days gives
    // -2, not -3.
    EXPECT_EQ(IntervalFromDateTime(iuHour, TDateTime(1.99)), 47);
    EXPECT_EQ(IntervalFromDateTime(iuDay, TDateTime(-2.9)), -2);
    EXPECT_DOUBLE_EQ(IntervalToDateTime(iuHour, 25).Value, 1.0 + 1.0 / 24);
    EXPECT_DOUBLE_EQ(IntervalToDateTime(iuMinute, -90).Value, -(1.5 / 24));
    // large values stay exact: beyond 2^32 seconds and beyond 65,536 days
    EXPECT_EQ(IntervalFromDateTime(iuSecond, TDateTime(100000)), 8640000000LL);
    EXPECT_DOUBLE_EQ(IntervalToDateTime(iuDay, 70000).Value, 70000.0);
    EXPECT_DOUBLE_EQ(IntervalToDateTime(iuSecond, 8640000000LL).Value, 100000.0);
    // 5000000000 / 86400 has no exact floating-point value, so the way back must absorb the
    // rounding; plain truncation could lose a second.
    EXPECT_EQ(IntervalFromDateTime(iuSecond, IntervalToDateTime(iuSecond, 5000000000LL)), 5000000000LL);
    EXPECT_THROW(IntervalFromDateTime(THbIntervalUnit(9), TDateTime(1)), Exception);
}

TEST(HbDateUtils, IntervalRecord)
{
    // The parts are weighted from the largest unit down: 1 * 3600 + 2 * 60 + 5 = 3725.
    const THbInterval i = THbInterval::Parse("1:02:05", iuHour, iuSecond);
    EXPECT_EQ(i.Seconds, 3725);
    EXPECT_EQ(i.ToString(iuHour, iuSecond), "1:02:05");
    // The largest unit takes the whole rest and may pass its usual limit: 90061 = 25 * 3600 + 60 +
    // 1, so 25 hours and no days.
    EXPECT_EQ(THbInterval::Create(iuSecond, 90061).ToString(iuHour, iuSecond), "25:01:01");
    EXPECT_EQ(THbInterval::Create(iuSecond, 90061).ToString(iuHour, iuMinute), "25:01");
    // The last argument turns on grouping of thousands with a no-break space. Parse must accept
    // that character again: 1500 minutes * 60 = 90000 seconds.
    EXPECT_EQ(THbInterval::Create(iuHour, 1500).ToString(iuHour, iuHour, true), QString("1") + QChar(0xA0) + "500");
    EXPECT_EQ(THbInterval::Parse(QString("1") + QChar(0xA0) + "500", iuMinute, iuMinute).Seconds, 90000);
    EXPECT_EQ(THbInterval::Create(iuDay, 3).ValueIn(iuHour), 72);
    EXPECT_THROW(THbInterval::Parse("1:x", iuHour, iuMinute), HbConvertError);
    EXPECT_EQ(FormatInterval(TDateTime(1.5), iuHour, iuMinute), "36:00");
}

// One minus sign in front covers the whole interval. In -0:05 the leading number is zero and
// cannot carry the sign by itself, so both writing and reading have to treat the sign apart from
// the parts.
TEST(HbDateUtils, NegativeIntervalReadsBackAsWritten)
{
    struct Case { int64_t seconds; THbIntervalUnit max, min; const char* text; };
    const Case cases[] = {
        {-65 * 60, iuHour, iuMinute, "-1:05"},
        {-5 * 60, iuHour, iuMinute, "-0:05"},
        {-3725, iuHour, iuSecond, "-1:02:05"},
        {-90061, iuDay, iuSecond, "-1:01:01:01"},
        {-120, iuMinute, iuMinute, "-2"},
    };
    for (const Case& c : cases) {
        const THbInterval i = THbInterval::Create(iuSecond, c.seconds);
        EXPECT_EQ(i.ToString(c.max, c.min), c.text);
        EXPECT_EQ(THbInterval::Parse(c.text, c.max, c.min).Seconds, c.seconds) << c.text;
    }
    EXPECT_EQ(THbInterval::Parse(" -1:05", iuHour, iuMinute).Seconds, -65 * 60);
    EXPECT_EQ(THbInterval::FromDateTime(TDateTime(0.5)).ToDateTime(), TDateTime(0.5));
}

TEST(HbDateUtils, AddUnitsAndRanges)
{
    EXPECT_EQ(Iso(DateTimeAddUnits(90, dtpMinute, DT(2024, 5, 3, 23, 0))), "2024-05-04 00:30:00.000");
    // A month has no fixed length, and with dtpMonth the moment comes back unchanged.
    EXPECT_EQ(DateTimeAddUnits(3, dtpMonth, DT(2024, 5, 3)), DT(2024, 5, 3));
    // The order of the two moments does not matter. With false both end days count, so 1 to 3 May
    // gives 3; with true the result is the bare difference, 2.
    EXPECT_DOUBLE_EQ(DateTimeRangeLength(false, dtpDay, DT(2024, 5, 3), DT(2024, 5, 1)).Value, 3.0);
    EXPECT_DOUBLE_EQ(DateTimeRangeLength(true, dtpDay, DT(2024, 5, 3), DT(2024, 5, 1)).Value, 2.0);
    EXPECT_EQ(NoLimitDate(), DT(5000, 1, 1));
}

TEST(HbDateUtils, Periods)
{
    THbTimePeriod p(DT(2024, 5, 1), DT(2024, 5, 3));
    try {
        p.Update(DT(2024, 5, 4), DT(2024, 5, 2));
        FAIL();
    } catch (const ERangeError& e) {
        EXPECT_TRUE(e.Message().startsWith("Nieprawidłowy zakres czasu: "));
    }
    // A refused update must leave both ends as they were, so the range has to be checked before
    // either end is stored.
    EXPECT_EQ(p.DateTimeFrom(), DT(2024, 5, 1));
    EXPECT_EQ(p.DateTimeTo(), DT(2024, 5, 3));
    EXPECT_THROW(p.SetDateTimeFrom(DT(2024, 5, 9)), ERangeError);
    EXPECT_EQ(p.DateTimeFrom(), DT(2024, 5, 1));
    EXPECT_TRUE(p.Contains(DT(2024, 5, 3)));
    // Both ends belong to a period, so sharing the single moment 3 May is enough to intersect.
    EXPECT_TRUE(p.IntersectWith(THbTimePeriod(DT(2024, 5, 3), DT(2024, 5, 9))));
    EXPECT_FALSE(p.IntersectWith(THbTimePeriod(DT(2024, 5, 4), DT(2024, 5, 9))));
    EXPECT_TRUE(p.IntersectWith(THbTimePeriod(DT(2024, 5, 2), DT(2024, 5, 2))));
}

TEST(HbDateUtils, PeriodSetsMerge)
{
    THbTimePeriods set;
    set.AddPeriod(DT(2024, 5, 2, 8), DT(2024, 5, 5));
    set.AddPeriod(DT(2024, 5, 1), DT(2024, 5, 3));
    EXPECT_EQ(set.Count(), 2);  // kept apart without Combined
    set.SetCombined(true);
    // Turning merging on also works on periods already held, whatever order they were added in: 1
    // to 3 May overlaps 2 May 08:00 to 5 May.
    ASSERT_EQ(set.Count(), 1);
    EXPECT_EQ(set.Items(0)->DateTimeFrom(), DT(2024, 5, 1));
    EXPECT_EQ(set.Items(0)->DateTimeTo(), DT(2024, 5, 5));

    THbTimePeriods days;
    days.SetGranularity(dtpDay);
    days.SetCombined(true);
    days.AddPeriod(DT(2024, 5, 1, 10), DT(2024, 5, 3, 18));  // cut to whole days
    days.AddPeriod(DT(2024, 5, 4), DT(2024, 5, 6));
    // Neighbouring days stay two periods, since 3 May and 4 May are different moments and the
    // periods do not touch.
    ASSERT_EQ(days.Count(), 2);
    EXPECT_EQ(days.Items(0)->DateTimeTo(), DT(2024, 5, 3));
    EXPECT_DOUBLE_EQ(days.Length(false).Value, 6.0);  // 3 + 3 days, both ends counted
    EXPECT_DOUBLE_EQ(days.RangeLength(dtpDay, false).Value, 6.0);
    TDateTime from, to;
    days.Range(from, to);
    EXPECT_EQ(from, DT(2024, 5, 1));
    EXPECT_EQ(to, DT(2024, 5, 6));

    THbTimePeriods hours;
    hours.SetGranularity(dtpHour);
    hours.SetCombined(true);
    hours.AddPeriod(DT(2024, 5, 1, 8), DT(2024, 5, 1, 10));
    hours.AddPeriod(DT(2024, 5, 1, 10, 30), DT(2024, 5, 1, 12));
    // Cutting to hours moves 10:30 back to 10:00, which touches the end of the first period, so
    // the two join into 8:00 to 12:00.
    EXPECT_EQ(hours.Count(), 1);
    EXPECT_TRUE(hours.Contains(DT(2024, 5, 1, 11)));

    THbTimePeriods empty;
    EXPECT_DOUBLE_EQ(empty.RangeLength(dtpDay, false).Value, 0.0);
    EXPECT_THROW(GranularityTrimPart(dtpMonth), Exception);
}

TEST(HbDateUtils, CurrentDateTimeService)
{
    RegisterHbDateUtilsTypes();
    IPtr<IHbCurrentDateTime> a = ServiceLocator::GetService<IHbCurrentDateTime>();
    IPtr<IHbCurrentDateTime> b = ServiceLocator::GetService<IHbCurrentDateTime>();
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);  // one object for the program
    // Reading the clock before and after brackets the service's answer, as two readings cannot be
    // expected to be equal.
    const TDateTime before = Now();
    const TDateTime now = a->GetNow();
    EXPECT_GE(now.Value, before.Value);
    EXPECT_LE(now.Value, Now().Value);
    EXPECT_EQ(a->GetDate(), DateOf(now));
    IPtr<IHbGetDateTime> g = a->GetDateTimeIntf();
    ASSERT_TRUE(g);
    // Interface pointers of different types may hold different addresses within one object, so
    // both are brought to TObject before comparing.
    EXPECT_EQ(dynamic_cast<TObject*>(g.get()), dynamic_cast<TObject*>(a.get()));
    EXPECT_GE(g->Getter()->GetValue().Value, now.Value);
}
