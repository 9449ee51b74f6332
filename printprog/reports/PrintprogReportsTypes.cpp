/*
 * Adds the report views, three groups of script functions and the evaluator's functions to their
 * global registries, and takes them out again.
 */
#include "printprog/reports/PrintprogReportsTypes.h"

#include "printprog/reports/HbADExprFuncs.h"
#include "documents/reports/HbFrxClass.h"
#include "printprog/reports/frxFunkcjeInline.h"
#include "printprog/reports/frxFunkcjeKolejowe.h"
#include "printprog/reports/frxFunkcjeKonwersja.h"

void RegisterPrintprogReportsTypes()
{
    RegisterHbFrxClasses();
    frxRegisterFunctionsGroup<THbFunkcjeInline>(QStringLiteral("THbFunkcjeInline"));
    frxRegisterFunctionsGroup<THbFunkcjeKonwersja>(QStringLiteral("THbFunkcjeKonwersja"));
    frxRegisterFunctionsGroup<THbFunkcjeKolejowe>(QStringLiteral("THbFunkcjeKolejowe"));
    RegisterHbADExprFuncs();
}

// Undoes the registration in reverse order, the evaluator's functions first and the views last.
// The group names are looked up as text, so they must match those given at registration.
void UnregisterPrintprogReportsTypes()
{
    UnregisterHbADExprFuncs();
    frxRemoveModuleClass(QStringLiteral("THbFunkcjeKolejowe"));
    frxRemoveModuleClass(QStringLiteral("THbFunkcjeKonwersja"));
    frxRemoveModuleClass(QStringLiteral("THbFunkcjeInline"));
    UnregisterHbFrxClasses();
}
