/*
 * Describes the data-export objects to one report script and carries the script's reads, writes
 * and calls over to the live C++ objects. Property access goes through a shared getter and setter,
 * which pass the object and the property name to frxDataExportGetProp and frxDataExportSetProp.
 * Collection methods and indexed reads go to one handler per collection, which picks the action by
 * the method's upper-case name. Objects travel back to the script through lend, and controls named
 * by the script are resolved through the report engine.
 */
#include "printprog/reports/components/HbFrxDataExportFS.h"

#include "printprog/reports/components/HbFrxDataExport.h"

// The two forms count differently: an array lists option numbers from 1, an integer is the mask
// itself. So the array [3] gives 1 << 2 = 4, while the integer 3 gives 3, the same as the array
// [1, 2]. A clear value means no options.
uint64_t frxExportColumnOptionsMask(const Variant& AValue)
{
    if (AValue.IsClear())
        return 0;
    if (AValue.IsArray()) {
        uint64_t mask = 0;
        for (const Variant& e : AValue.ToArray()) {
            // A clear element becomes 0 and then falls out at the range test, which also keeps the
            // shift between 0 and 7. Elements out of range are skipped without an error.
            const int n = e.IsClear() ? 0 : e.ToInt();
            if (n >= 1 && n <= 8)
                mask |= uint64_t(1) << (n - 1);
        }
        return mask;
    }
    // Bits above the eighth are cut off, so 0x103 gives 3, in line with the eight options an array
    // can name.
    return uint64_t(AValue.ToInt64()) & 0xFF;
}

namespace {
template <class T>
T* As(const TfrxScriptInstance& i)
{
    // A null object fails the cast just like one of another class, so callers get either a usable
    // pointer or the script error.
    auto* t = dynamic_cast<T*>(i.Object);
    if (!t)
        throw EfrxReportError(QStringLiteral("Script error: no %1 object").arg(T::StaticClass()->Name()));
    return t;
}

int Index(const Variant& v, int count)
{
    // A clear index turns into -1, so it fails the range test and is reported as -1 instead of
    // picking item 0. With a count of 3, the indexes 0 to 2 pass.
    const int i = v.IsClear() ? -1 : v.ToInt();
    if (i < 0 || i >= count)
        throw EfrxReportError(QStringLiteral("List index out of bounds (%1)").arg(i));
    return i;
}
} // namespace

void TfrxDataExportRTTI::Initialize()
{
    // The handlers below outlive this call, so they capture the script pointer by value and refer
    // neither to this module nor to local variables.
    TfrxScript* script = FScript;
    auto get = [script](const TfrxScriptInstance& i, const QString&, const QString& prop) {
        return frxDataExportGetProp(*script, i.Object, prop);
    };
    auto set = [script](const TfrxScriptInstance& i, const QString&, const QString& prop, const Variant& v) {
        frxDataExportSetProp(*script, i.Object, prop, v);
    };
    // Only an object that is also a TfrxExportScriptable can be lent, because its Life() goes
    // along with it. A null pointer or any other object reaches the script as Null.
    auto lend = [script](TObject* o) -> Variant {
        auto* s = dynamic_cast<TfrxExportScriptable*>(o);
        return o && s ? script->LendObject(o, s->Life(), o->ClassName()) : Variant::Null();
    };
    // A clear value may end as nullptr, meaning no control. Any other value must find a view, so a
    // misspelt name raises an error, as does a name given while the script has no engine.
    auto view = [script](const Variant& v) -> TfrxView* {
        TfrxView* view = script->Engine() ? script->Engine()->FindScriptView(v) : nullptr;
        if (!view && !v.IsClear())
            throw EfrxReportError(QStringLiteral("Script error: no view \"%1\"").arg(VarToStr(v)));
        return view;
    };

    // Columns and Font have no setter: a script changes the object it reads from them and cannot
    // put another in its place.
    TfrxScriptClass& mapper = FScript->AddClass(QStringLiteral("TfrxDataExportMapper"), QStringLiteral("TfrxDialogComponent"));
    mapper.AddProperty(QStringLiteral("SheetName"), QStringLiteral("String"), get, set);
    mapper.AddProperty(QStringLiteral("Columns"), QStringLiteral("TExportColumnCollection"), get);
    mapper.AddProperty(QStringLiteral("Font"), QStringLiteral("TFont"), get);

    TfrxScriptClass& font = FScript->AddClass(QStringLiteral("TFont"), QStringLiteral("TPersistent"));
    // For these names i.Object is the font itself, so the shared getter and setter receive a font
    // here, not a mapper or a column.
    for (const char* name : {"Name", "Size", "Style", "Color"})
        font.AddProperty(QLatin1String(name), QString(), get, set);

    FScript->AddEnum(QStringLiteral("TTableDataType"), QStringLiteral("dtString, dtInteger, dtFloat, dtDate, dtDateTime"));
    // a set's names stand for their bits, so "ecoStartNewRow + ecoUnassignedCopyPrev" is the mask of both
    FScript->AddEnum(QStringLiteral("TExportColumnOptions"), QStringLiteral("ecoStartNewRow, ecoUnassignedCopyPrev"));
    // The values are the bits that frxExportColumnOptionsMask lets through to New. A further
    // option needs the next power of two, 4, and not the next number.
    FScript->AddConst(QStringLiteral("ecoStartNewRow"), Variant(1));
    FScript->AddConst(QStringLiteral("ecoUnassignedCopyPrev"), Variant(2));

    TfrxScriptClass& columns = FScript->AddClass(QStringLiteral("TExportColumnCollection"), QStringLiteral("TOwnedCollection"));
    // Serves the methods and the indexed read of the collection. A method declared below without a
    // branch here would quietly return Null, and the names must be compared in upper case.
    auto columnsCall = [lend, view](const TfrxScriptInstance& i, const QString&, const QString& method,
                                    const VariantArray& p) -> Variant {
        auto* c = As<TExportColumnCollection>(i);
        if (method == QLatin1String("ADD"))
            return lend(c->AddColumn());
        if (method == QLatin1String("NEW")) {
            // A clear type counts as 0. The number is tested before the cast, so New never
            // receives a TTableDataType outside dtString to dtDateTime.
            const int type = p.value(2).IsClear() ? 0 : p.value(2).ToInt();
            if (type < tdtString || type > tdtDateTime)
                throw EfrxReportError(QStringLiteral("Script error: invalid TTableDataType value %1").arg(type));
            // The control is looked up before New runs, so an unknown control raises its error
            // without leaving a half-made column behind.
            return lend(c->New(view(p.value(0)), VarToStr(p.value(1)), TTableDataType(type),
                               TExportColumnOptions::FromMask(frxExportColumnOptionsMask(p.value(3)))));
        }
        if (method == QLatin1String("CLEAR")) {
            c->Clear();
            return Variant::Null();
        }
        if (method == QLatin1String("DELETE")) {
            // Index raises the script error for a position out of range before the collection is
            // touched.
            c->Delete(Index(p.value(0), c->Count()));
            return Variant::Null();
        }
        if (method == QLatin1String("REMOVE"))
            return Variant(c->RemoveByControl(view(p.value(0))));
        // An indexed read such as Columns[0] arrives under this name, since Items is declared as
        // the default property below.
        if (method == QLatin1String("ITEMS.GET"))
            return lend(c->Items(Index(p.value(0), c->Count())));
        return Variant::Null();
    };
    columns.AddMethod(QStringLiteral("function Add: TExportColumnItem"), columnsCall);
    columns.AddMethod(QStringLiteral("function New(const AControl: TfrxView; const ATitle: String; const AData: "
                                     "TTableDataType; const AOptions: TExportColumnOptions = 0): TExportColumnItem"),
                      columnsCall);
    columns.AddMethod(QStringLiteral("procedure Clear"), columnsCall);
    columns.AddMethod(QStringLiteral("procedure Delete(const AIndex: Integer)"), columnsCall);
    columns.AddMethod(QStringLiteral("function Remove(const AControl: TfrxView): Integer"), columnsCall);
    columns.AddDefaultProperty(QStringLiteral("Items"), QStringLiteral("Integer"), QStringLiteral("TExportColumnItem"),
                               columnsCall, true);

    TfrxScriptClass& column = FScript->AddClass(QStringLiteral("TExportColumnItem"), QStringLiteral("TCollectionItem"));
    // These names have no declared type. Reading and writing them is left to the shared getter and
    // setter, which receive the column as the object.
    for (const char* name : {"Control", "DataType", "Width", "TextAttributes", "TextColor", "BackgroundColor",
                             "DataFormat", "ColumnTitle", "SourceFormat", "StartNewRow", "UnassignedCopyPrev"})
        column.AddProperty(QLatin1String(name), QString(), get, set);
    // Has no setter, so a script changes the control through Control.
    column.AddProperty(QStringLiteral("ControlName"), QStringLiteral("String"), get);

    TfrxScriptClass& group = FScript->AddClass(QStringLiteral("TfrxDataExportGroup"), QStringLiteral("TfrxDialogComponent"));
    group.AddProperty(QStringLiteral("Active"), QStringLiteral("Boolean"), get, set);
    group.AddProperty(QStringLiteral("ExportGroups"), QStringLiteral("TExportGroupCollection"), get);
    // declared for scripts, though the group keeps no such value: reads
    // Null, and what is written is dropped
    group.AddProperty(
        QStringLiteral("FilterName"), QStringLiteral("String"),
        [](const TfrxScriptInstance&, const QString&, const QString&) { return Variant::Null(); },
        [](const TfrxScriptInstance&, const QString&, const QString&, const Variant&) {});

    TfrxScriptClass& groups = FScript->AddClass(QStringLiteral("TExportGroupCollection"), QStringLiteral("TOwnedCollection"));
    // Knows only Add and the indexed read, the two members declared for this collection; any other
    // name gives Null.
    auto groupsCall = [lend](const TfrxScriptInstance& i, const QString&, const QString& method,
                             const VariantArray& p) -> Variant {
        auto* c = As<TExportGroupCollection>(i);
        if (method == QLatin1String("ADD"))
            return lend(c->AddEntry());
        if (method == QLatin1String("ITEMS.GET"))
            return lend(c->Items(Index(p.value(0), c->Count())));
        return Variant::Null();
    };
    groups.AddMethod(QStringLiteral("function Add: TExportGroupItem"), groupsCall);
    groups.AddDefaultProperty(QStringLiteral("Items"), QStringLiteral("Integer"), QStringLiteral("TExportGroupItem"),
                              groupsCall, true);

    TfrxScriptClass& entry = FScript->AddClass(QStringLiteral("TExportGroupItem"), QStringLiteral("TCollectionItem"));
    entry.AddProperty(QStringLiteral("Active"), QStringLiteral("Boolean"), get, set);
    // Unlike Columns of a mapper, this object property has a setter, so a script can assign a
    // mapper to a group entry.
    entry.AddProperty(QStringLiteral("Mapper"), QStringLiteral("TfrxDataExportMapper"), get, set);
    entry.AddProperty(QStringLiteral("SheetName"), QStringLiteral("String"), get, set);
}

void RegisterHbFrxDataExportFS()
{
    frxAddModuleClass(QStringLiteral("TfrxDataExportRTTI"), frxModuleFactory<TfrxDataExportRTTI>());
}

void UnregisterHbFrxDataExportFS()
{
    // Removal goes by name, so the text must stay the same as the one used at registration.
    frxRemoveModuleClass(QStringLiteral("TfrxDataExportRTTI"));
}
