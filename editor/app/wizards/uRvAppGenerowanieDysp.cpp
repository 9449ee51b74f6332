/*
 * Runs the wizard that generates a dispatch disposition from wagon rows. Execute fills an options
 * object, adds a grouping-options object to the process data when that data is a container, and
 * runs the dialog, whose Zbierz copies the controls back into the options. The run callback then
 * sorts the wagon table if grouping is ticked and calls Generuj, which passes the same flag to the
 * generation through the process data. Dialog and callbacks share that one options object, so it
 * has to outlive both.
 */
#include "editor/app/wizards/uRvAppGenerowanieDysp.h"

#include "editor/model/uRvDocOperations.h"
#include "editor/model/HbAppOptionsRegistry.h"
#include "editor/processes/uRvAppBase.h"
#include "editor/processes/uRvAppDataSetProcesses.h"
#include "editor/processes/uRvDocDyspozycja.h"
#include "framework/HbClassLists.h"
#include "framework/HbExcept.h"
#include "framework/data/HbDataSetUtils.h"
#include "platform/db/MemTable.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"
#include "textui/Controls.h"
#include "textui/DialogBuild.h"

#include <memory>

using namespace tv;

// PrzypiszOpcje carries the options the wizards have in common. A flag added to this class must be
// copied here too, or a copy keeps its initial true where the source holds false.
void TRvKreatorGenerowaniaDyspOpcje::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvKreatorGenerowaniaDyspOpcje*>(ADest)) {
        PrzypiszOpcje(*d);
        d->FDokumentGenerujZestawienie = FDokumentGenerujZestawienie;
        d->FDokumentGrupujWgTowarow = FDokumentGrupujWgTowarow;
        return;
    }
    THbPersistent::AssignTo(ADest);
}

// Only the reading order changes, no row does: (Id 1, item B), (Id 2, item A), (Id 3, item B) is
// then read as Id 2, 1, 3. A null pointer fails the cast and is ignored.
void RvDyspGrupujWagony(TDataSet* AWagony)
{
    if (auto* t = dynamic_cast<TMemTable*>(AWagony))
        t->SetIndexFieldNames(RvDyspIndeksGrupowania);
}

namespace {

class TKreatorDyspDialog : public TRvKreatorGenerowaniaDialog {
public:
    TKreatorDyspDialog(TRvKreatorGenerowaniaDyspOpcje& AOpcje, const IPtr<IInterface>& ADane)
        : TRvKreatorGenerowaniaDialog(22, QStringLiteral("Generowanie Dyspozycji wysyłkowej"), RvDyspWidokWagony,
                                      RvDyspWidokPola, AOpcje.Wagony(), ADane),
          FOpcje(AOpcje)
    {
        // The order of the items fixes the bits of Value: grouping 1, summary 2, show 4. Grouping
        // and show without the summary give 5, and Zbierz tests the same bits.
        FOpcjeGen = new TCheckBoxes(
            R(3, 14, 45, 17),
            NewSItem(QStringLiteral("Grupuj według towarów"),
                     NewSItem(QStringLiteral("Generuj zestawienie"),
                              NewSItem(QStringLiteral("Wyświetl dokument po generowaniu"), nullptr))));
        Na(2, FOpcjeGen);
        PokazWybor(AOpcje.Wybor());
        FOpcjeGen->Value = (AOpcje.DokumentGrupujWgTowarow() ? 1 : 0) | (AOpcje.DokumentGenerujZestawienie() ? 2 : 0)
                           | (AOpcje.DokumentWyswietl() ? 4 : 0);
        Zakoncz();
    }

protected:
    // The refused kind is a constant here, whatever DokumentId the options hold.
    void SprawdzPlik(const QString& AFile) override
    {
        if (RvKreatorRodzajPliku(AFile).compare(QStringLiteral("Dyspozycja"), Qt::CaseInsensitive) == 0)
            throw HbException(Format(QStringLiteral("Plik: %s nie może zostać użyty do generowania."), {Variant(AFile)}));
    }

    void Zbierz() override
    {
        FOpcje.UstawWybor(Wybor());
        FOpcje.SetDokumentGrupujWgTowarow(FOpcjeGen->Value & 1);
        FOpcje.SetDokumentGenerujZestawienie(FOpcjeGen->Value & 2);
        FOpcje.SetDokumentWyswietl(FOpcjeGen->Value & 4);
    }

private:
    // Not owned: Execute keeps the options alive until UruchomKreator returns.
    TRvKreatorGenerowaniaDyspOpcje& FOpcje;
    TCheckBoxes* FOpcjeGen = nullptr;
};

}  // namespace

std::function<uint32_t(TView*)>& TRvProcesKreatorGenerowanieDysp::Uruchom()
{
    static std::function<uint32_t(TView*)> f = RvKreatorWykonajNaPulpicie;
    return f;
}

// The lambda holds local variables by reference, so RvKreatorGeneruj has to call it before
// returning. If the data offers no IDyspozycjaGenerowanieOpcje, the flag is simply not passed on.
void TRvProcesKreatorGenerowanieDysp::Generuj(TRvKreatorGenerowaniaDyspOpcje& AOpcje)
{
    const IPtr<IInterface> dane = GetCustomData();
    RvKreatorGeneruj(dane, AOpcje, [&] {
        if (IPtr<IDyspozycjaGenerowanieOpcje> g; CustomDataSupports<IDyspozycjaGenerowanieOpcje>(dane, &g) && g)
            g->SetGrupujWgTowarow(AOpcje.DokumentGrupujWgTowarow());
    });
}

void TRvProcesKreatorGenerowanieDysp::Execute()
{
    const IPtr<IInterface> dane = GetCustomData();
    auto opcje = std::make_unique<TRvKreatorGenerowaniaDyspOpcje>();
    PrzygotujOpcje(*opcje, RvDyspOpcjeSciezka);
    opcje->DokumentGeneruj = [this, o = opcje.get()] { Generuj(*o); };
    // the generation's grouping condition reads its options from the data
    if (IPtr<IHbInterfaceContainer> c; Supports<IHbInterfaceContainer>(dane, &c) && c) {
        IPtr<IDyspozycjaGenerowanieOpcje> g = ServiceLocator::TryGetService<IDyspozycjaGenerowanieOpcje>();
        if (!g)
            g = IPtr<IDyspozycjaGenerowanieOpcje>(new TRvDokDyspozycjaGenerowanieOpcje);
        c->Add(IPtr<IInterface>(static_cast<IInterface*>(g.get())));
    }
    auto* d = new TKreatorDyspDialog(*opcje, dane);
    // The rows are sorted first so that the generation meets them already grouped.
    d->PoWykonaj = [o = opcje.get()] {
        if (o->DokumentGrupujWgTowarow())
            RvDyspGrupujWagony(o->Wagony());
        o->DokumentGeneruj();
    };
    UruchomKreator(d, *opcje, RvDyspOpcjeSciezka, Uruchom());
}

void RegisterRvAppGenerowanieDysp()
{
    using O = TRvKreatorGenerowaniaDyspOpcje;
    // A declared default has to equal the value a new object starts with: the serialiser leaves
    // out a value equal to its default, so for the two flags below true is not written and false
    // is.
    ClassRegistrar<O>()
        .Property<QString>(QStringLiteral("DokumentId"), &O::DokumentId, &O::SetDokumentId)
        .Default(Variant(QStringLiteral("Dyspozycja")))
        .Property<QString>(QStringLiteral("DokumentNazwaPliku"), &O::DokumentNazwaPliku, &O::SetDokumentNazwaPliku)
        .Property<QString>(QStringLiteral("DokumentPolaImportu"), &O::DokumentPolaImportuText, &O::SetDokumentPolaImportuText)
        .Property<uint8_t>(QStringLiteral("DokumentTrybWpisywania"), &O::DokumentTrybWpisywania, &O::SetDokumentTrybWpisywania)
        .Property<bool>(QStringLiteral("DokumentWyswietl"), &O::DokumentWyswietl, &O::SetDokumentWyswietl)
        .Default(Variant(true))
        .Property<int>(QStringLiteral("DokumentZrodlo"), &O::DokumentZrodlo, &O::SetDokumentZrodlo)
        .Property<bool>(QStringLiteral("DokumentGenerujZestawienie"), &O::DokumentGenerujZestawienie,
                        &O::SetDokumentGenerujZestawienie)
        .Default(Variant(true))
        .Property<bool>(QStringLiteral("DokumentGrupujWgTowarow"), &O::DokumentGrupujWgTowarow,
                        &O::SetDokumentGrupujWgTowarow)
        .Default(Variant(true));
    ClassRegistrar<TRvProcesKreatorGenerowanieDysp>();
    RegisterKind(RvKindProcesy, RvKindProcesy);
    RegisterKindClass(RvKindProcesy, TRvProcesKreatorGenerowanieDysp::StaticClass(),
                      QStringLiteral("Kreator generowania dyspozycji wysyłkowych"));
    RegisterSelectedClass(RV_PROCESY_LIST_ID, TRvProcesKreatorGenerowanieDysp::StaticClass(),
                          QStringLiteral("Kreator generowania dyspozycji wysyłkowych"));
}

void UnregisterRvAppGenerowanieDysp()
{
    // The class registration and the kind itself stay; the other wizards register under the same
    // kind.
    UnregisterKindClass(RvKindProcesy, TRvProcesKreatorGenerowanieDysp::StaticClass(), false);
    UnRegisterSelectedClass(RV_PROCESY_LIST_ID, TRvProcesKreatorGenerowanieDysp::StaticClass());
}
