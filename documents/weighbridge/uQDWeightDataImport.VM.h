#pragma once
// The view-model of the weighbridge import: the import data (options, the
// weighings read, those chosen), the wagon filter of the selection grid,
// the read through the configured reader, the checks before reading and
// before writing, and the hand-over of the chosen weighings to the
// document's write process.
//
// Ownership: the view-model owns the import data and the filter data. Data
// sets made with an owner belong to it, those made without one to the
// view-model; either way the filter refreshes only those still alive.

#include "documents/contract/uQDWeightDataImport.Core.h"
#include "documents/edit/uDocumentEdit.Intf.h"
#include "framework/HbBoundObject.h"
#include "framework/data/HbDBUtils.h"
#include "platform/rtl/Exceptions.h"
#include <memory>

inline const QString SWeightImportNoDateFrom = QStringLiteral("Brak daty rozpoczęcia zakresu danych.");
inline const QString SWeightImportNoDateTo = QStringLiteral("Brak daty zakończenia zakresu danych.");
inline const QString SWeightImportNoWagons =
    QStringLiteral("Nie zaznaczono wagonów do wykonania importu danych z ważenia.");

// The record filter of the wagon data set over the filter data (not owned).
class TFilterDataSetWagons : public THbDataSetFilterRecordDelegate {
    HB_CLASS(TFilterDataSetWagons, THbDataSetFilterRecordDelegate)
public:
    explicit TFilterDataSetWagons(TWeightImportFilterData* AData = nullptr) : FData(AData) {}
    void Execute(TDataSet* ADataSet, bool& AAccept) override;
    // The same tests on one weighing.
    static bool Accepts(const TWeightImportFilterData& AFilter, const TWagonWeightData& AWeighing);

private:
    TWeightImportFilterData* FData;
};

// Refreshes its data set on every change report; a data set that is gone
// or closed is left alone.
class THbDataSetRefreshNotified : public THbChangedNotifiedToggle {
    HB_CLASS(THbDataSetRefreshNotified, THbChangedNotifiedToggle)
public:
    explicit THbDataSetRefreshNotified(const IPtr<IHbDataSet>& ADataSet) : FDataSet(ADataSet) {}

protected:
    void InternalNotify(TObject* sender, const THbNameSet& names) override;

private:
    IPtr<IHbDataSet> FDataSet;
};

class TWeightDataImportVM : public THbGenericViewModel<TWeightImportData>, public virtual IWeightDataImportVM {
    HB_CLASS(TWeightDataImportVM, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    explicit TWeightDataImportVM(const IPtr<IWeightDataReadProcess>& AProcessRead);
    ~TWeightDataImportVM() override;

    TWeightImportData* GetData() override { return THbGenericViewModel<TWeightImportData>::GetData(); }
    // Always available: checks the choice, then writes it.
    IPtr<IHbProcess> GetExecuteProcess() override;
    // An object data set over the weighings, filtered by the wagon filter
    // and refreshed on each of its changes.
    TDataSet* CreateWagonsDataSet(TComponent* AOwner) override;
    void ReadData() override;
    void ReadProgressAdd(const IPtr<IHbProgress>& AProgress) override;
    void SetProcess(const IPtr<IDocumentWeightDataWriteProcess>& AProcess) override { FProcessWrite = AProcess; }
    void ValidateOptions() override;
    void ValidateWagons() override;
    // More than 11 digits: the check digit decides; shorter numbers are correct.
    bool WagonNumberCorrect(const QString& AText) override;
    TWeightImportFilterData* WagonsFilterData() override { return FWagonsFilterData.get(); }

private:
    IPtr<IWeightDataReadProcess> FProcessRead;
    IPtr<IDocumentWeightDataWriteProcess> FProcessWrite;
    std::unique_ptr<TWeightImportFilterData> FWagonsFilterData;
    // one per wagons data set, attached to the filter's notifier
    QList<IPtr<IHbChangedNotified>> FRefresh;
};

// Shows the import wizard for a view-model through the given routine (the
// widgets library's wizard). Without one the calling command ends silently
// (EAbort), as a wizard closed without import.
class TWeightDataImportViewProcess : public TInterfacedObject, public virtual IWeightDataImportViewProcess {
    HB_CLASS(TWeightDataImportViewProcess, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TWeightDataImportViewProcess(std::function<void(const IPtr<IWeightDataImportVM>&)> AShow = nullptr)
        : FShow(std::move(AShow))
    {
    }
    void Execute(const IPtr<IWeightDataImportVM>& AViewModel) override
    {
        if (!FShow)
            throw EAbort(QString());
        FShow(AViewModel);
    }

private:
    std::function<void(const IPtr<IWeightDataImportVM>&)> FShow;
};
