#pragma once
// The application's handler of unhandled exceptions (THbExceptionControl)
// and its report dialog (TFExceptionDlg "Obsługa błędów").
//
// For each exception the control chooses the plain message box, the report
// dialog or nothing. A report names the exception, the start and report
// times, the open windows, where the exception was raised and its call stack
// (the stack its Exception keeps, StackTrace.h); it is appended to the log
// file, a picture of the whole desktop is saved beside it, and the user may
// copy the report or send it: through the desktop's mail program
// (xdg-email) or straight to an SMTP server (platform/os/SmtpCli.h).
//
// Install it with Enable (or AutoEnable) on the program's THbApplication.
//
// Ownership: the control owns its screenshot options and its SMTP client.
// A report dialog frees itself when it closes; the control closes and frees
// the dialogs still open when it dies. User-interface thread only.

#include "framework/ui/HbForms.h"
#include "platform/os/SmtpCli.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtti/Classes.h"
#include <QList>
#include <QPointer>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

class QAction;
class QImage;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QFrame;
class QRect;
class TFExceptionDlg;

enum THbExceptionAction { eaNone, eaStandard, eaExtended };
enum THbExceptionSendKind { skMailApi, skSMTP };
enum THbExceptionScreenShotFileFormat { ssffJpg, ssffPng };

// AException is nullptr for a report without an exception.
using TOnClassifyException = std::function<void(TObject* sender, const std::exception& e, THbExceptionAction& action)>;
using TOnGetExceptMessage = std::function<void(TObject* sender, const std::exception* e, QString& message)>;
// A new report dialog, with the control that made it.
using THbExceptionDialogEvent = std::function<void(TObject* sender, TFExceptionDlg* form)>;

class THbExceptionScreenShotOptions : public TPersistent {
    HB_CLASS(THbExceptionScreenShotOptions, TPersistent)
public:
    bool Active() const { return FActive; }
    void SetActive(bool v) { FActive = v; }
    // True only when Active and the stored value are both true.
    bool AttachToMessage() const { return FActive && FAttachToMessage; }
    void SetAttachToMessage(bool v) { FAttachToMessage = v; }
    // A stored option only: the picture's extension follows FileFormat.
    const QString& FileCustomExtension() const { return FFileCustomExtension; }
    void SetFileCustomExtension(const QString& v) { FFileCustomExtension = v; }
    THbExceptionScreenShotFileFormat FileFormat() const { return FFileFormat; }
    void SetFileFormat(THbExceptionScreenShotFileFormat v) { FFileFormat = v; }
    int ImageQuality() const { return FImageQuality; }
    // 1 to 100; else HbException, the value kept.
    void SetImageQuality(int v);
    const QString& SavePath() const { return FSavePath; }
    void SetSavePath(const QString& v) { FSavePath = v; }

    // ".jpg" or ".png".
    QString FileExtension() const;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    bool FActive = true;
    bool FAttachToMessage = true;
    QString FFileCustomExtension;
    THbExceptionScreenShotFileFormat FFileFormat = ssffJpg;
    int FImageQuality = 50;
    QString FSavePath;
};

class THbExceptionControl : public TComponent {
    HB_CLASS(THbExceptionControl, TComponent)
public:
    explicit THbExceptionControl(TComponent* owner = nullptr);
    ~THbExceptionControl() override;

    // ---- published
    bool AutoEnable() const { return FAutoEnable; }
    // A new value calls Enable (true) or Disable (false).
    void SetAutoEnable(bool v);
    TOnClassifyException ClassifyException;
    const QString& EmailAddress() const { return FEmailAddress; }
    void SetEmailAddress(const QString& v) { FEmailAddress = v; }
    TOnGetExceptMessage GetAdditionalInfo;
    TOnGetExceptMessage GetExceptMessage;
    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int v) { FHelpContext = v; }
    const QString& LogFileName() const { return FLogFileName; }
    void SetLogFileName(const QString& v) { FLogFileName = v; }
    THbExceptionDialogEvent OnExceptionDialogCreated;
    THbExceptionScreenShotOptions* ScreenShotsOptions() const { return FScreenShotsOptions.get(); }
    // Copies the given options into the owned ones.
    void SetScreenShotsOptions(const THbExceptionScreenShotOptions* v);
    THbExceptionSendKind SendKind() const { return FSendKind; }
    void SetSendKind(THbExceptionSendKind v) { FSendKind = v; }
    bool ShowDouble() const { return FShowDouble; }
    void SetShowDouble(bool v) { FShowDouble = v; }
    const QString& SMTPFromAddress() const { return FSMTPFromAddress; }
    void SetSMTPFromAddress(const QString& v) { FSMTPFromAddress = v; }
    // Seconds; negative: no limit; 0: the transfer stops once connected.
    int SMTPMaxSendTime() const { return FSMTPMaxSendTime; }
    void SetSMTPMaxSendTime(int v) { FSMTPMaxSendTime = v; }
    const QString& SMTPServerAddress() const { return FSMTPServerAddress; }
    void SetSMTPServerAddress(const QString& v) { FSMTPServerAddress = v; }
    TSmtpAuthType SMTPServerAuthType() const { return FSMTPServerAuthType; }
    void SetSMTPServerAuthType(TSmtpAuthType v) { FSMTPServerAuthType = v; }
    const QString& SMTPServerPort() const { return FSMTPServerPort; }
    void SetSMTPServerPort(const QString& v) { FSMTPServerPort = v; }
    const QString& SMTPUserName() const { return FSMTPUserName; }
    void SetSMTPUserName(const QString& v) { FSMTPUserName = v; }
    // Never streamed, logged or written into a report.
    const QString& SMTPUserPassword() const { return FSMTPUserPassword; }
    void SetSMTPUserPassword(const QString& v) { FSMTPUserPassword = v; }
    const QString& UserName() const { return FUserName; }
    void SetUserName(const QString& v) { FUserName = v; }

    // ---- public
    bool SMTPSending() const { return FSMTPSending; }
    TDateTime StartTime() const { return FStartTime; }
    // Trusted besides the system's authorities when the SMTP server shows a
    // certificate of its own (a company's authority).
    const QString& SMTPCAFile() const { return FSMTPCAFile; }
    void SetSMTPCAFile(const QString& v) { FSMTPCAFile = v; }
    // The picture of the last report, or why there is none.
    const QString& ScreenFileName() const { return FScreenFileName; }
    bool ScreenFileNameTemp() const { return FScreenFileNameTemp; }
    bool Terminating() const { return FTerminating; }
    int FormCount() const;

    // Installs the control's handler on the application (the one found is
    // remembered) / puts the remembered one back. Nothing while designed.
    void Enable();
    void Disable();

    THbExceptionAction ExceptionShowKind(const std::exception& e);
    // As an exception that escaped an event handler.
    void RunOnException(const std::exception& e);
    // The report dialog (e may be nullptr: a report without an exception).
    void ShowException(const std::exception* e);
    // The report into the log and, when the options are active, a picture.
    void SaveToLog(const std::exception* e, const QString& addMessage);
    void SendReport(const QString& message, const QString& screenFileName);
    // A report listing the mail settings ("exist" or "none" for the password).
    void SendTest();

    // The report's lines.
    void CreateReport(const std::exception* e, QStringList& lines, const QString& addMessage, bool saveLog,
                      bool screenShot);
    // Saves a picture of the desktop: its file name, or the message why none
    // was taken. A picture that cannot be saved in SavePath goes to the
    // temporary folder (ScreenFileNameTemp); failing there too raises.
    QString TakeScreenShot(TDateTime reportTime = TDateTime());

    // The whole desktop from its top-left corner: each screen's picture at
    // its place in the virtual desktop.
    static QImage ComposeScreens(const QList<QPair<QRect, QImage>>& screens);

protected:
    // Creates the report dialog; overridable.
    virtual TFExceptionDlg* CreateExceptionDialog();

private:
    void HandleApplicationException(QObject* sender, const std::exception& e);
    void SaveReportToLog(const QStringList& lines);
    void SendByMailApi(const QString& message, const QString& screenFileName);
    void SendBySmtp(const QString& message, const QString& screenFileName);
    void PrepareSmtpClient();
    QStringList ReportLocation(const std::exception& e) const;

    bool FAutoEnable = false;
    QString FEmailAddress;
    int FHelpContext = 0;
    QString FLogFileName;
    std::unique_ptr<THbExceptionScreenShotOptions> FScreenShotsOptions;
    THbExceptionSendKind FSendKind = skMailApi;
    bool FShowDouble = false;
    QString FSMTPFromAddress;
    int FSMTPMaxSendTime = 120;
    QString FSMTPServerAddress;
    TSmtpAuthType FSMTPServerAuthType = smtpAuthAutoSelect;
    QString FSMTPServerPort = QStringLiteral("smtp");
    QString FSMTPUserName;
    QString FSMTPUserPassword;
    QString FUserName;
    QString FSMTPCAFile;

    bool FSMTPSending = false;
    TDateTime FStartTime;
    mutable std::mutex FCritSection;  // guards FFormCount
    std::function<void(QObject*, const std::exception&)> FExceptionEvent;
    bool FEnabled = false;
    int FFormCount = 0;
    std::unique_ptr<TSyncSmtpCli> FSMTPClient;
    QString FScreenFileName;
    bool FTerminating = false;
    bool FScreenFileNameTemp = false;
    TDateTime FReportTime;
    QList<QPointer<TFExceptionDlg>> FDialogs;
};

// "Obsługa błędów": the report, Kopiuj, Wyślij, OK; Esc closes it.
class TFExceptionDlg : public THbForm {
    Q_OBJECT
public:
    explicit TFExceptionDlg(QWidget* parent = nullptr);
    ~TFExceptionDlg() override;

    THbExceptionControl* ExceptionControl() const { return FExceptionControl; }
    void SetExceptionControl(THbExceptionControl* c) { FExceptionControl = c; }
    // The picture this dialog's report took, deleted on close when it lies
    // in the temporary folder.
    void SetScreenFile(const QString& fileName, bool temporary);

    QLabel* Label1;
    QPlainTextEdit* MDesc;
    QPushButton* bOK;
    QPushButton* BCopy;
    QPushButton* BSend;
    QFrame* PSending;
    QAction* AClose;

    void SendClick();
    void CopyClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    THbExceptionControl* FExceptionControl = nullptr;
    QString FScreenFile;
    bool FScreenFileTemp = false;
};

void RegisterHbErrorFormTypes();
