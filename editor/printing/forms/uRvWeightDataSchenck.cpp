#include "editor/printing/forms/uRvWeightDataSchenck.h"

#include "editor/printing/forms/ShenckLb.h"
#include "editor/printing/forms/ShnckDbf.h"
#include "framework/HbExcept.h"
#include "platform/rtl/Format.h"

#include <QDir>
#include <memory>

void TRvWeightDataReaderSchenckTerra::Execute()
{
    QString folder = Location();
    if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    std::unique_ptr<TSchenck> baza;
    try {
        baza = std::make_unique<TSchenck>(folder + SSchenckArchiwum, szWindows1250);
    } catch (const EFieldNotFound&) {
        throw;
    } catch (const Exception& e) {
        HbException err(SBladImportuDanych);
        err.SetInnerException(e.Clone());
        throw err;
    }
    const TDateTime od = ReadOptions->GetDataOd(), doo = ReadOptions->GetDataDo();
    const uint32_t count = baza->GetRecNum();
    Progress->SetMax(int(count));
    for (uint32_t i = 0; i < count; ++i) {
        Progress->NextStep();
        baza->ReadR(count - i);
        const TDateTime d = baza->GetDataWaz();
        if (d < od)
            break;
        if (d <= doo)
            AddRow(*baza);
    }
}

void TRvWeightDataReaderSchenckTerra::AddRow(TSchenck& ABaza)
{
    auto row = std::make_unique<TRvWeightDataRec>();
    const QString sep(RvWeightColSep);
    row->Sklad = ABaza.GetSklad();
    row->TaraZB = ABaza.GetTaraZBelki();
    row->TaraSp = ABaza.GetTaraSprawdzona();
    QString& n = row->Napis;
    n = QStringLiteral("    ") + sep + ABaza.GetNumWag() + sep + ABaza.GetSymbTow() + sep + row->Sklad + u' ' + sep;
    row->Tara = RvStrToFloatDef(row->TaraSp, 0) > 0 ? row->TaraSp : row->TaraZB;
    n += row->Tara + sep;
    const QString netto = ABaza.GetNetto();
    n += ABaza.GetLOsi() + sep + netto + sep;
    row->Ladow = RvStrToFloatDef(netto, 0) > 0;
    row->Prozny = !row->Ladow;
    n += ABaza.GetGrObc() + sep + ABaza.GetNrOdbiorcy() + sep + ABaza.GetDataICzasWazenia();
    row->NazwaT = ABaza.GetNazwaTow();
    row->NazwaOdb = ABaza.GetNazwaOdb();
    row->DataWaz = FormatDateTime(QStringLiteral("yyyy-mm-dd"), ABaza.GetDataWaz());
    row->CzasWaz = ABaza.GetCzasWazenia();
    if (TSchenckCol* col = DataCol(); col && col->InsertHead(row.get()))
        row.release();
}
