// The LP note: its print steps over the test kind LPT (every box the step
// table names), copy numbers and page ranges, the blank-paper print, the
// note numbering and the take-over of weighings.

#include "PrnFixture.h"

#include "editor/printing/forms/uListN1.h"

#include <QRegularExpression>

namespace {

using namespace tv;

// Opens an LP window over a workbook and turns its printer log into something a test can compare.
// The log is a list of tokens: G with a column for a goto, texts in single quotes, and short codes
// for fonts and line ends.
class LpTest : public PrnTest {
protected:
    TListN1* OpenLp(const QString& kind = QStringLiteral("LPT"), int documents = 1)
    {
        auto wb = std::make_unique<TRvDokSkoroszyt>();
        wb->SetDokumentyDane(ServiceLocator::GetService<IRvDocumentStructFactory>()->CreateStruct(kind));
        wb->SetDokumentyId(kind);
        IPtr<IRvDocumentPrintStructures> s(new TRvDocumentPrintStructures({}, {}, {}, Opcje.get()));
        auto* w = new TListN1(true, std::move(wb), s);
        // Messages are collected and answered from Answers, or with OK once that list is empty.
        // Tests that expect none check that Messages stayed empty.
        w->Komunikat = [this](const QString& t, uint32_t) {
            Messages << t;
            return Answers.isEmpty() ? uint32_t(cmOK) : Answers.takeFirst();
        };
        Okno = w;
        DeskTop->Insert(Okno);
        Okno->Select();
        // Adds empty notes until the workbook has the wanted number, for the tests of copy numbers
        // and note numbering.
        while (w->Documents()->GetCount() < documents)
            w->Documents()->AddNew();
        return w;
    }
    TListN1* Lp() { return static_cast<TListN1*>(Okno); }
    // A view over the parameters and not a copy, so a setting made through it applies to the
    // prints that follow.
    TWidokLP Section() { return Params->Widok<TWidokLP>(bdWidokLP); }
    // The texts printed after the goto to a column, up to the next goto.
    static QString After(const QStringList& log, const QString& go, int skip = 0)
    {
        int i = int(log.indexOf(go));
        while (i >= 0 && skip-- > 0)
            i = int(log.indexOf(go, i + 1));
        if (i < 0)
            return QStringLiteral("<no %1>").arg(go);
        QString t;
        // A printed text that begins with G does not end the search, because texts start with
        // their quote. The quotes are cut off before the pieces are joined, so "'1'" and "' '"
        // become "1 ".
        for (++i; i < log.size() && !log[i].startsWith(u'G'); ++i)
            if (log[i].startsWith(u'\''))
                t += log[i].mid(1, log[i].size() - 2);
        return t;
    }
    QStringList PrintAll()
    {
        // Emptied first, so that the tokens of opening the window or of an earlier print do not
        // get into the result.
        Log().clear();
        Lp()->DrukujNaFormularzu(rdWszystkie);
        return Take();
    }
};


TEST_F(LpTest, TheSectionIsOneTableOf775Bytes)
{
    EXPECT_EQ(BlokOpis(bdWidokLP).Rozmiar, 775);
    // Each field has to begin where the one before it ends, which rules out gaps and overlaps at
    // once. The last end must then equal the size of the block.
    int end = 0;
    for (const TPoleWidoku& f : TWidokLP::Pola()) {
        EXPECT_EQ(f.Off, end) << f.Nazwa << " follows the field before it";
        end = f.Koniec();
    }
    EXPECT_EQ(end, 775);
}

TEST_F(LpTest, LoadLimitDigitsGoToTheirColumnsWithACommaAfterTheSecond)
{
    SetSheet(raBD);
    struct Case {
        int font4;
        QString value;
        QStringList tokens;
    };
    // The second digit and its comma share a goto. In font 0 they start one column earlier, at 53
    // and not 54, while the third digit keeps 57. A value with a letter, such as "22A", gets no
    // comma.
    const std::vector<Case> cases{
        {2, "225", {"G51", "C", "'2'", "CR", "G54", "C", "'2'", "C", "','", "CR", "G57", "C", "'5'", "CR"}},
        {0, "225", {"G51", "P", "'2'", "CR", "G53", "P", "'2'", "C", "','", "CR", "G57", "P", "'5'", "CR"}},
        {2, "22A", {"G51", "C", "'2'", "CR", "G54", "C", "'2'", "CR", "G57", "C", "'A'", "CR"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString() + " font " + std::to_string(c.font4));
        Section().SetU16(TWidokLP::Czcionki1, uint16_t(c.font4), 3);
        TListN1* w = OpenLp();
        Set(1016, 1, c.value);
        const QStringList log = PrintAll();
        const int from = int(log.indexOf(QStringLiteral("G51")));
        // Without this stop a print that never reaches column 51 would go on with -1 as the start
        // of the slice.
        ASSERT_GE(from, 0);
        EXPECT_EQ(log.mid(from, c.tokens.size()), c.tokens);
        Okno->Free();
        Okno = nullptr;
        (void)w;
    }
}

TEST_F(LpTest, MassesFiveDigitsAsANumberLongerOnesAsTyped)
{
    SetSheet(raBD);
    TListN1* w = OpenLp();
    // Five characters are printed spaced from column 113. Blanks keep their digit places: "  345"
    // has two empty places, each with its separator, so four blanks stand before the 3. Seven
    // characters do not fit that pattern and go unspaced from column 114.
    Set(1020, 1, QStringLiteral("12345"));
    EXPECT_EQ(After(PrintAll(), QStringLiteral("G113")), QStringLiteral("1 2 3 4 5"));
    Set(1020, 1, QStringLiteral("  345"));
    EXPECT_EQ(After(PrintAll(), QStringLiteral("G113")), QStringLiteral("    3 4 5"));
    Set(1020, 1, QStringLiteral("1234567"));
    EXPECT_EQ(After(PrintAll(), QStringLiteral("G114")), QStringLiteral("1234567"));
    (void)w;
}

TEST_F(LpTest, RegonBySheetLengthAndPattern)
{
    struct Case {
        TRodzajWydruku sheet;
        uint16_t regon;    // 0 nine characters, 1 fourteen
        uint16_t pattern;  // form pattern
        QString value;
        QString column;
        QString printed;
    };
    // Four routes: "12345" is filled with zeros to 14 digits and spaced from column 39; pattern 0
    // starts the 14 digits at column 48; the nine-character setting prints the text as typed,
    // dashes included; on the raPKP sheet the blanks are dropped and nine digits remain, although
    // the setting says fourteen.
    const std::vector<Case> cases{
        {raBD, 1, 2, "12345", "G39", "1 2 3 4 5 0 0 0 0 0 0 0 0 0"},
        {raBD, 1, 0, "12345678901234", "G48", "1 2 3 4 5 6 7 8 9 0 1 2 3 4"},
        {raBD, 0, 2, "123-456-789", "G56", "123-456-789"},
        {raPKP, 1, 2, "123 456 789", "G57", "1 2 3 4 5 6 7 8 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        SetSheet(c.sheet);
        Section().SetU16(TWidokLP::Regon, c.regon);
        Section().SetU16(TWidokLP::Formularz, c.pattern);
        OpenLp();
        Set(1003, 7, c.value);
        // DrukujRegon is called directly, so the log is emptied just before it and holds this one
        // field alone.
        Log().clear();
        Lp()->DrukujRegon(*Lp()->GetDokument());
        EXPECT_EQ(After(Take(), c.column), c.printed);
        Okno->Free();
        Okno = nullptr;
    }
}

TEST_F(LpTest, TheLastWagonRowsBecomeUnitRows)
{
    SetSheet(raBD);
    TListN1* w = OpenLp();
    // Every row gets both a wagon and a unit text, so the print really has to choose between them.
    for (int j = 1; j <= 4; ++j) {
        Set(1030, j, QStringLiteral("W%1").arg(j));
        Set(1042, j, QStringLiteral("UTI%1").arg(j));
        Set(1043, j, QStringLiteral("S%1").arg(j));
    }
    // Two of the four rows become units, counted from the end: rows 1 and 2 print W1 and W2, rows
    // 3 and 4 print UTI3 and UTI4. The quotes in the search texts make sure that a whole text is
    // matched.
    Set(1049, 1, QStringLiteral("2"));
    QString printed = PrintAll().join(u' ');
    for (const char* t : {"'W1'", "'W2'", "'UTI3'", "'UTI4'"})
        EXPECT_TRUE(printed.contains(QLatin1String(t))) << t;
    for (const char* t : {"'W3'", "'W4'", "'UTI1'", "'S3'"})
        EXPECT_FALSE(printed.contains(QLatin1String(t))) << t;
    // 1048 above 0: the detailed unit rows
    Set(1048, 1, QStringLiteral("1"));
    printed = PrintAll().join(u' ');
    EXPECT_TRUE(printed.contains(QStringLiteral("'S3'")));
    EXPECT_FALSE(printed.contains(QStringLiteral("'UTI3'")));
    (void)w;
}

TEST_F(LpTest, CopyNumbersCountTheWorkbookPlusOne)
{
    SetSheet(raBD);
    SetEntry(raBD, 20, 1);
    SetEntry(raBD, TBlokArkusze::wOpcje, 1);
    OpenLp(QStringLiteral("LPT"), 3);
    auto numbers = [this] {
        Lp()->Drukuj(rdWszystkie);
        QStringList n;
        // Matches only a whole text such as '001/004', so other printed numbers are not taken for
        // copy numbers.
        static const QRegularExpression re(QStringLiteral("^'(\\d{3}/\\d{3})'$"));
        for (const QString& t : Take())
            if (auto m = re.match(t); m.hasMatch())
                n << m.captured(1);
        return n;
    };
    // Three notes in the workbook make the total 3 + 1 = 4.
    EXPECT_EQ(numbers(), QStringList({"001/004", "002/004", "003/004"}));
    auto w = Params->Widok<TBlokArkusze>(bdArkusze);
    // The range limits which notes are printed but does not renumber them: the second note stays
    // 002, and the total remains 004.
    w.SetTekstAt(TBlokArkusze::Wpis(0, TBlokArkusze::wStronaPierwsza), 3, QStringLiteral("2"));
    w.SetTekstAt(TBlokArkusze::Wpis(0, TBlokArkusze::wStronaOstatnia), 3, QStringLiteral("3"));
    EXPECT_EQ(numbers(), QStringList({"002/004", "003/004"}));
    // the current document alone: no copy number, whatever the range
    Lp()->Drukuj(rdBiezacy);
    EXPECT_EQ(Take().filter(QRegularExpression(QStringLiteral("/\\d{3}'$"))), QStringList());
    // copies: each with its top positioning and form feed
    w.SetTekstAt(TBlokArkusze::Wpis(0, TBlokArkusze::wKopie), 3, QStringLiteral("2"));
    Lp()->Drukuj(rdBiezacy);
    const QStringList log = Take();
    // Two copies give two form feeds but three PL8/0: one at the start of the job and one for each
    // copy.
    EXPECT_EQ(log.count(QStringLiteral("FF")), 2);
    EXPECT_EQ(log.count(QStringLiteral("PL8/0")), 3) << "at the start and before each copy";
}

TEST_F(LpTest, BlankPaperFillsTheTemplateAndMarksTheTare)
{
    SetSheet(raClean);
    SetEntry(raClean, 20, 1);
    OpenLp();
    struct Case {
        QString z, s;
        QString mark;
    };
    // The printed word depends on the two boxes together. Only 1053 gives "sprawdz", only 1054 or
    // neither gives "z belki", and both give seven blanks, which keep the bracket at its width.
    for (const Case& c : std::vector<Case>{{"XXXX", "", "sprawdz"}, {"", "XXXX", "z belki"}, {"", "", "z belki"},
                                           {"XXXX", "XXXX", "       "}}) {
        Set(1053, 1, c.z);
        Set(1054, 1, c.s);
        // The manager goes on collecting steps from print to print, so they are emptied for each
        // case.
        Manager->Steps.clear();
        Lp()->Drukuj(rdBiezacy);
        const QStringList log = Take();
        EXPECT_TRUE(log.contains(QStringLiteral("'Tara wagonu ustalona:                        [%1]'").arg(c.mark)))
            << c.mark.toStdString();
        EXPECT_EQ(Manager->Steps, QStringList({"begin", "process", "end", "print"}));
        EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
    }
}

TEST_F(LpTest, NotesAreNumberedFromTheCurrentOne)
{
    TListN1* w = OpenLp(QStringLiteral("LPT"), 6);
    // The last note gets a text that is no number, to show that numbering leaves such a box alone.
    Set(1012, 4, QStringLiteral("Kutno"), w->Documents()->GetItems(5));
    w->UstawIndeksDokumentu(2);
    // The current note has no number yet, so the dialog is offered 0. It answers 7 as the first
    // number to give out.
    w->NumerujDialog = [](int biezacy) {
        EXPECT_EQ(biezacy, 0);
        return 7;
    };
    w->NumerujListy();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Text(1012, 4, i), i < 2 ? QString() : QStringLiteral("     %1").arg(i + 5, 5, 10, QLatin1Char('0')));
    EXPECT_EQ(Text(1012, 4, 5), QStringLiteral("Kutno")) << "a box holding another text keeps it";

    struct Read {
        QString text;
        int number;
    };
    // Five digits are needed. A blank between them is skipped, so "00 041" reads as 41, while four
    // digits or a letter give -1.
    for (const Read& r : std::vector<Read>{{"00 041", 41}, {"  1234", -1}, {"12A45", -1}, {"00007", 7}}) {
        Set(1012, 4, r.text);
        EXPECT_EQ(w->NumerListu(*w->GetDokument()), r.number) << r.text.toStdString();
    }

    // moving past the last note with automatic edit on numbers the new one
    auto e = Params->Widok<TBlokEdytor>(bdEdytor);
    e.SetBitAt(TBlokEdytor::Dodatki.Off, 1, true);
    w->UstawIndeksDokumentu(5);
    Set(1012, 4, QStringLiteral("00041"));
    // Brings the number just set into the controls as well, before the window moves on from this
    // note.
    w->LoadDocument();
    // Index 5 is the last of six notes, so the step creates a seventh and numbers it 41 + 1 = 42.
    w->DokumentNastepny(false, false);
    EXPECT_EQ(w->Documents()->GetCount(), 7);
    EXPECT_EQ(Text(1012, 4), QStringLiteral("     00042"));
    // with the clearing of new notes on: no number of its own
    e.SetBitAt(TBlokEdytor::Dodatki.Off, 0, true);
    w->DokumentNastepny(false, false);
    EXPECT_EQ(w->Documents()->GetCount(), 8);
    EXPECT_NE(Text(1012, 4), QStringLiteral("     00043"));
}

TEST_F(LpTest, WeighingsBecomeOneNoteEach)
{
    TListN1* w = OpenLp();
    TWynikWazenia wynik;
    wynik.Pola.set();
    // The same row layout as in the lists, with offsets counted from 0: axles at 42, net mass at
    // 45 and load limit at 52.
    auto row = [](const QString& wagon, const QString& osie, const QString& netto, const QString& granica) {
        QString t(60, u' ');
        t.replace(5, wagon.size(), wagon);
        t.replace(42, 2, osie);
        t.replace(45, netto.size(), netto);
        t.replace(52, granica.size(), granica);
        return t;
    };
    wynik.Wiersze.push_back({row(QStringLiteral("31-51-665-1234-5"), QStringLiteral("04"), QStringLiteral("58.500"),
                                 QStringLiteral("22.5")),
                             21.4, QString(), QString(), QStringLiteral("Odbiorca A")});
    wynik.Wiersze.push_back({row(QStringLiteral("31-51-665-9999-0"), QStringLiteral("02"), QStringLiteral("0.400"),
                                 QString()),
                             0, QStringLiteral("19,8"), QString(), QString()});
    w->ImportWierszy(wynik);
    ASSERT_EQ(w->Documents()->GetCount(), 2);
    // The dashes and the check digit are dropped: "31-51-665-1234-5" leaves eleven digits.
    EXPECT_EQ(Text(1014, 1, 0), QStringLiteral("31516651234"));
    EXPECT_EQ(Text(1002, 1, 0), QStringLiteral("01"));
    // Tonnes become kilograms, right-aligned: 21.4 gives " 21400" in six places, and the net mass
    // 58.500 gives "  58500" in seven. The weighed tare is marked in 1053, one taken from the
    // inscription in 1054.
    EXPECT_EQ(Text(1015, 1, 0), QStringLiteral(" 21400"));
    EXPECT_EQ(Text(1053, 1, 0), QStringLiteral("XXXX"));
    // The load limit 22.5 is stored without its point, as the three digits that the print spreads
    // over its columns.
    EXPECT_EQ(Text(1016, 1, 0), QStringLiteral("225"));
    EXPECT_EQ(Text(1017, 1, 0), QStringLiteral("04"));
    EXPECT_EQ(Text(1020, 1, 0), QStringLiteral("  58500"));
    EXPECT_EQ(Text(1004, 1, 0), QStringLiteral("Odbiorca A"));
    // the second: tare from the inscription, a net mass not above 1 t
    EXPECT_EQ(Text(1015, 1, 1), QStringLiteral("19800"));
    EXPECT_EQ(Text(1054, 1, 1), QStringLiteral("XXXX"));
    EXPECT_EQ(Text(1053, 1, 1), QString());
    EXPECT_EQ(Text(1020, 1, 1), QString());
}

TEST_F(LpTest, TheShippedLayoutPrintsTheBoxesItHas)
{
    SetSheet(raBD);
    SetEntry(raBD, 20, 1);
    TListN1* w = OpenLp(QStringLiteral("LP"));
    Set(1012, 1, QStringLiteral("320101"));
    Set(1000, 1, QStringLiteral("Szczecin"));
    w->Drukuj(rdWszystkie);
    const QStringList log = Take();
    EXPECT_EQ(After(log, QStringLiteral("G103")), QStringLiteral("Szczecin"));
    // One note in the workbook, one form feed: the shipped layout ends the page exactly once.
    EXPECT_EQ(log.count(QStringLiteral("FF")), 1);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
}

// A shipped consignor line (40 characters) ends where the consignee's
// column begins: 43 pica condensed columns from column 40 hold the whole
// line, Elite and Pica are cut to the columns in their characters.
TEST_F(LpTest, TheShippedConsignorIsCutBeforeTheConsigneesColumn)
{
    // Longer than the box holds in any of the fonts, so the printed length shows the cut.
    const QString dlugi(80, u'x');
    // At the usual pitches of about 17, 12 and 10 characters to the inch, 43 condensed columns are
    // some 2.5 inches, which is 30 characters in Elite and 25 in Pica. Condensed would have room
    // for 43, but the line itself ends at 40.
    for (auto [font, znaki] : {std::pair{2, 40}, std::pair{1, 30}, std::pair{0, 25}}) {
        SetSheet(raBD);
        SetEntry(raBD, 20, 1);
        Section().SetU16(TWidokLP::Czcionki1, uint16_t(font), 1);
        TListN1* w = OpenLp(QStringLiteral("LP"));
        Set(1003, 1, dlugi);
        w->Drukuj(rdWszystkie);
        EXPECT_EQ(After(Take(), QStringLiteral("G40")), dlugi.left(znaki)) << "font " << font;
        Okno->Free();
        Okno = nullptr;
    }
}

TEST_F(LpTest, TheShippedLayoutFillsTheBlankPaperTemplate)
{
    SetSheet(raClean);
    SetEntry(raClean, 20, 1);
    TListN1* w = OpenLp(QStringLiteral("LP"));
    Set(1003, 1, QStringLiteral("Zakłady Chemiczne"));
    Set(1014, 2, QStringLiteral("315166512345"));
    Set(1020, 2, QStringLiteral("58500"));
    w->Drukuj(rdBiezacy);
    const QStringList log = Take();
    EXPECT_TRUE(log.contains(QStringLiteral("'Nadawca:   Zakłady Chemiczne'"))) << log.join(u'|').toStdString();
    const QStringList row = log.filter(QStringLiteral("315166512345"));
    // Exactly one printed text may hold the wagon number. The net mass is then looked for in that
    // same text, which shows that both boxes of the row were filled into one template line.
    ASSERT_EQ(row.size(), 1);
    EXPECT_TRUE(row[0].startsWith(QStringLiteral("'315166512345")));
    EXPECT_EQ(row[0].indexOf(QStringLiteral("58500")), 34) << "column 34 behind the opening quote";
}

}  // namespace

// Command 166 asks for a direction once per command and writes its parts
// into the station boxes of the focused group; a cancelled choice writes
// nothing.
TEST_F(LpTest, TheChosenDirectionFillsTheFocusedStationGroup)
{
    TListN1* w = OpenLp();
    const TR5Bufor katowice{QStringLiteral("KATOWICE"), QStringLiteral("12-34"), QStringLiteral("123456"),
                            QStringLiteral("ZLK"), QStringLiteral("22,5")};
    int asked = 0;
    // Empty at first, which stands for a cancelled choice. The callback reads it by reference, so
    // the test can change the answer between commands.
    std::optional<TR5Bufor> answer;
    w->R5Dialog = [&] {
        ++asked;
        return answer;
    };
    const auto command = [w] {
        // what the user does between two commands reaches the window first
        TEvent idle{};
        idle.What = evNothing;
        w->HandleEvent(idle);
        TEvent e{};
        e.What = evCommand;
        e.Command = cmKierunekR5;
        w->HandleEvent(e);
        // The command counts as handled even if the choice was cancelled, so it is not passed on
        // to another view.
        EXPECT_EQ(e.What, uint32_t(evNothing));
        w->StoreDocument();
    };
    ASSERT_NE(Control(1012, 2), nullptr);
    // The focus decides which group is written. It stays here for all three commands.
    Control(1012, 2)->Focus();
    command();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(Text(1012, 2).isEmpty() && Text(1012, 1).isEmpty()) << "a cancelled choice writes nothing";

    answer = katowice;
    command();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Text(1012, 2).trimmed(), R5Czesc(katowice, 1, false).trimmed()) << "the station name";
    // The dash of "12-34" is gone in the box, which holds 1234 behind a slash.
    EXPECT_TRUE(Text(1012, 1).trimmed().startsWith(QStringLiteral("51/1234"))) << "its number as the box holds it";

    // every command asks anew and replaces the group's station
    answer->NazwaStacji = QStringLiteral("GLIWICE");
    command();
    EXPECT_EQ(asked, 3);
    // GLIWICE is shorter than KATOWICE, so a name that was only written over the old one would
    // leave a letter behind.
    EXPECT_EQ(Text(1012, 2).trimmed(), QStringLiteral("GLIWICE"));
}
