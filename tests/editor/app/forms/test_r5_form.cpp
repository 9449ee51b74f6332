// A document window writes parts of an R5 direction: one choice serves
// every part one command writes; the next command asks again; no choice
// writes nothing.

#include "FormsFixture.h"

namespace {

constexpr uint32_t cmTrzyCzesci = 60901;
constexpr uint32_t cmJednaCzesc = 60902;

// A form type whose commands write direction parts, as the legacy forms do.
class TOknoZKierunkiem : public TListN {
public:
    using TListN::TListN;
    void HandleEvent(TEvent& event) override
    {
        TListN::HandleEvent(event);
        if (event.What != evCommand)
            return;
        if (event.Command == cmTrzyCzesci) {
            Wynik = WpiszKierunek(0, gNadawca, 1, -1, 1, 0, true, false)
                    && WpiszKierunek(1, gStacjaNadania, 1, -1, 1, 0, false, false)
                    && WpiszKierunek(2, gStacjaPrzezn, 1, -1, 1, 0, true, false);
            ClearEvent(event);
        } else if (event.Command == cmJednaCzesc) {
            Wynik = WpiszKierunek(0, gOdbiorca, 1, -1, 1, 0, false, true);
            ClearEvent(event);
        }
    }
    bool Wynik = false;
};

}  // namespace

TEST_F(FormsTest, OneCommandAsksOnceForADirectionAndTheNextCommandAsksAgain)
{
    auto* okno = new TOknoZKierunkiem(true, Workbook());
    Okno = okno;
    okno->LoadFile(kFormsFixtures + QStringLiteral("/test3.sht"));
    DeskTop->Insert(okno);
    okno->Select();
    int pytania = 0;
    TR5Bufor k;
    k.NrStacji = QStringLiteral("123456");
    k.NazwaStacji = QStringLiteral("Łódź Olechów").leftJustified(30);
    k.NrKierunkowy = QStringLiteral("  12345A");
    okno->R5Dialog = [&]() -> std::optional<TR5Bufor> {
        ++pytania;
        return k;
    };
    Message(okno, evCommand, cmTrzyCzesci, nullptr);
    EXPECT_TRUE(okno->Wynik);
    EXPECT_EQ(pytania, 1);
    EXPECT_EQ(Shown(gNadawca).trimmed(), QStringLiteral("51/123456"));
    EXPECT_EQ(Shown(gStacjaNadania).trimmed(), QStringLiteral("Łódź Olechów"));
    EXPECT_EQ(Shown(gStacjaPrzezn).trimmed(), QStringLiteral("123-45"));
    // two commands in a row ask twice
    Message(okno, evCommand, cmJednaCzesc, nullptr);
    Message(okno, evCommand, cmJednaCzesc, nullptr);
    EXPECT_EQ(pytania, 3);
    EXPECT_EQ(Shown(gOdbiorca).trimmed(), QStringLiteral("51123456"));
    // nothing chosen: nothing written, false
    okno->R5Dialog = [&]() -> std::optional<TR5Bufor> {
        ++pytania;
        return std::nullopt;
    };
    const QString przed = Shown(gNadawca);
    Message(okno, evCommand, cmTrzyCzesci, nullptr);
    EXPECT_FALSE(okno->Wynik);
    EXPECT_EQ(pytania, 4);
    EXPECT_EQ(Shown(gNadawca), przed);
}
