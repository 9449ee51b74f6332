// The application's exception handler and its report dialog, as a user meets
// them: an exception raised in an event handler of a window, the dialog
// "Obsługa błędów" with its report, the log record, the picture of the
// desktop and the two ways of sending (a recording stand-in for xdg-email,
// the SMTP sink on 127.0.0.1).

#include "UiTestSupport.h"
#include "framework/HbExcept.h"
#include "framework/ui/HbApplication.h"
#include "framework/ui/HbErrorForm.h"
#include "framework/HbXMLSerializerOXml.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/RtlTestPrint.h"
#include "printprog/reports/mail/MailTestSupport.h"
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QMainWindow>
#include <QProcess>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Holds the source line of the throw, for comparison with the place named in the report.
int gThrowLine = 0;

// Raises from inside an event handler (a timer's) and runs the events until
// the handler has dealt with it; act sees each modal window on the way.
void RaiseInEventHandler(std::function<void()> raise)
{
    bool done = false;
    // A timer makes the exception leave a real event handler, which is how it reaches the
    // application's handler; a direct throw would go up to the test instead.
    QTimer::singleShot(0, [&] {
        struct TDone {
            bool& d;
            // Runs while the exception unwinds the lambda, so done is set even though raise does
            // not return normally.
            ~TDone() { d = true; }
        } mark{done};
        raise();
    });
    // done is true before a report opens, but the dialog's event loop runs inside qWait, so this
    // loop ends after the dialog is closed. Up to 1000 waits of 5 ms give the timer about five
    // seconds to fire.
    for (int i = 0; i < 1000 && !done; ++i)
        QTest::qWait(5);
    ASSERT_TRUE(done);
}

// Names a folder for pictures of the dialogs; with the variable unset Grab does nothing and the
// checks stay the same.
QString ShotsDir() { return qEnvironmentVariable("CARV_SHOTS_DIR"); }

void Grab(QWidget* w, const QString& name)
{
    if (!ShotsDir().isEmpty())
        w->grab().save(QDir(ShotsDir()).filePath(name));
}

// Gives a test an enabled exception control whose log and pictures go to a temporary folder of its
// own. The derived fixtures add a mail address and an SMTP server on top.
class ErrorForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
        RegisterHbErrorFormTypes();
        // Screenshots need this folder to exist; without it TakeScreenShot returns a message
        // instead of a file name.
        QDir(FDir.path()).mkdir(QStringLiteral("shots"));
        FControl = std::make_unique<THbExceptionControl>();
        FControl->SetLogFileName(FDir.filePath(QStringLiteral("errors.log")));
        FControl->ScreenShotsOptions()->SetSavePath(FDir.filePath(QStringLiteral("shots")));
        FControl->SetUserName(QStringLiteral("jan"));
        // Comes last, once the paths and the user name are set: from here on exceptions of event
        // handlers go to this control.
        FControl->Enable();
    }
    // Destroying the control must take its handler out of the application; one left behind would
    // call into a dead object during the next test.
    void TearDown() override
    {
        FControl.reset();
        ASSERT_FALSE(THbApplication::Instance()->OnException());
    }

    // Lists files and not folders, which matters where a test puts folders in the way of the
    // pictures.
    QStringList Shots() const
    {
        return QDir(FDir.filePath(QStringLiteral("shots"))).entryList(QDir::Files);
    }
    // A log that was not written reads as an empty text, so a test can ask for isEmpty without
    // caring whether the file exists.
    QString LogText() const
    {
        QFile f(FDir.filePath(QStringLiteral("errors.log")));
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(f.readAll());
    }

    // Declared before the control, so the folder outlasts it.
    QTemporaryDir FDir;
    std::unique_ptr<THbExceptionControl> FControl;
};

// Without a hook a framework error gets the plain message, while a conversion error or a standard
// C++ error gets the report. With a hook its answer counts instead: the last row turns a
// conversion error from eaExtended into eaNone.
TEST_F(ErrorForm, TheActionFollowsTheExceptionsClassAndTheHook)
{
    const struct {
        const char* name;
        std::function<void()> raise;
        bool hook;
        THbExceptionAction want;
    } rows[] = {
        {"framework error", [] { throw HbException(QStringLiteral("x")); }, false, eaStandard},
        {"conversion error", [] { throw EConvertError(QStringLiteral("x")); }, false, eaExtended},
        {"other C++ error", [] { throw std::runtime_error("x"); }, false, eaExtended},
        {"conversion error, hook", [] { throw HbConvertError(QStringLiteral("x")); }, true, eaStandard},
        {"abort by hook", [] { throw EConvertError(QStringLiteral("x")); }, true, eaNone},
    };
    for (const auto& r : rows) {
        // Clears the hook of an earlier row before this row decides whether it needs one.
        FControl->ClassifyException = nullptr;
        if (r.hook)
            FControl->ClassifyException = [](TObject* sender, const std::exception& e, THbExceptionAction& a) {
                EXPECT_NE(sender, nullptr);
                auto* x = dynamic_cast<const Exception*>(&e);
                // Compares by class name along the inheritance chain; for something that is no
                // Exception, x is null and the result is eaNone.
                a = x && x->InheritsFrom("HbConvertError") ? eaStandard : eaNone;
            };
        try {
            // Thrown and caught so that the control gets the exception by reference with its real
            // class.
            r.raise();
        } catch (const std::exception& e) {
            EXPECT_EQ(FControl->ExceptionShowKind(e), r.want) << r.name;
        }
    }
}

// After Disable the application shows its own message box: the text gets a full stop at the end,
// the title is the display name, and no picture is taken.
TEST_F(ErrorForm, WithoutTheControlAnEventHandlersExceptionGivesThePlainMessageBox)
{
    FControl->Disable();
    QString text, title;
    OnNextModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_TRUE(box);
        text = box->text();
        title = box->windowTitle();
        box->accept();
    });
    RaiseInEventHandler([] { throw EConvertError(QStringLiteral("Zła wartość")); });
    EXPECT_EQ(text, QStringLiteral("Zła wartość."));
    EXPECT_EQ(title, QGuiApplication::applicationDisplayName());
    EXPECT_TRUE(Shots().isEmpty());
    // Enable again: the control's handler is back in
    FControl->Enable();
    EXPECT_TRUE(THbApplication::Instance()->OnException());
}

TEST_F(ErrorForm, AFrameworkErrorGivesThePlainMessageBoxNotTheReport)
{
    QString text;
    OnNextModal([&](QWidget* w) {
        // A window of another kind is recorded as such and closed too, so a wrong dialog fails the
        // comparison and does not block the run.
        text = qobject_cast<QMessageBox*>(w) ? qobject_cast<QMessageBox*>(w)->text() : QStringLiteral("not a box");
        w->close();
    });
    RaiseInEventHandler([] { throw HbException(QStringLiteral("Brak danych")); });
    EXPECT_EQ(text, QStringLiteral("Brak danych."));
    EXPECT_TRUE(LogText().isEmpty());
}

// Follows one exception through all its outputs: the dialog, the clipboard, the log and the
// picture. Most values are copied out in the callback, while the dialog is open, and compared
// afterwards.
TEST_F(ErrorForm, AnyOtherExceptionShowsTheReportDialog)
{
    QWidget window;
    window.setObjectName(QStringLiteral("FOkno"));
    window.setWindowTitle(QStringLiteral("Okno programu"));
    window.resize(300, 200);
    window.show();
    window.activateWindow();
    // Set by hand, because the report names the active window and a test run may have no window
    // manager to activate it.
    QApplication::setActiveWindow(&window);

    QStringList lines;
    QString caption, label;
    QSize size;
    bool sendEnabled = true, okDefault = false;
    QString memoFamily;
    int memoPixels = 0;
    OnNextModal([&](QWidget* w) {
        auto* d = qobject_cast<TFExceptionDlg*>(w);
        ASSERT_TRUE(d);
        caption = d->windowTitle();
        size = d->size();
        label = d->Label1->text();
        lines = d->MDesc->toPlainText().split(u'\n');
        sendEnabled = d->BSend->isEnabled();
        okDefault = d->bOK->isDefault();
        // QFontInfo tells the family really used, which depends on the installed fonts, so the
        // test asks just that there is one.
        memoFamily = QFontInfo(d->MDesc->font()).family();
        memoPixels = d->MDesc->font().pixelSize();
        EXPECT_EQ(d->BCopy->toolTip(), QStringLiteral("Skopiowanie treści błędu do schowka systemowego"));
        EXPECT_EQ(d->BSend->toolTip(), QStringLiteral("Wysłanie do producenta programu e-maila z powiadomieniem o błędzie"));
        EXPECT_EQ(d->BSend->text(), QStringLiteral("&Wyślij"));
        EXPECT_EQ(d->AClose->toolTip(), QStringLiteral("Zamknięcie okna błędu"));
        EXPECT_FALSE(d->PSending->isVisible());
        Grab(d, QStringLiteral("errorform-report.png"));
        // Kopiuj puts the whole report on the clipboard; Esc closes
        QTest::mouseClick(d->BCopy, Qt::LeftButton);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    RaiseInEventHandler([] {
        // The assignment has to share the line with the throw, or __LINE__ would differ from the
        // number in the report.
        gThrowLine = __LINE__; throw EConvertError(QStringLiteral("'%s' nie jest liczbą"), {QStringLiteral("1x")});
    });

    EXPECT_EQ(caption, QStringLiteral("Obsługa błędów"));
    EXPECT_EQ(size, QSize(477, 325));
    EXPECT_EQ(label, QStringLiteral("Wystąpił nieoczekiwany błąd. Poniżej znajduje się jego opis. Proszę o jak najszybsze "
                                    "przekazanie tego opisu producentowi oprogramowania."));
    EXPECT_FALSE(sendEnabled);  // no address to send to
    EXPECT_TRUE(okDefault);
    EXPECT_EQ(memoPixels, 11);
    EXPECT_FALSE(memoFamily.isEmpty());
    // Fatal, because the checks below index up to lines[13].
    ASSERT_GE(lines.size(), 14);
    // The head of the report: class, separator, message with 1x filled in, start of the program,
    // time of the error, active window, and the list of open windows, which is empty here.
    EXPECT_EQ(lines[0], QStringLiteral("EConvertError"));
    EXPECT_EQ(lines[1], QStringLiteral("--"));
    EXPECT_EQ(lines[2], QStringLiteral("'1x' nie jest liczbą"));
    EXPECT_EQ(lines[3], QStringLiteral("Czas uruchomienia aplikacji: ")
                            + FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), FControl->StartTime()));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Czas: \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")).match(lines[4]).hasMatch());
    EXPECT_EQ(lines[5], QStringLiteral("Okno: FOkno"));
    EXPECT_EQ(lines[6], QStringLiteral("Lista otwartych okienek: "));
    EXPECT_EQ(lines[7], QString());
    EXPECT_EQ(lines[8], QStringLiteral("--"));
    EXPECT_EQ(lines[9], QString());
    // the program carries debug information: the place of the throw by name
    const QRegularExpression where(QStringLiteral("^Exception EConvertError in (.+), line (\\d+) of test_errorform\\.cpp$"));
    // Group 1 takes the function and group 2 the line. They are checked apart, since the name of a
    // lambda depends on the compiler.
    const QRegularExpressionMatch m = where.match(lines[10]);
    EXPECT_TRUE(m.hasMatch()) << lines[10].toStdString();
    EXPECT_FALSE(m.captured(1).isEmpty());  // the lambda's name, as the debug information has it
    EXPECT_EQ(m.captured(2).toInt(), gThrowLine);
    EXPECT_EQ(lines[11], QString());
    EXPECT_EQ(lines[12], QStringLiteral("Lista wywołań:"));
    // The first entry of the call list must be the throw itself and not a frame of the code that
    // gathers the stack.
    EXPECT_TRUE(lines[13].contains(QStringLiteral("(Line %1, \"test_errorform.cpp\")").arg(gThrowLine))) << lines[13].toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\[[0-9A-F]{8,}\\] ")).match(lines[13]).hasMatch());
    // The memo was split at line feeds, so joining with them gives back the whole text.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), lines.join(u'\n'));

    // the log record and one picture, JPEG, named after the user and the time
    const QString log = LogText();
    EXPECT_TRUE(log.contains(QStringLiteral("EConvertError\n--\n'1x' nie jest liczbą\n")));
    const QStringList shots = Shots();
    // One exception gives one picture. The check is fatal because shots[0] is read next.
    ASSERT_EQ(shots.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^jan-\\d{8}-\\d{6}\\.jpg$")).match(shots[0]).hasMatch()) << shots[0].toStdString();
    QFile pic(FDir.filePath(QStringLiteral("shots/") + shots[0]));
    ASSERT_TRUE(pic.open(QIODevice::ReadOnly));
    // A JPEG file starts with these bytes, so the content is checked and not just the extension.
    EXPECT_TRUE(pic.read(3).startsWith("\xFF\xD8\xFF"));
}

// Three modal windows take part: the first report, the question and the second report. A callback
// arms the next one before it does what opens that window; the other way round the new window
// would block with nobody to answer it.
TEST_F(ErrorForm, AnExceptionWhileAReportIsOpenAsksTheDoubleErrorQuestion)
{
    // No: a second report without a picture; the first closes afterwards
    QStringList questions;
    int reports = 0;
    OnNextModal([&](QWidget* first) {
        ++reports;
        OnNextModal([&questions, &reports, first](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_TRUE(box);
            questions << box->text();
            OnNextModal([&reports, first](QWidget* second) {
                EXPECT_TRUE(qobject_cast<TFExceptionDlg*>(second));
                EXPECT_NE(second, first);
                ++reports;
                second->close();
                // Put off to the event loop, so the second report can finish before the first one
                // closes. With first as the context the call is dropped if that dialog is already
                // gone.
                QTimer::singleShot(0, first, [first] { first->close(); });
            });
            box->button(QMessageBox::No)->click();
        });
        // Thrown from an event while the first dialog runs its loop, so the second error meets an
        // open report.
        QTimer::singleShot(0, [] { throw EConvertError(QStringLiteral("drugi")); });
    });
    RaiseInEventHandler([] { throw EConvertError(QStringLiteral("pierwszy")); });
    EXPECT_EQ(questions, QStringList{QStringLiteral("Wystąpił podwójny błąd. Zakończyć aplikację?")});
    EXPECT_EQ(reports, 2);
    EXPECT_EQ(Shots().size(), 1);
    // Both dialogs are counted out again, and No has left the control in its normal state.
    EXPECT_EQ(FControl->FormCount(), 0);
    EXPECT_FALSE(FControl->Terminating());
}

// ShowDouble skips the question, so the second modal window is again a TFExceptionDlg and not a
// QMessageBox; the recorded class names show this.
TEST_F(ErrorForm, WithShowDoubleTheSecondReportComesWithoutAQuestion)
{
    FControl->SetShowDouble(true);
    QStringList kinds;
    OnNextModal([&](QWidget* first) {
        kinds << QString::fromLatin1(first->metaObject()->className());
        OnNextModal([&kinds, first](QWidget* w) {
            kinds << QString::fromLatin1(w->metaObject()->className());
            w->close();
            QTimer::singleShot(0, first, [first] { first->close(); });
        });
        QTimer::singleShot(0, [] { throw std::runtime_error("drugi"); });
    });
    RaiseInEventHandler([] { throw std::runtime_error("pierwszy"); });
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("TFExceptionDlg"), QStringLiteral("TFExceptionDlg")}));
}

// After Yes the control is terminating, and a third exception is dealt with without a dialog.
TEST_F(ErrorForm, YesToTheDoubleErrorEndsTheApplicationAndNothingMoreIsShown)
{
    OnNextModal([&](QWidget* first) {
        OnNextModal([first](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_TRUE(box);
            box->button(QMessageBox::Yes)->click();
            QTimer::singleShot(0, first, [first] { first->close(); });
        });
        QTimer::singleShot(0, [] { throw EConvertError(QStringLiteral("drugi")); });
    });
    RaiseInEventHandler([] { throw EConvertError(QStringLiteral("pierwszy")); });
    EXPECT_TRUE(FControl->Terminating());
    bool shown = false;
    // Watches for a window that must not come. It would also close it, so a failure does not leave
    // the test hanging.
    OnNextModal([&](QWidget* w) {
        shown = true;
        w->close();
    }, 20);
    RaiseInEventHandler([] { throw EConvertError(QStringLiteral("trzeci")); });
    // Leaves time for a late dialog before the flag is read.
    QTest::qWait(300);
    EXPECT_FALSE(shown);
}

// With a null exception the lines for class, message and call entries are missing, so nine remain:
// two times, the list heading, two windows, the extra text, the separator, a blank line and the
// stack title.
TEST_F(ErrorForm, AReportWithoutAnExceptionHasTheTimesTheWindowsAndTheStackTitleOnly)
{
    QMainWindow main;
    auto* mdi = new QMdiArea(&main);
    main.setCentralWidget(mdi);
    auto* a = new QWidget;
    a->setObjectName(QStringLiteral("FDokument1"));
    // The title is given to the sub-window, while class and name in the report are those of the
    // widget inside it.
    mdi->addSubWindow(a)->setWindowTitle(QStringLiteral("Dokument: list przewozowy"));
    auto* b = new QLabel;
    b->setObjectName(QStringLiteral("FPodglad"));
    mdi->addSubWindow(b)->setWindowTitle(QStringLiteral("Podgląd"));
    THbApplication::Instance()->SetMainForm(&main);
    // With no active window the report has no Okno line, and the count of nine holds.
    QApplication::setActiveWindow(nullptr);

    QStringList lines;
    FControl->CreateReport(nullptr, lines, QStringLiteral("dodatkowo"), false, false);
    // Unset before the checks, because a fatal one returns at once and main is destroyed at the
    // end of the test.
    THbApplication::Instance()->SetMainForm(nullptr);
    ASSERT_EQ(lines.size(), 9) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines[0].startsWith(QLatin1String("Czas uruchomienia aplikacji: ")));
    EXPECT_TRUE(lines[1].startsWith(QLatin1String("Czas: ")));
    EXPECT_EQ(lines[2], QStringLiteral("Lista otwartych okienek: "));
    EXPECT_EQ(lines[3], QStringLiteral("Klasa: QWidget, nazwa: FDokument1, tytuł: Dokument: list przewozowy"));
    EXPECT_EQ(lines[4], QStringLiteral("Klasa: QLabel, nazwa: FPodglad, tytuł: Podgląd"));
    EXPECT_EQ(lines[5], QStringLiteral("dodatkowo"));
    EXPECT_EQ(lines[6], QStringLiteral("--"));
    EXPECT_EQ(lines[7], QString());
    EXPECT_EQ(lines[8], QStringLiteral("Lista wywołań:"));
    EXPECT_TRUE(Shots().isEmpty());
    EXPECT_TRUE(LogText().isEmpty());
}

// The message hook is asked even when there is no exception and gets null then, which adds the
// question mark in kod: 5?. A line break in its text gives two report lines.
TEST_F(ErrorForm, TheHooksReplaceTheMessageAndAddInformation)
{
    FControl->GetExceptMessage = [](TObject*, const std::exception* e, QString& m) {
        m = QStringLiteral("Błąd OLE\nkod: 5") + (e ? QString() : QStringLiteral("?"));
    };
    FControl->GetAdditionalInfo = [](TObject*, const std::exception*, QString& m) { m = QStringLiteral("Źródło: baza"); };
    QStringList lines;
    FControl->CreateReport(nullptr, lines, QString(), false, false);
    EXPECT_EQ(lines.first(), QStringLiteral("Błąd OLE"));
    EXPECT_EQ(lines[1], QStringLiteral("kod: 5?"));
    EXPECT_EQ(lines.last(), QStringLiteral("Źródło: baza"));
    // Blank information adds no line, so the stack title is the last one again.
    FControl->GetAdditionalInfo = [](TObject*, const std::exception*, QString& m) { m = QStringLiteral("  "); };
    FControl->CreateReport(nullptr, lines, QString(), false, false);
    EXPECT_EQ(lines.last(), QStringLiteral("Lista wywołań:"));
}

// Two SaveToLog calls must give two records, one after the other. The exception is built but not
// thrown, yet both records have a place and a call stack, so these do not depend on a throw.
TEST_F(ErrorForm, TheLogRecordIsAppendedInUtf16WithoutByteOrderMark)
{
    FControl->ScreenShotsOptions()->SetActive(false);
    const EConvertError e(QStringLiteral("zażółć"));
    FControl->SaveToLog(&e, QStringLiteral("pierwszy"));
    // An empty user name leaves the user part out of the second record.
    FControl->SetUserName(QString());
    FControl->SaveToLog(&e, QStringLiteral("drugi"));
    EXPECT_TRUE(Shots().isEmpty());

    // an independent reader of the bytes
    QProcess py;
    // The script fails on a UTF-8 byte order mark, on a carriage return and on bytes that are not
    // UTF-8, and its exit code is then not 0. What passes is handed back unchanged for the checks
    // below.
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"),
              QStringLiteral("import sys; b=open(sys.argv[1],'rb').read(); assert not b.startswith(b'\\xef\\xbb\\xbf'); "
                             "assert b'\\r' not in b; sys.stdout.buffer.write(b.decode('utf-8').encode('utf-8'))"),
              FDir.filePath(QStringLiteral("errors.log"))});
    ASSERT_TRUE(py.waitForFinished(20000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    const QString text = QString::fromUtf8(py.readAllStandardOutput());
    // two records, the first with the user, each line ending in LF, one
    // more LF after each
    const QStringList records = text.split(QStringLiteral("Błąd. Data: "), Qt::SkipEmptyParts);
    // The text used for the split opens each record, so two records give two parts; the empty part
    // before the first is skipped.
    ASSERT_EQ(records.size(), 2) << text.toStdString();
    const QRegularExpression head(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d Czas: \\d\\d:\\d\\d:\\d\\d (Użytkownik: jan )?\n"));
    for (const QString& r : records) {
        EXPECT_TRUE(head.match(r).hasMatch()) << r.toStdString();
        EXPECT_TRUE(r.endsWith(QStringLiteral("\n\n")));
        EXPECT_TRUE(r.contains(QStringLiteral("\nEConvertError\n--\nzażółć\nCzas uruchomienia aplikacji: ")));
        EXPECT_TRUE(r.contains(QStringLiteral("\n--\n\nException EConvertError in ")));
        EXPECT_TRUE(r.contains(QStringLiteral("\n\nLista wywołań:\n[")));
    }
    EXPECT_TRUE(records[0].contains(QStringLiteral(" Użytkownik: jan \n")));
    EXPECT_TRUE(records[0].contains(QStringLiteral("\npierwszy\n--\n")));
    EXPECT_FALSE(records[1].contains(QStringLiteral("Użytkownik")));
    EXPECT_TRUE(records[1].contains(QStringLiteral("\ndrugi\n--\n")));

    // a log that cannot be written loses the record silently
    FControl->SetLogFileName(FDir.path());
    // The path is a folder, which cannot be opened for writing; the call must still come back
    // without an exception.
    FControl->SaveToLog(&e, QString());
}

// TakeScreenShot returns the full file name or, if the folder is missing, the error text in its
// place, so a caller has to expect both.
TEST_F(ErrorForm, ScreenshotsFollowTheOptions)
{
    THbExceptionScreenShotOptions& o = *FControl->ScreenShotsOptions();
    // a missing folder: no picture, the message instead
    o.SetSavePath(FDir.filePath(QStringLiteral("brak")));
    EXPECT_EQ(FControl->TakeScreenShot(), QStringLiteral("Nie znaleziono katalogu do zapisu zrzutu ekranu: ") + o.SavePath());
    o.SetSavePath(FDir.filePath(QStringLiteral("shots")));

    // quality outside 1..100 keeps the old value
    for (int bad : {0, 101, -5}) {
        try {
            // The setter throws without changing anything: after 0, 101 and -5 the quality is
            // still 50.
            o.SetImageQuality(bad);
            ADD_FAILURE() << bad;
        } catch (const HbException& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Nieprawidłowa wartość dla własności ImageQuality. Wartość musi "
                                                  "mieścić się w zakresie od 1 do 100."));
        }
    }
    EXPECT_EQ(o.ImageQuality(), 50);

    // PNG by the format; the name from the user and the time given
    o.SetFileFormat(ssffPng);
    // A fixed time makes the file name predictable: user jan, 4 March 2026, 05:06:07 gives
    // jan-20260304-050607.
    const TDateTime when = QDateTimeToDateTime(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    const QString png = FControl->TakeScreenShot(when);
    EXPECT_EQ(png, FDir.filePath(QStringLiteral("shots/jan-20260304-050607.png")));
    QImage img(png);
    ASSERT_FALSE(img.isNull());
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    // The virtual geometry spans all screens, so the picture covers the whole desktop and not one
    // monitor.
    EXPECT_EQ(img.size(), desktop.size());
    EXPECT_FALSE(FControl->ScreenFileNameTemp());

    // a picture that cannot be written there goes to the temporary folder
    // (a folder stands where the file would)
    o.SetFileFormat(ssffJpg);
    // The name is taken by a folder, so the file cannot be written there; the same name is then
    // used in the temporary folder and the flag is set.
    QDir(FDir.filePath(QStringLiteral("shots"))).mkdir(QStringLiteral("jan-20260304-050607.jpg"));
    const QString jpg = FControl->TakeScreenShot(when);
    EXPECT_EQ(jpg, QDir(QDir::tempPath()).filePath(QStringLiteral("jan-20260304-050607.jpg")));
    EXPECT_TRUE(FControl->ScreenFileNameTemp());
    EXPECT_TRUE(QFile::exists(jpg));
    // No dialog takes part here that would remove the file when it closes, so the test does it.
    QFile::remove(jpg);
}

// The picture lands in the temporary folder, where it must exist while the dialog is open and be
// gone after it closes.
TEST_F(ErrorForm, ATemporaryPictureIsDeletedWhenTheDialogCloses)
{
    // a folder stands where every picture of this minute would be
    for (int s = 0; s < 60; ++s) {
        // Date, hour and minute of now are followed by the second from 00 to 59, padded to two
        // digits, so 7 becomes 07. A picture taken within this minute meets one of the sixty
        // folders.
        const QString now = FormatDateTime(QStringLiteral("yyyymmdd-hhnn"), Now());
        QDir(FDir.filePath(QStringLiteral("shots"))).mkdir(QStringLiteral("jan-%1%2.jpg").arg(now).arg(s, 2, 10, QChar(u'0')));
    }
    QString picture;
    bool existed = false;
    OnNextModal([&](QWidget* w) {
        picture = FControl->ScreenFileName();
        existed = QFile::exists(picture);
        w->close();
    });
    RaiseInEventHandler([] { throw std::logic_error("zły stan"); });
    // In a new minute the name is free and the picture is stored in shots, so there is nothing
    // temporary to check.
    if (!FControl->ScreenFileNameTemp())
        GTEST_SKIP() << "the minute changed while the test ran";
    EXPECT_TRUE(picture.startsWith(QDir::tempPath()));
    EXPECT_TRUE(existed);
    EXPECT_FALSE(QFile::exists(picture));
}

// The left edge of the desktop is x = -800, so both screens move right by 800: the secondary fills
// 0 to 799, the primary 800 to 1823. The width is 800 + 1024 = 1824, the height the larger of 600
// and 768.
TEST(ErrorFormScreens, TwoScreensTheSecondaryLeftOfThePrimaryMakeOnePictureFromTheLeftEdge)
{
    QImage secondary(800, 600, QImage::Format_RGB32);
    secondary.fill(Qt::red);
    QImage primary(1024, 768, QImage::Format_RGB32);
    primary.fill(Qt::blue);
    const QImage all = THbExceptionControl::ComposeScreens(
        {qMakePair(QRect(0, 0, 1024, 768), primary), qMakePair(QRect(-800, 0, 800, 600), secondary)});
    EXPECT_EQ(all.size(), QSize(1824, 768));
    EXPECT_EQ(QColor(all.pixel(0, 0)), QColor(Qt::red));
    EXPECT_EQ(QColor(all.pixel(799, 599)), QColor(Qt::red));
    EXPECT_EQ(QColor(all.pixel(800, 0)), QColor(Qt::blue));
    EXPECT_EQ(QColor(all.pixel(1823, 767)), QColor(Qt::blue));
    EXPECT_EQ(QColor(all.pixel(0, 700)), QColor(Qt::black));  // below the smaller screen
    EXPECT_TRUE(THbExceptionControl::ComposeScreens({}).isNull());
}

// ---------------------------------------------------------------- sending

// A stand-in for xdg-email on PATH that writes its arguments, NUL-separated.
class FakeMailProgram {
public:
    // Writes a shell script that empties its argument file at each start, appends every argument
    // followed by a NUL and ends with the given exit code. The NUL keeps a body with line breaks
    // in one piece.
    explicit FakeMailProgram(int exitCode = 0)
    {
        FOldPath = qgetenv("PATH");
        QFile f(FDir.filePath(QStringLiteral("xdg-email")));
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\n: > \"$0.args\"\nfor a in \"$@\"; do printf '%s\\0' \"$a\" >> \"$0.args\"; done\nexit "
                + QByteArray::number(exitCode) + "\n");
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Put in front, so the script is found before an installed xdg-email. The change holds for
        // the whole process, and for programs it starts, until the destructor restores the old
        // value.
        qputenv("PATH", FDir.path().toLocal8Bit() + ':' + FOldPath);
    }
    ~FakeMailProgram() { qputenv("PATH", FOldPath); }
    // The script creates the file before it looks at its arguments, so the file proves a start
    // even without any.
    bool Ran() const { return QFile::exists(FDir.filePath(QStringLiteral("xdg-email.args"))); }
    QStringList Args() const
    {
        QFile f(FDir.filePath(QStringLiteral("xdg-email.args")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList out = QString::fromUtf8(f.readAll()).split(QChar(u'\0'));
        // The last argument ends in a NUL too, so the split leaves an empty piece at the end.
        out.removeLast();
        return out;
    }

private:
    QTemporaryDir FDir;
    QByteArray FOldPath;
};

// Adds what sending needs: an address and the program details that end up in the body of the mail.
class ErrorFormSend : public ErrorForm {
protected:
    void SetUp() override
    {
        // Comes first, because it makes FControl, which is used below.
        ErrorForm::SetUp();
        QCoreApplication::setApplicationVersion(QStringLiteral("3.1"));
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Pressdeck"));
        QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
        FControl->SetEmailAddress(QStringLiteral("wsparcie@example.invalid"));
    }
    void TearDown() override
    {
        QCoreApplication::setApplicationVersion(QString());
        QCoreApplication::setOrganizationName(QString());
        ErrorForm::TearDown();
    }
    // Shows a report, presses Wyślij; answers the message boxes on the way
    // (their texts collected) and closes the report.
    QStringList SendFromDialog(std::function<void(TFExceptionDlg*)> whileSending = nullptr)
    {
        QStringList boxes;
        OnNextModal([&, whileSending](QWidget* w) {
            auto* d = qobject_cast<TFExceptionDlg*>(w);
            ASSERT_TRUE(d);
            EXPECT_TRUE(d->BSend->isEnabled());
            // answers each message box the sending shows; lives only as long as the click
            QTimer answer;
            answer.setInterval(20);
            // The click on the send button returns when sending is over, so boxes that come up on
            // the way must be answered from the event loop. The timer looks for one every 20 ms;
            // the report is a modal window too, but the cast gives null for it.
            QObject::connect(&answer, &QTimer::timeout, [&boxes] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    boxes << box->text();
                    box->accept();
                }
            });
            answer.start();
            if (whileSending)
                QTimer::singleShot(300, d, [d, whileSending] { whileSending(d); });
            QTest::mouseClick(d->BSend, Qt::LeftButton);
            // back from sending: the dialog is usable again
            EXPECT_TRUE(d->isEnabled());
            EXPECT_FALSE(d->PSending->isVisible());
            d->close();
        });
        // The message has Polish letters so that the tests can check their encoding in the mail.
        RaiseInEventHandler([] { throw EConvertError(QStringLiteral("Zażółć gęślą jaźń")); });
        return boxes;
    }
};

// Eight arguments are expected: four up to --body, the body itself, then --attach, the picture and
// the address. Lines of the body end in CR LF, unlike those of the log.
TEST_F(ErrorFormSend, TheMailProgramGetsSubjectBodyAndPictureAsArguments)
{
    FakeMailProgram mail;
    const QStringList boxes = SendFromDialog();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    const QStringList args = mail.Args();
    ASSERT_GE(args.size(), 8) << args.join(u'|').toStdString();
    EXPECT_EQ(args.mid(0, 4), (QStringList{"--utf8", "--subject", QStringLiteral("Raport błędu: Pressdeck"), "--body"}));
    const QString body = args[4];
    EXPECT_TRUE(body.startsWith(QStringLiteral("EConvertError\r\n--\r\nZażółć gęślą jaźń\r\n"))) << body.toStdString();
    const QString shot = FControl->ScreenFileName();
    EXPECT_TRUE(body.contains(QStringLiteral("\r\nZałącznik: ") + shot + QStringLiteral("\r\n")));
    EXPECT_TRUE(body.endsWith(QStringLiteral("CompanyName=Velmora\r\nProductName=Pressdeck\r\nProductVersion=3.1")));
    EXPECT_EQ(args.mid(5), (QStringList{"--attach", shot, "wsparcie@example.invalid"}));
}

// An address of blanks counts as none. The button is off, and SendReport called directly stops as
// well, so the mail program is not started.
TEST_F(ErrorFormSend, WithoutAnAddressSendIsDisabledAndSendReportDoesNothing)
{
    FakeMailProgram mail;
    FControl->SetEmailAddress(QStringLiteral("  "));
    bool enabled = true;
    OnNextModal([&](QWidget* w) {
        enabled = qobject_cast<TFExceptionDlg*>(w)->BSend->isEnabled();
        w->close();
    });
    RaiseInEventHandler([] { throw std::runtime_error("x"); });
    EXPECT_FALSE(enabled);
    FControl->SendReport(QStringLiteral("raport"), QString());
    EXPECT_FALSE(mail.Ran());
}

// Exit code 4 of the mail program becomes part of the message as xdg-email: 4. SendFromDialog
// itself checks that the dialog is enabled again afterwards.
TEST_F(ErrorFormSend, AFailingSendIsReportedAndTheDialogStaysUsable)
{
    FakeMailProgram mail(4);
    const QStringList boxes = SendFromDialog();
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Podczas wysyłania raportu błędu wystąpił błąd:\rxdg-email: 4\r\r"
                                                "Raportu nie wysłano. Skontaktuj się z administratorem systemu.")});
}

// The password appears as exist or none, so the mail tells whether one is set without giving it
// away. The SMTP settings are listed although this mail goes through the mail program.
TEST_F(ErrorFormSend, SendTestListsTheSettingsButNeverThePassword)
{
    FakeMailProgram mail;
    FControl->SetSMTPServerAddress(QStringLiteral("poczta.example.invalid"));
    FControl->SetSMTPUserName(QStringLiteral("raporty"));
    const QString password = QStringLiteral("Tajne-Hasło-77");
    for (const QString& pw : {password, QString()}) {
        FControl->SetSMTPUserPassword(pw);
        FControl->SendTest();
        // The script empties its argument file at each start, so these belong to the present pass.
        const QStringList args = mail.Args();
        ASSERT_GE(args.size(), 5);
        const QString body = args[4];
        EXPECT_FALSE(args.join(u' ').contains(password));
        EXPECT_TRUE(body.startsWith(QStringLiteral(
            "E-mail address: wsparcie@example.invalid\r\nSend kind: skMailApi\r\nFrom address: \r\nMax send time: 120\r\n"
            "SMTP address: poczta.example.invalid\r\nSMTP auth type: smtpAuthAutoSelect\r\nSMTP port: smtp\r\n"
            "SMTP username: raporty\r\nSMTP user password: ")
            + (pw.isEmpty() ? QStringLiteral("none") : QStringLiteral("exist"))))
            << body.toStdString();
    }
}

class ErrorFormSmtp : public ErrorFormSend {
protected:
    // Points the control to the sink. The port is read from the sink at run time, so a new sink
    // needs a new call, and the sink must live until sending ends.
    void UseSink(const mailtest::TSmtpSink& sink)
    {
        FControl->SetSendKind(skSMTP);
        FControl->SetSMTPServerAddress(QStringLiteral("127.0.0.1"));
        FControl->SetSMTPServerPort(QString::number(sink.Port()));
        FControl->SetSMTPFromAddress(QStringLiteral("raporty@example.invalid"));
        FControl->SetSMTPServerAuthType(smtpAuthNone);
    }
};

// The mail is checked twice: as raw bytes for its encoding, and through ParseWithPython for what
// it contains.
TEST_F(ErrorFormSmtp, TheReportGoesToTheServerInWindows1250QuotedPrintable)
{
    mailtest::TSmtpSink sink;
    UseSink(sink);
    const QStringList boxes = SendFromDialog();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    ASSERT_EQ(sink.MessageCount(), 1);
    const QByteArray raw = sink.Message();
    EXPECT_TRUE(raw.contains("Content-Type: text/plain; charset=windows-1250\r\nContent-Transfer-Encoding: quoted-printable"));
    // Quoted-printable writes a Polish letter as = and two hex digits, ż in windows-1250 as =BF,
    // so no byte of 0x80 or more may be left.
    for (char c : raw)
        ASSERT_LT(uchar(c), 0x80) << "an 8-bit byte in the message";
    const QJsonObject m = mailtest::ParseWithPython(raw);
    EXPECT_EQ(m["subject"].toString(), QStringLiteral("Raport błędu: Pressdeck"));
    // The user name serves as the display name of the sender.
    EXPECT_EQ(m["from"].toString(), QStringLiteral("jan <raporty@example.invalid>"));
    EXPECT_EQ(m["to"].toString(), QStringLiteral("wsparcie@example.invalid"));
    EXPECT_TRUE(m["defects"].toArray().isEmpty());
    const QString text = m["text"].toString().remove(u'\r');
    EXPECT_TRUE(text.startsWith(QStringLiteral("EConvertError\n--\nZażółć gęślą jaźń\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Załącznik: ") + FControl->ScreenFileName()));
    const QJsonArray att = m["attachments"].toArray();
    ASSERT_EQ(att.size(), 1);
    EXPECT_EQ(att[0].toObject()["content_type"].toString(), QStringLiteral("image/jpeg"));
    QFile shot(FControl->ScreenFileName());
    ASSERT_TRUE(shot.open(QIODevice::ReadOnly));
    // The decoded attachment must equal the picture on disk byte for byte.
    EXPECT_EQ(QByteArray::fromBase64(att[0].toObject()["data"].toString().toLatin1()), shot.readAll());
    EXPECT_FALSE(FControl->SMTPSending());
    // the dialogue in the Part's order, without authentication
    QStringList verbs;
    for (const QString& c : sink.Commands())
        verbs << c.section(u' ', 0, 0).section(u':', 0, 0);
    // This entry of the sink is no SMTP command. What is left begins with the greeting, so mid(1,
    // 3) takes the three commands after it; an AUTH in between would shift the list and fail the
    // check.
    verbs.removeAll(QStringLiteral("<connect>"));
    EXPECT_EQ(verbs.mid(1, 3), (QStringList{"MAIL", "RCPT", "DATA"})) << verbs.join(u' ').toStdString();
}

// The message tells the stage at which the server refused: sender and recipient share one text,
// DATA has its own. The server's reply follows it word for word.
TEST_F(ErrorFormSmtp, ARefusedStepShowsItsStageMessage)
{
    const struct {
        QStringList sinkArgs;
        QString stage;
        QString reply;
    } rows[] = {
        {{"--refuse-rcpt", "wsparcie@"}, "Podczas komunikacji z serwerem SMTP wystąpił błąd:\r", "550 5.1.1 No such user here"},
        {{"--refuse", "MAIL"}, "Podczas komunikacji z serwerem SMTP wystąpił błąd:\r", "554 5.7.1 MAIL refused"},
        {{"--refuse", "DATA"}, "Podczas przesyłania danych do serwera SMTP wystąpił błąd:\r", "554 5.7.1 DATA refused"},
    };
    for (const auto& r : rows) {
        // A new sink for each row, as what it refuses is set when it is made.
        mailtest::TSmtpSink sink(r.sinkArgs);
        UseSink(sink);
        const QStringList boxes = SendFromDialog();
        EXPECT_EQ(boxes, QStringList{r.stage + u' ' + r.reply + QStringLiteral("\r\rTransmisja raportu błędu nie została "
                                                                              "poprawnie zakończona.")})
            << r.sinkArgs.join(u' ').toStdString();
        // A refused step leaves no message delivered and clears the sending state for the next
        // try.
        EXPECT_EQ(sink.MessageCount(), 0);
        EXPECT_FALSE(FControl->SMTPSending());
    }
}

TEST_F(ErrorFormSmtp, TheMaximumSendTimeEndsTheTransferWithAMessage)
{
    // a server that never answers, a limit of two seconds: the dialog waits
    // disabled with its panel shown, then says why the report did not go
    {
        mailtest::TSmtpSink sink({"--silent"});
        UseSink(sink);
        FControl->SetSMTPMaxSendTime(2);
        bool disabled = false, panel = false, sending = false;
        QElapsedTimer clock;
        clock.start();
        // The callback fires after 300 ms, well within the limit of 2 s, so it sees the dialog in
        // the middle of sending.
        const QStringList boxes = SendFromDialog([&](TFExceptionDlg* d) {
            disabled = !d->isEnabled();
            panel = d->PSending->isVisible();
            sending = FControl->SMTPSending();
            Grab(d, QStringLiteral("errorform-sending.png"));
        });
        // Ten seconds leave room for a slow machine but are far below the 120 that SendTest lists
        // when no limit is set.
        EXPECT_LT(clock.elapsed(), 10000);
        EXPECT_TRUE(disabled);
        EXPECT_TRUE(panel);
        EXPECT_TRUE(sending);
        EXPECT_EQ(boxes, QStringList{QStringLiteral("Podczas łączenia z serwerem SMTP wystąpił błąd:\r 426 Timeout\r\r"
                                                    "Transmisja raportu błędu nie została poprawnie zakończona.")});
    }
    // 0: stops once connected
    {
        mailtest::TSmtpSink sink;
        UseSink(sink);
        FControl->SetSMTPMaxSendTime(0);
        const QStringList boxes = SendFromDialog();
        ASSERT_EQ(boxes.size(), 1);
        // Just the end is compared, since the text before it names the stage, which is left open
        // here.
        EXPECT_TRUE(boxes[0].endsWith(QStringLiteral(" 426 Timeout\r\rTransmisja raportu błędu nie została poprawnie zakończona.")));
        EXPECT_EQ(sink.MessageCount(), 0);
        // Tells a stop after connecting from a failure to connect, which would deliver no message
        // either.
        EXPECT_TRUE(sink.Commands().contains(QStringLiteral("<connect>")));
    }
    // -1: no limit, the dialogue ends by itself
    {
        mailtest::TSmtpSink sink;
        UseSink(sink);
        FControl->SetSMTPMaxSendTime(-1);
        EXPECT_TRUE(SendFromDialog().isEmpty());
        EXPECT_EQ(sink.MessageCount(), 1);
    }
}

// Writes the control to XML and reads it into a fresh one. Enumerations are stored by name and a
// port left at its default is not written. The password is absent, so it is empty after loading
// and has to be set again.
TEST_F(ErrorForm, TheControlsSettingsAreStoredByNameWithoutThePassword)
{
    FControl->SetSMTPUserPassword(QStringLiteral("sekret"));
    FControl->SetSendKind(skSMTP);
    FControl->ScreenShotsOptions()->SetFileFormat(ssffPng);
    FControl->ScreenShotsOptions()->SetImageQuality(80);
    const QString xml = THbXMLSerializerCore::ObjectSerializeToString(FControl.get());
    EXPECT_FALSE(xml.contains(QStringLiteral("sekret")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<SendKind>skSMTP</SendKind>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<FileFormat>ssffPng</FileFormat>")));
    EXPECT_FALSE(xml.contains(QStringLiteral("SMTPServerPort")));  // the default
    THbExceptionControl back;
    THbXMLSerializerCore::ObjectDeserializeFromString(&back, xml);
    EXPECT_EQ(back.SendKind(), skSMTP);
    EXPECT_EQ(back.ScreenShotsOptions()->ImageQuality(), 80);
    EXPECT_EQ(back.ScreenShotsOptions()->FileFormat(), ssffPng);
    EXPECT_EQ(back.UserName(), QStringLiteral("jan"));
    EXPECT_TRUE(back.SMTPUserPassword().isEmpty());
    // AttachToMessage reads true only while Active
    back.ScreenShotsOptions()->SetActive(false);
    EXPECT_FALSE(back.ScreenShotsOptions()->AttachToMessage());
}

} // namespace
