/*
 * Supplies ready-made delegates for data set and field events: they turn field values into text
 * and entered text back into values, fill in defaults, react to changes, and test or change
 * records. Group delegates pass a call on to the items of their collection, while the correct
 * delegates combine a state check, a condition and an executor in THbCorrectParts. Settings are
 * copied by AssignTo, either member by member or through the published properties. The
 * registration function describes those properties and puts the classes into selection lists by
 * kind, so it has to run before code relies on either.
 */
#include "framework/data/HbDataSetDelegates.h"
#include "framework/HbClassLists.h"
#include "framework/HbStrUtils.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"
#include <QLocale>
#include <cmath>

// The pattern of the AssignTo methods in this unit: state is copied when the destination's class
// can take it, otherwise the call goes on to the base, which decides whether the assignment is
// possible at all.
void THbDataSetNotifyMethodDelegate::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbDataSetNotifyMethodDelegate*>(dest)) {
        d->FMethod = FMethod;
        return;
    }
    THbDataSetNotifyDelegate::AssignTo(dest);
}

// ---------------------------------------------------------------- change group

THbFieldChangeGroupDelegate::THbFieldChangeGroupDelegate() : FGroup(new THbFieldNotifyDelegateCollection(this)) {}

// The delegated constructor has created FGroup before this body adds to it. It also counts as a
// finished construction, so if Add throws, the destructor still runs and frees the group.
THbFieldChangeGroupDelegate::THbFieldChangeGroupDelegate(const QList<THbFieldNotifyDelegate*>& items)
    : THbFieldChangeGroupDelegate()
{
    for (THbFieldNotifyDelegate* d : items)
        FGroup->Add(d);
}

THbFieldChangeGroupDelegate::THbFieldChangeGroupDelegate(const QList<IPtr<IHbFieldNotify>>& items)
    : THbFieldChangeGroupDelegate()
{
    for (const IPtr<IHbFieldNotify>& n : items)
        FGroup->Add(n);
}

THbFieldChangeGroupDelegate::~THbFieldChangeGroupDelegate() { delete FGroup; }

void THbFieldChangeGroupDelegate::Notify(TField* sender) { FGroup->Execute(sender); }

void THbFieldChangeGroupDelegate::Add(THbFieldChangeDelegate* delegate) { FGroup->Add(delegate); }

// Assigns into the group this delegate already has; the caller keeps its own collection and the
// FGroup pointer does not change.
void THbFieldChangeGroupDelegate::SetGroup(const THbFieldNotifyDelegateCollection* value) { FGroup->Assign(value); }

void THbFieldChangeGroupDelegate::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbFieldChangeGroupDelegate*>(dest)) {
        // Goes through SetGroup instead of copying the pointer, because both destructors delete
        // their FGroup and a shared one would be freed twice.
        d->SetGroup(FGroup);
        return;
    }
    THbFieldChangeDelegate::AssignTo(dest);
}

// ---------------------------------------------------------------- set-text group

void THbFieldSetTextDelegateItem::Execute(TField* field, const QString& text)
{
    // An item that is switched off or has no delegate yet is skipped without an error.
    if (Active() && Delegate())
        Delegate()->SetText(field, text);
}

void THbFieldSetTextDelegateCollection::Execute(TField* field, const QString& text)
{
    // Items run in collection order and receive the entered text, not the field value left by the
    // item before. When several of them write the same field, the last one decides.
    for (int i = 0; i < Count(); ++i) {
        QString own = text;
        GetItems(i)->Execute(field, own);
    }
}

THbFieldSetTextGroupDelegate::THbFieldSetTextGroupDelegate() : FGroup(new THbFieldSetTextDelegateCollection(this)) {}

THbFieldSetTextGroupDelegate::~THbFieldSetTextGroupDelegate() { delete FGroup; }

void THbFieldSetTextGroupDelegate::SetText(TField* sender, const QString& text) { FGroup->Execute(sender, text); }

void THbFieldSetTextGroupDelegate::SetGroup(const THbFieldSetTextDelegateCollection* value) { FGroup->Assign(value); }

void THbFieldSetTextGroupDelegate::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbFieldSetTextGroupDelegate*>(dest)) {
        d->SetGroup(FGroup);
        return;
    }
    THbFieldSetTextDelegate::AssignTo(dest);
}

// ================================================================ text delegates

namespace {

// Same class: the published properties (the delegates of this unit keep no other state).
template <class Base>
bool AssignSameClass(const TPersistent* self, TPersistent* dest)
{
    // The classes must be identical, not merely related. For a subclass this returns false and the
    // caller falls back to its inherited AssignTo.
    if (dest && dest->ClassType() == self->ClassType()) {
        AssignPublishedProperties(self, dest);
        return true;
    }
    return false;
}

// These two texts serve both directions: they are the default output of
// THbFieldGetTextBooleanDelegate, and THbFieldSetTextBooleanDelegate compares the entered text
// with TrueText. Changing one side alone would stop shown text from being read back.
const QString TrueText = QStringLiteral("True");
const QString FalseText = QStringLiteral("False");

// A field without a data set counts as empty; testing that first keeps the second call from going
// through a null pointer.
bool DataSetEmpty(TField* field) { return !field->DataSet() || field->DataSet()->IsEmpty(); }

void CheckUnitOrder(THbIntervalUnit minUnit, THbIntervalUnit maxUnit)
{
    // Relies on the enum running from small to large units. Minute to hour passes, equal units
    // pass and give a single-unit format, but day as minimum with hour as maximum throws.
    if (minUnit > maxUnit)
        throw ERangeError(HbIntervalUnitOrderText);
}

// Halves to even, as conversions to Currency round.
int64_t RoundHalfEven(double v) { return int64_t(std::nearbyint(v)); }

} // namespace

THbFieldGetTextBooleanDelegate::THbFieldGetTextBooleanDelegate() : FTextTrue(TrueText), FTextFalse(FalseText) {}

// The text for false comes first. Both parameters are strings, so swapped arguments compile and
// simply invert the display.
THbFieldGetTextBooleanDelegate::THbFieldGetTextBooleanDelegate(const QString& textFalse, const QString& textTrue,
                                                               bool displayTextOnly)
    : FDisplayTextOnly(displayTextOnly), FTextTrue(textTrue), FTextFalse(textFalse)
{
}

THbFieldGetTextBooleanDelegate::THbFieldGetTextBooleanDelegate(THbGetTextBooleanValue showValues, bool displayTextOnly)
    : THbFieldGetTextBooleanDelegate()
{
    FShowValues = showValues;
    FDisplayTextOnly = displayTextOnly;
}

// Zero and negative numbers count as false: 3 is true, -1 is not.
bool THbFieldGetTextBooleanDelegate::IsTrueValue(TField* sender) const { return sender->AsInteger() > 0; }

void THbFieldGetTextBooleanDelegate::GetText(TField* sender, QString& text, bool displayText)
{
    // Without a value or a record the text is blank, so an empty data set does not show up as
    // false.
    if (sender->IsNull() || DataSetEmpty(sender)) {
        text.clear();
        return;
    }
    // With this option the request for edit text gets the raw field value. Without it the editor
    // receives the same text as the display.
    if (FDisplayTextOnly && !displayText) {
        text = sender->AsString();
        return;
    }
    // Text stays blank for a value that is not to be shown: under tbvTrueOnly a 1 gives FTextTrue
    // and a 0 gives an empty string.
    text.clear();
    if (IsTrueValue(sender)) {
        if (FShowValues == tbvBoth || FShowValues == tbvTrueOnly)
            text = FTextTrue;
    } else if (FShowValues == tbvBoth || FShowValues == tbvFalseOnly) {
        text = FTextFalse;
    }
}

void THbFieldGetTextBooleanDelegate::AssignTo(TPersistent* dest) const
{
    // Copied by hand because the published properties of the plain boolean class do not include
    // the two texts; a property copy would lose them.
    if (auto* d = dynamic_cast<THbFieldGetTextBooleanDelegate*>(dest); d && d->ClassType() == ClassType()) {
        d->FDisplayTextOnly = FDisplayTextOnly;
        d->FShowValues = FShowValues;
        d->FTextTrue = FTextTrue;
        d->FTextFalse = FTextFalse;
        return;
    }
    THbFieldGetTextDelegate::AssignTo(dest);
}

// The delegated base sets the default texts first, and this variant removes them again. Both
// values show as blank until TextTrue and TextFalse are set.
THbFieldGetTextBooleanDefDelegate::THbFieldGetTextBooleanDefDelegate()
{
    FTextTrue.clear();
    FTextFalse.clear();
}

THbFieldGetTextBooleanDefDelegate::THbFieldGetTextBooleanDefDelegate(THbGetTextBooleanValue showValues,
                                                                     bool displayTextOnly)
    : THbFieldGetTextBooleanDefDelegate()
{
    FShowValues = showValues;
    FDisplayTextOnly = displayTextOnly;
}

QString THbFieldGetTextNumericDelegate::FormatValue(Currency c) const
{
    if (FFormatKind == nfkCurrency)
        return FDisplayFormat.isEmpty() ? CurrToStr(c) : FormatCurr(FDisplayFormat, c);
    // Undoes the scaling of the stored integer: with a scale of 10000, raw 12345 becomes 1.2345.
    // The division is done in double because an integer division would drop the decimals.
    double x = double(c.Raw()) / double(Currency::Scale);
    return FDisplayFormat.isEmpty() ? FloatToStr(x) : FormatFloat(FDisplayFormat, x);
}

QString THbFieldGetTextNumericDelegate::FormatValue(double x) const
{
    // Converts before formatting, so the value is first rounded to what Currency can hold. The
    // argument type selects the Currency overload, so this is not a recursion.
    if (FFormatKind == nfkCurrency)
        return FormatValue(Currency::FromDouble(x));
    return FDisplayFormat.isEmpty() ? FloatToStr(x) : FormatFloat(FDisplayFormat, x);
}

void THbFieldGetTextNumericDelegate::AssignTo(TPersistent* dest) const
{
    if (!AssignSameClass<THbFieldGetTextNumericDelegate>(this, dest))
        THbFieldGetTextDelegate::AssignTo(dest);
}

void THbFieldGetTextModifyFloatConstDelegate::GetText(TField* sender, QString& text, bool)
{
    if (sender->IsNull()) {
        text.clear();
        return;
    }
    double x = sender->AsFloat();
    // The calculation affects the text only; the field is not changed. A field of 90 with nmkDiv
    // and 60 gives 1.5. The displayText flag is ignored, so display and edit text are the same.
    switch (FModifyKind) {
    case nmkAdd: x += FModifyValue; break;
    case nmkSub: x -= FModifyValue; break;
    case nmkMul: x *= FModifyValue; break;
    case nmkDiv: x /= FModifyValue; break;
    case nmkNone: break;
    }
    text = FormatValue(x);
}

void THbFieldGetTextModifyFloatConstDelegate::AssignTo(TPersistent* dest) const
{
    if (!AssignSameClass<THbFieldGetTextModifyFloatConstDelegate>(this, dest))
        THbFieldGetTextNumericDelegate::AssignTo(dest);
}

Currency THbFieldGetTextModifyCurrencyConstDelegate::Modified(Currency c) const
{
    // Works on the scaled integer, so a constant that is added or subtracted must be scaled too,
    // while a factor must not. With a scale of 10000, 1.25 is raw 12500: adding 0.5 gives 12500 +
    // 5000 = 17500, which is 1.75, and multiplying by 0.5 gives 6250, which is 0.625. Halves go to
    // the even neighbour: 12345 * 0.5 = 6172.5 becomes 6172.
    double raw = double(c.Raw());
    switch (FModifyKind) {
    case nmkAdd: return Currency::FromRaw(RoundHalfEven(raw + FModifyValue * Currency::Scale));
    case nmkSub: return Currency::FromRaw(RoundHalfEven(raw - FModifyValue * Currency::Scale));
    case nmkMul: return Currency::FromRaw(RoundHalfEven(raw * FModifyValue));
    case nmkDiv: return Currency::FromRaw(RoundHalfEven(raw / FModifyValue));
    case nmkNone: break;
    }
    return c;
}

void THbFieldGetTextModifyCurrencyConstDelegate::GetText(TField* sender, QString& text, bool)
{
    if (sender->IsNull()) {
        text.clear();
        return;
    }
    text = FormatValue(Modified(sender->AsCurrency()));
}

void THbFieldGetTextModifyCurrencyConstDelegate::AssignTo(TPersistent* dest) const
{
    if (!AssignSameClass<THbFieldGetTextModifyCurrencyConstDelegate>(this, dest))
        THbFieldGetTextNumericDelegate::AssignTo(dest);
}

void THbFieldGetTextTimeIntervalBaseDelegate::SetFormatMaxUnit(THbIntervalUnit v)
{
    // Checked against the minimum in force now, so the order of calls matters when both change. To
    // go from minute..hour to day..day, raise the maximum first; raising the minimum first would
    // throw.
    CheckUnitOrder(FFormatMinUnit, v);
    FFormatMaxUnit = v;
}

void THbFieldGetTextTimeIntervalBaseDelegate::SetFormatMinUnit(THbIntervalUnit v)
{
    // The mirror case: to go from minute..hour to second..second, lower the minimum before the
    // maximum.
    CheckUnitOrder(v, FFormatMaxUnit);
    FFormatMinUnit = v;
}

void THbFieldGetTextTimeIntervalBaseDelegate::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbFieldGetTextTimeIntervalBaseDelegate*>(dest); d && d->ClassType() == ClassType()) {
        // Passes the units in one call, since the single setters check against whatever the
        // destination holds at that moment.
        d->SetUnits(FValueUnit, FFormatMinUnit, FFormatMaxUnit);
        return;
    }
    THbFieldGetTextDelegate::AssignTo(dest);
}

THbFieldGetTextTimeIntervalDelegate* THbFieldGetTextTimeIntervalDelegate::CreateNew(THbIntervalUnit valueUnit,
                                                                                    THbIntervalUnit formatMinUnit,
                                                                                    THbIntervalUnit formatMaxUnit,
                                                                                    const QString& nullText)
{
    // Returned as a raw pointer that nothing owns yet; the caller has to hand it to an owner or
    // delete it.
    auto* d = new THbFieldGetTextTimeIntervalDelegate;
    d->SetUnits(valueUnit, formatMinUnit, formatMaxUnit);
    d->FNullText = nullText;
    return d;
}

void THbFieldGetTextTimeIntervalDelegate::GetText(TField* sender, QString& text, bool displayText)
{
    // The order of the two tests separates two cases: with no record at all the text is blank,
    // while an existing record with a null field shows FNullText.
    if (DataSetEmpty(sender)) {
        text.clear();
        return;
    }
    if (sender->IsNull()) {
        text = FNullText;
        return;
    }
    // FValueUnit says what the stored number counts: 90 in minutes is one hour and thirty minutes,
    // spread over the units from maximum to minimum. Here the maximum comes before the minimum,
    // the reverse of SetUnits.
    text = THbInterval::Create(FValueUnit, sender->AsLargeInt()).ToString(FFormatMaxUnit, FFormatMinUnit, displayText);
}

void THbFieldGetTextTimeIntervalDelegate::AssignTo(TPersistent* dest) const
{
    // The base copies the units or passes the assignment further up; the null text follows only
    // for a destination of this class.
    THbFieldGetTextTimeIntervalBaseDelegate::AssignTo(dest);
    if (auto* d = dynamic_cast<THbFieldGetTextTimeIntervalDelegate*>(dest))
        d->FNullText = FNullText;
}

void THbFieldGetTextMultiLinesToSingleLine::GetText(TField* sender, QString& text, bool displayText)
{
    // The edit text keeps its line breaks; joining it here would make an editor write the
    // shortened form back to the field.
    if (!displayText) {
        text = sender->AsString();
        return;
    }
    QString value = sender->AsString();
    // Pairs must be replaced before single carriage returns, otherwise each pair would turn into
    // two breaks and add an empty line.
    value.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = value.split(QLatin1Char('\n'));
    // Drops empty lines at the end only. With a space as separator, "a \r\nb\r\n\r\n" splits into
    // four parts, loses the last two and gives "a b"; an empty line in the middle stays and shows
    // as two separators in a row.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines) {
        int n = int(line.size());
        // Trims the end of the line and keeps its indentation, so the separator is not preceded by
        // leftover spaces.
        while (n > 0 && line.at(n - 1).isSpace())
            --n;
        line.truncate(n);
    }
    text = lines.join(FSeparator);
}

void THbFieldGetTextMultiLinesToSingleLine::AssignTo(TPersistent* dest) const
{
    if (!AssignSameClass<THbFieldGetTextMultiLinesToSingleLine>(this, dest))
        THbFieldGetTextDelegate::AssignTo(dest);
}

void THbFieldSetTextBooleanDelegate::SetText(TField* sender, const QString& text)
{
    // The comparison is exact: "True" writes 1, and other text, "true" included, writes 0.
    sender->SetAsInteger(text == TrueText ? 1 : 0);
}

void THbFieldSetTextTimeIntervalDelegate::SetFormatMaxUnit(THbIntervalUnit v)
{
    // Same order rule as for the display delegate: when both units move up, set the maximum first,
    // and when both move down, the minimum.
    CheckUnitOrder(FFormatMinUnit, v);
    FFormatMaxUnit = v;
}

void THbFieldSetTextTimeIntervalDelegate::SetFormatMinUnit(THbIntervalUnit v)
{
    CheckUnitOrder(v, FFormatMaxUnit);
    FFormatMinUnit = v;
}

void THbFieldSetTextTimeIntervalDelegate::SetText(TField* sender, const QString& text)
{
    // Tested before parsing, so the null text need not be a valid interval. The field is cleared,
    // which is different from storing 0.
    if (text == FNullText) {
        sender->Clear();
        return;
    }
    THbInterval i = THbInterval::Parse(text, FFormatMaxUnit, FFormatMinUnit);
    // The parsed interval is converted to the unit of the field: two hours are stored as 120 when
    // FValueUnit is minutes. It must match the unit used for display, or the number changes its
    // meaning on the way back.
    sender->SetAsLargeInt(i.ValueIn(FValueUnit));
}

void THbFieldSetTextTimeIntervalDelegate::AssignTo(TPersistent* dest) const
{
    // Members are copied directly instead of through the setters: the source pair is already in
    // order, but setting one unit at a time could clash with the destination's old value.
    if (auto* d = dynamic_cast<THbFieldSetTextTimeIntervalDelegate*>(dest); d && d->ClassType() == ClassType()) {
        d->FNullText = FNullText;
        d->FFormatMaxUnit = FFormatMaxUnit;
        d->FFormatMinUnit = FFormatMinUnit;
        d->FValueUnit = FValueUnit;
        return;
    }
    THbFieldSetTextDelegate::AssignTo(dest);
}

void THbFieldSetTextCharsCase::SetText(TField* sender, const QString& text)
{
    // Upper and lower case follow the application's default locale, so the result can differ
    // between language settings. For cckCamel the space is the one word separator passed on.
    switch (FCharsCase) {
    case cckAsIs: sender->SetAsString(text); break;
    case cckUpper: sender->SetAsString(QLocale().toUpper(text)); break;
    case cckLower: sender->SetAsString(QLocale().toLower(text)); break;
    case cckCamel: sender->SetAsString(InitCapsWords(text, QStringLiteral(" "))); break;
    }
}

// ================================================================ default values

void THbFieldDefaultValueConst::Execute(TField* field)
{
    // With FUseText the value goes in as text, as if it had been entered, so the field converts
    // it; otherwise the variant is assigned directly.
    if (FUseText)
        field->SetText(VarToStr(FValue));
    else
        field->SetValue(FValue);
}

void THbFieldDefaultValueCurrentDateTime::Execute(TField* field)
{
    // Looks for a clock in three steps: the one set on this delegate, a registered service, then
    // the generic one. The result is kept in a local and not stored, so a service registered later
    // is picked up at the next call.
    IPtr<IHbCurrentDateTime> source = FCurrDateTime;
    if (!source)
        source = ServiceLocator::TryGetService<IHbCurrentDateTime>();
    if (!source)
        source = IPtr<IHbCurrentDateTime>(new THbGenericCurrentDateTime);
    // Trimming comes before the offset, so the offset's own minutes and seconds survive. TDateTime
    // counts in days: an offset of 0.5 moves the trimmed time forward by twelve hours.
    TDateTime now = TrimTime(FTrimTimeFrom, source->GetNow());
    field->SetAsDateTime(TDateTime(now.Value + FOffset.Value));
}

void THbFieldDefaultValueCurrentDateTime::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbFieldDefaultValueCurrentDateTime*>(dest)) {
        d->FOffset = FOffset;
        d->FTrimTimeFrom = FTrimTimeFrom;
        d->FCurrDateTime = FCurrDateTime;
        return;
    }
    THbFieldDefaultValueDelegate::AssignTo(dest);
}

// ================================================================ change delegates

bool THbFieldsDateTimeOrderSet::Broken(TDateTime source, TDateTime dest) const
{
    // dtoLater means the source must not lie before the destination, and the other order means it
    // must not lie after it. Equal values are in order either way, so setting the destination to
    // the source, as Notify does, repairs both.
    return FCheckOrder == dtoLater ? source.Value < dest.Value : source.Value > dest.Value;
}

void THbFieldsDateTimeOrderSet::Notify(TField* sender)
{
    // Without a field name the check is switched off.
    if (FCheckFieldName.isEmpty())
        return;
    if (sender->IsNull() && FCheckOptions.Contains(dtoSkipIfSourceIsNull))
        return;
    // Only the field named in FCheckFieldName is corrected; the field that has just changed keeps
    // its value.
    TField* dest = sender->DataSet()->FieldByName(FCheckFieldName);
    if (dest->IsNull() && FCheckOptions.Contains(dtoSkipIfDestIsNull))
        return;
    TDateTime source = sender->AsDateTime();
    if (!Broken(source, dest->AsDateTime()))
        return;
    // First tries to keep the destination's time and take over the date. With dtoLater, a source
    // on day 10 at 09:00 and a destination on day 12 at 08:00, the destination moves to day 10 at
    // 08:00, which is in order. Had its time been 11:00, the order would still be broken and the
    // last line would set it to day 10 at 09:00.
    if (FCheckOptions.Contains(dtoChangeDateOnlyIfPossible)) {
        TDateTime moved(DateOf(source).Value + TimeOf(dest->AsDateTime()).Value);
        dest->SetAsDateTime(moved);
        // Reads the field again instead of testing moved, so the check covers what the field
        // really stored.
        if (!Broken(source, dest->AsDateTime()))
            return;
    }
    dest->SetAsDateTime(source);
}

void THbFieldChangeHourToDateTimeSet::Notify(TField* sender)
{
    TDataSet* ds = sender->DataSet();
    // In browse state the record is not being edited, so the target must not be written.
    if (!ds || ds->State() == dsBrowse)
        return;
    TField* target = ds->FieldByName(FDateTimeFieldName);
    TDateTime present = target->AsDateTime();
    int h, m, sec, ms;
    DecodeTime(present, h, m, sec, ms);
    // Replaces just the hour and keeps minutes, seconds and milliseconds. With FValueOffset -1 a
    // value of 14 becomes hour 13; the sum has to lie between 0 and 23 for EncodeTime.
    TDateTime time = EncodeTime(sender->AsInteger() + FValueOffset, m, sec, ms);
    // In a negative TDateTime the time part counts away from zero, so it has to be subtracted from
    // the day. For -1.25 the day is -1 and the time 06:00; changing the hour to 12 gives -1 - 0.5
    // = -1.5, whereas adding would give -0.5.
    TDateTime value(DateOf(present).Value + (present.Value < 0 ? -time.Value : time.Value));
    // An unchanged value is not written, which avoids a needless change of the target. A null
    // target is written regardless, because what it reads as may equal the new value.
    if (value.Value != present.Value || target->IsNull())
        target->SetAsDateTime(value);
}

// ================================================================ conditions and executors

void THbDataSetCondition::AssignTo(TPersistent* dest) const
{
    // Copies through the published properties, so a derived condition that relies on this must
    // have its settings registered.
    if (!AssignSameClass<THbDataSetCondition>(this, dest))
        THbOwnedInterfacedPersistent::AssignTo(dest);
}

bool THbDataSetConditionInLookup::Check(TDataSet* dataSet)
{
    // The detail data set is looked up in the container that dataSet belongs to, so both have to
    // be in the same group.
    TDataSet* detail = GetDataSetContainer(dataSet)->GetByName(FDetailDataSetName);
    Variant values = dataSet->FieldValues(FMasterFieldNames);
    // Values are paired with fields by position, so the master and detail name lists must have the
    // same length and order. A successful Locate moves the detail data set to the record found, so
    // the check has a side effect on its cursor.
    bool found = detail->Locate(FDetailFieldNames, values);
    // With ilkNotExist a match makes the condition false; with ilkExist the same match makes it
    // true.
    return FKind == ilkExist ? found : !found;
}

bool THbDataSetConditionFieldAsIntegerGreaterThanZero::Check(TDataSet* dataSet)
{
    return dataSet->FieldByName(FFieldName)->AsInteger() > 0;
}

// Watches the cached fields and their data set.
class THbDataSetConditionAnyFieldContainsText::Watch : public TComponent {
    HB_CLASS(Watch, TComponent)
public:
    explicit Watch(THbDataSetConditionAnyFieldContainsText* owner = nullptr) : FOwner(owner) {}

protected:
    void Notification(TComponent* component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        // The owner is told about removed components so that Check does not use a freed field or
        // data set.
        if (operation == opRemove && FOwner)
            FOwner->Forget(component);
    }

private:
    THbDataSetConditionAnyFieldContainsText* FOwner;
};

THbDataSetConditionAnyFieldContainsText::THbDataSetConditionAnyFieldContainsText() : FFreeNotify(new Watch(this)) {}

THbDataSetConditionAnyFieldContainsText::THbDataSetConditionAnyFieldContainsText(const QStringList& fieldNames,
                                                                                 const IPtr<IHbGetText>& text)
    : THbDataSetConditionAnyFieldContainsText()
{
    FFieldNames = fieldNames;
    FText = text;
}

THbDataSetConditionAnyFieldContainsText::~THbDataSetConditionAnyFieldContainsText()
{
    // Must come before the delete, since ClearCache uses FFreeNotify to withdraw the
    // notifications.
    ClearCache();
    delete FFreeNotify;
}

void THbDataSetConditionAnyFieldContainsText::SetFieldNames(const QStringList& v)
{
    // An equal list keeps the cached fields; a new one drops them, and the next Check resolves the
    // names again.
    if (v == FFieldNames)
        return;
    FFieldNames = v;
    ClearCache();
}

void THbDataSetConditionAnyFieldContainsText::ClearCache()
{
    // Entries can be null, because Forget blanks a freed field in place instead of removing it
    // from the list.
    for (TField* f : FFields)
        if (f)
            FFreeNotify->RemoveFreeNotification(f);
    if (FFieldsDataSet)
        FFreeNotify->RemoveFreeNotification(FFieldsDataSet);
    FFields.clear();
    FFieldsDataSet = nullptr;
    FCacheValid = false;
}

void THbDataSetConditionAnyFieldContainsText::Forget(TComponent* component)
{
    // No notification is withdrawn here, as the component is already going away. Marking the cache
    // invalid makes the next Check look up the whole set of fields again, so a field created anew
    // under the same name is found.
    if (component == FFieldsDataSet) {
        FFieldsDataSet = nullptr;
        FCacheValid = false;
    }
    for (TField*& f : FFields)
        if (f == component) {
            f = nullptr;
            FCacheValid = false;
        }
}

bool THbDataSetConditionAnyFieldContainsText::Check(TDataSet* dataSet)
{
    // The search text is fetched at each check, so a change takes effect without resetting
    // anything here. An empty text lets the record through.
    QString text = FText ? FText->GetText() : QString();
    if (text.isEmpty())
        return true;
    // The cache holds the fields of one data set; a call with another one rebuilds it. This saves
    // a lookup by name for each record tested.
    if (!FCacheValid || FFieldsDataSet != dataSet) {
        ClearCache();
        // Names are resolved into a local list first. If FieldByName throws for an unknown name,
        // the cache stays empty and invalid instead of half filled.
        QList<TField*> fields;
        for (const QString& name : FFieldNames)
            fields << dataSet->FieldByName(name);
        FFields = fields;
        FFieldsDataSet = dataSet;
        // Both the data set and its fields are watched, since a field can be freed while the data
        // set lives on.
        FFreeNotify->FreeNotification(dataSet);
        for (TField* f : FFields)
            FFreeNotify->FreeNotification(f);
        FCacheValid = true;
    }
    QLocale locale;
    // Both sides are put into upper case, so case does not matter: "osl" matches a field holding
    // "Oslo". One matching field is enough, and with no field names a non-empty text matches
    // nothing.
    QString wanted = locale.toUpper(text);
    for (TField* f : FFields)
        if (f && locale.toUpper(f->AsString()).contains(wanted))
            return true;
    return false;
}

void THbDataSetExecutor::AssignTo(TPersistent* dest) const
{
    if (!AssignSameClass<THbDataSetExecutor>(this, dest))
        THbPersistent::AssignTo(dest);
}

void THbDataSetFieldValueSet::Execute(TDataSet* dataSet)
{
    // Without a field name there is nothing to set, and the data set is not put into edit state.
    if (FFieldName.isEmpty())
        return;
    // The field is looked up before Edit, so an unknown name fails while the data set is still in
    // its old state.
    TField* field = dataSet->FieldByName(FFieldName);
    // A record already being edited or inserted is left in its state. The change is not posted
    // here; that is up to the caller.
    if (!DataSetIsEditing(dataSet))
        dataSet->Edit();
    if (FUseText)
        field->SetText(VarToStr(FValue));
    else
        field->SetValue(FValue);
}

// Passes a record through its gates in order: data set, state, condition, executor. An empty
// RequiredStates accepts every state, and a missing condition counts as fulfilled. The state is
// tested before the condition because a condition can have side effects, such as the lookup that
// moves its detail data set.
void THbCorrectParts::Run(TDataSet* dataSet)
{
    if (!dataSet)
        return;
    if (!RequiredStates.IsEmpty() && !DataSetStateIn(dataSet, RequiredStates))
        return;
    if (Condition.Object() && !Condition.Object()->Check(dataSet))
        return;
    if (Executor.Object())
        Executor.Object()->Execute(dataSet);
}

void THbCorrectParts::Take(THbDataSetExecutor* executor, THbDataSetCondition* condition)
{
    Executor.SetRef(executor);
    // Without a condition a literal true one is put in, so the executor runs whenever the state
    // allows it and Condition still has an object to show and edit.
    Condition.SetRef(condition ? condition : new THbDataSetConditionValue(true));
}

void THbCorrectParts::CopyFrom(const THbCorrectParts& other)
{
    // Uses SetObject where Take uses SetRef, because other is const here and goes on using its own
    // condition and executor.
    Condition.SetObject(other.Condition.Object());
    Executor.SetObject(other.Executor.Object());
    RequiredStates = other.RequiredStates;
}

THbFieldChangeCorrectDelegate::THbFieldChangeCorrectDelegate(THbDataSetExecutor* executor, THbDataSetCondition* condition)
{
    FParts.Take(executor, condition);
}

void THbFieldChangeCorrectDelegate::AssignTo(TPersistent* dest) const
{
    // The set-text variant holds the same parts but is a different class, so an assignment between
    // the two goes to the base and does not copy the parts.
    if (auto* d = dynamic_cast<THbFieldChangeCorrectDelegate*>(dest)) {
        d->FParts.CopyFrom(FParts);
        return;
    }
    THbFieldChangeDelegate::AssignTo(dest);
}

THbFieldSetTextCorrectDelegate::THbFieldSetTextCorrectDelegate(THbDataSetExecutor* executor, THbDataSetCondition* condition)
{
    FParts.Take(executor, condition);
}

void THbFieldSetTextCorrectDelegate::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbFieldSetTextCorrectDelegate*>(dest)) {
        d->FParts.CopyFrom(FParts);
        return;
    }
    THbFieldSetTextDelegate::AssignTo(dest);
}

void THbFilterRecordConditionDelegate::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbFilterRecordConditionDelegate*>(dest)) {
        d->FCondition = FCondition;
        return;
    }
    THbDataSetFilterRecordDelegate::AssignTo(dest);
}

// ---------------------------------------------------------------- registration

namespace {

// Registers the same five properties for both correct delegates, so D has to offer a getter and
// setter for each under these names. A class name stands before the object it selects; keep that
// order, since the object depends on the class.
template <class D>
void RegisterCorrectDelegate()
{
    ClassRegistrar<D>()
        .template Property<QString>(QStringLiteral("ConditionClassName"), &D::ConditionClassName, &D::SetConditionClassName)
        .template Property<THbDataSetCondition*>(QStringLiteral("Condition"), &D::Condition, &D::SetCondition)
        .template Property<QString>(QStringLiteral("ExecutorClassName"), &D::ExecutorClassName, &D::SetExecutorClassName)
        .template Property<THbDataSetExecutor*>(QStringLiteral("Executor"), &D::Executor, &D::SetExecutor)
        .template Property<THbDataSetStates>(QStringLiteral("RequiredStates"), &D::RequiredStates, &D::SetRequiredStates);
}

} // namespace

void RegisterHbDataSetDelegatesTypes()
{
    // Makes repeated calls harmless, so several units can ask for this registration without adding
    // the classes twice.
    static bool done = false;
    if (done)
        return;
    done = true;
    // Names are matched to enum values by position, here and below. A value inserted into an enum
    // needs its name at the same place in the list.
    RegisterEnumType<THbGetTextBooleanValue>(QStringLiteral("THbGetTextBooleanValue"),
                                             HbEnumNames({"tbvBoth", "tbvTrueOnly", "tbvFalseOnly"}));
    RegisterEnumType<TNumericFormatKind>(QStringLiteral("TNumericFormatKind"), HbEnumNames({"nfkFloat", "nfkCurrency"}));
    RegisterEnumType<TNumericModifierConstKind>(QStringLiteral("TNumericModifierConstKind"),
                                                HbEnumNames({"nmkNone", "nmkAdd", "nmkSub", "nmkMul", "nmkDiv"}));
    RegisterEnumType<THbCharsCaseKind>(QStringLiteral("THbCharsCaseKind"),
                                       HbEnumNames({"cckAsIs", "cckUpper", "cckLower", "cckCamel"}));
    // Types that another unit may have registered already are tested first, so its entry is not
    // replaced.
    if (!TypeInfoOf<THbIntervalUnit>::Get())
        RegisterEnumType<THbIntervalUnit>(QStringLiteral("THbIntervalUnit"),
                                          HbEnumNames({"iuSecond", "iuMinute", "iuHour", "iuDay"}));
    if (!TypeInfoOf<TTrimTimeParts>::Get())
        RegisterEnumType<TTrimTimeParts>(QStringLiteral("TTrimTimeParts"),
                                         HbEnumNames({"tpNone", "tpMillisecond", "tpSecond", "tpMinute", "tpHour"}));
    RegisterEnumType<THbFieldsDateTimeOrderSet::TDateTimeOrder>(QStringLiteral("TDateTimeOrder"),
                                                                HbEnumNames({"dtoLater", "dtoEarlier"}));
    RegisterEnumType<THbDateTimeOrderOption>(
        QStringLiteral("THbDateTimeOrderOption"),
        HbEnumNames({"dtoSkipIfDestIsNull", "dtoSkipIfSourceIsNull", "dtoChangeDateOnlyIfPossible"}),
        QStringLiteral("THbDateTimeOrderOptions"));
    RegisterEnumType<THbDataSetConditionInLookup::TInLookupKind>(QStringLiteral("TInLookupKind"),
                                                                 HbEnumNames({"ilkNotExist", "ilkExist"}));
    if (!TypeInfoOf<TDataSetState>::Get())
        RegisterEnumType<TDataSetState>(
            QStringLiteral("TDataSetState"),
            HbEnumNames({"dsInactive", "dsBrowse", "dsEdit", "dsInsert", "dsSetKey", "dsCalcFields", "dsFilter", "dsNewValue",
                   "dsOldValue", "dsCurValue", "dsBlockRead", "dsInternalCalc", "dsOpening"}),
            QStringLiteral("THbDataSetStates"));

    RegisterDelegateItemProperties<THbFieldSetTextDelegateItem, THbFieldSetTextDelegate>();
    ClassRegistrar<THbFieldSetTextDelegateCollection>(false);
    ClassRegistrar<THbDataSetNotifyMethodDelegate>();
    ClassRegistrar<THbFieldChangeGroupDelegate>().Property<THbFieldNotifyDelegateCollection*>(
        QStringLiteral("Group"), &THbFieldChangeGroupDelegate::Group, &THbFieldChangeGroupDelegate::SetGroup);
    ClassRegistrar<THbFieldSetTextGroupDelegate>().Property<THbFieldSetTextDelegateCollection*>(
        QStringLiteral("Group"), &THbFieldSetTextGroupDelegate::Group, &THbFieldSetTextGroupDelegate::SetGroup);

    using B = THbFieldGetTextBooleanDelegate;
    // Default names the value that counts as unchanged and does not set it. It has to agree with
    // the member's initial value, or a default left out on saving would come back as something
    // else.
    ClassRegistrar<B>()
        .Property<bool>(QStringLiteral("DisplayTextOnly"), &B::DisplayTextOnly, &B::SetDisplayTextOnly)
        .Default(Variant(false))
        .Property<THbGetTextBooleanValue>(QStringLiteral("ShowValues"), &B::ShowValues, &B::SetShowValues)
        .Default(Variant(int(tbvBoth)));
    ClassRegistrar<THbFieldGetTextBooleanDefDelegate>()
        .Property<QString>(QStringLiteral("TextTrue"), &B::TextTrue, &B::SetTextTrue)
        .Property<QString>(QStringLiteral("TextFalse"), &B::TextFalse, &B::SetTextFalse);
    using N = THbFieldGetTextNumericDelegate;
    ClassRegistrar<N>(false)
        .Property<QString>(QStringLiteral("DisplayFormat"), &N::DisplayFormat, &N::SetDisplayFormat)
        .Property<TNumericFormatKind>(QStringLiteral("FormatKind"), &N::FormatKind, &N::SetFormatKind)
        .Default(Variant(int(nfkFloat)));
    using MF = THbFieldGetTextModifyFloatConstDelegate;
    // The value is held as a double, but the property reports the type name Extended.
    ClassRegistrar<MF>()
        .Property<TNumericModifierConstKind>(QStringLiteral("ModifyKind"), &MF::ModifyKind, &MF::SetModifyKind)
        .Default(Variant(int(nmkNone)))
        .Property<double>(QStringLiteral("ModifyValue"), &MF::ModifyValue, &MF::SetModifyValue)
        .TypeName("Extended");
    using MC = THbFieldGetTextModifyCurrencyConstDelegate;
    ClassRegistrar<MC>()
        .Property<TNumericModifierConstKind>(QStringLiteral("ModifyKind"), &MC::ModifyKind, &MC::SetModifyKind)
        .Default(Variant(int(nmkNone)))
        .Property<double>(QStringLiteral("ModifyValue"), &MC::ModifyValue, &MC::SetModifyValue)
        .TypeName("Extended");
    using TI = THbFieldGetTextTimeIntervalBaseDelegate;
    ClassRegistrar<TI>(false)
        .Property<THbIntervalUnit>(QStringLiteral("FormatMaxUnit"), &TI::FormatMaxUnit, &TI::SetFormatMaxUnit)
        .Default(Variant(int(iuHour)))
        .Property<THbIntervalUnit>(QStringLiteral("FormatMinUnit"), &TI::FormatMinUnit, &TI::SetFormatMinUnit)
        .Default(Variant(int(iuMinute)))
        .Property<THbIntervalUnit>(QStringLiteral("ValueUnit"), &TI::ValueUnit, &TI::SetValueUnit)
        .Default(Variant(int(iuMinute)));
    ClassRegistrar<THbFieldGetTextTimeIntervalDelegate>().Property<QString>(
        QStringLiteral("NullText"), &THbFieldGetTextTimeIntervalDelegate::NullText,
        &THbFieldGetTextTimeIntervalDelegate::SetNullText);
    // A separator of one space counts as the default and is not stored; a different one, an empty
    // one included, is.
    ClassRegistrar<THbFieldGetTextMultiLinesToSingleLine>()
        .Property<QString>(QStringLiteral("Separator"), &THbFieldGetTextMultiLinesToSingleLine::Separator,
                           &THbFieldGetTextMultiLinesToSingleLine::SetSeparator)
        .StoredIf([](const THbFieldGetTextMultiLinesToSingleLine* d) { return d->Separator() != QStringLiteral(" "); });
    ClassRegistrar<THbFieldSetTextAsStringDelegate>();
    ClassRegistrar<THbFieldSetTextBooleanDelegate>();
    using ST = THbFieldSetTextTimeIntervalDelegate;
    // Units and their defaults repeat those of the display delegate. Keep the two in step, so that
    // a pair left at its defaults reads text in the units in which it was shown.
    ClassRegistrar<ST>()
        .Property<QString>(QStringLiteral("NullText"), &ST::NullText, &ST::SetNullText)
        .Property<THbIntervalUnit>(QStringLiteral("FormatMaxUnit"), &ST::FormatMaxUnit, &ST::SetFormatMaxUnit)
        .Default(Variant(int(iuHour)))
        .Property<THbIntervalUnit>(QStringLiteral("FormatMinUnit"), &ST::FormatMinUnit, &ST::SetFormatMinUnit)
        .Default(Variant(int(iuMinute)))
        .Property<THbIntervalUnit>(QStringLiteral("ValueUnit"), &ST::ValueUnit, &ST::SetValueUnit)
        .Default(Variant(int(iuMinute)));
    ClassRegistrar<THbFieldSetTextCharsCase>()
        .Property<THbCharsCaseKind>(QStringLiteral("CharsCase"), &THbFieldSetTextCharsCase::CharsCase,
                                    &THbFieldSetTextCharsCase::SetCharsCase)
        .Default(Variant(int(cckAsIs)));

    using DC = THbFieldDefaultValueConst;
    ClassRegistrar<DC>()
        .Property<Variant>(QStringLiteral("Value"), &DC::Value, &DC::SetValue)
        .Property<bool>(QStringLiteral("UseText"), &DC::UseText, &DC::SetUseText)
        .Default(Variant(false));
    using DT = THbFieldDefaultValueCurrentDateTime;
    ClassRegistrar<DT>()
        .Property<TDateTime>(QStringLiteral("Offset"), &DT::Offset, &DT::SetOffset)
        .Property<TTrimTimeParts>(QStringLiteral("TrimTimeFrom"), &DT::TrimTimeFrom, &DT::SetTrimTimeFrom)
        .Default(Variant(int(tpNone)));
    using DO = THbFieldsDateTimeOrderSet;
    ClassRegistrar<DO>()
        .Property<QString>(QStringLiteral("CheckFieldName"), &DO::CheckFieldName, &DO::SetCheckFieldName)
        .Property<DO::TDateTimeOrder>(QStringLiteral("CheckOrder"), &DO::CheckOrder, &DO::SetCheckOrder)
        .Default(Variant(int(DO::dtoLater)))
        .Property<THbDateTimeOrderOptions>(QStringLiteral("CheckOptions"), &DO::CheckOptions, &DO::SetCheckOptions);
    using HT = THbFieldChangeHourToDateTimeSet;
    ClassRegistrar<HT>()
        .Property<QString>(QStringLiteral("DateTimeFieldName"), &HT::DateTimeFieldName, &HT::SetDateTimeFieldName)
        .Property<int32_t>(QStringLiteral("ValueOffset"), &HT::ValueOffset, &HT::SetValueOffset)
        .Default(Variant(0));
    RegisterCorrectDelegate<THbFieldChangeCorrectDelegate>();
    RegisterCorrectDelegate<THbFieldSetTextCorrectDelegate>();

    ClassRegistrar<THbDataSetCondition>(false);
    ClassRegistrar<THbDataSetConditionValue>()
        .Property<bool>(QStringLiteral("Value"), &THbDataSetConditionValue::Value, &THbDataSetConditionValue::SetValue)
        .Default(Variant(true));
    using IL = THbDataSetConditionInLookup;
    ClassRegistrar<IL>()
        .Property<QString>(QStringLiteral("MasterFieldNames"), &IL::MasterFieldNames, &IL::SetMasterFieldNames)
        .Property<QString>(QStringLiteral("DetailFieldNames"), &IL::DetailFieldNames, &IL::SetDetailFieldNames)
        .Property<QString>(QStringLiteral("DetailDataSetName"), &IL::DetailDataSetName, &IL::SetDetailDataSetName)
        .Property<IL::TInLookupKind>(QStringLiteral("Kind"), &IL::Kind, &IL::SetKind)
        .Default(Variant(int(IL::ilkNotExist)));
    ClassRegistrar<THbCustomDataSetFieldCondition>(false);
    ClassRegistrar<THbDataSetConditionFieldAsIntegerGreaterThanZero>().Property<QString>(
        QStringLiteral("FieldName"), &THbCustomDataSetFieldCondition::FieldName,
        &THbCustomDataSetFieldCondition::SetFieldName);
    ClassRegistrar<THbDataSetConditionAnyFieldContainsText>(false);
    ClassRegistrar<THbDataSetExecutor>(false);
    using FV = THbDataSetFieldValueSet;
    ClassRegistrar<FV>()
        .Property<QString>(QStringLiteral("FieldName"), &FV::FieldName, &FV::SetFieldName)
        .Property<Variant>(QStringLiteral("Value"), &FV::Value, &FV::SetValue)
        .Property<bool>(QStringLiteral("UseText"), &FV::UseText, &FV::SetUseText)
        .Default(Variant(false));
    ClassRegistrar<THbFilterRecordConditionDelegate>(false);

    // One table row: the selection list, the class to add, and the title under which it is
    // offered.
    struct Entry {
        const QString& list;
        TClass cls;
        const char* name;
    };
    // A new delegate class becomes selectable by adding a row under the list of its kind. Titles
    // need to tell classes apart within a list only: "Group" and "Time Interval Fields" both occur
    // under two lists.
    const Entry entries[] = {
        {HB_GET_FIELD_TEXT_DELEGATE_ID, THbFieldGetTextBooleanDelegate::StaticClass(), "Boolean Text Fields"},
        {HB_GET_FIELD_TEXT_DELEGATE_ID, THbFieldGetTextBooleanDefDelegate::StaticClass(), "Boolean Defined Text Fields"},
        {HB_GET_FIELD_TEXT_DELEGATE_ID, THbFieldGetTextModifyFloatConstDelegate::StaticClass(), "Float modified Fields"},
        {HB_GET_FIELD_TEXT_DELEGATE_ID, THbFieldGetTextModifyCurrencyConstDelegate::StaticClass(), "Currency modified Fields"},
        {HB_GET_FIELD_TEXT_DELEGATE_ID, THbFieldGetTextTimeIntervalDelegate::StaticClass(), "Time Interval Fields"},
        {HB_GET_FIELD_TEXT_DELEGATE_ID, THbFieldGetTextMultiLinesToSingleLine::StaticClass(), "Multi lines to single line"},
        {HB_SET_FIELD_TEXT_DELEGATE_ID, THbFieldSetTextAsStringDelegate::StaticClass(), "Set AsString"},
        {HB_SET_FIELD_TEXT_DELEGATE_ID, THbFieldSetTextTimeIntervalDelegate::StaticClass(), "Time Interval Fields"},
        {HB_SET_FIELD_TEXT_DELEGATE_ID, THbFieldSetTextCorrectDelegate::StaticClass(), "Fields values set"},
        {HB_SET_FIELD_TEXT_DELEGATE_ID, THbFieldSetTextBooleanDelegate::StaticClass(), "Set BoolInt fields"},
        {HB_SET_FIELD_TEXT_DELEGATE_ID, THbFieldSetTextGroupDelegate::StaticClass(), "Group"},
        {HB_SET_FIELD_TEXT_DELEGATE_ID, THbFieldSetTextCharsCase::StaticClass(), "Text chars case set"},
        {HB_FIELD_DEFAULT_VALUE_DELEGATE_ID, THbFieldDefaultValueConst::StaticClass(), "Default literal value"},
        {HB_FIELD_DEFAULT_VALUE_DELEGATE_ID, THbFieldDefaultValueCurrentDateTime::StaticClass(), "Default current date and time"},
        {HB_CHANGE_FIELD_DELEGATE_ID, THbFieldChangeGroupDelegate::StaticClass(), "Group"},
        {HB_CHANGE_FIELD_DELEGATE_ID, THbFieldsDateTimeOrderSet::StaticClass(), "DateTime fields order check"},
        {HB_CHANGE_FIELD_DELEGATE_ID, THbFieldChangeHourToDateTimeSet::StaticClass(), "Hour to DateTime field recode"},
        {HB_CHANGE_FIELD_DELEGATE_ID, THbFieldChangeCorrectDelegate::StaticClass(), "Fields values set"},
    };
    for (const Entry& e : entries)
        RegisterSelectedClass(e.list, e.cls, QString::fromUtf8(e.name));
    // The condition and executor lists are registered here before classes are put into them; for
    // the field delegate lists used in the table this function makes no such call.
    RegisterClassList(HB_DATASET_CONDITION_DELEGATE_ID);
    RegisterSelectedClass(HB_DATASET_CONDITION_DELEGATE_ID, THbDataSetConditionValue::StaticClass(),
                          QStringLiteral("Literal condition"));
    RegisterSelectedClass(HB_DATASET_CONDITION_DELEGATE_ID, THbDataSetConditionInLookup::StaticClass(),
                          QStringLiteral("In lookup condition"));
    RegisterSelectedClass(HB_DATASET_CONDITION_DELEGATE_ID,
                          THbDataSetConditionFieldAsIntegerGreaterThanZero::StaticClass(),
                          QStringLiteral("Field as integer greater than 0"));
    RegisterClassList(HB_DATASET_EXECUTOR_DELEGATE_ID);
    RegisterSelectedClass(HB_DATASET_EXECUTOR_DELEGATE_ID, THbDataSetFieldValueSet::StaticClass(),
                          QStringLiteral("Field value set"));
}

void UnregisterHbDataSetDelegatesTypes()
{
    // Undoes the two RegisterClassList calls made above; the entries in the field delegate lists
    // are left as they are.
    UnregisterClassList(HB_DATASET_CONDITION_DELEGATE_ID);
    UnregisterClassList(HB_DATASET_EXECUTOR_DELEGATE_ID);
}
