// Views made in a block scope share blocks: each keeps its own value, a block
// goes with the last view in it whatever the order or thread of deletion, and
// a preparation's pages free all their blocks with the engine. An engine that
// prepares again, taking the last pages' views for its copies, gives the
// pages a new engine gives.

#include "platform/report/ReportEngine.h"
#include "NameRows.h"

#include <algorithm>
#include <random>
#include <stdexcept>
#include <thread>
#include <gtest/gtest.h>

namespace {

std::vector<std::unique_ptr<TfrxView>> MakeMemos(int count)
{
    std::vector<std::unique_ptr<TfrxView>> views;
    for (int i = 0; i < count; ++i) {
        auto m = std::make_unique<TfrxMemoView>();
        m->Text = QString::number(i);
        m->Width = i;
        views.push_back(std::move(m));
    }
    return views;
}

void ExpectIntact(const std::vector<std::unique_ptr<TfrxView>>& views)
{
    for (size_t i = 0; i < views.size(); ++i) {
        const auto* m = static_cast<const TfrxMemoView*>(views[i].get());
        ASSERT_EQ(m->Text, QString::number(i));
        ASSERT_EQ(m->Width, double(i));
    }
}

TEST(ViewBlocks, ViewsShareBlocksUntilTheLastOfABlockGoes)
{
    const int base = TfrxViewBlocks::LiveBlocks();
    {
        auto outside = MakeMemos(50);
        EXPECT_EQ(TfrxViewBlocks::LiveBlocks(), base);   // no scope: each from the heap
    }
    std::vector<std::unique_ptr<TfrxView>> views;
    {
        TfrxViewBlocks scope;
        views = MakeMemos(3000);
        // a few lines mixed in: views of other sizes in the same blocks
        for (int i = 0; i < 100; ++i)
            views.insert(views.begin() + i * 30, std::make_unique<TfrxLineView>());
    }
    const int made = TfrxViewBlocks::LiveBlocks() - base;
    EXPECT_GT(made, 1);
    EXPECT_LT(made, 100);
    std::erase_if(views, [](const auto& v) { return dynamic_cast<TfrxLineView*>(v.get()); });
    ExpectIntact(views);
    std::mt19937 random(7);
    std::shuffle(views.begin(), views.end(), random);
    while (views.size() > 1) {
        views.pop_back();
        ASSERT_GE(TfrxViewBlocks::LiveBlocks(), base + 1);
    }
    views.clear();
    EXPECT_EQ(TfrxViewBlocks::LiveBlocks(), base);
}

TEST(ViewBlocks, AnInnerScopeLeavesTheBlockToTheOuterOne)
{
    const int base = TfrxViewBlocks::LiveBlocks();
    TfrxViewBlocks outer;
    auto first = std::make_unique<TfrxMemoView>();
    { TfrxViewBlocks inner; }
    auto second = std::make_unique<TfrxMemoView>();
    EXPECT_EQ(TfrxViewBlocks::LiveBlocks(), base + 1);
    first.reset();
    second.reset();
    EXPECT_EQ(TfrxViewBlocks::LiveBlocks(), base + 1);   // still taking new views
}

TEST(ViewBlocks, ViewsDeletedOnOtherThreadsFreeTheirBlocks)
{
    const int base = TfrxViewBlocks::LiveBlocks();
    std::vector<std::unique_ptr<TfrxView>> views;
    {
        TfrxViewBlocks scope;
        views = MakeMemos(4000);
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&views, t] {
            for (size_t i = size_t(t); i < views.size(); i += 4)
                views[i].reset();
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(TfrxViewBlocks::LiveBlocks(), base);
}

class TThrowingView : public TfrxView {
public:
    TThrowingView() { throw std::runtime_error("no"); }
};

TEST(ViewBlocks, AViewWhoseConstructionFailsGivesItsRoomBack)
{
    const int base = TfrxViewBlocks::LiveBlocks();
    {
        TfrxViewBlocks scope;
        EXPECT_THROW(std::make_unique<TThrowingView>(), std::runtime_error);
    }
    EXPECT_EQ(TfrxViewBlocks::LiveBlocks(), base);
}

TEST(ViewBlocks, PreparedPagesFreeTheirBlocksWithTheEngine)
{
    const int base = TfrxViewBlocks::LiveBlocks();
    std::unique_ptr<TfrxView> kept;
    {
        TfrxReportEngine e;
        e.LoadFromString(R"(<report version="1"><page>
  <band type="Data" Name="Wiersz" RowCount="2000" Height="20">
    <view class="TfrxMemoView" Width="200" Height="18">[Line]</view>
  </band>
</page></report>)");
        e.PrepareReport();
        e.PrepareReport();   // the second takes the first one's views again
        ASSERT_GT(e.PreparedPages().PageCount(), 10);
        EXPECT_GT(TfrxViewBlocks::LiveBlocks(), base);
        const auto& last = e.PreparedPages().Pages.back()->Objects.back();
        EXPECT_EQ(static_cast<TfrxMemoView&>(*last).Text, QStringLiteral("2000"));
        kept = last->Clone();   // outside a preparation: a view of the heap
    }
    EXPECT_EQ(TfrxViewBlocks::LiveBlocks(), base);
    EXPECT_EQ(static_cast<TfrxMemoView&>(*kept).Text, QStringLiteral("2000"));
}

// Every view of the pages, a line each: class, box and texts.
std::string Describe(TfrxReport& r)
{
    QStringList out;
    for (size_t p = 0; p < r.Pages.size(); ++p)
        for (const auto& v : r.Pages[p]->Objects) {
            QString line = QStringLiteral("%1 %2 %3,%4 %5x%6").arg(p).arg(QLatin1String(v->ClassName())).arg(v->AbsLeft)
                               .arg(v->AbsTop).arg(v->Width).arg(v->Height);
            if (auto* m = dynamic_cast<TfrxMemoView*>(v.get()))
                line += QStringLiteral(" [%1] %2 %3").arg(m->Text).arg(m->Font.Name).arg(m->Font.Size);
            out << line + QStringLiteral(" %1 %2").arg(v->Name, v->URL);
        }
    return out.join(u'\n').toStdString();
}

TEST(ViewReuse, PreparingAgainGivesTheNewEnginesPages)
{
    // rows whose names choose which views print: a long name hides the
    // memo before the line, "b" prints no copy band, "c" three of them
    const QByteArray xml = R"X(<report version="1"><page PaperHeight="80">
  <band type="Data" Name="Wiersz" DataSet="Dane" Height="20"
        OnBeforePrint="Kopia.RowCount := IIF(Dane.Nazwa = 'b', 0, IIF(Dane.Nazwa = 'c', 3, 1)); A.Visible := Length(Dane.Nazwa) &lt; 3">
    <view class="TfrxMemoView" Name="A" Width="100" Height="18" URL="u">[Dane.Nazwa]</view>
    <view class="TfrxLineView" Name="L" Left="100" Width="50" Height="0"/>
    <view class="TfrxMemoView" Name="B" Left="150" Width="100" Height="18" Font.Name="Courier New">[Line]</view>
    <band type="Data" Name="Kopia" RowCount="1" Height="20">
      <view class="TfrxShapeView" Name="S" Width="10" Height="10"/>
      <view class="TfrxMemoView" Name="C" Left="20" Width="100" Height="18" Font.Size="8">k[Line] [Dane.Nazwa]</view>
    </band>
  </band>
</page></report>)X";
    const std::vector<QStringList> runs = {
        {"a", "b", "c", "dlugi", "a"},
        {"c", "c", "c"},
        {"b", "b"},
        {"dlugi", "a", "b", "c", "dlugi", "dlugi", "a"},
        {},
        {"a"},
    };
    TfrxReportEngine again;
    again.LoadFromString(xml);
    for (const QStringList& rows : runs) {
        TNameRows names(rows);
        again.AddDataSet(&names);
        again.PrepareReport();
        again.RemoveDataSet(&names);
        TfrxReportEngine fresh;
        fresh.LoadFromString(xml);
        fresh.AddDataSet(&names);
        fresh.PrepareReport();
        const std::string expected = Describe(fresh.PreparedPages());
        ASSERT_EQ(rows.isEmpty(), expected.find("MemoView") == std::string::npos);
        EXPECT_EQ(Describe(again.PreparedPages()), expected) << rows.join(',').toStdString();
    }
}

} // namespace
