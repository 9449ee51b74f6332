/*
 * Implements two processes that run under an optional condition, one ending in an exception with a
 * configured message and the other writing a configured value into a document field, plus a value
 * that sums four fields for one wagon. Both processes work on the custom data handed to them and
 * test the condition before acting. Each owns its helper object from construction to destruction,
 * and assigning copies that helper instead of sharing it. The registration at the end publishes
 * properties and puts the classes on the selection lists.
 */
#include "editor/processes/uRvDocProcesyMale.h"

#include "editor/model/uRvDokDane.h"
#include "editor/processes/uRvDocProcesy.h"
#include "framework/HbClassLists.h"
#include "framework/HbExcept.h"
#include "platform/rtl/Format.h"

// ---------------------------------------------------------------- message

void TRvGeneratorWyjatkuKomunikat::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvGeneratorWyjatkuKomunikat*>(ADest)) {
        d->FKomunikat = FKomunikat;
        return;
    }
    TRvGeneratorWyjatku::AssignTo(ADest);
}

void TRvGeneratorWyjatkuKomunikat::Generuj()
{
    throw HbException(FKomunikat);
}

// Starts with a message generator, and SetWyjatek ignores null, so FWyjatek is set for the whole
// life of the process and Execute can use it unchecked.
TRvProcesGenerujWyjatek::TRvProcesGenerujWyjatek() : FWyjatek(new TRvGeneratorWyjatkuKomunikat)
{
    FWyjatek->SetOwner(this);
}

TRvProcesGenerujWyjatek::~TRvProcesGenerujWyjatek()
{
    delete FWyjatek;
}

void TRvProcesGenerujWyjatek::SetWyjatek(TRvGeneratorWyjatku* AValue)
{
    // The same pointer must be ignored too, because the current generator is deleted further down.
    if (!AValue || AValue == FWyjatek)
        return;
    // The copy is created from the run-time class of the argument, so a derived generator keeps
    // its own type and its own AssignTo.
    auto* copy = dynamic_cast<TRvGeneratorWyjatku*>(AValue->ClassType()->Create());
    if (!copy)
        return;
    copy->Assign(AValue);
    copy->SetOwner(this);
    // The old generator goes only after the copy is filled, so an exception from Assign leaves
    // FWyjatek pointing at a live object.
    delete FWyjatek;
    FWyjatek = copy;
}

void TRvProcesGenerujWyjatek::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvProcesGenerujWyjatek*>(ADest)) {
        TRvDokProcesWarunkowy::AssignTo(ADest);
        // SetWyjatek clones the generator, so source and target never delete the same object.
        d->SetWyjatek(FWyjatek);
        return;
    }
    TRvDokProcesWarunkowy::AssignTo(ADest);
}

void TRvProcesGenerujWyjatek::SetCustomData(const IPtr<IInterface>& ACustomData)
{
    TRvDokProcesWarunkowy::SetCustomData(ACustomData);
    if (Warunek())
        Warunek()->Prepare(ACustomData);
}

void TRvProcesGenerujWyjatek::SetWarunek(TRvDokProcesWarunek* AValue)
{
    TRvDokProcesWarunkowy::SetWarunek(AValue);
    // Covers a condition set after the data; SetCustomData covers the opposite order. Warunek() is
    // read back because the base setter decides which object is kept.
    if (Warunek() && GetCustomData())
        Warunek()->Prepare(GetCustomData());
}

void TRvProcesGenerujWyjatek::Execute()
{
    if (!WarunekCheck())
        return;
    // The generator gets the data just before it runs, so one replaced after SetCustomData still
    // sees the current data.
    FWyjatek->SetCustomData(GetCustomData());
    FWyjatek->Generuj();
}

// ---------------------------------------------------------------- set a field

TRvDokUstawDanePola::TRvDokUstawDanePola() : FPole(new TRvDokProcesPoleWynik)
{
    FPole->SetOwner(this);
}

TRvDokUstawDanePola::~TRvDokUstawDanePola()
{
    delete FPole;
}

void TRvDokUstawDanePola::SetPole(TRvDokProcesPoleWynik* AValue)
{
    // Copies the settings into the owned reference; the caller keeps its object, and null leaves
    // the present settings alone.
    if (AValue && AValue != FPole)
        FPole->Assign(AValue);
}

void TRvDokUstawDanePola::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokUstawDanePola*>(ADest)) {
        TRvDokProcesWarunkowy::AssignTo(ADest);
        d->FPole->Assign(FPole);
        d->FWartosc = FWartosc;
        return;
    }
    TRvDokProcesWarunkowy::AssignTo(ADest);
}

void TRvDokUstawDanePola::Execute()
{
    IPtr<IDocumentData> data = CustomDataSupports<IDocumentData>(GetCustomData().get(), true);
    // Custom data whose document is not a TRvDocDaneBase ends the process silently, with nothing
    // written.
    auto* dane = dynamic_cast<TRvDocDaneBase*>(data.get());
    if (!dane)
        return;
    if (TRvDokProcesWarunek* w = Warunek()) {
        bool ok = false;
        // Prepare stands outside the try, so UnPrepare follows only a Prepare that returned, on
        // the normal path and on the throwing one alike.
        w->Prepare(GetCustomData());
        try {
            ok = w->Check(FPole->Indeks());
        } catch (...) {
            w->UnPrepare();
            throw;
        }
        w->UnPrepare();
        if (!ok)
            return;
    }
    FPole->SetAsString(*dane, FWartosc.ToString(), 0);
}

// ---------------------------------------------------------------- UTI net mass

Variant TRvDokLPZalUTIMasaNettoTowaru::Odczytaj(IDocumentProcessIteration* AIteracja)
{
    constexpr int kGrupa = 1135;
    TRvDokDane* dane = AIteracja->GetDane();
    const TBufElemList* s = dane ? dane->GetStructInfo() : nullptr;
    const int n = AIteracja->GetIndeks();
    int suma = 0;
    // Four consecutive numbers belong to each wagon: n = 1 reads 1 to 4, n = 2 reads 5 to 8, n = 3
    // reads 9 to 12.
    for (int nr = 4 * n - 3; nr <= 4 * n; ++nr) {
        // A missing document or structure gives index 0 and so ends in the same exception as an
        // unknown field, instead of a sum that looks valid.
        const int i = s ? s->IndexOfElem(kGrupa, nr) : 0;
        if (i <= 0)
            throw EFieldNotFound(Format(QStringLiteral("Nie znaleziono pola grupa: %d, nr w grupie: %d"),
                                        {Variant(kGrupa), Variant(nr)}));
        suma += dane->GetIntDef(i, 0);
    }
    return Variant(suma);
}

void RegisterRvDocProcesyMaleTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    using K = TRvGeneratorWyjatkuKomunikat;
    ClassRegistrar<K>().Property<QString>("Komunikat", &K::Komunikat, &K::SetKomunikat);
    using G = TRvProcesGenerujWyjatek;
    ClassRegistrar<G>().Property<TRvGeneratorWyjatku*>("Wyjatek", &G::Wyjatek, &G::SetWyjatek);
    using U = TRvDokUstawDanePola;
    ClassRegistrar<U>()
        .Property<TRvDokProcesPoleWynik*>("Pole", &U::Pole, &U::SetPole)
        .Property<Variant>("Wartosc", &U::Wartosc, &U::SetWartosc);
    ClassRegistrar<TRvDokLPZalUTIMasaNettoTowaru>();
    RegisterSelectedClass(RV_PROCESY_LIST_ID, G::StaticClass(), QStringLiteral("Generuj wyjątek"));
    RegisterSelectedClass(RV_PROCESY_LIST_ID, U::StaticClass(), QStringLiteral("Dokument - ustaw dane pola"));
    RegisterSelectedClass(RV_DOK_WARTOSCI_LIST_ID, TRvDokLPZalUTIMasaNettoTowaru::StaticClass(),
                          QStringLiteral("Załącznik UTI - masa netto towaru wagonu"));
}
