#pragma once
// What the editor asks of the print program Pressdeck: the service that
// builds Pressdeck's command lines, starts it and waits for it, and the small
// request objects that carry file names, titles and mail data.
//
// Ownership: every object here is reference counted (IPtr); none is a
// singleton.

#include "framework/HbProcessDataFileName.h"
#include "platform/rtti/Interfaces.h"

#include <QString>
#include <QStringList>

// One file of a list request: its name and the title it is shown under.
struct TPressdeckFileInfo {
    QString FileName;
    QString Title;
    // The name in double quotes (a quote inside doubled), then a blank and
    // "as:" with the title in double quotes when there is a title.
    QString ParamValue() const;
};

struct IPressdeckDocPreviewData : virtual IHbProcessDataFileName {
    HB_INTERFACE_NAMED(IPressdeckDocPreviewData)
    virtual QString GetTitle() = 0;
    virtual void SetTitle(const QString& value) = 0;
    virtual QString GetTemplateName() = 0;
    virtual void SetTemplateName(const QString& value) = 0;
};

struct IPressdeckDocListPreviewData : virtual IInterface {
    HB_INTERFACE_NAMED(IPressdeckDocListPreviewData)
    // The entry's index; an empty name adds nothing and gives -1. A name
    // already there (letter case aside) keeps its place and takes the title.
    virtual int AddFileName(const QString& fileName, const QString& title = QString()) = 0;
    virtual void AddFileNames(const QStringList& fileNames) = 0;
    virtual void Clear() = 0;
    // Raises EArgumentOutOfRangeException outside the list.
    virtual void DeleteFile(int index) = 0;
    virtual int GetCount() = 0;
    virtual QString GetFileNames(int index) = 0;
    virtual void SetFileNames(int index, const QString& value) = 0;
    virtual QString GetTitles(int index) = 0;
    virtual void SetTitles(int index, const QString& value) = 0;
    virtual int IndexOf(const QString& fileName) = 0;
    virtual QString GetTemplateName() = 0;
    virtual void SetTemplateName(const QString& value) = 0;
    // Every entry's ParamValue blank-separated, then "/t:" with the template
    // name in double quotes when it is not blank.
    virtual QString ParamsList() = 0;
};

struct IPressdeckDocListPreviewDataFactory : virtual IInterface {
    HB_INTERFACE_NAMED(IPressdeckDocListPreviewDataFactory)
    virtual IPtr<IPressdeckDocListPreviewData> Produce() = 0;
};

struct IPressdeckDocNewData : virtual IInterface {
    HB_INTERFACE_NAMED(IPressdeckDocNewData)
    virtual QString GetDocumentId() = 0;
    virtual void SetDocumentId(const QString& value) = 0;
    // "-n:" and the id; nothing for an empty id.
    virtual QString ParamsList() = 0;
};

struct IPressdeckDocSendByMailData : virtual IHbProcessDataFileName {
    HB_INTERFACE_NAMED(IPressdeckDocSendByMailData)
    virtual bool GetAttachData() = 0;
    virtual void SetAttachData(bool value) = 0;
    virtual bool GetAttachGraphic() = 0;
    virtual void SetAttachGraphic(bool value) = 0;
    virtual QString GetDocumentName() = 0;
    virtual void SetDocumentName(const QString& value) = 0;
    virtual QString GetReceiverAddress() = 0;
    virtual void SetReceiverAddress(const QString& value) = 0;
    virtual QString GetTitle() = 0;
    virtual void SetTitle(const QString& value) = 0;
};

// An optional service that names the program to start.
struct IPressdeckOptions : virtual IInterface {
    HB_INTERFACE_NAMED(IPressdeckOptions)
    virtual QString GetExecName() = 0;
};

// A waiting call returns Pressdeck's exit code, ProgramRunNotStarted
// (0xC0000025) when it could not start, ProgramRunSkipped (128) when the wait
// was skipped; a call that does not wait returns 0 at once. Every call first
// checks the program path and raises HbException "Nieprawidłowa ścieżka
// modułu Pressdeck: %s" when no file is there.
struct IPressdeck : virtual IInterface {
    HB_INTERFACE_NAMED(IPressdeck)
    virtual IPtr<IPressdeckDocPreviewData> CreateDocPreviewData(const QString& fileName, const QString& title) = 0;
    virtual IPtr<IPressdeckDocListPreviewData> CreateDocListPreviewData() = 0;
    virtual uint32_t DocumentEditNew(const QString& documentId, bool modal) = 0;
    virtual uint32_t DocumentPreview(const IPtr<IPressdeckDocListPreviewData>& data, bool modal) = 0;
    virtual uint32_t DocumentPreview(const IPtr<IPressdeckDocPreviewData>& data, bool modal) = 0;
    virtual uint32_t DocumentPreviewModal(const IPtr<IPressdeckDocListPreviewData>& data) = 0;
    virtual uint32_t DocumentPreviewModal(const IPtr<IPressdeckDocPreviewData>& data) = 0;
    virtual uint32_t DocumentPrint(const IPtr<IHbProcessDataFileName>& data) = 0;
    virtual uint32_t DocumentsEdit(const QStringList& fileNames, bool modal) = 0;
    virtual uint32_t DocumentSendByMail(const IPtr<IPressdeckDocSendByMailData>& data) = 0;
    virtual uint32_t DocumentsExportToPDFModal(const IPtr<IPressdeckDocListPreviewData>& data,
                                               const QString& outputFileName) = 0;
    virtual QString GetExecName() = 0;
    virtual void SetExecName(const QString& value) = 0;
    // Ends the running wait at its next round (result 128); Pressdeck runs on.
    virtual void PreviewModalSkipWaiting() = 0;
    // Asks the Pressdeck being waited for to quit; false when nothing is
    // waited for.
    virtual bool SendQuitRequest() = 0;
    // Kept for the next starts; handed over only when both are set.
    virtual void SetELPCredentials(const QString& userName, const QString& password) = 0;
    virtual void SetHostId(const QString& hostId) = 0;
};
