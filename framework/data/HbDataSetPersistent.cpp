/*
 * Moves property values between objects and data set records using runtime type information, and
 * builds data sets whose fields mirror a class. Nested objects are flattened: an inner property's
 * name is its outer property's name, a separator and its own name, which a mapping list may then
 * replace with a field name. The preparing walk goes over classes to define fields, while the
 * writer and reader walk live objects and skip properties for which the data set has no field.
 * Both sides must therefore use the same separator and mapping. Collections are handled by running
 * the object writer or reader once per item or row.
 */
#include "framework/data/HbDataSetPersistent.h"
#include "framework/HbCoreUtils.h"
#include "platform/db/MemTable.h"
#include <QLocale>

namespace {

// Indexed by the numeric value of TTypeKind, so the order must match the enum and the last entry
// must stay tkProcedure, the upper bound tested in TypeKindName.
const char* const TypeKindNames[] = {"tkUnknown", "tkInteger", "tkChar",   "tkEnumeration", "tkFloat",   "tkString",
                                     "tkSet",     "tkClass",   "tkMethod", "tkWChar",       "tkLString", "tkWString",
                                     "tkVariant", "tkArray",   "tkRecord", "tkInterface",   "tkInt64",   "tkDynArray",
                                     "tkUString", "tkClassRef", "tkPointer", "tkProcedure"};

QString TypeKindName(TTypeKind k)
{
    int i = int(k);
    // A kind outside the table is shown as its number, so building an error message cannot read
    // past the array.
    return i >= 0 && i <= int(tkProcedure) ? QString::fromLatin1(TypeKindNames[i]) : QString::number(i);
}

// The field type a property kind gets; ftUnknown: no field.
TFieldType FieldTypeOf(const TypeInfo* t)
{
    // The choice must agree with PropertyGet and PropertySet, which convert the values later.
    // Kinds that end in ftUnknown get no field, so the object walks normally pass over them
    // instead of reaching the exception in PropertyGet.
    switch (t->Kind) {
    case tkInteger: return ftInteger;
    case tkInt64: return ftLargeint;
    case tkFloat:
        // Dates share the tkFloat kind with ordinary numbers, so the type's name is all that tells
        // them apart here.
        if (t->Name == QLatin1String("TDateTime")) return ftDateTime;
        if (t->Name == QLatin1String("TDate")) return ftDate;
        return ftFloat;
    // Enumerations, booleans included, are prepared as ordinals. Names are stored only when the
    // data set was given a string field by other means.
    case tkEnumeration: return ftInteger;
    case tkSet: return ftString;
    case tkChar: case tkString: case tkLString: return ftString;
    case tkWChar: case tkWString: case tkUString: return ftWideString;
    case tkVariant: return ftVariant;
    default: return ftUnknown;
    }
}

const PropertyInfo* RequireProp(TObject* instance, const QString& name)
{
    const PropertyInfo* p = instance->ClassType()->FindProperty(name);
    // Failing here lets PropertyGet and PropertySet use the result without a null test.
    if (!p)
        throw EPropertyError(QStringLiteral("Unknown property: '%1'").arg(name));
    return p;
}

bool IsOrdinalField(TFieldType t) { return t == ftSmallint || t == ftInteger || t == ftWord || t == ftLargeint; }

} // namespace

// Copies one property into the field. The property's kind selects the accessor; for enumerations
// the field's type matters too. A kind with no conversion throws, whereas PropertySet ignores it.
void PropertyGet(TObject* instance, const QString& propName, TField* field)
{
    const PropertyInfo* p = RequireProp(instance, propName);
    const TypeInfo* t = p->Type;
    switch (t->Kind) {
    case tkInteger:
        field->SetAsInteger(int(p->GetValue(instance).ToInt64()));
        return;
    case tkInt64:
        // the whole 64 bits: no pass through a 32-bit accessor
        field->SetAsLargeInt(p->GetValue(instance).ToInt64());
        return;
    case tkFloat:
        field->SetAsFloat(p->GetValue(instance).ToDouble());
        return;
    case tkEnumeration: {
        Variant value = p->GetValue(instance);
        // Booleans are read through ToBool and normalised to 0 or 1, so the name lookup below gets
        // a valid ordinal whatever number represents true.
        int64_t ord = t->IsBoolean() ? (value.ToBool() ? 1 : 0) : value.ToInt64();
        // The field type decides the form: a string field gets the enumeration name, an ordinal
        // field the number, and another type, such as a boolean or variant field, the raw value.
        if (field->DataType() == ftString || field->DataType() == ftWideString)
            field->SetAsString(t->EnumName(ord));
        else if (IsOrdinalField(field->DataType()))
            field->SetAsInteger(t->EnumValue(t->EnumName(ord)));
        else
            field->SetValue(t->IsBoolean() ? Variant(ord != 0) : Variant(int(ord)));
        return;
    }
    case tkSet:
        field->SetAsString(SetToString(t, uint64_t(p->GetValue(instance).ToInt64()), false));
        return;
    case tkChar: case tkString: case tkLString: case tkWChar: case tkWString: case tkUString:
        field->SetAsString(p->GetValue(instance).ToString());
        return;
    case tkVariant:
        field->SetValue(p->GetValue(instance));
        return;
    default:
        throw Exception(QStringLiteral("Funkcja nie obsługuje typu: %s dla własności: %s"), {TypeKindName(t->Kind), propName});
    }
}

// Copies the field into one property, the reverse of PropertyGet. Read-only properties and kinds
// without a conversion are left unchanged without an error; an unknown property name still throws.
void PropertySet(TObject* instance, const QString& propName, TField* field)
{
    const PropertyInfo* p = RequireProp(instance, propName);
    if (!p->Setter)
        return;
    const TypeInfo* t = p->Type;
    switch (t->Kind) {
    case tkInteger:
        p->SetValue(instance, Variant(field->AsInteger()));
        return;
    case tkInt64:
        p->SetValue(instance, Variant::FromInteger(field->AsLargeInt(), varInt64));
        return;
    case tkFloat:
        p->SetValue(instance, Variant(field->AsFloat()));
        return;
    case tkEnumeration:
        if (field->DataType() == ftString || field->DataType() == ftWideString || IsOrdinalField(field->DataType())) {
            // An ordinal is first turned into its name, so numbers and text share one assignment
            // path through SetEnumProp.
            QString name = IsOrdinalField(field->DataType()) ? t->EnumName(field->AsInteger()) : field->AsString();
            SetEnumProp(instance, p, name);
        } else {
            p->SetValue(instance, field->Value());
        }
        return;
    case tkSet:
        // Expects the text form that PropertyGet writes for sets; the parsed bit mask is passed on
        // as a 64-bit integer.
        p->SetValue(instance, Variant::FromInteger(int64_t(StringToSet(t, field->AsString())), varInt64));
        return;
    case tkChar: case tkString: case tkLString: case tkWChar: case tkWString: case tkUString:
        p->SetValue(instance, Variant(field->AsString()));
        return;
    case tkVariant:
        p->SetValue(instance, field->Value());
        return;
    default:
        return;
    }
}

// Looks the path up in lines of the form path=field, ignoring case; the first match wins. With
// "Address.City=CITY", the path "address.city" gives "CITY". Without a match or a mapping, the
// path itself is the field name.
QString MappedFieldName(const QString& path, const QStringList* mapping)
{
    if (mapping)
        for (const QString& line : *mapping) {
            int eq = int(line.indexOf(QLatin1Char('=')));
            // Requiring a position above zero skips lines with no equals sign and lines with
            // nothing before it. Only the first sign splits, so "A=B=C" maps A to "B=C".
            if (eq > 0 && line.left(eq).compare(path, Qt::CaseInsensitive) == 0)
                return line.mid(eq + 1);
        }
    return path;
}

// ---------------------------------------------------------------- preparing fields

void THbDataSetForClassPrepare::Walk(TClass cls, const QString& prefix, QSet<QString>& used, QList<TClass>& path)
{
    // Holds the classes from the root down to the current one. It stops endless recursion when a
    // class refers back to itself, yet lets two sibling properties of the same class both be
    // expanded, because the entry is removed on the way out.
    path.append(cls);
    QLocale locale;
    for (const PropertyInfo* p : cls->Properties()) {
        if (!p->Type)
            continue;
        if (p->Type->Kind == tkClass) {
            TClass inner = p->Type->ClassType;
            if (inner && !path.contains(inner))
                Walk(inner, prefix + p->Name + Separator, used, path);
            continue;
        }
        QString fullPath = prefix + p->Name;
        // The set holds lower-case full paths and mapped names, so a property is skipped when its
        // path repeats an earlier one or equals a field name already given out by the mapping.
        if (used.contains(locale.toLower(fullPath)))
            continue;
        TFieldType type = FieldTypeOf(p->Type);
        if (type == ftUnknown)
            continue;
        QString fieldName = MappedFieldName(fullPath, Mapping);
        int size = 0;
        if (type == ftString || type == ftWideString) {
            auto* ml = p->FindAttribute<MaxLengthInfoAttribute>();
            size = ml ? ml->MaxLength() : DefaultStringFieldSize;
            // A negative length means unlimited text and turns the field into a memo of size 0.
            // For example, a wide string with a maximum of -1 becomes ftWideMemo, while one with
            // 40 stays ftWideString of size 40.
            if (size < 0) {
                type = type == ftWideString ? ftWideMemo : ftMemo;
                size = 0;
            }
        }
        DataSet->FieldDefs().Add(fieldName, type, size);
        used.insert(locale.toLower(fieldName));
        used.insert(locale.toLower(fullPath));
    }
    path.removeLast();
}

void THbDataSetForClassPrepare::Execute()
{
    if (!DataSet || !SourceClass)
        return;
    QSet<QString> used;
    QList<TClass> path;
    Walk(SourceClass, QString(), used, path);
}

void THbDataSetForClassPrepare::Execute(TDataSet* dataSet, TClass cls, const QStringList* mapping)
{
    THbDataSetForClassPrepare p;
    p.DataSet = dataSet;
    p.SourceClass = cls;
    p.Mapping = mapping;
    p.Execute();
}

THbDataSetForClassCreate::~THbDataSetForClassCreate()
{
    if (FPreparatorOwn)
        delete FPreparator;
}

// Creates the preparator on first use and owns it. One handed in through SetPreparator stays the
// caller's property and must outlive its use here.
THbDataSetForClassPrepare* THbDataSetForClassCreate::Preparator()
{
    if (!FPreparator) {
        FPreparator = new THbDataSetForClassPrepare;
        FPreparatorOwn = true;
    }
    return FPreparator;
}

void THbDataSetForClassCreate::SetPreparator(THbDataSetForClassPrepare* value)
{
    // Returning early matters when the current preparator is passed back in: going on would delete
    // an owned object and then store the dangling pointer.
    if (value == FPreparator)
        return;
    if (FPreparatorOwn)
        delete FPreparator;
    FPreparator = value;
    FPreparatorOwn = false;
}

// Returns a data set with its field definitions filled in but not yet opened; the caller opens it,
// as Build does. SourceClass must be set on the preparator first, otherwise no fields are defined.
TDataSet* THbDataSetForClassCreate::Execute()
{
    // A creator set beforehand is kept; the registered service is looked up only as the default,
    // and is then remembered for later calls.
    if (!DataSetCreator)
        DataSetCreator = ServiceLocator::GetService<IHbDefaultMemoryDataSet>();
    TDataSet* ds = DataSetCreator->CreateDataSet(DataSetOwner);
    try {
        Preparator()->DataSet = ds;
        Preparator()->Execute();
    } catch (...) {
        delete ds;
        throw;
    }
    return ds;
}

TDataSet* THbDataSetForClassCreate::Execute(TComponent* owner, TClass cls, const IPtr<IHbDefaultMemoryDataSet>& creator)
{
    THbDataSetForClassCreate c;
    c.DataSetCreator = creator;
    c.DataSetOwner = owner;
    c.Preparator()->SourceClass = cls;
    return c.Execute();
}

// ---------------------------------------------------------------- objects

namespace {

// Calls visit with the object that directly holds the property, the property and its full prefixed
// name. Inner objects are entered rather than visited, and null ones are skipped, so their fields
// keep whatever they held.
template <class Visit>
void WalkObject(TObject* object, const QString& prefix, const QString& separator, QList<TObject*>& path, Visit visit)
{
    path.append(object);
    for (const PropertyInfo* p : object->ClassType()->Properties()) {
        if (!p->Type)
            continue;
        if (p->Type->Kind == tkClass) {
            TObject* inner = p->ObjectGetter ? p->GetObject(object) : nullptr;
            // The guard compares instances, not classes as Walk does. A parent link back to an
            // object on the current path is cut, while a different object of the same class is
            // still entered.
            if (inner && !path.contains(inner))
                WalkObject(inner, prefix + p->Name + separator, separator, path, visit);
            continue;
        }
        visit(object, p, prefix + p->Name);
    }
    path.removeLast();
}

} // namespace

void THbObjectToDataSetWriter::Execute()
{
    if (!SourceObject || !DataSet)
        return;
    QList<TObject*> path;
    WalkObject(SourceObject, QString(), Separator, path, [this](TObject* o, const PropertyInfo* p, const QString& full) {
        // The lookup uses the full mapped name, but the value is read from the inner object by its
        // short name.
        if (TField* f = DataSet->FindField(MappedFieldName(full, Mapping)))
            PropertyGet(o, p->Name, f);
    });
}

// Adds one record for SourceObject. If copying or posting throws, the pending record is cancelled
// so the data set is not left in insert mode, and the exception goes on to the caller.
void THbObjectToDataSetWriter::ExecuteAppendAndPost()
{
    DataSet->Append();
    try {
        Execute();
        DataSet->Post();
    } catch (...) {
        DataSet->Cancel();
        throw;
    }
}

void THbObjectToDataSetWriter::Execute(TObject* source, TDataSet* dataSet, const QStringList* mapping,
                                       const QString& separator)
{
    THbObjectToDataSetWriter w;
    w.SourceObject = source;
    w.DataSet = dataSet;
    w.Mapping = mapping;
    w.Separator = separator;
    w.Execute();
}

// Overwrites the current record, so the data set must already be positioned on the wanted row. A
// failure cancels the edit and is rethrown.
void THbObjectToDataSetWriter::ExecuteEditAndPost(TObject* source, TDataSet* dataSet, const QStringList* mapping,
                                                  const QString& separator)
{
    dataSet->Edit();
    try {
        Execute(source, dataSet, mapping, separator);
        dataSet->Post();
    } catch (...) {
        dataSet->Cancel();
        throw;
    }
}

void THbObjectFromDataSetReader::Execute()
{
    if (!DestObject || !DataSet)
        return;
    QList<TObject*> path;
    WalkObject(DestObject, QString(), Separator, path, [this](TObject* o, const PropertyInfo* p, const QString& full) {
        // Read-only properties are dropped before the field lookup. Nested objects are filled in
        // place, never created, so an inner object that is null stays null and its columns are
        // ignored.
        if (!p->Setter)
            return;
        if (TField* f = DataSet->FindField(MappedFieldName(full, Mapping)))
            PropertySet(o, p->Name, f);
    });
}

void THbObjectFromDataSetReader::Execute(TDataSet* dataSet, TObject* dest, const QStringList* mapping,
                                         const QString& separator)
{
    THbObjectFromDataSetReader r;
    r.DataSet = dataSet;
    r.DestObject = dest;
    r.Mapping = mapping;
    r.Separator = separator;
    r.Execute();
}

// ---------------------------------------------------------------- collections

void THbCollectionReaderFromDataSet::Execute(bool clear)
{
    if (!Collection || !DataSet)
        return;
    // Without clearing, the rows are added after the existing items.
    if (clear)
        Collection->Clear();
    THbObjectFromDataSetReader reader;
    reader.DataSet = DataSet;
    // The reader keeps a pointer to this object's own list, so the mapping is not copied for every
    // row.
    reader.Mapping = &FieldsMapping;
    for (const TDataSetItem& row : DataSetRows(DataSet)) {
        (void)row;
        reader.DestObject = Collection->Add();
        reader.Execute();
    }
}

void THbCollectionReaderFromDataSet::Execute(TDataSet* dataSet, TCollection* dest, bool clear, const QStringList& mapping)
{
    THbCollectionReaderFromDataSet r;
    r.DataSet = dataSet;
    r.Collection = dest;
    r.FieldsMapping = mapping;
    r.Execute(clear);
}

void THbCollectionWriterToDataSet::SetFieldsMappingText(const QString& v)
{
    QString text = v;
    // Line ends are unified first, since a leftover carriage return would become part of the field
    // name and the lookup would fail. "A=X\r\nB=Y" gives the entries "A=X" and "B=Y".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    FFieldsMapping = text.isEmpty() ? QStringList() : text.split(u'\n');
}

// Both Collection and DataSet must be set, and the data set open. Records are posted one at a
// time, so if an item fails, those before it remain.
void THbCollectionWriterToDataSet::Execute()
{
    if (FClearDataSet)
        DataSetDeleteRows(DataSet, QString());
    THbObjectToDataSetWriter writer;
    writer.DataSet = DataSet;
    writer.Mapping = &FFieldsMapping;
    for (int i = 0; i < Collection->Count(); ++i) {
        writer.SourceObject = Collection->GetItem(i);
        writer.ExecuteAppendAndPost();
    }
}

void THbCollectionWriterToDataSet::Execute(TCollection* source, TDataSet* dataSet, bool clearDataSet,
                                           const QStringList& mapping)
{
    THbCollectionWriterToDataSet w;
    w.Collection = source;
    w.DataSet = dataSet;
    w.FClearDataSet = clearDataSet;
    w.FFieldsMapping = mapping;
    w.Execute();
}

// ---------------------------------------------------------------- enumerations

int EnumerationFieldSize(int maxNameLength, int maxIdLength, int defaultNameLength)
{
    // The longer of the two lengths wins, with fallbacks for values that are not positive: (12,
    // 30, 50) gives 30, (0, 0, 50) gives 50, and (0, 0, 0) gives HbDefaultStringFieldSize.
    int size = std::max(maxNameLength, maxIdLength);
    if (size <= 0)
        size = defaultNameLength;
    if (size <= 0)
        size = HbDefaultStringFieldSize;
    return size;
}

// Returns an open data set with one row per collection item. The size applies to string properties
// without their own maximum length attribute.
TDataSet* THbEnumerationCollectionToDb::Build(TClass itemClass, TCollection* collection, TComponent* owner,
                                               bool sortByName, int size)
{
    THbDataSetForClassCreate create;
    create.DataSetOwner = owner;
    create.Preparator()->SourceClass = itemClass;
    create.Preparator()->DefaultStringFieldSize = size;
    TDataSet* ds = create.Execute();
    try {
        // A memory table has to be built from the field definitions, whereas other data sets are
        // simply opened. Either must come after the fields are prepared and before rows are
        // written.
        if (auto* mem = dynamic_cast<TMemTable*>(ds))
            mem->CreateDataSet();
        else
            ds->Open();
        THbCollectionWriterToDataSet::Execute(collection, ds, true);
        if (sortByName)
            GetDataSetLocalSortAdapter(ds)->SetIndexFieldNames(QStringLiteral("Name"));
        // Writing leaves the cursor on the last appended row, so it is moved back once any sorting
        // is in place.
        ds->First();
    } catch (...) {
        delete ds;
        throw;
    }
    return ds;
}

void RegisterHbDataSetPersistentTypes()
{
    // Makes repeated calls harmless: the properties are registered once per process.
    static bool done = false;
    if (done)
        return;
    done = true;
    ClassRegistrar<THbCollectionWriterToDataSet>()
        .Property<bool>(QStringLiteral("ClearDataSet"), &THbCollectionWriterToDataSet::ClearDataSet,
                        &THbCollectionWriterToDataSet::SetClearDataSet)
        .Property<QString>(QStringLiteral("FieldsMapping"), &THbCollectionWriterToDataSet::FieldsMappingText,
                           &THbCollectionWriterToDataSet::SetFieldsMappingText);
}
