#include "framework/ui/lockclient/uLogList.h"
#include "framework/ui/lockclient/uLocked.h"
#include <QRegularExpression>

namespace lockclient {

TLogData::TLogData(const QString& name, const QString& text) : FName(name)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    FLines = text.split(lineBreak);
    if (!FLines.isEmpty() && FLines.last().isEmpty())
        FLines.removeLast();
}

int TLogList::AddLog(const QString& name, const QStringList& lines)
{
    FItems.push_back(std::make_unique<TLogData>(name, lines));
    return Count() - 1;
}

int TLogList::AddLog(const QString& name, const QString& text)
{
    FItems.push_back(std::make_unique<TLogData>(name, text));
    return Count() - 1;
}

void TLogList::DeleteLog(const QString& name)
{
    const int i = IndexOfLog(name);
    if (i >= 0)
        FItems.erase(FItems.begin() + i);
}

int TLogList::IndexOfLog(const QString& name) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[i]->Name() == name)
            return i;
    return -1;
}

TLogData& TLogList::Items(int index) const
{
    CheckListIndex(index, Count());
    return *FItems[index];
}

} // namespace lockclient
