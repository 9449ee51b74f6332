// The sheet printing of the CIM family below the form windows: the
// document printer factory's values and their order, the held values it
// tells, the CIM option objects, the CIM 2006 layouts through a recording
// sheet printer (items where the layout puts them, the wagon number, the
// 24-inch form), the carriers' field widths, the CIM 2006 wagon list's
// pages, sums and steps, and the CIM 2000 wagon list's pages and counters.
// Expected positions are worked out by hand: X − 55 tenths of a millimetre,
// (Y + engine offset) × 216 / 254 in 1/216 inch.

#include "SheetFixture.h"

#include "editor/printing/forms/uRvDocCIM2000AnnexPrintCDCargo.h"
#include "editor/printing/forms/uRvDocCIM2000Factories.h"
#include "editor/printing/forms/uRvDocCIM2000PrintClasses.h"
#include "editor/printing/forms/uRvDocCIM2006AnnexPrintBD.h"
#include "editor/printing/forms/uRvDocCIM2006PrintBD.h"
#include "editor/printing/forms/uRvDocCIM2006PrintBroKal.h"
#include "editor/printing/forms/uRvDocCIM2006PrintCDCargo.h"
#include "editor/printing/forms/uRvDocCIM2006PrintClasses.h"

namespace {

using CimSheets = SheetTest;

// Integer division drops the fraction: 200 × 216 / 254 = 170.08 gives 170, and -2 gives -1.7 and
// so -1. Rounding down would give -2 there, which is why small negative values are in the table.
TEST(CimLengths, TenthsOfAMillimetreBecome216thsOfAnInchTruncatedTowardZero)
{
    const std::pair<int32_t, int32_t> rows[] = {{0, 0}, {254, 216}, {200, 170}, {1, 0}, {-1, 0}, {-2, -1}, {-80, -68}, {-254, -216}};
    for (auto [v, want] : rows)
        EXPECT_EQ(TRvDziesiateMm{v}.Cale216(), want) << v;
}

// Every value of the factory from the parameters, the sheet kind's print
// settings and the form's options.
TEST_F(CimSheets, TheFactoryAnswersItsValuesFromTheParameters)
{
    // Copies are the sheet's count times the form's specimens, 2 × 2 = 4. A count that is no
    // number is taken as 1, an empty first page as 1 and an empty last page as 999. The width is
    // the expanded 180 only with the roller set and an expanded width above 0, else 142.
    struct Row {
        const char* Name;
        TRodzajWydruku Arkusz;
        const char *Kopie, *Od, *Do;
        uint16_t Flagi, Egzemplarze;
        int32_t Walek;
        uint16_t Exp;
        bool Nastepne;
        int32_t KopieIlosc, ArkuszOd, ArkuszDo;
        bool FormFeed;
        int32_t Y1, Y2, Szerokosc;
    } rows[] = {
        // -225 + 216 − 30 + 100 × 216 / 254 (85) = 46; the later pages' margin 50: 26
        {"bd", raBD, "2", "3", "7", 0, 2, 0, 180, false, 4, 3, 7, true, 46, 26, 142},
        {"bd next pages' margin", raBD, "x", "", "", 0, 1, 1, 180, true, 1, 1, 999, true, 26, 26, 180},
        {"user", raUser, "1", "1", "2", 0, 1, 1, 0, false, 1, 1, 2, true, 46, 26, 142},
        // only the option's offset
        {"pkp without eject", raPKP, "1", "1", "1", 0, 1, 0, 180, false, 1, 1, 1, false, 85, 85, 142},
        {"pkp with eject", raPKP, "1", "1", "1", 2, 1, 0, 180, false, 1, 1, 1, true, 85, 85, 142},
        {"clean with eject", raClean, "1", "1", "1", 2, 1, 0, 180, false, 1, 1, 1, true, 85, 85, 142},
        // a negative count prints nothing
        {"negative copies", raBD, "-1", "1", "1", 0, 2, 0, 180, false, 0, 1, 1, true, 46, 26, 142},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Name);
        // The whole state is set again for each row, and the print settings are written into the
        // entry of the row's own sheet kind, so rows do not depend on each other.
        P->Arkusz = r.Arkusz;
        // The two top margins differ so that mixing them up shows: 30 leads to 46 and 50 to 26.
        P->Gorny1 = 30;
        P->Gorny2 = 50;
        P->Lewy = 3;
        P->Walek = r.Walek;
        Opcje->X = 40;
        Opcje->Y = 100;
        Opcje->Egzemplarze = r.Egzemplarze;
        Wpis(r.Arkusz, TBlokArkusze::wKopie, QString::fromLatin1(r.Kopie));
        Wpis(r.Arkusz, TBlokArkusze::wStronaPierwsza, QString::fromLatin1(r.Od));
        Wpis(r.Arkusz, TBlokArkusze::wStronaOstatnia, QString::fromLatin1(r.Do));
        Flagi(r.Arkusz, r.Flagi);
        IPtr<TRvDocumentPrinterDskFactory> f = Fabryka(-225, r.Exp);
        // When set, the first page also uses the later pages' margin, and both offsets come out as
        // 26.
        f->SetMarginForNextPages(r.Nastepne);
        EXPECT_EQ(f->KopieIlosc(), r.KopieIlosc);
        EXPECT_EQ(f->ArkuszOd(), r.ArkuszOd);
        EXPECT_EQ(f->ArkuszDo(), r.ArkuszDo);
        // On raBD and raUser the page is ejected even with the flags at 0, while raPKP and raClean
        // eject only with flag 2.
        EXPECT_EQ(f->FormFeed(), r.FormFeed);
        EXPECT_EQ(f->OffsetY1(), r.Y1);
        EXPECT_EQ(f->OffsetY2(), r.Y2);
        EXPECT_EQ(f->Szerokosc(), r.Szerokosc);
        EXPECT_EQ(f->MarginesLewy(), 3);
        EXPECT_EQ(f->OffsetX(), 40 + int(r.Arkusz)) << "tenths of a millimetre, not converted";
        EXPECT_EQ(f->PageLength(), 12);
    }
    P->Arkusz = raGraphic;
    // This sheet kind has no form feed; its flags are left alone here.
    EXPECT_FALSE(Fabryka()->FormFeed());
}

// The values are read in the printer's order; a failing one passes on.
TEST_F(CimSheets, CreatePrinterReadsTheValuesInOrder)
{
    // Every overridden value notes its name and answers 1, so the list shows the order in which
    // CreatePrinter asks. The null print factory does no harm because nothing is printed.
    class TKolejnosc : public TRvDocumentPrinterFactoryBase {
    public:
        TKolejnosc() : TRvDocumentPrinterFactoryBase(QStringLiteral("X"), 0, 12, 136, 0, {}) {}
        int32_t KopieIlosc() override { return Log("KopieIlosc"); }
        bool FormFeed() override { return Log("FormFeed"); }
        int32_t MarginesLewy() override { return Log("MarginesLewy"); }
        int32_t OffsetX() override { return Log("OffsetX"); }
        int32_t OffsetY1() override { return Log("OffsetY1"); }
        int32_t OffsetY2() override
        {
            if (Zepsute)
                throw Exception(QStringLiteral("OffsetY2"));
            return Log("OffsetY2");
        }
        int32_t PageLength() override { return Log("PageLength"); }
        int32_t ArkuszOd() override { return Log("ArkuszOd"); }
        int32_t ArkuszDo() override { return Log("ArkuszDo"); }
        int32_t Szerokosc() override { return Log("Szerokosc"); }
        int32_t Log(const char* n)
        {
            Kolejnosc << QLatin1String(n);
            return 1;
        }
        QStringList Kolejnosc;
        bool Zepsute = false;
    };
    IPtr<TKolejnosc> f(new TKolejnosc);
    ASSERT_TRUE(f->CreatePrinter(IPtr<IRvPrintQueue>(Queue.get()), nullptr));
    // The joined text also proves that each value is asked for exactly once. A changed order would
    // change which failure reaches the caller first.
    EXPECT_EQ(f->Kolejnosc.join(u' '), QStringLiteral("ArkuszDo ArkuszOd KopieIlosc FormFeed PageLength Szerokosc "
                                                      "MarginesLewy OffsetY1 OffsetY2 OffsetX"));
    // The second call fails part of the way through. The exception must leave CreatePrinter
    // instead of yielding a printer with only some of its values.
    f->Zepsute = true;
    EXPECT_THROW(f->CreatePrinter(IPtr<IRvPrintQueue>(Queue.get()), nullptr), Exception);
}

// The printer takes a right margin of one byte and 16-bit copies: both are
// held at their largest, and the user is told.
TEST_F(CimSheets, ValuesPastThePrintersRangeAreHeldAndTold)
{
    // The right margin would be 200 + 142 = 342, above the 255 of one byte, and the copies 999 ×
    // 100 = 99900, above 65535.
    P->Lewy = 200;
    Wpis(raBD, TBlokArkusze::wKopie, QStringLiteral("999"));
    Opcje->Egzemplarze = 100;
    IPtr<IRvDocumentPrinter> p = Fabryka()->CreatePrinter(IPtr<IRvPrintQueue>(Queue.get()), nullptr);
    auto* d = dynamic_cast<TRvDocumentPrinter*>(p.get());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->FMarginesLewy + d->FSzerokosc, 255);
    EXPECT_EQ(d->FKopieIlosc, 65535);
    // One warning for each held value, copies first, as the copies are read before the width and
    // the left margin.
    ASSERT_EQ(Ostrzezenia.size(), 2) << Ostrzezenia.join(u'\n').toStdString();
    EXPECT_TRUE(Ostrzezenia[0].contains(QStringLiteral("99900")));
    EXPECT_TRUE(Ostrzezenia[1].contains(QStringLiteral("342")));
}

// The document printer over the factory: copies times specimens passes,
// the end of each page by the sheet kind.
TEST_F(CimSheets, CopiesTimesSpecimensPassesEndedByTheSheetKind)
{
    // This factory counts the engines it is asked for. The document has a single page, so the
    // count equals the passes: 2 copies × 2 specimens = 4.
    class TStrony : public TInterfacedObject, public virtual IRvSheetPrintFactory {
    public:
        HB_INTERFACED_OBJECT_METHODS
        IPtr<IRvSheetPrintEngine> CreateEngine(TRvDokDane*, IPtr<IRvPrintQueue> q, int32_t) override
        {
            ++Ile;
            return IPtr<IRvSheetPrintEngine>(new TRvDocPrintEngine(q, true));
        }
        int Ile = 0;
    };
    TRvDokDane* d = Dokument({{1, 10, 1, "A"}});
    struct Row {
        TRodzajWydruku Arkusz;
        uint16_t Egzemplarze;
        int Passes;
        const char* End;
    } rows[] = {{raBD, 2, 4, "FF"}, {raPKP, 1, 2, "CR"}, {raUser, 1, 2, "FF"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.Arkusz));
        P->Arkusz = r.Arkusz;
        Wpis(r.Arkusz, TBlokArkusze::wKopie, QStringLiteral("2"));
        // With no flags set raPKP must not eject, so its passes end in CR and the log may hold no
        // FF at all.
        Flagi(r.Arkusz, 0);
        Opcje->Egzemplarze = r.Egzemplarze;
        IPtr<TStrony> strony(new TStrony);
        IPtr<IRvDocumentPrinter> p =
            Fabryka()->CreatePrinter(IPtr<IRvPrintQueue>(Queue.get()), IPtr<IRvSheetPrintFactory>(strony.get()));
        // The navigator only answers the current document, which is all that printing rdBiezacy
        // asks of it here.
        struct TNaw : TRvDokSkoroszytNawigator {
            TRvDokDane* D = nullptr;
            TRvDokDane* GetDokument() override { return D; }
        } naw;
        naw.D = d;
        Queue->Log.clear();
        p->Print(rdBiezacy, &naw);
        EXPECT_EQ(strony->Ile, r.Passes);
        EXPECT_EQ(Queue->Log.count(QString::fromLatin1(r.End)), r.Passes) << Queue->Log.join(u' ').toStdString();
        if (QLatin1String(r.End) == QLatin1String("CR")) {
            EXPECT_EQ(Queue->Log.count(QStringLiteral("FF")), 0);
        }
    }
}

// ---------------------------------------------------------------- CIM 2006 note

class CimNote : public CimSheets {
protected:
    void SetUp() override
    {
        CimSheets::SetUp();
        Rejestracje = RegisterRvDocCIM2006Factories();
        // The options read P when asked, and the printer hands out these same options, so tests
        // change P and the section instead of rebuilding either object.
        Opcje2006 = IPtr<TRvDocCIM2006PrintOptions>(new TRvDocCIM2006PrintOptions(QStringLiteral("CIM2006"), P.get()));
        Drukarka = IPtr<TDrukarkaArkusza>(new TDrukarkaArkusza(Queue.get(), Opcje2006.get()));
        std::vector<TFieldSpec> s;
        Grupa(s, 3600, 1);
        Grupa(s, 3631, 2, 36);
        Note = Dokument(s);
    }
    void TearDown() override
    {
        // The registrations are released while the program parameters are still installed; the
        // base TearDown removes those.
        Rejestracje.clear();
        CimSheets::TearDown();
    }
    TWidokCIM2006 Widok() { return Params.Widok<TWidokCIM2006>(bdWidokCIM2006); }
    std::vector<IPtr<TRvAppFormRegister>> Rejestracje;
    IPtr<TRvDocCIM2006PrintOptions> Opcje2006;
    IPtr<TDrukarkaArkusza> Drukarka;
    TRvDokDane* Note = nullptr;
};

// 3600 at (575, 90), box 18 at (1130, 970) and 50 lower: X − 55; Y − 80 (−75
// on the 24-inch form) × 216 / 254.
TEST_F(CimNote, TheDezadaRiraLayoutPlacesTheItemsAndFormatsTheWagonNumber)
{
    // Feeds are differences of positions already converted, so truncation does not add up. On the
    // 12-inch form 10, 890 and 940 tenths become 8, 756 and 799, giving LF8, LF748 and LF43; on
    // the 24-inch form 15, 895 and 945 become 12, 761 and 803, giving 12, 749 and 42.
    struct Row {
        const char* Name;
        uint16_t Drukuj;
        const char* Wagon;
        uint16_t Rub18;
        QStringList Want;
    } rows[] = {
        {"12-inch form", 0, "315166500015", 0,
         {"LF8", "CRLF", "GM520", "'R3600.1:8|'", "LF748", "CRLF", "GM1075", "'L5:31-51-6650001-5|'", "LF43", "CRLF",
          "GM1075", "'R3631.2:5|'"}},
        // half a millimetre lower: 15, 895, 945 tenths
        {"24-inch form", 1, "315166500015", 0,
         {"LF12", "CRLF", "GM520", "'R3600.1:8|'", "LF749", "CRLF", "GM1075", "'L5:31-51-6650001-5|'", "LF42", "CRLF",
          "GM1075", "'R3631.2:5|'"}},
        // letters and two digits as typed; the second line in box 18's row group
        {"as typed", 0, "SGGRSS12", 1,
         {"LF8", "CRLF", "GM520", "'R3600.1:8|'", "LF748", "CRLF", "GM1075", "'R3631.1:5|'", "LF43", "CRLF", "GM1075",
          "'R3631.2:10|'"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Name);
        Widok().SetU16(TWidokCIM2006::Drukuj, r.Drukuj);
        Widok().SetU16(TWidokCIM2006::Opcje, r.Rub18);
        // Only the wagon number is filled, yet 3600 and the second line of 3631 are printed too:
        // an item is asked for whether or not its field holds text. A twelve-digit number goes out
        // as formatted text (L), any other as the field itself (R).
        Note->SetStr(3631, 1, 0, QString::fromLatin1(r.Wagon));
        // A new factory is made after the settings of the row are in place.
        IPtr<TRvSheetPrintCIM2006BellerFactory> f(
            new TRvSheetPrintCIM2006BellerFactory(IPtr<IRvSheetPrinter>(Drukarka.get()), nullptr));
        EXPECT_EQ(Strona(*f, Note), r.Want);
    }
}

// The carriers' offsets: ČD Cargo X −55, Y −80; BRO-KAL X −45, Y −250
// (3600 at 235 is above the top: no feed).
TEST_F(CimNote, TheCarrierLayoutsHaveTheirOwnPlacesAndOffsets)
{
    Note->SetStr(3631, 1, 0, QStringLiteral("315166500015"));
    // The second feed is again a difference: 731 − 46 = 685. The columns are 535 − 55 = 480 and
    // 1140 − 55 = 1085. Only the start of the transcript is compared, up to the wagon number.
    IPtr<TRvSheetPrintCIM2006CDCargoFactory> cd(
        new TRvSheetPrintCIM2006CDCargoFactory(IPtr<IRvSheetPrinter>(Drukarka.get()), nullptr));
    // 3600 (535, 135): 55 → 46; 3631 (1140, 940): 860 → 731
    EXPECT_EQ(Strona(*cd, Note).mid(0, 8), (QStringList{"LF46", "CRLF", "GM480", "'R3600.1:8|'", "LF685", "CRLF",
                                                         "GM1085", "'L5:31-51-6650001-5|'"}));
    // Here 3600 lies at 235 − 250 = -15, so nothing is fed before it, and the first feed is the
    // full 595 counted from the top. The columns are 600 − 45 = 555 and 1120 − 45 = 1075.
    IPtr<TRvSheetPrintCIM2006BroKalFactory> bk(
        new TRvSheetPrintCIM2006BroKalFactory(IPtr<IRvSheetPrinter>(Drukarka.get()), nullptr));
    // 3631 (1120, 950): 700 → 595
    EXPECT_EQ(Strona(*bk, Note).mid(0, 6),
              (QStringList{"GM555", "'R3600.1:8|'", "LF595", "CRLF", "GM1075", "'L5:31-51-6650001-5|'"}));
}

// The mass descriptions of the carriers print in Elite condensed only on a
// driver that selects it; the DezadaRira layout has none.
TEST_F(CimNote, MassDescriptionsInEliteCondensedOnlyWhereTheDriverSelectsIt)
{
    std::vector<TFieldSpec> s;
    Grupa(s, 3683, 1);
    TRvDokDane* d = Dokument(s);
    for (bool ec : {false, true}) {
        // One printer serves both turns; the capability is switched before the new factories are
        // made. The number logged for the field turns from 10 to -4 with it.
        Drukarka->EC = ec;
        IPtr<TRvSheetPrintCIM2006CDCargoFactory> cd(
            new TRvSheetPrintCIM2006CDCargoFactory(IPtr<IRvSheetPrinter>(Drukarka.get()), nullptr));
        EXPECT_TRUE(Strona(*cd, d).contains(ec ? QStringLiteral("'R3683.1:-4|'") : QStringLiteral("'R3683.1:10|'")));
        IPtr<TRvSheetPrintCIM2006BellerFactory> bd(
            new TRvSheetPrintCIM2006BellerFactory(IPtr<IRvSheetPrinter>(Drukarka.get()), nullptr));
        EXPECT_TRUE(Strona(*bd, d).isEmpty());
    }
}

// The note's printer-factory options per sheet kind.
TEST_F(CimNote, TheNotesOffsetsAndSpecimensFollowTheSheetKind)
{
    // One options object is asked throughout while P and the section change, which shows that the
    // answers are worked out at each call and not kept from construction.
    IPtr<TRvDocCIM2006PrinterFactoryOptions> o(new TRvDocCIM2006PrinterFactoryOptions(P.get()));
    Widok().SetI32(TWidokCIM2006::OffsetY1, 11);
    Widok().SetI32(TWidokCIM2006::OffsetY4, 44);
    // An emptied text must give the fallback 200 tenths, a filled one its own number. The
    // different values 11 and 44 show that raBD and raUser read separate fields.
    Widok().SetTekst(TWidokCIM2006::Odstepy2, QString(), 0);
    EXPECT_EQ(o->OffsetY(raPKP), 200) << "20 mm when the first PKP spacing is empty";
    Widok().SetTekst(TWidokCIM2006::Odstepy2, QStringLiteral("150"), 0);
    EXPECT_EQ(o->OffsetY(raPKP), 150);
    EXPECT_EQ(o->OffsetY(raBD), 11);
    EXPECT_EQ(o->OffsetY(raUser), 44);
    Widok().SetU16(TWidokCIM2006::Drukuj, 1);
    P->Arkusz = raBD;
    EXPECT_EQ(o->SpecimenCopies(), 2);
    P->Arkusz = raUser;
    EXPECT_EQ(o->SpecimenCopies(), 1) << "the 24-inch choice is the DezadaRira sheet's";
}

// Declarations: line 9 never; the others in Elite condensed where the driver
// selects it, else cut to their Pica condensed length.
TEST_F(CimNote, DeclarationLineNineNeverPrints)
{
    std::vector<TFieldSpec> s;
    Grupa(s, 3605, 9, 72);
    TRvDokDane* d = Dokument(s);
    Widok().SetU16(TWidokCIM2006::Czcionki1, 2, 3);
    for (bool ec : {false, true}) {
        // The capability is set before the options object is made, and a new one is made for each
        // turn, so no answer from the former driver can remain.
        Sterowniki->EC = ec;
        IPtr<TRvDocCIM2006PrintOptions> o(new TRvDocCIM2006PrintOptions(QStringLiteral("CIM2006"), P.get()));
        EXPECT_EQ(o->GetLength(d, 3605, 9), 0);
        // The length is returned through the last argument; only the font kind is compared, 4 with
        // the capability and 3 without it.
        int32_t len = -1;
        EXPECT_EQ(o->FieldFontKind(3605, 1, d, len), ec ? 4 : 3);
    }
}

// The carriers' widths: characters = tenths × characters per inch / 254.
TEST_F(CimNote, TheCarriersCutTheirFieldsToTheirWidths)
{
    std::vector<TFieldSpec> s;
    Grupa(s, 3602, 10, 68);
    Grupa(s, 3603, 9, 68);
    Grupa(s, 3629, 5, 83);
    TRvDokDane* d = Dokument(s);
    P->Arkusz = raUser;
    // The fonts and lengths are combined anew at each call, so the font setting changed between
    // two calls is taken up.
    auto cd = [&] {
        return IPtr<IRvSectionsPrintInfo>(new TRvSectionsPrintInfo(TRvCIM2006CDCargoSectionsFontInfoFactory::CreateInfo(),
                                                                   TRvCIM2006CDCargoSectionsLengthInfoFactory::CreateInfo(),
                                                                   Opcje2006.get()));
    };
    Widok().SetU16(TWidokCIM2006::Czcionki4, 0, 0);
    // 560 × 10 / 254 = 22.05, so 22 characters fit; with 17 to the inch it is 37.48, so 37. Both
    // are well below the 68 characters of the field, so the width on the paper decides.
    EXPECT_EQ(cd()->GetLength(d, 3602, 5), 22) << "560 in Pica";
    Widok().SetU16(TWidokCIM2006::Czcionki4, 2, 0);
    EXPECT_EQ(cd()->GetLength(d, 3602, 5), 37) << "560 in Pica condensed";
    // Length 0 keeps a line off the paper although the layout has room for 68 characters in it.
    EXPECT_EQ(cd()->GetLength(d, 3602, 10), 0);
    EXPECT_EQ(cd()->GetLength(d, 3603, 9), 0);
    for (bool ec : {false, true}) {
        Sterowniki->EC = ec;
        IPtr<IRvSectionsPrintInfo> bk(new TRvSectionsPrintInfo(TRvCIM2006BroKalSectionsFontInfoFactory::CreateInfo(),
                                                               TRvCIM2006BroKalSectionsLengthInfoFactory::CreateInfo(),
                                                               Opcje2006.get()));
        // With 20 characters to the inch 990 tenths hold 77, with 17 they hold 66; for 625 tenths
        // it is 49 and 41. The fraction is dropped each time.
        EXPECT_EQ(bk->GetLength(d, 3629, 2), ec ? 77 : 66) << "990";
        EXPECT_EQ(bk->GetLength(d, 3629, 1), ec ? 49 : 41) << "625";
    }
}

// The template list, the active template and the structures' choice.
TEST_F(CimNote, TheActiveTemplateIsTheChosenElseTheDefault)
{
    RegisterRvDocCIM2006PrintBroKal();
    RegisterRvDocCIM2006PrintCDCargo();
    IPtr<IRvDocPrintTemplates> t = GlobalContainer().Resolve<IRvDocPrintTemplates>(RV_DOC_PRINT_TEMPLATES_CIM2006);
    EXPECT_EQ(t->GetDefaultId(), QStringLiteral("BK")) << "whatever the start-up order";
    EXPECT_EQ(t->Names(), (QStringList{"BRO-KAL", "ČD Cargo"}));
    IPtr<IRvDocPrintActiveTemplate> a =
        GlobalContainer().Resolve<IRvDocPrintActiveTemplate>(RV_DOC_PRINT_ACTIVE_TEMPLATE_CIM2006);
    // An empty id and an unknown one both fall back to the default, so a section that names a
    // template no longer registered still prints.
    for (auto [id, want] : {std::pair{"CD", "CD"}, {"", "BK"}, {"ZZ", "BK"}}) {
        Widok().SetTekst(TWidokCIM2006::Formularz4Id, QString::fromLatin1(id));
        EXPECT_EQ(a->Id(), QLatin1String(want)) << id;
    }
    // Unlike an unknown choice, an unknown default is refused with an exception, since there is
    // nothing further to fall back to.
    EXPECT_THROW(t->SetDefaultId(QStringLiteral("ZZ")), Exception);
}

// ---------------------------------------------------------------- CIM 2006 wagon list

class CimWagonList : public CimSheets {
protected:
    void SetUp() override
    {
        CimSheets::SetUp();
        std::vector<TFieldSpec> s;
        // Six groups of 15 lines, which makes three pages of five. Groups not in this layout are
        // simply absent from the document.
        for (int g : {1406, 1460, 1461, 1463, 1464, 1465})
            Grupa(s, g, 15);
        Lista = Dokument(s);
        Opcje2k6 = IPtr<TRvDocCIM2006AnnexPrintOptions>(new TRvDocCIM2006AnnexPrintOptions(QStringLiteral("WCIM_2006"), P.get()));
        Drukarka = IPtr<TDrukarkaArkusza>(new TDrukarkaArkusza(Queue.get(), Opcje2k6.get()));
        // The factory and the tests share the Strony object, so the pages the tests ask about are
        // judged by the same rule as those the factory prints.
        Fabryka2k6 = IPtr<TRvDocPrintCIM2006AnnexBellerFactory>(new TRvDocPrintCIM2006AnnexBellerFactory(
            IPtr<IRvSheetPrinter>(Drukarka.get()),
            IPtr<IRvCIM2006AnnexBellerPrintOptions>(new TRvDocCIM2006AnnexBellerPrintOptions), Strony, nullptr));
        // the summary and the ordinal numbers, the number whole
        Widok().SetU16(TWidokZalCIM2k6::Opcje1, 1);
        Widok().SetU16(TWidokZalCIM2k6::Opcje, 8);
        Widok().SetU16(TWidokZalCIM2k6::Grupow1, 2);
    }
    TWidokZalCIM2k6 Widok() { return Params.Widok<TWidokZalCIM2k6>(bdWidokZalCIM2k6); }
    void Wagon(int i, const QString& numer, const QString& netto = {}, const QString& osie = {})
    {
        // The mark in 1406 makes the line count as filled even when its number is empty. Texts not
        // given are written as empty, which clears what an earlier call put there.
        Lista->SetStr(1406, i, 0, QStringLiteral("x"));
        Lista->SetStr(1460, i, 0, numer);
        Lista->SetStr(1463, i, 0, netto);
        Lista->SetStr(1461, i, 0, osie);
    }
    // The items of the page at X `x`: their Y.
    QList<int> Y(int strona, int x)
    {
        // The engine is made but not run, so positions are read from its list of items in tenths
        // of a millimetre, before any conversion to feeds. With another engine type the result is
        // an empty list.
        IPtr<IRvSheetPrintEngine> e = Fabryka2k6->CreateEngine(Lista, IPtr<IRvPrintQueue>(Queue.get()), strona);
        auto* engine = dynamic_cast<TRvDocPrintEngine*>(e.get());
        QList<int> y;
        for (int i = 0; engine && i < engine->PrintInfoList().Count(); ++i)
            if (engine->PrintInfoList().Items(i)->PositionX() == x)
                y << engine->PrintInfoList().Items(i)->PositionY();
        return y;
    }
    TRvDokDane* Lista = nullptr;
    IPtr<TRvDocCIM2006AnnexPrintOptions> Opcje2k6;
    IPtr<TDrukarkaArkusza> Drukarka;
    IPtr<IRvSheetPrintPageInfo> Strony{new TRvSheetPrintPageInfoListCIM2006Annex};
    IPtr<TRvDocPrintCIM2006AnnexBellerFactory> Fabryka2k6;
};

// 15 lines: five a page; a page prints when one of its lines is filled.
TEST_F(CimWagonList, ThePagesAndTheirSummaryPrefixes)
{
    Wagon(1, QStringLiteral("315166500015"), QStringLiteral("12,5"));
    EXPECT_EQ(Strony->LastPrintedPage(Lista), 1);
    EXPECT_TRUE(Strona(*Fabryka2k6, Lista).contains(QStringLiteral("'L10:     Razem osi:|'")));
    Wagon(6, QStringLiteral("315166500023"), QStringLiteral("3"));
    Wagon(11, QStringLiteral("315166500031"));
    const char* const prefiksy[] = {"  Strona 1 netto:", "Strony 1-2 netto:", "     Razem netto:"};
    // The sums run on from page to page: 12.5, then 12.5 + 3 = 15.5, and page 3 adds a wagon
    // without a net mass. Page 1 was printed once before, so 12,50 here also shows that printing
    // it again does not add its mass twice.
    const char* const netto[] = {"        12,50", "        15,50", "        15,50"};
    for (int a = 0; a < 3; ++a) {
        SCOPED_TRACE(a);
        // PrintPage counts pages from 1, the engine from 0.
        EXPECT_TRUE(Strony->PrintPage(Lista, a + 1));
        const QStringList log = Strona(*Fabryka2k6, Lista, a);
        EXPECT_TRUE(log.contains(QStringLiteral("'L10: ") + QLatin1String(prefiksy[a]) + QStringLiteral("|'")))
            << log.join(u' ').toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("'L10:") + QLatin1String(netto[a]) + QStringLiteral("|'")))
            << log.join(u' ').toStdString();
    }
}

// A line counts when its number holds digits: dashed and twelve-digit
// numbers too (a 32-bit integer test would count neither).
TEST_F(CimWagonList, OrdinalsCountTheLinesWithANumber)
{
    Wagon(1, QStringLiteral("31-51-6650001-5"), QStringLiteral("10"), QStringLiteral("4"));
    Wagon(2, QString(), QString(), QStringLiteral("2"));
    Wagon(3, QStringLiteral("315166500023"), QStringLiteral("0"), QStringLiteral("4"));
    const QStringList log = Strona(*Fabryka2k6, Lista);
    EXPECT_EQ(log.count(QStringLiteral("'L10:  1|'")), 1) << log.join(u' ').toStdString();
    EXPECT_EQ(log.count(QStringLiteral("'L10:  2|'")), 1);
    EXPECT_EQ(log.count(QStringLiteral("'L10:  3|'")), 0);
    // The sums are read after the page has been made. The axles of the line without a number still
    // count: 4 + 2 + 4 = 10, of which 4 stand under a net mass above zero and 2 + 4 = 6 do not.
    EXPECT_EQ(Fabryka2k6->Sums()->Value(pcasNrWagonu), Currency(2));
    EXPECT_EQ(Fabryka2k6->Sums()->Value(pcasOsie), Currency(10));
    EXPECT_EQ(Fabryka2k6->Sums()->Value(pcasOsieLadowne), Currency(4));
    EXPECT_EQ(Fabryka2k6->Sums()->Value(pcasOsieProzne), Currency(6)) << "net 0 and none are empty wagons";
}

// 4.1 mm from line to line, 4.2 after lines 4, 8, 12...
TEST_F(CimWagonList, LinesStepFourPointOneAndFourPointTwoAfterEachFourth)
{
    // X 65 picks one column, which gives one item a line. On page 1 the longer step is the last
    // one, 1053 to 1095; on page 2 it comes after the third line, 1012 to 1054. Both pages start
    // at 930 and end at 1095.
    EXPECT_EQ(Y(0, 65), (QList<int>{930, 971, 1012, 1053, 1095}));
    // lines 6-10: after line 8
    EXPECT_EQ(Y(1, 65), (QList<int>{930, 971, 1012, 1054, 1095}));
}

// ---------------------------------------------------------------- CIM 2000 wagon list

class CimVykaz : public CimSheets {
protected:
    void SetUp() override
    {
        CimSheets::SetUp();
        std::vector<TFieldSpec> s;
        // The structure has 100 lines, more than the 90 that two pages of 45 can take, so the
        // tests can also fill lines that do not print.
        Grupa(s, 1406, 100, 12);
        Grupa(s, 1460, 100, 12);
        Vykaz = Dokument(s);
        Opcje2k = IPtr<IRvSheetPrintOptions>(new TRvDocCIM2000AnnexPrintOptions(QStringLiteral("WCIM_2000"), P.get()));
        Drukarka = IPtr<TDrukarkaArkusza>(new TDrukarkaArkusza(Queue.get(), Opcje2k));
        Fabryka2k = IPtr<TRvSheetPrintCIM2000AnnexCDCargoFactory>(
            new TRvSheetPrintCIM2000AnnexCDCargoFactory(IPtr<IRvSheetPrinter>(Drukarka.get()), nullptr, Strony));
    }
    void Wiersz(int i, const QString& numer)
    {
        // The mark makes the line count as filled whatever its number is, so a line with a short
        // number still belongs to its page.
        Vykaz->SetStr(1406, i, 0, QStringLiteral("x"));
        Vykaz->SetStr(1460, i, 0, numer);
    }
    TRvDokDane* Vykaz = nullptr;
    IPtr<IRvSheetPrintOptions> Opcje2k;
    IPtr<TDrukarkaArkusza> Drukarka;
    IPtr<IRvSheetPrintPageInfo> Strony{new TRvCIM2000SheetPrintPageInfo};
    IPtr<TRvSheetPrintCIM2000AnnexCDCargoFactory> Fabryka2k;
};

TEST_F(CimVykaz, FortySixLinesPrintTwoPagesWithTheirNotesAndCounters)
{
    // One line more than a page holds. The counter is padded to five digits, so every number has
    // twelve and each line receives an ordinal.
    for (int i = 1; i <= 46; ++i)
        Wiersz(i, QStringLiteral("3151665%1").arg(i, 5, 10, QChar(u'0')));
    EXPECT_EQ(Strony->LastPrintedPage(Vykaz), 2);
    const QStringList p1 = Strona(*Fabryka2k, Vykaz, 0);
    EXPECT_TRUE(p1.contains(QStringLiteral("'L10:CONTINUING ON THE NEXT PAGE...|'")));
    EXPECT_TRUE(p1.contains(QStringLiteral("'L8:Page 1/2|'")));
    // Each page must carry only its own note: the first has none about a previous page, the last
    // none about a next one.
    EXPECT_FALSE(p1.join(u' ').contains(QStringLiteral("FROM THE PREVIOUS")));
    const QStringList p2 = Strona(*Fabryka2k, Vykaz, 1);
    EXPECT_TRUE(p2.contains(QStringLiteral("'L10:...CONTINUING FROM THE PREVIOUS PAGE|'")));
    EXPECT_TRUE(p2.contains(QStringLiteral("'L8:Page 2/2|'")));
    EXPECT_TRUE(p2.contains(QStringLiteral("'L8:46|'")));
    EXPECT_FALSE(p2.join(u' ').contains(QStringLiteral("NEXT PAGE")));
    // the first line at 1010, 32 tenths lower on page 2: (1010 − 80) and
    // (1042 − 80) × 216 / 254
    EXPECT_EQ(p1.mid(0, 4), (QStringList{"LF790", "CRLF", "GM45", "'L8:1|'"}));
    // On page 2 the note takes the place of the first line, at 930 tenths or 790 units, and the
    // lines start at 962 tenths or 818 units, hence the feed of 28. The ordinal goes on from page
    // 1 with 46.
    EXPECT_EQ(p2.mid(0, 8), (QStringList{"LF790", "CRLF", "GM705", "'L10:...CONTINUING FROM THE PREVIOUS PAGE|'", "LF28",
                                         "CRLF", "GM45", "'L8:46|'"}));
}

// An ordinal only for numbers of more than seven digits; the count goes on
// without the others.
TEST_F(CimVykaz, ShortNumbersGetNoOrdinal)
{
    Wiersz(1, QStringLiteral("315166500015"));
    Wiersz(2, QStringLiteral("1234567"));
    // Dashes are not counted as digits but do not hinder the count either: this number has twelve
    // digits and receives 2, because the seven-digit one before it used up no ordinal.
    Wiersz(3, QStringLiteral("31-51-6650002-3"));
    const QStringList log = Strona(*Fabryka2k, Vykaz, 0);
    EXPECT_EQ(log.count(QStringLiteral("'L8:1|'")), 1);
    EXPECT_EQ(log.count(QStringLiteral("'L8:2|'")), 1);
    EXPECT_EQ(log.count(QStringLiteral("'L8:3|'")), 0);
}

// Lines past the two pages: the user is told which, then the pages print.
TEST_F(CimVykaz, LinesPastNinetyAreNamedBeforePrinting)
{
    Wiersz(1, QStringLiteral("315166500015"));
    Wiersz(91, QStringLiteral("315166500023"));
    Wiersz(95, QStringLiteral("315166500031"));
    IPtr<TRvDocumentPrinterCIM2000Factory> f(new TRvDocumentPrinterCIM2000Factory(
        QStringLiteral("WCIM_2000"), -140, 12, 136, 142, IPtr<IRvDocumentPrinterFactoryOptions>(Opcje.get()), Strony));
    f->SetParametryDruku(IPtr<IRvEffectiveDocPrintParams>(P.get()));
    f->Ostrzezenie = [this](const QString& t) { Ostrzezenia << t; };
    struct TNaw : TRvDokSkoroszytNawigator {
        TRvDokDane* D = nullptr;
        TRvDokDane* GetDokument() override { return D; }
    } naw;
    naw.D = Vykaz;
    // The engine factory is the real one, so both the warning and the page come out of one Print
    // call on the current document.
    f->CreatePrinter(IPtr<IRvPrintQueue>(Queue.get()), IPtr<IRvSheetPrintFactory>(Fabryka2k.get()))->Print(rdBiezacy, &naw);
    // Both lines are named in a single message, not in one message each.
    ASSERT_EQ(Ostrzezenia.size(), 1);
    EXPECT_TRUE(Ostrzezenia[0].endsWith(QStringLiteral("wiersze 91, 95."))) << Ostrzezenia[0].toStdString();
    EXPECT_EQ(Queue->Log.count(QStringLiteral("FF")), 1) << "page 1 printed";
}

}  // namespace
