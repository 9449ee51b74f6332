#pragma once
// The weighbridge import's settings, read by the weighbridge readers and
// answered by the print program's options (WeightImportData).

#include "platform/rtti/Interfaces.h"

#include <QString>

struct IQDWeightDataImportOptions : virtual IInterface {
    HB_INTERFACE(IQDWeightDataImportOptions, "{1A3DBF14-6C04-4D00-B0A8-E8B7F71660C6}")
    // A database file, a folder or a whole connection string.
    virtual QString ConnectionString() = 0;
    // The container name of the chosen reader.
    virtual QString WeightSystemId() = 0;
};
