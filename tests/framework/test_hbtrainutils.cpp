/*
 * Checks the railway helpers against worked examples: check digits and layouts of 12-digit wagon
 * numbers, NHM codes, train numbers and hours, container numbers, and the scaling of masses that
 * look too small or too large. The number and time helpers are free functions, several of them
 * driven by tables of input and expected output. The corrector is used through
 * IHbWagonMassCorrector: first the plain class, then a counting subclass, then the variant that
 * runs an alert process, and last what the service locator returns after registration. Many inputs
 * sit right at a threshold, so a shifted boundary shows up here.
 */
#include "framework/HbDateUtils.h"
#include "framework/HbTrainUtils.h"
#include "platform/di/Container.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/RtlTestPrint.h"
#include <gtest/gtest.h>

TEST(HbTrainUtils, WagonCheckDigit)
{
    // Weights 2, 1, 2, 1 from the left, with two-digit products reduced to their digit sum, give
    // 6+1+1+1+1+3+1+5+2+2+6 = 29, and 1 is missing to the next ten.
    EXPECT_EQ(CyfraOblicz("31515355123"), 1);
    EXPECT_EQ(ControlCipherCompute({3, 1, 5, 1, 5, 3, 5, 5, 1, 2, 3}), 1);
    // The count stops the sum after 11 digits, so the trailing 9 has no effect.
    EXPECT_EQ(ControlCipherCompute({3, 1, 5, 1, 5, 3, 5, 5, 1, 2, 3, 9}, 11), 1);
    EXPECT_EQ(CyfraOblicz(""), 0);
    EXPECT_THROW(CyfraOblicz(QString(102, u'1')), EArgumentOutOfRangeException);
    EXPECT_NO_THROW(CyfraOblicz(QString(101, u'1')));
    // At least 11 digits must remain once the dashes are dropped; with ten the result is -1.
    EXPECT_EQ(ControlCipher("3151535512"), -1);
    EXPECT_EQ(ControlCipher("315153551231"), 1);
    EXPECT_EQ(ControlCipher("315153551239"), 1);  // the 12th digit is ignored
    EXPECT_EQ(ControlCipher("31-51-5355123"), 1);
    EXPECT_TRUE(CyfraPoprawna("31-51-5355123-1"));
    EXPECT_FALSE(CyfraPoprawna("31-51-5355123-2"));
    EXPECT_FALSE(CyfraPoprawna(""));
    // The last digit is compared with the check digit of what precedes it. Here nothing does, an
    // empty body yields 0, and so a lone 0 passes.
    EXPECT_TRUE(CyfraPoprawna("0"));
}

TEST(HbTrainUtils, WrongTruckNum)
{
    // An incomplete number does not count as wrong; a full one with a mismatched last digit does.
    EXPECT_FALSE(WrongTruckNum("31515355123"));
    EXPECT_FALSE(WrongTruckNum(""));
    EXPECT_FALSE(WrongTruckNum("31 51 5355 123-1"));
    EXPECT_TRUE(WrongTruckNum("31 51 5355 123-2"));
    EXPECT_TRUE(WrongTruckNum("315153551230"));
    EXPECT_TRUE(TruckExist("315153551231"));
    EXPECT_TRUE(TruckExist("3151-5355123-1"));
    EXPECT_FALSE(TruckExist("31 51 5355 123-1"));  // spaces stay and break part C
    EXPECT_FALSE(TruckExist("3151 53x5"));
    EXPECT_EQ(TruckNumPartC("315153551231"), "5355123");
}

TEST(HbTrainUtils, AxlesCount)
{
    struct Case { const char* n; int axles; } cases[] = {
        {"0", 2}, {"2", 2}, {"4", 2}, {"1", 4}, {"3", 4}, {"8", 4}, {"5", 0}, {"9", 0}, {"x", 0},
    };
    // The first digit alone decides, as the rest of the number is the same in each row.
    for (const auto& c : cases)
        EXPECT_EQ(AxlesCount(QString(c.n) + "15153551231"), c.axles) << c.n;
    EXPECT_EQ(AxlesCount(""), 0);
}

TEST(HbTrainUtils, Layouts)
{
    EXPECT_EQ(FormatTruckNum("315153551231", nkPKP), "31-51-5355123-1");
    EXPECT_EQ(FormatTruckNum("315153551231", nkCIM1), "3151-535-5123-1");
    EXPECT_EQ(FormatTruckNum("315153551231", nkCIM2), "3151-5355123-1");
    EXPECT_EQ(FormatTruckNum("31 51 5355 123 1", nkPKP), "31-51-5355123-1");
    EXPECT_EQ(FormatTruckNum("315153551231", nkUser, "## ## #### ###-#"), "31 51 5355 123-1");
    // A short number fills the layout as far as it goes and keeps the dash after the last full
    // group.
    EXPECT_EQ(FormatTruckNum("1234", nkPKP), "12-34-");
    EXPECT_EQ(FormatTruckNum("abc", nkPKP), "");
    // With the last argument false, letters stay and take up places in the layout; by default they
    // are dropped.
    EXPECT_EQ(FormatTruckNum("ab12", nkPKP, QString(), false), "ab-12-");
    // only the ASCII digits count; the rest of a long number follows the
    // layout; a layout's trailing spaces go; no layout keeps the digits
    const struct {
        // UTF-8 bytes. The second row's literal is split before the plain 5 because a hex escape
        // would swallow it; of its four digits, that ASCII 5 alone survives.
        const char* text;
        TTruckNumKind kind;
        const char* mask;
        const char* expected;
    } digitCases[] = {
        {"3151533001234567", nkPKP, "", "31-51-5330012-34567"},
        {"\xef\xbc\x93\xef\xbc\x91" "5\xd9\xa3", nkUser, "#-#", "5-"},
        {"1234", nkUser, "## ## ", "12 34"},
        {"a1b2", nkUser, "", "12"},
        {"  ", nkPKP, "", ""},
        {"", nkUser, "#", ""},
    };
    for (const auto& c : digitCases)
        EXPECT_EQ(FormatTruckNum(QString::fromUtf8(c.text), c.kind, QString::fromUtf8(c.mask)), QString::fromUtf8(c.expected))
            << c.text << " / " << c.mask;
    try {
        // The class name check demands the base Exception itself, since the catch clause would
        // accept derived ones too.
        FormatTruckNum("1", TTruckNumKind(7));
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.ClassName(), "Exception");
        EXPECT_TRUE(e.Message().startsWith("Funkcja nie obsługuje formatu wagonu oznaczonego symbolem: "));
    }
    EXPECT_EQ(TruckNumKindFormat(nkUser), "");
    EXPECT_EQ(DeFormatTruckNum("31-51-5355123-1", nkPKP), "315153551231");
    EXPECT_EQ(DeFormatTruckNum("3151-535-5123-1", nkCIM1), "315153551231");
    EXPECT_EQ(DeFormatTruckNum("315153551231", nkPKP), "315153551231");
    EXPECT_EQ(DeFormatTruckNum("3151-5355123-1", nkCIM2), "3151-5355123-1");
    EXPECT_EQ(DeFormatTruckNum("31-51", nkPKP), "3151");
}

TEST(HbTrainUtils, NhmAndTrainNumbers)
{
    const QChar nb(0x00A0);
    EXPECT_EQ(FormatNHMNumber("2701"), "2701");
    EXPECT_EQ(FormatNHMNumber("270111"), QString("2701") + nb + "11");
    EXPECT_EQ(FormatNHMNumber("27011100"), QString("2701") + nb + "11" + nb + "00");
    EXPECT_FALSE(FormatNHMNumber("27011100").contains(u' '));
    // The second argument is the shortest length that is split. From there on the separator goes
    // before the last character, so seven digits split as 6 and 1.
    EXPECT_EQ(FormatTrainNumber("123456", 6, "-"), "12345-6");
    EXPECT_EQ(FormatTrainNumber("12345", 6, "-"), "12345");
    EXPECT_EQ(FormatTrainNumber("1234567", 6, " / "), "123456 / 7");
}

TEST(HbTrainUtils, TrainTimes)
{
    const TFormatSettings fs = TFormatSettings::Invariant();
    EXPECT_EQ(TrainHourOf(rc0do23, EncodeDateTime(2024, 5, 3, 23, 15, 0, 0)), 23);
    EXPECT_EQ(TrainHourOf(rc1do24, EncodeDateTime(2024, 5, 3, 23, 15, 0, 0)), 24);
    // A full hour counts as the end of the one before it: 13:00 maps to 12:00 but 13:01 to 13:00,
    // and midnight steps back into the previous day.
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", TrainDateTimeToHour(EncodeDateTime(2024, 5, 3, 13, 0, 0, 0)), fs),
              "2024-05-03 12:00");
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", TrainDateTimeToHour(EncodeDateTime(2024, 5, 3, 13, 1, 0, 0)), fs),
              "2024-05-03 13:00");
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", TrainDateTimeToHour(EncodeDateTime(2024, 5, 3, 0, 0, 0, 0)), fs),
              "2024-05-02 23:00");
    EXPECT_EQ(TrainTimeToStr(true, "hh", TDateTime(0)), "");
    EXPECT_EQ(TrainTimeToStr(false, "hh", TDateTime(0)), "");
    const TDateTime t = EncodeDateTime(2024, 5, 3, 22, 30, 0, 0);
    // 22:30 is cut to 22:00, and the true flag then shows the end of that hour.
    EXPECT_EQ(TrainTimeToStr(true, "hh:nn", TrainDateTimeToHour(t)), "23:00");
    EXPECT_EQ(TrainTimeToStr(false, "hh:nn", t), "22:30");
}

TEST(HbTrainUtils, UtiNumbers)
{
    int digit = -1;
    // Under ISO 6346 the letters count 13, 30, 28 and 32 and the weights double from 1 to 512; the
    // sum 6185 leaves 3 modulo 11.
    EXPECT_EQ(UTICipherCompute("CSQU305438", digit), 0);
    EXPECT_EQ(digit, 3);
    EXPECT_EQ(UTICipherCompute("csqu3054383", digit), 0);
    EXPECT_EQ(digit, 3);
    EXPECT_EQ(UTICipherCompute("CSQU30543", digit), 3);
    // A character without a value gives code 4 and digit 0, so the return code has to be looked at
    // before the digit is used.
    EXPECT_EQ(UTICipherCompute("CS#U305438", digit), 4);
    EXPECT_EQ(digit, 0);
    struct Case { const char* n; int code; } cases[] = {
        {"CSQU3054383", 0}, {"csqu3054383", 0}, {"CSQU3054384", 2}, {"CSQX3054383", 1}, {"CSQU305438", 3},
        {"", 3},           {"CSQU30543830", 3},
        // a character without a value never passes, even with "0" at the end
        {"C#QU3054380", 2}, {"CŚQU3054380", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UTINumberCheck(QString::fromUtf8(c.n)), c.code) << c.n;
    // the check digit 10 counts as 0
    for (int serial = 0; serial < 1000; ++serial) {
        const QString base = QStringLiteral("ABCU%1").arg(serial, 6, 10, QLatin1Char('0'));
        ASSERT_EQ(UTICipherCompute(base, digit), 0);
        EXPECT_EQ(UTINumberCheck(base + QString::number(digit)), 0) << base.toStdString();
    }
}

TEST(HbTrainUtils, MassCorrector)
{
    IPtr<IHbWagonMassCorrector> c(new THbWagonMassCorrector);
    // Positive masses are scaled up to kilograms by their size: below 100 by 1000, below 1000 by
    // 100, below 10000 by 10. Larger ones, zero and negative ones stay.
    struct NetCase { int in; int out; bool changed; } net[] = {
        {45, 45000, true}, {4550, 45500, true}, {45500, 45500, false}, {0, 0, false}, {-5, -5, false},
        {1, 1000, true},   {99, 99000, true},   {100, 10000, true},    {999, 99900, true}, {9999, 99990, true},
        {10000, 10000, false},
    };
    for (const auto& n : net) {
        // Preset to the opposite of the expected flag, which proves that the call writes it in
        // both cases.
        bool changed = !n.changed;
        EXPECT_EQ(c->KorygujNetto(n.in, changed), n.out) << n.in;
        EXPECT_EQ(changed, n.changed) << n.in;
        EXPECT_EQ(c->KorygujNetto(n.in), n.out);
    }
    bool changed = false;
    // The tare limit is 5000, not 10000 as for the net mass.
    EXPECT_EQ(c->KorygujTare(4999, changed), 49990);
    EXPECT_TRUE(changed);
    EXPECT_EQ(c->KorygujTare(5000, changed), 5000);
    EXPECT_FALSE(changed);
    EXPECT_EQ(c->KorygujTare(45), 45000);

    // A limit of 100 or more per axle is divided by ten: 400 on 4 axles becomes 40, while 399.9
    // stays.
    struct LimitCase { double t; int axles; double out; bool changed; } limits[] = {
        {585, 4, 58.5, true},  {585, 6, 585, false}, {58.5, 4, 58.5, false}, {399.9, 4, 399.9, false},
        {400, 4, 40, true},    {200, 2, 20, true},   {150, 2, 150, false},   {300, 3, 30, true},
        {300.0005, 3, 30.0000, true},  // ties to even at the fourth decimal
        {300.0015, 3, 30.0002, true},
    };
    for (const auto& l : limits) {
        bool ch = !l.changed;
        EXPECT_EQ(c->KorygujGranicaObciazenia(Currency::FromDouble(l.t), l.axles, ch), Currency::FromDouble(l.out))
            << l.t << " " << l.axles;
        EXPECT_EQ(ch, l.changed) << l.t;
    }
}

namespace {
// The forms without the flag go through the virtual forms with it.
class TCountingCorrector : public THbWagonMassCorrector {
public:
    int calls = 0;
    // This override would hide the form without the flag, so the using-declaration below brings it
    // back.
    int KorygujNetto(int AMasa, bool& AZmiana) override
    {
        ++calls;
        return THbWagonMassCorrector::KorygujNetto(AMasa, AZmiana);
    }
    using THbWagonMassCorrector::KorygujNetto;
};
} // namespace

TEST(HbTrainUtils, MassCorrectorFormsWithoutFlagAreVirtual)
{
    auto* counting = new TCountingCorrector;
    IPtr<IHbWagonMassCorrector> c(counting);
    EXPECT_EQ(c->KorygujNetto(45), 45000);
    EXPECT_EQ(counting->calls, 1);
}

namespace {
class TCountingAlert : public TInterfacedObject, public virtual IHbAsceticProcess {
public:
    explicit TCountingAlert(int& count) : FCount(count) {}
    void Execute() override { ++FCount; }
    int& FCount;
};
} // namespace

TEST(HbTrainUtils, CorrectorWithAlertSoundsOncePerCorrection)
{
    int alerts = 0;
    // The alert keeps a reference to the counter, which is declared first and so outlives the
    // corrector.
    IPtr<IHbWagonMassCorrector> c(new THbWagonMassCorrectorWithAlert(IPtr<IHbAsceticProcess>(new TCountingAlert(alerts))));
    EXPECT_EQ(c->KorygujNetto(45), 45000);
    EXPECT_EQ(alerts, 1);
    EXPECT_EQ(c->KorygujNetto(45500), 45500);
    EXPECT_EQ(alerts, 1);  // nothing corrected, no alert
    bool changed = false;
    EXPECT_EQ(c->KorygujTare(4999, changed), 49990);
    EXPECT_TRUE(changed);
    EXPECT_EQ(alerts, 2);
    EXPECT_EQ(c->KorygujTare(5000), 5000);
    // 585 on 4 axles is 146.25 per axle and gets corrected; on 6 it is 97.5 and stays silent.
    EXPECT_EQ(c->KorygujGranicaObciazenia(Currency(585), 4), Currency::FromDouble(58.5));
    EXPECT_EQ(alerts, 3);
    EXPECT_EQ(c->KorygujGranicaObciazenia(Currency(585), 6, changed), Currency(585));
    EXPECT_FALSE(changed);
    EXPECT_EQ(alerts, 3);
}

TEST(HbTrainUtils, ContainerHandsOutANewCorrectorWithAlert)
{
    RegisterHbTrainUtilsTypes();
    IPtr<IHbWagonMassCorrector> a = ServiceLocator::GetService<IHbWagonMassCorrector>();
    IPtr<IHbWagonMassCorrector> b = ServiceLocator::GetService<IHbWagonMassCorrector>();
    ASSERT_TRUE(a);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(dynamic_cast<THbWagonMassCorrectorWithAlert*>(a.get()));
    EXPECT_EQ(a->KorygujNetto(12), 12000);
}
