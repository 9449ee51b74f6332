/*
 * Runs configurable helper steps over the editor's documents: filling a run's container with
 * services, writing whole amounts as words, looking up wagon lengths, and scaling numbers for
 * display. Both Modify methods follow one path: they take the document from the process data, walk
 * the iterator of Wartosci() and write each result through the result field at the iteration's
 * index. They keep a little state between calls, which decides what is cleared or skipped next
 * time. Services are fetched when a step needs them, so they must be registered before it runs,
 * not before it is created.
 */
#include "editor/processes/uRvDocProcesyPomocnicze.h"

#include <cerrno>
#include <cstring>

#include "editor/model/uRvDocumentsList.h"
#include "editor/model/uRvDokSkoroszyt.h"
#include "editor/model/uRvLiczbaSlownie.h"
#include "framework/HbClassLists.h"
#include "platform/db/ADExpression.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"

namespace {

constexpr uint32_t kCmOK = 10, kCmNo = 13;

// Copies the content into the owned object and returns that same object, so its address never
// changes. Null and self-assignment leave it as it is.
template <class T>
T* CopyInto(T* AOwned, T* AValue)
{
    if (AValue && AValue != AOwned)
        AOwned->Assign(AValue);
    return AOwned;
}

}  // namespace

// ---------------------------------------------------------------- data preparation

QString TPrepareCustomDataItem::DisplayName() const
{
    if (!FDescription.isEmpty())
        return FDescription;
    if (!FStructureGUID.isEmpty())
        return FStructureGUID;
    return TCollectionItem::DisplayName();
}

void TPrepareCustomDataItem::AssignTo(TPersistent* ADest) const
{
    // A destination of this class is finished here; any other type goes to the base.
    if (auto* d = dynamic_cast<TPrepareCustomDataItem*>(ADest)) {
        d->FActive = FActive;
        d->FDescription = FDescription;
        d->FStructureGUID = FStructureGUID;
        return;
    }
    TCollectionItem::AssignTo(ADest);
}

TRvDokCustomDataPrepare::TRvDokCustomDataPrepare() : FPrepareData(new TPrepareCustomDataColl(this)) {}

TRvDokCustomDataPrepare::~TRvDokCustomDataPrepare()
{
    delete FPrepareData;
}

void TRvDokCustomDataPrepare::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokCustomDataPrepare*>(ADest)) {
        // The destination keeps its own collection and takes over the content; the pointer is not
        // handed over, since each process deletes its collection.
        d->FPrepareData->Assign(FPrepareData);
        return;
    }
    TRvProces::AssignTo(ADest);
}

// The type is checked before the base stores the data, so an unsuitable container is refused when
// it is set and not only when the process runs.
void TRvDokCustomDataPrepare::SetCustomData(const IPtr<IInterface>& ACustomData)
{
    // nil lets a process repository take its data back after the run
    if (ACustomData && !Supports<IHbInterfaceContainer>(ACustomData))
        RaiseMultiDataNotSupported(IHbInterfaceContainer::IID);
    TRvProces::SetCustomData(ACustomData);
}

void TRvDokCustomDataPrepare::Execute()
{
    IPtr<IHbInterfaceContainer> c;
    // SetCustomData lets null through, so the container is asked for again; running without data
    // raises the error here.
    if (!Supports<IHbInterfaceContainer>(GetCustomData(), &c))
        RaiseMultiDataNotSupported(IHbInterfaceContainer::IID);
    for (TPrepareCustomDataItem* item : *FPrepareData)
        if (item->Active())
            c->Add(GlobalContainer().ResolveById(item->StructureGUID()));
}

// ---------------------------------------------------------------- amounts in words

TRvDokDane* RvCurrentFieldDocument(IDocumentsListProcessData* AData)
{
    if (!AData)
        return nullptr;
    TAbstractDocumentsList* list = AData->GetDocuments();
    const IDocumentCurrentField* f = AData->GetDocCurrField();
    // The index must lie inside the list: with 3 documents, 0 to 2 are accepted.
    if (list && f) {
        const int i = f->GetCurrentDocIndex();
        if (i >= 0 && i < list->GetCount())
            return list->GetItems(i);
    }
    // Reached without a list, without a current field or with an index out of range.
    // RvCurrentDocument turns to the navigator only when there is no current field.
    return RvCurrentDocument(AData);
}

TRvDokCustomWartosciSlowne::TRvDokCustomWartosciSlowne() : FWynik(new TRvDokProcesPoleWynik)
{
    FWynik->SetOwner(this);
}

TRvDokCustomWartosciSlowne::~TRvDokCustomWartosciSlowne()
{
    delete FWynik;
}

// Copies the settings into FWynik, so the object that Prepare and the destructor work on stays the
// same.
void TRvDokCustomWartosciSlowne::SetWynik(TRvDokProcesPoleWynik* AValue)
{
    CopyInto(FWynik, AValue);
}

void TRvDokCustomWartosciSlowne::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokCustomWartosciSlowne*>(ADest)) {
        d->FWynik->Assign(FWynik);
        d->FJezyk = FJezyk;
    }
    // The base is called even after a match, so that it can copy what it holds itself.
    TRvDokModyfikatorWartosci::AssignTo(ADest);
}

void TRvDokCustomWartosciSlowne::Prepare()
{
    TRvDokModyfikatorWartosci::Prepare();
    // The result field gets the run's data once the base is prepared; UnPrepare goes in the
    // reverse order.
    FWynik->SetCustomData(CustomData());
}

void TRvDokCustomWartosciSlowne::UnPrepare()
{
    FWynik->SetCustomData(nullptr);
    TRvDokModyfikatorWartosci::UnPrepare();
}

int TRvDokCustomWartosciSlowne::JezykNumer()
{
    switch (FJezyk) {
    case wsjPolski:
        return 0;
    case wsjNiemiecki:
        return 1;
    case wsjRosyjski:
        return 2;
    // The keyboard language is asked for on each call, so a change of layout counts from the next
    // Modify. Letter case is ignored, and any code other than the two tested gives Polish.
    case wsjAuto: {
        IPtr<IRvDokJezykKlawiatury> k = ServiceLocator::GetService<IRvDokJezykKlawiatury>();
        const QString code = k->GetCurrLangIsoId();
        if (code.compare(QStringLiteral("ger"), Qt::CaseInsensitive) == 0)
            return 1;
        if (code.compare(QStringLiteral("rus"), Qt::CaseInsensitive) == 0)
            return 2;
        return 0;
    }
    }
    // Each case above returns, so only a number outside the enumerators gets here, for example 7
    // read from a stream.
    throw Exception(Format(QStringLiteral("Wartość nie obsługiwana: %d"), {Variant(int(FJezyk))}));
}

void TRvDokCustomWartosciSlowne::Modify()
{
    TRvDokDane* doc = RvCurrentFieldDocument(FProcessData.get());
    if (!doc)
        return;
    // Settled once before the loop: all values of one pass get the same language, and an
    // unsupported setting throws before anything is written.
    const int jezyk = JezykNumer();
    bool odwiedzono = false;
    if (TRvDokCustomIteratorPol* it = Wartosci()->Iterator()) {
        IDocumentProcessFieldsIterator* e = it->GetEnumerator();
        while (e->MoveNext()) {
            IDocumentProcessIteration* s = e->GetCurrent();
            odwiedzono = true;
            // whole units only: the fraction is never rounded up
            const int64_t kwota = doc->GetCurrDef(s->GetPoleIndeks(), Currency()).Raw() / 10000;
            // Raw() counts ten-thousandths: 12.99 is 129900 and gives 12, while 0.75 gives 0 and
            // clears the result. The cap at INT32_MAX keeps the cast in range.
            if (kwota > 0)
                FWynik->SetAsString(*doc, LiczbaSlownie(int32_t(std::min<int64_t>(kwota, INT32_MAX)), jezyk),
                                    s->GetIndeks());
            else
                FWynik->ValueClear(*doc, s->GetIndeks());
            FOstatniIndeks = s->GetIndeks();
        }
    }
    // If the previous call visited values and this one visits none, or has no iterator, the result
    // at the last visited index is cleared. FOdwiedzono then turns false, so a further empty call
    // writes nothing.
    if (!odwiedzono && FOdwiedzono)
        FWynik->ValueClear(*doc, FOstatniIndeks);
    FOdwiedzono = odwiedzono;
}

// ---------------------------------------------------------------- wagon lengths

void TRvDokCustomWagonyDlugosci::Modify()
{
    TRvDokDane* doc = RvCurrentFieldDocument(FProcessData.get());
    TRvDokCustomIteratorPol* it = Wartosci()->Iterator();
    // Reset on each call, so an answer of "no" holds for one pass only.
    FNiePytaj = false;
    if (!doc || !it)
        return;
    const IDocumentCurrentField* cf = FProcessData ? FProcessData->GetDocCurrField() : nullptr;
    const int docIndex = cf ? cf->GetCurrentDocIndex() : 0;
    IPtr<IRvAppWagonyDlugosci> dlugosci;
    IDocumentProcessFieldsIterator* e = it->GetEnumerator();
    while (e->MoveNext()) {
        IDocumentProcessIteration* s = e->GetCurrent();
        const QString key = QStringLiteral("%1:%2").arg(docIndex).arg(s->GetIndeks());
        const QString numer = doc->GetStr(s->GetPoleIndeks());
        // Takes the fifth to eleventh characters: 315153901234 gives 5390123. A number written
        // with spaces, such as "31 51 5390 123-4", gives "1 5390 " and fails the digit test, as
        // does one that is too short. Such a wagon keeps its present result.
        const QString seria = numer.mid(4, 7);
        bool digits = seria.size() == 7;
        for (QChar c : seria)
            digits = digits && c >= u'0' && c <= u'9';
        if (!digits)
            continue;
        // Spares a repeated lookup and question when this place already handled the same series
        // and its result is longer than 3 characters. A result such as "0" is looked up again.
        if (FSerie.value(key) == seria && Wynik()->GetAsString(*doc, s->GetIndeks()).trimmed().size() > 3)
            continue;
        // Fetched at the first wagon that needs it, so a pass with nothing to look up does without
        // the service.
        if (!dlugosci)
            dlugosci = ServiceLocator::GetService<IRvAppWagonyDlugosci>();
        bool jedenOkres = false;
        const int typy = dlugosci->TypesCount(seria, jedenOkres);
        int dlugosc = 0;
        // The dialog is needed only for several types over more than one period, and only until
        // the user has declined.
        if (typy < 2 || jedenOkres || FNiePytaj) {
            dlugosc = dlugosci->FindLength(seria, jedenOkres);
        } else {
            const QList<TRvWagonTypDlugosc> lista = dlugosci->TypesClone(seria);
            // Starts out of range, so an OK that sets no index is refused below.
            int wybrany = -1;
            const uint32_t r = ServiceLocator::GetService<IRvDokWyborTypuWagonu>()->Wybierz(
                QString::number(s->GetIndeks()).left(2), numer.trimmed().left(15), lista, wybrany);
            // This wagon stays unwritten; later ambiguous ones in the pass go straight to
            // FindLength.
            if (r == kCmNo) {
                FNiePytaj = true;
                continue;
            }
            if (r != kCmOK || wybrany < 0 || wybrany >= lista.size())
                continue;
            dlugosc = lista[wybrany].Dlugosc;
        }
        Wynik()->SetAsInteger(*doc, s->GetIndeks(), dlugosc);
        // Remembered only after a write, so a wagon skipped in the dialog is taken up again by the
        // next call.
        FSerie.insert(key, seria);
    }
}

// ---------------------------------------------------------------- wagon series

namespace {

void SeriaWagonu(const QList<Variant>& AArgs, int, Variant& AResult)
{
    if (AArgs.isEmpty() || AArgs[0].IsNull()) {
        AResult = Variant::Null();
        return;
    }
    // Looked up on each call, so a resolver registered after the function is still found.
    IPtr<IHbTruckSeriesResolver> resolver = ServiceLocator::TryGetService<IHbTruckSeriesResolver>();
    // Without the series manager no series file is named: the error of a
    // series file not set, as the manager gives it.
    if (!resolver)
        throw EFOpenError(QStringLiteral("Cannot open file \"\". %1").arg(QString::fromLocal8Bit(strerror(ENOENT))));
    AResult = Variant(resolver->Resolve(AArgs[0].ToString()));
}

}  // namespace

void RegisterSeriaWagonuFunction()
{
    ADExpressionManager().AddFunction(QStringLiteral("SeriaWagonu"), ckConst, &SeriaWagonu, QStringLiteral("s"), 1, 1,
                                      -1, dtWideString, -1);
}

// ---------------------------------------------------------------- field display

THbCustomFieldGetTextDelegate::THbCustomFieldGetTextDelegate(TComponent* AOwner) : TComponent(AOwner)
{
    // the handler dispatches at run time, never from here
    if (auto* f = dynamic_cast<TField*>(AOwner))
        f->OnGetText = [this](TField* AField, QString& AText, bool ADisplay) { GetText(AField, AText, ADisplay); };
}

void THbFieldGetTextKorektorLiczb::GetText(TField* AField, QString& AText, bool)
{
    // 0 is the initial value, so a hook that was not configured shows the plain text. With 0.001,
    // a field of 1250 is shown as 1.25; the field itself is only read.
    if (FMnoznik == 0) {
        AText = AField->AsString();
        return;
    }
    const double v = AField->AsFloat() * FMnoznik;
    AText = FFormat.isEmpty() ? FloatToStr(v, FormatSettings()) : FormatFloat(FFormat, v, FormatSettings());
}

// ---------------------------------------------------------------- registration

void RegisterRvDocProcesyPomocniczeTypes()
{
    // Makes repeated calls harmless: the registrations below run once.
    static bool done = false;
    if (done)
        return;
    done = true;
    // The names carry no numbers, so they must stay in the order of the enumerators.
    RegisterEnumType<TRvDokWartosciSlowneJezyki>(
        QStringLiteral("TRvDokWartosciSlowneJezyki"),
        {QStringLiteral("wsjAuto"), QStringLiteral("wsjPolski"), QStringLiteral("wsjNiemiecki"), QStringLiteral("wsjRosyjski")});
    using I = TPrepareCustomDataItem;
    // The default of Active repeats the initial value of FActive; the two must change together.
    ClassRegistrar<I>()
        .Property<bool>("Active", &I::Active, &I::SetActive).Default(true)
        .Property<QString>("Description", &I::Description, &I::SetDescription)
        .Property<QString>("StructureGUID", &I::StructureGUID, &I::SetStructureGUID);
    ClassRegistrar<TPrepareCustomDataColl>();
    using P = TRvDokCustomDataPrepare;
    ClassRegistrar<P>().Property<TPrepareCustomDataColl*>("PrepareData", &P::PrepareData, &P::SetPrepareData);
    RegisterSelectedClass(RV_PROCESY_LIST_ID, P::StaticClass(), QStringLiteral("Proces - preparacja danych"));

    using W = TRvDokCustomWartosciSlowne;
    ClassRegistrar<W>()
        .Property<TRvDokProcesPoleWynik*>("Wynik", &W::Wynik, &W::SetWynik)
        .Property<TRvDokWartosciSlowneJezyki>("Jezyk", &W::Jezyk, &W::SetJezyk);
    // The process list offers this class; its base is registered but not listed.
    ClassRegistrar<TRvDokGenerujWartosciSlowne>();
    RegisterSelectedClass(RV_PROCESY_LIST_ID, TRvDokGenerujWartosciSlowne::StaticClass(), QString());
    ClassRegistrar<TRvDokCustomWagonyDlugosci>();
    ClassRegistrar<TRvDokWagonyDlugosci>();
    RegisterSelectedClass(RV_PROCESY_LIST_ID, TRvDokWagonyDlugosci::StaticClass(), QString());

    using K = THbFieldGetTextKorektorLiczb;
    ClassRegistrar<K>()
        .Property<double>("Mnoznik", &K::Mnoznik, &K::SetMnoznik)
        .Property<QString>("Format", &K::Format, &K::SetFormat);
    RegisterSeriaWagonuFunction();
}
