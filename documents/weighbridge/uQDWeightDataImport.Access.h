#pragma once
// The reading shared by the weighbridges that keep their weighings in
// Microsoft Access databases (uQDWeightDataImport.Schenck,
// uQDWeightDataImport.ProcelWag). Each reads the weighings of the import
// options' date range, newest first until the range's start, and hands them
// over oldest first.
//
// The databases are read through the data layer's Access reader: whole
// tables by their named columns; the joins, the date limits and the order
// are done here. A connection text holding "=" or ";" is a complete
// connection string; it is never logged or shown.
//
// Ownership: a reader is reference counted and owns its database while
// Execute runs.

#include "documents/contract/uQDWeightDataImport.Core.h"
#include "documents/contract/uQDWeightDataImportOptions.h"
#include "platform/rtl/DateTime.h"
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

struct TAccessTable;
class TAccessDatabase;
class TWagonWeightData;
class TContainer;
class TWeightImportData;

inline const QString SWeightDataReadError =
    QStringLiteral("Podczas odczytu danych ważenia z systemu wagowego wystąpił błąd:\r\n\r\n%s");
// Told when the newest weighings of the range fill the limit of one read.
inline const QString SWeightDataLimitReached = QStringLiteral(
    "Odczytano %d najnowszych ważeń z podanego zakresu dat. Starsze ważenia z tego zakresu nie zostały odczytane: "
    "zawęź zakres dat, aby je zaimportować.");

// Base of the two: the connection and the error text.
class TQDWeightDataReaderAccessBase : public TQDWeightDataReadProcessBase, public virtual IWeightDataReadProcess {
    HB_CLASS(TQDWeightDataReaderAccessBase, TQDWeightDataReadProcessBase)
public:
    explicit TQDWeightDataReaderAccessBase(const IPtr<IQDWeightDataImportOptions>& AOptions) : FOptions(AOptions) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void ProgressAdd(const IPtr<IHbProgress>& AProgress) override { TQDWeightDataReadProcessBase::ProgressAdd(AProgress); }

    // The connection text for the options' text: itself when it holds "="
    // or ";", else the database file (the text when it ends with ".mdb",
    // else the text as a folder plus ADefaultFile).
    static QString ConnectionText(const QString& AOptionsText, const QString& ADefaultFile);

protected:
    // Opens the database; any failure becomes SWeightDataReadError.
    void Connect(TAccessDatabase& ADb, const QString& ADefaultFile) const;
    [[noreturn]] static void RaiseReadError(const QString& AMessage);

    IPtr<IQDWeightDataImportOptions> FOptions;
};

// What the two readers share: the reading of rows and the hand-over.
namespace qd_weight_access {
extern const QString SConnecting;
extern const QString SReading;
extern const QString SDone;
QString DigitsOf(const QString& AText);
QString Text(const QVector<QVariant>& ARow, int AColumn);
double Number(const QVector<QVariant>& ARow, int AColumn);
int32_t Integer(const QVector<QVariant>& ARow, int AColumn);
// Tonnes to whole kilograms, the fraction dropped.
int32_t Kilograms(double ATonnes);
qint64 KeyOf(const QVector<QVariant>& ARow, int AColumn);

// The rows a newest-first walk takes, gathered while a table is read in
// any order: the walk ends at the newest row before the range (of equal
// keys, the one read first), so only rows that come before it in that
// order are kept.
class TNewestFirstCut {
public:
    void Before(qint64 AKey, qsizetype APlace);
    void Keep(TAccessTable& ATable, QVector<QVariant>& ARow, qint64 AKey, qsizetype APlace);
    // The kept rows' places in the walk's order, newest first (rows without
    // a key last); rows a later Before cut off are left out.
    std::vector<int> Order(const TAccessTable& ATable, int AKey) const;

private:
    bool FHas = false;
    qint64 FKey = 0;
    qsizetype FPlace = 0;
    QVector<qsizetype> FPlaces;
};

// Logged, then told to AHandler or shown as a warning.
void Tell(const std::function<void(const QString&)>& AHandler, const QString& AMessage);
// Hands the weighings collected newest first over oldest first.
void HandOver(std::vector<std::unique_ptr<TWagonWeightData>>& ANewestFirst, TWeightImportData* AData);
} // namespace qd_weight_access
