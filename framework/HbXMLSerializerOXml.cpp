/*
 * Wraps an object's properties in an envelope that names its class, and refills or rebuilds an
 * object from such an envelope. Writing funnels down: the file form fills a memory stream, the
 * stream form a document, and the node form builds the XML. Reading goes from bytes to a document
 * to a node, where an existing object is filled, a component of the owner is reused or a new
 * object is made. Raw streams get a simpler envelope without a class. No state is kept between
 * calls.
 */
#include "framework/HbXMLSerializerOXml.h"

#include "framework/HbPackageManager.h"
#include "platform/rtl/Misc.h"
#include "platform/rtl/StringList.h"

namespace {

std::string U8(const QString& s)
{
    return s.toStdString();
}

QString Q(const char* s)
{
    return QString::fromUtf8(s);
}

// Skips comments, text and declarations; gives a null node when there is no element child.
pugi::xml_node FirstElement(pugi::xml_node node)
{
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            return c;
    return pugi::xml_node();
}

bool NameIs(pugi::xml_node node, const char* name)
{
    return SameText(Q(node.name()), Q(name));
}

} // namespace

// ---------------------------------------------------------------- envelope

void THbXMLSerializer::ObjectSerialize(const TObject* object, pugi::xml_node node, THbSerializationOptions options)
{
    // built aside first: a failure leaves the node as it was
    pugi::xml_document tmp;
    pugi::xml_node o = tmp.append_child("Object");
    o.append_attribute("ClassName") = U8(THbPackageManager::ObjectToClassName(object)).c_str();
    if (auto* c = dynamic_cast<const TComponent*>(object))
        o.append_attribute("Name") = U8(c->Name()).c_str();
    // Only a refusal is written: on reading, a missing attribute compares unequal to "false" and
    // so permits creation.
    if (!options.Contains(soAllowCreate))
        o.append_attribute("AllowCreate") = "False";
    THbXMLSerializerCore::ObjectSerializeToNode(object, o.append_child("Properties"));
    while (node.first_child())
        node.remove_child(node.first_child());
    while (node.first_attribute())
        node.remove_attribute(node.first_attribute());
    node.set_name("DynamiContent");
    // A deep copy is needed because tmp owns its nodes and frees them on return.
    node.append_copy(o);
}

void THbXMLSerializer::ObjectSerialize(const TObject* object, TStream& stream, THbSerializationOptions options)
{
    pugi::xml_document doc;
    ObjectSerialize(object, doc.append_child("DynamiContent"), options);
    stream.WriteBytes(SaveDocument(doc, !options.Contains(soSkipWriteBOM)));
}

std::unique_ptr<TMemoryStream> THbXMLSerializer::ObjectSerialize(const TObject* object, THbSerializationOptions options)
{
    auto m = std::make_unique<TMemoryStream>();
    ObjectSerialize(object, *m, options);
    m->SetPosition(0);
    return m;
}

void THbXMLSerializer::ObjectSerialize(const TObject* object, const QString& fileName, THbSerializationOptions options)
{
    TMemoryStream m;
    // The whole text exists in memory before the file is touched, so a failed serialization leaves
    // the old file alone.
    ObjectSerialize(object, m, options);
    SaveFileAtomic(fileName, m.Data());
}

void THbXMLSerializer::ObjectDeserialize(TObject*& object, pugi::xml_node node, TPersistent* owner, TClass requiredClass)
{
    if (!node)
        return;
    if (node.type() == pugi::node_document)
        node = FirstElement(node);
    if (!node)
        return;
    // A bare object element has no ClassName to create from, so it can only fill an object that
    // already exists.
    if (!NameIs(node, "DynamiContent")) {
        if (object)
            THbXMLSerializerCore::ObjectDeserializeFromNode(object, node);
        return;
    }
    pugi::xml_node o = node.child("Object");
    if (!o)
        return;
    pugi::xml_node props = o.child("Properties");
    auto fill = [&](TObject* target) {
        if (!props)
            return;
        // Properties may itself be the object element, marked by a type attribute, or hold it as
        // its first child element; with neither, Properties itself is read.
        pugi::xml_node e = props.attribute("type") ? props : FirstElement(props);
        THbXMLSerializerCore::CreateDeserializer()->ReadObject(e ? e : props, target);
    };
    // The stored class name and AllowCreate are not consulted for an object the caller supplies.
    if (object) {
        fill(object);
        return;
    }
    const QString className = Q(o.attribute("ClassName").value());
    TClass cls = THbPackageManager::FindClass(className, true);
    // a stored class other than the required one gives no object at all
    if (requiredClass && cls != requiredClass)
        return;
    const bool allowCreate = !SameText(Q(o.attribute("AllowCreate").value()), QStringLiteral("false"));
    auto* ownerComponent = dynamic_cast<TComponent*>(owner);
    // A component with an owner is identified by its name: without one nothing is read, and a
    // match in the owner is refilled even under AllowCreate="False", since that check comes later.
    if (cls->InheritsFrom(TComponent::StaticClass()) && ownerComponent) {
        const QString name = Q(o.attribute("Name").value());
        if (name.isEmpty())
            return;
        if (TComponent* existing = ownerComponent->FindComponent(name)) {
            if (existing->ClassType() != cls)
                throw ESerializationError(QStringLiteral("Niezgodne klasy obiektów: %s:%s i %s"),
                                          {existing->ClassName(), name, className});
            fill(existing);
            object = existing;
            return;
        }
    }
    if (!allowCreate)
        throw ESerializationError(QStringLiteral("Utworzenie obiektu jest zabronione."));
    // only registered classes under the required base (TPersistent at least)
    std::unique_ptr<TObject> made(
        TClassRegistry::Instance().CreateObject(cls->Name(), requiredClass ? requiredClass : TPersistent::StaticClass()));
    // Owner and name are set before the properties are read, so they are in place while ReadObject
    // runs.
    if (auto* c = dynamic_cast<TComponent*>(made.get())) {
        if (ownerComponent)
            ownerComponent->InsertComponent(c);
        const QString name = Q(o.attribute("Name").value());
        if (!name.isEmpty())
            c->SetName(name);
    } else if (auto* op = dynamic_cast<THbOwnedPersistent*>(made.get())) {
        op->SetOwner(owner);
    } else if (auto* oip = dynamic_cast<THbOwnedInterfacedPersistent*>(made.get())) {
        oip->SetOwner(owner);
    }
    fill(made.get());
    // Handed over only once filled: after an exception in fill the caller's pointer is still
    // unassigned.
    object = made.release();
}

void THbXMLSerializer::ObjectDeserialize(TObject*& object, TStream& stream, TPersistent* owner, TClass requiredClass)
{
    // Reads from the current position to the end; with nothing left, object stays as it was.
    int64_t left = stream.Size() - stream.Position();
    if (left <= 0)
        return;
    pugi::xml_document doc;
    LoadDocument(doc, stream.ReadBytes(left));
    ObjectDeserialize(object, doc, owner, requiredClass);
}

void THbXMLSerializer::StreamSerialize(TStream& stream, pugi::xml_node node)
{
    while (node.first_child())
        node.remove_child(node.first_child());
    while (node.first_attribute())
        node.remove_attribute(node.first_attribute());
    node.set_name("DynamicData");
    XMLNodeLoadBinaryFromStream(node.append_child("Data"), stream);
}

void THbXMLSerializer::StreamDeserialize(TStream& stream, pugi::xml_node node)
{
    if (!NameIs(node, "DynamicData"))
        throw ESerializationError(QStringLiteral("Node %s cannot be deserialized to stream."), {Q(node.name())});
    pugi::xml_node data = node.child("Data");
    if (!data)
        throw ESerializationError(QStringLiteral("Node %s not found."), {QStringLiteral("Data")});
    XMLNodeSaveBinaryToStream(data, stream);
}

uint32_t THbXMLSerializer::CRC32(const pugi::xml_document& xml)
{
    // The checksum covers the text without a BOM, the default of SaveDocument, so bytes saved with
    // one give a different value.
    TMemoryStream m(SaveDocument(xml));
    return StreamCRC32(m, 0, 0, 0);
}

void RegisterHbXMLSerializerTypes()
{
    RegisterEnumType<THbSerializationOption>(QStringLiteral("THbSerializationOption"),
                                             {QStringLiteral("soAllowCreate"), QStringLiteral("soSkipWriteBOM")});
}
