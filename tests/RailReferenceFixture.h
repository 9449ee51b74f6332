#pragma once
// Builds the small rail reference database of the tests (an SQLite file)
// from its SQL script and names it in connection definitions.

#include "framework/HbADIntf.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QUuid>

// Creates ADbFile from the script; an error text, empty on success.
inline QString BuildRailReferenceDb(const QString& ADbFile, const QString& AScript = QStringLiteral(RAIL_REFERENCE_SQL))
{
    QFile f(AScript);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read ") + AScript;
    QString sql;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n'))
        if (!line.trimmed().startsWith(QStringLiteral("--")))
            sql += line + u'\n';
    QString error;
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(ADbFile);
        if (!db.open())
            return db.lastError().text();
        for (const QString& stmt : sql.split(u';')) {
            if (stmt.trimmed().isEmpty())
                continue;
            QSqlQuery q(db);
            if (!q.exec(stmt)) {
                error = q.lastError().text() + QStringLiteral(": ") + stmt;
                break;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

// The definitions "WOT", "NHM" and "StacjeWNP" over the file.
inline void DefineRailReferenceConnections(const QString& ADbFile)
{
    for (const char* n : {"WOT", "NHM", "StacjeWNP"}) {
        const QString name = QString::fromLatin1(n);
        THbConnectionDefs::Instance().Remove(name);
        THbConnectionDefs::Instance().Add(name, {QStringLiteral("DriverId=SQLite"), QStringLiteral("Database=") + ADbFile});
    }
}

// A profile folder whose "dbparams.ini" names the WOT and NHM databases as
// one SQLite file there, built from both scripts (the connections read
// again from the file). Empty, or what failed.
inline QString BuildRailReferenceProfile(const QString& AFolder, const QString& ANHMScript)
{
    const QString db = AFolder + QStringLiteral("/rail.sqlite");
    QString error = BuildRailReferenceDb(db);
    if (error.isEmpty())
        error = BuildRailReferenceDb(db, ANHMScript);
    if (!error.isEmpty())
        return error;
    QFile ini(AFolder + QStringLiteral("/dbparams.ini"));
    if (!ini.open(QIODevice::WriteOnly))
        return ini.errorString();
    ini.write("[WOT]\nDriverId=SQLite\nDatabase=rail.sqlite\n[NHM]\nDriverId=SQLite\nDatabase=rail.sqlite\n");
    ini.close();
    for (const char* n : {"WOT", "NHM"})
        THbConnectionDefs::Instance().Remove(QString::fromLatin1(n));
    return QString();
}
