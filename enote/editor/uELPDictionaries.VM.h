#pragma once
// The view-model of the dictionaries-update window: it receives the
// driver's reports and keeps one status row per dictionary code (found by
// the upper-cased code), runs the update with the model's RefreshAll and
// then the refresh group, so that every finder reads the new data.
//
// Ownership: reference counted; owns its model (and so the rows) and its
// execute process; holds the driver, the dictionary names and the refresh
// group it is given. The status data sets it makes belong to the caller;
// it keeps the last one only to locate and refresh rows, and forgets it when
// it is freed.

#include "enote/editor/uELPDictionaries.Model.h"
#include "enote/service/uELPDictionaries.Update.h"
#include "framework/HbProcesses.h"
#include <QHash>
#include <functional>
#include <memory>

class TDataSet;

inline const QString SELPDictionaryNoProcess = QStringLiteral("Nie znaleziono procesu odczytu danych słownika.");

struct IELPDictionariesUpdateVM : virtual IInterface {
    HB_INTERFACE_NAMED(IELPDictionariesUpdateVM)
    virtual TELPDictionariesUpdateModel* GetData() = 0;
    virtual void SetProgress(const IPtr<IHbProgress>& AProgress) = 0;
    // The update, then the refresh group.
    virtual void Execute() = 0;
    // The same two steps as one group process, made once.
    virtual IPtr<IHbProcess> GetExecuteProcess() = 0;
    // A data set over the status rows (one field per column property),
    // open; owned by AOwner or, without one, by the caller.
    virtual TDataSet* CreateStatusDataSet(TComponent* AOwner) = 0;
    // Called after every change of the rows (the window repaints).
    virtual void SetChanged(std::function<void(int ARow)> AChanged) = 0;
};

class TELPDictionaryUpdateVM : public TInterfacedObject,
                               public virtual IELPDictionariesUpdateVM,
                               public virtual IELPDictionaryUpdateStatus {
    HB_CLASS(TELPDictionaryUpdateVM, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    TELPDictionaryUpdateVM(std::function<IPtr<IELPDictionariesUpdateProcess>()> AProcessUpdate,
                           const IPtr<IELPDictionariesIDs>& ADictionariesIds,
                           const IPtr<IELPDictionariesDataRefreshProcess>& AProcessRefresh);
    ~TELPDictionaryUpdateVM() override;
    TELPDictionariesUpdateModel* GetData() override { return FData.get(); }
    void SetProgress(const IPtr<IHbProgress>& AProgress) override;
    void Execute() override;
    IPtr<IHbProcess> GetExecuteProcess() override;
    TDataSet* CreateStatusDataSet(TComponent* AOwner) override;
    void SetChanged(std::function<void(int ARow)> AChanged) override { FChanged = std::move(AChanged); }
    // A waiting row named from the dictionary names (the code when unknown).
    void Add(const RawUTF8& ACode) override;
    // The row's status is the result plus one; the text at most 1000 characters.
    void Status(const RawUTF8& ACode, TELPCallResultStatus AResult, const QString& AMessage) override;

private:
    class TDataSetWatch;
    TELPDictionaryUpdateStatus* Row(const RawUTF8& ACode, int& AIndex);
    IPtr<IELPDictionariesUpdateProcess> Update();
    // The update step: the rows emptied, this receiver installed for the run.
    void UpdateStep();
    // The data set (when there is one) reads the rows again and stands on the code's.
    void ShowRow(const QString& ACode);
    std::unique_ptr<TELPDictionariesUpdateModel> FData;
    QHash<QString, int> FStatusesDict;  // upper-cased code -> row index
    std::function<IPtr<IELPDictionariesUpdateProcess>()> FProcessUpdateGetter;
    IPtr<IELPDictionariesUpdateProcess> FProcessUpdate;
    IPtr<IELPDictionariesIDs> FDictionariesIds;
    IPtr<IELPDictionariesDataRefreshProcess> FProcessRefresh;
    QList<IPtr<IHbProgress>> FProgress;
    std::function<void(int)> FChanged;
    IPtr<IHbProcess> FExecuteProcess;
    std::unique_ptr<TDataSetWatch> FStatusesDataSet;
};
