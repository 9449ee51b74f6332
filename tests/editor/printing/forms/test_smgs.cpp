// The older SMGS note and its wagon annex over the shipped structures: the
// appearance sections as offset tables, the row-group rule, the wagon and
// station boxes, the copies of "Drukuj:", the blank-paper templates, the
// weighings taken over into notes and annex rows, and the annex's items
// for the SAD generation.

#include "PrnFixture.h"

#include "editor/app/SADDial.h"
#include "editor/printing/forms/uListN4.h"

namespace {

using namespace tv;

class SmgsTest : public PrnTest {
protected:
    void SetUp() override
    {
        PrnTest::SetUp();
        auto* catalogue = dynamic_cast<TRvDokumentyInfo*>(TRvModelEnvironment::Repo()->FindObject(RV_DOKUMENTY_LISTA_PATH));
        ASSERT_NE(catalogue, nullptr);
        const QString app = QString::fromLocal8Bit(qgetenv("HB_APPDIR"));
        for (const char* t : {"SMGSCZYS.TXT", "SMGSZAL.TXT"}) {
            QFile::remove(app + QStringLiteral("/Maski/") + QLatin1String(t));
            ASSERT_TRUE(QFile::copy(QStringLiteral(RV_BUILD_DATA "/Maski/") + QLatin1String(t),
                                    app + QStringLiteral("/Maski/") + QLatin1String(t)));
        }
        for (const auto& [id, kind] : {std::pair{"SMGS", "rjSMGS"}, std::pair{"SMGS_ZAL", "rjZalSMGS"}}) {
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
            item->PlikWSP = QStringLiteral("%APPDIR%\\Struktury\\%1.wsp").arg(QLatin1String(id));
            item->PlikMaski = QStringLiteral("%APPDIR%\\Maski\\%1.msk").arg(QLatin1String(id));
        }
        TRvModelEnvironment::Repo()->OptionsChanged(RV_DOKUMENTY_LISTA_PATH);
    }
    template <class T>
    T* Open(const char* id)
    {
        auto wb = std::make_unique<TRvDokSkoroszyt>();
        wb->SetDokumentyDane(ServiceLocator::GetService<IRvDocumentStructFactory>()->CreateStruct(QLatin1String(id)));
        wb->SetDokumentyId(QLatin1String(id));
        IPtr<IRvDocumentPrintStructures> s(new TRvDocumentPrintStructures({}, {}, {}, Opcje.get()));
        auto* w = new T(true, std::move(wb), s);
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
        w->PytanieImportu = [this] {
            ++Pytania;
            return Answers.isEmpty() ? uint32_t(cmCancel) : Answers.takeFirst();
        };
        return w;
    }
    TWidokSMGS NoteSection() { return Params->Widok<TWidokSMGS>(bdWidokSMGS); }
    TWidokZalSMGS AnnexSection() { return Params->Widok<TWidokZalSMGS>(bdWidokZalSMGS); }
    QString Text(int g, int n, int doc)
    {
        QString t;
        Okno->PobierzTekst(*Okno->Documents()->GetItems(doc), g, n, t);
        return t.replace(QChar(0), u' ');
    }
    QStringList PrintForm(TRodzajDruku sposob = rdWszystkie)
    {
        Log().clear();
        Prn<TPrnLN>()->DrukujNaFormularzu(sposob);
        return Take();
    }
    template <class T>
    T* Prn()
    {
        return static_cast<T*>(Okno);
    }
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
    static TWynikWazenia Weighings(int n)
    {
        TWynikWazenia w;
        w.Pola.set();
        for (int i = 1; i <= n; ++i)
            w.Wiersze.push_back({Row(QStringLiteral("31-51-665%1-5").arg(i, 4, 10, QLatin1Char('0')), 58.5), 21.4,
                                 QString(), QStringLiteral("Węgiel"), QString()});
        return w;
    }
    int UsedRows(int doc)
    {
        int n = 0;
        for (int i = 1; i <= 47; ++i)
            n += !Text(2305, i, doc).trimmed().isEmpty();
        return n;
    }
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
    EXPECT_EQ(TWidokZalSMGS::Formularz.Off, 580);
    EXPECT_EQ(TWidokCMR::Odstepy.Off, 22);
}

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
        s.SetU16(TWidokSMGS::Czcionki1, uint16_t(c.Czcionka1), 0);
        s.SetU16(TWidokSMGS::Czcionki2, uint16_t(c.Czcionka1), 0);
        s.SetU16(TWidokSMGS::Czcionki4, uint16_t(c.Czcionka1), 0);
        TListN4* w = Note();
        Set(1308, 1, QStringLiteral("45670812"));
        w->LoadDocument();
        const QStringList log = PrintForm();
        const QString code = QStringLiteral("45670812");
        int from = 0;
        for (int i = 0; i < 8; ++i) {
            const int at = int(log.indexOf(QStringLiteral("'%1'").arg(code[i]), from));
            ASSERT_GT(at, 1) << i;
            EXPECT_TRUE(log[at - 2].startsWith(QStringLiteral("G%1").arg(c.Baza + c.O[size_t(i)]))) << i << " " << log[at - 2].toStdString();
            from = at + 1;
        }
        EXPECT_FALSE(log.contains(QStringLiteral("'45670812'"))) << "the code is never printed whole into a cell";
        Okno->Free();
        Okno = nullptr;
    }
}

TEST_F(SmgsTest, DrukujOneAndThreeDoublesTheCopiesOnlyOnTheDezadaRiraSheet)
{
    auto s = NoteSection();
    s.SetU16(TWidokSMGS::DrukujOpcja, 1);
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

TEST_F(SmgsTest, TheMarginTextIsThatOfTheSheetKindsPage)
{
    auto s = NoteSection();
    s.SetTekst(TWidokSMGS::Zezwolenie1, QStringLiteral("BD zezwolenie"));
    s.SetTekst(TWidokSMGS::Zezwolenie2, QStringLiteral("PKP zezwolenie"));
    s.SetTekst(TWidokSMGS::Zezwolenie4, QStringLiteral("Użytkownik"));
    for (TRodzajWydruku r : {raBD, raPKP, raUser})
        SetEntry(r, TBlokArkusze::wOpcje, 64);
    struct Case {
        TRodzajWydruku Arkusz;
        const char* Tekst;
        const char* Przed;
    } cases[] = {{raBD, "BD zezwolenie", nullptr}, {raPKP, "PKP zezwolenie", "G70"}, {raUser, "Użytkownik", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Tekst);
        SetSheet(c.Arkusz);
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
        EXPECT_EQ(Text(1321, 1, i).trimmed(), QStringLiteral("31516650%1").arg(i + 1, 3, 10, QLatin1Char('0')) + u'5');
        EXPECT_EQ(Text(1324, 1, i), QStringLiteral("21400"));
        EXPECT_EQ(Text(1323, 1, i).left(4), QStringLiteral("  04"));
        EXPECT_EQ(Text(1322, 1, i).trimmed(), QStringLiteral("58.5"));
        EXPECT_EQ(Text(1347, 1, i).trimmed(), QStringLiteral("58500"));
        EXPECT_EQ(Text(1345, 1, i).trimmed(), QStringLiteral("Węgiel"));
        EXPECT_EQ(Text(1345, 3, i).trimmed(), QStringLiteral("Poz. NHM: 271600"));
    }
}

TEST_F(SmgsTest, FiftyWeighingsFillOneAnnexAndStartASecondWithThree)
{
    TListN15* w = Annex();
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
    EXPECT_EQ(a.Brutto, QStringLiteral("  83010"));
    EXPECT_EQ(a.Stacja, QStringLiteral("Brest Centralnyj"));
    EXPECT_EQ(a.TowarLinia(1), QStringLiteral("Blachy stalowe"));
    EXPECT_EQ(dial.DaneGenAt(1)->Brutto, QStringLiteral("  58000"));
    d->Free();
}

TEST_F(SmgsTest, MassesKeepTheirDotsWhileTheyFitSevenPlaces)
{
    struct Case {
        qlonglong V;
        const char* T;
    } cases[] = {{0, "      0"}, {999, "    999"}, {1000, "  1.000"}, {999999, "999.999"}, {1000000, "1000000"},
                 {-5000, " -5.000"}};
    for (const Case& c : cases)
        EXPECT_EQ(MasaZKropkami(c.V), QLatin1String(c.T)) << c.V;
}

}  // namespace
