#pragma once
// Small tables shared by the data-set tests.

#include "platform/db/MemTable.h"
#include <QList>
#include <memory>

// A table of ID (key) and NAME with the given ids, positioned on its first row.
inline std::unique_ptr<TMemTable> MakeIdNameTable(const QList<int>& ids)
{
    auto t = std::make_unique<TMemTable>();
    t->FieldDefs().Add(QStringLiteral("ID"), ftInteger);
    t->FieldDefs().Add(QStringLiteral("NAME"), ftString, 20);
    t->CreateDataSet();
    t->FieldByName(QStringLiteral("ID"))->SetProviderFlags({pfInKey, pfInWhere});
    for (int id : ids)
        t->AppendRecord({Variant(id), Variant(QStringLiteral("N%1").arg(id))});
    t->First();
    return t;
}
