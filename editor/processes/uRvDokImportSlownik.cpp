/*
 * Fills the current document from a dictionary entry the user picks, by running in turn objects
 * cloned from the object repository. Execute lets a chooser set the dictionary id and name, swaps
 * in that dictionary's repository processes, runs the creator held by its options object, and
 * starts the writer only if the shared result is true. The steps talk to one another through a
 * single interface container, which CreateCustomData builds and each step searches for the
 * interface it needs. Paths are built by one template function that refuses malformed input before
 * the repository is asked. The options class owns its creator outright, with reference counting
 * switched off.
 */
#include "editor/processes/uRvDokImportSlownik.h"

#include "editor/model/HbAppOptionsRegistry.h"
#include "editor/model/uRvDocSzablonyWyborIntf.h"
#include "editor/model/uRvDocumentsList.h"
#include "editor/processes/uRvDocProcesy.h"
#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbPackageManager.h"
#include "framework/data/HbDataSetContainer.h"
#include "framework/data/HbDataSetUtils.h"
#include "framework/data/HbDbIntf.h"
#include "platform/di/Container.h"

#include <memory>

namespace {

// One constant serves both registration and unregistration, so the two calls name the same kind.
const QString kSlownikKind = RV_KIND_RAILVANTIS;

// Marked noreturn because the template parser relies on it: after a bad "%" sequence or a missing
// value, control must not reach the index step that follows.
[[noreturn]] void BladSciezki(const QString& ATemplate, const QString& AWhy)
{
    throw Exception(QStringLiteral("Nieprawidłowa ścieżka słownika: %1 (%2)").arg(ATemplate, AWhy));
}

// The upcast to IInterface happens while the argument is passed, so the IPtr<IInterface> at the
// call site is built from a pointer already converted to the base.
IInterface* AsIntf(IInterface* AValue)
{
    return AValue;
}

template <class I, class Impl>
void AddNew(IHbInterfaceContainer* AContainer)
{
    // An implementation registered with the service locator wins; Impl is created only when the
    // locator has none.
    IPtr<I> data = ServiceLocator::TryGetService<I>();
    if (!data)
        data = IPtr<I>(new Impl());
    AContainer->Add(IPtr<IInterface>(AsIntf(data.get())));
}

// Repository copies are handed out counted: an interface reference frees them.
IPtr<IHbProcess> ProcessClone(IHbObjectRepository* ARepo, const QString& APath, bool ARequired)
{
    // With ARequired unset, a failed lookup gives null, which Wybierz reads as "no chooser". An
    // object that is found but does not offer IHbProcess raises an exception in both modes.
    InterfaceTable::Ensure<IHbProcess>();
    IPtr<IInterface> intf;
    if (ARequired) {
        ARepo->GetInterfaceClone(APath, IHbProcess::IID, intf);
    } else if (!ARepo->FindInterfaceClone(APath, IHbProcess::IID, intf)) {
        return nullptr;
    }
    IPtr<IHbProcess> p;
    if (!Supports<IHbProcess>(intf, &p))
        throw EIntfNotSupported(QStringLiteral("Obiekt nie obsługuje interfejsu: IHbProcess"));
    return p;
}

// The data has to be handed over before Execute, since the process works on what it was given. A
// process that cannot take outside data is refused rather than run without it.
void RunWithData(IHbProcess* AProcess, const IPtr<IInterface>& AData)
{
    IPtr<IHbProcessSetCustomData> set;
    if (!Supports<IHbProcessSetCustomData>(AProcess, &set))
        throw EIntfNotSupported(QStringLiteral("Proces nie przyjmuje danych z zewnątrz: IHbProcessSetCustomData"));
    set->SetCustomData(AData);
    AProcess->Execute();
}

}  // namespace

QString RvSlownikSciezka(const QString& ATemplate, const QStringList& AValues, bool ADropTrailing)
{
    // A value may fill only one path segment. A "\" inside it would add segments and lead to a
    // different node, so the values are checked before any substitution.
    for (const QString& v : AValues)
        if (v.contains(u'\\'))
            throw Exception(QStringLiteral("Wartość: %1 nie może zawierać znaku \"\\\" w ścieżce słownika: %2")
                                .arg(v, ATemplate));
    // The template is scanned once and inserted values are not scanned again, so a "%" inside a
    // value stays literal. For example, "\Dok\%s" with "A%s" gives "\Dok\A%s".
    QString out;
    int next = 0;
    for (int i = 0; i < ATemplate.size(); ++i) {
        const QChar c = ATemplate[i];
        if (c != u'%') {
            out += c;
            continue;
        }
        // A "%" at the very end yields a null character here, which matches neither known form and
        // is therefore refused.
        const QChar spec = i + 1 < ATemplate.size() ? ATemplate[i + 1] : QChar();
        if (spec == u'%') {
            out += u'%';
        } else if (spec == u's' || spec == u'S') {
            // Only a shortage of values is an error; values left over after the last "%s" are
            // ignored.
            if (next >= AValues.size())
                BladSciezki(ATemplate, QStringLiteral("za mało wartości"));
            out += AValues[next++];
        } else {
            BladSciezki(ATemplate, QStringLiteral("nieobsługiwany format"));
        }
        // Steps over the character after "%"; the loop's own increment then moves past the pair.
        ++i;
    }
    // Must come before the empty-segment check, which would refuse the trailing "\". With an empty
    // third value, "\W\%s\%s\%s" and "K", "7" become "\W\K\7\" and then "\W\K\7". Only one "\" is
    // removed, so two empty values at the end are still refused.
    if (ADropTrailing && out.endsWith(u'\\'))
        out.chop(1);
    // the leading "\" of a path from the root is the only empty segment allowed
    const QString body = out.startsWith(u'\\') ? out.mid(1) : out;
    // An empty path, or "\" alone, leaves an empty body. Otherwise a doubled or trailing "\" shows
    // up as an empty part of the split: "A\\B" splits into "A", "" and "B".
    if (body.isEmpty() || body.split(u'\\').contains(QString()))
        throw Exception(QStringLiteral("Ścieżka słownika: %1 zawiera pusty element.").arg(out));
    return out;
}

// ---------------------------------------------------------------- options

TRvSlownikOpcje::TRvSlownikOpcje() = default;

TRvSlownikOpcje::~TRvSlownikOpcje()
{
    delete FKreator;
}

QString TRvSlownikOpcje::KreatorClassName() const
{
    return FKreator ? FKreator->ClassName() : QString();
}

void TRvSlownikOpcje::SetKreatorClassName(const QString& AValue)
{
    SetKreatorClass(AValue.isEmpty() ? nullptr : THbPackageManager::FindClass(AValue, true));
}

void TRvSlownikOpcje::SetKreatorClass(TClass AValue)
{
    // Checked before the current creator is touched, so a refused class leaves it in place. The
    // static_cast further down depends on this inheritance test.
    if (AValue && (!AValue->InheritsFrom(THbPersistentProcess::StaticClass()) || !AValue->CanCreate()))
        throw EInvalidCast(QStringLiteral("Class %1 is not inherited after: %2")
                               .arg(AValue->Name(), THbPersistentProcess::StaticClass()->Name()));
    // The same class keeps the existing instance together with its settings; SetKreator counts on
    // this and then copies over them.
    if (KreatorClass() == AValue)
        return;
    // The field is cleared before the delete, so if creating the new object throws, it holds null
    // and not a dangling pointer.
    delete std::exchange(FKreator, nullptr);
    if (!AValue)
        return;
    auto* k = static_cast<THbPersistentProcess*>(THbPackageManager::CreateObject(AValue, nullptr, false));
    // owned here even while used through interfaces
    k->RemoveReferenceCount();
    FKreator = k;
}

void TRvSlownikOpcje::SetKreator(THbPersistentProcess* AValue)
{
    if (AValue == FKreator)
        return;
    // Replaces the instance only when the class differs. After this call with a non-null AValue,
    // FKreator is set, so the Assign below needs no check. The caller keeps ownership of AValue.
    SetKreatorClass(AValue ? AValue->ClassType() : nullptr);
    if (AValue)
        FKreator->Assign(AValue);
}

void TRvSlownikOpcje::KreatorExecute(const IPtr<IInterface>& ACustomData)
{
    if (!FKreator)
        return;
    // counting stays off for the call: the interface references below never free it
    FKreator->RemoveReferenceCount();
    RunWithData(FKreator, ACustomData);
}

void TRvSlownikOpcje::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvSlownikOpcje*>(ADest)) {
        d->FId = FId;
        // SetKreator makes the target its own copy of the creator, or removes the target's creator
        // when this object has none. Sharing the pointer would make both destructors delete it.
        d->SetKreator(FKreator);
        return;
    }
    THbPersistent::AssignTo(ADest);
}

// ---------------------------------------------------------------- process

void TRvDokProcesImportSlownik::AssignTo(TPersistent* ADest) const
{
    // Only the four configured paths are copied. The ids of the last run, the repository processes
    // and the run data stay with the source.
    if (auto* d = dynamic_cast<TRvDokProcesImportSlownik*>(ADest)) {
        d->FAdresProcesWybor = FAdresProcesWybor;
        d->FAdresProcesRepozytorium = FAdresProcesRepozytorium;
        d->FAdresProcesSlowniki = FAdresProcesSlowniki;
        d->FAdresProcesWpis = FAdresProcesWpis;
        return;
    }
    THbPersistentProcess::AssignTo(ADest);
}

// The container is filled through a local reference and published in FCustomData only once
// complete, so an exception on the way leaves no half-built data behind.
void TRvDokProcesImportSlownik::CreateCustomData()
{
    IPtr<IHbInterfaceContainer> c = ServiceLocator::TryGetService<IHbInterfaceContainer>();
    if (!c)
        c = IPtr<IHbInterfaceContainer>(new THbInterfaceContainer);
    AddNew<IDocumentsListProcessData, TDocumentProcessData>(c.get());
    AddNew<IHbProcessDataDataSet, THbProcessDataDataSet>(c.get());
    // Unlike the other three entries, the result is created here directly and not looked up in the
    // service locator.
    c->Add(IPtr<IInterface>(AsIntf(static_cast<IHbProcessResult*>(new THbProcessResult))));
    AddNew<IHbDataSetContainer, THbDataSetContainerInternal>(c.get());
    FCustomData = IPtr<IInterface>(AsIntf(c.get()));
}

void TRvDokProcesImportSlownik::Wybierz(const IPtr<IInterface>& AData, IDocumentsListProcessData* ALista)
{
    IPtr<IHbObjectRepository> repo = HbObjectRepositoryIntf();
    // A missing chooser is allowed. The method then returns with FDictionaryId and FDictionaryName
    // untouched, and Execute carries on with those values.
    IPtr<IHbProcess> wybor = ProcessClone(repo.get(), RvSlownikSciezka(FAdresProcesWybor, {FDocumentId}), false);
    if (!wybor)
        return;
    // The selection data belongs to the chooser's clone, not to the run's container, so the
    // document and field have to be passed over by hand before it runs.
    IPtr<ITemplateSelectData> sel = CustomDataSupports<ITemplateSelectData>(wybor->GetCustomData().get(), true);
    sel->SetDocData(ALista->GetDocData());
    sel->SetDocCurrField(ALista->GetDocCurrField());
    wybor->Execute();
    const QString text = sel->GetTemplateId();
    // Only the first ":" separates: "12:A:B" gives id "12" and name "A:B".
    const int colon = text.indexOf(u':');
    const QString id = colon < 0 ? text : text.left(colon);
    const QString name = colon < 0 ? QString() : text.mid(colon + 1);
    // the pick goes into repository paths: refused before anything runs
    if (id.contains(u'\\') || name.contains(u'\\'))
        throw Exception(QStringLiteral("Wybrana pozycja słownika: %1 zawiera niedozwolony znak \"\\\".").arg(text));
    // Stored only after the check above, so a refused pick leaves the previous id and name as they
    // were.
    FDictionaryId = id;
    FDictionaryName = name;
    // the pick points into the form: nothing of it outlives the run
    sel->SetDocData(nullptr);
    sel->SetDocCurrField(nullptr);
    (void)AData;
}

void TRvDokProcesImportSlownik::Zapisz(const IPtr<IInterface>& AData)
{
    IPtr<IHbObjectRepository> repo = HbObjectRepositoryIntf();
    // The name may be empty when the pick had no ":", which is why a trailing "\" is tolerated
    // here and not for the other paths.
    const QString path = RvSlownikSciezka(FAdresProcesWpis, {FDocumentId, FDictionaryId, FDictionaryName}, true);
    IPtr<IHbProcess> wpis = ProcessClone(repo.get(), path, true);
    const IPtr<IInterface> own = wpis->GetCustomData();
    // A writer that has its own data but no way to receive other data gets the needed parts added
    // to its container. The other cases go to RunWithData, which throws if the writer cannot
    // accept the data.
    if (own && !Supports<IHbProcessSetCustomData>(wpis)) {
        IPtr<IHbInterfaceContainer> c;
        if (!Supports<IHbInterfaceContainer>(own, &c))
            RaiseMultiDataNotSupported(IHbInterfaceContainer::IID);
        // Just these two parts cross over; the result and the data set container stay in the run's
        // data. The additions go into a clone fetched for this run.
        IPtr<IHbProcessDataDataSet> ds = CustomDataSupports<IHbProcessDataDataSet>(AData.get(), true);
        IPtr<IDocumentsListProcessData> lista = CustomDataSupports<IDocumentsListProcessData>(AData.get(), true);
        c->Add(IPtr<IInterface>(AsIntf(ds.get())));
        c->Add(IPtr<IInterface>(AsIntf(lista.get())));
        wpis->Execute();
        return;
    }
    RunWithData(wpis.get(), AData);
}

// The order matters: the document id feeds the chooser's path, the chosen id feeds the next two
// paths, and the creator must have run before its result is read.
void TRvDokProcesImportSlownik::Execute()
{
    const IPtr<IInterface> data = GetCustomData();
    IPtr<IDocumentsListProcessData> lista = CustomDataSupports<IDocumentsListProcessData>(data.get(), true);
    TAbstractDocumentsList* docs = lista->GetDocuments();
    // Without a document list the id is empty, and a template such as "\Wybor\%s" then becomes
    // "\Wybor\", which the path function refuses.
    FDocumentId = docs ? docs->GetDocumentId() : QString();

    Wybierz(data, lista.get());
    // Nothing picked ends the run before any preparation, creator or writer is started.
    if (FDictionaryId.isEmpty())
        return;

    IPtr<IHbObjectRepository> repo = HbObjectRepositoryIntf();
    IPtr<IHbInterfaceContainer> container = CustomDataSupports<IHbInterfaceContainer>(data.get(), true);
    if (!FAdresProcesRepozytorium.isEmpty()) {
        const QString path = FAdresProcesRepozytorium.contains(QStringLiteral("%s"))
                                 ? RvSlownikSciezka(FAdresProcesRepozytorium, {FDictionaryId})
                                 : RvSlownikSciezka(FAdresProcesRepozytorium, {});
        InterfaceTable::Ensure<IProcesyRepozytorium>();
        IPtr<IInterface> intf;
        IPtr<IProcesyRepozytorium> found;
        if (repo->FindInterfaceClone(path, IProcesyRepozytorium::IID, intf))
            Supports<IProcesyRepozytorium>(intf, &found);
        // The container outlives one run, so the previous dictionary's processes are taken out
        // before the new ones go in. When nothing is found at the path, the field becomes null and
        // the preparation step below is skipped.
        if (FProcesyRepozytorium)
            container->Remove(IPtr<IInterface>(AsIntf(FProcesyRepozytorium.get())));
        FProcesyRepozytorium = found;
        if (found)
            container->Add(IPtr<IInterface>(AsIntf(found.get())));
    }
    if (FProcesyRepozytorium)
        FProcesyRepozytorium->Execute(RvImportSlownikPreparujProces, data, true);

    {
        // The clone is owned by this block and freed, along with its creator, before the writer
        // starts. What the creator produced must therefore be in the run's data by then.
        std::unique_ptr<TObject> o(repo->GetObjectClone(RvSlownikSciezka(FAdresProcesSlowniki, {FDictionaryId})));
        auto* opcje = dynamic_cast<TRvSlownikOpcje*>(o.get());
        if (!opcje)
            throw EInvalidCast(QStringLiteral("Invalid class typecast"));
        opcje->KreatorExecute(data);
    }

    IPtr<IHbProcessResult> wynik = CustomDataSupports<IHbProcessResult>(data.get(), true);
    // Read from the same container the creator was given. An options object without a creator
    // changes nothing there, so the result keeps the value it had.
    if (!wynik->GetResult())
        return;
    Zapisz(data);
}

void RegisterRvDokImportSlownikTypes()
{
    using O = TRvSlownikOpcje;
    ClassRegistrar<O>()
        .Property<QString>("Id", &O::Id, &O::SetId)
        .Property<QString>("KreatorClassName", &O::KreatorClassName, &O::SetKreatorClassName)
        .Property<THbPersistentProcess*>("Kreator", &O::Kreator, &O::SetKreator);
    using P = TRvDokProcesImportSlownik;
    ClassRegistrar<P>()
        .Property<QString>("AdresProcesWybor", &P::AdresProcesWybor, &P::SetAdresProcesWybor)
        .Property<QString>("AdresProcesRepozytorium", &P::AdresProcesRepozytorium, &P::SetAdresProcesRepozytorium)
        .Property<QString>("AdresProcesSlowniki", &P::AdresProcesSlowniki, &P::SetAdresProcesSlowniki)
        .Property<QString>("AdresProcesWpis", &P::AdresProcesWpis, &P::SetAdresProcesWpis);
    RegisterKindClass(RV_KIND_APLIKACJA_PROCESY, P::StaticClass(), QStringLiteral("Import danych ze słownika"));
    RegisterKindClass(kSlownikKind, O::StaticClass(), QString());
}

// Takes back the two kind registrations in reverse order, using the same kind and class pairs. The
// property registrations made through ClassRegistrar are not undone here.
void UnregisterRvDokImportSlownikTypes()
{
    UnregisterKindClass(kSlownikKind, TRvSlownikOpcje::StaticClass(), false);
    UnregisterKindClass(RV_KIND_APLIKACJA_PROCESY, TRvDokProcesImportSlownik::StaticClass(), false);
}
