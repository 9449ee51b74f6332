/*
 * Checks the records shared by the kinds of note: the wagon's derived values, commodity codes,
 * statements with placeholders, seal signs and the range of dates. The wagon tests use TTestWagon,
 * whose plain fields supply the detail counts and sums, so the rules can be tried without real
 * details. Much of what is read is derived from an entered value and another field, and the tests
 * set the two in turn to show which one wins. Expected check sums are built with TBytes in the
 * order the model feeds its fields.
 */
#include "ELPTestSupport.h"
#include <gtest/gtest.h>
#include <memory>

using namespace elptest;

namespace {

class ELPRecords : public ::testing::Test {
protected:
    void SetUp() override { Register(); }
    IPtr<IHbCheckSum32> Sum = CheckSum();
};

TEST_F(ELPRecords, AxleCountFollowsTheNumberUnlessEntered)
{
    // The numbers differ only in their first digit: 3 gives 4 axles, 2 gives 2, and 5 gives none.
    // An entered count of 6 wins over the 4 the number would give.
    struct {
        const char* number;
        int entered;
        int expected;
    } cases[] = {{"31514567890", 0, 4}, {"21514567890", 0, 2}, {"51514567890", 0, 0}, {"31514567890", 6, 6}, {"", 0, 0}};
    for (const auto& c : cases) {
        TTestWagon w;
        w.SetAxis(c.entered);
        w.SetNumber(QString::fromLatin1(c.number));
        EXPECT_EQ(w.Axis(), c.expected) << c.number << " " << c.entered;
    }
    TTestWagon w;
    IPtr<TRecorder> rec(new TRecorder);
    w.Notifier()->Attach(rec.get());
    // Setting the number reports only Number, although NumberFormatted reads differently
    // afterwards. The 12 digits are laid out 2-2-7-1, and writing the formatted text takes the
    // dashes out again.
    w.SetNumber(QStringLiteral("315145678901"));
    EXPECT_EQ(rec->All(), QStringList{"Number"});
    EXPECT_EQ(w.NumberFormatted(), "31-51-4567890-1");
    w.SetNumberFormatted(QStringLiteral("21-51-4567890-1"));
    EXPECT_EQ(w.Number(), "215145678901");
}

TEST_F(ELPRecords, MaxWeightInKilograms)
{
    TTestWagon w;
    // In binary floating point 64.1 x 1000 comes out just under 64100, so cutting off the fraction
    // would give 64099; the result has to be rounded.
    w.SetMaxWeight(64.1);
    EXPECT_EQ(w.MaxWeightKg(), 64100);
    w.SetMaxWeight(22.3);
    EXPECT_EQ(w.MaxWeightKg(), 22300);
    w.SetMaxWeight(0);
    EXPECT_EQ(w.MaxWeightKg(), 0);
    // A maximum weight of 0 means no limit, so even 1000000 kg passes. With 1.0 the limit is 1000
    // kg and the same mass exceeds it.
    w.SetMassDeclareByConsignor(1000000);
    EXPECT_FALSE(w.MassDeclareByConsignorLimitExceeded());
    w.SetMaxWeight(1.0);
    EXPECT_TRUE(w.MassDeclareByConsignorLimitExceeded());
}

TEST_F(ELPRecords, DeclaredMassGoesByTheRightDetails)
{
    TTestNote note;
    TTestWagon w;
    w.SetMassDeclareByConsignor(100);
    // 555 stands for the total of the details and 100 for the entered mass, so each reading below
    // tells which of the two was chosen.
    w.Sum = 555;
    w.Commodities = 1;
    EXPECT_EQ(w.MassDeclareByConsignor(), 555);  // no note: by its commodities
    w.SetLetterData(&note);
    EXPECT_EQ(w.MassDeclareByConsignor(), 555);  // not a UTI shipment
    note.ShipmentInfo()->SetShipmentUTI(true);
    EXPECT_EQ(w.MassDeclareByConsignor(), 100);  // UTI 1 without UTI details: the entered value
    w.UTIs = 2;
    EXPECT_EQ(w.MassDeclareByConsignor(), 555);
    w.UTIs = 0;
    w.SetUTIValue(0);
    EXPECT_EQ(w.MassDeclareByConsignor(), 555);  // UTI 0 goes by its commodities again
    EXPECT_EQ(w.MassDeclareByConsignorValue(), 100);
    EXPECT_FALSE(w.UTICommodity());
    w.SetUTIValue(2);
    EXPECT_TRUE(w.UTICommodity());
    EXPECT_EQ(w.CommodityDefault(), note.Commodity());
}

TEST_F(ELPRecords, WagonLimitsCopyAndCheckSum)
{
    EXPECT_EQ(TELPWagon::MaxValueMass(), 999999);
    EXPECT_EQ(TELPWagon::MaxValueMassDeclareByConsignor(), 9999999);
    EXPECT_EQ(TELPWagon::MinValueAxis(), 2);
    EXPECT_EQ(TELPWagon::MaxValueAxis(), 99);
    // A class without this limit gives the largest int, which amounts to no limit.
    EXPECT_EQ(TELPWagon::MaxValueMass(TTestNote::StaticClass()), INT32_MAX);

    TTestWagon src;
    src.SetOrderId(3);
    src.SetNumber(QStringLiteral("31514567890"));
    src.SetMass(22000);
    src.SetMaxWeight(64.1);
    src.SetMassDeclareByConsignor(50000);
    src.SetTareByClient(true);
    src.SetUTIValue(2);
    TTestWagon dst;
    dst.Assign(&src);
    EXPECT_EQ(dst.OrderId(), 3);
    EXPECT_EQ(dst.Axis(), 4);  // the derived count became the entered one
    EXPECT_EQ(dst.TareByClient(), true);
    EXPECT_EQ(dst.UTIValue(), 1);  // UTI is left to the kind's wagon
    // Assign left the UTI value at 1, and it is part of the check sum, so it must be set by hand
    // before the two sums can match.
    dst.SetUTIValue(2);
    EXPECT_EQ(dst.CalcCheckSum(Sum.get(), 0), src.CalcCheckSum(Sum.get(), 0));
    const uint32_t before = src.CalcCheckSum(Sum.get(), 0);
    src.SetNumber(QStringLiteral("21514567890"));  // Axis as read changes with the number
    EXPECT_NE(src.CalcCheckSum(Sum.get(), 0), before);

    TBytes b;
    // The axle count goes in as read, not as entered: the number now starts with 2, so it is 2.
    // Swapping any two fields here would change the CRC.
    b.Int(src.Axis()).Int(src.Mass()).Dbl(src.MaxWeight()).Int(src.MassDeclareByConsignor()).Text(src.Number())
        .Bool(src.Protective()).Bool(src.TareByClient()).Int(src.UTIValue());
    EXPECT_EQ(src.CalcCheckSum(Sum.get(), 0), b.Crc());
}

class TFakeUTI : public TObject, public virtual IELPDetailUTI {
public:
    TFakeUTI(const QString& n, int m) : FNumber(n), FMass(m) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return QueryInterfaceOf(this, iid, obj); }
    // Returning -1 without counting means that references never delete the object, so the UTIs can
    // live on the stack of the test.
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }
    QString GetCommodityNHM() override { return {}; }
    QString GetCommodityNHMName() override { return {}; }
    int32_t GetMass() override { return FMass; }
    int32_t GetMassDeclaredByConsignor() override { return 0; }
    QString GetNumber() override { return FNumber; }

private:
    QString FNumber;
    int FMass;
};

TEST_F(ELPRecords, UTINumbersAndTare)
{
    TFakeUTI a("A1", 100), b("B2", 200), c("C3", 300);
    TObject other;
    TTestWagon w;
    // The plain TObject in the middle has no UTI interface. It keeps its place in the numbers as
    // an empty text and adds nothing to the tare: 100 + 200 + 300 = 600.
    w.UTIObjects = {&a, &b, &other, &c};
    EXPECT_EQ(w.UTINumbers(), (QStringList{"A1", "B2", "", "C3"}));
    EXPECT_EQ(w.UTITareMass(), 600);
    w.UTIs = 1;
    EXPECT_TRUE(w.HasDetails({wdkUTI}));
    EXPECT_FALSE(w.HasDetails({wdkCommodity}));
}

TEST_F(ELPRecords, CommodityFormatsHashesAndCopies)
{
    TELPCommodity c;
    c.SetNHM(QStringLiteral("1234567890"));
    const QString nbsp(QChar(0x00A0));  // the framework's NHM layout uses no-break spaces
    // Only the first eight of the ten digits are shown, grouped 4-2-2.
    EXPECT_EQ(c.NHMFmt(), "1234" + nbsp + "56" + nbsp + "78");
    c.SetNHM(QStringLiteral("1234"));
    EXPECT_EQ(c.NHMFmt(), "1234");
    IPtr<TRecorder> rec(new TRecorder);
    c.Notifier()->Attach(rec.get());
    // Mixes a no-break space with an ordinary one to show that both are taken out on the way back
    // to plain digits.
    c.SetNHMFmt("1234" + nbsp + "56 78");
    EXPECT_EQ(c.NHM(), "12345678");
    EXPECT_EQ(rec->Reports[0], (QStringList{"NHM", "NHMFmt"}));

    // Export fills an eight-digit code up to ten with zeros, and import takes them off again; a
    // code of eleven digits is left as it is.
    EXPECT_EQ(NHMCodeExport(QStringLiteral("12345678")), "1234567800");
    EXPECT_EQ(NHMCodeExport(QStringLiteral("12345678901")), "12345678901");
    EXPECT_EQ(NHMCodeImport(QStringLiteral("1234567800")), "12345678");

    TELPCommodity d;
    d.Assign(&c);
    EXPECT_TRUE(c.SameAs(&d));
    EXPECT_EQ(c.HashCode(), d.HashCode());
    EXPECT_TRUE(CommodityDataEquals(&c, &d));
    // Two nulls count as equal and a null never equals an object. The hash of null is 0, so the
    // comparer can be asked about null as well.
    EXPECT_TRUE(CommodityDataEquals(nullptr, nullptr));
    EXPECT_FALSE(CommodityDataEquals(nullptr, &c));
    TELPCommodityDataEqualityComparer cmp;
    EXPECT_TRUE(cmp.Equals(&c, &d));
    EXPECT_EQ(cmp.GetHashCode(nullptr), 0);
    d.SetRIDName(QStringLiteral("inny"));
    EXPECT_FALSE(c.SameAs(&d));

    TELPForeignCommodity f1, f2;
    f1.Assign(&c);
    f2.Assign(&f1);
    EXPECT_EQ(f1.HashCode(), f2.HashCode());
    f2.SetRIDNameForeign(QStringLiteral("x"));
    EXPECT_NE(f1.HashCode(), f2.HashCode());
    TELPStation st;
    EXPECT_THROW(c.Assign(&st), EConvertError);
    f2.DataClear();
    EXPECT_EQ(f2.RIDNameForeign(), "");
    EXPECT_EQ(f2.NHM(), "");
}

TEST_F(ELPRecords, PlaceholdersAndWords)
{
    // Positions count from 1 and the length includes the brackets: in x[DANE12], the placeholder
    // starts at 2 and is 8 long, without the comma. At least one digit is needed, and letter case
    // does not matter.
    struct {
        const char* word;
        bool found;
        int pos, len;
    } cases[] = {{"[dane1]", true, 1, 7},  {"x[DANE12],", true, 2, 8}, {"[dane]", false, 0, 0},
                 {"[danex]", false, 0, 0}, {"[dane1", false, 0, 0},    {"tekst", false, 0, 0}};
    for (const auto& c : cases) {
        int pos = -1, len = -1;
        EXPECT_EQ(PlaceholderFind(QString::fromLatin1(c.word), clPolish, pos, len), c.found) << c.word;
        if (c.found) {
            EXPECT_EQ(pos, c.pos) << c.word;
            EXPECT_EQ(len, c.len) << c.word;
        }
    }
    int pos = 0, len = 0;
    EXPECT_TRUE(PlaceholderFind(QStringLiteral("[ДАННЫЕ3]"), clRussian, pos, len));
    // An opening bracket starts a new word even without a space before it, while a full stop
    // standing alone is joined to the word before it.
    EXPECT_EQ(TextSplitWords(QStringLiteral("ala(ma) kota .")), (QStringList{"ala", "(ma)", "kota."}));
}

TEST_F(ELPRecords, StatementDataFollowsThePlaceholders)
{
    TELPStatementForeign s;
    EXPECT_EQ(s.Statement(), "099");
    s.SetStatementContent(QStringLiteral("Wagon [dane1] i [DANE2] oraz [dane] [dane3][dane4]"));
    EXPECT_EQ(s.Data().size(), 3);  // [dane] is none, two in one word count once
    // Values keep their places when the content changes: going down to two placeholders drops c,
    // and going up to four adds empty values and does not bring c back.
    s.SetData({"a", "b", "c"});
    s.SetStatementContent(QStringLiteral("[dane1] [dane2]"));
    EXPECT_EQ(s.Data(), (QStringList{"a", "b"}));
    EXPECT_EQ(s.DataForeign().size(), 2);
    s.SetStatementContent(QStringLiteral("[dane1] [dane2] [dane3] [dane4]"));
    EXPECT_EQ(s.Data(), (QStringList{"a", "b", "", ""}));

    s.SetStatementContent(QStringLiteral("Masa [dane1] kg, nr [dane2] (uwaga) [dane3]."));
    // The second value is trimmed to 77 on display, and the word in round brackets is left out of
    // the text.
    s.SetData({"", "  77 ", "Z"});
    // the empty value leaves its placeholder and the next values do not shift
    EXPECT_EQ(s.StatementContentDisplayText(), "Masa [dane1] kg, nr 77 Z.");

    TELPStatementForeign de(clGerman);
    de.SetStatementContent(QStringLiteral("[dane1] [dane2]"));
    de.SetStatementContentForeign(QStringLiteral("Gewicht [daten1] und [DATEN2]"));
    de.SetData({"pl1", "pl2"});
    de.SetDataForeign({"de1", ""});
    // The second foreign value is empty, so the Polish pl2 takes its place. The foreign text is
    // searched for the German word, again in either letter case.
    EXPECT_EQ(de.DataForeignText(), (QStringList{"de1", "pl2"}));
    EXPECT_EQ(de.StatementContentForeignDisplayText(), "Gewicht de1 und pl2");

    auto rows = de.DataArray(0);
    ASSERT_EQ(rows.size(), 2);
    auto* row1 = dynamic_cast<TELPForeignStatementData*>(rows[1]);
    ASSERT_NE(row1, nullptr);
    EXPECT_EQ(row1->DataForeign(), "pl2");  // an empty foreign value reads the Polish one
    EXPECT_EQ(row1->StatementId(), de.Id());
    EXPECT_TRUE(de.DataArray(5).isEmpty());
    // DataArray makes new row objects and leaves them to the caller to delete.
    qDeleteAll(rows);
}

TEST_F(ELPRecords, ForeignStatementCopyAndCheckSum)
{
    TELPStatementForeign s(clRussian);
    s.SetOrderId(2);
    s.SetStatement(QStringLiteral("101"));
    s.SetStatementContent(QStringLiteral("[dane1]"));
    s.SetData({"x"});
    s.SetStatementContentForeign(QStringLiteral("[данные1]"));
    s.SetDataForeign({"y"});
    std::unique_ptr<TELPStatementForeign> c(s.CreateCloneAs<TELPStatementForeign>());
    EXPECT_EQ(c->Language(), clRussian);
    EXPECT_EQ(c->OrderId(), 2);
    EXPECT_EQ(c->Data(), QStringList{"x"});
    EXPECT_EQ(c->DataForeign(), QStringList{"y"});
    EXPECT_EQ(c->CalcCheckSum(Sum.get(), 0), s.CalcCheckSum(Sum.get(), 0));
    TBytes b;
    // Number, content, foreign content, data, foreign data, in this order. Language and order id
    // are copied by the clone but are not part of the sum.
    b.Text("101").Text("[dane1]").Text("[данные1]").Text("x").Text("y");
    EXPECT_EQ(s.CalcCheckSum(Sum.get(), 0), b.Crc());

    TELPStatementNotApplicableForeign na;
    na.SetStatementContent(QStringLiteral("a"));
    na.SetStatementContentForeign(QStringLiteral("b"));
    TELPStatementNotApplicableForeign na2;
    na2.Assign(&na);
    EXPECT_EQ(na2.CalcCheckSum(Sum.get(), 0), TBytes().Text("a").Text("b").Crc());
}

TEST_F(ELPRecords, SealSignsAndDates)
{
    // The signs split at commas, spaces and semicolons and are compared whole, in either case: EF
    // is not found in EF3, and an empty sign is never found.
    const QString signs = QStringLiteral("AB1, cd2;EF3");
    EXPECT_TRUE(SealSignsContain(signs, QStringLiteral("ef3")));
    EXPECT_TRUE(SealSignsContain(signs, QStringLiteral("CD2")));
    EXPECT_FALSE(SealSignsContain(signs, QStringLiteral("EF")));
    EXPECT_FALSE(SealSignsContain(signs, QString()));
    // The lower bound itself is valid. The upper one is not: the last day counts up to its end,
    // but 2958466.0 is already outside.
    EXPECT_TRUE(IsValidDateTime(TDateTime(-657434.0)));
    EXPECT_TRUE(IsValidDateTime(TDateTime(2958465.99999)));
    EXPECT_FALSE(IsValidDateTime(TDateTime(-657434.5)));
    EXPECT_FALSE(IsValidDateTime(TDateTime(2958466.0)));
}

} // namespace
