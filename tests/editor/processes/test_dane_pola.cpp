/*
 * Checks how a process's field reference finds a field of a workbook document and writes text,
 * integers and currency into it. Most tests build their own TTestWorkbook from a group layout, set
 * the group id, index and formatting on the reference, write through w.Doc() and read the field
 * back. Fields have a fixed length, so the expected texts show padding, dropped zeros and cut
 * digits. Further tests cover how the scaling factor is stored, the %s replacement and the match
 * with the group being edited.
 */
#include "RvProcessTestEnv.h"
#include "framework/HbXMLSerializerOXml.h"
#include "platform/rtl/Format.h"

// Runs during static initialisation, so the environment is known before the tests start.
// GoogleTest takes ownership of the object, so it must not be deleted here.
static ::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new TRvProcessEnvironment);

namespace {

// Group 10: five fields of 4; group 20: one field of 4; group 30: three of 6.
std::vector<TFieldSpec> Layout()
{
    return Groups({Group(10, 5, 4), Group(20, 1, 4), Group(30, 3, 6)});
}

}  // namespace

// One lookup: Indeks and Typ are set on the reference, while Pozycja is handed over with the call.
struct FieldIndexCase {
    int Indeks;
    TRvDocumentFieldIndexKind Typ;
    int Pozycja;
    int Numer;  // expected number in group 10, 0 = no field
};

class FieldIndex : public ::testing::TestWithParam<FieldIndexCase> {};

TEST_P(FieldIndex, ResolvesTheNumberInTheGroup)
{
    TTestWorkbook w(Layout());
    TRvDokProcesPole p;
    p.SetId(10);
    p.SetIndeks(GetParam().Indeks);
    p.SetIndeksTyp(GetParam().Typ);
    // GetFieldIndex answers with an index in the whole document, so the number within the group is
    // translated first. Zero is not translated, because it is the answer for a field that does not
    // exist.
    const int expected = GetParam().Numer ? w.Index(10, GetParam().Numer) : 0;
    EXPECT_EQ(p.GetFieldIndex(w.Doc(), GetParam().Pozycja), expected);
}

// A direct index above zero counts from the start of the group; zero and below count back from its
// end, so with five fields 0 gives 5 and -1 gives 5 - 1 = 4. Index -7 would give -2 and 9 is past
// the end, so both yield 0. An offset index is added to the position, 3 + 2 = 5, and does not
// wrap: 0 + 0 is no field.
INSTANTIATE_TEST_SUITE_P(Cases, FieldIndex,
                         ::testing::Values(FieldIndexCase{0, dfikDirect, 0, 5},   // the last field
                                           FieldIndexCase{-1, dfikDirect, 0, 4},  // the second last
                                           FieldIndexCase{2, dfikDirect, 3, 2},   // a position plays no part
                                           FieldIndexCase{3, dfikOffset, 2, 5},
                                           FieldIndexCase{3, dfikOffset, 0, 3},
                                           FieldIndexCase{0, dfikOffset, 0, 0},   // never from the end
                                           FieldIndexCase{9, dfikDirect, 0, 0},
                                           FieldIndexCase{-7, dfikDirect, 0, 0}));

TEST(FieldReference, MissingFieldFailsInTheBuffer)
{
    TTestWorkbook w(Layout());
    TRvDokProcesPole p;
    p.SetId(99);
    // Group 99 is not in the layout. Setting the id raises nothing; the error comes with the
    // write.
    EXPECT_THROW(p.SetAsString(w.Doc(), QStringLiteral("x"), 0), EFieldNotFound);
}

TEST(FieldReference, AlignmentAndClearing)
{
    TTestWorkbook w(Layout());
    TRvDokProcesPoleWynik p;
    p.SetId(30);
    p.SetIndeks(1);
    p.SetAlignment(taRightJustify);
    p.SetAsString(w.Doc(), QStringLiteral("ab"), 0);
    // The field is six characters long, so "ab" gets four spaces in front when set right, and two
    // on each side when centred.
    EXPECT_EQ(w.Get(30, 1), QStringLiteral("    ab"));
    p.SetAlignment(taCenter);
    p.SetAsString(w.Doc(), QStringLiteral("ab"), 0);
    EXPECT_EQ(w.Get(30, 1), QStringLiteral("  ab  "));
    // left without clearing leaves the tail of the longer old text
    w.Set(30, 1, QStringLiteral("abcdef"));
    p.SetAlignment(taLeftJustify);
    p.SetAsString(w.Doc(), QStringLiteral("xy"), 0);
    EXPECT_EQ(RvTrimRight(w.Get(30, 1)), QStringLiteral("xy"));
    p.ValueClear(w.Doc(), 0);
    // A cleared field is not an empty string: it reads back as spaces over its full length.
    EXPECT_EQ(w.Get(30, 1), QStringLiteral("      "));
}

// The single field of group 20 holds four characters, which is shorter than some of the patterns'
// results. The tests go through what is given up to make the number fit.
TEST(ResultReference, NumberPatternsFitTheField)
{
    TTestWorkbook w(Layout());
    TRvDokProcesPoleWynik p;
    p.SetId(20);
    p.SetIndeks(1);
    p.SetFormat(QStringLiteral("0.00"));
    p.SetAsCurrency(w.Doc(), 0, Currency(12));
    // The pattern would give "12,00", five characters, so the empty fraction goes and the rest is
    // set to the right.
    EXPECT_EQ(w.Get(20, 1), QStringLiteral("  12"));
    p.SetAsCurrency(w.Doc(), 0, Currency::FromDouble(1.5));
    // Exactly four characters, so the pattern is kept in full.
    EXPECT_EQ(w.Get(20, 1), QStringLiteral("1,50"));
    p.SetAsCurrency(w.Doc(), 0, Currency::FromDouble(12.5));  // "12,50" too long, fraction kept
    EXPECT_EQ(w.Get(20, 1), QStringLiteral("12,5"));
    p.SetFormat(QStringLiteral("000000"));
    p.SetAsInteger(w.Doc(), 0, 7);
    // The pattern asks for six digits and the field has room for four, so the number is written
    // without its leading zeros.
    EXPECT_EQ(w.Get(20, 1), QStringLiteral("   7"));
}

// W is the factor applied to In, Kind says how the product loses its fraction, and Out is the
// field's text without the padding.
struct ScaleCase {
    double W;
    TResultRoundKind Kind;
    int64_t In;
    QString Out;
};

class Scaling : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(Scaling, IntegerThroughTheFactor)
{
    TTestWorkbook w(Layout());
    TRvDokProcesPoleWynikLiczba p;
    p.SetId(20);
    p.SetIndeks(1);
    p.SetWspolczynnik(GetParam().W);
    p.SetRoundKind(GetParam().Kind);
    p.SetAsInteger(w.Doc(), 0, GetParam().In);
    EXPECT_EQ(w.Get(20, 1).trimmed(), GetParam().Out);
}

INSTANTIATE_TEST_SUITE_P(Cases, Scaling,
                         ::testing::Values(ScaleCase{0.5, rrkRound, 5, QStringLiteral("2")},  // ties to even
                                           ScaleCase{0.5, rrkRound, 7, QStringLiteral("4")},
                                           ScaleCase{0.5, rrkTruncate, 7, QStringLiteral("3")},
                                           ScaleCase{0.5, rrkNone, 7, QStringLiteral("3")},
                                           ScaleCase{1.0, rrkRound, 7, QStringLiteral("7")}));

TEST(ResultReference, CurrencyScalingKeepsFourDecimalsOnlyWithoutRounding)
{
    TTestWorkbook w(Layout());
    TRvDokProcesPoleWynikLiczba p;
    p.SetId(30);
    p.SetIndeks(1);
    p.SetWspolczynnik(0.5);
    p.SetRoundKind(rrkNone);
    p.SetAsCurrency(w.Doc(), 0, Currency(3));
    // 3 * 0.5 = 1.5 keeps its fraction, unlike the integer case with the same rrkNone.
    EXPECT_EQ(w.Get(30, 1).trimmed(), QStringLiteral("1,5"));
    p.SetRoundKind(rrkRound);
    p.SetAsCurrency(w.Doc(), 0, Currency(5));
    // 5 * 0.5 = 2.5 becomes a whole number, with the tie going to the even 2.
    EXPECT_EQ(w.Get(30, 1).trimmed(), QStringLiteral("2"));
}

// The text starts in field 2 of three, so field 1 stays empty. Words fill field 2 and go on in
// field 3; what is left then has no field in the group and is dropped.
TEST(ResultReference, TextFlowContinuesInTheGroupAndStopsAtItsEnd)
{
    TTestWorkbook w(Layout());
    TRvDokProcesPoleWynik p;
    p.SetId(30);
    p.SetIndeks(2);
    p.SetTextFlow(tfFlowWithWords);
    p.SetAsString(w.Doc(), QStringLiteral("ala ma kota i psa oraz rybki"), 0);
    EXPECT_EQ(w.Get(30, 1).trimmed(), QString());
    EXPECT_EQ(w.Get(30, 2).trimmed(), QStringLiteral("ala ma"));
    EXPECT_EQ(w.Get(30, 3).trimmed(), QStringLiteral("kota"));
    EXPECT_EQ(w.Get(10, 1).trimmed(), QString());  // the next group is untouched
    // a number is written into one field, whatever the flow
    p.SetAsInteger(w.Doc(), 0, 1234567);
    // Seven digits do not fit in six characters, so the field holds 123456 and the last digit is
    // lost without an error. Field 3 still has its word from the text written before.
    EXPECT_EQ(w.Get(30, 2), QStringLiteral("1234567").left(6));
    EXPECT_EQ(w.Get(30, 3).trimmed(), QStringLiteral("kota"));
}

// A factor of one is the default and is left out of the stored text. Any change to that default
// would change the meaning of stored texts that lack the element.
TEST(ResultReference, FactorIsStoredOnlyWhenItIsNotOne)
{
    TRvDokProcesPoleWynikLiczba p;
    p.SetId(3);
    const QString plain = THbXMLSerializerCore::ObjectSerializeToString(&p);
    EXPECT_FALSE(plain.contains(QLatin1String("Wspolczynnik"))) << plain.toStdString();
    p.SetWspolczynnik(0.25);
    const QString scaled = THbXMLSerializerCore::ObjectSerializeToString(&p);
    // The stored number has a decimal point, although the same class writes a comma into document
    // fields.
    EXPECT_TRUE(scaled.contains(QLatin1String("<Wspolczynnik>0.25</Wspolczynnik>"))) << scaled.toStdString();
    // A fresh object is read back, so both values must come from the text and not from the object
    // that wrote it.
    TRvDokProcesPoleWynikLiczba back;
    THbXMLSerializerCore::ObjectDeserializeFromString(&back, scaled);
    EXPECT_EQ(back.Wspolczynnik(), 0.25);
    EXPECT_EQ(back.Id(), 3);
}

TEST(StoredFormats, OnlyPercentSIsReplaced)
{
    EXPECT_EQ(RvFormatS(QStringLiteral("Masa: %s kg"), QStringLiteral("12")), QStringLiteral("Masa: 12 kg"));
    EXPECT_EQ(RvFormatS(QStringLiteral("%d %n %x %s"), QStringLiteral("a")), QStringLiteral("%d %n %x a"));
    // The inserted text is itself "%s" and comes out unchanged, so inserted text is not searched
    // for markers again.
    EXPECT_EQ(RvFormatS(QStringLiteral("%s/%s"), QStringLiteral("%s")), QStringLiteral("%s/%s"));
    // A percent sign at the very end has no letter after it and is kept.
    EXPECT_EQ(RvFormatS(QStringLiteral("100%"), QStringLiteral("x")), QStringLiteral("100%"));
}

// The entries get a group id and no index, so the match is made on the group alone. One matching
// entry is enough: the entry for group 30 does not spoil the later one for group 10.
TEST(ActiveFields, MatchTheGroupBeingEdited)
{
    TTestWorkbook w(Layout());
    TRvDokProcesPolaAktywneColl c;
    w.Current.FieldId = 10;
    w.Current.FieldNr = 2;
    EXPECT_FALSE(c.PoleAktywne(w.List->GetStructInfo(), &w.Current));  // empty: nothing
    c.Add()->SetId(30);
    EXPECT_FALSE(c.PoleAktywne(w.List->GetStructInfo(), &w.Current));
    c.Add()->SetId(10);
    EXPECT_TRUE(c.PoleAktywne(w.List->GetStructInfo(), &w.Current));
    // An entry shows its group id as text.
    EXPECT_EQ(c.GetItems(1)->DisplayName(), QStringLiteral("10"));
}

namespace {

// A printed section narrower than group 30's fields.
class TWiderSections : public TInterfacedObject, public virtual IRvSectionsPrintInfo {
    HB_CLASS(TWiderSections, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    int GetLength(TRvDokDane* ASheet, int AGrNum, int ANumInGr) override
    {
        // Each question is noted with the group, the number and whether a document came along, so
        // the test can check what was asked and how often.
        Asked << QStringLiteral("%1:%2 %3").arg(AGrNum).arg(ANumInGr).arg(ASheet ? "doc" : "nil");
        return AGrNum == 30 ? 4 : 10;
    }
    int GetLength(TRvDokDane* ASheet, int AGrNum, int ANumInGr, int) override
    {
        // The shorter overload does the work, so calls through either one end up in the same
        // notes.
        return GetLength(ASheet, AGrNum, ANumInGr);
    }
    QStringList Asked;
};

}  // namespace

TEST(ResultReference, NumbersFitThePrintedSectionWhenThereIsOne)
{
    TTestWorkbook w(Layout());
    TRvDokProcesPoleWynik p;
    p.SetId(30);
    p.SetIndeks(2);
    p.SetAsInteger(w.Doc(), 0, 42);
    EXPECT_EQ(w.Get(30, 2), QStringLiteral("    42"));  // no custom data: the field's length
    // The plain pointer is for reading the notes at the end; the IPtr on the next line keeps the
    // object alive until then.
    auto* sections = new TWiderSections;
    IPtr<IRvSectionsPrintInfo> held(sections);
    w.ListData->SetSectionsPrintInfo(held);
    // The printed lengths reach the reference through its custom data, so nothing changes until
    // this is set.
    p.SetCustomData(w.Data);
    p.SetAsInteger(w.Doc(), 0, 42);
    // The number is now set to the right within the section's 4 characters, not the field's 6,
    // which gives two spaces before it instead of four.
    EXPECT_EQ(RvTrimRight(w.Get(30, 2)), QStringLiteral("  42"));
    // One write asks for the length once, and passes the document.
    EXPECT_EQ(sections->Asked, QStringList{QStringLiteral("30:2 doc")});
}

// The field is 24 characters long, more than the longest of these numbers, so no shortening to fit
// can hide a difference in the format.
TEST(ResultReference, EmptyPatternWritesTheGeneralFormat)
{
    TTestWorkbook w(Groups({Group(10, 1, 24)}));
    TRvDokProcesPoleWynik p;
    p.SetId(10);
    p.SetIndeks(1);
    // the same text as the float formatting gives, on both sides of 15 digits
    for (int64_t v : {int64_t(0), int64_t(-7), int64_t(999999999999999), int64_t(1000000000000000)}) {
        p.SetAsInteger(w.Doc(), 0, v);
        // 999999999999999 has 15 digits and the next value 16. A double holds both exactly, so the
        // conversion adds no error of its own.
        EXPECT_EQ(w.Text(10, 1), FormatFloat(QString(), double(v))) << v;
    }
    for (double c : {0.0, -1.5, 12.3456, 99999999999.9999, 123456789012.5}) {
        p.SetAsCurrency(w.Doc(), 0, Currency::FromDouble(c));
        // Both sides start from the same Currency value, so any rounding in the conversion from
        // double cannot cause a difference.
        EXPECT_EQ(w.Text(10, 1), FormatCurr(QString(), Currency::FromDouble(c))) << c;
    }
}
