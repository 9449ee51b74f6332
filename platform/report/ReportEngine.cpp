/*
 * Runs report templates into prepared pages. A template is read from XML into bands and views,
 * with view properties going through registered getters and setters. A pass then walks the
 * template pages, repeats data bands over their rows and puts copies of the views on the target
 * page at a running vertical position. Bracketed expressions in texts are taken apart once into
 * plans, whose names resolve through one expression source; its generation number tells kept plans
 * when they are stale. Page totals are filled in after a single pass where that gives the same
 * result, otherwise a first pass counts the pages.
 */
#include "platform/report/ReportEngine.h"

#include "platform/db/DB.h"
#include "platform/report/DrawText.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QSaveFile>
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <cmath>
#include <typeinfo>
#include <pugixml.hpp>

TfrxDataSet::~TfrxDataSet() = default;
TfrxScriptModule::~TfrxScriptModule() = default;
TfrxComponent::~TfrxComponent() = default;

// ---------------------------------------------------------------- data sources

TfrxDBDataset::TfrxDBDataset(TDataSet* dataSet, const QString& userName) : TfrxDataSet(userName), DataSet(dataSet) {}

void TfrxDBDataset::First()
{
    // A missing or closed data set behaves as an empty one: stepping does nothing, Eof is true and
    // values are Null, so a band over it prints no rows instead of failing.
    if (DataSet && DataSet->Active())
        DataSet->First();
}

void TfrxDBDataset::Next()
{
    if (DataSet && DataSet->Active())
        DataSet->Next();
}

bool TfrxDBDataset::Eof()
{
    return !DataSet || !DataSet->Active() || DataSet->Eof();
}

bool TfrxDBDataset::HasField(const QString& fieldName)
{
    // Unlike the reads below, this asks for the field without asking whether the data set is open.
    return DataSet && DataSet->FindField(fieldName);
}

// Texts compared once per row are mostly the very same string: equal data
// answers without comparing the characters.
static bool SameText(const QString& a, const QString& b)
{
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

// Finds a field by name through a small cache. DataSet must not be null here, which GetValue
// checks first. An entry counts only while the data set, its field count and the field at the
// remembered position are all unchanged; otherwise the field is looked up again and the entry is
// refreshed in place.
TField* TfrxDBDataset::FindCachedField(const QString& fieldName)
{
    const int count = DataSet->FieldCount();
    auto holds = [&](const FieldEntry& e) {
        // The order of the tests matters. The index is held against the count before it is used,
        // and the stored pointer is compared with the field now at that place before it is
        // dereferenced, so an entry whose field object has been replaced is dropped without
        // touching the old one.
        return e.Owner == DataSet && e.Count == count && e.Index < count && DataSet->Fields(e.Index) == e.Field &&
               SameText(e.Field->FieldName(), e.FieldName);
    };
    // the very string an entry was made from first: names of one length
    // ("Wagon", "Towar") are then not compared character by character
    FieldEntry* entry = nullptr;
    for (FieldEntry& e : FFieldCache)
        if (e.Name.constData() == fieldName.constData() && e.Name.size() == fieldName.size()) {
            entry = &e;
            break;
        }
    if (!entry)
        for (FieldEntry& e : FFieldCache)
            if (SameText(e.Name, fieldName)) {
                e.Name = fieldName;   // the next read of this string finds it at once
                entry = &e;
                break;
            }
    if (entry && holds(*entry))
        return entry->Field;
    // A name that is not found leaves no entry behind, so it is searched again on each read and is
    // noticed once the field appears.
    TField* f = DataSet->FindField(fieldName);
    if (!f)
        return nullptr;
    if (!entry) {
        // Clearing is possible here because entry is still null: no pointer into the cache is held
        // at this point. The bound keeps the linear searches above short.
        if (FFieldCache.size() >= 64)
            FFieldCache.clear();
        entry = &FFieldCache.emplace_back();
        entry->Name = fieldName;
    }
    entry->Owner = DataSet;
    entry->Count = count;
    entry->Index = int(DataSet->FieldList().indexOf(f));
    entry->Field = f;
    entry->FieldName = f->FieldName();
    return f;
}

Variant TfrxDBDataset::GetValue(const QString& fieldName)
{
    if (!DataSet || !DataSet->Active())
        return Variant::Null();
    TField* f = FindCachedField(fieldName);
    return f ? f->Value() : Variant::Null();
}

// ---------------------------------------------------------------- module classes

namespace {
// The program's module factories in the order they were added, which is also the order in which
// CreateModules builds the modules. The lock guards items.
struct ModuleList {
    QMutex lock;
    QList<QPair<QString, TfrxModuleFactory>> items;
};
ModuleList& Modules()
{
    // Made on the first call, so a registration from another file's static initialiser finds the
    // list ready whatever the order of initialisation.
    static ModuleList m;
    return m;
}
} // namespace

void frxAddModuleClass(const QString& id, TfrxModuleFactory factory)
{
    ModuleList& m = Modules();
    // An id added again replaces the factory but keeps its place in the order. Ids are compared
    // with regard to case. A change here reaches a script only when its CreateModules runs
    // afterwards.
    QMutexLocker lock(&m.lock);
    for (auto& it : m.items)
        if (it.first == id) {
            it.second = std::move(factory);
            return;
        }
    m.items.append({id, std::move(factory)});
}

void frxRemoveModuleClass(const QString& id)
{
    ModuleList& m = Modules();
    QMutexLocker lock(&m.lock);
    m.items.removeIf([&](const auto& it) { return it.first == id; });
}

QStringList frxModuleClasses()
{
    ModuleList& m = Modules();
    QMutexLocker lock(&m.lock);
    QStringList r;
    for (const auto& it : m.items)
        r << it.first;
    return r;
}

// ---------------------------------------------------------------- script

int TfrxScriptMethod::MinArgs() const
{
    // Counts up to the first parameter with a default and stops there: for (A, B = 1, C) the
    // result is 1, although C has no default of its own.
    int n = 0;
    for (const TfrxMethodParam& p : Params) {
        if (p.HasDefault)
            break;
        ++n;
    }
    return n;
}

// Gives each script its built-in constants before any module is made, because ParseDefault looks
// names such as varNull up among them while a module declares its functions. Colour numbers hold
// red in the lowest byte, so clRed is 0x0000FF and clBlue 0xFF0000.
TfrxScript::TfrxScript()
{
    // variant type codes that syntax lines name as defaults
    const std::pair<const char*, int> codes[] = {
        {"varEmpty", varEmpty}, {"varNull", varNull}, {"varSmallint", varSmallint}, {"varInteger", varInteger},
        {"varSingle", varSingle}, {"varDouble", varDouble}, {"varCurrency", varCurrency}, {"varDate", varDate},
        {"varOleStr", varOleStr}, {"varBoolean", varBoolean}, {"varVariant", varVariant}, {"varByte", varByte},
        {"varWord", varWord}, {"varLongWord", varLongWord}, {"varInt64", varInt64}, {"varString", varString},
        {"varUString", varUString}};
    for (const auto& c : codes)
        AddConst(QString::fromLatin1(c.first), Variant(c.second));
    // colours scripts assign to views
    const std::pair<const char*, int> colours[] = {
        {"clBlack", 0x000000}, {"clMaroon", 0x000080}, {"clGreen", 0x008000}, {"clOlive", 0x008080},
        {"clNavy", 0x800000},  {"clPurple", 0x800080}, {"clTeal", 0x808000},  {"clGray", 0x808080},
        {"clSilver", 0xC0C0C0}, {"clRed", 0x0000FF},   {"clLime", 0x00FF00},  {"clYellow", 0x00FFFF},
        {"clBlue", 0xFF0000},  {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00}, {"clWhite", 0xFFFFFF},
        {"clNone", int(clNone)}};
    for (const auto& c : colours)
        AddConst(QString::fromLatin1(c.first), Variant(c.second));
}

TfrxScript::~TfrxScript() = default;

// Starts the script's modules, objects and classes afresh. Methods, constants and enumerations are
// not cleared; one declared again takes over its name. The engine's classes come before the
// modules so that a module can add members to them.
void TfrxScript::CreateModules()
{
    FModules.clear();
    FObjects.clear();
    FLent.clear();
    FClasses.clear();
    FClassIndex.clear();
    AddEngineClasses();
    // The factories are copied under the lock and run after it is released. A factory that
    // registers or removes a module class would otherwise wait for a lock its own thread holds.
    QList<TfrxModuleFactory> factories;
    {
        ModuleList& m = Modules();
        QMutexLocker lock(&m.lock);
        for (const auto& it : m.items)
            factories << it.second;
    }
    for (const TfrxModuleFactory& f : factories)
        FModules.push_back(f(this));
}

static Variant ParseDefault(const QString& text, const TfrxScript* consts)
{
    // Turns the default written in a syntax line into a value. The forms are tried in this order:
    // nothing gives an empty Variant, 'it''s' gives the text it's, #13 the character of that code,
    // then True, False and Null, integers, other numbers, and a constant's name. What fits none of
    // these stays as its own text, so an unknown name is no error.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return Variant();
    if (t.size() >= 2 && t.front() == u'\'' && t.back() == u'\'')
        return Variant(t.mid(1, t.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'")));
    if (t.front() == u'#') {
        bool ok = false;
        // A code of 0 stands for the empty text, not for a text holding a zero character. If the
        // digits cannot be read, the later forms are tried.
        const int code = t.mid(1).toInt(&ok);
        if (ok)
            return Variant(code == 0 ? QString() : QString(QChar(code)));
    }
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return Variant(true);
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return Variant(false);
    if (t.compare(QLatin1String("Null"), Qt::CaseInsensitive) == 0)
        return Variant::Null();
    bool ok = false;
    const qlonglong i = t.toLongLong(&ok);
    // Numbers that fit 32 bits become int and larger ones keep 64 bits: 100 is an int, 5000000000
    // is not.
    if (ok)
        return i >= INT32_MIN && i <= INT32_MAX ? Variant(int(i)) : Variant(i);
    const double d = t.toDouble(&ok);
    if (ok)
        return Variant(d);
    Variant c;
    if (consts && consts->FindConst(t, c))
        return c;
    return Variant(t);
}

bool TfrxScript::ParseSyntax(const QString& syntax, QString& name, QList<TfrxMethodParam>& params,
                             const TfrxScript* consts)
{
    // Splits a declaration into a name and its parameters. "procedure AddItem(const Text: String;
    // Top: Integer)" gives AddItem with Text of type String and Top of type Integer, neither with
    // a default. A result type after the brackets is not read. On false, name and params may
    // already have been changed, so callers must not use them.
    params.clear();
    QString s = syntax.trimmed();
    QString head;
    // The keyword counts only with a space behind it, so a name that merely begins with "function"
    // is not cut.
    for (const char* kw : {"function", "procedure"})
        if (s.startsWith(QLatin1String(kw), Qt::CaseInsensitive) && s.size() > int(strlen(kw)) &&
            s[int(strlen(kw))].isSpace()) {
            head = QLatin1String(kw);
            s = s.mid(int(strlen(kw))).trimmed();
        }
    if (head.isEmpty())
        return false;
    qsizetype i = 0;
    while (i < s.size() && (s[i].isLetterOrNumber() || s[i] == u'_'))
        ++i;
    name = s.left(i);
    if (name.isEmpty() || name[0].isDigit())
        return false;
    // A declaration without brackets is complete: it has no parameters.
    s = s.mid(i).trimmed();
    if (!s.startsWith(u'('))
        return true;
    // the parameter list up to the matching bracket, quotes respected
    qsizetype close = -1;
    bool quoted = false;
    // Ends at the first closing bracket outside quotes. A default such as ')' is passed over, and
    // a doubled quote inside a text switches the flag twice and so leaves it as it was.
    for (qsizetype k = 1; k < s.size(); ++k) {
        if (s[k] == u'\'')
            quoted = !quoted;
        else if (!quoted && s[k] == u')') {
            close = k;
            break;
        }
    }
    if (close < 0)
        return false;
    const QString list = s.mid(1, close - 1);
    QStringList groups;
    QString cur;
    quoted = false;
    // Only a semicolon outside quotes ends a group, so ';' can itself be a default.
    for (QChar c : list) {
        if (c == u'\'')
            quoted = !quoted;
        if (c == u';' && !quoted) {
            groups << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.trimmed().isEmpty())
        groups << cur;
    for (QString g : groups) {
        g = g.trimmed();
        // The blank is part of each word: a parameter called Variable keeps its first three
        // letters.
        for (const char* mod : {"const ", "var ", "out "})
            if (g.startsWith(QLatin1String(mod), Qt::CaseInsensitive))
                g = g.mid(int(strlen(mod))).trimmed();
        QString def;
        bool hasDef = false;
        qsizetype eq = -1;
        quoted = false;
        for (qsizetype k = 0; k < g.size(); ++k) {
            if (g[k] == u'\'')
                quoted = !quoted;
            else if (!quoted && g[k] == u'=') {
                eq = k;
                break;
            }
        }
        // The default is cut off before the colon is looked for, so a colon inside the default is
        // not mistaken for the one in front of the type.
        if (eq >= 0) {
            def = g.mid(eq + 1);
            hasDef = true;
            g = g.left(eq).trimmed();
        }
        const qsizetype colon = g.indexOf(u':');
        const QString names = colon >= 0 ? g.left(colon) : g;
        const QString type = colon >= 0 ? g.mid(colon + 1).trimmed() : QString();
        // Names that share a group share its type and default: "A, B: Integer = 0" gives two
        // parameters, both Integer and both with the default 0.
        for (const QString& n : names.split(u',', Qt::SkipEmptyParts)) {
            TfrxMethodParam p;
            p.Name = n.trimmed();
            p.TypeName = type;
            p.HasDefault = hasDef;
            if (hasDef)
                p.Default = ParseDefault(def, consts);
            params << p;
        }
    }
    return true;
}

TfrxScriptMethod& TfrxScript::AddMethod(const QString& syntax, TfrxCallMethod call, const QString& category,
                                        const QString& description)
{
    // The line is parsed before anything is stored, so a bad declaration throws and leaves the
    // script as it was. Methods sit on the heap and stay where they are while others are added,
    // which keeps the returned reference good.
    auto m = std::make_unique<TfrxScriptMethod>();
    if (!ParseSyntax(syntax, m->Name, m->Params, this))
        throw EfrxReportError(QStringLiteral("Invalid function declaration: %1").arg(syntax));
    m->Syntax = syntax;
    m->Category = category;
    m->Description = description;
    m->Call = std::move(call);
    // The index holds the position the method is about to take. A name declared twice leads to the
    // newer method, while the older one stays in the list for those who hold a pointer to it.
    FIndex.insert(m->Name.toUpper(), int(FMethods.size()));
    FMethods.push_back(std::move(m));
    return *FMethods.back();
}

void TfrxScript::AddEnum(const QString& typeName, const QString& names)
{
    // Each name also becomes a constant with its position as the value: "Left, Right" makes Left 0
    // and Right 1. Empty places between commas are dropped and use up no number.
    QStringList list;
    int v = 0;
    for (const QString& n : names.split(u',', Qt::SkipEmptyParts)) {
        list << n.trimmed();
        AddConst(n.trimmed(), Variant(v++));
    }
    FEnums.insert(typeName.toUpper(), list);
}

void TfrxScript::AddConst(const QString& name, const Variant& value)
{
    // Stored under the upper-case name. The lookups use frxUpperKey, which gives the same text but
    // avoids a copy when the name is in upper case already.
    FConsts.insert(name.toUpper(), value);
}

const TfrxScriptMethod* TfrxScript::FindMethod(const QString& name) const
{
    auto it = FIndex.constFind(frxUpperKey(name));
    return it == FIndex.constEnd() ? nullptr : FMethods[size_t(it.value())].get();
}

bool TfrxScript::FindConst(const QString& name, Variant& value) const
{
    auto it = FConsts.constFind(frxUpperKey(name));
    if (it == FConsts.constEnd())
        return false;
    value = it.value();
    return true;
}

QStringList TfrxScript::EnumNames(const QString& typeName) const
{
    return FEnums.value(frxUpperKey(typeName));
}

Variant TfrxScript::CallMethod(const QString& name, const VariantArray& args) const
{
    const TfrxScriptMethod* m = FindMethod(name);
    if (!m)
        throw EfrxReportError(QStringLiteral("Undeclared identifier: '%1'").arg(name));
    return CallMethod(*m, args);
}

Variant TfrxScript::CallMethod(const TfrxScriptMethod& m, const VariantArray& args) const
{
    // Both too few and too many arguments end here. The count must lie between the parameters in
    // front of the first default and all of them.
    if (args.size() < m.MinArgs() || args.size() > m.Params.size())
        throw EfrxReportError(QStringLiteral("Not enough actual parameters: '%1'").arg(m.Name));
    // A method declared without a function behind it answers Null, but only after its arguments
    // were counted.
    if (!m.Call)
        return Variant::Null();
    const qsizetype n = m.Params.size();
    // A full list is passed on as it came. The rest of the method is about filling in defaults for
    // arguments left out.
    if (args.size() == n)
        return m.Call(m.Name, args);
    // The method's own list is busy when a call leads back to the same method before the first has
    // returned. That inner call builds a list of its own, so the outer call's arguments are not
    // overwritten.
    if (m.FullArgsInUse) {
        VariantArray all;
        all.reserve(n);
        all.append(args);
        for (qsizetype i = args.size(); i < n; ++i)
            all << m.Params[i].Default;
        return m.Call(m.Name, all);
    }
    m.FullArgsInUse = true;
    // Clears the flag on each way out, also when the method throws; otherwise later calls would go
    // on building lists of their own.
    struct InUse {
        bool& b;
        ~InUse() { b = false; }
    } inUse{m.FullArgsInUse};
    // A callee that kept the list holds its own copy: writing detaches it.
    VariantArray& all = m.FullArgs;
    if (all.size() != n)
        all.resize(n);
    // Each place is written on each call, the defaults too, so nothing of the previous call
    // remains in the list that is used again.
    for (qsizetype i = 0; i < n; ++i)
        all[i] = i < args.size() ? args[i] : m.Params[i].Default;
    return m.Call(m.Name, std::as_const(all));
}

// ---------------------------------------------------------------- script classes

int TfrxClassMember::MinArgs() const
{
    // The same rule as for script functions: counting stops at the first default.
    int n = 0;
    for (const TfrxMethodParam& p : Params) {
        if (p.HasDefault)
            break;
        ++n;
    }
    return n;
}

namespace {
bool IsAscii(const QString& AText)
{
    for (const QChar c : AText)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}
}  // namespace

// The upper-case form used as the key of the name tables. An ASCII name without small letters
// comes back as the very same shared string; other ASCII names are converted letter by letter. A
// name with any other character goes to Qt's toUpper, since its upper-case form may even differ in
// length.
QString frxUpperKey(const QString& AName)
{
    const char16_t* s = reinterpret_cast<const char16_t*>(AName.constData());
    const qsizetype n = AName.size();
    qsizetype i = 0;
    for (; i < n; ++i) {
        if (s[i] >= 0x80)
            return AName.toUpper();
        if (s[i] >= u'a' && s[i] <= u'z')
            break;
    }
    if (i == n)
        return AName;
    QString out(n, Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    // Starts from the first character again, because the loop above stopped at the first small
    // letter. A non-ASCII character found further on gives up this copy.
    for (qsizetype k = 0; k < n; ++k) {
        const char16_t c = s[k];
        if (c >= 0x80)
            return AName.toUpper();
        o[k] = c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
    }
    return out;
}

// Adds a member and returns it for its caller to fill in. Of two members whose names differ only
// in case, the later takes the place of the earlier, and pointers to the earlier one are then no
// longer good.
TfrxClassMember& TfrxScriptClass::Add(TfrxClassMember::Kind kind, const QString& name)
{
    auto m = std::make_unique<TfrxClassMember>();
    m->MemberKind = kind;
    m->Name = name;
    // a member declared again replaces the earlier one
    for (auto& existing : FMembers)
        if (existing->Name.compare(name, Qt::CaseInsensitive) == 0) {
            // The new member goes into the old one's place, so the position held in the name index
            // stays right.
            existing = std::move(m);
            return *existing;
        }
    // One name outside ASCII turns the index off for the whole class. From then on FindOwnMember
    // compares the names one after another, since comparing without regard to case and comparing
    // upper-case forms need not agree there.
    if (!IsAscii(name))
        FMemberIndexUsable = false;
    else if (FMemberIndexUsable)
        FMemberIndex.insert(frxUpperKey(name), int(FMembers.size()));
    FMembers.push_back(std::move(m));
    return *FMembers.back();
}

void TfrxScriptClass::AddConstructor(const QString& syntax, TfrxClassConstructor call)
{
    QString line = syntax.trimmed();
    if (!line.startsWith(QLatin1String("constructor "), Qt::CaseInsensitive))
        throw EfrxReportError(QStringLiteral("Invalid constructor declaration: %1").arg(syntax));
    QString name;
    QList<TfrxMethodParam> params;
    // Cuts the 12 characters of "constructor " and reads the rest as a procedure: "constructor
    // Create(A: Integer)" is parsed as "procedure Create(A: Integer)". The original line is what
    // Syntax keeps.
    if (!TfrxScript::ParseSyntax(QStringLiteral("procedure ") + line.mid(12), name, params))
        throw EfrxReportError(QStringLiteral("Invalid constructor declaration: %1").arg(syntax));
    TfrxClassMember& m = Add(TfrxClassMember::mkConstructor, name);
    m.Syntax = syntax;
    m.Params = params;
    m.Construct = std::move(call);
}

void TfrxScriptClass::AddMethod(const QString& syntax, TfrxClassCallMethod call)
{
    QString name;
    QList<TfrxMethodParam> params;
    if (!TfrxScript::ParseSyntax(syntax, name, params))
        throw EfrxReportError(QStringLiteral("Invalid function declaration: %1").arg(syntax));
    TfrxClassMember& m = Add(TfrxClassMember::mkMethod, name);
    m.Syntax = syntax;
    m.Params = params;
    m.Call = std::move(call);
}

void TfrxScriptClass::AddProperty(const QString& name, const QString& typeName, TfrxClassGetProp get,
                                  TfrxClassSetProp set)
{
    TfrxClassMember& m = Add(TfrxClassMember::mkProperty, name);
    m.TypeName = typeName;
    // Taken before set is moved away below; after the move it would no longer tell whether a
    // setter was given.
    m.ReadOnly = !set;
    m.Get = std::move(get);
    m.Set = std::move(set);
}

void TfrxScriptClass::AddIndexProperty(const QString& name, const QString& indexType, const QString& typeName,
                                       TfrxClassCallMethod call, bool readOnly)
{
    TfrxClassMember& m = Add(TfrxClassMember::mkIndexProperty, name);
    m.TypeName = typeName;
    m.IndexType = indexType;
    m.ReadOnly = readOnly;
    m.Call = std::move(call);
}

void TfrxScriptClass::AddDefaultProperty(const QString& name, const QString& indexType, const QString& typeName,
                                         TfrxClassCallMethod call, bool readOnly)
{
    AddIndexProperty(name, indexType, typeName, std::move(call), readOnly);
    // A class has one default property of its own at most: marking this one clears the mark on all
    // its other members.
    for (auto& m : FMembers)
        m->IsDefault = m->Name.compare(name, Qt::CaseInsensitive) == 0;
}

const TfrxClassMember* TfrxScriptClass::FindOwnMember(const QString& name) const
{
    // The index answers only when all the class's names and the one asked for are ASCII. Otherwise
    // each name is compared in turn.
    if (FMemberIndexUsable && IsAscii(name)) {
        const auto it = FMemberIndex.constFind(frxUpperKey(name));
        return it == FMemberIndex.constEnd() ? nullptr : FMembers[size_t(it.value())].get();
    }
    for (const auto& m : FMembers)
        if (m->Name.compare(name, Qt::CaseInsensitive) == 0)
            return m.get();
    return nullptr;
}

const TfrxClassMember* TfrxScriptClass::OwnDefaultProperty() const
{
    for (const auto& m : FMembers)
        if (m->IsDefault)
            return m.get();
    return nullptr;
}

TfrxScriptClass& TfrxScript::AddClass(const QString& name, const QString& ancestor)
{
    // A class already known is returned as it is and the ancestor given here is ignored, so
    // modules can name an existing class just to extend it.
    if (TfrxScriptClass* c = FindClass(name))
        return *c;
    FClassIndex.insert(name.toUpper(), int(FClasses.size()));
    FClasses.push_back(std::make_unique<TfrxScriptClass>(name, ancestor));
    return *FClasses.back();
}

const TfrxScriptClass* TfrxScript::AncestorOf(const TfrxScriptClass& AClass) const
{
    // Found by name once and then kept in the class. The pointer stays good as long as the class
    // itself, since CreateModules drops all classes together.
    if (AClass.FAncestorClass)
        return AClass.FAncestorClass;
    if (AClass.Ancestor().isEmpty())
        return nullptr;
    // not kept while not found: the ancestor may be added later
    AClass.FAncestorClass = FindClass(AClass.Ancestor());
    return AClass.FAncestorClass;
}

TfrxScriptClass* TfrxScript::FindClass(const QString& name) const
{
    auto it = FClassIndex.constFind(frxUpperKey(name));
    return it == FClassIndex.constEnd() ? nullptr : FClasses[size_t(it.value())].get();
}

namespace {
// Ancestor chains are names: a chain that loops is cut after this many steps.
constexpr int kMaxClassDepth = 64;
} // namespace

const TfrxClassMember* TfrxScript::FindMember(const QString& className, const QString& memberName,
                                              const TfrxScriptClass** owner) const
{
    // Searches the class and then its ancestors, so the nearest declaration hides those further
    // up. owner receives the class that declares the member and is left untouched when nothing is
    // found.
    const TfrxScriptClass* c = FindClass(className);
    for (int depth = 0; c && depth < kMaxClassDepth; ++depth) {
        if (const TfrxClassMember* m = c->FindOwnMember(memberName)) {
            if (owner)
                *owner = c;
            return m;
        }
        c = AncestorOf(*c);
    }
    return nullptr;
}

const TfrxClassMember* TfrxScript::FindDefaultProperty(const QString& className) const
{
    // The same walk for the default property: a class without one takes that of its nearest
    // ancestor that has one.
    const TfrxScriptClass* c = FindClass(className);
    for (int depth = 0; c && depth < kMaxClassDepth; ++depth) {
        if (const TfrxClassMember* m = c->OwnDefaultProperty())
            return m;
        c = AncestorOf(*c);
    }
    return nullptr;
}

bool TfrxScript::ClassInheritsFrom(const QString& className, const QString& ancestor) const
{
    // A class counts as inheriting from itself. A name that is not registered gives false, even
    // when both names are the same.
    const TfrxScriptClass* c = FindClass(className);
    for (int depth = 0; c && depth < kMaxClassDepth; ++depth) {
        if (c->Name().compare(ancestor, Qt::CaseInsensitive) == 0)
            return true;
        c = AncestorOf(*c);
    }
    return false;
}

namespace {
// Object values are numbers far above any count a template uses.
constexpr int64_t kObjectValueBase = int64_t(1) << 40;
} // namespace

Variant TfrxScript::AddObject(std::unique_ptr<TObject> object, const QString& className)
{
    if (!object)
        return Variant::Null();
    // Entries of freed objects keep their places, so the limit counts all objects handed out since
    // CreateModules and not just those still alive.
    if (int(FObjects.size()) >= MaxObjects)
        throw EfrxReportError(QStringLiteral("Script error: too many objects"));
    ObjectEntry e;
    // Read before ownership moves into the entry on the next line, after which object is null.
    e.Object = object.get();
    e.Owned = std::move(object);
    e.ClassName = className;
    FObjects.push_back(std::move(e));
    // The script sees a number: the base plus the entry's place. The first object is 2^40 + 0 =
    // 1099511627776, the second one more.
    return Variant::FromInteger(kObjectValueBase + int64_t(FObjects.size()) - 1, varInt64);
}

// Gives the script a value for an object it does not own. The entry watches the life token without
// keeping the object alive, and once the token has expired FindObject no longer accepts the value.
Variant TfrxScript::LendObject(TObject* object, const std::shared_ptr<const void>& life, const QString& className)
{
    if (!object || !life)
        return Variant::Null();
    // the same object lent again keeps its value (an address its owner
    // freed and reused has another life token: a new value)
    auto it = FLent.constFind(object);
    if (it != FLent.constEnd() && FObjects[size_t(it.value())].Life.lock() == life)
        return Variant::FromInteger(kObjectValueBase + int64_t(it.value()), varInt64);
    if (int(FObjects.size()) >= MaxObjects)
        throw EfrxReportError(QStringLiteral("Script error: too many objects"));
    ObjectEntry e;
    e.Object = object;
    e.Life = life;
    e.ClassName = className;
    FObjects.push_back(std::move(e));
    // Points at the newest entry for this address. An older entry for it keeps its place, and its
    // own token decides whether its value still works.
    FLent.insert(object, int(FObjects.size()) - 1);
    return Variant::FromInteger(kObjectValueBase + int64_t(FObjects.size()) - 1, varInt64);
}

bool TfrxScript::FreeObject(TObject* object)
{
    // Ends an object that the script owns. A lent object matches no owned entry and gives false.
    // The entry is emptied but not removed, because removing it would shift the places, and so the
    // values, of all later objects.
    for (ObjectEntry& e : FObjects)
        if (e.Owned && e.Object == object) {
            e.Owned.reset();
            e.Object = nullptr;
            e.Life.reset();   // expired: the value is no object any more
            return true;
        }
    return false;
}

bool TfrxScript::FindObject(const Variant& value, TObject*& object, QString& className) const
{
    // Only a 64-bit integer can stand for an object, so an ordinary int of a template is never
    // taken for one. On false, object and className are left as they were.
    if (value.VarType() != varInt64)
        return false;
    // The value less the base is the entry's place: 2^40 + 3 leads to entry 3. Anything outside
    // the list is just a number.
    const int64_t i = value.ToInt64() - kObjectValueBase;
    if (i < 0 || i >= int64_t(FObjects.size()))
        return false;
    const ObjectEntry& e = FObjects[size_t(i)];
    // An owned object lives until FreeObject empties its entry; a lent one counts only while its
    // token lives.
    if (!e.Object || (!e.Owned && e.Life.expired()))
        return false;
    object = e.Object;
    className = e.ClassName;
    return true;
}

void TfrxOutlineCursor::SetRoot(TfrxOutlineItem* root)
{
    // The path is dropped together with the old root, since it holds pointers into that tree.
    FRoot = root;
    LevelRoot();
}

void TfrxOutlineCursor::AddItem(const QString& text, int page, double top)
{
    // Without a root there is no outline to write to, and the call does nothing.
    if (!FCurrent)
        return;
    // The new item becomes the current one, so the next AddItem goes below it. Adding A and then B
    // makes B a child of A; with LevelUp between them they are siblings.
    FPath.push_back(FCurrent);
    FCurrent = &FCurrent->Add(text, page, top);
}

void TfrxOutlineCursor::LevelRoot()
{
    FCurrent = FRoot;
    FPath.clear();
}

void TfrxOutlineCursor::LevelUp()
{
    // At the root there is nowhere to go up to, and the cursor stays where it is.
    if (FPath.empty())
        return;
    FCurrent = FPath.back();
    FPath.pop_back();
}

void TfrxOutlineCursor::LevelDown(int index)
{
    // A missing child is an error here, unlike LevelUp at the root, which is let pass.
    if (!FCurrent || index < 0 || index >= int(FCurrent->Children.size()))
        throw EfrxReportError(QStringLiteral("Outline: no item %1").arg(index));
    FPath.push_back(FCurrent);
    FCurrent = FCurrent->Children[size_t(index)].get();
}

// Declares the class names that templates and modules build on, then the members the engine itself
// provides. Ancestors are linked by name at the first search, so the order of the table is not
// what ties them together.
void TfrxScript::AddEngineClasses()
{
    // the engine's own classes, so modules can extend them
    const std::pair<const char*, const char*> classes[] = {
        {"TObject", ""},
        {"TPersistent", "TObject"},
        {"TComponent", "TPersistent"},
        {"TCollection", "TPersistent"},
        {"TOwnedCollection", "TCollection"},
        {"TCollectionItem", "TPersistent"},
        {"TfrxComponent", "TComponent"},
        {"TfrxReportComponent", "TfrxComponent"},
        {"TfrxDialogComponent", "TfrxReportComponent"},
        {"TfrxView", "TfrxReportComponent"},
        {"TfrxStretcheable", "TfrxView"},
        {"TfrxCustomMemoView", "TfrxStretcheable"},
        {"TfrxMemoView", "TfrxCustomMemoView"},
        {"TfrxShapeView", "TfrxView"},
        {"TfrxLineView", "TfrxView"},
        {"TfrxPictureView", "TfrxView"},
        {"TfrxCheckBoxView", "TfrxView"},
        {"TfrxBand", "TfrxReportComponent"},
        {"TfrxReportTitle", "TfrxBand"},
        {"TfrxPageHeader", "TfrxBand"},
        {"TfrxHeader", "TfrxBand"},
        {"TfrxDataBand", "TfrxBand"},
        {"TfrxMasterData", "TfrxDataBand"},
        {"TfrxFooter", "TfrxBand"},
        {"TfrxPageFooter", "TfrxBand"},
        {"TfrxReportSummary", "TfrxBand"},
        {"TfrxPage", "TfrxComponent"},
        {"TfrxReportPage", "TfrxPage"},
        {"TfrxReport", "TfrxComponent"},
    };
    for (const auto& c : classes)
        AddClass(QLatin1String(c.first), QLatin1String(c.second));
    // Free ends an object the script made at once; others belong to their owners
    TfrxScript* script = this;
    // The loop above has just added TObject, so the result is used without a test. The lambda
    // keeps the script's pointer, and the class that holds the lambda belongs to that script.
    FindClass(QStringLiteral("TObject"))
        ->AddMethod(QStringLiteral("procedure Free"), [script](const TfrxScriptInstance& i, const QString&,
                                                               const QString&, const VariantArray&) {
            if (i.Object)
                script->FreeObject(i.Object);
            return Variant::Null();
        });
    // the outline of the prepared report, reached as Report.Outline
    TfrxReportEngine* engine = FEngine;
    // A script without an engine has no prepared report, so the outline and the property leading
    // to it are left out.
    if (!engine)
        return;
    TfrxScriptClass& outline = AddClass(QStringLiteral("TfrxCustomOutline"), QStringLiteral("TPersistent"));
    auto call = [engine](const TfrxScriptInstance&, const QString&, const QString& method, const VariantArray& p) {
        // The method names are compared in upper case, so the caller has to pass them that way. A
        // new item points at the last prepared page, which with 4 pages is index 3, and at 0 while
        // there is none. A missing or empty Top counts as 0.
        TfrxOutlineCursor& o = engine->Outline();
        if (method == QLatin1String("ADDITEM"))
            o.AddItem(VarToStr(p.value(0)), qMax(0, engine->PreparedPages().PageCount() - 1),
                      p.value(1).IsClear() ? 0.0 : p.value(1).ToDouble());
        else if (method == QLatin1String("LEVELROOT"))
            o.LevelRoot();
        else if (method == QLatin1String("LEVELUP"))
            o.LevelUp();
        return Variant::Null();
    };
    outline.AddMethod(QStringLiteral("procedure AddItem(const Text: String; Top: Integer)"), call);
    outline.AddMethod(QStringLiteral("procedure LevelRoot"), call);
    outline.AddMethod(QStringLiteral("procedure LevelUp"), call);
    TfrxScript* self = script;
    FindClass(QStringLiteral("TfrxReport"))
        ->AddProperty(QStringLiteral("Outline"), QStringLiteral("TfrxCustomOutline"),
                      [engine, self](const TfrxScriptInstance&, const QString&, const QString&) {
                          // The outline is lent and not owned. Asking for it again gives the same
                          // value as long as its life token is the same.
                          return self->LendObject(&engine->Outline(), engine->Outline().Life(),
                                                  QStringLiteral("TfrxCustomOutline"));
                      });
}

// ---------------------------------------------------------------- template model

TfrxView* TfrxComponent::FindObject(const QString& name) const
{
    for (const auto& v : Objects)
        if (v->Name.compare(name, Qt::CaseInsensitive) == 0)
            return v.get();
    return nullptr;
}

void SetChildViewsVisible(TfrxComponent* component, bool visible)
{
    if (!component)
        return;
    // Reaches the component's own views and none of the bands below it. ShowBand looks at the flag
    // as it comes to each view, so an event of a band can still hide the views of the row about to
    // print.
    for (const auto& v : component->Objects)
        v->Visible = visible;
}

void TfrxReportTemplate::Clear()
{
    Name.clear();
    DoublePass = false;
    Variables.clear();
    Components.clear();
    Pages.clear();
}

// ---------------------------------------------------------------- non-visual components

bool TfrxStoreNode::HasAttribute(const QString& name) const
{
    for (const auto& a : Attributes)
        if (a.first == name)
            return true;
    return false;
}

QString TfrxStoreNode::Attribute(const QString& name, const QString& def) const
{
    for (const auto& a : Attributes)
        if (a.first == name)
            return a.second;
    return def;
}

void TfrxStoreNode::SetAttribute(const QString& name, const QString& value)
{
    for (auto& a : Attributes)
        if (a.first == name) {
            a.second = value;
            return;
        }
    Attributes.append({name, value});
}

TfrxStoreNode& TfrxStoreNode::AddChild(const QString& name)
{
    Children.emplace_back();
    Children.back().Name = name;
    return Children.back();
}

const TfrxStoreNode* TfrxStoreNode::Child(const QString& name) const
{
    for (const TfrxStoreNode& c : Children)
        if (c.Name == name)
            return &c;
    return nullptr;
}

TfrxDialogComponent::~TfrxDialogComponent() = default;
// These hooks are empty so that a component class overrides just those it needs: one that stores
// nothing and points at no view or other component needs none of them.
void TfrxDialogComponent::WriteData(TfrxStoreNode&) const {}
void TfrxDialogComponent::ReadData(const TfrxStoreNode&) {}
void TfrxDialogComponent::Loaded(TfrxReportTemplate&) {}
void TfrxDialogComponent::ViewRemoved(TfrxView*) {}
void TfrxDialogComponent::ComponentRemoved(TfrxDialogComponent*) {}

bool TfrxReportTemplate::DeleteComponent(TfrxDialogComponent* component)
{
    auto it = std::find_if(Components.begin(), Components.end(),
                           [component](const std::unique_ptr<TfrxDialogComponent>& c) { return c.get() == component; });
    if (!component || it == Components.end())
        return false;
    // The others are told while the component still exists, so they can compare or use the pointer
    // as they let go of it. They must not add or remove components in that call, since the
    // iterator found above is used afterwards.
    for (const auto& c : Components)
        if (c.get() != component)
            c->ComponentRemoved(component);
    Components.erase(it);
    return true;
}

namespace {
// Component classes of the whole program, guarded by lock. The key is the upper-case name, so
// registering a class again under another spelling replaces it.
struct ComponentClassList {
    QMutex lock;
    QHash<QString, std::pair<QString, TfrxComponentFactory>> items;   // upper-case name -> name, factory
};
ComponentClassList& ComponentClasses()
{
    static ComponentClassList l;
    return l;
}
} // namespace

void frxRegisterComponentClass(const QString& className, TfrxComponentFactory factory)
{
    ComponentClassList& l = ComponentClasses();
    QMutexLocker lock(&l.lock);
    l.items.insert(className.toUpper(), {className, std::move(factory)});
}

void frxUnregisterComponentClass(const QString& className)
{
    ComponentClassList& l = ComponentClasses();
    QMutexLocker lock(&l.lock);
    l.items.remove(className.toUpper());
}

bool frxIsComponentClass(const QString& className)
{
    ComponentClassList& l = ComponentClasses();
    QMutexLocker lock(&l.lock);
    return l.items.contains(frxUpperKey(className));
}

static std::unique_ptr<TfrxDialogComponent> CreateComponent(const QString& className)
{
    // The factory is copied under the lock and called without it, so it may use the class list
    // itself. An unknown class gives null, which the template reader reports.
    TfrxComponentFactory f;
    {
        ComponentClassList& l = ComponentClasses();
        QMutexLocker lock(&l.lock);
        auto it = l.items.constFind(frxUpperKey(className));
        if (it != l.items.constEnd())
            f = it->second;
    }
    return f ? f() : nullptr;
}

TfrxDialogComponent* TfrxReportTemplate::FindComponent(const QString& name) const
{
    // Components without a name are passed over; otherwise a search for an empty name would find
    // one of them.
    for (const auto& c : Components)
        if (!c->Name.isEmpty() && c->Name.compare(name, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

static void ForEachBand(TfrxBand* b, const std::function<void(TfrxBand*)>& f)
{
    // An absent band is passed over, so callers can hand in optional bands unchecked. The band
    // comes first, then its header, its footer and its details with all that lies below them.
    if (!b)
        return;
    f(b);
    ForEachBand(b->Header.get(), f);
    ForEachBand(b->Footer.get(), f);
    for (const auto& d : b->Details)
        ForEachBand(d.get(), f);
}

static void ForEachBand(const TfrxReportTemplate& t, const std::function<void(TfrxBand*)>& f)
{
    // Within a page the four page-level bands come before the data bands, which is not the order
    // of printing. Searches that keep the first match decide between equal names by this order.
    for (const auto& p : t.Pages) {
        for (TfrxBand* b : {p->ReportTitle.get(), p->PageHeader.get(), p->PageFooter.get(), p->ReportSummary.get()})
            ForEachBand(b, f);
        for (const auto& b : p->DataBands)
            ForEachBand(b.get(), f);
    }
}

void TfrxReportTemplate::ForEachComponentName(const std::function<void(const QString&)>& f) const
{
    // Passes names on as they are, empty and repeated ones too; the receiver has to sort those
    // out.
    for (const auto& p : Pages)
        f(p->Name);
    ForEachBand(*this, [&](TfrxBand* b) {
        f(b->Name);
        for (const auto& v : b->Objects)
            f(v->Name);
    });
    for (const auto& c : Components)
        f(c->Name);
}

TfrxView* TfrxReportTemplate::FindView(const QString& name) const
{
    // The walk cannot be stopped from inside, so once a view is found the remaining bands are just
    // skipped.
    TfrxView* r = nullptr;
    ForEachBand(*this, [&](TfrxBand* b) {
        if (!r)
            r = b->FindObject(name);
    });
    return r;
}

TfrxBand* TfrxReportTemplate::FindBand(const QString& name) const
{
    TfrxBand* r = nullptr;
    ForEachBand(*this, [&](TfrxBand* b) {
        if (!r && b->Name.compare(name, Qt::CaseInsensitive) == 0)
            r = b;
    });
    return r;
}

bool TfrxReportTemplate::DeleteView(TfrxView* view)
{
    if (!view)
        return false;
    // Works in three steps: find the list that holds the view, tell the components while the view
    // is still alive, then erase it. A view that belongs to no band of this template gives false
    // and nobody is told.
    std::vector<std::unique_ptr<TfrxView>>* holder = nullptr;
    ForEachBand(*this, [&](TfrxBand* b) {
        for (const auto& v : b->Objects)
            if (v.get() == view)
                holder = &b->Objects;
    });
    if (!holder)
        return false;
    for (const auto& c : Components)
        c->ViewRemoved(view);
    for (auto it = holder->begin(); it != holder->end(); ++it)
        if (it->get() == view) {
            holder->erase(it);
            break;
        }
    return true;
}

TfrxPage* TfrxReportTemplate::FindPage(const QString& name) const
{
    for (const auto& p : Pages)
        if (p->Name.compare(name, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

// ---------------------------------------------------------------- value texts

QString frxColorToString(TColor c)
{
    // clNone is not a mix of red, green and blue and so has a text of its own. Other colours are
    // written red first: clRed, the number 0x0000FF, becomes #FF0000.
    if (c == clNone)
        return QStringLiteral("clNone");
    return QStringLiteral("#%1%2%3")
        .arg(ColorR(c), 2, 16, QLatin1Char('0'))
        .arg(ColorG(c), 2, 16, QLatin1Char('0'))
        .arg(ColorB(c), 2, 16, QLatin1Char('0'))
        .toUpper();
}

TColor frxStringToColor(const QString& s)
{
    // Accepts three colour names, # with six hexadecimal digits, or a decimal number. Other names
    // are refused here, even those that scripts know as constants.
    const QString t = s.trimmed();
    if (t.compare(QLatin1String("clNone"), Qt::CaseInsensitive) == 0)
        return clNone;
    if (t.compare(QLatin1String("clBlack"), Qt::CaseInsensitive) == 0)
        return clBlack;
    if (t.compare(QLatin1String("clWhite"), Qt::CaseInsensitive) == 0)
        return clWhite;
    bool ok = false;
    if (t.startsWith(u'#') && t.size() == 7) {
        const uint v = t.mid(1).toUInt(&ok, 16);
        if (ok)
            return RGBColor(int(v >> 16) & 0xFF, int(v >> 8) & 0xFF, int(v & 0xFF));
    }
    const int v = t.toInt(&ok);
    // A plain number must lie within 24 bits, 0 to 16777215, or be clNone's own number.
    if (ok && v >= 0 && (v <= 0xFFFFFF || v == clNone))
        return v;
    throw EfrxReportError(QStringLiteral("Invalid colour: %1").arg(s));
}

QString frxFloatToString(double v)
{
    // Fifteen significant digits keep any decimal number that a user would type and hide the tail
    // of its binary form: 0.1 stays 0.1.
    return QString::number(v, 'g', 15);
}

double frxStringToFloat(const QString& s)
{
    bool ok = false;
    const double v = s.trimmed().toDouble(&ok);
    // Qt also reads texts such as inf and nan as numbers. They are refused because sizes and
    // positions are calculated from these values.
    if (!ok || !std::isfinite(v))
        throw EfrxReportError(QStringLiteral("Invalid number: %1").arg(s));
    return v;
}

bool frxStringToBool(const QString& s)
{
    // True and False in any case, or 1 and 0. Any other text is an error and does not count as
    // false.
    const QString t = s.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1"))
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0"))
        return false;
    throw EfrxReportError(QStringLiteral("Invalid Boolean value: %1").arg(s));
}

// ---------------------------------------------------------------- view classes

namespace {
// Each class sits on the heap, so a pointer handed out stays good while the list grows.
struct ViewClasses {
    QMutex lock;
    std::vector<std::unique_ptr<TfrxViewClass>> items;
};
ViewClasses& Classes()
{
    static ViewClasses c;
    return c;
}

// An unchecked cast. It holds because a property is looked up by the view's own ClassName, so a
// class must be registered with properties that fit the C++ type answering to that name.
template <class V>
V& As(TfrxView& v)
{
    return static_cast<V&>(v);
}
template <class V>
const V& As(const TfrxView& v)
{
    return static_cast<const V&>(v);
}

// The place of a name in the list is its number: haRight is second among the alignments and gives
// 1. Each list must therefore follow the order of its enumeration.
int EnumValue(const QString& s, std::initializer_list<const char*> names)
{
    int i = 0;
    for (const char* n : names) {
        if (s.trimmed().compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return i;
        ++i;
    }
    throw EfrxReportError(QStringLiteral("Invalid property value: %1").arg(s));
}

QString EnumName(int v, std::initializer_list<const char*> names)
{
    // The reverse of EnumValue. A number beyond the list is written as digits.
    int i = 0;
    for (const char* n : names)
        if (i++ == v)
            return QLatin1String(n);
    return QString::number(v);
}

int SetValue(const QString& s, std::initializer_list<std::pair<const char*, int>> names)
{
    // Reads a set such as [ftLeft,ftTop] into its bits joined by or. The brackets may be missing,
    // [] gives 0, and one unknown name makes the whole text invalid.
    QString t = s.trimmed();
    if (t.startsWith(u'['))
        t = t.mid(1);
    if (t.endsWith(u']'))
        t.chop(1);
    int r = 0;
    for (const QString& part : t.split(u',', Qt::SkipEmptyParts)) {
        bool found = false;
        for (const auto& n : names)
            if (part.trimmed().compare(QLatin1String(n.first), Qt::CaseInsensitive) == 0) {
                r |= n.second;
                found = true;
            }
        if (!found)
            throw EfrxReportError(QStringLiteral("Invalid property value: %1").arg(s));
    }
    return r;
}

QString SetName(int v, std::initializer_list<std::pair<const char*, int>> names)
{
    // Names are written in the order of the table, not in the order they were once read; no bit
    // set gives [].
    QStringList parts;
    for (const auto& n : names)
        if (v & n.second)
            parts << QLatin1String(n.first);
    return u'[' + parts.join(u',') + u']';
}

// Shared by the getter and the setter, so both count the same places. A name put in the middle
// would change the meaning of all names behind it.
#define FRX_ENUM_NAMES_FRAMESTYLE {"fsSolid", "fsDash", "fsDot", "fsDashDot", "fsDashDotDot", "fsDouble", "fsAltDot", "fsSquare"}
#define FRX_SET_FRAMETYPES {{"ftLeft", ftLeft}, {"ftRight", ftRight}, {"ftTop", ftTop}, {"ftBottom", ftBottom}}
#define FRX_SET_FONTSTYLES {{"fsBold", fsBold}, {"fsItalic", fsItalic}, {"fsUnderline", fsUnderline}, {"fsStrikeOut", fsStrikeOut}}
#define FRX_ENUM_NAMES_BRUSH {"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal", "bsBDiagonal", "bsCross", "bsDiagCross"}

TfrxViewProperty Num(const char* name, double TfrxView::*field)
{
    // Describes a number field by pointer to member, which covers the double fields of TfrxView
    // itself. The last entry, Stored, stays empty, so WriteView decides by comparing with a new
    // view.
    return {QLatin1String(name), [field](const TfrxView& v) { return frxFloatToString(v.*field); },
            [field](TfrxView& v, const QString& s) { v.*field = frxStringToFloat(s); }, nullptr};
}

template <class V, class F>
TfrxViewProperty Prop(const char* name, F get, std::function<void(V&, const QString&)> set)
{
    // Wraps a getter and a setter for class V so that both take a plain TfrxView, the form in
    // which all properties are kept in one list.
    return {QLatin1String(name), [get](const TfrxView& v) { return get(As<V>(v)); },
            [set](TfrxView& v, const QString& s) { set(As<V>(v), s); }, nullptr};
}

TfrxViewClass ViewClass()
{
    TfrxViewClass c;
    c.ClassName = QStringLiteral("TfrxView");
    c.Create = [] { return std::make_unique<TfrxView>(); };
    using V = TfrxView;
    // The order of this list is the order in which WriteView writes the attributes. AbsLeft and
    // AbsTop are positions within the band while the view belongs to a template; ShowBand makes
    // page positions of them in the copy.
    c.Properties = {
        Prop<V>("Name", [](const V& v) { return v.Name; }, [](V& v, const QString& s) { v.Name = s; }),
        Num("Left", &TfrxView::AbsLeft),
        Num("Top", &TfrxView::AbsTop),
        Num("Width", &TfrxView::Width),
        Num("Height", &TfrxView::Height),
        Prop<V>("Color", [](const V& v) { return frxColorToString(v.Color); },
                [](V& v, const QString& s) { v.Color = frxStringToColor(s); }),
        Prop<V>("BrushStyle", [](const V& v) { return EnumName(v.BrushStyle, FRX_ENUM_NAMES_BRUSH); },
                [](V& v, const QString& s) { v.BrushStyle = TBrushStyle(EnumValue(s, FRX_ENUM_NAMES_BRUSH)); }),
        Prop<V>("Frame.Typ", [](const V& v) { return SetName(v.Frame.Typ, FRX_SET_FRAMETYPES); },
                [](V& v, const QString& s) { v.Frame.Typ = SetValue(s, FRX_SET_FRAMETYPES); }),
        Prop<V>("Frame.Color", [](const V& v) { return frxColorToString(v.Frame.Color); },
                [](V& v, const QString& s) { v.Frame.SetColor(frxStringToColor(s)); }),
        Prop<V>("Frame.Width", [](const V& v) { return frxFloatToString(v.Frame.Width); },
                [](V& v, const QString& s) {
                    // The width is tested before it is set, so a refused value leaves the frame as
                    // it was.
                    const double w = frxStringToFloat(s);
                    if (w < 0 || w > 100)
                        throw EfrxReportError(QStringLiteral("Invalid property value: %1").arg(s));
                    v.Frame.SetWidth(w);
                }),
        Prop<V>("Frame.Style", [](const V& v) { return EnumName(v.Frame.Style, FRX_ENUM_NAMES_FRAMESTYLE); },
                [](V& v, const QString& s) { v.Frame.SetStyle(TfrxFrameStyle(EnumValue(s, FRX_ENUM_NAMES_FRAMESTYLE))); }),
        Prop<V>("Frame.DropShadow", [](const V& v) { return QString(v.Frame.DropShadow ? "True" : "False"); },
                [](V& v, const QString& s) { v.Frame.DropShadow = frxStringToBool(s); }),
        Prop<V>("Frame.ShadowWidth", [](const V& v) { return frxFloatToString(v.Frame.ShadowWidth); },
                [](V& v, const QString& s) { v.Frame.ShadowWidth = frxStringToFloat(s); }),
        Prop<V>("URL", [](const V& v) { return v.URL; }, [](V& v, const QString& s) { v.URL = s; }),
        Prop<V>("Printable", [](const V& v) { return QString(v.Printable ? "True" : "False"); },
                [](V& v, const QString& s) { v.Printable = frxStringToBool(s); }),
        Prop<V>("Visible", [](const V& v) { return QString(v.Visible ? "True" : "False"); },
                [](V& v, const QString& s) { v.Visible = frxStringToBool(s); }),
        Prop<V>("Tag", [](const V& v) { return QString::number(v.Tag); },
                [](V& v, const QString& s) { v.Tag = int(frxStringToFloat(s)); }),
        Prop<V>("OnBeforePrint", [](const V& v) { return v.OnBeforePrint; },
                [](V& v, const QString& s) { v.OnBeforePrint = s; }),
    };
    return c;
}

// For plain fields, inside a function where M names the view class. Word wrap and automatic width
// are not declared with it because they are set through their own methods.
#define FRX_MEMO_BOOL(NAME, FIELD)                                                                  \
    Prop<M>(NAME, [](const M& v) { return QString(v.FIELD ? "True" : "False"); },                  \
            [](M& v, const QString& s) { v.FIELD = frxStringToBool(s); })
#define FRX_MEMO_NUM(NAME, FIELD)                                                                   \
    Prop<M>(NAME, [](const M& v) { return frxFloatToString(v.FIELD); },                             \
            [](M& v, const QString& s) { v.FIELD = frxStringToFloat(s); })

TfrxViewClass MemoClass()
{
    using M = TfrxMemoView;
    TfrxViewClass c;
    c.ClassName = QStringLiteral("TfrxMemoView");
    // TfrxView's properties are not repeated here: FindProperty and AllProperties reach them
    // through this name.
    c.ParentName = QStringLiteral("TfrxView");
    c.Create = [] { return std::make_unique<TfrxMemoView>(); };
    // The memo's text is missing from this list because it is stored as the content of the
    // element, not as an attribute. A rotation is brought below a full turn: 450 becomes 90, while
    // -90 stays.
    c.Properties = {
        Prop<M>("Font.Name", [](const M& v) { return v.Font.Name; }, [](M& v, const QString& s) { v.Font.Name = s; }),
        Prop<M>("Font.Size", [](const M& v) { return QString::number(v.Font.Size); },
                [](M& v, const QString& s) {
                    // Sizes from 1 to 1000 are taken and the fraction is dropped, so 10.5 becomes
                    // 10.
                    const double d = frxStringToFloat(s);
                    if (d < 1 || d > 1000)
                        throw EfrxReportError(QStringLiteral("Invalid property value: %1").arg(s));
                    v.Font.Size = int(d);
                }),
        Prop<M>("Font.Style", [](const M& v) { return SetName(v.Font.Style, FRX_SET_FONTSTYLES); },
                [](M& v, const QString& s) { v.Font.Style = SetValue(s, FRX_SET_FONTSTYLES); }),
        Prop<M>("Font.Color", [](const M& v) { return frxColorToString(v.Font.Color); },
                [](M& v, const QString& s) { v.Font.Color = frxStringToColor(s); }),
        Prop<M>("HAlign", [](const M& v) { return EnumName(v.HAlign, {"haLeft", "haRight", "haCenter", "haBlock"}); },
                [](M& v, const QString& s) { v.HAlign = TfrxHAlign(EnumValue(s, {"haLeft", "haRight", "haCenter", "haBlock"})); }),
        Prop<M>("VAlign", [](const M& v) { return EnumName(v.VAlign, {"vaTop", "vaBottom", "vaCenter"}); },
                [](M& v, const QString& s) { v.VAlign = TfrxVAlign(EnumValue(s, {"vaTop", "vaBottom", "vaCenter"})); }),
        Prop<M>("Rotation", [](const M& v) { return QString::number(v.Rotation); },
                [](M& v, const QString& s) { v.Rotation = int(frxStringToFloat(s)) % 360; }),
        Prop<M>("WordWrap", [](const M& v) { return QString(v.WordWrap ? "True" : "False"); },
                [](M& v, const QString& s) { v.SetWordWrap(frxStringToBool(s)); }),
        Prop<M>("AutoWidth", [](const M& v) { return QString(v.AutoWidth ? "True" : "False"); },
                [](M& v, const QString& s) { v.SetAutoWidth(frxStringToBool(s)); }),
        FRX_MEMO_BOOL("WordBreak", WordBreak),
        FRX_MEMO_BOOL("AllowHTMLTags", AllowHTMLTags),
        FRX_MEMO_BOOL("AllowExpressions", AllowExpressions),
        FRX_MEMO_BOOL("WYSIWYG", WYSIWYG),
        FRX_MEMO_BOOL("Clipped", Clipped),
        FRX_MEMO_BOOL("RTLReading", RTLReading),
        FRX_MEMO_BOOL("Underlines", Underlines),
        FRX_MEMO_NUM("GapX", GapX),
        FRX_MEMO_NUM("GapY", GapY),
        FRX_MEMO_NUM("LineSpacing", LineSpacing),
        FRX_MEMO_NUM("CharSpacing", CharSpacing),
        FRX_MEMO_NUM("ParagraphGap", ParagraphGap),
        Prop<M>("StretchMode",
                [](const M& v) { return EnumName(v.StretchMode, {"smDontStretch", "smActualHeight", "smMaxHeight"}); },
                [](M& v, const QString& s) {
                    v.StretchMode = TfrxStretchMode(EnumValue(s, {"smDontStretch", "smActualHeight", "smMaxHeight"}));
                }),
    };
    return c;
}

TfrxViewClass ShapeClass()
{
    using S = TfrxShapeView;
    TfrxViewClass c;
    c.ClassName = QStringLiteral("TfrxShapeView");
    c.ParentName = QStringLiteral("TfrxView");
    c.Create = [] { return std::make_unique<TfrxShapeView>(); };
// Used by both functions of the Shape property and removed again right after the list.
#define FRX_SHAPES {"skRectangle", "skRoundRectangle", "skEllipse", "skTriangle", "skDiamond", "skDiagonal1", "skDiagonal2"}
    c.Properties = {
        Prop<S>("Shape", [](const S& v) { return EnumName(v.Shape, FRX_SHAPES); },
                [](S& v, const QString& s) { v.Shape = TfrxShapeKind(EnumValue(s, FRX_SHAPES)); }),
        Prop<S>("Curve", [](const S& v) { return frxFloatToString(v.Curve); },
                [](S& v, const QString& s) { v.Curve = frxStringToFloat(s); }),
    };
#undef FRX_SHAPES
    return c;
}

TfrxViewClass LineClass()
{
    using L = TfrxLineView;
    TfrxViewClass c;
    c.ClassName = QStringLiteral("TfrxLineView");
    c.ParentName = QStringLiteral("TfrxView");
    c.Create = [] { return std::make_unique<TfrxLineView>(); };
    c.Properties = {
        Prop<L>("ArrowStart", [](const L& v) { return QString(v.ArrowStart ? "True" : "False"); },
                [](L& v, const QString& s) { v.ArrowStart = frxStringToBool(s); }),
        Prop<L>("ArrowEnd", [](const L& v) { return QString(v.ArrowEnd ? "True" : "False"); },
                [](L& v, const QString& s) { v.ArrowEnd = frxStringToBool(s); }),
    };
    return c;
}

TfrxViewClass CheckBoxClass()
{
    using C = TfrxCheckBoxView;
    TfrxViewClass c;
    c.ClassName = QStringLiteral("TfrxCheckBoxView");
    c.ParentName = QStringLiteral("TfrxView");
    c.Create = [] { return std::make_unique<TfrxCheckBoxView>(); };
    c.Properties = {
        Prop<C>("Checked", [](const C& v) { return QString(v.Checked ? "True" : "False"); },
                [](C& v, const QString& s) { v.Checked = frxStringToBool(s); }),
    };
    return c;
}

TfrxViewClass PictureClass()
{
    using P = TfrxPictureView;
    TfrxViewClass c;
    c.ClassName = QStringLiteral("TfrxPictureView");
    c.ParentName = QStringLiteral("TfrxView");
    c.Create = [] { return std::make_unique<TfrxPictureView>(); };
    // The image itself is not among the properties. A template stores the file's name, and
    // ShowBand loads the picture into each copy it prints.
    c.Properties = {
        Prop<P>("FileLink", [](const P& v) { return v.FileLink; }, [](P& v, const QString& s) { v.FileLink = s; }),
        Prop<P>("Stretched", [](const P& v) { return QString(v.Stretched ? "True" : "False"); },
                [](P& v, const QString& s) { v.Stretched = frxStringToBool(s); }),
        Prop<P>("KeepAspectRatio", [](const P& v) { return QString(v.KeepAspectRatio ? "True" : "False"); },
                [](P& v, const QString& s) { v.KeepAspectRatio = frxStringToBool(s); }),
        Prop<P>("Center", [](const P& v) { return QString(v.Center ? "True" : "False"); },
                [](P& v, const QString& s) { v.Center = frxStringToBool(s); }),
    };
    return c;
}

const TfrxViewClass* FindClassLocked(ViewClasses& c, const QString& name)
{
    // The caller holds c.lock. The mutex is not recursive, so frxFindViewClass, which takes it,
    // must not be called instead while the lock is held.
    for (const auto& it : c.items)
        if (it->ClassName.compare(name, Qt::CaseInsensitive) == 0)
            return it.get();
    return nullptr;
}

// The property of that name in the class or its ancestors.
const TfrxViewProperty* FindProperty(const TfrxViewClass* cls, const QString& name)
{
    // The class's own properties are looked at before its parent's, so a class can declare a
    // property of its parent anew. Sixteen steps are the bound for a chain of parent names that
    // runs in a circle.
    for (int depth = 0; cls && depth < 16; ++depth) {
        for (const TfrxViewProperty& p : cls->Properties)
            if (p.Name.compare(name, Qt::CaseInsensitive) == 0)
                return &p;
        cls = cls->ParentName.isEmpty() ? nullptr : frxFindViewClass(cls->ParentName);
    }
    return nullptr;
}

// Every property of the class, ancestors' first.
std::vector<const TfrxViewProperty*> AllProperties(const TfrxViewClass* cls)
{
    std::vector<const TfrxViewClass*> chain;
    for (int depth = 0; cls && depth < 16; ++depth) {
        // Each ancestor is put in front of those already found, which turns the walk from class to
        // root into a list from root to class.
        chain.insert(chain.begin(), cls);
        cls = cls->ParentName.isEmpty() ? nullptr : frxFindViewClass(cls->ParentName);
    }
    std::vector<const TfrxViewProperty*> r;
    for (const TfrxViewClass* c : chain)
        for (const TfrxViewProperty& p : c->Properties)
            r.push_back(&p);
    return r;
}
} // namespace

void frxRegisterViewClass(TfrxViewClass cls)
{
    ViewClasses& c = Classes();
    QMutexLocker lock(&c.lock);
    for (auto& it : c.items)
        if (it->ClassName.compare(cls.ClassName, Qt::CaseInsensitive) == 0) {
            // replaced in place: pointers handed out stay valid
            *it = std::move(cls);
            return;
        }
    c.items.push_back(std::make_unique<TfrxViewClass>(std::move(cls)));
}

void frxUnregisterViewClass(const QString& className)
{
    ViewClasses& c = Classes();
    QMutexLocker lock(&c.lock);
    // the entry stays (views may still point at it) but can no longer be made
    for (auto& it : c.items)
        if (it->ClassName.compare(className, Qt::CaseInsensitive) == 0)
            it->Create = nullptr;
}

const TfrxViewClass* frxFindViewClass(const QString& className)
{
    ViewClasses& c = Classes();
    QMutexLocker lock(&c.lock);
    const TfrxViewClass* r = FindClassLocked(c, className);
    // A class whose Create was taken away counts as unknown. Its views can then no longer be read
    // or written, nor can their properties be reached by name.
    return r && r->Create ? r : nullptr;
}

void frxRegisterStandardViews()
{
    // Runs once for the program however many engines and templates ask for it. A class registered
    // later in place of a standard one is therefore not overwritten by the next engine.
    static std::once_flag once;
    std::call_once(once, [] {
        for (TfrxViewClass (*make)() : {ViewClass, MemoClass, ShapeClass, LineClass, CheckBoxClass, PictureClass})
            frxRegisterViewClass(make());
    });
}

void frxSetViewProperty(TfrxView& view, const QString& name, const QString& value)
{
    // The class is found by the name the view gives itself. If that class is not registered, no
    // property is found either, and the same error is raised as for an unknown name.
    const TfrxViewProperty* p = FindProperty(frxFindViewClass(QLatin1String(view.ClassName())), name);
    if (!p || !p->Set)
        throw EfrxReportError(QStringLiteral("%1: unknown property %2").arg(QLatin1String(view.ClassName()), name));
    p->Set(view, value);
}

QString frxGetViewProperty(const TfrxView& view, const QString& name)
{
    const TfrxViewProperty* p = FindProperty(frxFindViewClass(QLatin1String(view.ClassName())), name);
    if (!p || !p->Get)
        throw EfrxReportError(QStringLiteral("%1: unknown property %2").arg(QLatin1String(view.ClassName()), name));
    return p->Get(view);
}

// ---------------------------------------------------------------- reading and writing templates

namespace {
// ReadBand calls itself for bands inside bands; this bounds how deep a file can drive it.
constexpr int kMaxBandDepth = 8;
// 64 MiB, tested both before a file is read and before its text is parsed.
constexpr size_t kMaxTemplateBytes = 64u << 20;

[[noreturn]] void TemplateError(const QString& msg)
{
    throw EfrxReportError(QStringLiteral("Invalid report template: %1").arg(msg));
}

QString Attr(const pugi::xml_node& n, const char* name)
{
    // An attribute that is missing gives an empty text, the same as one that is there but empty.
    // Where the difference matters, the attribute itself has to be asked for.
    return QString::fromUtf8(n.attribute(name).value());
}

double AttrFloat(const pugi::xml_node& n, const char* name, double def)
{
    // Returns def for a missing attribute. One that is there must be a number from 0 to 100000, so
    // no negative sizes or margins get into a template this way.
    pugi::xml_attribute a = n.attribute(name);
    if (!a)
        return def;
    const double v = frxStringToFloat(QString::fromUtf8(a.value()));
    if (v < 0 || v > 100000)
        TemplateError(QStringLiteral("%1 out of range").arg(QLatin1String(name)));
    return v;
}

bool AttrBool(const pugi::xml_node& n, const char* name, bool def)
{
    pugi::xml_attribute a = n.attribute(name);
    return a ? frxStringToBool(QString::fromUtf8(a.value())) : def;
}

// Read in both directions, from name to type on loading and from type to name on saving, so a new
// band type has to be added in one place. Names are matched with regard to case.
const std::pair<const char*, TfrxBandType> kBandNames[] = {
    {"ReportTitle", btReportTitle}, {"PageHeader", btPageHeader}, {"Header", btHeader}, {"Data", btData},
    {"Footer", btFooter},           {"PageFooter", btPageFooter}, {"ReportSummary", btReportSummary}};

const char* BandName(TfrxBandType t)
{
    for (const auto& b : kBandNames)
        if (b.second == t)
            return b.first;
    return "Data";
}

// A component's element as a store node: attributes other than class and
// Name, child elements nested at most kMaxStoreDepth deep.
constexpr int kMaxStoreDepth = 8;

void ReadStoreNode(const pugi::xml_node& n, TfrxStoreNode& node, int depth)
{
    // The component's own element is depth 1, so depth 8 is still read and 9 is refused.
    if (depth > kMaxStoreDepth)
        TemplateError(QStringLiteral("elements of a component nested too deeply"));
    node.Name = QString::fromUtf8(n.name());
    for (pugi::xml_attribute a : n.attributes()) {
        const QString name = QString::fromUtf8(a.name());
        // The template reader handles these two itself, and only on the component's own element.
        // Further down they are ordinary attributes and are kept.
        if (depth == 1 && (name == QLatin1String("class") || name == QLatin1String("Name")))
            continue;
        node.Attributes.append({name, QString::fromUtf8(a.value())});
    }
    for (pugi::xml_node c : n.children()) {
        // Elements alone are kept. Text between them and comments are dropped, so a component must
        // store its data in attributes and child elements.
        if (c.type() != pugi::node_element)
            continue;
        TfrxStoreNode& child = node.AddChild(QString());
        ReadStoreNode(c, child, depth + 1);
    }
}

void WriteStoreNode(pugi::xml_node& n, const TfrxStoreNode& node)
{
    // The reverse of ReadStoreNode. The caller has already made the element and written class and
    // Name, which a node read from a file does not hold.
    for (const auto& a : node.Attributes)
        n.append_attribute(a.first.toUtf8().constData()) = a.second.toUtf8().constData();
    for (const TfrxStoreNode& c : node.Children) {
        pugi::xml_node cn = n.append_child(c.Name.toUtf8().constData());
        WriteStoreNode(cn, c);
    }
}

std::unique_ptr<TfrxView> ReadView(const pugi::xml_node& n)
{
    const QString cls = Attr(n, "class");
    const TfrxViewClass* vc = frxFindViewClass(cls);
    if (!vc)
        TemplateError(QStringLiteral("unknown view class \"%1\"").arg(cls));
    std::unique_ptr<TfrxView> v = vc->Create();
    // Attributes are applied in the order of the file, through the registered setters. A name the
    // class does not know or a value its setter refuses throws, and the whole load fails with it.
    for (pugi::xml_attribute a : n.attributes()) {
        const QString name = QString::fromUtf8(a.name());
        if (name == QLatin1String("class"))
            continue;
        frxSetViewProperty(*v, name, QString::fromUtf8(a.value()));
    }
    // The test covers classes derived from the memo too: their text is the content of the element
    // as well.
    if (auto* memo = dynamic_cast<TfrxMemoView*>(v.get()))
        memo->Text = QString::fromUtf8(n.child_value());
    return v;
}

std::unique_ptr<TfrxBand> ReadBand(const pugi::xml_node& n, int depth)
{
    // The bands directly on a page are depth 1.
    if (depth > kMaxBandDepth)
        TemplateError(QStringLiteral("bands nested too deeply"));
    auto b = std::make_unique<TfrxBand>();
    const QString type = Attr(n, "type");
    bool known = false;
    for (const auto& bn : kBandNames)
        if (type == QLatin1String(bn.first)) {
            b->BandType = bn.second;
            known = true;
        }
    if (!known)
        TemplateError(QStringLiteral("unknown band type \"%1\"").arg(type));
    b->Name = Attr(n, "Name");
    b->Height = AttrFloat(n, "Height", 0);
    b->Stretched = AttrBool(n, "Stretched", false);
    b->StartNewPage = AttrBool(n, "StartNewPage", false);
    b->PrintOnFirstPage = AttrBool(n, "PrintOnFirstPage", true);
    b->Visible = AttrBool(n, "Visible", true);
    b->DataSetName = Attr(n, "DataSet");
    b->OnBeforePrint = Attr(n, "OnBeforePrint");
    b->Tag = int(AttrFloat(n, "Tag", 0));
    // Whether RowCount is there is noted apart from its value, because RowCount="0" is a valid
    // band of no rows while a missing one is not.
    const bool counted = !n.attribute("RowCount").empty();
    if (counted) {
        const double rows = AttrFloat(n, "RowCount", 0);
        if (rows < 0 || rows > frxMaxRowCount || !b->DataSetName.isEmpty())
            TemplateError(QStringLiteral("band \"%1\": RowCount is 0 to %2 rows of a band without a data set").arg(b->Name).arg(frxMaxRowCount));
        b->RowCount = int(rows);
    }
    // A data band must get its rows from somewhere, either a data set or a count. This catches the
    // band that names neither.
    if (b->BandType == btData && b->DataSetName.isEmpty() && !counted)
        TemplateError(QStringLiteral("data band \"%1\" names no data set").arg(b->Name));
    for (pugi::xml_node c : n.children()) {
        if (c.type() != pugi::node_element)
            continue;
        const QString tag = QString::fromUtf8(c.name());
        if (tag == QLatin1String("view")) {
            b->Objects.push_back(ReadView(c));
        } else if (tag == QLatin1String("band")) {
            std::unique_ptr<TfrxBand> child = ReadBand(c, depth + 1);
            if (b->BandType != btData)
                TemplateError(QStringLiteral("only a data band holds bands"));
            // Each band inside has one place it can go. A second header finds its place taken,
            // fits none of the other cases and ends in the error below, as do band types that
            // belong on the page.
            if (child->BandType == btHeader && !b->Header)
                b->Header = std::move(child);
            else if (child->BandType == btFooter && !b->Footer)
                b->Footer = std::move(child);
            else if (child->BandType == btData)
                b->Details.push_back(std::move(child));
            else
                TemplateError(QStringLiteral("a data band holds one header, one footer and data bands"));
        } else {
            TemplateError(QStringLiteral("unexpected element <%1>").arg(tag));
        }
    }
    return b;
}

void WriteView(pugi::xml_node parent, const TfrxView& v)
{
    pugi::xml_node n = parent.append_child("view");
    n.append_attribute("class") = v.ClassName();
    const TfrxViewClass* vc = frxFindViewClass(QLatin1String(v.ClassName()));
    if (!vc)
        throw EfrxReportError(QStringLiteral("View class %1 is not registered").arg(QLatin1String(v.ClassName())));
    // A new view of the class shows the defaults. What equals them is left out of the file, so
    // changing a default in a view class also changes how files that left the property out will
    // read.
    const std::unique_ptr<TfrxView> fresh = vc->Create();
    for (const TfrxViewProperty* p : AllProperties(vc)) {
        if (!p->Get)
            continue;
        const QString value = p->Get(v);
        // A property with a Stored test of its own decides for itself. The others are compared as
        // texts, in the very form in which they would be written.
        const bool stored = p->Stored ? p->Stored(v) : value != p->Get(*fresh);
        if (stored)
            n.append_attribute(p->Name.toUtf8().constData()) = value.toUtf8().constData();
    }
    if (auto* memo = dynamic_cast<const TfrxMemoView*>(&v); memo && !memo->Text.isEmpty())
        n.append_child(pugi::node_pcdata).set_value(memo->Text.toUtf8().constData());
}

void WriteBand(pugi::xml_node parent, const TfrxBand& b)
{
    pugi::xml_node n = parent.append_child("band");
    n.append_attribute("type") = BandName(b.BandType);
    if (!b.Name.isEmpty())
        n.append_attribute("Name") = b.Name.toUtf8().constData();
    // Written even when it is 0. The flags further down appear only where they differ from what
    // ReadBand assumes for a missing attribute: False for Stretched and StartNewPage, True for
    // PrintOnFirstPage and Visible.
    n.append_attribute("Height") = frxFloatToString(b.Height).toUtf8().constData();
    // A data band without a data set must carry its RowCount, 0 included, because ReadBand refuses
    // a data band that has neither.
    if (!b.DataSetName.isEmpty())
        n.append_attribute("DataSet") = b.DataSetName.toUtf8().constData();
    else if (b.BandType == btData)
        n.append_attribute("RowCount") = b.RowCount;
    if (b.Stretched)
        n.append_attribute("Stretched") = "True";
    if (b.StartNewPage)
        n.append_attribute("StartNewPage") = "True";
    if (!b.PrintOnFirstPage)
        n.append_attribute("PrintOnFirstPage") = "False";
    if (!b.Visible)
        n.append_attribute("Visible") = "False";
    if (b.Tag)
        n.append_attribute("Tag") = b.Tag;
    if (!b.OnBeforePrint.isEmpty())
        n.append_attribute("OnBeforePrint") = b.OnBeforePrint.toUtf8().constData();
    // Views first, then header, details and footer. The details must keep their order, since they
    // print in it; the header and the footer are told apart by their type when read.
    for (const auto& v : b.Objects)
        WriteView(n, *v);
    if (b.Header)
        WriteBand(n, *b.Header);
    for (const auto& d : b.Details)
        WriteBand(n, *d);
    if (b.Footer)
        WriteBand(n, *b.Footer);
}
} // namespace

// Reads a template from its XML text. All of it is built in a local template and moved into this
// one at the very end, so an error anywhere leaves the present template as it was.
void TfrxReportTemplate::LoadFromString(const QByteArray& xml)
{
    frxRegisterStandardViews();
    if (size_t(xml.size()) > kMaxTemplateBytes)
        TemplateError(QStringLiteral("file too large"));
    pugi::xml_document doc;
    // no DOCTYPE processing: entities of the file are never expanded
    const pugi::xml_parse_result res =
        doc.load_buffer(xml.constData(), size_t(xml.size()), pugi::parse_default & ~pugi::parse_doctype, pugi::encoding_utf8);
    if (!res)
        TemplateError(QString::fromUtf8(res.description()) + QStringLiteral(" at offset %1").arg(res.offset));
    pugi::xml_node root = doc.child("report");
    if (!root)
        TemplateError(QStringLiteral("no <report> element"));
    const QString version = Attr(root, "version");
    // A file without a version is read as version 1.
    if (!version.isEmpty() && version != QLatin1String("1"))
        TemplateError(QStringLiteral("unsupported version %1").arg(version));
    TfrxReportTemplate t;
    t.Name = Attr(root, "Name");
    t.DoublePass = AttrBool(root, "DoublePass", false);
    t.OnStartReport = Attr(root, "OnStartReport");
    try {
        for (pugi::xml_node c : root.children()) {
            if (c.type() != pugi::node_element)
                continue;
            const QString tag = QString::fromUtf8(c.name());
            if (tag == QLatin1String("variable")) {
                const QString name = Attr(c, "Name");
                if (name.isEmpty())
                    TemplateError(QStringLiteral("a variable without a name"));
                t.Variables << TfrxTemplateVariable{name, Attr(c, "Expression")};
            } else if (tag == QLatin1String("component")) {
                const QString cls = Attr(c, "class");
                std::unique_ptr<TfrxDialogComponent> comp = CreateComponent(cls);
                if (!comp)
                    TemplateError(QStringLiteral("unknown component class \"%1\"").arg(cls));
                // The name is set before ReadData runs, so the component can already use it there.
                // The node does not contain it.
                comp->Name = Attr(c, "Name");
                TfrxStoreNode node;
                ReadStoreNode(c, node, 1);
                comp->ReadData(node);
                // Loaded is called for the components after the last element has been read, so a
                // component may name a view on a page further down the file.
                t.Components.push_back(std::move(comp));
            } else if (tag == QLatin1String("page")) {
                auto p = std::make_unique<TfrxPage>();
                p->Name = Attr(c, "Name");
                p->PaperWidth = AttrFloat(c, "PaperWidth", 210);
                p->PaperHeight = AttrFloat(c, "PaperHeight", 297);
                p->LeftMargin = AttrFloat(c, "LeftMargin", 10);
                p->TopMargin = AttrFloat(c, "TopMargin", 10);
                p->RightMargin = AttrFloat(c, "RightMargin", 10);
                p->BottomMargin = AttrFloat(c, "BottomMargin", 10);
                if (c.attribute("Color"))
                    p->Color = frxStringToColor(Attr(c, "Color"));
                p->OnBeforePrint = Attr(c, "OnBeforePrint");
                p->Tag = int(AttrFloat(c, "Tag", 0));
                // Paper below 10 mm and margins that leave nothing between them are refused: 105
                // and 105 on a width of 210 is already too much.
                if (p->PaperWidth < 10 || p->PaperHeight < 10 ||
                    p->TopMargin + p->BottomMargin >= p->PaperHeight || p->LeftMargin + p->RightMargin >= p->PaperWidth)
                    TemplateError(QStringLiteral("page \"%1\" has no room inside its margins").arg(p->Name));
                for (pugi::xml_node bn : c.children()) {
                    if (bn.type() != pugi::node_element)
                        continue;
                    if (QString::fromUtf8(bn.name()) != QLatin1String("band"))
                        TemplateError(QStringLiteral("unexpected element <%1>").arg(QString::fromUtf8(bn.name())));
                    std::unique_ptr<TfrxBand> b = ReadBand(bn, 1);
                    std::unique_ptr<TfrxBand>* slot = nullptr;
                    // The four page-level bands have one place each and choose it through slot. A
                    // data band is moved into its list at once, which leaves b empty, so nothing
                    // below may use b unless slot is set.
                    switch (b->BandType) {
                    case btReportTitle: slot = &p->ReportTitle; break;
                    case btPageHeader: slot = &p->PageHeader; break;
                    case btPageFooter: slot = &p->PageFooter; break;
                    case btReportSummary: slot = &p->ReportSummary; break;
                    case btData: p->DataBands.push_back(std::move(b)); break;
                    default: TemplateError(QStringLiteral("a header or footer belongs inside a data band"));
                    }
                    if (slot) {
                        // The test comes before the move because the message still needs the
                        // band's type.
                        if (*slot)
                            TemplateError(QStringLiteral("page \"%1\" has two %2 bands").arg(p->Name, QLatin1String(BandName(b->BandType))));
                        *slot = std::move(b);
                    }
                }
                t.Pages.push_back(std::move(p));
            } else {
                TemplateError(QStringLiteral("unexpected element <%1>").arg(tag));
            }
        }
        // names of views in the components become views
        for (const auto& comp : t.Components)
            comp->Loaded(t);
    } catch (const EfrxReportError& e) {
        // Errors of the value readers, such as "Invalid number: x", get the template prefix put in
        // front here. Those that already begin with it pass through, so the prefix does not appear
        // twice.
        if (e.Message().startsWith(QLatin1String("Invalid report template")))
            throw;
        TemplateError(e.Message());
    }
    *this = std::move(t);
}

namespace {

// Every field of the component, band and page classes is copied here: a
// field added to them belongs here too.
void CopyComponent(const TfrxComponent& from, TfrxComponent& to)
{
    to.Name = from.Name;
    to.Tag = from.Tag;
    to.OnBeforePrint = from.OnBeforePrint;
    // The target's own views go first and are replaced by clones, so the two components share no
    // view.
    to.Objects.clear();
    to.Objects.reserve(from.Objects.size());
    for (const auto& v : from.Objects)
        to.Objects.push_back(v->Clone());
}

std::unique_ptr<TfrxBand> CopyBand(const TfrxBand* from)
{
    // An absent band copies to an absent band, which lets the callers pass optional bands
    // unchecked.
    if (!from)
        return nullptr;
    auto b = std::make_unique<TfrxBand>();
    CopyComponent(*from, *b);
    b->BandType = from->BandType;
    b->Height = from->Height;
    b->Stretched = from->Stretched;
    b->StartNewPage = from->StartNewPage;
    b->PrintOnFirstPage = from->PrintOnFirstPage;
    b->Visible = from->Visible;
    b->DataSetName = from->DataSetName;
    b->RowCount = from->RowCount;
    b->Header = CopyBand(from->Header.get());
    b->Footer = CopyBand(from->Footer.get());
    for (const auto& d : from->Details)
        b->Details.push_back(CopyBand(d.get()));
    return b;
}

} // namespace

// Makes an independent copy with views of its own. The copy is built aside and moved into place at
// the end.
bool TfrxReportTemplate::CopyTo(TfrxReportTemplate& to) const
{
    // Components offer no way to be cloned, so a template that has any is not copied: the result
    // is false and the target stays unchanged. LoadFromFile then parses the text instead.
    if (!Components.empty())
        return false;
    TfrxReportTemplate t;
    t.Name = Name;
    t.DoublePass = DoublePass;
    t.OnStartReport = OnStartReport;
    t.Variables = Variables;
    for (const auto& from : Pages) {
        auto p = std::make_unique<TfrxPage>();
        // Takes over what a page shares with a band: name, tag, event and views. The page's own
        // fields follow one by one.
        CopyComponent(*from, *p);
        p->PaperWidth = from->PaperWidth;
        p->PaperHeight = from->PaperHeight;
        p->LeftMargin = from->LeftMargin;
        p->TopMargin = from->TopMargin;
        p->RightMargin = from->RightMargin;
        p->BottomMargin = from->BottomMargin;
        p->Color = from->Color;
        p->ReportTitle = CopyBand(from->ReportTitle.get());
        p->PageHeader = CopyBand(from->PageHeader.get());
        p->PageFooter = CopyBand(from->PageFooter.get());
        p->ReportSummary = CopyBand(from->ReportSummary.get());
        for (const auto& d : from->DataBands)
            p->DataBands.push_back(CopyBand(d.get()));
        t.Pages.push_back(std::move(p));
    }
    to = std::move(t);
    return true;
}

QByteArray TfrxReportTemplate::SaveToString() const
{
    // WriteView needs the registered classes, and a template can be saved without one having been
    // loaded before.
    frxRegisterStandardViews();
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child("report");
    root.append_attribute("version") = "1";
    if (!Name.isEmpty())
        root.append_attribute("Name") = Name.toUtf8().constData();
    if (DoublePass)
        root.append_attribute("DoublePass") = "True";
    if (!OnStartReport.isEmpty())
        root.append_attribute("OnStartReport") = OnStartReport.toUtf8().constData();
    for (const TfrxTemplateVariable& v : Variables) {
        pugi::xml_node n = root.append_child("variable");
        n.append_attribute("Name") = v.Name.toUtf8().constData();
        n.append_attribute("Expression") = v.Expression.toUtf8().constData();
    }
    // The element gets class and Name here and the component adds the rest through WriteData. The
    // reader takes the two apart again in the same way.
    for (const auto& c : Components) {
        pugi::xml_node n = root.append_child("component");
        n.append_attribute("class") = c->ComponentClassName().toUtf8().constData();
        if (!c->Name.isEmpty())
            n.append_attribute("Name") = c->Name.toUtf8().constData();
        TfrxStoreNode node;
        c->WriteData(node);
        WriteStoreNode(n, node);
    }
    for (const auto& p : Pages) {
        pugi::xml_node n = root.append_child("page");
        if (!p->Name.isEmpty())
            n.append_attribute("Name") = p->Name.toUtf8().constData();
        // Paper and margins are written even at their defaults, so a saved page does not depend on
        // what the reader assumes for a missing attribute.
        const std::pair<const char*, double> dims[] = {
            {"PaperWidth", p->PaperWidth}, {"PaperHeight", p->PaperHeight}, {"LeftMargin", p->LeftMargin},
            {"TopMargin", p->TopMargin},   {"RightMargin", p->RightMargin}, {"BottomMargin", p->BottomMargin}};
        for (const auto& d : dims)
            n.append_attribute(d.first) = frxFloatToString(d.second).toUtf8().constData();
        if (p->Color != clNone)
            n.append_attribute("Color") = frxColorToString(p->Color).toUtf8().constData();
        if (p->Tag)
            n.append_attribute("Tag") = p->Tag;
        if (!p->OnBeforePrint.isEmpty())
            n.append_attribute("OnBeforePrint") = p->OnBeforePrint.toUtf8().constData();
        // Title and page header are written before the data bands, summary and page footer after
        // them. The reader sorts bands by type, so among them only the order of the data bands
        // carries meaning.
        for (const TfrxBand* b : {p->ReportTitle.get(), p->PageHeader.get()})
            if (b)
                WriteBand(n, *b);
        for (const auto& b : p->DataBands)
            WriteBand(n, *b);
        for (const TfrxBand* b : {p->ReportSummary.get(), p->PageFooter.get()})
            if (b)
                WriteBand(n, *b);
    }
    // Collects what pugixml writes, piece by piece, in a byte array instead of a file.
    struct Writer : pugi::xml_writer {
        QByteArray data;
        void write(const void* d, size_t n) override { data.append(static_cast<const char*>(d), qsizetype(n)); }
    } w;
    doc.save(w, "  ", pugi::format_default, pugi::encoding_utf8);
    return w.data;
}

// ---------------------------------------------------------------- expression source

namespace {
// The number of a variable is also its place in kSysVarNames, so both lists must grow together.
// svCount stays last: it is the number of names that GetVarIndex goes through.
enum SysVar { svPage, svPageAll, svTotalPages, svTotalPagesAll, svLine, svLineAll, svDate, svTime, svCopy, svCopies, svCount };
const char* const kSysVarNames[] = {"Page", "Page#", "TotalPages", "TotalPages#", "Line", "Line#", "Date", "Time", "Copy", "Copies"};
} // namespace

// A text with [expressions] taken apart once: plain runs, names read
// straight from their source (fields and system variables, what most texts
// hold) and the rest left to the evaluator.
struct TfrxTextPart {
    QString text;      // plain text, the expression, or the name
    // -1 for plain text and for expressions. Otherwise it is a place in the source's list of
    // variables, good for the generation the plan was made in.
    int var = -1;      // a name read through GetVarData
    bool expr = false; // an expression for the evaluator
    bool totals = false;   // the name TotalPages or TotalPages#
    // the expression prepared on first use, for the source's generation
    // then, and whether evaluating it may act (call a function that has
    // effects, a script member or a call-back)
    mutable IPtr<IADStanExpressionEvaluator> eval;
    // The source counts from 0 upwards, so -1 matches no generation and the expression is prepared
    // on its first use.
    mutable int evalGeneration = -1;
    // True until the expression has been prepared and looked at, so an unknown one is treated as
    // if it acted.
    mutable bool acts = true;
    mutable bool readsTotals = true;   // it reads TotalPages or TotalPages#
    // An expression that is one call of a script function on names alone
    // ("F(DataSet.Field, Page)") is called as the evaluator would call it,
    // with the arguments in a list kept for the part (a call made while the
    // list is in use goes through the evaluator).
    mutable int callFunc = -1;
    mutable std::vector<int> callArgs;
    mutable VariantArray callValues;
    mutable bool callInUse = false;
};
struct TfrxTextPlan {
    std::vector<TfrxTextPart> parts;
    int generation = 0;      // of the names' indexes
    bool totals = false;     // a part is the name TotalPages or TotalPages#
    bool readsOnly = true;   // no part but plain text and names: expanding it has no effect
};

// What expressions of a template see: system variables, fields of the data
// sets ("DataSet.Field"), report and template variables, script constants,
// names left to OnGetValue, and the script's methods as functions.
class TfrxExpressionSource : public TInterfacedObject,
                             public IADStanExpressionDataSource,
                             public IADStanExpressionFunctionSource {
    HB_CLASS(TfrxExpressionSource, TInterfacedObject)
public:
    explicit TfrxExpressionSource(TfrxReportEngine* engine) : FEngine(engine) {}

    enum Kind { kSystem, kField, kVariable, kTemplateVariable, kConst, kComponent, kComponentProperty, kMember, kCallback };
    struct Var {
        Kind kind = kCallback;
        int sys = 0;
        // Borrowed from the engine. Adding or removing a data set resets the source, so no
        // variable outlives the set it points to.
        TfrxDataSet* ds = nullptr;
        QString name;   // field, variable or callback name
        Variant value;  // constants
    };

    // Forgets what names stand for, to be called when a name may mean something else than before.
    // Function numbers are kept, because they do not depend on the variables; ClearFunctions drops
    // those.
    void Reset()
    {
        FVars.clear();
        FIndex.clear();
        FCache.clear();
        FTemplateValues.clear();
        FPlans.clear();
        // Plans held elsewhere, in the band plans or by a running expansion, still carry the old
        // variable numbers. The new generation tells them not to use these.
        ++FGeneration;
    }

    using TextPart = TfrxTextPart;
    using TextPlan = TfrxTextPlan;
    // Shared: an expression may expand another text, and the plans may be
    // dropped while one is in use.
    std::shared_ptr<const TextPlan> PlanOf(const QString& text)
    {
        // The plan is kept under the whole text and shared by all views with that text. "Page
        // [Page] of [TotalPages]" becomes four parts: the plain "Page ", the name Page, the plain
        // " of " and the name TotalPages, which is marked as a total.
        auto it = FPlans.constFind(text);
        if (it != FPlans.constEnd())
            return it.value();
        auto plan = std::make_shared<TextPlan>();
        plan->generation = FGeneration;
        QString run;
        const qsizetype n = text.size();
        qsizetype i = 0;
        while (i < n) {
            const QChar c = text[i];
            if (c != u'[') {
                run += c;
                ++i;
                continue;
            }
            // the matching bracket, with nested brackets and quoted texts inside
            int depth = 0;
            bool quoted = false;
            qsizetype j = i;
            for (; j < n; ++j) {
                const QChar d = text[j];
                if (d == u'\'')
                    quoted = !quoted;
                else if (!quoted && d == u'[')
                    ++depth;
                else if (!quoted && d == u']' && --depth == 0)
                    break;
            }
            if (j >= n) {   // no closing bracket: the rest is plain text
                run += QStringView(text).mid(i);
                break;
            }
            const QString expr = text.mid(i + 1, j - i - 1);
            i = j + 1;
            // Empty brackets print nothing and do not end the plain run, so "a[]b" becomes one
            // part, "ab".
            if (expr.trimmed().isEmpty())
                continue;
            // The plain text gathered so far becomes a part in front of the expression, and run
            // starts empty again.
            if (!run.isEmpty())
                plan->parts.emplace_back().text = std::exchange(run, QString());
            // Fields and system variables are read directly from here on. Any other content, even
            // the lone name of a variable or constant, goes to the evaluator and makes the plan
            // one that may act.
            const int var = PlainNameVar(expr.trimmed());
            if (var < 0)
                plan->readsOnly = false;
            TfrxTextPart& part = plan->parts.emplace_back();
            // A name is kept trimmed because VarValue may have to look it up again by this text.
            // An expression keeps its spaces.
            part.text = var < 0 ? expr : expr.trimmed();
            part.var = var;
            part.expr = var < 0;
            if (var >= 0 && FVars[size_t(var)].kind == kSystem &&
                (FVars[size_t(var)].sys == svTotalPages || FVars[size_t(var)].sys == svTotalPagesAll)) {
                part.totals = true;
                plan->totals = true;
            }
        }
        if (!run.isEmpty())
            plan->parts.emplace_back().text = run;
        FPlans.insert(text, plan);
        return plan;
    }

    // Plans, variable indexes and prepared expressions count for one
    // generation: a reset or a new preparation begins the next.
    int Generation() const { return FGeneration; }

    // The value of an expression part, prepared once for its plan.
    Variant EvaluatePart(const TextPart& part)
    {
        // Has to come first: it fills in callFunc and the evaluator that are used below.
        PreparePart(part);
        // A part that is one plain call skips the evaluator. If the function leads back to the
        // same part, the argument list is busy and the inner call goes through the evaluator.
        if (part.callFunc >= 0 && !part.callInUse)
            return CallPart(part);
        return part.eval->Evaluate();
    }

    // Whether an expression of the plan (not a name alone) reads the totals.
    bool ExpressionsReadTotals(const TextPlan& plan)
    {
        // Looks at expressions alone; totals that stand as names by themselves are marked in
        // plan.totals.
        for (const TextPart& part : plan.parts)
            if (part.expr) {
                PreparePart(part);
                if (part.readsTotals)
                    return true;
            }
        return false;
    }

    // Whether expanding a text could do more than read values, so that even
    // a pass that throws the text away must expand it (its expressions are
    // prepared to tell).
    bool Acts(const TextPlan& plan)
    {
        if (plan.readsOnly)
            return false;
        for (const TextPart& part : plan.parts)
            if (part.expr) {
                PreparePart(part);
                if (part.acts)
                    return true;
            }
        return false;
    }

    // What the evaluator gives for a name alone.
    Variant VarValue(int index)
    {
        // An empty value counts as Null, so a name read directly and the same name inside an
        // expression give the same text.
        Variant v = GetVarData(index);
        return v.IsEmpty() ? Variant::Null() : v;
    }

    // The same for a name of a plan, found again when the source was reset
    // since the plan was made (a function of the text set a new variable).
    Variant VarValue(const TextPlan& plan, const TextPart& part)
    {
        // The stored number belongs to the generation of the plan. After a reset the list of
        // variables was built anew and the same number may mean another name, so the name is
        // looked up instead; one that is gone gives Null.
        if (plan.generation == FGeneration)
            return VarValue(part.var);
        const int index = GetVarIndex(part.text);
        return index < 0 ? Variant::Null() : VarValue(index);
    }

    // Finds what a name stands for and gives it a number that GetVarData understands. The order of
    // the tests decides between equal names: system variable, field, report variable, template
    // variable, constant, component, script path, component property and last the call-back. A
    // template variable called Page is therefore never reached by that name.
    int GetVarIndex(const QString& name) override
    {
        const QString key = frxUpperKey(name);
        auto it = FIndex.constFind(key);
        if (it != FIndex.constEnd()) {
            // A known name has to be noted as well: the flags were cleared for the expression
            // being prepared now, and this name may have been found for an earlier one.
            NoteActs(FVars[size_t(it.value())]);
            return it.value();
        }
        Var v;
        bool found = false;
        for (int i = 0; i < svCount && !found; ++i)
            if (name.compare(QLatin1String(kSysVarNames[i]), Qt::CaseInsensitive) == 0) {
                v.kind = kSystem;
                v.sys = i;
                found = true;
            }
        if (!found) {
            const qsizetype dot = name.indexOf(u'.');
            // The first dot parts data set and field. Quotes around the field are taken off, so
            // Wykaz."Nr wagonu" reads the field Nr wagonu. If the set or the field is missing, the
            // search goes on with the other kinds.
            if (dot > 0) {
                TfrxDataSet* ds = FEngine->FindDataSet(name.left(dot));
                QString field = name.mid(dot + 1);
                if (field.size() >= 2 && field.front() == u'"' && field.back() == u'"')
                    field = field.mid(1, field.size() - 2);
                if (ds && ds->HasField(field)) {
                    v.kind = kField;
                    v.ds = ds;
                    v.name = field;
                    found = true;
                }
            }
        }
        // Just the name is kept and its value is read from the engine each time, so setting a
        // known variable again needs no reset.
        if (!found && FEngine->FVariables.contains(key)) {
            v.kind = kVariable;
            v.name = key;
            found = true;
        }
        if (!found)
            for (const TfrxTemplateVariable& tv : FEngine->FTemplate.Variables)
                if (tv.Name.compare(name, Qt::CaseInsensitive) == 0) {
                    v.kind = kTemplateVariable;
                    v.name = tv.Name;
                    found = true;
                    break;
                }
        // The value is copied into the variable here, so later reads do not go back to the script.
        if (!found && FEngine->FScript->FindConst(name, v.value)) {
            v.kind = kConst;
            found = true;
        }
        if (!found && FEngine->IsComponentName(name)) {
            // a page, band or view stands for itself: its name
            v.kind = kComponent;
            v.name = name;
            found = true;
        }
        if (!found && name.contains(u'.') && FEngine->IsScriptPath(name)) {
            // a member of a script object, class or component
            v.kind = kMember;
            v.name = name;
            found = true;
        }
        if (!found) {
            const qsizetype dot = name.indexOf(u'.');
            if (dot > 0 && FEngine->IsComponentName(name.left(dot))) {
                v.kind = kComponentProperty;
                v.name = name;
                found = true;
            }
        }
        if (!found) {
            // a script function called without brackets is no variable
            const TfrxScriptMethod* m = FEngine->FScript->FindMethod(name);
            // Without a call-back an unknown name is an error for the evaluator to report. With
            // one, it is accepted here and asked for when it is read.
            if (!FEngine->OnGetValue || (m && m->MinArgs() == 0))
                return -1;
            v.kind = kCallback;
            v.name = name;
        }
        NoteActs(v);
        FVars.push_back(v);
        FIndex.insert(key, int(FVars.size()) - 1);
        return int(FVars.size()) - 1;
    }
    TADDataType GetVarType(int) override { return dtUnknown; }
    TADExpressionScopeKind GetVarScope(int) override { return ckField; }
    // Reads the present value of a numbered variable. Constants and component names are held in
    // the entry; the other kinds are asked for anew on each call, so a prepared expression follows
    // the data from row to row.
    Variant GetVarData(int index) override
    {
        if (index < 0 || index >= int(FVars.size()))
            return Variant::Null();
        const Var& v = FVars[size_t(index)];
        switch (v.kind) {
        case kSystem: return FEngine->SystemVariable(v.sys);
        case kField: return v.ds->GetValue(v.name);
        case kVariable: return FEngine->FVariables.value(v.name);
        case kTemplateVariable: return TemplateVariable(v.name);
        case kConst: return v.value;
        case kComponent: return Variant(v.name);
        case kMember: return FEngine->CallScriptPath(v.name, {}, false);
        case kComponentProperty: {
            Variant value;
            FEngine->GetComponentProperty(v.name, value);
            return value;
        }
        case kCallback: {
            Variant value = Variant::Null();
            if (FEngine->OnGetValue)
                FEngine->OnGetValue(v.name, value);
            return value;
        }
        }
        return Variant::Null();
    }
    void SetVarData(int, const Variant&) override {}
    Variant GetSubAggregateValue(int) override { return Variant::Null(); }
    void* GetPosition() override { return nullptr; }
    void SetPosition(void*) override {}
    int GetRowNum() override { return FEngine->FLine; }
    QString GetDatabase() override { return QString(); }
    QString GetUser() override { return QString(); }

    int GetFuncIndex(const QString& name, int& minArgs, int& maxArgs) override
    {
        const TfrxScriptMethod* m = FEngine->FScript->FindMethod(name);
        // members, the evaluator's own and the program's functions may act
        if (!m || m->HasEffects)
            FActs = true;
        if (!m) {
            // a member call: its arguments are checked when it runs, against
            // the class of the object the path stands for then
            if (!name.contains(u'.') || !FEngine->IsScriptPath(name))
                return -1;
            // The number of arguments is not known yet, so any count up to the bound is let
            // through.
            minArgs = 0;
            maxArgs = kMaxMemberArgs;
            // The same path gets the same number again. Numbers are places in FFuncs and prepared
            // expressions hold on to them, so entries are added at the end and not removed one by
            // one.
            for (int i = 0; i < int(FFuncs.size()); ++i)
                if (!FFuncs[size_t(i)].method && FFuncs[size_t(i)].path.compare(name, Qt::CaseInsensitive) == 0)
                    return i;
            FFuncs.push_back({nullptr, name});
            return int(FFuncs.size()) - 1;
        }
        minArgs = m->MinArgs();
        maxArgs = int(m->Params.size());
        for (int i = 0; i < int(FFuncs.size()); ++i)
            if (FFuncs[size_t(i)].method == m)
                return i;
        FFuncs.push_back({m, QString()});
        return int(FFuncs.size()) - 1;
    }
    Variant CallFunc(int index, const QList<Variant>& args) override
    {
        // An entry without a method stands for a member of a script object and is called by its
        // path. A script function goes through CallMethod, which checks the count and adds the
        // defaults.
        const Func& f = FFuncs[size_t(index)];
        if (!f.method)
            return FEngine->CallScriptPath(f.path, args, true);
        return FEngine->FScript->CallMethod(*f.method, args);
    }

    // PreparedOf returns a copy, and the reference in it keeps the evaluator alive during the call
    // even if the expression causes the cache to be emptied.
    Variant Evaluate(const QString& expression) { return PreparedOf(expression).eval->Evaluate(); }

    struct Prepared {
        IPtr<IADStanExpressionEvaluator> eval;
        bool acts = true;
        bool readsTotals = true;
        int callFunc = -1;           // see TfrxTextPart
        std::vector<int> callArgs;
    };
    // Prepares an expression once and keeps it under its text as written; the evaluator gets the
    // text with indexes rewritten as calls. While it prepares, it asks this source for each name
    // and function, and those questions set the two flags read afterwards.
    Prepared PreparedOf(const QString& expression)
    {
        auto it = FCache.constFind(expression);
        if (it == FCache.constEnd()) {
            // the names and functions the expression reaches tell whether it acts
            FActs = false;
            FReadsTotals = false;
            Prepared p;
            p.eval = CreateExpressionParser()->Prepare(IPtr<IADStanExpressionDataSource>(this),
                                                       RewriteIndexing(expression), {}, {poDefaultExpr}, QString());
            // Read before PlainCall, which looks names and functions up once more and could change
            // them.
            const bool acts = FActs, readsTotals = FReadsTotals;
            PlainCall(expression, p.callFunc, p.callArgs);
            p.acts = acts;
            p.readsTotals = readsTotals;
            it = FCache.insert(expression, p);
        }
        return it.value();
    }

    void PreparePart(const TextPart& part)
    {
        // Prepared anew when the part has no evaluator yet or the source has moved on, because the
        // numbers held inside belong to one generation.
        if (!part.eval || part.evalGeneration != FGeneration) {
            Prepared p = PreparedOf(part.text);
            part.eval = p.eval;
            part.acts = p.acts;
            part.readsTotals = p.readsTotals;
            part.callFunc = p.callFunc;
            part.callArgs = p.callArgs;
            // Emptied so that CallPart fills the defaults in again: the function may be another
            // one now.
            part.callValues.clear();
            part.evalGeneration = FGeneration;
        }
    }

    // A prepared call of a part (see TfrxTextPart): its arguments read in
    // order, then the function, with the evaluator's errors.
    Variant CallPart(const TextPart& part)
    {
        // Calls the function directly with arguments read in order. The flag marks the part's list
        // as busy, and the guard below clears it also when an argument or the function throws.
        part.callInUse = true;
        struct InUse {
            bool& b;
            ~InUse() { b = false; }
        } inUse{part.callInUse};
        try {
            VariantArray& values = part.callValues;
            const qsizetype k = qsizetype(part.callArgs.size());
            const TfrxScriptMethod* m = FFuncs[size_t(part.callFunc)].method;
            if (m && m->Call) {
                // a script function gets every argument, the defaults of
                // those left out (the same on every call) kept in the list
                const qsizetype n = m->Params.size();
                // The sizes differ only on the first call after PreparePart emptied the list. For
                // F(A, B = 5, C = 6) written as F(X), places 1 and 2 get 5 and 6 once, and later
                // calls write place 0 alone.
                if (values.size() != n) {
                    values.resize(n);
                    for (qsizetype i = k; i < n; ++i)
                        values[i] = m->Params[i].Default;
                }
                for (qsizetype i = 0; i < k; ++i)
                    values[i] = VarValue(part.callArgs[size_t(i)]);
                return m->Call(m->Name, std::as_const(values));
            }
            // A member of a script object, or a function with nothing behind it, gets just the
            // arguments written, with no defaults added here.
            if (values.size() != k)
                values.resize(k);
            for (qsizetype i = 0; i < k; ++i)
                values[i] = VarValue(part.callArgs[size_t(i)]);
            return CallFunc(part.callFunc, std::as_const(values));
        } catch (const EADExpressionError&) {
            throw;
        } catch (const EVariantError& e) {
            throw EADExprEvalError(e.Message());
        }
    }

    // Drops the prepared expressions (they hold references to this source).
    void ClearCache()
    {
        FCache.clear();
        FPlans.clear();
        // Counts as a new generation, so plans that are still held elsewhere prepare their
        // expressions again.
        ++FGeneration;
    }
    void ClearFunctions() { FFuncs.clear(); }

private:
    // Reading a script member, a template variable (another expression) or
    // a name left to the call-back may act.
    void NoteActs(const Var& v)
    {
        if (v.kind == kMember || v.kind == kTemplateVariable || v.kind == kCallback)
            FActs = true;
        if (v.kind == kSystem && (v.sys == svTotalPages || v.sys == svTotalPagesAll))
            FReadsTotals = true;
    }

    // Whether a prepared expression is one call of a function of this
    // source on names alone, each read as a variable: the function's index
    // and the names' indexes as the evaluator found them. Only a text the
    // evaluator's reader takes the same way is such a call (names start with
    // a letter or '_' and go on with letters, digits, '_', '$', '#' and
    // dots before a name; spaces between them).
    void PlainCall(const QString& e, int& func, std::vector<int>& args)
    {
        // Set first, so each early return below means that the text is no plain call. "F(Wykaz.Lp,
        // Page)" is one, while "F(1)", "F(A + B)" and "F(A) + 1" are left to the evaluator.
        func = -1;
        args.clear();
        const qsizetype n = e.size();
        qsizetype i = 0;
        auto skipSpaces = [&] {
            while (i < n && e[i].isSpace())
                ++i;
        };
        auto isStart = [](QChar c) { return c.isLetter() || c == u'_'; };
        // Reads one name, or gives an empty text when the next characters are not one. A dot
        // belongs to the name only when a letter or underscore follows it.
        auto name = [&]() -> QString {
            skipSpaces();
            if (i >= n || !isStart(e[i]))
                return QString();
            const qsizetype from = i++;
            while (i < n && (e[i].isLetterOrNumber() || e[i] == u'_' || e[i] == u'$' || e[i] == u'#' ||
                             (e[i] == u'.' && i + 1 < n && isStart(e[i + 1]))))
                ++i;
            // '@' and '$' may also start the next name, '.' go on the name: not ours
            if (i < n && (e[i] == u'.' || e[i] == u'@' || e[i] == u'$'))
                return QString();
            return e.mid(from, i - from);
        };
        auto keyword = [](const QString& w) {
            return w.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0 ||
                   w.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 ||
                   w.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0;
        };
        // These words have a meaning of their own for the evaluator and are no functions of this
        // source.
        const QString fn = name();
        if (fn.isEmpty() || keyword(fn) || fn.compare(QLatin1String("CAST"), Qt::CaseInsensitive) == 0 ||
            fn.compare(QLatin1String("CONVERT"), Qt::CaseInsensitive) == 0)
            return;
        skipSpaces();
        if (i >= n || e[i] != u'(')
            return;
        ++i;
        std::vector<int> found;
        skipSpaces();
        if (i < n && e[i] == u')') {
            ++i;
        } else {
            for (;;) {
                const QString arg = name();
                if (arg.isEmpty() || keyword(arg))
                    return;
                // Gives the number that CallPart reads on each call. A name without one ends the
                // attempt, and the evaluator then deals with it.
                const int index = GetVarIndex(arg);
                if (index < 0)
                    return;
                found.push_back(index);
                skipSpaces();
                if (i < n && e[i] == u',') {
                    ++i;
                    continue;
                }
                if (i < n && e[i] == u')') {
                    ++i;
                    break;
                }
                return;
            }
        }
        skipSpaces();
        // Anything left behind the closing bracket makes the call a part of a larger expression.
        if (i != n)
            return;
        int minArgs = 0, maxArgs = 0;
        const int index = GetFuncIndex(fn, minArgs, maxArgs);
        // A wrong number of arguments is not reported here; the evaluator does that when the
        // expression is used.
        if (index < 0 || int(found.size()) < minArgs || int(found.size()) > maxArgs)
            return;
        func = index;
        args = std::move(found);
    }

    // The variable a field ("DataSet.Field") or system variable stands for
    // when the expression is that name alone; -1 for any other expression.
    int PlainNameVar(const QString& name)
    {
        if (name.isEmpty() || !(name[0].isLetter() || name[0] == u'_'))
            return -1;
        // Quotes, spaces and operators are not allowed, so a quoted field goes to the evaluator
        // even when it stands alone.
        for (const QChar c : name)
            if (!(c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'#'))
                return -1;
        const int index = GetVarIndex(name);
        if (index < 0)
            return -1;
        const Kind kind = FVars[size_t(index)].kind;
        // Variables, constants and the other kinds give -1 and are evaluated as expressions,
        // although they have a number.
        return kind == kField || kind == kSystem ? index : -1;
    }

    Variant TemplateVariable(const QString& name)
    {
        // The list holds the variables being evaluated now, outermost first. With A defined as B +
        // 1 and B as A, reading A enters A, then B, then meets A again and throws instead of going
        // on without end.
        if (FInTemplateVariable.contains(name))
            throw EfrxReportError(QStringLiteral("Variable %1 refers to itself").arg(name));
        for (const TfrxTemplateVariable& tv : FEngine->FTemplate.Variables)
            if (tv.Name == name) {
                FInTemplateVariable << name;
                // Takes the name off again on each way out. Without this, one failed evaluation
                // would make each later read look like a circle.
                struct Pop {
                    QStringList& l;
                    ~Pop() { l.removeLast(); }
                } pop{FInTemplateVariable};
                return Evaluate(tv.Expression);
            }
        return Variant::Null();
    }

    static constexpr int kMaxMemberArgs = 64;

    // "Obj[i]" and "Obj.Prop[i]" of script objects become the calls
    // "Obj.Default(i)" and "Obj.Prop(i)" that the evaluator reads; any other
    // bracket is left to the evaluator (quoted names).
    QString RewriteIndexing(const QString& e) const
    {
        // Most expressions have no bracket and come back as they are, without a copy.
        if (!e.contains(u'['))
            return e;
        QString out;
        const qsizetype n = e.size();
        qsizetype i = 0;
        while (i < n) {
            const QChar c = e[i];
            // Quoted texts are copied whole, so a bracket inside one is not taken for an index.
            if (c == u'\'') {
                const qsizetype from = i++;
                while (i < n && e[i] != u'\'')
                    ++i;
                ++i;
                out += e.mid(from, i - from);
                continue;
            }
            if (c == u'"') {
                const qsizetype close = e.indexOf(u'"', i + 1);
                const qsizetype end = close < 0 ? n : close + 1;
                out += e.mid(i, end - i);
                i = end;
                continue;
            }
            if (c.isLetter() || c == u'_') {
                const qsizetype from = i;
                while (i < n && (e[i].isLetterOrNumber() || e[i] == u'_' || e[i] == u'.' || e[i] == u'#'))
                    ++i;
                const QString word = e.mid(from, i - from);
                out += word;
                if (i < n && e[i] == u'[') {
                    QString target;
                    // With a path that the script knows, the bracket simply becomes a call. For an
                    // object alone the default property's name is put in between: with Items as
                    // the default, List[0] becomes List.Items(0). For any other word the bracket
                    // stays and is copied by the next round of the loop.
                    if (FEngine->IsScriptPath(word))
                        target = QString();   // an indexed property named in the path
                    else if (const TfrxClassMember* d = DefaultPropertyOf(word))
                        target = u'.' + d->Name;
                    else
                        continue;
                    // the matching bracket, quotes and nested brackets respected
                    int depth = 0;
                    qsizetype j = i;
                    for (; j < n; ++j) {
                        if (e[j] == u'\'') {
                            ++j;
                            while (j < n && e[j] != u'\'')
                                ++j;
                        } else if (e[j] == u'[') {
                            ++depth;
                        } else if (e[j] == u']' && --depth == 0) {
                            break;
                        }
                    }
                    // Without a closing bracket nothing is rewritten, and the evaluator meets the
                    // text as it was.
                    if (j >= n)
                        continue;
                    // The index may itself contain indexes, so it goes through the same rewriting:
                    // both brackets of A[B[1]] are turned.
                    out += target + u'(' + RewriteIndexing(e.mid(i + 1, j - i - 1)) + u')';
                    i = j + 1;
                }
                continue;
            }
            out += c;
            ++i;
        }
        return out;
    }

    const TfrxClassMember* DefaultPropertyOf(const QString& name) const
    {
        TfrxScriptInstance inst;
        QString cls;
        if (!FEngine->ResolveInstance(name, inst, cls))
            return nullptr;
        return FEngine->FScript->FindDefaultProperty(cls);
    }

    struct Func {
        const TfrxScriptMethod* method;   // a script function, or
        QString path;                     // a member of a script class
    };
    TfrxReportEngine* FEngine;
    std::vector<Var> FVars;
    // From the upper-case name to its place in FVars. The two are filled and emptied together.
    QHash<QString, int> FIndex;
    QHash<QString, Prepared> FCache;
    bool FActs = false;   // while preparing: a name or function reached may act
    bool FReadsTotals = false;   // while preparing: TotalPages or TotalPages# is read
    QHash<QString, Variant> FTemplateValues;
    // The places are the function numbers held in prepared expressions, so clearing this list must
    // go together with dropping those expressions.
    std::vector<Func> FFuncs;
    // Works as a stack: the last name in it is the variable being evaluated at the moment.
    QStringList FInTemplateVariable;
    QHash<QString, std::shared_ptr<const TextPlan>> FPlans;
    int FGeneration = 0;
};

// ---------------------------------------------------------------- engine

// One text of a view (a memo's text, a picture's file link) with its plan.
struct TfrxReportEngine::TextSlot {
    QString text;
    // Tells a slot never used from one whose text is empty.
    bool known = false;
    std::shared_ptr<const TfrxTextPlan> plan;   // null: the text holds no expression
};

struct TfrxReportEngine::ViewPlan {
    // Compared by address and class to see whether the view at this place is still the one the
    // plan was made for.
    const TfrxView* proto = nullptr;
    const std::type_info* type = nullptr;
    int kind = kOtherView;
    int generation = -1;
    TextSlot text;
};

struct TfrxReportEngine::BandPlan {
    const TfrxBand* band = nullptr;
    std::vector<ViewPlan> views;   // by the view's place in the band
};

// A memo of the page being built whose text waits for the page totals: the
// values of its other parts, read while its row was current.
struct TfrxReportEngine::PendingText {
    // Not owned: the memo belongs to a page of the prepared report, so its text must be finished
    // or dropped while that page exists.
    TfrxMemoView* memo = nullptr;
    // Shared, so the plan stays whole even if the source empties its own list before the texts are
    // finished.
    std::shared_ptr<const TfrxTextPlan> plan;
    std::vector<QString> values;   // by part; empty for the totals
};

TfrxReportEngine::TfrxReportEngine() : FScript(std::make_unique<TfrxScript>())
{
    frxRegisterStandardViews();
    FSource = IPtr<TfrxExpressionSource>(new TfrxExpressionSource(this));
    FOutline.SetRoot(&FPrepared.Outline);
    // The script must know its engine before the modules are made: AddEngineClasses leaves the
    // outline out when there is none.
    FScript->SetEngine(this);
    FScript->CreateModules();
}

TfrxReportEngine::~TfrxReportEngine()
{
    // prepared expressions hold the source; drop them so it can go
    FBandPlans.clear();
    FSource->ClearCache();
}

void TfrxReportEngine::LoadFromString(const QByteArray& xml)
{
    FComponentNames.reset();
    FTemplate.LoadFromString(xml);
    // Band plans are found by the address of their band. The old bands are gone now and new ones
    // may sit at the same addresses, so the plans must go too.
    FBandPlans.clear();
    FSource->Reset();
}

// Loads a template and keeps its parsed form for the next engine that wants the same file. The
// file is still read each time and its whole text compared, so a changed file is noticed; what is
// saved is the parsing.
void TfrxReportEngine::LoadFromFile(const QString& fileName)
{
    FComponentNames.reset();
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EfrxReportError(QStringLiteral("Cannot open file \"%1\"").arg(fileName));
    if (f.size() > qint64(kMaxTemplateBytes))
        TemplateError(QStringLiteral("file too large"));
    const QByteArray xml = f.readAll();
    // A run prints many documents of few forms: each file's text is parsed
    // once and its template copied while the file holds the same text.
    struct TParsed {
        QByteArray Xml;
        std::shared_ptr<const TfrxReportTemplate> Template;
    };
    static QMutex mutex;
    // never destroyed: views go before the program's last statics, not after
    static auto& parsed = *new QHash<QString, TParsed>;
    std::shared_ptr<const TfrxReportTemplate> known;
    {
        // Held for the lookup alone. The shared pointer keeps the template alive while it is
        // copied, even if another thread empties the table meanwhile.
        QMutexLocker lock(&mutex);
        auto it = parsed.constFind(fileName);
        if (it != parsed.constEnd() && it->Xml == xml)
            known = it->Template;
    }
    // A successful copy replaces the template, so the same kept state has to be dropped as after
    // parsing.
    if (known && known->CopyTo(FTemplate)) {
        FBandPlans.clear();
        FSource->Reset();
    } else {
        LoadFromString(xml);
        auto kept = std::make_shared<TfrxReportTemplate>();
        // A template with components cannot be copied. It is not kept and is parsed on each load.
        if (FTemplate.CopyTo(*kept)) {
            QMutexLocker lock(&mutex);
            if (parsed.size() >= 32)  // a run's forms are far fewer
                parsed.clear();
            parsed.insert(fileName, TParsed{xml, std::move(kept)});
        }
    }
    // Set last: after a failed load the engine keeps the file name it had.
    FFileName = fileName;
}

void TfrxReportEngine::SaveToFile(const QString& fileName) const
{
    // The text goes to a temporary file that takes the place of the real one in commit. If writing
    // fails the old file remains, and commit also reports errors of the write before it.
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly))
        throw EfrxReportError(QStringLiteral("Cannot create file \"%1\"").arg(fileName));
    f.write(FTemplate.SaveToString());
    if (!f.commit())
        throw EfrxReportError(QStringLiteral("Cannot write file \"%1\"").arg(fileName));
}

void TfrxReportEngine::AddDataSet(TfrxDataSet* dataSet)
{
    // The engine does not own its data sets. Null is ignored, and so is a set that is already in
    // the list.
    if (dataSet && !FDataSets.contains(dataSet))
        FDataSets.append(dataSet);
    // A name looked up before may now be a field of the new set.
    FSource->Reset();
}

void TfrxReportEngine::RemoveDataSet(TfrxDataSet* dataSet)
{
    FDataSets.removeAll(dataSet);
    FSource->Reset();
}

TfrxDataSet* TfrxReportEngine::FindDataSet(const QString& userName) const
{
    for (TfrxDataSet* d : FDataSets)
        if (d->UserName.compare(userName, Qt::CaseInsensitive) == 0)
            return d;
    return nullptr;
}

void TfrxReportEngine::SetVariable(const QString& name, const Variant& value)
{
    const QString key = frxUpperKey(name);
    const bool known = FVariables.contains(key);
    FVariables.insert(key, value);
    // A known variable's value is read when it is needed. A new name, though, may so far have
    // stood for something else or been left to the call-back, so all names are looked up again.
    if (!known)
        FSource->Reset();
}

void TfrxReportEngine::AddFunction(const QString& syntax, const QString& category, const QString& description)
{
    FScript->AddMethod(
        syntax,
        [this](const QString& name, const VariantArray& params) {
            // The call-back is looked at when the function runs, so it may be set after the
            // functions were declared. It gets the name in upper case.
            return OnUserFunction ? OnUserFunction(frxUpperKey(name), params) : Variant::Null();
        },
        category, description);
    // The function numbers go together with the expressions that hold them, which the reset on the
    // next line drops.
    FSource->ClearFunctions();
    FSource->Reset();
}

Variant TfrxReportEngine::SystemVariable(int which) const
{
    // Page counts within this pass, while Page# adds the pages that were there before: the second
    // new page after 5 older ones has Page 2 and Page# 7. Line starts again for each run of a data
    // band; Line# runs through the whole pass.
    switch (which) {
    case svPage: return Variant(FPage);
    case svPageAll: return Variant(FFirstPageIndex + FPage);
    case svTotalPages: return Variant(FTotalPages);
    case svTotalPagesAll: return Variant(FTotalAll);
    case svLine: return Variant(FLine);
    case svLineAll: return Variant(FLineAll);
    case svDate: return Variant(TDateTime(Date()));
    case svTime: return Variant(TDateTime(Time()));
    case svCopy: return Variant(Copy);
    case svCopies: return Variant(Copies);
    default: return Variant::Null();
    }
}

Variant TfrxReportEngine::Calc(const QString& expression)
{
    return FSource->Evaluate(expression);
}

QString TfrxReportEngine::ExpandText(const QString& text)
{
    // A text without a bracket holds no expression and is returned as the same shared string.
    if (!text.contains(u'['))
        return text;
    return ExpandPlan(text, *FSource->PlanOf(text));
}

// A value's text as VarToStr gives it: integers, with texts the commonest
// values of a report, are written from their digits, straight into a text
// of their own or at the end of a text of several parts.
static constexpr qsizetype kDigitsRoom = 24;
// An integer's digits at the end of the buffer: where they start, or -1 for
// a value that is no integer of that kind.
static qsizetype IntegerDigits(const Variant& v, char16_t (&digits)[kDigitsRoom])
{
    const TVarType type = v.VarType();
    // Booleans have words for their text, and a large unsigned number would not fit the signed
    // type used below. Both are left to VarToStr.
    if (!v.IsOrdinal() || type == varBoolean || type == varUInt64)
        return -1;
    const int64_t i = v.ToInt64();
    // Subtracting from zero in the unsigned type gives the right size even for the smallest 64-bit
    // number, where a plain minus would overflow.
    uint64_t u = i < 0 ? 0 - uint64_t(i) : uint64_t(i);
    qsizetype p = kDigitsRoom;
    // Digits are written from the end backwards. For -42 they fill places 23 and 22 and the sign
    // place 21, so the result is 21 and the text is 24 - 21 = 3 characters long. The longest
    // number needs 20 places.
    do {
        digits[--p] = char16_t(u'0' + u % 10);
        u /= 10;
    } while (u);
    if (i < 0)
        digits[--p] = u'-';
    return p;
}

static QString ValueText(Variant&& v)
{
    // the value is this call's own: its text is taken, not shared and let go
    if (const QString* s = v.UnicodeText())
        return std::move(*const_cast<QString*>(s));
    char16_t digits[kDigitsRoom];
    const qsizetype p = IntegerDigits(v, digits);
    if (p < 0)
        return VarToStr(v);
    return QString(reinterpret_cast<const QChar*>(digits + p), kDigitsRoom - p);
}

// As ValueText, but it writes at the end of the text being built and so makes no string in between
// for texts and integers.
static void AppendValueText(QString& out, const Variant& v)
{
    if (const QString* s = v.UnicodeText()) {
        out += *s;
        return;
    }
    char16_t digits[kDigitsRoom];
    const qsizetype p = IntegerDigits(v, digits);
    if (p < 0)
        out += VarToStr(v);
    else
        out.append(reinterpret_cast<const QChar*>(digits + p), kDigitsRoom - p);
}

QString TfrxReportEngine::ExpandPlan(const QString& text, const TfrxTextPlan& plan)
{
    // a text that is one name or one expression is that value's text
    if (plan.parts.size() == 1) {
        // A single part of plain text matches neither case and goes through the loop below. A plan
        // without parts, from a text such as "[]", gives an empty text there.
        const TfrxTextPart& part = plan.parts.front();
        if (part.var >= 0)
            return ValueText(FSource->VarValue(plan, part));
        if (part.expr)
            return ValueText(FSource->EvaluatePart(part));
    }
    QString out;
    // The length of the source text is just a first guess that often saves growing step by step.
    out.reserve(text.size());
    for (const TfrxTextPart& part : plan.parts) {
        if (part.var >= 0)
            AppendValueText(out, FSource->VarValue(plan, part));
        else if (part.expr)
            AppendValueText(out, FSource->EvaluatePart(part));
        else
            out += part.text;
    }
    return out;
}

// ---------------------------------------------------------------- band engine

// A picture file named by a template: nothing for a name that is no
// readable picture or a file too large to be one.
static QImage LoadPictureFile(const QString& fileName)
{
    const QString name = fileName.trimmed();
    if (name.isEmpty())
        return QImage();
    const QFileInfo info(name);
    // The size limit is 64 MiB and is tested before anything is read.
    if (!info.isFile() || info.size() > (64 << 20))
        return QImage();
    QImage image;
    image.load(name);
    return image;
}

static double MmToPx(double mm)
{
    // 25.4 mm are one inch and so 96 pixels: 297 mm give about 1122.5.
    return mm * 96.0 / 25.4;
}

double TfrxReportEngine::FooterTop() const
{
    // The lowest place the body may reach. A4 with a bottom margin of 10 mm ends at 287 mm, about
    // 1084.7 pixels; a visible footer 30 pixels high brings that to 1054.7. A hidden footer takes
    // no room.
    const double bottom = MmToPx(FCurTemplatePage->PaperHeight - FCurTemplatePage->BottomMargin);
    const TfrxBand* f = FCurTemplatePage->PageFooter.get();
    return f && f->Visible ? bottom - f->Height : bottom;
}

void TfrxReportEngine::StartPage()
{
    // Runs before the paper size and margins are read, so an event may still change them for this
    // page.
    RunEvent(FCurTemplatePage->OnBeforePrint);
    auto p = std::make_unique<TfrxReportPage>();
    p->Width = MmToPx(FCurTemplatePage->PaperWidth);
    p->Height = MmToPx(FCurTemplatePage->PaperHeight);
    p->LeftMargin = FCurTemplatePage->LeftMargin;
    p->TopMargin = FCurTemplatePage->TopMargin;
    p->RightMargin = FCurTemplatePage->RightMargin;
    p->BottomMargin = FCurTemplatePage->BottomMargin;
    p->Color = FCurTemplatePage->Color;
    FCurPage = FTarget->AddPage(std::move(p));
    // Counted before the header prints, so a page number in the header is that of the new page.
    ++FPage;
    FCurY = MmToPx(FCurTemplatePage->TopMargin);
    TfrxBand* header = FCurTemplatePage->PageHeader.get();
    // FPage counts through the whole pass. The first page made from a second template page is
    // therefore not a first page here, and its header prints even without PrintOnFirstPage.
    if (header && (FPage > 1 || header->PrintOnFirstPage)) {
        // Keeps ShowBand from breaking the page for this band; a break would start a page and with
        // it this header again.
        FInPageBand = true;
        ShowBand(header);
        FInPageBand = false;
    }
}

void TfrxReportEngine::EndPage()
{
    if (TfrxBand* footer = FCurTemplatePage->PageFooter.get()) {
        FInPageBand = true;
        // The footer stands at a fixed place, so the position jumps there however far down the
        // body has come.
        FCurY = FooterTop();
        ShowBand(footer);
        FInPageBand = false;
    }
}

// Whether a view is a picture, a memo or neither, known per class: a failed
// cast walks the whole class tree.
int TfrxReportEngine::ViewKind(const TfrxView& view)
{
    // Type descriptions are compared by address. A report has few view classes, so the list stays
    // short and each class goes through the casts below once.
    const std::type_info* type = &typeid(view);
    for (const auto& [t, kind] : FViewKinds)
        if (t == type)
            return kind;
    const int kind = dynamic_cast<const TfrxPictureView*>(&view)  ? kPictureView
                     : dynamic_cast<const TfrxMemoView*>(&view) ? kMemoView
                                                                 : kOtherView;
    FViewKinds.emplace_back(type, kind);
    return kind;
}

TfrxReportEngine::BandPlan& TfrxReportEngine::PlanOfBand(const TfrxBand& band)
{
    // Bands are known by address. Each plan is on the heap, so a plan in use stays where it is
    // when a page break in the middle of a band adds plans for the footer and the header.
    for (const auto& p : FBandPlans)
        if (p->band == &band)
            return *p;
    auto& p = FBandPlans.emplace_back(std::make_unique<BandPlan>());
    p->band = &band;
    return *p;
}

// The plan of a view at a place of its band, made again when the view, its
// class or the expressions' generation changed.
TfrxReportEngine::ViewPlan& TfrxReportEngine::PlanOfView(BandPlan& plan, size_t index, const TfrxView& view)
{
    // Grown on demand, because views may be added to a band after its plan was made.
    if (index >= plan.views.size())
        plan.views.resize(index + 1);
    ViewPlan& v = plan.views[index];
    const std::type_info* type = &typeid(view);
    if (v.proto != &view || v.type != type || v.generation != FSource->Generation()) {
        v = ViewPlan();
        v.proto = &view;
        v.type = type;
        v.kind = ViewKind(view);
        v.generation = FSource->Generation();
    }
    return v;
}

// The plan of a text kept in its slot while the text stays the same.
std::shared_ptr<const TfrxTextPlan> TfrxReportEngine::PlanOfText(TextSlot& slot, const QString& text)
{
    // Comparing is cheap in the usual case, where the text is the very string seen last time. A
    // text without a bracket gets no plan, and callers take that as a text to use unchanged.
    if (!slot.known || !SameText(slot.text, text)) {
        slot.text = text;
        slot.known = true;
        slot.plan = text.contains(u'[') ? FSource->PlanOf(text) : nullptr;
    }
    return slot.plan;
}

void TfrxReportEngine::KeepPendingText(TfrxMemoView& memo, std::shared_ptr<const TfrxTextPlan> plan)
{
    PendingText pending;
    pending.memo = &memo;
    pending.values.resize(plan->parts.size());
    // The parts are read now, in their order, because the data set has moved on by the time the
    // totals are known. For "[Page]/[TotalPages]" on page 2 the values are "2", "/" and an empty
    // place.
    for (size_t i = 0; i < plan->parts.size(); ++i) {
        const TfrxTextPart& part = plan->parts[i];
        if (part.totals)
            continue;
        if (part.var >= 0)
            pending.values[i] = ValueText(FSource->VarValue(*plan, part));
        else if (part.expr)
            pending.values[i] = ValueText(FSource->EvaluatePart(part));
        else
            pending.values[i] = part.text;
    }
    // Moved at the end, since the loop above still works on the plan.
    pending.plan = std::move(plan);
    FPendingTexts.push_back(std::move(pending));
}

void TfrxReportEngine::FinishPendingTexts()
{
    // The totals are set by now. Each text is put together from its stored values with the totals
    // in the empty places: "2", "/" and a total of 7 give "2/7". The memos are still on their
    // pages, which this relies on.
    for (PendingText& pending : FPendingTexts) {
        QString text;
        for (size_t i = 0; i < pending.plan->parts.size(); ++i) {
            const TfrxTextPart& part = pending.plan->parts[i];
            text += part.totals ? ValueText(FSource->VarValue(*pending.plan, part))
                                                             : pending.values[i];
        }
        pending.memo->Text = text;
    }
    FPendingTexts.clear();
}

bool TfrxReportEngine::CanFinishTotalsLater()
{
    // An event could read the totals or do something that counts how often it runs, so any event
    // on a page, band or view calls for the two real passes.
    for (const auto& page : FTemplate.Pages)
        if (!page->OnBeforePrint.isEmpty())
            return false;
    bool can = true;
    try {
        // The walk cannot be stopped, so once the answer is no, the bands that follow return at
        // once.
        ForEachBand(FTemplate, [&](TfrxBand* band) {
            if (!can || !band->OnBeforePrint.isEmpty()) {
                can = false;
                return;
            }
            for (const auto& view : band->Objects) {
                if (!view->OnBeforePrint.isEmpty()) {
                    can = false;
                    return;
                }
                const int kind = ViewKind(*view);
                QString text;
                if (kind == kMemoView && static_cast<const TfrxMemoView&>(*view).AllowExpressions)
                    text = static_cast<const TfrxMemoView&>(*view).Text;
                else if (kind == kPictureView)
                    text = static_cast<const TfrxPictureView&>(*view).FileLink;
                if (!text.contains(u'['))
                    continue;
                // What rules the single pass out is an expression that acts or calculates with the
                // totals, such as [TotalPages + 1]. A total alone in a memo of a fixed band can
                // wait, since it does not change the layout.
                const std::shared_ptr<const TfrxTextPlan> plan = FSource->PlanOf(text);
                // a picture is read as its row prints; a stretching band
                // measures its texts with the totals in them
                if (FSource->Acts(*plan) || FSource->ExpressionsReadTotals(*plan) ||
                    ((kind == kPictureView || band->Stretched) && plan->totals)) {
                    can = false;
                    return;
                }
            }
        });
    } catch (const Exception&) {
        // an expression that cannot be read fails where two passes meet it
        return false;
    }
    return can;
}

// Prints one band: runs its event, copies its views with their texts expanded, settles the height,
// breaks the page if needed and places the copies at the present position. Bands shown from
// inside, such as the footer and header of a page break, go through here as well.
void TfrxReportEngine::ShowBand(TfrxBand* band)
{
    if (!band)
        return;
    // Comes before the test, so the event itself can decide whether the band prints.
    RunEvent(band->OnBeforePrint);
    if (!band->Visible)
        return;
    const double left = MmToPx(FCurTemplatePage->LeftMargin);
    double height = band->Height;
    // The first of two passes only counts pages: a band of fixed height
    // needs no views, only the expressions that act when they run.
    const bool layoutOnly = FLayoutPass && !band->Stretched;
    // this band's views wait in the list of its nesting level
    const size_t level = size_t(FBandDepth);
    if (FBandViews.size() <= level)
        FBandViews.resize(level + 1);
    FBandViews[level].clear();
    // Counts the nesting up now and down again on each way out, exceptions included. The footer
    // and header of a page break inside this band thus use the list of the next level and leave
    // this band's waiting views alone.
    struct Depth {
        int& d;
        ~Depth() { --d; }
    } depth{++FBandDepth};
    BandPlan& plan = PlanOfBand(*band);
    for (size_t i = 0; i < band->Objects.size(); ++i) {
        RunEvent(band->Objects[i]->OnBeforePrint);
        // The event may have removed views, so the place is tested again before it is used.
        if (i >= band->Objects.size())
            break;
        TfrxView* proto = band->Objects[i].get();
        // Read after the event, so a view can be hidden or shown for the row at hand.
        if (!proto->Visible)
            continue;
        // a copy has its prototype's class: one look at the class serves both
        ViewPlan& vp = PlanOfView(plan, i, *proto);
        const bool isPicture = vp.kind == kPictureView, isMemo = vp.kind == kMemoView;
        // While pages are just counted, a text is expanded when that does something and its result
        // is dropped. Skipping it would make functions with effects run in one pass and not in the
        // other.
        if (layoutOnly) {
            if (isPicture) {
                auto* picture = static_cast<TfrxPictureView*>(proto);
                if (auto p = PlanOfText(vp.text, picture->FileLink); p && FSource->Acts(*p))
                    ExpandPlan(picture->FileLink, *p);
            } else if (isMemo) {
                auto* memo = static_cast<TfrxMemoView*>(proto);
                if (memo->AllowExpressions)
                    if (auto p = PlanOfText(vp.text, memo->Text); p && FSource->Acts(*p))
                        ExpandPlan(memo->Text, *p);
            }
            continue;
        }
        // The template's view stays as it is, and each row works on a copy, so an expanded text
        // does not replace the expressions.
        std::unique_ptr<TfrxView> v = CopyOfView(*proto);
        // The event has already run on the template's view and is not wanted in the prepared page.
        v->OnBeforePrint.clear();
        if (isPicture) {
            auto* picture = static_cast<TfrxPictureView*>(v.get());
            if (!picture->FileLink.isEmpty()) {
                auto p = PlanOfText(vp.text, picture->FileLink);
                picture->Picture = LoadPictureFile(p ? ExpandPlan(picture->FileLink, *p) : picture->FileLink);
            }
            picture->FitPicture();
        }
        if (auto* memo = isMemo ? static_cast<TfrxMemoView*>(v.get()) : nullptr) {
            if (memo->AllowExpressions)
                if (auto p = PlanOfText(vp.text, memo->Text)) {
                    // With the totals to come later, the values of this row are stored and the
                    // text is set at the end of the pass. The memo's address stays good because
                    // only its owning pointer moves from list to list.
                    if (FTotalsLater && p->totals)
                        KeepPendingText(*memo, std::move(p));
                    else
                        memo->Text = ExpandPlan(memo->Text, *p);
                }
            // smActualHeight takes the height of the text, larger or smaller; smMaxHeight at first
            // only grows. For a memo 20 high, a text of 40 gives 40 in both, while a text of 12
            // gives 12 in the first and leaves 20 in the second. The band grows to the lowest
            // edge.
            if (band->Stretched && memo->StretchMode != smDontStretch) {
                const double h = memo->CalcHeight();
                if (memo->StretchMode == smActualHeight || h > memo->Height)
                    memo->Height = h;
                height = std::max(height, memo->AbsTop + memo->Height);
            }
        }
        FBandViews[level].push_back(std::move(v));
    }
    // Needs a second round: the band's height is known only after all its memos have been
    // measured, and these memos then reach down to its lower edge.
    if (band->Stretched)
        for (auto& v : FBandViews[level])
            if (auto* memo = dynamic_cast<TfrxMemoView*>(v.get()); memo && memo->StretchMode == smMaxHeight)
                memo->Height = height - memo->AbsTop;
    // a band that does not fit goes to the next page (unless the page is
    // still empty: a band taller than a page is cut by the page's edge)
    const double bodyTop = MmToPx(FCurTemplatePage->TopMargin);
    // With the footer at 1054.7, a band of 20 at position 1040 would end at 1060 and moves on. The
    // 0.01 absorbs rounding, so a band that fits exactly stays. A page that so far has just its
    // header counts as empty, since moving on would not gain any room.
    if (!FInPageBand && FCurY + height > FooterTop() + 0.01 && FCurY > bodyTop + 0.01 &&
        !(FCurTemplatePage->PageHeader && FCurY <= bodyTop + FCurTemplatePage->PageHeader->Height + 0.01)) {
        EndPage();
        StartPage();
    }
    // Fetched after the page break, not before: bands shown there may enlarge FBandViews, and that
    // moves the lists inside it.
    std::vector<std::unique_ptr<TfrxView>>& views = FBandViews[level];
    for (auto& v : views) {
        // Positions within the band become positions on the page. This follows the break because a
        // new page also sets FCurY anew.
        v->AbsLeft += left;
        v->AbsTop += FCurY;
        FCurPage->Objects.push_back(std::move(v));
    }
    views.clear();
    // Moves on by the height even when no views were made, which is what lets the counting pass
    // find the same page breaks.
    FCurY += height;
}

// Prints a data band with its header, its rows and its footer, and after each row the detail bands
// below it. Details come back here, so they can have details of their own.
void TfrxReportEngine::RunDataBand(TfrxBand& band)
{
    // A hidden data band skips its data altogether, and so its details, header and footer.
    if (!band.Visible)
        return;
    if (band.DataSetName.isEmpty()) {
        RunCountedBand(band);
        return;
    }
    TfrxDataSet* ds = FindDataSet(band.DataSetName);
    if (!ds)
        throw EfrxReportError(QStringLiteral("Data set \"%1\" of band %2 is not available").arg(band.DataSetName, band.Name));
    // Begins at the first row each time. A detail band therefore runs through its set again for
    // each row of the band above it.
    ds->First();
    // A set without rows prints no header and no footer either.
    if (ds->Eof())
        return;
    ShowBand(band.Header.get());
    int line = 0;
    const int savedLine = FLine;
    while (!ds->Eof()) {
        ++line;
        ++FLineAll;
        FLine = line;
        // The first row stays on the page where the header was printed; each later one begins a
        // new page.
        if (band.StartNewPage && line > 1) {
            EndPage();
            StartPage();
        }
        ShowBand(&band);
        for (const auto& d : band.Details) {
            RunDataBand(*d);
            FLine = line;
        }
        ds->Next();
    }
    // Printed with the data set at its end and Line still showing the number of the last row.
    ShowBand(band.Footer.get());
    // Gives the band above its own line number back after this detail has counted from 1.
    FLine = savedLine;
}

// A data band without a data source: its rows are only counted (copies of
// a form, blank lines); the count is read as the band starts.
void TfrxReportEngine::RunCountedBand(TfrxBand& band)
{
    // The count may have been changed since the template was read, so it is brought into its range
    // again here.
    const int rows = std::clamp(band.RowCount, 0, frxMaxRowCount);
    // No rows means no header and no footer, just as with an empty data set.
    if (rows == 0)
        return;
    ShowBand(band.Header.get());
    const int savedLine = FLine;
    for (int line = 1; line <= rows; ++line) {
        ++FLineAll;
        FLine = line;
        if (band.StartNewPage && line > 1) {
            EndPage();
            StartPage();
        }
        ShowBand(&band);
        for (const auto& d : band.Details) {
            RunDataBand(*d);
            FLine = line;
        }
    }
    ShowBand(band.Footer.get());
    FLine = savedLine;
}

void TfrxReportEngine::RunPage(TfrxPage& page)
{
    FCurTemplatePage = &page;
    // Each template page begins a new prepared page. Its header comes from StartPage and its
    // footer from EndPage, so the title follows the first header and the summary stands above the
    // last footer.
    StartPage();
    ShowBand(page.ReportTitle.get());
    for (const auto& b : page.DataBands)
        RunDataBand(*b);
    ShowBand(page.ReportSummary.get());
    EndPage();
}

void TfrxReportEngine::RunPass(TfrxReport& target, bool finalPass, int firstPageIndex)
{
    // A pass begins its counting from nothing, so two passes over the same data number their pages
    // and lines alike.
    FTarget = &target;
    FLayoutPass = !finalPass;
    FFirstPageIndex = firstPageIndex;
    FPage = 0;
    FLine = 0;
    FLineAll = 0;
    // Runs also when a band throws, so the engine keeps no pointer to a target or page that may be
    // gone afterwards, and the next pass does not start with a flag left set.
    struct Reset {
        TfrxReportEngine* e;
        ~Reset()
        {
            e->FTarget = nullptr;
            e->FCurPage = nullptr;
            e->FCurTemplatePage = nullptr;
            e->FInPageBand = false;
            e->FLayoutPass = false;
        }
    } reset{this};
    for (const auto& p : FTemplate.Pages)
        RunPage(*p);
}

void TfrxReportEngine::KeepSpareViews(TfrxReport& report)
{
    // Whole pages are taken over with their views inside; CopyOfView picks the views out one at a
    // time.
    for (auto& page : report.Pages)
        if (page)
            FSpares.pages.push_back(std::move(page));
    report.Pages.clear();
}

std::unique_ptr<TfrxView> TfrxReportEngine::CopyOfView(const TfrxView& proto)
{
    // The next spare view of the class, among the next few: a view of
    // another class there was shown by a band this preparation leaves out
    // and is passed over (the order of the rest still holds).
    constexpr int kLookAhead = 8;
    const std::type_info& type = typeid(proto);
    SparePages& s = FSpares;
    // Worked on as local copies and written back on success alone. A search that finds nothing
    // leaves the place where it was, so the same views are still there for the next band.
    size_t page = s.page, index = s.index;
    for (int looked = 0; looked < kLookAhead && page < s.pages.size();) {
        auto& objects = s.pages[page]->Objects;
        if (index >= objects.size()) {
            ++page;
            index = 0;
            continue;
        }
        std::unique_ptr<TfrxView>& v = objects[index++];
        // A view taken earlier leaves an empty place behind, which does not count as one looked
        // at.
        if (!v)
            continue;
        ++looked;
        // The class must be exactly the same, and the view may still decline the copy; then the
        // search goes on.
        if (typeid(*v) == type && proto.CopyTo(*v)) {
            s.page = page;
            s.index = index;
            return std::move(v);
        }
    }
    // No spare fits, so a new view is made.
    return proto.Clone();
}

// Fills the prepared report from the template. With clearLastReport the former pages are replaced
// and their views used again; without it the new pages are added behind them. Totals come from one
// pass with a later fill-in, from a counting pass and a final one, or, without DoublePass, are
// known only after the end.
void TfrxReportEngine::PrepareReport(bool clearLastReport)
{
    const TfrxViewBlocks blocks;
    // views of the pages replaced are taken again as this preparation's copies
    struct Spares {
        SparePages& s;
        ~Spares() { s = SparePages(); }
    } spares{FSpares};
    if (clearLastReport) {
        KeepSpareViews(FPrepared);
        FPrepared.Outline.Children.clear();
        FPrepared.Anchors.clear();
    }
    FComponentNames.reset();
    // Needed after the outline was emptied: the cursor's path may point at items that no longer
    // exist.
    FOutline.SetRoot(&FPrepared.Outline);
    FPrepared.Name = FTemplate.Name;
    FPrepared.FileName = FFileName;
    // Events and modules may have changed the views or what names mean since the last run, so
    // plans and prepared expressions start afresh.
    FBandPlans.clear();
    FSource->ClearCache();
    if (OnBeginDoc)
        OnBeginDoc();
    RunEvent(FTemplate.OnStartReport);
    // Counted after the events, which could have changed the pages. It is the index of the first
    // page this run adds.
    const int first = FPrepared.PageCount();
    // The totals read as 0 until they are set below, during a counting pass and during the pass of
    // a report without DoublePass.
    FTotalPages = 0;
    FTotalAll = 0;
    if (DoublePass() && CanFinishTotalsLater()) {
        // Ends the waiting state also after an error, when the stored memo pointers must not be
        // used again.
        struct Later {
            TfrxReportEngine* e;
            ~Later()
            {
                e->FTotalsLater = false;
                e->FPendingTexts.clear();
            }
        } later{this};
        FTotalsLater = true;
        RunPass(FPrepared, true, first);
        // With 3 pages there before and 5 new ones, TotalPages is 5 and TotalPages# is 8.
        FTotalPages = FPrepared.PageCount() - first;
        FTotalAll = first + FTotalPages;
        // Has to follow the two totals, which it writes into the waiting memos.
        FinishPendingTexts();
    } else if (DoublePass()) {
        // The counting pass writes to a report of its own, so the prepared one gets no pages from
        // it. The second pass runs the same bands again with the totals known.
        TfrxReport scratch;
        RunPass(scratch, false, first);
        FTotalPages = scratch.PageCount();
        FTotalAll = first + FTotalPages;
        KeepSpareViews(scratch);   // the counting pass's views (of stretching bands)
        RunPass(FPrepared, true, first);
    } else {
        RunPass(FPrepared, true, first);
        FTotalPages = FPrepared.PageCount() - first;
        FTotalAll = FPrepared.PageCount();
    }
    // Closed after the last pass, since each pass goes back to the first row. Only database sets
    // that ask for it are closed.
    for (TfrxDataSet* d : FDataSets)
        if (auto* db = dynamic_cast<TfrxDBDataset*>(d); db && db->CloseDataSource && db->DataSet)
            db->DataSet->Close();
}
