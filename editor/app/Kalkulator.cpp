/*
 * Runs a calculator, a month calendar and an about box in text windows. The calculator is split
 * into a state, fed one character at a time, and a display that turns keys and button broadcasts
 * into those characters and redraws itself. The shown number is kept as text and parsed back when
 * an operator needs it. The calendar builds a month as lines of text; drawing and mouse handling
 * rely on the same fixed columns, so both must change together.
 */
#include "editor/app/Kalkulator.h"

#include "platform/rtl/Variant.h"
#include "textui/App.h"
#include "textui/Controls.h"
#include "textui/DialogBuild.h"

#include <cmath>

using namespace tv;

// Written by the build (the commit it was made from, the compiler).
extern const char RvBuildCommit[];
extern const char RvBuildInfo[];

namespace {

constexpr char16_t kStrzalka = 0x2190;
constexpr char16_t kPlusMinus = 0x00B1;

}  // namespace

QString Wersja()
{
    return QString::fromLatin1(RvWersja);
}

// Drops whatever is not a digit and reads the rest as one number, so "7.0.10" would give 7010. The
// value has to fit 16 bits.
uint16_t VersionVal()
{
    QString cyfry = Wersja();
    cyfry.removeIf([](QChar c) { return !c.isDigit(); });
    return uint16_t(cyfry.toUInt());
}

QString WersjaCommit()
{
    return QString::fromLatin1(RvBuildCommit);
}

QString GetProgramInfo()
{
    return QString::fromUtf8(RvBuildInfo);
}

// ---------------------------------------------------------------- calculator

TKalkulatorStan::TKalkulatorStan(const TFormatSettings& fs) : FFs(fs)
{
    Wyczysc();
}

// The operator starts as '=', which has no case in Operacja's switch, so the first operand is
// stored without arithmetic.
void TKalkulatorStan::Wyczysc()
{
    Status = csFirst;
    Number = QStringLiteral("0");
    Sign = u' ';
    Operator = u'=';
    Operand = 0;
}

// In csFirst the display still shows a result or the initial zero; the first key of a new number
// replaces it and drops its sign. Within a number (csValid) nothing changes.
void TKalkulatorStan::ZacznijLiczbe()
{
    if (Status == csFirst) {
        Status = csValid;
        Number = QStringLiteral("0");
        Sign = u' ';
    }
}

void TKalkulatorStan::Blad()
{
    Status = csError;
    Number = QStringLiteral("Error");
    Sign = u' ';
}

double TKalkulatorStan::Wartosc() const
{
    // a typed number has "."; a shown one the settings' separators
    QString t = Number;
    t.remove(FFs.ThousandSeparator);
    if (FFs.DecimalSeparator != u'.')
        t.replace(FFs.DecimalSeparator, u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        return 0;
    return Sign == u'-' ? -v : v;
}

void TKalkulatorStan::Pokaz(double value)
{
    if (!std::isfinite(value)) {
        Blad();
        return;
    }
    QString t = Format(QStringLiteral("%0.10n"), {Variant(value)}, FFs);
    if (t.startsWith(u'-')) {
        Sign = u'-';
        t.remove(0, 1);
    } else
        Sign = u' ';
    // Measured before the zeros are trimmed, so the decimal separator and ten decimals take 11 of
    // the 26 characters allowed. 999,999,999,999 has 15 and fits; 1,000,000,000,000 has 17 and
    // ends as an error.
    if (t.size() >= 27) {
        Blad();
        return;
    }
    if (t.contains(FFs.DecimalSeparator)) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(FFs.DecimalSeparator))
            t.chop(1);
    }
    // A tiny negative value can round to zero; it is shown without a minus.
    if (t == u"0")
        Sign = u' ';
    Number = t;
}

// Carries out the waiting operator, then makes `key` the waiting one with the shown value as left
// operand. In 2 + 3 = the plus stores 2, and the equals sign computes 5 and keeps it for a further
// step. When no number was started since the last operator, the key just replaces that operator.
void TKalkulatorStan::Operacja(QChar key)
{
    if (Status == csValid) {
        // Set before the arithmetic, because Pokaz and Blad may set csError, which has to outlast
        // this call.
        Status = csFirst;
        double x = Wartosc();
        // Percent depends on the waiting operator: 200 * 10 % multiplies by 0.1 and gives 20,
        // while 200 + 10 % adds a tenth of 200 and gives 220.
        if (key == u'%') {
            if (Operator == u'*' || Operator == u'/')
                x = x / 100;
            else if (Operator == u'+' || Operator == u'-')
                x = Operand * x / 100;
        }
        switch (Operator.unicode()) {
        case u'*': Pokaz(Operand * x); break;
        case u'+': Pokaz(Operand + x); break;
        case u'-': Pokaz(Operand - x); break;
        case u'/':
            if (x == 0)
                Blad();
            else
                Pokaz(Operand / x);
            break;
        default: break;
        }
    }
    Operator = key;
    Operand = Wartosc();
}

void TKalkulatorStan::Klawisz(QChar key)
{
    key = key.toUpper();
    if (Status == csError && key != u'C')
        return;
    const char16_t c = key.unicode();
    // On a result, backspace starts over from "0" instead of trimming it. Removing the last digit
    // of a typed number leaves "0", not an empty text.
    if (c == 8 || c == kStrzalka) {
        ZacznijLiczbe();
        if (Number.size() == 1)
            Number = QStringLiteral("0");
        else
            Number.chop(1);
    } else if (c >= u'0' && c <= u'9') {
        ZacznijLiczbe();
        if (Number == u"0")
            Number.clear();
        Number += key;
    } else if (c == u'.') {
        ZacznijLiczbe();
        if (!Number.contains(u'.'))
            Number += key;
    } else if (c == u'_' || c == kPlusMinus) {
        // Starts no new number, so a shown result can be negated too. The underscore serves the
        // keyboard, where the minus key subtracts.
        Sign = Sign == u' ' ? QChar(u'-') : QChar(u' ');
    } else if (c == u'C') {
        Wyczysc();
    } else if (c == 13 || c == u'%' || c == u'*' || c == u'+' || c == u'-' || c == u'/' || c == u'=') {
        Operacja(key);
    }
}

TKalkulatorWyswietlacz::TKalkulatorWyswietlacz(const TRect& bounds) : TView(bounds)
{
    Options |= ofSelectable;
    EventMask = evKeyDown | evBroadcast;
}

const TPalette* TKalkulatorWyswietlacz::GetPalette() const
{
    static const TPalette p = PaletteOf({19});
    return &p;
}

void TKalkulatorWyswietlacz::Draw()
{
    const uint8_t color = uint8_t(GetColor(1));
    TDrawBuffer b(size_t(Size.X));
    MoveChars(b, 0, u' ', color, Size.X);
    QString t = Stan.Tekst();
    if (t.size() > Size.X)
        t = t.right(Size.X);
    MoveString(b, Size.X - int(t.size()), t, color);
    WriteLine(0, 0, Size.X, 1, b);
}

void TKalkulatorWyswietlacz::HandleEvent(TEvent& event)
{
    TView::HandleEvent(event);
    if (event.What == evKeyDown) {
        // Backspace and Enter are mapped to the characters 8 and 13 that Klawisz expects. Other
        // control characters return uncleared, so they stay available to the dialog.
        QChar c(event.KeyCode == kbBack ? char16_t(8) : event.KeyCode == kbEnter ? char16_t(13) : event.CharCode);
        if (c.isNull() || (c.unicode() < 32 && c.unicode() != 8 && c.unicode() != 13))
            return;
        Stan.Klawisz(c);
        ClearEvent(event);
        DrawView();
    } else if (event.What == evBroadcast && event.Command == cmKalkulatorPrzycisk && event.InfoPtr) {
        const QString& title = static_cast<TButton*>(event.InfoPtr)->Title;
        if (!title.isEmpty())
            Stan.Klawisz(title.at(0));
        ClearEvent(event);
        DrawView();
    }
}

const QString& TKalkulator::Przyciski()
{
    static const QString p = QStringLiteral("C\u2190%\u00B1789/456*123-0.=+");
    return p;
}

TKalkulator::TKalkulator() : TDialog(R(5, 3, 29, 18), QStringLiteral("Calculator"))
{
    Options |= ofFirstClick;
    const QString& p = Przyciski();
    for (int i = 0; i < p.size(); ++i) {
        // Four buttons a row, each 5 by 2 cells: '/' has index 7, so column 3 and row 1 put it at
        // x 17, y 6.
        const int x = (i % 4) * 5 + 2, y = (i / 4) * 2 + 4;
        auto* b = new TButton(R(x, y, x + 5, y + 2), p.mid(i, 1), cmKalkulatorPrzycisk, bfBroadcast);
        // A press must not take the focus from the display, or typed keys would stop reaching it.
        b->Options &= ~ofSelectable;
        Insert(b);
    }
    Wyswietlacz = new TKalkulatorWyswietlacz(R(3, 2, 21, 3));
    Insert(Wyswietlacz);
}

// ---------------------------------------------------------------- calendar

void KalendarzNastepny(int& year, int& month)
{
    if (++month > 12) {
        month = 1;
        ++year;
    }
}

void KalendarzPoprzedni(int& year, int& month)
{
    if (--month < 1) {
        month = 12;
        --year;
    }
}

namespace {

// Columns from the left edge: Sunday is 0.
int KolumnaPierwszego(int year, int month)
{
    // Qt numbers Monday 1 to Sunday 7; the remainder turns Sunday into 0 and leaves the other days
    // as they are.
    return QDate(year, month, 1).dayOfWeek() % 7;
}

}  // namespace

TPoint KalendarzMiejsceDnia(int year, int month, int day)
{
    const int k = KolumnaPierwszego(year, month) + day - 1;
    return TPoint{(k % 7) * 3, 2 + k / 7};
}

QStringList KalendarzLinie(int year, int month, const TFormatSettings& fs)
{
    QStringList lines;
    // The name padded to 11 and a four-digit year put the triangles in columns 17 and 19, where
    // HandleEvent tests for the mouse. `month` must be 1 to 12, as it indexes the names.
    lines << Format(QStringLiteral("%11s %s %s %s"),
                    {Variant(fs.LongMonthNames[month - 1]), Variant(QString::number(year)), Variant(QStringLiteral("\u25B2")),
                     Variant(QStringLiteral("\u25BC"))},
                    fs);
    lines << QStringLiteral("Su Mo Tu We Th Fr Sa");
    for (int i = 0; i < 6; ++i)
        lines << QString(20, u' ');
    const int dni = QDate(year, month, 1).daysInMonth();
    for (int d = 1; d <= dni; ++d) {
        const TPoint p = KalendarzMiejsceDnia(year, month, d);
        lines[p.Y].replace(p.X, 2, QStringLiteral("%1").arg(d, 2));
    }
    return lines;
}

TKalendarzWidok::TKalendarzWidok(const TRect& bounds, const QDate& dzis)
    : TView(bounds), Ustawienia(FormatSettings()), Dzis(dzis), Rok(uint16_t(dzis.year())), Miesiac(uint16_t(dzis.month()))
{
    Options |= ofSelectable;
    // Repeats the month step while the mouse button is held on a triangle.
    EventMask |= evMouseAuto;
}

void TKalendarzWidok::Draw()
{
    const uint8_t zwykly = uint8_t(GetColor(6)), dzis = uint8_t(GetColor(7));
    const QStringList lines = KalendarzLinie(Rok, Miesiac, Ustawienia);
    const bool tenMiesiac = Dzis.year() == Rok && Dzis.month() == Miesiac;
    // In another month the line is -1, which matches no row, so no day is highlighted.
    const TPoint d = tenMiesiac ? KalendarzMiejsceDnia(Rok, Miesiac, Dzis.day()) : TPoint{-1, -1};
    for (int y = 0; y < Size.Y; ++y) {
        TDrawBuffer b(size_t(Size.X));
        MoveChars(b, 0, u' ', zwykly, Size.X);
        if (y < lines.size())
            MoveString(b, 0, lines[y].left(Size.X), zwykly);
        if (y == d.Y)
            MoveString(b, d.X, lines[y].mid(d.X, 2), dzis);
        WriteLine(0, y, Size.X, 1, b);
    }
}

void TKalendarzWidok::HandleEvent(TEvent& event)
{
    TView::HandleEvent(event);
    if (!GetState(sfSelected))
        return;
    // The step functions take int references, while the fields are 16-bit; hence the copies,
    // written back after a step.
    int rok = Rok, miesiac = Miesiac;
    bool zmiana = false;
    if (event.What & (evMouseDown | evMouseAuto)) {
        const TPoint p = MakeLocal(event.Where);
        if (p.Y == 0 && p.X == 17) {
            KalendarzNastepny(rok, miesiac);
            zmiana = true;
        } else if (p.Y == 0 && p.X == 19) {
            KalendarzPoprzedni(rok, miesiac);
            zmiana = true;
        }
    } else if (event.What == evKeyDown) {
        if (event.CharCode == u'+' || event.KeyCode == kbDown) {
            KalendarzNastepny(rok, miesiac);
            zmiana = true;
        } else if (event.CharCode == u'-' || event.KeyCode == kbUp) {
            KalendarzPoprzedni(rok, miesiac);
            zmiana = true;
        }
    }
    if (zmiana) {
        Rok = uint16_t(rok);
        Miesiac = uint16_t(miesiac);
        ClearEvent(event);
        DrawView();
    }
}

TKalendarz::TKalendarz(const QDate& dzis) : TWindow(R(1, 1, 23, 11), QStringLiteral("Calendar"), wnNoNumber)
{
    Palette = wpCyanWindow;
    // The inside of the frame is 20 by 8 cells, just the size of KalendarzLinie's text, so the
    // window keeps its size.
    Flags &= uint8_t(~(wfGrow | wfZoom));
    TRect r = GetExtent();
    r.Grow(-1, -1);
    Widok = new TKalendarzWidok(r, dzis);
    Insert(Widok);
}

// ---------------------------------------------------------------- about box

TDialog* OProgramieDialog()
{
    auto* d = new TDialog(R(0, 0, 52, 13), QStringLiteral("O programie"));
    d->Options |= ofCentered;
    // the program's sign: a waggon on a track
    d->Insert(new TStaticText(R(3, 2, 13, 6), QStringLiteral("  ______\n |[]  []|\n |______|\n==o====o==")));
    d->Insert(new TStaticText(R(15, 2, 50, 3), QStringLiteral("Carvantis wersja: ") + Wersja()));
    const QString commit = WersjaCommit();
    d->Insert(new TStaticText(R(15, 3, 50, 4), commit.isEmpty() ? QString() : Format(QStringLiteral("Commit: %s"), {Variant(commit)})));
    d->Insert(new TStaticText(R(15, 5, 50, 8), GetProgramInfo()));
    d->Insert(new TButton(R(20, 9, 32, 11), QStringLiteral("OK"), cmOK, bfDefault));
    d->SelectNext(false);
    return d;
}

void PokazOProgramie()
{
    if (!Application)
        return;
    TDialog* d = OProgramieDialog();
    Application->ExecView(d);
    d->Free();
}
