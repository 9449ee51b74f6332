// The R16 label and the dispositions: the label's placements and large
// digits, its print and direction choice; the disposition's rows left out,
// its wagon numbers split after the chosen layout, its summaries and copy
// numbers, the set's print on blank paper whatever the sheet; the shared
// appearance section and its dialog.

#include "PrnFixture.h"

#include "editor/app/R5.h"
#include "editor/printing/forms/uListN1.h"
#include "editor/printing/forms/uListN13.h"
#include "editor/printing/forms/uListN14.h"
#include "editor/printing/forms/uListN9.h"
#include "editor/printing/forms/uWygladDysp.h"

namespace {

using namespace tv;

// Adds the R16 and disposition kinds to the print fixture. A test opens a form with Open, sets
// fields, calls LoadDocument, prints through Print and reads the tokens or, through Texts, just
// the printed strings. Close lets one test open several forms in turn.
class R16DispTest : public PrnTest {
protected:
    void SetUp() override
    {
        PrnTest::SetUp();
        // the kinds of this file, with their pictures and templates
        const QString app = QString::fromLocal8Bit(qgetenv("HB_APPDIR"));
        // QFile::copy creates no directories and replaces no existing file, so Maski must already
        // exist under the application directory. A template that a test removed is put back here
        // for the next one.
        for (const char* t : {"R16.TXT", "DYSPOZ.TXT", "DYSPZEST.TXT"})
            QFile::copy(QStringLiteral(RV_BUILD_DATA "/Maski/") + QLatin1String(t), app + QStringLiteral("/Maski/") + QLatin1String(t));
        for (auto [id, rodzaj] : {std::pair{"R16", "rjR16"}, std::pair{"Dyspozycja", "rjDyspozycja"},
                                  std::pair{"DyspozycjaZestaw", "rjZestDysp"}})
            DodajRodzaj(QLatin1String(id), QLatin1String(rodzaj), QLatin1String(id));
    }
    // Builds a one-document workbook of the kind id and hands it to a new form T, which takes it
    // over through std::move, so wb is empty afterwards. Okno then points at the form, which Close
    // and the fixture's helpers rely on.
    template <class T>
    T* Open(const char* id)
    {
        auto wb = std::make_unique<TRvDokSkoroszyt>();
        wb->SetDokumentyDane(ServiceLocator::GetService<IRvDocumentStructFactory>()->CreateStruct(QLatin1String(id)));
        wb->SetDokumentyId(QLatin1String(id));
        IPtr<IRvDocumentPrintStructures> s(new TRvDocumentPrintStructures({}, {}, {}, Opcje.get()));
        auto* w = new T(true, std::move(wb), s);
        // Messages are recorded and answered with cmOK, so no print waits for a user. The lambda
        // captures the fixture, so the form must not outlive the test.
        w->Komunikat = [this](const QString& t, uint32_t) {
            Messages << t;
            return uint32_t(cmOK);
        };
        Okno = w;
        DeskTop->Insert(Okno);
        Okno->Select();
        return w;
    }
    void Close()
    {
        Okno->Free();
        Okno = nullptr;
    }
    // Returns a view on the block in Params, so a write through the temporary, as in
    // Section().SetU16(...), still changes the settings the form prints with.
    TWidokDyspozycja Section() { return Params->Widok<TWidokDyspozycja>(bdWidokDyspozycja); }
    QStringList Print(TPrnLN* w, TRodzajDruku sposob = rdBiezacy)
    {
        // Drops what opening and filling the form may have queued, so the result holds the tokens
        // of this print alone.
        Log().clear();
        w->Drukuj(sposob);
        return Take();
    }
    // The texts printed, in order, without their quotes.
    static QStringList Texts(const QStringList& log)
    {
        QStringList t;
        for (const QString& s : log)
            if (s.startsWith(u'\''))
                t << s.mid(1, s.size() - 2);
        return t;
    }
};

// ---------------------------------------------------------------- R16

// A template of dots shows what each placement and large character wrote
// and what it left.
QStringList Kropki()
{
    return QStringList(32, QString(60, u'.'));
}

TEST_F(R16DispTest, LargeDigitsAreDrawnForDigitsOnly)
{
    struct Case {
        const char* kierunek;
        const char* drawn;  // per position: the digit drawn, '.' the template kept
    };
    // A character that is no digit leaves its place untouched: in "1 A/2" the blank, the A and the
    // slash keep the template, and just positions 1 and 5 are drawn.
    for (const Case& c : std::vector<Case>{{"12-34", "12.34"}, {"90817", "90817"}, {"1 A/2", "1...2"}, {"", "....."}}) {
        SCOPED_TRACE(c.kierunek);
        QStringList linie = Kropki();
        RvWypelnijNalepkeR16(linie, [&c](int g, int n) {
            // Only field 2 of group 1605 has a text, padded to the five positions of the large
            // digits; other fields come back empty.
            return g == 1605 && n == 2 ? QString::fromLatin1(c.kierunek).leftJustified(5, u' ') : QString();
        });
        // The first columns of the five places, counted from 1, hence the - 1 below. A place is
        // five wide, so the third ends at column 26 and the fourth starts at 38.
        static const int kolumny[5] = {6, 14, 22, 38, 46};
        for (int p = 0; p < 5; ++p) {
            QString narysowane;
            for (int r = 0; r < 5; ++r)
                narysowane += linie[3 + r].mid(kolumny[p] - 1, 5);
            const char d = c.drawn[p];
            EXPECT_EQ(narysowane, d == '.' ? QString(25, u'.') : RvTekst(3300 + (d - '0'))) << "position " << p;
        }
        // nothing outside the five places of lines 3-7 moves
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(linie[r], QString(60, u'.'));
        EXPECT_EQ(linie[3].mid(26, 11), QString(11, u'.')) << "between positions 2 and 3";
    }
    // the shipped patterns are the ten digits, five rows of five
    for (int d = 0; d < 10; ++d)
        EXPECT_EQ(RvTekst(3300 + d).size(), 25) << d;
}

TEST_F(R16DispTest, FieldsGoToTheirTemplateColumns)
{
    QStringList linie = Kropki();
    // Keys are group × 1000 + field number, so 1609005 is field 5 of group 1609. A key not listed
    // yields an empty text.
    const QMap<int, QString> pola{{1600001, QStringLiteral("338045501234")}, {1601001, QStringLiteral("12345")},
                                  {1603001, QStringLiteral("7  ")},          {1607001, QStringLiteral("51/123456")},
                                  {1608001, QStringLiteral("19122026")},     {1609005, QStringLiteral("Ostatnia")}};
    RvWypelnijNalepkeR16(linie, [&pola](int g, int n) { return pola.value(g * 1000 + n); });
    struct Case {
        int line, column;  // from 0 and from 1
        const char* text;
    };
    // The dots in the expected texts are template characters left alone, around a field and
    // between its groups. The twelve digits fall into 2, 2, 7 and 1, the date into 2, 2 and 4, and
    // 12345 into 2 and 3.
    for (const Case& c : std::vector<Case>{{11, 37, "..33.80.4550123.4.."},
                                           {12, 44, ".12.345."},
                                           {14, 47, ".7  ."},
                                           {24, 18, ".51/123456"},
                                           {25, 18, ".19.12.2026."},
                                           {30, 13, ".Ostatnia"}})
        EXPECT_EQ(linie[c.line].mid(c.column - 1, int(qstrlen(c.text))), QString::fromLatin1(c.text)) << c.line;
    // Unlike a large digit, an empty field here does overwrite the template: columns 14 to 53
    // become blanks and 54 to 60 keep their dots.
    EXPECT_EQ(linie[16].mid(13, 40), QString(40, u' ')) << "an empty field blanks its characters";
    EXPECT_EQ(linie[16].mid(53), QString(7, u'.'));
}

TEST_F(R16DispTest, TheLabelPrintsItsTemplateLinesWithDoubleHeightRows)
{
    SetSheet(raClean);
    auto* w = Open<TListN9>("R16");
    Set(1600, 1, QStringLiteral("338045501234"));
    Set(1605, 2, QStringLiteral("12-34"));
    w->LoadDocument();
    const QStringList log = Print(w);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
    const QStringList start = log.mid(0, 6);
    // The margin is worked out from the form's own LewyMargines, so the check holds whatever that
    // value is.
    EXPECT_EQ(start, (QStringList{"CB", "BI", "E", "B+", "LF37", QStringLiteral("MR%1").arg(w->LewyMargines() + 100)}));
    const QStringList t = Texts(log);
    // Stops the test before the lookups by index. Text n is template line n, counted from 0, so
    // t[11] is the wagon number line of the placement test.
    ASSERT_GE(t.size(), 32);
    EXPECT_TRUE(t[11].contains(QStringLiteral("33-80-4550123-4")));
    EXPECT_TRUE(t[3].contains(RvTekst(3301).left(5))) << "the top row of the large 1";
    // double height on lines 11-12 and 16-19 of the template
    auto before = [&log](int line) {
        // Starts at -1 so that the first text counts as 0. The result is the token right before
        // the text asked for, or an empty string if there is no such text.
        int n = -1;
        for (int i = 0; i < log.size(); ++i)
            if (log[i].startsWith(u'\'') && ++n == line)
                return log[i - 1];
        return QString();
    };
    EXPECT_EQ(before(11), "2H+");
    EXPECT_EQ(before(12), "2H-");
    EXPECT_EQ(before(16), "2H+");
    EXPECT_EQ(before(20), "2H-");
    EXPECT_EQ(before(13), "E") << "every line after CR LF, bold and elite";
    // The mode is switched once per block and not once per line, hence two tokens for the blocks
    // starting at 11 and 16.
    EXPECT_EQ(log.count("2H+"), 2);
    EXPECT_TRUE(t.last().startsWith(QStringLiteral("Railvantis wersja"))) << "the version footer";
    EXPECT_EQ(Manager->Steps, (QStringList{"begin", "process", "end", "print"}));
}

TEST_F(R16DispTest, AMissingTemplatePrintsNothing)
{
    SetSheet(raClean);
    // Has to come after SetUp, which copies the template in, and before the print that looks for
    // it.
    QFile::remove(QString::fromLocal8Bit(qgetenv("HB_APPDIR")) + QStringLiteral("/Maski/R16.TXT"));
    auto* w = Open<TListN9>("R16");
    const QStringList log = Print(w);
    EXPECT_EQ(Messages, QStringList{RvTekst(3033)});
    EXPECT_TRUE(Texts(log).isEmpty());
}

// The focused field decides where the direction goes. From 1604 the name goes to 1604/1 and the
// longer number, behind "51/", to 1607/1. From 1605 the name goes to 1605/1 and the five-digit
// number to 1605/2, the field the large digits are drawn from.
TEST_F(R16DispTest, TheChosenDirectionFillsTheLabelsStationGroup)
{
    auto* w = Open<TListN9>("R16");
    const TR5Bufor katowice{QStringLiteral("KATOWICE"), QStringLiteral("12345"), QStringLiteral("123456"),
                            QStringLiteral("ZLK"), QStringLiteral("22,5")};
    w->R5Dialog = [&] { return std::optional<TR5Bufor>(katowice); };
    // StoreDocument follows the command so that what the form took over is in the document before
    // the fields are compared.
    const auto command = [w] {
        TEvent idle{};
        idle.What = evNothing;
        w->HandleEvent(idle);
        TEvent e{};
        e.What = evCommand;
        e.Command = cmKierunekR5;
        w->HandleEvent(e);
        w->StoreDocument();
    };
    Control(1604, 1)->Focus();
    command();
    EXPECT_EQ(Text(1604, 1), QStringLiteral("KATOWICE"));
    EXPECT_EQ(Text(1607, 1), QStringLiteral("51/123456"));
    EXPECT_TRUE(Text(1605, 1).isEmpty());
    Control(1605, 1)->Focus();
    command();
    EXPECT_EQ(Text(1605, 1), QStringLiteral("KATOWICE"));
    EXPECT_EQ(Text(1605, 2), QStringLiteral("12345"));
    // the commands the label keeps and drops
    TCommandSet c;
    c.EnableCmd(162);
    // The whole range is enabled first, so a command missing afterwards was taken out by
    // GetCommands.
    for (uint32_t k = 162; k <= 181; ++k)
        c.EnableCmd(k);
    w->GetCommands(c);
    EXPECT_TRUE(c.Has(163));
    EXPECT_TRUE(c.Has(166));
    for (uint32_t k : {162u, 164u, 171u, 174u, 177u, 181u})
        EXPECT_FALSE(c.Has(k)) << k;
}

// ---------------------------------------------------------------- dispositions

TEST_F(R16DispTest, OnlyFilledRowsLeavesOutTheBlocksOfEmptyRows)
{
    SetSheet(raBD);
    struct Case {
        uint16_t drukuj;
        QList<int> printed;
    };
    // With 0, rows 1, 2 and 5 print because one field in each is filled, in three different
    // groups; the field number is the row. With 1 all ten rows print.
    for (const Case& c : std::vector<Case>{{0, {1, 2, 5}}, {1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}}) {
        SCOPED_TRACE(c.drukuj);
        Section().SetU16(TWidokDyspozycja::Drukuj, c.drukuj);
        auto* w = Open<TListN13>("Dyspozycja");
        Set(1903, 1, QStringLiteral("20.12.2026"));
        Set(1906, 2, QStringLiteral("Węgiel"));
        Set(1907, 5, QStringLiteral("Eaos        338045501234"));
        w->LoadDocument();
        const QStringList t = Texts(Print(w));
        QList<int> printed;
        for (int r = 1; r <= 10; ++r)
            if (t.contains(QStringLiteral("%1.").arg(r, 2)) || std::any_of(t.begin(), t.end(), [r](const QString& s) {
                    // Row numbers are right-aligned to two characters, " 1." to "10.", and may
                    // stand alone or begin a longer text.
                    return s.startsWith(QStringLiteral("%1.").arg(r, 2));
                }))
                printed << r;
        EXPECT_EQ(printed, c.printed);
        // One wagon line per row shows that a skipped row loses its whole block and not just its
        // number.
        EXPECT_EQ(int(t.filter(QStringLiteral("Nr wagonu:")).size()), int(c.printed.size()));
        EXPECT_TRUE(t.last().startsWith(QStringLiteral(" Podpis zamawiającego"))) << "the lines after the rows";
        EXPECT_EQ(Params->GetArkusz(), raBD) << "the sheet in use is restored";
        EXPECT_TRUE(Messages.isEmpty());
        Close();
    }
}

TEST_F(R16DispTest, WagonNumbersAreSplitAfterTheChosenLayout)
{
    SetSheet(raClean);
    struct Case {
        uint16_t uklad;
        QStringList groups;
    };
    // Layout 0 splits the number into 2-2-7-1, layout 1 into 4-3-4-1, and layout 2 leaves it
    // whole. The field holds the type padded to 12 characters, then the 12 digits.
    for (const Case& c : std::vector<Case>{{0, {"33", "80", "4550123", "4"}},
                                           {1, {"3380", "455", "0123", "4"}},
                                           {2, {"338045501234"}}}) {
        SCOPED_TRACE(c.uklad);
        Section().SetU16(TWidokDyspozycja::Grupowanie, c.uklad);
        auto* w = Open<TListN13>("Dyspozycja");
        Set(1907, 1, QStringLiteral("Eaos        338045501234"));
        w->LoadDocument();
        const QStringList log = Print(w);
        const qsizetype at = log.indexOf(QStringLiteral("G129"));
        // indexOf gives -1 when the column command is absent; stopping here also keeps log[at - 1]
        // within the list.
        ASSERT_GT(at, 0);
        EXPECT_EQ(log[at - 1], "CR");
        QStringList expected;
        // Rebuilds the expected tokens: each group is elite and bold on its own, and the condensed
        // dash stands between groups, outside the bold. Layout 2 has one group and so no dash.
        for (int i = 0; i < c.groups.size(); ++i) {
            if (i > 0)
                expected << "C" << "'-'";
            expected << "E" << "B+" << (u'\'' + c.groups[i] + u'\'') << "B-";
        }
        expected << "C" << "CRLF";
        EXPECT_EQ(log.mid(at + 1, expected.size()), expected);
        Close();
    }
}

TEST_F(R16DispTest, SummariesCopyNumbersAndSpacing)
{
    SetSheet(raClean);
    struct Case {
        uint16_t opcje;
        bool cena, nosnosc, zaladunek;
    };
    // Option 1 adds the price, and 6, which is 2 + 4, adds the other two sums. The field texts
    // differ, so one cannot pass for another.
    for (const Case& c : std::vector<Case>{{0, false, false, false}, {1, true, false, false}, {6, false, true, true}}) {
        SCOPED_TRACE(c.opcje);
        Section().SetU16(TWidokDyspozycja::Podsumowania, c.opcje);
        auto* w = Open<TListN13>("Dyspozycja");
        Set(1909, 1, QStringLiteral("1234,56"));
        Set(1911, 1, QStringLiteral("NOS777"));
        Set(1912, 1, QStringLiteral("ZAL888"));
        w->LoadDocument();
        const QStringList t = Texts(Print(w));
        // value(0) yields an empty text when no line matches, so a missing summary line fails the
        // contains checks of the later cases without reading past the list.
        const QString suma = t.filter(QStringLiteral(" Cena:")).value(0);
        EXPECT_EQ(suma.contains(QStringLiteral("1234,56")), c.cena) << suma.toStdString();
        EXPECT_EQ(suma.contains(QStringLiteral("NOS777")), c.nosnosc);
        EXPECT_EQ(suma.contains(QStringLiteral("ZAL888")), c.zaladunek);
        // the ordinal in this print and the documents plus one, from column 169
        EXPECT_EQ(t.value(0).mid(168), QStringLiteral("001/002"));
        Close();
    }
    // the one spacing, 200 when it is not a number
    auto* w = Open<TListN13>("Dyspozycja");
    EXPECT_EQ(w->WartoscOdstepu(3), 200);
    Section().SetTekst(TWidokDyspozycja::Odstep, QStringLiteral("45"));
    // Rows 1 and 7 give the same 45: the argument does not matter, as the section holds a single
    // spacing.
    EXPECT_EQ(w->WartoscOdstepu(1), 45);
    EXPECT_EQ(w->WartoscOdstepu(7), 45);
    Section().SetU16(TWidokDyspozycja::Wartosci, 1, 2);
    Section().SetU16(TWidokDyspozycja::Wartosci, 3, 5);
    EXPECT_EQ(w->CzcionkaGrupy(3), 1);
    EXPECT_EQ(w->AtrybutyGrupy(3), 3);
}

TEST_F(R16DispTest, TheSetPrintsOnBlankPaperWhateverTheSheet)
{
    SetSheet(raBD);
    // two copies on blank paper, one on the DezadaRira sheet
    Params->Widok<TBlokArkusze>(bdArkusze).SetTekstAt(TBlokArkusze::Wpis(raClean, TBlokArkusze::wKopie), 3, QStringLiteral("2"));
    auto* w = Open<TListN14>("DyspozycjaZestaw");
    EXPECT_EQ(w->HelpCtx, 1650u);
    Set(1900, 1, QStringLiteral("Huta Katowice"));
    Set(1905, 20, QStringLiteral("Gdynia Port"));
    w->LoadDocument();
    // The print is started by a command and not through Print, so the log has to be cleared here.
    Log().clear();
    TEvent e{};
    e.What = evCommand;
    e.Command = cmDrukujBiezacy;
    w->HandleEvent(e);
    const QStringList log = Take();
    const QStringList t = Texts(log);
    EXPECT_EQ(t.filter(QStringLiteral("ZESTAWIENIE DYSPOZYCJI")).size(), 2) << "the blank paper's copies";
    EXPECT_TRUE(t.filter(QStringLiteral("Użytkownik: Huta Katowice")).size() == 2);
    EXPECT_TRUE(t.filter(QStringLiteral("20.")).value(0).contains(QStringLiteral("Gdynia Port")));
    for (int i = 0; i < log.size(); ++i) {
        if (log[i].startsWith(u'\'')) {
            // Each text must have its own column command right before it; ASSERT ends the test at
            // the first one without.
            ASSERT_EQ(log[i - 1], "G10") << i;
        }
    }
    EXPECT_EQ(Params->GetArkusz(), raBD) << "the sheet in use is restored";
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
}

// ---------------------------------------------------------------- the section and its dialog

TEST_F(R16DispTest, TheDispositionSectionIsTheDialogsRecord)
{
    // the section as an offset table: fields back to back over 22 bytes
    int end = 0;
    // A field must start where the one before ends, which rules out gaps and overlaps. The dialog
    // reads and writes the section as raw bytes, so a shifted field would land in the wrong
    // control.
    for (const TPoleWidoku& p : TWidokDyspozycja::Pola()) {
        EXPECT_EQ(p.Off, end) << p.Nazwa;
        end = p.Koniec();
    }
    EXPECT_EQ(end, 22);
    EXPECT_EQ(BlokOpis(bdWidokDyspozycja).Rozmiar, 22);

    auto* d = new TWygladDyspozycjiDialog;
    EXPECT_EQ(d->DataSize(), 22u);
    EXPECT_EQ(d->HelpCtx, 572u);
    auto s = Section();
    s.SetU16(TWidokDyspozycja::Wartosci, 2, 0);
    s.SetU16(TWidokDyspozycja::Wartosci, 1, 4);
    s.SetTekst(TWidokDyspozycja::Odstep, QStringLiteral("36"));
    s.SetU16(TWidokDyspozycja::Podsumowania, 9);
    s.SetU16(TWidokDyspozycja::Drukuj, 1);
    s.SetU16(TWidokDyspozycja::Grupowanie, 2);
    // The dialog gets a bare pointer and takes DataSize bytes from it, which is why block and
    // dialog must agree on 22. Reading back into a second parameter object shows that the bytes
    // survive the round trip.
    d->SetData(Params->Blok(bdWidokDyspozycja).data());
    TParametryProgramu kopia;
    d->GetData(kopia.Blok(bdWidokDyspozycja).data());
    EXPECT_TRUE(std::ranges::equal(kopia.Blok(bdWidokDyspozycja), Params->Blok(bdWidokDyspozycja)));
    d->Free();

    // as the user sees it
    ASSERT_TRUE(RvWygladDysp(*Params, [this](TDialog* dlg, void* rec, size_t size) {
        EXPECT_EQ(size, 22u);
        const QString screen = EkranDialogu(dlg, rec);
        for (const char* t : {"Wygląd dyspozycji", "Numer wagonu", "Załad", "Pozostałe", "Odstęp:",
                              "Drukuj podsumowanie Ceny", "Generuj zestawienie dyspozycji",
                              "Drukuj tylko wiersze wypełnione", "Grupuj nr wagonu wg:", "[aabb-ccc-cccc-d]",
                              "Wydruk tylko na czystych kartkach.", "OK", "Anuluj", "Pomoc"})
            EXPECT_TRUE(screen.contains(QString::fromUtf8(t))) << t;
        // The record must be read before the dialog is freed. The callback frees it, so the
        // pointer is no longer valid once it returns.
        dlg->GetData(rec);
        DeskTop->Delete(dlg);
        dlg->Free();
        return uint32_t(cmOK);
    }));
    EXPECT_TRUE(Params->Zmieniony());
    EXPECT_EQ(Section().U16(TWidokDyspozycja::Grupowanie), 2);
}

}  // namespace
