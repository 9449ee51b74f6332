// The printable form base: the printing primitives as queue tokens, the
// print options and ports, the field check, the sheet kind a print uses.

#include "PrnFixture.h"

#include "textui/MsgBox.h"

namespace {

// Runs during static initialisation, since GoogleTest needs its environments before RUN_ALL_TESTS.
// GoogleTest owns the object, so it must not be deleted here; kEnv exists just to make the call at
// namespace scope.
[[maybe_unused]] auto* const kEnv = ::testing::AddGlobalTestEnvironment(new TPrnEnvironment);

using namespace tv;

// A case sets font and attributes of row group 1, opens a form, prints field 1003/1 with
// DrukujPole and compares the tokens Take hands over. The shorter of PicaLen and the sections
// length wins: with 12 and 8, twenty letters print as ABCDEFGH.
TEST_F(PrnTest, FieldsAreCutToTheirPrintableWidthInTheGroupsFont)
{
    struct Case {
        const char* name;
        int font;            // of row group 1
        uint16_t attr;       // of row group 1
        int picaLen;         // of 1003/1
        int length;          // from the sections print info, -1 none
        QString text;
        QStringList tokens;
    };
    const QString twenty = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
    // With attributes 3, pica sends B+ and U+ but elite just U+, while B- and U- follow in both.
    // An empty field skips font and attribute tokens even with attributes 3.
    const std::vector<Case> cases{
        {"pica cut to PicaLen", 0, 0, 12, -1, twenty, {"P", "'ABCDEFGHIJKL'", "CR"}},
        {"sections length wins when shorter", 0, 0, 12, 8, twenty, {"P", "'ABCDEFGH'", "CR"}},
        {"bold only with pica", 1, 3, 12, -1, QStringLiteral("abc"), {"E", "U+", "'abc'", "B-", "U-", "CR"}},
        {"pica bold and underline", 0, 3, 12, -1, QStringLiteral("abc"), {"P", "B+", "U+", "'abc'", "B-", "U-", "CR"}},
        {"ESC prints a blank", 0, 0, 12, -1, QStringLiteral("a\x1b" "b"), {"P", "'a b'", "CR"}},
        {"empty field writes only CR", 0, 3, 12, -1, QString(), {"CR"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Opcje->Font[1] = c.font;
        Opcje->Atr[1] = c.attr;
        IPtr<TDlugosciTestowe> info(new TDlugosciTestowe);
        // Lengths are keyed by group × 1000 + field number, so 1003/1 is 1003001. With -1 the form
        // gets no print info, which leaves PicaLen as the limit.
        if (c.length >= 0)
            info->Len[1003 * 1000 + 1] = c.length;
        TPrnTestowy* w = OpenPrn(c.length >= 0 ? IPtr<IRvSectionsPrintInfo>(info.get()) : nullptr);
        w->FindElem(gNadawca, 1)->PicaLen = uint16_t(c.picaLen);
        Set(gNadawca, 1, c.text);
        w->DrukujPole(w->GetDokument(), gNadawca, 1, 1);
        EXPECT_EQ(Take(), c.tokens);
        // The fixture's pointer is cleared together with the form, so nothing later reaches a
        // freed window.
        Okno->Free();
        Okno = nullptr;
    }
}

// Font -5 lets the length decide. Against a condensed limit of 4, "ab" has 2 characters and takes
// C, "abcdef" has 6 and takes EC.
TEST_F(PrnTest, AutomaticCondensingAndSeparatedCharacters)
{
    TPrnTestowy* w = OpenPrn();
    w->FindElem(gNadawca, 1)->PicaCondensedLen = 4;
    Set(gNadawca, 1, QStringLiteral("ab"));
    w->DrukujPole(w->GetDokument(), gNadawca, 1, -5);
    EXPECT_EQ(Take(), QStringList({"C", "'ab'", "CR"})) << "fits in pica condensed";
    Set(gNadawca, 1, QStringLiteral("abcdef"));
    w->DrukujPole(w->GetDokument(), gNadawca, 1, -5);
    EXPECT_EQ(Take().first(), "EC") << "too long for pica condensed";

    // two elite blanks after every character but the last
    Set(gStacjaNadania, 1, QStringLiteral("12"));
    // The blanks are elite between pica characters, so P has to be sent again before '2'.
    w->DrukujPoleSep(w->GetDokument(), gStacjaNadania, 1, -1, 1, 2);
    EXPECT_EQ(Take(), QStringList({"P", "'1'", "E", "'  '", "P", "'2'", "CR"}));
    // a separator only after the positions of the set
    w->DrukujTekstSep(QStringLiteral("abc"), -3, 2, {2}, u'-');
    EXPECT_EQ(Take(), QStringList({"C", "'a'", "'b'", "C", "'-'", "C", "'c'", "CR"}));
}

TEST_F(PrnTest, SplitPrintingByFormatKind)
{
    TPrnTestowy* w = OpenPrn();
    // Kind 0 splits the twelve digits into groups of 2, 2, 7 and 1 in elite, with a condensed dash
    // between groups and none at the end.
    w->DrukujPodzielony(QStringLiteral("123456789012"), 0, 1, 2, 0, false);
    EXPECT_EQ(Take(), QStringList({"E", "'12'", "C", "'-'", "E", "'34'", "C", "'-'", "E", "'5678901'", "C", "'-'", "E",
                                   "'2'"}));
    // Kind 2 keeps the number whole, and the last argument wraps it in B+ and B-.
    w->DrukujPodzielony(QStringLiteral("123456789012"), 0, 1, 2, 2, true);
    EXPECT_EQ(Take(), QStringList({"E", "B+", "'123456789012'", "B-"}));
}

// Margin + offset is measured against 216. Up to 216 the paper feeds forward by the difference,
// followed by CRLF: 236 - 20 gives LF0, 0 + 100 gives LF116. Above it the paper goes back: 250 -
// 20 = 230 gives BK14, 40 + 215 = 255 gives BK39. raPKP and raClean queue nothing.
TEST_F(PrnTest, TopPositioningFromTheStoredMargin)
{
    struct Case {
        uint16_t margin;
        TRodzajWydruku sheet;
        QStringList tokens;
        int32_t offset = -20;
    };
    const std::vector<Case> cases{
        {236, raBD, {"LF0", "CRLF"}},
        {250, raBD, {"BK14"}},
        {250, raUser, {"BK14"}},
        {250, raPKP, {}},
        {250, raClean, {}},
        {0, raBD, {"LF116", "CRLF"}, 100},
        {40, raBD, {"BK40"}, 216},
        {40, raBD, {"BK39"}, 215},
    };
    for (const Case& c : cases) {
        // Margins 250 and 40 occur more than once, so it takes sheet and offset as well to tell
        // which case failed.
        SCOPED_TRACE(c.margin);
        SCOPED_TRACE(int(c.sheet));
        SCOPED_TRACE(c.offset);
        Params->Widok<TBlokMarginesyStron>(bdMarginesyStron).SetU16(TBlokMarginesyStron::Gorne, c.margin, 0);
        SetSheet(c.sheet);
        TPrnTestowy* w = OpenPrn();
        w->UstawGore(c.offset);
        EXPECT_EQ(Take(), c.tokens);
        Okno->Free();
        Okno = nullptr;
    }
}

// An offset above an inch (the CIM 2006 wagon list's 300) places the page
// above the sheet's top edge: the paper goes back at most to that edge,
// never across the perforation, and the feeds that follow are shortened by
// the rest, so the first line prints where the offset puts it (300 - 216 =
// 84 above the margin line, plus the feed), whatever the margin.
TEST_F(PrnTest, AnOffsetAboveTheSheetNeverFeedsBackAcrossItsEdge)
{
    struct Case {
        uint16_t margin;
        TRodzajWydruku sheet;
        std::vector<int32_t> feeds;
        QStringList tokens;
    };
    // With margin 0, 300 - 216 = 84 should go back but cannot, so the first feed of 200 shrinks to
    // 116 and the second runs in full. With margin 172, 256 is wanted, 172 is done and again 84
    // remain. In the last row the first 50 is used up entirely, 34 remain, and the second 50
    // shrinks to 16.
    const std::vector<Case> cases{
        {0, raBD, {200, 200}, {"LF0", "CRLF", "LF116", "LF200"}},
        {172, raBD, {200}, {"BK172", "LF116"}},
        {172, raUser, {200}, {"BK172", "LF116"}},
        {40, raBD, {200}, {"BK40", "LF116"}},
        // a feed shorter than the rest: the next one takes what is left
        {0, raBD, {50, 50}, {"LF0", "CRLF", "LF0", "LF16"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.margin);
        Params->Widok<TBlokMarginesyStron>(bdMarginesyStron).SetU16(TBlokMarginesyStron::Gorne, c.margin, 0);
        SetSheet(c.sheet);
        TPrnTestowy* w = OpenPrn();
        w->UstawGore(300);
        for (int32_t f : c.feeds)
            w->LF(f);
        EXPECT_EQ(Take(), c.tokens);
        Okno->Free();
        Okno = nullptr;
    }
}

// A form's first UstawGore takes margin 0 and the next margin 1: 236 - 20 = 216 gives LF0, then
// 250 - 20 - 216 gives BK14. After SetWydrukKolejny(true) even the first call takes margin 1.
TEST_F(PrnTest, FollowingPagesAndBatchPrintsUseTheSecondMargin)
{
    auto m = Params->Widok<TBlokMarginesyStron>(bdMarginesyStron);
    m.SetU16(TBlokMarginesyStron::Gorne, 236, 0);
    m.SetU16(TBlokMarginesyStron::Gorne, 250, 1);
    SetSheet(raBD);
    TPrnTestowy* w = OpenPrn();
    w->UstawGore(-20);
    w->UstawGore(-20);
    EXPECT_EQ(Take(), QStringList({"LF0", "CRLF", "BK14"}));
    OpenPrn()->SetWydrukKolejny(true);
    Prn()->UstawGore(-20);
    EXPECT_EQ(Take(), QStringList({"BK14"}));
}

TEST_F(PrnTest, PageRangeCopiesAndEjection)
{
    SetSheet(raBD);
    TPrnTestowy* w = OpenPrn();
    struct Skip {
        int nr, first, last;
        TRodzajDruku how;
        uint16_t flags;
        bool skipped;
    };
    // Page 5 lies outside 1 to 3 and is skipped, unless the entry's options hold 16 or the print
    // is rdBiezacy. Page 3 shows that the upper bound belongs to the range.
    for (const Skip& s : std::vector<Skip>{{5, 1, 3, rdWszystkie, 0, true},
                                           {5, 1, 3, rdWszystkie, 16, false},
                                           {5, 1, 3, rdBiezacy, 0, false},
                                           {3, 1, 3, rdWszystkie, 0, false}}) {
        SetEntry(raBD, TBlokArkusze::wOpcje, s.flags);
        EXPECT_EQ(w->PominStrone(s.nr, s.first, s.last, s.how), s.skipped) << s.nr << " flags " << s.flags;
    }

    struct Eject {
        TRodzajWydruku sheet;
        uint16_t flags;
        bool always;
        const char* token;
    };
    // raBD and raUser eject with FF without any option. raPKP and raClean end with CR; for raPKP,
    // option 2 or KoniecKopii(true) turns that into FF.
    for (const Eject& e : std::vector<Eject>{{raBD, 0, false, "FF"},
                                             {raUser, 0, false, "FF"},
                                             {raPKP, 0, false, "CR"},
                                             {raPKP, 2, false, "FF"},
                                             {raClean, 0, false, "CR"},
                                             {raPKP, 0, true, "FF"}}) {
        SetSheet(e.sheet);
        SetEntry(e.sheet, TBlokArkusze::wOpcje, e.flags);
        w->KoniecKopii(e.always);
        EXPECT_EQ(Take(), QStringList({e.token})) << int(e.sheet) << " flags " << e.flags;
    }

    // a range from the entry's texts, with defaults for what is no number
    int32_t a = 0, b = 0, c = 0;
    // The three start at 0, so 1, 999 and 1 can come only from this call.
    w->ZakresWydruku(a, b, c);
    EXPECT_EQ(QList<int>({a, b, c}), QList<int>({1, 999, 1}));
}

TEST_F(PrnTest, ColumnsAndPageCommandsFollowTheSheetKind)
{
    TPrnTestowy* w = OpenPrn();
    // One call carries a column for each of raBD, raPKP and raUser, in that order, and the sheet
    // in use picks one. The sheet is read at the call, so changing it after OpenPrn takes effect.
    for (auto [sheet, token] : std::vector<std::pair<TRodzajWydruku, QString>>{
             {raBD, "G10"}, {raPKP, "G20"}, {raUser, "G30"}}) {
        SetSheet(sheet);
        w->UstawKolumne(10, 20, 30);
        EXPECT_EQ(Take(), QStringList({token}));
    }
    SetSheet(raGraphic);
    w->UstawKolumne(10, 20, 30);
    EXPECT_TRUE(Take().isEmpty());
    SetSheet(raPKP);
    w->DlugoscStrony(8, ltCale);
    EXPECT_TRUE(Take().isEmpty()) << "no page length on PKP sheets";
    SetSheet(raBD);
    SetEntry(raBD, TBlokArkusze::wPodajnik, 1);
    w->MarginesPrawyWalka(120);
    EXPECT_EQ(Take(), QStringList({"MR6"})) << "(120 + 142) mod 256";
    w->Odstep(3);
    EXPECT_EQ(Take(), QStringList({"LF30", "CRLF"}));
}

// The number at 20 in the sheet's entry is the port: 4 gives pdRawport with a numbered file, 1
// gives pdLPT2, 3 leads to a file choice and 7 raises an exception.
TEST_F(PrnTest, PortsAndFileNamesOfTheJob)
{
    SetSheet(raBD);
    TPrnTestowy* w = OpenPrn();
    GlobalContainer()
        .RegisterFactory<IRvAppDocIdToValue>(
            [] {
                IPtr<IRvAppDocIdToValue> v(new TRvAppDocIdToValue(QStringLiteral("Rv")));
                v->Add(QStringLiteral("TEST3"), QStringLiteral("LP"));
                return v;
            },
            QStringLiteral("RV_DOCUMENT_USB_FILENAME_PREFIX"))
        .AsSingleton();
    SetEntry(raBD, 20, 4);
    ASSERT_TRUE(w->UstawOpcjeWydruku());
    EXPECT_EQ(Manager->Options.Destination, pdRawport);
    EXPECT_TRUE(Manager->Options.PrintFileName.endsWith(QStringLiteral("LP0001.prn")));
    // The second call moves on to the next number although no print ran in between, so calling it
    // twice for one job uses up a name.
    ASSERT_TRUE(w->UstawOpcjeWydruku());
    EXPECT_TRUE(Manager->Options.PrintFileName.endsWith(QStringLiteral("LP0002.prn")));
    EXPECT_TRUE(Manager->Options.PrintBufferFileName.endsWith(QStringLiteral("Bufor.prn")));

    SetEntry(raBD, 20, 1);
    ASSERT_TRUE(w->UstawOpcjeWydruku());
    EXPECT_EQ(Manager->Options.Destination, pdLPT2);

    SetEntry(raBD, 20, 7);
    // Caught by hand, not with EXPECT_THROW, because the message with its port number is compared
    // too.
    try {
        w->UstawOpcjeWydruku();
        ADD_FAILURE() << "port 7 accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie obsługiwany port wydruku: 7"));
    }

    // a cancelled file choice sends nothing and says nothing
    SetEntry(raBD, 20, 3);
    w->WyborPlikuDialog = [](QString&) { return false; };
    w->Drukuj(rdWszystkie);
    EXPECT_TRUE(Manager->Steps.isEmpty());
    EXPECT_TRUE(Messages.isEmpty());
    w->WyborPlikuDialog = [](QString& n) { n = QStringLiteral("/tmp/x.prn"); return true; };
    w->Drukuj(rdWszystkie);
    EXPECT_EQ(Manager->Options.Destination, pdFile);
    EXPECT_EQ(Manager->Options.PrintFileName, QStringLiteral("/tmp/x.prn"));
    // Steps was not cleared after the cancelled print, so these four also show that the cancelled
    // one never reached the manager.
    EXPECT_EQ(Manager->Steps, QStringList({"begin", "process", "end", "print"}));
}

TEST_F(PrnTest, TheSheetKindAPrintUses)
{
    TPrnTestowy* w = OpenPrn();
    // Port 1 keeps the file choice of port 3 out of the prints below.
    SetEntry(raBD, 20, 1);
    SetEntry(raClean, 20, 1);

    // a form without its own routine and without a document printer
    // factory prints graphically on a pre-printed sheet
    w->Formularz = false;
    for (TRodzajWydruku r : {raBD, raPKP, raUser}) {
        SetSheet(r);
        EXPECT_EQ(w->UstalRodzajWydruku(), raGraphic) << int(r);
    }
    SetSheet(raClean);
    EXPECT_EQ(w->UstalRodzajWydruku(), raClean);
    w->Formularz = true;
    SetSheet(raPKP);
    EXPECT_EQ(w->UstalRodzajWydruku(), raPKP);

    // blank paper without a blank-paper routine: text 3083, and no job
    SetSheet(raClean);
    w->Drukuj(rdWszystkie);
    EXPECT_EQ(Messages, QStringList({RvTekst(3083)}));
    // If the text were empty, the comparison above could pass with an empty message.
    EXPECT_FALSE(RvTekst(3083).isEmpty());
    EXPECT_TRUE(Manager->Steps.isEmpty());

    // a failing routine still ends the job
    SetSheet(raBD);
    Opcje->Font[1] = 0;
    // Its form routine asks for field 4242/1, which the document lacks, so DrukujPole throws in
    // the middle of the job.
    struct TZly : TPrnTestowy {
        using TPrnTestowy::TPrnTestowy;
        void DrukujNaFormularzu(TRodzajDruku) override { DrukujPole(GetDokument(), 4242, 1, 1); }
    };
    IPtr<IRvDocumentPrintStructures> s(new TRvDocumentPrintStructures({}, {}, {}, Opcje.get()));
    Okno->Free();
    Okno = new TZly(true, Workbook(), s);
    DeskTop->Insert(Okno);
    // The exception reaches the caller, but the job is closed on the way: "end" and "done" follow
    // "begin", without the "process" and "print" of a successful job.
    EXPECT_THROW(Prn()->Drukuj(rdWszystkie), EFieldNotFound);
    EXPECT_EQ(Manager->Steps, QStringList({"begin", "end", "done"}));
}

TEST_F(PrnTest, TooLongFieldsAreCheckedBeforeThePrint)
{
    SetSheet(raBD);
    SetEntry(raBD, 20, 1);
    auto opcje = Params->Widok<TBlokProgram>(bdProgram);
    IPtr<TDlugosciTestowe> info(new TDlugosciTestowe);
    info->Len[1003 * 1000 + 1] = 4;
    TPrnTestowy* w = OpenPrn(IPtr<IRvSectionsPrintInfo>(info.get()));
    Set(gNadawca, 1, QStringLiteral("za długi tekst"));
    w->LoadDocument();

    // Bit 3 of the program options switches the check. The same too long text is printed
    // throughout, so a different outcome comes from the option, the answer or SetKontrolaPol.
    opcje.SetBitAt(TBlokProgram::Opcje.Off, 3, false);
    w->Drukuj(rdBiezacy);
    EXPECT_TRUE(Messages.isEmpty()) << "the option off never asks";
    EXPECT_EQ(Manager->Steps.last(), "print");

    opcje.SetBitAt(TBlokProgram::Opcje.Off, 3, true);
    // The print before left its steps here; without clearing them the check for no steps after No
    // would fail.
    Manager->Steps.clear();
    Answers = {cmNo};
    w->Drukuj(rdBiezacy);
    EXPECT_EQ(Messages, QStringList({RvTekst(3220)}));
    EXPECT_TRUE(Manager->Steps.isEmpty()) << "No: no print";

    Answers = {cmYes};
    w->Drukuj(rdWszystkie);
    EXPECT_EQ(Manager->Steps.last(), "print") << "Yes: print anyway";

    // a check switched off by the batch print
    Messages.clear();
    // The option is still on and the text still too long, so the silence is due to
    // SetKontrolaPol(false).
    w->SetKontrolaPol(false)->Drukuj(rdBiezacy);
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(PrnTest, PrintTableOrdersLinesByHeight)
{
    TPrnTestowy* w = OpenPrn();
    TPrintColl t;
    // spacing k is 10 × k: starts 10, 20, 10; steps 20, 20, 10
    w->TablicaWydruku({{1, 7, 2, 2, gNadawca}, {2, 8, 2, 1, gOdbiorca}, {1, 9, 1, 3, gUwagi}}, t);
    QStringList got;
    for (int i = 0; i < t.Count(); ++i)
        got << QStringLiteral("%1:%2@%3").arg(t.At(i).Tag).arg(t.At(i).Numer).arg(t.At(i).Pozycja);
    // A first line stands one step below its start: tag 7 gives 10 + 20 = 30, then 50; tag 9 gives
    // 20, 30, 40. At the equal heights 30 and 40 the entry added later comes first.
    EXPECT_EQ(got, QStringList({"9:1@20", "9:2@30", "7:1@30", "9:3@40", "8:1@40", "7:2@50"}));
}

TEST_F(PrnTest, InformationLineAndVersionFooter)
{
    SetSheet(raBD);
    Params->Widok<TBlokMarginesyStron>(bdMarginesyStron).SetU16(TBlokMarginesyStron::Gorne, 216, 0);
    TPrnTestowy* w = OpenPrn();
    // A fixed clock and version let the whole line be compared; the single-digit day, month, hour
    // and minute show the leading zeros.
    w->Zegar = [] { return QDateTime(QDate(2024, 3, 5), QTime(7, 9)); };
    w->WersjaProgramu = [] { return QStringLiteral("7.0.1"); };
    QString t;
    w->LiniaInformacyjna(t);
    EXPECT_EQ(t, QStringLiteral("V: 7.0.1 Formularz próbny BD 05.03.2024 07:09 wałek =10\" Marg: 25.40 Marg 0: 10"));
    w->StopkaWersji(300, 5);
    const QStringList f = Take();
    EXPECT_EQ(f.mid(0, 4), QStringList({"LF44", "CRLF", "C", "G5"}));
    EXPECT_TRUE(f.at(4).startsWith(QStringLiteral("'Railvantis wersja 7.0.1")));
    EXPECT_EQ(f.last(), "CR");
}

TEST_F(PrnTest, BlankPaperTextIsPaddedAndFilled)
{
    TPrnTestowy* w = OpenPrn();
    // Before UtworzCzysty there is nothing to load into, so the call reports text 3033 and returns
    // false.
    EXPECT_FALSE(w->WczytajCzysty(QStringLiteral("x")));
    EXPECT_EQ(Messages, QStringList({RvTekst(3033)}));
    ASSERT_TRUE(w->UtworzCzysty());
    ASSERT_TRUE(w->WczytajCzysty(QStringLiteral("ab\r\nabcdefghij\r\n")));
    // Lines are split at CR LF and padded with blanks to the longest, here 10; the closing CR LF
    // adds no line.
    EXPECT_EQ(*w->Czysty(), QStringList({"ab        ", "abcdefghij"}));
    TBuforElemInfo* e = w->FindElem(gNrDok, 1);
    // ClearY and ClearX count from 1, so this is at(1) from index 3. Columns 4 to 9 take 123456,
    // column 10 keeps its j and 78 is dropped.
    e->ClearY = 2;
    e->ClearX = 4;
    Set(gNrDok, 1, QStringLiteral("12345678"));
    w->WypelnijCzysty(*w->GetDokument());
    EXPECT_EQ(w->Czysty()->at(1), QStringLiteral("abc123456j")) << "the line keeps its last character";
}

}  // namespace

namespace {

// A text longer than its box prints marks its overflow in the box: the
// characters past the print length are highlighted, the rest not, and a
// text that fits is left unmarked.
TEST_F(PrnTest, TheCharactersPastThePrintLengthAreMarkedInTheBox)
{
    IPtr<TDlugosciTestowe> info(new TDlugosciTestowe);
    // The form holds this same object, so a later change of Len moves the limit without opening a
    // new form.
    info->Len[gNadawca * 1000 + 1] = 4;
    TPrnTestowy* w = OpenPrn(IPtr<IRvSectionsPrintInfo>(info.get()));
    Set(gNadawca, 1, QStringLiteral("za długi tekst"));
    w->LoadDocument();
    w->ZaznaczPrzekroczenia(false);
    auto* box = dynamic_cast<TOknoInput*>(Control(gNadawca, 1));
    ASSERT_NE(box, nullptr);
    for (int pos = 1; pos <= 4; ++pos)
        EXPECT_FALSE(box->IsHighlighted(pos)) << pos;
    for (int pos = 5; pos <= 14; ++pos)
        EXPECT_TRUE(box->IsHighlighted(pos)) << pos;

    Set(gNadawca, 1, QStringLiteral("abc"));
    info->Len[gNadawca * 1000 + 1] = 40;
    w->LoadDocument();
    w->ZaznaczPrzekroczenia(false);
    // Runs to 14, the length of the earlier text, so that a mark left over from the first pass
    // would show.
    for (int pos = 1; pos <= 14; ++pos)
        EXPECT_FALSE(box->IsHighlighted(pos)) << "fits: nothing marked, " << pos;
}

}  // namespace
