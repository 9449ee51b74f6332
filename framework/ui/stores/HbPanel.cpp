/*
 * Keeps the direct child widgets of a panel in proportion while the panel is resized. ReadAt
 * records each child's edges together with the panel size they belong to, and Realign scales those
 * edges to the current size, following the move, resize and anchor settings of the child's item. A
 * resize only applies the record, while a font change moves the children and then records afresh.
 * Two lock counters keep these steps apart: one blocks reading, the other blocks realigning from
 * resizeEvent. The code at the end shares one group of auto-size informants through a registered
 * factory.
 */
#include "framework/ui/stores/HbPanel.h"
#include "framework/HbExcept.h"
#include "framework/ui/HbControls.h"
#include "platform/rtl/Exceptions.h"
#include <QChildEvent>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace {
// v plus one half, truncated toward zero.
int Rnd(double v)
{
    // 2.5 gives 3, but -1.7 gives -1, so Realign shifts negative positions above zero before it
    // scales them.
    return int(std::trunc(v + 0.5));
}

}  // namespace

void TControlDataItem::SetAnchorHorizontal(TAnchorHorizontal v)
{
    FAnchorHorizontal = v;
    FToRightSide = v == ahRight;
}

// Turning the flag on also sets the anchor; turning it off leaves the anchor alone. Realign looks
// at the anchor only.
void TControlDataItem::SetToRightSide(bool v)
{
    FToRightSide = v;
    if (v)
        FAnchorHorizontal = ahRight;
}

// Copies settings and name, but neither the control nor its recorded edges: those belong to the
// panel that holds the item and come from its next ReadAt.
void TControlDataItem::Assign(const TPersistent* source)
{
    auto* s = dynamic_cast<const TControlDataItem*>(source);
    if (!s) {
        TCollectionItem::Assign(source);
        return;
    }
    FAnchorHorizontal = s->FAnchorHorizontal;
    FAnchorVertical = s->FAnchorVertical;
    FControlName = s->FControlName;
    FMoveHorizontal = s->FMoveHorizontal;
    FMoveVertical = s->FMoveVertical;
    FResizeOnHeight = s->FResizeOnHeight;
    FResizeOnWidth = s->FResizeOnWidth;
    FTag = s->FTag;
    FToRightSide = s->FToRightSide;
}

// Serves as the sort key too. An item without a control is named by its position, so index 3 gives
// "Control0003" and the name changes when the item moves.
QString TControlDataItem::DisplayName() const
{
    if (FControl) {
        const QString name = FControlName.isEmpty() ? FControl->objectName() : FControlName;
        return QString::fromLatin1(FControl->metaObject()->className()) + QStringLiteral(" - ") + name;
    }
    return QStringLiteral("Control") + QStringLiteral("%1").arg(Index(), 4, 10, QLatin1Char('0'));
}

TControlDataItem* TControlDataItems::Add(const QString& controlName)
{
    auto* item = static_cast<TControlDataItem*>(TCollection::Add());
    item->FControlName = controlName;
    return item;
}

TControlDataItem* TControlDataItems::Find(const QString& controlName) const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (Items(i)->FControlName == controlName)
            return Items(i);
    return nullptr;
}

TControlDataItem* TControlDataItems::Find(const QWidget* control) const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (Items(i)->FControl == control)
            return Items(i);
    return nullptr;
}

// Looks by pointer, then by name, so an item that lost its control gets its settings back when a
// child of that name is read. An item found by name is returned unbound; ReadAt sets FControl
// itself.
TControlDataItem* TControlDataItems::FindOrAdd(QWidget* control)
{
    if (TControlDataItem* item = Find(control))
        return item;
    // Unnamed children skip this look-up, as an empty name would match whichever unnamed item
    // comes last.
    if (!control->objectName().isEmpty())
        if (TControlDataItem* item = Find(control->objectName()))
            return item;
    TControlDataItem* item = Add(control->objectName());
    item->FControl = control;
    if (FOwner)
        FOwner->ControlDataAdded(control, item);
    return item;
}

// The results are zero or negative: children at -10 and 30 give a left of -10, children at 5 and
// 30 give 0.
void TControlDataItems::ComputeOffsets(int& left, int& top) const
{
    left = 0;
    top = 0;
    for (int i = 0; i < Count(); ++i) {
        left = std::min(left, Items(i)->FPosX);
        top = std::min(top, Items(i)->FPosY);
    }
}

void TControlDataItems::NilControls()
{
    for (int i = 0; i < Count(); ++i)
        Items(i)->FControl = nullptr;
}

void TControlDataItems::Sort()
{
    // Names and IDs are taken before anything moves, because SetIndex shifts the items and with
    // them the index-based names. The ID still finds the item after earlier moves.
    struct Key {
        QString Name;
        int ID;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(Count()));
    for (int i = 0; i < Count(); ++i)
        keys.push_back({Items(i)->DisplayName(), Items(i)->ID()});
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Key& a, const Key& b) { return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0; });
    for (size_t i = 0; i < keys.size(); ++i) {
        TCollectionItem* item = FindItemID(keys[i].ID);
        if (!item)
            throw HbException(QStringLiteral("Nie znaleziono elementu o identyfikatorze: %1").arg(keys[i].ID));
        item->SetIndex(int(i));
    }
}

THbPanel::THbPanel(QWidget* parent)
    : QWidget(parent),
      FControlsCanChange(std::make_unique<THbLockCounter>()),
      FControlsCanRead(std::make_unique<THbLockCounter>()),
      FParentFontChanging(std::make_unique<THbLockCounter>()),
      FControlsData(this)
{
}

THbPanel::~THbPanel()
{
    FDestroying = true;
    FControlsData.NilControls();
}

// Switching on makes the current geometry the new base. Switching off keeps the items without
// their controls, so only named children find their settings again later.
void THbPanel::SetActive(bool v)
{
    if (FActive == v)
        return;
    FActive = v;
    if (FDestroying)
        return;
    if (v)
        ReadControlsData();
    else
        FControlsData.NilControls();
}

// The property, the group and the event handler are asked in that order; each can overrule the
// answer before it.
bool THbPanel::IsControlAutoSize(QWidget* control)
{
    // Qt widgets have no auto-size setting of their own; a widget that sizes
    // itself to its content says so through an "AutoSize" property.
    bool autoSize = control->property("AutoSize").toBool();
    if (IPtr<IHbControlAutoSizeInfoGroup> group = FMCreateInterface<IHbControlAutoSizeInfoGroup>(nullptr, false))
        group->IsAutoSize(control, autoSize);
    DoControlIsAutoSize(control, autoSize);
    return autoSize;
}

void THbPanel::DoControlIsAutoSize(QWidget* control, bool& AAutoSize)
{
    if (OnControlIsAutoSize)
        OnControlIsAutoSize(this, control, AAutoSize);
}

void THbPanel::ControlDataAdded(QWidget*, TControlDataItem*) {}

void THbPanel::ReadControlsData()
{
    ReadAt(width(), height());
}

// The size is passed in because resizeEvent reads the children against the old size. A zero size
// is refused, since Realign divides by it.
void THbPanel::ReadAt(int w, int h)
{
    if (!FActive || FDestroying || FControlsCanRead->Disabled() || w == 0 || h == 0)
        return;
    for (int i = 0; i < FControlsData.Count(); ++i)
        FControlsData.Items(i)->FControlRead = false;
    const QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        QWidget* c = *it;
        // Dialogs and other windows parented to the panel are not laid out by it.
        if (c->isWindow())
            continue;
        TControlDataItem* item = FControlsData.FindOrAdd(c);
        item->FControl = c;
        const QRect g = c->geometry();
        item->FPosX = g.left();
        item->FPosY = g.top();
        // FWidth and FHeight hold the right and bottom edges, not sizes: a child at 50 that is 40
        // wide records 90.
        item->FWidth = g.left() + g.width();
        item->FHeight = g.top() + g.height();
        item->FControlRead = true;
    }
    // Items no child claimed are dropped, from the end so that the remaining indexes stay valid.
    for (int i = FControlsData.Count() - 1; i >= 0; --i)
        if (!FControlsData.Items(i)->FControlRead)
            FControlsData.Delete(i);
    FControlsData.Sort();
    FBaseWidth = w;
    FBaseHeight = h;
    FDirty = false;
}

// The base size stays as it was, so the new edges are scaled as if measured at FBaseWidth by
// FBaseHeight.
void THbPanel::ChangeControlData(QWidget* control)
{
    TControlDataItem* item = FControlsData.Find(control);
    if (!item)
        throw ERangeError(QStringLiteral("Nie znaleziono kontrolki o nazwie: %1").arg(control ? control->objectName() : QString()));
    const QRect g = control->geometry();
    item->FPosX = g.left();
    item->FPosY = g.top();
    item->FWidth = g.left() + g.width();
    item->FHeight = g.top() + g.height();
}

void THbPanel::MoveControlFrom(QWidget* control, THbPanel* source)
{
    if (FDestroying || !control)
        return;
    // Must run before setParent, which replaces the parent looked up here.
    if (!source)
        source = dynamic_cast<THbPanel*>(control->parentWidget());
    if (!source)
        return;
    TControlDataItem* from = source->FControlsData.Find(control);
    {
        THbLockScope lock(*FControlsCanRead);
        control->setParent(this);
        // setParent hides the widget, so it has to be shown again.
        control->show();
        TControlDataItem* mine = FControlsData.FindOrAdd(control);
        if (from)
            mine->Assign(from);
    }
    // Runs after the lock is released, as ReadAt does nothing while reading is disabled.
    ReadControlsData();
}

void THbPanel::SetFontTag(const QFont& font, int tag)
{
    for (int i = 0; i < FControlsData.Count(); ++i)
        if (FControlsData.Items(i)->FTag == tag && FControlsData.Items(i)->FControl)
            FControlsData.Items(i)->FControl->setFont(font);
}

void THbPanel::SetFocus()
{
    setFocus(Qt::OtherFocusReason);
    // The focus chain is a ring, so coming back to the panel means no child took the focus.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (isAncestorOf(w) && TryFocusControlEx(w, false))
            return;
}

// Works from the recorded edges, not the current ones, so rounding does not add up over many
// resizes. With a base width of 200 and a panel now 300 wide, a child from 50 to 100 that moves
// and resizes goes to 75 to 150. With resize false, children keep their size and only move.
void THbPanel::Realign(bool resize)
{
    if (FBaseWidth == 0 || FBaseHeight == 0)
        return;
    // A read halfway through would record children already moved next to others still waiting.
    THbLockScope lock(*FControlsCanRead);
    int minLeft = 0, minTop = 0;
    FControlsData.ComputeOffsets(minLeft, minTop);
    const int L = 2 * std::abs(minLeft);
    const int T = 2 * std::abs(minTop);
    const double aw = width(), ah = height(), bw = FBaseWidth, bh = FBaseHeight;
    for (int i = FControlsData.Count() - 1; i >= 0; --i) {
        TControlDataItem* it = FControlsData.Items(i);
        QWidget* c = it->FControl;
        if (!c)
            continue;
        int x = it->FPosX;
        // With a smallest left of -10, L is 20; when the panel grows from 100 to 200, the child at
        // -10 goes to Rnd(200 * 10 / 100) - 20 = 0.
        if (it->FMoveHorizontal)
            x = it->FPosX < 0 ? Rnd(aw * (L + it->FPosX) / bw) - L : Rnd(aw * it->FPosX / bw);
        int y = it->FPosY;
        if (it->FMoveVertical)
            y = it->FPosY < 0 ? Rnd(ah * (T + it->FPosY) / bh) - T : Rnd(ah * it->FPosY / bh);
        const bool autoSize = resize && IsControlAutoSize(c);
        const int bottom = Rnd(ah * it->FHeight / bh);
        int h = c->height();
        if (resize)
            h = it->FResizeOnHeight ? bottom - y : autoSize ? c->height() : it->FHeight - it->FPosY;
        if (it->FAnchorVertical == avCenter)
            y += (bottom - y - c->height()) / 2;
        else if (it->FAnchorVertical == avBottom)
            y = bottom - h;
        const int right = Rnd(aw * it->FWidth / bw);
        int w = c->width();
        // A child that does not resize gets its recorded width back, unless it sizes itself. In
        // the example above that is 50, and anchored right it starts at 150 - 50 = 100.
        if (resize)
            w = it->FResizeOnWidth ? right - x : autoSize ? c->width() : it->FWidth - it->FPosX;
        if (it->FAnchorHorizontal == ahCenter)
            x += (right - x - c->width()) / 2;
        else if (it->FAnchorHorizontal == ahRight)
            x = right - w;
        // A size can turn negative when the position stays fixed: a child from 80 to 100 at base
        // height 200 has its bottom at 50 in a panel 100 high, giving -30.
        c->setGeometry(x, y, std::max(w, 0), std::max(h, 0));
    }
}

void THbPanel::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (FDestroying || FControlsCanChange->Disabled() || !FActive)
        return;
    // An item can also lack its control when it was added by name alone.
    bool unbound = FDirty;
    for (int i = 0; i < FControlsData.Count() && !unbound; ++i)
        unbound = !FControlsData.Items(i)->FControl;
    // Children added since the last read sat where they are at the old size.
    if (unbound && e->oldSize().isValid())
        ReadAt(e->oldSize().width(), e->oldSize().height());
    else if (unbound)
        return;
    THbLockScope lock(*FControlsCanChange);
    Realign(true);
}

void THbPanel::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange && !FDestroying) {
        // Qt has given the children the font already. A font the panel did
        // not set itself came from its parent.
        if (!testAttribute(Qt::WA_SetFont)) {
            // While this is held, event() does not mark the panel dirty and a nested change of the
            // panel's own font is ignored.
            THbLockScope parentFont(*FParentFontChanging);
            FontChanged();
        } else if (FParentFontChanging->Enabled()) {
            FontChanged();
        }
    }
    // Qt tells every child of a panel whose enabled state changed itself
    // (QEvent::EnabledChange), so children repaint as the panel does.
}

void THbPanel::FontChanged()
{
    // Children keep their size and move proportionally.
    {
        THbLockScope lock(*FControlsCanChange);
        Realign(false);
    }
    // The moved children become the new base, so the next resize starts from the sizes they have
    // under the new font.
    ReadControlsData();
}

// Only sets a flag, because a child just added may not be fully constructed or placed yet; the
// next resize reads it.
bool THbPanel::event(QEvent* e)
{
    if ((e->type() == QEvent::ChildAdded || e->type() == QEvent::ChildRemoved) && !FDestroying &&
        FParentFontChanging->Enabled())
        FDirty = true;
    return QWidget::event(e);
}

// ---------------------------------------------------------------- auto-size group

namespace {
IPtr<IHbControlAutoSizeInfoGroup>& GroupInstance()
{
    static IPtr<IHbControlAutoSizeInfoGroup> group;
    return group;
}
}  // namespace

void THbPanelControlAutoSizeInfoGroup::IsAutoSize(QWidget* control, bool& AAutoSize)
{
    // Iterates over a copy, so an informant may change the list during the call. Each one sees the
    // answer so far, and the last to change it wins.
    const QList<IPtr<IHbControlAutoSizeInfo>> items = FList;
    for (const IPtr<IHbControlAutoSizeInfo>& i : items)
        i->IsAutoSize(control, AAutoSize);
}

IPtr<IHbControlAutoSizeInfoGroup> THbPanelControlAutoSizeInfoGroup::Instance()
{
    IPtr<IHbControlAutoSizeInfoGroup>& g = GroupInstance();
    if (!g)
        g = IPtr<IHbControlAutoSizeInfoGroup>(new THbPanelControlAutoSizeInfoGroup);
    return g;
}

// Drops only the shared reference; a later call to Instance makes a new group.
void THbPanelControlAutoSizeInfoGroup::ReleaseInstance()
{
    GroupInstance().reset();
}

void THbPanelFactoriesPreparator::Prepare()
{
    AddFactory(new THbMethodFactory<IHbControlAutoSizeInfoGroup>(
        [](TComponent*) { return THbPanelControlAutoSizeInfoGroup::Instance(); }));
}

void RegisterHbPanelTypes()
{
    THbFactoriesPreparator::PrepareFactories<THbPanelFactoriesPreparator>();
}

void UnregisterHbPanelTypes()
{
    // The factory goes first, since a request through it after the release would create the group
    // again.
    THbFactoriesPreparator::UnprepareFactories<THbPanelFactoriesPreparator>();
    THbPanelControlAutoSizeInfoGroup::ReleaseInstance();
}
