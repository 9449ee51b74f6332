/*
 * Answers what the printing code asks about fonts, attributes, spacings, offsets and copies by
 * reading appearance records of the program parameters. In the note's sheet options, the public
 * methods settle the sheet kind through Arkusz and deal with special indices, then pass on to the
 * virtual record methods; the wagon list of 2006 overrides only those and the field rules, so it
 * shares the rest. FieldFontKind builds on Czcionki and may also shorten a field. Unlike the
 * record values, the driver's abilities are asked for once per object and then kept.
 */
#include "editor/printing/forms/uRvDocCIMPrintOptions.h"

#include "editor/model/uRvBufElem.h"
#include "editor/model/uRvDokDane.h"
#include "editor/model/uRvParametry.h"
#include "editor/printing/uRvPrintManager.h"
#include "platform/di/Container.h"

#include <array>

namespace {

template <class W>
W Rekord(TBlokDsk ABlok)
{
    // Static because the span does not own its bytes: a local buffer would be gone when the view
    // is returned. There is one buffer for each record type.
    static std::array<uint8_t, W::Rozmiar> pusty{};
    auto* p = const_cast<TParametryProgramu*>(RvPrintParametryProgramu());
    return p ? p->Widok<W>(ABlok) : W(std::span<uint8_t>(pusty));
}

// Blank, non-numeric or overflowing text gives the default: " 150 " gives 150, while "" and "15a"
// give ADomyslna.
int32_t Liczba(const QString& ATekst, int32_t ADomyslna)
{
    bool ok = false;
    const int32_t v = ATekst.trimmed().toInt(&ok);
    return ok ? v : ADomyslna;
}

// The field's length in the document's structure (EFieldNotFound without it).
int32_t DlugoscPola(TRvDokDane* ASheet, int32_t AGrNum, int32_t ANumInGr)
{
    // A null sheet, a sheet without a structure and an unknown field all end in the same
    // exception, so callers need no check of their own.
    TBuforElemInfo* e = ASheet && ASheet->StructInfo() ? ASheet->StructInfo()->FindElem(AGrNum, ANumInGr) : nullptr;
    if (!e)
        throw EFieldNotFound(QStringLiteral("Nie znaleziono pola grupa: %d, nr w grupie: %d"), {AGrNum, ANumInGr});
    return e->Len;
}

// Row groups count from 1 and the record tables from 0, so callers test here before reading entry
// AN - 1: group 1 reads entry 0, group 10 entry 9.
bool WZakresie(int32_t AN) { return AN >= 1 && AN <= 10; }

}  // namespace

TWidokCIM2006 RvWidokCIM2006() { return Rekord<TWidokCIM2006>(bdWidokCIM2006); }
TWidokZalCIM2k6 RvWidokZalCIM2k6() { return Rekord<TWidokZalCIM2k6>(bdWidokZalCIM2k6); }
TWidokZalCIM2 RvWidokZalCIM2() { return Rekord<TWidokZalCIM2>(bdWidokZalCIM2); }

// ---------------------------------------------------------------- CIM 2006 note

TRodzajWydruku TRvDocCIM2006PrintOptions::Arkusz()
{
    // The graphic sheet borrows the tables of raBD, as do objects without parameters. Code that
    // must tell the graphic sheet apart has to ask FParametryDruku directly.
    const TRodzajWydruku k = FParametryDruku ? FParametryDruku->ListArkusz() : raBD;
    return k == raGraphic ? raBD : k;
}

uint16_t TRvDocCIM2006PrintOptions::Atrybuty(int32_t AIndex)
{
    // Index 0 is let through: the record method decides, and on raClean it still yields that
    // sheet's single attribute word.
    if (AIndex < 0)
        return 0;
    return AtrybutyRekordu(Arkusz(), AIndex);
}

int32_t TRvDocCIM2006PrintOptions::Czcionki(int32_t ACzc)
{
    if (ACzc < 0)
        return TRvSheetGenericPrintOptions::Czcionki(ACzc);
    // Groups 8 to 10 are settled before the record is asked, so entries for them in the font
    // tables have no effect here.
    switch (ACzc) {
    case 8: return 0;
    case 9: return 1;
    case 10: return 2;
    default: return CzcionkaRekordu(Arkusz(), ACzc);
    }
}

int32_t TRvDocCIM2006PrintOptions::OdstepDrukowania(uint16_t AIndex)
{
    // Spacings are stored as text; a blank or unreadable one, or an index outside the table,
    // becomes 200.
    return Liczba(OdstepRekordu(Arkusz(), AIndex), 200);
}

uint16_t TRvDocCIM2006PrintOptions::AtrybutyRekordu(TRodzajWydruku AK, int32_t AN)
{
    const TWidokCIM2006 w = RvWidokCIM2006();
    // raClean has one word for the whole sheet, so it is answered before the range test and AN
    // does not matter.
    if (AK == raClean)
        return w.U16(TWidokCIM2006::Atrybuty3);
    if (!WZakresie(AN))
        return 0;
    const TPoleWidoku& t = AK == raPKP ? TWidokCIM2006::Atrybuty2 : AK == raUser ? TWidokCIM2006::Atrybuty4
                                                                                  : TWidokCIM2006::Atrybuty1;
    return w.U16(t, AN - 1);
}

int32_t TRvDocCIM2006PrintOptions::CzcionkaRekordu(TRodzajWydruku AK, int32_t AN)
{
    const TWidokCIM2006 w = RvWidokCIM2006();
    if (AK == raClean)
        return w.U16(TWidokCIM2006::Czcionki3);
    // Outside the table the answer is 2, the same code that Czcionki gives for fixed group 10.
    if (!WZakresie(AN))
        return 2;
    const TPoleWidoku& t = AK == raPKP ? TWidokCIM2006::Czcionki2 : AK == raUser ? TWidokCIM2006::Czcionki4
                                                                                  : TWidokCIM2006::Czcionki1;
    return w.U16(t, AN - 1);
}

QString TRvDocCIM2006PrintOptions::OdstepRekordu(TRodzajWydruku AK, int32_t AN)
{
    const TWidokCIM2006 w = RvWidokCIM2006();
    switch (AK) {
    case raClean: return w.Tekst(TWidokCIM2006::Odstepy3);
    // The upper limit differs by sheet kind, here 33 against 31 below. An index outside it gives
    // an empty text, which OdstepDrukowania turns into its default.
    case raPKP: return AN >= 1 && AN <= 33 ? w.Tekst(TWidokCIM2006::Odstepy2, AN - 1) : QString();
    case raUser: return AN >= 1 && AN <= 31 ? w.Tekst(TWidokCIM2006::Odstepy4, AN - 1) : QString();
    default: return AN >= 1 && AN <= 31 ? w.Tekst(TWidokCIM2006::Odstepy1, AN - 1) : QString();
    }
}

bool TRvDocCIM2006PrintOptions::DriverKnown()
{
    if (!FDriverAsked) {
        // Set before the attempt, so a driver that fails is not tried again. A later change of
        // driver in the parameters goes unnoticed by this object.
        FDriverAsked = true;
        IPtr<IRvAppPrintDriverSupportsFactory> f = ServiceLocator::TryGetService<IRvAppPrintDriverSupportsFactory>();
        IPtr<IRvAppPrintDriverSupports> s;
        try {
            FDriverKnown = f && FParametryDruku && f->InitDriverSupport(FParametryDruku->ListSterownik(), s) && s;
        } catch (const Exception&) {
            // a driver that cannot be made is not known
            FDriverKnown = false;
        }
        // The && keeps s from being used when it is null, since FDriverKnown is true only if s was
        // filled.
        FDriverEliteCondensed = FDriverKnown && s->SupportsCodeSelectEliteCondensed();
    }
    return FDriverKnown;
}

bool TRvDocCIM2006PrintOptions::EliteCondensed()
{
    return DriverKnown() && FDriverEliteCondensed;
}

// The result is the font code plus one, so fixed groups 8, 9 and 10 give 1, 2 and 3. ALength keeps
// the caller's value except in the branches that set it, and the caller must therefore initialise
// it.
int32_t TRvDocCIM2006PrintOptions::FieldFontKind(int32_t AGrNum, int32_t ANumInGr, TRvDokDane* ASheet, int32_t& ALength)
{
    // Asked of the parameters themselves, because Arkusz() would report raBD for a graphic sheet.
    if (FParametryDruku && FParametryDruku->ListArkusz() == raGraphic)
        return 4;
    auto wiersz = [this](int32_t n) { return Czcionki(n) + 1; };
    switch (AGrNum) {
    case 3600: case 3601: case 3615: case 3616: case 3617: case 3633: case 3634: case 3635: case 3641: case 3642:
    case 3644: case 3645: case 3651: case 3652: case 3653:
        return wiersz(8);
    case 3602: return wiersz(1);
    case 3603: return wiersz(2);
    case 3606: return wiersz(4);
    case 3631: return wiersz(5);
    case 3643: return wiersz(3);
    case 3648: case 3649: case 3672: return wiersz(10);
    case 3605:
        // Fields from number 9 on get length 0 and kind 0, whatever fonts are set.
        if (ANumInGr >= 9) {
            ALength = 0;
            return 0;
        }
        // Font code 2 in group 4 normally gives kind 3; a driver that can select Elite condensed
        // raises it to 4.
        if (Czcionki(4) == 2 && DriverKnown())
            return EliteCondensed() ? 4 : 3;
        return wiersz(4);
    case 3621:
        // With no positive ListWalek and font code 2 in group 7, the kind stays 3 but the last
        // character is given up: a field of length 30 gets 29. This path needs a sheet that has
        // the field, otherwise DlugoscPola throws.
        if ((!FParametryDruku || FParametryDruku->ListWalek() <= 0) && Czcionki(7) == 2) {
            ALength = DlugoscPola(ASheet, AGrNum, ANumInGr) - 1;
            return 3;
        }
        return wiersz(7);
    // The record's fonts play no part here; the driver alone decides.
    case 3629: return DriverKnown() && EliteCondensed() ? 4 : 3;
    case 3661: case 3663: case 3664: case 3665:
        // Field 6 of these four groups gets length 0; their other fields follow group 7.
        if (ANumInGr == 6) {
            ALength = 0;
            return 0;
        }
        return wiersz(7);
    case 3683: ALength = 0; return 0;
    default: return wiersz(7);
    }
}

// ---------------------------------------------------------------- CIM 2006 wagon list

uint16_t TRvDocCIM2006AnnexPrintOptions::AtrybutyRekordu(TRodzajWydruku AK, int32_t AN)
{
    const TWidokZalCIM2k6 w = RvWidokZalCIM2k6();
    // Tested before raClean, so unlike in the note an index above 8 gives 0 on that sheet too. For
    // the other sheets the range test below then only stops values under 1.
    if (AN > 8)
        return 0;
    if (AK == raClean)
        return w.U16(TWidokZalCIM2k6::Atrybuty3);
    if (!WZakresie(AN))
        return 0;
    const TPoleWidoku& t = AK == raPKP ? TWidokZalCIM2k6::Atrybuty2 : AK == raUser ? TWidokZalCIM2k6::Atrybuty4
                                                                                    : TWidokZalCIM2k6::Atrybuty1;
    return w.U16(t, AN - 1);
}

int32_t TRvDocCIM2006AnnexPrintOptions::CzcionkaRekordu(TRodzajWydruku AK, int32_t AN)
{
    const TWidokZalCIM2k6 w = RvWidokZalCIM2k6();
    if (AK == raClean)
        return w.U16(TWidokZalCIM2k6::Czcionki3);
    if (!WZakresie(AN))
        return 2;
    const TPoleWidoku& t = AK == raPKP ? TWidokZalCIM2k6::Czcionki2 : AK == raUser ? TWidokZalCIM2k6::Czcionki4
                                                                                    : TWidokZalCIM2k6::Czcionki1;
    return w.U16(t, AN - 1);
}

QString TRvDocCIM2006AnnexPrintOptions::OdstepRekordu(TRodzajWydruku AK, int32_t AN)
{
    const TWidokZalCIM2k6 w = RvWidokZalCIM2k6();
    switch (AK) {
    case raClean: return w.Tekst(TWidokZalCIM2k6::Odstepy3);
    case raPKP: return AN >= 1 && AN <= 21 ? w.Tekst(TWidokZalCIM2k6::Odstepy2, AN - 1) : QString();
    case raUser: return AN >= 1 && AN <= 21 ? w.Tekst(TWidokZalCIM2k6::Odstepy4, AN - 1) : QString();
    // This table is shorter than the two above: index 20 is valid for raPKP and raUser but gives
    // an empty text here.
    default: return AN >= 1 && AN <= 19 ? w.Tekst(TWidokZalCIM2k6::Odstepy1, AN - 1) : QString();
    }
}

int32_t TRvDocCIM2006AnnexPrintOptions::FieldFontKind(int32_t AGrNum, int32_t ANumInGr, TRvDokDane* ASheet,
                                                      int32_t& ALength)
{
    auto wiersz = [this](int32_t n) { return Czcionki(n) + 1; };
    // Taken without Arkusz(), so raGraphic stays distinct from raBD in the cases below.
    const TRodzajWydruku k = FParametryDruku ? FParametryDruku->ListArkusz() : raBD;
    switch (AGrNum) {
    case 1400: return wiersz(1);
    case 1401: return wiersz(2);
    case 1403: return wiersz(3);
    case 1404: return wiersz(4);
    case 1405: return wiersz(5);
    case 1463: case 1465:
        // Off the graphic sheet the length is two less than in the structure, so 12 becomes 10.
        // ASheet must hold the field, or DlugoscPola throws.
        if (k != raGraphic) {
            ALength = DlugoscPola(ASheet, AGrNum, ANumInGr) - 2;
            return 3;
        }
        return wiersz(10);
    case 1456: case 1468: case 1469: case 1470: case 1493: case 1494: return wiersz(10);
    case 1466:
        // Missing parameters count like a ListWalek of 0: the field is held to 4 characters.
        if (FParametryDruku && FParametryDruku->ListWalek() != 0)
            return wiersz(10);
        ALength = 4;
        return 3;
    case 1483: return k == raPKP ? 0 : wiersz(10);
    // Depends on another field of the same document: the kind is 0 when field 1 of group 1495 is
    // zero or there is no sheet.
    case 1491: return ASheet && ASheet->GetIntDef(1495, 1, 0) != 0 ? wiersz(10) : 0;
    default: return wiersz(7);
    }
}

// ---------------------------------------------------------------- CIM 2000 wagon list

uint16_t TRvDocCIM2000AnnexPrintOptions::Atrybuty(int32_t AIndex)
{
    // Indices 1 to 8 read entries 0 to 7; the sheet kind of the parameters is not consulted.
    if (AIndex < 1 || AIndex > 8)
        return 0;
    return RvWidokZalCIM2().U16(TWidokZalCIM2::Atrybuty4, AIndex - 1);
}

int32_t TRvDocCIM2000AnnexPrintOptions::Czcionki(int32_t ACzc)
{
    if (ACzc < 0)
        return TRvSheetGenericPrintOptions::Czcionki(ACzc);
    switch (ACzc) {
    case 8: return 0;
    case 9: return 1;
    case 10: return 2;
    // Only groups 1 to 7 reach the table, as 8 to 10 are taken above; 0 and anything over 10 give
    // 2.
    default: return WZakresie(ACzc) ? RvWidokZalCIM2().U16(TWidokZalCIM2::Czcionki4, ACzc - 1) : 2;
    }
}

// ---------------------------------------------------------------- form options

TRvFormularzTyp TRvDocCIM2006BellerPrintOptions::GetFormularz()
{
    // Only the low byte is compared, so the high byte of the word cannot change the form size.
    return (RvWidokCIM2006().U16(TWidokCIM2006::Drukuj) & 0xFF) == 1 ? fk24cale : fk12cali;
}

bool TRvDocCIM2006AnnexBellerPrintOptions::GetDrukujLiczbyPorzadkowe()
{
    // Bit 3 of the options word: 8 gives true, 7 gives false.
    return (RvWidokZalCIM2k6().U16(TWidokZalCIM2k6::Opcje) >> 3) & 1;
}

bool TRvDocCIM2006AnnexBellerPrintOptions::GetDrukujPodsumowanie()
{
    // the option word of the sheet kind the object holds, always DezadaRira
    return RvWidokZalCIM2k6().U16(TWidokZalCIM2k6::Opcje1) & 1;
}

uint16_t TRvDocCIM2006AnnexBellerPrintOptions::GetWagonNrFormat()
{
    return RvWidokZalCIM2k6().U16(TWidokZalCIM2k6::Grupow1);
}

// ---------------------------------------------------------------- printer-factory options

int32_t TRvDocCIM2006PrinterFactoryOptions::OffsetX(TRodzajWydruku AFormular)
{
    const TWidokCIM2006 w = RvWidokCIM2006();
    switch (AFormular) {
    case raBD: return w.I32(TWidokCIM2006::OffsetX1);
    case raUser: return w.I32(TWidokCIM2006::OffsetX4);
    default: return 0;
    }
}

int32_t TRvDocCIM2006PrinterFactoryOptions::OffsetY(TRodzajWydruku AFormular)
{
    const TWidokCIM2006 w = RvWidokCIM2006();
    switch (AFormular) {
    case raBD: return w.I32(TWidokCIM2006::OffsetY1);
    // The vertical offset of this sheet is the first entry of its spacing table, the text
    // OdstepRekordu returns for index 1.
    case raPKP: return Liczba(w.Tekst(TWidokCIM2006::Odstepy2, 0), 200);
    case raClean: return Liczba(w.Tekst(TWidokCIM2006::Odstepy3), 200);
    case raUser: return w.I32(TWidokCIM2006::OffsetY4);
    default: return 0;
    }
}

uint16_t TRvDocCIM2006PrinterFactoryOptions::SpecimenCopies()
{
    // Any non-zero Drukuj gives two copies, but on the raBD sheet alone; the same word also
    // selects the form size.
    return FParams && FParams->ListArkusz() == raBD && RvWidokCIM2006().U16(TWidokCIM2006::Drukuj) != 0 ? 2 : 1;
}

int32_t TRvDocCIM2006AnnexPrinterFactoryOptions::OffsetX(TRodzajWydruku AFormular)
{
    return AFormular == raBD ? RvWidokZalCIM2k6().I32(TWidokZalCIM2k6::OffsetX1) : 0;
}

int32_t TRvDocCIM2006AnnexPrinterFactoryOptions::OffsetY(TRodzajWydruku AFormular)
{
    return AFormular == raBD ? RvWidokZalCIM2k6().I32(TWidokZalCIM2k6::OffsetY1) : 0;
}

uint16_t TRvDocCIM2006AnnexPrinterFactoryOptions::SpecimenCopies()
{
    // The default constructor leaves FParams null; once made here, the parameters are kept for
    // later calls.
    if (!FParams)
        FParams = IPtr<IRvEffectiveDocPrintParams>(new TRvEffectivePrintParams(QStringLiteral("WCIM_2006"), ResolveParametryDruku()));
    // Bit 1 of Opcje1 asks for the second copy; bit 0 of the same word is the summary switch.
    return FParams->ListArkusz() == raBD && (RvWidokZalCIM2k6().U16(TWidokZalCIM2k6::Opcje1) & 2) ? 2 : 1;
}

int32_t TRvDocCIM2000AnnexPrinterFactoryOptions::OffsetX(TRodzajWydruku)
{
    // One pair of offsets serves whatever form kind is passed in.
    return RvWidokZalCIM2().I32(TWidokZalCIM2::OffsetX4);
}

int32_t TRvDocCIM2000AnnexPrinterFactoryOptions::OffsetY(TRodzajWydruku)
{
    return RvWidokZalCIM2().I32(TWidokZalCIM2::OffsetY4);
}

// ---------------------------------------------------------------- options info

QString TRvDocCIMOptionsInfo::MarginesUwaga()
{
    // The order matters: switched-off margins silence even the test-print line, and that line
    // takes precedence over the record's text.
    if (!FList->DrukujMargines())
        return QString();
    if (FList->WydrukiTestoweProgramu()) {
        QString t;
        FList->LiniaInformacyjna(t);
        return t;
    }
    return FList->RodzajWydruku() == raBD ? Zezwolenie() : QString();
}
