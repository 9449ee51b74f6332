#pragma once
// The editor's reader and writers of workbook files (".sht"): whole
// documents of one kind between a documents list and the file, each document
// in its element form. The bytes are those of the workbook writer of the
// sheet bindings (documents/workbook), so either program reads the other's
// files unchanged.

#include "documents/workbook/uXmlSheetCorrectorIntf.h"
#include "editor/model/uRvDocOperations.h"
#include "editor/model/uRvDocXml.h"

inline const QString IID_RV_DOKUMENTY_ODCZYT_DANYCH_SHT = QStringLiteral("IID_RV_DOKUMENTY_ODCZYT_DANYCH_SHT");
inline const QString IID_RV_DOKUMENTY_ZAPIS_PROCES = QStringLiteral("IID_RV_DOKUMENTY_ZAPIS_PROCES");

class TRvDocumentShtDataLoader : public TDocumentDataOperation, public IRvDocumentFormatLoader {
public:
    explicit TRvDocumentShtDataLoader(IPtr<IGlobalXMLSheetCorrector> ACorrector = nullptr)
        : FCorrector(std::move(ACorrector))
    {
    }
    void SetDocumentData(TAbstractDocumentsList* AValue) override { TDocumentDataOperation::SetDocumentData(AValue); }
    void SetProgress(IProgress* AValue) override { TDocumentDataOperation::SetProgress(AValue); }
    // Raises EFileRecognizerError for a file of another shape or kind and
    // ERvDocumentError "Nie znaleziono dokumentów do odczytu." for none;
    // documents read before an error stay in the list.
    void LoadFromStream(TStream& AStream) override;
    void LoadFromBytes(const QByteArray& AData);

private:
    IPtr<IGlobalXMLSheetCorrector> FCorrector;
};

class IDocumentsListSave {
public:
    virtual ~IDocumentsListSave() = default;
    virtual void SetDocumentData(TAbstractDocumentsList* AValue) = 0;
    virtual void SetProgress(IProgress* AValue) = 0;
    virtual void SaveToFile(const QString& AFileName) = 0;
};

class TDocumentToXmlWriterBase : public TDocumentDataOperation, public IDocumentsListSave {
public:
    void SetDocumentData(TAbstractDocumentsList* AValue) override { TDocumentDataOperation::SetDocumentData(AValue); }
    void SetProgress(IProgress* AValue) override { TDocumentDataOperation::SetProgress(AValue); }
    // The whole file is written beside the old one and renamed over it, so a
    // failed save leaves the previous file as it was.
    void SaveToFile(const QString& AFileName) override;
    virtual QByteArray SaveToBytes() = 0;
};

class TDocumentsToXmlWriter : public TDocumentToXmlWriterBase {
public:
    QByteArray SaveToBytes() override;
    // Truncates the stream and writes the workbook into it.
    void SaveToStream(TStream& AStream);
};

// One document as a lone "Dokument" element.
class TDocumentSingleToXmlWriter {
public:
    explicit TDocumentSingleToXmlWriter(const TRvDokDane* ADocument) : FDocument(ADocument) {}
    QByteArray SaveToBytes() const;
    void SaveToStream(TStream& AStream) const;

private:
    const TRvDokDane* FDocument;
};

class TDocumentWriteToFileProcess : public TDocumentFileOperation {
public:
    explicit TDocumentWriteToFileProcess(std::shared_ptr<IDocumentsListSave> ADocumentSave)
        : FDocumentSave(std::move(ADocumentSave))
    {
    }
    void Execute();

private:
    std::shared_ptr<IDocumentsListSave> FDocumentSave;
};
