#include "enote/editor/uELPDictionaries.VM.h"

TELPDictionaryUpdateVM::TELPDictionaryUpdateVM(std::function<IPtr<IELPDictionariesUpdateProcess>()> AProcessUpdate,
                                               const IPtr<IELPDictionariesIDs>& ADictionariesIds,
                                               const IPtr<IELPDictionariesDataRefreshProcess>& AProcessRefresh)
    : FData(new TELPDictionariesUpdateModel), FProcessUpdateGetter(std::move(AProcessUpdate)),
      FDictionariesIds(ADictionariesIds), FProcessRefresh(AProcessRefresh)
{
}

IPtr<IELPDictionariesUpdateProcess> TELPDictionaryUpdateVM::Update()
{
    if (!FProcessUpdate && FProcessUpdateGetter) {
        FProcessUpdate = FProcessUpdateGetter();
        for (const IPtr<IHbProgress>& p : FProgress)
            FProcessUpdate->ProgressAdd(p);
    }
    return FProcessUpdate;
}

void TELPDictionaryUpdateVM::SetProgress(const IPtr<IHbProgress>& AProgress)
{
    FProgress << AProgress;
    if (FProcessUpdate)
        FProcessUpdate->ProgressAdd(AProgress);
}

TELPDictionaryUpdateStatus* TELPDictionaryUpdateVM::Row(const RawUTF8& ACode, int& AIndex)
{
    const QString code = QString::fromUtf8(ACode);
    const QString key = code.toUpper();
    if (auto it = FStatusesDict.constFind(key); it != FStatusesDict.constEnd()) {
        AIndex = it.value();
        return FData->StatusList()[size_t(AIndex)].get();
    }
    TELPDictionaryUpdateStatus* row = FData->StatusAdd();
    row->SetId(code);
    QString name;
    row->SetName(FDictionariesIds && FDictionariesIds->IdToName(ACode, name) ? name : code);
    AIndex = int(FData->StatusList().size()) - 1;
    FStatusesDict.insert(key, AIndex);
    return row;
}

void TELPDictionaryUpdateVM::Add(const RawUTF8& ACode)
{
    int index = 0;
    Row(ACode, index)->SetStatus(0);
    if (FChanged)
        FChanged(index);
}

void TELPDictionaryUpdateVM::Status(const RawUTF8& ACode, TELPCallResultStatus AResult, const QString& AMessage)
{
    int index = 0;
    TELPDictionaryUpdateStatus* row = Row(ACode, index);
    row->SetStatus(int32_t(AResult) + 1);
    row->SetStatusText(AMessage.left(1000));
    if (FChanged)
        FChanged(index);
}

void TELPDictionaryUpdateVM::Execute()
{
    IPtr<IELPDictionariesUpdateProcess> update = Update();
    FStatusesDict.clear();
    FData->StatusClear();
    if (FChanged)
        FChanged(-1);
    if (!update)
        return;
    struct TReceiver {
        IELPDictionariesUpdateProcess* P;
        ~TReceiver() { P->SetStatus(nullptr); }
    } receiver{update.get()};
    update->SetStatus(IPtr<IELPDictionaryUpdateStatus>(static_cast<IELPDictionaryUpdateStatus*>(this)));
    update->Execute(TELPDictionariesUpdateOptions{FData->RefreshAll()});
    // every finder and open dictionary view reads the new data
    if (FProcessRefresh)
        FProcessRefresh->Execute();
}
