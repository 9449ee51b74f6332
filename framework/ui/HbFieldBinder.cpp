/*
 * Keeps Qt controls and data set fields in step in both directions. Each bind call records a
 * control with its field name and connects the control's signal to Write, which puts the data set
 * into edit and stores the value. Changes in the data set come back through the data source to
 * DataChanged, which reloads the matching controls. FLoading separates the two directions: signals
 * sent by controls while they are being filled are dropped in Write. Binding alone shows no value,
 * so Load is to be called after the bind calls.
 */
#include "framework/ui/HbFieldBinder.h"

#include "platform/db/DB.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

// ---------------------------------------------------------------- binder

THbFieldBinder::THbFieldBinder(QObject* parent, TDataSet* ADataSet)
    : QObject(parent), FDataSet(ADataSet), FSource(std::make_unique<TDataSource>())
{
    FSource->SetDataSet(ADataSet);
    FSource->OnDataChange = [this](TDataSource*, TField* f) { DataChanged(f); };
}

THbFieldBinder::~THbFieldBinder()
{
    // The callback goes first, so that detaching the data set cannot call DataChanged on a binder
    // that is being destroyed.
    FSource->OnDataChange = nullptr;
    FSource->SetDataSet(nullptr);
}

void THbFieldBinder::Write(QObject* AControl, const QString& AField, const QVariant& AValue)
{
    if (FLoading || !FDataSet || !FDataSet->Active())
        return;
    // A focus-only control writes only while it is its window's focus widget, so a value that code
    // sets in it from elsewhere on the page does not reach the field.
    if (FFocusOnly.contains(AControl)) {
        auto* w = qobject_cast<QWidget*>(AControl);
        if (!w || w->window()->focusWidget() != w)
            return;
    }
    TField* f = FDataSet->FindField(AField);
    if (!f)
        return;
    if (FDataSet->State() != dsEdit && FDataSet->State() != dsInsert)
        FDataSet->Edit();
    // The variant's type picks the setter: a check box's true becomes true in a boolean field, "1"
    // in a string field and 1 in others. Look-up keys that are neither bool nor int go in as text.
    if (AValue.typeId() == QMetaType::Bool) {
        if (f->DataType() == ftBoolean)
            f->SetAsBoolean(AValue.toBool());
        else if (IsStringFieldType(f->DataType()))
            f->SetAsString(AValue.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
        else
            f->SetAsInteger(AValue.toBool() ? 1 : 0);
    } else if (AValue.typeId() == QMetaType::Int) {
        f->SetAsInteger(AValue.toInt());
    } else {
        f->SetAsString(AValue.toString());
    }
}

void THbFieldBinder::Bind(QCheckBox* ABox, const QString& AField)
{
    FBindings.append({ABox, AField});
    connect(ABox, &QCheckBox::toggled, this, [this, ABox, AField](bool on) { Write(ABox, AField, on); });
}

void THbFieldBinder::Bind(QLineEdit* AEdit, const QString& AField)
{
    FBindings.append({AEdit, AField});
    if (TField* f = FDataSet ? FDataSet->FindField(AField) : nullptr; f && f->Size() > 0)
        AEdit->setMaxLength(f->Size());
    connect(AEdit, &QLineEdit::textChanged, this, [this, AEdit, AField](const QString& t) { Write(AEdit, AField, t); });
}

void THbFieldBinder::Bind(QSpinBox* ASpin, const QString& AField)
{
    FBindings.append({ASpin, AField});
    connect(ASpin, &QSpinBox::valueChanged, this, [this, ASpin, AField](int v) { Write(ASpin, AField, v); });
}

void THbFieldBinder::Bind(QSlider* ASlider, const QString& AField)
{
    FBindings.append({ASlider, AField});
    connect(ASlider, &QSlider::valueChanged, this, [this, ASlider, AField](int v) { Write(ASlider, AField, v); });
}

void THbFieldBinder::Bind(QComboBox* ACombo, const QString& AField)
{
    FBindings.append({ACombo, AField});
    connect(ACombo, &QComboBox::currentIndexChanged, this, [this, ACombo, AField](int i) { Write(ACombo, AField, i); });
}

void THbFieldBinder::BindLookup(QComboBox* ACombo, const QString& AField)
{
    ACombo->setProperty("hbLookup", true);
    FBindings.append({ACombo, AField});
    connect(ACombo, &QComboBox::currentIndexChanged, this, [this, ACombo, AField](int i) {
        // Index -1 means no item is chosen, as after the list was cleared; writing then would
        // replace the field's value with an empty key.
        if (i >= 0)
            Write(ACombo, AField, ACombo->itemData(i));
    });
}

void THbFieldBinder::BindText(QComboBox* ACombo, const QString& AField)
{
    ACombo->setProperty("hbText", true);
    FBindings.append({ACombo, AField});
    connect(ACombo, &QComboBox::currentTextChanged, this, [this, ACombo, AField](const QString& t) { Write(ACombo, AField, t); });
}

void THbFieldBinder::Bind(QButtonGroup* AGroup, const QString& AField)
{
    FBindings.append({AGroup, AField});
    // setChecked does not send idClicked, so checking a button in LoadBinding writes nothing back.
    connect(AGroup, &QButtonGroup::idClicked, this, [this, AGroup, AField](int id) {
        // the group's focus rule is its buttons'
        QAbstractButton* b = AGroup->button(id);
        if (FFocusOnly.contains(AGroup) && b && b->window()->focusWidget() != b)
            return;
        Write(b, AField, id);
    });
}

void THbFieldBinder::LoadBinding(const TBinding& b)
{
    TField* f = FDataSet->FindField(b.Field);
    if (!f)
        return;
    if (auto* c = qobject_cast<QCheckBox*>(b.Control))
        c->setChecked(f->DataType() == ftBoolean         ? f->AsBoolean()
                      : IsStringFieldType(f->DataType()) ? f->AsString().trimmed() == QStringLiteral("1")
                                                         : f->AsInteger() != 0);
    else if (auto* e = qobject_cast<QLineEdit*>(b.Control)) {
        // Setting the text moves the cursor to the end, so a refresh caused by typing in this very
        // box must not set the same text again.
        if (e->text() != f->AsString())
            e->setText(f->AsString());
    } else if (auto* s = qobject_cast<QSpinBox*>(b.Control))
        s->setValue(f->AsInteger());
    else if (auto* sl = qobject_cast<QSlider*>(b.Control))
        sl->setValue(f->AsInteger());
    else if (auto* cb = qobject_cast<QComboBox*>(b.Control)) {
        if (cb->property("hbText").toBool()) {
            if (cb->currentText() != f->AsString())
                cb->setCurrentText(f->AsString());
        } else if (cb->property("hbLookup").toBool()) {
            int at = -1;
            for (int i = 0; i < cb->count() && at < 0; ++i) {
                const QVariant key = cb->itemData(i);
                // An int key is compared as a number and never matches a null field, so null does
                // not select an item whose key is 0. Other keys are compared as text.
                if (key.typeId() == QMetaType::Int ? !f->IsNull() && key.toInt() == f->AsInteger() : key.toString() == f->AsString())
                    at = i;
            }
            cb->setCurrentIndex(at);
        } else {
            cb->setCurrentIndex(f->AsInteger());
        }
    } else if (auto* g = qobject_cast<QButtonGroup*>(b.Control)) {
        QAbstractButton* on = f->IsNull() ? nullptr : g->button(f->AsInteger());
        if (on)
            on->setChecked(true);
        else if (QAbstractButton* was = g->checkedButton()) {
            // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted
            // just while that button is cleared.
            g->setExclusive(false);
            was->setChecked(false);
            g->setExclusive(true);
        }
    }
}

void THbFieldBinder::DataChanged(TField* AField)
{
    // An empty data set has no row to show, except in insert state, where a row is being entered
    // although the count is still 0.
    if (FLoading || !FDataSet || !FDataSet->Active() || (FDataSet->RecordCount() == 0 && FDataSet->State() != dsInsert))
        return;
    ++FLoading;
    for (const TBinding& b : FBindings)
        if (!AField || b.Field.compare(AField->FieldName(), Qt::CaseInsensitive) == 0)
            LoadBinding(b);
    --FLoading;
    // FLoading is 0 again by now, so changes the handler makes to bound controls are written to
    // their fields.
    if (OnLoaded)
        OnLoaded(AField ? AField->FieldName() : QString());
}

void THbFieldBinder::Load() { DataChanged(nullptr); }

QStringList THbFieldBinder::Fields() const
{
    QStringList r;
    for (const TBinding& b : FBindings)
        r << b.Field;
    return r;
}

