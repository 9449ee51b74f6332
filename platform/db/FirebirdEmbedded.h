#pragma once
// Firebird running embedded in the program (no server). Before the client
// library is first used the process points FIREBIRD at a private root whose
// firebird.conf selects ServerMode SuperClassic (so two programs may have one
// database file open at once) and FIREBIRD_LOCK at a per-user lock folder
// (0700). Every process of the same user derives both folders the same way,
// so they coordinate their locks. Databases are opened as SYSDBA (embedded
// access checks no password; rights follow the user name).
//
//   private root   $HB_FIREBIRD_ROOT, else <temp>/carvantis-fb-<uid>/root
//   lock folder    <private root>/../lock
//
// The root holds firebird.conf, links to the engine plugins and message file
// and a real copy of the character-set library (a link is refused).
// Prepare puts the root it chose into $HB_FIREBIRD_ROOT, so programs started
// from this one share its lock folder even with another temporary folder.

#include <QString>

namespace FirebirdEmbedded {

// The installed engine (Debian's Firebird 3 folder); $HB_FIREBIRD_ENGINE_DIR overrides.
QString EngineDir();
QString RootDir();
QString LockDir();
// The client library handles SIGINT and SIGTERM itself: it shuts the
// engine down on a thread of its own, unloading the engine's plugins, while
// the program's own handler ends the program on its main thread, whose
// exit then runs static destructors of a plugin being unloaded under it
// (a crash at exit now and then). The program alone decides how a signal
// ends it: this refuses the client's shutdown on a signal (any other, at
// exit included, goes on) and keeps the default action of a signal the
// program left at the default. Called before every attach and creation;
// it takes effect once per process. Raises EDatabaseError when the client
// library cannot be loaded.
void KeepSignalsToTheProgram();
// Builds the private root and sets the environment, once per process.
// Raises EDatabaseError when the engine files are missing.
void Prepare();
// Creates an empty database (UTF8, dialect 3, owner SYSDBA) when the file
// does not exist; true when it made one. Raises EDatabaseError with the
// engine's message on failure.
bool CreateDatabase(const QString& fileName);
// Seconds a transaction waits for a lock another one holds before the
// engine refuses with "lock time-out on wait transaction"; never without end.
// $HB_FIREBIRD_LOCK_TIMEOUT overrides the default of 10.
int LockTimeout();
void SetLockTimeout(int seconds);
// The parameter block of the transactions Qt's driver starts (it gives
// none, which would mean: wait without end): concurrency, write, wait with
// the lock time-out.
QByteArray DefaultTransactionParams();

// The user name an embedded connection must use.
inline QString UserName() { return QStringLiteral("SYSDBA"); }

} // namespace FirebirdEmbedded
