#pragma once
// The CIM shipment as the CIM 2006 letter sheet. With more than one wagon
// the letter only refers to the wagon list, which the enclosure converter
// fills.
//
// Ownership: the converter owns its box-filling helper; its dictionaries and
// finders are shared references (see uDocToShtConverter.h for the rest).

#include "enote/sheets/uELPConverterCIM.h"
#include "enote/sheets/uXmlDocBindingCIM2006Utils.h"

inline const QString kCIMNHMCodesCut =
    QStringLiteral("Treść dla rubryki Kody NHM przekracza dostępne miejsce. Tekst został skrócony.");
inline const QString kCIMCustomsCut =
    QStringLiteral("Treść dla rubryki Adnotacje urzędu celnego przekracza dostępne miejsce. Tekst został skrócony.");

class TELPConverterCIMLetter : public TELPToShtConverterCIMBase<IShtBindingDocumentSheetCIM2006> {
    HB_CLASS(TELPConverterCIMLetter, TDocConverterBase)
public:
    using TBase = TELPToShtConverterCIMBase<IShtBindingDocumentSheetCIM2006>;
    using TSheet = IPtr<IShtBindingDocumentSheetCIM2006>;

    TELPConverterCIMLetter(const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils,
                           const IPtr<IRvSupplementarySheetData>& ASupplementarySheet,
                           const IPtr<IELPCIMBorderPointsData>& ABorderPoints, const TELPCIMFinders& AFinders = {},
                           const IPtr<TFolder>& AShtBinding = nullptr);

    const IPtr<IHbRICSCarriers>& CarriersData() const { return FCarriersData; }
    void SetCarriersData(const IPtr<IHbRICSCarriers>& AValue) { FCarriersData = AValue; }
    const IPtr<IELPCIMCountriesData>& CountriesData() const { return FCountriesData; }
    void SetCountriesData(const IPtr<IELPCIMCountriesData>& AValue) { FCountriesData = AValue; }
    const IPtr<IHbELPFinderNameByCode>& StatementsCIMCode() const { return FStatementsCIMCode; }
    void SetStatementsCIMCode(const IPtr<IHbELPFinderNameByCode>& AValue) { FStatementsCIMCode = AValue; }

    void ReadData(const TELPCIMShipment& AShipment, const TSheet& ASheet) override;

private:
    void ReadBaseInfo(const IPtr<ELPCIM::IXMLShipmentBaseInfoType>& ABase, const TSheet& ASheet);
    void ReadConsignor(const IPtr<ELPCIM::IXMLConsignorCustomerType>& AConsignor, const TSheet& ASheet);
    void ReadConsignee(const IPtr<ELPCIM::IXMLConsigneeCustomerType>& AConsignee, const TSheet& ASheet);
    void ReadStations(const IPtr<ELPCIM::IXMLShipmentBaseInfoType>& ABase, const TSheet& ASheet);
    void ReadStatements(const IPtr<ELPCIM::IXMLStatementsType>& AStatements, const TSheet& ASheet);
    void ReadWagons(const TELPCIMShipment& AShipment, const TSheet& ASheet);
    void ReadGoods(const TELPCIMShipment& AShipment, const TSheet& ASheet);
    void ReadDataWagonArticlesSingle(const IPtr<ELPCIM::IXMLWagonType>& AWagon, const TSheet& ASheet,
                                     QStringList& AEntries);
    void ReadCommercial(const TELPCIMShipment& AShipment, const TSheet& ASheet);
    void ReadOtherCarriers(const IPtr<ELPCIM::IXMLAgreementsAndFrightersType>& AAgreements, const TSheet& ASheet);
    void ReadPaying(const TELPCIMShipment& AShipment, const TSheet& ASheet);
    void ReadCustoms(const IPtr<ELPCIM::IXMLAdditionalDataType>& AData, const TSheet& ASheet);
    void ReadRoute(const TELPCIMShipment& AShipment, const TSheet& ASheet);
    void ReadValues(const IPtr<ELPCIM::IXMLFinancialGuaranteesType>& AValues, const TSheet& ASheet);

    // Lays the texts into the widths of ASection from AFromRow on and writes
    // them there; the rest goes to the collector under ARubric. True when
    // something was left.
    bool LayInto(const IPtr<IShtBindingDocumentSection>& ASection, int AFromRow, const QStringList& ATexts,
                 int ARubric);
    QString CarrierShortName(const QString& ACode);

    IPtr<IHbRICSCarriers> FCarriersData;
    IPtr<IELPCIMCountriesData> FCountriesData;
    IPtr<IHbELPFinderNameByCode> FStatementsCIMCode;
    std::unique_ptr<TShtBindingDocumentSheetCIM2006Utils> FUtils;
};

// A statement with its data laid into the places APattern names ("[Dane%1]"):
// double blanks made single, the k-th place (letter case ignored) given the
// k-th value, bracketed remarks removed.
QString ELPCIMStatementText(const QString& AContent, const QStringList& AData, const QString& APattern);
// The goods entries of box 21 for cargo lines grouped by name.
void ReadDataWagonArticlesDescription(const QList<const TELPConverterCargoData*>& ALines, QStringList& AEntries);
