// The copy rules that carry an old document's fields into a new document:
// same address (texts cut to the new field), same name, group runs with an
// offset, flowed texts, numbers with an offset, and the missing-field error.

#include "editor/printing/forms/uRvDocDaneCopy.h"
#include "framework/HbExcept.h"
#include "tests/editor/model/LayoutBuilder.h"

#include <gtest/gtest.h>

namespace {

// Runs copy rules over two small documents held in memory and compares the destination's fields
// afterwards. A copy test builds a source and a destination TDoc from field specs, fills them and
// hands both to Apply, which puts a data source over the first and lets the rule write into the
// second; S then reads the result. The layout L is declared before the data D that points to it,
// so it is built first and destroyed last.
struct TDoc {
    std::unique_ptr<TBufElemList> L;
    TRvDokDane D;
    explicit TDoc(const std::vector<TFieldSpec>& specs) : L(BuildLayout(specs))
    {
        D.SetStructInfo(L.get());
        D.SetFieldSize(L->DataBufferSize(false));
    }
    // the stored text without the code-0 fill after it
    QString S(int g, int n) const
    {
        QString t = D.GetStr(g, n);
        while (t.endsWith(QChar(0)))
            t.chop(1);
        return t;
    }
};

// Fields are numbered by their position, and a given name is extended by the same number: POLE
// with count 3 gives POLE1 to POLE3. Without a name the fields stay unnamed.
std::vector<TFieldSpec> Group(int g, int count, int len, const QString& name = QString())
{
    std::vector<TFieldSpec> r;
    for (int i = 1; i <= count; ++i)
        r.push_back({g, len, 1, name.isEmpty() ? QString() : name + QString::number(i)});
    return r;
}

void Apply(IDocumentCopy* rule, TDoc& from, TDoc& to)
{
    IPtr<IDocumentDataSource> src(new TRvDocumentDataSource(&from.D));
    rule->Copy(src.get(), to.D);
}

TEST(DocumentDataSource, ReadsByAddressAndByNameAndSaysWhenAFieldIsMissing)
{
    TDoc d(Group(10, 3, 8, QStringLiteral("POLE")));
    d.D.SetStr(10, 2, 0, QStringLiteral("abc"));
    TRvDocumentDataSource s(&d.D);
    QString t = QStringLiteral("x");
    EXPECT_TRUE(s.GetText(10, 2, t));
    EXPECT_EQ(t, QStringLiteral("abc"));  // the stored length, no fill after it
    // Group 10 ends at 3. The failed read also empties t, which still held abc, so no old text is
    // taken for the field's.
    EXPECT_FALSE(s.GetText(10, 4, t));
    EXPECT_EQ(t, QString());
    EXPECT_TRUE(s.GetText(QStringLiteral("POLE2"), t));
    EXPECT_EQ(t, QStringLiteral("abc"));
    EXPECT_FALSE(s.GetText(QStringLiteral("BRAK"), t));
    d.D.SetStr(10, 3, 0, QStringLiteral("de"));
    // The empty field 1 brings no separator, so no blank stands in front of abc.
    EXPECT_EQ(s.GetGroupFlowText(10, QStringLiteral(" ")), QStringLiteral("abc de"));
}

TEST(DocumentCopy, SameAddressCopiesAndCutsALongerTextToItsField)
{
    // Group 3 exists only in the source and group 4 only in the destination; this rule passes over
    // both without the missing-field error.
    TDoc from({{1, 40, 1, {}}, {2, 10, 1, {}}, {3, 5, 1, {}}});
    TDoc to({{1, 35, 1, {}}, {2, 10, 1, {}}, {4, 5, 1, {}}});
    from.D.SetStr(1, QString(40, u'a'));
    from.D.SetStr(2, QStringLiteral("short"));
    to.D.SetStr(2, QStringLiteral("kept"));
    IPtr<IDocumentCopy> r(new TRvDocumentSameFieldsCopy);
    Apply(r.get(), from, to);
    EXPECT_EQ(to.S(1, 1), QString(35, u'a'));  // cut, not lost
    EXPECT_EQ(to.S(2, 1), QStringLiteral("short"));
    EXPECT_EQ(to.S(4, 1), QString());
}

TEST(DocumentCopy, ByNameCarriesFieldsOfEqualNamesWhateverTheirAddress)
{
    TDoc from({{1, 10, 1, "NUMER"}, {2, 30, 1, "NAZWA"}, {3, 5, 1, "INNE"}});
    TDoc to({{7, 10, 1, "NAZWA"}, {8, 10, 1, "NUMER"}, {9, 5, 1, {}}});
    from.D.SetStr(1, QStringLiteral("123"));
    from.D.SetStr(2, QStringLiteral("a name longer than ten"));
    from.D.SetStr(3, QStringLiteral("x"));
    IPtr<IDocumentCopy> r(new TRvDocumentSameFieldsByNameCopy);
    Apply(r.get(), from, to);
    EXPECT_EQ(to.S(8, 1), QStringLiteral("123"));
    EXPECT_EQ(to.S(7, 1), QStringLiteral("a name lon"));
    EXPECT_EQ(to.S(9, 1), QString());
}

TEST(DocumentCopy, OneFieldToAnotherAddressLeavesItForAnEmptyText)
{
    TDoc from({{1, 10, 1, {}}, {1, 10, 1, {}}});
    TDoc to({{5, 10, 1, {}}, {5, 10, 1, {}}});
    from.D.SetStr(2, QStringLiteral("b"));
    to.D.SetStr(1, QStringLiteral("kept"));
    // The arguments are source group, destination group, source number and destination number:
    // this rule reads 1/2 and writes 5/1.
    IPtr<IDocumentCopy> a(new TRvDocumentFieldFromToCopy(1, 5, 2, 1));
    IPtr<IDocumentCopy> b(new TRvDocumentFieldFromToCopy(1, 5, 1));  // empty: mode 0
    // The rule with the empty source runs first, while 5/1 still holds kept; after the other rule
    // its restraint would not show.
    Apply(b.get(), from, to);
    EXPECT_EQ(to.S(5, 1), QStringLiteral("kept"));
    Apply(a.get(), from, to);
    EXPECT_EQ(to.S(5, 1), QStringLiteral("b"));
}

TEST(DocumentCopy, GroupRunsWithAnOffset)
{
    struct {
        const char* name;
        int first, count, offset, srcLines, dstLines;
        QStringList expected;  // destination lines after the copy
    } cases[] = {
        // source lines 2..5 into 1..4; 5 has no source line 6 and stays;
        // the empty source line 3 clears line 2
        {"offset 1", 1, 0, 1, 5, 5, {"s2", "", "s4", "s5", "d5"}},
        {"into the end", 8, 0, -7, 5, 12,
         {"d1", "d2", "d3", "d4", "d5", "d6", "d7", "s1", "s2", "", "s4", "s5"}},
        {"a count", 2, 2, 0, 5, 5, {"d1", "s2", "", "d4", "d5"}},
    };
    for (const auto& c : cases) {
        TDoc from(Group(1, c.srcLines, 6));
        TDoc to(Group(2, c.dstLines, 6));
        for (int i = 1; i <= c.srcLines; ++i)
            if (i != 3)
                from.D.SetStr(1, i, 0, QStringLiteral("s%1").arg(i));
        for (int i = 1; i <= c.dstLines; ++i)
            to.D.SetStr(2, i, 0, QStringLiteral("d%1").arg(i));
        IPtr<IDocumentCopy> r(new TRvDocumentFieldsGroupFromToCopy(1, 2, c.first, c.count, c.offset));
        Apply(r.get(), from, to);
        for (int i = 1; i <= c.dstLines; ++i)
            EXPECT_EQ(to.S(2, i), c.expected[i - 1]) << c.name << " line " << i;
    }
}

TEST(DocumentCopy, FlowedTextStartsAtTheFirstFreeLineAndWrapsAtBlanks)
{
    TDoc from(Group(1, 3, 20));
    // The flowed text is alpha beta gamma delta. In lines of 10, alpha beta fits exactly, while
    // gamma delta has 11 characters and breaks at its blank.
    TDoc to(Group(2, 4, 10));
    from.D.SetStr(1, 1, 0, QStringLiteral("alpha beta"));
    from.D.SetStr(1, 3, 0, QStringLiteral("gamma delta"));
    to.D.SetStr(2, 1, 0, QStringLiteral("first"));
    IPtr<IDocumentCopy> r(new TRvDocumentFieldsGroupFlowTextCopy(1, 2, 0, QStringLiteral(" ")));
    Apply(r.get(), from, to);
    EXPECT_EQ(to.S(2, 1), QStringLiteral("first"));
    EXPECT_EQ(to.S(2, 2).trimmed(), QStringLiteral("alpha beta"));
    EXPECT_EQ(to.S(2, 3).trimmed(), QStringLiteral("gamma"));
    EXPECT_EQ(to.S(2, 4).trimmed(), QStringLiteral("delta"));
}

TEST(DocumentCopy, FlowedTextIntoAFullGroupDoesNothing)
{
    TDoc from(Group(1, 1, 20));
    TDoc to(Group(2, 2, 10));
    from.D.SetStr(1, 1, 0, QStringLiteral("text"));
    to.D.SetStr(2, 2, 0, QStringLiteral("last"));
    IPtr<IDocumentCopy> r(new TRvDocumentFieldsGroupFlowTextCopy(1, 2, 0, QString()));
    Apply(r.get(), from, to);
    EXPECT_EQ(to.S(2, 1), QString());
    EXPECT_EQ(to.S(2, 2), QStringLiteral("last"));
}

TEST(DocumentCopy, ValueWithAnOffset)
{
    // With the offset 3, 7 becomes 10, a text that is no number is copied unchanged, and an empty
    // source clears the old destination text.
    struct {
        const char* source;
        const char* expected;
    } cases[] = {{"7", "10"}, {"x7", "x7"}, {"", ""}};
    for (const auto& c : cases) {
        TDoc from({{1, 5, 1, {}}});
        TDoc to({{1, 5, 1, {}}});
        from.D.SetStr(1, QString::fromUtf8(c.source));
        to.D.SetStr(1, QStringLiteral("old"));
        IPtr<IDocumentCopy> r(new TRvDocumentFieldValueOffsetCopy(1, 1, 1, 1, 3));
        Apply(r.get(), from, to);
        EXPECT_EQ(to.S(1, 1), QString::fromUtf8(c.expected)) << c.source;
    }
}

TEST(DocumentCopy, AListAppliesItsRulesInOrderAndStopsAtAMissingDestinationField)
{
    TDoc from({{1, 5, 1, {}}, {2, 5, 1, {}}});
    TDoc to({{1, 5, 1, {}}});
    from.D.SetStr(1, QStringLiteral("a"));
    from.D.SetStr(2, QStringLiteral("b"));
    IPtr<TRvDocumentCopyList> list(new TRvDocumentCopyList);
    list->AddItem(IPtr<IDocumentCopy>(new TRvDocumentSameFieldsCopy));
    list->AddItem(IPtr<IDocumentCopy>(new TRvDocumentFieldFromToCopy(2, 1, 1)));  // overwrites
    Apply(list.get(), from, to);
    EXPECT_EQ(to.S(1, 1), QStringLiteral("b"));
    // The destination has no group 9. A rule that names its target raises the error, while the
    // same-address rule silently skipped group 2.
    list->AddItem(IPtr<IDocumentCopy>(new TRvDocumentFieldFromToCopy(2, 9, 1)));
    try {
        Apply(list.get(), from, to);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono pola grupa: 9, nr w grupie: 1"));
    }
}

}  // namespace
