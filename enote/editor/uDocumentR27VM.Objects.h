#pragma once
// The view-models of an open R27 notice: the edit view-model with its four
// sections (header and footer over the info, actions, planned services,
// wagons), the workbook it makes ("R27v2" for print), and the writer of
// imported weighings into the notice's sheets.
//
// Ownership: the edit view-model owns its notice and keeps its section
// view-models from their first use; the sections refer to the notice's
// lists, which live as long as it. The weight writer holds the workbook
// view-model it writes into by a plain pointer: the workbook holds the
// writer and clears it (ClearReferences) before it goes.

#include "documents/edit/uDocumentEditVM.Objects.h"
#include "enote/editor/uDocumentR27.Model.h"

struct IDocumentR27WagonsEditVM : virtual IDocumentDataSetEditVM {
    HB_INTERFACE(IDocumentR27WagonsEditVM, "{0E5E6AE8-52C1-4AE6-9C1B-7B6D0A3E21F4}")
    // 12 digits or more: the check digit decides; fewer: true.
    virtual bool WagonNumberCorrect(const QString& AText) = 0;
};

struct IDocumentR27EditVM : virtual IDocumentEditVM {
    HB_INTERFACE(IDocumentR27EditVM, "{7A8D9C33-5E0F-4B39-8F21-3D2B6C1A9E77}")
    virtual IPtr<IDocumentDataSetEditVM> Actions() = 0;
    virtual TDocumentR27Data* EditData() = 0;
    virtual IPtr<IStructViewModel<TDocumentR27Info>> Info() = 0;
    virtual IPtr<IDocumentDataSetEditVM> Services() = 0;
    virtual IPtr<IDocumentR27WagonsEditVM> Wagons() = 0;
};

bool DocumentR27WagonNumberCorrect(const QString& AText);

class TDocumentR27InfoEditViewModel : public TStructViewModel<TDocumentR27Info> {
public:
    using TStructViewModel<TDocumentR27Info>::TStructViewModel;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
};

class TDocumentR27WagonsEditVM : public TDocumentDataSetEditVM, public virtual IDocumentR27WagonsEditVM {
    HB_CLASS(TDocumentR27WagonsEditVM, TDocumentDataSetEditVM)
public:
    using TDocumentDataSetEditVM::TDocumentDataSetEditVM;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TDocumentDataSetEditVM::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TDocumentDataSetEditVM::_AddRef(); }
    int32_t _Release() override { return TDocumentDataSetEditVM::_Release(); }
    bool WagonNumberCorrect(const QString& AText) override { return DocumentR27WagonNumberCorrect(AText); }
};

class TDocumentR27EditViewModel : public TDocumentEditViewModel, public virtual IDocumentR27EditVM {
    HB_CLASS(TDocumentR27EditViewModel, TDocumentEditViewModel)
public:
    HB_INTERFACED_OBJECT_METHODS
    TDocumentR27EditViewModel(const IPtr<IHbRvDataSectionsFactory>& ADataSectionFactory,
                              TLazyCopyItemsDownProcess ACopyItemsDownProcess,
                              const IPtr<IDocumentEditDataFactory>& ADataFactory);
    ~TDocumentR27EditViewModel() override;

    IPtr<IDocumentDataSetEditVM> Actions() override;
    TDocumentR27Data* EditData() override { return FEditData.get(); }
    TDocumentEditData* EditDataObject() override { return FEditData.get(); }
    IPtr<IStructViewModel<TDocumentR27Info>> Info() override;
    IPtr<IDocumentDataSetEditVM> Services() override;
    IPtr<IDocumentR27WagonsEditVM> Wagons() override;
    // "R27v2" for print, "DocumentR27" as the workbook's id; the weight
    // writer goes with it.
    IPtr<IDocumentWorkbookVM> CreateWorkbook() override;

    // The workbook services; by default the container's.
    std::function<TDocumentWorkbookServices()> WorkbookServices;

private:
    TLazyCopyItemsDownProcess FCopyItemsDownProcess;
    std::unique_ptr<TDocumentR27Data> FEditData;
    IPtr<IDocumentDataSetEditVM> FActions;
    IPtr<IStructViewModel<TDocumentR27Info>> FInfo;
    IPtr<IDocumentDataSetEditVM> FServices;
    IPtr<IDocumentR27WagonsEditVM> FWagons;
};

// Imported weighings into the notice's last sheet, a sheet after every full one.
class TDocumentR27WeightDataWriteProcess : public TInterfacedObject, public virtual IDocumentWeightDataWriteProcess {
    HB_CLASS(TDocumentR27WeightDataWriteProcess, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TDocumentR27WeightDataWriteProcess(IDocumentWorkbookVM* AListVM) : FListVM(AListVM) {}
    void Execute(TWeightImportData* AData) override;
    IDocumentWorkbookVM* ListVM() const { return FListVM; }

private:
    IDocumentWorkbookVM* FListVM;  // the workbook's, which holds this writer
};

// The R27 registrations of the print program: the data factory, the edit
// view-model, the loaders, the generation view-model and main process
// (with the generator and the wizard's view process from the windows
// library), the data class, the editable kind and the window factory.
void RegisterDocumentR27Factories(TContainer& AContainer);
