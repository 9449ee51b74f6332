/*
 * Processes that hand data sets to one another through shared custom data, together with a
 * condition, list-box ticks and their registration. Some steps fill a container of named data
 * sets, from a build collection, a repository path or files; another picks one by name as the
 * current data set, which can then feed an expression source. Row removal works on a row list that
 * brings its own data set. Each process looks up the interfaces it needs in the custom data, so a
 * step that fills must run before one that reads.
 */
#include "editor/processes/uRvAppDataSetProcesses.h"

#include "editor/model/HbAppOptionsRegistry.h"
#include "editor/model/uRvDaneIntf.h"
#include "editor/processes/uRvAppBase.h"
#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbClassLists.h"
#include "framework/data/HbADUtils.h"
#include "framework/data/HbBookmarkList.h"
#include "platform/db/MemTable.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"
#include "textui/ListBoxData.h"
#include "textui/RvResources.h"

namespace {

// "Struktura danych nie obsługuje interfejsu: %s"
[[noreturn]] void RaiseNotSupported(const QString& intf)
{
    throw Exception(Format(RvResStr(QStringLiteral("Struktura danych nie obsługuje interfejsu: %s")), {Variant(intf)}));
}

// "Struktura danych dla klasy: %s nie obsługuje interfejsu: %s"
[[noreturn]] void RaiseClassNotSupported(const QString& className, const QString& intf)
{
    throw Exception(Format(RvResStr(QStringLiteral("Struktura danych dla klasy: %s nie obsługuje interfejsu: %s")),
                           {Variant(className), Variant(intf)}));
}

// The container of the custom data; a new one goes into the custom data's
// interface container when there is none.
IPtr<IHbDataSetContainer> CustomDataContainer(const IPtr<IInterface>& customData)
{
    IPtr<IHbDataSetContainer> container;
    // A container found here is shared by the calls with the same custom data, so data sets built
    // by one process are there for the next.
    if (CustomDataSupports<IHbDataSetContainer>(customData, &container))
        return container;
    container = ServiceLocator::GetService<IHbDataSetContainer>();
    IPtr<IHbInterfaceContainer> list;
    // If the custom data has no interface container, the new data set container is just returned
    // and the custom data does not keep it.
    if (Supports<IHbInterfaceContainer>(customData, &list))
        list->Add(IPtr<IInterface>(static_cast<IInterface*>(container.get())));
    return container;
}

}  // namespace

// ---------------------------------------------------------------- prepare

void TRvAppDataSetPrepareProcess::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TRvAppDataSetPrepareProcess*>(dest)) {
        d->FDataSetName = FDataSetName;
        return;
    }
    TRvProces::AssignTo(dest);
}

void TRvAppDataSetPrepareProcess::Execute()
{
    IPtr<IHbProcessDataDataSet> data;
    // Checked before the copy is asked for, so nothing is fetched when there is no place to put
    // it.
    if (!CustomDataSupports<IHbProcessDataDataSet>(GetCustomData(), &data))
        RaiseNotSupported(QStringLiteral("IHbProcessDataDataSet"));
    data->SetDataSet(ServiceLocator::GetService<IDane>()->GetDataSetCopy(FDataSetName));
}

// ---------------------------------------------------------------- container build and prepare

TRvAppDataSetContainerBuildProcess::TRvAppDataSetContainerBuildProcess() : FBuildColl(new THbDataSetBuildColl(this))
{
}

TRvAppDataSetContainerBuildProcess::~TRvAppDataSetContainerBuildProcess()
{
    delete FBuildColl;
}

void TRvAppDataSetContainerBuildProcess::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TRvAppDataSetContainerBuildProcess*>(dest)) {
        // The items go into the target's own collection, because each process deletes its
        // collection in the destructor.
        d->FBuildColl->Assign(FBuildColl);
        return;
    }
    TRvProces::AssignTo(dest);
}

// A missing container is made on the spot, so this can be the first step of a chain.
void TRvAppDataSetContainerBuildProcess::Execute()
{
    FBuildColl->Build(CustomDataContainer(GetCustomData()));
}

void TRvAppDataSetContainerPrepareProcess::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TRvAppDataSetContainerPrepareProcess*>(dest)) {
        d->FContainerPath = FContainerPath;
        return;
    }
    TRvProces::AssignTo(dest);
}

void TRvAppDataSetContainerPrepareProcess::Execute()
{
    const IPtr<IHbDataSetContainer> container = CustomDataContainer(GetCustomData());
    // The contents are given by a path handed to HbDataSetsIntf, not by items kept in the process.
    HbDataSetsIntf()->BuildDataSetContainer(FContainerPath, container);
}

// ---------------------------------------------------------------- activate and clear

void TRvAppDataSetActivateProcess::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TRvAppDataSetActivateProcess*>(dest)) {
        d->FDataSetName = FDataSetName;
        return;
    }
    TRvProces::AssignTo(dest);
}

void TRvAppDataSetActivateProcess::Execute()
{
    // Both interfaces are required and are used below without a null test. Unlike the build and
    // prepare steps, this one does not create a container, so the named data set must have been
    // put there earlier.
    const IPtr<IHbProcessDataDataSet> data = CustomDataSupports<IHbProcessDataDataSet>(GetCustomData().get(), true);
    const IPtr<IHbDataSetContainer> container = CustomDataSupports<IHbDataSetContainer>(GetCustomData().get(), true);
    data->SetDataSet(container->GetByName(FDataSetName));
}

void TRvAppDataSetListClear::Execute()
{
    // Empties the container in place; the custom data still holds it, so later steps can fill it
    // again.
    CustomDataSupports<IHbDataSetContainer>(GetCustomData().get(), true)->Clear();
}

// ---------------------------------------------------------------- expression source

void TRvAppDataSetToExpressionDataSource::SetCustomData(const IPtr<IInterface>& customData)
{
    TRvProces::SetCustomData(customData);
    // Cleared first, so that a failed look-up below leaves no reference to an object of the
    // previous custom data.
    FData = nullptr;
    FContainer = nullptr;
    if (!CustomDataSupports<IHbProcessDataDataSet>(customData, &FData))
        RaiseClassNotSupported(ClassName(), QStringLiteral("IHbProcessDataDataSet"));
    if (!Supports<IHbInterfaceContainer>(customData, &FContainer))
        RaiseClassNotSupported(ClassName(), QStringLiteral("IHbInterfaceContainer"));
}

void TRvAppDataSetToExpressionDataSource::Execute()
{
    // Covers the case where the interfaces have not been looked up yet; if one is missing,
    // SetCustomData raises and nothing is built.
    if (!FData || !FContainer)
        SetCustomData(GetCustomData());
    IPtr<IADStanExpressionDataSource> source;
    // The data set is wrapped twice: as an expression source, then inside the document source
    // taken from the service locator. The outer one goes into the custom data's interface
    // container, where later steps can find it.
    PrepareADExpressionDataSource(FData->GetDataSet(), source);
    IPtr<IDocumentExpressionDataSource> documents = ServiceLocator::GetService<IDocumentExpressionDataSource>();
    documents->SetExpressionDataSource(IPtr<IInterface>(static_cast<IInterface*>(source.get())));
    FContainer->Add(IPtr<IInterface>(static_cast<IInterface*>(documents.get())));
}

// ---------------------------------------------------------------- remove rows

void TRvAppDataSetRemoveRowsSelected::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TRvAppDataSetRemoveRowsSelected*>(dest)) {
        d->FRemoveKind = FRemoveKind;
        return;
    }
    TRvProces::AssignTo(dest);
}

void TRvAppDataSetRemoveRowsSelected::SetCustomData(const IPtr<IInterface>& customData)
{
    TRvProces::SetCustomData(customData);
    FRows = CustomDataSupports<IHbProcessDataDataSetRowsList>(customData.get(), true);
}

void TRvAppDataSetRemoveRowsSelected::Execute()
{
    if (!FRows)
        SetCustomData(GetCustomData());
    TDataSet* ds = FRows->GetDataSet();
    // No data set means nothing to remove, not an error.
    if (!ds)
        return;
    const IPtr<IHbBookmarkList> list = FRows->GetDataList();
    // EnableControls must follow on both ways out, hence the catch that calls it and rethrows;
    // otherwise attached controls would stop updating. Rows deleted before a failure are not
    // restored here.
    ds->DisableControls();
    try {
        if (FRemoveKind == rskSelected) {
            // The listed rows only: an empty list deletes nothing.
            const QList<TBookmark> marks = list ? list->ToArray() : QList<TBookmark>();
            // The loop runs over its own array, so deletions cannot disturb it. A bookmark whose
            // row is already gone is skipped.
            for (const TBookmark& b : marks)
                if (ds->BookmarkValid(b)) {
                    ds->GotoBookmark(b);
                    ds->Delete();
                }
        } else {
            // The loop relies on Delete leaving the cursor on the following row, so Next is called
            // only after a kept one. With rows A, B, C and B selected, A is deleted, the cursor
            // stands on B, Next moves to C, and C is deleted. Without a list no row counts as
            // selected, so all are deleted.
            ds->First();
            while (!ds->Eof()) {
                if (list && list->GetCurrentRowSelected())
                    ds->Next();
                else
                    ds->Delete();
            }
        }
    } catch (...) {
        ds->EnableControls();
        throw;
    }
    ds->EnableControls();
}

// ---------------------------------------------------------------- read from files

void TRvAppDataSetReadFromFileList::SetCustomData(const IPtr<IInterface>& customData)
{
    TRvProces::SetCustomData(customData);
    FFiles = nullptr;
    FContainer = nullptr;
    // Null custom data just drops the references held; otherwise both interfaces are required.
    if (!customData)
        return;
    FFiles = CustomDataSupports<IDataSetFileList>(customData.get(), true);
    FContainer = CustomDataSupports<IHbDataSetContainer>(customData.get(), true);
}

void TRvAppDataSetReadFromFileList::Execute()
{
    if (!FFiles || !FContainer)
        SetCustomData(GetCustomData());
    // Files are loaded in list order. A name that comes twice goes into the same table, since the
    // first pass has already added it.
    for (int i = 0; i < FFiles->GetCount(); ++i) {
        const QString name = FFiles->DataSetNameByIndex(i);
        TMemTable* table = nullptr;
        if (TDataSet* held = FContainer->FindByName(name)) {
            // The loading below needs a TMemTable, so a data set of another class held under this
            // name is an error and is not replaced.
            table = dynamic_cast<TMemTable*>(held);
            if (!table)
                throw EInvalidCast(QStringLiteral("Invalid class typecast"));
        } else {
            table = new TMemTable(FContainer->GetDataSetOwner());
            // If Add fails, the container does not hold the new table, so it is deleted at once
            // rather than left to its owner.
            try {
                FContainer->Add(name, table);
            } catch (...) {
                delete table;
                throw;
            }
        }
        // Loading comes after Add, so a file that fails to load still leaves its table in the
        // container.
        table->LoadFromFile(FFiles->FileNameByIndex(i));
    }
}

// ---------------------------------------------------------------- condition

void TRvDokProcesWarunekDataSetNotEmpty::Prepare(const IPtr<IInterface>& customData)
{
    // Has to run before Check, which reads only the reference kept here.
    FData = CustomDataSupports<IHbProcessDataDataSet>(customData.get(), true);
}

// True when there is no data set or it has no rows, which agrees with the caption the condition is
// registered under. The argument is not used.
bool TRvDokProcesWarunekDataSetNotEmpty::Check(int)
{
    TDataSet* ds = FData ? FData->GetDataSet() : nullptr;
    return !ds || ds->IsEmpty();
}

// ---------------------------------------------------------------- list-box ticks

void TListBoxCheckedDataSet::SetDataSet(TDataSet* dataSet)
{
    // Each call makes a fresh bookmark list, so ticks do not carry over, even when the same data
    // set is given again. Null clears both fields, and the two methods below then do nothing.
    FDataSet = dataSet;
    FBookmarkList = dataSet ? IPtr<IHbBookmarkList>(new THbBookmarkList(dataSet)) : IPtr<IHbBookmarkList>();
}

bool TListBoxCheckedDataSet::GetChecked(int32_t index)
{
    if (!FDataSet || !FBookmarkList)
        return false;
    // List rows count from 0 and records from 1, so index 4 reads record 5. The cursor is left on
    // that record, as the selection is asked of the current row.
    FDataSet->SetRecNo(index + 1);
    return FBookmarkList->GetCurrentRowSelected();
}

void TListBoxCheckedDataSet::SetChecked(int32_t index, bool value)
{
    if (!FDataSet || !FBookmarkList)
        return;
    FDataSet->SetRecNo(index + 1);
    // Confirms that the cursor reached the record. With index 9 and only 5 rows it cannot stand on
    // record 10, and the tick would otherwise go to some other row.
    if (FDataSet->RecNo() != index + 1)
        throw Exception(Format(QStringLiteral("Nie znaleziono rekordu o indeksie: %d"), {Variant(index + 1)}));
    FBookmarkList->SetCurrentRowSelected(value);
}

// ---------------------------------------------------------------- registration

namespace {

// One table serves both registration and removal, so a process added to it is covered by both.
struct TProcessEntry {
    TClass Class;
    // UTF-8 bytes with Polish letters, so they need QString::fromUtf8 when registered.
    const char* Caption;
};

std::vector<TProcessEntry> ProcessEntries()
{
    return {
        {TRvAppDataSetPrepareProcess::StaticClass(), "DataSet - Preparacja"},
        {TRvAppDataSetContainerBuildProcess::StaticClass(), "DataSet - Utworzenie kontenera"},
        {TRvAppDataSetContainerPrepareProcess::StaticClass(), "DataSet - Preparacja kontenera repozytorium"},
        {TRvAppDataSetActivateProcess::StaticClass(), "DataSet - Wybór aktywnego"},
        {TRvAppDataSetListClear::StaticClass(), "DataSet - czyszczenie listy"},
        {TRvAppDataSetToExpressionDataSource::StaticClass(), "DataSet - utworzenie ExpressionDataSource"},
        {TRvAppDataSetRemoveRowsSelected::StaticClass(), "DataSet - usunięcie wierszy zaznaczonych"},
        {TRvAppDataSetReadFromFileList::StaticClass(), "DataSet - odczyt listy zbiorów danych z plików"},
    };
}

}  // namespace

void RegisterRvAppDataSetProcessesTypes()
{
    static bool done = false;
    if (done)
        return;
    // Set before the work starts, so a repeated or nested call returns at once.
    done = true;
    // The enum is registered ahead of RemoveKind, the property below that has this type.
    RegisterEnumType<TRemoveRowsSelectedKind>(QStringLiteral("TRemoveRowsSelectedKind"),
                                              {QStringLiteral("rskSelected"), QStringLiteral("rskUnselected")});
    using P = TRvAppDataSetPrepareProcess;
    ClassRegistrar<P>().Property<QString>(QStringLiteral("DataSetName"), &P::DataSetName, &P::SetDataSetName);
    using B = TRvAppDataSetContainerBuildProcess;
    ClassRegistrar<B>().Property<THbDataSetBuildColl*>(QStringLiteral("BuildColl"), &B::BuildColl, &B::SetBuildColl);
    using C = TRvAppDataSetContainerPrepareProcess;
    ClassRegistrar<C>().Property<QString>(QStringLiteral("ContainerPath"), &C::ContainerPath, &C::SetContainerPath);
    using A = TRvAppDataSetActivateProcess;
    ClassRegistrar<A>().Property<QString>(QStringLiteral("DataSetName"), &A::DataSetName, &A::SetDataSetName);
    ClassRegistrar<TRvAppDataSetListClear>();
    ClassRegistrar<TRvAppDataSetToExpressionDataSource>();
    using R = TRvAppDataSetRemoveRowsSelected;
    ClassRegistrar<R>().Property<TRemoveRowsSelectedKind>(QStringLiteral("RemoveKind"), &R::RemoveKind,
                                                          &R::SetRemoveKind);
    ClassRegistrar<TRvAppDataSetReadFromFileList>();
    ClassRegistrar<TRvDokProcesWarunekDataSetNotEmpty>();
    for (const TProcessEntry& e : ProcessEntries())
        RegisterSelectedClass(RV_PROCESY_LIST_ID, e.Class, QString::fromUtf8(e.Caption));
    // Conditions have a selection list of their own, so this class is not among ProcessEntries.
    RegisterSelectedClass(RV_DOK_PROCESY_WARUNKI_LIST_ID, TRvDokProcesWarunekDataSetNotEmpty::StaticClass(),
                          QStringLiteral("Zbiór danych jest pusty"));
    RegisterListBoxDataTypes();
    // RegisterRvAppBaseTypes registers this kind too; naming it here as well means the two classes
    // below do not depend on which function runs first.
    RegisterKind(RvKindWidoki, RvKindWidoki);
    RegisterKindClass(RvKindWidoki, TListBoxDataSetData::StaticClass(), QString());
    RegisterKindClass(RvKindWidoki, TListBoxStringListValuesData::StaticClass(), QString());
}

// Takes the classes out of the selection lists and out of the kind. The kind itself, the property
// descriptions and the enum stay registered.
void UnregisterRvAppDataSetProcessesTypes()
{
    for (const TProcessEntry& e : ProcessEntries())
        UnRegisterSelectedClass(RV_PROCESY_LIST_ID, e.Class);
    UnRegisterSelectedClass(RV_DOK_PROCESY_WARUNKI_LIST_ID, TRvDokProcesWarunekDataSetNotEmpty::StaticClass());
    UnregisterKindClass(RvKindWidoki, TListBoxDataSetData::StaticClass(), false);
    UnregisterKindClass(RvKindWidoki, TListBoxStringListValuesData::StaticClass(), false);
}
