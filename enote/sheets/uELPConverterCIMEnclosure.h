#pragma once
// The CIM shipment's wagons on the CIM 2006 wagon list ("WCIM_2006"): a row
// block per wagon with its cargo lines and intermodal units, the stations,
// the parties and the route. The list has no supplementary sheet: texts are
// cut without the rest-of-text suffix, and rows beyond the list's last are
// named in one warning.
//
// Ownership: as uDocToShtConverter.h.

#include "enote/sheets/uELPConverterCIM.h"

// Ours: no text of the system names rows beyond the list.
inline const QString kCIMWagonListTooLong =
    QStringLiteral("Treść wykazu wagonów przekracza dostępne miejsce: %1 wierszy z %2. Tekst został skrócony.");

class TELPConverterCIMEnclosureWagon : public TELPToShtConverterCIMBase<IShtBindingDocumentSheetCIM2006Enclosure> {
    HB_CLASS(TELPConverterCIMEnclosureWagon, TDocConverterBase)
public:
    using TBase = TELPToShtConverterCIMBase<IShtBindingDocumentSheetCIM2006Enclosure>;
    using TSheet = IPtr<IShtBindingDocumentSheetCIM2006Enclosure>;

    TELPConverterCIMEnclosureWagon(const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils,
                                   const IPtr<IRvSupplementarySheetData>& ASupplementarySheet,
                                   const IPtr<IELPCIMBorderPointsData>& ABorderPoints,
                                   const TELPCIMFinders& AFinders = {}, const IPtr<TFolder>& AShtBinding = nullptr);

    void ReadData(const TELPCIMShipment& AShipment, const TSheet& ASheet) override;

private:
    using Section = IPtr<IShtBindingDocumentSection>;
    void ReadDataWagons(const IPtr<ELPCIM::IXMLWagonsType>& AWagons, const TSheet& ASheet);
    void ReadDataDispatchStation(const IPtr<ELPCIM::IXMLShipmentBaseInfoType>& ABase, const TSheet& ASheet);
    void ReadBaseInfo(const TELPCIMShipment& AShipment, const TSheet& ASheet);
    // The cargo rows from ARow (the first line's row); ARow ends on the last row written.
    void CargoRows(const QList<const TELPConverterCargoData*>& ALines, int& ARow, const TSheet& ASheet);
    // Lines from ARow on; the row of the last line (ARow - 1 when none).
    int PutLines(const Section& ASection, int ARow, const QStringList& ALines);
    // A row the section has, else the row is counted as lost.
    void Put(const Section& ASection, int ARow, const QString& AValue);
    void PutRight(const Section& ASection, int ARow, const QString& AValue, int ASkip);

    int FLastRow = 0;  // the highest row the run wanted, past the list's end or not
    int FRows = 0;     // the rows of the list
};
