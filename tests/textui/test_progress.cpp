// The progress dialog: percentage, counters in the language of the resource
// file, and the bar.

#include "framework/HbClasses.h"
#include "textui/App.h"
#include "textui/Menus.h"
#include "textui/ResourceFile.h"
#include "textui/RvResources.h"
#include "textui/SpeedBar.h"

#include "ProgramFixture.h"

namespace {

// Fixture with a fresh progress dialog on the desktop. It is read back in two ways: through the
// texts of its views and through the cells on the screen.
class ProgressTest : public ProgramTest {
protected:
    void SetUp() override
    {
        RegisterMenusTypes();
        ProgramTest::SetUp();
        Dlg = new TProces(QStringLiteral("Odczyt"), QStringLiteral("Odczyt pliku"));
        DeskTop->Insert(Dlg);
    }
    void TearDown() override
    {
        // Translations outlast a test. Each key is the original text itself, so mapping it to
        // itself undoes what the Czech test registered.
        for (const QString& key : RvMessageKeys())
            ReplaceStrRes(key, key);
        ProgramTest::TearDown();
    }
    // Reads cells from ScreenBuffer, which is stored row by row, after turning dialog coordinates
    // into screen ones.
    QString Row(int dialogRow, int from, int count)
    {
        const TPoint g = Dlg->MakeGlobal(TPoint{from, dialogRow});
        QString s;
        for (int x = 0; x < count; ++x)
            s += QChar(ScreenBuffer[g.Y * ScreenWidth + g.X + x].Char);
        return s;
    }
    TProces* Dlg = nullptr;
};

TEST_F(ProgressTest, CentredAndFixed)
{
    EXPECT_EQ(Dlg->Size, (TPoint{40, 10}));
    // Centred on a desktop of 80 by 23: (80 - 40) / 2 = 20 and (23 - 10) / 2 = 6, rounded down.
    EXPECT_EQ(Dlg->Origin, (TPoint{20, 6}));
    EXPECT_FALSE(Dlg->Flags & (wfMove | wfClose));
    EXPECT_EQ(Row(6, 2, 14), QStringLiteral("Bieżący:      "));
}

TEST_F(ProgressTest, PercentHeldToTheRange)
{
    struct {
        int32_t Current, Total;
        const char* Percent;
    } cases[] = {{5, 0, "0%"}, {150, 100, "100%"}, {-3, 10, "0%"}, {1, 3, "33%"}, {2000000000, 2100000000, "95%"}};
    // A total of 0 must not be divided by, and 2000000000 * 100 does not fit 32 bits. Fractions
    // are dropped: 95.2 gives 95.
    for (const auto& c : cases) {
        Dlg->SetPosition(c.Current, c.Total);
        // The leading character 3 is the mark that centres a line of a static text.
        EXPECT_EQ(Dlg->Percent->Text, QStringLiteral("\003") + QString::fromLatin1(c.Percent)) << c.Current;
    }
    Dlg->SetPosition(7, 20);
    EXPECT_EQ(Dlg->Current->Text, QStringLiteral("Bieżący: 7"));
    EXPECT_EQ(Dlg->Total->Text, QStringLiteral("Ogółem: 20"));
    // Nothing is redrawn by the test, so SetPosition() itself has to bring the new text to the
    // screen.
    EXPECT_EQ(Row(6, 2, 10), QStringLiteral("Bieżący: 7"));
}

TEST_F(ProgressTest, CzechResourceFileGivesCzechCounters)
{
    RegisterRvTranslations();
    // Text 3000 names the language. The dialog already exists, so the counters must be translated
    // when SetPosition() builds them.
    TRvResources::Execute(TResStringList(QMap<int32_t, QString>{{3000, QStringLiteral("ces")}}));
    Dlg->SetPosition(1, 2);
    EXPECT_EQ(Dlg->Current->Text, QStringLiteral("Průběžný: 1"));
    EXPECT_EQ(Dlg->Total->Text, QStringLiteral("Celkem: 2"));
}

TEST_F(ProgressTest, BarDrawing)
{
    Dlg->SetPosition(50, 100);
    const QString bar = Row(7, 2, 36);
    // ((50 * 35 + 50) div 100) + 1 = 19
    EXPECT_EQ(bar, QString(19, u' ') + QString(17, u'█')) << bar.toStdString();
    Dlg->Bar->SetParams(0, 0, 0, 1, 1);
    Dlg->Bar->DrawView();
    EXPECT_EQ(Row(7, 2, 36), QString(36, u'░'));
}

}  // namespace
