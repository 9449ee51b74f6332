#pragma once
// What the readers of the weighbridge systems kept in Access databases
// share: the connection through the shared read-only Access reading (a
// location holding "=" or ";" is a complete ODBC connection string), the
// columns of a table row, the wagon-number text and the row they build.

#include "editor/printing/forms/uRvWeightDataCore.h"

#include <QVariant>
#include <QVector>

class TAccessDatabase;
struct TAccessTable;

// 1-7 digits grouped by three from the right, 8-11 likewise, 12 digits the
// wagon-number form; any other count gives an empty text.
QString RvWeightWagonText(const QString& AText);
// "%6.2f" with the regional decimal separator.
QString RvWeightFixed62(double AValue);

// The parts of a weighing row as an Access reader gathers them.
struct TRvAccessWeighing {
    QString Wagon;       // the column as stored
    QString Towar;       // commodity column
    QString Sklad;
    QString TaraZB;
    QString TaraSp;
    QString Osie;
    QString Netto;
    QString Nosnosc;     // load limit text, 6 characters
    QString Odbiorca;    // consignee column
    TDateTime Kiedy;
    QString NazwaT;
    QString NazwaOdb;
};

// The row of the parts; the caller owns it.
TRvWeightDataRec* RvAccessWeighingRow(const TRvAccessWeighing& AParts);

// A row's column by name, read from a table.
class TRvAccessColumns {
public:
    TRvAccessColumns(const TAccessTable& ATable) : FTable(ATable) {}
    QString Text(const QVector<QVariant>& ARow, const QString& AName) const;
    double Number(const QVector<QVariant>& ARow, const QString& AName) const;
    TDateTime Date(const QVector<QVariant>& ARow, const QString& AName) const;

private:
    int Index(const QString& AName) const;
    const TAccessTable& FTable;
};

// Opens the database of the location: the location itself when it is a
// connection string or names an .mdb file, else the location's ADefaultFile.
void RvAccessOpen(TAccessDatabase& ADb, const QString& ALocation, const QString& ADefaultFile);
// The table's rows, newest first by the integer key column (stable).
void RvAccessNewestFirst(TAccessTable& ATable, const QString& AKey);
