// Notepad filters: the check-box filters with their control, and the text
// filter that looks into several fields.

#include "NotepadTestSupport.h"
#include <QTest>

namespace {

// The stations behind a notepad's data interface, open.
struct Filtered : StationsDb {
    TSqlQuery q;
    THbNotepadDataOptionsExternalDataSet options;
    IPtr<IHbNotepadData> data;
    void SetUp() override
    {
        StationsDb::SetUp();
        // A fifth row, making four stations in PL and one in CZ. KOWALA is also the only name that
        // holds "ala", which the text filter test needs.
        conn.ExecSQL("INSERT INTO stacje VALUES (:id, :kod, :nazwa, :kraj)", {5, "KWL", "KOWALA", "PL"});
        Point(q);
        options.SetDataSet(&q);
        data = options.DataIntf();
        q.Open();
    }
    // A control of the filter, given the filter as its service.
    template <class F>
    QWidget* Control(F& filter, QWidget* parent)
    {
        // The order is data, control, service. Handing over the service is the step that applies
        // the filter, so by then the data has to be in place.
        filter.SetData(data);
        QObject* made = filter.CreateFilterControl(parent);
        auto* control = qobject_cast<QWidget*>(made);
        // The created object is both a widget and an INotepadFilter, two unrelated bases, hence
        // the cast across them.
        auto* f = dynamic_cast<INotepadFilter*>(made);
        EXPECT_TRUE(control && f);
        f->SetFilterService(IPtr<INotepadFilterService>(static_cast<INotepadFilterService*>(&filter)));
        return control;
    }
};

QCheckBox* Box(QWidget* control)
{
    // Found by object name; the result is null if the control has no such box.
    return control->findChild<QCheckBox*>("chkFilter");
}

} // namespace

TEST_F(Filtered, ADataSetFilterShowsEveryRowWithAnEmptyUncheckedText)
{
    // Declared before the parent widget, so the control is destroyed first and never outlives the
    // filter that serves it.
    THbNotepadFilterCheckBoxDataSetFilter filter;
    filter.FilterChecked = "KRAJ = 'CZ'";
    QWidget parent;
    QWidget* control = Control(filter, &parent);
    EXPECT_TRUE(q.Filtered()) << "applied as soon as it has its service";
    EXPECT_EQ(q.RecordCount(), 5);
    Box(control)->click();
    EXPECT_EQ(q.Filter(), "KRAJ = 'CZ'");
    EXPECT_EQ(q.RecordCount(), 1);
    Box(control)->click();
    // Unchecking puts in the empty unchecked text and leaves the switch on. An empty text holds
    // back no row, so all five are back.
    EXPECT_EQ(q.Filter(), "");
    EXPECT_TRUE(q.Filtered());
    EXPECT_EQ(q.RecordCount(), 5);
}

TEST_F(Filtered, TheFilteredSwitchFollowsNegative)
{
    struct Case {
        bool negative;
        bool checked;
        bool filtered;
    };
    // The data set is filtered exactly when checked and negative differ. The expected states
    // alternate, so each case after the first has to change what the one before it left in the
    // shared query.
    const Case cases[] = {{false, true, true}, {false, false, false}, {true, false, true}, {true, true, false}};
    q.SetFilter("KRAJ = 'PL'");
    for (const Case& c : cases) {
        THbNotepadFilterCheckBoxDataSetFiltered filter;
        filter.Negative = c.negative;
        filter.CheckBoxChecked = c.checked;
        QWidget parent;
        Control(filter, &parent);
        EXPECT_EQ(q.Filtered(), c.filtered) << c.negative << c.checked;
        // Four stations are in PL; with the switch off the fifth, Brno, shows again.
        EXPECT_EQ(q.RecordCount(), c.filtered ? 4 : 5);
        EXPECT_EQ(q.Filter(), "KRAJ = 'PL'") << "the text is not changed";
    }
}

TEST_F(Filtered, TheCheckStateIsRememberedOnlyWhenAsked)
{
    // One filter object serves both windows below, so what is carried over between them depends on
    // the store alone.
    for (THbValueStore store : {vsNever, vsSession}) {
        THbNotepadFilterCheckBoxDataSetFilter filter;
        filter.CheckBoxCheckedStore = store;
        filter.CheckBoxCaption = "Tylko stacje polskie";
        filter.FilterChecked = "KRAJ = 'PL'";
        {
            // The inner block destroys the window with its control, so the second control can only
            // get its state from what the filter remembered.
            QWidget window;
            QWidget* control = Control(filter, &window);
            EXPECT_EQ(Box(control)->text(), "Tylko stacje polskie");
            Box(control)->click();
        }
        QWidget window; // the notepad opened again
        QWidget* control = Control(filter, &window);
        EXPECT_EQ(Box(control)->isChecked(), store == vsSession);
    }
}

TEST_F(Filtered, TheTextFilterLooksIntoEveryListedField)
{
    THbNotepadTextFilterTextInAnyField filter({"KOD", "NAZWA"});
    QWidget window;
    window.resize(320, 40);
    QWidget* control = Control(filter, &window);
    auto* edit = control->findChild<QLineEdit*>("btnText");
    ASSERT_TRUE(edit);
    control->resize(320, 34);
    window.show();
    EXPECT_EQ(edit->placeholderText(), "< Wpisz szukany tekst >");
    EXPECT_TRUE(control->font().italic()) << "italic while empty";

    struct Step {
        const char* typed;
        int rows;
    };
    // "a" is in Kraków, Warszawa, Kaliska and KOWALA but not in Brno, so 4 rows; "al" is left in
    // Kaliska and KOWALA; "ala" in KOWALA alone; an empty text shows all 5.
    const Step steps[] = {{"a", 4}, {"al", 2}, {"ala", 1}, {"", 5}};
    for (const Step& s : steps) {
        edit->setText(QString::fromUtf8(s.typed));
        EXPECT_EQ(q.RecordCount(), s.rows) << s.typed;
    }
    // The last step left the box empty, so the typed keys make up the whole text. It fits station
    // 3 in both fields.
    QTest::keyClicks(edit, "brn");
    EXPECT_EQ(q.RecordCount(), 1) << "typed: filtered on every key";
    // The stored name is Łódź Kaliska, so this matches only if letters outside ASCII are folded
    // too.
    edit->setText(QStringLiteral("łódź"));
    EXPECT_EQ(q.RecordCount(), 1) << "Polish letters without regard to case";
    EXPECT_FALSE(control->font().italic());
    EXPECT_EQ(q.FieldByName("KOD")->AsString(), "LDZ");
    // A picture of the control is saved only when this variable names a file; the outcome of the
    // test does not depend on it.
    const QString png = QString::fromUtf8(qgetenv("NOTEPAD_FILTER_PNG"));
    if (!png.isEmpty())
        control->grab().save(png);
    // Ctrl+Delete empties the box in one stroke and shows every row again.
    QTest::keyClick(edit, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "");
    EXPECT_EQ(q.RecordCount(), 5);

    auto* frame = static_cast<THbNotepadFilterFrame*>(control);
    {
        THbLockScope lock(frame->FilterState());
        // Applied, this text would leave 1 row; the count of 5 shows that the change was held
        // back.
        edit->setText("KOWALA");
        EXPECT_EQ(q.RecordCount(), 5) << "with its lock engaged the frame applies nothing";
    }
}

TEST_F(Filtered, TheJoinFilterPreparesAndReadsAgain)
{
    THbNotepadDataOptionsExternalSQLDataSet sqlOptions;
    TMacroQuery mq;
    Point(mq);
    // The template has no place for a join. The condition is therefore checked on the options, and
    // the query can still be opened although the database has no table kraje.
    mq.SetTemplate("select id, kod from stacje &where_local", {"where_local"});
    IPtr<TTestNotepadClient> client(new TTestNotepadClient());
    // The client is set before the data set is assigned and prepared, so that the options have it
    // to ask from the start.
    As<IHbNotepadSQLSupport>(static_cast<TObject*>(&sqlOptions))->SetClient(client);
    sqlOptions.SetDataSet(&mq);
    IPtr<IHbNotepadData> sqlData = sqlOptions.DataIntf();
    sqlData->Prepare();
    THbNotepadFilterCheckBoxJoin filter;
    filter.SQLJoin = "join kraje k on k.kod = s.kraj";
    filter.SetData(sqlData);
    QWidget parent;
    QObject* made = filter.CreateFilterControl(&parent);
    // Taken after the control is made, so the next check counts only the open caused by handing
    // over the service.
    const int opens = mq.Opens;
    dynamic_cast<INotepadFilter*>(made)->SetFilterService(IPtr<INotepadFilterService>(&filter));
    EXPECT_EQ(mq.Opens, opens + 1) << "read again";
    Box(qobject_cast<QWidget*>(made))->click();
    EXPECT_EQ(sqlOptions.GetSQLJoin(), "join kraje k on k.kod = s.kraj");
    EXPECT_EQ(mq.Opens, opens + 2);
}

TEST(NotepadFilterClasses, OfferedByName)
{
    EnsureNotepadTypes();
    THbClassList* list = SelectableClassRegistry().SelectedClass().GetClassList(HB_NOTEPAD_FILTER_OPTIONS_ID);
    // Two filter classes are offered for selection, in this order. The filter that only turns the
    // switch and the text filter are not on the list.
    EXPECT_EQ(list->SelectClassList(),
              QStringList({"THbNotepadFilterCheckBoxJoin", "THbNotepadFilterCheckBoxDataSetFilter"}));
    THbNotepad n;
    n.SetFilterOptionsClassName("THbNotepadFilterCheckBoxDataSetFilter");
    // Setting the class name creates the options object at once, already active.
    ASSERT_TRUE(dynamic_cast<THbNotepadFilterCheckBoxDataSetFilter*>(n.FilterOptions()));
    EXPECT_TRUE(n.FilterOptions()->Active);
}
