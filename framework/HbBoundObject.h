#pragma once
// Change notification: objects report which of their properties changed, by
// name, to whoever is attached; reports can be held back during a batch and
// go out once, without duplicates, when the outermost batch ends.
// THbBoundObject is the base of model objects: it owns its notifier, batches
// its own changes, sets its defaults and validates itself against the
// attributes declared on its properties.

#include "framework/HbClasses.h"
#include "framework/HbRTTIUtils.h"
#include <QHash>
#include <QSet>
#include <QStringList>
#include <memory>

using THbNameSet = QSet<QString>;

struct IHbChangedNotified : virtual IInterface {
    HB_INTERFACE_NAMED(IHbChangedNotified)
    // The names of properties of sender that changed (collection form).
    virtual void Notify(TObject* sender, const THbNameSet& names) = 0;
    // The same in array form.
    virtual void Notify(TObject* sender, const QStringList& names) = 0;
};

struct IHbChangedNotifiedToggle : virtual IHbChangedNotified {
    HB_INTERFACE_NAMED(IHbChangedNotifiedToggle)
    virtual void Disable() = 0;
    virtual void Enable() = 0;
    virtual bool Enabled() = 0;
};

struct IHbChangedNotifier : virtual IHbChangedNotifiedToggle {
    HB_INTERFACE_NAMED(IHbChangedNotifier)
    // With a prefix, the names reach `notified` with the prefix in front.
    virtual void Attach(IHbChangedNotified* notified, const QString& prefix = QString()) = 0;
    virtual void Detach(IHbChangedNotified* notified) = 0;
};

#define HB_INTERFACED_OBJECT_METHODS                                                                                   \
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); } \
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }                                               \
    int32_t _Release() override { return TInterfacedObject::_Release(); }

class THbChangedNotifiedAbstract : public TInterfacedObject, public virtual IHbChangedNotified {
    HB_CLASS(THbChangedNotifiedAbstract, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    void Notify(TObject* sender, const THbNameSet& names) override { Notify(sender, QStringList(names.begin(), names.end())); }
    void Notify(TObject* sender, const QStringList& names) override = 0;
};

class THbChangedNotifiedToggle : public TInterfacedObject, public virtual IHbChangedNotifiedToggle {
    HB_CLASS(THbChangedNotifiedToggle, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    THbChangedNotifiedToggle() = default;
    ~THbChangedNotifiedToggle() override { ClearCache(); }

    void Disable() override { ++FDisableCount; }
    // Ignored when enabled; the held-back reports go out when the count
    // returns to 0.
    void Enable() override;
    bool Enabled() override { return FDisableCount == 0; }
    void Notify(TObject* sender, const THbNameSet& names) override;
    void Notify(TObject* sender, const QStringList& names) override;
    // Drops every held-back report.
    void ClearCache() { FNotifyCache.reset(); }
    int DisableCount() const { return FDisableCount; }

protected:
    // Delivers one report.
    virtual void InternalNotify(TObject* sender, const THbNameSet& names) = 0;

private:
    void Cache(TObject* sender, const THbNameSet& names);
    int32_t FDisableCount = 0;
    std::unique_ptr<QHash<TObject*, THbNameSet>> FNotifyCache;
};

class THbChangedNotifier : public THbChangedNotifiedToggle, public virtual IHbChangedNotifier {
    HB_CLASS(THbChangedNotifier, THbChangedNotifiedToggle)
public:
    HB_INTERFACED_OBJECT_METHODS
    void Attach(IHbChangedNotified* notified, const QString& prefix = QString()) override;
    void Detach(IHbChangedNotified* notified) override;
    using THbChangedNotifiedToggle::Notify;
    // Only when something is attached.
    void Notify(TObject* sender, const THbNameSet& names) override;
    int AttachedCount() const { return FNotifiedSet ? int(FNotifiedSet->size()) : 0; }

protected:
    void InternalNotify(TObject* sender, const THbNameSet& names) override;

private:
    std::unique_ptr<QList<IPtr<IHbChangedNotified>>> FNotifiedSet;
};

class THbChangedNotifiedPrefixDecorator : public TInterfacedObject, public virtual IHbChangedNotified {
    HB_CLASS(THbChangedNotifiedPrefixDecorator, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    THbChangedNotifiedPrefixDecorator(const IPtr<IHbChangedNotified>& decorated, const QString& prefix)
        : FDecorated(decorated), FPrefix(prefix)
    {
    }
    void Notify(TObject* sender, const THbNameSet& names) override { Notify(sender, QStringList(names.begin(), names.end())); }
    void Notify(TObject* sender, const QStringList& names) override;
    const IPtr<IHbChangedNotified>& Decorated() const { return FDecorated; }
    const QString& Prefix() const { return FPrefix; }

private:
    IPtr<IHbChangedNotified> FDecorated;
    QString FPrefix;
};

// Base of model objects. Make them with THbBoundObject::Create<T>() (or
// through their registered class), so that SetDefaultValues runs after the
// whole object is constructed.
class THbBoundObject : public THbPersistent, public virtual IInterface {
    HB_CLASS(THbBoundObject, THbPersistent)
public:
    THbBoundObject();
    // Not reference counted; queries for the three notifier interfaces are
    // answered by the notifier.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

    template <class T>
    static T* Create()
    {
        auto* o = new T();
        try {
            o->SetDefaultValues();
        } catch (...) {
            delete o;
            throw;
        }
        return o;
    }
    // Makes the class's registered constructor run SetDefaultValues too.
    template <class T>
    static void RegisterFactory()
    {
        T::StaticClass()->SetFactory([] { return static_cast<TObject*>(Create<T>()); });
    }

    IHbChangedNotifier* Notifier();
    void BeginUpdate() { Notifier()->Disable(); }
    void EndUpdate() { Notifier()->Enable(); }
    // DoSetDefaultValues inside a batch.
    void SetDefaultValues();
    // HbException with the first broken rule's message.
    virtual void Validate();

    // Setters call it after changing a field.
    void Changed(const QStringList& names);
    void Changed(const QString& name) { Changed(QStringList{name}); }

protected:
    virtual bool CanNotify() const { return bool(FNotifier); }
    virtual void DoSetDefaultValues() {}
    virtual void DoValidate(THbValidateItems items);
    virtual void DoChanged(const QStringList& names);

private:
    IPtr<IHbChangedNotifier> FNotifier;
};

void RegisterHbBoundObjectTypes();
