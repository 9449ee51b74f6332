/*
 * Loads, saves and deletes the XML documents of repository nodes, as files or as database rows. A
 * collection item owns the settings of one store, and those settings make a single store object on
 * first use. That store works on whichever node its ObjectParams and XML pointers refer to, so
 * they must be set before a node is loaded or saved. Delete only queues: SaveStart carries out the
 * queue, the Save calls follow, and SaveCommit or SaveException ends the round. For a database
 * store the round is one transaction; the file store writes at once and has nothing to roll back.
 */
#include "framework/HbObjectStore.h"

#include "framework/HbADIntf.h"
#include "framework/HbClassLists.h"
#include "framework/HbFileUtils.h"
#include "platform/os/KnownFolders.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Misc.h"
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

// ---------------------------------------------------------------- per node

void TCustomHbOptionsStoreParams::DoChange()
{
    // With FChangedEnabled off the new value is still kept; only the notification is dropped.
    if (FChangedEnabled && OnChange)
        OnChange(this);
}

void TCustomHbOptionsStoreParams::SetID(const QString& value)
{
    if (FID == value)
        return;
    FID = value;
    DoChange();
}

QString TCustomHbOptionsStoreParams::InheritedParamsName() const
{
    // An object without an owner, or with an owner that does not answer the interface, inherits
    // the empty name.
    IPtr<IHbParentStoreParamsName> parent;
    if (TPersistent* o = Owner(); o && Supports<IHbParentStoreParamsName>(static_cast<TObject*>(o), &parent))
        return parent->GetParentParamsName();
    return QString();
}

QString TCustomHbOptionsStoreParams::ParamsName() const
{
    return FParamsName.isEmpty() ? InheritedParamsName() : FParamsName;
}

void TCustomHbOptionsStoreParams::SetParamsName(const QString& value)
{
    // A name equal to the inherited one, ignoring case, is kept as empty, so the node goes on
    // following its parent. With "Main" inherited, setting "MAIN" stores "", and a later rename at
    // the parent takes effect here too.
    QString v = SameText(value, InheritedParamsName()) ? QString() : value;
    if (v == FParamsName)
        return;
    FParamsName = v;
    DoChange();
}

bool TCustomHbOptionsStoreParams::ParamsNameStored() const
{
    return !FParamsName.isEmpty();
}

void TCustomHbOptionsStoreParams::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TCustomHbOptionsStoreParams*>(dest)) {
        d->SetID(FID);
        // The effective name is passed, not the own one, and the target's setter reduces it
        // against its own parent. A source inheriting "A" leaves the target's own name empty under
        // a parent with "A", but sets it to "A" under a parent with "B".
        d->SetParamsName(ParamsName());
        return;
    }
    THbOwnedPersistent::AssignTo(dest);
}

TClass THbObjectStoreToFileObjectParams::StoreObjectParamsClass() const
{
    // FindParams compares this class exactly, so it must be the very class held by the store
    // items, not an ancestor of it.
    return THbStoreObjectToFileParams::StaticClass();
}

TClass THbObjectStoreADObjectParams::StoreObjectParamsClass() const
{
    return THbStoreObjectADParams::StaticClass();
}

// ---------------------------------------------------------------- per store

THbStoreObjectParams::THbStoreObjectParams()
{
    RemoveReferenceCount();
}

THbStoreObjectParams::~THbStoreObjectParams() = default;

THbObjectStore* THbStoreObjectParams::StoreObject()
{
    if (!FStoreObject) {
        FStoreObject.reset(CreateStoreObject());
        // The back pointer is not owning; the store belongs to these parameters. The stores cast
        // it to their concrete parameters class unchecked, so CreateStoreObject must return a
        // store made for the class that overrides it.
        FStoreObject->StoreParams = this;
    }
    return FStoreObject.get();
}

THbObjectStore* THbStoreObjectToFileParams::CreateStoreObject()
{
    return new THbObjectStoreToFile;
}

void THbStoreObjectToFileParams::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbStoreObjectToFileParams*>(dest)) {
        // Only the setting is copied. The target keeps its own store object, with any deletions
        // still queued in it.
        d->FDefaultFolder = FDefaultFolder;
        return;
    }
    THbStoreObjectParams::AssignTo(dest);
}

THbStoreObjectADParams::~THbStoreObjectADParams() = default;

THbObjectStore* THbStoreObjectADParams::CreateStoreObject()
{
    return new THbObjectStoreAD;
}

void THbStoreObjectADParams::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbStoreObjectADParams*>(dest)) {
        d->FConnectionName = FConnectionName;
        d->FFieldNameValue = FFieldNameValue;
        d->FSQLDelete = FSQLDelete;
        d->FSQLLoad = FSQLLoad;
        d->FSQLSave = FSQLSave;
        return;
    }
    THbStoreObjectParams::AssignTo(dest);
}

TSqlConnection* THbStoreObjectADParams::Connection()
{
    // FConnectionName is read only while there is no connection. After a change of name,
    // ReleaseConnection must be called before the new definition is used.
    if (!FConnection) {
        std::unique_ptr<TSqlConnection> c(CreateDefinedConnection(FConnectionName));
        c->Open();
        // a database made on first use gets the table of the stored documents
        if (c->QtDriver() == QLatin1String("QIBASE")) {
            // The server folds unquoted names to upper case, so the comparison ignores case.
            bool found = false;
            for (const QString& t : c->Db().tables())
                if (SameText(t, QStringLiteral("T_OBIEKTY")))
                    found = true;
            if (!found) {
                QSqlQuery q(c->Db());
                // The order matters: the trigger names both the table and the generator. It
                // numbers a row only when o_id is null, which is what Save binds for a node
                // without an id.
                for (const char* ddl : {"create generator g_obiekty",
                                        "create table t_obiekty (o_id bigint not null primary key, o_dane blob sub_type binary)",
                                        "create trigger t_obiekty_bi for t_obiekty active before insert position 0 as "
                                        "begin if (new.o_id is null) then new.o_id = gen_id(g_obiekty, 1); end"}) {
                    if (!q.exec(QString::fromLatin1(ddl)))
                        throw EDatabaseError(q.lastError().text());
                }
            }
        }
        // Kept only once opened and checked. If a step above throws, the local pointer frees the
        // connection and the next call starts afresh.
        FConnection = std::move(c);
    }
    return FConnection.get();
}

void THbStoreObjectADParams::ReleaseConnection()
{
    FConnection.reset();
}

// ---------------------------------------------------------------- items and collection

THbStoreObjectParamsItem::~THbStoreObjectParamsItem()
{
    delete FParams;
}

void THbStoreObjectParamsItem::SetParamsClass(TClass cls)
{
    // The same class again keeps the existing parameters object and its values.
    if (cls == FParamsClass)
        return;
    // Checked before anything is freed, so a refused class leaves the item as it was.
    if (cls && (!cls->InheritsFrom(THbStoreObjectParams::StaticClass()) || !cls->CanCreate()))
        throw EInvalidCast(QStringLiteral("Class %s is not inherited after: %s"),
                           {cls->Name(), THbStoreObjectParams::StaticClass()->Name()});
    delete FParams;
    // Cleared before Create, so an exception there leaves no pointer to the freed object.
    FParams = nullptr;
    FParamsClass = cls;
    if (cls)
        FParams = static_cast<THbStoreObjectParams*>(cls->Create());
}

void THbStoreObjectParamsItem::SetParamsClassName(const QString& v)
{
    SetParamsClass(v.isEmpty() ? nullptr : GetClass(v));
}

void THbStoreObjectParamsItem::SetParams(THbStoreObjectParams* v)
{
    if (v == FParams)
        return;
    // The item never takes over v: it makes its own object of v's class, or reuses the present one
    // if the class is the same, and copies the values. Null clears both class and object.
    SetParamsClass(v ? v->ClassType() : nullptr);
    if (v)
        FParams->Assign(v);
}

QString THbStoreObjectParamsItem::DisplayName() const
{
    return FName.isEmpty() ? TCollectionItem::DisplayName() : QStringLiteral("Parametry: ") + FName;
}

void THbStoreObjectParamsItem::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbStoreObjectParamsItem*>(dest)) {
        d->FName = FName;
        d->SetParams(FParams);
        return;
    }
    TCollectionItem::AssignTo(dest);
}

THbStoreObjectParams* THbObjectStoreParamsCollection::FindParams(TClass cls, const QString& name) const
{
    for (int i = 0; i < Count(); ++i) {
        THbStoreObjectParamsItem* it = GetItems(i);
        if (it->ParamsClass() != cls)
            continue;
        // An empty name takes the first item of the class. With items A (file), B and C (both
        // database), asking for the database class gives B for "" and C for "c".
        if (name.isEmpty() || SameText(it->Name(), name))
            return it->Params();
    }
    return nullptr;
}

void THbObjectStoreParamsCollection::ParamsNamesList(TClass cls, QStringList& list) const
{
    for (int i = 0; i < Count(); ++i)
        if (GetItems(i)->ParamsClass() == cls)
            list.append(GetItems(i)->Name());
}

void THbObjectStoreParamsCollection::SaveStart()
{
    // StoreObject makes a missing store here, and a database store opens its connection even if no
    // node is saved to it. An exception ends the loop with earlier stores already started;
    // SaveException is the call that rolls those back.
    for (int i = 0; i < Count(); ++i)
        if (THbStoreObjectParams* p = GetItems(i)->Params())
            p->StoreObject()->SaveStart();
}

void THbObjectStoreParamsCollection::SaveCommit()
{
    // Each store commits on its own, in item order; no transaction spans several stores.
    for (int i = 0; i < Count(); ++i)
        if (THbStoreObjectParams* p = GetItems(i)->Params())
            p->StoreObject()->SaveCommit();
}

void THbObjectStoreParamsCollection::SaveException(const Exception* e)
{
    for (int i = 0; i < Count(); ++i)
        if (THbStoreObjectParams* p = GetItems(i)->Params()) {
            try {
                p->StoreObject()->SaveException(e);
            } catch (...) {
                // every store is told; the first failure is what the caller sees
            }
        }
}

// ---------------------------------------------------------------- file store

QString THbObjectStoreToFile::FileName()
{
    auto* params = static_cast<THbStoreObjectToFileParams*>(StoreParams);
    QString id = ObjectParams->ID();
    if (id.isEmpty()) {
        // The new id is written back to the node, so later calls give the same path. This happens
        // on Load as well, and SetID may fire OnChange.
        id = GUIDToString(CreateGUID());
        ObjectParams->SetID(id);
    }
    // The test for ".." covers the whole id, so "a..b" is refused too.
    if (id.contains(u'/') || id.contains(u'\\') || id == QLatin1String(".") || id.contains(QStringLiteral("..")) ||
        id.contains(QChar(0)))
        throw EObjectStoreError(QStringLiteral("Nieprawidłowy identyfikator obiektu repozytorium: %s"), {id});
    // An id with an extension is used as it stands: "node1" becomes "node1.xml", while "node1.dat"
    // stays.
    QString name = ExtractFileExt(id).isEmpty() ? id + QStringLiteral(".xml") : id;
    QString folder = params->DefaultFolder();
    if (folder.contains(u'%')) {
        IPtr<THbFileNameMacroResolver> r(new THbFileNameMacroResolver);
        r->DefineDefaultFolder(folder);
        folder = r->ExpandFileNameValue(folder);
    }
    // An empty folder gets no delimiter; otherwise the path would begin at the root.
    if (!folder.isEmpty() && !IsPathDelimiter(folder.back()))
        folder += u'\\';
    return NativePath(folder + name);
}

void THbObjectStoreToFile::Load()
{
    const QString f = FileName();
    // A missing file is no error: the document is left untouched.
    if (QFileInfo(f).isFile())
        THbXMLSerializer::LoadDocument(*XML, LoadFileBytes(f));
}

void THbObjectStoreToFile::Save()
{
    const QString f = FileName();
    QDir().mkpath(QFileInfo(f).absolutePath());
    SaveFileAtomic(f, THbXMLSerializer::SaveDocument(*XML));
    // Without this, a node deleted and then saved again under the same id would lose its new file
    // at the next SaveStart. It comes after the write, so a failed write leaves the deletion
    // queued.
    FDeleteInfo.removeAll(f);
}

void THbObjectStoreToFile::Delete()
{
    // Must come before FileName, which would give the node a fresh id.
    if (ObjectParams->ID().isEmpty())
        return;
    // The path is fixed now, so a later change of folder or id does not redirect the deletion.
    const QString f = FileName();
    if (!FDeleteInfo.contains(f))
        FDeleteInfo.append(f);
}

void THbObjectStoreToFile::ExecuteDeletes()
{
    while (!FDeleteInfo.isEmpty()) {
        const QString f = FDeleteInfo.first();
        if (QFileInfo::exists(f) && !QFile::remove(f))
            throw EObjectStoreError(QStringLiteral("Wystąpił błąd podczas usuwania pliku: %s"), {f});
        // Dropped only after success. If the second of three files cannot be removed, the first is
        // gone and the other two wait for the next attempt. A file that no longer exists counts as
        // removed.
        FDeleteInfo.removeFirst();
    }
}

// ---------------------------------------------------------------- database store

QString HbStoreSqlForExecution(const QString& sql)
{
    static const QRegularExpression into(QStringLiteral("\\{\\s*into\\s+[^}]*\\}"), QRegularExpression::CaseInsensitiveOption);
    QString s = sql;
    // For example "returning o_id {into :id}" becomes "returning o_id". Save does this before
    // parsing, so the :id inside the braces is not taken for an input parameter.
    s.replace(into, QString());
    return s.trimmed();
}

THbStoreObjectADParams* THbObjectStoreAD::Params() const
{
    return static_cast<THbStoreObjectADParams*>(StoreParams);
}

void THbObjectStoreAD::Load()
{
    if (ObjectParams->ID().isEmpty())
        return;
    TSqlQuery q;
    q.SetConnection(Params()->Connection());
    q.SetSQL(Params()->SQLLoad());
    q.ParamByName(QStringLiteral("ID")).SetAsString(ObjectParams->ID());
    q.Open();
    QByteArray bytes;
    // Tells a missing row, which leaves the document untouched, from a row with an empty value,
    // which is still passed to LoadDocument.
    bool found = !q.Eof();
    if (found)
        bytes = q.FieldByName(Params()->FieldNameValue())->AsBytes();
    q.Close();
    if (found)
        THbXMLSerializer::LoadDocument(*XML, bytes);
}

void THbObjectStoreAD::Save()
{
    // run directly: a statement with RETURNING gives one row, read once
    TSqlConnection* c = Params()->Connection();
    TParsedSql parsed = ParseSqlParams(HbStoreSqlForExecution(Params()->SQLSave()));
    QSqlQuery q(c->Db());
    if (!q.prepare(parsed.Sql))
        throw EDatabaseError(q.lastError().text());
    const QString& id = ObjectParams->ID();
    int64_t n = 0;
    // An empty id is bound as a null integer, "17" as the number 17, and other text as a string.
    QVariant idValue = id.isEmpty() ? QVariant(QMetaType(QMetaType::LongLong))
                                    : TryStrToInt64(id, n) ? QVariant(qlonglong(n)) : QVariant(id);
    const QByteArray value = THbXMLSerializer::SaveDocument(*XML);
    // Values are bound by position, following the order of the parsed names. A name other than ID
    // or VALUE stops the save instead of going in unbound.
    for (int i = 0; i < parsed.Names.size(); ++i) {
        const QString& name = parsed.Names[i];
        if (SameText(name, QStringLiteral("ID")))
            q.bindValue(i, idValue);
        else if (SameText(name, QStringLiteral("VALUE")))
            q.bindValue(i, value);
        else
            throw EDatabaseError(QStringLiteral("Parameter '%s' not found"), {name});
    }
    if (!q.exec())
        throw EDatabaseError(q.lastError().text());
    // The first returned column becomes the node's id, so a new node's next save addresses the
    // same row. A statement that returns no rows leaves the id unchanged.
    if (q.isSelect() && q.next())
        ObjectParams->SetID(q.value(0).toString());
    q.finish();
}

void THbObjectStoreAD::Delete()
{
    if (ObjectParams->ID().isEmpty())
        return;
    FDeleteInfo.append(StrToInt64(ObjectParams->ID()));
}

void THbObjectStoreAD::ExecuteDeletes()
{
    if (FDeleteInfo.isEmpty())
        return;
    TSqlQuery q;
    q.SetConnection(Params()->Connection());
    q.SetSQL(Params()->SQLDelete());
    // The list is not emptied here: a rollback brings the rows back, so the ids must stay queued
    // for the next SaveStart. SaveCommit clears them.
    for (int64_t id : FDeleteInfo) {
        q.ParamByName(QStringLiteral("id")).SetAsLargeInt(id);
        q.ExecSQL();
    }
}

void THbObjectStoreAD::SaveStart()
{
    TSqlConnection* c = Params()->Connection();
    // Started before the deletions, so they are undone together with the saves.
    c->StartTransaction();
    ExecuteDeletes();
}

void THbObjectStoreAD::SaveCommit()
{
    TSqlConnection* c = Params()->Connection();
    if (c->InTransaction())
        c->Commit();
    // Reached only if the commit did not throw.
    FDeleteInfo.clear();
}

void THbObjectStoreAD::SaveException(const Exception*)
{
    TSqlConnection* c = Params()->Connection();
    // FDeleteInfo is left alone, so the undone deletions run again in the next round.
    if (c->InTransaction())
        c->Rollback();
}

// ---------------------------------------------------------------- registration

void RegisterHbObjectStoreTypes()
{
    ClassRegistrar<TCustomHbOptionsStoreParams>(false);
    // ParamsName is read through OwnParamsName; the effective name would write inherited names
    // into each node and cut them off from the parent.
    ClassRegistrar<THbObjectStoreToFileObjectParams>()
        .Property<QString>("ID", &TCustomHbOptionsStoreParams::ID, &TCustomHbOptionsStoreParams::SetID)
        .Property<QString>("ParamsName", &TCustomHbOptionsStoreParams::OwnParamsName,
                           &TCustomHbOptionsStoreParams::SetParamsName)
        .StoredIf([](const THbObjectStoreToFileObjectParams* p) { return p->ParamsNameStored(); });
    // ParamsName is not published for database nodes, only the id.
    ClassRegistrar<THbObjectStoreADObjectParams>().Property<QString>("ID", &TCustomHbOptionsStoreParams::ID,
                                                                     &TCustomHbOptionsStoreParams::SetID);
    ClassRegistrar<THbStoreObjectToFileParams>().Property<QString>("DefaultFolder", &THbStoreObjectToFileParams::DefaultFolder,
                                                                   &THbStoreObjectToFileParams::SetDefaultFolder);
    ClassRegistrar<THbStoreObjectADParams>()
        .Property<QString>("ConnectionName", &THbStoreObjectADParams::ConnectionName, &THbStoreObjectADParams::SetConnectionName)
        .Property<QString>("FieldNameValue", &THbStoreObjectADParams::FieldNameValue, &THbStoreObjectADParams::SetFieldNameValue)
        .Property<QString>("SQLDelete", &THbStoreObjectADParams::SQLDelete, &THbStoreObjectADParams::SetSQLDelete)
        .Property<QString>("SQLLoad", &THbStoreObjectADParams::SQLLoad, &THbStoreObjectADParams::SetSQLLoad)
        .Property<QString>("SQLSave", &THbStoreObjectADParams::SQLSave, &THbStoreObjectADParams::SetSQLSave);
    ClassRegistrar<THbStoreObjectParamsItem>()
        .Property<QString>("Name", &THbStoreObjectParamsItem::Name, &THbStoreObjectParamsItem::SetName)
        .Property<QString>("ParamsClassName", &THbStoreObjectParamsItem::ParamsClassName,
                           &THbStoreObjectParamsItem::SetParamsClassName)
        .Property<THbStoreObjectParams*>("Params", &THbStoreObjectParamsItem::Params, &THbStoreObjectParamsItem::SetParams);
    ClassRegistrar<THbObjectStoreParamsCollection>();
    // Each kind of store is registered twice under one caption: its per-node class in one list and
    // its per-store class in the other. A new kind needs both entries, and a
    // StoreObjectParamsClass that links them.
    RegisterSelectedClass(HbObjectStoreParamsClassListId, THbObjectStoreToFileObjectParams::StaticClass(), QStringLiteral("Plik XML"));
    RegisterSelectedClass(HbStoreParamsClassListId, THbStoreObjectToFileParams::StaticClass(), QStringLiteral("Plik XML"));
    RegisterSelectedClass(HbObjectStoreParamsClassListId, THbObjectStoreADObjectParams::StaticClass(),
                          QStringLiteral("Komponenty AnyDAC"));
    RegisterSelectedClass(HbStoreParamsClassListId, THbStoreObjectADParams::StaticClass(), QStringLiteral("Komponenty AnyDAC"));
}
