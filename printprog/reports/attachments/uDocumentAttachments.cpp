/*
 * Turns the files attached to a printed document into page lists and errors held on the attachment
 * objects, then into dataset rows. A process's Execute resolves names against the document's
 * folder and either fills the pages at once or starts a conversion whose completion fills them
 * later from a worker thread. The conversion records and their attachments are guarded by one
 * shared mutex: completions write under it, and waits happen outside it. Callers run Execute, then
 * WaitForEnd, and only then the preparator, because it reads the pages and errors without that
 * lock.
 */
#include "printprog/reports/attachments/uDocumentAttachments.h"

#include "platform/db/DB.h"
#include "platform/di/Container.h"
#include "platform/os/KnownFolders.h"
#include "platform/os/ShellOpen.h"
#include "platform/rtl/Exceptions.h"
#include "printprog/reports/attachments/gsw.dynamic.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <mutex>

namespace {

constexpr int kWaitStepMs = 500;
constexpr int kWorkerPollMs = 10;

// The look of WaitForEnd: every 500 ms while something runs; past the
// time-out (a negative one at once) everything is stopped.
bool WaitLoop(int ATimeOut, const std::function<bool()>& AExecuting, const std::function<void()>& AStop)
{
    // With a time-out of 1200 the looks come at about 0, 500, 1000 and 1500 ms, so the stop
    // happens near 1500, not 1200. After a stop the loop tests again without sleeping and repeats
    // the stop while something still runs. The answer stays false from then on.
    QElapsedTimer started;
    started.start();
    bool result = true;
    while (AExecuting()) {
        if (ATimeOut < 0 || started.elapsed() > ATimeOut) {
            AStop();
            result = false;
            continue;
        }
        QThread::msleep(kWaitStepMs);
    }
    return result;
}

QString NotFound(const QString& AFileName)
{
    return QString::fromUtf8(SDocumentAttachmentNotFound).arg(AFileName);
}

QString Extension(const QString& AFileName)
{
    // Only the last suffix counts, in lower case and with its full stop: "Scan.PDF" gives ".pdf",
    // "a.tar.gz" gives ".gz", "README" gives an empty string. The shell process keeps its
    // extensions in this same form, so the two can be compared directly.
    const QString suffix = QFileInfo(NativePath(AFileName)).suffix();
    return suffix.isEmpty() ? QString() : u'.' + suffix.toLower();
}

// The number a page file's name starts with, -1 for none.
qint64 PageNumber(const QString& AName)
{
    // Stopping at 18 digits keeps the value inside qint64, whose largest value has 19. The test
    // against 128 is needed because isDigit also accepts the decimal digits of other scripts.
    // "12.png" gives 12; "cover.png" gives -1 and so sorts ahead of the numbered pages.
    qsizetype digits = 0;
    while (digits < AName.size() && digits < 18 && AName[digits].isDigit() && AName[digits].unicode() < 128)
        ++digits;
    return digits == 0 ? -1 : AName.left(digits).toLongLong();
}

} // namespace

// ---------------------------------------------------------------- files

QString DocumentAttachmentsFolder(const IPtr<IDocumentDataAttachments>& AAttachments)
{
    IPtr<IDocument> document = AAttachments ? AAttachments->Document() : nullptr;
    const QString fileName = document ? NativePath(document->GetFileName()) : QString();
    // Null attachments, a null document and a blank file name all end here, so a caller that gets
    // a folder back can resolve relative names against it.
    if (fileName.trimmed().isEmpty())
        throw EArgumentException(QStringLiteral("Invalid characters in path"));
    return QFileInfo(fileName).absolutePath();
}

QString DocumentAttachmentResolve(const QString& AFolder, const QString& AFileName)
{
    const QString name = NativePath(AFileName);
    // With an empty folder a relative name comes back still relative. Otherwise "sub/../x.pdf" in
    // "/docs" becomes "/docs/x.pdf".
    if (!QDir::isRelativePath(name) || AFolder.isEmpty())
        return name;
    return QDir::cleanPath(QDir(AFolder).filePath(name));
}

QStringList DocumentAttachmentPageFiles(const QString& AFolder)
{
    QFileInfoList files = QDir(AFolder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // the listing's order puts "10.png" before "2.png": pages go by their number
    std::stable_sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
        // Equal numbers fall back to the name, so "2.png" comes before "2a.png" and the order does
        // not depend on the listing.
        const qint64 na = PageNumber(a.fileName()), nb = PageNumber(b.fileName());
        if (na != nb)
            return na < nb;
        return a.fileName() < b.fileName();
    });
    QStringList out;
    out.reserve(files.size());
    for (const QFileInfo& f : files)
        out << f.absoluteFilePath();
    return out;
}

// ---------------------------------------------------------------- completion

void TExecutionCompleted::Completed(bool ACorrect)
{
    // The lock is declared before the strong reference, so the reference is dropped first, while
    // the lock is still held. Whoever sees the new state in WaitForWorkers therefore knows this
    // thread no longer keeps the record alive, and the executor is not released on its own worker.
    std::unique_lock lock(*FSync);
    TExecutionDataPtr data = FData.lock();
    if (!data)
        return;
    // Setting the state ahead of the attachment's data is harmless here: readers of the state need
    // the lock, and get it only after the pages and the error are written.
    data->State = ACorrect ? esDone : esError;
    if (!data->Attachment)
        return;
    data->Attachment->SetPrepareError(!ACorrect);
    if (!ACorrect && data->Process)
        data->Attachment->SetPrepareErrorMessage(data->Process->LastErrorMessage());
    // also after a failure: the pages rendered before it are shown
    data->Attachment->SetPageFileNames(DocumentAttachmentPageFiles(data->DestPath));
}

// ---------------------------------------------------------------- PDF read process

TDocumentAttachmentsPdfReadProcess::TDocumentAttachmentsPdfReadProcess(TPdfConverterFactoryFunc APdfConverterFactory,
                                                                       IPtr<IQDDocumentAttachmentsReadOptions> AOptions)
    : FOptions(std::move(AOptions)), FPdfConverterFactoryFunc(std::move(APdfConverterFactory))
{
}

TDocumentAttachmentsPdfReadProcess::~TDocumentAttachmentsPdfReadProcess()
{
    DoCleanUp();
}

void TDocumentAttachmentsPdfReadProcess::WaitForWorkers()
{
    // without the lock: a completion needs it
    for (;;) {
        // State is tested rather than the executor's Executing, since Completed changes it in the
        // same locked step that writes the attachment. The test for Process matters too: records
        // of other files and of missing PDFs keep their initial esExecuting and would make this
        // loop endless.
        bool pending = false;
        {
            std::shared_lock lock(*FSync);
            for (const TExecutionDataPtr& e : FExecutions)
                if (e->Process && e->State == esExecuting) {
                    pending = true;
                    break;
                }
        }
        if (!pending)
            return;
        // The shared lock is already released here, which gives a completion its chance to take
        // the write lock between two looks.
        QThread::msleep(kWorkerPollMs);
    }
}

// Lets running conversions finish instead of stopping them, so a caller in a hurry has to call
// Stop first. It is separate from the virtual CleanUp so that the destructor and Execute can use
// it directly.
void TDocumentAttachmentsPdfReadProcess::DoCleanUp()
{
    WaitForWorkers();
    std::vector<TExecutionDataPtr> dropped;
    {
        std::unique_lock lock(*FSync);
        dropped.swap(FExecutions);
    }
    // the executors are released outside the lock (each waits for its worker)
    dropped.clear();
}

void TDocumentAttachmentsPdfReadProcess::CleanUp()
{
    DoCleanUp();
}

void TDocumentAttachmentsPdfReadProcess::CreateConverter(const QString& APdfFileName, const TExecutionDataPtr& AData,
                                                         const QString& ATempPath, QSet<QString>& AUsedFolders)
{
    QString base = QFileInfo(APdfFileName).completeBaseName();
    // The names ".pdf", "..pdf" and "...pdf" have the base names "", "." and "..". Used as they
    // are, they would point at the temporary folder itself or its parent, which the recursive
    // removal below would then delete.
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String(".."))
        base = QStringLiteral("pdf");
    const QString root = QDir(ATempPath).absolutePath() + u'/';
    // The suffix is put on the plain base name each time: three files called "scan.pdf" get
    // "scan", "scan_2" and "scan_3". The set covers one Execute call, so a later run uses the same
    // folders again.
    QString folder = root + base;
    // two PDFs of one base name in a run never share a folder
    for (int n = 2; AUsedFolders.contains(folder); ++n)
        folder = root + base + QStringLiteral("_%1").arg(n);
    AUsedFolders.insert(folder);
    // pages of an earlier run would be listed with the new ones
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder))
        throw EInOutError(QStringLiteral("Cannot create directory %1").arg(folder));
    AData->DestPath = folder;

    // The factory is fetched once and kept for the life of this process. A missing function and a
    // function that returns null both lead to the exception below.
    if (!FPdfConverterFactory)
        FPdfConverterFactory = FPdfConverterFactoryFunc ? FPdfConverterFactoryFunc() : nullptr;
    if (!FPdfConverterFactory)
        throw EInvalidOperation(QStringLiteral("No PDF converter factory"));
    // The page number is the start of each output file's name, which is what PageNumber sorts by
    // when the completion lists the folder.
    IPtr<IPdfConverter> converter = FPdfConverterFactory->Produce(APdfFileName, folder + QStringLiteral("/%d"));
    IPtr<IGSWExecutor> executor;
    if (!converter || !Supports<IGSWExecutor>(converter.get(), &executor))
        throw EInvalidCast(QStringLiteral("The PDF converter is no executor"));
    // The completion takes the record as a weak pointer; a strong one would close a ring of
    // record, executor and completion that never gets freed. It shares ownership of the mutex, so
    // the mutex lives as long as the completion may lock it.
    executor->SetExecutionCompleted(IPtr<IGSExecutionCompleted>(new TExecutionCompleted(AData, FSync)));
    // the completion runs on the worker and writes under the lock
    executor->SetExecutionCompletedCallKind(ckImmediate);
    // Assigned last, so an exception earlier in this method leaves a record without Process, which
    // the waiting and stopping loops skip.
    AData->Process = executor;
}

void TDocumentAttachmentsPdfReadProcess::Execute(const IPtr<IDocumentDataAttachments>& AAttachments,
                                                 const QString& ATempPath)
{
    // Returning here leaves the records of an earlier run in place, as the clean-up comes only
    // after this test.
    if (!AAttachments || AAttachments->Count() == 0 || !FOptions || !FOptions->ShowAttachments())
        return;
    // the records of an earlier run go first, their workers released outside the lock
    DoCleanUp();
    // Held until the loop ends, so a conversion that finishes early has its completion wait until
    // the remaining attachments are set up.
    std::unique_lock lock(*FSync);
    const int count = AAttachments->Count();
    // One record per attachment, PDF or not, keeps the index of a record equal to that of its
    // attachment.
    for (int i = 0; i < count; ++i)
        FExecutions.push_back(std::make_shared<TExecutionData>());
    const QString folder = DocumentAttachmentsFolder(AAttachments);
    QSet<QString> usedFolders;
    for (int i = 0; i < count; ++i) {
        IPtr<IDocumentDataAttachment> attachment = AAttachments->GetItems(i);
        if (!attachment)
            continue;
        const QString fileName = DocumentAttachmentResolve(folder, attachment->GetFileName());
        if (Extension(attachment->GetFileName()) == QLatin1String(".pdf")) {
            if (QFileInfo(fileName).isFile()) {
                const TExecutionDataPtr& data = FExecutions[size_t(i)];
                // The attachment has to be in the record before Execute starts the worker, because
                // the completion writes its result through it.
                data->Attachment = attachment;
                CreateConverter(fileName, data, ATempPath, usedFolders);
                if (!data->Process->Execute())
                    data->State = esError;   // it never runs, so no completion comes
            } else {
                attachment->SetPrepareError(true);
                attachment->SetPrepareErrorMessage(NotFound(fileName));
            }
        } else {
            attachment->SetPageFileNamesFromFileName();
            // A relative first page is replaced by the name resolved against the document's
            // folder, since it would otherwise depend on the current directory. Absolute pages and
            // an empty list are left alone.
            const QStringList pages = attachment->GetPageFileNames();
            if (!pages.isEmpty() && QDir::isRelativePath(NativePath(pages.first())))
                attachment->SetPageFileNames(QStringList{fileName});
        }
    }
}

// Asks the executors themselves. Records without one, such as those of images or missing files,
// count as finished.
bool TDocumentAttachmentsPdfReadProcess::Executing()
{
    std::shared_lock lock(*FSync);
    for (const TExecutionDataPtr& e : FExecutions)
        if (e->Process && e->Process->Executing())
            return true;
    return false;
}

void TDocumentAttachmentsPdfReadProcess::Stop()
{
    {
        // The inner block ends the lock before the wait below, as the stopped workers still have
        // to run their completions under the write lock.
        std::shared_lock lock(*FSync);
        for (const TExecutionDataPtr& e : FExecutions)
            if (e->Process)
                e->Process->Stop();
    }
    WaitForWorkers();
}

bool TDocumentAttachmentsPdfReadProcess::WaitForEnd()
{
    // True means only that the time-out was not passed. A failed conversion also ends in true,
    // with its error left on the attachment.
    return WaitLoop(FTimeOut, [this] { return Executing(); }, [this] { Stop(); });
}

// ---------------------------------------------------------------- file names

void TDocumentAttachmentsPrepareFileNamesProcess::Execute(const IPtr<IDocumentDataAttachments>& AAttachments,
                                                          const QString&)
{
    if (!FOptions || !FOptions->ShowAttachments() || !AAttachments)
        return;
    // Raises for a document without a file name, even if all its attachments have absolute names;
    // the shell process accepts such a document.
    const QString folder = DocumentAttachmentsFolder(AAttachments);
    for (int i = 0; i < AAttachments->Count(); ++i) {
        IPtr<IDocumentDataAttachment> attachment = AAttachments->GetItems(i);
        if (!attachment || attachment->GetDone())
            continue;
        const QString fileName = DocumentAttachmentResolve(folder, attachment->GetFileName());
        // A directory of that name counts as not found too.
        if (QFileInfo(fileName).isFile()) {
            attachment->SetPageFileNames(QStringList{fileName});
        } else {
            attachment->SetPrepareError(true);
            attachment->SetPrepareErrorMessage(NotFound(fileName));
        }
    }
}

// ---------------------------------------------------------------- open with the shell

TDocumentAttachmentsOpenWithShellProcess::TDocumentAttachmentsOpenWithShellProcess(
    IPtr<IQDDocumentAttachmentsReadOptions> AOptions, const QStringList& AExtensions)
    : FOptions(std::move(AOptions))
{
    // " .DOC " is stored as ".doc", while "doc" without the full stop would match no file. Blank
    // entries are dropped because an empty string would match the files that have no extension.
    for (const QString& e : AExtensions)
        if (!e.trimmed().isEmpty())
            FExtensions.insert(e.trimmed().toLower());
}

void TDocumentAttachmentsOpenWithShellProcess::Execute(const IPtr<IDocumentDataAttachments>& AAttachments,
                                                       const QString&)
{
    if (!FOptions || !FOptions->ShowAttachments() || !FOptions->ShowAttachmentsWithShell() || !AAttachments)
        return;
    // without the document's file relative names stay as they are
    QString folder;
    IPtr<IDocument> document = AAttachments->Document();
    if (document && !document->GetFileName().trimmed().isEmpty())
        folder = QFileInfo(NativePath(document->GetFileName())).absolutePath();
    for (int i = 0; i < AAttachments->Count(); ++i) {
        IPtr<IDocumentDataAttachment> attachment = AAttachments->GetItems(i);
        if (!attachment || !FExtensions.contains(Extension(attachment->GetFileName())))
            continue;
        const QString fileName = DocumentAttachmentResolve(folder, attachment->GetFileName());
        // the shell's answer is not looked at
        ShellOpenFile(fileName);
        // Done takes the attachment out of later work: the file-name process and the preparator
        // both skip it, so it gets no row in the printed companion document.
        attachment->SetDone(true);
    }
}

// ---------------------------------------------------------------- group

void TDocumentAttachmentsProcessGroup::CleanUp()
{
    for (const auto& m : FMembers)
        m->CleanUp();
}

void TDocumentAttachmentsProcessGroup::Execute(const IPtr<IDocumentDataAttachments>& AAttachments,
                                               const QString& ATempPath)
{
    // Members start one after another in list order, and conversions begun by one may still run
    // while the next executes.
    for (const auto& m : FMembers)
        m->Execute(AAttachments, ATempPath);
}

bool TDocumentAttachmentsProcessGroup::Executing()
{
    for (const auto& m : FMembers)
        if (m->Executing())
            return true;
    return false;
}

void TDocumentAttachmentsProcessGroup::Stop()
{
    for (const auto& m : FMembers)
        m->Stop();
}

bool TDocumentAttachmentsProcessGroup::WaitForEnd()
{
    // Only the group's own time-out applies: members are polled through Executing and their
    // WaitForEnd is not called, so a time-out set on a member has no effect here.
    return WaitLoop(FTimeOut, [this] { return Executing(); }, [this] { Stop(); });
}

// ---------------------------------------------------------------- converter factory

IPtr<IPdfConverter> TQDPdfConverterFactory::Produce(const QString& AFileName, const QString& ADestFileNameTempl)
{
    TGhostScriptApiDynamic::Provider().Initialize();
    TGhostScriptApiDynamic::UseAsCurrent();
    IPtr<IGSWPdfToBitmap> converter;
    if (FOptions && FOptions->PageFormat() == appfJPEG) {
        // The quality is set through the concrete class, so the raw pointer is kept beside the
        // counted one, which owns the object from the next line on.
        auto* jpeg = new TGSWPdfToJpegConverter;
        converter = IPtr<IGSWPdfToBitmap>(jpeg);
        jpeg->SetQualityLevel(FOptions->JPEGQuality());
    } else {
        // The starting value covers a kind the switch does not list; missing options are treated
        // as apk16m.
        TGSPngFormat format = bfPng16m;
        switch (FOptions ? FOptions->PNGKind() : apk16m) {
        case apk16m: format = bfPng16m; break;
        case apk256: format = bfPng256; break;
        case apkGray: format = bfPngGray; break;
        }
        converter = IPtr<IGSWPdfToBitmap>(new TGSWPdfToPngConverter(format));
    }
    converter->SetDestFileTempl(ADestFileNameTempl);
    if (FOptions) {
        // One setting serves both axes, which keeps the page's proportions. Without options the
        // converter's own resolution stays.
        converter->SetResolutionX(FOptions->Resolution());
        converter->SetResolutionY(FOptions->Resolution());
    }
    return IPtr<IPdfConverter>(new TQDPdfConverterExecutor(converter, AFileName));
}

// ---------------------------------------------------------------- preparator

void TDocumentAtachmentsPreparator::Execute(const IPtr<IDocument>& ADocument)
{
    if (!ADocument || ADocument->GetKind().compare(DocumentAttachmentsKind, Qt::CaseInsensitive) != 0 ||
        ADocument->DocumentAttachmentsOwn())
        return;
    IPtr<IHbDataSetContainer> container = ADocument->GetDataContainer();
    IPtr<IDocumentDataAttachments> attachments = ADocument->GetDocumentAttachments();
    if (!container || !attachments)
        return;
    TDataSet* dane = container->GetByName(QStringLiteral("Dane"));
    if (!dane->Active())
        dane->Open();
    // rows written by an earlier run stay as they are
    if (dane->RecordCount() > 0) {
        dane->First();
        return;
    }
    // A page left empty means the page field is not set. If a field or Post throws, Cancel takes
    // back the unfinished row so the dataset does not stay in insert mode, and the exception goes
    // on to the caller.
    const auto append = [dane](const IPtr<IDocumentDataAttachment>& a, const QString& page) {
        dane->Append();
        try {
            dane->FieldByName(QStringLiteral("ArkuszIndeks"))->SetAsInteger(a->GetSheetIndex());
            dane->FieldByName(QStringLiteral("Nazwa"))->SetAsString(a->GetName());
            dane->FieldByName(QStringLiteral("PlikNazwa"))->SetAsString(a->GetFileName());
            dane->FieldByName(QStringLiteral("Blad"))->SetAsInteger(a->GetPrepareError() ? 1 : 0);
            dane->FieldByName(QStringLiteral("Wynik"))->SetAsString(a->GetPrepareErrorMessage());
            if (!page.isEmpty())
                dane->FieldByName(QStringLiteral("PlikStronaNazwa"))->SetAsString(page);
            dane->Post();
        } catch (...) {
            dane->Cancel();
            throw;
        }
    };
    for (int i = 0; i < attachments->Count(); ++i) {
        IPtr<IDocumentDataAttachment> a = attachments->GetItems(i);
        if (!a || a->GetDone())
            continue;
        // Three pages give three rows that repeat the attachment's name and error. A conversion
        // that failed after two pages gives two rows, both with "Blad" 1; one that failed before
        // the first page still gives a single row, so its message is printed.
        const QStringList pages = a->GetPageFileNames();
        if (pages.isEmpty())
            append(a, QString());
        for (const QString& page : pages)
            append(a, page);
    }
    dane->First();
}

// ---------------------------------------------------------------- makers

TDocumentAttachmentsProcessMakers DocumentAttachmentsProcessMakers()
{
    // Each entry is a function, so services are looked up when a process or factory is made, not
    // when this table is filled.
    TDocumentAttachmentsProcessMakers m;
    m.NullProcess = [] { return IPtr<IDocumentDataAttachmentsProcess>(new TDocumentAttachmentsNullIntfProcess); };
    m.PdfReadProcess = [](int ATimeOut) {
        // The read options are resolved as soon as the process is made, while the converter
        // factory waits inside its own function until a PDF needs it.
        auto* p = new TDocumentAttachmentsPdfReadProcess(
            [] { return ServiceLocator::GetService<IPdfConverterFactory>(); },
            ServiceLocator::GetService<IQDDocumentAttachmentsReadOptions>());
        // Ownership goes to the counted pointer before the time-out is set through the raw one, so
        // an exception in between would not leak the process.
        IPtr<IDocumentDataAttachmentsProcess> process(p);
        p->SetTimeOut(ATimeOut);
        return process;
    };
    m.PrepareFileNamesProcess = [](const IPtr<IQDDocumentAttachmentsReadOptions>& AOptions) {
        return IPtr<IDocumentDataAttachmentsProcess>(new TDocumentAttachmentsPrepareFileNamesProcess(AOptions));
    };
    m.OpenWithShellProcess = [](const IPtr<IQDDocumentAttachmentsReadOptions>& AOptions, const QStringList& AExtensions) {
        return IPtr<IDocumentDataAttachmentsProcess>(new TDocumentAttachmentsOpenWithShellProcess(AOptions, AExtensions));
    };
    m.ProcessGroup = [](const IDocumentDataAttachmentsProcessList& AMembers, int ATimeOut) {
        return IPtr<IDocumentDataAttachmentsProcess>(new TDocumentAttachmentsProcessGroup(AMembers, ATimeOut));
    };
    m.AttachmentsPreparator = [] { return IPtr<IDocumentPreparator>(new TDocumentAtachmentsPreparator); };
    m.PdfConverterFactory = [] {
        return IPtr<IPdfConverterFactory>(
            new TQDPdfConverterFactory(ServiceLocator::GetService<IQDDocumentAttachmentPdfOptions>()));
    };
    return m;
}
