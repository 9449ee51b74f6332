/*
 * Evaluates configurable conditions on documents and combines them into groups and conditional
 * processes. Prepare picks what a condition needs from the run's data, and Check then answers for
 * a position or for an iteration. Field conditions bring both forms together in CheckIn, which
 * finds the document and the field index and leaves the decision to Test. A group passes its data
 * to its items, each of which prepares its condition just before checking it; a group is a
 * condition itself, so groups can be nested. Data that is absent gives a defined answer and not an
 * error.
 */
#include "editor/processes/uRvDocProcesyWarunki.h"
#include "editor/model/HbAppOptionsRegistry.h"
#include "editor/model/uRvDocumentsList.h"
#include "editor/model/uRvDokSkoroszyt.h"
#include "framework/HbClassLists.h"
#include "platform/rtl/Misc.h"

// Gives -1 when nothing supplies an index. The result is not checked against the document list;
// RvCurrentDocument does that.
int RvCurrentDocIndex(IDocumentsListProcessData* AData)
{
    if (!AData)
        return -1;
    // A current field settles the matter, even if its index is negative; the navigator counts only
    // when there is none.
    if (const IDocumentCurrentField* cf = AData->GetDocCurrField())
        return cf->GetCurrentDocIndex();
    if (TRvDokSkoroszytNawigator* n = AData->GetNavigator())
        return n->GetIndeks();
    return -1;
}

TRvDokDane* RvCurrentDocument(IDocumentsListProcessData* AData)
{
    if (!AData)
        return nullptr;
    TAbstractDocumentsList* docs = AData->GetDocuments();
    const int i = RvCurrentDocIndex(AData);
    // With 3 documents the indexes 0 to 2 pass. Anything else, -1 included, gives null, which
    // CheckIn turns into false.
    if (!docs || i < 0 || i >= docs->GetCount())
        return nullptr;
    return docs->GetItems(i);
}

// ---------------------------------------------------------------- field-value conditions

TRvDokProcesWarunekWartoscPola::TRvDokProcesWarunekWartoscPola() : FPole(new TRvDokProcesPole)
{
    // The field description belongs to this condition from here until the destructor deletes it;
    // others only copy into it.
    FPole->SetOwner(this);
}

TRvDokProcesWarunekWartoscPola::~TRvDokProcesWarunekWartoscPola()
{
    delete FPole;
}

// Copies the settings and keeps the FPole object. Null leaves the configured field as it was.
void TRvDokProcesWarunekWartoscPola::SetPole(TRvDokProcesPole* AValue)
{
    if (AValue && AValue != FPole)
        FPole->Assign(AValue);
}

void TRvDokProcesWarunekWartoscPola::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokProcesWarunekWartoscPola*>(ADest)) {
        d->FPole->Assign(FPole);
        // FPole is all this level copies, and a match ends here; the base is called only for other
        // types of destination.
        return;
    }
    TRvDokProcesWarunek::AssignTo(ADest);
}

void TRvDokProcesWarunekWartoscPola::Prepare(const IPtr<IInterface>& ACustomData)
{
    // Cleared first, so that data without this interface leaves null and not the source of an
    // earlier run. Checks by position then answer false.
    FProcessData = nullptr;
    CustomDataSupports<IDocumentsListProcessData>(ACustomData, &FProcessData);
}

// Lets go of the process data and of the last document checked, so nothing from a finished run is
// held.
void TRvDokProcesWarunekWartoscPola::UnPrepare()
{
    FProcessData = nullptr;
    FDane = nullptr;
}

// The common path of both Check forms; it also keeps the document in FDane, null included. Without
// a document the answer is false before Test is reached, so a negated condition is false as well.
bool TRvDokProcesWarunekWartoscPola::CheckIn(TRvDokDane* ADane, int APozycja)
{
    FDane = ADane;
    if (!ADane)
        return false;
    // The position is translated for this very document, so Test receives a field index and not
    // the position.
    return Test(*ADane, FPole->GetFieldIndex(*ADane, APozycja));
}

// Works on the current document of the data given to Prepare, so Prepare has to come first.
bool TRvDokProcesWarunekWartoscPola::Check(int APozycja)
{
    return CheckIn(RvCurrentDocument(FProcessData.get()), APozycja);
}

// The iteration brings its own document and index; the prepared process data is not consulted.
bool TRvDokProcesWarunekWartoscPola::Check(IDocumentProcessIteration* AIteracja)
{
    return CheckIn(AIteracja->GetDane(), AIteracja->GetIndeks());
}

void TRvDokProcesWarunekPoleZawieraDane::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokProcesWarunekPoleZawieraDane*>(ADest))
        d->FNegatyw = FNegatyw;
    // The base runs after a match too, because it copies the field description. Returning early
    // here would lose it.
    TRvDokProcesWarunekWartoscPola::AssignTo(ADest);
}

bool TRvDokProcesWarunekPoleZawieraDane::Test(TRvDokDane& ADane, int AIndex)
{
    // Comparing with FNegatyw reverses the answer when it is set. A field of spaces only counts as
    // empty: false normally, true when negated.
    return !Trim(ADane.GetStr(AIndex)).isEmpty() != FNegatyw;
}

namespace {

// Puts the field's value on the left and the configured one on the right: woWiekszy with 5 holds
// for a field of 6, not for one of 5.
template <class V>
bool Compare(const V& AValue, TRvWarunekOperator AOperator, const V& AWartosc)
{
    switch (AOperator) {
    case woRowny:
        return AValue == AWartosc;
    case woRozny:
        return AValue != AWartosc;
    case woWiekszy:
        return AValue > AWartosc;
    case woWiekszyRowny:
        return AValue >= AWartosc;
    case woMniejszy:
        return AValue < AWartosc;
    case woMniejszyRowny:
        return AValue <= AWartosc;
    }
    // Reached only by an operator value outside the enumerators; such a condition does not hold.
    return false;
}

}  // namespace

void TRvDokProcesWarunekWartoscPolaInt::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokProcesWarunekWartoscPolaInt*>(ADest)) {
        d->FWartosc = FWartosc;
        d->FWarunek = FWarunek;
    }
    // Copies the field description; value and operator were copied above.
    TRvDokProcesWarunekWartoscPola::AssignTo(ADest);
}

bool TRvDokProcesWarunekWartoscPolaInt::Test(TRvDokDane& ADane, int AIndex)
{
    // A field that yields no number counts as 0, so woRowny with 0 holds for it and woWiekszy with
    // 0 does not.
    return Compare(ADane.GetIntDef(AIndex, 0), FWarunek, FWartosc);
}

void TRvDokProcesWarunekWartoscPolaCurr::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokProcesWarunekWartoscPolaCurr*>(ADest)) {
        d->FWartosc = FWartosc;
        d->FWarunek = FWarunek;
    }
    TRvDokProcesWarunekWartoscPola::AssignTo(ADest);
}

bool TRvDokProcesWarunekWartoscPolaCurr::Test(TRvDokDane& ADane, int AIndex)
{
    // The default is a zero amount, so a field without an amount compares like 0 here as well.
    return Compare(ADane.GetCurrDef(AIndex, Currency()), FWarunek, FWartosc);
}

bool TRvDokProcesWarunekCheckBox::Test(TRvDokDane& ADane, int AIndex)
{
    // Any positive number counts as ticked; 0, negative numbers and fields without a number do
    // not.
    return ADane.GetIntDef(AIndex, 0) > 0;
}

void TRvDokProcesWarunekNumerWagonu::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokProcesWarunekNumerWagonu*>(ADest)) {
        d->FMinDigitsCount = FMinDigitsCount;
        d->FNegatyw = FNegatyw;
    }
    TRvDokProcesWarunekWartoscPola::AssignTo(ADest);
}

// Counts only the digits 0 to 9, so separators do not matter: "31 51-5" has 5 digits and meets a
// minimum of 2. FNegatyw then reverses the result.
bool TRvDokProcesWarunekNumerWagonu::Test(TRvDokDane& ADane, int AIndex)
{
    int digits = 0;
    // Counting stops at 12, so that is the highest minimum a field can meet.
    for (QChar c : ADane.GetStr(AIndex))
        if (c >= u'0' && c <= u'9' && ++digits == 12)
            break;
    return (digits >= FMinDigitsCount) != FNegatyw;
}

// ---------------------------------------------------------------- other conditions

void TRvDokProcesWarunekListaWartosci::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokProcesWarunekListaWartosci*>(ADest)) {
        d->FRodzaj = FRodzaj;
        d->FWartosc = FWartosc;
        return;
    }
    TRvDokProcesWarunek::AssignTo(ADest);
}

void TRvDokProcesWarunekListaWartosci::Prepare(const IPtr<IInterface>& ACustomData)
{
    // Each call replaces the list of the run before; Check copes with having none.
    FValues = CustomDataSupports<IValuesList>(ACustomData.get(), true);
}

// The position plays no part. Without a list the value counts as not on it, so lwrNaLiscie gives
// false and any other setting true.
bool TRvDokProcesWarunekListaWartosci::Check(int)
{
    bool on = false;
    if (FValues) {
        const TStringList& values = FValues->GetValues();
        // Whole entries are compared without regard to case and without trimming: "abc" matches
        // "ABC" but not "abc ". The loop ends at the first match.
        for (int i = 0; i < values.Count() && !on; ++i)
            on = values.Strings(i).compare(FWartosc, Qt::CaseInsensitive) == 0;
    }
    return FRodzaj == lwrNaLiscie ? on : !on;
}

void TRvDokProcesWarunekAutoEdycjaTryb::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokProcesWarunekAutoEdycjaTryb*>(ADest)) {
        d->FTrybWymagany = FTrybWymagany;
        return;
    }
    TRvDokProcesWarunek::AssignTo(ADest);
}

void TRvDokProcesWarunekAutoEdycjaTryb::Prepare(const IPtr<IInterface>& ACustomData)
{
    // Cleared first, so options from an earlier run cannot answer for data that has none.
    FOptions = nullptr;
    CustomDataSupports<IDocumentProcessOptions>(ACustomData, &FOptions);
}

bool TRvDokProcesWarunekAutoEdycjaTryb::Check(int)
{
    // Holds when the forced flag agrees with the wanted mode: twWymuszony needs it set,
    // twUzytkownika needs it clear. Without options both modes give false.
    return FOptions && FOptions->GetForce() == (FTrybWymagany == twWymuszony);
}

// ---------------------------------------------------------------- groups

void TRvDokProcesWarunekItem::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokProcesWarunekItem*>(ADest)) {
        d->FAktywny = FAktywny;
        d->FNazwa = FNazwa;
        d->FWarunek.Assign(FWarunek.Get(), d);
        return;
    }
    TCollectionItem::AssignTo(ADest);
}

// An active item without a condition answers false: it fails an AND group and adds nothing to an
// OR group.
bool TRvDokProcesWarunekItem::WarunekCheck(const IPtr<IInterface>& ACustomData, int APozycja)
{
    if (!FWarunek)
        return false;
    // Prepared right before each check, so the condition works on the data passed in this call and
    // the group needs no preparing step of its own.
    FWarunek->Prepare(ACustomData);
    return FWarunek->Check(APozycja);
}

// Follows the same rules as the form by position, but lets the condition take document and index
// from the iteration.
bool TRvDokProcesWarunekItem::WarunekCheck(const IPtr<IInterface>& ACustomData, IDocumentProcessIteration* AIteracja)
{
    if (!FWarunek)
        return false;
    FWarunek->Prepare(ACustomData);
    return FWarunek->Check(AIteracja);
}

// Goes through the items in order and stops as soon as the result is certain: AND at the first
// false, OR at the first true. Conditions after that point are neither prepared nor checked.
template <class F>
bool TRvDokProcesWarunekColl::Combine(TWarunekOperator AOperator, F ACheck)
{
    // Any operator other than woAND is treated as OR.
    const bool isAnd = AOperator == woAND;
    for (TRvDokProcesWarunekItem* i : *this) {
        // Inactive items have no say: true, inactive, false under AND gives false because of the
        // third item.
        if (!i->Aktywny())
            continue;
        const bool r = ACheck(i);
        if (isAnd && !r)
            return false;
        if (!isAnd && r)
            return true;
    }
    // Reached when no item decided. A group that is empty or has only inactive items is therefore
    // true under AND and false under OR.
    return isAnd;
}

bool TRvDokProcesWarunekColl::WarunekCheck(const IPtr<IInterface>& ACustomData, int APozycja,
                                           TWarunekOperator AOperator)
{
    // The lambda is used only while Combine runs, so capturing the arguments by reference is
    // enough.
    return Combine(AOperator, [&](TRvDokProcesWarunekItem* i) { return i->WarunekCheck(ACustomData, APozycja); });
}

bool TRvDokProcesWarunekColl::WarunekCheck(const IPtr<IInterface>& ACustomData, IDocumentProcessIteration* AIteracja,
                                           TWarunekOperator AOperator)
{
    return Combine(AOperator, [&](TRvDokProcesWarunekItem* i) { return i->WarunekCheck(ACustomData, AIteracja); });
}

// The collection lives as long as the group; the destructor deletes it.
TRvDokProcesWarunekGrupa::TRvDokProcesWarunekGrupa() : FWarunki(new TRvDokProcesWarunekColl(this)) {}

TRvDokProcesWarunekGrupa::~TRvDokProcesWarunekGrupa()
{
    delete FWarunki;
}

void TRvDokProcesWarunekGrupa::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokProcesWarunekGrupa*>(ADest)) {
        // The destination fills its own collection, so each group goes on deleting only what it
        // created.
        d->FWarunki->Assign(FWarunki);
        d->FWarunkiOperator = FWarunkiOperator;
        return;
    }
    TRvDokProcesWarunek::AssignTo(ADest);
}

bool TRvDokProcesWarunekGrupa::Check(int APozycja)
{
    // The items receive the group's own FCustomData, which must be set before the check; a nested
    // group passes it on in the same way.
    return FWarunki->WarunekCheck(FCustomData, APozycja, FWarunkiOperator);
}

bool TRvDokProcesWarunekGrupa::Check(IDocumentProcessIteration* AIteracja)
{
    return FWarunki->WarunekCheck(FCustomData, AIteracja, FWarunkiOperator);
}

// ---------------------------------------------------------------- conditional process

void TRvDokProcesWarunkowy::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokProcesWarunkowy*>(ADest)) {
        d->FWarunek.Assign(FWarunek.Get(), d);
        return;
    }
    TRvProces::AssignTo(ADest);
}

// A process without a condition may run. Nothing is prepared here, so a condition that reads the
// run's data needs its Prepare beforehand.
bool TRvDokProcesWarunkowy::WarunekCheck()
{
    return !FWarunek || FWarunek->Check(WarunekPozycja());
}

// ---------------------------------------------------------------- registration

void RegisterRvDocProcesyWarunkiTypes()
{
    // Only names are given, no numbers, so their order has to follow the enumerators.
    RegisterEnumType<TRvWarunekOperator>(QStringLiteral("TRvWarunekOperator"),
                                         {QStringLiteral("woRowny"), QStringLiteral("woRozny"),
                                          QStringLiteral("woWiekszy"), QStringLiteral("woWiekszyRowny"),
                                          QStringLiteral("woMniejszy"), QStringLiteral("woMniejszyRowny")});
    RegisterEnumType<TWarunekOperator>(QStringLiteral("TWarunekOperator"), {QStringLiteral("woAND"), QStringLiteral("woOR")});
    RegisterEnumType<TWarunekListaWartosciRodzaj>(QStringLiteral("TWarunekListaWartosciRodzaj"),
                                                  {QStringLiteral("lwrNaLiscie"), QStringLiteral("lwrPozaLista")});
    RegisterEnumType<TAutoEdycjaTrybWymagany>(QStringLiteral("TAutoEdycjaTrybWymagany"),
                                              {QStringLiteral("twUzytkownika"), QStringLiteral("twWymuszony")});

    using W = TRvDokProcesWarunekWartoscPola;
    // The base that declares Pole is not registered in this function, so each field condition
    // lists the property itself.
    ClassRegistrar<TRvDokProcesWarunekPoleZawieraDane>()
        .Property<bool>("Negatyw", &TRvDokProcesWarunekPoleZawieraDane::Negatyw,
                        &TRvDokProcesWarunekPoleZawieraDane::SetNegatyw)
        .Default(false)
        .Property<TRvDokProcesPole*>("Pole", &W::Pole, &W::SetPole);
    ClassRegistrar<TRvDokProcesWarunekWartoscPolaInt>()
        .Property<int32_t>("Wartosc", &TRvDokProcesWarunekWartoscPolaInt::Wartosc,
                           &TRvDokProcesWarunekWartoscPolaInt::SetWartosc)
        .Property<TRvWarunekOperator>("Warunek", &TRvDokProcesWarunekWartoscPolaInt::Warunek,
                                      &TRvDokProcesWarunekWartoscPolaInt::SetWarunek)
        .Property<TRvDokProcesPole*>("Pole", &W::Pole, &W::SetPole);
    // The amount gets a store test in place of a default: a value of zero is not stored.
    ClassRegistrar<TRvDokProcesWarunekWartoscPolaCurr>()
        .Property<Currency>("Wartosc", &TRvDokProcesWarunekWartoscPolaCurr::Wartosc,
                            &TRvDokProcesWarunekWartoscPolaCurr::SetWartosc)
        .StoredIf([](const TRvDokProcesWarunekWartoscPolaCurr* c) { return c->Wartosc() != Currency(); })
        .Property<TRvWarunekOperator>("Warunek", &TRvDokProcesWarunekWartoscPolaCurr::Warunek,
                                      &TRvDokProcesWarunekWartoscPolaCurr::SetWarunek)
        .Property<TRvDokProcesPole*>("Pole", &W::Pole, &W::SetPole);
    ClassRegistrar<TRvDokProcesWarunekCheckBox>().Property<TRvDokProcesPole*>("Pole", &W::Pole, &W::SetPole);
    ClassRegistrar<TRvDokProcesWarunekNumerWagonu>()
        .Property<int32_t>("MinDigitsCount", &TRvDokProcesWarunekNumerWagonu::MinDigitsCount,
                           &TRvDokProcesWarunekNumerWagonu::SetMinDigitsCount)
        .Default(2)
        .Property<bool>("Negatyw", &TRvDokProcesWarunekNumerWagonu::Negatyw, &TRvDokProcesWarunekNumerWagonu::SetNegatyw)
        .Default(false)
        .Property<TRvDokProcesPole*>("Pole", &W::Pole, &W::SetPole);
    // Defaults of enumerations are passed as integers, hence the cast.
    ClassRegistrar<TRvDokProcesWarunekListaWartosci>()
        .Property<TWarunekListaWartosciRodzaj>("Rodzaj", &TRvDokProcesWarunekListaWartosci::Rodzaj,
                                               &TRvDokProcesWarunekListaWartosci::SetRodzaj)
        .Default(int(lwrNaLiscie))
        .Property<QString>("Wartosc", &TRvDokProcesWarunekListaWartosci::Wartosc,
                           &TRvDokProcesWarunekListaWartosci::SetWartosc);
    ClassRegistrar<TRvDokProcesWarunekAutoEdycjaTryb>()
        .Property<TAutoEdycjaTrybWymagany>("TrybWymagany", &TRvDokProcesWarunekAutoEdycjaTryb::TrybWymagany,
                                           &TRvDokProcesWarunekAutoEdycjaTryb::SetTrybWymagany)
        .Default(int(twUzytkownika));
    ClassRegistrar<TRvDokProcesWarunekItem>()
        .Property<bool>("Aktywny", &TRvDokProcesWarunekItem::Aktywny, &TRvDokProcesWarunekItem::SetAktywny)
        .Default(true)
        .Property<QString>("Nazwa", &TRvDokProcesWarunekItem::Nazwa, &TRvDokProcesWarunekItem::SetNazwa)
        .Property<QString>("WarunekClassName", &TRvDokProcesWarunekItem::WarunekClassName,
                           &TRvDokProcesWarunekItem::SetWarunekClassName)
        .Property<TRvDokProcesWarunek*>("Warunek", &TRvDokProcesWarunekItem::Warunek,
                                        &TRvDokProcesWarunekItem::SetWarunek);
    ClassRegistrar<TRvDokProcesWarunekColl>();
    ClassRegistrar<TRvDokProcesWarunekGrupa>()
        .Property<TRvDokProcesWarunekColl*>("Warunki", &TRvDokProcesWarunekGrupa::Warunki,
                                            &TRvDokProcesWarunekGrupa::SetWarunki)
        .Property<TWarunekOperator>("WarunkiOperator", &TRvDokProcesWarunekGrupa::WarunkiOperator,
                                    &TRvDokProcesWarunekGrupa::SetWarunkiOperator)
        .Default(int(woAND));
    // the base of conditional processes: its pair is stored by every descendant
    ClassRegistrar<TRvDokProcesWarunkowy>(false)
        .Property<QString>("WarunekClassName", &TRvDokProcesWarunkowy::WarunekClassName,
                           &TRvDokProcesWarunkowy::SetWarunekClassName)
        .Property<TRvDokProcesWarunek*>("Warunek", &TRvDokProcesWarunkowy::Warunek, &TRvDokProcesWarunkowy::SetWarunek);

    // The list is set up before the classes are added to it.
    RegisterClassList(RV_DOK_PROCESY_WARUNKI_LIST_ID);
    for (TClass c : {TRvDokProcesWarunekPoleZawieraDane::StaticClass(), TRvDokProcesWarunekWartoscPolaInt::StaticClass(),
                     TRvDokProcesWarunekWartoscPolaCurr::StaticClass(), TRvDokProcesWarunekCheckBox::StaticClass(),
                     TRvDokProcesWarunekNumerWagonu::StaticClass(), TRvDokProcesWarunekListaWartosci::StaticClass(),
                     TRvDokProcesWarunekAutoEdycjaTryb::StaticClass()})
        RegisterSelectedClass(RV_DOK_PROCESY_WARUNKI_LIST_ID, c);
    // The group sits in the same list as the simple conditions, so it can be chosen wherever they
    // can, also inside another group. It is the only entry given a caption here.
    RegisterSelectedClass(RV_DOK_PROCESY_WARUNKI_LIST_ID, TRvDokProcesWarunekGrupa::StaticClass(),
                          QStringLiteral("Grupa warunków"));
}

// Removes the list of selectable conditions; it does not touch the class and enumeration
// registrations.
void UnregisterRvDocProcesyWarunkiTypes()
{
    UnregisterClassList(RV_DOK_PROCESY_WARUNKI_LIST_ID);
}
