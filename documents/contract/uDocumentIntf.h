#pragma once
// The document contract between the print program's shell, the report
// modules, the workbook documents and editors and the e-consignment-note
// model: the base classes of document data (rows with an identity and an
// order number, TStructPointerIdData; the base that knows whether it is being
// assigned, TDocumentStructData, with the list handler that numbers added
// rows; the base of every edited document, TDocumentEditData), the
// check-sum interfaces, the data-column attribute, and the interfaces of
// report documents, of loading and recognising files and of workbook editing.

#include "framework/HbBoundObject.h"
#include "platform/rtti/Events.h"
#include "platform/rtti/ObjectList.h"
#include "documents/contract/HbCheckSum.h"
#include "framework/data/HbDbIntf.h"
#include "framework/HbProcesses.h"
#include "platform/db/MemTable.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/UiTypes.h"
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

// How the files of a document are opened; the loader of a document type is
// registered under "%s_edit" for editing and "%s" for preview.
enum TQDOpenMode { omEdit, omPreview };

struct IDataCheckSum : virtual IInterface {
    HB_INTERFACE(IDataCheckSum, "{EA21FF63-560F-4887-AE3C-738A92A8FC67}")
    virtual uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) = 0;
};

struct IDocumentEditData : virtual IInterface {
    HB_INTERFACE(IDocumentEditData, "{51913D9B-6112-4D3E-A0FE-E4EEF1C53C19}")
    virtual uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) = 0;
};

// Marker: the property is offered as a data column of the object data sets
// (and takes part in a paste although it is not published).
class ColumnDataAttribute : public TCustomAttribute {
public:
    QString AttributeName() const override { return QStringLiteral("ColumnDataAttribute"); }
};

// A row of document data. Id is the object's own identity: fixed for its
// life, never shared by two live objects, never stored. OrderId numbers the
// row within its list and is written without a change report. Every reported
// name is also raised at once on OnPropertyChanged (also inside a batch).
class TStructPointerIdData : public THbBoundObject {
    HB_CLASS(TStructPointerIdData, THbBoundObject)
public:
    TStructPointerIdData();
    ~TStructPointerIdData() override;

    uintptr_t Id() const { return FId; }
    int32_t OrderId() const { return FOrderId; }
    void SetOrderId(int32_t value) { FOrderId = value; }

    TEvent<TObject*, const QString&> OnPropertyChanged;

    // The live row whose Id is `id`; nullptr when there is none (0 included).
    static TStructPointerIdData* FindById(uintptr_t id);

protected:
    void AssignTo(TPersistent* dest) const override;
    bool CanNotify() const override;
    void DoChanged(const QStringList& names) override;

private:
    uintptr_t FId;
    int32_t FOrderId = 0;
};

class TDocumentStructData : public THbBoundObject {
    HB_CLASS(TDocumentStructData, THbBoundObject)
public:
    // True while Assign runs.
    bool Assigning() const { return FAssigning; }
    void Assign(const TPersistent* source) override;

    // Change handler of a list of rows: an item added with OrderId 0 gets the
    // highest OrderId of the list (which already holds it) plus 1. Every other
    // call does nothing.
    template <class T>
    static void SetRecordOrderId(TObjectList<T>& sender, T* item, TCollectionChangedAction action)
    {
        if (action != caAdded || !item || item->OrderId() != 0)
            return;
        int32_t highest = 0;
        bool first = true;
        for (T* i : sender)
            if (first || i->OrderId() > highest) {
                highest = i->OrderId();
                first = false;
            }
        item->SetOrderId(highest + 1);
    }
    // Attaches SetRecordOrderId to a list.
    template <class T>
    static void AttachRecordOrderId(TObjectList<T>& list)
    {
        list.OnChanged.Add(&TDocumentStructData::SetRecordOrderId<T>);
    }

private:
    bool FAssigning = false;
};

// The data of one edited document.
class TDocumentEditData : public TDocumentStructData, public virtual IDocumentEditData {
    HB_CLASS(TDocumentEditData, TDocumentStructData)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return THbBoundObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

    uint32_t CalcCheckSum(IHbCheckSum32* ASum, uint32_t ASumValue) override = 0;
    virtual void DataClear() = 0;
    // Checks (and with ACorrect corrects) what depends on the document's file.
    virtual void Verify(const QString& AFileName, bool ACorrect);
};

// A carrier shipment: the data that identify one note at the carrier. The
// e-consignment-note model implements it; the document editors clear it.
struct IELPShipmentData : virtual IDocumentEditData {
    HB_INTERFACE_NAMED(IELPShipmentData)
    virtual bool GetGroup() = 0;
    virtual QString GetGroupId() = 0;
    virtual QString GetShipmentId() = 0;
    virtual void SetGroup(bool AValue) = 0;
    virtual void SetGroupId(const QString& AValue) = 0;
    virtual void SetShipmentId(const QString& AValue) = 0;
    virtual int AttachmentsCount() = 0;
    virtual QStringList AttachmentFileNames() = 0;
    virtual void BehalfOfParams(QString& ACountryCode, QString& ARegon, int32_t& AOrganizationUnit) = 0;
    virtual QString DispatchStationAdministration() = 0;
    virtual QString DispatchStationCode() = 0;
    virtual TDateTime GetSendDate() = 0;
    virtual QString GetSendNumber() = 0;
    virtual QString GetShipmentStatus() = 0;
    virtual void SetSendDate(TDateTime AValue) = 0;
    virtual void SetSendNumber(const QString& AValue) = 0;
    virtual void SetShipmentStatus(const QString& AValue) = 0;
    virtual void ShipmentClear() = 0;
    virtual QString ShipmentIdFmt() = 0;
    virtual QString ShipmentNumber() = 0;
};

// ---------------------------------------------------------------- report documents

// The loader id of a document type in an open mode: "%s_edit" for editing,
// "%s" for preview.
QString FileOpenModeDocumentId(const QString& ADocumentType, TQDOpenMode AOpenMode);

struct IDocument;

// One file attached to a printed document, with the page images made of it.
struct IDocumentDataAttachment : virtual IInterface {
    HB_INTERFACE(IDocumentDataAttachment, "{68D464B8-EFA2-45A6-8342-259FD39ACDCD}")
    virtual bool GetDone() = 0;
    // As the workbook stores it: absolute or relative to the document's folder.
    virtual QString GetFileName() = 0;
    virtual QString GetName() = 0;
    virtual QStringList GetPageFileNames() = 0;
    virtual bool GetPrepareError() = 0;
    virtual QString GetPrepareErrorMessage() = 0;
    // The workbook sheet that listed the file.
    virtual int GetSheetIndex() = 0;
    virtual void SetDone(bool AValue) = 0;
    virtual void SetFileName(const QString& AValue) = 0;
    virtual void SetName(const QString& AValue) = 0;
    virtual void SetPageFileNames(const QStringList& AValue) = 0;
    virtual void SetPrepareError(bool AValue) = 0;
    virtual void SetSheetIndex(int AValue) = 0;
    // The file itself becomes the only page.
    virtual void SetPageFileNamesFromFileName() = 0;
    virtual void SetPrepareErrorMessage(const QString& AValue) = 0;
};

// The files attached to a printed document, in the order they were added.
struct IDocumentDataAttachments : virtual IInterface {
    HB_INTERFACE(IDocumentDataAttachments, "{A2935E8C-A4E1-4B51-9E68-D08344A2BE6F}")
    virtual IPtr<IDocumentDataAttachment> GetItems(int AIndex) = 0;
    virtual void Add(const QString& AName, const QString& AFileName, int ASheetIndex) = 0;
    virtual int Count() = 0;
    // The document the list belongs to.
    virtual IPtr<IDocument> Document() = 0;
};

// A loaded document: its data and the report that shows it (preview, print,
// export). The report modules implement it; they are components whose owner
// frees them, so a reference does not keep one alive: the owner given to the
// loader must outlive every list of documents it filled.
struct IDocument : virtual IInterface {
    HB_INTERFACE(IDocument, "{0EE5CC72-B1CD-438F-B020-64A0FED8A8DE}")
    virtual IPtr<IHbDataSetContainer> GetDataContainer() = 0;
    virtual IPtr<IDocumentDataAttachments> GetDocumentAttachments() = 0;
    // The first document of a file that holds several.
    virtual bool GetDocumentMaster() = 0;
    // The caption of the document's tab.
    virtual QString GetDocumentName() = 0;
    virtual QString GetFileName() = 0;
    virtual QString GetKind() = 0;
    // The preview window once Preview made it, else nullptr. The main window
    // takes it into its tabs (its Qt parent from then on); a document that
    // keeps it holds it by QPointer.
    virtual QWidget* GetPreviewControl() = 0;
    virtual QString GetTitle() = 0;
    // A different container is kept and, when set, prepared (PrepareData).
    virtual void SetDataContainer(const IPtr<IHbDataSetContainer>& AValue) = 0;
    // A different list is kept and marked as not the document's own.
    virtual void SetDocumentAttachments(const IPtr<IDocumentDataAttachments>& AValue) = 0;
    virtual void SetDocumentMaster(bool AValue) = 0;
    virtual void SetDocumentName(const QString& AValue) = 0;
    virtual void SetFileName(const QString& AValue) = 0;
    virtual void SetKind(const QString& AValue) = 0;
    virtual void SetTemplateSymbol(const QString& AValue) = 0;
    virtual void SetTitle(const QString& AValue) = 0;
    // Takes the other document's kind, data and attachment list with its
    // ownership (the pages it adds at the next PrepareReport without clearing).
    virtual void AssignData(const IPtr<IDocument>& ADocument) = 0;
    // Whether the attachment list is the document's own.
    virtual bool DocumentAttachmentsOwn() = 0;
    // Exports into the folder; the names of the files written are appended.
    virtual void ExportToFile(const QString& AFileName, const QString& APath, const QString& AFormat,
                              QStringList& AFileNames) = 0;
    virtual void ExportToPdfFile(const QString& AFileName) = 0;
    // Makes what the report needs of the data container.
    virtual void PrepareData() = 0;
    virtual void PrepareReport(bool AClearLastReport, bool AThreadSafe) = 0;
    virtual void Preview(bool APrepareForm) = 0;
    // APageNumber -1: every page.
    virtual void Print(bool AShowDialog, bool AShowProgress, int APageNumber) = 0;
};
using IDocumentList = QList<IPtr<IDocument>>;
using IDocumentListPtr = std::shared_ptr<IDocumentList>;

// A companion document printed after the main one of its file.
struct ILinkedDocument : virtual IInterface {
    HB_INTERFACE(ILinkedDocument, "{A8677AAC-0AD0-4A8A-B112-2671C7E66DA2}")
    virtual bool IsLinked() = 0;
    // Keeps the main document; a document set here is no master itself.
    virtual void SetLinkedDocument(const IPtr<IDocument>& ADocument) = 0;
};

// A window that shows a file's documents.
struct IDocumentFileName : virtual IInterface {
    HB_INTERFACE(IDocumentFileName, "{94E33652-3596-4FEC-BFBD-DCBB101380E5}")
    virtual QString GetFileName() = 0;
};

// Moving through the documents of an edited workbook.
struct IDocumentNavigated : virtual IInterface {
    HB_INTERFACE(IDocumentNavigated, "{4FDF6CB3-EEA9-4075-86CD-C823A346EF48}")
    virtual int GetCount() = 0;
    virtual int GetCurrent() = 0;
    // Called after every change of the current document.
    virtual void ChangedProcAdd(const std::function<void()>& AProc) = 0;
    virtual void Delete() = 0;
    virtual bool DeleteEnabled() = 0;
    virtual void First() = 0;
    virtual bool FirstEnabled() = 0;
    virtual void Last() = 0;
    virtual bool LastEnabled() = 0;
    virtual void Next() = 0;
    virtual bool NextEnabled() = 0;
    virtual void Prev() = 0;
    virtual bool PrevEnabled() = 0;
    virtual void GoToItem(int ANumber) = 0;
    virtual bool GotoItemEnabled() = 0;
};

// Turns the attachments of one report into page images in the background.
struct IDocumentDataAttachmentsProcess : virtual IInterface {
    HB_INTERFACE(IDocumentDataAttachmentsProcess, "{9AE9BDE1-C1D3-4E13-B991-23185404F063}")
    virtual void CleanUp() = 0;
    virtual void Execute(const IPtr<IDocumentDataAttachments>& AAttachments, const QString& ATempPath) = 0;
    virtual bool Executing() = 0;
    virtual void Stop() = 0;
    // True when everything ended without a time-out.
    virtual bool WaitForEnd() = 0;
};

// The converter of one PDF attachment into page images (the Ghostscript
// executor of the report layer).
struct IPdfConverter : virtual IInterface {
    HB_INTERFACE_NAMED(IPdfConverter)
};

struct IPdfConverterFactory : virtual IInterface {
    HB_INTERFACE(IPdfConverterFactory, "{FA9B3A94-37D7-407E-9B19-0B24BC8B6E2D}")
    virtual IPtr<IPdfConverter> Produce(const QString& AFileName, const QString& ATargetFileNameTemplate) = 0;
};

// ---------------------------------------------------------------- loading and recognising

struct IQDDocTypeRecognizer : virtual IInterface {
    HB_INTERFACE(IQDDocTypeRecognizer, "{D5EE0E8F-E4F9-48DE-8485-C7B2DDB46289}")
    virtual bool Recognize(TStream& AStream, QString& AFiltrNazwaKlasy, QString& ATypDokumentu) = 0;
};

struct IQDDocRecognizerService : virtual IInterface {
    HB_INTERFACE(IQDDocRecognizerService, "{F1CD62C8-7E1C-4273-A474-C9064FE3098A}")
    virtual void Add(const IPtr<IQDDocTypeRecognizer>& ATypeRecognizer) = 0;
    virtual void Clear() = 0;
    virtual bool Recognize(TStream& AStream, QString& AFiltrNazwaKlasy, QString& ATypDokumentu) = 0;
};

// Ownership: the owner component given to Execute owns the documents made.
struct IQDDocumentLoader : virtual IInterface {
    HB_INTERFACE(IQDDocumentLoader, "{6FD9DABC-3982-428E-89EB-6CB4F9AD7780}")
    virtual QString GetDocumentName() = 0;
    virtual IDocumentListPtr GetDocuments() = 0;
    virtual QString GetDocumentType() = 0;
    virtual void SetDocumentName(const QString& AValue) = 0;
    virtual void SetDocuments(const IDocumentListPtr& AValue) = 0;
    virtual void SetDocumentType(const QString& AValue) = 0;
    // Loads new documents into the documents list.
    virtual void Execute(TStream& AStream, const QString& AFileName, const QString& AFilterClassName,
                         TComponent* AOwner) = 0;
    // Loads the stream into a document that exists already.
    virtual void Execute(const IPtr<IDocument>& ADocument, TStream& AStream, const QString& AFilterClassName,
                         TComponent* AOwner) = 0;
};

struct IQDFileService : virtual IInterface {
    HB_INTERFACE(IQDFileService, "{9CF515AC-6CE9-4C08-9D2E-39B1EECFDE41}")
    virtual IDocumentListPtr FileLoad(const QString& AFileName, TQDOpenMode AOpenMode, TComponent* AOwner) = 0;
    virtual IDocumentListPtr FileLoad(TStream& AStream, TQDOpenMode AOpenMode, const QString& AFileName,
                                      TComponent* AOwner) = 0;
    virtual void FileLoad(const IPtr<IDocument>& ADocument, const QString& AFileName, TQDOpenMode AOpenMode,
                          const IDocumentListPtr& ADocumentsList, TComponent* AOwner) = 0;
};

// The loader type and import filter of a workbook's document id.
struct IQDDocumentIdToTypeAndFilter : virtual IInterface {
    HB_INTERFACE(IQDDocumentIdToTypeAndFilter, "{0D20A53E-D2FB-4A5B-A8EB-2D04D86618CA}")
    // False with both out values empty for an unknown id.
    virtual bool Find(const QString& ADocumentId, QString& AFilterClassName, QString& ADocumentType) = 0;
};

// Display names and positions of document kinds.
struct IQDDokumentyInfo : virtual IInterface {
    HB_INTERFACE(IQDDokumentyInfo, "{A5D106BA-8E67-4690-A47D-60659FA4E5DA}")
    virtual QString Nazwa(const QString& ATyp) = 0;
    virtual int Pozycja(const QString& ATyp) = 0;
    virtual bool Typ(const QString& ANazwa, QString& ATyp) = 0;
};

// The kind whose data-set structure a document kind borrows.
struct IDocumentTypeMapper : virtual IInterface {
    HB_INTERFACE(IDocumentTypeMapper, "{2BB26896-79CD-4AF2-A1A3-F496BDF0C545}")
    virtual void Add(const QString& ADocumentId, const QString& AMappedId) = 0;
    // The mapped id, or the id itself when none was added.
    virtual QString Find(const QString& ADocumentId) = 0;
};

// Makes the report module of a document type.
struct IDocumentInstanceCreator : virtual IInterface {
    HB_INTERFACE(IDocumentInstanceCreator, "{C58E2EDF-9ACE-4DBA-9C6F-228B823937FE}")
    virtual QString KlasaDokumentu(const QString& ATyp) = 0;
    // A new component of the type's class, owned by AOwner.
    virtual TComponent* Tworz(const QString& ATyp, TComponent* AOwner) = 0;
};

// Gives a clone of the field-mapping table of one document type; the caller
// owns the data set returned.
struct IDocumentImportFilterMetaDataPreparator : virtual IInterface {
    HB_INTERFACE(IDocumentImportFilterMetaDataPreparator, "{C8D6AC8D-8948-43EA-942D-E378FBEEABED}")
    virtual QString GetKind() = 0;
    virtual TDataSet* Prepare() = 0;
    virtual void SetKind(const QString& AValue) = 0;
};

struct IDocumentImportFilter : virtual IInterface {
    HB_INTERFACE(IDocumentImportFilter, "{8F88FD2B-FAB0-484F-9E29-190F5773B5C3}")
    virtual IPtr<IDocumentImportFilterMetaDataPreparator> GetMetadataPreparator() = 0;
    // The stream is not owned and must outlive Execute.
    virtual void SetData(TStream* AValue) = 0;
    virtual void SetDocument(const IPtr<IDocument>& AValue) = 0;
    virtual void SetDocumentData(const IPtr<IHbDataSetContainer>& AValue) = 0;
    virtual void Execute() = 0;
};

struct IReadProcessor;

struct IImportDataProcessor : virtual IInterface {
    HB_INTERFACE(IImportDataProcessor, "{0169E1F1-8405-40DC-BF19-A6BEE21D3324}")
    virtual void SetData(TStream* AValue) = 0;
    virtual void SetDocument(const IPtr<IDocument>& AValue) = 0;
    virtual void SetReadProcessor(const IPtr<IReadProcessor>& AValue) = 0;
    virtual void Execute() = 0;
};

// Defines the columns of a document's data sets.
struct IDocumentDataPreparator : virtual IInterface {
    HB_INTERFACE(IDocumentDataPreparator, "{8BF547BE-44A0-4557-9D8A-BF694B27CB0D}")
    // Replaces the field definitions of ADataSet by those of the document
    // kind AId (and of the data set AZbiorDanych when given); does not open it.
    virtual void CreateFieldsDef(TMemTable* ADataSet, const QString& AId, const QString& AZbiorDanych) = 0;
    // Defines and opens empty every memory table of the container that the
    // kind gives fields.
    virtual void PrepareDataSetContainer(const IPtr<IHbDataSetContainer>& AContainer, const QString& AKind) = 0;
};

// Adjusts a document's data before its report is built.
struct IDocumentPreparator : virtual IInterface {
    HB_INTERFACE(IDocumentPreparator, "{E8777347-6DC0-4D18-9EE0-79E832EF3008}")
    virtual void Execute(const IPtr<IDocument>& ADocument) = 0;
};

struct IDocumentPreparatorFactory : virtual IInterface {
    HB_INTERFACE(IDocumentPreparatorFactory, "{0E5F2D2F-0626-4C50-970B-4CA2A4E371FD}")
    virtual IPtr<IDocumentPreparator> Produce(const QString& AKind) = 0;
};

struct IReadProcessorNotify : virtual IInterface {
    HB_INTERFACE(IReadProcessorNotify, "{1AF4F53D-ED31-47EC-873E-7FF71B1B782D}")
    virtual void SetFieldValueBefore(QString& AText, bool& ASet) = 0;
    virtual void ProcessFieldValueBefore(bool& ALeavePosition) = 0;
};

struct IFieldValuesReader : virtual IInterface {
    HB_INTERFACE(IFieldValuesReader, "{0C5259B1-55B7-4783-AE33-D3F4AC1394C5}")
    virtual bool GetValueFromExpression(const QString& AExpression, QString& AValue) = 0;
    virtual bool GetValueFromField(const QString& AFieldName, QString& AValue) = 0;
    virtual void PrepareRecord() = 0;
};

// A values reader whose file fields can be looked up once and then read by
// position for every record. Positions hold while the source stamp stays the
// same: a reader changes it whenever it is given another source.
struct IFieldValuesPositionReader : virtual IInterface {
    HB_INTERFACE_NAMED(IFieldValuesPositionReader)
    virtual uint32_t GetSourceStamp() = 0;
    // -1 when the source has no field of this name.
    virtual int FieldPosition(const QString& AFieldName) = 0;
    virtual void GetValueFromPosition(int APosition, QString& AValue) = 0;
};

// The metadata data set is not owned by the processor.
struct IReadProcessor : virtual IInterface {
    HB_INTERFACE(IReadProcessor, "{FA4ADB65-47D3-4EDF-8D25-B26C23269E73}")
    virtual IPtr<IHbDataSetContainer> GetData() = 0;
    virtual QString GetDataSetName() = 0;
    virtual TDataSet* GetMetaData() = 0;
    virtual void SetData(const IPtr<IHbDataSetContainer>& AValue) = 0;
    virtual void SetDataSetName(const QString& AValue) = 0;
    virtual void SetFieldValuesReader(const IPtr<IFieldValuesReader>& AValue) = 0;
    virtual void SetMetaData(TDataSet* AValue) = 0;
    virtual void SetProcessNotify(const IPtr<IReadProcessorNotify>& AValue) = 0;
    virtual void Execute() = 0;
};

struct IReadProcessorMasterDetail : virtual IInterface {
    HB_INTERFACE(IReadProcessorMasterDetail, "{B33F459A-85C1-42A6-8F17-7EE4ABDCADBB}")
    virtual QString GetDetailDataSetName() = 0;
    virtual void SetDetailDataSetName(const QString& AValue) = 0;
};

// ---------------------------------------------------------------- workbook editing

// The documents of an edited workbook; the list owns them.
using TDocumentEditDataList = TObjectList<TDocumentEditData>;

struct IDocumentPrintData : virtual IInterface {
    HB_INTERFACE(IDocumentPrintData, "{C8D76727-C981-4664-8E1F-F9F783B21310}")
    virtual void ToStream(TStream& AStream) = 0;
};

// The documents are read, not kept.
struct IDocumentPrintDataFactory : virtual IInterface {
    HB_INTERFACE(IDocumentPrintDataFactory, "{83426481-B69F-42B2-B63E-11192B411364}")
    virtual IPtr<IDocumentPrintData> Produce(const TDocumentEditDataList& ADocuments, const QString& AFileId) = 0;
};

struct IHbBooleanResultView;

// The view-model of one edited workbook.
struct IDocumentWorkbookVM : virtual IInterface {
    HB_INTERFACE(IDocumentWorkbookVM, "{1F72FF6B-8E94-4F87-8EA7-09A5633C214A}")
    virtual int ActiveIndex() = 0;
    virtual uint32_t CalcCheckSum() = 0;
    virtual int Count() = 0;
    // Asks ADeleteConfirmation before deleting (nothing is deleted without one).
    virtual IPtr<IDocumentNavigated> CreateDocumentNavigated(const IPtr<IHbBooleanResultView>& ADeleteConfirmation) = 0;
    // A new data object the caller owns.
    virtual TDocumentEditData* CreateNewData(bool AUseDefault) = 0;
    virtual void ClearReferences() = 0;
    virtual void DataClearDocument() = 0;
    virtual void DataClearSection() = 0;
    virtual void DataCopyDocument() = 0;
    virtual void DataCopySection() = 0;
    virtual void DataPaste() = 0;
    virtual bool DocumentActiveHasSection() = 0;
    virtual TDocumentEditDataList& DocumentsList() = 0;
    virtual QString FileId() = 0;
    virtual QString FileName() = 0;
    virtual void LoadFromFile(const QString& AFileName) = 0;
    virtual void LoadFromStream(TStream& AStream, const QString& AFileName) = 0;
    virtual void Delete(int AIndex) = 0;
    virtual bool DeleteAllowed(int AIndex) = 0;
    virtual void First() = 0;
    virtual void GotoItem(int AIndex) = 0;
    virtual void Next() = 0;
    virtual void Prior() = 0;
    virtual void Last() = 0;
    virtual void NavigationChanged() = 0;
    virtual void NavigationInfoUpdateAdd(const IPtr<IHbAsceticProcess>& AProcess) = 0;
    virtual bool PrintData(IPtr<IDocumentPrintData>& APrintData) = 0;
    virtual bool PrintDataAvailable() = 0;
    virtual bool Save() = 0;
    virtual void SaveActiveAsDefault() = 0;
    virtual bool SaveAs() = 0;
    virtual bool SaveRequired() = 0;
    virtual void SaveToFile(const QString& AFileName) = 0;
    virtual void SaveToStream(TStream& AStream) = 0;
    virtual bool SaveWarning() = 0;
    virtual void UpdateData() = 0;
    virtual void UpdateEditData() = 0;
};

struct IDocumentCurrentWorkbookVM : virtual IInterface {
    HB_INTERFACE(IDocumentCurrentWorkbookVM, "{610D99B3-E167-4E61-8ED5-F417DE7F1F84}")
    virtual bool DocumentViewModel(IPtr<IDocumentWorkbookVM>& AViewModel) = 0;
};

// The view-model of one section of the edited document.
struct IDocumentSectionEditVM : virtual IInterface {
    HB_INTERFACE(IDocumentSectionEditVM, "{AF0EC3A0-B2BE-4B49-99C1-11C0B2D16F54}")
    virtual QString GetCaption() = 0;
    virtual int GetCurrentRow() = 0;
    virtual QString GetCurrentValueName() = 0;
    virtual QStringList GetValueNames() = 0;
    virtual void SetCaption(const QString& AValue) = 0;
    virtual void SetCurrentRow(int AValue) = 0;
    virtual void SetCurrentValueName(const QString& AValue) = 0;
    virtual void SetValueNames(const QStringList& AValue) = 0;
    virtual void Clear() = 0;
    virtual void Copy() = 0;
    virtual void ChangeCurrentItem(int ARow, const QString& AFieldName) = 0;
    virtual bool DataHasWagonNum() = 0;
    virtual bool DataPropIsWagonNum(const QString& APropertyName) = 0;
    virtual void Enter() = 0;
    virtual QString Prefix() = 0;
    // A paste into the default column appends rows; into any other column it
    // overwrites from the focused row on.
    virtual bool PasteAddRows() = 0;
    // The column a paste fills.
    virtual QString PasteValueName() = 0;
    virtual int RowCount() = 0;
    // Installed by the view to move its focus (row, field name).
    virtual void SetCurrentItemProc(const std::function<void(int, const QString&)>& AProc) = 0;
};

struct IDocumentPrintPreviewProcess : virtual IInterface {
    HB_INTERFACE(IDocumentPrintPreviewProcess, "{555E688A-1231-48FB-829D-AA70A8F731C5}")
    virtual bool Execute(IDocumentListPtr& ADocuments) = 0;
};

struct IDataView : virtual IInterface {
    HB_INTERFACE(IDataView, "{3C55069B-C4B5-4874-9776-3C5EC4E2187C}")
    virtual void DataLoaded() = 0;
};

struct IEditableDocumentView : virtual IInterface {
    HB_INTERFACE(IEditableDocumentView, "{7A921AEC-669C-4898-BF09-A6229454A78A}")
    virtual void DataLoaded() = 0;
    virtual void SectionsCollapse() = 0;
    virtual void SectionsExpand() = 0;
    virtual void ViewChanged() = 0;
    virtual void ViewRestore(const QString& AFileName) = 0;
    virtual void ViewSave(const QString& AFileName) = 0;
};

// Reads the documents of a stream into a list.
struct IDocumentReader : virtual IInterface {
    HB_INTERFACE(IDocumentReader, "{2923E760-850E-47B0-9C58-D31B79D09739}")
    virtual void Read(TDocumentEditDataList& ADocuments, TStream& AStream) = 0;
};

// These two share their identifiers with the workbook-window factory and its
// repository (uDocumentUIIntf), which are declared by name: the container
// keys services by type, so both pairs stay apart.
struct IDocumentReaderFactory : virtual IInterface {
    HB_INTERFACE(IDocumentReaderFactory, "{E8FD5791-B010-47B9-B546-31896CEE5638}")
    virtual IPtr<IDocumentReader> Produce() = 0;
};

struct IDocumentReaderFactoriesRepo : virtual IInterface {
    HB_INTERFACE(IDocumentReaderFactoriesRepo, "{578810B2-93B7-47CE-BFAA-7840D80A00EE}")
    virtual bool FactoryFind(const QString& ADocumentId, IPtr<IDocumentReaderFactory>& AFactory) = 0;
    virtual void FactoryRegister(const QString& ADocumentId, const IPtr<IDocumentReaderFactory>& AFactory) = 0;
    virtual void FactoryUnregister(const QString& ADocumentId) = 0;
};

struct IHbModalResultProcess : virtual IInterface {
    HB_INTERFACE(IHbModalResultProcess, "{C596D82A-424E-4EBA-B72D-4E9C44DA8831}")
    virtual TModalResult Execute() = 0;
};

struct IHbModalResultProcessFactory : virtual IInterface {
    HB_INTERFACE(IHbModalResultProcessFactory, "{BE9FAF46-CA8D-44EC-BB4C-04B655CA75EB}")
    virtual IPtr<IHbModalResultProcess> Produce(const QList<Variant>& AArguments) = 0;
};

// A file dialog as a process: Execute shows it and tells whether the user
// accepted; the file name goes in before and comes back after.
struct IQDSaveFileNameProcess : virtual IInterface {
    HB_INTERFACE(IQDSaveFileNameProcess, "{67744E83-1E18-4FC1-94A7-672D64DA8273}")
    virtual bool Execute() = 0;
    virtual QString GetFileName() = 0;
    virtual void SetFileName(const QString& AValue) = 0;
};

struct IQDOpenFileNameProcess : virtual IInterface {
    HB_INTERFACE(IQDOpenFileNameProcess, "{C7B9EEA8-DEE8-461A-94F6-2F5BA6134A72}")
    virtual bool Execute() = 0;
    virtual QString GetFileName() = 0;
    virtual void SetFileName(const QString& AValue) = 0;
};

struct IQDDocumentEditIdSelector : virtual IInterface {
    HB_INTERFACE(IQDDocumentEditIdSelector, "{CE040CC2-DF98-4C1E-8D16-D2751A1FFB4E}")
    virtual bool Select(QString& ADocumentId) = 0;
};

// The document type chosen last, for the program's run.
struct IQDDocumentEditLastId : virtual IHbStateValue<QString> {
    HB_INTERFACE(IQDDocumentEditLastId, "{FACDDC3D-673B-4F54-B6DB-481EA8B57903}")
};

// ---------------------------------------------------------------- services the editors reach

// The recently used files, most recent first.
struct IHbLastFilesNames : virtual IInterface {
    HB_INTERFACE(IHbLastFilesNames, "{6BF6BBCB-93B6-449C-AE73-EBF189F3602C}")
    virtual QString GetJumpListId() = 0;
    virtual int GetMaxCount() = 0;
    virtual void SetJumpListId(const QString& AValue) = 0;
    virtual void SetMaxCount(int AValue) = 0;
    virtual QStringList GetFileList() = 0;
    virtual void AddLastFile(const QString& AFileName) = 0;
    virtual void AddChangedProcess(const IPtr<IHbAsceticProcess>& AProcess) = 0;
    virtual void SetFileList(const QStringList& AValues) = 0;
};

struct IQDDocumentDefaultDataFileNames : virtual IInterface {
    HB_INTERFACE(IQDDocumentDefaultDataFileNames, "{065BC8EA-2FD2-4766-A6A9-44EFCB25C5D2}")
    // "DefaultData_<id>.sht" in the user profile folder; an id holding '/',
    // '\' or ".." raises EArgumentException naming it.
    virtual QString DefaultDataFileName(const QString& ADocumentId) = 0;
};

// The options of the new-document command.
struct IQDDocumentNewOptions : virtual IInterface {
    HB_INTERFACE(IQDDocumentNewOptions, "{EA6A8F9F-EB56-409A-A287-B4696D6BA855}")
    virtual QString DocumentTypeId() = 0;
    virtual bool DocumentTypeLastAsDefault() = 0;
    virtual bool DocumentTypeShowSelect() = 0;
};

void RegisterDocumentIntfTypes();
