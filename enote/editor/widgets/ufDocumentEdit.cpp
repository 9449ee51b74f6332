/*
 * Runs the window in which a workbook of notes is edited: a scrolled document view, a bar with
 * navigator, position box, keyboard menu and sideways scroll bar, and preview tabs made on demand.
 * SetDocument installs the view and takes the workbook from its view-model; SetViewModel then
 * makes a navigator whose changes reload the view and refresh the box and buttons. While a preview
 * tab is current, the navigator buttons and the zoom queries go to that preview if it supports
 * them. Zoom changes come back through UpdateViewScale, which scales the font first and the
 * geometry after it. The workbook reaches the window through TDocumentEditView, which may outlive
 * it.
 */
#include "enote/editor/widgets/ufDocumentEdit.h"
#include "documents/edit/uDocumentEditVM.Intf.h"
#include "enote/editor/uDocumentViewScaled.h"
#include "framework/HbLanguagesUtils.h"
#include "framework/HbMVVM.h"
#include "framework/ui/HbApplication.h"
#include "framework/ui/HbDialogs.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

const char* const SKeyboardSystem = "Systemowa";

// The wait cursor for the span of a scope.
struct TWaitCursor {
    // Qt stacks override cursors, so each set here needs exactly one restore; tying the pair to a
    // scope keeps the stack level on early returns and exceptions.
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Redrawing of a window switched off for the span of a scope.
struct TNoRedraw {
    // The previous state is remembered rather than assumed to be on, so an inner scope on the same
    // widget does not switch redrawing back on while an outer one still holds it off.
    explicit TNoRedraw(QWidget* AWidget) : FWidget(AWidget), FWas(AWidget->updatesEnabled())
    {
        FWidget->setUpdatesEnabled(false);
    }
    ~TNoRedraw()
    {
        // The widget may have been destroyed inside the scope; the weak pointer is then null and
        // there is nothing to restore.
        if (FWidget) {
            FWidget->setUpdatesEnabled(FWas);
            FWidget->update();
        }
    }
    QPointer<QWidget> FWidget;
    bool FWas;
};

// The button takes its icon, tool tip and enabled state from the action, so UpdateActions has to
// deal with the actions alone.
QToolButton* NavigatorButton(QWidget* AParent, QAction* AAction, const char* AName)
{
    auto* b = new QToolButton(AParent);
    b->setObjectName(QString::fromLatin1(AName));
    b->setDefaultAction(AAction);
    b->setAutoRaise(true);
    return b;
}

// The window as the workbook's view; it holds the window weakly.
class TDocumentEditView : public TInterfacedObject, public virtual IDocumentWorkbookView {
public:
    explicit TDocumentEditView(TfDocumentEdit* AForm) : FForm(AForm) {}
    // Also answers for what the window answers (its view-model above all).
    HRESULT QueryInterface(const TGUID& iid, void** obj) override
    {
        // The view answers for its own identity here and passes the rest to the window. The window
        // in turn sends a query for IDocumentWorkbookView back to this object, so that interface
        // must be settled here or the two would call each other without end.
        if (iid == IDocumentWorkbookView::IID || iid == IInterface::IID)
            return TInterfacedObject::QueryInterface(iid, obj);
        if (FForm)
            return FForm->QueryInterface(iid, obj);
        *obj = nullptr;
        return E_NOINTERFACE;
    }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    // Null once the window has been destroyed, as the pointer is weak.
    QWidget* Form() override { return FForm; }
    void UpdateView(const QList<TDocumentViewElement>& AElements) override
    {
        if (FForm)
            FForm->UpdateView(AElements);
    }
    void PreviewAdd(QWidget* AControl, bool AClearPrevious, const IPtr<IDocumentPrintPreviewProcess>& ARefresh) override
    {
        if (FForm)
            FForm->PreviewAdd(AControl, AClearPrevious, ARefresh);
    }
    void ViewConfigRemove() override
    {
        if (FForm)
            FForm->ViewConfigRemove();
    }
    void ViewConfigRestore() override
    {
        if (FForm)
            FForm->ViewConfigRestore();
    }
    void ViewConfigSave() override
    {
        if (FForm)
            FForm->ViewConfigSave();
    }

private:
    // Weak on purpose: the window holds this view counted in FView, and the view may be kept by
    // others after the window is gone. The forwarding methods then do nothing.
    QPointer<TfDocumentEdit> FForm;
};

} // namespace

IPtr<IDocumentWorkbookView> TfDocumentEdit::View()
{
    // Made on first use and kept, so that callers get the same view object each time.
    if (!FView)
        FView = IPtr<IDocumentWorkbookView>(new TDocumentEditView(this));
    return FView;
}

// The order matters near the end: KeyboardRefresh and UpdateActions touch the actions and the
// keyboard button, so they run after those are built. No document, view-model or keyboard is
// attached yet, which leaves the navigator actions disabled.
TfDocumentEdit::TfDocumentEdit(QWidget* AOwner) : QWidget(AOwner), FOwner(AOwner)
{
    setObjectName(QStringLiteral("fDocumentEdit"));
    setWindowTitle(SDocumentEditCaption);
    resize(1059, 896);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    pnlControls = new QWidget(this);
    pnlControls->setObjectName(QStringLiteral("pnlControls"));
    outer->addWidget(pnlControls);
    auto* controls = new QVBoxLayout(pnlControls);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(0);

    sbDocument = new QScrollArea(pnlControls);
    sbDocument->setObjectName(QStringLiteral("sbDocument"));
    sbDocument->setFrameShape(QFrame::NoFrame);
    // DocumentGeometryUpdate sets the size of the view itself; a resizable scroll area would fight
    // it over the width and height.
    sbDocument->setWidgetResizable(false);
    // the bar below the navigator moves the view sideways
    sbDocument->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sbDocument->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    sbDocument->verticalScrollBar()->setTracking(true);
    // The viewport's wheel events go to DocumentWheel, and its resizes start a new measuring of
    // the view.
    sbDocument->viewport()->installEventFilter(this);
    controls->addWidget(sbDocument, 1);

    auto* gpBottom = new QWidget(pnlControls);
    gpBottom->setObjectName(QStringLiteral("gpBottom"));
    auto* bottom = new QHBoxLayout(gpBottom);
    bottom->setContentsMargins(2, 2, 2, 2);
    bottom->setSpacing(2);
    controls->addWidget(gpBottom);

    QStyle* st = style();
    const struct {
        QAction** Action;
        const char* Name;
        QStyle::StandardPixmap Icon;
        const char* Hint;
    } acts[] = {
        {&actFirst, "actFirst", QStyle::SP_MediaSkipBackward, "Przejście do pierwszego listu w pliku"},
        {&actPrior, "actPrior", QStyle::SP_MediaSeekBackward, "Przejście do wcześniejszego listu w pliku"},
        {&actNext, "actNext", QStyle::SP_MediaSeekForward, "Przejście do następnego listu w pliku."},
        {&actLast, "actLast", QStyle::SP_MediaSkipForward, "Przejście do ostatniego listu w pliku"},
        {&actDelete, "actDelete", QStyle::SP_TrashIcon, "Usunięcie bieżącego listu z aktywnego okna."},
    };
    for (const auto& a : acts) {
        *a.Action = new QAction(st->standardIcon(a.Icon), QString(), this);
        (*a.Action)->setObjectName(QString::fromLatin1(a.Name));
        (*a.Action)->setToolTip(QString::fromUtf8(a.Hint));
        (*a.Action)->setStatusTip(QString::fromUtf8(a.Hint));
    }
    // each does nothing without a navigator
    const auto step = [this](void (IDocumentNavigated::*AStep)()) {
        // The navigator is looked up when the action fires, not when it is connected, because it
        // changes with the view-model and with the preview tab shown.
        return [this, AStep] {
            // the view-model's refusals (a sent note is not deleted) are told
            try {
                // The local counted pointer keeps the navigator alive during the call, even if the
                // step replaces the one held by the window. An EAbort thrown by the step ends it
                // without a message, while other standard exceptions are shown to the user.
                if (IPtr<IDocumentNavigated> n = DocumentNavigated())
                    (n.get()->*AStep)();
            } catch (const EAbort&) {
            } catch (const std::exception& e) {
                if (auto* app = dynamic_cast<THbApplication*>(QCoreApplication::instance()))
                    app->HandleException(this, e);
                else
                    THbApplication::ShowException(e);
            }
            // Reached after a failed step too, so the buttons show the state the navigator was
            // left in.
            UpdateActions();
        };
    };
    connect(actFirst, &QAction::triggered, this, step(&IDocumentNavigated::First));
    connect(actPrior, &QAction::triggered, this, step(&IDocumentNavigated::Prev));
    connect(actNext, &QAction::triggered, this, step(&IDocumentNavigated::Next));
    connect(actLast, &QAction::triggered, this, step(&IDocumentNavigated::Last));
    connect(actDelete, &QAction::triggered, this, step(&IDocumentNavigated::Delete));

    auto* navigator = new QWidget(gpBottom);
    navigator->setObjectName(QStringLiteral("pnlNavigator"));
    auto* nav = new QHBoxLayout(navigator);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->setSpacing(1);
    nav->addWidget(NavigatorButton(navigator, actFirst, "btnFirst"));
    nav->addWidget(NavigatorButton(navigator, actPrior, "btnPrior"));
    edtInfo = new QLineEdit(navigator);
    edtInfo->setObjectName(QStringLiteral("edtInfo"));
    edtInfo->setAlignment(Qt::AlignCenter);
    // Wide enough for five digits on each side of the slash, with 12 pixels for the frame and
    // margins.
    edtInfo->setFixedWidth(edtInfo->fontMetrics().horizontalAdvance(QStringLiteral("00000/00000")) + 12);
    edtInfo->installEventFilter(this);
    nav->addWidget(edtInfo);
    nav->addWidget(NavigatorButton(navigator, actNext, "btnNext"));
    nav->addWidget(NavigatorButton(navigator, actLast, "btnLast"));
    nav->addSpacing(10);
    nav->addWidget(NavigatorButton(navigator, actDelete, "btnDelete"));

    pmKeyboards = new QMenu(this);
    pmKeyboards->setObjectName(QStringLiteral("pmKeyboards"));
    auto* modes = new QActionGroup(this);
    modes->setExclusive(true);
    const struct {
        QAction** Action;
        const char* Name;
        const char* Caption;
        const char* Hint;
        TQDKeyboardMode Mode;
    } modeActs[] = {
        {&actKeyboardAuto, "actKeyboardAuto", "Klawiatura automatyczna",
         "Automatyczne ustawianie odpowiedniej klawiatury do wprowadzania znaków diakrytycznych dla aktywnego pola "
         "dokumentu.",
         kmAuto},
        {&actKeyboardSystem, "actKeyboardSystem", "Klawiatura systemowa",
         "Znaki diakrytyczne są obsługiwane przez system operacyjny z pominięciem mechanizmów aplikacji.", kmSystem},
        {&actKeyboardDirect, "actKeyboardDirect", "Klawiatura wybrana",
         "Znaki diakrytyczne wprowadzane dla klawiatury wybranej przez użytkownika.", kmDirect},
    };
    for (const auto& m : modeActs) {
        *m.Action = new QAction(QString::fromUtf8(m.Caption), this);
        (*m.Action)->setObjectName(QString::fromLatin1(m.Name));
        (*m.Action)->setToolTip(QString::fromUtf8(m.Hint));
        (*m.Action)->setStatusTip(QString::fromUtf8(m.Hint));
        (*m.Action)->setCheckable(true);
        modes->addAction(*m.Action);
        pmKeyboards->addAction(*m.Action);
        // The mode is set on the keyboard and the check marks are then read back from it, so the
        // menu shows what the keyboard really uses rather than what was clicked.
        connect(*m.Action, &QAction::triggered, this, [this, mode = m.Mode] {
            if (FEditKeyboard)
                FEditKeyboard->SetMode(mode);
            KeyboardRefresh();
        });
    }
    pmKeyboards->addSeparator();
    // A group apart from the modes: one mode and one keyboard can be checked at the same time. Its
    // items are made by SetEditKeyboard.
    FKeyboardGroup = new QActionGroup(this);
    FKeyboardGroup->setExclusive(true);
    btnKeyboard = new QToolButton(navigator);
    btnKeyboard->setObjectName(QStringLiteral("btnKeyboard"));
    btnKeyboard->setMenu(pmKeyboards);
    btnKeyboard->setPopupMode(QToolButton::InstantPopup);
    btnKeyboard->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnKeyboard->setMinimumWidth(btnKeyboard->fontMetrics().horizontalAdvance(QStringLiteral("Auto (portugalska)")) + 24);
    btnKeyboard->setEnabled(false);
    nav->addSpacing(10);
    nav->addWidget(btnKeyboard);
    bottom->addWidget(navigator);

    sbHorizontal = new QScrollBar(Qt::Horizontal, gpBottom);
    sbHorizontal->setObjectName(QStringLiteral("sbHorizontal"));
    sbHorizontal->setTracking(true);
    sbHorizontal->setEnabled(false);
    // The scroll area's own horizontal bar is hidden but still holds the offset of the view, so
    // moving this bar sets that one.
    connect(sbHorizontal, &QScrollBar::valueChanged, this, [this](int v) {
        if (QScrollBar* h = sbDocument->horizontalScrollBar())
            h->setValue(v);
    });
    bottom->addWidget(sbHorizontal, 1);
    bottom->addSpacing(20);

    tScale = new QTimer(this);
    tScale->setObjectName(QStringLiteral("tScale"));
    // Each Ctrl+wheel event restarts this single shot, so a quick run of events ends in one change
    // of zoom 100 ms after the last of them.
    tScale->setInterval(100);
    tScale->setSingleShot(true);
    connect(tScale, &QTimer::timeout, this, &TfDocumentEdit::ScaleTimer);

    // FViewScaled is a plain pointer to the object that FDocumentViewScaled keeps alive; the
    // counted one must stay set as long as the plain one is used. The callback leads each change
    // of zoom to UpdateViewScale.
    FViewScaled = new TDocumentViewScaled(DocumentEditInitialScale, [this](int AOld) { UpdateViewScale(AOld); });
    FDocumentViewScaled = IPtr<IDocumentViewScaled>(FViewScaled);
    FScaleStep = 5;
    KeyboardRefresh();
    UpdateActions();
}

TfDocumentEdit::~TfDocumentEdit()
{
    // nothing calls back into a host half gone
    FViewScaled->SetUpdateViewProc(nullptr);
    // The view-model is shared and may live on, so it is told to drop its references before the
    // window goes.
    if (FViewModel)
        FViewModel->ClearReferences();
    FPreviewForm = nullptr;
    FPreviewRefresh = nullptr;
    FPreviewNavigated = nullptr;
}

HRESULT TfDocumentEdit::QueryInterface(const TGUID& iid, void** obj)
{
    void* p = nullptr;
    // The window has several interface bases, so the cast to IInterface must name one of them;
    // going through IDocumentFileName each time gives the same identity pointer for each query.
    if (iid == IInterface::IID)
        p = static_cast<IInterface*>(static_cast<IDocumentFileName*>(this));
    else if (iid == IDocumentWorkbookView::IID)
        return View()->QueryInterface(iid, obj);
    else if (iid == IDocumentFileName::IID)
        p = static_cast<IDocumentFileName*>(this);
    else if (iid == IScalableControl::IID)
        p = static_cast<IScalableControl*>(this);
    else if (iid == IDocumentCloseQuery::IID)
        p = static_cast<IDocumentCloseQuery*>(this);
    if (p) {
        *obj = p;
        return S_OK;
    }
    *obj = nullptr;
    // the navigator bar's pages while a preview shows, the notes otherwise
    if (iid == IDocumentNavigated::IID) {
        IPtr<IDocumentNavigated> n = DocumentNavigated();
        return n ? n->QueryInterface(iid, obj) : E_NOINTERFACE;
    }
    // the main window zooms the preview shown, else the document
    if (iid == IPreviewForm::IID)
        return FPreviewForm ? FPreviewForm->QueryInterface(iid, obj) : E_NOINTERFACE;
    // Unlike DocumentViewScaled(), which returns the document's own zoom, this query follows the
    // tab shown: a preview is asked first and its answer is final, even when it is a refusal.
    if (iid == IDocumentViewScaled::IID) {
        if (FPreviewForm)
            return FPreviewForm->QueryInterface(iid, obj);
        return FDocumentViewScaled->QueryInterface(iid, obj);
    }
    // the workbook's view-model and what it answers for (the e-note kinds')
    return FViewModel ? FViewModel->QueryInterface(iid, obj) : E_NOINTERFACE;
}

// ---------------------------------------------------------------- the document view

bool TfDocumentEdit::DocumentView(IPtr<IEditableDocumentView>& ADocumentView) const
{
    ADocumentView = nullptr;
    // False when no document is set, when it has been destroyed, or when it is not an editable
    // view. Callers must test the result before they use the pointer, which is null in those
    // cases.
    auto* intf = FDocument ? dynamic_cast<IInterface*>(FDocument.data()) : nullptr;
    return intf && Supports<IEditableDocumentView>(intf, &ADocumentView);
}

// Puts a document view into the scroll area, sizes it and takes over its workbook. A view set
// earlier is deleted by QScrollArea::setWidget, so callers must not keep a pointer to it. A null
// form changes nothing.
void TfDocumentEdit::SetDocument(QWidget* AForm)
{
    if (!AForm)
        return;
    FDocument = AForm;
    // The first child widget that is not a window of its own is watched besides the form, as a
    // change of its layout can change the height the document needs.
    FLayoutControl = nullptr;
    for (QObject* child : AForm->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow()) {
            FLayoutControl = w;
            break;
        }
    AForm->setParent(nullptr);
    sbDocument->setWidget(AForm);
    AForm->move(0, 0);
    AForm->setVisible(true);
    AForm->installEventFilter(this);
    if (FLayoutControl)
        FLayoutControl->installEventFilter(this);
    // zoom scales the fonts from the size the view was designed with
    FDesignedPointSize = AForm->font().pointSizeF();
    // The designed size must be read before this line changes the font, and the geometry is
    // measured after it, since the size hints depend on the font.
    ApplyFontScale(AForm, FViewScaled->GetZoomScale());
    DocumentGeometryUpdate();
    IPtr<IHbMVVMView<IDocumentEditVM>> view;
    // A form without a document view-model is still shown, but the workbook and the navigator stay
    // as they were.
    if (auto* intf = dynamic_cast<IInterface*>(AForm); intf && Supports<IHbMVVMView<IDocumentEditVM>>(intf, &view))
        if (IPtr<IDocumentEditVM> edit = view->GetViewModel())
            SetViewModel(edit->CreateWorkbook());
}

void TfDocumentEdit::SetViewModel(const IPtr<IDocumentWorkbookVM>& AValue)
{
    // Setting the same workbook again keeps the present navigator and does not register its
    // callbacks twice.
    if (FViewModel.get() == AValue.get())
        return;
    FViewModel = AValue;
    PrepareNavigation();
}

void TfDocumentEdit::PrepareNavigation()
{
    // Dropped first, so that without a view-model the buttons end up disabled instead of working
    // on the former workbook.
    FDocumentNavigated = nullptr;
    if (!FViewModel) {
        UpdateActions();
        return;
    }
    // Asked before a note is deleted; "No" is passed as the default button, so a hasty Enter does
    // not delete.
    IPtr<IHbBooleanResultView> question(
        new THbBooleanResultConfirmStaticTextView(SDocumentEditDeleteQuestion, mtConfirmation, mbNo));
    FDocumentNavigated = FViewModel->CreateDocumentNavigated(question);
    // the view-model keeps these: they must not reach a host that is gone
    QPointer<TfDocumentEdit> self(this);
    FDocumentNavigated->ChangedProcAdd([self] {
        if (self)
            self->InfoRefresh();
    });
    FDocumentNavigated->ChangedProcAdd([self] {
        if (self)
            self->NavigationChanged();
    });
    UpdateActions();
}

// The active note has changed behind the same view, so the view is told to load its data again
// before the buttons are set.
void TfDocumentEdit::NavigationChanged()
{
    IPtr<IEditableDocumentView> view;
    if (DocumentView(view))
        view->DataLoaded();
    UpdateActions();
}

// The pages of the preview shown take precedence over the notes. PreviewReferencesUpdate clears
// FPreviewNavigated when the user returns to the document's tab, which hands the buttons back to
// the notes.
IPtr<IDocumentNavigated> TfDocumentEdit::DocumentNavigated() const
{
    return FPreviewNavigated ? FPreviewNavigated : FDocumentNavigated;
}

IPtr<IDocumentViewScaled> TfDocumentEdit::DocumentViewScaled() const
{
    return FDocumentViewScaled;
}

IPtr<IQDSignal> TfDocumentEdit::Signal()
{
    // A service that is not registered leaves this null and is looked up again at the next call,
    // so callers have to test the result.
    if (!FSignal)
        FSignal = ServiceLocator::TryGetService<IQDSignal>();
    return FSignal;
}

IPtr<IQDDocumentViewConfigFileNames> TfDocumentEdit::ViewStoreConfig()
{
    if (!FViewStoreConfig)
        FViewStoreConfig = ServiceLocator::TryGetService<IQDDocumentViewConfigFileNames>();
    return FViewStoreConfig;
}

QString TfDocumentEdit::GetFileName()
{
    return FViewModel ? FViewModel->FileName() : QString();
}

// Refreshes the parts named in the list; the zoom callback and the buttons are brought up to date
// whatever the list holds. Without a view-model nothing happens.
void TfDocumentEdit::UpdateView(const QList<TDocumentViewElement>& AElements)
{
    if (!FViewModel)
        return;
    if (AElements.contains(dveData)) {
        // an empty workbook opens with one new note
        if (FViewModel->Count() > 0 && FViewModel->ActiveIndex() >= 0)
            FViewModel->UpdateEditData();
        else
            FViewModel->Next();
        IPtr<IEditableDocumentView> view;
        if (DocumentView(view))
            view->DataLoaded();
    }
    if (AElements.contains(dveInfo))
        InfoRefresh();
    if (AElements.contains(dveFileName)) {
        const QString name = FViewModel->FileName();
        if (!name.isEmpty())
            setWindowTitle(QFileInfo(name).fileName());
    }
    // If the owner listens to zoom changes, it is attached to the document's zoom. This is
    // repeated at each update, which also covers an owner that could not be reached earlier.
    IPtr<IPreviewZoomChangedCallBack> callback;
    if (auto* owner = dynamic_cast<IInterface*>(FOwner.data()); owner && Supports<IPreviewZoomChangedCallBack>(owner, &callback))
        FDocumentViewScaled->SetZoomChangedCallback(callback);
    UpdateActions();
}

// ---------------------------------------------------------------- navigator and position box

void TfDocumentEdit::UpdateActions()
{
    // With no navigator each action is disabled; otherwise the navigator decides, so a preview
    // shown can enable and disable the same buttons by its pages.
    IPtr<IDocumentNavigated> n = DocumentNavigated();
    actFirst->setEnabled(n && n->FirstEnabled());
    actPrior->setEnabled(n && n->PrevEnabled());
    actNext->setEnabled(n && n->NextEnabled());
    actLast->setEnabled(n && n->LastEnabled());
    actDelete->setEnabled(n && n->DeleteEnabled());
}

void TfDocumentEdit::InfoRefresh()
{
    if (!FViewModel) {
        edtInfo->clear();
        return;
    }
    // The active index counts from 0 and the box from 1: index 2 of 12 notes shows "3/12". An
    // index of -1 shows as 0.
    edtInfo->setText(Format(QStringLiteral("%d/%d"), {Variant(FViewModel->ActiveIndex() + 1), Variant(FViewModel->Count())}));
}

// Goes to the position typed in the box, then writes the real position back, so a refused entry
// does not stay in it. Text that is not a number, or a number out of range, gives the error signal
// if that service exists.
void TfDocumentEdit::InfoGoTo()
{
    QString text = edtInfo->text();
    // The box holds "3/12" after a refresh; the part before the slash is the position, so the user
    // may edit the number and leave the total in place.
    if (const qsizetype slash = text.indexOf(QLatin1Char('/')); slash >= 0)
        text = text.left(slash);
    {
        TWaitCursor wait;
        bool ok = false;
        const int n = text.trimmed().toInt(&ok);
        // Uses the notes' navigator directly, not DocumentNavigated(): the box shows the position
        // among the notes even while a preview has taken over the buttons.
        IPtr<IDocumentNavigated> nav = FDocumentNavigated;
        if (!ok) {
            if (IPtr<IQDSignal> s = Signal())
                s->Error();
        } else if (nav && nav->GotoItemEnabled()) {
            if (n >= 1 && n <= nav->GetCount())
                nav->GoToItem(n);
            else if (IPtr<IQDSignal> s = Signal())
                s->Error();
        }
    }
    InfoRefresh();
    UpdateActions();
}

// ---------------------------------------------------------------- keyboard

void TfDocumentEdit::SetEditKeyboard(const IPtr<IQDDocumentEditKeyboard>& Value)
{
    // The same keyboard set again would register another change callback and rebuild the menu for
    // nothing.
    if (FEditKeyboard.get() == Value.get())
        return;
    FEditKeyboard = Value;
    // The items belong to the former keyboard's menu state, so they are removed and deleted before
    // the list is cleared. A null keyboard stops there: no items, a disabled button and the
    // "Systemowa" text.
    for (QAction* a : FKeyboardItems) {
        FKeyboardGroup->removeAction(a);
        pmKeyboards->removeAction(a);
        delete a;
    }
    FKeyboardItems.clear();
    if (FEditKeyboard) {
        QPointer<TfDocumentEdit> self(this);
        // The keyboard may outlive the window, hence the weak pointer. KeyboardRefresh reads the
        // keyboard held now, so a late call from a former one does no more than repaint the
        // current state.
        FEditKeyboard->OnChangedAdd([self] {
            if (self)
                self->KeyboardRefresh();
        });
        const TKeyboardStringArray captions = THbEditKeyBoard::KeyboardsCaptions();
        for (int k = 0; k < KeyboardCount; ++k) {
            auto* item = new QAction(captions[size_t(k)], pmKeyboards);
            item->setObjectName(QStringLiteral("mniKeyboard%1").arg(k));
            item->setCheckable(true);
            // KeyboardRefresh compares this number with the current keyboard to find the item to
            // check.
            item->setData(k);
            FKeyboardGroup->addAction(item);
            pmKeyboards->addAction(item);
            connect(item, &QAction::triggered, this, [this, k] {
                if (FEditKeyboard && FEditKeyboard->EditKeyboard())
                    FEditKeyboard->EditKeyboard()->SetKeyboard(TKeyboard(k));
                KeyboardRefresh();
            });
            FKeyboardItems << item;
        }
    }
    btnKeyboard->setEnabled(bool(FEditKeyboard));
    KeyboardRefresh();
}

// Brings the button's text and the check marks in line with the keyboard: "Auto (name)" in
// automatic mode, the bare name for a chosen one, and "Systemowa" for the system mode or when
// there is no keyboard.
void TfDocumentEdit::KeyboardRefresh()
{
    QString text = QString::fromUtf8(SKeyboardSystem);
    if (FEditKeyboard) {
        const IPtr<IHbEditKeyboard> kb = FEditKeyboard->EditKeyboard();
        const TKeyboard current = kb ? kb->GetKeyboard() : kbPolish;
        // Captions may carry "&" as a menu mnemonic; on the button it is taken out, so that the
        // name is shown without a mark.
        const QString name = THbEditKeyBoard::KeyboardName(current).remove(QLatin1Char('&'));
        const TQDKeyboardMode mode = FEditKeyboard->GetMode();
        switch (mode) {
        case kmAuto: text = Format(QStringLiteral("Auto (%s)"), {Variant(name)}); break;
        case kmDirect: text = name; break;
        case kmSystem: break;
        }
        actKeyboardAuto->setChecked(mode == kmAuto);
        actKeyboardSystem->setChecked(mode == kmSystem);
        actKeyboardDirect->setChecked(mode == kmDirect);
        for (QAction* a : FKeyboardItems)
            a->setChecked(a->data().toInt() == int(current));
    } else {
        for (QAction* a : {actKeyboardAuto, actKeyboardSystem, actKeyboardDirect})
            a->setChecked(false);
    }
    btnKeyboard->setText(text);
}

// ---------------------------------------------------------------- previews

void TfDocumentEdit::PreviewAdd(QWidget* AControl, bool AClearPrevious, const IPtr<IDocumentPrintPreviewProcess>& ARefreshProcess)
{
    if (!AControl)
        return;
    // Marks the span in which tabs are added and switched by the code. PreviewRefreshCheck, called
    // from currentChanged, would otherwise start building a preview in the middle of adding one.
    // The destructor clears the flag on every way out.
    struct TAdding {
        bool& Flag;
        explicit TAdding(bool& AFlag) : Flag(AFlag) { Flag = true; }
        ~TAdding() { Flag = false; }
    } adding(FPreviewAdding);
    // The tabs exist from the first preview on. Until then pnlControls fills the window; here it
    // moves, with the document inside, to the first tab, and that tab keeps index 0, which the
    // other methods take to mean "the document".
    if (!FViewPages) {
        FViewPages = new QTabWidget(this);
        FViewPages->setObjectName(QStringLiteral("ViewPages"));
        FViewPages->setTabsClosable(true);
        FViewPages->setDocumentMode(true);
        auto* first = new QWidget;
        first->setObjectName(QStringLiteral("tsDocument"));
        auto* l = new QVBoxLayout(first);
        l->setContentsMargins(0, 0, 0, 0);
        layout()->removeWidget(pnlControls);
        l->addWidget(pnlControls);
        pnlControls->setVisible(true);
        FViewPages->addTab(first, SDocumentEditCaption);
        // the document's tab stays
        FViewPages->tabBar()->setTabButton(0, QTabBar::RightSide, nullptr);
        // The style decides on which side the close button sits, so both sides are cleared.
        FViewPages->tabBar()->setTabButton(0, QTabBar::LeftSide, nullptr);
        layout()->addWidget(FViewPages);
        connect(FViewPages, &QTabWidget::currentChanged, this, [this](int AIndex) {
            PreviewRefreshCheck(AIndex);
            PreviewReferencesUpdate();
            UpdateActions();
        });
        connect(FViewPages, &QTabWidget::tabCloseRequested, this, [this](int AIndex) {
            // Index 0 is the document, which is not closed by this path.
            if (AIndex <= 0)
                return;
            QWidget* page = FViewPages->widget(AIndex);
            FViewPages->removeTab(AIndex);
            delete page;
            PreviewReferencesUpdate();
            UpdateActions();
        });
    }
    if (AClearPrevious) {
        // Leaving the previews first makes currentChanged drop the references to the page shown;
        // the pages deleted below own the controls those references point to.
        FViewPages->setCurrentIndex(0);
        FPreviewForm = nullptr;
        // Runs from the last tab down, so that removing one does not shift the indexes still to be
        // visited. Tab 0 is left alone.
        for (int i = FViewPages->count() - 1; i >= 1; --i) {
            QWidget* page = FViewPages->widget(i);
            FViewPages->removeTab(i);
            delete page;  // with its preview control
        }
    }
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsPreview%1").arg(FViewPages->count()));
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    AControl->setParent(page);
    l->addWidget(AControl);
    // Changing the parent hides a widget in Qt, so the control has to be shown again.
    AControl->setVisible(true);
    const int index = FViewPages->addTab(page, SDocumentEditPreviewCaption);
    // A call with a refresh process brings its preview to the front; a call without one adds the
    // tab and leaves the choice of the current tab to the caller.
    if (ARefreshProcess)
        FViewPages->setCurrentIndex(index);
    PreviewReferencesUpdate();
    IPtr<IEditableDocumentView> view;
    if (DocumentView(view))
        view->ViewChanged();
    // A null process keeps the former one. PreviewRefreshCheck relies on this: it passes null, and
    // the preview can still be rebuilt after the next edit.
    if (ARefreshProcess)
        FPreviewRefresh = ARefreshProcess;
    // The state of the notes this preview was made from; PreviewRefreshCheck compares with it to
    // tell whether something was edited since.
    if (FViewModel)
        FPreviewCheckSum = FViewModel->CalcCheckSum();
    UpdateActions();
}

// Points FPreviewForm and FPreviewNavigated at the preview on the current tab. Both are cleared
// first, so on the document's tab, or for a control that lacks one of the interfaces, nothing of
// an earlier preview remains.
void TfDocumentEdit::PreviewReferencesUpdate()
{
    FPreviewForm = nullptr;
    FPreviewNavigated = nullptr;
    if (!FViewPages || FViewPages->currentIndex() <= 0)
        return;
    QWidget* page = FViewPages->currentWidget();
    QWidget* control = nullptr;
    // A page's children include its layout, so the loop looks for the first child that is a
    // widget: the preview control.
    for (QObject* child : page ? page->children() : QObjectList())
        if ((control = qobject_cast<QWidget*>(child)))
            break;
    if (auto* intf = control ? dynamic_cast<IInterface*>(control) : nullptr) {
        Supports<IPreviewForm>(intf, &FPreviewForm);
        Supports<IDocumentNavigated>(intf, &FPreviewNavigated);
    }
}

// Going to a preview tab after an edit builds the preview again.
void TfDocumentEdit::PreviewRefreshCheck(int AIndex)
{
    // There is nothing to rebuild for the document's tab, during PreviewAdd, or before a refresh
    // process was given.
    if (AIndex <= 0 || FPreviewAdding || !FPreviewRefresh || !FViewModel || !FViewPages)
        return;
    TWaitCursor wait;
    if (FViewModel->CalcCheckSum() == FPreviewCheckSum)
        return;
    IDocumentListPtr documents;
    bool done = false;
    {
        QWidget* top = window();
        // The whole top window stops redrawing while the preview is built and resumes before the
        // tabs are changed.
        TNoRedraw noRedraw(top);
        done = FPreviewRefresh->Execute(documents);
    }
    if (done && documents && !documents->isEmpty())
        if (QWidget* control = documents->first()->GetPreviewControl()) {
            // Clears the old previews and shows the first document of the new list. PreviewAdd
            // also stores the new checksum, so when the tab is selected just below, the check that
            // follows finds no difference and does not build again.
            PreviewAdd(control, true, nullptr);
            // the user asked for a preview: the new one shows
            FViewPages->setCurrentIndex(FViewPages->count() - 1);
        }
}

// ---------------------------------------------------------------- zoom and sizes

void TfDocumentEdit::ScaleTimer()
{
    tScale->stop();
    // The collected steps are taken and zeroed before the zoom is set, so wheel events that come
    // later start a new sum. Three steps up give 15, which turns a zoom of 100 into 115.
    const int change = FScaleNew;
    FScaleNew = 0;
    FDocumentViewScaled->ZoomSetScale(FDocumentViewScaled->GetZoomScale() + change);
}

// With Ctrl the wheel collects a change of zoom for ScaleTimer; without modifiers it scrolls by 15
// pixels an event. It reports the event as handled in each case, so the scroll area's own wheel
// scrolling does not run as well.
bool TfDocumentEdit::DocumentWheel(QWheelEvent* AEvent)
{
    const int delta = AEvent->angleDelta().y();
    const Qt::KeyboardModifiers mods = AEvent->modifiers();
    if (mods == Qt::ControlModifier) {
        tScale->stop();
        FScaleNew += delta > 0 ? FScaleStep : -FScaleStep;
        tScale->start();
        return true;
    }
    if (mods == Qt::NoModifier) {
        QScrollBar* v = sbDocument->verticalScrollBar();
        v->setValue(v->value() + (delta <= 0 ? 15 : -15));
        return true;
    }
    return true;
}

// Counts from the designed size, not from the current font, so repeated zooming does not pile up
// rounding: 8 points at 125 percent give 10, and back at 100 give 8 again.
void TfDocumentEdit::ApplyFontScale(QWidget* AControl, int AScale)
{
    // A font set in pixels reports a point size of -1, which leaves the control unscaled.
    if (!AControl || FDesignedPointSize <= 0)
        return;
    QFont f = AControl->font();
    f.setPointSizeF(FDesignedPointSize * AScale / 100.0);
    AControl->setFont(f);
}

void TfDocumentEdit::UpdateViewScale(int)
{
    if (!FDocument)
        return;
    TNoRedraw noRedraw(this);
    // The new font sets off resizes and layout requests; while this flag is up they start no
    // measuring. The layout is activated meanwhile, and the geometry is then computed once from
    // the settled hints.
    FScaling = true;
    ApplyFontScale(FDocument, FViewScaled->GetZoomScale());
    if (QLayout* l = FDocument->layout())
        l->activate();
    FScaling = false;
    DocumentGeometryUpdate();
}

// Scales a control that is not part of the document view, such as a separate window. Controls that
// support IInitScaleSkip are left as they are.
void TfDocumentEdit::Scale(QWidget* AControl)
{
    if (!AControl)
        return;
    if (auto* intf = dynamic_cast<IInterface*>(AControl); intf && Supports<IInitScaleSkip>(intf))
        return;
    // a control inside the view takes the view's font
    if (FDocument && FDocument->isAncestorOf(AControl))
        return;
    // Without a document yet, the first control scaled supplies the designed size; SetDocument
    // replaces it with the view's own.
    if (FDesignedPointSize <= 0)
        FDesignedPointSize = AControl->font().pointSizeF();
    ApplyFontScale(AControl, FViewScaled->GetZoomScale());
}

bool TfDocumentEdit::Scaled()
{
    return FViewScaled->Scaled();
}

// The view as wide as the scroll area (or its own least width) and as high
// as its content; the bar below moves it sideways.
void TfDocumentEdit::DocumentGeometryUpdate()
{
    // The guard stops a nested call made while the view is being resized here.
    if (!FDocument || FBoundsChanging)
        return;
    FBoundsChanging = true;
    const int clientWidth = sbDocument->viewport()->width();
    // A viewport of 900 with a view that needs 1040 gives a width of 1040, and the 140 hidden
    // pixels go to the bar below. The width comes first because the height of a wrapping layout
    // depends on it.
    const int width = std::max(clientWidth, FDocument->minimumSizeHint().width());
    int height = FDocument->sizeHint().height();
    if (QLayout* l = FDocument->layout(); l && l->hasHeightForWidth())
        height = l->totalHeightForWidth(width);
    height = std::max(height, FDocument->minimumSizeHint().height());
    // Resizing only on a real difference ends the chain: a resize brings a new event, which queues
    // another measuring, and that one finds the size unchanged.
    if (FDocument->size() != QSize(width, height))
        FDocument->resize(width, height);
    FBoundsChanging = false;
    HorizontalScrollUpdate();
}

void TfDocumentEdit::HorizontalScrollUpdate()
{
    if (!FDocument)
        return;
    const int clientWidth = sbDocument->viewport()->width();
    const int viewWidth = FDocument->width();
    const int hidden = viewWidth - clientWidth;
    // The view fits, so the bar is reset to an empty range, which also takes its value and the
    // view's offset back to 0.
    if (hidden <= 0) {
        sbHorizontal->setPageStep(0);
        sbHorizontal->setMaximum(0);
        sbHorizontal->setEnabled(false);
        return;
    }
    // The page is the hidden width times the visible share of the view: a view of 1200 in a
    // viewport of 900 hides 300, and 300 * 900 / 1200 gives 225. The product is taken in 64 bits
    // to keep it from overflowing.
    const int page = int(qint64(hidden) * clientWidth / std::max(1, viewWidth));
    sbHorizontal->setPageStep(0);
    sbHorizontal->setMaximum(hidden);
    sbHorizontal->setPageStep(page);
    sbHorizontal->setEnabled(true);
}

void TfDocumentEdit::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!FScaling)
        DocumentGeometryUpdate();
}

bool TfDocumentEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtInfo) {
        // Enter is taken on release, and leaving the box counts as confirming too, so a typed
        // number is applied either way.
        if (event->type() == QEvent::KeyRelease && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return
                                                    || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter))
            InfoGoTo();
        else if (event->type() == QEvent::FocusOut)
            InfoGoTo();
        // The edit box still has to handle the event itself, for its cursor and focus drawing
        // among other things.
        return false;
    }
    if (event->type() == QEvent::Wheel && watched == sbDocument->viewport())
        return DocumentWheel(static_cast<QWheelEvent*>(event));
    // Changes in the size or layout of the viewport, the form or its inner widget call for new
    // measuring. It is queued, because at this point the watched widget has not yet handled the
    // event and its hints may be out of date.
    if ((watched == sbDocument->viewport() || watched == FDocument.data() || watched == FLayoutControl.data())
        && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) && !FScaling) {
        // after the view's own handling
        QTimer::singleShot(0, this, [self = QPointer<TfDocumentEdit>(this)] {
            if (self)
                self->DocumentGeometryUpdate();
        });
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- layout file

void TfDocumentEdit::ViewConfigSave()
{
    IPtr<IEditableDocumentView> view;
    IPtr<IQDDocumentViewConfigFileNames> names = ViewStoreConfig();
    // Nothing is written without an editable view, the service that gives the file names, or a
    // name to store under.
    if (DocumentView(view) && names && !FViewStoreFileName.isEmpty())
        view->ViewSave(names->FileNameSave(FViewStoreFileName));
}

void TfDocumentEdit::ViewConfigRestore()
{
    IPtr<IEditableDocumentView> view;
    IPtr<IQDDocumentViewConfigFileNames> names = ViewStoreConfig();
    if (!DocumentView(view) || !names || FViewStoreFileName.isEmpty())
        return;
    // The name to read is asked for separately from the name to write, so the two may differ. A
    // file that does not exist leaves the view's layout as it is.
    const QString file = names->FileNameRestore(FViewStoreFileName);
    if (QFileInfo::exists(file))
        view->ViewRestore(file);
}

void TfDocumentEdit::ViewConfigRemove()
{
    IPtr<IQDDocumentViewConfigFileNames> names = ViewStoreConfig();
    if (!names || FViewStoreFileName.isEmpty())
        return;
    // Removes the file ViewConfigSave writes, not the one ViewConfigRestore would read if that is
    // another. The layout on the screen does not change.
    const QString file = names->FileNameSave(FViewStoreFileName);
    if (QFileInfo::exists(file))
        QFile::remove(file);
}

// ---------------------------------------------------------------- closing

bool TfDocumentEdit::CloseQuery()
{
    // Without a workbook there is nothing to save and the window may close; otherwise the answer
    // of SaveWarning decides.
    return !FViewModel || FViewModel->SaveWarning();
}

void TfDocumentEdit::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open, so a refusal from CloseQuery leaves the user where
    // they were.
    if (!CloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
}

// ---------------------------------------------------------------- section actions

void PrepareDocumentSectionsActions(QObject* AOwner, QMenu* AMenu, IEditableDocumentView* AView)
{
    // Each row pairs an action's texts with the view method it runs, so another action without
    // arguments needs just a new row.
    const struct {
        const char* Name;
        const char* Caption;
        const char* Hint;
        void (IEditableDocumentView::*Work)();
    } acts[] = {
        {"actSectionsCollapse", "Zwiń sekcje dokumentu",
         "Zwinięcie sekcji dokumentu, żeby sekcje zajmowały minimalną ilość miejsca w oknie dokumentu.",
         &IEditableDocumentView::SectionsCollapse},
        {"actSectionsExpand", "Rozwiń sekcje dokumentu",
         "Rozwinięcie sekcji dokumentu, żeby zawartość sekcji była widoczna w oknie dokumentu.",
         &IEditableDocumentView::SectionsExpand},
    };
    for (const auto& a : acts) {
        auto* action = new QAction(QString::fromUtf8(a.Caption), AOwner);
        action->setObjectName(QString::fromLatin1(a.Name));
        action->setToolTip(QString::fromUtf8(a.Hint));
        action->setStatusTip(QString::fromUtf8(a.Hint));
        // The view is captured as a plain pointer and must live as long as the actions, which
        // belong to AOwner. A null view gives actions that do nothing.
        QObject::connect(action, &QAction::triggered, action, [AView, work = a.Work] {
            if (AView)
                (AView->*work)();
        });
        // The menu shows the actions without owning them; with a null menu they are still made,
        // and can be found under AOwner by their object names.
        if (AMenu)
            AMenu->addAction(action);
    }
}
