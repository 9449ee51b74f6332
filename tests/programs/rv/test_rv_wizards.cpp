// The wagon generation wizards as a user meets them in rv: from an annex
// with three wagons, through the four pages, to a new list, label or
// disposition window holding the wagons left ticked; the choices made come
// back on the next run. Driven in a tmux pane.

#include "RvProfileTest.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"

namespace {

const QString kTitle = QStringLiteral("Generowanie R27/R28/CS-27/R7");

// rv in a 100x30 pane on a copy of the three-wagon annex, with a profile
// of its own.
class RvWizard : public RvProfileTest {
protected:
    void SetUp() override
    {
        PrepareProfile();
        With("lpzal-3-wagony.sht");
    }
    // Another workbook in place of the annex.
    void With(const char* AFixture) { UseSheet(kRvSheets + u'/' + QLatin1String(AFixture), QStringLiteral("zal.sht")); }
    // The annex whose wagons carry net masses and goods codes instead.
    void WithGoods() { With("lpzal-3-wagony-towary.sht"); }

    // The wizard keeps its options in the user's own folder: the run's.
    void Start(TTmuxSession& t, const QString& AHeading = QStringLiteral("ZAŁĄCZNIK DO LISTU PRZEWOZOWEGO"))
    {
        StartRv(t);
        ASSERT_TRUE(t.WaitFor(AHeading)) << t.Screen().toStdString();
    }
    // The wizard from the Edycja menu, on its wagons page.
    void OpenWizard(TTmuxSession& t)
    {
        t.Keys({"M-e"});
        ASSERT_TRUE(t.WaitFor(QStringLiteral("Generowanie R27/R28/CS-27/R7..."))) << t.Screen().toStdString();
        t.Keys({"e"});
        ASSERT_TRUE(t.WaitFor(kTitle)) << t.Screen().toStdString();
    }
    // Quits; a generated list is not kept.
    static void Quit(TTmuxSession& t) { RvProfileTest::Quit(t, TPytanie::DokumentyOdrzuc); }
};

TEST_F(RvWizard, TheTickedWagonsOfTheAnnexBecomeANewR27List)
{
    TTmuxSession t(QStringLiteral("carv-rv-wiz"));
    Start(t);
    OpenWizard(t);
    ASSERT_TRUE(t.WaitFor(QStringLiteral("[X]   3|315129740033"))) << t.Screen().toStdString();
    QString s = t.Screen();
    EXPECT_TRUE(s.contains(QStringLiteral("[X]   1|315129740017"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("[X]   2|315129740025"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("Numer"))) << s.toStdString();
    // the second wagon unticked
    t.Keys({"Down", "Space"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("[ ]   2|315129740025"))) << t.Screen().toStdString();
    t.Keys({"M-d"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Informacje o dokumencie"))) << t.Screen().toStdString();
    s = t.Screen();
    EXPECT_TRUE(s.contains(QStringLiteral("(∙) Nowy dokument"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("(∙) R27"))) << s.toStdString();
    t.Keys({"M-d"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Parametry generowania"))) << t.Screen().toStdString();
    EXPECT_TRUE(t.Screen().contains(QStringLiteral("[X] Wyświetl dokument po generowaniu")));
    t.Keys({"M-d"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Generowanie dokumentu"))) << t.Screen().toStdString();
    EXPECT_TRUE(t.Screen().contains(QStringLiteral("Wykonaj")));
    EXPECT_FALSE(t.Screen().contains(QStringLiteral("Dalej >")));
    t.Keys({"M-w"});
    // the list is drawn while the wizard is still up; wait until it is gone
    ASSERT_TRUE(t.WaitUntil([](const QString& s) {
        return !s.contains(kTitle) && s.contains(QStringLiteral("╔═[■]════════════════════════ Wykaz zdawczy R-27 2"));
    })) << t.Screen().toStdString() << Log();
    // the list's lines once it is drawn on top
    ASSERT_TRUE(t.WaitUntil([](const QString& s) { return s.contains(QStringLiteral(" 1  31·51·2974·001-7")); }))
        << t.Screen().toStdString() << Log();
    s = t.Screen();
    EXPECT_TRUE(s.contains(QStringLiteral(" 2  31·51·2974·003-3"))) << s.toStdString();
    EXPECT_FALSE(s.contains(QStringLiteral("2974·002-5"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral(" 3    ·  ·    ·   -"))) << s.toStdString();
    Quit(t);
}

// Choices made in a generation come back; a cancelled run stores nothing.
TEST_F(RvWizard, TheNextRunOpensWithTheStoredKindAndACancelKeepsIt)
{
    TTmuxSession t(QStringLiteral("carv-rv-wiz"));
    Start(t);
    OpenWizard(t);
    t.Keys({"M-d"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Informacje o dokumencie"))) << t.Screen().toStdString();
    t.Keys({"M-j"});
    t.Keys({"Down", "Down", "Down"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("(∙) R7"))) << t.Screen().toStdString();
    t.Keys({"M-d"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Parametry generowania"))) << t.Screen().toStdString();
    t.Keys({"M-d"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Generowanie dokumentu"))) << t.Screen().toStdString();
    t.Keys({"M-w"});
    ASSERT_TRUE(t.WaitUntil([](const QString& s) { return !s.contains(kTitle) && s.contains(QStringLiteral("R-7 2")); }))
        << t.Screen().toStdString();
    // the list closed unsaved: back in the annex
    t.Keys({"M-F3"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Dokumenty zostały zmienione"))) << t.Screen().toStdString();
    t.Keys({"Tab", "Enter"});
    ASSERT_TRUE(t.WaitUntil([](const QString& s) { return !s.contains(QStringLiteral("R-7")); }))
        << t.Screen().toStdString();
    OpenWizard(t);
    t.Keys({"M-d"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("(∙) R7"))) << t.Screen().toStdString();
    // another kind chosen, then cancelled: the stored R7 stays
    t.Keys({"M-j"});
    t.Keys({"Up", "Up"});
    ASSERT_TRUE(t.WaitUntil([](const QString& s) { return s.contains(QStringLiteral("( ) R7")); }))
        << t.Screen().toStdString();
    t.Keys({"M-a"});
    ASSERT_TRUE(t.WaitUntil([](const QString& s) { return !s.contains(kTitle); })) << t.Screen().toStdString();
    OpenWizard(t);
    t.Keys({"M-d"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("(∙) R7"))) << t.Screen().toStdString();
    t.Keys({"M-a"});
    ASSERT_TRUE(t.WaitUntil([](const QString& s) { return !s.contains(kTitle); })) << t.Screen().toStdString();
    Quit(t);
}

// "~C~S-27" generates a CS-27 list: a document of its own kind, laid out
// as the R-27 list, holding the ticked wagons.
TEST_F(RvWizard, TheCs27ChoiceMakesACs27ListOfTheTickedWagons)
{
    TTmuxSession t(QStringLiteral("carv-rv-wiz"));
    Start(t);
    OpenWizard(t);
    ASSERT_TRUE(t.WaitFor(QStringLiteral("[X]   3|315129740033"))) << t.Screen().toStdString();
    t.Keys({"Down", "Down", "Space"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("[ ]   3|315129740033"))) << t.Screen().toStdString();
    t.Keys({"M-d"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Informacje o dokumencie"))) << t.Screen().toStdString();
    t.Keys({"M-j"});
    t.Keys({"Down", "Down"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("(∙) CS-27"))) << t.Screen().toStdString();
    for (const char* strona : {"Parametry generowania", "Generowanie dokumentu"}) {
        t.Keys({"M-d"});
        ASSERT_TRUE(t.WaitFor(QString::fromUtf8(strona))) << t.Screen().toStdString();
    }
    t.Keys({"M-w"});
    ASSERT_TRUE(t.WaitUntil([](const QString& s) {
        return !s.contains(kTitle) && s.contains(QStringLiteral("Wykaz CS-27 2"));
    })) << t.Screen().toStdString() << Log();
    ASSERT_TRUE(t.WaitUntil([](const QString& s) { return s.contains(QStringLiteral(" 2  31·51·2974·002-5")); }))
        << t.Screen().toStdString() << Log();
    const QString s = t.Screen();
    EXPECT_TRUE(s.contains(QStringLiteral("WYKAZ CS-27"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral(" 1  31·51·2974·001-7"))) << s.toStdString();
    EXPECT_FALSE(s.contains(QStringLiteral("2974·003-3"))) << s.toStdString();
    Quit(t);
}

// The wagons of a CIM wagon list become an R27 list the same way.
TEST_F(RvWizard, TheWagonsOfACimWagonListBecomeAnR27List)
{
    With("wcim-2-wagony.sht");
    TTmuxSession t(QStringLiteral("carv-rv-wiz"));
    Start(t, QStringLiteral("WYKAZ WAGONÓW CIM"));
    OpenWizard(t);
    ASSERT_TRUE(t.WaitFor(QStringLiteral("[X]   2|315166500029  |   23100|       590"))) << t.Screen().toStdString();
    for (const char* strona : {"Informacje o dokumencie", "Parametry generowania", "Generowanie dokumentu"}) {
        t.Keys({"M-d"});
        ASSERT_TRUE(t.WaitFor(QString::fromUtf8(strona))) << t.Screen().toStdString();
    }
    t.Keys({"M-w"});
    // both rows in one capture: a slow start may still be drawing the new list
    ASSERT_TRUE(t.WaitUntil([](const QString& s) {
        return !s.contains(kTitle) && s.contains(QStringLiteral(" 1  31·51·6650·001-1")) &&
               s.contains(QStringLiteral(" 2  31·51·6650·002-9"));
    })) << t.Screen().toStdString() << Log();
    Quit(t);
}

// Command 167 from the Edycja menu: one label per ticked wagon, dated today
// when the days are set to 0.
TEST_F(RvWizard, TheTickedWagonsGetLabelsDatedAsChosen)
{
    WithGoods();
    TTmuxSession t(QStringLiteral("carv-rv-wiz"));
    Start(t);
    t.Keys({"M-e"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Generowanie nalepek R16..."))) << t.Screen().toStdString();
    t.Keys({"6"});
    const QString tytul = QStringLiteral("Generowanie nalepek ");
    ASSERT_TRUE(t.WaitFor(QStringLiteral("[X]   3|315129740033"))) << t.Screen().toStdString();
    EXPECT_TRUE(t.Screen().contains(QStringLiteral("[X]   1|315129740017  |   20000|   23500|"))) << t.Screen().toStdString();
    t.Keys({"Down", "Space"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("[ ]   2|315129740025"))) << t.Screen().toStdString();
    t.Keys({"M-d"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Informacje o dokumencie"))) << t.Screen().toStdString();
    t.Keys({"M-d"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Parametry generowania"))) << t.Screen().toStdString();
    const QString dzis = FormatDateTime(QStringLiteral("ddddd"), Date());
    // the page's title is drawn before its controls: wait for the date line
    EXPECT_TRUE(t.WaitFor(QStringLiteral("[X] Ustaw datę nadania nalepki:  ") + dzis + QStringLiteral(" plus dni:  1 ")))
        << t.Screen().toStdString();
    QString s = t.Screen();
    EXPECT_TRUE(s.contains(QStringLiteral("[X] Data"))) << s.toStdString();
    // a directional number for every label
    t.Keys({"M-n"});
    t.Keys({"-l", "12345"});
    // the days down to 0: the labels carry today's date
    t.Keys({"M-p"});
    t.Keys({"BSpace", "BSpace", "BSpace", "0"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral(" plus dni:  0 "))) << t.Screen().toStdString();
    t.Keys({"M-d"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Generowanie dokumentu"))) << t.Screen().toStdString();
    t.Keys({"M-w"});
    ASSERT_TRUE(t.WaitUntil([&](const QString& s) {
        return !s.contains(tytul + QStringLiteral("═")) && s.contains(QStringLiteral("Nalepka kierunkowa R-16 2"));
    })) << t.Screen().toStdString() << Log();
    const QString data = FormatDateTime(QStringLiteral("ddmmyyyy"), Date());
    ASSERT_TRUE(t.WaitUntil([&](const QString& s) { return s.contains(QStringLiteral("(ddmmrrrr):   ") + data); }))
        << t.Screen().toStdString() << Log();
    s = t.Screen();
    EXPECT_TRUE(s.contains(QStringLiteral("Numer wagonu:  31·51·2974·001-7"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("Numer kierunkowy:      12345"))) << s.toStdString();
    // two labels: the unticked wagon has none
    EXPECT_TRUE(s.contains(QStringLiteral(" 1:2 "))) << s.toStdString();
    Quit(t);
}

// Command 170: a disposition whose rows run by goods code, then in the
// annex's order.
TEST_F(RvWizard, ADispositionListsTheWagonsGroupedByGoods)
{
    WithGoods();
    TTmuxSession t(QStringLiteral("carv-rv-wiz"));
    Start(t);
    t.Keys({"M-e"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Generowanie dyspozycji..."))) << t.Screen().toStdString();
    t.Keys({"y"});
    const QString tytul = QStringLiteral("Generowanie Dyspozycji wysyłkowej");
    ASSERT_TRUE(t.WaitFor(tytul)) << t.Screen().toStdString();
    ASSERT_TRUE(t.WaitFor(QStringLiteral("[X]   2|315129740025  |10019000"))) << t.Screen().toStdString();
    t.Keys({"M-d"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Informacje o dokumencie"))) << t.Screen().toStdString();
    t.Keys({"M-d"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("[X] Grupuj według towarów"))) << t.Screen().toStdString();
    t.Keys({"M-d"});
    ASSERT_TRUE(t.WaitFor(QStringLiteral("Generowanie dokumentu"))) << t.Screen().toStdString();
    t.Keys({"M-w"});
    ASSERT_TRUE(t.WaitUntil([&](const QString& s) {
        return !s.contains(tytul) && s.contains(QStringLiteral("Dyspozycja 2"));
    })) << t.Screen().toStdString() << Log();
    ASSERT_TRUE(t.WaitUntil([](const QString& s) { return s.contains(QStringLiteral("315129740033")); }))
        << t.Screen().toStdString() << Log();
    const QString s = t.Screen();
    // the goods box, then the wagon box with the number from its 13th character
    const QString miedzy(24, u' ');
    const int a = s.indexOf(QStringLiteral("10019000") + miedzy + QStringLiteral("315129740025"));
    const int b = s.indexOf(QStringLiteral("27011900") + miedzy + QStringLiteral("315129740017"));
    const int c = s.indexOf(QStringLiteral("27011900") + miedzy + QStringLiteral("315129740033"));
    EXPECT_TRUE(a >= 0 && a < b && b < c) << s.toStdString();
    Quit(t);
}

}  // namespace
