#include "documents/workbook/uCommonDocXMLUtils.h"

namespace {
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
        return QString::fromUtf8(ANode.value());
    QByteArray text;
    CollectText(ANode, text);
    if (text.isEmpty())
        return QString::fromUtf8(ANode.value());
    return QString::fromUtf8(text);
}

QString XMLNodeText(const pugi::xml_attribute& AAttribute)
{
    return QString::fromUtf8(AAttribute.value());
}
