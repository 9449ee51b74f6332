#pragma once
// The sheet print engine and the document printer. A page is a list of
// positioned items (a field, a fixed text, one line of a multi-line field);
// the engine sorts them top to bottom and left to right and writes them
// into the print queue with the feeds and head movements between them (the
// paper never moves back inside a page). The document printer sets the
// printer up, walks the documents, copies and pages, feeds to the top of
// each page and asks the engine factory for each page's engine.
//
// Ownership: items hold their printers through interface references; an
// engine owns its item list; documents are the workbook's and are only
// referred to.

#include "editor/printing/uRvDocPrintIntf.h"
#include "editor/printing/uRvDocPrintStructs.h"
#include <memory>
#include <set>
#include <vector>

enum TRvPrintOption { poWithCR, poEliteCondensedAuto, poAlignToRight };
using TRvPrintOptions = std::set<TRvPrintOption>;

// One positioned item (tenths of a millimetre from the sheet's left edge
// and the page's top, before the engine's offsets).
class TRvDocItemPrintInfo : public ::TObject {
    HB_CLASS(TRvDocItemPrintInfo, ::TObject)
public:
    TRvDocItemPrintInfo(int32_t APositionX, int32_t APositionY, IPtr<IRvSheetItemPrinter> APrintItem)
        : FPositionX(APositionX), FPositionY(APositionY), FPrintItem(std::move(APrintItem))
    {
    }
    int32_t PositionX() const { return FPositionX; }
    int32_t PositionY() const { return FPositionY; }
    IPtr<IRvSheetItemPrinter> PrintItem() const { return FPrintItem; }

private:
    int32_t FPositionX;
    int32_t FPositionY;
    IPtr<IRvSheetItemPrinter> FPrintItem;
};

// Orders by PositionY, then PositionX (the difference of the values).
struct TRvDocItemPrintInfoComparer {
    int Compare(const TRvDocItemPrintInfo& A, const TRvDocItemPrintInfo& B) const;
};

class TRvPrintInfoList {
public:
    TRvDocItemPrintInfo* Add(int32_t APositionX, int32_t APositionY, IPtr<IRvSheetItemPrinter> APrintItem);
    int Count() const { return int(FItems.size()); }
    TRvDocItemPrintInfo* Items(int AIndex) const { return FItems[size_t(AIndex)].get(); }
    void Sort(const TRvDocItemPrintInfoComparer& AComparer);

private:
    std::vector<std::unique_ptr<TRvDocItemPrintInfo>> FItems;
};

// The engine of one page.
class TRvDocPrintEngine : public TInterfacedObject, public virtual IRvSheetPrintEngine {
    HB_CLASS(TRvDocPrintEngine, TInterfacedObject)
public:
    RV_PRINT_OBJECT_METHODS
    TRvDocPrintEngine(IPtr<IRvPrintQueue> APrintQueue, bool AUseMetricPosX = false)
        : FPrintQueue(std::move(APrintQueue)), FUseMetricPosX(AUseMetricPosX)
    {
    }
    int32_t GetOffsetX() override { return FOffsetX; }
    int32_t GetOffsetY() override { return FOffsetY; }
    void Run() override { PrintItems(); }
    void SetOffsetX(int32_t AValue) override { FOffsetX = AValue; }
    void SetOffsetY(int32_t AValue) override { FOffsetY = AValue; }
    TRvPrintInfoList& PrintInfoList() { return FPrintInfoList; }
    // Feeds in 1/216 inch down to each item, the head to its column.
    virtual void PrintItems();

protected:
    std::unique_ptr<TRvDocItemPrintInfoComparer> FComparer;
    int32_t FCurrentY = 0;
    int32_t FOffsetX = 0;
    int32_t FOffsetY = 0;
    TRvPrintInfoList FPrintInfoList;
    IPtr<IRvPrintQueue> FPrintQueue;
    bool FUseMetricPosX;
};

// One field of a document.
class TRvDocSectionLinePrintItem : public TInterfacedObject, public virtual IRvSheetItemPrinter {
    HB_CLASS(TRvDocSectionLinePrintItem, TInterfacedObject)
public:
    RV_PRINT_OBJECT_METHODS
    TRvDocSectionLinePrintItem(IPtr<IRvSheetPrinter> APrinter, TRvDokDane* AItem, uint16_t ANrGr, uint16_t ANrWGr,
                               int32_t AUstawienia, TRvPrintOptions AOptions)
        : FItem(AItem), FNrGr(ANrGr), FNrWGr(ANrWGr), FUstawienia(AUstawienia), FOptions(std::move(AOptions)),
          FPrinter(std::move(APrinter))
    {
    }
    void Print() override;

private:
    TRvDokDane* FItem;
    uint16_t FNrGr;
    uint16_t FNrWGr;
    int32_t FUstawienia;
    TRvPrintOptions FOptions;
    IPtr<IRvSheetPrinter> FPrinter;
};

// One field with a fixed gap (tenths of a millimetre) between its characters.
class TRvDocSectionLineSeparatedPrintItem : public TInterfacedObject, public virtual IRvSheetItemPrinter {
    HB_CLASS(TRvDocSectionLineSeparatedPrintItem, TInterfacedObject)
public:
    RV_PRINT_OBJECT_METHODS
    TRvDocSectionLineSeparatedPrintItem(IPtr<IRvSheetPrinter> APrinter, TRvDokDane* AItem, uint16_t ANrGr,
                                        uint16_t ANrWGr, int32_t AUstawienia, int32_t ACharSpacing)
        : FCharSpacing(ACharSpacing), FItem(AItem), FNrGr(ANrGr), FNrWGr(ANrWGr), FUstawienia(AUstawienia),
          FPrinter(std::move(APrinter))
    {
    }
    void Print() override;

private:
    int32_t FCharSpacing;
    TRvDokDane* FItem;
    uint16_t FNrGr;
    uint16_t FNrWGr;
    int32_t FUstawienia;
    IPtr<IRvSheetPrinter> FPrinter;
};

// A fixed text.
class TRvTextPrintItem : public TInterfacedObject, public virtual IRvSheetItemPrinter {
    HB_CLASS(TRvTextPrintItem, TInterfacedObject)
public:
    RV_PRINT_OBJECT_METHODS
    TRvTextPrintItem(IPtr<IRvSheetPrinter> APrinter, const QString& AText, int32_t AUstawienia, TRvPrintOptions AOptions)
        : FOptions(std::move(AOptions)), FPrinter(std::move(APrinter)), FText(AText), FUstawienia(AUstawienia)
    {
    }
    void Print() override;

private:
    TRvPrintOptions FOptions;
    IPtr<IRvSheetPrinter> FPrinter;
    QString FText;
    int32_t FUstawienia;
};

// One line (ACurrLine, from 1) of a multi-line field of AMaxLines lines whose
// used count is the field (ANrGr, ANrWGr): with n used, the last n lines
// are the full ones; the wrapped printer prints when "full" equals
// APrintIfFullLine.
class TRvDocFullLinePrintItemDecorator : public TInterfacedObject, public virtual IRvSheetItemPrinter {
    HB_CLASS(TRvDocFullLinePrintItemDecorator, TInterfacedObject)
public:
    RV_PRINT_OBJECT_METHODS
    TRvDocFullLinePrintItemDecorator(IPtr<IRvSheetItemPrinter> AItemPrinter, TRvDokDane* AItem, bool APrintIfFullLine,
                                     uint16_t ACurrLine, uint16_t AMaxLines, uint16_t ANrGr, uint16_t ANrWGr)
        : FItemPrinter(std::move(AItemPrinter)), FItem(AItem), FPrintIfFullLine(APrintIfFullLine), FCurrLine(ACurrLine),
          FMaxLines(AMaxLines), FNrGr(ANrGr), FNrWGr(ANrWGr)
    {
    }
    void Print() override;

private:
    IPtr<IRvSheetItemPrinter> FItemPrinter;
    TRvDokDane* FItem;
    bool FPrintIfFullLine;
    uint16_t FCurrLine;
    uint16_t FMaxLines;
    uint16_t FNrGr;
    uint16_t FNrWGr;
};

class TRvSheetPrintPageInfoBase : public TInterfacedObject, public virtual IRvSheetPrintPageInfo {
    HB_CLASS(TRvSheetPrintPageInfoBase, TInterfacedObject)
public:
    RV_PRINT_OBJECT_METHODS
    explicit TRvSheetPrintPageInfoBase(uint16_t AMaxPagesCount) : FMaxPagesCount(AMaxPagesCount) {}
    int32_t GetMaxPagesCount() override { return FMaxPagesCount; }
    // The last page that prints, asked from the last one down; 1 when none does.
    uint16_t LastPrintedPage(TRvDokDane* AItem) override;

protected:
    uint16_t FMaxPagesCount;
};

// Every page prints.
class TRvSheetPrintPageInfoYes : public TRvSheetPrintPageInfoBase {
    HB_CLASS(TRvSheetPrintPageInfoYes, TRvSheetPrintPageInfoBase)
public:
    using TRvSheetPrintPageInfoBase::TRvSheetPrintPageInfoBase;
    bool PrintPage(TRvDokDane*, int32_t) override { return true; }
};

// Base of the engine factories of the forms.
class TRvSheetPrintFactoryBase : public TInterfacedObject {
    HB_CLASS(TRvSheetPrintFactoryBase, TInterfacedObject)
public:
    TRvSheetPrintFactoryBase(IPtr<IRvSheetPrinter> APrinter, IPtr<IRvDocPrintOptionsInfo> ADocOptions)
        : FDocOptions(std::move(ADocOptions)), FPrinter(std::move(APrinter))
    {
    }

protected:
    IPtr<IRvDocPrintOptionsInfo> FDocOptions;
    IPtr<IRvSheetPrinter> FPrinter;
};

class TRvDocumentPrinter : public TInterfacedObject, public virtual IRvDocumentPrinter {
    HB_CLASS(TRvDocumentPrinter, TInterfacedObject)
public:
    RV_PRINT_OBJECT_METHODS
    TRvDocumentPrinter(IPtr<IRvPrintQueue> APrintQueue, IPtr<IRvSheetPrintFactory> APrintSheetEngineFactory,
                       IPtr<IRvSheetPrintPageInfo> ASheetPrintPageInfo)
        : FPrintQueue(std::move(APrintQueue)), FPrintSheetEngineFactory(std::move(APrintSheetEngineFactory)),
          FSheetPrintPageInfo(std::move(ASheetPrintPageInfo))
    {
    }
    bool PageFirst() override { return FFirstPage; }
    void Print(TRodzajDruku ASposob, IWorkbookNavigator* ANawigator) override;

    // Settings (the factory sets them after construction).
    int32_t FArkuszDo = 0;  // documents of a print of all: first to last, from 1
    int32_t FArkuszOd = 0;
    bool FFormFeed = false;
    int32_t FKopieIlosc = 1;
    int32_t FMarginesLewy = 0;  // characters
    int32_t FOffsetX = 0;       // tenths of a millimetre
    int32_t FOffsetY1 = 0;      // 1/216 inch before the first page; negative: back
    int32_t FOffsetY2 = 0;      // before every later page
    int32_t FPageLength = 12;   // inches
    int32_t FSzerokosc = 0;     // printable width in characters

private:
    void DrukujDokument(TRvDokDane* ADokument);
    int32_t FDocumentNum = 0;
    bool FFirstPage = true;
    IPtr<IRvPrintQueue> FPrintQueue;
    IPtr<IRvSheetPrintFactory> FPrintSheetEngineFactory;
    IPtr<IRvSheetPrintPageInfo> FSheetPrintPageInfo;
};
