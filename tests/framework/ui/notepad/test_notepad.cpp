// The notepad component: its definition, size, columns from criteria, the
// support clients and reading a record by key.

#include "NotepadTestSupport.h"
#include "platform/db/MemTable.h"

namespace {

// The class name goes in front of the message, so a comparison checks the type of the exception as
// well as its text. Without an exception the result is empty.
QString Message(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return QString::fromLatin1(e.ClassName()) + ": " + e.Message();
    }
    return QString();
}

// A notepad over the stations through SQL options: key ID, data KOD and NAZWA.
struct SqlNotepad : StationsDb {
    // The notepad is created with this owner and freed with it, so the tests do not delete it.
    TComponent owner;
    THbNotepad* notepad = nullptr;
    TMacroQuery q;
    THbNotepadDataOptionsExternalSQLDataSet* options = nullptr;
    void SetUp() override
    {
        StationsDb::SetUp();
        Point(q);
        q.SetTemplate("select id, kod, nazwa, kraj from stacje &where_local order by id", {"where_local"});
        notepad = new THbNotepad(&owner);
        notepad->SetName("NotatnikStacji");
        // The fixed definition has to be switched off first, otherwise the field names and the key
        // column set below would be ignored.
        notepad->SetDefaultData(false);
        notepad->Columns()->Add("ID", "Id", 40)->SetFieldKind(HbNotepad::fkFieldID);
        notepad->Columns()->Add("KOD", "Kod", 60);
        notepad->Columns()->Add("NAZWA", "Nazwa stacji", 200);
        // Choosing the class creates the options object, which makes the cast on the next line
        // valid.
        notepad->SetDataOptionsClass(THbNotepadDataOptionsExternalSQLDataSet::StaticClass());
        options = static_cast<THbNotepadDataOptionsExternalSQLDataSet*>(notepad->DataOptions());
        options->SetDataSet(&q);
    }
};

} // namespace

TEST(NotepadDefinition, AFixedDefinitionKeepsFieldNamesKindsAndTitle)
{
    EnsureNotepadTypes();
    THbNotepad n;
    EXPECT_TRUE(n.DefaultData());
    TNotatnikColumn* c = n.Columns()->Add(); // the collection itself is open
    c->SetFieldName("KOD");
    c->SetFieldKind(HbNotepad::fkFieldID);
    n.SetWindowTitle("Stacje");
    // While the default definition is on, these setters are ignored without an exception: the
    // column exists but stays an empty data column.
    EXPECT_EQ(c->FieldName(), "");
    EXPECT_EQ(c->FieldKind(), HbNotepad::fkData);
    EXPECT_EQ(n.WindowTitle(), "");

    n.SetDefaultData(false);
    c->SetFieldName("KOD");
    c->SetFieldKind(HbNotepad::fkFieldID);
    n.SetWindowTitle("Stacje");
    TNotatnikColumn* second = n.Columns()->Add("ID", "Id", 0);
    // A notepad has one key column. The request is dropped silently, and KOD stays the key.
    second->SetFieldKind(HbNotepad::fkFieldID);
    EXPECT_EQ(c->FieldName(), "KOD");
    EXPECT_EQ(second->FieldKind(), HbNotepad::fkData) << "a second key column is ignored";
    EXPECT_EQ(n.Columns()->GetIdFieldNames(), "KOD");
    EXPECT_EQ(n.WindowTitle(), "Stacje");

    n.SetModyfikacja(true);
    EXPECT_TRUE(n.Modyfikacja());
    // Editing needs a key column. Taking the key away switches Modyfikacja off, and without a key
    // it cannot be switched on again.
    c->SetFieldKind(HbNotepad::fkData);
    EXPECT_FALSE(n.Modyfikacja()) << "no key column left";
    n.SetModyfikacja(true);
    EXPECT_FALSE(n.Modyfikacja());

    EXPECT_EQ(Message([&] { n.ColumnValue("NAZWA"); }), "EItemNotFound: Nie znaleziono kolumny dla pola: NAZWA");
    QStringList names;
    n.GetFieldNamesList(names);
    EXPECT_EQ(names, QStringList({"KOD", "ID"}));
}

TEST(NotepadDefinition, ShowSizeFollowsTheMainWindowAndTheColumns)
{
    EnsureNotepadTypes();
    struct Case {
        uint16_t w1, w2;
        int widthRatio, heightRatio;
        int showWidth, showHeight;
    };
    // The width is the larger of two values: the given share of the window's 1000, and the visible
    // columns plus 50, where a width of 0 counts as 64. In the second case 600 + 64 + 50 = 714
    // beats 500. A height ratio of 0 falls back on the width ratio, so 50 percent of 800 gives
    // 400; the third case takes its own 25 percent, 200.
    const Case cases[] = {
        {0, 300, 50, 0, 500, 400},    // 64 + 300 + 50 < 500
        {600, 0, 50, 0, 714, 400},    // 600 + 64 + 50
        {100, 100, 80, 25, 800, 200}, // its own height ratio
    };
    for (const Case& c : cases) {
        THbNotepad n;
        n.SetDefaultData(false);
        n.Columns()->Add("A", "A", c.w1);
        n.Columns()->Add("B", "B", c.w2);
        // The hidden column must not count: with its 900 the first case would need 1314 instead of
        // staying at 500.
        n.Columns()->Add("C", "hidden", 900)->SetVisible(false);
        n.ComputeShowSizeFor(1000, 800, c.widthRatio, c.heightRatio);
        EXPECT_EQ(n.ShowWidth, c.showWidth);
        EXPECT_EQ(n.ShowHeight, c.showHeight);
    }
}

TEST(NotepadDefinition, ColumnsComeFromTheCriteria)
{
    EnsureNotepadTypes();
    THbNotepad n;
    EXPECT_EQ(Message([&] { n.ColumnsDefine(cdkUpdateAndAdd); }),
              "Exception: Nie przypisano wartości dla własności ColumnsDef.");
    THbDaneKryteriow def;
    // One flag sets both whether a criterion exists in notepads and whether it is shown there.
    auto add = [&](const QString& field, const QString& title, bool inNotepads, int width) {
        THbDaneKryterium* k = def.ListaKryteriow()->Add();
        k->SetNazwaPola(field);
        k->SetTitleCaption(title);
        k->SetExistInNotepads(inNotepads);
        k->SetShowInNotepads(inNotepads);
        k->SetDefaultWidth(width);
    };
    add("KOD", "Kod stacji", true, 70);
    add("NAZWA", "Nazwa", true, 0);
    add("UWAGI", "Uwagi", false, 0);
    // A column without a field name, there before the criteria are applied. It accounts for the
    // third column in the next count, beside KOD and NAZWA.
    n.Columns()->Add()->SetFieldGetTextDelegateRef(nullptr);
    n.SetColumnsDef(&def); // update and add, whatever the fixed definition
    ASSERT_EQ(n.Columns()->Count(), 3);
    EXPECT_EQ(n.Columns()->FindColumn("kod")->Title(), "Kod stacji");
    EXPECT_EQ(n.Columns()->FindColumn("KOD")->Width(), 70);
    EXPECT_EQ(n.Columns()->FindColumn("NAZWA")->Width(), 50) << "a new column without a default width";
    EXPECT_FALSE(n.Columns()->FindColumn("UWAGI"));

    // Added after SetColumnsDef: the notepad refers to the same criteria object, so the next
    // ColumnsDefine sees the new entry without assigning it again.
    add("KRAJ", "Kraj", true, 30);
    n.ColumnsDefine(cdkUpdate);
    EXPECT_FALSE(n.Columns()->FindColumn("KRAJ")) << "update only changes existing columns";
    n.ColumnsDefine(cdkRecreate);
    // The count is 3 as before, but the set differs: KOD, NAZWA and now KRAJ, while the nameless
    // column has been dropped.
    EXPECT_EQ(n.Columns()->Count(), 3) << "the data columns made again, the empty one gone";
    EXPECT_TRUE(n.Columns()->FindColumn("KRAJ"));
}

TEST_F(SqlNotepad, ReadingByKeyLeavesTheDataSetClosedAndTheConditionsCleared)
{
    QStringList seen;
    // The handler runs before the query is opened, which is the moment to fill in further
    // parameters. The order of the two entries in seen is checked below.
    notepad->SetQueryParams = [&](TObject* sender, TDataSet* ds) {
        EXPECT_EQ(sender, notepad);
        EXPECT_EQ(ds, &q);
        seen << "params";
    };
    notepad->OnQueryAfterOpen = [&](TObject*, TDataSet*) { seen << "opened"; };
    TDataSet* given = nullptr;
    // Key 3 is Brno. The callback gets the data set while it is still open; afterwards the values
    // are read from the columns, because the query is closed again by then.
    EXPECT_TRUE(notepad->FieldValuesRead(3, [&](TDataSet* ds) { given = ds; }));
    EXPECT_EQ(notepad->ColumnValue("NAZWA"), Variant("Brno"));
    EXPECT_EQ(notepad->Pobierz("kod"), Variant("BRN"));
    EXPECT_EQ(given, &q);
    EXPECT_EQ(seen, QStringList({"params", "opened"}));
    EXPECT_FALSE(q.Active());
    // The condition for the key is set for this one read only. It is cleared in the options,
    // although the macro in the query still shows the text last used.
    EXPECT_EQ(options->SQLWhereCurrent(), "");
    EXPECT_TRUE(q.Macro("where_local").contains(":NOTEPAD_ID")) << "the key is a bound parameter";

    // No station has id 77. The result is false and the values of Brno from the previous read are
    // gone, so a caller cannot mistake them for the record asked for.
    EXPECT_FALSE(notepad->FieldValuesRead(77));
    EXPECT_TRUE(notepad->ColumnValue("NAZWA").IsEmpty());

    // The exception reaches the caller, but only after the data set has been closed and the
    // condition cleared.
    EXPECT_THROW(notepad->FieldValuesRead(1, [](TDataSet*) { throw Exception("boom"); }), Exception);
    EXPECT_FALSE(q.Active()) << "also when reading fails";
    EXPECT_EQ(options->SQLWhereCurrent(), "");

    // Without a key column there is nothing to search by. This raises with the notepad's name
    // instead of returning false, which means that no record was found.
    notepad->Columns()->GetFieldID()->SetFieldKind(HbNotepad::fkData);
    EXPECT_EQ(Message([&] { notepad->FieldValuesRead(1); }),
              "Exception: Nie znaleziono pola z kluczem w notatniku: NotatnikStacji");
}

TEST_F(SqlNotepad, TheSQLClientSpeaksForTheColumns)
{
    IPtr<IHbNotepadSQLSupportClient> client = options->SQLSupportClient();
    ASSERT_TRUE(client);
    EXPECT_EQ(client->IdFieldName(), "ID");
    // The pattern is applied to each column of the wanted kinds, in column order, and the results
    // are joined with the separator. With the key kind alone just ID remains.
    EXPECT_EQ(client->FieldNames("s.%s", ", ", {HbNotepad::fkFieldID, HbNotepad::fkData}), "s.ID, s.KOD, s.NAZWA");
    EXPECT_EQ(client->FieldNames("%s", ",", {HbNotepad::fkFieldID}), "ID");
    EXPECT_EQ(client->GetInitState(), sBrowse);
    // The client asks the notepad at each call, so a state changed after the client was handed out
    // is seen at once.
    notepad->SetInitState(sSelect);
    EXPECT_EQ(client->GetInitState(), sSelect);

    // a new options class keeps the settings and the clients
    options->SetSQLWhereSelect("kraj = 'PL'");
    // Naming the class already in use must not create a new object: the fixture's options pointer
    // and the condition just set would be lost.
    notepad->SetDataOptionsClassName("THbNotepadDataOptionsExternalSQLDataSet");
    EXPECT_EQ(notepad->DataOptions(), options) << "the same class: nothing changes";
}

TEST(NotepadClients, DefaultValuesAndFieldPropertiesFromTheColumns)
{
    EnsureNotepadTypes();
    THbNotepad n;
    n.SetDefaultData(false);
    n.Columns()->Add("KRAJ", "Kraj", 30)->DefaultValue = Variant("PL");
    TNotatnikColumn* masa = n.Columns()->Add("MASA", "Masa [kg]", 60);
    masa->DisplayMask = "#,##0.00";
    // A column is required unless told otherwise: KRAJ below ends up required without being set
    // so.
    masa->Required = false;
    n.Columns()->Add("UWAGI", "Uwagi", 60)->OnGetText = [](TField*, QString& t, bool) { t = t.toUpper(); };
    // Creating the options also connects them with the notepad's client, which is fetched from
    // them on the next line.
    n.SetDataOptionsClass(THbNotepadDataOptionsExternalDataSet::StaticClass());
    IPtr<IHbNotepadDataSetSupportClient> client =
        static_cast<THbCustomNotepadDataOptionsBase*>(n.DataOptions())->GetClient();
    ASSERT_TRUE(client);

    TMemTable t;
    t.FieldDefs().Add("KRAJ", ftString, 2);
    t.FieldDefs().Add("MASA", ftFloat);
    t.FieldDefs().Add("UWAGI", ftString, 20);
    t.Open();
    // Called after the open, when the fields exist. Title, mask, the required flag and the text
    // handler pass from the columns to the fields of the same name.
    client->SetFieldProperties(&t);
    EXPECT_EQ(t.FieldByName("MASA")->DisplayLabel(), "Masa [kg]");
    EXPECT_EQ(t.FieldByName("MASA")->DisplayFormat(), "#,##0.00");
    EXPECT_FALSE(t.FieldByName("MASA")->Required());
    EXPECT_TRUE(t.FieldByName("KRAJ")->Required());
    // Default values go into the record being edited, so one has to be appended first.
    t.Append();
    client->SetDefaultValues(&t);
    t.FieldByName("UWAGI")->SetAsString("pilne");
    EXPECT_EQ(t.FieldByName("KRAJ")->AsString(), "PL");
    // DisplayText passes through the column's OnGetText, which turns pilne into PILNE for display.
    EXPECT_EQ(t.FieldByName("UWAGI")->DisplayText(), "PILNE");
    // The new record is dropped instead of posted; it was needed only for its field values.
    t.Cancel();
}

using NotepadByKey = StationsDb;

TEST_F(NotepadByKey, ReadingByKeyWithoutSQLLocatesTheTypedValue)
{
    TComponent owner;
    auto* n = new THbNotepad(&owner);
    n->SetDefaultData(false);
    // The key is a text field here, unlike the numeric ID of the fixture above.
    n->Columns()->Add("KOD", "Kod", 40)->SetFieldKind(HbNotepad::fkFieldID);
    n->Columns()->Add("NAZWA", "Nazwa", 100);
    n->SetDataOptionsClass(THbNotepadDataOptionsExternalDataSet::StaticClass());
    TSqlQuery q;
    Point(q);
    static_cast<THbNotepadDataOptionsExternalDataSet*>(n->DataOptions())->SetDataSet(&q);

    EXPECT_TRUE(n->FieldValuesRead("LDZ"));
    EXPECT_EQ(n->ColumnValue("NAZWA"), Variant("Łódź Kaliska"));
    EXPECT_FALSE(q.Active()) << "closed again as it was";
    // The key is compared as a value. Taken as part of a condition, this text would match
    // stations; as a code it matches none.
    EXPECT_FALSE(n->FieldValuesRead("X' or KOD <> '"));
    EXPECT_TRUE(n->ColumnValue("NAZWA").IsEmpty());
    q.Open();
    // The cursor is moved to the last station, so the next read has to find KRK itself and not
    // just take the current row.
    q.Last();
    EXPECT_TRUE(n->FieldValuesRead("KRK"));
    EXPECT_TRUE(q.Active()) << "open stays open";

    TMemTable dest;
    dest.FieldDefs().Add("NAZWA", ftString, 40);
    dest.FieldDefs().Add("INNE", ftString, 5);
    dest.Open();
    dest.Append();
    // Values go over by field name. KOD has no counterpart in dest and INNE none in the notepad;
    // neither is an error.
    n->GetSelectedData(&dest);
    EXPECT_EQ(dest.FieldByName("NAZWA")->AsString(), "Kraków Główny");
    dest.Cancel();
}

TEST(NotepadGridOptions, UnsetValuesFollowTheProgramDefaults)
{
    EnsureNotepadTypes();
    THbNotepad a;
    THbNotepadGridOptions* o = a.GridOptions();
    EXPECT_TRUE(o->ShowRecNo()) << "the record numbers show";
    EXPECT_EQ(o->FontTable(), QFont());
    // This changes the defaults shared by the whole program, which is why the test restores them
    // at its end. Otherwise later tests would start with the record numbers hidden.
    NotepadDefaultGridOptions().SetShowRecNo(false);
    EXPECT_FALSE(o->ShowRecNo()) << "followed while not set here";

    QFont title("Arial", 11);
    title.setBold(true);
    QFont table("Arial", 9);
    o->SetFontTitle(title);
    o->SetFontTable(table);
    EXPECT_EQ(o->FontTitle(), title) << "both kept as local values";
    EXPECT_EQ(o->FontTable(), table);
    // The version tells whether anything has changed, so setting an equal font must not raise it.
    const int version = o->Version();
    o->SetFontTable(table);
    EXPECT_EQ(o->Version(), version) << "the same value counts no change";
    // A value set on the object wins over the program default, which is still false at this point.
    o->SetShowRecNo(true);
    EXPECT_TRUE(o->ShowRecNo());

    THbNotepad b;
    // Copying takes over the set values alone. Options never set on the source stay unset in the
    // copy and go on following the program defaults.
    b.GridOptions()->Assign(o);
    EXPECT_EQ(b.GridOptions()->FontTitle(), title);
    EXPECT_FALSE(b.GridOptions()->AssignedValues.Contains(ngvDefineColumns)) << "only the values set are copied";
    NotepadDefaultGridOptions().RestoreDefaults();
}
