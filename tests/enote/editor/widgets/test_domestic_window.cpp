// The domestic note window's forms and layout as the user sees them,
// offscreen, over the program's own registrations: labels and lengths,
// the pick-list flows of the grids (scripted pick-lists), the station
// number typed by hand, the rows of the layout, the tab mode and its file.
// The layout is grabbed to CARV_GRAB_DIR for a look.

#include "documents/edit/widgets/uDocumentUI.GridUtils.h"
#include "enote/editor/ELPWorkbookFixture.h"
#include "enote/editor/uELPCountryVM.Objects.h"
#include "enote/editor/widgets/uELPCountry.Factories.h"
#include "enote/editor/widgets/uELPCountryDocument.h"
#include "enote/editor/widgets/uELPCountryParties.h"
#include "enote/editor/widgets/uELPCountryStatements.h"
#include "enote/editor/widgets/uELPEditorWidgets.Registrations.h"
#include "enote/editor/widgets/ufELPCountryWagonsGrid.h"
#include "programs/CommonRegistrations.h"
#include "framework/data/HbADDataSetCreators.h"
#include "framework/uCommonIntf.h"
#include "framework/ui/grid/DBGridEh.h"
#include "framework/ui/notepad/HbNotepadEdit.h"
#include "platform/db/MemTable.h"
#include "platform/di/Container.h"
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

// Runs the real domestic note window offscreen and checks it from both ends: a test types, clicks
// or triggers on a widget and reads the note's model, or changes the model and reads the widget.
// The fixture rebuilds the service container and the window for each test, replaces the station
// dictionary with TWOT, and lets PickFrom answer the grids' pick-lists from a table. Grid steps
// finish through the event loop, so the grid tests call Settle between an append and its checks.
// QApplication and the TWOT::Unreadable flag are shared by the whole process and outlive a single
// test. PrintTo sits in Qt's namespace so that GoogleTest finds it by argument lookup and prints a
// QString as text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& AText, std::ostream* AOut) { *AOut << AText.toStdString(); }
QT_END_NAMESPACE

namespace {

// Creates the process's one QApplication on first use and hands the same one back afterwards. The
// result is null when the existing instance is only a QCoreApplication, and SetUp then stops the
// test.
QApplication* WindowApp()
{
    if (!QCoreApplication::instance()) {
        // Must be set before the QApplication is constructed, because Qt picks its platform plugin
        // there.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Static because QApplication keeps references to argc and argv, which must stay valid as
        // long as it lives.
        static int argc = 1;
        static char name[] = "test_enote_editor_widgets";
        static char* argv[] = {name, nullptr};
        // Deliberately not owned here: the application has to outlast each test's widgets, so it
        // lives until the process ends.
        new QApplication(argc, argv);
    }
    return qobject_cast<QApplication*>(QCoreApplication::instance());
}

// Two WOT stations: the dictionary's answers for numbers typed by hand.
class TWOT : public TInterfacedObject, public virtual IWOTStationNameFinder {
public:
    HB_INTERFACED_OBJECT_METHODS
    // the dictionary's database out of reach
    static inline bool Unreadable = false;
    // The keys are six digits without a dash, while the tests type "12345-5", so the caller has to
    // drop the dash before it asks here.
    bool FindNameByNumber(const QString& ANumber, QString& AName) override
    {
        // Thrown before AName is touched, so the caller's name is left as it was and emptying it
        // is the form's job.
        if (Unreadable)
            throw std::runtime_error("Database driver not available");
        static const QMap<QString, QString> names{{QStringLiteral("123455"), QStringLiteral("Łęczna")},
                                                  {QStringLiteral("456786"), QStringLiteral("Połaniec")}};
        // An unknown number overwrites AName with an empty string as well as returning false.
        AName = names.value(ANumber);
        return names.contains(ANumber);
    }
    void Clear() override {}
};

// A pick-list row of code and name.
struct TPick {
    // Code fills the "Kod" field and Name the "Nazwa" field of the one-record table that PickFrom
    // hands over.
    QString Code, Name;
};

// The order in SetUp matters: registrations first, then the layout that is built over them, then
// one pass of events so the window is shown before a test touches it.
class DomesticWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WindowApp());
        // Starts from an empty container, so registrations left by another fixture in the same
        // process can't leak in.
        GlobalContainer().Clear();
        RegisterCommonLibraries();
        // the in-memory lists, as pressdeck's root registers them
        THbFDDefaultMemoryDataSetCreator::Register(GlobalContainer());
        elpfixture::RegisterStore();
        RegisterELPCountryVMTypes();
        RegisterELPEditorWidgetsTypes();
        TELPCountryFactoriesPreparator::Prepare();
        // The factory makes its own TWOT whenever it runs, so a test has no instance to hold; that
        // is why Unreadable is a static flag. It is registered before CreateLayout so the window
        // is built with it in place.
        GlobalContainer().RegisterFactory<IWOTStationNameFinder>([] { return IPtr<IWOTStationNameFinder>(new TWOT); });
        // The fixture keeps the raw pointer and deletes the window in TearDown.
        layout = TELPCountryDocumentViewFactory::CreateLayout(nullptr, nullptr);
        layout->resize(1200, 900);
        layout->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window goes first, while the registrations it was built over still stand. After a
        // SetUp that stopped early the pointer is still null, and deleting null does nothing.
        delete layout;
        GlobalContainer().Clear();
    }
    // Asks the layout each time instead of keeping a pointer, so it gives the data of whichever
    // view model the layout holds at that moment.
    TELPCountryData* Note() { return layout->GetViewModel()->EditData(); }
    // The pick-lists answer from a table: the notepad's id is noted, a
    // missing row is a cancel.
    void PickFrom(TfELPCountryGridForm* AForm, const QMap<QString, TPick>& ARows)
    {
        // ARows is captured by value because the grid calls this later, usually from Settle, when
        // the caller's temporary map is gone.
        AForm->PickList = [this, ARows](const QString& ANotepadId, const QString&, const std::function<void(TDataSet*)>& AChosen) {
            // Noted before the lookup, so a cancelled pick-list counts as asked too.
            asked << ANotepadId;
            if (!ARows.contains(ANotepadId))
                return false;
            // The table lives only for this call: AChosen has to read the code and name before it
            // returns.
            TMemTable pick;
            pick.FieldDefs().Add("Kod", ftString, 10);
            pick.FieldDefs().Add("Nazwa", ftString, 200);
            pick.CreateDataSet();
            pick.AppendRecord({Variant(ARows[ANotepadId].Code), Variant(ARows[ANotepadId].Name)});
            AChosen(&pick);
            return true;
        };
    }
    // Several rounds, because handling one event may post another, such as a choice that opens a
    // second pick-list. It is a fixed count and not a wait, so a delayed timer may not have fired
    // yet.
    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    TflcDocument* layout = nullptr;
    // Notepad ids in the order they were asked for. PickFrom does not reset it, so a test that
    // scripts a second choice clears it itself.
    QStringList asked;
};

TEST_F(DomesticWindow, EachPartyFormShowsItsLabelsAndTakesTheModelsLengths)
{
    // One expected line edit; the label is not named by a member but looked up from the edit.
    struct Row {
        QLineEdit* Edit;
        const char* Label;
        int MaxLength;  // 32767: none
        bool ReadOnly;
    };
    TfELPCountryConsignor* c = layout->fConsignor;
    TfELPCountryConsignee* e = layout->fConsignee;
    const Row rows[] = {
        {c->leCountryCode, "Kod kraju:", 3, true},       {c->leIdentifier, "Regon nadawcy:", 14, false},
        {c->leOrganizationalUnit, "Filia:", 2, false},   {c->leName, "Nazwa:", 105, false},
        {c->leStreet, "Ulica:", 65, false},              {c->leCity, "Miasto:", 56, false},
        {c->lePostalCode, "Kod pocztowy:", 10, false},   {c->leEmail, "E-mail:", 120, false},
        {e->leIdentifier, "Regon:", 32767, false},       {e->leInformation, "Informacje dodatkowe:", 32767, false},
        {layout->fCommodity->leRIDCode, "kod:", 4, true}, {layout->fCommodity->leRIDName, "nazwa:", 160, true},
        {layout->fCommodity->leDescriptionNhmRid, "Dodatkowy opis towaru dla NHM/RID:", 500, false},
        {layout->fStations->leDispatchStationName, "nazwa:", 32767, true},
    };
    // The label is found through its buddy link, so the test also proves that each caption is tied
    // to its own edit and not merely placed beside it.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Edit->objectName().toStdString());
        ASSERT_TRUE(r.Edit->parentWidget()->findChildren<QLabel*>().size() > 0);
        QLabel* label = nullptr;
        for (QLabel* l : r.Edit->parentWidget()->findChildren<QLabel*>())
            if (l->buddy() == r.Edit)
                label = l;
        // Fatal, because the next line reads through the pointer.
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromUtf8(r.Label));
        EXPECT_EQ(r.Edit->maxLength(), r.MaxLength);
        EXPECT_EQ(r.Edit->isReadOnly(), r.ReadOnly);
    }
    // These edits are checked for length only, outside the table of labels.
    EXPECT_EQ(layout->fStations->neDispatchSiding->maxLength(), 70);
    EXPECT_EQ(layout->fCommodity->leNHM->maxLength(), 10);
    EXPECT_EQ(layout->fCommodity->leNHMName->maxLength(), 350);
}

TEST_F(DomesticWindow, AFifteenthCharacterOfTheConsignorsRegonIsRefusedTheConsigneesIsTaken)
{
    // Both edits get the same 15 digits. The consignor's limit of 14 drops the final 5 and leaves
    // "12345678901234"; the consignee's edit has no such limit and keeps 15. No Tab follows, so
    // the model must take the text as it is typed, without the field being left.
    QTest::keyClicks(layout->fConsignor->leIdentifier, QStringLiteral("123456789012345"));
    QTest::keyClicks(layout->fConsignee->leIdentifier, QStringLiteral("123456789012345"));
    EXPECT_EQ(Note()->Consignor()->Identifier(), QStringLiteral("12345678901234"));
    EXPECT_EQ(Note()->Consignee()->Identifier(), QStringLiteral("123456789012345"));
    // and a change of the note shows at once
    Note()->Consignor()->SetName(QStringLiteral("Kopalnia"));
    EXPECT_EQ(layout->fConsignor->leName->text(), QStringLiteral("Kopalnia"));
}

TEST_F(DomesticWindow, OneViewModelSetTwiceBindsOnce)
{
    // The count is taken from the window as built, so the test doesn't depend on how many
    // properties the form binds.
    const int once = layout->fConsignor->BindingNotifiedCount();
    EXPECT_GT(once, 0);
    // The same view model again: a form that subscribed without first dropping its old bindings
    // would show a higher count here.
    layout->fConsignor->SetViewModel(layout->GetViewModel()->Consignor());
    EXPECT_EQ(layout->fConsignor->BindingNotifiedCount(), once);
    // Null is a valid argument and means unbind; no subscription may remain.
    layout->fConsignor->SetViewModel(nullptr);
    EXPECT_EQ(layout->fConsignor->BindingNotifiedCount(), 0);
}

TEST_F(DomesticWindow, AStationNumberTypedByHandTakesItsNameFromTheWOTList)
{
    THbDbNotepadEdit* code = layout->fStations->edtDispatchStationCode;
    // A name that belongs to none of the typed numbers, so the first case must really replace it.
    Note()->Stations()->Despatch()->SetName(QStringLiteral("Bogdanka"));
    struct Case {
        const char* Typed;
        const char* Name;
    };
    // a known number names its station; an unknown one leaves no other name
    for (const Case& k : {Case{"12345-5", "Łęczna"}, Case{"99999-9", ""}, Case{"45678-6", "Połaniec"}}) {
        SCOPED_TRACE(k.Typed);
        code->setFocus();
        // Typing then replaces the number of the previous case instead of adding to it.
        code->selectAll();
        QTest::keyClicks(code, QString::fromUtf8(k.Typed));
        // Leaving the field is what completes the entry; the name is checked only after this.
        QTest::keyClick(code, Qt::Key_Tab);
        EXPECT_EQ(Note()->Stations()->Despatch()->Name(), QString::fromUtf8(k.Name));
        EXPECT_EQ(layout->fStations->leDispatchStationName->text(), QString::fromUtf8(k.Name));
    }
    // a list that cannot be read names nothing, and says so without an error
    TWOT::Unreadable = true;
    // The name is still "Połaniec" from the last case, so the empty name expected below shows that
    // a failed lookup clears it.
    code->setFocus();
    code->selectAll();
    QTest::keyClicks(code, QStringLiteral("12345-5"));
    EXPECT_NO_THROW(QTest::keyClick(code, Qt::Key_Tab));
    // Reset at once, as the flag would otherwise reach later tests. EXPECT_NO_THROW catches an
    // exception, so this line runs even when the check fails.
    TWOT::Unreadable = false;
    EXPECT_EQ(Note()->Stations()->Despatch()->Name(), QString());
    // passing through without typing keeps the name a choice brought
    Note()->Stations()->Despatch()->SetName(QStringLiteral("Łęczna"));
    code->setFocus();
    QTest::keyClick(code, Qt::Key_Tab);
    EXPECT_EQ(Note()->Stations()->Despatch()->Name(), QStringLiteral("Łęczna"));
}

TEST_F(DomesticWindow, TypingASidingClearsItsTechnicalCodeAndKeepsTheName)
{
    Note()->Stations()->Despatch()->SetSidingCodeTech(QStringLiteral("777"));
    Note()->Stations()->Despatch()->SetSiding(QStringLiteral("Bocznica A"));
    THbDbNotepadEdit* siding = layout->fStations->neDispatchSiding;
    siding->setFocus();
    // Nothing is selected first, so the two characters are added at the end: "Bocznica A" becomes
    // "Bocznica A 2". The edit raises the model's change, and the technical code "777" no longer
    // fits the altered text.
    QTest::keyClicks(siding, QStringLiteral(" 2"));
    EXPECT_TRUE(Note()->Stations()->Despatch()->SidingCodeTech().isEmpty());
    EXPECT_EQ(Note()->Stations()->Despatch()->Siding(), QStringLiteral("Bocznica A 2"));
}

TEST_F(DomesticWindow, TheRIDDeleteButtonEmptiesIdCodeAndName)
{
    TELPCommodity* c = Note()->Commodity();
    c->SetRID_Id(QStringLiteral("17"));
    c->SetRIDCode(QStringLiteral("1202"));
    c->SetRIDName(QStringLiteral("Olej napędowy"));
    // Shows first that the edit follows the model, so the emptiness checked later is a real
    // change.
    EXPECT_EQ(layout->fCommodity->leRIDCode->text(), QStringLiteral("1202"));
    // Calls the delete button's handler directly, without a mouse click. One call has to clear
    // three model fields, not just the id that this edit is named for.
    layout->fCommodity->neRIDId->ButtonClickDelete();
    EXPECT_TRUE(c->RID_Id().isEmpty());
    EXPECT_TRUE(c->RIDCode().isEmpty());
    EXPECT_TRUE(c->RIDName().isEmpty());
    EXPECT_TRUE(layout->fCommodity->leRIDName->text().isEmpty());
}

TEST_F(DomesticWindow, ThePayerComboListsTheSevenCodesByNameAndStoresTheNumber)
{
    QComboBox* combo = layout->fPayer->lcbCode;
    ASSERT_EQ(combo->count(), 7);
    // Each item's data holds the numeric code and its text contains that number; the model is
    // compared with the data, not with the item's position.
    EXPECT_EQ(combo->currentData().toInt(), Note()->Paying()->Code());
    EXPECT_TRUE(combo->currentText().contains(QString::number(Note()->Paying()->Code()))) << combo->currentText().toStdString();
    const int last = combo->count() - 1;
    // Setting the index in code raises currentIndexChanged but not activated, so the binding has
    // to react to the index change to pass this test.
    combo->setCurrentIndex(last);
    EXPECT_EQ(Note()->Paying()->Code(), combo->itemData(last).toInt());
    EXPECT_EQ(layout->fPayer->lblCode->text(), QStringLiteral("Kod:"));
}

TEST_F(DomesticWindow, AppendingAStatementAsksForItsCodeAndCancellingRemovesTheRow)
{
    TfELPCountryStatements* s = layout->fStatements;
    // An empty table makes every pick-list a cancel.
    PickFrom(s, {});
    s->DataSet()->Append();
    Settle();
    EXPECT_EQ(asked, QStringList{QStringLiteral("nELPOswiadczeniaNadawcy")});
    // The cancelled row must be gone from both sides: the dataset is no longer inserting and the
    // note's list holds nothing.
    EXPECT_NE(s->DataSet()->State(), dsInsert);
    EXPECT_EQ(Note()->StatementsList().Count(), 0);
}

TEST_F(DomesticWindow, StatementCodesOpenTheirValuesOrTheirContent)
{
    TfELPCountryStatements* s = layout->fStatements;
    // "024" carries a country: its value opens the countries' list
    PickFrom(s, {{QStringLiteral("nELPOswiadczeniaNadawcy"), {QStringLiteral("024"), QStringLiteral("Towar pochodzi z [dane1]")}},
                 {QStringLiteral("nELPKraje"), {QStringLiteral("DE"), QStringLiteral("Niemcy")}}});
    // One append leads to two pick-lists in turn: the statement's code, then, because of 024, the
    // country for its value. Both answers were scripted above.
    s->DataSet()->Append();
    Settle();
    // Fatal, since the checks below read item 0.
    ASSERT_EQ(Note()->StatementsList().Count(), 1);
    EXPECT_EQ(asked, (QStringList{QStringLiteral("nELPOswiadczeniaNadawcy"), QStringLiteral("nELPKraje")}));
    EXPECT_TRUE(s->Expanded());
    EXPECT_EQ(s->DetailsNotepadId(), QStringLiteral("nELPKraje"));
    // The value keeps the country's code "DE", not its name "Niemcy".
    EXPECT_EQ(Note()->StatementsList().Items(0)->Data(), QStringList{QStringLiteral("DE")}) << "the chosen country";
    EXPECT_EQ(s->Details()->RecordCount(), 1);
    EXPECT_FALSE(s->ContentEditable());
    // "Treść" reads with its placeholder filled; the note keeps the placeholder
    const int content = s->ColumnByName(QStringLiteral("clmnContent"))->Index();
    // The grid replaces [dane1] with the first value, "DE", for display only; the next check shows
    // the stored text unchanged.
    EXPECT_EQ(s->Grid()->CellText(0, content), QStringLiteral("Towar pochodzi z DE"));
    EXPECT_EQ(Note()->StatementsList().Items(0)->StatementContent(), QStringLiteral("Towar pochodzi z [dane1]"));
    EXPECT_FALSE(s->CellEditable(content)) << "024's content is not typed";
    // "099" is typed: no values, "Treść" editable and focused
    asked.clear();
    // Only the statement list answers now, with 099; the countries' list is not needed for this
    // code.
    PickFrom(s, {{QStringLiteral("nELPOswiadczeniaNadawcy"), {QStringLiteral("099"), QStringLiteral("Inne")}}});
    s->DataSet()->Append();
    Settle();
    ASSERT_EQ(Note()->StatementsList().Count(), 2);
    EXPECT_FALSE(s->Expanded());
    EXPECT_TRUE(s->ContentEditable());
    EXPECT_EQ(s->Grid()->SelectedColumn(), s->ColumnByName(QStringLiteral("clmnContent")));
    // and what the user types there is the statement's content
    EXPECT_TRUE(s->CellEditable(content));
    // Opens the cell editor on the current cell, which the check above has shown to be in the
    // content column.
    s->Grid()->edit(s->Grid()->currentIndex());
    // The grid creates its editor itself, so the test reaches it as the widget that has the focus.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "an editor opens on \"Treść\"";
    editor->selectAll();
    for (const QChar ch : QStringLiteral("Świadectwo własne")) {
        // typed as the keyboard sends a Polish letter: its text, no key code
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(editor, &press);
    }
    // Return commits the editor's text to the row; the row itself may still be in edit state,
    // hence the Post below.
    QTest::keyClick(editor, Qt::Key_Return);
    Settle();
    // the row posts when the user leaves it
    if (s->DataSet()->State() == dsEdit)
        s->DataSet()->Post();
    Settle();
    EXPECT_EQ(Note()->StatementsList().Items(1)->StatementContent(), QStringLiteral("Świadectwo własne"));
    EXPECT_EQ(s->Grid()->CellText(1, content), QStringLiteral("Świadectwo własne"));
    // another note loads with its statements collapsed
    s->SetExpanded(true);
    layout->DataLoaded();
    EXPECT_FALSE(s->Expanded());
}

TEST_F(DomesticWindow, CopiesTakeNeitherZeroNorAHundred)
{
    TfELPCountryAttachments* a = layout->fAttachments;
    PickFrom(a, {{QStringLiteral("nELPZalaczniki"), {QStringLiteral("099"), QStringLiteral("Inny")}}});
    a->DataSet()->Append();
    Settle();
    ASSERT_EQ(Note()->AttachmentsList().Count(), 1);
    EXPECT_EQ(asked.value(0), QStringLiteral("nELPZalaczniki"));
    EXPECT_TRUE(a->NameEditable()) << "code 099: the name is typed";
    EXPECT_EQ(a->Grid()->SelectedColumn(), a->ColumnByName(QStringLiteral("clmnAttachmentsName")));
    TField* copies = a->DataSet()->FieldByName(QStringLiteral("Copies"));
    // The two values just outside the accepted range; 99, the highest that passes, is tried after
    // the loop.
    for (int n : {0, 100}) {
        a->DataSet()->Edit();
        copies->SetAsInteger(n);
        // The refusal comes from Post, not from setting the field, so a wrong count can stand in
        // the row until it is posted.
        EXPECT_ANY_THROW(a->DataSet()->Post()) << n;
        // Drops the refused value and leaves edit state, so the next Edit starts from the row as
        // last posted.
        a->DataSet()->Cancel();
    }
    a->DataSet()->Edit();
    copies->SetAsInteger(99);
    EXPECT_NO_THROW(a->DataSet()->Post());
}

TEST_F(DomesticWindow, TheRowsCollapseToOneCaptionedBar)
{
    // the consignee's button: one bar "Przesyłka, nadawca, odbiorca"
    EXPECT_FALSE(layout->lgrGroup2->CaptionShown());
    // The button belongs to the consignee's group, yet it collapses the whole row, lgrGroup2,
    // which then shows a caption in place of its contents.
    layout->lgrConsignee->Button(0)->click();
    EXPECT_FALSE(layout->lgrGroup2->Expanded());
    EXPECT_TRUE(layout->lgrGroup2->CaptionShown());
    EXPECT_EQ(layout->lgrGroup2->Caption(), QStringLiteral("Przesyłka, nadawca, odbiorca"));
    EXPECT_FALSE(layout->fConsignee->isVisible());
    layout->lgrConsignee->Button(0);
    // The same toggle opens the row again, and the consignee's form must become visible with it.
    layout->RowToggle(layout->lgrGroup2);
    EXPECT_TRUE(layout->fConsignee->isVisible());
    EXPECT_FALSE(layout->lgrGroup2->FrameShown()) << "expanded again: no frame of its own";
    // a click on "21. Oświadczenia nadawcy" collapses the footer row
    emit layout->lcLayoutControl->CaptionClicked(layout->lgrStatements);
    EXPECT_FALSE(layout->lgrFooterGroup->Expanded());
    EXPECT_TRUE(layout->lgrFooterGroup->CaptionShown());
    // all sections, collapsed and back
    layout->SectionsCollapse();
    for (TDocumentLayoutGroup* g : {layout->lgrStations, layout->lgrGroup2, layout->lgrCommodity, layout->lgrWagons,
                                    layout->lgrFooterGroup})
        EXPECT_FALSE(g->Expanded()) << g->objectName().toStdString();
    layout->SectionsExpand();
    EXPECT_TRUE(layout->lgrFooterGroup->Expanded());
    EXPECT_TRUE(layout->fStatements->isVisible());
}

TEST_F(DomesticWindow, DividingIntoTabsTwicePutsTheWagonsBackAndTheFileKeepsTheMark)
{
    TDocumentLayoutGroup* list = layout->lgrLayoutControl;
    // The wagons stand two places after the commodity, with one item between them. The same
    // distance is checked again once the tabs are gone.
    const int at = list->IndexOf(layout->lgrWagons);
    EXPECT_EQ(at, list->IndexOf(layout->lgrCommodity) + 2);
    layout->actDivideToPages->trigger();
    // Fatal, as are the next pointer checks, because the lines after them read through the result.
    ASSERT_NE(layout->WagonTabGroup(), nullptr);
    // The wagons' group itself moves under the tab's group; no second copy of it is made.
    EXPECT_EQ(layout->lgrWagons->ParentGroup(), layout->WagonTabGroup());
    ASSERT_NE(layout->lcLayoutControl->Root()->Tabs(), nullptr);
    EXPECT_EQ(layout->lcLayoutControl->Root()->Tabs()->count(), 2);
    EXPECT_EQ(layout->lcLayoutControl->Root()->Tabs()->tabText(1), QStringLiteral("12.-14. Wagony"));
    // saved in tab mode: a new window over the file shows the mark
    QTemporaryDir dir;
    const QString file = dir.filePath(SELPCountryDocumentViewFileName);
    // Saved while the tabs are on, so the file has a mark to carry into the next window.
    layout->ViewSave(file);
    {
        // A second window lives beside the first and is destroyed at the end of this block, before
        // the first one leaves tab mode.
        std::unique_ptr<TflcDocument> other(TELPCountryDocumentViewFactory::CreateLayout(nullptr, nullptr));
        EXPECT_TRUE(layout->objectName().isEmpty() && other->objectName().isEmpty()) << "two notes open at once";
        other->ViewRestore(file);
        EXPECT_TRUE(other->actDivideToPages->isChecked());
        // This window was never divided by its own action, only by the file, so untriggering must
        // also work from a restored state.
        other->actDivideToPages->trigger();
        EXPECT_EQ(other->lgrWagons->ParentGroup(), other->lgrLayoutControl) << "the wagons come back from the restored tab";
    }
    // The second trigger undoes the first: the tab group is gone, and the wagons return to their
    // old place with lsWagons right after them.
    layout->actDivideToPages->trigger();
    EXPECT_EQ(layout->WagonTabGroup(), nullptr);
    EXPECT_EQ(list->IndexOf(layout->lgrWagons), list->IndexOf(layout->lgrCommodity) + 2);
    EXPECT_EQ(list->Items().value(list->IndexOf(layout->lgrWagons) + 1), layout->lsWagons);
    EXPECT_TRUE(DocumentLayoutItemVisible(layout->lsWagons) || layout->lsWagons->isVisibleTo(layout));
}

TEST_F(DomesticWindow, TheFooterSplitsIntoThirdsOfTheActualWidth)
{
    // Narrower than the 1200 set in SetUp, so shares worked out once for the first width would
    // miss the expected sizes.
    layout->resize(900, 900);
    Settle();
    const int w = layout->lcLayoutControl->width();
    // Measured against the layout control's own width, within 12 pixels for spacing and borders.
    // At a width of 900 a third is 300, so 288 to 312 passes, while the half checked below is 450.
    EXPECT_NEAR(layout->lgrStatements->ItemSize(), w / 3, 12);
    EXPECT_NEAR(layout->lgrGroup5->ItemSize(), w / 3, 12);
    EXPECT_NEAR(layout->lgrGroup3->ItemSize(), w / 2, 12);
    // When the variable is unset or empty the picture goes to the build's CARV_BINARY_DIR. It is
    // only for looking at, and the test does not check that it was saved.
    const QByteArray dir = qgetenv("CARV_GRAB_DIR");
    layout->grab().save(QString::fromLocal8Bit(dir.isEmpty() ? QByteArray(CARV_BINARY_DIR) : dir) +
                        QStringLiteral("/domestic_window_layout.png"));
}

} // namespace
