/*
 * Holds per-class ORM settings and keeps a record's validity period in two forms, dates and Unix
 * times. The read-only flags live in one process-wide table behind a mutex. In the UT record both
 * kinds of setter end in the date setters, which store the date and derive the Unix time from it.
 */
#include "framework/HbmORMotModel.h"

#include "framework/HbDateUtils.h"
#include <QHash>
#include <QMutex>

namespace {

QMutex& FlagsLock()
{
    static QMutex m;
    return m;
}

// Callers must hold FlagsLock for as long as they use the reference.
QHash<TClass, bool>& ReadOnlyFlags()
{
    static QHash<TClass, bool> h;
    return h;
}

} // namespace

bool THbSQLRecord::GetReadOnlyFieldsSupport(TClass cls)
{
    QMutexLocker l(&FlagsLock());
    // Looks up the exact class: a flag set on a base is not seen through its descendants.
    return ReadOnlyFlags().value(cls, false);
}

void THbSQLRecord::SetReadOnlyFieldsSupport(TClass cls, bool value)
{
    QMutexLocker l(&FlagsLock());
    ReadOnlyFlags().insert(cls, value);
}

QString THbSQLRecord::TableName(TClass cls)
{
    auto* a = cls ? cls->FindAttribute<THbTableNameAttribute>() : nullptr;
    return a ? a->Name() : QString();
}

void THbCustomSQLRecordTemporal::SetPeriod(TDateTime dateFrom, TDateTime dateTo)
{
    // Replaced before the comparison: with a start of 45000, an end of 0 would otherwise count as
    // earlier and raise. Equal dates are accepted.
    if (dateTo.Value == 0)
        dateTo = NoLimitDate();
    if (dateTo < dateFrom)
        throw EArgumentException(QStringLiteral("DateTo < DateFrom"));
    FDateFrom = dateFrom;
    FDateTo = dateTo;
}

void THbCustomSQLRecordTemporalUT::SetDateFrom(TDateTime value)
{
    THbCustomSQLRecordTemporal::SetDateFrom(value);
    FDateFromUT = SynDateTimeToUnixTime(value);
}

void THbCustomSQLRecordTemporalUT::SetDateTo(TDateTime value)
{
    THbCustomSQLRecordTemporal::SetDateTo(value);
    FDateToUT = SynDateTimeToUnixTime(value);
}

// An equal value returns early and leaves the date alone. Otherwise SetDateFrom recomputes
// FDateFromUT from the converted date, so the round trip decides the final value.
void THbCustomSQLRecordTemporalUT::SetDateFromUT(int64_t value)
{
    if (value == FDateFromUT)
        return;
    FDateFromUT = value;
    SetDateFrom(SynUnixTimeToDateTime(value));
}

void THbCustomSQLRecordTemporalUT::SetDateToUT(int64_t value)
{
    if (value == FDateToUT)
        return;
    FDateToUT = value;
    SetDateTo(SynUnixTimeToDateTime(value));
}

bool THbCustomSQLRecordTemporalUT::CreateIndex4DateFromToUT(TClass cls, TSQLRestServer* server,
                                                            const RawUTF8& indexName)
{
    return server->CreateSQLIndex(cls, {"DateFromUT", "DateToUT"}, false, indexName);
}

void RegisterHbmORMotModelTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    ClassRegistrar<TSQLRecord>().Property<int64_t>(QStringLiteral("ID"), &TSQLRecord::ID, &TSQLRecord::SetID);
    ClassRegistrar<THbSQLRecord>();
    // The setters are virtual, so DateFrom set through this pointer on a UT record also updates
    // its Unix time.
    ClassRegistrar<THbCustomSQLRecordTemporal>()
        .Property<TDateTime>(QStringLiteral("DateFrom"), &THbCustomSQLRecordTemporal::DateFrom,
                             &THbCustomSQLRecordTemporal::SetDateFrom)
        .Property<TDateTime>(QStringLiteral("DateTo"), &THbCustomSQLRecordTemporal::DateTo,
                             &THbCustomSQLRecordTemporal::SetDateTo);
    ClassRegistrar<THbCustomSQLRecordTemporalUT>()
        .Property<int64_t>(QStringLiteral("DateFromUT"), &THbCustomSQLRecordTemporalUT::DateFromUT,
                           &THbCustomSQLRecordTemporalUT::SetDateFromUT)
        .Property<int64_t>(QStringLiteral("DateToUT"), &THbCustomSQLRecordTemporalUT::DateToUT,
                           &THbCustomSQLRecordTemporalUT::SetDateToUT);
    ClassRegistrar<THbCustomSQLRecordTemporalUTItemBase>().Property<int64_t>(
        QStringLiteral("MainId"), &THbCustomSQLRecordTemporalUTItemBase::MainId,
        &THbCustomSQLRecordTemporalUTItemBase::SetMainId);
}
