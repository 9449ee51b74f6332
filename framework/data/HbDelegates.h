#pragma once
// Delegates: small objects chosen by class name that take over an event of a
// data set or a field. A delegate is owned by its holder (an item, a group, a
// field-information item or a controller) and freed with it; reference
// counting is off, so interface references never free one.
//
// THbSelectablePart<T> is the holder's side of a part chosen by class: the
// class-name, class, object (copied) and reference (taken over) forms of one
// owned sub-object.

#include "framework/HbClasses.h"
#include "framework/HbPackageManager.h"
#include "platform/rtti/Classes.h"
#include <functional>

HB_DECLARE_EXCEPTION(EHbDelegateGroupAbort, Exception)

class THbDelegate : public THbOwnedInterfacedPersistent {
    HB_CLASS(THbDelegate, THbOwnedInterfacedPersistent)
public:
    THbDelegate() = default;

protected:
    // A delegate of the same class takes the published properties.
    void AssignTo(TPersistent* dest) const override;
};
using THbDelegateClass = TClass;

// ---------------------------------------------------------------- selectable owned part

// One owned part chosen by class. The holder frees the part with itself.
template <class T>
class THbSelectablePart {
public:
    using Creator = std::function<T*(TClass)>;
    THbSelectablePart() = default;
    explicit THbSelectablePart(Creator creator) : FCreator(std::move(creator)) {}
    ~THbSelectablePart() { delete FObject; }
    THbSelectablePart(const THbSelectablePart&) = delete;
    THbSelectablePart& operator=(const THbSelectablePart&) = delete;

    T* Object() const { return FObject; }
    TClass Class() const { return FClass; }
    QString ClassName() const { return FClass ? FClass->Name() : QString(); }

    // Empty clears; otherwise the class found by the package manager (an
    // unknown name raises "Class %s not found" and changes nothing).
    void SetClassName(const QString& name)
    {
        if (name.isEmpty()) {
            SetClass(nullptr);
            return;
        }
        SetClass(THbPackageManager::FindClass(name, true));
    }
    // A class other than the one held frees the part and makes a new one;
    // always: even for the same class.
    void SetClass(TClass cls, bool always = false)
    {
        if (cls == FClass && !always)
            return;
        T* made = nullptr;
        if (cls) {
            CheckClass(cls);
            made = FCreator ? FCreator(cls) : MakeDefault(cls);
        }
        delete FObject;
        FObject = made;
        FClass = cls;
    }
    // nullptr clears; otherwise a copy of value (its class, then Assign).
    void SetObject(const T* value)
    {
        if (value == FObject)
            return;
        if (!value) {
            SetClass(nullptr);
            return;
        }
        TClass cls = value->ClassType();
        CheckClass(cls);
        T* made = FCreator ? FCreator(cls) : MakeDefault(cls);
        try {
            made->Assign(value);
        } catch (...) {
            delete made;
            throw;
        }
        delete FObject;
        FObject = made;
        FClass = cls;
    }
    // Takes value over (the part held before is freed).
    void SetRef(T* value)
    {
        if (value == FObject)
            return;
        delete FObject;
        FObject = value;
        FClass = value ? value->ClassType() : nullptr;
    }
    // Gives the part up without freeing it.
    T* Extract()
    {
        FClass = nullptr;
        return std::exchange(FObject, nullptr);
    }

private:
    static void CheckClass(TClass cls)
    {
        if (!cls->InheritsFrom(T::StaticClass()))
            throw EInvalidCast(QStringLiteral("Class %s is not inherited after: %s"),
                               {cls->Name(), T::StaticClass()->Name()});
    }
    static T* MakeDefault(TClass cls)
    {
        TObject* o = cls->Create();
        T* p = dynamic_cast<T*>(o);
        if (!p) {
            delete o;
            RaiseItemClassError(cls, T::StaticClass());
        }
        return p;
    }
    Creator FCreator;
    TClass FClass = nullptr;
    T* FObject = nullptr;
};

// ---------------------------------------------------------------- delegate items

// An item of a delegate collection; the item owns its delegate (made with
// the item as its owner).
template <class T>
class THbDelegateItem : public TCollectionItem {
    HB_CLASS_NAMED(QStringLiteral("THbDelegateItem<%1>").arg(T::StaticClass()->Name()), THbDelegateItem, TCollectionItem)
public:
    THbDelegateItem()
        : FDelegate([this](TClass cls) { return static_cast<T*>(THbOwnedInterfacedPersistent::Create(cls, this)); })
    {
    }

    bool Active() const { return FActive; }
    void SetActive(bool v) { FActive = v; }
    const QString& Description() const { return FDescription; }
    void SetDescription(const QString& v) { FDescription = v; }

    QString DelegateClassName() const { return FDelegate.ClassName(); }
    // The class must descend from T: "Wrong class name (%s<>%s)" otherwise.
    void SetDelegateClassName(const QString& name)
    {
        if (name.isEmpty()) {
            SetDelegateClass(nullptr);
            return;
        }
        TClass cls = THbPackageManager::FindClass(name, true);
        if (!cls->InheritsFrom(T::StaticClass()))
            throw Exception(QStringLiteral("Wrong class name (%s<>%s)"), {T::StaticClass()->Name(), cls->Name()});
        SetDelegateClass(cls);
    }
    TClass DelegateClass() const { return FDelegate.Class(); }
    // Always makes a new delegate, even of the same class.
    void SetDelegateClass(TClass cls) { FDelegate.SetClass(cls, true); }
    T* Delegate() const { return FDelegate.Object(); }
    void SetDelegate(const T* value) { FDelegate.SetObject(value); }
    // Takes the delegate over.
    void SetDelegateRef(T* value)
    {
        FDelegate.SetRef(value);
        if (value)
            value->SetOwner(this);
    }

    // Gives the delegate up without freeing it.
    T* ExtractDelegate() { return FDelegate.Extract(); }

    QString DisplayName() const override
    {
        if (!FDescription.isEmpty())
            return FDescription;
        if (FDelegate.Object())
            return FDelegate.Object()->ClassName();
        return TCollectionItem::DisplayName();
    }

protected:
    void AssignTo(TPersistent* dest) const override
    {
        if (auto* d = dynamic_cast<THbDelegateItem*>(dest)) {
            d->FActive = FActive;
            d->SetDelegateClass(FDelegate.Class());
            d->FDescription = FDescription;
            if (FDelegate.Object() && d->Delegate())
                d->Delegate()->Assign(FDelegate.Object());
            return;
        }
        TCollectionItem::AssignTo(dest);
    }

private:
    bool FActive = true;
    QString FDescription;
    THbSelectablePart<T> FDelegate;
};

// Registers the published properties of a delegate item class.
template <class Item, class T>
void RegisterDelegateItemProperties()
{
    ClassRegistrar<Item>()
        .template Property<bool>(QStringLiteral("Active"), &Item::Active, &Item::SetActive)
        .Default(Variant(true))
        .template Property<QString>(QStringLiteral("Description"), &Item::Description, &Item::SetDescription)
        .template Property<QString>(QStringLiteral("DelegateClassName"), &Item::DelegateClassName,
                                    &Item::SetDelegateClassName)
        .template Property<T*>(QStringLiteral("Delegate"), &Item::Delegate, &Item::SetDelegate);
}

void RegisterHbDelegatesTypes();
