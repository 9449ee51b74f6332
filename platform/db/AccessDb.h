#pragma once
// Read-only access to Microsoft Access databases through the unixODBC ANSI
// API and the MDBTools driver. Qt's ODBC driver cannot run a statement on
// that driver, and the driver's own WHERE answers wrong rows and it knows no
// joins: so a table is read whole, by its named columns, and callers filter,
// join and order in C++.
//
// Ownership: a TAccessDatabase owns its ODBC handles; a TAccessTable owns
// its values (copies, nothing points into the driver).

#include "platform/db/DB.h"
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

// The rows of one read: the values of row r, column c at Rows[r][c].
// NULL is an invalid QVariant; integers are qint64, numbers with a fraction
// double, dates and times QDateTime, texts QString.
struct TAccessTable {
    QStringList Columns;
    QList<QVector<QVariant>> Rows;

    // The column's place, case-insensitively; -1 when missing.
    int IndexOf(const QString& AName) const;
};

class TAccessDatabase {
public:
    TAccessDatabase();
    ~TAccessDatabase();
    TAccessDatabase(const TAccessDatabase&) = delete;
    TAccessDatabase& operator=(const TAccessDatabase&) = delete;

    // A text holding "=" or ";" is a complete ODBC connection string,
    // otherwise the path of the database file. The connection text is never
    // put into an error or a log: it may hold a password. Raises
    // EDatabaseError with the driver's message.
    void Open(const QString& AConnection);
    void Close();
    bool Connected() const { return FDbc != nullptr; }

    // "select <columns> from <table>" read to the end. The names are the
    // caller's own constants, checked to be plain identifiers. A value
    // longer than AValueLimit bytes raises EDatabaseError.
    TAccessTable ReadTable(const QString& ATable, const QStringList& AColumns, qsizetype AValueLimit = 1 << 20);
    // The same read handing each row, in the file's order, to AOnRow (which
    // may move it away), so a caller keeps only the rows it needs.
    void ReadRows(const QString& ATable, const QStringList& AColumns,
                  const std::function<void(QVector<QVariant>& ARow)>& AOnRow, qsizetype AValueLimit = 1 << 20);

    // The connection string of a database file on the MDBTools driver.
    static QString FileConnectionString(const QString& AFile);

private:
    void* FEnv = nullptr;
    void* FDbc = nullptr;
};
