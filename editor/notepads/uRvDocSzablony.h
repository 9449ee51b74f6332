#pragma once
// A notepad of one document kind in memory: named entries, each wrapping
// one document with its row id in the notepad database and the check sum of
// its stored form; the list remembers the ids of stored entries deleted, so
// that a store updates, inserts and deletes exactly what changed. The name
// validator refuses empty names and names another entry uses.
//
// Ownership: the list owns its entries, an entry owns its document.

#include "editor/model/uRvDaneIntf.h"
#include "editor/model/uRvDocOperations.h"
#include "editor/model/uRvDocumentShtData.h"
#include "editor/model/uRvDocumentsList.h"
#include "editor/model/uRvDokSkoroszyt.h"
#include "editor/notepads/uRvDocStore.h"
#include "textui/Validate.h"

#include <memory>
#include <vector>

HB_DECLARE_EXCEPTION(ERvDocSzablonyBrakSymbolu, ERvDocumentError)

// CRC-32/BZIP2 of the bytes as 8 upper-case hexadecimal digits.
QString RvDocSzablonyCRC(const QByteArray& data);

class TRvDocSzablonyDane {
public:
    TRvDocSzablonyDane() = default;
    TRvDokDane* Dane() const { return FDane.get(); }
    void SetDane(std::unique_ptr<TRvDokDane> value) { FDane = std::move(value); }
    std::unique_ptr<TRvDokDane> TakeDane() { return std::move(FDane); }
    const Variant& Id() const { return FId; }
    void SetId(const Variant& value) { FId = value; }
    const QString& Name() const { return FName; }
    void SetName(const QString& value) { FName = value; }
    const QString& OriginalCRC() const { return FOriginalCRC; }
    // The name differs from the one of the last ChangedClear.
    bool NameChanged() const { return FName != FChangedName; }
    void SetOriginalCRC(const QString& value) { FOriginalCRC = value; }
    // The check sum of the entry's row as this list last read or wrote it;
    // a row that no longer has it was changed by another workstation.
    const QString& StoredCRC() const { return FStoredCRC; }
    void SetStoredCRC(const QString& value) { FStoredCRC = value; }

    // ERvDocSzablonyBrakSymbolu "Brak nazwy dla pozycji notatnika".
    void CheckDocument() const;
    bool Changed() const;
    void ChangedClear();
    // Field values, id, name and check sum of the source (not the change mark).
    void Clone(const TRvDocSzablonyDane& source);

private:
    std::unique_ptr<TRvDokDane> FDane;
    Variant FId = Variant::Null();
    QString FName;
    QString FOriginalCRC;
    QString FStoredCRC;
    QString FChangedName;
};

// Names equal when they differ at most in the case of ASCII letters.
bool RvSzablonyNamesEqual(const QString& a, const QString& b);

class TDocumentsListTemplates : public TAbstractDocumentsList {
    HB_CLASS(TDocumentsListTemplates, TAbstractDocumentsList)
public:
    TDocumentsListTemplates() = default;
    int GetBufferSize() const override { return TAbstractDocumentsList::GetBufferSize() + 104; }
    int GetCount() const override { return int(FObjectList.size()); }
    TRvDokDane* GetItems(int AIndex) const override;
    // Replaces the entry's document; the replaced one is freed.
    void SetItems(int AIndex, std::unique_ptr<TRvDokDane> AItem) override;
    int Add(std::unique_ptr<TRvDokDane> ADocument) override;
    TRvDokDane* AddNew(int* AIndex = nullptr) override;
    void Insert(int AIndex, std::unique_ptr<TRvDokDane> AItem) override;
    // An entry without a document (sorted in when the list is sorted).
    TRvDocSzablonyDane* New();
    int IndexOf(const TRvDokDane* AItem) const override;
    void Delete(int AIndex) override;
    void Clear() override { FObjectList.clear(); }
    bool Changed() const override;
    void ChangedClear() override;
    void DocumentClone(TRvDokDane& ADest, int AIndex) const override;
    void Sort() override;
    std::unique_ptr<TAbstractDocumentsList> CreateClone() const override;

    QString GetNames(int AIndex) const { return Objects(AIndex)->Name(); }
    void SetNames(int AIndex, const QString& AName);
    Variant GetIds(int AIndex) const { return Objects(AIndex)->Id(); }
    TRvDocSzablonyDane* Objects(int AIndex) const;
    int IndexOfName(const QString& AText) const;
    // Ids of stored entries deleted since the list was read.
    const QList<Variant>& DeletedIds() const { return FDeletedIds; }

    // The first entry without a valid name; -1 when all pass.
    int FirstInvalidIndex() const;
    void CheckItem(int AIndex) const { Objects(AIndex)->CheckDocument(); }

private:
    void CheckIndex(int AIndex) const;
    int FChangedCount = 0;
    std::vector<std::unique_ptr<TRvDocSzablonyDane>> FObjectList;
    QList<Variant> FDeletedIds;
};

enum TSzablonNazwaBlad { snbOk, snbPusty, snbPowtorzony };

class TSzablonyNazwaValidator : public tv::TUniqueValidator {
public:
    // The list is not owned and must outlive the validator.
    TSzablonyNazwaValidator(TDocumentsListTemplates* ADocumentsList, bool AAllowEmpty);
    bool IsValid(const QString& text) override;
    bool IsNotEmpty(const QString& text);
    bool IsUnique(const QString& text) override;
    // HbException with the system's text for the last refusal.
    void Error() override;
    void DisableValidation() { ++FState; }
    void EnableValidation()
    {
        if (FState > 0)
            --FState;
    }
    int CurrDocumentIndex() const { return FCurrDocumentIndex; }
    void SetCurrDocumentIndex(int value) { FCurrDocumentIndex = value; }
    TSzablonNazwaBlad Blad() const { return FBlad; }

private:
    bool FAllowEmpty;
    TSzablonNazwaBlad FBlad = snbOk;
    int FCurrDocumentIndex = -1;
    int FState = 0;
    TDocumentsListTemplates* FDocumentsList;
};

// ---------------------------------------------------------------- reading and writing
//
// Each entry is one row of v_notatniki: n_nazwa its name, n_doc_id the
// document kind, n_dane the document's XML. Readers and writers take the
// notepad database (IDane) and the sheet corrector from the service locator;
// the data-set copies they take are their own.

// The options of a reading: the document kind whose entries are read.
class TSzablonyOdczytOpcje : public TPersistent {
    HB_CLASS(TSzablonyOdczytOpcje, TPersistent)
public:
    QString IdTypu;
    void Assign(const TPersistent* ASource) override;
};

// Merges a new XML form of an entry into the stored one: the fields' values
// are replaced, whatever else the stored form holds stays.
struct IDocumentUpdate : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentUpdate)
    // ADest (the stored XML) is rewritten with the merged form and rewound.
    virtual void Update(TStream& ASource, TStream& ADest) = 0;
};

class TRvDocumentUpdate : public TInterfacedObject, public virtual IDocumentUpdate {
    HB_CLASS(TRvDocumentUpdate, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    // ERvDocumentError when either form is no XML.
    void Update(TStream& ASource, TStream& ADest) override;
};

// Reads every entry of one kind into a notepad list (TDocumentsListTemplates).
class TDocumentTemplateReader : public TDocumentFileOperation, public virtual IDocumentLoadProcess {
    HB_CLASS(TDocumentTemplateReader, TDocumentFileOperation)
public:
    RV_INTERFACED_PERSISTENT_METHODS
    TDocumentTemplateReader();
    ~TDocumentTemplateReader() override;
    TSzablonyOdczytOpcje* Opcje() const { return FOpcje.get(); }
    void SetOpcje(const TSzablonyOdczytOpcje* AValue) { FOpcje->Assign(AValue); }
    // A failure ends the reading; entries read before stay in the list.
    void Load() override;

private:
    std::unique_ptr<TSzablonyOdczytOpcje> FOpcje;
    IPtr<IGlobalXMLSheetCorrector> FKorektor;
    bool FKorektorAsked = false;
};

// Stores a notepad list: changed and new entries, deletions, in one
// transaction; new entries get the ids the database gave them.
class TDocumentTemplateWriter : public TDocumentFileOperation, public virtual IDocumentSaveProcess {
    HB_CLASS(TDocumentTemplateWriter, TDocumentFileOperation)
public:
    RV_INTERFACED_PERSISTENT_METHODS
    TDocumentTemplateWriter(const IPtr<IDocumentSave>& ADocumentSaver, const IPtr<IDocumentUpdate>& ADocumentUpdater);
    ~TDocumentTemplateWriter() override;
    QString GetFileName() override { return FileName(); }
    void SetFileName(const QString& AValue) override { TDocumentFileOperation::SetFileName(AValue); }
    // Nothing reaches the database when an entry fails; "Podczas zapisu
    // notatnika do bazy danych wystąpiły błędy." when the database refuses.
    // An entry another workstation stored since this list read it stops
    // the run with a message naming it.
    void Execute() override;
    // Rows the last run wrote (changed, new and deleted entries).
    int WrittenRows() const { return FWrittenRows; }

private:
    struct TDaneNowejPozycji {
        TRvDocSzablonyDane* Dane;
        TBookmark Bookmark;
    };
    void EntryStep(TDocumentsListTemplates& AList, int AIndex, QList<std::pair<TRvDocSzablonyDane*, QString>>& ASums);
    IPtr<IDocumentSave> FDocumentSaver;
    IPtr<IDocumentUpdate> FDocumentUpdater;
    TMemoryStream FMemStream;
    QList<std::pair<TRvDocSzablonyDane*, QString>> FStoredSums;  // rows' check sums after this run
    QList<TDaneNowejPozycji> FDaneNowychPozycji;
    std::unique_ptr<TDataSet> FDane;
    IPtr<IDane> FDaneIntf;
    int FWrittenRows = 0;
};

// Fills a document from the entry with that id of the kind: the document
// keeps its own id. False when there is no such entry (the document is
// then unchanged).
bool RvDocumentFromTemplate(IDane& ADane, const QString& ADocumentId, int ATemplateId, TRvDokDane& ADocument,
                            IGlobalXMLSheetCorrector* ACorrector);

// ---------------------------------------------------------------- light lists

class TRvTemplatesData;

// The data of a light-list run: the kind asked for, whether an empty choice
// comes first, and the list the run made (owned by the data).
struct ITemplatesListReaderData : virtual IInterface {
    HB_INTERFACE_NAMED(ITemplatesListReaderData)
    virtual TRvTemplatesData* GetItems() = 0;
    virtual QString GetTemplateId() = 0;
    virtual bool GetWithEmpty() = 0;
    virtual void SetTemplateId(const QString& AValue) = 0;
    virtual void SetWithEmpty(bool AValue) = 0;
};

// Makes the light list of the kind its data names: the entries' ids and
// names sorted by name.
struct ITemplatesListReader : virtual IHbProcess {
    HB_INTERFACE_NAMED(ITemplatesListReader)
};

class TRvTemplateListReadData : public TInterfacedObject, public virtual ITemplatesListReaderData {
    HB_CLASS(TRvTemplateListReadData, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TRvTemplateListReadData();
    ~TRvTemplateListReadData() override;
    TRvTemplatesData* GetItems() override { return FItems.get(); }
    QString GetTemplateId() override { return FTemplateId; }
    bool GetWithEmpty() override { return FWithEmpty; }
    void SetTemplateId(const QString& AValue) override { FTemplateId = AValue; }
    void SetWithEmpty(bool AValue) override { FWithEmpty = AValue; }
    void SetItems(std::unique_ptr<TRvTemplatesData> AItems);

private:
    std::unique_ptr<TRvTemplatesData> FItems;
    QString FTemplateId;
    bool FWithEmpty = false;
};

class TRvTemplateListRead : public THbPersistentProcess, public virtual ITemplatesListReader {
    HB_CLASS(TRvTemplateListRead, THbPersistentProcess)
public:
    TRvTemplateListRead() = default;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return THbPersistentProcess::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return THbPersistentProcess::_AddRef(); }
    int32_t _Release() override { return THbPersistentProcess::_Release(); }
    // A new list over a copy of "adqNotatniki" of the data's kind.
    void Execute() override;

protected:
    void CreateCustomData() override;
};

// ---------------------------------------------------------------- one entry into a document

// Fills the navigator's current document from one entry
// ("Szablon listu=>Dokument"); its data must answer IDocumentsListProcessData
// and ITemplateReadData. The document keeps its own id; no such entry
// changes nothing.
class TRvDokProcesSzablonOdczyt : public TRvProces {
    HB_CLASS(TRvDokProcesSzablonOdczyt, TRvProces)
public:
    TRvDokProcesSzablonOdczyt() = default;
    void SetCustomData(const IPtr<IInterface>& ACustomData) override;
    void Execute() override;
    QString GetDisplayName() const override { return QStringLiteral("Szablon listu=>Dokument"); }

private:
    IPtr<IDocumentsListProcessData> FData;
    IPtr<ITemplateReadData> FTemplateReadData;
};

struct ITemplateRead : virtual IHbProcess {
    HB_INTERFACE_NAMED(ITemplateRead)
};

// Runs its TRvDokProcesSzablonOdczyt (made on first run) over its data: a
// container of the process data and a template-read data object.
class TTemplateReader : public THbPersistentProcess, public virtual ITemplateRead {
    HB_CLASS(TTemplateReader, THbPersistentProcess)
public:
    TTemplateReader() = default;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return THbPersistentProcess::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return THbPersistentProcess::_AddRef(); }
    int32_t _Release() override { return THbPersistentProcess::_Release(); }
    void Execute() override;

protected:
    void CreateCustomData() override;

private:
    IPtr<IHbProcess> FProces;
};

// Puts notepad entry ATemplateId into the document AIndex of the navigator
// (its current one for a negative index).
struct IDocumentTemplateReader : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentTemplateReader)
    virtual void Read(int ATemplateId, int AIndex) = 0;
};

struct IDocumentTemplateReaderFactory : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentTemplateReaderFactory)
    virtual IPtr<IDocumentTemplateReader> Produce(TRvDokSkoroszytNawigator* ANavigator,
                                                  const IDocumentCurrentField* ACurrentField) = 0;
};

// The navigator and the current field are the caller's and outlive the reader.
class TRvDocumentTemplateReader : public TInterfacedObject, public virtual IDocumentTemplateReader {
    HB_CLASS(TRvDocumentTemplateReader, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TRvDocumentTemplateReader(TRvDokSkoroszytNawigator* ANavigator, const IDocumentCurrentField* ACurrentField,
                              IPtr<ITemplateRead> ATemplateReader);
    void Read(int ATemplateId, int AIndex) override;

private:
    const IDocumentCurrentField* FCurrentField;
    TRvDokSkoroszytNawigator* FNavigator;
    IPtr<ITemplateRead> FTemplateReader;
};

class TRvDocumentTemplateReaderFactory : public TInterfacedObject, public virtual IDocumentTemplateReaderFactory {
    HB_CLASS(TRvDocumentTemplateReaderFactory, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TRvDocumentTemplateReaderFactory(IPtr<ITemplateRead> ATemplateReader)
        : FTemplateReader(std::move(ATemplateReader))
    {
    }
    IPtr<IDocumentTemplateReader> Produce(TRvDokSkoroszytNawigator* ANavigator,
                                          const IDocumentCurrentField* ACurrentField) override;

private:
    IPtr<ITemplateRead> FTemplateReader;
};

// The container registrations: the reader as the load process
// "IID_RV_DOKUMENTY_SZABLONY_ODCZYT_PROCES", the writer as the unnamed save
// process, the merge as IDocumentUpdate, the notepad loader factory and the
// import of an older notepad (IDocumentTemplateLoadProcess).
void RegisterRvDocSzablonyTypes();
