/*
 * Edits that keep a value beside the text they show. In the date and currency edits typed text
 * replaces the value only when it converts, while the setters write the text from the value. Both
 * directions pass through textChanged, so the currency edit raises FSetting to ignore its own
 * writes. The radio group and the button edit turn signals of their children into one callback
 * each.
 */
#include "framework/ui/cxEdits.h"
#include "framework/ui/HbControlEvents.h"
#include "platform/rtl/Format.h"
#include <QAction>
#include <QCalendarWidget>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

// ---------------------------------------------------------------- date edit

TcxDateEdit::TcxDateEdit(QWidget* parent) : QLineEdit(parent)
{
    QAction* drop = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    drop->setToolTip(QStringLiteral("Kalendarz"));
    connect(drop, &QAction::triggered, this, &TcxDateEdit::DropDown);
    // Runs for typed text and for SetDate's own setText alike. A half-typed date matches neither
    // branch, so FDate keeps the last date.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        TDateTime d;
        if (text.trimmed().isEmpty())
            FDate = TDateTime(0);
        else if (TextToDate(text, d))
            FDate = d;
    });
}

bool TcxDateEdit::TextToDate(const QString& text, TDateTime& value) const
{
    const QString t = text.trimmed();
    return !t.isEmpty() && TryStrToDate(t, value, FormatSettings());
}

TDateTime TcxDateEdit::Date() const { return FDate; }

void TcxDateEdit::SetDate(TDateTime value)
{
    FDate = value;
    const QString text = double(value) == 0 ? QString() : FormatDateTime(FormatSettings().ShortDateFormat, value);
    // Setting the text triggers the textChanged handler, which reads it back into FDate; an equal
    // text skips that round.
    if (text != this->text())
        setText(text);
}

TDateTime TcxDateEdit::CurrentDate() const
{
    TDateTime d;
    // Differs from Date() for a broken text: this gives 0, Date() the last date held.
    return TextToDate(text(), d) ? d : TDateTime(0);
}

void TcxDateEdit::DropDown()
{
    // Created at the first opening and reused afterwards. As a popup it is a window of its own,
    // which is why it is moved in global coordinates.
    if (!FCalendar) {
        FCalendar = new QCalendarWidget(this);
        FCalendar->setWindowFlags(Qt::Popup);
        connect(FCalendar, &QCalendarWidget::clicked, this, &TcxDateEdit::CloseUp);
        connect(FCalendar, &QCalendarWidget::activated, this, &TcxDateEdit::CloseUp);
    }
    // An empty edit opens at today, but its date stays 0 until a day is chosen.
    const QDate current = double(Date()) == 0 ? QDate::currentDate() : DateTimeToQDate(Date());
    FCalendar->setSelectedDate(current);
    FCalendar->move(mapToGlobal(QPoint(0, height())));
    FCalendar->show();
}

void TcxDateEdit::CloseUp(const QDate& date)
{
    if (FCalendar)
        FCalendar->hide();
    // The date is stored before the callback, so OnCloseUp already reads the new one.
    SetDate(QDateToDateTime(date));
    if (OnCloseUp)
        OnCloseUp(this);
}

// ---------------------------------------------------------------- currency edit

TcxCurrencyEdit::TcxCurrencyEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight);
    connect(this, &QLineEdit::textChanged, this, [this] { TextEdited(); });
}

void TcxCurrencyEdit::TextEdited()
{
    // Text written by ShowValue must not be read back: 1.2345 shown as 1.23 would otherwise become
    // the value.
    if (FSetting)
        return;
    const QString t = text().trimmed();
    Currency c;
    Variant v;
    if (t.isEmpty())
        v = Variant::Null();
    else if (TryStrToCurr(t, c))
        v = Variant(c);
    else
        return;  // not a number (yet): the value stays
    // Bounds apply once either is non-zero, and an empty text passes as Null. With a range of 10
    // to 100, typing 50 first gives 5, which is refused and keeps the old value; 50 is then
    // accepted.
    if ((FMaxValue != 0 || FMinValue != 0) && !v.IsNull()) {
        const double d = v.ToCurrency().ToDouble();
        if (d > FMaxValue || d < FMinValue)
            return;  // outside the range: the value stays
    }
    if (v == FEditValue)
        return;
    FEditValue = v;
    if (OnEditValueChanged)
        OnEditValueChanged(this);
}

void TcxCurrencyEdit::SetEditValue(const Variant& value)
{
    // Converting first means the comparison below is between Nulls and Currency values. The range
    // is not applied here, only to typed text.
    const Variant v = value.IsClear() ? Variant::Null() : Variant(value.ToCurrency());
    const bool changed = !(v == FEditValue);
    FEditValue = v;
    FSetting = true;
    ShowValue();
    FSetting = false;
    if (changed && OnEditValueChanged)
        OnEditValueChanged(this);
}

void TcxCurrencyEdit::ShowValue()
{
    // The earlier state is restored, not simply cleared, because SetEditValue calls this with the
    // flag already raised.
    const bool setting = FSetting;
    FSetting = true;
    setText(FEditValue.IsNull() ? QString()
                                : FormatCurr(hasFocus() ? QStringLiteral("0.00") : FDisplayFormat, FEditValue.ToCurrency()));
    FSetting = setting;
}

void TcxCurrencyEdit::SetDisplayFormat(const QString& value)
{
    FDisplayFormat = value.isEmpty() ? QStringLiteral("0.00") : value;
    ShowValue();
}

void TcxCurrencyEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    ShowValue();
}

void TcxCurrencyEdit::focusOutEvent(QFocusEvent* event)
{
    // The base class goes first, then the text is rebuilt from the stored value. Text that was
    // refused while typing, such as letters or an amount out of range, disappears here.
    QLineEdit::focusOutEvent(event);
    ShowValue();
}

void TcxCurrencyEdit::SetRange(double maxValue, double minValue)
{
    // Only stores the bounds; the present value is not checked against them.
    FMaxValue = maxValue;
    FMinValue = minValue;
}

// ---------------------------------------------------------------- radio group

TcxRadioGroup::TcxRadioGroup(QWidget* parent) : QGroupBox(parent) { new QVBoxLayout(this); }

void TcxRadioGroup::SetItems(const QStringList& captions)
{
    // Deleting the buttons also takes them out of the layout. The choice is lost with them, so
    // ItemIndex is -1 until one is set again.
    qDeleteAll(FButtons);
    FButtons.clear();
    for (const QString& caption : captions) {
        auto* b = new QRadioButton(caption, this);
        layout()->addWidget(b);
        // a click on any item is the group's click
        connect(b, &QRadioButton::clicked, this, [this] {
            // Looked up at each click, so a handler attached after SetItems is found too. Choosing
            // through SetItemIndex does not come here, as setChecked emits no clicked signal.
            if (THbControlEvents* e = THbControlEvents::Find(this))
                if (e->OnClick)
                    e->OnClick(this);
        });
        FButtons.append(b);
    }
}

int TcxRadioGroup::ItemIndex() const
{
    for (int i = 0; i < FButtons.size(); ++i)
        if (FButtons[i]->isChecked())
            return i;
    return -1;
}

void TcxRadioGroup::SetItemIndex(int index)
{
    // An index outside the list, not only -1, falls through and clears the choice.
    if (index >= 0 && index < FButtons.size()) {
        FButtons[index]->setChecked(true);
        return;
    }
    // none chosen: exclusive buttons must let go one by one
    for (QRadioButton* b : FButtons) {
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
}

// ---------------------------------------------------------------- button edit

TcxButtonEdit::TcxButtonEdit(QWidget* parent) : QLineEdit(parent) {}

int TcxButtonEdit::AddButton(const QString& text, const QIcon& icon)
{
    QAction* a = addAction(icon.isNull() ? style()->standardIcon(QStyle::SP_FileDialogContentsView) : icon,
                           QLineEdit::TrailingPosition);
    a->setToolTip(text);
    // Taken before the append, so the first button gets 0. The list only grows, so the index
    // captured below stays valid.
    const int index = int(FButtons.size());
    FButtons.append(a);
    connect(a, &QAction::triggered, this, [this, index] {
        if (OnButtonClick)
            OnButtonClick(this, index);
    });
    return index;
}
