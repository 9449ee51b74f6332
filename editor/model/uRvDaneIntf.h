#pragma once
// The notepad database service: the one gateway to the editor's notepad
// database (the connection definition "LP"). The notepad database module
// implements it and registers it in the service container; processes and
// windows take it from there.
//
// Data sets it hands out belong to the caller.

#include "platform/db/DB.h"
#include "platform/rtti/Interfaces.h"

#include <QString>
#include <functional>

struct IDane : virtual IInterface {
    HB_INTERFACE_NAMED(IDane)
    virtual void ConnectAsDBA() = 0;
    // False when the definition's protocol is TCPIP.
    virtual bool ConnectionLocal() = 0;
    virtual QString DatabaseFileName() = 0;
    virtual void Disconnect() = 0;
    // Commits after the call; rolls back and re-raises on an exception.
    virtual void ExecuteInTransaction(const std::function<void()>& execute) = 0;
    virtual void ExecuteSQL(const QString& sql) = 0;
    // A statement whose ":name" parameters take the values in order (bound,
    // never pasted into the text).
    virtual void ExecuteSQLWithParams(const QString& sql, const QList<Variant>& params)
    {
        if (!params.isEmpty())
            throw EDatabaseError(QStringLiteral("Parameters not supported"));
        ExecuteSQL(sql);
    }
    // A new copy (caller-owned memory table with cached updates) of the
    // module's data set of that name; "Nie znaleziono źródła danych o nazwie:
    // %s" when the module holds none.
    virtual TDataSet* GetDataSetCopy(const QString& name) = 0;
    virtual int GetVersion() = 0;
    virtual void LockVersion() = 0;
    virtual void OffLine() = 0;
    virtual void OnLine() = 0;
    // A new open query (caller-owned, cached updates) over the statement.
    virtual TDataSet* QueryData(const QString& sql) = 0;
    virtual void SaveToDataBase(TDataSet* dataSet) = 0;
    virtual void SetVersion(int version) = 0;
};

// The data module's idle hook: serves what other workstations changed in
// the notepad database (nothing for a local one). The editor calls it on
// every idle pass.
struct IIdleProcess : virtual IInterface {
    HB_INTERFACE_NAMED(IIdleProcess)
    virtual void Idle() = 0;
};

// How many changes of other workstations the idle hook has served so far;
// after it moved the editor broadcasts cmRvNotatnikiZmienione, and windows
// that show notepad entries redraw them.
struct IDataChangesServed : virtual IInterface {
    HB_INTERFACE_NAMED(IDataChangesServed)
    virtual qint64 ChangesServed() = 0;
};
inline constexpr uint32_t cmRvNotatnikiZmienione = 64010;

class TSqlConnection;

// What a refresh process is told of the database it refreshes from: the
// connection and the data sets open over it (neither owned).
struct IConnectionInfo : virtual IInterface {
    HB_INTERFACE_NAMED(IConnectionInfo)
    virtual TSqlConnection* GetConnection() = 0;
    virtual void SetConnection(TSqlConnection* AValue) = 0;
    virtual QList<TDataSet*> GetDataSets() = 0;
    virtual void SetDataSets(const QList<TDataSet*>& AValue) = 0;
};

// One changed row as the change log names it: table, row id, operation
// ("I" insert, "U" update, "D" delete).
struct IDataChangedInfo : virtual IInterface {
    HB_INTERFACE_NAMED(IDataChangedInfo)
    virtual qint64 GetDataId() = 0;
    virtual QString GetDataName() = 0;
    virtual QChar GetOperation() = 0;
    virtual void SetDataId(qint64 AValue) = 0;
    virtual void SetDataName(const QString& AValue) = 0;
    virtual void SetOperation(QChar AValue) = 0;
};
