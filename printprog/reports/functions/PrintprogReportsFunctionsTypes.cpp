/*
 * Gathers the registration of the folder's script modules and services into one pair of calls. A
 * new module needs a line in both functions.
 */
#include "printprog/reports/functions/PrintprogReportsFunctionsTypes.h"

#include "printprog/reports/functions/HbFrxClassRTTI.h"
#include "printprog/reports/functions/HbFrxFunctions.QV.h"
#include "printprog/reports/functions/HbFrxFunctionsCommon.h"
#include "printprog/reports/functions/HbFrxFunctionsDateTime.h"
#include "printprog/reports/functions/HbFrxFunctionsLog.h"
#include "printprog/reports/functions/HbFrxFunctionsNumbers.h"
#include "printprog/reports/functions/HbFrxFunctionsText.h"
#include "printprog/reports/functions/HbFrxFunkcjeKontrolki.h"
#include "printprog/reports/functions/HbFrxUtilsFactories.h"
#include "printprog/reports/functions/HbfrxFunctionsExtensions.h"

void RegisterPrintprogReportsFunctionsTypes()
{
    RegisterHbFrxFunctionsText();
    RegisterHbFrxFunctionsLog();
    RegisterHbFrxFunctionsDateTime();
    RegisterHbFrxFunctionsNumbers();
    RegisterHbFrxFunkcjeKontrolki();
    RegisterHbFrxClassRTTI();
    RegisterHbFrxFunctionsCommon();
    // Uses the default designMode of false, so the services do get registered. This may follow the
    // text functions, because they ask for the dictionary only when a script creates one.
    RegisterHbFrxUtilsFactories();
    RegisterHbFrxFunctionsExtensions();
    RegisterHbFrxFunctionsQV();
}

// Runs backwards through the registration order. The utility services have no step here, so their
// container bindings stay in place.
void UnregisterPrintprogReportsFunctionsTypes()
{
    UnregisterHbFrxFunctionsQV();
    UnregisterHbFrxFunctionsExtensions();
    UnregisterHbFrxFunctionsCommon();
    UnregisterHbFrxClassRTTI();
    UnregisterHbFrxFunkcjeKontrolki();
    UnregisterHbFrxFunctionsNumbers();
    UnregisterHbFrxFunctionsDateTime();
    UnregisterHbFrxFunctionsLog();
    UnregisterHbFrxFunctionsText();
}
