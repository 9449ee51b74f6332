#pragma once
// The integrated system (scale kind 4): its import program gathers the
// weighings of the installation's scales into "RvImport.mdb"; the reader
// runs it, waits for it, and reads the table "Archiwum" newest first until
// a weighing older than the period, the whole last day in it. A failure of
// the import program ends the read: its data would be stale.

#include "editor/printing/forms/uRvWeightDataCore.h"

inline const QString SRvImportBlad =
    QStringLiteral("Program importu danych ważenia %s zakończył pracę z błędem (kod %d). Dane nie zostały odczytane.");

class TRvWeightDataReaderRvImporter : public TRvWeightDataReadProcessBase {
    HB_CLASS(TRvWeightDataReaderRvImporter, TRvWeightDataReadProcessBase)
public:
    using TRvWeightDataReadProcessBase::TRvWeightDataReadProcessBase;
    // HbException SRvImportBlad when the import program does not start or
    // ends with a code other than 0; the data-access error when the
    // database does not open or lacks a column.
    void Execute() override;

    // The import program; by default "RvImport" in the editor's program folder.
    QString ImportProgram() const;
    void SetImportProgram(const QString& AValue) { FImportProgram = AValue; }

private:
    QString FImportProgram;
};
