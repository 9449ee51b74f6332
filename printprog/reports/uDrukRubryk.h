#pragma once
// Which copies of a form print a rubric's data: the configuration object of
// one form (TRubrykaDrukInfo), kept in the options repository at
// "%Konfiguracja%\Dokumenty\<form>\Druk\Rubryki", holds one item per rubric
// rule; the one rule class, "Lista egzemplarzy", lists copy numbers to print
// on or to leave out.
//
// Ownership: an item owns its rule object; the configuration object owns its
// collection, which owns its items. Objects handed out as IQDRubrykaDrukInfo
// by the repository's clone are reference counted.

#include "framework/HbClasses.h"

#include <QStringList>
#include <memory>

struct IQDRubrykaDrukInfo : virtual IInterface {
    HB_INTERFACE_NAMED(IQDRubrykaDrukInfo)
    virtual bool Drukuj(const QString& ARubrykaId, int AEgzemplarz) = 0;
};

inline const QString QD_RUBRYKA_DRUK_INFO_LIST_ID = QStringLiteral("QD_RUBRYKA_DRUK_INFO_LIST_ID");
inline const QString QDRubrykiDrukPathFormat = QStringLiteral("%%Konfiguracja%%\\Dokumenty\\%s\\Druk\\Rubryki");
// The repository path of a form's configuration object.
QString QDRubrykiDrukPath(const QString& AFormularzId);

enum TWydrukOperacja { doWykonaj, doPomin };

class TCustomRubrykaDrukInfo : public THbPersistent {
    HB_CLASS(TCustomRubrykaDrukInfo, THbPersistent)
public:
    virtual bool Drukuj(int AEgzemplarz) = 0;
};

class TRubrykaDrukInfoKopie : public TCustomRubrykaDrukInfo {
    HB_CLASS(TRubrykaDrukInfoKopie, TCustomRubrykaDrukInfo)
public:
    const QString& Egzemplarze() const { return FEgzemplarze; }
    void SetEgzemplarze(const QString& AValue);
    TWydrukOperacja Operacja() const { return FOperacja; }
    void SetOperacja(TWydrukOperacja AValue) { FOperacja = AValue; }
    // The copy number is looked up as a decimal text ("01" is not copy 1).
    bool Drukuj(int AEgzemplarz) override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    QString FEgzemplarze;
    TWydrukOperacja FOperacja = doWykonaj;
    std::unique_ptr<QStringList> FEgzemplarzeList;   // sorted words, made on first use
};

class TRubrykaDrukInfoItem : public THbCollectionItem {
    HB_CLASS(TRubrykaDrukInfoItem, THbCollectionItem)
public:
    bool Aktywna() const { return FAktywna; }
    void SetAktywna(bool AValue);
    // The rule's class; setting another frees the rule and makes a new one
    // (none for an empty name). An unknown name raises the package manager's error.
    QString DrukInfoClassName() const;
    void SetDrukInfoClassName(const QString& AValue);
    TClass DrukInfoClass() const { return FDrukInfoClass; }
    void SetDrukInfoClass(TClass AValue);
    TCustomRubrykaDrukInfo* DrukInfo() const { return FDrukInfo.get(); }
    // Switches to the given rule's class and copies its properties.
    void SetDrukInfo(TCustomRubrykaDrukInfo* AValue);
    const QString& RubrykaId() const { return FRubrykaId; }
    void SetRubrykaId(const QString& AValue);
    QString DisplayName() const override;
    // The rule's answer; False without a rule.
    bool Drukuj(int AEgzemplarz) const { return FDrukInfo && FDrukInfo->Drukuj(AEgzemplarz); }

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    bool FAktywna = true;
    TClass FDrukInfoClass = nullptr;
    std::unique_ptr<TCustomRubrykaDrukInfo> FDrukInfo;
    QString FRubrykaId;
};

class TRubrykaDrukInfoColl : public THbCollectionGeneric<TRubrykaDrukInfoItem> {
    HB_CLASS(TRubrykaDrukInfoColl, THbCollectionGeneric<TRubrykaDrukInfoItem>)
public:
    explicit TRubrykaDrukInfoColl(TPersistent* AOwner = nullptr) : THbCollectionGeneric<TRubrykaDrukInfoItem>(AOwner) {}
    // The first active item of the rubric (ignoring case) decides; True when none.
    bool Drukuj(const QString& ARubrykaId, int AEgzemplarz) const;
};

class TRubrykaDrukInfo : public THbInterfacedPersistent, public virtual IQDRubrykaDrukInfo {
    HB_CLASS(TRubrykaDrukInfo, THbInterfacedPersistent)
public:
    TRubrykaDrukInfo();
    ~TRubrykaDrukInfo() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return THbInterfacedPersistent::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return THbInterfacedPersistent::_AddRef(); }
    int32_t _Release() override { return THbInterfacedPersistent::_Release(); }

    TRubrykaDrukInfoColl* DrukInfoColl() const { return FDrukInfoColl.get(); }
    bool Drukuj(const QString& ARubrykaId, int AEgzemplarz) override;

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    std::unique_ptr<TRubrykaDrukInfoColl> FDrukInfoColl;
};

// The classes by name, the class list "QD_RUBRYKA_DRUK_INFO_LIST_ID" and,
// when a repository registry is registered, the repository kind "Druk" with
// the class captioned "Druk rubryk - info". Idempotent.
void RegisterDrukRubrykTypes();
void UnregisterDrukRubrykTypes();
