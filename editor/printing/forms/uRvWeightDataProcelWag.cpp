/*
 * Copies the table of weighings into memory, closes the database, then walks the rows newest first
 * by id_wazenia and puts those of the period into the list.
 */
#include "editor/printing/forms/uRvWeightDataProcelWag.h"

#include "editor/printing/forms/uRvWeightDataAccess.h"
#include "platform/db/AccessDb.h"

#include <memory>

void TRvWeightDataReaderProcelWagMdb::Execute()
{
    TAccessDatabase db;
    RvAccessOpen(db, Location(), QStringLiteral("baza.mdb"));
    TAccessTable t = db.ReadTable(
        QStringLiteral("wazenia"),
        {QStringLiteral("id_wazenia"), QStringLiteral("data_czas"), QStringLiteral("nr_skladu"),
         QStringLiteral("tara_zbelki"), QStringLiteral("numer_wagonu"), QStringLiteral("nazwa_produktu"),
         QStringLiteral("Liczba_Osi"), QStringLiteral("brutto"), QStringLiteral("nazwa_klienta")});
    db.Close();
    RvAccessNewestFirst(t, QStringLiteral("id_wazenia"));
    const TRvAccessColumns c(t);
    const TDateTime od = DateOf(ReadOptions->GetDataOd()), doo = DateOf(ReadOptions->GetDataDo());
    Progress->SetMax(int(t.Rows.size()));
    for (const QVector<QVariant>& r : t.Rows) {
        Progress->NextStep();
        const TDateTime kiedy = c.Date(r, QStringLiteral("data_czas"));
        const TDateTime d = DateOf(kiedy);
        // Stopping here relies on the dates falling along with id_wazenia; a row that is too new
        // is only passed over, since rows of the period may follow it.
        if (d < od)
            break;
        // Both sides are whole days, so a weighing at 18:00 on the last day still counts.
        if (d > doo)
            continue;
        const double tara = c.Number(r, QStringLiteral("tara_zbelki"));
        TRvAccessWeighing w;
        w.Sklad = c.Text(r, QStringLiteral("nr_skladu"));
        w.TaraZB = RvWeightFixed62(tara / 1000);
        w.Wagon = c.Text(r, QStringLiteral("numer_wagonu"));
        w.Towar = w.NazwaT = c.Text(r, QStringLiteral("nazwa_produktu"));
        w.Odbiorca = w.NazwaOdb = c.Text(r, QStringLiteral("nazwa_klienta"));
        w.Osie = c.Text(r, QStringLiteral("Liczba_Osi"));
        // Net is gross less tare, divided by 1000: brutto 80000 and tara 24000 give 56.
        w.Netto = RvWeightFixed62((c.Number(r, QStringLiteral("brutto")) - tara) / 1000);
        w.Nosnosc = QString(6, u' ');
        w.Kiedy = kiedy;
        std::unique_ptr<TRvWeightDataRec> row(RvAccessWeighingRow(w));
        // Inserting at the head turns the newest-first walk round, so the oldest row ends up
        // first.
        AddToList(std::move(row), true);
    }
}
