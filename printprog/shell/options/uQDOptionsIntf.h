#pragma once
// Narrow views of the print program's options for their consumers: each
// answers from the options of the main data module at the moment of the call.

#include "platform/rtti/Interfaces.h"
#include "printprog/shell/uQDEnums.h"

#include <QString>
#include <QStringList>

struct IQDExportOptions : virtual IInterface {
    HB_INTERFACE(IQDExportOptions, "{73DADC41-004B-444C-BCF8-303861322D16}")
    virtual bool BitmapMonochrom() = 0;
    virtual int BitmapResolution() = 0;
    virtual int JPEGQuality() = 0;
    virtual bool PDFUseSynopse() = 0;
};

struct IQDNetworkConnectionOptions : virtual IInterface {
    HB_INTERFACE(IQDNetworkConnectionOptions, "{CD56A638-E81C-4A22-9151-FE6964C22BBA}")
    virtual QString ProxyHost() = 0;
    // The port as decimal text.
    virtual QString ProxyPort() = 0;
    virtual QString ProxyUserName() = 0;
    // In clear: for the connection only, never for a log or a message.
    virtual QString ProxyPassword() = 0;
};

struct IQDELPConnectionOptions : virtual IInterface {
    HB_INTERFACE(IQDELPConnectionOptions, "{B7FC5FD5-3F32-49E6-9A17-4A2D971F0243}")
    // Forwarder or BehalfOfFromShipment.
    virtual bool BehalfOfFromShipment() = 0;
    virtual QString UserName() = 0;
    // In clear: for the connection only, never for a log or a message.
    virtual QString UserPassword() = 0;
};

// How the pages of PDF attachments are made (DocumentsAttachments.PdfOptions).
struct IQDDocumentAttachmentPdfOptions : virtual IInterface {
    HB_INTERFACE(IQDDocumentAttachmentPdfOptions, "{7B3F6E7E-FA12-4EE2-97A7-A692CC0172B9}")
    virtual int JPEGQuality() = 0;
    virtual bool MultiThreaded() = 0;
    virtual TQDAttachmentPdfPageFormat PageFormat() = 0;
    virtual TQDAttachmentPNGKind PNGKind() = 0;
    virtual int Resolution() = 0;
    // PDF attachments are opened with their program instead of converted.
    virtual bool ShowWithShell() = 0;
};

// Whether and how the files attached to a document are shown after it
// (DocumentsAttachments), as the user set it.
struct IQDDocumentAttachmentsOptions : virtual IInterface {
    HB_INTERFACE(IQDDocumentAttachmentsOptions, "{F8FA2398-EF63-45D1-9D3C-D3C7FAA8BB84}")
    // One object for the life of this one.
    virtual IPtr<IQDDocumentAttachmentPdfOptions> PdfOptions() = 0;
    virtual bool ShowAttachments() = 0;
    virtual bool ShowAttachmentsWithShell() = 0;
    // ".doc", ".docx", ".xls", ".xlsx", then the configured ones (empty parts dropped).
    virtual QStringList ShowAttachmentsWithShellExtensions() = 0;
    // Milliseconds.
    virtual int TimeOut() = 0;
};

// The same switches as the attachment processes apply them: off where the
// program's current task leaves them out (no attachments while a mail is sent
// from the command line, no program opened during any command-line task).
struct IQDDocumentAttachmentsReadOptions : virtual IInterface {
    HB_INTERFACE(IQDDocumentAttachmentsReadOptions, "{8EEDE7BB-3D4E-4E94-A5FB-0844A1E52270}")
    virtual bool ShowAttachments() = 0;
    virtual bool ShowAttachmentsWithShell() = 0;
};
