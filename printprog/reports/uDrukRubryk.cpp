/*
 * Decides from stored rules whether a rubric prints on a given copy, and registers those rules
 * with the framework by name. A question enters at TRubrykaDrukInfo::Drukuj, passes to the
 * collection, which picks an item by rubric id, and ends in that item's rule object, which looks
 * the copy number up in its list. An item's class and rule object change together, in
 * SetDrukInfoClass, which the name setter, the object setter and AssignTo all go through.
 */
#include "printprog/reports/uDrukRubryk.h"

#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbClassLists.h"
#include "framework/HbPackageManager.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"

#include <algorithm>

QString QDRubrykiDrukPath(const QString& AFormularzId)
{
    // The doubled percent signs in the format come out as single ones: for the id "ABC" the result
    // is "%Konfiguracja%\Dokumenty\ABC\Druk\Rubryki".
    return Format(QDRubrykiDrukPathFormat, {AFormularzId});
}

// ---------------------------------------------------------------- copies rule

void TRubrykaDrukInfoKopie::SetEgzemplarze(const QString& AValue)
{
    if (AValue == FEgzemplarze)
        return;
    FEgzemplarze = AValue;
    // The sorted words were made from the old text; dropping them makes the next Drukuj split the
    // new one.
    FEgzemplarzeList.reset();
}

// Splits the text at spaces once, sorts the words as text and searches them by halves. With "1 2
// 10" the sorted list is "1", "10", "2"; copy 10 is found, so doWykonaj gives True and doPomin
// gives False. With an empty text nothing is found: doWykonaj then prints on no copy and doPomin
// on every copy.
bool TRubrykaDrukInfoKopie::Drukuj(int AEgzemplarz)
{
    if (!FEgzemplarzeList) {
        auto list = std::make_unique<QStringList>(FEgzemplarze.split(u' ', Qt::SkipEmptyParts));
        // The binary search below needs this order, which is that of text and not of numbers.
        list->sort();
        FEgzemplarzeList = std::move(list);
    }
    const bool found = std::binary_search(FEgzemplarzeList->cbegin(), FEgzemplarzeList->cend(), QString::number(AEgzemplarz));
    switch (FOperacja) {
    case doWykonaj: return found;
    case doPomin: return !found;
    }
    // Reached only when FOperacja holds a value outside the enumeration.
    return false;
}

void TRubrykaDrukInfoKopie::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRubrykaDrukInfoKopie*>(ADest)) {
        // Going through the setter also drops the target's own sorted words.
        d->SetEgzemplarze(FEgzemplarze);
        d->SetOperacja(FOperacja);
        return;
    }
    TCustomRubrykaDrukInfo::AssignTo(ADest);
}

// ---------------------------------------------------------------- item

void TRubrykaDrukInfoItem::SetAktywna(bool AValue)
{
    if (AValue == FAktywna)
        return;
    FAktywna = AValue;
    Changed(false);
}

QString TRubrykaDrukInfoItem::DrukInfoClassName() const
{
    return FDrukInfoClass ? FDrukInfoClass->Name() : QString();
}

void TRubrykaDrukInfoItem::SetDrukInfoClassName(const QString& AValue)
{
    SetDrukInfoClass(AValue.isEmpty() ? nullptr : THbPackageManager::FindClass(AValue, true));
}

// The class is checked before anything is released, so a refused class leaves the item with its
// old rule. Passing the class already set still makes a fresh rule, and the old rule's settings
// are lost.
void TRubrykaDrukInfoItem::SetDrukInfoClass(TClass AValue)
{
    if (AValue && !AValue->InheritsFrom(TCustomRubrykaDrukInfo::StaticClass()))
        throw EInvalidCast(QStringLiteral("Class %s is not inherited after: %s"),
                           {AValue->Name(), TCustomRubrykaDrukInfo::StaticClass()->Name()});
    FDrukInfo.reset();
    FDrukInfoClass = AValue;
    if (AValue)
        FDrukInfo.reset(static_cast<TCustomRubrykaDrukInfo*>(AValue->Create()));
}

// The given object is only copied from and stays the caller's. Passing the item's own rule changes
// nothing, and null removes both rule and class.
void TRubrykaDrukInfoItem::SetDrukInfo(TCustomRubrykaDrukInfo* AValue)
{
    if (AValue == FDrukInfo.get())
        return;
    if (!AValue) {
        SetDrukInfoClass(nullptr);
        return;
    }
    // A rule of the same class is kept and overwritten in place. Otherwise a new one is made here,
    // so FDrukInfo is set when Assign is reached.
    if (AValue->ClassType() != FDrukInfoClass)
        SetDrukInfoClass(AValue->ClassType());
    FDrukInfo->Assign(AValue);
}

void TRubrykaDrukInfoItem::SetRubrykaId(const QString& AValue)
{
    if (AValue == FRubrykaId)
        return;
    FRubrykaId = AValue;
    Changed(false);
}

QString TRubrykaDrukInfoItem::DisplayName() const
{
    return FRubrykaId.isEmpty() ? THbCollectionItem::DisplayName() : FRubrykaId;
}

void TRubrykaDrukInfoItem::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRubrykaDrukInfoItem*>(ADest)) {
        d->SetAktywna(FAktywna);
        // Must come before the copy below: it gives the target an empty rule of the same class for
        // Assign to fill.
        d->SetDrukInfoClass(FDrukInfoClass);
        if (FDrukInfo)
            d->FDrukInfo->Assign(FDrukInfo.get());
        d->SetRubrykaId(FRubrykaId);
        return;
    }
    THbCollectionItem::AssignTo(ADest);
}

// ---------------------------------------------------------------- collection and form object

bool TRubrykaDrukInfoColl::Drukuj(const QString& ARubrykaId, int AEgzemplarz) const
{
    // An inactive item is passed over as if absent, so a later active one for the same rubric can
    // still decide. An active item without a rule answers False and so stops the rubric, while a
    // rubric with no active item prints.
    for (int i = 0; i < Count(); ++i) {
        const TRubrykaDrukInfoItem* item = GetItems(i);
        if (item->Aktywna() && item->RubrykaId().compare(ARubrykaId, Qt::CaseInsensitive) == 0)
            return item->Drukuj(AEgzemplarz);
    }
    return true;
}

TRubrykaDrukInfo::TRubrykaDrukInfo() : FDrukInfoColl(std::make_unique<TRubrykaDrukInfoColl>(this)) {}

TRubrykaDrukInfo::~TRubrykaDrukInfo() = default;

bool TRubrykaDrukInfo::Drukuj(const QString& ARubrykaId, int AEgzemplarz)
{
    return FDrukInfoColl->Drukuj(ARubrykaId, AEgzemplarz);
}

void TRubrykaDrukInfo::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<TRubrykaDrukInfo*>(ADest)) {
        d->FDrukInfoColl->Assign(FDrukInfoColl.get());
        return;
    }
    THbInterfacedPersistent::AssignTo(ADest);
}

// ---------------------------------------------------------------- registration

namespace {
const QString KindDruk = QStringLiteral("Druk");
}

void RegisterDrukRubrykTypes()
{
    // Type registration runs once per process and the flag is not cleared by
    // UnregisterDrukRubrykTypes. The class list and repository kind below are outside the guard,
    // so they are registered again on a later call.
    static bool classes = false;
    if (!classes) {
        classes = true;
    RegisterEnumType<TWydrukOperacja>(QStringLiteral("TWydrukOperacja"), {QStringLiteral("doWykonaj"), QStringLiteral("doPomin")});
    {
        using T = TRubrykaDrukInfoKopie;
        ClassRegistrar<T> r;
        r.Property<QString>(QStringLiteral("Egzemplarze"), &T::Egzemplarze, &T::SetEgzemplarze);
        r.Property<TWydrukOperacja>(QStringLiteral("Operacja"), &T::Operacja, &T::SetOperacja);   // always stored
    }
    {
        using T = TRubrykaDrukInfoItem;
        ClassRegistrar<T> r;
        r.Property<bool>(QStringLiteral("Aktywna"), &T::Aktywna, &T::SetAktywna);   // always stored
        // the class name before the object: reading makes the rule of the right class first
        r.Property<QString>(QStringLiteral("DrukInfoClassName"), &T::DrukInfoClassName, &T::SetDrukInfoClassName);
        r.Property<TCustomRubrykaDrukInfo*>(QStringLiteral("DrukInfo"), &T::DrukInfo, &T::SetDrukInfo);
        r.Property<QString>(QStringLiteral("RubrykaId"), &T::RubrykaId, &T::SetRubrykaId);
    }
    ClassRegistrar<TRubrykaDrukInfoColl>();
    ClassRegistrar<TRubrykaDrukInfo>().Property<TRubrykaDrukInfoColl*>(QStringLiteral("DrukInfoColl"),
                                                                        &TRubrykaDrukInfo::DrukInfoColl);
    }
    RegisterClassList(QD_RUBRYKA_DRUK_INFO_LIST_ID);
    RegisterSelectedClass(QD_RUBRYKA_DRUK_INFO_LIST_ID, TRubrykaDrukInfoKopie::StaticClass(), QStringLiteral("Lista egzemplarzy"));
    // The registry is optional: without one the types and the class list are still registered.
    if (auto registry = ServiceLocator::TryGetService<IHbObjectRepositoryRegistry>()) {
        registry->RegisterKind(KindDruk, KindDruk);
        registry->RegisterKindClass(KindDruk, TRubrykaDrukInfo::StaticClass(), QStringLiteral("Druk rubryk - info"));
    }
}

void UnregisterDrukRubrykTypes()
{
    if (auto registry = ServiceLocator::TryGetService<IHbObjectRepositoryRegistry>())
        registry->UnregisterKind(KindDruk);
    // The class is taken out of the list before the list itself goes, the reverse of the
    // registration.
    UnRegisterSelectedClass(QD_RUBRYKA_DRUK_INFO_LIST_ID, TRubrykaDrukInfoKopie::StaticClass());
    UnregisterClassList(QD_RUBRYKA_DRUK_INFO_LIST_ID);
}
