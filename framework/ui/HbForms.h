#pragma once
// The base form of the windowed programs and the counted busy cursor.
//
// Busy cursor: one program-wide counter with a stack of saved levels, so that
// nested long operations and modal dialogs shown in the middle of them keep
// the right cursor. User-interface thread only.

#include "framework/HbClassLists.h"
#include <QDialog>
#include <functional>

using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crArrow = -2;

// A saved busy-cursor level. Owned by the level stack.
class TCursorLevelData {
public:
    TCursorLevelData(int cursorCount, TCursor cursorKind) : FCursorCount(cursorCount), FCursorKind(cursorKind) {}
    int CursorCount() const { return FCursorCount; }
    TCursor CursorKind() const { return FCursorKind; }

private:
    int FCursorCount;
    TCursor FCursorKind;
};

// Operations on the screen's cursor. The cursor shown goes to the application
// as an override cursor (none for crDefault).
class THbScreenHelper {
public:
    static void CursorBegin(TCursor cursor);
    static void CursorWait() { CursorBegin(crHourGlass); }
    static void CursorEndAll(bool all);
    static void CursorEnd() { CursorEndAll(false); }
    static void CursorRefresh(TCursor cursor);
    static void CursorLevelPush(TCursor cursor);
    static void CursorLevelPop();

    // The cursor the screen shows now, the counter and the stack depth.
    static TCursor ShownCursor();
    static int CursorCount();
    static int CursorLevelDepth();
    // Back to the start state (program end, tests).
    static void CursorReset();
};

// The base form: objects put into its interface container are found by an
// interface query on the form. The container is made on first use and lives
// as long as the form.
class THbForm : public QDialog {
    Q_OBJECT
public:
    explicit THbForm(QWidget* parent = nullptr);
    ~THbForm() override;

    IHbInterfaceContainer* IntfContainer();
    // The form's own interfaces first (none here), then its container's.
    HRESULT QueryInterface(const TGUID& iid, void** obj);
    template <class I>
    bool Supports(IPtr<I>* out = nullptr)
    {
        return ContainerSupports<I>(IntfContainer(), out);
    }

protected:
    virtual IPtr<IHbInterfaceContainer> CreateIntfContainer();

private:
    IPtr<IHbInterfaceContainer> FIntfContainer;
};

using THbFormNotifyEvent = std::function<void(QObject* sender, QWidget* form)>;

// Shows the form modally on a fresh busy-cursor level showing `cursor`; the
// level is popped also when showing fails. Returns the modal result.
int ShowModalCursor(QDialog* form, TCursor cursor = crDefault);

// Runs proc with the widget's painting switched off, then switches it on and
// repaints the widget with all its children, also when proc fails.
void ExecuteWithoutRedraw(QWidget* widget, const std::function<void()>& proc);
