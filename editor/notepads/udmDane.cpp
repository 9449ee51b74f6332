/*
 * Keeps the database connection and one in-memory table of notepad entries, loaded on first
 * request. Callers get cursors that share the table's rows and its cache of changes; a save writes
 * the cached changes in one transaction and then forgets them, or undoes them in memory when a
 * write fails. Methods that need the database connect on demand. A broken link closes the
 * connection and marks the module off-line, while the refresh object is kept so that the next
 * connect can serve what changed meanwhile.
 */
#include "editor/notepads/udmDane.h"

#include "editor/notepads/uDaneOdswiezanie.h"
#include "editor/notepads/uRvDbScript.h"
#include "framework/HbADIntf.h"
#include "framework/HbADConnManagerIniFile.h"
#include "framework/HbProcesses.h"
#include "framework/HbFileUtils.h"
#include "framework/uCommonOpcjeObj.h"
#include "platform/db/FirebirdEmbedded.h"
#include "platform/di/Container.h"
#include "platform/os/KnownFolders.h"
#include "platform/rtl/IniFiles.h"

#include <QFileInfo>
#include <QSqlDriver>

namespace {

const QString SDefinition = QStringLiteral("LP");
const QString SNotatniki = QStringLiteral("adqNotatniki");
constexpr qint64 IscNoPriv = 335544352;
constexpr qint64 IscLockConflict = 335544345;
// Qt's Firebird driver starts waiting transactions: a second locker waits
// for the holder and then fails with an update conflict, which is the same
// lock held by another instance.
constexpr qint64 IscUpdateConflict = 335544451;
// A wait for the holder that ran out of the connection's lock time-out.
constexpr qint64 IscLockTimeout = 335544510;

// Without a registered process the definitions stay as they are.
void PrepareConnectionParams()
{
    if (auto p = ServiceLocator::TryGetService<IHbAsceticProcess>(HbDbConnectionManagerPrepareRv))
        p->Execute();
}

// A missing definition and a missing value look the same to callers: both are empty.
QString DefValue(const QString& key)
{
    const THbConnectionDef* d = THbConnectionDefs::Instance().Find(SDefinition);
    return d ? d->Value(key) : QString();
}

// The engine's codes of a link to a server that broke (network errors,
// the server shut down).
bool IsLinkLost(const Exception& e)
{
    // The engine's error may sit inside a wrapping one, as Connect and SaveToDataBase make them,
    // so the whole chain of causes is searched.
    for (const Exception* x = &e; x; x = x->InnerException().get()) {
        if (const auto* n = dynamic_cast<const ESqlNativeError*>(x)) {
            for (qint64 code : {335544721LL, 335544726LL, 335544727LL, 335544741LL, 335544856LL})
                if (n->HasStatus(code))
                    return true;
        }
    }
    return false;
}

const QStringList KEditable = {QStringLiteral("n_nazwa"), QStringLiteral("n_dane"), QStringLiteral("n_aktywny")};

} // namespace

ERvNotatnikZmieniony RvNotatnikZmienionyError(const QString& name)
{
    return ERvNotatnikZmieniony(QStringLiteral("Pozycja notatnika \"%s\" została w tym czasie zmieniona na innym "
                                               "stanowisku. Zapis przerwano: otwórz notatnik ponownie, aby zobaczyć "
                                               "jej obecną treść."),
                                {name});
}

// A missing ini file, a missing key and an empty value all lead to the fallback, so the result is
// never empty.
QString RvAdminPassword()
{
    const QString ini = FindFileCaseInsensitive(AppDir() + u'/' + CarvantisIniName);
    const QString fallback = QStringLiteral("plumbrook");
    if (!QFileInfo(ini).isFile())
        return fallback;
    const QString value = TMemIniFile(ini).ReadString(QStringLiteral("Rv"), QStringLiteral("HasloAdministratora"), QString());
    return value.isEmpty() ? fallback : value;
}

QString RvNotatnikiSchemaScript() { return AppDir() + QStringLiteral("/rv-v5.sql"); }

// ---------------------------------------------------------------- cached rows

struct TRvNotepadCache {
    // A row has at most one change in the list: an edited insert stays an insert, further updates
    // keep the first one's original, and a delete replaces an update.
    enum Kind { Insert, Update, Delete };
    struct Change {
        Kind kind;
        quint64 recordId;      // row of the store
        Variant key;           // n_id at the time of the change
        TRecordPtr original;   // the row before the first change (updates, deletes)
    };
    QList<Change> changes;
    // The next entry id (the generator of the database), given to a new
    // row when it is posted so that its user knows it at once.
    std::function<Variant()> newId;
    bool refreshing = false;  // rows changed by a refresh are not cached
    int Find(quint64 recordId) const
    {
        for (int i = 0; i < changes.size(); ++i)
            if (changes[i].recordId == recordId)
                return i;
        return -1;
    }
};

TRvNotepadTable::TRvNotepadTable(TComponent* owner) : TMemTable(owner), FCache(std::make_shared<TRvNotepadCache>()) {}

TRvNotepadTable::~TRvNotepadTable() = default;

// The cache is shared along with the rows: a change posted through one cursor counts for all of
// them, and saving through one saves the changes of all.
void TRvNotepadTable::CloneFrom(TRvNotepadTable* source)
{
    CloneCursor(source);
    FCache = source->FCache;
}

int TRvNotepadTable::ChangeCount() const { return int(FCache->changes.size()); }

// Looks up by the store's record id, not by n_id, as the record id identifies a row whatever its
// fields hold. Null when the row is gone.
static TRecordPtr FindStored(const std::shared_ptr<TRowStore>& store, quint64 id)
{
    if (!store)
        return nullptr;
    for (const TRecordPtr& r : store->Rows)
        if (r->Id == id)
            return r;
    return nullptr;
}

void TRvNotepadTable::InternalPost(TRecordBuffer& record, bool inserting)
{
    TMemTable::InternalPost(record, inserting);
    if (FCache->refreshing)
        return;
    if (inserting) {
        TField* fId = FieldByName(QStringLiteral("n_id"));
        // An id the caller has set is kept. Otherwise the generator is asked, which may connect to
        // the database, so posting a new row can fail with a connection error.
        if (fId->IsNull() && FCache->newId)
            fId->SetValue(FCache->newId());
        // The cache finds the row by its record id later, so the record must have one before the
        // change is filed.
        if (record.Id == 0)
            record.Id = Store()->NextId++;
        FCache->changes.append({TRvNotepadCache::Insert, record.Id, Variant::Null(), nullptr});
        return;
    }
    if (FCache->Find(record.Id) >= 0)
        return;  // an insert or an update already cached
    TRecordPtr stored = FindStored(Store(), record.Id);
    // A copy, not the shared pointer: the stored row goes on changing, while the cache must keep
    // the values as they were read, both for undoing and for the comparison in ApplyUpdates.
    auto original = stored ? std::make_shared<TRecordBuffer>(*stored) : nullptr;
    FCache->changes.append({TRvNotepadCache::Update, record.Id,
                            original ? RecordValue(*original, FieldByName(QStringLiteral("n_id"))) : Variant::Null(),
                            original});
}

// What is cached depends on the row's history: a row inserted here leaves no trace, an updated one
// becomes a delete with the update's original, and an untouched one becomes a delete with the row
// as it is now.
void TRvNotepadTable::InternalDelete(TRecordBuffer& record)
{
    TMemTable::InternalDelete(record);
    if (FCache->refreshing)
        return;
    const int i = FCache->Find(record.Id);
    if (i >= 0 && FCache->changes[i].kind == TRvNotepadCache::Insert) {
        FCache->changes.removeAt(i);  // never written: nothing to delete
        return;
    }
    // After an update the original is the row before that update, so undoing the delete also
    // undoes the edit.
    TRecordPtr original = i >= 0 ? FCache->changes[i].original : std::make_shared<TRecordBuffer>(record);
    if (i >= 0)
        FCache->changes.removeAt(i);
    FCache->changes.append({TRvNotepadCache::Delete, record.Id,
                            RecordValue(*original, FieldByName(QStringLiteral("n_id"))), original});
}

// Writes the changes in the order they were made and leaves the cache as it is, so that the caller
// can still choose between CommitUpdates and CancelUpdates. An error stops it midway; the caller's
// transaction has to take back the statements already run.
void TRvNotepadTable::ApplyUpdates(TSqlConnection* connection)
{
    TField* fId = FieldByName(QStringLiteral("n_id"));
    TField* fNazwa = FieldByName(QStringLiteral("n_nazwa"));
    TField* fDane = FieldByName(QStringLiteral("n_dane"));
    TField* fAktywny = FieldByName(QStringLiteral("n_aktywny"));
    TField* fDocId = FieldByName(QStringLiteral("n_doc_id"));
    for (const TRvNotepadCache::Change& c : FCache->changes) {
        if (c.kind == TRvNotepadCache::Delete) {
            connection->ExecSQL(QStringLiteral("delete from v_notatniki where n_id = :n_id"), {c.key});
            continue;
        }
        // A refresh can remove a row without touching the cache; its change then has no values to
        // write and is passed over.
        TRecordPtr r = FindStored(Store(), c.recordId);
        if (!r)
            continue;
        if (c.kind == TRvNotepadCache::Insert) {
            connection->ExecSQL(QStringLiteral("insert into v_notatniki (n_id, n_nazwa, n_dane, n_aktywny, n_doc_id) "
                                               "values (:n_id, :n_nazwa, :n_dane, :n_aktywny, :n_doc_id)"),
                                {RecordValue(*r, fId), RecordValue(*r, fNazwa), RecordValue(*r, fDane),
                                 RecordValue(*r, fAktywny), RecordValue(*r, fDocId)});
        } else {
            // the row as this workstation read it, else another one stored it
            // meanwhile and writing over it would lose that without a word
            if (c.original) {
                TSqlQuery now;
                now.SetConnection(connection);
                now.SetSQL(QStringLiteral("select n_dane from v_notatniki where n_id = :id"));
                now.ParamByName(QStringLiteral("id")).Value = c.key;
                now.Open();
                // An unset value counts as empty bytes, so null and empty content are not taken
                // for a conflict.
                const Variant was = RecordValue(*c.original, fDane);
                if (!now.IsEmpty() && now.FieldByName(QStringLiteral("n_dane"))->AsBytes() !=
                                          (was.IsClear() ? QByteArray() : was.ToAnsiString()))
                    throw RvNotatnikZmienionyError(RecordValue(*c.original, fNazwa).ToString());
            }
            // The row is addressed by the key cached with the change. The kind, n_doc_id, is not
            // among the columns an update writes.
            connection->ExecSQL(QStringLiteral("update v_notatniki set n_nazwa = :n_nazwa, n_dane = :n_dane, "
                                               "n_aktywny = :n_aktywny where n_id = :n_id"),
                                {RecordValue(*r, fNazwa), RecordValue(*r, fDane), RecordValue(*r, fAktywny), c.key});
        }
    }
}

// Only forgets the changes, so it belongs after a successful commit: from then on CancelUpdates
// has nothing to restore.
void TRvNotepadTable::CommitUpdates() { FCache->changes.clear(); }

// Takes the shared rows back to their state before the cached changes, for each cursor on them,
// without going to the database.
void TRvNotepadTable::CancelUpdates()
{
    auto store = Store();
    if (!store) {
        FCache->changes.clear();
        return;
    }
    // undone from the last change back
    for (int i = FCache->changes.size() - 1; i >= 0; --i) {
        const TRvNotepadCache::Change& c = FCache->changes[i];
        if (c.kind == TRvNotepadCache::Insert) {
            for (int k = 0; k < store->Rows.size(); ++k)
                if (store->Rows[k]->Id == c.recordId) {
                    store->Rows.removeAt(k);
                    break;
                }
        } else if (c.kind == TRvNotepadCache::Update) {
            // Only the values are put back; the record and its id stay, so the row keeps its place
            // in the store.
            if (TRecordPtr r = FindStored(store, c.recordId); r && c.original)
                r->Values = c.original->Values;
        } else if (c.original && !FindStored(store, c.recordId)) {
            // A restored row goes to the end of the store, not to its former place.
            store->Rows.append(std::make_shared<TRecordBuffer>(*c.original));
        }
    }
    FCache->changes.clear();
    // The rows were changed directly, past Post and Delete, so the version has to be raised and
    // the change announced for cursors to notice.
    ++store->Version;
    StoreChanged();
}

// Brings one row in line with the database: gone there, it is deleted here; held here, it is
// overwritten; new, it is appended only when add is set. The query is opened first, so a failing
// database leaves the table untouched.
void TRvNotepadTable::RefreshRecord(TSqlConnection* connection, const Variant& id, bool add, const QString& keyField)
{
    TSqlQuery q;
    q.SetConnection(connection);
    q.SetSQL(QStringLiteral("select * from v_notatniki where n_id = :id"));
    q.ParamByName(QStringLiteral("id")).Value = id;
    q.Open();
    // A pending edit is ended before the flag goes up, so that what it posts is still cached as a
    // user's change.
    CheckBrowseMode();
    const TBookmark keep = Bookmark();
    FCache->refreshing = true;
    try {
        const bool held = Locate(keyField, id);
        if (q.IsEmpty()) {
            if (held)
                Delete();
        } else if (held || add) {
            if (held)
                Edit();
            else
                Append();
            // Fields are matched by name: columns the table lacks are ignored, and fields the
            // query lacks keep their values.
            for (TField* f : FieldList())
                if (TField* src = q.FindField(f->FieldName()))
                    f->SetValue(src->Value());
            Post();
        }
    } catch (...) {
        // The half-done edit is dropped while the flag is still up; left open, it could be posted
        // later and cached as a user's change.
        if (State() != dsBrowse)
            Cancel();
        FCache->refreshing = false;
        throw;
    }
    FCache->refreshing = false;
    // The row the cursor stood on may be the one just deleted, so the bookmark is checked before
    // going back.
    if (!keep.isEmpty() && BookmarkValid(keep))
        GotoBookmark(keep);
}

void TRvNotepadTable::LoadFrom(TSqlConnection* connection)
{
    TSqlQuery q;
    q.SetConnection(connection);
    q.SetSQL(QStringLiteral("select * from v_notatniki"));
    q.Open();
    // Closed only after the query has opened, so a failed select leaves the rows loaded earlier in
    // place.
    Close();
    FieldDefs().Clear();
    for (TField* f : q.FieldList()) {
        // Memo columns are kept as blobs, declared with size 0; other types keep their size. Names
        // go to lower case because Firebird reports unquoted ones in capitals.
        const TFieldType t = f->DataType() == ftWideMemo || f->DataType() == ftMemo ? ftBlob : f->DataType();
        FieldDefs().Add(f->FieldName().toLower(), t, t == ftBlob ? 0 : f->Size());
    }
    CreateDataSet();
    CopyDataSet(&q, false);
    // Loaded rows are what the database holds, so neither they nor older changes may remain in the
    // cache as something to save.
    FCache->changes.clear();
}

// ---------------------------------------------------------------- module

template <class F>
decltype(auto) TdmDane::Guarded(F&& work)
{
    // The result of the work is passed through. An error that means a broken link takes the module
    // off-line and comes out as EConnectError with its cause inside; other errors pass unchanged,
    // as does an EConnectError, which already has that form.
    try {
        return work();
    } catch (const EConnectError&) {
        throw;
    } catch (const Exception& e) {
        if (!LinkLost(e))
            throw;
        EConnectError error(QStringLiteral("Podczas łączenia z bazą danych wystąpił błąd:\r%s"), {e.Message()});
        error.SetInnerException(e.Clone());
        throw error;
    }
}


TdmDane::TdmDane(TComponent* owner) : TComponent(owner)
{
    FNotatniki = new TRvNotepadTable(this);
    // GetDataSetCopy finds the table by this name among the owned components.
    FNotatniki->SetName(SNotatniki);
    // The function holds this module and is reached from each cursor sharing the cache, so cursors
    // must not post new rows once the module is gone.
    FNotatniki->Cache()->newId = [this] {
        Connect();
        return Guarded([&] {
            TSqlQuery q;
            q.SetConnection(FConnection.get());
            // Firebird's generators stand outside transactions: a number drawn for a row that is
            // never saved is not given back, so gaps in the ids are normal.
            q.SetSQL(QStringLiteral("select gen_id(g_notatniki, 1) as n_id from rdb$database"));
            q.Open();
            return q.FieldByName(QStringLiteral("n_id"))->Value();
        });
    };
}

TdmDane::~TdmDane()
{
    // The listener is taken off while its connection still exists.
    if (FDataRefresh)
        FDataRefresh->Unregister();
    FDataRefresh.reset();
    FConnection.reset();
}

bool TdmDane::Connected() const { return FConnection && FConnection->Connected(); }

bool TdmDane::ConnectionLocal() const
{
    if (!THbConnectionDefs::Instance().Exists(SDefinition))
        PrepareConnectionParams();
    // Anything but TCPIP counts as local, including a definition without a protocol.
    return DefValue(QStringLiteral("Protocol")).compare(QStringLiteral("TCPIP"), Qt::CaseInsensitive) != 0;
}

QString TdmDane::DatabaseFileName() const
{
    if (!THbConnectionDefs::Instance().Exists(SDefinition))
        PrepareConnectionParams();
    return DefValue(QStringLiteral("Database"));
}

void TdmDane::CreateLocalDatabase()
{
    const QString file = NativePath(DefValue(QStringLiteral("Database")));
    // Acts only for a local database whose file is named but not there yet, and only with a schema
    // script at hand; otherwise it returns quietly and opening the connection decides.
    if (file.isEmpty() || !ConnectionLocal() || QFileInfo::exists(file) || !QFileInfo(SchemaScript).isFile())
        return;
    // a new database is made whole: a failed script leaves no half-made file
    const QString part = file + QStringLiteral(".tworzenie");
    // An interrupted attempt may have left its partial file behind.
    QFile::remove(part);
    FirebirdEmbedded::CreateDatabase(part);
    try {
        TSqlConnection c;
        c.DriverName = QStringLiteral("FB");
        c.Database = part;
        c.UserName = FirebirdEmbedded::UserName();
        c.CharacterSet = QStringLiteral("UTF8");
        c.Open();
        RvDbRunScript(&c, SchemaScript);
        c.Close();
    } catch (...) {
        QFile::remove(part);
        throw;
    }
    // QFile::rename does not overwrite: if the file has appeared meanwhile, that one stays, the
    // new one is removed and the caller gets an error.
    if (!QFile::rename(part, file)) {
        QFile::remove(part);
        throw EDatabaseError(QStringLiteral("Cannot create database %s"), {file});
    }
}

// Opens a connection from the definition, as the ordinary user or as administrator. The old one is
// closed first, so after a failure the module has no connection at all.
void TdmDane::OpenConnection(bool asDba)
{
    // only the definition's current parameters apply
    FConnection.reset();
    std::unique_ptr<TSqlConnection> c(CreateDefinedConnection(SDefinition));
    const QString role = DefValue(QStringLiteral("RoleName"));
    if (asDba) {
        c->UserName = FirebirdEmbedded::UserName();
        if (ConnectionLocal()) {
            c->Password = AdminPassword;
        } else if (IPtr<IRvDbAdminLogin> login = ServiceLocator::TryGetService<IRvDbAdminLogin>()) {
            // on a server the administrator types the password
            QString user = c->UserName, password;
            // Declining the login ends the attempt with a silent abort, not with an error message.
            if (!login->Execute(user, password))
                throw EAbort();
            c->UserName = user;
            c->Password = password;
        } else {
            c->Password = DefValue(QStringLiteral("Password"));
        }
    } else if (c->QtDriver() == QLatin1String("QIBASE")) {
        // an embedded engine checks no password but grants by user and role
        const QString user = DefValue(QStringLiteral("User_Name"));
        if (!user.isEmpty())
            c->UserName = user;
    }
    if (!asDba && !role.isEmpty() && c->QtDriver() == QLatin1String("QIBASE")) {
        // The role is added behind options already there: "A=1" becomes
        // "A=1;ISC_DPB_SQL_ROLE_NAME=" and the role.
        c->ConnectOptions = (c->ConnectOptions.isEmpty() ? QString() : c->ConnectOptions + u';') +
                            QStringLiteral("ISC_DPB_SQL_ROLE_NAME=") + role;
    }
    c->Open();
    // Stored only once open, so a failed attempt is never seen as the module's connection.
    FConnection = std::move(c);
}

// Both a question and an action: when the cause is a broken link, the connection is closed and the
// module marked off-line before true is returned. In administrator mode it returns false and
// leaves the connection alone.
bool TdmDane::LinkLost(const Exception& cause)
{
    if (!FConnection || FSysDBAMode || !IsLinkLost(cause))
        return false;
    if (!FConnection->Connected())
        return true;  // already off-line
    // the listener goes with the link; the refresh keeps what it served, so
    // the next connect catches up from there
    try {
        BeforeDisconnect();
    } catch (const Exception&) {
        // the server is gone: there is nothing to tell it
    }
    FConnection->Close();
    // The mark lets GetDataSetCopy reconnect although the rows are already loaded.
    FOffLine = true;
    return true;
}

void TdmDane::Connect()
{
    // Cheap when connected, so methods simply call it before they touch FConnection.
    if (Connected())
        return;
    // Comes first because creating the local file already reads the database name from the
    // definition.
    PrepareConnectionParams();
    try {
        CreateLocalDatabase();
        OpenConnection(false);
    } catch (const Exception& e) {
        EConnectError error(QStringLiteral("Podczas łączenia z bazą danych wystąpił błąd:\r%s"), {e.Message()});
        error.SetInnerException(e.Clone());
        throw error;
    }
    FOffLine = false;
    AfterConnect();
}

void TdmDane::AfterConnect()
{
    if (FSysDBAMode)
        return;
    const bool local = ConnectionLocal();
    // The refresh object outlives an off-line spell and is replaced only when the definition has
    // changed between local and server. Its count is saved first, as it goes with the object.
    if (FDataRefresh && (dynamic_cast<TDataRefreshLocal*>(FDataRefresh.get()) != nullptr) != local) {
        FServedBefore += FDataRefresh->ServedRows();
        FDataRefresh.reset();
    }
    if (!FDataRefresh) {
        if (local)
            FDataRefresh = std::make_unique<TDataRefreshLocal>();
        else
            FDataRefresh = std::make_unique<TDataRefreshRemote>();
    }
    // Each connect makes a new connection object, so the refresh must be given it before it
    // registers.
    FDataRefresh->SetConnection(FConnection.get());
    FDataRefresh->SetDataSets({FNotatniki});
    FDataRefresh->Register();
}

// Administrator mode makes no listener of its own on connecting, so leaving it only drops the
// mode.
void TdmDane::BeforeDisconnect()
{
    if (FSysDBAMode)
        FSysDBAMode = false;
    else if (FDataRefresh)
        FDataRefresh->Unregister();
}

// Replaces whatever connection was open. When opening fails or the login is declined, the mode is
// dropped again, no connection is left and the error goes on to the caller.
void TdmDane::ConnectAsDBA()
{
    PrepareConnectionParams();
    FSysDBAMode = true;
    try {
        OpenConnection(true);
    } catch (...) {
        FSysDBAMode = false;
        PrepareConnectionParams();
        throw;
    }
    PrepareConnectionParams();
}

// Unlike OffLine, this gives up the refresh object and the connection themselves; only the count
// of served rows is carried over.
void TdmDane::Disconnect()
{
    if (FConnection && FConnection->Connected())
        BeforeDisconnect();
    // the refresh listens on the connection: it goes before it
    if (FDataRefresh)
        FServedBefore += FDataRefresh->ServedRows();
    FDataRefresh.reset();
    FConnection.reset();
    FSysDBAMode = false;
}

// Starts a transaction of its own, so code that may already run inside one checks InTransaction
// first, as SaveToDataBase does.
void TdmDane::ExecuteInTransaction(const std::function<void()>& execute)
{
    Connect();
    FConnection->StartTransaction();
    try {
        execute();
        FConnection->Commit();
    } catch (...) {
        // The work may have closed the connection itself, as ExecuteSQL does on a broken link;
        // then there is no transaction left to roll back.
        if (FConnection && FConnection->InTransaction()) {
            try {
                FConnection->Rollback();
            } catch (const Exception&) {
                // a link gone has rolled back on the server: the first error counts
            }
        }
        throw;
    }
}

void TdmDane::ExecuteSQL(const QString& sql)
{
    Connect();
    Guarded([&] { FConnection->ExecSQL(sql); });
}

void TdmDane::ExecuteSQL(const QString& sql, const QList<Variant>& params)
{
    Connect();
    Guarded([&] { FConnection->ExecSQL(sql, params); });
}

// The table is loaded on the first request; later ones only add a cursor on the same rows. The
// caller owns the cursor returned.
TDataSet* TdmDane::GetDataSetCopy(const QString& name)
{
    auto* source = dynamic_cast<TRvNotepadTable*>(FindComponent(name));
    if (!source)
        throw Exception(QStringLiteral("Nie znaleziono źródła danych o nazwie: %s"), {name});
    if (!source->Active()) {
        Connect();
        Guarded([&] { source->LoadFrom(FConnection.get()); });
    } else if (!Connected() && FOffLine) {
        // back after the link broke: what others changed meanwhile is served
        // by the connect
        Connect();
    }
    auto* copy = new TRvNotepadTable();
    try {
        copy->CloneFrom(source);
    } catch (...) {
        delete copy;
        throw;
    }
    return copy;
}

int TdmDane::GetVersion()
{
    Connect();
    try {
        TSqlQuery q;
        q.SetConnection(FConnection.get());
        q.SetSQL(QStringLiteral("select max(w_wersja) as wersja from t_wersja"));
        q.Open();
        const Variant v = q.FieldByName(QStringLiteral("wersja"))->Value();
        // An empty version table gives 0, while the IscNoPriv error below gives 1.
        return v.IsClear() ? 0 : v.ToInt();
    } catch (const ESqlNativeError& e) {
        if (e.HasStatus(IscNoPriv))
            return 1;
        throw;
    }
}

void TdmDane::LockVersion()
{
    // Firebird holds record locks until the transaction ends, so the lock lasts only when this is
    // called inside ExecuteInTransaction, together with the work it protects.
    Connect();
    try {
        // Qt's driver never fetches a "select ... for update with lock" (it
        // takes it for no select), so no row would be locked: an update of
        // the rows in place takes the same record locks.
        FConnection->ExecSQL(QStringLiteral("update t_wersja set w_wersja = w_wersja"));
    } catch (const ESqlNativeError& e) {
        if (e.HasStatus(IscLockConflict) || e.HasStatus(IscUpdateConflict) || e.HasStatus(IscLockTimeout))
            throw HbException(QStringLiteral("Nie udało się nałożyć blokady. Sprawdź czy inna instancja programu nie "
                                             "wykonuje konwersji bazy danych."));
        // any other engine error is raised too: a conversion never runs unlocked
        throw;
    }
}

// The loaded rows and the refresh object stay, so open cursors can still be read and the next
// connect catches up.
void TdmDane::OffLine()
{
    if (!Connected())
        return;
    BeforeDisconnect();
    FConnection->Close();
    FOffLine = true;
}

void TdmDane::OnLine()
{
    // Acts only after OffLine or a broken link; it does not open a first connection.
    if (!FOffLine)
        return;
    FOffLine = false;
    Connect();
}

// The caller owns the query. It works on the module's connection, so it is to be used up before
// that connection is closed or replaced.
TDataSet* TdmDane::QueryData(const QString& sql)
{
    Connect();
    auto* q = new TSqlQuery();
    q->SetConnection(FConnection.get());
    q->SetSQL(sql);
    try {
        Guarded([&] { q->Open(); });
    } catch (...) {
        delete q;
        throw;
    }
    return q;
}

void TdmDane::SaveToDataBase(TDataSet* dataSet)
{
    auto* table = dynamic_cast<TRvNotepadTable*>(dataSet);
    if (!table)
        throw HbException(QStringLiteral("Podczas zapisu notatnika do bazy danych wystąpiły błędy."));
    // A pending edit is ended first, so that it counts among the changes.
    table->CheckBrowseMode();
    if (table->ChangeCount() == 0)
        return;
    auto apply = [&] {
        try {
            table->ApplyUpdates(FConnection.get());
        } catch (const Exception& e) {
            // The undo covers the changes of each cursor sharing the cache, not just those made
            // through this one.
            table->CancelUpdates();
            // a row changed elsewhere is named: the user must know why
            const bool conflict = dynamic_cast<const ERvNotatnikZmieniony*>(&e) != nullptr;
            HbException error(conflict ? QStringLiteral("Podczas zapisu notatnika do bazy danych wystąpiły błędy.\r") +
                                             e.Message()
                                       : QStringLiteral("Podczas zapisu notatnika do bazy danych wystąpiły błędy."));
            error.SetInnerException(e.Clone());
            throw error;
        }
    };
    Connect();
    try {
        // Within a caller's transaction the changes join it, and the commit is left to that
        // caller; otherwise they get a transaction of their own.
        if (FConnection->InTransaction())
            apply();
        else
            ExecuteInTransaction(apply);
    } catch (const Exception& e) {
        // the save's own message; a broken link also takes the connection off-line
        LinkLost(e);
        throw;
    }
    // Reached only when nothing was thrown. After a failed write the changes are already undone;
    // when just the commit fails, they stay cached.
    table->CommitUpdates();
}

// Adds a row and never overwrites one. GetVersion takes the highest, so with 4 and 5 stored it
// gives 5, and storing a lower number changes nothing.
void TdmDane::SetVersion(int version)
{
    ExecuteSQL(QStringLiteral("insert into T_WERSJA (W_WERSJA, W_CZAS) values (:I_W_WERSJA, CURRENT_TIMESTAMP)"),
               {Variant(version)});
}

qint64 TdmDane::ChangesServed() const
{
    // Counts across replaced refresh objects: 5 rows served by a former one and 2 by the present
    // one give 7.
    return FServedBefore + (FDataRefresh ? FDataRefresh->ServedRows() : 0);
}

void TdmDane::Idle()
{
    // an idle turn never connects: off-line it waits for the next use
    if (FDataRefresh && Connected())
        Guarded([&] { FDataRefresh->ServeChanges(); });
}

// ---------------------------------------------------------------- service

TDaneIntf::TDaneIntf() : FDane(new TdmDane()) {}

TDaneIntf::~TDaneIntf() { delete FDane; }

void RegisterDaneIntf()
{
    // A singleton, so all users of IDane share one connection, one set of rows and one cache of
    // changes.
    GlobalContainer().RegisterType<IDane, TDaneIntf>().AsSingleton();
}
