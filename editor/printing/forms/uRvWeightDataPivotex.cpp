/*
 * Turns the wagons that TRvPivoFile finds for the period into weighing rows appended in reading
 * order, and reports skipped trains only after the loop, when the good rows are already in the
 * list.
 */
#include "editor/printing/forms/uRvWeightDataPivotex.h"

#include "editor/printing/forms/PivoFile.h"
#include "framework/HbExcept.h"
#include "framework/HbFileUtils.h"
#include "platform/rtl/Format.h"
#include "textui/MsgBox.h"

#include <memory>

void TRvWeightDataReaderPivotex::Execute()
{
    FSkipped.clear();
    TRvPivoFile pivo(ReadOptions->GetDataOd(), ReadOptions->GetDataDo(), Location());
    Progress->SetMax(pivo.GetFileCount());
    int lastFile = -1;
    while (pivo.GetNextWagon()) {
        // Progress counts files, not wagons, so further wagons of the same file make no step.
        if (pivo.GetFileNum() > lastFile) {
            lastFile = pivo.GetFileNum();
            Progress->NextStep();
        }
        AddRow(pivo);
    }
    FSkipped = pivo.SkippedTrains();
    if (pivo.GetFileCount() == 0)
        throw HbException(SPivotexBrakPlikow);
    if (!FSkipped.isEmpty()) {
        const QString message = SSkippedTrains.arg(FSkipped.join(QStringLiteral("\r\n")));
        AddToAppLog(message);
        if (OnSkipped)
            OnSkipped(message);
        else
            tv::MessageBox(QStringLiteral("%s"), {tv::TFormatParam(message)}, tv::mfWarning | tv::mfOKButton);
    }
}

void TRvWeightDataReaderPivotex::AddRow(const TRvPivoFile& AFile)
{
    auto row = std::make_unique<TRvWeightDataRec>();
    const QString sep(RvWeightColSep);
    row->Sklad = AFile.GetSkladText();
    row->TaraZB = AFile.GetTaraZBelkiText();
    row->TaraSp = AFile.GetTaraSprawdzonaText();
    // The condition groups as (checked tare <= 0 or option set), so a checked tare of 0 gives
    // TaraZB even with the option off.
    row->Tara = AFile.GetTaraSprawdzonaVal() <= 0 || ReadOptions->GetTaraZBelki() ? row->TaraZB : row->TaraSp;
    row->Ladow = AFile.GetNetto() > 0;
    row->Prozny = !row->Ladow;
    row->DataWaz = FormatDateTime(QStringLiteral("yyyy-mm-dd"), AFile.GetDataWaz());
    row->CzasWaz = AFile.GetCzasWazText();
    // Four blanks and a separator fill indexes 0 to 4, so the wagon number begins at index 5,
    // where WagonNumer reads it.
    row->Napis = QStringLiteral("    ") + sep + AFile.GetNumWagText() + sep + AFile.GetSymbTowText() + sep
        + row->Sklad + sep + row->Tara + sep + AFile.GetLOsiText() + sep + AFile.GetNettoText() + sep
        + AFile.GetGrObcText() + sep + AFile.GetNrOdbiorcyText() + sep + AFile.GetDataICzasWazText();
    AddToList(std::move(row), false);
}
