#pragma once
// Mask selectors: given one step of a field walk, the number of the edit
// mask its table line should show. Concrete selectors register themselves
// in the class list below; the mask setter that uses one owns it.

#include "editor/model/uRvDocIntf.h"
#include "framework/HbClasses.h"

inline const QString RV_DOK_SELEKTORY_MASEK_LIST_ID = QStringLiteral("RV_DOK_SELEKTORY_MASEK_LIST_ID");

class TCustomRvDokSelektorMasek : public THbOwnedPersistent {
    HB_CLASS(TCustomRvDokSelektorMasek, THbOwnedPersistent)
public:
    virtual int GetMaskaIndeks(IDocumentProcessIteration* AIteracja) = 0;
    IPtr<IInterface> CustomData() const { return FCustomData; }
    void SetCustomData(const IPtr<IInterface>& AValue) { FCustomData = AValue; }

protected:
    // Selectors of any class take the custom data; subclasses add their own.
    void AssignTo(TPersistent* ADest) const override;

private:
    IPtr<IInterface> FCustomData;
};

// Creates the class list (and the abstract base's class record).
void RegisterRvDocSelektorMasekTypes();
void UnregisterRvDocSelektorMasekTypes();
