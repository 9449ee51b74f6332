#include "editor/notepads/uDaneOdswiezanie.h"

#include "editor/notepads/udmDane.h"

#include <QCoreApplication>
#include <QSqlDriver>
#include <QThread>

namespace {
const QString SEvent = QStringLiteral("e_data_changed");
}

TDataRefreshRemote::TDataRefreshRemote() = default;

TDataRefreshRemote::~TDataRefreshRemote() { Unregister(); }

int TDataRefreshRemote::ChangeAlerted()
{
    QMutexLocker lock(&FCritSection);
    return FChangeAlerted;
}

void TDataRefreshRemote::Alert()
{
    QMutexLocker lock(&FCritSection);
    ++FChangeAlerted;
}

void TDataRefreshRemote::Register()
{
    TSqlQuery q;
    q.SetConnection(FConnection);
    q.SetSQL(QStringLiteral("select max(l.l_id) as max_id, current_connection from t_log l"));
    q.Open();
    const Variant max = q.FieldByName(QStringLiteral("max_id"))->Value();
    // 64 bits: log ids outgrow an integer on a busy server
    const qint64 maxId = max.IsClear() ? 0 : q.FieldByName(QStringLiteral("max_id"))->AsLargeInt();
    const bool first = FConnectionId == 0;
    FConnectionId = q.FieldByName(QStringLiteral("current_connection"))->AsLargeInt();
    q.Close();
    if (first)
        FLastLogId = maxId;
    else if (maxId > FLastLogId)
        ServeLog(FLastLogId);
    // The driver hears the event on its own thread and hands it to the
    // connection's thread; the handler only counts.
    QSqlDriver* driver = FConnection->Db().driver();
    if (!FAlerter) {
        FAlerter = std::make_unique<QObject>();
    }
    QObject::disconnect(driver, nullptr, FAlerter.get(), nullptr);
    QObject::connect(driver, &QSqlDriver::notification, FAlerter.get(),
                     [this](const QString& name, QSqlDriver::NotificationSource, const QVariant&) {
                         if (name.compare(SEvent, Qt::CaseInsensitive) == 0)
                             Alert();
                     });
    if (!driver->subscribedToNotifications().contains(SEvent)) {
        driver->subscribeToNotification(SEvent);
        FSubscribed.start();
    }
}

void TDataRefreshRemote::Unregister()
{
    if (!FAlerter || !FConnection || !FConnection->Connected())
        return;
    QSqlDriver* driver = FConnection->Db().driver();
    // The engine answers a new event request at once, on its own thread, and
    // the driver re-arms the request from a call queued to this thread;
    // cancelling a request whose answer is under way or not yet re-armed
    // touches freed memory in the client library. So the first answer is
    // given its moment and the queued calls are run: the request cancelled
    // is the re-armed one, which waits for a real event.
    if (FSubscribed.isValid() && FSubscribed.elapsed() < 100)
        QThread::msleep(quint64(100 - FSubscribed.elapsed()));
    QCoreApplication::sendPostedEvents(driver, QEvent::MetaCall);
    QObject::disconnect(driver, nullptr, FAlerter.get(), nullptr);
    if (driver->subscribedToNotifications().contains(SEvent))
        driver->unsubscribeFromNotification(SEvent);
}

void TDataRefreshRemote::ServeChanges()
{
    QMutexLocker lock(&FCritSection);
    if (FChangeAlerted <= 0)
        return;
    ServeLog(FLastLogId);
    FChangeAlerted = 0;
}

void TDataRefreshRemote::ServeLog(qint64 from)
{
    TSqlQuery q;
    q.SetConnection(FConnection);
    q.SetSQL(QStringLiteral("select l.l_id, l.l_connection_id, l.l_tabela, l.l_tabela_id, l.l_operacja from t_log l\n"
                            "where l.l_id > :id order by l.l_id"));
    q.ParamByName(QStringLiteral("id")).SetAsLargeInt(from);
    q.Open();
    ++FServedRuns;
    for (q.First(); !q.Eof(); q.Next()) {
        const qint64 logId = q.FieldByName(QStringLiteral("l_id"))->AsLargeInt();
        if (q.FieldByName(QStringLiteral("l_connection_id"))->AsLargeInt() != FConnectionId) {
            const QString table = q.FieldByName(QStringLiteral("l_tabela"))->AsString().trimmed();
            const qint64 id = q.FieldByName(QStringLiteral("l_tabela_id"))->AsLargeInt();
            const QString op = q.FieldByName(QStringLiteral("l_operacja"))->AsString();
            const QChar operation = op.isEmpty() ? QChar(0) : op[0];
            if (OnDataChanged)
                OnDataChanged(table, id, operation);
            RefreshRow(table, id, operation);
        }
        FLastLogId = logId;
    }
}

void TDataRefreshRemote::RefreshRow(const QString& table, qint64 id, QChar operation)
{
    if (table.compare(QStringLiteral("T_NOTATNIKI"), Qt::CaseInsensitive) != 0)
        return;
    if (operation != u'I' && operation != u'U' && operation != u'D')
        return;
    for (TRvNotepadTable* ds : FDataSets) {
        if (ds && ds->Active())
            ds->RefreshRecord(FConnection, Variant::FromInteger(id, varInt64), operation == u'I');
    }
}
