#pragma once
// Stand-ins of the desktop component suite's edits that dialogs bind to
// their view-models: the date edit (with its drop-down calendar), the
// currency edit, the radio group and the button edit.
//
// Ownership: each edit is a Qt widget owned by its parent; the drop-down
// calendar and the buttons are its children.

#include "framework/ui/HbVclTypes.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Variant.h"
#include <QAction>
#include <QCalendarWidget>
#include <QGroupBox>
#include <QIcon>
#include <functional>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>

class QRadioButton;

// A date typed as text in the format settings' short date format, or
// chosen from the drop-down calendar.
class TcxDateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TcxDateEdit(QWidget* parent = nullptr);

    // The edit's date: the text's when the text is a date, 0 when the text
    // is empty, otherwise the last date it held.
    TDateTime Date() const;
    // 0 gives an empty text.
    void SetDate(TDateTime value);
    // The date the text gives now; 0 when it gives none.
    TDateTime CurrentDate() const;
    // The edit's own conversion of a text (empty and broken texts: false).
    bool TextToDate(const QString& text, TDateTime& value) const;

    // Opens the calendar at the edit's date.
    void DropDown();
    QCalendarWidget* Calendar() const { return FCalendar; }

    // After a date was chosen in the calendar.
    vcl::TNotifyEvent OnCloseUp;

private:
    void CloseUp(const class QDate& date);
    TDateTime FDate{0.0};
    QPointer<QCalendarWidget> FCalendar;
};

// An amount of money; an empty text is a Null value.
class TcxCurrencyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TcxCurrencyEdit(QWidget* parent = nullptr);

    // Null or a Currency.
    const Variant& EditValue() const { return FEditValue; }
    void SetEditValue(const Variant& value);

    // The amounts a user may type (both 0: any); a typed amount outside
    // keeps the value before it.
    double MaxValue() const { return FMaxValue; }
    double MinValue() const { return FMinValue; }
    void SetRange(double maxValue, double minValue);
    // The format the value shows in while the edit has no focus ("0.00" by
    // default; sections and a thousands separator as the format routines
    // take them); while the user edits it shows as "0.00".
    const QString& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& value);

    // After the value changed (typed or set).
    vcl::TNotifyEvent OnEditValueChanged;

private:
    void TextEdited();
    Variant FEditValue = Variant::Null();
    bool FSetting = false;
    double FMaxValue = 0, FMinValue = 0;
    QString FDisplayFormat = QStringLiteral("0.00");

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ShowValue();
};

// One choice of several captions; ItemIndex -1 when none is chosen.
class TcxRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TcxRadioGroup(QWidget* parent = nullptr);

    void SetItems(const QStringList& captions);
    int ItemCount() const { return int(FButtons.size()); }
    QRadioButton* Button(int index) const { return FButtons.value(index); }
    int ItemIndex() const;
    void SetItemIndex(int index);

private:
    QList<QRadioButton*> FButtons;
};

// An edit with buttons at its right end.
class TcxButtonEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TcxButtonEdit(QWidget* parent = nullptr);

    // A button showing `text` as its tool tip (and the icon when given); its
    // index, in the order added.
    int AddButton(const QString& text, const QIcon& icon = QIcon());
    int ButtonCount() const { return int(FButtons.size()); }
    QAction* Button(int index) const { return FButtons.value(index); }

    // The index of the button pressed.
    std::function<void(QObject* sender, int buttonIndex)> OnButtonClick;

private:
    QList<QAction*> FButtons;
};
