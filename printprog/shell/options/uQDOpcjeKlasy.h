#pragma once
// Services over parts of the options model, one narrow interface each: they
// hold the option object they answer for (not a copy) and read it at every
// call, so a changed option counts from the next call.
//
// Ownership: the views are reference counted; the option objects belong to
// the options object (TQDOpcje), which must outlive them.

#include "printprog/shell/options/uQDOptionsIntf.h"
#include "printprog/shell/uQDExecutionInfo.h"

class TQDOptionsAttachments;
class TQDOptionsAttachmentsPdf;

class TQDDocumentAttachmentsPdfOptions : public TInterfacedObject, public virtual IQDDocumentAttachmentPdfOptions {
    HB_CLASS(TQDDocumentAttachmentsPdfOptions, TInterfacedObject)
public:
    explicit TQDDocumentAttachmentsPdfOptions(TQDOptionsAttachmentsPdf* AOptions);
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    int JPEGQuality() override;
    bool MultiThreaded() override;
    TQDAttachmentPdfPageFormat PageFormat() override;
    TQDAttachmentPNGKind PNGKind() override;
    int Resolution() override;
    bool ShowWithShell() override;

private:
    TQDOptionsAttachmentsPdf* FOptions;
};

class TQDDocumentAttachmentsOptions : public TInterfacedObject, public virtual IQDDocumentAttachmentsOptions {
    HB_CLASS(TQDDocumentAttachmentsOptions, TInterfacedObject)
public:
    explicit TQDDocumentAttachmentsOptions(TQDOptionsAttachments* AOptions);
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    // Made on first request and kept.
    IPtr<IQDDocumentAttachmentPdfOptions> PdfOptions() override;
    bool ShowAttachments() override;
    bool ShowAttachmentsWithShell() override;
    QStringList ShowAttachmentsWithShellExtensions() override;
    int TimeOut() override;

private:
    TQDOptionsAttachments* FOptions;
    IPtr<IQDDocumentAttachmentPdfOptions> FPdfOptions;
};

class TQDDocumentAttachmentsReadOptions : public TInterfacedObject, public virtual IQDDocumentAttachmentsReadOptions {
    HB_CLASS(TQDDocumentAttachmentsReadOptions, TInterfacedObject)
public:
    TQDDocumentAttachmentsReadOptions(const IPtr<IQDDocumentAttachmentsOptions>& AOptions,
                                      const IPtr<IQDExecutionInfo>& AExecutionInfo);
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    // Off while a mail is sent from the command line.
    bool ShowAttachments() override;
    // Off during every command-line export, print and mail.
    bool ShowAttachmentsWithShell() override;

private:
    IPtr<IQDDocumentAttachmentsOptions> FOptions;
    IPtr<IQDExecutionInfo> FExecutionInfo;
};
