#pragma once
// Named connection definitions of the data-access layer: a name, a driver id
// and key=value parameters ("Database", "User_Name", "Password", "Server",
// "Port", "CharacterSet"...). Connections are made from them by name.
// A definition may hold a password: it is never logged or shown.

#include "platform/db/SqlQuery.h"
#include "platform/rtl/StringList.h"
#include <QStringList>

struct IHbDbConnectionManager : virtual IInterface {
    HB_INTERFACE_NAMED(IHbDbConnectionManager)
    virtual QString GetSource() = 0;
    virtual void SetSource(const QString& value) = 0;
    virtual void Prepare(const QString& name, const QString& userName, const QString& password) = 0;
};

struct THbConnectionDef {
    QString Name;
    QString DriverId;
    QStringList Params;  // "key=value" lines
    QString Value(const QString& key) const;
};

// The process-wide registry of connection definitions (names compare
// without regard to case).
class THbConnectionDefs {
public:
    static THbConnectionDefs& Instance();
    bool Exists(const QString& name) const;
    const THbConnectionDef* Find(const QString& name) const;
    // A new definition; its driver id is the list's "DriverId" value.
    void Add(const QString& name, const QStringList& params);
    // Each key of the list replaces (or adds) that key of the definition.
    void Modify(const QString& name, const QStringList& params);
    void Remove(const QString& name);
    void Clear();

private:
    QList<THbConnectionDef> FDefs;
};

// A new, closed connection set up from the named definition; the caller
// owns it. Raises EDatabaseError "Connection definition [%s] not found".
// Firebird ("FB") without a server runs embedded: the database file is
// created when missing and opened as SYSDBA.
TSqlConnection* CreateDefinedConnection(const QString& name, TComponent* owner = nullptr);
