#pragma once
// Stand-ins of the grid platform's data-aware controls that the framework
// prepares: the lookup combo box (a list read from a data source with key
// and list fields, and a drop-down box with an optional special row that
// clears the value) and the date-time edit.
//
// Ownership: each control owns a component (ComponentOwner) for what is made
// "with the control as owner" (list data sets, data sources); it is freed
// with the control. The list source is not owned.

#include "framework/ui/HbVclTypes.h"
#include "platform/db/DB.h"
#include "platform/rtl/Format.h"
#include "platform/rtti/Events.h"
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <memory>

// The first line of the drop-down list; choosing it (or pressing its
// shortcut while it is visible) clears the value.
struct TSpecRowEh {
    bool Visible = false;
    QString CellText;
    // Alt+Backspace, as the platform sets it.
    QKeySequence ShortCut = QKeySequence(Qt::AltModifier | Qt::Key_Backspace);
};

struct TDropDownBoxEh {
    TSpecRowEh SpecRow;
    bool Sizable = false;
};

class TCustomDBLookupComboboxEh : public QComboBox {
    Q_OBJECT
public:
    explicit TCustomDBLookupComboboxEh(QWidget* parent = nullptr);
    ~TCustomDBLookupComboboxEh() override;

    TComponent* ComponentOwner() const { return FComponents.get(); }
    TDataSource* ListSource() const { return FListSource; }
    void SetListSource(TDataSource* value) { FListSource = value; }
    const QString& KeyField() const { return FKeyField; }
    void SetKeyField(const QString& v) { FKeyField = v; }
    // One field name or several separated by ";".
    const QString& ListField() const { return FListField; }
    void SetListField(const QString& v) { FListField = v; }
    TDropDownBoxEh& DropDownBox() { return FDropDownBox; }
    const TDropDownBoxEh& DropDownBox() const { return FDropDownBox; }

    const Variant& KeyValue() const { return FKeyValue; }
    // Shows the list text of the record with that key (empty for none).
    void SetKeyValue(const Variant& value);
    // Fills the drop-down from the list source: the special row first when
    // visible, then each row's list text with its key.
    void RefreshList();

    // Asked first for every key; setting the key to 0 swallows it.
    vcl::TKeyEvent OnKeyDown;
    // Told before the control's members go (the platform's free notification).
    TEvent<> OnFreeNotify;

protected:
    // The key-down handler first; then the special row's shortcut, then
    // Alt+Delete (the platform clears the value), then the combo's own keys.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The list fields of a row of the list source's data set, joined.
    QString ListText(TDataSet* ds, int row) const;
    std::unique_ptr<TComponent> FComponents;
    TDataSource* FListSource = nullptr;
    QString FKeyField;
    QString FListField;
    TDropDownBoxEh FDropDownBox;
    Variant FKeyValue;
};

enum TDateTimeKindEh { dtkDateEh, dtkTimeEh, dtkDateTimeEh };

class TCustomDBDateTimeEditEh : public QLineEdit {
    Q_OBJECT
public:
    explicit TCustomDBDateTimeEditEh(QWidget* parent = nullptr) : QLineEdit(parent) {}

    TDateTimeKindEh Kind() const { return FKind; }
    void SetKind(TDateTimeKindEh v) { FKind = v; }
    // "dd.mm.yyyy", "hh:nn", "dd.mm.yyyy hh:nn"; empty: the format settings'.
    const QString& EditFormat() const { return FEditFormat; }
    void SetEditFormat(const QString& v) { FEditFormat = v; }

    // The edit's own conversion of a text by its kind and format; false when
    // the text gives no value (an empty text gives none).
    bool TextToValue(const QString& text, TDateTime& value) const;
    // The format the edit shows its value in (EditFormat, or the format
    // settings' one of its kind).
    QString EffectiveFormat() const;
    // Null for a text that gives no value, otherwise the date-time.
    Variant Value() const;
    // Null or Empty clear the text.
    void SetValue(const Variant& value);

private:
    TDateTimeKindEh FKind = dtkDateEh;
    QString FEditFormat;
};

// A number edit: Value is Null for an empty text. With MinValue and
// MaxValue apart, leaving the edit brings a value outside them back to the
// nearer limit.
class TDBNumberEditEh : public QLineEdit {
    Q_OBJECT
public:
    explicit TDBNumberEditEh(QWidget* parent = nullptr);

    Variant Value() const;
    void SetValue(const Variant& value);
    double MinValue() const { return FMinValue; }
    void SetMinValue(double v) { FMinValue = v; }
    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double v) { FMaxValue = v; }
    // Decimals shown; -1 shows the value as it is.
    int DecimalPlaces() const { return FDecimalPlaces; }
    void SetDecimalPlaces(int v) { FDecimalPlaces = v; }

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    double FMinValue = 0, FMaxValue = 0;
    int FDecimalPlaces = -1;
};
