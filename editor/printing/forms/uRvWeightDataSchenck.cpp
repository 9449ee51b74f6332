/*
 * Holds two readers that share only the base class and the newest-first walk. The Terra reader
 * steps backwards through the records of one archive file and builds the row text itself in
 * AddRow. The Wagmaster reader loads three tables, closes the database, joins them in memory and
 * leaves the row text to RvAccessWeighingRow. Both insert at the head of the list, so the
 * weighings end up oldest first, and both stop at the first record dated before the period.
 */
#include "editor/printing/forms/uRvWeightDataSchenck.h"

#include "editor/printing/forms/ShenckLb.h"
#include "editor/printing/forms/ShnckDbf.h"
#include "editor/printing/forms/uRvWeightDataAccess.h"
#include "framework/HbDateUtils.h"
#include "platform/db/AccessDb.h"
#include "framework/HbExcept.h"
#include "platform/rtl/Format.h"

#include <QDir>
#include <QHash>
#include <algorithm>
#include <memory>

void TRvWeightDataReaderSchenckTerra::Execute()
{
    QString folder = Location();
    // The file name is appended directly, so a missing final slash is added; an empty location
    // stays empty and does not become the root folder.
    if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    std::unique_ptr<TSchenck> baza;
    try {
        baza = std::make_unique<TSchenck>(folder + SSchenckArchiwum, szWindows1250);
    } catch (const EFieldNotFound&) {
        // A missing field reaches the caller under its own type; other failures to open are
        // wrapped below.
        throw;
    } catch (const Exception& e) {
        HbException err(SBladImportuDanych);
        // The wrapper takes a clone because the caught exception ends with this handler.
        err.SetInnerException(e.Clone());
        throw err;
    }
    const TDateTime od = ReadOptions->GetDataOd(), doo = ReadOptions->GetDataDo();
    const uint32_t count = baza->GetRecNum();
    Progress->SetMax(int(count));
    for (uint32_t i = 0; i < count; ++i) {
        Progress->NextStep();
        // Record numbers start at 1 and are read from the end: a count of 3 gives records 3, 2, 1.
        baza->ReadR(count - i);
        const TDateTime d = baza->GetDataWaz();
        // Relies on the file being in date order, since earlier records are not looked at after
        // this.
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
    // The checked tare wins when it is above 0; text that is no number counts as 0 and so gives
    // the TaraZB value.
    row->Tara = RvStrToFloatDef(row->TaraSp, 0) > 0 ? row->TaraSp : row->TaraZB;
    n += row->Tara + sep;
    const QString netto = ABaza.GetNetto();
    n += ABaza.GetLOsi() + sep + netto + sep;
    // A net of 0, or one that cannot be read, makes the wagon empty; exactly one of the two flags
    // is set.
    row->Ladow = RvStrToFloatDef(netto, 0) > 0;
    row->Prozny = !row->Ladow;
    n += ABaza.GetGrObc() + sep + ABaza.GetNrOdbiorcy() + sep + ABaza.GetDataICzasWazenia();
    row->NazwaT = ABaza.GetNazwaTow();
    row->NazwaOdb = ABaza.GetNazwaOdb();
    row->DataWaz = FormatDateTime(QStringLiteral("yyyy-mm-dd"), ABaza.GetDataWaz());
    row->CzasWaz = ABaza.GetCzasWazenia();
    AddToList(std::move(row), true);
}

// ---------------------------------------------------------------- Wagmaster

TDateTime TRvWeightDataReaderSchenckWagMaster::RecordDate(const QString& AData1, const QString& AData2,
                                                          TDateTime ADataBledna)
{
    // A blank field gives the default date and an unreadable one gives ADataBledna, so the maximum
    // lets a good date win: an unreadable data_1 with 5 March 2024 in data_2 gives 5 March 2024
    // when ADataBledna is 1 January 2000.
    const auto one = [ADataBledna](const QString& s) {
        const QString t = s.trimmed();
        return t.isEmpty() ? TDateTime() : DateOf(StrDigitToDateTimeDef(t, dtpSecond, ADataBledna));
    };
    return std::max(one(AData1), one(AData2));
}

void TRvWeightDataReaderSchenckWagMaster::Execute()
{
    TAccessDatabase db;
    RvAccessOpen(db, Location(), QStringLiteral("Waga2000.mdb"));
    TAccessTable ar = db.ReadTable(
        QStringLiteral("Archiwum"),
        {QStringLiteral("id_archiwum"), QStringLiteral("data_1"), QStringLiteral("data_2"),
         QStringLiteral("typ_wazenia"), QStringLiteral("nr_rej"), QStringLiteral("id_towaru"),
         QStringLiteral("id_dostawcy"), QStringLiteral("tara_deklarowana"), QStringLiteral("sklad"),
         QStringLiteral("netto"), QStringLiteral("tara"), QStringLiteral("osie"), QStringLiteral("nosnosc"),
         QStringLiteral("wazenie_1")});
    // The order matters: with the id requested first, byId uses column 0, and joined is called
    // with 1 for skrot and 2 for nazwa.
    const QStringList dict{QStringLiteral("skrot"), QStringLiteral("nazwa")};
    TAccessTable tw = db.ReadTable(QStringLiteral("Towary"), QStringList{QStringLiteral("id_towaru")} + dict);
    TAccessTable kn = db.ReadTable(QStringLiteral("Kontrahenci"), QStringList{QStringLiteral("id_kontrahenta")} + dict);
    db.Close();
    // The left joins of the archive with its commodities and suppliers.
    auto byId = [](const TAccessTable& t) {
        QHash<qint64, int> r;
        // Rows without an id are left out, and of rows with the same id the first one counts.
        for (int i = 0; i < t.Rows.size(); ++i)
            if (t.Rows.at(i).at(0).isValid() && !r.contains(t.Rows.at(i).at(0).toLongLong()))
                r.insert(t.Rows.at(i).at(0).toLongLong(), i);
        return r;
    };
    const QHash<qint64, int> towary = byId(tw), kontrahenci = byId(kn);
    auto joined = [](const TAccessTable& t, const QHash<qint64, int>& ids, const QVariant& id, int col) {
        // A missing id, an unknown id or a null field gives empty text, so the weighing itself is
        // kept, as in a left join.
        if (!id.isValid())
            return QString();
        const auto it = ids.constFind(id.toLongLong());
        if (it == ids.constEnd() || !t.Rows.at(*it).at(col).isValid())
            return QString();
        return t.Rows.at(*it).at(col).toString();
    };
    RvAccessNewestFirst(ar, QStringLiteral("id_archiwum"));
    const TRvAccessColumns c(ar);
    const TDateTime od = DateOf(ReadOptions->GetDataOd()), doo = DateOf(ReadOptions->GetDataDo());
    const TDateTime bledna = ReadOptions->GetDataBledna();
    // The ids are taken by index as raw variants, so that joined can tell a null id from the
    // number 0.
    const int idTowaru = ar.IndexOf(QStringLiteral("id_towaru")), idDostawcy = ar.IndexOf(QStringLiteral("id_dostawcy"));
    Progress->SetMax(int(ar.Rows.size()));
    for (const QVector<QVariant>& r : ar.Rows) {
        Progress->NextStep();
        const TDateTime d = RecordDate(c.Text(r, QStringLiteral("data_1")), c.Text(r, QStringLiteral("data_2")), bledna);
        // A record whose date equals the error date passes both tests: for a period starting 1
        // March 2024, an error date of 1 January 2000 would otherwise end the read at the first
        // unreadable record.
        if (d < od && d != bledna)
            break;
        if (d > doo && d != bledna)
            continue;
        TRvAccessWeighing w;
        w.Sklad = c.Text(r, QStringLiteral("sklad"));
        const double taraD = c.Number(r, QStringLiteral("tara_deklarowana"));
        w.TaraZB = RvWeightFixed62(taraD);
        double sp = 0;
        // The source of the checked tare depends on typ_wazenia: 2 takes the first weighing, 5 the
        // declared tare, other values the tara column. With type 5 and a declared 24.5, both tare
        // fields hold 24.5.
        switch (int(c.Number(r, QStringLiteral("typ_wazenia")))) {
        case 2: sp = c.Number(r, QStringLiteral("wazenie_1")); break;
        case 5: sp = taraD; break;
        default: sp = c.Number(r, QStringLiteral("tara")); break;
        }
        // Padded on the left to six characters, so a five-character value gets one blank in front.
        w.TaraSp = FormatFloat(QStringLiteral("0.00"), sp).rightJustified(6, u' ');
        w.Wagon = c.Text(r, QStringLiteral("nr_rej"));
        w.Towar = joined(tw, towary, r.at(idTowaru), 1);
        w.NazwaT = joined(tw, towary, r.at(idTowaru), 2);
        w.Odbiorca = joined(kn, kontrahenci, r.at(idDostawcy), 1);
        w.NazwaOdb = joined(kn, kontrahenci, r.at(idDostawcy), 2);
        w.Osie = c.Text(r, QStringLiteral("osie"));
        w.Netto = RvWeightFixed62(c.Number(r, QStringLiteral("netto")));
        w.Nosnosc = RvWeightFixed62(c.Number(r, QStringLiteral("nosnosc")));
        // RecordDate cuts off the time, so the row carries the day of the weighing without its
        // hour.
        w.Kiedy = d;
        std::unique_ptr<TRvWeightDataRec> row(RvAccessWeighingRow(w));
        AddToList(std::move(row), true);
    }
}
