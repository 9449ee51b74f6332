// The SMGS 2015 note and its annexes: no SAD command on the note, the R5
// direction and weighings into notes, the annex's pages of 16 rows (an empty
// page ends the document), weighings into annex rows with the question when
// rows are filled, the fonts of the row groups, and the appearance dialogs
// whose data records are their sections.

#include "PrnFixture.h"

#include "editor/app/SADDial.h"
#include "editor/app/forms/uListN.h"
#include "editor/model/uRvDocDaneSMGS.h"
#include "editor/printing/forms/uListN1.h"
#include "editor/printing/forms/uListN41.h"
#include "editor/printing/forms/uWygladSMGS2015.h"
#include "editor/printing/uRvParametryDruku.h"

namespace {

using namespace tv;

// Opens the note, the annex and the unit annex as desktop windows and checks what they print,
// import and offer. The fixture puts the three document kinds into the catalogue; Open makes a
// window through its form creator and keeps it in Okno, and the other helpers work on that one
// window. Values given with Set are followed by LoadDocument, and Text calls StoreDocument before
// it reads, so window and document stay in step. Prints are judged from the log, cleared before
// Drukuj and taken after it. Tests that open windows in a loop call Close in each pass.
class Smgs2015Test : public PrnTest {
protected:
    // Adds the kinds the catalogue does not hold yet, so running it again over the same catalogue
    // makes no second entry.
    void SetUp() override
    {
        PrnTest::SetUp();
        const QString app = QString::fromLocal8Bit(qgetenv("HB_APPDIR"));
        // The cast gives null when the object is missing or of another type. The assertion then
        // leaves SetUp, and the test body does not run on a null catalogue.
        auto* catalogue = dynamic_cast<TRvDokumentyInfo*>(TRvModelEnvironment::Repo()->FindObject(RV_DOKUMENTY_LISTA_PATH));
        ASSERT_NE(catalogue, nullptr);
        // The first name is the document's id and also the base name of its .wsp and .msk files;
        // the second goes into the entry's Id.
        for (auto [id, kind] : {std::pair{"SMGS2015", "rjSMGS2015"}, std::pair{"SMGS2015_Zal", "rjSMGS2015Zal"},
                                std::pair{"SMGS2015_ZalUTI", "rjSMGS2015ZalUTI"}}) {
            const QString d = QString::fromLatin1(id);
            // Absence may come back as null or as an exception. Both lead on to the copying below;
            // a found item skips it.
            try {
                if (catalogue->Dokumenty().ItemByDokumentId(d))
                    continue;
            } catch (const Exception&) {
                // not yet in the catalogue
            }
            // QFile::copy does not replace an existing file, so a copy left by an earlier set-up
            // stays in use.
            QFile::copy(QStringLiteral(RV_BUILD_DATA "/struktury/") + d + QStringLiteral(".wsp"),
                        app + QStringLiteral("/Struktury/") + d + QStringLiteral(".wsp"));
            QFile::copy(QStringLiteral(RV_BUILD_DATA "/Maski/") + d + QStringLiteral(".msk"),
                        app + QStringLiteral("/Maski/") + d + QStringLiteral(".msk"));
            TRvDokumentInfoItem* item = catalogue->Dokumenty().Add();
            item->SetDokumentId(d);
            item->Id = QString::fromLatin1(kind);
            item->Nazwa = d;
            // The entry keeps the program's own form of path, with the %APPDIR% placeholder and
            // backslashes, while the copies above went to the real folder under the same subfolder
            // names.
            item->PlikWSP = QStringLiteral("%APPDIR%\\Struktury\\") + d + QStringLiteral(".wsp");
            item->PlikMaski = QStringLiteral("%APPDIR%\\Maski\\") + d + QStringLiteral(".msk");
        }
        // Told once after the loop, when the added entries are complete and not half filled.
        TRvModelEnvironment::Repo()->OptionsChanged(RV_DOKUMENTY_LISTA_PATH);
        RegisterRvParametryDrukuTypes();
        // the program's SMGS 2015 options over the test's parameters
        TRvDocSMGS2015FactoriesPreparator::PrepareTypes(Params.get());
    }
    // Makes the window with the given creator; the cast checks that it is of the class the test
    // expects and gives the test its typed pointer.
    template <class T>
    T* Open(TRvAppFormKreator&& kreator, const QString& id)
    {
        auto* t = dynamic_cast<T*>(kreator.CreateDoc(id, RvFormaDokumenty));
        EXPECT_NE(t, nullptr);
        // Takes the place of the message box: the text is kept in Messages and the answer is cmOK,
        // so nothing waits for a user.
        t->Komunikat = [this](const QString& text, uint32_t) {
            Messages << text;
            return uint32_t(cmOK);
        };
        Okno = t;
        // Insert gives the window its owner, and Select works through the owner, so the order
        // matters.
        DeskTop->Insert(Okno);
        Okno->Select();
        return t;
    }
    TListN41* OpenNote() { return Open<TListN41>(TRvAppFormKreatorListSMGS2015(), QStringLiteral("SMGS2015")); }
    TListN17* OpenAnnex() { return Open<TListN17>(TRvAppFormKreatorListSMGS2015Zalacznik(), QStringLiteral("SMGS2015_Zal")); }
    TListN18* OpenUnits() { return Open<TListN18>(TRvAppFormKreatorListSMGS2015ZalacznikUTI(), QStringLiteral("SMGS2015_ZalUTI")); }
    void Close()
    {
        Okno->Free();
        Okno = nullptr;
    }
    // Reads field n of group g from a document counted from 0, or from the current one when doc is
    // negative. Without the StoreDocument, edits still in the window would be missed.
    QString Text(int g, int n, int doc = -1)
    {
        Okno->StoreDocument();
        TRvDokDane* d = doc < 0 ? Okno->GetDokument() : Okno->Documents()->GetItems(doc);
        QString t;
        Okno->PobierzTekst(*d, g, n, t);
        // Null characters count as blanks, so a field padded with either compares equal to its
        // bare text, and a field of padding alone gives an empty string.
        return t.replace(QChar(0), u' ').trimmed();
    }
    // Twelve digits as the fields hold them: seven fixed, four from i, one fixed. Wagon(1) is
    // 315166500015. The last digit is a constant, not computed from the others.
    static QString Wagon(int i) { return QStringLiteral("3151665%1").arg(i, 4, 10, QLatin1Char('0')) + u'5'; }
    // A weighing list line of 60 characters. Each replace puts in as many characters as it takes
    // out, so the later columns keep their places; Row(1) shows 3151-6650001-5 from column 5.
    static QString Row(int i)
    {
        QString t(60, u' ');
        const QString w = QStringLiteral("3151-665%1-5").arg(i, 4, 10, QLatin1Char('0'));
        t.replace(5, w.size(), w);
        t.replace(21, 6, QStringLiteral("KOD123"));
        t.replace(42, 2, QStringLiteral("04"));
        t.replace(45, 6, QStringLiteral("58.500"));
        t.replace(52, 4, QStringLiteral("22.5"));
        return t;
    }
    // Makes n weighings with all field flags on. The mass 21.4 is in tonnes and comes back from
    // field 1324 as 21400.
    static TWynikWazenia Weighings(int n)
    {
        TWynikWazenia w;
        w.Pola.set();
        for (int i = 1; i <= n; ++i)
            w.Wiersze.push_back({Row(i), 21.4, QString(), QString(), QString()});
        return w;
    }
    // Both ends of a range count. Rows outside the ranges keep what they had, so a document with
    // older rows has to be cleared first.
    void FillRows(std::initializer_list<std::pair<int, int>> zakresy)
    {
        for (auto [od, doW] : zakresy)
            for (int r = od; r <= doW; ++r)
                Set(1321, r, Wagon(r));
        Okno->LoadDocument();
    }
};

TEST_F(Smgs2015Test, TheNoteOffersNoSadButGivesItsItemsAndTakesDirections)
{
    TListN41* w = OpenNote();
    TCommandSet c;
    // Enabled beforehand, so that its absence afterwards shows GetCommands took it out and did not
    // merely leave it unset.
    c.EnableCmd(cmGenerujSAD);
    w->GetCommands(c);
    EXPECT_FALSE(c.Has(cmGenerujSAD));

    const TR5Bufor k{QStringLiteral("BREST"), QStringLiteral("12-34"), QStringLiteral("123456"), QStringLiteral("B"),
                     QStringLiteral("22,5")};
    // Answers in place of the dialog. The lambda holds k by reference, and k lives to the end of
    // the test.
    w->R5Dialog = [&] { return std::optional<TR5Bufor>(k); };
    w->ElemViewAt(1308, 1)->Focus();
    TEvent e{};
    e.What = evCommand;
    e.Command = cmKierunekR5;
    w->HandleEvent(e);
    // A window that has handled an event turns it into evNothing; a command left as it was would
    // travel on.
    EXPECT_EQ(e.What, uint32_t(evNothing));
    EXPECT_EQ(Text(1308, 2), QStringLiteral("BREST"));
    // The code 123456 with 51 put before it goes to row 1, and the station name to row 2.
    EXPECT_EQ(Text(1308, 1), QStringLiteral("51123456"));

    Set(1321, 1, Wagon(1));
    Set(1347, 1, QStringLiteral("58500"));
    Okno->LoadDocument();
    auto* dial = new TSADDial(0, 0);
    w->PobierzDaneSAD(*dial, 0);
    ASSERT_EQ(dial->LiczbaPozycji(), 1);
    // The twelve digits 315166500015 come out in groups of 2, 2, 7 and 1.
    EXPECT_EQ(dial->DaneGenAt(0)->NumerWagonu, QStringLiteral("31-51-6650001-5"));
    dial->Free();
}

TEST_F(Smgs2015Test, EachWeighingMakesANoteOfItsOwn)
{
    TListN41* w = OpenNote();
    w->ImportWierszy(Weighings(3));
    // Three weighings give three documents, not four: the first goes into the document the window
    // opened with, so no blank one is left in front.
    ASSERT_EQ(Okno->Documents()->GetCount(), 3);
    for (int d = 0; d < 3; ++d) {
        SCOPED_TRACE(d);
        EXPECT_EQ(Text(1321, 1, d), Wagon(d + 1));
        EXPECT_EQ(Text(1324, 1, d), QStringLiteral("21400"));
        EXPECT_EQ(Text(1323, 1, d), QStringLiteral("04"));
        EXPECT_EQ(Text(1347, 1, d), QStringLiteral("58500"));
        EXPECT_EQ(Text(1345, 3, d), QStringLiteral("Poz. NHM: KOD123"));
    }
}

TEST_F(Smgs2015Test, TheNotePrintsTwoOfEachCopyWith1Plus4OnDezadaRira)
{
    for (uint16_t drukuj : {0, 1}) {
        SCOPED_TRACE(drukuj);
        SetSheet(raBD);
        Params->Widok<TWidokSMGS_2015>(bdWidokSMGS2015).SetU16(TWidokSMGS_2015::Opcje1, drukuj);
        TListN41* w = OpenNote();
        Set(1321, 1, Wagon(1));
        Okno->LoadDocument();
        Log().clear();
        w->Drukuj(rdBiezacy);
        const QStringList log = Take();
        // The count compares whole log entries, so the quoted number is found once for each
        // specimen printed: one with the option at 0, two with it at 1.
        EXPECT_EQ(log.count(QStringLiteral("'") + Wagon(1) + u'\''), drukuj ? 2 : 1) << log.join(u' ').toStdString();
        Close();
    }
}

// Pages of 16 rows; the print of a document stops at its first empty page.
TEST_F(Smgs2015Test, TheAnnexPrintsItsPagesUpToTheFirstEmptyOne)
{
    struct Row {
        const char* Name;
        std::initializer_list<std::pair<int, int>> Rows;
        // Expected FF entries, one for each page. Rows 1-5 and 33-36 leave page 2 (rows 17-32)
        // empty, so the print ends after page 1; forty rows need 16 + 16 + 8, three pages; an
        // empty document still gives one.
        int Pages;
    } rows[] = {
        {"one row", {{1, 1}}, 1},
        {"a full page", {{1, 16}}, 1},
        {"into page 2", {{1, 17}}, 2},
        {"pages 1 and 3 only", {{1, 5}, {33, 36}}, 1},
        {"all rows", {{1, 40}}, 3},
        {"empty", {}, 1},
    };
    SetSheet(raBD);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Name);
        TListN17* w = OpenAnnex();
        FillRows(r.Rows);
        Log().clear();
        w->Drukuj(rdBiezacy);
        const QStringList log = Take();
        EXPECT_EQ(log.count(QStringLiteral("FF")), r.Pages) << log.join(u' ').toStdString();
        // Row 33 opens page 3. In the case with a gap it is filled but must not be printed, which
        // tells a print that stopped from one that skipped the empty page.
        EXPECT_EQ(log.contains(QStringLiteral("'") + Wagon(33) + u'\''), r.Pages == 3);
        Close();
    }
}

TEST_F(Smgs2015Test, PrintingAllDocumentsPrintsEachWithItsOwnPages)
{
    SetSheet(raBD);
    TListN17* w = OpenAnnex();
    FillRows({{1, 20}});
    w->DokumentNastepny(false, false);
    w->WyczyscPola(1321, 1, 40);
    // Puts the cleared rows into the document before FillRows sets new ones and loads it again;
    // otherwise the load could bring old rows back.
    Okno->StoreDocument();
    FillRows({{1, 3}});
    Log().clear();
    w->Drukuj(rdWszystkie);
    const QStringList log = Take();
    // Twenty rows take two pages and three rows take one. Wagon 3 stands in both documents, wagon
    // 20 in the first alone.
    EXPECT_EQ(log.count(QStringLiteral("FF")), 3) << log.join(u' ').toStdString();
    EXPECT_EQ(log.count(QStringLiteral("'") + Wagon(3) + u'\''), 2);
    EXPECT_EQ(log.count(QStringLiteral("'") + Wagon(20) + u'\''), 1);
}

TEST_F(Smgs2015Test, TheAnnexFontsSpacingAndAttributesComeFromItsSection)
{
    TListN17* w = OpenAnnex();
    // A view over the section's bytes in Params: what is set through it reaches the window that is
    // already open.
    TWidokSMGS2015Annex s = Params->Widok<TWidokSMGS2015Annex>(bdWidokSMGS2015Annex);
    for (int i = 0; i < 3; ++i) {
        // The section counts row groups from 0 and the window from 1, so group 3 has font 2 and
        // group 2 has attribute 2.
        s.SetU16(TWidokSMGS2015Annex::Czcionki1, uint16_t(i), i);
        s.SetU16(TWidokSMGS2015Annex::Atrybuty1, uint16_t(i + 1), i);
    }
    EXPECT_EQ(w->CzcionkaGrupy(1), 0);
    EXPECT_EQ(w->CzcionkaGrupy(3), 2);
    EXPECT_EQ(w->AtrybutyGrupy(2), 2);
    // outside 1-3 the font in force stays and no attribute is set
    EXPECT_EQ(w->CzcionkaGrupy(4), 14);
    EXPECT_EQ(w->AtrybutyGrupy(4), 0);
    int32_t len = -1;
    SetSheet(raBD);
    EXPECT_EQ(w->CzcionkaPola(1321, 1, 12, nullptr, len), 3) << "row group 3's font plus 1";
    s.SetTekst(TWidokSMGS2015Annex::Odstepy1, QStringLiteral("45"));
    EXPECT_EQ(w->WartoscOdstepu(1), 45);
    s.SetTekst(TWidokSMGS2015Annex::Odstepy1, QStringLiteral("x"));
    EXPECT_EQ(w->WartoscOdstepu(1), 0);
}

// Weighings into annex rows: an empty annex starts at row 1 without asking;
// filled rows ask (continue, overwrite, cancel); a full document goes on in
// the next one.
TEST_F(Smgs2015Test, WeighingsFillAnnexRowsAfterTheQuestion)
{
    struct Row {
        const char* Name;
        int Filled;
        // Cases that should not ask answer cmCancel, so a question asked by mistake would also
        // stop the import and show in the rows.
        uint32_t Answer;
        int Weighings;
        int Asked;
        int FirstWritten;  // row of weighing 1 in document 1 (0: nothing written)
        int Documents;
    } rows[] = {
        {"empty annex", 0, cmCancel, 3, 0, 1, 1},
        {"continue", 3, cmYes, 2, 1, 4, 1},
        {"overwrite", 3, cmNo, 2, 1, 1, 1},
        {"cancel", 3, cmCancel, 2, 1, 0, 1},
        {"past the rows", 0, cmCancel, 110, 0, 1, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Name);
        TListN17* w = OpenAnnex();
        for (int i = 1; i <= r.Filled; ++i)
            Set(1321, i, QStringLiteral("999999999999"));
        Okno->LoadDocument();
        int asked = 0;
        w->PytanieImportu = [&] {
            ++asked;
            return r.Answer;
        };
        w->ImportWierszy(Weighings(r.Weighings));
        EXPECT_EQ(asked, r.Asked);
        EXPECT_EQ(Okno->Documents()->GetCount(), r.Documents);
        // With three rows filled, continuing puts weighing 1 into row 4 and overwriting puts it
        // into row 1.
        if (r.FirstWritten > 0) {
            EXPECT_EQ(Text(1321, r.FirstWritten, 0), Wagon(1));
            EXPECT_EQ(Text(1322, r.FirstWritten, 0), QStringLiteral("22.5"));
            EXPECT_EQ(Text(1323, r.FirstWritten, 0), QStringLiteral("04"));
            EXPECT_EQ(Text(1347, r.FirstWritten, 0), QStringLiteral("58500"));
        } else {
            EXPECT_EQ(Text(1321, 1, 0), QStringLiteral("999999999999"));
            EXPECT_TRUE(Text(1321, 4, 0).isEmpty());
        }
        // Two weighings over three filled rows: row 3 is empty only if the old rows were cleared,
        // not just written over.
        if (r.Answer == cmNo) {
            EXPECT_TRUE(Text(1321, 3, 0).isEmpty()) << "the old rows are gone";
        }
        // 110 weighings fill the 99 rows of the first document and leave 11 for the second.
        if (r.Documents == 2) {
            EXPECT_EQ(Text(1321, 99, 0), Wagon(99));
            EXPECT_EQ(Text(1321, 11, 1), Wagon(110));
            EXPECT_TRUE(Text(1321, 12, 1).isEmpty());
        }
        Close();
    }
}

TEST_F(Smgs2015Test, WeighingsIntoTheUnitAnnexTakeTheWagonColumnsOnly)
{
    TListN18* w = OpenUnits();
    EXPECT_EQ(w->WierszyNaDokument(), 40);
    int asked = 0;
    w->PytanieImportu = [&] {
        ++asked;
        return uint32_t(cmYes);
    };
    w->ImportWierszy(Weighings(2));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(Text(1321, 2), Wagon(2));
    EXPECT_EQ(Text(1324, 2), QStringLiteral("21400"));
    EXPECT_EQ(Text(1322, 2), QStringLiteral("22.5"));
    EXPECT_TRUE(Text(1347, 1).isEmpty()) << "no net mass";
    // Rows 1 and 2 are taken, so the second import asks, and the answer cmYes puts its weighing
    // into row 3.
    EXPECT_EQ(w->PierwszyWolnyWiersz(), 3);
    w->ImportWierszy(Weighings(1));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Text(1321, 3), Wagon(1));
}

TEST_F(Smgs2015Test, TheAppearanceDialogsCarryTheirSectionsByteForByte)
{
    struct Row {
        const char* Name;
        TBlokDsk Blok;
        // Builds the dialog when its case runs; the loop frees it.
        std::function<TWygladDialog*()> Make;
    } rows[] = {
        {"note", bdWidokSMGS2015, [] { return new TWygladSMGS2015Dialog; }},
        {"annex", bdWidokSMGS2015Annex, [] { return new TWygladSMGS2015AnnexDialog; }},
    };
    TWidokSMGS_2015 note = Params->Widok<TWidokSMGS_2015>(bdWidokSMGS2015);
    // Puts letters outside ASCII into the note's section, so the round trip covers them too.
    note.SetPrzewoznikText(QStringLiteral("PKP Cargo S.A. – Łódź"));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Name);
        std::span<uint8_t> blok = Params->Blok(r.Blok);
        TWygladDialog* d = r.Make();
        EXPECT_EQ(d->DataSize(), int32_t(blok.size()));
        // in is a copy of the section. out starts as 0xEE, so a byte GetData leaves alone shows as
        // a difference unless the section holds that value, and its eight spare bytes give room
        // past the end.
        std::vector<uint8_t> in(blok.begin(), blok.end()), out(blok.size() + 8, 0xEE);
        d->SetData(in.data());
        d->GetData(out.data());
        for (size_t i = 0; i < in.size(); ++i)
            EXPECT_EQ(int(out[i]), int(in[i])) << "offset " << i;
        d->Free();
    }
    RegisterRvWygladSMGS2015();
    for (int id : {9, 10})
        EXPECT_TRUE(GlobalContainer().HasServiceId(RvWygladDialogId(id))) << id;
}

// The number of full wagon-box lines takes 0 up to the box's lines (8 in
// the shipped structure), checked by the field's validator.
TEST_F(Smgs2015Test, TheFullLinesFieldTakesZeroUpToTheWagonBoxLines)
{
    TOknoInput* pelne = TRvAppFormKreator::FieldView(OpenNote(), 1351, 1);
    // Stops here when the field has no validator, as the loop below calls it.
    ASSERT_NE(pelne->Validator, nullptr);
    // empty is 0, as the print reads it: a note typed without it still prints
    for (auto [tekst, dobry] : {std::pair{"0", true}, std::pair{"8", true}, std::pair{"9", false}, std::pair{"-1", false},
                                std::pair{"", true}, std::pair{"  ", true}, std::pair{"x", false}})
        EXPECT_EQ(pelne->Validator->IsValid(QLatin1String(tekst)), dobry) << tekst;
    Close();
}

}  // namespace
