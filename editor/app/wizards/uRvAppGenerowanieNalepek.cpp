/*
 * Generates wagon labels through a wizard and supplies two helper processes that prepare the data
 * for it. The wizard's run callback first writes the date and number from the options into every
 * wagon row and then starts the generation, so a row that fails stops the document from being
 * made. The helper that picks the label kind stores it in the shared process data, where the
 * wizard's Execute reads it; it therefore has to run before the wizard. The gross mass helper
 * leaves a handler on the data set, which works on every later post, including those the wizard
 * makes.
 */
#include "editor/app/wizards/uRvAppGenerowanieNalepek.h"

#include "editor/model/uRvDocOperations.h"
#include "editor/model/uRvDocumentsList.h"
#include "editor/model/HbAppOptionsRegistry.h"
#include "editor/processes/uRvAppBase.h"
#include "editor/processes/uRvAppDataSetProcesses.h"
#include "framework/HbClassLists.h"
#include "framework/HbExcept.h"
#include "framework/data/HbDBUtils.h"
#include "framework/data/HbDataSetUtils.h"
#include "platform/db/DB.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "textui/Controls.h"
#include "textui/DialogBuild.h"
#include "textui/NumInputLine.h"

#include <memory>

using namespace tv;

// The three fields below are this wizard's own; one missing here would leave the destination's
// earlier value in a copy.
void TRvKreatorGenerowaniaR16Opcje::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvKreatorGenerowaniaR16Opcje*>(ADest)) {
        PrzypiszOpcje(*d);
        d->FNumerKierunkowy = FNumerKierunkowy;
        d->FDokumentUstawDate = FDokumentUstawDate;
        d->FDokumentUstawDateDni = FDokumentUstawDateDni;
        return;
    }
    THbPersistent::AssignTo(ADest);
}

namespace {

class TKreatorR16Dialog : public TRvKreatorGenerowaniaDialog {
public:
    TKreatorR16Dialog(TRvKreatorGenerowaniaR16Opcje& AOpcje, const IPtr<IInterface>& ADane)
        : TRvKreatorGenerowaniaDialog(23, QStringLiteral("Generowanie nalepek"), RvR16WidokWagony, RvR16WidokPola,
                                      AOpcje.Wagony(), ADane),
          FOpcje(AOpcje)
    {
        // The limit of 5 goes with the five-character "Numer" column of the wagon table that
        // TRvGenerowanieWagonowDokumentow builds.
        FNumer = new TInputLine(R(42, 7, 50, 8), 5);
        Na(2, FNumer);
        Na(2, new TLabel(R(41, 6, 62, 7), QStringLiteral("~N~umer kierunkowy:"), FNumer));
        FUstawDate = new TCheckBoxes(R(3, 14, 36, 15), NewSItem(QStringLiteral("Ustaw datę nadania nalepki:"), nullptr));
        Na(2, FUstawDate);
        // Negative days are allowed, so a label can be dated up to 99 days back as well as ahead.
        FDni = new TNumInputLine(R(58, 14, 63, 15), 3, -99, 99);
        Na(2, FDni);
        // "ddddd" is the short date of the regional settings; the label shows the day that the
        // number of days is added to.
        const QString dzis = FormatDateTime(QStringLiteral("ddddd"), Date());
        Na(2, new TLabel(R(36, 14, 58, 15), Format(QStringLiteral("%s ~p~lus dni: "), {Variant(dzis)}), FDni));
        FWyswietl = new TCheckBoxes(R(3, 16, 45, 17), NewSItem(QStringLiteral("Wyświetl dokument po generowaniu"), nullptr));
        Na(2, FWyswietl);
        PokazWybor(AOpcje.Wybor());
        // the directional number starts empty whatever was stored
        FUstawDate->Value = AOpcje.DokumentUstawDate() ? 1 : 0;
        FDni->SetValue(AOpcje.DokumentUstawDateDni());
        FWyswietl->Value = AOpcje.DokumentWyswietl() ? 1 : 0;
        Zakoncz();
    }

protected:
    // The kind is taken from the options because Execute may have replaced the stored one. When
    // labels of kind NKCDC are made, an NKCDC file is refused and an R16 file passes.
    void SprawdzPlik(const QString& AFile) override
    {
        // a label is not generated into a label of its own kind
        if (RvKreatorRodzajPliku(AFile).compare(FOpcje.DokumentId(), Qt::CaseInsensitive) == 0)
            throw HbException(
                Format(QStringLiteral("Plik: %s nie może zostać użyty do generowania nalepki."), {Variant(AFile)}));
    }

    // The number is trimmed, so one made of spaces counts as empty and WpiszDoWagonow then leaves
    // the rows' own numbers alone.
    void Zbierz() override
    {
        FOpcje.UstawWybor(Wybor());
        FOpcje.SetDokumentUstawDate(FUstawDate->Value & 1);
        FOpcje.SetDokumentUstawDateDni(FDni->GetValue());
        FOpcje.SetDokumentWyswietl(FWyswietl->Value & 1);
        FOpcje.SetNumerKierunkowy(FNumer->Data.trimmed());
    }

private:
    TRvKreatorGenerowaniaR16Opcje& FOpcje;
    TInputLine* FNumer = nullptr;
    TCheckBoxes* FUstawDate = nullptr;
    TNumInputLine* FDni = nullptr;
    TCheckBoxes* FWyswietl = nullptr;
};

// The dispatch date and the directional number into every row, each row
// posted on its own; a row that cannot be posted stops it all.
void WpiszDoWagonow(TDataSet* AWagony, const TRvKreatorGenerowaniaR16Opcje& AOpcje)
{
    if (!AWagony)
        return;
    // Worked out once, so all rows get the same day even if midnight passes during the loop. The
    // sum counts calendar days: 30 April with 2 days gives 2 May.
    const TDateTime data(Date() + AOpcje.DokumentUstawDateDni());
    const QString numer = AOpcje.NumerKierunkowy();
    for (AWagony->First(); !AWagony->Eof(); AWagony->Next()) {
        // Outside the try, since a row that could not be opened for editing has nothing to cancel.
        AWagony->Edit();
        try {
            TField* pole = AWagony->FieldByName(QStringLiteral("Data"));
            // The two values differ when not given: an unticked date empties the row's "Data",
            // while an empty number leaves "Numer" as it was.
            if (AOpcje.DokumentUstawDate())
                pole->SetAsDateTime(data);
            else
                pole->Clear();
            if (!numer.isEmpty())
                AWagony->FieldByName(QStringLiteral("Numer"))->SetAsString(numer);
            AWagony->Post();
        } catch (...) {
            // Takes the data set out of editing before the error goes on. Rows posted earlier keep
            // their new values; only the current one is undone.
            AWagony->Cancel();
            throw;
        }
    }
    // The loop ends past the last row; the cursor goes back to the first for whoever reads the
    // table next.
    AWagony->First();
}

}  // namespace

// ---------------------------------------------------------------- the wizard

std::function<uint32_t(TView*)>& TRvProcesKreatorGenerowanieNalepek::Uruchom()
{
    // One function for the whole program, handed out by reference: a replacement stays in force
    // for later dialogs until it is assigned again.
    static std::function<uint32_t(TView*)> f = RvKreatorWykonajNaPulpicie;
    return f;
}

void TRvProcesKreatorGenerowanieNalepek::Generuj(TRvKreatorGenerowaniaR16Opcje& AOpcje)
{
    // No extra step is passed, unlike in the other two wizards: the date and number already stand
    // in the rows by now.
    RvKreatorGeneruj(GetCustomData(), AOpcje);
}

void TRvProcesKreatorGenerowanieNalepek::Execute()
{
    const IPtr<IInterface> dane = GetCustomData();
    auto opcje = std::make_unique<TRvKreatorGenerowaniaR16Opcje>();
    // Has to come before the kind is taken from the process data, or the stored options would
    // write over that choice.
    PrzygotujOpcje(*opcje, RvR16OpcjeSciezka);
    // the kind chosen for the source document wins over the stored one
    if (IPtr<IDocumentGenerateOptionsData> o; CustomDataSupports<IDocumentGenerateOptionsData>(dane, &o) && o
                                              && !o->GetId().isEmpty())
        opcje->SetDokumentId(o->GetId());
    opcje->DokumentGeneruj = [this, o = opcje.get()] { Generuj(*o); };
    auto* d = new TKreatorR16Dialog(*opcje, dane);
    // An exception from WpiszDoWagonow leaves the callback before DokumentGeneruj is reached.
    d->PoWykonaj = [o = opcje.get()] {
        WpiszDoWagonow(o->Wagony(), *o);
        o->DokumentGeneruj();
    };
    UruchomKreator(d, *opcje, RvR16OpcjeSciezka, Uruchom());
}

// ---------------------------------------------------------------- the label kind

TRvProcesGenerowanieNalepekWyborDokumentu::TRvProcesGenerowanieNalepekWyborDokumentu()
{
    // Keys are compared exactly: "CIM2006" gives CIT14, while "cim2006" or a kind not listed, such
    // as "R27", gives the default R16.
    FPrzypisania.insert(QStringLiteral("NLCDC"), QStringLiteral("NKCDC"));
    FPrzypisania.insert(QStringLiteral("VVZCDC"), QStringLiteral("NKCDC"));
    FPrzypisania.insert(QStringLiteral("CIM2006"), QStringLiteral("CIT14"));
    FPrzypisania.insert(QStringLiteral("WCIM_2006"), QStringLiteral("CIT14"));
    FPrzypisania.insert(QStringLiteral("WCIM_2000"), QStringLiteral("CIT14"));
}

void TRvProcesGenerowanieNalepekWyborDokumentu::Execute()
{
    const IPtr<IInterface> dane = GetCustomData();
    IPtr<IDocumentsListProcessData> lista;
    if (!CustomDataSupports<IDocumentsListProcessData>(dane, &lista) || !lista)
        RvKreatorBrakInterfejsu(ClassName(), QStringLiteral("IDocumentsListProcessData"));
    IPtr<IDocumentGenerateOptionsData> opcje;
    if (!CustomDataSupports<IDocumentGenerateOptionsData>(dane, &opcje) || !opcje)
        RvKreatorBrakInterfejsu(ClassName(), QStringLiteral("IDocumentGenerateOptionsData"));
    TAbstractDocumentsList* dokumenty = lista->GetDocuments();
    // Without a workbook the lookup finds no key and the default kind is set. The id is written in
    // either case, replacing one that was there before.
    opcje->SetId(Nalepka(dokumenty ? dokumenty->GetDocumentId() : QString()));
}

// ---------------------------------------------------------------- gross mass

void TRvProcesGenerowanieNalepekSumaBrutto::Execute()
{
    IPtr<IHbProcessDataDataSet> dane;
    if (!CustomDataSupports<IHbProcessDataDataSet>(GetCustomData(), &dane) || !dane)
        RvKreatorBrakInterfejsu(ClassName(), QStringLiteral("IHbProcessDataDataSet"));
    TDataSet* ds = dane->GetDataSet();
    if (!ds)
        return;
    // A controller already on the data set is reused, so the handlers it holds go on working; a
    // new one is made only when none of this type is found.
    auto* kontroler = dynamic_cast<THbCustomStandardDataSetControler*>(FindDataSetControler(ds));
    if (!kontroler) {
        // the data set frees the controller it is attached to
        kontroler = new THbStandardDataSetControler;
        kontroler->SetDataSet(ds);
    }
    // Runs inside the post, so the sum is stored together with the row: net 24500 and tare 11200
    // give 35700, whatever stood in "Brutto". Rows posted before the handler was added keep their
    // value until they are posted again.
    kontroler->DataSetEventDelegateAddProc(
        [](TDataSet* d) {
            d->FieldByName(QStringLiteral("Brutto"))
                ->SetAsInteger(d->FieldByName(QStringLiteral("Netto"))->AsInteger()
                               + d->FieldByName(QStringLiteral("Tara"))->AsInteger());
        },
        sdeBeforePost);
}

// ---------------------------------------------------------------- registration

void RegisterRvAppGenerowanieNalepek()
{
    using O = TRvKreatorGenerowaniaR16Opcje;
    // The declared defaults repeat the initial values in the header (date ticked, 1 day); the two
    // have to be changed together, since values equal to a default are not written.
    ClassRegistrar<O>()
        .Property<QString>(QStringLiteral("NumerKierunkowy"), &O::NumerKierunkowy, &O::SetNumerKierunkowy)
        .Property<QString>(QStringLiteral("DokumentId"), &O::DokumentId, &O::SetDokumentId)
        .Default(Variant(QStringLiteral("R16")))
        .Property<QString>(QStringLiteral("DokumentNazwaPliku"), &O::DokumentNazwaPliku, &O::SetDokumentNazwaPliku)
        .Property<QString>(QStringLiteral("DokumentPolaImportu"), &O::DokumentPolaImportuText, &O::SetDokumentPolaImportuText)
        .Property<uint8_t>(QStringLiteral("DokumentTrybWpisywania"), &O::DokumentTrybWpisywania, &O::SetDokumentTrybWpisywania)
        .Property<bool>(QStringLiteral("DokumentWyswietl"), &O::DokumentWyswietl, &O::SetDokumentWyswietl)
        .Default(Variant(true))
        .Property<int>(QStringLiteral("DokumentZrodlo"), &O::DokumentZrodlo, &O::SetDokumentZrodlo)
        .Property<bool>(QStringLiteral("DokumentUstawDate"), &O::DokumentUstawDate, &O::SetDokumentUstawDate)
        .Default(Variant(true))
        .Property<int>(QStringLiteral("DokumentUstawDateDni"), &O::DokumentUstawDateDni, &O::SetDokumentUstawDateDni)
        .Default(Variant(1));
    ClassRegistrar<TRvProcesKreatorGenerowanieNalepek>();
    ClassRegistrar<TRvProcesGenerowanieNalepekWyborDokumentu>();
    ClassRegistrar<TRvProcesGenerowanieNalepekSumaBrutto>();
    RegisterKind(RvKindProcesy, RvKindProcesy);
    RegisterKindClass(RvKindProcesy, TRvProcesKreatorGenerowanieNalepek::StaticClass(),
                      QStringLiteral("Kreator generowania R16"));
    // Only the wizard is listed under the kind above, but all three classes go on the selection
    // list. UnregisterRvAppGenerowanieNalepek repeats these three names, so a class added here
    // belongs there too.
    for (TClass c : {TRvProcesKreatorGenerowanieNalepek::StaticClass(),
                     TRvProcesGenerowanieNalepekWyborDokumentu::StaticClass(),
                     TRvProcesGenerowanieNalepekSumaBrutto::StaticClass()})
        RegisterSelectedClass(RV_PROCESY_LIST_ID, c, QString());
}

void UnregisterRvAppGenerowanieNalepek()
{
    UnregisterKindClass(RvKindProcesy, TRvProcesKreatorGenerowanieNalepek::StaticClass(), false);
    for (TClass c : {TRvProcesKreatorGenerowanieNalepek::StaticClass(),
                     TRvProcesGenerowanieNalepekWyborDokumentu::StaticClass(),
                     TRvProcesGenerowanieNalepekSumaBrutto::StaticClass()})
        UnRegisterSelectedClass(RV_PROCESY_LIST_ID, c);
}
