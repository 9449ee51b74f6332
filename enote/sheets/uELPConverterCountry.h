#pragma once
// The domestic converters' shared parts: the converter interface over a
// domestic shipment, the test whether a shipment needs an enclosure, and the
// domestic seals text.

#include "enote/model/xml/HbELPPKPCargo.DataBind.Country.h"
#include "enote/sheets/uDocToShtConverter.h"
#include "enote/sheets/uELPConverterData.h"

namespace ELPCountry = HbELPPKPCargo::DataBind::Country;
using TELPCountryShipment = IPtr<ELPCountry::IXMLShipmentType>;

struct IELPConverterCountry : virtual IELPConverter {
    HB_INTERFACE(IELPConverterCountry, "{C7A8CBF2-7958-4547-A9E6-604CB244C45C}")
    // Writes the workbook at the stream's position and leaves the position there.
    virtual void Execute(const TELPCountryShipment& AShipment, TStream& AStream) = 0;
};

// A converter of a domestic shipment over the framework base TBase.
template <class TBase>
class TELPConverterCountryOf : public TBase, public virtual IELPConverterCountry {
public:
    using TBase::TBase;
    void Execute(const TELPCountryShipment& AShipment, TStream& AStream) override { TBase::Execute(AShipment, AStream); }
    QList<TELPConverterWarning> GetWarnings() override { return TDocConverterBase::GetWarnings(); }
};

// More than one wagon, or, on a shipment of type "UTI", one wagon with more
// than one unit or with one unit of more than one cargo item.
bool ELPCountryHasEnclosure(const TELPCountryShipment& AShipment);

// Seals as "sign:count" joined by "; ".
class TELPConverterSealsDataCountry : public TELPConverterSealsData {
public:
    QString SealTextFormat() const override { return QStringLiteral("%2:%1"); }
    QString SealTextSeparator() const override { return QStringLiteral("; "); }
    // Sign (trimmed) -> count (the seal's number, 1 when it is no integer).
    static TELPSealsDictionary ReadSealDataWagon(const IPtr<ELPCountry::IXMLWagonType>& AWagon);
};

// Reading of the note's numbers: the trimmed text as an integer, or ADefault.
int ELPStrToIntDef(const QString& AText, int ADefault);
// A decimal number written with "," (or "."); false when it is none.
bool ELPStrToDecimal(const QString& AText, double& AValue);
