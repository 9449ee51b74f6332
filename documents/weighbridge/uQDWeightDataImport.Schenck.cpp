/*
 * Reads the archive table of Schenck WagMaster, joins goods and customers to it in memory, and
 * converts the masses from tonnes to kilograms. The scan gives each row to the cut, keeps it, or
 * passes over it when it is later than the range. With the database closed, the kept rows are
 * walked newest first up to MaxWeighings, and the result is handed over. Reaching the limit is
 * reported last, when the import data are already filled.
 */
#include "documents/weighbridge/uQDWeightDataImport.Schenck.h"
#include "documents/edit/uDocumentEdit.Model.h"
#include "framework/HbDateUtils.h"
#include "framework/HbExcept.h"
#include "platform/db/AccessDb.h"
#include "platform/di/Container.h"
#include <algorithm>
#include <cmath>
#include <memory>

using namespace qd_weight_access;

// ---------------------------------------------------------------- Schenck

TDateTime TQDWeightDataReaderSchenckWagMaster::DateError()
{
    // Doubles as a marker: Execute compares times with this value for equality, so each call must
    // return exactly the same moment.
    return EncodeDateTime(2000, 1, 1, 0, 0, 0, 0);
}

TDateTime TQDWeightDataReaderSchenckWagMaster::WeighingTime(const QString& AData1, const QString& AData2)
{
    const auto one = [](const QString& s) {
        return s.trimmed().isEmpty() ? TDateTime() : StrDigitToDateTimeDef(s.trimmed(), dtpSecond, DateError());
    };
    // The later date wins. An empty text and 12 May 2024 give 12 May 2024, and so do an unreadable
    // text and 12 May 2024; an unreadable and an empty one give the marker.
    return std::max(one(AData1), one(AData2));
}

void TQDWeightDataReaderSchenckWagMaster::Execute(TWeightImportData* AData)
{
    FLimitReached = false;
    const IPtr<IHbProgressGroup>& progress = Progress();
    progress->SetPosition(0);
    progress->SetInfo(SConnecting);
    TAccessDatabase db;
    Connect(db, QStringLiteral("Waga2000.mdb"));
    progress->SetInfo(SReading);

    // The order must match the columns list below, as these values index the cells of a row.
    enum { cId, cData1, cData2, cTyp, cNrRej, cTowar, cDostawca, cTaraDekl, cSklad, cNetto, cTara, cOsie,
           cNosnosc, cWazenie1, cWazenie2 };
    TWeightImportOptionsData* options = AData->Options();
    const TDateTime from = options->DateFrom();
    // the range's last day is read whole: the options hold days
    const TDateTime lastDay = DateOf(options->DateTo());
    const TDateTime error = DateError();
    // Only rows the newest-first walk can take are kept while reading (the
    // table may be far larger than the range): the walk ends at the newest
    // row before the range, so older rows never count.
    TAccessTable archive, goods, customers;
    TNewestFirstCut cut;
    qsizetype rows = 0;
    try {
        const QStringList columns{QStringLiteral("id_archiwum"), QStringLiteral("data_1"), QStringLiteral("data_2"),
                                  QStringLiteral("typ_wazenia"), QStringLiteral("nr_rej"), QStringLiteral("id_towaru"),
                                  QStringLiteral("id_dostawcy"), QStringLiteral("tara_deklarowana"),
                                  QStringLiteral("sklad"), QStringLiteral("netto"), QStringLiteral("tara"),
                                  QStringLiteral("osie"), QStringLiteral("nosnosc"), QStringLiteral("wazenie_1"),
                                  QStringLiteral("wazenie_2")};
        archive.Columns = columns;
        db.ReadRows(QStringLiteral("Archiwum"), columns, [&](QVector<QVariant>& row) {
            const qsizetype place = rows++;
            const TDateTime time = WeighingTime(Text(row, cData1), Text(row, cData2));
            // Tested apart from the range: the marker date would otherwise lie before a later
            // range and end the walk at a row whose real time is unknown. Such rows are kept
            // whatever the range.
            const bool unreadable = time == error;
            if (!unreadable && time < from)
                cut.Before(KeyOf(row, cId), place);
            else if (unreadable || DateOf(time) <= lastDay)
                cut.Keep(archive, row, KeyOf(row, cId), place);
        });
        // Both side tables are read whole while the database is open. Their cells are used by
        // position below: 0 the id, 1 skrot, 2 nazwa.
        goods = db.ReadTable(QStringLiteral("Towary"),
                             {QStringLiteral("id_towaru"), QStringLiteral("skrot"), QStringLiteral("nazwa")});
        customers = db.ReadTable(QStringLiteral("Kontrahenci"), {QStringLiteral("id_kontrahenta"),
                                                                 QStringLiteral("skrot"), QStringLiteral("nazwa")});
    } catch (const Exception& e) {
        RaiseReadError(e.Message());
    }
    db.Close();

    // the two left joins
    QHash<qint64, int> goodsById, customersById;
    // Maps an id to its row index. Rows without an id are left out, and of duplicate ids the last
    // one read wins, as insert replaces the value.
    for (int i = 0; i < goods.Rows.size(); ++i)
        if (goods.Rows.at(i)[0].isValid())
            goodsById.insert(goods.Rows.at(i)[0].toLongLong(), i);
    for (int i = 0; i < customers.Rows.size(); ++i)
        if (customers.Rows.at(i)[0].isValid())
            customersById.insert(customers.Rows.at(i)[0].toLongLong(), i);

    const std::vector<int> order = cut.Order(archive, cId);
    // The walk stops at MaxWeighings, so 250000 rows read still give a total of 100000.
    progress->SetTotal(uint32_t(std::min<qsizetype>(rows, MaxWeighings)));

    std::vector<std::unique_ptr<TWagonWeightData>> read;
    for (int place : order) {
        const QVector<QVariant>& row = archive.Rows.at(place);
        const TDateTime time = WeighingTime(Text(row, cData1), Text(row, cData2));
        // Checked on meeting a further row, not after adding one: exactly 100000 kept rows leave
        // the flag false, while one more sets it.
        if (int(read.size()) >= MaxWeighings) {
            FLimitReached = true;  // every kept row belongs to the range
            break;
        }
        progress->NextStep();
        auto w = std::make_unique<TWagonWeightData>();
        // The 0 for a missing id merely gives the lookup a value. The two flags below test the
        // cell again, so a row without an id never takes the goods or customer stored under id 0.
        const auto g = goodsById.constFind(row[cTowar].isValid() ? row[cTowar].toLongLong() : 0);
        const auto k = customersById.constFind(row[cDostawca].isValid() ? row[cDostawca].toLongLong() : 0);
        const bool hasGoods = row[cTowar].isValid() && g != goodsById.constEnd();
        const bool hasCustomer = row[cDostawca].isValid() && k != customersById.constEnd();
        w->GroupId = Text(row, cSklad);
        w->MassTareDecl = Kilograms(Number(row, cTaraDekl));
        w->Number = DigitsOf(Text(row, cNrRej));
        // As in a left join, a weighing without a match stays and gets empty texts.
        w->CommoditySymbol = hasGoods ? Text(goods.Rows.at(*g), 1) : QString();
        w->CommodityName = hasGoods ? Text(goods.Rows.at(*g), 2) : QString();
        w->ConsigneeSymbol = hasCustomer ? Text(customers.Rows.at(*k), 1) : QString();
        w->ConsigneeName = hasCustomer ? Text(customers.Rows.at(*k), 2) : QString();
        w->AxlesCount = Integer(row, cOsie);
        // Not converted, unlike the masses: it stays in the table's own unit.
        w->MaxWeight = Number(row, cNosnosc);
        w->WeightDateTime = time;
        // The signed value is needed again below, so the sign is dropped from MassNetto alone:
        // -56.2 t is stored as 56200 kg.
        const double netto = Number(row, cNetto);
        w->MassNetto = std::abs(Kilograms(netto));
        w->Loaded = w->MassNetto > 0;
        switch (Integer(row, cTyp)) {
        case 2:
            // The sign of the net mass picks the weighing. With wazenie_1 80.2, wazenie_2 24.0 and
            // netto -56.2, the checked tare is 24000 kg; a net mass of 0 or more takes wazenie_1.
            w->MassTareChecked = Kilograms(Number(row, netto >= 0 ? cWazenie1 : cWazenie2));
            break;
        case 5:
            // This type takes the declared tare, so both tare masses come out equal.
            w->MassTareChecked = Kilograms(Number(row, cTaraDekl));
            break;
        // Also reached when the type is missing, since Integer then gives 0.
        default:
            w->MassTareChecked = Kilograms(Number(row, cTara));
            break;
        }
        read.push_back(std::move(w));
    }
    // Taken before HandOver, which empties the list.
    const int count = int(read.size());
    HandOver(read, AData);
    progress->SetPosition(uint32_t(count));
    progress->SetInfo(SDone);
    if (FLimitReached)
        Tell(OnLimitReached, Format(SWeightDataLimitReached, {Variant(MaxWeighings)}));
}

void RegisterSchenckWagMasterReader(TContainer& AContainer)
{
    TContainer* c = &AContainer;
    // The factory keeps the container's address and resolves the options each time it makes a
    // reader.
    c->RegisterFactory<IWeightDataReadProcess>(
        [c] {
            return IPtr<IWeightDataReadProcess>(
                new TQDWeightDataReaderSchenckWagMaster(c->Resolve<IQDWeightDataImportOptions>()));
        },
        IID_WEIGHT_DATA_SCHENCK_WAGMASTER);
}
