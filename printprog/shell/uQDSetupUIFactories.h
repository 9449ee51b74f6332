#pragma once
// The settings pages the dialog asks the container for, one factory class
// per "Setup.Form.<name>" key, and the page forms several of them share.
//
// Ownership: a factory is made per resolution and holds nothing; a page it
// produces is a child of the owner it was given, and a page whose making
// fails is freed before the error goes on.

#include "printprog/shell/uQDOpcjeUIIntf.h"
#include <QString>
#include <QWidget>

inline constexpr const char* SQDSumWagonsCaption = "Podsumowanie ilości wagonów";
// The second box of the attachment pages that count axles.
inline constexpr const char* SQDSumAxlesCaption = "Podsumowanie ilości osi wagonów";

// " Opcje wydruku: " with "Drukuj wszystkie kopie formularza" on AFieldName.
class TfOpcjeWszystkieKopie : public QWidget {
public:
    TfOpcjeWszystkieKopie(QWidget* AOwner, TDataSet* AOpcje, const QString& AFieldName);
    static TfOpcjeWszystkieKopie* CreateForm(QWidget* AOwner, TDataSet* AOpcje, const QString& AFieldName);
};

// " Podsumowanie: " tara, count, net and gross of the option object
// APrefix; AAxles counts axles ("SumaOsie") instead of wagons.
class TfOpcjeListySumy4 : public QWidget {
public:
    TfOpcjeListySumy4(QWidget* AOwner, TDataSet* AOpcje, const QString& APrefix, bool AAxles);
};

// "Drukuj wszystkie egzemplarze formularza" and the four sums.
class TfOpcjeListEgzemplarzeSumy : public QWidget {
public:
    TfOpcjeListEgzemplarzeSumy(QWidget* AOwner, TDataSet* AOpcje, const QString& APrefix);
};

// The CIECH attachment's five boxes on the option object APrefix (also
// EccoRail's).
class TfOpcjeCIECHZalacznik : public QWidget {
public:
    TfOpcjeCIECHZalacznik(QWidget* AOwner, TDataSet* AOpcje, const QString& APrefix);
};

// The factories' common part: Produce frees what a failing Make left in
// the owner.
class TQDOptionsPageFactoryBase : public TInterfacedObject, public virtual IQDOptionsPageFactory {
    HB_CLASS(TQDOptionsPageFactoryBase, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    QWidget* Produce(QWidget* AOwner, TDataSet* AOpcje) final;

protected:
    virtual QWidget* Make(QWidget* AOwner, TDataSet* AOpcje) = 0;
};

// Registers the 36 page factories under their "Setup.Form.<name>" keys.
void RegisterSetupPageFactories();
