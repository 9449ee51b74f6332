#pragma once
// Runs a schema script of data/db (isql form: "SET TERM ^ ;", statements
// ended by "^", "COMMIT") over a connection, so a new notepad database is
// made without the engine's command-line tools.

#include "platform/db/SqlQuery.h"

// The statements of the script in order ("SET TERM" and "COMMIT" left out).
QStringList RvDbScriptStatements(const QString& script);
// Runs every statement; raises the engine's error naming the statement.
void RvDbRunScript(TSqlConnection* connection, const QString& fileName);
