// Validators: what may be typed, what is valid, how the range validators
// read numbers and exchange them with the data record, and how strict the
// range-validation kind makes them.

#include "platform/di/Container.h"
#include "textui/DialogsExt.h"
#include "textui/Validate.h"

#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <typeinfo>

using namespace tv;

namespace {

// Value is compared even where Ok is false, so what a failed conversion leaves in the output
// counts as behaviour too.
struct TConversionCase {
    const char* Text;
    bool Ok;
    int32_t Value;
};

class IntegerConversion : public testing::TestWithParam<TConversionCase> {};

TEST_P(IntegerConversion, ReadsAsTheRangeValidatorsDo)
{
    const TConversionCase c = GetParam();
    // The start value occurs in no case, so a conversion that returned without writing to v would
    // fail the second check, even for the empty text, which must give 0.
    int32_t v = -999;
    EXPECT_EQ(TvStrToInt(QString::fromUtf8(c.Text), v), c.Ok) << c.Text;
    EXPECT_EQ(v, c.Value) << c.Text;
}

// Leading blanks are skipped but a trailing one fails. A failing text leaves the number read up to
// the offending character: "12a" gives 12, and "2147483648" gives 214748364 because the final 8
// would overflow. Hexadecimal digits overflow the same way and do not wrap to a negative number:
// "$FFFFFFFF" stops after seven digits with 0x0FFFFFFF.
INSTANTIATE_TEST_SUITE_P(Texts, IntegerConversion,
                         testing::Values(TConversionCase{"", false, 0}, TConversionCase{"   ", false, 0},
                                         TConversionCase{"12", true, 12}, TConversionCase{"  -5", true, -5},
                                         TConversionCase{"+7", true, 7}, TConversionCase{"$1F", true, 31},
                                         TConversionCase{"0x1f", true, 31}, TConversionCase{"X10", true, 16},
                                         TConversionCase{"-$10", true, -16}, TConversionCase{"12a", false, 12},
                                         TConversionCase{"5 ", false, 5}, TConversionCase{"-", false, 0},
                                         TConversionCase{"2147483647", true, 2147483647},
                                         TConversionCase{"-2147483648", true, INT32_MIN},
                                         TConversionCase{"2147483648", false, 214748364},
                                         TConversionCase{"$FFFFFFFF", false, 0x0FFFFFFF}));

TEST(RangeValidator, TypingAndValidity)
{
    TRangeValidator positive(0, 100);
    QString minus5 = QStringLiteral("-5");
    EXPECT_FALSE(positive.IsValidInput(minus5, false)) << "no minus sign when the minimum is not negative";
    // The plus sign stays allowed for a minimum of 0, which is why "+7" passes below; only the
    // minus sign depends on the minimum.
    EXPECT_EQ(positive.ValidChars, QStringLiteral("0123456789+"));
    QString t = QStringLiteral("42");
    EXPECT_TRUE(positive.IsValidInput(t, false));
    EXPECT_FALSE(positive.IsValid(QStringLiteral("101")));
    EXPECT_TRUE(positive.IsValid(QStringLiteral("+7")));

    TRangeValidator both(-10, 10);
    EXPECT_TRUE(both.IsValidInput(minus5, false));
    EXPECT_TRUE(both.IsValid(minus5));
    EXPECT_FALSE(both.IsValid(QStringLiteral("-11")));
    EXPECT_FALSE(both.IsValid(QStringLiteral("12a"))) << "the filter refuses the letter";
    QString letters = QStringLiteral("1a");
    EXPECT_FALSE(both.IsValidInput(letters, false));
}

TEST(RangeValidator, TransfersOnlyWithTheOption)
{
    TRangeValidator v(0, 1000);
    QString text = QStringLiteral("77");
    int32_t field = 0;
    EXPECT_EQ(v.Transfer(text, &field, vtGetData), 0) << "without voDataTransfer the line transfers itself";
    // From here the result is the number of bytes of the record that the validator handled, 4 for
    // an int32_t; a result of 0 leaves the transfer to the input line.
    v.Options |= voDataTransfer;
    // A size request does not touch the record, so a null pointer is accepted here.
    EXPECT_EQ(v.Transfer(text, nullptr, vtDataSize), 4);
    EXPECT_EQ(v.Transfer(text, &field, vtGetData), 4);
    EXPECT_EQ(field, 77);
    field = 512;
    EXPECT_EQ(v.Transfer(text, &field, vtSetData), 4);
    EXPECT_EQ(text, QStringLiteral("512"));
    text = QStringLiteral("12x");
    // Getting data does not validate: reading "12x" stops at the letter, and the 512 left in the
    // field by the step above is overwritten with 12.
    v.Transfer(text, &field, vtGetData);
    EXPECT_EQ(field, 12) << "the value read so far, unchecked";
}

TEST(Validators, FilterAndStoredForm)
{
    TFilterValidator f(QStringLiteral("ABC"));
    QString empty;
    // An empty text holds no character outside the set, so the filter accepts it. A required field
    // needs a different check.
    EXPECT_TRUE(f.IsValidInput(empty, false));
    EXPECT_TRUE(f.IsValid(QStringLiteral("CAB")));
    EXPECT_FALSE(f.IsValid(QStringLiteral("CAD")));

    TRangeValidator r(-3, 9);
    r.Options = voCheckOnAppend;
    TMemoryStream s;
    r.Store(s);
    // Pins the order of the stored fields: options, permitted characters, minimum, maximum. Store
    // is called directly, so no type number comes first, unlike the output of StreamPutObject. The
    // minus sign at the end of the characters comes from the negative minimum of -3.
    TMemoryStream expected;
    StreamWriteLong(expected, int32_t(voCheckOnAppend));
    StreamWriteStr(expected, QStringLiteral("0123456789+-"));
    StreamWriteLong(expected, -3);
    StreamWriteLong(expected, 9);
    EXPECT_EQ(s.Data(), expected.Data());
}

// Counts the reports instead of showing them.
class TCountingRangeError : public TShowRangeErrorBase {
public:
    void ShowRangeError(int32_t min, int32_t max) override
    {
        ++Count;
        Min = min;
        Max = max;
    }
    int Count = 0;
    int32_t Min = 0, Max = 0;
};

// A range-validation kind whose answer is fixed at construction. The three forwarding overrides
// make reference counting through the interface end in TInterfacedObject, so the smart pointer in
// RegisterKind controls the object's life.
class TFixedKind : public TInterfacedObject, public ITvRangeValidKind {
public:
    explicit TFixedKind(uint8_t kind) : FKind(kind) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    uint8_t GetKind() override { return FKind; }

private:
    uint8_t FKind;
};

// Works on two pieces of global state, the range error reporter and the service container. Both
// are put back after each test, so a test sees only the kind it registers itself.
class RangeKind : public testing::Test {
protected:
    // SetRangeError returns the reporter it replaces, which TearDown needs to restore.
    void SetUp() override { FOld = SetRangeError(&Reports); }
    void TearDown() override
    {
        // Reports is a member of this fixture and dies with it, so the global pointer must be
        // moved away from it first.
        SetRangeError(FOld);
        // Without this a kind registered by one test would still be found by the next, and
        // WithoutTheServiceTheCheckFails would depend on the test order.
        GlobalContainer().Clear();
    }
    // Stands in for the editor's registration.
    void RegisterKind(uint8_t kind)
    {
        // The factory captures kind by value, so it does not depend on this call's parameter still
        // existing when the container runs it.
        GlobalContainer()
            .RegisterFactory<ITvRangeValidKind>([kind] { return IPtr<ITvRangeValidKind>(new TFixedKind(kind)); },
                                                QStringLiteral("RV_RANGE_VALID_KIND"))
            .AsSingleton();
    }
    TCountingRangeError Reports;

private:
    TShowRangeErrorBase* FOld = nullptr;
};

TEST_F(RangeKind, StrictRefusesAndReportsOnce)
{
    // Kind 0 is the strict one: a value outside the range is refused as well as reported.
    RegisterKind(0);
    TNRangeValidator v(1, 12);
    EXPECT_TRUE(v.Valid(QStringLiteral("12")));
    EXPECT_EQ(Reports.Count, 0);
    EXPECT_FALSE(v.Valid(QStringLiteral("13")));
    EXPECT_EQ(Reports.Count, 1) << "one report, not one from IsValid and another from Valid";
    EXPECT_EQ(Reports.Min, 1);
    EXPECT_EQ(Reports.Max, 12);
}

TEST_F(RangeKind, WarnReportsAndAccepts)
{
    // With kind 1 a value outside 1 to 12 still produces a report, but the answer is true, so
    // callers cannot tell it from a value in range.
    RegisterKind(1);
    TNRangeValidator v(1, 12);
    EXPECT_TRUE(v.Valid(QStringLiteral("99")));
    EXPECT_EQ(Reports.Count, 1);
}

TEST_F(RangeKind, OtherKindsAcceptSilently)
{
    // 7 is just a kind other than 0 and 1; such a kind turns the range check off without a report.
    RegisterKind(7);
    TNRangeValidator v(1, 12);
    EXPECT_TRUE(v.Valid(QStringLiteral("99")));
    EXPECT_EQ(Reports.Count, 0);
}

TEST_F(RangeKind, WithoutTheServiceTheCheckFails)
{
    // Construction succeeds without the service, as the kind is looked up during the check. The
    // lookup comes even for 5, which lies inside the range, so no value gets through while the
    // kind is unregistered.
    TNRangeValidator v(1, 12);
    EXPECT_THROW(v.IsValid(QStringLiteral("5")), EResolveException);
}

TEST_F(RangeKind, GenericKindIsStrict)
{
    // Registered by type and without the name that RegisterKind passes; the validator finds it
    // either way.
    GlobalContainer().RegisterType<ITvRangeValidKind, TGenericRangeValidKind>().AsSingleton();
    TNRangeValidator v(0, 5);
    EXPECT_FALSE(v.Valid(QStringLiteral("6")));
    EXPECT_EQ(Reports.Count, 1);
}

TEST_F(RangeKind, ForceRangeIgnoresBlanks)
{
    // The last argument tells whether a blank field is acceptable. No kind is registered in this
    // test, so the force validators must work without asking the container for one.
    TNForceRangeValidator empty(1, 50, true);
    TNForceRangeValidator required(1, 50, false);
    const QString blanks = QStringLiteral("   ");
    EXPECT_TRUE(empty.Valid(blanks));
    EXPECT_FALSE(required.Valid(blanks));
    EXPECT_EQ(Reports.Count, 1) << "the force validators report through the global reporter";
    EXPECT_TRUE(required.IsValid(QString::fromUtf16(u" 4\u0000 2")));
    QString typed = QString::fromUtf16(u"1 \u00002");
    EXPECT_TRUE(required.IsValidInput(typed, false));
}

TEST(ToolsRangeValidator, EmptyFieldShowsTheMinimum)
{
    TToolsRangeValidator v(3, 30, false);
    EXPECT_TRUE(v.Options & voDataTransfer);
    // The record field is a character buffer here, not the int32_t that TRangeValidator exchanges.
    char field[12];
    QString text;
    StringToBuf(QStringLiteral("  "), field, sizeof field);
    // A result of 1 tells the input line that the text has been supplied. The validator steps in
    // only when a blank field is loaded; in the other calls below it returns 0 and the line does
    // the transfer.
    EXPECT_EQ(v.Transfer(text, field, vtSetData), 1);
    EXPECT_EQ(text, QStringLiteral("3"));
    StringToBuf(QStringLiteral("17"), field, sizeof field);
    text.clear();
    EXPECT_EQ(v.Transfer(text, field, vtSetData), 0) << "a value is taken by the line itself";
    EXPECT_EQ(v.Transfer(text, field, vtGetData), 0);
    EXPECT_EQ(v.Transfer(text, field, vtDataSize), 0);
}

TEST(UniqueValidator, RemembersTheCheckedValue)
{
    class TOnlyOnce : public TUniqueValidator {
    public:
        bool IsUnique(const QString& text) override { return text != QStringLiteral("LP"); }
    } v;
    EXPECT_TRUE(v.IsValid(QStringLiteral("CIM")));
    EXPECT_FALSE(v.IsValid(QStringLiteral("LP")));
    // The text is remembered whatever the answer was: the refused "LP" has replaced the accepted
    // "CIM".
    EXPECT_EQ(v.FCheckValue, QStringLiteral("LP"));
}

}  // namespace

namespace {

struct TStoredCase {
    const char* Name;
    // A factory and not an object, because the parameters are created when the tests are
    // registered, while each test hands a fresh validator to its input line.
    std::function<TValidator*()> Make;
    int32_t Type;
    std::vector<std::pair<const char*, bool>> Texts;  // text, valid
};

// RangeKind already derives from testing::Test, so the parameter comes in through
// WithParamInterface, not through a second test base.
class StoredValidator : public RangeKind, public testing::WithParamInterface<TStoredCase> {};

// An input line written with its validator and read back: the validator is
// of the same kind, keeps its setting and judges every text the same way.
TEST_P(StoredValidator, InputLineRoundTrip)
{
    const TStoredCase& c = GetParam();
    // Reading back creates objects from their stored type numbers, so the types must be registered
    // before StreamGetObject runs.
    RegisterDialogsTypes();
    // The cases with TNRangeValidator need a registered kind, and it must be the strict one for
    // "101" to be refused.
    RegisterKind(0);
    TInputLine* line = new TInputLine(TRect{{0, 0}, {20, 1}}, 10);
    line->SetValidator(c.Make());
    TMemoryStream alone;
    StreamPutObject(alone, line->Validator);
    // Writing leaves the position at the end, so the stream has to be rewound before the type
    // number at its start can be read.
    alone.SetPosition(0);
    EXPECT_EQ(StreamReadLong(alone), c.Type);

    TMemoryStream s;
    StreamPutObject(s, line);
    s.SetPosition(0);
    tv::TObject* o = StreamGetObject(s);
    auto* back = dynamic_cast<TInputLine*>(o);
    ASSERT_NE(back, nullptr);
    // Catches a load routine that reads fewer bytes than the store routine wrote, which would
    // shift whatever object follows in a real stream.
    EXPECT_EQ(s.Position(), s.Size()) << "every stored byte read";
    ASSERT_NE(back->Validator, nullptr);
    EXPECT_EQ(typeid(*back->Validator), typeid(*line->Validator));
    EXPECT_EQ(back->Validator->Options, line->Validator->Options);
    for (const auto& [text, valid] : c.Texts) {
        const QString t = QString::fromUtf8(text);
        EXPECT_EQ(line->Validator->IsValid(t), valid) << text;
        EXPECT_EQ(back->Validator->IsValid(t), valid) << text << " after loading";
        // Each validator gets its own copy, so a change made to the text by one call cannot
        // influence the other.
        QString a = t, b = t;
        EXPECT_EQ(back->Validator->IsValidInput(b, false), line->Validator->IsValidInput(a, false)) << text;
    }
    back->Free();
    line->Free();
}

// Replaces the options outright, including those the constructor set, so the round trip is
// compared against a known value.
TValidator* WithOptions(TValidator* v, uint32_t options)
{
    v->Options = options;
    return v;
}

// Types 82 and 85 occur twice, with settings that reverse an answer: "-5" is valid for -10 to 10
// but not for 0 to 100, and blanks pass only where empty is allowed. The Ł in the filter set shows
// that characters outside ASCII survive storage. Test names may hold only letters and digits and
// must differ.
INSTANTIATE_TEST_SUITE_P(
    Kinds, StoredValidator,
    testing::Values(
        TStoredCase{"Base", [] { return WithOptions(new TValidator, voCheckOnAppend); }, 80, {{"abc", true}}},
        TStoredCase{"Filter",
                    [] { return new TFilterValidator(QStringLiteral("ABCŁ")); },
                    81,
                    {{"CAB", true}, {"CAŁ", true}, {"CAD", false}, {"", true}}},
        TStoredCase{"Range",
                    [] { return WithOptions(new TRangeValidator(-10, 10), voDataTransfer); },
                    82,
                    {{"-5", true}, {"-11", false}, {"12a", false}, {"+7", true}, {"10", true}}},
        TStoredCase{"RangeNotNegative", [] { return new TRangeValidator(0, 100); }, 82, {{"-5", false}, {"100", true}}},
        TStoredCase{"Unique", [] { return new TUniqueValidator; }, 83, {{"x", true}}},
        TStoredCase{"NRange", [] { return new TNRangeValidator(0, 100); }, 84, {{"50", true}, {"101", false}}},
        TStoredCase{"NForceEmptyAllowed",
                    [] { return new TNForceRangeValidator(1, 9, true); },
                    85,
                    {{"  ", true}, {" 5", true}, {"10", false}}},
        TStoredCase{"NForceEmptyRefused", [] { return new TNForceRangeValidator(1, 9, false); }, 85, {{"  ", false}}},
        TStoredCase{"Tools",
                    [] { return new TToolsRangeValidator(1, 9, true); },
                    86,
                    {{"", true}, {"3", true}, {"0", false}}}),
    [](const testing::TestParamInfo<TStoredCase>& info) { return std::string(info.param.Name); });

}  // namespace
