/*
 * Ties a memory table to the scheme it owns. The constructor points the scheme at the table, and
 * opening the table or starting a record runs the scheme before the base class does its part. The
 * stream storage reaches its table through FInstance and does nothing when that is null. The
 * factory chooses between loading a data file and creating the data set from the structure it has.
 */
#include "framework/data/HbADMemTable.h"
#include <QFileInfo>

TCustomHbADMemTable::TCustomHbADMemTable(TComponent* owner) : TMemTable(owner), FScheme(new THbDataSetSchemeCriteria)
{
    FScheme->SetDataSet(this);
}

TCustomHbADMemTable::~TCustomHbADMemTable()
{
    // closing belongs to the data set's own destructor; the scheme must not
    // hear about it any more
    THbCustomDataSetScheme* scheme = std::exchange(FScheme, nullptr);
    if (Active()) {
        // Cleared so that these handlers do not run for a table that is already being destroyed.
        BeforeClose = AfterClose = nullptr;
        try {
            Close();
        } catch (...) {
        }
    }
    delete scheme;
}

void TCustomHbADMemTable::DataEvent(TDataEvent event, intptr_t info)
{
    if (event == deUpdateState)
        DataSetNotifyUpdateState(this, event, info);
    else
        TMemTable::DataEvent(event, info);
}

void TCustomHbADMemTable::SetScheme(const THbCustomDataSetScheme* value)
{
    if (value && value != FScheme)
        FScheme->Assign(value);
}

IPtr<IHbStreamStored> TCustomHbADMemTable::StreamStored()
{
    // Made on the first request and then shared, so later calls return the same object.
    if (!FStreamStored)
        FStreamStored = IPtr<IHbStreamStored>(new THbFDMemTableStreamStored(this));
    return FStreamStored;
}

void TCustomHbADMemTable::CreateFields()
{
    if (BeforeCreateFields)
        BeforeCreateFields(this);
    TMemTable::CreateFields();
    if (AfterCreateFields)
        AfterCreateFields(this);
}

void TCustomHbADMemTable::DoAfterOpen()
{
    if (FScheme)
        FScheme->AfterOpen();
    TMemTable::DoAfterOpen();
}

void TCustomHbADMemTable::DoOnNewRecord()
{
    if (FScheme)
        FScheme->NewRecord();
    TMemTable::DoOnNewRecord();
}

void THbFDMemTableStreamStored::LoadFromStream(TStream& stream)
{
    if (FInstance)
        FInstance->LoadFromStream(stream);
}

void THbFDMemTableStreamStored::SaveToStream(TStream& stream)
{
    if (FInstance)
        FInstance->SaveToStream(stream);
}

void THbFDMemTableFactory::PrepareDataSet(THbADMemTable* dataSet)
{
    // An empty name, a missing file or a directory falls through to CreateDataSet, which is
    // skipped for a table already open.
    QFileInfo info(FFileName);
    if (!FFileName.isEmpty() && info.exists() && info.isFile()) {
        dataSet->LoadFromFile(info.canonicalFilePath());
        return;
    }
    if (!dataSet->Active())
        dataSet->CreateDataSet();
}

void ADDataSetSetRangeEqual(TMemTable* dataSet, const QList<Variant>& values) { dataSet->SetRange(values, values); }

void RegisterHbADMemTableTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    ClassRegistrar<TCustomHbADMemTable>(false);
    ClassRegistrar<THbADMemTable>().Property<THbCustomDataSetScheme*>(QStringLiteral("Scheme"),
                                                                      &TCustomHbADMemTable::Scheme,
                                                                      &TCustomHbADMemTable::SetScheme);
}
