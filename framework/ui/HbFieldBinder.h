#pragma once
// Data-aware plain Qt controls: one binder per form ties its controls to
// fields of a one-row data set.

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSlider;
class QSpinBox;
class TDataSet;
class TDataSource;
class TField;

// Binds plain Qt controls to fields of a one-row data set: check boxes
// store 1/0, text boxes text, number boxes integers, look-ups the chosen
// row's key. A control writes its field only when the user changes it (the
// controls marked by WriteWhileFocused only while they hold the focus);
// every change of the row refreshes the controls of the changed field, a
// change naming no field all of them.
//
// Ownership: a child of its page; it owns its data source, the data set is
// the dialog's and outlives it.
class THbFieldBinder : public QObject {
public:
    explicit THbFieldBinder(QObject* parent, TDataSet* ADataSet);
    ~THbFieldBinder() override;
    void Bind(QCheckBox* ABox, const QString& AField);
    void Bind(QLineEdit* AEdit, const QString& AField);
    void Bind(QSpinBox* ASpin, const QString& AField);
    void Bind(QSlider* ASlider, const QString& AField);
    void Bind(QComboBox* ACombo, const QString& AField); // stores the item's index
    // Radio buttons by their ids in the group: a click writes the id; a
    // value no button has checks none.
    void Bind(QButtonGroup* AGroup, const QString& AField);
    // A look-up: each item's data is the key written; a value no item has
    // shows no item.
    void BindLookup(QComboBox* ACombo, const QString& AField);
    // An editable drop-down whose text is the value, written as typed.
    void BindText(QComboBox* ACombo, const QString& AField);
    void WriteWhileFocused(QObject* AControl) { FFocusOnly.insert(AControl); }
    // Writes a field as a control of the page would (the row into edit first).
    void WriteValue(const QString& AField, const QVariant& AValue) { Write(nullptr, AField, AValue); }
    void Load();
    QStringList Fields() const;
    TDataSet* DataSet() const { return FDataSet; }
    // Runs after the controls of a field (every field: AField empty) were refreshed.
    std::function<void(const QString& AField)> OnLoaded;

private:
    struct TBinding {
        QObject* Control;
        QString Field;
    };
    void Write(QObject* AControl, const QString& AField, const QVariant& AValue);
    void LoadBinding(const TBinding& ABinding);
    void DataChanged(TField* AField);
    TDataSet* FDataSet;
    std::unique_ptr<TDataSource> FSource;
    QList<TBinding> FBindings;
    QSet<QObject*> FFocusOnly;
    int FLoading = 0;
};

