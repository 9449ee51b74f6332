#pragma once
// The SMGS shipment as the SMGS 2015 letter and its wagon annex. The form is
// bilingual: most texts are a Latin-script part and a Russian part joined by
// "/"; Russian parts come from the note, from the SMGS dictionaries or from
// the transliteration.
//
// Ownership: a converter owns its box-filling helper; dictionaries and the
// transliteration are shared references (see uDocToShtConverter.h for the
// rest). The read functions hand out lists that own their items.

#include "documents/workbook/uXmlDocBindingSMGS2015.h"
#include "documents/workbook/uXmlDocBindingSMGS2015_Zal.h"
#include "enote/model/xml/HbELPPKPCargo.DataBind.SMGS.h"
#include "enote/sheets/uDocToShtConverter.h"
#include "enote/sheets/uELPConverterData.h"
#include "enote/sheets/uELPDocumentConverterSMGS.h"

namespace ELPSMGS = HbELPPKPCargo::DataBind::SMGS;
using TELPSMGSShipment = IPtr<ELPSMGS::IXMLShipmentType>;

struct IELPConverterSMGS : virtual IELPConverter {
    HB_INTERFACE(IELPConverterSMGS, "{5B8E1C42-7D3A-4F96-9E21-C4A0B7D35F18}")
    // Writes the workbook at the stream's position and leaves the position there.
    virtual void Execute(const TELPSMGSShipment& AShipment, TStream& AStream) = 0;
};

struct IELPConverterSMGSFactory : virtual IInterface {
    HB_INTERFACE(IELPConverterSMGSFactory, "{E4C7A9B0-3F25-4A1D-8C6E-92B5D0F1A374}")
    virtual IPtr<IELPConverterSMGS> Produce(const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils) = 0;
};

// "NHM/ГНГ " and the code's first eight characters; "" for an empty code.
QString ELPSMGSNHMText(const QString& ACode);
// The value, "/" and "П" for "P", else "O".
QString ELPSMGSProvidedByText(const QString& AValue);

class TELPConverterCargoDataSMGS : public TELPConverterCargoData {
public:
    using TELPConverterCargoData::TELPConverterCargoData;
    using TList = std::vector<std::unique_ptr<TELPConverterCargoDataSMGS>>;

    void LoadData(const IPtr<ELPSMGS::IXMLCommodityType>& ATowar);
    static TList ReadDataWagon(const IPtr<ELPSMGS::IXMLWagonType>& AWagon);
    static TList ReadDataWagons(const IPtr<ELPSMGS::IXMLWagonsType>& AWagons);
};

// The dictionaries of the SMGS converters; a missing one knows no code.
struct TELPSMGSDictionaries {
    IPtr<IELPSMGSBorderPointsData> BorderPoints;
    IPtr<IELPSMGSCariersData> Carriers;
    IPtr<IELPSMGSCountriesKPPData> CountriesKPP;
    IPtr<IELPSMGSPackageData> Packages;
    IPtr<IELPSMGSSealPropertyFeatureData> SealPropertyFeatures;
    IPtr<IELPSMGSWeightMethodData> WeightMethod;
    IPtr<IELPSMGSWagonOwnersData> WagonOwners;
    IPtr<IHbStringConversion> Transliteration;
};

template <class TSheet>
class TELPConverterSMGSOf : public TDocToShtConverterSMGSBase<TSheet, TELPSMGSShipment>,
                            public virtual IELPConverterSMGS {
public:
    using TBase = TDocToShtConverterSMGSBase<TSheet, TELPSMGSShipment>;
    using typename TBase::TFolder;
    TELPConverterSMGSOf(const IPtr<TFolder>& AShtBinding, const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils,
                        const IPtr<IRvSupplementarySheetData>& ASupplementarySheet,
                        const TELPSMGSDictionaries& ADictionaries)
        : TBase(AShtBinding, AShtSectionUtils, ASupplementarySheet), FDictionaries(ADictionaries)
    {
    }
    void Execute(const TELPSMGSShipment& AShipment, TStream& AStream) override { TBase::Execute(AShipment, AStream); }
    QList<TELPConverterWarning> GetWarnings() override { return TDocConverterBase::GetWarnings(); }
    TELPSMGSDictionaries& Dictionaries() { return FDictionaries; }

    void ReadData(const TELPSMGSShipment& AShipment, const IPtr<TSheet>& ASheet) override = 0;

protected:
    QString Transliterate(const QString& AText) const
    {
        return FDictionaries.Transliteration ? FDictionaries.Transliteration->Execute(AText) : AText;
    }
    // The letter codes of an administration; false (both empty) when unknown.
    bool LetterCodes(const QString& AAdministration, QString& ACode, QString& AForeign) const
    {
        ACode.clear();
        AForeign.clear();
        return FDictionaries.CountriesKPP && FDictionaries.CountriesKPP->Symbol(AAdministration, ACode, AForeign);
    }

    TELPSMGSDictionaries FDictionaries;
};

class TELPConverterSMGSLetter : public TELPConverterSMGSOf<IShtBindingDocumentSheetSMGS2015> {
    HB_CLASS(TELPConverterSMGSLetter, TDocConverterBase)
public:
    using TBase = TELPConverterSMGSOf<IShtBindingDocumentSheetSMGS2015>;
    using TSheet = IPtr<IShtBindingDocumentSheetSMGS2015>;

    TELPConverterSMGSLetter(const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils,
                            const IPtr<IRvSupplementarySheetData>& ASupplementarySheet,
                            const TELPSMGSDictionaries& ADictionaries, const IPtr<TFolder>& AShtBinding = nullptr);

    void ReadData(const TELPSMGSShipment& AShipment, const TSheet& ASheet) override;

private:
    void ReadConsignor(const IPtr<ELPSMGS::IXMLCustomerConsignorType>& AConsignor, const TSheet& ASheet);
    void ReadConsignee(const IPtr<ELPSMGS::IXMLCustomerConsigneeType>& AConsignee, const TSheet& ASheet);
    void ReadDispatchStation(const IPtr<ELPSMGS::IXMLStationExtType>& AStation, const TSheet& ASheet);
    void ReadDestinationStation(const IPtr<ELPSMGS::IXMLStationType>& AStation, const TSheet& ASheet);
    void ReadStatements(const TELPSMGSShipment& AShipment, const TSheet& ASheet);
    void ReadGoods(const TELPSMGSShipment& AShipment, const TSheet& ASheet);
    void ReadWagons(const IPtr<ELPSMGS::IXMLWagonsType>& AWagons, const TSheet& ASheet);
    void ReadPayments(const IPtr<ELPSMGS::IXMLPaymentsAndFreightersType>& AItems, const TSheet& ASheet);
    void ReadCarriers(const TELPSMGSShipment& AShipment, const TSheet& ASheet);
    void ReadBorderStations(const TELPSMGSShipment& AShipment, const TSheet& ASheet);

    // The lines laid into the rows of ASection from AFromRow; the rest to the
    // collector under ARubric.
    void LayInto(const IPtr<IShtBindingDocumentSection>& ASection, int AFromRow, const QString& AText, int ARubric);
    QString CarrierText(const QString& ACode, bool& AKnown);

    std::unique_ptr<TShtBindingDocumentSheetSMGS2015Utils> FUtils;
};

// Ours: no text of the system names wagons beyond the annex.
inline const QString kSMGSAnnexTooManyWagons =
    QStringLiteral("Ilość wagonów %1 na liście przekracza dopuszczalną ilość: %2");

class TELPConverterSMGSEnclosureWagon : public TELPConverterSMGSOf<IShtBindingDocumentSheetSMGS2015Enclosure> {
    HB_CLASS(TELPConverterSMGSEnclosureWagon, TDocConverterBase)
public:
    using TBase = TELPConverterSMGSOf<IShtBindingDocumentSheetSMGS2015Enclosure>;
    using TSheet = IPtr<IShtBindingDocumentSheetSMGS2015Enclosure>;

    TELPConverterSMGSEnclosureWagon(const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils,
                                    const IPtr<IRvSupplementarySheetData>& ASupplementarySheet,
                                    const TELPSMGSDictionaries& ADictionaries,
                                    const IPtr<TFolder>& AShtBinding = nullptr);

    void ReadData(const TELPSMGSShipment& AShipment, const TSheet& ASheet) override;

    // The seal marks of a wagon: grouped by property feature in the order
    // the features first occur, a known feature named after its marks.
    QString SealsText(const IPtr<ELPSMGS::IXMLWagonType>& AWagon) const;
    QString OwnerText(const IPtr<ELPSMGS::IXMLWagonType>& AWagon) const;
};

// A wagon's owner id; false when the note has none or it is no integer.
bool ELPSMGSOwnerId(const IPtr<ELPSMGS::IXMLWagonType>& AWagon, int& AId);
