/*
 * Turns an exception into a text picture of the screen, a log entry naming that picture and an
 * error box, in that order. The editor's controller creates the control that does this on first
 * use, through Prepare. The decorator looks first for a lost database connection, which it
 * explains itself, and forwards other exceptions to the controller it wraps.
 */
#include "editor/app/uRvExceptionControler.h"

#include "framework/HbFileUtils.h"
#include "platform/os/KnownFolders.h"
#include "textui/MsgBox.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace tv;

namespace {

QString Rozwin(const QString& path)
{
    return NativePath(THbFileNameMacroResolver::ResolveFileName(path));
}

}  // namespace

TRvExceptionControl::TRvExceptionControl(const QString& logFileName, const QString& screenShotsPath)
    : FLogFileName(Rozwin(logFileName)), FScreenShotsPath(Rozwin(screenShotsPath))
{
    QDir().mkpath(QFileInfo(FLogFileName).absolutePath());
    QDir().mkpath(FScreenShotsPath);
}

QString TRvExceptionControl::ScreenText()
{
    QString s;
    if (!ScreenBuffer)
        return s;
    // The buffer is stored row by row: at width 80, column 5 of row 2 is cell 2 * 80 + 5 = 165.
    for (int y = 0; y < ScreenHeight; ++y) {
        QString row;
        for (int x = 0; x < ScreenWidth; ++x)
            row += QChar(ScreenBuffer[y * ScreenWidth + x].Char);
        // A blank row shrinks to a bare newline, so the text still has one line per screen row.
        while (row.endsWith(QLatin1Char(' ')))
            row.chop(1);
        s += row + QLatin1Char('\n');
    }
    return s;
}

QString TRvExceptionControl::DomyslnyLog()
{
    return AppLogFolder() + QStringLiteral("/Rv.log");
}

QString TRvExceptionControl::DomyslneZrzuty()
{
    return AppLogFolder() + QStringLiteral("/Rv");
}

void TRvExceptionControl::ShowException(const std::exception& e)
{
    const auto* ex = dynamic_cast<const Exception*>(&e);
    const QString message = ex ? ex->Message() : QString::fromUtf8(e.what());
    const QString klasa = ex ? QString::fromLatin1(ex->ClassName()) : QStringLiteral("std::exception");
    const QDateTime teraz = QDateTime::currentDateTime();
    // The picture is written before the message box opens, so it shows the screen as the error
    // found it.
    const QString zrzut = QDir(FScreenShotsPath)
                              .filePath(QStringLiteral("Rv_%1.txt").arg(teraz.toString(QStringLiteral("yyyyMMdd_HHmmsszzz"))));
    {
        QFile f(zrzut);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(ScreenText().toUtf8());
    }
    {
        QFile log(FLogFileName);
        if (log.open(QIODevice::WriteOnly | QIODevice::Append)) {
            // One arg call with four values fills the places in a single pass, so a "%1" inside
            // the message is not replaced in turn.
            const QString wpis = QStringLiteral("%1 %2: %3\n  ekran: %4\n")
                                     .arg(teraz.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")), klasa, message, zrzut);
            log.write(wpis.toUtf8());
        }
    }
    // The message goes in as an argument, not as the format, so percent signs in it stay text.
    MessageBox(QStringLiteral("%s"), {message}, mfError | mfOKButton | mfInsertInApp);
}

TRvExceptionControler::~TRvExceptionControler() = default;

void TRvExceptionControler::Prepare()
{
    if (!FControl)
        FControl = std::make_unique<TRvExceptionControl>(TRvExceptionControl::DomyslnyLog(), TRvExceptionControl::DomyslneZrzuty());
}

void TRvExceptionControler::HandleException(const std::exception& e)
{
    Prepare();
    if (FControl)
        FControl->ShowException(e);
}

bool TRvAppExceptionControler::UtrataPolaczenia(const std::exception& e)
{
    // Three things must hold: a framework exception, of the EDatabaseError family, whose base
    // exception is the native one with the network code. Other database errors give false.
    const auto* ex = dynamic_cast<const Exception*>(&e);
    if (!ex || !ex->InheritsFrom("EDatabaseError"))
        return false;
    const auto* native = dynamic_cast<const EIBNativeException*>(&ex->BaseException());
    return native && native->ErrorCode() == RvFirebirdNetworkError;
}

void TRvAppExceptionControler::Prepare()
{
    if (FStandardControler)
        FStandardControler->Prepare();
}

void TRvAppExceptionControler::HandleException(const std::exception& e)
{
    if (UtrataPolaczenia(e)) {
        MessageBox(QStringLiteral("Wystąpił błąd łączenia z serwerem bazy danych.\r\rSprawdź czy serwer jest dostępny "
                                  "lub połączenie nie jest blokowane przez firewall.\r\rJeśli problem nie ustąpi "
                                  "skontaktuj się z administratorem lub serwisem."),
                   {}, mfError | mfOKButton | mfInsertInApp);
        // Returning here skips the wrapped controller, so a lost connection leaves no log entry
        // and no picture.
        return;
    }
    if (FStandardControler)
        FStandardControler->HandleException(e);
}
