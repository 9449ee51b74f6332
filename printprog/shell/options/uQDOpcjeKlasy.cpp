#include "printprog/shell/options/uQDOpcjeKlasy.h"

#include "platform/rtl/Guard.h"
#include "printprog/shell/options/uQDOpcje.h"

#include <limits>

// ---------------------------------------------------------------- attachments

TQDDocumentAttachmentsPdfOptions::TQDDocumentAttachmentsPdfOptions(TQDOptionsAttachmentsPdf* AOptions)
    : FOptions(AOptions)
{
    Guard::CheckNotNull(AOptions != nullptr, QStringLiteral("AOptions"));
}

int TQDDocumentAttachmentsPdfOptions::JPEGQuality() { return FOptions->JPEGQuality; }
bool TQDDocumentAttachmentsPdfOptions::MultiThreaded() { return FOptions->MultiThreaded; }
TQDAttachmentPdfPageFormat TQDDocumentAttachmentsPdfOptions::PageFormat() { return FOptions->PageFormat; }
TQDAttachmentPNGKind TQDDocumentAttachmentsPdfOptions::PNGKind() { return FOptions->PNGKind; }
int TQDDocumentAttachmentsPdfOptions::Resolution() { return FOptions->Resolution; }
bool TQDDocumentAttachmentsPdfOptions::ShowWithShell() { return FOptions->ShowWithShell; }

TQDDocumentAttachmentsOptions::TQDDocumentAttachmentsOptions(TQDOptionsAttachments* AOptions) : FOptions(AOptions)
{
    Guard::CheckNotNull(AOptions != nullptr, QStringLiteral("AOptions"));
}

IPtr<IQDDocumentAttachmentPdfOptions> TQDDocumentAttachmentsOptions::PdfOptions()
{
    if (!FPdfOptions)
        FPdfOptions = IPtr<IQDDocumentAttachmentPdfOptions>(new TQDDocumentAttachmentsPdfOptions(FOptions->PdfOptions()));
    return FPdfOptions;
}

bool TQDDocumentAttachmentsOptions::ShowAttachments() { return FOptions->Show; }

bool TQDDocumentAttachmentsOptions::ShowAttachmentsWithShell() { return FOptions->ShowWithShell; }

QStringList TQDDocumentAttachmentsOptions::ShowAttachmentsWithShellExtensions()
{
    return (QStringLiteral(".doc;.docx;.xls;.xlsx;") + FOptions->ShowWithShellExtensions)
        .split(u';', Qt::SkipEmptyParts);
}

int TQDDocumentAttachmentsOptions::TimeOut()
{
    // seconds beyond what an int holds in milliseconds stop at its limit
    return int(qBound(qint64(std::numeric_limits<int>::min()), qint64(FOptions->PrepareTimeout) * 1000,
                          qint64(std::numeric_limits<int>::max())));
}

TQDDocumentAttachmentsReadOptions::TQDDocumentAttachmentsReadOptions(const IPtr<IQDDocumentAttachmentsOptions>& AOptions,
                                                                     const IPtr<IQDExecutionInfo>& AExecutionInfo)
    : FOptions(AOptions), FExecutionInfo(AExecutionInfo)
{
    Guard::CheckNotNull(bool(AOptions), QStringLiteral("AOptions"));
    Guard::CheckNotNull(bool(AExecutionInfo), QStringLiteral("AExecutionInfo"));
}

bool TQDDocumentAttachmentsReadOptions::ShowAttachments()
{
    return FOptions->ShowAttachments() && FExecutionInfo->Task() != etCmdLineSending;
}

bool TQDDocumentAttachmentsReadOptions::ShowAttachmentsWithShell()
{
    const TQDExecutionTask task = FExecutionInfo->Task();
    return FOptions->ShowAttachmentsWithShell() && task != etCmdLineExporting && task != etCmdLinePrinting &&
           task != etCmdLineSending;
}
