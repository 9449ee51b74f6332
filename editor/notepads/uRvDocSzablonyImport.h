#pragma once
// The notepad of an older program version kept as a file pair: a data file
// of whole documents (read by the kind's format loader) and an index file
// with the entry names in order (TNotatnikIndeks). Loaded into a notepad
// list (TDocumentsListTemplates) for the conversion to the notepad database.
//
// Ownership: the import holds its format-loader factory; the list it fills
// is the caller's.

#include "editor/model/uRvDocOperations.h"
#include "editor/model/uRvDocumentDbfData.h"

struct IDocumentTemplateLoadProcess : virtual IDocumentLoadProcess {
    HB_INTERFACE_NAMED(IDocumentTemplateLoadProcess)
    virtual QString GetFileName() = 0;
    virtual void SetFileName(const QString& AValue) = 0;
    virtual QString GetIndexFileName() = 0;
    virtual void SetIndexFileName(const QString& AValue) = 0;
};

class TRvDokumentSzablonyImport : public TDocumentFileOperation, public virtual IDocumentTemplateLoadProcess {
    HB_CLASS(TRvDokumentSzablonyImport, TDocumentFileOperation)
public:
    RV_INTERFACED_PERSISTENT_METHODS
    explicit TRvDokumentSzablonyImport(const IPtr<IRvDocumentFormatLoaderFactory>& AFormatLoaderFactory)
        : FFormatLoaderFactory(AFormatLoaderFactory)
    {
    }
    QString GetFileName() override { return FileName(); }
    void SetFileName(const QString& AValue) override { TDocumentFileOperation::SetFileName(AValue); }
    QString GetIndexFileName() override { return FIndexFileName; }
    void SetIndexFileName(const QString& AValue) override { FIndexFileName = AValue; }
    // Only a notepad list (or none): "Struktura danych nie obsługuje
    // interfejsu: IDocumentsListTemplates" for any other.
    void SetDocumentData(TAbstractDocumentsList* AValue) override;
    // The documents of the data file, then the names of the index file on
    // the entries in order (entries past the names keep none). A file that
    // cannot be opened raises the platform's file error; for the index file
    // after the documents were read.
    void Load() override;

private:
    IPtr<IRvDocumentFormatLoaderFactory> FFormatLoaderFactory;
    QString FIndexFileName;
};
