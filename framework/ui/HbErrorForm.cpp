/*
 * Turns an uncaught exception into a plain message, a detailed report dialog, or nothing. While
 * enabled, the control stands in as the application's exception handler, classifies each
 * exception, and for the detailed kind builds a text report, appends it to the log and takes a
 * screenshot. The dialog shows that text and hands it back to the control when the user sends it,
 * either through the desktop's mail program or over SMTP. The control holds the state that reports
 * share: the count of open reports, the last screenshot's name and whether that file is temporary.
 * The dialog deletes a temporary screenshot when it closes, so sending has to happen before that.
 */
#include "framework/ui/HbErrorForm.h"

#include "framework/HbExcept.h"
#include "framework/ui/HbApplication.h"
#include "framework/ui/HbDialogs.h"
#include "platform/rtl/AnsiCodePage.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StackTrace.h"
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScreen>
#include <QShowEvent>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QtEndian>

namespace {

// The dialog's and the control's own texts.
const char* const SCaption = "Obsługa błędów";
const char* const SLabel = "Wystąpił nieoczekiwany błąd. Poniżej znajduje się jego opis. Proszę o jak najszybsze "
                           "przekazanie tego opisu producentowi oprogramowania.";
const char* const SCopyHint = "Skopiowanie treści błędu do schowka systemowego";
const char* const SSendHint = "Wysłanie do producenta programu e-maila z powiadomieniem o błędzie";
const char* const SSending = "Trwa wysyłanie raportu...";
const char* const SCloseHint = "Zamknięcie okna błędu";
const char* const SDoubleError = "Wystąpił podwójny błąd. Zakończyć aplikację?";
const char* const SStartTime = "Czas uruchomienia aplikacji: ";
const char* const SReportTime = "Czas: ";
const char* const SActiveForm = "Okno: ";
const char* const SOpenForms = "Lista otwartych okienek: ";
// The placeholders of the format texts are filled by position, so a translation must keep their
// number, order and type: here class name, object name and window title, in CreateReport.
const char* const SMdiChild = "Klasa: %s, nazwa: %s, tytuł: %s";
const char* const SCallStack = "Lista wywołań:";
// ReportLocation uses this one when file and line are known, and the next one when there is only
// an address.
const char* const SLocationLine = "Exception %s in %s, line %d of %s";
const char* const SLocationAddress = "Exception %s at %s";
const char* const SLogHeader = "Błąd. Data: %s Czas: %s ";
const char* const SLogUser = "Użytkownik: %s ";
const char* const SNoScreenFolder = "Nie znaleziono katalogu do zapisu zrzutu ekranu: %s";
const char* const SBadImageQuality =
    "Nieprawidłowa wartość dla własności ImageQuality. Wartość musi mieścić się w zakresie od 1 do 100.";
const char* const SSubject = "Raport błędu: ";
const char* const SAttachment = "Załącznik: ";
const char* const SSendFailed =
    "Podczas wysyłania raportu błędu wystąpił błąd:\r%s\r\rRaportu nie wysłano. Skontaktuj się z administratorem systemu.";
const char* const SNotCompleted = "\rTransmisja raportu błędu nie została poprawnie zakończona.";
const char* const SSmtpConnect = "Podczas łączenia z serwerem SMTP wystąpił błąd:\r";
const char* const SSmtpTalk = "Podczas komunikacji z serwerem SMTP wystąpił błąd:\r";
const char* const SSmtpData = "Podczas przesyłania danych do serwera SMTP wystąpił błąd:\r";
const char* const SSmtpQuit = "Podczas zamykania połączenia z serwerem SMTP wystąpił błąd:\r";
const char* const SSmtpAuth = "Podczas autoryzacji z serwerem SMTP wystąpił błąd:\r";
const char* const SNoMailProgram = "W systemie nie znaleziono modułu obsługującego interfejs MAPI.";
const char* const SCramSha1 = "Rodzaj uwierzytelniania Cram SHA1 nie jest obsługiwany. Wybierz inny rodzaj uwierzytelniania.";

// The texts hold Polish letters as UTF-8 bytes, so they go through this conversion and not through
// a Latin-1 one.
QString T(const char* s) { return QString::fromUtf8(s); }

// Order matters: SendTest looks a name up by the enum's numeric value, and the registration at the
// end uses the same list.
const QStringList& SendKindNames()
{
    static const QStringList n{QStringLiteral("skMailApi"), QStringLiteral("skSMTP")};
    return n;
}

// Indexed by the numeric value of TSmtpAuthType, so the order must follow that enum.
const QStringList& AuthTypeNames()
{
    static const QStringList n{QStringLiteral("smtpAuthNone"),     QStringLiteral("smtpAuthPlain"),
                               QStringLiteral("smtpAuthLogin"),    QStringLiteral("smtpAuthCramMD5"),
                               QStringLiteral("smtpAuthCramSha1"), QStringLiteral("smtpAuthNtlm"),
                               QStringLiteral("smtpAuthAutoSelect")};
    return n;
}

// In this format mm is the month and nn the minutes.
QString Stamp(TDateTime t) { return FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), t); }

// A frame of the exception's own making: a constructor of one of its
// classes ("E::E(...)", an inherited "E::Base(...)", or an inlined "E").
bool IsOwnConstructor(const Exception& e, const QString& function)
{
    // Captures the last class name and the function name before the bracket: "N::E::E(int)" gives
    // E and E. Both must be classes the exception inherits from, so an ordinary method such as
    // "Loader::Read(" does not match.
    static const QRegularExpression ctor(QStringLiteral("^(?:\\w+::)*(\\w+)::(\\w+)\\("));
    static const QRegularExpression bare(QStringLiteral("^\\w+$"));
    if (const QRegularExpressionMatch m = ctor.match(function); m.hasMatch())
        return e.InheritsFrom(m.captured(1).toLatin1().constData()) && e.InheritsFrom(m.captured(2).toLatin1().constData());
    return bare.match(function).hasMatch() && e.InheritsFrom(function.toLatin1().constData());
}

// The frames from the throw on: the constructors of the exception, where the
// stack was taken, are left out.
QList<TStackTrace::TFrame> ThrowFrames(const Exception& e)
{
    QList<TStackTrace::TFrame> frames;
    if (!e.StackTrace())
        return frames;
    frames = e.StackTrace()->Resolve();
    // Stops at the first frame that is not a constructor of the exception, so a similar frame
    // deeper in the stack stays. The list may end up empty, and callers check for that.
    while (!frames.isEmpty() && IsOwnConstructor(e, frames.first().Function))
        frames.removeFirst();
    return frames;
}

// Hexadecimal, padded to at least eight digits: 0x4f2a gives "[00004F2A]". Longer addresses are
// written in full.
QString AddressText(uintptr_t a) { return QStringLiteral("[%1]").arg(quint64(a), 8, 16, QChar(u'0')).toUpper(); }

QString FrameLine(const TStackTrace::TFrame& f)
{
    QString line = AddressText(f.Address);
    if (!f.Function.isEmpty())
        line += u' ' + f.Function;
    if (!f.File.isEmpty())
        line += QStringLiteral(" (Line %1, \"%2\")").arg(f.Line).arg(QFileInfo(f.File).fileName());
    return line;
}

struct TVersionInfo {
    QString CompanyName;
    QString ProductName;
    QString Values;  // "name=value" lines
};

// The program's version values: a Linux program has no version resource, so
// they are what the program declared of itself to Qt; none when it declared
// no version.
TVersionInfo VersionInfo()
{
    TVersionInfo v;
    // Without a version the product name stays empty too: the mail subject then ends after its
    // fixed text, and the report body gets no version lines.
    if (QCoreApplication::applicationVersion().isEmpty())
        return v;
    v.CompanyName = QCoreApplication::organizationName();
    v.ProductName = QGuiApplication::applicationDisplayName();
    QStringList lines;
    if (!v.CompanyName.isEmpty())
        lines << QStringLiteral("CompanyName=") + v.CompanyName;
    lines << QStringLiteral("ProductName=") + v.ProductName;
    lines << QStringLiteral("ProductVersion=") + QCoreApplication::applicationVersion();
    v.Values = lines.join(QStringLiteral("\r\n"));
    return v;
}

QStringList SplitLines(const QString& text)
{
    QString t = text;
    // CRLF is replaced first; otherwise it would count as two line ends. One trailing empty line
    // is dropped: "a\r\nb\r\n" gives two lines, "a\n\n" gives "a" and an empty line, and empty
    // text gives none.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    QStringList lines = t.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// ---------------------------------------------------------------- the report mail

// RFC 2047 encoded words (Q, windows-1250), the header folded at 80 columns.
QByteArray EncodedWords(const QString& text, int firstLineUsed)
{
    const QByteArray bytes = StringToAnsi(text);
    bool plain = true;
    for (char c : bytes)
        if (uchar(c) < 0x20 || uchar(c) > 0x7E)
            plain = false;
    // Plain ASCII goes out as it is, unfolded. Text that contains "=?" is encoded even so, because
    // a mail reader could take it for an encoded word.
    if (plain && !bytes.contains("=?"))
        return bytes;
    static const QByteArray open = "=?windows-1250?Q?";
    static const QByteArray close = "?=";
    QByteArray out;
    QByteArray word;
    int used = firstLineUsed;
    auto flush = [&] {
        if (word.isEmpty())
            return;
        out += open + word + close;
        used += int(open.size() + word.size() + close.size());
        word.clear();
    };
    for (char c : bytes) {
        const uchar u = uchar(c);
        QByteArray piece;
        if (u == ' ')
            piece = "_";
        else if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '!' || u == '*'
                 || u == '+' || u == '-' || u == '/')
            piece = QByteArray(1, c);
        else
            piece = '=' + QByteArray::number(u, 16).toUpper().rightJustified(2, '0');
        // a word is at most 75 long and its line at most 80
        const int wordLen = int(open.size() + word.size() + piece.size() + close.size());
        // The frame of a word takes 19 characters, which leaves 56 for its content. After
        // "Subject: " the line limit is the tighter one: 9 + 19 + 52 = 80, so the first word holds
        // 52. A piece such as "=B3" is added whole and never split between two words. The
        // continuation line starts with one space, hence used = 1.
        if (wordLen > 75 || used + wordLen > 80) {
            flush();
            out += "\r\n ";
            used = 1;
        }
        word += piece;
    }
    flush();
    return out;
}

// Quoted-printable of windows-1250 text, CRLF line ends, lines at most 76.
QByteArray QuotedPrintable1250(const QString& text)
{
    QByteArray out;
    const QStringList lines = SplitLines(text);
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray b = StringToAnsi(lines[i]);
        int col = 0;
        for (int k = 0; k < b.size(); ++k) {
            const uchar u = uchar(b[k]);
            const bool last = k == b.size() - 1;
            QByteArray piece;
            // A space or tab at the end of a line is written as "=20" or "=09", since mail
            // transport may strip trailing blanks. The equals sign is the escape character and is
            // itself written as "=3D".
            if ((u >= 33 && u <= 126 && u != '=') || ((u == ' ' || u == '\t') && !last))
                piece = QByteArray(1, char(u));
            else
                piece = '=' + QByteArray::number(u, 16).toUpper().rightJustified(2, '0');
            // Content stops at 75 columns, so the "=" of the soft line break is at most the 76th.
            // The check runs before the piece is added, so an escape is not cut in two.
            if (col + piece.size() > 75) {
                out += "=\r\n";
                col = 0;
            }
            out += piece;
            col += int(piece.size());
        }
        out += "\r\n";
    }
    return out;
}

QByteArray Base64Lines(const QByteArray& data)
{
    const QByteArray b = data.toBase64();
    QByteArray out;
    // 76 characters of base64 carry 57 bytes; the last line may be shorter.
    for (qsizetype i = 0; i < b.size(); i += 76)
        out += b.mid(i, 76) + "\r\n";
    return out;
}

QByteArray FileNameParameter(const QString& name)
{
    bool ascii = true;
    for (QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E || c == u'"' || c == u'\\')
            ascii = false;
    if (ascii)
        return "filename=\"" + name.toLatin1() + '"';
    // Names with a quote, a backslash, a control character or a non-ASCII letter use the extended
    // form, percent-encoded UTF-8, because the quoted form above does no escaping.
    return "filename*=utf-8''" + name.toUtf8().toPercentEncoding();
}

// Builds the whole message, headers and body, with CRLF line ends. The sender must arrive already
// encoded, as SendBySmtp prepares it; only the subject is encoded here. Without an attachment the
// mail is a single text part, otherwise multipart/mixed. An attachment that cannot be opened
// throws EFOpenError, which SendReport shows to the user.
QByteArray ReportMail(const QString& from, const QString& to, const QString& subject, const QString& body,
                      const QString& attachment)
{
    QByteArray m;
    m += "From: " + from.toUtf8() + "\r\n";
    m += "To: " + to.toUtf8() + "\r\n";
    m += "Subject: " + EncodedWords(subject, 9) + "\r\n";
    // The C locale gives the English day and month names that mail headers require, whatever the
    // user's language.
    m += "Date: " + QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")).toLatin1();
    const int off = QDateTime::currentDateTime().offsetFromUtc() / 60;
    // The sign is written apart from the absolute value: 120 minutes give "+0200", -210 give
    // "-0330".
    m += QStringLiteral("%1%2%3").arg(off < 0 ? u'-' : u'+').arg(qAbs(off) / 60, 2, 10, QChar(u'0')).arg(qAbs(off) % 60, 2, 10, QChar(u'0')).toLatin1() + "\r\n";
    m += "MIME-Version: 1.0\r\n";
    const QByteArray textPart = "Content-Type: text/plain; charset=windows-1250\r\n"
                                "Content-Transfer-Encoding: quoted-printable\r\n\r\n"
                                + QuotedPrintable1250(body);
    if (attachment.isEmpty()) {
        m += textPart;
        return m;
    }
    QFile f(attachment);
    if (!f.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%s\". %s"), {attachment, f.errorString()});
    const QByteArray data = f.readAll();
    // A boundary must not occur inside the parts. In quoted-printable an "=" is followed by hex
    // digits or a line end, and base64 has no underscore, so "=_" cannot appear in either.
    const QByteArray boundary = "=_report_" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    const QString suffix = QFileInfo(attachment).suffix().toLower();
    const QByteArray type = suffix == QLatin1String("png")                                 ? "image/png"
                            : suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") ? "image/jpeg"
                                                                                                : "application/octet-stream";
    m += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    // The text part ends with a line end, even for an empty body, so the next boundary starts on
    // its own line.
    m += "--" + boundary + "\r\n" + textPart;
    m += "--" + boundary + "\r\n";
    m += "Content-Type: " + type + "\r\n";
    m += "Content-Transfer-Encoding: base64\r\n";
    m += "Content-Disposition: attachment; " + FileNameParameter(QFileInfo(attachment).fileName()) + "\r\n\r\n";
    m += Base64Lines(data);
    m += "--" + boundary + "--\r\n";
    return m;
}

// Takes what stands between the last "<" and the last ">"; without such a pair the whole trimmed
// text counts as the address.
QString BareAddress(const QString& mailbox)
{
    const qsizetype lt = mailbox.lastIndexOf(u'<');
    const qsizetype gt = mailbox.lastIndexOf(u'>');
    if (lt >= 0 && gt > lt)
        return mailbox.mid(lt + 1, gt - lt - 1).trimmed();
    return mailbox.trimmed();
}

// The body of a report mail: the message, the attachment line, the version values.
QString ReportBody(const QString& message, const QString& attachmentLine, const TVersionInfo& v)
{
    QStringList lines = SplitLines(message);
    if (!attachmentLine.isEmpty())
        lines << T(SAttachment) + attachmentLine;
    if (!v.Values.isEmpty())
        lines << SplitLines(v.Values);
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

// ---------------------------------------------------------------- screenshot options

void THbExceptionScreenShotOptions::SetImageQuality(int v)
{
    // A value out of range throws and leaves the old quality in place.
    if (v < 1 || v > 100)
        throw HbException(T(SBadImageQuality));
    FImageQuality = v;
}

QString THbExceptionScreenShotOptions::FileExtension() const
{
    // A format other than ssffPng gets the JPEG extension, matching the choice made when the
    // picture is saved in TakeScreenShot.
    return FFileFormat == ssffPng ? QStringLiteral(".png") : QStringLiteral(".jpg");
}

// Copies this object's options into the target; a target of another type is left to the base
// class.
void THbExceptionScreenShotOptions::AssignTo(TPersistent* dest) const
{
    auto* d = dynamic_cast<THbExceptionScreenShotOptions*>(dest);
    if (!d) {
        TPersistent::AssignTo(dest);
        return;
    }
    d->FActive = FActive;
    d->FAttachToMessage = FAttachToMessage;
    d->FFileCustomExtension = FFileCustomExtension;
    d->FFileFormat = FFileFormat;
    d->SetImageQuality(FImageQuality);
    d->FSavePath = FSavePath;
}

// ---------------------------------------------------------------- the control

THbExceptionControl::THbExceptionControl(TComponent* owner)
    : TComponent(owner), FScreenShotsOptions(std::make_unique<THbExceptionScreenShotOptions>()), FStartTime(Now())
{
}

// The handler goes first, because the application would otherwise keep a callback into a destroyed
// control. Dialogs that have already freed themselves are null in the list, and deleting null does
// nothing.
THbExceptionControl::~THbExceptionControl()
{
    Disable();
    for (const QPointer<TFExceptionDlg>& d : FDialogs)
        delete d.data();
}

void THbExceptionControl::SetAutoEnable(bool v)
{
    if (v == FAutoEnable)
        return;
    FAutoEnable = v;
    if (v)
        Enable();
    else
        Disable();
}

void THbExceptionControl::SetScreenShotsOptions(const THbExceptionScreenShotOptions* v)
{
    // The control keeps its own options object and copies the values; null changes nothing.
    if (v)
        FScreenShotsOptions->Assign(v);
}

int THbExceptionControl::FormCount() const
{
    std::lock_guard lock(FCritSection);
    return FFormCount;
}

void THbExceptionControl::Enable()
{
    if (HasState(csDesigning))
        return;
    THbApplication* app = THbApplication::Instance();
    if (!app)
        return;
    // The handler found here is kept so that Disable can put it back.
    FExceptionEvent = app->OnException();
    app->SetOnException([this](QObject* sender, const std::exception& e) { HandleApplicationException(sender, e); });
    FEnabled = true;
}

void THbExceptionControl::Disable()
{
    if (HasState(csDesigning))
        return;
    // Restores the saved handler, which may be empty. Without an application object there is
    // nothing to restore.
    if (THbApplication* app = THbApplication::Instance(); app && (FEnabled || FExceptionEvent))
        app->SetOnException(FExceptionEvent);
    FEnabled = false;
}

void THbExceptionControl::HandleApplicationException(QObject*, const std::exception& e) { RunOnException(e); }

// HbException and its descendants get the plain message; other exceptions, including those of the
// standard library, get the detailed report. ClassifyException runs last and can override either
// choice.
THbExceptionAction THbExceptionControl::ExceptionShowKind(const std::exception& e)
{
    THbExceptionAction action = eaExtended;
    if (auto* x = dynamic_cast<const Exception*>(&e); x && x->InheritsFrom("HbException"))
        action = eaStandard;
    if (ClassifyException)
        ClassifyException(this, e, action);
    return action;
}

// The exception ends here in each case: with eaNone it is dropped without message or log entry,
// and with eaStandard no report is written.
void THbExceptionControl::RunOnException(const std::exception& e)
{
    switch (ExceptionShowKind(e)) {
    case eaStandard:
        THbApplication::ShowException(e);
        break;
    case eaExtended:
        ShowException(&e);
        break;
    case eaNone:
        break;
    }
}

TFExceptionDlg* THbExceptionControl::CreateExceptionDialog()
{
    // The dialog has no parent. The event runs before the report text is filled in and before the
    // dialog is shown, so a handler can still adapt it.
    auto* d = new TFExceptionDlg();
    if (OnExceptionDialogCreated)
        OnExceptionDialogCreated(this, d);
    return d;
}

void THbExceptionControl::ShowException(const std::exception* e)
{
    // Once the user has chosen to quit, errors raised during shutdown are ignored.
    if (FTerminating)
        return;
    int count;
    {
        std::lock_guard lock(FCritSection);
        // The dialog below runs its own event loop, so another exception can arrive while it is
        // open; that one sees a count of 2. The value is copied under the lock, and later
        // decisions use the copy.
        count = ++FFormCount;
    }
    // Lowers the count on every way out: the early return, the normal end and an exception.
    struct TCountDown {
        THbExceptionControl* c;
        ~TCountDown()
        {
            std::lock_guard lock(c->FCritSection);
            if (c->FFormCount > 0)
                --c->FFormCount;
        }
    } countDown{this};

    // Asked only for a second report opened over another one, and only while ShowDouble is off.
    // Answering No goes on to show a further dialog.
    if (!FShowDouble && count > 1
        && MessageDlg(T(SDoubleError), mtError, {mbYes, mbNo}, mbYes) == mrYes) {
        // Set before quitting is requested, so that follow-up errors already meet the check at the
        // top.
        FTerminating = true;
        if (THbApplication* app = THbApplication::Instance())
            app->Terminate();
        else
            QCoreApplication::quit();
        return;
    }
    QPointer<TFExceptionDlg> dlg = CreateExceptionDialog();
    // Clears out the entries of dialogs closed since, so the list does not grow with each error.
    FDialogs.removeAll(nullptr);
    FDialogs << dlg;
    dlg->SetExceptionControl(this);
    dlg->setProperty("helpContext", FHelpContext);
    QStringList lines;
    // Only the first of several open reports takes a picture; a nested one would show the error
    // dialog itself, and it leaves the first report's file name in place.
    const bool shot = count == 1;
    CreateReport(e, lines, QString(), true, shot);
    dlg->MDesc->setUpdatesEnabled(false);
    dlg->MDesc->setPlainText(lines.join(u'\n'));
    dlg->MDesc->setUpdatesEnabled(true);
    if (shot)
        dlg->SetScreenFile(FScreenFileName, FScreenFileNameTemp);
    dlg->exec();  // frees itself when closed
}

QStringList THbExceptionControl::ReportLocation(const std::exception& e) const
{
    const QString cls = THbApplication::ExceptionClassName(e);
    auto* x = dynamic_cast<const Exception*>(&e);
    const QList<TStackTrace::TFrame> frames = x ? ThrowFrames(*x) : QList<TStackTrace::TFrame>();
    if (!frames.isEmpty() && !frames.first().File.isEmpty() && frames.first().Line > 0) {
        const TStackTrace::TFrame& f = frames.first();
        return {Format(T(SLocationLine), {cls, f.Function, f.Line, QFileInfo(f.File).fileName()})};
    }
    QString where = frames.isEmpty() ? AddressText(0) : AddressText(frames.first().Address);
    if (!frames.isEmpty() && !frames.first().Function.isEmpty())
        where += u' ' + frames.first().Function;
    return {Format(T(SLocationAddress), {cls, where})};
}

// Replaces the contents of lines with the report, section by section. The exception may be null:
// the location is then skipped and the call stack stays empty. GetExceptMessage can replace the
// message text, and GetAdditionalInfo can add a closing section.
void THbExceptionControl::CreateReport(const std::exception* e, QStringList& lines, const QString& addMessage,
                                       bool saveLog, bool screenShot)
{
    lines.clear();
    // 1. the message
    QString message;
    if (e)
        message = THbApplication::ExceptionClassName(*e) + QStringLiteral("\n--\n") + THbApplication::ExceptionMessage(*e);
    if (GetExceptMessage)
        GetExceptMessage(this, e, message);
    if (!message.isEmpty())
        lines = SplitLines(message);
    // 2.-3. the times
    FReportTime = Now();
    // The start time is the moment this control was created. The report time is kept in a field,
    // so the screenshot's name carries the same time as the text.
    lines << T(SStartTime) + Stamp(FStartTime);
    lines << T(SReportTime) + Stamp(FReportTime);
    // 4. the active window
    if (QWidget* active = QApplication::activeWindow())
        lines << T(SActiveForm) + active->objectName();
    // 5. the windows of the main form
    lines << T(SOpenForms);
    // Child windows are listed only when the main form contains an MDI area, in the order they
    // were created.
    if (THbApplication* app = THbApplication::Instance(); app && app->MainForm())
        if (auto* mdi = app->MainForm()->findChild<QMdiArea*>())
            for (QMdiSubWindow* w : mdi->subWindowList(QMdiArea::CreationOrder)) {
                // A subwindow without an inner widget is described by itself, so there is no null
                // to read from.
                QWidget* child = w->widget() ? w->widget() : w;
                lines << Format(T(SMdiChild), {QString::fromLatin1(child->metaObject()->className()),
                                               child->objectName(), w->windowTitle()});
            }
    // 6.-7.
    lines << addMessage;
    lines << QStringLiteral("--");
    // 8. where
    if (e) {
        lines << QString();
        lines << ReportLocation(*e);
    }
    // 9. the call stack
    lines << QString();
    lines << T(SCallStack);
    // The cast gives null both for a null pointer and for other exception types, so the heading
    // can stand without frames under it.
    if (auto* x = dynamic_cast<const Exception*>(e))
        for (const TStackTrace::TFrame& f : ThrowFrames(*x))
            lines << FrameLine(f);
    // 10.
    if (GetAdditionalInfo) {
        QString info;
        GetAdditionalInfo(this, e, info);
        if (!info.trimmed().isEmpty())
            lines << info;
    }
    // 11.
    if (saveLog)
        SaveReportToLog(lines);
    // The picture comes last because TakeScreenShot can throw; by then the log record has been
    // attempted.
    if (screenShot)
        FScreenFileName = TakeScreenShot(FReportTime);
}

// Records an exception without showing a dialog. The screenshot depends on the Active option,
// while ShowException decides by the number of open reports.
void THbExceptionControl::SaveToLog(const std::exception* e, const QString& addMessage)
{
    QStringList lines;
    CreateReport(e, lines, addMessage, true, FScreenShotsOptions->Active());
}

// Appends one record: a header with date, time and user, the report lines, and a blank line as
// separator. Without a log file name nothing is written. The header carries the time of writing,
// taken here and not from the report.
void THbExceptionControl::SaveReportToLog(const QStringList& lines)
{
    if (FLogFileName.isEmpty())
        return;
    const TDateTime now = Now();
    QString header = Format(T(SLogHeader), {DateToStr(now), TimeToStr(now)});
    if (!FUserName.isEmpty())
        header += Format(T(SLogUser), {FUserName});
    // UTF-8 and LF, as the system's other logs (nothing reads the record
    // back, so the original's UTF-16 has no reader to serve)
    QString text = header + u'\n';
    if (!lines.isEmpty())
        text += lines.join(u'\n') + QStringLiteral("\n\n");
    const QByteArray bytes = text.toUtf8();
    // appended by whoever writes; a record that cannot be written is lost
    QFile f(FLogFileName);
    if (f.open(QIODevice::WriteOnly | QIODevice::Append))
        f.write(bytes);
}

// Joins the pictures of several screens as they lie on the desktop. The result covers the
// rectangle around them all, with gaps left black; no screens, or only empty ones, give a null
// image.
QImage THbExceptionControl::ComposeScreens(const QList<QPair<QRect, QImage>>& screens)
{
    QRect all;
    for (const auto& s : screens)
        all = all.united(s.first);
    if (all.isEmpty())
        return QImage();
    QImage picture(all.size(), QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter p(&picture);
    // Screen positions can be negative, so they are shifted by the corner of the whole. Two
    // 1920-wide screens at x = -1920 and x = 0 land at 0 and 1920 in a picture 3840 wide. Each
    // picture is scaled to its screen's size, which matters where a grab has more pixels than the
    // screen's logical size.
    for (const auto& s : screens)
        p.drawImage(QRect(s.first.topLeft() - all.topLeft(), s.first.size()), s.second);
    // Painting ends before the return, since the image must not leave while the painter still
    // works on it.
    p.end();
    return picture;
}

// Returns the path of the saved picture, an empty text when there is no display or no picture, or
// a message when the folder is missing. Callers therefore check that the result is a file before
// attaching it. It throws only when neither the folder nor the temporary directory can be written.
QString THbExceptionControl::TakeScreenShot(TDateTime reportTime)
{
    const THbExceptionScreenShotOptions& o = *FScreenShotsOptions;
    FScreenFileNameTemp = false;
    if (o.SavePath().isEmpty() || !QFileInfo(o.SavePath()).isDir())
        return Format(T(SNoScreenFolder), {o.SavePath()});
    // User name, "-", time to the second, extension. A report time of zero means none was given,
    // and the current time is used.
    const QString name = FUserName + u'-'
                         + FormatDateTime(QStringLiteral("yyyymmdd-hhnnss"), reportTime.Value != 0 ? reportTime : Now())
                         + o.FileExtension();
    // no display, no picture
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || QGuiApplication::screens().isEmpty())
        return QString();
    QList<QPair<QRect, QImage>> screens;
    for (QScreen* s : QGuiApplication::screens())
        screens << qMakePair(s->geometry(), s->grabWindow(0).toImage());
    const QImage picture = ComposeScreens(screens);
    if (picture.isNull())
        return QString();
    // QSaveFile replaces the target only on commit, so a failed attempt leaves no half-written
    // picture. The quality setting applies to JPEG alone.
    auto save = [&](const QString& fileName) {
        QSaveFile f(fileName);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        const bool ok = o.FileFormat() == ssffPng ? picture.save(&f, "PNG") : picture.save(&f, "JPG", o.ImageQuality());
        return ok && f.commit();
    };
    const QString inFolder = QDir(o.SavePath()).filePath(name);
    if (save(inFolder))
        return inFolder;
    // The second try, under the same name, covers a folder that exists but cannot be written.
    const QString inTemp = QDir(QDir::tempPath()).filePath(name);
    if (!save(inTemp))
        throw EFCreateError(QStringLiteral("Cannot create file \"%s\"."), {inTemp});
    // Tells ShowException, and through it the dialog, to delete the file on closing; pictures in
    // the chosen folder are kept.
    FScreenFileNameTemp = true;
    return inTemp;
}

// ---------------------------------------------------------------- sending

void THbExceptionControl::SendReport(const QString& message, const QString& screenFileName)
{
    // Without a recipient the call ends quietly; the dialog disables its send button in the same
    // case.
    if (FEmailAddress.trimmed().isEmpty())
        return;
    // Failures become a message box here. Let through, they could reach the application handler
    // and open another error report about the failed sending.
    try {
        if (FSendKind == skMailApi)
            SendByMailApi(message, screenFileName);
        else
            SendBySmtp(message, screenFileName);
    } catch (const std::exception& e) {
        MessageDlg(Format(T(SSendFailed), {THbApplication::ExceptionMessage(e)}), mtError, {mbOK}, mbOK);
    }
}

// Sends through xdg-email, which opens the user's mail program with the message filled in. It
// waits for the command to end, without a time limit, and each failure is thrown for SendReport to
// show.
void THbExceptionControl::SendByMailApi(const QString& message, const QString& screenFileName)
{
    const TVersionInfo v = VersionInfo();
    const bool attach = FScreenShotsOptions->AttachToMessage() && !screenFileName.isEmpty();
    // The attachment line names the screenshot, or carries TakeScreenShot's message when no file
    // was made.
    const QString body = ReportBody(message, attach ? screenFileName : QString(), v);
    const QString to = BareAddress(FEmailAddress);
    // A recipient starting with "-" would be read by xdg-email as an option.
    if (to.startsWith(u'-'))
        throw HbException(QStringLiteral("Nieprawidłowy adres odbiorcy: %s"), {to});
    QStringList args{QStringLiteral("--utf8"), QStringLiteral("--subject"), T(SSubject) + v.ProductName,
                     QStringLiteral("--body"), body};
    if (attach && QFileInfo(screenFileName).isFile())
        args << QStringLiteral("--attach") << screenFileName;
    args << to;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty())
        throw HbException(T(SNoMailProgram));
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    // The arguments go as a list, without a shell, so quotes and line breaks in the report need no
    // escaping.
    p.start(program, args, QIODevice::NotOpen);
    if (!p.waitForStarted(-1))
        throw HbException(T(SNoMailProgram));
    p.waitForFinished(-1);
    // Exit code 3 of xdg-email means that a required tool was not found, so it gets the same
    // message as a missing xdg-email.
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 3)
        throw HbException(T(SNoMailProgram));
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw HbException(QStringLiteral("xdg-email: %d"), {p.exitCode()});
}

// Checks the settings and sets the envelope addresses, which must be bare; the display names
// belong in the mail's headers. An unsupported authentication type is refused before a client
// exists. The client is created once and used again for later reports.
void THbExceptionControl::PrepareSmtpClient()
{
    if (FSMTPServerAuthType == smtpAuthCramSha1)
        throw HbException(T(SCramSha1));
    if (!FSMTPClient)
        FSMTPClient = std::make_unique<TSyncSmtpCli>();
    FSMTPClient->MailFrom = BareAddress(FSMTPFromAddress);
    FSMTPClient->Recipients = QStringList{BareAddress(FEmailAddress)};
}

// Prepares the client, builds the mail in memory, then sends it. Problems before sending are
// thrown to SendReport; a send that returns false is explained here, by the step at which it
// failed.
void THbExceptionControl::SendBySmtp(const QString& message, const QString& screenFileName)
{
    PrepareSmtpClient();
    const TVersionInfo v = VersionInfo();
    // The text may be a message and not a path, so the file is attached only if it exists. The
    // body mentions the text either way.
    const bool attach = !screenFileName.isEmpty() && QFileInfo(screenFileName).isFile();
    const QString body = ReportBody(message, screenFileName, v);
    QString from = FSMTPFromAddress;
    if (!v.ProductName.trimmed().isEmpty()) {
        // The encoded name is plain ASCII, so converting it through Latin-1 loses nothing. With an
        // empty user name the trim removes the leading space and "<...>" remains.
        const QByteArray name = EncodedWords(FUserName, 6);
        from = (QString::fromLatin1(name) + QStringLiteral(" <") + FSMTPFromAddress + u'>').trimmed();
    }
    const QByteArray mail = ReportMail(from, FEmailAddress, T(SSubject) + v.ProductName, body,
                                       attach ? screenFileName : QString());

    TSmtpCliSettings s;
    s.Host = FSMTPServerAddress;
    s.Port = FSMTPServerPort;
    const QString port = FSMTPServerPort.trimmed();
    // Port 465, or its service name, speaks TLS from the first byte. Other ports, such as 587 or
    // 25, start in plain text and move to TLS with STARTTLS.
    s.Security = port == QLatin1String("465") || port.compare(QLatin1String("smtps"), Qt::CaseInsensitive) == 0
                     ? smtpSecImplicitTls
                     : smtpSecStartTls;
    s.AuthType = FSMTPServerAuthType;
    // Without authentication a leftover user name or password is not passed on. The empty name
    // also turns the TLS requirement below off.
    s.UserName = FSMTPServerAuthType == smtpAuthNone ? QString() : FSMTPUserName;
    s.UserPassword = FSMTPServerAuthType == smtpAuthNone ? QString() : FSMTPUserPassword;
    // protected when the server offers it; required when a password goes
    s.TlsRequired = !s.UserName.isEmpty();
    s.CAFile = FSMTPCAFile;

    bool connected = false;
    QElapsedTimer clock;
    clock.start();
    FSMTPClient->OnStepDone = [&connected](TSmtpCliStep step, const QString&) {
        if (step == scsConnect)
            connected = true;
    };
    FSMTPClient->OnContinue = [this, &connected, &clock] {
        // A negative limit never stops the sending.
        if (FSMTPMaxSendTime < 0)
            return true;
        if (FSMTPMaxSendTime == 0)
            return !connected;
        // A positive limit is in seconds and the clock in milliseconds: 120 allows 120000. The
        // multiplication is done in 64 bits so that a large limit does not overflow.
        return clock.elapsed() < qint64(FSMTPMaxSendTime) * 1000;
    };
    FSMTPSending = true;
    bool ok = false;
    try {
        ok = FSMTPClient->Send(s, mail);
    } catch (...) {
        // Both callbacks refer to local variables of this call while the client lives on, so they
        // are cleared on the error path as well as on the normal one.
        FSMTPSending = false;
        FSMTPClient->OnStepDone = nullptr;
        FSMTPClient->OnContinue = nullptr;
        throw;
    }
    FSMTPSending = false;
    FSMTPClient->OnStepDone = nullptr;
    FSMTPClient->OnContinue = nullptr;
    if (ok)
        return;
    QString stage;
    // Picks the opening sentence by the failed step; the steps from greeting to recipient share
    // one text.
    switch (FSMTPClient->FailedStep()) {
    case scsConnect: stage = T(SSmtpConnect); break;
    case scsStartTls:
    case scsHelo:
    case scsEhlo:
    case scsMailFrom:
    case scsRcptTo: stage = T(SSmtpTalk); break;
    case scsData: stage = T(SSmtpData); break;
    case scsQuit: stage = T(SSmtpQuit); break;
    case scsAuth: stage = T(SSmtpAuth); break;
    }
    // Codes above 9999 are shown as a number, the others with the client's own error message.
    const int code = FSMTPClient->StatusCode();
    const QString text = code > 9999 ? Format(QStringLiteral("%s %d\r%s"), {stage, code, T(SNotCompleted)})
                                     : Format(QStringLiteral("%s %s\r%s"), {stage, FSMTPClient->ErrorMessage(), T(SNotCompleted)});
    MessageDlg(text, mtError, {mbOK}, mbOK);
}

// Sends the current mail settings as a report by the same route as a real one, so it tests the
// whole path including the screenshot. A picture that cannot be saved throws from here, because
// only SendReport catches errors.
void THbExceptionControl::SendTest()
{
    const QString shot = TakeScreenShot(Now());
    QStringList lines;
    lines << QStringLiteral("E-mail address: ") + FEmailAddress;
    lines << QStringLiteral("Send kind: ") + SendKindNames().value(int(FSendKind));
    lines << QStringLiteral("From address: ") + FSMTPFromAddress;
    lines << QStringLiteral("Max send time: ") + QString::number(FSMTPMaxSendTime);
    lines << QStringLiteral("SMTP address: ") + FSMTPServerAddress;
    lines << QStringLiteral("SMTP auth type: ") + AuthTypeNames().value(int(FSMTPServerAuthType));
    lines << QStringLiteral("SMTP port: ") + FSMTPServerPort;
    lines << QStringLiteral("SMTP username: ") + FSMTPUserName;
    // Says only whether a password is set; the password itself stays out of the mail.
    lines << QStringLiteral("SMTP user password: ") + (FSMTPUserPassword.isEmpty() ? QStringLiteral("none") : QStringLiteral("exist"));
    SendReport(lines.join(QStringLiteral("\r\n")), shot);
}

// ---------------------------------------------------------------- the dialog

TFExceptionDlg::TFExceptionDlg(QWidget* parent) : THbForm(parent)
{
    setObjectName(QStringLiteral("FExceptionDlg"));
    // exec() honours this by deleting the dialog when it ends. The control therefore holds it
    // through a QPointer, which then becomes null.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(T(SCaption));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(477, 325);

    Label1 = new QLabel(T(SLabel), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);

    MDesc = new QPlainTextEdit(this);
    MDesc->setObjectName(QStringLiteral("MDesc"));
    MDesc->setReadOnly(true);
    // Each report line stays on one row, so long stack frames are scrolled and not broken.
    MDesc->setLineWrapMode(QPlainTextEdit::NoWrap);
    MDesc->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MDesc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setPixelSize(11);
    MDesc->setFont(mono);

    BCopy = new QPushButton(QStringLiteral("&Kopiuj"), this);
    BCopy->setObjectName(QStringLiteral("BCopy"));
    BCopy->setToolTip(T(SCopyHint));
    // Buttons in a dialog can otherwise become the default when focused; this way Enter on the
    // report text closes the dialog through OK.
    BCopy->setAutoDefault(false);
    BSend = new QPushButton(QStringLiteral("&Wyślij"), this);
    BSend->setObjectName(QStringLiteral("BSend"));
    BSend->setToolTip(T(SSendHint));
    BSend->setAutoDefault(false);
    bOK = new QPushButton(QStringLiteral("&OK"), this);
    bOK->setObjectName(QStringLiteral("bOK"));
    bOK->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BCopy);
    buttons->addWidget(BSend);
    buttons->addStretch(1);
    buttons->addWidget(bOK);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(Label1);
    layout->addWidget(MDesc, 1);
    layout->addLayout(buttons);

    PSending = new QFrame(this);
    PSending->setObjectName(QStringLiteral("PSending"));
    PSending->setFrameShape(QFrame::Panel);
    PSending->setFrameShadow(QFrame::Raised);
    PSending->setAutoFillBackground(true);
    auto* sendingLabel = new QLabel(T(SSending), PSending);
    QFont bold(QStringLiteral("Tahoma"));
    bold.setBold(true);
    bold.setPixelSize(13);
    sendingLabel->setFont(bold);
    sendingLabel->setAlignment(Qt::AlignCenter);
    // the form is disabled while the panel shows: its text stays readable
    QPalette pal = sendingLabel->palette();
    pal.setColor(QPalette::Disabled, QPalette::WindowText, pal.color(QPalette::Active, QPalette::WindowText));
    sendingLabel->setPalette(pal);
    auto* panelLayout = new QVBoxLayout(PSending);
    panelLayout->addWidget(sendingLabel);
    // The panel is outside the layout and lies over the text. With 300 of the fixed 477 pixels, a
    // left edge of 88 centres it.
    PSending->setGeometry(88, 130, 300, 48);
    PSending->hide();

    AClose = new QAction(QStringLiteral("Zamknij"), this);
    AClose->setObjectName(QStringLiteral("AClose"));
    AClose->setToolTip(T(SCloseHint));
    AClose->setShortcut(QKeySequence(Qt::Key_Escape));
    // The shortcut works only once the action belongs to the window. Escape, OK and the close box
    // all end in done(), where the temporary picture is removed.
    addAction(AClose);
    connect(AClose, &QAction::triggered, this, &QDialog::reject);
    connect(bOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BCopy, &QPushButton::clicked, this, &TFExceptionDlg::CopyClick);
    connect(BSend, &QPushButton::clicked, this, &TFExceptionDlg::SendClick);
}

TFExceptionDlg::~TFExceptionDlg() = default;

void TFExceptionDlg::SetScreenFile(const QString& fileName, bool temporary)
{
    FScreenFile = fileName;
    FScreenFileTemp = temporary;
}

void TFExceptionDlg::showEvent(QShowEvent* event)
{
    // Decided when the dialog is shown, because ShowException sets the control only after
    // construction. Without a control or a recipient there is nowhere to send to.
    BSend->setEnabled(FExceptionControl && !FExceptionControl->EmailAddress().trimmed().isEmpty());
    THbForm::showEvent(event);
}

void TFExceptionDlg::done(int result)
{
    if (FScreenFileTemp && !FScreenFile.isEmpty())
        QFile::remove(FScreenFile);
    // Cleared so that a second call does not try to delete the file again.
    FScreenFileTemp = false;
    THbForm::done(result);
}

void TFExceptionDlg::CopyClick() { QGuiApplication::clipboard()->setText(MDesc->toPlainText()); }

// Sends on the user interface thread, so the dialog does not react until SendReport returns. The
// text goes as shown, with the screenshot name currently held by the control.
void TFExceptionDlg::SendClick()
{
    if (!FExceptionControl)
        return;
    THbScreenHelper::CursorWait();
    PSending->show();
    PSending->raise();
    // Paints at once, because the blocking call below leaves no time for a normal paint event.
    PSending->repaint();
    setEnabled(false);
    // The action has its own enabled state; switching it off keeps Escape from closing the dialog
    // while a report is being sent.
    AClose->setEnabled(false);
    // Undoes the steps above in the destructor, so the dialog becomes usable again even if sending
    // throws.
    struct TRestore {
        TFExceptionDlg* d;
        ~TRestore()
        {
            d->AClose->setEnabled(true);
            d->setEnabled(true);
            d->PSending->hide();
            THbScreenHelper::CursorEnd();
        }
    } restore{this};
    FExceptionControl->SendReport(MDesc->toPlainText(), FExceptionControl->ScreenFileName());
}

// ---------------------------------------------------------------- registration

void RegisterHbErrorFormTypes()
{
    // The names go by position, so each list must follow the order of its enum.
    RegisterEnumType<THbExceptionAction>(QStringLiteral("THbExceptionAction"),
                                         {QStringLiteral("eaNone"), QStringLiteral("eaStandard"), QStringLiteral("eaExtended")});
    RegisterEnumType<THbExceptionSendKind>(QStringLiteral("THbExceptionSendKind"), SendKindNames());
    RegisterEnumType<THbExceptionScreenShotFileFormat>(QStringLiteral("THbExceptionScreenShotFileFormat"),
                                                       {QStringLiteral("ssffJpg"), QStringLiteral("ssffPng")});
    RegisterEnumType<TSmtpAuthType>(QStringLiteral("TSmtpAuthType"), AuthTypeNames());
    using O = THbExceptionScreenShotOptions;
    // ImageQuality is registered with its checking setter, so a value set through the property is
    // held to 1 to 100 as well.
    ClassRegistrar<O>()
        .Property<bool>(QStringLiteral("Active"), &O::Active, &O::SetActive).Default(Variant(true))
        .Property<bool>(QStringLiteral("AttachToMessage"), &O::AttachToMessage, &O::SetAttachToMessage).Default(Variant(true))
        .Property<QString>(QStringLiteral("FileCustomExtension"), &O::FileCustomExtension, &O::SetFileCustomExtension)
        .StoredIf([](const O* o) { return !o->FileCustomExtension().trimmed().isEmpty(); })
        .Property<THbExceptionScreenShotFileFormat>(QStringLiteral("FileFormat"), &O::FileFormat, &O::SetFileFormat)
        .Default(Variant(int(ssffJpg)))
        .Property<int>(QStringLiteral("ImageQuality"), &O::ImageQuality, &O::SetImageQuality).Default(Variant(50))
        .Property<QString>(QStringLiteral("SavePath"), &O::SavePath, &O::SetSavePath);
    using C = THbExceptionControl;
    // The password is marked as not stored, so the program has to supply it at run time. The mail
    // address is stored only when filled in, and the port only when it differs from "smtp".
    ClassRegistrar<C>()
        .Property<bool>(QStringLiteral("AutoEnable"), &C::AutoEnable, &C::SetAutoEnable).Default(Variant(false))
        .Property<QString>(QStringLiteral("EmailAddress"), &C::EmailAddress, &C::SetEmailAddress)
        .StoredIf([](const C* c) { return !c->EmailAddress().isEmpty(); })
        .Property<int>(QStringLiteral("HelpContext"), &C::HelpContext, &C::SetHelpContext).Default(Variant(0))
        .Property<QString>(QStringLiteral("LogFileName"), &C::LogFileName, &C::SetLogFileName)
        .Property<THbExceptionScreenShotOptions*>(QStringLiteral("ScreenShotsOptions"), &C::ScreenShotsOptions,
                                                  &C::SetScreenShotsOptions)
        .Property<THbExceptionSendKind>(QStringLiteral("SendKind"), &C::SendKind, &C::SetSendKind)
        .Default(Variant(int(skMailApi)))
        .Property<bool>(QStringLiteral("ShowDouble"), &C::ShowDouble, &C::SetShowDouble).Default(Variant(false))
        .Property<QString>(QStringLiteral("SMTPFromAddress"), &C::SMTPFromAddress, &C::SetSMTPFromAddress)
        .Property<int>(QStringLiteral("SMTPMaxSendTime"), &C::SMTPMaxSendTime, &C::SetSMTPMaxSendTime).Default(Variant(120))
        .Property<QString>(QStringLiteral("SMTPServerAddress"), &C::SMTPServerAddress, &C::SetSMTPServerAddress)
        .Property<TSmtpAuthType>(QStringLiteral("SMTPServerAuthType"), &C::SMTPServerAuthType, &C::SetSMTPServerAuthType)
        .Default(Variant(int(smtpAuthAutoSelect)))
        .Property<QString>(QStringLiteral("SMTPServerPort"), &C::SMTPServerPort, &C::SetSMTPServerPort)
        .StoredIf([](const C* c) { return c->SMTPServerPort() != QLatin1String("smtp"); })
        .Property<QString>(QStringLiteral("SMTPUserName"), &C::SMTPUserName, &C::SetSMTPUserName)
        .Property<QString>(QStringLiteral("SMTPUserPassword"), &C::SMTPUserPassword, &C::SetSMTPUserPassword)
        .NotStored()
        .Property<QString>(QStringLiteral("UserName"), &C::UserName, &C::SetUserName);
}
