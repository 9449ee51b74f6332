/*
 * Builds the columns and group entries of a template's data-export description, saves them to
 * store nodes, reads them back and gives scripts access to them by property name. References to
 * views and mappers pass through two stages: ReadData keeps only the names, and Loaded turns them
 * into pointers once the template can look them up. Saving takes the name from the live pointer,
 * or from the pending name while there is no pointer. WriteProps, ReadProps and the script access
 * all work from the published property lists, so RegisterHbFrxDataExport has to run before them.
 */
#include "printprog/reports/components/HbFrxDataExport.h"

#include <algorithm>

// ---------------------------------------------------------------- columns

void TExportColumnItem::SetControl(TfrxView* AControl)
{
    FControl = AControl;
    // An explicit assignment outdates the name read from the template. If it stayed, Loaded could
    // replace the new control, and a column set to nullptr would be saved with the old name again.
    PendingControlName.clear();
}

void TExportColumnItem::Assign(const TPersistent* ASource)
{
    if (auto* s = dynamic_cast<const TExportColumnItem*>(ASource)) {
        AssignPublishedProperties(s, this);
        // The control and the pending name are not writable published properties, so the call
        // above does not carry them over. The copy points at the same view, which neither column
        // owns.
        FControl = s->FControl;
        PendingControlName = s->PendingControlName;
        return;
    }
    TCollectionItem::Assign(ASource);
}

// Appends the column at the end of the collection. Properties without a parameter here keep the
// defaults of a new column, for example Width -1 and UseControlStyle true.
TExportColumnItem* TExportColumnCollection::New(TfrxView* AControl, const QString& ATitle, TTableDataType ADataType,
                                                TExportColumnOptions AOptions)
{
    TExportColumnItem* c = AddColumn();
    c->SetControl(AControl);
    c->ColumnTitle = ATitle;
    c->DataType = ADataType;
    c->StartNewRow = AOptions.Contains(ecoStartNewRow);
    c->UnassignedCopyPrev = AOptions.Contains(ecoUnassignedCopyPrev);
    return c;
}

int TExportColumnCollection::RemoveByControl(TfrxView* AControl)
{
    int n = 0;
    // Running backwards keeps the indexes still to be visited valid after a Delete. With columns
    // of controls A, B, A, removing A deletes index 2, then index 0, and returns 2. A null control
    // deletes nothing, although columns without a control also hold nullptr.
    for (int i = Count() - 1; i >= 0; --i)
        if (AControl && Items(i)->Control() == AControl) {
            Delete(i);
            ++n;
        }
    return n;
}

void TfrxExportFont::Assign(const TPersistent* ASource)
{
    if (auto* s = dynamic_cast<const TfrxExportFont*>(ASource)) {
        AssignPublishedProperties(s, this);
        return;
    }
    TPersistent::Assign(ASource);
}

// ---------------------------------------------------------------- stored form

namespace {
// The choice rests on the property's name alone, and the case counts: TextColor, BackgroundColor
// and Color qualify. Any property published later with a name ending in "Color" is stored and read
// as a colour too.
bool IsColorProperty(const PropertyInfo* p)
{
    return p->Name.endsWith(QLatin1String("Color"));
}

// The value properties of an object as attributes, each only when it
// differs from a new object's.
void WriteProps(const TObject* obj, const TObject* fresh, TfrxStoreNode& node)
{
    // Read-only properties are skipped because ReadProps could not set them again; this keeps
    // ControlName out of the node. Objects are skipped because they have no attribute text.
    for (const PropertyInfo* p : obj->ClassType()->Properties()) {
        if (p->Type->Kind == tkClass || !p->Getter || !p->Setter)
            continue;
        // The same conversion serves the object and the new one, so the comparison is between
        // stored texts. Both must be of the class that owns the property. A column with Width 80
        // differs from "-1" and gets Width="80", while one left at -1 gets no attribute.
        auto textOf = [p](const TObject* o) {
            if (IsColorProperty(p))
                return frxColorToString(TColor(p->GetValue(o).ToInt()));
            if (p->Type->IsBoolean())
                return p->GetValue(o).ToBool() ? QStringLiteral("True") : QStringLiteral("False");
            return GetPropText(o, p);
        };
        const QString text = textOf(obj), def = textOf(fresh);
        if (text != def)
            node.SetAttribute(p->Name, text);
    }
}

// Sets only the properties named in the node; the others keep the value the object already has.
// That is the counterpart of WriteProps, which leaves out defaults, so a target fresh from its
// constructor ends up equal to the saved object. The names in others belong to the caller and are
// passed over.
void ReadProps(TObject* obj, const TfrxStoreNode& node, const QStringList& others)
{
    for (const auto& a : node.Attributes) {
        if (others.contains(a.first))
            continue;
        const PropertyInfo* p = obj->ClassType()->FindProperty(a.first);
        // Unknown, object and read-only names stop the load instead of being dropped, so a
        // misspelt attribute cannot be lost unnoticed at the next save.
        if (!p || p->Type->Kind == tkClass || !p->Setter)
            throw EfrxReportError(QStringLiteral("%1: unknown property %2").arg(obj->ClassName(), a.first));
        try {
            if (IsColorProperty(p))
                p->SetValue(obj, Variant(int(frxStringToColor(a.second))));
            else if (p->Type->IsBoolean())
                p->SetValue(obj, Variant(frxStringToBool(a.second)));
            else if (p->Type->Kind == tkInteger || p->Type->Kind == tkInt64) {
                bool ok = false;
                // Parsed as 64 bits and checked before narrowing: "3000000000" is a valid
                // qlonglong but exceeds 2147483647, so it is refused rather than turned into
                // another number by the cast. The same limit holds for 64-bit properties.
                const qlonglong v = a.second.toLongLong(&ok);
                if (!ok || v < INT32_MIN || v > INT32_MAX)
                    throw EfrxReportError(QStringLiteral("%1: bad value \"%2\"").arg(a.first, a.second));
                p->SetValue(obj, Variant(int(v)));
            } else
                SetPropText(obj, p, a.second);
        } catch (const EfrxReportError&) {
            // An EfrxReportError goes on unchanged; only other exceptions are wrapped below with
            // the attribute's name and value. This handler has to stay ahead of the general one to
            // keep that distinction.
            throw;
        } catch (const Exception& e) {
            throw EfrxReportError(QStringLiteral("%1: bad value \"%2\" (%3)").arg(a.first, a.second, e.Message()));
        }
    }
}
} // namespace

TfrxDataExportMapper::TfrxDataExportMapper()
    : FColumns(std::make_unique<TExportColumnCollection>(this)), FFont(std::make_unique<TfrxExportFont>())
{
}

TfrxDataExportMapper::~TfrxDataExportMapper() = default;

TExportColumnItem* TfrxDataExportMapper::FindColumnByControl(TfrxView* AControl) const
{
    // Without this test nullptr would match the first column that has no control.
    if (!AControl)
        return nullptr;
    for (int i = 0; i < FColumns->Count(); ++i) {
        TExportColumnItem* c = FColumns->Items(i);
        // Either test is enough and the order of the columns decides, so an earlier column
        // matching by name wins over a later one holding the very same pointer. Pending names do
        // not take part: ControlName is empty until the control is resolved.
        if (c->Control() == AControl ||
            (!c->ControlName().isEmpty() && c->ControlName().compare(AControl->Name, Qt::CaseInsensitive) == 0))
            return c;
    }
    return nullptr;
}

void TfrxDataExportMapper::WriteData(TfrxStoreNode& node) const
{
    if (!SheetName.isEmpty())
        node.SetAttribute(QStringLiteral("SheetName"), SheetName);
    // Default-constructed objects supply the values that need not be written. A changed default in
    // the class therefore also changes what older templates without that attribute mean.
    const TfrxExportFont freshFont;
    TfrxStoreNode& font = node.AddChild(QStringLiteral("Font"));
    WriteProps(FFont.get(), &freshFont, font);
    TfrxStoreNode& columns = node.AddChild(QStringLiteral("Columns"));
    const TExportColumnItem freshColumn;
    for (int i = 0; i < FColumns->Count(); ++i) {
        const TExportColumnItem* c = FColumns->Items(i);
        TfrxStoreNode& item = columns.AddChild(QStringLiteral("item"));
        // The live view's current name comes first, so a view renamed after loading is saved under
        // its new name. The pending name covers a mapper that is saved before Loaded has resolved
        // it.
        const QString control = c->Control() ? c->ControlName() : c->PendingControlName;
        if (!control.isEmpty())
            item.SetAttribute(QStringLiteral("Control"), control);
        WriteProps(c, &freshColumn, item);
    }
}

void TfrxDataExportMapper::ReadData(const TfrxStoreNode& node)
{
    // Checked before anything is changed, so an unknown attribute leaves the sheet name and the
    // columns as they were.
    for (const auto& a : node.Attributes)
        if (a.first != QLatin1String("SheetName"))
            throw EfrxReportError(QStringLiteral("TfrxDataExportMapper: unknown property %1").arg(a.first));
    SheetName = node.Attribute(QStringLiteral("SheetName"));
    // Reading replaces the columns instead of adding to them.
    FColumns->Clear();
    for (const TfrxStoreNode& child : node.Children) {
        if (child.Name == QLatin1String("Font")) {
            ReadProps(FFont.get(), child, {});
        } else if (child.Name == QLatin1String("Columns")) {
            for (const TfrxStoreNode& item : child.Children) {
                if (item.Name != QLatin1String("item"))
                    throw EfrxReportError(QStringLiteral("Columns: unexpected element <%1>").arg(item.Name));
                TExportColumnItem* c = FColumns->AddColumn();
                // Control is excluded because it is no published property and ReadProps would
                // raise on it. Its name is kept below for Loaded to resolve.
                ReadProps(c, item, {QStringLiteral("Control")});
                c->PendingControlName = item.Attribute(QStringLiteral("Control"));
            }
        } else {
            throw EfrxReportError(QStringLiteral("TfrxDataExportMapper: unexpected element <%1>").arg(child.Name));
        }
    }
}

// Needs the views of the template to be in place, as a name that finds no view is an error.
// Columns without a pending name are passed over, which allows columns with no control. SetControl
// clears the name, so a second call leaves resolved columns alone.
void TfrxDataExportMapper::Loaded(TfrxReportTemplate& report)
{
    for (int i = 0; i < FColumns->Count(); ++i) {
        TExportColumnItem* c = FColumns->Items(i);
        if (c->PendingControlName.isEmpty())
            continue;
        TfrxView* v = report.FindView(c->PendingControlName);
        if (!v)
            throw EfrxReportError(QStringLiteral("%1: no view \"%2\"").arg(Name, c->PendingControlName));
        c->SetControl(v);
    }
}

// Each column of the view stays in the list with its title and formats and only loses its control.
// The loop does not stop at the first match, since several columns may show one view.
void TfrxDataExportMapper::ViewRemoved(TfrxView* view)
{
    for (int i = 0; i < FColumns->Count(); ++i)
        if (FColumns->Items(i)->Control() == view)
            FColumns->Items(i)->SetControl(nullptr);
}

// ---------------------------------------------------------------- groups

void TExportGroupItem::Assign(const TPersistent* ASource)
{
    if (auto* s = dynamic_cast<const TExportGroupItem*>(ASource)) {
        // The fields are copied one by one here, unlike in the column's Assign, so a field added
        // to the class must be added here as well. The mapper is shared, not duplicated.
        Active = s->Active;
        FMapper = s->FMapper;
        SheetName = s->SheetName;
        PendingMapperName = s->PendingMapperName;
        return;
    }
    TCollectionItem::Assign(ASource);
}

// Looks at the flag alone: an active entry without a mapper counts too, so the result equals the
// length of MappersActive.
int TExportGroupCollection::CountActive() const
{
    int n = 0;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Active)
            ++n;
    return n;
}

TfrxDataExportGroup::TfrxDataExportGroup() : FExportGroups(std::make_unique<TExportGroupCollection>(this)) {}

TfrxDataExportGroup::~TfrxDataExportGroup() = default;

QString TfrxDataExportGroup::ConfigDisplayName() const
{
    return ConfigName.isEmpty() ? Name : ConfigName;
}

// The first entry with the mapper decides, whether active or not. An empty result may mean that no
// entry has the mapper or that its entry has no sheet name. Passing nullptr finds the first entry
// without a mapper.
QString TfrxDataExportGroup::GetSheetNameForMapper(const TfrxDataExportMapper* AMapper) const
{
    for (int i = 0; i < FExportGroups->Count(); ++i)
        if (FExportGroups->Items(i)->Mapper() == AMapper)
            return FExportGroups->Items(i)->SheetName;
    return QString();
}

// A mapper named by two active entries appears twice, and an entry without one gives nullptr, so
// callers must test the members before using them.
QList<TfrxDataExportMapper*> TfrxDataExportGroup::MappersActive() const
{
    QList<TfrxDataExportMapper*> out;
    for (int i = 0; i < FExportGroups->Count(); ++i)
        if (FExportGroups->Items(i)->Active)
            out << FExportGroups->Items(i)->Mapper();
    return out;
}

void TfrxDataExportGroup::WriteData(TfrxStoreNode& node) const
{
    // Written only when false, since ReadData takes a missing Active as True. The entries below
    // always write theirs.
    if (!Active)
        node.SetAttribute(QStringLiteral("Active"), QStringLiteral("False"));
    if (!ConfigName.isEmpty())
        node.SetAttribute(QStringLiteral("ConfigName"), ConfigName);
    TfrxStoreNode& groups = node.AddChild(QStringLiteral("ExportGroups"));
    for (int i = 0; i < FExportGroups->Count(); ++i) {
        const TExportGroupItem* g = FExportGroups->Items(i);
        TfrxStoreNode& item = groups.AddChild(QStringLiteral("item"));
        item.SetAttribute(QStringLiteral("Active"), g->Active ? QStringLiteral("True") : QStringLiteral("False"));
        // As with the columns, the live name wins over the pending one, so a renamed mapper is
        // saved correctly.
        const QString mapper = g->Mapper() ? g->Mapper()->Name : g->PendingMapperName;
        if (!mapper.isEmpty())
            item.SetAttribute(QStringLiteral("Mapper"), mapper);
        if (!g->SheetName.isEmpty())
            item.SetAttribute(QStringLiteral("SheetName"), g->SheetName);
    }
}

void TfrxDataExportGroup::ReadData(const TfrxStoreNode& node)
{
    for (const auto& a : node.Attributes)
        if (a.first != QLatin1String("Active") && a.first != QLatin1String("ConfigName"))
            throw EfrxReportError(QStringLiteral("TfrxDataExportGroup: unknown property %1").arg(a.first));
    Active = frxStringToBool(node.Attribute(QStringLiteral("Active"), QStringLiteral("True")));
    ConfigName = node.Attribute(QStringLiteral("ConfigName"));
    FExportGroups->Clear();
    for (const TfrxStoreNode& child : node.Children) {
        if (child.Name != QLatin1String("ExportGroups"))
            throw EfrxReportError(QStringLiteral("TfrxDataExportGroup: unexpected element <%1>").arg(child.Name));
        for (const TfrxStoreNode& item : child.Children) {
            if (item.Name != QLatin1String("item"))
                throw EfrxReportError(QStringLiteral("ExportGroups: unexpected element <%1>").arg(item.Name));
            // All the attributes of an item are checked before its entry is added, so a bad item
            // leaves no half-filled entry behind.
            for (const auto& a : item.Attributes)
                if (a.first != QLatin1String("Active") && a.first != QLatin1String("Mapper") &&
                    a.first != QLatin1String("SheetName"))
                    throw EfrxReportError(QStringLiteral("ExportGroups: unknown property %1").arg(a.first));
            TExportGroupItem* g = FExportGroups->AddEntry();
            g->Active = frxStringToBool(item.Attribute(QStringLiteral("Active"), QStringLiteral("True")));
            // Only the name is kept, because the mapper may not have been read yet; Loaded looks
            // it up.
            g->PendingMapperName = item.Attribute(QStringLiteral("Mapper"));
            g->SheetName = item.Attribute(QStringLiteral("SheetName"));
        }
    }
}

void TfrxDataExportGroup::Loaded(TfrxReportTemplate& report)
{
    for (int i = 0; i < FExportGroups->Count(); ++i) {
        TExportGroupItem* g = FExportGroups->Items(i);
        if (g->PendingMapperName.isEmpty())
            continue;
        // The cast also turns down a component of another class with that name, which is reported
        // just like a missing one.
        auto* m = dynamic_cast<TfrxDataExportMapper*>(report.FindComponent(g->PendingMapperName));
        if (!m)
            throw EfrxReportError(QStringLiteral("%1: no mapper \"%2\"").arg(Name, g->PendingMapperName));
        g->SetMapper(m);
        // SetMapper does not clear the pending name, unlike a column's SetControl. If it stayed,
        // an entry whose mapper is later removed would fall back to the old name in WriteData, and
        // the next load would fail on it.
        g->PendingMapperName.clear();
    }
}

// The entry itself stays, with its flag and sheet name, and is then saved without a Mapper
// attribute.
void TfrxDataExportGroup::ComponentRemoved(TfrxDialogComponent* component)
{
    for (int i = 0; i < FExportGroups->Count(); ++i)
        if (FExportGroups->Items(i)->Mapper() == component)
            FExportGroups->Items(i)->SetMapper(nullptr);
}

// ---------------------------------------------------------------- properties by name

namespace {
// The token goes with an object lent to a script. Columns, entries, fonts and collections have it
// from TfrxExportScriptable, mappers and groups from TfrxDialogComponent; other objects get
// nullptr.
std::shared_ptr<const void> LifeOf(const TObject* obj)
{
    if (auto* s = dynamic_cast<const TfrxExportScriptable*>(obj))
        return s->Life();
    if (auto* c = dynamic_cast<const TfrxDialogComponent*>(obj))
        return c->Life();
    return nullptr;
}
} // namespace

Variant frxDataExportGetProp(TfrxScript& script, TObject* AObject, const QString& APropName)
{
    if (!AObject)
        return Variant::Null();
    // Control is not published, so it must be answered before the lookup, which would yield Null.
    // The script receives the view's name, not an object, and a name still pending reads as Null.
    if (auto* c = dynamic_cast<TExportColumnItem*>(AObject); c && APropName.compare(QLatin1String("Control"), Qt::CaseInsensitive) == 0)
        return c->Control() ? Variant(c->ControlName()) : Variant::Null();
    const PropertyInfo* p = AObject->ClassType()->FindProperty(APropName);
    if (!p || !p->IsReadable())
        return Variant::Null();
    switch (p->Type->Kind) {
    case tkInteger:
    case tkEnumeration:
    case tkInt64:
        // Has to come before the integer conversion, so that a flag such as StartNewRow reaches
        // the script as a Boolean and not as a number.
        if (p->Type->IsBoolean())
            return Variant(p->GetValue(AObject).ToBool());
        return Variant::FromInteger(p->GetValue(AObject).ToInt64(), p->Type->Kind == tkInt64 ? varInt64 : varInteger);
    case tkFloat: return Variant(p->GetValue(AObject).ToDouble());
    case tkString:
    case tkLString:
    case tkWString:
    case tkUString:
    case tkChar:
    case tkWChar: return Variant(VarToStr(p->GetValue(AObject)));
    case tkClass: {
        // The object is lent together with its life token and stays owned by its mapper or group.
        // An unset reference, such as the Mapper of a new entry, reads as Null.
        TObject* o = p->GetObject(AObject);
        if (!o)
            return Variant::Null();
        // scripts know the sheet's font as a font
        return script.LendObject(o, LifeOf(o), dynamic_cast<TfrxExportFont*>(o) ? QStringLiteral("TFont") : o->ClassName());
    }
    case tkVariant: return p->GetValue(AObject);
    default: return Variant::Null();
    }
}

void frxDataExportSetProp(TfrxScript& script, TObject* AObject, const QString& APropName, const Variant& AValue)
{
    if (!AObject)
        return;
    // The lookups and range checks are inside the block along with the setters, so their failures
    // also get the message that names the property.
    try {
        if (auto* c = dynamic_cast<TExportColumnItem*>(AObject);
            c && APropName.compare(QLatin1String("Control"), Qt::CaseInsensitive) == 0) {
            // A clear value takes the control away. Any other value must lead to a view, so
            // without an engine every such value is an error. The empty result is told apart from
            // a failed search only by IsClear.
            TfrxView* v = script.Engine() ? script.Engine()->FindScriptView(AValue) : nullptr;
            if (!v && !AValue.IsClear())
                throw EfrxReportError(QStringLiteral("no view \"%1\"").arg(VarToStr(AValue)));
            c->SetControl(v);
            return;
        }
        const PropertyInfo* p = AObject->ClassType()->FindProperty(APropName);
        // Read-only properties are passed over as silently as unknown ones, for example
        // ControlName, whereas ReadProps raises for both.
        if (!p || !p->IsWritable())
            return;
        switch (p->Type->Kind) {
        case tkEnumeration: {
            // A Boolean becomes 0 or 1 first, so the range test serves flags and enumerations
            // alike. The test keeps out numbers that are no value of the type.
            const int v = p->Type->IsBoolean() ? int(AValue.ToBool()) : AValue.ToInt();
            if (v < p->Type->MinValue || v > p->Type->MaxValue)
                throw EfrxReportError(QStringLiteral("value %1 out of range").arg(v));
            p->SetValue(AObject, Variant(v));
            break;
        }
        case tkClass: {
            TObject* o = nullptr;
            QString cls;
            // A clear value leaves o at nullptr, which unsets the reference. Otherwise an object
            // value of the script is tried first, and then a text as a component's name, so a
            // Mapper can be given either way.
            if (!AValue.IsClear() && !script.FindObject(AValue, o, cls)) {
                // components are script values by their names too
                if (script.Engine() && AValue.IsString())
                    o = script.Engine()->Template().FindComponent(AValue.ToString());
                if (!o)
                    throw EfrxReportError(QStringLiteral("no object"));
            }
            p->SetObject(AObject, o);
            break;
        }
        default: p->SetValue(AObject, AValue); break;
        }
    } catch (const Exception& e) {
        throw EfrxReportError(QStringLiteral("Błąd ustawiania właściwości \"%1\": %2").arg(APropName, e.Message()));
    }
}

// ---------------------------------------------------------------- registration

void RegisterHbFrxDataExport()
{
    RegisterEnumType<TTableDataType>(QStringLiteral("TTableDataType"),
                                     {QStringLiteral("dtString"), QStringLiteral("dtInteger"), QStringLiteral("dtFloat"),
                                      QStringLiteral("dtDate"), QStringLiteral("dtDateTime")});
    // The names stand in the order of the enumerators: xfsBold is fsBold, xfsItalic is fsItalic
    // and so on. A change in that order must be made in both places.
    RegisterEnumType<TExportFontStyle>(QStringLiteral("TFontStyle"),
                                       {QStringLiteral("fsBold"), QStringLiteral("fsItalic"),
                                        QStringLiteral("fsUnderline"), QStringLiteral("fsStrikeOut")},
                                       QStringLiteral("TFontStyles"));
    RegisterEnumType<TExportColumnOption>(QStringLiteral("TExportColumnOption"),
                                          {QStringLiteral("ecoStartNewRow"), QStringLiteral("ecoUnassignedCopyPrev")},
                                          QStringLiteral("TExportColumnOptions"));
    // The properties are registered once per run, while the component classes further down are
    // registered at each call. This lets registration follow UnregisterHbFrxDataExport without
    // adding the properties twice.
    static bool done = false;
    if (!done) {
        done = true;
        // These names serve as attributes in templates and as property names in scripts, so
        // renaming one affects both. A writable field added here is saved and read without further
        // code. ControlName has no setter, so scripts can read it but it is not stored.
        ClassRegistrar<TExportColumnItem>(false)
            .Property<QString>(QStringLiteral("ControlName"), &TExportColumnItem::ControlName)
            .Field(QStringLiteral("DataType"), &TExportColumnItem::DataType)
            .Field(QStringLiteral("Width"), &TExportColumnItem::Width)
            .Field(QStringLiteral("UseControlStyle"), &TExportColumnItem::UseControlStyle)
            .Field(QStringLiteral("TextAttributes"), &TExportColumnItem::TextAttributes)
            .Field(QStringLiteral("TextColor"), &TExportColumnItem::TextColor)
            .Field(QStringLiteral("BackgroundColor"), &TExportColumnItem::BackgroundColor)
            .Field(QStringLiteral("DataFormat"), &TExportColumnItem::DataFormat)
            .Field(QStringLiteral("ColumnTitle"), &TExportColumnItem::ColumnTitle)
            .Field(QStringLiteral("SourceFormat"), &TExportColumnItem::SourceFormat)
            .Field(QStringLiteral("StartNewRow"), &TExportColumnItem::StartNewRow)
            .Field(QStringLiteral("UnassignedCopyPrev"), &TExportColumnItem::UnassignedCopyPrev);
        ClassRegistrar<TfrxExportFont>(false)
            .Field(QStringLiteral("Name"), &TfrxExportFont::Name)
            .Field(QStringLiteral("Size"), &TfrxExportFont::Size)
            .Field(QStringLiteral("Style"), &TfrxExportFont::Style)
            .Field(QStringLiteral("Color"), &TfrxExportFont::Color);
        // Publishing alone does not store anything for the mapper, the entries or the group: their
        // WriteData and ReadData name each attribute. A new field needs a line in both, and its
        // name in the check for unknown attributes.
        ClassRegistrar<TfrxDataExportMapper>(false)
            .Field(QStringLiteral("SheetName"), &TfrxDataExportMapper::SheetName)
            .Property<TExportColumnCollection*>(QStringLiteral("Columns"), &TfrxDataExportMapper::ColumnsPtr)
            .Property<TfrxExportFont*>(QStringLiteral("Font"), &TfrxDataExportMapper::FontPtr);
        ClassRegistrar<TExportGroupItem>(false)
            .Field(QStringLiteral("Active"), &TExportGroupItem::Active)
            .Property<TfrxDataExportMapper*>(QStringLiteral("Mapper"), &TExportGroupItem::Mapper,
                                              &TExportGroupItem::SetMapper)
            .Field(QStringLiteral("SheetName"), &TExportGroupItem::SheetName);
        ClassRegistrar<TfrxDataExportGroup>(false)
            .Field(QStringLiteral("Active"), &TfrxDataExportGroup::Active)
            .Field(QStringLiteral("ConfigName"), &TfrxDataExportGroup::ConfigName)
            .Property<TExportGroupCollection*>(QStringLiteral("ExportGroups"), &TfrxDataExportGroup::ExportGroupsPtr);
    }
    // The name is the one the component returns from ComponentClassName, and the two must stay
    // equal. Each call of the maker gives a new component, owned by the caller.
    frxRegisterComponentClass(QStringLiteral("TfrxDataExportMapper"),
                              [] { return std::make_unique<TfrxDataExportMapper>(); });
    frxRegisterComponentClass(QStringLiteral("TfrxDataExportGroup"),
                              [] { return std::make_unique<TfrxDataExportGroup>(); });
}

void UnregisterHbFrxDataExport()
{
    // Only the component classes are withdrawn. The enumeration types and published properties
    // remain, which the done flag of the registration relies on.
    frxUnregisterComponentClass(QStringLiteral("TfrxDataExportGroup"));
    frxUnregisterComponentClass(QStringLiteral("TfrxDataExportMapper"));
}
