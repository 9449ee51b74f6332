/*
 * Recomputes result fields of the current document from its other fields: integer and currency
 * sums, per-row sums, count times unit mass, and composed text. Execute runs the virtual Prepare
 * chain to bind the process data, decides whether the run applies, and then calls the subclass's
 * Modify. Modify walks the steps of FWartosci through ForEachStep and writes through the result
 * part. The summators start from accumulators that Prepare zeroes, so Prepare has to come before
 * each Modify. The row sum and the mass calculator also remember operand texts between runs, which
 * lets them tell a just-cleared operand from one that was already empty. The last part publishes
 * the properties and puts the usable classes on the process list.
 */
#include "editor/processes/uRvDocProcesyModyfikacjeAuto.h"
#include "editor/model/uRvDocumentsList.h"
#include "framework/HbClassLists.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Misc.h"

namespace {

// Counts ASCII digits wherever they stand and ignores separators, spaces and letters, so "12-34
// a5" gives 5. Digits of other scripts do not count.
int DigitCount(const QString& AText)
{
    int n = 0;
    for (QChar c : AText)
        if (c >= u'0' && c <= u'9')
            ++n;
    return n;
}

}  // namespace

// ---------------------------------------------------------------- base

TRvDokProcesAutoModyfikator::TRvDokProcesAutoModyfikator() : FPolaAktywne(new TRvDokProcesPolaAktywneColl(this)) {}

TRvDokProcesAutoModyfikator::~TRvDokProcesAutoModyfikator()
{
    delete FPolaAktywne;
}

// Subclasses copy their own members first and then call up to here, so one Assign fills the whole
// chain. The inherited version runs just for a destination that is not an automatic modifier.
void TRvDokProcesAutoModyfikator::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokProcesAutoModyfikator*>(ADest)) {
        d->FPolaAktywne->Assign(FPolaAktywne);
        // The destination is passed as owner, so the copied condition belongs to d and not to this
        // object.
        d->FWarunek.Assign(FWarunek.Get(), d);
        return;
    }
    TRvProces::AssignTo(ADest);
}

void TRvDokProcesAutoModyfikator::Prepare()
{
    const IPtr<IInterface>& data = CustomData();
    if (FWarunek)
        FWarunek->Prepare(data);
    // Cleared before the query, so when the data does not offer the documents-list interface the
    // pointer stays null, Available answers false and no reference from an earlier run survives.
    FProcessData = nullptr;
    CustomDataSupports<IDocumentsListProcessData>(data, &FProcessData);
}

void TRvDokProcesAutoModyfikator::UnPrepare()
{
    if (FWarunek)
        FWarunek->UnPrepare();
    FProcessData = nullptr;
}

// A null process data or a null document list means "not available" rather than an error. The
// group test needs both the document's structure and the field being edited.
bool TRvDokProcesAutoModyfikator::Available()
{
    if (!FProcessData)
        return false;
    TAbstractDocumentsList* docs = FProcessData->GetDocuments();
    return docs && FPolaAktywne->PoleAktywne(docs->GetStructInfo(), FProcessData->GetDocCurrField());
}

// The condition for the whole run is checked once at position 0; a modifier without a condition
// passes. Conditions on single steps go through StepAccepted instead.
bool TRvDokProcesAutoModyfikator::WarunekPasses()
{
    return !FWarunek || FWarunek->Check(0);
}

void TRvDokProcesAutoModyfikator::Execute()
{
    // Has to come first: Available reads FProcessData and WarunekPasses uses the condition, and
    // both are bound here. The call is virtual, so the subclass's Prepare runs too.
    Prepare();
    IPtr<IDocumentProcessOptions> options;
    // The && keeps options from being dereferenced when the data does not support the interface;
    // such a run counts as unforced.
    const bool force = CustomDataSupports<IDocumentProcessOptions>(CustomData(), &options) && options->GetForce();
    // The conditional operator binds more loosely than &&, so this reads as force ?
    // WarunekPasses() : (Available() && WarunekPasses()). Force skips the active-field test but
    // not the condition, and an unforced run for an unrelated field ends before the condition is
    // evaluated.
    if (force ? WarunekPasses() : Available() && WarunekPasses())
        Modify();
}

// ---------------------------------------------------------------- value and number modifiers

TRvDokModyfikatorWartosci::TRvDokModyfikatorWartosci() : FWartosci(new TRvDokProcesPoleIteracja)
{
    FWartosci->SetOwner(this);
}

TRvDokModyfikatorWartosci::~TRvDokModyfikatorWartosci()
{
    delete FWartosci;
}

// Copies the settings into the owned object, so the pointer returned by Wartosci() stays the same.
// Null and self-assignment are ignored; the other part setters in this code written with the same
// test behave alike.
void TRvDokModyfikatorWartosci::SetWartosci(TRvDokProcesPoleIteracja* AValue)
{
    if (AValue && AValue != FWartosci)
        FWartosci->Assign(AValue);
}

void TRvDokModyfikatorWartosci::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokModyfikatorWartosci*>(ADest)) {
        d->FWartosci->Assign(FWartosci);
        d->FWarunekIteracji.Assign(FWarunekIteracji.Get(), d);
    }
    TRvDokProcesAutoModyfikator::AssignTo(ADest);
}

// The base goes first to bind the process data; then the field iteration and the optional step
// condition get the same custom data. ForEachStep and StepAccepted rely on this.
void TRvDokModyfikatorWartosci::Prepare()
{
    TRvDokProcesAutoModyfikator::Prepare();
    FWartosci->Prepare(CustomData());
    if (FWarunekIteracji)
        FWarunekIteracji->Prepare(CustomData());
}

bool TRvDokModyfikatorWartosci::StepAccepted(int APozycja)
{
    return !FWarunekIteracji || FWarunekIteracji->Check(APozycja);
}

// Without an iterator AStep is not called at all, but the caller carries on after the loop. A
// plain summator therefore still writes its zero total. A return inside the AStep lambda ends that
// step, not the walk.
template <class F>
void TRvDokModyfikatorWartosci::ForEachStep(F AStep)
{
    TRvDokCustomIteratorPol* it = FWartosci->Iterator();
    if (!it)
        return;
    IDocumentProcessFieldsIterator* e = it->GetEnumerator();
    while (e->MoveNext())
        AStep(e->GetCurrent());
}

TRvDokModyfikatorLiczbowy::TRvDokModyfikatorLiczbowy() : FWynik(new TRvDokProcesPoleWynikLiczba)
{
    FWynik->SetOwner(this);
}

TRvDokModyfikatorLiczbowy::~TRvDokModyfikatorLiczbowy()
{
    delete FWynik;
}

void TRvDokModyfikatorLiczbowy::SetWynik(TRvDokProcesPoleWynikLiczba* AValue)
{
    if (AValue && AValue != FWynik)
        FWynik->Assign(AValue);
}

void TRvDokModyfikatorLiczbowy::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokModyfikatorLiczbowy*>(ADest))
        d->FWynik->Assign(FWynik);
    TRvDokModyfikatorWartosci::AssignTo(ADest);
}

// The result part needs the custom data before any Modify writes through it, so overrides must
// call this version.
void TRvDokModyfikatorLiczbowy::Prepare()
{
    TRvDokModyfikatorWartosci::Prepare();
    FWynik->SetCustomData(CustomData());
}

// Undoes Prepare in reverse: the result part lets go of the custom data before the base releases
// the condition and the process data.
void TRvDokModyfikatorLiczbowy::UnPrepare()
{
    FWynik->SetCustomData(nullptr);
    TRvDokModyfikatorWartosci::UnPrepare();
}

// Modify adds to these accumulators without clearing them first. Running it twice after one
// Prepare would count the first pass again: 2000 would become 4000.
void TRvDokSumator::Prepare()
{
    TRvDokModyfikatorLiczbowy::Prepare();
    FSuma = 0;
    FSumaCurr = Currency();
}

// ---------------------------------------------------------------- summators

void TRvDokSumatorInt::Modify()
{
    TRvDokDane* doc = Document();
    if (!doc)
        return;
    ForEachStep([&](IDocumentProcessIteration* s) {
        if (StepAccepted(s->GetIndeks()))
            FSuma += doc->GetIntDef(s->GetPoleIndeks(), 0);
    });
    // Written once after the walk, at position 0. Steps reading 1200, 0 and 800 give 2000; if the
    // step condition rejects the last one, the result is 1200.
    Wynik()->SetAsInteger(*doc, 0, FSuma);
}

TRvDokSumatorIntMulti::TRvDokSumatorIntMulti() : FPolaSumDodat(new TRvDokProcesColl(this)) {}

TRvDokSumatorIntMulti::~TRvDokSumatorIntMulti()
{
    delete FPolaSumDodat;
}

void TRvDokSumatorIntMulti::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokSumatorIntMulti*>(ADest))
        d->FPolaSumDodat->Assign(FPolaSumDodat);
    TRvDokSumator::AssignTo(ADest);
}

// Sums the iterated field plus the active additional fields of each accepted step. With 1000 in
// the main field, 50 in an active extra field and 30 in an inactive one, the step adds 1050.
void TRvDokSumatorIntMulti::Modify()
{
    TRvDokDane* doc = Document();
    if (!doc)
        return;
    ForEachStep([&](IDocumentProcessIteration* s) {
        if (!StepAccepted(s->GetIndeks()))
            return;
        FSuma += doc->GetIntDef(s->GetPoleIndeks(), 0);
        // The additional fields are resolved at the step's own position, so they follow the
        // iterated row. A rejected step has already returned, which leaves out its additional
        // fields as well.
        for (TRvDokProcesPoleItem* i : *FPolaSumDodat)
            if (i->Active())
                FSuma += doc->GetIntDef(i->Pole()->GetFieldIndex(*doc, s->GetIndeks()), 0);
    });
    Wynik()->SetAsInteger(*doc, 0, FSuma);
}

TRvDokSumatorMasyUTIInt::TRvDokSumatorMasyUTIInt() : FPoleWagonTara(new TRvDokProcesPole)
{
    FPoleWagonTara->SetOwner(this);
}

TRvDokSumatorMasyUTIInt::~TRvDokSumatorMasyUTIInt()
{
    delete FPoleWagonTara;
}

void TRvDokSumatorMasyUTIInt::SetPoleWagonTara(TRvDokProcesPole* AValue)
{
    if (AValue && AValue != FPoleWagonTara)
        FPoleWagonTara->Assign(AValue);
}

void TRvDokSumatorMasyUTIInt::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokSumatorMasyUTIInt*>(ADest)) {
        d->FPoleWagonTara->Assign(FPoleWagonTara);
        d->FWagonIloscUTI = FWagonIloscUTI;
    }
    TRvDokSumator::AssignTo(ADest);
}

// Adds values in groups of FWagonIloscUTI steps and writes one result per group, tare included.
// With a group size of 2 and steps 1 to 4 holding 10, 20, 30 and 40, step 2 writes 30 plus the
// tare of position 1, and step 4 writes 70 plus the tare of position 2.
void TRvDokSumatorMasyUTIInt::Modify()
{
    TRvDokDane* doc = Document();
    if (!doc)
        return;
    ForEachStep([&](IDocumentProcessIteration* s) {
        const int indeks = s->GetIndeks();
        // The step condition governs just the adding. A rejected step still goes on to the group
        // test below, so rejecting the last step of a group does not stop that group from being
        // written.
        if (StepAccepted(indeks))
            FSuma += doc->GetIntDef(s->GetPoleIndeks(), 0);
        // a stored count of 0 is refused before any division
        if (FWagonIloscUTI == 0)
            throw EDivByZero(QStringLiteral("Division by zero"));
        // The group closes at an index divisible by the group size. Steps after the last such
        // index add to FSuma without being written, and the next Prepare discards them.
        if (indeks % FWagonIloscUTI != 0)
            return;
        const int k = indeks / FWagonIloscUTI;
        FSuma += doc->GetIntDef(FPoleWagonTara->GetFieldIndex(*doc, k), 0);
        Wynik()->SetAsInteger(*doc, k, FSuma);
        // Starts the next group from zero; otherwise its result would contain the mass of the
        // groups before it.
        FSuma = 0;
    });
}

// Does not call StepAccepted, so the steps are summed without a filter. This matches the
// registration below, which publishes no iteration condition for this class.
void TRvDokSumatorCurrency::Modify()
{
    TRvDokDane* doc = Document();
    if (!doc)
        return;
    ForEachStep([&](IDocumentProcessIteration* s) { FSumaCurr += doc->GetCurrDef(s->GetPoleIndeks(), Currency()); });
    Wynik()->SetAsCurrency(*doc, 0, FSumaCurr);
}

// Keeps the part of the result format before the dot. Modify overwrites that format with one that
// has decimals, so cutting it here makes repeated runs start from the same base: "0.000" left by
// one run becomes "0" again.
void TRvDokSumatorCurrencyAutoFormat::Prepare()
{
    TRvDokSumator::Prepare();
    const QString f = Wynik()->Format();
    const qsizetype dot = f.indexOf(u'.');
    FFormatInt = dot < 0 ? f : f.left(dot);
}

// Shows the sum with as many decimals as the most precise source text. With a comma as separator,
// "12,5" and "3,125" give 1 and 3 decimals, so a base format "0" becomes "0.000".
void TRvDokSumatorCurrencyAutoFormat::Modify()
{
    TRvDokDane* doc = Document();
    if (!doc)
        return;
    const QChar sep = FormatSettings().DecimalSeparator;
    qsizetype decimals = 0;
    ForEachStep([&](IDocumentProcessIteration* s) {
        FSumaCurr += doc->GetCurrDef(s->GetPoleIndeks(), Currency());
        const QString t = Trim(doc->GetStr(s->GetPoleIndeks()));
        // Counts the characters after the last separator in the text as typed, so trailing zeros
        // matter: "1,50" asks for two decimals. The parsed value could not show that.
        const qsizetype at = t.lastIndexOf(sep);
        if (at >= 0)
            decimals = std::max(decimals, t.size() - at - 1);
    });
    // The format is set before the value is written, so that the write below can use it. The dot
    // is the format string's own decimal mark and does not depend on the separator used in the
    // field texts.
    Wynik()->SetFormat(decimals < 1 ? FFormatInt : FFormatInt + u'.' + QString(decimals, u'0'));
    Wynik()->SetAsCurrency(*doc, 0, FSumaCurr);
}

void TRvDokSumatorMinIloscCyfr::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokSumatorMinIloscCyfr*>(ADest))
        d->FIloscCyfr = FIloscCyfr;
    TRvDokSumator::AssignTo(ADest);
}

// Counts fields instead of adding their values. With FIloscCyfr at 4, "12-34" counts and "123"
// does not; at 0 even an empty field counts.
void TRvDokSumatorMinIloscCyfr::Modify()
{
    TRvDokDane* doc = Document();
    if (!doc)
        return;
    ForEachStep([&](IDocumentProcessIteration* s) {
        if (DigitCount(doc->GetStr(s->GetPoleIndeks())) >= FIloscCyfr)
            ++FSuma;
    });
    // FSuma is a whole-number count here; it is converted because the result is written as
    // currency.
    Wynik()->SetAsCurrency(*doc, 0, Currency::FromInt64(FSuma));
}

// ---------------------------------------------------------------- row sums

TRvDokSumatorPol::TRvDokSumatorPol() : FOperand(new TRvDokProcesPole)
{
    FOperand->SetOwner(this);
}

TRvDokSumatorPol::~TRvDokSumatorPol()
{
    delete FOperand;
}

void TRvDokSumatorPol::SetOperand(TRvDokProcesPole* AValue)
{
    if (AValue && AValue != FOperand)
        FOperand->Assign(AValue);
}

// The remembered operand texts in FOstatnie are left out on purpose of the copy: the destination
// keeps its own run history and takes over just the settings.
void TRvDokSumatorPol::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokSumatorPol*>(ADest)) {
        d->FObliczajGdyPuste = FObliczajGdyPuste;
        d->FOperand->Assign(FOperand);
        d->FWartoscZeroLicz = FWartoscZeroLicz;
    }
    TRvDokSumator::AssignTo(ADest);
}

namespace {

// Identifies the operand field whose text is remembered. An offset operand has its own field per
// row, so document 2, row 5 gives "2:5". Otherwise the steps share the operand's own index: with
// index 1 they all give "2:1".
QString RowKey(int ADocIndex, const TRvDokProcesPole& AOperand, int APozycja)
{
    return QStringLiteral("%1:%2").arg(ADocIndex).arg(AOperand.IndeksTyp() == dfikOffset ? APozycja : AOperand.Indeks());
}

}  // namespace

// Writes operand plus value for each accepted row, but leaves a row alone when its operand is zero
// and nothing changed. Suppose the operand was "5" and is now empty, with a value of 100: the
// texts differ, so the row gets 0 + 100 = 100 and the empty text is remembered. The next run finds
// equal texts and does not touch the result, so a figure typed there by hand stays.
void TRvDokSumatorPol::Modify()
{
    TRvDokDane* doc = Document();
    if (!doc)
        return;
    const int docIndex = RvCurrentDocIndex(FProcessData.get());
    const bool offset = FOperand->IndeksTyp() == dfikOffset;
    QString lastKey, lastText;
    bool any = false;
    ForEachStep([&](IDocumentProcessIteration* s) {
        const int pos = s->GetIndeks();
        if (!StepAccepted(pos))
            return;
        const QString key = RowKey(docIndex, *FOperand, pos);
        const int opIndex = FOperand->GetFieldIndex(*doc, pos);
        const Currency operand = doc->GetCurrDef(opIndex, Currency());
        const QString opText = Trim(doc->GetStr(opIndex));
        // Noted before the decision to compute, so a shared operand's text is remembered after the
        // loop even if no row was written.
        any = true;
        lastKey = key;
        lastText = opText;
        // A positive operand computes regardless of the remembered text, and a negative one leaves
        // the row untouched.
        bool compute = operand > Currency();
        if (operand == Currency()) {
            auto at = FOstatnie.constFind(key);
            // A zero operand computes if its text differs from the remembered one, or if
            // FObliczajGdyPuste is set. A key not seen before does not count as a change, so
            // opening a document with empty operands writes nothing by itself. The comparison is
            // on text, so going from "0" to empty is a change.
            compute = (at != FOstatnie.constEnd() && at.value() != opText) || FObliczajGdyPuste;
        }
        if (!compute)
            return;
        const Currency value = doc->GetCurrDef(s->GetPoleIndeks(), Currency());
        // A value that is zero or negative clears the result instead of showing the bare operand,
        // unless FWartoscZeroLicz is set.
        if (value > Currency() || FWartoscZeroLicz)
            Wynik()->SetAsCurrency(*doc, pos, operand + value);
        else
            Wynik()->ValueClear(*doc, pos);
        // With an offset operand the key belongs to this row, so it can be updated at once without
        // affecting the steps still to come.
        if (offset)
            FOstatnie.insert(key, opText);
    });
    // A shared operand is remembered after the walk. Storing it inside the loop would make the
    // second row see the new text as already known and skip its recalculation after the operand
    // was cleared. The any flag avoids storing an empty key when no step was accepted.
    if (!offset && any)
        FOstatnie.insert(lastKey, lastText);
}

// ---------------------------------------------------------------- accessory masses

TRvDokCustomKalkulatorMasPrzyborow::TRvDokCustomKalkulatorMasPrzyborow() : FOperand(new TRvDokProcesPole)
{
    FOperand->SetOwner(this);
}

TRvDokCustomKalkulatorMasPrzyborow::~TRvDokCustomKalkulatorMasPrzyborow()
{
    delete FOperand;
}

void TRvDokCustomKalkulatorMasPrzyborow::SetOperand(TRvDokProcesPole* AValue)
{
    if (AValue && AValue != FOperand)
        FOperand->Assign(AValue);
}

void TRvDokCustomKalkulatorMasPrzyborow::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokCustomKalkulatorMasPrzyborow*>(ADest))
        d->FOperand->Assign(FOperand);
    TRvDokModyfikatorLiczbowy::AssignTo(ADest);
}

// Document() reads the process data, so it can be fetched only after the inherited Prepare.
// GetItemValue and Modify both use this cached pointer.
void TRvDokCustomKalkulatorMasPrzyborow::Prepare()
{
    TRvDokModyfikatorLiczbowy::Prepare();
    FDokument = Document();
}

// Override point for taking the unit mass from elsewhere. This version reads the iterated field; a
// result below 1 makes Modify clear the row.
int64_t TRvDokCustomKalkulatorMasPrzyborow::GetItemValue(IDocumentProcessIteration* AIteracja)
{
    return FDokument ? FDokument->GetIntDef(AIteracja->GetPoleIndeks(), 0) : 0;
}

// Multiplies the operand count by the unit mass per accepted row: 4 pieces at 25 give 100. The
// remembered texts work as in the row sum, but there is no option to force a zero count.
void TRvDokCustomKalkulatorMasPrzyborow::Modify()
{
    TRvDokDane* doc = FDokument;
    if (!doc)
        return;
    const int docIndex = RvCurrentDocIndex(FProcessData.get());
    const bool offset = FOperand->IndeksTyp() == dfikOffset;
    QString lastKey, lastText;
    bool any = false;
    ForEachStep([&](IDocumentProcessIteration* s) {
        const int pos = s->GetIndeks();
        if (!StepAccepted(pos))
            return;
        const QString key = RowKey(docIndex, *FOperand, pos);
        const int opIndex = FOperand->GetFieldIndex(*doc, pos);
        const int64_t count = doc->GetIntDef(opIndex, 0);
        const QString opText = Trim(doc->GetStr(opIndex));
        any = true;
        lastKey = key;
        lastText = opText;
        if (count < 0)
            return;
        // A zero count goes on only when a different text was remembered. Clearing a former "4"
        // therefore writes 0 * 25 = 0 once, while a count that was empty from the start leaves the
        // result alone.
        if (count == 0) {
            auto at = FOstatnie.constFind(key);
            if (at == FOstatnie.constEnd() || at.value() == opText)
                return;
        }
        const int64_t unit = GetItemValue(s);
        if (unit < 1)
            Wynik()->ValueClear(*doc, pos);
        else
            Wynik()->SetAsInteger(*doc, pos, count * unit);
        if (offset)
            FOstatnie.insert(key, opText);
    });
    // Shared operand: stored after the loop so that each row is compared with the text of the
    // previous run.
    if (!offset && any)
        FOstatnie.insert(lastKey, lastText);
}

// ---------------------------------------------------------------- expressions

void TRvDokProcesPoleWyrazenie::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokProcesPoleWyrazenie*>(ADest)) {
        d->FFormat = FFormat;
        d->FTypWartosci = FTypWartosci;
    }
    TRvDokProcesPole::AssignTo(ADest);
}

// FFormat applies to the two numeric kinds; the string kind returns the field's text unchanged. A
// stored kind outside the three cases leaves the switch and reaches the throw.
QString TRvDokProcesPoleWyrazenie::GetAsString(const TRvDocDaneBase& ADane, int APozycja) const
{
    const int i = GetFieldIndex(ADane, APozycja);
    switch (FTypWartosci) {
    case ptwString:
        return ADane.GetStr(i);
    case ptwInteger:
        return FormatFloat(FFormat, double(ADane.GetIntDef(i, 0)));
    case ptwCurrency:
        return FormatCurr(FFormat, ADane.GetCurrDef(i, Currency()));
    }
    throw Exception(QStringLiteral("Nieobsługiwany typ wartości."));
}

TRvDokGeneratorWyrazenItem::TRvDokGeneratorWyrazenItem() : FPole(new TRvDokProcesPoleWyrazenie)
{
    FPole->SetOwner(this);
}

TRvDokGeneratorWyrazenItem::~TRvDokGeneratorWyrazenItem()
{
    delete FPole;
}

void TRvDokGeneratorWyrazenItem::SetPole(TRvDokProcesPoleWyrazenie* AValue)
{
    if (AValue && AValue != FPole)
        FPole->Assign(AValue);
}

void TRvDokGeneratorWyrazenItem::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokGeneratorWyrazenItem*>(ADest)) {
        d->FAktywny = FAktywny;
        d->FPole->Assign(FPole);
        d->FWarunek.Assign(FWarunek.Get(), d);
        d->FWyrazenie = FWyrazenie;
        return;
    }
    TCollectionItem::AssignTo(ADest);
}

// Passes the data to the item's own condition, which GetText checks at each position.
void TRvDokGeneratorWyrazenItem::Prepare(const IPtr<IInterface>& ACustomData)
{
    if (FWarunek)
        FWarunek->Prepare(ACustomData);
}

QString TRvDokGeneratorWyrazenItem::GetText(TRvDokDane& ADane, int APozycja)
{
    if (FWarunek && !FWarunek->Check(APozycja))
        return QString();
    return RvFormatS(FWyrazenie, FPole->GetAsString(ADane, APozycja));
}

// Joins the texts of the active items in collection order.
QString TRvDokGeneratorWyrazenColl::GetText(TRvDokDane& ADane, int APozycja)
{
    QString r;
    for (TRvDokGeneratorWyrazenItem* i : *this) {
        if (!i->Aktywny())
            continue;
        r += i->GetText(ADane, APozycja);
        // Adds a space unless the text is empty or already ends in one, so an item that yields
        // nothing causes no double space. Items giving "A", "" and "B" produce "A B ", with the
        // closing space kept.
        if (!r.isEmpty() && !r.endsWith(u' '))
            r += u' ';
    }
    return r;
}

TRvDokGeneratorWyrazen::TRvDokGeneratorWyrazen()
    : FWynik(new TRvDokProcesPoleWynik), FWyrazenie(new TRvDokGeneratorWyrazenColl(this))
{
    FWynik->SetOwner(this);
}

TRvDokGeneratorWyrazen::~TRvDokGeneratorWyrazen()
{
    delete FWyrazenie;
    delete FWynik;
}

void TRvDokGeneratorWyrazen::SetWynik(TRvDokProcesPoleWynik* AValue)
{
    if (AValue && AValue != FWynik)
        FWynik->Assign(AValue);
}

void TRvDokGeneratorWyrazen::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokGeneratorWyrazen*>(ADest)) {
        d->FWynik->Assign(FWynik);
        d->FWyrazenie->Assign(FWyrazenie);
    }
    TRvDokModyfikatorWartosci::AssignTo(ADest);
}

// Inactive items are prepared too; whether an item takes part is decided later, in the
// collection's GetText.
void TRvDokGeneratorWyrazen::Prepare()
{
    TRvDokModyfikatorWartosci::Prepare();
    for (TRvDokGeneratorWyrazenItem* i : *FWyrazenie)
        i->Prepare(CustomData());
}

void TRvDokGeneratorWyrazen::Modify()
{
    TRvDokDane* doc = Document();
    if (!doc)
        return;
    ForEachStep([&](IDocumentProcessIteration* s) {
        // Each step writes to its own position, and an empty text is written as well, replacing
        // what was there. Mind the argument order: the text comes before the position here, while
        // the numeric result setters take the position first.
        FWynik->SetAsString(*doc, FWyrazenie->GetText(*doc, s->GetIndeks()), s->GetIndeks());
    });
}

// ---------------------------------------------------------------- registration

namespace {

// Used for the classes whose Modify calls StepAccepted. Publishing it for another class would
// offer a condition that has no effect on the result.
template <class T>
void IterationCondition(ClassRegistrar<T>& AReg)
{
    AReg.template Property<QString>("WarunekIteracjiClassName", &T::WarunekIteracjiClassName,
                                    &T::SetWarunekIteracjiClassName)
        .template Property<TRvDokProcesWarunek*>("WarunekIteracji", &T::WarunekIteracji, &T::SetWarunekIteracji);
}

template <class T>
void ValuesAndResult(ClassRegistrar<T>& AReg)
{
    AReg.template Property<TRvDokProcesPoleIteracja*>("Wartosci", &T::Wartosci, &T::SetWartosci)
        .template Property<TRvDokProcesPoleWynikLiczba*>("Wynik", &T::Wynik, &T::SetWynik);
}

// One list serves both registration and removal, so a class added here is covered by both. It is
// built on the first call and then reused.
const QList<TClass>& ModifierClasses()
{
    static const QList<TClass> classes = {
        TRvDokSumatorInt::StaticClass(),          TRvDokSumatorIntMulti::StaticClass(),
        TRvDokSumatorMasyUTIInt::StaticClass(),   TRvDokSumatorCurrency::StaticClass(),
        TRvDokSumatorCurrencyAutoFormat::StaticClass(), TRvDokSumatorMinIloscCyfr::StaticClass(),
        TRvDokSumatorPol::StaticClass(),          TRvDokKalkulatorMasPrzyborow::StaticClass(),
        TRvDokGeneratorWyrazen::StaticClass()};
    return classes;
}

}  // namespace

void RegisterRvDocProcesyModyfikacjeAutoTypes()
{
    // The names stand in the order of the enumerators, from ptwString as 0 to ptwCurrency as 2; a
    // new kind belongs at the same place in both.
    RegisterEnumType<TRvDokPoleTypWartosci>(QStringLiteral("TRvDokPoleTypWartosci"),
                                            {QStringLiteral("ptwString"), QStringLiteral("ptwInteger"),
                                             QStringLiteral("ptwCurrency")});
    // False is passed for this class and for TRvDokSumator, the two registered classes that leave
    // Modify pure and so cannot be instantiated.
    ClassRegistrar<TRvDokProcesAutoModyfikator>(false)
        .Property<TRvDokProcesPolaAktywneColl*>("PolaAktywne", &TRvDokProcesAutoModyfikator::PolaAktywne,
                                                &TRvDokProcesAutoModyfikator::SetPolaAktywne)
        .Property<QString>("WarunekClassName", &TRvDokProcesAutoModyfikator::WarunekClassName,
                           &TRvDokProcesAutoModyfikator::SetWarunekClassName)
        .Property<TRvDokProcesWarunek*>("Warunek", &TRvDokProcesAutoModyfikator::Warunek,
                                        &TRvDokProcesAutoModyfikator::SetWarunek);
    {
        ClassRegistrar<TRvDokSumator> r(false);
        ValuesAndResult(r);
    }
    {
        ClassRegistrar<TRvDokSumatorInt> r;
        IterationCondition(r);
    }
    {
        ClassRegistrar<TRvDokSumatorIntMulti> r;
        r.Property<TRvDokProcesColl*>("PolaSumDodat", &TRvDokSumatorIntMulti::PolaSumDodat,
                                      &TRvDokSumatorIntMulti::SetPolaSumDodat);
        IterationCondition(r);
    }
    {
        ClassRegistrar<TRvDokSumatorMasyUTIInt> r;
        r.Property<TRvDokProcesPole*>("PoleWagonTara", &TRvDokSumatorMasyUTIInt::PoleWagonTara,
                                      &TRvDokSumatorMasyUTIInt::SetPoleWagonTara)
            .Property<int32_t>("WagonIloscUTI", &TRvDokSumatorMasyUTIInt::WagonIloscUTI,
                               &TRvDokSumatorMasyUTIInt::SetWagonIloscUTI);
        IterationCondition(r);
    }
    ClassRegistrar<TRvDokSumatorCurrency>();
    ClassRegistrar<TRvDokSumatorCurrencyAutoFormat>();
    ClassRegistrar<TRvDokSumatorMinIloscCyfr>().Property<int32_t>("IloscCyfr", &TRvDokSumatorMinIloscCyfr::IloscCyfr,
                                                                  &TRvDokSumatorMinIloscCyfr::SetIloscCyfr);
    {
        ClassRegistrar<TRvDokSumatorPol> r;
        IterationCondition(r);
        // The declared defaults match the member initialisers of the class, false for both flags.
        // Change them together.
        r.Property<bool>("ObliczajGdyPuste", &TRvDokSumatorPol::ObliczajGdyPuste, &TRvDokSumatorPol::SetObliczajGdyPuste)
            .Default(false)
            .Property<TRvDokProcesPole*>("Operand", &TRvDokSumatorPol::Operand, &TRvDokSumatorPol::SetOperand)
            .Property<bool>("WartoscZeroLicz", &TRvDokSumatorPol::WartoscZeroLicz, &TRvDokSumatorPol::SetWartoscZeroLicz)
            .Default(false);
    }
    {
        ClassRegistrar<TRvDokKalkulatorMasPrzyborow> r;
        r.Property<TRvDokProcesPole*>("Operand", &TRvDokKalkulatorMasPrzyborow::Operand,
                                      &TRvDokKalkulatorMasPrzyborow::SetOperand);
        // This class does not descend from TRvDokSumator, so it has to publish Wartosci and Wynik
        // itself.
        r.Property<TRvDokProcesPoleIteracja*>("Wartosci", &TRvDokKalkulatorMasPrzyborow::Wartosci,
                                              &TRvDokKalkulatorMasPrzyborow::SetWartosci);
        IterationCondition(r);
        r.Property<TRvDokProcesPoleWynikLiczba*>("Wynik", &TRvDokKalkulatorMasPrzyborow::Wynik,
                                                 &TRvDokKalkulatorMasPrzyborow::SetWynik);
    }
    // An empty Format is left out when storing, and the declared default ptwString equals the
    // member's initial value.
    ClassRegistrar<TRvDokProcesPoleWyrazenie>()
        .Property<QString>("Format", &TRvDokProcesPoleWyrazenie::Format, &TRvDokProcesPoleWyrazenie::SetFormat)
        .StoredIf([](const TRvDokProcesPoleWyrazenie* p) { return !p->Format().isEmpty(); })
        .Property<TRvDokPoleTypWartosci>("TypWartosci", &TRvDokProcesPoleWyrazenie::TypWartosci,
                                         &TRvDokProcesPoleWyrazenie::SetTypWartosci)
        .Default(int(ptwString));
    ClassRegistrar<TRvDokGeneratorWyrazenItem>()
        .Property<bool>("Aktywny", &TRvDokGeneratorWyrazenItem::Aktywny, &TRvDokGeneratorWyrazenItem::SetAktywny)
        .Default(true)
        .Property<TRvDokProcesPoleWyrazenie*>("Pole", &TRvDokGeneratorWyrazenItem::Pole,
                                              &TRvDokGeneratorWyrazenItem::SetPole)
        .Property<QString>("WarunekClassName", &TRvDokGeneratorWyrazenItem::WarunekClassName,
                           &TRvDokGeneratorWyrazenItem::SetWarunekClassName)
        .Property<TRvDokProcesWarunek*>("Warunek", &TRvDokGeneratorWyrazenItem::Warunek,
                                        &TRvDokGeneratorWyrazenItem::SetWarunek)
        .Property<QString>("Wyrazenie", &TRvDokGeneratorWyrazenItem::Wyrazenie,
                           &TRvDokGeneratorWyrazenItem::SetWyrazenie);
    ClassRegistrar<TRvDokGeneratorWyrazenColl>();
    ClassRegistrar<TRvDokGeneratorWyrazen>()
        .Property<TRvDokProcesPoleWynik*>("Wynik", &TRvDokGeneratorWyrazen::Wynik, &TRvDokGeneratorWyrazen::SetWynik)
        .Property<TRvDokGeneratorWyrazenColl*>("Wyrazenie", &TRvDokGeneratorWyrazen::Wyrazenie,
                                               &TRvDokGeneratorWyrazen::SetWyrazenie)
        .Property<TRvDokProcesPoleIteracja*>("Wartosci", &TRvDokGeneratorWyrazen::Wartosci,
                                             &TRvDokGeneratorWyrazen::SetWartosci);
    for (TClass c : ModifierClasses())
        RegisterSelectedClass(RV_PROCESY_LIST_ID, c);
}

// Takes the classes off the process list in the reverse order of their registration. The enum and
// property registrations are not undone here.
void UnregisterRvDocProcesyModyfikacjeAutoTypes()
{
    const QList<TClass>& classes = ModifierClasses();
    for (auto it = classes.rbegin(); it != classes.rend(); ++it)
        UnRegisterSelectedClass(RV_PROCESY_LIST_ID, *it);
}
