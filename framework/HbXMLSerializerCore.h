#pragma once
// Plain XML serialization of objects with published properties (the
// reflection registry of platform/rtti): an object is one element named after
// its class (or a name given) with the attribute "type" = class name and its
// properties as children. The inner form is our own
// (docs/formats/xml-object-properties.md); the e-document workbook keeps the
// published form (docs/formats/edocument-workbook.md).
//
// THbOXmlRTTISerializer writes, THbOXmlRTTIDeserializer reads; each has a
// virtual step for one property value and one for an object's properties,
// so that a subclass can take over either. Both also write and read the
// properties a persistent streams itself (DefinedProperties, Base64) and
// Variant properties with their type code. Stored class names create only
// registered classes that inherit the required base.
//
// Ownership: a serializer or deserializer is a plain object of its caller
// (CreateDeserializer hands one over); neither keeps what it reads or writes.

#include "framework/HbClasses.h"
#include "platform/rtl/Streams.h"
#include <pugixml.hpp>
#include <functional>
#include <memory>

HB_DECLARE_EXCEPTION(ESerializationError, Exception)

using THbPropertyReadError = std::function<void(const TObject* object, const PropertyInfo* prop, const Exception& error)>;

// An array property (tkDynArray) read and set through its class's own
// accessors: objects, or texts for an array of string. Attached to the
// property as an attribute.
//
// Ownership of the items a read hands to SetItems is the access's alone,
// never the items' classes: with KeepsItems the setter keeps the very
// objects and its object owns every one of them from then on; without it
// the setter copies what it is given and the read frees every item when
// the setter returns.
class THbArrayPropertyAccess : public TCustomAttribute {
public:
    QString AttributeName() const override { return QStringLiteral("THbArrayPropertyAccess"); }
    std::function<QList<TObject*>(const TObject*)> Items;
    std::function<void(TObject*, const QList<TObject*>&)> SetItems;
    bool KeepsItems = false;
    std::function<QStringList(const TObject*)> Texts;
    std::function<void(TObject*, const QStringList&)> SetTexts;
};

// How a read of the published form creates objects: FindClass gives the
// class a "type" attribute names among those the caller allows (nullptr:
// not allowed); the declared class of a property is always allowed.
struct THbXMLPublishedRead {
    std::function<TClass(const QString& className)> FindClass;
};

// The envelope's form or the e-document workbook's published form.
enum class THbXMLPropertyForm { Envelope, Published };

class THbOXmlRTTISerializer {
public:
    explicit THbOXmlRTTISerializer(THbXMLPropertyForm form = THbXMLPropertyForm::Envelope);
    virtual ~THbOXmlRTTISerializer();
    THbOXmlRTTISerializer(const THbOXmlRTTISerializer&) = delete;
    THbOXmlRTTISerializer& operator=(const THbOXmlRTTISerializer&) = delete;

    // Text layout of a document written as a whole: plain output is not
    // indented (SerializerIndent switches it on).
    bool Indent = false;

    // An element `name` under parent: "type" (the published form only where
    // the class differs from the name) and the object's properties.
    void WriteObject(pugi::xml_node parent, const TObject* object, const QString& name);
    // The object's properties as children of element: its defined
    // properties and collection items (envelope form), then each published
    // property; object properties as nested elements, value properties
    // through WritePropertyValue.
    virtual void WriteObjectProperties(pugi::xml_node element, const TObject* object);
    // One readable, writable, stored value property as a child of element
    // (left out when it holds its default; Variants by type code, empty ones
    // and arrays not at all).
    virtual void WritePropertyValue(pugi::xml_node element, const TObject* object, const PropertyInfo* prop);

    THbXMLPropertyForm Form() const { return FForm; }

private:
    void WriteArray(pugi::xml_node element, const TObject* object, const PropertyInfo* prop,
                    const THbArrayPropertyAccess* access);

    THbXMLPropertyForm FForm;
    int FDepth = 0;
};

class THbOXmlRTTIDeserializer {
public:
    THbOXmlRTTIDeserializer();
    virtual ~THbOXmlRTTIDeserializer();
    THbOXmlRTTIDeserializer(const THbOXmlRTTIDeserializer&) = delete;
    THbOXmlRTTIDeserializer& operator=(const THbOXmlRTTIDeserializer&) = delete;

    // Set: a value its property refuses (a setter's range check, a text that
    // is no number) is reported here and reading goes on; the property keeps
    // its value. Envelope form only.
    THbPropertyReadError OnError;
    // Set: the published form, objects made as it allows.
    const THbXMLPublishedRead* Published = nullptr;

    // Reads the object's element into the existing object. Anything but an
    // element raises "TXMLDeserializer: wrong ReadObjectInfo/ReadObject call
    // sequence.".
    void ReadObject(pugi::xml_node element, TObject* object);
    // The properties of the object from the children of element; object
    // properties as nested objects, value properties through
    // ReadPropertyValue. A collection item standing as bare text is dropped.
    virtual void ReadObjectProperties(pugi::xml_node element, TObject* object);
    // One writable value property from its element: a name where a number
    // stands maps through the type's names, "[," opening a set loses its
    // comma, Variants come back by their type code.
    virtual void ReadPropertyValue(pugi::xml_node element, TObject* object, const PropertyInfo* prop);

private:
    void ReadClassProperty(pugi::xml_node element, TObject* object, const PropertyInfo* prop);
    void ReadPublishedProperties(pugi::xml_node element, TObject* object);
    void ReadPublishedArray(pugi::xml_node element, TObject* object, const PropertyInfo* prop,
                            const THbArrayPropertyAccess* access);
    void ReadPublishedClassProperty(pugi::xml_node element, TObject* object, const PropertyInfo* prop);

    int FDepth = 0;
};

// Called with the serializer before a document is written (SerializerIndent).
using THbSerializerPrepare = std::function<void(THbOXmlRTTISerializer&)>;

class THbXMLSerializerCore {
public:
    // A new deserializer with the standard settings; the caller owns it.
    static std::unique_ptr<THbOXmlRTTIDeserializer> CreateDeserializer();

    // The published form (docs/formats/edocument-workbook.md): the
    // properties of the object's own class first, then its base's and so on
    // up (a redeclared property appears at both places), read-only ones only
    // when they hold an object, array properties as one child per item
    // named after the item type, "type" only where the class differs from
    // the element's name, dates with their zone offset, fractions with 15
    // significant digits.
    static void WritePublished(pugi::xml_node element, const TObject* object);
    // Reads the first element of each property's name. Array items are made
    // one by one and handed to the setter; who owns them then is the array
    // access's KeepsItems (see THbArrayPropertyAccess). An object
    // property's new value is freed when the setter kept a copy. On failure every object the read made and did not
    // hand over is freed. A class neither declared nor found raises
    // ESerializationError naming it.
    static void ReadPublished(pugi::xml_node element, TObject* object, const THbXMLPublishedRead& read);

    static void ObjectSerializeToStream(const TObject* object, TStream& stream, const QString& nodeName = QString(),
                                        const THbSerializerPrepare& prepare = nullptr);
    static void ObjectSerializeToFile(const TObject* object, const QString& fileName, const QString& nodeName = QString(),
                                      const THbSerializerPrepare& prepare = nullptr);
    static QString ObjectSerializeToString(const TObject* object, const QString& nodeName = QString(),
                                           const THbSerializerPrepare& prepare = nullptr);
    // Appends the element to node (a node has no text layout: prepare is not used).
    static void ObjectSerializeToNode(const TObject* object, pugi::xml_node node, const QString& nodeName = QString(),
                                      const THbSerializerPrepare& prepare = nullptr);
    // A prepare procedure: indented output.
    static void SerializerIndent(THbOXmlRTTISerializer& serializer) { serializer.Indent = true; }

    // Read the first object element into the existing object.
    static void ObjectDeserializeFromFile(TObject* object, const QString& fileName);
    static void ObjectDeserializeFromStream(TObject* object, TStream& stream);
    static void ObjectDeserializeFromString(TObject* object, const QString& text);
    // node is the object element itself, or holds it as its first child element.
    static void ObjectDeserializeFromNode(TObject* object, pugi::xml_node node);

    // The object's published properties as children of element / back.
    static void WriteObject(pugi::xml_node element, const TObject* object);
    static void ReadObject(pugi::xml_node element, TObject* object);
    // Reads on past a value its property refuses (OnError of the deserializer).
    static void ReadObject(pugi::xml_node element, TObject* object, const THbPropertyReadError& onError);

    // A value property's text as the element holds it, and back.
    static QString PropertyToText(const TObject* object, const PropertyInfo* prop);
    static void PropertyFromText(TObject* object, const PropertyInfo* prop, const QString& text);
};

// Variant in the envelope's text form: vartype code and text. Raises (and
// writes nothing) when the value has no text form. Code 8 (a wide string)
// reads back as Unicode text, 256 as an 8-bit string.
QString VariantToXmlText(const Variant& value);
Variant VariantFromXmlText(TVarType type, const QString& text);
