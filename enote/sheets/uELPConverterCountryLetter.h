#pragma once
// The domestic shipment as the LP letter sheet. When the shipment needs an
// enclosure the letter only refers to it; the enclosure converters carry the
// wagon rows.
//
// Ownership: the converter owns its statements writer; see uDocToShtConverter.h
// for the rest.

#include "documents/workbook/uXmlDocBindingLP.h"
#include "documents/workbook/uXmlDocBindingLPUtils.h"
#include "enote/sheets/uELPConverterCountry.h"

class TELPConverterCountryLetter
    : public TELPConverterCountryOf<TDocToShtConverterCountryBase<IShtBindingDocumentSheetLP, TELPCountryShipment>> {
    HB_CLASS(TELPConverterCountryLetter, TDocConverterBase)
public:
    using TBase = TELPConverterCountryOf<TDocToShtConverterCountryBase<IShtBindingDocumentSheetLP, TELPCountryShipment>>;
    TELPConverterCountryLetter(const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils,
                               const IPtr<IRvSupplementarySheetData>& ASupplementarySheet,
                               const IPtr<TFolder>& AShtBinding = nullptr);
    // The domestic collector from the program's container.
    explicit TELPConverterCountryLetter(const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils);

public:
    void ReadData(const TELPCountryShipment& AShipment, const IPtr<IShtBindingDocumentSheetLP>& ASheet) override;

private:
    void ReadConsignee(const IPtr<ELPCountry::IXMLConsigneeCustomerType>& AConsignee, const IPtr<IShtBindingDocumentSheetLP>& ASheet);
    void ReadConsignor(const IPtr<ELPCountry::IXMLConsignorCustomerType>& AConsignor, const IPtr<IShtBindingDocumentSheetLP>& ASheet);
    void ReadCommodities(const IPtr<ELPCountry::IXMLWagonsType>& AWagons, const IPtr<IShtBindingDocumentSheetLP>& ASheet);
    void ReadSingleUnit(const IPtr<ELPCountry::IXMLWagonsType>& AWagons, const IPtr<IShtBindingDocumentSheetLP>& ASheet);
    void ReadPackages(const IPtr<ELPCountry::IXMLWagonsType>& AWagons, const IPtr<IShtBindingDocumentSheetLP>& ASheet);
    void ReadAccessories(const IPtr<ELPCountry::IXMLWagonsType>& AWagons, const IPtr<IShtBindingDocumentSheetLP>& ASheet);
    void ReadPaying(const IPtr<ELPCountry::IXMLPayingType>& APaying, const IPtr<IShtBindingDocumentSheetLP>& ASheet);
    void ReadStatements(const TELPCountryShipment& AShipment, const IPtr<IShtBindingDocumentSheetLP>& ASheet);

    std::unique_ptr<TShtBindingDocumentSheetLPUtils> FUtils;
};

// The consignor's box and its rubric number on the form.
constexpr int kLPConsignorRubric = 9;
// The load limit of a wagon as tenths of a tonne in three digits ('22,5'
// gives '225', '9' gives '090'); a text that is no number keeps its digits,
// padded with "0" on the right.
QString ELPLoadLimitText(const QString& AMaxWeight, int AWidth);
// The statement with its data laid into the "[Dane%d]" places.
QString ELPStatementText(const QString& AContent, const QStringList& AData);
