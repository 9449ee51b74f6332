#pragma once
// The start-up tasks the editor runs before its event loop (conversion of
// the old parameters file, print parameters, the files of the command line)
// and the settings list "rv.ini" kept for the run.
//
// Ownership: the settings list belongs to the program body for the run.

#include "editor/model/uRvAppIntf.h"
#include "platform/rtl/StringList.h"

#include <QDateTime>
#include <functional>

class TAplik;
class TParametryProgramu;

// The settings list of the run (name=value), for other parts by key.
TStringList& UstawieniaRv();
// Loads the list from the file when it exists (else empties it); a file
// that can't be read shows text 3130 and leaves the list empty.
void UstawieniaWczytaj(const QString& fileName);
// Writes the list through a temporary file renamed over the old one.
void UstawieniaZapisz(const QString& fileName);

// The print-parameters files start-up reads, in order: none with "PDN";
// the default file unless "PDE:" named one; then the named file. Only files
// that exist.
QStringList PlikiParametrowWydruku(IRvAppCommandLineParams& cmd, const QString& domyslny);

// The backup name of the old parameters file in `folder`:
// "rv_dsk_yyyymmdd_hhnnsszzz_NNN.bak" with the first free NNN from 000.
QString NazwaKopiiDsk(const QString& folder, const QDateTime& teraz);

// Moves the old parameters file into "Backup" beside it; the new path.
// Raises the file system's error.
QString PrzeniesStaryDsk(const QString& staryPlik, const QDateTime& teraz);

// Questions of the start-up tasks, replaceable in tests: cmYes / cmNo.
using TPytanie = std::function<uint32_t(const QString& tekst)>;

// The old-format parameters file converted into the current one (Yes to the
// first question), then moved to "Backup" (Yes to the second). True when
// the old file existed (the conversion flag).
bool KonwertujDsk(TParametryProgramu& parametry, const QString& staryPlik, const QString& plik,
                  const TPytanie& pytaj, const std::function<void()>& poKonwersji);

// Opens the files of the command line: those of a list file (from the last
// line to the first; files that can't be recognised collected and shown at
// the end), else each file named.
void OdczytajPliki(TAplik& aplik, IRvAppCommandLineParams& cmd);

// The changes a signal to end wrote aside (TAplik::ZapiszAwaryjnie) that
// are still there: "<file>.save" beside each of the files, and every
// "rv-*.save" of the folder (the new notes), sorted.
QStringList ZapisyAwaryjneIstniejace(const QStringList& pliki, const QString& folder);

// The program parameters file of the profile ("rv.dsk") with the strict
// size check: a missing, foreign or wrong-sized file raises and ends the
// start before anything is converted.
void OdczytajParametry(TParametryProgramu& parametry);
// The notepad database conversion, the process registered as
// "IID_RV_KONWERTUJ_DB_PROCES" (nothing when the build has none); its
// error ends the start.
void KonwertujDB();
// The older notepad files (when registered).
void KonwertujNotatniki();
// The SMGS notepads carried over to SMGS 2015 (the wizard when there is something to carry).
void KonwertujNotatnikSMGS2015();
// The print parameters of the files PlikiParametrowWydruku gives, in order.
void OdczytajParametryWydruku(IRvAppCommandLineParams& cmd, const QString& domyslny);
// Every start-up task in order.
void ZadaniaStartowe(TAplik& aplik);
