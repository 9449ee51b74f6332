#pragma once
// Schenck WagMaster: Waga2000.mdb, the table Archiwum with its goods and
// customers, masses in tonnes.
//
// Ownership: reference counted; the database lives while Execute runs.

#include "documents/weighbridge/uQDWeightDataImport.Access.h"

inline const QString IID_WEIGHT_DATA_SCHENCK_WAGMASTER = QStringLiteral("IID_WEIGHT_DATA_SCHENCK_WAGMASTER");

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

// Registers the reader under its system id.
void RegisterSchenckWagMasterReader(TContainer& AContainer);
