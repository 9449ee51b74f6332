#pragma once
// The Procelwag weighbridge (scale kind 1): the weighings of "baza.mdb",
// newest first until one older than the period, the whole last day in it.

#include "editor/printing/forms/uRvWeightDataCore.h"

class TRvWeightDataReaderProcelWagMdb : public TRvWeightDataReadProcessBase {
    HB_CLASS(TRvWeightDataReaderProcelWagMdb, TRvWeightDataReadProcessBase)
public:
    using TRvWeightDataReadProcessBase::TRvWeightDataReadProcessBase;
    // The data-access error when the database does not open or lacks a column.
    void Execute() override;
};
