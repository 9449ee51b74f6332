#pragma once
// Report-script date-time functions (category "ctDate") with the
// enumerations TTrimTimeParts and THbIntervalUnit, and the script class
// THbTimePeriods with the enumeration THbTimePeriodGranularity.

#include "printprog/reports/frxFunkcje.h"

#include "framework/HbCoreIntf.h"
#include "framework/HbDateUtils.h"

class THbFunctionsDateTime : public TfrxFunctionsGroup {
public:
    using TfrxFunctionsGroup::TfrxFunctionsGroup;

protected:
    void FunctionsCreate() override;
};

class TfsClass_THbTimePreriods : public TfrxScriptModule {
public:
    using TfrxScriptModule::TfrxScriptModule;
    void Initialize() override;
};

// The trim part of a script value: a value name of TTrimTimeParts, else the
// text or number as its ordinal; raises EConvertError for anything else.
TTrimTimeParts HbTrimTimePart(const Variant& AValue);

void RegisterHbFrxFunctionsDateTime();
void UnregisterHbFrxFunctionsDateTime();
