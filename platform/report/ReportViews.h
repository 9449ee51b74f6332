#pragma once
// The views of a prepared report page as export filters read them. Positions
// and sizes are pixels at 96 per inch on the paper, measured from the paper's
// top-left corner (margins included); font sizes are points.

#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>

class QPainter;

// Colours as the report engine keeps them: 0x00BBGGRR, clNone for "no colour".
using TColor = int32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor RGBColor(int r, int g, int b) { return TColor(r | (g << 8) | (b << 16)); }
inline int ColorR(TColor c) { return c & 0xFF; }
inline int ColorG(TColor c) { return (c >> 8) & 0xFF; }
inline int ColorB(TColor c) { return (c >> 16) & 0xFF; }

enum TFontStyle : int { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = int;

struct TFont {
    QString Name = QStringLiteral("Arial");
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

class TfrxView {
public:
    virtual ~TfrxView();
    virtual const char* ClassName() const { return "TfrxView"; }

    QString Name;
    double AbsLeft = 0, AbsTop = 0, Width = 0, Height = 0;
    TColor Color = clNone;        // fill colour
    TBrushStyle BrushStyle = bsSolid;
    TfrxFrame Frame;
    QString URL;
    bool Printable = true;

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

class TfrxMemoView : public TfrxView {
public:
    const char* ClassName() const override { return "TfrxMemoView"; }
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

    void Draw(QPainter& canvas, double scaleX, double scaleY, double offsetX, double offsetY) override;
};

enum TfrxShapeKind { skRectangle, skRoundRectangle, skEllipse, skTriangle, skDiamond, skDiagonal1, skDiagonal2 };

class TfrxShapeView : public TfrxView {
public:
    const char* ClassName() const override { return "TfrxShapeView"; }
    TfrxShapeKind Shape = skRectangle;
    double Curve = 0;
};

class TfrxLineView : public TfrxView {
public:
    const char* ClassName() const override { return "TfrxLineView"; }
    bool ArrowStart = false, ArrowEnd = false, ArrowSolid = false;
    double ArrowLength = 20, ArrowWidth = 5;
};

class TfrxCheckBoxView : public TfrxView {
public:
    const char* ClassName() const override { return "TfrxCheckBoxView"; }
    bool Checked = true;
};

class TfrxPictureView : public TfrxView {
public:
    const char* ClassName() const override { return "TfrxPictureView"; }
    QImage Picture;
    bool Stretched = true;
    // Extra painted margin around the box (pixels on each side), for views
    // whose drawing exceeds their box.
    double Overhang = 0;
    TRectD GetRealBounds() const override;
    void Draw(QPainter& canvas, double scaleX, double scaleY, double offsetX, double offsetY) override;
};
