#pragma once
// The document editors' keyboard-layout state and its keyboard decorator,
// the preparation of edit controls (context menu with the layout submenu,
// key translation, switching the layout on entering a control), menus added
// to a popup menu the form does not own, and the error balloon.
//
// Ownership: the document keyboard owns its decorator by reference count;
// the decorator and the keyboard share the mode (controls may keep the
// decorator longer than the editor keeps the document keyboard). Delegates
// and context-menu item sets are children of their control. The tool-tip
// manager owns its balloon window and timer.

#include "documents/edit/widgets/uDocumentUI.Intf.h"
#include "framework/ui/HbContextMenu.h"
#include "framework/ui/HbControlEvents.h"
#include <QPainterPath>
#include <QPointer>
#include <QWidget>
#include <memory>

class QLabel;
class QMenu;
class QTimer;
class QToolButton;

// Forwards everything to the decorated keyboard except GetUnicode, which
// translates nothing in kmSystem; re-announces the decorated keyboard's
// layout changes on its own event.
class TQDEditKeyboardDecorator : public TInterfacedObject, public virtual IHbEditKeyboard {
    HB_CLASS(TQDEditKeyboardDecorator, TInterfacedObject)
public:
    TQDEditKeyboardDecorator(const IPtr<IHbEditKeyboard>& decorated, std::shared_ptr<const TQDKeyboardMode> mode);
    ~TQDEditKeyboardDecorator() override;

    TKeyboard GetKeyboard() override { return FDecorated->GetKeyboard(); }
    void SetKeyboard(TKeyboard value) override { FDecorated->SetKeyboard(value); }
    IPtr<IHbMemoKeysList> KeyState() override { return FDecorated->KeyState(); }
    int KeyStateAssigned(uint16_t key, bool keyOnly) override { return FDecorated->KeyStateAssigned(key, keyOnly); }
    QChar GetUnicode(uint16_t key, bool keyOnly) override;
    TEvent<TKeyboard>& OnChanged() override { return FOnChanged; }

    const IPtr<IHbEditKeyboard>& Decorated() const { return FDecorated; }

private:
    IPtr<IHbEditKeyboard> FDecorated;
    std::shared_ptr<const TQDKeyboardMode> FMode;
    TEvent<TKeyboard> FOnChanged;
    int FHandle = 0;
};

class TQDDocumentEditKeyboard : public TInterfacedObject, public virtual IQDDocumentEditKeyboard {
    HB_CLASS(TQDDocumentEditKeyboard, TInterfacedObject)
public:
    // Listens to the decorator made over `keyboard`.
    TQDDocumentEditKeyboard(const IPtr<IHbEditKeyboard>& keyboard, TKeyboard defaultForeign, TQDKeyboardMode mode);
    ~TQDDocumentEditKeyboard() override;

    TQDKeyboardMode GetMode() override { return *FMode; }
    void SetMode(TQDKeyboardMode mode) override;
    void ChangeKeyboardAuto(TKeyboard keyboard) override;
    TKeyboard DefaultForeign() override { return FDefaultForeign; }
    IPtr<IHbEditKeyboard> EditKeyboard() override { return FKeyboard; }
    void OnChangedAdd(std::function<void()> proc) override;

private:
    void KeyboardChanged();

    TEvent<> FChanged;
    TKeyboard FDefaultForeign;
    IPtr<IHbEditKeyboard> FKeyboard;  // the decorator
    bool FKeyboardAutoChanging = false;
    std::shared_ptr<TQDKeyboardMode> FMode;
    int FHandle = 0;
};

class TQDDocumentEditKeyboardFactory : public TInterfacedObject, public virtual IQDDocumentEditKeyboardFactory {
    HB_CLASS(TQDDocumentEditKeyboardFactory, TInterfacedObject)
public:
    explicit TQDDocumentEditKeyboardFactory(const IPtr<IHbEditKeyboardFactory>& editKeyboardFactory)
        : FEditKeyboardFactory(editKeyboardFactory)
    {
    }
    IPtr<IQDDocumentEditKeyboard> Produce(TKeyboard defaultForeign, TQDKeyboardMode mode) override;

private:
    IPtr<IHbEditKeyboardFactory> FEditKeyboardFactory;
};

inline const QString QDControlNotSupportedText =
    QStringLiteral("Preparing context menu command for control of class: %s not supported.");

// Prepares each control of a list; a list holding a control of a kind it
// does not know raises QDControlNotSupportedText with the control's class.
class TQDEditPrepareContextMenuBase : public TInterfacedObject {
    HB_CLASS(TQDEditPrepareContextMenuBase, TInterfacedObject)
public:
    // Nil for a nil control.
    virtual IPtr<IHbRefreshable> PrepareControl(QWidget* control) = 0;
    // A line edit or text edit itself, a composite editor (editable combo,
    // spin box) through its inner line edit; nil with `handled` false for
    // any other control.
    IPtr<IHbRefreshable> PrepareEdit(QWidget* control, bool& handled);
    // Nil for no controls, else the group of what the controls gave.
    IPtr<IHbRefreshable> PrepareControls(const QList<QWidget*>& controls);
};

class TQDListyEditPrepareContextMenu : public TQDEditPrepareContextMenuBase,
                                       public virtual IQDEditControlsPrepareContextMenu {
    HB_CLASS(TQDListyEditPrepareContextMenu, TQDEditPrepareContextMenuBase)
public:
    explicit TQDListyEditPrepareContextMenu(const IPtr<IQDDocumentEditKeyboard>& editKeyboard)
        : FEditKeyboard(editKeyboard)
    {
    }
    // The layout command of the document keyboard's keyboard, attached to
    // the control's context menu; the key translation goes into the control.
    IPtr<IHbRefreshable> PrepareControl(QWidget* control) override;
    IPtr<IHbRefreshable> Prepare(const QList<QWidget*>& controls) override;
    IPtr<IHbRefreshable> Prepare(const QList<QWidget*>& controls, TKeyboard keyboard) override;
    const IPtr<IQDDocumentEditKeyboard>& EditKeyboard() const { return FEditKeyboard; }

private:
    IPtr<IQDDocumentEditKeyboard> FEditKeyboard;
};

class TQDEditControlsPrepareContextMenuFactory : public TInterfacedObject,
                                                 public virtual IQDEditControlsPrepareContextMenuFactory {
    HB_CLASS(TQDEditControlsPrepareContextMenuFactory, TInterfacedObject)
public:
    IPtr<IQDEditControlsPrepareContextMenu> Produce(const IPtr<IQDDocumentEditKeyboard>& keyboard) override
    {
        return IPtr<IQDEditControlsPrepareContextMenu>(new TQDListyEditPrepareContextMenu(keyboard));
    }
};

// Chained into a control's enter event after its earlier handler: in kmAuto
// entering the control switches to its layout.
class TQDControlEnterKeyboardAutoSet : public THbControlEventDelegate<QObject*> {
public:
    TQDControlEnterKeyboardAutoSet(QWidget* control, TKeyboard defaultKeyboard,
                                   const IPtr<IQDDocumentEditKeyboard>& editKeyboard);

private:
    TKeyboard FDefaultKeyboard;
    IPtr<IQDDocumentEditKeyboard> FEditKeyboard;
};

// Adds the sub-items of a menu item to a popup menu it does not own.
class TQDPopupMenuParentMenuSupport : public TInterfacedObject, public virtual IParentMenuSupport {
    HB_CLASS(TQDPopupMenuParentMenuSupport, TInterfacedObject)
public:
    explicit TQDPopupMenuParentMenuSupport(QMenu* popupMenu) : FPopupMenu(popupMenu) {}
    // An item without sub-items adds nothing; otherwise a separator, then a
    // copy of every sub-item (texts, state, icon, shortcut) that triggers
    // the sub-item.
    void Add(QAction* menuItem) override;
    QMenu* PopupMenu() const { return FPopupMenu; }

private:
    QPointer<QMenu> FPopupMenu;
};

inline const QString QDToolTipTitle = QStringLiteral("Błąd");
constexpr int QDToolTipMaxWidth = 400;

// The error balloon: title "Błąd" with the error icon, the message below,
// a close button, its stem pointing up at the place it was shown at.
class TQDBalloonHint : public QWidget {
    Q_OBJECT
public:
    TQDBalloonHint(const QString& title, const QString& message, QWidget* parent = nullptr);
    // Moves the balloon so its stem points at `tip` (global coordinates).
    void ShowAt(const QPoint& tip);
    QPoint TipPoint() const;
    QString Title() const;
    QString Message() const;
    QToolButton* CloseButton() const { return FClose; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The outline of body and stem, `inset` pixels inside the window's edge.
    QPainterPath Shape(qreal inset) const;

    QLabel* FTitle;
    QLabel* FMessage;
    QToolButton* FClose;
};

class TToolTipManager : public TInterfacedObject, public virtual IToolTipManager {
    HB_CLASS(TToolTipManager, TInterfacedObject)
public:
    TToolTipManager();
    ~TToolTipManager() override;

    // A new balloon (the previous one goes) at the middle of the control's
    // bottom edge; nothing for a nil control.
    void ShowToolTip(QWidget* control, const QString& message, int hideAfter) override;
    void HideToolTip() override;
    int DefaultHideTime() override { return FDefaultHideTime; }
    void SetDefaultHideTime(int value) override { FDefaultHideTime = value; }

    TQDBalloonHint* HintWindow() const { return FHintWindow; }
    QTimer* Timer() const { return FTimer; }

private:
    QPointer<TQDBalloonHint> FHintWindow;
    QPointer<QWidget> FToolInfo;  // the control the balloon is for
    int FDefaultHideTime = 0;
    QTimer* FTimer = nullptr;
};
