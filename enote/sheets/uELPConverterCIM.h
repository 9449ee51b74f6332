#pragma once
// What the CIM converters share: the converter interfaces over a CIM
// shipment, the CIM converter base with its border points and the route
// lines of box 50, the carrier finders the data classes use, and the data
// classes that read cargo lines, technical protection and intermodal units
// from the CIM XML.
//
// Ownership: the read functions hand out lists that own their items; a unit
// owns its cargo lines. A converter holds its finders and dictionaries as
// shared references.

#include "documents/workbook/uXmlDocBindingCIM2006.h"
#include "documents/workbook/uXmlDocBindingWCIM_2006.h"
#include "enote/model/xml/HbELPPKPCargo.DataBind.CIM.h"
#include "enote/sheets/uDocToShtConverter.h"
#include "enote/sheets/uELPConverterData.h"
#include "enote/sheets/uELPDocumentConverterCIM.h"
#include <functional>

namespace ELPCIM = HbELPPKPCargo::DataBind::CIM;
using TELPCIMShipment = IPtr<ELPCIM::IXMLShipmentType>;

struct IELPConverterCIM : virtual IELPConverter {
    HB_INTERFACE(IELPConverterCIM, "{2E0C5C8B-4F3E-4C52-9B6B-0E2B8E1F4A11}")
    // Writes the workbook at the stream's position and leaves the position there.
    virtual void Execute(const TELPCIMShipment& AShipment, TStream& AStream) = 0;
};

struct IELPConverterCIMReader : virtual IInterface {
    HB_INTERFACE(IELPConverterCIMReader, "{7A1F0D36-2C7B-4E0A-8E55-93C1B2A0D4E2}")
    virtual void ReadData(const TELPCIMShipment& AShipment, const IPtr<IShtBindingDocumentSheetCIM2006>& ASheet) = 0;
};

struct IELPConverterCIMEnclosureReader : virtual IInterface {
    HB_INTERFACE(IELPConverterCIMEnclosureReader, "{C3B8E2F4-51A9-4D67-A0E1-6F2D9B8C7A53}")
    virtual void ReadData(const TELPCIMShipment& AShipment,
                          const IPtr<IShtBindingDocumentSheetCIM2006Enclosure>& ASheet) = 0;
};

// Makes a converter over given section utilities and border points.
struct IELPConverterCIMFactory : virtual IInterface {
    HB_INTERFACE(IELPConverterCIMFactory, "{9D4E6A20-8B31-4F7C-B5D2-1A6E3C0F8B94}")
    virtual IPtr<IELPConverterCIM> Produce(const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils,
                                           const IPtr<IELPCIMBorderPointsData>& ABorderPoints) = 0;
};

// The general-dictionary finders of the carrier that the data classes name
// codes with. A finder the program does not have finds nothing.
struct TELPCIMFinders {
    IPtr<IHbELPFinderGeneralItemByCode> Packages;
    IPtr<IHbELPFinderGeneralItemByCode> TechnicalProtection;
    IPtr<IHbELPFinderGeneralItemByCode> UTIKind;
    IPtr<IHbELPFinderUTICodeLengthItemByCode> UTICodeLength;

    // The program's finders, each one that is not registered finding nothing.
    static TELPCIMFinders FromServices();
    // Finders that find nothing, for the ones not given.
    TELPCIMFinders Completed() const;
};

// The carrier code written on every CIM sheet (PKP Cargo).
inline const QString kELPCIMCarrierCode = QStringLiteral("2151");

// ---------------------------------------------------------------- data classes

class TELPConverterCargoDataCIM : public TELPConverterCargoData {
public:
    explicit TELPConverterCargoDataCIM(const IPtr<IHbELPFinderGeneralItemByCode>& AFinderPackage)
        : TELPConverterCargoData(AFinderPackage)
    {
    }
    using TList = std::vector<std::unique_ptr<TELPConverterCargoDataCIM>>;

    void LoadData(const IPtr<ELPCIM::IXMLCommodityType>& ATowar);
    void LoadData(const IPtr<ELPCIM::IXMLCommodityUTIType>& ATowar);
    void LoadData(const IPtr<ELPCIM::IXMLCargoUTISpecType>& ATowar);
    // "%s-%d szt/st" per package; the count is the sum of the pieces.
    void TowarOpakowaniaLinie(QStringList& ALines, int& ACount) const override;

    static TList ReadCargoDataUTI(const IPtr<ELPCIM::IXMLUTIType>& AUTI, const TELPCIMFinders& AFinders);
    static TList ReadDataWagon(const IPtr<ELPCIM::IXMLWagonType>& AWagon, const TELPCIMFinders& AFinders);
    static TList ReadDataWagons(const IPtr<ELPCIM::IXMLWagonsType>& AWagons, const TELPCIMFinders& AFinders);
    // Sign (trimmed) -> count (the seal's number, 1 when it is no integer).
    static TELPSealsDictionary ReadSealData(const IPtr<ELPCIM::IXMLSealTypeList>& ASeals);
    static QString ReadSealDataWagonText(const IPtr<ELPCIM::IXMLWagonType>& AWagon);
    static QString ReadSealDataUTIText(const IPtr<ELPCIM::IXMLUTIType>& AUTI);
};

class TELPConverterTechnicalProtectionDataCIM : public TELPConverterTechnicalProtectionData {
public:
    using TELPConverterTechnicalProtectionData::TELPConverterTechnicalProtectionData;
    using TList = std::vector<std::unique_ptr<TELPConverterTechnicalProtectionDataCIM>>;

    void LoadData(const IPtr<ELPCIM::IXMLTechnicalProtectionType>& AData);
    static TList ReadDataWagon(const IPtr<ELPCIM::IXMLWagonType>& AWagon, const TELPCIMFinders& AFinders);
};

class TELPConverterUTIDataCIM : public TELPConverterUTIData {
public:
    explicit TELPConverterUTIDataCIM(const TELPCIMFinders& AFinders)
        : TELPConverterUTIData(AFinders.UTICodeLength, AFinders.UTIKind), FFinders(AFinders)
    {
    }
    using TList = std::vector<std::unique_ptr<TELPConverterUTIDataCIM>>;

    void LoadData(const IPtr<ELPCIM::IXMLUTIType>& AData);
    static TList ReadDataWagon(const IPtr<ELPCIM::IXMLWagonType>& AWagon, const TELPCIMFinders& AFinders);

private:
    TELPCIMFinders FFinders;
};

// ---------------------------------------------------------------- reading helpers

// An integer element read tolerantly: ADefault when it is no integer.
int ELPCIMInt(const std::function<int32_t()>& AGet, int ADefault = 0);
// The station's name kept with its element.
QString ELPCIMStationName(pugi::xml_node AStation);
template <class T>
QString ELPCIMStationName(const IPtr<T>& AStation)
{
    return AStation ? ELPCIMStationName(AStation->GetXMLNode()) : QString();
}
// The unit number through the mask "#### ######-#".
QString ELPCIMUTINumber(const QString& ANumber);

template <class L>
int ELPCount(const IPtr<L>& AList)
{
    return AList ? AList->Count() : 0;
}

// ---------------------------------------------------------------- converter base

template <class TSheet>
struct TELPCIMReaderOf;
template <>
struct TELPCIMReaderOf<IShtBindingDocumentSheetCIM2006> {
    using Type = IELPConverterCIMReader;
};
template <>
struct TELPCIMReaderOf<IShtBindingDocumentSheetCIM2006Enclosure> {
    using Type = IELPConverterCIMEnclosureReader;
};

// A CIM converter of TSheet: the CIM collector and suffix, the border points
// and the finders.
template <class TSheet>
class TELPToShtConverterCIMBase : public TDocToShtConverterCIMBase<TSheet, TELPCIMShipment>,
                                  public virtual IELPConverterCIM,
                                  public virtual TELPCIMReaderOf<TSheet>::Type {
public:
    using TBase = TDocToShtConverterCIMBase<TSheet, TELPCIMShipment>;
    using typename TBase::TFolder;

    TELPToShtConverterCIMBase(const IPtr<TFolder>& AShtBinding, const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils,
                              const IPtr<IRvSupplementarySheetData>& ASupplementarySheet,
                              const IPtr<IELPCIMBorderPointsData>& ABorderPoints, const TELPCIMFinders& AFinders)
        : TBase(AShtBinding, AShtSectionUtils, ASupplementarySheet), FBorderPoints(ABorderPoints),
          FFinders(AFinders.Completed())
    {
    }

    void Execute(const TELPCIMShipment& AShipment, TStream& AStream) override { TBase::Execute(AShipment, AStream); }
    QList<TELPConverterWarning> GetWarnings() override { return TDocConverterBase::GetWarnings(); }

    const IPtr<IELPCIMBorderPointsData>& BorderPoints() const { return FBorderPoints; }
    const TELPCIMFinders& Finders() const { return FFinders; }

protected:
    // The border point's name, "" when it is unknown or there is no dictionary.
    QString BorderPointName(const QString& ACode, const QString& AAdministrationIn) const
    {
        return FBorderPoints ? FBorderPoints->Nazwa(ACode, AAdministrationIn) : QString();
    }

    IPtr<IELPCIMBorderPointsData> FBorderPoints;
    TELPCIMFinders FFinders;
};

// The route lines of box 50: per border point its entry administration, the
// next point's entry administration (the destination's for the last) and its
// code.
QStringList ELPCIMRouteLines(const TELPCIMShipment& AShipment);
