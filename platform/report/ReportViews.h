#pragma once
// The views of a prepared report page as export filters read them. Positions
// and sizes are pixels at 96 per inch on the paper, measured from the paper's
// top-left corner (margins included); font sizes are points.

#include <QImage>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeinfo>

class QColor;
class QPainter;
class TfrxDrawText;

// Colours as the report engine keeps them: 0x00BBGGRR, clNone for "no colour".
#include "platform/rtl/UiTypes.h"
constexpr TColor RGBColor(int r, int g, int b) { return TColor(r | (g << 8) | (b << 16)); }
inline int ColorR(TColor c) { return c & 0xFF; }
inline int ColorG(TColor c) { return (c >> 8) & 0xFF; }
inline int ColorB(TColor c) { return (c >> 16) & 0xFF; }

// A text of a view that copies of the view share: a copy over a text that
// already shares the source's keeps it as it is, where a plain string would
// count the same text up and down (views are copied over spare ones for every
// band a report prints).
class TfrxViewText : public QString {
public:
    using QString::QString;
    using QString::operator=;
    TfrxViewText() = default;
    TfrxViewText(const QString& s) : QString(s) {}
    TfrxViewText(QString&& s) noexcept : QString(std::move(s)) {}
    TfrxViewText(const TfrxViewText&) = default;
    TfrxViewText(TfrxViewText&&) noexcept = default;
    ~TfrxViewText() = default;
    TfrxViewText& operator=(const TfrxViewText& other)
    {
        if (!isSharedWith(other))
            QString::operator=(other);
        return *this;
    }
    TfrxViewText& operator=(TfrxViewText&&) noexcept = default;
};

enum TFontStyle : int { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = int;

struct TFont {
    TfrxViewText Name = QStringLiteral("Arial");
    int Size = 10;            // points
    TFontStyles Style = 0;
    TColor Color = clBlack;   // clNone: no colour of its own (drawn black)
    int PixelsPerInch = 96;
    // The font's character height in pixels, negative as report fonts give it.
    int Height() const;
};

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

enum TfrxFrameType : int { ftLeft = 1, ftRight = 2, ftTop = 4, ftBottom = 8 };
using TfrxFrameTypes = int;
enum TfrxFrameStyle { fsSolid, fsDash, fsDot, fsDashDot, fsDashDotDot, fsDouble, fsAltDot, fsSquare };

struct TfrxFrameLine {
    TColor Color = clBlack;
    TfrxFrameStyle Style = fsSolid;
    double Width = 1;
};

struct TfrxFrame {
    TfrxFrameTypes Typ = 0;
    TColor Color = clBlack;
    TfrxFrameStyle Style = fsSolid;
    double Width = 1;
    bool DropShadow = false;
    double ShadowWidth = 4;
    TColor ShadowColor = clBlack;
    TfrxFrameLine LeftLine, TopLine, RightLine, BottomLine;

    // Sets the frame's lines, colour, style and width at once (each line too).
    void Set(TfrxFrameTypes typ, TColor color = clBlack, double width = 1, TfrxFrameStyle style = fsSolid);
    void SetColor(TColor c);
    void SetWidth(double w);
    void SetStyle(TfrxFrameStyle s);
};

enum TfrxHAlign { haLeft, haRight, haCenter, haBlock };
enum TfrxVAlign { vaTop, vaBottom, vaCenter };

struct TRectD {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
    double Width() const { return Right - Left; }
    double Height() const { return Bottom - Top; }
};

// Views are copied when a band is printed: each class answers Clone with a
// copy of its own class, and CopyTo makes a view of its very class such a
// copy in place (FRX_VIEW_CLONE).
#define FRX_VIEW_CLONE(CLASS)                                                                   \
    std::unique_ptr<TfrxView> Clone() const override { return std::make_unique<CLASS>(*this); } \
    bool CopyTo(TfrxView& to) const override                                                    \
    {                                                                                           \
        if (typeid(to) != typeid(CLASS) || typeid(*this) != typeid(CLASS))                      \
            return false;                                                                       \
        static_cast<CLASS&>(to) = *this;                                                        \
        return true;                                                                            \
    }

// Views made while a TfrxViewBlocks scope is open on the thread (a
// preparation's copies, thousands a report) are laid side by side in shared
// blocks instead of one heap allocation each; the rest come from the heap.
// Either way a view is owned and deleted as any heap object: a block goes
// when the last view in it is deleted, on whatever thread.
class TfrxViewBlocks {
public:
    TfrxViewBlocks();
    ~TfrxViewBlocks();
    TfrxViewBlocks(const TfrxViewBlocks&) = delete;
    TfrxViewBlocks& operator=(const TfrxViewBlocks&) = delete;
    // Blocks in use in the process (a block lives while any view in it does).
    static int LiveBlocks();
};

class TfrxView {
public:
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    virtual ~TfrxView();
    virtual const char* ClassName() const { return "TfrxView"; }
    virtual std::unique_ptr<TfrxView> Clone() const { return std::make_unique<TfrxView>(*this); }
    // Makes `to` what Clone would give when it is a view of this very class
    // (a class without FRX_VIEW_CLONE answers false: only Clone copies it).
    virtual bool CopyTo(TfrxView& to) const
    {
        if (typeid(to) != typeid(TfrxView) || typeid(*this) != typeid(TfrxView))
            return false;
        to = *this;
        return true;
    }

    TfrxViewText Name;
    double AbsLeft = 0, AbsTop = 0, Width = 0, Height = 0;
    TColor Color = clNone;        // fill colour
    TBrushStyle BrushStyle = bsSolid;
    TfrxFrame Frame;
    TfrxViewText URL;
    bool Printable = true;
    bool Visible = true;          // a hidden view is left out of the prepared page
    int Tag = 0;                  // free for templates' scripts
    TfrxViewText OnBeforePrint;   // statements run before the view prints (ReportEngine.h)

    // The area the view really paints (can exceed its box, as bar codes do).
    virtual TRectD GetRealBounds() const;
    // Paints the view at the scale onto a canvas whose pixel (0,0) is the
    // point (-offsetX, -offsetY) of the scaled page.
    virtual void Draw(QPainter& canvas, double scaleX, double scaleY, double offsetX, double offsetY);
};

struct TfrxHighlight {
    bool Active = false;
    bool HasFont = true;
    TFont Font;
    TColor Color = clNone;
};

// How a memo's height follows its text when its band is printed.
enum TfrxStretchMode { smDontStretch, smActualHeight, smMaxHeight };

class TfrxMemoView : public TfrxView {
public:
    const char* ClassName() const override { return "TfrxMemoView"; }
    FRX_VIEW_CLONE(TfrxMemoView)
    QString Text;
    TFont Font;
    TfrxHAlign HAlign = haLeft;
    TfrxVAlign VAlign = vaTop;
    int Rotation = 0;             // degrees, counter-clockwise
    bool WordWrap = true;
    bool WordBreak = false;
    bool AllowHTMLTags = false;
    bool WYSIWYG = true;
    bool Clipped = true;
    bool RTLReading = false;
    bool Underlines = false;      // ruled lines across the box
    double GapX = 2, GapY = 1;
    double LineSpacing = 2, CharSpacing = 0, ParagraphGap = 0;
    TfrxHighlight Highlight;
    bool AutoWidth = false;       // the box grows to the text's width
    bool AllowExpressions = true; // "[expression]" segments are evaluated
    TfrxStretchMode StretchMode = smDontStretch;

    // Setters that views may react to (a view that fits its text in another
    // way switches that off when these are switched on).
    virtual void SetWordWrap(bool value) { WordWrap = value; }
    virtual void SetAutoWidth(bool value) { AutoWidth = value; }

    // The font drawn: the highlight's while a highlight with a font is active.
    const TFont& DrawFont() const { return Highlight.Active && Highlight.HasFont ? Highlight.Font : Font; }
    // The fill drawn: the highlight's colour while a highlight is active.
    TColor DrawColor() const { return Highlight.Active ? Highlight.Color : Color; }
    // Horizontal and vertical room that gaps and frame lines take from the box.
    double HorizontalGaps() const;
    double VerticalGaps() const;
    // Width of the text laid out without limits (the measurer must be locked).
    double CalcTextWidth(TfrxDrawText& dt) const;
    // Height the text needs in the memo's width, gaps included, rounded.
    virtual double CalcHeight();

    void Draw(QPainter& canvas, double scaleX, double scaleY, double offsetX, double offsetY) override;
};

enum TfrxShapeKind { skRectangle, skRoundRectangle, skEllipse, skTriangle, skDiamond, skDiagonal1, skDiagonal2 };

class TfrxShapeView : public TfrxView {
public:
    const char* ClassName() const override { return "TfrxShapeView"; }
    FRX_VIEW_CLONE(TfrxShapeView)
    TfrxShapeKind Shape = skRectangle;
    double Curve = 0;
    void Draw(QPainter& canvas, double scaleX, double scaleY, double offsetX, double offsetY) override;
};

class TfrxLineView : public TfrxView {
public:
    const char* ClassName() const override { return "TfrxLineView"; }
    FRX_VIEW_CLONE(TfrxLineView)
    void Draw(QPainter& canvas, double scaleX, double scaleY, double offsetX, double offsetY) override;
    bool ArrowStart = false, ArrowEnd = false, ArrowSolid = false;
    double ArrowLength = 20, ArrowWidth = 5;
};

class TfrxCheckBoxView : public TfrxView {
public:
    const char* ClassName() const override { return "TfrxCheckBoxView"; }
    FRX_VIEW_CLONE(TfrxCheckBoxView)
    bool Checked = true;
};

class TfrxPictureView : public TfrxView {
public:
    const char* ClassName() const override { return "TfrxPictureView"; }
    FRX_VIEW_CLONE(TfrxPictureView)
    QImage Picture;
    // An expression naming the picture's file, read each time the view prints
    // (a file that cannot be read leaves the picture empty).
    QString FileLink;
    bool Stretched = true;
    // A stretched picture keeps its proportions: the view shrinks to the
    // largest box of the picture's shape inside its own, centred in it with
    // Center, else at its top left.
    bool KeepAspectRatio = false;
    bool Center = false;
    // Applies KeepAspectRatio and Center to the view's box once its picture is known.
    void FitPicture();
    // Extra painted margin around the box (pixels on each side), for views
    // whose drawing exceeds their box.
    double Overhang = 0;
    TRectD GetRealBounds() const override;
    void Draw(QPainter& canvas, double scaleX, double scaleY, double offsetX, double offsetY) override;
};

// Converts a report colour for QPainter.
QColor frxToQColor(TColor c);
// Paints the view's frame lines (and shadow) at the scale.
// Saves the painter's state and restores it however the block is left, so a
// view that throws leaves the painter balanced.
class TfrxPainterState {
public:
    explicit TfrxPainterState(QPainter& p);
    ~TfrxPainterState();
    TfrxPainterState(const TfrxPainterState&) = delete;
    TfrxPainterState& operator=(const TfrxPainterState&) = delete;

private:
    QPainter& FPainter;
};

void frxDrawFrame(QPainter& canvas, const TfrxView& view, double scaleX, double scaleY, double offsetX, double offsetY);
