#pragma once
// The editor's reader and writers of workbook files (".sht"): whole
// documents of one kind between a documents list and the file, each document
// in its element form. The bytes are those of the workbook writer of the
// sheet bindings (documents/workbook), so either program reads the other's
// files unchanged.

#include "documents/workbook/uXmlSheetCorrectorIntf.h"
#include "editor/model/uRvDocOperations.h"
#include "editor/model/uRvDocXml.h"

inline const QString IID_RV_DOKUMENTY_ZAPIS_PROCES = QStringLiteral("IID_RV_DOKUMENTY_ZAPIS_PROCES");

class TRvDocumentShtDataLoader : public TDocumentDataOperation, public virtual IRvDocumentFormatLoader {
    HB_CLASS(TRvDocumentShtDataLoader, TDocumentDataOperation)
public:
    RV_INTERFACED_PERSISTENT_METHODS
    explicit TRvDocumentShtDataLoader(IPtr<IGlobalXMLSheetCorrector> ACorrector = nullptr)
        : FCorrector(std::move(ACorrector))
    {
    }
    // Raises EFileRecognizerError for a file of another shape or kind and
    // ERvDocumentError "Nie znaleziono dokumentów do odczytu." for none;
    // documents read before an error stay in the list.
    void LoadFromStream(TStream& AStream) override;
    void LoadFromBytes(const QByteArray& AData);

private:
    // A file in the form the system writes, read by the workbook's streaming
    // reader; false (nothing read) for any other, left to pugixml's tree.
    bool LoadPlain(const QByteArray& ABytes, bool AForceUtf8);

    IPtr<IGlobalXMLSheetCorrector> FCorrector;
};

// The values of a workbook's bytes that the list's layout cuts on reading
// (RvXmlFieldsTooLong); none for bytes that are no workbook.
QStringList RvShtFieldsTooLong(const QByteArray& AData, const TAbstractDocumentsList& AList);

struct IDocumentsListSave : virtual IDocumentDataOperation {
    HB_INTERFACE_NAMED(IDocumentsListSave)
    virtual void SaveToFile(const QString& AFileName) = 0;
};

class TDocumentToXmlWriterBase : public TDocumentDataOperation, public virtual IDocumentsListSave {
    HB_CLASS(TDocumentToXmlWriterBase, TDocumentDataOperation)
public:
    RV_INTERFACED_PERSISTENT_METHODS
    // The whole file is written beside the old one and renamed over it, so a
    // failed save leaves the previous file as it was.
    void SaveToFile(const QString& AFileName) override;
    virtual QByteArray SaveToBytes() = 0;
};

class TDocumentsToXmlWriter : public TDocumentToXmlWriterBase {
    HB_CLASS(TDocumentsToXmlWriter, TDocumentToXmlWriterBase)
public:
    QByteArray SaveToBytes() override;
    // Truncates the stream and writes the workbook into it.
    void SaveToStream(TStream& AStream);
};

// Writes one document as XML to a stream. The document is not owned and
// must outlive the writer's use of it.
struct IDocumentSave : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentSave)
    virtual const TRvDokDane* GetDocument() = 0;
    virtual void SetDocument(const TRvDokDane* AValue) = 0;
    // Appends the document's element form to the stream.
    virtual void SaveToStream(TStream& AStream) = 0;
};

// One document as a lone "Dokument" element.
class TDocumentSingleToXmlWriter : public TInterfacedObject, public virtual IDocumentSave {
    HB_CLASS(TDocumentSingleToXmlWriter, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TDocumentSingleToXmlWriter(const TRvDokDane* ADocument = nullptr) : FDocument(ADocument) {}
    const TRvDokDane* GetDocument() override { return FDocument; }
    void SetDocument(const TRvDokDane* AValue) override { FDocument = AValue; }
    // ERvDocumentError without a document.
    QByteArray SaveToBytes() const;
    void SaveToStream(TStream& AStream) override;

private:
    const TRvDokDane* FDocument;
};

struct IDocumentSaveProcess : virtual IDocumentDataOperation {
    HB_INTERFACE_NAMED(IDocumentSaveProcess)
    virtual QString GetFileName() = 0;
    virtual void SetFileName(const QString& AValue) = 0;
    virtual void Execute() = 0;
};

// Saves the operation's list into its file through the list writer.
class TDocumentWriteToFileProcess : public TDocumentFileOperation, public virtual IDocumentSaveProcess {
    HB_CLASS(TDocumentWriteToFileProcess, TDocumentFileOperation)
public:
    RV_INTERFACED_PERSISTENT_METHODS
    explicit TDocumentWriteToFileProcess(IPtr<IDocumentsListSave> ADocumentSave = nullptr)
        : FDocumentSave(std::move(ADocumentSave))
    {
    }
    QString GetFileName() override { return FileName(); }
    void SetFileName(const QString& AValue) override { TDocumentFileOperation::SetFileName(AValue); }
    void Execute() override;

private:
    IPtr<IDocumentsListSave> FDocumentSave;
};

// The loader as "IID_RV_DOKUMENTY_ODCZYT_DANYCH_SHT" (with the global sheet
// corrector when one is registered), the list writer as IDocumentsListSave,
// the single-document writer as IDocumentSave, the save process as
// "IID_RV_DOKUMENTY_ZAPIS_PROCES", and the file reader for streaming and as
// a class of the repository kind "Dokumenty - odczyt".
void RegisterRvDocumentShtDataTypes();
void UnregisterRvDocumentShtDataTypes();
