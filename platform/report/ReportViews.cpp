/*
 * Measures and paints the views of a report page on a QPainter, and supplies the memory those
 * views live in. A caller passes scale and offset to a view's Draw, which turns page pixels into
 * canvas pixels; frame lines are a separate call, frxDrawFrame, which no Draw here makes. Memo
 * text goes through the measurer from frxDrawText, shared state that is locked, set up for the
 * memo and then read for lines, positions and glyphs, so measuring and painting agree. Views
 * created inside a TfrxViewBlocks scope are carved from per-thread blocks that are reference
 * counted, because a view may be deleted on another thread or after the scope.
 */
#include "platform/report/ReportViews.h"
#include "platform/report/DrawText.h"

#include "platform/rtl/Exceptions.h"

#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QThread>
#include <QRegularExpression>
#include <atomic>
#include <sanitizer/asan_interface.h>
#include <cmath>

int TFont::Height() const
{
    // Size 10 at 96 per inch is 13.33 pixels, rounded to 13 and returned as -13.
    return -int(std::lround(double(Size) * PixelsPerInch / 72.0));
}

void TfrxFrame::Set(TfrxFrameTypes typ, TColor color, double width, TfrxFrameStyle style)
{
    Typ = typ;
    SetColor(color);
    SetWidth(width);
    SetStyle(style);
}

// The copies in the four lines are what frxDrawFrame paints, while shapes and line views read the
// frame's own fields. Any colour given to one side before this call is overwritten; SetWidth and
// SetStyle work the same way.
void TfrxFrame::SetColor(TColor c)
{
    Color = c;
    LeftLine.Color = TopLine.Color = RightLine.Color = BottomLine.Color = c;
}

void TfrxFrame::SetWidth(double w)
{
    Width = w;
    LeftLine.Width = TopLine.Width = RightLine.Width = BottomLine.Width = w;
}

void TfrxFrame::SetStyle(TfrxFrameStyle s)
{
    Style = s;
    LeftLine.Style = TopLine.Style = RightLine.Style = BottomLine.Style = s;
}

TfrxPainterState::TfrxPainterState(QPainter& p) : FPainter(p)
{
    p.save();
}

TfrxPainterState::~TfrxPainterState()
{
    FPainter.restore();
}

TfrxView::~TfrxView() = default;

namespace {

// Each view is preceded by its block, or null for one of the heap; 16 bytes
// keep the view aligned as the heap would.
struct alignas(16) ViewHeader {
    struct ViewBlock* block;
};

struct ViewBlock {
    // Starts at 1 for the thread that fills the block, so deleting every view in it cannot free it
    // while more may still be placed there.
    std::atomic<int> live;   // views in it, and one while it takes new ones
    // Offset of the next free byte. It never goes down: the room of a deleted view is not used
    // again, and the block is freed as a whole.
    size_t used;
};

constexpr size_t kBlockSize = 64 * 1024;
// The block's own header rounded up to 16, so the first ViewHeader is aligned; each later one
// stays so because sizes are rounded to 16 too.
constexpr size_t kBlockStart = (sizeof(ViewBlock) + 15) & ~size_t(15);
// a larger view takes its own allocation rather than leave a block's end unused
constexpr size_t kLargestInBlock = (kBlockSize - kBlockStart) / 8;

std::atomic<int> gLiveBlocks{0};

struct ThreadBlocks {
    ViewBlock* block = nullptr;
    int scopes = 0;
};
// Being per thread, the current block and its used offset need no lock; the live count is the part
// of a block that other threads change.
thread_local ThreadBlocks tBlocks;

// Gives up one reference, a view's or the filling thread's, and frees the block with the last. The
// acquire-release order makes what other threads did to their views complete before the memory
// goes.
void ReleaseBlock(ViewBlock* b) noexcept
{
    if (b->live.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        gLiveBlocks.fetch_sub(1, std::memory_order_relaxed);
        // The room of deleted views is still marked closed, and must be opened again before the
        // allocator gets the memory back.
        ASAN_UNPOISON_MEMORY_REGION(b, kBlockSize);
        b->~ViewBlock();
        ::operator delete(static_cast<void*>(b));
    }
}

} // namespace

TfrxViewBlocks::TfrxViewBlocks() { ++tBlocks.scopes; }

// Scopes nest, and the outermost one drops the thread's reference. With three views alive the
// count goes from 4 to 3 and the block stays until the third is deleted. Clearing the pointer
// makes the next scope start a new block.
TfrxViewBlocks::~TfrxViewBlocks()
{
    if (--tBlocks.scopes == 0 && tBlocks.block) {
        ReleaseBlock(tBlocks.block);
        tBlocks.block = nullptr;
    }
}

int TfrxViewBlocks::LiveBlocks() { return gLiveBlocks.load(std::memory_order_relaxed); }

void* TfrxView::operator new(std::size_t size)
{
    // A view of 500 bytes needs 512 + 16 = 528. The size is that of the class being created, since
    // derived views inherit this operator.
    const size_t need = sizeof(ViewHeader) + ((size + 15) & ~size_t(15));
    ThreadBlocks& t = tBlocks;
    if (t.scopes > 0 && need <= kLargestInBlock) {
        ViewBlock* b = t.block;
        // A view is not split over blocks: when the rest is too short, it stays unused and a new
        // block is begun.
        if (!b || b->used + need > kBlockSize) {
            b = new (::operator new(kBlockSize)) ViewBlock{{1}, kBlockStart};
            gLiveBlocks.fetch_add(1, std::memory_order_relaxed);
            // the sanitizer's build sees a view's room as open only while it lives
            ASAN_POISON_MEMORY_REGION(reinterpret_cast<char*>(b) + kBlockStart, kBlockSize - kBlockStart);
            // The full block loses the thread's reference here, and is freed at once if its views
            // are already gone. The new block was allocated first, so a failed allocation leaves
            // the thread's state as it was.
            if (t.block)
                ReleaseBlock(t.block);
            t.block = b;
        }
        auto* h = reinterpret_cast<ViewHeader*>(reinterpret_cast<char*>(b) + b->used);
        ASAN_UNPOISON_MEMORY_REGION(h, need);
        b->used += need;
        // Relaxed order is enough, because the thread's own reference keeps the count above zero
        // while it is raised.
        b->live.fetch_add(1, std::memory_order_relaxed);
        h->block = b;
        return h + 1;
    }
    auto* h = static_cast<ViewHeader*>(::operator new(need));
    h->block = nullptr;
    return h + 1;
}

void TfrxView::operator delete(void* p, std::size_t size) noexcept
{
    if (!p)
        return;
    // The header alone decides where the memory goes back to, so a view may be deleted with no
    // scope open and on a thread that never had one.
    ViewHeader* h = static_cast<ViewHeader*>(p) - 1;
    if (ViewBlock* b = h->block) {
        // Closes the same span that operator new opened; the virtual destructor makes size that of
        // the real class. It must come after the block pointer is read and before the release,
        // which may free the block.
        ASAN_POISON_MEMORY_REGION(h, sizeof(ViewHeader) + ((size + 15) & ~size_t(15)));
        ReleaseBlock(b);
    } else {
        ::operator delete(static_cast<void*>(h));
    }
}

TRectD TfrxView::GetRealBounds() const
{
    return {AbsLeft, AbsTop, AbsLeft + Width, AbsTop + Height};
}

QColor frxToQColor(TColor c)
{
    // The lowest byte is red: 0x000080FF gives red 255, green 128, blue 0. There is no case for
    // clNone here.
    return QColor(ColorR(c), ColorG(c), ColorB(c));
}

static QColor ToQColor(TColor c)
{
    return frxToQColor(c);
}

static Qt::BrushStyle ToQtBrush(TBrushStyle s)
{
    switch (s) {
    case bsSolid: return Qt::SolidPattern;
    case bsClear: return Qt::NoBrush;
    case bsHorizontal: return Qt::HorPattern;
    case bsVertical: return Qt::VerPattern;
    case bsFDiagonal: return Qt::FDiagPattern;
    case bsBDiagonal: return Qt::BDiagPattern;
    case bsCross: return Qt::CrossPattern;
    case bsDiagCross: return Qt::DiagCrossPattern;
    }
    return Qt::SolidPattern;
}

static QRectF ScaledBox(const TfrxView& v, double sx, double sy, double ox, double oy)
{
    // The offset is added after scaling, so it is in canvas pixels: AbsLeft 100 at scale 2 with
    // offset -50 lands at 150.
    return QRectF(v.AbsLeft * sx + ox, v.AbsTop * sy + oy, v.Width * sx, v.Height * sy);
}

// Fills the box and nothing else. Memo and picture views call it first so that their content lies
// over the fill; shapes do not, as it would colour the whole rectangle behind them.
void TfrxView::Draw(QPainter& canvas, double scaleX, double scaleY, double offsetX, double offsetY)
{
    if (Color == clNone || BrushStyle == bsClear)
        return;
    canvas.fillRect(ScaledBox(*this, scaleX, scaleY, offsetX, offsetY), QBrush(ToQColor(Color), ToQtBrush(BrushStyle)));
}

// Only the part of a line that lies inside the box counts, and only for sides switched on in Typ.
// With GapX 2, width 3 and both sides on, this is 4 + 1 + 1.5 = 6.5. It uses the frame's common
// width, not the widths of single lines.
double TfrxMemoView::HorizontalGaps() const
{
    double g = 2 * GapX;
    if (Frame.Typ & ftLeft)
        g += (Frame.Width - 1) / 2;
    if (Frame.Typ & ftRight)
        g += Frame.Width / 2;
    if (Frame.DropShadow)
        g += Frame.ShadowWidth;
    return g;
}

double TfrxMemoView::VerticalGaps() const
{
    double g = 2 * GapY;
    if (Frame.Typ & ftTop)
        g += (Frame.Width - 1) / 2;
    if (Frame.Typ & ftBottom)
        g += Frame.Width / 2;
    if (Frame.DropShadow)
        g += Frame.ShadowWidth;
    return g;
}

double TfrxMemoView::CalcTextWidth(TfrxDrawText& dt) const
{
    // Held until the width has been read, since another user of the measurer would replace the
    // memo's setup.
    std::lock_guard<TfrxDrawText> lock(dt);
    frxSetupMemoText(dt, *this);
    // Set after the memo's setup so that this wide box, not the memo's own width, limits the
    // lines.
    dt.SetDimensions({0, 0, 10000, 10000});
    return dt.CalcWidth();
}

// Returns the height and leaves the view's Height alone. Three lines of 16 pixels with vertical
// gaps of 2 give 50.
double TfrxMemoView::CalcHeight()
{
    TfrxDrawText& dt = frxDrawText();
    std::lock_guard<TfrxDrawText> lock(dt);
    frxSetupMemoText(dt, *this);
    if (AutoWidth)
        dt.SetDimensions({0, 0, 10000, 10000});
    const double lines = double(dt.WrappedLines().size());
    return std::round(lines * dt.LineHeight() + VerticalGaps());
}

namespace {

// raw: the face as a raw font at the em size, or nullptr.
void DrawGlyphs(QPainter& canvas, TfrxFontFace* face, QRawFont* raw, const std::vector<uint16_t>& glyphs,
                const std::vector<double>& xs, double emPx, double scaleX, const TFont& font, const QColor& color)
{
    // The canvas origin is already at the start of the baseline, and glyphs[i] belongs to xs[i].
    // The raw font has its final pixel size, so only the positions are scaled: 10 at scale 2
    // becomes 20.
    if (raw) {
        QList<quint32> indexes;
        QList<QPointF> positions;
        indexes.reserve(qsizetype(glyphs.size()));
        positions.reserve(qsizetype(glyphs.size()));
        for (size_t i = 0; i < glyphs.size(); ++i) {
            indexes.append(glyphs[i]);
            positions.append(QPointF(xs[i] * scaleX, 0));
        }
        QGlyphRun run;
        run.setRawFont(*raw);
        run.setGlyphIndexes(indexes);
        run.setPositions(positions);
        run.setUnderline(font.Style & fsUnderline);
        run.setStrikeOut(font.Style & fsStrikeOut);
        canvas.setPen(color);
        canvas.drawGlyphRun(QPointF(0, 0), run);
        return;
    }
    // The face's outlines, scaled from font units (y up) to pixels (y down).
    const double k = emPx / face->UnitsPerEm;
    QPainterPath path;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const QPainterPath g = face->GlyphPath(glyphs[i]);
        // A space has no outline. Skipping it shifts nothing, because each glyph takes its place
        // from xs.
        if (g.isEmpty())
            continue;
        QTransform t(k, 0, 0, -k, xs[i] * scaleX, 0);
        path.addPath(t.map(g));
    }
    canvas.setRenderHint(QPainter::Antialiasing, true);
    canvas.fillPath(path, color);
    if (font.Style & (fsUnderline | fsStrikeOut)) {
        // A glyph run draws these lines itself, but bare outlines have none. They run half an em
        // past the last glyph position; at an em of 28 pixels they are 2 thick, with the underline
        // 2.8 below the baseline and the strike-out 7.84 above it.
        const double width = xs.empty() ? 0 : xs.back() * scaleX + emPx / 2;
        const double thick = std::max(1.0, emPx / 14);
        if (font.Style & fsUnderline)
            canvas.fillRect(QRectF(0, emPx * 0.1, width, thick), color);
        if (font.Style & fsStrikeOut)
            canvas.fillRect(QRectF(0, -emPx * 0.28, width, thick), color);
    }
}

} // namespace

// Paints text lines where the PDF writer writes them: the measurer's lines
// with the measurer's glyph positions at the font's exact size, so both break,
// place and size text alike: pictures and screens get the face's glyphs as a
// glyph run, devices that keep text (PDF, printers) each character at its
// place. A line with characters the face lacks goes through Qt's font
// fallback where there is a windowing system (scripts our fonts miss);
// without one the face's own outlines are drawn.
static void DrawMemoLines(QPainter& canvas, TfrxMemoView& memo, double sx, double sy, double ox, double oy,
                          double scalePercent)
{
    TfrxDrawText& dt = frxDrawText();
    // Stays locked for the whole painting: the line positions and glyphs asked for in the loop
    // below depend on this memo's setup.
    std::lock_guard<TfrxDrawText> lock(dt);
    frxSetupMemoText(dt, memo, scalePercent);
    const QStringList lines = dt.WrappedLines();
    // Comes before the check of the face, so a missing font is an error only when there is
    // something to write.
    if (lines.isEmpty())
        return;
    const TFont& font = memo.DrawFont();
    TfrxFontFace* face = dt.Face();
    if (!face)
        throw Exception(QStringLiteral("Brak czcionki do narysowania tekstu: %1").arg(font.Name));
    // False in a program with only a QCoreApplication or with none. Qt's fonts need the windowing
    // side, so text is then painted as outlines.
    const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    // The vertical scale sets the em: 12 points at scale 2 is 32 pixels. The scalePercent squeeze
    // is not in it and is applied to the canvas for each line.
    const double emPx = font.Size * 96.0 / 72.0 * sy;
    const QColor color = ToQColor(font.Color == clNone ? clBlack : font.Color);
    // The face's own file as a raw font (a font collection's later faces
    // are drawn by their outlines).
    QRawFont raw;
    if (gui && face->FaceIndex() == 0 && canvas.paintEngine() &&
        canvas.paintEngine()->type() == QPaintEngine::Raster) {
        // The cache has no lock, so only the application's thread may touch it; other threads load
        // a font of their own for each call.
        if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
            // Reading a face costs ten times a page's painting: the user
            // interface thread keeps its raw fonts for the program's life
            // (never freed, so none outlives Qt's font machinery).
            static auto* cache = new QHash<TfrxFontFace*, QRawFont>;
            auto it = cache->find(face);
            if (it == cache->end())
                it = cache->insert(face, QRawFont(face->FileData(), emPx, QFont::PreferNoHinting));
            raw = *it;
            // A cached font keeps the size it was first loaded at, so the size is set on this
            // call's copy.
            raw.setPixelSize(emPx);
        } else {
            raw.loadFromData(face->FileData(), emPx, QFont::PreferNoHinting);
        }
    }
    // An invalid raw font, whether not tried or not loaded, makes DrawGlyphs fall back to the
    // outlines.
    QRawFont* rawFont = raw.isValid() ? &raw : nullptr;
    // Qt's PDF output draws a raw font's glyphs as shapes: there the text is
    // written through a font of the same face.
    const bool raster = canvas.paintEngine() && canvas.paintEngine()->type() == QPaintEngine::Raster;
    QFont qfont(face->FamilyName());
    if (gui) {
        const double dpi = canvas.device() ? canvas.device()->logicalDpiY() : 96;
        // Turns pixels back into points for the device: an em of 200 pixels at 1200 per inch is 12
        // points. The lower bound is there because Qt refuses a size of zero.
        qfont.setPointSizeF(std::max(0.1, emPx * 72.0 / dpi));
        qfont.setBold(font.Style & fsBold);
        qfont.setItalic(font.Style & fsItalic);
        qfont.setUnderline(font.Style & fsUnderline);
        qfont.setStrikeOut(font.Style & fsStrikeOut);
        qfont.setKerning(false);
        qfont.setHintingPreference(QFont::PreferNoHinting);
    }
    // The fallback writes a whole line in one call, without the measurer's positions, so the
    // character spacing has to be part of the font.
    QFont fallback = qfont;
    if (memo.CharSpacing != 0)
        fallback.setLetterSpacing(QFont::AbsoluteSpacing, memo.CharSpacing * sx);
    TfrxPainterState state(canvas);
    // Set before any rotation, so the clip is the upright box, widened by the frame's width on
    // each side. Intersecting keeps a clip the caller already set.
    if (memo.Clipped) {
        const double fw = memo.Frame.Width;
        canvas.setClipRect(QRectF((memo.AbsLeft - fw) * sx + ox, (memo.AbsTop - fw) * sy + oy,
                                  (memo.Width + 2 * fw) * sx, (memo.Height + 2 * fw) * sy),
                           Qt::IntersectClip);
    }
    const int r = memo.Rotation;
    // Moves the origin to the box's centre and turns about it; QPainter turns clockwise for
    // positive angles, hence the minus. From here the canvas counts in unscaled page pixels. A
    // rotation below 1 is treated as upright.
    if (r >= 1) {
        canvas.translate((memo.AbsLeft + memo.Width / 2) * sx + ox, (memo.AbsTop + memo.Height / 2) * sy + oy);
        canvas.rotate(-r);
        canvas.scale(sx, sy);
    }
    const double hs = scalePercent / 100;
    const int n = int(lines.size());
    std::vector<uint16_t> glyphs;
    std::vector<double> xs;
    for (int i = 0; i < n; ++i) {
        // An empty line paints nothing but still counts in i and n, so the lines after it keep
        // their places.
        if (lines[i].isEmpty())
            continue;
        const TfrxMemoLinePos p = frxMemoLinePos(dt, memo, i, n, scalePercent);
        // Undoes this line's moves and scales at the end of each pass, also on continue; otherwise
        // they would add up from line to line.
        TfrxPainterState lineState(canvas);
        if (r >= 1) {
            canvas.translate(p.X, p.Baseline);
            // Glyph sizes and positions are scaled when drawn, so the scale set for the rotation
            // is taken back or it would apply twice.
            canvas.scale(1 / sx, 1 / sy);
        } else {
            canvas.translate(p.X * sx + ox, p.Baseline * sy + oy);
        }
        // Squeezes glyph shapes and positions together: at 80 percent a glyph at 100 is painted at
        // 80.
        if (hs != 1)
            canvas.scale(hs, 1);
        const bool complete = dt.LineGlyphs(lines[i], glyphs, xs);
        // Without a windowing system the line is drawn even when the face lacks some characters,
        // as there is no fallback to turn to.
        if (!gui || (complete && raster)) {
            DrawGlyphs(canvas, face, rawFont, glyphs, xs, emPx, sx, font, color);
            continue;
        }
        canvas.setPen(color);
        if (!complete) {
            // Qt's font fallback for what the face lacks
            canvas.setFont(fallback);
            canvas.drawText(QPointF(0, 0), lines[i]);
            continue;
        }
        canvas.setFont(qfont);
        // Devices that keep text as text (PDF, printers): each character at
        // the measurer's place, so the lines stay those of the PDF writer.
        const QChar* s = lines[i].constData();
        const qsizetype len = lines[i].size();
        // Counts code points, as xs does, while at counts UTF-16 units: a surrogate pair moves at
        // by two and k by one. The loop header steps k on skipped spaces too, which keeps the two
        // in step.
        size_t k = 0;
        for (qsizetype at = 0; at < len; ++k) {
            const qsizetype from = at;
            const char32_t cp = frxNextCodePoint(s, len, at);
            // A space leaves no mark unless the font draws a line under or through it.
            if (cp == U' ' && !(font.Style & (fsUnderline | fsStrikeOut)))
                continue;
            canvas.drawText(QPointF(xs[k] * sx, 0), QString(s + from, at - from));
        }
    }
}

void frxDrawMemoText(QPainter& canvas, TfrxMemoView& memo, double sx, double sy, double ox, double oy,
                     double scalePercent)
{
    if (memo.Text.isEmpty())
        return;
    // Tags are dropped, not interpreted: "<b>Sum</b>" is painted as plain "Sum". The work is done
    // on a copy so the memo keeps its text, and a "<" with no ">" after it stays as written.
    if (memo.AllowHTMLTags && memo.Text.contains(QLatin1Char('<'))) {
        TfrxMemoView plain(memo);
        plain.Text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        DrawMemoLines(canvas, plain, sx, sy, ox, oy, scalePercent);
        return;
    }
    DrawMemoLines(canvas, memo, sx, sy, ox, oy, scalePercent);
}

void TfrxMemoView::Draw(QPainter& canvas, double scaleX, double scaleY, double offsetX, double offsetY)
{
    const TColor saved = Color;
    // The base class fills with Color, so the highlight's colour is put there for the call and
    // taken out again. One memo must therefore not be drawn by two threads at once.
    Color = DrawColor();
    TfrxView::Draw(canvas, scaleX, scaleY, offsetX, offsetY);
    Color = saved;
    frxDrawMemoText(canvas, *this, scaleX, scaleY, offsetX, offsetY, 100);
}

static QPen FramePen(TColor color, double width, TfrxFrameStyle style, double scale)
{
    QPen pen(ToQColor(color));
    // Keeps thin lines visible at small scales: width 1 at scale 0.25 would be 0.25 and is drawn
    // 0.5 wide.
    pen.setWidthF(std::max(0.5, width * scale));
    pen.setCapStyle(Qt::SquareCap);
    switch (style) {
    case fsDash: pen.setStyle(Qt::DashLine); break;
    case fsDot: case fsAltDot: pen.setStyle(Qt::DotLine); break;
    case fsDashDot: pen.setStyle(Qt::DashDotLine); break;
    case fsDashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
    // Styles not named above stay solid, which is how the pen starts.
    default: break;
    }
    return pen;
}

void frxDrawFrame(QPainter& canvas, const TfrxView& v, double sx, double sy, double ox, double oy)
{
    const QRectF box = ScaledBox(v, sx, sy, ox, oy);
    TfrxPainterState state(canvas);
    // Painted before the lines so that they lie on top. For a box of 100 by 50 with shadow 4, the
    // strips cover x 100 to 104, y 4 to 54, and x 4 to 104, y 50 to 54.
    if (v.Frame.DropShadow) {
        const double sw = v.Frame.ShadowWidth;
        const QColor sc = ToQColor(v.Frame.ShadowColor);
        canvas.fillRect(QRectF(box.right(), box.top() + sw * sy, sw * sx, box.height()), sc);
        canvas.fillRect(QRectF(box.left() + sw * sx, box.bottom(), box.width(), sw * sy), sc);
    }
    const struct {
        TfrxFrameType type;
        const TfrxFrameLine& line;
        QLineF at;
    } lines[] = {
        {ftLeft, v.Frame.LeftLine, QLineF(box.topLeft(), box.bottomLeft())},
        {ftTop, v.Frame.TopLine, QLineF(box.topLeft(), box.topRight())},
        {ftRight, v.Frame.RightLine, QLineF(box.topRight(), box.bottomRight())},
        {ftBottom, v.Frame.BottomLine, QLineF(box.bottomLeft(), box.bottomRight())},
    };
    for (const auto& l : lines) {
        // A side needs both its bit in Typ and a colour. Colour, style and width come from the
        // side's own line.
        if (!(v.Frame.Typ & l.type) || l.line.Color == clNone)
            continue;
        // Two solid lines, one on each side of the edge. With width 2 at scale 1 their centres are
        // at -2 and +2, so they cover -3 to -1 and 1 to 3 and leave a gap of 2.
        if (l.line.Style == fsDouble) {
            const double w = l.line.Width;
            QPen pen = FramePen(l.line.Color, w, fsSolid, std::min(sx, sy));
            canvas.setPen(pen);
            const bool vertical = l.type == ftLeft || l.type == ftRight;
            const double d = w * (vertical ? sx : sy);
            canvas.drawLine(l.at.translated(vertical ? -d : 0, vertical ? 0 : -d));
            canvas.drawLine(l.at.translated(vertical ? d : 0, vertical ? 0 : d));
            continue;
        }
        canvas.setPen(FramePen(l.line.Color, l.line.Width, l.line.Style, std::min(sx, sy)));
        canvas.drawLine(l.at);
    }
}

void TfrxShapeView::Draw(QPainter& canvas, double sx, double sy, double ox, double oy)
{
    const QRectF box = ScaledBox(*this, sx, sy, ox, oy);
    TfrxPainterState state(canvas);
    canvas.setRenderHint(QPainter::Antialiasing, true);
    // The outline depends on the frame's colour, not on Typ, so a shape with no frame sides
    // switched on is still outlined.
    if (Frame.Color == clNone)
        canvas.setPen(Qt::NoPen);
    else
        canvas.setPen(FramePen(Frame.Color, Frame.Width, Frame.Style == fsDouble ? fsSolid : Frame.Style, std::min(sx, sy)));
    if (Color == clNone)
        canvas.setBrush(Qt::NoBrush);
    else
        canvas.setBrush(QBrush(ToQColor(Color), ToQtBrush(BrushStyle)));
    switch (Shape) {
    case skRectangle: canvas.drawRect(box); break;
    case skRoundRectangle: {
        // A Curve of zero or less counts as 2, giving a radius of 8 at scale 1; Curve 3 at scale 2
        // gives 24. The smaller scale is used so that corners stay round.
        const double c = (Curve > 0 ? Curve : 2) * 4 * std::min(sx, sy);
        canvas.drawRoundedRect(box, c, c);
        break;
    }
    case skEllipse: canvas.drawEllipse(box); break;
    case skTriangle:
        canvas.drawPolygon(QPolygonF({box.bottomLeft(), box.bottomRight(), QPointF(box.center().x(), box.top())}));
        break;
    case skDiamond:
        canvas.drawPolygon(QPolygonF({QPointF(box.center().x(), box.top()), QPointF(box.right(), box.center().y()),
                                      QPointF(box.center().x(), box.bottom()), QPointF(box.left(), box.center().y())}));
        break;
    case skDiagonal1: canvas.drawLine(box.bottomLeft(), box.topRight()); break;
    case skDiagonal2: canvas.drawLine(box.topLeft(), box.bottomRight()); break;
    }
}

void TfrxLineView::Draw(QPainter& canvas, double sx, double sy, double ox, double oy)
{
    if (Frame.Color == clNone)
        return;
    TfrxPainterState state(canvas);
    canvas.setRenderHint(QPainter::Antialiasing, true);
    canvas.setPen(FramePen(Frame.Color, Frame.Width, Frame.Style, std::min(sx, sy)));
    // Width and Height are the distance to the end point, so a Height of 0 makes a horizontal line
    // and negative values run left or up.
    canvas.drawLine(QPointF(AbsLeft * sx + ox, AbsTop * sy + oy),
                    QPointF((AbsLeft + Width) * sx + ox, (AbsTop + Height) * sy + oy));
}

TRectD TfrxPictureView::GetRealBounds() const
{
    return {AbsLeft - Overhang, AbsTop - Overhang, AbsLeft + Width + Overhang, AbsTop + Height + Overhang};
}

void TfrxPictureView::FitPicture()
{
    // Also keeps the divisions below from meeting a picture or box without size.
    if (!KeepAspectRatio || !Stretched || Picture.isNull() || Width <= 0 || Height <= 0)
        return;
    // The tighter side decides: a 100 by 100 picture in a 200 by 100 box gets scale 1, the view
    // becomes 100 by 100, and Center moves it right by 50. A further call finds the box already
    // fitting.
    const double scale = std::min(Width / Picture.width(), Height / Picture.height());
    const double w = Picture.width() * scale, h = Picture.height() * scale;
    // Must come before Width and Height are replaced, since the shift is half the room left over
    // in the old box.
    if (Center) {
        AbsLeft += (Width - w) / 2;
        AbsTop += (Height - h) / 2;
    }
    Width = w;
    Height = h;
}

void TfrxPictureView::Draw(QPainter& canvas, double scaleX, double scaleY, double offsetX, double offsetY)
{
    // Fills the plain box without the overhang, also when there is no picture to put over it.
    TfrxView::Draw(canvas, scaleX, scaleY, offsetX, offsetY);
    if (Picture.isNull())
        return;
    TRectD r = GetRealBounds();
    QRectF target(r.Left * scaleX + offsetX, r.Top * scaleY + offsetY, r.Width() * scaleX, r.Height() * scaleY);
    // An unstretched picture counts one of its pixels as one page pixel and starts at the top left
    // of the real bounds. It is not clipped, so a large one reaches beyond the box.
    if (!Stretched)
        target.setSize(QSizeF(Picture.width() * scaleX, Picture.height() * scaleY));
    TfrxPainterState state(canvas);
    canvas.setRenderHint(QPainter::SmoothPixmapTransform, true);
    canvas.drawImage(target, Picture);
}
