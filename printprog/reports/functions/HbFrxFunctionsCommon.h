#pragma once
// General report-script functions (category "ctOther"): the designer flag,
// file existence and links to application elements.

#include "printprog/reports/frxFunkcje.h"
#include "printprog/reports/functions/HbFRxIntf.h"

class THbFrxFunctionsCommon : public TfrxFunctionsGroup {
public:
    using TfrxFunctionsGroup::TfrxFunctionsGroup;
    ~THbFrxFunctionsCommon() override;

protected:
    void FunctionsCreate() override;

private:
    bool InLayoutsmith();
    IPtr<IHbInLayoutsmith> FInLayoutsmith;   // kept once found
};

// "Wagon?id=5", and with a symbol "Wagon?id=5?symbol=ABC"; empty when a
// link service is registered and does not know the element.
QString HbMakeLink(const QString& AElement, const Variant& AId, const QString& ASymbol);

void RegisterHbFrxFunctionsCommon();
void UnregisterHbFrxFunctionsCommon();
