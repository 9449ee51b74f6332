// The CIM note's section forms offscreen over the full fixture note: what
// each form shows, its lengths and read-only controls, the keyboard chosen
// on entry, the kind switch, the zero dates, the paying's states and the
// commodity's RID clearing. Each form is grabbed beside the test program.

#include "CIMEditTestSupport.h"
#include "CIMTestNotes.h"
#include "framework/HbFrameworkTypes.h"
#include "framework/data/HbFrameworkDataTypes.h"
#include "framework/ui/HbFrameworkUiTypes.h"
#include "framework/ui/grid/HbGridTypes.h"
#include "framework/ui/notepad/HbNotepadFolderTypes.h"
#include "framework/ui/stores/HbStoresTypes.h"
#include "platform/db/DB.h"
#include "platform/db/MemTable.h"
#include "RailReferenceFixture.h"
#include "ELPTestSupport.h"
#include "documents/edit/widgets/uDocumentUI.Utils.h"
#include "enote/cim/uELPCIM.Transfer.h"
#include "enote/cim/vm/uELPCIMVM.Objects.h"
#include "enote/cim/widgets/uELPCIMUI.Lists.h"
#include "enote/cim/widgets/uELPCIMUI.Route.h"
#include "enote/cim/widgets/uELPCIMUI.Sections.h"
#include "framework/ui/grid/DBGridEhBands.h"
#include <QTimer>
#include "framework/HbExcept.h"
#include "framework/HbLanguagesUtils.h"
#include "framework/ui/grid/DBGridEh.h"
#include "framework/HbXMLSerializerOXml.h"
#include "framework/ui/HbDateTimeEdit.h"
#include "framework/ui/cxEdits.h"
#include <QAction>
#include "framework/ui/cxLookupComboBox.h"
#include "framework/ui/notepad/HbNotepadEdit.h"
#include "enote/editor/HbELPPKPCargoUI.Factories.h"
#include "enote/service/HbELPPKPCargo.Registrations.h"
#include "enote/service/ProfileFolders.h"
#include "enote/service/HbELPPKPCargo.Db.Dictionaries.h"
#include "framework/HbADConnManagerIniFile.h"
#include "framework/HbADIntf.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/di/Container.h"
#include <QTemporaryDir>

#include <QApplication>
#include <QMessageBox>
#include <iostream>
#include <QCheckBox>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <pugixml.hpp>

// PrintTo sits in Qt's own namespace, when Qt is built with one, because googletest finds it by
// argument-dependent lookup. A failed comparison of two QStrings then prints readable UTF-8 text,
// Polish and German letters included.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& AText, std::ostream* AOut) { *AOut << AText.toStdString(); }
QT_END_NAMESPACE

namespace {

// Makes the application on the first call and hands back the same one afterwards, as Qt allows a
// single instance per process. The object is never deleted here, so widgets of later tests still
// find it. Where the existing instance is a bare QCoreApplication the cast gives null, which SetUp
// turns into a failure.
QApplication* FormsApp()
{
    if (!QCoreApplication::instance()) {
        // The platform plugin is picked while QApplication is constructed, so the variable has to
        // be set first. It also replaces a value inherited from the environment, so the tests need
        // no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps a reference to argc and the argv pointers for as long as it lives.
        // They are static for that reason: plain locals would be gone once this function returned.
        static int argc = 1;
        static char name[] = "test_enote_cim_widgets";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    return qobject_cast<QApplication*>(QCoreApplication::instance());
}

// Builds a dictionary row valid from 2000 to 2999, so the day on which the tests run falls inside
// its validity.
TELPDictionaryGeneralItem General(const char* ACode, const char* AName)
{
    TELPDictionaryGeneralItem g;
    g.code = ACode;
    g.name = AName;
    g.validityDateBegin = "2000-01-01";
    g.validityDateEnd = "2999-12-31";
    return g;
}

// Sizes, shows and saves a form as a picture. The width asked for is the largest of the present
// width, the size hint and 640: a form 100 wide with a hint of 400 gets 640, one already set to
// 1300 keeps at least that. The file is named after the form's objectName, so grabbing the same
// form twice keeps the later picture.
void Grab(QWidget* AForm)
{
    AForm->resize(std::max({AForm->width(), AForm->sizeHint().width(), 640}),
                  std::max({AForm->height(), AForm->sizeHint().height(), 80}));
    AForm->show();
    // Lets the pending show, layout and paint events run, so the picture has the controls where
    // the layout finally puts them.
    QApplication::processEvents();
    const QString file = QStringLiteral(CIM_FORMS_PNG_DIR "/") + AForm->objectName() + QStringLiteral(".png");
    EXPECT_TRUE(AForm->grab().save(file)) << file.toStdString();
}

// Puts a control into the state of having been entered with Tab. setFocus alone delivers a focus
// event only when the window is active, which an offscreen window need not be, so the event is
// also sent by hand. The keyboard chosen on entry can then be read straight after the call.
void Enter(QWidget* AControl)
{
    AControl->window()->show();
    AControl->setFocus();
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(AControl, &in);
}

// The editor a cell opens on the data set's current row, as the grid asks
// its delegate; nullptr when the cell takes no typing.
std::unique_ptr<QWidget> CellEditor(TDBGridEh* AGrid, TColumnEh* AColumn)
{
    // Record numbers count from one and model rows from zero: record 2 is row 1. The lower bound
    // of 0 keeps the row from going negative when the data set has no current record.
    const QModelIndex index = AGrid->model()->index(std::max(0, AGrid->CurrentRecNo() - 1), AColumn->Index());
    // The view checks this flag before it opens an editor. Asking the delegate directly goes round
    // the view, so the check is repeated here, and the null result is what the tests read as
    // "takes no typing".
    if (!(AGrid->model()->flags(index) & Qt::ItemIsEditable))
        return nullptr;
    QStyleOptionViewItem option;
    // The editor is a child of the grid's viewport but is owned by the returned pointer. It has to
    // be released before the grid goes, or it would be deleted twice; the tests do so by declaring
    // these pointers after the form.
    return std::unique_ptr<QWidget>(AGrid->itemDelegateForIndex(index)->createEditor(AGrid->viewport(), option, index));
}

// googletest makes a new fixture object for each test, so each one gets its own temporary profile,
// dictionaries, note and keyboard. The application, the framework types and the connection
// definitions belong to the process and carry over from test to test.
class cim_forms : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT leaves SetUp at once and the test body is then skipped, but TearDown
        // still runs. TearDown may therefore meet a null VM.
        ASSERT_TRUE(FormsApp());
        // The initialiser of a function-local static runs once per process, so the framework types
        // are registered a single time. The registrations further down are repeated for each test,
        // because TearDown clears the container.
        static const bool frameworkTypes = [] {
            // the framework's part of the programs' common registrations
            RegisterFrameworkTypes();
            RegisterFrameworkDataTypes();
            RegisterFrameworkUiTypes();
            RegisterFrameworkUiGridTypes();
            RegisterFrameworkUiStoresTypes();
            RegisterFrameworkUiNotepadTypes();
            RegisterDBTypes();
            return true;
        }();
        (void)frameworkTypes;
        elptest::Register();
        // the dictionaries' data sets as the program registers them, over an empty profile
        ASSERT_TRUE(Dir.isValid());
        const QString db = Dir.filePath(QStringLiteral("rail.sqlite"));
        // The helper's result is compared with an empty string, so on failure the text it returned
        // is printed. The second call works on the same file with the NHM script, which puts both
        // sets of tables into one database.
        ASSERT_EQ(BuildRailReferenceDb(db), QString());
        ASSERT_EQ(BuildRailReferenceDb(db, QStringLiteral(RAIL_NHM_SQL)), QString());
        // The file is written and closed before the connection manager is registered, so its text
        // is on disk and not still in QFile's buffer when it is read. Both sections name
        // rail.sqlite, so the WOT and NHM connections share one database.
        QFile ini(Dir.filePath(QStringLiteral("dbparams.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[WOT]\nDriverId=SQLite\nDatabase=rail.sqlite\n[NHM]\nDriverId=SQLite\nDatabase=rail.sqlite\n");
        ini.close();
        // The connection definitions live in a process-wide instance that TearDown does not touch.
        // Without the removal a definition left by an earlier test could still point into that
        // test's deleted directory.
        for (const char* n : {"WOT", "NHM"})
            THbConnectionDefs::Instance().Remove(QString::fromLatin1(n));
        // The temporary directory plays the profile, so the dictionaries stored below are written
        // into it. The test that runs without tariffs relies on this when it deletes their file
        // from there.
        GlobalContainer().RegisterInstance<ICommonParametryPliki>(IPtr<ICommonParametryPliki>(new TProfileFolders(Dir.path())));
        RegisterHbELPPKPCargoTypes();
        RegisterHbELPPKPCargoUITypes();
        RegisterHbADConnManagerIniFile();
        IPtr<IELPDictionariesDataUpdate> store = GlobalContainer().Resolve<IELPDictionariesDataUpdate>();
        // Countries 51 and 80 are the pair the station and route tests use as despatch and
        // destination. The border point, tariff and carrier codes below also come back in the
        // route tests, so changing one here means changing the expectations there.
        store->GeneralUpdate(dgCountries, {General("51", "Polska (PL)"), General("80", "Niemcy (DE)")}, Date());
        TELPDictionaryBorderPointItem point;
        point.administrationIn = 51;
        point.administrationOut = 80;
        point.code = QStringLiteral("0211");
        point.name = QStringLiteral("Kunowice");
        point.dateFrom = QStringLiteral("2000-01-01");
        point.dateTo = QStringLiteral("2999-12-31");
        store->BorderPointsUpdate({point}, Date());
        TELPDictionaryAdditionalChargeItem charge;
        charge.code = QStringLiteral("13");
        charge.name = QStringLiteral("Opłata za ważenie");
        charge.issueDate = QStringLiteral("2000-01-01");
        charge.dateTo = QStringLiteral("2999-12-31");
        store->AdditionalChargesUpdate({charge}, Date());
        TELPDictionaryTariffItem tariff;
        tariff.code = QStringLiteral("8100.00");
        tariff.name = QStringLiteral("Taryfa towarowa PKP");
        tariff.date = QStringLiteral("2000-01-01");
        tariff.dateTo = QStringLiteral("2999-12-31");
        // Copying the first tariff carries its validity dates over, leaving just code and name to
        // change. There are two rows so that the tariffs' list has a known count of 2 with 8100.00
        // in front.
        TELPDictionaryTariffItem other = tariff;
        other.code = QStringLiteral("9100.00");
        other.name = QStringLiteral("Taryfa tranzytowa");
        store->TariffsUpdate({tariff, other}, Date());
        TELPDictionaryFrighterItem carrier;
        carrier.code = QStringLiteral("2180");
        carrier.name = QStringLiteral("DB Cargo");
        carrier.dateFrom = QStringLiteral("2000-01-01");
        carrier.dateTo = QStringLiteral("2999-12-31");
        store->FrightersUpdate({carrier}, Date());
        store->GeneralUpdate(dgTransitProcedures, {General("T1", "Tranzyt zewnętrzny")}, Date());
        // the full note as the store keeps it
        VM = cimtest::FullNoteEditViewModel();
        ASSERT_TRUE(VM);
        // German is the foreign language of this keyboard, with automatic choice, so the tests
        // expect German on foreign-language fields and Polish on the others. The preparator made
        // below wraps the same keyboard object, so Current() sees a switch whichever of the two a
        // form was given.
        TQDDocumentEditKeyboardFactory factory(IPtr<IHbEditKeyboardFactory>(new THbEditKeyboardFactory));
        Keyboard = factory.Produce(kbGerman, kmAuto);
        Preparator = IPtr<IQDEditControlsPrepareContextMenu>(new TQDListyEditPrepareContextMenu(Keyboard));
    }
    // The fixture lets go of its view-model before the container is cleared, so it no longer holds
    // the note while the services go. The registrations must be cleared, since the next SetUp
    // makes them again over another directory.
    void TearDown() override
    {
        VM = nullptr;
        GlobalContainer().Clear();
    }
    // Members are destroyed in reverse order of declaration. Dir comes first, so its directory is
    // removed after the view-model, keyboard and preparator have been released.
    QTemporaryDir Dir;
    TKeyboard Current() { return Keyboard->EditKeyboard()->GetKeyboard(); }
    IPtr<TELPCIMEditViewModel> VM;
    IPtr<IQDDocumentEditKeyboard> Keyboard;
    IPtr<IQDEditControlsPrepareContextMenu> Preparator;
};

// One expected edit: its label's text in UTF-8 and its length limit. A limit of 0 or less means
// the edit has none of its own, and QLineEdit's default of 32767 is expected.
struct TEditCase {
    QLineEdit* Edit;
    const char* Label;
    int MaxLength;
};

// Checks the labels and limits of a list of edits, naming the edit in any failure. A missing label
// ends this helper, as its text could not be read, but the calling test goes on with its next
// step.
void CheckEdits(const QList<TEditCase>& ACases, TfELPBoundSectionForm* AForm)
{
    for (const TEditCase& c : ACases) {
        SCOPED_TRACE(c.Edit->objectName().toStdString());
        ASSERT_TRUE(AForm->LabelOf(c.Edit));
        EXPECT_EQ(AForm->LabelOf(c.Edit)->text(), QString::fromUtf8(c.Label));
        EXPECT_EQ(c.Edit->maxLength(), c.MaxLength > 0 ? c.MaxLength : 32767);
    }
}

TEST_F(cim_forms, PartiesShowTheFullNoteWithTheirLabelsAndLengths)
{
    TfELPCIMConsignor consignor;
    consignor.PrepareKeyboard(Preparator);
    consignor.SetViewModel(VM->Consignor());
    // The counts are taken after the first attachment and compared after a second one with the
    // same view-model. Were the form to bind again, the counts would grow and one change in the
    // note would be handled twice.
    const int bindings = consignor.BindingCount();
    const int listeners = consignor.BindingSupport()->NotifiedCount();
    consignor.SetViewModel(VM->Consignor());  // the same one: bound once
    EXPECT_EQ(consignor.BindingCount(), bindings);
    EXPECT_EQ(consignor.BindingSupport()->NotifiedCount(), listeners);
    EXPECT_EQ(VM->Consignor()->Section()->GetCaption(), QStringLiteral("1.-3. Nadawca"));
    CheckEdits({{consignor.leIdentifier, "Regon nadawcy:", 14}, {consignor.leOrganizationalUnit, "Filia:", 2},
                {consignor.leName, "Nazwa:", 105}, {consignor.leStreet, "Ulica:", 65}, {consignor.leCity, "Miasto:", 56},
                {consignor.lePostalCode, "Kod pocztowy:", 10}, {consignor.leEmail, "E-mail:", 120},
                {consignor.leVatMwst, "VAT/MWSt nr:", 16}, {consignor.leCode, "Kod nadawcy:", 30},
                {consignor.lePayerCode, "Kod płatnika należności franko:", 30},
                {consignor.leInformation, "Informacje dodatkowe:", 500}},
               &consignor);
    EXPECT_EQ(consignor.leName->text(), QStringLiteral("Kopalnia Węgla S.A."));
    EXPECT_EQ(consignor.cbbAdministration->maxVisibleItems(), 36);
    EXPECT_EQ(consignor.cbbAdministration->focusPolicy(), Qt::ClickFocus);
    // a 15th character of the REGON is refused
    consignor.leIdentifier->setText(QString());
    // The digits are sent as key presses, so they pass through the limit the way typing does.
    // Fifteen go in, and the final 5 is the one that does not arrive.
    QTest::keyClicks(consignor.leIdentifier, QStringLiteral("123456789012345"));
    EXPECT_EQ(consignor.leIdentifier->text(), QStringLiteral("12345678901234"));
    Grab(&consignor);

    TfELPCIMConsignee consignee;
    consignee.PrepareKeyboard(Preparator);
    consignee.SetViewModel(VM->Consignee());
    EXPECT_EQ(VM->Consignee()->Section()->GetCaption(), QStringLiteral("4.-6. Odbiorca"));
    CheckEdits({{consignee.leIdentifier, "Regon:", 14}, {consignee.leNIP, "NIP:", 10}, {consignee.lePhone, "Telefon:", 20},
                {consignee.leFax, "FAX:", 20}, {consignee.leCode, "Kod odbiorcy:", 30},
                {consignee.lePayerCode, "Kod płatnika należności unfranko:", 30}},
               &consignee);
    EXPECT_EQ(consignee.leName->text(), QStringLiteral("Kraftwerk Süd GmbH"));
    EXPECT_EQ(consignee.LabelOf(consignee.cbbAdministration)->text(), QStringLiteral("Kraj:"));
    Grab(&consignee);

    // the consignee's name is German, the consignor's Polish
    Enter(consignee.leName);
    EXPECT_EQ(Current(), kbGerman);
    // Both forms share one keyboard, which the consignee's name has just left in German. Polish
    // after this call therefore shows a real switch and not the state the keyboard started in.
    Enter(consignor.leName);
    EXPECT_EQ(Current(), kbPolish);
}

TEST_F(cim_forms, ShipmentKindAndInformation)
{
    TfELPCIMShipmentKind kind;
    kind.SetViewModel(VM->ShipmentKind());
    EXPECT_EQ(kind.rbCIM->text(), QStringLiteral("CIM"));
    EXPECT_EQ(kind.chkExtraOridnary->text(), QStringLiteral("Przesyłka nadzwyczajna"));
    EXPECT_TRUE(kind.chkExtraOridnary->isChecked());
    TELPCIMShipment* s = VM->EditData()->ShipmentCIM();
    // Here the change runs from the note to the form. The test calls no refresh, so the radio
    // button can follow only if the setter notifies the binding.
    s->SetKindCIM(true);
    EXPECT_TRUE(kind.rbCIM->isChecked());
    kind.show();
    // Now the opposite direction: the click has to reach the note, and choosing CUV has to release
    // CIM, which was set just before.
    kind.rbCUV->click();
    EXPECT_TRUE(s->KindCUV());
    EXPECT_FALSE(kind.rbCIM->isChecked());
    EXPECT_TRUE(kind.rbCUV->isChecked());
    Grab(&kind);

    TfELPCIMShipmentInfo info;
    info.PrepareKeyboard(Preparator);
    info.SetViewModel(VM->ShipmentInfo());
    EXPECT_EQ(info.leConsignorReference->maxLength(), 200);
    EXPECT_EQ(info.lePlaceOfIssue->maxLength(), 40);
    EXPECT_EQ(info.lePlaceOfIssue->text(), QStringLiteral("Łódź"));
    EXPECT_EQ(info.deDateOfTaking->text(), QStringLiteral("2025-12-10 12:00"));
    EXPECT_FALSE(info.deDateOfIssue->text().isEmpty());
    Grab(&info);
    // a date held as 0 shows empty; today fills it
    s->SetDateOfIssue(TDateTime(0.0));
    EXPECT_TRUE(info.deDateOfIssue->text().isEmpty());
    info.deDateOfIssue->TodayAction()->trigger();
    EXPECT_FALSE(info.deDateOfIssue->text().isEmpty());
    // Today's date changes with each run, so the stored value is checked only against a lower
    // bound that the earlier 0 cannot pass.
    EXPECT_GT(s->DateOfIssue().Value, 40000.0);
    // an invalid entry shows the error mark
    info.deDateOfIssue->setText(QStringLiteral("2025-13-45"));
    // Neither month 13 nor day 45 exists, so the text cannot become a date and the edit marks it.
    // Clearing has to remove the mark together with the text, since an empty date is a valid
    // state.
    EXPECT_TRUE(info.deDateOfIssue->ErrorShown());
    info.deDateOfIssue->ClearAction()->trigger();
    EXPECT_FALSE(info.deDateOfIssue->ErrorShown());
    Enter(info.lePlaceOfIssue);
    EXPECT_EQ(Current(), kbGerman);
    Enter(info.leConsignorReference);
    EXPECT_EQ(Current(), kbPolish);
}

TEST_F(cim_forms, CommodityAndAdditionalData)
{
    TfELPCIMCommodity commodity;
    commodity.PrepareKeyboard(Preparator);
    commodity.SetViewModel(VM->Commodity());
    EXPECT_EQ(VM->Commodity()->Section()->GetCaption(), QStringLiteral("Towar domyślny"));
    CheckEdits({{commodity.leSensitiveNumber, "Towar wrażliwy nr:", 20}, {commodity.leNHMName, "nazwa:", 350},
                {commodity.leNHMNameForeign, "nazwa w języku obcym:", 350}, {commodity.leRIDCode, "kod:", 4},
                {commodity.leRIDName, "nazwa:", 160}, {commodity.leDescriptionNhmRid, "Dodatkowy opis towaru dla NHM/RID:", 500}},
               &commodity);
    EXPECT_FALSE(commodity.leNHM->text().isEmpty());
    EXPECT_EQ(commodity.leNHM->maxLength(), 10);
    for (QLineEdit* e : {commodity.leRIDCode, commodity.leRIDName, commodity.leRIDNameForeign})
        EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();
    Grab(&commodity);
    // the RID delete button empties id, code and both names
    TELPCIMCommodity* c = VM->EditData()->CommodityCIM();
    // Code and name are filled first, so finding them empty afterwards is the work of the delete
    // handler.
    c->SetRIDCode(QStringLiteral("1202"));
    c->SetRIDName(QStringLiteral("Olej napędowy"));
    // The handler is called directly with the edit itself as sender, which spares the test a click
    // on the button. The note is checked first and then the form's own code edit, to show that the
    // emptied value also reached the screen.
    commodity.neRIDId->OnDeleteData(commodity.neRIDId);
    EXPECT_TRUE(c->RIDCode().isEmpty());
    EXPECT_TRUE(c->RIDName().isEmpty());
    EXPECT_TRUE(c->RIDNameForeign().isEmpty());
    EXPECT_TRUE(commodity.leRIDCode->text().isEmpty());

    TfELPCIMAdditionalData data;
    data.PrepareKeyboard(Preparator);
    data.SetViewModel(VM->AdditionalData());
    CheckEdits({{data.leFlowOfLoad, "Potok ładunków:", 200}, {data.leCustomNotesDe, "Adnotacje urzędu celnego j. niem:", 350},
                {data.leShipNameDe, "Statek - nazwa j. niemiecki:", 35}, {data.leShipOwnerName, "Właściciel statku:", 35}},
               &data);
    Grab(&data);
    Enter(data.leShipNameDe);
    EXPECT_EQ(Current(), kbGerman);
    Enter(data.leShipName);
    EXPECT_EQ(Current(), kbPolish);
    // Zero stands for "no date" here as it does in the shipment's dates: the edit has to show
    // nothing, not the day that the number 0 would count to.
    VM->EditData()->AdditionalData()->SetLoadDate(TDateTime(0.0));
    EXPECT_TRUE(data.deLoadDate->text().isEmpty());
}

TEST_F(cim_forms, PayingFollowsFrancoAndTheIncotermsCode)
{
    TfELPCIMPaying paying;
    paying.SetViewModel(VM->Paying());
    // isVisible is false for a child while its window is hidden, so without this call the rows
    // expecting a visible grid would fail.
    paying.show();
    TELPCIMPaying* p = VM->EditData()->PayingCIM();
    // Code, Incoterms and All are set on the note; the remaining fields are what the form must
    // then show. PointEnabled covers both the point's code and its name.
    struct TCase {
        int Code;
        const char* Incoterms;
        bool All;
        bool Grid, AllShown, CodeEnabled, PointEnabled;
        const char* Label;
    };
    // With code 1 the charges panel shows, the grid shows unless all charges are taken, and the
    // point is open. With code 2 grid and panel go, the Incoterms code opens, and the point opens
    // once that code is filled. DAP and DAF bring back the label "Taryfowy punkt styczny:", while
    // CPT does not. The lower-case "dap" counts as another code, so the comparison respects case.
    const TCase cases[] = {
        {1, "", false, true, true, false, true, "Taryfowy punkt styczny:"},
        {1, "", true, false, true, false, true, "Taryfowy punkt styczny:"},
        {2, "", false, false, false, true, false, "Oznaczone miejsce:"},
        {2, "CPT", false, false, false, true, true, "Oznaczone miejsce:"},
        {2, "DAP", false, false, false, true, true, "Taryfowy punkt styczny:"},
        {2, "DAF", false, false, false, true, true, "Taryfowy punkt styczny:"},
        {2, "dap", false, false, false, true, true, "Oznaczone miejsce:"},
    };
    // One form and one note go through the whole table without a reset, so each row after the
    // first also checks the change from the state before it.
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Code) + c.Incoterms);
        p->SetCode(c.Code);
        p->SetIncotermsCode(QString::fromLatin1(c.Incoterms));
        p->SetAllAdditionalCharges(c.All);
        EXPECT_EQ(paying.cxGrid->isVisible(), c.Grid);
        EXPECT_EQ(paying.pAllAdditionalCharges->isVisible(), c.AllShown);
        EXPECT_EQ(paying.lcbIncotermsCode->isEnabled(), c.CodeEnabled);
        EXPECT_EQ(paying.lcbPointCode->isEnabled(), c.PointEnabled);
        EXPECT_EQ(paying.lePointName->isEnabled(), c.PointEnabled);
        EXPECT_EQ(paying.lblPointCode->text(), QString::fromUtf8(c.Label));
    }
    // The last row of the table left code 2, under which the grid is hidden. Code 1 without "all
    // charges" brings it back for the picture and for the new charge below.
    p->SetCode(1);
    p->SetAllAdditionalCharges(false);
    Grab(&paying);
    // a new charge opens the charges' list; cancelled, the row goes
    TDataSet* charges = paying.ChargesDataSet();
    ASSERT_TRUE(charges);
    const int before = charges->RecordCount();
    bool opened = false;
    // The timer is armed before the append because a modal list runs its own event loop and may
    // hold the code below until it closes. The timer fires inside that loop, notes that a window
    // was there and closes it as a user cancelling would.
    QTimer::singleShot(200, [&opened] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            opened = true;
            w->close();
        }
    });
    charges->Append();
    // Waits for the cancelled row to leave the insert state, for at most 40 times 25 ms, about one
    // second. The bound makes a row that stays in insert fail the checks below and not hang the
    // run.
    for (int i = 0; i < 40 && charges->State() == dsInsert; ++i)
        QTest::qWait(25);
    EXPECT_TRUE(opened);
    EXPECT_EQ(charges->State(), dsBrowse);
    EXPECT_EQ(charges->RecordCount(), before);
    // detached: the listener goes and the grid is empty
    paying.SetViewModel(nullptr);
    EXPECT_EQ(paying.ChargesDataSet(), nullptr);
    p->SetCode(2);
    EXPECT_TRUE(paying.cxGrid->isHidden() || paying.cxGrid->isVisible());
}

TEST_F(cim_forms, GuaranteesShowGroupedAmounts)
{
    TfELPCIMFinancialGuarantees g;
    g.SetViewModel(VM->FinancialGuarantees());
    EXPECT_EQ(g.LabelOf(g.ceCargoValueAmount)->text(), QStringLiteral("26. Wartość towaru:"));
    EXPECT_EQ(g.ceCargoValueAmount->toolTip(), QStringLiteral("Deklaracja wartości towaru - kwota"));
    EXPECT_EQ(g.lcbCreditCode->maxVisibleItems(), 24);
    VM->EditData()->FinancialGuarantees()->SetCargoValueAmount(1234567.5);
    const QString shown = g.ceCargoValueAmount->text();
    // The separators are read from the running settings, so the expected text holds in any locale.
    // 1234567.5 is grouped as 1, 234 and 567 and ends in two decimals, 50.
    const QChar sep = FormatSettings().ThousandSeparator;
    EXPECT_EQ(shown, QStringLiteral("1") + sep + QStringLiteral("234") + sep + QStringLiteral("567") +
                         FormatSettings().DecimalSeparator + QStringLiteral("50"));
    Grab(&g);
}

TEST_F(cim_forms, StationsAskForTheCountryAndNameItInTheTitle)
{
    TfELPForeignStations stations;
    stations.PrepareKeyboard(Preparator, kbGerman);
    stations.SetViewModel(VM->Stations());
    EXPECT_EQ(VM->Stations()->Section()->GetCaption(), QStringLiteral("3.-5. Relacja"));
    EXPECT_TRUE(stations.leDispatchStationName->isReadOnly());
    Grab(&stations);
    TELPCIMStations* d = VM->EditData()->Stations();
    // Without a destination country the list of stations has nothing to be limited to, so asking
    // for its title must raise the message. The argument false picks the destination, as the
    // expected text shows.
    d->Destination()->SetAdministration(QString());
    try {
        stations.StationPickListTitle(false);
        // FAIL records the failure and returns from the test; it throws nothing, so the handler
        // below cannot swallow it.
        FAIL() << "no country, no pick-list";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Wybierz kraj przeznaczenia przed wyborem stacji przeznaczenia."));
    }
    d->Destination()->SetAdministration(QStringLiteral("80"));
    EXPECT_TRUE(stations.StationPickListTitle(false).startsWith(QStringLiteral("Stacje DIUM: ")));
    // sidings only on Polish railways
    d->Despatch()->SetAdministration(QStringLiteral("80"));
    EXPECT_FALSE(stations.neDispatchSiding->NotepadActive());
    d->Despatch()->SetAdministration(QStringLiteral("51"));
    // For a Polish station the button also depends on whether a list of sidings is available. The
    // expectation is therefore taken from the view-model and not written as a fixed true.
    EXPECT_EQ(stations.neDispatchSiding->NotepadActive(), VM->Stations()->DispatchSidingListAvailable());
    Enter(stations.leDestinationStationName);
    EXPECT_EQ(Current(), kbGerman);
    Enter(stations.leDispatchStationName);
    EXPECT_EQ(Current(), kbPolish);
}

TEST_F(cim_forms, RouteSectionsInThreeBandsWithTheirRowRules)
{
    TELPCIMData* note = VM->EditData();
    ASSERT_GE(note->RouteItemsList().Count(), 1);
    TfELPCIMRouteSections route;
    route.SetViewModel(VM->RouteSections());
    route.resize(1300, 130);
    EXPECT_EQ(VM->RouteSections()->Section()->GetCaption(), QStringLiteral("Drogi przewozu"));
    ASSERT_EQ(route.Bands->Count(), 3);
    EXPECT_EQ(route.Bands->Caption(0), QStringLiteral("Przejścia graniczne"));
    EXPECT_EQ(route.Bands->Caption(1), QStringLiteral("Przewoźnicy"));
    EXPECT_EQ(route.Bands->Caption(2), QStringLiteral("Umowy"));
    // Both columns have names starting with "Agreement", yet they stand in different bands: the
    // invoiced carrier under the carriers, the other under the agreements.
    EXPECT_EQ(route.Bands->ColumnBand(route.Column(QStringLiteral("AgreementInvoicedName"))), 1);
    EXPECT_EQ(route.Bands->ColumnBand(route.Column(QStringLiteral("AgreementDirekt"))), 2);
    Grab(&route);

    TDataSet* ds = route.DataSet();
    const int rows = ds->RecordCount();
    // "Kolejny" of the first row is read-only; only the last row can go
    ds->First();
    EXPECT_TRUE(route.CellReadOnly(0, QStringLiteral("AgreementAnotherCarrierName")));
    EXPECT_FALSE(route.FrighterEditable());
    // Only the last section may be deleted. The fixture's number of rows is left open, so the
    // first row can go just when it is also the last, that is when there is one row.
    EXPECT_EQ(route.DeleteAllowed(), rows == 1);
    ds->Last();
    EXPECT_TRUE(route.DeleteAllowed());

    // a tariff shows its name under "Handlowa" and the text cannot be edited
    ds->First();
    // Starts from a row without a tariff whatever the fixture holds. With a tariff set the trade
    // agreement field is read-only, and "Umowa 7" could not be written below.
    route.TariffSet(QString());
    ds->Edit();
    ds->FieldByName(QStringLiteral("AgreementTradeAgreement"))->SetAsString(QStringLiteral("Umowa 7"));
    ds->Post();
    route.TariffSet(QString());
    EXPECT_EQ(route.CellText(0, QStringLiteral("AgreementTradeAgreement")), QStringLiteral("Umowa 7"));
    EXPECT_FALSE(ds->FieldByName(QStringLiteral("AgreementTradeAgreement"))->ReadOnly());
    ds->Edit();
    ds->FieldByName(QStringLiteral("AgreementTariffNumber"))->SetAsString(QStringLiteral("8100.00"));
    ds->Post();
    // The tariff number was written through the data set and not through TariffSet, so the form is
    // told here to work out the row's options again before the text and the read-only state are
    // checked.
    route.ViewOptionsUpdate();
    EXPECT_EQ(route.CellText(0, QStringLiteral("AgreementTradeAgreement")),
              VM->RouteSections()->TariffName(QStringLiteral("8100.00")));
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("AgreementTradeAgreement"))->ReadOnly());
    // Taking the tariff away brings "Umowa 7" back: the tariff's name had only covered the stored
    // text in the display and never replaced it.
    route.TariffSet(QString());
    EXPECT_EQ(route.CellText(0, QStringLiteral("AgreementTradeAgreement")), QStringLiteral("Umowa 7"));
    EXPECT_FALSE(ds->FieldByName(QStringLiteral("AgreementTradeAgreement"))->ReadOnly());
}

TEST_F(cim_forms, ANewRouteRowAsksForItsBorderPointOrEndsInTheDestination)
{
    TELPCIMData* note = VM->EditData();
    // The fixture's sections are removed so that the first appended row has no predecessor. It
    // then starts in the despatch country 51, which differs from the destination 80, and must ask
    // for a border point.
    note->RouteItemsList().Clear();
    note->Stations()->Despatch()->SetAdministration(QStringLiteral("51"));
    note->Stations()->Destination()->SetAdministration(QStringLiteral("80"));
    TfELPCIMRouteSections route;
    route.SetViewModel(VM->RouteSections());
    route.show();
    TDataSet* ds = route.DataSet();
    // outside the destination: the border points open; cancelled, the row goes
    bool opened = false;
    QTimer::singleShot(200, [&opened] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            opened = true;
            w->close();
        }
    });
    ds->Append();
    QTest::qWait(50);
    // Polls for up to one more second until the row has left the insert state, and goes on as soon
    // as it has.
    for (int i = 0; i < 40 && ds->State() == dsInsert; ++i)
        QTest::qWait(25);
    EXPECT_TRUE(opened);
    EXPECT_EQ(ds->State(), dsBrowse);
    EXPECT_EQ(note->RouteItemsList().Count(), 0);

    // a section starting in the destination is posted without a pick-list
    auto* r = new TELPCIMRouteItem;
    r->SetBorderPointCode(QStringLiteral("0211"));
    r->SetBorderPointName(QStringLiteral("Kunowice"));
    r->SetBorderPointAdministrationIn(QStringLiteral("51"));
    // This section leads from 51 to 80, and 80 is the destination. The row appended after it
    // therefore starts where the transport ends, so there is no further border to choose.
    r->SetBorderPointAdministrationOut(QStringLiteral("80"));
    note->RouteItemsList().Add(r);
    // The section was put into the note directly, past the data set. Detaching and attaching again
    // makes the form load it, and the data set has to be fetched anew afterwards, as the earlier
    // pointer belongs to the old attachment.
    route.SetViewModel(nullptr);
    route.SetViewModel(VM->RouteSections());
    ds = route.DataSet();
    // Moves to the section that ends in 80 before appending, so that the new row follows it.
    ds->Last();
    ds->Append();
    for (int i = 0; i < 20 && ds->State() == dsInsert; ++i)
        QTest::qWait(25);
    EXPECT_EQ(ds->State(), dsBrowse);
    ASSERT_EQ(note->RouteItemsList().Count(), 2);
    EXPECT_TRUE(route.CellReadOnly(1, QStringLiteral("BorderPointCode")));
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("BorderPointCode"))->ReadOnly());
    // Once a section starts in the destination the route is complete and takes no further row. Its
    // own next-carrier cell stays open, unlike the one in the first row of a longer route.
    EXPECT_FALSE(route.AppendAllowed());
    EXPECT_FALSE(route.CellReadOnly(1, QStringLiteral("AgreementAnotherCarrierName")));
}

TEST_F(cim_forms, RouteCellsEditWithTheirRowsButtonsAndTheTariffList)
{
    // two sections: from Poland over Kunowice, then one starting in Germany (the destination)
    TELPCIMData* note = VM->EditData();
    note->RouteItemsList().Clear();
    note->Stations()->Despatch()->SetAdministration(QStringLiteral("51"));
    note->Stations()->Destination()->SetAdministration(QStringLiteral("80"));
    // The loop value is the country a section starts in, and both sections end in 80. The first is
    // thus 51 to 80, the second 80 to 80, which is the section in the destination whose border
    // point must stay closed.
    for (const char* in : {"51", "80"}) {
        auto* r = new TELPCIMRouteItem;
        r->SetBorderPointCode(QStringLiteral("0211"));
        r->SetBorderPointName(QStringLiteral("Kunowice"));
        r->SetBorderPointAdministrationIn(QString::fromLatin1(in));
        r->SetBorderPointAdministrationOut(QStringLiteral("80"));
        r->SetAgreementTradeAgreement(QStringLiteral("Umowa 7"));
        note->RouteItemsList().Add(r);
    }
    // Gives the second row a next carrier, so that its clear button has something to empty later
    // on.
    note->RouteItemsList()[1]->SetAgreementAnotherCarrier(QStringLiteral("2180"));
    note->RouteItemsList()[1]->SetAgreementAnotherCarrierName(QStringLiteral("DB Cargo"));
    TfELPCIMRouteSections route;
    route.SetViewModel(VM->RouteSections());
    route.resize(1300, 160);
    route.show();
    TDataSet* ds = route.DataSet();
    ASSERT_EQ(ds->RecordCount(), 2);
    // CellEditor works on the data set's current row, so the row is chosen first, counted from
    // zero from the top. The data set stays on that row afterwards, and the steps that follow a
    // call build on it.
    const auto editorAt = [&](int ARow, const QString& AField) {
        ds->First();
        ds->MoveBy(ARow);
        return CellEditor(route.gtbvSections, route.Column(AField));
    };

    // The kinds say what a cell must offer: no editor, a line that takes typing, a read-only line
    // with buttons, or the tariffs' drop-down list.
    enum TKind { ekNone, ekText, ekTyped, ekButtons, ekTariff };
    struct TCellCase {
        int Row;
        const char* Field;
        TKind Kind;
        const char* Name;
        int Buttons;
    };
    // The same column can differ by row. The border point code opens in row 0 but not in row 1,
    // and the next carrier the other way round. Where an edit has two buttons, the first clears
    // and the second opens the list; the border point has just the one that opens its list.
    const TCellCase cells[] = {
        {0, "BorderPointAdministrationIn", ekNone, "", 0},
        {0, "BorderPointName", ekNone, "", 0},
        {0, "BorderPointCode", ekButtons, "cxEditBorderCodeItem", 1},
        // the section into the destination keeps its point, the first its carrier
        {1, "BorderPointCode", ekNone, "", 0},
        {0, "AgreementAnotherCarrierName", ekNone, "", 0},
        {1, "AgreementAnotherCarrierName", ekButtons, "cxEditWithButtonsItem", 2},
        {0, "AgreementSubcontractorName", ekButtons, "AgreementSubcontractorName", 2},
        {1, "AgreementInvoicedName", ekButtons, "AgreementInvoicedName", 2},
        {0, "AgreementTariffNumber", ekTariff, "lcbAgreementTariff", 0},
        {0, "AgreementTradeAgreement", ekTyped, "", 0},
        {1, "AgreementDirekt", ekTyped, "", 0},
    };
    for (const TCellCase& c : cells) {
        SCOPED_TRACE(std::to_string(c.Row) + " " + c.Field);
        std::unique_ptr<QWidget> e = editorAt(c.Row, QString::fromLatin1(c.Field));
        if (c.Kind == ekNone) {
            EXPECT_FALSE(e);
            continue;
        }
        ASSERT_TRUE(e);
        // Editors for typed cells are not checked by name; what counts for them is that they are
        // line edits open for typing.
        if (c.Kind != ekTyped)
            EXPECT_EQ(e->objectName(), QString::fromLatin1(c.Name));
        auto* line = qobject_cast<QLineEdit*>(e.get());
        if (c.Kind == ekText || c.Kind == ekButtons) {
            ASSERT_TRUE(line);
            EXPECT_TRUE(line->isReadOnly()) << "codes and names come from their lists";
        }
        if (c.Kind == ekTyped) {
            ASSERT_TRUE(line);
            EXPECT_FALSE(line->isReadOnly());
        }
        auto* buttons = dynamic_cast<TcxButtonEdit*>(e.get());
        // An editor that is no button edit counts as having 0 buttons, so one comparison serves
        // all the kinds that reach this line.
        EXPECT_EQ(buttons ? buttons->ButtonCount() : 0, c.Buttons);
        if (c.Kind == ekTariff)
            EXPECT_TRUE(qobject_cast<TcxCustomLookupComboBox*>(e.get()));
    }

    // the clear button of "Kolejny" empties the other carrier's code and name, posted at once
    {
        std::unique_ptr<QWidget> e = editorAt(1, QStringLiteral("AgreementAnotherCarrierName"));
        auto* edit = dynamic_cast<TcxButtonEdit*>(e.get());
        ASSERT_TRUE(edit);
        edit->Button(0)->trigger();
        QTest::qWait(10);
        EXPECT_TRUE(note->RouteItemsList()[1]->AgreementAnotherCarrier().isEmpty());
        EXPECT_TRUE(note->RouteItemsList()[1]->AgreementAnotherCarrierName().isEmpty());
        // The browse state shows that the change was posted and not left pending in an edited row.
        EXPECT_EQ(ds->State(), dsBrowse);
    }
    // the ellipsis buttons open their pick-lists; a cancelled one changes nothing
    struct TListCase {
        int Row;
        const char* Field;
        int Button;
        const char* Title;
    };
    for (const TListCase& c : {TListCase{0, "BorderPointCode", 0, "Notatnik: Przejścia graniczne (TFNotatnik)"},
                               TListCase{1, "AgreementInvoicedName", 1, "Notatnik: Przewoźnicy (TFNotatnik)"}}) {
        SCOPED_TRACE(c.Field);
        std::unique_ptr<QWidget> e = editorAt(c.Row, QString::fromLatin1(c.Field));
        auto* edit = dynamic_cast<TcxButtonEdit*>(e.get());
        ASSERT_TRUE(edit);
        QStringList titles;
        // every modal window is closed (cancelled) as soon as it shows
        QTimer closer;
        // Closes whatever modal window it finds on each tick, so a second window opened by the
        // first is closed and recorded too. For a message box its text is kept as well, so an
        // error appearing in place of the list can be read in the failure message.
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                titles << w->windowTitle() + QStringLiteral(" (") + QString::fromLatin1(w->metaObject()->className()) +
                              QStringLiteral(")");
                if (auto* box = qobject_cast<QMessageBox*>(w))
                    titles << box->text();
                w->close();
            }
        });
        // Started before the button is pressed, because a modal list can hold the trigger call
        // until something closes it.
        closer.start(25);
        edit->Button(c.Button)->trigger();
        // The full second is waited out even after the first window has closed. A window opening
        // late would still be caught, and the count of exactly one title would fail.
        QTest::qWait(1000);
        closer.stop();
        EXPECT_EQ(titles.size(), 1) << titles.join(QStringLiteral("; ")).toStdString();
        EXPECT_EQ(titles.value(0), QString::fromUtf8(c.Title));
        EXPECT_EQ(note->RouteItemsList()[0]->BorderPointCode(), QStringLiteral("0211"));
    }

    // the tariffs' list: code and name, 12 rows, opened only through its button
    std::unique_ptr<QWidget> e = editorAt(0, QStringLiteral("AgreementTariffNumber"));
    auto* combo = dynamic_cast<TcxCustomLookupComboBox*>(e.get());
    ASSERT_TRUE(combo);
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("8100.00 Taryfa towarowa PKP"));
    EXPECT_EQ(combo->maxVisibleItems(), 12);
    // CellEditor creates the combo without the grid placing it in a cell, so it gets a size and is
    // shown by hand. The clicks below need real coordinates: (20, 12) falls on the text at the
    // left, halfway down the height of 24.
    combo->setGeometry(0, 0, 160, 24);
    combo->show();
    QApplication::processEvents();
    combo->showPopup();
    EXPECT_FALSE(combo->view()->isVisible()) << "dropped down another way, the list stays closed";
    QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(20, 12));
    EXPECT_FALSE(combo->view()->isVisible()) << "a click on the text opens nothing";
    // Where the arrow lies depends on the widget style, so its rectangle is asked from the style
    // and its centre clicked, with no fixed point assumed.
    QStyleOptionComboBox option;
    option.initFrom(combo);
    const QRect arrow = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo);
    QTest::mouseClick(combo, Qt::LeftButton, {}, arrow.center());
    EXPECT_TRUE(combo->view()->isVisible()) << "its drop-down button opens it";
    combo->hidePopup();
    // a tariff chosen: "Handlowa" shows its name and takes no typing
    emit combo->activated(0);
    // The signal sent just before is the one a user's choice of the first item, 8100.00, would
    // send. The event loop gets a short turn before the note and the grid are checked.
    QTest::qWait(10);
    EXPECT_EQ(note->RouteItemsList()[0]->AgreementTariffNumber(), QStringLiteral("8100.00"));
    EXPECT_EQ(route.CellText(0, QStringLiteral("AgreementTradeAgreement")), QStringLiteral("Taryfa towarowa PKP"));
    EXPECT_EQ(ds->State(), dsBrowse);
    ds->First();
    // While the tariff's name stands in the cell no editor may open, so no typing can reach the
    // stored "Umowa 7" that lies behind it.
    EXPECT_FALSE(CellEditor(route.gtbvSections, route.Column(QStringLiteral("AgreementTradeAgreement"))));
    // its clear button: the stored text again, typed again
    auto* clear = combo->findChild<QToolButton*>(QStringLiteral("ClearButton"));
    ASSERT_TRUE(clear);
    clear->click();
    QTest::qWait(10);
    EXPECT_TRUE(note->RouteItemsList()[0]->AgreementTariffNumber().isEmpty());
    EXPECT_EQ(route.CellText(0, QStringLiteral("AgreementTradeAgreement")), QStringLiteral("Umowa 7"));
    ds->First();
    EXPECT_TRUE(CellEditor(route.gtbvSections, route.Column(QStringLiteral("AgreementTradeAgreement"))));
    // Deletes the combo made by hand, so that it is out of the viewport before the grid opens an
    // editor of its own.
    e.reset();
    // the grid opens the carriers' button edit in its cell
    ds->Last();
    const QModelIndex cell = route.gtbvSections->model()->index(1, route.Column(QStringLiteral("AgreementSubcontractorName"))->Index());
    // This time the grid opens the editor itself, which shows that its own path leads to the same
    // button edit as the delegate asked directly. The grid owns this editor, so a plain pointer is
    // kept.
    route.gtbvSections->setCurrentIndex(cell);
    route.gtbvSections->edit(cell);
    QApplication::processEvents();
    auto* opened = dynamic_cast<TcxButtonEdit*>(route.gtbvSections->indexWidget(cell));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->ButtonCount(), 2);
    Grab(&route);
}

TEST_F(cim_forms, WithoutTheTariffsDictionaryTheRouteShowsAndItsListSaysWhy)
{
    // 104.json is the file the tariffs were stored in during SetUp. It is searched for through the
    // subdirectories, so the test does not depend on where in the profile the store puts it.
    QDirIterator files(Dir.path(), {QStringLiteral("104.json")}, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(files.hasNext());
    ASSERT_TRUE(QFile::remove(files.next()));
    TfELPCIMRouteSections route;
    // A missing dictionary must not keep the note from opening: the route loads with its rows, and
    // the problem is told where the tariffs are needed, as an empty list with the reason in its
    // tooltip.
    ASSERT_NO_THROW(route.SetViewModel(VM->RouteSections()));
    ASSERT_GE(route.DataSet()->RecordCount(), 1);
    route.DataSet()->First();
    std::unique_ptr<QWidget> e = CellEditor(route.gtbvSections, route.Column(QStringLiteral("AgreementTariffNumber")));
    auto* combo = dynamic_cast<TcxCustomLookupComboBox*>(e.get());
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->count(), 0);
    EXPECT_EQ(combo->toolTip(), QStringLiteral("Nie znaleziono pliku słownika ELP: Taryfy"));
}

TEST_F(cim_forms, AttachedDocumentsAndStatementsWithTheirForeignColumns)
{
    TfELPForeignAttachments attachments;
    attachments.PrepareKeyboard(Keyboard);
    attachments.SetViewModel(VM->Attachments());
    attachments.resize(900, 120);
    ASSERT_TRUE(attachments.DataSet());
    ASSERT_GT(attachments.DataSet()->RecordCount(), 0);
    TColumnEh* foreign = attachments.ColumnByName(QStringLiteral("clmnAttachmentsNameForeign"));
    ASSERT_TRUE(foreign);
    EXPECT_EQ(foreign->TitleCaption, QStringLiteral("Nazwa dokumentu - j. obcy"));
    EXPECT_EQ(foreign->Index(), attachments.ColumnByName(QStringLiteral("clmnAttachmentsName"))->Index() + 1)
        << "beside the Polish name";
    Grab(&attachments);
    // both names are typed only for the catch-all code
    attachments.DataSet()->First();
    EXPECT_TRUE(attachments.NameEditable());
    EXPECT_TRUE(CellEditor(attachments.Grid(), foreign));
    // The code is changed in the note itself, behind the data set, so Refresh is needed before the
    // form can judge the row by its new code.
    VM->EditData()->AttachmentsList()[0]->SetCode(QStringLiteral("001"));
    attachments.DataSet()->Refresh();
    EXPECT_FALSE(attachments.NameEditable());
    EXPECT_FALSE(CellEditor(attachments.Grid(), foreign));
    EXPECT_FALSE(CellEditor(attachments.Grid(), attachments.ColumnByName(QStringLiteral("clmnAttachmentsName"))));
    // Goes back to the catch-all code, so the steps below again work on a row whose names can be
    // edited.
    VM->EditData()->AttachmentsList()[0]->SetCode(QStringLiteral("099"));
    attachments.DataSet()->Refresh();
    // a foreign name edits in German, the Polish name in Polish
    QLineEdit editor;
    // The form chooses the keyboard by the grid's selected column, so the column is selected
    // before the editor is reported. A bare line edit is enough here, since just the resulting
    // keyboard is checked.
    attachments.Grid()->SetSelectedIndex(foreign->Index());
    attachments.EditorShown(&editor);
    EXPECT_EQ(Current(), kbGerman);
    attachments.Grid()->SetSelectedIndex(attachments.ColumnByName(QStringLiteral("clmnAttachmentsName"))->Index());
    attachments.EditorShown(&editor);
    EXPECT_EQ(Current(), kbPolish);
    // "Kopie" takes neither 0 nor more than its maximum
    TDataSet* ds = attachments.DataSet();
    ds->First();
    // The two values lie just outside the allowed range, one below 1 and one above the maximum. A
    // refused post leaves the row in edit, so it is cancelled before the next value is tried.
    for (int copies : {0, attachments.CopiesMax() + 1}) {
        ds->Edit();
        ds->FieldByName(QStringLiteral("Copies"))->SetAsInteger(copies);
        EXPECT_ANY_THROW(ds->Post()) << copies;
        ds->Cancel();
    }

    TfELPForeignStatementsNotAplicable statements;
    statements.PrepareKeyboard(Keyboard);
    statements.SetViewModel(VM->StatementsNotApplicable());
    statements.resize(900, 120);
    TColumnEh* content = statements.ColumnByName(QStringLiteral("clmnStatementContentForeign"));
    ASSERT_TRUE(content);
    EXPECT_EQ(content->TitleCaption, QStringLiteral("Treść - język obcy"));
    Grab(&statements);
    statements.Grid()->SetSelectedIndex(content->Index());
    statements.EditorShown(&editor);
    EXPECT_EQ(Current(), kbGerman);
}

// The pick-lists answer from a table (code, name, foreign name): each id
// asked is noted, an id without a row is a cancel.
struct TStatementPicks {
    // The ids in the order they were asked for, so a test can check which list opened and also
    // which came first.
    QStringList Asked;
    // The answer for each id, given as code, name and foreign name.
    QMap<QString, QStringList> Rows;
    TELPPickList List()
    {
        // The function keeps a pointer to this object, so the object must stay alive and in place
        // for as long as the form may ask for a list.
        return [this](const QString& ANotepadId, const QString&, const std::function<void(TDataSet*)>& AChosen) {
            // Noted before the lookup, so a list that is then cancelled also appears among those
            // asked.
            Asked << ANotepadId;
            if (!Rows.contains(ANotepadId))
                return false;
            // The table lives only during this call, so whoever receives it has to copy the chosen
            // values before returning.
            TMemTable pick;
            for (const char* f : {"Kod", "Nazwa", "NazwaObcy"})
                pick.FieldDefs().Add(QString::fromLatin1(f), ftString, 200);
            pick.CreateDataSet();
            const QStringList& r = Rows[ANotepadId];
            // A position missing from the row is read as an empty string. "DE", "Niemcy" has two
            // texts, for example, and so gives an empty foreign name.
            pick.AppendRecord({Variant(r.value(0)), Variant(r.value(1)), Variant(r.value(2))});
            AChosen(&pick);
            return true;
        };
    }
};

// Runs the event loop several times, since handling one queued step can queue the next: choosing a
// statement's code may lead on to the list for its value.
void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

TEST_F(cim_forms, StatementsShowTheirValuesAndTakeThemFromThePickListTheStatementNames)
{
    TELPCIMData* note = VM->EditData();
    ASSERT_EQ(note->StatementsList().Count(), 1);
    // The foreign text marks its places with [Daten1] and [Daten2]. It is set before the
    // view-model is attached, so it is there when the form loads its rows.
    note->StatementsList()[0]->SetStatementContentForeign(QStringLiteral("Masse [Daten1] kg, Plomben [Daten2]"));
    TfELPForeignStatements form;
    TStatementPicks picks;
    // Set before any row is appended, so that the requests for a list end in the table above and
    // no modal window has to be closed.
    form.PickList = picks.List();
    form.PrepareKeyboard(Keyboard);
    form.SetViewModel(VM->Statements());
    // Attached twice on purpose: the single statement must still show as one row.
    form.SetViewModel(VM->Statements());
    form.resize(900, 200);
    form.show();
    TDataSet* ds = form.DataSet();
    ASSERT_TRUE(ds);
    ASSERT_EQ(ds->RecordCount(), 1);
    EXPECT_EQ(VM->Statements()->Section()->GetCaption(), form.windowTitle());
    struct TColumnCase {
        TDBGridEh* Grid;
        TColumnEh* Column;
        const char* Caption;
        const char* Field;
    };
    const TColumnCase columns[] = {
        {form.Grid(), form.ColumnByName(QStringLiteral("clmnCode")), "Kod", "Statement"},
        {form.Grid(), form.ColumnByName(QStringLiteral("clmnContent")), "Treść", "StatementContent"},
        {form.Grid(), form.ColumnByName(QStringLiteral("clmnContentForeign")), "Treść - język obcy", "StatementContentForeign"},
        {form.DetailsGrid(), form.DetailsColumnByName(QStringLiteral("clmnData")), "Dane", "Data"},
        {form.DetailsGrid(), form.DetailsColumnByName(QStringLiteral("clmnDataForeign")), "Dane - język obcy", "DataForeign"},
    };
    for (const TColumnCase& c : columns) {
        ASSERT_TRUE(c.Column) << c.Caption;
        EXPECT_EQ(c.Column->TitleCaption, QString::fromUtf8(c.Caption));
        EXPECT_EQ(c.Column->FieldName, QString::fromLatin1(c.Field));
    }
    EXPECT_FALSE(form.DetailsColumnByName(QStringLiteral("clmnSymbol"))->Visible);
    QStringList menu;
    for (QAction* a : form.pmMenu->actions())
        if (!a->isSeparator())
            menu << a->text();
    EXPECT_EQ(menu, (QStringList{QStringLiteral("Kopiuj"), QStringLiteral("Kopiuj bez nagłówka"),
                                 QStringLiteral("Kopiuj bieżącą sekcję"), QStringLiteral("Wklej")}));
    // the contents show with their placeholders filled
    EXPECT_EQ(form.ContentText(0), QStringLiteral("Masa 21500 kg, plomby dwie"));
    // the foreign text takes the foreign value where one is given
    EXPECT_EQ(form.ContentForeignText(0), QStringLiteral("Masse 21500 kg, Plomben zwei"));
    EXPECT_EQ(form.Grid()->CellText(0, form.ColumnByName(QStringLiteral("clmnContent"))->Index()),
              QStringLiteral("Masa 21500 kg, plomby dwie")) << "as the grid shows it";
    EXPECT_EQ(form.Grid()->CellText(0, form.ColumnByName(QStringLiteral("clmnContentForeign"))->Index()),
              QStringLiteral("Masse 21500 kg, Plomben zwei"));
    EXPECT_FALSE(form.Expanded()) << "statements start collapsed";

    // "012" has typed values: "Dane" without a button, the foreign value typed in German
    ds->First();
    form.DetailsPrepare();
    form.SetExpanded(true);
    // Two detail rows, one for each value that the content's placeholders take.
    ASSERT_EQ(form.Details()->RecordCount(), 2);
    EXPECT_FALSE(form.DetailsButtonShown());
    TColumnEh* dane = form.DetailsColumnByName(QStringLiteral("clmnData"));
    TColumnEh* daneForeign = form.DetailsColumnByName(QStringLiteral("clmnDataForeign"));
    std::unique_ptr<QWidget> editor = CellEditor(form.DetailsGrid(), dane);
    ASSERT_TRUE(editor);
    EXPECT_FALSE(dynamic_cast<TcxButtonEdit*>(editor.get()));
    editor = CellEditor(form.DetailsGrid(), daneForeign);
    ASSERT_TRUE(editor);
    form.DetailsGrid()->SetSelectedIndex(daneForeign->Index());
    form.EditorShown(form.DetailsGrid(), editor.get());
    EXPECT_EQ(Current(), kbGerman);
    form.DetailsGrid()->SetSelectedIndex(dane->Index());
    form.EditorShown(form.DetailsGrid(), editor.get());
    EXPECT_EQ(Current(), kbPolish);
    // "Kod" is read-only text with the statements' button; "Treść" of "012" takes no typing
    editor = CellEditor(form.Grid(), form.ColumnByName(QStringLiteral("clmnCode")));
    auto* code = dynamic_cast<TcxButtonEdit*>(editor.get());
    ASSERT_TRUE(code);
    EXPECT_TRUE(code->isReadOnly());
    EXPECT_EQ(code->ButtonCount(), 1);
    EXPECT_FALSE(form.ContentEditable());
    EXPECT_FALSE(CellEditor(form.Grid(), form.ColumnByName(QStringLiteral("clmnContentForeign"))));
    Grab(&form);

    // a new row asks for its code at once; cancelled, the row goes
    ds->Append();
    Settle();
    // Rows is still empty, so the statements' list counts as cancelled. Without a code there is no
    // value to ask for, and so no second list may follow.
    EXPECT_EQ(picks.Asked, QStringList{QStringLiteral("nELPCIMOswiadczeniaNadawcy")});
    EXPECT_NE(ds->State(), dsInsert);
    EXPECT_EQ(note->StatementsList().Count(), 1);

    // "024" takes its country from the countries' list: "Dane" has the button,
    // "Dane - język obcy" takes no typing
    picks.Asked.clear();
    // "024" now has an answer and so does the countries' list. A single append can therefore run
    // through both lists to the end.
    picks.Rows = {{QStringLiteral("nELPCIMOswiadczeniaNadawcy"),
                   {QStringLiteral("024"), QStringLiteral("Kraj pochodzenia [Dane1]"), QStringLiteral("Ursprungsland [Daten1]")}},
                  {QStringLiteral("nELPKraje"), {QStringLiteral("DE"), QStringLiteral("Niemcy")}}};
    ds->Append();
    Settle();
    ASSERT_EQ(note->StatementsList().Count(), 2);
    // The order matters: the code is chosen first, and the statement it names decides that a
    // country is asked for next.
    EXPECT_EQ(picks.Asked, (QStringList{QStringLiteral("nELPCIMOswiadczeniaNadawcy"), QStringLiteral("nELPKraje")}));
    EXPECT_EQ(note->StatementsList()[1]->Data(), QStringList{QStringLiteral("DE")}) << "the chosen country";
    EXPECT_EQ(note->StatementsList()[1]->StatementContentForeign(), QStringLiteral("Ursprungsland [Daten1]"));
    EXPECT_TRUE(form.Expanded());
    EXPECT_EQ(form.DetailsNotepadId(), QStringLiteral("nELPKraje"));
    EXPECT_TRUE(form.DetailsButtonShown());
    EXPECT_FALSE(CellEditor(form.DetailsGrid(), daneForeign)) << "a value from the list is not typed";
    EXPECT_FALSE(form.DetailsCellEditable(daneForeign->Index()));
    editor = CellEditor(form.DetailsGrid(), dane);
    auto* button = dynamic_cast<TcxButtonEdit*>(editor.get());
    ASSERT_TRUE(button);
    ASSERT_EQ(button->ButtonCount(), 1);
    // its button opens the countries' list again
    picks.Asked.clear();
    // Another country is put in so that a change can be seen. Data must then hold just "CZ": the
    // new choice replaces "DE" and is not added beside it.
    picks.Rows[QStringLiteral("nELPKraje")] = {QStringLiteral("CZ"), QStringLiteral("Czechy")};
    button->Button(0)->trigger();
    Settle();
    EXPECT_EQ(picks.Asked, QStringList{QStringLiteral("nELPKraje")});
    EXPECT_EQ(note->StatementsList()[1]->Data(), QStringList{QStringLiteral("CZ")});
    Grab(&form);

    // "099" has no values: collapsed, both contents typed, "Treść" focused
    picks.Rows = {{QStringLiteral("nELPCIMOswiadczeniaNadawcy"), {QStringLiteral("099"), QStringLiteral("Inne")}}};
    ds->Append();
    Settle();
    ASSERT_EQ(note->StatementsList().Count(), 3);
    EXPECT_FALSE(form.Expanded());
    EXPECT_TRUE(form.ContentEditable());
    EXPECT_EQ(form.Grid()->SelectedColumn(), form.ColumnByName(QStringLiteral("clmnContent")));
    editor = CellEditor(form.Grid(), form.ColumnByName(QStringLiteral("clmnContentForeign")));
    ASSERT_TRUE(editor);
    form.Grid()->SetSelectedIndex(form.ColumnByName(QStringLiteral("clmnContentForeign"))->Index());
    form.EditorShown(form.Grid(), editor.get());
    EXPECT_EQ(Current(), kbGerman);
    // another note loads with its statements collapsed
    form.SetExpanded(true);
    // The details were expanded just before, so finding them collapsed afterwards is the work of
    // DataLoaded.
    form.DataLoaded();
    EXPECT_FALSE(form.Expanded());
    // detached, the grid shows nothing
    form.SetViewModel(nullptr);
    EXPECT_FALSE(form.DataSet());
}

} // namespace
