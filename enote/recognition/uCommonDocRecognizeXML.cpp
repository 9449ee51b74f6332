#include "enote/recognition/uCommonDocRecognizeXML.h"

#include "documents/workbook/uShtWorkbookXml.h"
#include "enote/recognition/CarrierXmlSettings.h"
#include <pugixml.hpp>
#include <algorithm>
#include <cstring>

namespace {

bool IsXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Whether the first bytes can start an XML document: a byte-order mark, or
// '<' after white space (UTF-16 without a mark shows a zero byte beside it).
// Binary files are turned away before they are read whole.
bool LooksLikeXml(const QByteArray& head)
{
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF") || head.startsWith(QByteArray("\0\0\xFE\xFF", 4)))
        return true;
    qsizetype i = head.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < head.size() && IsXmlSpace(head[i]))
        ++i;
    if (i == head.size())
        return true;  // only blanks so far: let the parser decide
    if (head[i] == '<')
        return true;
    return head[i] == '\0' && i + 1 < head.size() && head[i + 1] == '<';
}

// The stream's content from its position, or false when it cannot be a
// document of ours.
bool ReadCandidate(TStream& AStream, QByteArray& AData)
{
    const int64_t remaining = AStream.Size() - AStream.Position();
    if (remaining <= 0 || remaining > MaxRecognizedXmlSize)
        return false;
    AData = AStream.ReadBytes(std::min<int64_t>(remaining, 4096));
    if (!LooksLikeXml(AData))
        return false;
    if (remaining > AData.size())
        AData += AStream.ReadBytes(remaining - AData.size());
    return true;
}

// Parses like the workbook reader does (an encoding named by the declaration
// is converted first); false for anything that is not well-formed.
bool Parse(TStream& AStream, pugi::xml_document& ADoc)
{
    QByteArray data;
    if (!ReadCandidate(AStream, data))
        return false;
    try {
        bool forceUtf8 = false;
        const QByteArray bytes = ShtXmlToParsableBytes(data, forceUtf8);
        // parse_default processes no DOCTYPE: no DTD is read, no entity of one expanded
        return bool(ADoc.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default,
                                     forceUtf8 ? pugi::encoding_utf8 : pugi::encoding_auto));
    } catch (const Exception&) {
        return false;  // an encoding the system cannot convert
    }
}

bool SameTextAscii(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b) {
        char x = *a, y = *b;
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return *a == *b;
}

pugi::xml_node FirstChildElement(pugi::xml_node parent, const char* name)
{
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && std::strcmp(n.name(), name) == 0)
            return n;
    return {};
}

// The namespace URI of the document element: its prefix bound by its own
// declarations (nothing is in scope above the root).
QByteArray RootNamespaceURI(pugi::xml_node root)
{
    const char* name = root.name();
    const char* colon = std::strchr(name, ':');
    const QByteArray decl = colon ? "xmlns:" + QByteArray(name, colon - name) : QByteArray("xmlns");
    for (pugi::xml_attribute a = root.first_attribute(); a; a = a.next_attribute())
        if (decl == a.name())
            return QByteArray(a.value());
    return {};
}

// All text below a node, in document order, without recursion.
QString TextContent(pugi::xml_node node)
{
    QByteArray text;
    pugi::xml_node n = node.first_child();
    while (n) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            text += n.value();
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && n != node && !n.next_sibling())
            n = n.parent();
        if (!n || n == node)
            break;
        n = n.next_sibling();
    }
    return QString::fromUtf8(text);
}

} // namespace

bool TDocTypeRecognizerSHT::Recognize(TStream& AStream, QString& ADocId)
{
    ADocId.clear();
    pugi::xml_document doc;
    if (!Parse(AStream, doc))
        return false;
    const pugi::xml_node root = doc.document_element();
    if (!root || !SameTextAscii(root.name(), "Skoroszyt"))
        return false;
    const pugi::xml_attribute id = root.attribute("Id");
    if (!id)
        return false;
    ADocId = QString::fromUtf8(id.value());
    return true;
}

bool TDocTypeRecognizerELP::Recognize(TStream& AStream, QString& ADocId)
{
    ADocId.clear();
    pugi::xml_document doc;
    if (!Parse(AStream, doc))
        return false;
    const pugi::xml_node root = doc.document_element();
    if (!root)
        return false;
    const QByteArray uri = HbELPPKPCargo::ELPNamespaceURI().toUtf8();
    if (!SameTextAscii(RootNamespaceURI(root).constData(), uri.constData()))
        return false;
    const pugi::xml_node kind = FirstChildElement(FirstChildElement(root, "shipmentBaseInfo"), "kind");
    if (!kind)
        return false;
    ADocId = TextContent(kind);
    return true;
}

THbDocTypeRecognizerELPArrival::THbDocTypeRecognizerELPArrival()
    : THbDocTypeRecognizerELPArrival({HbELPPKPCargo::CarrierXmlSettings().ArrivalNamespaceURI1,
                                      HbELPPKPCargo::CarrierXmlSettings().ArrivalNamespaceURI2})
{
}

THbDocTypeRecognizerELPArrival::THbDocTypeRecognizerELPArrival(const QStringList& ANamespaces)
{
    for (const QString& uri : ANamespaces)
        FNamespaces.insert(uri.toLower());
}

bool THbDocTypeRecognizerELPArrival::Recognize(TStream& AStream, QString& ADocId)
{
    ADocId.clear();
    pugi::xml_document doc;
    if (!Parse(AStream, doc))
        return false;
    const pugi::xml_node root = doc.document_element();
    if (!root)
        return false;
    if (!FNamespaces.contains(QString::fromUtf8(RootNamespaceURI(root)).toLower()))
        return false;
    const pugi::xml_node type = FirstChildElement(root, "type");
    if (!FirstChildElement(root, "source") || !type)
        return false;
    ADocId = TextContent(type);
    return true;
}
