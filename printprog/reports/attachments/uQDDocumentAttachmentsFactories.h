#pragma once
// The attachment services of the print program: the options views over the
// main data module's DocumentsAttachments object, and the process that
// prepares the files attached to one report, assembled anew from the options
// at every resolution of IDocumentDataAttachmentsProcess:
//
//   attachments off                     the null process
//   PDFs converted                      the PDF read process (time-out in ms)
//   PDFs opened with their program      the file-names process, and ".pdf"
//                                       among the extensions opened
//   extensions to open (shell switch,   then the open-with-shell process; with
//   or ".pdf" above)                    two members a group of both
//
// Attachments come with documents from anyone: launchers and programs
// (".desktop", ".sh", ".exe" and the like) are never opened with the shell,
// whatever the option lists.
//
// The processes themselves belong to the attachment layer, which hands their
// makers to the registration.

#include "documents/contract/uDocumentIntf.h"
#include "printprog/shell/options/uQDOptionsIntf.h"

#include <QList>
#include <functional>

class TQDOptionsAttachments;

using IDocumentDataAttachmentsProcessList = QList<IPtr<IDocumentDataAttachmentsProcess>>;

struct TDocumentAttachmentsProcessMakers {
    // TDocumentAttachmentsNullIntfProcess: does nothing.
    std::function<IPtr<IDocumentDataAttachmentsProcess>()> NullProcess;
    // TDocumentAttachmentsPdfReadProcess with its time-out (ms).
    std::function<IPtr<IDocumentDataAttachmentsProcess>(int ATimeOut)> PdfReadProcess;
    // TDocumentAttachmentsPrepareFileNamesProcess.
    std::function<IPtr<IDocumentDataAttachmentsProcess>(const IPtr<IQDDocumentAttachmentsReadOptions>&)>
        PrepareFileNamesProcess;
    // TDocumentAttachmentsOpenWithShellProcess for these extensions.
    std::function<IPtr<IDocumentDataAttachmentsProcess>(const IPtr<IQDDocumentAttachmentsReadOptions>&,
                                                         const QStringList& AExtensions)>
        OpenWithShellProcess;
    // TDocumentAttachmentsProcessGroup over the members, in order.
    std::function<IPtr<IDocumentDataAttachmentsProcess>(const IDocumentDataAttachmentsProcessList& AMembers,
                                                         int ATimeOut)>
        ProcessGroup;
    // TDocumentAtachmentsPreparator, the preparator of "ltDokumZalacz"
    // documents; not registered while empty.
    std::function<IPtr<IDocumentPreparator>()> AttachmentsPreparator;
    // TQDPdfConverterFactory; not registered while empty.
    std::function<IPtr<IPdfConverterFactory>()> PdfConverterFactory;
};

// Extensions (with their dot, any letter case) of files that start programs.
bool IsLauncherExtension(const QString& AExtension);

// The process for the options as they stand: AReadOptions is asked only when
// attachments are on.
IPtr<IDocumentDataAttachmentsProcess> AssembleDocumentAttachmentsProcess(
    const TDocumentAttachmentsProcessMakers& AMakers, IQDDocumentAttachmentsOptions& AOptions,
    const std::function<IPtr<IQDDocumentAttachmentsReadOptions>()>& AReadOptions);

// Registers the three option views (singletons over the DocumentsAttachments
// object that AOptions gives at their first resolution; the read options
// also take IQDExecutionInfo from the container), the assembly for
// IDocumentDataAttachmentsProcess (transient; only when every process maker
// is given) and, when given, the
// "ltDokumZalacz" preparator and the PDF converter factory.
void RegisterDocumentAttachmentsTypes(const TDocumentAttachmentsProcessMakers& AMakers,
                                      const std::function<TQDOptionsAttachments*()>& AOptions);
