// The character table: a picked character goes to the edit line and
// "Kopiuj" hands the line to the support the caller gave; a second call
// shows the same window with its text selected; the sets filter the map.

#include "editor/app/uRvAppTablicaZnakow.h"
#include "editor/app/ufTablicaZnakow.h"

#include "FormsFixture.h"

namespace {

class TCel : public TInterfacedObject, public virtual ITablicaZnakowSupport {
    HB_CLASS(TCel, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    void Kopiuj(const QString& text) override { Tekst = text; }
    QString Tekst;
};

void Uruchom(const IPtr<ITablicaZnakowSupport>& cel)
{
    auto* p = new TRvAppTablicaZnakow;
    IPtr<IHbProcess> trzymaj(p);
    IPtr<ITablicaZnakowTarget> target;
    ASSERT_TRUE(Supports<ITablicaZnakowTarget>(p->GetCustomData(), &target));
    target->SetTarget(cel);
    p->Execute();
}

}  // namespace

TEST_F(FormsTest, CharacterTableCalledTwiceKeepsOneWindowAndSelectsItsText)
{
    RegisterRvAppTablicaZnakow();
    IPtr<TCel> cel(new TCel);
    Uruchom(IPtr<ITablicaZnakowSupport>(cel.get()));
    TfTablicaZnakow* w = TablicaZnakow();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Owner, DeskTop);
    EXPECT_EQ(w->Title, QStringLiteral("Tablica znaków"));
    w->Mapa->UstawBiezacy(1);
    EXPECT_EQ(w->Status(), QStringLiteral("Znak: !, kod dziesiętny: 33, kod szesnastkowy: 21"));
    w->Wybierz();
    w->Mapa->UstawBiezacy(0x105 - 32);
    w->Wybierz();
    EXPECT_EQ(w->Znaki->Data, QStringLiteral("!ą"));
    w->Kopiuj();
    EXPECT_EQ(cel->Tekst, QStringLiteral("!ą"));
    // closing hides; the second call shows the same window, text selected
    w->Close();
    EXPECT_FALSE(w->GetState(sfVisible));
    IPtr<TCel> drugi(new TCel);
    Uruchom(IPtr<ITablicaZnakowSupport>(drugi.get()));
    EXPECT_EQ(TablicaZnakow(), w);
    EXPECT_TRUE(w->GetState(sfVisible));
    EXPECT_EQ(w->Znaki->SelStart, 0);
    EXPECT_EQ(w->Znaki->SelEnd, 2);
    int okna = 0;
    DeskTop->ForEach([&](TView* v) { okna += dynamic_cast<TfTablicaZnakow*>(v) ? 1 : 0; });
    EXPECT_EQ(okna, 1);
    w->Kopiuj();
    EXPECT_EQ(drugi->Tekst, QStringLiteral("!ą"));
    // the sets: Greek begins at U+0370, Cyrillic at U+0400
    w->UstawZestaw(2);
    EXPECT_EQ(w->Mapa->Biezacy(), u'\u0370');
    EXPECT_EQ(w->Mapa->Ilosc(), 0x3FF - 0x370 + 1);
    w->UstawZestaw(3);
    EXPECT_EQ(w->Mapa->Biezacy(), u'\u0400');
    w->Free();
    EXPECT_EQ(TablicaZnakow(), nullptr);
}
