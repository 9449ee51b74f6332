/*
 * Lets a caller send mail without knowing which transport does the work. The caller writes
 * subject, text, recipients and files into the options object, and the service's Send takes no
 * arguments, so what goes out is whatever the options hold at that moment. Both types are
 * reference-counted interfaces, and the SMTP sender holds them in IPtr for the length of one
 * message.
 */
#pragma once
// The mail service of the framework: a service sends the message its
// options describe. Calling order: create the service, GetOptions, fill the
// options, Send.

#include "platform/rtl/StringList.h"
#include "platform/rtti/Interfaces.h"
#include <QString>

// Names the recipient list an address is meant for. The SMTP sender passes smrpTo with its whole
// receiver text.
enum THbSendMailRecipientKind { smrpTo, smrpCC, smrpBCC };

struct IHbSendMailServiceOptions : virtual IInterface {
    HB_INTERFACE_NAMED(IHbSendMailServiceOptions)
    virtual void AttachmentFileAdd(const QString& AFileName) = 0;
    // The live lists: callers may change them.
    virtual TStrings* GetAttachmentFileNames() = 0;
    // This flag concerns the caller's own files on disk, so set it only for files made for this
    // one message.
    virtual bool GetAttachmentFilesDeleteAfterSend() = 0;
    virtual QString GetMailMessage() = 0;
    virtual QString GetMailSubject() = 0;
    virtual TStrings* GetRecipientNameBcc() = 0;
    virtual TStrings* GetRecipientNameCc() = 0;
    virtual TStrings* GetRecipientNameTo() = 0;
    virtual QString GetReplyTo() = 0;
    virtual bool GetSaveCopyToFile() = 0;
    virtual QString GetSaveCopyToFileName() = 0;
    virtual QString GetSenderName() = 0;
    virtual void RecipientNameAdd(const QString& ATo, const QString& ACc, const QString& ABcc) = 0;
    virtual void RecipientNameAdd(const QString& AAddress, THbSendMailRecipientKind AKind) = 0;
    virtual void SetAttachmentFileNames(const TStrings* AValue) = 0;
    virtual void SetAttachmentFilesDeleteAfterSend(bool AValue) = 0;
    virtual void SetMailMessage(const QString& AValue) = 0;
    virtual void SetMailSubject(const QString& AValue) = 0;
    virtual void SetRecipientNameBcc(const TStrings* AValue) = 0;
    virtual void SetRecipientNameCc(const TStrings* AValue) = 0;
    virtual void SetRecipientNameTo(const TStrings* AValue) = 0;
    virtual void SetReplyTo(const QString& AValue) = 0;
    virtual void SetSaveCopyToFile(bool AValue) = 0;
    virtual void SetSaveCopyToFileName(const QString& AValue) = 0;
    virtual void SetSenderName(const QString& AValue) = 0;
};

struct IHbSendMailService : virtual IInterface {
    HB_INTERFACE_NAMED(IHbSendMailService)
    // The same object on every call.
    virtual IPtr<IHbSendMailServiceOptions> GetOptions() = 0;
    // There is no result to test: the SMTP sender learns of a failure by catching ESendMailError.
    virtual void Send() = 0;
};
