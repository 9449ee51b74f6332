/*
 * Converts, formats and trims dates and lengths of time, and keeps lists of time periods.
 * THbInterval holds whole seconds and reaches other units through IntervalUnitSeconds, cutting off
 * what does not fill a unit. DateTimeToString24 rewrites the format string before the platform
 * prints it. THbTimePeriods owns its periods: AddPeriod trims both ends to the granularity, and
 * while the list is combined CombinePeriods sorts and merges them. Lengths of periods go through
 * DateTimeRangeLength, which can count the last unit as part of the period.
 */
#include "framework/HbDateUtils.h"

#include "framework/HbExcept.h"
#include "framework/HbStrUtils.h"
#include "platform/di/Container.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Misc.h"
#include "platform/rtl/Variant.h"
#include <algorithm>
#include <cmath>

namespace {

QString IntervalUnitName(THbIntervalUnit u)
{
    switch (u) {
    case iuSecond: return QStringLiteral("iuSecond");
    case iuMinute: return QStringLiteral("iuMinute");
    case iuHour: return QStringLiteral("iuHour");
    case iuDay: return QStringLiteral("iuDay");
    }
    // Reached for a number outside the enumeration, so that the error text can still show it.
    return QString::number(int(u));
}

QString DateTimePartName(THbDateTimeParts p)
{
    static const char* names[] = {"dtpMilliSecond", "dtpSecond", "dtpMinute", "dtpHour",
                                  "dtpDay",         "dtpMonth",  "dtpYear"};
    const int i = int(p);
    // The range test keeps a bad enumeration value from reading past the table.
    return i >= 0 && i < 7 ? QString::fromLatin1(names[i]) : QString::number(i);
}

// A date and a time of day put together as the original keeps them: before
// the epoch the time of day counts away from zero.
TDateTime Compose(double date, double time) { return TDateTime(date < 0 ? date - time : date + time); }

bool HasTwelveHourSpecifier(const QString& f)
{
    return f.contains(QLatin1String("am/pm"), Qt::CaseInsensitive) ||
           f.contains(QLatin1String("a/p"), Qt::CaseInsensitive) ||
           f.contains(QLatin1String("ampm"), Qt::CaseInsensitive);
}

// The format with the hour written as a literal (hour + 1) and minute
// specifiers written as "n", so that the platform prints the rest from the
// date alone.
QString Rewrite24(const QString& format, int hour, bool hasTime, const TFormatSettings& fs, int depth)
{
    // The settings' own formats may again contain T or C; this limit ends such an endless
    // expansion with an empty text.
    if (depth > 2)
        return QString();
    QString out;
    const int n = format.size();
    QChar lastToken = u' ';
    int i = 0;
    // Length of the run of one letter from i on, in either case; it does not move i.
    auto count = [&](QChar ch) {
        int k = 0;
        while (i + k < n && format[i + k].toUpper() == ch)
            ++k;
        return k;
    };
    while (i < n) {
        const QChar c = format[i];
        QChar token = c.toUpper();
        if (token >= u'A' && token <= u'Z') {
            // An M after an hour means minutes: in "hh:mm" the colon leaves lastToken at H. The
            // token then becomes N, so a later M is a month again.
            if (token == u'M' && lastToken == u'H')
                token = u'N';
            lastToken = token;
        }
        switch (token.unicode()) {
        case u'H': {
            const int k = count(u'H');
            // Quoted so that the platform copies the number as it is; hour 8 gives "9" for h and
            // "09" for hh.
            const QString h = k == 1 ? QString::number(hour + 1) : QStringLiteral("%1").arg(hour + 1, 2, 10, QLatin1Char('0'));
            out += u'"' + h + u'"';
            i += k;
            break;
        }
        case u'N': {
            // Takes at most two letters, N and M alike, because the token may have been an M in
            // the text.
            int k = 0;
            while (i + k < n && (format[i + k].toUpper() == u'N' || format[i + k].toUpper() == u'M') && k < 2)
                ++k;
            out += QString(k, u'n');
            i += k;
            break;
        }
        case u'T': {
            const int k = count(u'T');
            // A single T stands for the short time format, a longer run for the long one.
            out += Rewrite24(k == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, hour, hasTime, fs, depth + 1);
            i += k;
            break;
        }
        case u'C':
            out += Rewrite24(fs.ShortDateFormat, hour, hasTime, fs, depth + 1);
            // As with the platform's own C, a value without a time of day shows the date alone.
            // The space is quoted to stay literal.
            if (hasTime)
                out += QStringLiteral("\" \"") + Rewrite24(fs.LongTimeFormat, hour, hasTime, fs, depth + 1);
            i += 1;
            break;
        case u'"':
        case u'\'': {
            // Quoted text is copied with its quotes, so letters inside it are not taken for
            // specifiers. A missing closing quote is added, or it would swallow the text appended
            // after it.
            int j = i + 1;
            while (j < n && format[j] != c)
                ++j;
            out += format.mid(i, j + 1 - i);
            if (j >= n)
                out += c;
            i = j + 1;
            break;
        }
        default:
            out += c;
            ++i;
        }
    }
    return out;
}

} // namespace

TDateTime NoLimitDate()
{
    static const TDateTime d = EncodeDate(5000, 1, 1);
    return d;
}

QString DateTimeToString24(const QString& AFormat, TDateTime ADateTime, const TFormatSettings& AFormatSettings)
{
    const QString format = AFormat.isEmpty() ? QStringLiteral("C") : AFormat;
    // what the short forms stand for decides whether the clock has 12 hours
    QString expanded = format;
    // C and T draw on the settings, so an am/pm there counts as well. The test is by letter only
    // and may add the formats needlessly.
    if (format.contains(u'c', Qt::CaseInsensitive) || format.contains(u't', Qt::CaseInsensitive))
        expanded += AFormatSettings.ShortTimeFormat + AFormatSettings.LongTimeFormat;
    // A 12-hour clock needs no rewriting, so the platform gets the full date and time.
    if (HasTwelveHourSpecifier(expanded))
        return FormatDateTime(format, ADateTime, AFormatSettings);
    int hour, min, sec, msec;
    DecodeTime(ADateTime, hour, min, sec, msec);
    const bool hasTime = hour || min || sec || msec;
    const QString rewritten = Rewrite24(format, hour, hasTime, AFormatSettings, 0);
    return FormatDateTime(rewritten, DateOf(ADateTime), AFormatSettings);
}

QString FormatDateTime24(const QString& AFormat, TDateTime ADateTime)
{
    return DateTimeToString24(AFormat, ADateTime, FormatSettings());
}

TDateTime TrimTime(TTrimTimeParts APart, TDateTime ADateTime)
{
    // Returns the value untouched, without a round trip through DecodeTime and EncodeTime.
    if (APart == tpNone)
        return ADateTime;
    int hour, min, sec, msec;
    DecodeTime(ADateTime, hour, min, sec, msec);
    switch (APart) {
    // Each case falls through to the finer parts, so the named part and all below it are cleared:
    // 14:35:20.500 becomes 14:00 with tpMinute and 14:35 with tpSecond.
    case tpHour:
        hour = 0;
        [[fallthrough]];
    case tpMinute:
        min = 0;
        [[fallthrough]];
    case tpSecond:
        sec = 0;
        [[fallthrough]];
    case tpMillisecond:
        msec = 0;
        break;
    default:
        return ADateTime;
    }
    const double date = DateOf(ADateTime);
    return Compose(date, EncodeTime(hour, min, sec, msec));
}

bool TryStrDigitToDateTime(const QString& AText, TDateTime& ADateTime, THbDateTimeParts ALastPart)
{
    struct Part { THbDateTimeParts part; int pos; int len; };
    // Positions count from 1. The table runs from the year down, and the loop relies on that order
    // to stop at ALastPart.
    static const Part parts[] = {{dtpYear, 1, 4},   {dtpMonth, 5, 2},  {dtpDay, 7, 2},         {dtpHour, 9, 2},
                                 {dtpMinute, 11, 2}, {dtpSecond, 13, 2}, {dtpMilliSecond, 15, 3}};
    int values[7] = {0, 0, 0, 0, 0, 0, 0};
    for (int k = 0; k < 7; ++k) {
        const Part& p = parts[k];
        // ALastPart itself is still read; digits after it are ignored. With dtpMinute,
        // "20240315143059" gives 2024-03-15 14:30.
        if (int(p.part) < int(ALastPart))
            break;
        // Parts past the end of the text stay 0. That suits a time of day, but a month or day of 0
        // is no date, so the text must reach the day.
        if (AText.size() < p.pos)
            break;
        if (!TryStrToInt(Copy1(AText, p.pos, p.len), values[k]))
            return false;
    }
    TDateTime date, time;
    if (!TryEncodeDate(values[0], values[1], values[2], date) ||
        !TryEncodeTime(values[3], values[4], values[5], values[6], time))
        return false;
    // Written only on success; on failure the caller's variable keeps its value.
    ADateTime = Compose(date, time);
    return true;
}

TDateTime StrDigitToDateTimeDef(const QString& AText, THbDateTimeParts ALastPart, TDateTime ADefault)
{
    TDateTime r;
    return TryStrDigitToDateTime(AText, r, ALastPart) ? r : ADefault;
}

// ---------------------------------------------------------------- intervals

int64_t IntervalUnitSeconds(THbIntervalUnit AUnit)
{
    // These must stay whole divisors of 86400, since IntervalToDateTime divides a day by them.
    switch (AUnit) {
    case iuSecond: return 1;
    case iuMinute: return 60;
    case iuHour: return 3600;
    case iuDay: return 86400;
    }
    throw Exception(QStringLiteral("Interval unit: %s not supported."), {IntervalUnitName(AUnit)});
}

int64_t IntervalFromDateTime(THbIntervalUnit AUnit, TDateTime ADateTime)
{
    const int64_t unit = IntervalUnitSeconds(AUnit);
    // Works on the magnitude and restores the sign at the end, so -1.25 is minus 30 hours, read as
    // a length and not as a date before the epoch.
    const double a = std::fabs(ADateTime.Value);
    // The bound keeps days * 86400 within 64 bits: 1e14 days make 8.64e18 seconds. It also refuses
    // infinities and NaN, which have no integer form.
    if (!std::isfinite(a) || a > 1e14)
        throw EOverflow(QStringLiteral("Interval out of range: %s"), {ADateTime.Value});
    int64_t days = int64_t(std::floor(a));
    int64_t ms = int64_t(std::llround((a - double(days)) * double(MSecsPerDay)));
    // Rounding may reach a full day, which is carried over so that ms stays below one day.
    if (ms >= MSecsPerDay) {
        ++days;
        ms -= MSecsPerDay;
    }
    const int64_t seconds = days * 86400 + ms / 1000;  // milliseconds are cut off
    // Cut towards zero for both signs: 90 seconds are 1 minute, -90 seconds are -1.
    const int64_t r = seconds / unit;
    return ADateTime.Value < 0 ? -r : r;
}

TDateTime IntervalToDateTime(THbIntervalUnit AUnit, int64_t AValue)
{
    const int64_t unit = IntervalUnitSeconds(AUnit);
    const bool negative = AValue < 0;
    // Negated as unsigned, because the lowest int64_t has no positive counterpart.
    const uint64_t magnitude = negative ? uint64_t(0) - uint64_t(AValue) : uint64_t(AValue);
    // days and the seconds of the last day kept apart so that no product overflows
    const uint64_t perDay = uint64_t(86400 / unit);
    // 30 hours: perDay is 24, so 1 day and 6 * 3600 = 21600 seconds remain, giving 1.25.
    const uint64_t days = magnitude / perDay;
    const uint64_t restSeconds = (magnitude % perDay) * uint64_t(unit);
    const double value = double(days) + double(restSeconds * 1000) / double(MSecsPerDay);
    return TDateTime(negative ? -value : value);
}

THbInterval THbInterval::Create(THbIntervalUnit AUnit, int64_t AValue)
{
    THbInterval r;
    r.Seconds = AValue * IntervalUnitSeconds(AUnit);
    r.Unit = AUnit;
    return r;
}

THbInterval THbInterval::FromDateTime(TDateTime ADateTime, THbIntervalUnit AUnit)
{
    THbInterval r;
    // Seconds holds seconds whatever AUnit is; the unit is only recorded beside it. Milliseconds
    // are lost here.
    r.Seconds = IntervalFromDateTime(iuSecond, ADateTime);
    r.Unit = AUnit;
    return r;
}

TDateTime THbInterval::ToDateTime() const { return IntervalToDateTime(iuSecond, Seconds); }

// Cut towards zero, so 5400 seconds are 1 hour.
int64_t THbInterval::ValueIn(THbIntervalUnit AUnit) const { return Seconds / IntervalUnitSeconds(AUnit); }

THbInterval THbInterval::Parse(const QString& AText, THbIntervalUnit AFromUnit, THbIntervalUnit AToUnit)
{
    THbInterval r;
    r.Unit = AToUnit;
    // The sign belongs to the whole interval, as ToString writes it: "-1:05" is -(1 h 5 min),
    // not -1 h + 5 min. A single number keeps its own sign.
    QString text = Trim(AText);
    const bool negative = AFromUnit != AToUnit && text.startsWith(u'-');
    if (negative)
        text.remove(0, 1);
    const QStringList parts = AFromUnit == AToUnit ? QStringList{text} : text.split(FormatSettings().TimeSeparator);
    // Each part is one unit finer than the one before. From iuHour to iuMinute, "1:05" gives 3600
    // + 300 = 3900 seconds, and a third part would be ignored.
    int unit = int(AFromUnit);
    for (const QString& part : parts) {
        if (unit < int(AToUnit))
            break;
        const int value = HbStrToInt(StripNumberThousandSep(Trim(part)));
        r.Seconds += int64_t(value) * IntervalUnitSeconds(THbIntervalUnit(unit));
        --unit;
    }
    if (negative)
        r.Seconds = -r.Seconds;
    return r;
}

QString THbInterval::ToString(THbIntervalUnit AMaxUnit, THbIntervalUnit AMinUnit, bool AThousands) const
{
    const bool negative = Seconds < 0;
    const int64_t total = negative ? -Seconds : Seconds;
    // The leading unit takes all that is left above it: 108300 seconds from iuHour to iuMinute
    // print as 30:05, not as a day and some hours.
    const int64_t lead = total / IntervalUnitSeconds(AMaxUnit);
    QString r = AThousands ? FormatFloat(QStringLiteral("#,##0"), double(lead)) : QString::number(lead);
    // The sign is added by hand because a lead of 0 has none: -1800 seconds print as -0:30.
    if (negative)
        r.prepend(u'-');
    if (AMaxUnit == AMinUnit)
        return r;
    int64_t rest = total % IntervalUnitSeconds(AMaxUnit);
    // The lower units have two digits each, and what is below AMinUnit is cut off.
    for (int u = int(AMaxUnit) - 1; u >= int(AMinUnit); --u) {
        const int64_t us = IntervalUnitSeconds(THbIntervalUnit(u));
        r += FormatSettings().TimeSeparator + QStringLiteral("%1").arg(rest / us, 2, 10, QLatin1Char('0'));
        rest %= us;
    }
    return r;
}

QString FormatInterval(TDateTime ADateTime, THbIntervalUnit AMaxUnit, THbIntervalUnit AMinUnit)
{
    return THbInterval::FromDateTime(ADateTime).ToString(AMaxUnit, AMinUnit, true);
}

TDateTime DateTimePartLength(THbDateTimeParts AUnit)
{
    switch (AUnit) {
    case dtpMilliSecond: return TDateTime(1.0 / double(MSecsPerDay));
    case dtpSecond: return TDateTime(1.0 / SecsPerDay);
    case dtpMinute: return TDateTime(1.0 / MinsPerDay);
    case dtpHour: return TDateTime(1.0 / HoursPerDay);
    case dtpDay: return TDateTime(1.0);
    // Months and years vary in length, so they have no fixed value to return.
    default:
        throw Exception(QStringLiteral("Unsupported part of time: %s"), {DateTimePartName(AUnit)});
    }
}

TDateTime DateTimeAddUnits(int64_t ANumber, THbDateTimeParts AUnit, TDateTime ADateTime)
{
    // Months and years leave the date as it is. The test also keeps the index below within the
    // five entries of msPer.
    if (AUnit == dtpMonth || AUnit == dtpYear)
        return ADateTime;
    static const int64_t msPer[] = {1, 1000, 60000, 3600000, MSecsPerDay};
    // Adds in whole milliseconds, so no fraction of a day is summed.
    return MSecsToDateTime(DateTimeToMSecs(ADateTime) + ANumber * msPer[int(AUnit)]);
}

TDateTime DateTimeRangeLength(bool AAbsoluteValue, THbDateTimeParts AUnit, TDateTime ATo, TDateTime AFrom)
{
    // The plain difference leaves out the last unit: 08:00 to 08:59 by the minute is 59 minutes,
    // or 60 when AAbsoluteValue is false.
    double r = ATo.Value - AFrom.Value;
    if (!AAbsoluteValue)
        r += DateTimePartLength(AUnit).Value;
    return TDateTime(r);
}

TTrimTimeParts GranularityTrimPart(THbTimePeriodGranularity AGranularity)
{
    // Names the coarsest part to clear, one step finer than the granularity: dtpMinute clears
    // seconds and milliseconds but keeps the minute.
    switch (AGranularity) {
    case dtpMilliSecond: return tpNone;
    case dtpSecond: return tpMillisecond;
    case dtpMinute: return tpSecond;
    case dtpHour: return tpMinute;
    case dtpDay: return tpHour;
    default:
        throw Exception(QStringLiteral("Unsupported part of time: %s"), {DateTimePartName(AGranularity)});
    }
}

// ---------------------------------------------------------------- periods

THbTimePeriod::THbTimePeriod(TDateTime ADateTimeFrom, TDateTime ADateTimeTo) { Update(ADateTimeFrom, ADateTimeTo); }

void THbTimePeriod::Update(TDateTime AFrom, TDateTime ATo)
{
    if (AFrom == FDateTimeFrom && ATo == FDateTimeTo)
        return;
    // Checked before either field is set, so a refused range leaves the old period whole. Equal
    // ends are allowed.
    if (AFrom > ATo)
        throw ERangeError(QStringLiteral("Nieprawidłowy zakres czasu: %s > %s"),
                          {DateTimeToStr(AFrom), DateTimeToStr(ATo)});
    FDateTimeFrom = AFrom;
    FDateTimeTo = ATo;
}

bool THbTimePeriod::Contains(TDateTime ADateTime) const
{
    // Both ends belong to the period.
    return FDateTimeFrom <= ADateTime && ADateTime <= FDateTimeTo;
}

bool THbTimePeriod::IntersectWith(const THbTimePeriod& APeriod) const
{
    // If neither end of this period lies in APeriod, they can only meet when this one encloses
    // APeriod, which the third test finds by its start. Periods that share just an end point
    // intersect.
    return APeriod.Contains(FDateTimeFrom) || APeriod.Contains(FDateTimeTo) || Contains(APeriod.FDateTimeFrom);
}

TDateTime THbTimePeriod::Length(bool AAbsoluteValue, THbTimePeriodGranularity AGranularity) const
{
    return DateTimeRangeLength(AAbsoluteValue, AGranularity, FDateTimeTo, FDateTimeFrom);
}

int THbTimePeriodComparer::Compare(const THbTimePeriod& ALeft, const THbTimePeriod& ARight) const
{
    // Orders by start, then by end; CombinePeriods depends on the start coming first.
    if (ALeft.DateTimeFrom() != ARight.DateTimeFrom())
        return ALeft.DateTimeFrom() < ARight.DateTimeFrom() ? -1 : 1;
    if (ALeft.DateTimeTo() != ARight.DateTimeTo())
        return ALeft.DateTimeTo() < ARight.DateTimeTo() ? -1 : 1;
    return 0;
}

THbTimePeriods::~THbTimePeriods() { Clear(); }

THbTimePeriod* THbTimePeriods::AddPeriod(TDateTime ADateTimeFrom, TDateTime ADateTimeTo)
{
    // Found before the period is created, so an unsupported granularity throws with nothing
    // allocated or added.
    const TTrimTimeParts part = GranularityTrimPart(FGranularity);
    auto* p = new THbTimePeriod(TrimTime(part, ADateTimeFrom), TrimTime(part, ADateTimeTo));
    FItems.append(p);
    if (FCombined)
        CombinePeriods();
    return p;
}

bool THbTimePeriods::Contains(TDateTime ADateTime) const
{
    for (const THbTimePeriod* p : FItems)
        if (p->Contains(ADateTime))
            return true;
    return false;
}

void THbTimePeriods::Clear()
{
    // The list owns its periods, so pointers obtained from it end here.
    qDeleteAll(FItems);
    FItems.clear();
}

void THbTimePeriods::SetItems(int AIndex, THbTimePeriod* AValue)
{
    // The list takes over AValue and frees the period it replaces. Nothing is sorted or merged
    // here.
    THbTimePeriod* old = FItems.at(AIndex);
    // Without this test, storing the same pointer again would free the period still in the list.
    if (old == AValue)
        return;
    FItems[AIndex] = AValue;
    delete old;
}

void THbTimePeriods::SetCombined(bool AValue)
{
    if (AValue == FCombined)
        return;
    // Switching on merges what is already there; switching off only stops later merging and does
    // not split periods again.
    FCombined = AValue;
    if (FCombined)
        CombinePeriods();
}

void THbTimePeriods::CombinePeriods()
{
    const THbTimePeriodComparer cmp;
    // The merge below compares neighbours only, so overlapping periods must first be brought
    // together by their start.
    std::stable_sort(FItems.begin(), FItems.end(),
                     [&](const THbTimePeriod* a, const THbTimePeriod* b) { return cmp.Compare(*a, *b) < 0; });
    const double unit = DateTimePartLength(FGranularity).Value;
    int i = 1;
    while (i < FItems.size()) {
        THbTimePeriod* prev = FItems[i - 1];
        THbTimePeriod* cur = FItems[i];
        // Merges when cur starts inside prev or less than one unit after its end.
        if (prev->Contains(cur->DateTimeFrom()) || prev->DateTimeTo().Value + unit > cur->DateTimeFrom().Value) {
            // The later end wins, since cur may lie wholly inside prev: 10:00-12:00 with
            // 10:30-11:00 keeps 12:00.
            prev->SetDateTimeTo(std::max(prev->DateTimeTo(), cur->DateTimeTo()));
            // The index stays, so the next period is compared with the extended prev. Removing an
            // item does not free it, hence the delete.
            FItems.removeAt(i);
            delete cur;
        } else {
            ++i;
        }
    }
}

TDateTime THbTimePeriods::Length(bool AAbsoluteValue) const
{
    double r = 0;
    // Sums the periods one by one: the extra unit is added for each, and overlaps count twice
    // unless they were merged.
    for (const THbTimePeriod* p : FItems)
        r += p->Length(AAbsoluteValue, FGranularity).Value;
    return TDateTime(r);
}

void THbTimePeriods::Range(TDateTime& AFrom, TDateTime& ATo) const
{
    // An empty list leaves the caller's variables untouched.
    if (FItems.isEmpty())
        return;
    // Goes by the stored order, which CombinePeriods sorts by start.
    AFrom = FItems.first()->DateTimeFrom();
    ATo = FItems.last()->DateTimeTo();
}

TDateTime THbTimePeriods::RangeLength(THbDateTimeParts AUnit, bool AAbsoluteValue) const
{
    if (FItems.isEmpty())
        return TDateTime(0);
    TDateTime from, to;
    Range(from, to);
    // A range with neither end after day zero counts as unset and has no length.
    if (from.Value <= 0 && to.Value <= 0)
        return TDateTime(0);
    // Spans from the first start to the last end, so gaps between periods are included, unlike in
    // Length.
    return DateTimeRangeLength(AAbsoluteValue, AUnit, to, from);
}

// ---------------------------------------------------------------- the present time

TDateTime THbGenericCurrentDateTime::GetDateTime() { return Now(); }

void RegisterHbDateUtilsTypes()
{
    // The same registration that HbCoreFactoriesInitialize makes; as a singleton, one clock object
    // serves the whole container.
    GlobalContainer().RegisterType<IHbCurrentDateTime, THbGenericCurrentDateTime>().AsSingleton();
}
