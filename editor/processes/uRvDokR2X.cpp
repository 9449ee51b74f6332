/*
 * Keeps a running document number in the object repository and supplies conditions for printing
 * R27 wagon lists. One process reads the digits at the end of a document field and stores that
 * number plus one; a macro generator later reads the counter without advancing it. Both reach the
 * counter through the service container, whose factory looks it up in the repository. The
 * conditions test single bits of a parameter block, or compare a layout element's wagon number
 * with a limit that depends on the sheet kind. RegisterRvDokR2XTypes has to run first, since it
 * installs the factory and the limit service.
 */
#include "editor/processes/uRvDokR2X.h"

#include "editor/model/HbAppOptionsRegistry.h"
#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvDokDane.h"
#include "editor/model/uRvParametry.h"
#include "editor/model/uRvWidoki.h"
#include "editor/processes/uRvDocProcesy.h"
#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbClassLists.h"
#include "framework/HbObjectFactory.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"

// ---------------------------------------------------------------- counter

TRvDokR2XNastepnyNumer::TRvDokR2XNastepnyNumer()
{
    // the object repository owns the counter, not its interface users
    RemoveReferenceCount();
}

void TRvDokR2XNastepnyNumer::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokR2XNastepnyNumer*>(ADest)) {
        d->FNumer = FNumer;
        return;
    }
    THbInterfacedPersistent::AssignTo(ADest);
}

// Trims both ends, then walks back from the end while it sees the digits 0 to 9. "R2X 12/0045 "
// gives "0045", leading zeros included; "12A" gives an empty string.
QString RvR2XKoncoweCyfry(const QString& AText)
{
    auto blank = [](QChar c) { return c == u' ' || c == QChar(0) || c == u'\t'; };
    int b = 0, e = int(AText.size());
    while (b < e && blank(AText[b]))
        ++b;
    while (e > b && blank(AText[e - 1]))
        --e;
    int s = e;
    while (s > b && AText[s - 1] >= u'0' && AText[s - 1] <= u'9')
        --s;
    return AText.mid(s, e - s);
}

namespace {

// Runs the factory installed by RegisterRvDokR2XTypes, which throws when the repository has no
// counter. Execute lets that exception through, while the macro generator catches it.
IPtr<IDokR2XNastepnyNumer> ResolveCounter()
{
    return ServiceLocator::GetService<IDokR2XNastepnyNumer>();
}

}  // namespace

// ---------------------------------------------------------------- advance

TRvDokR2XZapiszNastepnyNumer::TRvDokR2XZapiszNastepnyNumer() : FPole(new TRvDokProcesPole)
{
    FPole->SetOwner(this);
}

TRvDokR2XZapiszNastepnyNumer::~TRvDokR2XZapiszNastepnyNumer()
{
    delete FPole;
}

// Copies the settings and does not take over the pointer. Null is ignored, so FPole stays the
// object made in the constructor, which the other methods use without a check.
void TRvDokR2XZapiszNastepnyNumer::SetPole(TRvDokProcesPole* AValue)
{
    if (AValue && AValue != FPole)
        FPole->Assign(AValue);
}

void TRvDokR2XZapiszNastepnyNumer::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvDokR2XZapiszNastepnyNumer*>(ADest)) {
        // The base part is copied first, then the field settings go into the target's own FPole,
        // so the two processes share nothing.
        TRvDokProcesWarunkowy::AssignTo(ADest);
        d->FPole->Assign(FPole);
        return;
    }
    TRvDokProcesWarunkowy::AssignTo(ADest);
}

void TRvDokR2XZapiszNastepnyNumer::Execute()
{
    if (TRvDokProcesWarunek* w = Warunek()) {
        // Check needs the state set up by Prepare. The answer is kept in a local because UnPrepare
        // may drop that state, as the maximum-wagons condition does with its document pointer.
        w->Prepare(GetCustomData());
        const bool ok = w->Check(FPole->Indeks());
        w->UnPrepare();
        if (!ok)
            return;
    }
    IPtr<IDocumentsListProcessData> data = CustomDataSupports<IDocumentsListProcessData>(GetCustomData().get(), true);
    TRvDokDane* doc = RvCurrentDocument(data.get());
    // Without a current document the text is empty, which sets the counter back to 1 below.
    const QString text = doc ? FPole->GetAsString(*doc, FPole->Indeks()) : QString();
    bool ok = false;
    // toInt fails on an empty string and on a number too large for int; both then count as 0.
    // "R2X/0045" gives 45 and stores 46, while text with no digits at its end stores 1.
    const int n = RvR2XKoncoweCyfry(text).toInt(&ok);
    IPtr<IDokR2XNastepnyNumer> counter = ResolveCounter();
    counter->SetNumer((ok ? n : 0) + 1);
    IPtr<IHbObjectRepository> repo = HbObjectRepositoryIntf();
    // The repository stores objects, not interfaces, hence the cast back to TObject. The changed
    // counter is put at its path before Save writes the repository.
    if (auto* obj = dynamic_cast<TObject*>(counter.get()))
        repo->OptionsSet(RvR2XNumerNastepnyPath, obj, {osoAllowCreate});
    repo->Save();
}

// ---------------------------------------------------------------- macro value

void TRvMacroValueR2XNumer::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRvMacroValueR2XNumer*>(ADest)) {
        d->FFormat = FFormat;
        return;
    }
    THbAbstractMacroValueGenerator::AssignTo(ADest);
}

QString TRvMacroValueR2XNumer::PrepareValue()
{
    IPtr<IDokR2XNastepnyNumer> counter;
    try {
        // Expanding a macro must not fail for want of a counter, so a failed lookup turns into the
        // "_NR_" placeholder.
        counter = ResolveCounter();
    } catch (const std::exception&) {
        counter = nullptr;
    }
    if (!counter)
        return QStringLiteral("_NR_");
    // Reading leaves the counter alone, so repeated expansions give the same number until the
    // process above stores a new one.
    const int n = counter->GetNumer();
    return FFormat.isEmpty() ? QString::number(n) : FormatFloat(FFormat, double(n));
}

// ---------------------------------------------------------------- R27

int TRvDokR27WagonyMaksIlosc::MaksIloscWagonow()
{
    const TParametryProgramu* p = RvParametryProgramu();
    // The sheet kind from the program parameters is only a default, with 0 standing in when there
    // are no parameters. Print settings, if registered, can replace it for "R27".
    const auto domyslny = TRodzajWydruku(p ? p->GetArkusz() : 0);
    IPtr<IRvParametryDruku> druk = ServiceLocator::TryGetService<IRvParametryDruku>();
    const TRodzajWydruku arkusz = druk ? druk->ListArkusz(QStringLiteral("R27"), domyslny) : domyslny;
    return arkusz == raGraphic ? -1 : 31;
}

void TRvDokR27OpcjaWarunek::AssignTo(TPersistent* ADest) const
{
    // Compares the exact class, because conditions derived from this one differ in the bit they
    // test; a sibling class goes to the base instead.
    if (ADest && ADest->ClassType() == ClassType())
        return;
    TRvDokProcesWarunek::AssignTo(ADest);
}

void TRvDokR27OpcjeMaksymalnaIloscWagonow::AssignTo(TPersistent* ADest) const
{
    // The fields of this class are the document of the current check and the cached service. Both
    // are working state, so there is nothing to copy.
    if (dynamic_cast<TRvDokR27OpcjeMaksymalnaIloscWagonow*>(ADest))
        return;
    TRvDokProcesWarunek::AssignTo(ADest);
}

bool TRvDokR27OpcjaWarunek::Check(int APozycja)
{
    (void)APozycja;
    const TParametryProgramu* p = RvParametryProgramu();
    if (!p)
        return false;
    const std::span<const uint8_t> b = p->Blok(bdWidokR274);
    const int off = TWidokR274::OpcjeOgolne.Off;
    // Two bytes are read, so the block must reach at least off + 2; a shorter one makes the
    // condition false.
    if (off + 1 >= int(b.size()))
        return false;
    // The low byte comes first. Bytes 0x0B 0x00 give 11, binary 1011, so bits 0, 1 and 3 are set
    // and all three derived conditions hold.
    const uint16_t v = uint16_t(b[size_t(off)] | (b[size_t(off) + 1] << 8));
    return (v >> Bit()) & 1;
}

void TRvDokR27OpcjeMaksymalnaIloscWagonow::Prepare(const IPtr<IInterface>& ACustomData)
{
    TRvDokProcesWarunek::Prepare(ACustomData);
    IPtr<IDocumentsListProcessData> data = CustomDataSupports<IDocumentsListProcessData>(ACustomData.get(), true);
    // A borrowed pointer, valid for the checks between Prepare and UnPrepare; this class does not
    // free it.
    FDane = RvCurrentDocument(data.get());
}

bool TRvDokR27OpcjeMaksymalnaIloscWagonow::Check(int APozycja)
{
    // The service is fetched on the first check and kept for later ones, but the limit itself is
    // asked for each time, so a changed sheet kind takes effect.
    if (!FMaks)
        FMaks = ServiceLocator::GetService<IDokR27WagonyMaksIlosc>();
    const int maks = FMaks->MaksIloscWagonow();
    const TBufElemList* s = FDane ? FDane->GetStructInfo() : nullptr;
    // Positions count from 1 to Count. A position outside that range, or a check without a
    // prepared document, leaves e null and the answer false.
    const TBuforElemInfo* e = s && APozycja > 0 && APozycja <= s->Count() ? s->GetEl(APozycja) : nullptr;
    // "maks > 0" keeps the -1 of an unlimited sheet from marking elements. With a limit of 31,
    // NrWGr 31 is still inside and 32 is the first beyond it.
    return maks > 0 && e && maks < e->NrWGr;
}

// ---------------------------------------------------------------- registration

void RegisterRvDokR2XTypes()
{
    // A second call returns at once, so the classes and list entries are not registered twice.
    static bool done = false;
    if (done)
        return;
    done = true;
    TContainer& c = GlobalContainer();
    c.RegisterType<IDokR27WagonyMaksIlosc, TRvDokR27WagonyMaksIlosc>().AsSingleton();
    c.RegisterFactory<IDokR2XNastepnyNumer>([] {
        IPtr<IHbObjectRepository> repo = HbObjectRepositoryIntf();
        TObject* o = repo ? repo->FindObject(RvR2XNumerNastepnyPath) : nullptr;
        // The cast gives null for a null pointer too, so one test covers a missing repository, a
        // missing object and an object of another class.
        auto* n = dynamic_cast<TRvDokR2XNastepnyNumer*>(o);
        if (!n)
            throw EFactoryNotFound(Format(QStringLiteral("W repozytorium obiektów nie znaleziono obiektu dla ścieżki: %s"),
                                          {Variant(RvR2XNumerNastepnyPath)}));
        // Handing out an interface reference to an object the repository owns works because the
        // counter's constructor switched reference counting off.
        return IPtr<IDokR2XNastepnyNumer>(n);
    });
    // The default of 1 matches the initial value of FNumer; change the two together.
    ClassRegistrar<TRvDokR2XNastepnyNumer>().Property<int32_t>("Numer", &TRvDokR2XNastepnyNumer::Numer,
                                                                &TRvDokR2XNastepnyNumer::SetNumer).Default(1);
    ClassRegistrar<TRvMacroValueR2XNumer>().Property<QString>("Format", &TRvMacroValueR2XNumer::Format,
                                                               &TRvMacroValueR2XNumer::SetFormat);
    using Z = TRvDokR2XZapiszNastepnyNumer;
    ClassRegistrar<Z>().Property<TRvDokProcesPole*>("Pole", &Z::Pole, &Z::SetPole);
    RegisterSelectedClass(HB_MACROS_GENERATORS_LIST_ID, TRvMacroValueR2XNumer::StaticClass(),
                          QStringLiteral("Generator numerów dokumentów R2X"));
    const QString caption = QStringLiteral("Dokument R2X - zapis następnego numeru");
    // The same class goes into the process list and under the application process kind, with one
    // shared caption.
    RegisterSelectedClass(RV_PROCESY_LIST_ID, Z::StaticClass(), caption);
    RegisterKindClass(RV_KIND_APLIKACJA_PROCESY, Z::StaticClass(), caption);
    // These conditions publish no properties here; the abstract base that reads the bits is not
    // registered, as it cannot be created.
    ClassRegistrar<TRvDokR27WagonyLiczDlugosci>();
    ClassRegistrar<TRvDokR27OpcjeNumerujWykazy>();
    ClassRegistrar<TRvDokR27OpcjeSygnaturaPKP>();
    ClassRegistrar<TRvDokR27OpcjeMaksymalnaIloscWagonow>();
    RegisterSelectedClass(RV_DOK_PROCESY_WARUNKI_LIST_ID, TRvDokR27WagonyLiczDlugosci::StaticClass(),
                          QStringLiteral("R27 - obliczaj długości wagonów"));
    RegisterSelectedClass(RV_DOK_PROCESY_WARUNKI_LIST_ID, TRvDokR27OpcjeNumerujWykazy::StaticClass(),
                          QStringLiteral("R27 - numeruj wykazy"));
    RegisterSelectedClass(RV_DOK_PROCESY_WARUNKI_LIST_ID, TRvDokR27OpcjeSygnaturaPKP::StaticClass(),
                          QStringLiteral("R27 - sygnatura PKP"));
    RegisterSelectedClass(RV_DOK_PROCESY_WARUNKI_LIST_ID, TRvDokR27OpcjeMaksymalnaIloscWagonow::StaticClass(),
                          QStringLiteral("R27 - maksymalna ilość wagonów"));
}
