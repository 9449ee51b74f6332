#pragma once
// Saving and restoring chosen published properties of the components of a
// form as text values addressed by section and ident. The store owns no
// medium: it reads, writes and erases through handlers its user supplies.

#include "platform/rtl/StringList.h"
#include "platform/rtti/Classes.h"
#include "platform/rtti/Rtti.h"
#include <functional>
#include <vector>

using TReadStrEvent = std::function<QString(const QString& section, const QString& item, const QString& def)>;
using TWriteStrEvent = std::function<void(const QString& section, const QString& item, const QString& value)>;
using TEraseSectEvent = std::function<void(const QString& section)>;

// A list of strings as a published object property (Lines, Items...). The
// property store writes it in a section of its own.
class THbPersistentStrings : public TPersistent {
    HB_CLASS(THbPersistentStrings, TPersistent)
public:
    THbPersistentStrings() = default;
    TStringList& Strings() { return FStrings; }
    const TStringList& Strings() const { return FStrings; }

private:
    TStringList FStrings;
};

// The published properties of one object, every kind but the unknown one.
// The entries point into the class registry, which lives for the program.
class TPropInfoList {
public:
    explicit TPropInfoList(const TObject* object);
    int Count() const { return int(FList.size()); }
    const PropertyInfo* Items(int index) const { return FList.at(size_t(index)); }
    // Case-insensitive; nullptr when absent.
    const PropertyInfo* Find(const QString& name) const;

private:
    std::vector<const PropertyInfo*> FList;
};

// The stored-property list of a form: lines <component path>.<property>,
// each line's object is the component (not owned).
class THbCompList : public TStringList {
public:
    THbCompList() = default;
    // The line without its last "." and property name.
    QString CompName(int index) const;
};

class TPropsStorage {
public:
    TPropsStorage() = default;
    TPropsStorage(const TPropsStorage&) = delete;
    TPropsStorage& operator=(const TPropsStorage&) = delete;
    virtual ~TPropsStorage();

    void StoreAnyProperty(const PropertyInfo* prop);
    void LoadAnyProperty(const PropertyInfo* prop);
    void StoreProperties(const QStringList& names);
    void LoadProperties(const QStringList& names);
    void StoreObjectsProps(TComponent* owner, THbCompList* list);
    void LoadObjectsProps(TComponent* owner, THbCompList* list);

    TObject* AObject = nullptr;  // not owned
    QString Prefix;
    QString Section;
    TReadStrEvent OnReadString;
    TWriteStrEvent OnWriteString;
    TEraseSectEvent OnEraseSection;

    // Stored-list helpers.
    static bool SplitStoredItem(const QString& line, QString& compPath, QString& propName);
    static QString MakeStoredItem(const QString& compPath, const QString& propName);
    static QString RenameStoredItem(const QString& line, const QString& newCompPath);
    static TComponent* FindComponentByPath(const QString& path, TComponent* root);
    static TComponent* FindFormOrDataModule(const QString& name);
    static void RefreshStoredList(TComponent* root, THbCompList* list, bool fromForm);

    // The open forms and data modules component references may name
    // (registered by the program; not owned; a root removes itself before it dies).
    static void AddRootComponent(TComponent* root, bool isForm);
    static void RemoveRootComponent(TComponent* root);

protected:
    virtual QString ReadValue(const QString& section, const QString& item, const QString& def);
    virtual void WriteValue(const QString& section, const QString& item, const QString& value);
    virtual void EraseValues(const QString& section);
    virtual QString ItemName(const QString& propName) const;
    virtual TPropsStorage* CreateNested();

private:
    QString GetPropertyText(const PropertyInfo* prop, bool storing);
    void SetPropertyText(const PropertyInfo* prop, const QString& text);
    QString StoreObject(const PropertyInfo* prop, TObject* obj);
    void LoadObject(const PropertyInfo* prop, TObject* obj);
    void StoreNestedProps(TObject* obj, const QString& prefix);
    void LoadNestedProps(TObject* obj, const QString& prefix);
    QString ComponentRefText(TComponent* comp) const;
    void SetComponentRef(const PropertyInfo* prop, const QString& text);
    void ProcessObjectsProps(TComponent* owner, THbCompList* list, bool storing);

    TComponent* FOwner = nullptr;  // only while StoreObjectsProps/LoadObjectsProps run
    int FDepth = 0;                 // nesting of object properties
};
