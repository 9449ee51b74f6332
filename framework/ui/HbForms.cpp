/*
 * Drives a program-wide busy cursor and gives forms an interface container and two scoped helpers.
 * CursorBegin and CursorEndAll count nested operations in one CursorState, and Show turns the
 * wanted cursor into the application's override cursor. Pushing a level sets the count aside and
 * starts again from 0, so a dialog opened in mid-operation counts for itself; popping brings the
 * outer count back. Each push needs its pop, which ShowModalCursor ensures with a destructor.
 */
#include "framework/ui/HbForms.h"
#include <QApplication>
#include <QCursor>
#include <memory>
#include <vector>

namespace {
struct CursorState {
    int count = 0;
    TCursor busy = crHourGlass;
    TCursor shown = crDefault;
    bool overridden = false;
    std::unique_ptr<std::vector<TCursorLevelData>> stack; // made on the first push
};

CursorState& State()
{
    static CursorState s;
    return s;
}

Qt::CursorShape ShapeOf(TCursor c)
{
    switch (c) {
    case crHourGlass: return Qt::WaitCursor;
    case -12: return Qt::DragMoveCursor;        // crDrag
    case -4: return Qt::IBeamCursor;            // crIBeam
    case -19: return Qt::BusyCursor;            // crAppStart
    case -21: return Qt::PointingHandCursor;    // crHandPoint
    case -18: return Qt::ForbiddenCursor;       // crNo
    case -3: return Qt::CrossCursor;            // crCross
    default: return Qt::ArrowCursor;
    }
}

// Keeps at most one entry of its own on Qt's override stack: the first busy cursor sets it, later
// ones change it, crDefault removes it. The wanted cursor is recorded even without a QApplication,
// so ShownCursor still answers.
void Show(TCursor c)
{
    CursorState& s = State();
    s.shown = c;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (c == crDefault) {
        if (s.overridden)
            QApplication::restoreOverrideCursor();
        s.overridden = false;
    } else if (s.overridden) {
        QApplication::changeOverrideCursor(QCursor(ShapeOf(c)));
    } else {
        QApplication::setOverrideCursor(QCursor(ShapeOf(c)));
        s.overridden = true;
    }
}
} // namespace

void THbScreenHelper::CursorBegin(TCursor cursor)
{
    CursorState& s = State();
    ++s.count;
    if (s.count > 0) {
        s.busy = cursor;
        Show(cursor);
    }
}

void THbScreenHelper::CursorEndAll(bool all)
{
    CursorState& s = State();
    if (s.count > 0) {
        if (all)
            s.count = 0;
        else
            --s.count;
        // Inner ends leave the cursor alone: after two begins the first end takes the count from 2
        // to 1 and shows nothing new, the second reaches 0 and shows the default.
        if (s.count == 0)
            Show(crDefault);
    }
}

void THbScreenHelper::CursorRefresh(TCursor cursor)
{
    CursorState& s = State();
    if (s.count > 0) {
        // -1 keeps the recorded busy cursor, which is what CursorLevelPop needs.
        if (cursor != -1)
            s.busy = cursor;
        Show(s.busy);
    }
}

void THbScreenHelper::CursorLevelPush(TCursor cursor)
{
    CursorState& s = State();
    if (!s.stack)
        s.stack = std::make_unique<std::vector<TCursorLevelData>>();
    // With one wait running this saves (1, crHourGlass). A begin and end inside the level count 0,
    // 1, 0, and the pop then restores 1 and shows the hourglass again.
    s.stack->emplace_back(s.count, s.busy);
    s.count = 0;
    Show(cursor);
}

void THbScreenHelper::CursorLevelPop()
{
    CursorState& s = State();
    if (!s.stack || s.stack->empty())
        return;
    const TCursorLevelData top = s.stack->back();
    s.stack->pop_back();
    s.count = top.CursorCount();
    s.busy = top.CursorKind();
    CursorRefresh(-1);
    if (s.stack->empty())
        s.stack.reset();
}

TCursor THbScreenHelper::ShownCursor() { return State().shown; }
int THbScreenHelper::CursorCount() { return State().count; }
int THbScreenHelper::CursorLevelDepth() { return State().stack ? int(State().stack->size()) : 0; }

void THbScreenHelper::CursorReset()
{
    CursorState& s = State();
    s.stack.reset();
    s.count = 0;
    s.busy = crHourGlass;
    Show(crDefault);
}

// ---------------------------------------------------------------- THbForm

THbForm::THbForm(QWidget* parent) : QDialog(parent) {}
THbForm::~THbForm() = default;

IPtr<IHbInterfaceContainer> THbForm::CreateIntfContainer()
{
    return IPtr<IHbInterfaceContainer>(new THbInterfaceContainer());
}

IHbInterfaceContainer* THbForm::IntfContainer()
{
    // Made on demand and not in the constructor, where the virtual call would not reach a derived
    // form's override.
    if (!FIntfContainer)
        FIntfContainer = CreateIntfContainer();
    return FIntfContainer.get();
}

HRESULT THbForm::QueryInterface(const TGUID& iid, void** obj)
{
    if (iid == IHbInterfaceContainer::IID) {
        IHbInterfaceContainer* c = IntfContainer();
        // The caller gets a reference of its own and has to release it.
        c->_AddRef();
        *obj = c;
        return S_OK;
    }
    return IntfContainer()->QueryData(iid, obj);
}

// ---------------------------------------------------------------- helpers

int ShowModalCursor(QDialog* form, TCursor cursor)
{
    THbScreenHelper::CursorLevelPush(cursor);
    struct Pop {
        ~Pop() { THbScreenHelper::CursorLevelPop(); }
    } pop;
    return form->exec();
}

void ExecuteWithoutRedraw(QWidget* widget, const std::function<void()>& proc)
{
    // The former state is put back, not simply true, so a nested call leaves painting off until
    // the outermost one ends.
    const bool was = widget->updatesEnabled();
    widget->setUpdatesEnabled(false);
    struct Restore {
        QWidget* w;
        bool was;
        ~Restore()
        {
            w->setUpdatesEnabled(was);
            w->update();
            for (QWidget* c : w->findChildren<QWidget*>())
                c->update();
        }
    } restore{widget, was};
    proc();
}
