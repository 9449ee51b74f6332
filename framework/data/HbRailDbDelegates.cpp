/*
 * Turns railway numbers into display text and flags wrong wagon numbers while a record is edited.
 * A field hands its text request or change to a delegate, which reads the value from the sender
 * and leaves the number rules to the helper functions, except for the padding done here. The
 * delegates keep only their settings, so nothing carries over from one record to the next.
 * Registration publishes those settings as properties and fills the class lists.
 */
#include "framework/data/HbRailDbDelegates.h"

#include "framework/HbClassLists.h"
#include "framework/data/HbADUtils.h"

void THbFieldGetTextFormatTruckNumber::GetText(TField* sender, QString& text, bool)
{
    text = FormatTruckNum(sender->AsString(), FKind, FUserFormat, FClearText);
}

void THbFieldValidateTruckNumberToField::Notify(TField* sender)
{
    TDataSet* ds = sender->DataSet();
    if (!ds || FFieldNameResult.isEmpty())
        return;
    // An empty condition means the check runs on every change. When the condition is false the
    // result field keeps its former value; it is not reset to 0.
    if (!FConditionExpr.isEmpty()) {
        IPtr<IADStanExpressionEvaluator> evaluator;
        PrepareADEvaluator(ds, FConditionExpr, {}, evaluator);
        if (evaluator->EvaluateCondition() == 0)
            return;
    }
    ds->FieldByName(FFieldNameResult)->SetAsInteger(WrongTruckNum(sender->AsString()) ? 1 : 0);
}

void THbFieldGetTextFormatNHMNumber::GetText(TField* sender, QString& text, bool displayText)
{
    text = displayText ? FormatNHMNumber(sender->AsString()) : sender->AsString();
}

void THbFieldGetTextRailFillNumber::GetText(TField* sender, QString& text, bool displayText)
{
    text = sender->AsString();
    if (!displayText)
        return;
    // Padding never shortens: at length 6, 1234567 stays whole and shows as 123456-7, while an
    // empty value shows as 00000-0.
    text = text.rightJustified(FRequiredLength, u'0');
    // With RequiredLength 0 the text is shown as stored. The test also keeps an empty text from
    // giving an insert position of -1.
    if (FRequiredLength > 0 && text.size() >= FRequiredLength)
        text.insert(text.size() - 1, u'-');
}

void RegisterHbRailDbDelegatesTypes()
{
    RegisterEnumType<TTruckNumKind>(QStringLiteral("TTruckNumKind"), HbEnumNames({"nkPKP", "nkCIM1", "nkCIM2", "nkUser"}));
    using FT = THbFieldGetTextFormatTruckNumber;
    ClassRegistrar<FT>()
        .Property<TTruckNumKind>(QStringLiteral("Kind"), &FT::Kind, &FT::SetKind)
        .Property<QString>(QStringLiteral("UserFormat"), &FT::UserFormat, &FT::SetUserFormat)
        .Property<bool>(QStringLiteral("ClearText"), &FT::ClearText, &FT::SetClearText);
    using VT = THbFieldValidateTruckNumberToField;
    ClassRegistrar<VT>()
        .Property<QString>(QStringLiteral("ConditionExpr"), &VT::ConditionExpr, &VT::SetConditionExpr)
        .Property<QString>(QStringLiteral("FieldNameResult"), &VT::FieldNameResult, &VT::SetFieldNameResult);
    ClassRegistrar<THbFieldGetTextFormatNHMNumber>();
    using RF = THbFieldGetTextRailFillNumber;
    ClassRegistrar<RF>().Property<int>(QStringLiteral("RequiredLength"), &RF::RequiredLength, &RF::SetRequiredLength);
    RegisterSelectedClass(HB_GET_FIELD_TEXT_DELEGATE_ID, THbFieldGetTextFormatTruckNumber::StaticClass(),
                          QStringLiteral("Format truck number"));
    RegisterSelectedClass(HB_GET_FIELD_TEXT_DELEGATE_ID, THbFieldGetTextFormatNHMNumber::StaticClass(),
                          QStringLiteral("Format NHM number"));
    RegisterSelectedClass(HB_VALIDATE_FIELD_DELEGATE_ID, THbFieldValidateTruckNumberToField::StaticClass(),
                          QStringLiteral("Truck number validate to field"));
}

// Takes back the class list entries only; the enum and the class properties registered above stay
// registered.
void UnregisterHbRailDbDelegatesTypes()
{
    UnRegisterSelectedClass(HB_GET_FIELD_TEXT_DELEGATE_ID, THbFieldGetTextFormatTruckNumber::StaticClass());
    UnRegisterSelectedClass(HB_GET_FIELD_TEXT_DELEGATE_ID, THbFieldGetTextFormatNHMNumber::StaticClass());
    UnRegisterSelectedClass(HB_VALIDATE_FIELD_DELEGATE_ID, THbFieldValidateTruckNumberToField::StaticClass());
}
