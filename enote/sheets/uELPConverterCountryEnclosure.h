#pragma once
// The domestic shipment's wagon rows on an enclosure of the LP letter: the
// wagon list "LP_ZAL2002" and the intermodal-unit enclosure "LP_ZalUTI".
// Neither adds to a supplementary sheet.
//
// Ownership: as uDocToShtConverter.h; the NHM name finder is shared.

#include "documents/workbook/uXmlDocBindingLP_ZAL2002.h"
#include "enote/sheets/uELPConverterCountry.h"
#include "enote/sheets/uXmlDocBindingLP_ZalUTI.h"
#include "enote/service/uDocument.Dictionaries.h"
#include "platform/rtl/Currency.h"


enum TELPTechnProtKind { tpkProtection, tpkSeal };

// One loading accessory (or the seals) of a wagon.
struct TELPConverterTechnProtData {
    QString ProtectionCode;
    QString Name;
    int Amount = 0;
    Currency Mass;
    QStringList Numbers;
    QString Marking;
    TELPTechnProtKind Kind = tpkProtection;

    // Whole kilograms without decimals, else one decimal.
    QString MassText() const;
    QString NumbersText() const { return Numbers.join(u' '); }
};
using PELPConverterTechnProtData = TELPConverterTechnProtData*;

// The warning for wagons beyond the rows of an enclosure.
inline const QString kELPEnclosureTooManyWagons =
    QStringLiteral("Ilość wagonów %1 na liście przekracza dopuszczalną ilość: %2");

class TELPConverterCountryEnclosureWagon
    : public TELPConverterCountryOf<TDocToShtConverterBase<IShtBindingDocumentSheetLPWagonEnclosure, TELPCountryShipment>> {
    HB_CLASS(TELPConverterCountryEnclosureWagon, TDocConverterBase)
public:
    using TBase = TELPConverterCountryOf<TDocToShtConverterBase<IShtBindingDocumentSheetLPWagonEnclosure, TELPCountryShipment>>;
    TELPConverterCountryEnclosureWagon(const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils,
                                       const IPtr<IRvSupplementarySheetData>& ASupplementarySheet,
                                       const IPtr<TFolder>& AShtBinding = nullptr);
    TELPConverterCountryEnclosureWagon(const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils,
                                       const QString& ASupplementarySheetId);

public:
    void ReadData(const TELPCountryShipment& AShipment,
                  const IPtr<IShtBindingDocumentSheetLPWagonEnclosure>& ASheet) override;

private:
    void TwoLineMode(const IPtr<IShtBindingDocumentSheetLPWagonEnclosure>& ASheet);
    void ReadWagon(const IPtr<ELPCountry::IXMLWagonType>& AWagon, int ARow,
                   const IPtr<IShtBindingDocumentSheetLPWagonEnclosure>& ASheet);
    void ReadAccessories(const IPtr<ELPCountry::IXMLWagonType>& AWagon, int ARow,
                         const IPtr<IShtBindingDocumentSheetLPWagonEnclosure>& ASheet);

    uint16_t FTowarMaxLength = 0;
    uint16_t FWagonOpisUwagaPos = 0;
};

class TELPConverterCountryEnclosureUTI
    : public TELPConverterCountryOf<TDocToShtConverterBase<IShtBindingDocumentSheetLPUTIEnclosure, TELPCountryShipment>> {
    HB_CLASS(TELPConverterCountryEnclosureUTI, TDocConverterBase)
public:
    using TBase = TELPConverterCountryOf<TDocToShtConverterBase<IShtBindingDocumentSheetLPUTIEnclosure, TELPCountryShipment>>;
    TELPConverterCountryEnclosureUTI(const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils,
                                     const IPtr<IRvSupplementarySheetData>& ASupplementarySheet,
                                     const IPtr<INHMNameFinder>& ANHMNameFinder,
                                     const IPtr<TFolder>& AShtBinding = nullptr);
    TELPConverterCountryEnclosureUTI(const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils,
                                     const QString& ASupplementarySheetId);

    const IPtr<INHMNameFinder>& NHMNameFinder() const { return FNHMNameFinder; }
    void SetNHMNameFinder(const IPtr<INHMNameFinder>& AValue) { FNHMNameFinder = AValue; }

public:
    void ReadData(const TELPCountryShipment& AShipment,
                  const IPtr<IShtBindingDocumentSheetLPUTIEnclosure>& ASheet) override;

private:
    void ReadWagon(const IPtr<ELPCountry::IXMLWagonType>& AWagon, int ARow,
                   const IPtr<IShtBindingDocumentSheetLPUTIEnclosure>& ASheet);

    IPtr<INHMNameFinder> FNHMNameFinder;
};

// The commodity as the enclosures write it: the RID name when there is a RID
// id, else the NHM name, and the description after a blank when it exists.
template <class TCommodity>
QString ELPCommodityText(const IPtr<TCommodity>& ACommodity)
{
    const QString name = ACommodity->GetRid_id().isEmpty() ? ACommodity->GetNHMName() : ACommodity->GetRIDname();
    if (!ACommodity->GetDescriptionNhmRidExists())
        return name;
    return QStringLiteral("%1 %2").arg(name, ACommodity->GetDescriptionNhmRid());
}
