#pragma once
// Inspector editors of the options repository's own properties: option
// kinds, option-data classes by the node's kind, store names, the group's
// collection and repository paths; and their registration.

#include "framework/ui/objrepo/HbDxCustomClassProperty.h"
#include "framework/ui/objrepo/HbRTTICollectionEditor.h"
#include <memory>

class THbObjRepoPathPropertyEditor;

class TcxOptionsKindsEditor : public TcxStringProperty {
public:
    using TcxStringProperty::TcxStringProperty;
    TcxPropertyAttributes GetAttributes() const override;
    // The registered option kinds, sorted.
    void GetValues(const std::function<void(const QString&)>& proc) const override;
};

// OptionData of an option object: the classes of the node's kind.
class TcxOptionsDataClassNameProperty : public TcxSelectedClassProperty {
public:
    using TcxSelectedClassProperty::TcxSelectedClassProperty;
    bool GetClassNames(QStringList& list) const override;
    // Without an object: the node's OptionDataClassName.
    QString GetValue() const override;
};

// DefaultDataClassName of a group: the classes of its DefaultKind.
class TcxDefaultDataClassNameProperty : public TcxSelectedClassNameProperty {
public:
    using TcxSelectedClassNameProperty::TcxSelectedClassNameProperty;
    bool GetClassNames(QStringList& list) const override;
};

// The group's collection: the node is prepared before the editor opens.
class TcxOptionsGroupProperty : public THbRTTICollectionProperty {
public:
    using THbRTTICollectionProperty::THbRTTICollectionProperty;
    void Edit() override;
};

class TcxStoreParamsNameProperty : public TcxStringProperty {
public:
    using TcxStringProperty::TcxStringProperty;
    TcxPropertyAttributes GetAttributes() const override;
    // The names the owner of store parameters lists for them, sorted.
    void GetValues(const std::function<void(const QString&)>& proc) const override;
};

class TcxObjRepoPathProperty : public TcxStringProperty {
public:
    using TcxStringProperty::TcxStringProperty;
    ~TcxObjRepoPathProperty() override;
    TcxPropertyAttributes GetAttributes() const override;
    // The tree dialog.
    void Edit() override;
    // The drop-down of leaf paths.
    void GetValues(const std::function<void(const QString&)>& proc) const override;
    // Made on first use for the edited object.
    THbObjRepoPathPropertyEditor* PropertyEditor() const;

private:
    mutable std::unique_ptr<THbObjRepoPathPropertyEditor> FPropertyEditor;
};

// The editors of the repository's properties, as the table at start gives
// them; the select-class pairs the build's classes do not publish are
// skipped and named ("Class.Property") in skipped.
void RegisterHbDxAppOptionsEditors(QStringList* skipped = nullptr);
