/*
 * Checks the small objects that are attached to data set fields: those that turn a value into
 * shown text, those that parse typed text, and those that react to a change, fill defaults or
 * filter rows. Most tests build a one-row table, call the delegate directly and read the field
 * back, so no form or control is needed. Writing delegates need the row in edit or insert state,
 * which the tests enter first and leave with Cancel. Where the event wiring itself matters, the
 * delegate is registered on the table or attached through a controller.
 */
#include "framework/HbDateUtils.h"
#include "framework/data/HbDBUtils.h"
#include "framework/data/HbDataSetDelegates.h"
#include "platform/db/MemTable.h"
#include "platform/di/Container.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

// OneValue calls this too, so a test that builds its table that way needs no call of its own.
void RegisterOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterHbDBUtilsTypes();
    RegisterHbDataSetDelegatesTypes();
}

// One row with a field of the given type holding value.
std::unique_ptr<TMemTable> OneValue(TFieldType type, const Variant& value, int size = 0)
{
    RegisterOnce();
    auto t = std::make_unique<TMemTable>();
    t->FieldDefs().Add(QStringLiteral("V"), type, size);
    t->CreateDataSet();
    // The row is posted and current, and the table is back in browse state. A caller that wants to
    // write to V must call Edit first.
    t->AppendRecord({value});
    return t;
}

TField* V(TMemTable& t) { return t.FieldByName(QStringLiteral("V")); }

// The text starts empty, so an empty result also covers a delegate that writes nothing. With
// displayText false the delegate is asked for the text used in editing.
QString Shown(THbFieldGetTextDelegate& d, TField* f, bool displayText = true)
{
    QString text;
    d.GetText(f, text, displayText);
    return text;
}

// A clock stopped at 5 March 2024, 14:30, so that results based on the present time can be
// compared exactly.
class TFixedNow : public TInterfacedObject, public virtual IHbCurrentDateTime {
    HB_CLASS(TFixedNow, TInterfacedObject)
public:
    // The counting methods reach this class from both bases. The overrides send them to
    // TInterfacedObject, so there is a single reference count.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    // The date is taken from GetNow, so the two cannot disagree.
    TDateTime GetDate() override { return DateOf(GetNow()); }
    IPtr<IHbGetDateTime> GetDateTimeIntf() override { return nullptr; }
    TDateTime GetNow() override { return EncodeDateTime(2024, 3, 5, 14, 30, 0, 0); }
};

} // namespace

TEST(TextDelegates, BooleanTexts)
{
    struct Case {
        Variant value;
        THbGetTextBooleanValue show;
        const char* expected;
    } cases[] = {
        {Variant(2), tbvBoth, "True"},  {Variant(1), tbvBoth, "True"},      {Variant(0), tbvBoth, "False"},
        {Variant(-1), tbvBoth, "False"}, {Variant(-1), tbvTrueOnly, ""},   {Variant(5), tbvFalseOnly, ""},
        {Variant::Null(), tbvBoth, ""},
    };
    // Values above zero count as true, zero and negative ones as false: 2 gives "True" and -1
    // gives "False". The one-sided kinds leave the other side empty, and null is empty rather than
    // false.
    for (const Case& c : cases) {
        auto t = OneValue(ftInteger, c.value);
        THbFieldGetTextBooleanDelegate d(c.show, false);
        EXPECT_EQ(Shown(d, V(*t)), QString::fromLatin1(c.expected)) << VarToStr(c.value).toStdString();
    }
    auto t = OneValue(ftInteger, Variant(3));
    // The false text comes first. Built with true as the last argument, this delegate replaces the
    // text for display, while editing still gets the number 3.
    THbFieldGetTextBooleanDelegate grid(QStringLiteral("nie"), QStringLiteral("tak"), true);
    EXPECT_EQ(Shown(grid, V(*t), true), QStringLiteral("tak"));
    EXPECT_EQ(Shown(grid, V(*t), false), QStringLiteral("3"));
    // Without texts a true value shows as empty until SetTextTrue gives it one.
    THbFieldGetTextBooleanDefDelegate def;
    EXPECT_EQ(Shown(def, V(*t)), QString());
    def.SetTextTrue(QStringLiteral("Tak"));
    EXPECT_EQ(Shown(def, V(*t)), QStringLiteral("Tak"));
}

TEST(TextDelegates, BooleanSetTextIsCaseSensitive)
{
    auto t = OneValue(ftInteger, Variant(7));
    THbFieldSetTextBooleanDelegate d;
    // Just the exact text "True" stores 1; other texts store 0 without an error. The row starts
    // with 7, so reading 0 shows that it was really written.
    for (auto [text, stored] : {std::pair{"True", 1}, std::pair{"true", 0}, std::pair{"", 0}, std::pair{"tak", 0}}) {
        t->Edit();
        d.SetText(V(*t), QString::fromLatin1(text));
        EXPECT_EQ(V(*t)->AsInteger(), stored) << text;
        // Brings back the 7, so the next text does not start from the result of the last one.
        t->Cancel();
    }
}

TEST(TextDelegates, TimeIntervalShowsAndParses)
{
    THbFieldGetTextTimeIntervalDelegate get;
    get.SetNullText(QStringLiteral("-"));
    // The value is in minutes and the hours are not cut at a day: 1505 is 25 times 60 plus 5, so
    // "25:05". Minutes get two digits.
    for (auto [minutes, text] : {std::pair{0, "0:00"}, std::pair{59, "0:59"}, std::pair{60, "1:00"},
                                 std::pair{125, "2:05"}, std::pair{1505, "25:05"}}) {
        auto t = OneValue(ftInteger, Variant(minutes));
        EXPECT_EQ(Shown(get, V(*t)), QString::fromLatin1(text));
    }
    auto t = OneValue(ftInteger, Variant::Null());
    EXPECT_EQ(Shown(get, V(*t)), QStringLiteral("-"));

    THbFieldSetTextTimeIntervalDelegate set;
    t->Edit();
    // Minutes above 59 are accepted and added up: 0 times 60 plus 90 is 90. In the same way "2:05"
    // is 120 plus 5.
    set.SetText(V(*t), QStringLiteral("0:90"));
    EXPECT_EQ(V(*t)->AsInteger(), 90);
    set.SetText(V(*t), QStringLiteral("2:05"));
    EXPECT_EQ(V(*t)->AsInteger(), 125);
    // An empty text clears the field to null, which is not the same as an interval of zero.
    set.SetText(V(*t), QString());
    EXPECT_TRUE(V(*t)->IsNull());
    // Stores 60 first, so that the check after the failed text can tell an untouched field from
    // one cleared or half written.
    set.SetText(V(*t), QStringLiteral("1:00"));
    EXPECT_THROW(set.SetText(V(*t), QStringLiteral("x:1")), Exception);
    EXPECT_EQ(V(*t)->AsInteger(), 60);
    t->Cancel();

    // the unit order is kept
    try {
        // The smallest unit may not be above the largest. A day is longer than the largest unit,
        // an hour, so the setter throws and the old iuMinute must remain.
        get.SetFormatMinUnit(iuDay);
        FAIL() << "no exception";
    } catch (const ERangeError& e) {
        EXPECT_EQ(e.Message(), HbIntervalUnitOrderText);
    }
    EXPECT_EQ(get.FormatMinUnit(), iuMinute);
    EXPECT_THROW(set.SetFormatMaxUnit(iuSecond), ERangeError);
    EXPECT_EQ(set.FormatMaxUnit(), iuHour);
    // The setters would refuse this pair, a day as the smallest unit beside an hour. CreateNew
    // takes it as given, so its caller has to keep the order.
    std::unique_ptr<THbFieldGetTextTimeIntervalDelegate> made(
        THbFieldGetTextTimeIntervalDelegate::CreateNew(iuSecond, iuDay, iuHour));  // no check here
    EXPECT_EQ(made->FormatMinUnit(), iuDay);
}

TEST(TextDelegates, MultiLinesCharsCaseAndNumbers)
{
    // Blanks and tabs at the line ends and the empty lines at the end must not reach the joined
    // text, or separators would trail after "kota". Editing gets the memo unchanged.
    const QString text = QStringLiteral("Ala  \r\nma \r\nkota\t\r\n\r\n\r\n");
    auto t = OneValue(ftMemo, Variant(text));
    THbFieldGetTextMultiLinesToSingleLine lines(QStringLiteral(" | "));
    EXPECT_EQ(Shown(lines, V(*t), true), QStringLiteral("Ala | ma | kota"));
    EXPECT_EQ(Shown(lines, V(*t), false), text);

    auto s = OneValue(ftString, Variant(QString()), 40);
    s->Edit();
    // The input is in capitals, so this also shows that the letters after the first one are
    // lowered.
    THbFieldSetTextCharsCase camel(cckCamel);
    camel.SetText(V(*s), QStringLiteral("JAN KOWALSKI"));
    EXPECT_EQ(V(*s)->AsString(), QStringLiteral("Jan Kowalski"));
    THbFieldSetTextCharsCase upper(cckUpper);
    upper.SetText(V(*s), QStringLiteral("żółw"));
    EXPECT_EQ(V(*s)->AsString(), QStringLiteral("ŻÓŁW"));
    s->Cancel();

    // The raw number counts ten-thousandths, so 100100 is 10.01. Times 1.5 that is 15.015, raw
    // 150150, with nothing lost to rounding.
    auto c = OneValue(ftCurrency, Variant(Currency::FromRaw(100100)));
    THbFieldGetTextModifyCurrencyConstDelegate cur;
    cur.SetModifyKind(nmkMul);
    cur.SetModifyValue(1.5);
    EXPECT_EQ(cur.Modified(V(*c)->AsCurrency()).Raw(), 150150);  // 15.015 kept to four decimals
    cur.SetDisplayFormat(QStringLiteral("0.000"));
    // The decimal separator depends on the locale, so a comma is turned into a point before
    // comparing.
    EXPECT_EQ(Shown(cur, V(*c)).replace(QLatin1Char(','), QLatin1Char('.')), QStringLiteral("15.015"));
    cur.SetModifyKind(nmkAdd);
    cur.SetModifyValue(0.5);
    EXPECT_EQ(Shown(cur, V(*c)).replace(QLatin1Char(','), QLatin1Char('.')), QStringLiteral("10.510"));

    auto f = OneValue(ftFloat, Variant(2.5));
    THbFieldGetTextModifyFloatConstDelegate fl(nmkMul, 4, QStringLiteral("0.00"));
    EXPECT_EQ(Shown(fl, V(*f)).replace(QLatin1Char(','), QLatin1Char('.')), QStringLiteral("10.00"));
}

TEST(ValueDelegates, DateTimeOrderMovesTheStart)
{
    RegisterOnce();
    TMemTable t;
    t.FieldDefs().Add(QStringLiteral("START"), ftDateTime);
    t.FieldDefs().Add(QStringLiteral("END"), ftDateTime);
    t.CreateDataSet();
    THbFieldInfoCollection info;
    // The delegate sits on END and corrects START: changing END is what triggers the check.
    // Changing START by itself does not.
    info.Add(QStringLiteral("END"))->SetDelegateChangeRef(new THbFieldsDateTimeOrderSet(
        QStringLiteral("START"), THbFieldsDateTimeOrderSet::dtoLater, {dtoChangeDateOnlyIfPossible}));
    // The fields must exist before the delegate can be hooked to them, so this follows
    // CreateDataSet.
    info.FieldsEventsRegister(&t);
    TField* start = t.FieldByName(QStringLiteral("START"));
    TField* end = t.FieldByName(QStringLiteral("END"));
    t.Append();
    start->SetAsDateTime(EncodeDateTime(2024, 5, 10, 8, 0, 0, 0));
    // an earlier day, a later time of day: only the start's date moves
    end->SetAsDateTime(EncodeDateTime(2024, 5, 7, 12, 0, 0, 0));
    // 7 May 8:00 is already before 12:00, so moving the date is enough and the time 8:00 is kept.
    EXPECT_EQ(start->AsDateTime(), EncodeDateTime(2024, 5, 7, 8, 0, 0, 0));
    // an earlier moment of the same day: the start takes that moment
    end->SetAsDateTime(EncodeDateTime(2024, 5, 7, 6, 15, 0, 0));
    // Keeping 8:00 would leave the start after 6:15 on the same day, so changing the date alone is
    // not possible and the whole moment is taken.
    EXPECT_EQ(start->AsDateTime(), EncodeDateTime(2024, 5, 7, 6, 15, 0, 0));
    // in order: nothing changes
    end->SetAsDateTime(EncodeDateTime(2024, 6, 1, 0, 0, 0, 0));
    EXPECT_EQ(start->AsDateTime(), EncodeDateTime(2024, 5, 7, 6, 15, 0, 0));
    t.Cancel();

    // a null destination: left alone only with dtoSkipIfDestIsNull
    auto* d = static_cast<THbFieldsDateTimeOrderSet*>(info.GetItems(0)->DelegateChange());
    // END must now be the earlier one. START is null in a new row, so this tests what happens when
    // there is nothing to compare with: without the skip option START gets filled.
    d->SetCheckOrder(THbFieldsDateTimeOrderSet::dtoEarlier);
    for (bool skip : {true, false}) {
        d->SetCheckOptions(skip ? THbDateTimeOrderOptions{dtoSkipIfDestIsNull} : THbDateTimeOrderOptions{});
        t.Append();
        end->SetAsDateTime(EncodeDateTime(2024, 1, 1, 0, 0, 0, 0));
        EXPECT_EQ(start->IsNull(), skip);
        t.Cancel();
    }
}

TEST(ValueDelegates, HourDelegateWorksOnlyWhileEditing)
{
    RegisterOnce();
    TMemTable t;
    t.FieldDefs().Add(QStringLiteral("H"), ftInteger);
    t.FieldDefs().Add(QStringLiteral("AT"), ftDateTime);
    t.CreateDataSet();
    t.AppendRecord({Variant(3), Variant(EncodeDateTime(2024, 5, 10, 8, 45, 0, 0))});
    THbFieldChangeHourToDateTimeSet d;
    d.SetDateTimeFieldName(QStringLiteral("AT"));
    // The hour becomes the value of H plus this offset: 3 plus 1 gives 4. The date and the 45
    // minutes of AT are kept, so the result is 4:45.
    d.SetValueOffset(1);
    d.Notify(t.FieldByName(QStringLiteral("H")));  // browse: nothing
    EXPECT_EQ(t.FieldByName(QStringLiteral("AT"))->AsDateTime(), EncodeDateTime(2024, 5, 10, 8, 45, 0, 0));
    t.Edit();
    d.Notify(t.FieldByName(QStringLiteral("H")));
    EXPECT_EQ(t.FieldByName(QStringLiteral("AT"))->AsDateTime(), EncodeDateTime(2024, 5, 10, 4, 45, 0, 0));
    // 23 plus 1 is 24, which is not an hour of the day. The delegate throws instead of passing
    // into the next day.
    t.FieldByName(QStringLiteral("H"))->SetAsInteger(23);
    EXPECT_THROW(d.Notify(t.FieldByName(QStringLiteral("H"))), Exception);
    t.Cancel();
}

TEST(ValueDelegates, DefaultValues)
{
    auto t = OneValue(ftDateTime, Variant::Null());
    // made by class name: the present time comes from the container
    GlobalContainer().RegisterType<IHbCurrentDateTime, TFixedNow>().AsSingleton();
    // Created by class name, so the clock must already be registered in the container.
    std::unique_ptr<THbFieldDefaultValueDelegate> d(
        CreateObjectAs<THbFieldDefaultValueDelegate>(QStringLiteral("THbFieldDefaultValueCurrentDateTime")));
    auto* now = static_cast<THbFieldDefaultValueCurrentDateTime*>(d.get());
    // The hour and the smaller parts are cut off and one day is added: 5 March 14:30 becomes 6
    // March 0:00.
    now->SetTrimTimeFrom(tpHour);
    now->SetOffset(TDateTime(1));
    t->Edit();
    d->Execute(V(*t));
    EXPECT_EQ(V(*t)->AsDateTime(), EncodeDateTime(2024, 3, 6, 0, 0, 0, 0));  // tomorrow at midnight
    t->Cancel();

    auto n = OneValue(ftInteger, Variant::Null());
    n->Edit();
    // With true the constant is written as text and the field converts "12" to 12. With false the
    // value is set directly.
    THbFieldDefaultValueConst asText(Variant(QStringLiteral("12")), true);
    asText.Execute(V(*n));
    EXPECT_EQ(V(*n)->AsInteger(), 12);
    THbFieldDefaultValueConst asValue(Variant(7), false);
    asValue.Execute(V(*n));
    EXPECT_EQ(V(*n)->AsInteger(), 7);
    n->Cancel();
}

TEST(ValueDelegates, CorrectionRunsOnlyWhenTheConditionHolds)
{
    auto t = OneValue(ftInteger, Variant(1));
    t->FieldDefs().Add(QStringLiteral("W"), ftInteger);
    // The new definition of W takes effect when the table is created again, so it is closed first
    // and a row with both values is added.
    t->Close();
    t->CreateDataSet();
    t->AppendRecord({Variant(1), Variant(0)});
    // No condition is passed. The delegate puts in one that holds, so it can ask its condition
    // without testing for null.
    THbFieldChangeCorrectDelegate d(new THbDataSetFieldValueSet(QStringLiteral("W"), Variant(9), false), nullptr);
    ASSERT_NE(d.Condition(), nullptr);  // a literal true
    d.SetConditionRef(new THbDataSetConditionValue(false));
    d.Notify(V(*t));
    // A condition that fails must stop the delegate before the executor runs; even the edit state
    // would be an unwanted change.
    EXPECT_EQ(t->State(), dsBrowse);
    EXPECT_EQ(t->FieldByName(QStringLiteral("W"))->AsInteger(), 0);
    // Setting the class name replaces the condition with a new object, so the cast below must come
    // after it and older pointers to the condition are no longer usable.
    d.SetConditionClassName(QStringLiteral("THbDataSetConditionFieldAsIntegerGreaterThanZero"));
    static_cast<THbDataSetConditionFieldAsIntegerGreaterThanZero*>(d.Condition())->SetFieldName(QStringLiteral("V"));
    d.SetRequiredStates({dsEdit});
    d.Notify(V(*t));  // browse is not a required state
    EXPECT_EQ(t->FieldByName(QStringLiteral("W"))->AsInteger(), 0);
    // An empty set puts no limit on the state. V is 1, above zero, so this time the executor runs.
    d.SetRequiredStates({});
    d.Notify(V(*t));  // the executor puts the data set into edit state and stays there
    EXPECT_EQ(t->State(), dsEdit);
    EXPECT_EQ(t->FieldByName(QStringLiteral("W"))->AsInteger(), 9);
    t->Cancel();

    THbFieldChangeCorrectDelegate copy;
    // The copy must rebuild the condition and the executor by their classes and take over their
    // settings, here the field V and the value 9.
    copy.Assign(&d);
    EXPECT_EQ(copy.ConditionClassName(), QStringLiteral("THbDataSetConditionFieldAsIntegerGreaterThanZero"));
    EXPECT_EQ(static_cast<THbDataSetConditionFieldAsIntegerGreaterThanZero*>(copy.Condition())->FieldName(),
              QStringLiteral("V"));
    EXPECT_EQ(static_cast<THbDataSetFieldValueSet*>(copy.Executor())->Value().ToInt(), 9);
}

namespace {
// A text source that the test changes between two filter runs, in the way a user types into a
// search box.
class TTextBox : public TInterfacedObject, public virtual IHbGetText {
    HB_CLASS(TTextBox, TInterfacedObject)
public:
    QString Text;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    QString GetText() override { return Text; }
};
} // namespace

TEST(ValueDelegates, AnyFieldConditionFiltersAndSurvivesReopen)
{
    RegisterOnce();
    TMemTable t;
    t.FieldDefs().Add(QStringLiteral("A"), ftString, 10);
    t.FieldDefs().Add(QStringLiteral("B"), ftString, 10);
    t.CreateDataSet();
    // Used twice, because the table is created again later and needs the same rows.
    auto fill = [&t] {
        t.AppendRecord({Variant(QStringLiteral("Kraków")), Variant(QStringLiteral("x"))});
        t.AppendRecord({Variant(QStringLiteral("Gdańsk")), Variant(QStringLiteral("KRAKÓW 2"))});
        t.AppendRecord({Variant(QStringLiteral("Łódź")), Variant(QStringLiteral("y"))});
    };
    fill();
    // The plain pointer is for changing Text. The counted pointer on the next line keeps the
    // object alive, so box is valid as long as text is.
    auto* box = new TTextBox;
    IPtr<IHbGetText> text(box);
    IPtr<IHbDataSetCondition> cond(
        new THbDataSetConditionAnyFieldContainsText({QStringLiteral("A"), QStringLiteral("B")}, text));
    THbStandardDataSetControler c;
    c.SetDelegateFilterRecordRef(new THbFilterRecordConditionDelegate(cond));
    c.SetDataSet(&t);
    t.SetFiltered(true);
    EXPECT_EQ(t.RecordCount(), 3);  // empty text: every row
    box->Text = QStringLiteral("kraków");
    // Changing the text does not tell the table anything. Switching the filter off and on makes it
    // test the rows again.
    t.SetFiltered(false);
    t.SetFiltered(true);
    // "kraków" is found in A of the first row and in B of the second, as part of "KRAKÓW 2". One
    // matching field is enough, and case is ignored.
    EXPECT_EQ(t.RecordCount(), 2);
    // default fields are made anew at reopen: the cache is rebuilt
    t.Close();
    // The filter is off while the rows are added and goes on again afterwards, so the condition
    // first meets the new fields in a full table.
    t.SetFiltered(false);
    t.CreateDataSet();
    fill();
    t.SetFiltered(true);
    EXPECT_EQ(t.RecordCount(), 2);
    // Part of "Łódź" in capitals: ignoring case must work for Polish letters as well.
    box->Text = QStringLiteral("ŁÓD");
    t.SetFiltered(false);
    t.SetFiltered(true);
    EXPECT_EQ(t.RecordCount(), 1);
}
