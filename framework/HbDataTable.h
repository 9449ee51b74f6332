#pragma once
// Description of a table of values for export: columns with their source
// formats, cells with colours, the font and the table's name.

#include "platform/rtl/Format.h"
#include "platform/rtl/Variant.h"
#include <QList>
#include <QString>
#include <cstdint>

enum TTableDataType { tdtString, tdtInteger, tdtFloat, tdtDate, tdtDateTime };

struct THbDataColumnItem {
    QString DataFormat;
    TTableDataType DataType = tdtString;
    // How source texts of the column are written: integer "<thousands>",
    // float "<decimal>[<thousands>]", date "<short date>;<date separator>",
    // date-time "<short date>;<short time>;<date sep>;<time sep>".
    QString SourceFormat;
    QString Title;
    int Width = 0;

    // Adjusts AFS to read the column's source texts.
    void PrepareSourceFormatSettings(TFormatSettings& AFS) const;
};

struct THbDataTableItem {
    bool Assigned = false;
    int32_t ColorBack = 0;
    int32_t ColorText = 0;
    uint32_t TextAttributes = 0;
    Variant Value;
};

using THbDataTableValues = QList<QList<THbDataTableItem>>;

struct THbFont {
    QString Name;
    int Size = 0;
};

struct THbDataTable {
    QList<THbDataColumnItem> Columns;
    THbDataTableValues Values;
    THbFont TableFont;
    QString TableName;
};
