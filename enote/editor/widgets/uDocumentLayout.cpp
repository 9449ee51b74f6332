/*
 * Arranges widgets in a tree of groups, each a caption bar over a body that stacks its items, sets
 * them side by side or makes them tab pages. Setters store a state, then either refresh look and
 * size limits in place or have the holding group rebuild its body with Relayout, which works from
 * the group's ordered item list. Splitter drags end in the same size and fill functions. The
 * control finds groups and splitters by name, so an ini file written from a walk of the tree can
 * be applied again: missing groups, then places, then states, then chosen tabs.
 */
#include "enote/editor/widgets/uDocumentLayout.h"

#include "platform/rtl/IniFiles.h"
#include "platform/rtl/StringList.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Dynamic property names that carry layout state on splitters and content widgets, which have no
// fields for it. Groups keep size and fill in their own fields, but use the hidden property like
// the others.
const char* const kItemSize = "documentLayoutItemSize";
const char* const kItemFill = "documentLayoutItemFill";
const char* const kItemHidden = "documentLayoutItemHidden";
// Bounds for numbers that may come from a file: sizes are clamped to 0..20000, and at most 1000
// item sections are taken from one file.
constexpr int kMaxSize = 20000;
constexpr int kMaxSections = 1000;
const QString kItemPrefix = QStringLiteral("Section.");
const QString kLayoutSection = QStringLiteral("DocumentView");
const QString kPropertiesSection = QStringLiteral("Properties");

int Clamp(int AValue, int ALow, int AHigh) { return AValue < ALow ? ALow : (AValue > AHigh ? AHigh : AValue); }

QString DirectionText(TDocumentLayoutDirection ADirection)
{
    switch (ADirection) {
    case ldHorizontal: return QStringLiteral("horizontal");
    case ldTabbed: return QStringLiteral("tabbed");
    default: return QStringLiteral("vertical");
    }
}

// Trims and ignores case. On an unknown or empty text ADirection is left unset, so the caller may
// read it only after true.
bool DirectionFromText(const QString& AText, TDocumentLayoutDirection& ADirection)
{
    const QString t = AText.trimmed().toLower();
    if (t == QLatin1String("vertical"))
        ADirection = ldVertical;
    else if (t == QLatin1String("horizontal"))
        ADirection = ldHorizontal;
    else if (t == QLatin1String("tabbed"))
        ADirection = ldTabbed;
    else
        return false;
    return true;
}

TDocumentLayoutGroup* GroupOf(QWidget* AItem) { return qobject_cast<TDocumentLayoutGroup*>(AItem); }

// Size and fill of any item along its parent's direction.
int ItemSizeOf(QWidget* AItem)
{
    // A property never set reads as an invalid QVariant, whose toInt gives 0 and toBool false: a
    // new plain item has no fixed size and does not fill.
    if (auto* g = GroupOf(AItem))
        return g->ItemSize();
    return AItem->property(kItemSize).toInt();
}

bool ItemFillOf(QWidget* AItem)
{
    if (auto* g = GroupOf(AItem))
        return g->Fill();
    return AItem->property(kItemFill).toBool();
}

// Turns an item's size, fill and collapsed state into Qt minimum and maximum sizes along the
// parent's direction. Relayout calls it for each item, and a group calls it on itself when its own
// look or size changes.
void ApplyConstraints(QWidget* AItem, TDocumentLayoutDirection AParentDirection)
{
    // Limits from an earlier direction or size have to go first, or a height fixed in a vertical
    // group would stay after a move into a horizontal one. This also overwrites limits set on a
    // content widget from outside. Tab pages keep no limits, as the tab widget sizes them.
    AItem->setMinimumSize(0, 0);
    AItem->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (AParentDirection == ldTabbed)
        return;
    const bool vertical = AParentDirection == ldVertical;
    auto fix = [&](int n) { vertical ? AItem->setFixedHeight(n) : AItem->setFixedWidth(n); };
    auto min = [&](int n) { vertical ? AItem->setMinimumHeight(n) : AItem->setMinimumWidth(n); };
    if (auto* s = qobject_cast<TDocumentLayoutSplitter*>(AItem)) {
        fix(5);
        // The cursor is also the splitter's record of its orientation: the mouse handlers read it
        // back to choose between y and x.
        s->setCursor(vertical ? Qt::SizeVerCursor : Qt::SizeHorCursor);
        return;
    }
    auto* g = GroupOf(AItem);
    // Comes before fill and size, so a collapsed group shrinks to its bar whatever those say; both
    // values are kept for when it expands.
    if (g && !g->Expanded()) {
        fix(g->CollapsedSize());
        return;
    }
    const int minimum = g ? g->MinimumItemSize() : 0;
    if (ItemFillOf(AItem)) {
        min(minimum);
        return;
    }
    // A set size is raised to the minimum: size 120 with minimum 150 is fixed at 150. Size 0 fixes
    // nothing and leaves the item to its own hint.
    const int size = ItemSizeOf(AItem);
    if (size > 0)
        fix(qMax(size, minimum));
    else
        min(minimum);
}

} // namespace

void DocumentLayoutSetItemSize(QWidget* AItem, int ASize)
{
    if (auto* g = GroupOf(AItem)) {
        g->SetItemSize(ASize);
        return;
    }
    // The property is stored even when the item is in no group yet; the Relayout of the group that
    // later takes it will apply it.
    AItem->setProperty(kItemSize, Clamp(ASize, 0, kMaxSize));
    if (auto* p = AItem->parentWidget())
        for (QWidget* w = p; w; w = w->parentWidget())
            if (auto* g = GroupOf(w)) {
                // The nearest group above counts only if it lists the item itself. A widget deeper
                // inside a content form also has a group above it, but must not cause a rebuild.
                if (g->IndexOf(AItem) >= 0)
                    g->Relayout();
                break;
            }
}

int DocumentLayoutItemSize(QWidget* AItem) { return ItemSizeOf(AItem); }

void DocumentLayoutSetItemFill(QWidget* AItem, bool AFill)
{
    if (auto* g = GroupOf(AItem)) {
        g->SetFill(AFill);
        return;
    }
    AItem->setProperty(kItemFill, AFill);
    for (QWidget* w = AItem->parentWidget(); w; w = w->parentWidget())
        if (auto* g = GroupOf(w)) {
            if (g->IndexOf(AItem) >= 0)
                g->Relayout();
            break;
        }
}

bool DocumentLayoutItemFill(QWidget* AItem) { return ItemFillOf(AItem); }

void DocumentLayoutSetItemVisible(QWidget* AItem, bool AVisible)
{
    // Stored inverted, so an item without the property counts as visible. Relayout reads it again,
    // which is how the choice outlives rebuilt bodies and moves.
    AItem->setProperty(kItemHidden, !AVisible);
    for (QWidget* w = AItem->parentWidget(); w; w = w->parentWidget())
        if (auto* g = GroupOf(w)) {
            if (g->IndexOf(AItem) >= 0) {
                // In tab mode the tab itself has to be hidden; the visibility of the page widget
                // belongs to the tab widget.
                if (QTabWidget* tabs = g->Tabs())
                    tabs->setTabVisible(tabs->indexOf(AItem), AVisible);
                else
                    AItem->setVisible(AVisible);
            }
            return;
        }
}

bool DocumentLayoutItemVisible(QWidget* AItem) { return !AItem->property(kItemHidden).toBool(); }

QIcon DocumentLayoutExpandGlyph() { return QApplication::style()->standardIcon(QStyle::SP_TitleBarUnshadeButton); }

// ================================================================ TDocumentLayoutSplitter

TDocumentLayoutSplitter::TDocumentLayoutSplitter(const QString& AName, QWidget* AParent) : QFrame(AParent)
{
    setObjectName(AName);
    setFrameShape(QFrame::NoFrame);
}

// Finds the item a drag resizes and the sign that turns mouse travel into growth: 1 for the item
// before, -1 for the one after, which shrinks as the bar moves towards it. Returns nullptr, with
// ASign untouched, when there is no group or no visible neighbour to use.
QWidget* TDocumentLayoutSplitter::Target(int& ASign) const
{
    TDocumentLayoutGroup* group = nullptr;
    for (QWidget* w = parentWidget(); w && !group; w = w->parentWidget())
        group = GroupOf(w);
    if (!group)
        return nullptr;
    const QList<QWidget*> items = group->Items();
    const int at = items.indexOf(const_cast<TDocumentLayoutSplitter*>(this));
    // the visible item before it, unless that one fills: then the one after
    QWidget* before = nullptr;
    for (int i = at - 1; i >= 0 && !before; --i)
        if (DocumentLayoutItemVisible(items[i]))
            before = items[i];
    // A filling item takes whatever space is left, so fixing its neighbour on the other side moves
    // the border while this one goes on filling.
    if (before && !ItemFillOf(before)) {
        ASign = 1;
        return before;
    }
    for (int i = at + 1; i < items.count(); ++i)
        if (DocumentLayoutItemVisible(items[i])) {
            ASign = -1;
            return items[i];
        }
    return nullptr;
}

void TDocumentLayoutSplitter::mousePressEvent(QMouseEvent* AEvent)
{
    int sign = 1;
    QWidget* target = Target(sign);
    if (!target || AEvent->button() != Qt::LeftButton)
        return QFrame::mousePressEvent(AEvent);
    const bool vertical = cursor().shape() == Qt::SizeVerCursor;
    FDragging = true;
    // Global coordinates are needed because the splitter itself moves as its target is resized,
    // which would shift positions measured relative to it.
    FStart = vertical ? AEvent->globalPosition().toPoint().y() : AEvent->globalPosition().toPoint().x();
    FStartSize = vertical ? target->height() : target->width();
}

void TDocumentLayoutSplitter::mouseMoveEvent(QMouseEvent* AEvent)
{
    if (!FDragging)
        return QFrame::mouseMoveEvent(AEvent);
    int sign = 1;
    QWidget* target = Target(sign);
    if (!target)
        return;
    const bool vertical = cursor().shape() == Qt::SizeVerCursor;
    const int now = vertical ? AEvent->globalPosition().toPoint().y() : AEvent->globalPosition().toPoint().x();
    auto* g = GroupOf(target);
    // A collapsed group is held at the size of its bar, so a drag leaves its stored size and fill
    // alone.
    if (g && !g->Expanded())
        return;
    // Fill has to go first, as ApplyConstraints ignores the size of a filling item.
    DocumentLayoutSetItemFill(target, false);
    // Counts from the size at the press, not from the last move, so rounding does not add up.
    // Start size 200, pressed at 500, now at 530: the item before becomes 230, the item after 170.
    // The floor of 10 keeps the size off 0, which would mean no fixed size.
    DocumentLayoutSetItemSize(target, qMax(10, FStartSize + sign * (now - FStart)));
}

void TDocumentLayoutSplitter::mouseReleaseEvent(QMouseEvent* AEvent)
{
    FDragging = false;
    QFrame::mouseReleaseEvent(AEvent);
}

// ================================================================ TDocumentLayoutGroup

TDocumentLayoutGroup::TDocumentLayoutGroup(TDocumentLayoutControl* ALayout, const QString& AName, const QString& ACaption)
    : FLayout(ALayout), FCaption(ACaption)
{
    setObjectName(AName);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->setSpacing(2);
    FBar = new QWidget(this);
    auto* bar = new QHBoxLayout(FBar);
    bar->setContentsMargins(2, 0, 2, 0);
    bar->setSpacing(4);
    FExpandButton = new QToolButton(FBar);
    FExpandButton->setAutoRaise(true);
    FExpandButton->setFixedSize(16, 16);
    FExpandButton->setFocusPolicy(Qt::NoFocus);
    FCaptionLabel = new QLabel(ACaption, FBar);
    QFont f = FCaptionLabel->font();
    f.setBold(true);
    FCaptionLabel->setFont(f);
    // The caption label and the bar both send their mouse events through eventFilter, so a click
    // on the text counts as well as one beside it.
    FCaptionLabel->installEventFilter(this);
    FBar->installEventFilter(this);
    bar->addWidget(FExpandButton);
    bar->addWidget(FCaptionLabel);
    bar->addStretch(1);
    outer->addWidget(FBar);
    FBody = new QWidget(this);
    auto* body = new QBoxLayout(QBoxLayout::TopToBottom, FBody);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    outer->addWidget(FBody, 1);
    // The state changes first, so ExpandedChanged goes out before ExpandButtonClicked and handlers
    // of either see the new state.
    connect(FExpandButton, &QToolButton::clicked, this, [this] {
        SetExpanded(!FExpanded);
        if (FLayout)
            emit FLayout->ExpandButtonClicked(this);
    });
    UpdateLook();
}

TDocumentLayoutGroup::~TDocumentLayoutGroup()
{
    // the items go with the widget after this body: none may reach the list
    for (QWidget* item : FItems)
        disconnect(item, &QObject::destroyed, this, nullptr);
    FItems.clear();
    // FLayout is null here when the control itself is being destroyed, as its destructor clears it
    // in the groups of its tree.
    if (FLayout)
        FLayout->Unregister(this);
}

// Climbs past the body or the tab widget's inner pages to the nearest group. That group must also
// list this one; a group that merely sits somewhere inside a content widget has no parent group.
TDocumentLayoutGroup* TDocumentLayoutGroup::ParentGroup() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* g = GroupOf(w))
            return g->IndexOf(const_cast<TDocumentLayoutGroup*>(this)) >= 0 ? g : nullptr;
    return nullptr;
}

// Without a parent group, as for the root, the answer is vertical.
TDocumentLayoutDirection TDocumentLayoutGroup::ParentDirection() const
{
    TDocumentLayoutGroup* p = ParentGroup();
    return p ? p->Direction() : ldVertical;
}

void TDocumentLayoutGroup::SetCaption(const QString& AValue)
{
    FCaption = AValue;
    FCaptionLabel->setText(AValue);
    // The tab holds its own copy of the text from addTab, so it has to be told as well.
    if (TDocumentLayoutGroup* p = ParentGroup(); p && p->FTabs) {
        const int i = p->FTabs->indexOf(this);
        if (i >= 0)
            p->FTabs->setTabText(i, AValue);
    }
}

void TDocumentLayoutGroup::SetDirection(TDocumentLayoutDirection AValue)
{
    if (FDirection == AValue)
        return;
    FDirection = AValue;
    Relayout();
    for (QWidget* item : FItems)
        if (auto* g = GroupOf(item))
            g->UpdateLook();
}

// Refreshes the group in place without rebuilding its body. Setting the state it already has does
// nothing and sends no signal, so handlers may call this without starting a loop.
void TDocumentLayoutGroup::SetExpanded(bool AValue)
{
    if (FExpanded == AValue)
        return;
    FExpanded = AValue;
    UpdateLook();
    if (FLayout)
        emit FLayout->ExpandedChanged(this);
}

void TDocumentLayoutGroup::SetHidden(bool AValue)
{
    FHidden = AValue;
    UpdateLook();
}

void TDocumentLayoutGroup::SetBorder(bool AValue)
{
    FBorder = AValue;
    UpdateLook();
}

void TDocumentLayoutGroup::SetShowExpandButton(bool AValue)
{
    FShowExpandButton = AValue;
    UpdateLook();
}

bool TDocumentLayoutGroup::CaptionShown() const
{
    if (ParentDirection() == ldTabbed && ParentGroup())
        return false;  // the tab carries the caption
    // Hidden takes the bar away only while expanded. A hidden group that is collapsed gives !(true
    // && false), so its bar stays and leaves something to click.
    return !(FHidden && FExpanded);
}

bool TDocumentLayoutGroup::FrameShown() const { return FBorder && !(FHidden && FExpanded); }

// Adds up what stays visible: the bar's hint, the margin of 2 on both sides and the frame on both
// sides. A bar hint of 16 with a frame width of 1 gives 16 + 4 + 2 = 22. The 2 must match the
// margin set in UpdateLook.
int TDocumentLayoutGroup::CollapsedSize() const
{
    const bool vertical = ParentDirection() != ldHorizontal;
    const int bar = vertical ? FBar->sizeHint().height() : FBar->sizeHint().width();
    return bar + 2 * 2 + (FrameShown() ? 2 * frameWidth() : 0);
}

// Without a valid frame colour the style draws the frame. With one it is drawn here instead, since
// a QFrame's own frame follows the style and palette.
void TDocumentLayoutGroup::paintEvent(QPaintEvent* AEvent)
{
    const QColor frame = FLayout ? FLayout->GroupFrameColor() : QColor();
    if (!frame.isValid() || !FrameShown())
        return QFrame::paintEvent(AEvent);
    QPainter p(this);
    p.setPen(frame);
    // One outline for each pixel of frame width, each one step further in. The extra -1 is there
    // because drawRect with a one pixel pen paints one pixel past the given width: a 100 wide
    // group gets its lines at x 0 and 99.
    for (int i = 0; i < std::max(1, frameWidth()); ++i)
        p.drawRect(rect().adjusted(i, i, -i - 1, -i - 1));
}

// Brings bar, body, arrow, frame, margins and size limits in line with the current fields. It
// changes nothing in the item list and rebuilds no body, so Relayout may call it on the child
// groups.
void TDocumentLayoutGroup::UpdateLook()
{
    const QColor field = FLayout ? FLayout->GroupColor() : QColor();
    if (field.isValid()) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, field);
        setPalette(pal);
        // The field is painted only where a bar or frame shows, so a hidden expanded group lets
        // its surroundings through.
        setAutoFillBackground(FrameShown() || CaptionShown());
    }
    FBar->setVisible(CaptionShown());
    FBody->setVisible(FExpanded);
    FExpandButton->setVisible(FShowExpandButton);
    FExpandButton->setArrowType(FExpanded ? Qt::DownArrow : Qt::RightArrow);
    const bool frame = FrameShown();
    setFrameShape(frame ? QFrame::Box : QFrame::NoFrame);
    const int m = (frame || CaptionShown()) ? 2 : 0;
    layout()->setContentsMargins(m, m, m, m);
    // Has to come after the frame shape is set, because CollapsedSize reads frameWidth, which
    // depends on that shape.
    if (TDocumentLayoutGroup* p = ParentGroup())
        ApplyConstraints(this, p->Direction());
}

// New limits are enough here, as a size does not alter the stretch the item has in its parent's
// box.
void TDocumentLayoutGroup::SetItemSize(int AValue)
{
    FItemSize = Clamp(AValue, 0, kMaxSize);
    if (TDocumentLayoutGroup* p = ParentGroup())
        ApplyConstraints(this, p->Direction());
}

void TDocumentLayoutGroup::SetMinimumItemSize(int AValue)
{
    FMinimumItemSize = Clamp(AValue, 0, kMaxSize);
    if (TDocumentLayoutGroup* p = ParentGroup())
        ApplyConstraints(this, p->Direction());
}

void TDocumentLayoutGroup::SetFill(bool AValue)
{
    FFill = AValue;
    // Fill is also the stretch factor given when the item was added to the box, so the parent has
    // to lay out again.
    if (TDocumentLayoutGroup* p = ParentGroup())
        p->Relayout();
}

TDocumentLayoutGroup* TDocumentLayoutGroup::AddGroup(const QString& AName, const QString& ACaption, int AIndex)
{
    auto* g = new TDocumentLayoutGroup(FLayout, AName, ACaption);
    // Registered before it is placed, so the name can be found by the time layout work starts.
    if (FLayout)
        FLayout->Register(g);
    PlaceItem(g, AIndex);
    return g;
}

TDocumentLayoutSplitter* TDocumentLayoutGroup::AddSplitter(const QString& AName, int AIndex)
{
    auto* s = new TDocumentLayoutSplitter(AName);
    if (FLayout)
        FLayout->Register(s);
    PlaceItem(s, AIndex);
    return s;
}

// Null and a widget already listed here are ignored. A widget held by another group should come
// through MoveItem, since nothing here takes it off the old group's list.
void TDocumentLayoutGroup::AddWidget(QWidget* AWidget, int AIndex)
{
    if (!AWidget || FItems.contains(AWidget))
        return;
    PlaceItem(AWidget, AIndex);
}

void TDocumentLayoutGroup::PlaceItem(QWidget* AItem, int AIndex)
{
    // With 3 items, -1 and 7 both give 3, the end; 0 to 3 are used as they are.
    const int at = (AIndex < 0 || AIndex > FItems.count()) ? FItems.count() : AIndex;
    FItems.insert(at, AItem);
    // a widget freed by someone else leaves the list
    connect(AItem, &QObject::destroyed, this, [this](QObject* o) { FItems.removeAll(static_cast<QWidget*>(o)); });
    // The item must be in the list by now: Relayout gives it its new parent, and ParentGroup
    // accepts only a group that lists the item.
    Relayout();
    if (auto* g = GroupOf(AItem))
        g->UpdateLook();
}

// The item is not deleted. It leaves without a parent, so from then on the caller has to place it
// or free it.
void TDocumentLayoutGroup::RemoveItem(QWidget* AItem)
{
    if (!FItems.removeAll(AItem))
        return;
    disconnect(AItem, &QObject::destroyed, this, nullptr);
    AItem->setParent(nullptr);
    Relayout();
}

// The index counts the list after the item has been taken out. In A, B, C, moving A to 2 first
// leaves B, C and then gives B, C, A.
bool TDocumentLayoutGroup::MoveItem(QWidget* AItem, int AIndex)
{
    if (!AItem)
        return false;
    // Walks from this group up to the root. Meeting AItem on the way means it is this group or
    // holds it, and the move would close the tree into a ring.
    for (TDocumentLayoutGroup* g = this; g; g = g->ParentGroup())
        if (g == AItem)
            return false;
    // find the group that holds it now
    TDocumentLayoutGroup* from = nullptr;
    for (QWidget* w = AItem->parentWidget(); w && !from; w = w->parentWidget())
        if (auto* g = GroupOf(w); g && g->FItems.contains(AItem))
            from = g;
    if (from) {
        from->FItems.removeAll(AItem);
        // The old group's destroyed handler has to go, as PlaceItem connects the new group's.
        disconnect(AItem, &QObject::destroyed, from, nullptr);
        AItem->setParent(nullptr);
        // Within the same group PlaceItem lays out anyway, so one rebuild is enough.
        if (from != this)
            from->Relayout();
    }
    PlaceItem(AItem, AIndex);
    return true;
}

// Rebuilds the body from the item list. The body widget is replaced each time, so pointers to it
// or to Tabs() do not outlive a call, and a new tab widget knows nothing of the tab chosen before.
void TDocumentLayoutGroup::Relayout()
{
    // the items leave the old body before it goes
    for (QWidget* item : FItems)
        item->setParent(this);
    // Deleting the body deletes its children, so an item still inside would be lost with it.
    delete FBody;
    FTabs = nullptr;
    auto* outer = static_cast<QVBoxLayout*>(layout());
    if (FDirection == ldTabbed) {
        FTabs = new QTabWidget(this);
        FBody = FTabs;
        for (int i = 0; i < FItems.count(); ++i) {
            QWidget* item = FItems[i];
            auto* g = GroupOf(item);
            FTabs->addTab(item, g ? g->Caption() : item->windowTitle());
            ApplyConstraints(item, ldTabbed);
            // Tabs are added in list order, so tab i is item i. The hidden flag has to be applied
            // again to each new tab.
            FTabs->setTabVisible(i, DocumentLayoutItemVisible(item));
        }
    } else {
        FBody = new QWidget(this);
        auto* box = new QBoxLayout(FDirection == ldVertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, FBody);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
        bool anyFill = false;
        for (int i = 0; i < FItems.count(); ++i) {
            QWidget* item = FItems[i];
            // A collapsed group gets no stretch even if it fills, as it is held at the size of its
            // bar and could not use the space.
            const bool fill = ItemFillOf(item) && !(GroupOf(item) && !GroupOf(item)->Expanded());
            anyFill = anyFill || fill;
            box->addWidget(item, fill ? 1 : 0);
            ApplyConstraints(item, FDirection);
            // setParent hides a widget, so each item has to be shown again here unless it is
            // flagged as hidden.
            item->setVisible(DocumentLayoutItemVisible(item));
        }
        // With no filling item, an empty stretch takes the spare space and keeps the items
        // together at the top or left.
        if (!anyFill)
            box->addStretch(1);
    }
    // The bar is still the first entry of the outer layout, so the new body goes in below it and
    // takes the remaining space.
    outer->addWidget(FBody, 1);
    FBody->setVisible(FExpanded);
    // Whether a child shows its own bar depends on this group's direction, as a tab carries the
    // caption in its place. Each child group therefore refreshes once the new body stands.
    for (QWidget* item : FItems)
        if (auto* g = GroupOf(item))
            g->UpdateLook();
}

bool TDocumentLayoutGroup::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if ((AWatched == FCaptionLabel || AWatched == FBar) && AEvent->type() == QEvent::MouseButtonRelease) {
        auto* e = static_cast<QMouseEvent*>(AEvent);
        // Only a left release with a layout control present is consumed; other events go on to the
        // bar or label as usual.
        if (e->button() == Qt::LeftButton && FLayout) {
            emit FLayout->CaptionClicked(this);
            return true;
        }
    }
    return QFrame::eventFilter(AWatched, AEvent);
}

QToolButton* TDocumentLayoutGroup::AddButton(const QString& AHint, const QIcon& AIcon)
{
    auto* b = new QToolButton(FBar);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolTip(AHint);
    b->setIcon(AIcon.isNull() ? DocumentLayoutExpandGlyph() : AIcon);
    b->setFixedSize(18, 18);
    // Goes in after the stretch added in the constructor, which puts these buttons at the far end
    // of the bar.
    static_cast<QHBoxLayout*>(FBar->layout())->addWidget(b);
    // The position is fixed when the button is added and is what ButtonClicked reports; it matches
    // Button(AIndex), as buttons are only appended.
    const int index = FButtons.count();
    FButtons.append(b);
    connect(b, &QToolButton::clicked, this, [this, index] {
        if (FLayout)
            emit FLayout->ButtonClicked(this, index);
    });
    return b;
}

// ================================================================ TDocumentLayoutControl

TDocumentLayoutControl::TDocumentLayoutControl(const QString& ARootName, QWidget* AParent) : QWidget(AParent)
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    FRoot = new TDocumentLayoutGroup(this, ARootName, QString());
    // The root shows neither bar nor frame while expanded, so it acts as a plain container.
    FRoot->SetHidden(true);
    FRoot->SetBorder(false);
    // AddGroup registers other groups, but the root is made directly and has to be registered here
    // to be found by name.
    Register(FRoot);
    box->addWidget(FRoot);
}

// QWidget deletes the children only after this class's own members are gone. A group that still
// had FLayout would then call Unregister on lists that no longer exist.
TDocumentLayoutControl::~TDocumentLayoutControl()
{
    // the groups go with the widgets; none of them reports back any more
    for (TDocumentLayoutGroup* g : Groups())
        g->FLayout = nullptr;
    FNamed.clear();
}

void TDocumentLayoutControl::SetGroupColors(const QColor& AFrame, const QColor& AGroup)
{
    FGroupFrameColor = AFrame;
    FGroupColor = AGroup;
    for (TDocumentLayoutGroup* g : Groups()) {
        g->UpdateLook();
        g->update();
    }
}

void TDocumentLayoutControl::Register(QWidget* AItem) { FNamed.append(QPointer<QWidget>(AItem)); }

// Called from a group's destructor. Splitters do not report their end; their pointers turn null by
// themselves and are swept out here along with the group.
void TDocumentLayoutControl::Unregister(QWidget* AItem)
{
    FNamed.removeIf([AItem](const QPointer<QWidget>& p) { return !p || p.data() == AItem; });
    FCreated.removeIf([AItem](const QPointer<TDocumentLayoutGroup>& p) { return !p || p.data() == AItem; });
}

// Searches in order of registration, so with a duplicate name the one made first is found. Content
// widgets are not registered and cannot be found this way.
QWidget* TDocumentLayoutControl::FindItem(const QString& AName) const
{
    if (AName.isEmpty())
        return nullptr;
    for (const QPointer<QWidget>& p : FNamed)
        if (p && p->objectName() == AName)
            return p.data();
    return nullptr;
}

TDocumentLayoutGroup* TDocumentLayoutControl::FindGroup(const QString& AName) const { return GroupOf(FindItem(AName)); }

// Returns a snapshot taken depth first, each group before the groups it holds.
QList<TDocumentLayoutGroup*> TDocumentLayoutControl::Groups() const
{
    QList<TDocumentLayoutGroup*> r;
    std::function<void(TDocumentLayoutGroup*)> walk = [&](TDocumentLayoutGroup* g) {
        r.append(g);
        for (QWidget* item : g->Items())
            if (auto* c = GroupOf(item))
                walk(c);
    };
    walk(FRoot);
    return r;
}

// Remembers the group in FCreated, which makes SaveToIni write the mark and caption needed to
// build it again. Groups from AddGroup are not remembered, so the host has to make those itself. A
// null parent means the root.
TDocumentLayoutGroup* TDocumentLayoutControl::CreateGroup(const QString& AName, const QString& ACaption,
                                                          TDocumentLayoutGroup* AParent, int AIndex)
{
    TDocumentLayoutGroup* g = (AParent ? AParent : FRoot)->AddGroup(AName, ACaption, AIndex);
    FCreated.append(QPointer<TDocumentLayoutGroup>(g));
    return g;
}

bool TDocumentLayoutControl::CreatedAtRunTime(const TDocumentLayoutGroup* AGroup) const
{
    for (const QPointer<TDocumentLayoutGroup>& p : FCreated)
        if (p && p.data() == AGroup)
            return true;
    return false;
}

void TDocumentLayoutControl::FreeGroup(TDocumentLayoutGroup* AGroup)
{
    if (!AGroup || AGroup == FRoot)
        return;
    // Leaving the parent first lets it lay out without the group; the delete then takes along what
    // the group still holds, and its destructor unregisters it.
    if (TDocumentLayoutGroup* p = AGroup->ParentGroup())
        p->RemoveItem(AGroup);
    delete AGroup;
}

void TDocumentLayoutControl::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    emit Resized();
}

void TDocumentLayoutControl::SaveToFile(const QString& AFileName)
{
    TMemIniFile ini(AFileName);
    // Without this, sections of groups that have since been freed would stay in the file and could
    // be made again on restore.
    ini.Clear();
    SaveToIni(ini);
    ini.UpdateFile();
}

// True means that the layout section was found and passed on; RestoreFromIni may still turn it
// away for its version or kind.
bool TDocumentLayoutControl::RestoreFromFile(const QString& AFileName)
{
    if (AFileName.isEmpty() || !QFileInfo(AFileName).isFile())
        return false;
    try {
        TMemIniFile ini(AFileName);
        if (!ini.SectionExists(kLayoutSection))
            return false;
        RestoreFromIni(ini);
        return true;
    } catch (const std::exception&) {
        return false;  // an unreadable file leaves the designed layout
    }
}

void TDocumentLayoutControl::SaveToIni(TCustomIniFile& AIni)
{
    AIni.WriteInteger(kLayoutSection, QStringLiteral("Version"), 1);
    AIni.WriteString(kLayoutSection, QStringLiteral("Kind"), FKind);
    int count = 0;
    // Writes an item, then the items inside it. A root holding A and B, with C in A, gives root,
    // A, C, B, the order step 2 of the restore relies on.
    std::function<void(QWidget*, TDocumentLayoutGroup*, int)> write = [&](QWidget* item, TDocumentLayoutGroup* parent,
                                                                           int index) {
        auto* g = GroupOf(item);
        const bool splitter = qobject_cast<TDocumentLayoutSplitter*>(item) != nullptr;
        // Content widgets get no section, yet they count in the index: a group standing after a
        // group and a form is written with index 2.
        if ((g || splitter) && !item->objectName().isEmpty()) {
            const QString s = kItemPrefix + item->objectName();
            ++count;
            AIni.WriteString(s, QStringLiteral("Item"), g ? QStringLiteral("group") : QStringLiteral("splitter"));
            if (parent) {
                AIni.WriteString(s, QStringLiteral("Parent"), parent->objectName());
                AIni.WriteInteger(s, QStringLiteral("Index"), index);
                AIni.WriteBool(s, QStringLiteral("Visible"), DocumentLayoutItemVisible(item));
            }
            AIni.WriteInteger(s, QStringLiteral("Size"), ItemSizeOf(item));
            AIni.WriteBool(s, QStringLiteral("Fill"), ItemFillOf(item));
            if (g) {
                AIni.WriteBool(s, QStringLiteral("Expanded"), g->Expanded());
                AIni.WriteBool(s, QStringLiteral("Hidden"), g->Hidden());
                AIni.WriteBool(s, QStringLiteral("Border"), g->Border());
                AIni.WriteString(s, QStringLiteral("Direction"), DirectionText(g->Direction()));
                if (g->Tabs())
                    AIni.WriteInteger(s, QStringLiteral("CurrentTab"), g->Tabs()->currentIndex());
                if (CreatedAtRunTime(g)) {
                    AIni.WriteBool(s, QStringLiteral("Created"), true);
                    AIni.WriteString(s, QStringLiteral("Caption"), g->Caption());
                }
            }
        }
        if (g) {
            const QList<QWidget*> items = g->Items();
            for (int i = 0; i < items.count(); ++i)
                write(items[i], g, i);
        }
    };
    write(FRoot, nullptr, 0);
    AIni.WriteInteger(kLayoutSection, QStringLiteral("Items"), count);
    if (OnSaveProperties)
        OnSaveProperties(AIni);
}

void TDocumentLayoutControl::RestoreFromIni(const TCustomIniFile& AIni)
{
    if (AIni.ReadInteger(kLayoutSection, QStringLiteral("Version"), 0) != 1)
        return;
    // A control with no kind set takes a file of any kind.
    if (!FKind.isEmpty() && AIni.ReadString(kLayoutSection, QStringLiteral("Kind"), QString()) != FKind)
        return;
    TStringList sections;
    AIni.ReadSections(sections);
    QStringList names;
    for (int i = 0; i < sections.Count() && names.count() < kMaxSections; ++i)
        if (sections[i].startsWith(kItemPrefix) && sections[i].size() > kItemPrefix.size())
            names.append(sections[i]);
    // 1. groups the file made at run time come again
    for (const QString& s : names) {
        const QString name = s.mid(kItemPrefix.size());
        // A name already in use is not made again, so restoring the same file twice adds no second
        // copy. New groups start in the root; making them all before step 2 lets any section name
        // them as parent.
        if (FindItem(name) || !AIni.ReadBool(s, QStringLiteral("Created"), false) ||
            AIni.ReadString(s, QStringLiteral("Item"), QString()) != QLatin1String("group"))
            continue;
        CreateGroup(name, AIni.ReadString(s, QStringLiteral("Caption"), QString()), FRoot);
    }
    // 2. every known item to its place, parents before children as written
    for (const QString& s : names) {
        QWidget* item = FindItem(s.mid(kItemPrefix.size()));
        TDocumentLayoutGroup* parent = FindGroup(AIni.ReadString(s, QStringLiteral("Parent"), QString()));
        if (!item || item == FRoot || !parent)
            continue;
        const int index = Clamp(AIni.ReadInteger(s, QStringLiteral("Index"), 0), 0, kMaxSections);
        // Items already in place are skipped, which saves rebuilds. With A, B, C on screen and C
        // 0, A 1, B 2 in the file, moving C gives C, A, B and the other two need no move. MoveItem
        // refuses a parent that lies inside the item, which then stays where it is.
        if (parent->IndexOf(item) != index || item->parentWidget() == nullptr)
            parent->MoveItem(item, index);
    }
    // 3. the states
    for (const QString& s : names) {
        QWidget* item = FindItem(s.mid(kItemPrefix.size()));
        if (!item)
            continue;
        if (auto* g = GroupOf(item)) {
            TDocumentLayoutDirection d;
            if (DirectionFromText(AIni.ReadString(s, QStringLiteral("Direction"), QString()), d))
                g->SetDirection(d);
            // The current value is the default, so a missing key changes nothing. SetExpanded
            // still sends ExpandedChanged for each group whose state differs, ahead of Restored.
            g->SetHidden(AIni.ReadBool(s, QStringLiteral("Hidden"), g->Hidden()));
            g->SetBorder(AIni.ReadBool(s, QStringLiteral("Border"), g->Border()));
            g->SetExpanded(AIni.ReadBool(s, QStringLiteral("Expanded"), g->Expanded()));
        }
        // Fill and size are set only when the key is there, as their read defaults would otherwise
        // wipe the designed values.
        if (AIni.ValueExists(s, QStringLiteral("Fill")))
            DocumentLayoutSetItemFill(item, AIni.ReadBool(s, QStringLiteral("Fill"), false));
        if (AIni.ValueExists(s, QStringLiteral("Size")))
            DocumentLayoutSetItemSize(item, AIni.ReadInteger(s, QStringLiteral("Size"), 0));
        if (item != FRoot && AIni.ValueExists(s, QStringLiteral("Visible"))) {
            DocumentLayoutSetItemVisible(item, AIni.ReadBool(s, QStringLiteral("Visible"), true));
        }
    }
    // Chosen last because the calls above can rebuild a group's tab widget and lose the choice.
    // The index is held within the tabs there are: 5 with three tabs becomes 2, and an empty tab
    // widget gets 0.
    for (const QString& s : names)
        if (auto* g = FindGroup(s.mid(kItemPrefix.size())); g && g->Tabs())
            g->Tabs()->setCurrentIndex(Clamp(AIni.ReadInteger(s, QStringLiteral("CurrentTab"), 0), 0,
                                             qMax(0, g->Tabs()->count() - 1)));
    // Sent once the tree is complete; the view's own values are read after its handlers have run.
    emit Restored();
    if (OnRestoreProperties)
        OnRestoreProperties(AIni);
}
