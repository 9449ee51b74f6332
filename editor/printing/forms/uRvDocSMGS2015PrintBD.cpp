/*
 * Lays out the SMGS 2015 note on its pre-printed sheet and answers the font, attribute and offset
 * questions of its printing. CreateEngine fills the engine's list from a fixed table of positions
 * and then row by row for the wagon box, where wagon fields and free text are added at the same
 * places and a decorator gets the numbers that tell them apart. The option objects keep no values
 * of their own: they read the appearance through RvWidokSMGS2015 on each call, so a change in the
 * parameters shows at the next question.
 */
#include "editor/printing/forms/uRvDocSMGS2015PrintBD.h"

#include "editor/model/uRvBufElem.h"
#include "editor/model/uRvDocDaneSMGS.h"
#include "editor/model/uRvDokDane.h"
#include "editor/model/uRvParametry.h"
#include "framework/HbTrainUtils.h"
#include "platform/di/Container.h"

#include <array>

// A view over the note's appearance in the program parameters. Without parameters it stands on a
// block of zero bytes, so numbers read as 0: no offsets and one specimen copy.
TWidokSMGS_2015 RvWidokSMGS2015()
{
    // Static because the view is built on a span, which does not own its bytes: a local array
    // would be gone when the view is returned. The block is shared by the calls, so writing
    // through such a view would change what later ones read.
    static std::array<uint8_t, TWidokSMGS_2015::Rozmiar> pusty{};
    auto* p = const_cast<TParametryProgramu*>(RvPrintParametryProgramu());
    return p ? p->Widok<TWidokSMGS_2015>(bdWidokSMGS2015) : TWidokSMGS_2015(std::span<uint8_t>(pusty));
}

namespace {

using R = TRvRodzajPozycji;
constexpr R P = R::Pole, B = R::AutoBezCR;

// Group, lines, item, setting, X, Y of the first line, step down. A Part's
// "Y = base + step·n" for lines n = a..b starts at base + step·a.
constexpr TRvPozycjaUkladu kUklad[] = {
    {1359, 1, 1, P, 14, 1600, 70},
    {1359, 2, 2, P, 14, 1600, 110},
    {1335, 1, 1, P, 14, 890, 160},
    {1302, 1, 5, P, 1, 180, 190, 32},
    {1356, 1, 1, P, -5, 350, 350},
    {1337, 1, 1, P, 4, 890, 390},
    {1303, 1, 6, B, 4, 180, 420, 30},
    {1308, 1, 1, P, 12, 900, 620},
    {1308, 2, 3, P, 5, 50, 660, 40},
    {1307, 1, 8, P, -5, 50, 800, 38},
    {1345, 1, 18, P, 7, 50, 1160, 38},
    {1314, 1, 8, P, 9, 50, 1910, 38},
    {1316, 1, 7, P, 10, 50, 2260, 38},
    {1387, 1, 1, P, 13, 1840, 160},
    {1301, 1, 2, P, 2, 1120, 180, 35},
    {1304, 1, 13, P, 3, 1120, 285, 32},
    {1344, 1, 15, P, -5, 1000, 1180, 38},
    {1346, 1, 15, P, 14, 1250, 1180, 38},
    {1347, 1, 15, P, 14, 1420, 1180, 38},
    {1333, 1, 7, P, 14, 1600, 1230, 50},
    {1334, 1, 7, P, 14, 1700, 1230, 50},
    {1315, 1, 1, P, 14, 1600, 1610},
    {1320, 1, 3, P, 8, 1600, 1680, 35},
    {1384, 1, 14, P, 14, 1010, 1825, 45},
    {1385, 1, 14, P, 14, 1345, 1825, 45},
    {1386, 1, 14, P, 14, 1860, 1825, 45},
    {1306, 1, 7, P, 14, 1010, 2365, 28},
    {1305, 1, 7, P, 14, 1010, 2630, 38},
};

// The wagon row's fields after its number (group, X); 1325 and 1381 take
// line i − 2 from row 3.
constexpr std::pair<uint16_t, int16_t> kWagon[] = {{1378, 1145}, {1322, 1230}, {1323, 1340}, {1324, 1417}, {1380, 1560}};
constexpr std::pair<uint16_t, int16_t> kWagonOd3[] = {{1325, 1660}, {1381, 1900}};

// The field as a whole number, spaces around it ignored. Empty text, text such as "12a" and
// numbers too large for an int all give 0, so callers cannot tell them from a typed 0.
int32_t Liczba(TRvDokDane* ADane, int32_t AGrupa, int32_t ANr)
{
    bool ok = false;
    const int32_t v = RvTekstPola(ADane, AGrupa, ANr).trimmed().toInt(&ok);
    return ok ? v : 0;
}

// How many lines the structure gives the group, filled or not; 0 without a document or its
// structure.
int32_t Linii(TRvDokDane* ADane, int32_t AGrupa)
{
    return ADane && ADane->StructInfo() ? ADane->StructInfo()->GetGroupCount(AGrupa) : 0;
}

}  // namespace

void TRvDocSMGSNrWagonuPrintItem::Print()
{
    // Rows given up to free text at the bottom of the box print no number. With 8 lines in the
    // group and 2 in (1351, 1), 8 − 2 = 6, so rows 7 and 8 stop here.
    if (Linii(FItem, FNrGr) - Liczba(FItem, 1351, 1) < FNrWGr)
        return;
    if (Liczba(FItem, 1391, 1) <= 0) {
        FPrinter->WstawRubryke(FItem, FNrGr, FNrWGr, 6, true, 0, 0, false);
        return;
    }
    FPrinter->WstawLancuch(FormatTruckNum(RvTekstPola(FItem, FNrGr, FNrWGr), nkPKP), 6, true);
}

// ---------------------------------------------------------------- options

int32_t TRvDocSMGS2015PrintOptions::Czcionki(int32_t ACzc)
{
    // Negative numbers are left to the general sheet options; the cases below handle only 0 and
    // up.
    if (ACzc < 0)
        return TRvSheetGenericPrintOptions::Czcionki(ACzc);
    switch (ACzc) {
    case 12: return 0;
    case 13: return 1;
    case 14: return 2;
    // Row groups 1 to 11 are stored from slot 0, so group 4 reads slot 3. Groups 12 to 14 never
    // get here, and 0 or a number above 14 falls back to 2, the same as group 14.
    default: return ACzc >= 1 && ACzc <= 14 ? RvWidokSMGS2015().U16(TWidokSMGS_2015::Czcionki1, ACzc - 1) : 2;
    }
}

uint16_t TRvDocSMGS2015PrintOptions::Atrybuty(int32_t AIndex)
{
    // Unlike the fonts, groups 12 to 14 are read from the appearance too. The check keeps the slot
    // AIndex − 1 within 0 to 13.
    if (AIndex < 1 || AIndex > 14)
        return 0;
    return RvWidokSMGS2015().U16(TWidokSMGS_2015::Atrybuty1, AIndex - 1);
}

int32_t TRvDocSMGS2015PrintOptions::OdstepDrukowania(uint16_t)
{
    return RvWidokSMGS2015().I32(TWidokSMGS_2015::OffsetY1);
}

int32_t TRvDocSMGS2015PrintOptions::FieldFontKind(int32_t AGrNum, int32_t ANumInGr, TRvDokDane* ASheet, int32_t& ALength)
{
    // On a graphic sheet each field gets kind 4 and ALength stays as the caller set it, before the
    // structure is looked at.
    if (FParametryDruku && FParametryDruku->ListArkusz() == raGraphic)
        return 4;
    // Field kinds stand one above the font numbers: font 2 of a row group becomes kind 3.
    auto wiersz = [this](int32_t n) { return Czcionki(n) + 1; };
    // Throws when the structure lacks the field. It is called only where a length is needed, so
    // for the other groups a missing field goes unnoticed here.
    auto pole = [&]() -> TBuforElemInfo* {
        TBuforElemInfo* e = ASheet && ASheet->StructInfo() ? ASheet->StructInfo()->FindElem(AGrNum, ANumInGr) : nullptr;
        if (!e)
            throw EFieldNotFound(QStringLiteral("Nie znaleziono pola grupa: %d, nr w grupie: %d"), {AGrNum, ANumInGr});
        return e;
    };
    switch (AGrNum) {
    case 1303: {
        TBuforElemInfo* e = pole();
        // The text moves to kind 4 only when it is longer than the Pica condensed length, or than
        // Len where that length is 0. With lengths 40 and 48, a text of 44 characters gives kind 4
        // and ALength 48, while one of 40 keeps the font of row group 4 and leaves ALength alone.
        const int32_t pc = e->PicaCondensedLen != 0 ? e->PicaCondensedLen : e->Len;
        if (EliteCondensed() && RvTekstPola(ASheet, AGrNum, ANumInGr).size() > pc) {
            ALength = e->Len;
            return 4;
        }
        return wiersz(4);
    }
    case 1307: case 1356: case 1380: return EliteCondensed() ? 4 : 3;
    case 1344:
        // Kind 4 needs both a known driver and Elite condensed; it also shortens the line to two
        // characters less than the field's length. In the other cases the kind is 3 and ALength is
        // untouched.
        if (!DriverKnown())
            return 3;
        if (EliteCondensed()) {
            ALength = pole()->Len - 2;
            return 4;
        }
        return 3;
    case 1376: return 0;
    case 1301: return wiersz(2);
    case 1302: return wiersz(1);
    case 1304: return wiersz(3);
    case 1308: return wiersz(5);
    case 1314: return wiersz(9);
    case 1316: return wiersz(10);
    case 1320: return wiersz(8);
    case 1321: return wiersz(6);
    case 1345: return wiersz(7);
    default: return wiersz(11);
    }
}

int32_t TRvDocSMGS2015PrinterFactoryOptions::OffsetX(TRodzajWydruku AFormular)
{
    // The appearance's offsets count only for the pre-printed sheet (raBD); other kinds of
    // printout get 0.
    return AFormular == raBD ? RvWidokSMGS2015().I32(TWidokSMGS_2015::OffsetX1) : 0;
}

int32_t TRvDocSMGS2015PrinterFactoryOptions::OffsetY(TRodzajWydruku AFormular)
{
    return AFormular == raBD ? RvWidokSMGS2015().I32(TWidokSMGS_2015::OffsetY1) : 0;
}

uint16_t TRvDocSMGS2015PrinterFactoryOptions::SpecimenCopies()
{
    // the dialog keeps "Drukuj:" in the low byte of Opcje1
    return (RvWidokSMGS2015().U16(TWidokSMGS_2015::Opcje1) & 0xFF) != 0 ? 2 : 1;
}

// ---------------------------------------------------------------- engine

IPtr<IRvDocSMGS2015Options> TRvDocPrintSMGS2015BellerFactory::Options()
{
    // Looked up on first use and kept for the life of the factory.
    if (!FOptions)
        FOptions = ServiceLocator::GetService<IRvDocSMGS2015Options>();
    return FOptions;
}

IPtr<IRvSheetPrintEngine> TRvDocPrintSMGS2015BellerFactory::CreateEngine(TRvDokDane* ADane, IPtr<IRvPrintQueue> APrintQueue,
                                                                         int32_t)
{
    IPtr<TRvDocPrintEngine> engine(new TRvDocPrintEngine(APrintQueue, true));
    engine->SetOffsetX(-50);
    // Offsets are in tenths of a millimetre: 50 in general, 59 with fk24cale, which is the 0.9 mm.
    engine->SetOffsetY(50 + (Options()->GetFormularz() == fk24cale ? 9 : 0));
    TRvPrintInfoList& lista = engine->PrintInfoList();
    IPtr<IRvSheetPrinter> printer = FPrinter;
    auto tekst = [&](const QString& t) {
        return IPtr<IRvSheetItemPrinter>(new TRvTextPrintItem(printer, t, 14, {poWithCR}));
    };
    // Null when the factory was given other option objects or none; then neither the copy number
    // nor the margin remark is printed.
    auto* info = dynamic_cast<TRvDocSMGS2015ZalOptionsInfo*>(FDocOptions.get());
    if (info && info->GetDrukujNumeryEgzemplarzy()) {
        // Both start at 1, so the text reads 1/1 unless NumerDokumentu sets other values.
        int32_t nr = 1, ile = 1;
        info->NumerDokumentu(ADane, nr, ile);
        lista.Add(1000, 90, tekst(QStringLiteral("%1/%2").arg(nr).arg(ile)));
    }
    RvUlozPozycje(*engine, kUklad, printer, ADane);
    // the wagon box: row i is a free-text row when M − F < i
    const uint16_t m = uint16_t(Linii(ADane, 1309));
    // Each item of the box goes through here with its row, M and the place of F, (1351, 1). With M
    // = 8 and F = 3, M − F is 5: rows 1 to 5 are wagon rows and 6 to 8 free text. The flag says
    // which of the two the item belongs to.
    auto wRzedzie = [&](IPtr<IRvSheetItemPrinter> item, bool wolnyTekst, uint16_t i) {
        return IPtr<IRvSheetItemPrinter>(
            new TRvDocFullLinePrintItemDecorator(std::move(item), ADane, wolnyTekst, i, m, 1351, 1));
    };
    auto pole = [&](uint16_t g, uint16_t n) {
        return IPtr<IRvSheetItemPrinter>(new TRvDocSectionLinePrintItem(printer, ADane, g, n, 14, {poWithCR}));
    };
    // Eight rows, from Y 800 for row 1 down to 1080 for row 8. Fields the structure lacks are
    // passed over one by one, so a shorter group leaves its lower rows empty.
    for (uint16_t i = 1; i <= 8; ++i) {
        const int32_t y = 760 + 40 * i;
        // The wagon number and the free text of a row are both added at X 750; the flags passed to
        // the decorator, false here and true for 1309, must stay opposite or the two would print
        // over each other.
        if (RvMaPole(ADane, 1321, i))
            lista.Add(750, y, wRzedzie(IPtr<IRvSheetItemPrinter>(new TRvDocSMGSNrWagonuPrintItem(printer, ADane, 1321, i)),
                                       false, i));
        if (RvMaPole(ADane, 1309, i))
            lista.Add(750, y, wRzedzie(pole(1309, i), true, i));
        for (auto [g, x] : kWagon)
            if (RvMaPole(ADane, g, i))
                lista.Add(x, y, wRzedzie(pole(g, i), false, i));
        if (i >= 3)
            for (auto [g, x] : kWagonOd3)
                if (RvMaPole(ADane, g, i - 2))
                    lista.Add(x, y, wRzedzie(pole(g, uint16_t(i - 2)), false, i));
    }
    const QString margines = info ? info->MarginesUwaga() : QString();
    if (!margines.isEmpty())
        lista.Add(50, 2910, tekst(margines));
    return IPtr<IRvSheetPrintEngine>(engine.get());
}
