/*
 * Exercises bound objects: change reports, validation by attributes and the lookup of properties
 * by path. A TWagon setter calls Changed, the wagon's notifier passes the name to the attached
 * listener, and Reports records one list per delivery; between BeginUpdate and EndUpdate the names
 * are held back and delivered together. The attributes given in Register drive the rest, since the
 * validators and the property helpers take limits and names from them. Register must run before a
 * TWagon is created or looked up, as it adds the classes, their attributes and the factory.
 */
#include "framework/HbBoundObject.h"
#include "framework/HbProcesses.h"
#include "platform/rtl/Format.h"
#include <gtest/gtest.h>

namespace {

// A display name that is simply the text given to it. The length message shows it in place of the
// property name.
class TCaption : public DisplayNameBaseAttribute {
public:
    explicit TCaption(const QString& t) : FText(t) {}
    QString Text() const override { return FText; }

private:
    QString FText;
};

// The setters report a change; assigning the public members directly, as the validation tests do,
// reports nothing.
class TWagon : public THbBoundObject {
    HB_CLASS(TWagon, THbBoundObject)
public:
    QString Number;
    Currency Mass;
    int Axles = 0;
    void SetNumber(const QString& v)
    {
        Number = v;
        Changed("Number");
    }
    void SetAxles(int v)
    {
        Axles = v;
        Changed("Axles");
    }
    bool DefaultsRan = false;

protected:
    // Create runs this before a test can attach its listener, so the Axles change made here shows
    // up in none of the recorded reports.
    void DoSetDefaultValues() override
    {
        DefaultsRan = true;
        SetAxles(4);
    }
};

// Owns its wagon and deletes it. It exists to give paths through a member, such as Wagon.Axles.
class TConsignment : public THbBoundObject {
    HB_CLASS(TConsignment, THbBoundObject)
public:
    TWagon* Wagon = nullptr;
    ~TConsignment() override { delete Wagon; }
};

void Register()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // An Attr belongs to the Field before it, so the order of this chain decides which property
    // gets which limit. Raw Currency values count ten-thousandths, which makes FromRaw(10000) a
    // minimum mass of 1.
    ClassRegistrar<TWagon>()
        .Field("Number", &TWagon::Number)
        .Attr<MaxLengthInfoAttribute>(12)
        .Attr<TCaption>(QStringLiteral("Numer wagonu"))
        .Field("Mass", &TWagon::Mass)
        .Attr(MinValueInfoAttribute::CreateForCurrency(Currency::FromRaw(10000)))
        .Attr<FieldNameAttribute>(QStringLiteral("MASA"))
        .Field("Axles", &TWagon::Axles)
        .Attr<MinValueInfoAttribute>(2)
        .Attr<MaxValueInfoAttribute>(8);
    ClassRegistrar<TConsignment>().Field("Wagon", &TConsignment::Wagon);
    THbBoundObject::RegisterFactory<TWagon>();
}

// The listener's lambda captures this, so the object must stay in place for as long as reports can
// arrive.
struct Reports {
    QList<QStringList> received;
    IPtr<IHbChangedNotified> listener;
    Reports()
        : listener(new THbChangedNotifiedProc([this](TObject*, const THbNameSet& names) {
              QStringList l(names.begin(), names.end());
              // The names arrive as a set; sorting gives the tests an order they can compare.
              l.sort();
              received.append(l);
          }))
    {
    }
};

TEST(BoundObject, BatchDeliversOneReportWithEachNameOnce)
{
    Register();
    std::unique_ptr<TWagon> w(THbBoundObject::Create<TWagon>());
    EXPECT_TRUE(w->DefaultsRan);
    EXPECT_EQ(w->Axles, 4);
    Reports r;
    w->Notifier()->Attach(r.listener.get());
    // The two Number changes fall together into one name, so the batch ends with a single report
    // of Axles and Number.
    w->BeginUpdate();
    w->SetNumber("1");
    w->SetNumber("2");
    w->SetAxles(6);
    EXPECT_TRUE(r.received.isEmpty());
    w->EndUpdate();
    ASSERT_EQ(r.received.size(), 1);
    EXPECT_EQ(r.received[0], (QStringList{"Axles", "Number"}));
}

TEST(BoundObject, OnlyTheOutermostEndUpdateDelivers)
{
    Register();
    std::unique_ptr<TWagon> w(THbBoundObject::Create<TWagon>());
    Reports r;
    w->Notifier()->Attach(r.listener.get());
    // The calls nest: two begins need two ends, and the first EndUpdate still leaves the batch
    // open.
    w->BeginUpdate();
    w->BeginUpdate();
    w->SetNumber("1");
    w->EndUpdate();
    EXPECT_TRUE(r.received.isEmpty());
    w->EndUpdate();
    EXPECT_EQ(r.received.size(), 1);
    w->EndUpdate();  // unmatched: ignored
    // This change is delivered at once, which shows that the surplus EndUpdate did not upset the
    // nesting.
    w->SetNumber("2");
    EXPECT_EQ(r.received.size(), 2);
}

TEST(BoundObject, PrefixAndDetach)
{
    Register();
    std::unique_ptr<TWagon> w(THbBoundObject::Create<TWagon>());
    Reports r;
    IPtr<IHbChangedNotifier> n;
    // The wagon answers for the notifier interface with the same instance that Notifier returns,
    // so a listener may be attached through either.
    ASSERT_TRUE(Supports<IHbChangedNotifier>(static_cast<TObject*>(w.get()), &n));
    EXPECT_EQ(n.get(), w->Notifier());
    // The prefix is put before the name as it stands, so it has to bring its own dot.
    n->Attach(r.listener.get(), "Despatch.");
    w->SetNumber("1");
    ASSERT_EQ(r.received.size(), 1);
    EXPECT_EQ(r.received[0], QStringList{"Despatch.Number"});
    n->Detach(r.listener.get());
    w->SetNumber("2");
    EXPECT_EQ(r.received.size(), 1);
}

// Disable holds the name A back and ClearCache discards it, so Enable finds nothing left to
// deliver.
TEST(BoundObject, ClearCacheDropsHeldBackReports)
{
    Reports r;
    IPtr<IHbChangedNotifier> n(new THbChangedNotifier);
    n->Attach(r.listener.get());
    n->Disable();
    n->Notify(nullptr, QStringList{"A"});
    dynamic_cast<THbChangedNotifier*>(n.get())->ClearCache();
    n->Enable();
    EXPECT_TRUE(r.received.isEmpty());
    EXPECT_TRUE(n->Enabled());
}

// The validators form one list shared by the whole process. It is emptied before and after each
// test, so that no test sees the validators of another.
class Validation : public ::testing::Test {
protected:
    void SetUp() override
    {
        Register();
        THbAttributesValidator::ClearValidators();
    }
    void TearDown() override { THbAttributesValidator::ClearValidators(); }
    // A wagon that keeps to the limits: a Number of exactly 12 characters, a Mass at the minimum
    // of 1 and the 4 axles set by default. The tests then push single values out of range.
    std::unique_ptr<TWagon> Valid()
    {
        std::unique_ptr<TWagon> w(THbBoundObject::Create<TWagon>());
        w->Number = "123456789012";
        w->Mass = Currency(1);
        return w;
    }
};

TEST_F(Validation, WithoutValidatorsNothingFails)
{
    auto w = Valid();
    // Forty characters against a limit of 12 still pass, because the attribute has no effect until
    // a validator looks at it.
    w->Number = QString(40, u'x');
    EXPECT_NO_THROW(w->Validate());
}

TEST_F(Validation, MaxLength)
{
    THbAttributesValidator::PrepareDefaultValidators();
    EXPECT_EQ(THbAttributesValidator::ValidatorsCount(), 3);
    auto w = Valid();
    EXPECT_NO_THROW(w->Validate());  // exactly MaxLength passes
    // The thirteenth character breaks the limit, and the message gives the length found, 13,
    // beside the allowed 12.
    w->Number += "3";
    try {
        w->Validate();
        FAIL();
    } catch (const HbException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Długość tekstu dla pola: Numer wagonu (13) jest dłuższa od "
                                              "maksymalnej dopuszczalnej długości: 12"));
    }
}

TEST_F(Validation, ValueLimits)
{
    THbAttributesValidator::PrepareDefaultValidators();
    // The limits are inclusive: 2 and 8 axles pass, 1 and 9 fail.
    struct Row {
        int64_t massRaw;
        int axles;
        bool ok;
    } rows[] = {
        {10000, 2, true},   // equal to both minimums
        {9999, 4, false},   // 0.0001 below the Currency minimum
        {10000, 8, true},   // equal to the maximum
        {10000, 9, false},
        {10000, 1, false},
    };
    for (const Row& r : rows) {
        auto w = Valid();
        w->Mass = Currency::FromRaw(r.massRaw);
        w->Axles = r.axles;
        THbErrorDataArray errors;
        EXPECT_EQ(THbAttributesValidator::Validate(TWagon::StaticClass(), w.get(), errors), r.ok)
            << r.massRaw << " " << r.axles;
    }
    auto w = Valid();
    w->Mass = Currency::FromRaw(9999);
    THbErrorDataArray errors;
    THbAttributesValidator::Validate(TWagon::StaticClass(), w.get(), errors);
    ASSERT_EQ(errors.size(), 1);
    // The error carries the name from FieldNameAttribute, MASA, while the message text uses the
    // property name Mass, which has no display name of its own.
    EXPECT_EQ(errors[0].FieldName, "MASA");
    EXPECT_EQ(errors[0].MessageText,
              QStringLiteral("Wartość: Mass: 0,9999 jest mniejsza od minimalnej dopuszczalnej wartości: 1"));
}

TEST_F(Validation, NestedObjectErrorsCarryTheMemberPath)
{
    THbAttributesValidator::PrepareDefaultValidators();
    TConsignment c;
    c.Wagon = THbBoundObject::Create<TWagon>();
    // Number stays empty, which the length check accepts, and Mass is at its minimum, so the 10
    // axles are the single error.
    c.Wagon->Mass = Currency(1);
    c.Wagon->Axles = 10;
    THbErrorDataArray errors;
    EXPECT_FALSE(THbAttributesValidator::Validate(TConsignment::StaticClass(), &c, errors));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].FieldName, "Wagon.Axles");
}

TEST(RttiUtils, PathsAndLimits)
{
    Register();
    EXPECT_TRUE(PropertyPathValid(TConsignment::StaticClass(), "Wagon"));
    EXPECT_TRUE(PropertyPathValid(TConsignment::StaticClass(), "Wagon.Number"));
    // A path goes on through a member that is an object. Number is a string, so nothing can follow
    // it.
    EXPECT_FALSE(PropertyPathValid(TConsignment::StaticClass(), "Wagon.Number.Length"));
    EXPECT_FALSE(PropertyPathValid(nullptr, "Wagon"));
    EXPECT_EQ(PropertyMaxLength(TConsignment::StaticClass(), "Wagon.Number"), 12);
    // A property without a length limit gives 0, whereas the Def functions return their last
    // argument when they find nothing.
    EXPECT_EQ(PropertyMaxLength(TWagon::StaticClass(), "Axles"), 0);
    EXPECT_EQ(PropertyMaxValueDef(TWagon::StaticClass(), "Axles", -1), 8);
    EXPECT_EQ(PropertyMinValueDef(TWagon::StaticClass(), "Missing", -1), -1);
    const PropertyInfo* number = TWagon::StaticClass()->FindProperty("Number");
    EXPECT_EQ(ItemDisplayName(number, false), "Numer wagonu");
    // Without a FieldNameAttribute the property name itself is the field name.
    EXPECT_EQ(ItemFieldName(number), "Number");
}

TEST(RttiUtils, ValueDisplayWithDenominator)
{
    // The denominator affects the display alone: 1500 / 1000 is shown as 1.5, while Text and
    // AsInteger keep 1500. A limit of 1.5 raises on AsInteger instead of being rounded.
    MaxValueInfoAttribute a(1500, "0.000", 1000);
    EXPECT_EQ(a.DisplayText(), FormatFloat("0.000", 1.5));
    EXPECT_EQ(a.Text(), "1500");
    EXPECT_EQ(a.AsInteger(), 1500);
    EXPECT_THROW(MaxValueInfoAttribute(1.5).AsInteger(), EInvalidCast);
}

} // namespace
