/*
 * Reads, extends and clears the local row order of a data set, kept as one IndexFieldNames text.
 * The adapter's methods ask GetInstance each time and do nothing, or answer empty text, once the
 * data set is gone. Register files the factory under TDataSet, and its CreateSupport wraps the
 * data set it is given and refuses a null one.
 */
#include "framework/data/HbADCompDataSet.h"
#include "platform/di/Container.h"

QString THbFDDataSetLocalSortAdapter::GetIndexFieldNames()
{
    TDataSet* t = GetInstance();
    return t ? t->IndexFieldNames() : QString();
}

void THbFDDataSetLocalSortAdapter::SetIndexFieldNames(const QString& value)
{
    if (TDataSet* t = GetInstance())
        t->SetIndexFieldNames(value);
}

void THbFDDataSetLocalSortAdapter::Add(const QString& fieldName, bool descending, bool caseSensitive)
{
    TDataSet* t = GetInstance();
    if (!t)
        return;
    QString entry = fieldName;
    // Ascending with regard to case needs no suffix. Name ascending without case becomes Name:N,
    // and Date descending becomes Date:D or, without case, Date:DN.
    if (descending || !caseSensitive) {
        QString flags = descending ? QStringLiteral("D") : QString();
        if (!caseSensitive)
            flags += u'N';
        entry = QStringLiteral("%1:%2").arg(fieldName, flags);
    }
    QString current = t->IndexFieldNames();
    t->SetIndexFieldNames(current.isEmpty() ? entry : QStringLiteral("%1;%2").arg(current, entry));
}

void THbFDDataSetLocalSortAdapter::Clear()
{
    if (TDataSet* t = GetInstance())
        t->SetIndexFieldNames(QString());
}

IPtr<IHbDataSetLocalSortAdapter> THbFDDataSetLocalSortAdapterFactory::CreateSupport(TDataSet* dataSet)
{
    if (!dataSet)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    return IPtr<IHbDataSetLocalSortAdapter>(new THbFDDataSetLocalSortAdapter(dataSet));
}

void THbFDDataSetLocalSortAdapterFactory::Register()
{
    ServiceLocator::GetService<IHbDataSetLocalSortAdaptersRegistry>()->Add(
        TDataSet::StaticClass(), IPtr<IHbDataSetLocalSortAdapterFactory>(new THbFDDataSetLocalSortAdapterFactory));
}
