#pragma once
// The CEMET weighbridge (scale kind 5): one XML file per weighed train,
// "w_<yyyymmddhhnnss>.xml" in the scale's data folder; the files stamped
// within the period (its last day whole) are read in name order and every
// wagon element becomes a row.

#include "editor/printing/forms/uRvWeightDataCore.h"

HB_DECLARE_EXCEPTION(EDocumentError, Exception)

inline const QString SCemetBrakWezla =
    QStringLiteral("Wystąpił błąd podczas odczytu danych ważenia. Nie znaleziono węzła: %s");

struct TRvWazenieSkladDane {
    QString SkladNr;
    int LiczbaWagonow = 0;
    TDateTime DataCzasWazenia;
    void Clear() { *this = TRvWazenieSkladDane(); }
};

struct TRvWazenieWagon {
    QString Numer;
    int MasaBrutto = 0;
    int MasaTara = 0;
    void Clear() { *this = TRvWazenieWagon(); }
};

class TRvWeightDataReaderCemet : public TRvWeightDataReadProcessBase {
    HB_CLASS(TRvWeightDataReaderCemet, TRvWeightDataReadProcessBase)
public:
    using TRvWeightDataReadProcessBase::TRvWeightDataReadProcessBase;
    // The XML parser's error for a file that is no XML, EDocumentError for
    // a wrong root or no "sklad"; EAbort (shown to nobody) when the list
    // refused a row.
    void Execute() override;

    // The time stamp of a file name; 0 when it does not convert.
    static TDateTime NameStamp(const QString& AFileName);

private:
    void ReadFile(const QString& APath);
    void AddRow(const TRvWazenieSkladDane& ASklad, TRvWazenieWagon AWagon);
};
