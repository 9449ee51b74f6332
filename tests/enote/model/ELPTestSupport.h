/*
 * Lets model tests watch change reports, work out check sums by a second route and create records
 * whose base classes are abstract. A recorder attached to a record collects the names it reports.
 * TBytes is fed field by field and its Crc can be set against the model's own sum, so the fields
 * must be added in the order the model uses. The note and the wagon answer from public fields that
 * a test fills, and Register prepares the types and validators they rely on.
 */
#pragma once
// Shared pieces of the e-consignment-note model tests: a recording change
// listener, an independent CRC-32C over hand-built byte sequences, and small
// concrete classes for the abstract records.

#include "enote/model/uELP.Model.h"
#include "framework/HbProcesses.h"
#include "framework/HbRTTIUtils.h"
#include <QByteArray>
#include <QtEndian>
#include <cstring>

namespace elptest {

// Every report as it arrives, names in the order given.
class TRecorder : public THbChangedNotifiedAbstract {
public:
    // Reports and Senders grow together, so entry i of one belongs to entry i of the other.
    QList<QStringList> Reports;
    QList<TObject*> Senders;
    using THbChangedNotifiedAbstract::Notify;
    // The using line above keeps the base's other Notify overloads visible, which this override
    // would otherwise hide.
    void Notify(TObject* ASender, const QStringList& ANames) override
    {
        QStringList sorted = ANames;
        // Sorts a copy, so a test can compare a report whatever order the names came in: B, A is
        // stored as A, B.
        sorted.sort();
        Reports.append(sorted);
        Senders.append(ASender);
    }
    // Joins the reports in order of arrival and keeps repeated names, so a property told twice
    // appears twice.
    QStringList All() const
    {
        QStringList r;
        for (const auto& l : Reports)
            r += l;
        return r;
    }
};

// Bit-by-bit CRC-32C over bytes collected like the check-sum service feeds them.
class TBytes {
public:
    TBytes& Text(const QString& s)
    {
        // Adds each UTF-16 unit low byte first, with no length or end mark: "A" gives 41 00 in
        // hex, and U+017C gives 7C 01.
        for (QChar c : s) {
            FData.append(char(c.unicode() & 0xFF));
            FData.append(char(c.unicode() >> 8));
        }
        return *this;
    }
    TBytes& Int(int32_t v)
    {
        const int32_t le = qToLittleEndian(v);
        FData.append(reinterpret_cast<const char*>(&le), 4);
        return *this;
    }
    TBytes& Dbl(double v)
    {
        FData.append(reinterpret_cast<const char*>(&v), 8);
        return *this;
    }
    TBytes& Bool(bool v)
    {
        FData.append(char(v ? 1 : 0));
        return *this;
    }
    TBytes& Raw(const QByteArray& b)
    {
        FData.append(b);
        return *this;
    }
    // Inverting on the way in and out lets sums be chained: the sum of a first part, passed as
    // start, gives the sum of both parts together. With no bytes the result is start itself.
    uint32_t Crc(uint32_t start = 0) const
    {
        uint32_t c = ~start;
        for (char ch : FData) {
            // The cast stops a negative char from being sign-extended and changing the upper 24
            // bits as well.
            c ^= uint8_t(ch);
            // One byte takes eight shifts, lowest bit first, with the Castagnoli polynomial in its
            // reflected form.
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? (c >> 1) ^ 0x82F63B78u : c >> 1;
        }
        return ~c;
    }

private:
    QByteArray FData;
};

// A note with one station, enough for the common model.
class TTestNote : public TELPDocumentData {
    HB_CLASS(TTestNote, TELPDocumentData)
public:
    TTestNote()
    {
        // The inherited commodity section is created here and attached under its own prefix,
        // "Commodity.".
        FCommodity = new TELPCommodity(QStringLiteral("Commodity."));
        SectionAttach(FCommodity, FCommodity->Prefix());
    }
    TELPStation Station;
    void BehalfOfParams(QString& ACountryCode, QString& ARegon, int32_t& AOrganizationUnit) override
    {
        ACountryCode = QStringLiteral("PL");
        ARegon.clear();
        AOrganizationUnit = 1;
    }
    // The dispatch station is read from Station, so a test changes it by setting that field.
    QString DispatchStationAdministration() override { return Station.Administration(); }
    QString DispatchStationCode() override { return Station.Code(); }
    TObjectListBase* WagonsObjList() override { return nullptr; }
    void DataClear() override {}
};

// A wagon whose detail counts and sums are set by the test.
class TTestWagon : public TELPWagon {
    HB_CLASS(TTestWagon, TELPWagon)
public:
    int32_t Sum = 0;
    int32_t Commodities = 0;
    int32_t UTIs = 0;
    QList<TObject*> UTIObjects;
    QStringList Seals;
    int32_t MassDeclaredByConsignorSum() const override { return Sum; }
    void SealsAdd(const QString& ANumber, int32_t, const QString&) override { Seals.append(ANumber); }
    void SealsClear() override { Seals.clear(); }
    bool SealsContains(const QString& ANumber) const override
    {
        for (const QString& s : Seals)
            if (SealSignsContain(s, ANumber))
                return true;
        return false;
    }
    int32_t CommodityDetailsCount() const override { return Commodities; }
    // The count comes from UTIs and not from the size of UTIObjects; a test that needs both has to
    // set both.
    int32_t UTIDetailsCount() const override { return UTIs; }
    QList<TObject*> UTIDetailsObjList() const override { return UTIObjects; }
};

inline IPtr<IHbCheckSum32> CheckSum() { return IPtr<IHbCheckSum32>(new THbCheckSumCRC32); }

inline void Register()
{
    RegisterELPModelTypes();
    // Defaults are added only when there are no validators, so repeated calls do not add them
    // twice and those already present stay.
    if (THbAttributesValidator::ValidatorsCount() == 0)
        THbAttributesValidator::PrepareDefaultValidators();
}

} // namespace elptest
