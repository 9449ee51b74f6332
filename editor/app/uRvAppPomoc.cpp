/*
 * Picks a page out of the help text and shows lines of text in a scrolling dialog. RvPomocStrona
 * parses the whole text into pages by context number, then copies out the wanted one. TRvTekstOkno
 * hands its lines to a TRvTekstWidok, which takes its scroll range from them and draws the part
 * that Delta points at.
 */
#include "editor/app/uRvAppPomoc.h"


#include <QMap>
#include <QRegularExpression>

using namespace tv;

namespace {

class TRvTekstWidok : public TScroller {
public:
    TRvTekstWidok(const TRect& bounds, TScrollBar* h, TScrollBar* v, QStringList linie)
        : TScroller(bounds, h, v), FLinie(std::move(linie))
    {
        GrowMode = gfGrowHiX | gfGrowHiY;
        int szerokosc = 0;
        for (const QString& l : FLinie)
            szerokosc = std::max(szerokosc, int(l.size()));
        SetLimit(szerokosc, int(FLinie.size()));
    }

    void Draw() override
    {
        const uint8_t kolor = uint8_t(GetColor(1));
        // A negative width would turn into a huge size_t, hence the floor at 0.
        TDrawBuffer b(size_t(std::max(Size.X, 0)), TScreenCell{});
        for (int y = 0; y < Size.Y; ++y) {
            // Blanks the row first, so a short line or a row past the end of the text shows
            // nothing left from the row before.
            MoveChars(b, 0, u' ', kolor, Size.X);
            const int n = Delta.Y + y;
            if (n >= 0 && n < FLinie.size())
                MoveString(b, 0, FLinie.at(n).mid(Delta.X, Size.X), kolor);
            WriteLine(0, y, Size.X, 1, b);
        }
    }

private:
    QStringList FLinie;
};

}  // namespace

bool RvPomocStrona(const QString& tekst, uint32_t kontekst, TRvPomocStrona& strona)
{
    static const QRegularExpression naglowek(QStringLiteral("^\\[(\\d+)\\]\\s*$"));
    QMap<uint32_t, TRvPomocStrona> strony;
    TRvPomocStrona* biezaca = nullptr;
    for (QString linia : tekst.split(u'\n')) {
        if (linia.endsWith(u'\r'))
            linia.chop(1);
        const QRegularExpressionMatch m = naglowek.match(linia);
        if (m.hasMatch()) {
            // A number met again starts its page afresh, so the last one in the text wins. The
            // pointer stays good while other pages are added, as map nodes don't move.
            biezaca = &strony[m.captured(1).toUInt()];
            *biezaca = TRvPomocStrona{};
            continue;
        }
        if (!biezaca || linia.startsWith(u'#'))
            continue;
        // Blank lines leave both fields empty, so the title is the first line with visible text.
        if (biezaca->Tytul.isEmpty() && biezaca->Linie.isEmpty())
            biezaca->Tytul = linia.trimmed();
        else
            biezaca->Linie << linia;
    }
    auto it = strony.constFind(kontekst);
    if (it == strony.constEnd())
        it = strony.constFind(hcPomocSpisTresci);
    if (it == strony.constEnd())
        return false;
    strona = *it;
    while (!strona.Linie.isEmpty() && strona.Linie.last().trimmed().isEmpty())
        strona.Linie.removeLast();
    return true;
}

TRvTekstOkno::TRvTekstOkno(const TRect& bounds, const QString& tytul, const QStringList& linie)
    : TDialog(bounds, tytul)
{
    Flags |= wfGrow | wfZoom;
    TRect r = GetExtent();
    r.Grow(-1, -1);
    // Leaves room for the button: in a window 20 rows high the text takes rows 1 to 16 and the
    // button rows 17 and 18.
    r.B.Y -= 2;
    auto* widok = new TRvTekstWidok(r, StandardScrollBar(sbHorizontal | sbHandleKeyboard),
                                    StandardScrollBar(sbVertical | sbHandleKeyboard), linie);
    Insert(widok);
    const int x = (Size.X - 10) / 2;
    auto* ok = new TButton(TRect{{x, Size.Y - 3}, {x + 10, Size.Y - 1}}, QStringLiteral("O~K~"), cmOK, bfDefault);
    ok->GrowMode = gfGrowLoY | gfGrowHiY;
    Insert(ok);
    // Comes after both inserts so that the keyboard starts in the text, not on the button.
    widok->Select();
}
