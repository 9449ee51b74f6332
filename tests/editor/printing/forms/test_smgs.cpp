// The older SMGS note, its wagon annex and the CMR note over the shipped
// structures: the appearance sections as offset tables and their dialogs,
// the row-group rule, the wagon and station boxes, the copies of "Drukuj:",
// the blank-paper templates, the weighings taken over into notes and annex
// rows, the annex's items for the SAD generation, and the CMR's spacings,
// row groups and margin text.

#include "PrnFixture.h"

#include "editor/app/SADDial.h"
#include "editor/app/forms/SADDane.h"
#include "editor/printing/forms/ShenckLb.h"
#include "editor/printing/forms/uListN16.h"
#include "editor/printing/forms/uListN4.h"
#include "editor/printing/forms/uWygladSMGS.h"
#include "textui/Controls.h"

#include <QRegularExpression>

namespace {

using namespace tv;

// The fixture keeps a single open window in Okno, and both PrintForm and Text work on that one. A
// test that goes through several cases in a loop must therefore free the window and clear Okno at
// the end of each round, before Note, Annex or Open puts the next window there.
class SmgsTest : public PrnTest {
protected:
    void SetUp() override
    {
        PrnTest::SetUp();
        auto* catalogue = dynamic_cast<TRvDokumentyInfo*>(TRvModelEnvironment::Repo()->FindObject(RV_DOKUMENTY_LISTA_PATH));
        ASSERT_NE(catalogue, nullptr);
        const QString app = QString::fromLocal8Bit(qgetenv("HB_APPDIR"));
        // The blank-paper templates are copied afresh for each test, because one test deletes
        // SMGSCZYS.TXT to see what the print does without it. QFile::copy refuses to overwrite, so
        // a file left by an earlier test has to be removed first.
        for (const char* t : {"SMGSCZYS.TXT", "SMGSZAL.TXT"}) {
            QFile::remove(app + QStringLiteral("/Maski/") + QLatin1String(t));
            ASSERT_TRUE(QFile::copy(QStringLiteral(RV_BUILD_DATA "/Maski/") + QLatin1String(t),
                                    app + QStringLiteral("/Maski/") + QLatin1String(t)));
        }
        for (const auto& [id, kind] : {std::pair{"SMGS", "rjSMGS"}, std::pair{"SMGS_ZAL", "rjZalSMGS"}, std::pair{"CMR", "rjCMR"}}) {
            // An id the catalogue already knows is passed over whole, its files included, so no
            // document is listed twice. For the others the structure and the mask are in place
            // before the item that names them is added.
            if (catalogue->Dokumenty().IndexOfDokumentId(QLatin1String(id)) >= 0)
                continue;
            const QString wsp = QStringLiteral("/Struktury/%1.wsp").arg(QLatin1String(id));
            const QString msk = QStringLiteral("/Maski/%1.msk").arg(QLatin1String(id));
            QFile::remove(app + wsp);
            QFile::remove(app + msk);
            ASSERT_TRUE(QFile::copy(QStringLiteral(RV_BUILD_DATA "/struktury/%1.wsp").arg(QLatin1String(id)), app + wsp));
            ASSERT_TRUE(QFile::copy(QStringLiteral(CARV_SOURCE_DIR "/data/maski/%1.msk").arg(QLatin1String(id)), app + msk));
            TRvDokumentInfoItem* item = catalogue->Dokumenty().Add();
            item->SetDokumentId(QLatin1String(id));
            item->Id = QLatin1String(kind);
            item->Nazwa = QLatin1String(id);
            // Only %1 is filled in here. QString::arg replaces a percent sign followed by digits,
            // so %APPDIR% stays in the stored path as it is written and must be resolved by
            // whoever opens the file.
            item->PlikWSP = QStringLiteral("%APPDIR%\\Struktury\\%1.wsp").arg(QLatin1String(id));
            item->PlikMaski = QStringLiteral("%APPDIR%\\Maski\\%1.msk").arg(QLatin1String(id));
        }
        TRvModelEnvironment::Repo()->OptionsChanged(RV_DOKUMENTY_LISTA_PATH);
    }
    // Builds a workbook with a fresh structure for the id, puts a window of type T over it and
    // makes that window the selected one on the desktop. T has to be the window class that belongs
    // to the id, as nothing here compares the two. The pointer is returned for calls of T's own
    // methods, while the shared helpers reach the same window through Okno.
    template <class T>
    T* Open(const char* id)
    {
        auto wb = std::make_unique<TRvDokSkoroszyt>();
        wb->SetDokumentyDane(ServiceLocator::GetService<IRvDocumentStructFactory>()->CreateStruct(QLatin1String(id)));
        wb->SetDokumentyId(QLatin1String(id));
        IPtr<IRvDocumentPrintStructures> s(new TRvDocumentPrintStructures({}, {}, {}, Opcje.get()));
        auto* w = new T(true, std::move(wb), s);
        // Messages of the window are collected in Messages and answered with cmOK at once, so no
        // test waits for a key. The hook is set before the window is inserted and selected, which
        // also catches what those two steps may report.
        w->Komunikat = [this](const QString& t, uint32_t) {
            Messages << t;
            return uint32_t(cmOK);
        };
        Okno = w;
        DeskTop->Insert(Okno);
        Okno->Select();
        return w;
    }
    TListN4* Note() { return Open<TListN4>("SMGS"); }
    TListN15* Annex()
    {
        auto* w = Open<TListN15>("SMGS_ZAL");
        // Each question of the import is counted in Pytania and takes the next prepared answer
        // from Answers. With no answer left it counts as cmCancel, so an unexpected question shows
        // in the count and does not block the run.
        w->PytanieImportu = [this] {
            ++Pytania;
            return Answers.isEmpty() ? uint32_t(cmCancel) : Answers.takeFirst();
        };
        return w;
    }
    // The view is returned by value but writes through to the section held in Params. That is why
    // tests can write by way of a temporary, and why a window that is already open sees a later
    // change.
    TWidokSMGS NoteSection() { return Params->Widok<TWidokSMGS>(bdWidokSMGS); }
    TWidokZalSMGS AnnexSection() { return Params->Widok<TWidokZalSMGS>(bdWidokZalSMGS); }
    // Reads one cell of the document with index doc, counted from zero, while n counts lines from
    // one. NUL characters become blanks, because trimmed() does not take NUL for white space and
    // an unfilled cell would otherwise not compare as empty.
    QString Text(int g, int n, int doc)
    {
        QString t;
        Okno->PobierzTekst(*Okno->Documents()->GetItems(doc), g, n, t);
        return t.replace(QChar(0), u' ');
    }
    // Returns the print log of one run, cleared beforehand so that counts are not spoilt by an
    // earlier print. In it a printed text stands in quotes, G with a number is the column, and C
    // or P is the font. A text without attributes thus has its font one entry before it and its
    // column two before, which is what the tests index by.
    QStringList PrintForm(TRodzajDruku sposob = rdWszystkie)
    {
        Log().clear();
        Prn<TPrnLN>()->DrukujNaFormularzu(sposob);
        return Take();
    }
    // An unchecked cast: the caller must know what Okno holds. PrintForm uses it with TPrnLN for
    // the note, the annex and the CMR alike.
    template <class T>
    T* Prn()
    {
        return static_cast<T*>(Okno);
    }
    // Builds one weighing line of 60 characters with its fields at fixed positions counted from
    // zero: the wagon at 5, 271600 at 21, 04 at 42, the net mass at 45 and 58.5 at 52. Each
    // replacement puts in as many characters as it takes out, so the later positions stay right. A
    // net mass of 58.5 is written as 58.500 and fills positions 45 to 50.
    static QString Row(const QString& wagon, double netto)
    {
        QString t(60, u' ');
        t.replace(5, wagon.size(), wagon);
        t.replace(21, 6, QStringLiteral("271600"));
        t.replace(42, 2, QStringLiteral("04"));
        const QString m = QString::number(netto, 'f', 3);
        t.replace(45, m.size(), m);
        t.replace(52, 4, QStringLiteral("58.5"));
        return t;
    }
    // Gives n weighings that differ in the wagon's serial alone: the first is 31-51-6650001-5, the
    // fiftieth 31-51-6650050-5. The last digit is a constant 5 and not a calculated check digit.
    // Because the serial follows the order, a test can tell from the number which weighing went
    // into which note or row.
    static TWynikWazenia Weighings(int n)
    {
        TWynikWazenia w;
        w.Pola.set();
        for (int i = 1; i <= n; ++i)
            w.Wiersze.push_back({Row(QStringLiteral("31-51-665%1-5").arg(i, 4, 10, QLatin1Char('0')), 58.5), 21.4,
                                 QString(), QStringLiteral("Węgiel"), QString()});
        return w;
    }
    // Counts the rows 1 to 47 of an annex whose cell in group 2305 is not blank; the comparison
    // adds 1 or 0. Rows that a test fills through group 2309 alone are expected to count as well,
    // as in the case where the import is cancelled and three rows remain.
    int UsedRows(int doc)
    {
        int n = 0;
        for (int i = 1; i <= 47; ++i)
            n += !Text(2305, i, doc).trimmed().isEmpty();
        return n;
    }
    // The number of import questions asked since the test began. Tests with several cases set it
    // back to 0 themselves.
    int Pytania = 0;
};

// ---------------------------------------------------------------- sections

TEST_F(SmgsTest, TheSectionsAreGaplessOffsetTablesOfTheirSizes)
{
    struct Case {
        TBlokDsk Blok;
        std::span<const TPoleWidoku> Pola;
        int Rozmiar;
    } cases[] = {{bdWidokSMGS, TWidokSMGS::Pola(), 996},
                 {bdWidokZalSMGS, TWidokZalSMGS::Pola(), 582},
                 {bdWidokCMR, TWidokCMR::Pola(), 110}};
    for (const Case& c : cases) {
        SCOPED_TRACE(BlokOpis(c.Blok).Nazwa);
        EXPECT_EQ(BlokOpis(c.Blok).Rozmiar, c.Rozmiar);
        // Each field must begin where the one before it ends, starting from 0, so a gap and an
        // overlap both fail at the field that causes them. The last end must then equal the size
        // of the section, which is checked against the block's own description as well.
        int end = 0;
        for (const TPoleWidoku& f : c.Pola) {
            EXPECT_EQ(f.Off, end) << f.Nazwa << " follows the field before it";
            end = f.Koniec();
        }
        EXPECT_EQ(end, c.Rozmiar);
    }
    // the offsets the dialogs and the print read by number
    EXPECT_EQ(TWidokSMGS::DrukujOpcja.Off, 299);
    EXPECT_EQ(TWidokSMGS::Opcje.Off, 860);
    EXPECT_EQ(TWidokSMGS::Inne.Off, 862);
    EXPECT_EQ(TWidokSMGS::OdstepyDrugie.Off, 864);
    EXPECT_EQ(TWidokZalSMGS::Margines2.Off, 215);
    EXPECT_EQ(TWidokZalSMGS::Odstepy3.Off, 318);
    // The section has 582 bytes, so this 16-bit value is its last two. A field added before it
    // would move it and break the layout of records already stored.
    EXPECT_EQ(TWidokZalSMGS::Formularz.Off, 580);
    EXPECT_EQ(TWidokCMR::Odstepy.Off, 22);
}

// Each kind of sheet reads its own page of the section: raBD page 1, raPKP page 2, raClean page 3
// and raUser page 4. Groups and spacings count from one but the indexes from zero, so group 5 is
// index 4 and spacing 33 is index 32. Page 3 is written without an index, and its single font and
// spacing still answer for group 5 and spacing 33. A spacing that is no number, such as x, or that
// was not filled in gives 200.
TEST_F(SmgsTest, TheSheetKindChoosesThePageOfFontsAttributesAndSpacings)
{
    auto s = NoteSection();
    s.SetU16(TWidokSMGS::Czcionki1, 1, 4);
    s.SetU16(TWidokSMGS::Czcionki2, 0, 4);
    s.SetU16(TWidokSMGS::Czcionki3, 2);
    s.SetU16(TWidokSMGS::Atrybuty4, 3, 4);
    s.SetTekst(TWidokSMGS::Odstepy1, QStringLiteral("17"), 32);
    s.SetTekst(TWidokSMGS::Odstepy2, QStringLiteral("x"), 32);
    s.SetTekst(TWidokSMGS::Odstepy3, QStringLiteral("40"));
    TListN4* w = Note();
    struct Case {
        TRodzajWydruku Arkusz;
        int Czcionka5;
        uint16_t Atrybuty5;
        int Odstep33;
    } cases[] = {{raBD, 1, 0, 17}, {raPKP, 0, 0, 200}, {raClean, 2, 0, 40}, {raUser, 0, 3, 200}};
    // One window serves all four cases, so the font, the attributes and the spacing have to be
    // looked up at the moment of the call and not remembered from when the window was opened.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Arkusz));
        SetSheet(c.Arkusz);
        EXPECT_EQ(w->CzcionkaGrupy(5), c.Czcionka5);
        EXPECT_EQ(w->AtrybutyGrupy(5), c.Atrybuty5);
        EXPECT_EQ(w->WartoscOdstepu(33), c.Odstep33);
    }
}

// ---------------------------------------------------------------- the note's print

TEST_F(SmgsTest, TheLastWagonLinesOfField1351PrintWholeTheOthersInParts)
{
    SetSheet(raPKP);
    TListN4* w = Note();
    ASSERT_EQ(w->GroupElemCount(1309), 5);
    // The numbers run from 315129740001 to 315129740005 and differ in their last digit alone.
    // Every line printed in parts therefore gives the same 31 and 2974000, and counting those
    // texts counts the lines.
    for (int n = 1; n <= 5; ++n)
        Set(1321, n, QStringLiteral("3151297400%1").arg(n, 2, 10, QLatin1Char('0')));
    Set(1351, 1, QStringLiteral("2"));
    w->LoadDocument();
    const QStringList log = PrintForm();
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(log.count(QStringLiteral("'3151297400%1'").arg(n, 2, 10, QLatin1Char('0'))), n >= 4 ? 1 : 0) << n;
    // three lines in parts: 31, 51, 2974000, the check digit, a dash after
    // each of the first three parts
    EXPECT_EQ(log.count(QStringLiteral("'31'")), 3);
    EXPECT_EQ(log.count(QStringLiteral("'2974000'")), 3);
    EXPECT_EQ(log.count(QStringLiteral("'-'")), 9);
    // and the row-group rule answers the same for the field lengths
    int32_t length = -1;
    TRvDokDane* d = w->GetDokument();
    EXPECT_EQ(w->CzcionkaPola(1321, 2, 12, d, length), 1);
    EXPECT_EQ(w->CzcionkaPola(1321, 3, 12, d, length), 3) << "line W - value is no longer smaller";
}

TEST_F(SmgsTest, TheRowGroupRuleLeavesOutTheLinesTheEditionHasNoBoxFor)
{
    TListN4* w = Note();
    TRvDokDane* d = w->GetDokument();
    auto s = NoteSection();
    s.SetU16(TWidokSMGS::Czcionki1, 1, 1);   // row group 2 elite
    s.SetU16(TWidokSMGS::Czcionki1, 0, 10);  // row group 11 pica
    struct Case {
        TRodzajWydruku Arkusz;
        int Wydanie;
        int Grupa, Linia;
        int Wynik;
    } cases[] = {
        {raBD, 0, 1302, 1, 2},  {raBD, 0, 1304, 7, 0},  {raBD, 1, 1304, 7, 1},  {raPKP, 0, 1316, 7, 0},
        {raBD, 0, 1316, 7, 1},  {raBD, 0, 1311, 2, 0},  {raBD, 0, 1311, 3, 1},  {raPKP, 0, 1311, 2, 3},
        {raBD, 1, 1315, 3, 0},  {raBD, 2, 1315, 3, 1},  {raBD, 0, 1358, 1, 0},  {raBD, 1, 1358, 1, 1},
        {raBD, 0, 1366, 1, 0},  {raUser, 0, 1366, 1, 1}, {raBD, 0, 1317, 2, 0}, {raBD, 0, 1314, 5, 0},
        {raBD, 0, 1356, 2, 0},  {raPKP, 0, 1376, 1, 0}, {raGraphic, 0, 1302, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2 %3.%4").arg(int(c.Arkusz)).arg(c.Wydanie).arg(c.Grupa).arg(c.Linia).toStdString());
        SetSheet(c.Arkusz);
        s.SetU16(TWidokSMGS::Inne, uint16_t(c.Wydanie));
        int32_t length = -1;
        EXPECT_EQ(w->CzcionkaPola(c.Grupa, c.Linia, 10, d, length), c.Wynik);
    }
}

TEST_F(SmgsTest, EachCellOfTheStationBoxGetsItsCharacterOfTheStationCode)
{
    auto s = NoteSection();
    // The column of a cell is Baza plus its entry in O, so on raBD the first digit is expected at
    // 47 + 2 = 49 and the last at 47 + 19 = 66. Both parts depend on the font: on raPKP font 0
    // puts the first digit at 48, font 1 at 50.
    struct Case {
        TRodzajWydruku Arkusz;
        int Czcionka1;
        int Baza;
        std::array<int, 8> O;
    } cases[] = {
        {raBD, 0, 47, {2, 4, 7, 9, 12, 15, 17, 19}},
        {raPKP, 0, 46, {2, 4, 7, 9, 12, 15, 17, 19}},
        {raPKP, 1, 48, {2, 4, 8, 10, 13, 15, 18, 20}},
        {raUser, 2, 49, {3, 5, 8, 10, 12, 15, 18, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Arkusz) * 10 + c.Czcionka1);
        SetSheet(c.Arkusz);
        // The font goes to the first entry of pages 1, 2 and 4 alike, so whichever of the three
        // sheets the case uses finds it on its own page.
        s.SetU16(TWidokSMGS::Czcionki1, uint16_t(c.Czcionka1), 0);
        s.SetU16(TWidokSMGS::Czcionki2, uint16_t(c.Czcionka1), 0);
        s.SetU16(TWidokSMGS::Czcionki4, uint16_t(c.Czcionka1), 0);
        TListN4* w = Note();
        Set(1308, 1, QStringLiteral("45670812"));
        w->LoadDocument();
        const QStringList log = PrintForm();
        const QString code = QStringLiteral("45670812");
        int from = 0;
        // The eight digits of the code are all different, and each search starts behind the
        // previous hit. The digits must therefore come in the order of the code, and one cannot be
        // taken for another.
        for (int i = 0; i < 8; ++i) {
            const int at = int(log.indexOf(QStringLiteral("'%1'").arg(code[i]), from));
            ASSERT_GT(at, 1) << i;
            EXPECT_TRUE(log[at - 2].startsWith(QStringLiteral("G%1").arg(c.Baza + c.O[size_t(i)]))) << i << " " << log[at - 2].toStdString();
            from = at + 1;
        }
        EXPECT_FALSE(log.contains(QStringLiteral("'45670812'"))) << "the code is never printed whole into a cell";
        // The next round opens a new window and overwrites Okno, so this one is freed first.
        // Clearing the pointer keeps anything that runs later from reaching the freed window.
        Okno->Free();
        Okno = nullptr;
    }
}

// Box 24, the attached documents, starts at the sheet's left edge on the
// DezadaRira sheet of every edition and one column in on the others.
TEST_F(SmgsTest, TheAttachedDocumentsStartAtTheLeftEdgeOfTheDezadaRiraSheet)
{
    auto s = NoteSection();
    struct Case {
        TRodzajWydruku Arkusz;
        int Wydanie;
        const char* Kolumna;
    } cases[] = {{raBD, 0, "G0"}, {raBD, 1, "G0"}, {raBD, 2, "G0"}, {raPKP, 0, "G1"}, {raUser, 0, "G1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Arkusz) * 10 + c.Wydanie);
        SetSheet(c.Arkusz);
        s.SetU16(TWidokSMGS::Inne, uint16_t(c.Wydanie));
        TListN4* w = Note();
        Set(1316, 1, QStringLiteral("Faktura 17/2026"));
        Set(1316, 5, QStringLiteral("Świadectwo jakości"));
        w->LoadDocument();
        const QStringList log = PrintForm();
        for (const char* t : {"'Faktura 17/2026'", "'Świadectwo jakości'"}) {
            const int at = int(log.indexOf(QString::fromUtf8(t)));
            ASSERT_GT(at, 0) << t;
            // Goes back to the nearest column entry, since font and attribute entries may lie
            // between it and the text and their number is not fixed.
            int k = at - 1;
            while (k > 0 && !log[k].startsWith(u'G'))
                --k;
            EXPECT_EQ(log[k], QLatin1String(c.Kolumna)) << t;
        }
        Okno->Free();
        Okno = nullptr;
    }
}

TEST_F(SmgsTest, DrukujOneAndThreeDoublesTheCopiesOnlyOnTheDezadaRiraSheet)
{
    auto s = NoteSection();
    s.SetU16(TWidokSMGS::DrukujOpcja, 1);
    // The sheet's own entry asks for 2 copies in each case. With the option at 1 the raBD sheet is
    // expected to give 2 x 2 = 4, while raPKP and raUser stay at 2, as does raBD with the option
    // at 0. The contract number prints once on each sheet, so counting it counts the sheets.
    struct Case {
        TRodzajWydruku Arkusz;
        uint16_t Opcja;
        int Kopie;
    } cases[] = {{raBD, 1, 4}, {raPKP, 1, 2}, {raBD, 0, 2}, {raUser, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Arkusz) * 10 + c.Opcja);
        SetSheet(c.Arkusz);
        Params->Widok<TBlokArkusze>(bdArkusze).SetTekstAt(TBlokArkusze::Wpis(int(c.Arkusz), TBlokArkusze::wKopie), 3,
                                                          QStringLiteral("2"));
        s.SetU16(TWidokSMGS::DrukujOpcja, c.Opcja);
        TListN4* w = Note();
        Set(1300, 1, QStringLiteral("7712017"));
        w->LoadDocument();
        EXPECT_EQ(PrintForm().count(QStringLiteral("'7712017'")), c.Kopie);
        Okno->Free();
        Okno = nullptr;
    }
}

TEST_F(SmgsTest, APageRangePrintsOnlyItsDocumentsAndTheCurrentDocumentIgnoresIt)
{
    SetSheet(raBD);
    TListN4* w = Note();
    // Makes three documents with a text of their own. StoreDocument puts the text into the
    // document before the window moves on. After the loop the third document is the current one,
    // which matters for the last check: it lies outside the range 2 to 2 and must still print with
    // rdBiezacy.
    for (int d = 0; d < 3; ++d) {
        if (d > 0)
            w->DokumentNastepny(false, false);
        Set(1300, 1, QStringLiteral("UMOWA%1").arg(d + 1));
        w->StoreDocument();
    }
    auto arkusze = Params->Widok<TBlokArkusze>(bdArkusze);
    arkusze.SetTekstAt(TBlokArkusze::Wpis(int(raBD), TBlokArkusze::wStronaPierwsza), 3, QStringLiteral("2"));
    arkusze.SetTekstAt(TBlokArkusze::Wpis(int(raBD), TBlokArkusze::wStronaOstatnia), 3, QStringLiteral("2"));
    const QString all = PrintForm().join(u'\n');
    EXPECT_FALSE(all.contains(QStringLiteral("UMOWA1")));
    EXPECT_TRUE(all.contains(QStringLiteral("UMOWA2")));
    EXPECT_FALSE(all.contains(QStringLiteral("UMOWA3")));
    // the current document prints whatever the range
    const QString current = PrintForm(rdBiezacy).join(u'\n');
    EXPECT_TRUE(current.contains(QStringLiteral("UMOWA3")));
}

TEST_F(SmgsTest, TheMarginTextIsThatOfTheSheetKindsPage)
{
    auto s = NoteSection();
    s.SetTekst(TWidokSMGS::Zezwolenie1, QStringLiteral("BD zezwolenie"));
    s.SetTekst(TWidokSMGS::Zezwolenie2, QStringLiteral("PKP zezwolenie"));
    s.SetTekst(TWidokSMGS::Zezwolenie4, QStringLiteral("Użytkownik"));
    for (TRodzajWydruku r : {raBD, raPKP, raUser})
        SetEntry(r, TBlokArkusze::wOpcje, 64);
    // Przed is the column expected before the text, and nullptr means that the column is not
    // checked. The entry directly before the text must be C in all three cases.
    struct Case {
        TRodzajWydruku Arkusz;
        const char* Tekst;
        const char* Przed;
    } cases[] = {{raBD, "BD zezwolenie", nullptr}, {raPKP, "PKP zezwolenie", "G70"}, {raUser, "Użytkownik", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Tekst);
        SetSheet(c.Arkusz);
        // The returned pointer is not needed, because PrintForm works through Okno. The note stays
        // empty: the margin text has to print without any field filled in.
        Note();
        const QStringList log = PrintForm();
        const int at = int(log.indexOf(QStringLiteral("'%1'").arg(QString::fromUtf8(c.Tekst))));
        ASSERT_GT(at, 1);
        EXPECT_EQ(log[at - 1], QStringLiteral("C"));
        if (c.Przed) {
            EXPECT_EQ(log[at - 2], QLatin1String(c.Przed));
        }
        Okno->Free();
        Okno = nullptr;
    }
}

TEST_F(SmgsTest, FullWidthGoodsLinesReplaceTheThreeBoxesAndMassesFollowOneLineLower)
{
    SetSheet(raPKP);
    TListN4* w = Note();
    const int g = w->GroupElemCount(1310);
    Set(1343, 1, QStringLiteral("ZN1"));
    Set(1345, 1, QStringLiteral("Koks"));
    Set(1347, 1, QStringLiteral("60000"));
    Set(1343, g, QStringLiteral("ZNOST"));
    Set(1310, g, QStringLiteral("Cały wiersz towaru"));
    Set(1349, 1, QStringLiteral("1"));
    w->LoadDocument();
    const QStringList log = PrintForm();
    EXPECT_TRUE(log.contains(QStringLiteral("'ZN1'")));
    EXPECT_TRUE(log.contains(QStringLiteral("'Cały wiersz towaru'")));
    EXPECT_FALSE(log.contains(QStringLiteral("'ZNOST'"))) << "the last line prints as one full-width line";
    const int koks = int(log.indexOf(QStringLiteral("'Koks'")));
    const int masa = int(log.indexOf(QStringLiteral("'60000'")));
    ASSERT_GT(koks, 0);
    ASSERT_GT(masa, koks);
    EXPECT_GT(log.mid(koks, masa - koks).count(QStringLiteral("CRLF")), 0) << "the mass of line 1 stands on goods line 2";
}

TEST_F(SmgsTest, OnBlankPaperTheTemplateCarriesTheFields)
{
    SetSheet(raClean);
    TListN4* w = Note();
    Set(1300, 1, QStringLiteral("7712017"));
    Set(1302, 1, QStringLiteral("Huta Nordhafen"));
    Set(1321, 1, QStringLiteral("315129740017"));
    w->LoadDocument();
    Log().clear();
    w->DrukujNaCzystym(rdWszystkie);
    const QStringList log = Take();
    EXPECT_TRUE(log.contains(QStringLiteral("' Nr przesyłki (umowa): 7712017'"))) << log.join(u'|').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("'  Huta Nordhafen'")));
    EXPECT_TRUE(log.contains(QStringLiteral("'   315129740017'")));
    EXPECT_TRUE(log.contains(QStringLiteral("LF30")));
    EXPECT_TRUE(Messages.isEmpty());
    // without the template nothing is printed
    QFile::remove(QString::fromLocal8Bit(qgetenv("HB_APPDIR")) + QStringLiteral("/Maski/SMGSCZYS.TXT"));
    // Clearing the log here makes the empty log below speak for this call alone. It shows that the
    // missing template is noticed before anything is sent to the printer, not halfway through a
    // document.
    Log().clear();
    EXPECT_THROW(w->DrukujNaCzystym(rdWszystkie), Exception);
    EXPECT_TRUE(Take().isEmpty());
}

// ---------------------------------------------------------------- weighings

TEST_F(SmgsTest, EachWeighingBecomesANoteOfItsOwn)
{
    TListN4* w = Note();
    w->ImportWierszy(Weighings(3));
    ASSERT_EQ(w->Documents()->GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The dashes are gone and the parts stand together: 31-51-6650001-5 becomes 315166500015.
        // The masses come back times a thousand without decimals, a tare of 21.4 as 21400 and a
        // net mass of 58.5 as 58500.
        EXPECT_EQ(Text(1321, 1, i).trimmed(), QStringLiteral("31516650%1").arg(i + 1, 3, 10, QLatin1Char('0')) + u'5');
        EXPECT_EQ(Text(1324, 1, i), QStringLiteral("21400"));
        EXPECT_EQ(Text(1323, 1, i).left(4), QStringLiteral("  04"));
        EXPECT_EQ(Text(1322, 1, i).trimmed(), QStringLiteral("58.5"));
        EXPECT_EQ(Text(1347, 1, i).trimmed(), QStringLiteral("58500"));
        EXPECT_EQ(Text(1345, 1, i).trimmed(), QStringLiteral("Węgiel"));
        EXPECT_EQ(Text(1345, 3, i).trimmed(), QStringLiteral("Poz. NHM: 271600"));
    }
}

TEST_F(SmgsTest, TheWeighedTareIsReadTolerantlyAndATareThatIsNoNumberWritesNothing)
{
    // The separator is passed in, here a comma. A leading blank and a unit after the number do not
    // matter, so " 21,5 t" reads as 21.5, but a text with no number in it is reported as failed.
    double v = 0;
    ASSERT_TRUE(RvTryStrToFloat(QStringLiteral(" 21,5 t"), v, u','));
    EXPECT_EQ(v, 21.5);
    EXPECT_FALSE(RvTryStrToFloat(QStringLiteral("x"), v, u','));

    TListN4* w = Note();
    TWynikWazenia wynik = Weighings(2);
    // the next note is not cleared, so the tare that is no number comes first
    wynik.Wiersze[0].Tara = 0;
    wynik.Wiersze[0].TaraJest = false;
    wynik.Wiersze[1].Tara = 21.5;
    w->ImportWierszy(wynik);
    ASSERT_EQ(w->Documents()->GetCount(), 2);
    EXPECT_TRUE(Text(1324, 1, 0).trimmed().isEmpty()) << Text(1324, 1, 0).toStdString();
    EXPECT_EQ(Text(1324, 1, 1), QStringLiteral("21500"));
}

TEST_F(SmgsTest, FiftyWeighingsFillOneAnnexAndStartASecondWithThree)
{
    TListN15* w = Annex();
    // An annex holds 47 rows, so weighings 48 to 50 go to rows 1 to 3 of a second one. Row 47 of
    // the first must hold serial 6650047 and row 1 of the second 6650048, which shows that none is
    // lost or repeated at the change of document.
    w->ImportWierszy(Weighings(50));
    EXPECT_EQ(Pytania, 0) << "an empty annex is not asked about";
    ASSERT_EQ(w->Documents()->GetCount(), 2);
    EXPECT_EQ(UsedRows(0), 47);
    EXPECT_EQ(UsedRows(1), 3);
    EXPECT_EQ(Text(2309, 47, 0), QStringLiteral("315166500475"));
    EXPECT_EQ(Text(2309, 1, 1), QStringLiteral("315166500485"));
    EXPECT_EQ(Text(2312, 1, 1).trimmed(), QStringLiteral("21400"));
    EXPECT_EQ(Text(2313, 1, 1).trimmed(), QStringLiteral("58500"));
    EXPECT_EQ(Text(2311, 1, 1).trimmed(), QStringLiteral("04"));
    // the wagon number's parts lie in it
    EXPECT_EQ(Text(2318, 1, 1), QStringLiteral("31"));
    EXPECT_EQ(Text(2320, 1, 1), QStringLiteral("6650048"));
    EXPECT_EQ(Text(2321, 1, 1), QStringLiteral("5"));
}

TEST_F(SmgsTest, AnAnnexWithRowsAsksWhetherToAddAfterThemOrOverwrite)
{
    // Three rows are filled and two weighings come in. cmYes adds them from row 4 on and gives 5
    // rows. cmNo writes them from row 1 and leaves 2, so the third old row must be gone as well.
    // cmCancel leaves the 3 rows as they were.
    struct Case {
        uint32_t Odpowiedz;
        int Wiersze;
        int Pierwszy;  // the row the first weighing went to, 0 none
    } cases[] = {{cmYes, 5, 4}, {cmNo, 2, 1}, {cmCancel, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Odpowiedz);
        TListN15* w = Annex();
        for (int n = 1; n <= 3; ++n)
            Set(2309, n, QStringLiteral("31516699000%1").arg(n));
        w->LoadDocument();
        EXPECT_EQ(w->PierwszyWolnyWiersz(), 4);
        Answers = {c.Odpowiedz};
        w->ImportWierszy(Weighings(2));
        EXPECT_EQ(Pytania, 1);
        EXPECT_EQ(UsedRows(0), c.Wiersze);
        if (c.Pierwszy) {
            EXPECT_EQ(Text(2309, c.Pierwszy, 0), QStringLiteral("315166500015"));
        }
        Pytania = 0;
        Okno->Free();
        Okno = nullptr;
    }
}

// ---------------------------------------------------------------- the annex's print

TEST_F(SmgsTest, TheAnnexPrintsItsUsedRowsMassesWithDotsAndThePkpMarginText)
{
    SetSheet(raPKP);
    SetEntry(raPKP, TBlokArkusze::wOpcje, 64);
    AnnexSection().SetTekst(TWidokZalSMGS::Margines1, QStringLiteral("strona BD"));
    AnnexSection().SetTekst(TWidokZalSMGS::Margines2, QStringLiteral("strona PKP"));
    TListN15* w = Annex();
    // Rows 1 and 3 are filled and row 2 stays empty, so the print must go past an empty row and
    // not stop at it. The mass 21400 prints as 21.400 with a blank before it, in seven places;
    // 1.234.567 would need nine, so that mass prints as bare digits.
    Set(2309, 1, QStringLiteral("315166500015"));
    Set(2312, 1, QStringLiteral("21400"));
    Set(2313, 1, QStringLiteral("1234567"));
    Set(2324, 1, QStringLiteral("X1"));
    Set(2309, 3, QStringLiteral("315166500035"));
    Set(2313, 3, QStringLiteral("12345678"));
    w->LoadDocument();
    const QStringList log = PrintForm();
    EXPECT_TRUE(log.contains(QStringLiteral("' 21.400'")));
    EXPECT_TRUE(log.contains(QStringLiteral("'1234567'"))) << "separators that do not fit are left out";
    EXPECT_TRUE(log.contains(QStringLiteral("'6650001'")));
    EXPECT_TRUE(log.contains(QStringLiteral("'6650003'")));
    EXPECT_FALSE(log.contains(QStringLiteral("'X1'"))) << "the 2008 column only on its DezadaRira sheet";
    const int m = int(log.indexOf(QStringLiteral("'strona PKP'")));
    ASSERT_GT(m, 1);
    EXPECT_EQ(log[m - 2], QStringLiteral("G30"));
    EXPECT_FALSE(log.contains(QStringLiteral("'strona BD'")));
    // the wagon number's parts on the 2008 DezadaRira sheet
    SetSheet(raBD);
    AnnexSection().SetU16(TWidokZalSMGS::Formularz, 1);
    const QStringList bd = PrintForm();
    const int serial = int(bd.indexOf(QStringLiteral("'6650001'")));
    ASSERT_GT(serial, 1);
    EXPECT_EQ(bd[serial - 2], QStringLiteral("G18"));
    EXPECT_TRUE(bd.contains(QStringLiteral("'X1'")));
}

TEST_F(SmgsTest, TheAnnexOnBlankPaperFillsItsTemplateRows)
{
    SetSheet(raClean);
    TListN15* w = Annex();
    Set(2300, 1, QStringLiteral("P-77"));
    // Row 1 is left empty on purpose: the 2 printed before the wagon number is then the number of
    // the row and not a count of rows filled.
    Set(2309, 2, QStringLiteral("315166500025"));
    w->LoadDocument();
    Log().clear();
    w->DrukujNaCzystym(rdWszystkie);
    const QStringList log = Take();
    EXPECT_TRUE(log.contains(QStringLiteral("' Numer przesyłki:     P-77'"))) << log.join(u'|').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("'  2 315166500025'")));
}

// ---------------------------------------------------------------- SAD items of the annex

TEST_F(SmgsTest, EveryAnnexRowWithASevenDigitSerialGivesAnItem)
{
    TListN15* w = Annex();
    // The station is spread over two lines with stray blanks, which must come out as one text with
    // a single blank between the words. Of the wagon rows, 1 and 4 give items, row 2 fails because
    // of the blank in its serial, and row 3 is empty.
    Set(2302, 1, QStringLiteral("Brest   "));
    Set(2302, 2, QStringLiteral("  Centralnyj"));
    Set(2304, 1, QStringLiteral("Blachy stalowe"));
    Set(2309, 1, QStringLiteral("315129740017"));
    Set(2312, 1, QStringLiteral("23010"));
    Set(2313, 1, QStringLiteral("60000"));
    Set(2309, 2, QStringLiteral("3151297 0025"));  // a blank in the serial part
    Set(2309, 4, QStringLiteral("315129740033"));
    Set(2313, 4, QStringLiteral("58000"));
    w->LoadDocument();
    auto* d = new TSADDial(0, sadBruttoTaraNetto);
    TSADDial& dial = *d;
    w->PobierzDaneSAD(dial, 0);
    ASSERT_EQ(dial.LiczbaPozycji(), 2);
    const TDaneGenItem& a = *dial.DaneGenAt(0);
    EXPECT_EQ(a.NumerWagonu, QStringLiteral("31-51-2974001-7"));
    EXPECT_EQ(a.Tara, QStringLiteral("  23010"));
    EXPECT_EQ(a.Netto, QStringLiteral("  60000"));
    // The gross mass is the sum 23010 + 60000 = 83010, set to the right in seven places like the
    // other masses. Row 4 has no tare, so its gross mass equals its net mass, 58000.
    EXPECT_EQ(a.Brutto, QStringLiteral("  83010"));
    EXPECT_EQ(a.Stacja, QStringLiteral("Brest Centralnyj"));
    EXPECT_EQ(a.TowarLinia(1), QStringLiteral("Blachy stalowe"));
    EXPECT_EQ(dial.DaneGenAt(1)->Brutto, QStringLiteral("  58000"));
    d->Free();
}

TEST_F(SmgsTest, TheGoodsDescriptionStopsBeforeALineOfBothForeignSets)
{
    TListN4* w = Note();
    Set(1321, 1, QStringLiteral("315129740017"));
    Set(1345, 1, QStringLiteral("Węgiel kamienny"));
    Set(1345, 2, QStringLiteral("Ugol' MIXED"));
    Set(1345, 3, QStringLiteral("nie dochodzi"));
    w->LoadDocument();
    // Joins all goods lines of an item, so the checks find a text whichever line it was put on.
    const auto opis = [](const TDaneGenItem& i) {
        QStringList l;
        for (int k = 1; k <= TDaneGenItem::LiniiTowaru; ++k)
            l << i.TowarLinia(k);
        return l.join(u'|');
    };
    TDaneGenItem item;
    // the program's tables are empty: every line goes in
    AddToTowar(*w, *w->Documents()->GetItems(0), 1345, item);
    EXPECT_TRUE(opis(item).contains(QStringLiteral("Węgiel kamienny"))) << opis(item).toStdString();
    EXPECT_TRUE(opis(item).contains(QStringLiteral("nie dochodzi"))) << opis(item).toStdString();
    TDaneGenItem stop;
    // The rule that ends the description can be passed in, which is needed here because the
    // program's own tables are empty. The line that meets it is left out and so are the lines
    // after it, even though the third line does not meet the rule itself.
    AddToTowar(*w, *w->Documents()->GetItems(0), 1345, stop,
               [](const QString& t) { return t.contains(QStringLiteral("MIXED")); });
    EXPECT_TRUE(opis(stop).contains(QStringLiteral("Węgiel kamienny"))) << opis(stop).toStdString();
    EXPECT_FALSE(opis(stop).contains(QStringLiteral("MIXED"))) << opis(stop).toStdString();
    EXPECT_FALSE(opis(stop).contains(QStringLiteral("nie dochodzi"))) << opis(stop).toStdString();
}

TEST_F(SmgsTest, MassesKeepTheirDotsWhileTheyFitSevenPlaces)
{
    // The result always has at least seven places here, filled with blanks on the left. 999999
    // with its dot takes exactly seven; 1000000 with two dots would take nine, so the dots are
    // dropped. A minus sign takes a place of its own, as in -5.000 with one blank before it.
    struct Case {
        qlonglong V;
        const char* T;
    } cases[] = {{0, "      0"}, {999, "    999"}, {1000, "  1.000"}, {999999, "999.999"}, {1000000, "1000000"},
                 {-5000, " -5.000"}};
    for (const Case& c : cases)
        EXPECT_EQ(MasaZKropkami(c.V), QLatin1String(c.T)) << c.V;
}

// ---------------------------------------------------------------- CMR

TEST_F(SmgsTest, OffTheDezadaRiraSheetEveryCmrSpacingIs200)
{
    auto c = Params->Widok<TWidokCMR>(bdWidokCMR);
    for (int i = 0; i < 22; ++i)
        c.SetTekst(TWidokCMR::Odstepy, QString::number(20 + i), i);
    c.SetTekst(TWidokCMR::Odstepy, QStringLiteral("ab"), 4);
    auto* w = Open<TListN16>("CMR");
    for (TRodzajWydruku r : {raBD, raPKP, raClean, raUser}) {
        SetSheet(r);
        for (int k = 1; k <= 22; ++k) {
            // Index i was filled with 20 + i and spacing k reads index k - 1, hence 19 + k:
            // spacing 1 is 20 and spacing 22 is 41. Spacing 5 reads index 4, which holds ab, and
            // falls back to 200 even on raBD.
            const int oczekiwany = r != raBD ? 200 : k == 5 ? 200 : 19 + k;
            EXPECT_EQ(w->WartoscOdstepu(k), oczekiwany) << int(r) << " " << k;
        }
    }
    SetSheet(raPKP);
    QStringList feeds = PrintForm().filter(QRegularExpression(QStringLiteral("^LF")));
    // Feeds of 1 are set aside, and what remains must consist of LF200 alone. Comparing the two
    // counts tests that without fixing how many feeds a form has.
    feeds.removeAll(QStringLiteral("LF1"));
    EXPECT_EQ(feeds.size(), feeds.count(QStringLiteral("LF200"))) << feeds.join(u' ').toStdString();
}

TEST_F(SmgsTest, TheCmrMarginTextIsTheSmgsAnnexPageOfTheSheetAndNoneOnPkp)
{
    // The CMR takes its margin text from the annex's section, so the texts are written there and
    // not into the CMR's own.
    auto z = AnnexSection();
    z.SetTekst(TWidokZalSMGS::Margines1, QStringLiteral("zal BD"));
    z.SetTekst(TWidokZalSMGS::Margines2, QStringLiteral("zal PKP"));
    z.SetTekst(TWidokZalSMGS::Margines4, QStringLiteral("zal user"));
    auto* w = Open<TListN16>("CMR");
    struct Case {
        TRodzajWydruku Arkusz;
        const char* Tekst;
    } cases[] = {{raBD, "zal BD"}, {raPKP, ""}, {raUser, "zal user"}};
    for (const Case& c : cases) {
        SetSheet(c.Arkusz);
        // The option is set for raPKP too. The missing text there therefore comes from the CMR's
        // rule for that sheet and not from an option left off.
        SetEntry(c.Arkusz, TBlokArkusze::wOpcje, 64);
        EXPECT_EQ(w->TekstMarginesu(), QString::fromUtf8(c.Tekst)) << int(c.Arkusz);
        const QStringList log = PrintForm();
        EXPECT_FALSE(log.contains(QStringLiteral("'zal PKP'")));
        if (*c.Tekst) {
            const int at = int(log.indexOf(QStringLiteral("'%1'").arg(QString::fromUtf8(c.Tekst))));
            ASSERT_GT(at, 1);
            EXPECT_EQ(log[at - 2], QStringLiteral("G30"));
        }
    }
}

TEST_F(SmgsTest, TheCmrPrintsMostBoxesPlainInPicaCondensedAndItsAddressesByTheSection)
{
    SetSheet(raBD);
    auto c = Params->Widok<TWidokCMR>(bdWidokCMR);
    c.SetU16(TWidokCMR::Czcionki, 0, 0);  // consignor in pica
    c.SetU16(TWidokCMR::Atrybuty, 3, 0);  // bold and underlined
    auto* w = Open<TListN16>("CMR");
    // Group 6 takes its font from the consignor's entry in the section, written above as 0. Group
    // 7 gives font 2, pica condensed, and no attributes, which is what the boxes checked further
    // down print with.
    EXPECT_EQ(w->CzcionkaGrupy(6), 0);
    EXPECT_EQ(w->CzcionkaGrupy(7), 2);
    EXPECT_EQ(w->AtrybutyGrupy(7), 0);
    Set(2700, 1, QStringLiteral("Huta"));
    Set(2700, 2, QStringLiteral("ul. Stalowa 1"));
    Set(2705, 1, QStringLiteral("CMR-17"));
    Set(2727, 3, QStringLiteral("ZN3"));
    Set(2730, 3, QStringLiteral("Blachy"));
    Set(2724, 16, QStringLiteral("60000"));
    w->LoadDocument();
    const QStringList log = PrintForm();
    const int huta = int(log.indexOf(QStringLiteral("'Huta'")));
    ASSERT_GT(huta, 3);
    // Attributes add entries between the font and the text. With the value 3 both bold and
    // underline are switched on, so the column lies four entries before the text and not two.
    EXPECT_EQ(log.mid(huta - 4, 4), QStringList({"G7", "P", "B+", "U+"}));
    struct Pole {
        const char* Tekst;
        const char* Kolumna;
    } pola[] = {{"CMR-17", "G105"}, {"ZN3", "G7"}, {"Blachy", "G64"}, {"60000", "G84"}};
    for (const Pole& p : pola) {
        const int at = int(log.indexOf(QStringLiteral("'%1'").arg(QLatin1String(p.Tekst))));
        ASSERT_GT(at, 1) << p.Tekst;
        EXPECT_EQ(log[at - 2], QLatin1String(p.Kolumna)) << p.Tekst;
        EXPECT_EQ(log[at - 1], QStringLiteral("C")) << p.Tekst << " prints in pica condensed without attributes";
    }
    // the consignor's second line and the note number share a line
    const int ulica = int(log.indexOf(QStringLiteral("'ul. Stalowa 1'")));
    const int numer = int(log.indexOf(QStringLiteral("'CMR-17'")));
    // Looks at the entries between the two texts: a single line feed among them would mean that
    // they stand on different lines.
    EXPECT_EQ(log.mid(ulica, numer - ulica).filter(QRegularExpression(QStringLiteral("^LF"))).size(), 0);
}

// ---------------------------------------------------------------- appearance dialogs

// Runs a dialog over its record: its data in and out, the screen kept.
struct TPrzebieg {
    // Optional, and run after the screen has been read but before the data is taken back. What it
    // changes in the controls thus ends up in the record, but does not show in Ekran.
    std::function<void(TWygladDialog&)> Akcja;
    QString Ekran;
    // Takes the place of the dialog's modal run: no event is handled, and cmOK tells the caller to
    // accept the record. The dialog passed in is removed from the desktop and freed here, so the
    // caller must not use it again.
    uint32_t operator()(TDialog* d, void* rec, size_t size)
    {
        // SetData and GetData copy through a bare pointer with no length. If the controls covered
        // more or fewer bytes than the section, values would land in the wrong fields or outside
        // the record.
        EXPECT_EQ(size_t(d->DataSize()), size) << "the controls are the section, byte for byte";
        d->SetData(rec);
        DeskTop->Insert(d);
        DeskTop->Redraw();
        QStringList rows;
        for (int y = 0; y < ScreenHeight; ++y) {
            QString r;
            for (int x = 0; x < ScreenWidth; ++x)
                r += QChar(ScreenBuffer[y * ScreenWidth + x].Char);
            rows << r;
        }
        Ekran = rows.join(u'\n');
        if (qEnvironmentVariableIsSet("CARV_SHOW_SCREEN"))
            std::fprintf(stderr, "%s\n", Ekran.toUtf8().constData());
        // The cast is unchecked, so a run with an action may only be given dialogs derived from
        // TWygladDialog.
        if (Akcja)
            Akcja(*static_cast<TWygladDialog*>(d));
        d->GetData(rec);
        DeskTop->Delete(d);
        d->Free();
        return uint32_t(cmOK);
    }
};

TEST_F(SmgsTest, TheDialogsEditTheirSectionsByteForByte)
{
    auto s = NoteSection();
    s.SetTekst(TWidokSMGS::Zezwolenie1, QStringLiteral("Zezwolenie BD"));
    s.SetTekst(TWidokSMGS::Odstepy4, QStringLiteral("77"), 32);
    s.SetU16(TWidokSMGS::DrukujOpcja, 1);
    s.SetU16(TWidokSMGS::Opcje, 0b1010);
    s.SetU16(TWidokSMGS::Czcionki2, 2, 13);  // a disabled row keeps its value
    // A copy of the bytes is needed, because s looks at the live section that the dialog writes
    // back to.
    const std::vector<uint8_t> przed(s.Dane().begin(), s.Dane().end());
    TPrzebieg p;
    // Passed by reference so that the dialog runs on p itself. A copy of the callable would keep
    // the screen text, and p.Ekran would stay empty.
    ASSERT_TRUE(RvWygladSMGS(*Params, 0, std::ref(p)));
    EXPECT_TRUE(std::equal(przed.begin(), przed.end(), s.Dane().begin())) << "nothing changed passes through unchanged";
    for (const char* t : {"Wygląd SMGS", " DezadaRira ", " Dodatki ", "Stacja przez.", "Pozostałe", "Drukuj:",
                          "Tekst na margin.:", "Domyślne"})
        EXPECT_TRUE(p.Ekran.contains(QString::fromUtf8(t))) << t;

    auto z = AnnexSection();
    z.SetTekst(TWidokZalSMGS::Margines4, QStringLiteral("Użytkownik"));
    z.SetU16(TWidokZalSMGS::Formularz, 1);
    z.SetTekst(TWidokZalSMGS::Odstepy2, QStringLiteral("12"), 10);
    const std::vector<uint8_t> zPrzed(z.Dane().begin(), z.Dane().end());
    TPrzebieg pz;
    ASSERT_TRUE(RvWygladZalSMGS(*Params, 1, std::ref(pz)));
    // The first two bytes are left out of the comparison, since the dialog stores the page it was
    // opened on there; the next check covers that value.
    EXPECT_TRUE(std::equal(zPrzed.begin() + 2, zPrzed.end(), z.Dane().begin() + 2));
    EXPECT_EQ(z.U16(TWidokZalSMGS::Zakladka), 1) << "the page of the sheet in use shows first";
    EXPECT_TRUE(pz.Ekran.contains(QStringLiteral("Wygląd Załącznika SMGS")));

    auto c = Params->Widok<TWidokCMR>(bdWidokCMR);
    c.SetTekst(TWidokCMR::Odstepy, QStringLiteral("45"), 21);
    TPrzebieg pc;
    // Changes the first spacing alone. The entry at index 21 must still be 45 afterwards, which
    // shows that one edit does not disturb the rest of the field.
    pc.Akcja = [](TWygladDialog& d) { d.Domyslne[0][0]->Data = QStringLiteral("99"); };
    ASSERT_TRUE(RvWygladCMR(*Params, std::ref(pc)));
    EXPECT_EQ(c.Tekst(TWidokCMR::Odstepy, 0), QStringLiteral("99"));
    EXPECT_EQ(c.Tekst(TWidokCMR::Odstepy, 21), QStringLiteral("45"));
    for (const char* t : {"Wygląd List CMR", "Nadawca", "Przewoźnik", "Odstępy:"})
        EXPECT_TRUE(pc.Ekran.contains(QString::fromUtf8(t))) << t;
}

TEST_F(SmgsTest, ChangingTheEditionGroupSwapsTheDezadaRiraSpacingSets)
{
    auto s = NoteSection();
    // The two sets can be told apart by value: index 5 holds 15 in the first and 105 in the
    // second. After the change to a later edition each must be found in the other's place.
    for (int i = 0; i < 33; ++i) {
        s.SetTekst(TWidokSMGS::Odstepy1, QString::number(10 + i), i);
        s.SetTekst(TWidokSMGS::OdstepyDrugie, QString::number(100 + i), i);
    }
    TPrzebieg p;
    QString etykieta0, etykieta1;
    // The flags start as the opposite of what is expected, so the test fails if the action never
    // runs.
    bool wylaczony0 = true, wylaczony1 = false;
    p.Akcja = [&](TWygladDialog& d) {
        auto& w = static_cast<TWygladSMGSDialog&>(d);
        etykieta0 = w.EtykietaBD->GetText();
        wylaczony0 = w.OdstepyBD[32]->GetState(sfDisabled);
        // 0 -> 1: the sets change places; 1 -> 2: the same group, no swap
        w.Formularz->Value = 1;
        // The value was set directly and not by a key, so the handler is called by hand. It has to
        // know the edition shown before, because it swaps between edition 0 and the later ones but
        // not between 1 and 2. A second swap would bring the first set back.
        w.ZmianaWydania();
        EXPECT_EQ(w.OdstepyBD[0]->Data, QStringLiteral("100"));
        w.Formularz->Value = 2;
        w.ZmianaWydania();
        EXPECT_EQ(w.OdstepyBD[0]->Data, QStringLiteral("100"));
        etykieta1 = w.EtykietaBD->GetText();
        wylaczony1 = w.OdstepyBD[32]->GetState(sfDisabled);
    };
    ASSERT_TRUE(RvWygladSMGS(*Params, 0, std::ref(p)));
    EXPECT_EQ(etykieta0, RvTekst(3224));
    EXPECT_EQ(etykieta1, RvTekst(3225));
    EXPECT_FALSE(wylaczony0);
    EXPECT_TRUE(wylaczony1) << "the later editions have no 33rd spacing";
    EXPECT_EQ(s.U16(TWidokSMGS::Inne), 2);
    EXPECT_EQ(s.Tekst(TWidokSMGS::Odstepy1, 5), QStringLiteral("105"));
    EXPECT_EQ(s.Tekst(TWidokSMGS::OdstepyDrugie, 5), QStringLiteral("15")) << "the set of edition 0 is kept";
}

TEST_F(SmgsTest, TheDezadaRiraDefaultsFollowTheEdition)
{
    struct Case {
        uint16_t Wydanie;
        // Editions 1 and 2 share one text of defaults and edition 0 has its own, the same grouping
        // by which the spacing sets change places.
        int Tekst;
    } cases[] = {{0, 10074}, {1, 10070}, {2, 10070}};
    for (const Case& c : cases) {
        NoteSection().SetU16(TWidokSMGS::Inne, c.Wydanie);
        TPrzebieg p;
        int id = -1;
        p.Akcja = [&](TWygladDialog& d) { id = d.DefaultsTextId(0); };
        ASSERT_TRUE(RvWygladSMGS(*Params, 0, std::ref(p)));
        EXPECT_EQ(id, c.Tekst) << c.Wydanie;
    }
    // This dialog is a local object and never goes onto the desktop, so it is closed with Done and
    // not with Free, which is used for the objects made with new.
    TWygladZalSMGSDialog z;
    EXPECT_EQ(z.DefaultsTextId(0), 10080);
    EXPECT_EQ(z.DefaultsTextId(2), 0) << "the annex's blank-paper page has no defaults";
    z.Done();
}

}  // namespace
