#pragma once
// Stand-in of the desktop component suite's lookup combo box: its properties
// name the list source, the key and list fields, the key that clears the
// value and whether the drop-down can be resized.
//
// Ownership: the combo owns its properties and a component (ComponentOwner)
// for what is made with the combo as owner; the list source is not owned.

#include "framework/ui/HbVclTypes.h"
#include "platform/db/DB.h"
#include <QComboBox>
#include <QKeySequence>
#include <memory>

struct TcxLookupComboBoxProperties {
    TDataSource* ListSource = nullptr;
    QString KeyFieldNames;
    // Field names separated by ";", shown side by side.
    QString ListFieldNames;
    // Clears the value; none by default.
    QKeySequence ClearKey;
    bool DropDownSizeable = false;
};

class TcxCustomLookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TcxCustomLookupComboBox(QWidget* parent = nullptr);
    ~TcxCustomLookupComboBox() override;

    TComponent* ComponentOwner() const { return FComponents.get(); }
    TcxLookupComboBoxProperties& Properties() { return FProperties; }
    const TcxLookupComboBoxProperties& Properties() const { return FProperties; }
    const Variant& EditValue() const { return FEditValue; }
    // Shows the list row of that key (none for Null); a different value
    // raises OnEditValueChanged.
    void SetEditValue(const Variant& v);
    // Fills the drop-down from the list source: each row's list fields with
    // its key.
    void RefreshList();

    // After the value changed (chosen, cleared or set).
    vcl::TNotifyEvent OnEditValueChanged;

protected:
    // The clear key clears the value.
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<TComponent> FComponents;
    TcxLookupComboBoxProperties FProperties;
    Variant FEditValue;
};
