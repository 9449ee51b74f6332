#pragma once
// The data-set containers of report documents: one per report module class,
// with the named memory tables templates see ("Dane"; "Master", "Detail",
// "DetailL2", "DetailL3"), their master-detail links and running numbers.
//
// Ownership: a container owns its data sets, links and numbering delegates;
// it is reference counted (IHbDataSetContainer).

#include "framework/data/HbDBUtils.h"
#include "framework/data/HbDbIntf.h"
#include "platform/db/MemTable.h"

#include <memory>
#include <vector>

class TContainer;

// Numbers new rows: every new row of the data set adds one to the data
// set's own counter (its tag, 0 when made) and writes it into the field.
class TQDSetLocalIdValueDelegate : public THbDataSetNotifyDelegate {
    HB_CLASS(TQDSetLocalIdValueDelegate, THbDataSetNotifyDelegate)
public:
    explicit TQDSetLocalIdValueDelegate(const QString& fieldName = QString()) : FFieldName(fieldName) {}
    void Execute(TDataSet* dataSet) override;
    QString FFieldName;
};

// Shows a detail table only the rows of its master's current row: the range
// of the detail's leading index field follows the master's key; a new detail
// row takes the master's key. Chains the data sets' earlier handlers.
class TQDMasterDetailLink {
public:
    TQDMasterDetailLink(TMemTable* master, const QString& masterField, TMemTable* detail, const QString& detailField);
    ~TQDMasterDetailLink();
    TQDMasterDetailLink(const TQDMasterDetailLink&) = delete;
    TQDMasterDetailLink& operator=(const TQDMasterDetailLink&) = delete;
    // Sets the detail's range from the master's current row.
    void Refresh();

private:
    TMemTable* FMaster;
    TMemTable* FDetail;
    QString FMasterField, FDetailField;
    TDataSetNotifyEvent FOldAfterScroll, FOldAfterPost, FOldDetailNew;
};

class TQDDocumentDataSetContainer : public TInterfacedObject, public IHbDataSetContainer {
    HB_CLASS(TQDDocumentDataSetContainer, TInterfacedObject)
public:
    TQDDocumentDataSetContainer();
    ~TQDDocumentDataSetContainer() override;

    int GetCount() override { return int(FItems.size()); }
    TDataSet* GetItems(int index) override;
    QString GetNames(int index) override;
    void SetItems(int index, TDataSet* item) override;
    void SetNames(int index, const QString& name) override;
    void Add(const QString& name, TDataSet* item) override;
    void AddOrUpdate(const QString& name, TDataSet* item) override;
    void Clear() override;
    void Delete(int index) override;
    TDataSet* FindByName(const QString& name) override;
    TDataSet* GetByName(const QString& name) override;
    void Remove(const QString& name) override;
    void Update(const QString& name, TDataSet* item) override;
    TComponent* GetDataSetOwner() override { return FOwner.get(); }
    IPtr<IHbDataSetFactory> AsDataSetFactory(const QString& name, bool allowChangeOwner) override;

    // A memory table of the container, numbering fieldName on new rows when given.
    TMemTable* AddMemTable(const QString& name, const QString& numberedField = QString());
    // Links a detail table to its master table.
    void Link(TMemTable* master, const QString& masterField, TMemTable* detail, const QString& detailField);

private:
    struct Item {
        QString Name;
        TDataSet* DataSet;
    };
    std::unique_ptr<TComponent> FOwner;   // owns the data sets
    std::vector<Item> FItems;
    std::vector<std::unique_ptr<TQDSetLocalIdValueDelegate>> FNumbering;
    std::vector<std::unique_ptr<TQDMasterDetailLink>> FLinks;
};

// Builds the empty container of a report module class ("TdmReportDataSetFR",
// "TdmReportMasterDetailFR", "TdmR7Wykaz", "TdmReportMasterDetail2LevelsFR",
// "TdmReportMasterDetail3LevelsFR"); nullptr for another name.
IPtr<IHbDataSetContainer> CreateQdDocumentDataSets(const QString& moduleClassName);

// Registers one container factory per module class name as a named service
// of IHbDataSetContainer (each resolution makes a new container).
class TQDDocumentDataSetsPreparator {
public:
    static void Prepare(TContainer& container);
};
