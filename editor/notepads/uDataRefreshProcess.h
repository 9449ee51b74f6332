#pragma once
// The configurable refresh of one changed row: a list of items mapping a
// table name of the change log to a data set (by its component name) and
// its key field. The refresh service hands each logged change of another
// workstation to this process, which refreshes the matching record:
// "I" adds the row when the data set lacks it, "U" and "D" read it again
// (a row gone leaves the data set). The configuration lives in the options
// repository at "Aplikacja\Dane\Odswiezanie\Standard".
//
// Ownership: the process owns its options and its custom data; connections
// and data sets it is told of are not owned.

#include "editor/model/uRvDaneIntf.h"
#include "framework/HbClasses.h"
#include "framework/HbProcesses.h"

#include <QMap>

inline const QString RvDataRefreshProcessPath = QStringLiteral("\\Aplikacja\\Dane\\Odswiezanie\\Standard");

class THbDataRefreshItem : public TCollectionItem {
    HB_CLASS(THbDataRefreshItem, TCollectionItem)
public:
    bool Active() const { return FActive; }
    void SetActive(bool v) { FActive = v; Changed(false); }
    const QString& DataIdFieldName() const { return FDataIdFieldName; }
    void SetDataIdFieldName(const QString& v) { FDataIdFieldName = v; Changed(false); }
    // Carried, not used by the refresh.
    bool DataIdUnique() const { return FDataIdUnique; }
    void SetDataIdUnique(bool v) { FDataIdUnique = v; Changed(false); }
    const QString& DataName() const { return FDataName; }
    void SetDataName(const QString& v) { FDataName = v; Changed(false); }
    const QString& DataSetName() const { return FDataSetName; }
    void SetDataSetName(const QString& v) { FDataSetName = v; Changed(false); }
    // "%s=>%s:%s" of table, data set and key field once either is set.
    QString DisplayName() const override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    bool FActive = true;
    QString FDataIdFieldName;
    bool FDataIdUnique = true;
    QString FDataName;
    QString FDataSetName;
};

class THbDataRefreshColl : public THbCollectionGeneric<THbDataRefreshItem> {
    HB_CLASS(THbDataRefreshColl, THbCollectionGeneric<THbDataRefreshItem>)
public:
    using THbCollectionGeneric<THbDataRefreshItem>::THbCollectionGeneric;
};

class THbADDataRefreshProcessOptions : public TPersistent {
    HB_CLASS(THbADDataRefreshProcessOptions, TPersistent)
public:
    THbADDataRefreshProcessOptions();
    ~THbADDataRefreshProcessOptions() override;
    THbDataRefreshColl* RefreshInfo() const { return FRefreshInfo; }
    void SetRefreshInfo(const THbDataRefreshColl* v) { FRefreshInfo->Assign(v); }
    void Assign(const TPersistent* source) override;

private:
    THbDataRefreshColl* FRefreshInfo;
};

class THbADDataRefreshProcessData : public TInterfacedObject, public virtual IConnectionInfo, public virtual IDataChangedInfo {
    HB_CLASS(THbADDataRefreshProcessData, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TSqlConnection* GetConnection() override { return FConnection; }
    void SetConnection(TSqlConnection* v) override { FConnection = v; }
    QList<TDataSet*> GetDataSets() override { return FDataSets; }
    void SetDataSets(const QList<TDataSet*>& v) override { FDataSets = v; }
    qint64 GetDataId() override { return FDataId; }
    QString GetDataName() override { return FDataName; }
    QChar GetOperation() override { return FOperation; }
    void SetDataId(qint64 v) override { FDataId = v; }
    void SetDataName(const QString& v) override { FDataName = v; }
    void SetOperation(QChar v) override { FOperation = v; }

private:
    TSqlConnection* FConnection = nullptr;
    QList<TDataSet*> FDataSets;
    qint64 FDataId = 0;
    QString FDataName;
    QChar FOperation;
};

class THbADDataRefreshProcess : public THbPersistentProcess {
    HB_CLASS(THbADDataRefreshProcess, THbPersistentProcess)
public:
    THbADDataRefreshProcess();
    ~THbADDataRefreshProcess() override;
    THbADDataRefreshProcessOptions* Options() const { return FOptions.get(); }
    void SetOptions(const THbADDataRefreshProcessOptions* v) { FOptions->Assign(v); }
    // Refreshes the record the custom data names; nothing for a table no
    // active item names or a data set missing or closed.
    void Execute() override;
    // The configuration the notepad windows need: T_NOTATNIKI to the
    // notepad data set "adqNotatniki" by "n_id" (also shipped in the
    // repository).
    static IPtr<THbADDataRefreshProcess> Standard();

protected:
    void CreateCustomData() override;

private:
    std::unique_ptr<THbADDataRefreshProcessOptions> FOptions;
};

// Streaming of the process and its options; the class in the repository
// kind "Procesy" when the repository registry is there.
void RegisterDataRefreshProcessTypes();
