#pragma once
// The records of the rail-data service: countries and the DIUM stations of
// the international station directory, each row one version of an object
// valid for a period (dates and their Unix times kept in step). The
// service's model holds the two tables, countries first, under the root
// "root"; a table is named after its record class without the leading T,
// its columns after the published properties.
//
// Ownership: records are plain objects owned by whoever made them (lists
// of them own their items).

#include "framework/HbmORMotModel.h"
#include <memory>

using TRWDKrajKey = int64_t;
using TDIUMStacjaKey = int64_t;

class TCustomRWDKraj : public THbCustomSQLRecordTemporalUT {
    HB_CLASS(TCustomRWDKraj, THbCustomSQLRecordTemporalUT)
public:
    TCustomRWDKraj() = default;
    int64_t ObjectId() const { return FObjectId; }
    void SetObjectId(int64_t v) { FObjectId = v; }
    const QString& Nazwa() const { return FNazwa; }
    void SetNazwa(const QString& v) { FNazwa = v; }
    const QString& Symbol() const { return FSymbol; }
    void SetSymbol(const QString& v) { FSymbol = v; }
    const QString& SymbolCyfr() const { return FSymbolCyfr; }
    void SetSymbolCyfr(const QString& v) { FSymbolCyfr = v; }

private:
    int64_t FObjectId = 0;
    QString FNazwa, FSymbol, FSymbolCyfr;
};

class TRWDKraj : public TCustomRWDKraj {
    HB_CLASS(TRWDKraj, TCustomRWDKraj)
public:
    TRWDKraj() = default;
};

class TCustomDIUMStacja : public THbCustomSQLRecordTemporalUT {
    HB_CLASS(TCustomDIUMStacja, THbCustomSQLRecordTemporalUT)
public:
    TCustomDIUMStacja() = default;
    int64_t ObjectId() const { return FObjectId; }
    void SetObjectId(int64_t v) { FObjectId = v; }
    bool Aktywna() const { return FAktywna; }
    void SetAktywna(bool v) { FAktywna = v; }
    bool Graniczna() const { return FGraniczna; }
    void SetGraniczna(bool v) { FGraniczna = v; }
    bool GranicznaPotwierdzona() const { return FGranicznaPotwierdzona; }
    void SetGranicznaPotwierdzona(bool v) { FGranicznaPotwierdzona = v; }
    const QString& GrupaRuchu() const { return FGrupaRuchu; }
    void SetGrupaRuchu(const QString& v) { FGrupaRuchu = v; }
    int64_t KrajId() const { return FKrajId; }
    void SetKrajId(int64_t v) { FKrajId = v; }
    const QString& Nazwa() const { return FNazwa; }
    void SetNazwa(const QString& v) { FNazwa = v; }
    const QString& Numer() const { return FNumer; }
    void SetNumer(const QString& v) { FNumer = v; }
    int64_t ObliczeniaStacjaId() const { return FObliczeniaStacjaId; }
    void SetObliczeniaStacjaId(int64_t v) { FObliczeniaStacjaId = v; }
    const QString& Strefa() const { return FStrefa; }
    void SetStrefa(const QString& v) { FStrefa = v; }

private:
    int64_t FObjectId = 0;
    bool FAktywna = true;
    bool FGraniczna = false;
    bool FGranicznaPotwierdzona = false;
    QString FGrupaRuchu;
    int64_t FKrajId = 0;
    QString FNazwa;
    QString FNumer;
    int64_t FObliczeniaStacjaId = 0;
    QString FStrefa;
};

class TDIUMStacja : public TCustomDIUMStacja {
    HB_CLASS(TDIUMStacja, TCustomDIUMStacja)
public:
    TDIUMStacja() = default;
};

// The service's root and its model: RWDKraj, then DIUMStacja.
inline const QString RWDModelRoot = QStringLiteral("root");
std::unique_ptr<TSQLModel> CreateRWDModel();
// "RWDKraj" of TRWDKraj: the class name without its leading T.
QString RWDTableName(TSQLRecordClass table);

// One index of a table: its name and fields.
struct TRWDIndex {
    QString Name;
    QStringList Fields;
};
// The indexes made with the table (none for a class outside the model).
QList<TRWDIndex> RWDTableIndexes(TSQLRecordClass table);

// Registers the record classes and their published properties.
void RegisterHbRailWayDataStationsModelTypes();
