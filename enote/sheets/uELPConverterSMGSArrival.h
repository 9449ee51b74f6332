#pragma once
// An SMGS arrival document's record as the SMGS 2015 letter ("SMGS2015") and,
// when the document has one, its annex ("SMGS2015_Zal").
//
// Ownership: the letter converter owns its box-filling helper (see
// uDocToShtConverter.h for the rest).

#include "documents/workbook/uXmlDocBindingSMGS2015.h"
#include "documents/workbook/uXmlDocBindingSMGS2015_Zal.h"
#include "enote/sheets/HbELPPKPCargo.Arrival.h"
#include "enote/sheets/uDocToShtConverter.h"

struct IELPConverterSMGSArrival : virtual IELPConverter {
    HB_INTERFACE(IELPConverterSMGSArrival, "{C9E04B72-5D16-4A3F-9F8B-2A7D61E0C453}")
    // Writes the workbook at the stream's position and leaves the position there.
    virtual void Execute(const THbELPPrzybycieSMGSDane& AData, TStream& AStream) = 0;
};

inline const QString kSMGSArrivalCarriers = QStringLiteral("Перевозчики/Przewoźnicy: %1");
inline const QString kSMGSArrivalSegments = QStringLiteral("Участки от/до / Odcinki od/do: %1/%2");
inline const QString kSMGSArrivalStations = QStringLiteral("Коды станций/Kody stacji: %1/%2");
// Ours: the wagon box and the annex name the wagons they have no rows for.
inline const QString kSMGSArrivalTooManyWagons =
    QStringLiteral("Ilość wagonów %1 na liście przekracza dopuszczalną ilość: %2");

template <class TSheet>
class TELPConverterSMGSArrivalBase : public TDocToShtConverterSMGSBase<TSheet, THbELPPrzybycieSMGSDane>,
                                     public virtual IELPConverterSMGSArrival {
public:
    using TBase = TDocToShtConverterSMGSBase<TSheet, THbELPPrzybycieSMGSDane>;
    using TBase::TBase;
    void Execute(const THbELPPrzybycieSMGSDane& AData, TStream& AStream) override { TBase::Execute(AData, AStream); }
    QList<TELPConverterWarning> GetWarnings() override { return TDocConverterBase::GetWarnings(); }
};

class TELPConverterSMGSArrival : public TELPConverterSMGSArrivalBase<IShtBindingDocumentSheetSMGS2015> {
    HB_CLASS(TELPConverterSMGSArrival, TDocConverterBase)
public:
    using TSheet = IPtr<IShtBindingDocumentSheetSMGS2015>;
    using Section = IPtr<IShtBindingDocumentSection>;
    TELPConverterSMGSArrival(const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils,
                             const IPtr<IRvSupplementarySheetData>& ASupplementarySheet,
                             const IPtr<TFolder>& AShtBinding = nullptr);

    void ReadData(const THbELPPrzybycieSMGSDane& AData, const TSheet& ASheet) override;

private:
    // By line from ARow (at most AMaxRows rows, 0: all); the rest to the
    // collector under ARubric (none when 0).
    void ByLine(const Section& ASection, const QString& AText, int ARubric, int ARow = 1, int AMaxRows = 0);
    void Wagons(const THbELPPrzybycieSMGSList& AList, const TSheet& ASheet);
    void Goods(const THbELPPrzybycieSMGSList& AList, const TSheet& ASheet);
    void Carriers(const THbELPPrzybycieSMGSList& AList, const TSheet& ASheet);
    // Lines from row 1; those beyond the section's rows to the collector under ARubric.
    void Lines(const Section& ASection, const QStringList& ALines, int ARubric);

    std::unique_ptr<TShtBindingDocumentSheetSMGS2015Utils> FUtils;
};

class TELPConverterSMGSArrivalEnclosure : public TELPConverterSMGSArrivalBase<IShtBindingDocumentSheetSMGS2015Enclosure> {
    HB_CLASS(TELPConverterSMGSArrivalEnclosure, TDocConverterBase)
public:
    using TSheet = IPtr<IShtBindingDocumentSheetSMGS2015Enclosure>;
    using Section = IPtr<IShtBindingDocumentSection>;
    TELPConverterSMGSArrivalEnclosure(const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils,
                                      const IPtr<IRvSupplementarySheetData>& ASupplementarySheet,
                                      const IPtr<TFolder>& AShtBinding = nullptr);

    void ReadData(const THbELPPrzybycieSMGSDane& AData, const TSheet& ASheet) override;
};
