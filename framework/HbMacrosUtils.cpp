/*
 * Replaces macro names in a text by values read from a data source, one name per round, until none
 * is left. The source is either a property bag or a list of items whose generators compute their
 * value at each reading. Before replacing, the resolver has the source check itself for cycles.
 * Both sources keep a changed flag, so the recursive check is repeated only after an edit.
 * Registration at the end makes the generator classes available by name and offers them in a list.
 */
#include "framework/HbMacrosUtils.h"

#include "framework/HbClassLists.h"

#include "platform/rtl/Format.h"
#include "platform/rtl/Misc.h"
#include <QList>

namespace {

// Rounds of replacement after which a text is taken to grow without end
// (values that form macro names only once combined escape the check).
constexpr int MaxResolveRounds = 100000;

// The caller passes the text already in upper case, so that one conversion serves the whole scan
// of names. An empty name must not match: every text contains the empty string, and the resolver
// would then find it in each round.
bool ContainsName(const QString& upperText, const QString& name)
{
    return !name.isEmpty() && upperText.contains(name.toUpper());
}

// Walks depth first through the macros named in a value; chain holds the indexes on the current
// path. With %A% = "x %B%" and %B% = "%A%", the walk from 0 makes the chain {0, 1}, then finds
// name 0 in the value of 1 and raises.
void FollowValue(IHbMacroDataSource* source, int index, QList<int>& chain, const QStringList& names)
{
    const QString upper = source->GetValue(index).toUpper();
    for (int j = 0; j < names.size(); ++j) {
        if (!ContainsName(upper, names[j]))
            continue;
        if (chain.contains(j))
            throw Exception(QStringLiteral("Circular reference for macro: %s found."), {names[j]});
        chain.append(j);
        FollowValue(source, j, chain, names);
        // Leaving the path again lets two values refer to the same macro without that counting as
        // a circle.
        chain.removeLast();
    }
}

} // namespace

// ---------------------------------------------------------------- resolver

QString THbMacrosResolver::ResolveFromText(const QString& text)
{
    // Without a source the text comes back unchanged.
    if (!FMacrosDataSource)
        return text;
    IHbMacroDataSource* src = FMacrosDataSource.get();
    // Must come before the loop, which would otherwise keep replacing a macro that leads back to
    // itself until the round limit.
    src->CheckCircularRef();
    QString result = text;
    for (int round = 0;; ++round) {
        const QString upper = result.toUpper();
        const int count = src->GetCount();
        int found = -1;
        QString name;
        // The first name in source order wins, and the scan starts again from 0 after each
        // replacement, because the new value may hold any macro. With %A% = "%B%!" and %B% = "1",
        // the text "%A%" becomes "%B%!", then "1!", and the third round finds nothing and returns.
        for (int i = 0; i < count; ++i) {
            name = src->GetName(i);
            if (ContainsName(upper, name)) {
                found = i;
                break;
            }
        }
        if (found < 0)
            return result;
        if (round >= MaxResolveRounds)
            throw Exception(QStringLiteral("Circular reference for macro: %s found."), {name});
        result = StringReplace(result, name, src->GetValue(found), rfReplaceAll | rfIgnoreCase);
    }
}

// ---------------------------------------------------------------- adapter base

void THbMacroAdapterBase::CheckCircularRef()
{
    const int count = GetCount();
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i)
        names.append(GetName(i));
    for (int i = 0; i < count; ++i) {
        // The starting macro is already on the path, so a value that names its own macro is caught
        // at the first step.
        QList<int> chain{i};
        FollowValue(this, i, chain, names);
    }
}

// This and the next two methods must be overridden by a concrete source, since CheckCircularRef
// reads everything through them.
int32_t THbMacroAdapterBase::GetCount()
{
    throw EAbstractError(QStringLiteral("Abstract Error"));
}

QString THbMacroAdapterBase::GetName(int32_t)
{
    throw EAbstractError(QStringLiteral("Abstract Error"));
}

QString THbMacroAdapterBase::GetValue(int32_t)
{
    throw EAbstractError(QStringLiteral("Abstract Error"));
}

// ---------------------------------------------------------------- property bag

THbPropertiesMacroAdapter::~THbPropertiesMacroAdapter()
{
    if (FOwnMacros)
        delete FMacros;
}

void THbPropertiesMacroAdapter::CheckCircularRef()
{
    if (!FMacros || !FMacros->Changed())
        return;
    THbMacroAdapterBase::CheckCircularRef();
    // Reached only when the check did not raise, so a bag with a circle stays marked and is
    // refused again at the next resolve.
    FMacros->ClearChanged();
}

int32_t THbPropertiesMacroAdapter::GetCount()
{
    // A missing bag counts as empty, which keeps callers that stay below the count away from the
    // null pointer in GetName and GetValue.
    return FMacros ? FMacros->Count() : 0;
}

QString THbPropertiesMacroAdapter::GetName(int32_t index)
{
    return FMacros->Items(index)->Name();
}

QString THbPropertiesMacroAdapter::GetValue(int32_t index)
{
    return FMacros->Items(index)->Text();
}

IPtr<IHbMacroDataSource> HbPropertiesMacroDataSource(THbProperties* macros, bool ownMacros)
{
    return IPtr<IHbMacroDataSource>(new THbPropertiesMacroAdapter(macros, ownMacros));
}

// ---------------------------------------------------------------- generators

QString THbMacroValueCurrentDate::PrepareValue()
{
    if (FFormat.isEmpty())
        return DateToStr(Date());
    return FormatDateTime(FFormat, Now());
}

void THbMacroValueCurrentDate::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbMacroValueCurrentDate*>(dest)) {
        d->FFormat = FFormat;
        return;
    }
    THbAbstractMacroValueGenerator::AssignTo(dest);
}

// ---------------------------------------------------------------- items

THbMacroInfoItem::~THbMacroInfoItem()
{
    delete FMacroValue;
}

void THbMacroInfoItem::SetActive(bool v)
{
    if (FActive == v)
        return;
    FActive = v;
    Changed(false);
}

void THbMacroInfoItem::SetMacroName(const QString& v)
{
    if (FMacroName == v)
        return;
    FMacroName = v;
    Changed(false);
}

// The class is checked before the old generator is deleted, so a refused class leaves the item as
// it was. The check also makes the static_cast below valid. A null class just clears the
// generator.
void THbMacroInfoItem::SetMacroValueClass(THbMacroValueGeneratorClass cls)
{
    if (cls && !cls->InheritsFrom(THbAbstractMacroValueGenerator::StaticClass()))
        throw EInvalidCast(QStringLiteral("Class %s is not inherited after: %s"),
                           {cls->Name(), THbAbstractMacroValueGenerator::StaticClass()->Name()});
    delete FMacroValue;
    // Cleared before Create, so that an exception there cannot leave a dangling pointer for the
    // destructor to delete again.
    FMacroValue = nullptr;
    FMacroValueClass = cls;
    if (cls)
        FMacroValue = static_cast<THbAbstractMacroValueGenerator*>(cls->Create());
}

void THbMacroInfoItem::SetMacroValue(THbAbstractMacroValueGenerator* v)
{
    // Needed for more than speed: SetMacroValueClass deletes the current generator, so passing
    // that same object on would leave Assign reading freed memory.
    if (v == FMacroValue)
        return;
    SetMacroValueClass(v ? v->ClassType() : nullptr);
    if (v)
        FMacroValue->Assign(v);
    Changed(false);
}

QString THbMacroInfoItem::MacroValueClassName() const
{
    return FMacroValueClass ? FMacroValueClass->Name() : QString();
}

void THbMacroInfoItem::SetMacroValueClassName(const QString& name)
{
    if (name.isEmpty()) {
        SetMacroValueClass(nullptr);
        return;
    }
    TClass cls = GetClass(name);
    // Naming the current class again keeps the existing generator and its settings, such as
    // Format; SetMacroValueClass would replace it with a fresh one.
    if (cls != FMacroValueClass)
        SetMacroValueClass(cls);
}

QString THbMacroInfoItem::PrepareMacroValue() const
{
    // An item without a generator yields an empty text, so its macro name is simply removed.
    return FMacroValue ? FMacroValue->PrepareValue() : QString();
}

QString THbMacroInfoItem::DisplayName() const
{
    return FMacroName.isEmpty() ? TCollectionItem::DisplayName() : FMacroName;
}

void THbMacroInfoItem::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbMacroInfoItem*>(dest)) {
        d->SetActive(FActive);
        d->SetMacroName(FMacroName);
        // Copies the generator instead of sharing the pointer, as each item deletes its own.
        d->SetMacroValue(FMacroValue);
        return;
    }
    TCollectionItem::AssignTo(dest);
}

// ---------------------------------------------------------------- collection

int THbMacroInfoColl::IndexOfMacroName(const QString& macroName) const
{
    // Ignores case, as the resolver does; with duplicate names the first item is returned.
    for (int i = 0; i < Count(); ++i)
        if (SameText(GetItems(i)->MacroName(), macroName))
            return i;
    return -1;
}

int THbMacroInfoColl::IndexActiveToIndex(int index) const
{
    int n = -1;
    // Inactive items do not advance n. With active, inactive, active items, index 1 gives 2 and
    // index 2 gives -1.
    for (int i = 0; i < Count(); ++i)
        if (GetItems(i)->Active() && ++n == index)
            return i;
    return -1;
}

int THbMacroInfoColl::ActiveCount() const
{
    int n = 0;
    for (int i = 0; i < Count(); ++i)
        if (GetItems(i)->Active())
            ++n;
    return n;
}

// ---------------------------------------------------------------- macro info

THbMacroInfo::THbMacroInfo() : FMacros(new THbMacroInfoColl(this))
{
    // Edits to the list mark the macros for a new circular check at the next resolve. The handler
    // captures this, which is valid because the destructor deletes the collection.
    FMacros->SetOnChanged([this](THbCollectionGeneric<THbMacroInfoItem>*, THbMacroInfoItem*) { FMacrosChanged = true; });
}

THbMacroInfo::~THbMacroInfo()
{
    delete FMacros;
}

THbMacrosResolver* THbMacroInfo::MacroResolverPrepare()
{
    // The adapter keeps a plain pointer to this object, which must therefore outlive the resolver.
    // It reads the live list, so later edits show in the next resolve.
    return new THbMacrosResolver(IPtr<IHbMacroDataSource>(new THbMacroInfoMacroDataSourceAdapter(this)));
}

// Merges by name: matching items are overwritten, unknown ones added, and own macros absent from
// the source stay. Own A, B with source b, C gives A, b, C, as Assign also takes over the
// spelling.
void THbMacroInfo::CopyOrUpdate(const THbMacroInfo* source)
{
    if (!source)
        return;
    for (int i = 0; i < source->FMacros->Count(); ++i) {
        THbMacroInfoItem* src = source->FMacros->GetItems(i);
        int k = FMacros->IndexOfMacroName(src->MacroName());
        THbMacroInfoItem* own = k >= 0 ? FMacros->GetItems(k) : FMacros->Add();
        own->Assign(src);
    }
}

void THbMacroInfo::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbMacroInfo*>(dest)) {
        d->FMacros->Assign(FMacros);
        return;
    }
    THbPersistent::AssignTo(dest);
}

// ---------------------------------------------------------------- adapter over macro info

void THbMacroInfoMacroDataSourceAdapter::CheckCircularRef()
{
    if (!FMacroInfo || !FMacroInfo->MacrosChanged())
        return;
    THbMacroAdapterBase::CheckCircularRef();
    // Cleared only after a check that passed, as in the property bag adapter.
    FMacroInfo->ClearMacrosChanged();
}

int32_t THbMacroInfoMacroDataSourceAdapter::GetCount()
{
    return FMacroInfo ? FMacroInfo->Macros()->ActiveCount() : 0;
}

QString THbMacroInfoMacroDataSourceAdapter::GetName(int32_t index)
{
    // The index counts active items only and must be below GetCount, because IndexActiveToIndex
    // returns -1 beyond that.
    return FMacroInfo->Macros()->GetItems(FMacroInfo->Macros()->IndexActiveToIndex(index))->MacroName();
}

QString THbMacroInfoMacroDataSourceAdapter::GetValue(int32_t index)
{
    return FMacroInfo->Macros()->GetItems(FMacroInfo->Macros()->IndexActiveToIndex(index))->PrepareMacroValue();
}

// ---------------------------------------------------------------- registration

void RegisterHbMacrosUtilsTypes()
{
    ClassRegistrar<THbMacroValueCurrentDate>().Property<QString>("Format", &THbMacroValueCurrentDate::Format,
                                                                 &THbMacroValueCurrentDate::SetFormat);
    // The default of Active matches the initial value of FActive. Setting MacroValueClassName
    // creates the generator that MacroValue then exposes.
    ClassRegistrar<THbMacroInfoItem>()
        .Property<bool>("Active", &THbMacroInfoItem::Active, &THbMacroInfoItem::SetActive)
        .Default(true)
        .Property<QString>("MacroName", &THbMacroInfoItem::MacroName, &THbMacroInfoItem::SetMacroName)
        .Property<QString>("MacroValueClassName", &THbMacroInfoItem::MacroValueClassName,
                           &THbMacroInfoItem::SetMacroValueClassName)
        .Property<THbAbstractMacroValueGenerator*>("MacroValue", &THbMacroInfoItem::MacroValue,
                                                   &THbMacroInfoItem::SetMacroValue);
    ClassRegistrar<THbMacroInfoColl>();
    ClassRegistrar<THbMacroInfo>().Property<THbMacroInfoColl*>("Macros", &THbMacroInfo::Macros, &THbMacroInfo::SetMacros);
    RegisterSelectedClass(HB_MACROS_GENERATORS_LIST_ID, THbMacroValueCurrentDate::StaticClass(),
                          QStringLiteral("Bieżąca data"));
}

void UnregisterHbMacrosUtilsTypes()
{
    // The list goes first, so it never offers a generator class that is already unregistered.
    UnregisterClassList(HB_MACROS_GENERATORS_LIST_ID);
    TClassRegistry::Instance().Unregister(THbMacroValueCurrentDate::StaticClass());
}
