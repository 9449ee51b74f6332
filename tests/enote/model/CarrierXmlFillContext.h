#pragma once
// The values the generated fill helpers write into every element of a carrier
// document, and the checks that read them back in the same order. Each value
// is unique in the document (a running counter); some texts carry Polish
// letters and the characters XML must escape.

#include "platform/rtl/Crc32c.h"
#include "platform/rtti/Interfaces.h"
#include <QString>
#include <QStringList>
#include <cstdint>

struct TFillContext {
    int ListItems = 2;
    int Counter = 0;
    QStringList Path;
    QStringList Errors;

    // Appended to every text written; ReadTail is what must read back in its
    // place (null: Tail itself).
    QString Tail;
    QString ReadTail;
    // Check sums of the texts expected and of the texts read, in check order.
    uint32_t WantSum = 0;
    uint32_t ReadSum = 0;

    QString Text(const char* prop) { return BaseText(prop) + Tail; }
    QString BaseText(const char* prop)
    {
        ++Counter;
        QString s = QStringLiteral("%1 %2").arg(QLatin1String(prop)).arg(Counter);
        if (Counter % 7 == 0)
            s += QStringLiteral(" Zażółć <gęślą> & \"jaźń\"");
        return s;
    }
    int32_t Int32(const char*) { ++Counter; return Counter % 5 == 0 ? -Counter : Counter; }
    int64_t Int64(const char*) { ++Counter; return 3000000000LL + Counter; }

    void Fail(const QString& what) { Errors << Path.join(QLatin1Char('/')) + QStringLiteral(": ") + what; }
    bool ExpectNode(bool present)
    {
        if (!present)
            Fail(QStringLiteral("no object"));
        return present;
    }
    void ExpectExists(bool exists, const char* prop)
    {
        if (!exists)
            Fail(QStringLiteral("%1Exists is false").arg(QLatin1String(prop)));
    }
    void ExpectText(const QString& got, const char* prop)
    {
        const QString want = BaseText(prop) + (ReadTail.isNull() ? Tail : ReadTail);
        WantSum = Crc32C(WantSum, want.constData(), size_t(want.size()) * sizeof(QChar));
        ReadSum = Crc32C(ReadSum, got.constData(), size_t(got.size()) * sizeof(QChar));
        if (got != want)
            Fail(QStringLiteral("%1 reads \"%2\", wrote \"%3\"").arg(QLatin1String(prop), got, want));
    }
    void ExpectInt32(int32_t got, const char* prop)
    {
        const int32_t want = Int32(prop);
        if (got != want)
            Fail(QStringLiteral("%1 reads %2, wrote %3").arg(QLatin1String(prop)).arg(got).arg(want));
    }
    void ExpectInt64(int64_t got, const char* prop)
    {
        const int64_t want = Int64(prop);
        if (got != want)
            Fail(QStringLiteral("%1 reads %2, wrote %3").arg(QLatin1String(prop)).arg(got).arg(want));
    }
    void ExpectCount(int got)
    {
        if (got != ListItems)
            Fail(QStringLiteral("Count is %1, wrote %2").arg(got).arg(ListItems));
    }
};

struct TFillScope {
    TFillScope(TFillContext& c, const char* name) : C(c) { C.Path << QLatin1String(name); }
    ~TFillScope() { C.Path.removeLast(); }
    TFillContext& C;
};

// The generated helpers of each unit: FillAll writes every element of a new
// document through the typed setters (complex children and list items created
// on the way); CheckAll reads every value back.
#define CARRIER_XML_FILL_DECL(SHORT, UNIT)                                                      \
    namespace UNIT { struct IXMLShipmentType; }                                                \
    namespace CarrierXmlFill::SHORT {                                                          \
    void FillAll(const IPtr<UNIT::IXMLShipmentType>& aRoot, TFillContext& c);                  \
    void CheckAll(const IPtr<UNIT::IXMLShipmentType>& aRoot, TFillContext& c);                 \
    }
