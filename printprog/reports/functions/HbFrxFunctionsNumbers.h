/*
 * Declares a function group whose list is filled in FunctionsCreate, and the pair that registers
 * and removes it.
 */
#pragma once
// Report-script number functions (category "ctOther").

#include "printprog/reports/frxFunkcje.h"

class THbFunctionsNumbers : public TfrxFunctionsGroup {
public:
    using TfrxFunctionsGroup::TfrxFunctionsGroup;

protected:
    void FunctionsCreate() override;
};

void RegisterHbFrxFunctionsNumbers();
void UnregisterHbFrxFunctionsNumbers();
