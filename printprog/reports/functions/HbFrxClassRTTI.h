#pragma once
// Members the system adds to script classes of the report engine: the
// memo class THbFrxMemoView with ResetSuppress, and VariableExists of the
// report.

#include "platform/report/ReportEngine.h"

class THbFunctions : public TfrxScriptModule {
public:
    using TfrxScriptModule::TfrxScriptModule;
    // Raises "Nie znaleziono klasy: %s" when the script has no class TfrxReport.
    void Initialize() override;
};

void RegisterHbFrxClassRTTI();
void UnregisterHbFrxClassRTTI();
