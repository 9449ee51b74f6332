#pragma once
// Shared pieces of the interpreter tests: the event loop run by hand and
// small listeners that record what they are told.

#include "printprog/reports/attachments/PrintprogReportsAttachmentsTypes.h"
#include "printprog/reports/attachments/gsw.dynamic.h"
#include "printprog/reports/attachments/gsw.pdf.h"
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <functional>

inline void EnsureGswTestApp()
{
    // a windowing application (offscreen): the report modules of the
    // attachment tests measure and draw text
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "test_printprog_reports_attachments";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);   // never destroyed: Qt's statics may be gone by then
    }
    RegisterPrintprogReportsAttachmentsTypes();
    TGhostScriptApiDynamic::UseAsCurrent();
}

// Processes events until `done` or `ms` pass; gives `done()`.
inline bool PumpUntil(const std::function<bool()>& done, int ms = 60000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return done();
}

inline QString GswFixture(const char* name)
{
    return QStringLiteral(CARV_FIXTURES_DIR "/printprog/reports/attachments/") + QLatin1String(name);
}

// Records every report in arrival order ("p1/3", "done:true"), with the thread it came on.
class TRecorder : public TInterfacedObject, public IGSExecutionProgress, public IGSExecutionCompleted,
                  public IGSStandardOutputCaller {
    HB_CLASS(TRecorder, TInterfacedObject)
public:
    void SetProgress(int APosition, int ATotal) override { Add(QStringLiteral("p%1/%2").arg(APosition).arg(ATotal)); }
    void Completed(bool ACorrect) override
    {
        CompletedOn = QThread::currentThread();
        Add(ACorrect ? QStringLiteral("done:true") : QStringLiteral("done:false"));
        OnCompleted();
    }
    void Call(const QByteArray& AText, int&) override { Output += AText; }
    QStringList Events() const
    {
        QMutexLocker l(&FLock);
        return FEvents;
    }
    bool Done() const { return !Events().filter(QStringLiteral("done:")).isEmpty(); }
    QByteArray Output;
    QThread* CompletedOn = nullptr;
    std::function<void()> OnCompleted = [] {};

private:
    void Add(const QString& e)
    {
        QMutexLocker l(&FLock);
        FEvents << e;
    }
    mutable QMutex FLock;
    QStringList FEvents;
};
