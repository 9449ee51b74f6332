#pragma once
// Small processes over the data sets that composed processes (generation,
// import, wizards) pass between their steps: fill a data set from the
// notepad database, build or fill a container of named data sets, choose
// the active data set, clear the container, make an expression source over
// a data set, delete the ticked (or unticked) rows, read data sets from
// files; the condition "the data set is empty"; and the adapter that lets a
// text-mode list box tick the rows of a data set.
//
// Each process reads its inputs from its custom data (an interface
// container): IHbProcessDataDataSet, IHbProcessDataDataSetRowsList,
// IHbDataSetContainer, IDataSetFileList. Data sets are never owned by a
// process; a copy made by the prepare process belongs to whoever holds the
// process data afterwards (the caller frees it).

#include "editor/model/uRvDocOperations.h"
#include "editor/processes/uRvDocProcesyWarunki.h"
#include "framework/data/HbDataSetContainer.h"
#include "textui/DialogsExt.h"

// A notepad-database data set copied into IHbProcessDataDataSet.
class TRvAppDataSetPrepareProcess : public TRvProces {
    HB_CLASS(TRvAppDataSetPrepareProcess, TRvProces)
public:
    const QString& DataSetName() const { return FDataSetName; }
    void SetDataSetName(const QString& v) { FDataSetName = v; }
    void Execute() override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString FDataSetName;
};

// The container of the custom data (a new one is added when there is none)
// built from the build collection.
class TRvAppDataSetContainerBuildProcess : public TRvProces {
    HB_CLASS(TRvAppDataSetContainerBuildProcess, TRvProces)
public:
    TRvAppDataSetContainerBuildProcess();
    ~TRvAppDataSetContainerBuildProcess() override;
    THbDataSetBuildColl* BuildColl() const { return FBuildColl; }
    void SetBuildColl(const THbDataSetBuildColl* v) { FBuildColl->Assign(v); }
    void Execute() override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    THbDataSetBuildColl* FBuildColl;
};

// The container of the custom data filled from a repository definition
// through the data-set factory service (IHbDataSets).
class TRvAppDataSetContainerPrepareProcess : public TRvProces {
    HB_CLASS(TRvAppDataSetContainerPrepareProcess, TRvProces)
public:
    const QString& ContainerPath() const { return FContainerPath; }
    void SetContainerPath(const QString& v) { FContainerPath = v; }
    void Execute() override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString FContainerPath;
};

// The container's data set of that name becomes the process data's data set.
class TRvAppDataSetActivateProcess : public TRvProces {
    HB_CLASS(TRvAppDataSetActivateProcess, TRvProces)
public:
    const QString& DataSetName() const { return FDataSetName; }
    void SetDataSetName(const QString& v) { FDataSetName = v; }
    void Execute() override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString FDataSetName;
};

class TRvAppDataSetListClear : public TRvProces {
    HB_CLASS(TRvAppDataSetListClear, TRvProces)
public:
    void Execute() override;
};

// A documents expression source over the process data's data set, added to
// the custom data for the expression processes that follow.
class TRvAppDataSetToExpressionDataSource : public TRvProces {
    HB_CLASS(TRvAppDataSetToExpressionDataSource, TRvProces)
public:
    // Raises "Struktura danych dla klasy: %s nie obsługuje interfejsu: %s"
    // without IHbProcessDataDataSet or IHbInterfaceContainer.
    void SetCustomData(const IPtr<IInterface>& customData) override;
    void Execute() override;

private:
    IPtr<IHbProcessDataDataSet> FData;
    IPtr<IHbInterfaceContainer> FContainer;
};

enum TRemoveRowsSelectedKind { rskSelected, rskUnselected };

// Deletes the rows of the row list (rskSelected) or every row not in it
// (rskUnselected).
class TRvAppDataSetRemoveRowsSelected : public TRvProces {
    HB_CLASS(TRvAppDataSetRemoveRowsSelected, TRvProces)
public:
    TRemoveRowsSelectedKind RemoveKind() const { return FRemoveKind; }
    void SetRemoveKind(TRemoveRowsSelectedKind v) { FRemoveKind = v; }
    void SetCustomData(const IPtr<IInterface>& customData) override;
    void Execute() override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    TRemoveRowsSelectedKind FRemoveKind = rskSelected;
    IPtr<IHbProcessDataDataSetRowsList> FRows;
};

// Each (data set, file) pair of the file list: the container's data set of
// that name (a new memory table added under it when absent) loads the file.
class TRvAppDataSetReadFromFileList : public TRvProces {
    HB_CLASS(TRvAppDataSetReadFromFileList, TRvProces)
public:
    void SetCustomData(const IPtr<IInterface>& customData) override;
    void Execute() override;

private:
    IPtr<IDataSetFileList> FFiles;
    IPtr<IHbDataSetContainer> FContainer;
};

// True when the process data's data set holds no record.
class TRvDokProcesWarunekDataSetNotEmpty : public TRvDokProcesWarunek {
    HB_CLASS(TRvDokProcesWarunekDataSetNotEmpty, TRvDokProcesWarunek)
public:
    void Prepare(const IPtr<IInterface>& customData) override;
    bool Check(int pozycja) override;
    void UnPrepare() override { FData = nullptr; }

private:
    IPtr<IHbProcessDataDataSet> FData;
};

// The ticks of a text-mode list box kept as selected rows of a data set:
// item i is record i + 1. The data set is not owned; the bookmark list is
// (replacing the data set makes a new, empty one).
class TListBoxCheckedDataSet : public TInterfacedObject, public virtual tv::IListBoxDataChecked {
    HB_CLASS(TListBoxCheckedDataSet, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TListBoxCheckedDataSet(TDataSet* dataSet = nullptr) { SetDataSet(dataSet); }
    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* dataSet);
    // The ticked rows (for a process's IHbProcessDataDataSetRowsList).
    IPtr<IHbBookmarkList> BookmarkList() const { return FBookmarkList; }
    bool GetChecked(int32_t index) override;
    // Raises "Nie znaleziono rekordu o indeksie: %d" (record index + 1) when
    // the data set has no such record.
    void SetChecked(int32_t index, bool value) override;

private:
    TDataSet* FDataSet = nullptr;
    IPtr<IHbBookmarkList> FBookmarkList;
};

// The processes, the condition and the list-box data classes (once per
// process); the unregistration undoes the class-list entries.
void RegisterRvAppDataSetProcessesTypes();
void UnregisterRvAppDataSetProcessesTypes();
