/*
 * Runs THbDBGridEh over small in-memory tables and checks columns, sort markers, selection, saved
 * record position, typed search, footers, decorators, editing and mouse input. Each test builds
 * its own table and then a GridFixture on it, so the table is destroyed after the grid. Changes go
 * in through the grid, the data set or simulated keys and clicks, and are read back from the other
 * side. Several features work in counted pairs, such as disable and enable or save and restore,
 * where only the outermost call acts. Record numbers count from 1, grid rows and bookmark rows
 * from 0.
 */
#include "GridTestSupport.h"
#include "framework/data/HbDBUtils.h"
#include "framework/data/HbDaneKryt.h"
#include "framework/ui/HbDbUtilsEh.h"
#include "framework/ui/HbEhLibAD.h"
#include <QAbstractButton>
#include <QLineEdit>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

TEST(HbDBGrid, ColumnByFieldNameFindsTheLaterColumnOfAField)
{
    auto t = NumberedTable(3);
    GridFixture f(t.get());
    THbDBGridEh& g = *f.grid;
    ASSERT_EQ(g.Columns().Count(), 2);
    TColumnEh* second = g.Columns().Add();
    // The new column is the third one and names the same field as the first, in lower case. Lookup
    // ignores case and the last match wins, so NR gives index 2 and not 0.
    second->FieldName = QStringLiteral("nr");
    EXPECT_EQ(g.ColumnNumByFieldName(QStringLiteral("NR")), 2);
    EXPECT_EQ(g.ColumnByFieldName(QStringLiteral("Nr")), second);
    EXPECT_EQ(g.ColumnNumByFieldName(QStringLiteral("BRAK")), -1);
    EXPECT_EQ(g.ColumnByFieldName(QStringLiteral("BRAK")), nullptr);
    g.ColumnSelect(QStringLiteral("NAZWA"));
    EXPECT_EQ(g.SelectedIndex(), 1);
}

TEST(HbDBGrid, WithoutColumnsDefDefiningColumnsDoesNothingAndSortsByFieldName)
{
    auto t = NumberedTable(3);
    GridFixture f(t.get());
    THbDBGridEh& g = *f.grid;
    // No definitions are attached yet, so both calls must leave the two default columns as they
    // are.
    g.DefineColumns(0);
    g.DefineColumnsDefault(true, true);
    ASSERT_EQ(g.Columns().Count(), 2);
    auto* nr = g.ColumnByFieldName(QStringLiteral("NR"));
    EXPECT_EQ(nr->SortExpression(), QStringLiteral("NR"));
    EXPECT_EQ(THbDatasetFeaturesEh::ColumnSortExpression(nr), QStringLiteral("NR"));

    // with criteria the order field of the criterion is the sort expression
    THbDaneKryteriow defs;
    THbDaneKryterium* crit = defs.ListaKryteriow()->Add();
    // The criterion is tied to the column by its field name. Once the definitions are attached,
    // its order field replaces the field name as the sort expression.
    crit->SetNazwaPola(QStringLiteral("NR"));
    crit->SetOrderField(QStringLiteral("NR_SORT"));
    g.SetColumnsDef(&defs);
    EXPECT_EQ(nr->SortExpression(), QStringLiteral("NR_SORT"));
    EXPECT_EQ(THbDatasetFeaturesEh::ColumnSortExpression(nr), QStringLiteral("NR_SORT"));
    // The definitions are declared after the fixture and so die before the grid. They are detached
    // here while both still exist.
    g.SetColumnsDef(nullptr);
}

TEST(HbDBGrid, ColumnsDefReferenceIsClearedWhenTheDefinitionsGo)
{
    auto t = NumberedTable(1);
    GridFixture f(t.get());
    auto defs = std::make_unique<THbDaneKryteriow>();
    f.grid->SetColumnsDef(defs.get());
    // The definitions are destroyed while the grid still refers to them. The getter must then give
    // null and not the old address.
    defs.reset();
    EXPECT_EQ(f.grid->ColumnsDef(), nullptr);
}

TEST(HbDBGrid, SortMarkersStringAndUnknownField)
{
    auto t = NumberedTable(3);
    GridFixture f(t.get());
    THbDBGridEh& g = *f.grid;
    EXPECT_EQ(g.SortMarkersString(QStringLiteral(","), QStringLiteral("desc"), QString()), QString());
    // The last argument is the place in the sort order, counted from 1, so NAZWA comes before NR
    // although its column stands later.
    g.SortMarkserSet(QStringLiteral("NAZWA"), smDownEh, 1);
    g.SortMarkserSet(QStringLiteral("NR"), smUpEh, 2);
    // A down marker takes the third argument as its suffix and an up marker the second. The space
    // before the suffix is written even when the suffix is empty, hence "NAZWA " with a trailing
    // blank.
    EXPECT_EQ(g.SortMarkersString(QStringLiteral(","), QStringLiteral("desc"), QString()),
              QStringLiteral("NAZWA ,NR desc"));
    // Setting the marker directly does not take the column out of the marked list. NR therefore
    // still appears in the string, but with neither suffix nor space.
    g.ColumnByFieldName(QStringLiteral("NR"))->SortMarker = smNoneEh;
    EXPECT_EQ(g.SortMarkersString(QStringLiteral(","), QStringLiteral("desc"), QStringLiteral("asc")),
              QStringLiteral("NAZWA asc,NR"));
    try {
        g.SortMarkserSet(QStringLiteral("BRAK"), smUpEh, 1);
        // Reached only if no exception was thrown. The try block is used because the message is
        // checked too.
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie znaleziono kolumny dla pola: BRAK"));
    }
    // Clearing must empty the list of marked columns and also reset the marker kept in the column
    // itself.
    g.SortMarkersClear();
    EXPECT_TRUE(g.SortMarkedColumns.isEmpty());
    EXPECT_EQ(g.ColumnByFieldName(QStringLiteral("NAZWA"))->SortMarker, smNoneEh);
}

TEST(HbDBGrid, SelectionChangedNotificationsAreBatched)
{
    auto t = NumberedTable(5);
    GridFixture f(t.get());
    THbDBGridEh& g = *f.grid;
    int fired = 0;
    g.OnSelectionChanged = [&](TDBGridEh*) { ++fired; };

    g.SelectionChangedEnable();  // no disable before: nothing
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(g.SelectionChangedEnabled());

    // Two disables need two enables. The three rows added in between are held back and reported as
    // one notification by the second enable.
    g.SelectionChangedDisable();
    g.SelectionChangedDisable();
    for (int r = 0; r < 3; ++r)
        g.SelectedRows().Add(t->RowBookmark(r));
    EXPECT_EQ(fired, 0);
    g.SelectionChangedEnable();
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(g.SelectionChangedEnabled());
    g.SelectionChangedEnable();
    EXPECT_EQ(fired, 1);
    // A surplus enable is ignored and does not push the counter below zero. Otherwise the next
    // disable would fail to suppress.
    g.SelectionChangedEnable();
    EXPECT_EQ(fired, 1);

    // nothing suppressed: the enable fires nothing
    g.SelectionChangedDisable();
    g.SelectionChangedEnable();
    EXPECT_EQ(fired, 1);
    // With the pairs balanced again, a single change is reported at once, which raises the count
    // from 1 to 2.
    g.SelectedRows().Add(t->RowBookmark(4));
    EXPECT_EQ(fired, 2);
}

TEST(HbDBGrid, SelectedRowsSetAndBookmarkListDecorator)
{
    auto t = NumberedTable(5);
    GridFixture f(t.get());
    THbDBGridEh& g = *f.grid;
    // A decorator around a null list must act as an empty list: count 0 and an empty bookmark for
    // an index, with no exception.
    IPtr<IHbBookmarkList> empty(new THbBMListEhDecorator(nullptr));
    EXPECT_EQ(empty->GetCount(), 0);
    EXPECT_EQ(empty->GetItems(0), TBookmark());

    t->SetRecNo(3);
    // Selects the current record only while nothing is selected. Record 3 is current, so its
    // bookmark is that of row 2.
    g.SelectedRowsSet();
    ASSERT_EQ(g.SelectedRows().Count(), 1);
    g.SelectedRowsSet();  // a row is selected already
    EXPECT_EQ(g.SelectedRows().Count(), 1);
    g.SelectedRows().Add(t->RowBookmark(0));
    IPtr<IHbBookmarkList> list(new THbBMListEhDecorator(&g.SelectedRows()));
    ASSERT_EQ(list->GetCount(), 2);
    // Items keep the order in which they were selected, so record 3 comes before record 1.
    EXPECT_EQ(list->GetItems(0), t->RowBookmark(2));
    EXPECT_EQ(list->GetItems(1), t->RowBookmark(0));
    EXPECT_EQ(list->GetItems(2), TBookmark()) << "past the end";
    QList<int> seen;
    for (const TDataSetItem& row : list->SelectedRows(false))
        seen << row.Db->FieldByName(QStringLiteral("NR"))->AsInteger();
    // Sorted first, so that the check covers which rows were visited and not the order of the
    // visit.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (QList<int>{1, 3}));
    // a bookmark list of the grid is not its selection
    auto own = g.CreateBookmarkList();
    own->Add(t->RowBookmark(4));
    EXPECT_EQ(g.SelectedRows().Count(), 2);
    EXPECT_TRUE(own->Active());
}

// Where the current record is shown: its row among the visible rows.
int CurrentScreenRow(THbDBGridEh& g, TDataSet* ds)
{
    // Pending events are handled first, so that the grid's delayed updates are done before the
    // position is read. Record 41 with first visible row 37 gives 41 - 1 - 37 = 3. A negative
    // result means the record is above the view.
    QCoreApplication::processEvents();
    return ds->RecNo() - 1 - g.FirstVisibleDataRow();
}

TEST(HbDBGrid, NestedRecordPositionOnlyTheOutermostPairActs)
{
    auto t = NumberedTable(100);
    // The small window leaves most of the 100 rows outside the view, so that scrolling has an
    // effect.
    GridFixture f(t.get(), QSize(320, 200));
    THbDBGridEh& g = *f.grid;
    ASSERT_GE(g.VisibleRowCount(), 6);
    t->SetRecNo(41);
    g.SetFirstVisibleDataRow(37);
    ASSERT_EQ(CurrentScreenRow(g, t.get()), 3);
    // Counting starts after the record and the view are placed, so that only the moves made by
    // saving and restoring are counted.
    int scrolls = 0;
    t->AfterScroll = [&](TDataSet*) { ++scrolls; };

    g.SaveRecordPos(true, 0);
    EXPECT_EQ(g.RecordPosDistance(), 3);
    EXPECT_EQ(scrolls, 2);  // back to the first shown record and forward again
    g.SaveRecordPos(true, 0);  // inner: only deepens the lock
    EXPECT_EQ(scrolls, 2);
    // a bulk change shows the record elsewhere
    g.SetFirstVisibleDataRow(0);
    // Row 41 at the top puts record 41, which is row 40, just above the view. The outer restore
    // has something real to undo.
    g.SetFirstVisibleDataRow(41);
    t->DisableControls();
    t->EnableControls();
    g.RestoreRecordPos();  // inner: nothing moves
    EXPECT_EQ(scrolls, 2);
    EXPECT_EQ(g.RecordPosDistance(), 3);
    // The outermost restore brings the record back to screen row 3, adds two more scrolls and
    // resets the stored distance to 0.
    g.RestoreRecordPos();  // outer
    EXPECT_EQ(g.RecordPosDistance(), 0);
    EXPECT_EQ(t->RecNo(), 41);
    EXPECT_EQ(CurrentScreenRow(g, t.get()), 3);
    EXPECT_EQ(scrolls, 4);
}

TEST(HbDBGrid, RecordPositionNotificationsOfItsDataSetOnly)
{
    auto t = NumberedTable(60);
    auto other = NumberedTable(5);
    GridFixture f(t.get(), QSize(320, 200));
    THbDBGridEh& g = *f.grid;
    t->SetRecNo(21);
    g.SetFirstVisibleDataRow(18);
    ASSERT_EQ(CurrentScreenRow(g, t.get()), 2);

    // The notice is sent for a data set this grid does not show, so no distance may be stored. The
    // matching end keeps the pair balanced.
    DataSetRecordPosUpdateBegin(other.get(), 0);
    EXPECT_EQ(g.RecordPosDistance(), 0);
    DataSetRecordPosUpdateEnd(other.get());

    DataSetRecordPosUpdateBegin(t.get(), 0);
    EXPECT_EQ(g.RecordPosDistance(), 2);
    // The second begin only nests. After the view has moved, the first end leaves the distance at
    // 2, and the second one restores the row and clears it.
    DataSetRecordPosUpdateBegin(t.get(), 0);
    g.SetFirstVisibleDataRow(0);
    DataSetRecordPosUpdateEnd(t.get());
    EXPECT_EQ(g.RecordPosDistance(), 2);
    DataSetRecordPosUpdateEnd(t.get());
    EXPECT_EQ(g.RecordPosDistance(), 0);
    EXPECT_EQ(CurrentScreenRow(g, t.get()), 2);

    // an offset travels as the identifier getter: the current row on the top
    // row with a negative offset keeps that many rows above it
    g.SetFirstVisibleDataRow(20);
    ASSERT_EQ(CurrentScreenRow(g, t.get()), 0);
    // The record is on screen row 0 and the offset is -1, so the stored distance becomes 1. After
    // the end, one row is shown above the record.
    DataSetRecordPosUpdateBegin(t.get(), -1);
    EXPECT_EQ(g.RecordPosDistance(), 1);
    DataSetRecordPosUpdateEnd(t.get());
    EXPECT_EQ(CurrentScreenRow(g, t.get()), 1);
}

TEST(HbDBGrid, RecordPositionOfAnInactiveDataSetIsNothing)
{
    auto t = NumberedTable(10);
    GridFixture f(t.get());
    // Closed before saving, so there is no position to take. Saving and restoring must both pass
    // quietly and leave the distance at 0.
    t->Close();
    f.grid->SaveRecordPos(true, 0);
    EXPECT_EQ(f.grid->RecordPosDistance(), 0);
    f.grid->RestoreRecordPos();
    EXPECT_EQ(f.grid->RecordPosDistance(), 0);
}

// A number shown with a dash before its last digit from 100 on ("12-3").
std::unique_ptr<TMemTable> DashedNumbers(const QList<int>& values)
{
    auto t = std::make_unique<TMemTable>();
    t->FieldDefs().Add("NUMER", ftInteger);
    t->CreateDataSet();
    // Only the display text gets the dash: 123 is shown as "12-3", while its plain text stays
    // "123". Texts under three characters, such as "7", look the same in both forms. The search
    // tests rely on this difference.
    t->FieldByName("NUMER")->OnGetText = [](TField* f, QString& text, bool display) {
        text = f->IsNull() ? QString() : QString::number(f->AsInteger());
        if (display && text.size() >= 3)
            text.insert(text.size() - 1, QLatin1Char('-'));
    };
    for (int v : values)
        t->AppendRecord({Variant(v)});
    t->First();
    return t;
}

TEST(HbDBGrid, InplaceSearchTextFollowsTheDisplayFormat)
{
    auto t = DashedNumbers({123, 7, 1});
    GridFixture f(t.get());
    THbDBGridEh& g = *f.grid;
    struct Case {
        int recNo;
        const char* typed;
        const char* searched;
    };
    // On the record showing "12-3" the result is the shown text up to the last typed digit: "1"
    // stays "1", while "13" reaches the final 3 and gives "12-3".
    const Case cases[] = {
        {1, "123", "12-3"}, {1, "13", "12-3"}, {1, "1", "1"},
        {2, "13", "13"},  // "7" is no longer than its value: the typed text stays
        {1, "", ""},
    };
    for (const Case& c : cases) {
        t->SetRecNo(c.recNo);
        EXPECT_EQ(g.InplaceSearchText(QStringLiteral("NUMER"), QString::fromLatin1(c.typed), true),
                  QString::fromLatin1(c.searched))
            << c.typed << " at " << c.recNo;
    }
    t->SetRecNo(1);
    // With false as the last argument the typed text comes back unformatted, even on the record
    // that shows a dash.
    EXPECT_EQ(g.InplaceSearchText(QStringLiteral("NUMER"), QStringLiteral("13"), false), QStringLiteral("13"));
    int formatted = 0;
    // The handler runs after the built-in formatting and gets the text by reference. It sees
    // "12-3" and not "13", and what it appends becomes part of the result.
    g.OnInplaceSearchTextFormat = [&](QObject* sender, const QString& field, QString& text, bool) {
        EXPECT_EQ(sender, &g);
        EXPECT_EQ(field, QStringLiteral("NUMER"));
        text += QLatin1Char('*');
        ++formatted;
    };
    EXPECT_EQ(g.InplaceSearchText(QStringLiteral("NUMER"), QStringLiteral("13"), true), QStringLiteral("12-3*"));
    EXPECT_EQ(formatted, 1);
}

TEST(HbDBGrid, TypingSearchesTheShownTexts)
{
    auto t = DashedNumbers({123, 7, 1});
    GridFixture f(t.get());
    THbDBGridEh& g = *f.grid;
    TDBGridEhOptions o = g.OptionsEh();
    o.Include(dghIncSearch);
    g.SetOptionsEh(o);
    int located = 0;
    bool locatingSeen = false;
    // The handler records the locating flag as seen from inside the call. The count of 2 checked
    // below, one for each typed character, proves that it ran and that the false value is not just
    // the initial one.
    g.OnInplaceSearchLocated = [&](THbDBGridEh* s) {
        ++located;
        locatingSeen = s->InplaceSearchLocating();
    };
    g.setFocus();
    t->SetRecNo(1);
    QTest::keyClicks(&g, QStringLiteral("13"));
    EXPECT_EQ(t->RecNo(), 1);
    EXPECT_EQ(t->FieldByName("NUMER")->DisplayText(), QStringLiteral("12-3"));
    EXPECT_EQ(located, 2);
    EXPECT_FALSE(locatingSeen);
    EXPECT_FALSE(g.InplaceSearchLocating());
    // Escape ends the running search. Without it the next key would be added to "13" instead of
    // starting a new text.
    QTest::keyClick(&g, Qt::Key_Escape);
    t->SetRecNo(2);
    // Starting from record 2, the search lands on record 3. Record 1 shows "12-3", which also
    // begins with "1", so the result shows that the search goes forward from the current record.
    QTest::keyClicks(&g, QStringLiteral("1"));
    EXPECT_EQ(t->FieldByName("NUMER")->DisplayText(), QStringLiteral("1"));
    // nothing shown begins with "9": the record stays
    QTest::keyClick(&g, Qt::Key_Escape);
    QTest::keyClicks(&g, QStringLiteral("9"));
    EXPECT_EQ(t->FieldByName("NUMER")->DisplayText(), QStringLiteral("1"));
}

TEST(HbDBGrid, StatisticKindSwitchesTheFooter)
{
    auto t = NumberedTable(2);
    GridFixture f(t.get());
    auto* c = f.grid->ColumnByFieldName(QStringLiteral("NR"));
    // Set before the statistic is switched on, because the footer takes over the column's
    // alignment at that moment.
    c->Alignment = taRightJustify;
    EXPECT_FALSE(f.grid->HasStatistic());
    c->SetStatisticKind(skSum);
    EXPECT_TRUE(f.grid->HasStatistic());
    EXPECT_EQ(c->Footer.ValueType, fvtStaticText);
    EXPECT_TRUE(c->Footer.ToolTips);
    EXPECT_EQ(c->Footer.Alignment, taRightJustify);
    c->Footer.Value = QStringLiteral("15");
    // An additional footer beside the main one. Clearing the footer values must reach both.
    c->Footers.append(TColumnFooterEh{QStringLiteral("x"), fvtStaticText, false, taLeftJustify});
    f.grid->ClearFooterValue();
    EXPECT_TRUE(c->Footer.Value.isEmpty());
    EXPECT_TRUE(c->Footers[0].Value.isEmpty());
    c->SetStatisticKind(skNone);
    EXPECT_EQ(c->Footer.ValueType, fvtNon);
    EXPECT_FALSE(c->Footer.ToolTips);
    EXPECT_FALSE(f.grid->HasStatistic());
}

TEST(HbDBGrid, DataLinkActiveChangedReachesListeners)
{
    auto t = NumberedTable(2);
    GridFixture f(t.get());
    QStringList messages;
    IPtr<THbObserverNotifierImplementor> listener(new THbObserverNotifierImplementor(
        [&](TObject*, TObject* notifier, const QString& message, IInterface*) {
            if (notifier == f.grid.get())
                messages << message;
        }));
    ObserverListenerAdd(f.grid.get(), static_cast<IHbObserverListener*>(listener.get()));
    t->Close();
    t->Open();
    // Closing and opening send the same message, so a listener cannot tell from the text which of
    // the two took place.
    EXPECT_EQ(messages, (QStringList{QStringLiteral("DataLinkActiveChanged"), QStringLiteral("DataLinkActiveChanged")}));
    // The callback holds references to local objects, so the listener is removed while they still
    // exist.
    ObserverListenerRemove(f.grid.get(), static_cast<IHbObserverListener*>(listener.get()));
}

} // namespace

namespace {

// A decorator chosen by class name; it hears the grid's notices.
class ListeningDecorator : public THbCustomDBGridEhDecorator, public virtual IHbObserverListener {
    HB_CLASS(ListeningDecorator, THbCustomDBGridEhDecorator)
public:
    ListeningDecorator() = default;
    // Both base classes bring in the interface methods. These overrides send them all to the
    // decorator base, so the object has one reference count whichever interface is used.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override
    {
        return THbCustomDBGridEhDecorator::QueryInterface(iid, obj);
    }
    int32_t _AddRef() override { return THbCustomDBGridEhDecorator::_AddRef(); }
    int32_t _Release() override { return THbCustomDBGridEhDecorator::_Release(); }
    void ObserverNotification(TObject*, const QString& message, IInterface*) override { Messages << message; }
    bool GetCellParams(TColumnEh*, vcl::TFont&, TColor&, TGridDrawState) override { return false; }
    QStringList Messages;
};

TEST(HbDBGrid, DecoratorByClassNameListensToTheGrid)
{
    // Registration makes the class findable by name for SetDecoratorClassName. Being static, it is
    // done once and lasts beyond the test.
    static ClassRegistrar<ListeningDecorator> reg;
    auto t = NumberedTable(2);
    GridFixture f(t.get());
    THbDBGridEh& g = *f.grid;
    EXPECT_EQ(g.DecoratorClassName(), QString());
    g.SetDecoratorClassName(QStringLiteral("ListeningDecorator"));
    auto* d = dynamic_cast<ListeningDecorator*>(g.Decorator());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(g.DecoratorClassName(), QStringLiteral("ListeningDecorator"));
    // The test adds no listener itself, so the message arriving here shows that the grid
    // subscribed the decorator when it was set.
    t->Close();
    EXPECT_EQ(d->Messages, QStringList{QStringLiteral("DataLinkActiveChanged")});
    // an unknown class keeps the decorator
    EXPECT_THROW(g.SetDecoratorClassName(QStringLiteral("BrakTakiejKlasy")), Exception);
    EXPECT_EQ(g.Decorator(), d);
    // a copy: same class, own object
    ListeningDecorator other;
    // The grid creates its own object of the same class and does not keep the address of this
    // local one. The earlier pointer d belongs to the replaced decorator and is not read after
    // this.
    g.SetDecorator(&other);
    EXPECT_NE(g.Decorator(), &other);
    EXPECT_EQ(g.DecoratorClassName(), QStringLiteral("ListeningDecorator"));
    g.SetDecoratorClassName(QString());
    EXPECT_EQ(g.Decorator(), nullptr);
    t->Open();  // nothing left listening
}

TEST(HbDBGrid, ColumnsChangedFiresOncePerUpdate)
{
    auto t = NumberedTable(2);
    GridFixture f(t.get());
    int changed = 0;
    f.grid->HbColumns().ColumnsChanged = [&](THbDbGridColumnsEh* sender) {
        EXPECT_EQ(sender, &f.grid->HbColumns());
        ++changed;
    };
    // The add and the move fall within one update, so they give a single notification when it
    // ends.
    f.grid->Columns().BeginUpdate();
    f.grid->Columns().Add()->FieldName = QStringLiteral("NR");
    f.grid->Columns().Move(2, 0);
    f.grid->Columns().EndUpdate();
    EXPECT_EQ(changed, 1);
    // After the move the order is NR, NR, NAZWA. Lookup returns the last match, hence index 1 and
    // not 0.
    EXPECT_EQ(f.grid->ColumnNumByFieldName(QStringLiteral("NR")), 1);
    // Outside an update a change is reported at once.
    f.grid->Columns().Delete(0);
    EXPECT_EQ(changed, 2);
}

TEST(HbDBGrid, ColumnsSetAutoWidthRevertsTheNamedFields)
{
    auto t = NumberedTable(2);
    GridFixture f(t.get());
    f.grid->SetAutoFitColWidths(true);
    // The flag applies to the columns not listed, and the listed ones get its opposite: NR becomes
    // false and NAZWA true. Names match without regard to case, and the grid's own setting stays
    // on.
    f.grid->ColumnsSetAutoWidth(false, {QStringLiteral("nazwa")});
    EXPECT_FALSE(f.grid->ColumnByFieldName(QStringLiteral("NR"))->AutoFitColWidth);
    EXPECT_TRUE(f.grid->ColumnByFieldName(QStringLiteral("NAZWA"))->AutoFitColWidth);
    EXPECT_TRUE(f.grid->AutoFitColWidths());
}

} // namespace

namespace {

TEST(HbDBGrid, TitleClicksMarkTheSortAndTheMemoryTableFollows)
{
    EnsureGridUnit();
    // Registers the support through which the title clicks reach the memory table's index. The
    // registration is global, so it is undone at the end of the test.
    RegisterHbEhLibADTypes();
    auto t = NumberedTable(4);
    GridFixture f(t.get());
    THbDBGridEh& g = *f.grid;
    TDBGridEhOptions o = g.OptionsEh();
    o.Include(dghAutoSortMarking);
    o.Include(dghMultiSortMarking);
    g.SetOptionsEh(o);
    g.SortLocal = true;
    auto* nr = g.ColumnByFieldName(QStringLiteral("NR"));
    auto* nazwa = g.ColumnByFieldName(QStringLiteral("NAZWA"));
    // The first click on a title gives the down marker, which sorts ascending. The next click on
    // the same title turns it to the up marker, shown in the index as ":D".
    g.TitleClick(nr, Qt::NoModifier);
    EXPECT_EQ(nr->SortMarker, smDownEh);
    EXPECT_EQ(t->IndexFieldNames(), QStringLiteral("NR"));
    g.TitleClick(nr, Qt::NoModifier);
    EXPECT_EQ(nr->SortMarker, smUpEh);
    EXPECT_EQ(t->IndexFieldNames(), QStringLiteral("NR:D"));
    t->First();
    EXPECT_EQ(t->FieldByName(QStringLiteral("NR"))->AsInteger(), 4);
    // With Ctrl the column joins the existing order as the second key. Without it, the click would
    // replace NR.
    g.TitleClick(nazwa, Qt::ControlModifier);
    // the marker string orders as the memory table does
    EXPECT_EQ(g.SortMarkersString(QStringLiteral(","), QStringLiteral("desc"), QString()),
              QStringLiteral("NR desc,NAZWA "));
    EXPECT_EQ(t->IndexFieldNames(), QStringLiteral("NR:D;NAZWA"));
    // A plain click drops the other columns from the order. NAZWA keeps its own state and moves on
    // from down to up, so it sorts descending and does not start again.
    g.TitleClick(nazwa, Qt::NoModifier);  // alone again
    EXPECT_EQ(nr->SortMarker, smNoneEh);
    EXPECT_EQ(g.SortMarkedColumns, (QList<TColumnEh*>{nazwa}));
    EXPECT_EQ(nazwa->SortMarker, smUpEh);
    EXPECT_EQ(t->IndexFieldNames(), QStringLiteral("NAZWA:D"));
    UnregisterHbEhLibAD();
}

} // namespace

namespace {

TEST(HbDBGrid, InPlaceEditingOfTheCurrentRecord)
{
    auto t = std::make_unique<TMemTable>();
    t->FieldDefs().Add("NR", ftInteger);
    t->FieldDefs().Add("NAZWA", ftString, 8);
    t->FieldDefs().Add("OPIS", ftWideString, 5);
    t->CreateDataSet();
    t->AppendRecord({Variant(1), Variant(QStringLiteral("A")), Variant(QStringLiteral("x"))});
    t->AppendRecord({Variant(2), Variant(QStringLiteral("B")), Variant(QStringLiteral("y"))});
    t->First();
    GridFixture f(t.get());
    THbDBGridEh& g = *f.grid;
    g.setFocus();
    // The row comes first and the column second. Only the row of the current record can be edited,
    // and here that is row 0.
    EXPECT_FALSE(g.CanEditCell(1, 1));  // not the current record
    EXPECT_TRUE(g.CanEditCell(0, 1));
    g.SetSelectedIndex(1);
    EXPECT_EQ(g.GetEditLimit(), 8);
    g.SetSelectedIndex(2);
    EXPECT_EQ(g.GetEditLimit(), 5);  // a wide-string field: its size
    g.SetSelectedIndex(1);
    QTest::keyClick(&g, Qt::Key_F2);
    auto* editor = g.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // The editor takes the field's size as its limit, so longer text cannot be typed into it.
    EXPECT_EQ(editor->maxLength(), 8);
    EXPECT_EQ(editor->text(), QStringLiteral("A"));
    editor->setText(QStringLiteral("Wagon"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the editor commits from the event loop
    // Committing the editor changes the field but does not post the record, so the data set is
    // still in edit state until the grid moves on.
    EXPECT_EQ(t->State(), dsEdit);
    EXPECT_EQ(t->FieldByName("NAZWA")->AsString(), QStringLiteral("Wagon"));
    // moving to the next record posts
    QTest::keyClick(&g, Qt::Key_Down);
    EXPECT_EQ(t->State(), dsBrowse);
    EXPECT_EQ(t->RecNo(), 2);
    // The posted text is read by row index, so the check does not move the data set back from
    // record 2.
    EXPECT_EQ(t->RowDisplayText(0, t->FieldByName("NAZWA")), QStringLiteral("Wagon"));

    // a refused text changes nothing and tells why
    EXPECT_FALSE(g.SetCellText(1, 0, QStringLiteral("abc")));
    EXPECT_FALSE(g.LastEditError().isEmpty());
    EXPECT_EQ(t->FieldByName("NR")->AsInteger(), 2);
    // Esc drops the record's changes
    EXPECT_TRUE(g.SetCellText(1, 1, QStringLiteral("Zmiana")));
    QTest::keyClick(&g, Qt::Key_Escape);
    EXPECT_EQ(t->State(), dsBrowse);
    EXPECT_EQ(t->FieldByName("NAZWA")->AsString(), QStringLiteral("B"));
    // without dgEditing nothing is edited
    TDBGridOptions o = g.Options();
    // Row 1 was accepted for editing just before, so the option alone accounts for the refusal.
    o.Exclude(dgEditing);
    g.SetOptions(o);
    EXPECT_FALSE(g.CanEditCell(1, 1));
}

} // namespace

namespace {

TEST(HbDBGrid, MouseMovesTheRecordAndSelectsRows)
{
    auto t = NumberedTable(6);
    GridFixture f(t.get());
    THbDBGridEh& g = *f.grid;
    TDBGridOptions o = g.Options();
    o.Include(dgMultiSelect);
    g.SetOptions(o);
    int changed = 0;
    g.OnSelectionChanged = [&](TDBGridEh*) { ++changed; };
    // Mouse events are sent to the viewport, so the cell is translated into viewport coordinates.
    auto cellCentre = [&](int row, int col) { return g.visualRect(g.model()->index(row, col)).center(); };

    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(2, 1));
    EXPECT_EQ(t->RecNo(), 3);
    EXPECT_EQ(g.SelectedIndex(), 1);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ControlModifier, cellCentre(4, 0));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ControlModifier, cellCentre(1, 0));
    // The list follows the order of the clicks and not of the rows. A second Ctrl click on a row
    // takes it out again.
    EXPECT_EQ(g.SelectedRows().List(), (QList<TBookmark>{t->RowBookmark(4), t->RowBookmark(1)}));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ControlModifier, cellCentre(4, 0));
    EXPECT_EQ(g.SelectedRows().List(), (QList<TBookmark>{t->RowBookmark(1)}));
    // One notification for each of the three Ctrl clicks. The plain click before them selected
    // nothing and sent none.
    EXPECT_EQ(changed, 3);
    // Shift: a rectangle from the current cell
    t->SetRecNo(2);
    g.SetSelectedIndex(0);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ShiftModifier, cellCentre(3, 1));
    EXPECT_EQ(g.Selection().SelectionType(), gstRectangle);
    // The rectangle spans rows 1 to 3 and columns 0 to 1, from the current cell to the clicked
    // one. Row 2 is inside and row 4 outside.
    EXPECT_TRUE(g.Selection().DataCellSelected(1, TBookmark(), 2));
    EXPECT_FALSE(g.Selection().DataCellSelected(1, TBookmark(), 4));
    // a plain click clears the selection
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(5, 0));
    EXPECT_EQ(g.Selection().SelectionType(), gstNon);
    EXPECT_EQ(t->RecNo(), 6);
    // the indicator of a row
    QRect ind(0, g.verticalHeader()->sectionViewportPosition(0), g.verticalHeader()->width(), 10);
    QTest::mouseClick(g.verticalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier, ind.center());
    EXPECT_EQ(t->RecNo(), 1);
}

} // namespace

namespace {

TEST(HbDBGrid, RecordPositionOffsets)
{
    auto t = NumberedTable(100);
    GridFixture f(t.get(), QSize(320, 200));
    THbDBGridEh& g = *f.grid;
    const int visible = g.VisibleRowCount();
    // At least six visible rows keep screen row 3 apart from the bottom row, which the cases treat
    // differently.
    ASSERT_GE(visible, 6);
    struct Case {
        int recNo, screenRow, offset, distance;
    };
    // Elsewhere the offset is simply added: row 3 with -2 gives 1, and with 2 gives 5. On the
    // bottom row it depends on what follows: record 30 has 70 rows after it and ignores the
    // offset, while record 99 has only one and counts it.
    const Case cases[] = {
        {30, 0, -2, 2},                          // on the top row a negative offset counts down
        {30, 3, -2, 1},                          // elsewhere it counts up
        {30, 3, 0, 3},
        {30, 3, 2, 5},                           // far from the bottom the offset counts
        {30, visible - 1, 2, visible - 1},       // at the bottom with rows after it: none
        {99, visible - 1, 2, visible + 1},       // at the bottom near the end: it counts
    };
    for (const Case& c : cases) {
        t->SetRecNo(c.recNo);
        // Chooses the top row so that the record lands on the wanted screen row. Record 30 on
        // screen row 3 needs 30 - 1 - 3 = 26.
        g.SetFirstVisibleDataRow(c.recNo - 1 - c.screenRow);
        ASSERT_EQ(CurrentScreenRow(g, t.get()), c.screenRow);
        g.SaveRecordPos(false, c.offset);
        EXPECT_EQ(g.RecordPosDistance(), c.distance) << c.recNo << "/" << c.screenRow << "/" << c.offset;
        g.RestoreRecordPos();
        EXPECT_EQ(g.RecordPosDistance(), 0);
    }
}

} // namespace

namespace {

TEST(HbDBGrid, DefaultColumnsFollowTheFieldsStoredColumnsStay)
{
    auto t = NumberedTable(2);
    GridFixture f(t.get());
    THbDBGridEh& g = *f.grid;
    ASSERT_EQ(g.Columns().Count(), 2);
    // Default columns are not persistent: closing the table removes them and opening it builds
    // them anew from the fields.
    EXPECT_FALSE(g.Columns()[0]->Persistent);
    t->Close();
    EXPECT_EQ(g.Columns().Count(), 0);
    t->Open();
    ASSERT_EQ(g.Columns().Count(), 2);
    // a column of one's own: the columns are kept and find their fields again
    g.Columns().Clear();
    TColumnEh* c = g.Columns().Add();
    c->FieldName = QStringLiteral("NAZWA");
    t->Close();
    t->Open();
    ASSERT_EQ(g.Columns().Count(), 1);
    EXPECT_EQ(g.Columns()[0], c);
    // The column object survives the reopening, and its field reference must point to the field
    // the table has now.
    EXPECT_EQ(c->Field, t->FieldByName(QStringLiteral("NAZWA")));
}

} // namespace
