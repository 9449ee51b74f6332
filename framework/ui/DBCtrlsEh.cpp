/*
 * Implements a lookup combo box and two line edits that convert between shown text and Variant
 * values. The combo reads its rows straight from the list source's data set: RefreshList copies
 * them into the drop-down with their keys, and a user's choice goes through SetKeyValue, which
 * looks the text up again. RefreshList does not run by itself when the source or its data change,
 * so callers run it after setting the source and the fields. The edits keep no value of their own;
 * Value parses the current text each time.
 */
#include "framework/ui/DBCtrlsEh.h"
#include <QKeyEvent>

TCustomDBLookupComboboxEh::TCustomDBLookupComboboxEh(QWidget* parent)
    : QComboBox(parent), FComponents(std::make_unique<TComponent>())
{
    // Qt emits activated for a user's choice and not for setCurrentIndex, so RefreshList can
    // select a row without coming back into SetKeyValue.
    connect(this, &QComboBox::activated, this, [this](int index) { SetKeyValue(itemData(index).value<Variant>()); });
}

TCustomDBLookupComboboxEh::~TCustomDBLookupComboboxEh() { OnFreeNotify(); }

QString TCustomDBLookupComboboxEh::ListText(TDataSet* ds, int row) const
{
    QStringList parts;
    // Names without a matching field are skipped. "Code; Name" gives both texts with one space
    // between them, the blank after ";" being trimmed.
    for (const QString& name : FListField.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (TField* f = ds->FindField(name.trimmed()))
            parts << ds->RowDisplayText(row, f);
    return parts.join(QLatin1Char(' '));
}

void TCustomDBLookupComboboxEh::RefreshList()
{
    clear();
    // Added before the data set is checked, so the clearing row is there even with a closed or
    // missing source.
    if (FDropDownBox.SpecRow.Visible)
        addItem(FDropDownBox.SpecRow.CellText, QVariant::fromValue(Variant::Null()));
    TDataSet* ds = FListSource ? FListSource->DataSet() : nullptr;
    if (!ds || !ds->Active())
        return;
    TField* key = ds->FindField(FKeyField);
    for (int row = 0; row < ds->RecordCount(); ++row) {
        // Without a key field the rows are still listed, but each carries an empty Variant, so
        // choosing one clears the value.
        const Variant value = key ? ds->RowValue(row, key) : Variant();
        addItem(ListText(ds, row), QVariant::fromValue(value));
        if (key && value == FKeyValue && !FKeyValue.IsClear())
            setCurrentIndex(count() - 1);
    }
}

void TCustomDBLookupComboboxEh::SetKeyValue(const Variant& value)
{
    // The key is stored even when no row has it or the data set is closed; only the text stays
    // empty then.
    FKeyValue = value;
    TDataSet* ds = FListSource ? FListSource->DataSet() : nullptr;
    QString text;
    if (ds && ds->Active() && !value.IsClear())
        if (TField* key = ds->FindField(FKeyField))
            for (int row = 0; row < ds->RecordCount(); ++row)
                if (ds->RowValue(row, key) == value) {
                    text = ListText(ds, row);
                    break;
                }
    // setEditText works on an editable box only, so a box without an edit gets the text as its
    // placeholder.
    setEditText(text);
    if (!isEditable())
        setPlaceholderText(text);
}

void TCustomDBLookupComboboxEh::keyPressEvent(QKeyEvent* event)
{
    uint16_t key = vcl::VirtualKeyOf(event);
    const vcl::TShiftState shift = vcl::ShiftStateOf(event);
    // A key of 0 is not offered to the handler, because 0 afterwards means that the handler
    // swallowed it.
    if (key && OnKeyDown) {
        OnKeyDown(this, key, shift);
        if (key == 0) {
            event->accept();
            return;
        }
    }
    // Taken from the event, so a handler that changes key to another code affects the Alt+Delete
    // test below but not this shortcut.
    const QKeySequence pressed(event->keyCombination());
    if (FDropDownBox.SpecRow.Visible && !FDropDownBox.SpecRow.ShortCut.isEmpty() &&
        pressed == FDropDownBox.SpecRow.ShortCut) {
        SetKeyValue(Variant::Null());
        event->accept();
        return;
    }
    // The shift state must be Alt alone; Ctrl+Alt+Delete goes on to the combo.
    if (key == vcl::VK_DELETE && shift == vcl::TShiftState{vcl::ssAlt}) {
        SetKeyValue(Variant::Null());
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

bool TCustomDBDateTimeEditEh::TextToValue(const QString& text, TDateTime& value) const
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    TFormatSettings fs = FormatSettings();
    QString dateFormat = FEditFormat, timeFormat;
    if (FKind == dtkTimeEh) {
        timeFormat = FEditFormat;
        dateFormat.clear();
    } else if (FKind == dtkDateTimeEh) {
        // "dd.mm.yyyy hh:nn" splits at 10 into "dd.mm.yyyy" and "hh:nn". Without a space the whole
        // format is taken for the date and the time keeps the global settings.
        const int space = FEditFormat.indexOf(QLatin1Char(' '));
        if (space >= 0) {
            dateFormat = FEditFormat.left(space);
            timeFormat = FEditFormat.mid(space + 1).trimmed();
        }
    }
    // The separators are the format's own; "/" and ":" stand for the format
    // settings' ones, as FormatDateTime shows them.
    auto separator = [](const QString& format, QChar fallback) {
        // The first character that is not a letter decides: "dd.mm.yyyy" gives ".", while "hh:nn"
        // gives the settings' time separator.
        for (QChar c : format)
            if (!c.isLetter())
                return c == QLatin1Char('/') || c == QLatin1Char(':') ? fallback : c;
        return fallback;
    };
    if (!dateFormat.isEmpty()) {
        fs.ShortDateFormat = dateFormat;
        fs.DateSeparator = separator(dateFormat, fs.DateSeparator);
    }
    if (!timeFormat.isEmpty()) {
        // Both time formats are set, so the parser meets the edit's format whichever of them it
        // reads.
        fs.ShortTimeFormat = fs.LongTimeFormat = timeFormat;
        fs.TimeSeparator = separator(timeFormat, fs.TimeSeparator);
    }
    switch (FKind) {
    case dtkDateEh: return TryStrToDate(t, value, fs);
    case dtkTimeEh: return TryStrToTime(t, value, fs);
    case dtkDateTimeEh: return TryStrToDateTime(t, value, fs);
    }
    return false;
}

QString TCustomDBDateTimeEditEh::EffectiveFormat() const
{
    if (!FEditFormat.isEmpty())
        return FEditFormat;
    const TFormatSettings& fs = FormatSettings();
    switch (FKind) {
    case dtkDateEh: return fs.ShortDateFormat;
    case dtkTimeEh: return fs.ShortTimeFormat;
    case dtkDateTimeEh: return fs.ShortDateFormat + QLatin1Char(' ') + fs.ShortTimeFormat;
    }
    return fs.ShortDateFormat;
}

Variant TCustomDBDateTimeEditEh::Value() const
{
    TDateTime v;
    return TextToValue(text(), v) ? Variant(v) : Variant::Null();
}

void TCustomDBDateTimeEditEh::SetValue(const Variant& value)
{
    const QString t = value.IsClear() ? QString() : FormatDateTime(EffectiveFormat(), value.ToDateTime());
    // Setting an equal text would still move the cursor, so it is skipped.
    if (t != text())
        setText(t);
}

// ---------------------------------------------------------------- number edit

TDBNumberEditEh::TDBNumberEditEh(QWidget* parent) : QLineEdit(parent) { setAlignment(Qt::AlignRight); }

Variant TDBNumberEditEh::Value() const
{
    double v = 0;
    // replace changes t in place, so the third try works on the second's result. Where the comma
    // is the decimal separator, "1.5" passes as "1,5" on the second try; where it is the point,
    // "1,5" passes on the third.
    QString t = text().trimmed();
    if (t.isEmpty())
        return Variant::Null();
    // either separator is taken
    if (!TryStrToFloat(t, v) && !TryStrToFloat(t.replace(QLatin1Char('.'), QLatin1Char(',')), v) &&
        !TryStrToFloat(t.replace(QLatin1Char(','), QLatin1Char('.')), v))
        return Variant::Null();
    return Variant(v);
}

void TDBNumberEditEh::SetValue(const Variant& value)
{
    QString t;
    if (!value.IsClear()) {
        const double v = value.ToDouble();
        t = FDecimalPlaces >= 0 ? FloatToStrF(v, ffFixed, 15, FDecimalPlaces) : FloatToStr(v);
    }
    if (t != text())
        setText(t);
}

void TDBNumberEditEh::focusOutEvent(QFocusEvent* event)
{
    const Variant v = Value();
    // Equal limits, as in the initial 0 and 0, mean no limits. With 1 and 10, a typed 12 becomes
    // 10. This comes before the base call, which emits editingFinished, so listeners read the
    // corrected value.
    if (!v.IsNull() && FMinValue != FMaxValue) {
        const double d = v.ToDouble();
        if (d < FMinValue)
            SetValue(Variant(FMinValue));
        else if (d > FMaxValue)
            SetValue(Variant(FMaxValue));
    }
    QLineEdit::focusOutEvent(event);
}
