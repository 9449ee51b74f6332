#pragma once
// Opening document files in the print program: the file service recognises
// a file and hands it to the loader of its type; import filters fill the
// document's named data sets from the file through the field-mapping table
// "FiltryPowiazaniaPol" (one row per report field, per document type and
// format version), applied by read processors to one flat record, to a
// table of rows, or to master-detail levels.
//
// Ownership: filters, processors, readers and notifiers are reference
// counted. A filter owns the clone of the mapping table it prepared; read
// processors only point at it. Streams given to SetData are never owned.

#include "framework/HbClasses.h"
#include "framework/uCommonIntf.h"
#include "documents/contract/uDocumentIntf.h"

#include <QSet>
#include <functional>
#include <memory>
#include <vector>

// The columns of the field-mapping table.
inline const QString FiltryPowiazaniaPolName = QStringLiteral("FiltryPowiazaniaPol");

// A name holding "%" formatted with one integer; other names as they are.
QString FormatFieldName(const QString& AName, int ANumber);

class TRvFileService : public TInterfacedObject, public virtual IQDFileService {
    HB_CLASS(TRvFileService, TInterfacedObject)
public:
    TRvFileService(const IPtr<IQDDokumentyInfo>& ADocumentsInfo, const IPtr<IQDDocRecognizerService>& ARecognizerService);
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    IDocumentListPtr FileLoad(const QString& AFileName, TQDOpenMode AOpenMode, TComponent* AOwner) override;
    IDocumentListPtr FileLoad(TStream& AStream, TQDOpenMode AOpenMode, const QString& AFileName,
                              TComponent* AOwner) override;
    void FileLoad(const IPtr<IDocument>& ADocument, const QString& AFileName, TQDOpenMode AOpenMode,
                  const IDocumentListPtr& ADocumentsList, TComponent* AOwner) override;

    // Raises EFileRecognizerError "Nie można rozpoznać typu dla pliku: %s";
    // a recogniser's error that takes the file's name gets it.
    void FileRecognize(const QString& AFileName, TStream& AStream, QString& ADokumentTyp, QString& AFiltrNazwaKlasy);
    IPtr<IQDDocumentLoader> GetDocumentLoader(const QString& ADokumentTyp, TQDOpenMode AOpenMode);

private:
    IPtr<IQDDokumentyInfo> FDocumentsInfo;
    IPtr<IQDDocRecognizerService> FRecognizerService;
};

// ---------------------------------------------------------------- filters

class TImportFilter : public THbInterfacedPersistent {
    HB_CLASS(TImportFilter, THbInterfacedPersistent)
public:
    TStream* Data() const { return FData; }
    virtual void SetData(TStream* AValue) { FData = AValue; }
    virtual void Execute() = 0;

protected:
    IPtr<IHbDataSetContainer> FDocumentData;
    TStream* FData = nullptr;
    IPtr<IDocument> FDocument;
};

class TReadProcessorNotifier;
class TImportFilterDataProcessor;
using TReadProcessorNotifierFactory = std::function<IPtr<IReadProcessorNotify>()>;
using TImportFilterDataProcessorFactory = std::function<IPtr<IImportDataProcessor>()>;

// The read processor is looked up in the container under ReadProcessorClass
// (a class name); the file processor and the notifier are made by factories
// the concrete filters set in AfterConstruction.
class TImportFilterForFile : public TImportFilter, public virtual IDocumentImportFilter {
    HB_CLASS(TImportFilterForFile, TImportFilter)
public:
    TImportFilterForFile();
    ~TImportFilterForFile() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TImportFilter::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TImportFilter::_AddRef(); }
    int32_t _Release() override { return TImportFilter::_Release(); }

    // The program's metadata preparator unless one was set, made on first request.
    IPtr<IDocumentImportFilterMetaDataPreparator> GetMetadataPreparator() override;
    void SetData(TStream* AValue) override;
    void SetDocument(const IPtr<IDocument>& AValue) override { FDocument = AValue; }
    void SetDocumentData(const IPtr<IHbDataSetContainer>& AValue) override { FDocumentData = AValue; }
    void Execute() override;

    IPtr<IDocumentImportFilterMetaDataPreparator> MetaDataPreparator() const { return FMetaDataPreparator; }
    void SetMetaDataPreparator(const IPtr<IDocumentImportFilterMetaDataPreparator>& v) { FMetaDataPreparator = v; }
    const QString& ReadProcessorClass() const { return FReadProcessorClass; }
    void SetReadProcessorClass(const QString& v) { FReadProcessorClass = v; }
    void SetReadProcessorNotifyClass(TReadProcessorNotifierFactory v) { FReadProcessorNotifyClass = std::move(v); }
    void SetFileProcessorClass(TImportFilterDataProcessorFactory v) { FFileProcessorClass = std::move(v); }
    // The cloned mapping table (owned), once Execute prepared it.
    TDataSet* MetaData() const { return FMetaData.get(); }

protected:
    virtual void PrepareReadProcessor();

    IPtr<IDocumentImportFilterMetaDataPreparator> FMetaDataPreparator;
    QString FReadProcessorClass;
    TReadProcessorNotifierFactory FReadProcessorNotifyClass;
    TImportFilterDataProcessorFactory FFileProcessorClass;
    IPtr<IReadProcessor> FReadProcessor;
    IPtr<IImportDataProcessor> FFileProcessor;
    std::unique_ptr<TDataSet> FMetaData;
};

class TDocumentImportFilterMetaDataPreparator : public TInterfacedObject,
                                                public virtual IDocumentImportFilterMetaDataPreparator {
    HB_CLASS(TDocumentImportFilterMetaDataPreparator, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    QString GetKind() override { return FKind; }
    void SetKind(const QString& AValue) override { FKind = AValue; }
    // A new clone of "FiltryPowiazaniaPol" filtered to the kind, newest version first.
    TDataSet* Prepare() override;

private:
    QString FKind;
};

class TReadProcessorNotifier : public TInterfacedObject, public virtual IReadProcessorNotify {
    HB_CLASS(TReadProcessorNotifier, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void ProcessFieldValueBefore(bool& ALeavePosition) override;
    void SetFieldValueBefore(QString& AText, bool& ASet) override;
};

class TImportFilterDataProcessor : public TInterfacedObject, public virtual IImportDataProcessor {
    HB_CLASS(TImportFilterDataProcessor, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void SetData(TStream* AValue) override { FData = AValue; }
    void SetDocument(const IPtr<IDocument>& AValue) override { FDocument = AValue; }
    void SetReadProcessor(const IPtr<IReadProcessor>&) override {}
    void Execute() override = 0;
    const IPtr<IDocument>& Document() const { return FDocument; }

protected:
    TStream* FData = nullptr;
    IPtr<IDocument> FDocument;
};

// ---------------------------------------------------------------- read processors

class TReadProcessor : public TInterfacedObject, public virtual IReadProcessor {
    HB_CLASS(TReadProcessor, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    IPtr<IHbDataSetContainer> GetData() override { return FData; }
    QString GetDataSetName() override { return FDataSetName; }
    TDataSet* GetMetaData() override { return FMetaData; }
    void SetData(const IPtr<IHbDataSetContainer>& AValue) override { FData = AValue; }
    void SetDataSetName(const QString& AValue) override { FDataSetName = AValue; }
    void SetFieldValuesReader(const IPtr<IFieldValuesReader>& AValue) override;
    // The same data set is ignored; a new one has its seven columns looked up.
    void SetMetaData(TDataSet* AValue) override;
    void SetProcessNotify(const IPtr<IReadProcessorNotify>& AValue) override;
    void Execute() override {}

protected:
    enum { fiPolaNumIlosc, fiPolaNumOd, fiPodzialLinii, fiPoleRaportu, fiPolePliku, fiWyrazenie, fiNumer, fiCount };

    // One metadata row as the processors use it.
    struct TMapRow {
        QString pole, plik;
        int ilosc = 0, od = 1, width = 0, numer = 0;
        bool wyr = false;
        int slot = 0;  // the report field's place in the fields read for the record
    };
    // One value to assign: a file field (or an expression) into a report field.
    struct TStep {
        QString source, pole;
        bool append = false, wyr = false;
        int width = 0, numer = 0, slot = 0;
        int position = -2;    // of the file field in a position reader; -2 not looked up yet
        int fieldIndex = -1;  // of the report field in the data set, checked by its name before use
        QString fieldName;
    };

    // The metadata's rows in their order. They are read once and again only
    // when the metadata set, its filter or the reader's source changes: the
    // mapping of one import is walked once, not for every record.
    const std::vector<TMapRow>& Rows();
    // The rows were read again: whatever was made of the earlier ones is void.
    virtual void PlanChanged() {}
    static TStep StepOf(const QString& ASource, const QString& APole, bool AAppend, int AWidth, bool AIsExpression,
                        int ANumber, int ASlot);
    // The place of a report field (letter case aside) among those read for a record.
    int SlotOf(const QString& APole);
    // Starts a record: no report field has been read for it yet.
    void StartRecord();
    // Fills one report field from a file field or an expression; a report
    // field read once for the record is not filled again.
    void AssignFieldValue(TStep& AStep);
    bool LeaveRow();
    int IntOf(int AField) const;
    QString TextOf(int AField) const;
    bool BoolOf(int AField) const;
    // The largest PolaNumIlosc of all metadata rows, at least 1.
    int RowCount();
    // Appends a record, runs AFill, posts; cancels and re-raises on an error.
    void AppendRecord(const std::function<void()>& AFill);

    IPtr<IHbDataSetContainer> FData;
    TDataSet* FDataSet = nullptr;
    QString FDataSetName = QStringLiteral("Dane");
    TField* FFields[fiCount] = {};
    IPtr<IFieldValuesReader> FFieldValuesReader;
    IPtr<IFieldValuesPositionReader> FPositionReader;
    IPtr<IReadProcessorNotify> FProcessNotify;
    bool FNotifyAsks = false;  // a notifier that may change what is read
    TDataSet* FMetaData = nullptr;

private:
    bool PlanValid() const;

    std::vector<TMapRow> FRows;
    bool FRowsRead = false;
    QString FRowsFilter;
    bool FRowsFiltered = false;
    uint32_t FRowsStamp = 0;
    QHash<QString, int> FPlaces;
    // FReadMarks[slot] == FRecordMark: the report field was read for this record
    std::vector<uint32_t> FReadMarks;
    uint32_t FRecordMark = 0;
};

class TReadProcessorFlat : public TReadProcessor {
    HB_CLASS(TReadProcessorFlat, TReadProcessor)
public:
    void Execute() override;

protected:
    void PlanChanged() override;
    void ProcessFieldValuesToReport();

private:
    // The rows unfolded into steps once; FRowSteps[i] is the first step of row i.
    std::vector<TStep> FSteps;
    std::vector<int> FRowSteps;
};

class TReadProcessorTable : public TReadProcessor {
    HB_CLASS(TReadProcessorTable, TReadProcessor)
public:
    void Execute() override;

protected:
    void PlanChanged() override;
    virtual void FillRow(int ARow, int ANumber);

private:
    // One step a metadata row, its source numbered for the row being filled.
    std::vector<TStep> FSteps;
};

// A table under a master: filled once per record of every level above it,
// its file fields numbered continuously across the parents.
class TReadProcessorDetailTable : public TReadProcessorTable {
    HB_CLASS(TReadProcessorDetailTable, TReadProcessorTable)
public:
    void Execute() override;

private:
    static void MoveByRec(TDataSet* ADataSet, const std::function<void()>& AAction);
};

class TReadProcessorMasterDetail : public TInterfacedObject,
                                   public virtual IReadProcessorMasterDetail,
                                   public virtual IReadProcessor {
    HB_CLASS(TReadProcessorMasterDetail, TInterfacedObject)
public:
    // The processors are made by Init, which the factories call after construction.
    explicit TReadProcessorMasterDetail(const QString& ADetailName = QString());
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void Init();

    IPtr<IHbDataSetContainer> GetData() override { return FMaster->GetData(); }
    QString GetDataSetName() override { return FMaster->GetDataSetName(); }
    TDataSet* GetMetaData() override { return FMaster->GetMetaData(); }
    void SetData(const IPtr<IHbDataSetContainer>& AValue) override;
    void SetDataSetName(const QString& AValue) override { FMaster->SetDataSetName(AValue); }
    void SetFieldValuesReader(const IPtr<IFieldValuesReader>& AValue) override;
    void SetMetaData(TDataSet* AValue) override;
    void SetProcessNotify(const IPtr<IReadProcessorNotify>& AValue) override;
    void Execute() override;

    QString GetDetailDataSetName() override { return FDetailNameArray.value(0); }
    void SetDetailDataSetName(const QString& AValue) override;

protected:
    virtual void CreateProcessors();

    IPtr<IReadProcessor> FMaster;
    QList<IPtr<IReadProcessor>> FDetailArray;
    QStringList FDetailNameArray;
};

class TReadProcessorMasterDetailL2 : public TReadProcessorMasterDetail {
    HB_CLASS(TReadProcessorMasterDetailL2, TReadProcessorMasterDetail)
protected:
    void CreateProcessors() override;
};

class TReadProcessorMasterDetailL3 : public TReadProcessorMasterDetail {
    HB_CLASS(TReadProcessorMasterDetailL3, TReadProcessorMasterDetail)
protected:
    void CreateProcessors() override;
};

// Puts the read processors under their class names and the metadata
// preparator into the program's container.
void RegisterPlikiObslugaTypes();
