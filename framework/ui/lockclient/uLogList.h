#pragma once
// Server logs as they arrive in the monitor snapshot.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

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
    int Count() const { return int(FItems.size()); }
    int AddLog(const QString& name, const QStringList& lines);
    int AddLog(const QString& name, const QString& text);
    void DeleteLog(const QString& name);
    int IndexOfLog(const QString& name) const;
    void Clear() { FItems.clear(); }
    TLogData& Items(int index) const;

private:
    std::vector<std::unique_ptr<TLogData>> FItems;
};

} // namespace lockclient
