/*
 * Catches what escapes event delivery and turns it into one call of the installed handler or a
 * message box. notify wraps the delivery; its catch block calls the one-argument HandleException,
 * which rethrows to learn the type and passes the exception on to the two-argument form. That one
 * drops EAbort, then picks the handler or ShowException.
 */
#include "framework/ui/HbApplication.h"
#include "platform/rtl/Exceptions.h"
#include <QMessageBox>
#include <QPointer>
#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

THbApplication::THbApplication(int& argc, char** argv) : QApplication(argc, argv) {}

THbApplication::~THbApplication() = default;

THbApplication* THbApplication::Instance() { return qobject_cast<THbApplication*>(QCoreApplication::instance()); }

bool THbApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleException(receiver);
        // The event counts as not handled, and the event loop goes on with the next one.
        return false;
    }
}

void THbApplication::HandleException(QObject* sender)
{
    try {
        // The bare rethrow needs an exception in flight; outside a catch block it ends the program
        // through std::terminate.
        throw;
    } catch (const std::exception& e) {
        HandleException(sender, e);
    } catch (...) {
        HandleException(sender, Exception(QStringLiteral("Unknown exception")));
    }
}

void THbApplication::HandleException(QObject* sender, const std::exception& e)
{
    if (auto* x = dynamic_cast<const Exception*>(&e); x && x->InheritsFrom("EAbort"))
        return;
    // the handler may replace itself (Disable) while it runs
    const TExceptionEvent handler = FOnException;
    QPointer<QObject> guard(sender);
    if (handler) {
        // an exception of the handler itself ends here: it has no one left to tell
        try {
            handler(guard.data(), e);
        } catch (...) {
            qWarning("the exception handler failed");
        }
        return;
    }
    ShowException(e);
}

void THbApplication::ShowException(const std::exception& e)
{
    // Tested here as well, since this static method can be called without going through
    // HandleException.
    if (auto* x = dynamic_cast<const Exception*>(&e); x && x->InheritsFrom("EAbort"))
        return;
    QString msg = ExceptionMessage(e);
    if (!msg.isEmpty() && msg.back() > QChar(u'.'))
        msg += u'.';
    QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), msg, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void THbApplication::Terminate() { QCoreApplication::quit(); }

QString THbApplication::ExceptionClassName(const std::exception& e)
{
    if (auto* x = dynamic_cast<const Exception*>(&e))
        return QString::fromLatin1(x->ClassName());
    int status = 0;
    const char* mangled = typeid(e).name();
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // On failure __cxa_demangle gives a non-zero status, and the raw type name serves instead. Its
    // result comes from malloc, hence free, which accepts null too.
    QString r = QString::fromLatin1(status == 0 && d ? d : mangled);
    std::free(d);
    return r;
}

QString THbApplication::ExceptionMessage(const std::exception& e)
{
    if (auto* x = dynamic_cast<const Exception*>(&e))
        return x->Message();
    return QString::fromUtf8(e.what());
}
