/*
 * Builds the base exception object, whose constructors here capture the call stack and whose
 * message is held both as QString and as UTF-8 bytes. CaptureException turns a caught
 * exception_ptr back into such an object.
 */
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StackTrace.h"
#include "platform/rtl/Variant.h"

Exception::Exception() : FStack(TStackTrace::Capture(1)) {}

Exception::Exception(const QString& message) : FStack(TStackTrace::Capture(1)) { SetMessage(message); }

Exception::Exception(const QString& format, std::initializer_list<Variant> args) : FStack(TStackTrace::Capture(1))
{
    SetMessage(Format(format, args));
}

Exception::~Exception() = default;

void Exception::SetMessage(const QString& message)
{
    FMessage = message;
    // what() hands out a pointer into FWhat, so a pointer taken earlier must not be used after the
    // message changes.
    FWhat = message.toUtf8();
}

// End of the chain: the classes made by HB_DECLARE_EXCEPTION compare their own name, then ask
// their base.
bool Exception::InheritsFrom(const char* className) const
{
    return qstrcmp(className, "Exception") == 0;
}

const Exception& Exception::BaseException() const
{
    const Exception* e = this;
    // The inner exceptions must not form a ring, or this loop would not end.
    while (e->FInner)
        e = e->FInner.get();
    return *e;
}

std::shared_ptr<Exception> CaptureException(std::exception_ptr p)
{
    if (!p)
        return nullptr;
    try {
        std::rethrow_exception(p);
    } catch (const Exception& e) {
        // This handler has to come before the std::exception one, which would match too and lose
        // the class. Clone keeps the dynamic type.
        return e.Clone();
    } catch (const std::exception& e) {
        return std::make_shared<Exception>(QString::fromUtf8(e.what()));
    } catch (...) {
        return std::make_shared<Exception>(QStringLiteral("Unknown exception"));
    }
}
