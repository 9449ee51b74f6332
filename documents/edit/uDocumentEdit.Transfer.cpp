/*
 * Writes a list of documents as one XML tree, with an element for each document and its values as
 * attributes. The values are found through the runtime property information: a published property
 * is written when it carries a field name. Nested objects and array items are walked recursively
 * but add to the same document element, so a document comes out flat. The tree is built completely
 * before anything goes to the stream.
 */
#include "documents/edit/uDocumentEdit.Transfer.h"

#include "framework/HbCoreUtils.h"
#include "framework/HbXMLSerializerCore.h"
#include "platform/rtl/Format.h"
#include <pugixml.hpp>
#include <sstream>

namespace {

// Deeper than any document: a cycle of object properties ends here.
constexpr int MaxNesting = 32;

bool IsSkippedKind(TTypeKind k)
{
    return k == tkMethod || k == tkInterface || k == tkClassRef || k == tkPointer || k == tkProcedure;
}

// A name with a placeholder gets the item's number: "F%d" with index 2 gives "F2". A name that
// Format rejects is used unchanged.
QString AttributeNameFor(const FieldNameAttribute* attr, int AIndex)
{
    const QString& name = attr->Name();
    if (!name.contains(u'%'))
        return name;
    try {
        return Format(name, {Variant(int32_t(AIndex))});
    } catch (const Exception&) {
        return name;
    }
}

void SetAttribute(pugi::xml_node element, const QString& name, const QString& value)
{
    const QByteArray n = name.toUtf8();
    // An existing attribute is overwritten, since XML allows a name only once in an element. When
    // two properties share a name, the later one wins.
    pugi::xml_attribute a = element.attribute(n.constData());
    if (!a)
        a = element.append_attribute(n.constData());
    a.set_value(value.toUtf8().constData());
}

QString DefaultText(const TObject* obj, const PropertyInfo* p)
{
    const Variant v = p->GetValue(obj);
    // Booleans become 1 or 0 and enumerations their ordinal number, not the text of the value.
    if (p->Type->IsBoolean())
        return v.ToBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (p->Type->Kind == tkEnumeration)
        return QString::number(v.ToInt64());
    return VarToStr(v);
}

void WalkObject(const TObject* obj, pugi::xml_node element, int AIndex, int depth)
{
    if (!obj || depth > MaxNesting)
        return;
    for (const PropertyInfo* p : obj->ClassType()->Properties()) {
        if (!p->Published || !p->Type)
            continue;
        const TTypeKind kind = p->Type->Kind;
        if (IsSkippedKind(kind))
            continue;
        if (kind == tkClass) {
            // The nested object passes its values up to the same element and keeps the index of
            // the item it belongs to.
            if (p->ObjectGetter)
                WalkObject(p->GetObject(obj), element, AIndex, depth + 1);
            continue;
        }
        const auto* field = p->FindAttribute<FieldNameAttribute>();
        if (kind == tkDynArray || kind == tkArray) {
            const auto* a = p->FindAttribute<THbArrayPropertyAccess>();
            if (!a)
                continue;
            if (a->Items) {
                const QList<TObject*> items = a->Items(obj);
                // Items are numbered from 1, and their names need the placeholder to stay apart;
                // without it each item overwrites the one before.
                for (int i = 0; i < items.size(); ++i)
                    WalkObject(items[i], element, i + 1, depth + 1);
            } else if (a->Texts && field) {
                const QStringList texts = a->Texts(obj);
                for (int i = 0; i < texts.size(); ++i)
                    SetAttribute(element, AttributeNameFor(field, i + 1), texts[i]);
            }
            continue;
        }
        if (!field || !p->IsReadable() || !p->Getter)
            continue;
        try {
            SetAttribute(element, AttributeNameFor(field, AIndex), DefaultText(obj, p));
        } catch (const Exception&) {
            // a value without a text form is not written
        }
    }
}

} // namespace

void TDocumentDataToSHTExportProcess::Execute(const TDocumentEditDataList& ADocuments, TStream& AStream)
{
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child("Skoroszyt");
    root.append_attribute("Ilosc") = QByteArray::number(ADocuments.Count()).constData();
    root.append_attribute("Id") = FFileId.toUtf8().constData();
    root.append_attribute("Size") = "0";
    pugi::xml_node list = root.append_child("Dokumenty");
    // The index -1 applies to fields outside any array; items replace it with their own number.
    for (TDocumentEditData* d : ADocuments)
        WalkObject(d, list.append_child("Dokument"), -1, 0);
    // pugixml saves to a standard stream, so the text is collected in memory and handed to AStream
    // in one write.
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    const std::string s = out.str();
    AStream.WriteBuffer(s.data(), int64_t(s.size()));
}
