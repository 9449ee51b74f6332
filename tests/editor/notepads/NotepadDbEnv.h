#pragma once
// A notepad database in a temporary folder, made by the schema script of
// data/db, and the definition "LP" pointing at it.
#include "editor/notepads/uRvDbScript.h"
#include "framework/HbADIntf.h"
#include "platform/db/FirebirdEmbedded.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

inline std::unique_ptr<TSqlConnection> OpenSysdba(const QString& db)
{
    auto c = std::make_unique<TSqlConnection>();
    c->DriverName = QStringLiteral("FB");
    c->Database = db;
    c->UserName = FirebirdEmbedded::UserName();
    c->CharacterSet = QStringLiteral("UTF8");
    c->Open();
    return c;
}

// Makes the database from the script ("rv-v1.sql" or "rv-v5.sql").
inline QString MakeNotepadDb(const QTemporaryDir& dir, const char* script, const QString& name = QStringLiteral("n.fdb"))
{
    const QString db = dir.filePath(name);
    FirebirdEmbedded::CreateDatabase(db);
    auto c = OpenSysdba(db);
    RvDbRunScript(c.get(), QStringLiteral(CARV_DATA_SOURCES "/db/") + QLatin1String(script));
    return db;
}

inline void DefineLP(const QString& db, const QStringList& extra = {})
{
    QStringList params = {QStringLiteral("DriverId=FB"), QStringLiteral("Database=") + db,
                          QStringLiteral("CharacterSet=UTF8")};
    params << extra;
    THbConnectionDefs::Instance().Remove(QStringLiteral("LP"));
    THbConnectionDefs::Instance().Add(QStringLiteral("LP"), params);
}

inline QVariant SqlValue(TSqlConnection& c, const QString& sql)
{
    QSqlQuery q(c.Db());
    if (!q.exec(sql) || !q.next())
        return QVariant();
    return q.value(0);
}
