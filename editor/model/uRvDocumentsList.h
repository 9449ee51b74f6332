#pragma once
// Documents lists, the catalogue of document kinds, per-kind line
// information and the document-id-to-value map.
//
// Ownership: a documents list owns its documents and, unless it is a clone
// (StructInfoOwn false), its layout; DocumentInfo points into the catalogue,
// which outlives the lists. A document's List points back at its list.

#include "editor/model/uRvDokDane.h"
#include "framework/HbClasses.h"
#include "framework/HbExcept.h"
#include <QHash>
#include <functional>
#include <map>
#include <memory>
#include <vector>

HB_DECLARE_EXCEPTION(ERvDocumentError, HbException)

// CRC-16 with polynomial 0x1021, register preset 0xFFFF, bytes shifted in
// behind the register and two zero bytes fed at the end (CRC-16/SPI-FUJITSU,
// also called AUG-CCITT: 0xE5CC for the bytes of "123456789").
uint16_t Crc16AugCcitt(const void* AData, size_t ALength);

class TRvDokumentInfoItem {
public:
    QString DokumentId() const { return FDokumentId; }
    // Also sets the hash.
    void SetDokumentId(const QString& AValue);
    uint16_t DokumentIdHash() const { return FDokumentIdHash; }
    QString Id, Nazwa, PlikWSP, PlikMaski, SzablonyId;
    bool Szablony = true;
    QString DisplayName(const QString& ADefault = QString()) const { return Nazwa.isEmpty() ? ADefault : Nazwa; }

private:
    QString FDokumentId;
    uint16_t FDokumentIdHash = 0;
};

class TRvDokumentInfoColl {
public:
    int Count() const { return int(FItems.size()); }
    TRvDokumentInfoItem* Items(int AIndex) const { return FItems[size_t(AIndex)].get(); }
    TRvDokumentInfoItem* Add();
    void Clear() { FItems.clear(); }
    void Assign(const TRvDokumentInfoColl& ASource);

    int IndexOfDokumentId(const QString& AId) const;
    int IndexOfId(const QString& AId) const;
    int IndexOfSzablonId(const QString& AId) const;
    int IndexOfHashId(int AId) const;
    TRvDokumentInfoItem* ItemByDokumentId(const QString& AId) const;
    TRvDokumentInfoItem* ItemByHash(int AId) const;
    TRvDokumentInfoItem* ItemById(const QString& AId) const;
    TRvDokumentInfoItem* ItemBySzablonId(const QString& AId) const;

private:
    std::vector<std::unique_ptr<TRvDokumentInfoItem>> FItems;
};

class TRvDokumentyInfo;

// What the application asks of the catalogue.
class IRvAppDokumentyInfo {
public:
    virtual ~IRvAppDokumentyInfo() = default;
    virtual QString DokumentNazwa(const QString& ADokumentId) const = 0;
    virtual QString DokumentIdToSzablonId(const QString& ADokumentId) const = 0;
    virtual int GetCount() const = 0;
    virtual QString GetDocumentsId(int AIndex) const = 0;
    virtual QString HashToDokumentId(int AId) const = 0;
    virtual QString IdToDokumentId(const QString& AId) const = 0;
    virtual bool TemplateSupports(const QString& AId) const = 0;
};

class TRvDokumentyInfo {
public:
    TRvDokumentyInfo();
    ~TRvDokumentyInfo();
    TRvDokumentInfoColl& Dokumenty() { return FDokumenty; }
    const TRvDokumentInfoColl& Dokumenty() const { return FDokumenty; }
    void Assign(const TRvDokumentyInfo& ASource) { FDokumenty.Assign(ASource.FDokumenty); }
    // The adapter, made on first use and kept.
    IRvAppDokumentyInfo* AppInfo();

private:
    TRvDokumentInfoColl FDokumenty;
    std::unique_ptr<IRvAppDokumentyInfo> FAdapter;
};

// The adapter over a catalogue that may be attached later (nil: every
// look-up raises "DocumentsInfo is not assigned.").
std::unique_ptr<IRvAppDokumentyInfo> CreateRvAppDokumentyInfo(const TRvDokumentyInfo* AInfo);

// ---------------------------------------------------------------- line information

class IDocumentDataInfo {
public:
    virtual ~IDocumentDataInfo() = default;
    virtual int LinesCount() const = 0;
    virtual bool LineIsEmpty(int ANumber) const = 0;
    virtual int FirstEmptyLine() const = 0;
};

class TRvDokDataInfoBase : public IDocumentDataInfo {
public:
    explicit TRvDokDataInfoBase(const TRvDokDane* ADocumentData) : FDocumentData(ADocumentData) {}
    int FirstEmptyLine() const override;

protected:
    const TRvDokDane* FDocumentData;
};

using TRvDocumentDataInfoFactory = std::function<std::unique_ptr<IDocumentDataInfo>(const TRvDokDane*)>;

// Registers the line-information class of a document kind under
// "RV_DOC_LINES_INFO_<kind>_FACTORY".
template <class T>
void RegisterDocumentDataInfo(const QString& ADocumentId);
void RegisterDocumentDataInfoFactory(const QString& ADocumentId, TRvDocumentDataInfoFactory AFactory);
void UnregisterDocumentDataInfoFactory(const QString& ADocumentId);
// Nil when none is registered.
const TRvDocumentDataInfoFactory* FindDocumentDataInfoFactory(const QString& ADocumentId);

template <class T>
void RegisterDocumentDataInfo(const QString& ADocumentId)
{
    RegisterDocumentDataInfoFactory(ADocumentId, [](const TRvDokDane* d) { return std::make_unique<T>(d); });
}

// ---------------------------------------------------------------- documents lists

// Makes the document object of a kind; the default makes a TRvDokDane.
// Document kinds with tool data install their own class.
using TRvDocumentPrototype = std::function<std::unique_ptr<TRvDokDane>(const QString& ADocumentId)>;
void SetRvDocumentPrototype(TRvDocumentPrototype AFactory);

class TAbstractDocumentsList {
public:
    TAbstractDocumentsList() = default;
    virtual ~TAbstractDocumentsList();
    TAbstractDocumentsList(const TAbstractDocumentsList&) = delete;
    TAbstractDocumentsList& operator=(const TAbstractDocumentsList&) = delete;

    virtual int GetBufferSize() const;
    virtual int GetCount() const = 0;
    virtual TRvDokDane* GetItems(int AIndex) const = 0;
    // Replaces (and frees) the document at the index.
    virtual void SetItems(int AIndex, std::unique_ptr<TRvDokDane> AItem) = 0;
    // Takes the document; returns its index.
    virtual int Add(std::unique_ptr<TRvDokDane> ADocument) = 0;
    virtual TRvDokDane* AddNew(int* AIndex = nullptr) = 0;
    virtual bool Changed() const = 0;
    virtual void ChangedClear() = 0;
    virtual void Clear() = 0;
    virtual void Delete(int AIndex) = 0;
    virtual void DocumentClone(TRvDokDane& ADest, int AIndex) const = 0;
    virtual int IndexOf(const TRvDokDane* AItem) const = 0;
    virtual void Insert(int AIndex, std::unique_ptr<TRvDokDane> AItem) = 0;
    virtual void Sort() {}

    // A new empty list of the same class sharing the layout and the kind.
    virtual std::unique_ptr<TAbstractDocumentsList> CreateClone() const = 0;

    // A new document with the list's layout and buffer (not added).
    std::unique_ptr<TRvDokDane> DocumentCreate(bool ASetStructInfo) const;
    void DocumentCloneAll(TAbstractDocumentsList& ADest) const;

    TBufElemList* StructInfo() const { return FStructInfo; }
    // Takes ownership when StructInfoOwn is set; a previous owned layout is freed.
    void SetStructInfo(TBufElemList* AValue);
    bool StructInfoOwn() const { return FStructInfoOwn; }
    void SetStructInfoOwn(bool AValue) { FStructInfoOwn = AValue; }
    QString DocumentId() const { return FDocumentId; }
    void SetDocumentId(const QString& AValue) { FDocumentId = AValue; }
    TRvDokumentInfoItem* DocumentInfo() const { return FDocumentInfo; }
    void SetDocumentInfo(TRvDokumentInfoItem* AValue) { FDocumentInfo = AValue; }
    bool Sorted() const { return FSorted; }
    void SetSorted(bool AValue);
    // The kind's line-information factory, looked up once (nil when none).
    const TRvDocumentDataInfoFactory* DocDataInfoFactory() const;

protected:
    void Adopt(TRvDokDane& ADocument) const;

private:
    mutable const TRvDocumentDataInfoFactory* FDocDataInfoFactory = nullptr;
    TBufElemList* FStructInfo = nullptr;
    QString FDocumentId;
    TRvDokumentInfoItem* FDocumentInfo = nullptr;
    bool FSorted = false;
    bool FStructInfoOwn = true;
};

class TDocumentsList : public TAbstractDocumentsList {
public:
    int GetCount() const override { return int(FObjectList.size()); }
    TRvDokDane* GetItems(int AIndex) const override;
    void SetItems(int AIndex, std::unique_ptr<TRvDokDane> AItem) override;
    int Add(std::unique_ptr<TRvDokDane> ADocument) override;
    TRvDokDane* AddNew(int* AIndex = nullptr) override;
    bool Changed() const override;
    void ChangedClear() override;
    void Clear() override { FObjectList.clear(); }
    void Delete(int AIndex) override;
    void DocumentClone(TRvDokDane& ADest, int AIndex) const override;
    int IndexOf(const TRvDokDane* AItem) const override;
    void Insert(int AIndex, std::unique_ptr<TRvDokDane> AItem) override;
    std::unique_ptr<TAbstractDocumentsList> CreateClone() const override;

private:
    void CheckIndex(int AIndex) const;
    int FChangedCount = 0;
    std::vector<std::unique_ptr<TRvDokDane>> FObjectList;
};

// The line information of a document from its list's kind (nil when none).
std::unique_ptr<IDocumentDataInfo> DocumentDataInfo(const TRvDokDane& ADocument);

// ---------------------------------------------------------------- document id -> value

class TRvAppDocIdToValue {
public:
    explicit TRvAppDocIdToValue(const QString& ADefaultValue) : FDefaultValue(ADefaultValue) {}
    void Add(const QString& AId, const QString& AValue) { FValues.insert(AId.toUpper(), AValue); }
    QString Value(const QString& AId) const { return FValues.value(AId.toUpper(), FDefaultValue); }

private:
    QString FDefaultValue;
    QHash<QString, QString> FValues;
};
