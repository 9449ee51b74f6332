#pragma once
// Narrow views of the print program's options for their consumers: each
// answers from the options of the main data module at the moment of the call.

#include "documents/contract/uDocumentIntf.h"
#include "documents/contract/uDocumentUIIntf.h"
#include "documents/contract/uELPConnectionOptionsIntf.h"
#include "platform/rtti/Interfaces.h"
#include "printprog/shell/uQDEnums.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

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

// IQDELPConnectionOptions, IELPCredentials, IELPCredentialsFactory:
// documents/contract/uELPConnectionOptionsIntf.h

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

// ---------------------------------------------------------------- per-copy file names

// The file of each copy of a printed form ("<copy>=<file>" lines, "0" for
// every copy without a line of its own).
struct IQDFileNamesOptions : virtual IInterface {
    HB_INTERFACE_NAMED(IQDFileNamesOptions)
    // The line of the copy, else the line "0", else empty; macros expanded.
    virtual QString FileName(int ACopy) = 0;
};

using TQDFileNamesOptionsFactoryFnc = std::function<IPtr<IQDFileNamesOptions>()>;

// Per-copy file names by document id (letter case ignored).
struct IQDDocumentsFileNames : virtual IInterface {
    HB_INTERFACE(IQDDocumentsFileNames, "{30578552-2B5C-445F-90A8-E9C74BA7C417}")
    // Raises EArgumentException without a factory.
    virtual void Add(const QString& ADocumentId, TQDFileNamesOptionsFactoryFnc AFactoryFnc) = 0;
    // What the id's factory gives now; null when the id has none.
    virtual IPtr<IQDFileNamesOptions> FileOptions(const QString& ADocumentId) = 0;
};

// ---------------------------------------------------------------- carrier XML transfer

// IQDELPTransferOptions: documents/contract/uELPTransferOptionsIntf.h

// ---------------------------------------------------------------- configuration file names

struct IQDConfigFileNames : virtual IInterface {
    HB_INTERFACE(IQDConfigFileNames, "{9F4A257E-158D-45FD-ADE8-DBBA255C810D}")
    // The main window's toolbar layout in the application profile folder.
    virtual QString MainFormBarsLayout() = 0;
};

// IQDDocumentViewConfigFileNames: documents/contract/uDocumentUIIntf.h


// ---------------------------------------------------------------- carrier credentials

// A login and a password; the password in the coder's form (IQDPasswordCoder).
struct TELPCredentialsData {
    QString UserLogin;
    QString UserPassword;
};

// The login entered last with its time (UTC), shared by the chains of a run.
// The password is held in the coder's form only.
struct IELPCredentialsWithTime : virtual IELPCredentials {
    HB_INTERFACE(IELPCredentialsWithTime, "{500B5FBD-4625-41BF-AEB3-326252A47F38}")
    // Invalid (zero) while nothing is held.
    virtual QDateTime GetDateTime() = 0;
    virtual bool HasData() = 0;
    virtual void SetDateTime(const QDateTime& AValue) = 0;
    virtual void SetUserLogin(const QString& AValue) = 0;
    // Takes the clear password and keeps its coded form.
    virtual void SetUserPasword(const QString& AValue) = 0;
};

// Asks the user: shows the credentials dialog over AData (the login
// proposed), leaves there the login and the coded password; cancelling
// raises the silent EAbort.
struct IELPCredentialsReadProcess : virtual IInterface {
    HB_INTERFACE(IELPCredentialsReadProcess, "{B78EEDA3-4F57-42B0-8CA5-C43B22475AC3}")
    virtual void Execute(TELPCredentialsData& AData) = 0;
};
