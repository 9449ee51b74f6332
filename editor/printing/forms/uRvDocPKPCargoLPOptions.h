#pragma once
// The LP annex 2002 option "convert old annexes" (bit 0 of the import word
// of its appearance section) and the recognition item that opens an old
// "LP_ZAL" file as "LP_ZAL2002" while the option is on.
//
// Ownership: the options object reads the program parameters, which outlive
// it, each time it is asked.

#include "editor/model/uRvDocOperations.h"
#include "framework/HbBoundObject.h"

class TParametryProgramu;

struct IRvDocPKPCargoLPAnnex2002Options : virtual IInterface {
    HB_INTERFACE_NAMED(IRvDocPKPCargoLPAnnex2002Options)
    virtual bool GetKonwertujStary() = 0;
};

class TRvDocPKPCargoLPAnnex2002Options : public TInterfacedObject, public virtual IRvDocPKPCargoLPAnnex2002Options {
    HB_CLASS(TRvDocPKPCargoLPAnnex2002Options, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TRvDocPKPCargoLPAnnex2002Options(const TParametryProgramu* AOpcje) : FOpcje(AOpcje) {}
    bool GetKonwertujStary() override;

private:
    const TParametryProgramu* FOpcje;
};

class TRvDocPKPCargoLPAnnex2002RecognizeItem : public TInterfacedObject, public virtual IDocumentRecognizeConverter {
    HB_CLASS(TRvDocPKPCargoLPAnnex2002RecognizeItem, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    void DocumentIdPrepare(TDocumentRecognizeInfo& AInfo) override;
    // From the service locator on first use.
    IPtr<IRvDocPKPCargoLPAnnex2002Options> Options();

private:
    IPtr<IRvDocPKPCargoLPAnnex2002Options> FOptions;
};
