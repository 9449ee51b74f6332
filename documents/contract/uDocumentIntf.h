#pragma once
// The document contract's base classes of document data: rows with an
// identity and an order number (TStructPointerIdData), the base that knows
// whether it is being assigned (TDocumentStructData) with the list handler
// that numbers added rows, and the base of every edited document
// (TDocumentEditData); the check-sum interfaces; the data-column attribute.

#include "framework/HbBoundObject.h"
#include "platform/rtti/Events.h"
#include "platform/rtti/ObjectList.h"
#include "documents/contract/HbCheckSum.h"
#include "framework/data/HbDbIntf.h"
#include "platform/rtl/Streams.h"
#include <QStringList>
#include <cstdint>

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

// ---------------------------------------------------------------- loading documents

// The loader id of a document type in an open mode: "%s_edit" for editing,
// "%s" for preview.
QString FileOpenModeDocumentId(const QString& ADocumentType, TQDOpenMode AOpenMode);

// Files attached to a loaded document, with the index of the workbook sheet
// that listed them.
struct IQDDocumentAttachments : virtual IInterface {
    HB_INTERFACE_NAMED(IQDDocumentAttachments)
    virtual void Add(const QString& AName, const QString& AFileName, int ASheetIndex) = 0;
    virtual int Count() = 0;
    virtual QString Name(int AIndex) = 0;
    virtual QString FileName(int AIndex) = 0;
    virtual int SheetIndex(int AIndex) = 0;
};

// A loaded document: its data and the report that shows it (preview,
// print, export). The report operations are the report modules' to give.
struct IDocument : virtual IInterface {
    HB_INTERFACE_NAMED(IDocument)
    virtual QString GetFileName() = 0;
    virtual void SetFileName(const QString& AValue) = 0;
    virtual QString GetKind() = 0;
    virtual void SetKind(const QString& AValue) = 0;
    virtual IPtr<IQDDocumentAttachments> Attachments() = 0;
    // The preview window once Preview made it, else nullptr. The main window
    // takes it into its tabs (its Qt parent from then on); a document that
    // keeps it holds it by QPointer.
    virtual QWidget* GetPreviewControl() = 0;
    virtual QString GetTitle() = 0;
    virtual void SetTemplateSymbol(const QString& AValue) = 0;
    virtual void SetTitle(const QString& AValue) = 0;
    // Takes the other document's kind and data (the pages it adds at the next
    // PrepareReport without clearing).
    virtual void AssignData(const IPtr<IDocument>& ADocument) = 0;
    // Exports into the folder; the names of the files written are appended.
    virtual void ExportToFile(const QString& AFileName, const QString& APath, const QString& AFormat,
                              QStringList& AFileNames) = 0;
    virtual void ExportToPdfFile(const QString& AFileName) = 0;
    virtual void PrepareReport(bool AClearLastReport, bool AThreadSafe) = 0;
    virtual void Preview(bool APrepareForm) = 0;
    // APageNumber -1: every page.
    virtual void Print(bool AShowDialog, bool AShowProgress, int APageNumber) = 0;
};
using IDocumentList = QList<IPtr<IDocument>>;
using IDocumentListPtr = std::shared_ptr<IDocumentList>;

// A window that shows a file's documents.
struct IDocumentFileName : virtual IInterface {
    HB_INTERFACE(IDocumentFileName, "{94E33652-3596-4FEC-BFBD-DCBB101380E5}")
    virtual QString GetFileName() = 0;
};

struct IQDDokumentyInfo : virtual IInterface {
    HB_INTERFACE(IQDDokumentyInfo, "{A5D106BA-8E67-4690-A47D-60659FA4E5DA}")
    virtual QString Nazwa(const QString& ATyp) = 0;
    virtual int Pozycja(const QString& ATyp) = 0;
    virtual bool Typ(const QString& ANazwa, QString& ATyp) = 0;
};

struct IQDDocTypeRecognizer : virtual IInterface {
    HB_INTERFACE_NAMED(IQDDocTypeRecognizer)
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
    virtual void SetDocumentName(const QString& AValue) = 0;
    virtual QString GetDocumentType() = 0;
    virtual void SetDocumentType(const QString& AValue) = 0;
    virtual IDocumentListPtr GetDocuments() = 0;
    virtual void SetDocuments(const IDocumentListPtr& AValue) = 0;
    virtual void Execute(TStream& AStream, const QString& AFileName, const QString& AFilterClassName,
                         TComponent* AOwner) = 0;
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

struct IImportDataProcessor : virtual IInterface {
    HB_INTERFACE(IImportDataProcessor, "{0169E1F1-8405-40DC-BF19-A6BEE21D3324}")
    virtual void SetData(TStream* AValue) = 0;
    virtual void SetDocument(const IPtr<IDocument>& AValue) = 0;
    virtual void SetReadProcessor(const IPtr<IReadProcessor>& AValue) = 0;
    virtual void Execute() = 0;
};

void RegisterDocumentIntfTypes();
