#pragma once
// Services of the railway-siding data product that report templates may
// ask; this system implements and registers none of them.

#include "platform/rtl/Variant.h"
#include "platform/rtti/Interfaces.h"

#include <QString>

struct IQVFrxWagonCechyRID : virtual IInterface {
    HB_INTERFACE_NAMED(IQVFrxWagonCechyRID)
    virtual bool Oczyszczony(const QString& ACechyId) = 0;
};

struct IQVFrxWagonyCechyHamulce : virtual IInterface {
    HB_INTERFACE_NAMED(IQVFrxWagonyCechyHamulce)
    virtual bool KPH_SpecjalnyIdx(const QString& ACechyId, int AIndex) = 0;
};

struct IQVFrxKPH : virtual IInterface {
    HB_INTERFACE_NAMED(IQVFrxKPH)
    virtual bool SekcjaHamulceSpecjalne(int APrzewoznikId) = 0;
};

struct IQVFrxUzytkownicyBocznicyId : virtual IInterface {
    HB_INTERFACE_NAMED(IQVFrxUzytkownicyBocznicyId)
    virtual Variant UzytkownikBocznicyId(int AUzytkownikId) = 0;
};
