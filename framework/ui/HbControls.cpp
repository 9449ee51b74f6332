/*
 * Supplies helpers that work on plain Qt widgets through their child lists, parent chains and
 * dynamic properties. The tag property ties several of them together: FindTagControl searches by
 * it, and the radio-group functions use it as the value of a button. The parent walk of
 * ControlParents serves both the search for a form and the inherited help context, and
 * ForEachChildControl does the downward walk for SetEnabledCascade. Row colours are kept in pairs,
 * the even shade being derived from the odd one.
 */
#include "framework/ui/HbControls.h"
#include "platform/di/Container.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLayout>
#include <QListWidget>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

int ControlTag(const QWidget* c) { return c ? c->property("Tag").toInt() : 0; }
void SetControlTag(QWidget* c, int tag) { c->setProperty("Tag", tag); }
int ControlOwnHelpContext(const QWidget* c) { return c ? c->property("HelpContext").toInt() : 0; }
void SetControlHelpContext(QWidget* c, int h) { c->setProperty("HelpContext", h); }

TColor ChangeColor(TColor color, int factor)
{
    const TColor rgb = ColorToRGB(color);
    return ColorIntensity(rgb) <= 128 ? ColorBrighter(rgb, factor) : ColorDarker(rgb, factor);
}

TRowColor::TRowColor(TColor color, TColor colorSel, TColor colorHigh, TColor colorFont, TColor colorFontSel,
                     TColor colorFontHigh, int factor)
    : FColorFont(colorFont), FColorFontHigh(colorFontHigh), FColorFontSel(colorFontSel), FColorHigh(colorHigh),
      FFactor(factor)
{
    // The setters derive the even shades from FFactor, which the initialiser list has already set.
    SetColor(color);
    SetColorSel(colorSel);
}

void TRowColor::SetColor(TColor value)
{
    FColorOdd = value;
    // Uses the factor of this moment; SetFactor alone leaves the stored shade as it is until the
    // colour is set again.
    FColorEven = ChangeColor(value, FFactor);
}

void TRowColor::SetColorSel(TColor value)
{
    FColorSelOdd = value;
    FColorSelEven = ChangeColor(value, FFactor);
}

int ControlClientToScreenY(const QWidget* control, int y) { return control->mapToGlobal(QPoint(0, y)).y(); }

void DrawItemsCenter(QPainter& painter, const QRect& rect, const QString& text)
{
    painter.fillRect(rect, painter.brush());
    const int h = painter.fontMetrics().height();
    // drawText at a point takes the baseline, hence the added ascent. With a top of 0, a height of
    // 20, a font height of 14 and an ascent of 11, the baseline is 0 + 3 + 11 = 14.
    painter.drawText(QPoint(rect.left() + 2, rect.top() + (rect.height() - h) / 2 + painter.fontMetrics().ascent()), text);
}

// Looks at direct children only, from the last to the first, so among equal tags the later child
// wins. A null cls accepts any widget, and tag 0 also matches widgets that have no tag set.
QWidget* FindTagControl(QWidget* parent, const QMetaObject* cls, int tag)
{
    const QObjectList& children = parent->children();
    for (int i = int(children.size()) - 1; i >= 0; --i) {
        auto* w = qobject_cast<QWidget*>(children[i]);
        if (w && (!cls || cls->cast(w)) && ControlTag(w) == tag)
            return w;
    }
    return nullptr;
}

int ListBoxFocusedSelected(const QListWidget* lb)
{
    const int cur = lb->currentRow();
    if (cur < 0 || !lb->item(cur)->isSelected())
        return -1;
    // With rows 0, 2 and 3 selected and row 3 current, the count gives 3.
    int n = 0;
    for (int i = 0; i <= cur; ++i)
        if (lb->item(i)->isSelected())
            ++n;
    return n;
}

// The reverse of ListBoxFocusedSelected: makes the n-th selected item, counted from 1, the current
// one. If n is below 1 or above the number selected, nothing changes.
void ListBoxSelectedSetFocused(QListWidget* lb, int n)
{
    int k = 0;
    for (int i = 0; i < lb->count(); ++i)
        if (lb->item(i)->isSelected() && ++k == n) {
            // NoUpdate moves the current row without touching the selection.
            lb->setCurrentRow(i, QItemSelectionModel::NoUpdate);
            return;
        }
}

bool ListBoxSelectionContiguous(const QListWidget* lb)
{
    // Rows 1 and 2 selected out of four pass through 0, 1, 1, 2 and give true; rows 1 and 3 reach
    // state 2 at row 2, and row 3 then gives false.
    int state = 0; // 0 before the run, 1 inside, 2 after
    for (int i = 0; i < lb->count(); ++i) {
        const bool sel = lb->item(i)->isSelected();
        if (sel && state == 2)
            return false;
        if (sel)
            state = 1;
        else if (state == 1)
            state = 2;
    }
    return true;
}

QWidget* RadioFindChecked(QWidget* group)
{
    const QObjectList& children = group->children();
    for (int i = int(children.size()) - 1; i >= 0; --i)
        if (auto* r = qobject_cast<QRadioButton*>(children[i]); r && r->isChecked())
            return r;
    return nullptr;
}

int RadioGroupGetChecked(QWidget* group)
{
    QWidget* r = RadioFindChecked(group);
    // -1 means no button is checked; a checked button without a tag gives 0.
    return r ? ControlTag(r) : -1;
}

void RadioGroupSetChecked(QWidget* group, int tag)
{
    if (auto* r = qobject_cast<QRadioButton*>(FindTagControl(group, &QRadioButton::staticMetaObject, tag)))
        r->setChecked(true);
}

bool TryFocusControl(QWidget* control) { return control && TryFocusControlEx(control, false); }

bool TryFocusControlEx(QWidget* control, bool useExecutor)
{
    // The service alone decides on this path: the checks below are not made, and without a
    // registered service the answer is false.
    if (useExecutor) {
        IPtr<IHbFocusControlExecutor> ex = GlobalContainer().TryResolve<IHbFocusControlExecutor>();
        if (!ex)
            return false;
        return ex->TryFocusControl(control);
    }
    if (!control || !control->isVisible() || !control->isEnabled() || control->focusPolicy() == Qt::NoFocus)
        return false;
    control->setFocus(Qt::OtherFocusReason);
    // True means the focus was asked for; in an inactive window Qt gives it only once the window
    // becomes active.
    return true;
}

QList<QWidget*> ControlParents(QWidget* control)
{
    QList<QWidget*> out;
    for (QWidget* w = control; w; w = w->parentWidget())
        out.append(w);
    return out;
}

QWidget* FindParentForm(QWidget* control, bool includeDocked)
{
    for (QWidget* w : ControlParents(control)) {
        if (w->isWindow())
            return w;
        // A docked dialog is no window of its own, so it is recognised by its class.
        if (includeDocked && qobject_cast<QDialog*>(w))
            return w;
    }
    return nullptr;
}

int ControlHelpContext(QWidget* control)
{
    // The control's own context counts whenever it isn't 0, even if negative; from the parents
    // only a positive one is taken.
    if (const int own = ControlOwnHelpContext(control))
        return own;
    const QList<QWidget*> chain = ControlParents(control);
    for (int i = 1; i < chain.size(); ++i)
        if (const int h = ControlOwnHelpContext(chain[i]); h > 0)
            return h;
    return 0;
}

bool ControlEnabledWithParents(const QWidget* control)
{
    // WA_ForceDisabled marks a widget that was disabled itself, not merely through a parent, so
    // the walk has to ask each parent too.
    for (const QWidget* w = control; w; w = w->parentWidget())
        if (w->testAttribute(Qt::WA_ForceDisabled))
            return false;
    return true;
}

void ControlSelectNext(QWidget* parent, QWidget* current, bool goForward, bool checkTabStop)
{
    QWidget* w = current;
    // The focus chain is a ring, so coming back to current means no candidate was found; the guard
    // limits the walk to 1000 steps in any case. current must not be null.
    for (int guard = 0; guard < 1000; ++guard) {
        w = goForward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == current)
            return;
        if (!parent->isAncestorOf(w) || !w->isVisible() || !w->isEnabled())
            continue;
        if (checkTabStop && !(w->focusPolicy() & Qt::TabFocus))
            continue;
        w->setFocus(goForward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return;
    }
}

void ForEachChildControl(QWidget* parent, bool recursive, const std::function<void(QWidget*)>& proc)
{
    // A copy, because proc may add or move children during the walk. Its pointers are plain, so
    // proc must not delete the widget it is given when recursive, nor a sibling still to come.
    const QObjectList children = parent->children();
    for (QObject* o : children)
        if (auto* w = qobject_cast<QWidget*>(o)) {
            proc(w);
            if (recursive)
                ForEachChildControl(w, true, proc);
        }
}

void ControlDockAsClient(QWidget* control, QWidget* newDockSite, bool visible)
{
    if (!control || !newDockSite)
        return;
    // Docked by hand: a form stops being a window of its own.
    control->setParent(newDockSite, control->windowFlags() & ~Qt::WindowType_Mask);
    // Aligned to the client area: the site's layout keeps it filling the site.
    QLayout* layout = newDockSite->layout();
    if (!layout) {
        layout = new QVBoxLayout(newDockSite);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    // Docking again into the same site must not add the control to the layout twice.
    if (layout->indexOf(control) < 0)
        layout->addWidget(control);
    // Needed even for a control that was visible before, as setParent hides it.
    control->setVisible(visible);
}

void SetEnabledCascade(QWidget* control, bool value)
{
    // Each descendant gets its own enabled flag, so a later call with true also enables those that
    // had been disabled separately.
    ForEachChildControl(control, true, [value](QWidget* w) { w->setEnabled(value); });
}
