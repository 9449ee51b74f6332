#pragma once
// The view-models between a document's data objects and the editor
// windows: the edited document (TDocumentEditViewModel), one section of the
// form (a structure, TStructSectionViewModel, or a list of rows,
// TDataListSectionViewModel), a list section shown in grids with object
// data sets over the document's live list (TDocumentDataSetEditVM), the
// holder of the section that has the focus, and the view-model of one
// structure (TStructViewModel<T>).
//
// Ownership: view-models are reference counted. A document view-model
// holds its list-section view-models; section view-models hold their
// section descriptor and the shared focus holder, which holds the focused
// section: the document view-model empties the holder when it goes, so
// that nothing keeps the others alive. Lists and structures belong to the
// edited document, which must outlive the view-models over it. Data sets
// made with an owner belong to it; those made without one belong to the
// view-model.

#include "documents/edit/uDocumentEdit.Intf.h"
#include "documents/edit/uDocumentEditVM.Intf.h"
#include "framework/data/HbDBUtils.h"
#include "framework/ui/HbDialogs.h"
#include <QList>
#include <QPair>
#include <functional>

class THbObjectDataSet;

class TDocumentEditCurrentSection : public THbStateValueBasic<IPtr<IDocumentSectionEditVM>>,
                                    public virtual IDocumentEditCurrentSection {
public:
    HB_INTERFACED_OBJECT_METHODS
    IPtr<IDocumentSectionEditVM> GetValue() override { return THbStateValueBasic::GetValue(); }
    void SetValue(const IPtr<IDocumentSectionEditVM>& AValue) override { THbStateValueBasic::SetValue(AValue); }
};

using TSetCurrentItemProc = std::function<void(int ARow, const QString& AFieldName)>;

class TStructSectionViewModel : public TInterfacedObject, public virtual IDocumentSectionEditVM {
    HB_CLASS(TStructSectionViewModel, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TStructSectionViewModel(const IPtr<IDocumentEditCurrentSection>& ACurrentSection, const IPtr<IDocumentSection>& AData,
                            const IPtr<IHbRvDataSectionsFactory>& ADataSectionFactory);

    QString GetCaption() override { return FCaption; }
    int GetCurrentRow() override { return FCurrentRow; }
    QString GetCurrentValueName() override { return FCurrentValueName; }
    // "field name=caption" in the order of the view's visible columns.
    QStringList GetValueNames() override;
    void SetCaption(const QString& AValue) override { FCaption = AValue; }
    void SetCurrentRow(int AValue) override { FCurrentRow = AValue; }
    void SetCurrentValueName(const QString& AValue) override { FCurrentValueName = AValue; }
    void SetValueNames(const QStringList& AValue) override;
    void Clear() override;
    // The section alone on the clipboard (other formats dropped).
    void Copy() override;
    void ChangeCurrentItem(int ARow, const QString& AFieldName) override;
    bool DataHasWagonNum() override { return FData->DataHasWagonNum(); }
    bool DataPropIsWagonNum(const QString& APropertyName) override { return FData->DataPropIsWagonNum(APropertyName); }
    void Enter() override;
    QString Prefix() override { return FData->GetPrefix(); }
    bool PasteAddRows() override;
    QString PasteValueName() override;
    int RowCount() override { return 1; }
    void SetCurrentItemProc(const std::function<void(int, const QString&)>& AProc) override { FCurrentItemSetProc = AProc; }

    const IPtr<IDocumentSection>& Data() const { return FData; }

protected:
    // The field a paste fills when no column has the focus.
    QString DefaultPasteValueName();

private:
    QString FCaption;
    TSetCurrentItemProc FCurrentItemSetProc;
    IPtr<IDocumentEditCurrentSection> FCurrentSection;
    int FCurrentRow = 0;
    QString FCurrentValueName;
    IPtr<IDocumentSection> FData;
    IPtr<IHbRvDataSectionsFactory> FDataSectionFactory;
    QList<QPair<QString, QString>> FValueNames;
};

class TDataListSectionViewModel : public TStructSectionViewModel {
    HB_CLASS(TDataListSectionViewModel, TStructSectionViewModel)
public:
    TDataListSectionViewModel(const IPtr<IDocumentEditCurrentSection>& ACurrentSection, const IPtr<IDocumentSection>& AData,
                              const IPtr<IHbRvDataSectionsFactory>& ADataSectionFactory, TObjectListBase* AObjectList);
    int RowCount() override { return FObjectList ? FObjectList->Count() : 0; }

private:
    TObjectListBase* FObjectList;
};

using TLazyCopyItemsDownProcess = std::function<IPtr<IDocumentCopyItemsDownProcess>()>;

class TDocumentDataSetEditVM : public TInterfacedObject, public virtual IDocumentDataSetEditVM {
    HB_CLASS(TDocumentDataSetEditVM, TInterfacedObject)
public:
    TDocumentDataSetEditVM(TObjectListBase* ADataList, const IPtr<IDocumentEditCurrentSection>& ACurrentSection,
                           const IPtr<IHbRvDataSectionsFactory>& ADataSectionFactory,
                           TLazyCopyItemsDownProcess ACopyItemsDownProcess, const QString& APrefix);
    // Also answers for its section view-model.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    // An object data set over AList (columns: the properties marked as
    // columns), tracking changes, open; sorted by MasterId and OrderId
    // (those of the two the row class has) when ASorted.
    virtual TDataSet* CreateObjectDataSet(TComponent* AOwner, TObjectListBase* AList, bool ASorted);
    TDataSet* CreateDataSet(TComponent* AOwner) override { return CreateObjectDataSet(AOwner, FDataList, true); }

    // A field name the row class lacks writes nothing to any row.
    void CopyItemsDown(const QStringList& AFieldNames, int ARow) override;
    IPtr<IDocumentCopyItemsDownProcess> CopyItemsDownProcess() override;
    int Count() override { return FDataList ? FDataList->Count() : 0; }
    void PostData() override;
    IPtr<IDocumentSectionEditVM> Section() override { return FSectionIntf; }
    IPtr<IDocumentSectionEditVM> SectionIntf() const { return FSectionIntf; }
    void UpdateBegin() override;
    void UpdateEnd() override;
    // The data sets made so far (those whose owner freed them are empty).
    const QList<IPtr<IHbDataSet>>& DataSets() const { return FDataSets; }

private:
    TObjectListBase* FDataList;
    QList<IPtr<IHbDataSet>> FDataSets;
    IPtr<IDocumentSectionEditVM> FSectionIntf;
    TLazyCopyItemsDownProcess FCopyItemsDownFactory;
    IPtr<IDocumentCopyItemsDownProcess> FDocumentCopyItemsDownProcess;
};

class TDocumentEditViewModel : public TInterfacedObject, public virtual IDocumentEditVM {
    HB_CLASS(TDocumentEditViewModel, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TDocumentEditViewModel(const IPtr<IDocumentEditDataFactory>& ADataFactory,
                           const IPtr<IHbRvDataSectionsFactory>& ADataSectionFactory);
    ~TDocumentEditViewModel() override;

    void BeginUpdate() override;
    void EndUpdate() override;
    void PostData() override;
    bool Updating() const { return FUpdateCount > 0; }
    int UpdateCount() const { return FUpdateCount; }
    IPtr<IDocumentSectionEditVM> CurrentSection() override { return FCurrentSectionIntf->GetValue(); }
    QString DocumentId() override { return FDataFactory ? FDataFactory->DocumentId() : QString(); }
    TDocumentEditData* CreateNewData(bool AUseDefault) override;
    // A carrier shipment loses what identifies it at the carrier.
    void ClearIndividualData() override;

    const IPtr<IDocumentEditCurrentSection>& CurrentSectionHolder() const { return FCurrentSectionIntf; }

protected:
    // A section view-model over the structure's descriptor.
    IPtr<IDocumentSectionEditVM> CreateSectionViewModel(TStructBase* AStructure);
    // Descendants add a view-model per list of the document.
    void AddDataSetEditVM(const IPtr<IDocumentDataSetEditVM>& AViewModel) { FDocumentDSEditVMColl.append(AViewModel); }
    const QList<IPtr<IDocumentDataSetEditVM>>& DataSetEditVMs() const { return FDocumentDSEditVMColl; }
    // Lets the list sections go before the document they show goes.
    void DataSetEditVMsClear() { FDocumentDSEditVMColl.clear(); }
    const IPtr<IHbRvDataSectionsFactory>& DataSectionFactory() const { return FDataSectionFactory; }

private:
    IPtr<IDocumentEditCurrentSection> FCurrentSectionIntf;
    IPtr<IDocumentEditDataFactory> FDataFactory;
    IPtr<IHbRvDataSectionsFactory> FDataSectionFactory;
    QList<IPtr<IDocumentDataSetEditVM>> FDocumentDSEditVMColl;
    int FUpdateCount = 0;
};

// The structure is the document's; the section view-model is kept.
template <class T>
class TStructViewModel : public THbViewModel<T>, public virtual IStructViewModel<T> {
public:
    TStructViewModel(T* AData, const IPtr<IDocumentSectionEditVM>& ASection)
        : THbViewModel<T>(AData), FSectionIntf(ASection)
    {
    }
    T* GetData() override { return THbViewModel<T>::GetData(); }
    IPtr<IDocumentSectionEditVM> Section() override { return FSectionIntf; }

private:
    IPtr<IDocumentSectionEditVM> FSectionIntf;
};

// ---------------------------------------------------------------- workbook

class TContainer;
struct IDocumentsEditableRegistry;
struct IELPDocumentsStorage;
struct IHbBooleanResultView;
struct IHbLastFilesNames;
struct IQDDocumentDefaultDataFileNames;
struct IDocumentSectionBooleanResultFactory;

// The services a workbook view-model uses. The plain ones are set when it is
// made; the getters run on first use and their answer is kept.
struct TDocumentWorkbookServices {
    IPtr<IHbCheckSum32> CheckSum;
    IPtr<IQDDocumentDefaultDataFileNames> DefaultFileNames;
    IPtr<IHbLastFilesNames> LastFileNames;
    IPtr<IELPDocumentsStorage> Storage;
    std::function<IPtr<IHbBooleanResultView>()> DataClearDocumentConfirmation;
    std::function<IPtr<IDocumentSectionBooleanResultFactory>()> DataClearSectionConfirmationFactory;
    std::function<IPtr<IDocumentDataCopyProcess>()> DataCopyProcess;
    std::function<IPtr<IDocumentDataPasteProcess>()> DataPasteProcess;
    std::function<IPtr<IDocumentPrintDataFactory>()> PrintDataProcessFactory;
    std::function<IPtr<IQDSaveFileNameProcess>()> SaveFileName;
    std::function<IPtr<IHbModalResultProcessFactory>()> SaveWarningFactory;
};
// From the container (which must outlive the view-models given them): the
// three named services by "QD_DANE_CZYSC_DOKUMENT_POTWIERDZENIE",
// "QD_DANE_CZYSC_DOKUMENT_SEKCJA_POTWIERDZENIE_FABRYKA" and
// "QD_DOKUMENT_ZAPISZ_OSTRZEZENIE_FABRYKA", the others by interface; a
// service not registered stays empty.
TDocumentWorkbookServices DocumentWorkbookServices(TContainer& AContainer);

// Feeds each text's length before its code units into the service it
// wraps, so that text moved between neighbouring fields changes the sum.
class THbCheckSumTextLengthDecorator : public TInterfacedObject, public virtual IHbCheckSum32 {
    HB_CLASS(THbCheckSumTextLengthDecorator, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit THbCheckSumTextLengthDecorator(const IPtr<IHbCheckSum32>& ADecorated) : FDecorated(ADecorated) {}
    uint32_t Calc(const QString& AText, uint32_t ASumValue) override;
    uint32_t Calc(const QByteArray& AText, uint32_t ASumValue) override;
    uint32_t Calc(TDateTime ADateTime, uint32_t ASumValue) override { return FDecorated->Calc(ADateTime, ASumValue); }
    uint32_t Calc(bool AValue, uint32_t ASumValue) override { return FDecorated->Calc(AValue, ASumValue); }
    uint32_t Calc(int32_t AValue, uint32_t ASumValue) override { return FDecorated->Calc(AValue, ASumValue); }
    uint32_t Calc(int64_t AValue, uint32_t ASumValue) override { return FDecorated->Calc(AValue, ASumValue); }
    uint32_t Calc(double AValue, uint32_t ASumValue) override { return FDecorated->Calc(AValue, ASumValue); }
    uint32_t Calc(const void* AValue, int64_t ALen, uint32_t ASumValue) override
    {
        return FDecorated->Calc(AValue, ALen, ASumValue);
    }

private:
    IPtr<IHbCheckSum32> FDecorated;
};

// The view-model of one edited workbook file: its documents (owned), the
// active one, moves between them, load and save, change detection by check
// sum, the copy, paste and clear commands and the print data. The edited
// object is the edit view-model's; documents are updated from it only by
// UpdateData. Files are written through a temporary file and a rename.
class TDocumentWorkbookViewModel : public TInterfacedObject, public virtual IDocumentWorkbookVM {
    HB_CLASS(TDocumentWorkbookViewModel, TInterfacedObject)
public:
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    TDocumentWorkbookViewModel(const IPtr<IDocumentEditVM>& AEditViewModel, const QString& AFileId,
                               const QString& AFileIdPrint, const TDocumentWorkbookServices& AServices);
    ~TDocumentWorkbookViewModel() override;
    // Also answers for the weighing writer and the R27 source it holds.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;

    int ActiveIndex() override { return FActiveIndex; }
    uint32_t CalcCheckSum() override;
    int Count() override { return FDocumentsList.Count(); }
    IPtr<IDocumentNavigated> CreateDocumentNavigated(const IPtr<IHbBooleanResultView>& ADeleteConfirmation) override;
    TDocumentEditData* CreateNewData(bool AUseDefault) override { return FEditViewModel->CreateNewData(AUseDefault); }
    void ClearReferences() override { FProcessWriteWeightData = nullptr; }
    void DataClearDocument() override;
    void DataClearSection() override;
    void DataCopyDocument() override;
    void DataCopySection() override;
    void DataPaste() override;
    bool DocumentActiveHasSection() override;
    TDocumentEditDataList& DocumentsList() override { return FDocumentsList; }
    QString FileId() override { return FFileId; }
    QString FileName() override { return FFileName; }
    void LoadFromFile(const QString& AFileName) override;
    void LoadFromStream(TStream& AStream, const QString& AFileName) override;
    // EListError for an index out of range (after the active document was stored).
    void Delete(int AIndex) override;
    bool DeleteAllowed(int AIndex) override;
    void First() override { GotoItem(0); }
    void GotoItem(int AIndex) override;
    void Next() override;
    void Prior() override { GotoItem(FActiveIndex - 1); }
    void Last() override { GotoItem(Count() - 1); }
    void NavigationChanged() override;
    void NavigationInfoUpdateAdd(const IPtr<IHbAsceticProcess>& AProcess) override;
    bool PrintData(IPtr<IDocumentPrintData>& APrintData) override;
    bool PrintDataAvailable() override { return true; }
    bool Save() override;
    void SaveActiveAsDefault() override;
    bool SaveAs() override;
    bool SaveRequired() override { return CalcCheckSum() != FLastCheckSum; }
    // The old file stays, and the file name with it, when writing fails.
    void SaveToFile(const QString& AFileName) override;
    void SaveToStream(TStream& AStream) override;
    bool SaveWarning() override;
    void UpdateData() override;
    void UpdateEditData() override;

    const QString& FileIdPrint() const { return FFileIdPrint; }
    uint32_t LastCheckSum() const { return FLastCheckSum; }
    const IPtr<IDocumentEditVM>& EditViewModel() const { return FEditViewModel; }
    const IPtr<IDocumentWeightDataWriteProcess>& ProcessWriteWeightData() const { return FProcessWriteWeightData; }
    void SetProcessWriteWeightData(const IPtr<IDocumentWeightDataWriteProcess>& AValue) { FProcessWriteWeightData = AValue; }
    const IPtr<IDocumentGenerateR27Source>& GenerateR27Source() const { return FGenerateR27Source; }
    void SetGenerateR27Source(const IPtr<IDocumentGenerateR27Source>& AValue) { FGenerateR27Source = AValue; }

private:
    void AddLastFile(const QString& AFileName);
    IPtr<IELPDocumentsStorage> Storage();
    template <class I>
    IPtr<I> Lazy(IPtr<I>& AHeld, const std::function<IPtr<I>()>& AGetter)
    {
        if (!AHeld && AGetter)
            AHeld = AGetter();
        return AHeld;
    }

    int FActiveIndex = -1;
    TDocumentWorkbookServices FServices;
    IPtr<IHbCheckSum32> FCheckSum;  // the services' one behind the length decorator
    IPtr<IHbBooleanResultView> FDataClearDocumentConfirmation;
    IPtr<IDocumentSectionBooleanResultFactory> FDataClearSectionConfirmationFactory;
    IPtr<IDocumentDataCopyProcess> FDataCopyProcess;
    IPtr<IDocumentDataPasteProcess> FDataPasteProcess;
    IPtr<IDocumentPrintDataFactory> FPrintDataProcessFactory;
    IPtr<IQDSaveFileNameProcess> FSaveFileName;
    IPtr<IHbModalResultProcessFactory> FSaveWarningFactory;
    TDocumentEditDataList FDocumentsList{true};
    IPtr<IDocumentEditVM> FEditViewModel;
    QString FFileId;
    QString FFileIdPrint;
    IPtr<IDocumentGenerateR27Source> FGenerateR27Source;
    IPtr<IHbAsceticProcess> FNavigationChanged;
    IPtr<IDocumentWeightDataWriteProcess> FProcessWriteWeightData;
    QString FFileName;
    uint32_t FLastCheckSum = 0;
};

// The navigation bar's view of a workbook (1-based positions).
class TDocumentWorkbookNavigationVM : public TInterfacedObject, public virtual IDocumentNavigated {
    HB_CLASS(TDocumentWorkbookNavigationVM, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TDocumentWorkbookNavigationVM(const IPtr<IDocumentWorkbookVM>& ADocumentVM,
                                  const IPtr<IHbBooleanResultView>& ADeleteConfirmation)
        : FDeleteConfirmation(ADeleteConfirmation), FDocumentVM(ADocumentVM)
    {
    }
    int GetCount() override { return FDocumentVM->Count(); }
    int GetCurrent() override { return FDocumentVM->ActiveIndex() + 1; }
    void ChangedProcAdd(const std::function<void()>& AProc) override;
    // Without a confirmation nothing is deleted.
    void Delete() override;
    bool DeleteEnabled() override { return GetCount() > 1; }
    void First() override { FDocumentVM->First(); }
    bool FirstEnabled() override { return PrevEnabled(); }
    void Last() override { FDocumentVM->Last(); }
    bool LastEnabled() override { return GetCount() > 1 && GetCurrent() < GetCount(); }
    void Next() override { FDocumentVM->Next(); }
    bool NextEnabled() override { return true; }
    void Prev() override { FDocumentVM->Prior(); }
    bool PrevEnabled() override { return GetCount() > 1 && GetCurrent() > 1; }
    void GoToItem(int ANumber) override { FDocumentVM->GotoItem(ANumber - 1); }
    bool GotoItemEnabled() override { return GetCount() > 1; }

private:
    IPtr<IHbBooleanResultView> FDeleteConfirmation;
    IPtr<IDocumentWorkbookVM> FDocumentVM;
};

// ---------------------------------------------------------------- document type

class TQDDocumentEditLastId : public THbStateValueBasic<QString>, public virtual IQDDocumentEditLastId {
    HB_CLASS(TQDDocumentEditLastId, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    QString GetValue() override { return THbStateValueBasic<QString>::GetValue(); }
    void SetValue(const QString& AValue) override { THbStateValueBasic<QString>::SetValue(AValue); }
};

inline const QString DOCUMENT_TYPE_SELECT_FROM_VIEW = QStringLiteral("DOCUMENT_TYPE_SELECT_FROM_VIEW");

// The type of a new document: the configured one, or the last chosen, or
// the user's choice in the dialog selector.
class TQDDocumentEditIdSelector : public TInterfacedObject, public virtual IQDDocumentEditIdSelector {
    HB_CLASS(TQDDocumentEditIdSelector, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TQDDocumentEditIdSelector(const IPtr<IQDDocumentNewOptions>& AOptions, const IPtr<IQDDocumentEditLastId>& ALastId,
                              std::function<IPtr<IQDDocumentEditIdSelector>()> AViewSelector)
        : FOptions(AOptions), FLastDocumentId(ALastId), FViewSelectorGetter(std::move(AViewSelector))
    {
    }
    bool Select(QString& ADocumentId) override;

private:
    IPtr<IQDDocumentNewOptions> FOptions;
    IPtr<IQDDocumentEditLastId> FLastDocumentId;
    std::function<IPtr<IQDDocumentEditIdSelector>()> FViewSelectorGetter;
    IPtr<IQDDocumentEditIdSelector> FViewSelector;
};

// The type selection dialog's view-model; its process runs the action with
// the data and is available while a type is chosen.
class TQDDocumentEditIdSelectorVM : public THbGenericViewModel<TDocumentTypeData>, public virtual IDocumentTypeSelectVM {
    HB_CLASS(TQDDocumentEditIdSelectorVM, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    TQDDocumentEditIdSelectorVM(const IPtr<IDocumentsEditableRegistry>& ARegistry,
                                const IPtr<IDocumentTypeDataProcess>& AAction)
        : FRegistry(ARegistry), FExecuteProcess(AAction)
    {
    }
    TDocumentTypeData* GetData() override { return THbGenericViewModel<TDocumentTypeData>::GetData(); }
    IPtr<IHbProcess> GetExecuteProcess() override;
    QStringList Names() override;

private:
    IPtr<IDocumentsEditableRegistry> FRegistry;
    IPtr<IDocumentTypeDataProcess> FExecuteProcess;
};

// An action that does nothing with the type data.
class THbAsceticDataNilProcess : public TInterfacedObject, public virtual IDocumentTypeDataProcess {
    HB_CLASS(THbAsceticDataNilProcess, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    void Execute(TDocumentTypeData* const&) override {}
};
