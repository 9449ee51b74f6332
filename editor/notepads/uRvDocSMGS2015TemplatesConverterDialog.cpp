/*
 * Builds the three-page wizard over the view model's rows, runs it modally and frees it again. The
 * creator process makes the dialog, points both list pages at the view model's one data set, and
 * ties preparing, checking and converting to the view model through callbacks. The ticks belong to
 * the dialog but are lent to the view model for the run, so they must be taken back before the
 * dialog is freed. Registering the row class gives the names and types of the published properties
 * the rows are made of.
 */
#include "editor/notepads/uRvDocSMGS2015TemplatesConverterDialog.h"

#include "editor/notepads/uRvDocSMGS2015TemplatesConverter.h"
#include "framework/HbClassLists.h"
#include "platform/di/Container.h"

#include <mutex>

namespace {

// Where the repository holds no view: the name, and on page 3 its result.
IPtr<TListBoxDataSetData> DomyslnyWidok(bool AWyniki)
{
    // With AWyniki the name column shrinks from 60 to 30, and a space and the Wynik column follow
    // it; without it the name stands alone.
    IPtr<TListBoxDataSetData> w(new TListBoxDataSetData);
    TListBoxColumnItem* c = w->Columns()->Add();
    c->SetExpression(QStringLiteral("Nazwa"));
    c->SetWidth(AWyniki ? 30 : 60);
    if (AWyniki) {
        c->SetSeparator(QStringLiteral(" "));
        w->Columns()->Add()->SetExpression(QStringLiteral("Wynik"));
    }
    return w;
}

}  // namespace

TRvSMGS2015TemplatesConverterCreator::TRvSMGS2015TemplatesConverterCreator()
{
    FStrony.Tytul = QStringLiteral("Konwersja notatników dla listów SMGS");
    FStrony.Naglowek = QStringLiteral("Konwersja danych notatnika listów SMGS");
    FStrony.NaglowekSzerokosc = 53;
    FStrony.PozycjeEtykieta = QStringLiteral("~N~otatniki do konwersji:");
    FStrony.WynikiEtykieta = QStringLiteral("~W~yniki konwersji:");
}

void TRvSMGS2015TemplatesConverterCreator::Execute()
{
    RvKonwersjaKreatorUruchom(FStrony);
}

TRvDocTemplatesConverterCreatorProcess::TRvDocTemplatesConverterCreatorProcess(
    const IPtr<IRvDocTemplatesConverterVM>& AViewModel)
    : FViewModel(AViewModel)
{
}

TRvDocTemplatesConverterCreatorProcess::~TRvDocTemplatesConverterCreatorProcess() = default;

IHbObjectRepository* TRvDocTemplatesConverterCreatorProcess::ObjectRepo()
{
    // The flag is kept apart from the pointer so that a lookup that found no repository is not
    // repeated: both views are asked for in one run.
    if (!FObjectRepoRead) {
        FObjectRepoRead = true;
        FObjectRepo = ServiceLocator::TryGetService<IHbObjectRepository>();
    }
    return FObjectRepo.get();
}

void TRvDocTemplatesConverterCreatorProcess::Execute()
{
    TDataSet* ds = FViewModel->GetDataSet();
    FView = std::make_unique<TRvSMGS2015TemplatesConverterCreator>();
    TRvKonwersjaKreatorStrony& s = FView->Strony();
    s.DataSet = ds;
    // every row ticked; the view model converts the rows ticked here
    s.Zaznaczenia = IPtr<TListBoxCheckedDataSet>(new TListBoxCheckedDataSet(ds));
    s.Zaznaczenia->BookmarkList()->SelectAll();
    FViewModel->SetBookmarks(s.Zaznaczenia->BookmarkList());
    s.Pozycje = RvKonwersjaWidok(RvSMGSKonwersjaWidokPozycje, ds, DomyslnyWidok(false), s.PozycjeEtykieta, ObjectRepo());
    s.Wyniki = RvKonwersjaWidok(RvSMGSKonwersjaWidokWyniki, ds, DomyslnyWidok(true), s.WynikiEtykieta, ObjectRepo());
    // The callbacks hold a plain pointer. It stays valid because FViewModel keeps its reference
    // while the dialog, and with it the callbacks, exists.
    IRvDocTemplatesConverterVM* vm = FViewModel.get();
    s.Przygotuj = [vm] { vm->PreparujDane(); };
    s.Wybrane = [vm] { return vm->SzablonyWybrane(); };
    s.Wykonaj = [vm](const IPtr<IProgress>& APostep) { vm->Konwertuj(APostep); };
    auto release = [this] {
        // the ticks die with the dialog: the view model keeps none of them
        FViewModel->SetBookmarks(nullptr);
        FView.reset();
    };
    // Leaving the wizard arrives here as an exception too, so both ways out must release the
    // dialog; the exception then goes on to the caller.
    try {
        FView->Execute();
    } catch (...) {
        release();
        throw;
    }
    release();
}

void RegisterRvDocTemplatesDataTypes()
{
    static std::once_flag once;
    // A repeated call does nothing, so each property is published once.
    std::call_once(once, [] {
        using D = TRvDocTemplatesData;
        ClassRegistrar<D>()
            .Property<int>(QStringLiteral("Id"), &D::Id, &D::SetId)
            .Property<QString>(QStringLiteral("Nazwa"), &D::Nazwa, &D::SetNazwa)
            .Property<QString>(QStringLiteral("Wynik"), &D::Wynik, &D::SetWynik);
    });
}
