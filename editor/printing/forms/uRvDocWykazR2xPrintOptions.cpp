/*
 * Turns the appearance records of the R27 and R28 lists into the values printing asks for: fonts,
 * attributes, spacings, switches and offsets. A request for a row group first finds the sheet
 * kind, picks that kind's tab of record fields and reads the group's entry through the record
 * view. FieldFontKind goes a step further: it maps a form field to a row group and returns that
 * group's font plus one. The R28 half follows the same scheme with its own record, limits and
 * fixed groups.
 */
#include "editor/printing/forms/uRvDocWykazR2xPrintOptions.h"

#include "editor/model/uRvBufElem.h"
#include "editor/model/uRvDokDane.h"
#include "editor/model/uRvParametry.h"
#include "editor/processes/uRvDokR2X.h"
#include "platform/di/Container.h"

#include <array>

TWidokR274 RvWidokR27()
{
    // Without program parameters the view lies over zeros, so switches read as off and offsets as
    // 0. The buffer is static because the view is built on a span of it, which must stay valid
    // after the return.
    static std::array<uint8_t, TWidokR274::Rozmiar> pusty{};
    auto* p = const_cast<TParametryProgramu*>(RvPrintParametryProgramu());
    return p ? p->Widok<TWidokR274>(bdWidokR274) : TWidokR274(std::span<uint8_t>(pusty));
}

namespace {

// Points at the record's field descriptions instead of holding values, so one piece of reading
// code serves whichever tab was chosen.
struct TZakladka {
    const TPoleWidoku* Czcionki;
    const TPoleWidoku* Atrybuty;
    const TPoleWidoku* Odstepy;
    bool Jedna;  // the blank-paper tab: one value for every row
};

TZakladka Zakladka(TRodzajWydruku AK)
{
    switch (AK) {
    case raPKP: return {&TWidokR274::Czcionki2, &TWidokR274::Atrybuty2, &TWidokR274::Odstepy2, false};
    case raClean: return {&TWidokR274::Czcionki3, &TWidokR274::Atrybuty3, &TWidokR274::Odstepy3, true};
    case raUser: return {&TWidokR274::Czcionki4, &TWidokR274::Atrybuty4, &TWidokR274::Odstepy4, false};
    // raBD lands here, and so does raGraphic, which has no tab of its own.
    default: return {&TWidokR274::Czcionki1, &TWidokR274::Atrybuty1, &TWidokR274::Odstepy1, false};
    }
}

}  // namespace

TRodzajWydruku TRvDocWykazR27PrintOptions::Arkusz()
{
    return FParametryDruku ? FParametryDruku->ListArkusz() : raBD;
}

int32_t TRvDocWykazR27PrintOptions::Czcionki(int32_t ACzc)
{
    if (ACzc < 0)
        return TRvSheetGenericPrintOptions::Czcionki(ACzc);
    // Group 9 is answered before the tab is consulted, so it stays 2 even on blank paper, where
    // the other groups share one value. In FieldFontKind wiersz(9) is therefore 3.
    if (ACzc == 9)
        return 2;
    const TZakladka z = Zakladka(Arkusz());
    if (z.Jedna)
        return RvWidokR27().U16(*z.Czcionki);
    // Groups count from 1 and entries from 0, so group 3 reads entry 2. A number outside the
    // range, such as 0 or 10, gives 2.
    return ACzc >= 1 && ACzc <= 9 ? RvWidokR27().U16(*z.Czcionki, ACzc - 1) : 2;
}

uint16_t TRvDocWykazR27PrintOptions::Atrybuty(int32_t AIndex)
{
    if (AIndex < 0)
        return 0;
    const TZakladka z = Zakladka(Arkusz());
    if (z.Jedna)
        return RvWidokR27().U16(*z.Atrybuty);
    return AIndex >= 1 && AIndex <= 9 ? RvWidokR27().U16(*z.Atrybuty, AIndex - 1) : 0;
}

int32_t TRvDocWykazR27PrintOptions::OdstepDrukowania(uint16_t AIndex)
{
    const TZakladka z = Zakladka(Arkusz());
    QString t;
    if (z.Jedna)
        t = RvWidokR27().Tekst(*z.Odstepy);
    else if (AIndex >= 1 && AIndex <= 17)
        t = RvWidokR27().Tekst(*z.Odstepy, AIndex - 1);
    // Empty or non-numeric text fails to convert and gives 200, and so does an index outside 1 to
    // 17, which leaves t empty. A typed 0 converts and is returned as 0.
    bool ok = false;
    const int32_t v = t.trimmed().toInt(&ok);
    return ok ? v : 200;
}

bool TRvDocWykazR27PrintOptions::ObslugiRozszerzone()
{
    return Arkusz() == raBD && RvWidokR27().BitAt(TWidokR274::OpcjeOgolne.Off, 2);
}

// Group fonts are returned plus one, which keeps 0 apart from them for the fields answered
// outright. ALength is overwritten in only two branches; elsewhere it keeps what the caller put
// there.
int32_t TRvDocWykazR27PrintOptions::FieldFontKind(int32_t AGrNum, int32_t ANumInGr, TRvDokDane* ASheet, int32_t& ALength)
{
    auto wiersz = [this](int32_t n) { return Czcionki(n) + 1; };
    if (AGrNum == 429)
        return 0;
    if (Arkusz() == raGraphic)
        return 4;
    if (!FWagonyMaksIlosc)
        FWagonyMaksIlosc = ServiceLocator::GetService<IDokR27WagonyMaksIlosc>();
    const int maks = FWagonyMaksIlosc->MaksIloscWagonow();
    // A maximum of 0 or less switches this test off. With a maximum of 31, field 31 goes straight
    // to the switch below, while field 32 is looked up, a virtual element is replaced by its real
    // one, and Numer 368 gives 0. If the element cannot be found, or ASheet is null, the lookup
    // ends in an exception.
    if (maks > 0 && ANumInGr > maks) {
        TBuforElemInfo* e = ASheet && ASheet->StructInfo() ? ASheet->StructInfo()->FindElem(AGrNum, ANumInGr) : nullptr;
        if (!e)
            throw EFieldNotFound(QStringLiteral("Nie znaleziono pola grupa: %d, nr w grupie: %d"), {AGrNum, ANumInGr});
        if (e->IsVirtual() && e->RealField())
            e = e->RealField();
        // the wagon lines past the list's maximum
        if (e->Numer == 368)
            return 0;
    }
    switch (AGrNum) {
    case 360: return wiersz(ANumInGr == 1 ? 6 : 7);
    case 361: return wiersz(8);
    case 362:
        // The order of these tests counts: the sheet check drops fields past the fourth first,
        // then extended handling takes the fixed font and leaves ALength alone. Only after both
        // does a group 1 font of 2 set the length to 10.
        if (ANumInGr > 4 && Arkusz() != raBD)
            return 0;
        if (ObslugiRozszerzone())
            return wiersz(9);
        if (Czcionki(1) == 2)
            ALength = 10;
        return wiersz(1);
    case 363:
        if (ANumInGr <= 5)
            return wiersz(5);
        ALength = 23;
        return wiersz(9);
    case 364: case 365: return wiersz(2);
    case 372: return wiersz(4);
    case 373: case 375: case 376: case 377: return wiersz(3);
    case 436: return 0;
    default: return wiersz(9);
    }
}

bool TRvDocWykazR27BellerPrintOptions::NadrukRejestrBDO() { return RvWidokR27().BitAt(TWidokR274::OpcjeOgolne.Off, 4); }
// Tests the bit alone, while the method of the same name in TRvDocWykazR27PrintOptions also
// requires the raBD sheet.
bool TRvDocWykazR27BellerPrintOptions::ObslugiRozszerzone() { return RvWidokR27().BitAt(TWidokR274::OpcjeOgolne.Off, 2); }
bool TRvDocWykazR27BellerPrintOptions::SumaWagonow() { return RvWidokR27().BitAt(TWidokR274::Opcje1.Off, 0); }
bool TRvDocWykazR27BellerPrintOptions::SumaWagonowProznych() { return RvWidokR27().BitAt(TWidokR274::Opcje1.Off, 1); }
bool TRvDocWykazR27BellerPrintOptions::SumaWagonowLadownych() { return RvWidokR27().BitAt(TWidokR274::Opcje1.Off, 2); }

int32_t TRvDocWykazR27PrinterFactoryOptions::OffsetX(TRodzajWydruku AFormular)
{
    return AFormular == raBD ? RvWidokR27().I32(TWidokR274::OffsetX1) : 0;
}

int32_t TRvDocWykazR27PrinterFactoryOptions::OffsetY(TRodzajWydruku AFormular)
{
    return AFormular == raBD ? RvWidokR27().I32(TWidokR274::OffsetY1) : 0;
}

// ---------------------------------------------------------------- R28

TWidokR28 RvWidokR28()
{
    static std::array<uint8_t, TWidokR28::Rozmiar> pusty{};
    auto* p = const_cast<TParametryProgramu*>(RvPrintParametryProgramu());
    return p ? p->Widok<TWidokR28>(bdWidokR28) : TWidokR28(std::span<uint8_t>(pusty));
}

namespace {

TZakladka ZakladkaR28(TRodzajWydruku AK)
{
    switch (AK) {
    case raPKP: return {&TWidokR28::Czcionki2, &TWidokR28::Atrybuty2, &TWidokR28::Odstepy2, false};
    case raClean: return {&TWidokR28::Czcionki3, &TWidokR28::Atrybuty3, &TWidokR28::Odstepy3, true};
    case raUser: return {&TWidokR28::Czcionki4, &TWidokR28::Atrybuty4, &TWidokR28::Odstepy4, false};
    default: return {&TWidokR28::Czcionki1, &TWidokR28::Atrybuty1, &TWidokR28::Odstepy1, false};
    }
}

}  // namespace

TRodzajWydruku TRvDocWykazR28PrintOptions::Arkusz()
{
    return FParametryDruku ? FParametryDruku->ListArkusz() : raBD;
}

int32_t TRvDocWykazR28PrintOptions::Czcionki(int32_t ACzc)
{
    if (ACzc < 0)
        return TRvSheetGenericPrintOptions::Czcionki(ACzc);
    // Groups 8, 9 and 10 are fixed at 0, 1 and 2. Testing them before z.Jedna keeps the single
    // blank-paper value from replacing them.
    if (ACzc >= 8 && ACzc <= 10)
        return ACzc - 8;
    const TZakladka z = ZakladkaR28(Arkusz());
    if (z.Jedna)
        return RvWidokR28().U16(*z.Czcionki);
    return ACzc >= 1 && ACzc <= 7 ? RvWidokR28().U16(*z.Czcionki, ACzc - 1) : 2;
}

uint16_t TRvDocWykazR28PrintOptions::Atrybuty(int32_t AIndex)
{
    if (AIndex < 0)
        return 0;
    const TZakladka z = ZakladkaR28(Arkusz());
    if (z.Jedna)
        return RvWidokR28().U16(*z.Atrybuty);
    // Attributes are read up to group 9 although Czcionki reads the tab only up to 7, so groups 8
    // and 9 combine a fixed font with an attribute from the tab.
    return AIndex >= 1 && AIndex <= 9 ? RvWidokR28().U16(*z.Atrybuty, AIndex - 1) : 0;
}

int32_t TRvDocWykazR28PrintOptions::OdstepDrukowania(uint16_t AIndex)
{
    const TZakladka z = ZakladkaR28(Arkusz());
    QString t;
    if (z.Jedna)
        t = RvWidokR28().Tekst(*z.Odstepy);
    else if (AIndex >= 1 && AIndex <= 11)
        t = RvWidokR28().Tekst(*z.Odstepy, AIndex - 1);
    bool ok = false;
    const int32_t v = t.trimmed().toInt(&ok);
    return ok ? v : 200;
}

bool TRvDocWykazR28PrintOptions::ObslugiRozszerzone()
{
    // The sheet kind comes from the program parameters here, not from Arkusz(), so it does not
    // follow FParametryDruku. Without parameters the answer is false.
    const TParametryProgramu* p = RvPrintParametryProgramu();
    return p && p->GetArkusz() == raBD && RvWidokR28().BitAt(TWidokR28::Opcje1.Off, 3);
}

int32_t TRvDocWykazR28PrintOptions::FieldFontKind(int32_t AGrNum, int32_t ANumInGr, TRvDokDane*, int32_t& ALength)
{
    auto wiersz = [this](int32_t n) { return Czcionki(n) + 1; };
    if (Arkusz() == raGraphic)
        return 4;
    switch (AGrNum) {
    case 352:
        if (ANumInGr > 4 && Arkusz() != raBD)
            return 0;
        if (ObslugiRozszerzone())
            return wiersz(10);
        if (Czcionki(1) == 2)
            ALength = 10;
        return wiersz(1);
    case 451: case 452: case 453: case 454: case 455: case 456: case 457: case 458: case 461: case 462: case 473:
        return wiersz(10);
    case 353: case 354: return wiersz(2);
    case 355:
        // Fields 1 to 5 use the tab's group 3; from the sixth on the length becomes 23 and the
        // font is the fixed 10 - 8 + 1 = 3.
        if (ANumInGr <= 5)
            return wiersz(3);
        ALength = 23;
        return wiersz(10);
    case 450: return wiersz(5);
    default: return wiersz(7);
    }
}

bool TRvDocWykazR28BellerPrintOptions::SumaWagonow() { return RvWidokR28().BitAt(TWidokR28::Opcje1.Off, 0); }
bool TRvDocWykazR28BellerPrintOptions::SumaWagonowProznych() { return RvWidokR28().BitAt(TWidokR28::Opcje1.Off, 1); }
bool TRvDocWykazR28BellerPrintOptions::SumaWagonowLadownych() { return RvWidokR28().BitAt(TWidokR28::Opcje1.Off, 2); }
bool TRvDocWykazR28BellerPrintOptions::ObslugiRozszerzone() { return RvWidokR28().BitAt(TWidokR28::Opcje1.Off, 3); }
bool TRvDocWykazR28BellerPrintOptions::NadrukRejestrBDO() { return RvWidokR28().BitAt(TWidokR28::Opcje1.Off, 4); }

int32_t TRvDocWykazR28PrinterFactoryOptions::OffsetX(TRodzajWydruku AFormular)
{
    return AFormular == raBD ? RvWidokR28().I32(TWidokR28::OffsetX1) : 0;
}

int32_t TRvDocWykazR28PrinterFactoryOptions::OffsetY(TRodzajWydruku AFormular)
{
    return AFormular == raBD ? RvWidokR28().I32(TWidokR28::OffsetY1) : 0;
}
