#pragma once
// The conversion of notepads kept by older program versions as files (one
// DBF data file per notepad, plus an index file of entry names for notepads
// of whole documents) into the notepad database: a list process describes
// the notepads found in a folder as rows of the list data set, the list
// conversion runs each row's own conversion and moves its files to a folder
// of converted files, and the conversion of a notepad of sections maps the
// DBF fields of each record onto document fields of an entry.
//
// Every process reads its inputs from its custom data (an interface
// container): IHbProcessDataDataSet (the list data set, not owned),
// IProcesyRepozytorium, optionally IProgress. Ownership: the info items
// belong to their collection; a counter owns its open DBF reader.

#include "documents/workbook/HbDbf.h"
#include "editor/notepads/uRvDocSzablony.h"
#include "editor/model/uRvDocOperations.h"
#include "editor/model/uRvDocumentStructFactory.h"
#include "framework/HbClasses.h"
#include "framework/data/HbDbIntf.h"
#include "framework/data/HbDBUtils.h"
#include "platform/db/DB.h"
#include "platform/rtl/StringList.h"

#include <memory>

enum TNotatnikRodzaj { nrListu, nrRubryk };

// The list data set's fields.
namespace RvSzablonyListaPola {
inline const QString Nazwa = QStringLiteral("Nazwa");
inline const QString NazwaPliku = QStringLiteral("NazwaPliku");
inline const QString NazwaPlikuIndeks = QStringLiteral("NazwaPlikuIndeks");
inline const QString IloscPozycji = QStringLiteral("IloscPozycji");
inline const QString Rodzaj = QStringLiteral("Rodzaj");
inline const QString ProcesKonwersji = QStringLiteral("ProcesKonwersji");
inline const QString SzablonId = QStringLiteral("SzablonId");
inline const QString Wynik = QStringLiteral("Wynik");
}  // namespace RvSzablonyListaPola

// Defines the list data set's fields on a closed data set.
void RvSzablonyListaDefinicja(TFieldDefs& ADefs);

// The display text of a record count: "Błąd odczytu" for a negative one.
QString RvSzablonIloscPozycjiText(int AValue);

// "Szablon - ilość pozycji/błąd": a record count as the wizard lists show it.
class THbFieldGetTextSzablonIloscPozycji : public THbFieldGetTextDelegate {
    HB_CLASS(THbFieldGetTextSzablonIloscPozycji, THbFieldGetTextDelegate)
public:
    // "Błąd odczytu" for a negative count on display; else the number.
    void GetText(TField* ASender, QString& AText, bool ADisplayText) override;
};

struct ISzablonItemCounter : virtual IInterface {
    HB_INTERFACE_NAMED(ISzablonItemCounter)
    virtual int GetCount() = 0;
};

class TSzablonItemCounterDbf : public TInterfacedObject, public virtual ISzablonItemCounter {
    HB_CLASS(TSzablonItemCounterDbf, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    const QString& FileName() const { return FFileName; }
    // A new name drops the open reader.
    void SetFileName(const QString& AValue);
    // The data file's record count; its reader's error when unreadable.
    int GetCount() override;

private:
    QString FFileName;
    std::unique_ptr<TDbfStream> FDbfFile;
};

class TRvSzablonInfoItem : public TCollectionItem {
    HB_CLASS(TRvSzablonInfoItem, TCollectionItem)
public:
    QString SzablonId;
    QString NazwaPliku;        // relative to the folder
    QString NazwaPlikuIndeks;  // empty: the notepad has none
    QString Nazwa;
    QString ProcesKonwersji;
    TNotatnikRodzaj Rodzaj = nrRubryk;
    QString DisplayName() const override { return Nazwa.isEmpty() ? TCollectionItem::DisplayName() : Nazwa; }
    IPtr<ISzablonItemCounter> PrepareItemCounter() const;

protected:
    void AssignTo(TPersistent* ADest) const override;
};

using TRvSzablonyInfoColl = THbCollectionGeneric<TRvSzablonInfoItem>;

// "Konwersja szablonów - odczyt listy"
class TRvProcesSzablonyOdczytListy : public TRvProces {
    HB_CLASS(TRvProcesSzablonyOdczytListy, TRvProces)
public:
    TRvProcesSzablonyOdczytListy();
    ~TRvProcesSzablonyOdczytListy() override;
    // owned parts are copied by AssignTo, not by the published properties
    void Assign(const TPersistent* ASource) override { TPersistent::Assign(ASource); }
    const QString& Folder() const { return FFolder; }
    void SetFolder(const QString& AValue) { FFolder = AValue; }
    TRvSzablonyInfoColl* SzablonyInfo() const { return FSzablonyInfo; }
    void SetSzablonyInfo(const TRvSzablonyInfoColl* AValue) { FSzablonyInfo->Assign(AValue); }
    // A row per item whose files exist.
    void Execute() override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    QString FFolder;
    TRvSzablonyInfoColl* FSzablonyInfo;
};

// "Konwersja szablonów - konwersja listy"
class TRvProcesSzablonyKonwertuj : public TRvProces {
    HB_CLASS(TRvProcesSzablonyKonwertuj, TRvProces)
public:
    const QString& ConvertedFilesFolder() const { return FConvertedFilesFolder; }
    void SetConvertedFilesFolder(const QString& AValue) { FConvertedFilesFolder = AValue; }
    // Each row's conversion, then its files moved; a failing row gets
    // "Błąd: " and its message in Wynik and the next row follows.
    void Execute() override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    QString FConvertedFilesFolder;
};

// "Konwersja szablonów - konwersja szablonu": the current row's notepad of
// sections. The list of the kind comes from the notepad structure factory
// (the container's IRvDocumentStructFactory under
// RV_NOTATNIK_STRUCT_FACTORY when registered).
inline const QString RV_NOTATNIK_STRUCT_FACTORY = QStringLiteral("RV_NOTATNIK_STRUCT_FACTORY");

class TRvProcesSzablonKonwertuj : public TRvProces {
    HB_CLASS(TRvProcesSzablonKonwertuj, TRvProces)
public:
    TRvProcesSzablonKonwertuj();
    ~TRvProcesSzablonKonwertuj() override;
    // owned parts are copied by AssignTo, not by the published properties
    void Assign(const TPersistent* ASource) override { TPersistent::Assign(ASource); }
    // Lines "document field=DBF field"; "Symbol" names the entry-name field.
    TStringList* PolaMapowanie() const { return FPolaMapowanie.get(); }
    void SetPolaMapowanie(const TStringList* AValue) { FPolaMapowanie->Assign(*AValue); }
    bool Wyrazenia() const { return FWyrazenia; }
    void SetWyrazenia(bool AValue) { FWyrazenia = AValue; }
    // The mapping as stored: one "name=value" line each.
    QString PolaMapowanieText() const { return FPolaMapowanie->Text(); }
    void SetPolaMapowanieText(const QString& AValue) { FPolaMapowanie->SetText(AValue); }
    void Execute() override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    std::unique_ptr<TStringList> FPolaMapowanie;
    bool FWyrazenia = false;
};

// "Konwersja szablonów - konwersja szablonu listu": the current row's
// notepad of whole documents, imported from its data and index files
// (IDocumentTemplateLoadProcess) into the notepad of the kind the document
// catalogue (IRvAppDokumentyInfo) gives for the row's SzablonId. Entries
// of the same name are overwritten; unnamed ones get the first free
// "Notatnik %d"; the notepad is stored only when it changed.
class TRvProcesSzablonListuKonwertuj : public TRvProces {
    HB_CLASS(TRvProcesSzablonListuKonwertuj, TRvProces)
public:
    void Execute() override;
};

// The first "Notatnik %d" (n = 1, 2, ...) no entry of the list is named.
QString RvWolnaNazwaNotatnika(const TDocumentsListTemplates& AList);

// The notepad list of a kind: a notepad list (TDocumentsListTemplates) with
// the kind's layout.
class TRvNotatnikStructFactory : public TRvDocumentStructFactoryBase {
    HB_CLASS(TRvNotatnikStructFactory, TRvDocumentStructFactoryBase)
protected:
    std::unique_ptr<TAbstractDocumentsList> NewList() const override;
};

// The class registrations and the processes in "RV_PROCESY_LIST_ID".
void RegisterRvAppSzablonyKonwersjaTypes();
