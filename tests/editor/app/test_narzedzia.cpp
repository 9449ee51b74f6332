// The desk tools: the calculator's arithmetic and error state, the
// calendar's month pages and its keys, the go-to dialog's result, and the
// version.

#include "editor/app/IdzDo.h"
#include "editor/app/Kalkulator.h"
#include "editor/app/TvDialogCreator.h"
#include "platform/rtl/Exceptions.h"
#include "textui/Controls.h"
#include "textui/DialogsExt.h"

#include <gtest/gtest.h>

namespace {

QString Wpisz(const QString& keys)
{
    TKalkulatorStan s(TFormatSettings::Polish());
    for (QChar c : keys)
        s.Klawisz(c);
    return s.Tekst().trimmed();
}

}  // namespace

TEST(Kalkulator, Arithmetic)
{
    struct {
        const char16_t* Keys;
        const char16_t* Shown;
    } cases[] = {
        {u"12+3=", u"15"},
        {u"200+10%", u"220"},
        {u"50*10%", u"5"},
        {u"100-10%", u"90"},
        {u"7/2=", u"3,5"},
        {u"2*3*4=", u"24"},
        // Enter (13) shows the result as "=" does
        {u"6*7\r", u"42"},
        {u"1.5+1.5=", u"3"},
        // the result is the next operand
        {u"10+5=*2=", u"30"},
        {u"1000*1000=", u"1\u00A0000\u00A0000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Wpisz(QString::fromUtf16(c.Keys)).remove(u' '), QString::fromUtf16(c.Shown).remove(u' '))
            << QString::fromUtf16(c.Keys).toStdString();
    EXPECT_EQ(Wpisz(QStringLiteral("3-5=")), QStringLiteral("-2"));
}

TEST(Kalkulator, DivisionByZeroShowsErrorUntilC)
{
    TKalkulatorStan s(TFormatSettings::Polish());
    for (QChar c : QStringLiteral("1/0="))
        s.Klawisz(c);
    EXPECT_EQ(s.Status, TKalkulatorStan::csError);
    EXPECT_EQ(s.Tekst(), QStringLiteral(" Error"));
    for (QChar c : QStringLiteral("123+=.\u00B1_\b"))
        s.Klawisz(c);
    EXPECT_EQ(s.Tekst(), QStringLiteral(" Error"));
    s.Klawisz(u'c');  // upper-cased
    EXPECT_EQ(s.Tekst(), QStringLiteral(" 0"));
    for (QChar c : QStringLiteral("4+4="))
        s.Klawisz(c);
    EXPECT_EQ(s.Tekst(), QStringLiteral(" 8"));
}

TEST(Kalkulator, AResultOf27CharactersOrMoreIsAnError)
{
    // measured with its ten decimals: 15 characters before them still fit
    EXPECT_EQ(Wpisz(QStringLiteral("100000*1000000=")), QStringLiteral("100\u00A0000\u00A0000\u00A0000"));
    EXPECT_EQ(Wpisz(QStringLiteral("100000_*1000000=")), QStringLiteral("-100\u00A0000\u00A0000\u00A0000"));
    EXPECT_EQ(Wpisz(QStringLiteral("1000000*1000000=")), QStringLiteral("Error"));
}

TEST(Kalkulator, EditingKeys)
{
    struct {
        const char16_t* Keys;
        const char16_t* Shown;
    } cases[] = {
        // the left arrow on a one-character number leaves "0"
        {u"7\u2190", u" 0"},
        {u"78\u2190", u" 7"},
        {u"12\b", u" 1"},
        // a leading zero is replaced; one point only
        {u"05", u" 5"},
        {u"1.2.3", u" 1.23"},
        // both "_" and the plus-minus button toggle the sign
        {u"5_", u"-5"},
        {u"5\u00B1", u"-5"},
        {u"5_\u00B1", u" 5"},
        // a negative typed number takes part in the arithmetic
        {u"5_+8=", u" 3"},
    };
    for (const auto& c : cases) {
        TKalkulatorStan s(TFormatSettings::Polish());
        for (QChar k : QString::fromUtf16(c.Keys))
            s.Klawisz(k);
        EXPECT_EQ(s.Tekst(), QString::fromUtf16(c.Shown)) << QString::fromUtf16(c.Keys).toStdString();
    }
}

TEST(Kalkulator, ButtonsAndDisplayFollowTheLayout)
{
    auto* kp = new TKalkulator;
    TKalkulator& k = *kp;
    EXPECT_EQ(TKalkulator::Przyciski().size(), 20);
    EXPECT_EQ(k.Size.X, 24);
    EXPECT_EQ(k.Size.Y, 15);
    int buttons = 0;
    k.ForEach([&](tv::TView* v) {
        if (auto* b = dynamic_cast<tv::TButton*>(v)) {
            const int i = int(TKalkulator::Przyciski().indexOf(b->Title));
            ASSERT_GE(i, 0);
            EXPECT_EQ(b->Origin.X, (i % 4) * 5 + 2);
            EXPECT_EQ(b->Origin.Y, (i / 4) * 2 + 4);
            EXPECT_FALSE(b->Options & tv::ofSelectable);
            ++buttons;
        }
    });
    EXPECT_EQ(buttons, 20);
    // a button's broadcast reaches the display with its caption
    tv::TButton* plusMinus = nullptr;
    k.ForEach([&](tv::TView* v) {
        if (auto* b = dynamic_cast<tv::TButton*>(v); b && b->Title == QStringLiteral("\u00B1"))
            plusMinus = b;
    });
    ASSERT_TRUE(plusMinus);
    k.Wyswietlacz->Stan.Klawisz(u'9');
    tv::TEvent e{};
    e.What = tv::evBroadcast;
    e.Command = cmKalkulatorPrzycisk;
    e.InfoPtr = plusMinus;
    k.Wyswietlacz->HandleEvent(e);
    EXPECT_EQ(k.Wyswietlacz->Stan.Tekst(), QStringLiteral("-9"));
    kp->Free();
}

TEST(Kalendarz, MonthPages)
{
    const TFormatSettings fs = TFormatSettings::Polish();
    // February 2026 begins on a Sunday: the first column
    QStringList l = KalendarzLinie(2026, 2, fs);
    ASSERT_EQ(l.size(), 8);
    EXPECT_EQ(l[0], QStringLiteral("       luty 2026 \u25B2 \u25BC"));
    EXPECT_EQ(l[0].indexOf(u'\u25B2'), 17);
    EXPECT_EQ(l[0].indexOf(u'\u25BC'), 19);
    EXPECT_EQ(l[1], QStringLiteral("Su Mo Tu We Th Fr Sa"));
    EXPECT_EQ(l[2], QStringLiteral(" 1  2  3  4  5  6  7"));
    EXPECT_EQ(l[5], QStringLiteral("22 23 24 25 26 27 28"));
    EXPECT_EQ(l[6].trimmed(), QString());
    // a leap February has 29 days
    l = KalendarzLinie(2028, 2, fs);
    EXPECT_TRUE(l.join(u'\n').contains(QStringLiteral("29")));
    EXPECT_FALSE(l.mid(2).join(u'\n').contains(QStringLiteral("30")));
    EXPECT_FALSE(KalendarzLinie(2027, 2, fs).mid(2).join(u'\n').contains(QStringLiteral("29")));
    // December 2026 begins on a Tuesday and needs five weeks
    l = KalendarzLinie(2026, 12, fs);
    EXPECT_EQ(l[2], QStringLiteral("       1  2  3  4  5"));
    EXPECT_EQ(l[6], QStringLiteral("27 28 29 30 31      "));
    EXPECT_EQ(KalendarzMiejsceDnia(2026, 12, 31).X, 12);
    EXPECT_EQ(KalendarzMiejsceDnia(2026, 12, 31).Y, 6);
}

TEST(Kalendarz, PlusAfterDecemberShowsJanuaryAndMinusGoesBack)
{
    tv::TRect r;
    r.Assign(0, 0, 20, 8);
    TKalendarzWidok w(r, QDate(2026, 12, 18));
    w.SetState(tv::sfSelected, true);
    auto key = [&w](uint32_t code) {
        tv::TEvent e{};
        e.What = tv::evKeyDown;
        e.KeyCode = code;
        w.HandleEvent(e);
        return e.What == tv::evNothing;
    };
    EXPECT_TRUE(key(u'+'));
    EXPECT_EQ(w.Rok, 2027);
    EXPECT_EQ(w.Miesiac, 1);
    EXPECT_TRUE(key(tv::kbUp));
    EXPECT_TRUE(key(tv::kbUp));
    EXPECT_EQ(w.Rok, 2026);
    EXPECT_EQ(w.Miesiac, 11);
    EXPECT_TRUE(key(tv::kbDown));
    EXPECT_EQ(w.Miesiac, 12);
    // a click on the up triangle (column 17 of the first line) goes forward
    tv::TEvent m{};
    m.What = tv::evMouseDown;
    m.Where = tv::TPoint{17, 0};
    w.HandleEvent(m);
    EXPECT_EQ(w.Miesiac, 1);
    m.What = tv::evMouseAuto;
    m.Where = tv::TPoint{19, 0};
    w.HandleEvent(m);
    EXPECT_EQ(w.Miesiac, 12);
    EXPECT_EQ(w.Rok, 2026);
    // not selected: keys are left alone
    w.SetState(tv::sfSelected, false);
    EXPECT_FALSE(key(u'+'));
    EXPECT_EQ(w.Miesiac, 12);
}

TEST(Wersja, TextAndNumber)
{
    EXPECT_EQ(Wersja(), QStringLiteral("7.0.1"));
    EXPECT_EQ(VersionVal(), 701);
    EXPECT_FALSE(GetProgramInfo().isEmpty());
}

TEST(IdzDo, TheResultFollowsTheControlThatChangedLast)
{
    // by number: one less, -1 for no number
    {
        auto* dp = new TIdzDoDialog(QStringLiteral("Idź do"), 2, 3);
        TIdzDoDialog& d = *dp;
        EXPECT_EQ(d.Size.X, 40);
        EXPECT_EQ(d.Size.Y, 9);
        EXPECT_EQ(d.Wynik(), 1);
        d.Numer->Data = QStringLiteral("3");
        EXPECT_EQ(d.Wynik(), 2);
        d.Numer->Data = QStringLiteral("x");
        EXPECT_EQ(d.Wynik(), -1);
        // outside 1..count the dialog is not confirmed
        d.Numer->Data = QStringLiteral("4");
        EXPECT_FALSE(d.Numer->Validator->IsValid(d.Numer->Data));
        dp->Free();
    }
    // by name in a notepad-entry window: the first of two equal names
    const QStringList nazwy{QStringLiteral("Gdynia"), QStringLiteral("Łódź"), QStringLiteral("gdynia")};
    auto* dp = new TIdzDoDialog(QStringLiteral("Idź do"), 2, 3, &nazwy);
    TIdzDoDialog& d = *dp;
    EXPECT_EQ(d.Size.X, 70);
    EXPECT_EQ(d.Size.Y, 12);
    ASSERT_TRUE(d.Pozycja);
    EXPECT_EQ(d.Pozycja->Data, QStringLiteral("Łódź"));
    auto changed = [&d](uint32_t command, void* info) {
        tv::TEvent e{};
        e.What = tv::evBroadcast;
        e.Command = command;
        e.InfoPtr = info;
        d.HandleEvent(e);
    };
    d.Pozycja->Data = QStringLiteral("GDYNIA");
    changed(tv::cmListItemFocused, d.Pozycja);
    EXPECT_EQ(d.Wynik(), 0);
    // a name no entry has: -1, the window stays where it is
    d.Pozycja->Data = QStringLiteral("Kraków");
    EXPECT_EQ(d.Wynik(), -1);
    // the number typed after it wins
    d.Numer->Data = QStringLiteral("3");
    changed(tv::cmInputLineChanged, d.Numer);
    EXPECT_EQ(d.Wynik(), 2);
    dp->Free();
}

TEST(PageControler, PagesShowTheirViewsAndThePageCommandsFollow)
{
    tv::TRect r;
    r.Assign(0, 0, 10, 1);
    tv::TView a(r), b(r), c(r);
    TPageControler p;
    EXPECT_EQ(p.GetCurrPageIndex(), -1);
    // one page: both commands end disabled
    const int p0 = p.AddPage();
    p.AddView(&a, p0);
    tv::TView::EnableCommand(cmStronaNastepna);
    tv::TView::EnableCommand(cmStronaPoprzednia);
    p.HideControls();
    EXPECT_FALSE(a.GetState(tv::sfVisible));
    p.SetCurrPageIndex(0);
    EXPECT_TRUE(a.GetState(tv::sfVisible));
    EXPECT_FALSE(tv::TView::CommandEnabled(cmStronaNastepna));
    EXPECT_FALSE(tv::TView::CommandEnabled(cmStronaPoprzednia));
    // three pages: the middle one enables both, the last only "previous"
    p.AddView(&b, p.AddPage());
    p.AddView(&c, p.AddPage());
    p.AddView(&c, 1);
    p.HideControls();
    p.PageNext();
    EXPECT_EQ(p.GetCurrPageIndex(), 1);
    EXPECT_FALSE(a.GetState(tv::sfVisible));
    EXPECT_TRUE(b.GetState(tv::sfVisible));
    EXPECT_TRUE(c.GetState(tv::sfVisible));
    EXPECT_TRUE(tv::TView::CommandEnabled(cmStronaNastepna));
    EXPECT_TRUE(tv::TView::CommandEnabled(cmStronaPoprzednia));
    p.PageNext();
    EXPECT_FALSE(b.GetState(tv::sfVisible));
    EXPECT_TRUE(c.GetState(tv::sfVisible));
    EXPECT_FALSE(tv::TView::CommandEnabled(cmStronaNastepna));
    EXPECT_TRUE(tv::TView::CommandEnabled(cmStronaPoprzednia));
    // a view taken off every page is no longer shown by them
    p.RemoveView(&c, -1);
    p.PagePrior();
    EXPECT_TRUE(b.GetState(tv::sfVisible));
    // a page that does not exist: the list's index error
    EXPECT_THROW(p.AddView(&a, 7), EListError);
    p.SetCurrPageIndex(0);
    EXPECT_THROW(p.PagePrior(), EListError);
    EXPECT_EQ(p.GetCurrPageIndex(), 0);
    tv::TView::EnableCommand(cmStronaNastepna);
    tv::TView::EnableCommand(cmStronaPoprzednia);
}

TEST(PageControler, TheDialogTurnsPagesOnCommands65And66)
{
    tv::TRect r;
    r.Assign(0, 0, 40, 10);
    auto* d = new TCreatorDialog(r, QStringLiteral("Kreator"));
    r.Assign(2, 2, 20, 3);
    auto* a = new tv::TStaticText(r, QStringLiteral("strona 1"));
    auto* b = new tv::TStaticText(r, QStringLiteral("strona 2"));
    d->Insert(a);
    d->Insert(b);
    d->Strony().AddView(a, d->Strony().AddPage());
    d->Strony().AddView(b, d->Strony().AddPage());
    d->Strony().HideControls();
    d->Strony().SetCurrPageIndex(0);
    tv::TEvent e{};
    e.What = tv::evCommand;
    e.Command = cmStronaNastepna;
    d->HandleEvent(e);
    EXPECT_EQ(e.What, tv::evNothing);
    EXPECT_EQ(d->Strony().GetCurrPageIndex(), 1);
    EXPECT_TRUE(b->GetState(tv::sfVisible));
    EXPECT_FALSE(a->GetState(tv::sfVisible));
    e.What = tv::evCommand;
    e.Command = cmStronaPoprzednia;
    d->HandleEvent(e);
    EXPECT_EQ(d->Strony().GetCurrPageIndex(), 0);
    d->Free();
    tv::TView::EnableCommand(cmStronaNastepna);
    tv::TView::EnableCommand(cmStronaPoprzednia);
}
