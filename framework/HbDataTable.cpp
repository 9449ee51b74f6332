/*
 * Overrides single fields of the given format settings from a column's SourceFormat, chosen by its
 * data type. What SourceFormat leaves out keeps the caller's setting.
 */
#include "framework/HbDataTable.h"

#include <QStringList>

void THbDataColumnItem::PrepareSourceFormatSettings(TFormatSettings& AFS) const
{
    switch (DataType) {
    case tdtInteger:
        // Any other length is ignored, so an empty format changes nothing.
        if (SourceFormat.size() == 1)
            AFS.ThousandSeparator = SourceFormat[0];
        break;
    case tdtFloat:
        if (SourceFormat.size() == 1) {
            AFS.DecimalSeparator = SourceFormat[0];
        } else if (SourceFormat.size() == 2) {
            AFS.DecimalSeparator = SourceFormat[0];
            AFS.ThousandSeparator = SourceFormat[1];
        }
        break;
    case tdtDate: {
        // value() gives an empty string for a missing part, so "yyyy-mm-dd" alone sets just the
        // date format.
        const QStringList parts = SourceFormat.split(u';');
        if (!parts.value(0).isEmpty())
            AFS.ShortDateFormat = parts[0];
        if (!parts.value(1).isEmpty())
            AFS.DateSeparator = parts[1][0];
        break;
    }
    case tdtDateTime: {
        const QStringList parts = SourceFormat.split(u';');
        if (!parts.value(0).isEmpty())
            AFS.ShortDateFormat = parts[0];
        if (!parts.value(1).isEmpty())
            AFS.ShortTimeFormat = parts[1];
        // Only the first character of a separator part is used.
        if (!parts.value(2).isEmpty())
            AFS.DateSeparator = parts[2][0];
        if (!parts.value(3).isEmpty())
            AFS.TimeSeparator = parts[3][0];
        break;
    }
    default:
        break;
    }
}
