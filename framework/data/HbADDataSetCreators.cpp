/*
 * Builds live data sets from stored, copyable descriptions: memory tables from saved rows or a
 * file, and queries that can write their edits through SQL texts of their own. Both CreateDataSet
 * methods first run SetUp for fields, order and filter, attach the controler before any rows are
 * loaded, and delete the half-built data set if a step raises. The data set creators' AssignTo
 * methods copy their own level and then hand over to the base. The registration at the end
 * publishes the properties and lists the classes.
 */
#include "framework/data/HbADDataSetCreators.h"
#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbClassLists.h"
#include "framework/HbFileUtils.h"
#include "platform/rtl/Streams.h"
#include <QFileInfo>

// ---------------------------------------------------------------- common

void THbADResourceOptions::AssignTo(TPersistent* dest) const
{
    // The two options are all there is to copy, so the base is reached only for a destination of
    // another class.
    if (auto* d = dynamic_cast<THbADResourceOptions*>(dest)) {
        d->FPersistent = FPersistent;
        d->FPersistentFileName = FPersistentFileName;
        return;
    }
    THbPersistent::AssignTo(dest);
}

THbCustomADDataSetCreator::THbCustomADDataSetCreator() : FResourceOptions(std::make_unique<THbADResourceOptions>())
{
    SetControlerClass(THbStandardDataSetControlerCreator::StaticClass());
}

THbCustomADDataSetCreator::~THbCustomADDataSetCreator() = default;

void THbCustomADDataSetCreator::SetResourceOptions(THbADResourceOptions* v)
{
    // The values are copied and the creator keeps its own options object, so v stays with the
    // caller. Null and the creator's own object are ignored.
    if (v && v != FResourceOptions.get())
        FResourceOptions->Assign(v);
}

// Puts the description on a new data set before it holds rows. The file options apply only to a
// TMemTable; other data sets skip them and still get the order and the filter.
void THbCustomADDataSetCreator::SetUp(TDataSet* dataSet) const
{
    FieldsInfo()->FieldDefsApply(dataSet->FieldDefs(), false);
    // the table gets the file name with the path macros resolved; the creator keeps the macros
    if (auto* table = dynamic_cast<TMemTable*>(dataSet)) {
        table->ResourceOptions().Persistent = FResourceOptions->Persistent();
        table->ResourceOptions().PersistentFileName =
            THbFileNameMacroResolver::ResolveFileName(FResourceOptions->PersistentFileName());
    }
    dataSet->SetIndexFieldNames(FIndexFieldNames);  // tables and queries alike: a local order
    ApplyFilter(dataSet);
}

void THbCustomADDataSetCreator::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbCustomADDataSetCreator*>(dest)) {
        d->FIndexFieldNames = FIndexFieldNames;
        d->FCachedUpdates = FCachedUpdates;
        d->FFilterChanges = FFilterChanges;
        // Copied by value, so the two creators never share an options object. The base then copies
        // its own part, whatever class dest has.
        d->FResourceOptions->Assign(FResourceOptions.get());
    }
    THbCustomStandardDataSetCreator::AssignTo(dest);
}

// ---------------------------------------------------------------- memory tables

// The creator's stored rows as a stream store; forgets a creator that is gone.
class THbCustomADMemTableCreator::Stored : public TInterfacedObject, public virtual IHbStreamStored {
    HB_CLASS(Stored, TInterfacedObject)
public:
    // The creator is held by a plain pointer, not a counted reference, because the creator in turn
    // holds this object. Without a creator, loading and saving do nothing.
    explicit Stored(THbCustomADMemTableCreator* creator = nullptr) : FCreator(creator) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void LoadFromStream(TStream& stream) override
    {
        if (FCreator) FCreator->DataLoadFromStream(stream);
    }
    void SaveToStream(TStream& stream) override
    {
        if (FCreator) FCreator->DataSaveToStream(stream);
    }
    void Forget() { FCreator = nullptr; }

private:
    THbCustomADMemTableCreator* FCreator;
};

THbCustomADMemTableCreator::~THbCustomADMemTableCreator()
{
    // Someone may still hold the counted store after the creator is gone, so it is told to drop
    // its pointer. The cast relies on DataStore having made it as a Stored.
    if (FDataStore)
        dynamic_cast<Stored*>(FDataStore.get())->Forget();
}

IPtr<IHbStreamStored> THbCustomADMemTableCreator::DataStore()
{
    // Made on first use and then shared, so repeated calls answer the same object.
    if (!FDataStore)
        FDataStore = IPtr<IHbStreamStored>(new Stored(this));
    return FDataStore;
}

void THbCustomADMemTableCreator::SetHasData(bool v)
{
    // Only false has an effect: it drops the stored rows. True cannot create any, so it is
    // ignored.
    if (!v)
        FDataStream.clear();
}

void THbCustomADMemTableCreator::SetDataStreamText(const QString& v)
{
    // fromBase64 skips characters outside its alphabet by default, so line breaks in the stored
    // text do no harm.
    FDataStream = QByteArray::fromBase64(v.toLatin1());
}

void THbCustomADMemTableCreator::DataLoadFromStream(TStream& stream)
{
    // Takes everything from the current position to the end and replaces the rows held before; a
    // stream already at its end leaves none.
    FDataStream = stream.ReadBytes(stream.Size() - stream.Position());
}

void THbCustomADMemTableCreator::DataSaveToStream(TStream& stream) const
{
    if (!FDataStream.isEmpty())
        stream.WriteBytes(FDataStream);
}

// Stored rows come first and are loaded even when Active is false. Without them, an active creator
// opens the table's own file or creates the table, and an inactive one returns it as set up.
TDataSet* THbCustomADMemTableCreator::CreateDataSet(TComponent* owner)
{
    auto* table = new THbADMemTable(owner);
    try {
        SetUp(table);
        CreateDataSetControler(table);
        if (HasData()) {
            TMemoryStream ms(FDataStream);
            table->LoadFromStream(ms);
        } else if (Active()) {
            // a table kept in its own file opens with the file's structure and rows
            const TMemTableResourceOptions& ro = table->ResourceOptions();
            // On the first run the file does not exist yet, so the table is created instead of
            // opened. The name tested is the table's, with macros resolved, not the creator's.
            if (ro.Persistent && !ro.PersistentFileName.isEmpty() && QFileInfo::exists(ro.PersistentFileName))
                table->Open();
            else
                table->CreateDataSet();
        }
    } catch (...) {
        // The caller never gets the pointer when a step raises, so the table would otherwise stay
        // with its owner or leak.
        delete table;
        throw;
    }
    return table;
}

void THbCustomADMemTableCreator::AssignTo(TPersistent* dest) const
{
    // Only the rows are copied. The destination's store object stays its own, since it points back
    // to its creator.
    if (auto* d = dynamic_cast<THbCustomADMemTableCreator*>(dest))
        d->FDataStream = FDataStream;
    THbCustomADDataSetCreator::AssignTo(dest);
}

// ---------------------------------------------------------------- queries

void THbCustomADUpdateSQLCreator::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbCustomADUpdateSQLCreator*>(dest)) {
        d->FConnectionName = FConnectionName;
        for (int i = 0; i < sqlCount; ++i)
            d->FSQL[i] = FSQL[i];
        return;
    }
    THbCustomADUpdateObjectCreator::AssignTo(dest);
}

THbADQuery::THbADQuery(TComponent* owner) : TSqlQuery(owner) {}

// The query owns its update object, a copy made in SetUpdateObject.
THbADQuery::~THbADQuery() { delete FUpdateObject; }

// Keeps a private copy, so the creator may change or go away later. Null removes the update object
// and gives posting and deleting back to TSqlQuery.
void THbADQuery::SetUpdateObject(const THbCustomADUpdateSQLCreator* value)
{
    THbCustomADUpdateSQLCreator* copy = nullptr;
    if (value) {
        copy = new THbADUpdateSQLCreator;
        try {
            // The copy is finished before the old object is replaced, so a failing Assign leaves
            // the query as it was.
            copy->Assign(value);
        } catch (...) {
            delete copy;
            throw;
        }
    }
    delete std::exchange(FUpdateObject, copy);
}

// Runs one of the update statements for a row, filling its parameters from fields of the same
// name. A parameter starting with OLD_, in any case, takes the field's value before the edit. In
// UPDATE T SET ID=:ID WHERE ID=:OLD_ID, changing 5 to 6 passes 6 and then 5.
void THbADQuery::Run(int statement, TRecordBuffer& record)
{
    // A text of blanks counts as missing. Raising here keeps a change from being dropped without
    // notice.
    const QString sql = FUpdateObject->SQL(statement).join(QLatin1Char('\n')).trimmed();
    if (sql.isEmpty())
        throw EDatabaseError(QStringLiteral("Brak polecenia SQL do zapisu zmian."));
    if (!Connection())
        throw EDatabaseError(QStringLiteral("Connection not set"));
    TRecordPtr stored = CurrentRecord();
    // The old values are in the current stored row while editing. An insert has none, so its OLD_
    // parameters become Null.
    bool editing = State() == dsEdit && stored;
    QList<Variant> values;
    // The values are gathered in the order of the parsed names, because ExecSQL gets them as a
    // list without names.
    for (const QString& name : ParseSqlParams(sql).Names) {
        bool old = name.startsWith(QStringLiteral("OLD_"), Qt::CaseInsensitive);
        TField* f = FieldByName(old ? name.mid(4) : name);
        if (!old)
            values << RecordValue(record, f);
        else if (editing)
            values << RecordValue(*stored, f);
        else if (State() == dsBrowse && stored)  // deleting: the row itself
            values << RecordValue(*stored, f);
        else
            values << Variant::Null();
    }
    Connection()->ExecSQL(sql, values);
}

void THbADQuery::InternalOpen()
{
    TSqlQuery::InternalOpen();
    // With an update object the query's own statements write the changes, so it is made editable
    // once the base has opened it.
    if (FUpdateObject)
        SetReadOnly(false);
}

void THbADQuery::InternalPost(TRecordBuffer& record, bool inserting)
{
    if (!FUpdateObject) {
        TSqlQuery::InternalPost(record, inserting);
        return;
    }
    // The base post is not called here: the chosen statement alone writes the row, and an
    // exception from Run passes on to the caller.
    Run(inserting ? THbCustomADUpdateSQLCreator::sqlInsert : THbCustomADUpdateSQLCreator::sqlModify, record);
}

void THbADQuery::InternalDelete(TRecordBuffer& record)
{
    if (!FUpdateObject) {
        TSqlQuery::InternalDelete(record);
        return;
    }
    Run(THbCustomADUpdateSQLCreator::sqlDelete, record);
}

TDataSet* THbCustomADQueryCreator::CreateDataSet(TComponent* owner)
{
    auto* query = new THbADQuery(owner);
    try {
        SetUp(query);
        // Set before Open, because InternalOpen looks at it to decide whether the query is
        // editable. An update object of another class, or none, leaves the query with its base
        // behaviour.
        if (auto* u = dynamic_cast<THbCustomADUpdateSQLCreator*>(FUpdateObject.Object()))
            query->SetUpdateObject(u);
        query->SetSQL(FSQL.join(QLatin1Char('\n')));
        CreateDataSetControler(query);
        // Opening comes last, when the SQL, the update object and the controler are all in place.
        if (Active())
            query->Open();
    } catch (...) {
        delete query;
        throw;
    }
    return query;
}

void THbCustomADQueryCreator::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbCustomADQueryCreator*>(dest)) {
        d->FSQL = FSQL;
        d->FUpdateObject.SetObject(FUpdateObject.Object());
    }
    THbCustomADDataSetCreator::AssignTo(dest);
}

void THbFDDefaultMemoryDataSetCreator::Register(TContainer& container)
{
    // Transient means that each resolve makes a new creator, so callers do not share settings.
    container.RegisterType<IHbDefaultMemoryDataSet, THbFDDefaultMemoryDataSetCreator>().AsTransient();
}

// ---------------------------------------------------------------- registration

namespace {

// Registers the properties both creators have in common, with accessors taken through C so that
// one list serves both classes. The defaults should agree with what a new creator holds, or a
// writer that leaves out default values would lose settings.
template <class C>
void RegisterStandardCreatorProperties(ClassRegistrar<C>& r)
{
    // r depends on the template parameter, so the word template is needed for the compiler to read
    // the following < as the start of type arguments.
    r.template Property<bool>(QStringLiteral("Active"), &C::Active, &C::SetActive)
        .Default(Variant(false))
        .template Property<bool>(QStringLiteral("AutoCalcFields"), &C::AutoCalcFields, &C::SetAutoCalcFields)
        .Default(Variant(true))
        .template Property<bool>(QStringLiteral("CachedUpdates"), &C::CachedUpdates, &C::SetCachedUpdates)
        .Default(Variant(false))
        .template Property<QString>(QStringLiteral("ControlerClassName"), &C::ControlerClassName, &C::SetControlerClassName)
        .template Property<THbCustomDataSetControlerCreator*>(QStringLiteral("Controler"), &C::Controler, &C::SetControler)
        .template Property<THbFieldInfoCollection*>(QStringLiteral("FieldsInfo"), &C::FieldsInfo, &C::SetFieldsInfo)
        .template Property<THbFieldsOptions>(QStringLiteral("FieldsOptions"), &C::FieldsOptions, &C::SetFieldsOptions)
        .Default(Variant::FromInteger(int64_t(THbFieldsOptions{foSetEvents, foSetProperties, foSetDefaultValues}.Mask()),
                                      varInt64))
        .template Property<QString>(QStringLiteral("Filter"), &C::Filter, &C::SetFilter)
        .template Property<bool>(QStringLiteral("Filtered"), &C::Filtered, &C::SetFiltered)
        .Default(Variant(false))
        .template Property<TFilterOptions>(QStringLiteral("FilterOptions"), &C::FilterOptions, &C::SetFilterOptions)
        .template Property<TUpdateRecordTypes>(QStringLiteral("FilterChanges"), &C::FilterChanges, &C::SetFilterChanges)
        .Default(Variant::FromInteger(int64_t(TUpdateRecordTypes{rtModified, rtInserted, rtUnmodified}.Mask()), varInt64))
        .template Property<THbADResourceOptions*>(QStringLiteral("ResourceOptions"), &C::ResourceOptions,
                                                  &C::SetResourceOptions);
}

} // namespace

void RegisterHbADDataSetCreatorsTypes()
{
    // Later calls return at once, so properties and classes are not added twice. The flag is set
    // before the work, which also stops a nested call.
    static bool done = false;
    if (done)
        return;
    done = true;
    // The enum may already have been registered elsewhere, so it is tested first. Both enums come
    // before the creators whose properties use their sets.
    if (!TypeInfoOf<TFilterOption>::Get())
        RegisterEnumType<TFilterOption>(QStringLiteral("TFilterOption"),
                                        {QStringLiteral("foCaseInsensitive"), QStringLiteral("foNoPartialCompare")});
    if (!TypeInfoOf<TUpdateRecordType>::Get())
        RegisterEnumType<TUpdateRecordType>(QStringLiteral("TUpdateRecordType"),
                                            {QStringLiteral("rtModified"), QStringLiteral("rtInserted"),
                                             QStringLiteral("rtDeleted"), QStringLiteral("rtUnmodified")},
                                            QStringLiteral("TUpdateRecordTypes"));
    ClassRegistrar<THbADResourceOptions>()
        .Property<bool>(QStringLiteral("Persistent"), &THbADResourceOptions::Persistent, &THbADResourceOptions::SetPersistent)
        .Default(Variant(false))
        .Property<QString>(QStringLiteral("PersistentFileName"), &THbADResourceOptions::PersistentFileName,
                           &THbADResourceOptions::SetPersistentFileName);
    using M = THbADMemTableCreator;
    ClassRegistrar<M> mem;
    RegisterStandardCreatorProperties(mem);
    // HasData follows from the rows and is not stored itself; DataStream is stored only when there
    // are rows.
    mem.Property<bool>(QStringLiteral("HasData"), &M::HasData, &M::SetHasData)
        .NotStored()
        .Property<QString>(QStringLiteral("IndexFieldNames"), &M::IndexFieldNames, &M::SetIndexFieldNames)
        .Property<QString>(QStringLiteral("DataStream"), &M::DataStreamText, &M::SetDataStreamText)
        .StoredIf([](const M* m) { return m->HasData(); });
    using U = THbADUpdateSQLCreator;
    ClassRegistrar<U> upd;
    upd.Property<QString>(QStringLiteral("ConnectionName"), &U::ConnectionName, &U::SetConnectionName);
    // Name i belongs to statement i, so the list has to keep the order of the statement indexes
    // and hold sqlCount names.
    const char* const names[] = {"SQLDelete", "SQLFecthRow", "SQLInsert", "SQLLock", "SQLModify", "SQLUnLock"};
    for (int i = 0; i < U::sqlCount; ++i) {
        PropertyInfo& p = U::StaticClass()->AddProperty(QString::fromLatin1(names[i]), TypeInfoOf<QString>::Get());
        // i is captured by value, so each property keeps its own statement after the loop has
        // ended.
        p.Getter = [i](const TObject* o) { return Variant(static_cast<const U*>(o)->SQL(i).join(QLatin1Char('\n'))); };
        p.Setter = [i](TObject* o, const Variant& v) {
            QString t = v.ToString();
            // Splitting an empty text would give a list with one empty line, so it is turned into
            // an empty list instead.
            static_cast<U*>(o)->SetSQL(i, t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n')));
        };
    }
    using Q = THbADQueryCreator;
    ClassRegistrar<Q> qry;
    RegisterStandardCreatorProperties(qry);
    qry.Property<QString>(QStringLiteral("IndexFieldNames"), &Q::IndexFieldNames, &Q::SetIndexFieldNames);
    PropertyInfo& sql = Q::StaticClass()->AddProperty(QStringLiteral("SQL"), TypeInfoOf<QString>::Get());
    sql.Getter = [](const TObject* o) { return Variant(static_cast<const Q*>(o)->SQL().join(QLatin1Char('\n'))); };
    sql.Setter = [](TObject* o, const Variant& v) {
        QString t = v.ToString();
        static_cast<Q*>(o)->SetSQL(t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n')));
    };
    qry.Property<QString>(QStringLiteral("UpdateObjectClassName"), &Q::UpdateObjectClassName, &Q::SetUpdateObjectClassName)
        .Property<THbCustomADUpdateObjectCreator*>(QStringLiteral("UpdateObject"), &Q::UpdateObject, &Q::SetUpdateObject);

    RegisterSelectedClass(HB_DATASET_CREATOR_ID, THbADMemTableCreator::StaticClass(), QStringLiteral("Kreator TADMemTable"));
    RegisterSelectedClass(HB_DATASET_CREATOR_ID, THbADQueryCreator::StaticClass(), QStringLiteral("Kreator TADQuery"));
    // The list is registered before the class that goes into it.
    RegisterClassList(HbADUpdateObjectClassList);
    RegisterSelectedClass(HbADUpdateObjectClassList, THbADUpdateSQLCreator::StaticClass(),
                          QStringLiteral("Kreator TADUpdateSQL"));
    // The repository registry is optional: a program without that service skips the kinds and
    // keeps the class lists above.
    if (IPtr<IHbObjectRepositoryRegistry> r = ServiceLocator::TryGetService<IHbObjectRepositoryRegistry>()) {
        r->RegisterKindClass(HbDataSetKindText, THbADMemTableCreator::StaticClass(), QStringLiteral("Kreator TADMemTable"));
        r->RegisterKindClass(HbDataSetKindText, THbADQueryCreator::StaticClass(), QStringLiteral("Kreator TADQuery"));
    }
}
