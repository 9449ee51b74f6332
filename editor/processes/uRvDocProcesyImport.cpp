/*
 * Writes the rows of a data set into documents. TRvDokProcesImport drives the walk: each MoveNext
 * of its iterator takes one row and chooses a line or a document for it, after which the process
 * runs its operations on that place. When an iterator asks for a new document through its
 * callback, the process answers by running the next-document step. The navigator's position is
 * shared by all of them, so it is moved before the record's document is set again. Data must be
 * set before the walk, which Execute sees to itself when that has not been done.
 */
#include "editor/processes/uRvDocProcesyImport.h"
#include "editor/model/HbAppOptionsRegistry.h"
#include "editor/model/uRvDocumentsList.h"
#include "editor/model/uRvDokSkoroszyt.h"
#include "framework/HbClassLists.h"
#include "platform/db/DB.h"
#include "platform/rtl/Format.h"

namespace {

[[noreturn]] void RaiseClassData(const QString& AClass, const QString& AInterface)
{
    throw Exception(Format(QStringLiteral("Struktura danych dla klasy: %s nie obsługuje interfejsu: %s"),
                           {Variant(AClass), Variant(AInterface)}));
}

}  // namespace

// ---------------------------------------------------------------- next document

void TRvDokProcesDokumentNastepny::SetCustomData(const IPtr<IInterface>& ACustomData)
{
    TRvProces::SetCustomData(ACustomData);
    // Interfaces of the previous data are dropped before the query, so a failure below cannot
    // leave the step working on old documents.
    FData = nullptr;
    FProgress = nullptr;
    if (!CustomDataSupports<IDocumentsListProcessData>(ACustomData, &FData))
        RaiseClassData(ClassName(), QStringLiteral("IDocumentsListProcessData"));
    // Progress is optional: the result is ignored, and FProgress stays null when the data does not
    // offer it.
    CustomDataSupports<IProgress>(ACustomData, &FProgress);
}

void TRvDokProcesDokumentNastepny::Execute()
{
    // Falls back on the data stored in the base. SetCustomData either fills FData or throws, so
    // the pointer can be used below without another check.
    if (!FData)
        SetCustomData(GetCustomData());
    if (FProgress)
        FProgress->SetInfoText(QStringLiteral("Przejście do następnego dokumentu..."));
    if (TRvDokSkoroszytNawigator* n = FData->GetNavigator())
        n->DokumentNastepny();
}

// ---------------------------------------------------------------- iterator base

TRvDokCustomIteratorImportu::TRvDokCustomIteratorImportu() : FGrupa(new TRvDokCustomProcesPole)
{
    FGrupa->SetOwner(this);
    // The base walks whatever FPole names. Pointing it at the owned FGrupa makes the Id set there
    // the group that is walked.
    FPole = FGrupa;
}

TRvDokCustomIteratorImportu::~TRvDokCustomIteratorImportu()
{
    delete FGrupa;
}

void TRvDokCustomIteratorImportu::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokCustomIteratorImportu*>(ADest)) {
        // Only the Id is copied, because each iterator keeps an FGrupa of its own. The callback is
        // left out on purpose of ownership: it belongs to the process holding the iterator, which
        // sets it again in HookIterator.
        d->FGrupa->SetId(FGrupa->Id());
        // The destination is passed as the owner, not this object, so the condition belongs to the
        // iterator that receives it.
        d->FWarunekNowyDokument.Assign(FWarunekNowyDokument.Get(), d);
    }
    TRvDokCustomIteratorPol::AssignTo(ADest);
}

void TRvDokCustomIteratorImportu::Prepare(const IPtr<IInterface>& ACustomData)
{
    FCustomData = ACustomData;
    // The base takes the documents-list data only once, so it is cleared here to let a second run
    // pick up the new data.
    FProcessData = nullptr;
    FImportData = nullptr;
    TRvDokCustomIteratorPol::Prepare(ACustomData, FGrupa);
    CustomDataSupports<IDocumentImportProcessData>(ACustomData, &FImportData);
}

void TRvDokCustomIteratorImportu::Reset()
{
    TRvDokCustomIteratorPol::Reset();
    FInfo->SetPoleIndeks(0);
    // Must come last. Preparing the document may walk back over FFields and writes the number to
    // the record, so a derived Reset builds its fields before calling this one.
    PrzygotujDokument();
}

void TRvDokCustomIteratorImportu::DokumentPoczatek()
{
    // The callback has precedence, which lets the owning process carry out the change of document.
    // An iterator used without such a process moves the navigator itself.
    if (FOnDokumentPoczatek)
        FOnDokumentPoczatek(FCustomData);
    else if (TRvDokSkoroszytNawigator* n = Navigator())
        n->DokumentNastepny();
}

TRvDokDane* TRvDokCustomIteratorImportu::NavigatorDocument() const
{
    TRvDokSkoroszytNawigator* n = Navigator();
    return n ? DocumentAt(n->GetIndeks()) : nullptr;
}

bool TRvDokCustomIteratorImportu::NowyDokument()
{
    // Without this condition no row starts a new document by its content; in the group walk only a
    // full group does.
    if (!FWarunekNowyDokument)
        return false;
    // Prepared on each call, so the condition sees the data as it stands for the current row. The
    // caller must already have set PoleIndeks, which is what Check is given.
    FWarunekNowyDokument->Prepare(FCustomData);
    return FWarunekNowyDokument->Check(FInfo->GetPoleIndeks());
}

bool TRvDokCustomIteratorImportu::WalkBackFull()
{
    const int n = int(FFields.size());
    FInfo->SetIndeks(0);
    for (int k = n; k >= 1; --k) {
        FInfo->SetIndeks(k);
        FInfo->SetPoleIndeks(FFields[size_t(k - 1)]);
        if (!Accepted())
            return k == n;
    }
    FInfo->SetIndeks(0);
    return false;
}

// ---------------------------------------------------------------- data-set rows

void TRvDokCustomDataSetIteratorImportu::Prepare(const IPtr<IInterface>& ACustomData)
{
    FDataSet = nullptr;
    // Rows are required here, so this is checked before the base is prepared; unlike progress, a
    // missing interface ends the run.
    if (!CustomDataSupports<IHbProcessDataDataSet>(ACustomData, &FDataSet))
        throw Exception(QStringLiteral("Struktura danych nie obsługuje interfejsu IHbProcessDataDataSet"));
    TRvDokCustomIteratorImportu::Prepare(ACustomData);
}

int TRvDokCustomDataSetIteratorImportu::GetProgressCurrent()
{
    TDataSet* ds = FDataSet ? FDataSet->GetDataSet() : nullptr;
    return ds ? ds->RecNo() : 0;
}

int TRvDokCustomDataSetIteratorImportu::GetProgressMax()
{
    TDataSet* ds = FDataSet ? FDataSet->GetDataSet() : nullptr;
    return ds ? ds->RecordCount() : 0;
}

void TRvDokCustomDataSetIteratorImportu::Reset()
{
    // Reset only marks the start; the data set itself is not moved until the first NextRow.
    FFirst = true;
    TRvDokCustomIteratorImportu::Reset();
}

bool TRvDokCustomDataSetIteratorImportu::NextRow()
{
    TDataSet* ds = FDataSet ? FDataSet->GetDataSet() : nullptr;
    if (!ds)
        return false;
    const bool found = FFirst ? ds->FindFirst() : ds->FindNext();
    // Cleared even when FindFirst found nothing, so a further call tries FindNext and does not
    // start over.
    FFirst = false;
    return found;
}

// ---------------------------------------------------------------- group lines

void TRvDokIteratorImportuPozycjeGrupy::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokIteratorImportuPozycjeGrupy*>(ADest))
        d->FDokumentCzysc = FDokumentCzysc;
    TRvDokCustomDataSetIteratorImportu::AssignTo(ADest);
}

void TRvDokIteratorImportuPozycjeGrupy::Reset()
{
    TRvDokCustomIteratorPol::Reset();
    // Has to precede the chained Reset below, whose last step prepares the document and may
    // already search these fields for the last line in use.
    BuildFields(1, GroupCount());
    TRvDokCustomDataSetIteratorImportu::Reset();
}

void TRvDokIteratorImportuPozycjeGrupy::DokumentPoczatek()
{
    TRvDokCustomIteratorImportu::DokumentPoczatek();
    // The callback decides which document comes next, so the index is read back from the navigator
    // and not simply raised by one.
    if (TRvDokSkoroszytNawigator* n = Navigator())
        FDocIndex = n->GetIndeks();
}

void TRvDokIteratorImportuPozycjeGrupy::PrzygotujDokument()
{
    TRvDokSkoroszytNawigator* n = Navigator();
    if (!n)
        return;
    // an empty workbook gets its first document
    if (DocumentCount() == 0)
        n->DokumentDodaj();
    // Work starts in the last document: with 3 documents the index is 2. The navigator is moved
    // along, as the step to the next document starts from its position.
    FDocIndex = DocumentCount() - 1;
    n->SetIndeks(FDocIndex);
    FInfo->SetDane(CurrentDoc());
    FInfo->SetIndeks(0);
    if (ImportAppend()) {
        if (WalkBackFull()) {
            DokumentPoczatek();
            FInfo->SetIndeks(0);
        }
    } else if (FDokumentCzysc) {
        if (TRvDokDane* d = CurrentDoc())
            d->Clear();
    }
    // Set a second time because DokumentPoczatek may have moved to another document.
    FInfo->SetDane(CurrentDoc());
}

void TRvDokIteratorImportuPozycjeGrupy::NextDocument()
{
    // A document ran full: the row goes to a new document, also when the
    // navigator was moved off the last one meanwhile.
    if (TRvDokSkoroszytNawigator* n = Navigator())
        if (n->GetIndeks() != DocumentCount() - 1)
            n->SetIndeks(DocumentCount() - 1);
    DokumentPoczatek();
    FInfo->SetIndeks(0);
}

bool TRvDokIteratorImportuPozycjeGrupy::MoveNext()
{
    if (!NextRow())
        return false;
    // With no fields the first number would already count as past the end, and FFields[0] below
    // would not exist.
    if (FFields.empty())
        return false;
    FInfo->SetIndeks(FInfo->GetIndeks() + 1);
    if (FInfo->GetIndeks() > int(FFields.size())) {
        NextDocument();
        FInfo->SetIndeks(1);
    }
    FInfo->SetPoleIndeks(FFields[size_t(FInfo->GetIndeks() - 1)]);
    FInfo->SetDane(CurrentDoc());
    if (NowyDokument()) {
        NextDocument();
        FInfo->SetIndeks(1);
        FInfo->SetPoleIndeks(FFields[0]);
        FInfo->SetDane(CurrentDoc());
    }
    return true;
}

// ---------------------------------------------------------------- lines of existing documents

TRvDokIteratorImportuPozycjeGrupyWpisane::~TRvDokIteratorImportuPozycjeGrupyWpisane()
{
    // Covers a walk that was left before its end, so that the navigator does not stay blocked.
    Restore();
}

void TRvDokIteratorImportuPozycjeGrupyWpisane::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokIteratorImportuPozycjeGrupyWpisane*>(ADest)) {
        d->FDokumentCzysc = FDokumentCzysc;
        d->FPominNOstatnich = FPominNOstatnich;
    }
    TRvDokCustomDataSetIteratorImportu::AssignTo(ADest);
}

void TRvDokIteratorImportuPozycjeGrupyWpisane::Restore()
{
    // FBlocked is set only while a block is held. This pairs each block with one release and makes
    // repeated calls harmless.
    if (!FBlocked)
        return;
    // The saved position is put back while notifications are still blocked, and only then are they
    // released.
    FBlocked->SetIndeks(FSavedIndex);
    FBlocked->PowiadomieniaOdblokuj();
    FBlocked = nullptr;
}

void TRvDokIteratorImportuPozycjeGrupyWpisane::Reset()
{
    TRvDokCustomIteratorPol::Reset();
    // Ends an earlier walk first. Otherwise its position would be saved as the user's, and the
    // navigator would be blocked twice but released once.
    Restore();
    if (TRvDokSkoroszytNawigator* n = Navigator()) {
        FSavedIndex = n->GetIndeks();
        n->PowiadomieniaBlokuj();
        FBlocked = n;
    }
    // The cast keeps the subtraction signed: 10 lines with 2 skipped give numbers 1 to 8, and 3
    // lines with 5 skipped give -2 instead of a huge unsigned number.
    BuildFields(1, GroupCount() - int(FPominNOstatnich));
    TRvDokCustomDataSetIteratorImportu::Reset();
}

void TRvDokIteratorImportuPozycjeGrupyWpisane::PrzygotujDokument()
{
    TRvDokSkoroszytNawigator* n = Navigator();
    if (!n)
        return;
    if (DocumentCount() == 0)
        n->DokumentDodaj();
    // Unlike the group import above, this walk begins with the first document, because it looks
    // for free places in all the existing ones.
    n->SetIndeks(0);
    FInfo->SetDane(NavigatorDocument());
    FInfo->SetIndeks(0);
    if (ImportAppend()) {
        if (WalkBackFull()) {
            DokumentPoczatek();
            FInfo->SetIndeks(0);
        }
    } else if (FDokumentCzysc) {
        if (TRvDokDane* d = DocumentAt(FSavedIndex))
            d->Clear();
    }
    FInfo->SetDane(NavigatorDocument());
}

bool TRvDokIteratorImportuPozycjeGrupyWpisane::MoveNext()
{
    if (!NextRow() || FFields.empty())
        return false;
    TRvDokSkoroszytNawigator* n = Navigator();
    if (!n)
        return false;
    // a document added here that takes no line would make documents forever
    int addedWithoutLine = 0;
    // Searches for a place for the one row read above. Refused lines only advance the position and
    // use up no further rows.
    for (;;) {
        FInfo->SetIndeks(FInfo->GetIndeks() + 1);
        if (FInfo->GetIndeks() > int(FFields.size())) {
            const int before = DocumentCount();
            n->DokumentNastepny();
            // A higher count shows that the step added a document instead of moving to an existing
            // one. If 2 documents have no free line, a third is added and tried; if that refuses
            // all its lines too, the next addition raises the counter to 2 and the walk ends.
            if (DocumentCount() > before && ++addedWithoutLine > 1)
                return false;
            FInfo->SetIndeks(0);
            continue;
        }
        FInfo->SetPoleIndeks(FFields[size_t(FInfo->GetIndeks() - 1)]);
        FInfo->SetDane(NavigatorDocument());
        if (!Accepted())
            continue;
        break;
    }
    if (NowyDokument()) {
        n->DokumentNastepny();
        FInfo->SetIndeks(1);
        FInfo->SetPoleIndeks(FFields[0]);
        FInfo->SetDane(NavigatorDocument());
    }
    return true;
}

// ---------------------------------------------------------------- one document per row

void TRvDokIteratorImportuPozycjeDokumenty::Reset()
{
    TRvDokCustomIteratorPol::Reset();
    FFirstRow = true;
    // Only number 1 of the group is needed: each row gets a document of its own, and the position
    // within the group never changes.
    BuildFields(1, 1);
    FInfo->SetIndeks(1);
    FInfo->SetPoleIndeks(FFields.front());
    TRvDokSkoroszytNawigator* n = Navigator();
    if (!n)
        return;
    TRvDokCustomDataSetIteratorImportu::Reset();
    // The chained Reset has set PoleIndeks to 0, so the position is written again before the
    // condition is asked about any document.
    FInfo->SetIndeks(1);
    FInfo->SetPoleIndeks(FFields.front());
    if (ImportAppend()) {
        if (DocumentCount() == 0) {
            // Placed before the first document, so that the step to the next one arrives at index
            // 0.
            n->SetIndeks(-1);
            DokumentPoczatek();
        } else {
            int i = DocumentCount() - 1;
            // Looks from the end for the last document in use. With 5 documents of which 0 to 2
            // are in use, 4 and 3 pass, 2 is refused, and DokumentPoczatek steps on to 3. If none
            // is refused, i ends at -1 and the import starts with document 0.
            for (; i >= 0; --i) {
                n->SetIndeks(i);
                FInfo->SetDane(NavigatorDocument());
                if (Warunek())
                    Warunek()->Prepare(FCustomData);
                if (!Accepted())
                    break;
            }
            if (i >= 0)
                DokumentPoczatek();
            else
                n->SetIndeks(0);
        }
    } else {
        // Without appending the whole list is emptied, not just one document, and a first document
        // is then started.
        if (TAbstractDocumentsList* docs = FProcessData->GetDocuments())
            docs->Clear();
        n->SetIndeks(-1);
        DokumentPoczatek();
    }
    FInfo->SetDane(NavigatorDocument());
}

bool TRvDokIteratorImportuPozycjeDokumenty::MoveNext()
{
    if (!NextRow())
        return false;
    // Reset already stands on the document for the first row; stepping on here as well would leave
    // that one empty. Testing for a row first means that no document is added after the last row.
    if (!FFirstRow)
        DokumentPoczatek();
    FFirstRow = false;
    FInfo->SetDane(NavigatorDocument());
    return true;
}

// ---------------------------------------------------------------- import

TRvDokProcesImport::TRvDokProcesImport() = default;

TRvDokProcesImport::~TRvDokProcesImport()
{
    // The callback captures this object by plain pointer, so it is removed before the process goes
    // away.
    if (FIterator)
        FIterator->SetOnDokumentPoczatek(nullptr);
}

void TRvDokProcesImport::HookIterator()
{
    // A newly set iterator has not seen the data yet. Clearing the flag makes Execute prepare it
    // before the walk.
    FPrepared = false;
    if (FIterator)
        FIterator->SetOnDokumentPoczatek([this](const IPtr<IInterface>& d) { DokumentPoczatek(d); });
}

void TRvDokProcesImport::SetIteratorClassName(const QString& AValue)
{
    FIterator.SetClassName(AValue, this);
    HookIterator();
}

void TRvDokProcesImport::SetIterator(TRvDokCustomIteratorImportu* AValue)
{
    FIterator.Assign(AValue, this);
    HookIterator();
}

void TRvDokProcesImport::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokProcesImport*>(ADest)) {
        // Goes through the setter and not straight to the part, so that the copy's callback refers
        // to the destination process and its prepared flag is cleared.
        d->SetIterator(FIterator.Get());
        d->FOperacja.Assign(FOperacja.Get(), d);
        d->FOperacjaDokumentNowy.Assign(FOperacjaDokumentNowy.Get(), d);
        return;
    }
    TRvProces::AssignTo(ADest);
}

void TRvDokProcesImport::SetCustomData(const IPtr<IInterface>& ACustomData)
{
    TRvProces::SetCustomData(ACustomData);
    FContainer = nullptr;
    FProgress = nullptr;
    FPrepared = false;
    if (!ACustomData)
        return;
    Supports<IHbInterfaceContainer>(ACustomData.get(), &FContainer);
    if (FIterator)
        FIterator->Prepare(ACustomData);
    CustomDataSupports<IProgress>(ACustomData, &FProgress);
    // Set last: if preparing the iterator throws, the flag stays false and the next Execute tries
    // again.
    FPrepared = true;
}

void TRvDokProcesImport::DokumentPoczatek(const IPtr<IInterface>& ACustomData)
{
    // Created on first use and kept for later documents. FNastepnyRef holds the counted reference
    // that keeps it alive, while FNastepny serves for the calls.
    if (!FNastepny) {
        FNastepny = new TRvDokProcesDokumentNastepny;
        FNastepnyRef = IPtr<IHbProcess>(static_cast<IHbProcess*>(FNastepny));
    }
    FNastepny->SetCustomData(ACustomData);
    FNastepny->Execute();
}

void TRvDokProcesImport::Execute()
{
    if (!FIterator)
        return;
    if (!FPrepared)
        SetCustomData(GetCustomData());
    // A counted reference of its own keeps the data alive for the whole walk, whatever the
    // operations do.
    const IPtr<IInterface> data = GetCustomData();
    try {
        Walk(data);
    } catch (...) {
        // The iterator is told of the end on the failing path too, before the exception goes on to
        // the caller.
        FIterator->KoniecIteracji();
        throw;
    }
    FIterator->KoniecIteracji();
    // Reached only after a complete walk; after a failure the progress stays at the row where it
    // stopped.
    if (FProgress)
        FProgress->SetCurr(FProgress->GetMax());
}

void TRvDokProcesImport::Walk(const IPtr<IInterface>& data)
{
    // This resets the iterator, so documents are added or cleared here, before the first row is
    // read and even if the data set turns out to be empty.
    IDocumentProcessFieldsIterator* it = FIterator->GetEnumerator();
    while (it->MoveNext()) {
        if (FProgress) {
            FProgress->SetInfoText(QStringLiteral("Wpisywanie wartości..."));
            FProgress->SetMax(FIterator->ProgressMax());
            FProgress->SetCurr(FIterator->ProgressCurrent());
        }
        IDocumentProcessIteration* record = it->GetCurrent();
        const IPtr<IInterface> ref(static_cast<IInterface*>(record));
        // The record is in the container only while this row's operations run, which is how they
        // can find the current position through the data. Both ways out of the block remove it;
        // otherwise each row would add another entry.
        if (FContainer)
            FContainer->Add(ref);
        try {
            if (record->GetIndeks() == 1 && FOperacjaDokumentNowy) {
                FOperacjaDokumentNowy->SetCustomData(data);
                FOperacjaDokumentNowy->Execute();
            }
            if (FOperacja) {
                FOperacja->SetCustomData(data);
                FOperacja->Execute();
            }
        } catch (...) {
            if (FContainer)
                FContainer->Remove(ref);
            throw;
        }
        if (FContainer)
            FContainer->Remove(ref);
    }
}

// ---------------------------------------------------------------- registration

namespace {

// Properties common to the two group iterators. T is the concrete class, so the member pointers
// are taken from it even where the accessors are inherited.
template <class T>
void RegisterImportIterator(ClassRegistrar<T>& r)
{
    r.template Property<int32_t>("Id", &T::Id, &T::SetId)
        .template Property<QString>("WarunekClassName", &T::WarunekClassName, &T::SetWarunekClassName)
        .template Property<TRvDokProcesWarunek*>("Warunek", &T::Warunek, &T::SetWarunek)
        .template Property<QString>("WarunekNowyDokumentClassName", &T::WarunekNowyDokumentClassName,
                                    &T::SetWarunekNowyDokumentClassName)
        .template Property<TRvDokProcesWarunek*>("WarunekNowyDokument", &T::WarunekNowyDokument,
                                                 &T::SetWarunekNowyDokument);
}

}  // namespace

void RegisterRvDocProcesyImportTypes()
{
    ClassRegistrar<TRvDokCustomIteratorImportu>(false);
    ClassRegistrar<TRvDokCustomDataSetIteratorImportu>(false);
    {
        using T = TRvDokIteratorImportuPozycjeGrupy;
        ClassRegistrar<T> r;
        r.Property<bool>("DokumentCzysc", &T::DokumentCzysc, &T::SetDokumentCzysc).Default(true);
        RegisterImportIterator(r);
    }
    {
        using T = TRvDokIteratorImportuPozycjeGrupyWpisane;
        ClassRegistrar<T> r;
        // Off by default, in contrast to the group import above, so a walk over existing documents
        // clears nothing unless asked to.
        r.Property<bool>("DokumentCzysc", &T::DokumentCzysc, &T::SetDokumentCzysc)
            .Default(false)
            .Property<uint32_t>("PominNOstatnich", &T::PominNOstatnich, &T::SetPominNOstatnich)
            .Default(0);
        RegisterImportIterator(r);
    }
    {
        using T = TRvDokIteratorImportuPozycjeDokumenty;
        // Registered without the WarunekNowyDokument pair: this iterator's MoveNext does not
        // consult that condition, as each row after the first gets a new document anyway.
        ClassRegistrar<T>()
            .Property<QString>("WarunekClassName", &T::WarunekClassName, &T::SetWarunekClassName)
            .Property<TRvDokProcesWarunek*>("Warunek", &T::Warunek, &T::SetWarunek)
            .Property<int32_t>("Id", &T::Id, &T::SetId);
    }
    {
        using T = TRvDokProcesImport;
        ClassRegistrar<T>()
            .Property<QString>("IteratorClassName", &T::IteratorClassName, &T::SetIteratorClassName)
            .Property<TRvDokCustomIteratorImportu*>("Iterator", &T::Iterator, &T::SetIterator)
            .Property<QString>("OperacjaClassName", &T::OperacjaClassName, &T::SetOperacjaClassName)
            .Property<TRvProces*>("Operacja", &T::Operacja, &T::SetOperacja)
            .Property<QString>("OperacjaDokumentNowyClassName", &T::OperacjaDokumentNowyClassName,
                               &T::SetOperacjaDokumentNowyClassName)
            .Property<TRvProces*>("OperacjaDokumentNowy", &T::OperacjaDokumentNowy, &T::SetOperacjaDokumentNowy);
    }
    ClassRegistrar<TRvDokProcesDokumentNastepny>();
    RegisterSelectedClass(RV_PROCESY_LIST_ID, TRvDokProcesImport::StaticClass(),
                          QStringLiteral("Import danych do dokumentu"));
    RegisterSelectedClass(RV_PROCESY_LIST_ID, TRvDokProcesDokumentNastepny::StaticClass(),
                          QStringLiteral("Dokument->Następny"));
    RegisterKindClass(RV_KIND_DOKUMENTY_PROCESY, TRvDokProcesImport::StaticClass(), QString());
    // The list has to exist before classes are entered in it. RV_PROCESY_LIST_ID is not created
    // here and must already be there when this function runs.
    RegisterClassList(RV_DOK_ITERATORY_IMPORTU_LIST_ID);
    RegisterSelectedClass(RV_DOK_ITERATORY_IMPORTU_LIST_ID, TRvDokIteratorImportuPozycjeGrupy::StaticClass(),
                          QStringLiteral("Import => pozycje grupy"));
    RegisterSelectedClass(RV_DOK_ITERATORY_IMPORTU_LIST_ID, TRvDokIteratorImportuPozycjeGrupyWpisane::StaticClass(),
                          QStringLiteral("Import => pola grupy istniejących dokumentów"));
    RegisterSelectedClass(RV_DOK_ITERATORY_IMPORTU_LIST_ID, TRvDokIteratorImportuPozycjeDokumenty::StaticClass(),
                          QStringLiteral("Import => dokumenty"));
}

void UnregisterRvDocProcesyImportTypes()
{
    // The import list belongs to this unit and is dropped as a whole with its three entries. The
    // process list is shared, so only the two classes entered above are taken out of it.
    UnregisterClassList(RV_DOK_ITERATORY_IMPORTU_LIST_ID);
    UnregisterKindClass(RV_KIND_DOKUMENTY_PROCESY, TRvDokProcesImport::StaticClass(), false);
    UnRegisterSelectedClass(RV_PROCESY_LIST_ID, TRvDokProcesDokumentNastepny::StaticClass());
    UnRegisterSelectedClass(RV_PROCESY_LIST_ID, TRvDokProcesImport::StaticClass());
}
