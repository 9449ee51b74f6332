/*
 * Finds records by the values of their index fields. The data set is built on the first request
 * and kept, and a lookup works by narrowing its range to the wanted key.
 */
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
    // A missing data file gives a table without fields: it has no key to find.
    FIndexReady = true;
    for (const QString& name : FIndexFieldNames.split(u';', Qt::SkipEmptyParts))
        FIndexReady = FIndexReady && ds->FindField(name.trimmed()) != nullptr;
    if (FIndexReady)
        ds->SetIndexFieldNames(FIndexFieldNames);
    // Stored last, so an exception above leaves FDataSet null and the next call builds it again.
    FDataSet = std::move(ds);
}

TMemTable* TDataSetDictionaryObject::DataSet()
{
    DataSetPrepare();
    return static_cast<TMemTable*>(FDataSet.get());
}

bool TDataSetDictionaryObject::FindKey(const QList<Variant>& AKeyValues)
{
    // Must come before the FIndexReady test, because preparing the data set is what sets that
    // flag.
    TMemTable* t = DataSet();
    if (!FIndexReady)
        return false;
    // The range outlasts the call, so after a miss the data set shows no records.
    t->SetRange(AKeyValues, AKeyValues);
    t->First();
    return !t->IsEmpty();
}
