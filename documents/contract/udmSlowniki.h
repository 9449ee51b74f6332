#pragma once
// The dictionaries module the print program and the import share: small
// read-only tables kept as memory-table files in the program folder, listed
// by the master file
// "MetaDane/Slowniki" (TypSlownika: dictionary name, PlikSlownika: its file
// relative to the program folder). Each dictionary is read at most once per
// run; callers get clones of its cursor.
//
// Ownership: the module owns the loaded tables; a clone from GetClone
// belongs to the caller.

#include "platform/db/MemTable.h"
#include "platform/rtl/Exceptions.h"

#include <QHash>
#include <memory>

class TdmSlowniki {
public:
    // The program folder ($HB_APPDIR, else the program's own) when empty.
    explicit TdmSlowniki(const QString& AProgramFolder = QString());
    ~TdmSlowniki();
    TdmSlowniki(const TdmSlowniki&) = delete;
    TdmSlowniki& operator=(const TdmSlowniki&) = delete;

    // The loaded table, read on first request. Raises Exception
    // "Nieprawidłowy typ słownika: %s" for a name the master file lacks; a
    // missing or unreadable file passes the data layer's error on and adds
    // nothing, so a later request tries again.
    TMemTable* Przygotuj(const QString& AName);
    // A new table sharing the loaded rows, at its start, with settings of its own.
    std::unique_ptr<TMemTable> GetClone(const QString& AName);

private:
    QString FileOf(const QString& ARelative) const;
    QString FProgramFolder;
    std::unique_ptr<TMemTable> FSlowniki;
    QHash<QString, std::shared_ptr<TMemTable>> FListaDanych;  // upper-cased name
};

// The program's dictionaries module, made on first use.
TdmSlowniki& dmSlowniki();
