#pragma once
// Bases of ORM records: a per-class read-only-fields flag and table name,
// and records with a validity period (dates and their Unix times).

#include "framework/MsgLayer.h"
#include "platform/rtl/DateTime.h"

// The table name of a record class, when it differs from the class's own.
class THbTableNameAttribute : public TCustomAttribute {
public:
    explicit THbTableNameAttribute(const QString& name) : FName(name) {}
    QString AttributeName() const override { return QStringLiteral("THbTableNameAttribute"); }
    const QString& Name() const { return FName; }

private:
    QString FName;
};

class THbSQLRecord : public TSQLRecord {
    HB_CLASS(THbSQLRecord, TSQLRecord)
public:
    THbSQLRecord() = default;
    // Per class; a class never set answers false.
    static bool GetReadOnlyFieldsSupport(TClass cls);
    static void SetReadOnlyFieldsSupport(TClass cls, bool value);
    // The THbTableNameAttribute of the class, "" when none.
    static QString TableName(TClass cls);
};

class THbCustomSQLRecordTemporal : public THbSQLRecord {
    HB_CLASS(THbCustomSQLRecordTemporal, THbSQLRecord)
public:
    THbCustomSQLRecordTemporal() = default;
    TDateTime DateFrom() const { return FDateFrom; }
    TDateTime DateTo() const { return FDateTo; }
    virtual void SetDateFrom(TDateTime value) { FDateFrom = value; }
    virtual void SetDateTo(TDateTime value) { FDateTo = value; }

    bool InPeriod(TDateTime date) const { return FDateFrom <= date && date <= FDateTo; }
    // A dateTo of 0 means the open end (NoLimitDate, 5000-01-01); raises EArgumentException
    // "DateTo < DateFrom" (nothing changed) when the end is before the start.
    // Stores both fields directly, not through the setters.
    void SetPeriod(TDateTime dateFrom, TDateTime dateTo);

protected:
    TDateTime FDateFrom;
    TDateTime FDateTo;
};

class THbCustomSQLRecordTemporalUT : public THbCustomSQLRecordTemporal {
    HB_CLASS(THbCustomSQLRecordTemporalUT, THbCustomSQLRecordTemporal)
public:
    THbCustomSQLRecordTemporalUT() = default;
    int64_t DateFromUT() const { return FDateFromUT; }
    int64_t DateToUT() const { return FDateToUT; }
    // The date setters keep the Unix times; the Unix-time setters go through
    // the date setters, so both forms always agree.
    void SetDateFrom(TDateTime value) override;
    void SetDateTo(TDateTime value) override;
    void SetDateFromUT(int64_t value);
    void SetDateToUT(int64_t value);

    // A non-unique index over DateFromUT and DateToUT of the class's table.
    static bool CreateIndex4DateFromToUT(TClass cls, TSQLRestServer* server, const RawUTF8& indexName);

protected:
    int64_t FDateFromUT = 0;
    int64_t FDateToUT = 0;
};

class THbCustomSQLRecordTemporalUTItemBase : public THbCustomSQLRecordTemporalUT {
    HB_CLASS(THbCustomSQLRecordTemporalUTItemBase, THbCustomSQLRecordTemporalUT)
public:
    THbCustomSQLRecordTemporalUTItemBase() = default;
    // The identifier shared by all period versions of one item.
    int64_t MainId() const { return FMainId; }
    void SetMainId(int64_t value) { FMainId = value; }

protected:
    int64_t FMainId = 0;
};

// Registers the record bases and their published properties.
void RegisterHbmORMotModelTypes();
