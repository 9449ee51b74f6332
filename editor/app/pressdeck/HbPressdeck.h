#pragma once
// The editor's side of starting Pressdeck: the command lines of its requests,
// the start in Pressdeck's folder with the arguments as a vector (never
// through a shell), waiting with 500 ms polling, and the carrier-service
// credentials handed over through a pipe the started program inherits.
//
// The parameter text of a request is kept in the form the print program has
// always been given (quoted words); PressdeckSplitParams turns it into the
// argument vector, so a quoted name with blanks stays one argument.
//
// Credentials never appear in an argument, the environment or a log: the
// user name and the password go as two UTF-8 lines into a pipe the started
// program gets as descriptor 3, named by "-ELPCredentials:fd:3". The password
// is kept coded under a key from the user name and decoded only to be
// written into the pipe.
//
// Ownership: every object is reference counted; TPressdeck owns its program
// runner, made on the first start and kept while it lives.

#include "editor/app/pressdeck/HbPressdeckIntf.h"
#include "framework/HbBoundObject.h"

#include <QByteArray>
#include <memory>
#include <vector>

class TProgramRun;

// The arguments of a parameter text: blanks separate words outside double
// quotes, a quote starts or ends a quoted part, and "" inside one is a quote.
QStringList PressdeckSplitParams(const QString& params);
// The text in double quotes, a quote inside doubled.
QString PressdeckQuoted(const QString& text);

class TPressdeckDocPreviewData : public THbProcessDataFileName, public virtual IPressdeckDocPreviewData {
    HB_CLASS(TPressdeckDocPreviewData, THbProcessDataFileName)
public:
    HB_INTERFACED_OBJECT_METHODS
    QString GetFileName() override { return THbProcessDataFileName::GetFileName(); }
    void SetFileName(const QString& value) override { THbProcessDataFileName::SetFileName(value); }
    QString GetTitle() override { return FTitle; }
    void SetTitle(const QString& value) override { FTitle = value; }
    QString GetTemplateName() override { return FTemplateName; }
    void SetTemplateName(const QString& value) override { FTemplateName = value; }

private:
    QString FTitle;
    QString FTemplateName;
};

class TPressdeckDocListPreviewData : public TInterfacedObject, public virtual IPressdeckDocListPreviewData {
    HB_CLASS(TPressdeckDocListPreviewData, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    int AddFileName(const QString& fileName, const QString& title = QString()) override;
    void AddFileNames(const QStringList& fileNames) override;
    void Clear() override { FFilesInfo.clear(); }
    void DeleteFile(int index) override;
    int GetCount() override { return int(FFilesInfo.size()); }
    QString GetFileNames(int index) override { return Item(index).FileName; }
    void SetFileNames(int index, const QString& value) override { Item(index).FileName = value; }
    QString GetTitles(int index) override { return Item(index).Title; }
    void SetTitles(int index, const QString& value) override { Item(index).Title = value; }
    int IndexOf(const QString& fileName) override;
    QString GetTemplateName() override { return FTemplateName; }
    void SetTemplateName(const QString& value) override { FTemplateName = value; }
    QString ParamsList() override;

private:
    TPressdeckFileInfo& Item(int index);
    std::vector<TPressdeckFileInfo> FFilesInfo;
    QString FTemplateName;
};

class TPressdeckDocListPreviewDataFactory : public TInterfacedObject,
                                            public virtual IPressdeckDocListPreviewDataFactory {
    HB_CLASS(TPressdeckDocListPreviewDataFactory, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    // Resolved from the service locator.
    IPtr<IPressdeckDocListPreviewData> Produce() override;
};

class TPressdeckDocNewData : public TInterfacedObject, public virtual IPressdeckDocNewData {
    HB_CLASS(TPressdeckDocNewData, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    QString GetDocumentId() override { return FDocumentId; }
    void SetDocumentId(const QString& value) override { FDocumentId = value; }
    QString ParamsList() override;

private:
    QString FDocumentId;
};

class TPressdeckDocSendByMailData : public THbProcessDataFileName, public virtual IPressdeckDocSendByMailData {
    HB_CLASS(TPressdeckDocSendByMailData, THbProcessDataFileName)
public:
    HB_INTERFACED_OBJECT_METHODS
    QString GetFileName() override { return THbProcessDataFileName::GetFileName(); }
    void SetFileName(const QString& value) override { THbProcessDataFileName::SetFileName(value); }
    bool GetAttachData() override { return FAttachData; }
    void SetAttachData(bool value) override { FAttachData = value; }
    bool GetAttachGraphic() override { return FAttachGraphic; }
    void SetAttachGraphic(bool value) override { FAttachGraphic = value; }
    QString GetDocumentName() override { return FDocumentName; }
    void SetDocumentName(const QString& value) override { FDocumentName = value; }
    QString GetReceiverAddress() override { return FReceiverAddress; }
    void SetReceiverAddress(const QString& value) override { FReceiverAddress = value; }
    QString GetTitle() override { return FTitle; }
    void SetTitle(const QString& value) override { FTitle = value; }
    // "-m" and the quoted file name, then the quoted "as:", "to:" and
    // "title:" parts that have a value, then "graph" and "dbf".
    QString ParamsList();

private:
    bool FAttachData = false;
    bool FAttachGraphic = false;
    QString FDocumentName;
    QString FReceiverAddress;
    QString FTitle;
};

class TPressdeck : public TInterfacedObject, public virtual IPressdeck {
    HB_CLASS(TPressdeck, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    // Without a path: "pressdeck" in the editor's program folder.
    explicit TPressdeck(const QString& execName = QString());
    ~TPressdeck() override;

    IPtr<IPressdeckDocPreviewData> CreateDocPreviewData(const QString& fileName, const QString& title) override;
    IPtr<IPressdeckDocListPreviewData> CreateDocListPreviewData() override;
    uint32_t DocumentEditNew(const QString& documentId, bool modal) override;
    uint32_t DocumentPreview(const IPtr<IPressdeckDocListPreviewData>& data, bool modal) override;
    uint32_t DocumentPreview(const IPtr<IPressdeckDocPreviewData>& data, bool modal) override;
    uint32_t DocumentPreviewModal(const IPtr<IPressdeckDocListPreviewData>& data) override
    {
        return DocumentPreview(data, true);
    }
    uint32_t DocumentPreviewModal(const IPtr<IPressdeckDocPreviewData>& data) override
    {
        return DocumentPreview(data, true);
    }
    uint32_t DocumentPrint(const IPtr<IHbProcessDataFileName>& data) override;
    uint32_t DocumentsEdit(const QStringList& fileNames, bool modal) override;
    uint32_t DocumentSendByMail(const IPtr<IPressdeckDocSendByMailData>& data) override;
    uint32_t DocumentsExportToPDFModal(const IPtr<IPressdeckDocListPreviewData>& data,
                                       const QString& outputFileName) override;
    QString GetExecName() override { return FExecName; }
    void SetExecName(const QString& value) override { FExecName = value; }
    void PreviewModalSkipWaiting() override;
    bool SendQuitRequest() override;
    void SetELPCredentials(const QString& userName, const QString& password) override;
    void SetHostId(const QString& hostId) override { FHostId = hostId; }

    // The request's text with the tail (host id; the credentials switch when
    // credentials are to be handed over), as the program gets it.
    QString CommandParams(const QString& params, bool withCredentials) const;
    bool HasELPCredentials() const { return !FELPUserName.isEmpty() && !FELPPasswordCoded.isEmpty(); }

private:
    uint32_t Start(const QString& params, bool wait);
    // The read end of a pipe holding the credentials, or -1 when there are
    // none to hand over.
    int CredentialsPipe();

    QByteArray FELPUserName;      // UTF-8
    uint32_t FELPKey = 0;
    QByteArray FELPPasswordCoded; // coded under FELPKey
    QString FExecName;
    std::unique_ptr<TProgramRun> FProgram;
    QString FHostId;
};

// The request objects and IPressdeck (with the path of IPressdeckOptions when
// the container has that service); every resolution gives a new object.
void RegisterHbRvUtilsCmdLineFactories();
