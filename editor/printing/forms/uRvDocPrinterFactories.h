#pragma once
// The document printer factories of the newer sheet forms: the per-form
// constants (vertical correction, page length, standard and wide print
// widths, the page rule), the per-document print parameters and the
// per-sheet-kind print settings of the parameters file turned into a
// configured document printer.
//
// Ownership: factories live through interface references (a form's print
// structures hold theirs); the effective print parameters are made on
// first use and kept; the options and page info are held.

#include "editor/printing/uRvDocPrintIntf.h"
#include "editor/printing/uRvDocPrintStructs.h"

#include <functional>

class TRvDocumentPrinter;

class TRvDocumentPrinterFactoryBase : public TInterfacedObject, public virtual IRvDocumentPrinterFactory {
    HB_CLASS(TRvDocumentPrinterFactoryBase, TInterfacedObject)
public:
    RV_PRINT_OBJECT_METHODS
    TRvDocumentPrinterFactoryBase(const QString& ADocumentId, int32_t AOffsetY, uint16_t APageLength, uint16_t AWidthStd,
                                  uint16_t AWidthExp, IPtr<IRvSheetPrintPageInfo> ASheetPrintPageInfo);
    // Reads every value anew; a failing value frees the printer and passes on.
    IPtr<IRvDocumentPrinter> CreatePrinter(IPtr<IRvPrintQueue> APrintQueue,
                                           IPtr<IRvSheetPrintFactory> APrintSheetEngineFactory) override;
    bool GetMarginForNextPages() override { return FMarginForNextPages; }
    void SetMarginForNextPages(bool AValue) override { FMarginForNextPages = AValue; }
    QString DocumentId() const { return FDocumentId; }
    int32_t OffsetY() const { return FOffsetY; }

    // The printer's values, in slot order (offsets in 1/216 inch but
    // OffsetX, in tenths of a millimetre).
    virtual int32_t KopieIlosc() { return 1; }
    virtual bool FormFeed() { return true; }
    virtual int32_t MarginesLewy() { return FMarginLeft; }
    virtual int32_t OffsetX() = 0;
    virtual int32_t OffsetY1() = 0;
    virtual int32_t OffsetY2() = 0;
    virtual int32_t PageLength() { return FPageLength; }
    virtual int32_t ArkuszOd() = 0;
    virtual int32_t ArkuszDo() = 0;
    virtual int32_t Szerokosc() { return FWidthStd; }

    // Told when a value is held at the largest the printer takes (the form
    // window's message; none: not told).
    std::function<void(const QString&)> Ostrzezenie;

protected:
    QString FDocumentId;
    uint16_t FMarginLeft = 0;
    int32_t FOffsetY;
    uint16_t FPageLength;
    IPtr<IRvSheetPrintPageInfo> FSheetPrintPageInfo;
    uint16_t FWidthStd;
    bool FMarginForNextPages = false;
    uint16_t FWidthExp;
};

// Values from the effective print parameters of the document id, the
// print settings of its sheet kind and the form's options.
class TRvDocumentPrinterDskFactory : public TRvDocumentPrinterFactoryBase {
    HB_CLASS(TRvDocumentPrinterDskFactory, TRvDocumentPrinterFactoryBase)
public:
    TRvDocumentPrinterDskFactory(const QString& ADocumentId, int32_t AOffsetY, uint16_t APageLength, uint16_t AWidthStd,
                                 uint16_t AWidthExp, IPtr<IRvDocumentPrinterFactoryOptions> ADocFactoryOptions,
                                 IPtr<IRvSheetPrintPageInfo> ASheetPagePrintInfo);
    // Copies × specimens, held at 65535; 0 for a negative count.
    int32_t KopieIlosc() override;
    bool FormFeed() override;
    int32_t MarginesLewy() override;
    int32_t OffsetX() override;
    int32_t OffsetY1() override;
    int32_t OffsetY2() override;
    int32_t ArkuszOd() override;
    int32_t ArkuszDo() override;
    int32_t Szerokosc() override;
    virtual bool UsesTopMargins();

    IPtr<IRvEffectiveDocPrintParams> ParametryDruku();
    void SetParametryDruku(IPtr<IRvEffectiveDocPrintParams> AValue) { FParametryDruku = std::move(AValue); }

private:
    IPtr<IRvDocumentPrinterFactoryOptions> FDocFactoryOptions;
    IPtr<IRvEffectiveDocPrintParams> FParametryDruku;
};

// A length in tenths of a millimetre; the printer's vertical unit is
// 1/216 inch (truncated toward zero, negatives too).
struct TRvDziesiateMm {
    int32_t Wartosc = 0;
    constexpr int32_t Cale216() const { return int32_t(int64_t(Wartosc) * 216 / 254); }
};
