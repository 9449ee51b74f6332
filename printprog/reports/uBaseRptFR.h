#pragma once
// The report module: the print program's object for one loaded document. It
// holds the document's data sets, chooses the report template of the
// document's kind (the dictionary "DokumentyKlasy": the first row of the
// kind whose "Opcje" is empty or holds over the program's options gives
// "PlikRaportu", relative to the program's folder), builds the report and
// prints, previews or exports it.
//
// What the report module shows the report engine of a document's data: one
// report data set per data set of the document's container, addressed by
// templates by the data set's name in the container.
//
// Ownership: a module is a component freed by its owner (the loader's
// owner, or its preview frame once previewed); interface references do not
// count. It owns its report, its report data sets, its own attachment list
// and its temporary folder (deleted with it). The data-set container and a
// list set from outside are held by reference.

#include "documents/contract/uDocumentIntf.h"
#include "platform/report/ReportEngine.h"
#include "printprog/reports/preview/uPreviewIntf.h"
#include "printprog/reports/uQDReportServices.h"

#include <functional>
#include <memory>
#include <vector>

struct IQDDocumentAttachmentsReadOptions;
class TdmSlowniki;
struct IQDReportPreviewFactory;
class TfrxReport;

// Replaces a macro name in a text by the macro's current value.
using TQDMacroEvaluator = std::function<QString(const QString& text)>;

// A report data set over a container data set (not owned). Texts of the
// current row pass through the macro evaluator when one is given, so a field
// holding "%DATE_SYS%" reaches the template as the macro's value.
class TQDfrxDBDataSet : public TfrxDBDataset {
public:
    TQDfrxDBDataSet(TDataSet* dataSet, const QString& name, TQDMacroEvaluator macros = nullptr);
    Variant GetValue(const QString& fieldName) override;
    TQDMacroEvaluator FMacros;
};

// One attached file of a report document (reference counted).
class TDocumentDataAttachment : public TInterfacedObject, public virtual IDocumentDataAttachment {
    HB_CLASS(TDocumentDataAttachment, TInterfacedObject)
public:
    TDocumentDataAttachment(const QString& AName, const QString& AFileName, int ASheetIndex)
        : FName(AName), FFileName(AFileName), FSheetIndex(ASheetIndex)
    {
    }
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    bool GetDone() override { return FDone; }
    QString GetFileName() override { return FFileName; }
    QString GetName() override { return FName; }
    QStringList GetPageFileNames() override { return FPageFileNames; }
    bool GetPrepareError() override { return FPrepareError; }
    QString GetPrepareErrorMessage() override { return FPrepareErrorMessage; }
    int GetSheetIndex() override { return FSheetIndex; }
    void SetDone(bool AValue) override { FDone = AValue; }
    void SetFileName(const QString& AValue) override { FFileName = AValue; }
    void SetName(const QString& AValue) override { FName = AValue; }
    void SetPageFileNames(const QStringList& AValue) override { FPageFileNames = AValue; }
    void SetPrepareError(bool AValue) override { FPrepareError = AValue; }
    void SetSheetIndex(int AValue) override { FSheetIndex = AValue; }
    void SetPageFileNamesFromFileName() override { FPageFileNames = QStringList{FFileName}; }
    void SetPrepareErrorMessage(const QString& AValue) override { FPrepareErrorMessage = AValue; }

private:
    QString FName;
    QString FFileName;
    int FSheetIndex = 0;
    bool FDone = false;
    bool FPrepareError = false;
    QString FPrepareErrorMessage;
    QStringList FPageFileNames;
};

// The attached files of a report document, in insertion order. The document
// is reached through a function, never held, so the list keeps no cycle with
// the document that owns it.
class TDocumentDataAttachments : public TInterfacedObject, public virtual IDocumentDataAttachments {
    HB_CLASS(TDocumentDataAttachments, TInterfacedObject)
public:
    using TDocumentFunc = std::function<IPtr<IDocument>()>;
    explicit TDocumentDataAttachments(TDocumentFunc ADocumentFunc = nullptr) : FDocumentFunc(std::move(ADocumentFunc)) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    IPtr<IDocumentDataAttachment> GetItems(int AIndex) override { return FList.at(AIndex); }
    void Add(const QString& AName, const QString& AFileName, int ASheetIndex) override
    {
        FList.append(IPtr<IDocumentDataAttachment>(new TDocumentDataAttachment(AName, AFileName, ASheetIndex)));
    }
    int Count() override { return int(FList.size()); }
    IPtr<IDocument> Document() override { return FDocumentFunc ? FDocumentFunc() : nullptr; }

private:
    QList<IPtr<IDocumentDataAttachment>> FList;
    TDocumentFunc FDocumentFunc;
};

// ---------------------------------------------------------------- the module

// What Print hands its pages to: the system's printer through Qt unless a
// test or tool sets a file (Qt's PDF output) instead.
struct TQDPrintTarget {
    QString PrinterName;      // empty: the system's default printer
    QString OutputFileName;   // set: Qt's PDF output into this file, no printer
};

class TdmBaseRptFR : public TComponent,
                     public virtual IDocument,
                     public virtual ILinkedDocument,
                     public virtual IQDPreviewReport {
    HB_CLASS(TdmBaseRptFR, TComponent)
public:
    explicit TdmBaseRptFR(TComponent* AOwner = nullptr);
    ~TdmBaseRptFR() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return QueryInterfaceOf(this, iid, obj); }
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

    // IDocument
    IPtr<IHbDataSetContainer> GetDataContainer() override { return FDataSetContainer; }
    IPtr<IDocumentDataAttachments> GetDocumentAttachments() override { return FDocumentAttachments; }
    bool GetDocumentMaster() override { return FDocumentMaster; }
    QString GetDocumentName() override { return FDocumentName; }
    QString GetFileName() override { return FFileName; }
    QString GetKind() override { return FKind; }
    QWidget* GetPreviewControl() override { return FPreview; }
    QString GetTitle() override { return FTitle.isEmpty() ? FFileName : FTitle; }
    void SetDataContainer(const IPtr<IHbDataSetContainer>& AValue) override;
    void SetDocumentAttachments(const IPtr<IDocumentDataAttachments>& AValue) override;
    void SetDocumentMaster(bool AValue) override { FDocumentMaster = AValue; }
    void SetDocumentName(const QString& AValue) override { FDocumentName = AValue; }
    void SetFileName(const QString& AValue) override { FFileName = AValue; }
    void SetKind(const QString& AValue) override { FKind = AValue; }
    void SetTemplateSymbol(const QString& AValue) override { FTemplateSymbol = AValue; }
    void SetTitle(const QString& AValue) override { FTitle = AValue; }
    void AssignData(const IPtr<IDocument>& ADocument) override;
    bool DocumentAttachmentsOwn() override { return FDocumentAttachmentsOwn; }
    // Writes <folder>/<file's base name>.<format's extension>; the names
    // written are appended to the list. The format is an "EksportFormaty"
    // identifier; one without a filter raises "Brak przypisanej obsługi
    // eksportu dla formatu: %s".
    void ExportToFile(const QString& AFileName, const QString& APath, const QString& AFormat,
                      QStringList& AFileNames) override;
    void ExportToPdfFile(const QString& AFileName) override;
    void PrepareData() override;
    // Chooses the template, loads it and builds the report (AClearLastReport
    // false appends to the pages built before). Raises "Plik raportu: %s nie
    // istnieje." when the template file does not exist.
    void PrepareReport(bool AClearLastReport, bool AThreadSafe) override;
    // Chooses the kind's template and raises "Plik raportu: %s nie istnieje."
    // when the installation has none: a loader asks before it reads the
    // document's data, PrepareReport again before it builds.
    void CheckReportFile();
    void Preview(bool APrepareForm) override;
    // Builds a fresh report from the template of the last PrepareReport for
    // every copy ("IloscKopii" of the kind, each with its own Copy) and sends
    // all of them as one job. An unknown printer is an error naming it. The
    // page number (1-based; 0 or less: none) is the dialog's current page.
    void Print(bool AShowDialog, bool AShowProgress, int APageNumber) override;

    // IQDPreviewReport: what the preview window's frame asks of the module.
    TfrxReport* PreparedReport() override { return &FReport->PreparedPages(); }
    void Refresh() override { PrepareReport(true, false); }
    // The format is the file's extension (the export dispatch's rule).
    bool Export(const QString& AFileName, bool AFilterDialog, bool AShowProgress, int ACurrentPage) override;
    bool PrepareExport(const QString& AFolder, const QString& AFileName, const QString& AFormat, const QList<int>& APages,
                       QStringList& AFiles) override;

    // ILinkedDocument
    bool IsLinked() override { return bool(FLinkedDocument); }
    void SetLinkedDocument(const IPtr<IDocument>& ADocument) override;

    virtual void CreatePreviewForm(bool APrepareForm);
    virtual void AfterReportLoad() {}

    // Exports the prepared report into the file through the export dispatch; with
    // attachments, the module's own non-empty list adds its files (relative
    // ones within the document's folder) to the list.
    bool PrepareExport(const QString& AFileName, const QString& AFormat, QStringList* AFileNames,
                       const QList<int>* APages, bool AWithAttachments);
    // The begin-document step: the kind's preparator, then the data sets.
    void PrepareDataSets(TfrxReportEngine& AReport);

    TfrxReportEngine& frxReport() { return *FReport; }
    const QString& FileName() const { return FFileName; }
    const QString& Kind() const { return FKind; }
    QString Title() { return GetTitle(); }
    const QString& ReportFileName() const { return FReportFileName; }
    bool Printing() const { return FPrinting; }
    IPtr<IDocumentDataAttachmentsProcess> DocumentAttachmentsPrepareProcess();
    IPtr<IQDDocumentAttachmentsReadOptions> DocumentAttachmentsReadOptions();
    IPtr<IDocumentPreparatorFactory> DocumentDataPrepareProcessFactory();
    // The module's temporary folder, made on first use.
    QString GetTempDir();

    // Where Print sends its job (tests and tools); the options' printer
    // applies when no target printer is set.
    void SetPrintTarget(const TQDPrintTarget& ATarget) { FPrintTarget = ATarget; }
    // The dictionaries the template is chosen from (the program's when none is set; not owned).
    void SetSlowniki(TdmSlowniki* ASlowniki) { FSlowniki = ASlowniki; }

private:
    void ChooseReportFileName();
    void SetUpReport(TfrxReportEngine& AReport);
    void NewGetValue(const QString& AName, Variant& AValue);
    void FreeReportDataSets();
    void SendToPrinter(TfrxReport& APages, bool AShowDialog, int APageNumber);

    std::unique_ptr<TfrxReportEngine> FReport;
    QString FKind, FFileName, FTitle, FDocumentName, FTemplateSymbol, FReportFileName;
    bool FPrinting = false;
    IPtr<IHbDataSetContainer> FDataSetContainer;
    IPtr<IDocumentDataAttachments> FDocumentAttachments;
    bool FDocumentAttachmentsOwn = true;
    bool FDocumentMaster = false;
    IPtr<IDocument> FLinkedDocument;
    QWidget* FPreview = nullptr;
    IPtr<IInterface> FPreviewFrame;   // the frame made by CreatePreviewForm
    QString FTempDir;
    IPtr<IDocumentDataAttachmentsProcess> FDocumentAttachmentsPrepareProcess;
    IPtr<IQDDocumentAttachmentsReadOptions> FDocumentAttachmentsReadOptions;
    IPtr<IDocumentPreparatorFactory> FDocumentDataPrepareProcessFactory;
    std::vector<std::unique_ptr<TQDfrxDBDataSet>> FReportDataSets;
    TQDPrintTarget FPrintTarget;
    TdmSlowniki* FSlowniki = nullptr;
};

// The module classes the dictionary names, by the shape of their data-set
// container (they add no behaviour).
class TdmReportDataSetFR : public TdmBaseRptFR {
    HB_CLASS(TdmReportDataSetFR, TdmBaseRptFR)
public:
    explicit TdmReportDataSetFR(TComponent* AOwner = nullptr) : TdmBaseRptFR(AOwner) {}
};

class TdmReportMasterDetailFR : public TdmBaseRptFR {
    HB_CLASS(TdmReportMasterDetailFR, TdmBaseRptFR)
public:
    explicit TdmReportMasterDetailFR(TComponent* AOwner = nullptr) : TdmBaseRptFR(AOwner) {}
};

// The R7 wagon list: master and detail, a class of its own so that the
// dictionary can name it (its brake-test card is a master/detail module).
class TdmR7Wykaz : public TdmBaseRptFR {
    HB_CLASS(TdmR7Wykaz, TdmBaseRptFR)
public:
    explicit TdmR7Wykaz(TComponent* AOwner = nullptr) : TdmBaseRptFR(AOwner) {}
};

class TdmReportMasterDetail2LevelsFR : public TdmBaseRptFR {
    HB_CLASS(TdmReportMasterDetail2LevelsFR, TdmBaseRptFR)
public:
    explicit TdmReportMasterDetail2LevelsFR(TComponent* AOwner = nullptr) : TdmBaseRptFR(AOwner) {}
};

class TdmReportMasterDetail3LevelsFR : public TdmBaseRptFR {
    HB_CLASS(TdmReportMasterDetail3LevelsFR, TdmBaseRptFR)
public:
    explicit TdmReportMasterDetail3LevelsFR(TComponent* AOwner = nullptr) : TdmBaseRptFR(AOwner) {}
};

// RegisterBaseRptFRTypes: printprog/reports/uQDReportServices.h.
