// The railway-number delegates: wagon numbers in their layout, NHM codes in
// groups, station numbers padded with the check digit apart, and the check
// that marks a wrong wagon number in another field.
#include "framework/data/HbDataSetDelegates.h"
#include "framework/data/HbRailDbDelegates.h"
#include "framework/HbClassLists.h"
#include "platform/db/MemTable.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

// The flag makes later calls return at once. Wagons calls this itself; a test that needs no table
// has to call it directly.
void RegisterOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterHbDBUtilsTypes();
    RegisterHbDataSetDelegatesTypes();
    RegisterHbRailDbDelegatesTypes();
}

// Gives an open, empty table. Nr is a text field, so leading zeros, blanks and dashes are kept;
// Check and Bad serve the validation test as condition and result.
std::unique_ptr<TMemTable> Wagons()
{
    RegisterOnce();
    auto t = std::make_unique<TMemTable>();
    t->FieldDefs().Add(QStringLiteral("Nr"), ftString, 20);
    t->FieldDefs().Add(QStringLiteral("Check"), ftInteger);
    t->FieldDefs().Add(QStringLiteral("Bad"), ftInteger);
    t->CreateDataSet();
    return t;
}

// Turns the text that GetText passes back by reference into a return value. With displayText false
// it asks for the text used for editing.
QString Shown(THbFieldGetTextDelegate& d, TField* f, bool displayText = true)
{
    QString text;
    d.GetText(f, text, displayText);
    return text;
}

} // namespace

TEST(RailDelegates, NumbersAsTheyAreShown)
{
    auto t = Wagons();
    t->AppendRecord({Variant(QStringLiteral("12345")), Variant(0), Variant(0)});
    TField* nr = t->FieldByName(QStringLiteral("Nr"));
    // The record stays in edit mode for the rest of the test, because the cases keep assigning new
    // values to the same field.
    t->Edit();
    // The length includes the digit after the dash: 12345 at length 6 is padded to 012345 and
    // shown as 01234-5. A longer number is not cut, length 0 leaves the value as it is, and an
    // empty value at length 3 becomes 000, shown as 00-0.
    const struct {
        int length;
        const char* value;
        const char* shown;
    } fill[] = {{6, "12345", "01234-5"}, {6, "123455", "12345-5"}, {6, "1234567", "123456-7"}, {0, "12345", "12345"},
                {3, "", "00-0"}};
    for (const auto& f : fill) {
        nr->SetAsString(QString::fromLatin1(f.value));
        THbFieldGetTextRailFillNumber d(f.length);
        EXPECT_EQ(Shown(d, nr), QString::fromLatin1(f.shown)) << f.length << " " << f.value;
        EXPECT_EQ(Shown(d, nr, false), QString::fromLatin1(f.value)) << "edit text as stored";
    }
    nr->SetAsString(QStringLiteral("99350000"));
    // Eight digits are split 4-2-2 by no-break spaces (U+00A0), so a comparison with ordinary
    // blanks would fail.
    THbFieldGetTextFormatNHMNumber nhm;
    EXPECT_EQ(Shown(nhm, nr), QStringLiteral("9935\u00A000\u00A000"));
    EXPECT_EQ(Shown(nhm, nr, false), QStringLiteral("99350000"));

    nr->SetAsString(QStringLiteral("315134567892"));
    // Without a user format the twelve digits are laid out 2-2-7-1 with dashes.
    THbFieldGetTextFormatTruckNumber truck;
    EXPECT_EQ(Shown(truck, nr), QStringLiteral("31-51-3456789-2"));
    EXPECT_EQ(Shown(truck, nr), Shown(truck, nr, false)) << "display and edit text alike";
    truck.SetKind(nkUser);
    // Each # takes the next digit, so this pattern splits the twelve digits 2-2-8.
    truck.SetUserFormat(QStringLiteral("## ## ########"));
    EXPECT_EQ(Shown(truck, nr), QStringLiteral("31 51 34567892"));
    // the properties travel with a copy
    THbFieldGetTextFormatTruckNumber copy;
    copy.Assign(&truck);
    EXPECT_EQ(copy.Kind(), nkUser);
    EXPECT_EQ(copy.UserFormat(), QStringLiteral("## ## ########"));
    THbFieldGetTextRailFillNumber fill6(6), fill0;
    // The required length is part of what Assign copies: fill0 was built without one and ends up
    // with 6.
    fill0.Assign(&fill6);
    EXPECT_EQ(fill0.RequiredLength(), 6);
}

TEST(RailDelegates, AWrongWagonNumberIsMarkedWhenTheConditionHolds)
{
    auto t = Wagons();
    THbFieldValidateTruckNumberToField d;
    d.SetFieldNameResult(QStringLiteral("Bad"));
    // The condition is evaluated on the current record, so the Check value of a row decides
    // whether Bad may be written.
    d.SetConditionExpr(QStringLiteral("Check = 1"));
    // Doubling every other digit of 31513456789, starting with the first, and adding the digits of
    // the products gives 48, so the check digit is 2. An ending 0 is therefore wrong, and the
    // blanks and dash in the first number do not count. Bad starts at 7 so that an untouched field
    // differs from both results, 0 and 1.
    const struct {
        const char* number;
        int check;
        int bad;  // what Bad holds afterwards (it starts at 7)
    } cases[] = {
        {"31 51 3456 789-0", 1, 1},  // 12 digits, wrong check digit
        {"315134567892", 1, 0},      // right check digit
        {"31513456789", 1, 0},       // 11 digits are never judged wrong
        {"315134567895", 0, 7},      // the condition is false: left alone
    };
    for (const auto& c : cases) {
        t->AppendRecord({Variant(QString::fromLatin1(c.number)), Variant(c.check), Variant(7)});
        t->Edit();
        // Called by hand on a record in edit mode, since the delegate writes its result into
        // another field of the same record.
        d.Notify(t->FieldByName(QStringLiteral("Nr")));
        EXPECT_EQ(t->FieldByName(QStringLiteral("Bad"))->AsInteger(), c.bad) << c.number;
        t->Post();
    }
}

// Entries have the form ClassName=caption. The fill delegate works in code, as tested above, but
// must not be offered for selection.
TEST(RailDelegates, OfferedInTheDelegateLists)
{
    RegisterOnce();
    const QStringList* text = SelectableClassRegistry().SelectedClass().ClassList().ListById(HB_GET_FIELD_TEXT_DELEGATE_ID);
    const QStringList* validate =
        SelectableClassRegistry().SelectedClass().ClassList().ListById(HB_VALIDATE_FIELD_DELEGATE_ID);
    ASSERT_TRUE(text && validate);
    EXPECT_TRUE(text->contains(QStringLiteral("THbFieldGetTextFormatTruckNumber=Format truck number")));
    EXPECT_TRUE(text->contains(QStringLiteral("THbFieldGetTextFormatNHMNumber=Format NHM number")));
    // The entries are joined so that the class name would be found whatever caption followed it.
    EXPECT_FALSE(text->join(u' ').contains(QStringLiteral("THbFieldGetTextRailFillNumber")));
    EXPECT_TRUE(validate->contains(QStringLiteral("THbFieldValidateTruckNumberToField=Truck number validate to field")));
}
