#pragma once
// The framework's exception classes.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Variant.h"
#include <initializer_list>
#include <memory>

// The framework's own errors. Create/CreateFmt return the exception to raise:
// of the class asked for, or, with a field name, an HbFieldExceptionDecorator
// whose message is the field name and whose inner exception carries the error.
// The system's text for an export file that cannot be created (a grid's
// export, a report's export), in place of the file system's own.
inline const QString HbExportFileCreateError = QStringLiteral(
    "Wystąpił błąd podczas tworzenia pliku eksportu. Sprawdź czy plik nie jest używany przez inną aplikację.");

class HbException : public Exception {
public:
    using Exception::Exception;
    HbException() = default;
    const char* ClassName() const override { return "HbException"; }
    bool InheritsFrom(const char* className) const override
    {
        return qstrcmp(className, "HbException") == 0 || Exception::InheritsFrom(className);
    }
    [[noreturn]] void Raise() const override { throw *this; }
    std::shared_ptr<Exception> Clone() const override { return std::make_shared<HbException>(*this); }

    template <class E = HbException>
    static std::shared_ptr<Exception> Create(const QString& message, const QString& fieldName = QString());
    template <class E = HbException>
    static std::shared_ptr<Exception> CreateFmt(const QString& message, std::initializer_list<Variant> args,
                                                const QString& fieldName = QString());
};

// Wraps an error that belongs to a named field: the message is the field name,
// the inner exception carries the error.
class HbFieldExceptionDecorator : public HbException {
public:
    HbFieldExceptionDecorator() = default;
    HbFieldExceptionDecorator(std::shared_ptr<Exception> inner, const QString& fieldName) : HbException(fieldName)
    {
        SetInnerException(std::move(inner));
    }
    const char* ClassName() const override { return "HbFieldExceptionDecorator"; }
    bool InheritsFrom(const char* className) const override
    {
        return qstrcmp(className, "HbFieldExceptionDecorator") == 0 || HbException::InheritsFrom(className);
    }
    [[noreturn]] void Raise() const override { throw *this; }
    std::shared_ptr<Exception> Clone() const override { return std::make_shared<HbFieldExceptionDecorator>(*this); }
    const QString& FieldName() const { return Message(); }
};

HB_DECLARE_EXCEPTION(HbConvertError, HbException)

template <class E>
std::shared_ptr<Exception> HbException::Create(const QString& message, const QString& fieldName)
{
    auto e = std::make_shared<E>(message);
    if (fieldName.isEmpty())
        return e;
    return std::make_shared<HbFieldExceptionDecorator>(e, fieldName);
}

template <class E>
std::shared_ptr<Exception> HbException::CreateFmt(const QString& message, std::initializer_list<Variant> args,
                                                  const QString& fieldName)
{
    return Create<E>(QString(Exception(message, args).Message()), fieldName);
}

// Raises what HbException::Create<E> makes.
template <class E = HbException>
[[noreturn]] void HbRaise(const QString& message, const QString& fieldName = QString())
{
    HbException::Create<E>(message, fieldName)->Raise();
}
