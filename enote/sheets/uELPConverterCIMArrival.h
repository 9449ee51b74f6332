#pragma once
// A CIM arrival document's record as the CIM 2006 letter ("CIM2006") and,
// when the document has one, its wagon list ("WCIM_2006").
//
// Ownership: the letter converter owns its box-filling helper (see
// uDocToShtConverter.h for the rest).

#include "documents/workbook/uXmlDocBindingCIM2006.h"
#include "documents/workbook/uXmlDocBindingWCIM_2006.h"
#include "enote/sheets/HbELPPKPCargo.Arrival.h"
#include "enote/sheets/uDocToShtConverter.h"
#include "enote/sheets/uXmlDocBindingCIM2006Utils.h"

struct IELPConverterCIMArrival : virtual IELPConverter {
    HB_INTERFACE(IELPConverterCIMArrival, "{4F6B0E93-1C2D-4A58-B7E0-9D3A5C8F2E16}")
    // Writes the workbook at the stream's position and leaves the position there.
    virtual void Execute(const THbELPPrzybycieCIMDane& AData, TStream& AStream) = 0;
};

inline const QString kCIMArrivalWagonListFull = QStringLiteral("Przekroczono maksymalną ilość linii wykazu wagonów CIM.");
constexpr int kCIMArrivalPageRows = 45;

template <class TSheet>
class TELPConverterCIMArrivalBase : public TDocToShtConverterCIMBase<TSheet, THbELPPrzybycieCIMDane>,
                                    public virtual IELPConverterCIMArrival {
public:
    using TBase = TDocToShtConverterCIMBase<TSheet, THbELPPrzybycieCIMDane>;
    using TBase::TBase;
    void Execute(const THbELPPrzybycieCIMDane& AData, TStream& AStream) override { TBase::Execute(AData, AStream); }
    QList<TELPConverterWarning> GetWarnings() override { return TDocConverterBase::GetWarnings(); }
};

class TELPConverterCIMArrival : public TELPConverterCIMArrivalBase<IShtBindingDocumentSheetCIM2006> {
    HB_CLASS(TELPConverterCIMArrival, TDocConverterBase)
public:
    using TSheet = IPtr<IShtBindingDocumentSheetCIM2006>;
    using Section = IPtr<IShtBindingDocumentSection>;
    TELPConverterCIMArrival(const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils,
                            const IPtr<IRvSupplementarySheetData>& ASupplementarySheet,
                            const IPtr<TFolder>& AShtBinding = nullptr);

    void ReadData(const THbELPPrzybycieCIMDane& AData, const TSheet& ASheet) override;

private:
    // The text laid out by line from ARow; its rest to the collector under
    // ARubric (none when 0).
    void ByLine(const Section& ASection, const QString& AText, int ARubric, int ARow = 1);
    void ReadWagonBox(const QString& AValue, const TSheet& ASheet);

    std::unique_ptr<TShtBindingDocumentSheetCIM2006Utils> FUtils;
};

class TELPConverterCIMArrivalEnclosure : public TELPConverterCIMArrivalBase<IShtBindingDocumentSheetCIM2006Enclosure> {
    HB_CLASS(TELPConverterCIMArrivalEnclosure, TDocConverterBase)
public:
    using TSheet = IPtr<IShtBindingDocumentSheetCIM2006Enclosure>;
    using Section = IPtr<IShtBindingDocumentSection>;
    TELPConverterCIMArrivalEnclosure(const IPtr<IShtBindingDocumentSectionUtils>& AShtSectionUtils,
                                     const IPtr<IRvSupplementarySheetData>& ASupplementarySheet,
                                     const IPtr<TFolder>& AShtBinding = nullptr);

    void ReadData(const THbELPPrzybycieCIMDane& AData, const TSheet& ASheet) override;

    // The lines of a description pair: T laid out at W - length(N) - 1, then
    // W; the first line padded to W - length(N) and ended by N (a code
    // without a text still gets its first line).
    QStringList PairLines(const QString& AText, const QString& ACode) const;

private:
    void ReadWagons(const THbELPPrzybycieCIMZalacznik& AEnclosure, const TSheet& ASheet);
    // A row the section has; one beyond it is dropped and named in the warning.
    void Put(const Section& ASection, int ARow, const QString& AValue);
    void PutRight(const Section& ASection, int ARow, const QString& AValue, int ASkip);
    // The row of the last line written (ARow - 1 when none).
    int PutLines(const Section& ASection, int ARow, const QStringList& ALines);

    int FWidth = 80;
    bool FDropped = false;
};
