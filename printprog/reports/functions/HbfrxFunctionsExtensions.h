#pragma once
// Members added to the report outline's script class (LevelDown, Count)
// when the script knows the class; the group adds no functions.

#include "printprog/reports/frxFunkcje.h"

class THbFrxFunctionsExtensions : public TfrxFunctionsGroup {
public:
    using TfrxFunctionsGroup::TfrxFunctionsGroup;

protected:
    void FunctionsCreate() override;
};

void RegisterHbFrxFunctionsExtensions();
void UnregisterHbFrxFunctionsExtensions();
