/*
 * Remembers which editor class serves which repository object and creates the editor on demand.
 * Registering adds a collection item holding one entry, keyed by object class or by path;
 * FindEditor returns the matching entry, and its EditorPrepare makes the editor. Copying a
 * registry goes from collection to item to entry through assignment, so the copy has entries of
 * its own and later registrations in one do not show in the other.
 */
#include "framework/ui/objrepo/HbAFObjRepoEditorRegistry.h"

#include "framework/HbPackageManager.h"
#include "platform/di/Container.h"
#include "platform/rtl/Misc.h"

// ---------------------------------------------------------------- entries

QString THbCustomObjRepoEditorInfo::EditorId()
{
    return FEditorClass ? FEditorClass->Name() : QString();
}

IPtr<IHbObjRepoEditor> THbCustomObjRepoEditorInfo::EditorPrepare(const IPtr<IHbObjRepoStructSelectedObject>&)
{
    // No editor class means a nil result, not an error, so a caller has to test for it.
    if (!FEditorClass)
        return nullptr;
    TObject* instance = FEditorClass->InheritsFrom(TComponent::StaticClass())
                            ? THbPackageManager::CreateObject(FEditorClass, nullptr, false)
                            : FEditorClass->Create();
    auto* editor = dynamic_cast<IHbObjRepoEditor*>(instance);
    if (!editor) {
        // Taken before the delete, as ClassName needs the living instance.
        const QString name = instance ? instance->ClassName() : FEditorClass->Name();
        delete instance;
        throw Exception(QStringLiteral("Edytor klasy: %s nie obsługuje interfejsu: IHbObjRepoEditor"), {name});
    }
    return IPtr<IHbObjRepoEditor>(editor);
}

void THbCustomObjRepoEditorInfo::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbCustomObjRepoEditorInfo*>(dest)) {
        d->FEditorClass = FEditorClass;
        return;
    }
    THbInterfacedPersistent::AssignTo(dest);
}

bool THbObjRepoEditorInfoByClass::ObjectSupported(const IPtr<IHbObjRepoStructSelectedObject>& object)
{
    TObject* o = object ? object->GetCurrentObject() : nullptr;
    return o && FObjectClass && o->InheritsFrom(FObjectClass);
}

void THbObjRepoEditorInfoByClass::AssignTo(TPersistent* dest) const
{
    THbCustomObjRepoEditorInfo::AssignTo(dest);
    // A destination of the other entry kind still gets the editor class from the base call; only
    // the key is left out.
    if (auto* d = dynamic_cast<THbObjRepoEditorInfoByClass*>(dest))
        d->FObjectClass = FObjectClass;
}

bool THbObjRepoEditorInfoByPath::ObjectSupported(const IPtr<IHbObjRepoStructSelectedObject>& object)
{
    return object && SameText(object->GetCurrentObjectPath(), FObjectPath);
}

void THbObjRepoEditorInfoByPath::AssignTo(TPersistent* dest) const
{
    THbCustomObjRepoEditorInfo::AssignTo(dest);
    if (auto* d = dynamic_cast<THbObjRepoEditorInfoByPath*>(dest))
        d->FObjectPath = FObjectPath;
}

// ---------------------------------------------------------------- items

THbObjRepoEditorItem::~THbObjRepoEditorItem() = default;

void THbObjRepoEditorItem::SetEditorInfoClass(TClass value)
{
    // The same class keeps the entry with its values, so SetEditorInfo then overwrites it in
    // place; a different class starts with a new one.
    if (value == EditorInfoClass())
        return;
    // Checked before the reset, so a wrong class leaves the old entry standing; it also makes the
    // static_cast below valid.
    if (value && !value->InheritsFrom(THbCustomObjRepoEditorInfo::StaticClass()))
        throw EInvalidCast(QStringLiteral("Class %s is not inherited after: %s"),
                           {value->Name(), THbCustomObjRepoEditorInfo::StaticClass()->Name()});
    FEditorInfo.reset();
    if (value) {
        auto* info = static_cast<THbCustomObjRepoEditorInfo*>(value->Create());
        // only the item frees it
        info->RemoveReferenceCount();
        FEditorInfo.reset(info);
    }
}

void THbObjRepoEditorItem::SetEditorInfo(THbCustomObjRepoEditorInfo* value)
{
    if (!value) {
        SetEditorInfoClass(nullptr);
        return;
    }
    if (value == FEditorInfo.get())
        return;
    SetEditorInfoClass(value->ClassType());
    FEditorInfo->Assign(value);
}

bool THbObjRepoEditorItem::ObjectSupported(const IPtr<IHbObjRepoStructSelectedObject>& object) const
{
    // The common base does not implement IHbObjRepoEditorInfo, its two descendants here do, hence
    // the cast across. An item without entry supports nothing.
    auto* info = dynamic_cast<IHbObjRepoEditorInfo*>(FEditorInfo.get());
    return info && info->ObjectSupported(object);
}

void THbObjRepoEditorItem::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbObjRepoEditorItem*>(dest)) {
        d->SetEditorInfo(FEditorInfo.get());
        return;
    }
    TCollectionItem::AssignTo(dest);
}

// ---------------------------------------------------------------- registry

THbObjRepoEditorsRegistry::THbObjRepoEditorsRegistry() : FEditorInfoColl(std::make_unique<THbObjRepoEditorColl>()) {}

THbObjRepoEditorsRegistry::~THbObjRepoEditorsRegistry() = default;

IPtr<IHbObjRepoEditorsRegistry> THbObjRepoEditorsRegistry::CreateCopy()
{
    IPtr<IHbObjRepoEditorsRegistry> keep;
    auto* copy = new THbObjRepoEditorsRegistry;
    keep = IPtr<IHbObjRepoEditorsRegistry>(copy);  // a failure below frees it
    copy->SetEditorInfoColl(FEditorInfoColl.get());
    return keep;
}

IPtr<IHbObjRepoEditorInfo> THbObjRepoEditorsRegistry::FindEditor(const IPtr<IHbObjRepoStructSelectedObject>& object)
{
    // Later entries override earlier ones. With a class entry at 0 and a path entry at 1 that both
    // fit, the path entry is returned; registered the other way round, the class entry wins.
    for (int i = FEditorInfoColl->Count() - 1; i >= 0; --i) {
        THbObjRepoEditorItem* item = FEditorInfoColl->GetItems(i);
        // Counting is off for entries: the returned reference does not keep one alive, so it has
        // to be dropped before the entry is unregistered or the registry freed.
        if (item->ObjectSupported(object))
            return IPtr<IHbObjRepoEditorInfo>(dynamic_cast<IHbObjRepoEditorInfo*>(item->EditorInfo()));
    }
    return nullptr;
}

int THbObjRepoEditorsRegistry::RegisterEditor(TClass objectClass, TClass editorClass)
{
    // Duplicates are not looked for: a second entry for the same class hides the first until it is
    // unregistered.
    THbObjRepoEditorItem* item = FEditorInfoColl->Add();
    try {
        item->SetEditorInfoClass(THbObjRepoEditorInfoByClass::StaticClass());
        auto* info = static_cast<THbObjRepoEditorInfoByClass*>(item->EditorInfo());
        info->SetObjectClass(objectClass);
        info->SetEditorClass(editorClass);
    } catch (...) {
        // A half-filled item must not stay in the collection, where FindEditor would ask it too.
        delete item;
        throw;
    }
    return item->Index();
}

int THbObjRepoEditorsRegistry::RegisterEditor(const QString& objectPath, TClass editorClass)
{
    THbObjRepoEditorItem* item = FEditorInfoColl->Add();
    try {
        item->SetEditorInfoClass(THbObjRepoEditorInfoByPath::StaticClass());
        auto* info = static_cast<THbObjRepoEditorInfoByPath*>(item->EditorInfo());
        info->SetObjectPath(objectPath);
        info->SetEditorClass(editorClass);
    } catch (...) {
        delete item;
        throw;
    }
    return item->Index();
}

void THbObjRepoEditorsRegistry::UnRegisterEditor(int index)
{
    // The index is a position, so the entries behind it move up: after removing 0 of 0, 1 and 2,
    // the other two answer to 0 and 1. A higher index kept from RegisterEditor is then out of
    // date.
    FEditorInfoColl->Delete(index);
}

// ---------------------------------------------------------------- global registration

int RegisterEditor(TClass objectClass, TClass editorClass)
{
    // Start-up registers no registry service in design mode, so the locator must not be asked.
    if (DesignMode)
        return -1;
    return ServiceLocator::GetService<IHbObjRepoEditorsRegistry>()->RegisterEditor(objectClass, editorClass);
}

int RegisterEditor(const QString& objectPath, TClass editorClass)
{
    if (DesignMode)
        return -1;
    return ServiceLocator::GetService<IHbObjRepoEditorsRegistry>()->RegisterEditor(objectPath, editorClass);
}

void RegisterHbAFObjRepoEditorRegistryTypes()
{
    ClassRegistrar<THbObjRepoEditorInfoByClass>();
    ClassRegistrar<THbObjRepoEditorInfoByPath>();
    ClassRegistrar<THbObjRepoEditorItem>();
}
