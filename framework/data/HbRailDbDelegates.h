#pragma once
// Field delegates that show and check railway numbers in grids and
// reports: a wagon number in its layout, an NHM code in its groups, a
// station number padded with its check digit apart, and a check that marks
// a wrong wagon number in another field.
//
// Ownership: as every delegate, owned by the field information that holds it.

#include "framework/HbTrainUtils.h"
#include "framework/data/HbDBUtils.h"

class THbFieldGetTextFormatTruckNumber : public THbFieldGetTextDelegate {
    HB_CLASS(THbFieldGetTextFormatTruckNumber, THbFieldGetTextDelegate)
public:
    // Display and edit text alike: the wagon number in the layout.
    void GetText(TField* sender, QString& text, bool displayText) override;
    TTruckNumKind Kind() const { return FKind; }
    void SetKind(TTruckNumKind v) { FKind = v; }
    const QString& UserFormat() const { return FUserFormat; }
    void SetUserFormat(const QString& v) { FUserFormat = v; }
    bool ClearText() const { return FClearText; }
    void SetClearText(bool v) { FClearText = v; }

private:
    TTruckNumKind FKind = nkPKP;
    QString FUserFormat;
    bool FClearText = true;
};

// On a change of its field: unless ConditionExpr (over the field's data
// set) is false, FieldNameResult becomes 1 for a 12-digit wagon number with
// a wrong check digit, else 0.
class THbFieldValidateTruckNumberToField : public THbFieldValidateDelegate {
    HB_CLASS(THbFieldValidateTruckNumberToField, THbFieldValidateDelegate)
public:
    void Notify(TField* sender) override;
    const QString& ConditionExpr() const { return FConditionExpr; }
    void SetConditionExpr(const QString& v) { FConditionExpr = v; }
    const QString& FieldNameResult() const { return FFieldNameResult; }
    void SetFieldNameResult(const QString& v) { FFieldNameResult = v; }

private:
    QString FConditionExpr;
    QString FFieldNameResult;
};

// Display text with a space after the 4th and the 6th digit; edit text as stored.
class THbFieldGetTextFormatNHMNumber : public THbFieldGetTextDelegate {
    HB_CLASS(THbFieldGetTextFormatNHMNumber, THbFieldGetTextDelegate)
public:
    void GetText(TField* sender, QString& text, bool displayText) override;
};

// Display text left-padded with "0" to RequiredLength and, once that long,
// "-" before the last character (12345 at 6 shows as 01234-5); edit text as
// stored.
class THbFieldGetTextRailFillNumber : public THbFieldGetTextDelegate {
    HB_CLASS(THbFieldGetTextRailFillNumber, THbFieldGetTextDelegate)
public:
    explicit THbFieldGetTextRailFillNumber(int ARequiredLength = 0) : FRequiredLength(ARequiredLength) {}
    void GetText(TField* sender, QString& text, bool displayText) override;
    int RequiredLength() const { return FRequiredLength; }
    void SetRequiredLength(int v) { FRequiredLength = v; }

private:
    int FRequiredLength;
};

// The properties, and the class lists of the get-text and validate delegates.
void RegisterHbRailDbDelegatesTypes();
void UnregisterHbRailDbDelegatesTypes();
