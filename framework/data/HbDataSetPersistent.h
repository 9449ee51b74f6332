#pragma once
// Objects and collections moved to and from data sets through their
// published properties: field definitions for a class (nested object
// properties give fields named by their path, "Inner.Name"), writers and
// readers of one object or a whole collection, and enumeration lists handed
// out as lookup data sets (IdValue, Name).
//
// A class or object met again on its own path is not followed a second time,
// so a cyclic class graph ends instead of recursing for ever.

#include "framework/HbGenerics.Utils.h"
#include "framework/data/HbDBUtils.h"
#include "platform/di/Container.h"
#include <QSet>

constexpr int HbDefaultStringFieldSize = 250;

// One value between a published property and a field (see the type table in
// the unit's documentation). PropertyGet raises "Funkcja nie obsługuje typu: %s
// dla własności: %s" for kinds without a field; PropertySet ignores them.
void PropertyGet(TObject* instance, const QString& propName, TField* field);
void PropertySet(TObject* instance, const QString& propName, TField* field);

class THbDataSetForClassPrepare : public TObject {
public:
    THbDataSetForClassPrepare() = default;
    TDataSet* DataSet = nullptr;
    int DefaultStringFieldSize = HbDefaultStringFieldSize;
    QString Separator = QStringLiteral(".");
    TClass SourceClass = nullptr;
    const QStringList* Mapping = nullptr;  // lines "path=field"; not owned

    // Adds the field definitions of SourceClass to DataSet.
    void Execute();
    static void Execute(TDataSet* dataSet, TClass cls, const QStringList* mapping);

private:
    void Walk(TClass cls, const QString& prefix, QSet<QString>& used, QList<TClass>& path);
};

class THbDataSetForClassCreate : public TObject {
public:
    THbDataSetForClassCreate() = default;
    ~THbDataSetForClassCreate() override;
    // From the service locator on first need when none was given.
    IPtr<IHbDefaultMemoryDataSet> DataSetCreator;
    TComponent* DataSetOwner = nullptr;
    THbDataSetForClassPrepare* Preparator();
    // Not owned from then on.
    void SetPreparator(THbDataSetForClassPrepare* value);
    // A new (closed) data set with the fields of the preparator's class.
    TDataSet* Execute();
    static TDataSet* Execute(TComponent* owner, TClass cls, const IPtr<IHbDefaultMemoryDataSet>& creator = nullptr);

private:
    THbDataSetForClassPrepare* FPreparator = nullptr;
    bool FPreparatorOwn = false;
};

// The field name of a property path under a mapping.
QString MappedFieldName(const QString& path, const QStringList* mapping);

class THbObjectToDataSetWriter : public TObject {
public:
    TObject* SourceObject = nullptr;
    TDataSet* DataSet = nullptr;
    const QStringList* Mapping = nullptr;
    QString Separator = QStringLiteral(".");
    // Into the current record (in edit or insert state).
    void Execute();
    // Append, write, Post; the record is cancelled when a step fails.
    void ExecuteAppendAndPost();
    static void Execute(TObject* source, TDataSet* dataSet, const QStringList* mapping = nullptr,
                        const QString& separator = QStringLiteral("."));
    static void ExecuteEditAndPost(TObject* source, TDataSet* dataSet, const QStringList* mapping = nullptr,
                                   const QString& separator = QStringLiteral("."));
};

class THbObjectFromDataSetReader : public TObject {
public:
    TDataSet* DataSet = nullptr;
    TObject* DestObject = nullptr;
    const QStringList* Mapping = nullptr;
    QString Separator = QStringLiteral(".");
    // The current record into the object's writable properties (nested
    // objects it already holds are followed, none is created).
    void Execute();
    static void Execute(TDataSet* dataSet, TObject* dest, const QStringList* mapping = nullptr,
                        const QString& separator = QStringLiteral("."));
};

// Reads the rows of a data set into a collection, one new item per row.
struct ICollectionReaderFromDataSet : virtual IInterface {
    HB_INTERFACE_NAMED(ICollectionReaderFromDataSet)
    virtual void SetDataSet(TDataSet* value) = 0;
    // Lines "property path=field name"; the lines are copied (empty: names as they are).
    virtual void SetFieldsMapping(const QStringList& value) = 0;
    virtual void SetCollection(TCollection* value) = 0;
    // Nothing happens without a data set or a collection.
    virtual void Execute(bool clear) = 0;
};

// Made on the stack by the class-level Execute, or through the interface
// (reference counted): the data set and the collection are not owned.
class THbCollectionReaderFromDataSet : public TInterfacedObject, public virtual ICollectionReaderFromDataSet {
    HB_CLASS(THbCollectionReaderFromDataSet, TInterfacedObject)
public:
    THbCollectionReaderFromDataSet() = default;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    TCollection* Collection = nullptr;
    TDataSet* DataSet = nullptr;
    QStringList FieldsMapping;
    void SetDataSet(TDataSet* value) override { DataSet = value; }
    void SetFieldsMapping(const QStringList& value) override { FieldsMapping = value; }
    void SetCollection(TCollection* value) override { Collection = value; }
    // One new item per row from the first (the data set is restored).
    void Execute(bool clear) override;
    static void Execute(TDataSet* dataSet, TCollection* dest, bool clear, const QStringList& mapping = {});
};

class THbCollectionWriterToDataSet : public THbPersistent {
    HB_CLASS(THbCollectionWriterToDataSet, THbPersistent)
public:
    bool ClearDataSet() const { return FClearDataSet; }
    void SetClearDataSet(bool v) { FClearDataSet = v; }
    const QStringList& FieldsMapping() const { return FFieldsMapping; }
    void SetFieldsMapping(const QStringList& v) { FFieldsMapping = v; }
    // The mapping as stored: its lines joined by line feeds.
    QString FieldsMappingText() const { return FFieldsMapping.join(u'\n'); }
    void SetFieldsMappingText(const QString& v);
    TCollection* Collection = nullptr;
    TDataSet* DataSet = nullptr;
    // One appended record per item; the first failure stops the run.
    void Execute();
    static void Execute(TCollection* source, TDataSet* dataSet, bool clearDataSet, const QStringList& mapping = {});

private:
    QStringList FFieldsMapping;
    bool FClearDataSet = false;
};

// ---------------------------------------------------------------- enumeration names as data sets

template <class T>
struct IHbDbEnumerationNames : virtual IHbEnumerationNames<T> {
    HB_GENERIC_INTERFACE(IHbDbEnumerationNames, T)
    virtual IPtr<IHbDataSetFactory> AsDataSetFactory() = 0;
    virtual TDataSet* CreateDataSet(TComponent* owner) = 0;
};

// The size of the data set's string fields: the longest name (and, for
// string identifiers, identifier); else the default length; else 250.
int EnumerationFieldSize(int maxNameLength, int maxIdLength, int defaultNameLength);

// Makes sure THbEnumerationItem<T> publishes IdValue and Name.
template <class T>
void RegisterEnumerationItemProperties()
{
    TClass cls = THbEnumerationItem<T>::StaticClass();
    if (cls->FindProperty(QStringLiteral("IdValue")))
        return;
    ClassRegistrar<THbEnumerationItem<T>>(false)
        .template Property<T>(QStringLiteral("IdValue"), &THbEnumerationItem<T>::IdValue, &THbEnumerationItem<T>::SetIdValue)
        .template Property<QString>(QStringLiteral("Name"), &THbEnumerationItem<T>::Name, &THbEnumerationItem<T>::SetName);
}

class THbEnumerationCollectionToDb {
public:
    // An open memory data set with one record per item, in collection order
    // (sorted by Name on request); freed again when a step fails.
    template <class T>
    static TDataSet* CreateDataSet(THbEnumerationCollection<T>* collection, TComponent* owner, bool sortByName,
                                   int defaultNameLength)
    {
        RegisterEnumerationItemProperties<T>();
        int size = EnumerationFieldSize(collection->MaxNameLength(),
                                        collection->IdValueIsString() ? collection->MaxIdValueLength() : 0,
                                        defaultNameLength);
        return Build(THbEnumerationItem<T>::StaticClass(), collection, owner, sortByName, size);
    }

private:
    static TDataSet* Build(TClass itemClass, TCollection* collection, TComponent* owner, bool sortByName, int size);
};

template <class T>
class THbDbEnumerationNames : public THbEnumerationNames<T>,
                              public virtual IHbDbEnumerationNames<T>,
                              public virtual IHbDataSetFactory {
public:
    explicit THbDbEnumerationNames(int defaultNameLength = 0, bool sortByName = false)
        : FDefaultNameLength(defaultNameLength), FSortByName(sortByName)
    {
    }
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return THbEnumerationNames<T>::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return THbEnumerationNames<T>::_AddRef(); }
    int32_t _Release() override { return THbEnumerationNames<T>::_Release(); }

    int DefaultNameLength() const { return FDefaultNameLength; }
    void SetDefaultNameLength(int v) { FDefaultNameLength = v; }
    bool SortByName() const { return FSortByName; }
    void SetSortByName(bool v) { FSortByName = v; }

    IPtr<IHbDataSetFactory> AsDataSetFactory() override { return IPtr<IHbDataSetFactory>(this); }
    TDataSet* CreateDataSet(TComponent* owner) override
    {
        return THbEnumerationCollectionToDb::CreateDataSet<T>(this->GetCollection(), owner, FSortByName,
                                                               FDefaultNameLength);
    }

private:
    int FDefaultNameLength;
    bool FSortByName;
};

void RegisterHbDataSetPersistentTypes();
