#pragma once
// The model of the dictionaries-update window: whether every dictionary is
// fetched again, and one status row per dictionary being updated.
//
// Ownership: the model owns its status list and the list its rows.

#include "framework/HbBoundObject.h"
#include "platform/rtti/ObjectList.h"
#include <QList>

// 0 waiting, 1 done, 2 done with a warning, 3 error.
class TELPDictionaryUpdateStatus : public THbBoundObject {
    HB_CLASS(TELPDictionaryUpdateStatus, THbBoundObject)
public:
    const QString& Id() const { return FId; }
    void SetId(const QString& AValue);
    const QString& Name() const { return FName; }
    void SetName(const QString& AValue);
    int32_t Status() const { return FStatus; }
    void SetStatus(int32_t AValue);
    const QString& StatusText() const { return FStatusText; }
    void SetStatusText(const QString& AValue);
    void Assign(const TPersistent* ASource) override;

private:
    QString FId, FName, FStatusText;
    int32_t FStatus = 0;
};

class TELPDictionariesUpdateModel : public THbBoundObject {
    HB_CLASS(TELPDictionariesUpdateModel, THbBoundObject)
public:
    // An object list, so that a data set can show it.
    using TStatusList = TObjectList<TELPDictionaryUpdateStatus>;
    bool RefreshAll() const { return FRefreshAll; }
    void SetRefreshAll(bool AValue);
    const TStatusList& StatusList() const { return FStatusList; }
    TStatusList& StatusList() { return FStatusList; }
    // Copies of the rows; its own list changes nothing.
    void SetStatusList(const TStatusList& AValue);
    // A new row at the end, owned by the list.
    TELPDictionaryUpdateStatus* StatusAdd();
    void StatusClear();
    void Assign(const TPersistent* ASource) override;

private:
    bool FRefreshAll = false;
    TStatusList FStatusList;
};

void RegisterELPDictionariesModelTypes();
