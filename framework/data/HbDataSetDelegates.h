/*
 * Holds configurable objects that plug into dataset and field events to produce a field's shown
 * text, store typed text, supply default values, answer changes and filter rows. The dataset or
 * field layer calls an object through the one virtual method of its kind (Execute, Notify, GetText
 * or SetText), and the object works from settings stored through plain setters. A second layer
 * splits a reaction in two: a condition answers yes or no for a dataset, and an executor acts on
 * it. THbCorrectParts joins such a pair for one change delegate and one set-text delegate, while
 * the row filter uses a condition alone. Group delegates stand in the place of a single delegate
 * and keep a collection of others.
 */
#pragma once
// Ready-made delegates that a field description or a controller can name:
// the method delegate, the change and set-text groups and their items.

#include "framework/HbCoreIntf.h"
#include "framework/HbDateUtils.h"
#include "framework/data/HbDBUtils.h"

// Adapts a callable to the delegate interface, so code that expects a delegate object can be given
// a plain function or lambda.
class THbDataSetNotifyMethodDelegate : public THbDataSetNotifyDelegate {
    // The macro takes the class and its direct base, so changing the base in the declaration means
    // repeating the change here.
    HB_CLASS(THbDataSetNotifyMethodDelegate, THbDataSetNotifyDelegate)
public:
    THbDataSetNotifyMethodDelegate() = default;
    // The callable arrives by value and is moved into the field, so whatever it captures lives as
    // long as this delegate. Captured pointers must stay valid for that time.
    explicit THbDataSetNotifyMethodDelegate(THbDataSetNotifyProc method) : FMethod(std::move(method)) {}
    void Execute(TDataSet* dataSet) override
    {
        // A default-made delegate has no callable, and the test turns the event into a no-op
        // instead of an invalid call.
        if (FMethod) FMethod(dataSet);
    }

protected:
    // This object is the source and dest the receiver, hence const: the direction is the reverse
    // of an assignment operator.
    void AssignTo(TPersistent* dest) const override;

private:
    THbDataSetNotifyProc FMethod;
};

// Stands where one change delegate is expected and keeps several in an inner collection.
class THbFieldChangeGroupDelegate : public THbFieldChangeDelegate {
    HB_CLASS(THbFieldChangeGroupDelegate, THbFieldChangeDelegate)
public:
    THbFieldChangeGroupDelegate();
    explicit THbFieldChangeGroupDelegate(const QList<THbFieldNotifyDelegate*>& items);
    // Takes counted interface references, while the overload above takes raw object pointers. The
    // element type of the list selects the constructor.
    explicit THbFieldChangeGroupDelegate(const QList<IPtr<IHbFieldNotify>>& items);
    ~THbFieldChangeGroupDelegate() override;
    void Notify(TField* sender) override;
    // Appends an item that takes the delegate over.
    void Add(THbFieldChangeDelegate* delegate);
    // Hands out the inner collection itself, not a copy, so edits made through the pointer change
    // this group. The pointer must not be kept beyond the group's life.
    THbFieldNotifyDelegateCollection* Group() const { return FGroup; }
    // The value is const, so the caller's collection serves as a source to read and is not given
    // up to the group.
    void SetGroup(const THbFieldNotifyDelegateCollection* value);

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    // Has no initialiser, so every constructor must set it before Notify or Group can be used. A
    // new constructor has to do the same.
    THbFieldNotifyDelegateCollection* FGroup;
};

class THbFieldSetTextDelegateItem : public THbDelegateItem<THbFieldSetTextDelegate> {
    // The base fits in one macro argument because it has a single template parameter. A comma
    // between template arguments would split it into two macro arguments.
    HB_CLASS(THbFieldSetTextDelegateItem, THbDelegateItem<THbFieldSetTextDelegate>)
public:
    // Takes the same arguments as the delegate's SetText, so a call can go from the collection to
    // an item without repacking.
    void Execute(TField* field, const QString& text);
};

class THbFieldSetTextDelegateCollection : public THbCollectionGeneric<THbFieldSetTextDelegateItem> {
    HB_CLASS(THbFieldSetTextDelegateCollection, THbCollectionGeneric<THbFieldSetTextDelegateItem>)
public:
    using THbCollectionGeneric<THbFieldSetTextDelegateItem>::THbCollectionGeneric;
    // Every delegate gets its own copy of the text.
    void Execute(TField* field, const QString& text);
};

// The set-text counterpart of the change group: one SetText slot on a field can serve a whole
// collection of delegates.
class THbFieldSetTextGroupDelegate : public THbFieldSetTextDelegate {
    HB_CLASS(THbFieldSetTextGroupDelegate, THbFieldSetTextDelegate)
public:
    THbFieldSetTextGroupDelegate();
    ~THbFieldSetTextGroupDelegate() override;
    void SetText(TField* sender, const QString& text) override;
    THbFieldSetTextDelegateCollection* Group() const { return FGroup; }
    void SetGroup(const THbFieldSetTextDelegateCollection* value);

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    // Like the change group's field, this has no initialiser and depends on the constructor to set
    // it.
    THbFieldSetTextDelegateCollection* FGroup;
};

// Being inline, the constant is one object for the whole program although many units include the
// header.
inline const QString HB_DATASET_CONDITION_DELEGATE_ID = QStringLiteral("HB_DATASET_CONDITION_DELEGATE_ID");
inline const QString HB_DATASET_EXECUTOR_DELEGATE_ID = QStringLiteral("HB_DATASET_EXECUTOR_DELEGATE_ID");

// ================================================================ text delegates

enum THbGetTextBooleanValue { tbvBoth, tbvTrueOnly, tbvFalseOnly };
enum TNumericFormatKind { nfkFloat, nfkCurrency };
// nmkNone comes first and is the starting value of both modifying delegates, so an object that has
// not been set up names no operation.
enum TNumericModifierConstKind { nmkNone, nmkAdd, nmkSub, nmkMul, nmkDiv };
enum THbCharsCaseKind { cckAsIs, cckUpper, cckLower, cckCamel };

// Shows a Boolean kept as an integer (> 0 is true) by two texts.
class THbFieldGetTextBooleanDelegate : public THbFieldGetTextDelegate {
    HB_CLASS(THbFieldGetTextBooleanDelegate, THbFieldGetTextDelegate)
public:
    // The data layer's texts, "True" and "False".
    THbFieldGetTextBooleanDelegate();
    // The false text comes before the true text. Both are strings, so swapped arguments compile
    // silently: with ("No", "Yes", false) a stored 1 counts as true and belongs to "Yes".
    THbFieldGetTextBooleanDelegate(const QString& textFalse, const QString& textTrue, bool displayTextOnly);
    THbFieldGetTextBooleanDelegate(THbGetTextBooleanValue showValues, bool displayTextOnly);
    // The result goes back through the text reference. displayText tells text meant for showing
    // from text meant for editing, which is the distinction FDisplayTextOnly refers to.
    void GetText(TField* sender, QString& text, bool displayText) override;

    bool DisplayTextOnly() const { return FDisplayTextOnly; }
    void SetDisplayTextOnly(bool v) { FDisplayTextOnly = v; }
    THbGetTextBooleanValue ShowValues() const { return FShowValues; }
    void SetShowValues(THbGetTextBooleanValue v) { FShowValues = v; }
    const QString& TextTrue() const { return FTextTrue; }
    void SetTextTrue(const QString& v) { FTextTrue = v; }
    const QString& TextFalse() const { return FTextFalse; }
    void SetTextFalse(const QString& v) { FTextFalse = v; }

protected:
    // Virtual so that a subclass can change what counts as true without rewriting GetText. By the
    // rule of the class, 1 and 5 are true while 0 and -1 are false.
    virtual bool IsTrueValue(TField* sender) const;
    void AssignTo(TPersistent* dest) const override;

    bool FDisplayTextOnly = false;
    THbGetTextBooleanValue FShowValues = tbvBoth;
    QString FTextTrue, FTextFalse;
};

// The texts come from its TextTrue and TextFalse (empty by default).
class THbFieldGetTextBooleanDefDelegate : public THbFieldGetTextBooleanDelegate {
    HB_CLASS(THbFieldGetTextBooleanDefDelegate, THbFieldGetTextBooleanDelegate)
public:
    THbFieldGetTextBooleanDefDelegate();
    // Passes the arguments on in the same order, false text first.
    THbFieldGetTextBooleanDefDelegate(const QString& textFalse, const QString& textTrue, bool displayTextOnly)
        : THbFieldGetTextBooleanDelegate(textFalse, textTrue, displayTextOnly)
    {
    }
    THbFieldGetTextBooleanDefDelegate(THbGetTextBooleanValue showValues, bool displayTextOnly);
};

// Shared base of the two modifying delegates. It has no GetText of its own: subclasses compute a
// number and turn it into text with the FormatValue that matches its type.
class THbFieldGetTextNumericDelegate : public THbFieldGetTextDelegate {
    HB_CLASS(THbFieldGetTextNumericDelegate, THbFieldGetTextDelegate)
public:
    THbFieldGetTextNumericDelegate() = default;
    THbFieldGetTextNumericDelegate(const QString& displayFormat, TNumericFormatKind formatKind)
        : FDisplayFormat(displayFormat), FFormatKind(formatKind)
    {
    }
    const QString& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& v) { FDisplayFormat = v; }
    TNumericFormatKind FormatKind() const { return FFormatKind; }
    void SetFormatKind(TNumericFormatKind v) { FFormatKind = v; }

protected:
    // The overload is chosen by the static type of the argument. A Currency value therefore stays
    // fixed-point on its way in and is not passed as a double.
    QString FormatValue(Currency c) const;
    QString FormatValue(double x) const;
    void AssignTo(TPersistent* dest) const override;

    QString FDisplayFormat;
    TNumericFormatKind FFormatKind = nfkFloat;
};

class THbFieldGetTextModifyFloatConstDelegate : public THbFieldGetTextNumericDelegate {
    HB_CLASS(THbFieldGetTextModifyFloatConstDelegate, THbFieldGetTextNumericDelegate)
public:
    THbFieldGetTextModifyFloatConstDelegate() = default;
    // Pins the format kind to nfkFloat, which is why the kind is not a parameter. It can still be
    // changed later through the inherited SetFormatKind.
    THbFieldGetTextModifyFloatConstDelegate(TNumericModifierConstKind modifyKind, double modifyValue,
                                            const QString& displayFormat)
        : THbFieldGetTextNumericDelegate(displayFormat, nfkFloat), FModifyKind(modifyKind), FModifyValue(modifyValue)
    {
    }
    void GetText(TField* sender, QString& text, bool displayText) override;
    TNumericModifierConstKind ModifyKind() const { return FModifyKind; }
    void SetModifyKind(TNumericModifierConstKind v) { FModifyKind = v; }
    double ModifyValue() const { return FModifyValue; }
    void SetModifyValue(double v) { FModifyValue = v; }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    TNumericModifierConstKind FModifyKind = nmkNone;
    // Zero is the companion of nmkNone. When the kind is set to nmkDiv, a divisor has to be set
    // with it.
    double FModifyValue = 0;
};

// Same settings as the float variant, but the arithmetic starts and ends in Currency. It does not
// derive from that variant, so a change to the shared settings has to be made in both classes.
class THbFieldGetTextModifyCurrencyConstDelegate : public THbFieldGetTextNumericDelegate {
    HB_CLASS(THbFieldGetTextModifyCurrencyConstDelegate, THbFieldGetTextNumericDelegate)
public:
    // Leaves the inherited format kind at nfkFloat. A caller that wants nfkCurrency sets it
    // through SetFormatKind.
    THbFieldGetTextModifyCurrencyConstDelegate() = default;
    void GetText(TField* sender, QString& text, bool displayText) override;
    // The value in ten-thousandths after the modification.
    Currency Modified(Currency c) const;
    TNumericModifierConstKind ModifyKind() const { return FModifyKind; }
    void SetModifyKind(TNumericModifierConstKind v) { FModifyKind = v; }
    double ModifyValue() const { return FModifyValue; }
    void SetModifyValue(double v) { FModifyValue = v; }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    TNumericModifierConstKind FModifyKind = nmkNone;
    // Kept as a double although the field value is Currency: a factor such as 0.00005 needs more
    // than four decimals and would be lost in a Currency, whose smallest step is 0.0001.
    double FModifyValue = 0;
};

inline const QString HbIntervalUnitOrderText =
    QStringLiteral("Nieprawidłowa wartość. FormatMinUnit musi być mniejsze lub równe FormatMinUnit.");

// Units of an interval kept as an integer count of ValueUnit; FormatMinUnit
// never exceeds FormatMaxUnit (ERangeError otherwise, the old value kept).
class THbFieldGetTextTimeIntervalBaseDelegate : public THbFieldGetTextDelegate {
    HB_CLASS(THbFieldGetTextTimeIntervalBaseDelegate, THbFieldGetTextDelegate)
public:
    THbFieldGetTextTimeIntervalBaseDelegate() = default;
    THbIntervalUnit FormatMaxUnit() const { return FFormatMaxUnit; }
    // Each setter is checked against the other unit's current value, so the order of calls matters
    // when both move. Going from minute..minute to hour..hour, the maximum must be set first,
    // because a minimum of hour over a maximum of minute is refused. When lowering both, set the
    // minimum first.
    void SetFormatMaxUnit(THbIntervalUnit v);
    THbIntervalUnit FormatMinUnit() const { return FFormatMinUnit; }
    void SetFormatMinUnit(THbIntervalUnit v);
    THbIntervalUnit ValueUnit() const { return FValueUnit; }
    // Takes any unit without a check: the ordering rule binds the two format units only, and the
    // stored unit may lie outside their range.
    void SetValueUnit(THbIntervalUnit v) { FValueUnit = v; }

protected:
    // Writes all three at once and so avoids the ordering problem of the single setters. It checks
    // nothing, so the caller must make sure that the minimum does not exceed the maximum.
    void SetUnits(THbIntervalUnit valueUnit, THbIntervalUnit formatMinUnit, THbIntervalUnit formatMaxUnit)
    {
        FValueUnit = valueUnit;
        FFormatMinUnit = formatMinUnit;
        FFormatMaxUnit = formatMaxUnit;
    }
    void AssignTo(TPersistent* dest) const override;

    // The defaults describe a count of minutes shown in hours and minutes: a stored 90 stands for
    // 1 hour and 30 minutes.
    THbIntervalUnit FFormatMaxUnit = iuHour, FFormatMinUnit = iuMinute, FValueUnit = iuMinute;
};

class THbFieldGetTextTimeIntervalDelegate : public THbFieldGetTextTimeIntervalBaseDelegate {
    HB_CLASS(THbFieldGetTextTimeIntervalDelegate, THbFieldGetTextTimeIntervalBaseDelegate)
public:
    THbFieldGetTextTimeIntervalDelegate() = default;
    // The units come in the order value, minimum, maximum. All three have the same type, so a
    // mix-up compiles unnoticed. The result is a raw pointer, so the type itself does not settle
    // who frees it.
    static THbFieldGetTextTimeIntervalDelegate* CreateNew(THbIntervalUnit valueUnit, THbIntervalUnit formatMinUnit,
                                                          THbIntervalUnit formatMaxUnit, const QString& nullText = {});
    void GetText(TField* sender, QString& text, bool displayText) override;
    const QString& NullText() const { return FNullText; }
    void SetNullText(const QString& v) { FNullText = v; }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    // Empty unless set, so the default settings carry no special wording for a null field.
    QString FNullText;
};

class THbFieldGetTextMultiLinesToSingleLine : public THbFieldGetTextDelegate {
    HB_CLASS(THbFieldGetTextMultiLinesToSingleLine, THbFieldGetTextDelegate)
public:
    THbFieldGetTextMultiLinesToSingleLine() = default;
    explicit THbFieldGetTextMultiLinesToSingleLine(const QString& separator) : FSeparator(separator) {}
    void GetText(TField* sender, QString& text, bool displayText) override;
    const QString& Separator() const { return FSeparator; }
    void SetSeparator(const QString& v) { FSeparator = v; }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    // Starts as one space rather than an empty string, so a default-made object has something to
    // put between lines. The constructor argument replaces it, even when that is empty.
    QString FSeparator = QStringLiteral(" ");
};

class THbFieldSetTextAsStringDelegate : public THbFieldSetTextDelegate {
    HB_CLASS(THbFieldSetTextAsStringDelegate, THbFieldSetTextDelegate)
public:
    // The text is passed on unchanged, so its conversion to the field's type, and any error from
    // that, is left to the field. sender must not be null.
    void SetText(TField* sender, const QString& text) override { sender->SetAsString(text); }
};

// "True" (letter case counts) stores 1, any other text 0.
class THbFieldSetTextBooleanDelegate : public THbFieldSetTextDelegate {
    HB_CLASS(THbFieldSetTextBooleanDelegate, THbFieldSetTextDelegate)
public:
    // Only the exact text "True" gives 1, so "true", "TRUE" and "Yes" all give 0. This matches the
    // default texts of the Boolean get-text delegate, but other texts set there are not recognised
    // here.
    void SetText(TField* sender, const QString& text) override;
};

// The input side of the interval delegate. It shares no base with the display side and keeps its
// own units and null text, so both objects must be given the same settings for shown text to be
// read back as the same number.
class THbFieldSetTextTimeIntervalDelegate : public THbFieldSetTextDelegate {
    HB_CLASS(THbFieldSetTextTimeIntervalDelegate, THbFieldSetTextDelegate)
public:
    void SetText(TField* sender, const QString& text) override;
    const QString& NullText() const { return FNullText; }
    void SetNullText(const QString& v) { FNullText = v; }
    THbIntervalUnit FormatMaxUnit() const { return FFormatMaxUnit; }
    void SetFormatMaxUnit(THbIntervalUnit v);
    THbIntervalUnit FormatMinUnit() const { return FFormatMinUnit; }
    void SetFormatMinUnit(THbIntervalUnit v);
    THbIntervalUnit ValueUnit() const { return FValueUnit; }
    void SetValueUnit(THbIntervalUnit v) { FValueUnit = v; }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString FNullText;
    // Same defaults as on the display side, so two default-made objects agree on minutes as the
    // stored unit.
    THbIntervalUnit FFormatMaxUnit = iuHour, FFormatMinUnit = iuMinute, FValueUnit = iuMinute;
};

class THbFieldSetTextCharsCase : public THbFieldSetTextDelegate {
    HB_CLASS(THbFieldSetTextCharsCase, THbFieldSetTextDelegate)
public:
    THbFieldSetTextCharsCase() = default;
    // Explicit, so a bare enum value does not silently turn into a temporary delegate.
    explicit THbFieldSetTextCharsCase(THbCharsCaseKind charsCase) : FCharsCase(charsCase) {}
    void SetText(TField* sender, const QString& text) override;
    THbCharsCaseKind CharsCase() const { return FCharsCase; }
    void SetCharsCase(THbCharsCaseKind v) { FCharsCase = v; }

private:
    THbCharsCaseKind FCharsCase = cckAsIs;
};

// ================================================================ default values

class THbFieldDefaultValueConst : public THbFieldDefaultValueDelegate {
    HB_CLASS(THbFieldDefaultValueConst, THbFieldDefaultValueDelegate)
public:
    THbFieldDefaultValueConst() = default;
    // The value is copied into the delegate, so later changes to the caller's variant have no
    // effect on the default.
    THbFieldDefaultValueConst(const Variant& value, bool useText) : FValue(value), FUseText(useText) {}
    // UseText: the value's text through the field's text assignment.
    void Execute(TField* field) override;
    const Variant& Value() const { return FValue; }
    void SetValue(const Variant& v) { FValue = v; }
    bool UseText() const { return FUseText; }
    void SetUseText(bool v) { FUseText = v; }

private:
    Variant FValue;
    // False by default, so the value is assigned as a value and not by way of its text.
    bool FUseText = false;
};

// The present date and time, cut and moved by Offset. Without a source of its
// own (made by class name) it asks the container for IHbCurrentDateTime.
class THbFieldDefaultValueCurrentDateTime : public THbFieldDefaultValueDelegate {
    HB_CLASS(THbFieldDefaultValueCurrentDateTime, THbFieldDefaultValueDelegate)
public:
    THbFieldDefaultValueCurrentDateTime() = default;
    THbFieldDefaultValueCurrentDateTime(const IPtr<IHbCurrentDateTime>& currDateTime, TTrimTimeParts trimTimeFrom,
                                        TDateTime offset)
        : FOffset(offset), FTrimTimeFrom(trimTimeFrom), FCurrDateTime(currDateTime)
    {
    }
    void Execute(TField* field) override;
    TDateTime Offset() const { return FOffset; }
    // The offset has the type of a moment but is used as a span, added to the current time rather
    // than replacing it.
    void SetOffset(TDateTime v) { FOffset = v; }
    TTrimTimeParts TrimTimeFrom() const { return FTrimTimeFrom; }
    void SetTrimTimeFrom(TTrimTimeParts v) { FTrimTimeFrom = v; }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    TDateTime FOffset;
    TTrimTimeParts FTrimTimeFrom = tpNone;
    // Null in an object made by class name, which is a valid state: the container supplies the
    // source then. When set, the reference keeps the source in existence as long as this delegate
    // holds it.
    IPtr<IHbCurrentDateTime> FCurrDateTime;
};

// ================================================================ change delegates

enum THbDateTimeOrderOption { dtoSkipIfDestIsNull, dtoSkipIfSourceIsNull, dtoChangeDateOnlyIfPossible };
using THbDateTimeOrderOptions = TSet<THbDateTimeOrderOption>;

// Keeps the field CheckFieldName (the destination) in order with the changed field.
class THbFieldsDateTimeOrderSet : public THbFieldChangeDelegate {
    HB_CLASS(THbFieldsDateTimeOrderSet, THbFieldChangeDelegate)
public:
    // Nested in the class, although its names share the dto prefix with the options outside. Code
    // elsewhere has to write THbFieldsDateTimeOrderSet::dtoLater, while the options need no
    // qualification.
    enum TDateTimeOrder { dtoLater, dtoEarlier };
    THbFieldsDateTimeOrderSet() = default;
    THbFieldsDateTimeOrderSet(const QString& checkFieldName, TDateTimeOrder checkOrder, THbDateTimeOrderOptions options)
        : FCheckFieldName(checkFieldName), FCheckOrder(checkOrder), FCheckOptions(options)
    {
    }
    // The sender is the source of the comparison. The destination is known by name only and has to
    // be found for the notified field.
    void Notify(TField* sender) override;
    const QString& CheckFieldName() const { return FCheckFieldName; }
    void SetCheckFieldName(const QString& v) { FCheckFieldName = v; }
    TDateTimeOrder CheckOrder() const { return FCheckOrder; }
    void SetCheckOrder(TDateTimeOrder v) { FCheckOrder = v; }
    THbDateTimeOrderOptions CheckOptions() const { return FCheckOptions; }
    void SetCheckOptions(THbDateTimeOrderOptions v) { FCheckOptions = v; }

private:
    // Compares two plain values and is const, so it can be asked before anything is written. Null
    // fields have to be dealt with earlier, since a TDateTime argument has no null state.
    bool Broken(TDateTime source, TDateTime dest) const;
    QString FCheckFieldName;
    TDateTimeOrder FCheckOrder = dtoLater;
    // Starts as an empty set, so none of the skip or date-only rules apply until they are asked
    // for.
    THbDateTimeOrderOptions FCheckOptions;
};

// An integer hour folded into the date-time field DateTimeFieldName.
class THbFieldChangeHourToDateTimeSet : public THbFieldChangeDelegate {
    HB_CLASS(THbFieldChangeHourToDateTimeSet, THbFieldChangeDelegate)
public:
    // The sender holds the hour; the field that receives the result is the one named by
    // FDateTimeFieldName, so that name must be set first.
    void Notify(TField* sender) override;
    const QString& DateTimeFieldName() const { return FDateTimeFieldName; }
    void SetDateTimeFieldName(const QString& v) { FDateTimeFieldName = v; }
    int32_t ValueOffset() const { return FValueOffset; }
    void SetValueOffset(int32_t v) { FValueOffset = v; }

private:
    QString FDateTimeFieldName;
    int32_t FValueOffset = 0;
};

// ================================================================ conditions and executors

// Reference counted (a condition handed out as an interface lives as long as
// its references); a holder that keeps one as an object frees it itself.
class THbDataSetCondition : public THbOwnedInterfacedPersistent, public virtual IHbDataSetCondition {
    HB_CLASS(THbDataSetCondition, THbOwnedInterfacedPersistent)
public:
    // Runs before the body of any subclass constructor, so subclasses get the reference count set
    // up without a call of their own.
    THbDataSetCondition() { RestoreReferenceCount(); }
    // The interface base brings its own declarations of these three methods. Overriding them here
    // gives both bases one implementation, so a reference taken through the interface and one
    // taken through the object reach the same counter.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return THbOwnedInterfacedPersistent::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return THbOwnedInterfacedPersistent::_AddRef(); }
    int32_t _Release() override { return THbOwnedInterfacedPersistent::_Release(); }
    bool Check(TDataSet* dataSet) override = 0;

protected:
    // Same class: the published properties.
    void AssignTo(TPersistent* dest) const override;
};
using THbDataSetConditionClass = TClass;

class THbDataSetConditionValue : public THbDataSetCondition {
    HB_CLASS(THbDataSetConditionValue, THbDataSetCondition)
public:
    THbDataSetConditionValue() = default;
    explicit THbDataSetConditionValue(bool value) : FValue(value) {}
    // Ignores the dataset, so the answer does not depend on the current row or on there being a
    // dataset at all.
    bool Check(TDataSet*) override { return FValue; }
    bool Value() const { return FValue; }
    void SetValue(bool v) { FValue = v; }

private:
    // True by default, so an unconfigured condition lets everything through.
    bool FValue = true;
};

// Tests whether the current row has a match in another dataset. Check receives just the master
// dataset, so the detail dataset is stored as a name and must be resolvable when the check runs.
class THbDataSetConditionInLookup : public THbDataSetCondition {
    HB_CLASS(THbDataSetConditionInLookup, THbDataSetCondition)
public:
    enum TInLookupKind { ilkNotExist, ilkExist };
    bool Check(TDataSet* dataSet) override;
    const QString& MasterFieldNames() const { return FMasterFieldNames; }
    void SetMasterFieldNames(const QString& v) { FMasterFieldNames = v; }
    const QString& DetailFieldNames() const { return FDetailFieldNames; }
    void SetDetailFieldNames(const QString& v) { FDetailFieldNames = v; }
    const QString& DetailDataSetName() const { return FDetailDataSetName; }
    void SetDetailDataSetName(const QString& v) { FDetailDataSetName = v; }
    TInLookupKind Kind() const { return FKind; }
    void SetKind(TInLookupKind v) { FKind = v; }

private:
    QString FMasterFieldNames, FDetailFieldNames, FDetailDataSetName;
    // By default the condition asks for the absence of a match; a test for presence needs
    // SetKind(ilkExist).
    TInLookupKind FKind = ilkNotExist;
};

// Leaves Check pure, so it cannot be created itself. It only saves its subclasses from repeating
// the field name.
class THbCustomDataSetFieldCondition : public THbDataSetCondition {
    HB_CLASS(THbCustomDataSetFieldCondition, THbDataSetCondition)
public:
    THbCustomDataSetFieldCondition() = default;
    explicit THbCustomDataSetFieldCondition(const QString& fieldName) : FFieldName(fieldName) {}
    const QString& FieldName() const { return FFieldName; }
    void SetFieldName(const QString& v) { FFieldName = v; }

protected:
    QString FFieldName;
};

class THbDataSetConditionFieldAsIntegerGreaterThanZero : public THbCustomDataSetFieldCondition {
    HB_CLASS(THbDataSetConditionFieldAsIntegerGreaterThanZero, THbCustomDataSetFieldCondition)
public:
    using THbCustomDataSetFieldCondition::THbCustomDataSetFieldCondition;
    bool Check(TDataSet* dataSet) override;
};

// True when any of the named fields contains the text (without regard to
// case); an empty text accepts every row. The fields are looked up once per
// data set and looked up again when one of them (or the data set) is freed.
class THbDataSetConditionAnyFieldContainsText : public THbDataSetCondition {
    HB_CLASS(THbDataSetConditionAnyFieldContainsText, THbDataSetCondition)
public:
    THbDataSetConditionAnyFieldContainsText();
    THbDataSetConditionAnyFieldContainsText(const QStringList& fieldNames, const IPtr<IHbGetText>& text);
    ~THbDataSetConditionAnyFieldContainsText() override;
    bool Check(TDataSet* dataSet) override;
    const QStringList& FieldNames() const { return FFieldNames; }
    // Not a plain store like SetText: the cached fields belong to the old names, so a new list
    // makes the cache stale.
    void SetFieldNames(const QStringList& v);
    const IPtr<IHbGetText>& Text() const { return FText; }
    // Replacing the source needs no cache reset, because the cache holds fields and not the text.
    void SetText(const IPtr<IHbGetText>& v) { FText = v; }

private:
    // Listener that lets this object learn of freed components. It is a separate class because the
    // condition is not a component itself.
    class Watch;
    friend class Watch;
    void ClearCache();
    // Takes the common base type because both a field and the dataset can be the one going away.
    // Its destruction may already be under way, so the pointer is good for comparing addresses
    // only.
    void Forget(TComponent* component);
    QStringList FFieldNames;
    IPtr<IHbGetText> FText;
    // Pointers owned by the dataset, not by this object. They are usable only while FCacheValid is
    // set and the dataset checked is FFieldsDataSet.
    QList<TField*> FFields;
    TDataSet* FFieldsDataSet = nullptr;
    // A flag of its own, because an empty FFields is also a legitimate lookup result when no names
    // are given and could not be told from "not looked up yet".
    bool FCacheValid = false;
    // No initialiser, so both constructors have to set it before the first lookup can register
    // anything.
    Watch* FFreeNotify;
};

// The acting half of a correction. Unlike a condition it has no reference count and no interface,
// so one holder has to own it.
class THbDataSetExecutor : public THbPersistent {
    HB_CLASS(THbDataSetExecutor, THbPersistent)
public:
    virtual void Execute(TDataSet* dataSet) = 0;

protected:
    void AssignTo(TPersistent* dest) const override;
};
using THbDataSetExecutorClass = TClass;

// Puts the data set into edit state (never posts) and sets a field.
class THbDataSetFieldValueSet : public THbDataSetExecutor {
    HB_CLASS(THbDataSetFieldValueSet, THbDataSetExecutor)
public:
    THbDataSetFieldValueSet() = default;
    THbDataSetFieldValueSet(const QString& fieldName, const Variant& value, bool useText)
        : FFieldName(fieldName), FValue(value), FUseText(useText)
    {
    }
    // The row stays in edit state afterwards, so the change is not saved until the code that
    // started the edit, or the user, posts it.
    void Execute(TDataSet* dataSet) override;
    const QString& FieldName() const { return FFieldName; }
    void SetFieldName(const QString& v) { FFieldName = v; }
    const Variant& Value() const { return FValue; }
    void SetValue(const Variant& v) { FValue = v; }
    bool UseText() const { return FUseText; }
    void SetUseText(bool v) { FUseText = v; }

private:
    QString FFieldName;
    Variant FValue;
    bool FUseText = false;
};

// The condition and executor of the two correction delegates (owned).
class THbCorrectParts {
public:
    // Can be chosen by class name, by class or by object; the accessors below offer all of these
    // ways.
    THbSelectablePart<THbDataSetCondition> Condition;
    THbSelectablePart<THbDataSetExecutor> Executor;
    THbDataSetStates RequiredStates;
    // Condition (true when none) then executor (nothing when none).
    void Run(TDataSet* dataSet);
    // The executor comes first although the condition is evaluated first when the parts run.
    void Take(THbDataSetExecutor* executor, THbDataSetCondition* condition);
    // The source is const and keeps its own parts, which must not end up owned by two objects.
    void CopyFrom(const THbCorrectParts& other);
};

// Written as a macro because the two users have different bases and need identical accessors. It
// expects a member called FParts and a public section at the point of use. SetCondition and
// SetExecutor take a const object as a model, while the Ref variants take a non-const pointer to
// the object itself. The macro is undefined after its second use.
#define HB_CORRECT_PARTS_ACCESSORS                                                                               QString ConditionClassName() const { return FParts.Condition.ClassName(); }                               void SetConditionClassName(const QString& v) { FParts.Condition.SetClassName(v); }                         TClass ConditionClass() const { return FParts.Condition.Class(); }                                         void SetConditionClass(TClass v) { FParts.Condition.SetClass(v); }                                         THbDataSetCondition* Condition() const { return FParts.Condition.Object(); }                               void SetCondition(const THbDataSetCondition* v) { FParts.Condition.SetObject(v); }                         void SetConditionRef(THbDataSetCondition* v) { FParts.Condition.SetRef(v); }                               QString ExecutorClassName() const { return FParts.Executor.ClassName(); }                                 void SetExecutorClassName(const QString& v) { FParts.Executor.SetClassName(v); }                           TClass ExecutorClass() const { return FParts.Executor.Class(); }                                           void SetExecutorClass(TClass v) { FParts.Executor.SetClass(v); }                                           THbDataSetExecutor* Executor() const { return FParts.Executor.Object(); }                                  void SetExecutor(const THbDataSetExecutor* v) { FParts.Executor.SetObject(v); }                            void SetExecutorRef(THbDataSetExecutor* v) { FParts.Executor.SetRef(v); }                                  THbDataSetStates RequiredStates() const { return FParts.RequiredStates; }                                 void SetRequiredStates(THbDataSetStates v) { FParts.RequiredStates = v; }

// Runs the executor when the condition holds, after a change of the field.
class THbFieldChangeCorrectDelegate : public THbFieldChangeDelegate {
    HB_CLASS(THbFieldChangeCorrectDelegate, THbFieldChangeDelegate)
public:
    THbFieldChangeCorrectDelegate() = default;
    // Takes both over; no condition: a literal true.
    THbFieldChangeCorrectDelegate(THbDataSetExecutor* executor, THbDataSetCondition* condition);
    // Only the dataset is passed on, not the changed field, so an executor that should write to
    // that field must know its name.
    void Notify(TField* sender) override { FParts.Run(sender->DataSet()); }
    HB_CORRECT_PARTS_ACCESSORS

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    // Held by value, so the condition and executor go away together with the delegate.
    THbCorrectParts FParts;
};

// The same from a field's text assignment; the typed text itself is not stored.
class THbFieldSetTextCorrectDelegate : public THbFieldSetTextDelegate {
    HB_CLASS(THbFieldSetTextCorrectDelegate, THbFieldSetTextDelegate)
public:
    THbFieldSetTextCorrectDelegate() = default;
    THbFieldSetTextCorrectDelegate(THbDataSetExecutor* executor, THbDataSetCondition* condition);
    // The text parameter is unnamed because it is dropped: what the user typed only triggers the
    // run, and the field changes only if the executor writes to it.
    void SetText(TField* sender, const QString&) override { FParts.Run(sender->DataSet()); }
    HB_CORRECT_PARTS_ACCESSORS

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    THbCorrectParts FParts;
};
#undef HB_CORRECT_PARTS_ACCESSORS

// Turns a condition into a row filter. The short-circuit in Execute gives accept = true for a null
// condition before Check could be called, and otherwise accept is exactly the condition's answer.
class THbFilterRecordConditionDelegate : public THbDataSetFilterRecordDelegate {
    HB_CLASS(THbFilterRecordConditionDelegate, THbDataSetFilterRecordDelegate)
public:
    THbFilterRecordConditionDelegate() = default;
    // Shares the condition by counted reference, so the same condition can serve several delegates
    // and changes to its settings show in all of them.
    explicit THbFilterRecordConditionDelegate(const IPtr<IHbDataSetCondition>& condition) : FCondition(condition) {}
    // Accepts the row when the condition holds (every row without a condition).
    void Execute(TDataSet* dataSet, bool& accept) override { accept = !FCondition || FCondition->Check(dataSet); }
    const IPtr<IHbDataSetCondition>& Condition() const { return FCondition; }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    IPtr<IHbDataSetCondition> FCondition;
};

// Class lists and published properties of this unit's delegates.
void RegisterHbDataSetDelegatesTypes();
// Counterpart of the registration above. Once it has run, the classes can no longer be expected to
// be found by name.
void UnregisterHbDataSetDelegatesTypes();
