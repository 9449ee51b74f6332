// The CTL note and its wagon list: the two appearance sections as offset
// tables, the print steps on the pre-printed sheet (the wagon part placed by
// its spacings, the list's rows in blocks of five), the blank-paper
// templates, the weighings taken over and the two appearance dialogs.

#include "PrnFixture.h"

#include "editor/printing/forms/uList114.h"
#include "editor/printing/forms/uListN24.h"
#include "editor/printing/forms/uWygladCTL.h"

#include <QRegularExpression>

namespace {

using namespace tv;

// Each test runs on a fresh set of parameters whose spacings are all different, so a feed found in
// the printer log can be traced back to the setting it came from. SetUp prepares templates,
// document kinds and spacings; Open then puts a document window on the desktop with its message
// boxes answered by the fixture. The printing tests write fields with Set, call LoadDocument,
// print, and read the tokens back with Take. The import tests hand weighings built by Row to the
// window and read the fields with Text.
class CtlTest : public PrnTest {
protected:
    void SetUp() override
    {
        PrnTest::SetUp();
        const QString app = QString::fromLocal8Bit(qgetenv("HB_APPDIR"));
        // The blank-paper test deletes its copy of CTLZAL.TXT, so the templates are copied again
        // for every test; QFile::copy does not replace a file that is already there.
        for (const char* t : {"CTL.TXT", "CTLZAL.TXT"})
            QFile::copy(QStringLiteral(RV_BUILD_DATA "/Maski/") + QLatin1String(t), app + QStringLiteral("/Maski/") + QLatin1String(t));
        // A fatal assertion inside a helper only leaves that helper; the macro makes SetUp stop as
        // well, so no test goes on with a document kind half set up.
        ASSERT_NO_FATAL_FAILURE(DodajRodzaj(QStringLiteral("CTL"), QStringLiteral("rjCTLp"), QStringLiteral("Dokument CTL")));
        ASSERT_NO_FATAL_FAILURE(
            DodajRodzaj(QStringLiteral("CTL_ZAL"), QStringLiteral("rjCTZalLp"), QStringLiteral("Dokument CTL_ZAL")));
        // distinct spacings: slot k holds 100 + k
        TWidokCTL ctl = Params->Widok<TWidokCTL>(bdWidokCTLp);
        // The index counts from 0 and the values from 1: index 0 holds 101, index 23 holds 124.
        for (int k = 0; k < 24; ++k)
            ctl.SetTekst(TWidokCTL::Odstepy1, QString::number(101 + k), k);
        TWidokCTLZal zal = Params->Widok<TWidokCTLZal>(bdWidokCTZalLp);
        // Nine slots, 101 to 109; the list test expects these very numbers as its feeds.
        for (int k = 0; k < 9; ++k)
            zal.SetTekst(TWidokCTLZal::Odstepy1, QString::number(101 + k), k);
        // The pre-printed sheet is the default here; the blank-paper test switches to raClean
        // itself.
        SetSheet(raBD);
    }
    // The workbook moves into the window and the window goes to DeskTop, so the returned pointer
    // is only borrowed. Okno follows the window opened last, and the pointer is dead once Okno is
    // freed.
    template <class F>
    F* Open(const char* id)
    {
        auto wb = std::make_unique<TRvDokSkoroszyt>();
        wb->SetDokumentyDane(ServiceLocator::GetService<IRvDocumentStructFactory>()->CreateStruct(QString::fromLatin1(id)));
        wb->SetDokumentyId(QString::fromLatin1(id));
        IPtr<IRvDocumentPrintStructures> s(new TRvDocumentPrintStructures({}, {}, {}, Opcje.get()));
        auto* w = new F(true, std::move(wb), s);
        // Messages are collected and answered with cmOK at once, so no test waits for a key. The
        // lambda holds the fixture's this, so the window must not call it after the fixture is
        // gone.
        w->Komunikat = [this](const QString& t, uint32_t) {
            Messages << t;
            return uint32_t(cmOK);
        };
        // PytanieImportu is set only for classes derived from TZalacznik; if constexpr keeps the
        // line from being compiled for the others. Answers are used up in order, and an empty
        // queue counts as cmCancel.
        if constexpr (std::is_base_of_v<TZalacznik, F>)
            w->PytanieImportu = [this] { return Answers.isEmpty() ? uint32_t(cmCancel) : Answers.takeFirst(); };
        Okno = w;
        DeskTop->Insert(Okno);
        Okno->Select();
        return w;
    }
    // The feeds of a print (LF tokens), in order.
    static QList<int> Feeds(const QStringList& log)
    {
        QList<int> f;
        // The anchors matter: only a whole token such as LF36 counts, giving 36, while printed
        // text that merely contains LF does not.
        static const QRegularExpression lf(QStringLiteral("^LF(\\d+)$"));
        for (const QString& t : log)
            if (auto m = lf.match(t); m.hasMatch())
                f << m.captured(1).toInt();
        return f;
    }
    // Builds a fixed-width line of 60 characters. Each replace removes as many characters as it
    // puts in, so the later columns stay in place. The wagon has room for 16 characters (columns 5
    // to 20) and the net mass for 7 (45 to 51); anything longer would be overwritten by the next
    // field.
    static QString Row(const QString& wagon, const QString& netto)
    {
        QString t(60, u' ');
        t.replace(5, wagon.size(), wagon);
        t.replace(21, 6, QStringLiteral("270112"));
        t.replace(42, 2, QStringLiteral("04"));
        t.replace(45, netto.size(), netto);
        t.replace(52, 4, QStringLiteral("22.5"));
        return t;
    }
};

TEST_F(CtlTest, TheSectionsAreOffsetTablesOfTheirSizes)
{
    // Each field must start where the one before ended, which catches gaps and overlaps alike. The
    // end of the last field is returned and so equals the size of the section.
    auto contiguous = [](std::span<const TPoleWidoku> pola) {
        int end = 0;
        for (const TPoleWidoku& f : pola) {
            EXPECT_EQ(f.Off, end) << f.Nazwa << " follows the field before it";
            end = f.Koniec();
        }
        return end;
    };
    EXPECT_EQ(contiguous(TWidokCTL::Pola()), 144);
    EXPECT_EQ(BlokOpis(bdWidokCTLp).Rozmiar, TWidokCTL::Rozmiar);
    // The reserve starts where the dialog's record ends: 136 bytes of dialog data and 8 of reserve
    // make the 144 above.
    EXPECT_EQ(TWidokCTL::Rezerwa.Off, TWidokCTL::RozmiarDialogu);
    EXPECT_EQ(contiguous(TWidokCTLZal::Pola()), 70);
    EXPECT_EQ(BlokOpis(bdWidokCTZalLp).Rozmiar, TWidokCTLZal::Rozmiar);
    // the dialogs' data records are the sections (the CTL one without its
    // last 8 bytes)
    for (auto [d, size] : {std::pair<TDialog*, int>{new TWygladCTLDialog, 136}, {new TWygladCTLZalDialog, 70}}) {
        EXPECT_EQ(d->DataSize(), size);
        std::vector<uint8_t> in(static_cast<size_t>(size)), out(static_cast<size_t>(size));
        TBlokWidok w{std::span<uint8_t>(in)};
        // The record size tells the two dialogs apart; 70 is the list's.
        const TPoleWidoku& odstepy = size == 70 ? TWidokCTLZal::Odstepy1 : TWidokCTL::Odstepy1;
        // Every spacing gets its own two-digit number, so two input lines bound in the wrong order
        // would show up in the comparison.
        for (int i = 0; i < odstepy.Ile; ++i)
            w.SetTekst(odstepy, QString::number(30 + i), i);
        w.SetU16At(0, 1);
        w.SetU16At(size == 70 ? TWidokCTLZal::Atrybuty1.Off : TWidokCTL::Atrybuty1.Off, 3);
        // A round trip through the controls: the whole record must come back byte for byte,
        // including the words and bytes left at zero.
        d->SetData(in.data());
        d->GetData(out.data());
        EXPECT_EQ(out, in);
        d->Free();
    }
}

TEST_F(CtlTest, TheListPrintsItsRowsInBlocksOfFive)
{
    auto* w = Open<TListN24>("CTL_ZAL");
    ASSERT_EQ(w->WierszyNaDokument(), 12);
    // Row j gives 3151665, then j in four digits, then 5; row 12 is 315166500125, whose digits 5
    // to 11 are the 6650012 looked for below.
    for (int j = 1; j <= 12; ++j)
        Set(3007, j, QStringLiteral("3151665%1").arg(j, 4, 10, QLatin1Char('0')) + u'5');
    Set(3021, 1, QStringLiteral("255000"));
    Okno->LoadDocument();
    Params->Widok<TWidokCTLZal>(bdWidokCTZalLp).SetU16(TWidokCTLZal::Opcje1, czoSumaTary);
    w->DrukujNaFormularzu(rdBiezacy);
    const QStringList log = Take();
    // feed k is spacing k: 1-3 the head, 4 between rows, 5 after rows 5 and
    // 10, 6 after the last row, 7-9 the summary
    // (the first feed is the top positioning)
    EXPECT_EQ(Feeds(log).mid(1), (QList<int>{101, 102, 103, 104, 104, 104, 104, 105, 104, 104, 104, 104, 105, 104, 106, 107,
                                      108, 109}));
    EXPECT_TRUE(log.contains(QStringLiteral("PL12/0")));
    const int tara = int(log.indexOf(QStringLiteral("'255000'")));
    // indexOf gives -1 for a missing token, so the test must stop here before it indexes backwards
    // from it.
    ASSERT_GT(tara, 0);
    // On the pre-printed sheet the column token stands two places before the text, with one token
    // in between.
    EXPECT_EQ(log[tara - 2], QStringLiteral("G43"));
    // the wagon number's parts at their columns
    const int nr = int(log.indexOf(QStringLiteral("'6650012'")));
    ASSERT_GT(nr, 0);
    EXPECT_EQ(log[nr - 2], QStringLiteral("G23"));
    // without the option no tare sum
    Params->Widok<TWidokCTLZal>(bdWidokCTZalLp).SetU16(TWidokCTLZal::Opcje1, 0);
    // The second print follows without LoadDocument, so the option has to be read at print time.
    // Take must also have emptied the log, as the first print did contain the sum.
    w->DrukujNaFormularzu(rdBiezacy);
    EXPECT_FALSE(Take().contains(QStringLiteral("'255000'")));
}

TEST_F(CtlTest, BoldSettingsOfTheNoteDoNotChangeItsPrint)
{
    auto* w = Open<TList114>("CTL");
    Set(3202, 1, QStringLiteral("CTL0012"));
    Set(3237, 1, QStringLiteral("RID 3"));
    Set(3236, 1, QStringLiteral("58500"));
    Okno->LoadDocument();
    w->DrukujNaFormularzu(rdBiezacy);
    const QStringList plain = Take();
    // All six attribute entries are set, one for each attribute row of the dialog.
    for (int i = 0; i < 6; ++i)
        Params->Widok<TWidokCTL>(bdWidokCTLp).SetU16(TWidokCTL::Atrybuty1, 3, i);
    w->DrukujNaFormularzu(rdBiezacy);
    const QStringList bold = Take();
    // Whole logs are compared, so a moved column or a changed feed would fail here too, not just a
    // bold token.
    EXPECT_EQ(bold, plain);
    EXPECT_FALSE(bold.contains(QStringLiteral("B+")));
    // Guards against two empty logs passing as equal.
    EXPECT_TRUE(bold.contains(QStringLiteral("'CTL0012'")));
}

TEST_F(CtlTest, TheWagonPartPrintsItsLinesAtTheirSpacings)
{
    auto* w = Open<TList114>("CTL");
    TWidokCTL ctl = Params->Widok<TWidokCTL>(bdWidokCTLp);
    // 3242 starts at 100 and steps 36; 3258 starts at 150 and steps 40; the
    // other entries start far below
    ctl.SetTekst(TWidokCTL::Odstepy1, QStringLiteral("100"), 20);
    ctl.SetTekst(TWidokCTL::Odstepy1, QStringLiteral("36"), 21);
    ctl.SetTekst(TWidokCTL::Odstepy1, QStringLiteral("150"), 22);
    ctl.SetTekst(TWidokCTL::Odstepy1, QStringLiteral("40"), 23);
    // 990 lies below the last lines under test (U16 at 676, D10 at 550), so these entries cannot
    // come between them. SetUp had left values from 111 to 120 here.
    for (int k : {10, 12, 14, 16, 17, 19})
        ctl.SetTekst(TWidokCTL::Odstepy1, QStringLiteral("990"), k);
    for (int i = 1; i <= 16; ++i)
        Set(3242, i, QStringLiteral("U%1").arg(i));
    for (int i = 1; i <= 10; ++i)
        Set(3258, i, QStringLiteral("D%1").arg(i));
    Okno->LoadDocument();
    TPrintColl t;
    w->TablicaPozycji(t);
    QList<int> uwagi;
    for (int k = 0; k < t.Count(); ++k)
        if (t.At(k).Grupa == 3242)
            uwagi << t.At(k).Pozycja;
    ASSERT_EQ(uwagi.size(), 16);
    // The first line lies one step below the start, not on it: 100 + 36 = 136, and the sixteenth
    // is at 100 + 576 = 676.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(uwagi[i], 100 + 36 * (i + 1));
    w->DrukujNaFormularzu(rdBiezacy);
    const QStringList log = Take();
    // U1 136, D1 190, U2 172: U1, U2, D1 in that order with feeds 136, 36, 18
    QStringList order;
    for (const QString& s : log)
        if (s.startsWith(QStringLiteral("'U")) || s.startsWith(QStringLiteral("'D")))
            order << s.mid(1, s.size() - 2).trimmed();
    // The two columns are merged by position: U1 136, U2 172, D1 190, U3 208, D2 230, U4 244.
    EXPECT_EQ(order.mid(0, 6), (QStringList{"U1", "U2", "D1", "U3", "D2", "U4"}));
    // The closing quote is part of the search, so U1 is not mistaken for U10 to U16.
    const int u1 = int(log.indexOf(QStringLiteral("'U1'")));
    const int u2 = int(log.indexOf(QStringLiteral("'U2'")));
    const int d1 = int(log.indexOf(QStringLiteral("'D1'")));
    // The slice runs from one text up to the next, so it holds just the feed between them: 172 -
    // 136 = 36, then 190 - 172 = 18.
    EXPECT_EQ(Feeds(log.mid(u1, u2 - u1)), QList<int>{36});
    EXPECT_EQ(Feeds(log.mid(u2, d1 - u2)), QList<int>{18});
    EXPECT_EQ(log[u1 - 2], QStringLiteral("G126"));
    EXPECT_EQ(log[d1 - 2], QStringLiteral("G60"));
}

TEST_F(CtlTest, EachWeighingBecomesANoteWithItsGrossMass)
{
    auto* w = Open<TList114>("CTL");
    TWynikWazenia wynik;
    wynik.Pola.set();
    wynik.Pola[2] = false;  // the tare counts into the gross mass all the same
    wynik.Wiersze.push_back({Row(QStringLiteral("3151-6650-001-5"), QStringLiteral("58.500")), 21.4, {},
                             QStringLiteral("złom stalowy"), QStringLiteral("Huta Częstochowa")});
    wynik.Wiersze.push_back({Row(QStringLiteral("3151-6650-002-3"), QStringLiteral("0.5")), 22.0, {}, {}, {}});
    w->ImportWierszy(wynik);
    // Two weighings give exactly two documents: the first fills the one at index 0, so no empty
    // note is left in front.
    ASSERT_EQ(w->Documents()->GetCount(), 2);
    // The last argument of Text is the document, counted from 0. The wagon number is regrouped
    // here from 3151-6650-001-5; the list keeps the digits without dashes.
    EXPECT_EQ(Text(3228, 1, 0), QStringLiteral("31-51-6650001-5"));
    EXPECT_EQ(Text(3233, 1, 0), QStringLiteral("01"));
    EXPECT_EQ(Text(3234, 1, 0), QStringLiteral("04"));
    EXPECT_EQ(Text(3236, 1, 0), QStringLiteral("  58500"));
    // Tonnes become kilograms: 21.4 + 58.5 = 79.9 gives 79900, padded on the left to seven
    // characters.
    EXPECT_EQ(Text(3235, 1, 0), QStringLiteral("  79900")) << "tare + net";
    EXPECT_EQ(Text(3238, 1, 0), QStringLiteral("złom stalowy"));
    EXPECT_EQ(Text(3241, 1, 0), QStringLiteral("270112"));
    EXPECT_EQ(Text(3219, 1, 0), QStringLiteral("Huta Częstochowa"));
    // a net mass not above 1 t: no net, the gross is the tare
    EXPECT_EQ(Text(3228, 1, 1), QStringLiteral("31-51-6650002-3"));
    EXPECT_TRUE(Text(3236, 1, 1).isEmpty());
    EXPECT_EQ(Text(3235, 1, 1), QStringLiteral("  22000"));
}

TEST_F(CtlTest, TheListTakesWeighingsIntoItsRowsAndGoesOnInNewDocuments)
{
    auto* w = Open<TListN24>("CTL_ZAL");
    // An empty list answers 0, not 1, although rows count from 1.
    EXPECT_EQ(w->PierwszyWolnyWiersz(), 0) << "no row filled";
    TWynikWazenia wynik;
    wynik.Pola.set();
    // Two weighings more than the twelve rows of a document, so 13 and 14 must land in rows 1 and
    // 2 of a second one.
    for (int i = 1; i <= 14; ++i)
        wynik.Wiersze.push_back({Row(QStringLiteral("3151-6650-%1-5").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("58.5")),
                                 21.4, {}, {}, {}});
    w->ImportWierszy(wynik);
    ASSERT_EQ(w->Documents()->GetCount(), 2);
    EXPECT_EQ(Text(3007, 12, 0), QStringLiteral("315166500125"));
    EXPECT_EQ(Text(3012, 1, 0), QStringLiteral("21400"));
    EXPECT_EQ(Text(3013, 1, 0), QStringLiteral("22.5"));
    EXPECT_EQ(Text(3014, 1, 0), QStringLiteral("04"));
    EXPECT_EQ(Text(3015, 1, 0), QStringLiteral("270112"));
    EXPECT_EQ(Text(3018, 1, 0), QStringLiteral(" 58500"));
    EXPECT_EQ(Text(3007, 2, 1), QStringLiteral("315166500145"));
    EXPECT_TRUE(Text(3007, 3, 1).isEmpty()) << "the new document keeps no rows of the one before";
    // The window now stands on the second document, where rows 1 and 2 are taken.
    EXPECT_EQ(w->PierwszyWolnyWiersz(), 3);
}

TEST_F(CtlTest, BlankPaperPrintsTheTemplatesFilledFromTheDocument)
{
    SetSheet(raClean);
    Params->Widok<TWidokCTL>(bdWidokCTLp).SetTekst(TWidokCTL::Odstep3, QStringLiteral("30"));
    auto* n = Open<TList114>("CTL");
    Set(3202, 1, QStringLiteral("CTL/7"));
    Okno->LoadDocument();
    n->DrukujNaCzystym(rdBiezacy);
    QStringList log = Take();
    const int at = int(log.indexOf(QRegularExpression(QStringLiteral("^' Numer listu: +CTL/7.*"))));
    ASSERT_GT(at, 0) << log.join(u'|').toStdString();
    // On blank paper the column token comes directly before the text, not two places before it as
    // on the pre-printed sheet.
    EXPECT_EQ(log[at - 1], QStringLiteral("G10"));
    EXPECT_EQ(Feeds(log).value(0), 30);
    // The right margin wraps like a single byte: a left margin of 70 would give 266, sent as 10.
    EXPECT_TRUE(log.contains(QStringLiteral("MR%1").arg((n->LewyMargines() + 196) % 256)));
    // The note's window goes before the list's is opened; n must not be used from here on.
    Okno->Free();

    auto* z = Open<TListN24>("CTL_ZAL");
    Set(3002, 1, QStringLiteral("CTL/7"));
    Set(3007, 1, QStringLiteral("315166500015"));
    Okno->LoadDocument();
    z->DrukujNaCzystym(rdBiezacy);
    log = Take();
    EXPECT_GT(log.indexOf(QRegularExpression(QStringLiteral("^' Numer listu: +CTL/7.*"))), 0);
    EXPECT_GT(log.indexOf(QRegularExpression(QStringLiteral("^'  1 +315166500015.*"))), 0) << log.join(u' ').toStdString();

    // no template: text 3033 and nothing printed
    QFile::remove(QString::fromLocal8Bit(qgetenv("HB_APPDIR")) + QStringLiteral("/Maski/CTLZAL.TXT"));
    Messages.clear();
    z->DrukujNaCzystym(rdBiezacy);
    EXPECT_EQ(Messages, QStringList{RvTekst(3033)});
    EXPECT_FALSE(Take().join(u' ').contains(QStringLiteral("CTL/7")));
}

TEST_F(CtlTest, TheDialogsOpenOnTheTabOfTheSheetAndKeepTheReservedBytes)
{
    struct Case {
        int arkusz, strona;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 0}, {4, 0}, {-1, -1}};
    // Only sheet 2 opens the second tab; -1 passes through unchanged.
    for (const Case& c : cases)
        EXPECT_EQ(RvStronaCTL(c.arkusz), c.strona) << c.arkusz;
    RegisterRvWygladCTL();
    EXPECT_TRUE(GlobalContainer().HasServiceId(RvWygladDialogId(24)));
    EXPECT_TRUE(GlobalContainer().HasServiceId(RvWygladDialogId(25)));
    std::span<uint8_t> b = Params->Blok(bdWidokCTLp);
    // Byte 140 lies in the reserve (136 to 143), outside the dialog's record, so a write-back
    // longer than 136 bytes would wipe the marker.
    b[140] = 0x5A;
    // Stands in for running the dialog: it fills the record as a confirmed dialog would, frees the
    // dialog itself and returns cmOK, upon which the record goes back into the section.
    auto uruchom = [](TDialog* d, void* rec, size_t) -> uint32_t {
        d->GetData(rec);
        EXPECT_EQ(static_cast<uint8_t*>(rec)[0], 1) << "the blank-paper tab";
        d->Free();
        return cmOK;
    };
    EXPECT_TRUE(RvWygladCTL(*Params, 2, uruchom));
    EXPECT_EQ(b[140], 0x5A);
    // The span looks straight into the parameters, so the tab written back after cmOK is seen
    // here.
    EXPECT_EQ(b[0], 1);
}

// Both dialogs as shown on their CTL tab: every row label, the attribute
// columns and the spacing labels in full, none drawn over another.
TEST_F(CtlTest, TheDialogsShowEveryLabelInFull)
{
    struct Case {
        bool zal;
        std::vector<const char*> texts;
    };
    for (const Case& c : std::vector<Case>{
             {false, {"Wygląd CTL Lp", "RID ", "Nr NHM ", "Licz. wagon. ", "Licz. osi ", "Masa brutto ", "Masa netto ",
                      "Pogru Podkre", "bione ślone", " 0 ", " 9 ", " 10 ", " 31 ", " 32 "}},
             {true, {"Wygląd CTL Załącznik", "Nr wagonu ", "Liczba osi ", "Nr NHM ", "Masa nadawcy ", "Pogru Podkre",
                     "bione ślone", " 3+5 ", " 32 ", " 35 ", "Drukuj podsumowanie masy brutto"}}}) {
        SCOPED_TRACE(c.zal);
        auto uruchom = [this, &c](TDialog* d, void* rec, size_t) -> uint32_t {
            const QString screen = EkranDialogu(d, rec);
            // The spaces around a label are part of the match, so a neighbour drawn over its edge
            // fails as well.
            for (const char* t : c.texts)
                EXPECT_TRUE(screen.contains(QString::fromUtf8(t))) << t;
            // each attribute row shows its two check boxes
            EXPECT_EQ(screen.count(QStringLiteral("[ ]")), c.zal ? 4 * 2 + 4 : 6 * 2) << screen.toStdString();
            // The dialog is taken off the desktop before it is freed, so DeskTop keeps no pointer
            // to it.
            DeskTop->Delete(d);
            d->Free();
            return cmCancel;
        };
        // A cancelled dialog makes the call return false.
        EXPECT_FALSE(c.zal ? RvWygladCTLZal(*Params, 0, uruchom) : RvWygladCTL(*Params, 0, uruchom));
    }
}

}  // namespace
