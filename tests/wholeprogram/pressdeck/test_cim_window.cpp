// The CIM note's window from pressdeck's own registrations, offscreen: the
// host the window repository makes for "ltELPDocCIM" (German keyboard,
// switched per field, its view file), the groups' captions and colours, the
// sixteen forms in their groups, the rows that collapse to one bar, the tab
// mode, a layout restored from its file and two notes open at once. The
// whole layout is grabbed to CARV_GRAB_DIR (or the build folder).

#include "documents/contract/uDocumentUIIntf.h"
#include "documents/edit/widgets/uDocumentUI.Intf.h"
#include "enote/cim/uELPCIM.Model.h"
#include "enote/cim/widgets/uELPCIMDocument.h"
#include "enote/cim/widgets/uELPCIMUI.Lists.h"
#include "enote/cim/widgets/uELPCIMUI.Route.h"
#include "enote/cim/widgets/uELPCIMUI.Sections.h"
#include "enote/cim/widgets/ufELPCIMWagonsGrid.h"
#include "enote/editor/widgets/uELPAttachmentsFiles.h"
#include "enote/editor/widgets/uELPShipment.h"
#include "enote/editor/widgets/ufDocumentEdit.h"
#include "framework/HbTestFolders.h"
#include "framework/ui/grid/DBGridEh.h"
#include "platform/di/Container.h"
#include "platform/os/KnownFolders.h"
#include "printprog/shell/uDMMain.h"
#include "wholeprogram/pressdeck/PressdeckRootSupport.h"
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <cstdlib>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

// Opens the CIM note's editor through the factory repository, drives it with button clicks,
// caption signals and actions, and reads the result back from groups, labels, tabs and painted
// pixels. For each test the fixture makes the data module, then the view, its host window and the
// layout inside it, and takes them down by hand in an order that matters. After a change the tests
// let queued events run before they read widget visibility or sizes. The container is shared by
// the whole process, while expansion, sizes and tab mode belong to a single window.
void RegisterServices();

// gtest finds PrintTo through the namespace of its argument, so the function must stand in Qt's
// own namespace when Qt is built with one. Without it a failed comparison would list a QString
// character by character instead of as text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& AText, std::ostream* AOut) { *AOut << AText.toStdString(); }
QT_END_NAMESPACE

namespace {

class CIMWindow : public ::testing::Test {
protected:
    // the root as the program runs it, once per process
    static void SetUpTestSuite()
    {
        pressdeck_test::StartRootOnce(true);
    }
    // The pick-lists' database connections the forms tried go before the
    // SQL library's own globals at the process's end (a handler registered
    // now runs before those made earlier are destroyed); no test runs then.
    static void TearDownTestSuite()
    {
        // atexit takes a plain function pointer, so the lambda must not capture anything.
        std::atexit([] { GlobalContainer().Clear(); });
    }
    void SetUp() override
    {
        // The profile is written before TDMMain is made, so that the module starts with it in
        // place.
        ASSERT_TRUE(pressdeck_test::WriteProfile());
        FModule = std::make_unique<TDMMain>();
        // the window the program opens for a CIM note
        IPtr<IDocumentWorkBookViewFactory> factory =
            ServiceLocator::GetService<IDocumentWorkBookFactoriesRepo>()->FactoryGet(QStringLiteral("ltELPDocCIM"));
        ASSERT_TRUE(dynamic_cast<TELPCIMDocumentViewFactory*>(factory.get()));
        FView = factory->Produce(nullptr);
        host = dynamic_cast<TfDocumentEdit*>(FView->Form());
        // A fatal failure in SetUp skips the test body, so the tests may use host and layout
        // without checking them for null.
        ASSERT_TRUE(host);
        layout = qobject_cast<TflcDocumentELPCIM*>(host->Document());
        ASSERT_TRUE(layout);
        // A fixed size gives the painted-pixel counts and the layout a known starting point.
        host->resize(1200, 900);
        // A child widget reports isVisible only when its window is shown as well, so the
        // visibility checks depend on this call.
        host->show();
        Settle();
    }
    void TearDown() override
    {
        // The host is a plain pointer owned by the fixture, and it goes while the view and the
        // module still exist. If SetUp stopped early it is still null, and deleting null does
        // nothing.
        delete host;
        FView = nullptr;
        FModule.reset();
    }
    static void Settle()
    {
        // Handling one event can queue another, such as a layout request after a resize, so one
        // pass may leave work behind. The fixed count also keeps a window that goes on posting
        // events from hanging the test.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    static QString GrabFile(const QString& AName)
    {
        // qgetenv returns an empty array for a variable that is not set, so unset and empty both
        // lead to the build folder.
        const QByteArray dir = qgetenv("CARV_GRAB_DIR");
        return QString::fromLocal8Bit(dir.isEmpty() ? QByteArray(CARV_BINARY_DIR) : dir) + u'/' + AName;
    }
    static int PixelsOf(const QImage& AImage, QRgb AColor)
    {
        // In this format pixel() gives 0xFF in the top byte, so the mask compares red, green and
        // blue only: 0xFF008000 counts as 0x008000. The match is exact, so blended shades at the
        // edges of text or lines are not counted.
        const QImage rgb = AImage.convertToFormat(QImage::Format_RGB32);
        int n = 0;
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x)
                n += (rgb.pixel(x, y) & 0xFFFFFF) == (AColor & 0xFFFFFF);
        return n;
    }

    std::unique_ptr<TDMMain> FModule;
    IPtr<IDocumentWorkbookView> FView;
    // Deleted in TearDown; a test must not delete it.
    TfDocumentEdit* host = nullptr;
    // Borrowed from the host, which hands it out as its document; the fixture never deletes it.
    TflcDocumentELPCIM* layout = nullptr;
};

TEST_F(CIMWindow, TheHostTypesGermanPerFieldAndKeepsItsViewInItsOwnFile)
{
    ASSERT_TRUE(host->EditKeyboard());
    EXPECT_EQ(host->EditKeyboard()->DefaultForeign(), kbGerman);
    EXPECT_EQ(host->EditKeyboard()->GetMode(), kmAuto);
    EXPECT_EQ(host->ViewStoreFileName(), QStringLiteral("DocumentView_ELPCIM.ini"));
    IPtr<IEditableDocumentView> view;
    ASSERT_TRUE(host->DocumentView(view));
    // The cast goes from the interface back to the widget class, so the comparison proves that
    // both are the same object and not two equal views.
    EXPECT_EQ(dynamic_cast<TflcDocumentELPCIM*>(view.get()), layout);
    IPtr<IHbMVVMView<IDocumentEditVM>> edit;
    ASSERT_TRUE(Supports<IHbMVVMView<IDocumentEditVM>>(view, &edit));
    ASSERT_TRUE(edit->GetViewModel());
    EXPECT_EQ(edit->GetViewModel()->DocumentId(), QStringLiteral("ltELPDocCIM"));
}

TEST_F(CIMWindow, EveryGroupCarriesItsCaptionAndItsForm)
{
    struct Row {
        TDocumentLayoutGroup* Group;
        QWidget* Form;
        const char* Caption;
    };
    // The loop below runs to 16 and uses both pointers of each row. With the size fixed, a removed
    // row would still compile and leave null pointers at the end, so the size and the loop limit
    // must change together with the rows.
    const Row rows[16] = {
        {layout->lgrWagons, layout->fWagons, "18./21.-25. Wagony"},
        {layout->lgrStatements, layout->fStatements, "7. Oświadczenia nadawcy"},
        {layout->lgrStatementNotApplicable, layout->fStatementsNotApplicable, "15. Oświadczenia nadawcy nie wiążące przewoźnika"},
        {layout->lgrAttachmentDocs, layout->fAttachments, "9. Dokumenty załączone"},
        {layout->lgrAttachmentFiles, layout->fAttachmentsFiles, "Pliki załączone"},
        {layout->lgrRouteSections, layout->fRouteSections, "Drogi przewozu"},
        {layout->lgrPaying, layout->fPaying, "20. Opłacanie należności"},
        {layout->lgrCommodity, layout->fCommodity, "Towar domyślny"},
        {layout->lgrStations, layout->fStations, "3.-5. Relacja"},  // the form's, not the designed one
        {layout->lgrConsignor, layout->fConsignor, "1.-3. Nadawca"},
        {layout->lgrConsignee, layout->fConsignee, "4.-6. Odbiorca"},
        {layout->lgrShipmentKind, layout->fShipmentKind, "CIM/CUV"},
        {layout->lgrShipment, layout->fShipment, "Przesyłka"},
        {layout->lgrAdditionalData, layout->fAdditionalData, "Dane dodatkowe"},
        {layout->lgrFinancialGuarantees, layout->fFinancialGuarantees, "26.- 28. Zabezpieczenia finansowe"},
        {layout->lgrShipmentInfo, layout->fShipmentInfo, "Przesyłka - informacje:"},
    };
    for (int i = 0; i < 16; ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.Caption);
        EXPECT_EQ(r.Group->Caption(), QString::fromUtf8(r.Caption));
        // The stored caption and the label on screen are checked separately, because a label that
        // is not refreshed would still leave the property right.
        EXPECT_EQ(r.Group->CaptionLabel()->text(), QString::fromUtf8(r.Caption));
        // The form has to be an item of this very group; being visible somewhere else in the
        // window is not enough.
        EXPECT_GE(r.Group->IndexOf(r.Form), 0);
        EXPECT_TRUE(r.Form->isVisible());
    }
    // the forms that take their groups' captions, and the German texts
    EXPECT_EQ(layout->fStatements->windowTitle(), QStringLiteral("7. Oświadczenia nadawcy"));
    EXPECT_EQ(layout->fStatements->ColumnByName(QStringLiteral("clmnContentForeign"))->TitleCaption,
              QStringLiteral("Treść - język niemiecki"));
    EXPECT_EQ(layout->fStatementsNotApplicable->ColumnByName(QStringLiteral("clmnStatementContentForeign"))->TitleCaption,
              QStringLiteral("Treść - język niemiecki"));
    EXPECT_EQ(layout->fAttachments->ColumnByName(QStringLiteral("clmnAttachmentsNameForeign"))->TitleCaption,
              QStringLiteral("Nazwa dokumentu - język niemiecki"));
    TfELPCIMCommodity* c = layout->fCommodity;
    EXPECT_EQ(c->LabelOf(c->leNHMNameForeign)->text(), QStringLiteral("nazwa w języku niemieckim"));
    EXPECT_EQ(c->LabelOf(c->leRIDNameForeign)->text(), QStringLiteral("nazwa w języku niemieckim"));
    EXPECT_EQ(c->LabelOf(c->leDescriptionNhmRidForeign)->text(), QStringLiteral("opis towaru w języku niemieckim"));
    // the hidden rows show their sections only; the designed row captions stay
    EXPECT_EQ(layout->lgrGroup1->Caption(), QStringLiteral("Przesyłka CIM, Relacja"));
    // The row keeps its caption while hiding it, since this is the text its bar shows once the row
    // is collapsed.
    EXPECT_FALSE(layout->lgrGroup1->CaptionShown());
    EXPECT_EQ(layout->lgrWagons->Button(0)->toolTip(),
              QStringLiteral("Włączenie podziału formularza na zakładki - wydzielenie tabeli wagonów na osobnej zakładce."));
    EXPECT_EQ(layout->actDivideToPages->text(), QStringLiteral("Podział na zakładki"));
    // one layout control of the whole window: the forms' grids in green lines
    EXPECT_EQ(layout->lcLayoutControl->GroupFrameColor(), QColor(0x00, 0x80, 0x00));
    EXPECT_EQ(layout->lcLayoutControl->GroupColor(), QColor(0xF4, 0xFA, 0xF6));
    // findChildren searches at every depth, so grids nested inside the forms are covered too.
    for (TDBGridEh* grid : layout->findChildren<TDBGridEh*>())
        EXPECT_EQ(grid->FrameColor(), QColor(0x00, 0x80, 0x00)) << grid->objectName().toStdString();
    const QImage picture = layout->grab().toImage();
    picture.save(GrabFile(QStringLiteral("cim_window_layout.png")));
    // The colour checks above read properties only; these counts show that the colours are really
    // painted. They are lower bounds, so small shifts in fonts or sizes do not matter.
    EXPECT_GT(PixelsOf(picture, 0x008000), 5000) << "green frames and lines";
    EXPECT_GT(PixelsOf(picture, 0xF4FAF6), 20000) << "the groups' pale field";
}

TEST_F(CIMWindow, TheRowsCollapseToOneCaptionedBarFromTheirButtonsAndCaptions)
{
    // One way of toggling a row: Act is run twice, Row is the group that must collapse, and Hidden
    // is a form inside it that must vanish and return. A null Bar means that the bar's text is not
    // compared.
    struct Case {
        const char* What;
        std::function<void()> Act;
        TDocumentLayoutGroup* Row;
        const char* Bar;
        QWidget* Hidden;
    };
    TDocumentLayoutControl* lc = layout->lcLayoutControl;
    // Acting on one section folds the whole row it stands in: the consignee's button collapses
    // lgrGroup2, which also holds the shipment. The lambdas capture locals by reference and so may
    // run only inside this test.
    const Case cases[] = {
        {"the consignee's button", [&] { layout->lgrConsignee->Button(0)->click(); }, layout->lgrGroup2,
         "Przesyłka, nadawca, odbiorca", layout->fConsignee},
        {"the shipment's caption", [&] { emit lc->CaptionClicked(layout->lgrShipment); }, layout->lgrGroup2,
         "Przesyłka, nadawca, odbiorca", layout->fShipment},
        {"the stations' button", [&] { layout->lgrStations->Button(0)->click(); }, layout->lgrGroup1,
         "Przesyłka CIM, Relacja", layout->fStations},
        {"the kind's caption", [&] { emit lc->CaptionClicked(layout->lgrShipmentKind); }, layout->lgrGroup1,
         "Przesyłka CIM, Relacja", layout->fShipmentKind},
        {"the acceptance's button", [&] { layout->lgrShipmentInfo->Button(0)->click(); }, layout->lgrFooterGroup,
         nullptr, layout->fPaying},
        {"the statements' caption", [&] { emit lc->CaptionClicked(layout->lgrStatements); }, layout->lgrFooterGroup,
         nullptr, layout->fStatements},
    };
    // Each case must leave its row expanded, because the next one may use the same row: the first
    // two both start from an open lgrGroup2.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.What);
        k.Act();
        Settle();
        EXPECT_FALSE(k.Row->Expanded());
        EXPECT_TRUE(k.Row->CaptionShown()) << "one captioned bar";
        EXPECT_TRUE(k.Row->FrameShown());
        if (k.Bar)
            EXPECT_EQ(k.Row->CaptionLabel()->text(), QString::fromUtf8(k.Bar));
        EXPECT_FALSE(k.Hidden->isVisible());
        // The same action must now open the row again. The button may be hidden by this time, but
        // click() only requires it to be enabled.
        k.Act();
        Settle();
        EXPECT_TRUE(k.Row->Expanded());
        EXPECT_FALSE(k.Row->CaptionShown()) << "its sections without a frame";
        EXPECT_FALSE(k.Row->FrameShown());
        EXPECT_TRUE(k.Hidden->isVisible());
    }
    // a collapsed row opened by its own expand button hides its bar again
    layout->RowSetExpanded(layout->lgrGroup2, false);
    // From here on only the groups' own state is read, not widget visibility, so no events need to
    // be handled in between.
    layout->lgrGroup2->ExpandButton()->click();
    EXPECT_TRUE(layout->lgrGroup2->Expanded());
    EXPECT_FALSE(layout->lgrGroup2->CaptionShown());
    // the plain sections toggle on their captions; all of them at once
    emit lc->CaptionClicked(layout->lgrRouteSections);
    EXPECT_FALSE(layout->lgrRouteSections->Expanded());
    emit lc->CaptionClicked(layout->lgrRouteSections);
    EXPECT_TRUE(layout->lgrRouteSections->Expanded());
    // Covers the rows, which turn into bars, as well as the plain sections, which have their own
    // captions.
    layout->SectionsCollapse();
    for (TDocumentLayoutGroup* g : {layout->lgrGroup1, layout->lgrGroup2, layout->lgrRouteSections, layout->lgrCommodity,
                                    layout->lgrWagons, layout->lgrFooterGroup})
        EXPECT_FALSE(g->Expanded()) << g->objectName().toStdString();
    layout->SectionsExpand();
    for (TDocumentLayoutGroup* g : {layout->lgrGroup1, layout->lgrGroup2, layout->lgrRouteSections, layout->lgrCommodity,
                                    layout->lgrWagons, layout->lgrFooterGroup})
        EXPECT_TRUE(g->Expanded()) << g->objectName().toStdString();
    // Expanding everything at once must hide the bars of the rows too, just as opening a single
    // row does.
    EXPECT_FALSE(layout->lgrFooterGroup->CaptionShown());
}

TEST_F(CIMWindow, DividingIntoTabsTwicePutsTheWagonsBackAfterTheDefaultCommodity)
{
    TDocumentLayoutGroup* list = layout->lgrLayoutControl;
    // One item lies between the two groups, hence the distance of 2: with the commodity at index
    // 4, the wagons are at 6 and lsWagons at 7. The position is asserted first because the same
    // distance is expected after the wagons return.
    ASSERT_EQ(list->IndexOf(layout->lgrWagons), list->IndexOf(layout->lgrCommodity) + 2);
    // the wagons' own button divides
    layout->lgrWagons->Button(0)->click();
    Settle();
    EXPECT_TRUE(layout->actDivideToPages->isChecked());
    ASSERT_NE(layout->WagonTabGroup(), nullptr);
    EXPECT_EQ(layout->lgrWagons->ParentGroup(), layout->WagonTabGroup());
    // The root has a tab widget only while the form is divided; the same call must give null again
    // further down.
    QTabWidget* tabs = layout->lcLayoutControl->Root()->Tabs();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("List"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("18./21.-25. Wagony"));
    // The tab already carries the group's caption, so the group drops its frame there and must get
    // it back on return.
    EXPECT_FALSE(layout->lgrWagons->FrameShown());
    // The division was started from the wagons' button and is undone through the action, which
    // shows that both work on the same state.
    layout->actDivideToPages->trigger();
    Settle();
    EXPECT_FALSE(layout->actDivideToPages->isChecked());
    EXPECT_EQ(layout->WagonTabGroup(), nullptr);
    EXPECT_EQ(layout->lcLayoutControl->Root()->Tabs(), nullptr);
    EXPECT_EQ(list->IndexOf(layout->lgrWagons), list->IndexOf(layout->lgrCommodity) + 2);
    // The splitter has to return together with the wagons and directly after them, not only the
    // group itself.
    EXPECT_EQ(list->Items().value(list->IndexOf(layout->lgrWagons) + 1), layout->lsWagons);
    EXPECT_TRUE(layout->lsWagons->isVisible());
    EXPECT_TRUE(layout->lgrWagons->FrameShown());
    EXPECT_TRUE(layout->fWagons->isVisible());
}

TEST_F(CIMWindow, ALayoutRestoredFromItsFileKeepsSizesAndExpansionWithTwoNotesOpen)
{
    // Size, both collapsed groups and the tab mode are all changed before saving, so that a
    // freshly made window cannot pass the checks below without reading the file.
    layout->lgrRouteSections->SetItemSize(251);
    layout->lgrCommodity->SetExpanded(false);
    layout->RowSetExpanded(layout->lgrGroup2, false);
    layout->actDivideToPages->trigger();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("DocumentView_ELPCIM.ini"));
    layout->ViewSave(file);
    // a second note while the first is open: its own layout, note and forms
    IPtr<IDocumentWorkbookView> second =
        ServiceLocator::GetService<IDocumentWorkBookFactoriesRepo>()->FactoryGet(QStringLiteral("ltELPDocCIM"))->Produce(nullptr);
    // This window is owned here instead of by the fixture. Being declared after second, it is
    // destroyed before the view, the same order as in TearDown.
    std::unique_ptr<TfDocumentEdit> other(dynamic_cast<TfDocumentEdit*>(second->Form()));
    ASSERT_TRUE(other);
    auto* again = qobject_cast<TflcDocumentELPCIM*>(other->Document());
    ASSERT_TRUE(again);
    EXPECT_TRUE(layout->objectName().isEmpty() && again->objectName().isEmpty()) << "no name clash";
    // Separate edit data means that typing in one note cannot change the other.
    EXPECT_NE(again->GetViewModel()->EditData(), layout->GetViewModel()->EditData());
    EXPECT_NE(again->fConsignor, layout->fConsignor);
    again->ViewRestore(file);
    EXPECT_EQ(again->lgrRouteSections->ItemSize(), 251);
    EXPECT_FALSE(again->lgrCommodity->Expanded());
    EXPECT_FALSE(again->lgrGroup2->Expanded());
    EXPECT_TRUE(again->lgrGroup2->CaptionShown());
    // The footer was left open before saving; finding it open shows that expansion is restored
    // group by group and not folded as a whole.
    EXPECT_TRUE(again->lgrFooterGroup->Expanded());
    EXPECT_TRUE(again->actDivideToPages->isChecked());
    EXPECT_NE(again->lgrWagons->ParentGroup(), again->lgrLayoutControl) << "on its tab";
    // the restored tab gives the wagons back
    again->actDivideToPages->trigger();
    EXPECT_EQ(again->lgrWagons->ParentGroup(), again->lgrLayoutControl);
    EXPECT_EQ(again->lgrLayoutControl->IndexOf(again->lgrWagons), again->lgrLayoutControl->IndexOf(again->lgrCommodity) + 2);
    // a domestic note's file is not read into the CIM layout
    QFile domestic(dir.filePath(QStringLiteral("DocumentView_ELPCountry.ini")));
    ASSERT_TRUE(domestic.open(QIODevice::WriteOnly));
    // The section name is one the CIM layout also has, so if the file were accepted the size would
    // turn from 251 into 77.
    domestic.write("[DocumentView]\r\nVersion=1\r\nKind=ELPCountry\r\n[Section.lgrRouteSections]\r\nSize=77\r\n");
    // Closing writes the buffered text to disk before ViewRestore opens the file by name.
    domestic.close();
    again->ViewRestore(domestic.fileName());
    EXPECT_EQ(again->lgrRouteSections->ItemSize(), 251);
}

TEST_F(CIMWindow, TheFooterAndTheUpperRowSplitTheActualWidth)
{
    for (int width : {900, 1500}) {
        SCOPED_TRACE(width);
        layout->resize(width, 1400);
        Settle();
        // The width is read from the control after layout and not taken from the requested value,
        // since margins or a scroll bar can make it smaller.
        const int w = layout->lcLayoutControl->width();
        // With w at 900 the two footer parts may measure 288 to 312 and the upper one 438 to 462.
        // The 12 pixels leave room for splitters and rounding, while a size kept from the other
        // width would be far outside.
        EXPECT_NEAR(layout->lgrGroup4->ItemSize(), w / 3, 12);
        EXPECT_NEAR(layout->lgrGroup5->ItemSize(), w / 3, 12);
        EXPECT_NEAR(layout->lgrGroup3->ItemSize(), w / 2, 12);
    }
}

} // namespace
