/*
 * Runs the dictionary update and turns the reports it sends back into status rows that a data set
 * can show. Execute runs a group made once: UpdateStep first, then the refresh process if one was
 * given. During the run the update process calls Add and Status, which both find or create the row
 * through Row, move the data set to it with ShowRow and then call FChanged. The row list and the
 * code index must be emptied together, because the index stores positions in the list.
 */
#include "enote/editor/uELPDictionaries.VM.h"
#include "platform/db/ObjectDataSet.h"
#include "documents/contract/uDocumentIntf.h"

// Holds the status data set while it lives: told when its owner frees it.
class TELPDictionaryUpdateVM::TDataSetWatch : public TComponent {
public:
    TDataSet* DataSet = nullptr;
    // Moves the free notification from the old data set to the new one; null just lets go of the
    // old one.
    void Watch(TDataSet* ADataSet)
    {
        if (DataSet)
            DataSet->RemoveFreeNotification(this);
        DataSet = ADataSet;
        if (DataSet)
            DataSet->FreeNotification(this);
    }
    // Unregisters, so that a data set living longer than the view-model does not notify a
    // destroyed watch.
    ~TDataSetWatch() override { Watch(nullptr); }

protected:
    void Notification(TComponent* AComponent, TOperation AOperation) override
    {
        if (AOperation == opRemove && AComponent == DataSet)
            DataSet = nullptr;
        TComponent::Notification(AComponent, AOperation);
    }
};

TELPDictionaryUpdateVM::TELPDictionaryUpdateVM(std::function<IPtr<IELPDictionariesUpdateProcess>()> AProcessUpdate,
                                               const IPtr<IELPDictionariesIDs>& ADictionariesIds,
                                               const IPtr<IELPDictionariesDataRefreshProcess>& AProcessRefresh)
    : FData(new TELPDictionariesUpdateModel), FProcessUpdateGetter(std::move(AProcessUpdate)),
      FDictionariesIds(ADictionariesIds), FProcessRefresh(AProcessRefresh), FStatusesDataSet(new TDataSetWatch)
{
}

// Defined here because destroying the unique_ptr needs the complete TDataSetWatch, which the
// header only declares.
TELPDictionaryUpdateVM::~TELPDictionaryUpdateVM() = default;

// The data set gets the address of the model's own list, not a copy, so it must not be read after
// the view-model is gone. A second call makes the watch follow the newer data set only.
TDataSet* TELPDictionaryUpdateVM::CreateStatusDataSet(TComponent* AOwner)
{
    auto* ds = new TObjectDataSet(AOwner);
    ds->SetColumnAttributeClass<ColumnDataAttribute>();
    ds->SetDataList(&FData->StatusList());
    // rows come and go with the list
    ds->SetTrackChanges(true);
    ds->Open();
    FStatusesDataSet->Watch(ds);
    return ds;
}

void TELPDictionaryUpdateVM::ShowRow(const QString& ACode)
{
    TDataSet* ds = FStatusesDataSet->DataSet;
    if (!ds || !ds->Active())
        return;
    ds->Refresh();
    ds->Locate(QStringLiteral("Id"), Variant(ACode));
}

// Makes the update process on first use and hands it the progress sinks collected so far; later
// ones reach it directly from SetProgress. Without a getter the result is null.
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

// Finds the row by upper-cased code, so "ab" and "AB" share one row, whose Id keeps the first
// spelling. The stored index stays right only while rows are appended at the end.
TELPDictionaryUpdateStatus* TELPDictionaryUpdateVM::Row(const RawUTF8& ACode, int& AIndex)
{
    const QString code = QString::fromUtf8(ACode);
    const QString key = code.toUpper();
    if (auto it = FStatusesDict.constFind(key); it != FStatusesDict.constEnd()) {
        AIndex = it.value();
        return FData->StatusList()[AIndex];
    }
    TELPDictionaryUpdateStatus* row = FData->StatusAdd();
    row->SetId(code);
    QString name;
    row->SetName(FDictionariesIds && FDictionariesIds->IdToName(ACode, name) ? name : code);
    AIndex = FData->StatusList().Count() - 1;
    FStatusesDict.insert(key, AIndex);
    return row;
}

void TELPDictionaryUpdateVM::Add(const RawUTF8& ACode)
{
    int index = 0;
    Row(ACode, index)->SetStatus(0);
    ShowRow(QString::fromUtf8(ACode));
    if (FChanged)
        FChanged(index);
}

void TELPDictionaryUpdateVM::Status(const RawUTF8& ACode, TELPCallResultStatus AResult, const QString& AMessage)
{
    int index = 0;
    TELPDictionaryUpdateStatus* row = Row(ACode, index);
    // A result of 0 becomes 1, done, because 0 is kept for a waiting row.
    row->SetStatus(int32_t(AResult) + 1);
    row->SetStatusText(AMessage.left(1000));
    ShowRow(row->Id());
    if (FChanged)
        FChanged(index);
}

void TELPDictionaryUpdateVM::UpdateStep()
{
    IPtr<IELPDictionariesUpdateProcess> update = Update();
    FStatusesDict.clear();
    FData->StatusClear();
    if (FChanged)
        FChanged(-1);
    if (!update)
        return;
    // Detaches this receiver when the step ends, also when Execute throws.
    struct TReceiver {
        IELPDictionariesUpdateProcess* P;
        ~TReceiver() { P->SetStatus(nullptr); }
    } receiver{update.get()};
    update->SetStatus(IPtr<IELPDictionaryUpdateStatus>(static_cast<IELPDictionaryUpdateStatus*>(this)));
    update->Execute(TELPDictionariesUpdateOptions{FData->RefreshAll()});
}

IPtr<IHbProcess> TELPDictionaryUpdateVM::GetExecuteProcess()
{
    if (!FExecuteProcess) {
        // the group holds the view-model only through this raw pointer: the
        // view-model owns the group
        QList<IPtr<IHbProcess>> steps{IPtr<IHbProcess>(new THbProcessMethodExecutor([this] { UpdateStep(); }))};
        // every finder and open dictionary view reads the new data
        if (FProcessRefresh)
            steps << IPtr<IHbProcess>(new THbAsceticProcessExecutor(IPtr<IHbAsceticProcess>(FProcessRefresh)));
        FExecuteProcess = IPtr<IHbProcess>(new THbGroupProcess(steps));
    }
    return FExecuteProcess;
}

void TELPDictionaryUpdateVM::Execute()
{
    GetExecuteProcess()->Execute();
}
