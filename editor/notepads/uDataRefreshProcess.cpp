/*
 * Refreshes one changed row in the open data sets that show it. Execute reads the table name, row
 * id and operation from the custom data, finds the first active item of the options for that
 * table, and has each matching open notepad table refresh the record. One custom data object
 * serves both the change and the connection interface, so the caller must fill in both before
 * Execute. Standard builds a process with the built-in mapping, and the registration function
 * describes the classes and their properties for streaming.
 */
#include "editor/notepads/uDataRefreshProcess.h"

#include "editor/model/HbAppOptionsRegistry.h"
#include "editor/notepads/udmDane.h"
#include "platform/rtti/Rtti.h"

#include <mutex>

QString THbDataRefreshItem::DisplayName() const
{
    // With a table or data set name set, an item reads for example T_NOTATNIKI=>adqNotatniki:n_id;
    // a key field alone still gives the inherited name.
    if (FDataName.isEmpty() && FDataSetName.isEmpty())
        return TCollectionItem::DisplayName();
    return QStringLiteral("%1=>%2:%3").arg(FDataName, FDataSetName, FDataIdFieldName);
}

void THbDataRefreshItem::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbDataRefreshItem*>(dest)) {
        d->FActive = FActive;
        d->FDataIdFieldName = FDataIdFieldName;
        d->FDataIdUnique = FDataIdUnique;
        d->FDataName = FDataName;
        d->FDataSetName = FDataSetName;
        // The fields are written directly, past the setters, so the copy reports one change
        // instead of five.
        d->Changed(false);
        return;
    }
    TCollectionItem::AssignTo(dest);
}

THbADDataRefreshProcessOptions::THbADDataRefreshProcessOptions() : FRefreshInfo(new THbDataRefreshColl(this)) {}

THbADDataRefreshProcessOptions::~THbADDataRefreshProcessOptions() { delete FRefreshInfo; }

void THbADDataRefreshProcessOptions::Assign(const TPersistent* source)
{
    if (auto* o = dynamic_cast<const THbADDataRefreshProcessOptions*>(source)) {
        // The items are copied into this object's own collection; the pointer that the destructor
        // deletes stays the same.
        FRefreshInfo->Assign(o->FRefreshInfo);
        return;
    }
    TPersistent::Assign(source);
}

THbADDataRefreshProcess::THbADDataRefreshProcess() : FOptions(std::make_unique<THbADDataRefreshProcessOptions>()) {}

THbADDataRefreshProcess::~THbADDataRefreshProcess() = default;

void THbADDataRefreshProcess::CreateCustomData()
{
    FCustomData = IPtr<IInterface>(static_cast<IConnectionInfo*>(new THbADDataRefreshProcessData()));
}

void THbADDataRefreshProcess::Execute()
{
    IPtr<IDataChangedInfo> changed;
    IPtr<IConnectionInfo> connection;
    if (!Supports<IDataChangedInfo>(CustomData().get(), &changed) || !Supports<IConnectionInfo>(CustomData().get(), &connection))
        return;
    // the items are few: looked up afresh, so a changed item counts at once
    const THbDataRefreshItem* item = nullptr;
    const THbDataRefreshColl* items = FOptions->RefreshInfo();
    for (int i = 0; i < items->Count(); ++i) {
        const THbDataRefreshItem* it = items->GetItems(i);
        // The first active item wins, so a second item for the same table has no effect while the
        // first is active. Case is ignored: t_notatniki in the log matches T_NOTATNIKI here.
        if (it->Active() && it->DataName().compare(changed->GetDataName(), Qt::CaseInsensitive) == 0) {
            item = it;
            break;
        }
    }
    if (!item)
        return;
    const QChar op = changed->GetOperation();
    // A null operation, as in custom data never filled in, stops here too.
    if (op != u'I' && op != u'U' && op != u'D')
        return;
    // There is no break after a match: several open data sets may carry the item's name, and each
    // is refreshed. Null pointers and closed sets are passed over.
    for (TDataSet* ds : connection->GetDataSets()) {
        if (!ds || ds->Name().compare(item->DataSetName(), Qt::CaseInsensitive) != 0 || !ds->Active())
            continue;
        if (auto* table = dynamic_cast<TRvNotepadTable*>(ds))
            table->RefreshRecord(connection->GetConnection(), Variant::FromInteger(changed->GetDataId(), varInt64),
                                 op == u'I', item->DataIdFieldName());
    }
}

IPtr<THbADDataRefreshProcess> THbADDataRefreshProcess::Standard()
{
    IPtr<THbADDataRefreshProcess> p(new THbADDataRefreshProcess());
    THbDataRefreshItem* item = p->Options()->RefreshInfo()->Add();
    item->SetDataName(QStringLiteral("T_NOTATNIKI"));
    item->SetDataSetName(QStringLiteral("adqNotatniki"));
    item->SetDataIdFieldName(QStringLiteral("n_id"));
    return p;
}

void RegisterDataRefreshProcessTypes()
{
    static std::once_flag once;
    std::call_once(once, [] {
        ClassRegistrar<THbDataRefreshItem>(false)
            .Property<bool>(QStringLiteral("Active"), &THbDataRefreshItem::Active, &THbDataRefreshItem::SetActive)
            .Default(Variant(true))
            .Property<QString>(QStringLiteral("DataIdFieldName"), &THbDataRefreshItem::DataIdFieldName,
                               &THbDataRefreshItem::SetDataIdFieldName)
            .Property<bool>(QStringLiteral("DataIdUnique"), &THbDataRefreshItem::DataIdUnique,
                            &THbDataRefreshItem::SetDataIdUnique)
            .Default(Variant(true))
            .Property<QString>(QStringLiteral("DataName"), &THbDataRefreshItem::DataName, &THbDataRefreshItem::SetDataName)
            .Property<QString>(QStringLiteral("DataSetName"), &THbDataRefreshItem::DataSetName,
                               &THbDataRefreshItem::SetDataSetName);
        ClassRegistrar<THbDataRefreshColl>(false);
        ClassRegistrar<THbADDataRefreshProcessOptions>(false).Property<THbDataRefreshColl*>(
            QStringLiteral("RefreshInfo"), &THbADDataRefreshProcessOptions::RefreshInfo,
            &THbADDataRefreshProcessOptions::SetRefreshInfo);
        ClassRegistrar<THbADDataRefreshProcess>().Property<THbADDataRefreshProcessOptions*>(
            QStringLiteral("Options"), &THbADDataRefreshProcess::Options, &THbADDataRefreshProcess::SetOptions);
    });
    // These two calls sit outside the once block and run on each call.
    RegisterClass(THbADDataRefreshProcess::StaticClass());
    RegisterKindClass(QStringLiteral("Procesy"), THbADDataRefreshProcess::StaticClass(), QString());
}
