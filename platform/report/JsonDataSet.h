#pragma once
// Report data sources read from JSON: an object whose members are the data
// sets, each an array of rows, each row an object of fields (texts, numbers,
// true/false, null).
//
//   {"Wykaz": [{"Lp": 1, "Wagon": "31 51 6650 123-4"}, ...]}

#include "platform/report/ReportEngine.h"

#include <QJsonArray>
#include <memory>
#include <vector>

class TfrxJSONDataSet : public TfrxDataSet {
public:
    TfrxJSONDataSet(const QString& userName, QJsonArray rows) : TfrxDataSet(userName), FRows(std::move(rows)) {}
    void First() override { FRow = 0; }
    void Next() override { ++FRow; }
    bool Eof() override { return FRow >= FRows.size(); }
    bool HasField(const QString& fieldName) override;
    Variant GetValue(const QString& fieldName) override;

private:
    QJsonArray FRows;
    qsizetype FRow = 0;
};

// The data sets of a JSON text, in the order of their names. Raises
// EfrxReportError naming what is wrong (not JSON, not an object of arrays of
// objects, a field value that is an array or an object).
std::vector<std::unique_ptr<TfrxJSONDataSet>> frxReadJSONDataSets(const QByteArray& json);
