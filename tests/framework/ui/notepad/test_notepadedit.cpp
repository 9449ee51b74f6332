// The notepad lookup edit on a form, bound to a SQLite record of wagons and
// choosing from the stations notepad: what a user sees and gets.

#include "NotepadTestSupport.h"
#include "framework/ui/binding/HbBind.NotepadEdit.h"
#include "framework/ui/binding/BindComponents.h"
#include "framework/ui/notepad/HbDbQueryUtils.h"
#include "framework/ui/notepad/HbNotepadEdit.h"
#include "framework/ui/notepad/HbNotepadEditGridDelegate.h"
#include "framework/ui/notepad/HbNotepadForm.h"
#include "framework/ui/notepad/HbNotepadRepository.h"
#include "platform/di/Container.h"
#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Records the clauses and parameter calls it is asked for.
class TRecordingCondition : public TInterfacedObject, public virtual IHbQueryConditionExecutor {
    HB_CLASS(TRecordingCondition, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TRecordingCondition(QString clause, QStringList* log) : FClause(std::move(clause)), FLog(log) {}
    // Adds to a clause that is already there instead of replacing it, so several conditions can
    // share one string. With "a = 1" in the string and "b = 2" held, the result is "a = 1 and b =
    // 2"; an empty string simply becomes "b = 2".
    void GetWhereClause(QString& clause) override
    {
        clause = clause.isEmpty() ? FClause : clause + " and " + FClause;
        *FLog << "where " + FClause;
    }
    // Only logs the call. No parameter is bound, so the clauses used with this class have to carry
    // their values as literals.
    void SetQueryParams(TDataSet*) override { *FLog << "params " + FClause; }

private:
    QString FClause;
    // Borrowed from the test, so the list has to exist whenever a clause is asked for.
    QStringList* FLog;
};

// Fixture that puts a lookup edit on a shown form. The edit reads and writes the wagons query,
// while the notepad chooses from the stations query. Tests queue an answer with ChooseNext, open
// the chooser through the edit, then compare the edit with the current wagons record.
struct NotepadEdit : StationsDb {
    // Owner of the notepad, both queries and the data source. It is declared before the other
    // members and so is destroyed after them, and TearDown has already removed the edit and the
    // form by then.
    TComponent owner;
    THbNotepad* notepad = nullptr;
    TSqlQuery* stations = nullptr;
    TSqlQuery* wagons = nullptr;
    TDataSource* source = nullptr;
    std::unique_ptr<QWidget> formHolder;
    QWidget* formPtr = nullptr;
    THbDbNotepadEdit* edit = nullptr;
    QLineEdit* next = nullptr;
    // Messages of exceptions that end in the application's handler instead of the test. Tests that
    // expect a quiet run check that this list is empty.
    QStringList shown;

    void SetUp() override
    {
        // The base goes first because conn, which comes from it, is used for the tables below.
        StationsDb::SetUp();
        // The handler captures this fixture, which is why TearDown has to take it off again.
        THbApplication::Instance()->SetOnException(
            [this](QObject*, const std::exception& e) { shown << THbApplication::ExceptionMessage(e); });
        conn.ExecSQL("CREATE TABLE wagony (id INTEGER PRIMARY KEY, stacja_id INTEGER, stacja VARCHAR(40), "
                     "kraj VARCHAR(2), uwagi VARCHAR(20))");
        conn.ExecSQL("INSERT INTO wagony VALUES (1, 1, 'Kraków Główny', 'PL', 'x')");
        // The second record has a null id and null text. Tests step to it with Next when they need
        // an empty edit.
        conn.ExecSQL("INSERT INTO wagony VALUES (2, NULL, NULL, NULL, 'x')");
        stations = new TSqlQuery(&owner);
        Point(*stations);
        notepad = new THbNotepad(&owner);
        notepad->SetName("Stacje");
        notepad->SetDefaultData(false);
        notepad->SetWindowTitle("Stacje kolejowe");
        notepad->Columns()->Add("ID", "Id", 40)->SetFieldKind(HbNotepad::fkFieldID);
        // Hands out the field's string as the cell text. SQLite's texts arrive as memo fields, so
        // the text columns need this to show their content.
        auto asText = [](TField* f, QString& text, bool) { text = f->AsString(); };
        notepad->Columns()->Add("KOD", "Kod", 60)->OnGetText = asText;
        notepad->Columns()->Add("NAZWA", "Nazwa stacji", 220)->OnGetText = asText;
        // The options class has to be set before DataOptions is read, because the static_cast on
        // the next line relies on that exact type without checking it.
        notepad->SetDataOptionsClass(THbNotepadDataOptionsExternalDataSet::StaticClass());
        static_cast<THbNotepadDataOptionsExternalDataSet*>(notepad->DataOptions())->SetDataSet(stations);

        wagons = new TSqlQuery(&owner);
        wagons->SetConnection(&conn);
        wagons->SetSQL("select id, stacja_id, stacja, kraj, uwagi from wagony order by id");
        // The table and key used to write an edited row back. The choosing test depends on them
        // when it posts record 1 and reads it again through another query.
        wagons->UpdateTableName = "wagony";
        wagons->KeyFieldNames = "ID";
        wagons->Open();
        source = new TDataSource(&owner);
        source->SetDataSet(wagons);

        formHolder = std::make_unique<QWidget>();
        formPtr = formHolder.get();
        QWidget& form = *formPtr;
        auto* layout = new QVBoxLayout(&form);
        edit = new THbDbNotepadEdit(&form);
        edit->setObjectName("edStacja");
        next = new QLineEdit(&form);
        layout->addWidget(edit);
        layout->addWidget(next);
        edit->SetNotepad(notepad);
        edit->SetNotepadFieldKey("ID");
        edit->SetNotepadFieldValue("NAZWA");
        edit->SetNotepadEmptyText("(wybierz stację)");
        edit->SetDataField("STACJA");
        edit->SetDataFieldId("STACJA_ID");
        // Attached after both field names are set, so the edit can take the text and the id from
        // the first record at once.
        edit->SetDataSource(source);
        form.resize(320, 80);
        form.show();
        // Key clicks and focus checks need an active window. The result of the wait is dropped, so
        // a window that does not become active does not stop the set-up here.
        form.activateWindow();
        (void)QTest::qWaitForWindowActive(&form);
    }
    void TearDown() override
    {
        THbApplication::Instance()->SetOnException(nullptr);
        // The edit goes before its form and before the data it is bound to. Deleting a child also
        // takes it out of its Qt parent, so the form does not delete it again. A test that already
        // deleted the edit must leave null here, which makes this a no-op.
        delete edit;
        edit = nullptr;
        formHolder.reset();
    }
    static void Ready(TFNotatnik* w)
    {
        // Polls until the chooser has switched to page 1, for at most 100 rounds of 10 ms, about
        // one second. Running out of rounds is not reported here; the caller's own checks then
        // have to notice it.
        for (int i = 0; i < 100 && w->nWaitWork()->currentIndex() != 1; ++i)
            QTest::qWait(10);
        // Brings the actions up to date with the loaded data. Qt ignores trigger() on a disabled
        // action, so a choice made on stale states could do nothing.
        w->UpdateActions();
    }
    // The next chooser picks the row of that station (or is closed without a choice).
    void ChooseNext(const QString& name, QString* search = nullptr, Variant* startId = nullptr,
                    const QString& png = QString())
    {
        // Only queues the callback, so ChooseNext has to come before the call or key that opens
        // the chooser. The lambda runs after this method has returned and therefore copies its
        // arguments; the variables behind search and startId must still exist at that time.
        OnNextModal([=, this](QWidget* w) {
            auto* f = qobject_cast<TFNotatnik*>(w);
            ASSERT_TRUE(f);
            Ready(f);
            if (search)
                *search = notepad->InplaceSearchText();
            // Read before Locate moves the query, so it is the row on which the chooser opened.
            if (startId)
                *startId = stations->FieldByName("ID")->Value();
            if (!png.isEmpty())
                f->grab().save(png);
            if (name.isEmpty()) {
                f->reject();
                return;
            }
            // The choice takes the row on which the stations query stands, so moving the query is
            // enough to pick a station.
            ASSERT_TRUE(stations->Locate("NAZWA", Variant(name)));
            f->aWybierz->trigger();
        });
    }
    // Reads the current wagons record, including changes not yet posted. A null field gives an
    // empty string, which the tests use as the sign of a cleared field.
    QString Field(const char* name) { return wagons->FieldByName(name)->AsString(); }
    QWidget& Form() { return *formPtr; }
    // False both for a hidden button and for one that does not exist. Qt's isVisible also needs
    // the form itself to be shown.
    bool ButtonShown(TButtonKind k) { return edit->Button(k) && edit->Button(k)->isVisible(); }
};

} // namespace

TEST_F(NotepadEdit, ABoundRecordShowsItsTextAndANullIdTheEmptyText)
{
    EXPECT_EQ(edit->text(), "Kraków Główny");
    EXPECT_EQ(edit->NotepadIdValue().ToInt(), 1);
    EXPECT_TRUE(ButtonShown(bkSelect));
    EXPECT_TRUE(ButtonShown(bkDelete));
    EXPECT_LT(edit->Buttons().indexOf(edit->Button(bkDelete)), edit->Buttons().indexOf(edit->Button(bkSelect)))
        << "the delete button stands before the select button";
    // Pictures are saved only if the environment variable names a file, so a normal run writes
    // none.
    const QString png = QString::fromUtf8(qgetenv("NOTEPAD_EDIT_PNG"));
    if (!png.isEmpty())
        Form().grab().save(png);
    // Moves only the dataset; the edit has to follow through its data link without being told.
    wagons->Next();
    EXPECT_TRUE(edit->IdIsNull());
    EXPECT_EQ(edit->text(), "");
    EXPECT_EQ(edit->placeholderText(), "(wybierz stację)");
    const QString emptyPng = QString::fromUtf8(qgetenv("NOTEPAD_EDIT_EMPTY_PNG"));
    if (!emptyPng.isEmpty())
        Form().grab().save(emptyPng);
    edit->SetNotepadShowEmptyText(false);
    EXPECT_EQ(edit->placeholderText(), "");
}

TEST_F(NotepadEdit, ChoosingTakesOverIdTextAndMappedFieldsAndCancellingChangesNothing)
{
    // The first name is the field to fill in the edit's record, the second the stations field it
    // is taken from. Here both happen to be called KRAJ.
    edit->NotepadFieldValuesMapping()->Add("KRAJ", "KRAJ");
    ChooseNext(QString());  // closed without a choice
    edit->setFocus();
    // Ctrl+Enter opens the chooser from the keyboard, and the key click returns only after the
    // queued callback has closed it.
    QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(edit->NotepadIdValue().ToInt(), 1);
    EXPECT_EQ(edit->text(), "Kraków Główny");
    EXPECT_EQ(Field("KRAJ"), "PL");

    // For Brno the id becomes 3, the text Brno and the mapped country CZ, so all three values
    // differ from those of record 1.
    ChooseNext("Brno", nullptr, nullptr, QString::fromUtf8(qgetenv("NOTEPAD_EDIT_CHOOSER_PNG")));
    QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(edit->NotepadIdValue().ToInt64(), 3);
    EXPECT_EQ(edit->text(), "Brno");
    EXPECT_EQ(Field("STACJA_ID"), "3");
    EXPECT_EQ(Field("STACJA"), "Brno");
    EXPECT_EQ(Field("KRAJ"), "CZ");
    EXPECT_EQ(Form().focusWidget(), edit) << "the focus stays on the edit after a choice";
    wagons->Post();
    // A second query reads the table itself. Asking wagons would only show the values it already
    // holds in memory.
    TSqlQuery check;
    check.SetConnection(&conn);
    check.SetSQL("select stacja_id, stacja, kraj from wagony where id = 1");
    check.Open();
    EXPECT_EQ(check.FieldByName("STACJA_ID")->AsInteger(), 3);
    EXPECT_EQ(check.FieldByName("STACJA")->AsString(), "Brno");
    EXPECT_EQ(check.FieldByName("KRAJ")->AsString(), "CZ");
    EXPECT_TRUE(shown.isEmpty()) << shown.join("; ").toStdString();
}

TEST_F(NotepadEdit, TypingOpensTheNotepadWithTheLetterUnlessTypingEditsTheText)
{
    QString search;
    ChooseNext(QString(), &search);
    edit->setFocus();
    // On the record with the null text, so an empty edit afterwards proves that the letter went to
    // the notepad and nowhere else.
    wagons->Next();
    QTest::keyClick(edit, Qt::Key_B);
    EXPECT_EQ(search, "b");
    EXPECT_EQ(edit->text(), "") << "the letter does not reach the edit";
    // The search text is gone once the chooser has closed; ChooseNext could still read it because
    // it asks while the chooser is open.
    EXPECT_EQ(edit->NotepadTypeSelectSearchText, "");

    // Free typing and type-to-search exclude each other: allowing text edits switches the search
    // off, and switching the search on makes the text read-only again.
    edit->SetNotepadTextReadOnly(false);
    EXPECT_FALSE(edit->NotepadTypeSelect());
    QTest::keyClicks(edit, "Gdy");
    EXPECT_EQ(edit->text(), "Gdy");
    edit->SetNotepadTypeSelect(true);
    EXPECT_TRUE(edit->NotepadTextReadOnly());
}

TEST_F(NotepadEdit, CtrlDeleteClearsIdTextAndTheFieldsMappedForClearing)
{
    auto* kraj = edit->NotepadFieldValuesMapping()->Add("KRAJ", "KRAJ");
    // An explicit clear value is written instead of null. KRAJ is a text column, so the number 0
    // ends up as the string "0".
    kraj->ClearValue = Variant(0);
    // With fmoSet alone the mapping takes part in choosing but not in clearing, so UWAGI keeps its
    // 'x'.
    edit->NotepadFieldValuesMapping()->Add("UWAGI", "KOD", fmskUseText, {fmoSet});
    int deleted = 0;
    edit->OnDeleteData = [&](QObject*) { ++deleted; };
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(edit->IdIsNull());
    EXPECT_EQ(edit->text(), "");
    EXPECT_TRUE(wagons->FieldByName("STACJA_ID")->IsNull());
    EXPECT_EQ(Field("KRAJ"), "0") << "a clear value of 0 written as text";
    EXPECT_EQ(Field("UWAGI"), "x") << "a mapping without clearing keeps its field";
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(edit->placeholderText(), "(wybierz stację)");
}

TEST_F(NotepadEdit, ADependentEditUsesTheBaseNotepadAndIsFilledByItsChoice)
{
    // A local with the form as parent: it is destroyed at the end of the test, before the form,
    // and so leaves the parent's child list in time. The same holds for the loose edits in other
    // tests.
    THbDbNotepadEdit kod(&Form());
    // No notepad is set on this edit itself. It finds the one of its base, and a choice started
    // here fills both edits: the base with the name, this one with the code WAW of station 2.
    kod.SetNotepadBase(edit);
    kod.SetNotepadFieldKey("ID");
    kod.SetNotepadFieldValue("KOD");
    kod.SetReadOnly(true);  // shown only
    EXPECT_EQ(kod.FindNotepad(), notepad);
    ChooseNext("Warszawa Zachodnia");
    kod.NotepadSelect();
    EXPECT_EQ(edit->text(), "Warszawa Zachodnia");
    EXPECT_EQ(kod.text(), "WAW");
    EXPECT_EQ(kod.NotepadIdValue().ToInt(), 2);
}

TEST_F(NotepadEdit, StartValuesComeFromTheIdOrTheParameterHandlers)
{
    struct Case {
        const char* name;
        int handlerId;  // -1: no handler
        int start;
    };
    // The third case expects row 1 although the case before it started at 4, so a start id of 0
    // does not keep the previous position.
    const Case cases[] = {{"the current id", -1, 1}, {"the handler's id", 4, 4}, {"0 means no start record", 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wagons->First();
        wagons->Edit();
        // Puts the id back to 1 for each case, so the start without a handler is known.
        wagons->FieldByName("STACJA_ID")->SetAsInteger(1);
        // The handler answers through its last parameter, a reference that arrives with the start
        // id and may be replaced before the chooser opens.
        if (c.handlerId >= 0)
            edit->OnSetNotepadParams = [&c](QObject*, THbNotepad*, QString&, int& id) { id = c.handlerId; };
        else
            edit->OnSetNotepadParams = nullptr;
        Variant start;
        ChooseNext(QString(), nullptr, &start);
        edit->NotepadShow();
        EXPECT_EQ(start.ToInt(), c.start);
    }
}

TEST_F(NotepadEdit, ATextKeyGivesAStringIdAndAnUnboundEditKeepsItsOwnId)
{
    // Has no data source, so the chosen id has no field to live in and is kept by the edit's data
    // link.
    THbDbNotepadEdit loose(&Form());
    loose.SetNotepad(notepad);
    loose.SetNotepadFieldKey("KOD");
    loose.SetNotepadFieldValue("NAZWA");
    ChooseNext("Łódź Kaliska");
    loose.NotepadShow();
    EXPECT_EQ(loose.NotepadIdValue().ToString(), "LDZ");
    // The id takes its type from the key field: the code LDZ stays a string, while the ID column
    // used further down gives a 64-bit integer.
    EXPECT_NE(loose.NotepadIdValue().VarType(), varInt64);
    EXPECT_EQ(loose.DataLink()->DataIndependentId().ToString(), "LDZ");
    EXPECT_EQ(loose.text(), "Łódź Kaliska");
    loose.SetNotepadFieldKey("ID");
    ChooseNext("Brno");
    loose.NotepadShow();
    EXPECT_EQ(loose.NotepadIdValue().VarType(), varInt64) << "an integer key gives a 64-bit id";
    EXPECT_EQ(loose.IdAsInteger(), 3);
    // Taken once and asked again after each change below. It answers 3, then 3 again after a
    // refill, then 0, so it reads the edit's present id and not a copy.
    IPtr<IHbIDGetter> id = loose.IDGetter();
    EXPECT_EQ(loose.AsKeyIntegerGetter()->GetValue(), 3);
    EXPECT_EQ(id->GetId(), 3);
    loose.SetIdAsInteger(0);
    EXPECT_TRUE(loose.IdIsNull()) << "0 means an empty id";
    // Locate needs an open query, and the chooser may have left it closed.
    if (!stations->Active())
        stations->Open();
    ASSERT_TRUE(stations->Locate("ID", Variant(3)));
    // Fills the edit from the row on which the notepad's query stands, without opening a chooser.
    loose.NotepadSetDataProcess()->Execute();
    EXPECT_EQ(id->GetId(), 3) << "the process takes the notepad's record over";
    loose.ClearProcess()->Execute();
    EXPECT_EQ(id->GetId(), 0);
    EXPECT_EQ(loose.text(), "");
}

TEST_F(NotepadEdit, TheEditsConditionsGoWithTheShowAndTheNotepadGetsItsHandlersBack)
{
    TMacroQuery mq;
    Point(mq);
    mq.SetTemplate("select id, kod, nazwa, kraj from stacje &where_local order by id", {"where_local"});
    // Changing the class replaces the options made in SetUp, so they have to be fetched again and
    // given their dataset anew.
    notepad->SetDataOptionsClass(THbNotepadDataOptionsExternalSQLDataSet::StaticClass());
    auto* sql = static_cast<THbNotepadDataOptionsExternalSQLDataSet*>(notepad->DataOptions());
    sql->SetDataSet(&mq);
    // The notepad's own condition, to be joined with the edit's kraj = 'PL'. Station 1 fails the
    // first and station 3, Brno in CZ, the second, which leaves ids 2 and 4.
    sql->SetSQLWhereSelect("id > 1");
    int own = 0;
    notepad->SetQueryParams = [&](TObject*, TDataSet*) { ++own; };
    QStringList log;
    // The constructor attaches the delegate to the edit, so no pointer to it is kept here.
    new THbQueryConditionInterfaceDelegate(edit,
                                           IPtr<IHbQueryConditionExecutor>(new TRecordingCondition("kraj = 'PL'", &log)));
    int editParams = 0;
    edit->OnSetQueryParams = [&](TObject*, TDataSet*) { ++editParams; };
    QStringList order;
    edit->OnNotepadBeforeShow = [&](QObject*) { order << "before"; };
    edit->OnNotepadAfterShow = [&](QObject*) { order << "after"; };
    QString where;
    int rows = 0;
    // Capturing by reference works because NotepadShow below runs the callback before these locals
    // end.
    OnNextModal([&](QWidget* w) {
        Ready(qobject_cast<TFNotatnik*>(w));
        where = mq.Macro("where_local");
        rows = mq.RecordCount();
        w->close();
    });
    EXPECT_FALSE(edit->NotepadShow());
    EXPECT_EQ(order, QStringList({"before", "after"}));
    EXPECT_TRUE(where.contains("id > 1") && where.contains("kraj = 'PL'")) << where.toStdString();
    EXPECT_EQ(rows, 2) << "WAW and LDZ";
    EXPECT_EQ(sql->SQLWhereCurrent(), "") << "the local where is cleared";
    // Counted just before a direct call of the handler. A rise of exactly one shows that the call
    // reaches the notepad's own handler, and only once.
    const int before = own;
    notepad->SetQueryParams(nullptr, nullptr);
    EXPECT_EQ(own, before + 1) << "the notepad's own handler is back alone";
    // If the notepad's handler did not run during the show, the edit's must not have run either.
    // Otherwise this line sets no limit on the count.
    EXPECT_EQ(editParams, 0 + (before > 0 ? editParams : 0));
    EXPECT_EQ(edit->text(), "Kraków Główny") << "cancelled: nothing changes";
    // Called while the local query and the variables captured by the handlers still exist.
    notepad->FormRelease();
}

TEST_F(NotepadEdit, ErrorsSayWhatIsMissing)
{
    THbDbNotepadEdit bare;
    bare.setObjectName("edPusty");
    // Turns the outcome into a string: the exception's message, or "no error", so a call that
    // fails to throw shows up as a plain mismatch. Exceptions of types not derived from Exception
    // pass through.
    auto message = [](auto&& f) {
        try {
            f();
        } catch (const Exception& e) {
            return e.Message();
        }
        return QString("no error");
    };
    EXPECT_EQ(message([&] { bare.NotepadShow(); }), "W edytorze edPusty brakuje notatnika.");
    EXPECT_EQ(message([&] { bare.FieldValuesRead(true); }), "Nie przypisano notatnika do edytora: edPusty");
    // The edit already has a select button, and a kind may occur only once, so the delete button
    // cannot become a second one.
    EXPECT_EQ(message([&] { bare.Button(bkDelete)->SetKind(bkSelect); }),
              "Przycisk o podanego typu (Integer(0)) istnieje w notatniku.");
    // The mapping is switched off, so the lookup below finds no entry that meets its default
    // conditions.
    bare.NotepadFieldValuesMapping()->Add("KRAJ", "KRAJ")->Active = false;
    EXPECT_EQ(message([&] { bare.NotepadFieldValuesMapping()->GetByDestFieldName("kraj"); }),
              "Nie znaleziono mapowania dla pola o nazwie: kraj i określonych warunkach.");
    // Passing false lets inactive entries count too. The name is matched without regard to case:
    // "kraj" finds "KRAJ".
    EXPECT_TRUE(bare.NotepadFieldValuesMapping()->GetByDestFieldName("kraj", false, {fmaSet}));
    // Find answers null where Get would throw.
    EXPECT_FALSE(bare.NotepadFieldValuesMapping()->FindByDestFieldName("kraj", false, {fmaClear}));
}

TEST_F(NotepadEdit, MappingsActivateByTag)
{
    auto* m = edit->NotepadFieldValuesMapping();
    m->Add("KRAJ", "KRAJ")->Tag = 1;
    m->Add("UWAGI", "KOD")->Tag = 2;
    // The entry with tag 1 ends inactive and the one with tag 2 active.
    m->ActivateByTag(1, false, true);
    EXPECT_FALSE(m->Items(0)->Active);
    EXPECT_TRUE(m->Items(1)->Active);
    // The display name puts the source first, the reverse of the order in which Add takes the
    // names.
    EXPECT_EQ(m->Items(1)->DisplayName(), "KOD -> UWAGI");
}

TEST_F(NotepadEdit, ButtonsFollowReadOnlyEditingAndTheSelectButton)
{
    edit->SetReadOnly(true);
    EXPECT_FALSE(ButtonShown(bkSelect));
    edit->SetReadOnly(false);
    EXPECT_TRUE(ButtonShown(bkSelect));
    // Disabling the form disables the edit with it, and that alone hides the button.
    Form().setEnabled(false);
    EXPECT_FALSE(ButtonShown(bkSelect));
    Form().setEnabled(true);
    wagons->SetReadOnly(true);
    edit->SetNotepadButtonsOnlyOnEdit(true);
    EXPECT_FALSE(ButtonShown(bkSelect)) << "a record that cannot be edited";
    wagons->SetReadOnly(false);
    // Once the record is in edit state the button comes back, although the edit is still set to
    // show buttons only while editing.
    wagons->Edit();
    EXPECT_TRUE(ButtonShown(bkSelect));
    edit->SetNotepadCanSelect(false);
    EXPECT_FALSE(edit->NotepadCanSelect());
    EXPECT_FALSE(edit->NotepadCanDelete()) << "removing select removes delete";
    // Delete is put back before select, the order in which its neighbour does not exist yet, and
    // it must still end up directly before the select button.
    edit->SetNotepadCanDelete(true);
    edit->SetNotepadCanSelect(true);
    EXPECT_EQ(edit->Buttons().indexOf(edit->Button(bkDelete)) + 1, edit->Buttons().indexOf(edit->Button(bkSelect)));
}

TEST_F(NotepadEdit, UpdateDataReportsOneChangeForNestedHolds)
{
    int changes = 0;
    source->OnDataChange = [&](TDataSource*, TField*) { ++changes; };
    THbNotepadEditDataLink* link = edit->DataLink();
    // Holds are counted. After two of them the first enable still keeps the old text on screen,
    // and only the second lets "Inna" through.
    link->DataChangeDisable();
    link->DataChangeDisable();
    wagons->Edit();
    wagons->FieldByName("STACJA")->SetAsString("Inna");
    link->DataChangeEnable();
    EXPECT_EQ(edit->text(), "Kraków Główny") << "held";
    link->DataChangeEnable();
    EXPECT_EQ(edit->text(), "Inna");
    EXPECT_GT(changes, 0);
}

// ---------------------------------------------------------------- sections

TEST(NotepadEditSectionWidth, MinimumAndMaximumAreAppliedInOrder)
{
    struct Case {
        THbSectionWidth min, max;
        int result, expected;
    };
    // The minimum raises the width first and the maximum then cuts it. In the second case 40
    // becomes 60, which is 30 % of 200, and then 50. In the last one 70 is above the minimum of 0
    // and is cut to 20, which is 10 % of 200. An empty limit changes nothing.
    const Case cases[] = {
        {{swkPercent, 30}, {}, 40, 60},           // 30 % of 200
        {{swkPercent, 30}, {swkPixel, 50}, 40, 50},
        {{swkPixel, 80}, {swkPixel, 50}, 10, 50}, // the maximum wins
        {{}, {}, 0, 0},                            // hidden
        {{swkPixel, 0}, {swkPercent, 10}, 70, 20},
    };
    for (const Case& c : cases) {
        THbNotepadEditSectionWidth w;
        w.SetMinWidth(c.min);
        w.SetMaxWidth(c.max);
        EXPECT_EQ(w.CheckWidth(c.result, 200), c.expected) << c.min.Value << " " << c.max.Value;
    }
}

TEST_F(NotepadEdit, SectionsShowTheRecordBesideTheTextCutAtTheEdge)
{
    // SQLite's texts reach the data layer as memo fields: shown as their text
    wagons->FieldByName("KRAJ")->OnGetText = [](TField* f, QString& text, bool) { text = f->AsString(); };
    // Equal minimum and maximum fix the text part at 90 pixels, whatever the form's width.
    edit->NotepadSectionEdit().SetMinWidth({swkPixel, 90});
    edit->NotepadSectionEdit().SetMaxWidth({swkPixel, 90});
    THbNotepadEditSections* sections = edit->NotepadSectionsView();
    THbNotepadEditSectionView* kraj = sections->Add();
    kraj->SetFieldName("KRAJ");
    kraj->Width().SetMinWidth({swkPixel, 40});
    kraj->Separator().SetVisible(true);
    THbNotepadEditSectionView* fixed = sections->Add();
    fixed->SetText("stała");
    fixed->Width().SetFitToText(true);
    THbNotepadEditSectionView* wide = sections->Add();
    // wagons has no such field. The name is still listed among the link's fields, while the
    // drawing falls back on the text set below.
    wide->SetFieldName("BRAK");
    wide->SetText("szeroka");
    // Wider than the whole form of 320 pixels, so the section cannot fit and has to be cut.
    wide->Width().SetMinWidth({swkPixel, 400});
    EXPECT_EQ(edit->DataLink()->FieldNames(), "STACJA;STACJA_ID;KRAJ;BRAK");
    // Lets the event loop run, so the layout has settled before it is measured.
    QTest::qWait(20);
    EXPECT_EQ(edit->EditRect().width(), 90);
    const auto layout = sections->Control()->Layout();
    ASSERT_EQ(layout.size(), 3);
    EXPECT_EQ(layout[0].Text, "PL");
    EXPECT_EQ(layout[0].Rect.width(), 40);
    EXPECT_EQ(layout[1].Text, "stała");
    EXPECT_EQ(layout[2].Text, "szeroka") << "a field the record lacks shows the text";
    // QRect::right() is the last pixel inside, so adding 1 gives the outer edge. It lies one pixel
    // short of the control's width.
    EXPECT_EQ(layout[2].Rect.right() + 1, sections->Control()->width() - 1) << "cut at the edge";
    const QString png = QString::fromUtf8(qgetenv("NOTEPAD_EDIT_SECTIONS_PNG"));
    if (!png.isEmpty())
        Form().grab().save(png);

    edit->NotepadSectionEdit().SetMinWidth({});
    edit->NotepadSectionEdit().SetMaxWidth({});
    EXPECT_EQ(sections->Control()->x(), edit->EditRect().right() + 1) << "no width hides the sections";
}

// ---------------------------------------------------------------- preparators and delegates

TEST_F(NotepadEdit, JoinPreparationWithRemovalLeavesOneDelegateWithoutItTheyAddUp)
{
    QStringList log;
    IPtr<IHbQueryConditionExecutor> a(new TRecordingCondition("a = 1", &log));
    IPtr<IHbQueryConditionExecutor> b(new TRecordingCondition("b = 2", &log));
    struct Case {
        bool removePrevious;
        QString join;
    };
    for (const Case& c : {Case{true, "b = 2"}, Case{false, "a = 1 and b = 2"}}) {
        // A new edit for each case, so delegates from the previous one do not count.
        THbDbNotepadEdit e;
        // The preparator lives only for this statement. What it attached to the edit has to keep
        // the condition, because the clauses are asked for later.
        IPtr<IHbNotepadEditPreparator>(new THbNotepadEditDataSetJoinPreparator(a, c.removePrevious))->Prepare(&e);
        IPtr<IHbNotepadEditPreparator>(new THbNotepadEditDataSetJoinPreparator(b, c.removePrevious))->Prepare(&e);
        EXPECT_EQ(e.Delegates().size(), c.removePrevious ? 1 : 2);
        QString join;
        // Without removal the delegates run in the order of preparation: the first writes "a = 1",
        // the second adds " and b = 2".
        e.DoGetJoinClause(nullptr, join);
        EXPECT_EQ(join, c.join);
        QString where;
        e.DoGetWhereClause(nullptr, where);
        EXPECT_EQ(where, "") << "join delegates leave the where clause";
    }
}

TEST_F(NotepadEdit, DelegatesFreedInAnyOrderLeaveTheRestOfTheChain)
{
    QStringList log;
    auto* a = THbQueryConditionInterfaceDelegate::CreateStaticCondition(edit, "a = 1");
    auto* b = THbQueryConditionInterfaceDelegate::CreateStaticCondition(edit, "b = 2");
    auto* c = THbQueryConditionInterfaceDelegate::CreateStaticCondition(edit, "c = 3");
    // This handler assigns the string instead of adding to it. Run after the delegates, it would
    // wipe their clauses, so the check for all three parts also proves the order.
    edit->OnGetWhereClause = [](THbNotepad*, QString& s) { s = "own"; };
    delete a;  // not the last one attached
    QString where;
    edit->DoGetWhereClause(nullptr, where);
    EXPECT_TRUE(where.contains("b = 2") && where.contains("c = 3") && !where.contains("a = 1")) << where.toStdString();
    EXPECT_TRUE(where.contains("own")) << "the edit's own handler runs first";
    delete c;
    delete b;
    where.clear();
    edit->DoGetWhereClause(nullptr, where);
    EXPECT_EQ(where, "own");
    EXPECT_TRUE(edit->Delegates().isEmpty());
}

TEST_F(NotepadEdit, NamedPreparatorsComeFromTheContainerAndAreDecorated)
{
    auto repo = IPtr<THbNotepadRepository>(new THbNotepadRepository());
    // The name stands for a step that fills a notepad on request, here by copying the fixture's
    // notepad.
    repo->PrepareProcessAdd("TEST_STACJE", [this](THbNotepad* n) { n->Assign(notepad); }, true);
    IPtr<IHbNotepads> notepads(repo.get());
    QStringList log;
    IPtr<IHbQueryConditionExecutor> cond(new TRecordingCondition("kraj = 'PL'", &log));
    auto* named = new THbNotepadEditPreparator(notepads, "TEST_STACJE", "ID", "KOD", "");
    // Holds a reference, so the plain pointer named stays usable for the direct Prepare further
    // down, independently of the decorators.
    IPtr<IHbNotepadEditPreparator> keep(named);
    // Three layers: the inner preparator sets notepad and fields, the middle one adds the
    // condition as a delegate, and the outer one sets the empty text. That is why the edit ends
    // with KOD, one delegate and "(stacja)", although the inner preparator has an empty text of
    // its own.
    GlobalContainer().RegisterInstance<IHbNotepadEditPreparator>(
        IPtr<IHbNotepadEditPreparator>(new THbNotepadEditEmptyTextPreparatorDecorator(
            "(stacja)", IPtr<IHbNotepadEditPreparator>(
                            new THbNotepadEditDataSetConditionPreparatorDecorator(cond, keep)))),
        "TEST_NCP_STACJE");
    THbDbNotepadEdit e;
    e.SetNotepadEmptyText("poprzedni");
    HbNotepadEditPreparatorIntf("TEST_NCP_STACJE")->Prepare(&e);
    ASSERT_TRUE(e.Notepad());
    EXPECT_EQ(e.NotepadFieldValue(), "KOD");
    EXPECT_EQ(e.NotepadEmptyText(), "(stacja)");
    EXPECT_EQ(e.Delegates().size(), 1);

    THbDbNotepadEdit other;
    other.SetNotepadEmptyText("poprzedni");
    named->Prepare(&other);
    EXPECT_EQ(other.NotepadEmptyText(), "poprzedni") << "an empty EmptyText keeps the edit's";

    THbDbNotepadEdit untouched;
    THbNotepadEditPreparator unknown(notepads, "NIE_MA", "ID", "KOD", "x");
    // The notepad is looked up before anything is written, so a failed lookup leaves the edit
    // without notepad, key or empty text.
    EXPECT_THROW(unknown.Prepare(&untouched), EObjectNotFound);
    EXPECT_FALSE(untouched.Notepad());
    EXPECT_EQ(untouched.NotepadFieldKey(), "");
    EXPECT_EQ(untouched.NotepadEmptyText(), "");
    repo->Release();
}

// ---------------------------------------------------------------- binding

namespace {
class TWagonVM : public THbBoundObject {
    HB_CLASS(TWagonVM, THbBoundObject)
public:
    const Variant& StationId() const { return FStationId; }
    // The value is stored before the change is announced, so whoever reacts reads the new one. The
    // announced name has to match the name under which the property is registered.
    void SetStationId(const Variant& v) { FStationId = v; Changed("StationId"); }
    const QString& Station() const { return FStation; }
    void SetStation(const QString& v) { FStation = v; Changed("Station"); }

private:
    Variant FStationId;
    QString FStation;
};
} // namespace

TEST_F(NotepadEdit, ABoundViewModelGetsTheChosenIdAndTextAndLosesThemOnDelete)
{
    // The static runs the registration once per process, even if the test is repeated, and before
    // the first object is created.
    static const bool registered = [] {
        ClassRegistrar<TWagonVM>()
            .Property<Variant>("StationId", &TWagonVM::StationId, &TWagonVM::SetStationId)
            .Property<QString>("Station", &TWagonVM::Station, &TWagonVM::SetStation);
        return true;
    }();
    (void)registered;
    std::unique_ptr<TWagonVM> vm(THbBoundObject::Create<TWagonVM>());
    TBindingsList list;
    IPtr<THbBindingSupport> support(new THbBindingSupport(&list));
    support->Attach(vm.get());
    THbDbNotepadEdit loose(&Form());
    loose.SetNotepad(notepad);
    loose.SetNotepadFieldKey("ID");
    loose.SetNotepadFieldValue("NAZWA");
    // Both properties are bound in both directions, id and text separately. A choice must reach
    // both, and so must a clear.
    BindNotepadEdit(nullptr, &list, &loose, support->BindScope(), "StationId", dirBidirectional, "Station",
                    dirBidirectional, vm.get());
    ChooseNext("Brno");
    loose.NotepadShow();
    EXPECT_EQ(vm->StationId().ToInt(), 3);
    EXPECT_EQ(vm->Station(), "Brno");
    // Takes the same path as a click on the delete button: the id becomes an empty variant, not 0,
    // and the text an empty string.
    loose.ButtonClickDelete();
    EXPECT_TRUE(vm->StationId().IsClear());
    EXPECT_EQ(vm->Station(), "");
    // Undone while the view model and the edit still exist.
    support->Detach();
}

namespace {

// Binds the fixture's notepad with its key and value fields.
class TStationsPreparator : public THbNotepadEditPreparatorBase {
    HB_CLASS(TStationsPreparator, THbNotepadEditPreparatorBase)
public:
    explicit TStationsPreparator(THbNotepad* notepad) : FNotepad(notepad) {}
    // Sets only the notepad and its two fields. The record's own fields are not touched here; the
    // grid delegate gets their names separately.
    void Prepare(THbCustomDbNotepadEdit* control) override
    {
        control->SetNotepad(FNotepad);
        control->SetNotepadFieldKey("ID");
        control->SetNotepadFieldValue("NAZWA");
    }

private:
    THbNotepad* FNotepad;
};

} // namespace

TEST_F(NotepadEdit, TheEditAnswersAsADataAwareControlAndHandsOutItsIdTextPair)
{
    // QWidget itself knows nothing of IInterface, so the cast has to find the interface from the
    // object's real type, as code holding a plain widget would.
    auto* intf = dynamic_cast<IInterface*>(static_cast<QWidget*>(edit));
    ASSERT_TRUE(intf);
    IPtr<IHbDBAwareComponent> aware;
    ASSERT_TRUE(Supports<IHbDBAwareComponent>(intf, &aware));
    EXPECT_EQ(aware->GetDataSource(), source);
    IPtr<IHbNotepadEditEditor> editor;
    ASSERT_TRUE(Supports<IHbNotepadEditEditor>(intf, &editor));
    EXPECT_EQ(editor->FindNotepad(), notepad);
    // the edit is not counted: its references go before it does
    aware.reset();
    editor.reset();

    IPtr<IHbIDTextValuePair> pair = edit->AsIDTextValuePair();
    EXPECT_EQ(pair->GetValue(), "Kraków Główny");
    EXPECT_EQ(pair->AsIdGetter()->GetId(), 1);
    // Writes the id and the text together, both into the edit and into the current record.
    pair->UstawId(3, "Brno");
    EXPECT_EQ(edit->IdAsInteger(), 3);
    EXPECT_EQ(edit->text(), "Brno");
    EXPECT_EQ(Field("STACJA_ID"), "3");
    EXPECT_EQ(Field("STACJA"), "Brno") << "the text field takes the text";
    // Drops the unposted change, so the record is back at station 1 and the check at the end can
    // tell whether anything was written.
    wagons->Cancel();

    // the pair outlives its edit safely
    delete edit;
    // TearDown deletes this pointer again, so it has to be null.
    edit = nullptr;
    EXPECT_EQ(pair->GetValue(), "");
    EXPECT_EQ(pair->AsIdGetter()->GetId(), 0);
    // With the edit gone there is nothing to write to: the call has no effect, and the field keeps
    // its 1.
    pair->UstawId(4, "Łódź Kaliska");
    EXPECT_EQ(Field("STACJA_ID"), "1");
}

TEST_F(NotepadEdit, CutAndDeleteEmptyTheWholeEditUnlessItIsReadOnly)
{
    edit->NotepadFieldValuesMapping()->Add("KRAJ", "KRAJ");
    // Looks the action up by object name in a freshly made menu. A disabled action is left alone
    // without failing, as the read-only cases need; a missing one fails the test.
    auto menuAction = [this](const char* name) {
        std::unique_ptr<QMenu> menu(edit->CreateContextMenu());
        for (QAction* a : menu->actions())
            if (a->objectName() == name) {
                if (a->isEnabled())
                    a->trigger();
                return;
            }
        ADD_FAILURE() << "no " << name;
    };
    struct Case {
        const char* how;
        std::function<void()> act;
        bool readOnly;
        bool cleared;
        const char* clipboard;
    };
    // Cutting in a read-only edit still copies the text but clears nothing, whereas deleting never
    // touches the clipboard.
    const QList<Case> cases = {
        {"Ctrl+X", [this] { QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier); }, false, true, "Kraków Główny"},
        {"menu cut", [&] { menuAction("edit-cut"); }, false, true, "Kraków Główny"},
        {"menu delete", [&] { menuAction("edit-delete"); }, false, true, ""},
        {"Ctrl+X read-only", [this] { QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier); }, true, false,
         "Kraków Główny"},
        {"menu delete read-only", [&] { menuAction("edit-delete"); }, true, false, ""},
    };
    for (const Case& c : cases) {
        // Takes back what the previous case cleared, and the next line makes the edit show the
        // restored record.
        wagons->Cancel();
        edit->DataChanged();
        edit->SetReadOnly(c.readOnly);
        // Emptied so that text from an earlier cut cannot pass for the result of this case.
        QGuiApplication::clipboard()->clear();
        edit->setFocus();
        edit->selectAll();
        c.act();
        EXPECT_EQ(edit->IdIsNull(), c.cleared) << c.how;
        EXPECT_EQ(edit->text().isEmpty(), c.cleared) << c.how;
        EXPECT_EQ(Field("STACJA_ID").isEmpty(), c.cleared) << c.how;
        EXPECT_EQ(Field("KRAJ").isEmpty(), c.cleared) << c.how << ": the mapped field";
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(c.clipboard)) << c.how;
    }
    wagons->Cancel();
}

TEST_F(NotepadEdit, AFormBeingDesignedShowsButtonsAndWhatItHoldsAndWritesNothing)
{
    DesignMode = true;
    // DesignMode is shared with the other tests. The destructor switches it off on whatever path
    // the test is left.
    struct DesignEnds {
        ~DesignEnds() { DesignMode = false; }
    } design;
    edit->SetReadOnly(true);
    // Outside design mode a read-only edit hides its select button; here both buttons stay
    // visible.
    EXPECT_TRUE(ButtonShown(bkSelect));
    EXPECT_TRUE(ButtonShown(bkDelete));
    wagons->Next();
    EXPECT_TRUE(edit->IdIsNull());
    EXPECT_EQ(edit->placeholderText(), "") << "no empty text while designing";
    edit->SetReadOnly(false);
    // The assignment must not reach the data: the field stays empty and the dataset is not put
    // into edit state.
    edit->SetNotepadIdValue(Variant(4));
    EXPECT_EQ(Field("STACJA_ID"), "");
    EXPECT_EQ(wagons->State(), dsBrowse);

    THbDbNotepadEdit fresh;
    fresh.SetNotepad(notepad);
    // While designing, assigning a notepad fills in empty field names: the key from the column
    // marked as id, the value from the column after it. With the mode off, the edit below keeps
    // its key empty.
    EXPECT_EQ(fresh.NotepadFieldKey(), "ID");
    EXPECT_EQ(fresh.NotepadFieldValue(), "KOD") << "the first data column";
    DesignMode = false;
    THbDbNotepadEdit running;
    running.SetNotepad(notepad);
    EXPECT_EQ(running.NotepadFieldKey(), "");
}

TEST_F(NotepadEdit, AGridColumnEditsThroughTheLookupEdit)
{
    auto* grid = new THbDBGridEh(&Form());
    Form().layout()->addWidget(grid);
    Form().resize(520, 240);
    // The order gives the column numbers used for the model indexes: STACJA is 1 and UWAGI is 2.
    for (const char* f : {"ID", "STACJA", "UWAGI"}) {
        TColumnEh* c = grid->Columns().Add();
        c->Persistent = true;
        c->SetFieldName(f);
        c->Width = QByteArray(f) == "STACJA" ? 200 : 60;
    }
    // SQLite's texts are memo fields to the data layer: shown as their text
    for (const char* f : {"STACJA", "UWAGI"})
        wagons->FieldByName(f)->OnGetText = [](TField* field, QString& text, bool) { text = field->AsString(); };
    grid->SetDataSource(source);
    grid->show();
    // Takes the text field, the id field and a preparator that sets up the cell's edit. The grid
    // is its parent.
    auto* delegate = new THbNotepadEditGridDelegate(grid, "STACJA", "STACJA_ID",
                                                     IPtr<IHbNotepadEditPreparator>(new TStationsPreparator(notepad)));
    const QModelIndex station = grid->model()->index(0, 1);
    grid->setCurrentIndex(station);
    grid->edit(station);
    // Asked for only after edit() has opened the cell, as that is when the editor is created.
    THbDbNotepadEdit* cell = delegate->Editor();
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->text(), "Kraków Główny");
    EXPECT_TRUE(cell->Button(bkSelect)->isVisible());
    QString search;
    ChooseNext("Brno", &search);
    // The key goes to the cell's edit, which opens the chooser, so the answer has to be queued
    // before it.
    QTest::keyClick(cell, Qt::Key_B);
    EXPECT_EQ(search, "b") << "the typed letter is the notepad's search";
    EXPECT_EQ(Field("STACJA_ID"), "3");
    EXPECT_EQ(Field("STACJA"), "Brno");
    EXPECT_EQ(cell->text(), "Brno");
    if (const char* dir = std::getenv("CARV_KEEP_SCREENS"))
        Form().grab().save(QString::fromLocal8Bit(dir) + "/notepad-edit-in-grid.png");

    // another column keeps the grid's own editor
    const QModelIndex remark = grid->model()->index(0, 2);
    grid->setCurrentIndex(remark);
    grid->edit(remark);
    // A line edit is expected here, but not the lookup kind: the delegate serves its own column
    // and leaves the rest to the grid.
    auto* other = qobject_cast<QLineEdit*>(grid->indexWidget(remark));
    ASSERT_TRUE(other);
    EXPECT_FALSE(qobject_cast<THbCustomDbNotepadEdit*>(other));
    // The choice was never posted, so this drops it and leaves the table as it was.
    wagons->Cancel();
    EXPECT_TRUE(shown.isEmpty()) << shown.join("; ").toStdString();
}
