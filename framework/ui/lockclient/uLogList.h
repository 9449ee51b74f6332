#pragma once
// Server logs as they arrive in the monitor snapshot.

#include "framework/ui/lockclient/LockOwnedList.h"
#include <QString>
#include <QStringList>

namespace lockclient {

class TLogData {
public:
    TLogData(const QString& name, const QStringList& lines) : FName(name), FLines(lines) {}
    TLogData(const QString& name, const QString& text);
    const QString& Name() const { return FName; }
    QStringList& Lines() { return FLines; }
    const QStringList& Lines() const { return FLines; }

private:
    QString FName;
    QStringList FLines;
};

// Owns its logs.
class TLogList {
public:
    int Count() const { return FItems.Count(); }
    int AddLog(const QString& name, const QStringList& lines) { return FItems.Add(std::make_unique<TLogData>(name, lines)); }
    int AddLog(const QString& name, const QString& text) { return FItems.Add(std::make_unique<TLogData>(name, text)); }
    // Removes the first log of that exact name, if any.
    void DeleteLog(const QString& name);
    int IndexOfLog(const QString& name) const
    {
        return FItems.IndexOf([&](const TLogData& l) { return l.Name() == name; });
    }
    void Clear() { FItems.Clear(); }
    TLogData& Items(int index) const { return FItems.Items(index); }

private:
    TLockOwnedList<TLogData> FItems;
};

} // namespace lockclient
