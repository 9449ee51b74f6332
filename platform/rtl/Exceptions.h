#pragma once
// The exception classes of the runtime. Every exception carries its class name
// (as messages and result data name it), a QString message and an optional
// inner exception; Raise() throws a copy of the dynamic type so that code that
// receives an exception object (factories of exceptions) can raise it.
// Each exception keeps the call stack of the moment it was made (its throw),
// as bare addresses named only when a report asks (StackTrace.h); copies
// share it.

#include <QString>
#include <QByteArray>
#include <exception>
#include <initializer_list>
#include <memory>

class Variant;
class TStackTrace;

class Exception : public std::exception {
public:
    Exception();
    explicit Exception(const QString& message);
    Exception(const char* message) : Exception(QString::fromUtf8(message)) {}
    // Message formatted with Format() rules.
    Exception(const QString& format, std::initializer_list<Variant> args);
    ~Exception() override;

    const QString& Message() const { return FMessage; }
    void SetMessage(const QString& message);
    const char* what() const noexcept override { return FWhat.constData(); }

    virtual const char* ClassName() const { return "Exception"; }
    // True when the exception is of the named class or derives from it.
    virtual bool InheritsFrom(const char* className) const;
    [[noreturn]] virtual void Raise() const { throw *this; }
    virtual std::shared_ptr<Exception> Clone() const { return std::make_shared<Exception>(*this); }

    const std::shared_ptr<Exception>& InnerException() const { return FInner; }
    void SetInnerException(std::shared_ptr<Exception> inner) { FInner = std::move(inner); }
    // The innermost exception of the chain (this one when there is no inner).
    const Exception& BaseException() const;

    // The stack where the exception was made (never null for one made here).
    const std::shared_ptr<const TStackTrace>& StackTrace() const { return FStack; }

private:
    QString FMessage;
    std::shared_ptr<const TStackTrace> FStack;
    QByteArray FWhat;
    std::shared_ptr<Exception> FInner;
};

// Declares an exception class NAME deriving from BASE with the runtime's
// class name, raise and clone support.
#define HB_DECLARE_EXCEPTION(NAME, BASE)                                                     \
    class NAME : public BASE {                                                               \
    public:                                                                                  \
        using BASE::BASE;                                                                    \
        NAME() = default;                                                                    \
        const char* ClassName() const override { return #NAME; }                             \
        bool InheritsFrom(const char* className) const override {                            \
            return qstrcmp(className, #NAME) == 0 || BASE::InheritsFrom(className);          \
        }                                                                                    \
        [[noreturn]] void Raise() const override { throw *this; }                            \
        std::shared_ptr<Exception> Clone() const override { return std::make_shared<NAME>(*this); } \
    };

// Silent exception: ends an operation without a message.
HB_DECLARE_EXCEPTION(EAbort, Exception)
HB_DECLARE_EXCEPTION(EConvertError, Exception)
HB_DECLARE_EXCEPTION(EVariantError, Exception)
HB_DECLARE_EXCEPTION(EVariantTypeCastError, EVariantError)
HB_DECLARE_EXCEPTION(EListError, Exception)
HB_DECLARE_EXCEPTION(EStringListError, Exception)
HB_DECLARE_EXCEPTION(EStreamError, Exception)
HB_DECLARE_EXCEPTION(EReadError, EStreamError)
HB_DECLARE_EXCEPTION(EWriteError, EStreamError)
HB_DECLARE_EXCEPTION(EFileStreamError, EStreamError)
HB_DECLARE_EXCEPTION(EFCreateError, EFileStreamError)
HB_DECLARE_EXCEPTION(EFOpenError, EFileStreamError)
HB_DECLARE_EXCEPTION(EArgumentException, Exception)
HB_DECLARE_EXCEPTION(EArgumentOutOfRangeException, EArgumentException)
HB_DECLARE_EXCEPTION(EArgumentNilException, EArgumentException)
HB_DECLARE_EXCEPTION(EInvalidOperation, Exception)
HB_DECLARE_EXCEPTION(EInvalidCast, Exception)
HB_DECLARE_EXCEPTION(EInvalidPointer, Exception)
HB_DECLARE_EXCEPTION(ENotSupportedException, Exception)
HB_DECLARE_EXCEPTION(ENotImplemented, Exception)
HB_DECLARE_EXCEPTION(EIntError, Exception)
HB_DECLARE_EXCEPTION(EDivByZero, EIntError)
HB_DECLARE_EXCEPTION(ERangeError, EIntError)
HB_DECLARE_EXCEPTION(EIntOverflow, EIntError)
HB_DECLARE_EXCEPTION(EMathError, Exception)
HB_DECLARE_EXCEPTION(EZeroDivide, EMathError)
HB_DECLARE_EXCEPTION(EOverflow, EMathError)
HB_DECLARE_EXCEPTION(EInvalidOp, EMathError)
HB_DECLARE_EXCEPTION(EInOutError, Exception)
HB_DECLARE_EXCEPTION(EFileNotFoundException, EInOutError)
HB_DECLARE_EXCEPTION(EDirectoryNotFoundException, EInOutError)
HB_DECLARE_EXCEPTION(EPathTooLongException, EInOutError)
HB_DECLARE_EXCEPTION(EComponentError, Exception)
HB_DECLARE_EXCEPTION(EClassNotFound, Exception)
HB_DECLARE_EXCEPTION(EIniFileException, Exception)
HB_DECLARE_EXCEPTION(EOSError, Exception)

// Throws the exception an object stands for (keeps its dynamic class).
[[noreturn]] inline void Raise(const Exception& e) { e.Raise(); }

// Turns whatever was thrown into an Exception object (std exceptions become
// plain Exception with their what() text).
std::shared_ptr<Exception> CaptureException(std::exception_ptr p);
