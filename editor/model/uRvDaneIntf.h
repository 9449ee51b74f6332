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
