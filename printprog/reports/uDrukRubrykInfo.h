#pragma once
// Whether a rubric of a form prints on a copy: the form's configuration
// object is cloned from the options repository on its first question and
// kept for the program's life (a form without one answers False and is
// looked up again next time). Without an options repository in the program
// every rubric prints.
//
// Ownership: the service keeps its clones by reference; registered as a
// singleton, so every report asks the same one.

#include "printprog/reports/uDrukRubryk.h"

#include <QHash>

struct IQDFormularzDrukInfo : virtual IInterface {
    HB_INTERFACE_NAMED(IQDFormularzDrukInfo)
    virtual bool Drukuj(const QString& AFormularzId, const QString& ARubrykaId, int AEgzemplarz) = 0;
};

class TRubrykiDrukInfo : public TInterfacedObject, public virtual IQDFormularzDrukInfo {
    HB_CLASS(TRubrykiDrukInfo, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    // Errors of the repository other than "not found" pass to the caller; a
    // program without a repository prints every rubric.
    bool Drukuj(const QString& AFormularzId, const QString& ARubrykaId, int AEgzemplarz) override;

private:
    QHash<QString, IPtr<IQDRubrykaDrukInfo>> FInfo;   // key: the form id in lower case
};

// Registers TRubrykiDrukInfo as the singleton IQDFormularzDrukInfo (unless one is registered).
void RegisterRubrykiDrukInfo();
