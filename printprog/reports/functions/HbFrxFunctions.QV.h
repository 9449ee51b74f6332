#pragma once
// Report-script functions (category "Trackstore") answered by services of
// the railway-siding data product; without them, their defaults.

#include "printprog/reports/frxFunkcje.h"

class THbFunctionsQV : public TfrxFunctionsGroup {
public:
    using TfrxFunctionsGroup::TfrxFunctionsGroup;

protected:
    void FunctionsCreate() override;
};

void RegisterHbFrxFunctionsQV();
void UnregisterHbFrxFunctionsQV();
