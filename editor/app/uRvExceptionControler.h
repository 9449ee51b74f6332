#pragma once
// How an exception that escapes an event handler reaches the user: the
// editor's controller hands it to its exception control (error box, a
// report appended to the log file, a text picture of the screen beside it),
// and the application's decorator shows a plain explanation for a lost
// connection to the database server instead.
//
// Ownership: the editor's controller owns its exception control; the
// decorator holds the controller it wraps by reference count.

#include "framework/HbBoundObject.h"
#include "textui/App.h"

#include <QString>

// The log file and screen pictures of exceptions.
class TRvExceptionControl {
public:
    // The defaults when no settings are stored: the suite's log folder
    // (AppLogFolder), the screen pictures in its "Rv" folder.
    static QString DomyslnyLog();
    static QString DomyslneZrzuty();

    // Paths with their macros resolved; the folders are made when missing.
    TRvExceptionControl(const QString& logFileName, const QString& screenShotsPath);
    const QString& LogFileName() const { return FLogFileName; }
    const QString& ScreenShotsPath() const { return FScreenShotsPath; }

    // The report: the time, the exception's class and message, and the name
    // of the screen picture. Failures to write are not reported again.
    void ShowException(const std::exception& e);
    // The screen as text, one line per row.
    static QString ScreenText();

private:
    QString FLogFileName;
    QString FScreenShotsPath;
};

class TRvExceptionControler : public TInterfacedObject, public virtual tv::ITvExceptionControler {
    HB_CLASS(TRvExceptionControler, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    ~TRvExceptionControler() override;
    // Prepares the exception control once.
    void Prepare() override;
    void HandleException(const std::exception& e) override;
    TRvExceptionControl* Control() const { return FControl.get(); }

private:
    std::unique_ptr<TRvExceptionControl> FControl;
};

// The Firebird client's network error.
inline constexpr int64_t RvFirebirdNetworkError = 335544721;

// An error of the Firebird client with its status code, as the data access
// carries it under its own error (EDatabaseError) as the base exception.
class EIBNativeException : public Exception {
public:
    EIBNativeException(const QString& message, int64_t errorCode) : Exception(message), FErrorCode(errorCode) {}
    const char* ClassName() const override { return "EIBNativeException"; }
    bool InheritsFrom(const char* className) const override
    {
        return qstrcmp(className, "EIBNativeException") == 0 || Exception::InheritsFrom(className);
    }
    [[noreturn]] void Raise() const override { throw *this; }
    std::shared_ptr<Exception> Clone() const override { return std::make_shared<EIBNativeException>(*this); }
    int64_t ErrorCode() const { return FErrorCode; }

private:
    int64_t FErrorCode;
};

class TRvAppExceptionControler : public TInterfacedObject, public virtual tv::ITvExceptionControler {
    HB_CLASS(TRvAppExceptionControler, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TRvAppExceptionControler(IPtr<tv::ITvExceptionControler> standard) : FStandardControler(std::move(standard)) {}
    void Prepare() override;
    void HandleException(const std::exception& e) override;
    const IPtr<tv::ITvExceptionControler>& StandardControler() const { return FStandardControler; }

    // True for a data-access error whose base error is Firebird's network error.
    static bool UtrataPolaczenia(const std::exception& e);

private:
    IPtr<tv::ITvExceptionControler> FStandardControler;
};
