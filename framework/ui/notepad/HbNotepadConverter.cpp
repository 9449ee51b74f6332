/*
 * Loads a notepad by trying each name in the stream first as a dotted path of published properties
 * and, where that leads nowhere, through DefineProperties, which hands the reader to the shared
 * converter. Old font settings take a longer way: the map gives them a three-part GridOptions
 * name, ConvertProperty recognises it and ApplyFontValue changes one part of the font. The
 * converter's FReader is set just for the length of such a call. Registration must come before
 * loading, since it publishes the properties and makes the converter.
 */
#include "framework/ui/notepad/HbNotepadConverter.h"
#include "framework/ui/notepad/HbNotepad.h"
#include "platform/rtti/Filer.h"
#include "platform/rtti/Rtti.h"
#include <QDebug>

namespace {
// Hands out the pointer itself by reference, so registration can fill it and unregistration can
// swap it for null.
THbNotepadPropertyConverter*& TheConverter()
{
    static THbNotepadPropertyConverter* converter = nullptr;
    return converter;
}


// A grid option's font and the setter that marks it as set locally.
struct TFontPlace {
    // The getter returns a copy, so a changed font takes effect through the setter alone.
    QFont (THbNotepadGridOptions::*get)() const;
    void (THbNotepadGridOptions::*set)(const QFont&);
};

// Changes one part of a font. Each branch takes exactly one value from the reader, also when the
// setting is refused, so the next property name is read from the right place.
void ApplyFontValue(TReader& r, THbNotepadGridOptions* options, const TFontPlace& place, const QString& item,
                    const QString& oldName)
{
    // Name, Height and Style arrive as separate properties; starting from the current font keeps
    // what the earlier ones set.
    QFont font = (options->*place.get)();
    if (item.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
        font.setFamily(r.ReadString());
    else if (item.compare(QLatin1String("Height"), Qt::CaseInsensitive) == 0) {
        // a negative height is the characters' height in pixels, a positive one the cell's
        const int64_t h = r.ReadInteger();
        // The value is already consumed here, so returning leaves the font as it was and the
        // stream in step. For example -13 passes and becomes 13 pixels, while 0 and 1001 are
        // logged and dropped.
        if (h == 0 || h < -1000 || h > 1000) {
            qWarning().noquote() << QStringLiteral("Pominięto własność %1: wysokość %2 poza zakresem.").arg(oldName).arg(h);
            return;
        }
        font.setPixelSize(int(h < 0 ? -h : h));
    } else if (item.compare(QLatin1String("Style"), Qt::CaseInsensitive) == 0) {
        // All four flags are written, so a style missing from the text is switched off: a text
        // with just fsBold gives bold and clears italic, underline and strikeout.
        const QString style = r.ReadString();
        font.setBold(style.contains(QLatin1String("fsBold"), Qt::CaseInsensitive));
        font.setItalic(style.contains(QLatin1String("fsItalic"), Qt::CaseInsensitive));
        font.setUnderline(style.contains(QLatin1String("fsUnderline"), Qt::CaseInsensitive));
        font.setStrikeOut(style.contains(QLatin1String("fsStrikeOut"), Qt::CaseInsensitive));
    } else {
        // Charset and Color: the grid options' fonts have no such setting
        LogSkippedProperty(oldName, QStringLiteral("GridOptions.") + item);
        // The value still has to be taken from the stream, or it would be read as the next
        // property name.
        r.SkipValue();
        return;
    }
    (options->*place.set)(font);
}
} // namespace

THbNotepadPropertyConverter::THbNotepadPropertyConverter()
{
    // Old name on the left, new place on the right.
    const QList<QPair<const char*, const char*>> map = {
        {"DeleteSQL.Strings", "DataOptions.SQLDelete.Strings"},
        {"InsertSQL.Strings", "DataOptions.SQLInsert.Strings"},
        {"UpdateSQL.Strings", "DataOptions.SQLUpdate.Strings"},
        {"SelectSQL.Strings", "DataOptions.SQL.Strings"},
        {"WhereClause", "DataOptions.SQLWhereBrowse"},
        {"WhereModal", "DataOptions.SQLWhereSelect"},
        {"Tabela", "DataOptions.SQLTableName"},
        {"MainTableAlias", "DataOptions.SQLTableAlias"},
        {"FilterControlClass", "FilterOptionsClassName"},
    };
    for (const auto& [from, to] : map)
        AddMap(QString::fromLatin1(from), QString::fromLatin1(to));
    // Adds ten names, such as FontTitle.Height to GridOptions.FontTitle.Height. The three-part
    // result is what ConvertProperty looks for.
    for (const char* font : {"FontTable", "FontTitle"})
        for (const char* item : {"Charset", "Color", "Height", "Name", "Style"}) {
            const QString name = QStringLiteral("%1.%2").arg(QLatin1String(font), QLatin1String(item));
            AddMap(name, QStringLiteral("GridOptions.") + name);
        }
}

// Takes over the mapped font names by giving the reader a handler for them; for other names it
// returns with handled and destName untouched.
void THbNotepadPropertyConverter::ConvertProperty(TPersistent* instance, const QString& propName, bool& handled,
                                                  QString& destName)
{
    auto* notepad = dynamic_cast<THbNotepad*>(instance);
    const QStringList path = destName.split(QLatin1Char('.'));
    // FReader is null unless THbNotepad::DefineProperties is running, and without a reader there
    // is nothing to attach the handler to.
    if (!notepad || !FReader || path.size() != 3 || path[0] != QLatin1String("GridOptions"))
        return;
    // The constructor maps just two fonts into GridOptions, so whatever is not FontTable is taken
    // as FontTitle.
    const TFontPlace place = path[1] == QLatin1String("FontTable")
                                 ? TFontPlace{&THbNotepadGridOptions::FontTable, &THbNotepadGridOptions::SetFontTable}
                                 : TFontPlace{&THbNotepadGridOptions::FontTitle, &THbNotepadGridOptions::SetFontTitle};
    handled = true;
    THbNotepadGridOptions* options = notepad->GridOptions();
    const QString item = path[2];
    // Registered under the old name, because that is the one standing in the stream. The lambda
    // captures by value, so it keeps its own copies of the names and of the setter pair.
    FReader->DefineProperty(
        propName, [=](TReader& r) { ApplyFontValue(r, options, place, item, propName); }, nullptr, false);
}

THbNotepadPropertyConverter* NotepadPropertyConverter()
{
    return TheConverter();
}

void THbNotepad::DefineProperties(TFiler& filer)
{
    // Inherited definitions come first; the converter then gets its turn, but just when reading
    // and while it is registered.
    TCustomNotatnik::DefineProperties(filer);
    auto* reader = dynamic_cast<TReader*>(&filer);
    THbNotepadPropertyConverter* converter = TheConverter();
    if (!reader || !converter)
        return;
    // The previous reader is kept and put back, so a definition read inside another one does not
    // leave the outer call without its reader.
    TReader* outer = std::exchange(converter->FReader, reader);
    try {
        converter->Read(this, *reader, this);
    } catch (...) {
        // Without this the shared converter would keep pointing at a reader that may be a local of
        // the function being unwound.
        converter->FReader = outer;
        throw;
    }
    converter->FReader = outer;
}

namespace {
// The published property a dotted name leads to, with its object; false
// when a segment is missing or not an object.
bool ResolvePath(TObject* root, const QString& path, TObject*& target, const PropertyInfo*& prop)
{
    // For "GridOptions.ShowRecNo" the loop runs once, to fetch the GridOptions object, and the
    // last segment is then looked up on that object. A name without dots skips the loop and is
    // looked up on the root.
    const QStringList segments = path.split(QLatin1Char('.'));
    target = root;
    for (int i = 0; target && i + 1 < segments.size(); ++i) {
        const PropertyInfo* p = GetPropInfo(target, segments[i]);
        // Anything that is not a readable object turns target into null, which ends the loop and
        // makes the result false.
        target = p && p->Type && p->Type->Kind == tkClass && p->ObjectGetter ? p->GetObject(target) : nullptr;
    }
    prop = target ? GetPropInfo(target, segments.last()) : nullptr;
    // A path that ends on an object, such as "DataOptions" alone, is refused: objects are walked
    // through, not assigned.
    return prop && prop->IsWritable() && prop->Type && prop->Type->Kind != tkClass;
}
} // namespace

void NotepadReadDefinition(THbNotepad* notepad, TStream& stream)
{
    TReader reader(stream);
    // Each way out below must clear this flag again, the one by exception included.
    notepad->SetLoading(true);
    try {
        while (!reader.EndOfStream()) {
            reader.ReadPropName();
            const QString name = reader.PropName();
            TObject* target = nullptr;
            const PropertyInfo* prop = nullptr;
            if (ResolvePath(notepad, name, target, prop)) {
                ReadStoredPropertyValue(reader, target, prop);
                continue;
            }
            // Called anew for each unresolved name; Handled() then tells whether one of the
            // definitions took the value.
            notepad->DefineProperties(reader);
            if (!reader.Handled()) {
                qWarning().noquote() << QStringLiteral("Pominięto nieznaną własność notatnika: %1.").arg(name);
                // Passes over the unknown value, so that the loop meets a property name next.
                reader.SkipValue();
            }
        }
    } catch (...) {
        notepad->SetLoading(false);
        throw;
    }
    notepad->SetLoading(false);
}

void RegisterHbNotepadConverterTypes()
{
    // The static initialiser runs once per process, so registering again after an unregistration
    // does not publish the properties twice; the converter is made anew below.
    static const bool published = [] {
        using N = THbNotepad;
        // DataOptions and GridOptions are given a getter and no setter: ResolvePath needs just the
        // object to go on to its properties.
        ClassRegistrar<N>(false)
            .Property<QString>(QStringLiteral("DataOptionsClassName"), &N::DataOptionsClassName,
                               &N::SetDataOptionsClassName)
            .Property<QString>(QStringLiteral("FilterOptionsClassName"), &N::FilterOptionsClassName,
                               &N::SetFilterOptionsClassName)
            .Property<THbCustomNotepadDataOptions*>(QStringLiteral("DataOptions"), &N::DataOptions)
            .Property<THbNotepadGridOptions*>(QStringLiteral("GridOptions"), &N::GridOptions)
            .Property<bool>(QStringLiteral("DefaultData"), &N::DefaultData, &N::SetDefaultData)
            .Property<QString>(QStringLiteral("WindowTitle"), &N::WindowTitle, &N::SetWindowTitle)
            .Property<QString>(QStringLiteral("StoreSection"), &N::StoreSection, &N::SetStoreSection)
            .Property<QString>(QStringLiteral("FormIdString"), &N::FormIdString, &N::SetFormIdString)
            .Property<bool>(QStringLiteral("Modyfikacja"), &N::Modyfikacja, &N::SetModyfikacja)
            .Field(QStringLiteral("ColorUseDefaultStyle"), &N::ColorUseDefaultStyle)
            .Field(QStringLiteral("ColumnsDefSetOnLoading"), &N::ColumnsDefSetOnLoading)
            .Field(QStringLiteral("DesignPos"), &N::DesignPos)
            .Field(QStringLiteral("DesignSize"), &N::DesignSize)
            .Field(QStringLiteral("HelpContext"), &N::HelpContext)
            .Field(QStringLiteral("ShowHeight"), &N::ShowHeight)
            .Field(QStringLiteral("ShowLeft"), &N::ShowLeft)
            .Field(QStringLiteral("ShowTop"), &N::ShowTop)
            .Field(QStringLiteral("ShowWidth"), &N::ShowWidth);
        using G = THbNotepadGridOptions;
        ClassRegistrar<G>(false)
            .Property<bool>(QStringLiteral("DefineColumns"), &G::DefineColumns, &G::SetDefineColumns)
            .Property<bool>(QStringLiteral("ShowRecNo"), &G::ShowRecNo, &G::SetShowRecNo);
        using B = THbCustomNotepadDataOptionsBase;
        ClassRegistrar<B>(false)
            .Property<bool>(QStringLiteral("KeepActiveOnClose"), &B::KeepActiveOnClose, &B::SetKeepActiveOnClose)
            .Property<QString>(QStringLiteral("Filter"), &B::Filter, &B::SetFilter)
            .Property<bool>(QStringLiteral("Filtered"), &B::Filtered, &B::SetFiltered)
            .Property<bool>(QStringLiteral("ReadOnly"), &B::ReadOnly, &B::SetReadOnly)
            .Property<bool>(QStringLiteral("SortLocal"), &B::SortLocal, &B::SetSortLocal);
        using S = THbCustomNotepadDataOptionsSQLBase;
        ClassRegistrar<S>(false)
            .Property<QString>(QStringLiteral("SQLJoin"), &S::GetSQLJoin, &S::SetSQLJoin)
            .Property<QString>(QStringLiteral("SQLTableAlias"), &S::SQLTableAlias, &S::SetSQLTableAlias)
            .Property<QString>(QStringLiteral("SQLWhereSelect"), &S::SQLWhereSelect, &S::SetSQLWhereSelect);
        return true;
    }();
    (void)published;
    // A repeated call keeps the converter already there.
    if (!TheConverter())
        TheConverter() = new THbNotepadPropertyConverter();
}

void UnregisterHbNotepadConverterTypes()
{
    // The shared pointer becomes null before the object is deleted, and a second call deletes
    // null, which does nothing. The published properties stay registered.
    delete std::exchange(TheConverter(), nullptr);
}
