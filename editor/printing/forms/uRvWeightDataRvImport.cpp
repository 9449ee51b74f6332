/*
 * Runs the external import program, then reads the database it fills and adds the weighings of the
 * period to the list. The order is fixed: the program has to end with code 0 before the database
 * is opened, so a failed import leaves the list untouched. The rows are sorted in memory by
 * data_1, which lets the loop stop at the first one older than the period.
 */
#include "editor/printing/forms/uRvWeightDataRvImport.h"

#include "editor/model/HbProgramRun.h"
#include "editor/printing/forms/uRvWeightDataAccess.h"
#include "framework/HbExcept.h"
#include "platform/db/AccessDb.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <memory>

QString TRvWeightDataReaderRvImporter::ImportProgram() const
{
    // A path given through SetImportProgram wins over the default one.
    if (!FImportProgram.isEmpty())
        return FImportProgram;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/RvImport");
}

void TRvWeightDataReaderRvImporter::Execute()
{
    Progress->SetInfoText(QStringLiteral("Import danych..."));
    const QString program = ImportProgram();
    TProgramRun run;
    // The program gets its own folder as the working directory, whatever the editor's current one
    // is.
    const uint32_t code = run.RunAndWait(program, QFileInfo(program).absolutePath(), {QStringLiteral("/przenies")});
    if (code != 0)
        throw HbException(SRvImportBlad, {QFileInfo(program).fileName(), qint64(code)});

    Progress->SetInfoText(QStringLiteral("Łączenie z bazą danych..."));
    TAccessDatabase db;
    RvAccessOpen(db, Location(), QStringLiteral("RvImport.mdb"));
    Progress->SetInfoText(QStringLiteral("Odczyt danych bazy..."));
    TAccessTable t = db.ReadTable(
        QStringLiteral("Archiwum"),
        {QStringLiteral("data_1"), QStringLiteral("data_2"), QStringLiteral("sklad"), QStringLiteral("tara_d"),
         QStringLiteral("nr_rej"), QStringLiteral("nr_towaru"), QStringLiteral("osie"), QStringLiteral("netto"),
         QStringLiteral("nosnosc"), QStringLiteral("nr_odbior"), QStringLiteral("naz_towaru"),
         QStringLiteral("naz_odbior")});
    db.Close();
    const TRvAccessColumns c(t);
    // The index "data_1:D": newest first.
    std::stable_sort(t.Rows.begin(), t.Rows.end(), [&](const QVector<QVariant>& a, const QVector<QVariant>& b) {
        // Strictly later, so rows with equal data_1 keep their table order in the stable sort.
        return c.Date(a, QStringLiteral("data_1")) > c.Date(b, QStringLiteral("data_1"));
    });
    const TDateTime od = DateOf(ReadOptions->GetDataOd());
    // The whole last day belongs to the period.
    const TDateTime poOkresie(DateOf(ReadOptions->GetDataDo()).Value + 1);
    Progress->SetMax(int(t.Rows.size()));
    for (const QVector<QVariant>& r : t.Rows) {
        Progress->NextStep();
        const TDateTime d1 = c.Date(r, QStringLiteral("data_1"));
        // Correct only because of the sort above: no later row can be newer.
        if (d1 < od)
            break;
        // With a last day of 10 March the limit is 11 March 00:00, so 10 March 23:59 is kept and
        // 11 March 00:00 is skipped.
        if (d1 >= poOkresie)
            continue;
        TRvAccessWeighing w;
        w.Sklad = c.Text(r, QStringLiteral("sklad"));
        w.TaraZB = RvWeightFixed62(c.Number(r, QStringLiteral("tara_d")));
        // No checked tare is read from this table, so the field gets the text of zero.
        w.TaraSp = RvWeightFixed62(0);
        w.Wagon = c.Text(r, QStringLiteral("nr_rej"));
        w.Towar = c.Text(r, QStringLiteral("nr_towaru"));
        w.Odbiorca = c.Text(r, QStringLiteral("nr_odbior"));
        w.NazwaT = c.Text(r, QStringLiteral("naz_towaru"));
        w.NazwaOdb = c.Text(r, QStringLiteral("naz_odbior"));
        w.Osie = c.Text(r, QStringLiteral("osie"));
        w.Netto = RvWeightFixed62(c.Number(r, QStringLiteral("netto")));
        w.Nosnosc = RvWeightFixed62(c.Number(r, QStringLiteral("nosnosc")));
        // The row shows the later of the two dates, while the period is tested on data_1 alone.
        w.Kiedy = std::max(d1, c.Date(r, QStringLiteral("data_2")));
        std::unique_ptr<TRvWeightDataRec> row(RvAccessWeighingRow(w));
        // Head insertion reverses the walk, leaving the oldest weighing first.
        AddToList(std::move(row), true);
    }
}
