#pragma once
// Report-script functions of the group "Kolejowe": train times, wagon
// numbers and check digits.

#include "framework/HbTrainUtils.h"
#include "printprog/reports/frxFunkcje.h"

#include <QString>


// Where the railway functions could take their settings from; nothing in the
// system supplies one, so the built-in values apply.
struct IFRxFunkcjeKolejoweParametry {
    virtual ~IFRxFunkcjeKolejoweParametry() = default;
    virtual THbTrainTimeKind CzasPodstawienia() = 0;
    virtual THbTrainTimeKind CzasZdania() = 0;
    virtual QString FormatCzasu() = 0;
};

// The settings of the railway functions (one object for the program).
class THbFunkcjeKolejoweParametry {
public:
    THbTrainTimeKind CzasPodstawienia = rc1do24;
    THbTrainTimeKind CzasZdania = rc1do24;
    // Empty: the system's short date format, a blank, its short time format.
    QString FormatCzasu;
    QString EffectiveFormatCzasu() const;
    // Takes the values of a supplier (none in the system).
    void Assign(IFRxFunkcjeKolejoweParametry* source);
};
THbFunkcjeKolejoweParametry& HbFunkcjeKolejoweParametry();

class THbFunkcjeKolejowe : public TfrxFunctionsGroup {
public:
    using TfrxFunctionsGroup::TfrxFunctionsGroup;

protected:
    void FunctionsCreate() override;
};
