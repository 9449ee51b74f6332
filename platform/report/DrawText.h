#pragma once
// The report engine's shared text measurer: lays a memo's text out in its
// rectangle (word wrap, line breaks), measures line widths and the line
// height. Widths come from the font's own advances, the same numbers a PDF
// writer puts in its width arrays, so measured and written text agree.
// One measurer serves the whole program; callers hold Lock() while they use it.

#include "platform/report/FontFace.h"
#include "platform/report/ReportViews.h"

#include <QStringList>
#include <mutex>
#include <vector>

class TfrxDrawText {
public:
    void Lock() { FLock.lock(); }
    void Unlock() { FLock.unlock(); }
    // For std::lock_guard.
    void lock() { Lock(); }
    void unlock() { Unlock(); }

    void SetFont(const TFont& font);
    void SetOptions(bool wordWrap, bool htmlTags, int rotation, bool wysiwyg, bool clipped, bool wordBreak, bool rtl);
    void SetGaps(double paragraphGap, double charSpacing, double lineSpacing);
    // The layout rectangle in pixels.
    void SetDimensions(const TRectD& rect);
    void SetText(const QString& text);

    const TFont& Font() const { return FFont; }
    TfrxFontFace* Face() const { return FFace; }
    double ParagraphGap() const { return FParagraphGap; }
    void SetParagraphGap(double gap) { FParagraphGap = gap; }

    // The text's lines as laid out in the rectangle, and the width of each.
    const QStringList& WrappedLines();
    double LineWidth(qsizetype i) { WrappedLines(); return FWidths.value(i); }
    // The font's cell height (ascent plus descent) in screen pixels.
    double FontHeight() const;
    // FontHeight plus the line spacing.
    double LineHeight() const { return FontHeight() + FLineSpacing; }
    // Width of one line in pixels, character spacing included.
    double TextWidth(const QString& line) const;
    // The glyphs of one line in the face and the left end of each, in pixels
    // from the line's start (the advances that TextWidth adds). False when
    // the face lacks a character of the line (its glyph is 0).
    bool LineGlyphs(const QString& line, std::vector<uint16_t>& glyphs, std::vector<double>& xs) const;
    // Width of the widest line laid out in a 10000 x 10000 area.
    double CalcWidth();

private:
    void Wrap(const QString& para, double maxWidth);
    double CharWidth(char32_t cp) const;

    struct FaceEntry {
        QString Name;
        bool Bold, Italic;
        TfrxFontFace* Face;
    };
    std::recursive_mutex FLock;
    std::vector<FaceEntry> FFaces;   // faces already looked up
    TFont FFont;
    TfrxFontFace* FFace = nullptr;
    double FPxPer1000 = 0;   // pixels per thousandth of an em at the font's size
    bool FWordWrap = true, FWordBreak = false;
    int FRotation = 0;
    double FParagraphGap = 0, FCharSpacing = 0, FLineSpacing = 0;
    TRectD FRect;
    QString FText;
    QStringList FLines;
    QList<double> FWidths;
    bool FLinesValid = false;
};

TfrxDrawText& frxDrawText();

// Walks a UTF-16 text by code points.
inline char32_t frxNextCodePoint(const QChar* s, qsizetype n, qsizetype& i)
{
    char16_t c = s[i].unicode();
    ++i;
    if (QChar::isHighSurrogate(c) && i < n && QChar::isLowSurrogate(s[i].unicode())) {
        char32_t cp = QChar::surrogateToUcs4(c, s[i].unicode());
        ++i;
        return cp;
    }
    return c;
}

// The text rectangle of a memo in whole pixels, as the PDF writer and the
// page painter both lay text out: the box less the frame lines it has and
// its gaps (right and bottom edges one pixel further, as the measurer counts).
TRectD frxMemoTextRect(const TfrxMemoView& memo);

// Gives the measurer a memo's font, options, gaps, text rectangle and text.
// A horizontal scale other than 100 % widens (or narrows) the rectangle of a
// wrapping memo so that its lines are measured at the scaled width.
void frxSetupMemoText(TfrxDrawText& dt, const TfrxMemoView& memo, double scalePercent = 100);

// Where the text lines of a memo go, in page pixels, given the measurer set
// up by frxSetupMemoText: the left end and the baseline of line i (rotation 0;
// rotated memos give positions relative to the box's centre, before turning).
struct TfrxMemoLinePos {
    double X = 0, Baseline = 0, Width = 0;
};
TfrxMemoLinePos frxMemoLinePos(TfrxDrawText& dt, const TfrxMemoView& memo, int line, int lineCount,
                               double scalePercent = 100);
