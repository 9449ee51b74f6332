/*
 * Supplies the working parts around a data set: walking its rows, storing and finding the current
 * record, running delegates on its events and describing its fields. A creator copies its settings
 * into a controller. Once given a data set, the controller puts its own handlers into the event
 * slots and keeps the former ones, to call them and later put them back. Through these events it
 * applies the field descriptions on opening and the default values on a new record. A program-wide
 * dictionary holds one controller per data set, and a controller is deleted together with its data
 * set.
 */
#include "framework/data/HbDBUtils.h"
#include "framework/HbClassLists.h"
#include "framework/HbObserver.h"
#include "framework/data/HbDataSetDelegates.h"
#include "framework/data/HbDataSetRefresh.h"
#include "platform/rtl/Format.h"
#include <QtGlobal>
#include <array>
#include <cmath>

// ---------------------------------------------------------------- enumerators

THbCustomDataSetEnumerator::THbCustomDataSetEnumerator(TDataSet* dataSet)
{
    // The controls go off before a descendant moves the data set, and the bookmark taken here is
    // the row RestoreDataSet goes back to.
    FDataSetItem.Db = dataSet;
    dataSet->DisableControls();
    FCurrentRow = dataSet->Bookmark();
    FFirst = true;
    FDataSetRestored = false;
}

// By now the descendant's part is gone, so the virtual call reaches this class's RestoreDataSet. A
// descendant with more to undo must restore in its own destructor, as the filter enumerator does.
THbCustomDataSetEnumerator::~THbCustomDataSetEnumerator() { RestoreFromDestructor(); }

void THbCustomDataSetEnumerator::Restore()
{
    if (FDataSetRestored)
        return;
    // Set before the work, so that a restore that throws is not tried again by the destructor; a
    // second run would call EnableControls twice for one DisableControls.
    FDataSetRestored = true;
    RestoreDataSet();
}

void THbCustomDataSetEnumerator::RestoreFromDestructor() noexcept
{
    // a destructor cannot pass the error on (it may run while another unwinds)
    try {
        Restore();
    } catch (const std::exception& e) {
        qWarning("Restoring a data set after its rows were walked failed: %s", e.what());
    } catch (...) {
        qWarning("Restoring a data set after its rows were walked failed");
    }
}

void THbCustomDataSetEnumerator::RestoreDataSet()
{
    TDataSet* ds = FDataSetItem.Db;
    // the controls come back even when going back to the row fails
    try {
        // The starting row may have been deleted, or there was none; then the position stays where
        // the walk left it.
        if (!FCurrentRow.isEmpty() && ds->BookmarkValid(FCurrentRow))
            ds->GotoBookmark(FCurrentRow);
    } catch (...) {
        ds->EnableControls();
        throw;
    }
    ds->EnableControls();
}

bool THbCustomDataSetEnumerator::DoMoveNext()
{
    TDataSet* ds = FDataSetItem.Db;
    // The descendant has already placed the data set on its first row, so the first step moves
    // nothing and just checks that there is a row. With three rows the calls give true three
    // times, then false from FindNext.
    if (FFirst) {
        FFirst = false;
        return !ds->Eof();
    }
    return ds->FindNext();
}

bool THbCustomDataSetEnumerator::MoveNext()
{
    // once restored the walk is over: another step must not move the data set
    if (FDataSetRestored)
        return false;
    // Restoring at the end of the walk lets an error reach the caller, whereas the destructor can
    // only log it.
    if (!DoMoveNext()) {
        Restore();
        return false;
    }
    return true;
}

TDataSetItem THbCustomDataSetEnumerator::GetCurrent()
{
    // RecNo is read at the time of the call, so it belongs to the row the data set stands on now.
    FDataSetItem.RecNo = FDataSetItem.Db->RecNo();
    return FDataSetItem;
}

THbDataSetEnumerator::THbDataSetEnumerator(TDataSet* dataSet) : THbCustomDataSetEnumerator(dataSet)
{
    // when First fails, the base destructor restores the data set
    dataSet->First();
}

THbDataSetFilterEnumerator::THbDataSetFilterEnumerator(TDataSet* dataSet, const QString& filter)
    : THbCustomDataSetEnumerator(dataSet)
{
    FCurrentFilter = dataSet->Filter();
    FCurrentFiltered = dataSet->Filtered();
    try {
        // An empty filter leaves the data set's own filter settings as they are, and the walk
        // covers what FindFirst and FindNext find with them.
        if (!filter.isEmpty()) {
            dataSet->SetFilter(filter);
            dataSet->SetFiltered(true);
        }
        // When nothing is found FFirst becomes false, so the first MoveNext asks FindNext instead
        // of reporting the row the data set happens to stand on.
        FFirst = dataSet->FindFirst();
    } catch (...) {
        // a bad filter text: the data set goes back as it was
        RestoreFromDestructor();
        throw;
    }
}

// Needed besides the base destructor: here the virtual call still reaches this class's
// RestoreDataSet, so the filter goes back too. The base destructor then finds the work done.
THbDataSetFilterEnumerator::~THbDataSetFilterEnumerator() { RestoreFromDestructor(); }

void THbDataSetFilterEnumerator::RestoreDataSet()
{
    TDataSet* ds = FDataSetItem.Db;
    try {
        // The filter goes back before the position, because the saved bookmark may belong to a row
        // that the walk's filter hides.
        ds->SetFiltered(FCurrentFiltered);
        ds->SetFilter(FCurrentFilter);
    } catch (...) {
        // Trouble with the filter must not leave the controls disabled, so position and controls
        // are still dealt with before the error goes on.
        THbCustomDataSetEnumerator::RestoreDataSet();
        throw;
    }
    THbCustomDataSetEnumerator::RestoreDataSet();
}

// FCurrent starts at -1 because DoMoveNext increments before it reads, which makes index 0 the
// first bookmark tried.
THbDataSetBookmarkListEhEnumerator::THbDataSetBookmarkListEhEnumerator(TDataSet* dataSet,
                                                                       const IPtr<IHbBookmarkList>& bookmarkList)
    : THbCustomDataSetEnumerator(dataSet), FBookmarkList(bookmarkList), FCurrent(-1)
{
}

bool THbDataSetBookmarkListEhEnumerator::DoMoveNext()
{
    TDataSet* ds = FDataSetItem.Db;
    TBookmark b;
    // Bookmarks the data set no longer accepts are stepped over: with A, B and C listed and the
    // row of B deleted, the walk visits A and C. The count is read again in each round.
    do {
        ++FCurrent;
        if (!FBookmarkList || FCurrent >= FBookmarkList->GetCount())
            return false;
        b = FBookmarkList->GetItems(FCurrent);
    } while (!ds->BookmarkValid(b));
    ds->GotoBookmark(b);
    return true;
}

// An empty data set starts as already returned, so the walk gives no row; otherwise it gives the
// current row once, without moving.
THbDataCurrentRecEnumerator::THbDataCurrentRecEnumerator(TDataSet* dataSet)
    : THbCustomDataSetEnumerator(dataSet), FReturned(dataSet->IsEmpty())
{
}

bool THbDataCurrentRecEnumerator::DoMoveNext()
{
    if (FReturned)
        return false;
    FReturned = true;
    return true;
}

// ---------------------------------------------------------------- range-for

THbDataSetRowIterator::THbDataSetRowIterator(IPtr<IHbDataSetEnumerator> enumerator)
    : FEnumerator(std::move(enumerator))
{
    // The first step is taken here, so that the loop's first comparison with the end already knows
    // whether there is a row.
    Step();
}

void THbDataSetRowIterator::Step()
{
    // A missing enumerator counts as an empty walk. FItem is refreshed when a row was found, so
    // past the end it still holds the last row.
    FAtEnd = !FEnumerator || !FEnumerator->MoveNext();
    if (!FAtEnd)
        FItem = FEnumerator->GetCurrent();
}

THbDataSetRowIterator& THbDataSetRowIterator::operator++()
{
    Step();
    return *this;
}

THbDataSetRowIterator begin(const IPtr<IHbDataSetEnumeratorFactory>& factory)
{
    return THbDataSetRowIterator(factory ? factory->GetEnumerator() : nullptr);
}

THbDataSetRowIterator::Sentinel end(const IPtr<IHbDataSetEnumeratorFactory>&) { return {}; }

// ---------------------------------------------------------------- current-record store

void THbDataSetStoreCurrRec::SaveCurRec(TMoveToRec moveMode, const QString& keyFieldNames)
{
    FMoveMode = moveMode;
    TDataSet* ds = FDataSet;
    switch (moveMode) {
    case mtName:
        // A closed or empty data set clears the stored record, which makes RestoreCurRec return
        // true without moving.
        if (ds && ds->Active() && !ds->IsEmpty()) {
            // Without given names the fields flagged pfInKey serve as the key. The names are kept
            // beside the values because Locate needs the same names in the same order.
            QString names = keyFieldNames.isEmpty() ? DataSetKeyFieldNames(ds) : keyFieldNames;
            if (names.isEmpty())
                throw Exception(HbNoKeyFieldNamesText);
            FCurrRec = ds->FieldValues(names);
            FCurrKeyFieldNames = names;
        } else {
            FCurrRec = Variant();
        }
        break;
    case mtNumber:
        // Stored as the distance from the first row: record 5 is kept as 4. RestoreCurRec moves by
        // that distance, so it expects the data set to stand on its first row.
        if (ds && ds->Active())
            FCurrRec = Variant(ds->RecNo() - 1);
        else
            FCurrRec = Variant();
        break;
    // The mode is noted, but a record stored earlier is left untouched.
    case mtNone:
        break;
    }
}

// Stores the row that can take over when the current one goes: the next row, or the previous one
// when the current row is the last. With 3 rows, standing on row 2 stores row 3, and standing on
// row 3 stores row 2. Relies on RecNo and RecordCount counting the same set of rows.
void THbDataSetStoreCurrRec::SaveNextRecId(const QString& keyFieldNames)
{
    TDataSet* ds = FDataSet;
    if (!ds || !ds->Active() || ds->IsEmpty())
        return;
    ds->DisableControls();
    TBookmark start = ds->Bookmark();
    try {
        int recNo = ds->RecNo(), count = ds->RecordCount();
        // Nothing is stored in this case, so what an earlier call stored stays in force.
        if (recNo == count && recNo == 1) {
            // the only row: no neighbour to keep
        } else if (recNo == count) {
            // SaveCurRec reads the current row, so the data set steps to the neighbour and back
            // while the controls are disabled.
            ds->Prior();
            SaveCurRec(mtName, keyFieldNames);
            ds->Next();
        } else {
            ds->Next();
            SaveCurRec(mtName, keyFieldNames);
            ds->Prior();
        }
    } catch (...) {
        // the row the caller was on stays current
        try {
            // An error while going back is dropped, so that the caller gets the one that came
            // first.
            if (ds->BookmarkValid(start))
                ds->GotoBookmark(start);
        } catch (...) {
        }
        ds->EnableControls();
        throw;
    }
    ds->EnableControls();
}

bool THbDataSetStoreCurrRec::RestoreCurRec(bool clearMove)
{
    TDataSet* ds = FDataSet;
    // True also covers the case of nothing to restore; false means that a stored record was not
    // reached.
    if (!ds || !ds->Active() || ds->IsEmpty() || FCurrRec.IsEmpty())
        return true;
    bool result = true;
    switch (FMoveMode) {
    case mtName:
        result = ds->Locate(FCurrKeyFieldNames, FCurrRec);
        break;
    case mtNumber: {
        int saved = FCurrRec.ToInt();
        // MoveBy returns the number of rows really moved. A stored 4, applied from the first of
        // three rows, moves by 2, which differs from 4 and gives false.
        result = ds->MoveBy(saved) == saved;
        break;
    }
    case mtNone:
        break;
    }
    // With the mode cleared, another call moves nothing and returns true until a record is saved
    // again.
    if (clearMove)
        FMoveMode = mtNone;
    return result;
}

// ---------------------------------------------------------------- local-sort registry

void THbDataSetLocalSortAdaptersRegistry::Add(TClass dataSetClass, const IPtr<IHbDataSetLocalSortAdapterFactory>& factory)
{
    // A class has at most one factory. Registering it again drops the old entry and appends the
    // new one, which also moves the class to the end where Find begins.
    for (int i = 0; i < FRegistryItems.size(); ++i)
        if (FRegistryItems[i].DataSetClass == dataSetClass) {
            FRegistryItems.removeAt(i);
            break;
        }
    FRegistryItems.append(Item{dataSetClass, factory});
}

IPtr<IHbDataSetLocalSortAdapterFactory> THbDataSetLocalSortAdaptersRegistry::Find(TDataSet* dataSet)
{
    if (!dataSet)
        return nullptr;
    // The search goes from the newest entry back, and an entry also matches descendants of its
    // class. Register a base class before its descendants: if the base came last, it would match
    // first and hide the more specific factory.
    for (int i = int(FRegistryItems.size()) - 1; i >= 0; --i)
        if (dataSet->InheritsFrom(FRegistryItems[i].DataSetClass))
            return FRegistryItems[i].Factory;
    return nullptr;
}

// ---------------------------------------------------------------- functions

THbDataSetRows DataSetRows(TDataSet* dataSet)
{
    // When this returns, the data set is already on its first row with its controls disabled; they
    // come back when the walk ends or the enumerator is released.
    return THbDataSetRows(IPtr<IHbDataSetEnumerator>(new THbDataSetEnumerator(dataSet)));
}

IPtr<IHbDataSetEnumeratorFactory> DataSetSelectedRows(TDataSet* dataSet, const IPtr<IHbBookmarkList>& bookmarkList,
                                                      bool currentIfEmpty)
{
    // Without a list the whole data set is walked. An empty list gives the current row if
    // currentIfEmpty is set, and no rows if it is not.
    IPtr<IHbDataSetEnumeratorFactory> factory(new THbDataSetEnumeratorFactory);
    IPtr<IHbDataSetEnumerator> e;
    if (!bookmarkList)
        e = IPtr<IHbDataSetEnumerator>(new THbDataSetEnumerator(dataSet));
    else if (bookmarkList->GetCount() == 0 && currentIfEmpty)
        e = IPtr<IHbDataSetEnumerator>(new THbDataCurrentRecEnumerator(dataSet));
    else
        e = IPtr<IHbDataSetEnumerator>(new THbDataSetBookmarkListEhEnumerator(dataSet, bookmarkList));
    factory->SetEnumerator(e);
    return factory;
}

IPtr<IHbDataSetEnumeratorFactory> DataSetFilteredRows(TDataSet* dataSet, const QString& filter)
{
    IPtr<IHbDataSetEnumeratorFactory> factory(new THbDataSetEnumeratorFactory);
    // The enumerator applies the filter while it is being constructed, so a bad filter text raises
    // here and not during the walk.
    factory->SetEnumerator(IPtr<IHbDataSetEnumerator>(new THbDataSetFilterEnumerator(dataSet, filter)));
    return factory;
}

// Narrows the data set to the filter and deletes the current row until none is left, so no step to
// a next row is needed. The data set's own filter text is replaced meanwhile, not combined, so
// matching rows which it hides are deleted as well.
void DataSetDeleteRows(TDataSet* dataSet, const QString& filter)
{
    dataSet->DisableControls();
    TBookmark bookmark = dataSet->Bookmark();
    bool savedFiltered = dataSet->Filtered();
    QString savedFilter = dataSet->Filter();
    auto putBack = [&] {
        dataSet->SetFiltered(savedFiltered);
        dataSet->SetFilter(savedFilter);
    };
    try {
        dataSet->SetFilter(filter);
        dataSet->SetFiltered(true);
        while (!dataSet->IsEmpty())
            dataSet->Delete();
    } catch (...) {
        // undo in the same order: filter state, position, controls
        try {
            // An error in here is dropped, since the caller must get the one that stopped the
            // deletion.
            putBack();
            if (!filter.isEmpty() && dataSet->BookmarkValid(bookmark))
                dataSet->GotoBookmark(bookmark);
        } catch (...) {
        }
        dataSet->EnableControls();
        throw;
    }
    try {
        putBack();
        // The starting row may be among the deleted ones; then the position is left as it is. With
        // an empty filter no return is tried.
        if (!filter.isEmpty() && dataSet->BookmarkValid(bookmark))
            dataSet->GotoBookmark(bookmark);
    } catch (...) {
        dataSet->EnableControls();
        throw;
    }
    dataSet->EnableControls();
}

// The destination must already be in an editing state; neither Edit nor Post is called here.
void DataSetCopyFieldValues(TDataSet* dest, TDataSet* source, const QStringList& mapping)
{
    for (const QString& line : mapping) {
        QString destName = line, sourceName = line;
        // The text before the first equals sign names the destination and the rest names the
        // source: NAME=FULLNAME copies FULLNAME of source into NAME of dest. A line without the
        // sign uses one name on both sides.
        int sep = line.indexOf(u'=');
        if (sep >= 0) {
            destName = line.left(sep);
            sourceName = line.mid(sep + 1);
        }
        dest->FieldByName(destName)->SetValue(source->FieldByName(sourceName)->Value());
    }
}

void DataSetCreateMissingFields(TDataSet* dataSet)
{
    const TFieldDefs& defs = dataSet->FieldDefs();
    // Existing fields keep their settings; a definition gets a new field when none of its name is
    // found.
    for (int i = 0; i < defs.Count(); ++i)
        if (!dataSet->FindField(defs[i].Name))
            dataSet->CreateField(defs[i]);
}

void DataSetPostFieldValue(TDataSet* dataSet, TField* field, const Variant& value)
{
    // On failure Cancel drops the whole pending edit, including changes made to the record before
    // this call.
    try {
        dataSet->Edit();
        field->SetValue(value);
        dataSet->Post();
    } catch (...) {
        dataSet->Cancel();
        throw;
    }
}

bool DataSetSetGetTextEvent(TDataSet* dataSet, const QString& fieldName, const TField::TFieldGetTextEvent& event)
{
    TField* f = dataSet->FindField(fieldName);
    if (!f)
        return false;
    // The field's former handler is replaced, not called along with the new one.
    f->OnGetText = event;
    return true;
}

TDataSource* CreateDataSource(TDataSet* dataSet, TComponent* owner)
{
    // The owner frees the data source; without an owner that is up to the caller.
    auto* ds = new TDataSource(owner);
    ds->SetDataSet(dataSet);
    return ds;
}

bool DataSetIsEditing(TDataSet* dataSet)
{
    // Browsing and calculating states do not count, so the helpers below neither post nor cancel
    // in them.
    return dataSet->State() == dsEdit || dataSet->State() == dsInsert;
}

bool DataSetStateIn(TDataSet* dataSet, THbDataSetStates states)
{
    TDataSetState s = dataSet->State();
    // The range is tested before the set is asked; a state value outside 0 to 15 answers false.
    return int(s) >= 0 && int(s) < 16 && states.Contains(s);
}

void DataSetCancelIfEditing(TDataSet* dataSet)
{
    if (DataSetIsEditing(dataSet))
        dataSet->Cancel();
}

void DataSetPostIfEditing(TDataSet* dataSet)
{
    if (DataSetIsEditing(dataSet))
        dataSet->Post();
}

void DataSetEditIfNotEditing(TDataSet* dataSet)
{
    if (!DataSetIsEditing(dataSet))
        dataSet->Edit();
}

void DataSetKeyFieldsList(TDataSet* dataSet, QStringList& list)
{
    // Names are appended, so entries already in the list stay in front.
    for (TField* f : dataSet->FieldList())
        if (f->ProviderFlags().Contains(pfInKey))
            list << f->FieldName();
}

QString DataSetKeyFieldNames(TDataSet* dataSet)
{
    QStringList names;
    DataSetKeyFieldsList(dataSet, names);
    // Key fields ID and LINE give ID;LINE, the form in which Locate takes several fields. Without
    // key fields the result is empty, and SaveCurRec raises on that.
    return names.join(u';');
}

void DataSetFieldsDisplayTextArgs(TDataSet* dataSet, const QStringList& fieldNames, QStringList& texts,
                                  QList<Variant>& args)
{
    // Both lists are emptied and then filled in step, so index i in either one belongs to
    // fieldNames[i].
    texts.clear();
    args.clear();
    for (const QString& name : fieldNames) {
        QString t = dataSet->FieldByName(name)->DisplayText();
        texts << t;
        args << Variant(t);
    }
}

namespace {
QSet<std::type_index>& VisualDataLinkClasses()
{
    // Created on first use, so a registration made while static objects are still being
    // initialised finds the set ready.
    static QSet<std::type_index> classes;
    return classes;
}
} // namespace

void RegisterVisualDataLinkClass(std::type_index linkClass) { VisualDataLinkClasses().insert(linkClass); }

bool DataSetHasVisualControls(TDataSet* dataSet)
{
    if (!dataSet || !dataSet->Active())
        return false;
    // The set is searched by the exact run-time class of the link. Registering a class does not
    // cover its descendants; they need their own entry or must answer true to IsVisualControl.
    const QSet<std::type_index>& classes = VisualDataLinkClasses();
    for (TDataSource* src : dataSet->DataSources())
        for (TDataLink* link : src->DataLinks())
            if (link->Active() && (link->IsVisualControl() || classes.contains(std::type_index(typeid(*link)))))
                return true;
    return false;
}

bool DataSourceIsEmpty(TDataSource* dataSource)
{
    // A missing source and a source without a data set both count as empty.
    return !dataSource || !dataSource->DataSet() || dataSource->DataSet()->IsEmpty();
}

bool FieldAsIntegerPositive(TField* field) { return field->AsInteger() > 0; }

TDateTime FieldAsDateOnly(TField* field) { return TDateTime(std::trunc(field->AsDateTime().Value)); }

bool FieldIsInteger(TField* field)
{
    switch (field->DataType()) {
    case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftLargeint: case ftLongWord: case ftShortint:
    case ftByte:
        return true;
    default:
        return false;
    }
}

void DataSetRecordPosUpdateBegin(TDataSet* dataSet, int rowOffset)
{
    // With offset 0 the observers get null data, so they must be ready for that.
    IPtr<IHbIDGetter> data;
    if (rowOffset != 0)
        data = IPtr<IHbIDGetter>(new THbIdGetterValue(rowOffset));
    ObserverNotify(dataSet, HB_RECORD_POS_UPDATE_BEGIN, data.get());
}

void DataSetRecordPosUpdateEnd(TDataSet* dataSet) { ObserverNotify(dataSet, HB_RECORD_POS_UPDATE_END, nullptr); }

IPtr<IHbDataSetContainer> FindDataSetContainer(TDataSet* dataSet)
{
    IPtr<IHbDataSetContainer> c;
    // Just the data set's direct owner is asked, not owners further up. A null result means that
    // there is no container.
    if (dataSet && dataSet->Owner())
        Supports<IHbDataSetContainer>(static_cast<TObject*>(dataSet->Owner()), &c);
    return c;
}

IPtr<IHbDataSetContainer> GetDataSetContainer(TDataSet* dataSet)
{
    IPtr<IHbDataSetContainer> c = FindDataSetContainer(dataSet);
    // For callers that cannot go on without a container, such as lookup fields in
    // PrepareNoDataField: its absence becomes an exception.
    if (!c)
        throw EContainerNotFound(HbContainerNotFoundText);
    return c;
}

bool SupportsDataSetParameterizable(TObject* object, IPtr<IHbDataSetParameterizable>& params)
{
    // Cleared first, so that a false result does not leave a reference from an earlier call in
    // params.
    params.reset();
    return object && Supports<IHbDataSetParameterizable>(object, &params);
}

bool SupportsDataSetMacros(TDataSet* dataSet, IPtr<IHbDataSetMacros>& macros)
{
    macros.reset();
    return dataSet && Supports<IHbDataSetMacros>(static_cast<TObject*>(dataSet), &macros);
}

IPtr<IHbDataSetLocalSortAdapter> GetDataSetLocalSortAdapter(TDataSet* dataSet)
{
    IPtr<IHbDataSetLocalSortAdaptersRegistry> registry =
        ServiceLocator::GetService<IHbDataSetLocalSortAdaptersRegistry>();
    IPtr<IHbDataSetLocalSortAdapterFactory> factory = registry->Find(dataSet);
    // Find also returns null for a null data set, so that case ends here too, with no class name
    // in the text.
    if (!factory)
        throw EItemNotFound(Format(HbLocalSortNotFoundText, {dataSet ? dataSet->ClassName() : QString()}));
    return factory->CreateSupport(dataSet);
}

IPtr<IHbDataSetFactory> HbDataSetFactoryIntf(const QString& name)
{
    return ServiceLocator::GetService<IHbDataSetFactory>(name);
}

// ---------------------------------------------------------------- database exception handlers

void THbDbExceptionHandlerBase::Execute(const std::function<void()>& procedure, TDataSet* dataSet)
{
    try {
        // Database errors alone are offered to Handle. When it accepts one, Execute returns
        // normally although the rest of procedure after the failing call has not run.
        procedure();
    } catch (const EDatabaseError& e) {
        if (!Handle(e, dataSet))
            throw;
    }
}

bool THbDbExceptionHandlerBase::Handle(const EDatabaseError& error, TDataSet* dataSet)
{
    // This short form has no update kind to pass on, so it names ukModify and starts from uaFail.
    // The action a handler chooses is not returned, just whether the error was handled.
    TUpdateAction action = uaFail;
    return Handle(dataSet, error, ukModify, action);
}

bool THbDbExceptionHandlerGroup::Handle(TDataSet* dataSet, const EDatabaseError& error, TUpdateKind updateKind,
                                        TUpdateAction& updateAction)
{
    // a handler may change the group while it answers: ask a copy
    const QList<IPtr<IHbDbExceptionHandler>> handlers = FList;
    // The handlers are asked from the end of the list, and the first to accept ends the search.
    // With A and B listed in that order, A is asked after B has declined.
    for (auto it = handlers.crbegin(); it != handlers.crend(); ++it)
        if ((*it)->Handle(dataSet, error, updateKind, updateAction))
            return true;
    return false;
}

void DataSetNotifyUpdateState(TDataSet* dataSet, TDataEvent event, intptr_t info)
{
    // Without disabled controls the event goes out unchanged, except in the block-read state.
    bool notify = !(dataSet->ControlsDisabled() || dataSet->State() == dsBlockRead);
    if (dataSet->ControlsDisabled()) {
        const bool active = dataSet->State() != dsInactive;
        const TDataEvent pending = dataSet->EnableEvent();
        // The pending event shows whether a change of state still has to be told. Closing with
        // deDataSetChange pending sends info 0 and leaves deLayoutChange pending; reopening then
        // passes the first test and sends info 1. An open data set with deDataSetChange pending
        // passes neither test, so nothing is sent.
        if ((active && pending == deLayoutChange) || (!active && pending == deDataSetChange)) {
            event = deDisabledStateChange;
            info = active ? 1 : 0;
            dataSet->SetEnableEvent(deLayoutChange);
            notify = true;
        }
    }
    if (notify)
        dataSet->NotifyDataSources(event, info);
}

void RegisterHbDBUtilsServices(TContainer& container)
{
    // In the designer none of these services is registered here.
    if (DesignMode)
        return;
    // The registry has to be one shared object, or a factory added through one reference would not
    // be found through another. The handler group and the record store carry their user's own
    // state, so a request gets a fresh one.
    container.RegisterType<IHbDataSetLocalSortAdaptersRegistry, THbDataSetLocalSortAdaptersRegistry>().AsSingleton();
    container.RegisterType<IHbDbExceptionHandlerGroup, THbDbExceptionHandlerGroup>().AsTransient();
    container.RegisterType<IHbDataSetCurrRecStore, THbDataSetStoreCurrRec>().AsTransient();
}

// ================================================================ delegate items and collections

void THbDataSetNotifyDelegateItem::Execute(TDataSet* dataSet)
{
    // An inactive item, or one without a delegate, is passed over without an error.
    if (Active() && Delegate())
        Delegate()->Execute(dataSet);
}

void THbDataSetNotifyDelegateCollection::Execute(TDataSet* dataSet)
{
    // Count is read again at each step, so an item that a delegate appends still runs in the same
    // pass.
    for (int i = 0; i < Count(); ++i)
        GetItems(i)->Execute(dataSet);
}

void THbFieldNotifyDelegateItem::Execute(TField* field)
{
    if (Active() && Delegate())
        Delegate()->Notify(field);
}

void THbFieldNotifyDelegateCollection::Execute(TField* field)
{
    for (int i = 0; i < Count(); ++i)
        GetItems(i)->Execute(field);
}

THbFieldNotifyDelegateItem* THbFieldNotifyDelegateCollection::Add(THbFieldNotifyDelegate* delegate)
{
    THbFieldNotifyDelegateItem* item = Add();
    // The item takes the given object itself, not a copy, so the caller must not free it
    // afterwards.
    item->SetDelegateRef(delegate);
    return item;
}

THbFieldNotifyDelegateItem* THbFieldNotifyDelegateCollection::Add(const IPtr<IHbFieldNotify>& notify)
{
    // The adapter presents an interface as a delegate, so that both kinds fit into one collection.
    // Until the other Add has succeeded the adapter belongs to this method, which frees it on
    // failure.
    auto* adapter = new THbFieldNotifyIntfAdapter(notify);
    try {
        return Add(static_cast<THbFieldNotifyDelegate*>(adapter));
    } catch (...) {
        delete adapter;
        throw;
    }
}

// ================================================================ framework delegates

void THbDataSetNotifyEventDelegate::AssignTo(TPersistent* dest) const
{
    // Between two objects of this kind the callback is all there is to copy; other destinations
    // are left to the base class.
    if (auto* d = dynamic_cast<THbDataSetNotifyEventDelegate*>(dest)) {
        d->FEvent = FEvent;
        return;
    }
    THbDataSetNotifyDelegate::AssignTo(dest);
}

void THbDataSetNotifyProcDelegate::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbDataSetNotifyProcDelegate*>(dest)) {
        d->FProc = FProc;
        return;
    }
    THbDataSetNotifyDelegate::AssignTo(dest);
}

// The collection lives as long as the delegate, so the other methods use FGroup without testing
// it.
THbDataSetNotifyGroupDelegate::THbDataSetNotifyGroupDelegate() : FGroup(new THbDataSetNotifyDelegateCollection(this)) {}

THbDataSetNotifyGroupDelegate::~THbDataSetNotifyGroupDelegate() { delete FGroup; }

void THbDataSetNotifyGroupDelegate::Execute(TDataSet* dataSet)
{
    // EHbDelegateGroupAbort is how a delegate stops its group: the items after it do not run, and
    // the caller sees a normal return. Other exceptions pass through.
    try {
        FGroup->Execute(dataSet);
    } catch (const EHbDelegateGroupAbort&) {
    }
}

void THbDataSetNotifyGroupDelegate::SetGroup(const THbDataSetNotifyDelegateCollection* value)
{
    // The contents are copied into the existing collection, so pointers handed out by Group stay
    // valid.
    FGroup->Assign(value);
}

void THbDataSetNotifyGroupDelegate::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbDataSetNotifyGroupDelegate*>(dest)) {
        d->SetGroup(FGroup);
        return;
    }
    THbDataSetNotifyDelegate::AssignTo(dest);
}

THbFieldNotifyGroupDelegate::THbFieldNotifyGroupDelegate() : FGroup(new THbFieldNotifyDelegateCollection(this)) {}

THbFieldNotifyGroupDelegate::THbFieldNotifyGroupDelegate(const QList<THbFieldNotifyDelegate*>& items)
    : THbFieldNotifyGroupDelegate()
{
    // The constructor delegated to has finished by now, so the destructor runs and frees FGroup if
    // an Add throws.
    for (THbFieldNotifyDelegate* d : items)
        FGroup->Add(d);
}

THbFieldNotifyGroupDelegate::THbFieldNotifyGroupDelegate(const QList<IPtr<IHbFieldNotify>>& items)
    : THbFieldNotifyGroupDelegate()
{
    for (const IPtr<IHbFieldNotify>& n : items)
        FGroup->Add(n);
}

THbFieldNotifyGroupDelegate::~THbFieldNotifyGroupDelegate() { delete FGroup; }

void THbFieldNotifyGroupDelegate::Notify(TField* sender) { FGroup->Execute(sender); }

void THbFieldNotifyGroupDelegate::SetGroup(const THbFieldNotifyDelegateCollection* value) { FGroup->Assign(value); }

void THbFieldNotifyGroupDelegate::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbFieldNotifyGroupDelegate*>(dest)) {
        d->SetGroup(FGroup);
        return;
    }
    THbFieldNotifyDelegate::AssignTo(dest);
}

void THbFieldNotifyIntfAdapter::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbFieldNotifyIntfAdapter*>(dest)) {
        // Both adapters then refer to the same interface; the object behind it is not copied.
        d->FNotifyIntf = FNotifyIntf;
        return;
    }
    THbFieldNotifyDelegate::AssignTo(dest);
}

// ================================================================ field information

// Tells its item when the hooked field is destroyed.
class THbFieldInfoFieldLink : public TComponent {
    HB_CLASS(THbFieldInfoFieldLink, TComponent)
public:
    explicit THbFieldInfoFieldLink(THbFieldInfoItem* item = nullptr) : FItem(item) {}

protected:
    void Notification(TComponent* component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        // FieldEventsRegister asks the field for this notice, so the item drops its pointer before
        // the field is gone.
        if (operation == opRemove && FItem)
            FItem->FieldFreed(component);
    }

private:
    // Not owned. The item owns this link and deletes it in its destructor.
    THbFieldInfoItem* FItem;
};

namespace {

bool IsDateTimeFieldType(TFieldType t) { return t == ftDate || t == ftTime || t == ftDateTime || t == ftTimeStamp; }

QString FieldKindName(TFieldKind kind)
{
    // The names must stay in the order of TFieldKind. A kind outside the table is given as its
    // number, so an error message can still show it.
    static const char* const names[] = {"fkData", "fkCalculated", "fkLookup", "fkInternalCalc", "fkAggregate"};
    int k = int(kind);
    return k >= 0 && k < 5 ? QString::fromLatin1(names[k]) : QString::number(k);
}

} // namespace

THbFieldInfoItem::THbFieldInfoItem() = default;

THbFieldInfoItem::~THbFieldInfoItem()
{
    // The field gets its handlers back while the hook still holds them; otherwise it would go on
    // calling into the hook of an item that no longer exists.
    FieldEventsUnRegister();
    if (FHook)
        FHook->Item = nullptr;
    delete FFieldLink;
}

void THbFieldInfoItem::SetName(const QString& v)
{
    // The label follows the name until it is set to something else. Renaming ID to CODE turns a
    // label ID into CODE, but leaves a label Number as it is.
    if (FDisplayLabel == FName)
        FDisplayLabel = v;
    FName = v;
}

void THbFieldInfoItem::SetFieldKind(TFieldKind v)
{
    // Refused at the setter, because PrepareNoDataField has no way to build a field of this kind.
    if (v == fkAggregate)
        throw Exception(QStringLiteral("FieldKind: %s not supported."), {FieldKindName(v)});
    FFieldKind = v;
}

void THbFieldInfoItem::FieldDefsApply(TFieldDefs& fieldDefs, bool skipIfFieldDefExist)
{
    // The other kinds have no column in the data; PrepareNoDataField creates their fields.
    if (FFieldKind != fkData)
        return;
    int i = fieldDefs.IndexOf(FName);
    TFieldDef* def;
    if (i < 0) {
        // A new definition goes through the assignments below as well, since Add is not given the
        // precision.
        def = &fieldDefs.Add(FName, FDataType, FSize, FRequired);
    } else {
        // With the flag set, a definition already there wins over this description; without it the
        // description overwrites the definition.
        if (skipIfFieldDefExist)
            return;
        def = &fieldDefs[i];
    }
    def->Name = FName;
    def->DataType = FDataType;
    def->Size = FSize;
    def->Precision = FPrecision;
    def->Required = FRequired;
}

void THbFieldInfoItem::ApplyProps(TField* field) const
{
    field->SetAlignment(FAlignment);
    field->SetDisplayLabel(FDisplayLabel);
    // Zero stands for no width given, and the field keeps the one it has.
    if (FDisplayWidth != 0)
        field->SetDisplayWidth(FDisplayWidth);
    field->SetReadOnly(FReadOnly);
    field->SetRequired(FRequired);
    field->SetVisible(FVisible);
    // FEditFormat serves two purposes: an edit format for numbers and an edit mask for dates and
    // times. Fields of other types get neither of the two formats.
    if (IsIntegerFieldType(field->DataType()) || IsFloatFieldType(field->DataType())) {
        field->SetDisplayFormat(FDisplayFormat);
        field->SetEditFormat(FEditFormat);
    } else if (IsDateTimeFieldType(field->DataType())) {
        field->SetDisplayFormat(FDisplayFormat);
        field->SetEditMask(FEditFormat);
    }
}

void THbFieldInfoItem::FieldPropApply(TDataSet* dataSet)
{
    // A description without a matching field is passed over, so a collection may describe fields
    // that this data set lacks.
    if (TField* f = dataSet->FindField(FName))
        ApplyProps(f);
}

namespace {

void HookChange(const std::shared_ptr<THbFieldInfoHook>& hook, TField* sender)
{
    // The former handler runs before the delegate. The local copy stays usable even if the handler
    // changes what the hook holds.
    auto old = hook->OldOnChange;
    if (old)
        old(sender);
    // Item is read after the former handler has run, because that handler may have closed the data
    // set and so cut the item off.
    if (hook->Item)
        if (THbFieldChangeDelegate* d = hook->Item->DelegateChange())
            d->Notify(sender);
}

void HookValidate(const std::shared_ptr<THbFieldInfoHook>& hook, TField* sender)
{
    // An exception from the former handler ends the validation before the delegate is asked.
    auto old = hook->OldOnValidate;
    if (old)
        old(sender);
    if (hook->Item)
        if (THbFieldValidateDelegate* d = hook->Item->DelegateValidate())
            d->Notify(sender);
}

void HookGetText(const std::shared_ptr<THbFieldInfoHook>& hook, TField* sender, QString& text, bool displayText)
{
    auto old = hook->OldOnGetText;
    THbFieldGetTextDelegate* d = hook->Item ? hook->Item->DelegateGetText() : nullptr;
    // The hook occupies the field's OnGetText slot even when there is neither a former handler nor
    // a delegate, so it has to supply the default text itself.
    if (!old && !d) {
        text = sender->DefaultText(displayText);
        return;
    }
    // The former handler writes first, so the delegate receives its text and can still change it.
    if (old)
        old(sender, text, displayText);
    if (d && hook->Item)
        d->GetText(sender, text, displayText);
}

void HookSetText(const std::shared_ptr<THbFieldInfoHook>& hook, TField* sender, const QString& text)
{
    auto old = hook->OldOnSetText;
    THbFieldSetTextDelegate* d = hook->Item ? hook->Item->DelegateSetText() : nullptr;
    // With neither a former handler nor a delegate the entered text must still reach the field.
    // Where one of them exists, storing the text is its task.
    if (!old && !d) {
        sender->SetDefaultText(text);
        return;
    }
    // Both get the same entered text, and the delegate comes last, so its effect on the field
    // prevails.
    if (old)
        old(sender, text);
    if (d && hook->Item)
        d->SetText(sender, text);
}

} // namespace

void THbFieldInfoItem::FieldEventsRegister(TDataSet* dataSet)
{
    TField* field = dataSet->FindField(FName);
    // The data set no longer has such a field, so a hook left on an earlier one is taken off.
    if (!field) {
        FieldEventsUnRegister();
        return;
    }
    // Hooking the same field again would save the hook's own lambdas as the former handlers, and
    // the delegates would run twice.
    if (field == FCurrentField)
        return;
    // A field hooked before (the fields were made anew) gets its own handlers
    // back, and its hook no longer reaches this item.
    FieldEventsUnRegister();
    // Shared by the four lambdas and FHook. The lambdas may outlive the item, so they reach it
    // through hook->Item, which is cleared when the connection ends.
    auto hook = std::make_shared<THbFieldInfoHook>();
    hook->Item = this;
    hook->OldOnChange = field->OnChange;
    hook->OldOnGetText = field->OnGetText;
    hook->OldOnSetText = field->OnSetText;
    hook->OldOnValidate = field->OnValidate;
    field->OnChange = [hook](TField* s) { HookChange(hook, s); };
    field->OnGetText = [hook](TField* s, QString& t, bool d) { HookGetText(hook, s, t, d); };
    field->OnSetText = [hook](TField* s, const QString& t) { HookSetText(hook, s, t); };
    field->OnValidate = [hook](TField* s) { HookValidate(hook, s); };
    FHook = hook;
    FCurrentField = field;
    // One link serves the item for its whole life; ForgetField takes a field off it, and the next
    // one is added here.
    if (!FFieldLink)
        FFieldLink = new THbFieldInfoFieldLink(this);
    FFieldLink->FreeNotification(field);
}

void THbFieldInfoItem::ForgetField()
{
    if (FCurrentField && FFieldLink)
        FFieldLink->RemoveFreeNotification(FCurrentField);
    FCurrentField = nullptr;
    if (FHook) {
        // Copies of the lambdas may still exist somewhere. With Item cleared they call the former
        // handler, or fall back on the default text handling.
        FHook->Item = nullptr;
        FHook.reset();
    }
}

void THbFieldInfoItem::FieldEventsUnRegister()
{
    if (!FCurrentField)
        return;
    if (FHook) {
        // copies first: the field's present handlers own the hook
        auto hook = FHook;
        TField* f = FCurrentField;
        // The handlers found at registration come back and overwrite whatever the field has now,
        // so a handler assigned in the meantime does not survive this.
        f->OnChange = hook->OldOnChange;
        f->OnGetText = hook->OldOnGetText;
        f->OnSetText = hook->OldOnSetText;
        f->OnValidate = hook->OldOnValidate;
    }
    ForgetField();
}

void THbFieldInfoItem::FieldFreed(TComponent* field)
{
    // The field is being destroyed, so its handlers are not put back; the item just lets go of it.
    // Notices about other components are ignored.
    if (field == FCurrentField) {
        FCurrentField = nullptr;
        if (FHook) {
            FHook->Item = nullptr;
            FHook.reset();
        }
    }
}

void THbFieldInfoItem::FieldSetDefaultValue(TDataSet* dataSet)
{
    // Without a default-value delegate, or without the field in the data set, the new record is
    // left as it is.
    if (!FDefaultValue.Object())
        return;
    if (TField* f = dataSet->FindField(FName))
        FDefaultValue.Object()->Execute(f);
}

void THbFieldInfoItem::PrepareNoDataField(TDataSet* dataSet)
{
    // Data fields are made from the field definitions, so there is nothing to do for them here.
    switch (FFieldKind) {
    case fkData:
        return;
    case fkCalculated:
    case fkInternalCalc:
    case fkLookup:
        break;
    default:
        throw Exception(QStringLiteral("FieldKind: %s not supported."), {FieldKindName(FFieldKind)});
    }
    // the data layer falls back on a variant field for types it has no class of
    TClass cls = DefaultFieldClass(FDataType);
    if (cls == TVariantField::StaticClass() && FDataType != ftVariant)
        cls = nullptr;
    // A missing or abstract class is refused before anything is created, so the data set is still
    // unchanged when this raises.
    if (!cls || !cls->CanCreate())
        throw Exception(QStringLiteral("Field class for data type: %s not found."), {FieldTypeName(FDataType)});
    auto* field = static_cast<TField*>(cls->Create());
    try {
        // Ownership comes first, so the data set frees the field together with its other
        // components; SetDataSet at the end makes it one of the data set's fields.
        dataSet->InsertComponent(field);
        field->SetFieldName(FName);
        field->SetFieldKind(FFieldKind);
        if (FSize > 0)
            field->SetSize(FSize);
        ApplyProps(field);
        if (FFieldKind == fkLookup) {
            field->KeyFields = FLookupLocalKeyFields;
            field->LookupKeyFields = FLookupKeyFields;
            field->LookupResultField = FLookupResultField;
            // The lookup data set is found by name in the container that owns dataSet; without
            // such an owner GetDataSetContainer raises.
            field->SetLookupDataSet(GetDataSetContainer(dataSet)->GetByName(FLookupDataSetName));
        }
        // Done last, so the field joins the data set with its name, kind, size and lookup settings
        // complete.
        field->SetDataSet(dataSet);
    } catch (...) {
        delete field;
        throw;
    }
}

void THbFieldInfoItem::DelegateChangeAdd(THbFieldChangeDelegate* delegate)
{
    // An empty slot takes the delegate directly, and a group already there gets it appended. A
    // single delegate is wrapped in a new group, in which it stays in front of the new one.
    THbFieldChangeDelegate* present = FDelegateChange.Object();
    if (!present) {
        FDelegateChange.SetRef(delegate);
        return;
    }
    if (auto* group = dynamic_cast<THbFieldChangeGroupDelegate*>(present)) {
        group->Add(delegate);
        return;
    }
    auto* group = new THbFieldChangeGroupDelegate;
    try {
        group->Add(present);
    } catch (...) {
        delete group;
        throw;
    }
    FDelegateChange.Extract();  // the group owns it now
    // Extract has emptied the slot without freeing the delegate, so that the slot and the group do
    // not both own it.
    FDelegateChange.SetRef(group);
    group->Add(delegate);
}

void THbFieldInfoItem::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbFieldInfoItem*>(dest)) {
        // The members are written directly, not through the setters, so SetName cannot change the
        // label on the way. The hook and the current field are not copied: the destination stays
        // connected to its own field.
        d->FName = FName;
        d->FDisplayLabel = FDisplayLabel;
        d->FDisplayFormat = FDisplayFormat;
        d->FEditFormat = FEditFormat;
        d->FLookupDataSetName = FLookupDataSetName;
        d->FLookupKeyFields = FLookupKeyFields;
        d->FLookupLocalKeyFields = FLookupLocalKeyFields;
        d->FLookupResultField = FLookupResultField;
        d->FDataType = FDataType;
        d->FFieldKind = FFieldKind;
        d->FSize = FSize;
        d->FPrecision = FPrecision;
        d->FDisplayWidth = FDisplayWidth;
        d->FRequired = FRequired;
        d->FReadOnly = FReadOnly;
        d->FVisible = FVisible;
        d->FAlignment = FAlignment;
        d->FDefaultValue.SetObject(FDefaultValue.Object());
        d->FDelegateChange.SetObject(FDelegateChange.Object());
        d->FDelegateGetText.SetObject(FDelegateGetText.Object());
        d->FDelegateSetText.SetObject(FDelegateSetText.Object());
        d->FDelegateValidate.SetObject(FDelegateValidate.Object());
        return;
    }
    THbCollectionItem::AssignTo(dest);
}

void THbFieldInfoItem::AssignToFieldDef(TFieldDef& def) const
{
    // Type, name, size and precision go over; the definition keeps its own Required setting.
    def.DataType = FDataType;
    def.Name = FName;
    def.Size = FSize;
    def.Precision = FPrecision;
}

THbFieldInfoItem* THbFieldInfoCollection::Add(const QString& name)
{
    THbFieldInfoItem* item = Add();
    item->SetName(name);
    return item;
}

THbFieldInfoItem* THbFieldInfoCollection::Find(const QString& name) const
{
    // Names are compared without regard to case, so Id and ID are the same description, and the
    // first match wins.
    for (int i = 0; i < Count(); ++i)
        if (GetItems(i)->Name().compare(name, Qt::CaseInsensitive) == 0)
            return GetItems(i);
    return nullptr;
}

THbFieldInfoItem* THbFieldInfoCollection::FindOrAdd(const QString& name)
{
    // An item found in another casing keeps the name it has.
    THbFieldInfoItem* item = Find(name);
    return item ? item : Add(name);
}

bool THbFieldInfoCollection::HasNoDataFields() const
{
    for (int i = 0; i < Count(); ++i)
        if (GetItems(i)->HasNoDataFields())
            return true;
    return false;
}

void THbFieldInfoCollection::FieldDefsApply(TFieldDefs& fieldDefs, bool skipIfFieldDefExist)
{
    for (int i = 0; i < Count(); ++i)
        GetItems(i)->FieldDefsApply(fieldDefs, skipIfFieldDefExist);
}

void THbFieldInfoCollection::FieldsPropApply(TDataSet* dataSet)
{
    for (int i = 0; i < Count(); ++i)
        GetItems(i)->FieldPropApply(dataSet);
}

void THbFieldInfoCollection::FieldsEventsRegister(TDataSet* dataSet)
{
    // Call this when the data set has its fields: an item that finds no field of its name drops
    // the hook it had.
    for (int i = 0; i < Count(); ++i)
        GetItems(i)->FieldEventsRegister(dataSet);
}

void THbFieldInfoCollection::FieldsEventsUnregister()
{
    for (int i = 0; i < Count(); ++i)
        GetItems(i)->FieldEventsUnRegister();
}

void THbFieldInfoCollection::FieldsSetDefaultValues(TDataSet* dataSet)
{
    for (int i = 0; i < Count(); ++i)
        GetItems(i)->FieldSetDefaultValue(dataSet);
}

void THbFieldInfoCollection::PrepareNoDataFields(TDataSet* dataSet)
{
    // An exception stops the loop, and the fields made for earlier items stay in the data set.
    for (int i = 0; i < Count(); ++i)
        GetItems(i)->PrepareNoDataField(dataSet);
}

// ================================================================ controllers

namespace {

// Indexed by THbStandardDataSetEvents, like StandardEventNames, FEventsOld and FEventsDelegates.
// An event added or moved must have the same place in the enum and in both tables, or RunEvent
// would do its field work on the wrong event.
TDataSetNotifyEvent TDataSet::* const StandardEventMembers[HbStandardDataSetEventCount] = {
    &TDataSet::AfterCancel,  &TDataSet::AfterClose,   &TDataSet::AfterDelete,   &TDataSet::AfterEdit,
    &TDataSet::AfterInsert,  &TDataSet::AfterOpen,    &TDataSet::AfterPost,     &TDataSet::AfterRefresh,
    &TDataSet::AfterScroll,  &TDataSet::BeforeCancel, &TDataSet::BeforeClose,   &TDataSet::BeforeDelete,
    &TDataSet::BeforeEdit,   &TDataSet::BeforeInsert, &TDataSet::BeforeOpen,    &TDataSet::BeforePost,
    &TDataSet::BeforeRefresh, &TDataSet::BeforeScroll, &TDataSet::OnCalcFields, &TDataSet::OnNewRecord,
};

// RegisterControlerCreatorProperties makes property names from these, so renaming an entry renames
// the properties too.
const char* const StandardEventNames[HbStandardDataSetEventCount] = {
    "AfterCancel",  "AfterClose",   "AfterDelete",   "AfterEdit",    "AfterInsert",
    "AfterOpen",    "AfterPost",    "AfterRefresh",  "AfterScroll",  "BeforeCancel",
    "BeforeClose",  "BeforeDelete", "BeforeEdit",    "BeforeInsert", "BeforeOpen",
    "BeforePost",   "BeforeRefresh", "BeforeScroll", "OnCalcFields", "OnNewRecord",
};

// The program's data sets and their controllers. Never destroyed: data
// sets held by the service container's singletons die at exit, after the
// statics of this file, and still tell the dictionary.
QHash<TDataSet*, THbCustomDataSetControler*>& ControlerDictionary()
{
    static auto* dictionary = new QHash<TDataSet*, THbCustomDataSetControler*>;
    return *dictionary;
}

} // namespace

QString StandardDataSetEventPropertyName(THbStandardDataSetEvents event)
{
    return QString::fromLatin1(StandardEventNames[event]);
}

THbCustomDataSetControler* FindDataSetControler(TDataSet* dataSet)
{
    if (!dataSet)
        return nullptr;
    return ControlerDictionary().value(dataSet, nullptr);
}

THbDataSetControlerLink::~THbDataSetControlerLink()
{
    if (FDataSet) {
        auto& dict = ControlerDictionary();
        // The entry is removed just when it is this controller's own; another one may have taken
        // the data set over.
        if (dict.value(FDataSet) == FControler)
            dict.remove(FDataSet);
        RemoveFreeNotification(FDataSet);
        FDataSet = nullptr;
    }
}

void THbDataSetControlerLink::SetDataSet(TDataSet* newValue)
{
    auto& dict = ControlerDictionary();
    if (FDataSet) {
        // The old data set loses its entry first; as in the destructor, an entry of another
        // controller is left alone.
        if (dict.value(FDataSet) == FControler)
            dict.remove(FDataSet);
        RemoveFreeNotification(FDataSet);
    }
    FDataSet = newValue;
    if (!newValue)
        return;
    FreeNotification(newValue);
    // A data set has one controller at a time. The other one is disconnected here, before the new
    // one connects, so it puts the former handlers back. Otherwise the new controller would save
    // the other's lambdas and call into it even after its end.
    if (THbCustomDataSetControler* other = dict.value(newValue, nullptr); other && other != FControler)
        other->SetDataSet(nullptr);
    // Inserted last, because disconnecting the other controller removes the entry for this data
    // set.
    dict.insert(newValue, FControler);
}

void THbDataSetControlerLink::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opRemove && component && component == FDataSet) {
        // the data set is dying: its controller goes with it
        THbCustomDataSetControler* c = FControler;
        // Cleared before the deletion below, whose destructors come back to this link and must not
        // find the controller through it.
        FControler = nullptr;
        auto& dict = ControlerDictionary();
        if (dict.value(FDataSet) == c)
            dict.remove(FDataSet);
        // The controller's destructor deletes this link as well, so no member may be touched after
        // this line.
        delete c;
    }
}

THbCustomDataSetControler::THbCustomDataSetControler() : FLink(new THbDataSetControlerLink(this)) {}

THbCustomDataSetControler::~THbCustomDataSetControler()
{
    // descendants disconnect in their own destructors; what remains is the link
    FDataSet = nullptr;
    // Deleting the link also takes the controller out of the dictionary.
    delete FLink;
}

bool THbCustomDataSetControler::DataSetDestroying() const
{
    // Asked by DoDisconnect: a data set in destruction gets no handlers back, and its fields are
    // not touched.
    return FDataSet && FDataSet->HasState(csDestroying);
}

void THbCustomDataSetControler::SetDataSet(TDataSet* value)
{
    if (value == FDataSet)
        return;
    // FDataSet still names the old data set here, as DisconnectDataSet needs. The link is moved
    // next, which makes another controller let go of the new data set, and connecting comes last.
    if (FDataSet)
        DisconnectDataSet();
    FDataSet = value;
    FLink->SetDataSet(value);
    if (value)
        ConnectDataSet();
}

THbCustomStandardDataSetControler::THbCustomStandardDataSetControler() = default;

THbCustomStandardDataSetControler::~THbCustomStandardDataSetControler()
{
    // Must come before the deletions: the event slots of the data set hold lambdas with this
    // pointer, and DoDisconnect still uses the field descriptions and the refresh service.
    if (FDataSet) {
        DoDisconnect();
        FDataSet = nullptr;
    }
    for (auto*& d : FEventsDelegates) {
        delete d;
        d = nullptr;
    }
    delete FDelegateFilterRecord;
    delete FFieldsInfo;
    delete FRefreshService;
}

void THbCustomStandardDataSetControler::SetEventDelegate(THbStandardDataSetEvents event, const THbDataSetNotifyDelegate* value)
{
    THbDataSetNotifyDelegate* copy = nullptr;
    if (value) {
        // The copy gets the run-time class of value. It is complete before the old delegate is
        // deleted, so a failure changes nothing, and value may even be the delegate now in the
        // slot.
        copy = static_cast<THbDataSetNotifyDelegate*>(THbOwnedInterfacedPersistent::Create(value->ClassType(), nullptr));
        try {
            copy->Assign(value);
        } catch (...) {
            delete copy;
            throw;
        }
    }
    delete FEventsDelegates[event];
    FEventsDelegates[event] = copy;
}

void THbCustomStandardDataSetControler::SetEventDelegateRef(THbStandardDataSetEvents event, THbDataSetNotifyDelegate* value)
{
    // The controller owns what it is given here; handing in the delegate it already has must not
    // delete it.
    if (FEventsDelegates[event] == value)
        return;
    delete FEventsDelegates[event];
    FEventsDelegates[event] = value;
}

void THbCustomStandardDataSetControler::SetDelegateFilterRecordRef(THbDataSetFilterRecordDelegate* value)
{
    if (FDelegateFilterRecord == value)
        return;
    delete FDelegateFilterRecord;
    FDelegateFilterRecord = value;
}

void THbCustomStandardDataSetControler::DataSetEventDelegateAdd(THbDataSetNotifyDelegate* delegate,
                                                                THbStandardDataSetEvents event, int index)
{
    THbDataSetNotifyDelegate* present = FEventsDelegates[event];
    // With an empty slot the delegate goes in directly, and index plays no part.
    if (!present) {
        FEventsDelegates[event] = delegate;
        return;
    }
    auto place = [index, delegate](THbDataSetNotifyDelegateCollection* group) {
        // A negative index appends. With 2 items, index 2 also lands at the end, while 3 raises
        // before the delegate has been taken over.
        if (index > group->Count())
            throw EListError(QStringLiteral("List index out of bounds (%d)"), {index});
        THbDataSetNotifyDelegateItem* item = index < 0 ? group->Add() : group->Insert(index);
        item->SetDelegateRef(delegate);
    };
    if (auto* group = dynamic_cast<THbDataSetNotifyGroupDelegate*>(present)) {
        place(group->Group());
        return;
    }
    auto* group = new THbDataSetNotifyGroupDelegate;
    group->SetOwner(this);
    THbDataSetNotifyDelegateItem* first = nullptr;
    try {
        // The present delegate becomes item 0 of the new group. Index 0 then puts the new one
        // before it, 1 or a negative index after it, and 2 raises.
        first = group->Group()->Add();
        first->SetDelegateRef(present);
        place(group->Group());
    } catch (...) {
        // the present delegate stays with the event
        if (first)
            first->ExtractDelegate();
        delete group;
        throw;
    }
    // The slot changes once the steps that can throw are done, so a failure leaves the event as it
    // was.
    FEventsDelegates[event] = group;
}

void THbCustomStandardDataSetControler::DataSetEventDelegateAddEvent(TDataSetNotifyEvent event,
                                                                     THbStandardDataSetEvents kind, int index)
{
    auto* d = new THbDataSetNotifyEventDelegate(std::move(event));
    try {
        // If the index is refused, the delegate has not been taken over and is freed here; on
        // success it belongs to the controller.
        DataSetEventDelegateAdd(d, kind, index);
    } catch (...) {
        delete d;
        throw;
    }
}

void THbCustomStandardDataSetControler::DataSetEventDelegateAddProc(THbDataSetNotifyProc proc,
                                                                    THbStandardDataSetEvents kind, int index)
{
    auto* d = new THbDataSetNotifyProcDelegate(std::move(proc));
    try {
        DataSetEventDelegateAdd(d, kind, index);
    } catch (...) {
        delete d;
        throw;
    }
}

void THbCustomStandardDataSetControler::DataSetEventDelegateAddDecorator(const THbDataSetDelegateDecorateProc& decorate,
                                                                         THbStandardDataSetEvents kind)
{
    // The slot is emptied, so decorate alone holds the present delegate, which may be null. It has
    // to build the delegate into its result or free it; if it throws, the slot gets the delegate
    // back.
    THbDataSetNotifyDelegate* present = std::exchange(FEventsDelegates[kind], nullptr);
    THbDataSetNotifyDelegate* result;
    try {
        result = decorate(present);
    } catch (...) {
        FEventsDelegates[kind] = present;
        throw;
    }
    FEventsDelegates[kind] = result;
}

THbFieldInfoCollection* THbCustomStandardDataSetControler::FieldsInfo()
{
    // Created on the first request. Code that merely needs to know whether descriptions exist
    // tests FFieldsInfo and so creates nothing.
    if (!FFieldsInfo)
        FFieldsInfo = new THbFieldInfoCollection(this);
    return FFieldsInfo;
}

void THbCustomStandardDataSetControler::FieldDefsApply(bool skipIfFieldDefExist)
{
    if (FDataSet)
        FieldsInfo()->FieldDefsApply(FDataSet->FieldDefs(), skipIfFieldDefExist);
}

void THbCustomStandardDataSetControler::FieldsCreate(bool skipIfFieldDefExist)
{
    if (!FDataSet)
        return;
    // The order is fixed: definitions first, then the fields made from them, then the calculated
    // and lookup fields, which have no definition.
    FieldDefsApply(skipIfFieldDefExist);
    DataSetCreateMissingFields(FDataSet);
    FieldsInfo()->PrepareNoDataFields(FDataSet);
}

// Call this while a data set is connected.
QString THbCustomStandardDataSetControler::KeyFields() { return DataSetKeyFieldNames(FDataSet); }

void THbCustomStandardDataSetControler::SetRefreshService(const THbDataSetRefreshService* value)
{
    // The clone is made before the old service is deleted, so value may be the service already
    // held. A null value leaves the controller without one.
    THbDataSetRefreshService* clone = value ? value->CreateCloneAs<THbDataSetRefreshService>() : nullptr;
    delete std::exchange(FRefreshService, clone);
    if (FRefreshService)
        FRefreshService->SetDataSet(FDataSet);
}

void THbCustomStandardDataSetControler::SetRefreshServiceRef(THbDataSetRefreshService* value)
{
    if (value == FRefreshService)
        return;
    // The service itself is taken over, not cloned, and the former one is deleted.
    delete std::exchange(FRefreshService, value);
    if (FRefreshService)
        FRefreshService->SetDataSet(FDataSet);
}

void THbCustomStandardDataSetControler::RunEvent(int index, TDataSet* dataSet)
{
    // The field descriptions are applied before the delegate and the former handler run, so both
    // can still change the result.
    if (index == sdeAfterOpen && FFieldsInfo) {
        if (FFieldsSetProperties)
            FFieldsInfo->FieldsPropApply(dataSet);
        if (FFieldsSetEvents)
            FFieldsInfo->FieldsEventsRegister(dataSet);
    } else if (index == sdeNewRecord && FFieldsInfo && FFieldsSetDefaultValues) {
        // The default values are in place before the delegate and the former OnNewRecord handler
        // see the record.
        FFieldsInfo->FieldsSetDefaultValues(dataSet);
    }
    if (THbDataSetNotifyDelegate* d = FEventsDelegates[index])
        d->Execute(dataSet);
    // Called through a copy, because the handler may disconnect the controller, which empties this
    // entry of FEventsOld.
    TDataSetNotifyEvent old = FEventsOld[index];
    if (old)
        old(dataSet);
    // Unhooking comes last, so the handlers before it still work with hooked fields. If one of
    // them raises, this is skipped and the hooks stay.
    if (index == sdeBeforeClose && FFieldsInfo)
        FFieldsInfo->FieldsEventsUnregister();
}

void THbCustomStandardDataSetControler::RunFilterRecord(TDataSet* dataSet, bool& accept)
{
    // A row has to pass both filters: the former handler decides first, and the delegate is asked
    // about the rows it let through. The delegate can therefore reject more rows but not bring one
    // back.
    accept = true;
    TFilterRecordEvent old = FEventFilterRecord;
    if (old)
        old(dataSet, accept);
    if (accept && FDelegateFilterRecord)
        FDelegateFilterRecord->Execute(dataSet, accept);
}

void THbCustomStandardDataSetControler::ConnectDataSet()
{
    TDataSet* ds = FDataSet;
    for (int i = 0; i < HbStandardDataSetEventCount; ++i) {
        // The former handler is saved before the slot is taken. The index is captured by value, so
        // RunEvent learns from its lambda which event came.
        FEventsOld[i] = ds->*StandardEventMembers[i];
        ds->*StandardEventMembers[i] = [this, i](TDataSet* d) { RunEvent(i, d); };
    }
    // Tells DoDisconnect that FEventsOld holds handlers that really came from the data set.
    FEventsTaken = true;
    FEventFilterRecord = ds->OnFilterRecord();
    ds->SetOnFilterRecord([this](TDataSet* d, bool& accept) { RunFilterRecord(d, accept); });
    if (FRefreshService)
        FRefreshService->SetDataSet(ds);
    // An active data set has its opening behind it and sends no AfterOpen for it, so the work on
    // the fields is done now.
    if (ds->Active() && FFieldsInfo) {
        FFieldsInfo->FieldsPropApply(ds);
        FFieldsInfo->FieldsEventsRegister(ds);
    }
}

void THbCustomStandardDataSetControler::DoDisconnect()
{
    TDataSet* ds = FDataSet;
    // Handlers go back if they were taken and the data set is not being destroyed; otherwise the
    // saved ones are just released.
    if (FEventsTaken && !DataSetDestroying()) {
        for (int i = 0; i < HbStandardDataSetEventCount; ++i)
            ds->*StandardEventMembers[i] = std::exchange(FEventsOld[i], nullptr);
        ds->SetOnFilterRecord(std::exchange(FEventFilterRecord, nullptr));
    } else {
        for (auto& e : FEventsOld)
            e = nullptr;
        FEventFilterRecord = nullptr;
    }
    FEventsTaken = false;
    if (FFieldsInfo && !DataSetDestroying())
        FFieldsInfo->FieldsEventsUnregister();
    // The service is told to let go of the data set but stays with the controller for the next
    // one.
    if (FRefreshService)
        FRefreshService->SetDataSet(nullptr);
}

void THbCustomStandardDataSetControler::DisconnectDataSet() { DoDisconnect(); }

void THbCustomStandardDataSetControler::AssignTo(TPersistent* dest) const
{
    auto* d = dynamic_cast<THbCustomStandardDataSetControler*>(dest);
    if (!d) {
        THbCustomDataSetControler::AssignTo(dest);
        return;
    }
    // Empty slots are passed on too, and a null value clears the destination's delegate for that
    // event.
    for (int i = 0; i < HbStandardDataSetEventCount; ++i)
        d->SetEventDelegate(THbStandardDataSetEvents(i), FEventsDelegates[i]);
    if (FFieldsInfo) {
        auto* info = new THbFieldInfoCollection(d);
        try {
            // The copy is finished before the destination's own collection is touched, so a
            // failure leaves that collection in place.
            info->Assign(FFieldsInfo);
        } catch (...) {
            delete info;
            throw;
        }
        // The old descriptions are unhooked before they are deleted, so the destination's fields
        // get their own handlers back.
        if (d->FFieldsInfo)
            d->FFieldsInfo->FieldsEventsUnregister();
        delete std::exchange(d->FFieldsInfo, info);
    } else if (d->FFieldsInfo) {
        // Without descriptions in the source the destination keeps its collection object, but
        // emptied.
        d->FFieldsInfo->Clear();
    }
    d->FFieldsSetProperties = FFieldsSetProperties;
    d->FFieldsSetEvents = FFieldsSetEvents;
    d->FFieldsSetDefaultValues = FFieldsSetDefaultValues;
    d->SetRefreshService(FRefreshService);
}

// ================================================================ data-set creators

THbCustomDataSetControler* THbCustomDataSetControlerCreator::CreateControler(THbCustomDataSetCreator* dataSetCreator)
{
    // No class chosen means no controller, and CreateDataSetControler passes this null on.
    if (!FControlerClass)
        return nullptr;
    TObject* o = FControlerClass->Create();
    auto* c = dynamic_cast<THbCustomDataSetControler*>(o);
    // The class is known at run time only, so the new object is checked, and a wrong one is freed
    // before the error is raised.
    if (!c) {
        delete o;
        RaiseItemClassError(FControlerClass, THbCustomDataSetControler::StaticClass());
    }
    try {
        // The controller's general settings come first, then those taken from the data-set
        // creator. If either step raises, the half-prepared controller is freed.
        PrepareControler(c);
        PrepareControlerForCreator(c, dataSetCreator);
    } catch (...) {
        delete c;
        throw;
    }
    return c;
}

THbCustomControledDataSetCreator::THbCustomControledDataSetCreator()
    : FControler(std::make_unique<THbSelectablePart<THbCustomDataSetControlerCreator>>())
{
}

THbCustomControledDataSetCreator::~THbCustomControledDataSetCreator() = default;

QString THbCustomControledDataSetCreator::ControlerClassName() const { return FControler->ClassName(); }
void THbCustomControledDataSetCreator::SetControlerClassName(const QString& v) { FControler->SetClassName(v); }
TClass THbCustomControledDataSetCreator::ControlerClass() const { return FControler->Class(); }
void THbCustomControledDataSetCreator::SetControlerClass(TClass v) { FControler->SetClass(v); }
THbCustomDataSetControlerCreator* THbCustomControledDataSetCreator::Controler() const { return FControler->Object(); }
void THbCustomControledDataSetCreator::SetControler(const THbCustomDataSetControlerCreator* v) { FControler->SetObject(v); }

THbCustomDataSetControler* THbCustomControledDataSetCreator::CreateDataSetControler(TDataSet* dataSet)
{
    if (!FControler->Object())
        return nullptr;
    THbCustomDataSetControler* c = FControler->Object()->CreateControler(this);
    if (!c)
        return nullptr;
    try {
        // From here the controller is tied to the data set: its link deletes it when the data set
        // is destroyed, so the caller need not free it.
        c->SetDataSet(dataSet);
    } catch (...) {
        delete c;
        throw;
    }
    return c;
}

void THbCustomControledDataSetCreator::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbCustomControledDataSetCreator*>(dest)) {
        d->FControler->SetObject(FControler->Object());
        return;
    }
    // Another kind of creator has no controller part to receive, so the assignment ends here
    // without an error.
    if (dynamic_cast<THbCustomDataSetCreator*>(dest))
        return;
    THbCustomDataSetCreator::AssignTo(dest);
}

THbCustomStandardDataSetCreator::THbCustomStandardDataSetCreator() : FFieldsInfo(new THbFieldInfoCollection(this)) {}

THbCustomStandardDataSetCreator::~THbCustomStandardDataSetCreator() { delete FFieldsInfo; }

void THbCustomStandardDataSetCreator::ApplyFilter(TDataSet* dataSet) const
{
    // Filtered is set last, so that filtering starts with the new text and options and not with
    // the former ones.
    dataSet->SetFilter(FFilter);
    dataSet->SetFilterOptions(FFilterOptions);
    dataSet->SetFiltered(FFiltered);
}

void THbCustomStandardDataSetCreator::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbCustomStandardDataSetCreator*>(dest)) {
        d->FActive = FActive;
        d->FAutoCalcFields = FAutoCalcFields;
        d->FFieldsInfo->Assign(FFieldsInfo);
        d->FFieldsOptions = FFieldsOptions;
        d->FFilter = FFilter;
        d->FFiltered = FFiltered;
        d->FFilterOptions = FFilterOptions;
        return;
    }
    THbCustomControledDataSetCreator::AssignTo(dest);
}

// One selectable part for each standard event, indexed by THbStandardDataSetEvents. The type is
// completed here, so the destructor that frees it through unique_ptr has to be defined below this
// point.
struct THbCustomStandardDataSetControlerCreator::Parts {
    std::array<THbSelectablePart<THbDataSetNotifyDelegate>, HbStandardDataSetEventCount> Events;
    THbSelectablePart<THbDataSetRefreshService> RefreshService;
};

THbCustomStandardDataSetControlerCreator::THbCustomStandardDataSetControlerCreator() : FParts(std::make_unique<Parts>())
{
    // The default choice. Another class must also descend from THbCustomStandardDataSetControler,
    // or PrepareControler raises.
    FControlerClass = THbStandardDataSetControler::StaticClass();
}

THbCustomStandardDataSetControlerCreator::~THbCustomStandardDataSetControlerCreator() = default;

QString THbCustomStandardDataSetControlerCreator::EventClassName(THbStandardDataSetEvents event) const
{
    return FParts->Events[event].ClassName();
}

void THbCustomStandardDataSetControlerCreator::SetEventClassName(THbStandardDataSetEvents event, const QString& v)
{
    FParts->Events[event].SetClassName(v);
}

THbDataSetNotifyDelegate* THbCustomStandardDataSetControlerCreator::EventDelegate(THbStandardDataSetEvents event) const
{
    return FParts->Events[event].Object();
}

void THbCustomStandardDataSetControlerCreator::SetEventDelegate(THbStandardDataSetEvents event,
                                                                const THbDataSetNotifyDelegate* v)
{
    FParts->Events[event].SetObject(v);
}

QString THbCustomStandardDataSetControlerCreator::RefreshServiceClassName() const
{
    return FParts->RefreshService.ClassName();
}

void THbCustomStandardDataSetControlerCreator::SetRefreshServiceClassName(const QString& v)
{
    FParts->RefreshService.SetClassName(v);
}

THbDataSetRefreshService* THbCustomStandardDataSetControlerCreator::RefreshService() const
{
    return FParts->RefreshService.Object();
}

void THbCustomStandardDataSetControlerCreator::SetRefreshService(const THbDataSetRefreshService* v)
{
    FParts->RefreshService.SetObject(v);
}

void THbCustomStandardDataSetControlerCreator::PrepareControler(THbCustomDataSetControler* controler)
{
    auto* c = dynamic_cast<THbCustomStandardDataSetControler*>(controler);
    if (!c)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    // Events without a delegate are skipped, so whatever the controller already has for them
    // stays. SetEventDelegate makes a copy, so one creator can serve several controllers.
    for (int i = 0; i < HbStandardDataSetEventCount; ++i)
        if (THbDataSetNotifyDelegate* d = FParts->Events[i].Object())
            c->SetEventDelegate(THbStandardDataSetEvents(i), d);
    if (FParts->RefreshService.Object())
        c->SetRefreshService(FParts->RefreshService.Object());
}

void THbCustomStandardDataSetControlerCreator::PrepareControlerForCreator(THbCustomDataSetControler* controler,
                                                                          THbCustomDataSetCreator* creator)
{
    auto* c = dynamic_cast<THbCustomStandardDataSetControler*>(controler);
    auto* s = dynamic_cast<THbCustomStandardDataSetCreator*>(creator);
    // Both must be of the standard kind, because the field descriptions and their options pass
    // from one to the other.
    if (!c || !s)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    // The descriptions are copied, so later changes in the creator do not reach a controller
    // already made.
    c->FieldsInfo()->Assign(s->FieldsInfo());
    c->SetFieldsSetEvents(s->FieldsOptions().Contains(foSetEvents));
    c->SetFieldsSetProperties(s->FieldsOptions().Contains(foSetProperties));
    c->SetFieldsSetDefaultValues(s->FieldsOptions().Contains(foSetDefaultValues));
}

void THbCustomStandardDataSetControlerCreator::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbCustomStandardDataSetControlerCreator*>(dest)) {
        // Unlike in PrepareControler, events without a delegate are passed on as well.
        for (int i = 0; i < HbStandardDataSetEventCount; ++i)
            d->FParts->Events[i].SetObject(FParts->Events[i].Object());
        d->FParts->RefreshService.SetObject(FParts->RefreshService.Object());
        return;
    }
    THbCustomDataSetControlerCreator::AssignTo(dest);
}

namespace {

void RegisterControlerCreatorProperties()
{
    using C = THbStandardDataSetControlerCreator;
    TClass cls = C::StaticClass();
    RegisterClass(cls);
    // The properties are added by hand, and a second run would add them again; the first event
    // name shows whether this has been done.
    if (cls->FindProperty(QStringLiteral("AfterCancel")))
        return;
    for (int i = 0; i < HbStandardDataSetEventCount; ++i) {
        auto e = THbStandardDataSetEvents(i);
        QString name = StandardDataSetEventPropertyName(e);
        // An event gets two properties, for example AfterCancelClassName to choose the class and
        // AfterCancel for the object itself. The lambdas capture e by value, because they run long
        // after the loop has ended.
        PropertyInfo& cn = cls->AddProperty(name + QStringLiteral("ClassName"), TypeInfoOf<QString>::Get());
        cn.Getter = [e](const TObject* o) { return Variant(static_cast<const C*>(o)->EventClassName(e)); };
        cn.Setter = [e](TObject* o, const Variant& v) { static_cast<C*>(o)->SetEventClassName(e, v.ToString()); };
        // The class name is stored when there is a delegate to go with it.
        cn.StoredFunc = [e](const TObject* o) { return static_cast<const C*>(o)->EventDelegate(e) != nullptr; };
        PropertyInfo& ob = cls->AddProperty(name, THbDataSetNotifyDelegate::StaticClass()->ClassTypeInfo());
        ob.ObjectGetter = [e](const TObject* o) -> TObject* { return static_cast<const C*>(o)->EventDelegate(e); };
        // An object that is not a data-set notify delegate turns into null through the cast.
        ob.ObjectSetter = [e](TObject* o, TObject* v) {
            static_cast<C*>(o)->SetEventDelegate(e, dynamic_cast<THbDataSetNotifyDelegate*>(v));
        };
    }
    ClassRegistrar<C>(false)
        .Property<QString>(QStringLiteral("RefreshServiceClassName"), &C::RefreshServiceClassName,
                           &C::SetRefreshServiceClassName)
        .Property<THbDataSetRefreshService*>(QStringLiteral("RefreshService"), &C::RefreshService, &C::SetRefreshService);
}

} // namespace

void RegisterHbDataSetCreatorTypes()
{
    RegisterControlerCreatorProperties();
}

// ================================================================ registration

namespace {

void RegisterDataEnums()
{
    // These enum types may have been registered elsewhere already; type information that is
    // present is kept.
    if (!TypeInfoOf<TFieldType>::Get()) {
        QStringList names;
        for (int t = ftUnknown; t <= ftSingle; ++t)
            names << FieldTypeName(TFieldType(t));
        RegisterEnumType<TFieldType>(QStringLiteral("TFieldType"), names);
    }
    if (!TypeInfoOf<TFieldKind>::Get())
        RegisterEnumType<TFieldKind>(QStringLiteral("TFieldKind"),
                                     {QStringLiteral("fkData"), QStringLiteral("fkCalculated"), QStringLiteral("fkLookup"),
                                      QStringLiteral("fkInternalCalc"), QStringLiteral("fkAggregate")});
    if (!TypeInfoOf<TAlignment>::Get())
        RegisterEnumType<TAlignment>(QStringLiteral("TAlignment"),
                                     {QStringLiteral("taLeftJustify"), QStringLiteral("taRightJustify"),
                                      QStringLiteral("taCenter")});
    if (!TypeInfoOf<TFilterOption>::Get())
        RegisterEnumType<TFilterOption>(QStringLiteral("TFilterOption"),
                                        {QStringLiteral("foCaseInsensitive"), QStringLiteral("foNoPartialCompare")});
    RegisterEnumType<THbFieldsOption>(QStringLiteral("THbFieldsOption"),
                                      {QStringLiteral("foSetEvents"), QStringLiteral("foSetProperties"),
                                       QStringLiteral("foSetDefaultValues")},
                                      QStringLiteral("THbFieldsOptions"));
}

} // namespace

void RegisterHbDBUtilsTypes()
{
    static bool done = false;
    if (done)
        return;
    // Set before the work, so that a call made while registration is running returns at once as
    // well.
    done = true;
    // The enum types come first, because the properties of THbFieldInfoItem below are declared
    // with them.
    RegisterDataEnums();
    RegisterHbDelegatesTypes();
    ClassRegistrar<THbDataSetNotifyDelegate>(false);
    ClassRegistrar<THbDataSetFilterRecordDelegate>(false);
    ClassRegistrar<THbFieldGetTextDelegate>(false);
    ClassRegistrar<THbFieldSetTextDelegate>(false);
    ClassRegistrar<THbFieldNotifyDelegate>(false);
    ClassRegistrar<THbFieldChangeDelegate>(false);
    ClassRegistrar<THbFieldValidateDelegate>(false);
    ClassRegistrar<THbFieldDefaultValueDelegate>(false);
    RegisterDelegateItemProperties<THbDataSetNotifyDelegateItem, THbDataSetNotifyDelegate>();
    RegisterDelegateItemProperties<THbFieldNotifyDelegateItem, THbFieldNotifyDelegate>();
    ClassRegistrar<THbDataSetNotifyDelegateCollection>(false);
    ClassRegistrar<THbFieldNotifyDelegateCollection>(false);
    ClassRegistrar<THbDataSetNotifyEventDelegate>(false);
    ClassRegistrar<THbDataSetNotifyProcDelegate>(false);
    ClassRegistrar<THbFieldNotifyIntfAdapter>(false);
    ClassRegistrar<THbDataSetNotifyGroupDelegate>().Property<THbDataSetNotifyDelegateCollection*>(
        QStringLiteral("Group"), &THbDataSetNotifyGroupDelegate::Group, &THbDataSetNotifyGroupDelegate::SetGroup);
    ClassRegistrar<THbFieldNotifyGroupDelegate>().Property<THbFieldNotifyDelegateCollection*>(
        QStringLiteral("Group"), &THbFieldNotifyGroupDelegate::Group, &THbFieldNotifyGroupDelegate::SetGroup);

    using I = THbFieldInfoItem;
    // The label is stored when it differs from the name. A name CITY with label CITY stores the
    // name alone, and on reading SetName brings the label along, since both start out equal. The
    // lookup settings are stored for lookup fields only.
    ClassRegistrar<I>(false)
        .Property<QString>(QStringLiteral("Name"), &I::Name, &I::SetName)
        .Property<TFieldType>(QStringLiteral("DataType"), &I::DataType, &I::SetDataType)
        .Default(Variant(int(ftUnknown)))
        .Property<TFieldKind>(QStringLiteral("FieldKind"), &I::FieldKind, &I::SetFieldKind)
        .Default(Variant(int(fkData)))
        .Property<int32_t>(QStringLiteral("Size"), &I::Size, &I::SetSize)
        .Default(Variant(0))
        .Property<int32_t>(QStringLiteral("Precision"), &I::Precision, &I::SetPrecision)
        .Default(Variant(0))
        .Property<bool>(QStringLiteral("Required"), &I::Required, &I::SetRequired)
        .Default(Variant(false))
        .Property<bool>(QStringLiteral("ReadOnly"), &I::ReadOnly, &I::SetReadOnly)
        .Default(Variant(false))
        .Property<bool>(QStringLiteral("Visible"), &I::Visible, &I::SetVisible)
        .Default(Variant(true))
        .Property<TAlignment>(QStringLiteral("Alignment"), &I::Alignment, &I::SetAlignment)
        .Default(Variant(int(taLeftJustify)))
        .Property<QString>(QStringLiteral("DisplayLabel"), &I::DisplayLabel, &I::SetDisplayLabel)
        .StoredIf([](const I* i) { return i->DisplayLabel() != i->Name(); })
        .Property<int32_t>(QStringLiteral("DisplayWidth"), &I::DisplayWidth, &I::SetDisplayWidth)
        .Default(Variant(0))
        .Property<QString>(QStringLiteral("DisplayFormat"), &I::DisplayFormat, &I::SetDisplayFormat)
        .Property<QString>(QStringLiteral("EditFormat"), &I::EditFormat, &I::SetEditFormat)
        .Property<QString>(QStringLiteral("LookupDataSetName"), &I::LookupDataSetName, &I::SetLookupDataSetName)
        .StoredIf([](const I* i) { return i->FieldKind() == fkLookup; })
        .Property<QString>(QStringLiteral("LookupKeyFields"), &I::LookupKeyFields, &I::SetLookupKeyFields)
        .StoredIf([](const I* i) { return i->FieldKind() == fkLookup; })
        .Property<QString>(QStringLiteral("LookupLocalKeyFields"), &I::LookupLocalKeyFields, &I::SetLookupLocalKeyFields)
        .StoredIf([](const I* i) { return i->FieldKind() == fkLookup; })
        .Property<QString>(QStringLiteral("LookupResultField"), &I::LookupResultField, &I::SetLookupResultField)
        .StoredIf([](const I* i) { return i->FieldKind() == fkLookup; })
        .Property<QString>(QStringLiteral("DefaultValueClassName"), &I::DefaultValueClassName, &I::SetDefaultValueClassName)
        .Property<THbFieldDefaultValueDelegate*>(QStringLiteral("DefaultValue"), &I::DefaultValue, &I::SetDefaultValue)
        .Property<QString>(QStringLiteral("DelegateChangeClassName"), &I::DelegateChangeClassName,
                           &I::SetDelegateChangeClassName)
        .Property<THbFieldChangeDelegate*>(QStringLiteral("DelegateChange"), &I::DelegateChange, &I::SetDelegateChange)
        .Property<QString>(QStringLiteral("DelegateGetTextClassName"), &I::DelegateGetTextClassName,
                           &I::SetDelegateGetTextClassName)
        .Property<THbFieldGetTextDelegate*>(QStringLiteral("DelegateGetText"), &I::DelegateGetText, &I::SetDelegateGetText)
        .Property<QString>(QStringLiteral("DelegateSetTextClassName"), &I::DelegateSetTextClassName,
                           &I::SetDelegateSetTextClassName)
        .Property<THbFieldSetTextDelegate*>(QStringLiteral("DelegateSetText"), &I::DelegateSetText, &I::SetDelegateSetText)
        .Property<QString>(QStringLiteral("DelegateValidateClassName"), &I::DelegateValidateClassName,
                           &I::SetDelegateValidateClassName)
        .Property<THbFieldValidateDelegate*>(QStringLiteral("DelegateValidate"), &I::DelegateValidate,
                                             &I::SetDelegateValidate);
    ClassRegistrar<THbFieldInfoCollection>(false);
    ClassRegistrar<THbStandardDataSetControler>();

    const QString group = QStringLiteral("Grupa delegatów");
    // A class list is registered before classes are put into it. The field group delegate goes
    // into both the change list and the validate list.
    RegisterClassList(HB_GET_FIELD_TEXT_DELEGATE_ID);
    RegisterClassList(HB_SET_FIELD_TEXT_DELEGATE_ID);
    RegisterClassList(HB_CHANGE_FIELD_DELEGATE_ID);
    RegisterSelectedClass(HB_CHANGE_FIELD_DELEGATE_ID, THbFieldNotifyGroupDelegate::StaticClass(), group);
    RegisterClassList(HB_VALIDATE_FIELD_DELEGATE_ID);
    RegisterSelectedClass(HB_VALIDATE_FIELD_DELEGATE_ID, THbFieldNotifyGroupDelegate::StaticClass(), group);
    RegisterClassList(HB_FIELD_DEFAULT_VALUE_DELEGATE_ID);
    RegisterClassList(HB_DATASET_NOTIFY_DELEGATE_ID);
    RegisterSelectedClass(HB_DATASET_NOTIFY_DELEGATE_ID, THbDataSetNotifyGroupDelegate::StaticClass(), group);
    RegisterClassList(HB_DATASET_CREATOR_ID);

}

void UnregisterHbDBUtilsTypes()
{
    // Takes away the class lists set up at the end of RegisterHbDBUtilsTypes; the registered
    // classes and enum types stay.
    for (const QString& id : {HB_GET_FIELD_TEXT_DELEGATE_ID, HB_SET_FIELD_TEXT_DELEGATE_ID, HB_CHANGE_FIELD_DELEGATE_ID,
                              HB_VALIDATE_FIELD_DELEGATE_ID, HB_FIELD_DEFAULT_VALUE_DELEGATE_ID,
                              HB_DATASET_NOTIFY_DELEGATE_ID, HB_DATASET_CREATOR_ID})
        UnregisterClassList(id);
}
