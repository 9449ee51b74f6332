#pragma once
// The Schenck Terra weighbridge (scale kind 2): the weighings of the period
// from "Archiwum.dbf" in the scale's data folder, newest record first until
// one is older than the period; the list ends up oldest first.

#include "editor/printing/forms/uRvWeightDataCore.h"

class TSchenck;

inline const QString SSchenckArchiwum = QStringLiteral("Archiwum.dbf");
inline const QString SBladImportuDanych = QStringLiteral("Wystąpił błąd podczas importu danych.");

class TRvWeightDataReaderSchenckTerra : public TRvWeightDataReadProcessBase {
    HB_CLASS(TRvWeightDataReaderSchenckTerra, TRvWeightDataReadProcessBase)
public:
    using TRvWeightDataReadProcessBase::TRvWeightDataReadProcessBase;
    // HbException SBladImportuDanych (the open error inner) when the table
    // does not open; the DBF layer's error for a missing field.
    void Execute() override;

private:
    void AddRow(TSchenck& ABaza);
};

// The Schenck Wagmaster weighbridge (scale kind 3): the archive of
// "Waga2000.mdb" (or the database the connection string names) with its
// commodities and suppliers joined, newest first until a record older than
// the period; records whose dates do not read are always listed.
class TRvWeightDataReaderSchenckWagMaster : public TRvWeightDataReadProcessBase {
    HB_CLASS(TRvWeightDataReaderSchenckWagMaster, TRvWeightDataReadProcessBase)
public:
    using TRvWeightDataReadProcessBase::TRvWeightDataReadProcessBase;
    // The data-access error when the database does not open or lacks a column.
    void Execute() override;
    // The later of the two digit-text dates as a whole day; an empty text
    // counts 0, one that does not convert ADataBledna.
    static TDateTime RecordDate(const QString& AData1, const QString& AData2, TDateTime ADataBledna);
};
