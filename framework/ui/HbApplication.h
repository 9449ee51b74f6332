#pragma once
// The application object of the windowed programs. An exception that
// escapes an event handler (a slot, a timer, any event a widget handles)
// ends there and goes to the application's exception handler: the installed
// one when there is one, else the plain message box (ShowException). EAbort
// ends an operation silently.
//
// The handler is a slot the program (or THbExceptionControl's Enable and
// Disable) reads, saves, replaces and restores. The object is the program's
// QApplication; one per process.

#include <QApplication>
#include <exception>
#include <functional>

class THbApplication : public QApplication {
    Q_OBJECT
public:
    // sender: the object whose event handler raised.
    using TExceptionEvent = std::function<void(QObject* sender, const std::exception& e)>;

    THbApplication(int& argc, char** argv);
    ~THbApplication() override;

    // The running application object, or nullptr (another QApplication or none).
    static THbApplication* Instance();

    const TExceptionEvent& OnException() const { return FOnException; }
    void SetOnException(TExceptionEvent handler) { FOnException = std::move(handler); }

    // The program's main window (none until the program names it).
    QWidget* MainForm() const { return FMainForm; }
    void SetMainForm(QWidget* form) { FMainForm = form; }

    bool notify(QObject* receiver, QEvent* event) override;

    // Hands the exception being handled (call inside a catch) to the handler.
    void HandleException(QObject* sender);
    // Hands an exception to the handler.
    void HandleException(QObject* sender, const std::exception& e);
    // The platform's message box: the message (a full stop added when its
    // last character sorts after ".", as letters and digits do) under the
    // program's title, with the error icon. EAbort shows nothing.
    static void ShowException(const std::exception& e);
    // Ends the program's event loop.
    void Terminate();

    // The runtime's class name of an exception (the C++ one for others).
    static QString ExceptionClassName(const std::exception& e);
    // Its message (what() for others).
    static QString ExceptionMessage(const std::exception& e);

private:
    TExceptionEvent FOnException;
    QWidget* FMainForm = nullptr;
};
