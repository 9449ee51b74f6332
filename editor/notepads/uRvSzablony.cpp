/*
 * Turns a notepad's field options into a buffer layout and hands out an empty entry list built on
 * it. The creator asks for its data object first, reads the options from the repository on its
 * first run, and then each run computes a fresh layout and leaves the new list in the data. The
 * list-box source reads names from such a list without owning it. The registration at the end
 * describes the option classes to the type system and binds the creator interfaces in the
 * container.
 */
#include "editor/notepads/uRvSzablony.h"

#include "editor/model/HbAppOptionsRegistry.h"
#include "editor/model/uRvBufElem.h"
#include "framework/HbAppFrameworkIntf.h"
#include "platform/di/Container.h"
#include "platform/rtti/Rtti.h"

#include <cstring>
#include <mutex>

void TRvSzablonPoleItem::SetNazwa(const QString& v)
{
    if (v != FNazwa) {
        FNazwa = v;
        Changed(false);
    }
}

void TRvSzablonPoleItem::SetRodzaj(TPoleRodzaj v)
{
    if (v != FRodzaj) {
        FRodzaj = v;
        Changed(false);
    }
}

void TRvSzablonPoleItem::SetRozmiar(int32_t v)
{
    if (v != FRozmiar) {
        FRozmiar = v;
        Changed(false);
    }
}

QString TRvSzablonPoleItem::DisplayName() const
{
    return FNazwa.isEmpty() ? TCollectionItem::DisplayName() : QStringLiteral("%1: %2").arg(FNazwa).arg(FRozmiar);
}

// Copies through the setters, so the target reports a change only for values that differ. A target
// of another class is left to the base.
void TRvSzablonPoleItem::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TRvSzablonPoleItem*>(dest)) {
        d->SetNazwa(FNazwa);
        d->SetRodzaj(FRodzaj);
        d->SetRozmiar(FRozmiar);
        return;
    }
    TCollectionItem::AssignTo(dest);
}

TRvSzablonOpcje::TRvSzablonOpcje() : FPola(new TRvSzablonPolaColl(this)) {}

TRvSzablonOpcje::~TRvSzablonOpcje()
{
    delete FPola;
}

// The fields are copied into the target's own collection and its pointer stays, so two option
// objects never share one.
void TRvSzablonOpcje::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TRvSzablonOpcje*>(dest)) {
        d->FId = FId;
        d->FPola->Assign(FPola);
        return;
    }
    THbPersistent::AssignTo(dest);
}

// Fields of 10 and 5 characters get BufPos 2 and 14: the first takes 12 positions (0 to 11), the
// second starts at 12 with its length, and the sum ends at 19.
std::unique_ptr<TBufElemList> RvSzablonLayout(const TRvSzablonOpcje& opcje)
{
    auto layout = std::make_unique<TBufElemList>();
    int sum = 0;
    for (int i = 0; i < opcje.Pola()->Count(); ++i) {
        const TRvSzablonPoleItem* p = opcje.Pola()->GetItems(i);
        // A negative length counts as 0: the field still takes its two length positions, and the
        // sum can't run backwards.
        const int len = std::max(0, p->Rozmiar());
        // a buffer position is 16 bits wide: a longer list is a broken option
        if (sum + len + 2 > 0xFFFF)
            throw Exception(QStringLiteral("Pola notatnika %1 przekraczają rozmiar bufora").arg(opcje.Id()));
        TBuforElem rec;
        std::memset(&rec, 0, sizeof rec);
        TBuforElemInfo* e = layout->Add(rec);
        e->Len = len;
        e->Pole = p->Nazwa();
        e->Rodzaj = uint8_t(p->Rodzaj());
        e->BufPos = uint16_t(sum + 2);
        sum += len + 2;
    }
    return layout;
}

TRvSzablonyDaneKreator::TRvSzablonyDaneKreator()
{
    RestoreReferenceCount();
}

void TRvSzablonyDaneKreator::CreateCustomData()
{
    // Two pointers to one object: the interface pointer keeps it alive, the plain one gives access
    // to SetData, which the interface lacks.
    FData = new TRvSzablonyDaneKreatorDane;
    FCustomData = IPtr<IInterface>(static_cast<ITemplateDataCreatorData*>(FData));
}

void TRvSzablonyDaneKreator::Execute()
{
    // FData is null until CreateCustomData has run, so the data is asked for before FData is read.
    GetCustomData();
    // The options are looked up on the first run only, so a creator stays with the notepad it was
    // first run for.
    if (!FOptions) {
        IPtr<IHbObjectRepository> repo = ServiceLocator::GetService<IHbObjectRepository>();
        FOptions = static_cast<TRvSzablonOpcje*>(
            repo->GetObject(RV_SZABLONY_DANE_PATH.arg(FData->GetOptionName()), TRvSzablonOpcje::StaticClass()));
    }
    auto list = std::make_unique<TDocumentsListTemplates>();
    // The layout leaves its unique_ptr here; the flag set next makes the list its owner.
    list->SetStructInfo(RvSzablonLayout(*FOptions).release());
    list->SetStructInfoOwn(true);
    list->SetDocumentId(FOptions->Id());
    // A list from an earlier run that nobody took is destroyed by this move.
    FData->SetData(std::move(list));
}

// An index out of range or a missing list gives an empty text. A maxLen of 0 or less means the
// whole name; 3 cuts "Stacja" to "Sta".
QString TRvSzablonyListBoxData::GetText(int32_t index, int32_t maxLen)
{
    if (!FData || index < 0 || index >= FData->GetCount())
        return QString();
    const QString name = FData->GetNames(index);
    return maxLen > 0 ? name.left(maxLen) : name;
}

void RegisterRvSzablonyTypes()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // The names go by position, so they must stand in the order of the enum's values, from 0
        // on.
        RegisterEnumType<TPoleRodzaj>(QStringLiteral("TPoleRodzaj"),
                                      {QStringLiteral("prWirtualne"), QStringLiteral("prEdytor"),
                                       QStringLiteral("prEdytorTabeli"), QStringLiteral("prWyborRadio"),
                                       QStringLiteral("prPoleTekstu"), QStringLiteral("prTekstTla"),
                                       QStringLiteral("prEdytorMaskaDynamiczna"), QStringLiteral("prEdytorMaskaPusta"),
                                       QStringLiteral("prWyborDowolny"), QStringLiteral("prEdytorUstawien")});
        // The default given for Rodzaj equals the member's initial value, so the two have to be
        // changed together.
        ClassRegistrar<TRvSzablonPoleItem>()
            .Property<QString>("Nazwa", &TRvSzablonPoleItem::Nazwa, &TRvSzablonPoleItem::SetNazwa)
            .Property<TPoleRodzaj>("Rodzaj", &TRvSzablonPoleItem::Rodzaj, &TRvSzablonPoleItem::SetRodzaj)
            .Default(Variant(int(prEdytor)))
            .Property<int32_t>("Rozmiar", &TRvSzablonPoleItem::Rozmiar, &TRvSzablonPoleItem::SetRozmiar);
        ClassRegistrar<TRvSzablonPolaColl>();
        ClassRegistrar<TRvSzablonOpcje>()
            .Property<QString>("Id", &TRvSzablonOpcje::Id, &TRvSzablonOpcje::SetId)
            .Property<TRvSzablonPolaColl*>("Pola", &TRvSzablonOpcje::Pola, &TRvSzablonOpcje::SetPola);
    });
    RegisterClass(TRvSzablonOpcje::StaticClass());
    RegisterKindClass(RV_KIND_RAILVANTIS, TRvSzablonOpcje::StaticClass(), QString());
    // Transient, as a creator keeps the options of its first run: each user gets its own.
    GlobalContainer().RegisterType<ITemplateDataCreator, TRvSzablonyDaneKreator>().AsTransient();
    GlobalContainer().RegisterType<ITemplateDataCreatorData, TRvSzablonyDaneKreatorDane>().AsTransient();
}
