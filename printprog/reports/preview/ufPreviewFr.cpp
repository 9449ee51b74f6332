/*
 * Shows one prepared report with paging, zoom, find and thumbnails, and prints, exports or mails
 * it. The commands are actions, and those with keys are lent to the surrounding tab container only
 * while this frame is the active one. SetReport ties a report object to the view; Refresh lets
 * that object rebuild its pages and then points the view at the result, since the old pages may be
 * gone. Mailing goes from the dialog in SendByMail to SendMail, which exports into a temporary
 * folder and hands the files to the mail service.
 */
#include "printprog/reports/preview/ufPreviewFr.h"
#include "documents/contract/udmSlowniki.h"
#include "framework/HbFileUtils.h"
#include "framework/ui/HbDialogs.h"
#include "framework/ui/HbForms.h"
#include "platform/di/Container.h"
#include "platform/os/KnownFolders.h"
#include "platform/rtl/Misc.h"
#include "printprog/reports/preview/ufPreviewContainer.h"
#include "printprog/reports/udmFRKomponenty.h"
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>

// ---------------------------------------------------------------- export formats

QList<TQDExportFormat> QDExportFormatsFR()
{
    QList<TQDExportFormat> result;
    // Works on a clone of the dictionary table, so moving through its rows does not shift the
    // position of the shared one.
    std::unique_ptr<TMemTable> t = dmSlowniki().GetClone(QStringLiteral("EksportFormaty"));
    TField* id = t->FieldByName(QStringLiteral("Id"));
    TField* nazwa = t->FieldByName(QStringLiteral("Nazwa"));
    TField* rozszerzenie = t->FieldByName(QStringLiteral("Rozszerzenie"));
    TField* raport = t->FieldByName(QStringLiteral("Raport"));
    TfrxEksporty format;
    // A row is kept if it is meant for this kind of report, its id is known and a filter for it
    // exists. The order of the tests counts: format has a value only after EksportZIdentyfikatora
    // has returned true.
    for (t->First(); !t->Eof(); t->Next())
        if (raport->AsString() == QLatin1String("FR") && EksportZIdentyfikatora(id->AsString(), format) &&
            dmFRKomponenty().HasFilter(format))
            result.append({id->AsString(), nazwa->AsString(), rozszerzenie->AsString()});
    return result;
}

QString PrepareFilterList(const QList<TQDExportFormat>& AFormats, const QString& ADefaultId, int* AFilterIndex)
{
    QString filter;
    int index = 0;
    for (int i = 0; i < AFormats.size(); ++i) {
        // Adds a name and a pattern per format, each closed by a bar: PDF with .pdf and JPEG with
        // .jpg give "PDF|*.pdf|JPEG|*.jpg|". The last bar is cut off after the loop.
        filter += QStringLiteral("%1|*%2|").arg(AFormats[i].Nazwa, AFormats[i].Rozszerzenie);
        // The index counts from 1, so 0 is left to say that the default format is not in the list.
        if (AFormats[i].Id.compare(ADefaultId, Qt::CaseInsensitive) == 0)
            index = i + 1;
    }
    // chop leaves an empty string as it is, so an empty list of formats gives an empty filter.
    filter.chop(1);
    if (AFilterIndex)
        *AFilterIndex = index;
    return filter;
}

// ---------------------------------------------------------------- mail folders

namespace {

// The folder that holds the hand-off folders, one per mailing.
QString HandOffParent()
{
    return IncludeTrailingPathDelimiter(SpecialFolderPath(THbSpecialFolder::Temp)) + QStringLiteral("pressdeck-mail");
}

} // namespace

QString QDMailHandOffFolder()
{
    const QString parent = HandOffParent();
    QDir().mkpath(parent);
    // The exported documents stay here after the mailing, in the temporary folder, so access is
    // limited to the owner.
    QFile::setPermissions(parent, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return IncludeTrailingPathDelimiter(parent) + GetUniqueSubDir(parent, true, QStringLiteral("~Hb"));
}

void QDMailHandOffFoldersCleanup()
{
    // The mail program may read the files long after the hand-off. Folders changed within the last
    // day are therefore left alone.
    const QDateTime dayAgo = QDateTime::currentDateTime().addDays(-1);
    const QDir parent(HandOffParent());
    // Symbolic links are passed over, so the recursive removal does not start in a folder
    // somewhere else.
    for (const QFileInfo& f : parent.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (f.lastModified() < dayAgo && !f.isSymLink())
            QDir(f.absoluteFilePath()).removeRecursively();
}

// ---------------------------------------------------------------- the frame

namespace {

// The busy pointer for a scope; the normal one while a dialog is open.
struct TBusy {
    TBusy() { THbScreenHelper::CursorWait(); }
    ~TBusy() { THbScreenHelper::CursorEnd(); }
};

// The program's standard report of an error raised by a command: a message
// box, or a line on standard error where nobody sees a window.
void ShowError(QWidget* AParent, const std::exception& AError)
{
    const auto* x = dynamic_cast<const Exception*>(&AError);
    // The program's own exceptions carry their text as a QString; others have only the 8-bit
    // what(), read here in the local encoding.
    const QString message = x ? x->Message() : QString::fromLocal8Bit(AError.what());
    // EAbort ends a command silently: neither a box nor a line is written for it.
    if (dynamic_cast<const EAbort*>(&AError))
        return;
    if (QGuiApplication::platformName() == QLatin1String("offscreen")
        || QGuiApplication::platformName() == QLatin1String("minimal")) {
        std::fprintf(stderr, "%s\n", message.toUtf8().constData());
        return;
    }
    MessageDlg(message, mtError, {mbOK}, mbOK, AParent);
}

// A command of the frame: its errors are shown, not passed to the event loop.
std::function<void(THbCustomAction*)> Guarded(QWidget* AParent, std::function<void()> AProc)
{
    // The handler owns AProc but only borrows AParent, so it must not live longer than that
    // widget. The frame's actions meet this as its children.
    return [AParent, AProc = std::move(AProc)](THbCustomAction*) {
        try {
            AProc();
        } catch (const std::exception& e) {
            ShowError(AParent, e);
        }
    };
}

template <class A>
A* AddAction(THbActionList* AList, QWidget* AOwner, A* AAction, const QKeySequence& AKey = QKeySequence())
{
    AList->AddAction(AAction);
    if (!AKey.isEmpty()) {
        AAction->setShortcut(AKey);
        // With this context the key works only while the focus is in a widget holding the action
        // or in one of its children. That is why BindShortcuts also adds the actions to the
        // container.
        AAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    // Puts the action among the widget's own, where the constructor later collects those with a
    // key.
    AOwner->addAction(AAction);
    return AAction;
}

} // namespace

TfPreviewFr::TfPreviewFr(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fPreviewFr"));
    // Closing does not delete by attribute; closeEvent decides, as it may have to refuse.
    setAttribute(Qt::WA_DeleteOnClose, false);

    frpPreview = new THbfrxPreview(this);
    frpPreview->setObjectName(QStringLiteral("frpPreview"));
    Thumbnails = new THbfrxThumbnails(frpPreview, this);
    Thumbnails->setObjectName(QStringLiteral("Thumbnails"));
    Thumbnails->hide();

    // the find line: Ctrl+F, Enter / F3 next, Shift+Enter / Shift+F3 previous
    FFindBar = new QWidget(this);
    FFindBar->setAutoFillBackground(true);
    auto* findLayout = new QHBoxLayout(FFindBar);
    findLayout->setContentsMargins(4, 2, 4, 2);
    findLayout->addWidget(new QLabel(QStringLiteral("Znajdź:"), FFindBar));
    FindEdit = new QLineEdit(FFindBar);
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    findLayout->addWidget(FindEdit, 1);
    auto* prev = new QToolButton(FFindBar);
    prev->setText(QStringLiteral("Poprzedni"));
    auto* next = new QToolButton(FFindBar);
    next->setText(QStringLiteral("Następny"));
    auto* close = new QToolButton(FFindBar);
    close->setText(QStringLiteral("×"));
    findLayout->addWidget(prev);
    findLayout->addWidget(next);
    FFindStatus = new QLabel(FFindBar);
    findLayout->addWidget(FFindStatus);
    findLayout->addWidget(close);
    FFindBar->hide();
    connect(next, &QToolButton::clicked, this, [this] { FindStep(true); });
    connect(prev, &QToolButton::clicked, this, [this] { FindStep(false); });
    connect(close, &QToolButton::clicked, this, [this] {
        FFindBar->hide();
        frpPreview->ClearFind();
        frpPreview->setFocus();
    });
    connect(FindEdit, &QLineEdit::returnPressed, this, [this] {
        FindStep(!(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier));
    });
    // Escape works only with the focus in the search text. It clicks the close button, so both
    // ways hide the line, clear the search and return the focus to the pages.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), FindEdit, nullptr, nullptr, Qt::WidgetShortcut);
    connect(escape, &QShortcut::activated, close, &QToolButton::click);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(Thumbnails);
    body->addWidget(frpPreview, 1);
    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(0, 0, 0, 0);
    all->setSpacing(0);
    all->addWidget(FFindBar);
    all->addLayout(body, 1);

    // the actions
    alAkcje = new THbActionList(this);
    aReportRefresh = AddAction(alAkcje, this, new THbPermissionAction(this), QKeySequence(Qt::Key_F5));
    aReportRefresh->setText(QStringLiteral("Odwież"));
    aReportRefresh->setToolTip(QStringLiteral("Odświeżenie podglądu dokumentu"));
    aPageFirst = AddAction(alAkcje, this, new THbFrxPreviewFirstPageAction(this));
    aPagePrior = AddAction(alAkcje, this, new THbFrxPreviewPriorPageAction(this), QKeySequence(Qt::Key_PageUp));
    aPageNext = AddAction(alAkcje, this, new THbFrxPreviewNextPageAction(this), QKeySequence(Qt::Key_PageDown));
    aPageLast = AddAction(alAkcje, this, new THbFrxPreviewLastPageAction(this));
    aReportZoomPlus = AddAction(alAkcje, this, new THbFrxPreviewZoomAction(this),
                                QKeySequence(Qt::KeypadModifier | Qt::Key_Plus));
    aReportZoomPlus->SetZoomScale(25);
    aReportZoomMinus = AddAction(alAkcje, this, new THbFrxPreviewZoomAction(this),
                                 QKeySequence(Qt::KeypadModifier | Qt::Key_Minus));
    aReportZoomMinus->SetZoomScale(-25);
    aReportPrint = AddAction(alAkcje, this, new THbAction(this));
    aReportPrint->setText(QStringLiteral("Drukuj"));
    aReportPrint->setToolTip(QStringLiteral("Wykonanie operacji drukowania"));
    aReportExport = AddAction(alAkcje, this, new THbAction(this));
    aReportExport->setText(QStringLiteral("Eksportuj"));
    aReportExport->setToolTip(QStringLiteral("Wykonanie operacji eksportu do pliku"));
    aReportSendMail = AddAction(alAkcje, this, new THbAction(this));
    aReportSendMail->setText(QStringLiteral("Wyślij e-mailem"));
    aReportSendMail->setToolTip(QStringLiteral("Wykonanie operacji wysyłki dokumentu e-mailem"));
    for (THbCustomFrxPreviewAction* a :
         std::initializer_list<THbCustomFrxPreviewAction*>{aPageFirst, aPagePrior, aPageNext, aPageLast,
                                                           aReportZoomPlus, aReportZoomMinus})
        a->SetPreview(frpPreview);
    // The four page actions get no OnExecute here, so a missing handler must not count as a reason
    // to disable them.
    for (THbCustomAction* a : alAkcje->Actions())
        a->SetDisableIfNoHandler(false);

    aReportRefresh->OnExecute = Guarded(this, [this] { Refresh(); });
    aReportPrint->OnExecute = Guarded(this, [this] { Print(); });
    aReportExport->OnExecute = Guarded(this, [this] { ExportReport(); });
    aReportSendMail->OnExecute = Guarded(this, [this] { SendByMail(); });
    aReportZoomPlus->OnExecute = [this](THbCustomAction*) { ZoomChangedNotify(); };
    aReportZoomMinus->OnExecute = [this](THbCustomAction*) { ZoomChangedNotify(); };
    // print, export and mail only with pages
    alAkcje->OnUpdate = [this](THbCustomAction* a, bool& handled) {
        if (a == aReportPrint || a == aReportExport || a == aReportSendMail) {
            a->SetEnabled(frpPreview->PageCount() > 0);
            handled = true;
        }
    };

    aFind = new QAction(QStringLiteral("Znajdź..."), this);
    aFind->setShortcut(QKeySequence::Find);
    aFind->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(aFind, &QAction::triggered, this, &TfPreviewFr::ShowFind);
    addAction(aFind);
    auto* findNext = new QAction(this);
    findNext->setShortcut(QKeySequence::FindNext);
    findNext->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(findNext, &QAction::triggered, this, [this] { FindStep(true); });
    addAction(findNext);
    auto* findPrev = new QAction(this);
    findPrev->setShortcut(QKeySequence::FindPrevious);
    findPrev->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(findPrev, &QAction::triggered, this, [this] { FindStep(false); });
    addAction(findPrev);
    aThumbnails = new QAction(QStringLiteral("Miniatury stron"), this);
    aThumbnails->setCheckable(true);
    connect(aThumbnails, &QAction::toggled, this, &TfPreviewFr::ShowThumbnails);

    pmMenu = new QMenu(this);
    pmMenu->setObjectName(QStringLiteral("pmMenu"));
    pmMenu->addActions({aPageFirst, aPagePrior, aPageNext, aPageLast});
    pmMenu->addSeparator();
    pmMenu->addActions({aReportZoomPlus, aReportZoomMinus});
    pmMenu->addSeparator();
    pmMenu->addActions({aReportPrint, aReportExport, aReportSendMail});
    pmMenu->addSeparator();
    pmMenu->addAction(aReportRefresh);
    pmMenu->addSeparator();
    pmMenu->addActions({aFind, aThumbnails});
    frpPreview->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(frpPreview, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // Brings the enabled states up to date before the menu shows them.
        UpdateActions();
        pmMenu->popup(frpPreview->mapToGlobal(p));
    });

    connect(frpPreview, &THbfrxPreview::PageChanged, this, [this] { UpdateActions(); });
    connect(frpPreview, &THbfrxPreview::ZoomChanged, this, [this] {
        UpdateActions();
        ZoomChangedNotify();
    });

    for (QAction* a : actions())
        if (!a->shortcut().isEmpty()) {
            // The key is remembered apart from the shortcut, because BindShortcuts may blank the
            // shortcut while the window uses the same key and later has to put it back.
            a->setProperty("ownShortcut", a->shortcut());
            FKeyedActions << a;
        }
    // shortcuts wait until the frame is active
    alAkcje->SetShortcutSuspend(true);
    FNavigation = IPtr<IDocumentNavigated>(new TFrPreviewDocumentNavigated(this));
    // A static is initialised once per run, so the first frame created clears the old mail folders
    // and later ones skip it.
    static const bool cleaned = (QDMailHandOffFoldersCleanup(), true);
    (void)cleaned;
    UpdateActions();
}

TfPreviewFr::~TfPreviewFr()
{
    // Goes from user to owner: the view drops the pages, then the report reference is released,
    // and FReportFree runs last, when nothing in the frame refers to the report any more.
    FZoomChangedCallback = nullptr;
    frpPreview->SetReport(nullptr);
    FReport = nullptr;
    if (FReportFree)
        FReportFree();
}

HRESULT TfPreviewFr::QueryInterface(const TGUID& iid, void** obj)
{
    void* p = nullptr;
    if (iid == IPreviewForm::IID)
        p = static_cast<IPreviewForm*>(this);
    else if (iid == IDocumentViewScaled::IID)
        p = static_cast<IDocumentViewScaled*>(this);
    else if (iid == IDocumentFileName::IID)
        p = static_cast<IDocumentFileName*>(this);
    else if (iid == IInterface::IID)
        p = static_cast<IInterface*>(static_cast<IPreviewForm*>(this));
    else if (iid == IDocumentNavigated::IID && FNavigation) {
        // Navigation lives in a separate counted object, so a reference is added for the receiver.
        // The interfaces of the frame itself are handed out without counting.
        FNavigation->_AddRef();
        *obj = static_cast<IDocumentNavigated*>(FNavigation.get());
        return S_OK;
    }
    *obj = p;
    // For an unknown id the receiver's pointer has been set to null, and E_NOINTERFACE says so.
    return p ? S_OK : E_NOINTERFACE;
}

void TfPreviewFr::SetReport(const IPtr<IQDPreviewReport>& AReport, std::function<void()> AFree)
{
    // The old report leaves in the same order as in the destructor, and its free function runs
    // before the new one takes its place. A null AReport just empties the view.
    frpPreview->SetReport(nullptr);
    FReport = nullptr;
    if (FReportFree)
        FReportFree();
    FReport = AReport;
    FReportFree = std::move(AFree);
    frpPreview->SetReport(FReport ? FReport->PreparedReport() : nullptr);
    UpdateActions();
}

void TfPreviewFr::SetFileName(const QString& AValue)
{
    FFileName = AValue;
    UpdateCaption();
}

void TfPreviewFr::SetTitle(const QString& AValue)
{
    FTitle = AValue;
    UpdateCaption();
}

void TfPreviewFr::UpdateCaption() { setWindowTitle(GetTitle()); }

void TfPreviewFr::SetSendMail(const IPtr<IQDSendMailFactory>& AFactory, const IPtr<IQDSendMailOptions>& AOptions)
{
    FSendMailFactory = AFactory;
    FSendMailOptions = AOptions;
}

// The small addend makes up for binary rounding: 0.29 * 100 comes out just under 29, and floor
// alone would show 28.
int TfPreviewFr::GetZoomScale() { return int(std::floor(frpPreview->Zoom() * 100 + 1e-9)); }

TZoomKind TfPreviewFr::GetZoomKind()
{
    switch (frpPreview->ZoomMode()) {
    case zmWholePage: return zkFitToPage;
    case zmPageWidth: return zkFitToWidth;
    default: return zkScale;
    }
}

void TfPreviewFr::UpdateActions() { alAkcje->UpdateActions(); }

void TfPreviewFr::ZoomChangedNotify()
{
    if (FZoomChangedCallback)
        FZoomChangedCallback->ZoomChanged();
}

QWidget* TfPreviewFr::ShortcutHost() const
{
    // Looks upwards for the tab container, so the keys also work with the focus on its tab bar. A
    // frame used without one is its own host.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<TfPreviewContainer*>(w))
            return w;
    return const_cast<TfPreviewFr*>(this);
}

void TfPreviewFr::BindShortcuts(bool AOn)
{
    QWidget* host = ShortcutHost();
    QList<QKeySequence> taken;
    // Qt triggers neither of two actions that share an active key, so keys already used by the
    // outer window are collected and given up below. If the frame or the host is itself the
    // window, its actions are the frame's own and must not count as taken.
    if (QWidget* w = window(); AOn && w != this && w != host)
        for (const QAction* a : w->actions())
            if (!a->shortcut().isEmpty())
                taken << a->shortcut();
    // the keys are the tab's shown: another tab's frame gives them up
    const auto* container = qobject_cast<TfPreviewContainer*>(host);
    // Without a container there are no other tabs, and the frame counts as shown.
    const bool shown = !container || container->pcPages->currentWidget() == this;
    // actions() returns a copy of the list, so removing from the host inside the loop does not
    // disturb it.
    if (AOn && shown && container)
        for (QAction* a : host->actions())
            if (a->parent() != this && qobject_cast<TfPreviewFr*>(a->parent()))
                host->removeAction(a);
    const bool bind = AOn && shown;
    // Activation can come several times in a row, from a show event and from a tab change; the
    // flag lets only a real change touch the application's filter.
    if (bind != FKeysBound) {
        FKeysBound = bind;
        if (bind)
            qApp->installEventFilter(this);
        else
            qApp->removeEventFilter(this);
    }
    for (QAction* a : FKeyedActions) {
        // When unbinding, the list of taken keys is empty, so each action gets its own key back.
        const QKeySequence own = a->property("ownShortcut").value<QKeySequence>();
        a->setShortcut(taken.contains(own) ? QKeySequence() : own);
        // A frame that is its own host has had these actions since the constructor, and they must
        // stay on it.
        if (host == this)
            continue;
        if (AOn && shown)
            host->addAction(a);
        else
            host->removeAction(a);
    }
}

bool TfPreviewFr::eventFilter(QObject* AObject, QEvent* AEvent)
{
    // The filter sits on the whole application and sees events of all its objects. Whatever is not
    // a key press for a bound and active frame is passed on at once.
    if (AEvent->type() != QEvent::KeyPress || !FKeysBound || alAkcje->ShortcutSuspend())
        return QWidget::eventFilter(AObject, AEvent);
    const auto* key = static_cast<QKeyEvent*>(AEvent);
    // Only plus and minus of the numeric keypad are meant; the same characters from the main keys
    // go on to the focused widget.
    if (!(key->modifiers() & Qt::KeypadModifier) || (key->key() != Qt::Key_Plus && key->key() != Qt::Key_Minus))
        return QWidget::eventFilter(AObject, AEvent);
    // The focus must lie in the host or below it, otherwise a key pressed in another window would
    // zoom this report.
    QWidget* focus = QApplication::focusWidget();
    QWidget* host = ShortcutHost();
    // a text box of the window types the character
    if (!focus || (focus != host && !host->isAncestorOf(focus)) || qobject_cast<QLineEdit*>(focus))
        return QWidget::eventFilter(AObject, AEvent);
    THbFrxPreviewZoomAction* zoom = key->key() == Qt::Key_Plus ? aReportZoomPlus : aReportZoomMinus;
    if (zoom->isEnabled())
        zoom->trigger();
    // Consumed even if the zoom action is disabled, so the focused widget does not get the key.
    return true;
}

void TfPreviewFr::Activate()
{
    // The receiver of the zoom callback may still show the zoom of the tab just left, so it is
    // told at once.
    ZoomChangedNotify();
    // The keys are placed on the host before the suspension is lifted, so on a first activation
    // they start to work only when the conflicts are settled.
    BindShortcuts(true);
    alAkcje->SetShortcutSuspend(false);
    FocusPreview();
    frpPreview->Lock();
    frpPreview->Unlock();
    UpdateActions();
}

void TfPreviewFr::Deactivate()
{
    // The reverse of Activate: suspended first, so no shortcut fires while the keys are being
    // taken off the host.
    alAkcje->SetShortcutSuspend(true);
    BindShortcuts(false);
}

void TfPreviewFr::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Activate();
}

void TfPreviewFr::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    Deactivate();
}

void TfPreviewFr::closeEvent(QCloseEvent* event)
{
    // During a refresh the running Refresh still uses the view and the report after the event
    // returns, so the frame must not go away yet.
    if (frpPreview->Refreshing()) {
        event->ignore();
        return;
    }
    event->accept();
    // Deletes only once control is back in the event loop, so code still running on the frame can
    // finish.
    deleteLater();
}

void TfPreviewFr::FocusPreview()
{
    if (!isVisible() || !isEnabled())
        return;
    // The frame takes the focus first and keeps it if the view inside is hidden or disabled.
    setFocus();
    if (frpPreview->isVisible() && frpPreview->isEnabled())
        frpPreview->setFocus();
}

void TfPreviewFr::ShowThumbnails(bool AShow)
{
    Thumbnails->setVisible(AShow);
    // setChecked sends toggled, which calls this method again. In that second call the action and
    // the panel agree, and the chain ends.
    if (aThumbnails->isChecked() != AShow)
        aThumbnails->setChecked(AShow);
    // Pages count from 1 and rows of the model from 0, so page 3 scrolls to row 2; page 0 means
    // there is none.
    if (AShow && frpPreview->PageNo() > 0)
        Thumbnails->scrollTo(Thumbnails->model()->index(frpPreview->PageNo() - 1, 0));
}

// Asks for isHidden and not isVisible, so a panel that is switched on counts as shown even while
// its tab is in the background.
bool TfPreviewFr::ThumbnailsShown() const { return !Thumbnails->isHidden(); }

void TfPreviewFr::ShowFind()
{
    FFindBar->show();
    FindEdit->setFocus();
    FindEdit->selectAll();
}

void TfPreviewFr::FindStep(bool AForward)
{
    // With nothing to search for, F3 opens the find line instead, so the user can type the text
    // first.
    if (FindEdit->text().isEmpty()) {
        ShowFind();
        return;
    }
    const bool found = frpPreview->Find(FindEdit->text(), AForward);
    FFindStatus->setText(found ? QString() : QStringLiteral("Nie znaleziono"));
    UpdateActions();
}

void TfPreviewFr::Refresh()
{
    if (!FReport)
        return;
    frpPreview->SetRefreshing(true);
    // The destructor clears the flag even if the report throws. Left set, it would make closeEvent
    // refuse to close the frame from then on.
    struct TEnd {
        THbfrxPreview* p;
        ~TEnd() { p->SetRefreshing(false); }
    } end{frpPreview};
    FReport->Refresh();
    // A report such as TQDPreparedReport frees its old pages and offers a new object, so the view
    // needs the new pointer. One that changed its pages in place is only announced. The old
    // pointer serves for the comparison alone and may no longer be read.
    if (frpPreview->Report() != FReport->PreparedReport())
        frpPreview->SetReport(FReport->PreparedReport());
    else
        frpPreview->ReportChanged();
    UpdateActions();
}

void TfPreviewFr::Print()
{
    if (FReport)
        FReport->Print(true, true, frpPreview->PageNo());
}

void TfPreviewFr::ExportReport()
{
    if (!FReport)
        return;
    auto options = ServiceLocator::TryGetService<IQDPreviewExportOptions>();
    // Without the options service the export goes to PDF and the file dialog is used.
    const QString defaultId = options ? options->FormatDomyslnyEksport() : QStringLiteral("fePDF");
    const bool filterDialog = options && options->EksportUstawParametry();

    const QFileInfo file(FFileName);
    QString folder = FFileName.isEmpty() ? QString() : file.absolutePath();
    // Only the last suffix is cut off: umowa.v2.xml gives umowa.v2.
    QString name = file.completeBaseName();
    const QList<TQDExportFormat> formats = QDExportFormatsFR();
    QString defaultExt = QStringLiteral("pdf");
    for (const TQDExportFormat& f : formats)
        if (f.Id == defaultId) {
            // The suffix for the dialog goes without a dot, while the name takes the extension as
            // the dictionary has it: .pdf gives the suffix pdf and a name ending in .pdf. If the
            // default format is not in the list, the name stays bare and the suffix pdf.
            defaultExt = f.Rozszerzenie.mid(f.Rozszerzenie.startsWith(u'.') ? 1 : 0);
            name += f.Rozszerzenie;
        }
    int filterIndex = 0;
    const QStringList filters = FileDialogNameFilters(PrepareFilterList(formats, defaultId, &filterIndex));

    QString target;
    // Just one dialog asks the user: either the file dialog here, or the export's own parameter
    // dialog with a target worked out from the document.
    if (!filterDialog) {
        // The normal pointer is pushed for the dialog and taken back by the destructor of pop, on
        // the early returns and on exceptions as well.
        THbScreenHelper::CursorLevelPush(crDefault);
        struct TPop {
            ~TPop() { THbScreenHelper::CursorLevelPop(); }
        } pop;
        // A set SaveDialogExec replaces the file dialog; like a cancelled dialog, an empty result
        // ends the export.
        if (SaveDialogExec) {
            target = SaveDialogExec(folder, name, filters, filterIndex);
        } else {
            QFileDialog dialog(this, QStringLiteral("Eksportuj do..."), folder);
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            dialog.setNameFilters(filters);
            // filterIndex counts from 1 and is 0 when the default format has no filter; the dialog
            // then keeps its own first choice.
            if (filterIndex > 0 && filterIndex <= filters.size())
                dialog.selectNameFilter(filters[filterIndex - 1]);
            dialog.setDefaultSuffix(defaultExt);
            dialog.selectFile(name);
            if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
                target = dialog.selectedFiles().first();
        }
        if (target.isEmpty())
            return;
        // the folder must exist; the dialog asked before overwriting
        if (!QFileInfo(target).absoluteDir().exists())
            return;
    } else {
        // Takes the document's folder, or the working directory if the document has no file name.
        target = QDir(folder.isEmpty() ? QDir::currentPath() : folder).filePath(name);
    }
    TBusy busy;
    if (FReport->Export(target, filterDialog, true, frpPreview->PageNo()))
        Refresh();
}

void TfPreviewFr::SendByMail()
{
    if (!FReport)
        return;
    auto options = ServiceLocator::TryGetService<IQDPreviewExportOptions>();
    // the container's mail services unless the frame was given its own
    if (!FSendMailOptions)
        FSendMailOptions = ServiceLocator::GetService<IQDSendMailOptions>();
    TFSend dialog(this, FMailStoreHost);
    dialog.SetFormats(QDExportFormatsFR());
    dialog.FCurrent = frpPreview->PageNo();
    dialog.SetAttachmentFormat(options ? options->FormatDomyslnyWysylka() : QStringLiteral("fePDF"));
    // Only sending over SMTP demands an address in the dialog; for the other kinds the field may
    // stay empty.
    dialog.FOdbiorcaAdresWymagany = FSendMailOptions && FSendMailOptions->GetKind() == mkSMTP;
    // The rows must be all pages in order, because the dialog returns row position + 1 as the page
    // number.
    for (int i = 1; i <= frpPreview->PageCount(); ++i)
        dialog.FPages.append(QString::number(i));
    int result;
    {
        // The block ends before TBusy starts, so the normal pointer is taken back as soon as the
        // dialog closes.
        THbScreenHelper::CursorLevelPush(crDefault);
        struct TPop {
            ~TPop() { THbScreenHelper::CursorLevelPop(); }
        } pop;
        result = MailDialogExec ? MailDialogExec(dialog) : dialog.exec();
    }
    if (result != QDialog::Accepted)
        return;
    TBusy busy;
    QList<int> pages = dialog.SelectedLettersList();
    // The dialog gives the last page first; 3, 1 becomes 1, 3, so the pages go out in the order of
    // the document.
    std::sort(pages.begin(), pages.end());
    SendMail(pages, dialog.AttachmentFormat(), dialog.Odbiorca(), dialog.Subject(),
             QFileInfo(FFileName).completeBaseName());
}

void TfPreviewFr::SendMail(const QList<int>& APages, const QString& AFormat, const QString& ARecipient,
                           const QString& ASubject, const QString& AName)
{
    if (!FSendMailFactory)
        FSendMailFactory = ServiceLocator::GetService<IQDSendMailFactory>();
    // the desktop mail program reads the files after the hand-off returns:
    // they stay, and a later start removes them
    const bool handOff = FSendMailOptions && FSendMailOptions->GetKind() == mkMAPI;
    const QString folder = handOff ? QDMailHandOffFolder() : GetTempSubDir(true, true);
    // Clears the folder on each way out unless keep is set. The failing paths below reset keep,
    // because no mail program will come for the files then.
    struct TRemove {
        QString path;
        bool keep;
        ~TRemove()
        {
            if (!keep)
                QDir(path).removeRecursively();
        }
    } remove{folder, handOff};
    QStringList files;
    bool exported = false;
    // The view stays locked while the report exports. Both the normal path and the catch unlock
    // it, since no scope object does so here.
    frpPreview->Lock();
    try {
        exported = FReport->PrepareExport(folder, AName.isEmpty() ? QStringLiteral("raport") : AName, AFormat, APages,
                                          files);
    } catch (...) {
        frpPreview->Unlock();
        remove.keep = false;
        throw;
    }
    frpPreview->Unlock();
    if (!exported) {
        remove.keep = false;
        return;
    }
    // A subject of nothing but spaces counts as empty and is replaced by the report's title.
    const QString subject = ASubject.trimmed().isEmpty() ? GetTitle() : ASubject.trimmed();
    try {
        FSendMailFactory->Produce()->Send(subject, files, ARecipient);
    } catch (...) {
        remove.keep = false;
        throw;
    }
}

namespace {

// Lets other code create frames through the service container without naming the frame's
// constructor. The factory is reference-counted, but the frames are not its own: they belong to
// AOwner as their Qt parent, or to the caller when that is null.
class TQDPreviewFRFactory : public TInterfacedObject, public virtual IQDPreviewFRFactory {
    HB_CLASS(TQDPreviewFRFactory, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    TfPreviewFr* Produce(QWidget* AOwner) override { return new TfPreviewFr(AOwner); }
};

} // namespace

void PreparePreviewTypes()
{
    // Only the recipe is registered here and no frame is created. This has to run before the first
    // request for IQDPreviewFRFactory.
    GlobalContainer().RegisterFactory<IQDPreviewFRFactory>(
        [] { return IPtr<IQDPreviewFRFactory>(new TQDPreviewFRFactory); });
}
