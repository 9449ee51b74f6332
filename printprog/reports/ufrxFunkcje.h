#pragma once
// The print program's own report-script functions: margins moved without
// changing the printable area, the background picture of a document's copy,
// and whether a rubric prints on a copy.

#include "printprog/reports/frxFunkcje.h"

struct IQDFormularzDrukInfo;

class TfrxFunkcjePressdeck : public TfrxFunctionsGroup {
public:
    using TfrxFunctionsGroup::TfrxFunctionsGroup;

protected:
    void FunctionsCreate() override;
};

class TfrxFunkcjeQDDruk : public TfrxFunctionsGroup {
public:
    using TfrxFunctionsGroup::TfrxFunctionsGroup;
    ~TfrxFunkcjeQDDruk() override;

protected:
    void FunctionsCreate() override;

private:
    bool GetFormularzDrukInfo();
    IPtr<IQDFormularzDrukInfo> FDrukujInfoIntf;   // resolved on first use, kept
};

// Moves a page's left and top margins keeping the printable width and
// height (a value of 0 or less leaves its pair unchanged).
void QDMarginesyUstaw(TfrxPage& APage, double ALeft, double ATop);

// Adds both groups to the script engine's module list (first the program's,
// then the print-information group) and removes them.
void RegisterFrxFunkcje();
void UnregisterFrxFunkcje();
