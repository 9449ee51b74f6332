// Edit masks: the mask language and every position query.

#include "editor/processes/fields/uRvEditMask.h"

#include <gtest/gtest.h>

namespace {

// Checks TEditMask, which cuts a mask text into sections of data blanks and separators and
// converts between data and mask positions, and TEditMasks, which rebuilds its masks from
// templates when a part changes. TSec is a section reduced to three values; with its equality and
// PrintTo, whole section lists can be compared in one expectation and read in a failure message.
// Positions in the queries count from 1, section indexes from 0.
struct TSec {
    int32_t Data, Mask;
    QString Sep;
};

std::vector<TSec> Sections(TEditMask& m)
{
    std::vector<TSec> out;
    for (int i = 0; i < m.SectionsCount(); ++i) {
        const TEditMaskSectionData s = m.Section(i);
        out.push_back({s.DataLength, s.MaskLength, s.Separator});
    }
    return out;
}

bool operator==(const TSec& a, const TSec& b)
{
    return a.Data == b.Data && a.Mask == b.Mask && a.Sep == b.Sep;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// TSec.
void PrintTo(const TSec& s, std::ostream* os)
{
    *os << "(" << s.Data << "," << s.Mask << ",\"" << s.Sep.toStdString() << "\")";
}

// The shown text loses the markers: in "  #3-  " the run is 2 cells wide on the screen but holds 3
// characters, giving {3, 2, "-"} and a data width greater than the shown one. In "ab@  -  " the
// "@" goes away and its place, after two characters, becomes the first scrolled column. Literal
// text at the start forms a section of its own with no data.
TEST(EditMask, MaskLanguage)
{
    struct {
        const char* Text;
        const char* Shown;
        int32_t ScrollFirstCol;
        std::vector<TSec> Sections;
        bool DataGreater;
    } cases[] = {
        {"    -  -    ", "    -  -    ", 0, {{4, 4, "-"}, {2, 2, "-"}, {4, 4, ""}}, false},
        {"  #3-  ", "  -  ", 0, {{3, 2, "-"}, {2, 2, ""}}, true},
        {"ab@  -  ", "ab  -  ", 2, {{0, 0, "ab"}, {2, 2, "-"}, {2, 2, ""}}, false},
        {"abc", "abc", 0, {{0, 0, "abc"}}, false},
        // A "#" without digits is a literal and the section keeps its width.
        {"  #-  ", "  #-  ", 0, {{2, 2, "#-"}, {2, 2, ""}}, false},
        // "#0" means the run's own width.
        {"   #0/ ", "   / ", 0, {{3, 3, "/"}, {1, 1, ""}}, false},
        {"", "", 0, {}, false},
    };
    for (const auto& c : cases) {
        TEditMask m{QString::fromUtf8(c.Text)};
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(m.GetMask(), QString::fromUtf8(c.Shown));
        EXPECT_EQ(m.GetScrollFirstCol(), c.ScrollFirstCol);
        EXPECT_EQ(Sections(m), c.Sections);
        EXPECT_EQ(m.SectionsDataGreater(), c.DataGreater);
    }
}

// The mask has blanks at 1-4, 6-7 and 9-12, with hyphens at 5 and 8. Data position 5 is therefore
// at mask position 6, one hyphen further, and data position 7 at 9, two hyphens further.
TEST(EditMask, PositionQueriesOfThreeColumns)
{
    TEditMask m(QStringLiteral("    -  -    "));
    EXPECT_EQ(m.MaskPos(5), 6);
    EXPECT_EQ(m.SeparatorsCountToData(7), 2);
    // Data positions 1-10 map onto the mask's blanks.
    const int32_t want[] = {1, 2, 3, 4, 6, 7, 9, 10, 11, 12};
    // The way back answers one less than the data position, that is, how many data positions come
    // before it: mask position 6 gives 4, though it holds data position 5.
    for (int32_t p = 1; p <= 10; ++p) {
        EXPECT_EQ(m.MaskPos(p), want[p - 1]) << p;
        EXPECT_EQ(m.MaskToDataPos(want[p - 1], 0), p - 1) << p;
    }
    int32_t l = 0, r = 0;
    m.SectionEdgesDataPos(5, l, QString(), r);
    EXPECT_EQ(std::pair(l, r), std::pair(5, 6));
    m.SectionEdgesDataPos(6, l, QStringLiteral("-"), r);
    EXPECT_EQ(std::pair(l, r), std::pair(1, 10)) << "hyphens ignored: one section";
    // The same data position 5 as above, but the edges come back as mask positions: 6 and 7
    // instead of 5 and 6.
    m.SectionEdgesPos(5, l, QString(), r);
    EXPECT_EQ(std::pair(l, r), std::pair(6, 7));
    m.SectionEdges(2, l, true, r);
    EXPECT_EQ(std::pair(l, r), std::pair(6, 9));
    EXPECT_EQ(m.SectionFromMaskPos(5), 0) << "a separator belongs to its section";
    EXPECT_EQ(m.SectionFromMaskPos(6), 1);
    // The columns before section 2 hold 4 + 2 characters, so it starts at 7. Index 3 is one past
    // the last section and gives 0.
    EXPECT_EQ(m.SectionStartDataPos(2), 7);
    EXPECT_EQ(m.SectionStartDataPos(3), 0);
    // An end far past the mask is accepted; the hyphens at 5 and 8 are counted.
    EXPECT_EQ(m.SeparatorsCountBetweenMask(3, 100), 2);
    EXPECT_EQ(m.SeparatorsCountToMask(5), 1);
    // Past the end: the last section; below 0: nothing.
    EXPECT_EQ(m.SectionFromDataPos(99), 2);
    EXPECT_EQ(m.LengthUpToSection(-1, eptData), 0);
    QChar ch;
    EXPECT_TRUE(m.MaskCharFind(5, ch));
    EXPECT_EQ(ch, u'-');
    // The mask is 12 characters long. A failed search also resets the character, so the hyphen
    // found before does not linger.
    EXPECT_FALSE(m.MaskCharFind(13, ch));
    EXPECT_EQ(ch, QChar(0));
}

// SetMask compares with the shown text, in which "#3" no longer stands. Giving back what GetMask
// returns therefore keeps the data width of 3, while a different text is parsed anew and the width
// falls to the two blanks.
TEST(EditMask, SettingTheSameTextTwiceKeepsTheSections)
{
    TEditMask m(QStringLiteral("  #3-  "));
    m.SetMask(QStringLiteral("  -  "));  // the shown text: nothing to do
    EXPECT_EQ(m.Section(0).DataLength, 3);
    m.SetMask(QStringLiteral("  -   "));
    EXPECT_EQ(m.Section(0).DataLength, 2);
}

// The first column holds "abcd" in two cells and the second "ef" in two. With the cursor on the
// fourth character the first column shows "cd", and "ef" stays where it is.
TEST(EditMask, PrepareTextViewScrollsOnlyTheColumnUnderTheCursor)
{
    TEditMask m(QStringLiteral("  #4-  "));  // columns of 4 (shown 2) and 2
    const QString text = QStringLiteral("abcdef");
    int32_t offset = -1;
    // Cursor on "b": the first column shows its start.
    EXPECT_EQ(m.PrepareTextView(text, 2, offset), QStringLiteral("abef"));
    EXPECT_EQ(offset, 0);
    // Cursor on "d": the window ends at it.
    EXPECT_EQ(m.PrepareTextView(text, 4, offset), QStringLiteral("cdef"));
    EXPECT_EQ(offset, 3);
    // A mask whose columns show all they hold leaves the text as it is.
    TEditMask plain(QStringLiteral("  -  "));
    // A starting value that no call here would produce, to prove that the offset is left untouched
    // when nothing scrolls.
    offset = 7;
    EXPECT_EQ(plain.PrepareTextView(text, 4, offset), text);
    EXPECT_EQ(offset, 7);
}

TEST(EditMasks, TemplatesTakeTheirParts)
{
    int maskChanged = 0;
    std::vector<std::pair<int32_t, TEditMasksAction>> listChanges;
    // The interface pointer holds the reference and must outlive the plain class pointer taken
    // from it below.
    IPtr<IRvEditorMasks> keep(new TEditMasks([&](int32_t i, TEditMasksAction a) { listChanges.emplace_back(i, a); },
                                             [&](TEditMasks*) { ++maskChanged; }));
    auto* masks = dynamic_cast<TEditMasks*>(keep.get());
    masks->Add(QStringLiteral("%s  -  "));
    masks->Add(QStringLiteral("%1:s %0:s  %d"));
    EXPECT_EQ(listChanges.size(), 2u);
    // The second template has three "%", and "%d" is counted though it is never filled. Part
    // indexes 0 to 2 are therefore valid, which makes 3 the first bad one below.
    EXPECT_EQ(masks->PartsCount(), 3) << "the most \"%\" of one text";
    masks->UpdatePart(0, QStringLiteral("A"));
    masks->UpdatePart(1, QStringLiteral("B"));
    EXPECT_EQ(masks->GetItems(0)->GetMask(), QStringLiteral("A  -  "));
    EXPECT_EQ(masks->GetItems(1)->GetMask(), QStringLiteral("B A  %d")) << "only string directives are filled";
    // One notice for each changed part, not for each mask rebuilt: two updates over two templates
    // give 2.
    EXPECT_EQ(maskChanged, 2);
    masks->UpdatePart(1, QStringLiteral("B"));
    EXPECT_EQ(maskChanged, 2) << "an unchanged part rebuilds nothing";

    for (int bad : {-1, 3}) {
        try {
            masks->UpdatePart(bad, QStringLiteral("X"));
            ADD_FAILURE() << "no error for " << bad;
        } catch (const ERangeError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Nieprawidłowy indeks fragmentu maski: %1").arg(bad));
        }
    }
    // The refused indexes changed neither the masks nor the number of notices.
    EXPECT_EQ(masks->GetItems(0)->GetMask(), QStringLiteral("A  -  "));
    EXPECT_EQ(maskChanged, 2);
}

TEST(EditMasks, FormatMaskTemplate)
{
    const QStringList parts{QStringLiteral("x"), QStringLiteral("y")};
    EXPECT_EQ(FormatMaskTemplate(QStringLiteral("%s|%s|%s"), parts), QStringLiteral("x|y|"));
    // A plain "%s" goes on from the last explicit index: after "%1:s" it asks for part 2, which
    // does not exist and gives an empty text.
    EXPECT_EQ(FormatMaskTemplate(QStringLiteral("%1:s%s"), parts), QStringLiteral("y"));
    EXPECT_EQ(FormatMaskTemplate(QStringLiteral("100% %"), parts), QStringLiteral("100% %"));
}

}  // namespace
