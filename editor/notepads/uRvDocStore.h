#pragma once
// Where a form window's documents come from and go to, chosen once when the
// window is made: document files (the file factory) or the notepad of the
// window's document kind (the database factory). The window only asks its
// factory for a loader and a saver.
//
// Ownership: factories and the processes they give are reference-counted.

#include "editor/model/uRvDocOperations.h"
#include "editor/model/uRvDocumentShtData.h"

struct IDocumentStoreOperationFactory : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentStoreOperationFactory)
    // The recognition of the source (not used by the database factory).
    virtual IPtr<IDocumentLoadProcess> PrepareLoader(TDocumentRecognizeInfo* ADocRecognizeInfo) = 0;
    virtual IPtr<IDocumentSaveProcess> PrepareSaver() = 0;
};

// The notepad loader of a document kind.
struct IDocumentLoadProcessFactory : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentLoadProcessFactory)
    virtual IPtr<IDocumentLoadProcess> Produce(const QString& ADocumentId) = 0;
};

// The notepad reader of every kind without a loader of its own.
inline const QString IID_RV_DOKUMENTY_SZABLONY_ODCZYT_PROCES = QStringLiteral("IID_RV_DOKUMENTY_SZABLONY_ODCZYT_PROCES");
inline const QString IID_RV_DOKUMENTY_SZABLONY_ODCZYT_PROCES_FABRYKA =
    QStringLiteral("IID_RV_DOKUMENTY_SZABLONY_ODCZYT_PROCES_FABRYKA");
// A kind's own notepad loader and saver are registered under these names
// with the kind's id.
QString RvSzablonyOdczytProcesName(const QString& ADocumentId);
QString RvSzablonyZapisProcesName(const QString& ADocumentId);
// A kind whose window on files loads through store operations of its own
// (old form versions converted on loading) registers them under this name.
inline QString RvDocumentFileOperationFactoryName(const QString& ADocumentId)
{
    return QStringLiteral("IID_RV_DOKUMENTY_OPERACJE_PLIKOWE_%1").arg(ADocumentId);
}

// Reads a recognised entry's documents into the list: through the store
// operations of the entry's kind when it has its own, else through the
// entry's format loader over the entry's stream.
void RvLoadRecognizedDocuments(TDocumentRecognizeInfo& AEntry, TAbstractDocumentsList* AList, IProgress* AProgress);

class TRvDocumentFileOperationFactory : public TInterfacedObject, public virtual IDocumentStoreOperationFactory {
    HB_CLASS(TRvDocumentFileOperationFactory, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TRvDocumentFileOperationFactory(const QString& ADocumentId) : FDocumentId(ADocumentId) {}
    // A stream reader over the recognition's format loader and stream.
    IPtr<IDocumentLoadProcess> PrepareLoader(TDocumentRecognizeInfo* ADocRecognizeInfo) override;
    // The document-file writer ("IID_RV_DOKUMENTY_ZAPIS_PROCES").
    IPtr<IDocumentSaveProcess> PrepareSaver() override;

private:
    QString FDocumentId;
};

class TRvDocumentDbStoreOperationFactory : public TInterfacedObject, public virtual IDocumentStoreOperationFactory {
    HB_CLASS(TRvDocumentDbStoreOperationFactory, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TRvDocumentDbStoreOperationFactory(const QString& ADocumentId) : FDocumentId(ADocumentId) {}
    IPtr<IDocumentLoadProcess> PrepareLoader(TDocumentRecognizeInfo* ADocRecognizeInfo) override;
    // The kind's own notepad saver when one is registered, else the notepad writer.
    IPtr<IDocumentSaveProcess> PrepareSaver() override;

private:
    QString FDocumentId;
    IPtr<IDocumentLoadProcessFactory> FLoadProcessFactory;
};

// The kind's own notepad loader when one is registered, else the notepad
// reader ("IID_RV_DOKUMENTY_SZABLONY_ODCZYT_PROCES").
class TRvDocumentTemplatesLoadProcesFactory : public TInterfacedObject, public virtual IDocumentLoadProcessFactory {
    HB_CLASS(TRvDocumentTemplatesLoadProcesFactory, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    IPtr<IDocumentLoadProcess> Produce(const QString& ADocumentId) override;
};

// The notepad loader factory under "IID_RV_DOKUMENTY_SZABLONY_ODCZYT_PROCES_FABRYKA".
void RegisterRvDocStoreTypes();
