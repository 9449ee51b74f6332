#pragma once
// The weighbridges that keep their weighings in Microsoft Access databases:
// Schenck WagMaster (Waga2000.mdb: Archiwum with its goods and customers)
// and ProcelWag (baza.mdb: wazenia). Each reads the weighings of the import
// options' date range, newest first until the range's start, and hands them
// over oldest first.
//
// The databases are read through the data layer's Access reader: whole
// tables by their named columns; the joins, the date limits and the order
// are done here. A connection text holding "=" or ";" is a complete
// connection string; it is never logged or shown.
//
// Ownership: a reader is reference counted and owns its database while
// Execute runs.

#include "documents/contract/uQDWeightDataImport.Core.h"
#include "documents/contract/uQDWeightDataImportOptions.h"
#include "platform/rtl/DateTime.h"
#include <functional>

class TAccessDatabase;
class TContainer;
class TWeightImportData;

inline const QString IID_WEIGHT_DATA_SCHENCK_WAGMASTER = QStringLiteral("IID_WEIGHT_DATA_SCHENCK_WAGMASTER");
inline const QString IID_WEIGHT_DATA_PROCELWAG_ACCESS = QStringLiteral("IID_WEIGHT_DATA_PROCELWAG_ACCESS");
inline const QString SWeightDataReadError =
    QStringLiteral("Podczas odczytu danych ważenia z systemu wagowego wystąpił błąd:\r\n\r\n%s");
// Told when the newest weighings of the range fill the limit of one read.
inline const QString SWeightDataLimitReached = QStringLiteral(
    "Odczytano %d najnowszych ważeń z podanego zakresu dat. Starsze ważenia z tego zakresu nie zostały odczytane: "
    "zawęź zakres dat, aby je zaimportować.");

// Base of the two: the connection and the error text.
class TQDWeightDataReaderAccessBase : public TQDWeightDataReadProcessBase, public virtual IWeightDataReadProcess {
    HB_CLASS(TQDWeightDataReaderAccessBase, TQDWeightDataReadProcessBase)
public:
    explicit TQDWeightDataReaderAccessBase(const IPtr<IQDWeightDataImportOptions>& AOptions) : FOptions(AOptions) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void ProgressAdd(const IPtr<IHbProgress>& AProgress) override { TQDWeightDataReadProcessBase::ProgressAdd(AProgress); }

    // The connection text for the options' text: itself when it holds "="
    // or ";", else the database file (the text when it ends with ".mdb",
    // else the text as a folder plus ADefaultFile).
    static QString ConnectionText(const QString& AOptionsText, const QString& ADefaultFile);

protected:
    // Opens the database; any failure becomes SWeightDataReadError.
    void Connect(TAccessDatabase& ADb, const QString& ADefaultFile) const;
    [[noreturn]] static void RaiseReadError(const QString& AMessage);

    IPtr<IQDWeightDataImportOptions> FOptions;
};

class TQDWeightDataReaderSchenckWagMaster : public TQDWeightDataReaderAccessBase {
    HB_CLASS(TQDWeightDataReaderSchenckWagMaster, TQDWeightDataReaderAccessBase)
public:
    // The most weighings one read takes.
    static constexpr int MaxWeighings = 100000;

    using TQDWeightDataReaderAccessBase::TQDWeightDataReaderAccessBase;
    void Execute(TWeightImportData* AData) override;

    // Whether the last Execute stopped at MaxWeighings with older weighings
    // of the range left unread.
    bool LimitReached() const { return FLimitReached; }
    // Told the limit after the weighings were handed over; by default a
    // warning through the container's message factory.
    std::function<void(const QString& AMessage)> OnLimitReached;

    // 2000-01-01: the time of a weighing whose date texts cannot be read.
    static TDateTime DateError();
    // The later of the two digit-only date texts (an empty one counts as 0).
    static TDateTime WeighingTime(const QString& AData1, const QString& AData2);

private:
    bool FLimitReached = false;
};

class TQDWeightDataReaderProcelWagAccess : public TQDWeightDataReaderAccessBase {
    HB_CLASS(TQDWeightDataReaderProcelWagAccess, TQDWeightDataReaderAccessBase)
public:
    using TQDWeightDataReaderAccessBase::TQDWeightDataReaderAccessBase;
    void Execute(TWeightImportData* AData) override;
};

// The two readers under their system ids, and in the systems registry
// when the container has one.
void RegisterAccessWeighbridgeReaders(TContainer& AContainer);
