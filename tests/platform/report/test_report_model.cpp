// The export loop, page lists, the text measurer, font faces and subsets.

#include "platform/report/DrawText.h"
#include "platform/report/ExportFilter.h"
#include "platform/report/FontFace.h"
#include "platform/report/TrueTypeSubset.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

namespace {

// Logs each callback it gets from frxExport in Calls, in order, so a test can compare the whole
// sequence at once. DialogResult and StartResult let a test stop the export at either of its first
// two steps.
class RecordingFilter : public TfrxCustomExportFilter {
public:
    QStringList Calls;
    bool StartResult = true;
    TModalResult DialogResult = mrOk;
    QString GetDescription() const override { return QStringLiteral("test"); }
    TModalResult ShowModal() override { Calls << QStringLiteral("dialog"); return DialogResult; }
    bool Start() override { Calls << QStringLiteral("start"); return StartResult; }
    // The index is the page's place in the report, counted from 0, not its place in the selection:
    // for "3,1" the log reads "page 2", then "page 0".
    void StartPage(TfrxReportPage&, int index) override { Calls << QStringLiteral("page %1").arg(index); }
    void ExportObject(TfrxView& v) override { Calls << v.Name; }
    void FinishPage(TfrxReportPage&, int index) override { Calls << QStringLiteral("end %1").arg(index); }
    void Finish() override { Calls << QStringLiteral("finish"); }
};

// Each page holds one view named after the page's index, so a "v1" in the log proves that the
// object came from the second page.
TfrxReport ThreePages()
{
    TfrxReport r;
    for (int p = 0; p < 3; ++p) {
        TfrxReportPage* page = r.AddPage(TfrxReportPage::A4());
        page->Add<TfrxView>()->Name = QStringLiteral("v%1").arg(p);
    }
    return r;
}

} // namespace

TEST(ReportExport, LoopOrderAndPageSelection)
{
    TfrxReport report = ThreePages();
    RecordingFilter f;
    ASSERT_TRUE(frxExport(report, f));
    EXPECT_EQ(f.Calls, (QStringList{"start", "page 0", "v0", "end 0", "page 1", "v1", "end 1", "page 2", "v2",
                                    "end 2", "finish"}));
    // Page numbers are written from 1 and exported in the order written, not in report order.
    RecordingFilter pages;
    pages.PageNumbers = QStringLiteral("3,1");
    frxExport(report, pages);
    EXPECT_EQ(pages.Calls, (QStringList{"start", "page 2", "v2", "end 2", "page 0", "v0", "end 0", "finish"}));
    // CurPageIndex counts from 0, unlike PageNumbers: 1 selects the second page, whose view is
    // "v1".
    RecordingFilter current;
    current.CurPage = true;
    current.CurPageIndex = 1;
    frxExport(report, current);
    EXPECT_EQ(current.Calls, (QStringList{"start", "page 1", "v1", "end 1", "finish"}));
}

TEST(ReportExport, DialogOrStartCancel)
{
    TfrxReport report = ThreePages();
    // Cancelling the dialog ends the export before Start, so neither "start" nor "finish" is
    // logged.
    RecordingFilter cancelled;
    cancelled.ShowDialog = true;
    cancelled.DialogResult = mrCancel;
    EXPECT_FALSE(frxExport(report, cancelled));
    EXPECT_EQ(cancelled.Calls, QStringList{"dialog"});
    // A refused Start gets no matching Finish, so a filter must release in Start itself whatever
    // it took before returning false.
    RecordingFilter refused;
    refused.StartResult = false;
    EXPECT_FALSE(frxExport(report, refused));
    EXPECT_EQ(refused.Calls, QStringList{"start"});
}

TEST(ReportExport, PageNumbers)
{
    // Each text is read against a report of 10 pages; numbers count from 1, results from 0. Pages
    // keep the order of their first mention and duplicates drop out: " 2 , 2, 1" gives 1, 0. An
    // open range runs to the last page. Zero, numbers past the end, words and reversed ranges add
    // nothing and raise no error.
    const struct {
        const char* text;
        QList<int> pages;
    } cases[] = {
        {"", {}},
        {"1,3,5-7", {0, 2, 4, 5, 6}},
        {" 2 , 2, 1", {1, 0}},
        {"9-", {8, 9}},
        {"0,11,x,4-2", {}},
        {"10-12", {9}},
        // huge or reversed ranges are clamped to the report before the walk
        {"1-2000000000", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"8-2147483647", {7, 8, 9}},
        {"-2147483648-2", {}},
        {"0-2", {0, 1}},
        {"5-", {4, 5, 6, 7, 8, 9}},
        {"3-1", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frxParsePageNumbers(QString::fromLatin1(c.text), 10), c.pages) << c.text;
}

TEST(ReportExport, HugePageListOnShortReport)
{
    TfrxReport report = ThreePages();
    for (const char* text : {"1-2000000000", "1-2147483647", "2-"}) {
        RecordingFilter f;
        f.PageNumbers = QString::fromLatin1(text);
        ASSERT_TRUE(frxExport(report, f)) << text;
        EXPECT_EQ(f.Calls.count(QStringLiteral("finish")), 1) << text;
        // "2-" leaves out the first of the three pages, so two pages are finished; the other two
        // texts cover all three.
        EXPECT_EQ(f.Calls.filter(QStringLiteral("end ")).size(), text[0] == '2' ? 2 : 3) << text;
    }
}

TEST(ReportOutline, ItemFromAddStaysValidWhileSiblingsAreAdded)
{
    TfrxReport report;
    // Children holds its items through pointers, so the reference stays good while the container
    // grows under it.
    TfrxOutlineItem& first = report.Outline.Add(QStringLiteral("Wagony"), 0, 0);
    for (int i = 0; i < 100; ++i)
        report.Outline.Add(QStringLiteral("Wagon %1").arg(i), 0, i);
    // the reference taken before the siblings still names the first item
    first.Add(QStringLiteral("Pozycja"), 0, 10);
    ASSERT_EQ(report.Outline.Children.size(), 101u);
    // The late child hangs under the item in the tree, so the reference was to that item and not
    // to a copy of it.
    ASSERT_EQ(report.Outline.Children[0]->Children.size(), 1u);
    EXPECT_EQ(report.Outline.Children[0]->Children[0]->Title, QStringLiteral("Pozycja"));
    EXPECT_EQ(first.Title, QStringLiteral("Wagony"));
}

TEST(DrawText, WrapsAtBlanksAndKeepsLineBreaks)
{
    TfrxDrawText& dt = frxDrawText();
    // The measurer keeps font, gaps, options and text between calls, so the lock is held for the
    // whole test.
    std::lock_guard<TfrxDrawText> lock(dt);
    TFont font;
    font.Name = QStringLiteral("DejaVu Sans");
    dt.SetFont(font);
    dt.SetGaps(0, 0, 2);
    dt.SetOptions(true, false, 0, true, true, false, false);
    const double word = dt.TextWidth(QStringLiteral("wagon"));
    // Two words and a blank fit in 2.5 word widths, three words do not, so the first break comes
    // after the second word.
    dt.SetDimensions({0, 0, word * 2.5, 100});
    dt.SetText(QStringLiteral("wagon wagon wagon\r\n\r\nkoniec"));
    EXPECT_EQ(dt.WrappedLines(), (QStringList{"wagon wagon", "wagon", "", "koniec"}));
    EXPECT_DOUBLE_EQ(dt.LineWidth(1), word);

    // A word longer than the line is broken inside.
    dt.SetDimensions({0, 0, word / 2, 100});
    dt.SetText(QStringLiteral("wagon"));
    EXPECT_GT(dt.WrappedLines().size(), 1);
    // Joining the pieces without a separator gives the word back, so breaking it neither loses a
    // character nor adds a hyphen.
    EXPECT_EQ(dt.WrappedLines().join(QString()), QStringLiteral("wagon"));

    // Without word wrap a paragraph stays one line.
    dt.SetOptions(false, false, 0, true, true, false, false);
    // The width is still half a word here, so only the option keeps this text on one line.
    dt.SetText(QStringLiteral("wagon wagon wagon"));
    EXPECT_EQ(dt.WrappedLines().size(), 1);
    EXPECT_DOUBLE_EQ(dt.CalcWidth(), dt.TextWidth(QStringLiteral("wagon wagon wagon")));

    // A tab is a blank.
    dt.SetText(QStringLiteral("Huta\ttel.\t12"));
    EXPECT_EQ(dt.WrappedLines(), (QStringList{"Huta tel. 12"}));

    // Character spacing counts once per character; the line height follows
    // the font's cell and the line spacing.
    const double plain = dt.TextWidth(QStringLiteral("ab"));
    dt.SetGaps(0, 3, 2);
    // Two characters at 3 each add 6: the last character carries its spacing too.
    EXPECT_NEAR(dt.TextWidth(QStringLiteral("ab")), plain + 6, 1e-9);
    EXPECT_NEAR(dt.LineHeight(), dt.FontHeight() + 2, 1e-9);
    EXPECT_GT(dt.FontHeight(), 13.3);
}

TEST(FontFace, FindsStylesAndFallsBack)
{
    TfrxFontFace* regular = frxFindFontFace(QStringLiteral("DejaVu Sans"), false, false);
    TfrxFontFace* bold = frxFindFontFace(QStringLiteral("DejaVu Sans"), true, false);
    ASSERT_TRUE(regular && bold);
    EXPECT_NE(regular, bold);
    EXPECT_TRUE(bold->IsBold());
    EXPECT_EQ(regular->FamilyName(), QStringLiteral("DejaVu Sans"));
    // The lookup ignores letter case and hands out the same face object for the same font, which
    // is why pointers can be compared here.
    EXPECT_EQ(frxFindFontFace(QStringLiteral("dejavu sans"), false, false), regular);
    EXPECT_NE(frxFindFontFace(QStringLiteral("Nieistniejąca Czcionka"), false, false), nullptr);
    // Polish letters are in the font; advances are thousandths of an em.
    EXPECT_NE(regular->GlyphIndex(U'ż'), 0);
    // Glyph 0 stands for a character the font lacks.
    EXPECT_EQ(regular->GlyphIndex(U'\U0010FFFD'), 0);
    EXPECT_GT(regular->Advance1000(U'W'), regular->Advance1000(U'i'));
    EXPECT_EQ(regular->UnitsPerEm, 2048);
}

TEST(TrueTypeSubset, KeepsGlyphIndicesAndOnlyUsedOutlines)
{
    for (const char* family : {"DejaVu Sans", "Liberation Serif"}) {
        TfrxFontFace* face = frxFindFontFace(QString::fromLatin1(family), false, false);
        ASSERT_TRUE(face);
        // The sample repeats ó and ł and contains a blank, so the list has duplicate glyphs and
        // one without an outline.
        std::vector<uint16_t> used;
        for (char32_t c : std::u32string(U"ĄąŻźÓóŁł Zażółć"))
            used.push_back(face->GlyphIndex(c));
        const QByteArray subset = frxSubsetTrueType(*face, used);
        ASSERT_FALSE(subset.isEmpty());
        EXPECT_LT(subset.size(), face->FileData().size() / 2);

        FT_Library lib;
        ASSERT_EQ(FT_Init_FreeType(&lib), 0);
        FT_Face orig, sub;
        // FreeType reads a memory face from the caller's buffer without copying it, so the font
        // data and the subset must outlive both faces.
        ASSERT_EQ(FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(face->FileData().constData()),
                                     FT_Long(face->FileData().size()), face->FaceIndex(), &orig), 0);
        ASSERT_EQ(FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(subset.constData()), FT_Long(subset.size()), 0,
                                     &sub), 0);
        EXPECT_EQ(sub->num_glyphs, orig->num_glyphs);
        // FreeType assembles composite glyphs on loading, so equal point counts also require that
        // the subset kept the components of accented letters. A failed load gives -1, distinct
        // from an empty outline's 0.
        auto points = [](FT_Face f, unsigned g) {
            if (FT_Load_Glyph(f, g, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0)
                return -1;
            return int(f->glyph->outline.n_points);
        };
        for (uint16_t g : used) {
            EXPECT_EQ(points(sub, g), points(orig, g)) << family << " glyph " << g;
            // The subset's glyph slot still holds g from the line above; the comma expression
            // reloads the original's slot before its advance is read.
            EXPECT_EQ(sub->glyph->advance.x, (FT_Load_Glyph(orig, g, FT_LOAD_NO_SCALE), orig->glyph->advance.x));
        }
        // Q is not in the sample. Its index is looked up in the original and used in the subset,
        // which works because indices are kept; the result 0, not -1, shows that the glyph still
        // loads, only empty.
        const unsigned unused = FT_Get_Char_Index(orig, U'Q');
        EXPECT_GT(points(orig, unused), 0);
        EXPECT_EQ(points(sub, unused), 0);
        // Faces go before the library, since FT_Done_FreeType would destroy those still open.
        FT_Done_Face(sub);
        FT_Done_Face(orig);
        FT_Done_FreeType(lib);
    }
}
