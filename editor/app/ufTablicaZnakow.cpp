/*
 * Lets the user gather characters from a grid into an edit line and copy them. The map holds an
 * index into the current code range and reports to its owner by message: cmZnakZmiana when the
 * current character moves, cmZnakWybierz when it is picked. The dialog answers by refreshing the
 * status line or appending the character, and passes the gathered text to Support. The map and its
 * scroll bar keep each other in step by row number.
 */
#include "editor/app/ufTablicaZnakow.h"

#include "platform/rtl/Format.h"
#include "platform/rtl/Variant.h"
#include "textui/App.h"
#include "textui/Controls.h"
#include "textui/DialogBuild.h"
#include "textui/DialogsExt.h"
#include "textui/ListBoxData.h"
#include "textui/TvClipboard.h"

using namespace tv;

namespace {

constexpr uint32_t cmZnakWybierz = 60501;
constexpr uint32_t cmZnakKopiuj = 60502;
constexpr uint32_t cmZnakZmiana = 60503;

TfTablicaZnakow* g_tablica = nullptr;

}  // namespace

void TTablicaZnakowSupportCopyToClipboard::Kopiuj(const QString& text)
{
    TvClipboardSetText(text);
}

const std::vector<TZestawZnakow>& ZestawyZnakow()
{
    // Both ends of a range belong to it: 0x370 to 0x3FF gives 144 characters.
    static const std::vector<TZestawZnakow> z{
        {u"Wszystkie", 32, 64000},
        {u"Łaciński", 0x20, 0x7F},
        {u"Grecki", 0x370, 0x3FF},
        {u"Cyrylica", 0x400, 0x4FF},
    };
    return z;
}

TfTablicaZnakow* TablicaZnakow()
{
    return g_tablica;
}

// ---------------------------------------------------------------- the map

TMapaZnakow::TMapaZnakow(const TRect& bounds, TScrollBar* bar) : TView(bounds), FBar(bar)
{
    // With ofFirstClick the click that selects the map is also handled as a click, so it chooses a
    // character straight away.
    Options |= ofSelectable | ofFirstClick;
    // Without this bit the scroll bar's change broadcasts wouldn't reach HandleEvent.
    EventMask |= evBroadcast;
}

// Sends no cmZnakZmiana, so the caller has to refresh the status itself, as UstawZestaw does. The
// range must hold at least one character, or the clamp in UstawBiezacy has no valid bounds.
void TMapaZnakow::UstawZakres(char16_t od, char16_t doZnaku)
{
    FOd = od;
    FDo = doZnaku;
    FBiezacy = 0;
    FGora = 0;
    Przewin();
}

void TMapaZnakow::UstawBiezacy(int index)
{
    // Key moves may overshoot and are held here: Left at index 0 asks for -1 and stays at 0; with
    // 144 characters, Down from 130 in 27 columns asks for 157 and gets 143.
    FBiezacy = std::clamp(index, 0, Ilosc() - 1);
    Przewin();
    Message(Owner, evBroadcast, cmZnakZmiana, this);
}

// Scrolls as little as needed to show the current row. With 27 columns and 11 visible rows, index
// 400 lies in row 14, so a view starting at row 0 moves to 14 - 11 + 1 = 4. The row count is
// rounded up: 144 characters take 6 rows, and the bar runs from 0 to 5.
void TMapaZnakow::Przewin()
{
    const int k = Kolumny(), wiersz = FBiezacy / k, wiersze = (Ilosc() + k - 1) / k;
    if (wiersz < FGora)
        FGora = wiersz;
    else if (wiersz >= FGora + Size.Y)
        FGora = wiersz - Size.Y + 1;
    if (FBar)
        FBar->SetParams(wiersz, 0, std::max(0, wiersze - 1), std::max(1, Size.Y - 1), 1);
    DrawView();
}

const TPalette* TMapaZnakow::GetPalette() const
{
    // as a list: normal, inactive, focused, selected
    static const TPalette p = PaletteOf({26, 26, 27, 28});
    return &p;
}

void TMapaZnakow::Draw()
{
    const uint8_t zwykly = uint8_t(GetColor(1)), biezacy = uint8_t(GetColor(GetState(sfFocused) ? 3 : 4));
    const int k = Kolumny();
    for (int y = 0; y < Size.Y; ++y) {
        TDrawBuffer b(size_t(Size.X));
        MoveChars(b, 0, u' ', zwykly, Size.X);
        for (int x = 0; x < k; ++x) {
            const int i = (FGora + y) * k + x;
            if (i >= Ilosc())
                break;
            const QChar c(char16_t(FOd + i));
            // characters a terminal cannot draw in one cell show as a blank
            const bool widac = c.isPrint() && !c.isSurrogate() && c.category() != QChar::Mark_NonSpacing
                               && c.category() != QChar::Mark_Enclosing;
            MoveChars(b, x * 2, widac ? c.unicode() : u' ', i == FBiezacy ? biezacy : zwykly, 1);
        }
        WriteLine(0, y, Size.X, 1, b);
    }
}

void TMapaZnakow::HandleEvent(TEvent& event)
{
    TView::HandleEvent(event);
    const int k = Kolumny();
    if (event.What == evMouseDown) {
        const TPoint p = MakeLocal(event.Where);
        // A cell is two columns wide, so the blank after a character counts as that character: X
        // of 4 or 5 gives column 2.
        const int i = (FGora + p.Y) * k + p.X / 2;
        if (i >= 0 && i < Ilosc())
            UstawBiezacy(i);
        // The clicked character was made current above, so the pick takes that one.
        if (event.Double)
            Message(Owner, evCommand, cmZnakWybierz, this);
        ClearEvent(event);
    } else if (event.What == evKeyDown) {
        int i = FBiezacy;
        switch (event.KeyCode) {
        case kbLeft: --i; break;
        case kbRight: ++i; break;
        case kbUp: i -= k; break;
        case kbDown: i += k; break;
        case kbPgUp: i -= k * Size.Y; break;
        case kbPgDn: i += k * Size.Y; break;
        case kbHome: i = 0; break;
        case kbEnd: i = Ilosc() - 1; break;
        case kbEnter:
            Message(Owner, evCommand, cmZnakWybierz, this);
            ClearEvent(event);
            return;
        // Other keys are left uncleared, so the dialog can still use them.
        default: return;
        }
        UstawBiezacy(i);
        ClearEvent(event);
    } else if (event.What == evBroadcast && event.Command == cmScrollBarChanged && FBar && event.InfoPtr == FBar) {
        const int wiersz = FBar->Value;
        // Przewin sets the bar too; an echo of that carries the row already current and stops
        // here, so the two don't call each other endlessly.
        if (wiersz != FBiezacy / k) {
            // Keeps the column while the row changes. In a short last row the index is held to the
            // end: row 5, column 20 gives 155, cut to 143 for 144 characters.
            FBiezacy = std::min(wiersz * k + FBiezacy % k, Ilosc() - 1);
            Przewin();
            Message(Owner, evBroadcast, cmZnakZmiana, this);
        }
    }
}

// ---------------------------------------------------------------- the window

TfTablicaZnakow::TfTablicaZnakow()
    : TDialog(R(0, 0, 60, 21), QStringLiteral("Tablica znaków")), Support(new TTablicaZnakowSupportCopyToClipboard)
{
    Options |= ofCentered;
    Flags |= wfClose | wfMove;
    QStringList nazwy;
    for (const TZestawZnakow& z : ZestawyZnakow())
        nazwy << QString::fromUtf16(z.Nazwa);
    Zestawy = new TComboBox(R(12, 1, 30, 2), 20, int(nazwy.size()) + 2,
                            IPtr<IListBoxData>(new TListBoxReadOnlyCollectionData(nazwy)));
    Insert(Zestawy);
    Insert(NewComboButton(Zestawy));
    Insert(new TLabel(R(2, 1, 11, 2), QStringLiteral("~Z~estawy:"), Zestawy));
    auto* pasek = new TScrollBar(R(57, 3, 58, 14));
    Insert(pasek);
    Mapa = new TMapaZnakow(R(2, 3, 57, 14), pasek);
    Insert(Mapa);
    FPasek = new TStaticText(R(2, 14, 58, 15), QString());
    Insert(FPasek);
    Znaki = new TInputLine(R(2, 17, 58, 18), 255);
    Insert(Znaki);
    Insert(new TLabel(R(1, 16, 24, 17), QStringLiteral("Znaki do ~s~kopiowania:"), Znaki));
    Insert(new TButton(R(16, 18, 28, 20), QStringLiteral("~W~ybierz"), cmZnakWybierz, bfNormal));
    Insert(new TButton(R(31, 18, 43, 20), QStringLiteral("~K~opiuj"), cmZnakKopiuj, bfNormal));
    // Needs the combo box, the map and the status text, so it has to follow their creation.
    UstawZestaw(0);
    Mapa->Select();
    g_tablica = this;
}

void TfTablicaZnakow::Done()
{
    if (g_tablica == this)
        g_tablica = nullptr;
    Support = nullptr;
    TDialog::Done();
}

void TfTablicaZnakow::Close()
{
    // kept for the next call; the program's end frees it
    Hide();
}

void TfTablicaZnakow::UstawZestaw(int index)
{
    const auto& z = ZestawyZnakow();
    if (index < 0 || index >= int(z.size()))
        return;
    Zestawy->SelectItem(index);
    Mapa->UstawZakres(z[size_t(index)].Od, z[size_t(index)].Do);
    PokazStatus();
}

void TfTablicaZnakow::PokazStatus()
{
    const char16_t c = Mapa->Biezacy();
    // For the letter A this gives 65 as the decimal code and 41 as the hexadecimal one.
    FStatus = Format(QStringLiteral("Znak: %s, kod dziesiętny: %d, kod szesnastkowy: %x"),
                     {Variant(QString(QChar(c))), Variant(int(c)), Variant(int(c))});
    FPasek->SetText(FStatus);
    FPasek->DrawView();
}

void TfTablicaZnakow::Wybierz()
{
    // Drops the selection mark but keeps the marked text; the new character goes to the end,
    // wherever the cursor stood.
    Znaki->SelStart = Znaki->SelEnd = 0;
    Znaki->Data += QChar(Mapa->Biezacy());
    Znaki->CurPos = int32_t(Znaki->Data.size());
    Znaki->DrawView();
}

void TfTablicaZnakow::Kopiuj()
{
    if (Support)
        Support->Kopiuj(Znaki->Data);
}

void TfTablicaZnakow::ZaznaczTekst()
{
    Znaki->SelStart = 0;
    Znaki->SelEnd = int32_t(Znaki->Data.size());
    Znaki->CurPos = Znaki->SelEnd;
    Znaki->DrawView();
}

void TfTablicaZnakow::HandleEvent(TEvent& event)
{
    // Outside a modal run, cancelling hides the window here; a modal run is left to TDialog, which
    // has to end it.
    if (event.What == evCommand && event.Command == cmCancel && !GetState(sfModal)) {
        Close();
        ClearEvent(event);
        return;
    }
    TDialog::HandleEvent(event);
    if (event.What == evCommand) {
        switch (event.Command) {
        case cmZnakWybierz: Wybierz(); break;
        case cmZnakKopiuj: Kopiuj(); break;
        // Unknown commands return before ClearEvent, so others can still handle them.
        default: return;
        }
        ClearEvent(event);
    } else if (event.What == evBroadcast) {
        // Broadcasts aren't addressed to one receiver, so the sender is compared before the status
        // or the set changes.
        if (event.Command == cmZnakZmiana && event.InfoPtr == Mapa)
            PokazStatus();
        else if (event.Command == cmListItemFocused && event.InfoPtr == Zestawy)
            UstawZestaw(Zestawy->SelIndex);
    }
}
