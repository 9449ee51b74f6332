/*
 * Connects the reading and writing of weighings with a filtered grid of wagons. ReadData fills the
 * import data, whose list CreateWagonsDataSet shows through an object data set. When the filter
 * data change, a refresh object attached to their notifier refreshes the set, and its records are
 * tested by TFilterDataSetWagons. The checks stand apart: ReadData does not call ValidateOptions,
 * whereas the process from GetExecuteProcess runs ValidateWagons before it writes.
 */
#include "documents/weighbridge/uQDWeightDataImport.VM.h"

#include "framework/HbExcept.h"
#include "framework/HbTrainUtils.h"
#include "framework/data/HbSpring.Data.ObjectDataSet.h"

void TFilterDataSetWagons::Execute(TDataSet* ADataSet, bool& AAccept)
{
    AAccept = true;
    if (!FData || !ADataSet)
        return;
    // the record being filtered, from its fields
    TWagonWeightData w;
    // A field the data set lacks reads as an empty text instead of failing.
    auto text = [ADataSet](const char* name) {
        TField* f = ADataSet->FindField(QString::fromLatin1(name));
        return f ? f->AsString() : QString();
    };
    w.Number = text("Number");
    w.GroupId = text("GroupId");
    w.CommoditySymbol = text("CommoditySymbol");
    w.ConsigneeSymbol = text("ConsigneeSymbol");
    if (TField* f = ADataSet->FindField(QStringLiteral("MassNetto")))
        w.MassNetto = f->AsInteger();
    if (TField* f = ADataSet->FindField(QStringLiteral("WeightDateTime")))
        w.WeightDateTime = f->AsDateTime();
    AAccept = Accepts(*FData, w);
}

// A wagon must pass every test; an empty text in the filter switches its test off.
bool TFilterDataSetWagons::Accepts(const TWeightImportFilterData& f, const TWagonWeightData& w)
{
    // Compared from the end, so typing "123" finds the wagon 31515300123.
    if (!f.WagonNumber().isEmpty() && !w.Number.endsWith(f.WagonNumber(), Qt::CaseInsensitive))
        return false;
    if (!f.GroupId().isEmpty() && !w.GroupId.startsWith(f.GroupId(), Qt::CaseInsensitive))
        return false;
    if (!f.Commodity().isEmpty() && !w.CommoditySymbol.contains(f.Commodity(), Qt::CaseInsensitive))
        return false;
    if (!f.Consignee().isEmpty() && !w.ConsigneeSymbol.contains(f.Consignee(), Qt::CaseInsensitive))
        return false;
    // Without "loaded" a net mass other than 0 is dropped; without "empty" one of 0 or less is.
    // With both off no wagon passes, and a negative mass passes just when both are on.
    if (!f.WagonLoaded() && w.MassNetto != 0)
        return false;
    if (!f.WagonEmpty() && !(w.MassNetto > 0))
        return false;
    // A date of 0 means no date filter. Otherwise the days are compared, so the time of the
    // weighing does not matter.
    if (f.WeightData().Value > 0 && DateOf(w.WeightDateTime).Value != DateOf(f.WeightData()).Value)
        return false;
    return true;
}

void THbDataSetRefreshNotified::InternalNotify(TObject*, const THbNameSet&)
{
    if (TDataSet* s = FDataSet->DataSet(); s && s->Active())
        s->Refresh();
}

TWeightDataImportVM::TWeightDataImportVM(const IPtr<IWeightDataReadProcess>& AProcessRead)
    : FProcessRead(AProcessRead), FWagonsFilterData(THbBoundObject::Create<TWeightImportFilterData>())
{
}

TWeightDataImportVM::~TWeightDataImportVM()
{
    // The notifier was given bare pointers, so they are detached before FRefresh releases the
    // objects.
    for (const IPtr<IHbChangedNotified>& r : FRefresh)
        FWagonsFilterData->Notifier()->Detach(r.get());
}

IPtr<IHbProcess> TWeightDataImportVM::GetExecuteProcess()
{
    // the process goes with the view-model: no reference back to it
    TWeightDataImportVM* self = this;
    // Holds a bare pointer, so the process must not run once the view-model is gone. Without a
    // writer it does no more than validate.
    return IPtr<IHbProcess>(new THbProcessMethodExecutor([self] {
        self->ValidateWagons();
        if (self->FProcessWrite)
            self->FProcessWrite->Execute(self->GetData());
    }));
}

TDataSet* TWeightDataImportVM::CreateWagonsDataSet(TComponent* AOwner)
{
    auto* ds = new THbObjectDataSet(AOwner);
    IPtr<IHbDataSet> intf(new THbDataSetIntf(ds, AOwner == nullptr));
    new THbObjectDataSetFieldAttributesDelegate(ds);
    // The set works on the address of the import data's own list, which therefore has to outlive
    // it.
    ds->SetDataList(&GetData()->WagonWeightList());
    ds->SetColumnAttributeClass<ColumnDataAttribute>();
    auto* controller = new THbStandardDataSetControler;
    controller->SetDelegateFilterRecordRef(new TFilterDataSetWagons(FWagonsFilterData.get()));
    controller->SetDataSet(ds);
    ds->SetTrackChanges(true);
    ds->Open();
    ds->SetFiltered(true);
    // every filter change shows at once in the grid
    FRefresh.append(IPtr<IHbChangedNotified>(new THbDataSetRefreshNotified(intf)));
    FWagonsFilterData->Notifier()->Attach(FRefresh.last().get());
    return ds;
}

void TWeightDataImportVM::ReadData()
{
    FProcessRead->Execute(GetData());
}

void TWeightDataImportVM::ReadProgressAdd(const IPtr<IHbProgress>& AProgress)
{
    FProcessRead->ProgressAdd(AProgress);
}

void TWeightDataImportVM::ValidateOptions()
{
    // A date of 0 counts as not set. The start is checked first, so with both missing its message
    // is the one shown.
    if (GetData()->Options()->DateFrom().Value == 0)
        throw HbException(SWeightImportNoDateFrom);
    if (GetData()->Options()->DateTo().Value == 0)
        throw HbException(SWeightImportNoDateTo);
}

void TWeightDataImportVM::ValidateWagons()
{
    if (GetData()->WagonWeightSelected().IsEmpty())
        throw HbException(SWeightImportNoWagons);
}

bool TWeightDataImportVM::WagonNumberCorrect(const QString& AText)
{
    int digits = 0;
    for (QChar c : AText)
        if (c >= u'0' && c <= u'9')
            ++digits;
    // Up to 11 digits, even none, pass unchecked; from 12 on CyfraPoprawna decides on the whole
    // text. Other characters are not counted: "3151-123" has 7 digits and passes.
    return digits <= 11 || CyfraPoprawna(AText);
}
