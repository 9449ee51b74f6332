#pragma once
// The registry of the configured reports and of the configured data
// exports: each item names one configuration (its display name and its id,
// the folder under "%Konfiguracja%\Raporty" or "%Konfiguracja%\Eksporty
// danych"). The registries are objects of the options repository; the
// service container hands out the stored object.
//
// Ownership: the repository owns the registry objects it stores (their
// reference counting is off); a registry owns its items.

#include "editor/model/uRvDocOperations.h"
#include "editor/processes/uRvAppBase.h"

HB_DECLARE_EXCEPTION(EEksportyBrakDefinicji, HbException)

inline const QString RvRaportyListaSciezka = QStringLiteral("%Konfiguracja%\\Raporty\\Lista");
inline const QString RvEksportyListaSciezka = QStringLiteral("%Konfiguracja%\\Eksporty danych\\Lista");

struct IRvAppRaportyInfo : virtual IInterface {
    HB_INTERFACE_NAMED(IRvAppRaportyInfo)
    // The id of the first report of that name in any letter case, active or
    // not; "Nie znaleziono informacji o raporcie o nazwie: %s" when none.
    virtual QString OpcjeWgNazwy(const QString& ANazwa) = 0;
    // Appends the names of the active reports in order.
    virtual void ListaNazw(QStringList& ALista) = 0;
};

struct IRvAppEksportyDanychInfo : virtual IInterface {
    HB_INTERFACE_NAMED(IRvAppEksportyDanychInfo)
    virtual QString OpcjeWgNazwy(const QString& ANazwa) = 0;
    virtual void ListaNazw(QStringList& ALista) = 0;
};

class TRaportyInfo : public THbInterfacedPersistent, public virtual IRvAppRaportyInfo {
    HB_CLASS(TRaportyInfo, THbInterfacedPersistent)
public:
    RV_INTERFACED_PERSISTENT_METHODS
    TRaportyInfo();
    ~TRaportyInfo() override;
    TElementObjRepoInfoColl* Raporty() const { return FRaporty; }
    void SetRaporty(TElementObjRepoInfoColl* AValue) { FRaporty->Assign(AValue); }
    QString OpcjeWgNazwy(const QString& ANazwa) override;
    void ListaNazw(QStringList& ALista) override { FRaporty->ListaNazw(ALista); }

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    TElementObjRepoInfoColl* FRaporty;
};

class TEksportyInfo : public TElementObjRepoInfo, public virtual IRvAppEksportyDanychInfo {
    HB_CLASS(TEksportyInfo, TElementObjRepoInfo)
public:
    RV_INTERFACED_PERSISTENT_METHODS
    QString OpcjeWgNazwy(const QString& ANazwa) override { return TElementObjRepoInfo::OpcjeWgNazwy(ANazwa); }
    void ListaNazw(QStringList& ALista) override { TElementObjRepoInfo::ListaNazw(ALista); }
};

// The stored registries; nothing when the repository holds none (any other
// error of the repository passes on).
IPtr<IRvAppRaportyInfo> RvRaportyInfo();
IPtr<IRvAppEksportyDanychInfo> RvEksportyDanychInfo();

void RegisterRvRaporty();
