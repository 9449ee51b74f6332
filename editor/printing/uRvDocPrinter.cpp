/*
 * Turns a page's positioned items into print queue commands and repeats that over documents,
 * copies and pages. Print queues the printer setup once and then hands each chosen document to
 * DrukujDokument, which asks the page info whether a page prints, gets an engine for it from the
 * factory and runs it. The engine sorts its items, queues the paper feed and head position for
 * each, and lets the item's own printer add the content. FFirstPage carries over from page to page
 * and document to document, so the first-page offset is used once per Print call.
 */
#include "editor/printing/uRvDocPrinter.h"
#include "editor/model/uRvDocumentsList.h"
#include "editor/model/uRvDokDane.h"
#include "editor/model/uRvDokSkoroszyt.h"
#include "editor/printing/drivers/uRvPrintUnits.h"
#include <algorithm>

int TRvDocItemPrintInfoComparer::Compare(const TRvDocItemPrintInfo& A, const TRvDocItemPrintInfo& B) const
{
    if (A.PositionY() != B.PositionY())
        return A.PositionY() - B.PositionY();
    return A.PositionX() - B.PositionX();
}

TRvDocItemPrintInfo* TRvPrintInfoList::Add(int32_t APositionX, int32_t APositionY, IPtr<IRvSheetItemPrinter> APrintItem)
{
    // The list holds pointers, so the returned item stays where it is when later calls to Add or
    // Sort rearrange the vector.
    FItems.push_back(std::make_unique<TRvDocItemPrintInfo>(APositionX, APositionY, std::move(APrintItem)));
    return FItems.back().get();
}

void TRvPrintInfoList::Sort(const TRvDocItemPrintInfoComparer& AComparer)
{
    // Being stable, the sort leaves items at the same position in the order they were added.
    std::stable_sort(FItems.begin(), FItems.end(),
                     [&AComparer](const auto& a, const auto& b) { return AComparer.Compare(*a, *b) < 0; });
}

void TRvDocPrintEngine::PrintItems()
{
    if (!FComparer)
        FComparer = std::make_unique<TRvDocItemPrintInfoComparer>();
    FPrintInfoList.Sort(*FComparer);
    FCurrentY = 0;
    for (int i = 0; i < FPrintInfoList.Count(); ++i) {
        const TRvDocItemPrintInfo* item = FPrintInfoList.Items(i);
        // The absolute position is converted, not the gap to the previous item, so rounding does
        // not add up down the page. 254 tenths of a millimetre are 216 units.
        const int32_t y = ValueToItemsPerInch(std::max(0, FOffsetY + item->PositionY()), 216);
        // an item above the current line prints on it: the paper never goes back
        if (FCurrentY < y) {
            FPrintQueue->InsertLineFeed(uint16_t(y - FCurrentY));
            FPrintQueue->InsertCRLF();
            FCurrentY = y;
        }
        const int32_t x = std::max(0, FOffsetX + item->PositionX());
        if (FUseMetricPosX) {
            FPrintQueue->InsertGotoPosMetric(uint16_t(x));
        } else {
            int32_t count = 0, font = 0;
            PositionXToPrintChars(x, count, font, true);
            FPrintQueue->InsertGotoPosFont(uint16_t(count), TFontPitch(font));
        }
        item->PrintItem()->Print();
    }
}

// ---------------------------------------------------------------- item printers

void TRvDocSectionLinePrintItem::Print()
{
    // A local copy takes the substitute setting, so the item's own value is intact for another
    // Print.
    int32_t ustawienia = FUstawienia;
    if (FOptions.count(poEliteCondensedAuto)) {
        const int32_t font = FPrinter->GetSheetPrintOptions()->Czcionki(FUstawienia);
        if (font == 2 || font == 3)
            ustawienia = -5;
    }
    FPrinter->WstawRubryke(FItem, FNrGr, FNrWGr, ustawienia, FOptions.count(poWithCR) > 0, 2, 0,
                           FOptions.count(poAlignToRight) > 0);
}

void TRvDocSectionLineSeparatedPrintItem::Print()
{
    IPtr<IRvAppPrintDriverSupports> support = FPrinter->GetPrintDriverSupport();
    // A driver without the support interface is treated like one that lacks the elite condensed
    // code.
    const bool eliteCondensed = support && support->SupportsCodeSelectEliteCondensed();
    int32_t count = 0, font = 0;
    PositionXToPrintChars(FCharSpacing, count, font, !eliteCondensed);
    FPrinter->WstawRubryke(FItem, FNrGr, FNrWGr, FUstawienia, true, font, count, false);
}

void TRvTextPrintItem::Print()
{
    FPrinter->WstawLancuch(FText, FUstawienia, FOptions.count(poWithCR) > 0);
}

void TRvDocFullLinePrintItemDecorator::Print()
{
    const int n = FItem ? FItem->GetIntDef(FNrGr, FNrWGr, 0) : 0;
    const bool full = int(FMaxLines) - n < int(FCurrLine);
    if (full == FPrintIfFullLine)
        FItemPrinter->Print();
}

uint16_t TRvSheetPrintPageInfoBase::LastPrintedPage(TRvDokDane* AItem)
{
    for (int p = FMaxPagesCount; p >= 1; --p)
        if (PrintPage(AItem, p))
            return uint16_t(p);
    return 1;
}

// ---------------------------------------------------------------- document printer

void TRvDocumentPrinter::DrukujDokument(TRvDokDane* ADokument)
{
    ++FDocumentNum;
    if (FKopieIlosc <= 0)
        return;
    // Copies come out collated: two copies of a three-page document print as 1, 2, 3, 1, 2, 3.
    for (int kopia = 0; kopia < FKopieIlosc; ++kopia) {
        for (int p = 1; p <= FSheetPrintPageInfo->GetMaxPagesCount(); ++p) {
            // The first page that does not print ends this copy, so a later page needs every
            // earlier one to print.
            if (!FSheetPrintPageInfo->PrintPage(ADokument, p))
                break;
            const int32_t offset = FFirstPage ? FOffsetY1 : FOffsetY2;
            if (offset < 0) {
                FPrintQueue->InsertBack(-offset);
            } else {
                FPrintQueue->InsertLineFeed(uint16_t(offset));
                FPrintQueue->InsertCRLF();
            }
            // Page numbers run from 1 for the page info but from 0 for the factory.
            IPtr<IRvSheetPrintEngine> engine = FPrintSheetEngineFactory->CreateEngine(ADokument, FPrintQueue, p - 1);
            // Added to the engine's offset, so that whatever the factory set there is kept.
            engine->SetOffsetX(engine->GetOffsetX() + FOffsetX);
            engine->Run();
            if (FFormFeed)
                FPrintQueue->InsertFormFeed();
            else
                FPrintQueue->InsertCR();
            FFirstPage = false;
        }
        FPrintQueue->InsertClearBuffer();
    }
}

void TRvDocumentPrinter::Print(TRodzajDruku ASposob, IWorkbookNavigator* ANawigator)
{
    FFirstPage = true;
    FPrintQueue->InsertClearBuffer();
    FPrintQueue->InsertBiDirectional();
    FPrintQueue->InsertPageLength(uint8_t(FPageLength), ltCale);
    FPrintQueue->InsertMarginLeft(uint8_t(FMarginesLewy));
    FPrintQueue->InsertMarginRight(uint8_t((FMarginesLewy + FSzerokosc) % 256));
    FDocumentNum = 0;
    if (ASposob != rdWszystkie) {
        DrukujDokument(ANawigator->GetDokument());
        return;
    }
    TAbstractDocumentsList* lista = ANawigator->GetSkoroszyt() ? ANawigator->GetSkoroszyt()->DokumentyDane() : nullptr;
    const int ile = lista ? lista->GetCount() : 0;
    for (int i = 0; i < ile; ++i)
        if (i + 1 >= FArkuszOd && i + 1 <= FArkuszDo)
            DrukujDokument(lista->GetItems(i));
}
