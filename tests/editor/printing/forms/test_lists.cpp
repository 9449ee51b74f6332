// The wagon lists R7, R27 and R28: their command sets, the station choice,
// the weighings taken over into rows (the question, the rows of a document,
// the header of the import template, today's date and time, the rows behind
// the last one blanked), the row masses and the two appearance dialogs.

#include "PrnFixture.h"

#include "editor/printing/forms/uListN74.h"
#include "editor/printing/forms/uListN75.h"
#include "editor/printing/forms/uListN8.h"
#include "editor/printing/forms/uWygladR27.h"
#include "editor/processes/uRvDokR2X.h"

namespace {

using namespace tv;

// The row-count service of R27 with a chosen answer.
class TLiczbaWierszy : public TInterfacedObject, public virtual IDokR27WagonyMaksIlosc {
    HB_CLASS(TLiczbaWierszy, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TLiczbaWierszy(int n) : N(n) {}
    // The limit of rows in one R27 document. The tests use 31 for a real limit and -1 for none.
    int MaksIloscWagonow() override { return N; }
    int N;
};

// The weighing dialog: confirms with the rows and the template it holds.
class TWazeniaTestowe : public TInterfacedObject, public virtual IRvWazeniaDialog {
    HB_CLASS(TWazeniaTestowe, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    bool Wybierz(const QString&, TWynikWazenia& wynik) override
    {
        // Hands over the whole result, with the rows and the template number, so Wynik has to be
        // filled before the import command runs.
        wynik = Wynik;
        return true;
    }
    TWynikWazenia Wynik;
};

// Opens any of the three list forms with its dialogs replaced by callbacks, and builds the
// weighing rows and the old rows that the imports are checked with. Old wagon numbers begin with
// 4151 and imported ones with 3151, so a test can tell them apart.
class ListsTest : public PrnTest {
protected:
    void SetUp() override
    {
        // The base comes first: it prepares the fixture state, such as Opcje and the application
        // directory, that the steps below and Open build on.
        PrnTest::SetUp();
        const QString app = QString::fromLocal8Bit(qgetenv("HB_APPDIR"));
        // The template file is needed for the header import, and one test deletes it again.
        // QFile::copy does not overwrite, so a file already in place is kept as it is.
        QFile::copy(QStringLiteral(RV_BUILD_DATA "/Maski/R27IMPOR.TXT"), app + QStringLiteral("/Maski/R27IMPOR.TXT"));
        // A fatal failure inside DodajRodzaj only leaves that function. The macro around it makes
        // SetUp stop too, rather than go on with a kind that was not added.
        for (auto [id, rodzaj] : {std::pair{"R7", "rjR7"}, std::pair{"R27", "rjR274"}, std::pair{"R28", "rjR28"}})
            ASSERT_NO_FATAL_FAILURE(
                DodajRodzaj(QLatin1String(id), QLatin1String(rodzaj), QStringLiteral("Wykaz ") + QLatin1String(id)));
        // With 31 rows to a document, 32 or 33 weighings are enough to force a second one.
        GlobalContainer().RegisterInstance<IDokR27WagonyMaksIlosc>(IPtr<IDokR27WagonyMaksIlosc>(new TLiczbaWierszy(31)));
    }
    static std::unique_ptr<TRvDokSkoroszyt> Book(const char* id)
    {
        auto wb = std::make_unique<TRvDokSkoroszyt>();
        wb->SetDokumentyDane(ServiceLocator::GetService<IRvDocumentStructFactory>()->CreateStruct(QString::fromLatin1(id)));
        wb->SetDokumentyId(QString::fromLatin1(id));
        return wb;
    }
    // The window becomes the fixture's Okno, on which Text, FillRows and the rest work. A test
    // that opens a second list frees the first one before.
    template <class F>
    F* Open(const char* id)
    {
        IPtr<IRvDocumentPrintStructures> s(new TRvDocumentPrintStructures({}, {}, {}, Opcje.get()));
        auto* w = new F(true, Book(id), s);
        // Messages are collected and confirmed at once, so none of them waits for a user.
        w->Komunikat = [this](const QString& t, uint32_t) {
            Messages << t;
            return uint32_t(cmOK);
        };
        // The branch is dropped at compile time for forms not derived from TWykazWagonow, so F
        // need not have these two members.
        if constexpr (std::is_base_of_v<TWykazWagonow, F>) {
            w->PytanieImportu = [this] {
                ++Pytania;
                // With no answer prepared the question is cancelled, so an import that asks
                // unexpectedly writes nothing and the test notices. Pytania counts the question
                // either way.
                return Answers.isEmpty() ? uint32_t(cmCancel) : Answers.takeFirst();
            };
            // A fixed clock lets the tests expect 19.12.2026 and 17:05 in the header.
            w->Teraz = [] { return QDateTime(QDate(2026, 12, 19), QTime(17, 5)); };
        }
        Okno = w;
        DeskTop->Insert(Okno);
        Okno->Select();
        return w;
    }
    // A weighing row text: wagon number with "-" at 6-20, net mass at 46-51.
    static QString Row(const QString& wagon, const QString& netto)
    {
        // Offsets count from 0 and the character positions given above from 1: offset 45 is
        // character 46, and "58.500" fills characters 46 to 51. Each text overwrites as many
        // blanks as it is long, so the row stays 60 characters wide.
        QString t(60, u' ');
        t.replace(5, wagon.size(), wagon);
        t.replace(21, 6, QStringLiteral("KOD123"));
        t.replace(42, 2, QStringLiteral("04"));
        t.replace(45, netto.size(), netto);
        return t;
    }
    // The wagon number a weighing row of Wagon(i) gives.
    static QString Digits(int i) { return QStringLiteral("3151665%1").arg(i, 4, 10, QLatin1Char('0')) + u'5'; }
    // Differs from Digits only by the dash before the check digit. Wagon(3) is "31516650003-5" and
    // Digits(3) is "315166500035", the form expected in the list after an import.
    static QString Wagon(int i) { return QStringLiteral("3151665%1-5").arg(i, 4, 10, QLatin1Char('0')); }
    static TWynikWazenia Weighings(int n, const QString& netto = QStringLiteral("58.500"))
    {
        TWynikWazenia w;
        // Turns on every field, so that no part of a weighing is left out of the import for being
        // switched off.
        w.Pola.set();
        // Counting from 1 gives weighing i the number Wagon(i), so Digits(i) tells which weighing
        // ended up in a row.
        for (int i = 1; i <= n; ++i)
            w.Wiersze.push_back({Row(Wagon(i), netto), 21.4, QString(), QString(), QString()});
        return w;
    }
    // Row 1 gets "415166500015 OLD". The texts go into the document first and LoadDocument then
    // brings them into the controls, so that window and document agree before an import.
    void FillRows(int group, int from, int to)
    {
        for (int i = from; i <= to; ++i)
            Set(group, i, QStringLiteral("4151665%1").arg(i, 4, 10, QLatin1Char('0')) + QStringLiteral("5 OLD"));
        Okno->LoadDocument();
    }
    int FilledRows(int group, int doc = -1)
    {
        int n = 0;
        // A row of blanks counts as empty, because blanked rows may still hold spaces.
        for (int i = 1; i <= Okno->GroupElemCount(group); ++i)
            n += !Text(group, i, doc).trimmed().isEmpty();
        return n;
    }
    static QSet<uint32_t> Enabled(TOkno* w, std::initializer_list<uint32_t> commands)
    {
        TCommandSet all;
        // All the commands in question start out enabled, so one is absent from the result only if
        // GetCommands leaves it out.
        for (uint32_t c : commands)
            all.EnableCmd(c);
        w->GetCommands(all);
        QSet<uint32_t> on;
        for (uint32_t c : commands)
            if (all.Has(c))
                on.insert(c);
        return on;
    }
    int Pytania = 0;
};

TEST_F(ListsTest, EachListOffersItsOwnCommands)
{
    // The same list is put to each form. Only 163 and 187 come back from all three. Only R7 offers
    // 166 here, whereas the direction test sends 166 straight to the HandleEvent of R27 and R28 as
    // well.
    const std::initializer_list<uint32_t> all = {162, 163, 164, 165, 166, 167, 168, 169, 170,
                                                 171, 174, 177, 181, 184, 185, 187, 210};
    EXPECT_EQ(Enabled(Open<TListN75>("R7"), all), (QSet<uint32_t>{163, 164, 166, 177, 184, 185, 187}));
    Okno->Free();
    EXPECT_EQ(Enabled(Open<TListN74>("R27"), all), (QSet<uint32_t>{163, 164, 177, 181, 184, 185, 187}));
    Okno->Free();
    EXPECT_EQ(Enabled(Open<TListN8>("R28"), all), (QSet<uint32_t>{163, 187}));
}

TEST_F(ListsTest, R27RowsShowTheNetMassAndTheLoadingMarkOfEachWeighing)
{
    auto* w = Open<TListN74>("R27");
    // The mass has five places and loses decimals as it grows: 98.125 gives "98,13", 99.125 gives
    // " 99,1", 150.25 gives "150,3" and 1250 has none. At 1.000 the two columns part: the mass is
    // still blank but the mark is already the one for loaded, while 0.040, 0 and -2.5 get " Pr. ".
    struct Case {
        const char* netto;
        const char* masa;
        const char* znak;
    } cases[] = {
        {"0.040", "     ", " Pr. "}, {"58.500", "58,50", "  Ł  "}, {"1250", " 1250", "  Ł  "},
        {"99.125", " 99,1", "  Ł  "}, {"98.125", "98,13", "  Ł  "}, {"150.25", "150,3", "  Ł  "}, {"1.000", "     ", "  Ł  "},
        {"0", "     ", " Pr. "},    {"-2.5", "-2,50", " Pr. "},
    };
    TWynikWazenia wynik;
    wynik.Pola.set();
    // The size is read before the row is added, so the first case gets Wagon(1) and row i + 1 can
    // be compared with Digits(i + 1) below.
    for (const Case& c : cases)
        wynik.Wiersze.push_back({Row(Wagon(int(wynik.Wiersze.size()) + 1), QString::fromLatin1(c.netto)), 0, {}, {}, {}});
    w->ImportWierszy(wynik);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].netto);
        QString masa, znak;
        // 380 and 379 are asked for through PobierzTekst, since the text that it delivers is under
        // test here. The wagon number in 372 is read from the document instead.
        w->PobierzTekst(*w->GetDokument(), 380, i + 1, masa);
        w->PobierzTekst(*w->GetDokument(), 379, i + 1, znak);
        EXPECT_EQ(masa, QString::fromUtf8(cases[i].masa));
        EXPECT_EQ(znak, QString::fromUtf8(cases[i].znak));
        EXPECT_EQ(Text(372, i + 1), Digits(i + 1));
    }
    // the date and time of the import in the header; no question was asked
    EXPECT_EQ(Text(364, 3), QStringLiteral("19.12.2026"));
    EXPECT_EQ(Text(365, 3), QStringLiteral("17:05"));
    // The list was empty before the import, so there was nothing to append to or overwrite and no
    // reason to ask.
    EXPECT_EQ(Pytania, 0);
}

TEST_F(ListsTest, R7ImportOfFewerWeighingsThanRowsLeavesTheRemainingRowsBlank)
{
    auto* w = Open<TListN75>("R7");
    // Ten old rows against three weighings: after overwriting, rows 4 to 10 would still show old
    // wagons if the import did not blank them.
    FillRows(2800, 1, 10);
    Answers = {cmNo};  // "~N~adpisz"
    w->ImportWierszy(Weighings(3));
    EXPECT_EQ(Pytania, 1);
    EXPECT_EQ(FilledRows(2800), 3);
    EXPECT_EQ(Text(2805, 3), Digits(3));
    // R7 stores the net mass as the weighing gives it, "58.500", while the tare number 21.4 is
    // written with two decimals.
    EXPECT_EQ(Text(2811, 3), QStringLiteral("58.500"));
    EXPECT_EQ(Text(2812, 3), QStringLiteral("21.40"));
    EXPECT_EQ(Text(2802, 1), QStringLiteral("19.12.2026"));
    for (int i = 4; i <= 10; ++i)
        EXPECT_TRUE(Text(2800, i).trimmed().isEmpty()) << i;
    // the row masses: tonnes × 1000, an empty row -2000, a text -1000
    EXPECT_EQ(w->MasaWiersza(1, *w->GetDokument()), 58500);
    EXPECT_EQ(w->MasaWiersza(4, *w->GetDokument()), -2000);
    // Row 5 was blanked by the import and would give -2000. The unreadable text moves it to -1000,
    // so the two negative codes keep an empty row apart from a faulty one.
    Set(2811, 5, QStringLiteral("abc"));
    EXPECT_EQ(w->MasaWiersza(5, *w->GetDokument()), -1000);
}

TEST_F(ListsTest, TheImportQuestionAppendsOverwritesOrLeavesTheList)
{
    // Four old rows meet three new ones. Yes appends: 4 + 3 = 7 filled, the first new one in row
    // 5. No overwrites: 3 filled from row 1, the fourth old row blanked. Cancel keeps the 4, and a
    // firstNew of 0 says that there is no new row to look for.
    struct Case {
        uint32_t answer;
        int filled, firstNew;
    } cases[] = {{cmYes, 7, 5}, {cmNo, 3, 1}, {cmCancel, 4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        auto* w = Open<TListN74>("R27");
        FillRows(372, 1, 4);
        Answers = {c.answer};
        Pytania = 0;
        w->ImportWierszy(Weighings(3));
        EXPECT_EQ(Pytania, 1);
        EXPECT_EQ(FilledRows(372), c.filled);
        if (c.firstNew > 0) {
            EXPECT_EQ(Text(372, c.firstNew), Digits(1));
        } else {
            // FillRows wrote "415166500015 OLD", of which box 372 gives back only the wagon
            // number.
            EXPECT_EQ(Text(372, 1), QStringLiteral("415166500015")) << "the old rows stay";
            EXPECT_TRUE(Text(364, 3).isEmpty()) << "nothing written";
        }
        // Each case needs a list of its own, because the rows left by one answer would change the
        // counts of the next.
        Okno->Free();
        Okno = nullptr;
    }
}

TEST_F(ListsTest, R27DocumentsTakeTheRowsOfTheRowCountServiceAndAFullListGoesOnInANewDocument)
{
    auto* w = Open<TListN74>("R27");
    EXPECT_EQ(w->WierszyNaDokument(), 31);
    // 33 weighings fill the 31 rows of the first document and leave 2 for a second. Row 2 of
    // document index 1 therefore holds weighing 33, and the second header gets its date as well.
    w->ImportWierszy(Weighings(33));
    ASSERT_EQ(w->Documents()->GetCount(), 2);
    EXPECT_EQ(FilledRows(372, 0), 31);
    EXPECT_EQ(FilledRows(372, 1), 2);
    EXPECT_EQ(Text(372, 2, 1), Digits(33));
    EXPECT_EQ(Text(364, 3, 1), QStringLiteral("19.12.2026"));

    // a full document is kept: no question, the weighings go after it
    w->UstawIndeksDokumentu(0);
    Pytania = 0;
    w->ImportWierszy(Weighings(1));
    EXPECT_EQ(Pytania, 0);
    ASSERT_EQ(w->Documents()->GetCount(), 3);
    EXPECT_EQ(FilledRows(372, 0), 31);
    EXPECT_EQ(FilledRows(372, 2), 1);

    // without a limit (the graphical sheet) every line of 368 is a row
    ServiceLocator::GetService<IDokR27WagonyMaksIlosc>();
    // The new registration answers -1 from here on. The list is opened again so that it works with
    // that answer, and the rows then follow the size of group 368.
    GlobalContainer().RegisterInstance<IDokR27WagonyMaksIlosc>(IPtr<IDokR27WagonyMaksIlosc>(new TLiczbaWierszy(-1)));
    Okno->Free();
    auto* bez = Open<TListN74>("R27");
    EXPECT_EQ(bez->WierszyNaDokument(), bez->GroupElemCount(368));
}

TEST_F(ListsTest, TheImportTemplateGivesTheHeaderOfEveryNewDocument)
{
    auto* w = Open<TListN74>("R27");
    IPtr<TWazeniaTestowe> dialog(new TWazeniaTestowe);
    // One weighing more than a document holds, so the header has to be written twice.
    dialog->Wynik = Weighings(32);
    // The number reaches the import only through the dialog's result, so this test calls
    // ImportWazen and not ImportWierszy.
    dialog->Wynik.SzablonImportu = 5;
    GlobalContainer().RegisterInstance<IRvWazeniaDialog>(IPtr<IRvWazeniaDialog>(dialog.get()));
    int made = 0;
    // Called by the import to get a form with the template's header. The counter shows that one
    // form serves both documents.
    w->FormaSzablonu = [&]() -> TListN* {
        ++made;
        IPtr<IRvDocumentPrintStructures> s(new TRvDocumentPrintStructures({}, {}, {}, Opcje.get()));
        auto* t = new TListN74(true, Book("R27"), s);
        int idx = 0;
        for (auto [g, n, text] : {std::tuple{360, 1, "27/2026/1"}, std::tuple{361, 1, "Huta Północ"},
                                  std::tuple{426, 1, "Zofia Wiśniewska"}, std::tuple{364, 1, "01.01.2020"}}) {
            // FindElem delivers the index that PutElemText needs, so the two calls belong together
            // in this order.
            t->FindElem(g, n, &idx);
            t->PutElemText(*t->GetDokument(), QString::fromUtf8(text), idx);
        }
        t->LoadDocument();
        return t;
    };
    w->ImportWazen();
    EXPECT_EQ(made, 1);
    ASSERT_EQ(w->Documents()->GetCount(), 2);
    for (int doc : {0, 1}) {
        SCOPED_TRACE(doc);
        EXPECT_EQ(Text(360, 1, doc), QStringLiteral("27/2026/1"));
        EXPECT_EQ(Text(361, 1, doc), QStringLiteral("Huta Północ"));
        EXPECT_EQ(Text(426, 1, doc), QStringLiteral("Zofia Wiśniewska"));
        EXPECT_TRUE(Text(364, 1, doc).isEmpty()) << "364 is not a header group of the template";
        EXPECT_EQ(Text(364, 3, doc), QStringLiteral("19.12.2026"));
    }
    // without the template's file the header stays as it is
    QFile::remove(QString::fromLocal8Bit(qgetenv("HB_APPDIR")) + QStringLiteral("/Maski/R27IMPOR.TXT"));
    Okno->Free();
    w = Open<TListN74>("R27");
    // The dialog still names template 5, but with the file deleted this callback is not reached
    // and made stays at 1. The weighings are imported all the same, only without the header texts.
    w->FormaSzablonu = [&]() -> TListN* {
        ++made;
        return nullptr;
    };
    w->ImportWazen();
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(Text(360, 1, 0).isEmpty());
    EXPECT_EQ(Text(372, 1, 0), Digits(1));
}

TEST_F(ListsTest, TheDirectionChoiceWritesTheStationWhereTheFocusStands)
{
    const TR5Bufor kierunek{QStringLiteral("Kraków Płaszów"), QStringLiteral("123"), QStringLiteral("330019"),
                            QStringLiteral("DK"), QStringLiteral("22")};
    // The ASSERT leaves only this lambda, not the test. A cursor position may be given only for
    // boxes that are input lines, because the cast is not checked.
    auto focus = [this](int g, int n, int cur = -1) {
        TView* v = Okno->ElemViewAt(g, n);
        ASSERT_NE(v, nullptr);
        v->Select();
        if (cur >= 0)
            static_cast<TInputLine*>(v)->CurPos = cur;
    };
    auto command = [this] {
        TEvent e;
        e.What = evCommand;
        e.Command = 166;
        Okno->HandleEvent(e);
        // The choice is written into the controls. Text reads the document, so they have to be
        // stored before the checks.
        Okno->StoreDocument();
    };
    auto* r7 = Open<TListN75>("R7");
    r7->R5Dialog = [&] { return std::optional<TR5Bufor>(kierunek); };
    focus(2803, 1);
    command();
    EXPECT_EQ(Text(2803), QStringLiteral("Kraków Płaszów"));
    // in a row: the destination part (from character 42) of row 3 and the
    // direction number behind it
    focus(2800, 3, 45);
    command();
    EXPECT_EQ(Text(2815, 3), QStringLiteral("Kraków Płaszów"));
    EXPECT_EQ(Text(2816, 3).trimmed(), QStringLiteral("123"));
    // Neither the neighbouring part of the row nor the row above may receive anything. The cursor
    // at 45 lies in the destination part, and that alone decides which boxes are written.
    EXPECT_TRUE(Text(2814, 3).isEmpty());
    EXPECT_TRUE(Text(2815, 2).isEmpty());
    // the cursor on the wagon number: nothing happens
    focus(2800, 5, 2);
    command();
    // Position 2 is inside the wagon number, before the destination part, so the direction has no
    // place to go and the row stays blank.
    EXPECT_TRUE(Text(2800, 5).trimmed().isEmpty());
    Okno->Free();

    auto* r27 = Open<TListN74>("R27");
    r27->R5Dialog = [&] { return std::optional<TR5Bufor>(kierunek); };
    // Longer than the new name on purpose: without the clearing, the tail of the old name would
    // remain behind it.
    Set(361, 1, QStringLiteral("Stara stacja o długiej nazwie"));
    Okno->LoadDocument();
    focus(361, 1);
    command();
    EXPECT_EQ(Text(361), QStringLiteral("Kraków Płaszów")) << "the group is cleared first";
    Okno->Free();

    auto* r28 = Open<TListN8>("R28");
    r28->R5Dialog = [&] { return std::optional<TR5Bufor>(kierunek); };
    focus(351, 1);
    command();
    EXPECT_EQ(Text(351), QStringLiteral("Kraków Płaszów"));
    EXPECT_EQ(r28->MasaWiersza(1, *r28->GetDokument()), 7);
}

// ---------------------------------------------------------------- appearance

TEST_F(ListsTest, TheAppearanceDialogsAreTheirSections)
{
    for (auto [blok, rozmiar, fields] : {std::tuple{bdWidokR274, 632, TWidokR274::Pola()},
                                      std::tuple{bdWidokR28, 568, TWidokR28::Pola()}}) {
        SCOPED_TRACE(rozmiar);
        EXPECT_EQ(BlokOpis(blok).Rozmiar, rozmiar);
        // The cast gives both branches of the conditional one type, since pointers to two
        // unrelated dialog classes have none in common.
        TDialog* d = blok == bdWidokR274 ? static_cast<TDialog*>(new TWygladR274Dialog) : new TWygladR28Dialog;
        // SetData and GetData below work on plain pointers to buffers of this size. A dialog with
        // a larger record would read and write past their end.
        EXPECT_EQ(d->DataSize(), rozmiar);
        // every byte survives the round trip through the controls
        std::vector<uint8_t> in(static_cast<size_t>(rozmiar));
        // This is a view over the vector, so every SetTekst changes the bytes of in directly.
        auto w = TBlokWidok(std::span<uint8_t>(in));
        // The elements of a text array get different values, 10, 11 and so on, so that two
        // controls in the wrong order change the bytes.
        for (const TPoleWidoku& f : fields) {
            if (f.Rodzaj == TRodzajPola::Tekst)
                w.SetTekst(f, QStringLiteral("7"));
            if (f.Rodzaj == TRodzajPola::Teksty)
                for (int i = 0; i < f.Ile; ++i)
                    w.SetTekst(f, QString::number(10 + i), i);
        }
        // The first word of the section is the page the dialog opens on.
        w.SetU16At(0, 2);
        const int ox = blok == bdWidokR274 ? TWidokR274::OffsetY1.Off : TWidokR28::OffsetY1.Off;
        // A negative offset as a 32-bit little-endian number: -10 is FFFFFFF6, hence F6 followed
        // by three bytes FF. It shows that the sign survives the control.
        in[size_t(ox)] = 0xF6;  // -10
        in[size_t(ox + 1)] = in[size_t(ox + 2)] = in[size_t(ox + 3)] = 0xFF;
        d->SetData(in.data());
        std::vector<uint8_t> out(static_cast<size_t>(rozmiar));
        d->GetData(out.data());
        EXPECT_EQ(out, in);
        d->Free();
    }
}

TEST_F(ListsTest, R27EmptyAndLoadedCountsExcludeEachOther)
{
    auto* d = new TWygladR274Dialog;
    std::vector<TOpcjeWykluczajace*> groups;
    d->ForEach([&](TView* v) {
        if (auto* g = dynamic_cast<TOpcjeWykluczajace*>(v))
            groups.push_back(g);
    });
    ASSERT_EQ(groups.size(), 3u) << "DezadaRira, PKP and user tabs";
    TOpcjeWykluczajace* g = groups[0];
    // Value holds one bit for each option. Options 1 and 2 exclude each other: from 2, pressing 2
    // gives 4. If both are set, as in 6, pressing one only turns it off, so 6 and press 1 leave 4.
    // Option 0 is independent: 1 and press 2 give 5, and pressing 0 then gives 4.
    struct Step {
        uint32_t before;
        int press;
        uint32_t after;
    } steps[] = {{0, 1, 2}, {2, 2, 4}, {4, 1, 2}, {6, 1, 4}, {6, 2, 2}, {1, 2, 5}, {5, 0, 4}, {0, 2, 4}};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.before) + " " + std::to_string(s.press));
        g->Value = s.before;
        g->Press(s.press);
        EXPECT_EQ(g->Value, s.after);
    }
    d->Free();
}

TEST_F(ListsTest, Commands2410And2409OpenTheListDialogsOverTheirSections)
{
    RegisterRvWygladR27();
    // The page differs between the two passes, 1 and 3, so a dialog that opened on a fixed page
    // would fail one of them.
    for (auto [id, blok, page] : {std::tuple{17, bdWidokR274, 1}, std::tuple{18, bdWidokR28, 3}}) {
        ASSERT_TRUE(GlobalContainer().HasServiceId(RvWygladDialogId(id))) << id;
        const bool r27 = blok == bdWidokR274;
        const uint16_t opcje = 5;
        // Points into the parameter block itself, so the check after the call sees what was
        // written back and not a copy.
        uint8_t* sekcja = Params->Blok(blok).data();
        // Takes the place of running the dialog on screen. It receives the dialog with its record
        // and size, changes the record as a user would, frees the dialog and answers OK.
        auto uruchom = [&](TDialog* d, void* rec, size_t size) -> uint32_t {
            EXPECT_EQ(size_t(d->DataSize()), size);
            d->GetData(rec);
            EXPECT_EQ(reinterpret_cast<uint8_t*>(rec)[0], page) << "opens on the sheet's page";
            // the user ticks options 0 and 2 of the PKP tab
            auto* bytes = reinterpret_cast<uint8_t*>(rec);
            const int off = r27 ? TWidokR274::Opcje2.Off : TWidokR28::Opcje2.Off;
            // 5 is binary 101, that is options 0 and 2. It is written after GetData, which would
            // otherwise overwrite it with the state of the controls.
            bytes[off] = uint8_t(opcje);
            d->Free();
            return cmOK;
        };
        EXPECT_TRUE(r27 ? RvWygladR274(*Params, page, uruchom) : RvWygladR28(*Params, page, uruchom));
        const int off = r27 ? TWidokR274::Opcje2.Off : TWidokR28::Opcje2.Off;
        // The ticked options have travelled from the record into the section, which happens only
        // after the callback has answered cmOK.
        EXPECT_EQ(sekcja[off], opcje);
        EXPECT_TRUE(Params->Zmieniony());
    }
}

}  // namespace
