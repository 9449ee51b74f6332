// The section text utilities and the LP statements helper.

#include "documents/workbook/uXmlDocBinding.h"
#include "documents/workbook/uXmlDocBindingLP.h"
#include "documents/workbook/uXmlDocBindingLPUtils.h"
#include "documents/workbook/uXmlDocBindingUtils.h"
#include <gtest/gtest.h>

namespace {

using Section = IPtr<IShtBindingDocumentSection>;

Section MakeSection(const TShtSheetDataPtr& d, const QString& tpl, uint16_t len, uint16_t count)
{
    return Section(new TShtBindingDocumentSection(
        d, IPtr<IShtBindingDocumentSectionStruct>(new TShtBindingDocumentSectionStruct(tpl, len, count))));
}

// A text of words of five letters and a space: n words take 6n - 1 characters.
QString Words(int n, QChar letter = u'a')
{
    QStringList w;
    for (int i = 0; i < n; ++i)
        w << QString(5, letter);
    return w.join(u' ');
}

class TTestSupplementarySheet : public TInterfacedObject, public virtual IRvSupplementarySheetData {
public:
    void Add(int ARubNumber, const QString& AText, const QString& ARubAnnex) override
    {
        Entries << QStringLiteral("%1|%2|%3").arg(ARubNumber).arg(AText, ARubAnnex);
    }
    void Add(int ARubNumber, const TStrings& AData, const QString& ARubAnnex) override
    {
        Add(ARubNumber, AData.ToStringList().join(QStringLiteral("\r\n")), ARubAnnex);
    }
    void Clear() override { Entries.clear(); }
    QString Text() override { return Entries.join(QStringLiteral("\r\n")); }
    QStringList Entries;
};

class ShtSectionUtils : public ::testing::Test {
protected:
    IPtr<TShtBindingDocumentSectionStdUtils> U{new TShtBindingDocumentSectionStdUtils};
    TShtSheetDataPtr D = std::make_shared<TShtSheetData>();
};

} // namespace

TEST_F(ShtSectionUtils, SetTextToRight)
{
    Section s = MakeSection(D, QStringLiteral("R%"), 12, 3);
    U->SetTextToRight(s, 1, QStringLiteral("abcde"), 2);
    EXPECT_EQ(s->GetItems(1), QStringLiteral("     abcde"));
    U->SetTextToRight(s, 2, QStringLiteral("abcdefghijkl"), 2);
    EXPECT_EQ(s->GetItems(2), QStringLiteral("abcdefghijkl"));
    U->SetTextToRight(s, 3, QString(), 2);
    EXPECT_TRUE(D->ContainsKey(QStringLiteral("R3")));
    EXPECT_EQ(s->GetItems(3), QString());
}

TEST_F(ShtSectionUtils, SetTextToSections)
{
    Section a = MakeSection(D, QStringLiteral("A%"), 4, 3);
    Section b = MakeSection(D, QStringLiteral("B%"), 2, 3);
    EXPECT_EQ(U->SetTextToSections({a, b}, QStringLiteral("abc"), 1, 0), 1);
    EXPECT_FALSE(U->HasRestOfText());
    EXPECT_EQ(D->Items(), (std::vector<std::pair<QString, QString>>{{"A1", "abc"}}));

    D->Clear();
    // line by line, each line over both sections: 4 + 2 characters
    EXPECT_EQ(U->SetTextToSections({a, b}, QStringLiteral("0123456789ABCDEFGHIJ"), 2, 0), 2);
    EXPECT_TRUE(U->HasRestOfText());
    EXPECT_EQ(D->Items(), (std::vector<std::pair<QString, QString>>{
                              {"A2", "0123"}, {"B2", "45"}, {"A3", "6789"}, {"B3", "AB"}}));
}

TEST_F(ShtSectionUtils, SetTextByLine)
{
    Section s = MakeSection(D, QStringLiteral("L%"), 11, 4);
    // rows 3 and 4 take two lines of 11; the rest comes back joined with spaces
    QString rest = U->SetTextByLine(s, Words(6), 0, 3);
    EXPECT_EQ(D->Items(), (std::vector<std::pair<QString, QString>>{{"L3", "aaaaa aaaaa"}, {"L4", "aaaaa aaaaa"}}));
    EXPECT_EQ(rest, QStringLiteral("aaaaa aaaaa"));
    EXPECT_EQ(U->SetTextByLine(s, QStringLiteral("short"), 0, 1), QString());

    D->Clear();
    EXPECT_EQ(U->SetTextByLine(s, QStringList{"x", "y", "z"}, 2, 2), 3);
    EXPECT_EQ(D->Items(), (std::vector<std::pair<QString, QString>>{{"L2", "x"}, {"L3", "y"}}));
    EXPECT_EQ(U->SetTextByLine(s, QStringList{}, 0, 2), 2);  // nothing written: the first row
    TStringList list;
    list.Add(QStringLiteral("p"));
    EXPECT_EQ(U->SetTextByLine(s, list, 0, 4), 4);
    EXPECT_EQ(s->GetItems(4), QStringLiteral("p"));
}

TEST_F(ShtSectionUtils, MultiLineBoxes)
{
    Section box = MakeSection(D, QStringLiteral("NADAWCA____"), 10, 3);
    U->MultiLineSetText(box, QStringList{"abc", "defghijklmnop", "x", "dropped"}, 3, 5, 1);
    EXPECT_EQ(box->GetItems(1), QStringLiteral("abc  defghijklmnopx    "));  // a longer line stays whole

    EXPECT_FALSE(U->MultiLineSetText(box, Words(2), 3, 10, 1));
    EXPECT_EQ(box->GetItems(1), QStringLiteral("aaaaa     aaaaa     "));

    // more than fits: cut to the box and reported
    EXPECT_TRUE(U->MultiLineSetText(box, Words(5), 3, 10, 1));
    EXPECT_TRUE(U->HasRestOfText());
    EXPECT_EQ(box->GetItems(1), QStringLiteral("aaaaa     aaaaa     aaaaa     "));
    EXPECT_EQ(U->RestOfText(), QStringLiteral("aaaaa aaaaa"));

    U->MultiLineAdjustAndSetText(box, QStringList{"ab", "cd"}, 3, 4, 1);
    EXPECT_EQ(box->GetItems(1), QStringLiteral("ab  cd  "));
    U->MultiLineAdjustAndSetText(box, QStringLiteral("ab cd"), 3, 2, 1);
    EXPECT_EQ(box->GetItems(1), QStringLiteral("abcd"));
}

TEST_F(ShtSectionUtils, TextAdjustJoinsStatementsOnlyWhenThatFits)
{
    // each text on its own lines needs three lines of 20; joined they fit two
    const QStringList texts{QStringLiteral("abc"), QStringLiteral("def"), QStringLiteral("ghi")};
    EXPECT_EQ(U->TextAdjustI(texts, 20, 3), texts);
    EXPECT_FALSE(U->HasRestOfText());
    EXPECT_EQ(U->TextAdjust(texts, 20, 2, {})->ToStringList(), QStringList{QStringLiteral("abc def ghi")});
    EXPECT_FALSE(U->HasRestOfText());

    // with taoSkipJoinLines the line-by-line layout stays and its overflow is reported
    EXPECT_EQ(U->TextAdjust(texts, 20, 2, {taoSkipJoinLines})->ToStringList(), texts);
    EXPECT_TRUE(U->HasRestOfText());
    EXPECT_EQ(U->RestOfText(), QStringLiteral("ghi"));

    // neither fits: the line-by-line layout
    const QStringList longer{Words(3), Words(3)};
    EXPECT_EQ(U->TextAdjust(longer, TWordDynArray{11, 11}, {})->ToStringList(),
              (QStringList{"aaaaa aaaaa", "aaaaa", "aaaaa aaaaa", "aaaaa"}));
    EXPECT_TRUE(U->HasRestOfText());
    // the rest keeps the text's own line breaks, not the box's width
    EXPECT_EQ(U->RestOfText(), Words(3));

    EXPECT_EQ(U->TextFormat(Words(3), 11)->ToStringList(), (QStringList{"aaaaa aaaaa", "aaaaa"}));
    EXPECT_EQ(U->LineLength(QStringLiteral("abc def"), 5), 3);
}

TEST_F(ShtSectionUtils, SuffixClosesTheLastLine)
{
    U->SetRestOfTextSuffix(QStringLiteral("(cd.)"));
    QStringList lines = U->TextAdjustI(Words(8), 11, 2);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" (cd.)"))) << lines[1].toStdString();
    EXPECT_TRUE(U->HasRestOfText());
    EXPECT_FALSE(U->RestOfText().isEmpty());
}

// Formatting a text takes as many lines as it needs, also while a
// rest-of-text suffix is set for the boxes; the suffix stays set afterwards.
TEST_F(ShtSectionUtils, TextFormatFillsEveryLineItNeedsDespiteASuffix)
{
    U->SetRestOfTextSuffix(QStringLiteral("(c.d.)"));
    EXPECT_EQ(U->TextFormat(QStringLiteral("aaa bbb ccc ddd"), 7)->ToStringList(),
              (QStringList{"aaa bbb", "ccc ddd"}));
    EXPECT_EQ(U->GetRestOfTextSuffix(), QStringLiteral("(c.d.)"));
}

// What a box cannot hold goes on with the text's own line breaks: a long
// line is not cut again at the box's width.
TEST_F(ShtSectionUtils, OverflowKeepsItsOwnLineBreaks)
{
    const QString text = QStringLiteral("aaa bbb\r\nccc ddd eee fff ggg hhh iii\r\njjj");
    EXPECT_EQ(U->TextAdjust(QStringList{text}, TWordDynArray{7, 7}, {taoSkipJoinLines})->ToStringList().mid(0, 2),
              (QStringList{"aaa bbb", "ccc ddd"}));
    EXPECT_TRUE(U->HasRestOfText());
    EXPECT_EQ(U->RestOfText(), QStringLiteral("eee fff ggg hhh iii\r\njjj"));
}

TEST_F(ShtSectionUtils, RestOfTextOffNests)
{
    U->SetRestOfTextSuffix(QStringLiteral("S"));
    U->RestOfTextOff();
    U->RestOfTextOff();
    U->RestOfTextOn();
    EXPECT_EQ(U->GetRestOfTextSuffix(), QString());
    U->RestOfTextOn();
    EXPECT_EQ(U->GetRestOfTextSuffix(), QStringLiteral("S"));
    U->SetRestOfTextSuffix(QStringLiteral("T"));
    U->RestOfTextOn();  // nothing at level 0
    EXPECT_EQ(U->GetRestOfTextSuffix(), QStringLiteral("T"));
}

// ---------------------------------------------------------------- LP statements

namespace {

class ShtLPStatements : public ::testing::Test {
protected:
    TShtBindingDocumentFolderLP Folder;
    IPtr<IShtBindingDocumentSheetLP> Sheet = Folder.NewSheet();
    IPtr<TShtBindingDocumentSectionStdUtils> Utils{new TShtBindingDocumentSectionStdUtils};
    TELPConverterWarnings Warnings = std::make_shared<QList<TELPConverterWarning>>();
    IPtr<TTestSupplementarySheet> Supplement{new TTestSupplementarySheet};
    TShtBindingDocumentSheetLPUtils Helper{IPtr<IShtBindingDocumentSectionUtils>(Utils), Warnings,
                                           IPtr<IRvSupplementarySheetData>(Supplement)};

    QStringList Rows()
    {
        QStringList r;
        for (int i = 1; i <= 9; ++i)
            r << Sheet->GetOswiadczeniaNadawcy()->GetItems(i);
        return r;
    }
};

} // namespace

TEST_F(ShtLPStatements, WidthsOfTheLayouts)
{
    EXPECT_EQ(TShtBindingDocumentSheetLPUtils::PrepareStatementWidths(9, 75, 21),
              (TWordDynArray{21, 75, 75, 75, 75, 75, 75, 21, 21}));
    EXPECT_EQ(TShtBindingDocumentSheetLPUtils::PrepareStatementWidths(8, 75, 21),
              (TWordDynArray{75, 75, 75, 75, 75, 75, 21, 21}));
}

TEST_F(ShtLPStatements, ShortStatementStartsInRowTwo)
{
    Helper.WpiszOswiadczenia(Sheet, QStringLiteral("Ładunek zabezpieczony."));
    EXPECT_FALSE(Sheet->GetSheetData()->ContainsKey(QStringLiteral("OSWIADCZE0_")));
    EXPECT_EQ(Sheet->GetSheetData()->Items(),
              (std::vector<std::pair<QString, QString>>{{"OSW_NAD_01_", "Ładunek zabezpieczony."}}));
    EXPECT_TRUE(Warnings->isEmpty());
    EXPECT_TRUE(Supplement->Entries.isEmpty());
}

TEST_F(ShtLPStatements, NineLinesThatDoNotFitEightStartInRowOne)
{
    // line by line: 21, six of 75 and two of 21 characters; joined they need
    // more than the eight-line layout holds
    const QStringList statements{Words(3, u'a').left(17), Words(12, u'b'), Words(12, u'c'), Words(12, u'd'),
                                 Words(12, u'e'),        Words(12, u'f'), Words(12, u'g'), Words(3, u'h').left(17),
                                 Words(3, u'i').left(17)};
    Helper.WpiszOswiadczenia(Sheet, statements);
    EXPECT_EQ(Rows(), statements);
    EXPECT_TRUE(Warnings->isEmpty());
    EXPECT_TRUE(Supplement->Entries.isEmpty());
}

TEST_F(ShtLPStatements, OverflowIsCutReportedOnceAndHandedOn)
{
    QStringList statements;
    for (int i = 0; i < 12; ++i)
        statements << Words(12, QChar(u'a' + i));
    Helper.WpiszOswiadczenia(Sheet, statements);

    ASSERT_EQ(Warnings->size(), 1);
    EXPECT_EQ(Warnings->first().Section, 21);
    EXPECT_EQ(Warnings->first().Text,
              QStringLiteral("Treść dla rubryki Oświadczenia nadawcy przekracza dostępne miejsce. Tekst został skrócony."));

    // rows 1 to 9 hold the first nine lines of the nine-line layout
    IPtr<TShtBindingDocumentSectionStdUtils> other(new TShtBindingDocumentSectionStdUtils);
    QStringList layout =
        other->TextAdjust(statements, TWordDynArray{21, 75, 75, 75, 75, 75, 75, 21, 21}, {})->ToStringList();
    ASSERT_GT(layout.size(), 9);
    EXPECT_EQ(Rows(), layout.mid(0, 9));
    EXPECT_EQ(Sheet->GetSheetData()->Count(), 9);

    // what did not fit goes to the supplementary sheet under rubric 21, as
    // the rest of the statement begun in row 9 and the later statements whole
    // (not cut again at row 9's 21 characters)
    ASSERT_EQ(Supplement->Entries.size(), 1);
    const QStringList rest = QStringList{Words(6, u'g')} + statements.mid(7);
    EXPECT_EQ(Supplement->Entries.first(), QStringLiteral("21|") + rest.join(QStringLiteral("\r\n")) + u'|');
}

TEST_F(ShtLPStatements, OverflowWithASuffix)
{
    Utils->SetRestOfTextSuffix(QStringLiteral("(cd. na ark. uzup.)"));
    QStringList statements;
    for (int i = 0; i < 12; ++i)
        statements << Words(12, QChar(u'a' + i));
    Helper.WpiszOswiadczenia(Sheet, statements);
    ASSERT_EQ(Warnings->size(), 1);
    EXPECT_TRUE(Rows().last().endsWith(QStringLiteral("(cd. na ark. uzup.)"))) << Rows().last().toStdString();
    ASSERT_EQ(Supplement->Entries.size(), 1);
    EXPECT_TRUE(Supplement->Entries.first().contains(QStringLiteral("lllll")));
}
