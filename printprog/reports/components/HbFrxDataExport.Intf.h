#pragma once
// What an exporter of report controls into tables implements; this
// program has none (the group's CreateExporter yields none).

#include "framework/HbDataTable.h"
#include "platform/rtti/Interfaces.h"

#include <QList>

class TfrxDialogComponent;

struct IHbFrxDataExportToTable : virtual IInterface {
    HB_INTERFACE_NAMED(IHbFrxDataExportToTable)
    virtual void Add(TfrxDialogComponent* AComponent) = 0;
    virtual void Clear() = 0;
    virtual QList<THbDataTable> Data() = 0;
    virtual void Prepare() = 0;
};
