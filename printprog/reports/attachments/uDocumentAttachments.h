#pragma once
// What prepares the files attached to a printed document: the processes that
// run while the document's report is built (PDF attachments converted into
// page images on worker threads, other files taken as their own page image,
// files of chosen kinds opened with their program), the group that runs
// several of them with one time-out, the converter factory over the PDF
// attachment settings and the preparator that writes one row per page into
// the "ltDokumZalacz" companion document.
//
// Ownership: every class here is reference-counted (IPtr). The PDF read
// process owns its records (shared with nobody but the completion of each
// record's conversion, which holds it weakly) and the lock over them; it
// never holds the lock while it waits for a worker, since a worker's
// completion takes it. Releasing the process waits for its conversions.

#include "documents/contract/uDocumentIntf.h"
#include "printprog/reports/attachments/gsw.pdf.h"
#include "printprog/shell/options/uQDOptionsIntf.h"
#include "printprog/reports/attachments/uQDDocumentAttachmentsFactories.h"

#include <QSet>
#include <functional>
#include <memory>
#include <shared_mutex>
#include <vector>

// The kind of the companion document that prints the attachments.
inline const QString DocumentAttachmentsKind = QStringLiteral("ltDokumZalacz");

// The text of an attachment whose file is not there ("%s": the resolved name).
inline const char* const SDocumentAttachmentNotFound = "Nie znaleziono pliku dokumentu załączonego: %1";

// The folder of the document the attachments belong to; raises
// EArgumentException when the document has no file name.
QString DocumentAttachmentsFolder(const IPtr<IDocumentDataAttachments>& AAttachments);
// A stored attachment name (Windows separators allowed) made absolute within
// the folder; an absolute one is kept.
QString DocumentAttachmentResolve(const QString& AFolder, const QString& AFileName);
// Every file of a page folder, in page-number order ("2.png" before "10.png").
QStringList DocumentAttachmentPageFiles(const QString& AFolder);

enum TExecutionState { esExecuting, esDone, esError };

// One PDF attachment of a run.
struct TExecutionData {
    IPtr<IDocumentDataAttachment> Attachment;
    IPtr<IGSWExecutor> Process;
    QString DestPath;
    TExecutionState State = esExecuting;
};
using TExecutionDataPtr = std::shared_ptr<TExecutionData>;

// The worker-thread executor of one conversion as the converter factory
// hands it out.
class TQDPdfConverterExecutor : public TGSWPdfConverterAsyncExecutor, public virtual IPdfConverter {
    HB_CLASS(TQDPdfConverterExecutor, TGSWPdfConverterAsyncExecutor)
public:
    TQDPdfConverterExecutor(IPtr<IGSWPdfToBitmap> AConverter, const QString& APdfFileName)
        : TGSWPdfConverterAsyncExecutor(std::move(AConverter), APdfFileName)
    {
    }
};

// Runs on the worker thread when its conversion ends: the record's state,
// the attachment's error and its page list, under the process's write lock.
class TExecutionCompleted : public TInterfacedObject, public IGSExecutionCompleted {
    HB_CLASS(TExecutionCompleted, TInterfacedObject)
public:
    TExecutionCompleted(std::weak_ptr<TExecutionData> AData, std::shared_ptr<std::shared_mutex> ASync)
        : FData(std::move(AData)), FSync(std::move(ASync))
    {
    }
    void Completed(bool ACorrect) override;

private:
    std::weak_ptr<TExecutionData> FData;
    std::shared_ptr<std::shared_mutex> FSync;
};

using TPdfConverterFactoryFunc = std::function<IPtr<IPdfConverterFactory>()>;

class TDocumentAttachmentsPdfReadProcess : public TInterfacedObject, public IDocumentDataAttachmentsProcess {
    HB_CLASS(TDocumentAttachmentsPdfReadProcess, TInterfacedObject)
public:
    // The factory is asked for on the first PDF to convert.
    TDocumentAttachmentsPdfReadProcess(TPdfConverterFactoryFunc APdfConverterFactory,
                                       IPtr<IQDDocumentAttachmentsReadOptions> AOptions);
    ~TDocumentAttachmentsPdfReadProcess() override;

    void CleanUp() override;
    void Execute(const IPtr<IDocumentDataAttachments>& AAttachments, const QString& ATempPath) override;
    bool Executing() override;
    // Asks every conversion to stop and returns once their completions ran
    // (a stopped worker ends at its next page), so nothing writes the
    // attachments after it.
    void Stop() override;
    // Looks every 500 ms; past TimeOut (a negative one: at the first look)
    // everything is stopped and the answer is false.
    bool WaitForEnd() override;

    int TimeOut() const { return FTimeOut; }
    void SetTimeOut(int AValue) { FTimeOut = AValue; }

private:
    void WaitForWorkers();
    void DoCleanUp();
    void CreateConverter(const QString& APdfFileName, const TExecutionDataPtr& AData, const QString& ATempPath,
                         QSet<QString>& AUsedFolders);

    std::vector<TExecutionDataPtr> FExecutions;
    IPtr<IQDDocumentAttachmentsReadOptions> FOptions;
    TPdfConverterFactoryFunc FPdfConverterFactoryFunc;
    IPtr<IPdfConverterFactory> FPdfConverterFactory;
    std::shared_ptr<std::shared_mutex> FSync = std::make_shared<std::shared_mutex>();
    int32_t FTimeOut = 0;
};

// Every attachment that is not done becomes its own single page, when its
// file is there.
class TDocumentAttachmentsPrepareFileNamesProcess : public TInterfacedObject, public IDocumentDataAttachmentsProcess {
    HB_CLASS(TDocumentAttachmentsPrepareFileNamesProcess, TInterfacedObject)
public:
    explicit TDocumentAttachmentsPrepareFileNamesProcess(IPtr<IQDDocumentAttachmentsReadOptions> AOptions)
        : FOptions(std::move(AOptions))
    {
    }
    void CleanUp() override {}
    void Execute(const IPtr<IDocumentDataAttachments>& AAttachments, const QString& ATempPath) override;
    bool Executing() override { return false; }
    void Stop() override {}
    bool WaitForEnd() override { return true; }

private:
    IPtr<IQDDocumentAttachmentsReadOptions> FOptions;
};

// Attachments of the listed kinds are opened with their program and marked
// done.
class TDocumentAttachmentsOpenWithShellProcess : public TInterfacedObject, public IDocumentDataAttachmentsProcess {
    HB_CLASS(TDocumentAttachmentsOpenWithShellProcess, TInterfacedObject)
public:
    // Extensions with their full stop, any letter case.
    TDocumentAttachmentsOpenWithShellProcess(IPtr<IQDDocumentAttachmentsReadOptions> AOptions,
                                             const QStringList& AExtensions);
    void CleanUp() override {}
    void Execute(const IPtr<IDocumentDataAttachments>& AAttachments, const QString& ATempPath) override;
    bool Executing() override { return false; }
    void Stop() override {}
    bool WaitForEnd() override { return true; }

    // In lower case.
    const QSet<QString>& Extensions() const { return FExtensions; }

private:
    IPtr<IQDDocumentAttachmentsReadOptions> FOptions;
    QSet<QString> FExtensions;
};

class TDocumentAttachmentsProcessGroup : public TInterfacedObject, public IDocumentDataAttachmentsProcess {
    HB_CLASS(TDocumentAttachmentsProcessGroup, TInterfacedObject)
public:
    TDocumentAttachmentsProcessGroup(IDocumentDataAttachmentsProcessList AMembers, int ATimeOut)
        : FMembers(std::move(AMembers)), FTimeOut(ATimeOut)
    {
    }
    void CleanUp() override;
    void Execute(const IPtr<IDocumentDataAttachments>& AAttachments, const QString& ATempPath) override;
    bool Executing() override;
    void Stop() override;
    bool WaitForEnd() override;

    const IDocumentDataAttachmentsProcessList& Members() const { return FMembers; }
    int TimeOut() const { return FTimeOut; }

private:
    IDocumentDataAttachmentsProcessList FMembers;
    int32_t FTimeOut;
};

class TDocumentAttachmentsNullIntfProcess : public TInterfacedObject, public IDocumentDataAttachmentsProcess {
    HB_CLASS(TDocumentAttachmentsNullIntfProcess, TInterfacedObject)
public:
    void CleanUp() override {}
    void Execute(const IPtr<IDocumentDataAttachments>&, const QString&) override {}
    bool Executing() override { return false; }
    void Stop() override {}
    bool WaitForEnd() override { return true; }
};

// Converters built from the PDF attachment settings; the interpreter
// library is loaded first ("Unable to load library: %s").
class TQDPdfConverterFactory : public TInterfacedObject, public IPdfConverterFactory {
    HB_CLASS(TQDPdfConverterFactory, TInterfacedObject)
public:
    explicit TQDPdfConverterFactory(IPtr<IQDDocumentAttachmentPdfOptions> AOptions) : FOptions(std::move(AOptions)) {}
    // An IGSWExecutor on a worker thread, not started yet.
    IPtr<IPdfConverter> Produce(const QString& AFileName, const QString& ADestFileNameTempl) override;

private:
    IPtr<IQDDocumentAttachmentPdfOptions> FOptions;
};

// Writes the rows of the companion document's "Dane": one per page of every
// attachment that is not done, one for an attachment without pages.
class TDocumentAtachmentsPreparator : public TInterfacedObject, public IDocumentPreparator {
    HB_CLASS(TDocumentAtachmentsPreparator, TInterfacedObject)
public:
    void Execute(const IPtr<IDocument>& ADocument) override;
};

// The makers the attachment services assemble the process from.
TDocumentAttachmentsProcessMakers DocumentAttachmentsProcessMakers();
