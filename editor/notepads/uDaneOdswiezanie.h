#pragma once
// Refresh of the notepad data between workstations. The database logs every
// change of an entry in t_log and posts "e_data_changed"; the remote service
// counts the notifications and, at idle, serves the new log rows written by
// other connections: each refreshes the matching row of the open notepad
// data sets. A local database (one user) needs none of it.
//
// Ownership: the data module owns the refresh object; the connection and
// the data sets are the module's and outlive it.

#include "framework/HbProcesses.h"
#include "platform/db/SqlQuery.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QObject>
#include <functional>
#include <memory>

class TRvNotepadTable;

class TDataRefreshBase {
public:
    virtual ~TDataRefreshBase() = default;
    void SetConnection(TSqlConnection* connection) { FConnection = connection; }
    TSqlConnection* Connection() const { return FConnection; }
    void SetDataSets(const QList<TRvNotepadTable*>& dataSets) { FDataSets = dataSets; }
    virtual void Register() = 0;
    virtual void ServeChanges() = 0;
    virtual void Unregister() = 0;
    // Rows of other connections handed to the refresh process so far.
    qint64 ServedRows() const { return FServedRows; }

protected:
    qint64 FServedRows = 0;

public:

protected:
    TSqlConnection* FConnection = nullptr;
    QList<TRvNotepadTable*> FDataSets;
};

class TDataRefreshLocal : public TDataRefreshBase {
public:
    void Register() override {}
    void ServeChanges() override {}
    void Unregister() override {}
};

class TDataRefreshRemote : public TDataRefreshBase {
public:
    TDataRefreshRemote();
    ~TDataRefreshRemote() override;
    void Register() override;
    void ServeChanges() override;
    void Unregister() override;

    qint64 ConnectionId() const { return FConnectionId; }
    qint64 LastLogId() const { return FLastLogId; }
    int ChangeAlerted();
    // Number of times the log was served.
    int ServedRuns() const { return FServedRuns; }
    // Counts one notification (the listener's only work).
    void Alert();
    // Each log row of another connection, before the data sets see it.
    std::function<void(const QString& table, qint64 id, QChar operation)> OnDataChanged;

private:
    void ServeLog(qint64 from);
    // The repository's refresh process, else the standard one; taken once.
    IHbProcess* RefreshProcess();
    qint64 FConnectionId = 0;
    QMutex FCritSection;
    int FChangeAlerted = 0;
    qint64 FLastLogId = 0;
    int FServedRuns = 0;
    std::unique_ptr<QObject> FAlerter;
    IPtr<IHbProcess> FRefreshProcess;
    QElapsedTimer FSubscribed;  // since the event request was made
};
