#pragma once
// Helpers on controls: row colours, focusing, list-box and radio-group
// helpers, centred drawing of list items, the walk over a control and its
// parents, cascading enable, help contexts, and the process acting on a
// control. A control's tag and help context are its dynamic properties
// "Tag" and "HelpContext" (integers, 0 when unset).

#include "framework/HbProcesses.h"
#include "framework/ui/HbColors.h"
#include <QList>
#include <QWidget>
#include <functional>

class QListWidget;
class QPainter;

int ControlTag(const QWidget* control);
void SetControlTag(QWidget* control, int tag);
int ControlOwnHelpContext(const QWidget* control);
void SetControlHelpContext(QWidget* control, int helpContext);

// Brighter by factor percent when the intensity is at most 128, else darker.
TColor ChangeColor(TColor color, int factor);

// Colours of grid rows: odd rows take Color, even rows a changed shade of it.
class TRowColor {
public:
    TRowColor(TColor color, TColor colorSel, TColor colorHigh, TColor colorFont, TColor colorFontSel,
              TColor colorFontHigh, int factor);
    TColor Color() const { return FColorOdd; }
    void SetColor(TColor value);
    TColor ColorSel() const { return FColorSelOdd; }
    void SetColorSel(TColor value);
    TColor ColorEven() const { return FColorEven; }
    TColor ColorOdd() const { return FColorOdd; }
    TColor ColorSelEven() const { return FColorSelEven; }
    TColor ColorSelOdd() const { return FColorSelOdd; }
    TColor ColorHigh() const { return FColorHigh; }
    TColor ColorFont() const { return FColorFont; }
    TColor ColorFontSel() const { return FColorFontSel; }
    TColor ColorFontHigh() const { return FColorFontHigh; }
    int Factor() const { return FFactor; }
    void SetFactor(int value) { FFactor = value; }

private:
    TColor FColorEven = 0, FColorFont = 0, FColorFontHigh = 0, FColorFontSel = 0, FColorHigh = 0, FColorOdd = 0,
           FColorSelEven = 0, FColorSelOdd = 0;
    int FFactor = 0;
};

int ControlClientToScreenY(const QWidget* control, int y);
// Owner-draw of a list item: the text (or the item's own when blank) 2 pixels
// from the left, vertically centred; the rectangle filled with the brush.
void DrawItemsCenter(QPainter& painter, const QRect& rect, const QString& text);
QWidget* FindTagControl(QWidget* parent, const QMetaObject* cls, int tag);
// 1-based position of the current item among the selected, -1 when it is not selected.
int ListBoxFocusedSelected(const QListWidget* listBox);
void ListBoxSelectedSetFocused(QListWidget* listBox, int n);
// True when the selected items form one unbroken run (also none).
bool ListBoxSelectionContiguous(const QListWidget* listBox);
QWidget* RadioFindChecked(QWidget* group);
int RadioGroupGetChecked(QWidget* group);
void RadioGroupSetChecked(QWidget* group, int tag);

// Asked by TryFocusControlEx with useExecutor (a service of the container).
struct IHbFocusControlExecutor : virtual IInterface {
    HB_INTERFACE_NAMED(IHbFocusControlExecutor)
    virtual bool TryFocusControl(QWidget* control) = 0;
};
bool TryFocusControl(QWidget* control);
bool TryFocusControlEx(QWidget* control, bool useExecutor);

// The control, then each parent outwards.
QList<QWidget*> ControlParents(QWidget* control);
// The first window among the parents (a form shown inside another control is
// docked and skipped), or any form when includeDocked.
QWidget* FindParentForm(QWidget* control, bool includeDocked);
int ControlHelpContext(QWidget* control);
bool ControlEnabledWithParents(const QWidget* control);
void ControlSelectNext(QWidget* parent, QWidget* current, bool goForward, bool checkTabStop);
void ForEachChildControl(QWidget* parent, bool recursive, const std::function<void(QWidget*)>& proc);
// Enabled of every descendant (the control itself untouched).
void SetEnabledCascade(QWidget* control, bool value);
// Docks the control (a form too) into the site, filling the site's client
// area, shown or hidden as asked.
void ControlDockAsClient(QWidget* control, QWidget* newDockSite, bool visible);

// A process acting on a control.
class THbCustomControlProcess : public THbCustomProcess {
    HB_CLASS(THbCustomControlProcess, THbCustomProcess)
public:
    bool Available() override { return AvailableTarget(GetControl()); }
    void Execute() override
    {
        QObject* c = GetControl();
        if (AvailableTarget(c))
            ExecuteTarget(c);
    }
    virtual bool AvailableTarget(QObject*) { return true; }
    virtual void ExecuteTarget(QObject*) {}
    virtual QObject* GetControl() = 0;
    virtual bool HandlesTarget(QObject* target) { return target != nullptr; }
};
