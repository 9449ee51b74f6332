#pragma once
// A code look-up over a data set that a factory creates on first use.
//
// Ownership: the object owns the data set it had the factory create.

#include "framework/data/HbDbIntf.h"
#include "platform/db/MemTable.h"
#include <memory>

class TDataSetDictionaryObject : public TInterfacedObject {
    HB_CLASS(TDataSetDictionaryObject, TInterfacedObject)
public:
    TDataSetDictionaryObject(const IPtr<IHbDataSetFactory>& ADbFactory, const QString& AIndexFieldNames);

    // True when some record's index fields equal AKeyValues; the data set is
    // then restricted to those records and stands on the first of them.
    // False, too, when the data set lacks an index field (a missing file).
    bool FindKey(const QList<Variant>& AKeyValues);

    const QString& IndexFieldNames() const { return FIndexFieldNames; }
    // The data set, created on first use (EDatabaseError when the factory
    // gives none, or one that is not a memory table).
    TMemTable* DataSet();

protected:
    void DataSetPrepare();

    IPtr<IHbDataSetFactory> FFactory;
    QString FIndexFieldNames;
    std::unique_ptr<TDataSet> FDataSet;
    bool FIndexReady = false;
};
