#pragma once
// The message of the mail service: recipients, subject, text, attachments,
// reply address, sender name, a copy into a file and the deletion of the
// attachments after sending.
//
// Ownership: reference-counted, freed with its last reference; it owns its
// four lists, whose getters hand out the live lists.

#include "framework/HbFileUtils.h"
#include "printprog/reports/mail/HbServicesIntf.h"
#include "platform/rtl/StringList.h"

class THbSendMailOptions : public TInterfacedObject, public virtual IHbSendMailServiceOptions {
    HB_CLASS(THbSendMailOptions, TInterfacedObject)
public:
    THbSendMailOptions() = default;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    // Appends a name that is not empty; no trimming, no existence test.
    void AttachmentFileAdd(const QString& AFileName) override;
    TStrings* GetAttachmentFileNames() override { return &FAttachmentFileNames; }
    bool GetAttachmentFilesDeleteAfterSend() override { return FAttachmentFilesDeleteAfterSend; }
    QString GetMailMessage() override { return FMailMessage; }
    QString GetMailSubject() override { return FMailSubject; }
    TStrings* GetRecipientNameBcc() override { return &FRecipientNameBcc; }
    TStrings* GetRecipientNameCc() override { return &FRecipientNameCc; }
    TStrings* GetRecipientNameTo() override { return &FRecipientNameTo; }
    QString GetReplyTo() override { return FReplyTo; }
    bool GetSaveCopyToFile() override { return FSaveCopyToFile; }
    QString GetSaveCopyToFileName() override { return FSaveCopyToFileName; }
    QString GetSenderName() override { return FSenderName; }
    // Each text that is not empty goes unchanged to its list.
    void RecipientNameAdd(const QString& ATo, const QString& ACc, const QString& ABcc) override;
    // A blank address is dropped; any other goes unchanged (untrimmed).
    void RecipientNameAdd(const QString& AAddress, THbSendMailRecipientKind AKind) override;
    // The lists take the lines of AValue; nullptr clears, the list itself
    // changes nothing.
    void SetAttachmentFileNames(const TStrings* AValue) override;
    void SetAttachmentFilesDeleteAfterSend(bool AValue) override { FAttachmentFilesDeleteAfterSend = AValue; }
    // These four expand the macros of the value before storing it.
    void SetMailMessage(const QString& AValue) override;
    void SetMailSubject(const QString& AValue) override;
    void SetRecipientNameBcc(const TStrings* AValue) override;
    void SetRecipientNameCc(const TStrings* AValue) override;
    void SetRecipientNameTo(const TStrings* AValue) override;
    // Stored as given, without macro expansion.
    void SetReplyTo(const QString& AValue) override { FReplyTo = AValue; }
    void SetSaveCopyToFile(bool AValue) override { FSaveCopyToFile = AValue; }
    void SetSaveCopyToFileName(const QString& AValue) override;
    void SetSenderName(const QString& AValue) override;

private:
    // The container's IHbMacroResolver when one is registered, else the
    // file-name resolver; taken on first use and kept.
    IHbMacroResolver& Resolver();

    IPtr<IHbMacroResolver> FResolver;
    TStringList FAttachmentFileNames;
    bool FAttachmentFilesDeleteAfterSend = false;
    QString FMailMessage;
    QString FMailSubject;
    TStringList FRecipientNameBcc;
    TStringList FRecipientNameCc;
    TStringList FRecipientNameTo;
    QString FReplyTo;
    bool FSaveCopyToFile = false;
    QString FSaveCopyToFileName;
    QString FSenderName;
};
