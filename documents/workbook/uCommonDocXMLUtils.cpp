/*
 * Joins the text and CDATA found below a node and converts the result once through ShtUtf8Text,
 * while attributes and leaf nodes have their own value converted directly.
 */
#include "documents/workbook/uCommonDocXMLUtils.h"
#include "documents/workbook/uShtSheetData.h"

namespace {
// Depth-first in document order: x, a child element holding y, then z gives xyz; comments are
// skipped.
void CollectText(const pugi::xml_node& ANode, QByteArray& AOut)
{
    for (pugi::xml_node c = ANode.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            AOut.append(c.value());
        else if (c.type() == pugi::node_element)
            CollectText(c, AOut);
    }
}
} // namespace

QString XMLNodeText(const pugi::xml_node& ANode)
{
    if (ANode.type() != pugi::node_element && ANode.type() != pugi::node_document)
        return ShtUtf8Text(ANode.value());
    QByteArray text;
    CollectText(ANode, text);
    if (text.isEmpty())
        return ShtUtf8Text(ANode.value());
    return ShtUtf8Text(text.constData(), text.size());
}

QString XMLNodeText(const pugi::xml_attribute& AAttribute)
{
    return ShtUtf8Text(AAttribute.value());
}
