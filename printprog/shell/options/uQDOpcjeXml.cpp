/*
 * Turns an options object into XML text and back, with the framework's serializer doing the
 * mapping and pugixml holding the tree. Reading parses the whole document before it touches the
 * object, then applies the root's elements to it. Writing serializes the object first; given a
 * pattern of the same class, a second pass adds differing options that the serializer left out,
 * and the finished text is saved in one step.
 */
#include "printprog/shell/options/uQDOpcjeXml.h"

#include "framework/HbXMLSerializerOXml.h"
#include "platform/rtl/Streams.h"
#include "platform/rtti/Classes.h"

#include <pugixml.hpp>

namespace {

pugi::xml_node FirstElement(pugi::xml_node node)
{
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            return c;
    return pugi::xml_node();
}

// Adds the options whose value differs from the pattern's where the element
// holds none of them. Collections are written whole by the serializer.
void AddDiffering(pugi::xml_node AElement, const TObject* AObj, const TObject* AWzorzec, int ADepth)
{
    if (ADepth > 16 || dynamic_cast<const TCollection*>(AObj))
        return;
    for (const PropertyInfo* p : AObj->ClassType()->Properties()) {
        if (!p->IsReadable())
            continue;
        const QByteArray name = p->Name.toUtf8();
        if (p->Type->Kind == tkClass) {
            const TObject* o = p->GetObject(AObj);
            const TObject* w = p->GetObject(AWzorzec);
            pugi::xml_node c = AElement.child(name.constData());
            // The property descriptions come from AObj's class and are used to read both objects,
            // so the two must share a class.
            if (o && w && c && o->ClassType() == w->ClassType())
                AddDiffering(c, o, w, ADepth + 1);
            continue;
        }
        // never stored (a clear form beside its stored one) or read-only
        if (!p->IsWritable() || (!p->Stored && !p->StoredFunc) || p->Type->Kind == tkVariant)
            continue;
        // The serializer has already written this option; appending again would give it two
        // elements.
        if (AElement.child(name.constData()))
            continue;
        const QString text = THbXMLSerializerCore::PropertyToText(AObj, p);
        // Say the default is 5, the profile holds 8 and the user went back to 5: the serializer
        // omits the 5, but "5" differs from "8", so the element is added and overrides the profile
        // on the next load.
        if (text == THbXMLSerializerCore::PropertyToText(AWzorzec, p))
            continue;
        pugi::xml_node c = AElement.append_child(name.constData());
        if (!text.isEmpty())
            c.text().set(text.toUtf8().constData());
    }
}

} // namespace

void QDOpcjeWczytajXml(TObject* AOpcje, const QString& AFileName, const TQDOpcjeLog& ALog)
{
    pugi::xml_document doc;
    THbXMLSerializer::LoadDocument(doc, LoadFileBytes(AFileName));
    pugi::xml_node root = FirstElement(doc);
    if (!root)
        throw ESerializationError(QStringLiteral("%s: no options element"), {AFileName});
    THbXMLSerializerCore::ReadObject(root, AOpcje, [&](const TObject* obj, const PropertyInfo* prop, const Exception& err) {
        if (ALog)
            ALog(QStringLiteral("%1: %2.%3 keeps its value: %4").arg(AFileName, obj->ClassName(), prop->Name, err.Message()));
    });
}

QByteArray QDOpcjeXmlTekst(const TObject* AOpcje, const TObject* AWzorzec)
{
    pugi::xml_document doc;
    THbXMLSerializerCore::ObjectSerializeToNode(AOpcje, doc);
    if (AWzorzec && AWzorzec->ClassType() == AOpcje->ClassType())
        AddDiffering(FirstElement(doc), AOpcje, AWzorzec, 0);
    return THbXMLSerializer::SaveDocument(doc);
}

void QDOpcjeZapiszXml(const TObject* AOpcje, const QString& AFileName, int AMode, const TObject* AWzorzec)
{
    SaveFileAtomic(AFileName, QDOpcjeXmlTekst(AOpcje, AWzorzec), AMode, true);
}
