/*
 * Generates documents in stages that share one custom data container: an optional preparation, a
 * read process picked by the source document's kind, and an optional creator, for which a write
 * step is made ready that picks its process by the target kind. Both picks go through the same
 * table lookup, Wykonaj. The stages do not call each other with arguments; each finds the
 * interface it needs in the container, so the container must be filled before the first one runs.
 * A separate report step does the reading alone and names the document when no reading is defined
 * for it.
 */
#include "editor/processes/uRvDocGenerowanie.h"
#include "editor/model/HbAppOptionsRegistry.h"
#include "editor/model/uRvDokSkoroszyt.h"
#include "framework/HbClassLists.h"
#include "framework/data/HbDataSetUtils.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"

namespace {

// Folds A to Z only, by adding 32, so "Wz" equals "WZ" while "Ł" and "ł" stay different. The equal
// length checked first keeps the index valid in both strings.
bool SameAsciiCase(const QString& A, const QString& B)
{
    if (A.size() != B.size())
        return false;
    for (qsizetype i = 0; i < A.size(); ++i) {
        char16_t a = A[i].unicode(), b = B[i].unicode();
        if (a >= u'A' && a <= u'Z')
            a = char16_t(a + 32);
        if (b >= u'A' && b <= u'Z')
            b = char16_t(b + 32);
        if (a != b)
            return false;
    }
    return true;
}

// Never returns, so callers may use their interface pointer straight after the test that leads
// here.
[[noreturn]] void RaiseClassData(const QString& AClass, const QString& AInterface)
{
    throw Exception(Format(QStringLiteral("Struktura danych dla klasy: %s nie obsługuje interfejsu: %s"),
                           {Variant(AClass), Variant(AInterface)}));
}

// Puts a service object into the container under its base interface. AKeep, when given, receives a
// second, typed reference, which saves the caller from querying the container for it later.
template <class I>
void AddNew(IHbInterfaceContainer* AContainer, IPtr<I>* AKeep = nullptr)
{
    IPtr<I> data = ServiceLocator::GetService<I>();
    AContainer->Add(IPtr<IInterface>(static_cast<IInterface*>(data.get())));
    if (AKeep)
        *AKeep = data;
}

}  // namespace

EDokumentBrakDefinicji EDokumentBrakDefinicji::CreateFmt(const QString& AFormat, std::initializer_list<Variant> AArgs,
                                                       const QString& ADocumentId)
{
    return EDokumentBrakDefinicji(Format(AFormat, AArgs), ADocumentId);
}

QString RvGenerowanieZrodloId(const IPtr<IInterface>& ACustomData)
{
    // With true a missing interface raises an error, which is why data is used without a test. No
    // current field gives an empty id, and the table lookup then decides what follows.
    IPtr<IDocumentsListProcessData> data = CustomDataSupports<IDocumentsListProcessData>(ACustomData.get(), true);
    const IDocumentCurrentField* current = data->GetDocCurrField();
    return current ? current->GetDocumentId() : QString();
}

// ---------------------------------------------------------------- tables

void TRvGenerowanieDokumentProcesItem::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvGenerowanieDokumentProcesItem*>(ADest)) {
        d->FDokumentId = FDokumentId;
        d->FProces.Assign(FProces.Get(), d);
        return;
    }
    TCollectionItem::AssignTo(ADest);
}

// The result tells whether a row for the kind exists, not whether anything ran: a matching row
// without a process gives true too. The first match ends the search, so with rows "WZ" and "wz"
// the second is not reached.
bool TRvGenerowanieDokumentProcesColl::Wykonaj(const QString& ADokumentId, const IPtr<IInterface>& ACustomData)
{
    for (int k = 0; k < Count(); ++k) {
        TRvGenerowanieDokumentProcesItem* i = GetItems(k);
        if (!SameAsciiCase(i->DokumentId(), ADokumentId))
            continue;
        if (TRvProces* p = i->Proces()) {
            // The data has to be set first, as the process works on it during Execute.
            p->SetCustomData(ACustomData);
            p->Execute();
        }
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- generation

TRvDokProcesGenerowanieDokumentu::TRvDokProcesGenerowanieDokumentu()
    : FOdczyt(new TRvGenerowanieDokumentProcesColl(this)), FZapis(new TRvGenerowanieDokumentProcesColl(this))
{
}

TRvDokProcesGenerowanieDokumentu::~TRvDokProcesGenerowanieDokumentu()
{
    // the write step made here shares Zapis: it leaves the run's data first
    if (FMadeIn)
        FMadeIn->SetProcess(nullptr);
    FMadeIn = nullptr;
    // Deleted only now, because the write step points at this table without owning it. Left in the
    // data, the step could outlive the table and use freed memory.
    delete FZapis;
    delete FOdczyt;
}

void TRvDokProcesGenerowanieDokumentu::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokProcesGenerowanieDokumentu*>(ADest)) {
        // Only the configuration is copied. The rows list, the custom data and FMadeIn belong to a
        // run, so a copy does not withdraw the original's write step when it is destroyed.
        d->FOdczyt->Assign(FOdczyt);
        d->FZapis->Assign(FZapis);
        d->FKreator.Assign(FKreator.Get(), d);
        d->FPreparacja.Assign(FPreparacja.Get(), nullptr);
        return;
    }
    TRvProces::AssignTo(ADest);
}

void TRvDokProcesGenerowanieDokumentu::CreateCustomData()
{
    TRvProces::CreateCustomData();
    // The inherited method runs first because it makes the container that is filled here; if it
    // does not answer IHbInterfaceContainer, this raises. An interface missing from the list below
    // would be found by no stage.
    IPtr<IHbInterfaceContainer> c = CustomDataSupports<IHbInterfaceContainer>(FCustomData.get(), true);
    AddNew<IDocumentsListProcessData>(c.get());
    // The rows list is the one part also kept as a member, for direct access.
    AddNew<IHbProcessDataDataSetRowsList>(c.get(), &FDataSet);
    AddNew<IDocumentGenerateOptionsData>(c.get());
    AddNew<IDocumentGenerateProcessData>(c.get());
    AddNew<IDocumentImportProcessData>(c.get());
    AddNew<ITemplateReadData>(c.get());
}

void TRvDokProcesGenerowanieDokumentu::Execute()
{
    // Taken once and handed to all stages, so what one stage writes is there for the next.
    const IPtr<IInterface> data = GetCustomData();
    if (FPreparacja) {
        FPreparacja->SetCustomData(data);
        FPreparacja->Execute();
    }
    // The source id is read after the preparation, which can therefore still set the current
    // field. Without a row for that kind the run stops here and the creator does not start; the
    // effects of the preparation remain.
    if (!FOdczyt->Wykonaj(RvGenerowanieZrodloId(data), data))
        throw EAbort();
    // Without a creator the run ends after the reading, and the Zapis table is not used.
    if (!FKreator)
        return;
    IPtr<IDocumentGenerateProcessData> generate;
    if (!CustomDataSupports<IDocumentGenerateProcessData>(data, &generate))
        RaiseClassData(ClassName(), QStringLiteral("IDocumentGenerateProcessData"));
    // A write step already present, set by the preparation or left from an earlier run on the same
    // data, is kept. One is made only when there is none.
    if (!generate->GetProcess()) {
        auto* write = new TRvDokGenerujDokument;
        // Taken before the setters are called, so the new step is held from the start and a
        // temporary reference cannot free it.
        IPtr<IHbProcess> ref(static_cast<IHbProcess*>(write));
        write->SetDokumentyProcesy(FZapis);
        write->SetCustomData(data);
        generate->SetProcess(ref);
        // Remembers where the step was put, so the destructor can take it out again. It is set
        // only for a step made here; one supplied from elsewhere is left in place.
        FMadeIn = generate;
    }
    FKreator->SetCustomData(data);
    FKreator->Execute();
}

void TRvDokGenerujDokument::Execute()
{
    IPtr<IDocumentGenerateOptionsData> options;
    if (!CustomDataSupports<IDocumentGenerateOptionsData>(GetCustomData(), &options))
        RaiseClassData(ClassName(), QStringLiteral("IDocumentGenerateOptionsData"));
    // The id in the options is the kind to be written, unlike the source kind used for reading.
    // The lookup's result is not used: a kind without a row is passed over with no error. Without
    // a table nothing happens.
    if (FDokumentyProcesy)
        FDokumentyProcesy->Wykonaj(options->GetId(), GetCustomData());
}

// ---------------------------------------------------------------- report read step

TRvDokGenerujRaportOdczyt::TRvDokGenerujRaportOdczyt() : FOdczyt(new TRvGenerowanieDokumentProcesColl(this)) {}

TRvDokGenerujRaportOdczyt::~TRvDokGenerujRaportOdczyt()
{
    delete FOdczyt;
}

void TRvDokGenerujRaportOdczyt::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokGenerujRaportOdczyt*>(ADest)) {
        d->FOdczyt->Assign(FOdczyt);
        return;
    }
    TRvProces::AssignTo(ADest);
}

IPtr<IRvAppDokumentyInfo> TRvDokGenerujRaportOdczyt::DokumentyInfo()
{
    // Only a found service is remembered. While there is none, each call asks the locator again,
    // so one registered later is still picked up.
    if (!FDokumentyInfo)
        FDokumentyInfo = ServiceLocator::TryGetService<IRvAppDokumentyInfo>();
    return FDokumentyInfo;
}

void TRvDokGenerujRaportOdczyt::Execute()
{
    const QString id = RvGenerowanieZrodloId(GetCustomData());
    if (FOdczyt->Wykonaj(id, GetCustomData()))
        return;
    IPtr<IRvAppDokumentyInfo> info = DokumentyInfo();
    // Without the service the id stands in for the name: for "WZ" the message ends in "dokumentu:
    // WZ". The exception also carries the bare id, so a handler need not take it from the text.
    const QString name = info ? info->DokumentNazwa(id) : id;
    throw EDokumentBrakDefinicji::CreateFmt(QStringLiteral("Nie znaleziono definicji odczytu danych z dokumentu: %s"),
                                            {Variant(name)}, id);
}

// ---------------------------------------------------------------- registration

void RegisterRvDocGenerowanieTypes()
{
    using I = TRvGenerowanieDokumentProcesItem;
    ClassRegistrar<I>()
        .Property<QString>("DokumentId", &I::DokumentId, &I::SetDokumentId)
        .Property<QString>("ProcesClassName", &I::ProcesClassName, &I::SetProcesClassName)
        .Property<TRvProces*>("Proces", &I::Proces, &I::SetProces);
    ClassRegistrar<TRvGenerowanieDokumentProcesColl>();
    using G = TRvDokProcesGenerowanieDokumentu;
    ClassRegistrar<G>()
        .Property<TRvGenerowanieDokumentProcesColl*>("Odczyt", &G::Odczyt, &G::SetOdczyt)
        .Property<TRvGenerowanieDokumentProcesColl*>("Zapis", &G::Zapis, &G::SetZapis)
        .Property<QString>("KreatorClassName", &G::KreatorClassName, &G::SetKreatorClassName)
        .Property<TRvProces*>("Kreator", &G::Kreator, &G::SetKreator)
        .Property<QString>("PreparacjaClassName", &G::PreparacjaClassName, &G::SetPreparacjaClassName)
        .Property<TRvProces*>("Preparacja", &G::Preparacja, &G::SetPreparacja);
    // Registered without properties and under no kind: the generation makes this step itself and
    // gives it its table, so the table is not stored with it.
    ClassRegistrar<TRvDokGenerujDokument>();
    ClassRegistrar<TRvDokGenerujRaportOdczyt>().Property<TRvGenerowanieDokumentProcesColl*>(
        "Odczyt", &TRvDokGenerujRaportOdczyt::Odczyt, &TRvDokGenerujRaportOdczyt::SetOdczyt);
    RegisterKindClass(RV_KIND_APLIKACJA_PROCESY, G::StaticClass(), QStringLiteral("Generowanie dokumentu"));
    RegisterKindClass(RV_KIND_APLIKACJA_PROCESY, TRvDokGenerujRaportOdczyt::StaticClass(),
                      QStringLiteral("Generowanie raportu - odczyt danych"));
}

void UnregisterRvDocGenerowanieTypes()
{
    // Withdraws the two classes offered under the kind, in reverse order of registering.
    UnregisterKindClass(RV_KIND_APLIKACJA_PROCESY, TRvDokGenerujRaportOdczyt::StaticClass(), false);
    UnregisterKindClass(RV_KIND_APLIKACJA_PROCESY, TRvDokProcesGenerowanieDokumentu::StaticClass(), false);
}
