// The domestic wagons grid as the user sees it, offscreen over notes made
// in code: bands and column captions, the goods tab of each wagon (UTI or
// commodities, never both), the shipment-type switch, the footer sums,
// refused values with their texts, the error style and icons, enabled
// actions and buttons, and a cancelled pick-list taking its new row back.
// The two-wagon UTI note is grabbed to CARV_GRAB_DIR for a look.

#include "documents/edit/widgets/uDocumentUI.GridDetails.h"
#include "documents/edit/widgets/uDocumentUI.GridFooter.h"
#include "documents/edit/widgets/uDocumentUI.GridUtils.h"
#include "enote/editor/ELPWorkbookFixture.h"
#include "enote/editor/uELPCountryVM.Objects.h"
#include "enote/editor/widgets/uELPEditorWidgets.Registrations.h"
#include "platform/di/Container.h"
#include "enote/service/CarrierDictionaries.h"
#include "enote/service/ProfileFolders.h"
#include "enote/service/HbELPPKPCargo.Api.Intf.h"
#include "enote/service/HbELPPKPCargo.Registrations.h"
#include "enote/editor/HbELPPKPCargoUI.Factories.h"
#include "framework/HbADConnManagerIniFile.h"
#include "platform/rtl/DateTime.h"
#include <QComboBox>
#include <QTemporaryDir>
#include "enote/editor/widgets/uDocumentUI.Settings.h"
#include "enote/editor/widgets/ufELPCountryWagonsGrid.h"
#include "framework/ui/HbDbGridEhDecorators.h"
#include "documents/edit/widgets/uDocumentEdit.Registrations.h"
#include "documents/edit/widgets/uDocumentEdit.SealsClearParams.h"
#include "documents/edit/widgets/uDocumentEdit.SealsGenerateParams.h"
#include "enote/editor/uELPCommon.Factories.h"
#include "framework/ui/HbDialogs.h"
#include "framework/ui/cxEdits.h"
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include "framework/HbTrainUtils.h"
#include "framework/ui/HbActnList.h"
#include "framework/ui/grid/DBGridEhBands.h"
#include "framework/ui/grid/HbDBGridEH.h"
#include "platform/db/MemTable.h"
#include "platform/rtl/Format.h"
#include <QLineEdit>
#include <QApplication>
#include <QHeaderView>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

// Drives the domestic wagons form over a note built in code and checks both what it shows and what
// it writes back. A test fills the note, wraps it in a view-model, gives that to the form and
// waits for the window, mostly through the fixture's Show. Input then goes in through cell texts,
// delegate editors, datasets or actions, and results are read from the grid, the detail grids
// under its rows, the footer sums and the note's own objects. The service container and the format
// settings are shared by the whole process, so the fixture sets them up before each test and
// clears or restores them after it.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& AText, std::ostream* AOut) { *AOut << AText.toStdString(); }
// GoogleTest finds PrintTo by the namespace of its argument, so the printer above has to stand
// where QString is declared, which is Qt's own namespace when Qt is built with one.
QT_END_NAMESPACE

namespace {

// Makes the application on the first call and returns the same one later. The result is null when
// the process already runs a plain QCoreApplication, which SetUp catches before any widget is
// made.
QApplication* WagonsApp()
{
    if (!QCoreApplication::instance()) {
        // Qt picks its platform plugin while the application is constructed, so the variable has
        // to be set before that.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // The application goes on using argc and argv after this function returns, hence static
        // storage.
        static int argc = 1;
        static char name[] = "test_enote_editor_widgets";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    return qobject_cast<QApplication*>(QCoreApplication::instance());
}

// Holds one note, with one view-model and one form over it, for the length of a test. The Add
// helpers build the note, Show puts the form over it, and TearDown takes everything apart in the
// reverse direction.
class WagonsGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WagonsApp());
        // the model's classes and the views' styles, as the program registers them
        GlobalContainer().Clear();
        // The container was emptied just before, so registrations left by an earlier test cannot
        // mix with these.
        elpfixture::RegisterStore();
        RegisterELPEditorWidgetsTypes();
        // The settings are copied before they are overwritten, so TearDown can give later tests
        // the ones found here. The Polish ones decide the expected texts, such as a decimal comma
        // in "29,00".
        Saved = FormatSettings();
        FormatSettings() = TFormatSettings::Polish();
    }
    void TearDown() override
    {
        // The form goes first because it holds the view-model, then the view-model cleans up and
        // is let go, and the container is emptied last. A test that ended before Show leaves no
        // view-model, hence the check.
        form.reset();
        if (vm)
            vm->CleanUpReferences();
        vm = nullptr;
        FormatSettings() = Saved;
        GlobalContainer().Clear();
    }
    // Adds a wagon with fixed measures, on which the expected sums rest: two such wagons give 8
    // axles, a tare of 47000 and a length of 29. The returned pointer lets a test add details or
    // read the wagon after an edit.
    TELPCountryWagon* AddWagon(const QString& ANumber, int AUTI = 0)
    {
        auto* w = new TELPCountryWagon;
        w->SetNumber(ANumber);
        // The number is taken before the wagon joins the list, so the first wagon gets 0 + 1 = 1
        // and the order ids run on without gaps.
        w->SetOrderId(Note.WagonsList().Count() + 1);
        w->SetUTIValue(AUTI);
        w->SetAxis(4);
        w->SetMass(23500);
        w->SetMaxWeight(60.0);
        w->SetLoadLength(14.5);
        Note.WagonsList().Add(w);
        return w;
    }
    // Setting the master is the only step that ties the unit to its wagon; nothing is added to a
    // list here. The tests' unit counts depend on that link.
    TELPCountryWagonUTI* AddUTI(TELPCountryWagon* AWagon, const QString& ANumber, int AMass)
    {
        auto* u = new TELPCountryWagonUTI;
        u->SetMaster(AWagon);
        u->SetNumber(ANumber);
        u->SetMass(AMass);
        return u;
    }
    // As with units, the master ties the commodity to its wagon. The mass goes in as the
    // consignor's declared one, the figure that the wagon's net mass sums, and the name is the
    // same whatever NHM code is passed.
    TELPCountryWagonCommodity* AddCommodity(TELPCountryWagon* AWagon, const QString& ANHM, int AMass)
    {
        auto* c = new TELPCountryWagonCommodity;
        c->SetMaster(AWagon);
        c->SetNHM(ANHM);
        c->SetNHMName(QStringLiteral("Węgiel kamienny"));
        c->SetMassDeclareByConsignor(AMass);
        return c;
    }
    // The 11 digits with the check digit that makes them a valid wagon number.
    static QString ValidNumber(const QString& AFirst11)
    {
        // Tries the last digits 0 to 9 in turn and returns the first number that the check
        // accepts, so tests need not carry worked-out digits.
        for (int d = 0; d < 10; ++d)
            if (CyfraPoprawna(AFirst11 + QString::number(d)))
                return AFirst11 + QString::number(d);
        // When no digit fits, the number still comes back with 12 characters, ending in 0, and the
        // caller gets no sign of it.
        return AFirst11 + u'0';
    }
    // The form over the note, shown at a fixed size.
    void Show(QSize ASize = QSize(1100, 520))
    {
        // The four empty arguments are the factories of the seal processes, so a test that
        // generates or clears seals builds its own view-model instead of calling Show. The
        // view-model gets the address of the note, and so sees later changes to it.
        vm = IPtr<TELPCountryWagonsEditVM>(new TELPCountryWagonsEditVM(
            &Note, nullptr, {}, {}, {}, {}, IPtr<IHbWagonMassCorrector>(new THbWagonMassCorrector), nullptr, nullptr,
            nullptr));
        form = std::make_unique<TfELPCountryWagonsGrid>();
        form->SetViewModel(IPtr<IELPWagonsEditVM>(vm));
        form->resize(ASize);
        form->show();
        // Geometry and pixels can be relied on only once the window is exposed, and the pending
        // events after it let the layout settle.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QCoreApplication::processEvents();
    }
    THbDBGridEh* Grid() const { return form->WagonsGrid(); }
    // Turns a column id into the column's index in the grid, which the model, the delegates and
    // the cell texts work with. Captions would not do as keys, since "UTI" heads two columns.
    int Col(TELPWagonsGridColumnId AId) const { return form->Column(AId)->Index(); }
    // The two-wagon UTI note: wagon 1 carries two units, wagon 2 one.
    void TwoWagonUTINote()
    {
        Note.ShipmentInfo()->SetShipmentType(stUTI);
        // The first number is written out because a test compares its displayed form, while the
        // second only has to be valid and different.
        TELPCountryWagon* a = AddWagon(QStringLiteral("315145678902"), 1);
        TELPCountryWagon* b = AddWagon(ValidNumber(QStringLiteral("31514567891")), 1);
        TELPCountryWagonUTI* first = AddUTI(a, QStringLiteral("ABCU1234560"), 2200);
        // Only the first unit gets a commodity, so the note holds both a unit whose net mass comes
        // from its goods and one whose mass may be typed.
        auto* goods = new TELPCountryWagonUTICommodity;
        goods->SetMaster(first);
        goods->SetNHM(QStringLiteral("27011200"));
        goods->SetMassDeclareByConsignor(18000);
        AddUTI(a, QStringLiteral("ABCU1234561"), 2300);
        AddUTI(b, QStringLiteral("ABCU1234562"), 2100);
        // Seal counts of 2 and 1 make the footer's 3, just as the two units and one unit do.
        a->SealsAdd(QStringLiteral("PL 1"), 2, QString());
        b->SealsAdd(QStringLiteral("PL 2"), 1, QString());
    }

    // The carrier's dictionaries of a profile in AProfile: two UTI kinds
    // (1 "Kontener", 3 "Naczepa") and three length codes (22, 42 of kind 1,
    // L1 of kind 3), registered as the program does.
    static void CarrierDictionaries(const QString& AProfile)
    {
        // Registration has to come first, because the next line resolves the update service from
        // the container and stores the rows through it. SetUp empties the container, so a test
        // calls this after it and before Show.
        carriertest::RegisterCarrierDictionaries(AProfile);
        carriertest::StoreUTIDictionaries(GlobalContainer().Resolve<IELPDictionariesDataUpdate>());
    }

    TFormatSettings Saved;
    // Declared before the view-model and the form, the note is destroyed after them, which matters
    // because the view-model holds its address.
    TELPCountryData Note;
    IPtr<TELPCountryWagonsEditVM> vm;
    std::unique_ptr<TfELPCountryWagonsGrid> form;
};

TEST_F(WagonsGrid, ATwoWagonUTINoteShowsTheUTIColumnsTheUTITabAndTheSums)
{
    TwoWagonUTINote();
    Show();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("12.-14. Wagony"));
    TDBGridEhBands* bands = form->Bands();
    ASSERT_EQ(bands->Count(), 3);
    EXPECT_EQ(bands->Caption(0), QStringLiteral("Wagon"));
    EXPECT_EQ(bands->Caption(1), QStringLiteral("Towary"));
    EXPECT_EQ(bands->Caption(2), QStringLiteral("Pozycje"));
    // Hidden columns are left out, so the list holds what the user reads from left to right, and
    // both a missing column and a changed order fail the comparison.
    QStringList captions;
    for (int i = 0; i < Grid()->ColumnCount(); ++i)
        if (!Grid()->isColumnHidden(i))
            captions << Grid()->Column(i)->TitleCaption;
    EXPECT_EQ(captions, (QStringList{"Lp.", "Ochronny", "UTI", "Numer", "Osi", "Granica obciążenia", "Długość",
                                     "Tara klienta", "Tara", "Masa netto", "NHM", "NHM - nazwa", "UTI", "Przybory",
                                     "Masa przyborów", "Plomby"}))
        << "the UTI columns of a UTI shipment, no \"Towary\" count";

    // every wagon carries UTI: no commodities to expand, UTI can
    form->UpdateActions();
    EXPECT_FALSE(form->Action(wgaExpandCommodity)->isEnabled());
    EXPECT_TRUE(form->Action(wgaExpandUTI)->isEnabled());
    EXPECT_EQ(form->Action(wgaExpandUTI)->text(), QStringLiteral("Rozwiń wszystkie - UTI"));
    EXPECT_EQ(form->Action(wgaExpandUTI)->toolTip(), QStringLiteral("Rozwinięcie list detali z danymi jednostek UTI."));
    EXPECT_TRUE(form->Action(wgaSealsGenerate)->isEnabled());
    EXPECT_FALSE(form->Action(wgaCollapseAll)->isEnabled());

    form->Action(wgaExpandUTI)->trigger();
    QCoreApplication::processEvents();
    TGridDetailRows* details = form->Details();
    // Rows count from 0 here, so wagon 1 is row 0.
    EXPECT_EQ(details->ExpandedRows(), (QList<int>{0, 1}));
    QTabWidget* tabs = details->DetailTabs(0);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), QStringLiteral("13. &UTI"));
    EXPECT_FALSE(tabs->isTabVisible(wglCommodity)) << "never both goods tabs";
    TDBGridEh* utis = form->DetailGrid(0, wglUTI);
    ASSERT_NE(utis, nullptr);
    // Each detail grid shows the units of its own row's wagon: 2 for the first and 1 for the
    // second, out of 3 in the note.
    EXPECT_EQ(utis->DataSource()->DataSet()->RecordCount(), 2) << "only wagon 1's units";
    EXPECT_EQ(form->DetailGrid(1, wglUTI)->DataSource()->DataSet()->RecordCount(), 1);
    // the second wagon's copy button has no wagon after it
    EXPECT_FALSE(form->DetailNavigator(1, wglUTI)->findChild<QToolButton*>(QStringLiteral("btnCopyDetails"))->isEnabled());
    EXPECT_TRUE(form->DetailNavigator(0, wglUTI)->findChild<QToolButton*>(QStringLiteral("btnCopyDetails"))->isEnabled());

    // a unit's own commodities and seals on its nested tabs
    TGridDetailRows* nested = TGridDetailRows::Of(utis);
    ASSERT_NE(nested, nullptr);
    ASSERT_EQ(nested->LevelCount(), 2);
    EXPECT_EQ(nested->LevelCaption(0), QStringLiteral("&Towary"));
    EXPECT_EQ(nested->LevelCaption(1), QStringLiteral("Plom&by"));
    nested->RowExpand(0, 0);
    // The view may be missing, and the condition turns that into a null grid which the next check
    // reports, where a plain call would crash.
    auto* utiGoods = nested->DetailView(0, 0) ? nested->DetailView(0, 0)->findChild<TDBGridEh*>() : nullptr;
    ASSERT_NE(utiGoods, nullptr);
    EXPECT_EQ(utiGoods->DataSource()->DataSet()->RecordCount(), 1) << "the first unit's commodity";
    nested->RowCollapse(0);
    // a unit with commodities takes no typed net mass, one without does
    {
        // The grid edits the current record only, so the dataset is moved to the record whose row
        // is asked for. Row 0 has goods and gets no editor, and row 1 has none and gets one.
        TDataSet* units = utis->DataSource()->DataSet();
        const int netto = GridViewColumnByFieldName(utis, QStringLiteral("MassDeclaredByConsignor"))->Index();
        QStyleOptionViewItem option;
        units->First();
        // The delegates are asked directly, outside the view's own editing, so the test owns the
        // editor and frees it at the end of the block.
        std::unique_ptr<QWidget> none(utis->itemDelegateForColumn(netto)->createEditor(
            utis->viewport(), option, utis->model()->index(0, netto)));
        EXPECT_EQ(none, nullptr);
        units->Next();
        std::unique_ptr<QWidget> typed(utis->itemDelegateForColumn(netto)->createEditor(
            utis->viewport(), option, utis->model()->index(1, netto)));
        EXPECT_NE(typed, nullptr);
        units->First();
    }

    // only wagon 1 open, on "13. &UTI", for the picture
    form->Details()->RowCollapse(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(details->ExpandedRows(), (QList<int>{0}));
    EXPECT_TRUE(form->Action(wgaCollapseAll)->isEnabled());

    // The figures follow from the fixture's wagons: 4 + 4 axles, 23500 + 23500 of tare, 14.5 +
    // 14.5 of length, 2 + 1 seals and 2 + 1 units. Thousands are parted by a no-break space, so a
    // plain space in the expected text would not match.
    TGridFooterSums* sums = form->FooterSums();
    EXPECT_EQ(sums->Text("Axis"), QStringLiteral("8"));
    EXPECT_EQ(sums->Text("Mass"), QStringLiteral("47\u00A0000"));
    EXPECT_EQ(sums->Text("LoadLength"), QStringLiteral("29,00"));
    EXPECT_EQ(sums->Text(form->Column(wcSealsCount)), QStringLiteral("3"));
    EXPECT_EQ(sums->Text(form->Column(wcUTICount)), QStringLiteral("3"));
    // The sum has to reach the column's own footer as well, not just the object that works it out.
    EXPECT_EQ(Grid()->Column(Col(wcUTICount))->Footer.Value, QStringLiteral("3"));
    // The note keeps the 12 bare digits, and the cell groups them as 2, 2, 7 and 1.
    EXPECT_EQ(Grid()->CellText(0, Col(wcNumber)), QStringLiteral("31-51-4567890-2"));

    const QImage img = form->grab().toImage();
    // Pictures are written only when the variable names a folder, and the result of the test does
    // not depend on it.
    const QString dir = qEnvironmentVariable("CARV_GRAB_DIR");
    if (!dir.isEmpty())
        img.save(dir + QStringLiteral("/domestic_wagons_grid_uti.png"));
    // the open row's tabs stand under wagon 1's cells
    EXPECT_EQ(tabs->geometry().top(), Grid()->verticalHeader()->sectionViewportPosition(0) +
                                          Grid()->verticalHeader()->defaultSectionSize());
    EXPECT_TRUE(tabs->isVisible());
}

TEST_F(WagonsGrid, SwitchingToAWagonShipmentHidesTheUTIColumnsAndTurnsRowsToCommodities)
{
    TwoWagonUTINote();
    Show();
    // Both rows are open on their units before the switch, so the test also covers rows that have
    // to change tabs while open.
    form->ExpandAll(wdkUTI);
    QCoreApplication::processEvents();
    ASSERT_EQ(form->Details()->RowActiveDetail(0), wglUTI);
    // The type is changed on the note, not through the form, so the form has to follow the model
    // by itself. The wagons keep their UTI value of 1, which shows that the shipment type decides
    // here.
    Note.ShipmentInfo()->SetShipmentType(stWagon);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Grid()->isColumnHidden(Col(wcUTI)));
    EXPECT_TRUE(Grid()->isColumnHidden(Col(wcUTICount)));
    EXPECT_FALSE(Grid()->isColumnHidden(Col(wcCommodityCount)));
    // The rows stay open and move to the commodity tab, since their old tab is hidden with the UTI
    // columns.
    EXPECT_EQ(form->Details()->RowActiveDetail(0), wglCommodity);
    EXPECT_EQ(form->Details()->RowActiveDetail(1), wglCommodity);
    EXPECT_TRUE(form->Details()->DetailTabs(0)->isTabVisible(wglCommodity));
    EXPECT_FALSE(form->Details()->DetailTabs(0)->isTabVisible(wglUTI));
    form->UpdateActions();
    EXPECT_TRUE(form->Action(wgaExpandCommodity)->isEnabled());
    EXPECT_FALSE(form->Action(wgaExpandUTI)->isEnabled());
}

TEST_F(WagonsGrid, TheNetMassOfAWagonWithCommoditiesIsTheirSumAndCannotBeEdited)
{
    // One wagon with two commodities and one with none give both sides of the rule in a single
    // grid.
    TELPCountryWagon* a = AddWagon(QStringLiteral("315145678902"));
    AddWagon(QStringLiteral("315145678900"));
    AddCommodity(a, QStringLiteral("27011200"), 21000);
    AddCommodity(a, QStringLiteral("27011200"), 4500);
    Show();
    EXPECT_FALSE(Grid()->isColumnHidden(Col(wcCommodityCount)));
    EXPECT_TRUE(Grid()->isColumnHidden(Col(wcUTI)));
    EXPECT_EQ(Grid()->Column(Col(wcMassNetto))->TitleCaption, QStringLiteral("Masa netto"));
    // the painted text and the editor
    QAbstractItemDelegate* d = Grid()->itemDelegateForColumn(Col(wcMassNetto));
    QStyleOptionViewItem option;
    // A null editor is how the delegate refuses editing. This wagon is the current record after
    // Show, so the refusal comes from its goods and not from the record's position.
    EXPECT_EQ(d->createEditor(Grid()->viewport(), option, Grid()->model()->index(0, Col(wcMassNetto))), nullptr)
        << "read-only while the wagon has commodities";
    form->WagonsData()->Next();  // the grid edits the current record only
    QWidget* editor = d->createEditor(Grid()->viewport(), option, Grid()->model()->index(1, Col(wcMassNetto)));
    EXPECT_NE(editor, nullptr) << "a wagon without commodities takes a typed mass";
    // The editor was made outside the view's own editing, so the test deletes it before going on.
    delete editor;
    // The sum is 21000 + 4500 = 25500, and the second wagon adds nothing.
    EXPECT_EQ(form->FooterSums()->Text("MassDeclareByConsignor"), QStringLiteral("25\u00A0500"));
    form->ExpandAll(wdkCommodity);
    QCoreApplication::processEvents();
    TDBGridEh* goods = form->DetailGrid(0, wglCommodity);
    ASSERT_NE(goods, nullptr);
    EXPECT_EQ(goods->DataSource()->DataSet()->RecordCount(), 2);
    // A wagon without goods still gets its detail grid, an empty one, into which a first commodity
    // can be added.
    EXPECT_EQ(form->DetailGrid(1, wglCommodity)->DataSource()->DataSet()->RecordCount(), 0);
    EXPECT_EQ(form->Details()->DetailTabs(0)->tabText(wglCommodity), QStringLiteral("13. &Towary/18. Opakowania"));
    if (const QString dir = qEnvironmentVariable("CARV_GRAB_DIR"); !dir.isEmpty())
        form->grab().save(dir + QStringLiteral("/domestic_wagons_grid_goods.png"));
}

TEST_F(WagonsGrid, OutOfRangeValuesAreRefusedWithTheSystemsTexts)
{
    AddWagon(QStringLiteral("315145678902"));
    Show();
    TDataSet* ds = form->WagonsData();
    ds->First();
    // One typed value for a column, whether the grid takes it, and the exact refusal text when it
    // does not.
    struct Case {
        TELPWagonsGridColumnId column;
        const char* typed;
        bool taken;
        const char* message;
    };
    // "1,7" is reported as 1, so the fraction is cut off and not rounded; rounding would give 2,
    // which is accepted. For each column the accepted value comes last, and these are the values
    // found in the wagon afterwards.
    const Case cases[] = {
        {wcAxis, "1", false, "Nieprawidłowa wartość ilości osi wagonu: 1.\r\nMinimalna wymagana ilość osi to: 2"},
        {wcAxis, "1,7", false, "Nieprawidłowa wartość ilości osi wagonu: 1.\r\nMinimalna wymagana ilość osi to: 2"},
        {wcAxis, "2", true, ""},
        {wcMaxWeight, "1000", false,
         "Przekroczona wartość granicy obciążenia wagonu: 1000,0.\r\nMaksymalna wartość granicy obciążenia to: 999,9."},
        {wcMaxWeight, "64,5", true, ""},
        {wcLoadLength, "100", false,
         "Przekroczona wartość długości wagonu: 100,00.\r\nMaksymalna dopuszczalna wartość długości to: 99,99."},
        {wcLoadLength, "16,52", true, ""},
    };
    for (const Case& c : cases) {
        // The text goes in as a user would type it, with a decimal comma, and a false result means
        // that the value was refused.
        const bool ok = Grid()->SetCellText(0, Col(c.column), QString::fromUtf8(c.typed));
        EXPECT_EQ(ok, c.taken) << c.typed;
        if (!c.taken) {
            EXPECT_EQ(Grid()->LastEditError(), QString::fromUtf8(c.message));
        }
        // An accepted value may leave the record in edit, so it is posted and the next case starts
        // from a record at rest.
        if (ds->State() != dsBrowse)
            ds->Post();
    }
    // The refused values left no trace: the wagon holds 2, 64.5 and 16.52, the accepted entry of
    // each column.
    EXPECT_EQ(Note.WagonsList()[0]->Axis(), 2);
    EXPECT_DOUBLE_EQ(Note.WagonsList()[0]->MaxWeight(), 64.5);
    EXPECT_DOUBLE_EQ(Note.WagonsList()[0]->LoadLength(), 16.52);
}

TEST_F(WagonsGrid, WrongNumbersShowTheErrorStyleAndDuplicatesTheErrorIcon)
{
    AddWagon(QStringLiteral("315145678903"));  // wrong check digit
    AddWagon(QStringLiteral("315145678902"));
    AddWagon(QStringLiteral("315145678902"));
    Show();
    // Both colours start out invalid, so whichever is valid after the call was set by the error
    // kind. The checks below use the back colour if there is one and the text colour otherwise.
    TDocumentCellStyle error;
    TDocumentsViewInfo().PrepareStyle(error, dkWagonDataError);
    ASSERT_TRUE(error.Color.isValid() || error.TextColor.isValid());
    Grid()->clearFocus();
    const QImage img = Grid()->grab().toImage();
    // The picture covers the whole grid with its headers, while visualRect counts from the
    // viewport, so the cell is shifted by the viewport's place in the grid.
    const QRect cell = Grid()->visualRect(Grid()->model()->index(0, Col(wcNumber)))
                           .translated(Grid()->viewport()->geometry().topLeft());
    const QColor want = error.Color.isValid() ? error.Color : error.TextColor;
    int hits = 0;
    // One pixel is left out at each side to keep the grid lines away. Only exact matches count, so
    // smoothed glyph edges are passed over, and a handful of hits is enough.
    for (int x = cell.left() + 1; x < cell.right(); ++x)
        for (int y = cell.top() + 1; y < cell.top() + Grid()->verticalHeader()->defaultSectionSize() - 1; ++y)
            hits += img.pixelColor(x, y) == want;
    EXPECT_GT(hits, 5) << "wagon 1's number is drawn in the error style";

    QString text;
    // A wrong check digit alone leaves the status at vsOk and shows through the cell's style,
    // while a number used twice gives vsError with a text.
    EXPECT_EQ(form->CellStatus(wcNumber, 0, text), vsOk);
    EXPECT_EQ(form->CellStatus(wcNumber, 1, text), vsError);
    // The text names the position of the other wagon, counted from 1: row 1 is told about position
    // 3, which is row 2.
    EXPECT_EQ(text, QStringLiteral("Numer wagonu: 31-51-4567890-2 jest już wpisany dla pozycji: 3"));
    EXPECT_EQ(form->CellStatus(wcNumber, 2, text), vsError);
    // the icon: red pixels at the right end of the duplicate's number cell
    const QRect dup = Grid()->visualRect(Grid()->model()->index(1, Col(wcNumber)))
                          .translated(Grid()->viewport()->geometry().topLeft());
    int red = 0;
    // Only the last 14 pixels of the cell are searched, so that the icon is looked for in its own
    // place.
    for (int x = dup.right() - 14; x < dup.right(); ++x)
        for (int y = dup.top(); y < dup.top() + Grid()->verticalHeader()->defaultSectionSize(); ++y)
            red += img.pixelColor(x, y).red() > 180 && img.pixelColor(x, y).green() < 80;
    EXPECT_GT(red, 10);

    // while typed: the editor's text turns to the error colour
    Grid()->setFocus();
    // The second wagon is made current first, because an editor is given for the current record
    // only.
    form->WagonsData()->First();
    form->WagonsData()->Next();
    QAbstractItemDelegate* d = Grid()->itemDelegateForColumn(Col(wcNumber));
    QStyleOptionViewItem option;
    std::unique_ptr<QWidget> editor(d->createEditor(Grid()->viewport(), option, Grid()->model()->index(1, Col(wcNumber))));
    auto* line = qobject_cast<QLineEdit*>(editor.get());
    ASSERT_NE(line, nullptr);
    // The two texts differ only in the check digit, 3 against the right 2, so the change of colour
    // can come from nothing else.
    line->setText(QStringLiteral("31-51-4567890-3"));
    const QColor typedWrong = line->palette().color(QPalette::Text);
    line->setText(QStringLiteral("31-51-4567890-2"));
    EXPECT_NE(line->palette().color(QPalette::Text), typedWrong);
    EXPECT_EQ(typedWrong, error.TextColor.isValid() ? error.TextColor : QColor(Qt::red));
}

TEST_F(WagonsGrid, MassCorrectionReplacesATypedTareOnlyWhileOn)
{
    AddWagon(QStringLiteral("315145678902"));
    Show();
    EXPECT_TRUE(form->Action(wgaMassCorrect)->isChecked()) << "the view-model starts with correction on";
    int corrected = 23;
    THbWagonMassCorrector().KorygujTare(corrected);
    // The expected tare is taken from the corrector itself, and the check after it makes sure that
    // 23 is a value it really changes. Otherwise the two halves of the test could not be told
    // apart.
    const int expected = THbWagonMassCorrector().KorygujTare(23);
    ASSERT_NE(expected, 23) << "the corrector turns tonnes typed as kilograms";
    ASSERT_TRUE(Grid()->SetCellText(0, Col(wcMass), QStringLiteral("23")));
    form->WagonsData()->Post();
    EXPECT_EQ(Note.WagonsList()[0]->Mass(), expected);
    // Triggering the checked action turns it off, and the view-model's flag has to follow.
    form->Action(wgaMassCorrect)->trigger();
    EXPECT_FALSE(vm->GetWagonMassCorrect());
    // The same 23 is typed again and now stays, where the first time the corrected value was
    // stored in its place.
    ASSERT_TRUE(Grid()->SetCellText(0, Col(wcMass), QStringLiteral("23")));
    form->WagonsData()->Post();
    EXPECT_EQ(Note.WagonsList()[0]->Mass(), 23);
}

TEST_F(WagonsGrid, TheCopyColumnButtonIsDisabledOnTheLastWagon)
{
    AddWagon(QStringLiteral("315145678902"));
    AddWagon(QStringLiteral("315145678900"));
    Show();
    TDataSet* ds = form->WagonsData();
    // The copy button depends on the selected column as well as on the current wagon, so both are
    // set before the states are read.
    Grid()->SetSelectedIndex(Col(wcAxis));
    ds->First();
    form->UpdateActions();
    EXPECT_TRUE(form->CopyColumnButton()->isEnabled());
    EXPECT_EQ(form->CopyColumnButton()->toolTip(), QStringLiteral("Kopiowanie danych z kolumny do kolejnych wagonów"));
    ds->Last();
    form->UpdateActions();
    // Copying goes to the wagons after the current one, so on the last wagon there is no target,
    // for a column or for seals.
    EXPECT_FALSE(form->CopyColumnButton()->isEnabled());
    EXPECT_FALSE(form->CopyAction(wdkSeal)->isEnabled());
    // On the first wagon there are targets again, so the button can be disabled only because of
    // the chosen column.
    Grid()->SetSelectedIndex(Col(wcNHM));
    ds->First();
    form->UpdateActions();
    EXPECT_FALSE(form->CopyColumnButton()->isEnabled()) << "a read-only column";
    EXPECT_EQ(form->CopyAllAction()->text(), QStringLiteral("Kopiuj do kolejnych wagonów - wszystko"));
}

TEST_F(WagonsGrid, ACommodityRowWhosePickListClosesWithoutAChoiceLeavesNoRow)
{
    TELPCountryWagon* a = AddWagon(QStringLiteral("315145678902"));
    AddCommodity(a, QStringLiteral("27011200"), 21000);
    Show();
    QStringList asked;
    // The callback stands in for the pick-list dialog and notes which list was asked for and for
    // which field. Returning false means that the user closed it without choosing.
    form->SetPickList([&](const QString& AId, const QString& AField, const QString&, const auto&) {
        asked << AId + u'/' + AField;
        return false;
    });
    form->DetailAppend(0, wglCommodity);
    EXPECT_EQ(asked, QStringList{"nTowaryNHM/nhm_numer"}) << "the new row opens its pick-list at once";
    // The note, the detail dataset and its state are all checked, since a row left in any of them
    // would show up later as an empty commodity.
    EXPECT_EQ(a->CommodityDetailsCount(), 1);
    EXPECT_EQ(form->DetailGrid(0, wglCommodity)->DataSource()->DataSet()->RecordCount(), 1);
    EXPECT_EQ(form->DetailGrid(0, wglCommodity)->DataSource()->DataSet()->State(), dsBrowse);

    // a choice writes the row through the commodity view-model
    form->SetPickList([&](const QString&, const QString&, const QString&, const auto& AChosen) {
        // This callback replaces the cancelling one, fills in the chosen goods and returns true,
        // so the appended row is kept and the count goes from 1 to 2.
        carriertest::ChooseNHMGoods(AChosen);
        return true;
    });
    form->DetailAppend(0, wglCommodity);
    EXPECT_EQ(a->CommodityDetailsCount(), 2);
    EXPECT_EQ(form->DetailGrid(0, wglCommodity)->DataSource()->DataSet()->RecordCount(), 2);
}

// The in-place editor open in a grid's focused cell (nullptr when none).
QWidget* OpenEditor(TDBGridEh* AGrid)
{
    // Only direct children of the viewport are looked at, so an editor inside a detail grid is not
    // mistaken for one of this grid. It also has to be visible and to lie over the current cell,
    // which rules out editors left elsewhere.
    for (QWidget* w : AGrid->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible() && (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)) &&
            AGrid->visualRect(AGrid->currentIndex()).intersects(w->geometry()))
            return w;
    return nullptr;
}

TEST_F(WagonsGrid, ANewUTIRowTakesTheNearestUnitsDataAndANewWagonFocusesNumer)
{
    Note.ShipmentInfo()->SetShipmentType(stUTI);
    TELPCountryWagon* a = AddWagon(QStringLiteral("315145678902"), 1);
    // The second wagon has no units of its own, so the values of its new unit can only come from
    // the first wagon.
    AddWagon(ValidNumber(QStringLiteral("31514567891")), 1);
    TELPCountryWagonUTI* u = AddUTI(a, QStringLiteral("ABCU1234560"), 2250);
    u->SetKind(1);
    u->SetCodeLength(QStringLiteral("42"));
    u->SetCode(QStringLiteral("99190000"));
    Show();
    // The row stays in insert and is not posted, so the copied fields are read from the dataset
    // and not from the note.
    form->DetailAppend(1, wglUTI);
    QCoreApplication::processEvents();
    TDBGridEh* utis = form->DetailGrid(1, wglUTI);
    ASSERT_NE(utis, nullptr);
    TDataSet* ds = utis->DataSource()->DataSet();
    ASSERT_EQ(ds->State(), dsInsert);
    // The kind, the length code, the code and the mass are copied, while the number is left for
    // the user, which is why the focus lands on it.
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Kind"))->AsInteger(), 1);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("CodeLength"))->AsString(), QStringLiteral("42"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Code"))->AsString(), QStringLiteral("99190000"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Mass"))->AsInteger(), 2250);
    EXPECT_EQ(utis->SelectedColumn()->FieldName, QStringLiteral("Number")) << "the focus on \"Numer\"";
    // the new unit is a row of the grid, focused, its number's editor open
    ASSERT_EQ(utis->model()->rowCount(), 1);
    EXPECT_EQ(utis->currentIndex().row(), 0);
    // The model has one row but no stored record behind it, so code that maps rows to records has
    // to cope with -1.
    EXPECT_EQ(utis->RecordRow(0), -1) << "the row is the record being inserted";
    EXPECT_EQ(utis->CellText(0, GridViewColumnByFieldName(utis, QStringLiteral("CodeLength"))->Index()),
              QStringLiteral("42"));
    auto* number = qobject_cast<QLineEdit*>(OpenEditor(utis));
    ASSERT_NE(number, nullptr) << "the copied field's editor opens";
    QTest::keyClicks(number, QStringLiteral("abcu"));
    EXPECT_EQ(number->text(), QStringLiteral("ABCU")) << "the kind's mask on the new row";
    const QString dir = qEnvironmentVariable("CARV_GRAB_DIR");
    if (!dir.isEmpty())
        form->grab().save(dir + QStringLiteral("/domestic_wagons_grid_new_uti.png"));
    // Escape closes the editor, and cancelling the dataset then drops the pending record, so the
    // grid goes back to having no rows.
    QTest::keyClick(number, Qt::Key_Escape);
    ds->Cancel();
    EXPECT_EQ(utis->model()->rowCount(), 0) << "a cancelled unit leaves no row";

    TDataSet* wagons = form->WagonsData();
    // Another column is selected first, so that the later focus on the number shows a real move.
    Grid()->SetSelectedIndex(Col(wcAxis));
    wagons->Append();
    QCoreApplication::processEvents();
    EXPECT_EQ(Grid()->SelectedColumn(), form->Column(wcNumber)) << "a new wagon row focuses \"Numer\"";
    // Two wagons are stored as rows 0 and 1, so the one being inserted stands at row 2.
    EXPECT_EQ(Grid()->currentIndex().row(), 2) << "the new wagon after the two stored ones";
    auto* wagonNumber = qobject_cast<QLineEdit*>(OpenEditor(Grid()));
    ASSERT_NE(wagonNumber, nullptr) << "its editor open";
    QTest::keyClicks(wagonNumber, QStringLiteral("31514567"));
    EXPECT_EQ(wagonNumber->text(), QStringLiteral("31514567"));
    QTest::keyClick(wagonNumber, Qt::Key_Escape);
    wagons->Cancel();
    EXPECT_EQ(Grid()->model()->rowCount(), 2);
    // The cancelled unit has not ended up in the wagon that it was copied from either.
    EXPECT_EQ(a->UTIDetailsCount(), 1);
}

TEST_F(WagonsGrid, ANewUTIRowWithoutUnitsDropsTheKindListAndTheKindsFieldGetsItsEditor)
{
    // The folder is declared before everything that uses it and is removed when the test ends. The
    // dictionaries are stored before the form is shown, since the kind list takes its entries from
    // them.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CarrierDictionaries(dir.path());
    Note.ShipmentInfo()->SetShipmentType(stUTI);
    TELPCountryWagon* a = AddWagon(QStringLiteral("315145678902"), 1);
    Show();
    form->DetailAppend(0, wglUTI);
    QCoreApplication::processEvents();
    TDBGridEh* utis = form->DetailGrid(0, wglUTI);
    ASSERT_NE(utis, nullptr);
    TDataSet* ds = utis->DataSource()->DataSet();
    ASSERT_EQ(ds->State(), dsInsert);
    // With no unit in the note to copy from, the focus starts at the kind instead of the number.
    EXPECT_EQ(utis->SelectedColumn()->FieldName, QStringLiteral("Kind"));
    auto* kinds = qobject_cast<QComboBox*>(OpenEditor(utis));
    ASSERT_NE(kinds, nullptr) << "the kind list of the new row";
    EXPECT_EQ(kinds->objectName(), QStringLiteral("cbUTIKind"));
    EXPECT_TRUE(kinds->view()->isVisible()) << "dropped down";

    // "Naczepa" has one length code: it is filled and "Numer" gets its editor
    kinds->setCurrentIndex(kinds->findText(QStringLiteral("Naczepa")));
    kinds->hidePopup();
    QCoreApplication::processEvents();
    ASSERT_EQ(a->UTIDetailsCount(), 1) << "closing the list posts the row";
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Kind"))->AsInteger(), 3);
    // Kind 3 has the single code L1, so there is nothing to choose and the focus can go straight
    // on to the number.
    EXPECT_EQ(ds->FieldByName(QStringLiteral("CodeLength"))->AsString(), QStringLiteral("L1"));
    EXPECT_EQ(utis->SelectedColumn()->FieldName, QStringLiteral("Number"));
    EXPECT_NE(qobject_cast<QLineEdit*>(OpenEditor(utis)), nullptr) << "the named field's editor opens";
}

TEST_F(WagonsGrid, TheLengthCodeListOfAUTIRowListsOnlyItsKindsCodesWhileOpen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CarrierDictionaries(dir.path());

    Note.ShipmentInfo()->SetShipmentType(stUTI);
    TELPCountryWagon* a = AddWagon(QStringLiteral("315145678902"), 1);
    TELPCountryWagonUTI* u = AddUTI(a, QStringLiteral("ABCU1234560"), 2250);
    u->SetKind(1);
    u->SetCodeLength(QStringLiteral("42"));
    Show();
    form->ExpandAll(wdkUTI);
    QCoreApplication::processEvents();
    TDBGridEh* utis = form->DetailGrid(0, wglUTI);
    ASSERT_NE(utis, nullptr);
    // Columns are looked up by field name, so the test does not depend on their order in the
    // detail grid.
    const int kindCol = GridViewColumnByFieldName(utis, QStringLiteral("Kind"))->Index();
    const int lengthCol = GridViewColumnByFieldName(utis, QStringLiteral("CodeLength"))->Index();
    EXPECT_EQ(utis->CellText(0, kindCol), QStringLiteral("1"));
    QStyleOptionViewItem option;
    std::unique_ptr<QWidget> editor(utis->itemDelegateForColumn(lengthCol)->createEditor(
        utis->viewport(), option, utis->model()->index(0, lengthCol)));
    auto* combo = qobject_cast<QComboBox*>(editor.get());
    ASSERT_NE(combo, nullptr);
    // The closed list holds 22, 42 and L1, and opening it narrows it to the codes of the row's
    // kind.
    EXPECT_EQ(combo->count(), 3) << "every code while closed";
    EXPECT_EQ(combo->currentData().toString(), QStringLiteral("42"));
    combo->showPopup();
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i)
        shown << combo->itemData(i).toString();
    EXPECT_EQ(shown, (QStringList{"22", "42"})) << "only the row's kind's codes while open";
    // The chosen code has to survive each refilling of the list, so it is compared by its data and
    // not by its index, which may shift.
    EXPECT_EQ(combo->currentData().toString(), QStringLiteral("42"));
    combo->hidePopup();
    EXPECT_EQ(combo->count(), 3) << "all codes again after closing";
    EXPECT_EQ(combo->currentData().toString(), QStringLiteral("42"));

    // "Rodzaj" lists the kinds by name; choosing one posts the row and fills its length code
    std::unique_ptr<QWidget> kinds(utis->itemDelegateForColumn(kindCol)->createEditor(
        utis->viewport(), option, utis->model()->index(0, kindCol)));
    auto* kindCombo = qobject_cast<QComboBox*>(kinds.get());
    ASSERT_NE(kindCombo, nullptr);
    ASSERT_EQ(kindCombo->count(), 2);
    EXPECT_EQ(kindCombo->itemText(1), QStringLiteral("Naczepa"));
    kindCombo->showPopup();
    // Index 1 is the second kind by name, which stands for the value 3, so an index must not be
    // taken for a kind.
    kindCombo->setCurrentIndex(1);
    kindCombo->hidePopup();
    EXPECT_EQ(u->Kind(), 3);
    // The old code 42 belongs to kind 1, so the change of kind has to replace it and not merely
    // fill an empty field.
    EXPECT_EQ(u->CodeLength(), QStringLiteral("L1")) << "the kind's only length code";
    EXPECT_EQ(utis->DataSource()->DataSet()->State(), dsBrowse);
}

TEST_F(WagonsGrid, TheUTINumberEditorTakesItsKindsMaskInUpperCaseAndShowsWrongNumbersInError)
{
    Note.ShipmentInfo()->SetShipmentType(stUTI);
    TELPCountryWagon* a = AddWagon(QStringLiteral("315145678902"), 1);
    // The two units differ in kind, which decides how a number is checked: the container's needs a
    // right check digit, and the trailer's may be any text.
    TELPCountryWagonUTI* container = AddUTI(a, QStringLiteral("CSQU3054384"), 2200);  // wrong check digit
    container->SetKind(1);
    TELPCountryWagonUTI* trailer = AddUTI(a, QStringLiteral("A"), 6000);
    trailer->SetKind(3);
    Show();
    form->ExpandAll(wdkUTI);
    QCoreApplication::processEvents();
    TDBGridEh* utis = form->DetailGrid(0, wglUTI);
    ASSERT_NE(utis, nullptr);
    TDataSet* ds = utis->DataSource()->DataSet();
    TColumnEh* number = GridViewColumnByFieldName(utis, QStringLiteral("Number"));
    ASSERT_NE(number, nullptr);

    // the cells: through "##########-#", the wrong one in the error style
    TDocumentCellStyle error;
    TDocumentsViewInfo().PrepareStyle(error, dkUTINumberError);
    ASSERT_TRUE(error.Color.isValid() || error.TextColor.isValid());
    // Asks the column's own cell handler for a row's text and colours, as the grid does when
    // painting. The handler works on the current record, so the record is set first, and record
    // numbers count from 1 while rows count from 0.
    auto shown = [&](int ARow, TColor& ABackground, TColor& AText) {
        ds->SetRecNo(ARow + 1);
        TColCellParamsEh p;
        p.Text = number->Field->Text();
        number->OnGetCellParams(number, false, p);
        ABackground = p.Background;
        AText = p.Font.Color;
        return p.Text;
    };
    TColor wrongBack, wrongText, okBack, okText;
    // The mask puts a dash before the last character of a full number, and the one-letter number
    // of the trailer passes unchanged.
    EXPECT_EQ(shown(0, wrongBack, wrongText), QStringLiteral("CSQU305438-4"));
    EXPECT_EQ(shown(1, okBack, okText), QStringLiteral("A")) << "kind 3 takes any number";
    EXPECT_TRUE(wrongBack != okBack || wrongText != okText) << "the error style differs from the number style";
    utis->clearFocus();
    const QImage img = utis->grab().toImage();
    const QRect cell = utis->visualRect(utis->model()->index(0, number->Index()))
                           .translated(utis->viewport()->geometry().topLeft());
    // The painted cell is searched for the same colour as the style gives, which shows that the
    // handler's result also reaches the screen.
    const QColor want = error.Color.isValid() ? error.Color : error.TextColor;
    int hits = 0;
    for (int x = cell.left() + 1; x < cell.right(); ++x)
        for (int y = cell.top() + 1; y < cell.bottom(); ++y)
            hits += img.pixelColor(x, y) == want;
    EXPECT_GT(hits, 5) << "the wrong number is drawn in the error style";

    // the container's editor: upper case, four letters and seven digits, 11 at most
    ds->First();
    QStyleOptionViewItem option;
    QAbstractItemDelegate* d = utis->itemDelegateForColumn(number->Index());
    std::unique_ptr<QWidget> editor(d->createEditor(utis->viewport(), option, utis->model()->index(0, number->Index())));
    auto* line = qobject_cast<QLineEdit*>(editor.get());
    ASSERT_NE(line, nullptr);
    // An editor made straight from the delegate starts without the cell's value, so it is loaded
    // by hand here and written back by hand further down.
    d->setEditorData(line, utis->model()->index(0, number->Index()));
    EXPECT_EQ(line->text(), QStringLiteral("CSQU3054384")) << "the editor holds the bare number";
    EXPECT_EQ(line->maxLength(), 11);
    const QColor wrongColour = line->palette().color(QPalette::Text);
    EXPECT_EQ(wrongColour, error.TextColor.isValid() ? error.TextColor : QColor(Qt::red));
    line->clear();
    // The mask works by position. In "cs1qu" the digit at the third place is dropped, which leaves
    // CSQU. Then in "x30543839" the x is dropped where digits begin, seven digits are taken and
    // the final 9 no longer fits.
    QTest::keyClicks(line, QStringLiteral("cs1qu"));
    EXPECT_EQ(line->text(), QStringLiteral("CSQU")) << "a digit among the letters is refused";
    QTest::keyClicks(line, QStringLiteral("x30543839"));
    EXPECT_EQ(line->text(), QStringLiteral("CSQU3054383")) << "no fifth letter, no twelfth character";
    EXPECT_NE(line->palette().color(QPalette::Text), wrongColour) << "a right number leaves the error colour";
    // Replacing the last digit 3 by 4 brings back the wrong number, so the colour is seen to
    // change in both directions while typing.
    QTest::keyClick(line, Qt::Key_Backspace);
    QTest::keyClicks(line, QStringLiteral("4"));
    EXPECT_EQ(line->palette().color(QPalette::Text), wrongColour) << "a wrong check digit while typed";
    // The delegate moves the text to the dataset, and the post then carries it to the unit, which
    // holds the bare number without the dash.
    d->setModelData(line, utis->model(), utis->model()->index(0, number->Index()));
    ds->Post();
    EXPECT_EQ(container->Number(), QStringLiteral("CSQU3054384"));

    // on the trailer's row the same editor takes any text of up to 11
    ds->SetRecNo(2);
    d->setEditorData(line, utis->model()->index(1, number->Index()));
    line->clear();
    QTest::keyClicks(line, QStringLiteral("pl-12 ab"));
    EXPECT_EQ(line->text(), QStringLiteral("PL-12 AB"));
    // The text would be wrong for a container, with its dash and space, but for this kind it is no
    // error.
    EXPECT_NE(line->palette().color(QPalette::Text), wrongColour);
}

// "Generuj plomby wagonów" and "Usuń plomby przy wagonach" over the
// program's own seal processes and their modal dialogs.
TEST_F(WagonsGrid, GeneratingSealsForTwoSelectedWagonsReloadsAndShowsTheSealTabOfEveryRow)
{
    TContainer& c = GlobalContainer();
    // The seal processes, their dialogs and the confirming view come from these registrations,
    // which SetUp does not make. They have to be in place before the actions run.
    RegisterDocumentEditServices(c);
    RegisterELPCommonFactories();
    c.RegisterType<IHbBooleanResultViewFactory, THbBooleanResultConfirmViewFactory>();
    TELPCountryWagon* a = AddWagon(QStringLiteral("315145678902"));
    TELPCountryWagon* b = AddWagon(ValidNumber(QStringLiteral("31514567891")));
    TELPCountryWagon* last = AddWagon(ValidNumber(QStringLiteral("31514567892")));
    // The old seal is there so that the dialog's delete option has something to remove.
    a->SealsAdd(QStringLiteral("STARA"), 1, QString());
    AddCommodity(b, QStringLiteral("27011200"), 21000);
    // The view-model is built here because the one in Show has no seal processes. Each factory
    // resolves its process when it is called, so it uses the container as it stands at that
    // moment.
    vm = IPtr<TELPCountryWagonsEditVM>(new TELPCountryWagonsEditVM(
        &Note, nullptr,
        {[] { return GlobalContainer().TryResolve<IDocumentWagonsSealsClearExecuteProcess>(); }},
        {[] { return GlobalContainer().TryResolve<IDocumentWagonsSealsClearProcess>(); }},
        {[] { return GlobalContainer().TryResolve<IDocumentWagonsSealsGenerateExecuteProcess>(); }},
        {[] { return GlobalContainer().TryResolve<IDocumentWagonsSealsGenerateProcess>(); }},
        IPtr<IHbWagonMassCorrector>(new THbWagonMassCorrector), nullptr, nullptr, nullptr));
    form = std::make_unique<TfELPCountryWagonsGrid>();
    form->SetViewModel(IPtr<IELPWagonsEditVM>(vm));
    form->resize(1100, 640);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->Action(wgaExpandCommodity)->trigger();  // wagon 2 open on its commodities
    QCoreApplication::processEvents();

    // wagons 1 and 3 selected
    TDataSet* ds = form->WagonsData();
    // Bookmarks are taken by row from 0, while the record number set below counts from 1, so rows
    // 0 and 2 are wagons 1 and 3, and wagon 3 is also the current one.
    Grid()->SelectedRows().Add(ds->RowBookmark(0));
    Grid()->SelectedRows().Add(ds->RowBookmark(2));
    ds->SetRecNo(3);
    form->UpdateActions();
    ASSERT_TRUE(form->Action(wgaSealsGenerate)->isEnabled());
    QString title, chosen;
    // The action opens a modal dialog and returns only after it closes, so the timer has to be
    // started before the trigger and fires inside the dialog's own event loop. The locals captured
    // by reference are still alive then, because the trigger has not returned.
    QTimer::singleShot(50, [&] {
        auto* f = qobject_cast<TfWagonSealsGenerateParams*>(QApplication::activeModalWidget());
        if (!f)
            return;
        title = f->windowTitle();
        // The text is kept only when this button is the checked one, so a dialog that starts on
        // another choice leaves it empty and fails the check.
        chosen = f->rdgWagons->Button(1)->isChecked() ? f->rdgWagons->Button(1)->text() : QString();
        // The old value is selected first, so the typed 2 replaces it instead of being added to
        // its digits.
        f->edtSealsCount->selectAll();
        QTest::keyClicks(f->edtSealsCount, QStringLiteral("2"));
        f->leNumberFrom->clear();
        QTest::keyClicks(f->leNumberFrom, QStringLiteral("PL0001"));
        // The click is aimed near the left edge, at the box itself, since the middle of a wide
        // check box can lie outside the part that reacts.
        QTest::mouseClick(f->chkDeleteExistingSeals, Qt::LeftButton, {}, QPoint(8, f->chkDeleteExistingSeals->height() / 2));
        QTest::mouseClick(f->Buttons.btnOk, Qt::LeftButton);
    });
    form->Action(wgaSealsGenerate)->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(title, QStringLiteral("Generowanie plomb dla wagonów"));
    EXPECT_EQ(chosen, QStringLiteral("Wybrane (2)")) << "the two selected wagons";
    // Reads the signs from the note's own objects, so these checks hold whatever the detail grids
    // show.
    auto signs = [](TELPCountryWagon* AWagon) {
        QStringList s;
        for (auto* seal : AWagon->SealsDetails()->EnumList())
            s << seal->Signs();
        return s;
    };
    // Two seals per wagon are numbered in one run from PL0001: wagon 1 gets 0001 and 0002, wagon 2
    // is passed over without using up numbers, and wagon 3 goes on with 0003 and 0004.
    EXPECT_EQ(signs(a), (QStringList{"PL0001", "PL0002"})) << "the old seal removed";
    EXPECT_TRUE(signs(b).isEmpty()) << "wagon 2 was not selected";
    EXPECT_EQ(signs(last), (QStringList{"PL0003", "PL0004"}));

    // every row open on its seals, which show the new ones
    TGridDetailRows* details = form->Details();
    // Wagon 2 got no seals but is opened on that tab too, moving away from the commodities it was
    // open on.
    EXPECT_EQ(details->ExpandedRows(), (QList<int>{0, 1, 2}));
    for (int r = 0; r < 3; ++r) {
        QTabWidget* tabs = details->DetailTabs(r);
        ASSERT_NE(tabs, nullptr) << r;
        EXPECT_EQ(tabs->tabText(tabs->currentIndex()), QStringLiteral("Plom&by")) << r;
    }
    const int signsCol = GridViewColumnByFieldName(form->DetailGrid(0, wglSeal), QStringLiteral("Signs"))->Index();
    // The detail grids have to be loaded again after the process has changed the note, and the
    // footer then sums 2 + 0 + 2 = 4.
    EXPECT_EQ(form->DetailGrid(0, wglSeal)->DataSource()->DataSet()->RecordCount(), 2);
    EXPECT_EQ(form->DetailGrid(0, wglSeal)->CellText(1, signsCol), QStringLiteral("PL0002"));
    EXPECT_EQ(form->DetailGrid(1, wglSeal)->DataSource()->DataSet()->RecordCount(), 0);
    EXPECT_EQ(form->DetailGrid(2, wglSeal)->CellText(0, signsCol), QStringLiteral("PL0003"));
    EXPECT_EQ(form->FooterSums()->Text(form->Column(wcSealsCount)), QStringLiteral("4"));
    const QString dir = qEnvironmentVariable("CARV_GRAB_DIR");
    if (!dir.isEmpty())
        form->grab().save(dir + QStringLiteral("/domestic_wagons_grid_seals.png"));
    // the tabs closed by the reload do not come back over the rows
    int shown = 0;
    // Each open row has one tab widget lying directly on the viewport, so three rows allow exactly
    // three visible ones, and an old one still showing would raise the count.
    for (QTabWidget* t : Grid()->viewport()->findChildren<QTabWidget*>(Qt::FindDirectChildrenOnly))
        shown += t->isVisible();
    EXPECT_EQ(shown, 3);

    // clearing: the same two wagons, asked in its dialog
    ds->SetRecNo(1);
    QTimer::singleShot(50, [&] {
        auto* f = qobject_cast<TfWagonSealsClearParams*>(QApplication::activeModalWidget());
        if (!f)
            return;
        title = f->windowTitle();
        QTest::mouseClick(f->Buttons.btnOk, Qt::LeftButton);
    });
    form->Action(wgaSealsClear)->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(title, QStringLiteral("Usunięcie plomb dla wagonów"));
    EXPECT_TRUE(signs(a).isEmpty());
    EXPECT_TRUE(signs(last).isEmpty());
    EXPECT_EQ(details->ExpandedRows(), (QList<int>{0, 1, 2}));
    EXPECT_EQ(form->DetailGrid(2, wglSeal)->DataSource()->DataSet()->RecordCount(), 0);
    EXPECT_EQ(form->FooterSums()->Text(form->Column(wcSealsCount)), QStringLiteral("0"));

    // a cancelled dialog changes nothing and opens nothing anew
    a->SealsAdd(QStringLiteral("X"), 1, QString());
    form->Details()->RowCollapse(1);
    QTimer::singleShot(50, [] {
        if (auto* f = qobject_cast<TfWagonSealsClearParams*>(QApplication::activeModalWidget()))
            QTest::mouseClick(f->Buttons.btnCancel, Qt::LeftButton);
    });
    form->Action(wgaSealsClear)->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(signs(a), QStringList{"X"});
    // A run that went through opens every row, so rows 0 and 2 alone show that nothing was
    // reloaded after the cancel.
    EXPECT_EQ(details->ExpandedRows(), (QList<int>{0, 2}));
}

TEST_F(WagonsGrid, ThePickListColumnsOfACommodityAreButtonEditors)
{
    TELPCountryWagon* a = AddWagon(QStringLiteral("315145678902"));
    TELPCountryWagonCommodity* g = AddCommodity(a, QStringLiteral("27011200"), 21000);
    // The RID id, code and name are filled so that the clear button has dependent texts to empty
    // along with the id.
    g->SetRID_Id(QStringLiteral("1234"));
    g->SetRIDCode(QStringLiteral("UN 1202"));
    g->SetRIDName(QStringLiteral("Olej napędowy"));
    Show();
    QStringList asked;
    // The callback records the list, the field and the value already in the cell, and by returning
    // false it leaves the row unchanged.
    form->SetPickList([&](const QString& AId, const QString& AField, const QString& AValue, const auto&) {
        asked << AId + u'/' + AField + u'/' + AValue;
        return false;
    });
    form->ExpandAll(wdkCommodity);
    QCoreApplication::processEvents();
    TDBGridEh* goods = form->DetailGrid(0, wglCommodity);
    ASSERT_NE(goods, nullptr);
    EXPECT_EQ(goods->CellText(0, GridViewColumnByFieldName(goods, QStringLiteral("NHM"))->Index()),
              QStringLiteral("27011200"));
    QStyleOptionViewItem option;
    // Makes a new editor for the first commodity's given field and hands it to the caller, who
    // owns it. The pointer is null when the delegate refuses to edit that field.
    auto editorOf = [&](const char* field) {
        const int col = GridViewColumnByFieldName(goods, QString::fromLatin1(field))->Index();
        return std::unique_ptr<QWidget>(
            goods->itemDelegateForColumn(col)->createEditor(goods->viewport(), option, goods->model()->index(0, col)));
    };
    std::unique_ptr<QWidget> nhm = editorOf("NHM");
    ASSERT_NE(nhm, nullptr);
    auto* pick = nhm->findChild<QToolButton*>(QStringLiteral("btnPick"));
    ASSERT_NE(pick, nullptr);
    pick->click();
    EXPECT_EQ(asked, QStringList{"nTowaryNHM/nhm_numer/27011200"});

    std::unique_ptr<QWidget> rid = editorOf("RID_Id");
    ASSERT_NE(rid, nullptr);
    EXPECT_TRUE(rid->findChild<QLineEdit*>()->isReadOnly()) << "the RID id comes only from its pick-list";
    rid->findChild<QToolButton*>(QStringLiteral("btnPick"))->click();
    // Reading by value gives an empty text when the second entry is missing, so a button that asks
    // for nothing fails the comparison and does not crash.
    EXPECT_EQ(asked.value(1), QStringLiteral("nELPTowaryRID/Id/1234"));
    rid->findChild<QToolButton*>(QStringLiteral("btnClear"))->click();
    EXPECT_TRUE(g->RID_Id().isEmpty()) << "the clear button";
    // Clearing the id takes the name with it, so the row cannot keep a description of goods that
    // are no longer named.
    EXPECT_TRUE(g->RIDName().isEmpty());

    // the RID texts take typing exactly when the commodity view-model allows it
    TDataSet* ds = goods->DataSource()->DataSet();
    // The expected answer comes from the view-model and not from a fixed value. It is asked after
    // the clearing, so it and the editor judge the same state of the row.
    const bool editable = vm->WagonDetailsCommodityVM()->ItemDataEditable(ds);
    EXPECT_EQ(editorOf("RIDName") != nullptr, editable);
}

TEST_F(WagonsGrid, AClickOnACheckBoxCellTurnsItAndPosts)
{
    Note.ShipmentInfo()->SetShipmentType(stUTI);
    AddWagon(QStringLiteral("315145678902"), 0);
    Show();
    QAbstractItemDelegate* d = Grid()->itemDelegateForColumn(Col(wcProtective));
    QStyleOptionViewItem option;
    // The cell turns on the release of the left button, so a single release event passed to the
    // delegate is enough and no press is sent.
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    EXPECT_TRUE(d->editorEvent(&click, Grid()->model(), option, Grid()->model()->index(0, Col(wcProtective))));
    EXPECT_TRUE(Note.WagonsList()[0]->Protective());
    // The UTI cell is a check box over a number, so turning it on changes the wagon's value from 0
    // to 1. The delegate goes by the index it is given, even though it was fetched for another
    // column.
    EXPECT_TRUE(d->editorEvent(&click, Grid()->model(), option, Grid()->model()->index(0, Col(wcUTI))));
    EXPECT_EQ(Note.WagonsList()[0]->UTIValue(), 1);
    EXPECT_EQ(form->WagonsData()->State(), dsBrowse) << "posted at once";
    // A false result means the click was not used up, so on an ordinary column it stays free for
    // the grid's normal handling.
    EXPECT_FALSE(d->editorEvent(&click, Grid()->model(), option, Grid()->model()->index(0, Col(wcAxis))));
}

} // namespace
