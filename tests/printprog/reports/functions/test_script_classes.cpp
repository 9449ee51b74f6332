// The script classes of the groups: a dictionary of language resources per
// Create, and time periods.

#include "FunctionsFixture.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

TEST_F(FunctionsTest, EveryCreateGetsADictionaryOfItsOwn)
{
    TfrxReportEngine& e = Engine();
    // D is filled through both the default index and Items, which must reach the same entries. E
    // is created last and left empty, so anything found in it would have leaked from D.
    e.RunStatements(QStringLiteral("D := TfsLanguageResourcesDictionary.Create; D['Nadawca'] := 'Sender'; "
                                   "D.Items['Odbiorca'] := 'Consignee'; E := TfsLanguageResourcesDictionary.Create"));
    EXPECT_EQ(e.Calc(QStringLiteral("D.Find('Nadawca')")), Variant(QStringLiteral("Sender")));
    EXPECT_EQ(e.Calc(QStringLiteral("D['Odbiorca']")), Variant(QStringLiteral("Consignee")));
    // Find gives its second argument for a missing key, unlike reading an item, which raises.
    EXPECT_EQ(e.Calc(QStringLiteral("D.Items['Nadawca'] + '/' + D.Find('Brak', '?')")), Variant(QStringLiteral("Sender/?")));
    EXPECT_EQ(e.Calc(QStringLiteral("E.Find('Nadawca', 'brak')")), Variant(QStringLiteral("brak")));
    // The expression has brackets of its own, so the expander must match pairs and not stop at the
    // first closing bracket.
    EXPECT_EQ(e.ExpandText(QStringLiteral("[D['Nadawca']]: [D.Find('Odbiorca')]")), QStringLiteral("Sender: Consignee"));
    // a missing key read as an item is the dictionary's error
    EXPECT_THROW(e.Calc(QStringLiteral("E['Nadawca']")), Exception);
    // Two calls of Create make two objects; lookups and expansions add none.
    EXPECT_EQ(e.Script().ObjectCount(), 2);
}

TEST_F(FunctionsTest, LoadFromFileReadsACaptionFileWhereverItLies)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("opisy rubryk.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file starts with a UTF-8 byte order mark and ends its lines with CR LF, so the value of
    // Rubryka2 must come back without the CR.
    f.write("\xEF\xBB\xBFRubryka1=Nadawca\r\nRubryka2=Stacja nadania\r\n");
    // Closing writes out the buffered bytes; without it the script could read an empty file.
    f.close();
    TfrxReportEngine& e = Engine();
    e.SetVariable(QStringLiteral("Plik"), Variant(file));
    e.RunStatements(QStringLiteral("D := TfsLanguageResourcesDictionary.Create; D.LoadFromFile(Plik)"));
    EXPECT_EQ(e.Calc(QStringLiteral("D['Rubryka2']")), Variant(QStringLiteral("Stacja nadania")));
    e.SetVariable(QStringLiteral("Plik"), Variant(dir.filePath(QStringLiteral("brak.txt"))));
    // D is still known from the earlier statements, so the error comes from the missing file.
    EXPECT_THROW(e.RunStatements(QStringLiteral("D.LoadFromFile(Plik)")), Exception);
}

TEST_F(FunctionsTest, TimePeriodsInScripts)
{
    TfrxReportEngine& e = Engine();
    e.SetVariable(QStringLiteral("T1"), Variant(EncodeDateTime(2024, 3, 5, 8, 0, 0, 0)));
    e.SetVariable(QStringLiteral("T2"), Variant(EncodeDateTime(2024, 3, 5, 10, 0, 0, 0)));
    e.SetVariable(QStringLiteral("T3"), Variant(EncodeDateTime(2024, 3, 5, 9, 0, 0, 0)));
    e.SetVariable(QStringLiteral("T4"), Variant(EncodeDateTime(2024, 3, 5, 12, 0, 0, 0)));
    // The periods are 8:00 to 10:00 and 9:00 to 12:00 and share one hour. Until they are combined
    // they count as two.
    e.RunStatements(QStringLiteral("P := THbTimePeriods.Create; P.AddPeriod(T1, T2); P.AddPeriod(T3, T4); "
                                   "P.Granularity := dtpMinute"));
    EXPECT_EQ(e.Calc(QStringLiteral("P.Count")), Variant(2));
    EXPECT_EQ(e.Calc(QStringLiteral("P.Combined")), Variant(false));
    EXPECT_EQ(e.Calc(QStringLiteral("P.Granularity")), Variant(2));
    // combining merges the overlapping periods into one
    e.RunStatements(QStringLiteral("P.Combined := True"));
    EXPECT_EQ(e.Calc(QStringLiteral("P.Count")), Variant(1));
    // The merged period runs from 8:00 to 12:00, four hours or 4/24 of a day. Adding the parts
    // without merging would give 2 + 3 = 5 hours. The tolerance is there because such fractions of
    // a day are not exact in binary.
    EXPECT_NEAR(e.Calc(QStringLiteral("P.Length(True)")).ToDouble(), 4.0 / 24, 1e-9);
    e.RunStatements(QStringLiteral("P.Clear"));
    EXPECT_EQ(e.Calc(QStringLiteral("P.Count")), Variant(0));
    // Count can only be read, so assigning to it is an error.
    EXPECT_THROW(e.RunStatements(QStringLiteral("P.Count := 3")), Exception);
    // The granularity values run from 0 to 4, and a number beyond them is refused rather than
    // stored.
    EXPECT_THROW(e.RunStatements(QStringLiteral("P.Granularity := 9")), Exception);
    EXPECT_THROW(e.Calc(QStringLiteral("P.Length")), Exception);   // its argument has no default
}

} // namespace
