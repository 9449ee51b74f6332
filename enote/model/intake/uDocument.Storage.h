#pragma once
// The e-document workbook: one XML file ("Skoroszyt" with "Ilosc" and "Id")
// holding notes of the in-memory model in "DocumentsData", written property
// by property in the serialiser's published form
// (docs/formats/edocument-workbook.md). Also here: the set of classes a
// file may name, the reader the document-kind table names
// "ELP_DOCUMENT_DESERIALIZATION_READER", and the repository of document
// readers by name.
//
// Ownership: DocumentsData never owns the notes in its array. Save only
// reads the notes; Load appends new notes to the caller's list, which owns
// them. A read keeps every item of "Documents" in the container (its array
// access keeps its items, whatever their class) until the reader hands the
// notes over or frees them all. Readers, factories, the registry and the
// repository are reference counted.

#include "documents/contract/uDocumentIntf.h"
#include "documents/contract/uDocumentUIIntf.h"
#include "documents/edit/uDocumentEdit.Intf.h"
#include "documents/workbook/uXmlSheetCorrectorIntf.h"
#include "enote/model/uELPCommon.Model.Intf.h"
#include "framework/HbClasses.h"
#include "framework/HbExcept.h"
#include "framework/HbXMLSerializerOXml.h"
#include "framework/uCommonIntf.h"

#include <QHash>
#include <QList>
#include <QSet>

// The container whose one property carries the notes.
class DocumentsData : public THbPersistent {
    HB_CLASS(DocumentsData, THbPersistent)
public:
    QList<TObject*> Documents() const { return FDocuments; }
    void SetDocuments(const QList<TObject*>& AValue) { FDocuments = AValue; }

private:
    QList<TObject*> FDocuments;  // not owned
};

// The classes a file may name in a "type" attribute.
struct IDocumentsDataRegistry : virtual IInterface {
    HB_INTERFACE(IDocumentsDataRegistry, "{3E0B7C55-6A2F-4F4C-9C52-6F2D1C7B5A21}")
    virtual void Add(TClass AClass) = 0;
    virtual void Remove(TClass AClass) = 0;
    // Lets the read create every class of the set by its name.
    virtual void RegisterClasses(THbXMLPublishedRead& ADeserializer) = 0;
};

class TDocumentsDataRegistry : public TInterfacedObject, public virtual IDocumentsDataRegistry {
    HB_CLASS(TDocumentsDataRegistry, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    void Add(TClass AClass) override;
    void Remove(TClass AClass) override;
    void RegisterClasses(THbXMLPublishedRead& ADeserializer) override;

private:
    QSet<TClass> FClasses;
};

// Reader factories by name; names compare without regard to letter case
// (stored lower-cased), a second registration replaces the first.
class TDocumentReaderFactoriesRepo : public TInterfacedObject, public virtual IDocumentReaderFactoriesRepo {
    HB_CLASS(TDocumentReaderFactoriesRepo, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    bool FactoryFind(const QString& ADokumentId, IPtr<IDocumentReaderFactory>& AFactory) override;
    // A null factory is refused with EArgumentNilException naming "AFactory".
    void FactoryRegister(const QString& ADokumentId, const IPtr<IDocumentReaderFactory>& AFactory) override;
    void FactoryUnregister(const QString& ADokumentId) override;

private:
    QHash<QString, IPtr<IDocumentReaderFactory>> FFactories;
};

// Reads the notes of an e-document workbook. The global sheet corrector is
// fetched from the service locator on first use (none: nothing corrected).
class TELPDocumentDeserializationReader : public TInterfacedObject, public virtual IDocumentReader {
    HB_CLASS(TELPDocumentDeserializationReader, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    class TELPDocumentDeserializationReaderFactory : public TInterfacedObject, public virtual IDocumentReaderFactory {
        HB_CLASS(TELPDocumentDeserializationReaderFactory, TInterfacedObject)
    public:
        HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
        int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
        int32_t _Release() override { return TInterfacedObject::_Release(); }
        IPtr<IDocumentReader> Produce() override;
    };
    static IPtr<IDocumentReaderFactory> Factory();

    // Parses from the stream's position; when the root has a child named
    // exactly "DocumentsData", corrects it for the root's "Id", reads it and
    // appends its notes in file order. The list changes only after the
    // whole container has been read; a failed read frees what it made. An
    // item that is not a document is refused with EFileRecognizerError
    // ELPDocumentNotADocument, whose "%s" the file service fills with the
    // file's name.
    void Read(TDocumentEditDataList& ADocumentList, TStream& AStream) override;

    IPtr<IGlobalXMLSheetCorrector> FormatCorector();

private:
    IPtr<IGlobalXMLSheetCorrector> FFormatCorector;
    bool FCorectorFetched = false;
};

// A workbook item that is not a document: "%s" is the file, the item's class follows.
inline const QString ELPDocumentNotADocument =
    QStringLiteral("Nie można odczytać pliku %s: skoroszyt zawiera obiekt, który nie jest dokumentem: ");

// The reader's registration name, the filter class name of e-document workbooks.
inline const QString ELPDocumentDeserializationReaderName = QStringLiteral("ELP_DOCUMENT_DESERIALIZATION_READER");

class TELPDocumentsStorage {
public:
    // Writes the objects as a workbook at the stream's position.
    static void Save(const QList<TObject*>& ADocumentList, TStream& AStream, const QString& AId);
    static void Save(const TDocumentEditDataList& ADocumentList, TStream& AStream, const QString& AId);
    static void SaveDoc(TDocumentEditData* ADocument, TStream& AStream, const QString& AId);
    // The workbook as bytes (what Save writes).
    static QByteArray SaveToBytes(const QList<TObject*>& ADocumentList, const QString& AId);
    // Recognises the stream (IQDDocRecognizerService) and lets the reader the
    // kind names (filter class name, else document type; the reader
    // repository, IDocumentReaderFactoriesRepo) append its notes. Raises
    // HbException "Nie udało się rozpoznać pliku." for content nobody knows
    // and "Nie znaleziono interfejsu obsługującego odczyt danych." for a
    // kind without a reader.
    static void Load(TDocumentEditDataList& ADocumentList, TStream& AStream);
    // Loads and assigns the first note into ADocument; with no note it is
    // left as it was.
    static void LoadFirstToDoc(TPersistent* ADocument, TStream& AStream);
};

// The store as the document editors reach it (IELPDocumentsStorage).
class TELPDocumentsStorageService : public TInterfacedObject, public virtual IELPDocumentsStorage {
    HB_CLASS(TELPDocumentsStorageService, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void Load(TDocumentEditDataList& ADocuments, TStream& AStream) override { TELPDocumentsStorage::Load(ADocuments, AStream); }
    void Save(const TDocumentEditDataList& ADocuments, TStream& AStream, const QString& AId) override
    {
        TELPDocumentsStorage::Save(ADocuments, AStream, AId);
    }
    void SaveDoc(TDocumentEditData* ADocument, TStream& AStream, const QString& AId) override
    {
        TELPDocumentsStorage::SaveDoc(ADocument, AStream, AId);
    }
};

// Registers DocumentsData and its property with the reflection registry.
void RegisterDocumentStorageTypes();

// ---------------------------------------------------------------- loaders

// The base of the e-document loaders: the document name, type and list the
// file service sets; loading into an existing document does nothing.
class TELPDocumentLoaderEditBase : public TInterfacedObject, public virtual IQDDocumentLoader {
    HB_CLASS(TELPDocumentLoaderEditBase, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    QString GetDocumentName() override { return FDocumentName; }
    IDocumentListPtr GetDocuments() override { return FDocuments; }
    QString GetDocumentType() override { return FDocumentType; }
    void SetDocumentName(const QString& AValue) override { FDocumentName = AValue; }
    void SetDocuments(const IDocumentListPtr& AValue) override { FDocuments = AValue; }
    void SetDocumentType(const QString& AValue) override { FDocumentType = AValue; }
    using IQDDocumentLoader::Execute;
    void Execute(const IPtr<IDocument>&, TStream&, const QString&, TComponent*) override {}

protected:
    IDocumentListPtr FDocuments;
    QString FDocumentName;
    QString FDocumentType;
};

// Opens an e-document workbook in a workbook window of its document type:
// the window's view-model (the view answers IDocumentWorkbookVM for it)
// loads the stream; the documents list receives nothing. No factory for
// the type: HbException "Nie znaleziono fabryki tworzącej okno dla
// dokumentu: %s (typ: %s)" with the file name and the type.
class TELPDocumentLoaderSHT : public TELPDocumentLoaderEditBase {
    HB_CLASS(TELPDocumentLoaderSHT, TELPDocumentLoaderEditBase)
public:
    explicit TELPDocumentLoaderSHT(const IPtr<IDocumentWorkBookFactoriesRepo>& AViewFactories);
    void Execute(TStream& AStream, const QString& AFileName, const QString& AFilterClassName, TComponent* AOwner) override;
    IPtr<IDocumentWorkBookFactoriesRepo> ViewFactories() const { return FViewFactories; }

private:
    IPtr<IDocumentWorkBookFactoriesRepo> FViewFactories;
};

// Shows an e-document workbook's notes as sheets: every note is exported
// to carrier XML and handed to SheetsFill, then SheetsLoad loads the filled
// sheets into the documents list once; several documents are linked to the
// first ("List", "Załącznik do listu"). The descendants of each note kind
// give the two steps.
class TELPDocumentLoaderSHTPreview : public TELPDocumentLoaderEditBase {
    HB_CLASS(TELPDocumentLoaderSHTPreview, TELPDocumentLoaderEditBase)
public:
    TELPDocumentLoaderSHTPreview(const IPtr<IELPExportProcess>& AExportToELP, const IPtr<IQDFileService>& AFileService);
    void Execute(TStream& AStream, const QString& AFileName, const QString& AFilterClassName, TComponent* AOwner) override;
    IPtr<IELPExportProcess> ExportToELP() const { return FExportToELP; }
    IPtr<IQDFileService> FileService() const { return FFileService; }

protected:
    virtual void SheetsFill(const IPtr<XmlDom::IXMLDocument>& AXmlDoc) = 0;
    virtual void SheetsLoad(TStream& AStream, const QString& AFileName, TComponent* AOwner) = 0;

private:
    IPtr<IELPExportProcess> FExportToELP;
    IPtr<IQDFileService> FFileService;
};

// Opens a carrier XML for editing: imports it into a note, writes the note
// as a workbook of ADocFileId in memory and hands that to the workbook
// loader under ADocTypeId, with the carrier file's name.
class TELPDocumentLoaderELP : public TELPDocumentLoaderEditBase {
    HB_CLASS(TELPDocumentLoaderELP, TELPDocumentLoaderEditBase)
public:
    TELPDocumentLoaderELP(const IPtr<IQDDocumentLoader>& ASHTLoader, const IPtr<IELPImportProcess>& AELPImport,
                          const QString& ADocTypeId, const QString& ADocFileId);
    void Execute(TStream& AStream, const QString& AFileName, const QString& AFilterClassName, TComponent* AOwner) override;
    QString DocFileId() const { return FDocFileId; }
    QString DocTypeId() const { return FDocTypeId; }
    IPtr<IELPImportProcess> ELPImport() const { return FELPImport; }
    IPtr<IQDDocumentLoader> SHTLoader() const { return FSHTLoader; }

private:
    QString FDocFileId;
    QString FDocTypeId;
    IPtr<IELPImportProcess> FELPImport;
    IPtr<IQDDocumentLoader> FSHTLoader;
};

// The first of several documents becomes the master captioned AMainName;
// each later one that can be linked and is not linked yet is linked to it
// and captioned ACompanionName.
void ELPDocumentsPrepareLinks(IDocumentList& ADocuments, const QString& AMainName, const QString& ACompanionName);
