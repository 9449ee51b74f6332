#include "editor/notepads/uDaneOdswiezanie.h"

#include "editor/notepads/uDataRefreshProcess.h"
#include "editor/notepads/udmDane.h"
#include "framework/HbAppFrameworkIntf.h"
#include "platform/di/Container.h"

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
            IHbProcess* process = RefreshProcess();
            const IPtr<IInterface> data = process->GetCustomData();
            IPtr<IConnectionInfo> info;
            if (Supports<IConnectionInfo>(data.get(), &info)) {
                info->SetConnection(FConnection);
                info->SetDataSets(QList<TDataSet*>(FDataSets.begin(), FDataSets.end()));
            }
            IPtr<IDataChangedInfo> changed;
            if (Supports<IDataChangedInfo>(data.get(), &changed)) {
                changed->SetDataName(table);
                changed->SetDataId(id);
                changed->SetOperation(operation);
            }
            process->Execute();
            ++FServedRows;
        }
        FLastLogId = logId;
    }
}

IHbProcess* TDataRefreshRemote::RefreshProcess()
{
    if (!FRefreshProcess) {
        // a copy of our own: the repository's object may go while we serve
        if (IPtr<IHbObjectRepository> repo = ServiceLocator::TryGetService<IHbObjectRepository>()) {
            std::unique_ptr<TObject> copy(repo->FindObjectClone(RvDataRefreshProcessPath));
            if (auto* ip = dynamic_cast<THbInterfacedPersistent*>(copy.get())) {
                ip->RestoreReferenceCount();
                IPtr<IHbProcess> p;
                if (Supports<IHbProcess>(copy.get(), &p)) {
                    copy.release();  // the reference owns it now
                    FRefreshProcess = p;
                }
            }
        }
        // without a repository (tools, a bare installation) the standard
        // mapping of the notepad table applies
        if (!FRefreshProcess)
            FRefreshProcess = IPtr<IHbProcess>(THbADDataRefreshProcess::Standard().get());
    }
    return FRefreshProcess.get();
}
