// The preview frame and its tabbed container, offscreen: caption, zoom
// through IPreviewForm, the action table and popup menu, shortcuts only in
// the visible frame, closing while rebuilding, export and mail through the
// frame, and the window as a picture.
#include "PreviewTestSupport.h"
#include "printprog/reports/preview/ufPreviewContainer.h"
#include "printprog/reports/preview/ufPreviewFr.h"
#include <QDateTime>
#include <fcntl.h>
#include <sys/stat.h>
#include <ctime>
#include <QDir>
#include "platform/di/Container.h"
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QMenu>
#include "platform/report/ExportFilters.h"
#include "printprog/reports/udmFRKomponenty.h"

#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One object plays three roles: the factory that hands out the sender, the sender itself and the
// mail options. A test can therefore pass the same pointer for both arguments of SetSendMail and
// later read from it what was sent.
class TFakeMail : public TInterfacedObject,
                  public virtual IQDSendMail,
                  public virtual IQDSendMailFactory,
                  public virtual IQDSendMailOptions {
public:
    // The interface bases and TInterfacedObject meet in this class, so the three methods are
    // forwarded explicitly. That gives one reference count, whichever interface pointer holds the
    // object.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    // The sender is this same object, so what Send records lands in the instance the test holds.
    IPtr<IQDSendMail> Produce() override { return IPtr<IQDSendMail>(this); }
    TQDMailKind GetKind() override { return Kind; }
    THbSendMailClientOptions* GetSmtpOptions() override { return nullptr; }
    void Send(const QString& ATitle, const QStringList& AFiles, const QString& AReceiver) override
    {
        Title = ATitle;
        Files = AFiles;
        Receiver = AReceiver;
        // The files are read during the call, because in the SMTP cases they are gone once
        // SendByMail returns. A file that can't be opened adds an empty array, so Contents keeps
        // the same order and length as AFiles.
        for (const QString& f : AFiles) {
            QFile file(f);
            Contents << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        }
    }
    TQDMailKind Kind = mkSMTP;
    QString Title, Receiver;
    QStringList Files;
    QList<QByteArray> Contents;
};

// Owns a preview frame for the length of a test. A test may delete the frame earlier if it then
// sets Frame to nullptr, since deleting a null pointer does nothing.
struct TFrame {
    TFrame(std::function<std::unique_ptr<TfrxReport>()> ABuild = ThreePageNote)
    {
        // This must come before the frame is made: a QWidget can't be constructed without an
        // application object.
        EnsurePreviewApp();
        Frame = new TfPreviewFr;
        Frame->SetReport(Report(std::move(ABuild)));
        Frame->resize(900, 700);
    }
    ~TFrame() { delete Frame; }
    TfPreviewFr* Frame;
};

// The page count pdfinfo reads from the document.
int PdfPages(const QByteArray& APdf)
{
    // The directory and the file in it are removed when the function returns, on the error paths
    // too.
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("a.pdf")));
    if (!f.open(QIODevice::WriteOnly))
        return -1;
    f.write(APdf);
    // Closing flushes the buffered bytes, so that pdfinfo sees the whole document.
    f.close();
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {f.fileName()});
    // waitForFinished is also false when the program can't be started or takes longer than 20
    // seconds. The caller then gets -1, which matches no expected page count, so a missing tool
    // shows up as a failed comparison.
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return -1;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// The macro has to be a string literal, as it is joined to the path at compile time. An empty name
// gives the folder itself, which CheckPicture uses to create it.
QString Golden(const QString& AName)
{
    return QStringLiteral(CARV_FIXTURES_DIR "/printprog/reports/preview/") + AName;
}

// The share of pixels whose channels differ by more than 48.
double DifferentShare(const QImage& A, const QImage& B)
{
    // Different sizes count as wholly different. The check also protects the loops below, which
    // read B with A's width and height.
    if (A.size() != B.size())
        return 1;
    qint64 differ = 0;
    for (int y = 0; y < A.height(); ++y) {
        // Reading a scan line as QRgb needs 32 bits per pixel, so callers must convert both images
        // first, as CheckPicture does.
        const QRgb* a = reinterpret_cast<const QRgb*>(A.constScanLine(y));
        const QRgb* b = reinterpret_cast<const QRgb*>(B.constScanLine(y));
        // One channel beyond the limit is enough to count the pixel, and it is counted once. Red
        // 100 against 148 still matches, 100 against 149 does not.
        for (int x = 0; x < A.width(); ++x)
            if (std::abs(qRed(a[x]) - qRed(b[x])) > 48 || std::abs(qGreen(a[x]) - qGreen(b[x])) > 48
                || std::abs(qBlue(a[x]) - qBlue(b[x])) > 48)
                ++differ;
    }
    return double(differ) / (A.width() * A.height());
}

// Compares the widget with its stored picture. With CARV_UPDATE_FIXTURES set to 1 the picture is
// written first and then compared with itself, so such a run renews the fixture and proves nothing
// about the drawing.
void CheckPicture(QWidget* AWidget, const QString& AName)
{
    const QImage made = AWidget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (qgetenv("CARV_UPDATE_FIXTURES") == "1") {
        QDir().mkpath(Golden(QString()));
        made.save(Golden(AName));
    }
    const QImage want = QImage(Golden(AName)).convertToFormat(QImage::Format_RGB32);
    // ASSERT_FALSE leaves this helper only, not the test that called it, and it compiles here
    // because the function returns void.
    ASSERT_FALSE(want.isNull()) << AName.toStdString();
    // Under one percent of the pixels may differ, which leaves room for small differences in text
    // rendering. For a picture of 1000 by 720 that is fewer than 7200 pixels.
    EXPECT_LT(DifferentShare(made, want), 0.01) << AName.toStdString();
}

} // namespace

TEST(PreviewFrame, CaptionZoomAndNavigationThroughItsInterfaces)
{
    TFrame f;
    IPreviewForm* form = f.Frame;
    f.Frame->SetFileName(QStringLiteral("/data/lp_4711.sht"));
    EXPECT_EQ(f.Frame->windowTitle(), "/data/lp_4711.sht");
    EXPECT_EQ(form->GetTitle(), "/data/lp_4711.sht");
    f.Frame->SetTitle(QStringLiteral("List przewozowy"));
    EXPECT_EQ(f.Frame->windowTitle(), "List przewozowy");

    // A known start of 100 makes the next result exact: one step down gives 75. At 100 the form
    // reports itself as not scaled.
    form->ZoomSetScale(100);
    EXPECT_FALSE(form->Scaled());
    f.Frame->show();
    f.Frame->aReportZoomMinus->Execute();
    EXPECT_EQ(form->GetZoomScale(), 75);
    EXPECT_TRUE(form->Scaled());
    EXPECT_EQ(form->GetZoomKind(), zkScale);
    form->ZoomFitToPage();
    EXPECT_EQ(form->GetZoomKind(), zkFitToPage);
    form->ZoomFitToWidth();
    EXPECT_EQ(form->GetZoomKind(), zkFitToWidth);

    IPtr<IDocumentNavigated> nav;
    // Navigation is asked for from the form's own interface, the way a caller that knows only
    // IPreviewForm would get at it.
    ASSERT_TRUE(Supports<IDocumentNavigated>(static_cast<IInterface*>(form), &nav));
    EXPECT_EQ(nav->GetCount(), 3);
    // The frame starts on the first page, so there is nowhere to go back to, while Next is open.
    EXPECT_FALSE(nav->FirstEnabled());
    EXPECT_TRUE(nav->NextEnabled());
    nav->Last();
    EXPECT_TRUE(form->GetIsLast());
    EXPECT_FALSE(nav->LastEnabled());
    EXPECT_TRUE(nav->PrevEnabled());
    // Items are numbered from one: item 2 is page 2.
    nav->GoToItem(2);
    EXPECT_EQ(form->GetPageNumber(), 2);
    EXPECT_FALSE(nav->DeleteEnabled());
}

TEST(PreviewFrame, TheZoomCallbackHearsOfEveryZoomChange)
{
    struct TCounter : TInterfacedObject, IPreviewZoomChangedCallBack {
        HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
        int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
        int32_t _Release() override { return TInterfacedObject::_Release(); }
        void ZoomChanged() override { ++Count; }
        int Count = 0;
    };
    TFrame f;
    IPtr<TCounter> counter(new TCounter);
    // The second IPtr is built from the raw pointer and shares the count inside the object, so the
    // frame holds its own reference beside the test's.
    f.Frame->SetZoomChangedCallback(IPtr<IPreviewZoomChangedCallBack>(counter.get()));
    f.Frame->show();  // activation tells it too
    // Showing the frame may report more than one change, so just a lower bound is checked here.
    EXPECT_GE(counter->Count, 1);
    struct Step {
        const char* name;
        std::function<void()> act;
    } steps[] = {
        {"zoom in action", [&] { f.Frame->aReportZoomPlus->Execute(); }},
        {"scale", [&] { f.Frame->ZoomSetScale(150); }},
        {"whole page", [&] { f.Frame->ZoomFitToPage(); }},
        {"Ctrl+wheel", [&] {
             // 120 is one notch of a standard mouse wheel. The position is given in screen
             // coordinates, hence the mapping from the viewport.
             f.Frame->frpPreview->DoMouseWheel(Qt::ControlModifier, Qt::NoButton, 120,
                                               f.Frame->frpPreview->viewport()->mapToGlobal(QPoint(10, 10)));
         }},
    };
    for (const Step& s : steps) {
        // The count is taken anew before each step, so a step can't pass on calls made by an
        // earlier one.
        const int before = counter->Count;
        s.act();
        EXPECT_GT(counter->Count, before) << s.name;
    }
    // dropped with the frame
    delete f.Frame;
    // Without this the destructor of TFrame would delete the frame a second time.
    f.Frame = nullptr;
    // The one reference left is the test's own, so the frame released its callback when it was
    // destroyed.
    EXPECT_EQ(counter->RefCount(), 1);
}

TEST(PreviewFrame, ActionsAndMenuAsTheFrameDeclaresThem)
{
    TFrame f;
    // An empty key in a row is a check too: that action must have no shortcut.
    struct Row {
        QAction* action;
        const char* caption;
        const char* hint;
        QKeySequence key;
    } rows[] = {
        {f.Frame->aReportRefresh, "Odwież", "Odświeżenie podglądu dokumentu", QKeySequence(Qt::Key_F5)},
        {f.Frame->aPageFirst, "Pierwsza strona", "Przejście do pierwszej strony raportu", {}},
        {f.Frame->aPagePrior, "Poprzednia strona", "Przejście do poprzedniej strony raportu", QKeySequence(Qt::Key_PageUp)},
        {f.Frame->aPageNext, "Następna strona", "Przejście do następnej strony raportu", QKeySequence(Qt::Key_PageDown)},
        {f.Frame->aPageLast, "Ostatnia strona", "Przejście do ostatniej strony raportu", {}},
        {f.Frame->aReportZoomPlus, "Powiększ", "Powiększenie podglądu raportu",
         QKeySequence(Qt::KeypadModifier | Qt::Key_Plus)},
        {f.Frame->aReportZoomMinus, "Pomniejsz", "Pomniejszenie podglądu raportu",
         QKeySequence(Qt::KeypadModifier | Qt::Key_Minus)},
        {f.Frame->aReportPrint, "Drukuj", "Wykonanie operacji drukowania", {}},
        {f.Frame->aReportExport, "Eksportuj", "Wykonanie operacji eksportu do pliku", {}},
        {f.Frame->aReportSendMail, "Wyślij e-mailem", "Wykonanie operacji wysyłki dokumentu e-mailem", {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.caption);
        EXPECT_EQ(r.action->text(), QString::fromUtf8(r.caption));
        EXPECT_EQ(r.action->toolTip(), QString::fromUtf8(r.hint));
        EXPECT_EQ(r.action->shortcut(), r.key);
    }
    QStringList menu;
    for (QAction* a : f.Frame->pmMenu->actions())
        menu << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // The comparison covers the first 13 entries, separators included. Entries after them are not
    // checked.
    EXPECT_EQ(menu.mid(0, 13),
              QStringList({"Pierwsza strona", "Poprzednia strona", "Następna strona", "Ostatnia strona", "-", "Powiększ",
                           "Pomniejsz", "-", "Drukuj", "Eksportuj", "Wyślij e-mailem", "-", "Odwież"}));

    // print, export and mail need pages
    TFrame empty([] { return PlainPages(0); });
    // Neither frame is shown in this test, so UpdateActions is called by hand before the enabled
    // states are read.
    empty.Frame->UpdateActions();
    for (QAction* a : std::initializer_list<QAction*>{empty.Frame->aReportPrint, empty.Frame->aReportExport,
                                                      empty.Frame->aReportSendMail, empty.Frame->aReportZoomPlus})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    // The same call on the frame with three pages shows that the missing pages are what disabled
    // the actions above.
    f.Frame->UpdateActions();
    EXPECT_TRUE(f.Frame->aReportSendMail->isEnabled());
}

TEST(PreviewContainer, TabsPassTheMainWindowsCommandsToTheVisibleOne)
{
    EnsurePreviewApp();
    TfPreviewContainer window;
    QLabel notAPreview;
    try {
        // A widget that doesn't offer IPreviewForm is refused with an exception, whose message
        // names the widget's class.
        window.AddPreview(&notAPreview, QStringLiteral("x"));
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Kontrolka klasy: QLabel nie obsługuje interfejsu: IPreviewForm");
    }
    QList<TfPreviewFr*> frames;
    // Each document has its own page count, so GetCount alone tells which tab answered: 3, 5 or 2.
    for (int pages : {3, 5, 2}) {
        auto* fr = new TfPreviewFr;
        fr->SetReport(Report([pages] { return PlainPages(pages); }));
        fr->SetTitle(QStringLiteral("Dokument %1").arg(pages));
        window.AddPreview(fr, fr->GetTitle());
        frames << fr;
    }
    window.resize(900, 700);
    window.show();
    QApplication::processEvents();
    ASSERT_EQ(window.pcPages->count(), 3);
    // Both interfaces are fetched once, while the first tab is current, and kept. The checks after
    // the tab change show that they follow the visible tab and are not bound to the frame they
    // started with.
    IPtr<IDocumentNavigated> nav = window.DocumentNavigated();
    IPtr<IDocumentViewScaled> zoom = window.DocumentViewScaled();
    EXPECT_EQ(nav->GetCount(), 3);
    nav->Last();
    EXPECT_EQ(frames[0]->GetPageNumber(), 3);

    window.pcPages->setCurrentIndex(1);
    EXPECT_EQ(nav->GetCount(), 5);
    nav->Next();
    zoom->ZoomSetScale(150);
    EXPECT_EQ(frames[1]->GetPageNumber(), 2);
    EXPECT_EQ(frames[1]->GetZoomScale(), 150);
    // The first tab keeps its page and its zoom, though the commands went through the same two
    // interfaces.
    EXPECT_EQ(frames[0]->GetPageNumber(), 3);
    EXPECT_NE(frames[0]->GetZoomScale(), 150);
    EXPECT_EQ(window.GetFileName(), frames[1]->GetFileName());

    // Page Down works in the visible frame only
    window.activateWindow();
    // The key press goes to the preview of the second tab, which is on page 2 after Next, so Page
    // Down must bring it to 3.
    frames[1]->FocusPreview();
    QTest::keyClick(frames[1]->frpPreview, Qt::Key_PageDown);
    EXPECT_EQ(frames[1]->GetPageNumber(), 3);
    EXPECT_EQ(frames[0]->GetPageNumber(), 3);
    // The hidden frame's action list has its shortcuts suspended, so its action declines the key
    // instead of taking it from the visible frame.
    EXPECT_TRUE(frames[0]->alAkcje->ShortcutSuspend());
    EXPECT_FALSE(frames[1]->alAkcje->ShortcutSuspend());
    EXPECT_FALSE(frames[0]->aPageNext->HandleShortCut());
}

TEST(PreviewFrame, ClosingWaitsWhileTheReportIsRebuilt)
{
    TFrame f;
    f.Frame->show();
    // Setting the flag by hand stands in for a rebuild in progress. close() returns false when the
    // frame refuses, and the frame must stay on screen.
    f.Frame->frpPreview->SetRefreshing(true);
    EXPECT_FALSE(f.Frame->close());
    EXPECT_TRUE(f.Frame->isVisible());
    f.Frame->frpPreview->SetRefreshing(false);
    // F5: the report is prepared anew
    auto* report = dynamic_cast<TQDPreparedReport*>(f.Frame->Report().get());
    f.Frame->aReportRefresh->Execute();
    EXPECT_EQ(report->RefreshCount(), 1);
    // The preview has to show what the report holds after the refresh, not a result kept from
    // before it.
    EXPECT_EQ(f.Frame->frpPreview->Report(), report->PreparedReport());
}

TEST(PreviewFrame, SendByMailExportsTheChosenPagesAndHandsThemOver)
{
    EnsurePreviewApp();
    // Each case gives the mail kind and what is typed into the dialog, then what must reach the
    // sender. An empty list of marked pages leaves the dialog's own choice alone, and the document
    // goes out with its three pages.
    struct Case {
        const char* name;
        TQDMailKind kind;
        const char* subject;
        QList<int> marked;   // pages marked in "Wy&brane"
        const char* title;   // what the sender got
        bool folderStays;
    } cases[] = {
        {"SMTP, typed subject", mkSMTP, "  LP 4711  ", {1, 3}, "LP 4711", false},
        {"SMTP, empty subject: the frame's title", mkSMTP, "  ", {2}, "List przewozowy", false},
        {"desktop mail program: the files outlive the hand-off", mkMAPI, "", {}, "List przewozowy", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFrame f;
        f.Frame->SetFileName(QStringLiteral("/tmp/lp_4711.sht"));
        f.Frame->SetTitle(QStringLiteral("List przewozowy"));
        IPtr<TFakeMail> mail(new TFakeMail);
        mail->Kind = c.kind;
        // The fake is passed as factory and as options, so the kind set on it is the one the frame
        // reads.
        f.Frame->SetSendMail(IPtr<IQDSendMailFactory>(mail.get()), IPtr<IQDSendMailOptions>(mail.get()));
        bool required = false;
        // Takes the place of running the dialog modally: the function fills in the controls as a
        // user would and returns the dialog's result.
        f.Frame->MailDialogExec = [&](TFSend& d) {
            d.show();
            // The value is copied out because the dialog is at hand only inside this function.
            required = d.FOdbiorcaAdresWymagany;
            EXPECT_EQ(d.FPages, QStringList({"1", "2", "3"}));
            if (!c.marked.isEmpty()) {
                d.RBSelected->setChecked(true);
                // The marks are cleared first so that exactly the listed pages remain. Pages count
                // from one and rows from zero: {1, 3} marks rows 0 and 2.
                d.MarkAll(false);
                for (int p : c.marked)
                    d.CLLetters->item(p - 1)->setCheckState(Qt::Checked);
            }
            d.leOdbiorca->setText(QStringLiteral("b@x.test"));
            d.leSubject->setText(QString::fromUtf8(c.subject));
            // Accepting goes through the dialog's own check, so input it refuses would come back
            // as a result other than accepted.
            d.CheckAndAccept();
            return d.result();
        };
        f.Frame->SendByMail();
        EXPECT_EQ(required, c.kind == mkSMTP);
        // The typed subject arrives trimmed, "  LP 4711  " as "LP 4711". One that is blank after
        // trimming gives way to the frame's title.
        EXPECT_EQ(mail->Title, QString::fromUtf8(c.title));
        EXPECT_EQ(mail->Receiver, "b@x.test");
        ASSERT_EQ(mail->Files.size(), 1);
        EXPECT_EQ(QFileInfo(mail->Files[0]).fileName(), "lp_4711.pdf");
        ASSERT_EQ(mail->Contents.size(), 1);
        EXPECT_TRUE(mail->Contents[0].startsWith("%PDF-"));
        // the pages chosen: an independent reader counts them
        EXPECT_EQ(PdfPages(mail->Contents[0]), c.marked.isEmpty() ? 3 : int(c.marked.size()));
        // Checked after SendByMail has returned: with SMTP the file is already removed, with the
        // desktop mail program it must still be there for that program to read.
        EXPECT_EQ(QFileInfo::exists(mail->Files[0]), c.folderStays);
        // The folder left for the desktop mail program is removed by the test itself.
        if (c.folderStays)
            QDir(QFileInfo(mail->Files[0]).absolutePath()).removeRecursively();
    }
    // cancelled: nothing goes
    TFrame f;
    IPtr<TFakeMail> mail(new TFakeMail);
    f.Frame->SetSendMail(IPtr<IQDSendMailFactory>(mail.get()), IPtr<IQDSendMailOptions>(mail.get()));
    // The dialog is turned down before anything is filled in, so the sender must receive no files.
    f.Frame->MailDialogExec = [](TFSend&) { return int(QDialog::Rejected); };
    f.Frame->SendByMail();
    EXPECT_TRUE(mail->Files.isEmpty());
}

TEST(PreviewFrame, ExportWritesTheChosenFileAndRebuilds)
{
    TFrame f;
    QTemporaryDir dir;
    f.Frame->SetFileName(dir.filePath(QStringLiteral("lp_4711.sht")));
    QString proposedFolder, proposedName;
    int proposedIndex = -1;
    // Stands in for the save dialog: it notes what the frame proposes and returns the path the
    // user would pick.
    f.Frame->SaveDialogExec = [&](const QString& folder, const QString& name, const QStringList& filters, int index) {
        proposedFolder = folder;
        proposedName = name;
        proposedIndex = index;
        EXPECT_EQ(filters.value(0), "Dokument PDF (*.pdf)");
        // The returned name differs from the proposed one, so finding this file proves that the
        // choice was followed.
        return dir.filePath(QStringLiteral("wynik.pdf"));
    };
    f.Frame->ExportReport();
    EXPECT_EQ(proposedFolder, QDir(dir.path()).absolutePath());
    EXPECT_EQ(proposedName, "lp_4711.pdf");
    // The proposed index counts from one, while the filter list counts from zero: index 1 is the
    // PDF entry at position 0.
    EXPECT_EQ(proposedIndex, 1);
    QFile pdf(dir.filePath(QStringLiteral("wynik.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF-"));
    EXPECT_EQ(dynamic_cast<TQDPreparedReport*>(f.Frame->Report().get())->RefreshCount(), 1);
    // pdftotext reads what we wrote
    QProcess p;
    // The dash makes pdftotext write to standard output, where the test reads it.
    p.start(QStringLiteral("pdftotext"), {dir.filePath(QStringLiteral("wynik.pdf")), QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("Jan Kowalski")));
}

TEST(PreviewFrame, ExportAsPicturesWritesEveryPage)
{
    TFrame f;
    QTemporaryDir dir;
    f.Frame->SetFileName(dir.filePath(QStringLiteral("lp_4711.sht")));
    f.Frame->SaveDialogExec = [&](const QString&, const QString&, const QStringList& filters, int) {
        EXPECT_TRUE(filters.contains(QStringLiteral("Obraz PNG (*.png)")));
        return dir.filePath(QStringLiteral("wynik.png"));
    };
    f.Frame->ExportReport();
    // A picture holds one page, so the page number goes in before the extension: wynik.png becomes
    // wynik.1.png, wynik.2.png and wynik.3.png. No file with the plain name may appear.
    for (int page = 1; page <= 3; ++page) {
        const QImage img(dir.filePath(QStringLiteral("wynik.%1.png").arg(page)));
        ASSERT_FALSE(img.isNull()) << page;
        EXPECT_GT(img.width(), 100);
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("wynik.png"))));
}

// The document formats are offered by the save dialog and written from the
// window, each file in its own format.
TEST(PreviewFrame, ExportToTheDocumentFormats)
{
    TFrame f;
    QTemporaryDir dir;
    f.Frame->SetFileName(dir.filePath(QStringLiteral("lp_4711.sht")));
    struct Case {
        const char* filter;
        const char* file;
        // The first bytes identify the format: the signature of a compound file for xls, and that
        // of a ZIP archive for both odt and ods. Those two are therefore not told apart by this
        // check.
        QByteArray start;
    } cases[] = {
        {"Dokument HTML (*.html)", "wynik.html", "<!DOCTYPE html>"},
        {"Arkusz Excel (*.xls)", "wynik.xls", QByteArray::fromHex("d0cf11e0a1b11ae1")},
        {"Dokument RTF (*.rtf)", "wynik.rtf", "{\\rtf1"},
        {"Dokument tekstowy OpenDocument (*.odt)", "wynik.odt", "PK\x03\x04"},
        {"Arkusz kalkulacyjny OpenDocument (*.ods)", "wynik.ods", "PK\x03\x04"},
        {"Arkusz Excel XML (*.xml)", "wynik.xml", "<?xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The function is replaced for each case because it refers to the current row. One frame
        // does the exports one after another.
        f.Frame->SaveDialogExec = [&](const QString&, const QString&, const QStringList& filters, int) {
            EXPECT_TRUE(filters.contains(QString::fromUtf8(c.filter))) << filters.join(u'|').toStdString();
            return dir.filePath(QString::fromLatin1(c.file));
        };
        f.Frame->ExportReport();
        QFile out(dir.filePath(QString::fromLatin1(c.file)));
        ASSERT_TRUE(out.open(QIODevice::ReadOnly));
        const QByteArray bytes = out.readAll();
        EXPECT_TRUE(bytes.startsWith(c.start));
        // the found name is there in the texts that are stored as they are
        if (c.start.startsWith('<')) {
            EXPECT_TRUE(QString::fromUtf8(bytes).contains(QStringLiteral("Jan Kowalski")));
        }
    }
}

namespace {

// A report module that records the export it is asked for.
class TRecordingReport : public TQDPreparedReport {
public:
    TRecordingReport() : TQDPreparedReport(ThreePageNote) {}
    // Notes the arguments and returns false without writing anything, so the test needs no output
    // file.
    bool Export(const QString& AFileName, bool AFilterDialog, bool, int ACurrentPage) override
    {
        FileName = AFileName;
        FilterDialog = AFilterDialog;
        CurrentPage = ACurrentPage;
        return false;
    }
    QString FileName;
    // The starting values differ from those the test expects, so a call that never came would be
    // noticed.
    bool FilterDialog = false;
    int CurrentPage = 0;
};

// Export options with PNG as the default for export and PDF for mailing, and with the setting of
// filter parameters switched on.
class TExportOptions : public TInterfacedObject, public virtual IQDPreviewExportOptions {
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    QString FormatDomyslnyEksport() override { return QStringLiteral("fePNG"); }
    QString FormatDomyslnyWysylka() override { return QStringLiteral("fePDF"); }
    bool EksportUstawParametry() override { return true; }
};

} // namespace

TEST(PreviewFrame, WithTheFilterSettingsOptionTheFilterDecidesInsteadOfTheSaveDialog)
{
    EnsurePreviewApp();
    GlobalContainer().RegisterInstance<IQDPreviewExportOptions>(IPtr<IQDPreviewExportOptions>(new TExportOptions));
    // The container is global, so the registration would otherwise reach later tests. The
    // destructor runs however the test ends, and after the frame's, as the frame is declared
    // later. Clear empties the whole container, not just this entry.
    struct TUnregister {
        ~TUnregister() { GlobalContainer().Clear(); }
    } unregister;
    TfPreviewFr frame;
    // The raw pointer stays usable for the checks because the frame holds a reference to the
    // report from SetReport on.
    auto* report = new TRecordingReport;
    frame.SetReport(IPtr<IQDPreviewReport>(report));
    frame.SetFileName(QStringLiteral("/tmp/lp_4711.sht"));
    // Page 2 differs from the page a frame starts on, so the number passed to Export must come
    // from the current position.
    frame.GotoPage(2);
    bool asked = false;
    frame.SaveDialogExec = [&](const QString&, const QString&, const QStringList&, int) {
        asked = true;
        return QString();
    };
    frame.ExportReport();
    EXPECT_FALSE(asked);
    EXPECT_TRUE(report->FilterDialog);
    // With no dialog asked, the name is made from the document's own: the extension .sht gives way
    // to .png, following the default format in the options.
    EXPECT_EQ(report->FileName, "/tmp/lp_4711.png");
    EXPECT_EQ(report->CurrentPage, 2);
}

TEST(PreviewFrame, HandOffFoldersGoAtALaterStartOnceADayOld)
{
    const QString old = QDMailHandOffFolder();
    const QString fresh = QDMailHandOffFolder();
    ASSERT_NE(old, fresh);
    // A file inside shows that cleaning up also removes folders that aren't empty. It is created
    // before the times are set back, because adding a file renews the folder's modification time.
    QFile f(old + QStringLiteral("/lp.pdf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // two days old
    struct timespec times[2];
    // Access and modification time are both set 172800 seconds back, well past the limit of one
    // day.
    times[0].tv_sec = times[1].tv_sec = time(nullptr) - 2 * 86400;
    times[0].tv_nsec = times[1].tv_nsec = 0;
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(old).constData(), times, 0), 0);
    QDMailHandOffFoldersCleanup();
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_TRUE(QFileInfo::exists(fresh));
    // The fresh folder survives the cleanup, so the test removes it itself.
    QDir(fresh).removeRecursively();
}

TEST(PreviewFrame, ExportFormatsAreThoseThatHaveAFilter)
{
    EnsurePreviewApp();
    auto listed = [] {
        QStringList rows;
        for (const TQDExportFormat& f : QDExportFormatsFR())
            rows << f.Id + u' ' + f.Rozszerzenie;
        return rows;
    };
    // The order is checked along with the content, since the lists are compared entry by entry.
    EXPECT_EQ(listed(), (QStringList{"fePDF .pdf", "feHTML .html", "feXLS .xls", "feRTF .rtf", "feODT .odt", "feODS .ods",
                                     "feXML .xml", "feCSV .csv", "feBMP .bmp", "feJPG .jpg", "feTIF .tif", "feGIF .gif",
                                     "fePNG .png"}));
}

TEST(PreviewFrame, FilterListFromTheExportFormats)
{
    const QList<TQDExportFormat> formats{{"fePDF", "Dokument PDF", ".pdf"}, {"fePNG", "Obraz PNG", ".png"}};
    // The index counts from one and the identifier is compared without regard to case: "FEPNG"
    // finds the second format. An identifier that isn't in the list gives 0.
    struct Case {
        const char* id;
        int index;
    } cases[] = {{"fePDF", 1}, {"FEPNG", 2}, {"feXLS", 0}};
    for (const Case& c : cases) {
        // Starting from -1, a result that was never written can't be mistaken for the 0 of an
        // unknown format.
        int index = -1;
        EXPECT_EQ(PrepareFilterList(formats, QString::fromLatin1(c.id), &index), "Dokument PDF|*.pdf|Obraz PNG|*.png");
        EXPECT_EQ(index, c.index) << c.id;
    }
    // No formats give an empty string, and the caller may pass nullptr when it doesn't want the
    // index.
    EXPECT_EQ(PrepareFilterList({}, QStringLiteral("fePDF"), nullptr), "");
}

TEST(PreviewFrame, WindowPictureWithThumbnailsAndAFoundWord)
{
    EnsurePreviewApp();
    TfPreviewContainer window;
    auto* frame = new TfPreviewFr;
    frame->SetReport(Report(ThreePageNote));
    frame->SetTitle(QStringLiteral("List przewozowy"));
    window.AddPreview(frame, frame->GetTitle());
    // Two further tabs, "Dokument 2" and "Dokument 3", fill the tab bar for the picture. The first
    // one stays current.
    for (int i = 0; i < 2; ++i) {
        auto* other = new TfPreviewFr;
        other->SetReport(Report([] { return PlainPages(1); }));
        window.AddPreview(other, QStringLiteral("Dokument %1").arg(i + 2));
    }
    window.resize(1000, 720);
    window.show();
    QApplication::processEvents();
    frame->ZoomFitToWidth();
    frame->ShowThumbnails(true);
    frame->ShowFind();
    frame->FindEdit->setText(QStringLiteral("Kowalski"));
    // Return in the search field starts the search. The word is on page 2, so the frame moves
    // there from page 1.
    QTest::keyClick(frame->FindEdit, Qt::Key_Return);
    ASSERT_NE(frame->frpPreview->CurrentMatch(), nullptr);
    EXPECT_EQ(frame->GetPageNumber(), 2);
    // Pending layout and paint events are handled first, so that the picture shows the final
    // state.
    QApplication::processEvents();
    CheckPicture(&window, QStringLiteral("preview_window.png"));
    // Page Down moves on
    frame->FocusPreview();
    // The key reaches the preview only once the focus has left the search field. From page 2,
    // where the word was found, it leads to page 3.
    QTest::keyClick(frame->frpPreview, Qt::Key_PageDown);
    EXPECT_EQ(frame->GetPageNumber(), 3);
}
