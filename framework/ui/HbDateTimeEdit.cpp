/*
 * Keeps a date edit's error mark and its last valid value in step with the text. Every text
 * change, whether typed, cleared or set by Today, goes through TextChanged, which stores a valid
 * value or shows the mark. When the focus leaves, an invalid text is replaced by the stored value
 * if only valid dates are allowed.
 */
#include "framework/ui/HbDateTimeEdit.h"

#include "framework/ui/HbDbCtrlsEh.h"
#include "platform/rtl/DateTime.h"

#include <QAction>
#include <QApplication>
#include <QStyle>

THbDateTimeEdit::THbDateTimeEdit(QWidget* AParent) : TCustomDBDateTimeEditEh(AParent)
{
    FError = addAction(style()->standardIcon(QStyle::SP_MessageBoxWarning), QLineEdit::LeadingPosition);
    FError->setObjectName(QStringLiteral("actError"));
    FError->setToolTip(QStringLiteral("Nieprawidłowa data"));
    FError->setVisible(false);
    FClear = addAction(style()->standardIcon(QStyle::SP_DialogDiscardButton), QLineEdit::TrailingPosition);
    FClear->setObjectName(QStringLiteral("actClear"));
    FClear->setToolTip(QStringLiteral("Wyczyść"));
    connect(FClear, &QAction::triggered, this, [this] {
        clear();
        // Forgets the earlier date, so leaving the edit can't bring it back.
        FLastValid = Variant::Null();
    });
    FToday = addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QLineEdit::TrailingPosition);
    FToday->setObjectName(QStringLiteral("actToday"));
    FToday->setToolTip(QStringLiteral("Dziś"));
    connect(FToday, &QAction::triggered, this, &THbDateTimeEdit::Today);
    connect(this, &QLineEdit::textChanged, this, &THbDateTimeEdit::TextChanged);
}

bool THbDateTimeEdit::Invalid() const { return !text().trimmed().isEmpty() && !DateTimeEditTextIsValid(this); }

bool THbDateTimeEdit::ErrorShown() const { return FError->isVisible(); }

void THbDateTimeEdit::Today()
{
    const TDateTime d = Kind() == dtkDateEh ? DateOf(Now()) : Now();
    SetValue(Variant(d));
}

void THbDateTimeEdit::TextChanged()
{
    if (FEmptying)
        return;
    const Variant v = Value();
    // the zero date is no date: the edit shows it empty at once
    if (!v.IsClear() && v.ToDateTime().Value == 0.0) {
        // clear emits textChanged at once and re-enters this method; the flag makes that inner
        // call return, so the stored value and the mark are set here.
        FEmptying = true;
        clear();
        FEmptying = false;
        FLastValid = Variant::Null();
        FError->setVisible(false);
        return;
    }
    const bool bad = Invalid();
    FError->setVisible(bad);
    // An invalid text, such as a half-typed date, leaves the previous valid value for
    // focusOutEvent to restore.
    if (!bad)
        FLastValid = v;
}

void THbDateTimeEdit::focusOutEvent(QFocusEvent* AEvent)
{
    // Done before the inherited handler, so that it already finds the restored value.
    if (FOnlyValid && Invalid())
        SetValue(FLastValid);
    TCustomDBDateTimeEditEh::focusOutEvent(AEvent);
}
