/*
 * Turns a JSON text into data sets that report bands can step through. The reader checks each
 * top-level array before it makes a data set of it, and any fault ends the call with an exception,
 * so the caller gets either all the sets or none. By the time a band reads a row, the row is known
 * to be an object of plain values. Lookups then go to the row under the cursor.
 */
#include "platform/report/JsonDataSet.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace {

// A field found without regard to case, as the engine's data sets do.
QJsonValue Field(const QJsonObject& row, const QString& name)
{
    // An exact match wins. Without one, the first key in the object's order that differs only in
    // case is taken.
    auto it = row.constFind(name);
    if (it != row.constEnd())
        return *it;
    for (auto i = row.constBegin(); i != row.constEnd(); ++i)
        if (i.key().compare(name, Qt::CaseInsensitive) == 0)
            return *i;
    return QJsonValue(QJsonValue::Undefined);
}

} // namespace

bool TfrxJSONDataSet::HasField(const QString& fieldName)
{
    if (FRows.isEmpty())
        return false;
    // After the last row the first one answers, so a field name can still be recognised once the
    // rows have run out.
    const QJsonObject row = FRows.at(Eof() ? 0 : FRow).toObject();
    return !Field(row, fieldName).isUndefined();
}

Variant TfrxJSONDataSet::GetValue(const QString& fieldName)
{
    if (Eof())
        return Variant::Null();
    const QJsonValue v = Field(FRows.at(FRow).toObject(), fieldName);
    switch (v.type()) {
    case QJsonValue::String: return Variant(v.toString());
    case QJsonValue::Bool: return Variant(v.toBool());
    case QJsonValue::Double: {
        const double d = v.toDouble();
        // Whole numbers below 9.0e15 fit a double exactly and become integers, so 3.0 prints as 3
        // while 2.5 stays a double.
        if (std::trunc(d) == d && std::fabs(d) < 9.0e15)
            return Variant((long long)d);
        return Variant(d);
    }
    default: return Variant::Null();
    }
}

std::vector<std::unique_ptr<TfrxJSONDataSet>> frxReadJSONDataSets(const QByteArray& json)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (err.error != QJsonParseError::NoError)
        throw EfrxReportError(QStringLiteral("Dane JSON: %1 (znak %2)").arg(err.errorString()).arg(err.offset));
    if (!doc.isObject())
        throw EfrxReportError(QStringLiteral("Dane JSON: oczekiwano obiektu zbiorów danych"));
    std::vector<std::unique_ptr<TfrxJSONDataSet>> result;
    const QJsonObject top = doc.object();
    for (auto it = top.constBegin(); it != top.constEnd(); ++it) {
        if (!it->isArray())
            throw EfrxReportError(QStringLiteral("Dane JSON: zbiór %1 nie jest tablicą wierszy").arg(it.key()));
        const QJsonArray rows = it->toArray();
        for (qsizetype r = 0; r < rows.size(); ++r) {
            if (!rows.at(r).isObject())
                throw EfrxReportError(QStringLiteral("Dane JSON: wiersz %1 zbioru %2 nie jest obiektem").arg(r + 1).arg(it.key()));
            const QJsonObject row = rows.at(r).toObject();
            for (auto f = row.constBegin(); f != row.constEnd(); ++f)
                if (f->isArray() || f->isObject())
                    throw EfrxReportError(QStringLiteral("Dane JSON: pole %1 wiersza %2 zbioru %3 nie jest wartością")
                                              .arg(f.key()).arg(r + 1).arg(it.key()));
        }
        result.push_back(std::make_unique<TfrxJSONDataSet>(it.key(), rows));
    }
    return result;
}
