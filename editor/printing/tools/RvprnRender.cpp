/*
 * Interprets an ESC/P byte stream and paints it onto page images. Run reads the bytes one by one:
 * control codes change the print state (position, pitch, style, code pages), and printable bytes
 * go to Char, which draws at the current position and advances it. The page image is created by
 * Page on first use, with the page length then in force, and FlushPage moves it to the finished
 * list. RvprnRenderCommand wraps this for the command line, from input file to numbered PNG files.
 */
#include "editor/printing/tools/RvprnRender.h"
#include "platform/rtl/AnsiCodePage.h"
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <array>
#include <cmath>
#include <cstdio>

namespace {

class TRenderer {
public:
    TRenderer(const TRvprnPageSetup& ASetup) : FSetup(ASetup)
    {
        FFont = QFont(QStringLiteral("DejaVu Sans Mono"));
        // At 120 dpi this is 15 pixels. Char stretches each glyph to its cell width, so the size
        // here settles only the height.
        FFont.setPixelSize(std::max(8, ASetup.Dpi / 8));
        FFont.setStyleHint(QFont::Monospace);
        Reset();
    }

    void Run(const QByteArray& s)
    {
        qsizetype i = 0;
        // Returns false at the end of the stream and leaves b alone, so a command cut off there is
        // dropped. The cast keeps bytes above 127 positive.
        auto next = [&](uint8_t& b) {
            if (i >= s.size())
                return false;
            b = uint8_t(s[i++]);
            return true;
        };
        uint8_t b = 0;
        while (next(b)) {
            switch (b) {
            // Steps back by the cell width now in force, whatever the width of the last character,
            // and stops at the left margin.
            case 8: FX = std::max(FLeft(), FX - CellWidth()); break;
            // A line feed also returns to the margin. Only code 12 ends a page; FY is not compared
            // with FPageLength.
            case 10: FY += FSpacing; FX = FLeft(); break;
            case 12: NewPage(); break;
            case 13: FX = FLeft(); break;
            case 15: FCondensed = true; break;
            case 18: FCondensed = false; break;
            case 27: {
                uint8_t c = 0, n = 0, m = 0;
                if (!next(c))
                    break;
                switch (c) {
                case '@': Reset(); break;
                case 'P': FElite = false; break;
                case 'M': FElite = true; break;
                case 'E': FBold = true; break;
                case 'F': FBold = false; break;
                // Switches accept the binary value 1 or the digit '1'; another value turns the
                // style off.
                case '-': if (next(n)) FUnderline = n == 1 || n == '1'; break;
                case 'w': if (next(n)) FDoubleHeight = n == 1 || n == '1'; break;
                case 'W': if (next(n)) FDoubleWidth = n == 1 || n == '1'; break;
                // The parameter is consumed so that it is not printed as a character.
                case 'U': next(n); break;
                case 't': if (next(n)) FTable = n >= '0' ? n - '0' : n; break;
                case '(': {
                    // ESC ( c nL nH and nL + 256 nH bytes; ESC ( t assigns a
                    // code page to a table
                    uint8_t lo = 0, hi = 0;
                    if (!next(n) || !next(lo) || !next(hi))
                        break;
                    QByteArray data;
                    // The block is read whole even for an unknown command, otherwise its data
                    // would be printed. Length bytes 3 and 0 mean three bytes.
                    for (int k = 0, len = lo + 256 * hi; k < len && next(m); ++k)
                        data += char(m);
                    if (n == 't' && data.size() == 3) {
                        // The table number may be binary or a digit: data 1, 10, 0 gives table 1
                        // CP852.
                        const int d1 = uint8_t(data[0]) >= '0' ? uint8_t(data[0]) - '0' : uint8_t(data[0]);
                        if (d1 >= 0 && d1 < 4)
                            FCodePages[size_t(d1)] = uint8_t(data[1]) == 10 ? "CP852" : uint8_t(data[1]) == 3 ? "CP850" : "CP437";
                    }
                    break;
                }
                case '3': if (next(n)) FSpacing = n; break;
                case 'J': if (next(n)) FY += n; break;
                case 'j': if (next(n)) FY = std::max(0.0, FY - n); break;
                // The margin is stored in inches at the present pitch, so a later pitch change
                // does not move it: 10 columns are 1 inch at 10 per inch, but 0.58 inch condensed.
                // The head is pushed right to the margin, never pulled back.
                case 'l': if (next(n)) FLeftMargin = n * Pitch(); FX = std::max(FX, FLeft()); break;
                case 'Q': if (next(n)) FRightMargin = n * Pitch(); break;
                // Low byte first, in 1/60 inch from the left margin: 120 and 0 give 2 inches.
                case '$': if (next(n) && next(m)) FX = FLeftMargin + (n + 256 * m) / 60.0; break;
                case 'C':
                    if (next(n)) {
                        // Zero announces a length in inches, so 11 gives 2376 units. Otherwise n
                        // counts lines at the present spacing: 72 lines of 36 units are 2592, or
                        // 12 inches, and later spacing changes do not alter it.
                        if (n == 0) {
                            if (next(m))
                                FPageLength = m * 216;
                        } else {
                            FPageLength = int(std::lround(n * FSpacing));
                        }
                    }
                    break;
                default: next(n); break;
                }
                break;
            }
            default:
                if (b >= 32)
                    Char(b);
                break;
            }
        }
        // A trailing form feed leaves no ink, so no blank page is added, while an empty stream
        // still yields one blank page.
        if (FInk || FPages.empty())
            FlushPage();
    }

    // Moves the list out, so call it once, after Run.
    std::vector<QImage> Pages() { return std::move(FPages); }

private:
    // Positions in inches horizontally, in 1/216 inch vertically.
    double Pitch() const
    {
        if (FCondensed)
            return FElite ? 1.0 / 20 : 7.0 / 120;
        return FElite ? 1.0 / 12 : 1.0 / 10;
    }
    double CellWidth() const { return Pitch() * (FDoubleWidth ? 2 : 1); }
    double FLeft() const { return FLeftMargin; }

    // FY, FPageLength and FInk are kept: a reset in mid-page continues on the same line of the
    // same page.
    void Reset()
    {
        FElite = FCondensed = FBold = FUnderline = FDoubleHeight = FDoubleWidth = false;
        FTable = 0;
        FCodePages = {"CP437", "CP852", "CP437", "CP437"};
        FSpacing = 36;
        FLeftMargin = 0;
        FRightMargin = 0;
        FX = 0;
    }

    QImage& Page()
    {
        if (FPage.isNull()) {
            const int h = int(std::lround(FPageLength / 216.0 * FSetup.Dpi));
            // 8.5 by 11 inches at 120 dpi gives 1020 by 1320 pixels. The height is at least 1
            // because an image of no height would stay null.
            FPage = QImage(int(std::lround(FSetup.WidthInch * FSetup.Dpi)), std::max(1, h), QImage::Format_RGB32);
            FPage.fill(Qt::white);
        }
        return FPage;
    }

    void Char(uint8_t b)
    {
        QString text;
        if (b < 128)
            text = QString(QChar(char16_t(b)));
        else
            text = ConvertFromCodePage(QByteArray(1, char(b)), FTable >= 0 && FTable < 4 ? FCodePages[size_t(FTable)] : "CP437");
        const double dpi = FSetup.Dpi;
        const double w = CellWidth() * dpi;
        // a cell is one line of 1/6 inch from the head's position, twice that in double height
        const double cellH = (FDoubleHeight ? 2 : 1) * 30 / 216.0 * dpi;
        const QRectF cell(FX * dpi, FY / 216.0 * dpi, w, cellH);
        // A space leaves no ink of its own but is still underlined and advances the head.
        if (b != ' ') {
            QPainter p(&Page());
            p.setRenderHint(QPainter::TextAntialiasing, false);
            p.setPen(Qt::black);
            QFont f = FFont;
            f.setBold(FBold);
            p.setFont(f);
            const QFontMetricsF fm(f);
            const double adv = std::max(1.0, fm.horizontalAdvance(text));
            p.save();
            // drawText places the baseline, so the ascent is added to the cell's top. Translating
            // before scaling keeps the cell position itself unscaled.
            p.translate(cell.left(), cell.top() + (FDoubleHeight ? 2 : 1) * fm.ascent());
            p.scale(w / adv * 0.95, FDoubleHeight ? 2.0 : 1.0);
            p.drawText(QPointF(0, 0), text);
            p.restore();
            FInk = true;
        }
        if (FUnderline) {
            // The glyph's painter has ended with its block; an image takes only one active painter
            // at a time.
            QPainter p(&Page());
            p.setPen(QPen(Qt::black, 1));
            const double y = cell.bottom() - 1;
            p.drawLine(QPointF(cell.left(), y), QPointF(cell.right(), y));
            FInk = true;
        }
        FX += CellWidth();
    }

    void FlushPage()
    {
        // Page() supplies a blank sheet when nothing was drawn, so blank pages between form feeds
        // are kept.
        FPages.push_back(Page());
        FPage = QImage();
    }

    void NewPage()
    {
        FlushPage();
        FInk = false;
        FY = 0;
        FX = FLeft();
    }

    TRvprnPageSetup FSetup;
    QFont FFont;
    QImage FPage;
    std::vector<QImage> FPages;
    bool FElite = false, FCondensed = false, FBold = false, FUnderline = false, FDoubleHeight = false,
         FDoubleWidth = false, FInk = false;
    int FTable = 0;
    // The code page of each table: table 1 is 852 unless the stream assigns
    // another (the 9-pin printers are set so on their panel).
    std::array<const char*, 4> FCodePages{"CP437", "CP852", "CP437", "CP437"};
    double FSpacing = 36;
    int FPageLength = 11 * 216;
    double FLeftMargin = 0, FRightMargin = 0;
    double FX = 0, FY = 0;
};

}  // namespace

std::vector<QImage> RvprnRender(const QByteArray& AStream, const TRvprnPageSetup& ASetup)
{
    TRenderer r(ASetup);
    r.Run(AStream);
    return r.Pages();
}

int RvprnRenderCommand(QStringList AArgs, const char* ATool)
{
    auto fail = [ATool](const QString& text) {
        std::fprintf(stderr, "%s: %s\n", ATool, qPrintable(text));
        return 1;
    };
    TRvprnPageSetup setup;
    // The option is removed before the count check, so it may stand anywhere. Without a value it
    // stays in the list and counts as an extra argument.
    for (int i = 0; i + 1 < AArgs.size(); ++i)
        if (AArgs[i] == u"--dpi") {
            bool ok = false;
            setup.Dpi = AArgs[i + 1].toInt(&ok);
            if (!ok || setup.Dpi < 36 || setup.Dpi > 600)
                return fail(QStringLiteral("--dpi takes 36-600"));
            AArgs.remove(i, 2);
            break;
        }
    if (AArgs.size() != 2)
        return 2;
    QFile in(AArgs[0]);
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("%1: %2").arg(AArgs[0], in.errorString()));
    const std::vector<QImage> pages = RvprnRender(in.readAll(), setup);
    QString base = AArgs[1];
    // "out" and "out.png" name the same output; the second page becomes "out-2.png".
    if (base.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        base.chop(4);
    for (size_t p = 0; p < pages.size(); ++p) {
        const QString name = p == 0 ? base + QStringLiteral(".png") : QStringLiteral("%1-%2.png").arg(base).arg(p + 1);
        if (!pages[p].save(name, "PNG"))
            return fail(QStringLiteral("%1: cannot write").arg(name));
    }
    return 0;
}
