/*
 * Turns raw Access cells into texts, numbers and kilograms, picks the rows that a newest-first
 * walk would take, and passes the finished weighings on. A reader opens its database with Connect,
 * then calls either Before or Keep for a scanned row, and asks Order for the walk once the scan is
 * over. HandOver finally reverses what was collected. The cell helpers take a negative column or
 * an invalid cell as missing; a column past the row's end is the caller's to avoid.
 */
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

namespace qd_weight_access {

const QString SConnecting = QStringLiteral("Nawiązywanie połączenia z bazą danych...");
const QString SReading = QStringLiteral("Odczytywanie danych ważenia...");
const QString SDone = QStringLiteral("Wykonano odczyt danych ważenia.");

QString DigitsOf(const QString& AText)
{
    QString out;
    // isDigit also accepts digits of other scripts, so the code point limit leaves just 0 to 9:
    // "31 51-123" gives "3151123".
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
    // NaN and infinity count as 0, because rounding or casting them to an integer has no defined
    // result.
    return ok && std::isfinite(v) ? v : 0;
}

int32_t Integer(const QVector<QVariant>& ARow, int AColumn)
{
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    return int32_t(std::clamp(std::llround(Number(ARow, AColumn)), -2147483647LL, 2147483647LL));
}

// The nudge keeps a value
// such as 0.29 t (289.99999... in binary) at 290 kg.
int32_t Kilograms(double ATonnes)
{
    // The nudge takes the sign of the value, so -0.29 t gives -290 as well; 1.2345 t still gives
    // 1234.
    const double kg = std::trunc(ATonnes * 1000.0 + std::copysign(1e-6, ATonnes));
    // Clamped before the cast, which is undefined for a double out of range. The symmetric limits
    // let a caller take std::abs of the result.
    return int32_t(std::clamp(kg, -2147483647.0, 2147483647.0));
}

qint64 KeyOf(const QVector<QVariant>& ARow, int AColumn)
{
    // A missing key becomes the lowest value, which puts its row last in a descending order.
    return AColumn < 0 || !ARow[AColumn].isValid() ? std::numeric_limits<qint64>::min() : ARow[AColumn].toLongLong();
}

void TNewestFirstCut::Before(qint64 AKey, qsizetype APlace)
{
    // An equal key does not replace the cut, so the row read first stays, given that places rise
    // during the scan.
    if (!FHas || AKey > FKey) {
        FHas = true;
        FKey = AKey;
        FPlace = APlace;
    }
}

void TNewestFirstCut::Keep(TAccessTable& ATable, QVector<QVariant>& ARow, qint64 AKey, qsizetype APlace)
{
    // a row after the newest one before the range is never reached
    if (FHas && (AKey < FKey || (AKey == FKey && APlace > FPlace)))
        return;
    // FPlaces and the table's rows grow together: index i in one belongs to index i in the other,
    // and Order relies on it.
    FPlaces << APlace;
    ATable.Rows << std::move(ARow);
}

std::vector<int> TNewestFirstCut::Order(const TAccessTable& ATable, int AKey) const
{
    std::vector<int> order;
    for (int i = 0; i < ATable.Rows.size(); ++i) {
        const qint64 key = KeyOf(ATable.Rows.at(i), AKey);
        // Tested again because Before may have raised the cut after a row was kept. With kept keys
        // 5, 9 and 7 and the cut at 6, the walk is 9, 7.
        if (!FHas || key > FKey || (key == FKey && FPlaces.at(i) < FPlace))
            order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return KeyOf(ATable.Rows.at(a), AKey) > KeyOf(ATable.Rows.at(b), AKey);
    });
    return order;
}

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

void HandOver(std::vector<std::unique_ptr<TWagonWeightData>>& ANewestFirst, TWeightImportData* AData)
{
    TObjectList<TWagonWeightData> read(true);
    // Ownership moves item by item to the owning list; the emptied pointers are then cleared.
    for (auto it = ANewestFirst.rbegin(); it != ANewestFirst.rend(); ++it)
        read.Add(it->release());
    ANewestFirst.clear();
    TQDWeightDataReadProcessBase::WeightListReplace(read, AData->WagonWeightList());
}

} // namespace qd_weight_access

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
