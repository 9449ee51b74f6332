#pragma once
// Date and time routines of rail documents: formatting in which the hours of
// the day run from 1 to 24, truncation of a time, digit-string dates,
// intervals in seconds, minutes, hours or days, and mergeable time periods.

#include "framework/HbClassLists.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtti/Classes.h"
#include <QList>
#include <QString>
#include <cstdint>

enum TTrimTimeParts { tpNone, tpMillisecond, tpSecond, tpMinute, tpHour };
enum THbDateTimeParts { dtpMilliSecond, dtpSecond, dtpMinute, dtpHour, dtpDay, dtpMonth, dtpYear };
using THbTimePeriodGranularity = THbDateTimeParts;  // dtpMilliSecond .. dtpDay
enum THbIntervalUnit { iuSecond, iuMinute, iuHour, iuDay };

// The date that stands for "no limit" in report functions: 5000-01-01.
TDateTime NoLimitDate();

// The platform's formatting, except that without a 12-hour specifier the hour
// is printed increased by one (1..24) and minutes, seconds and milliseconds
// as zero; the date stays the value's date.
QString DateTimeToString24(const QString& AFormat, TDateTime ADateTime, const TFormatSettings& AFormatSettings);
QString FormatDateTime24(const QString& AFormat, TDateTime ADateTime);

// The value with APart and all smaller parts of the time set to zero.
TDateTime TrimTime(TTrimTimeParts APart, TDateTime ADateTime);

// "yyyymmddhhnnsszzz" read from the year down to ALastPart.
bool TryStrDigitToDateTime(const QString& AText, TDateTime& ADateTime, THbDateTimeParts ALastPart);
TDateTime StrDigitToDateTimeDef(const QString& AText, THbDateTimeParts ALastPart, TDateTime ADefault);

// Seconds in a unit; raises "Interval unit: %s not supported." for others.
int64_t IntervalUnitSeconds(THbIntervalUnit AUnit);
// Whole units of a date-time difference (negative for a negative value),
// counted in 64 bits.
int64_t IntervalFromDateTime(THbIntervalUnit AUnit, TDateTime ADateTime);
TDateTime IntervalToDateTime(THbIntervalUnit AUnit, int64_t AValue);

struct THbInterval {
    int64_t Seconds = 0;
    THbIntervalUnit Unit = iuSecond;

    static THbInterval Create(THbIntervalUnit AUnit, int64_t AValue);
    static THbInterval FromDateTime(TDateTime ADateTime, THbIntervalUnit AUnit = iuSecond);
    TDateTime ToDateTime() const;
    int64_t ValueIn(THbIntervalUnit AUnit) const;
    int64_t ValueInUnit() const { return ValueIn(Unit); }
    // Numbers separated by the time separator, the first in AFromUnit, each
    // next in the next smaller unit; raises HbConvertError on a bad number.
    static THbInterval Parse(const QString& AText, THbIntervalUnit AFromUnit, THbIntervalUnit AToUnit);
    // "25:01:01" for 90,061 seconds from hours to seconds.
    QString ToString(THbIntervalUnit AMaxUnit, THbIntervalUnit AMinUnit, bool AThousands = false) const;
};

QString FormatInterval(TDateTime ADateTime, THbIntervalUnit AMaxUnit, THbIntervalUnit AMinUnit);
TDateTime DateTimeAddUnits(int64_t ANumber, THbDateTimeParts AUnit, TDateTime ADateTime);
// One unit of a granularity as a date-time difference; raises
// "Unsupported part of time: %s" for month and year.
TDateTime DateTimePartLength(THbDateTimeParts AUnit);
// ATo - AFrom, plus one unit unless AAbsoluteValue (both ends counted).
TDateTime DateTimeRangeLength(bool AAbsoluteValue, THbDateTimeParts AUnit, TDateTime ATo, TDateTime AFrom);
// The TrimTime part of a granularity; raises "Unsupported part of time: %s".
TTrimTimeParts GranularityTrimPart(THbTimePeriodGranularity AGranularity);

class THbTimePeriod : public TObject {
    HB_CLASS(THbTimePeriod, TObject)
public:
    THbTimePeriod() = default;
    THbTimePeriod(TDateTime ADateTimeFrom, TDateTime ADateTimeTo);
    TDateTime DateTimeFrom() const { return FDateTimeFrom; }
    TDateTime DateTimeTo() const { return FDateTimeTo; }
    void SetDateTimeFrom(TDateTime AValue) { Update(AValue, FDateTimeTo); }
    void SetDateTimeTo(TDateTime AValue) { Update(FDateTimeFrom, AValue); }
    // Raises ERangeError "Nieprawidłowy zakres czasu: %s > %s" and keeps the
    // old ends when the start would come after the end.
    void Update(TDateTime AFrom, TDateTime ATo);
    bool Contains(TDateTime ADateTime) const;
    bool IntersectWith(const THbTimePeriod& APeriod) const;
    TDateTime Length(bool AAbsoluteValue, THbTimePeriodGranularity AGranularity) const;

private:
    TDateTime FDateTimeFrom;
    TDateTime FDateTimeTo;
};

struct THbTimePeriodComparer {
    int Compare(const THbTimePeriod& ALeft, const THbTimePeriod& ARight) const;
};

class THbTimePeriods : public TObject {
    HB_CLASS(THbTimePeriods, TObject)
public:
    THbTimePeriods() = default;
    ~THbTimePeriods() override;
    THbTimePeriods(const THbTimePeriods&) = delete;
    THbTimePeriods& operator=(const THbTimePeriods&) = delete;

    THbTimePeriod* AddPeriod(TDateTime ADateTimeFrom, TDateTime ADateTimeTo);
    bool Contains(TDateTime ADateTime) const;
    void Clear();
    int Count() const { return int(FItems.size()); }
    THbTimePeriod* Items(int AIndex) const { return FItems.at(AIndex); }
    // Takes the period over and frees the one it replaces.
    void SetItems(int AIndex, THbTimePeriod* AValue);
    bool Combined() const { return FCombined; }
    void SetCombined(bool AValue);
    THbTimePeriodGranularity Granularity() const { return FGranularity; }
    void SetGranularity(THbTimePeriodGranularity AValue) { FGranularity = AValue; }
    TDateTime Length(bool AAbsoluteValue) const;
    void Range(TDateTime& AFrom, TDateTime& ATo) const;
    TDateTime RangeLength(THbDateTimeParts AUnit, bool AAbsoluteValue) const;
    void CombinePeriods();

private:
    bool FCombined = false;
    THbTimePeriodGranularity FGranularity = dtpMilliSecond;
    QList<THbTimePeriod*> FItems;
};

// ---------------------------------------------------------------- the present time

// Services ask for the present time through this interface.
struct IHbCurrentDateTime : virtual IInterface {
    HB_INTERFACE_NAMED(IHbCurrentDateTime)
    virtual TDateTime GetDate() = 0;
    virtual IPtr<IHbGetDateTime> GetDateTimeIntf() = 0;
    virtual TDateTime GetNow() = 0;
};

class THbGenericCurrentDateTime : public THbGetDateTimeBase, public virtual IHbCurrentDateTime {
    HB_CLASS(THbGenericCurrentDateTime, THbGetDateTimeBase)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return THbGetDateTimeBase::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return THbGetDateTimeBase::_AddRef(); }
    int32_t _Release() override { return THbGetDateTimeBase::_Release(); }
    // The platform's current date and time.
    TDateTime GetDateTime() override;
    TDateTime GetDate() override { return THbGetDateTimeBase::GetDate(); }
    IPtr<IHbGetDateTime> GetDateTimeIntf() override { return IPtr<IHbGetDateTime>(this); }
    TDateTime GetNow() override { return GetDateTime(); }
};

// Registers THbGenericCurrentDateTime as the singleton for IHbCurrentDateTime.
void RegisterHbDateUtilsTypes();
