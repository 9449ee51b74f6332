#pragma once
// The framework envelope of the XML object serializer: it records the
// object's class so that the object can be re-created by name:
//
//   <DynamiContent>
//     <Object ClassName="TClass" [Name="component name"] [AllowCreate="False"]>
//       <Properties><TClass type="TClass">...properties...</TClass></Properties>
//     </Object>
//   </DynamiContent>
//
// The properties are written by the plain serializer (HbXMLSerializerCore),
// stream payloads are <DynamicData><Data>Base64</Data></DynamicData>
// (HbXMLOXmlPDOM), and a CRC-32 (HbCompression) of a document's saved text
// tells callers whether writing an object again changed anything.

#include "framework/HbClasses.h"
#include "framework/HbCompression.h"
#include "framework/HbXMLOXmlPDOM.h"
#include "framework/HbXMLSerializerCore.h"
#include "platform/rtl/Streams.h"
#include <pugixml.hpp>
#include <memory>

enum THbSerializationOption { soAllowCreate, soSkipWriteBOM };
using THbSerializationOptions = TSet<THbSerializationOption>;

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

    // The document text forms of HbXMLOXmlPDOM.
    static QByteArray SaveDocument(const pugi::xml_document& xml, bool writeBOM = false)
    {
        return XMLDocumentSave(xml, writeBOM);
    }
    static constexpr int IndentedDepth = XMLIndentedDepth;
    static QByteArray SaveDocumentPlain(const pugi::xml_document& xml) { return XMLDocumentSavePlain(xml); }
    static void LoadDocument(pugi::xml_document& xml, const QByteArray& bytes) { XMLDocumentLoad(xml, bytes); }
};

void RegisterHbXMLSerializerTypes();
