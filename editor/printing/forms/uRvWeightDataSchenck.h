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
