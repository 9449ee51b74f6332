#pragma once
// The notepad database on a private Firebird server: made by the same
// schema script the program uses, its ordinary account granted the
// notepad role, and the definition "LP" a workstation reads from its
// owner-only DbParams.ini (the password is never on a command line).
#include "PrivateFirebird.h"

#include "editor/notepads/uRvDbScript.h"
#include "framework/HbADIntf.h"
#include "platform/rtl/IniFiles.h"

#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

namespace fb_test {

// One server for the whole binary: started at the first use, ended when
// the binary ends.
inline TPrivateFirebird& Server()
{
    static TPrivateFirebird server;
    return server;
}

inline const QString& ServerStartError()
{
    static const QString why = Server().Start();
    return why;
}

// The definition's lines for the database on the server.
inline QStringList DefinitionLines(const QString& ADb)
{
    const TPrivateFirebird& s = Server();
    return {QStringLiteral("DriverId=FB"),
            QStringLiteral("Server=127.0.0.1"),
            QStringLiteral("Port=%1").arg(s.Port),
            QStringLiteral("Database=") + s.DbPath(ADb),
            QStringLiteral("Protocol=TCPIP"),
            QStringLiteral("User_Name=") + s.User,
            QStringLiteral("Password=") + s.UserPassword,
            QStringLiteral("RoleName=r_railvantis"),
            QStringLiteral("CharacterSet=UTF8")};
}

// A workstation's parameters file, readable by its owner only.
inline void WriteDbParams(const QString& AFile, const QString& ADb)
{
    QFile f(AFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    f.write("[LP]\n" + DefinitionLines(ADb).join(u'\n').toUtf8() + '\n');
}

inline std::unique_ptr<TSqlConnection> OpenOnServer(const QString& ADb, bool AAsSysdba)
{
    const TPrivateFirebird& s = Server();
    auto c = std::make_unique<TSqlConnection>();
    c->DriverName = QStringLiteral("FB");
    c->Server = QStringLiteral("127.0.0.1");
    c->Port = s.Port;
    c->Database = s.DbPath(ADb);
    c->UserName = AAsSysdba ? QStringLiteral("SYSDBA") : s.User;
    c->Password = AAsSysdba ? s.SysdbaPassword : s.UserPassword;
    c->CharacterSet = QStringLiteral("UTF8");
    if (!AAsSysdba)
        c->ConnectOptions = QStringLiteral("ISC_DPB_SQL_ROLE_NAME=r_railvantis");
    c->Open();
    return c;
}

// A new notepad database on the server at the current schema version.
inline void MakeServerNotepadDb(const QString& ADb)
{
    const QString err = Server().CreateDatabase(ADb);
    ASSERT_TRUE(err.isEmpty()) << err.toStdString();
    auto c = OpenOnServer(ADb, true);
    RvDbRunScript(c.get(), QStringLiteral(CARV_DATA_SOURCES "/db/rv-v5.sql"));
    c->ExecSQL(QStringLiteral("grant r_railvantis to ") + Server().User);
}

inline void DefineServerLP(const QString& ADb)
{
    THbConnectionDefs::Instance().Remove(QStringLiteral("LP"));
    THbConnectionDefs::Instance().Add(QStringLiteral("LP"), DefinitionLines(ADb));
}

}  // namespace fb_test

namespace fb_test {

inline QVariant SqlValue(TSqlConnection& c, const QString& sql)
{
    QSqlQuery q(c.Db());
    if (!q.exec(sql) || !q.next())
        return QVariant();
    return q.value(0);
}

}  // namespace fb_test
