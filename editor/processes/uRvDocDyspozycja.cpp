/*
 * Adds dispatch-note behaviour to the general import: a condition, a generation iterator and a
 * mask selector. The condition fetches the options from the run's data in Prepare, answers from
 * them in Check and lets them go in UnPrepare, so the calls must come in that order. The iterator
 * decides which document the generated lines go into, and the selector takes its mask from the
 * program parameters. Registration offers the three in the selection lists of their families, and
 * unregistering withdraws them in reverse order.
 */
#include "editor/processes/uRvDocDyspozycja.h"
#include "editor/model/uRvDokSkoroszyt.h"
#include "editor/model/uRvParametry.h"
#include "framework/HbClassLists.h"

void TRvDokWarunekDyspozycjaGenerowanieWgTowarow::Prepare(const IPtr<IInterface>& ACustomData)
{
    // The second argument makes missing options an error here, before any position is checked.
    FOpcje = CustomDataSupports<IDyspozycjaGenerowanieOpcje>(ACustomData.get(), true);
}

bool TRvDokWarunekDyspozycjaGenerowanieWgTowarow::Check(int APozycja)
{
    (void)APozycja;
    // False before Prepare and after UnPrepare, when no options are held. The flag is read at each
    // call, so the same answer holds for all positions only while the options stay unchanged.
    return FOpcje && FOpcje->GetGrupujWgTowarow();
}

void TRvDokDyspozycjaIteratorGenerowania::PrzygotujDokument()
{
    // The inherited preparation goes first, and the index tested below is the one it leaves. When
    // appending with index 3, a further document is started; with index 0, or when not appending,
    // the current document is cleared instead.
    TRvDokIteratorImportuPozycjeGrupy::PrzygotujDokument();
    if (ImportAppend() && FInfo->GetIndeks() > 0) {
        NextDocument();
    } else if (TRvDokDane* d = CurrentDoc()) {
        d->Clear();
    }
    // Both branches end in an empty document, so counting restarts at 0. CurrentDoc is asked again
    // because NextDocument may have changed it.
    FInfo->SetIndeks(0);
    FInfo->SetDane(CurrentDoc());
}

int TRvDokDyspozycjaWagonyGrupowanie::GetMaskaIndeks(IDocumentProcessIteration* AIteracja)
{
    (void)AIteracja;
    // Read at each call, so a changed program setting applies from the next line on. The iteration
    // plays no part in the choice.
    const TParametryProgramu* p = RvParametryProgramu();
    return p ? p->DyspozycjaGrupowanie() : 0;
}

void RegisterRvDocDyspozycjaTypes()
{
    ClassRegistrar<TRvDokDyspozycjaGenerowanieOpcje>();
    ClassRegistrar<TRvDokWarunekDyspozycjaGenerowanieWgTowarow>();
    {
        using T = TRvDokDyspozycjaIteratorGenerowania;
        ClassRegistrar<T>()
            .Property<bool>("DokumentCzysc", &T::DokumentCzysc, &T::SetDokumentCzysc)
            .Default(true)
            .Property<int32_t>("Id", &T::Id, &T::SetId)
            .Property<QString>("WarunekClassName", &T::WarunekClassName, &T::SetWarunekClassName)
            .Property<TRvDokProcesWarunek*>("Warunek", &T::Warunek, &T::SetWarunek)
            .Property<QString>("WarunekNowyDokumentClassName", &T::WarunekNowyDokumentClassName,
                               &T::SetWarunekNowyDokumentClassName)
            .Property<TRvDokProcesWarunek*>("WarunekNowyDokument", &T::WarunekNowyDokument,
                                            &T::SetWarunekNowyDokument);
    }
    // The texts given here are the entries' descriptions in the selection lists; the first
    // argument decides which list a class is offered in.
    RegisterSelectedClass(RV_DOK_ITERATORY_IMPORTU_LIST_ID, TRvDokDyspozycjaIteratorGenerowania::StaticClass(),
                          QStringLiteral("Import => pola grupy od nowego dokumentu"));
    RegisterSelectedClass(RV_DOK_PROCESY_WARUNKI_LIST_ID, TRvDokWarunekDyspozycjaGenerowanieWgTowarow::StaticClass(),
                          QStringLiteral("Generowanie - dyspozycja - grupuj wg towarów"));
    ClassRegistrar<TRvDokDyspozycjaWagonyGrupowanie>();
    RegisterSelectedClass(RV_DOK_SELEKTORY_MASEK_LIST_ID, TRvDokDyspozycjaWagonyGrupowanie::StaticClass(), QString());
}

void UnregisterRvDocDyspozycjaTypes()
{
    UnRegisterSelectedClass(RV_DOK_SELEKTORY_MASEK_LIST_ID, TRvDokDyspozycjaWagonyGrupowanie::StaticClass());
    UnRegisterSelectedClass(RV_DOK_PROCESY_WARUNKI_LIST_ID, TRvDokWarunekDyspozycjaGenerowanieWgTowarow::StaticClass());
    UnRegisterSelectedClass(RV_DOK_ITERATORY_IMPORTU_LIST_ID, TRvDokDyspozycjaIteratorGenerowania::StaticClass());
}
