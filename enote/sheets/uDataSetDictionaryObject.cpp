#include "enote/sheets/uDataSetDictionaryObject.h"

TDataSetDictionaryObject::TDataSetDictionaryObject(const IPtr<IHbDataSetFactory>& ADbFactory,
                                                   const QString& AIndexFieldNames)
    : FFactory(ADbFactory), FIndexFieldNames(AIndexFieldNames)
{
}

void TDataSetDictionaryObject::DataSetPrepare()
{
    if (FDataSet)
        return;
    std::unique_ptr<TDataSet> ds(FFactory->CreateDataSet(nullptr));
    if (!ds || !dynamic_cast<TMemTable*>(ds.get()))
        throw EDatabaseError(QStringLiteral("Słownik: fabryka nie dała tabeli w pamięci"));
    ds->SetIndexFieldNames(FIndexFieldNames);
    FDataSet = std::move(ds);
}

TMemTable* TDataSetDictionaryObject::DataSet()
{
    DataSetPrepare();
    return static_cast<TMemTable*>(FDataSet.get());
}

bool TDataSetDictionaryObject::FindKey(const QList<Variant>& AKeyValues)
{
    TMemTable* t = DataSet();
    t->SetRange(AKeyValues, AKeyValues);
    t->First();
    return !t->IsEmpty();
}
