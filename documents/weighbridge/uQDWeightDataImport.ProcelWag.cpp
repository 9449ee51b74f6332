/*
 * Reads the weighings of the table wazenia that fall in the options' date range and puts them into
 * the import data. During the scan a row dated before the range moves the cut, one inside it is
 * kept, and a later one is just counted. The database is closed before the kept rows become
 * weighings. The import list is replaced at the very end, so a failed read leaves it as it was.
 */
#include "documents/weighbridge/uQDWeightDataImport.ProcelWag.h"
#include "documents/edit/uDocumentEdit.Model.h"
#include "framework/HbDateUtils.h"
#include "framework/HbExcept.h"
#include "platform/db/AccessDb.h"
#include "platform/di/Container.h"
#include <algorithm>
#include <cmath>
#include <memory>

using namespace qd_weight_access;

// ---------------------------------------------------------------- ProcelWag

void TQDWeightDataReaderProcelWagAccess::Execute(TWeightImportData* AData)
{
    const IPtr<IHbProgressGroup>& progress = Progress();
    progress->SetPosition(0);
    progress->SetInfo(SConnecting);
    TAccessDatabase db;
    Connect(db, QStringLiteral("baza.mdb"));
    progress->SetInfo(SReading);
    // These values index the cells of a row, so their order must match the columns list below.
    enum { cId, cSklad, cTara, cNumer, cProdukt, cKlient, cOsie, cCzas, cBrutto };
    TWeightImportOptionsData* options = AData->Options();
    // Both limits are cut to whole days, so a weighing at 23:50 on the last day still counts.
    const TDateTime firstDay = DateOf(options->DateFrom());
    const TDateTime lastDay = DateOf(options->DateTo());
    const auto when = [](const QVector<QVariant>& row) {
        return row[cCzas].isValid() ? QDateTimeToDateTime(row[cCzas].toDateTime()) : TDateTime();
    };
    // only the rows of the range are kept while reading (see Schenck)
    TAccessTable t;
    TNewestFirstCut cut;
    qsizetype rows = 0;
    try {
        const QStringList columns{QStringLiteral("id_wazenia"), QStringLiteral("nr_skladu"),
                                  QStringLiteral("tara_zbelki"), QStringLiteral("numer_wagonu"),
                                  QStringLiteral("nazwa_produktu"), QStringLiteral("nazwa_klienta"),
                                  QStringLiteral("Liczba_Osi"), QStringLiteral("data_czas"), QStringLiteral("brutto")};
        t.Columns = columns;
        db.ReadRows(QStringLiteral("wazenia"), columns, [&](QVector<QVariant>& row) {
            // Counts every row, also those that are not kept, since the place decides between rows
            // of equal id.
            const qsizetype place = rows++;
            const TDateTime day = DateOf(when(row));
            // The id ends the walk, not the date alone. With a range from 10 May, id 7 on 12 May,
            // id 8 on 9 May and id 9 on 11 May, just id 9 is taken: id 8 cuts off id 7.
            if (day < firstDay)
                cut.Before(KeyOf(row, cId), place);
            else if (day <= lastDay)
                cut.Keep(t, row, KeyOf(row, cId), place);
        });
    } catch (const Exception& e) {
        RaiseReadError(e.Message());
    }
    db.Close();
    const std::vector<int> order = cut.Order(t, cId);
    progress->SetTotal(uint32_t(rows));

    std::vector<std::unique_ptr<TWagonWeightData>> read;
    for (int place : order) {
        const QVector<QVariant>& row = t.Rows.at(place);
        progress->NextStep();
        auto w = std::make_unique<TWagonWeightData>();
        w->GroupId = Text(row, cSklad);
        w->MassTareDecl = Integer(row, cTara);
        w->MassTareChecked = 0;
        w->Number = DigitsOf(Text(row, cNumer));
        // The table gives one text for the goods, so it serves as both symbol and name; the
        // customer is treated alike.
        w->CommoditySymbol = w->CommodityName = Text(row, cProdukt);
        w->ConsigneeSymbol = w->ConsigneeName = Text(row, cKlient);
        w->AxlesCount = Integer(row, cOsie);
        w->MaxWeight = 0;
        w->WeightDateTime = when(row);
        w->MassBrutto = Integer(row, cBrutto);
        // The net mass is derived here: 80000 less a tare of 24000 gives 56000. Zero or less
        // counts as not loaded.
        w->MassNetto = w->MassBrutto - w->MassTareDecl;
        w->Loaded = w->MassNetto > 0;
        read.push_back(std::move(w));
    }
    HandOver(read, AData);
    // Steps were made for the walked rows alone, while the total counts all rows read; this closes
    // the gap.
    progress->SetPosition(uint32_t(rows));
    progress->SetInfo(SDone);
}

void RegisterProcelWagAccessReader(TContainer& AContainer)
{
    TContainer* c = &AContainer;
    c->RegisterFactory<IWeightDataReadProcess>(
        [c] {
            return IPtr<IWeightDataReadProcess>(
                new TQDWeightDataReaderProcelWagAccess(c->Resolve<IQDWeightDataImportOptions>()));
        },
        IID_WEIGHT_DATA_PROCELWAG_ACCESS);
}
