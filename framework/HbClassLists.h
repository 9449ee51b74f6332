#pragma once
// Selectable-class registry (class-name lists by identifier with display
// names, and the class lists behind published object properties) and the
// small containers the framework shares: class-to-class map, the interface
// container with its multi-data look-up, the auto-free holder, the options
// container base, the fixed id getter and the integer list.

#include "framework/HbClasses.h"
#include "framework/HbGenerics.Utils.h"
#include <QList>
#include <QStringList>
#include <memory>
#include <vector>

// ---------------------------------------------------------------- class lists

class THbClassList {
public:
    THbClassList(const QString& id, TClass baseClassInfo) : FId(id), FBaseClassInfo(baseClassInfo) {}

    const QString& Id() const { return FId; }
    void SetId(const QString& id) { FId = id; }
    TClass BaseClassInfo() const { return FBaseClassInfo; }
    void SetBaseClassInfo(TClass cls) { FBaseClassInfo = cls; }
    // Lines "ClassName" or "ClassName=Display name".
    QStringList& SelectClassList() { return FSelectClassList; }
    const QStringList& SelectClassList() const { return FSelectClassList; }

    // With a name: sets (or appends) the line of the class; without: appends
    // the bare class name (a second registration adds a second line).
    void RegisterClass(const QString& classId, const QString& name);
    void RegisterClass(TClass cls, const QString& name);
    // Deletes the first "classId=..." line and the first bare "classId" line.
    void UnregisterClass(const QString& classId);
    void UnregisterClass(TClass cls);

private:
    QString FId;
    TClass FBaseClassInfo;
    QStringList FSelectClassList;
};

class THbClassListRegistry {
public:
    int Count() const { return int(FLists.size()); }
    THbClassList* Items(int index) const { return FLists[size_t(index)].get(); }
    THbClassList* Add(const QString& id, TClass baseClassInfo);
    void Delete(int index) { FLists.erase(FLists.begin() + index); }

    // Case-insensitive; -1 when none.
    int IndexOfId(const QString& id) const;
    // Exactly that base class; -1 when none.
    int IndexOfClass(TClass classInfo) const;
    THbClassList* FindByClass(TClass classInfo) const;
    // Raises "Nie znaleziono klas do wyboru dla identyfikatora: %s".
    QStringList* ListById(const QString& id) const;
    // nil for a nil class or none; with required raises "Nie znaleziono klas
    // do wyboru dla klasy: %s".
    QStringList* ListByClass(TClass classInfo, bool required) const;

private:
    std::vector<std::unique_ptr<THbClassList>> FLists;
};

class THbSelectedClassRegistry {
public:
    THbClassListRegistry& ClassList() { return FClassList; }
    // Raises "Nie znaleziono listy klas o identyfikatorze: %s".
    THbClassList* GetClassList(const QString& id);
    THbClassList* RegisterClassList(const QString& id);
    THbClassList* RegisterClassList(TClass classInfo);
    THbClassList* RegisterClassList(TClass classInfo, const QString& id);
    void UnregisterClassList(const QString& id);
    void UnregisterClassList(TClass classInfo);

private:
    THbClassListRegistry FClassList;
};

class THbSelectableClassRegistry {
public:
    THbSelectedClassRegistry& SelectedClass() { return FSelectedClass; }
    // Both properties must be published; classNames nil: the selection list
    // of the object property's class (when it is a class property).
    void RegisterClassPropertyName(TClass cls, const QString& propName, const QString& propClassName,
                                   QStringList* classNames);
    void UnRegisterClassPropertyName(const QStringList* classNames);
    QStringList* FindClassNames(const QString& className, const QString& propName) const;
    QStringList* FindClassNames(TClass cls, const QString& propName) const;
    QString FindPropClassName(const QString& className, const QString& propName) const;
    QString FindPropClassName(TClass cls, const QString& propName) const;

private:
    struct Line {
        QString Key;
        QString PropClassName;
        QStringList* ClassNames;
    };
    int IndexOfKey(const QString& key) const;
    QList<Line> FRegistry;
    THbSelectedClassRegistry FSelectedClass;
};

// The process-wide registry, made on first use.
THbSelectableClassRegistry& SelectableClassRegistry();
// Finalisation: frees it.
void FreeSelectableClassRegistry();
THbClassList* RegisterClassList(const QString& id);
void UnregisterClassList(const QString& id);
void RegisterSelectedClass(const QString& id, const QString& classId, const QString& name = QString());
// Also registers the class by name.
void RegisterSelectedClass(const QString& id, TClass cls, const QString& name = QString());
void UnRegisterSelectedClass(const QString& id, const QString& classId);
// Also removes the class from the registry of classes by name.
void UnRegisterSelectedClass(const QString& id, TClass cls);
void RegisterClassPropertyName(TClass cls, const QString& propName, const QString& propClassName,
                               QStringList* classNames = nullptr);
// Raises "Nie znaleziono własności publikowanej: %s dla klasy %s".
void CheckPropertyPublished(TClass cls, const QString& propName);

// ---------------------------------------------------------------- class-to-class map

struct THbClassToClassRecord {
    TClass FClass = nullptr;
    TClass FToClass = nullptr;
};

class THbClassToClassList {
public:
    int Add(TClass cls, TClass toClass);
    int Count() const { return int(FItems.size()); }
    const THbClassToClassRecord& GetItems(int index) const { return FItems.at(index); }
    void SetItems(int index, const THbClassToClassRecord& value) { FItems[index] = value; }
    void Delete(int index) { FItems.removeAt(index); }
    // The last index whose class is exactly cls; -1.
    int IndexOfClass(TClass cls) const;
    // The last index whose class is cls or one of its ancestors; -1.
    int IndexOfInheritedClass(TClass cls) const;

private:
    QList<THbClassToClassRecord> FItems;
};

// ---------------------------------------------------------------- interface container

using TInterfaceList = QList<IPtr<IInterface>>;

struct IHbProcessDataList : virtual IInterface {
    HB_INTERFACE_NAMED(IHbProcessDataList)
    virtual TInterfaceList& GetList() = 0;
};

// A multi-data object: answers interface queries for its members.
struct IHbInterfaceContainer : virtual IInterface {
    HB_INTERFACE_NAMED(IHbInterfaceContainer)
    virtual int32_t GetCount() = 0;
    virtual void Add(const IPtr<IInterface>& reference) = 0;
    virtual void Clear() = 0;
    // The container's own interfaces, then the members from the last added to
    // the first; a counted reference in `obj`, as QueryInterface gives.
    virtual HRESULT QueryData(const TGUID& iid, void** obj) = 0;
    virtual void Remove(const IPtr<IInterface>& reference) = 0;
    virtual bool SupportsData(const TGUID& iid, void** intf) = 0;
};

class THbInterfaceContainer : public TInterfacedObject,
                              public virtual IHbInterfaceContainer,
                              public virtual IHbProcessDataList {
    HB_CLASS(THbInterfaceContainer, TInterfacedObject)
public:
    THbInterfaceContainer() = default;
    // Only the container's own interfaces.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    int32_t GetCount() override { return int32_t(FList.size()); }
    void Add(const IPtr<IInterface>& reference) override { FList.append(reference); }
    void Clear() override { FList.clear(); }
    HRESULT QueryData(const TGUID& iid, void** obj) override;
    void Remove(const IPtr<IInterface>& reference) override { FList.removeOne(reference); }
    bool SupportsData(const TGUID& iid, void** intf) override { return QueryData(iid, intf) == S_OK; }
    TInterfaceList& GetList() override { return FList; }

private:
    TInterfaceList FList;
};

template <class I>
bool ContainerSupports(IHbInterfaceContainer* container, IPtr<I>* out = nullptr)
{
    InterfaceTable::Ensure<I>();
    void* p = nullptr;
    if (!container || container->QueryData(I::IID, &p) != S_OK || !p)
        return false;
    IPtr<I> r = IPtr<I>::Adopt(static_cast<I*>(p));
    if (out)
        *out = std::move(r);
    return true;
}

// A multi-data instance (one with IHbInterfaceContainer) answers for its
// members; any other instance by itself.
template <class I>
bool CustomDataSupports(IInterface* instance, IPtr<I>* out = nullptr)
{
    InterfaceTable::Ensure<I>();
    IPtr<IHbInterfaceContainer> c;
    if (Supports<IHbInterfaceContainer>(instance, &c))
        return ContainerSupports<I>(c.get(), out);
    return Supports<I>(instance, out);
}
template <class I, class J>
bool CustomDataSupports(const IPtr<J>& instance, IPtr<I>* out = nullptr)
{
    return CustomDataSupports<I>(static_cast<IInterface*>(instance.get()), out);
}

[[noreturn]] void RaiseMultiDataNotSupported(const TGUID& iid);

// The same look-up; EIntfNotSupported "Interfejs nie obsługuje interfejsu: %s
// w trybie MultiData." when missing and raise is true.
template <class I>
IPtr<I> CustomDataSupports(IInterface* instance, bool raise)
{
    IPtr<I> r;
    if (!CustomDataSupports<I>(instance, &r) && raise)
        RaiseMultiDataNotSupported(I::IID);
    return r;
}

// ---------------------------------------------------------------- small holders

struct IHbAutoFree : virtual IInterface {
    HB_INTERFACE_NAMED(IHbAutoFree)
    virtual void Add(TObject* object) = 0;
};

// Frees the objects it holds when released, the last added first.
class THbAutoFree : public TInterfacedObject, public virtual IHbAutoFree {
    HB_CLASS(THbAutoFree, TInterfacedObject)
public:
    explicit THbAutoFree(TObject* object = nullptr);
    ~THbAutoFree() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void Add(TObject* object) override;

private:
    TObject* FObject = nullptr;
    std::unique_ptr<QList<TObject*>> FObjects;
};

class THbCustomOptionsContainer : public TInterfacedObject {
    HB_CLASS(THbCustomOptionsContainer, TInterfacedObject)
public:
    explicit THbCustomOptionsContainer(TPersistent* ownerObj = nullptr) : FOwnerObj(ownerObj) {}
    TPersistent* OwnerObj() const { return FOwnerObj; }
    void OwnerFreed(TObject* object)
    {
        if (object == FOwnerObj)
            FOwnerObj = nullptr;
    }

private:
    TPersistent* FOwnerObj;
};

struct IHbIDGetter : virtual IInterface {
    HB_INTERFACE_NAMED(IHbIDGetter)
    virtual int32_t GetId() = 0;
};

// An identifier with its text (a chosen dictionary entry).
struct IHbIDTextValuePair : virtual IInterface {
    HB_INTERFACE_NAMED(IHbIDTextValuePair)
    virtual IPtr<IHbIDGetter> AsIdGetter() = 0;
    virtual QString GetValue() = 0;
    virtual void UstawId(int32_t id, const QString& value) = 0;
};

class THbIdGetterValue : public TInterfacedObject, public virtual IHbIDGetter {
    HB_CLASS(THbIdGetterValue, TInterfacedObject)
public:
    explicit THbIdGetterValue(int32_t idValue = 0) : FId(idValue) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    int32_t GetId() override { return FId; }

private:
    int32_t FId;
};

struct IHbGetDateTime : virtual IInterface {
    HB_INTERFACE_NAMED(IHbGetDateTime)
    // The date part of GetDateTime (truncated toward zero).
    virtual TDateTime GetDate() = 0;
    virtual TDateTime GetDateTime() = 0;
    virtual IPtr<IHbGetter<TDateTime>> Getter() = 0;
};

// Base of date-time sources; descendants give GetDateTime.
class THbGetDateTimeBase : public TInterfacedObject,
                           public virtual IHbGetter<TDateTime>,
                           public virtual IHbGetDateTime {
    HB_CLASS(THbGetDateTimeBase, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    TDateTime GetDate() override;
    TDateTime GetDateTime() override = 0;
    IPtr<IHbGetter<TDateTime>> Getter() override { return IPtr<IHbGetter<TDateTime>>(this); }
    TDateTime GetValue() override { return GetDateTime(); }
};

// ---------------------------------------------------------------- integer list

class TIntegerList {
public:
    int Add(int32_t item);
    // The new index, or -1 (nothing added) when the value is present.
    int AddMissing(int32_t item);
    void Insert(int index, int32_t item) { FItems.insert(index, item); }
    int32_t Get(int index) const { return FItems.at(index); }
    void Put(int index, int32_t item) { FItems[index] = item; }
    int32_t operator[](int index) const { return Get(index); }
    int Count() const { return int(FItems.size()); }
    void Delete(int index) { FItems.removeAt(index); }
    void Clear() { FItems.clear(); }
    // First position; -1.
    int IndexOf(int32_t value) const { return int(FItems.indexOf(value)); }
    // Last position; -1.
    int Find(int32_t item) const { return int(FItems.lastIndexOf(item)); }
    int CountOf(int32_t value) const { return int(FItems.count(value)); }
    // Appends every value of list, in order.
    void Copy(const TIntegerList& list) { FItems.append(list.FItems); }
    // "1, 3, 4".
    QString ValuesList() const;
    // Clears, then appends the comma-separated pieces that are integers;
    // empty and other pieces are skipped.
    void SetValuesList(const QString& text);

private:
    QList<int32_t> FItems;
};

void RegisterHbClassListsTypes();
