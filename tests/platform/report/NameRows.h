/*
 * Serves a list of strings as a one-field data set: First rewinds, Next steps on and Eof compares
 * the position with the list's size, so an empty list ends at once.
 */
#pragma once
// A report data source "Dane" of rows of one text field "Nazwa".

#include "platform/report/ReportEngine.h"

#include <QStringList>

class TNameRows : public TfrxDataSet {
public:
    explicit TNameRows(QStringList rows) : TfrxDataSet(QStringLiteral("Dane")), FRows(std::move(rows)) {}
    void First() override { FPos = 0; }
    void Next() override { ++FPos; }
    bool Eof() override { return FPos >= FRows.size(); }
    bool HasField(const QString& f) override { return f.compare(QLatin1String("Nazwa"), Qt::CaseInsensitive) == 0; }
    // Whatever field is asked for, the current row's text comes back; past the end
    // QStringList::value gives an empty string.
    Variant GetValue(const QString&) override { return Variant(FRows.value(FPos)); }

private:
    QStringList FRows;
    qsizetype FPos = 0;
};
