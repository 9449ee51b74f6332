#pragma once
// The property inspector: one row per published property of an object
// (the reflection registry), its value as text; enumerations and sets by
// their value names, Booleans as True/False, object properties with their
// sub-properties, set properties with a row per value. Each row is served by
// a property editor chosen from the registered ones (the last registration
// that matches the property's type, the object's class and the property's
// name wins), else by the standard editor of the property's kind.
//
// Ownership: the inspector owns its property editors (one per row, remade
// with the rows). Helpers registered with AddListener are not owned; they
// are told to close when the inspector is destroyed or CloseListeners is
// called. The inspected object is not owned: whoever frees it first sets
// another (or nil).

#include "platform/rtti/Classes.h"
#include "platform/rtti/Interfaces.h"
#include <QList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;
class TcxRTTIInspector;

enum TcxPropertyAttribute {
    ipaValueList, ipaSubProperties, ipaDialog, ipaMultiSelect, ipaAutoUpdate, ipaSortList, ipaReadOnly, ipaRevertable
};
using TcxPropertyAttributes = TSet<TcxPropertyAttribute>;

// What an open property dialog (a collection editor) hears from the inspector.
struct IcxRTTIInspectorHelper : virtual IInterface {
    HB_INTERFACE_NAMED(IcxRTTIInspectorHelper)
    virtual void CloseEditor() = 0;
    virtual void PropertyChanged(TcxRTTIInspector* sender) = 0;
};

class TcxPropertyEditor {
public:
    TcxPropertyEditor(TcxRTTIInspector* inspector, TObject* instance, const PropertyInfo* prop);
    virtual ~TcxPropertyEditor();
    TcxPropertyEditor(const TcxPropertyEditor&) = delete;
    TcxPropertyEditor& operator=(const TcxPropertyEditor&) = delete;

    TcxRTTIInspector* Inspector() const { return FInspector; }
    TObject* Instance() const { return FInstance; }
    const PropertyInfo* Prop() const { return FProp; }

    virtual QString GetName() const;
    virtual TcxPropertyAttributes GetAttributes() const;
    virtual QString GetValue() const;
    // Raises the property's own error for a value it refuses.
    virtual void SetValue(const QString& value);
    virtual void GetValues(const std::function<void(const QString&)>& proc) const;
    // The dialog of ipaDialog editors.
    virtual void Edit() {}
    virtual bool IsDefaultValue() const;
    // The sub-property rows of ipaSubProperties editors.
    virtual std::vector<std::unique_ptr<TcxPropertyEditor>> GetSubProperties();

protected:
    // The inspector reloads its values and tells its helpers.
    void Modified();

private:
    TcxRTTIInspector* FInspector;
    TObject* FInstance;
    const PropertyInfo* FProp;
};

class TcxStringProperty : public TcxPropertyEditor {
public:
    using TcxPropertyEditor::TcxPropertyEditor;
};

// Enumerations by value name; Booleans as False/True.
class TcxEnumProperty : public TcxPropertyEditor {
public:
    using TcxPropertyEditor::TcxPropertyEditor;
    TcxPropertyAttributes GetAttributes() const override;
    QString GetValue() const override;
    void SetValue(const QString& value) override;
    void GetValues(const std::function<void(const QString&)>& proc) const override;
};

class TcxSetProperty : public TcxPropertyEditor {
public:
    using TcxPropertyEditor::TcxPropertyEditor;
    TcxPropertyAttributes GetAttributes() const override;
    QString GetValue() const override;
    std::vector<std::unique_ptr<TcxPropertyEditor>> GetSubProperties() override;
};

// One value of a set, True when the set holds it.
class TcxSetElementProperty : public TcxPropertyEditor {
public:
    TcxSetElementProperty(TcxRTTIInspector* inspector, TObject* instance, const PropertyInfo* prop, int element);
    QString GetName() const override;
    TcxPropertyAttributes GetAttributes() const override;
    QString GetValue() const override;
    void SetValue(const QString& value) override;
    void GetValues(const std::function<void(const QString&)>& proc) const override;

private:
    int FElement;
};

// An object-valued property: "(TClass)" and the object's own properties below.
class TcxClassProperty : public TcxPropertyEditor {
public:
    using TcxPropertyEditor::TcxPropertyEditor;
    TcxPropertyAttributes GetAttributes() const override;
    QString GetValue() const override;
    void SetValue(const QString&) override {}
    std::vector<std::unique_ptr<TcxPropertyEditor>> GetSubProperties() override;
    TObject* ObjectValue() const;
};

using TcxPropertyEditorFactory =
    std::function<TcxPropertyEditor*(TcxRTTIInspector* inspector, TObject* instance, const PropertyInfo* prop)>;

// propertyType: a type (tkClass types also match their descendants);
// componentClass nil: any object; propertyName empty: any property.
void cxRegisterPropertyEditor(const TypeInfo* propertyType, TClass componentClass, const QString& propertyName,
                              TcxPropertyEditorFactory factory);
// A property the inspector does not show (a registration without an editor).
void cxHidePropertyEditor(const TypeInfo* propertyType, TClass componentClass, const QString& propertyName);
// The editor for a property (the standard one of its kind when none is
// registered); nullptr for a hidden property.
std::unique_ptr<TcxPropertyEditor> cxCreatePropertyEditor(TcxRTTIInspector* inspector, TObject* instance,
                                                          const PropertyInfo* prop);
// Drops every registration (program end, tests).
void cxUnregisterPropertyEditors();

class TcxRTTIInspector : public QWidget {
    Q_OBJECT
public:
    explicit TcxRTTIInspector(QWidget* parent = nullptr);
    ~TcxRTTIInspector() override;

    TPersistent* InspectedObject() const { return FInspectedObject; }
    void SetInspectedObject(TPersistent* object);
    // Reads every value again.
    void RefreshInspectedProperties();

    void AddListener(IcxRTTIInspectorHelper* helper);
    void RemoveListener(IcxRTTIInspectorHelper* helper);
    void CloseListeners();
    const QList<IcxRTTIInspectorHelper*>& Listeners() const { return FListeners; }
    // After a property was changed through a row.
    void PropertyChanged();

    QTreeWidget* Tree() const { return FTree; }
    // The row of a property path ("Options.Kind"); nullptr when not shown.
    QTreeWidgetItem* FindRow(const QString& path) const;
    TcxPropertyEditor* EditorOf(QTreeWidgetItem* row) const;
    // The value text typed or chosen for a row, as the row's editor takes it.
    // False with the error's message when the property refused it.
    bool SetRowValue(QTreeWidgetItem* row, const QString& value, QString* error = nullptr);
    // A property error while editing (shown in a message box when not set).
    std::function<void(const QString& message)> OnError;

private:
    void Rebuild();
    void AddRows(QTreeWidgetItem* parent, std::vector<std::unique_ptr<TcxPropertyEditor>> editors, int depth,
                 QList<TObject*>& chain);
    void ShowValues(QTreeWidgetItem* item);
    void AddDialogButton(QTreeWidgetItem* item, TcxPropertyEditor* editor);

    QTreeWidget* FTree;
    TPersistent* FInspectedObject = nullptr;
    std::vector<std::unique_ptr<TcxPropertyEditor>> FEditors;
    QList<IcxRTTIInspectorHelper*> FListeners;
    bool FRefreshing = false;
};
