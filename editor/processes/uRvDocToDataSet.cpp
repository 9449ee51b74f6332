/*
 * Turns steps of a document walk into data-set rows, and edits existing rows through expressions.
 * Execute first runs Prepare, which fetches the data set and prepares the iterator and each item's
 * reader, then Read, which appends a row per step. Within a row each item asks its reader for a
 * Variant through Odczytaj, and Fill converts that to the type of the target field. The row
 * modifier shares only the data-set interface: it walks filtered rows and lets its items write
 * evaluated values. Registration at the end makes the classes, their properties and the selectable
 * readers known to the framework.
 */
#include "editor/processes/uRvDocToDataSet.h"
#include "editor/model/uRvDocumentsList.h"
#include "framework/HbClassLists.h"
#include "framework/data/HbADUtils.h"
#include "framework/data/HbDBUtils.h"
#include "platform/db/DB.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Misc.h"
#include "textui/RvResources.h"

// ---------------------------------------------------------------- correction

void TRvLiczbaKorektor::AssignTo(TPersistent* ADest) const
{
    // The cast also accepts a subclass of this corrector as destination. Only a destination of
    // another kind reaches the inherited AssignTo.
    if (auto* d = dynamic_cast<TRvLiczbaKorektor*>(ADest)) {
        d->FDzialanie = FDzialanie;
        d->FWartosc = FWartosc;
        return;
    }
    THbPersistent::AssignTo(ADest);
}

// Applies one operation with FWartosc as the right-hand operand. With FWartosc 4, an input of 10
// gives 14, 6, 40 or 2.5 for add, subtract, multiply and divide.
Currency TRvLiczbaKorektor::Koryguj(Currency AValue) const
{
    switch (FDzialanie) {
    case lkdBrak:
        return AValue;
    case lkdDodaj:
        return AValue + FWartosc;
    case lkdOdejmij:
        return AValue - FWartosc;
    case lkdMnoz:
        return AValue * FWartosc;
    case lkdDziel:
        // The divisor alone decides, so an input of zero raises as well when FWartosc is zero.
        if (FWartosc.Raw() == 0)
            throw EZeroDivide(QStringLiteral("Floating point division by zero"));
        return AValue / FWartosc;
    }
    // Reached only when FDzialanie holds a value outside the enum, for which the input passes
    // through unchanged.
    return AValue;
}

// ---------------------------------------------------------------- field readers

namespace {

QString FieldRefText(const TRvDokProcesPole* APole)
{
    // Id 7 with Indeks 2 gives "7:2". An Id of zero or below means no field is chosen, and the
    // empty text lets DisplayName of the item treat the reader as having nothing to show.
    return APole->Id() <= 0 ? QString() : QStringLiteral("%1:%2").arg(APole->Id()).arg(APole->Indeks());
}

}  // namespace

// FPole is created once and lives as long as the reader. The setter and AssignTo copy into it
// rather than replace the pointer, so a pointer obtained from Pole stays valid until the reader is
// destroyed.
TRvDokWartoscPola::TRvDokWartoscPola() : FPole(new TRvDokProcesPole)
{
    FPole->SetOwner(this);
}

TRvDokWartoscPola::~TRvDokWartoscPola()
{
    delete FPole;
}

void TRvDokWartoscPola::SetPole(TRvDokProcesPole* AValue)
{
    // Null and the reader's own field are ignored, so the field reference cannot be cleared by
    // passing null.
    if (AValue && AValue != FPole)
        FPole->Assign(AValue);
}

void TRvDokWartoscPola::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokWartoscPola*>(ADest)) {
        d->FPole->Assign(FPole);
        d->FRodzaj = FRodzaj;
        return;
    }
    TRvDokWartosci::AssignTo(ADest);
}

QString TRvDokWartoscPola::GetDisplayText() const
{
    return FieldRefText(FPole);
}

// Resolves the field reference against the step's document and index, then reads it in the form
// FRodzaj asks for.
Variant TRvDokWartoscPola::Odczytaj(IDocumentProcessIteration* AIteracja)
{
    TRvDokDane* dane = AIteracja->GetDane();
    // A step without a document still yields a value of the requested type: empty text, integer 0
    // or a zero Currency.
    if (!dane)
        return FRodzaj == dwrString ? Variant(QString()) : FRodzaj == dwrInteger ? Variant(0) : Variant(Currency());
    // The resolved index serves the two numeric kinds, where zero or below gives 0. The text kind
    // leaves the lookup to GetAsString.
    const int field = FPole->GetFieldIndex(*dane, AIteracja->GetIndeks());
    switch (FRodzaj) {
    case dwrString:
        return Variant(FPole->GetAsString(*dane, AIteracja->GetIndeks()));
    case dwrInteger:
        return Variant(field > 0 ? dane->GetIntDef(field, 0) : 0);
    case dwrCurrency:
        return Variant(field > 0 ? dane->GetCurrDef(field, Currency()) : Currency());
    }
    return Variant();
}

TRvDokWartoscLiczba::TRvDokWartoscLiczba() : FPole(new TRvDokProcesPole), FKorektor(new TRvLiczbaKorektor)
{
    FPole->SetOwner(this);
}

TRvDokWartoscLiczba::~TRvDokWartoscLiczba()
{
    delete FKorektor;
    delete FPole;
}

void TRvDokWartoscLiczba::SetPole(TRvDokProcesPole* AValue)
{
    if (AValue && AValue != FPole)
        FPole->Assign(AValue);
}

void TRvDokWartoscLiczba::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokWartoscLiczba*>(ADest)) {
        d->FPole->Assign(FPole);
        d->FKorektor->Assign(FKorektor);
        return;
    }
    TRvDokWartosci::AssignTo(ADest);
}

QString TRvDokWartoscLiczba::GetDisplayText() const
{
    return FieldRefText(FPole);
}

// Reads the field as Currency and always passes the result through the corrector. A missing
// document or unresolved field counts as 0 and is corrected too: adding 5 then gives 5, while
// multiplying by 5 gives 0.
Variant TRvDokWartoscLiczba::Odczytaj(IDocumentProcessIteration* AIteracja)
{
    TRvDokDane* dane = AIteracja->GetDane();
    const int field = dane ? FPole->GetFieldIndex(*dane, AIteracja->GetIndeks()) : 0;
    const Currency value = field > 0 ? dane->GetCurrDef(field, Currency()) : Currency();
    return Variant(FKorektor->Koryguj(value));
}

TRvDokWartoscLista::TRvDokWartoscLista() : FPola(new TRvDokProcesColl(this)) {}

TRvDokWartoscLista::~TRvDokWartoscLista()
{
    delete FPola;
}

void TRvDokWartoscLista::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokWartoscLista*>(ADest)) {
        d->FPola->Assign(FPola);
        d->FSeparator = FSeparator;
        return;
    }
    TRvDokWartosci::AssignTo(ADest);
}

// Joins the active fields of the step's document. Empty texts keep their place, so "A", "" and "C"
// with separator ";" give "A;;C". Without a document nothing is collected and the result is an
// empty text.
Variant TRvDokWartoscLista::Odczytaj(IDocumentProcessIteration* AIteracja)
{
    TRvDokDane* dane = AIteracja->GetDane();
    QStringList parts;
    // The index passed is the constant 0, not the step's GetIndeks, so the listed fields do not
    // follow the index of the outer walk.
    for (TRvDokProcesPoleItem* i : *FPola)
        if (i->Active() && dane)
            parts << Trim(i->Pole()->GetAsString(*dane, 0));
    return Variant(parts.join(FSeparator));
}

// ---------------------------------------------------------------- group readers

TRvDokWartoscGrupy::TRvDokWartoscGrupy() : FGrupa(new TRvDokProcesPoleIteracja)
{
    FGrupa->SetOwner(this);
}

TRvDokWartoscGrupy::~TRvDokWartoscGrupy()
{
    delete FGrupa;
}

void TRvDokWartoscGrupy::SetGrupa(TRvDokProcesPoleIteracja* AValue)
{
    // As with the field readers, the group is copied into the existing object, and null leaves it
    // unchanged.
    if (AValue && AValue != FGrupa)
        FGrupa->Assign(AValue);
}

void TRvDokWartoscGrupy::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokWartoscGrupy*>(ADest)) {
        d->FGrupa->Assign(FGrupa);
        return;
    }
    TRvDokWartosci::AssignTo(ADest);
}

QString TRvDokWartoscGrupy::GetDisplayText() const
{
    return FGrupa->Id() <= 0 ? QString() : QString::number(FGrupa->Id());
}

// Walks the group's own iterator, which is separate from the outer walk whose step is passed to
// Odczytaj. Without an iterator the result is empty, so the group readers return an empty text or
// 0.
std::vector<int> TRvDokWartoscGrupy::Steps()
{
    std::vector<int> steps;
    if (!FGrupa->Iterator())
        return steps;
    IDocumentProcessFieldsIterator* it = FGrupa->Iterator()->GetEnumerator();
    while (it->MoveNext())
        steps.push_back(it->GetCurrent()->GetPoleIndeks());
    return steps;
}

// Takes only field numbers from the group; the document comes from the outer step. A step with no
// usable field or document adds an empty string, so the list has exactly one entry per group step.
QStringList TRvDokWartoscGrupy::Texts(IDocumentProcessIteration* AIteracja)
{
    QStringList texts;
    TRvDokDane* dane = AIteracja->GetDane();
    for (int field : Steps())
        texts << (dane && field > 0 ? Trim(dane->GetStr(field)) : QString());
    return texts;
}

Variant TRvDokWartoscGrupy::Odczytaj(IDocumentProcessIteration* AIteracja)
{
    QString out;
    // Skipping empties before adding the blank prevents doubled or leading blanks: "AB", "" and
    // "C" give "AB C".
    for (const QString& t : Texts(AIteracja)) {
        if (t.isEmpty())
            continue;
        if (!out.isEmpty())
            out += u' ';
        out += t;
    }
    return Variant(out);
}

// Unlike the base reader, this keeps empty texts as blank lines, so a line's position matches its
// group step. "A", "" and "B" become three lines, and the last one also ends with CR LF.
Variant TRvDokWartoscGrupyLista::Odczytaj(IDocumentProcessIteration* AIteracja)
{
    QString out;
    for (const QString& t : Texts(AIteracja))
        out += t + QStringLiteral("\r\n");
    return Variant(out);
}

// Values 0, -3, 7, 9 give 7 and the walk stops there. Values 0, -3 give -3, because negative
// numbers do not stop the walk and the last one read remains. An unreadable step resets the result
// to 0.
Variant TRvDokLiczbaSkrajnaGrupy::Odczytaj(IDocumentProcessIteration* AIteracja)
{
    TRvDokDane* dane = AIteracja->GetDane();
    int last = 0;
    for (int field : Steps()) {
        last = dane && field > 0 ? dane->GetIntDef(field, 0) : 0;
        if (last >= 1)
            break;
    }
    return Variant(last);
}

void TRvDokWartoscDokumentIndeks::Prepare(const IPtr<IInterface>& ACustomData)
{
    // The interface is kept for the whole run, so Odczytaj can look up each step's document
    // without querying the custom data again.
    FData = CustomDataSupports<IDocumentsListProcessData>(ACustomData.get(), true);
}

Variant TRvDokWartoscDokumentIndeks::Odczytaj(IDocumentProcessIteration* AIteracja)
{
    TAbstractDocumentsList* docs = FData ? FData->GetDocuments() : nullptr;
    // Without a documents list the index is -1, which cannot be confused with the first position.
    return Variant(docs ? docs->IndexOf(AIteracja->GetDane()) : -1);
}

// ---------------------------------------------------------------- items

QString TRvDokToDataSetItem::DisplayName() const
{
    // A reader "7:2" and a field NAZWA show as "7:2=>NAZWA". If just one side is empty the arrow
    // stays, as in "=>NAZWA"; only when both are empty does the inherited name apply.
    const QString reader = FWartosci ? FWartosci->GetDisplayText() : QString();
    if (reader.isEmpty() && FNazwaPola.isEmpty())
        return TCollectionItem::DisplayName();
    return Format(QStringLiteral("%s=>%s"), {Variant(reader), Variant(FNazwaPola)});
}

void TRvDokToDataSetItem::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokToDataSetItem*>(ADest)) {
        d->FCzyscPowtorzone = FCzyscPowtorzone;
        d->FNazwaPola = FNazwaPola;
        // The destination item is passed as owner of its reader, not this item. FLast and FHasLast
        // are left out because they belong to a run and Prepare resets them.
        d->FWartosci.Assign(FWartosci.Get(), d);
        return;
    }
    TCollectionItem::AssignTo(ADest);
}

void TRvDokToDataSetItem::Prepare(const IPtr<IInterface>& ACustomData)
{
    if (FWartosci)
        FWartosci->Prepare(ACustomData);
    // Without this reset the first row of a new run could be blanked because it equals the last
    // value of the previous run. FHasLast is separate from FLast so that an empty first value is
    // not taken for a repeat.
    FLast = Variant();
    FHasLast = false;
}

namespace {

// Gives integer fields a number from whatever the reader returned. Text is trimmed and must be a
// whole number: " 12 " gives 12, while "12.5", "abc" and an empty text give 0.
int64_t AsWholeNumber(const Variant& AValue)
{
    if (AValue.IsClear())
        return 0;
    if (AValue.IsNumeric() || AValue.IsOrdinal())
        return AValue.ToInt();
    bool ok = false;
    const qlonglong n = AValue.ToString().trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

}  // namespace

// Writes one field of the row being edited; the caller must already have called Append and posts
// the row afterwards.
void TRvDokToDataSetItem::Fill(TDataSet& ADataSet, IDocumentProcessIteration* AIteracja)
{
    TField* field = ADataSet.FieldByName(FNazwaPola);
    Variant value = FWartosci ? FWartosci->Odczytaj(AIteracja) : Variant();
    if (FCzyscPowtorzone) {
        // Compares with the last value that was not a repeat, and leaves FLast alone when
        // blanking. The sequence A, A, A, B, A is therefore written as A, null, null, B, A.
        if (FHasLast && value == FLast) {
            value = Variant::Null();
        } else {
            FLast = value;
            FHasLast = true;
        }
    }
    switch (field->DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftLargeint:
    case ftLongWord:
    case ftShortint:
    case ftByte:
        // Null becomes 0 here and in the currency branch below, so a suppressed repeat appears as
        // zero in a numeric field and as empty text in the default branch.
        field->SetAsLargeInt(AsWholeNumber(value));
        break;
    case ftFloat:
    case ftCurrency:
    case ftSingle:
        field->SetAsCurrency(value.IsClear() ? Currency() : value.ToCurrency());
        break;
    default: {
        // Trailing blanks are removed before the length is checked, so they do not use up the
        // field's size. With Size 4, "ABCDEF" is cut to "ABCD"; a Size of 0 or less means no cut.
        QString text = RvTrimRight(value.IsClear() ? QString() : value.ToString());
        if (field->Size() > 0 && text.size() > field->Size())
            text.truncate(field->Size());
        field->SetText(text);
        break;
    }
    }
}

// ---------------------------------------------------------------- reading processes

void TRvDokProcesOdczyt::Execute()
{
    // Read depends on what Prepare stores, so the order matters. Both are virtual, and a subclass
    // that overrides Prepare should call the inherited one to keep FProcessData current.
    Prepare();
    Read();
}

void TRvDokProcesOdczyt::Prepare()
{
    // Cleared first so that no list from an earlier run survives when the present custom data
    // lacks the interface. The result of the query is not checked, so the list is optional at this
    // level.
    FProcessData = nullptr;
    CustomDataSupports<IDocumentsListProcessData>(GetCustomData(), &FProcessData);
}

TRvDokToDataSet::TRvDokToDataSet()
    : FWartosci(new TRvDokProcesPoleIteracja), FElementy(new TRvDokToDataSetColl(this))
{
    FWartosci->SetOwner(this);
}

TRvDokToDataSet::~TRvDokToDataSet()
{
    delete FElementy;
    delete FWartosci;
}

void TRvDokToDataSet::SetWartosci(TRvDokProcesPoleIteracja* AValue)
{
    if (AValue && AValue != FWartosci)
        FWartosci->Assign(AValue);
}

void TRvDokToDataSet::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokToDataSet*>(ADest)) {
        // Only the configuration is copied. FDataSet is left to the destination's own Prepare,
        // which takes it from that process's custom data.
        d->FWartosci->Assign(FWartosci);
        d->FElementy->Assign(FElementy);
        return;
    }
    TRvDokProcesOdczyt::AssignTo(ADest);
}

void TRvDokToDataSet::Prepare()
{
    TRvDokProcesOdczyt::Prepare();
    IPtr<IHbProcessDataDataSet> data;
    // The data-set interface is mandatory for this process, unlike the documents list. Throwing
    // here happens before any row is appended.
    if (!CustomDataSupports<IHbProcessDataDataSet>(GetCustomData(), &data))
        throw Exception(Format(RvResStr(QStringLiteral("Struktura danych nie obsługuje interfejsu: %s")),
                               {Variant(QStringLiteral("IHbProcessDataDataSet"))}));
    FDataSet = data->GetDataSet();
    // The iterator and each item receive the same custom data, so the outer walk and the readers
    // work on the same source.
    FWartosci->Prepare(GetCustomData());
    for (TRvDokToDataSetItem* i : *FElementy)
        i->Prepare(GetCustomData());
}

void TRvDokToDataSet::Read()
{
    // A null data set or a missing iterator ends the run quietly with no rows.
    if (!FDataSet || !FWartosci->Iterator())
        return;
    IDocumentProcessFieldsIterator* it = FWartosci->Iterator()->GetEnumerator();
    while (it->MoveNext()) {
        FDataSet->Append();
        try {
            // Items run in collection order. If two name the same field, the later one overwrites
            // the earlier within the row.
            for (TRvDokToDataSetItem* i : *FElementy)
                i->Fill(*FDataSet, it->GetCurrent());
            FDataSet->Post();
        } catch (...) {
            // Cancel drops only the row in progress. If the third step fails, the two rows already
            // posted stay, and the rethrown exception ends the walk.
            FDataSet->Cancel();
            throw;
        }
    }
}

// ---------------------------------------------------------------- row modifier

void TDataSetRowModifyItem::SetWyrazenie(const QString& AValue)
{
    if (AValue == FWyrazenie)
        return;
    FWyrazenie = AValue;
    // The evaluator was prepared for the old expression, so it is dropped and Apply prepares one
    // for the new text. The equality test above keeps it when the same text is set again.
    FEvaluator = nullptr;
}

void TDataSetRowModifyItem::SetDataSet(TDataSet* AValue)
{
    // Execute sets the data set on every run; this test lets the evaluator survive when it is the
    // same one.
    if (AValue == FDataSet)
        return;
    FDataSet = AValue;
    FEvaluator = nullptr;
}

QString TDataSetRowModifyItem::DisplayName() const
{
    if (FNazwaPola.isEmpty())
        return TCollectionItem::DisplayName();
    return Format(QStringLiteral("%s<=%s"), {Variant(FNazwaPola), Variant(FWyrazenie)});
}

void TDataSetRowModifyItem::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TDataSetRowModifyItem*>(ADest)) {
        d->FNazwaPola = FNazwaPola;
        // Goes through the setter so that the destination also drops an evaluator prepared for its
        // former expression. The data set is not copied, since Execute supplies it.
        d->SetWyrazenie(FWyrazenie);
        return;
    }
    TCollectionItem::AssignTo(ADest);
}

// Evaluates the expression for the current row and writes the result as text. The caller must have
// put the data set in edit mode; without a data set the call does nothing.
void TDataSetRowModifyItem::Apply()
{
    if (!FDataSet)
        return;
    PrepareADEvaluator(FEvaluator, FDataSet, FWyrazenie, {});
    const Variant value = FEvaluator->Evaluate();
    TField* field = FDataSet->FieldByName(FNazwaPola);
    QString text;
    // The field's type, not the value's, selects the conversion. A date field gets the date part
    // only, a date-time or timestamp field gets both parts, and a null result empties the field.
    if (value.IsClear())
        text = QString();
    else if (field->DataType() == ftDate)
        text = DateToStr(value.ToDateTime());
    else if (field->DataType() == ftDateTime || field->DataType() == ftTimeStamp)
        text = DateTimeToStr(value.ToDateTime());
    else
        text = value.ToString();
    field->SetText(text);
}

TProcessDataSetRowsModify::TProcessDataSetRowsModify() : FModyfikacje(new TDataSetRowModifyColl(this)) {}

TProcessDataSetRowsModify::~TProcessDataSetRowsModify()
{
    delete FModyfikacje;
}

void TProcessDataSetRowsModify::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TProcessDataSetRowsModify*>(ADest)) {
        d->FFilter = FFilter;
        d->FModyfikacje->Assign(FModyfikacje);
        return;
    }
    TRvProces::AssignTo(ADest);
}

void TProcessDataSetRowsModify::SetCustomData(const IPtr<IInterface>& ACustomData)
{
    TRvProces::SetCustomData(ACustomData);
    // Looked up whenever the custom data changes, so FData does not keep pointing at the previous
    // data set's provider.
    FData = CustomDataSupports<IHbProcessDataDataSet>(ACustomData.get(), true);
}

void TProcessDataSetRowsModify::Execute()
{
    // Repeats the lookup from the custom data held by the base class when no interface has been
    // stored yet.
    if (!FData)
        SetCustomData(GetCustomData());
    TDataSet* ds = FData->GetDataSet();
    if (!ds)
        return;
    // Must come before the row loop, because Apply returns without writing while its item has no
    // data set.
    for (TDataSetRowModifyItem* i : *FModyfikacje)
        i->SetDataSet(ds);
    IPtr<IHbDataSetEnumerator> rows(new THbDataSetFilterEnumerator(ds, FFilter));
    while (rows->MoveNext()) {
        ds->Edit();
        try {
            // All items change the row within a single Edit and Post, so a failure in one of them
            // cancels the changes of the others in that row. Rows posted earlier keep their
            // changes.
            for (TDataSetRowModifyItem* i : *FModyfikacje)
                i->Apply();
            ds->Post();
        } catch (...) {
            ds->Cancel();
            throw;
        }
    }
}

// ---------------------------------------------------------------- registration

void RegisterRvDocToDataSetTypes()
{
    // The names follow the declaration order of the enum, from lkdBrak at 0 to lkdDziel at 4. A
    // new operation must be added at the same position in both places.
    RegisterEnumType<TLiczbaKorektorDzialania>(QStringLiteral("TLiczbaKorektorDzialania"),
                                               {QStringLiteral("lkdBrak"), QStringLiteral("lkdDodaj"),
                                                QStringLiteral("lkdOdejmij"), QStringLiteral("lkdMnoz"),
                                                QStringLiteral("lkdDziel")});
    ClassRegistrar<TRvLiczbaKorektor>()
        .Property<TLiczbaKorektorDzialania>("Dzialanie", &TRvLiczbaKorektor::Dzialanie, &TRvLiczbaKorektor::SetDzialanie)
        .Default(int(lkdBrak))
        .Property<Currency>("Wartosc", &TRvLiczbaKorektor::Wartosc, &TRvLiczbaKorektor::SetWartosc)
        .StoredIf([](const TRvLiczbaKorektor* k) { return k->Wartosc() != Currency(); });
    // This base has a pure virtual Odczytaj and cannot be instantiated, hence the false argument,
    // as for the abstract mask selector.
    ClassRegistrar<TRvDokWartosci>(false);
    ClassRegistrar<TRvDokWartoscPola>()
        .Property<TRvDokProcesPole*>("Pole", &TRvDokWartoscPola::Pole, &TRvDokWartoscPola::SetPole)
        .Property<TRvDokWartosciRodzaje>("Rodzaj", &TRvDokWartoscPola::Rodzaj, &TRvDokWartoscPola::SetRodzaj)
        .Default(int(dwrString));
    ClassRegistrar<TRvDokWartoscLiczba>()
        .Property<TRvDokProcesPole*>("Pole", &TRvDokWartoscLiczba::Pole, &TRvDokWartoscLiczba::SetPole)
        .Property<TRvLiczbaKorektor*>("Korektor", &TRvDokWartoscLiczba::Korektor, &TRvDokWartoscLiczba::SetKorektor);
    ClassRegistrar<TRvDokWartoscLista>()
        .Property<TRvDokProcesColl*>("Pola", &TRvDokWartoscLista::Pola, &TRvDokWartoscLista::SetPola)
        .Property<QString>("Separator", &TRvDokWartoscLista::Separator, &TRvDokWartoscLista::SetSeparator);
    ClassRegistrar<TRvDokWartoscGrupy>().Property<TRvDokProcesPoleIteracja*>("Grupa", &TRvDokWartoscGrupy::Grupa,
                                                                             &TRvDokWartoscGrupy::SetGrupa);
    ClassRegistrar<TRvDokWartoscGrupyLista>();
    ClassRegistrar<TRvDokLiczbaSkrajnaGrupy>();
    ClassRegistrar<TRvDokWartoscDokumentIndeks>();
    using I = TRvDokToDataSetItem;
    ClassRegistrar<I>()
        .Property<bool>("CzyscPowtorzone", &I::CzyscPowtorzone, &I::SetCzyscPowtorzone)
        .Default(false)
        .Property<QString>("NazwaPola", &I::NazwaPola, &I::SetNazwaPola)
        .Property<QString>("WartosciClassName", &I::WartosciClassName, &I::SetWartosciClassName)
        .Property<TRvDokWartosci*>("Wartosci", &I::Wartosci, &I::SetWartosci);
    ClassRegistrar<TRvDokToDataSetColl>();
    // Registered as a class but not offered in the process list below: its Read is empty, so
    // running it would produce nothing.
    ClassRegistrar<TRvDokProcesOdczyt>();
    ClassRegistrar<TRvDokToDataSet>()
        .Property<TRvDokProcesPoleIteracja*>("Wartosci", &TRvDokToDataSet::Wartosci, &TRvDokToDataSet::SetWartosci)
        .Property<TRvDokToDataSetColl*>("Elementy", &TRvDokToDataSet::Elementy, &TRvDokToDataSet::SetElementy);
    ClassRegistrar<TDataSetRowModifyItem>()
        .Property<QString>("NazwaPola", &TDataSetRowModifyItem::NazwaPola, &TDataSetRowModifyItem::SetNazwaPola)
        .Property<QString>("Wyrazenie", &TDataSetRowModifyItem::Wyrazenie, &TDataSetRowModifyItem::SetWyrazenie);
    ClassRegistrar<TDataSetRowModifyColl>();
    ClassRegistrar<TProcessDataSetRowsModify>()
        .Property<QString>("Filter", &TProcessDataSetRowsModify::Filter, &TProcessDataSetRowsModify::SetFilter)
        .Property<TDataSetRowModifyColl*>("Modyfikacje", &TProcessDataSetRowsModify::Modyfikacje,
                                          &TProcessDataSetRowsModify::SetModyfikacje);
    RegisterSelectedClass(RV_PROCESY_LIST_ID, TRvDokToDataSet::StaticClass(), QStringLiteral("Pola dokumentu => DataSet"));
    RegisterSelectedClass(RV_PROCESY_LIST_ID, TProcessDataSetRowsModify::StaticClass(),
                          QStringLiteral("DataSet - modyfikator"));
    // The reader list is created here before its entries are added, whereas the process list above
    // is only joined.
    RegisterClassList(RV_DOK_WARTOSCI_LIST_ID);
    const std::pair<TClass, const char*> readers[] = {
        {TRvDokWartoscPola::StaticClass(), "Wartość pola"},
        {TRvDokWartoscLiczba::StaticClass(), "Wartość pola - liczba całkowita"},
        {TRvDokWartoscLista::StaticClass(), "Lista pól - łańcuch"},
        {TRvDokWartoscGrupy::StaticClass(), "Grupa pól - łańcuch"},
        {TRvDokWartoscGrupyLista::StaticClass(), "Grupa pól - lista"},
        {TRvDokLiczbaSkrajnaGrupy::StaticClass(), "Grupa pól - liczba skrajna"},
        {TRvDokWartoscDokumentIndeks::StaticClass(), "Wartość - indeks dokumentu"},
    };
    // The display names are narrow strings with Polish letters, so they are decoded explicitly as
    // UTF-8.
    for (const auto& [cls, name] : readers)
        RegisterSelectedClass(RV_DOK_WARTOSCI_LIST_ID, cls, QString::fromUtf8(name));
}

void UnregisterRvDocToDataSetTypes()
{
    // The reader list belongs to this unit and goes as a whole. From the process list only the two
    // entries added above are removed, leaving other processes registered.
    UnregisterClassList(RV_DOK_WARTOSCI_LIST_ID);
    UnRegisterSelectedClass(RV_PROCESY_LIST_ID, TProcessDataSetRowsModify::StaticClass());
    UnRegisterSelectedClass(RV_PROCESY_LIST_ID, TRvDokToDataSet::StaticClass());
}
