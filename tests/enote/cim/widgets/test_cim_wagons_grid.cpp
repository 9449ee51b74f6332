// The CIM wagons grid as the user sees it, offscreen over the full fixture
// note (two wagons, the first with a commodity of two packages, loading
// tackle and seals) and UTI notes made from it: bands and captions, the CUV
// note's columns, the UTI tab and the customs columns, the footer sums, the
// refused and corrected values, the two-line commodity rows and the
// commodity, unit and RID flows. The two-wagon note is grabbed beside the
// test program (cim_wagons_grid.png).

#include "CIMEditTestSupport.h"
#include "CIMTestNotes.h"
#include "ELPTestSupport.h"
#include "RailReferenceFixture.h"
#include "WidgetsTestApp.h"
#include "documents/edit/widgets/uDocumentUI.GridDetails.h"
#include "documents/edit/widgets/uDocumentUI.GridFooter.h"
#include "documents/edit/widgets/uDocumentUI.GridUtils.h"
#include "documents/edit/widgets/uDocumentUI.Utils.h"
#include "framework/HbLanguagesUtils.h"
#include "enote/cim/uELPCIM.Transfer.h"
#include "enote/cim/vm/uELPCIMVM.Objects.h"
#include "enote/cim/widgets/ufELPCIMWagonsGrid.h"
#include "enote/editor/HbELPPKPCargoUI.Factories.h"
#include "enote/editor/widgets/uDocumentUI.Settings.h"
#include "enote/editor/widgets/uELPEditorWidgets.Registrations.h"
#include "enote/service/HbELPPKPCargo.Db.Dictionaries.h"
#include "enote/service/HbELPPKPCargo.Registrations.h"
#include "enote/service/CarrierDictionaries.h"
#include "enote/service/ProfileFolders.h"
#include "framework/HbADConnManagerIniFile.h"
#include "framework/HbADIntf.h"
#include "framework/HbFrameworkTypes.h"
#include "framework/HbTrainUtils.h"
#include "framework/HbXMLSerializerOXml.h"
#include "framework/data/HbFrameworkDataTypes.h"
#include "framework/ui/HbActnList.h"
#include "framework/ui/HbFrameworkUiTypes.h"
#include "framework/ui/grid/DBGridEhBands.h"
#include "framework/ui/grid/HbDBGridEH.h"
#include "framework/ui/grid/HbGridTypes.h"
#include "platform/db/DB.h"
#include "platform/db/MemTable.h"
#include "platform/di/Container.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QHelpEvent>
#include <gtest/gtest.h>
#include <pugixml.hpp>

// It lives in Qt's namespace because GoogleTest looks for PrintTo through the argument's own
// namespace. With it a failed comparison shows the QString as readable text instead of a dump of
// its 16-bit units.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& AText, std::ostream* AOut) { *AOut << AText.toStdString(); }
QT_END_NAMESPACE

namespace {

// SetUp builds a fresh container and note for each test but no form. A test first shapes the note,
// for instance with UTINote, and then calls Show, so the form opens on the changed state. Tests
// that change the note after Show check that the open grid follows.
class cim_wagons_grid : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can rely on
        // everything asserted here, such as a valid folder and exactly two wagons.
        ASSERT_TRUE(App());
        // The static initialiser runs these registrations once per process, on the first SetUp.
        // The container below is the opposite case: it is emptied and filled again for each test.
        static const bool frameworkTypes = [] {
            RegisterFrameworkTypes();
            RegisterFrameworkDataTypes();
            RegisterFrameworkUiTypes();
            RegisterFrameworkUiGridTypes();
            return true;
        }();
        (void)frameworkTypes;
        // The container is global, so registrations of an earlier test are dropped before the new
        // ones go in. The carrier dictionaries further down are registered from Dir and therefore
        // come after the profile has been built there.
        GlobalContainer().Clear();
        elptest::Register();
        // The format settings are global too. They are kept here and put back in TearDown, and the
        // expected texts depend on the Polish ones: a comma for decimals as in "7,50" and a
        // non-breaking space for thousands as in "45 000".
        Saved = FormatSettings();
        FormatSettings() = TFormatSettings::Polish();
        // the carrier's dictionaries of a profile (customs procedures, UTI
        // kinds and length codes) and the NHM goods a choice is named from
        ASSERT_TRUE(Dir.isValid());
        // The builder hands back a text that is empty on success. Comparing it with an empty
        // QString, rather than testing a flag, puts that text into the failure output.
        ASSERT_EQ(BuildRailReferenceProfile(Dir.path(), QStringLiteral(RAIL_NHM_SQL)), QString());
        TContainer& c = GlobalContainer();
        RegisterHbTrainUtilsTypes();
        carriertest::RegisterCarrierDictionaries(Dir.path());
        RegisterELPEditorWidgetsTypes();
        auto store = c.Resolve<IELPDictionariesDataUpdate>();
        // These two procedures are what the tests read back later: "10" gives the hint "Wywóz
        // stały", and both appear as "code - name" in the customs list.
        store->GeneralUpdate(dgCustomsProcedures,
                             {carriertest::GeneralItem("10", "Wywóz stały"), carriertest::GeneralItem("31", "Powrotny wywóz")},
                             Date());
        carriertest::StoreUTIDictionaries(store);
        // the full note as the store keeps it
        VM = cimtest::FullNoteEditViewModel();
        ASSERT_TRUE(VM);
        ASSERT_EQ(Note()->WagonsList().Count(), 2);
    }
    void TearDown() override
    {
        // The form goes first because it was given the view model's wagons, then the view model,
        // and the container last. Keep this order when adding members that refer to one another.
        form.reset();
        VM = nullptr;
        FormatSettings() = Saved;
        GlobalContainer().Clear();
    }
    TELPCIMData* Note() const { return VM->EditData(); }
    // AIndex counts from zero, so Wagon(0) is the wagon that the captions and messages call wagon
    // 1.
    TELPCIMWagon* Wagon(int AIndex) const { return dynamic_cast<TELPCIMWagon*>(Note()->WagonsList()[AIndex]); }
    // SetMaster is the one step here that ties the new unit to its wagon. Without it the unit
    // would not turn up in the wagon's UTI list, where a later test counts two rows.
    TELPCIMWagonUTI* AddUTI(TELPWagon* AWagon, int AKind, const QString& ANumber)
    {
        auto* u = new TELPCIMWagonUTI;
        u->SetMaster(AWagon);
        u->SetKind(AKind);
        u->SetNumber(ANumber);
        u->SetMass(2200);
        return u;
    }
    // A UTI letter: the first wagon carries two units, the second none
    // unless AllUTI.
    void UTINote(bool AllUTI)
    {
        // Both the shipment type and the wagon's own UTI value are set, since the grid's columns
        // depend on the two together. The two container numbers differ only in the last digit: the
        // first passes the check-digit test and the second fails it, which the error-style test
        // needs.
        Note()->ShipmentInfo()->SetShipmentType(stUTI);
        Wagon(0)->SetUTIValue(1);
        AddUTI(Wagon(0), 1, QStringLiteral("ABCU1234560"));
        AddUTI(Wagon(0), 1, QStringLiteral("ABCU1234561"));
        Wagon(1)->SetUTIValue(AllUTI ? 1 : 0);
        if (AllUTI)
            AddUTI(Wagon(1), 3, QStringLiteral("NACZEPA1"));
    }
    // Call this after the note has been prepared. It waits for the window to be exposed and then
    // handles pending events, because cell rectangles, mouse clicks and grabbed pictures need a
    // form that has been laid out.
    void Show(QSize ASize = QSize(1280, 560))
    {
        form = std::make_unique<TfELPCIMWagonsGrid>();
        form->SetWagonsViewModel(VM->Wagons());
        form->resize(ASize);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QCoreApplication::processEvents();
    }
    THbDBGridEh* Grid() const { return form->WagonsGrid(); }
    // Tests name columns by id and take the index from the form, so a reordered grid does not
    // break them. The index is also what the Qt calls for hidden sections, model indexes and
    // delegates expect.
    int Col(TELPWagonsGridColumnId AId) const { return form->Column(AId)->Index(); }
    bool Shown(TELPWagonsGridColumnId AId) const { return !Grid()->isColumnHidden(Col(AId)); }
    // Captions come in column index order, so a comparison with the result checks which columns
    // are visible and also their sequence.
    QStringList ShownCaptions() const
    {
        QStringList captions;
        for (int i = 0; i < Grid()->ColumnCount(); ++i)
            if (!Grid()->isColumnHidden(i))
                captions << Grid()->Column(i)->TitleCaption;
        return captions;
    }
    // The delegate is asked directly, without putting the grid into edit mode. A null result means
    // the cell offers no editor, which is how read-only cells are tested. The caller owns the
    // widget, although the viewport is its parent, so it must be released before the form. The
    // editor is not filled: a test that needs the cell's value calls setEditorData itself.
    std::unique_ptr<QWidget> EditorOf(TDBGridEh* AGrid, int ARow, int ACol)
    {
        QStyleOptionViewItem option;
        return std::unique_ptr<QWidget>(AGrid->itemDelegateForColumn(ACol)->createEditor(
            AGrid->viewport(), option, AGrid->model()->index(ARow, ACol)));
    }

    // The folder is deleted with this object, after TearDown has already released the form, the
    // view model and the container that worked on it.
    QTemporaryDir Dir;
    TFormatSettings Saved;
    IPtr<TELPCIMEditViewModel> VM;
    std::unique_ptr<TfELPCIMWagonsGrid> form;
};

TEST_F(cim_wagons_grid, TheFullNoteShowsItsBandsColumnsSumsAndTabs)
{
    Show();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("18./21.-25. Wagony"));
    // Both sides are brought to the same interface type before the pointers are compared, so this
    // checks for the very same object and not for an equal one.
    EXPECT_EQ(form->GetViewModel().get(), dynamic_cast<IELPCIMWagonEditVM*>(VM->Wagons().get()));
    TDBGridEhBands* bands = form->Bands();
    ASSERT_EQ(bands->Count(), 4);
    EXPECT_EQ((QStringList{bands->Caption(0), bands->Caption(1), bands->Caption(2), bands->Caption(3)}),
              (QStringList{"Wagon", "Towary", "ARC/MRN/Cło", "Pozycje"}));
    EXPECT_EQ(ShownCaptions(),
              (QStringList{"Lp.", "Ochronny", "Numer", "Osi", "Granica obciążenia", "Tara klienta", "Tara", "Masa netto",
                           "NHM", "NHM - nazwa", "ARC", "MRN - typ", "MRN - numer", "Kod", "Procedura celna - dane",
                           "Towary", "Przybory", "Masa przyborów", "Plomby"}))
        << "a CIM wagon shipment: no UTI columns, no \"Długość\"";
    // the bands' runs over the shown columns
    QStringList runs;
    // A run counts the columns from its first to its last index, so a hidden column inside it
    // counts as well. "Pozycje" gives 5 although only four of its captions are shown above:
    // Towary, Przybory, Masa przyborów and Plomby.
    for (const TGridBandSpan& s : bands->Spans())
        runs << bands->Caption(s.Band) + u':' + QString::number(s.Last - s.First + 1);
    // The first run is worked out from the column ids, from "Lp." to "Masa netto", so hidden
    // columns between the two do not upset it. The other bands are compared with fixed counts.
    EXPECT_EQ(runs.first(), QStringLiteral("Wagon")+u':'+QString::number(Col(wcMassNetto) - Col(wcRecNo) + 1));
    EXPECT_EQ(runs.mid(1), (QStringList{"Towary:2", "ARC/MRN/Cło:5", "Pozycje:5"}));

    // widths from the samples, at least the number's 120 and the MRN's 80
    EXPECT_GE(form->Column(wcNumber)->Width, 120);
    EXPECT_GE(form->Column(wcMRN)->Width, 80);
    // the cells: the number formatted, the MRN type by its name, counts
    EXPECT_EQ(Grid()->CellText(0, Col(wcNumber)), QStringLiteral("31-51-4561234-7"));
    EXPECT_EQ(Grid()->CellText(0, Col(wcCustomsCode)), QStringLiteral("10"));
    EXPECT_EQ(Grid()->CellText(0, Col(wcMRN)), QStringLiteral("26PL000001"));
    // the customs code's hint names its procedure
    {
        const QModelIndex index = Grid()->model()->index(0, Col(wcCustomsCode));
        const QRect cell = Grid()->visualRect(index);
        // The help event goes straight to the delegate, so no real mouse has to hover over the
        // cell. It needs the position twice, in the viewport for the cell and on the screen for
        // the tooltip.
        QHelpEvent help(QEvent::ToolTip, cell.center(), Grid()->viewport()->mapToGlobal(cell.center()));
        QStyleOptionViewItem option;
        option.rect = cell;
        EXPECT_TRUE(Grid()->itemDelegateForColumn(Col(wcCustomsCode))->helpEvent(&help, Grid(), option, index));
        EXPECT_EQ(QToolTip::text(), QStringLiteral("Wywóz stały"));
        // The tooltip text is shared by the whole application, so it is taken down before anything
        // else could read it.
        QToolTip::hideText();
    }

    TGridFooterSums* sums = form->FooterSums();
    EXPECT_EQ(sums->Text("Mass"), QStringLiteral("45\u00A0000"));
    EXPECT_EQ(sums->Text("MassDeclareByConsignor"), QStringLiteral("41\u00A0500"));
    EXPECT_EQ(sums->Text(form->Column(wcSealsCount)), QStringLiteral("2"));
    EXPECT_EQ(sums->Text(form->Column(wcProtectionCount)), QStringLiteral("2"));

    // actions, menus and the navigator's buttons with their texts
    form->UpdateActions();
    EXPECT_TRUE(form->Action(wgaExpandCommodity)->isEnabled());
    EXPECT_FALSE(form->Action(wgaExpandUTI)->isEnabled());
    EXPECT_EQ(form->Action(wgaMassCorrect)->toolTip(),
              QStringLiteral("Włączenie/wyłączenie automatycznej korekty mas wagonów.\nPrzy włączonej korekcie masy "
                             "mniejsze niż 10.000 kg są odpowiednio przeliczane na kilogramy."));
    EXPECT_EQ(form->CopyMenuButton()->toolTip(),
              QStringLiteral("Kopiowanie danych detali do kolejnych wagonów z dokumencie."));
    EXPECT_EQ(form->CollapseButton()->toolTip(), QStringLiteral("Zwinięcie wszystkich rozwiniętych wierszy tabeli"));
    EXPECT_EQ(form->CopyAction(wdkUTI)->toolTip(),
              QStringLiteral("Skopiowanie danych UTI z bieżącego wagonu do kolejnych wagonów w dokumencie."));
    EXPECT_EQ(form->CopyAllAction()->toolTip(),
              QStringLiteral("Skopiowanie danych wszystkich detali z bieżącego wagonu do kolejnych wagonów w dokumencie."));
    QStringList menu;
    // Separators have no text of their own and are written as "-", so the groups of the menu are
    // checked too. Only the first nine entries are compared, which leaves room for later ones.
    for (QAction* a : form->WagonsMenu()->actions())
        menu << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(menu.mid(0, 9),
              (QStringList{"Zwiń wszystkie", "Rozwiń wszystkie - towary", "Rozwiń wszystkie - UTI",
                           "Rozwiń wszystkie - przybory ładunkowe", "Rozwiń wszystkie - plomby", "-",
                           "Generuj plomby wagonów", "Usuń plomby przy wagonach", "-"}));

    // the commodities of wagon 1 on their tab, UTI hidden
    form->ExpandAll(wdkCommodity);
    QCoreApplication::processEvents();
    QTabWidget* tabs = form->Details()->DetailTabs(0);
    ASSERT_NE(tabs, nullptr);
    // The UTI tab is hidden and not removed, so all four tabs keep their positions and the wgl
    // constants stay valid as tab indexes whatever the shipment type.
    EXPECT_EQ((QStringList{tabs->tabText(0), tabs->tabText(1), tabs->tabText(2), tabs->tabText(3)}),
              (QStringList{"21.-25 &Towary/Opakowania", "21.-25. &UTI", "2&1. Przybory", "Plom&by"}));
    EXPECT_TRUE(tabs->isTabVisible(wglCommodity));
    EXPECT_FALSE(tabs->isTabVisible(wglUTI));
    EXPECT_EQ(tabs->currentIndex(), wglCommodity);
    TDBGridEh* goods = form->DetailGrid(0, wglCommodity);
    ASSERT_NE(goods, nullptr);
    EXPECT_EQ(goods->DataSource()->DataSet()->RecordCount(), 1);
    EXPECT_EQ(form->DetailNavigator(0, wglCommodity)->findChild<QToolButton*>(QStringLiteral("btnCopyDetails"))->toolTip(),
              QStringLiteral("Kopiowanie pozycji towarowych do kolejnych wagonów"));
    // The commodity grid has expandable rows of its own. Row 0 is opened on its first level, and
    // the guard below covers a view that does not exist, so the test fails with a message instead
    // of crashing.
    TGridDetailRows* nested = TGridDetailRows::Of(goods);
    ASSERT_NE(nested, nullptr);
    nested->RowExpand(0, 0);
    QCoreApplication::processEvents();
    auto* packages = nested->DetailView(0, 0) ? nested->DetailView(0, 0)->findChild<TDBGridEh*>() : nullptr;
    ASSERT_NE(packages, nullptr);
    EXPECT_EQ(packages->objectName(), QStringLiteral("gtvOpakowania"));
    EXPECT_EQ(packages->DataSource()->DataSet()->RecordCount(), 2);
    EXPECT_NE(GridViewColumnByFieldName(packages, QStringLiteral("CustomNameForeign")), nullptr);

    form->grab().save(QStringLiteral(CIM_FORMS_PNG_DIR "/cim_wagons_grid.png"));
}

TEST_F(cim_wagons_grid, ACUVNoteHidesProtectiveARCAndMRNTypeAndShowsTheLength)
{
    Show();
    EXPECT_FALSE(Shown(wcLoadLength));
    EXPECT_TRUE(Shown(wcProtective));
    // The kind is changed on the note while the form is open. The columns are checked once the
    // events have been handled, then the change is undone at the end to show that it works both
    // ways.
    Note()->ShipmentCIM()->SetKindCUV(true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Shown(wcProtective));
    EXPECT_FALSE(Shown(wcARC));
    EXPECT_FALSE(Shown(wcMRNType));
    EXPECT_TRUE(Shown(wcMRN));
    ASSERT_TRUE(Shown(wcLoadLength));
    EXPECT_EQ(Grid()->Column(Col(wcLoadLength))->TitleCaption, QStringLiteral("Długość"));
    // This sum comes from the first wagon alone: once that wagon is set to 16,52 below, the total
    // is 16,52 as well, so the second wagon adds nothing.
    EXPECT_EQ(form->FooterSums()->Text("Length"), QStringLiteral("7,50"));

    // "Długość" edits the wagon's exported length, up to 99,99
    TDataSet* ds = form->WagonsData();
    ds->First();
    // A refused value makes SetCellText return false and leaves its reason in LastEditError. The
    // message shows the typed 100 with two decimals, as 100,00.
    EXPECT_FALSE(Grid()->SetCellText(0, Col(wcLoadLength), QStringLiteral("100")));
    EXPECT_EQ(Grid()->LastEditError(),
              QStringLiteral("Przekroczona wartość długości wagonu: 100,00.\r\nMaksymalna dopuszczalna wartość długości to: 99,99."));
    // A refusal can leave the record in edit state. It is cancelled so that the next value starts
    // from the stored record and not from a half-finished edit.
    if (ds->State() != dsBrowse)
        ds->Cancel();
    ASSERT_TRUE(Grid()->SetCellText(0, Col(wcLoadLength), QStringLiteral("16,52")));
    // The wagon is read only after Post, which ends the edit and carries the value over to the
    // note.
    ds->Post();
    EXPECT_DOUBLE_EQ(Wagon(0)->Length(), 16.52);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->FooterSums()->Text("Length"), QStringLiteral("16,52"));

    Note()->ShipmentCIM()->SetKindCUV(false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Shown(wcProtective));
    EXPECT_FALSE(Shown(wcLoadLength));
}

TEST_F(cim_wagons_grid, AUTILetterShowsTheUTITabAndCustomsFollowTheUTIWagons)
{
    UTINote(false);
    Show();
    EXPECT_TRUE(Shown(wcUTI));
    EXPECT_TRUE(Shown(wcUTICount));
    EXPECT_FALSE(Shown(wcCommodityCount));
    EXPECT_TRUE(Shown(wcCustomsCode)) << "wagon 2 carries no UTI";
    // the customs cells of the UTI wagon are read-only (styled so), the other's take a list
    TDataSet* ds = form->WagonsData();
    // The data set is moved to the row whose editor is asked for, here and again with Next before
    // row 1, so the current wagon and the tested cell agree.
    ds->First();
    EXPECT_EQ(EditorOf(Grid(), 0, Col(wcCustomsCode)), nullptr);
    EXPECT_EQ(EditorOf(Grid(), 0, Col(wcCustomsData)), nullptr);
    ds->Next();
    std::unique_ptr<QWidget> customs = EditorOf(Grid(), 1, Col(wcCustomsCode));
    auto* combo = qobject_cast<QComboBox*>(customs.get());
    ASSERT_NE(combo, nullptr);
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    // The list opens with an empty entry, so a chosen code can be taken away again.
    EXPECT_EQ(items, (QStringList{"", "10 - Wywóz stały", "31 - Powrotny wywóz"}));
    ds->First();

    // wagon 1 opens on the UTI tab; wagon 2 alone keeps its commodities
    form->Details()->RowExpand(0, wglCommodity);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->Details()->RowActiveDetail(0), wglUTI);
    EXPECT_EQ(form->Details()->DetailTabs(0)->tabText(wglUTI), QStringLiteral("21.-25. &UTI"));
    TDBGridEh* units = form->DetailGrid(0, wglUTI);
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units->DataSource()->DataSet()->RecordCount(), 2);
    TGridDetailRows* nested = TGridDetailRows::Of(units);
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->LevelCaption(0), QStringLiteral("&Towary"));
    EXPECT_EQ(nested->LevelCaption(1), QStringLiteral("Plom&by"));
    form->Details()->RowExpand(1, wglCommodity);
    QCoreApplication::processEvents();
    // Opening wagon 2 has closed wagon 1, since only row 1 is left. Several rows can still be open
    // together after other actions, as the test of copied details shows with rows 0 and 1.
    EXPECT_EQ(form->Details()->ExpandedRows(), (QList<int>{1}));
    EXPECT_EQ(form->Details()->RowActiveDetail(1), wglCommodity);

    // the copy-column button is off on the last wagon
    Grid()->SetSelectedIndex(Col(wcAxis));
    ds->Last();
    form->UpdateActions();
    EXPECT_FALSE(form->CopyColumnButton()->isEnabled());
    ds->First();
    form->UpdateActions();
    EXPECT_TRUE(form->CopyColumnButton()->isEnabled());
}

TEST_F(cim_wagons_grid, WithEveryWagonCarryingUTITheCustomsColumnsGo)
{
    UTINote(true);
    Show();
    EXPECT_FALSE(Shown(wcCustomsCode));
    EXPECT_FALSE(Shown(wcCustomsData));
    form->UpdateActions();
    EXPECT_FALSE(form->Action(wgaExpandCommodity)->isEnabled());
    EXPECT_TRUE(form->Action(wgaExpandUTI)->isEnabled());
    // a wagon turning UTI-less brings them back
    Note()->ShipmentInfo()->SetShipmentType(stWagon);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Shown(wcCustomsCode));
    EXPECT_FALSE(Shown(wcUTI));
}

TEST_F(cim_wagons_grid, AxlesAndMassesAreCheckedAndCorrected)
{
    Show();
    TDataSet* ds = form->WagonsData();
    ds->First();
    // One axle is below the minimum of two named in the message, and the 2 typed next is the
    // smallest value that is taken.
    EXPECT_FALSE(Grid()->SetCellText(0, Col(wcAxis), QStringLiteral("1")));
    EXPECT_EQ(Grid()->LastEditError(),
              QStringLiteral("Nieprawidłowa wartość ilości osi wagonu: 1.\r\nMinimalna wymagana ilość osi to: 2"));
    if (ds->State() != dsBrowse)
        ds->Cancel();
    ASSERT_TRUE(Grid()->SetCellText(0, Col(wcAxis), QStringLiteral("2")));
    ds->Post();
    EXPECT_EQ(Wagon(0)->Axis(), 2);
    // a tare typed in tonnes is replaced while the correction is on, kept when off
    const int corrected = THbWagonMassCorrector().KorygujTare(23);
    ASSERT_NE(corrected, 23);
    ASSERT_TRUE(Grid()->SetCellText(0, Col(wcMass), QStringLiteral("23")));
    ds->Post();
    EXPECT_EQ(Wagon(0)->Mass(), corrected);
    // The correction is on when the form opens, so one trigger turns it off. The same typed 23 is
    // then stored as it is.
    form->Action(wgaMassCorrect)->trigger();
    ASSERT_TRUE(Grid()->SetCellText(0, Col(wcMass), QStringLiteral("23")));
    ds->Post();
    EXPECT_EQ(Wagon(0)->Mass(), 23);
}

// The detail lists' number columns refuse what their spin editors would not
// take: packages up to 99999, the loading tackle within its view-model's
// maxima, seals 1 to 999; the "Kod" titles of customs and tackle show
// their full names.
TEST_F(cim_wagons_grid, TheDetailListsNumberColumnsRefuseValuesOutOfTheirRangesAndShortCodesNameThemselves)
{
    Show();
    form->ExpandAll(wdkCommodity);
    QCoreApplication::processEvents();
    TDBGridEh* goods = form->DetailGrid(0, wglCommodity);
    ASSERT_NE(goods, nullptr);
    TGridDetailRows* nested = TGridDetailRows::Of(goods);
    ASSERT_NE(nested, nullptr);
    nested->RowExpand(0, 0);
    QCoreApplication::processEvents();
    TDBGridEh* packages = nested->DetailView(0, 0) ? nested->DetailView(0, 0)->findChild<TDBGridEh*>() : nullptr;
    ASSERT_NE(packages, nullptr);
    // The goods and package grids found above are still used in the table below, after the rows
    // have switched to other tabs. The form must therefore keep those grids alive when the active
    // tab changes.
    form->ExpandAll(wdkTechnicalProtection);
    QCoreApplication::processEvents();
    TDBGridEh* tackle = form->DetailGrid(0, wglTechnicalProtection);
    ASSERT_NE(tackle, nullptr);
    form->ExpandAll(wdkSeal);
    QCoreApplication::processEvents();
    TDBGridEh* seals = form->DetailGrid(0, wglSeal);
    ASSERT_NE(seals, nullptr);
    // the short "Kod" captions name their full meaning over the title
    EXPECT_EQ(Grid()->model()->headerData(Col(wcCustomsCode), Qt::Horizontal, Qt::ToolTipRole).toString(),
              QStringLiteral("Procedura celna - kod"));
    EXPECT_EQ(tackle->model()
                  ->headerData(GridViewColumnByFieldName(tackle, QStringLiteral("ProtectionCode"))->Index(), Qt::Horizontal,
                               Qt::ToolTipRole)
                  .toString(),
              QStringLiteral("Kod zabezpieczeń technicznych"));
    IPtr<IELPWagonTechnicalProtectionEditVM> tvm = VM->Wagons()->WagonDetailsTechnicalProtectionVM();
    ASSERT_TRUE(tvm);
    // The limit is read from the view model, so the tackle rows try one more than whatever the
    // maximum is at present.
    const QString maxAmount = QString::number(tvm->ItemMaxValueAmount());

    struct Case {
        TDBGridEh* grid;
        const char* field;
        QString typed;
        QString message;  // empty: taken
        // Compared only when the value was taken; the 0 in the refused rows plays no part.
        double stored;
    };
    // Limits are tried from both sides where it matters: packages refuse 100000 and take 99999,
    // seals refuse 1000 and 0 and take 999. A tackle count typed as "7,6" is stored as 7, so the
    // fraction is cut off and not rounded up to 8.
    const Case cases[] = {
        {packages, "Amount", "100000", "Przekroczona wartość w kolumnie Liczba: 100000.\r\nMaksymalna wartość to: 99999.", 0},
        {packages, "Amount", "99999", "", 99999},
        {tackle, "Amount", QString::number(tvm->ItemMaxValueAmount() + 1),
         "Przekroczona wartość w kolumnie Liczba: " + QString::number(tvm->ItemMaxValueAmount() + 1) +
             ".\r\nMaksymalna wartość to: " + maxAmount + ".",
         0},
        {tackle, "Amount", "0", "Nieprawidłowa wartość w kolumnie Liczba: 0.\r\nMinimalna wartość to: 1.", 0},
        {tackle, "Amount", "7,6", "", 7},
        {tackle, "MassItem", "-1", "Nieprawidłowa wartość w kolumnie Masa sztuki: -1.\r\nMinimalna wartość to: 0.", 0},
        {tackle, "MassItem", "12,5", "", 12.5},
        {tackle, "Mass", "-0,5", "Nieprawidłowa wartość w kolumnie Masa: -0,5.\r\nMinimalna wartość to: 0.", 0},
        {tackle, "Volume", "2,5", "", 2.5},
        {seals, "Amount", "1000", "Przekroczona wartość w kolumnie Liczba: 1000.\r\nMaksymalna wartość to: 999.", 0},
        {seals, "Amount", "0", "Nieprawidłowa wartość w kolumnie Liczba: 0.\r\nMinimalna wartość to: 1.", 0},
        {seals, "Amount", "999", "", 999},
    };
    for (const Case& c : cases) {
        TColumnEh* col = GridViewColumnByFieldName(c.grid, QString::fromLatin1(c.field));
        ASSERT_NE(col, nullptr) << c.field;
        TDataSet* ds = c.grid->DataSource()->DataSet();
        // Each case starts on the first record again, so that the current record is the one shown
        // in row 0, where the text is typed.
        ds->First();
        const bool ok = c.grid->SetCellText(0, col->Index(), c.typed);
        EXPECT_EQ(ok, c.message.isEmpty()) << c.grid->objectName().toStdString() << ' ' << c.field << ' '
                                           << c.typed.toStdString();
        if (!ok) {
            EXPECT_EQ(c.grid->LastEditError(), c.message);
        }
        if (ds->State() != dsBrowse)
            ok ? ds->Post() : ds->Cancel();
        if (ok) {
            EXPECT_DOUBLE_EQ(col->Field->AsFloat(), c.stored) << c.field;
        }
    }
}

TEST_F(cim_wagons_grid, TheCommodityRowsAreTwoLinesAlignedInWidth)
{
    Show();
    form->ExpandAll(wdkCommodity);
    QCoreApplication::processEvents();
    auto* goods = dynamic_cast<THbDBGridEh*>(form->DetailGrid(0, wglCommodity));
    ASSERT_NE(goods, nullptr);
    TColumnEh* nhm = GridViewColumnByFieldName(goods, QStringLiteral("NHM"));
    TColumnEh* sensitive = GridViewColumnByFieldName(goods, QStringLiteral("SensitiveNumber"));
    TColumnEh* foreign = GridViewColumnByFieldName(goods, QStringLiteral("NHMNameForeign"));
    ASSERT_TRUE(nhm && sensitive && foreign);
    EXPECT_EQ(sensitive->TitleCaption, QStringLiteral("Nr towaru wrażliwego"));
    EXPECT_EQ(foreign->TitleCaption, QStringLiteral("NHM - nazwa j. niemiecki"));
    // A second-line column is hidden as a grid section, yet it still has its data and text. That
    // is why CellText below can read it.
    EXPECT_TRUE(goods->isColumnHidden(sensitive->Index())) << "drawn under its first-line column";
    EXPECT_EQ(goods->CellText(0, sensitive->Index()), QStringLiteral("S-1"));
    EXPECT_EQ(goods->CellText(0, foreign->Index()), QStringLiteral("Steinkohle"));
    EXPECT_EQ(goods->verticalHeader()->defaultSectionSize(), 2 * Grid()->verticalHeader()->defaultSectionSize());
    // widening "NHM" widens the cell under it
    goods->horizontalHeader()->resizeSection(nhm->Index(), nhm->Width + 40);
    QCoreApplication::processEvents();
    EXPECT_EQ(sensitive->Width, goods->horizontalHeader()->sectionSize(nhm->Index()));

    // a double click on the lower line edits the sensitive-goods number in
    // place, with the foreign keyboard; a Polish text's editor with the Polish one
    TQDDocumentEditKeyboardFactory keyboards(IPtr<IHbEditKeyboardFactory>(new THbEditKeyboardFactory));
    IPtr<IQDDocumentEditKeyboard> keyboard = keyboards.Produce(kbGerman, kmAuto);
    form->PrepareKeyboard(keyboard);
    // Polish is set first, so finding German later proves that opening the second-line editor
    // switched the keyboard.
    keyboard->ChangeKeyboardAuto(kbPolish);
    goods->DataSource()->DataSet()->First();
    const QRect cell = goods->visualRect(goods->model()->index(0, nhm->Index()));
    // Three quarters of the row height is the middle of the lower line. In a row 40 pixels high
    // that is 30 pixels down, with the lower line running from 20 to 40.
    const QPoint lower(cell.center().x(), cell.top() + goods->verticalHeader()->defaultSectionSize() * 3 / 4);
    QTest::mouseDClick(goods->viewport(), Qt::LeftButton, Qt::NoModifier, lower);
    auto* second = goods->viewport()->findChild<QLineEdit*>(QStringLiteral("edSecondLine"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->text(), QStringLiteral("S-1"));
    EXPECT_EQ(keyboard->EditKeyboard()->GetKeyboard(), kbGerman);
    // The editor has to lie in the lower half of the row; the one pixel allows for rounding when
    // the height is halved.
    EXPECT_GE(second->geometry().top(), cell.top() + goods->verticalHeader()->defaultSectionSize() / 2 - 1);
    second->selectAll();
    QTest::keyClicks(second, QStringLiteral("S-77"));
    QTest::keyClick(second, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(Wagon(0)->Commodity().value(0)->SensitiveNumber(), QStringLiteral("S-77"));
    // Plain event processing need not carry out deferred deletions, so they are sent explicitly.
    // Otherwise the closed editor could still be found among the viewport's children.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(goods->viewport()->findChildren<QLineEdit*>(QStringLiteral("edSecondLine")).size(), 0) << "gone when done";
    // Creating the editor is enough to switch the keyboard, which the next line checks. The widget
    // itself is released at the end of this statement.
    EXPECT_NE(EditorOf(goods, 0, GridViewColumnByFieldName(goods, QStringLiteral("NHMName"))->Index()), nullptr);
    EXPECT_EQ(keyboard->EditKeyboard()->GetKeyboard(), kbPolish);
    // "RID - nazwa w języku niemieckim" is read-only: no editor under "RID - nazwa"
    TColumnEh* ridName = GridViewColumnByFieldName(goods, QStringLiteral("RIDName"));
    const QRect ridCell = goods->visualRect(goods->model()->index(0, ridName->Index()));
    QTest::mouseDClick(goods->viewport(), Qt::LeftButton, Qt::NoModifier,
                       QPoint(ridCell.center().x(), lower.y()));
    QCoreApplication::processEvents();
    EXPECT_EQ(goods->viewport()->findChildren<QLineEdit*>(QStringLiteral("edSecondLine")).size(), 0);
    form->grab().save(QStringLiteral(CIM_FORMS_PNG_DIR "/cim_wagons_grid_goods.png"));
}

// The line editor open on a grid's focused cell, if any.
QLineEdit* OpenEditor(TDBGridEh* AGrid)
{
    const QRect cell = AGrid->visualRect(AGrid->currentIndex());
    // An editor may sit inside a composite widget, and its geometry is then relative to that
    // parent. The cell is shifted into the same coordinates: with the parent at (100, 40) in the
    // viewport, a cell at (100, 40) becomes (0, 0) and meets a line edit placed there.
    for (QLineEdit* e : AGrid->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible() && e->geometry().intersects(cell.translated(-e->parentWidget()->mapTo(AGrid->viewport(), QPoint()))))
            return e;
    return nullptr;
}

TEST_F(cim_wagons_grid, AnAppendedCommodityAsksForItsNHMAndFocusesTheNetMass)
{
    Show();
    QStringList asked;
    // The callback stands in for the choice window. It notes which dictionary and field were asked
    // for, passes on a ready choice and returns true for "chosen"; returning false, as at the end
    // of the test, means cancelled.
    form->SetPickList([&](const QString& AId, const QString& AField, const QString&, const auto& AChosen) {
        asked << AId + u'/' + AField;
        carriertest::ChooseNHMGoods(AChosen);
        return true;
    });
    // Row 1 is the wagon without commodities, so the count of 1 below is the new row alone.
    form->DetailAppend(1, wglCommodity);
    EXPECT_EQ(asked, QStringList{"nTowaryNHM/nhm_numer"});
    TDBGridEh* goods = form->DetailGrid(1, wglCommodity);
    ASSERT_NE(goods, nullptr);
    EXPECT_EQ(goods->SelectedColumn()->FieldName, QStringLiteral("MassDeclareByConsignor"))
        << "after the choice the focus lands on \"Masa netto\"";
    EXPECT_EQ(Wagon(1)->CommodityDetailsCount(), 1);
    QCoreApplication::processEvents();
    EXPECT_NE(OpenEditor(goods), nullptr) << "and its editor opens";

    // the NHM button of a stored commodity: "Masa netto" opens with its text selected
    form->ExpandAll(wdkCommodity);
    QCoreApplication::processEvents();
    TDBGridEh* first = form->DetailGrid(0, wglCommodity);
    ASSERT_NE(first, nullptr);
    const int nhmCol = GridViewColumnByFieldName(first, QStringLiteral("NHM"))->Index();
    // The selection starts on the NHM column, so finding it on the net mass afterwards shows that
    // the choice moved it.
    first->SetSelectedIndex(nhmCol);
    QStyleOptionViewItem option;
    std::unique_ptr<QWidget> button(
        first->itemDelegateForColumn(nhmCol)->createEditor(first->viewport(), option, first->model()->index(0, nhmCol)));
    ASSERT_NE(button, nullptr);
    button->findChild<QToolButton*>(QStringLiteral("btnPick"))->click();
    // The editor made by hand is removed before the viewport is searched, which leaves only what
    // the grid opened by itself.
    button.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(first->SelectedColumn()->FieldName, QStringLiteral("MassDeclareByConsignor"));
    QLineEdit* mass = OpenEditor(first);
    ASSERT_NE(mass, nullptr);
    // Checked first because an empty editor would also have its selected text equal to its text.
    EXPECT_FALSE(mass->text().isEmpty());
    EXPECT_EQ(mass->selectedText(), mass->text()) << "typed over at once";

    // a cancelled choice takes the new row back
    form->SetPickList([](const QString&, const QString&, const QString&, const auto&) { return false; });
    form->DetailAppend(1, wglCommodity);
    EXPECT_EQ(Wagon(1)->CommodityDetailsCount(), 1);
}

TEST_F(cim_wagons_grid, TheRIDClearButtonClearsCodeAndNames)
{
    TELPCIMWagonCommodity* goods0 = Wagon(0)->Commodity().value(0);
    ASSERT_NE(goods0, nullptr);
    // All three values are filled before the form opens, so each of the empty checks at the end
    // shows something that the button cleared.
    goods0->SetRID_Id(QStringLiteral("1234"));
    goods0->SetRIDCode(QStringLiteral("UN 1202"));
    goods0->SetRIDName(QStringLiteral("Olej napędowy"));
    Show();
    form->ExpandAll(wdkCommodity);
    QCoreApplication::processEvents();
    TDBGridEh* goods = form->DetailGrid(0, wglCommodity);
    ASSERT_NE(goods, nullptr);
    std::unique_ptr<QWidget> rid = EditorOf(goods, 0, GridViewColumnByFieldName(goods, QStringLiteral("RID_Id"))->Index());
    ASSERT_NE(rid, nullptr);
    auto* clear = rid->findChild<QToolButton*>(QStringLiteral("btnClear"));
    ASSERT_NE(clear, nullptr);
    clear->click();
    EXPECT_TRUE(goods0->RID_Id().isEmpty());
    EXPECT_TRUE(goods0->RIDCode().isEmpty());
    EXPECT_TRUE(goods0->RIDName().isEmpty());
}

TEST_F(cim_wagons_grid, AUnitsNumberFollowsItsKindAndItsLengthCodesTheKind)
{
    UTINote(false);
    Show();
    form->ExpandAll(wdkUTI);
    QCoreApplication::processEvents();
    TDBGridEh* units = form->DetailGrid(0, wglUTI);
    ASSERT_NE(units, nullptr);
    const int number = GridViewColumnByFieldName(units, QStringLiteral("Number"))->Index();
    const int lengthCol = GridViewColumnByFieldName(units, QStringLiteral("CodeLength"))->Index();
    IPtr<IELPWagonUTIEditVM> uti = VM->Wagons()->WagonDetailsUTIVM();
    ASSERT_TRUE(uti);
    units->DataSource()->DataSet()->First();
    std::unique_ptr<QWidget> editor = EditorOf(units, 0, number);
    // findChild looks only below a widget and never at the widget itself. The cast that follows
    // covers an editor that is a plain line edit.
    auto* line = editor ? editor->findChild<QLineEdit*>() : nullptr;
    if (!line)
        line = qobject_cast<QLineEdit*>(editor.get());
    ASSERT_NE(line, nullptr);
    // EditorOf only creates the editor, so the data is loaded here. The maximum length is compared
    // after that, with the limit for kind 1, the kind of both units.
    units->itemDelegateForColumn(number)->setEditorData(editor.get(), units->model()->index(0, number));
    ASSERT_GT(uti->UTINumberMaxLength(1), 0);
    EXPECT_EQ(line->maxLength(), uti->UTINumberMaxLength(1)) << "a container's number has its fixed length";
    // Fifteen characters are offered; a line edit cuts text set from code to its maximum length as
    // well.
    line->setText(QStringLiteral("ABCU12345601234"));
    EXPECT_LE(line->text().size(), uti->UTINumberMaxLength(1));
    editor.reset();
    // a wrong check digit (the second unit's) draws the number in the error style
    ASSERT_TRUE(uti->NumberCorrect(1, QStringLiteral("ABCU1234560")));
    ASSERT_FALSE(uti->NumberCorrect(1, QStringLiteral("ABCU1234561")));
    TDocumentCellStyle error;
    TDocumentsViewInfo().PrepareStyle(error, dkUTINumberError);
    // The style may colour the text or only the background; whichever it sets is the colour looked
    // for in the picture.
    const QColor want = error.TextColor.isValid() ? error.TextColor : error.Color;
    units->clearFocus();
    const QImage img = units->grab().toImage();
    // Counts the pixels of exactly the error colour in one cell. The picture covers the whole
    // grid, so the cell is moved from viewport to grid coordinates, and a one-pixel margin keeps
    // the grid lines out. The height is limited to that of a normal row.
    auto hits = [&](int ARow) {
        const QRect cell = units->visualRect(units->model()->index(ARow, number))
                               .translated(units->viewport()->geometry().topLeft());
        int n = 0;
        for (int x = cell.left() + 1; x < cell.right(); ++x)
            for (int y = cell.top() + 1; y < cell.top() + units->verticalHeader()->defaultSectionSize() - 1; ++y)
                n += img.pixelColor(x, y) == want;
        return n;
    };
    EXPECT_EQ(hits(0), 0);
    // Smoothed letters hold few pixels of the pure colour, so a small number is enough, but more
    // than a stray one is asked for.
    EXPECT_GT(hits(1), 5);

    std::unique_ptr<QWidget> lengths = EditorOf(units, 0, lengthCol);
    auto* combo = qobject_cast<QComboBox*>(lengths.get());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 3);
    // The list is narrowed when the popup opens and not when the editor is created, so the count
    // has to be read before, during and after.
    combo->showPopup();
    EXPECT_EQ(combo->count(), 2) << "a container's length codes only";
    combo->hidePopup();
    EXPECT_EQ(combo->count(), 3) << "all again after closing";
    form->grab().save(QStringLiteral(CIM_FORMS_PNG_DIR "/cim_wagons_grid_uti.png"));
}

TEST_F(cim_wagons_grid, CopiedDetailsShowExpandedOnceTheCurrentEventEnds)
{
    Show();
    TDataSet* ds = form->WagonsData();
    ds->First();
    // Whether copying is allowed depends on the current wagon, so the actions are updated after
    // moving to the first one.
    form->UpdateActions();
    ASSERT_TRUE(form->CopyAction(wdkCommodity)->isEnabled());
    form->CopyAction(wdkCommodity)->trigger();
    EXPECT_EQ(Wagon(1)->CommodityDetailsCount(), 1) << "wagon 2 had none: copied without asking";
    EXPECT_TRUE(form->Details()->ExpandedRows().isEmpty()) << "not within the click";
    QCoreApplication::processEvents();
    // Both the source and the target row are open now, which the copying put off until the events
    // were handled. Code that needs the detail grid of the target must wait for this as well.
    EXPECT_EQ(form->Details()->ExpandedRows(), (QList<int>{0, 1}));
    EXPECT_EQ(form->Details()->RowActiveDetail(1), wglCommodity);
    // RecNo counts from one while grid rows count from zero, so record 1 is row 0.
    EXPECT_EQ(ds->RecNo(), 1) << "back on the source wagon";
    TDBGridEh* copied = form->DetailGrid(1, wglCommodity);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->DataSource()->DataSet()->RecordCount(), 1);
}

} // namespace
