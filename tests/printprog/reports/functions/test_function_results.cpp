// The text, date, number, link and siding-data functions as templates call
// them: through the report's script, with the defaults of their syntax lines.

#include "FunctionsFixture.h"

#include "framework/HbCoreIntf.h"
#include "printprog/reports/functions/HbFRxIntf.h"
#include "printprog/reports/functions/HbFrxFunctions.QV.Intf.h"
#include "framework/HbStrUtils.h"

namespace {

// One script expression and the value it must give; the loops print the expression when a
// comparison fails.
struct Case {
    const char* expression;
    Variant expected;
};

TEST_F(FunctionsTest, TextFunctionsGiveThePartsResults)
{
    TfrxReportEngine& e = Engine();
    e.SetVariable(QStringLiteral("Dwie"), Variant(QStringLiteral("pierwsza\r\ndruga")));
    // The line ends are LF, a lone CR and CR LF, and each must split the text. The final CR LF
    // must not add an empty fourth line, and the blanks around the wagons show whether lines are
    // trimmed.
    e.SetVariable(QStringLiteral("Odstepy"), Variant(QStringLiteral("  Wagon 1 \n\tWagon 2  \rWagon 3\r\n")));
    e.SetVariable(QStringLiteral("Pusty"), Variant::Null());
    // Out-of-range indexes give an empty text instead of an error. Padding adds only what is
    // missing: '12' to width 5 takes three zeros, and a text already longer is never cut. An empty
    // pad text gives an empty result, not the unpadded text. StrAfter ignores case, so 'NR' finds
    // 'nr', and an empty search text finds nothing. LinesJoin trims and joins with a space unless
    // told otherwise.
    const Case cases[] = {
        {"LineOfText(Dwie, 0)", Variant(QStringLiteral("pierwsza"))},
        {"LineOfText(Dwie, 1)", Variant(QStringLiteral("druga"))},
        {"LineOfText(Dwie, 2)", Variant(QString())},
        {"LineOfText(Dwie, -1)", Variant(QString())},
        {"LineOfText(Dwie, Pusty)", Variant(QString())},
        {"LinesJoin(Dwie, ', ')", Variant(QStringLiteral("pierwsza, druga"))},
        {"LinesJoin(Odstepy, ', ')", Variant(QStringLiteral("Wagon 1, Wagon 2, Wagon 3"))},
        {"LinesJoin(Odstepy, '|', False)", Variant(QStringLiteral("  Wagon 1 |\tWagon 2  |Wagon 3"))},
        {"LinesJoin(Odstepy)", Variant(QStringLiteral("Wagon 1 Wagon 2 Wagon 3"))},
        {"LinesJoin(Pusty)", Variant(QString())},
        {"StrContainDigit('Wagon nr 7')", Variant(true)},
        {"StrContainDigit('Wagon')", Variant(false)},
        {"StringOfChar('*', 3)", Variant(QStringLiteral("***"))},
        {"StringOfChar('', 3)", Variant(QString())},
        {"StringOfChar('ab', 0)", Variant(QString())},
        {"StrPadLeft('12', 5, '0')", Variant(QStringLiteral("00012"))},
        {"StrPadLeft('123456', 5, '0')", Variant(QStringLiteral("123456"))},
        {"StrPadLeft('12', 5, '')", Variant(QString())},
        {"StrPadLeft('12', 4)", Variant(QStringLiteral("  12"))},
        {"StrPadRight('12', 5, '-')", Variant(QStringLiteral("12---"))},
        {"StrPadRight('123456', 5, '-')", Variant(QStringLiteral("123456"))},
        {"StrKeepChars('A-12/b', '0123456789/')", Variant(QStringLiteral("12/"))},
        {"StrKeepDigits('31 51 6650 123-4')", Variant(QStringLiteral("315166501234"))},
        {"StrAfter('NR', 'Wagon nr 7')", Variant(QStringLiteral(" 7"))},
        {"StrAfter('xx', 'Wagon nr 7')", Variant(QString())},
        {"StrAfter('', 'Wagon nr 7')", Variant(QString())},
        // the arguments reach the divider as balance, margin and line count
        {"TextDivideAprox('Wagon kryty do przewozu zboza luzem', 10, 2, 3, 2)",
         Variant(THbTextDivide::DivideAprox(QStringLiteral("Wagon kryty do przewozu zboza luzem"), 10, 2, 3, 2))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(e.Calc(QLatin1String(c.expression)), c.expected) << c.expression;
}

TEST_F(FunctionsTest, DateAndNumberFunctions)
{
    TfrxReportEngine& e = Engine();
    // Every part down to the milliseconds is nonzero, so each trim level gives a different result.
    const TDateTime t = EncodeDateTime(2024, 3, 5, 7, 8, 9, 10);
    e.SetVariable(QStringLiteral("Czas"), Variant(t));
    // the trim part as a value name and as its number give one result
    const Variant byName = e.Calc(QStringLiteral("TrimTime(Czas, 'tpMinute')"));
    // The enumeration value may come as a quoted name, a number or a bare constant, since a
    // template can hold any of these forms.
    EXPECT_EQ(byName, e.Calc(QStringLiteral("TrimTime(Czas, 3)")));
    EXPECT_EQ(byName, e.Calc(QStringLiteral("TrimTime(Czas, tpMinute)")));
    // The named part is cleared together with everything below it: 7:08:09.010 trimmed at tpMinute
    // becomes 7:00, not 7:08.
    EXPECT_DOUBLE_EQ(byName.ToDouble(), EncodeDateTime(2024, 3, 5, 7, 0, 0, 0).Value);
    // Without a part only the milliseconds go, so 7:08:09.010 becomes 7:08:09.
    EXPECT_DOUBLE_EQ(e.Calc(QStringLiteral("TrimTime(Czas)")).ToDouble(), EncodeDateTime(2024, 3, 5, 7, 8, 9, 0).Value);
    // A number written as text is read as the number, not looked up as a name.
    EXPECT_DOUBLE_EQ(e.Calc(QStringLiteral("TrimTime(Czas, '3')")).ToDouble(), byName.ToDouble());
    // An unknown name and a number outside the enumeration both raise, so a typing error in a
    // template is not taken for some default.
    EXPECT_THROW(e.Calc(QStringLiteral("TrimTime(Czas, 'tpTydzien')")), Exception);
    EXPECT_THROW(e.Calc(QStringLiteral("TrimTime(Czas, 9)")), Exception);

    // No team finder is registered in this test, and X is the answer for that case.
    EXPECT_EQ(e.Calc(QStringLiteral("ShiftsTeamSymbol(Czas)")), Variant(QStringLiteral("X")));
    // The default unit is the minute, so 90 becomes an hour and a half.
    EXPECT_EQ(e.Calc(QStringLiteral("FormatInterval(IntervalToDateTime(90))")), Variant(QStringLiteral("1:30")));
    // 3725 seconds are 3600 + 120 + 5, that is one hour, two minutes and five seconds; the lower
    // parts are padded to two digits.
    EXPECT_EQ(e.Calc(QStringLiteral("FormatInterval(IntervalToDateTime(3725, iuSecond), iuHour, iuSecond)")),
              Variant(QStringLiteral("1:02:05")));
    // A TDateTime counts in days, so two days are exactly 2.0.
    EXPECT_DOUBLE_EQ(e.Calc(QStringLiteral("IntervalToDateTime(2, iuDay)")).ToDouble(), 2.0);
    // Neighbouring numbers with the same prefix shrink to first and last, while B7 stands alone
    // and gets no dash.
    EXPECT_EQ(e.Calc(QStringLiteral("PrefixNumbersRanges('A1,A2,A3,B7')")), Variant(QStringLiteral("A1-A3,B7")));
    // The separator given is used both to split the input and to join the result.
    EXPECT_EQ(e.Calc(QStringLiteral("PrefixNumbersRanges('A1;A2;B7', ';')")), Variant(QStringLiteral("A1-A2;B7")));
}

TEST_F(FunctionsTest, LinksAndSidingDataWithoutTheirServices)
{
    TfrxReportEngine& e = Engine();
    // The link gets its symbol part only when a symbol is passed. With no service registered each
    // call still answers: the section check says true, with or without a carrier, while the wagon
    // checks and the designer flag say false.
    const Case cases[] = {
        {"MakeLink('Wagon', 5, 'ABC')", Variant(QStringLiteral("Wagon?id=5?symbol=ABC"))},
        {"MakeLink('Wagon', 5)", Variant(QStringLiteral("Wagon?id=5"))},
        {"InLayoutsmith", Variant(false)},
        {"KPH_SekcjaHamulceSpecjalne", Variant(true)},
        {"KPH_SekcjaHamulceSpecjalne(3)", Variant(true)},
        {"QVUzytkownikId(12)", Variant(12)},
        {"WagonCechy_RIDOczyszczony('C1')", Variant(false)},
        {"WagonHamulec_KPHSpecjalny('C1', 2)", Variant(false)},
        {"Report.VariableExists('Nieznana')", Variant(false)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(e.Calc(QLatin1String(c.expression)), c.expected) << c.expression;
    e.SetVariable(QStringLiteral("Znana"), Variant(1));
    // The variable was set as Znana, so finding it as ZNANA shows that names are compared without
    // regard to case.
    EXPECT_EQ(e.Calc(QStringLiteral("Report.VariableExists('ZNANA')")), Variant(true));
    e.RunStatements(QStringLiteral("GotoLink('Wagon?id=5')"));   // no link service: nothing happens
}

// Records the links it is asked to open and knows one element, Wagon, so that a test can see both
// an accepted and a refused element.
struct FakeLinks : TInterfacedObject, IHbGotoLink {
    QStringList visited;
    void GoToLink(const QString& link) override { visited << link; }
    bool ValidElement(const QString& element) override { return element == QLatin1String("Wagon"); }
};

// Says true for carrier 7 alone, so its false answers can be told from the true given when no
// service is registered.
struct FakeKph : TInterfacedObject, IQVFrxKPH {
    bool SekcjaHamulceSpecjalne(int carrier) override { return carrier == 7; }
};

// Ignores the date; its B differs from the X given without a finder.
struct FakeTeams : TInterfacedObject, IHbTeamFinder {
    int FindTeamNumber(TDateTime) override { return 2; }
    QString FindTeamSymbol(TDateTime) override { return QStringLiteral("B"); }
};

TEST_F(FunctionsTest, RegisteredServicesAnswerInsteadOfTheDefaults)
{
    // The test holds its own pointer to the fake, because it reads visited after the container has
    // been given the same object. TearDown clears the container, so the fakes do not reach the
    // next test.
    IPtr<FakeLinks> links(new FakeLinks);
    GlobalContainer().RegisterInstance<IHbGotoLink>(IPtr<IHbGotoLink>(links.get()));
    GlobalContainer().RegisterInstance<IQVFrxKPH>(IPtr<IQVFrxKPH>(new FakeKph));
    GlobalContainer().RegisterInstance<IHbTeamFinder>(IPtr<IHbTeamFinder>(new FakeTeams));
    TfrxReportEngine& e = Engine();
    // The fake rejects Stacja in ValidElement, and MakeLink then gives an empty text instead of a
    // link.
    EXPECT_EQ(e.Calc(QStringLiteral("MakeLink('Stacja', 5)")), Variant(QString()));
    EXPECT_EQ(e.Calc(QStringLiteral("MakeLink('Wagon', 5)")), Variant(QStringLiteral("Wagon?id=5")));
    e.RunStatements(QStringLiteral("GotoLink('Wagon?id=5')"));
    EXPECT_EQ(links->visited, QStringList{QStringLiteral("Wagon?id=5")});
    EXPECT_EQ(e.Calc(QStringLiteral("KPH_SekcjaHamulceSpecjalne(7)")), Variant(true));
    // The carrier is left out and its default is not 7, so the fake says false where the same call
    // without a service said true.
    EXPECT_EQ(e.Calc(QStringLiteral("KPH_SekcjaHamulceSpecjalne")), Variant(false));
    EXPECT_EQ(e.Calc(QStringLiteral("ShiftsTeamSymbol(Date)")), Variant(QStringLiteral("B")));
    // the designer flag is one service for the whole program
    IPtr<IHbInLayoutsmith> flag = ServiceLocator::GetService<IHbInLayoutsmith>();
    // The engine already exists when the flag changes, so the script has to ask the shared service
    // at the time of the call and not keep an earlier value.
    flag->SetValue(true);
    EXPECT_EQ(e.Calc(QStringLiteral("InLayoutsmith")), Variant(true));
}

TEST_F(FunctionsTest, GroupsDeclareTheirFunctionsWithCategoriesAndEnumerationsFirst)
{
    TfrxReportEngine& e = Engine();
    // Each function with the category it must be declared under; every group of the fixture that
    // adds functions should have an entry here.
    const std::pair<const char*, const char*> categories[] = {
        {"LineOfText", "ctString"},       {"TextDivideAprox", "ctString"},
        {"AddToLog", "ctOther"},          {"AddToAppLog", "ctOther"},
        {"TrimTime", "ctDate"},           {"IntervalToDateTime", "ctDate"},
        {"PrefixNumbersRanges", "ctOther"}, {"ControlsSetFontStyle", "Kontrolki"},
        {"ViewsSetVisible", "Kontrolki"}, {"MakeLink", "ctOther"},
        {"GotoLink", "ctOther"},          {"QVUzytkownikId", "Trackstore"},
    };
    for (const auto& c : categories) {
        const TfrxScriptMethod* m = e.Script().FindMethod(QLatin1String(c.first));
        // FindMethod gives null for an unknown name, so the test must stop here before m is
        // dereferenced.
        ASSERT_TRUE(m) << c.first;
        EXPECT_EQ(m->Category, QLatin1String(c.second)) << c.first;
    }
    // the enumerations came before the functions: the defaults are their values
    const TfrxScriptMethod* trim = e.Script().FindMethod(QStringLiteral("TrimTime"));
    // The default is stored as the number behind the enumeration name. If the enumerations were
    // registered after the functions, the names in the syntax lines could not be resolved.
    EXPECT_EQ(trim->Params[1].Default, Variant(1));
    const TfrxScriptMethod* format = e.Script().FindMethod(QStringLiteral("FormatInterval"));
    EXPECT_EQ(format->Params[1].Default, Variant(2));
    EXPECT_EQ(format->Params[2].Default, Variant(1));
    // The order of the names fixes their numbers, counted from 0: dtpMinute is third and so has
    // the value 2. Inserting a name in the middle would change the numbers of those after it.
    EXPECT_EQ(e.Script().EnumNames(QStringLiteral("THbTimePeriodGranularity")).join(u','),
              QStringLiteral("dtpMilliSecond,dtpSecond,dtpMinute,dtpHour,dtpDay"));
    EXPECT_EQ(e.Script().FindMethod(QStringLiteral("LineOfText"))->Description,
              QStringLiteral("Funkcja zwraca linię tekstu o indeksie podanym w parametrze ALineIndex.\r\n"
                             "Pierwsza linia ma indeks 0, druga 1 itd."));
    // the outline group adds no functions, only members of the outline
    EXPECT_TRUE(e.Script().FindMember(QStringLiteral("TfrxCustomOutline"), QStringLiteral("LevelDown")));
    // a unit that ends takes its classes out of the list: new scripts lack them
    UnregisterPrintprogReportsFunctionsTypes();
    // Made after the groups were taken out, so its script lacks them.
    TfrxReportEngine bare;
    EXPECT_FALSE(bare.Script().FindMethod(QStringLiteral("LineOfText")));
    EXPECT_FALSE(bare.Script().FindClass(QStringLiteral("THbTimePeriods")));
    // Registers again because TearDown will unregister, which keeps the calls in pairs.
    RegisterPrintprogReportsFunctionsTypes();
}

} // namespace
