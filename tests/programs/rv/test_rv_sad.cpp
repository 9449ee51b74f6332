// The SAD generation as a user meets it in rv: from an SMGS workbook of
// three notes, command 174 (Edycja, "Generowanie SA~D~...") shows the
// dialog with one line per wagon; OK opens a SAD window listing the three
// wagon numbers under the goods and the summed masses; "[Wydruk]" prints
// the SAD into a file, the golden bytes of the DezadaRira sheet. Driven in
// a tmux pane.

#include "RvPrintTest.h"
#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvWidoki.h"

namespace {

const QString kTitle = QStringLiteral("Generowanie formularza SAD");

// The default rv.dsk with the DezadaRira sheet in use, printed by the ESC/P
// driver into a file; the SMGS workbook of three notes.
class RvSad : public RvPrintTest {
protected:
    void Start(TTmuxSession& t)
    {
        ASSERT_NO_FATAL_FAILURE(WriteDsk(DskNaPlik()));
        ASSERT_NO_FATAL_FAILURE(StareFormularzeSMGS());
        ASSERT_NO_FATAL_FAILURE(
            Open(t, kRvSheets + QStringLiteral("/smgs-3-listy.sht"), QStringLiteral("smgs.sht"), QStringLiteral("LIST PRZEWOZOWY SMGS"), QString()));
    }
};

TEST_F(RvSad, TheThreeWagonsOfTheNotesBecomeOneSadWithTheirSums)
{
    TTmuxSession t(QStringLiteral("carv-rv-sad"));
    Start(t);
    t.Keys({"M-e"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Generowanie SAD..."))) << t.Screen().toStdString();
    t.Keys({"d"});
    ASSERT_TRUE(t.WaitFor(kTitle)) << t.Screen().toStdString() << Log();
    ASSERT_TRUE(t.WaitFor(QStringLiteral("  3│31-51-2974003-3│  23030│  61000│      0│  84030│Brest")))
        << t.Screen().toStdString();
    QString s = t.Screen();
    EXPECT_TRUE(s.contains(QStringLiteral("  1│31-51-2974001-7│  23010│  60000│      0│  83010│Brest"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("  2│31-51-2974002-5│  23020│  58000│      0│  81020│Brest"))) << s.toStdString();
    EXPECT_FALSE(s.contains(QStringLiteral("  4│"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("[X] Nadawca  [X] Odbiorca  [X] Towar  [X] Opakowanie"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("< Brak >"))) << s.toStdString();
    t.Keys({"M-k"});
    ASSERT_TRUE(t.WaitUntil([](const QString& s) { return !s.contains(kTitle) && s.contains(QStringLiteral(" SAD 2 ")); }))
        << t.Screen().toStdString() << Log();
    s = t.Screen();
    EXPECT_TRUE(s.contains(QStringLiteral("Nadawca/eksporter:"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("Huta Nordhafen S.A."))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("Zavod Metallurg"))) << s.toStdString();
    // the goods, the wagon numbers and the sums further down the form
    t.Keys({"PageDown"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("3151-2974001-7 3151-2974002-5 3151-2974003-3"))) << t.Screen().toStdString();
    s = t.Screen();
    EXPECT_TRUE(s.contains(QStringLiteral("Blachy stalowe walcowane na gorąco"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("Masa brutto:  248 060"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("Masa netto:  179 000"))) << s.toStdString();

    const QByteArray bytes = Print(t, QStringLiteral("sad.prn"));
    ASSERT_NO_FATAL_FAILURE(Golden(bytes, QStringLiteral("sad-bd-smgs3.prn")));
    // one page: the form feed after the copy, then the reset (with its
    // table assignment) that ends every copy
    EXPECT_TRUE(bytes.endsWith(QByteArray("\f\x1b@\x1b(t\x03\x00\x01\x0a\x00", 11)));
    EXPECT_TRUE(bytes.contains("248 060"));
    EXPECT_TRUE(bytes.contains("3151-2974001-7 3151-2974002-5 3151-2974003-3"));
    // the render tool shows one page
    Render(QStringLiteral("sad.prn"), QStringLiteral("sad.png"), 1);
    Quit(t, TPytanie::DokumentyOdrzuc);
}

// "Wygląd formularzy" offers the appearance dialogs of the SMGS note, its
// annex, the CMR note, the SAD and the SAD Bis: each opens with its tabs and
// row groups.
TEST_F(RvSad, TheAppearanceDialogsOfTheseFormsOpenFromTheMenu)
{
    TTmuxSession t(QStringLiteral("carv-rv-sad-wyglad"));
    Start(t);
    struct Dialog {
        const char* Key;
        const char* Title;
        std::vector<const char*> Shown;
    };
    for (const Dialog& d : {Dialog{"g", "Wygląd SMGS", {" Dodatki ", "Stacja przez.", "Drukuj wierszem ostatnie"}},
                            Dialog{"n", "Wygląd Załącznika SMGS", {"Rubryki picą", "7+5"}},
                            Dialog{"m", "Wygląd List CMR", {"Przewoźnik", "Miejsce załad."}},
                            Dialog{"f", "Wygląd SAD", {" Użytkownika ", "Urz. wyj. D", "Tekst na margin.:"}},
                            Dialog{"b", "Wygląd SAD Bis", {"Elita", "22+3", "Tekst na marginesie:"}}}) {
        SCOPED_TRACE(d.Title);
        t.Keys({"M-c"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Wygląd formularzy"))) << t.Screen().toStdString() << Err().toStdString();
        t.Keys({"w"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Formularz SAD Bis..."))) << t.Screen().toStdString();
        t.Keys({d.Key});
        const QString title = u' ' + QString::fromUtf8(d.Title) + u' ';
        ASSERT_TRUE(t.WaitFor(title)) << t.Screen().toStdString() << Log();
        for (const char* s : d.Shown)
            EXPECT_TRUE(t.WaitFor(QString::fromUtf8(s))) << s << "\n" << t.Screen().toStdString();
        t.Keys({"Escape"});
        ASSERT_TRUE(t.WaitUntil([&title](const QString& s) { return !s.contains(title); })) << t.Screen().toStdString();
    }
    Quit(t, TPytanie::DokumentyOdrzuc);
}

// A SAD and a SAD Bis workbook printed from rv with "[Wydruk]" on the
// sheet kinds they print on, by the shipped parameters file's sections (30/216
// inch a row): the golden bytes of each.
struct SheetCase {
    const char* Name;
    const char* Sheet;
    const char* Shown;
    TRodzajWydruku Arkusz;
    std::vector<const char*> Printed;
    // typed into "Tekst na margin." of "Wygląd SAD" before the print
    const char* Margines = nullptr;
};

class RvSadSheet : public RvPrintTest, public ::testing::WithParamInterface<SheetCase> {};

TEST_P(RvSadSheet, Command156PrintsTheGoldenBytes)
{
    const SheetCase& c = GetParam();
    QByteArray b = DskNaPlik({0, int(c.Arkusz)}, int(c.Arkusz));
    if (c.Margines)
        Put16(b, BlokOpis(bdArkusze).Off + TBlokArkusze::Wpis(int(c.Arkusz), TBlokArkusze::wOpcje), 1 << 6);
    ASSERT_NO_FATAL_FAILURE(WriteDsk(b));

    TTmuxSession t(QStringLiteral("carv-sad-") + QLatin1String(c.Name));
    ASSERT_NO_FATAL_FAILURE(
        Open(t, kRvSheets + u'/' + QLatin1String(c.Sheet), QStringLiteral("dok.sht"), QString::fromUtf8(c.Shown)));
    if (c.Margines) {
        t.Keys({"M-c"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Wygląd formularzy"))) << t.Screen().toStdString();
        t.Keys({"w"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Formularz SAD Bis..."))) << t.Screen().toStdString();
        t.Keys({"f"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral(" Wygląd SAD "))) << t.Screen().toStdString();
        // a click into the input after its label
        const QString etykieta = QStringLiteral("Tekst na margin.:");
        const QStringList rows = t.Screen().split(u'\n');
        int y = 0, x = -1;
        for (; y < rows.size() && x < 0; ++y)
            x = int(rows[y].indexOf(etykieta));
        ASSERT_GE(x, 0) << t.Screen().toStdString();
        const QString at = QStringLiteral("%1;%2").arg(x + etykieta.size() + 3).arg(y);
        t.Keys({"-l", QStringLiteral("\x1b[<0;") + at + u'M'});
        t.Keys({"-l", QStringLiteral("\x1b[<0;") + at + u'm'});
        t.Keys({"-l", QString::fromUtf8(c.Margines)});
        ASSERT_TRUE(t.WaitFor(QString::fromUtf8(c.Margines))) << t.Screen().toStdString();
        t.Keys({"M-k"});
        ASSERT_TRUE(t.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral(" Wygląd SAD ")); }))
            << t.Screen().toStdString();
    }
    const QByteArray bytes = Print(t, QStringLiteral("wydruk.prn"));
    ASSERT_NO_FATAL_FAILURE(Golden(bytes, QLatin1String(c.Name) + QStringLiteral(".prn")));
    for (const char* p : c.Printed)
        EXPECT_GE(bytes.indexOf(p), 0) << p;

    // the changed appearance is kept in the parameters file
    Quit(t, c.Margines ? TPytanie::ParametryZapisz : TPytanie::Brak);
    if (c.Margines) {
        QFile saved(Profile() + QStringLiteral("/rv.dsk"));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        QByteArray p = saved.readAll();
        ASSERT_GE(p.size(), BlokOpis(bdWidokSAD).Off + TWidokSAD::Rozmiar);
        TWidokSAD zapisany(std::span<uint8_t>(reinterpret_cast<uint8_t*>(p.data()) + BlokOpis(bdWidokSAD).Off,
                                              TWidokSAD::Rozmiar));
        EXPECT_EQ(zapisany.Tekst(TWidokSAD::Margines1), QString::fromUtf8(c.Margines));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, RvSadSheet,
    ::testing::Values(
        SheetCase{"sad-user", "sad-1.sht", "Krata nadawcy:", raUser, {"Huta Nordhafen S.A.", "3151-2974002-5", "164 030"}},
        // the margin text typed into "Wygląd SAD" closes the print
        SheetCase{"sad-bd-margines", "sad-1.sht", "Krata nadawcy:", raBD, {"Zezwolenie 12/2026"}, "Zezwolenie 12/2026"},
        SheetCase{"sad-czysty", "sad-1.sht", "Krata nadawcy:", raClean,
                  {"2 Nadawca/Eksporter: Huta Nordhafen S.A.", "35 Masa brutto (kg): 164 030"}},
        SheetCase{"sadbis-bd", "sadbis-1.sht", "Towar 1 - opis:", raBD, {"ty stalowe", "72163100", "81 050"}},
        SheetCase{"sadbis-czysty", "sadbis-1.sht", "Towar 1 - opis:", raClean,
                  {"FORMULARZ UZUPE", "38 Masa netto (kg): 58 000", "33 Kod towaru: 72163100"}}),
    TNazwaPrzypadku());

}  // namespace
