#pragma once
// Numbers of rail freight: the 12-digit wagon number with its check digit and
// printed layouts, NHM goods codes, train numbers and hours, intermodal-unit
// (UTI, ISO 6346) numbers, and the wagon mass corrector.

#include "framework/HbProcesses.h"
#include "framework/HbRailUtils.Intf.h"
#include "platform/rtl/DateTime.h"
#include <QString>
#include <cstdint>
#include <vector>

enum TTruckNumKind { nkPKP, nkCIM1, nkCIM2, nkUser };
enum THbTrainTimeKind { rc0do23, rc1do24 };

// ---------------------------------------------------------------- check digits

// Luhn check digit of the first ACount values (all when 0).
uint8_t ControlCipherCompute(const std::vector<uint8_t>& ADigits, uint8_t ACount = 0);
// Check digit of all characters of AText (each its code minus "0"); raises
// EArgumentOutOfRangeException above 101 characters.
uint8_t CyfraOblicz(const QString& AText);
// Of the digits of AText: 11 digits their check digit, 12 that of the first
// 11, any other count -1.
int16_t ControlCipher(const QString& AText);
bool CyfraPoprawna(const QString& AText);
// True only for 12 digits whose last is not the check digit.
bool WrongTruckNum(const QString& AText);
bool TruckExist(const QString& AText);
QString TruckNumPartC(const QString& AText);
int AxlesCount(const QString& AText);

// ---------------------------------------------------------------- layouts

QString TruckNumKindFormat(TTruckNumKind AKind);
QString FormatTruckNumber(const QString& AText, const QString& AMask, bool AOnlyDigits = true);
QString FormatTruckNum(const QString& AText, TTruckNumKind AKind, const QString& AUserMask = QString(),
                       bool AOnlyDigits = true);
QString DeFormatTruckNum(const QString& AText, TTruckNumKind AKind = nkPKP);
// Groups 4-2-2 separated by no-break spaces (U+00A0).
QString FormatNHMNumber(const QString& ACode);
QString FormatTrainNumber(const QString& AText, int AMinLength = 6, const QString& ASeparator = QStringLiteral("-"));

// ---------------------------------------------------------------- train times

int TrainHourOf(THbTrainTimeKind AKind, TDateTime ADateTime);
// One minute back, then cut to the hour: 13:00 -> 12:00, 13:01 -> 13:00.
TDateTime TrainDateTimeToHour(TDateTime ADateTime);
QString TrainTimeToStr(bool AUse24, const QString& AFormat, TDateTime ADateTime);

// ---------------------------------------------------------------- UTI numbers

// 3 for a length other than 10 or 11, 4 for a character that is not a digit
// or a letter among the first ten, else 0 with ADigit set.
uint8_t UTICipherCompute(const QString& ANumber, int& ADigit);
// 0 valid; 1 category letter not J, U or Z; 2 check digit wrong (also for
// characters that cannot be valued); 3 length not 11.
uint8_t UTINumberCheck(const QString& ANumber);

// ---------------------------------------------------------------- mass correction

class THbWagonMassCorrector : public TInterfacedObject, public virtual IHbWagonMassCorrector {
    HB_CLASS(THbWagonMassCorrector, TInterfacedObject)
public:
    Currency KorygujGranicaObciazenia(Currency AMasa, int AIloscOsi) override;
    Currency KorygujGranicaObciazenia(Currency AMasa, int AIloscOsi, bool& AZmiana) override;
    int KorygujNetto(int AMasa) override;
    int KorygujNetto(int AMasa, bool& AZmiana) override;
    int KorygujTare(int AMasa) override;
    int KorygujTare(int AMasa, bool& AZmiana) override;
};

// Every correction also sounds the alert (once per corrected value).
class THbWagonMassCorrectorWithAlert : public THbWagonMassCorrector {
    HB_CLASS(THbWagonMassCorrectorWithAlert, THbWagonMassCorrector)
public:
    THbWagonMassCorrectorWithAlert() = default;
    explicit THbWagonMassCorrectorWithAlert(const IPtr<IHbAsceticProcess>& AAlert) : FAlert(AAlert) {}
    Currency KorygujGranicaObciazenia(Currency AMasa, int AIloscOsi) override;
    Currency KorygujGranicaObciazenia(Currency AMasa, int AIloscOsi, bool& AZmiana) override;
    int KorygujNetto(int AMasa) override;
    int KorygujNetto(int AMasa, bool& AZmiana) override;
    int KorygujTare(int AMasa) override;
    int KorygujTare(int AMasa, bool& AZmiana) override;

private:
    void Alert(bool AZmiana);
    IPtr<IHbAsceticProcess> FAlert;
};

// The container hands out IHbWagonMassCorrector as a new corrector with alert
// over a new sound alert.
void RegisterHbTrainUtilsTypes();
