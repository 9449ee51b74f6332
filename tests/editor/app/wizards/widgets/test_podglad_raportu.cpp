// The report preview window: one page per data set of the container in
// its order, the prepared pages shown, and the refresh button posting an
// edit and showing the report prepared again. Runs offscreen; the window
// is grabbed to a picture.

#include "editor/app/wizards/widgets/ufPodgladRaportu.h"

#include "platform/db/MemTable.h"
#include "platform/report/ReportEngine.h"

#include "framework/ui/UiTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// one application object for every test of the program
QApplication& App()
{
    return *EnsureApp();
}

const QByteArray kSzablon = R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" Name="Wagony">
  <page Name="Page1" PaperWidth="210" PaperHeight="297">
    <band type="Data" Name="Wagony" DataSet="Pozycje" Height="20">
      <view class="TfrxMemoView" Width="300" Height="18">[Pozycje.WagonNr] [Pozycje.Tara]</view>
    </band>
  </page>
</report>
)";

struct TTabela {
    TMemTable T;
    explicit TTabela(std::initializer_list<std::pair<const char*, int>> AWiersze)
    {
        T.FieldDefs().Add(QStringLiteral("WagonNr"), ftString, 20);
        T.FieldDefs().Add(QStringLiteral("Tara"), ftInteger);
        T.CreateDataSet();
        for (const auto& [nr, tara] : AWiersze)
            T.AppendRecord({Variant(QString::fromLatin1(nr)), Variant(tara)});
        T.First();
    }
};

// The memo texts of the prepared pages.
QStringList Teksty(TfrxReportEngine& r)
{
    QStringList t;
    for (auto& p : r.PreparedPages().Pages)
        for (auto& v : p->Objects)
            if (auto* m = dynamic_cast<TfrxMemoView*>(v.get()))
                t << m->Text;
    return t;
}

TEST(PodgladRaportu, EachDataSetHasItsPageAndRefreshShowsTheEditedReport)
{
    App();
    frxRegisterStandardViews();
    TTabela pozycje({{"315129740017", 21000}, {"315129740025", 22000}});
    TTabela inne({});
    TfrxDBDataset link(&pozycje.T, QStringLiteral("Pozycje"));
    TfrxReportEngine r;
    r.LoadFromString(kSzablon);
    r.AddDataSet(&link);
    r.PrepareReport(true);
    int odswiezenia = 0;
    TfPodgladRaportu okno(r, {{QStringLiteral("Pozycje"), &pozycje.T}, {QStringLiteral("Inne"), &inne.T}}, [&] {
        ++odswiezenia;
        r.PrepareReport(true);
    });
    ASSERT_TRUE(okno.Strony());
    ASSERT_EQ(okno.Strony()->count(), 2);
    EXPECT_EQ(okno.Strony()->tabText(0), QStringLiteral("Pozycje"));
    EXPECT_EQ(okno.Strony()->tabText(1), QStringLiteral("Inne"));
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("Podgląd raportu"));
    EXPECT_EQ(okno.LiczbaStron(), 1);
    auto* edytor = static_cast<TfPreviewReportDataSetEditor*>(okno.Strony()->widget(0));
    QTableWidget* siatka = edytor->Grid();
    ASSERT_EQ(siatka->rowCount(), 2);
    EXPECT_EQ(siatka->item(0, 0)->text(), QStringLiteral("WagonNr"));
    EXPECT_EQ(siatka->item(1, 1)->text(), QStringLiteral("21000"));
    // the next row, then an edit of its tare left pending
    edytor->findChild<QToolButton*>(QStringLiteral("nawigator2"))->click();
    EXPECT_EQ(siatka->item(0, 1)->text(), QStringLiteral("315129740025"));
    siatka->item(1, 1)->setText(QStringLiteral("23500"));
    EXPECT_EQ(pozycje.T.State(), dsEdit);
    edytor->findChild<QToolButton*>(QStringLiteral("nawigator12"))->click();
    EXPECT_EQ(pozycje.T.State(), dsBrowse);
    EXPECT_EQ(odswiezenia, 1);
    EXPECT_EQ(Teksty(r), (QStringList{QStringLiteral("315129740017 21000"), QStringLiteral("315129740025 23500")}));
    EXPECT_EQ(siatka->item(0, 1)->text(), QStringLiteral("315129740025")) << "the edited row stays shown";
    okno.resize(900, 600);
    okno.show();
    // the picture is left in the run's temporary folder for a look
    const QImage obraz = okno.grab().toImage();
    ASSERT_FALSE(obraz.isNull());
    EXPECT_TRUE(obraz.save(QDir::temp().filePath(QStringLiteral("podglad-raportu.png"))));
}

TEST(PodgladRaportu, WithoutDataEditingOnlyThePagesShow)
{
    App();
    frxRegisterStandardViews();
    TTabela pozycje({{"315129740017", 21000}});
    TfrxDBDataset link(&pozycje.T, QStringLiteral("Pozycje"));
    TfrxReportEngine r;
    r.LoadFromString(kSzablon);
    r.AddDataSet(&link);
    r.PrepareReport(true);
    TfPodgladRaportu okno(r, {}, nullptr);
    EXPECT_FALSE(okno.Strony());
    EXPECT_EQ(okno.LiczbaStron(), 1);
}

}  // namespace
