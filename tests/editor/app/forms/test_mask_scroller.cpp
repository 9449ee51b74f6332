// The mask view: which rows show which lines, band lines and their frozen
// columns, the band position's guard.

#include "FormsFixture.h"

namespace {

// Eight lines "<n>:abcdefghijklmnopqrstuvwxyz0123456789".
QStringList Lines(int n = 8)
{
    // With a one-digit number the prefix fills columns 0 and 1 and "a" stands in column 2. A row's
    // text therefore tells both which line it shows and from which column.
    QStringList l;
    for (int i = 1; i <= n; ++i)
        l << QStringLiteral("%1:abcdefghijklmnopqrstuvwxyz0123456789").arg(i);
    return l;
}

// T and B become the frozen rows at the top and bottom, Dx and Dy the Delta, and P the band
// position. MaskWidth 0 means no band. FreezeTop is the first band line and FreezeLeft the last
// column that stays, both counted from 0, with -1 for none. FreezeHeight is the number of band
// lines, and 0 sets no end in the middle rows.
struct TRowsCase {
    const char* Name;
    int Width, Height, T, B, Dx, Dy, P;
    int32_t MaskWidth, FreezeTop, FreezeLeft, FreezeHeight;
    int LineCount;
    QStringList Rows;  // trailing blanks dropped
};

QString Trim(const QString& s)
{
    QString t = s;
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

}  // namespace

TEST(MaskScroller, RowsShowTheirLinesFrozenRowsAndBandLines)
{
    const std::vector<TRowsCase> cases = {
        {"no band: dx shifts every line", 10, 3, 0, 0, 2, 0, 0, 0, -1, -1, 0, 8,
         {"abcdefghij", "abcdefghij", "abcdefghij"}},
        {"band position 0: no band line in the middle", 10, 3, 0, 0, 0, 0, 0, 30, 0, 1, 0, 8,
         {"1:abcdefgh", "2:abcdefgh", "3:abcdefgh"}},
        {"band lines keep columns 0-2 and shift the rest", 10, 3, 0, 0, 0, 0, 4, 30, 1, 2, 0, 8,
         {"1:abcdefgh", "2:afghijkl", "3:afghijkl"}},
        {"band height ends the band", 10, 4, 0, 0, 0, 0, 4, 30, 1, 2, 2, 8,
         {"1:abcdefgh", "2:afghijkl", "3:afghijkl", "4:abcdefgh"}},
        {"no freeze column: the whole line shifts", 10, 2, 0, 0, 0, 0, 3, 30, 0, -1, 0, 8,
         {"bcdefghijk", "bcdefghijk"}},
        {"dx past the freeze column: only the shifted part", 10, 2, 0, 0, 1, 0, 3, 30, 0, 0, 0, 8,
         {"defghijklm", "defghijklm"}},
        {"frozen rows stay while the middle scrolls", 10, 5, 1, 1, 0, 3, 0, 0, -1, -1, 0, 8,
         {"1:abcdefgh", "5:abcdefgh", "6:abcdefgh", "7:abcdefgh", "8:abcdefgh"}},
        {"a band line in the frozen top rows", 10, 3, 2, 0, 0, 0, 4, 30, 1, 2, 0, 8,
         {"1:abcdefgh", "2:afghijkl", "3:afghijkl"}},
        {"the last lines in the bottom rows are plain with band height 0", 10, 3, 0, 1, 0, 0, 4, 30, 1, 2, 0, 8,
         {"1:abcdefgh", "2:afghijkl", "8:abcdefgh"}},
        {"a short mask: bottom line right below, blank rows after", 10, 6, 1, 1, 0, 0, 0, 0, -1, -1, 0, 3,
         {"1:abcdefgh", "2:abcdefgh", "3:abcdefgh", "", "", ""}},
    };
    for (const TRowsCase& c : cases) {
        // The view gets the address of this list, so the list has to live until m is freed at the
        // end of the round.
        const QStringList lines = Lines(c.LineCount);
        auto* m = new TMaskScroller(TRect{{0, 0}, {c.Width, c.Height}}, nullptr, nullptr, c.MaskWidth, &lines);
        m->Delta = {c.Dx, c.Dy};
        m->BandPos = c.P;
        m->MaskFreezeTop = c.FreezeTop;
        m->MaskFreezeLeft = c.FreezeLeft;
        m->MaskFreezeHeight = c.FreezeHeight;
        m->FrozenTop = c.T;
        m->FrozenBottom = c.B;
        QStringList rows;
        for (int y = 0; y < c.Height; ++y) {
            // RowText() fills a row to the full width, even below the end of the mask. This is
            // checked before trimming, which would hide a short row.
            EXPECT_EQ(m->RowText(y).size(), c.Width) << c.Name;
            rows << Trim(m->RowText(y));
        }
        EXPECT_EQ(rows, c.Rows) << c.Name;
        m->Free();
    }
}

TEST(MaskScroller, TheHorizontalBarMovesTheBandOrTheWholeMask)
{
    const QStringList lines = Lines();
    // The same bar value is tried without a band (0) and with one (30).
    for (const int32_t maskWidth : {0, 30}) {
        auto* h = new TScrollBar(TRect{{0, 0}, {10, 1}});
        auto* v = new TScrollBar(TRect{{0, 0}, {1, 5}});
        auto* m = new TMaskScroller(TRect{{0, 0}, {10, 5}}, h, v, maskWidth, &lines);
        m->MaskFreezeTop = 0;
        m->MaskFreezeLeft = 2;
        h->SetValue(4);
        // The mask sits in no group that could pass on the bar's change, so the test makes it read
        // the bar itself.
        m->ScrollDraw();
        if (maskWidth == 0) {
            EXPECT_EQ(m->Delta.X, 4);
            // The whole line moves by 4, so it begins at column 4, the "c". With the band, Delta
            // stays 0 and the first three columns remain.
            EXPECT_EQ(Trim(m->RowText(0)), QStringLiteral("cdefghijkl"));
        } else {
            EXPECT_EQ(m->Delta.X, 0);
            EXPECT_EQ(m->BandPos, 4);
            EXPECT_EQ(Trim(m->RowText(0)), QStringLiteral("1:afghijkl"));
        }
        // The views have no owner here, so they are freed one by one.
        m->Free();
        h->Free();
        v->Free();
    }
}

namespace {

// A group that answers every band broadcast by moving the band again, as a
// table line of the band would.
class TEchoGroup : public TGroup {
public:
    using TGroup::TGroup;
    void HandleEvent(TEvent& event) override
    {
        if (event.What == evBroadcast && event.Command == rvfcm::PozycjaPasma) {
            ++Echoes;
            // This calls SetBandPos() again while the outer call is still sending its broadcast.
            // Had the inner call any effect, it would broadcast in turn, 5 further every time,
            // without an end.
            Mask->SetBandPos(static_cast<TRvScrollSyncRecord*>(event.InfoPtr)->FirstPos + 5);
            return;
        }
        TGroup::HandleEvent(event);
    }
    TMaskScroller* Mask = nullptr;
    int Echoes = 0;
};

}  // namespace

TEST(MaskScroller, SettingTheBandWhileItIsBeingSetChangesNothing)
{
    const QStringList lines = Lines();
    auto* g = new TEchoGroup(TRect{{0, 0}, {12, 7}});
    auto* h = new TScrollBar(TRect{{0, 6}, {10, 7}});
    auto* m = new TMaskScroller(TRect{{0, 0}, {10, 5}}, h, nullptr, 30, &lines);
    m->HScrollGroups = {20};
    g->Insert(h);
    g->Insert(m);
    // The echo needs the mask before the first band broadcast, so the pointer is set before
    // SetBandPos().
    g->Mask = m;
    m->SetBandPos(7);
    EXPECT_EQ(m->BandPos, 7);
    EXPECT_EQ(h->Value, 7);
    // The inner call asks for 7 + 5 = 12 and is ignored: mask and bar keep 7, and no second
    // broadcast goes out.
    EXPECT_EQ(g->Echoes, 1);
    // The bar and the mask were inserted into the group, so they are freed with it.
    g->Free();
}
