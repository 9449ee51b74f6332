#pragma once
// The collection editor the inspector opens for a collection property: the
// items as rows ("%d - %s", or one column per attribute of a collection that
// has attributes), with add, duplicate, delete, move up and down, drag and
// drop, and copy and paste of one item as XML text through the clipboard.
// Paste reads the text into a fresh item of the same (registered) class and
// copies that over the selected item only when the whole text was read.
//
// Ownership: an editor belongs to the inspector that opened it (at most one
// open editor per inspector): the inspector closes it when it goes; closing
// frees it. Its Qt parent is the inspector while it is a window, or the
// container's class-editor panel once shown there. The edited collection is
// not owned: it must live while the editor is open (the owner of the
// inspected objects closes the inspector's editors before freeing them).

#include "framework/ui/HbActnList.h"
#include "framework/ui/objrepo/HbRTTIEditorIntf.h"
#include "framework/ui/objrepo/HbPropertyInspector.h"
#include "platform/rtl/StringList.h"
#include <QPointer>
#include <QWidget>

class QMenu;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

enum THbRTTIColOption { coAdd, coDelete, coCopy, coMove };
using THbRTTIColOptions = TSet<THbRTTIColOption>;

// A collection that shows its items as columns of attributes.
class TCollectionAttributes {
public:
    virtual ~TCollectionAttributes() = default;
    virtual int GetAttrCount() const = 0;
    virtual QString GetAttr(int index) const = 0;
    virtual QString GetItemAttr(int index, int itemIndex) const = 0;
};

class THbRTTICollectionEditor : public QWidget,
                                public TObject,
                                public virtual IRTTIEditor,
                                public virtual IcxRTTIInspectorHelper {
    Q_OBJECT
    HB_CLASS(THbRTTICollectionEditor, TObject)
public:
    THbRTTICollectionEditor();
    ~THbRTTICollectionEditor() override;

    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return QueryInterfaceOf(this, iid, obj); }
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

    // The editor of that inspector (made of editorClass when none is open),
    // given the collection and its name; docked in the container's
    // class-editor panel when the inspector sits in a container element,
    // else shown as a window. Nothing is shown when a new editor fails.
    static void ShowEditor(TClass editorClass, TcxRTTIInspector* inspector, TCollection* collection,
                           THbRTTIColOptions options, const QString& collectionName);
    // The open editors (not owned).
    static const QList<THbRTTICollectionEditor*>& OpenEditors();

    TCollection* Collection() const { return FCollection; }
    void SetCollection(TCollection* value);
    const QString& CollectionName() const { return FCollectionName; }
    void SetCollectionName(const QString& value);
    TcxRTTIInspector* Inspector() const { return FInspector; }
    void SetInspector(TcxRTTIInspector* value) { FInspector = value; }
    THbRTTIColOptions OptionsAction() const { return FOptionsAction; }
    void SetOptionsAction(THbRTTIColOptions value) { FOptionsAction = value; }

    // IRTTIEditor: the container is only remembered.
    IRTTIContainer* GetRTTIContainer() override { return FContainer; }
    void SetRTTIContainer(IRTTIContainer* container) override { FContainer = container; }
    void SetOptions(TPersistent*) override {}
    void RefreshEditor() override;
    // IcxRTTIInspectorHelper
    void CloseEditor() override;
    void PropertyChanged(TcxRTTIInspector*) override { RefreshEditor(); }

    QToolBar* ToolBar() const { return ToolBar1; }
    QTreeWidget* ListView() const { return lvCollection; }
    QMenu* ListPopup() const { return PopupMenu1; }
    THbActionList* Actions() const { return ActionList; }
    THbAction *aAdd, *aDuplicate, *aDelete, *aMoveUp, *aMoveDown, *aSelectAll, *aTextLabels, *aCopy, *aPaste;
    // The item of the focused row (nullptr when none).
    TCollectionItem* SelectedItem() const;
    void UpdateActions();
    // A row of this list dropped on another: the focused item goes to that row.
    void DropOnRow(int row);
    // An action's error (a message box when not set).
    std::function<void(const QString& message)> OnError;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ReloadRows();
    void RebuildColumns();
    void SelectRow(int row, bool alone = true);
    int FocusedRow() const;
    QList<int> SelectedRows() const;
    void ItemChosen();
    void DoAdd();
    void DoDuplicate();
    void DoDelete();
    void DoMove(bool up);
    void DoCopy();
    void DoPaste();
    void SetTextLabels(bool on);
    bool ClipboardHasText() const;
    void RefreshContainer();

    QToolBar* ToolBar1;
    QMenu* PopupMenu2;
    QTreeWidget* lvCollection;
    QMenu* PopupMenu1;
    THbActionList* ActionList;
    TCollection* FCollection = nullptr;
    QString FCollectionName;
    IRTTIContainer* FContainer = nullptr;
    QPointer<TcxRTTIInspector> FInspector;
    THbRTTIColOptions FOptionsAction{coAdd, coDelete, coCopy, coMove};
    TStringList FSelectedItems;
    bool FClosing = false;
};
using THbRTTICollectionEditorClass = TClass;

// The inspector's editor of collection properties: opens the collection editor.
class THbRTTICollectionProperty : public TcxClassProperty {
public:
    using TcxClassProperty::TcxClassProperty;
    void Edit() override;
    TcxPropertyAttributes GetAttributes() const override;
    bool IsDefaultValue() const override { return false; }
    virtual THbRTTICollectionEditorClass GetEditorClass() const;
    virtual THbRTTIColOptions GetColOptions() const { return {coAdd, coDelete, coCopy, coMove}; }
};

// The editor class by name, and THbRTTICollectionProperty for every
// property of a collection type.
void RegisterHbRTTICollectionEditorTypes();
// The object tree, the object editor and the collection editor.
void RegisterHbRTTIEditorsTypes();
void UnregisterHbRTTIEditorsTypes();
