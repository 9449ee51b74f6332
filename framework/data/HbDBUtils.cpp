#include "framework/data/HbDBUtils.h"
#include "framework/HbClassLists.h"
#include "framework/HbObserver.h"
#include "platform/rtl/Format.h"
#include <QtGlobal>
#include <cmath>

// ---------------------------------------------------------------- enumerators

THbCustomDataSetEnumerator::THbCustomDataSetEnumerator(TDataSet* dataSet)
{
    FDataSetItem.Db = dataSet;
    dataSet->DisableControls();
    FCurrentRow = dataSet->Bookmark();
    FFirst = true;
    FDataSetRestored = false;
}

THbCustomDataSetEnumerator::~THbCustomDataSetEnumerator() { RestoreFromDestructor(); }

void THbCustomDataSetEnumerator::Restore()
{
    if (FDataSetRestored)
        return;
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
    if (!DoMoveNext()) {
        Restore();
        return false;
    }
    return true;
}

TDataSetItem THbCustomDataSetEnumerator::GetCurrent()
{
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
        if (!filter.isEmpty()) {
            dataSet->SetFilter(filter);
            dataSet->SetFiltered(true);
        }
        FFirst = dataSet->FindFirst();
    } catch (...) {
        // a bad filter text: the data set goes back as it was
        RestoreFromDestructor();
        throw;
    }
}

THbDataSetFilterEnumerator::~THbDataSetFilterEnumerator() { RestoreFromDestructor(); }

void THbDataSetFilterEnumerator::RestoreDataSet()
{
    TDataSet* ds = FDataSetItem.Db;
    try {
        ds->SetFiltered(FCurrentFiltered);
        ds->SetFilter(FCurrentFilter);
    } catch (...) {
        THbCustomDataSetEnumerator::RestoreDataSet();
        throw;
    }
    THbCustomDataSetEnumerator::RestoreDataSet();
}

THbDataSetBookmarkListEhEnumerator::THbDataSetBookmarkListEhEnumerator(TDataSet* dataSet,
                                                                       const IPtr<IHbBookmarkList>& bookmarkList)
    : THbCustomDataSetEnumerator(dataSet), FBookmarkList(bookmarkList), FCurrent(-1)
{
}

bool THbDataSetBookmarkListEhEnumerator::DoMoveNext()
{
    TDataSet* ds = FDataSetItem.Db;
    TBookmark b;
    do {
        ++FCurrent;
        if (!FBookmarkList || FCurrent >= FBookmarkList->GetCount())
            return false;
        b = FBookmarkList->GetItems(FCurrent);
    } while (!ds->BookmarkValid(b));
    ds->GotoBookmark(b);
    return true;
}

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
    Step();
}

void THbDataSetRowIterator::Step()
{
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
        if (ds && ds->Active() && !ds->IsEmpty()) {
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
        if (ds && ds->Active())
            FCurrRec = Variant(ds->RecNo() - 1);
        else
            FCurrRec = Variant();
        break;
    case mtNone:
        break;
    }
}

void THbDataSetStoreCurrRec::SaveNextRecId(const QString& keyFieldNames)
{
    TDataSet* ds = FDataSet;
    if (!ds || !ds->Active() || ds->IsEmpty())
        return;
    ds->DisableControls();
    TBookmark start = ds->Bookmark();
    try {
        int recNo = ds->RecNo(), count = ds->RecordCount();
        if (recNo == count && recNo == 1) {
            // the only row: no neighbour to keep
        } else if (recNo == count) {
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
    if (!ds || !ds->Active() || ds->IsEmpty() || FCurrRec.IsEmpty())
        return true;
    bool result = true;
    switch (FMoveMode) {
    case mtName:
        result = ds->Locate(FCurrKeyFieldNames, FCurrRec);
        break;
    case mtNumber: {
        int saved = FCurrRec.ToInt();
        result = ds->MoveBy(saved) == saved;
        break;
    }
    case mtNone:
        break;
    }
    if (clearMove)
        FMoveMode = mtNone;
    return result;
}

// ---------------------------------------------------------------- local-sort registry

void THbDataSetLocalSortAdaptersRegistry::Add(TClass dataSetClass, const IPtr<IHbDataSetLocalSortAdapterFactory>& factory)
{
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
    for (int i = int(FRegistryItems.size()) - 1; i >= 0; --i)
        if (dataSet->InheritsFrom(FRegistryItems[i].DataSetClass))
            return FRegistryItems[i].Factory;
    return nullptr;
}

// ---------------------------------------------------------------- functions

THbDataSetRows DataSetRows(TDataSet* dataSet)
{
    return THbDataSetRows(IPtr<IHbDataSetEnumerator>(new THbDataSetEnumerator(dataSet)));
}

IPtr<IHbDataSetEnumeratorFactory> DataSetSelectedRows(TDataSet* dataSet, const IPtr<IHbBookmarkList>& bookmarkList,
                                                      bool currentIfEmpty)
{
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
    factory->SetEnumerator(IPtr<IHbDataSetEnumerator>(new THbDataSetFilterEnumerator(dataSet, filter)));
    return factory;
}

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
        if (!filter.isEmpty() && dataSet->BookmarkValid(bookmark))
            dataSet->GotoBookmark(bookmark);
    } catch (...) {
        dataSet->EnableControls();
        throw;
    }
    dataSet->EnableControls();
}

void DataSetCopyFieldValues(TDataSet* dest, TDataSet* source, const QStringList& mapping)
{
    for (const QString& line : mapping) {
        QString destName = line, sourceName = line;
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
    for (int i = 0; i < defs.Count(); ++i)
        if (!dataSet->FindField(defs[i].Name))
            dataSet->CreateField(defs[i]);
}

void DataSetPostFieldValue(TDataSet* dataSet, TField* field, const Variant& value)
{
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
    f->OnGetText = event;
    return true;
}

TDataSource* CreateDataSource(TDataSet* dataSet, TComponent* owner)
{
    auto* ds = new TDataSource(owner);
    ds->SetDataSet(dataSet);
    return ds;
}

bool DataSetIsEditing(TDataSet* dataSet)
{
    return dataSet->State() == dsEdit || dataSet->State() == dsInsert;
}

bool DataSetStateIn(TDataSet* dataSet, THbDataSetStates states)
{
    TDataSetState s = dataSet->State();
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
    for (TField* f : dataSet->FieldList())
        if (f->ProviderFlags().Contains(pfInKey))
            list << f->FieldName();
}

QString DataSetKeyFieldNames(TDataSet* dataSet)
{
    QStringList names;
    DataSetKeyFieldsList(dataSet, names);
    return names.join(u';');
}

void DataSetFieldsDisplayTextArgs(TDataSet* dataSet, const QStringList& fieldNames, QStringList& texts,
                                  QList<Variant>& args)
{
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
    static QSet<std::type_index> classes;
    return classes;
}
} // namespace

void RegisterVisualDataLinkClass(std::type_index linkClass) { VisualDataLinkClasses().insert(linkClass); }

bool DataSetHasVisualControls(TDataSet* dataSet)
{
    if (!dataSet || !dataSet->Active())
        return false;
    const QSet<std::type_index>& classes = VisualDataLinkClasses();
    for (TDataSource* src : dataSet->DataSources())
        for (TDataLink* link : src->DataLinks())
            if (link->Active() && (link->IsVisualControl() || classes.contains(std::type_index(typeid(*link)))))
                return true;
    return false;
}

bool DataSourceIsEmpty(TDataSource* dataSource)
{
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
    IPtr<IHbIDGetter> data;
    if (rowOffset != 0)
        data = IPtr<IHbIDGetter>(new THbIdGetterValue(rowOffset));
    ObserverNotify(dataSet, HB_RECORD_POS_UPDATE_BEGIN, data.get());
}

void DataSetRecordPosUpdateEnd(TDataSet* dataSet) { ObserverNotify(dataSet, HB_RECORD_POS_UPDATE_END, nullptr); }

IPtr<IHbDataSetContainer> FindDataSetContainer(TDataSet* dataSet)
{
    IPtr<IHbDataSetContainer> c;
    if (dataSet && dataSet->Owner())
        Supports<IHbDataSetContainer>(static_cast<TObject*>(dataSet->Owner()), &c);
    return c;
}

IPtr<IHbDataSetContainer> GetDataSetContainer(TDataSet* dataSet)
{
    IPtr<IHbDataSetContainer> c = FindDataSetContainer(dataSet);
    if (!c)
        throw EContainerNotFound(HbContainerNotFoundText);
    return c;
}

bool SupportsDataSetParameterizable(TObject* object, IPtr<IHbDataSetParameterizable>& params)
{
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
        procedure();
    } catch (const EDatabaseError& e) {
        if (!Handle(e, dataSet))
            throw;
    }
}

bool THbDbExceptionHandlerBase::Handle(const EDatabaseError& error, TDataSet* dataSet)
{
    TUpdateAction action = uaFail;
    return Handle(dataSet, error, ukModify, action);
}

bool THbDbExceptionHandlerGroup::Handle(TDataSet* dataSet, const EDatabaseError& error, TUpdateKind updateKind,
                                        TUpdateAction& updateAction)
{
    // a handler may change the group while it answers: ask a copy
    const QList<IPtr<IHbDbExceptionHandler>> handlers = FList;
    for (auto it = handlers.crbegin(); it != handlers.crend(); ++it)
        if ((*it)->Handle(dataSet, error, updateKind, updateAction))
            return true;
    return false;
}

void DataSetNotifyUpdateState(TDataSet* dataSet, TDataEvent event, intptr_t info)
{
    bool notify = !(dataSet->ControlsDisabled() || dataSet->State() == dsBlockRead);
    if (dataSet->ControlsDisabled()) {
        const bool active = dataSet->State() != dsInactive;
        const TDataEvent pending = dataSet->EnableEvent();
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
    if (DesignMode)
        return;
    container.RegisterType<IHbDataSetLocalSortAdaptersRegistry, THbDataSetLocalSortAdaptersRegistry>().AsSingleton();
    container.RegisterType<IHbDbExceptionHandlerGroup, THbDbExceptionHandlerGroup>().AsTransient();
    container.RegisterType<IHbDataSetCurrRecStore, THbDataSetStoreCurrRec>().AsTransient();
}
