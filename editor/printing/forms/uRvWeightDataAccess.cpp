/*
 * Supplies the steps shared by readers of weighings kept in Access tables: opening the database,
 * sorting rows, reading typed cells by column name and packing the gathered texts into one record.
 * A missing column raises EDatabaseError, while an empty or unreadable cell becomes an empty text,
 * a zero or an empty date. The record's Napis is a line of fixed columns that the weighing list
 * later cuts by character index, so widths and order must change in both places together.
 */
#include "editor/printing/forms/uRvWeightDataAccess.h"

#include "documents/weighbridge/files/uQDWeightDataFiles.h"
#include "editor/printing/forms/ShenckLb.h"
#include "framework/HbStrUtils.h"
#include "framework/HbTrainUtils.h"
#include "platform/db/AccessDb.h"
#include "platform/rtl/Format.h"

#include <algorithm>
#include <cmath>
#include <limits>

QString RvWeightWagonText(const QString& AText)
{
    QString d;
    for (QChar c : AText)
        if (c >= u'0' && c <= u'9')
            d += c;
    const qsizetype n = d.size();
    // 1234567 becomes 1-234-567 with two blanks after it, set to the right of 15 characters. The 8
    // to 11 digit form below gets one blank and is set to the left.
    if (n >= 1 && n <= 7)
        return (StrGroupRight(d, QStringLiteral("-"), 3) + QStringLiteral("  ")).rightJustified(15, u' ');
    if (n >= 8 && n <= 11)
        return (StrGroupRight(d, QStringLiteral("-"), 3) + u' ').leftJustified(15, u' ');
    if (n == 12)
        return FormatTruckNum(d, nkPKP);
    return QString();
}

QString RvWeightFixed62(double AValue)
{
    // The formatting writes a point whatever the locale, which is why the replacement works. Six
    // is a minimum width: 1234.56 takes seven characters.
    QString s = QString::asprintf("%6.2f", AValue);
    s.replace(u'.', RvDecimalSeparator());
    return s;
}

TRvWeightDataRec* RvAccessWeighingRow(const TRvAccessWeighing& AParts)
{
    auto* row = new TRvWeightDataRec;
    const QString sep(RvWeightColSep);
    row->Sklad = AParts.Sklad;
    row->TaraZB = AParts.TaraZB;
    row->TaraSp = AParts.TaraSp;
    // TaraSp wins when it reads as a number above zero; text that is not a number counts as 0 and
    // so falls back to TaraZB.
    row->Tara = RvStrToFloatDef(AParts.TaraSp, 0) > 0 ? AParts.TaraSp : AParts.TaraZB;
    row->Ladow = RvStrToFloatDef(AParts.Netto, 0) > 0;
    row->Prozny = !row->Ladow;
    // With a 15-character wagon text, one-character separators and 6-character masses, the wagon
    // starts at index 5, the commodity at 21, the net mass at 45 and the consignee at 59.
    // MasaNetto and ItemPasses rely on these positions.
    row->Napis = QStringLiteral("    ") + sep + RvWeightWagonText(AParts.Wagon) + sep + StrEquateToRight(AParts.Towar, 6)
        + sep + StrEquateToRight(AParts.Sklad, 6) + sep + row->Tara + sep + AParts.Osie.rightJustified(2, u' ') + sep
        + AParts.Netto + sep + AParts.Nosnosc + sep + StrEquateToRight(AParts.Odbiorca, 6) + sep
        + DateTimeToStr(AParts.Kiedy);
    row->NazwaT = AParts.NazwaT;
    row->NazwaOdb = AParts.NazwaOdb;
    // ItemPasses cuts year, month and day out of this text at indexes 0, 5 and 8, so the pattern
    // must stay.
    row->DataWaz = FormatDateTime(QStringLiteral("yyyy-mm-dd"), AParts.Kiedy);
    row->CzasWaz = TimeToStr(AParts.Kiedy);
    return row;
}

int TRvAccessColumns::Index(const QString& AName) const
{
    const int i = FTable.IndexOf(AName);
    // Thrown here so that an index of -1 never reaches the row access in the callers.
    if (i < 0)
        throw EDatabaseError(QStringLiteral("Nie znaleziono pola o nazwie: %1.").arg(AName));
    return i;
}

QString TRvAccessColumns::Text(const QVector<QVariant>& ARow, const QString& AName) const
{
    const QVariant& v = ARow.at(Index(AName));
    return v.isValid() ? v.toString() : QString();
}

double TRvAccessColumns::Number(const QVector<QVariant>& ARow, const QString& AName) const
{
    const QVariant& v = ARow.at(Index(AName));
    bool ok = false;
    const double d = v.isValid() ? v.toDouble(&ok) : 0;
    // Text that is not a number, NaN and infinity all give 0, so sums built on the result stay
    // finite.
    return ok && std::isfinite(d) ? d : 0;
}

TDateTime TRvAccessColumns::Date(const QVector<QVariant>& ARow, const QString& AName) const
{
    const QVariant& v = ARow.at(Index(AName));
    if (!v.isValid())
        return TDateTime();
    const QDateTime dt = v.toDateTime();
    TDateTime d, t;
    if (!dt.isValid() || !TryEncodeDate(dt.date().year(), dt.date().month(), dt.date().day(), d))
        return TDateTime();
    const QTime time = dt.time();
    // A time that cannot be encoded is dropped and the date is kept.
    if (!TryEncodeTime(time.hour(), time.minute(), time.second(), time.msec(), t))
        t = TDateTime();
    // Whole days and the fraction of a day are encoded apart and added: noon adds 0.5.
    return TDateTime(d.Value + t.Value);
}

void RvAccessOpen(TAccessDatabase& ADb, const QString& ALocation, const QString& ADefaultFile)
{
    ADb.Open(WeightDataConnectionText(ALocation, ADefaultFile));
}

void RvAccessNewestFirst(TAccessTable& ATable, const QString& AKey)
{
    const int key = ATable.IndexOf(AKey);
    if (key < 0)
        throw EDatabaseError(QStringLiteral("Nie znaleziono pola o nazwie: %1.").arg(AKey));
    auto keyOf = [key](const QVector<QVariant>& r) {
        // A row without a key gets the smallest value and therefore ends up last in the descending
        // order.
        return r.at(key).isValid() ? r.at(key).toLongLong() : std::numeric_limits<qint64>::min();
    };
    std::stable_sort(ATable.Rows.begin(), ATable.Rows.end(),
                     [&](const QVector<QVariant>& a, const QVector<QVariant>& b) { return keyOf(a) > keyOf(b); });
}
