/*
 * Checks how expressions get their variables from two kinds of source: the registered properties
 * of an object and the fields of a data set. Both sources work through the same interface: a name
 * is first turned into an index by GetVarIndex, and types and values are then read by that index.
 * Evaluators are prepared over such a source and read the current values at each Evaluate, so the
 * tests change the object or move the row between two calls. The last part frees data sets and
 * fields under a live source and logs the messages it sends.
 */
#include "framework/HbObserver.h"
#include "framework/data/HbADExprRTTI.h"
#include "framework/data/HbADUtils.h"
#include "platform/db/MemTable.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

// The order matters: the names registered below follow these ordinals, and a test writes the
// number 0 to get wkOpen.
enum TWagonKind { wkOpen, wkCovered, wkTank };
enum TWagonFlag { wfA, wfB };

// The inner object that dotted paths such as "Info.Axles" end in.
class TWagonInfo : public TObject {
    HB_CLASS(TWagonInfo, TObject)
public:
    int32_t Axles = 4;
    QString Number = QStringLiteral("31514");
    int32_t ReadOnlyValue() const { return 7; }
};

// Has a property for each case of the type table, plus two object links for walking paths. Info
// and Next are plain pointers that stay null until a test sets them, and this class does not free
// them.
class TWagonOptions : public TObject {
    HB_CLASS(TWagonOptions, TObject)
public:
    TWagonInfo* Info = nullptr;
    TWagonOptions* Next = nullptr;
    bool Loaded = true;
    TWagonKind Kind = wkTank;
    TSet<TWagonFlag> Flags;
    int8_t Small = 0;
    uint8_t Tiny = 0;
    int16_t Word16 = 0;
    uint16_t UWord16 = 0;
    uint32_t Card = 0;
    int64_t Big = 0;
    double Mass = 1.5;
    Currency Price;
    TDateTime When;
    // Has the same C++ type as When, so the registration has to name it "TDate" for the source to
    // report dtDate instead of dtDateTime.
    TDateTime Day;
    QString Name = QStringLiteral("Ala");
    QChar Letter = u'x';
    Variant Any;
};

// Runs from every SetUp of the fixture, and the static flag keeps the types from being registered
// again by later tests in the same process.
void RegisterTestTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterEnumType<TWagonKind>("TWagonKind", {"wkOpen", "wkCovered", "wkTank"});
    RegisterEnumType<TWagonFlag>("TWagonFlag", {"wfA", "wfB"});
    // ReadOnlyValue is registered with a getter and no setter, which is what makes writing it
    // raise EPropertyError.
    ClassRegistrar<TWagonInfo>()
        .Field("Axles", &TWagonInfo::Axles)
        .Field("Number", &TWagonInfo::Number)
        .Property<int32_t>("ReadOnlyValue", &TWagonInfo::ReadOnlyValue);
    ClassRegistrar<TWagonOptions>()
        .Field("Info", &TWagonOptions::Info)
        .Field("Next", &TWagonOptions::Next)
        .Field("Loaded", &TWagonOptions::Loaded)
        .Field("Kind", &TWagonOptions::Kind)
        .Field("Flags", &TWagonOptions::Flags)
        .Field("Small", &TWagonOptions::Small)
        .Field("Tiny", &TWagonOptions::Tiny)
        .Field("Word16", &TWagonOptions::Word16)
        .Field("UWord16", &TWagonOptions::UWord16)
        .Field("Card", &TWagonOptions::Card)
        .Field("Big", &TWagonOptions::Big)
        .Field("Mass", &TWagonOptions::Mass)
        .Field("Price", &TWagonOptions::Price)
        .Field("When", &TWagonOptions::When)
        .Field("Day", &TWagonOptions::Day)
        .TypeName("TDate")
        .Field("Name", &TWagonOptions::Name)
        .Field("Letter", &TWagonOptions::Letter)
        .Field("Any", &TWagonOptions::Any);
}

// The members are built before SetUp runs, so in the first test the source exists before the types
// are registered. This works because names are looked up in GetVarIndex and not when the source is
// made.
class RttiSource : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestTypes(); }
    TWagonInfo info;
    TWagonOptions options;
    // Declared after options, whose address it takes, and before intf, which is initialised from
    // it. The plain pointer gives access to Items(), which the tests do not reach through the
    // interface.
    THbADRTTIExpressionDataSource* src = new THbADRTTIExpressionDataSource(&options);
    // Holds the reference that keeps src alive, so src must not be deleted by hand.
    IPtr<IADStanExpressionDataSource> intf{src};
};

// Counts the observer messages a notifier sends.
struct MessageLog {
    QStringList messages;
    IPtr<IHbObserverListener> listener;
    explicit MessageLog(TObject* notifier)
    {
        // The callback captures this, so a MessageLog must stay where it was built and must not be
        // copied or moved.
        listener = IPtr<IHbObserverListener>(new THbObserverNotifierImplementor(
            [this](TObject*, TObject*, const QString& message, IInterface*) { messages << message; }));
        ObserverListenerAdd(notifier, listener.get());
    }
};

// Gives two rows, (1, "one", 10) and (2, "two", 20). BIG is ftLargeint on purpose: it has no
// expression type of its own, yet it must still work in an expression.
std::unique_ptr<TMemTable> MakeTable()
{
    auto t = std::make_unique<TMemTable>();
    t->FieldDefs().Add(QStringLiteral("ID"), ftInteger);
    t->FieldDefs().Add(QStringLiteral("NAME"), ftString, 20);
    t->FieldDefs().Add(QStringLiteral("BIG"), ftLargeint);
    t->CreateDataSet();
    t->AppendRecord({Variant(1), Variant(QStringLiteral("one")), Variant(10)});
    t->AppendRecord({Variant(2), Variant(QStringLiteral("two")), Variant(20)});
    // The tests count on row 1 being current: ID + BIG is 1 + 10 = 11 there, and one Next leads to
    // row 2.
    t->First();
    return t;
}

} // namespace

// ---------------------------------------------------------------- object properties

TEST_F(RttiSource, DottedPathsResolveThroughObjectProperties)
{
    options.Info = &info;
    int i = intf->GetVarIndex(QStringLiteral("Info.Axles"));
    ASSERT_GE(i, 0);
    // The path is walked once: the variable keeps the object found at its end and the last name,
    // not the whole path.
    EXPECT_EQ(src->Items().Items(i)->PropObject(), &info);
    EXPECT_EQ(src->Items().Items(i)->PropName(), QStringLiteral("Axles"));
    EXPECT_EQ(intf->GetVarData(i).ToInt(), 4);
    EXPECT_EQ(intf->GetVarType(i), dtInt32);
    // asked again: the same variable, no second walk (the object stays fixed)
    options.Info = nullptr;
    EXPECT_EQ(intf->GetVarIndex(QStringLiteral("Info.Axles")), i);
    // another spelling is another variable
    options.Info = &info;
    // Variables are kept by the exact text asked for, while the property lookup ignores case. So
    // this spelling resolves too, but needs a new walk, for which Info must be set again, and it
    // becomes the second variable.
    EXPECT_NE(intf->GetVarIndex(QStringLiteral("info.axles")), i);
    EXPECT_EQ(src->Items().Count(), 2);
}

TEST_F(RttiSource, MissingObjectsAndNamesGiveMinusOne)
{
    EXPECT_EQ(intf->GetVarIndex(QStringLiteral("Info.Axles")), -1);       // nil middle object
    EXPECT_EQ(intf->GetVarIndex(QStringLiteral("Next.Info.Axles")), -1);  // nil earlier on the path
    EXPECT_EQ(intf->GetVarIndex(QStringLiteral("Nothing")), -1);
    options.Info = &info;
    EXPECT_EQ(intf->GetVarIndex(QStringLiteral("Info.Nothing")), -1);
    // An unknown last name or a null object on the way gives -1, but a middle name that is unknown
    // or is not an object raises.
    EXPECT_THROW(intf->GetVarIndex(QStringLiteral("Nothing.Axles")), EPropertyError);
    EXPECT_THROW(intf->GetVarIndex(QStringLiteral("Mass.Axles")), EPropertyError);  // not an object
    // Failed lookups leave nothing behind in the list.
    EXPECT_EQ(src->Items().Count(), 0);
}

TEST_F(RttiSource, VariableTypesByPropertyType)
{
    // An enumeration counts as a string because its value is read as the name, for example
    // "wkTank".
    struct Case {
        const char* name;
        TADDataType type;
    } cases[] = {
        {"Loaded", dtBoolean},  {"Kind", dtAnsiString}, {"Small", dtSByte},   {"Tiny", dtByte},
        {"Word16", dtInt16},    {"UWord16", dtUInt16},  {"Card", dtUInt32},   {"Big", dtInt64},
        {"Mass", dtDouble},     {"Price", dtCurrency},  {"When", dtDateTime}, {"Day", dtDate},
        {"Name", dtWideString}, {"Letter", dtWideString}, {"Any", dtWideString},
    };
    for (const Case& c : cases) {
        int i = intf->GetVarIndex(QString::fromLatin1(c.name));
        ASSERT_GE(i, 0) << c.name;
        EXPECT_EQ(intf->GetVarType(i), c.type) << c.name;
        EXPECT_EQ(intf->GetVarScope(i), ckField);
    }
    // A set and an object property do get an index; the refusal comes when their type is asked
    // for.
    for (const char* name : {"Flags", "Info"}) {
        int i = intf->GetVarIndex(QString::fromLatin1(name));
        try {
            intf->GetVarType(i);
            FAIL() << name;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Property type for: TWagonOptions.%1 not supported.").arg(name));
        }
    }
}

TEST_F(RttiSource, ValuesReadAndWritten)
{
    int kind = intf->GetVarIndex(QStringLiteral("Kind"));
    EXPECT_EQ(intf->GetVarData(kind).ToString(), QStringLiteral("wkTank"));
    intf->SetVarData(kind, Variant(QStringLiteral("wkCovered")));
    EXPECT_EQ(options.Kind, wkCovered);
    // An enumeration takes a name or an ordinal; 0 is wkOpen.
    intf->SetVarData(kind, Variant(0));
    EXPECT_EQ(options.Kind, wkOpen);
    int loaded = intf->GetVarIndex(QStringLiteral("Loaded"));
    // A Boolean keeps its own variant type and is not turned into a name as Kind is.
    EXPECT_EQ(intf->GetVarData(loaded).VarType(), varBoolean);
    EXPECT_TRUE(intf->GetVarData(loaded).ToBool());
    int name = intf->GetVarIndex(QStringLiteral("Name"));
    intf->SetVarData(name, Variant(QStringLiteral("Ola")));
    EXPECT_EQ(options.Name, QStringLiteral("Ola"));

    options.Info = &info;
    int ro = intf->GetVarIndex(QStringLiteral("Info.ReadOnlyValue"));
    EXPECT_EQ(intf->GetVarData(ro).ToInt(), 7);
    EXPECT_THROW(intf->SetVarData(ro, Variant(1)), EPropertyError);

    EXPECT_EQ(intf->GetRowNum(), 1);
    // The position is the address of the TObject part, hence the cast to TObject before the one to
    // void.
    EXPECT_EQ(intf->GetPosition(), static_cast<void*>(static_cast<TObject*>(&options)));
    EXPECT_TRUE(intf->GetDatabase().isEmpty());
    EXPECT_TRUE(intf->GetUser().isEmpty());
}

TEST_F(RttiSource, ChangingTheSourceObjectForgetsVariables)
{
    intf->GetVarIndex(QStringLiteral("Name"));
    // Setting the object that is already the source keeps its variables, so indexes handed out
    // earlier remain valid.
    intf->SetPosition(static_cast<TObject*>(&options));
    EXPECT_EQ(src->Items().Count(), 1);
    TWagonOptions other;
    other.Name = QStringLiteral("Ewa");
    // With another object the list is emptied, since its variables point into the old one. Names
    // must be asked for again before values are read.
    intf->SetPosition(static_cast<TObject*>(&other));
    EXPECT_EQ(src->Items().Count(), 0);
    EXPECT_EQ(intf->GetVarData(intf->GetVarIndex(QStringLiteral("Name"))).ToString(), QStringLiteral("Ewa"));
}

TEST_F(RttiSource, PrepareExpressionEvaluatesOverTheObject)
{
    // Must be set before preparing, because a null Info would leave "Info.Axles" unresolved.
    options.Info = &info;
    IPtr<IADStanExpressionEvaluator> e;
    PrepareExpression(&options, QStringLiteral("Info.Axles * 2 + Mass"), {}, e);
    // 4 * 2 + 1.5 = 9.5. After Axles becomes 6 the same evaluator gives 6 * 2 + 1.5 = 13.5, so
    // values are not fixed at preparation.
    EXPECT_DOUBLE_EQ(e->Evaluate().ToDouble(), 9.5);
    info.Axles = 6;
    EXPECT_DOUBLE_EQ(e->Evaluate().ToDouble(), 13.5);

    PrepareExpression(&options, QStringLiteral("Kind = 'wkTank' AND Loaded"), {}, e);
    EXPECT_TRUE(e->Evaluate().ToBool());
    options.Kind = wkOpen;
    EXPECT_FALSE(e->Evaluate().ToBool());

    // The -1 of the source turns into an unknown-name error while preparing. Flags is found, but
    // its unsupported type raises at the same stage.
    EXPECT_THROW(PrepareExpression(&options, QStringLiteral("Nothing + 1"), {}, e), EADExprUnknownName);
    EXPECT_THROW(PrepareExpression(&options, QStringLiteral("Flags"), {}, e), Exception);
}

TEST(DataSourceList, IndexOfNameFindsTheLastExactMatch)
{
    THbDataSourceList list;
    list.Add(new THbDataSourceInfo(QStringLiteral("A"), nullptr, QStringLiteral("A")));
    list.Add(new THbDataSourceInfo(QStringLiteral("B"), nullptr, QStringLiteral("B")));
    list.Add(new THbDataSourceInfo(QStringLiteral("A"), nullptr, QStringLiteral("A")));
    // With "A" at 0 and 2 the later entry wins, and the lookup is case-sensitive.
    EXPECT_EQ(list.IndexOfName(QStringLiteral("A")), 2);
    EXPECT_EQ(list.IndexOfName(QStringLiteral("a")), -1);
}

// ---------------------------------------------------------------- data-set fields

TEST(DataSetExpression, VariableTypesByFieldType)
{
    // The field types paired with dtUnknown have no mapping; they are listed so that a change to
    // one of them shows up here.
    struct Case {
        TFieldType field;
        TADDataType type;
    } cases[] = {
        {ftString, dtAnsiString}, {ftWideString, dtWideString}, {ftSmallint, dtInt16},   {ftInteger, dtInt32},
        {ftWord, dtUInt16},       {ftShortint, dtSByte},        {ftByte, dtByte},        {ftLongWord, dtUInt32},
        {ftBoolean, dtBoolean},   {ftFloat, dtDouble},          {ftSingle, dtSingle},    {ftExtended, dtExtended},
        {ftCurrency, dtCurrency}, {ftBCD, dtBCD},               {ftDate, dtDate},        {ftTime, dtTime},
        {ftDateTime, dtDateTime}, {ftGuid, dtGUID},             {ftObject, dtObject},    {ftAutoInc, dtUnknown},
        {ftLargeint, dtUnknown},  {ftFixedChar, dtUnknown},     {ftMemo, dtUnknown},     {ftBlob, dtUnknown},
        {ftTimeStamp, dtUnknown}, {ftFMTBcd, dtUnknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(THbADDataSetExpression::FieldTypeToADDataType(c.field), c.type) << FieldTypeName(c.field).toStdString();

    auto t = MakeTable();
    IPtr<IADStanExpressionDataSource> src(new THbADDataSetExpression(t.get()));
    // The index is the field's position, counted from 0, and the name is matched without regard to
    // case.
    int big = src->GetVarIndex(QStringLiteral("big"));
    EXPECT_EQ(big, 2);
    EXPECT_EQ(src->GetVarType(big), dtUnknown);
    EXPECT_EQ(src->GetVarType(src->GetVarIndex(QStringLiteral("Name"))), dtAnsiString);
    EXPECT_EQ(src->GetVarIndex(QStringLiteral("Missing")), -1);
    t->Next();
    EXPECT_EQ(src->GetRowNum(), 2);
    EXPECT_EQ(src->GetVarData(0).ToInt(), 2);
    EXPECT_TRUE(src->GetSubAggregateValue(0).IsNull());
    // Unlike the object source, a data-set source has no position to give.
    EXPECT_EQ(src->GetPosition(), nullptr);
}

TEST(DataSetExpression, FreeingTheDataSetSendsUnprepareOnce)
{
    auto t = MakeTable();
    auto* raw = new THbADDataSetExpression(t.get());
    IPtr<IADStanExpressionDataSource> src(raw);
    // Has to be attached before the data set is freed, or the message would be missed.
    MessageLog log(raw);
    IPtr<IADStanExpressionEvaluator> e =
        CreateExpressionParser()->Prepare(src, QStringLiteral("ID + BIG"), {}, {poDefaultExpr}, QString());
    EXPECT_EQ(e->Evaluate().ToInt(), 11);

    t.reset();  // its default fields go first, then the data set
    // ID and BIG are both used and both freed, and then the data set goes as well, yet a single
    // message is sent.
    EXPECT_EQ(log.messages, QStringList{QStringLiteral("DataSourceUnprepare")});
    EXPECT_EQ(raw->DataSet(), nullptr);
    // A source that has lost its data set stays callable and answers with neutral values: -1,
    // dtUnknown or null.
    EXPECT_EQ(src->GetVarIndex(QStringLiteral("ID")), -1);
    EXPECT_EQ(src->GetVarType(0), dtUnknown);
    EXPECT_TRUE(src->GetVarData(0).IsNull());
    EXPECT_EQ(src->GetRowNum(), -1);
}

TEST(DataSetExpression, FreeingAUsedFieldSendsUnprepare)
{
    TMemTable t;
    auto* id = new TIntegerField(nullptr);
    id->SetFieldName(QStringLiteral("ID"));
    // The fields are created by hand and attached before CreateDataSet, so that the test can
    // delete them one at a time.
    id->SetDataSet(&t);
    auto* name = new TStringField(nullptr);
    name->SetFieldName(QStringLiteral("NAME"));
    name->SetDataSet(&t);
    auto* spare = new TStringField(nullptr);
    spare->SetFieldName(QStringLiteral("SPARE"));
    spare->SetDataSet(&t);
    t.CreateDataSet();
    t.AppendRecord({Variant(5), Variant(QStringLiteral("x"))});

    auto* raw = new THbADDataSetExpression(&t);
    IPtr<IADStanExpressionDataSource> src(raw);
    MessageLog log(raw);
    IPtr<IADStanExpressionEvaluator> e =
        CreateExpressionParser()->Prepare(src, QStringLiteral("ID * 2 + LENGTH(NAME)"), {}, {poDefaultExpr}, QString());
    // 5 * 2 + LENGTH("x") = 11.
    EXPECT_EQ(e->Evaluate().ToInt(), 11);

    t.Close();
    delete spare;  // not used by the expression
    EXPECT_TRUE(log.messages.isEmpty());
    delete id;
    EXPECT_EQ(log.messages, QStringList{QStringLiteral("DataSourceUnprepare")});
    delete name;  // used too, but the evaluator is already invalid
    EXPECT_EQ(log.messages.size(), 1);
}

TEST(DataSetExpression, EvaluatorFollowsTheCurrentRow)
{
    auto t = MakeTable();
    IPtr<IADStanExpressionEvaluator> e;
    PrepareADEvaluator(e, t.get(), QStringLiteral("NAME || '-' || ID"), {});
    ASSERT_TRUE(e);
    // Kept to compare addresses: preparing again with the same text and data set must hand back
    // this evaluator and not build another.
    IADStanExpressionEvaluator* first = e.get();
    EXPECT_EQ(e->Evaluate().ToString(), QStringLiteral("one-1"));
    t->Next();
    PrepareADEvaluator(e, t.get(), QStringLiteral("NAME || '-' || ID"), {});
    EXPECT_EQ(e.get(), first);
    EXPECT_EQ(e->Evaluate().ToString(), QStringLiteral("two-2"));

    IPtr<IADStanExpressionDataSource> src;
    PrepareADExpressionDataSource(t.get(), src);
    EXPECT_NE(dynamic_cast<THbADDataSetExpression*>(src.get()), nullptr);

    IPtr<IADStanExpressionEvaluator> e2;
    PrepareADEvaluator(t.get(), QStringLiteral("UPPER(name)"), {}, e2);
    // The table is still on row 2, and the lower-case name finds the field NAME.
    EXPECT_EQ(e2->Evaluate().ToString(), QStringLiteral("TWO"));
    EXPECT_THROW(PrepareADEvaluator(t.get(), QStringLiteral("NOPE = 1"), {}, e2), EADExprUnknownName);
}
