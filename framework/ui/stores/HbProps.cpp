/*
 * Turns published properties found through RTTI into text and back, and passes that text through
 * the user's handlers. StoreObjectsProps and LoadObjectsProps share ProcessObjectsProps, which
 * points AObject and Prefix at a line's component and hands the property to StoreAnyProperty or
 * LoadAnyProperty. Those convert through GetPropertyText and SetPropertyText, where object
 * properties recurse into nested stores one level deeper. The list's objects must be filled in
 * first, for example by RefreshStoredList with fromForm true, because lines without a component
 * are dropped. References into other forms resolve through a process-wide list of roots, so those
 * roots must be registered before loading.
 */
#include "framework/ui/stores/HbProps.h"
#include "platform/rtl/Format.h"
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <memory>

namespace {

// Object properties may point back to their owners; deeper nesting is cut off.
constexpr int kMaxNestingDepth = 8;

struct RootEntry {
    TComponent* Root;
    bool IsForm;
};

QList<RootEntry>& Roots()
{
    // A function-local static is built on first use, so roots can be registered even while other
    // static objects are still being constructed.
    static QList<RootEntry> roots;
    return roots;
}

bool IsRegisteredForm(const TComponent* c)
{
    for (const RootEntry& e : Roots())
        if (e.Root == c && e.IsForm)
            return true;
    return false;
}

// Number of significant digits handed to FloatToStrF for a float type; a type outside the switch
// is treated like a double.
int FloatPrecision(TFloatType t)
{
    switch (t) {
    case TFloatType::ftSingle: return 7;
    case TFloatType::ftDouble: return 15;
    case TFloatType::ftExtended: return 18;
    case TFloatType::ftComp: return 18;
    case TFloatType::ftCurr: return 19;
    }
    return 15;
}

// Checks a number against the limits of its type before it is assigned. With limits 0 and 255, 300
// is refused; with both limits 0 the type counts as unlimited and any value passes.
bool InOrdinalRange(const TypeInfo* t, int64_t v)
{
    if (t->MaxValue <= t->MinValue)
        return true;  // no range declared
    return v >= t->MinValue && v <= t->MaxValue;
}

}  // namespace

// ---------------------------------------------------------------- TPropInfoList

TPropInfoList::TPropInfoList(const TObject* object)
{
    // A null object gives an empty list, so callers that loop over it or search it simply do
    // nothing.
    if (!object)
        return;
    for (const PropertyInfo* p : object->ClassType()->Properties())
        if (p->Type && p->Type->Kind != tkUnknown)
            FList.push_back(p);
}

const PropertyInfo* TPropInfoList::Find(const QString& name) const
{
    for (const PropertyInfo* p : FList)
        if (p->Name.compare(name, Qt::CaseInsensitive) == 0)
            return p;
    return nullptr;
}

// ---------------------------------------------------------------- THbCompList

QString THbCompList::CompName(int index) const
{
    const QString line = Get(index);
    // The last dot is the separator because the component path may itself contain dots:
    // "Frame1.Edit1.Text" gives "Frame1.Edit1". Unlike SplitStoredItem, this trims nothing and
    // returns a line without a dot whole.
    const int dot = int(line.lastIndexOf(u'.'));
    return dot < 0 ? line : line.left(dot);
}

// ---------------------------------------------------------------- TPropsStorage

TPropsStorage::~TPropsStorage() = default;

void TPropsStorage::AddRootComponent(TComponent* root, bool isForm)
{
    // Removing first keeps at most one entry per root, so adding a root again replaces its IsForm
    // flag instead of leaving two entries.
    RemoveRootComponent(root);
    Roots().append({root, isForm});
}

void TPropsStorage::RemoveRootComponent(TComponent* root)
{
    Roots().removeIf([root](const RootEntry& e) { return e.Root == root; });
}

QString TPropsStorage::ReadValue(const QString& section, const QString& item, const QString& def)
{
    return OnReadString ? OnReadString(section, item, def) : QString();
}

void TPropsStorage::WriteValue(const QString& section, const QString& item, const QString& value)
{
    if (OnWriteString)
        OnWriteString(section, item, value);
}

void TPropsStorage::EraseValues(const QString& section)
{
    if (OnEraseSection)
        OnEraseSection(section);
}

QString TPropsStorage::ItemName(const QString& propName) const
{
    return Prefix + propName;
}

// Makes the store used for sub-objects and collection items; the caller owns the result. A
// subclass that overrides ReadValue, WriteValue, EraseValues or ItemName must override this too,
// or nested values will go through the base versions.
TPropsStorage* TPropsStorage::CreateNested()
{
    return new TPropsStorage;
}

// Text form of a component reference, read back by SetComponentRef. A component owned by FOwner is
// written by its bare name, one with another owner as "Owner.Name", and null as "(null)", so that
// a null reference differs from a missing value.
QString TPropsStorage::ComponentRefText(TComponent* comp) const
{
    if (!comp)
        return QStringLiteral("(null)");
    TComponent* owner = comp->Owner();
    if (!owner || owner == FOwner)
        return comp->Name();
    QString ownerName = owner->Name();
    if (ownerName.isEmpty()) {
        // An unnamed owner is represented by its class name without the leading T, for example
        // "MainForm" for TMainForm.
        ownerName = owner->ClassName();
        if (ownerName.startsWith(u'T'))
            ownerName.remove(0, 1);
    }
    return ownerName + u'.' + comp->Name();
}

void TPropsStorage::SetComponentRef(const PropertyInfo* prop, const QString& text)
{
    // Empty text means nothing was stored, because LoadAnyProperty passes an empty default for
    // object properties; the current reference stays. Only the explicit "(null)" marker below
    // clears it without a lookup.
    if (text.isEmpty())
        return;
    if (text.compare(QLatin1String("(null)"), Qt::CaseInsensitive) == 0) {
        prop->SetObject(AObject, nullptr);
        return;
    }
    TComponent* owner = FOwner;
    QString name = text;
    // The text is split at the first dot: "DataMod.Query1" looks for Query1 in the root named
    // DataMod, while plain "Query1" is looked up in FOwner.
    const int dot = int(text.indexOf(u'.'));
    if (dot >= 0) {
        owner = FindFormOrDataModule(text.left(dot));
        name = text.mid(dot + 1);
    }
    // Reached with no owner when the named root is not registered, or when a bare name is loaded
    // outside LoadObjectsProps, where FOwner is null. The reference is then left alone.
    if (!owner)
        return;
    TComponent* comp = owner->FindComponent(name);
    // A component of the wrong class is data we cannot apply.
    if (comp && prop->Type->ClassType && !comp->InheritsFrom(prop->Type->ClassType))
        return;
    prop->SetObject(AObject, comp);
}

// Writes the properties of a sub-object into the same section, with the parent's item name as
// prefix. No separator is added: property Size of Font under prefix "Edit1_" becomes
// "Edit1_FontSize". LoadNestedProps must build its names in the same way.
void TPropsStorage::StoreNestedProps(TObject* obj, const QString& prefix)
{
    std::unique_ptr<TPropsStorage> nested(CreateNested());
    nested->AObject = obj;
    nested->Prefix = prefix;
    nested->Section = Section;
    nested->OnWriteString = OnWriteString;
    nested->OnEraseSection = OnEraseSection;
    // The owner is passed down so that component references inside sub-objects are shortened
    // against the same form as those at the top level.
    nested->FOwner = FOwner;
    nested->FDepth = FDepth + 1;
    TPropInfoList props(obj);
    for (int i = 0; i < props.Count(); ++i)
        nested->StoreAnyProperty(props.Items(i));
}

// Mirror of StoreNestedProps. It fills the existing sub-object in place and needs only the read
// handler.
void TPropsStorage::LoadNestedProps(TObject* obj, const QString& prefix)
{
    std::unique_ptr<TPropsStorage> nested(CreateNested());
    nested->AObject = obj;
    nested->Prefix = prefix;
    nested->Section = Section;
    nested->OnReadString = OnReadString;
    nested->FOwner = FOwner;
    nested->FDepth = FDepth + 1;
    TPropInfoList props(obj);
    for (int i = 0; i < props.Count(); ++i)
        nested->LoadAnyProperty(props.Items(i));
}

// Returns text only for component references; for other objects it writes the contents itself and
// returns an empty string, which makes StoreAnyProperty write nothing more.
QString TPropsStorage::StoreObject(const PropertyInfo* prop, TObject* obj)
{
    // References are handled before the depth check and never descended into: a component is
    // stored by name, not by content.
    if (prop->Type->ClassType && prop->Type->ClassType->InheritsFrom(TComponent::StaticClass()))
        return ComponentRefText(static_cast<TComponent*>(obj));
    // The top-level store has depth 0, so objects are expanded at depths 0 to 7 and skipped at 8.
    // This is what ends the recursion when objects point back at each other.
    if (!obj || FDepth >= kMaxNestingDepth)
        return QString();
    const QString sub = Section + u'.' + ItemName(prop->Name);
    if (auto* strings = dynamic_cast<THbPersistentStrings*>(obj)) {
        // The section is erased first so that lines from a longer earlier list do not linger:
        // after going from five lines to two, Item2 to Item4 would otherwise remain.
        EraseValues(sub);
        const TStringList& list = strings->Strings();
        if (list.Count() > 0) {
            WriteValue(sub, QStringLiteral("Count"), QString::number(list.Count()));
            for (int i = 0; i < list.Count(); ++i)
                WriteValue(sub, QStringLiteral("Item") + QString::number(i), list.Get(i));
        }
    } else if (auto* coll = dynamic_cast<TCollection*>(obj)) {
        // The count goes into the parent's section and the items into a section of their own, so
        // the erase that follows does not touch the count. For Columns under prefix "Grid1_" in
        // section "Main", the count is "Grid1_Columns.Count" in "Main", and the first item's Width
        // is "Item0_Width" in "Main.Grid1_Columns".
        WriteValue(Section, ItemName(prop->Name) + QStringLiteral(".Count"), QString::number(coll->Count()));
        EraseValues(sub);
        for (int i = 0; i < coll->Count(); ++i) {
            std::unique_ptr<TPropsStorage> nested(CreateNested());
            nested->AObject = coll->GetItem(i);
            nested->Prefix = QStringLiteral("Item") + QString::number(i) + u'_';
            nested->Section = sub;
            nested->OnWriteString = OnWriteString;
            nested->OnEraseSection = OnEraseSection;
            nested->FOwner = FOwner;
            nested->FDepth = FDepth + 1;
            TPropInfoList props(coll->GetItem(i));
            for (int k = 0; k < props.Count(); ++k)
                nested->StoreAnyProperty(props.Items(k));
        }
    }
    // String lists and collections get here as well, so their own published properties are stored
    // in addition to their lines or items.
    StoreNestedProps(obj, ItemName(prop->Name));
    return QString();
}

// Fills an existing object from the values StoreObject wrote. Section names, item names and the
// depth limit must match those used there, or stored values will not be found.
void TPropsStorage::LoadObject(const PropertyInfo* prop, TObject* obj)
{
    if (!obj || FDepth >= kMaxNestingDepth)
        return;
    const QString sub = Section + u'.' + ItemName(prop->Name);
    if (auto* strings = dynamic_cast<THbPersistentStrings*>(obj)) {
        int count = 0;
        if (!TryStrToInt(ReadValue(sub, QStringLiteral("Count"), QStringLiteral("0")).trimmed(), count))
            count = 0;
        // A count that is missing, unreadable, zero or negative keeps the current lines. Otherwise
        // all lines are read before the list is cleared, so an exception from the read handler
        // leaves the old lines intact.
        if (count > 0) {
            QStringList lines;
            for (int i = 0; i < count; ++i)
                lines.append(ReadValue(sub, QStringLiteral("Item") + QString::number(i), QString()));
            TStringList& list = strings->Strings();
            list.Clear();
            list.AddStrings(lines);
        }
    } else if (auto* coll = dynamic_cast<TCollection*>(obj)) {
        const int current = coll->Count();
        int count = current;
        // The current count serves as the default and as the fallback for unreadable or negative
        // text, so a collection without a stored count keeps its items.
        if (!TryStrToInt(ReadValue(Section, ItemName(prop->Name) + QStringLiteral(".Count"), QString::number(current)).trimmed(), count)
            || count < 0)
            count = current;
        coll->BeginUpdate();
        try {
            // Items are recreated only when the number differs. With equal counts the existing
            // items stay and just have their properties overwritten, so pointers to them remain
            // valid.
            if (count != current) {
                coll->Clear();
                for (int i = 0; i < count; ++i)
                    coll->Add();
            }
            for (int i = 0; i < coll->Count(); ++i) {
                std::unique_ptr<TPropsStorage> nested(CreateNested());
                nested->AObject = coll->GetItem(i);
                nested->Prefix = QStringLiteral("Item") + QString::number(i) + u'_';
                nested->Section = sub;
                nested->OnReadString = OnReadString;
                nested->FOwner = FOwner;
                nested->FDepth = FDepth + 1;
                TPropInfoList props(coll->GetItem(i));
                for (int k = 0; k < props.Count(); ++k)
                    nested->LoadAnyProperty(props.Items(k));
            }
        } catch (...) {
            // EndUpdate has to balance BeginUpdate on the failure path too; the exception then
            // travels on to LoadAnyProperty, which swallows it.
            coll->EndUpdate();
            throw;
        }
        coll->EndUpdate();
    }
    LoadNestedProps(obj, ItemName(prop->Name));
}

// Text of the current value. The storing flag matters only for object properties: with true,
// StoreObject writes as a side effect; with false, the result is empty and nothing is written,
// which lets LoadAnyProperty ask for a default safely.
QString TPropsStorage::GetPropertyText(const PropertyInfo* prop, bool storing)
{
    const TypeInfo* t = prop->Type;
    switch (t->Kind) {
    case tkInteger:
    case tkInt64:
        return QString::number(prop->GetValue(AObject).ToInt64());
    case tkChar:
    case tkWChar: {
        const QString s = prop->GetValue(AObject).ToString();
        return s.left(1);
    }
    case tkEnumeration:
        return t->EnumName(prop->GetValue(AObject).ToInt64());
    case tkFloat: {
        const TFormatSettings& fs = FormatSettings();
        QString s = FloatToStrF(prop->GetValue(AObject).ToDouble(), ffGeneral, FloatPrecision(t->FloatType), 0, fs);
        // The decimal separator is normalized to a dot, so a value written as "2,5" under one
        // locale is stored as "2.5" and can be read under another. SetPropertyText reverses this.
        return s.replace(fs.DecimalSeparator, u'.');
    }
    case tkString:
    case tkLString:
        return prop->GetValue(AObject).ToString();
    case tkSet: {
        // Sets are handled as 32 bits, matching the limit of the loop below. If elements 0 and 2
        // are named A and C, mask 5 becomes "[A,C]", and an empty set becomes "[]".
        const uint64_t mask = uint64_t(prop->GetValue(AObject).ToInt64()) & 0xFFFFFFFFu;
        QStringList names;
        const TypeInfo* et = t->ElementType;
        for (int i = 0; et && i < 32 && i < et->EnumNames.size(); ++i)
            if (mask & (uint64_t(1) << i))
                names.append(et->EnumNames[i]);
        return u'[' + names.join(u',') + u']';
    }
    case tkVariant:
        return prop->GetValue(AObject).ToString();
    case tkClass:
        return storing ? StoreObject(prop, prop->GetObject(AObject)) : QString();
    default:
        return QString();
    }
}

// Applies stored text to AObject. Numbers, characters, enumerations and floats that cannot be
// converted keep their current value, while strings, variants and sets are assigned whatever the
// text yields.
void TPropsStorage::SetPropertyText(const PropertyInfo* prop, const QString& text)
{
    const TypeInfo* t = prop->Type;
    switch (t->Kind) {
    case tkInteger:
    case tkInt64: {
        // Stored files are data: a text that is no number, or a number the
        // property's type cannot hold, keeps the current value.
        bool ok = false;
        const qlonglong v = text.toLongLong(&ok);
        if (ok && InOrdinalRange(t, v))
            prop->SetValue(AObject, Variant::FromInteger(v, varInt64));
        break;
    }
    case tkChar:
    case tkWChar:
        if (!text.isEmpty())
            prop->SetValue(AObject, Variant(text.left(1)));
        break;
    case tkEnumeration: {
        const int v = t->EnumValue(text);
        // A negative result marks an unknown name and changes nothing. Boolean types are
        // enumerations here too, but their setter is given a bool variant rather than an integer.
        if (v >= 0)
            prop->SetValue(AObject, t->IsBoolean() ? Variant(v != 0) : Variant(v));
        break;
    }
    case tkFloat: {
        const TFormatSettings& fs = FormatSettings();
        QString s = text;
        s.replace(u'.', fs.DecimalSeparator);
        double v = 0;
        if (TryStrToFloat(s, v, fs))
            prop->SetValue(AObject, Variant(v));
        break;
    }
    case tkString:
    case tkLString:
        prop->SetValue(AObject, Variant(text));
        break;
    case tkSet: {
        uint64_t mask = 0;
        const TypeInfo* et = t->ElementType;
        // Brackets, commas and spaces all separate names, so "[A, C]" and "A C" read alike.
        // Unknown names are skipped, and "[]" yields mask 0, which clears the set.
        const QStringList words = text.split(QRegularExpression(QStringLiteral("[ ,\\[\\]]")), Qt::SkipEmptyParts);
        for (const QString& w : words) {
            const int e = et ? et->EnumValue(w) : -1;
            if (e >= 0 && e < 32)
                mask |= uint64_t(1) << e;
        }
        prop->SetValue(AObject, Variant::FromInteger(int64_t(mask), varInt64));
        break;
    }
    case tkVariant:
        prop->SetValue(AObject, Variant(text));
        break;
    case tkClass:
        // For a component class the text names the component to refer to. For any other class the
        // text is ignored and the object already held by the property is filled from its own
        // stored values.
        if (prop->Type->ClassType && prop->Type->ClassType->InheritsFrom(TComponent::StaticClass()))
            SetComponentRef(prop, text);
        else
            LoadObject(prop, prop->GetObject(AObject));
        break;
    default:
        break;
    }
}

void TPropsStorage::StoreAnyProperty(const PropertyInfo* prop)
{
    if (!prop || !AObject || !prop->IsReadable())
        return;
    const TTypeKind kind = prop->Type->Kind;
    const QString text = GetPropertyText(prop, true);
    // Empty text normally means there is nothing to write. String kinds are the exception: an
    // emptied string must be written, or the older stored text would come back on the next load.
    if (text.isEmpty() && kind != tkString && kind != tkWChar && kind != tkLString)
        return;
    if (kind == tkClass && !(prop->Type->ClassType && prop->Type->ClassType->InheritsFrom(TComponent::StaticClass())))
        return;  // owned objects wrote their own values
    switch (kind) {
    case tkInteger: case tkChar: case tkEnumeration: case tkFloat: case tkString: case tkSet:
    case tkWChar: case tkLString: case tkVariant: case tkInt64: case tkClass:
        WriteValue(Section, ItemName(prop->Name), text.trimmed());
        break;
    default:
        break;
    }
}

void TPropsStorage::LoadAnyProperty(const PropertyInfo* prop)
{
    if (!prop || !AObject || !prop->IsReadable())
        return;
    try {
        const TTypeKind kind = prop->Type->Kind;
        switch (kind) {
        case tkInteger: case tkChar: case tkEnumeration: case tkFloat: case tkString: case tkSet:
        case tkWChar: case tkLString: case tkVariant: case tkInt64: case tkClass:
            break;
        default:
            return;  // kinds the store leaves alone
        }
        // Object properties may be read-only, since their contents are loaded into the existing
        // object without assigning the property.
        if (kind != tkClass && !prop->IsWritable())
            return;
        // The current value is the default for the read, so a key missing from the store normally
        // assigns the same value again. Object properties get an empty default, which
        // SetComponentRef takes as no change.
        const QString current = GetPropertyText(prop, false);
        QString text;
        if (!current.isEmpty() || kind == tkString || kind == tkLString || kind == tkWChar || kind == tkClass)
            text = ReadValue(Section, ItemName(prop->Name), current).trimmed();
        SetPropertyText(prop, text);
    } catch (...) {
        // A bad value or a failing handler leaves the property as it was.
    }
}

// Stores the named properties of AObject under the caller's Prefix and Section. Names that AObject
// does not publish are skipped, and a null AObject stores nothing.
void TPropsStorage::StoreProperties(const QStringList& names)
{
    TPropInfoList props(AObject);
    for (const QString& n : names)
        if (const PropertyInfo* p = props.Find(n))
            StoreAnyProperty(p);
}

void TPropsStorage::LoadProperties(const QStringList& names)
{
    TPropInfoList props(AObject);
    for (const QString& n : names)
        if (const PropertyInfo* p = props.Find(n))
            LoadAnyProperty(p);
}

// ---------------------------------------------------------------- stored list

bool TPropsStorage::SplitStoredItem(const QString& line, QString& compPath, QString& propName)
{
    // The text after the last dot is the property and everything before it the path, with spaces
    // trimmed around each part: " Frame1 . Edit1.Text" gives "Frame1.Edit1" and "Text". Without a
    // dot the output arguments are left untouched, so callers must check the result.
    const int dot = int(line.lastIndexOf(u'.'));
    if (dot < 0)
        return false;
    QStringList words = line.left(dot).split(u'.');
    for (QString& w : words)
        w = w.trimmed();
    compPath = words.join(u'.');
    propName = line.mid(dot + 1).trimmed();
    return !compPath.isEmpty() && !propName.isEmpty();
}

QString TPropsStorage::MakeStoredItem(const QString& compPath, const QString& propName)
{
    if (compPath.isEmpty() || propName.isEmpty())
        return QString();
    return compPath + u'.' + propName;
}

// Puts a line under another component path and keeps its property: "Edit1.Text" with "Edit2" gives
// "Edit2.Text". A malformed line or an empty new path gives an empty string.
QString TPropsStorage::RenameStoredItem(const QString& line, const QString& newCompPath)
{
    QString path, prop;
    if (!SplitStoredItem(line, path, prop))
        return QString();
    return MakeStoredItem(newCompPath, prop);
}

// Descends one ownership level per name, starting below root; the root's own name is not part of
// the path. A name that is not found ends the search with nullptr.
TComponent* TPropsStorage::FindComponentByPath(const QString& path, TComponent* root)
{
    TComponent* c = root;
    for (const QString& name : path.split(u'.')) {
        if (!c)
            return nullptr;
        c = c->FindComponent(name.trimmed());
    }
    return c;
}

TComponent* TPropsStorage::FindFormOrDataModule(const QString& name)
{
    // Forms are searched in a first pass and data modules in a second, so a form wins when both
    // have the same name, whatever the order of registration.
    for (bool forms : {true, false})
        for (const RootEntry& e : Roots())
            if (e.IsForm == forms && e.Root->Name().compare(name, Qt::CaseInsensitive) == 0)
                return e.Root;
    return nullptr;
}

// Brings lines and objects back in step. With fromForm true the lines lead and the component
// pointers are looked up; with false the components lead and the lines are rewritten, which picks
// up renamed components. Lines that cannot be matched are deleted in both modes.
void TPropsStorage::RefreshStoredList(TComponent* root, THbCompList* list, bool fromForm)
{
    QString path, prop;
    // Runs backwards so that deleting a line does not shift the ones still to be visited.
    for (int i = list->Count() - 1; i >= 0; --i) {
        if (!SplitStoredItem(list->Get(i), path, prop)) {
            list->Delete(i);
            continue;
        }
        if (fromForm) {
            TComponent* c = FindComponentByPath(path, root);
            if (!c)
                list->Delete(i);
            else
                list->PutObject(i, c);
        } else {
            // The cast inspects the object itself, so components in the list must still be alive
            // when this mode runs.
            auto* c = dynamic_cast<TComponent*>(list->GetObject(i));
            if (!c) {
                list->Delete(i);
                continue;
            }
            QString newPath = c->Name();
            // Builds the path from the component upwards, stopping at root or at any registered
            // form. An Edit1 owned by Frame1, itself owned by root, gives "Frame1.Edit1", which
            // FindComponentByPath can follow down again.
            for (TComponent* o = c->Owner(); o && o != root && !IsRegisteredForm(o); o = o->Owner())
                newPath = o->Name() + u'.' + newPath;
            list->Put(i, MakeStoredItem(newPath, prop));
        }
    }
}

void TPropsStorage::ProcessObjectsProps(TComponent* owner, THbCompList* list, bool storing)
{
    RefreshStoredList(owner, list, false);
    // Lines naming the same path share one property list, so a component with many stored
    // properties has its class scanned once.
    QMap<QString, std::shared_ptr<TPropInfoList>> paths;  // key: case-folded path
    QString path, prop;
    for (int i = 0; i < list->Count(); ++i)
        if (SplitStoredItem(list->Get(i), path, prop) && !paths.contains(path.toCaseFolded()))
            paths.insert(path.toCaseFolded(), std::make_shared<TPropInfoList>(list->GetObject(i)));
    FOwner = owner;
    // Resets FOwner on every way out, exceptions from handlers included, so the store does not
    // keep a pointer to a form that may be destroyed later.
    struct Clear {
        TComponent*& o;
        ~Clear() { o = nullptr; }
    } clear{FOwner};
    for (int i = 0; i < list->Count(); ++i) {
        if (!SplitStoredItem(list->Get(i), path, prop))
            continue;
        AObject = list->GetObject(i);
        Prefix = path;
        auto it = paths.constFind(path.toCaseFolded());
        if (it == paths.constEnd())
            continue;
        // The underscore separates path and property in the item name: line "Frame1.Edit1.Text" is
        // stored as "Frame1.Edit1_Text". Changing it would make values stored earlier unreachable.
        Prefix += u'_';
        const PropertyInfo* p = it.value()->Find(prop);
        // A property the class does not publish is skipped, and the rest of the list is still
        // processed.
        if (!p)
            continue;
        if (storing)
            StoreAnyProperty(p);
        else
            LoadAnyProperty(p);
    }
}

void TPropsStorage::StoreObjectsProps(TComponent* owner, THbCompList* list)
{
    ProcessObjectsProps(owner, list, true);
}

void TPropsStorage::LoadObjectsProps(TComponent* owner, THbCompList* list)
{
    ProcessObjectsProps(owner, list, false);
}
