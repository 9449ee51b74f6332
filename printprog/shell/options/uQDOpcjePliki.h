#pragma once
// The two copies of the options file and how the program reads and writes
// them: the profile copy (shared by the users of a profile, written only in
// administrator mode) and the user copy; "Pressdeck.ini" of older versions is
// converted into a missing user copy once.

#include "printprog/shell/options/uQDOpcjeXml.h"

class TQDOpcje;

inline const QString QDConfigFileName = QStringLiteral("qdconfig.xml");
// The id under which the options repository keeps the print program's tree
// (its store "%APPDIR%\\Parametry"): every program of the suite that reads
// that store names it so.
inline constexpr const char* SQDRootConfigId = "qd_root_config";
inline const QString QDParamsIniFileName = QStringLiteral("QDParams.ini");
inline const QString QDOldIniFileName = QStringLiteral("Pressdeck.ini");

// Permission bits: the user copy is the user's alone; the profile copy is
// read by the profile's users (group), never by the world.
constexpr int QDUserCopyMode = 0600;
constexpr int QDProfileCopyMode = 0640;

struct TQDOpcjePliki {
    QString Profil;        // the profile copy
    QString Uzytkownik;    // the user copy
    QString StaryIni;      // "Pressdeck.ini" of older versions; empty: none
};

// Reads the options as the program does at start: the profile copy when it
// exists; then, unless that set Ogolne.Ustawienia to utProfil, the user copy
// when it exists, or else the old ini file converted into the user copy and
// read. A file error passes on with the options read so far; a failed
// conversion writes no user copy.
void QDOpcjeWczytajKopie(TQDOpcje* AOpcje, const TQDOpcjePliki& APliki, const TQDOpcjeLog& ALog = nullptr);

// Writes the options: with utProfil the profile copy, which outside
// administrator mode raises "Zapis ustawień profilu nie może być wykonany w
// trybie użytkownika.\rUruchom aplikację w trybie administratora." and writes
// nothing; otherwise the user copy, holding also every option that differs
// from the profile copy's value.
void QDOpcjeZapiszKopie(const TQDOpcje* AOpcje, const TQDOpcjePliki& APliki, bool AModeAdmin,
                        const TQDOpcjeLog& ALog = nullptr);
