#pragma once
// The data-export classes as report scripts see them, so scripts can build
// and change the mapping while a report runs.

#include "platform/report/ReportEngine.h"

class TfrxDataExportRTTI : public TfrxScriptModule {
public:
    using TfrxScriptModule::TfrxScriptModule;
    void Initialize() override;
};

// The options of TExportColumnCollection.New from a script value: a set
// value (an array whose elements n from 1 to 8 set option n - 1) or an
// integer bit mask.
uint64_t frxExportColumnOptionsMask(const Variant& AValue);

void RegisterHbFrxDataExportFS();
void UnregisterHbFrxDataExportFS();
