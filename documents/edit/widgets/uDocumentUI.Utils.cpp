/*
 * Supplies the editors' windowed helpers: the keyboard state, the preparation of edit controls,
 * the copying of menu items and the error balloon. The decorator and the document keyboard share
 * one mode value, so a change of mode governs the next key translation without any notice between
 * them. Layout changes travel from the inner keyboard through the decorator to the document
 * keyboard, which decides whether the user or the editor caused them and then calls its listeners.
 * Prepared controls can also ask that keyboard for a layout when entered. The menu and balloon
 * parts work independently of this.
 */
#include "documents/edit/widgets/uDocumentUI.Utils.h"
#include "framework/HbExcept.h"
#include "framework/ui/HbRvUtilsVcl.Controls.h"
#include "platform/rtl/Format.h"
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// ---------------------------------------------------------------- keyboard decorator

TQDEditKeyboardDecorator::TQDEditKeyboardDecorator(const IPtr<IHbEditKeyboard>& decorated,
                                                   std::shared_ptr<const TQDKeyboardMode> mode)
    : FDecorated(decorated), FMode(std::move(mode))
{
    // Passes the inner keyboard's changes on to this object's own listeners. The handler captures
    // this, so the destructor has to remove it: the inner keyboard is reference counted and may
    // live longer.
    FHandle = FDecorated->OnChanged().Add([this](TKeyboard k) { FOnChanged(k); });
}

TQDEditKeyboardDecorator::~TQDEditKeyboardDecorator() { FDecorated->OnChanged().Remove(FHandle); }

// In kmSystem the null character means no translation; in the other modes, or without a mode, the
// inner keyboard answers.
QChar TQDEditKeyboardDecorator::GetUnicode(uint16_t key, bool keyOnly)
{
    if (FMode && *FMode == kmSystem)
        return QChar();
    return FDecorated->GetUnicode(key, keyOnly);
}

// ---------------------------------------------------------------- document keyboard

TQDDocumentEditKeyboard::TQDDocumentEditKeyboard(const IPtr<IHbEditKeyboard>& keyboard, TKeyboard defaultForeign,
                                                 TQDKeyboardMode mode)
    : FDefaultForeign(defaultForeign), FMode(std::make_shared<TQDKeyboardMode>(mode))
{
    FKeyboard = IPtr<IHbEditKeyboard>(new TQDEditKeyboardDecorator(keyboard, FMode));
    // Listens on the decorator, not on the keyboard passed in, so the decorator must already exist
    // here.
    FHandle = FKeyboard->OnChanged().Add([this](TKeyboard) { KeyboardChanged(); });
}

TQDDocumentEditKeyboard::~TQDDocumentEditKeyboard() { FKeyboard->OnChanged().Remove(FHandle); }

// Tells the two sources of a change apart by the flag that ChangeKeyboardAuto holds during its
// call. A user's pick in kmAuto or kmSystem thus gives kmDirect, and later automatic switches
// return at once. The mode is written before the listeners run, so they read the new one.
void TQDDocumentEditKeyboard::KeyboardChanged()
{
    // a layout the editor did not choose was picked by the user
    if (!FKeyboardAutoChanging)
        *FMode = kmDirect;
    FChanged();
}

void TQDDocumentEditKeyboard::SetMode(TQDKeyboardMode mode)
{
    // Setting the same mode again calls no listener.
    if (mode == *FMode)
        return;
    *FMode = mode;
    FChanged();
}

void TQDDocumentEditKeyboard::ChangeKeyboardAuto(TKeyboard keyboard)
{
    if (*FMode != kmAuto)
        return;
    FKeyboardAutoChanging = true;
    try {
        FKeyboard->SetKeyboard(keyboard);
    } catch (...) {
        // A flag left set would make later picks by the user count as automatic, and the mode
        // would never become kmDirect.
        FKeyboardAutoChanging = false;
        throw;
    }
    FKeyboardAutoChanging = false;
}

void TQDDocumentEditKeyboard::OnChangedAdd(std::function<void()> proc) { FChanged.Add(std::move(proc)); }

IPtr<IQDDocumentEditKeyboard> TQDDocumentEditKeyboardFactory::Produce(TKeyboard defaultForeign, TQDKeyboardMode mode)
{
    return IPtr<IQDDocumentEditKeyboard>(
        new TQDDocumentEditKeyboard(FEditKeyboardFactory->Produce(), defaultForeign, mode));
}

// ---------------------------------------------------------------- control preparation

namespace {

// The context-menu item set of a control as a refreshable.
class TContextMenuItemsRefresh : public TInterfacedObject, public virtual IHbRefreshable {
public:
    explicit TContextMenuItemsRefresh(THbContextMenuCustomItems* items) : FItems(items) {}
    void Refresh() override
    {
        if (FItems)
            FItems->Refresh();
    }

private:
    // The item set is a child of its control and dies with it; the guarded pointer then turns
    // Refresh into a no-op.
    QPointer<THbContextMenuCustomItems> FItems;
};

// Finds the line edit inside a composite control. A combo box that is not editable has none, so
// the result is null and the control counts as unsupported.
QLineEdit* InnerLineEdit(QWidget* control)
{
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->lineEdit();
    if (qobject_cast<QAbstractSpinBox*>(control))
        return control->findChild<QLineEdit*>();
    return nullptr;
}

} // namespace

// Reports through handled whether the control is of a supported kind; the result alone can't tell,
// as PrepareControl may also return null for a supported one.
IPtr<IHbRefreshable> TQDEditPrepareContextMenuBase::PrepareEdit(QWidget* control, bool& handled)
{
    handled = true;
    if (qobject_cast<QLineEdit*>(control) || qobject_cast<QTextEdit*>(control) ||
        qobject_cast<QPlainTextEdit*>(control))
        return PrepareControl(control);
    if (QLineEdit* inner = InnerLineEdit(control))
        return PrepareControl(inner);
    handled = false;
    return IPtr<IHbRefreshable>();
}

IPtr<IHbRefreshable> TQDEditPrepareContextMenuBase::PrepareControls(const QList<QWidget*>& controls)
{
    if (controls.isEmpty())
        return IPtr<IHbRefreshable>();
    QList<IPtr<IHbRefreshable>> items;
    for (QWidget* control : controls) {
        bool handled = false;
        IPtr<IHbRefreshable> r = PrepareEdit(control, handled);
        // Stops at the first unsupported control, a null one included (with an empty class name);
        // the controls before it stay prepared.
        if (!handled)
            throw HbException(Format(QDControlNotSupportedText,
                                     {control ? QString::fromLatin1(control->metaObject()->className()) : QString()}));
        if (r)
            items.append(r);
    }
    return IPtr<IHbRefreshable>(new THbRefreshableGroup(items));
}

IPtr<IHbRefreshable> TQDListyEditPrepareContextMenu::PrepareControl(QWidget* control)
{
    if (!control)
        return IPtr<IHbRefreshable>();
    // The leading :: is needed, because this method hides the global function of the same name.
    IPtr<IHbContextMenuCommand> command = ::PrepareControl(control, FEditKeyboard->EditKeyboard());
    auto* items = new THbContextMenuCustomItems(control, command);
    items->setParent(control);
    return IPtr<IHbRefreshable>(new TContextMenuItemsRefresh(items));
}

IPtr<IHbRefreshable> TQDListyEditPrepareContextMenu::Prepare(const QList<QWidget*>& controls)
{
    return PrepareControls(controls);
}

IPtr<IHbRefreshable> TQDListyEditPrepareContextMenu::Prepare(const QList<QWidget*>& controls, TKeyboard keyboard)
{
    // Preparation runs first, so an unsupported control throws before any enter handler is
    // attached.
    IPtr<IHbRefreshable> r = PrepareControls(controls);
    for (QWidget* control : controls)
        if (control)
            new TQDControlEnterKeyboardAutoSet(control, keyboard, FEditKeyboard);
    return r;
}

TQDControlEnterKeyboardAutoSet::TQDControlEnterKeyboardAutoSet(QWidget* control, TKeyboard defaultKeyboard,
                                                               const IPtr<IQDDocumentEditKeyboard>& editKeyboard)
    : THbControlEventDelegate<QObject*>(control, THbControlEvents::Of(control)->OnEnter,
                                        [this](QObject*) {
                                            // The mode is read on each entry, not at creation, so
                                            // a layout picked by the user in the meantime is kept.
                                            // The members used here are initialised after the base
                                            // class, which works because the handler runs only on
                                            // entering.
                                            if (FEditKeyboard && FEditKeyboard->GetMode() == kmAuto)
                                                FEditKeyboard->ChangeKeyboardAuto(FDefaultKeyboard);
                                        }),
      FDefaultKeyboard(defaultKeyboard), FEditKeyboard(editKeyboard)
{
}

// ---------------------------------------------------------------- parent menu

void TQDPopupMenuParentMenuSupport::Add(QAction* menuItem)
{
    // An item without a menu, or with an empty one, adds nothing, not even the leading separator.
    QMenu* sub = menuItem ? menuItem->menu() : nullptr;
    if (!sub || sub->actions().isEmpty() || !FPopupMenu)
        return;
    FPopupMenu->addSeparator();
    for (QAction* source : sub->actions()) {
        if (source->isSeparator()) {
            FPopupMenu->addSeparator();
            continue;
        }
        // Each copy takes the source's state as it is at this moment; later changes of the source
        // don't reach it. A menu of A, separator, B adds four entries: separator, A, separator, B.
        QAction* a = FPopupMenu->addAction(source->icon(), source->text());
        a->setIconText(source->iconText());
        a->setToolTip(source->toolTip());
        a->setStatusTip(source->statusTip());
        a->setShortcuts(source->shortcuts());
        a->setCheckable(source->isCheckable());
        a->setChecked(source->isChecked());
        a->setEnabled(source->isEnabled());
        a->setVisible(source->isVisible());
        a->setData(source->data());
        // The source may be deleted before the popup menu; a click on its copy then does nothing.
        QPointer<QAction> target = source;
        QObject::connect(a, &QAction::triggered, a, [target] {
            if (target)
                target->trigger();
        });
    }
}

// ---------------------------------------------------------------- balloon

namespace {
constexpr int StemHeight = 10;
constexpr int StemOffset = 18;  // stem's tip from the balloon's left edge
constexpr int Radius = 6;
} // namespace

TQDBalloonHint::TQDBalloonHint(const QString& title, const QString& message, QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    // The × button closes the balloon and thereby deletes it, whereas hide() keeps the object.
    setAttribute(Qt::WA_DeleteOnClose);
    // Showing the balloon must not take the focus from the control being edited.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMaximumWidth(QDToolTipMaxWidth);
    auto* outer = new QVBoxLayout(this);
    // The top margin is 6 + 10 = 16, which keeps the contents below the strip taken by the stem.
    outer->setContentsMargins(10, 6 + StemHeight, 6, 8);
    outer->setSpacing(4);
    auto* head = new QHBoxLayout;
    auto* icon = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(iconSize, iconSize));
    FTitle = new QLabel(title, this);
    QFont bold = FTitle->font();
    bold.setBold(true);
    FTitle->setFont(bold);
    FClose = new QToolButton(this);
    FClose->setText(QStringLiteral("×"));
    FClose->setAutoRaise(true);
    connect(FClose, &QToolButton::clicked, this, &QWidget::close);
    head->addWidget(icon);
    head->addWidget(FTitle, 1);
    head->addWidget(FClose);
    outer->addLayout(head);
    FMessage = new QLabel(message, this);
    FMessage->setWordWrap(true);
    FMessage->setTextFormat(Qt::PlainText);
    outer->addWidget(FMessage);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xff, 0xff, 0xe1));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    // a short message stays on one line; a long one wraps at the maximum width
    const QMargins m = outer->contentsMargins();
    // The side margins of 10 and 6 are taken off, so the widest message still fits the maximum
    // width.
    const int room = QDToolTipMaxWidth - m.left() - m.right();
    FMessage->setMinimumWidth(std::min(FMessage->fontMetrics().horizontalAdvance(message) + 2, room));
    adjustSize();
}

QString TQDBalloonHint::Title() const { return FTitle->text(); }
QString TQDBalloonHint::Message() const { return FMessage->text(); }

void TQDBalloonHint::ShowAt(const QPoint& tip)
{
    // Shifts the window left so that the stem, not the corner, touches the point: for a tip at x =
    // 200 the left edge is at 182. TipPoint reverses this.
    move(tip.x() - StemOffset, tip.y());
    show();
    raise();
}

QPoint TQDBalloonHint::TipPoint() const { return pos() + QPoint(StemOffset, 0); }

// Gives one outline for both the mask and the painting. At 200 x 80 and inset 0 the body starts at
// y = 10 and is 70 high; the stem's base runs from x = 10 to 20 with its tip at 18. The base lies
// at y = 11, inside the body, so that the union becomes a single shape.
QPainterPath TQDBalloonHint::Shape(qreal inset) const
{
    // the body under the stem, the stem's tip at the top edge
    const QRectF body(inset, StemHeight + inset, width() - 2 * inset, height() - StemHeight - 2 * inset);
    QPainterPath path;
    path.addRoundedRect(body, Radius, Radius);
    QPainterPath stem;
    stem.moveTo(StemOffset - 8, StemHeight + 1);
    stem.lineTo(StemOffset, inset);
    stem.lineTo(StemOffset + 2, StemHeight + 1);
    stem.closeSubpath();
    return path.united(stem);
}

void TQDBalloonHint::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // only the balloon is the window: what lies around it stays visible
    setMask(QRegion(Shape(0).toFillPolygon().toPolygon()));
}

void TQDBalloonHint::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset of half a pixel keeps the one-pixel border, drawn centred on the path, within the
    // mask.
    const QPainterPath path = Shape(0.5);
    p.fillPath(path, palette().color(QPalette::Window));
    p.setPen(QPen(QColor(0x76, 0x76, 0x76), 1));
    p.drawPath(path);
}

// ---------------------------------------------------------------- tool-tip manager

TToolTipManager::TToolTipManager() = default;

TToolTipManager::~TToolTipManager()
{
    // Neither object has a parent, so both are freed here; the timer's handler also captures this
    // and must not outlive the manager.
    delete FTimer;
    delete FHintWindow.data();
}

void TToolTipManager::ShowToolTip(QWidget* control, const QString& message, int hideAfter)
{
    if (!control)
        return;
    // Only one balloon exists at a time; without a control the method has already returned and the
    // current one stays.
    delete FHintWindow.data();
    FToolInfo = control;
    FHintWindow = new TQDBalloonHint(QDToolTipTitle, message);
    // Points at the middle of the control's bottom edge: for a control of 120 x 24 that is its
    // point (60, 24), in screen coordinates.
    FHintWindow->ShowAt(control->mapToGlobal(QPoint(control->width() / 2, control->height())));
    const int hide = hideAfter != 0 ? hideAfter : FDefaultHideTime;
    if (hide != 0) {
        if (!FTimer) {
            FTimer = new QTimer;
            FTimer->setSingleShot(true);
            QObject::connect(FTimer, &QTimer::timeout, FTimer, [this] { HideToolTip(); });
        }
        // Starting a running timer restarts it, so a new balloon gets its full time.
        FTimer->start(hide);
    } else if (FTimer) {
        // A countdown left from an earlier balloon would otherwise hide this one, which is to stay
        // until hidden.
        FTimer->stop();
    }
}

void TToolTipManager::HideToolTip()
{
    if (FTimer)
        FTimer->stop();
    // The hidden balloon is kept until the next ShowToolTip or the destructor deletes it.
    if (FHintWindow)
        FHintWindow->hide();
}
