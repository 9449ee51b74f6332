/*
 * Steps through document fields, works out field indexes and runs groups of processes. An iterator
 * is bound to run data and a field by Prepare, rewound by Reset, then advanced by MoveNext, which
 * writes its position into one info object that the optional condition can judge. Index
 * calculators turn run data, or the start of an iterator pass, into a number. Process groups hand
 * one custom data object to their entries, in order or by name, and a repository puts itself into
 * that data so that it can be found there. The closing functions enter the classes in the property
 * system and selection lists, and take the list entries out again.
 */
#include "editor/processes/uRvDocProcesy.h"
#include "editor/model/HbAppOptionsRegistry.h"
#include "editor/model/uRvDocumentsList.h"
#include "editor/model/uRvDokSkoroszyt.h"
#include "framework/HbClassLists.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Misc.h"

// ---------------------------------------------------------------- iterators

void TRvDokCustomIteratorPol::AssignTo(TPersistent* ADest) const
{
    // Subclasses copy their own settings first and then call this, so assigning between two
    // different iterator classes still carries the condition over. The copy of the condition
    // belongs to the destination.
    if (auto* d = dynamic_cast<TRvDokCustomIteratorPol*>(ADest)) {
        d->FWarunek.Assign(FWarunek.Get(), d);
        return;
    }
    THbOwnedInterfacedPersistent::AssignTo(ADest);
}

// Must run before a pass, since documents, structure and group all come from here. The documents
// data is looked up until it is first found and then kept, while the field and the condition are
// prepared again on each call.
void TRvDokCustomIteratorPol::Prepare(const IPtr<IInterface>& ACustomData, TRvDokCustomProcesPole* APole)
{
    if (!FProcessData)
        CustomDataSupports<IDocumentsListProcessData>(ACustomData, &FProcessData);
    FPole = APole;
    if (FWarunek)
        FWarunek->Prepare(ACustomData);
}

// Hands out this object itself, not a separate cursor, so two loops over the same iterator share
// one position, and starting the second rewinds the first.
IDocumentProcessFieldsIterator* TRvDokCustomIteratorPol::GetEnumerator()
{
    Reset();
    return this;
}

void TRvDokCustomIteratorPol::Reset()
{
    // FInfo is the typed pointer used by the steps and FInfoRef is the reference that keeps the
    // object alive. It is made once and changed in place by later passes. MoveNext uses FInfo
    // without a null check, so a Reset has to come first.
    if (!FInfo) {
        FInfo = new TRvDokIteratorPolInfo;
        FInfoRef = IPtr<IDocumentProcessIteration>(FInfo);
    }
    FInfo->SetIndeks(0);
    FInfo->SetDane(CurrentDocument());
}

// Without a condition each position passes. The condition sees FInfo as it stands, so a step must
// set the field index and data it moves to before calling this.
bool TRvDokCustomIteratorPol::Accepted()
{
    return !FWarunek || FWarunek->Check(static_cast<IDocumentProcessIteration*>(FInfo));
}

// An index outside the list, or no documents at all, gives null rather than an error.
TRvDokDane* TRvDokCustomIteratorPol::DocumentAt(int AIndex) const
{
    TAbstractDocumentsList* docs = FProcessData ? FProcessData->GetDocuments() : nullptr;
    return docs && AIndex >= 0 && AIndex < docs->GetCount() ? docs->GetItems(AIndex) : nullptr;
}

int TRvDokCustomIteratorPol::DocumentCount() const
{
    TAbstractDocumentsList* docs = FProcessData ? FProcessData->GetDocuments() : nullptr;
    return docs ? docs->GetCount() : 0;
}

// The number of fields in the group whose id is that of the prepared field; 0 when the documents,
// their structure or the field is absent, which leaves the group iterators with an empty range.
int TRvDokCustomIteratorPol::GroupCount() const
{
    TAbstractDocumentsList* docs = FProcessData ? FProcessData->GetDocuments() : nullptr;
    const TBufElemList* s = docs ? docs->GetStructInfo() : nullptr;
    return s && FPole ? s->GetGroupCount(FPole->Id()) : 0;
}

// Turns positions AFirst to ALast within the group, counted from 1 and both included, into field
// indexes of the document structure. AFirst greater than ALast gives an empty list and no error.
// The list is built once, and later calls return at once whatever range they pass.
void TRvDokCustomIteratorPol::BuildFields(int AFirst, int ALast)
{
    if (FFieldsBuilt)
        return;
    TAbstractDocumentsList* docs = FProcessData ? FProcessData->GetDocuments() : nullptr;
    const TBufElemList* s = docs ? docs->GetStructInfo() : nullptr;
    const int group = FPole ? FPole->Id() : 0;
    std::vector<int> fields;
    for (int n = AFirst; n <= ALast; ++n) {
        const int i = s ? s->IndexOfElem(group, n) : 0;
        // IndexOfElem giving 0 counts as not found. A missing structure ends here as well,
        // provided the range is not empty.
        if (i == 0)
            throw EFieldNotFound(Format(QStringLiteral("Nie znaleziono pola grupa: %d, nr w grupie: %d"),
                                        {Variant(group), Variant(n)}));
        fields.push_back(i);
    }
    // Stored after the whole range has been resolved, so an exception leaves the old state and the
    // next Reset tries again.
    FFields = std::move(fields);
    FFieldsBuilt = true;
}

void TRvDokIteratorGrupy::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokIteratorGrupy*>(ADest)) {
        d->FPominNOstatnich = FPominNOstatnich;
        d->FPominNPierwszych = FPominNPierwszych;
    }
    TRvDokCustomIteratorPol::AssignTo(ADest);
}

void TRvDokIteratorGrupy::Reset()
{
    TRvDokCustomIteratorPol::Reset();
    // With 10 fields in the group, 2 skipped at the start and 3 at the end, the range is 3 to 7
    // and five fields are kept. The casts to int keep the arithmetic signed: skipping more fields
    // than exist gives a last position below the first, thus an empty pass, where unsigned
    // arithmetic would wrap to a huge number.
    BuildFields(int(FPominNPierwszych) + 1, GroupCount() - int(FPominNOstatnich));
}

// Moves forward until a field passes the condition. Indeks is the position among the kept fields,
// counted from 1, while PoleIndeks is the field's index in the document. With two leading fields
// skipped, Indeks 1 stands for the third field of the group.
bool TRvDokIteratorGrupy::MoveNext()
{
    do {
        FInfo->SetIndeks(FInfo->GetIndeks() + 1);
        // Tested before the list is read, as Indeks is already one past the end when the fields
        // run out.
        if (FInfo->GetIndeks() > int(FFields.size()))
            return false;
        FInfo->SetPoleIndeks(FFields[size_t(FInfo->GetIndeks() - 1)]);
    } while (!Accepted());
    return true;
}

void TRvDokIteratorGrupyMalejacy::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokIteratorGrupyMalejacy*>(ADest))
        d->FPominNOstatnich = FPominNOstatnich;
    TRvDokCustomIteratorPol::AssignTo(ADest);
}

void TRvDokIteratorGrupyMalejacy::Reset()
{
    TRvDokCustomIteratorPol::Reset();
    BuildFields(1, GroupCount() - int(FPominNOstatnich));
    // Starts one past the end, because MoveNext decrements before it reads: seven kept fields give
    // 8 here and 7 on the first step. It must follow BuildFields, which settles the size, and the
    // base Reset, which sets the position to 0.
    FInfo->SetIndeks(int(FFields.size()) + 1);
}

bool TRvDokIteratorGrupyMalejacy::MoveNext()
{
    do {
        FInfo->SetIndeks(FInfo->GetIndeks() - 1);
        // Position 0 lies before the first field and ends the pass; reading on would index the
        // list at -1.
        if (FInfo->GetIndeks() <= 0)
            return false;
        FInfo->SetPoleIndeks(FFields[size_t(FInfo->GetIndeks() - 1)]);
    } while (!Accepted());
    return true;
}

void TRvDokIteratorPola::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokIteratorPola*>(ADest))
        d->FIndeks = FIndeks;
    TRvDokCustomIteratorPol::AssignTo(ADest);
}

void TRvDokIteratorPola::Reset()
{
    TRvDokCustomIteratorPol::Reset();
    FDone = false;
    // The field is resolved on the first Reset and reused afterwards. BuildFields gets a range of
    // exactly one number, so it either raises or leaves one element for front() to read. After an
    // exception FResolved is still false and the next Reset looks again.
    if (!FResolved) {
        BuildFields(FIndeks, FIndeks);
        FSingleIndex = FFields.front();
        FResolved = true;
    }
}

// Yields the one field a single time per Reset. The condition is not consulted here.
bool TRvDokIteratorPola::MoveNext()
{
    if (FDone)
        return false;
    FDone = true;
    FInfo->SetPoleIndeks(FSingleIndex);
    return true;
}

void TRvDokIteratorOstatniaWartosc::Reset()
{
    TRvDokIteratorGrupy::Reset();
    FDone = false;
}

// Yields at most one field per Reset: the last one in the kept range that has a value and passes
// the condition. The data is that of the current document, set by the base Reset.
bool TRvDokIteratorOstatniaWartosc::MoveNext()
{
    if (FDone)
        return false;
    FDone = true;
    TRvDokDane* dane = FInfo->GetDane();
    // Goes from the end towards the start. For the values "a", "", "b" and a single space,
    // position 4 is blank after trimming and 3 is tried first; if the condition rejects it, 2 is
    // passed over as empty and 1 is tried. Without document data each position is passed over and
    // the result is false.
    for (int k = int(FFields.size()); k >= 1; --k) {
        const int i = FFields[size_t(k - 1)];
        if (!dane || Trim(dane->GetStr(i)).isEmpty())
            continue;
        FInfo->SetIndeks(k);
        FInfo->SetPoleIndeks(i);
        if (Accepted())
            return true;
    }
    return false;
}

void TRvDokIteratorDokumentyGrupa::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokIteratorDokumentyGrupa*>(ADest)) {
        d->FPominNPolOstatnich = FPominNPolOstatnich;
        d->FPominNPolPierwszych = FPominNPolPierwszych;
    }
    TRvDokCustomIteratorPol::AssignTo(ADest);
}

void TRvDokIteratorDokumentyGrupa::Reset()
{
    TRvDokCustomIteratorPol::Reset();
    // One list of field indexes serves all the documents, as it is built from the structure shared
    // by the list and not from a single document.
    BuildFields(int(FPominNPolPierwszych) + 1, GroupCount() - int(FPominNPolOstatnich));
    FDocIndex = 0;
    FInfo->SetDane(DocumentAt(0));
}

// Runs through the kept fields of the first document, then those of the next, and so on. Two
// documents with three kept fields give up to six steps, and Indeks starts again from 1 in the
// second.
bool TRvDokIteratorDokumentyGrupa::MoveNext()
{
    // An empty documents list may still have a structure and therefore kept fields; without this
    // test the pass would yield them with null data.
    if (DocumentCount() == 0)
        return false;
    for (;;) {
        FInfo->SetIndeks(FInfo->GetIndeks() + 1);
        if (FInfo->GetIndeks() > int(FFields.size())) {
            // The last document has been used up, so the pass ends. When no fields are kept, the
            // loop still comes through here once per document and stops.
            if (FDocIndex >= DocumentCount() - 1)
                return false;
            ++FDocIndex;
            // Back to 0 so that the increment at the top of the loop lands on the new document's
            // first field.
            FInfo->SetIndeks(0);
            continue;
        }
        FInfo->SetPoleIndeks(FFields[size_t(FInfo->GetIndeks() - 1)]);
        FInfo->SetDane(DocumentAt(FDocIndex));
        if (Accepted())
            return true;
    }
}

void TRvDokIteratorDokumenty::Reset()
{
    TRvDokCustomIteratorPol::Reset();
    // One before the first document, since MoveNext increments before it reads. The field index
    // stays 0 for the whole pass because the steps go over documents, not fields.
    FDocIndex = -1;
    FInfo->SetPoleIndeks(0);
    FInfo->SetIndeks(0);
}

bool TRvDokIteratorDokumenty::MoveNext()
{
    FInfo->SetIndeks(FInfo->GetIndeks() + 1);
    ++FDocIndex;
    // Past the last document the data is left as it was, so the info object must not be read after
    // a false result.
    if (FDocIndex >= DocumentCount())
        return false;
    FInfo->SetDane(DocumentAt(FDocIndex));
    return Accepted();
}

void TRvDokProcesPoleIteracja::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokProcesPoleIteracja*>(ADest))
        d->FIterator.Assign(FIterator.Get(), d);
    TRvDokCustomProcesPole::AssignTo(ADest);
}

void TRvDokProcesPoleIteracja::Prepare(const IPtr<IInterface>& ACustomData)
{
    // Passes itself as the field, so the iterator takes its group from this process's own id.
    if (FIterator)
        FIterator->Prepare(ACustomData, this);
}

// ---------------------------------------------------------------- index calculators

void TRvDokCustomIndeksKalkulator::AssignTo(TPersistent* ADest) const
{
    // There are no settings to copy at this level, so a calculator as destination is accepted
    // here; any other class goes on to the base.
    if (dynamic_cast<TRvDokCustomIndeksKalkulator*>(ADest))
        return;
    THbOwnedInterfacedPersistent::AssignTo(ADest);
}

void TRvDokCustomIndeksKalkulator::RaiseNotSupported(const QString& AInterface) const
{
    throw EIntfNotSupported(Format(QStringLiteral("Struktura danych dla klasy: %s nie obsługuje interfejsu: %s"),
                                   {Variant(ClassName()), Variant(AInterface)}));
}

void TRvDokIndeksKalkulatorDokument::Prepare(const IPtr<IInterface>& ACustomData)
{
    // The lookup is done once and the current field object is kept. The flag is set last, so a
    // Prepare that raised is repeated in full next time.
    if (FPrepared)
        return;
    IPtr<IDocumentsListProcessData> data;
    if (!CustomDataSupports<IDocumentsListProcessData>(ACustomData, &data))
        RaiseNotSupported(QStringLiteral("IDocumentsListProcessData"));
    FCurrentField = data->GetDocCurrField();
    FPrepared = true;
}

// Asks the current field on each call, so the result follows the document as it moves; 0 when
// there is no current field.
int TRvDokIndeksKalkulatorDokument::GetIndeks()
{
    return FCurrentField ? FCurrentField->GetCurrentFieldIndex() : 0;
}

void TRvDokIndeksKalkulatorIterator::Prepare(const IPtr<IInterface>& ACustomData)
{
    // Cleared first, so that a failed lookup leaves no iteration from an earlier run behind.
    // Unlike the document calculator, this one looks the data up on each Prepare.
    FIteracja = nullptr;
    if (!CustomDataSupports<IDocumentProcessIteration>(ACustomData, &FIteracja))
        RaiseNotSupported(QStringLiteral("IDocumentProcessIteration"));
}

// The field object is created here, deleted in the destructor and never replaced in between, so
// the other methods use it without a null check.
TRvDokIndeksKalkulatorSearch::TRvDokIndeksKalkulatorSearch() : FPole(new TRvDokCustomProcesPole)
{
    FPole->SetOwner(this);
}

TRvDokIndeksKalkulatorSearch::~TRvDokIndeksKalkulatorSearch()
{
    delete FPole;
}

// Copies the settings into the owned field; the caller keeps its own object. Null and the field
// itself are ignored.
void TRvDokIndeksKalkulatorSearch::SetPole(TRvDokCustomProcesPole* AValue)
{
    if (AValue && AValue != FPole)
        FPole->Assign(AValue);
}

void TRvDokIndeksKalkulatorSearch::SetIteratorClassName(const QString& AValue)
{
    // The class is checked before the iterator is touched, so a name of the wrong kind raises and
    // leaves the present iterator in place. An empty name has no class to check and goes straight
    // on.
    if (!AValue.isEmpty()) {
        TClass c = THbPackageManager::FindClass(AValue, true);
        if (!c->InheritsFrom(TRvDokCustomIteratorPol::StaticClass()))
            throw EInvalidCast(Format(QStringLiteral("Wrong class type: %s"), {Variant(c->Name())}));
    }
    FIterator.SetClassName(AValue, this);
}

void TRvDokIndeksKalkulatorSearch::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokIndeksKalkulatorSearch*>(ADest)) {
        d->FPole->Assign(FPole);
        d->FIterator.Assign(FIterator.Get(), d);
    }
    TRvDokCustomIndeksKalkulator::AssignTo(ADest);
}

void TRvDokIndeksKalkulatorSearch::Prepare(const IPtr<IInterface>& ACustomData)
{
    CustomDataSupports<IDocumentsListProcessData>(ACustomData.get(), true);
    // The iterator takes its group from the owned field, so that field's id has to be set before
    // this call.
    if (FIterator)
        FIterator->Prepare(ACustomData, FPole);
}

// Starts a new pass on each call and returns the position of the first match, or 0 when there is
// no iterator or no match. This is Indeks, not the document's field index: with a rising group
// iterator that skips two leading fields, a match on the group's fifth field gives 3.
int TRvDokIndeksKalkulatorSearch::GetIndeks()
{
    if (!FIterator)
        return 0;
    IDocumentProcessFieldsIterator* it = FIterator->GetEnumerator();
    return it->MoveNext() ? it->GetCurrent()->GetIndeks() : 0;
}

// ---------------------------------------------------------------- groups

QString TRvDokProcesyGrupaItem::DisplayName() const
{
    if (FNazwa.isEmpty())
        return TCollectionItem::DisplayName();
    // The placeholder is filled in just when there is a process to name; otherwise the text is
    // shown as entered, with the %s in it.
    if (FProces && FNazwa.contains(QLatin1String("%s")))
        return RvFormatS(FNazwa, FProces->GetDisplayName());
    return FNazwa;
}

void TRvDokProcesyGrupaItem::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokProcesyGrupaItem*>(ADest)) {
        d->FAktywny = FAktywny;
        d->FNazwa = FNazwa;
        d->FProces.Assign(FProces.Get(), d);
        return;
    }
    TCollectionItem::AssignTo(ADest);
}

// Runs the active entries in collection order, all on the same custom data. An exception from an
// entry leaves this method at once and the remaining entries do not run. Progress is reported only
// if the data offers IProgress.
void TRvDokProcesyGrupaColl::Execute(const IPtr<IInterface>& ACustomData)
{
    IPtr<IProgress> progress;
    CustomDataSupports<IProgress>(ACustomData, &progress);
    const int n = Count();
    // Entries added during the run are left out because n is fixed at the start, while the second
    // test stops the loop if a process has shortened the collection.
    for (int k = 0; k < n && k < Count(); ++k) {
        TRvDokProcesyGrupaItem* i = GetItems(k);
        if (!i->Aktywny() || !i->Proces())
            continue;
        if (progress) {
            if (FShowStatus)
                progress->SetInfoText(i->Nazwa());
            if (FShowProgress) {
                // Set again for each entry, since a process gets the same data and can use the
                // same progress object for its own steps. Passed-over entries still count: with
                // four entries and the second inactive, the positions shown are 1, 3 and 4 of 4.
                progress->SetMax(Count());
                progress->SetCurr(k + 1);
            }
        }
        i->Proces()->SetCustomData(ACustomData);
        i->Proces()->Execute();
    }
    // Closes the gap left by inactive entries at the end. If the last of four is inactive the
    // position stops at 3, and lowering the maximum to 3 shows the run as complete.
    if (progress && FShowProgress)
        progress->SetMax(progress->GetCurr());
}

// First match in collection order, without regard to letter case. Inactive entries and entries
// without a process are passed over, so one of them does not hide a later entry of the same name.
TRvDokProcesyGrupaItem* TRvDokProcesyGrupaColl::FindActive(const QString& AName) const
{
    for (TRvDokProcesyGrupaItem* i : *this)
        if (i->Aktywny() && i->Proces() && i->Nazwa().compare(AName, Qt::CaseInsensitive) == 0)
            return i;
    return nullptr;
}

// An unknown name does nothing; the repository's own version can raise instead. The process keeps
// the custom data after the run.
void TRvDokProcesyGrupaColl::Execute(const QString& AName, const IPtr<IInterface>& ACustomData)
{
    if (TRvDokProcesyGrupaItem* i = FindActive(AName)) {
        i->Proces()->SetCustomData(ACustomData);
        i->Proces()->Execute();
    }
}

TRvDokProcesyCustomGrupa::TRvDokProcesyCustomGrupa() : FProcesy(new TRvDokProcesyGrupaColl(this)) {}

TRvDokProcesyCustomGrupa::~TRvDokProcesyCustomGrupa()
{
    delete FProcesy;
}

void TRvDokProcesyCustomGrupa::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokProcesyCustomGrupa*>(ADest)) {
        d->FProcesy->Assign(FProcesy);
        d->FPokazPostep = FPokazPostep;
        d->FPokazStatus = FPokazStatus;
        return;
    }
    TRvProces::AssignTo(ADest);
}

void TRvDokProcesyGrupa::Execute()
{
    // The flags are handed over before each run because the collection reads its own copies, so a
    // changed property takes effect on the next Execute.
    Procesy()->SetShowProgress(PokazPostep());
    Procesy()->SetShowStatus(PokazStatus());
    Procesy()->Execute(GetCustomData());
}

// Runs none of the entries. It adds itself to the run's container under its repository interface,
// so that steps which come later can find it there and call entries by name. Data that is not a
// container is left alone.
void TRvDokProcesyRepozytorium::Execute()
{
    IPtr<IHbInterfaceContainer> c;
    if (Supports<IHbInterfaceContainer>(GetCustomData(), &c))
        c->Add(IPtr<IInterface>(static_cast<IProcesyRepozytorium*>(this)));
}

// Runs one entry on the caller's data. A missing name raises when ARequired is set and is
// otherwise ignored; an inactive entry counts as missing.
void TRvDokProcesyRepozytorium::Execute(const QString& AName, const IPtr<IInterface>& ACustomData, bool ARequired)
{
    TRvDokProcesyGrupaItem* i = Procesy()->FindActive(AName);
    if (!i) {
        if (ARequired)
            throw EProcessNotFound(Format(QStringLiteral("Nie znaleziono procesu o nazwie: %s"), {Variant(AName)}));
        return;
    }
    TRvProces* p = i->Proces();
    p->SetCustomData(ACustomData);
    // The data is taken away from the process on both ways out, and the exception goes on
    // unchanged. The repository may itself sit in that data, so a process that kept it would hold
    // on to the container which refers back to its own repository.
    try {
        p->Execute();
    } catch (...) {
        p->SetCustomData(nullptr);
        throw;
    }
    p->SetCustomData(nullptr);
}

void TRvDokProcesWykonawca::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokProcesWykonawca*>(ADest)) {
        d->FClearData = FClearData;
        d->FProces.Assign(FProces.Get(), d);
        return;
    }
    TRvProces::AssignTo(ADest);
}

// Passes its own data to the one process it holds and empties the container afterwards if
// ClearData is set. An exception skips the clearing.
void TRvDokProcesWykonawca::Execute()
{
    if (!FProces)
        return;
    FProces->SetCustomData(GetCustomData());
    FProces->Execute();
    IPtr<IHbInterfaceContainer> c;
    // The container is asked from the process, not from this object, so it is the data the process
    // holds at the end that gets cleared. When that is the container passed in, whoever shares it
    // finds it empty afterwards.
    if (FClearData && Supports<IHbInterfaceContainer>(FProces->GetCustomData(), &c))
        c->Clear();
}

// ---------------------------------------------------------------- registration

namespace {

// The class name goes in ahead of the object, as in the other such pairs below, so that reading in
// this order creates the part before its properties are filled in. The template keyword is
// required because AReg's type depends on T.
template <class T>
void RegisterIteratorCondition(ClassRegistrar<T>& AReg)
{
    AReg.template Property<QString>("WarunekClassName", &T::WarunekClassName, &T::SetWarunekClassName)
        .template Property<TRvDokProcesWarunek*>("Warunek", &T::Warunek, &T::SetWarunek);
}

}  // namespace

void RegisterRvDocProcesyTypes()
{
    {
        // A named registrar, not a temporary, because the helper takes it by non-const reference.
        // The block ends its life and frees the name for the next class.
        ClassRegistrar<TRvDokIteratorGrupy> r;
        r.Property<uint32_t>("PominNOstatnich", &TRvDokIteratorGrupy::PominNOstatnich,
                             &TRvDokIteratorGrupy::SetPominNOstatnich)
            .Default(0)
            .Property<uint32_t>("PominNPierwszych", &TRvDokIteratorGrupy::PominNPierwszych,
                                &TRvDokIteratorGrupy::SetPominNPierwszych)
            .Default(0);
        RegisterIteratorCondition(r);
    }
    {
        ClassRegistrar<TRvDokIteratorGrupyMalejacy> r;
        r.Property<uint32_t>("PominNOstatnich", &TRvDokIteratorGrupyMalejacy::PominNOstatnich,
                             &TRvDokIteratorGrupyMalejacy::SetPominNOstatnich)
            .Default(0);
        RegisterIteratorCondition(r);
    }
    // No condition is registered here, in keeping with MoveNext, which does not ask for one.
    ClassRegistrar<TRvDokIteratorPola>().Property<int32_t>("Indeks", &TRvDokIteratorPola::Indeks,
                                                           &TRvDokIteratorPola::SetIndeks);
    ClassRegistrar<TRvDokIteratorOstatniaWartosc>();
    {
        ClassRegistrar<TRvDokIteratorDokumentyGrupa> r;
        RegisterIteratorCondition(r);
        r.Property<uint32_t>("PominNPolOstatnich", &TRvDokIteratorDokumentyGrupa::PominNPolOstatnich,
                             &TRvDokIteratorDokumentyGrupa::SetPominNPolOstatnich)
            .Default(0)
            .Property<uint32_t>("PominNPolPierwszych", &TRvDokIteratorDokumentyGrupa::PominNPolPierwszych,
                                &TRvDokIteratorDokumentyGrupa::SetPominNPolPierwszych)
            .Default(0);
    }
    {
        ClassRegistrar<TRvDokIteratorDokumenty> r;
        RegisterIteratorCondition(r);
    }
    ClassRegistrar<TRvDokProcesPoleIteracja>()
        .Property<QString>("IteratorClassName", &TRvDokProcesPoleIteracja::IteratorClassName,
                           &TRvDokProcesPoleIteracja::SetIteratorClassName)
        .Property<TRvDokCustomIteratorPol*>("Iterator", &TRvDokProcesPoleIteracja::Iterator,
                                            &TRvDokProcesPoleIteracja::SetIterator);
    ClassRegistrar<TRvDokIndeksKalkulatorDokument>();
    ClassRegistrar<TRvDokIndeksKalkulatorIterator>();
    ClassRegistrar<TRvDokIndeksKalkulatorSearch>()
        .Property<TRvDokCustomProcesPole*>("Pole", &TRvDokIndeksKalkulatorSearch::Pole,
                                           &TRvDokIndeksKalkulatorSearch::SetPole)
        .Property<QString>("IteratorClassName", &TRvDokIndeksKalkulatorSearch::IteratorClassName,
                           &TRvDokIndeksKalkulatorSearch::SetIteratorClassName)
        .Property<TRvDokCustomIteratorPol*>("Iterator", &TRvDokIndeksKalkulatorSearch::Iterator,
                                            &TRvDokIndeksKalkulatorSearch::SetIterator);

    ClassRegistrar<TRvDokProcesyGrupaItem>()
        .Property<bool>("Aktywny", &TRvDokProcesyGrupaItem::Aktywny, &TRvDokProcesyGrupaItem::SetAktywny)
        .Default(true)
        .Property<QString>("Nazwa", &TRvDokProcesyGrupaItem::Nazwa, &TRvDokProcesyGrupaItem::SetNazwa)
        .Property<QString>("ProcesClassName", &TRvDokProcesyGrupaItem::ProcesClassName,
                           &TRvDokProcesyGrupaItem::SetProcesClassName)
        .Property<TRvProces*>("Proces", &TRvDokProcesyGrupaItem::Proces, &TRvDokProcesyGrupaItem::SetProces);
    ClassRegistrar<TRvDokProcesyGrupaColl>();
    ClassRegistrar<TRvDokProcesyGrupa>()
        .Property<bool>("PokazPostep", &TRvDokProcesyGrupa::PokazPostep, &TRvDokProcesyGrupa::SetPokazPostep)
        .Default(false)
        .Property<bool>("PokazStatus", &TRvDokProcesyGrupa::PokazStatus, &TRvDokProcesyGrupa::SetPokazStatus)
        .Default(false)
        .Property<TRvDokProcesyGrupaColl*>("Procesy", &TRvDokProcesyGrupa::Procesy, &TRvDokProcesyGrupa::SetProcesy);
    // The two progress flags are not offered, since calls by name report no progress.
    ClassRegistrar<TRvDokProcesyRepozytorium>().Property<TRvDokProcesyGrupaColl*>(
        "Procesy", &TRvDokProcesyRepozytorium::Procesy, &TRvDokProcesyRepozytorium::SetProcesy);
    ClassRegistrar<TRvDokProcesWykonawca>()
        .Property<bool>("ClearData", &TRvDokProcesWykonawca::ClearData, &TRvDokProcesWykonawca::SetClearData)
        .Default(true)
        .Property<QString>("ProcesClassName", &TRvDokProcesWykonawca::ProcesClassName,
                           &TRvDokProcesWykonawca::SetProcesClassName)
        .Property<TRvProces*>("Proces", &TRvDokProcesWykonawca::Proces, &TRvDokProcesWykonawca::SetProces);

    RegisterSelectedClass(RV_PROCESY_LIST_ID, TRvDokProcesyGrupa::StaticClass(), QStringLiteral("Grupa procesów"));
    RegisterSelectedClass(RV_PROCESY_LIST_ID, TRvDokProcesyRepozytorium::StaticClass(),
                          QStringLiteral("Proces - repozytorium procesów"));
    // The kind is registered before the classes that are attached to it.
    RegisterKind(RV_KIND_APLIKACJA_PROCESY, QString());
    RegisterKindClass(RV_KIND_APLIKACJA_PROCESY, TRvDokProcesWykonawca::StaticClass(),
                      QStringLiteral("Procesy - wykonawca"));
    // The repository is entered twice, in the process list above and under this kind, so it also
    // has to be taken out of both.
    RegisterKindClass(RV_KIND_APLIKACJA_PROCESY, TRvDokProcesyRepozytorium::StaticClass(),
                      QStringLiteral("Procesy - repozytorium"));

    RegisterClassList(RV_DOK_ITERATORY_POL_LIST_ID);
    RegisterSelectedClass(RV_DOK_ITERATORY_POL_LIST_ID, TRvDokIteratorGrupy::StaticClass(),
                          QStringLiteral("Pola grupy - rosnący"));
    RegisterSelectedClass(RV_DOK_ITERATORY_POL_LIST_ID, TRvDokIteratorGrupyMalejacy::StaticClass(),
                          QStringLiteral("Pola grupy - malejący"));
    RegisterSelectedClass(RV_DOK_ITERATORY_POL_LIST_ID, TRvDokIteratorPola::StaticClass(),
                          QStringLiteral("Pojedyncze pole dokumentu"));
    RegisterSelectedClass(RV_DOK_ITERATORY_POL_LIST_ID, TRvDokIteratorOstatniaWartosc::StaticClass(),
                          QStringLiteral("Ostatnie pole grupy z wartością"));
    RegisterSelectedClass(RV_DOK_ITERATORY_POL_LIST_ID, TRvDokIteratorDokumentyGrupa::StaticClass(),
                          QStringLiteral("Pola grupy w skoroszycie"));
    RegisterSelectedClass(RV_DOK_ITERATORY_POL_LIST_ID, TRvDokIteratorDokumenty::StaticClass(),
                          QStringLiteral("Dokumenty w skoroszycie"));
    RegisterClassList(RV_DOK_KALKULATORY_INDEKSU_LIST_ID);
    RegisterSelectedClass(RV_DOK_KALKULATORY_INDEKSU_LIST_ID, TRvDokIndeksKalkulatorDokument::StaticClass(),
                          QStringLiteral("Indeks pola dokumentu"));
    RegisterSelectedClass(RV_DOK_KALKULATORY_INDEKSU_LIST_ID, TRvDokIndeksKalkulatorIterator::StaticClass(),
                          QStringLiteral("Indeks iteratora"));
    RegisterSelectedClass(RV_DOK_KALKULATORY_INDEKSU_LIST_ID, TRvDokIndeksKalkulatorSearch::StaticClass(),
                          QStringLiteral("Indeks wyliczany"));
}

// Undoes the list and kind entries in reverse order, with classes leaving a kind before the kind
// itself goes. The two lists created by the registration are dropped whole; the process list is
// not created there, so only the two classes added to it are removed.
void UnregisterRvDocProcesyTypes()
{
    UnregisterClassList(RV_DOK_KALKULATORY_INDEKSU_LIST_ID);
    UnregisterClassList(RV_DOK_ITERATORY_POL_LIST_ID);
    UnregisterKindClass(RV_KIND_APLIKACJA_PROCESY, TRvDokProcesyRepozytorium::StaticClass(), false);
    UnregisterKindClass(RV_KIND_APLIKACJA_PROCESY, TRvDokProcesWykonawca::StaticClass(), false);
    UnregisterKind(RV_KIND_APLIKACJA_PROCESY);
    UnRegisterSelectedClass(RV_PROCESY_LIST_ID, TRvDokProcesyRepozytorium::StaticClass());
    UnRegisterSelectedClass(RV_PROCESY_LIST_ID, TRvDokProcesyGrupa::StaticClass());
}
