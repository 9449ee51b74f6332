/*
 * Joins a notepad to a data set through options, a data interface and a lock wrapper. The options
 * hook the data set's events and, on the first DataIntf() call, create the interface and have the
 * lock properties wrap it; the wrapped result is cached. Editing goes through the wrapper, whose
 * StartOfEdit opens a lock manager transaction that EditSave or EditCancel must end. The data set
 * and the manager may be freed before the options, so watchers clear the plain pointers held to
 * them. For plain external data sets, a registry picks the interface class by data set class.
 */
#include "framework/ui/notepad/HbNotepadData.h"
#include "framework/data/HbDBUtils.h"
#include "platform/rtl/Format.h"

namespace {
// The messages are turned into text with QString::fromUtf8 where they are raised, and the
// placeholders are filled from the exception's argument list.
const char* const SNoDataIntfClass = "Nie znaleziono klasy obsługującej zbiory danych klasy: %s";
const char* const SRequiredField = "W kolumnie: %s musi być wpisana wartość.";
const char* const SRecordLocked = "Nie można wykonać żądanej operacji. Rekord jest zablokowany przez: %s";
const char* const SRecordLockedDelete = "Rekordu nie można usunąć, gdyż jest zablokowany przez %s.";
const char* const SReadOnlyMode = "Program pracuje w trybie: Tylko do odczytu.";
// Our own: results the lock manager gives besides granted and held.
const char* const SLockFailed = "Nie można zablokować rekordu: serwer blokowania zwrócił kod: %d.";
const char* const SDeleteFailed = "Rekordu nie można usunąć: serwer blokowania zwrócił kod: %d.";
const char* const SNoSQLClient = "Notatnik nie obsługuje zapytań SQL: brak klienta zapytania.";
const char* const SNotOptionsClass = "Klasa %s nie jest klasą opcji danych notatnika.";

// Filled by registration, or made empty on first use by NotepadExternalDataIntfClasses().
std::unique_ptr<THbNotepadExternalDataIntfClasses> GDataIntfClasses;

// Wraps a plain function as a free notification receiver. The function gets the object being
// freed, which the owners compare with their own pointer before they react.
IPtr<IHbFreeNotified> Watcher(std::function<void(TObject*)> freed)
{
    return IPtr<IHbFreeNotified>(
        new THbFreeNotifiedImplementor([freed = std::move(freed)](TObject*, TObject* object) { freed(object); }));
}

// Runs the saved handler first, then ours.
TDataSetNotifyEvent Chain(const TDataSetNotifyEvent& saved, std::function<void(TDataSet*)> own)
{
    // The saved handler is captured by value, so it still works after the backup it came from is
    // cleared. If it raises, our own part does not run.
    return [saved, own = std::move(own)](TDataSet* ds) {
        if (saved)
            saved(ds);
        own(ds);
    };
}
} // namespace

// ================================================================ options

THbCustomNotepadDataOptions* THbCustomNotepadDataOptions::Create(TClass cls, TComponent* owner)
{
    // The class is checked before anything is created, because the static_cast below relies on it.
    // A null class is reported with an empty name.
    if (!cls || !cls->InheritsFrom(StaticClass()) || !cls->CanCreate())
        throw HbException(QString::fromUtf8(SNotOptionsClass), {cls ? cls->Name() : QString()});
    auto* options = static_cast<THbCustomNotepadDataOptions*>(cls->Create());
    options->SetOwner(owner);
    return options;
}

// ---------------------------------------------------------------- lock properties

THbNotepadLockProperties::THbNotepadLockProperties() : THbNotepadLockProperties(nullptr) {}

// The watcher captures this, so the manager reference has to be given up before this object goes.
THbNotepadLockProperties::THbNotepadLockProperties(THbCustomNotepadDataOptionsBase* dataOptions)
    : FDataOptions(dataOptions), FFreeNotified(Watcher([this](TObject* o) {
          if (o == FManager)
              ManagerFreed();
      }))
{
    // The options own this object through a unique_ptr, yet DataIntf() also takes an interface
    // pointer to it; releasing that pointer must not end its life.
    RemoveReferenceCount();
}

THbNotepadLockProperties::~THbNotepadLockProperties()
{
    ReplaceReference(FManager, static_cast<TDBLockManager*>(nullptr), FFreeNotified.get());
    FLockData.reset();
}

void THbNotepadLockProperties::SetManager(TDBLockManager* value)
{
    if (value == FManager)
        return;
    // An existing wrapper follows to the new manager at once, so its locks and its refresh notices
    // come from the same manager as these properties. Before Decorate has run there is no wrapper
    // to tell.
    ReplaceReference(FManager, value, FFreeNotified.get());
    if (auto* wrapper = dynamic_cast<THbNotepadLockManagerDataIntf*>(FLockData.get()))
        wrapper->SetLockManager(FManager);
}

void THbNotepadLockProperties::ManagerFreed()
{
    // the manager's own destructor already dropped its receivers
    FManager = nullptr;
    // ForgetLockManager just clears pointers; SetLockManager(nullptr) would first unregister,
    // which calls into the freed manager.
    if (auto* wrapper = dynamic_cast<THbNotepadLockManagerDataIntf*>(FLockData.get()))
        wrapper->ForgetLockManager();
}

// Puts the lock wrapper around the given data interface and remembers it, so that later manager
// changes can reach it.
IPtr<IHbNotepadData> THbNotepadLockProperties::Decorate(const IPtr<IHbNotepadData>& dataIntf)
{
    auto* wrapper = new THbNotepadLockManagerDataIntf();
    // The interface pointer takes the new object before it is passed around.
    IPtr<IHbNotepadData> result(wrapper);
    wrapper->SetLockFieldId(FFieldIdName);
    wrapper->SetLockTableName(FTable);
    wrapper->SetDataIntf(dataIntf);
    // The manager comes last: setting it registers for refresh notices, and TableRefreshed needs
    // the table name and the inner interface.
    wrapper->SetLockManager(FManager);
    FLockData = result;
    return result;
}

void THbNotepadLockProperties::ReleaseLockData()
{
    // Others may still hold the wrapper after this reference is dropped, so it is taken off the
    // manager first.
    if (auto* wrapper = dynamic_cast<THbNotepadLockManagerDataIntf*>(FLockData.get()))
        wrapper->SetLockManager(nullptr);
    FLockData.reset();
}

void THbNotepadLockProperties::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbNotepadLockProperties*>(dest)) {
        // Assigning the manager goes through the setter, so a wrapper the destination already has
        // moves with it.
        d->SetFieldIdName(FFieldIdName);
        d->SetManager(FManager);
        d->SetTableName(FTable);
        return;
    }
    THbInterfacedPersistent::AssignTo(dest);
}

// ---------------------------------------------------------------- options base

THbCustomNotepadDataOptionsBase::THbCustomNotepadDataOptionsBase()
    : FLockProperties(std::make_unique<THbNotepadLockProperties>(this))
{
}

THbCustomNotepadDataOptionsBase::~THbCustomNotepadDataOptionsBase()
{
    DetachDataIntfs();
}

void THbCustomNotepadDataOptionsBase::DetachDataIntfs()
{
    // The cached interface is the wrapper, while the plain pointer back to these options sits in
    // the interface inside it. It is cleared because someone else may keep the interface alive
    // longer than the options.
    if (auto* wrapper = dynamic_cast<THbNotepadLockManagerDataIntf*>(FDataIntf.get()))
        if (auto* inner = dynamic_cast<THbNotepadDataSetIntfBase*>(wrapper->DataIntf().get()))
            inner->SetDataOptions(nullptr);
    FDataIntf.reset();
    FLockProperties->ReleaseLockData();
}

void THbCustomNotepadDataOptionsBase::SetLockProperties(const THbNotepadLockProperties* value)
{
    // The values are copied and the own object stays, since the cached wrapper was made by it.
    // Null and self are ignored.
    if (value && value != FLockProperties.get())
        FLockProperties->Assign(value);
}

// The own flag wins. Without a lock manager the data is read-only too, because no record could be
// locked; a manager in design state does not impose its own read-only setting.
bool THbCustomNotepadDataOptionsBase::ReadOnly() const
{
    if (FReadOnly)
        return true;
    TDBLockManager* manager = FLockProperties->Manager();
    if (!manager)
        return true;
    return !manager->HasState(csDesigning) && manager->ReadOnly();
}

IPtr<IHbNotepadData> THbCustomNotepadDataOptionsBase::DataIntf()
{
    // The wrapped interface is made once and then shared. When CreateDataIntf gives nothing,
    // nothing is cached, so a later call tries again once a data set is there.
    if (FDataIntf)
        return FDataIntf;
    IPtr<IHbNotepadData> made = CreateDataIntf();
    if (!made)
        return nullptr;
    IPtr<IHbNotepadDataDecorator> decorator = As<IHbNotepadDataDecorator>(static_cast<TObject*>(FLockProperties.get()));
    FDataIntf = decorator->Decorate(made);
    return FDataIntf;
}

void THbCustomNotepadDataOptionsBase::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbCustomNotepadDataOptionsBase*>(dest)) {
        d->SetFilter(FFilter);
        d->SetFiltered(FFiltered);
        d->SetKeepActiveOnClose(FKeepActiveOnClose);
        d->SetLockProperties(FLockProperties.get());
        d->SetSortLocal(FSortLocal);
        d->SetReadOnly(ReadOnly());
        return;
    }
    THbCustomNotepadDataOptions::AssignTo(dest);
}

void THbCustomNotepadDataOptionsBase::DataSetBeforePost(TDataSet* dataSet)
{
    (void)dataSet;
    // CheckRecordData raises when a required field is empty, and the exception leaving this
    // handler stops the post.
    if (FDataIntf)
        FDataIntf->CheckRecordData();
}

void THbCustomNotepadDataOptionsBase::DataSetBeforeScroll(TDataSet* dataSet)
{
    (void)dataSet;
    if (!FDataIntf)
        return;
    // Raising from BeforeScroll stops the data set from moving; EAbort does so without a message
    // to the user.
    const THbNotepadDataState state = FDataIntf->GetState();
    // the record under edit stays current
    if (state == sEdit || state == sInsert)
        throw EAbort();
}

// ---------------------------------------------------------------- SQL options base

QString THbCustomNotepadDataOptionsSQLBase::SQLFieldAlias() const
{
    // Gives a prefix to put before a field name: "k" becomes "k.", and a blank alias gives an
    // empty text, so that the field name stands alone.
    return FSQLTableAlias.trimmed().isEmpty() ? QString() : FSQLTableAlias + QLatin1Char('.');
}

void THbCustomNotepadDataOptionsSQLBase::SQLLocalClear()
{
    FSQLWhereCurrent.clear();
    FSQLJoinCurrent.clear();
}

namespace {
// Sets the clause kept under an id. A known id keeps its place in the list and gets the new text;
// an unknown one is added at the end. A blank clause stays as an entry and is passed over when the
// clauses are joined.
void SetClause(THbNotepadLocalClauses& list, const QString& clause, const QString& id)
{
    for (auto& entry : list)
        if (entry.first == id) {
            entry.second = clause;
            return;
        }
    list.append({id, clause});
}
} // namespace

void THbCustomNotepadDataOptionsSQLBase::SQLWhereLocalSetClause(const QString& whereClause, const QString& id)
{
    SetClause(FSQLWhereCurrent, whereClause, id);
}

void THbCustomNotepadDataOptionsSQLBase::SQLJoinLocalSetClause(const QString& joinClause, const QString& id)
{
    SetClause(FSQLJoinCurrent, joinClause, id);
}

QString THbCustomNotepadDataOptionsSQLBase::SQLWhereCurrent() const
{
    // Entries "x = 1", "" and "y = 2" give "x = 1 and y = 2". The clauses are joined as they
    // stand, so one with "or" in it has to bring its own brackets.
    QStringList parts;
    for (const auto& entry : FSQLWhereCurrent)
        if (!entry.second.trimmed().isEmpty())
            parts.append(entry.second);
    return parts.join(QStringLiteral(" and "));
}

QString THbCustomNotepadDataOptionsSQLBase::SQLWhere()
{
    // Local clauses replace the default condition; they are not added to it.
    const QString local = SQLWhereCurrent();
    return local.trimmed().isEmpty() ? SQLWhereDefault() : local;
}

QString THbCustomNotepadDataOptionsSQLBase::SQLWhereDefault()
{
    // The selection condition applies just when the client starts in the select state. In other
    // states, or without a client, there is no default condition.
    if (FSQLSupportClient && FSQLSupportClient->GetInitState() == sSelect)
        return FSQLWhereSelect;
    return QString();
}

void THbCustomNotepadDataOptionsSQLBase::SQLParamSetValueOf(const QString& paramName, const Variant& value)
{
    // Works on an interface already made and does not create one. Without it, or when the data set
    // takes no parameters, the value is dropped.
    const IPtr<IHbNotepadData>& intf = ExistingDataIntf();
    if (!intf)
        return;
    IPtr<IHbDataSetParameterizable> params;
    if (SupportsDataSetParameterizable(intf->GetDataSet(), params))
        params->ParamByName(paramName)->SetValue(value);
}

void THbCustomNotepadDataOptionsSQLBase::DataSetAfterClose(TDataSet* dataSet)
{
    // The open and close events reach the SQL client from here, after the data set's own handler,
    // as Chain orders them. Without a client they end here.
    if (FSQLSupportClient)
        FSQLSupportClient->DataSetAfterClose(dataSet);
}

void THbCustomNotepadDataOptionsSQLBase::DataSetAfterOpen(TDataSet* dataSet)
{
    if (FSQLSupportClient)
        FSQLSupportClient->DataSetAfterOpen(dataSet);
}

void THbCustomNotepadDataOptionsSQLBase::DataSetBeforeClose(TDataSet* dataSet)
{
    if (FSQLSupportClient)
        FSQLSupportClient->DataSetBeforeClose(dataSet);
}

void THbCustomNotepadDataOptionsSQLBase::DataSetBeforeOpen(TDataSet* dataSet)
{
    if (FSQLSupportClient)
        FSQLSupportClient->DataSetBeforeOpen(dataSet);
}

void THbCustomNotepadDataOptionsSQLBase::AssignTo(TPersistent* dest) const
{
    // Common options are copied first, then the alias and the selection condition. The local
    // clauses and the client belong to the running notepad and are not copied.
    THbCustomNotepadDataOptionsBase::AssignTo(dest);
    if (auto* d = dynamic_cast<THbCustomNotepadDataOptionsSQLBase*>(dest)) {
        d->SetSQLTableAlias(FSQLTableAlias);
        d->SetSQLWhereSelect(FSQLWhereSelect);
    }
}

// ---------------------------------------------------------------- external data set

THbNotepadDataOptionsExternalDataSet::THbNotepadDataOptionsExternalDataSet()
    : FFreeNotified(Watcher([this](TObject* o) {
          if (o == FDataSet)
              DataSetFreed();
      }))
{
}

THbNotepadDataOptionsExternalDataSet::~THbNotepadDataOptionsExternalDataSet()
{
    // Puts the data set's own handlers back while this object is whole; the chained ones capture
    // this and would otherwise be called on a destroyed object.
    SetDataSet(nullptr);
    DetachDataIntfs();
}

// The order matters: the old data set gets its handlers back, the reference moves, the new one's
// handlers are saved and then chained, and last the existing interface is pointed at the new data
// set.
void THbNotepadDataOptionsExternalDataSet::SetDataSet(TDataSet* value)
{
    if (value == FDataSet)
        return;
    if (FDataSet) {
        FDataSet->BeforeScroll = FBackup.BeforeScroll;
        FDataSet->BeforePost = FBackup.BeforePost;
    }
    // Cleared so that with a null data set no handlers of the old one are held.
    FBackup = {};
    ReplaceReference(FDataSet, value, FFreeNotified.get());
    if (FDataSet) {
        // Saved before the chaining below, so that the backup holds the data set's own handlers
        // and not ours.
        FBackup.BeforeScroll = FDataSet->BeforeScroll;
        FBackup.BeforePost = FDataSet->BeforePost;
        FDataSet->BeforeScroll = Chain(FBackup.BeforeScroll, [this](TDataSet* ds) { DataSetBeforeScroll(ds); });
        FDataSet->BeforePost = Chain(FBackup.BeforePost, [this](TDataSet* ds) { DataSetBeforePost(ds); });
    }
    // ExistingDataIntf() is used so that setting a data set does not build an interface as a side
    // effect.
    if (const IPtr<IHbNotepadData>& intf = ExistingDataIntf(); intf && intf->GetDataSet() != FDataSet)
        intf->SetDataSet(FDataSet);
}

void THbNotepadDataOptionsExternalDataSet::DataSetFreed()
{
    // the data set is past its own destructor: nothing of it is touched
    FDataSet = nullptr;
    FBackup = {};
    // The interface keeps its own pointer to the data set, so it has to be told as well.
    if (const IPtr<IHbNotepadData>& intf = ExistingDataIntf())
        intf->SetDataSet(nullptr);
}

void THbNotepadDataOptionsExternalDataSet::Notification(TComponent* component, TOperation operation)
{
    THbCustomNotepadDataOptionsBase::Notification(component, operation);
    // The same freeing may be reported here and by the watcher. Whichever comes first sets
    // FDataSet to null, so the other no longer matches.
    if (operation == opRemove && component && component == FDataSet)
        DataSetFreed();
}

IPtr<IHbNotepadData> THbNotepadDataOptionsExternalDataSet::CreateDataIntf()
{
    if (!FDataSet) {
        // Without a data set there is nothing to serve, and an interface left from an earlier one
        // is dropped.
        ClearDataIntf();
        return nullptr;
    }
    // The lookup accepts a registered ancestor, so a data set class without its own entry can be
    // served by the one registered for TDataSet.
    TClass cls = NotepadExternalDataIntfClasses().FindClass(FDataSet->ClassType());
    if (!cls || !cls->CanCreate())
        throw HbException(QString::fromUtf8(SNoDataIntfClass), {FDataSet->ClassName()});
    auto* made = dynamic_cast<THbNotepadDataSetIntfBase*>(cls->Create());
    if (!made)
        throw HbException(QString::fromUtf8(SNoDataIntfClass), {FDataSet->ClassName()});
    IPtr<IHbNotepadData> intf = As<IHbNotepadData>(static_cast<TObject*>(made));
    // The options are set before the data set, so the interface has its settings, such as local
    // sorting, when the data set arrives.
    made->SetDataOptions(this);
    intf->SetDataSet(FDataSet);
    return intf;
}

void THbNotepadDataOptionsExternalDataSet::DataSetBeforePost(TDataSet* dataSet)
{
    THbCustomNotepadDataOptionsBase::DataSetBeforePost(dataSet);
}

void THbNotepadDataOptionsExternalDataSet::DataSetBeforeScroll(TDataSet* dataSet)
{
    THbCustomNotepadDataOptionsBase::DataSetBeforeScroll(dataSet);
}

// ---------------------------------------------------------------- external SQL data set

class THbNotepadSQLSupportAdapter : public TNoRefCountObject, public virtual IHbNotepadSQLSupport {
    HB_CLASS(THbNotepadSQLSupportAdapter, TNoRefCountObject)
public:
    // Offers the SQL support interface on behalf of the options, passing each call on to them. It
    // holds a plain pointer; the options own it through a unique_ptr.
    explicit THbNotepadSQLSupportAdapter(THbNotepadDataOptionsExternalSQLDataSet* options) : FOptions(options) {}
    // Asks the options, so that from either object a caller reaches the same set of interfaces.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return FOptions->QueryInterface(iid, obj); }
    // No counting takes place: the adapter lives exactly as long as the unique_ptr in the options
    // keeps it.
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

    IPtr<IHbNotepadSQLSupportClient> GetClient() override { return FOptions->SQLSupportClient(); }
    QString GetSQLJoin() override { return FOptions->GetSQLJoin(); }
    QString GetSQLWhereSelect() override { return FOptions->SQLWhereSelect(); }
    void SetClient(const IPtr<IHbNotepadSQLSupportClient>& value) override { FOptions->SetSQLSupportClient(value); }
    void SetSQLJoin(const QString& value) override { FOptions->SetSQLJoin(value); }
    QString SQLFieldAlias() override { return FOptions->SQLFieldAlias(); }
    void SQLJoinLocalClear() override { FOptions->SQLJoinLocalClearAll(); }
    void SQLJoinLocalSet(const QString& joinClause, const QString& id) override
    {
        FOptions->SQLJoinLocalSetClause(joinClause, id);
    }
    void SQLLocalClear() override { FOptions->SQLLocalClear(); }
    void SQLParamSetValue(const QString& paramName, const Variant& value) override
    {
        FOptions->SQLParamSetValueOf(paramName, value);
    }
    void SQLPrepare() override { FOptions->SQLPrepareDataSet(); }
    void SQLWhereLocalClear() override { FOptions->SQLWhereLocalClearAll(); }
    void SQLWhereLocalSet(const QString& whereClause, const QString& id) override
    {
        FOptions->SQLWhereLocalSetClause(whereClause, id);
    }

private:
    THbNotepadDataOptionsExternalSQLDataSet* FOptions;
};

THbNotepadDataOptionsExternalSQLDataSet::THbNotepadDataOptionsExternalSQLDataSet()
    : FFreeNotified(Watcher([this](TObject* o) {
          if (o == FDataSet)
              DataSetFreed();
      })),
      FSQLSupport(std::make_unique<THbNotepadSQLSupportAdapter>(this))
{
}

THbNotepadDataOptionsExternalSQLDataSet::~THbNotepadDataOptionsExternalSQLDataSet()
{
    // Both steps run here and not just in the base destructor, because the chained handlers and
    // the interface refer to members of this class.
    SetDataSet(nullptr);
    DetachDataIntfs();
}

HRESULT THbNotepadDataOptionsExternalSQLDataSet::QueryInterface(const TGUID& iid, void** obj)
{
    InterfaceTable::Ensure<IHbNotepadSQLSupport>();
    // The SQL support is answered with the adapter, other interfaces by the base class. No
    // reference is added, as the adapter does not count any.
    if (iid == IHbNotepadSQLSupport::IID) {
        *obj = static_cast<IHbNotepadSQLSupport*>(FSQLSupport.get());
        return S_OK;
    }
    return THbCustomNotepadDataOptionsSQLBase::QueryInterface(iid, obj);
}

void THbNotepadDataOptionsExternalSQLDataSet::SetDataSet(TDataSet* value)
{
    if (value == FDataSet)
        return;
    // All six handlers replaced below are put back here; one added to the chain needs its line in
    // the backup and in this block too.
    if (FDataSet) {
        FDataSet->AfterClose = FBackup.AfterClose;
        FDataSet->AfterOpen = FBackup.AfterOpen;
        FDataSet->BeforeClose = FBackup.BeforeClose;
        FDataSet->BeforeOpen = FBackup.BeforeOpen;
        FDataSet->BeforePost = FBackup.BeforePost;
        FDataSet->BeforeScroll = FBackup.BeforeScroll;
    }
    FBackup = {};
    ReplaceReference(FDataSet, value, FFreeNotified.get());
    if (TDataSet* ds = FDataSet) {
        // The list fills the backup by position, so its order has to match the order of the fields
        // in the struct.
        FBackup = {ds->AfterClose, ds->AfterOpen, ds->BeforeClose, ds->BeforeOpen, ds->BeforePost, ds->BeforeScroll};
        ds->AfterClose = Chain(FBackup.AfterClose, [this](TDataSet* d) { DataSetAfterClose(d); });
        ds->AfterOpen = Chain(FBackup.AfterOpen, [this](TDataSet* d) { DataSetAfterOpen(d); });
        ds->BeforeClose = Chain(FBackup.BeforeClose, [this](TDataSet* d) { DataSetBeforeClose(d); });
        ds->BeforeOpen = Chain(FBackup.BeforeOpen, [this](TDataSet* d) { DataSetBeforeOpen(d); });
        ds->BeforePost = Chain(FBackup.BeforePost, [this](TDataSet* d) { DataSetBeforePost(d); });
        ds->BeforeScroll = Chain(FBackup.BeforeScroll, [this](TDataSet* d) { DataSetBeforeScroll(d); });
    }
    if (const IPtr<IHbNotepadData>& intf = ExistingDataIntf(); intf && intf->GetDataSet() != FDataSet)
        intf->SetDataSet(FDataSet);
}

void THbNotepadDataOptionsExternalSQLDataSet::DataSetFreed()
{
    FDataSet = nullptr;
    FBackup = {};
    // The data set is already going, so its handlers are not restored; the interface just loses
    // its pointer.
    if (const IPtr<IHbNotepadData>& intf = ExistingDataIntf())
        intf->SetDataSet(nullptr);
}

void THbNotepadDataOptionsExternalSQLDataSet::Notification(TComponent* component, TOperation operation)
{
    THbCustomNotepadDataOptionsSQLBase::Notification(component, operation);
    if (operation == opRemove && component && component == FDataSet)
        DataSetFreed();
}

IPtr<IHbNotepadData> THbNotepadDataOptionsExternalSQLDataSet::CreateDataIntf()
{
    if (!FDataSet) {
        ClearDataIntf();
        return nullptr;
    }
    // SQL options use this one interface class directly and do not consult the registry.
    auto* made = new THbNotepadSQLDataSetIntf();
    IPtr<IHbNotepadData> intf(made);
    // Setting the options makes the interface fetch its SQL support from them, which Prepare and
    // Refresh depend on.
    made->SetDataOptions(this);
    intf->SetDataSet(FDataSet);
    return intf;
}

void THbNotepadDataOptionsExternalSQLDataSet::DataSetBeforePost(TDataSet* dataSet)
{
    THbCustomNotepadDataOptionsSQLBase::DataSetBeforePost(dataSet);
}

void THbNotepadDataOptionsExternalSQLDataSet::DataSetBeforeScroll(TDataSet* dataSet)
{
    THbCustomNotepadDataOptionsSQLBase::DataSetBeforeScroll(dataSet);
}

// Puts the current condition into the query's macros and lets the client fill the parameters.
// Prepare and Refresh of the SQL interface come here before the data set is opened.
void THbNotepadDataOptionsExternalSQLDataSet::SQLPrepareDataSet()
{
    if (!FDataSet)
        return;
    // The client is required even when the data set has no macros, because it supplies the
    // parameters at the end.
    IPtr<IHbNotepadSQLSupportClient> client = SQLSupportClient();
    if (!client)
        throw HbException(QString::fromUtf8(SNoSQLClient));
    const QString where = SQLWhere();
    const bool blank = where.trimmed().isEmpty();
    IPtr<IHbDataSetMacros> macros;
    if (SupportsDataSetMacros(FDataSet, macros)) {
        // the clauses come from code (filters and options), never from input
        QString current;
        // Just the macros the query really has are set. With the condition "k.id = 5", where_local
        // becomes "where k.id = 5" and and_where_local "and k.id = 5"; a blank condition empties
        // both, so no keyword is left hanging.
        if (macros->FindMacro(QStringLiteral("where_local"), current))
            macros->SetMacro(QStringLiteral("where_local"), blank ? QString() : QStringLiteral("where ") + where);
        if (macros->FindMacro(QStringLiteral("and_where_local"), current))
            macros->SetMacro(QStringLiteral("and_where_local"), blank ? QString() : QStringLiteral("and ") + where);
    }
    // Comes after the macros, so the client meets the query with its final condition.
    client->ReadParams(FDataSet);
}

// ================================================================ data interfaces

void THbNotepadDataSetIntfBase::SetDataOptions(THbCustomNotepadDataOptionsBase* value)
{
    // A plain pointer without ownership; the options set it back to null in DetachDataIntfs before
    // they go.
    FDataOptions = value;
    DataOptionsChanged();
}

bool THbNotepadDataSetIntfBase::GetReadOnly()
{
    // An interface cut off from its options counts as read-only.
    return FDataOptions ? FDataOptions->ReadOnly() : true;
}

void THbNotepadDataSetIntfBase::DataOptionsChanged()
{
    // Without options the last known sorting setting stays.
    if (FDataOptions)
        FSortLocal = FDataOptions->SortLocal();
}

void THbNotepadDataSetIntfBase::LocateKey(const QString& keyFieldNames, const Variant& keyValues)
{
    TDataSet* ds = GetDataSet();
    if (!ds)
        return;
    // Blank names fall back on the data set's own key fields. If those are blank too, or there is
    // no value to look for, the current record stays.
    QString names = keyFieldNames.trimmed().isEmpty() ? DataSetKeyFieldNames(ds) : keyFieldNames;
    if (VarIsClear(keyValues) || names.trimmed().isEmpty())
        return;
    try {
        ds->Locate(names, keyValues);
    } catch (const Exception&) {
        // A failed search, for instance with values that do not suit the fields, ends on the first
        // record and does not stop the opening. A search that just finds nothing is not checked.
        ds->First();
    }
}

void THbNotepadDataSetIntfBase::SetState(THbNotepadDataState value)
{
    // The state changes before the data set is closed, so code called back during Close() already
    // finds the new state in FState.
    FState = value;
    // Options may ask for the data set to stay open when the notepad becomes inactive; without
    // options it is closed.
    if (value == sInActive && !(FDataOptions && FDataOptions->KeepActiveOnClose()))
        if (TDataSet* ds = GetDataSet())
            ds->Close();
}

void THbNotepadDataSetIntfBase::CheckRecordData()
{
    TDataSet* ds = GetDataSet();
    if (!ds)
        return;
    // Runs from the last field to the first and stops at the first fault: with fields 1 and 3
    // empty, field 3 is reported. The focus is moved before raising, so the user lands on the
    // field named in the message.
    for (int i = ds->FieldCount() - 1; i >= 0; --i) {
        TField* f = ds->Fields(i);
        if (f->Required() && f->IsNull()) {
            f->FocusControl();
            throw HbException(QString::fromUtf8(SRequiredField), {f->DisplayName()});
        }
    }
}

void THbNotepadDataSetIntfBase::StartOfAdd()
{
    TDataSet* ds = GetDataSet();
    // The new record must exist before the client puts default values into it. A data set is
    // required here.
    ds->Append();
    if (FDataOptions)
        if (IPtr<IHbNotepadDataSetSupportClient> client = FDataOptions->GetClient())
            client->SetDefaultValues(ds);
}

void THbNotepadDataSetIntfBase::StartOfEdit()
{
    GetDataSet()->Edit();
}

THbNotepadDataSetIntf::~THbNotepadDataSetIntf()
{
    // Just an owned data set is deleted, and the member is null before the deletion starts.
    if (FOwnDataSet)
        delete std::exchange(FDataSet, nullptr);
}

void THbNotepadDataSetIntf::DeleteRecord()
{
    FDataSet->Delete();
}

void THbNotepadDataSetIntf::EditCancel()
{
    // Outside an edit there is nothing to cancel, so the call does nothing.
    if (DataSetIsEditing(FDataSet))
        FDataSet->Cancel();
}

void THbNotepadDataSetIntf::EditSave()
{
    // Posting runs the BeforePost chain, so an empty required field raises from here and the edit
    // stays open.
    if (DataSetIsEditing(FDataSet))
        FDataSet->Post();
}

void THbNotepadDataSetIntf::Open()
{
    IPtr<IHbNotepadDataSetSupportClient> client = FDataOptions ? FDataOptions->GetClient() : nullptr;
    IPtr<IHbDataSetParameterizable> params;
    // Parameters have to be filled before the opening that uses them, while field properties are
    // set after it, when the fields are there.
    if (client && SupportsDataSetParameterizable(FDataSet, params))
        client->ReadParams(params);
    FDataSet->Open();
    if (client)
        client->SetFieldProperties(FDataSet);
}

void THbNotepadDataSetIntf::Prepare()
{
    // The initial record can be searched for just in an open data set.
    Open();
    LocateKey(FIniKeyFieldNames, FIniKeyFieldValues);
}

void THbNotepadDataSetIntf::Refresh()
{
    // Closing and opening reads the data again, after which the client sets the field properties
    // once more. Unlike Open(), this does not read the parameters anew.
    FDataSet->Close();
    FDataSet->Open();
    if (FDataOptions)
        if (IPtr<IHbNotepadDataSetSupportClient> client = FDataOptions->GetClient())
            client->SetFieldProperties(FDataSet);
}

// The arguments are not used: the whole data set is read again, whichever record was reported.
void THbNotepadDataSetIntf::RefreshRecord(TSessionInfo, const QString&, const Variant&)
{
    // a record under edit is never re-read
    if (FState == sSelect || FState == sBrowse || FState == sInActive)
        Refresh();
}

// Collects the values of the fields marked as key. One key field gives its bare value, such as 17;
// several give an array in field order; none, or no data set, gives Null.
Variant THbNotepadDataSetIntf::RowId()
{
    if (!FDataSet)
        return Variant::Null();
    VariantArray keys;
    for (TField* f : FDataSet->FieldList())
        if (f->ProviderFlags().Contains(pfInKey))
            keys.append(f->Value());
    if (keys.isEmpty())
        return Variant::Null();
    if (keys.size() == 1)
        return keys.first();
    return Variant(keys);
}

void THbNotepadSQLDataSetIntf::DataOptionsChanged()
{
    THbNotepadDataSetIntf::DataOptionsChanged();
    // The old support is dropped first, so that options which are null or know no SQL do not leave
    // the previous one in use.
    FSQLSupport.reset();
    if (FDataOptions)
        Supports<IHbNotepadSQLSupport>(static_cast<TObject*>(FDataOptions), &FSQLSupport);
}

void THbNotepadSQLDataSetIntf::Prepare()
{
    // The conditions must be in the query before the inherited Prepare opens it.
    if (FSQLSupport)
        FSQLSupport->SQLPrepare();
    THbNotepadDataSetIntf::Prepare();
}

// Reads the data again with the current conditions and goes back to the record that was current.
// Without SQL support the data set's own Refresh does the work.
void THbNotepadSQLDataSetIntf::Refresh()
{
    // Disabling is counted, so both ways out below must enable the controls again or they would
    // stay frozen.
    FDataSet->DisableControls();
    try {
        if (!FSQLSupport) {
            FDataSet->Refresh();
        } else {
            QString key = DataSetKeyFieldNames(FDataSet);
            // When the data set names no key fields, the client's id field serves to find the
            // record again.
            if (key.trimmed().isEmpty())
                if (IPtr<IHbNotepadSQLSupportClient> client = FSQLSupport->GetClient())
                    key = client->IdFieldName();
            Variant position;
            // The position has to be read before Close(). A closed or empty data set has none, and
            // the variant then stays clear.
            if (!key.trimmed().isEmpty() && FDataSet->Active() && !FDataSet->IsEmpty())
                position = FDataSet->FieldValues(key);
            FDataSet->Close();
            // reopened while the controls wait: they must take the new fields
            FDataSet->SetEnableEvent(deLayoutChange);
            FSQLSupport->SQLPrepare();
            Open();
            // If the record no longer meets the conditions, Locate finds nothing and its result is
            // not examined.
            if (!VarIsClear(position))
                FDataSet->Locate(key, position);
        }
    } catch (...) {
        FDataSet->EnableControls();
        throw;
    }
    FDataSet->EnableControls();
}

// ---------------------------------------------------------------- lock wrapper

THbNotepadLockManagerDataIntf::~THbNotepadLockManagerDataIntf()
{
    // Takes the receiver off the manager, whose callback would otherwise lead to a destroyed
    // object.
    SetLockManager(nullptr);
}

void THbNotepadLockManagerDataIntf::Register()
{
    // A manager without a DBM cannot take the receiver yet. FRegisteredDBM then stays null, which
    // makes StartOfEdit try again.
    if (FLockManager && FLockManager->DBM()) {
        FLockManager->CustomReceiverAdd(static_cast<lockclient::TReceiver>(this),
                                        lockclient::TOnRefreshRecId([this](TSessionInfo s, const QString& t,
                                                                           const Variant& r) {
                                            TableRefreshed(s, t, r);
                                        }));
        FRegisteredDBM = FLockManager->DBM();
    }
}

void THbNotepadLockManagerDataIntf::Unregister()
{
    // The receiver is removed just from the DBM it was added to. If the manager has made a new one
    // since, that one does not know this receiver.
    if (FLockManager && FRegisteredDBM && FLockManager->DBM() == FRegisteredDBM)
        FLockManager->CustomReceiverDelete(static_cast<lockclient::TReceiver>(this));
    FRegisteredDBM = nullptr;
}

void THbNotepadLockManagerDataIntf::SetLockManager(TDBLockManager* value)
{
    // The same manager is let through when its DBM differs from the registered one, which is how
    // StartOfEdit renews the registration.
    if (value == FLockManager && (!value || value->DBM() == FRegisteredDBM))
        return;
    // Unregister works on the old manager, so it has to run before the pointer is replaced.
    Unregister();
    FLockManager = value;
    Register();
}

void THbNotepadLockManagerDataIntf::ForgetLockManager()
{
    FLockManager = nullptr;
    FRegisteredDBM = nullptr;
}

void THbNotepadLockManagerDataIntf::TableRefreshed(TSessionInfo session, const QString& tableName,
                                                   const Variant& recId)
{
    // Table names are compared without regard to case, and notices about other tables are ignored.
    if (FDataIntf && tableName.compare(FLockTableName, Qt::CaseInsensitive) == 0)
        FDataIntf->RefreshRecord(session, tableName, recId);
}

void THbNotepadLockManagerDataIntf::CheckLockManager() const
{
    // without a manager the notepad is read-only: nothing may be changed
    if (!FLockManager)
        throw HbException(QString::fromUtf8(SReadOnlyMode));
}

int THbNotepadLockManagerDataIntf::LockRecId()
{
    // A configured field gives the record number to lock. Otherwise the row id is converted to a
    // number, which calls for a single numeric key field.
    if (!FLockFieldId.isEmpty())
        return FDataIntf->GetDataSet()->FieldByName(FLockFieldId)->AsInteger();
    return FDataIntf->RowId().ToInt();
}

void THbNotepadLockManagerDataIntf::StopTransactionIfActive()
{
    // Checked first, so the error paths can call this whether or not a transaction was begun.
    if (FLockManager && FLockManager->ActiveTransaction())
        FLockManager->StopTransaction();
}

// Locks the current record for editing. On success the transaction stays open during the whole
// edit and is ended by EditSave or EditCancel; on refusal or error it is closed here.
void THbNotepadLockManagerDataIntf::StartOfEdit()
{
    CheckLockManager();
    // Read before the transaction starts, so a missing field raises without leaving one open.
    const int recId = LockRecId();
    // a manager made anew (reactivated) needs the receiver again
    if (FLockManager->DBM() != FRegisteredDBM)
        SetLockManager(FLockManager);
    FLockManager->StartTransaction(false);
    int result;
    try {
        result = FLockManager->LockRecord(FLockTableName, recId, false, nullptr);
    } catch (...) {
        StopTransactionIfActive();
        throw;
    }
    if (result == lockclient::lrOk)
        return;
    // nothing was locked: the transaction must not outlive the refusal
    StopTransactionIfActive();
    // A lock held by someone names the holder in the message and also passes the login on its own
    // to the exception. Other results are reported by their code.
    if (result == lockclient::lrRecordLocked || result == lockclient::lrTableLocked)
        throw lockclient::ELockException(QString::fromUtf8(SRecordLocked), {FLockManager->LockUser().Login}, 0,
                                         FLockManager->LockUser().Login);
    throw lockclient::ELockException(QString::fromUtf8(SLockFailed), {result}, 0);
}

void THbNotepadLockManagerDataIntf::DeleteRecord()
{
    CheckLockManager();
    const int recId = LockRecId();
    FLockManager->StartTransaction(false);
    try {
        // The lock manager decides first; the data set's record is deleted just when the answer is
        // lrOk. Refusals are raised inside the try block, so they too end the transaction.
        const int result = FLockManager->DeleteRecord(FLockTableName, recId, nullptr);
        if (result == lockclient::lrOk)
            FDataIntf->DeleteRecord();
        else if (result == lockclient::lrRecordLocked || result == lockclient::lrTableLocked)
            throw HbException(QString::fromUtf8(SRecordLockedDelete), {FLockManager->LockUser().Login});
        else
            throw lockclient::ELockException(QString::fromUtf8(SDeleteFailed), {result}, 0);
    } catch (...) {
        // Ending the transaction may itself fail. That failure is swallowed here, so the throw
        // below passes on the original error.
        try {
            StopTransactionIfActive();
        } catch (const Exception&) {
            // the first error is the one the user must see
        }
        throw;
    }
    StopTransactionIfActive();
}

void THbNotepadLockManagerDataIntf::EditSave()
{
    // Saving comes first. If the post raises, the transaction stays open and the record remains
    // locked while the user corrects it.
    FDataIntf->EditSave();
    StopTransactionIfActive();
}

void THbNotepadLockManagerDataIntf::EditCancel()
{
    // The changes are dropped before the lock is given up, so the record is not released while
    // still under edit.
    FDataIntf->EditCancel();
    StopTransactionIfActive();
}

// ================================================================ registry

void THbNotepadExternalDataIntfClasses::RegisterClass(TClass dataSetClass, TClass dataIntfClass)
{
    FClasses.Add(dataSetClass, dataIntfClass);
}

void THbNotepadExternalDataIntfClasses::UnRegisterClass(TClass dataSetClass)
{
    // Looks for the class itself, unlike FindClass, so removing an unregistered descendant does
    // not take away its ancestor's entry.
    const int i = FClasses.IndexOfClass(dataSetClass);
    if (i >= 0)
        FClasses.Delete(i);
}

TClass THbNotepadExternalDataIntfClasses::FindClass(TClass dataSetClass) const
{
    // Ancestors count: with just TDataSet registered, a descendant gets the interface class of
    // TDataSet. When nothing fits, the result is null and CreateDataIntf raises an error.
    const int i = FClasses.IndexOfInheritedClass(dataSetClass);
    return i < 0 ? nullptr : FClasses.GetItems(i).FToClass;
}

THbNotepadExternalDataIntfClasses& NotepadExternalDataIntfClasses()
{
    // A registry made here starts empty, without the entry for TDataSet that registration adds.
    if (!GDataIntfClasses)
        GDataIntfClasses = std::make_unique<THbNotepadExternalDataIntfClasses>();
    return *GDataIntfClasses;
}

void RegisterHbNotepadDataTypes()
{
    const QString id = QString::fromLatin1(HB_NOTEPAD_DATA_OPTIONS_ID);
    // The list has to exist before classes are entered in it.
    RegisterClassList(id);
    RegisterSelectedClass(id, THbNotepadDataOptionsExternalDataSet::StaticClass());
    RegisterSelectedClass(id, THbNotepadDataOptionsExternalSQLDataSet::StaticClass());
    // Replaces a registry made earlier, along with its entries, so further data set classes have
    // to be registered after this call.
    GDataIntfClasses = std::make_unique<THbNotepadExternalDataIntfClasses>();
    GDataIntfClasses->RegisterClass(TDataSet::StaticClass(), THbNotepadDataSetIntf::StaticClass());
}

void UnregisterHbNotepadDataTypes()
{
    const QString id = QString::fromLatin1(HB_NOTEPAD_DATA_OPTIONS_ID);
    // Undone in reverse: the classes leave the list before the list itself is removed.
    UnRegisterSelectedClass(id, THbNotepadDataOptionsExternalDataSet::StaticClass());
    UnRegisterSelectedClass(id, THbNotepadDataOptionsExternalSQLDataSet::StaticClass());
    UnregisterClassList(id);
    GDataIntfClasses.reset();
}
