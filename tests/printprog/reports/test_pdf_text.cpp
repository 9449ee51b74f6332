// Text: Type 0 fonts with glyph-index codes, ToUnicode, placement operators,
// horizontal scaling and font names.

#include "PdfTestSupport.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace pdftest;

namespace {

// Exports a one-page report holding a single memo. The defaults are set before setup runs, so
// setup may override them, and filter likewise runs after Compressed is switched off. A memo
// passed in must come from new and serve one call only: the page's object list receives the raw
// pointer, and the report ends with this function.
QByteArray OneMemo(const std::function<void(TfrxMemoView&)>& setup, TfrxMemoView* memo = nullptr,
                   const std::function<void(THbfrxPDFExport&)>& filter = {})
{
    TfrxReport report;
    TfrxReportPage* page = report.AddPage(TfrxReportPage::A4());
    TfrxMemoView* m = memo ? memo : new TfrxMemoView;
    m->AbsLeft = 40;
    m->AbsTop = 40;
    m->Width = 200;
    m->Height = 20;
    m->Font.Name = QStringLiteral("DejaVu Sans");
    page->Objects.emplace_back(m);
    setup(*m);
    return Export(report, [&](THbfrxPDFExport& f) {
        f.Compressed = false;
        if (filter)
            filter(f);
    });
}

} // namespace

TEST(PdfText, PolishTextExtractsExactlyFromEmbeddedSubsets)
{
    TfrxReport report;
    TfrxReportPage* page = report.AddPage(TfrxReportPage::A4());
    AddMemo(*page, 40, 40, 400, 30, QStringLiteral("Zażółć gęślą jaźń"));
    AddMemo(*page, 40, 100, 400, 30, QStringLiteral("ŁÓDŹ ĆMA"), QStringLiteral("Liberation Sans"), 14)->Font.Style = fsBold;
    const QByteArray pdf = Export(report);
    EXPECT_EQ(QpdfCheck(pdf), QString());
    QTemporaryDir dir;
    const QString path = Save(dir, pdf);

    ToolResult text = RunTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    QStringList lines = text.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // pdftotext ends a page with a form feed, which is left over as a line of its own after the
    // split.
    lines.removeAll(QStringLiteral("\f"));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Zażółć gęślą jaźń"), QStringLiteral("ŁÓDŹ ĆMA")}));

    ToolResult fonts = RunTool(QStringLiteral("pdffonts"), {path});
    ASSERT_EQ(fonts.exitCode, 0);
    // The first two lines pdffonts prints are the column heads and the dashes under them.
    const QStringList rows = fonts.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    ASSERT_EQ(rows.size(), 2) << fonts.out.toStdString();
    // Six capitals and a plus sign are the subset tag; the three yes columns say that the font is
    // embedded, is a subset and has a ToUnicode map.
    static const QRegularExpression row(
        QStringLiteral("^[A-Z]{6}\\+\\S.*CID TrueType\\s+Identity-H\\s+yes\\s+yes\\s+yes\\s"));
    for (const QString& r : rows)
        EXPECT_TRUE(row.match(r).hasMatch()) << r.toStdString();
    EXPECT_TRUE(fonts.out.contains(QLatin1String("+Liberation Sans,Bold")));
}

TEST(PdfText, FontObjectsAndToUnicode)
{
    // Ą comes twice so that recording a glyph at each use would give three entries where two are
    // expected.
    const QByteArray pdf = OneMemo([](TfrxMemoView& m) { m.Text = QStringLiteral("ĄĄb"); });
    // Type 0 at the number given when the page was finished, pointing at the
    // descendant CIDFontType2 and the ToUnicode map.
    EXPECT_TRUE(pdf.contains("/Subtype /Type0\r\n/BaseFont /"));
    EXPECT_TRUE(pdf.contains("\r\n/Encoding /Identity-H\r\n/DescendantFonts ["));
    EXPECT_TRUE(pdf.contains("/Subtype /CIDFontType2\r\n"));
    EXPECT_TRUE(pdf.contains("/Registry (Adobe) /Ordering (Identity) /Supplement 0"));
    EXPECT_TRUE(pdf.contains("/Flags 32\r\n/FontBBox ["));
    // Two distinct glyphs, each once in the width array and the map.
    EXPECT_TRUE(pdf.contains("2 beginbfchar\r\n"));
    static const QRegularExpression widths(QStringLiteral("/W \\[ \\d+ \\[\\d+\\] \\d+ \\[\\d+\\] \\r\\n\\]"));
    EXPECT_TRUE(widths.match(QString::fromLatin1(pdf)).hasMatch());
    // The map leads from a glyph code to its UTF-16 value, Ą being 0104 and b 0062. Glyph codes
    // depend on the font file, so only the end of each entry is compared.
    EXPECT_TRUE(pdf.contains("> <0104>\r\n"));
    EXPECT_TRUE(pdf.contains("> <0062>\r\n"));
    EXPECT_EQ(QpdfCheck(pdf), QString());
}

TEST(PdfText, FaceNamesAreEscapedAndStyled)
{
    QByteArray pdf = OneMemo([](TfrxMemoView& m) { m.Text = QStringLiteral("x"); }, nullptr,
                             [](THbfrxPDFExport& f) { f.EmbeddedFonts = false; });
    // A space cannot stand in a PDF name and is written as #20. Without embedding there is no
    // subset tag, so the face name follows the slash at once.
    EXPECT_TRUE(pdf.contains("/BaseFont /DejaVu#20Sans\r\n"));
    EXPECT_FALSE(pdf.contains("/FontFile2"));
    pdf = OneMemo([](TfrxMemoView& m) {
        m.Text = QStringLiteral("x");
        m.Font.Style = fsBold | fsItalic;
    }, nullptr, [](THbfrxPDFExport& f) { f.EmbeddedFonts = false; });
    EXPECT_TRUE(pdf.contains("/BaseFont /DejaVu#20Sans,BoldItalic\r\n"));
    // Embedded: a subset tag in front, the font file referenced.
    pdf = OneMemo([](TfrxMemoView& m) { m.Text = QStringLiteral("x"); });
    static const QRegularExpression tagged(QStringLiteral("/BaseFont /[A-Z]{6}\\+DejaVu#20Sans\\r\\n"));
    EXPECT_TRUE(tagged.match(QString::fromLatin1(pdf)).hasMatch());
    EXPECT_TRUE(pdf.contains("/FontFile2 "));
}

TEST(PdfText, PlacementOperators)
{
    // How the clip numbers below arise: x is 40 x 0.75 + 0.5 - 0.75 = 29.75, the width 200 x 0.75
    // + 1.5 = 151.50 and the height 20 x 0.75 + 1.5 = 16.50. PDF counts y upwards, so the lower
    // edge, 60 from the top, is 841.89 - 45 - 0.5 - 0.75 = 795.64.
    const QByteArray content = FirstContent(OneMemo([](TfrxMemoView& m) {
        m.Text = QStringLiteral("A");
        m.Font.Size = 12;
        m.Font.Color = RGBColor(255, 0, 0);
    }));
    // Clip to the box grown by the frame width, then font, colour and text.
    EXPECT_TRUE(content.startsWith("q\r\n29.75 795.64 151.50 16.50 re\r\nW\r\nn\r\n/F0 12 Tf\r\n1.00 0.00 0.00 rg\r\nBT\r\n"))
        << content.toStdString();
    EXPECT_TRUE(content.endsWith("> Tj\r\nET\r\nQ\r\n"));
    // At 100 percent and with no spacing these operators are left out, not written with neutral
    // values.
    EXPECT_FALSE(content.contains(" Tz"));
    EXPECT_FALSE(content.contains(" Tc"));
}

TEST(PdfText, HorizontalScale)
{
    struct Case {
        const char* name;
        double scale;
        bool autoScale;
        double autoMax;
        QString text;
        const char* expected;   // nullptr: no Tz
    };
    // The memo is 200 wide with gaps of 2: 196 pixels are available.
    const QString wide = QStringLiteral("Stacja przeznaczenia Gdańsk Port Północny");
    // With a maximum of 100, auto scaling may condense text but not widen it, so "ab" keeps its
    // width. The last row asks only for some Tz, because the exact value depends on the measured
    // width of the text.
    const Case cases[] = {{"plain 100", 100, false, 100, QStringLiteral("abc"), nullptr},
                          {"fixed 80", 80, false, 100, QStringLiteral("abc"), "80.00 Tz"},
                          {"auto narrow text stays 100", 100, true, 100, QStringLiteral("ab"), nullptr},
                          {"auto wide text condensed", 100, true, 100, wide, "Tz"}};
    for (const Case& c : cases) {
        auto* memo = new THbFrxMemoView;
        memo->ScaleHorizontal = c.scale;
        memo->ScaleHorizontalAuto = c.autoScale;
        memo->ScaleHorizontalAutoMax = c.autoMax;
        const QByteArray content = FirstContent(OneMemo([&](TfrxMemoView& m) {
            m.Text = c.text;
            // With wrapping on, the long text could be broken into lines instead of being
            // condensed into one.
            m.WordWrap = false;
        }, memo));
        if (c.expected)
            EXPECT_TRUE(content.contains(c.expected)) << c.name << "\n" << content.toStdString();
        else
            EXPECT_FALSE(content.contains(" Tz")) << c.name;
    }
}

TEST(PdfText, AutoScaleHalvesTextTwiceTheAvailableWidth)
{
    // Measure the text, then size the memo so that the text is exactly twice
    // as wide as the room left after gaps.
    TfrxDrawText& dt = frxDrawText();
    TFont font;
    font.Name = QStringLiteral("DejaVu Sans");
    dt.SetFont(font);
    dt.SetGaps(0, 0, 2);
    dt.SetOptions(false, false, 0, true, true, false, false);
    dt.SetText(QStringLiteral("Nadawca"));
    const double t = dt.CalcWidth();
    auto* memo = new THbFrxMemoView;
    memo->ScaleHorizontalAuto = true;
    const QByteArray content = FirstContent(OneMemo([&](TfrxMemoView& m) {
        m.Text = QStringLiteral("Nadawca");
        m.WordWrap = false;
        // The 4 makes up for a gap of 2 on each side. With t = 60 the memo is 34 wide, the gaps
        // leave 30, and 30 / 60 gives 50 percent.
        m.Width = t / 2 + 4;
    }, memo));
    EXPECT_TRUE(content.contains("\r\n50.00 Tz\r\n")) << content.toStdString();

    auto* stretch = new THbFrxMemoView;
    stretch->ScaleHorizontalAuto = true;
    // A limit over 100 permits widening. The room is 2t, so the ratio is 200 percent and just
    // meets the limit.
    stretch->ScaleHorizontalAutoMax = 200;
    const QByteArray c2 = FirstContent(OneMemo([&](TfrxMemoView& m) {
        m.Text = QStringLiteral("Nadawca");
        m.WordWrap = false;
        m.Width = t * 2 + 4;
    }, stretch));
    EXPECT_TRUE(c2.contains("\r\n200.00 Tz\r\n")) << c2.toStdString();
}

TEST(PdfText, EmptyMemoWritesClipBackgroundAndFrameOnly)
{
    const QByteArray content = FirstContent(OneMemo([](TfrxMemoView& m) {
        m.Text.clear();
        m.Color = clWhite;
        m.Frame.Set(ftTop);
    }));
    EXPECT_TRUE(content.contains("\r\nW\r\nn\r\n1 1 1 rg\r\n"));
    // The background has to come before the frame, since a fill drawn later would cover the lines.
    EXPECT_TRUE(content.contains(" re\r\nf\r\n0 0 0 RG\r\n"));
    EXPECT_FALSE(content.contains("Tf"));
    EXPECT_FALSE(content.contains("BT"));
}

TEST(PdfText, CharacterSpacingUnderlineAndWrapping)
{
    QByteArray content = FirstContent(OneMemo([](TfrxMemoView& m) {
        m.Text = QStringLiteral("Uwagi");
        m.CharSpacing = 4;
        m.HAlign = haRight;
        m.Font.Style = fsUnderline;
    }));
    // Spacing is scaled like other lengths: 4 x 0.75 = 3.00 points.
    EXPECT_TRUE(content.contains("\r\n3.00 Tc\r\n"));
    // The underline: font colour, width size x 0.08, a line under the baseline.
    EXPECT_TRUE(content.contains("ET\r\n0 0 0 RG\r\n0.80 w\r\n"));

    TfrxReport report;
    TfrxReportPage* page = report.AddPage(TfrxReportPage::A4());
    TfrxMemoView* m = AddMemo(*page, 40, 40, 120, 200,
                              QStringLiteral("Dokumenty załączone do listu przewozowego według wykazu"));
    m->WordWrap = true;
    const QByteArray pdf = Export(report);
    QTemporaryDir dir;
    ToolResult text = RunTool(QStringLiteral("pdftotext"), {Save(dir, pdf), QStringLiteral("-")});
    QStringList lines = text.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.removeAll(QStringLiteral("\f"));
    EXPECT_GT(lines.size(), 2);
    // Joining the lines with single spaces gives the source back, so breaks fall at spaces only
    // and no word is lost, doubled or cut.
    EXPECT_EQ(lines.join(QLatin1Char(' ')), m->Text);
}

TEST(PdfText, FontsOfEarlierPagesStayInLaterPagesResources)
{
    TfrxReport report;
    AddMemo(*report.AddPage(TfrxReportPage::A4()), 40, 40, 200, 20, QStringLiteral("a"));
    AddMemo(*report.AddPage(TfrxReportPage::A4()), 40, 40, 200, 20, QStringLiteral("b"), QStringLiteral("Liberation Serif"));
    const QByteArray pdf = Export(report, [](THbfrxPDFExport& f) { f.Compressed = false; });
    static const QRegularExpression res(QStringLiteral("/Font << ([^\\r]*)\\r\\n"));
    auto it = res.globalMatch(QString::fromLatin1(pdf));
    ASSERT_TRUE(it.hasNext());
    // The object numbers follow from the order in which the exporter hands them out, so a new
    // object ahead of the fonts would shift 3 and 6.
    EXPECT_EQ(it.next().captured(1), QStringLiteral("/F0 3 0 R "));
    ASSERT_TRUE(it.hasNext());
    // Page 2 draws with Liberation Serif only, yet F0 from page 1 has to be listed as well.
    EXPECT_EQ(it.next().captured(1), QStringLiteral("/F0 3 0 R /F1 6 0 R "));
    EXPECT_EQ(QpdfCheck(pdf), QString());
}

TEST(PdfText, RotatedTextUsesMatrixAboutTheCentre)
{
    const QByteArray content = FirstContent(OneMemo([](TfrxMemoView& m) {
        m.Text = QStringLiteral("R");
        m.Rotation = 90;
    }));
    // The matrix is cos, sin, -sin, cos, which at 90 degrees is 0 1 -1 0. The two offsets after it
    // depend on the memo's centre and are not compared.
    EXPECT_TRUE(content.contains("0.00 1.00 -1.00 0.00 ")) << content.toStdString();
    EXPECT_TRUE(content.contains(" cm\r\n/F0 10 Tf"));
}

TEST(PdfText, SimulatedAndRealFaces)
{
    TfrxReport report;
    TfrxReportPage* page = report.AddPage(TfrxReportPage::A4());
    AddMemo(*page, 40, 40, 200, 20, QStringLiteral("a"), QStringLiteral("MS UI Gothic"));
    AddMemo(*page, 40, 80, 200, 20, QStringLiteral("b"), QStringLiteral("MS UI Gothic"))->Font.Style = fsBold;
    AddMemo(*page, 40, 120, 200, 20, QStringLiteral("c"), QStringLiteral("Arial"))->Font.Style = fsItalic;
    const QByteArray pdf = Export(report, [](THbfrxPDFExport& f) {
        f.Compressed = false;
        f.EmbeddedFonts = false;
    });
    const QByteArray c = FirstContent(pdf);
    // One font for regular and bold simulated text; bold drawn with stroke.
    EXPECT_EQ(c.count("/F0 10 Tf"), 2);
    // Mode 2 both fills and strokes the glyphs, and the stroke in the text colour is what thickens
    // them.
    EXPECT_TRUE(c.contains("\r\n2 Tr 0.29 w 0 0 0 RG\r\n"));
    // Mode 0 restores plain filling after the text block, so that a following block does not
    // inherit the stroke.
    EXPECT_TRUE(c.contains("ET\r\n0 Tr\r\n"));
    EXPECT_TRUE(pdf.contains("/BaseFont /MS#20UI#20Gothic\r\n"));
    // Italic Arial is a font of its own, not skewed.
    EXPECT_TRUE(c.contains("/F1 10 Tf"));
    EXPECT_TRUE(pdf.contains("/BaseFont /Arial,Italic\r\n"));
    EXPECT_FALSE(c.contains(" Tm"));
    EXPECT_EQ(QpdfCheck(pdf), QString());
}

// Simulated bold strokes each line with a width and colour of its own: the
// underline after it sets its width and colour again on every line.
TEST(PdfText, UnderlineAfterSimulatedBoldSetsItsStrokeOnEveryLine)
{
    const QByteArray c = FirstContent(OneMemo([](TfrxMemoView& m) {
        m.Font.Name = QStringLiteral("MS UI Gothic");
        m.Font.Style = fsBold | fsUnderline;
        m.Height = 60;
        m.Text = QStringLiteral("jeden\r\ndwa");
    }));
    EXPECT_EQ(c.count("2 Tr 0.29 w 0 0 0 RG\r\n"), 2) << c.toStdString();
    // The width is 10 x 0.08 = 0.80, set directly after the return to mode 0; otherwise the
    // underline would be drawn with the stroke's 0.29.
    EXPECT_EQ(c.count("0 Tr\r\n0 0 0 RG\r\n0.80 w\r\n"), 2) << c.toStdString();
}

TEST(PdfText, RightAlignedTextMovesRightByTheSpacing)
{
    TfrxDrawText& dt = frxDrawText();
    TFont font;
    font.Name = QStringLiteral("DejaVu Sans");
    dt.SetFont(font);
    // The 4 repeats the memo's CharSpacing and the 2 its gap, so that L is measured the way the
    // export measures the text.
    dt.SetGaps(0, 4, 2);
    const double L = dt.TextWidth(QStringLiteral("Uwagi"));
    const QByteArray c = FirstContent(OneMemo([](TfrxMemoView& m) {
        m.Text = QStringLiteral("Uwagi");
        m.CharSpacing = 4;
        m.HAlign = haRight;
    }));
    // left = 40 + 2 + 0.1, width = 200 - 4; x in points plus the 0.5 margin
    // shift, plus the spacing x 0.75.
    const double x = (42.1 + 196 - L) * 0.75 + 0.5 + 3;
    // For example, L = 58.1 gives (238.1 - 58.1) x 0.75 + 3.5 = 138.50. BT in front and the space
    // behind make the whole number count.
    EXPECT_TRUE(c.contains("BT\r\n" + QByteArray::fromStdString(frxFloat2(x)) + " ")) << x << "\n" << c.toStdString();
}

TEST(PdfText, ScaledWrappingMemoMeasuresInAWiderRectangle)
{
    const QString text = QStringLiteral("Stacja przeznaczenia Gdańsk");
    auto lineCount = [&](double scale) {
        auto* memo = new THbFrxMemoView;
        memo->ScaleHorizontal = scale;
        const QByteArray c = FirstContent(OneMemo([&](TfrxMemoView& m) {
            m.Text = text;
            m.Width = 120;
            m.Height = 60;
        }, memo));
        return c.count("BT\r\n");
    };
    EXPECT_EQ(lineCount(100), 3);
    // At half width a line holds about twice as much text. Breaking the lines for the unscaled
    // width would still give three here.
    EXPECT_EQ(lineCount(50), 1);
}

TEST(PdfText, DropShadowAndRuledLines)
{
    const QByteArray c = FirstContent(OneMemo([](TfrxMemoView& m) {
        m.Text = QStringLiteral("x");
        m.Height = 60;
        m.Frame.Set(ftLeft | ftTop | ftRight | ftBottom);
        m.Frame.DropShadow = true;
        m.Frame.ShadowWidth = 4;
        m.Frame.ShadowColor = RGBColor(128, 128, 128);
        m.Underlines = true;
    }));
    // Shadow strips: right at x = 40 + 196, bottom from x = 40 + 4, both down
    // to y = 40 + 56 + 4; the frame's right line then stands on the reduced box.
    EXPECT_TRUE(c.contains("0.50 0.50 0.50 rg\r\n0.50 0.50 0.50 RG\r\n177.50 766.39 3.00 42.00 re\r\nB\r\n"
                           "33.50 766.39 147.00 3.00 re\r\nB\r\n"))
        << c.toStdString();
    // x is 236 x 0.75 + 0.5 = 177.50. The line runs from y = 40 to y = 96, that is from 841.89 -
    // 30 - 0.5 = 811.39 to 841.89 - 72 - 0.5 = 769.39, and so stops 4 short of the memo's bottom
    // at 100.
    EXPECT_TRUE(c.contains("177.50 811.39 m\r\n177.50 769.39 l\r\nS\r\n"));
    // Ruled lines: Height / LH whole lines across the box, before the text.
    const qsizetype text = c.indexOf("BT\r\n");
    // Four of the strokes are the sides of the frame and three are ruled lines.
    EXPECT_EQ(c.left(text).count(" l\r\nS\r\n"), 4 + 3);
}

// Every kind of UTF-16 unit gives its code point's glyph: a pair is one
// character, a surrogate without its partner stands for itself; right to left
// reverses the characters, not the units; a glyph is recorded once, at first use.
TEST(PdfText, GlyphCodesOfPairsAndLoneSurrogates)
{
    TFont font;
    font.Name = QStringLiteral("DejaVu Sans");
    struct Case {
        const char* name;
        std::u16string text;
        std::vector<char32_t> codePoints;
    };
    // The pair D835 DC00 is U+1D400, and the rows after it use those halves alone. A letter
    // following an \x escape must not be a hex digit, or it would become part of the number; hence
    // z there and not a or b.
    const Case cases[] = {
        {"ascii and Polish", u"Aą Ł", {U'A', U'ą', U' ', U'Ł'}},
        {"pair", u"a\U0001D400b", {U'a', 0x1D400, U'b'}},
        {"high at the end", u"ab\xD835", {U'a', U'b', 0xD835}},
        {"low alone", u"\xDC00z", {0xDC00, U'z'}},
        {"high before a letter", u"\xD835zz", {0xD835, U'z', U'z'}},
    };
    for (const Case& k : cases) {
        for (const bool rtl : {false, true}) {
            // A new font for each run, since UsedAlphabet must start empty for the comparison
            // below.
            TfrxPDFFont pdfFont(font);
            std::vector<char32_t> order = k.codePoints;
            if (rtl)
                std::reverse(order.begin(), order.end());
            std::string expected = "<";
            std::vector<uint16_t> alphabet;
            for (char32_t cp : order) {
                // Asked of the same face that RemapString works with, so the test needs no fixed
                // glyph numbers.
                const uint16_t g = pdfFont.Face->GlyphIndex(cp);
                char hex[8];
                snprintf(hex, sizeof hex, "%04X", g);
                expected += hex;
                // Keeps the order of first use, which the comparison below checks too. D835 z z
                // gives two entries, and right to left the one for z comes first.
                if (std::find(alphabet.begin(), alphabet.end(), g) == alphabet.end())
                    alphabet.push_back(g);
            }
            std::string out = "<";
            // Appends to out, which is why both strings start with the opening bracket and neither
            // has a closing one.
            pdfFont.RemapString(QString::fromStdU16String(k.text), rtl, out);
            EXPECT_EQ(out, expected) << k.name << (rtl ? " rtl" : "");
            EXPECT_EQ(pdfFont.UsedAlphabet, alphabet) << k.name << (rtl ? " rtl" : "");
            // Widths runs parallel to UsedAlphabet, with one width for each recorded glyph.
            EXPECT_EQ(pdfFont.UsedAlphabet.size(), pdfFont.Widths.size());
        }
    }
}
