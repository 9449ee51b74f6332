/*
 * Evaluates expressions against the data source found in the custom data, either to write the
 * result into the navigator's current document or to detect that the result has changed. The
 * modifier base fixes the order: Prepare resolves the interfaces, then Modify runs if the process
 * is available. Compiled evaluators are kept between runs and dropped when the expression text
 * changes; the writing process also drops its own when the source changes. The change condition
 * additionally remembers the text of its last result, so its answer depends on the earlier checks.
 */
#include "editor/processes/uRvDocProcesyModyfikacje.h"
#include "editor/model/uRvDokSkoroszyt.h"
#include "framework/HbClassLists.h"
#include "platform/rtl/Format.h"

// A source offered directly wins over one reached through the documents interface. The result may
// be null, and both callers turn that into an exception.
IPtr<IADStanExpressionDataSource> RvExpressionDataSource(const IPtr<IInterface>& ACustomData)
{
    IPtr<IADStanExpressionDataSource> source;
    if (CustomDataSupports<IADStanExpressionDataSource>(ACustomData, &source))
        return source;
    IPtr<IDocumentExpressionDataSource> documents;
    if (CustomDataSupports<IDocumentExpressionDataSource>(ACustomData, &documents))
        Supports<IADStanExpressionDataSource>(documents->GetExpressionDataSource().get(), &source);
    return source;
}

// ---------------------------------------------------------------- modifier

void TRvDokProcesModyfikator::Execute()
{
    Prepare();
    if (Available())
        Modify();
}

void TRvDokProcesModyfikator::Prepare()
{
    // Cleared first so that a failed lookup does not leave the list data of an earlier run in
    // place.
    FProcessData = nullptr;
    if (!CustomDataSupports<IDocumentsListProcessData>(GetCustomData(), &FProcessData))
        throw Exception(QStringLiteral("Struktura danych nie obsługuje interfejsu: IDocumentsListProcessData"));
}

// ---------------------------------------------------------------- expression => document

TRvDokProcesDaneZWyrazenia::TRvDokProcesDaneZWyrazenia() : FWynik(new TRvDokProcesPoleWynik)
{
    FWynik->SetOwner(this);
}

TRvDokProcesDaneZWyrazenia::~TRvDokProcesDaneZWyrazenia()
{
    delete FWynik;
}

void TRvDokProcesDaneZWyrazenia::SetWyrazenie(const QString& AValue)
{
    if (AValue == FWyrazenie)
        return;
    // The evaluator was compiled from the old text; Modify compiles again when it finds none.
    // Setting an equal text keeps the compiled one.
    FWyrazenie = AValue;
    FEvaluator = nullptr;
}

void TRvDokProcesDaneZWyrazenia::SetWynik(TRvDokProcesPoleWynik* AValue)
{
    if (AValue && AValue != FWynik)
        FWynik->Assign(AValue);
}

void TRvDokProcesDaneZWyrazenia::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokProcesDaneZWyrazenia*>(ADest)) {
        // The calculator is assigned with the target as owner, and the result reference is copied
        // by content, so the two processes share neither.
        d->FIndeks.Assign(FIndeks.Get(), d);
        d->FWynik->Assign(FWynik);
        // Going through the setter makes the target drop an evaluator compiled from a different
        // text.
        d->SetWyrazenie(FWyrazenie);
        d->FWyrazenieWynikRodzaj = FWyrazenieWynikRodzaj;
        return;
    }
    TRvDokProcesModyfikator::AssignTo(ADest);
}

// Runs on every Execute, before Modify, and refreshes whatever depends on the custom data. The
// base goes first because it sets FProcessData, which Modify dereferences unchecked.
void TRvDokProcesDaneZWyrazenia::Prepare()
{
    TRvDokProcesModyfikator::Prepare();
    IPtr<IADStanExpressionDataSource> source = RvExpressionDataSource(GetCustomData());
    if (!source)
        throw Exception(QStringLiteral("Struktura danych nie obsługuje interfejsu: IADStanExpressionDataSource"));
    // An evaluator is bound to the source it was compiled for, so another source object forces a
    // new compilation, while the same one lets repeated runs reuse it.
    if (source.get() != FSource.get()) {
        FSource = source;
        FEvaluator = nullptr;
    }
    FWynik->SetCustomData(GetCustomData());
    if (FIndeks)
        FIndeks->Prepare(GetCustomData());
    if (FWarunek)
        FWarunek->Prepare(GetCustomData());
}

void TRvDokProcesDaneZWyrazenia::Modify()
{
    // One index serves both the condition and the write; without a calculator it is 0.
    const int index = FIndeks ? FIndeks->GetIndeks() : 0;
    // Tested before compiling and evaluating, so a refused run does not touch the expression.
    if (FWarunek && !FWarunek->Check(index))
        return;
    if (!FEvaluator)
        FEvaluator = CreateExpressionParser()->Prepare(FSource, FWyrazenie, {}, {poDefaultExpr}, QString());
    // Evaluated before the document is looked up, so an error in the expression surfaces even when
    // there is no current document; a missing document then just ends the run.
    const Variant value = FEvaluator->Evaluate();
    TRvDokSkoroszytNawigator* navigator = FProcessData->GetNavigator();
    TRvDokDane* doc = navigator ? navigator->GetDokument() : nullptr;
    if (!doc)
        return;
    switch (FWyrazenieWynikRodzaj) {
    case wwrString:
        FWynik->SetAsString(*doc, value.ToString(), index);
        break;
    case wwrInteger:
        // The index comes before the value here and in the currency call, but after it in the
        // string call. Index and value are both numbers here, so check their order when editing.
        FWynik->SetAsInteger(*doc, index, value.ToInt());
        break;
    case wwrCurrency:
        // An empty result is written as zero instead of being converted.
        FWynik->SetAsCurrency(*doc, index, Currency::FromDouble(value.IsClear() ? 0.0 : value.ToDouble()));
        break;
    }
}

// ---------------------------------------------------------------- change condition

void TRvDokProcesWarunekWyrazenieZmianaWartosci::SetWyrazenie(const QString& AValue)
{
    if (AValue == FWyrazenie)
        return;
    FWyrazenie = AValue;
    // Without the evaluator the next Prepare compiles the new text and starts a new baseline, so
    // results of two different expressions are not compared.
    UnPrepare();
}

void TRvDokProcesWarunekWyrazenieZmianaWartosci::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokProcesWarunekWyrazenieZmianaWartosci*>(ADest)) {
        d->SetWyrazenie(FWyrazenie);
        return;
    }
    TRvDokProcesWarunek::AssignTo(ADest);
}

void TRvDokProcesWarunekWyrazenieZmianaWartosci::Prepare(const IPtr<IInterface>& ACustomData)
{
    TRvDokProcesWarunek::Prepare(ACustomData);
    // An already prepared condition keeps its evaluator and its remembered value.
    // TRvDokProcesDaneZWyrazenia prepares its condition on each run, and without this return every
    // check would count as the first and answer false.
    if (FEvaluator)
        return;
    IPtr<IADStanExpressionDataSource> source = RvExpressionDataSource(ACustomData);
    if (!source)
        RaiseMultiDataNotSupported(IADStanExpressionDataSource::IID);
    FEvaluator = CreateExpressionParser()->Prepare(source, FWyrazenie, {}, {poDefaultExpr}, QString());
    // Set after compiling, so the next Check only records a value. A separate flag is needed
    // because an empty text can be a real result.
    FInitValue = true;
}

// Compares texts, not typed values, and ignores the position. Results A, A, B, B checked in turn
// give false, false, true, false: the first is recorded, and the third differs from the second.
bool TRvDokProcesWarunekWyrazenieZmianaWartosci::Check(int APozycja)
{
    (void)APozycja;
    if (!FEvaluator)
        return false;
    const QString text = FEvaluator->Evaluate().ToString();
    if (FInitValue) {
        FLastValue = text;
        FInitValue = false;
        return false;
    }
    const bool changed = text != FLastValue;
    // Stored on every check, so the next comparison is with the latest value and one change is
    // reported once.
    FLastValue = text;
    return changed;
}

void TRvDokProcesWarunekWyrazenieZmianaWartosci::UnPrepare()
{
    TRvDokProcesWarunek::UnPrepare();
    // FLastValue stays readable through LastValue, but the next successful Prepare sets
    // FInitValue, so it is not compared again.
    FEvaluator = nullptr;
}

// ---------------------------------------------------------------- registration

void RegisterRvDocProcesyModyfikacjeTypes()
{
    // The names must follow the declaration order of the enum, string, integer, currency.
    RegisterEnumType<TRvWyrazenieWynikRodzaj>(QStringLiteral("TRvWyrazenieWynikRodzaj"),
                                              {QStringLiteral("wwrString"), QStringLiteral("wwrInteger"),
                                               QStringLiteral("wwrCurrency")});
    using P = TRvDokProcesDaneZWyrazenia;
    ClassRegistrar<P>()
        .Property<QString>("Wyrazenie", &P::Wyrazenie, &P::SetWyrazenie)
        .Property<TRvWyrazenieWynikRodzaj>("WyrazenieWynikRodzaj", &P::WyrazenieWynikRodzaj,
                                           &P::SetWyrazenieWynikRodzaj)
        .Default(int(wwrString))
        .Property<TRvDokProcesPoleWynik*>("Wynik", &P::Wynik, &P::SetWynik)
        .Property<QString>("IndeksClassName", &P::IndeksClassName, &P::SetIndeksClassName)
        .Property<TRvDokCustomIndeksKalkulator*>("Indeks", &P::Indeks, &P::SetIndeks)
        .Property<QString>("WarunekClassName", &P::WarunekClassName, &P::SetWarunekClassName)
        .Property<TRvDokProcesWarunek*>("Warunek", &P::Warunek, &P::SetWarunek);
    using W = TRvDokProcesWarunekWyrazenieZmianaWartosci;
    ClassRegistrar<W>().Property<QString>("Wyrazenie", &W::Wyrazenie, &W::SetWyrazenie);
    RegisterSelectedClass(RV_PROCESY_LIST_ID, P::StaticClass(), QStringLiteral("Wyrażenie=>Dokument"));
    RegisterSelectedClass(RV_DOK_PROCESY_WARUNKI_LIST_ID, W::StaticClass(), QStringLiteral("Wyrażenie - zmiana wartości"));
}

// Takes back the two list entries; the enum and property registrations are left in place.
void UnregisterRvDocProcesyModyfikacjeTypes()
{
    UnRegisterSelectedClass(RV_DOK_PROCESY_WARUNKI_LIST_ID, TRvDokProcesWarunekWyrazenieZmianaWartosci::StaticClass());
    UnRegisterSelectedClass(RV_PROCESY_LIST_ID, TRvDokProcesDaneZWyrazenia::StaticClass());
}
