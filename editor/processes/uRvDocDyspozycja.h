#pragma once
// The dispatch-note generation's parts of the import machinery: its options
// (group the wagons by goods), the condition that answers that option, and
// the generation iterator that always starts in an empty document.
//
// Ownership: the options object is reference counted (held by the
// generation's data); the condition keeps a reference while prepared.

#include "editor/processes/uRvDocProcesyImport.h"
#include "editor/processes/uRvDocSelektorMasek.h"

struct IDyspozycjaGenerowanieOpcje : virtual IInterface {
    HB_INTERFACE_NAMED(IDyspozycjaGenerowanieOpcje)
    virtual bool GetGrupujWgTowarow() = 0;
    virtual void SetGrupujWgTowarow(bool AValue) = 0;
};

class TRvDokDyspozycjaGenerowanieOpcje : public THbInterfacedPersistent, public virtual IDyspozycjaGenerowanieOpcje {
    HB_CLASS(TRvDokDyspozycjaGenerowanieOpcje, THbInterfacedPersistent)
public:
    RV_INTERFACED_PERSISTENT_METHODS
    bool GetGrupujWgTowarow() override { return FGrupujWgTowarow; }
    void SetGrupujWgTowarow(bool AValue) override { FGrupujWgTowarow = AValue; }

private:
    bool FGrupujWgTowarow = false;
};

// GrupujWgTowarow at every position.
class TRvDokWarunekDyspozycjaGenerowanieWgTowarow : public TRvDokProcesWarunek {
    HB_CLASS(TRvDokWarunekDyspozycjaGenerowanieWgTowarow, TRvDokProcesWarunek)
public:
    // "Interfejs nie obsługuje interfejsu: %s w trybie MultiData." without
    // the options.
    void Prepare(const IPtr<IInterface>& ACustomData) override;
    bool Check(int APozycja) override;
    void UnPrepare() override { FOpcje = nullptr; }

private:
    IPtr<IDyspozycjaGenerowanieOpcje> FOpcje;
};

// As the group-lines import, but a last document that holds lines is never
// continued: a new one is started; otherwise the last one is blanked.
class TRvDokDyspozycjaIteratorGenerowania : public TRvDokIteratorImportuPozycjeGrupy {
    HB_CLASS(TRvDokDyspozycjaIteratorGenerowania, TRvDokIteratorImportuPozycjeGrupy)
protected:
    void PrzygotujDokument() override;
};

// The mask of the dispatch note's wagon lines: the number the program
// parameters keep (0 when the program set none).
class TRvDokDyspozycjaWagonyGrupowanie : public TCustomRvDokSelektorMasek {
    HB_CLASS(TRvDokDyspozycjaWagonyGrupowanie, TCustomRvDokSelektorMasek)
public:
    int GetMaskaIndeks(IDocumentProcessIteration* AIteracja) override;
};

void RegisterRvDocDyspozycjaTypes();
void UnregisterRvDocDyspozycjaTypes();
