#pragma once
// Per-document print parameters: a text file of lines "ID=v1;v2;...;v8;"
// (driver id; top offsets of pages 1 and 2 in millimetres; left margin;
// sheet kind; Polish characters; their emulation; paper width) gives a
// document id its own values over the program parameters' record. The
// service answers each value with the record's value as the default when
// the id or the field has none.
//
// Ownership: the service owns the parameters of every document id; they
// live until the program ends (a later file only overrides fields).

#include "editor/model/uRvAppIntf.h"
#include "framework/HbClasses.h"
#include <map>
#include <memory>

// The print parameters of one document id; -1 (0 for the driver) is "not
// given".
class TParametryDrukuDok : public TPersistent {
    HB_CLASS(TParametryDrukuDok, TPersistent)
public:
    TParametryDrukuDok() { Wyczysc(); }
    void Wyczysc();
    bool DomyslnyArkusz() const { return FArkusz == -1; }
    bool DomyslnyMarginesGorny1() const { return FMarginesGorny1 == -1; }
    bool DomyslnyMarginesGorny2() const { return FMarginesGorny2 == -1; }
    bool DomyslnyMarginesLewy() const { return FMarginesLewy == -1; }
    bool DomyslnePolskieZnaki() const { return FPolskieZnaki == -1; }
    bool DomyslnePolskieZnakiEmul() const { return FPolskieZnakiEmul == -1; }
    bool DomyslnySterownik() const { return FSterownik == 0; }
    bool DomyslnyWalek() const { return FWalek == -1; }

    int32_t FArkusz;
    int32_t FMarginesGorny1;  // 1/216 inch
    int32_t FMarginesGorny2;
    int32_t FMarginesLewy;  // characters
    int32_t FPolskieZnaki;
    int32_t FPolskieZnakiEmul;
    uint16_t FSterownik;
    int32_t FWalek;
};

class TParametryDruku : public TInterfacedObject, public virtual IRvParametryDruku {
    HB_CLASS(TParametryDruku, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    TRodzajWydruku ListArkusz(const QString& dokumentId, TRodzajWydruku domyslny) override;
    int32_t ListMarginesGorny1(const QString& dokumentId, int32_t domyslny) override;
    int32_t ListMarginesGorny2(const QString& dokumentId, int32_t domyslny) override;
    int32_t ListMarginesLewy(const QString& dokumentId, int32_t domyslny) override;
    int32_t ListPolskieZnaki(const QString& dokumentId, int32_t domyslny) override;
    int32_t ListPolskieZnakiEmul(const QString& dokumentId, int32_t domyslny) override;
    // A given driver serves only while the driver registry knows it.
    uint16_t ListSterownik(const QString& dokumentId, uint16_t domyslny) override;
    int32_t ListWalek(const QString& dokumentId, int32_t domyslny) override;
    // Lines of ids the documents-info service knows, the first line of each
    // id (without regard to case); the file error of the list loader passes
    // on and what was read before stays.
    void OdczytajParametryDruku(const QString& ANazwaPliku) override;
    // EListError "Nie znaleziono parametrów wydruku dla dokumentu: %s" for
    // an id without parameters.
    TParametryDrukuDok& ParametryListu(const QString& ADokumentId);

    QStringList DriverNames() override;
    QString DriverName(uint16_t id) override;
    uint16_t DriverId(const QString& name) override;
    uint16_t CmIToPkt(uint16_t milimetry, uint16_t setne) override;

private:
    const TParametryDrukuDok* Znajdz(const QString& ADokumentId) const;
    std::map<QString, std::unique_ptr<TParametryDrukuDok>> FLista;
};

// The values of one line after its "=" into the parameters (fields the line
// does not give keep their values).
void ParametryDrukuCzytajLinie(const QString& ALinia, TParametryDrukuDok& ADok);

// Registers the service unless the program has one already.
void RegisterRvParametryDrukuTypes();
