/*
 * Computes and checks the check digits of wagon and UTI numbers, lays numbers out, handles train
 * hours and corrects masses. ControlCipher, CyfraPoprawna and WrongTruckNum strip the text to
 * digits and end in LuhnCheck by way of CyfraOblicz; UTINumberCheck builds on UTICipherCompute.
 * The mass corrector returns the mass with a flag telling whether it changed, and the alerting
 * subclass turns that flag into a sound. RegisterHbTrainUtilsTypes makes this subclass the one the
 * container gives out.
 */
#include "framework/HbTrainUtils.h"

#include "framework/HbDateUtils.h"
#include "framework/HbStrUtils.h"
#include "framework/HbSysUtils.h"
#include "platform/di/Container.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Misc.h"
#include "platform/rtl/Variant.h"

#include <QVarLengthArray>

// ---------------------------------------------------------------- check digits

namespace {
// Weights 2, 1, 2, 1 and so on run from the first digit; taking 9 off a product of 10 or more
// equals adding its two digits. 31514700123 sums to 34, so the result is 10 - 4 = 6; a sum ending
// in 0 gives 0.
int LuhnCheck(const int* values, int count)
{
    int sum = 0;
    for (int i = 0; i < count; ++i) {
        int v = values[i] * ((i % 2 == 0) ? 2 : 1);
        if (v >= 10)
            v -= 9;
        sum += v;
    }
    int r = 10 - sum % 10;
    return r == 10 ? 0 : r;
}
} // namespace

uint8_t ControlCipherCompute(const std::vector<uint8_t>& ADigits, uint8_t ACount)
{
    const int count = ACount == 0 ? int(ADigits.size()) : qMin(int(ACount), int(ADigits.size()));
    std::vector<int> values(ADigits.begin(), ADigits.begin() + count);
    return uint8_t(LuhnCheck(values.data(), count));
}

uint8_t CyfraOblicz(const QString& AText)
{
    // The limit is the size of the fixed buffer below. Characters are not checked here, so the
    // text must hold digits only.
    if (AText.size() > 101)
        throw EArgumentOutOfRangeException(QStringLiteral("Argument out of range"));
    int values[101];
    for (int i = 0; i < AText.size(); ++i)
        values[i] = AText[i].unicode() - u'0';
    return uint8_t(LuhnCheck(values, int(AText.size())));
}

int16_t ControlCipher(const QString& AText)
{
    const QString digits = StrKeepChars(AText, StrRange09());
    if (digits.size() == 11)
        return CyfraOblicz(digits);
    if (digits.size() == 12)
        return CyfraOblicz(digits.left(11));
    return -1;
}

bool CyfraPoprawna(const QString& AText)
{
    // The last digit is checked against those before it, for any length up to 102 digits; beyond
    // that CyfraOblicz throws.
    const QString digits = StrKeepChars(AText, StrRange09());
    if (digits.isEmpty())
        return false;
    // the check digit's decimal text against the last digit
    const int check = CyfraOblicz(digits.left(digits.size() - 1));
    return check <= 9 && digits.back() == QChar(u'0' + check);
}

bool WrongTruckNum(const QString& AText)
{
    const QString digits = StrKeepChars(AText, StrRange09());
    // An incomplete number is not reported as wrong: true needs 12 digits whose last one
    // disagrees. 315147001235 is wrong, as 6 is due.
    if (digits.size() != 12)
        return false;
    return digits[11].unicode() - u'0' != ControlCipher(digits);
}

QString TruckNumPartC(const QString& AText) { return Copy1(AText, 5, 7); }

bool TruckExist(const QString& AText)
{
    // Spaces stay so that a blank keeps the place of a missing digit; otherwise later digits would
    // close the gap and shift the part taken.
    const QString partC = TruckNumPartC(StrKeepChars(AText, StrRange09() + u' '));
    return partC.size() == 7 && StrCipherCount(partC) == 7;
}

int AxlesCount(const QString& AText)
{
    if (AText.isEmpty())
        return 0;
    switch (AText[0].unicode()) {
    case u'0':
    case u'2':
    case u'4':
        return 2;
    case u'1':
    case u'3':
    case u'8':
        return 4;
    default:
        return 0;
    }
}

// ---------------------------------------------------------------- layouts

QString TruckNumKindFormat(TTruckNumKind AKind)
{
    switch (AKind) {
    case nkPKP: return QStringLiteral("##-##-#######-#");
    case nkCIM1: return QStringLiteral("####-###-####-#");
    case nkCIM2: return QStringLiteral("####-#######-#");
    default: return QString();
    }
}

QString FormatTruckNumber(const QString& AText, const QString& AMask, bool AOnlyDigits)
{
    if (!AOnlyDigits)
        return FormatText(AText, AMask);
    // the digits laid out straight from a buffer of their own: reports
    // format a wagon's number on every row (digits need no trimming)
    QVarLengthArray<QChar, 32> digits;
    for (QChar c : AText)
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    return FormatText(QStringView(digits.constData(), digits.size()), AMask);
}

QString FormatTruckNum(const QString& AText, TTruckNumKind AKind, const QString& AUserMask, bool AOnlyDigits)
{
    switch (AKind) {
    case nkPKP:
    case nkCIM1:
    case nkCIM2:
        return FormatTruckNumber(AText, TruckNumKindFormat(AKind), AOnlyDigits);
    case nkUser:
        return FormatTruckNumber(AText, AUserMask, AOnlyDigits);
    }
    throw Exception(QStringLiteral("Funkcja nie obsługuje formatu wagonu oznaczonego symbolem: %s"),
                    {QString::number(int(AKind))});
}

QString DeFormatTruckNum(const QString& AText, TTruckNumKind AKind)
{
    // Positions are 1-based and run from right to left, so a removal does not shift those still to
    // come: "31-51-4700123-6" loses characters 14, 6 and 3 and becomes 315147001236.
    QList<int> positions;
    if (AKind == nkPKP)
        positions = {14, 6, 3};
    else if (AKind == nkCIM1)
        positions = {14, 9, 5};
    QString r = AText;
    for (int p : positions)
        if (r.size() >= p && r[p - 1] == u'-')
            r.remove(p - 1, 1);
    return r;
}

QString FormatNHMNumber(const QString& ACode)
{
    QString r = ACode;
    // The later gap goes in first, so position 4 still counts characters of the code: 12345678
    // becomes "1234 56 78".
    if (r.size() > 6)
        r.insert(6, QChar(0x00A0));
    if (r.size() > 4)
        r.insert(4, QChar(0x00A0));
    return r;
}

QString FormatTrainNumber(const QString& AText, int AMinLength, const QString& ASeparator)
{
    if (AText.isEmpty() || AText.size() < AMinLength)
        return AText;
    return AText.left(AText.size() - 1) + ASeparator + AText.right(1);
}

// ---------------------------------------------------------------- train times

int TrainHourOf(THbTrainTimeKind AKind, TDateTime ADateTime)
{
    int hour, min, sec, msec;
    DecodeTime(ADateTime, hour, min, sec, msec);
    // With rc1do24 the hours run from 1 to 24: 00:30 is in hour 1, 23:10 in hour 24.
    return AKind == rc1do24 ? hour + 1 : hour;
}

TDateTime TrainDateTimeToHour(TDateTime ADateTime)
{
    // One minute comes off first, so a full hour belongs to the hour it ends: 14:00 is trimmed as
    // 13:59.
    return TrimTime(tpMinute, DateTimeAddUnits(-60000, dtpMilliSecond, ADateTime));
}

QString TrainTimeToStr(bool AUse24, const QString& AFormat, TDateTime ADateTime)
{
    if (!(ADateTime.Value > 0))
        return QString();
    return AUse24 ? FormatDateTime24(AFormat, ADateTime) : FormatDateTime(AFormat, ADateTime);
}

// ---------------------------------------------------------------- UTI numbers

namespace {
// Letter values skip 11, 22 and 33, the multiples of 11: A is 10, B to K are 12 to 21, L to U 23
// to 32, V to Z 34 to 38. Lower case gives -1, so the caller converts first.
int UtiValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u == u'A')
        return 10;
    if (u >= u'B' && u <= u'K')
        return 12 + (u - u'B');
    if (u >= u'L' && u <= u'U')
        return 23 + (u - u'L');
    if (u >= u'V' && u <= u'Z')
        return 34 + (u - u'V');
    return -1;
}
} // namespace

// Returns 0 when computed, 3 for a wrong length and 4 for a character without a value; on failure
// ADigit is 0. An eleventh character is ignored. Character i weighs 2 to the power i: ABCU123456
// sums to 5478 = 498 * 11, so its digit is 0; a remainder of 10 also gives 0.
uint8_t UTICipherCompute(const QString& ANumber, int& ADigit)
{
    ADigit = 0;
    if (ANumber.size() != 10 && ANumber.size() != 11)
        return 3;
    const QString n = ANumber.toUpper();
    int64_t sum = 0;
    for (int i = 0; i < 10; ++i) {
        const int v = UtiValue(n[i]);
        if (v < 0)
            return 4;
        sum += int64_t(v) << i;
    }
    const int d = int(sum % 11);
    ADigit = d == 10 ? 0 : d;
    return 0;
}

uint8_t UTINumberCheck(const QString& ANumber)
{
    if (ANumber.size() != 11)
        return 3;
    int digit = 0;
    const uint8_t computed = UTICipherCompute(ANumber, digit);
    // The category is judged before the computed result, so code 1 wins over code 2.
    const QChar category = ANumber[3].toUpper();
    if (category != u'J' && category != u'U' && category != u'Z')
        return 1;
    // a character that has no value cannot make a valid number, whatever
    // stands at the check digit's place
    if (computed != 0)
        return 2;
    return ANumber[10] == QChar(u'0' + digit) ? 0 : 2;
}

// ---------------------------------------------------------------- mass correction

Currency THbWagonMassCorrector::KorygujGranicaObciazenia(Currency AMasa, int AIloscOsi)
{
    // The called form sets the flag on every path, so it needs no start value.
    bool changed;
    return KorygujGranicaObciazenia(AMasa, AIloscOsi, changed);
}

Currency THbWagonMassCorrector::KorygujGranicaObciazenia(Currency AMasa, int AIloscOsi, bool& AZmiana)
{
    // The limit grows with the axles: 250 becomes 25 for 2 axles but stays for 3, where the limit
    // is 300. Other axle counts change nothing.
    AZmiana = AIloscOsi >= 2 && AIloscOsi <= 4 && AMasa >= Currency(100) && AMasa >= Currency(AIloscOsi * 100);
    return AZmiana ? AMasa / Currency(10) : AMasa;
}

int THbWagonMassCorrector::KorygujNetto(int AMasa)
{
    bool changed;
    return KorygujNetto(AMasa, changed);
}

int THbWagonMassCorrector::KorygujNetto(int AMasa, bool& AZmiana)
{
    // Each band has its own factor: 45, 450 and 4500 all become 45000. Zero, negative values and
    // those from 10000 up stay, with the flag false.
    AZmiana = true;
    if (AMasa >= 1 && AMasa <= 99)
        return AMasa * 1000;
    if (AMasa >= 100 && AMasa <= 999)
        return AMasa * 100;
    if (AMasa >= 1000 && AMasa <= 9999)
        return AMasa * 10;
    AZmiana = false;
    return AMasa;
}

int THbWagonMassCorrector::KorygujTare(int AMasa)
{
    bool changed;
    return KorygujTare(AMasa, changed);
}

int THbWagonMassCorrector::KorygujTare(int AMasa, bool& AZmiana)
{
    AZmiana = true;
    if (AMasa >= 1 && AMasa <= 99)
        return AMasa * 1000;
    if (AMasa >= 100 && AMasa <= 999)
        return AMasa * 100;
    // The last band ends at 4999, not at 9999 as in KorygujNetto: 4500 becomes 45000, 5000 stays.
    if (AMasa >= 1000 && AMasa <= 4999)
        return AMasa * 10;
    AZmiana = false;
    return AMasa;
}

void THbWagonMassCorrectorWithAlert::Alert(bool AZmiana)
{
    if (AZmiana && FAlert)
        FAlert->Execute();
}

Currency THbWagonMassCorrectorWithAlert::KorygujGranicaObciazenia(Currency AMasa, int AIloscOsi)
{
    bool changed;
    // Goes to this class's own longer form, so the short form sounds the alert too.
    return KorygujGranicaObciazenia(AMasa, AIloscOsi, changed);
}

Currency THbWagonMassCorrectorWithAlert::KorygujGranicaObciazenia(Currency AMasa, int AIloscOsi, bool& AZmiana)
{
    // The qualified name picks the base version; a plain call would come back to this method.
    const Currency r = THbWagonMassCorrector::KorygujGranicaObciazenia(AMasa, AIloscOsi, AZmiana);
    Alert(AZmiana);
    return r;
}

int THbWagonMassCorrectorWithAlert::KorygujNetto(int AMasa)
{
    bool changed;
    return KorygujNetto(AMasa, changed);
}

int THbWagonMassCorrectorWithAlert::KorygujNetto(int AMasa, bool& AZmiana)
{
    const int r = THbWagonMassCorrector::KorygujNetto(AMasa, AZmiana);
    Alert(AZmiana);
    return r;
}

int THbWagonMassCorrectorWithAlert::KorygujTare(int AMasa)
{
    bool changed;
    return KorygujTare(AMasa, changed);
}

int THbWagonMassCorrectorWithAlert::KorygujTare(int AMasa, bool& AZmiana)
{
    const int r = THbWagonMassCorrector::KorygujTare(AMasa, AZmiana);
    Alert(AZmiana);
    return r;
}

void RegisterHbTrainUtilsTypes()
{
    GlobalContainer().RegisterFactory<IHbWagonMassCorrector>([] {
        return IPtr<IHbWagonMassCorrector>(
            new THbWagonMassCorrectorWithAlert(IPtr<IHbAsceticProcess>(new THbSoundAlertProcess)));
    });
}
