#pragma once
// The date-time edit the section forms use: it can be empty, has a clear
// and a today button, shows an error mark while its text is no valid date
// in its format, and empties itself when it is given the zero date (an
// unset date of the model never shows as 1899-12-30).
//
// Ownership: a widget; its two button actions and the error mark are its
// children.

#include "framework/ui/DBCtrlsEh.h"

class QAction;

class THbDateTimeEdit : public TCustomDBDateTimeEditEh {
    Q_OBJECT
public:
    explicit THbDateTimeEdit(QWidget* AParent = nullptr);

    QAction* ClearAction() const { return FClear; }
    QAction* TodayAction() const { return FToday; }
    // The text is neither empty nor a valid date of the edit's format.
    bool Invalid() const;
    // The error mark is shown (after an invalid entry).
    bool ErrorShown() const;
    // Today (with the time of now for a date-and-time edit) into the edit.
    void Today();
    // A text that gives no value is kept away from the bound object: when the
    // edit is left, it goes back to the last valid value.
    void SetOnlyValidDates(bool AValue) { FOnlyValid = AValue; }

protected:
    void focusOutEvent(QFocusEvent* AEvent) override;

private:
    void TextChanged();
    QAction* FClear = nullptr;
    QAction* FToday = nullptr;
    QAction* FError = nullptr;
    Variant FLastValid;
    bool FOnlyValid = true;
    bool FEmptying = false;
};
