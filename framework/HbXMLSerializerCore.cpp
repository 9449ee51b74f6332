/*
 * Writes objects to XML elements and reads them back by walking the property lists of their
 * classes. There are two forms, envelope and published: the writer takes its form from FForm, the
 * reader from whether Published is set. Nested objects come back through WriteObject or
 * ReadObject, while plain values pass through paired text helpers, so a change to one helper needs
 * the matching change in its counterpart. Both directions count nesting in FDepth and stop with an
 * exception when it gets too deep.
 */
#include "framework/HbXMLSerializerCore.h"

#include "framework/HbXMLOXmlPDOM.h"
#include "platform/rtl/AnsiCodePage.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Misc.h"
#include "platform/rtl/StringList.h"
#include "platform/rtti/Filer.h"
#include <QDateTime>
#include <QRegularExpression>
#include <cstdlib>
#include <QtEndian>

namespace {

// Holds for writing and reading alike. An object graph that leads back to itself therefore ends in
// an exception instead of using up the stack.
constexpr int MaxDepth = 64;

std::string U8(const QString& s)
{
    return s.toStdString();
}

QString Q(const char* s)
{
    return QString::fromUtf8(s);
}

const char* const ItemElement = "Item";

// Compared by name because these types share the float kind with plain numbers and currency, so
// Kind alone cannot tell them apart.
bool IsDateType(const TypeInfo* t)
{
    return t->Name == QLatin1String("TDateTime") || t->Name == QLatin1String("TDate") || t->Name == QLatin1String("TTime");
}

QString DateToXml(TDateTime dt)
{
    // The text carries no zone, so the clock time is written as it stands, such as
    // 2024-03-05T07:08:09.010.
    QDateTime q = DateTimeToQDateTime(dt);
    return q.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

TDateTime DateFromXml(const QString& text)
{
    QDateTime q = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!q.isValid())
        q = QDateTime::fromString(text, Qt::ISODate);
    if (!q.isValid())
        throw EConvertError(QStringLiteral("'%s' is not a valid date and time"), {text});
    return QDateTimeToDateTime(q);
}

QString DoubleToXml(double d)
{
    // The shortest digits that read back as the same double, with a point as separator whatever
    // the user's locale: 0.1 is written as "0.1".
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

double DoubleFromXml(const QString& text)
{
    bool ok = false;
    double d = text.trimmed().toDouble(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%s' is not a valid floating point value"), {text});
    return d;
}

// Blanks around the number are ignored. Anything else that is not a decimal integer within 64
// bits, empty text included, raises instead of giving 0.
int64_t IntFromXml(const QString& text)
{
    bool ok = false;
    qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%s' is not a valid integer value"), {text});
    return v;
}

QString CurrencyToXml(Currency c)
{
    // exact: the scaled value with four decimals
    int64_t raw = c.Raw();
    QString sign = raw < 0 ? QStringLiteral("-") : QString();
    // Negated as unsigned, so that the lowest 64-bit value does not overflow. Raw -12345 gives a =
    // 12345, hence "-1" and "2345", together "-1.2345"; raw 50 needs the zero padding to become
    // "0.0050".
    uint64_t a = raw < 0 ? uint64_t(0) - uint64_t(raw) : uint64_t(raw);
    return sign + QString::number(a / 10000) + u'.' + QStringLiteral("%1").arg(a % 10000, 4, 10, QChar(u'0'));
}

Currency CurrencyFromXml(const QString& text)
{
    Currency c;
    if (!TryStrToCurr(text.trimmed(), c, TFormatSettings::Invariant()))
        throw EConvertError(QStringLiteral("'%s' is not a valid floating point value"), {text});
    return c;
}

QString ValueText(const TObject* obj, const PropertyInfo* p)
{
    const TypeInfo* t = p->Type;
    // Boolean is recognised by name before the kind is looked at, and SetValueText does the same,
    // so both sides agree on True and False.
    if (t->Name == QLatin1String("Boolean"))
        return p->GetValue(obj).ToBool() ? QStringLiteral("True") : QStringLiteral("False");
    switch (t->Kind) {
    case tkEnumeration:
    case tkSet:
        return GetPropText(obj, p);
    case tkFloat: {
        Variant v = p->GetValue(obj);
        // Dates first, then currency, then plain numbers. SetValueText branches in the same order,
        // and each branch there parses just what its partner here writes.
        if (IsDateType(t))
            return DateToXml(v.ToDateTime());
        if (t->FloatType == TFloatType::ftCurr)
            return CurrencyToXml(v.ToCurrency());
        return DoubleToXml(v.ToDouble());
    }
    case tkInteger:
    case tkInt64:
        return QString::number(p->GetValue(obj).ToInt64());
    default:
        return p->GetValue(obj).ToString();
    }
}

void SetValueText(TObject* obj, const PropertyInfo* p, const QString& text)
{
    const TypeInfo* t = p->Type;
    if (t->Name == QLatin1String("Boolean")) {
        const QString v = text.trimmed();
        // Case does not matter, but other text, such as "1" or an empty element, raises instead of
        // counting as False.
        if (!SameText(v, QStringLiteral("True")) && !SameText(v, QStringLiteral("False")))
            throw EPropertyConvertError(QStringLiteral("Invalid property element: %1").arg(v));
        p->SetValue(obj, Variant(SameText(v, QStringLiteral("True"))));
        return;
    }
    switch (t->Kind) {
    case tkEnumeration:
        SetPropText(obj, p, text);
        break;
    case tkSet: {
        QString s = text;
        // A set text whose first name is empty, such as "[,fsBold]", loses that comma and is
        // passed on as "[fsBold]".
        if (s.startsWith(QStringLiteral("[,")))
            s.remove(1, 1);
        SetPropText(obj, p, s);
        break;
    }
    case tkFloat:
        if (IsDateType(t))
            p->SetValue(obj, Variant(DateFromXml(text)));
        else if (t->FloatType == TFloatType::ftCurr)
            p->SetValue(obj, Variant(CurrencyFromXml(text)));
        else
            p->SetValue(obj, Variant(DoubleFromXml(text)));
        break;
    case tkInteger:
    case tkInt64: {
        // a name where a number stands: the type's own names (colours) map it
        int64_t named = 0;
        bool ok = false;
        text.trimmed().toLongLong(&ok);
        // The number is tried first, so digits are never looked up as a name. Text that is neither
        // a number nor a known name falls to IntFromXml, which raises.
        if (!ok && t->IdentToInt(text.trimmed(), named))
            p->SetValue(obj, Variant::FromInteger(named, varInt64));
        else
            p->SetValue(obj, Variant::FromInteger(IntFromXml(text), varInt64));
        break;
    }
    default:
        p->SetValue(obj, Variant(text));
        break;
    }
}

pugi::xml_node FirstElement(pugi::xml_node node)
{
    // Skips comments, text and declarations, which are children in the DOM too.
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            return c;
    return pugi::xml_node();
}

// Ignores case. The envelope reader uses it for the reserved element names, whereas
// FirstChildNamed compares exactly.
bool NameIs(pugi::xml_node node, const char* name)
{
    return SameText(Q(node.name()), Q(name));
}

// An element holding only non-blank text: no attribute, no child element.
bool IsTextItem(pugi::xml_node e)
{
    if (e.first_attribute() || FirstElement(e))
        return false;
    return !Q(e.child_value()).trimmed().isEmpty();
}

// The properties in the order of a form: the envelope's inherited first
// (a redeclared one in its base's place), the published form's own class
// first and then up the chain (a redeclared one at both places).
std::vector<const PropertyInfo*> PropertiesOf(TClass cls, THbXMLPropertyForm form)
{
    if (form == THbXMLPropertyForm::Envelope)
        return cls->Properties();
    std::vector<const PropertyInfo*> r;
    for (TClass c = cls; c; c = c->Parent())
        for (const auto& p : c->OwnProperties())
            r.push_back(p.get());
    return r;
}

const THbArrayPropertyAccess* ArrayAccess(const PropertyInfo* p)
{
    // Null also for a dynamic array without the attribute; callers then go on with it as an
    // ordinary property.
    return p->Type->Kind == tkDynArray ? p->FindAttribute<THbArrayPropertyAccess>() : nullptr;
}

// Zone offset as "+hh:mm", or "Z" when there is none.
QString ZoneText(int offsetSeconds)
{
    if (offsetSeconds == 0)
        return QStringLiteral("Z");
    // The sign is written separately, so the minutes are taken from the absolute value: 5400
    // seconds are 90 minutes, "+01:30", and -12600 are 210 minutes, "-03:30".
    const int m = std::abs(offsetSeconds) / 60;
    return QString(offsetSeconds < 0 ? u'-' : u'+') + QStringLiteral("%1:%2").arg(m / 60, 2, 10, QChar(u'0')).arg(m % 60, 2, 10, QChar(u'0'));
}

QString PublishedDateText(const TypeInfo* t, TDateTime dt)
{
    const QDateTime q = DateTimeToQDateTime(dt);
    if (t->Name == QLatin1String("TDate"))
        return q.toString(QStringLiteral("yyyy-MM-dd"));
    // A time has no date to tell summer from winter, so it gets the offset of the present moment.
    // A full date and time below gets the offset valid on its own date.
    if (t->Name == QLatin1String("TTime"))
        return q.toString(QStringLiteral("HH:mm:ss.zzz")) + ZoneText(QDateTime::currentDateTime().offsetFromUtc());
    return q.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + ZoneText(q.offsetFromUtc());
}

TDateTime PublishedDateFromText(const TypeInfo* t, const QString& text)
{
    const QString v = text.trimmed();
    if (t->Name == QLatin1String("TDate")) {
        // The first ten characters are the date; a zone or time behind them is ignored, so
        // "2024-03-05+01:00" reads as 5 March.
        const QDate d = QDate::fromString(v.left(10), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid())
            throw EConvertError(QStringLiteral("'%s' is not a valid date"), {text});
        return QDateTimeToDateTime(QDateTime(d, QTime(0, 0)));
    }
    if (t->Name == QLatin1String("TTime")) {
        QString clock = v;
        // The zone is cut off, not applied: "07:08:09.010+01:00" is read as 07:08:09.010. A clock
        // text has none of these three characters itself, so the first match is where the zone
        // starts.
        const qsizetype zone = clock.indexOf(QRegularExpression(QStringLiteral("[Z+-]")));
        if (zone >= 0)
            clock.truncate(zone);
        QTime tm = QTime::fromString(clock, QStringLiteral("HH:mm:ss.zzz"));
        if (!tm.isValid())
            tm = QTime::fromString(clock, QStringLiteral("HH:mm:ss"));
        if (!tm.isValid())
            throw EConvertError(QStringLiteral("'%s' is not a valid time"), {text});
        // A time is a fraction of a day: 06:00 is 21600000 ms of 86400000, hence 0.25.
        return TDateTime(tm.msecsSinceStartOfDay() / 86400000.0);
    }
    QDateTime q = QDateTime::fromString(v, Qt::ISODateWithMs);
    if (!q.isValid())
        throw EConvertError(QStringLiteral("'%s' is not a valid date and time"), {text});
    // Text with a zone is moved to local time: 12:00Z becomes 13:00 where the local offset is one
    // hour. Text without a zone already counts as local and stays as it is.
    return QDateTimeToDateTime(q.toLocalTime());
}

QString PublishedValueText(const TObject* obj, const PropertyInfo* p)
{
    const TypeInfo* t = p->Type;
    if (t->Kind == tkSet) {
        QString names = GetPropText(obj, p);
        // The published form holds the bare names, "a,b" for "[a,b]", and SetPublishedValueText
        // puts the brackets back. An empty set thus becomes an empty element and reads back as
        // "[]".
        if (names.startsWith(u'[') && names.endsWith(u']'))
            names = names.mid(1, names.size() - 2);
        return names;
    }
    if (t->Kind == tkFloat && t->Name != QLatin1String("Boolean")) {
        if (IsDateType(t))
            return PublishedDateText(t, p->GetValue(obj).ToDateTime());
        // At most 15 significant digits, so 0.1 + 0.2 is written as 0.3. Currency comes this way
        // as well, unlike in ValueText.
        return QString::number(p->GetValue(obj).ToDouble(), 'g', 15);
    }
    return ValueText(obj, p);
}

void SetPublishedValueText(TObject* obj, const PropertyInfo* p, const QString& text)
{
    const TypeInfo* t = p->Type;
    if (t->Kind == tkSet) {
        SetPropText(obj, p, u'[' + text.trimmed() + u']');
        return;
    }
    if (t->Kind == tkFloat && IsDateType(t)) {
        p->SetValue(obj, Variant(PublishedDateFromText(t, text)));
        return;
    }
    // What is neither a set nor a date is parsed the same way in both forms.
    SetValueText(obj, p, text);
}

// The properties a persistent (not a string list) streams itself.
TPersistent* DefinesProperties(const TObject* obj)
{
    auto* p = dynamic_cast<const TPersistent*>(obj);
    if (!p || dynamic_cast<const TStrings*>(obj))
        return nullptr;
    // The const is dropped because DefineProperties is one method for both directions: it is
    // handed a writer here and a reader when loading.
    return const_cast<TPersistent*>(p);
}

void WriteDefinedProperties(pugi::xml_node e, const TObject* obj)
{
    TPersistent* p = DefinesProperties(obj);
    if (!p)
        return;
    TMemoryStream m;
    TWriter writer(m);
    p->DefineProperties(writer);
    // Collected in memory first, so an object that streams nothing leaves no element behind.
    if (m.Size() > 0)
        e.append_child("DefinedProperties").text().set(m.Data().toBase64().constData());
}

void ReadDefinedProperties(pugi::xml_node e, TObject* obj)
{
    TPersistent* p = DefinesProperties(obj);
    pugi::xml_node d = p ? e.child("DefinedProperties") : pugi::xml_node();
    if (!d)
        return;
    QByteArray text(d.text().get());
    // When the element has no text of its own, the payload is taken from its first child: from
    // that child's text, or else from its value.
    if (text.isEmpty()) {
        pugi::xml_node first = d.first_child();
        if (!first)
            return;
        text = QByteArray(first.text() ? first.text().get() : first.value());
    }
    TMemoryStream m(QByteArray::fromBase64(text));
    TReader reader(m);
    // In each round the reader takes one name and the object is offered all its definitions. A
    // name that none of them handles must have its value skipped, or the next ReadPropName would
    // start in the middle of that value.
    while (!reader.EndOfStream()) {
        reader.ReadPropName();
        p->DefineProperties(reader);
        if (!reader.Handled())
            reader.SkipValue();
    }
}

TObject* CreateTyped(const QString& typeName, TClass base, TObject* owner)
{
    // The owner is set before the caller reads any property, so the object already knows it while
    // it is being filled. An owner that is not a TPersistent is passed as null. The new object
    // belongs to the caller.
    TObject* o = TClassRegistry::Instance().CreateObject(typeName, base);
    if (auto* op = dynamic_cast<THbOwnedPersistent*>(o))
        op->SetOwner(dynamic_cast<TPersistent*>(owner));
    else if (auto* oip = dynamic_cast<THbOwnedInterfacedPersistent*>(o))
        oip->SetOwner(dynamic_cast<TPersistent*>(owner));
    return o;
}

pugi::xml_node FirstChildNamed(pugi::xml_node e, const QString& name)
{
    // The exact, case-sensitive match of the published form; later elements of the same name are
    // not looked at.
    const std::string n = U8(name);
    for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && n == c.name())
            return c;
    return pugi::xml_node();
}

// The class an element of the published form asks for: its "type", or the
// declared class when it has none.
TClass PublishedClass(pugi::xml_node c, TClass declared, const THbXMLPublishedRead& read)
{
    const QString type = Q(c.attribute("type").value());
    if (type.isEmpty() || (declared && declared->Name() == type))
        return declared;
    // A name other than the declared class's must be resolved by the caller's FindClass. Without
    // that function such a name is refused.
    TClass cls = read.FindClass ? read.FindClass(type) : nullptr;
    if (!cls)
        throw ESerializationError(QStringLiteral("Class %1 is not registered for reading").arg(type));
    // The object will be handed to a property or array of the declared class, so an unrelated
    // class is refused before anything is created.
    if (declared && !cls->InheritsFrom(declared))
        throw ESerializationError(QStringLiteral("Class %1 is not a %2").arg(type, declared->Name()));
    return cls;
}

std::unique_ptr<TObject> CreatePublished(TClass cls)
{
    // A null class arrives here when the element has no type and the property declares no class.
    if (!cls || !cls->CanCreate())
        throw ESerializationError(QStringLiteral("Class %1 cannot be created").arg(cls ? cls->Name() : QStringLiteral("?")));
    return std::unique_ptr<TObject>(cls->Create());
}


void CheckDepth(int depth, const TObject* obj)
{
    // Depth 64 still passes, 65 raises.
    if (depth > MaxDepth)
        throw ESerializationError(QStringLiteral("Object nesting too deep: %s"), {obj->ClassName()});
}

// One level deeper while it lives.
struct TDeeper {
    int& Depth;
    explicit TDeeper(int& depth) : Depth(depth) { ++Depth; }
    // Also runs on early returns and exceptions, so the counter is right again however the level
    // is left.
    ~TDeeper() { --Depth; }
};

} // namespace

// ---------------------------------------------------------------- the writer

THbOXmlRTTISerializer::THbOXmlRTTISerializer(THbXMLPropertyForm form) : FForm(form) {}

THbOXmlRTTISerializer::~THbOXmlRTTISerializer() = default;

// Adds one child element for the object and fills it. The level counted here is tested at the
// start of WriteObjectProperties; an object given straight to that method counts as level 0.
void THbOXmlRTTISerializer::WriteObject(pugi::xml_node parent, const TObject* object, const QString& name)
{
    pugi::xml_node e = parent.append_child(U8(name).c_str());
    // the published form names the class only where the element's name does not
    if (FForm == THbXMLPropertyForm::Envelope || object->ClassName() != name)
        e.append_attribute("type") = U8(object->ClassName()).c_str();
    TDeeper deeper(FDepth);
    WriteObjectProperties(e, object);
}

void THbOXmlRTTISerializer::WriteArray(pugi::xml_node e, const TObject* obj, const PropertyInfo* p,
                                       const THbArrayPropertyAccess* a)
{
    // Added even when the array is empty, so that the reader finds the element and sets an empty
    // array. Without the element it would leave the property untouched.
    pugi::xml_node c = e.append_child(U8(p->Name).c_str());
    if (a->Texts) {
        for (const QString& text : a->Texts(obj)) {
            pugi::xml_node item = c.append_child("string");
            // An empty text still keeps its element, so the number and order of the texts survive.
            if (!text.isEmpty())
                item.text().set(U8(text).c_str());
        }
        return;
    }
    if (!a->Items || !p->Type->ClassType)
        return;
    // Items are named after the declared class, so an item of just that class needs no "type" and
    // one of a derived class gets it. Null items are left out.
    const QString itemName = p->Type->ClassType->Name();
    for (const TObject* item : a->Items(obj))
        if (item)
            WriteObject(c, item, itemName);
}

void THbOXmlRTTISerializer::WriteObjectProperties(pugi::xml_node e, const TObject* obj)
{
    CheckDepth(FDepth, obj);
    const bool published = FForm == THbXMLPropertyForm::Published;
    if (!published) {
        // Streamed data and collection items belong to the envelope form; the published form
        // writes neither.
        WriteDefinedProperties(e, obj);
        if (auto* coll = dynamic_cast<const TCollection*>(obj)) {
            for (int i = 0; i < coll->Count(); ++i)
                if (coll->IsItemStored(coll->GetItem(i)))
                    WriteObject(e, coll->GetItem(i), Q(ItemElement));
        }
    }
    for (const PropertyInfo* p : PropertiesOf(obj->ClassType(), FForm)) {
        // Tested before readability, because arrays are fetched through the attribute's functions
        // and not through the property's getter.
        if (published && p->IsStored(obj))
            if (const THbArrayPropertyAccess* a = ArrayAccess(p)) {
                WriteArray(e, obj, p, a);
                continue;
            }
        if (!p->IsReadable() || !p->IsStored(obj))
            continue;
        if (p->Type->Kind == tkClass) {
            // A null object leaves no element. No setter is asked for, since the reader can fill
            // an object that the property already holds.
            if (TObject* v = p->GetObject(obj))
                WriteObject(e, v, p->Name);
            continue;
        }
        // A plain value without a setter could not be restored, so it is not written.
        if (!p->IsWritable())
            continue;
        WritePropertyValue(e, obj, p);
    }
}

void THbOXmlRTTISerializer::WritePropertyValue(pugi::xml_node e, const TObject* obj, const PropertyInfo* p)
{
    if (FForm == THbXMLPropertyForm::Published) {
        // A value equal to its default is left out, and the reader does not reset what it does not
        // find. The round trip therefore relies on a new object starting with the declared
        // default.
        if (p->HasDefault && p->Type->IsOrdinal() && p->GetValue(obj) == p->Default)
            return;
        const QString text = PublishedValueText(obj, p);
        pugi::xml_node c = e.append_child(U8(p->Name).c_str());
        if (!text.isEmpty())
            c.text().set(U8(text).c_str());
        return;
    }
    if (p->Type->Kind == tkVariant) {
        Variant v = p->GetValue(obj);
        // Empty is left out, but Null is kept: it becomes an element with a vartype and no text.
        if (v.IsEmpty() || v.IsArray())
            return;
        // text first: a value without a text form leaves no element behind
        const QString text = VariantToXmlText(v);
        pugi::xml_node c = e.append_child(U8(p->Name).c_str());
        // Four hexadecimal digits: a double, type 5, is marked "0005". The reader needs the code
        // to rebuild the same kind from the text.
        c.append_attribute("vartype") = U8(IntToHex(int(v.VarType()), 4).toUpper()).c_str();
        if (!text.isEmpty())
            c.text().set(U8(text).c_str());
        return;
    }
    if (p->HasDefault && p->Type->IsOrdinal() && p->GetValue(obj) == p->Default)
        return;
    const QString text = ValueText(obj, p);
    pugi::xml_node c = e.append_child(U8(p->Name).c_str());
    if (!text.isEmpty())
        c.text().set(U8(text).c_str());
}

// ---------------------------------------------------------------- the reader

THbOXmlRTTIDeserializer::THbOXmlRTTIDeserializer() = default;

THbOXmlRTTIDeserializer::~THbOXmlRTTIDeserializer() = default;

void THbOXmlRTTIDeserializer::ReadObject(pugi::xml_node element, TObject* object)
{
    // A null node has another type as well, so a missing element raises here too.
    if (element.type() != pugi::node_element)
        throw ESerializationError(QStringLiteral("TXMLDeserializer: wrong ReadObjectInfo/ReadObject call sequence."));
    CheckDepth(FDepth, object);
    // Nested objects come back through this method, so the form chosen at the start holds for the
    // whole tree.
    if (Published) {
        ReadPublishedProperties(element, object);
        return;
    }
    ReadObjectProperties(element, object);
}

void THbOXmlRTTIDeserializer::ReadClassProperty(pugi::xml_node c, TObject* obj, const PropertyInfo* p)
{
    TClass base = p->Type->ClassType ? p->Type->ClassType : TPersistent::StaticClass();
    const QString type = Q(c.attribute("type").value());
    TObject* cur = p->GetObject(obj);
    // A new object is needed when the property holds none, or when the element names another class
    // and there is a setter. Without a setter the present object is filled whatever class is
    // named.
    bool replace = !cur || (!type.isEmpty() && !SameText(cur->ClassName(), type) && p->ObjectSetter);
    TDeeper deeper(FDepth);
    if (!replace) {
        ReadObject(c, cur);
        return;
    }
    // With no class name to create from, or no setter to hand the object to, the element is
    // ignored.
    if (type.isEmpty() || !p->ObjectSetter)
        return;
    std::unique_ptr<TObject> made(CreateTyped(type, base, obj));
    // Filled before it is assigned, so the setter sees a complete object, and an exception while
    // reading frees it.
    ReadObject(c, made.get());
    p->SetObject(obj, made.get());
    // Reading the property back shows who owns the object: the same pointer means the property
    // kept it. Otherwise the setter copied it, and ours is freed on return.
    if (p->GetObject(obj) == made.get())
        (void)made.release();  // the property took it
}

void THbOXmlRTTIDeserializer::ReadObjectProperties(pugi::xml_node e, TObject* obj)
{
    // Read before the loop, wherever the element stands among the children.
    ReadDefinedProperties(e, obj);
    auto* coll = dynamic_cast<TCollection*>(obj);
    bool collCleared = false;
    for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element || NameIs(c, "DefinedProperties"))
            continue;
        if (coll && NameIs(c, ItemElement)) {
            // Old items go when the first Item element is met. A collection whose element has no
            // Item keeps what it holds.
            if (!collCleared) {
                coll->Clear();
                collCleared = true;
            }
            // an item that stands as bare text holds no object: it is dropped
            if (IsTextItem(c))
                continue;
            TDeeper deeper(FDepth);
            // The collection itself creates the item, so its class comes from Add and not from the
            // element's "type".
            ReadObject(c, coll->Add());
            continue;
        }
        // An element that matches no property is passed over, so a document may hold more than the
        // class knows.
        const PropertyInfo* p = obj->ClassType()->FindProperty(Q(c.name()));
        if (!p)
            continue;
        if (p->Type->Kind == tkClass) {
            ReadClassProperty(c, obj, p);
            continue;
        }
        if (!p->IsWritable())
            continue;
        // Without a handler, errors go straight to the caller, and those of Variant properties do
        // so even with one. Other plain values are reported to OnError, and reading goes on with
        // the next element.
        if (!OnError || p->Type->Kind == tkVariant) {
            ReadPropertyValue(c, obj, p);
            continue;
        }
        try {
            ReadPropertyValue(c, obj, p);
        } catch (const Exception& err) {
            OnError(obj, p, err);
        }
    }
}

void THbOXmlRTTIDeserializer::ReadPropertyValue(pugi::xml_node c, TObject* obj, const PropertyInfo* p)
{
    const QString text = Q(c.child_value());
    if (Published) {
        SetPublishedValueText(obj, p, text);
        return;
    }
    if (p->Type->Kind == tkVariant) {
        QString code = Q(c.attribute("vartype").value());
        // The type code may also stand in a child element named vartype. Without a usable code the
        // text is stored as a string.
        if (code.isEmpty())
            code = Q(c.child("vartype").child_value());
        bool ok = false;
        int type = code.toInt(&ok, 16);
        if (ok && type > 0)
            p->SetValue(obj, VariantFromXmlText(TVarType(type), text));
        else
            p->SetValue(obj, Variant(text));
        return;
    }
    SetValueText(obj, p, text);
}

void THbOXmlRTTIDeserializer::ReadPublishedArray(pugi::xml_node c, TObject* obj, const PropertyInfo* p,
                                                 const THbArrayPropertyAccess* a)
{
    if (a->SetTexts) {
        QStringList texts;
        // Each child element is one text, whatever its name; an empty element gives an empty text.
        for (pugi::xml_node item = c.first_child(); item; item = item.next_sibling())
            if (item.type() == pugi::node_element)
                texts << Q(item.child_value());
        a->SetTexts(obj, texts);
        return;
    }
    if (!a->SetItems)
        return;
    // made one by one, then handed over together; freed here unless kept
    std::vector<std::unique_ptr<TObject>> made;
    TDeeper deeper(FDepth);
    for (pugi::xml_node item = c.first_child(); item; item = item.next_sibling()) {
        if (item.type() != pugi::node_element)
            continue;
        // Put into the vector before it is read, so an exception in this or a later item frees all
        // those made so far.
        made.push_back(CreatePublished(PublishedClass(item, p->Type->ClassType, *Published)));
        ReadObject(item, made.back().get());
    }
    QList<TObject*> items;
    for (const auto& m : made)
        items << m.get();
    a->SetItems(obj, items);
    // When the setter copies, the flag is off and the originals are freed on return. When it keeps
    // them, they must be released here or they would be freed twice.
    if (a->KeepsItems)
        for (auto& m : made)
            (void)m.release();  // the setter's object has them
}

void THbOXmlRTTIDeserializer::ReadPublishedClassProperty(pugi::xml_node c, TObject* obj, const PropertyInfo* p)
{
    TDeeper deeper(FDepth);
    // An object already there is filled in place and the element's "type" is not looked at, unlike
    // in the envelope form, which may replace it.
    if (TObject* cur = p->GetObject(obj)) {
        ReadObject(c, cur);
        return;
    }
    if (!p->ObjectSetter)
        return;
    std::unique_ptr<TObject> made = CreatePublished(PublishedClass(c, p->Type->ClassType, *Published));
    ReadObject(c, made.get());
    p->SetObject(obj, made.get());
    if (p->GetObject(obj) == made.get())
        (void)made.release();  // the property took it; a copy leaves ours to free
}

void THbOXmlRTTIDeserializer::ReadPublishedProperties(pugi::xml_node e, TObject* obj)
{
    // Runs in the order of the properties, not of the document, so setters are called in a fixed
    // order. A property without an element keeps its value. OnError is not used here: the first
    // bad value raises.
    for (const PropertyInfo* p : PropertiesOf(obj->ClassType(), THbXMLPropertyForm::Published)) {
        // a property declared twice reads the same first element twice
        pugi::xml_node c = FirstChildNamed(e, p->Name);
        if (!c)
            continue;
        if (const THbArrayPropertyAccess* a = ArrayAccess(p)) {
            ReadPublishedArray(c, obj, p, a);
            continue;
        }
        if (p->Type->Kind == tkClass) {
            ReadPublishedClassProperty(c, obj, p);
            continue;
        }
        if (!p->IsWritable())
            continue;
        ReadPropertyValue(c, obj, p);
    }
}

// ---------------------------------------------------------------- Variants

QString VariantToXmlText(const Variant& v)
{
    switch (v.VarType() & varTypeMask) {
    case varNull:
        return QString();
    case varSmallint:
    case varInteger:
    case varByte:
    case varWord:
    case varInt64:
        return QString::number(v.ToInt64());
    case varSingle:
    case varDouble:
        return DoubleToXml(v.ToDouble());
    case varCurrency: {
        // Stored as Base64 of the raw value's eight bytes, lowest first, so the text is the same
        // on any processor. 1.0000 has the raw value 10000, bytes 10 27 and six zeros, which gives
        // "ECcAAAAAAAA=".
        qint64 raw = qToLittleEndian<qint64>(v.ToCurrency().Raw());
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(&raw), 8).toBase64());
    }
    case varDate:
        return DateToXml(v.ToDateTime());
    case varBoolean:
        return v.ToBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return v.ToString();
    }
}

Variant VariantFromXmlText(TVarType type, const QString& text)
{
    switch (type & varTypeMask) {
    case varNull:
        return Variant::Null();
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
        // The number gets back the type code it was written with, so a Smallint does not return as
        // an Int64.
        return Variant::FromInteger(IntFromXml(text), TVarType(type & varTypeMask));
    case varSingle:
    case varDouble:
        return Variant(DoubleFromXml(text));
    case varCurrency: {
        QByteArray b = QByteArray::fromBase64(text.toLatin1());
        // Exactly eight bytes are needed, because the next line reads that many from the buffer.
        if (b.size() != 8)
            throw EConvertError(QStringLiteral("'%s' is not a valid currency value"), {text});
        qint64 raw = qFromLittleEndian<qint64>(b.constData());
        return Variant(Currency::FromRaw(raw));
    }
    case varDate:
        return Variant(DateFromXml(text));
    case varBoolean: {
        QString t = text.trimmed();
        // Just these two spellings, in lower case, give True; other text gives False without an
        // error.
        return Variant(t == QLatin1String("true") || t == QLatin1String("1"));
    }
    // Parsed on its own, because values above 9223372036854775807 do not fit the signed parser
    // used for the other integers.
    case varUInt64: {
        bool ok = false;
        qulonglong v = text.trimmed().toULongLong(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%s' is not a valid integer value"), {text});
        return Variant(static_cast<unsigned long long>(v));
    }
    case varString:
        // Built from ANSI text so that the value is a byte string again and not a Unicode one.
        return Variant::FromAnsiString(StringToAnsi(text));
    default:
        return Variant(text);
    }
}


// ---------------------------------------------------------------- core

std::unique_ptr<THbOXmlRTTIDeserializer> THbXMLSerializerCore::CreateDeserializer()
{
    return std::make_unique<THbOXmlRTTIDeserializer>();
}

void THbXMLSerializerCore::WriteObject(pugi::xml_node element, const TObject* object)
{
    THbOXmlRTTISerializer s;
    // Fills the caller's own element: no child is added for the object, and no "type" is set on
    // it.
    s.WriteObjectProperties(element, object);
}

void THbXMLSerializerCore::WritePublished(pugi::xml_node element, const TObject* object)
{
    THbOXmlRTTISerializer s(THbXMLPropertyForm::Published);
    s.WriteObjectProperties(element, object);
}

void THbXMLSerializerCore::ReadPublished(pugi::xml_node element, TObject* object, const THbXMLPublishedRead& read)
{
    std::unique_ptr<THbOXmlRTTIDeserializer> d = CreateDeserializer();
    // Held as a pointer, which is enough because the reader is gone before this call returns.
    d->Published = &read;
    d->ReadObject(element, object);
}

void THbXMLSerializerCore::ReadObject(pugi::xml_node element, TObject* object)
{
    CreateDeserializer()->ReadObject(element, object);
}

void THbXMLSerializerCore::ReadObject(pugi::xml_node element, TObject* object, const THbPropertyReadError& onError)
{
    std::unique_ptr<THbOXmlRTTIDeserializer> d = CreateDeserializer();
    d->OnError = onError;
    d->ReadObject(element, object);
}

QString THbXMLSerializerCore::PropertyToText(const TObject* object, const PropertyInfo* prop)
{
    return ValueText(object, prop);
}

void THbXMLSerializerCore::PropertyFromText(TObject* object, const PropertyInfo* prop, const QString& text)
{
    SetValueText(object, prop, text);
}

void THbXMLSerializerCore::ObjectSerializeToNode(const TObject* object, pugi::xml_node node, const QString& nodeName,
                                                 const THbSerializerPrepare&)
{
    THbOXmlRTTISerializer s;
    s.WriteObject(node, object, nodeName.isEmpty() ? object->ClassName() : nodeName);
}

void THbXMLSerializerCore::ObjectSerializeToStream(const TObject* object, TStream& stream, const QString& nodeName,
                                                   const THbSerializerPrepare& prepare)
{
    THbOXmlRTTISerializer s;
    // Runs before anything is written, so that settings made by the caller, such as Indent tested
    // below, take effect.
    if (prepare)
        prepare(s);
    pugi::xml_document doc;
    s.WriteObject(doc, object, nodeName.isEmpty() ? object->ClassName() : nodeName);
    stream.WriteBytes(s.Indent ? XMLDocumentSave(doc) : XMLDocumentSavePlain(doc));
}

void THbXMLSerializerCore::ObjectSerializeToFile(const TObject* object, const QString& fileName, const QString& nodeName,
                                                 const THbSerializerPrepare& prepare)
{
    TMemoryStream m;
    // The document is completed in memory first, so an error while serializing leaves an existing
    // file untouched.
    ObjectSerializeToStream(object, m, nodeName, prepare);
    SaveFileAtomic(fileName, m.Data());
}

QString THbXMLSerializerCore::ObjectSerializeToString(const TObject* object, const QString& nodeName,
                                                     const THbSerializerPrepare& prepare)
{
    TMemoryStream m;
    ObjectSerializeToStream(object, m, nodeName, prepare);
    return QString::fromUtf8(m.Data());
}

void THbXMLSerializerCore::ObjectDeserializeFromNode(TObject* object, pugi::xml_node node)
{
    // A null node or object is no error: nothing is read.
    if (!node || !object)
        return;
    pugi::xml_node e = node;
    // A document stands for its root element. An element without a "type" may be a wrapper: if its
    // first child element has one, that child is read, otherwise the element itself.
    if (node.type() == pugi::node_document) {
        e = FirstElement(node);
    } else if (!node.attribute("type")) {
        pugi::xml_node f = FirstElement(node);
        if (f && f.attribute("type"))
            e = f;
    }
    CreateDeserializer()->ReadObject(e, object);
}

void THbXMLSerializerCore::ObjectDeserializeFromStream(TObject* object, TStream& stream)
{
    int64_t pos = stream.Position();
    // Takes everything from the current position to the end, so the XML must be the last thing in
    // the stream.
    QByteArray bytes = stream.ReadBytes(stream.Size() - pos);
    pugi::xml_document doc;
    XMLDocumentLoad(doc, bytes);
    ObjectDeserializeFromNode(object, doc);
}

void THbXMLSerializerCore::ObjectDeserializeFromString(TObject* object, const QString& text)
{
    pugi::xml_document doc;
    // The loader parses its bytes as UTF-8, so the text is encoded that way here.
    XMLDocumentLoad(doc, text.toUtf8());
    ObjectDeserializeFromNode(object, doc);
}

void THbXMLSerializerCore::ObjectDeserializeFromFile(TObject* object, const QString& fileName)
{
    pugi::xml_document doc;
    XMLDocumentLoad(doc, LoadFileBytes(fileName));
    ObjectDeserializeFromNode(object, doc);
}


