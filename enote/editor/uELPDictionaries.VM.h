#pragma once
// The view-model of the dictionaries-update window: it receives the
// driver's reports and keeps one status row per dictionary code (found by
// the upper-cased code), runs the update with the model's RefreshAll and
// then the refresh group, so that every finder reads the new data.
//
// Ownership: reference counted; owns its model (and so the rows); holds the
// driver, the dictionary names and the refresh group it is given.

#include "enote/editor/uELPDictionaries.Model.h"
#include "enote/service/uELPDictionaries.Update.h"
#include <QHash>
#include <functional>
#include <memory>

inline const QString SELPDictionaryNoProcess = QStringLiteral("Nie znaleziono procesu odczytu danych słownika.");

struct IELPDictionariesUpdateVM : virtual IInterface {
    HB_INTERFACE_NAMED(IELPDictionariesUpdateVM)
    virtual TELPDictionariesUpdateModel* GetData() = 0;
    virtual void SetProgress(const IPtr<IHbProgress>& AProgress) = 0;
    // The update, then the refresh group.
    virtual void Execute() = 0;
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
    TELPDictionariesUpdateModel* GetData() override { return FData.get(); }
    void SetProgress(const IPtr<IHbProgress>& AProgress) override;
    void Execute() override;
    void SetChanged(std::function<void(int ARow)> AChanged) override { FChanged = std::move(AChanged); }
    // A waiting row named from the dictionary names (the code when unknown).
    void Add(const RawUTF8& ACode) override;
    // The row's status is the result plus one; the text at most 1000 characters.
    void Status(const RawUTF8& ACode, TELPCallResultStatus AResult, const QString& AMessage) override;

private:
    TELPDictionaryUpdateStatus* Row(const RawUTF8& ACode, int& AIndex);
    IPtr<IELPDictionariesUpdateProcess> Update();
    std::unique_ptr<TELPDictionariesUpdateModel> FData;
    QHash<QString, int> FStatusesDict;  // upper-cased code -> row index
    std::function<IPtr<IELPDictionariesUpdateProcess>()> FProcessUpdateGetter;
    IPtr<IELPDictionariesUpdateProcess> FProcessUpdate;
    IPtr<IELPDictionariesIDs> FDictionariesIds;
    IPtr<IELPDictionariesDataRefreshProcess> FProcessRefresh;
    QList<IPtr<IHbProgress>> FProgress;
    std::function<void(int)> FChanged;
};
