#include "documents/weighbridge/uQDWeightDataImport.Access.h"
#include "documents/weighbridge/files/uQDWeightDataFiles.h"
#include "documents/edit/uDocumentEdit.Model.h"
#include "framework/HbDateUtils.h"
#include "framework/HbExcept.h"
#include "framework/HbFileUtils.h"
#include "framework/ui/HbDialogs.h"
#include "platform/db/AccessDb.h"
#include "platform/di/Container.h"
#include <QDir>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

namespace {

const QString SConnecting = QStringLiteral("Nawiązywanie połączenia z bazą danych...");
const QString SReading = QStringLiteral("Odczytywanie danych ważenia...");
const QString SDone = QStringLiteral("Wykonano odczyt danych ważenia.");

QString DigitsOf(const QString& AText)
{
    QString out;
    for (QChar c : AText)
        if (c.isDigit() && c.unicode() < 128)
            out += c;
    return out;
}

QString Text(const QVector<QVariant>& ARow, int AColumn)
{
    return AColumn < 0 || !ARow[AColumn].isValid() ? QString() : ARow[AColumn].toString();
}

double Number(const QVector<QVariant>& ARow, int AColumn)
{
    if (AColumn < 0 || !ARow[AColumn].isValid())
        return 0;
    bool ok = false;
    const double v = ARow[AColumn].toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

int32_t Integer(const QVector<QVariant>& ARow, int AColumn)
{
    return int32_t(std::clamp(std::llround(Number(ARow, AColumn)), -2147483647LL, 2147483647LL));
}

// Tonnes to whole kilograms, the fraction dropped; the nudge keeps a value
// such as 0.29 t (289.99999... in binary) at 290 kg.
int32_t Kilograms(double ATonnes)
{
    const double kg = std::trunc(ATonnes * 1000.0 + std::copysign(1e-6, ATonnes));
    return int32_t(std::clamp(kg, -2147483647.0, 2147483647.0));
}

qint64 KeyOf(const QVector<QVariant>& ARow, int AColumn)
{
    return AColumn < 0 || !ARow[AColumn].isValid() ? std::numeric_limits<qint64>::min() : ARow[AColumn].toLongLong();
}

// The rows a newest-first walk takes, gathered while a table is read in
// any order: the walk ends at the newest row before the range (of equal
// keys, the one read first), so only rows that come before it in that
// order are kept.
class TNewestFirstCut {
public:
    void Before(qint64 AKey, qsizetype APlace)
    {
        if (!FHas || AKey > FKey) {
            FHas = true;
            FKey = AKey;
            FPlace = APlace;
        }
    }
    void Keep(TAccessTable& ATable, QVector<QVariant>& ARow, qint64 AKey, qsizetype APlace)
    {
        // a row after the newest one before the range is never reached
        if (FHas && (AKey < FKey || (AKey == FKey && APlace > FPlace)))
            return;
        FPlaces << APlace;
        ATable.Rows << std::move(ARow);
    }
    // The kept rows' places in the walk's order, newest first (rows without
    // a key last); rows a later Before cut off are left out.
    std::vector<int> Order(const TAccessTable& ATable, int AKey) const
    {
        std::vector<int> order;
        for (int i = 0; i < ATable.Rows.size(); ++i) {
            const qint64 key = KeyOf(ATable.Rows.at(i), AKey);
            if (!FHas || key > FKey || (key == FKey && FPlaces.at(i) < FPlace))
                order.push_back(i);
        }
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return KeyOf(ATable.Rows.at(a), AKey) > KeyOf(ATable.Rows.at(b), AKey);
        });
        return order;
    }

private:
    bool FHas = false;
    qint64 FKey = 0;
    qsizetype FPlace = 0;
    QVector<qsizetype> FPlaces;
};

void Tell(const std::function<void(const QString&)>& AHandler, const QString& AMessage)
{
    AddToAppLog(AMessage);
    if (AHandler) {
        AHandler(AMessage);
    } else if (IPtr<IHbMessageViewFactory> f = GlobalContainer().TryResolve<IHbMessageViewFactory>()) {
        if (IPtr<IHbAsceticProcess> show = f->ProduceFmt(QStringLiteral("%s"), {Variant(AMessage)}, mtWarning))
            show->Execute();
    }
}

// Hands the weighings collected newest first over oldest first.
void HandOver(std::vector<std::unique_ptr<TWagonWeightData>>& ANewestFirst, TWeightImportData* AData)
{
    TObjectList<TWagonWeightData> read(true);
    for (auto it = ANewestFirst.rbegin(); it != ANewestFirst.rend(); ++it)
        read.Add(it->release());
    ANewestFirst.clear();
    TQDWeightDataReadProcessBase::WeightListReplace(read, AData->WagonWeightList());
}

} // namespace

// ---------------------------------------------------------------- base

QString TQDWeightDataReaderAccessBase::ConnectionText(const QString& AOptionsText, const QString& ADefaultFile)
{
    return WeightDataConnectionText(AOptionsText, ADefaultFile);
}

void TQDWeightDataReaderAccessBase::Connect(TAccessDatabase& ADb, const QString& ADefaultFile) const
{
    try {
        ADb.Open(ConnectionText(FOptions->ConnectionString(), ADefaultFile));
    } catch (const Exception& e) {
        RaiseReadError(e.Message());
    }
}

void TQDWeightDataReaderAccessBase::RaiseReadError(const QString& AMessage)
{
    throw HbException(SWeightDataReadError, {Variant(AMessage)});
}

// ---------------------------------------------------------------- Schenck

TDateTime TQDWeightDataReaderSchenckWagMaster::DateError()
{
    return EncodeDateTime(2000, 1, 1, 0, 0, 0, 0);
}

TDateTime TQDWeightDataReaderSchenckWagMaster::WeighingTime(const QString& AData1, const QString& AData2)
{
    const auto one = [](const QString& s) {
        return s.trimmed().isEmpty() ? TDateTime() : StrDigitToDateTimeDef(s.trimmed(), dtpSecond, DateError());
    };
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
            const bool unreadable = time == error;
            if (!unreadable && time < from)
                cut.Before(KeyOf(row, cId), place);
            else if (unreadable || DateOf(time) <= lastDay)
                cut.Keep(archive, row, KeyOf(row, cId), place);
        });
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
    for (int i = 0; i < goods.Rows.size(); ++i)
        if (goods.Rows.at(i)[0].isValid())
            goodsById.insert(goods.Rows.at(i)[0].toLongLong(), i);
    for (int i = 0; i < customers.Rows.size(); ++i)
        if (customers.Rows.at(i)[0].isValid())
            customersById.insert(customers.Rows.at(i)[0].toLongLong(), i);

    const std::vector<int> order = cut.Order(archive, cId);
    progress->SetTotal(uint32_t(std::min<qsizetype>(rows, MaxWeighings)));

    std::vector<std::unique_ptr<TWagonWeightData>> read;
    for (int place : order) {
        const QVector<QVariant>& row = archive.Rows.at(place);
        const TDateTime time = WeighingTime(Text(row, cData1), Text(row, cData2));
        if (int(read.size()) >= MaxWeighings) {
            FLimitReached = true;  // every kept row belongs to the range
            break;
        }
        progress->NextStep();
        auto w = std::make_unique<TWagonWeightData>();
        const auto g = goodsById.constFind(row[cTowar].isValid() ? row[cTowar].toLongLong() : 0);
        const auto k = customersById.constFind(row[cDostawca].isValid() ? row[cDostawca].toLongLong() : 0);
        const bool hasGoods = row[cTowar].isValid() && g != goodsById.constEnd();
        const bool hasCustomer = row[cDostawca].isValid() && k != customersById.constEnd();
        w->GroupId = Text(row, cSklad);
        w->MassTareDecl = Kilograms(Number(row, cTaraDekl));
        w->Number = DigitsOf(Text(row, cNrRej));
        w->CommoditySymbol = hasGoods ? Text(goods.Rows.at(*g), 1) : QString();
        w->CommodityName = hasGoods ? Text(goods.Rows.at(*g), 2) : QString();
        w->ConsigneeSymbol = hasCustomer ? Text(customers.Rows.at(*k), 1) : QString();
        w->ConsigneeName = hasCustomer ? Text(customers.Rows.at(*k), 2) : QString();
        w->AxlesCount = Integer(row, cOsie);
        w->MaxWeight = Number(row, cNosnosc);
        w->WeightDateTime = time;
        const double netto = Number(row, cNetto);
        w->MassNetto = std::abs(Kilograms(netto));
        w->Loaded = w->MassNetto > 0;
        switch (Integer(row, cTyp)) {
        case 2:
            w->MassTareChecked = Kilograms(Number(row, netto >= 0 ? cWazenie1 : cWazenie2));
            break;
        case 5:
            w->MassTareChecked = Kilograms(Number(row, cTaraDekl));
            break;
        default:
            w->MassTareChecked = Kilograms(Number(row, cTara));
            break;
        }
        read.push_back(std::move(w));
    }
    const int count = int(read.size());
    HandOver(read, AData);
    progress->SetPosition(uint32_t(count));
    progress->SetInfo(SDone);
    if (FLimitReached)
        Tell(OnLimitReached, Format(SWeightDataLimitReached, {Variant(MaxWeighings)}));
}

// ---------------------------------------------------------------- ProcelWag

void TQDWeightDataReaderProcelWagAccess::Execute(TWeightImportData* AData)
{
    const IPtr<IHbProgressGroup>& progress = Progress();
    progress->SetPosition(0);
    progress->SetInfo(SConnecting);
    TAccessDatabase db;
    Connect(db, QStringLiteral("baza.mdb"));
    progress->SetInfo(SReading);
    enum { cId, cSklad, cTara, cNumer, cProdukt, cKlient, cOsie, cCzas, cBrutto };
    TWeightImportOptionsData* options = AData->Options();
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
            const qsizetype place = rows++;
            const TDateTime day = DateOf(when(row));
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
        w->CommoditySymbol = w->CommodityName = Text(row, cProdukt);
        w->ConsigneeSymbol = w->ConsigneeName = Text(row, cKlient);
        w->AxlesCount = Integer(row, cOsie);
        w->MaxWeight = 0;
        w->WeightDateTime = when(row);
        w->MassBrutto = Integer(row, cBrutto);
        w->MassNetto = w->MassBrutto - w->MassTareDecl;
        w->Loaded = w->MassNetto > 0;
        read.push_back(std::move(w));
    }
    HandOver(read, AData);
    progress->SetPosition(uint32_t(rows));
    progress->SetInfo(SDone);
}

// ---------------------------------------------------------------- registration

void RegisterAccessWeighbridgeReaders(TContainer& AContainer)
{
    TContainer* c = &AContainer;
    c->RegisterFactory<IWeightDataReadProcess>(
        [c] {
            return IPtr<IWeightDataReadProcess>(
                new TQDWeightDataReaderSchenckWagMaster(c->Resolve<IQDWeightDataImportOptions>()));
        },
        IID_WEIGHT_DATA_SCHENCK_WAGMASTER);
    c->RegisterFactory<IWeightDataReadProcess>(
        [c] {
            return IPtr<IWeightDataReadProcess>(
                new TQDWeightDataReaderProcelWagAccess(c->Resolve<IQDWeightDataImportOptions>()));
        },
        IID_WEIGHT_DATA_PROCELWAG_ACCESS);
}
