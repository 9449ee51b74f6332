#pragma once
// The dictionaries module the print program and the import share: small
// read-only tables kept as memory-table files in the program folder, listed
// by the master file
// "MetaDane/Slowniki" (TypSlownika: dictionary name, PlikSlownika: its file
// relative to the program folder). Each dictionary is read at most once per
// run; callers get clones of its cursor. Two services built on it answer the
// shell's most frequent questions: the name and position of a document kind
// (TQDDokumentyInfo) and the loader type and import filter of a workbook's
// document id (TQDDocumentIdToTypeAndFilter).
//
// Ownership: the module owns the loaded tables; a clone from GetClone
// belongs to the caller, a table given to Klonuj stays the caller's. Clones
// share the rows of the loaded table and stay valid after the module goes.

#include "documents/contract/uDocumentIntf.h"
#include "platform/db/MemTable.h"
#include "platform/rtl/Exceptions.h"

#include <QHash>
#include <QList>
#include <memory>

class TdmSlowniki {
public:
    // The program folder ($HB_APPDIR, else the program's own) when empty.
    explicit TdmSlowniki(const QString& AProgramFolder = QString());
    // Clears the program's document recogniser service, whose recognisers
    // read the dictionaries.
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
    // The same into a table of the caller's.
    void Klonuj(const QString& AName, TMemTable* ADataSet);

private:
    QString FileOf(const QString& ARelative) const;
    QString FProgramFolder;
    std::unique_ptr<TMemTable> FSlowniki;
    QHash<QString, std::shared_ptr<TMemTable>> FListaDanych;  // upper-cased name
};

// The program's dictionaries module, made on first use.
TdmSlowniki& dmSlowniki();

// Display names and positions of the document kinds ("DokumentyTypy"),
// read on first use; kinds compare without regard to case.
class TQDDokumentyInfo : public TInterfacedObject, public virtual IQDDokumentyInfo {
    HB_CLASS(TQDDokumentyInfo, TInterfacedObject)
public:
    struct TQDDokumentDane {
        QString Nazwa;
        int Pozycja = 0;
    };
    // The program's module when none is given (not owned).
    explicit TQDDokumentyInfo(TdmSlowniki* ASlowniki = nullptr) : FSlowniki(ASlowniki) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    // Raise EListError "Item not found" for a kind the dictionary lacks.
    QString Nazwa(const QString& ATyp) override;
    int Pozycja(const QString& ATyp) override;
    // The upper-cased kind of the first entry, in the dictionary's order,
    // whose name equals ANazwa ignoring the case of ASCII letters only.
    bool Typ(const QString& ANazwa, QString& ATyp) override;

private:
    const TQDDokumentDane& Find(const QString& ATyp);
    void Prepare();
    TdmSlowniki* FSlowniki;
    bool FPrepared = false;
    QList<QPair<QString, TQDDokumentDane>> FDokumentyDane;  // upper-cased kind, data; table order
    QHash<QString, int> FDokumenty;                          // upper-cased kind -> index
};

// The loader type and import filter of a workbook's document id
// ("ShtTypyPlikow"), read on first use; ids compare without regard to case.
class TQDDocumentIdToTypeAndFilter : public TInterfacedObject, public virtual IQDDocumentIdToTypeAndFilter {
    HB_CLASS(TQDDocumentIdToTypeAndFilter, TInterfacedObject)
public:
    struct TQDDocumentIdData {
        QString DocumentType;
        QString FilterClassName;
    };
    explicit TQDDocumentIdToTypeAndFilter(TdmSlowniki* ASlowniki = nullptr) : FSlowniki(ASlowniki) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    bool Find(const QString& ADocumentId, QString& AFilterClassName, QString& ADocumentType) override;

private:
    TdmSlowniki* FSlowniki;
    bool FPrepared = false;
    QHash<QString, TQDDocumentIdData> FData;  // upper-cased id
};
