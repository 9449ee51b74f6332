// FormatDateTime and the text-to-date conversions.
#include "platform/rtl/Format.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ResStrings.h"
#include <cmath>

namespace {

// Pads with zeros on the left up to width and never cuts a longer number: 7 at width 2 gives "07".
QString Pad(int v, int width) { return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0')); }

// Looks only to the right of from, so a marker placed before the hour in the format leaves that
// hour on the 24-hour clock.
bool HasAmPmAhead(const QString& f, int from)
{
    QString rest = f.mid(from);
    return rest.contains(QLatin1String("am/pm"), Qt::CaseInsensitive) ||
           rest.contains(QLatin1String("a/p"), Qt::CaseInsensitive) ||
           rest.contains(QLatin1String("ampm"), Qt::CaseInsensitive);
}

// Walks the format from left to right and adds to out. Each case measures its own run of letters
// and must move i past it, or the loop would not end. The specifiers that stand for a whole date
// or time call this method again with a format taken from fs.
void Append(QString& out, const QString& format, TDateTime dt, const TFormatSettings& fs, int depth)
{
    // The formats in fs may themselves hold c, t or ddddd. The first call has depth 0 and
    // expansion stops after two nested levels, so a ShortDateFormat that contains "ddddd" cannot
    // recurse without end.
    if (depth > 2) return;
    int year, month, day, hour, min, sec, msec;
    DecodeDateTime(dt, year, month, day, hour, min, sec, msec);
    const int n = format.size();
    QChar lastToken = u' ';
    bool use12 = false;
    int i = 0;
    // Length of the run starting at i, in either letter case; ch has to be passed in upper case
    // for the comparison to match.
    auto count = [&](QChar ch) {
        int k = 0;
        while (i + k < n && format[i + k].toUpper() == ch) ++k;
        return k;
    };
    while (i < n) {
        QChar c = format[i];
        QChar token = c.toUpper();
        if (token >= u'A' && token <= u'Z') {
            // Only letters update lastToken, so the colon in "hh:mm" does not hide the hour and mm
            // becomes minutes. The rewritten N is what gets remembered, so a later m run in the
            // same format means the month again.
            if (token == u'M' && lastToken == u'H') token = u'N';
            lastToken = token;
        }
        switch (token.unicode()) {
        case u'Y': {
            int k = count(u'Y');
            // One or two letters give the year within its century, 2005 as "05"; three or more
            // give four digits.
            out += k <= 2 ? Pad(year % 100, 2) : Pad(year, 4);
            i += k;
            break;
        }
        case u'G': case u'E': {  // era: the plain year here
            int k = count(token);
            out += QString::number(year);
            i += k;
            break;
        }
        case u'M': {
            int k = count(u'M');
            if (k == 1) out += QString::number(month);
            else if (k == 2) out += Pad(month, 2);
            else if (k == 3) out += fs.ShortMonthNames[month - 1];
            else out += fs.LongMonthNames[month - 1];
            i += k;
            break;
        }
        case u'D': {
            int k = count(u'D');
            // The name arrays start at Sunday with index 0, hence DayOfWeek less one. Five letters
            // expand the short date format, six or more the long one.
            if (k == 1) out += QString::number(day);
            else if (k == 2) out += Pad(day, 2);
            else if (k == 3) out += fs.ShortDayNames[DayOfWeek(dt) - 1];
            else if (k == 4) out += fs.LongDayNames[DayOfWeek(dt) - 1];
            else if (k == 5) Append(out, fs.ShortDateFormat, dt, fs, depth + 1);
            else Append(out, fs.LongDateFormat, dt, fs, depth + 1);
            i += k;
            break;
        }
        case u'H': {
            int k = count(u'H');
            use12 = HasAmPmAhead(format, i + k);
            int h = hour;
            // On the 12-hour clock 0 and 12 both show as 12, and 13 shows as 1. The hour variable
            // itself stays unchanged because the am/pm cases still test it against 12.
            if (use12) { h = hour % 12; if (h == 0) h = 12; }
            out += k == 1 ? QString::number(h) : Pad(h, 2);
            i += k;
            break;
        }
        case u'N': {
            // The run may be written with n or with m, since m after an hour arrives here too, so
            // both letters count. It stops at two; further letters are read as a new specifier.
            int k = 0;
            while (i + k < n && (format[i + k].toUpper() == u'N' || format[i + k].toUpper() == u'M') && k < 2) ++k;
            out += k == 1 ? QString::number(min) : Pad(min, 2);
            i += k;
            break;
        }
        case u'S': {
            int k = count(u'S');
            out += k == 1 ? QString::number(sec) : Pad(sec, 2);
            i += k;
            break;
        }
        case u'Z': {
            int k = count(u'Z');
            // 7 milliseconds give "7" for a single z and "007" for a longer run.
            out += k == 1 ? QString::number(msec) : Pad(msec, 3);
            i += k;
            break;
        }
        case u'T': {
            int k = count(u'T');
            Append(out, k == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, dt, fs, depth + 1);
            i += k;
            break;
        }
        case u'C': {
            Append(out, fs.ShortDateFormat, dt, fs, depth + 1);
            // An exact midnight prints the date alone, without the blank and the time.
            if (hour || min || sec || msec) {
                out += u' ';
                Append(out, fs.LongTimeFormat, dt, fs, depth + 1);
            }
            i += 1;
            break;
        }
        case u'A': {
            QString rest = format.mid(i);
            if (rest.startsWith(QLatin1String("am/pm"), Qt::CaseInsensitive)) {
                QString s = hour >= 12 ? QStringLiteral("pm") : QStringLiteral("am");
                // The case of the marker's first letter decides the case of the output: "AM/PM"
                // gives "PM", "am/pm" gives "pm".
                if (rest[0].isUpper()) s = s.toUpper();
                out += s;
                i += 5;
            } else if (rest.startsWith(QLatin1String("a/p"), Qt::CaseInsensitive)) {
                QString s = hour >= 12 ? QStringLiteral("p") : QStringLiteral("a");
                if (rest[0].isUpper()) s = s.toUpper();
                out += s;
                i += 3;
            } else if (rest.startsWith(QLatin1String("ampm"), Qt::CaseInsensitive)) {
                out += hour >= 12 ? fs.TimePMString : fs.TimeAMString;
                i += 4;
            } else {
                // An a that starts none of the three markers is copied as plain text.
                out += c;
                i += 1;
            }
            break;
        }
        case u'/':
            out += fs.DateSeparator;
            ++i;
            break;
        case u':':
            out += fs.TimeSeparator;
            ++i;
            break;
        case u'"': case u'\'': {
            // The literal ends at the same kind of quote that opened it, so the other kind can
            // appear inside. Without a closing quote the rest of the format is copied, and i ends
            // past n, which stops the loop.
            int j = i + 1;
            while (j < n && format[j] != c) out += format[j++];
            i = j + 1;
            break;
        }
        default:
            out += c;
            ++i;
        }
    }
}

// Numbers of a date or time text, split on the given separator (and blanks).
QList<int> Numbers(const QString& s, QChar sep, bool& ok)
{
    QList<int> r;
    ok = true;
    for (const QString& part : s.split(sep)) {
        QString p = part.trimmed();
        // An empty part fails the whole text, so "2024--05" and an empty string are both refused.
        // Blanks around a number are trimmed, but a blank or a sign within a part is not a digit
        // and fails too.
        bool good = !p.isEmpty();
        for (QChar c : p) if (!c.isDigit()) good = false;
        if (!good) { ok = false; return r; }
        r << p.toInt();
    }
    return r;
}

} // namespace

QString FormatDateTime(const QString& format, TDateTime dt, const TFormatSettings& fs)
{
    QString out;
    Append(out, format.isEmpty() ? QStringLiteral("c") : format, dt, fs, 0);
    return out;
}

QString FormatDateTime(const QString& format, TDateTime dt) { return FormatDateTime(format, dt, FormatSettings()); }
QString DateToStr(TDateTime dt, const TFormatSettings& fs) { return FormatDateTime(QStringLiteral("ddddd"), dt, fs); }
QString DateToStr(TDateTime dt) { return DateToStr(dt, FormatSettings()); }
QString TimeToStr(TDateTime dt, const TFormatSettings& fs) { return FormatDateTime(QStringLiteral("tt"), dt, fs); }
QString TimeToStr(TDateTime dt) { return TimeToStr(dt, FormatSettings()); }
QString DateTimeToStr(TDateTime dt, const TFormatSettings& fs) { return FormatDateTime(QStringLiteral("c"), dt, fs); }
QString DateTimeToStr(TDateTime dt) { return DateTimeToStr(dt, FormatSettings()); }

bool TryStrToDate(const QString& s, TDateTime& value, const TFormatSettings& fs)
{
    bool ok;
    QList<int> nums = Numbers(s.trimmed(), fs.DateSeparator, ok);
    // Two numbers are accepted as a date without its year.
    if (!ok || nums.size() < 2 || nums.size() > 3)
        return false;
    // order of y, m, d in the short date format
    QString order;
    // Keeps the first occurrence of each letter: "dd.mm.yyyy" gives "dmy".
    for (QChar c : fs.ShortDateFormat.toLower())
        if ((c == u'y' || c == u'm' || c == u'd') && !order.contains(c)) order += c;
    if (order.size() != 3) order = QStringLiteral("ymd");
    int y = 0, m = 0, d = 0;
    bool yearGiven = nums.size() == 3;
    int yearDigits = 4;
    if (yearGiven) {
        for (int k = 0; k < 3; ++k) {
            if (order[k] == u'y') {
                y = nums[k];
                // The digits are counted in the text because the number has lost its leading
                // zeros: "05" is a short year, "0005" is the year 5.
                QString part = s.trimmed().split(fs.DateSeparator)[k].trimmed();
                yearDigits = part.size();
            } else if (order[k] == u'm') m = nums[k];
            else d = nums[k];
        }
    } else {
        // Month and day keep their relative order once y is removed, and the current year is
        // filled in.
        QString md = order;
        md.remove(u'y');
        for (int k = 0; k < 2; ++k) (md[k] == u'm' ? m : d) = nums[k];
        y = YearOf(Now());
    }
    if (yearGiven && yearDigits <= 2) {
        int cur = YearOf(Now());
        // Places a short year in the hundred years starting at pivot. With a current year of 2024
        // and a window of 50, pivot is 1974: 80 becomes 1980, while 30 first becomes 1930, lies
        // below pivot and moves to 2030. A window of 0 just takes the current century.
        int pivot = cur - fs.TwoDigitYearCenturyWindow;
        y += (pivot / 100) * 100;
        if (fs.TwoDigitYearCenturyWindow > 0 && y < pivot) y += 100;
    }
    return TryEncodeDate(y, m, d, value);
}

bool TryStrToDate(const QString& s, TDateTime& value) { return TryStrToDate(s, value, FormatSettings()); }

bool TryStrToTime(const QString& s, TDateTime& value, const TFormatSettings& fs)
{
    QString t = s.trimmed();
    // The suffix from the settings is tried before the plain English one, and an empty setting is
    // skipped because every text ends with it. AM is looked for only when no PM was found.
    bool pm = false, am = false;
    for (const QString& suffix : {fs.TimePMString, QStringLiteral("PM")})
        if (!suffix.isEmpty() && t.endsWith(suffix, Qt::CaseInsensitive)) { pm = true; t.chop(suffix.size()); t = t.trimmed(); break; }
    if (!pm)
        for (const QString& suffix : {fs.TimeAMString, QStringLiteral("AM")})
            if (!suffix.isEmpty() && t.endsWith(suffix, Qt::CaseInsensitive)) { am = true; t.chop(suffix.size()); t = t.trimmed(); break; }
    int msec = 0;
    int dot = t.indexOf(u'.');
    if (dot < 0) dot = t.indexOf(fs.DecimalSeparator);
    // A fraction is split off only when two time separators show that seconds are present.
    if (dot > 0 && t.count(fs.TimeSeparator) >= 2) {
        QString ms = t.mid(dot + 1);
        t.truncate(dot);
        bool k;
        // The digits are a count of milliseconds, not a decimal fraction: ".5" means 5 ms.
        msec = ms.toInt(&k);
        if (!k) return false;
    }
    bool ok;
    QList<int> nums = Numbers(t, fs.TimeSeparator, ok);
    if (!ok || nums.isEmpty() || nums.size() > 3) return false;
    // Missing minutes and seconds count as zero, so "7" is seven o'clock.
    int h = nums[0], m = nums.size() > 1 ? nums[1] : 0, sec = nums.size() > 2 ? nums[2] : 0;
    if (pm || am) {
        if (h < 1 || h > 12) return false;
        // The remainder maps 12 to 0 before the afternoon shift: 12 AM gives 0, 12 PM gives 12 and
        // 1 PM gives 13.
        h = h % 12 + (pm ? 12 : 0);
    }
    return TryEncodeTime(h, m, sec, msec, value);
}

bool TryStrToDateTime(const QString& s, TDateTime& value, const TFormatSettings& fs)
{
    QString t = s.trimmed();
    int sp = t.indexOf(u' ');
    // Without a blank the text is a date or a time alone; the date is tried first.
    if (sp < 0) {
        if (TryStrToDate(t, value, fs)) return true;
        return TryStrToTime(t, value, fs);
    }
    // Both halves are parsed into locals, so value is not touched when either of them fails.
    TDateTime d, tm;
    if (!TryStrToDate(t.left(sp), d, fs) || !TryStrToTime(t.mid(sp + 1), tm, fs))
        return false;
    // In a TDateTime before day zero the fraction still counts forward from midnight, so the time
    // is subtracted: day -1 at 06:00 is -1.25, not -0.75.
    value = TDateTime(d.Value >= 0 ? d.Value + tm.Value : d.Value - tm.Value);
    return true;
}

bool TryStrToDateTime(const QString& s, TDateTime& value) { return TryStrToDateTime(s, value, FormatSettings()); }

TDateTime StrToDate(const QString& s)
{
    TDateTime v;
    // Parses with the global settings; a refusal becomes an exception that quotes the text as it
    // was passed in.
    if (!TryStrToDate(s, v))
        throw EConvertError(RtlResStringArg(SInvalidDateId, SInvalidDate, s));
    return v;
}

TDateTime StrToDateTime(const QString& s)
{
    TDateTime v;
    if (!TryStrToDateTime(s, v))
        throw EConvertError(RtlResStringArg(SInvalidDateTimeId, SInvalidDateTime, s));
    return v;
}
