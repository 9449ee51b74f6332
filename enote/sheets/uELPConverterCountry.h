#pragma once
// The domestic converters' shared parts: the converter interface over a
// domestic shipment, the test whether a shipment needs an enclosure, and the
// domestic seals text.

#include "documents/workbook/uXmlDocBindingLPIntf.h"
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

// Fill a sheet the caller supplies, creating and saving nothing. Each reader
// has an id of its own, so that a query by id tells them apart.
struct IELPConverterCountryReader : virtual IInterface {
    HB_INTERFACE(IELPConverterCountryReader, "{6F99E954-567B-427A-B291-8782A39444D1}")
    virtual void ReadData(const TELPCountryShipment& AShipment, const IPtr<IShtBindingDocumentSheetLP>& ASheet) = 0;
};
struct IELPConverterCountryEnclosureWagonReader : virtual IInterface {
    HB_INTERFACE(IELPConverterCountryEnclosureWagonReader, "{8B1A5636-9A3D-4C63-A066-381CCFFA37C2}")
    virtual void ReadData(const TELPCountryShipment& AShipment,
                          const IPtr<IShtBindingDocumentSheetLPWagonEnclosure>& ASheet) = 0;
};
struct IELPConverterCountryEnclosureUTIReader : virtual IInterface {
    HB_INTERFACE(IELPConverterCountryEnclosureUTIReader, "{0FF4932C-EA95-4C00-BE7B-CD24A8CC4A91}")
    virtual void ReadData(const TELPCountryShipment& AShipment,
                          const IPtr<IShtBindingDocumentSheetLPUTIEnclosure>& ASheet) = 0;
};

template <class TSheet>
struct TELPCountryReaderOf;
template <>
struct TELPCountryReaderOf<IShtBindingDocumentSheetLP> {
    using Type = IELPConverterCountryReader;
};
template <>
struct TELPCountryReaderOf<IShtBindingDocumentSheetLPWagonEnclosure> {
    using Type = IELPConverterCountryEnclosureWagonReader;
};
template <>
struct TELPCountryReaderOf<IShtBindingDocumentSheetLPUTIEnclosure> {
    using Type = IELPConverterCountryEnclosureUTIReader;
};

// A converter of a domestic shipment over the framework base TBase, and the
// reader of its sheet.
template <class TBase>
class TELPConverterCountryOf : public TBase,
                               public virtual IELPConverterCountry,
                               public virtual TELPCountryReaderOf<typename TBase::TSheetType>::Type {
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
