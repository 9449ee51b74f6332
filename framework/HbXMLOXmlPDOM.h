#pragma once
// Small helpers over the XML DOM (pugixml): the one text form documents are
// saved in and read from, Base64 payloads in a node's text, and named
// comments ("#name:value").

#include "framework/HbTextProcessIntf.h"
#include "framework/HbXMLSerializerCore.h"
#include "platform/rtti/Interfaces.h"
#include "platform/rtl/Streams.h"
#include <pugixml.hpp>
#include <QByteArray>
#include <QString>
#include <limits>

// The nesting depth of the elements below node (1: only children), counted
// without recursion; stops counting once it is above stopAbove.
int XMLDocumentDepth(pugi::xml_node node, int stopAbove = std::numeric_limits<int>::max());
// UTF-8 with a declaration, indented while no element is nested deeper than
// XMLIndentedDepth (so the text stays linear in the size of the document).
inline constexpr int XMLIndentedDepth = 64;
QByteArray XMLDocumentSave(const pugi::xml_document& xml, bool writeBOM = false);
// The same without indentation.
QByteArray XMLDocumentSavePlain(const pugi::xml_document& xml);
// Parses without expanding any entity a DTD declares; bad XML raises
// ESerializationError with the parser's message.
void XMLDocumentLoad(pugi::xml_document& xml, const QByteArray& bytes);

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

