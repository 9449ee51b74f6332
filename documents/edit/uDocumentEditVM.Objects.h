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

#include "documents/edit/uDocumentEditVM.Intf.h"
#include "framework/data/HbDBUtils.h"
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
