#pragma once
// The Pivotex weighbridge (scale kind 0): the wagons of the trains of the
// period from the text files of the scale's data folder, in file order.
// A train whose date cannot be read is skipped and told (file and line).

#include "editor/printing/forms/uRvWeightDataCore.h"

#include <QStringList>

class TRvPivoFile;

inline const QString SPivotexBrakPlikow =
    QStringLiteral("\x03W folderze bazy danych nie znaleziono plików pasujących do podanego zakresu dat.");

class TRvWeightDataReaderPivotex : public TRvWeightDataReadProcessBase {
    HB_CLASS(TRvWeightDataReaderPivotex, TRvWeightDataReadProcessBase)
public:
    using TRvWeightDataReadProcessBase::TRvWeightDataReadProcessBase;
    // HbException SPivotexBrakPlikow when no file matched; EAbort (shown
    // to nobody) when the list refused a row.
    void Execute() override;
    // "file: line" of the trains the last read skipped.
    const QStringList& SkippedTrains() const { return FSkipped; }
    // Told the skipped trains once the read is done; by default a warning box.
    std::function<void(const QString& AMessage)> OnSkipped;

private:
    void AddRow(const TRvPivoFile& AFile);
    QStringList FSkipped;
};
