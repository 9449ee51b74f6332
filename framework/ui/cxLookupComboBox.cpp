/*
 * A combo box whose edit value is a key, not a row number. RefreshList fills it from the data set
 * and stores each row's key as item data; a choice by the user sends that key to SetEditValue. The
 * value is kept apart from the selection, so one without a matching row survives a reload and is
 * selected once its row appears.
 */
#include "framework/ui/cxLookupComboBox.h"
#include <QKeyEvent>

TcxCustomLookupComboBox::TcxCustomLookupComboBox(QWidget* parent)
    : QComboBox(parent), FComponents(std::make_unique<TComponent>())
{
    // Qt emits activated for the user's choice only, so the setCurrentIndex in SetEditValue does
    // not lead back here.
    connect(this, &QComboBox::activated, this, [this](int index) { SetEditValue(itemData(index).value<Variant>()); });
}

void TcxCustomLookupComboBox::SetEditValue(const Variant& v)
{
    const bool changed = !(v == FEditValue);
    FEditValue = v;
    // Stays -1 for a clear or unknown value, which shows no selection; among duplicate keys the
    // first row wins.
    int found = -1;
    if (!v.IsClear())
        for (int i = 0; i < count() && found < 0; ++i)
            if (itemData(i).value<Variant>() == v)
                found = i;
    setCurrentIndex(found);
    if (changed && OnEditValueChanged)
        OnEditValueChanged(this);
}

void TcxCustomLookupComboBox::RefreshList()
{
    clear();
    TDataSet* ds = FProperties.ListSource ? FProperties.ListSource->DataSet() : nullptr;
    if (!ds || !ds->Active())
        return;
    TField* key = ds->FindField(FProperties.KeyFieldNames);
    QList<TField*> shown;
    // Names the data set does not have are skipped. For "Code;Name" a row with A1 and Box reads
    // "A1 Box".
    for (const QString& name : FProperties.ListFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (TField* f = ds->FindField(name.trimmed()))
            shown << f;
    for (int row = 0; row < ds->RecordCount(); ++row) {
        QStringList parts;
        for (TField* f : shown)
            parts << ds->RowDisplayText(row, f);
        addItem(parts.join(QLatin1Char(' ')), QVariant::fromValue(key ? ds->RowValue(row, key) : Variant()));
    }
    // Selects directly instead of through SetEditValue, so a reload does not report a changed
    // value. Setting -1 matters too, since Qt may select the first row added to an empty list.
    int found = -1;
    for (int i = 0; i < count() && found < 0 && !FEditValue.IsClear(); ++i)
        if (itemData(i).value<Variant>() == FEditValue)
            found = i;
    setCurrentIndex(found);
}

TcxCustomLookupComboBox::~TcxCustomLookupComboBox() = default;

void TcxCustomLookupComboBox::keyPressEvent(QKeyEvent* event)
{
    // An empty ClearKey turns clearing by keyboard off.
    if (!FProperties.ClearKey.isEmpty() && QKeySequence(event->keyCombination()) == FProperties.ClearKey) {
        SetEditValue(Variant::Null());
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}
