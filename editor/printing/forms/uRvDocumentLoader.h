#pragma once
// Loading a file of an old form version into a window of the new form: the
// file is recognised once more; a file of the new kind is loaded unchanged,
// any other is loaded as the old kind into a list of its own and every
// document copied into a new document of the new kind.
//
// Ownership: the loader points at the caller's stream and target list; it
// holds its plain loader, copy list and recognition. The temporary list of
// the old kind is freed before Load returns, also after an error.

#include "editor/model/uRvDocOperations.h"
#include "editor/printing/forms/uRvDocDaneCopy.h"

class TDocumentConvertLoaderAbstract : public TDocumentDataOperation, public virtual IDocumentLoadProcess {
    HB_CLASS(TDocumentConvertLoaderAbstract, TDocumentDataOperation)
public:
    RV_INTERFACED_PERSISTENT_METHODS
    explicit TDocumentConvertLoaderAbstract(TStream* AStream) : FStream(AStream) {}
    void Load() override;

    IPtr<IDocumentCopy> DocumentCopy() const { return FDocumentCopy; }
    void SetDocumentCopy(IPtr<IDocumentCopy> AValue) { FDocumentCopy = std::move(AValue); }
    QString DocumentId() const { return FDocumentId; }
    void SetDocumentId(const QString& AValue) { FDocumentId = AValue; }
    IPtr<IDocumentLoadProcess> Loader() const { return FLoader; }
    void SetLoader(IPtr<IDocumentLoadProcess> AValue) { FLoader = std::move(AValue); }
    // The program's recognition, taken from the service locator on first use.
    IPtr<IDocumentRecognize> Recognizer();
    void SetRecognizer(IPtr<IDocumentRecognize> AValue) { FRecognizer = std::move(AValue); }

protected:
    virtual void Convert() = 0;
    TStream* Stream() const { return FStream; }

private:
    TStream* FStream;
    IPtr<IDocumentCopy> FDocumentCopy;
    QString FDocumentId;
    IPtr<IDocumentLoadProcess> FLoader;
    IPtr<IDocumentRecognize> FRecognizer;
};

class TDocumentConvertLoader : public TDocumentConvertLoaderAbstract {
    HB_CLASS(TDocumentConvertLoader, TDocumentConvertLoaderAbstract)
public:
    using TDocumentConvertLoaderAbstract::TDocumentConvertLoaderAbstract;
    QString DocumentConvertedId() const { return FDocumentConvertedId; }
    void SetDocumentConvertedId(const QString& AValue) { FDocumentConvertedId = AValue; }

protected:
    void Convert() override;

private:
    QString FDocumentConvertedId;
};

// A convert loader over a recognised stream, as the new forms' store
// operations make it: APlain is the plain loader of the recognised file.
IPtr<IDocumentLoadProcess> CreateConvertLoader(TDocumentRecognizeInfo* AInfo, IPtr<IDocumentLoadProcess> APlain,
                                               const QString& ADocumentId, const QString& AConvertedId,
                                               IPtr<IDocumentCopy> ACopy);
