/*
 * Splits a server log's text into lines and removes logs by name, ignoring an unknown name.
 */
#include "framework/ui/lockclient/uLogList.h"
#include <QRegularExpression>

namespace lockclient {

TLogData::TLogData(const QString& name, const QString& text) : FName(name)
{
    // The pair comes first so that "\r\n" counts as one break.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    FLines = text.split(lineBreak);
    // A final break adds no line: "a\nb\n" gives two.
    if (!FLines.isEmpty() && FLines.last().isEmpty())
        FLines.removeLast();
}

void TLogList::DeleteLog(const QString& name)
{
    const int i = IndexOfLog(name);
    if (i >= 0)
        FItems.Delete(i);
}

} // namespace lockclient
