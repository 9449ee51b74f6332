// The CIM 2006 note and the CIM wagon lists: selection lists (box 57's
// list of 2016), the R5 direction, weighings into notes, SAD items of the
// wagon rows, the first free row, the wagon-number format of the blank-paper
// print, the doubled copies of "Format 1+4*", and the appearance dialogs
// whose data records are their sections.

#include "PrnFixture.h"

#include "editor/app/SADDial.h"
#include "editor/app/forms/uListN.h"
#include "editor/printing/forms/uListN1.h"
#include "editor/printing/forms/uListN3.h"
#include "editor/printing/forms/uListN66.h"
#include "editor/printing/forms/uRvDocCIM2000Factories.h"
#include "editor/printing/forms/uRvDocCIM2006Factories.h"
#include "editor/printing/forms/uRvDocCIM2006PrintBroKal.h"
#include "editor/printing/forms/uRvDocCIM2006PrintCDCargo.h"
#include "editor/printing/forms/uWygladCIM.h"
#include "editor/printing/uRvParametryDruku.h"
#include "editor/processes/fields/uRvFieldEditors.h"

#include <cstring>

namespace {

using namespace tv;

// The tests open the real windows through their creators, fill fields with Set, and compare either
// the document's text or the recording manager's log. Okno is the window the helpers work on; a
// test that opens several in a loop frees it and sets it to null each time.
class CimTest : public PrnTest {
protected:
    void SetUp() override
    {
        PrnTest::SetUp();
        // The files go into the application directory named by the environment. QFile::copy does
        // not overwrite and its result is ignored, so a file left there by an earlier test is
        // simply kept.
        const QString app = QString::fromLocal8Bit(qgetenv("HB_APPDIR"));
        for (const char* f : {"WCIMCZYS.TXT", "CIMRUB57.TXT", "CIMRUB57_2016.txt", "CIMWALUT.TXT"})
            QFile::copy(QStringLiteral(RV_BUILD_DATA "/Maski/") + QLatin1String(f),
                        app + QStringLiteral("/Maski/") + QLatin1String(f));
        auto* catalogue = dynamic_cast<TRvDokumentyInfo*>(TRvModelEnvironment::Repo()->FindObject(RV_DOKUMENTY_LISTA_PATH));
        ASSERT_NE(catalogue, nullptr);
        // A kind is added only when the catalogue lacks it, whether the lookup answers null or
        // throws. Running SetUp for each test therefore does not add the same kind twice.
        for (auto [id, kind] : {std::pair{"CIM2006", "rjCIM2006"}, std::pair{"WCIM_2006", "rjWykazCIM2k6"},
                                std::pair{"WCIM_2000", "rjWykazCIM2k"}}) {
            const QString d = QString::fromLatin1(id);
            try {
                if (catalogue->Dokumenty().ItemByDokumentId(d))
                    continue;
            } catch (const Exception&) {
                // not yet in the catalogue
            }
            QFile::copy(QStringLiteral(RV_BUILD_DATA "/struktury/") + d + QStringLiteral(".wsp"),
                        app + QStringLiteral("/Struktury/") + d + QStringLiteral(".wsp"));
            QFile::copy(QStringLiteral(RV_BUILD_DATA "/Maski/") + d + QStringLiteral(".msk"),
                        app + QStringLiteral("/Maski/") + d + QStringLiteral(".msk"));
            TRvDokumentInfoItem* item = catalogue->Dokumenty().Add();
            // The document id and the kind go into different members: DokumentId takes 'CIM2006'
            // while Id takes 'rjCIM2006'. The paths keep the %APPDIR% prefix, so they name the
            // copies made just above.
            item->SetDokumentId(d);
            item->Id = QString::fromLatin1(kind);
            item->Nazwa = d;
            item->PlikWSP = QStringLiteral("%APPDIR%\\Struktury\\") + d + QStringLiteral(".wsp");
            item->PlikMaski = QStringLiteral("%APPDIR%\\Maski\\") + d + QStringLiteral(".msk");
        }
        // The change is announced once, after the last entry has been added.
        TRvModelEnvironment::Repo()->OptionsChanged(RV_DOKUMENTY_LISTA_PATH);
        RegisterRvParametryDrukuTypes();
        // the driver capabilities the CIM lengths ask (the recording
        // manager stays the one printing)
        RegisterRvPrintManagerTypes();
        // This has to come after RegisterRvPrintManagerTypes, so that the recording manager is the
        // later registration; in the other order the print logs read by the tests would stay
        // empty.
        GlobalContainer().RegisterInstance<IRvAppPrintManager>(IPtr<IRvAppPrintManager>(Manager.get()));
        // the program's own start-up of the CIM family
        Formularze = RegisterRvDocCIM2006Factories();
        RegisterRvDocCIM2006PrintCDCargo();
        RegisterRvDocCIM2006PrintBroKal();
        for (IPtr<TRvAppFormRegister>& f : RegisterRvDocCIM2000Factories())
            Formularze.push_back(f);
    }
    void TearDown() override
    {
        // The forms are let go before the base class takes down its part, the reverse of the order
        // in SetUp.
        Formularze.clear();
        PrnTest::TearDown();
    }
    std::vector<IPtr<TRvAppFormRegister>> Formularze;
    // The window a creator makes over the kind, on the desktop.
    template <class T>
    T* Open(TRvAppFormKreator& kreator, const QString& id)
    {
        TWindow* w = kreator.CreateDoc(id, RvFormaDokumenty);
        auto* t = dynamic_cast<T*>(w);
        EXPECT_NE(t, nullptr);
        // Message boxes are replaced by a handler that collects the text and answers OK, so no
        // test waits for a user.
        t->Komunikat = [this](const QString& text, uint32_t) {
            Messages << text;
            return uint32_t(cmOK);
        };
        Okno = t;
        DeskTop->Insert(Okno);
        Okno->Select();
        return t;
    }
    TListN3* OpenCim()
    {
        // The print structures factory is resolved from the container at each opening, which needs
        // the registrations of SetUp. The creator is a local object; the window stays on the
        // desktop after it is gone.
        TRvAppFormKreatorListCIM2006 k(
            GlobalContainer().Resolve<IRvDocumentPrintStructuresFactory>(RV_DOC_PRINT_STRUCTURES_FACTORY_CIM2006));
        return Open<TListN3>(k, QStringLiteral("CIM2006"));
    }
    TListN66* OpenWykaz()
    {
        TRvAppFormKreatorListCIM2006Annex k;
        return Open<TListN66>(k, QStringLiteral("WCIM_2006"));
    }
    TListN61* OpenVykaz()
    {
        TRvAppFormKreatorListCIM2000Annex k;
        return Open<TListN61>(k, QStringLiteral("WCIM_2000"));
    }
    QString Text(int g, int n, int doc = -1)
    {
        // Input still held in the window's views is stored into the document first, otherwise the
        // text read could be out of date. A negative doc means the current document, others are
        // indexes from 0. NUL characters become blanks and both ends are trimmed, so an unfilled
        // field compares as empty.
        Okno->StoreDocument();
        TRvDokDane* d = doc < 0 ? Okno->GetDokument() : Okno->Documents()->GetItems(doc);
        QString t;
        Okno->PobierzTekst(*d, g, n, t);
        return t.replace(QChar(0), u' ').trimmed();
    }
    // The answer is null when the place has no view or a view of another type.
    TOknoInput* Input(int g, int n) { return dynamic_cast<TOknoInput*>(Okno->ElemViewAt(g, n)); }
    // Tare and gross are fixed whatever the net is, and without a net none of the masses is
    // written. With net 58500 the gross 80500 deliberately differs from 58500 + 21500 = 80000, so
    // a test can tell a copied gross from a computed one.
    void Wagon(int row, const QString& number, const QString& netto = QString())
    {
        Set(1460, row, number);
        if (!netto.isEmpty()) {
            Set(1463, row, netto);
            Set(1464, row, QStringLiteral("21500"));
            Set(1465, row, QStringLiteral("80500"));
        }
    }
    // The view is returned by value but writes into the section held by Params, so setting a field
    // through the temporary takes effect.
    TWidokZalCIM2k6 Wykaz() { return Params->Widok<TWidokZalCIM2k6>(bdWidokZalCIM2k6); }
    static QString Row(const QString& wagon, double netto)
    {
        // A row of a weighing has fixed columns in 60 characters. Each replacement overwrites as
        // many characters as it inserts, so the later columns do not shift: 58.5 becomes '58.500'
        // in columns 45 to 50, clear of the value at 52.
        QString t(60, u' ');
        t.replace(5, wagon.size(), wagon);
        t.replace(21, 6, QStringLiteral("KOD123"));
        t.replace(42, 2, QStringLiteral("04"));
        const QString m = QString::number(netto, 'f', 3);
        t.replace(45, m.size(), m);
        t.replace(52, 4, QStringLiteral("22.5"));
        return t;
    }
};

// The lists of the note's boxes: file, title and the characters each fills.
TEST_F(CimTest, TheNoteBoxesOfferTheirSelectionLists)
{
    OpenCim();
    struct Row {
        int Group, Line;
        int Title;
        const char* File;
        int From, To;
    } rows[] = {
        {3646, 1, 3281, "CIMWALUT.TXT", 0, 0}, {3646, 3, 3281, "CIMWALUT.TXT", 0, 0},
        {3646, 5, 3281, "CIMWALUT.TXT", 0, 0}, {3605, 1, 3282, "CIMOSW.TXT", 0, 0},
        {3605, 9, 3282, "CIMOSW.TXT", 0, 0},   {3629, 5, 3283, "CIMWARH.TXT", 0, 0},
        {3628, 1, 3284, "CIMWARK.TXT", 0, 0},  {3637, 2, 3285, "CIMFRKOD.TXT", 0, 0},
        {3636, 1, 3285, "CIMFRANK.TXT", 0, 0},
    };
    // Each listed line must have exactly one list. The file is compared by its ending and without
    // regard to case, because the front of the path depends on the application directory.
    for (const Row& r : rows) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(r.Group).arg(r.Line).toStdString());
        TOknoInput* in = Input(r.Group, r.Line);
        ASSERT_NE(in, nullptr);
        ASSERT_EQ(in->PickLists.size(), 1u);
        EXPECT_EQ(in->PickLists[0].FSelTitle, RvTekst(r.Title));
        EXPECT_TRUE(in->PickLists[0].FSelFile.endsWith(QLatin1String(r.File), Qt::CaseInsensitive))
            << in->PickLists[0].FSelFile.toStdString();
        EXPECT_EQ(in->PickLists[0].FSelFrom, r.From);
    }
    // Neighbouring lines that must offer no list. A place without an input line is passed over
    // rather than failed.
    for (auto [g, n] : {std::pair{3646, 2}, std::pair{3637, 1}, std::pair{3651, 1}}) {
        if (TOknoInput* in = Input(g, n)) {
            EXPECT_TRUE(in->PickLists.empty()) << g << "/" << n;
        }
    }
    // box 57: five two-character codes, each with its list
    TOknoInput* b57 = Input(3651, 2);
    ASSERT_NE(b57, nullptr);
    ASSERT_EQ(b57->PickLists.size(), 5u);
    // The ranges count from 1 and do not overlap: the first list fills characters 1-2, the last
    // one 9-10.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(b57->PickLists[size_t(i)].FSelFrom, 2 * i + 1);
        EXPECT_EQ(b57->PickLists[size_t(i)].FSelTo, 2 * i + 2);
        EXPECT_EQ(b57->PickLists[size_t(i)].FSelTitle, RvTekst(3286));
    }
}

TEST_F(CimTest, InTheYear2016TheBox57ListComesFromItsOwnFile)
{
    // The years on either side of 2016 show that the special file is used for that year alone and
    // not from that year on.
    for (int rok : {2015, 2016, 2017}) {
        SCOPED_TRACE(rok);
        TListN3* w = OpenCim();
        // Opening the window has already filled the lists by the real date. They are emptied so
        // that the first entry read below is one made under the test's clock.
        Input(3651, 2)->PickLists.clear();
        Input(3646, 1)->PickLists.clear();
        w->Zegar = [rok] { return QDateTime(QDate(rok, 6, 1), QTime(12, 0)); };
        w->DodajListyWyboru();
        const QString plik = Input(3651, 2)->PickLists.at(0).FSelFile;
        // Both sides are truth values, so the check also fails when 2015 or 2017 takes the 2016
        // file.
        EXPECT_EQ(plik.endsWith(QStringLiteral("CIMRUB57_2016.txt")), rok == 2016) << plik.toStdString();
        EXPECT_TRUE(QFile::exists(plik)) << plik.toStdString();
        // the other lists keep their files
        EXPECT_TRUE(Input(3646, 1)->PickLists.at(0).FSelFile.endsWith(QStringLiteral("CIMWALUT.TXT")));
        // The next turn opens a new window, so this one is freed and the shared pointer cleared
        // before the helpers are used again.
        Okno->Free();
        Okno = nullptr;
    }
}

TEST_F(CimTest, TheChosenDirectionFillsTheStationAndItsCode)
{
    TListN3* w = OpenCim();
    const TR5Bufor k{QStringLiteral("MAŁASZEWICZE"), QStringLiteral("12-34"), QStringLiteral("123456"),
                     QStringLiteral("L"), QStringLiteral("22,5")};
    // An empty answer stands for a cancelled dialog. The handler captures the variable by
    // reference, so assigning it later changes what the next command receives.
    std::optional<TR5Bufor> answer;
    w->R5Dialog = [&] { return answer; };
    // Each run sends an empty event, then the command, and stores the window into the document so
    // that the texts can be read from there.
    auto command = [w] {
        TEvent idle{};
        idle.What = evNothing;
        w->HandleEvent(idle);
        TEvent e{};
        e.What = evCommand;
        e.Command = cmKierunekR5;
        w->HandleEvent(e);
        w->StoreDocument();
    };
    Set(3614, 1, QStringLiteral("Stacja przeznaczenia"));
    Okno->LoadDocument();
    w->ElemViewAt(3614, 1)->Focus();
    command();
    EXPECT_TRUE(Text(3614, 2).isEmpty() && Text(3694, 1).isEmpty()) << "a cancelled choice writes nothing";
    answer = k;
    command();
    EXPECT_EQ(Text(3614, 2), QStringLiteral("MAŁASZEWICZE"));
    // The code is '51' followed by the third member of the choice, '123456'; the second, '12-34',
    // does not go in.
    EXPECT_EQ(Text(3694, 1), QStringLiteral("51123456"));
    EXPECT_EQ(Text(3614, 1), QStringLiteral("Stacja przeznaczenia")) << "the other lines stay";
}

TEST_F(CimTest, EachWeighingMakesANoteOfItsOwn)
{
    TListN3* w = OpenCim();
    TWynikWazenia wynik;
    wynik.Pola.set();
    // Three rows with the numbers 3151-6650001-5 to 3151-6650003-5. Only the second has a goods
    // text, so the document at index 1 alone must receive one.
    for (int i = 1; i <= 3; ++i)
        wynik.Wiersze.push_back({Row(QStringLiteral("3151-665%1-5").arg(i, 4, 10, QLatin1Char('0')), 58.5), 21.4,
                                 QString(), i == 2 ? QStringLiteral("WĘGIEL") : QString(), QString()});
    wynik.Pola.reset(5);
    w->ImportWierszy(wynik);
    ASSERT_EQ(Okno->Documents()->GetCount(), 3);
    for (int d = 0; d < 3; ++d) {
        SCOPED_TRACE(d);
        // The dashes are dropped, leaving twelve digits such as 315166500015. The masses go from
        // tonnes to whole kilograms: 21.4 becomes 21400 and 58.5 becomes 58500.
        EXPECT_EQ(Text(3631, 1, d), QStringLiteral("3151665%1").arg(d + 1, 4, 10, QLatin1Char('0')) + u'5');
        EXPECT_EQ(Text(3656, 1, d), QStringLiteral("21400"));
        EXPECT_EQ(Text(3655, 1, d), QStringLiteral("04"));
        EXPECT_EQ(Text(3645, 1, d), QStringLiteral("58500"));
        EXPECT_EQ(Text(3644, 1, d), QStringLiteral("KOD123"));
    }
    EXPECT_EQ(Text(3643, 1, 1), QStringLiteral("WĘGIEL"));
    EXPECT_TRUE(Text(3643, 1, 0).isEmpty()) << "an empty goods text is not written";
}

// One item per row whose middle part is seven digits; the station is both
// lines of 1401 joined.
TEST_F(CimTest, WagonListRowsGiveSadItems)
{
    // Both wagon lists are driven through their common base class, so the same rows must give the
    // same items in either window.
    for (bool vykaz : {false, true}) {
        SCOPED_TRACE(vykaz);
        TWykazWagonowCIM* w = vykaz ? static_cast<TWykazWagonowCIM*>(OpenVykaz()) : OpenWykaz();
        Set(1401, 1, QStringLiteral("MAŁASZEWICZE   "));
        Set(1401, 2, QStringLiteral("  GRANICA"));
        Set(1403, 1, QStringLiteral("Nadawca S.A."));
        Set(1403, 2, QStringLiteral("ul. Kolejowa 1"));
        Set(1404, 1, QStringLiteral("Odbiorca"));
        Set(1405, 1, QStringLiteral("Węgiel kamienny"));
        Wagon(1, QStringLiteral("315166500015"), QStringLiteral("58500"));
        Wagon(2, QStringLiteral("315166 50015"), QStringLiteral("1000"));  // a blank among 5-11
        Wagon(3, QStringLiteral("315166512345"), QStringLiteral("60000"));
        Okno->LoadDocument();
        auto* sad = new TSADDial(0, 0);
        TSADDial& dial = *sad;
        w->PobierzDaneSAD(dial, 0);
        // The second row has a blank in its middle part, '66 5001', so three rows give two items
        // and the third row becomes item 1.
        ASSERT_EQ(dial.LiczbaPozycji(), 2);
        const TDaneGenItem* a = dial.DaneGenAt(0);
        EXPECT_EQ(a->NumerWagonu, QStringLiteral("31-51-6650001-5"));
        // Masses are right-aligned in seven characters, hence two blanks before five digits.
        EXPECT_EQ(a->Netto, QStringLiteral("  58500"));
        EXPECT_EQ(a->Tara, QStringLiteral("  21500"));
        // the dialog forms the gross mass by its rule: net plus tare
        EXPECT_EQ(a->Brutto, QStringLiteral("  80000"));
        // The inner ends of the two lines are trimmed and one blank is put between them, whatever
        // blanks the fields held.
        EXPECT_EQ(a->Stacja, QStringLiteral("MAŁASZEWICZE GRANICA"));
        EXPECT_EQ(a->Nadawca, QStringLiteral("Nadawca S.A."));
        EXPECT_EQ(a->NadawcaLinia(1), QStringLiteral("ul. Kolejowa 1"));
        EXPECT_EQ(a->Odbiorca, QStringLiteral("Odbiorca"));
        EXPECT_EQ(a->TowarLinia(1), QStringLiteral("Węgiel kamienny"));
        EXPECT_EQ(dial.DaneGenAt(1)->NumerWagonu, QStringLiteral("31-51-6651234-5"));
        // The dialog was made by the test and never inserted into the desktop, so the test frees
        // it itself.
        sad->Free();
        Okno->Free();
        Okno = nullptr;
    }
}

TEST_F(CimTest, TheFirstFreeRowIsTheFirstWithoutAWagon)
{
    for (bool vykaz : {false, true}) {
        SCOPED_TRACE(vykaz);
        TWykazWagonowCIM* w = vykaz ? static_cast<TWykazWagonowCIM*>(OpenVykaz()) : OpenWykaz();
        EXPECT_EQ(w->PierwszyWolnyWiersz(), 1);
        Wagon(1, QStringLiteral("315166500015"));
        Wagon(2, QStringLiteral("315166500023"));
        Wagon(4, QStringLiteral("315166500031"));
        Okno->LoadDocument();
        // A gap counts as free: with rows 1, 2 and 4 filled the answer is 3, not the row after the
        // last filled one.
        EXPECT_EQ(w->PierwszyWolnyWiersz(), 3);
        // the CIM 2006 list keeps 45 rows, the CIM 2000 list every row of
        // its structure
        const int wiersze = vykaz ? 100 : 45;
        for (int r = 1; r <= wiersze; ++r)
            Wagon(r, QStringLiteral("3151665%1").arg(r, 4, 10, QLatin1Char('0')) + u'1');
        Okno->LoadDocument();
        // A full list answers one past its last row, 46 or 101, so a caller has to compare the
        // result with WierszyNaDokument before using it as a row.
        EXPECT_EQ(w->PierwszyWolnyWiersz(), wiersze + 1);
        EXPECT_EQ(w->WierszyNaDokument(), wiersze);
        Okno->Free();
        Okno = nullptr;
    }
}

// The wagon list prints from the left margin of the print options on the
// form sheet and on blank paper, whichever rows are filled.
TEST_F(CimTest, TheWagonListPrintsFromTheLeftMarginOfThePrintOptions)
{
    for (TRodzajWydruku r : {raBD, raClean}) {
        SCOPED_TRACE(int(r));
        SetSheet(r);
        auto arkusze = Params->Widok<TBlokArkusze>(bdArkusze);
        const int off = TBlokArkusze::Wpis(int(r), TBlokArkusze::wMarginesLewy);
        // The setting is a text with its length in the first byte: length 1 and then the character
        // '7', which must come out as the command ML7.
        arkusze.SetU8At(off, 1);
        arkusze.SetU8At(off + 1, '7');
        TListN66* w = OpenWykaz();
        Wagon(1, QStringLiteral("315166500015"), QStringLiteral("58500"));
        Wagon(2, QStringLiteral("315166500023"), QStringLiteral("58500"));
        Okno->LoadDocument();
        ASSERT_EQ(w->PierwszyWolnyWiersz(), 3);
        Log().clear();
        w->Drukuj(rdBiezacy);
        const QStringList log = Take();
        EXPECT_TRUE(log.contains(QStringLiteral("ML7"))) << log.join(u' ').toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("ML2")));
        // The right margin is checked on blank paper only.
        if (r == raClean) {
            EXPECT_TRUE(log.contains(QStringLiteral("MR144"))) << log.join(u' ').toStdString();
        }
        Okno->Free();
        Okno = nullptr;
    }
}

// The blank-paper print shows the wagon number in the clean page's format.
TEST_F(CimTest, TheWagonNumberFormatChoosesItsFieldsOnBlankPaper)
{
    struct Row {
        uint16_t Format;
        const char* Shown;
    } rows[] = {{0, "31 51 6650001 5"}, {1, "3151 665 0001 5"}, {2, "315166500015"}};
    // The same twelve digits are printed in three groupings. The number is padded to 17
    // characters, so the masses after it begin in the same column whether it takes 15 characters
    // with blanks or 12 without.
    SetSheet(raClean);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Format);
        Wykaz().SetU16(TWidokZalCIM2k6::Grupow3, r.Format);
        TListN66* w = OpenWykaz();
        Set(1400, 1, QStringLiteral("KATOWICE"));
        Wagon(1, QStringLiteral("315166500015"), QStringLiteral("58500"));
        Okno->LoadDocument();
        Log().clear();
        w->Drukuj(rdBiezacy);
        const QStringList log = Take();
        EXPECT_TRUE(log.contains(QStringLiteral("'   1 ") + QString::fromLatin1(r.Shown).leftJustified(17) +
                                 QStringLiteral("58500     21500   80500'")))
            << log.join(u' ').toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("' Stacja nadania: KATOWICE'"))) << log.join(u' ').toStdString();
        // A page may be ended by either command, so their sum is checked: exactly one page end in
        // all.
        EXPECT_EQ(log.count(QStringLiteral("FF")) + log.count(QStringLiteral("CR")), 1);
        Okno->Free();
        Okno = nullptr;
    }
}

// "Format 1+4*" of the DezadaRira page doubles the copies there only.
TEST_F(CimTest, Format1Plus4DoublesTheCopiesOnDezadaRira)
{
    struct Row {
        TRodzajWydruku Sheet;
        bool Option;
        int Runs;
    } rows[] = {{raBD, false, 1}, {raBD, true, 2}, {raPKP, true, 1}, {raUser, true, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.Sheet) * 10 + r.Option);
        SetSheet(r.Sheet);
        // The option is set on every sheet kind except in the first row, which shows that the
        // option alone does not double the run; the sheet has to be raBD too.
        Wykaz().SetU16(TWidokZalCIM2k6::Opcje1, r.Option ? 2 : 0);
        // Each sheet kind has its own number format. All three are set to the whole number, so one
        // search text, '315166500015', counts the runs on any of the sheets.
        for (const TPoleWidoku& g : {TWidokZalCIM2k6::Grupow1, TWidokZalCIM2k6::Grupow2, TWidokZalCIM2k6::Grupow4})
            Wykaz().SetU16(g, 2);
        TListN66* w = OpenWykaz();
        Wagon(1, QStringLiteral("315166500015"), QStringLiteral("58500"));
        Okno->LoadDocument();
        Log().clear();
        w->Drukuj(rdBiezacy);
        const QStringList log = Take();
        EXPECT_EQ(log.count(QStringLiteral("'315166500015'")), r.Runs) << log.join(u' ').toStdString();
        Okno->Free();
        Okno = nullptr;
    }
}

// "Drukuj:" "1+4*" of the note's DezadaRira page makes two of each copy
// there; one elsewhere.
TEST_F(CimTest, TheNotePrintsTwoOfEachCopyWith1Plus4OnDezadaRira)
{
    struct Row {
        TRodzajWydruku Sheet;
        uint16_t Drukuj;
        int Copies;
    } rows[] = {{raBD, 0, 1}, {raBD, 1, 2}, {raPKP, 1, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.Sheet) * 10 + r.Drukuj);
        SetSheet(r.Sheet);
        // The setting is written before the window is opened, and each row opens a new window, so
        // nothing is carried over from the row before.
        Params->Widok<TWidokCIM2006>(bdWidokCIM2006).SetU16(TWidokCIM2006::Drukuj, r.Drukuj);
        TListN3* w = OpenCim();
        Set(3631, 1, QStringLiteral("315166500015"));
        Okno->LoadDocument();
        Log().clear();
        w->Drukuj(rdBiezacy);
        const QStringList log = Take();
        // a number of twelve digits prints formatted
        EXPECT_EQ(log.count(QStringLiteral("'31-51-6650001-5'")), r.Copies) << log.join(u' ').toStdString();
        Okno->Free();
        Okno = nullptr;
    }
}

// The note's layout follows the sheet kind chosen when its print
// structures were made: a change takes effect once they are refreshed.
TEST_F(CimTest, AChangedSheetKindTakesEffectAfterTheStructuresAreRefreshed)
{
    SetSheet(raBD);
    TListN3* w = OpenCim();
    Set(3600, 1, QStringLiteral("X"));
    Okno->LoadDocument();
    // The log is emptied before each print, so a position left from an earlier print cannot
    // satisfy a later check.
    auto druk = [&] {
        Log().clear();
        w->Drukuj(rdBiezacy);
        return Take();
    };
    // 3600 at 575 − 55 on DezadaRira, 600 − 45 on BRO-KAL (the default template)
    EXPECT_TRUE(druk().contains(QStringLiteral("GM520")));
    SetSheet(raUser);
    EXPECT_TRUE(druk().contains(QStringLiteral("GM520"))) << "not refreshed yet";
    // The same window goes on printing; only this call makes it take up the new sheet kind, and
    // the column moves from 520 to 555.
    w->OdswiezStrukturyWydruku();
    const QStringList log = druk();
    EXPECT_TRUE(log.contains(QStringLiteral("GM555"))) << log.join(u' ').toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("GM520")));
}

// Each dialog's controls read and write exactly its section: every byte of
// a section goes through the dialog unchanged.
TEST_F(CimTest, TheAppearanceDialogsCarryTheirSectionsByteForByte)
{
    struct Row {
        const char* Name;
        TBlokDsk Blok;
        std::function<TWygladDialog*()> Make;
    } rows[] = {
        {"CIM 2006", bdWidokCIM2006, [] {
             auto* d = new TWygladCIM2006Dialog;
             d->Szablony->UstawNazwy({QStringLiteral("Wzór")});  // the index is of a list entry
             return d;
         }},
        {"wagon list", bdWidokZalCIM2k6, [] { return new TWygladWykazCIM2k6Dialog; }},
        {"CIM 2000", bdWidokZalCIM2, [] { return new TWygladCIM2000AnnexDialog; }},
        {"ČD Cargo", bdWidokListCDCargo, [] { return new TWygladListCDCargoDialog; }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Name);
        std::span<uint8_t> blok = Params->Blok(r.Blok);
        TWygladDialog* d = r.Make();
        // The sizes must agree first, because SetData and GetData receive bare pointers and the
        // buffers below are sized from the section.
        EXPECT_EQ(d->DataSize(), int32_t(blok.size()));
        // The output is eight bytes longer than the section and filled with 0xEE, so a byte
        // written past the end shows up as a changed filler.
        std::vector<uint8_t> in(blok.begin(), blok.end()), out(blok.size() + 8, 0xEE);
        d->SetData(in.data());
        d->GetData(out.data());
        for (size_t i = 0; i < in.size(); ++i)
            EXPECT_EQ(int(out[i]), int(in[i])) << "offset " << i;
        EXPECT_EQ(out[blok.size()], 0xEE) << "nothing past the section";
        d->Free();
    }
}

TEST_F(CimTest, TheUserTemplateIsTheKeysElseTheDefaultElseTheFirst)
{
    // The key wins when it is in the list (Gamma, 2), then the default (Beta, 1), then the first
    // entry (0). An empty list has no valid index and gives -1.
    const QStringList nazwy = {QStringLiteral("Alfa"), QStringLiteral("Beta"), QStringLiteral("Gamma")};
    EXPECT_EQ(RvIndeksSzablonu(nazwy, QStringLiteral("Gamma"), QStringLiteral("Beta")), 2);
    EXPECT_EQ(RvIndeksSzablonu(nazwy, QString(), QStringLiteral("Beta")), 1);
    EXPECT_EQ(RvIndeksSzablonu(nazwy, QStringLiteral("Zeta"), QString()), 0);
    EXPECT_EQ(RvIndeksSzablonu({}, QStringLiteral("Alfa"), QStringLiteral("Alfa")), -1);
}

// The dialog's OK writes the section, its defaults button takes the shifts
// from text 10050 on the DezadaRira page.
TEST_F(CimTest, TheCim2006DialogWritesItsSectionOnOk)
{
    // This function takes the place of running the dialog: it presses the defaults button, answers
    // its question with Yes, copies the controls into the record, frees the dialog and reports OK.
    auto uruchom = [](TDialog* d, void* rec, size_t) {
        auto* w = static_cast<TWygladCIM2006Dialog*>(d);
        w->Komunikat = [](const QString&, uint32_t) { return uint32_t(cmYes); };
        w->RestoreDefaults();
        // The record is filled before the byte is changed; the other way round the dialog's own
        // value would overwrite it.
        d->GetData(rec);
        // "Drukuj:" set to "1+4*"
        static_cast<uint8_t*>(rec)[280] = 1;
        d->Free();
        return uint32_t(cmOK);
    };
    TWidokCIM2006 w = Params->Widok<TWidokCIM2006>(bdWidokCIM2006);
    // A value other than the default is put in first, so the 0 read afterwards proves that the
    // defaults were written back to the section. The view made before the dialog sees the new
    // contents.
    w.SetI32(TWidokCIM2006::OffsetX1, 77);
    ASSERT_TRUE(RvWygladCIM2006(*Params, 0, uruchom));
    EXPECT_EQ(w.I32(TWidokCIM2006::OffsetX1), 0) << "the default of text 10050";
    EXPECT_EQ(w.U16(TWidokCIM2006::Drukuj), 1);
    EXPECT_EQ(w.Tekst(TWidokCIM2006::Formularz4Id), QStringLiteral("BK")) << "the default template";
    RegisterRvWygladCIM();
    for (int id : {6, 7, 8, 40})
        EXPECT_TRUE(GlobalContainer().HasServiceId(RvWygladDialogId(id))) << id;
}

}  // namespace
