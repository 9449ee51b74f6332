#pragma once
// ProcelWag: baza.mdb, the table wazenia, masses in kilograms.
//
// Ownership: reference counted; the database lives while Execute runs.

#include "documents/weighbridge/uQDWeightDataImport.Access.h"

inline const QString IID_WEIGHT_DATA_PROCELWAG_ACCESS = QStringLiteral("IID_WEIGHT_DATA_PROCELWAG_ACCESS");

class TQDWeightDataReaderProcelWagAccess : public TQDWeightDataReaderAccessBase {
    HB_CLASS(TQDWeightDataReaderProcelWagAccess, TQDWeightDataReaderAccessBase)
public:
    using TQDWeightDataReaderAccessBase::TQDWeightDataReaderAccessBase;
    void Execute(TWeightImportData* AData) override;
};

// Registers the reader under its system id.
void RegisterProcelWagAccessReader(TContainer& AContainer);
