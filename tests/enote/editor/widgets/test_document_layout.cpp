// The shared collapsible document layout as the user sees it (offscreen):
// captions and bars of plain and hidden groups, collapse and expand, caption
// clicks and group buttons reported, the splitter resizing its neighbour,
// tab mode, and the arrangement kept in its ini file (a damaged file leaves
// the designed layout).

#include "enote/editor/widgets/uDocumentLayout.h"
#include "platform/rtl/IniFiles.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Each test gets a shown layout 600 by 500 built from the same tree. The raw pointers refer to
// items inside Layout and are valid only as long as that layout lives.
class DocumentLayout : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance())
            new QApplication(argc, argv);
    }

    // root: "Dokument" (form), splitter, hidden row with two captioned
    // groups, splitter, "Wagony" (fills).
    void SetUp() override
    {
        // Assigning the new control destroys the previous one. SetUp can therefore be called again
        // inside a test, and it sets every pointer below anew.
        Layout = std::make_unique<TDocumentLayoutControl>(QStringLiteral("root"));
        Layout->resize(600, 500);
        TDocumentLayoutGroup* root = Layout->Root();
        Head = root->AddGroup(QStringLiteral("gHead"), QStringLiteral("Dokument"));
        HeadForm = new QLabel(QStringLiteral("header form"));
        HeadForm->setMinimumHeight(40);
        Head->AddWidget(HeadForm);
        Head->SetItemSize(80);
        root->AddSplitter(QStringLiteral("s1"));
        Row = root->AddGroup(QStringLiteral("gRow"), QStringLiteral("Obsługi planowe, Czynności"));
        Row->SetDirection(ldHorizontal);
        Row->SetHidden(true);
        Row->SetItemSize(120);
        Left = Row->AddGroup(QStringLiteral("gLeft"), QStringLiteral("Obsługi"));
        Row->AddSplitter(QStringLiteral("s2"));
        Right = Row->AddGroup(QStringLiteral("gRight"), QStringLiteral("Czynności"));
        // A filling group has no size of its own set here; it takes the room the other items of
        // its parent leave.
        Right->SetFill(true);
        RightButton = Right->AddButton(QStringLiteral("Zwiń wiersz"), DocumentLayoutExpandGlyph());
        WagonsSplitter = root->AddSplitter(QStringLiteral("s3"));
        Wagons = root->AddGroup(QStringLiteral("gWagons"), QStringLiteral("Wagony"));
        Wagons->SetFill(true);
        Wagons->AddWidget(new QLabel(QStringLiteral("wagons grid")));
        Layout->show();
        // Lets the pending layout work run, so that the tests can read real heights and
        // visibility.
        QApplication::processEvents();
    }

    std::unique_ptr<TDocumentLayoutControl> Layout;
    TDocumentLayoutGroup *Head, *Row, *Left, *Right, *Wagons;
    TDocumentLayoutSplitter* WagonsSplitter;
    QLabel* HeadForm;
    QToolButton* RightButton;
};

TEST_F(DocumentLayout, GroupsShowTheirCaptionsAndAHiddenRowShowsOnlyItsSections)
{
    EXPECT_TRUE(Head->CaptionLabel()->isVisible());
    EXPECT_EQ(Head->CaptionLabel()->text(), QStringLiteral("Dokument"));
    EXPECT_FALSE(Row->CaptionShown());
    EXPECT_FALSE(Row->FrameShown());
    EXPECT_TRUE(Left->CaptionLabel()->isVisible());
    EXPECT_TRUE(Right->CaptionLabel()->isVisible());
    // The set size is the height of the whole group, caption included.
    EXPECT_EQ(Head->height(), 80);

    // collapsed, the hidden row becomes one captioned bar
    Row->SetExpanded(false);
    QApplication::processEvents();
    EXPECT_TRUE(Row->CaptionLabel()->isVisible());
    EXPECT_TRUE(Row->FrameShown());
    EXPECT_FALSE(Left->isVisible());
    // While collapsed, the height follows CollapsedSize and not the item size. The 120 set in
    // SetUp is kept and comes back when the row is expanded below.
    EXPECT_EQ(Row->height(), Row->CollapsedSize());
    EXPECT_LT(Row->height(), 40);
    Row->SetExpanded(true);
    QApplication::processEvents();
    EXPECT_FALSE(Row->CaptionLabel()->isVisible());
    EXPECT_TRUE(Left->isVisible());
    EXPECT_EQ(Row->height(), 120);
    // the filling group takes what is left
    EXPECT_GT(Wagons->height(), 200);
}

TEST_F(DocumentLayout, CaptionClicksButtonsAndTheExpandButtonAreReported)
{
    // The spies are made after SetUp, so they count only what the clicks below cause.
    QSignalSpy captions(Layout.get(), &TDocumentLayoutControl::CaptionClicked);
    QSignalSpy buttons(Layout.get(), &TDocumentLayoutControl::ButtonClicked);
    QSignalSpy expanded(Layout.get(), &TDocumentLayoutControl::ExpandedChanged);
    QTest::mouseClick(Left->CaptionLabel(), Qt::LeftButton);
    ASSERT_EQ(captions.count(), 1);
    EXPECT_EQ(captions[0][0].value<TDocumentLayoutGroup*>(), Left);
    EXPECT_TRUE(Left->Expanded());  // a caption click only reports
    RightButton->click();
    ASSERT_EQ(buttons.count(), 1);
    // The second argument of the signal is the index of the button in its group; the first button
    // has index 0.
    EXPECT_EQ(buttons[0][1].toInt(), 0);
    EXPECT_EQ(RightButton->toolTip(), QStringLiteral("Zwiń wiersz"));
    // Unlike the caption, this button changes the state itself: the group collapses, its content
    // is hidden and exactly one change is reported.
    Head->ExpandButton()->click();
    EXPECT_FALSE(Head->Expanded());
    EXPECT_EQ(expanded.count(), 1);
    EXPECT_FALSE(HeadForm->isVisible());
}

TEST_F(DocumentLayout, ASplitterResizesTheItemBeforeIt)
{
    QWidget* s1 = Layout->FindItem(QStringLiteral("s1"));
    ASSERT_NE(s1, nullptr);
    // A point in the middle of the bar, two pixels below its top edge, so that the press lands on
    // the splitter.
    const QPoint at(s1->width() / 2, 2);
    QTest::mousePress(s1, Qt::LeftButton, {}, at);
    // The move is built by hand so that it carries the left button as held down, as in a real
    // drag. Both the local and the global position lie 30 pixels lower than the press.
    QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(0, 30)), s1->mapToGlobal(QPointF(at + QPoint(0, 30))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(s1, &move);
    QTest::mouseRelease(s1, Qt::LeftButton, {}, at + QPoint(0, 30));
    QApplication::processEvents();
    // The drag of 30 pixels downwards is added to the item before the splitter: 80 + 30 = 110, in
    // the stored size and on the screen.
    EXPECT_EQ(Head->ItemSize(), 110);
    EXPECT_EQ(Head->height(), 110);
}

TEST_F(DocumentLayout, TabModeMovesAGroupOntoATabAndBack)
{
    TDocumentLayoutGroup* root = Layout->Root();
    // The new group goes to index 0 and then takes over the other items of the root. It is a child
    // of the root itself, so the loop has to leave it out.
    TDocumentLayoutGroup* list = Layout->CreateGroup(QStringLiteral("gList"), QStringLiteral("List"), root, 0);
    for (QWidget* item : root->Items())
        if (item != list)
            list->MoveItem(item);
    // The root now holds only the list group, so it starts with one tab. The group created next
    // becomes the second tab and takes its title from the caption of the wagons.
    root->SetDirection(ldTabbed);
    TDocumentLayoutGroup* tab = Layout->CreateGroup(QStringLiteral("gTab"), Wagons->Caption(), root);
    tab->MoveItem(Wagons);
    tab->MoveItem(WagonsSplitter);
    // The splitter travels with its group but has no neighbour to resize on the tab, so it is
    // hidden until the way back.
    DocumentLayoutSetItemVisible(WagonsSplitter, false);
    QApplication::processEvents();
    ASSERT_NE(root->Tabs(), nullptr);
    ASSERT_EQ(root->Tabs()->count(), 2);
    EXPECT_EQ(root->Tabs()->tabText(0), QStringLiteral("List"));
    EXPECT_EQ(root->Tabs()->tabText(1), QStringLiteral("Wagony"));
    EXPECT_EQ(Wagons->ParentGroup(), tab);

    // back: the wagons after the row's splitter, the tab group gone
    const int at = list->IndexOf(Layout->FindItem(QStringLiteral("gRow"))) + 1;
    list->MoveItem(Wagons, at);
    list->MoveItem(WagonsSplitter, at);
    DocumentLayoutSetItemVisible(WagonsSplitter, true);
    // The group is freed only after both items have been moved out, so nothing they need goes with
    // it.
    Layout->FreeGroup(tab);
    root->SetDirection(ldVertical);
    QApplication::processEvents();
    EXPECT_EQ(Layout->FindGroup(QStringLiteral("gTab")), nullptr);
    // The tab widget exists only while the direction is tabbed.
    EXPECT_EQ(root->Tabs(), nullptr);
    const QList<QWidget*> items = list->Items();
    ASSERT_EQ(items.count(), 5);
    EXPECT_EQ(items[3], WagonsSplitter);
    EXPECT_EQ(items[4], Wagons);
    EXPECT_TRUE(Wagons->isVisible());
}

TEST_F(DocumentLayout, TheArrangementComesBackFromItsIniFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("DocumentView_Test.ini"));
    // collapsed head, resized row, the wagons on a tab group made at run time
    Head->SetExpanded(false);
    Row->SetItemSize(150);
    // The designed layout has no gTab, so the restore cannot just move Wagons there; it has to
    // create the group first.
    TDocumentLayoutGroup* tab = Layout->CreateGroup(QStringLiteral("gTab"), QStringLiteral("Wagony"), Layout->Root());
    tab->MoveItem(Wagons);
    Layout->Root()->SetDirection(ldTabbed);
    // The owner of the layout can add its own values to the same file through this callback and
    // read them back through OnRestoreProperties.
    Layout->OnSaveProperties = [](TCustomIniFile& ini) {
        ini.WriteBool(QStringLiteral("Properties"), QStringLiteral("actDivideToPages_Checked"), true);
    };
    Layout->SaveToFile(file);

    // The second SetUp destroys the old layout with its callback and the tab group. From here on
    // tab must not be used, which is why the group is looked up by name below.
    SetUp();  // a new window with the designed layout
    bool checked = false;
    Layout->OnRestoreProperties = [&](const TCustomIniFile& ini) {
        // Both the variable and the default are false, so true can come only from the file.
        checked = ini.ReadBool(QStringLiteral("Properties"), QStringLiteral("actDivideToPages_Checked"), false);
    };
    ASSERT_TRUE(Layout->RestoreFromFile(file));
    QApplication::processEvents();
    EXPECT_FALSE(Head->Expanded());
    EXPECT_EQ(Row->ItemSize(), 150);
    EXPECT_EQ(Layout->Root()->Direction(), ldTabbed);
    TDocumentLayoutGroup* restored = Layout->FindGroup(QStringLiteral("gTab"));
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(Layout->CreatedAtRunTime(restored));
    EXPECT_EQ(Wagons->ParentGroup(), restored);
    EXPECT_TRUE(checked);
}

TEST_F(DocumentLayout, AMissingOrDamagedFileLeavesTheDesignedLayout)
{
    QTemporaryDir dir;
    EXPECT_FALSE(Layout->RestoreFromFile(dir.filePath(QStringLiteral("none.ini"))));
    // a file of another view kind is not read
    Layout->SetKind(QStringLiteral("R27"));
    const QString other = dir.filePath(QStringLiteral("other.ini"));
    // The file holds a collapsed head under the kind R27. The head is expanded again and the kind
    // changed before the restore, so a head still expanded shows that the file was not applied.
    Head->SetExpanded(false);
    Layout->SaveToFile(other);
    Head->SetExpanded(true);
    Layout->SetKind(QStringLiteral("ELPCountry"));
    Layout->RestoreFromFile(other);
    EXPECT_TRUE(Head->Expanded());
    // The damaged file below names no kind, so the kind is cleared to let it be read.
    Layout->SetKind(QString());
    const QString file = dir.filePath(QStringLiteral("bad.ini"));
    {
        TMemIniFile ini(file);
        // The version is the one good entry; the bad ones below are dropped or limited while the
        // file as a whole is accepted.
        ini.WriteInteger(QStringLiteral("DocumentView"), QStringLiteral("Version"), 1);
        // a group into itself, unknown names, sizes out of range, a bad direction
        ini.WriteString(QStringLiteral("Section.gRow"), QStringLiteral("Parent"), QStringLiteral("gLeft"));
        ini.WriteString(QStringLiteral("Section.gNone"), QStringLiteral("Parent"), QStringLiteral("root"));
        ini.WriteString(QStringLiteral("Section.gHead"), QStringLiteral("Parent"), QStringLiteral("gMissing"));
        ini.WriteInteger(QStringLiteral("Section.gHead"), QStringLiteral("Size"), 99999999);
        ini.WriteString(QStringLiteral("Section.gWagons"), QStringLiteral("Direction"), QStringLiteral("diagonal"));
        ini.WriteInteger(QStringLiteral("Section.gWagons"), QStringLiteral("Index"), -7);
        // TMemIniFile keeps its values in memory; without this call nothing would be on disk to
        // restore.
        ini.UpdateFile();
    }
    // Bad entries do not make the restore fail: it returns true and the groups stay where they
    // were designed.
    EXPECT_TRUE(Layout->RestoreFromFile(file));
    EXPECT_EQ(Row->ParentGroup(), Layout->Root());
    EXPECT_EQ(Head->ParentGroup(), Layout->Root());
    EXPECT_EQ(Layout->FindGroup(QStringLiteral("gNone")), nullptr);
    // The size 99999999 is not thrown away but limited to 20000, the largest item size.
    EXPECT_EQ(Head->ItemSize(), 20000);
    EXPECT_EQ(Wagons->Direction(), ldVertical);
}

} // namespace
