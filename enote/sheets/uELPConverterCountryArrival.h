#pragma once
// A domestic arrival document's record as the LP letter ("LP") and, when the
// document has one, its wagon enclosure ("LP_ZAL2002").
//
// Ownership: the letter converter owns its statements writer (see
// uDocToShtConverter.h for the rest).

#include "documents/workbook/uXmlDocBindingLP.h"
#include "documents/workbook/uXmlDocBindingLPUtils.h"
#include "documents/workbook/uXmlDocBindingLP_ZAL2002.h"
#include "enote/sheets/HbELPPKPCargo.Arrival.h"
#include "enote/sheets/uDocToShtConverter.h"

struct IELPConverterCountryArrival : virtual IELPConverter {
    HB_INTERFACE(IELPConverterCountryArrival, "{A7C2E15D-6B38-4F90-8D41-3E5B0F7A9C28}")
    // Writes the workbook at the stream's position and leaves the position there.
    virtual void Execute(const THbELPPrzybycieListKrajDane& AData, TStream& AStream) = 0;
};

inline const QString kCountryArrivalTooManyWagons =
    QStringLiteral("Ilość wagonów %1 na liście przekracza dopuszczalną ilość: %2");
inline const QString kCountryArrivalBDO = QStringLiteral("000000758");
// The box of the letter's wagons, named when they exceed its rows.
constexpr int kCountryArrivalWagonsRubric = 12;
constexpr int kCountryArrivalEnclosureSection = 2403;

template <class TSheet>
class TELPConverterCountryArrivalBase : public TDocToShtConverterCountryBase<TSheet, THbELPPrzybycieListKrajDane>,
                                        public virtual IELPConverterCountryArrival {
public:
    using TBase = TDocToShtConverterCountryBase<TSheet, THbELPPrzybycieListKrajDane>;
    using TBase::TBase;
    void Execute(const THbELPPrzybycieListKrajDane& AData, TStream& AStream) override { TBase::Execute(AData, AStream); }
    QList<TELPConverterWarning> GetWarnings() override { return TDocConverterBase::GetWarnings(); }
};

class TELPConverterCountryArrival : public TELPConverterCountryArrivalBase<IShtBindingDocumentSheetLP> {
    HB_CLASS(TELPConverterCountryArrival, TDocConverterBase)
public:
    using TSheet = IPtr<IShtBindingDocumentSheetLP>;
    using Section = IPtr<IShtBindingDocumentSection>;
    TELPConverterCountryArrival(const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils,
                                const IPtr<IRvSupplementarySheetData>& ASupplementarySheet,
                                const IPtr<TFolder>& AShtBinding = nullptr);

    void ReadData(const THbELPPrzybycieListKrajDane& AData, const TSheet& ASheet) override;

private:
    // A party of six lines of 40: five in item 1, the sixth in item 2; the
    // layout's rest to the collector under ARubric.
    void Party(const Section& ASection, const QString& AText, int ARubric);
    void Wagons(const THbELPPrzybycieListKrajDane& AData, const TSheet& ASheet);
    void Payments(const THbELPPrzybycieListKrajDane& AData, const TSheet& ASheet);

    std::unique_ptr<TShtBindingDocumentSheetLPUtils> FUtils;
};

class TELPConverterCountryArrivalEnclosure : public TELPConverterCountryArrivalBase<IShtBindingDocumentSheetLPWagonEnclosure> {
    HB_CLASS(TELPConverterCountryArrivalEnclosure, TDocConverterBase)
public:
    using TSheet = IPtr<IShtBindingDocumentSheetLPWagonEnclosure>;
    using Section = IPtr<IShtBindingDocumentSection>;
    TELPConverterCountryArrivalEnclosure(const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils,
                                         const IPtr<IRvSupplementarySheetData>& ASupplementarySheet,
                                         const IPtr<TFolder>& AShtBinding = nullptr);

    void ReadData(const THbELPPrzybycieListKrajDane& AData, const TSheet& ASheet) override;
};
