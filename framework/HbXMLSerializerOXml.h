#pragma once
// XML serialization of objects with published properties (the reflection
// registry of platform/rtti) and the framework envelope that records the
// object's class so it can be re-created by name:
//
//   <DynamiContent>
//     <Object ClassName="TClass" [Name="component name"] [AllowCreate="False"]>
//       <Properties><TClass type="TClass">...properties...</TClass></Properties>
//     </Object>
//   </DynamiContent>
//
// The inner form of the properties is our own (docs/formats/xml-object-properties.md).
// Stream payloads are <DynamicData><Data>Base64</Data></DynamicData>.
// A CRC-32 (zlib) of a document's saved text tells callers whether writing
// an object again changed anything. Stored class names create only
// registered classes that inherit the required base. Documents are parsed
// without expanding any entity declared in a DTD.

#include "framework/HbClasses.h"
#include "platform/rtl/Streams.h"
#include <pugixml.hpp>
#include <limits>
#include <functional>
#include <memory>

HB_DECLARE_EXCEPTION(ESerializationError, Exception)

enum THbSerializationOption { soAllowCreate, soSkipWriteBOM };
using THbSerializationOptions = TSet<THbSerializationOption>;

// How a plain serialization lays its text out; a prepare procedure given to
// the ObjectSerializeTo... operations may change it before writing.
struct THbXMLSerializerSettings {
    bool Indent = false;  // plain output is not indented
};
using THbSerializerPrepare = std::function<void(THbXMLSerializerSettings&)>;
using THbPropertyReadError = std::function<void(const TObject* object, const PropertyInfo* prop, const Exception& error)>;

// Plain serialization of an object as one element named after its class (or
// nodeName) with the attribute "type" = class name.
// An array property (tkDynArray) read and set through its class's own
// accessors: objects, or texts for an array of string. Attached to the
// property as an attribute; the setters copy what they are given (the
// caller keeps the items).
class THbArrayPropertyAccess : public TCustomAttribute {
public:
    QString AttributeName() const override { return QStringLiteral("THbArrayPropertyAccess"); }
    std::function<QList<TObject*>(const TObject*)> Items;
    std::function<void(TObject*, const QList<TObject*>&)> SetItems;
    std::function<QStringList(const TObject*)> Texts;
    std::function<void(TObject*, const QStringList&)> SetTexts;
};

// How a read of the published form creates objects: FindClass gives the
// class a "type" attribute names among those the caller allows (nullptr:
// not allowed); the declared class of a property is always allowed.
struct THbXMLPublishedRead {
    std::function<TClass(const QString& className)> FindClass;
};

class THbXMLSerializerCore {
public:
    // The published form (docs/formats/edocument-workbook.md): the
    // properties of the object's own class first, then its base's and so on
    // up (a redeclared property appears at both places), read-only ones only
    // when they hold an object, array properties as one child per item
    // named after the item type, "type" only where the class differs from
    // the element's name, dates with their zone offset, fractions with 15
    // significant digits.
    static void WritePublished(pugi::xml_node element, const TObject* object);
    // Reads the first element of each property's name. Array items are made
    // one by one, handed to the setter and freed afterwards unless their
    // class carries the attribute "SkipDeserializationFree" (the setter's
    // owner keeps those); an object property's new value is freed when the
    // setter kept a copy. On failure every object the read made and did not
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
    static void SerializerIndent(THbXMLSerializerSettings& settings) { settings.Indent = true; }

    // Read the first object element into the existing object.
    static void ObjectDeserializeFromFile(TObject* object, const QString& fileName);
    static void ObjectDeserializeFromStream(TObject* object, TStream& stream);
    static void ObjectDeserializeFromString(TObject* object, const QString& text);
    // node is the object element itself, or holds it as its first child element.
    static void ObjectDeserializeFromNode(TObject* object, pugi::xml_node node);

    // The object's published properties as children of element / back.
    static void WriteObject(pugi::xml_node element, const TObject* object);
    static void ReadObject(pugi::xml_node element, TObject* object);
    // Reads on past a value its property refuses (a setter's range check, a
    // text that is no number): onError gets the object, the property and the
    // error, and the property keeps its value.
    static void ReadObject(pugi::xml_node element, TObject* object, const THbPropertyReadError& onError);

    // A value property's text as the element holds it, and back.
    static QString PropertyToText(const TObject* object, const PropertyInfo* prop);
    static void PropertyFromText(TObject* object, const PropertyInfo* prop, const QString& text);
};

class THbXMLSerializer {
public:
    // The envelope into node (emptied and renamed "DynamiContent").
    static void ObjectSerialize(const TObject* object, pugi::xml_node node, THbSerializationOptions options);
    // A new document with the envelope, saved to the stream.
    static void ObjectSerialize(const TObject* object, TStream& stream, THbSerializationOptions options);
    static std::unique_ptr<TMemoryStream> ObjectSerialize(const TObject* object, THbSerializationOptions options);
    // Replaces the file atomically.
    static void ObjectSerialize(const TObject* object, const QString& fileName, THbSerializationOptions options);

    // Reads an envelope (or a plain object element into an existing object).
    // A nil object is created from "ClassName" when that class is
    // requiredClass itself (another class, a descendant too, leaves it nil
    // and raises nothing) and "AllowCreate" is not "False" ("Utworzenie
    // obiektu jest zabronione."); only registered classes are created.
    static void ObjectDeserialize(TObject*& object, pugi::xml_node node, TPersistent* owner, TClass requiredClass);
    static void ObjectDeserialize(TObject*& object, TStream& stream, TPersistent* owner, TClass requiredClass);

    static void StreamSerialize(TStream& stream, pugi::xml_node node);
    static void StreamDeserialize(TStream& stream, pugi::xml_node node);

    static uint32_t CRC32(const pugi::xml_document& xml);

    // The one text form documents are saved in (UTF-8, with a declaration,
    // indented while no element is nested deeper than IndentedDepth, so the
    // text stays linear in the size of the document).
    static QByteArray SaveDocument(const pugi::xml_document& xml, bool writeBOM = false);
    static constexpr int IndentedDepth = 64;
    // The same without indentation.
    static QByteArray SaveDocumentPlain(const pugi::xml_document& xml);
    // Raises ESerializationError with the parser's message on bad XML.
    static void LoadDocument(pugi::xml_document& xml, const QByteArray& bytes);
};

// CRC-32 of `count` bytes from `start` (0: to the end), folded from `initial`.
uint32_t StreamCRC32(TStream& stream, int64_t start = 0, int64_t count = 0, uint32_t initial = 0);

// DOM helpers.
// The nesting depth of the elements below node (1: only children), counted
// without recursion; stops counting once it is above stopAbove.
int XMLDocumentDepth(pugi::xml_node node, int stopAbove = std::numeric_limits<int>::max());
pugi::xml_node XMLNodeFindChild(pugi::xml_node node, const QString& name);
QString XMLNodeText(pugi::xml_node node);
void XMLNodeSetText(pugi::xml_node node, const QString& text);
QString XMLNodeTextOrValue(pugi::xml_node node);
QByteArray XMLNodeReadBinary(pugi::xml_node node);
void XMLNodeWriteBinary(pugi::xml_node node, const QByteArray& bytes);
void XMLNodeLoadBinaryFromStream(pugi::xml_node node, TStream& stream);
void XMLNodeSaveBinaryToStream(pugi::xml_node node, TStream& stream);
QString XMLNamedCommentPrefix(const QString& name);
pugi::xml_node XMLNodeFindCommentStartingWith(pugi::xml_node node, const QString& text);
pugi::xml_node XMLNodeFindNamedComment(pugi::xml_node node, const QString& name);
bool XMLNodeNamedCommentExists(pugi::xml_node node, const QString& name);
QString XMLNodeReadNamedComment(pugi::xml_node node, const QString& name);
void XMLNodeWriteNamedComment(pugi::xml_node node, const QString& name, const QString& value);

// Variant in the envelope's text form: vartype code and text. Raises (and
// writes nothing) when the value has no text form.
QString VariantToXmlText(const Variant& value);
Variant VariantFromXmlText(TVarType type, const QString& text);

void RegisterHbXMLSerializerTypes();
