/*
 * Builds a document printer from a form's constants and, in the parameters-file factory, from the
 * document's effective print parameters and the settings of its sheet kind. CreatePrinter asks the
 * virtual getters one after another and stores their answers in the new printer's fields,
 * narrowing several to 16 bits. The derived getters go through ParametryDruku first, since the
 * sheet kind it names decides which settings and offsets apply. Numbers typed as text pass through
 * Liczba, which supplies a default for unreadable ones.
 */
#include "editor/printing/forms/uRvDocPrinterFactories.h"

#include "editor/model/uRvParametry.h"
#include "editor/printing/forms/uPrnLN.h"
#include "editor/printing/uRvDocPrinter.h"
#include "platform/rtl/Format.h"

#include <algorithm>

TRvDocumentPrinterFactoryBase::TRvDocumentPrinterFactoryBase(const QString& ADocumentId, int32_t AOffsetY,
                                                             uint16_t APageLength, uint16_t AWidthStd, uint16_t AWidthExp,
                                                             IPtr<IRvSheetPrintPageInfo> ASheetPrintPageInfo)
    : FDocumentId(ADocumentId), FOffsetY(AOffsetY), FPageLength(APageLength),
      FSheetPrintPageInfo(std::move(ASheetPrintPageInfo)), FWidthStd(AWidthStd), FWidthExp(AWidthExp)
{
}

IPtr<IRvDocumentPrinter> TRvDocumentPrinterFactoryBase::CreatePrinter(IPtr<IRvPrintQueue> APrintQueue,
                                                                      IPtr<IRvSheetPrintFactory> APrintSheetEngineFactory)
{
    // held by the reference: an exception below frees it
    IPtr<TRvDocumentPrinter> p(new TRvDocumentPrinter(APrintQueue, APrintSheetEngineFactory, FSheetPrintPageInfo));
    p->FArkuszDo = uint16_t(ArkuszDo());
    p->FArkuszOd = uint16_t(ArkuszOd());
    p->FKopieIlosc = uint16_t(KopieIlosc());
    p->FFormFeed = FormFeed();
    p->FPageLength = uint16_t(PageLength());
    p->FSzerokosc = uint16_t(Szerokosc());
    p->FMarginesLewy = MarginesLewy();
    p->FOffsetY1 = OffsetY1();
    p->FOffsetY2 = OffsetY2();
    // Left margin 20 and width 240 make 260, so the width becomes 235 and the right edge stays at
    // 255.
    p->FOffsetX = OffsetX();
    // the printer takes a right margin of one byte: held at the largest
    if (p->FMarginesLewy + p->FSzerokosc > 255) {
        // The sum is kept for the message, because the next line changes the width it is made of.
        const int32_t byl = p->FMarginesLewy + p->FSzerokosc;
        // A left margin above 255 would give a negative width, hence the floor at 0.
        p->FSzerokosc = std::max(0, 255 - p->FMarginesLewy);
        if (Ostrzezenie)
            Ostrzezenie(Format(QStringLiteral("Prawy margines wydruku (%d) przekracza 255 znaków: drukuję do 255."), {byl}));
    }
    return IPtr<IRvDocumentPrinter>(p.get());
}

// ---------------------------------------------------------------- from the parameters file

TRvDocumentPrinterDskFactory::TRvDocumentPrinterDskFactory(const QString& ADocumentId, int32_t AOffsetY,
                                                           uint16_t APageLength, uint16_t AWidthStd, uint16_t AWidthExp,
                                                           IPtr<IRvDocumentPrinterFactoryOptions> ADocFactoryOptions,
                                                           IPtr<IRvSheetPrintPageInfo> ASheetPagePrintInfo)
    : TRvDocumentPrinterFactoryBase(ADocumentId, AOffsetY, APageLength, AWidthStd, AWidthExp,
                                    std::move(ASheetPagePrintInfo)),
      FDocFactoryOptions(std::move(ADocFactoryOptions))
{
}

// Made on the first call and then reused, so later getters work from the same object.
// SetParametryDruku replaces it; setting null makes the next call build it again.
IPtr<IRvEffectiveDocPrintParams> TRvDocumentPrinterDskFactory::ParametryDruku()
{
    if (!FParametryDruku)
        FParametryDruku = IPtr<IRvEffectiveDocPrintParams>(new TRvEffectivePrintParams(FDocumentId, ResolveParametryDruku()));
    return FParametryDruku;
}

namespace {

// The print settings of the sheet kind in the parameters file.
TOpcjeWydruku Ustawienia(TRodzajWydruku ARodzaj)
{
    // Without program parameters the callers get default-constructed options.
    const TParametryProgramu* p = RvPrintParametryProgramu();
    return p ? RvOpcjeWydruku(*p, ARodzaj) : TOpcjeWydruku{};
}

// " 12 " gives 12; an empty text, "2x" or a number beyond 32 bits gives ADomyslna.
int32_t Liczba(const QString& ATekst, int32_t ADomyslna)
{
    bool ok = false;
    const int32_t v = ATekst.trimmed().toInt(&ok);
    return ok ? v : ADomyslna;
}

}  // namespace

int32_t TRvDocumentPrinterDskFactory::KopieIlosc()
{
    // The product is taken in 64 bits so that a large typed count reaches the checks below without
    // overflowing.
    const int64_t kopie = int64_t(Liczba(Ustawienia(ParametryDruku()->ListArkusz()).Kopie, 1)) *
                          FDocFactoryOptions->SpecimenCopies();
    // a negative count prints nothing (as a 16-bit value it would print thousands)
    if (kopie < 0)
        return 0;
    // 300 copies of 300 specimens make 90000, which CreatePrinter's 16-bit cast would turn into
    // 24464; here it is held at 65535.
    if (kopie > 65535) {
        if (Ostrzezenie)
            Ostrzezenie(Format(QStringLiteral("Liczba kopii (%d) przekracza 65535: drukuję 65535."), {int32_t(kopie)}));
        return 65535;
    }
    return int32_t(kopie);
}

// The raBD and raUser kinds end with a form feed whatever the settings; raPKP and raClean follow
// bit 2 of their flags, and other kinds have none.
bool TRvDocumentPrinterDskFactory::FormFeed()
{
    const TRodzajWydruku r = ParametryDruku()->ListArkusz();
    switch (r) {
    case raBD: case raUser: return true;
    case raPKP: case raClean: return (Ustawienia(r).Flagi & 2) != 0;
    default: return false;
    }
}

int32_t TRvDocumentPrinterDskFactory::MarginesLewy()
{
    return ParametryDruku()->ListMarginesLewy();
}

int32_t TRvDocumentPrinterDskFactory::OffsetX()
{
    return FDocFactoryOptions->OffsetX(ParametryDruku()->ListArkusz());
}

// For raPKP and raClean the vertical offsets come from the form's options alone; FOffsetY and the
// top margins are left out.
bool TRvDocumentPrinterDskFactory::UsesTopMargins()
{
    const TRodzajWydruku r = ParametryDruku()->ListArkusz();
    return r != raPKP && r != raClean;
}

// With FOffsetY 0, a top margin of 36 and an option offset of 100 (10 mm), the result is 216 - 36
// + 85 = 265. When FMarginForNextPages is set, the second margin is used here too and both offsets
// come out equal.
int32_t TRvDocumentPrinterDskFactory::OffsetY1()
{
    IPtr<IRvEffectiveDocPrintParams> p = ParametryDruku();
    int32_t y = 0;
    if (UsesTopMargins())
        y = FOffsetY + 216 - (FMarginForNextPages ? p->ListMarginesGorny2() : p->ListMarginesGorny1());
    return y + TRvDziesiateMm{FDocFactoryOptions->OffsetY(p->ListArkusz())}.Cale216();
}

// Takes the second top margin regardless of FMarginForNextPages.
int32_t TRvDocumentPrinterDskFactory::OffsetY2()
{
    IPtr<IRvEffectiveDocPrintParams> p = ParametryDruku();
    int32_t y = 0;
    if (UsesTopMargins())
        y = FOffsetY + 216 - p->ListMarginesGorny2();
    return y + TRvDziesiateMm{FDocFactoryOptions->OffsetY(p->ListArkusz())}.Cale216();
}

// A blank first sheet means 1 and a blank last sheet means 999, so an unfilled range runs over
// sheets 1 to 999.
int32_t TRvDocumentPrinterDskFactory::ArkuszOd()
{
    return Liczba(Ustawienia(ParametryDruku()->ListArkusz()).Pierwszy, 1);
}

int32_t TRvDocumentPrinterDskFactory::ArkuszDo()
{
    return Liczba(Ustawienia(ParametryDruku()->ListArkusz()).Ostatni, 999);
}

// A wide width of 0 marks a form without one, which keeps the standard width even when ListWalek
// is 1.
int32_t TRvDocumentPrinterDskFactory::Szerokosc()
{
    return ParametryDruku()->ListWalek() == 1 && FWidthExp > 0 ? FWidthExp : FWidthStd;
}
