#pragma once
// Report-script functions of the group "InLine": MinInt, MaxInt, VarArrayOf.

#include "printprog/reports/frxFunkcje.h"

class THbFunkcjeInline : public TfrxFunctionsGroup {
public:
    using TfrxFunctionsGroup::TfrxFunctionsGroup;

protected:
    void FunctionsCreate() override;
};
