/*
 * Turns attributes attached to an object's members into a list of command-line switches.
 * Registration fills two tables, one for enumeration types and one for class fields, and
 * BuildSwitchList later walks the class chain, gathers properties and fields, and passes them one
 * by one to EmitMember. The tables share one lock, and lookups return copies, so callers loop over
 * the result without holding it.
 */
#include "printprog/reports/attachments/gsw.switches.h"

#include <QHash>
#include <mutex>

namespace {
struct TSwitchTables {
    std::mutex Lock;
    QHash<const TypeInfo*, std::vector<TAttributePtr>> EnumAttributes;
    QHash<TClass, std::vector<std::shared_ptr<PropertyInfo>>> Fields;
};

TSwitchTables& Tables()
{
    // Created on first use, so registration from static initialisers of other source files finds
    // it ready.
    static TSwitchTables tables;
    return tables;
}


QString EnumSwitchText(const TypeInfo* type, int64_t ordinal, bool& found)
{
    found = false;
    for (const auto& a : EnumTypeAttributes(type))
        if (auto* s = dynamic_cast<SwitchIndexValueAttribute*>(a.get()); s && s->Index == ordinal) {
            found = true;
            return s->Value;
        }
    return QString();
}

void EmitMember(const TObject* obj, const PropertyInfo& member, QStringList& out)
{
    auto* attr = member.FindAttribute<SwitchAttribute>();
    if (!attr || !member.Getter)
        return;
    QString templ = attr->Value;
    if (!templ.isEmpty() && !templ.startsWith(QLatin1Char('-')))
        templ.prepend(QLatin1Char('-'));
    // A template without "%" is fixed text. It is emitted whatever the member's value is, as the
    // getter is not called.
    if (!templ.contains(QLatin1Char('%'))) {
        out << templ;
        return;
    }
    QStringList values;
    const Variant value = member.Getter(obj);
    const TypeInfo* type = member.Type;
    if (type && type->Kind == tkEnumeration && !type->IsBoolean()) {
        bool found;
        QString text = EnumSwitchText(type, value.ToInt64(), found);
        // An enumeration value without a switch text adds nothing, so the member yields no switch
        // at all.
        if (found)
            values << text;
    } else if (type && type->Kind == tkSet && type->ElementType) {
        const uint64_t mask = uint64_t(value.ToInt64());
        // One switch per set element that has a text: mask 5 (binary 101) tries ordinals 0 and 2.
        // 64 is the width of the mask.
        for (int ordinal = 0; ordinal < 64; ++ordinal) {
            bool found;
            QString text = EnumSwitchText(type->ElementType, ordinal, found);
            if ((mask & (uint64_t(1) << ordinal)) && found)
                values << text;
        }
    } else {
        values << value.ToString();
    }
    for (const QString& v : values) {
        // Only the first "%s" is a placeholder; the value is never read as a format.
        QString s = templ;
        // For example "-r%s" with the value 150 gives "-r150".
        const int at = s.indexOf(QLatin1String("%s"));
        if (at >= 0)
            s.replace(at, 2, v);
        out << s;
    }
}
} // namespace

void AddEnumTypeAttribute(const TypeInfo* enumType, TAttributePtr attribute)
{
    std::lock_guard g(Tables().Lock);
    Tables().EnumAttributes[enumType].push_back(std::move(attribute));
}

std::vector<TAttributePtr> EnumTypeAttributes(const TypeInfo* enumType)
{
    std::lock_guard g(Tables().Lock);
    auto it = Tables().EnumAttributes.constFind(enumType);
    return it == Tables().EnumAttributes.constEnd() ? std::vector<TAttributePtr>() : *it;
}

void AddClassField(TClass cls, std::shared_ptr<PropertyInfo> field)
{
    std::lock_guard g(Tables().Lock);
    Tables().Fields[cls].push_back(std::move(field));
}

std::vector<std::shared_ptr<PropertyInfo>> ClassFields(TClass cls)
{
    std::lock_guard g(Tables().Lock);
    auto it = Tables().Fields.constFind(cls);
    return it == Tables().Fields.constEnd() ? std::vector<std::shared_ptr<PropertyInfo>>() : *it;
}

QStringList BuildSwitchList(const TObject* obj)
{
    QStringList out;
    if (!obj)
        return out;
    std::vector<const PropertyInfo*> props;
    std::vector<const PropertyInfo*> fields;
    for (TClass c = obj->ClassType(); c; c = c->Parent()) {
        for (const auto& p : c->OwnProperties())
            props.push_back(p.get());
        // The copied vector ends with this loop, but the raw pointers stay valid because the table
        // keeps its shared pointers and nothing removes entries.
        for (const auto& f : ClassFields(c))
            fields.push_back(f.get());
    }
    // With properties d1, d2 in the derived class and b1, b2 in the base, this emits b2, b1, d2,
    // d1. A later switch can thus come from the derived class.
    for (auto it = props.rbegin(); it != props.rend(); ++it)
        EmitMember(obj, **it, out);
    for (const PropertyInfo* f : fields)
        EmitMember(obj, *f, out);
    return out;
}
