#pragma once
// Documents lists, the catalogue of document kinds, per-kind line
// information and the document-id-to-value map.
//
// Ownership: a documents list owns its documents and, unless it is a clone
// (StructInfoOwn false), its layout; its reference counting is off (its
// owner, a workbook or the caller of the structure factory, frees it).
// DocumentInfo points into the catalogue, which the options repository
// keeps and which outlives the lists. A document's List points back at its
// list. The catalogue keeps its application adapter; the adapter forgets a
// catalogue that is freed.

#include "editor/model/uRvDocIntf.h"
#include "editor/model/uRvDokDane.h"
#include "framework/HbClasses.h"
#include "framework/HbExcept.h"
#include <QHash>
#include <memory>
#include <vector>

HB_DECLARE_EXCEPTION(ERvDocumentError, HbException)

// Repository paths of the catalogue and of the documents new documents are
// cloned from ("%s": the kind).
inline const QString RV_DOKUMENTY_LISTA_PATH = QStringLiteral("\\Aplikacja\\Dokumenty\\Lista");
inline const QString RV_DOKUMENTY_DANE_PATH = QStringLiteral("\\Aplikacja\\Dokumenty\\Dane");
inline const QString RV_DOKUMENTY_USTAWIENIA_DANE_PATH = QStringLiteral("\\Aplikacja\\Dokumenty\\Ustawienia\\%1\\Dane");
inline const QString RV_KIND_DOKUMENTY = QStringLiteral("Dokumenty");
inline const QString RV_KIND_DOKUMENTY_DANE = QStringLiteral("Dokumenty - dane");

// CRC-16 with polynomial 0x1021, register preset 0xFFFF, bytes shifted in
// behind the register and two zero bytes fed at the end (CRC-16/SPI-FUJITSU,
// also called AUG-CCITT: 0xE5CC for the bytes of "123456789").
uint16_t Crc16AugCcitt(const void* AData, size_t ALength);

class TRvDokumentInfoItem : public TCollectionItem {
    HB_CLASS(TRvDokumentInfoItem, TCollectionItem)
public:
    QString DokumentId() const { return FDokumentId; }
    // Also sets the hash.
    void SetDokumentId(const QString& AValue);
    uint16_t DokumentIdHash() const { return FDokumentIdHash; }
    int32_t GetDokumentIdHash() const { return FDokumentIdHash; }
    QString Id, Nazwa, PlikWSP, PlikMaski, SzablonyId;
    bool Szablony = true;
    QString DisplayName() const override { return Nazwa.isEmpty() ? TCollectionItem::DisplayName() : Nazwa; }

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    QString FDokumentId;
    uint16_t FDokumentIdHash = 0;
};

class TRvDokumentInfoColl : public THbCollectionGeneric<TRvDokumentInfoItem> {
    HB_CLASS(TRvDokumentInfoColl, THbCollectionGeneric<TRvDokumentInfoItem>)
public:
    using THbCollectionGeneric<TRvDokumentInfoItem>::THbCollectionGeneric;
    TRvDokumentInfoItem* Items(int AIndex) const { return GetItems(AIndex); }

    int IndexOfDokumentId(const QString& AId) const;
    int IndexOfId(const QString& AId) const;
    int IndexOfSzablonId(const QString& AId) const;
    int IndexOfHashId(int AId) const;
    TRvDokumentInfoItem* ItemByDokumentId(const QString& AId) const;
    TRvDokumentInfoItem* ItemByHash(int AId) const;
    TRvDokumentInfoItem* ItemById(const QString& AId) const;
    TRvDokumentInfoItem* ItemBySzablonId(const QString& AId) const;
};

class TRvAppDokumentyInfoAdapter;

class TRvDokumentyInfo : public THbPersistent {
    HB_CLASS(TRvDokumentyInfo, THbPersistent)
public:
    TRvDokumentyInfo();
    ~TRvDokumentyInfo() override;
    TRvDokumentInfoColl* GetDokumenty() const { return FDokumenty; }
    void SetDokumenty(TRvDokumentInfoColl* AValue) { FDokumenty->Assign(AValue); }
    TRvDokumentInfoColl& Dokumenty() const { return *FDokumenty; }
    // The adapter, made on first use and kept.
    IRvAppDokumentyInfo* AppInfo();

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    TRvDokumentInfoColl* FDokumenty;
    IPtr<IRvAppDokumentyInfo> FAdapter;
    TRvAppDokumentyInfoAdapter* FAdapterObject = nullptr;
};

// The adapter over a catalogue that may be attached later (nil: every
// look-up but GetCount raises "DocumentsInfo is not assigned.").
IPtr<IRvAppDokumentyInfo> CreateRvAppDokumentyInfo(TRvDokumentyInfo* AInfo);
// The catalogue kept by the options repository at RV_DOKUMENTY_LISTA_PATH;
// raises when the path holds nothing or another class.
TRvDokumentyInfo* RvDokumentyInfo();

// ---------------------------------------------------------------- line information

// Base of the per-kind line-information classes: made through the class's
// parameterless constructor by the kind's factory, then given the document.
class TRvDokDataInfoBase : public TInterfacedObject, public virtual IDocumentDataInfo {
    HB_CLASS(TRvDokDataInfoBase, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    int FirstEmptyLine() override;
    IDocumentData* DocumentData() const { return FDocumentData.get(); }
    void SetDocumentData(IDocumentData* AValue) { FDocumentData = AValue; }
    // Registers in the container a factory of AClass (a descendant) as the
    // IDocumentDataInfoFactory named "RV_DOC_LINES_INFO_<kind>_FACTORY".
    static void Register(TClass AClass, const QString& ADocumentId);
    template <class T>
    static void Register(const QString& ADocumentId)
    {
        Register(T::StaticClass(), ADocumentId);
    }

protected:
    IPtr<IDocumentData> FDocumentData;
};

class TRvDocumentDataInfoFactory : public TInterfacedObject, public virtual IDocumentDataInfoFactory {
    HB_CLASS(TRvDocumentDataInfoFactory, TInterfacedObject)
public:
    explicit TRvDocumentDataInfoFactory(TClass AClass = nullptr) : FClass(AClass) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    IPtr<IDocumentDataInfo> Produce(IDocumentData* AData) override;
    TClass Class() const { return FClass; }

private:
    TClass FClass;
};

QString RvDocLinesInfoFactoryName(const QString& ADocumentId);

// ---------------------------------------------------------------- documents lists

class TAbstractDocumentsList : public THbInterfacedPersistent, public virtual IRvDocDataList {
    HB_CLASS(TAbstractDocumentsList, THbInterfacedPersistent)
public:
    TAbstractDocumentsList();
    ~TAbstractDocumentsList() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return THbInterfacedPersistent::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return THbInterfacedPersistent::_AddRef(); }
    int32_t _Release() override { return THbInterfacedPersistent::_Release(); }

    int GetBufferSize() const override;
    int GetCount() const override = 0;
    TRvDokDane* GetItems(int AIndex) const override = 0;
    // Replaces (and frees) the document at the index.
    virtual void SetItems(int AIndex, std::unique_ptr<TRvDokDane> AItem) = 0;
    // Takes the document; returns its index.
    virtual int Add(std::unique_ptr<TRvDokDane> ADocument) = 0;
    // Add for a reader of many documents that asked GetBufferSize() once:
    // ABufferSize is that answer, so the size is not worked out again (a
    // walk over every field) for every document.
    int AddSized(std::unique_ptr<TRvDokDane> ADocument, int ABufferSize);
    TRvDokDane* AddNew(int* AIndex = nullptr) override = 0;
    bool Changed() const override = 0;
    void ChangedClear() override = 0;
    void Clear() override = 0;
    void Delete(int AIndex) override = 0;
    virtual void DocumentClone(TRvDokDane& ADest, int AIndex) const = 0;
    int IndexOf(const TRvDokDane* AItem) const override = 0;
    virtual void Insert(int AIndex, std::unique_ptr<TRvDokDane> AItem) = 0;
    virtual void Sort() {}

    // A new empty list of the same class sharing the layout and the kind.
    virtual std::unique_ptr<TAbstractDocumentsList> CreateClone() const = 0;

    // A new document (not added): a copy of the repository's document of
    // the kind ("\Aplikacja\Dokumenty\Ustawienia\<kind>\Dane" when there is
    // one, else "\Aplikacja\Dokumenty\Dane"), given the list's layout and
    // buffer. An object of another class there raises EInvalidCast.
    std::unique_ptr<TRvDokDane> DocumentCreate(bool ASetStructInfo) const;
    // The repository path DocumentCreate copies from, and the copy from a
    // path it gave: a reader of many documents looks the path up once.
    QString DocumentTemplatePath() const;
    std::unique_ptr<TRvDokDane> DocumentCreateFrom(const QString& ATemplatePath, bool ASetStructInfo) const;
    // The same with the buffer size given: a reader making many documents
    // asks GetBufferSize() once.
    std::unique_ptr<TRvDokDane> DocumentCreateFrom(const QString& ATemplatePath, bool ASetStructInfo,
                                                   int ABufferSize) const;
    // For a reader of many documents: the same as DocumentCreateFrom of the
    // template AModel was copied from (with no buffer, which it is given
    // here), without reading the template again: a plain document takes
    // AModel's initialisation process; a document of another class is
    // copied from the template as before.
    std::unique_ptr<TRvDokDane> DocumentCreateLike(const TRvDokDane& AModel, const QString& ATemplatePath,
                                                   bool ASetStructInfo, int ABufferSize) const;
    void DocumentCloneAll(TAbstractDocumentsList& ADest) const;

    TBufElemList* StructInfo() const { return FStructInfo; }
    TBufElemList* GetStructInfo() const override { return FStructInfo; }
    // Takes ownership when StructInfoOwn is set; a previous owned layout is freed.
    void SetStructInfo(TBufElemList* AValue);
    bool StructInfoOwn() const { return FStructInfoOwn; }
    void SetStructInfoOwn(bool AValue) { FStructInfoOwn = AValue; }
    QString DocumentId() const { return FDocumentId; }
    QString GetDocumentId() const override { return FDocumentId; }
    void SetDocumentId(const QString& AValue);
    TRvDokumentInfoItem* DocumentInfo() const { return FDocumentInfo; }
    void SetDocumentInfo(TRvDokumentInfoItem* AValue) { FDocumentInfo = AValue; }
    bool Sorted() const { return FSorted; }
    void SetSorted(bool AValue);
    // The kind's line-information factory from the container, looked up
    // once per kind (nil when none is registered).
    IDocumentDataInfoFactory* GetDocDataInfoFactory() const override;

protected:
    void Adopt(TRvDokDane& ADocument) const;

private:
    int FKnownBufferSize = -1;  // GetBufferSize() while AddSized runs, else -1
    mutable IPtr<IDocumentDataInfoFactory> FDocDataInfoFactory;
    mutable bool FDocDataInfoFactoryAsked = false;
    TBufElemList* FStructInfo = nullptr;
    QString FDocumentId;
    TRvDokumentInfoItem* FDocumentInfo = nullptr;
    bool FSorted = false;
    bool FStructInfoOwn = true;
};

class TDocumentsList : public TAbstractDocumentsList {
    HB_CLASS(TDocumentsList, TAbstractDocumentsList)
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
IPtr<IDocumentDataInfo> DocumentDataInfo(TRvDokDane& ADocument);

// ---------------------------------------------------------------- document id -> value

class TRvAppDocIdToValue : public TInterfacedObject, public virtual IRvAppDocIdToValue {
    HB_CLASS(TRvAppDocIdToValue, TInterfacedObject)
public:
    explicit TRvAppDocIdToValue(const QString& ADefaultValue = QString()) : FDefaultValue(ADefaultValue) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    // A second value for one id raises: two units that claim one id are a
    // fault of the start-up, told with the id.
    void Add(const QString& AId, const QString& AValue) override;
    QString Value(const QString& AId) override { return FValues.value(AId.toUpper(), FDefaultValue); }

private:
    QString FDefaultValue;
    QHash<QString, QString> FValues;
};

// Streaming of the catalogue and the documents, the repository kinds
// "Dokumenty - dane" (class TRvDokDane) and "Dokumenty" (TRvDokumentyInfo).
void RegisterRvDocumentsListTypes();
void UnregisterRvDocumentsListTypes();
