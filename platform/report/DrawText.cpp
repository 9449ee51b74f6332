/*
 * Measures text in pixels at 96 per inch, breaks it into lines and works out where each line of a
 * memo is drawn. The setters store font, options, gaps, box and text and mark the line cache
 * stale; the wrapping runs only when lines are next asked for. A memo is first loaded into the
 * measurer, then its lines are taken, and after that each line index is turned into a start point
 * and baseline. Lines and their widths sit in two parallel lists that must grow together.
 */
#include "platform/report/DrawText.h"

#include <cmath>

// The one instance is shared, so font, box and text stay as the last user left them; set up
// everything needed before measuring.
TfrxDrawText& frxDrawText()
{
    static TfrxDrawText measurer;
    return measurer;
}

void TfrxDrawText::SetFont(const TFont& font)
{
    // Same name, style and size means the same measures, so the wrapped lines stay valid; the font
    // is still copied to take over its other fields.
    if (FFace && font.Name == FFont.Name && font.Style == FFont.Style && font.Size == FFont.Size) {
        FFont = font;
        return;
    }
    FFont = font;
    const bool bold = font.Style & fsBold, italic = font.Style & fsItalic;
    FFace = nullptr;
    for (const FaceEntry& e : FFaces)
        if (e.Bold == bold && e.Italic == italic && e.Name == font.Name) {
            FFace = e.Face;
            break;
        }
    if (!FFace) {
        FFace = frxFindFontFace(font.Name, bold, italic);
        FFaces.push_back({font.Name, bold, italic, FFace});
    }
    // Points to pixels is 96/72, and advances are in thousandths of the em, which gives size/750.
    // Size 15 yields 0.02, so an advance of 500 is 10 pixels.
    FPxPer1000 = double(font.Size) / 750.0;
    FLinesValid = false;
}

void TfrxDrawText::SetOptions(bool wordWrap, bool, int rotation, bool, bool, bool wordBreak, bool)
{
    FWordWrap = wordWrap;
    FWordBreak = wordBreak;
    FRotation = rotation;
    FLinesValid = false;
}

void TfrxDrawText::SetGaps(double paragraphGap, double charSpacing, double lineSpacing)
{
    FParagraphGap = paragraphGap;
    FCharSpacing = charSpacing;
    FLineSpacing = lineSpacing;
    FLinesValid = false;
}

void TfrxDrawText::SetDimensions(const TRectD& rect)
{
    FRect = rect;
    FLinesValid = false;
}

void TfrxDrawText::SetText(const QString& text)
{
    FText = text;
    // a tab (as a field of a workbook may hold one) lays out as a blank, not
    // as the font's missing-character box
    if (FText.contains(u'\t'))
        FText.replace(u'\t', u' ');
    FLinesValid = false;
}

double TfrxDrawText::FontHeight() const
{
    if (!FFace)
        return -FFont.Height();
    // Height of the face's ascent plus descent scaled to the font size: 2400 units on an em of
    // 2048 at 12 points give 18.75 pixels.
    return double(FFace->WinAscent + FFace->WinDescent) / FFace->UnitsPerEm * FFont.Size * 96.0 / 72.0;
}

double TfrxDrawText::CharWidth(char32_t cp) const
{
    // The character spacing is added after each character, the last one included, so a line's
    // width ends with one spacing too many for exact centring.
    return (FFace ? FFace->Advance1000(cp) * FPxPer1000 : 0) + FCharSpacing;
}

double TfrxDrawText::TextWidth(const QString& line) const
{
    const QChar* s = line.constData();
    const qsizetype n = line.size();
    double w = 0;
    for (qsizetype i = 0; i < n;)
        w += CharWidth(frxNextCodePoint(s, n, i));
    return w;
}

// Fills one glyph and one x offset per code point, not per QChar, so a surrogate pair takes one
// entry. The lists are filled even when the result is false, which means there is no face or a
// character from 0x20 up has no glyph.
bool TfrxDrawText::LineGlyphs(const QString& line, std::vector<uint16_t>& glyphs, std::vector<double>& xs) const
{
    glyphs.clear();
    xs.clear();
    const QChar* s = line.constData();
    const qsizetype n = line.size();
    double x = 0;
    bool all = FFace != nullptr;
    for (qsizetype i = 0; i < n;) {
        const char32_t cp = frxNextCodePoint(s, n, i);
        const uint16_t g = FFace ? FFace->GlyphIndex(cp) : 0;
        if (g == 0 && cp >= 0x20)
            all = false;
        glyphs.push_back(g);
        xs.push_back(x);
        x += CharWidth(cp);
    }
    return all;
}

// Greedy wrap: runs on until a character no longer fits, then goes back to the last blank. With 10
// pixels per character and a width of 35, "ab cd" overflows at "c" (40), breaks at the blank and
// gives "ab" and "cd".
void TfrxDrawText::Wrap(const QString& para, double maxWidth)
{
    const QChar* s = para.constData();
    const qsizetype n = para.size();
    qsizetype start = 0;
    while (start < n) {
        double w = 0;
        qsizetype i = start, breakAt = -1;
        bool overflow = false;
        while (i < n) {
            const qsizetype at = i;
            const char32_t cp = frxNextCodePoint(s, n, i);
            if (cp == U' ')
                breakAt = at;
            w += CharWidth(cp);
            // A blank never overflows, so it may hang past the edge. Requiring at > start keeps at
            // least one character on each line; without it a box narrower than one character would
            // loop forever.
            if (w > maxWidth && at > start && cp != U' ') {
                overflow = true;
                i = at;
                break;
            }
        }
        if (!overflow) {
            FLines.append(para.mid(start));
            FWidths.append(w);
            return;
        }
        // With no blank after the line's start, the word itself is cut before the character that
        // did not fit.
        qsizetype end = breakAt > start ? breakAt : i;
        QString line = para.mid(start, end - start);
        while (!line.isEmpty() && line.back() == QLatin1Char(' '))
            line.chop(1);
        // Measured again because w still counts the trimmed blanks and the characters moved to the
        // next line.
        FWidths.append(TextWidth(line));
        FLines.append(line);
        start = end;
        while (start < n && s[start] == QLatin1Char(' '))
            ++start;
    }
}

const QStringList& TfrxDrawText::WrappedLines()
{
    if (FLinesValid)
        return FLines;
    FLines.clear();
    FWidths.clear();
    // Text turned by a quarter runs along the box's height, so that side limits the line.
    const bool vertical = FRotation == 90 || FRotation == 270;
    const double maxWidth = vertical ? FRect.Height() : FRect.Width();
    auto addPara = [&](const QString& para) {
        if (para.isEmpty()) {
            FLines.append(para);
            FWidths.append(0);
            return;
        }
        const double w = TextWidth(para);
        if (!FWordWrap || w <= maxWidth) {
            FLines.append(para);
            FWidths.append(w);
        } else {
            Wrap(para, maxWidth);
        }
    };
    const QChar* s = FText.constData();
    const qsizetype n = FText.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (s[i] == QLatin1Char('\r') || s[i] == QLatin1Char('\n')) {
            addPara(FText.mid(start, i - start));
            // CR LF counts as one break; a lone CR or LF is one too. An empty paragraph between
            // breaks keeps its line, but a break at the very end adds none.
            if (s[i] == QLatin1Char('\r') && i + 1 < n && s[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start == 0 && n > 0)
        addPara(FText);   // one paragraph: shares the text, no copy
    else if (start < n)
        addPara(FText.mid(start));
    FLinesValid = true;
    return FLines;
}

double TfrxDrawText::CalcWidth()
{
    const TRectD saved = FRect;
    // A box this wide leaves practically only the hard breaks, so the widest paragraph decides.
    // The lists then hold this layout, hence they are marked stale again once the real box is
    // back.
    FRect = {0, 0, 10000, 10000};
    FLinesValid = false;
    double w = 0;
    WrappedLines();
    for (double lw : FWidths)
        w = std::max(w, lw);
    FRect = saved;
    FLinesValid = false;
    return w;
}

TRectD frxMemoTextRect(const TfrxMemoView& memo)
{
    const double fw = memo.Frame.Width;
    const TfrxFrameTypes ft = memo.Frame.Typ;
    const double fl = std::nearbyint((fw - 1) / 2), fr = std::nearbyint(fw / 2);
    // The far edges are rounded from the sum, not from the size: left 10.4 and width 20.4 end at
    // 31, not at 10 + 20.
    double x0 = std::nearbyint(memo.AbsLeft), y0 = std::nearbyint(memo.AbsTop);
    double x1 = std::nearbyint(memo.AbsLeft + memo.Width), y1 = std::nearbyint(memo.AbsTop + memo.Height);
    if (ft & ftLeft)
        x0 += fl;
    if (ft & ftTop)
        y0 += fl;
    if (ft & ftRight)
        x1 -= fr;
    if (ft & ftBottom)
        y1 -= fr;
    const double hg = std::nearbyint(memo.GapX), vg = std::nearbyint(memo.GapY);
    // The extra 1 counts the last pixel in: left 10, width 100, gap 2 and no frame give 12 to 109.
    return TRectD{x0 + hg, y0 + vg, x1 - hg + 1, y1 - vg + 1};
}

void frxSetupMemoText(TfrxDrawText& dt, const TfrxMemoView& memo, double s)
{
    dt.SetFont(memo.DrawFont());
    dt.SetOptions(memo.WordWrap, memo.AllowHTMLTags, memo.Rotation, memo.WYSIWYG, memo.Clipped, memo.WordBreak,
                  memo.RTLReading);
    dt.SetGaps(memo.ParagraphGap, memo.CharSpacing, memo.LineSpacing);
    TRectD rect = frxMemoTextRect(memo);
    const int r = memo.Rotation;
    // Text drawn at s percent of its width fits more per line, so the wrapping side is stretched
    // to match: 200 pixels at 80 percent wrap as 250. Unwrapped text needs no change.
    if (s != 100 && s > 0 && (memo.WordWrap || memo.WordBreak)) {
        if (r == 0 || r == 180)
            rect.Right = rect.Left + std::lround(rect.Width() * 100 / s);
        else
            rect.Bottom = rect.Top + std::lround(rect.Height() * 100 / s);
    }
    dt.SetDimensions(rect);
    dt.SetText(memo.Text);
}

// Gives line i of n its start and baseline. Up to rotation 0 these are page coordinates; for a
// rotated memo they are relative to the middle of the box, along the turned axes.
TfrxMemoLinePos frxMemoLinePos(TfrxDrawText& dt, const TfrxMemoView& memo, int i, int n, double s)
{
    const TFont& font = memo.DrawFont();
    const double sw = memo.Frame.DropShadow ? memo.Frame.ShadowWidth : 0;
    const double w2 = memo.Width - sw, h2 = memo.Height - sw;
    const double LH = dt.LineHeight();
    const double pg = i == 0 ? memo.ParagraphGap : 0;
    const int r = memo.Rotation;
    const int size = font.Size;
    TfrxMemoLinePos p;
    double L = dt.LineWidth(i);
    if (r < 1) {
        // Takes off the spacing after the last character, which would push the visible text off
        // centre.
        if (memo.HAlign == haCenter)
            L -= memo.CharSpacing;
        if (s != 100)
            L = L * s / 100;
        const double hl = memo.AbsLeft + memo.GapX + size * 0.01 + pg;
        const double hw = w2 - 2 * memo.GapX - pg;
        double hx = hl;
        if (memo.HAlign == haRight)
            hx = hl + hw - L;
        else if (memo.HAlign == haCenter)
            hx = hl + (hw - L) / 2;
        const double vh = h2 - 2 * memo.GapY;
        const double vt = memo.AbsTop + memo.GapY + font.Height() * 96.0 / 600;
        double vy;
        // The last line's baseline lands on the lower limit and earlier ones stack upwards: with
        // three lines of height 15, the first sits 30 above it.
        if (memo.VAlign == vaBottom)
            vy = vt + vh - (n - i - 1) * LH;
        else if (memo.VAlign == vaCenter)
            vy = vt + (vh - n * LH) / 2 + (i + 1) * LH;
        else
            vy = vt + (i + 1) * LH;
        p.X = hx;
        p.Baseline = vy;
    } else {
        // From 46 to 135 and 225 to 315 degrees the text runs nearer to the vertical, so the sides
        // change roles: a box 20 wide and 100 high has lines starting at -50.
        const bool swap = (r > 45 && r < 136) || (r > 224 && r <= 315);
        const double a = swap ? h2 : w2, b = swap ? w2 : h2;
        L = L * s / 100;
        const double half = a / 2;
        double hx = -half;
        if (memo.HAlign == haCenter)
            hx = -L / 2;
        else if (memo.HAlign == haRight)
            hx = half - L;
        const double vhalf = b / 2;
        double vy;
        if (memo.VAlign == vaBottom)
            vy = vhalf - (n - i - 1) * LH;
        else if (memo.VAlign == vaCenter)
            vy = -LH * n / 2 + (i + 1) * LH;
        else
            vy = (i + 1) * LH - vhalf;
        p.X = hx;
        p.Baseline = vy - size * 0.4 / 0.75;
    }
    p.Width = L;
    return p;
}
