#include "framework/HbXMLOXmlPDOM.h"

#include <vector>

namespace {

// Documents are parsed without DTD processing: no entity declared there is
// ever expanded, external ones included.
constexpr unsigned ParseOptions = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments;

std::string U8(const QString& s)
{
    return s.toStdString();
}

QString Q(const char* s)
{
    return QString::fromUtf8(s);
}

struct ByteWriter : pugi::xml_writer {
    QByteArray Data;
    void write(const void* data, size_t size) override { Data.append(static_cast<const char*>(data), qsizetype(size)); }
};

} // namespace

int XMLDocumentDepth(pugi::xml_node node, int stopAbove)
{
    // iterative: the depth of a document must not be the depth of our stack
    int depth = 0, deepest = 0;
    pugi::xml_node n = node.first_child();
    if (!n)
        return 0;
    depth = 1;
    while (n) {
        if (n.type() == pugi::node_element && depth > deepest) {
            deepest = depth;
            if (deepest > stopAbove)
                return deepest;
        }
        if (pugi::xml_node c = n.first_child()) {
            n = c;
            ++depth;
            continue;
        }
        while (n && !n.next_sibling() && n != node) {
            n = n.parent();
            --depth;
        }
        if (!n || n == node)
            break;
        n = n.next_sibling();
    }
    return deepest;
}


QByteArray XMLDocumentSave(const pugi::xml_document& xml, bool writeBOM)
{
    ByteWriter w;
    // Every line is indented by its depth: a deep document (an options
    // branch thousands of groups deep) would grow with the square of its
    // depth, so past XMLIndentedDepth it is written without indentation.
    const bool indent = XMLDocumentDepth(xml, XMLIndentedDepth) <= XMLIndentedDepth;
    unsigned flags = (indent ? pugi::format_indent : pugi::format_raw) | (writeBOM ? pugi::format_write_bom : 0u);
    xml.save(w, "  ", flags, pugi::encoding_utf8);
    return w.Data;
}

QByteArray XMLDocumentSavePlain(const pugi::xml_document& xml)
{
    ByteWriter w;
    xml.save(w, "", pugi::format_raw, pugi::encoding_utf8);
    return w.Data;
}

namespace {

// The first character XML 1.0 cannot hold (a control character other than
// tab, LF and CR, U+FFFE, U+FFFF) in UTF-8 text, raw or from a reference;
// 0 when there is none.
unsigned NotXmlChar(const char* text)
{
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p < 0x20 && *p != '\t' && *p != '\n' && *p != '\r')
            return *p;
        if (p[0] == 0xEF && p[1] == 0xBF && (p[2] == 0xBE || p[2] == 0xBF))
            return p[2] == 0xBE ? 0xFFFE : 0xFFFF;
    }
    return 0;
}

// Such a character is no XML, and the writers leave it out: a document
// holding one would not read back as itself once saved. The walk keeps its
// own stack, so a document's depth never becomes ours.
void RefuseNotXmlChars(const pugi::xml_document& xml)
{
    std::vector<pugi::xml_node> pending{xml};
    while (!pending.empty()) {
        const pugi::xml_node node = pending.back();
        pending.pop_back();
        unsigned bad = NotXmlChar(node.name());
        if (!bad)
            bad = NotXmlChar(node.value());
        for (pugi::xml_attribute a = node.first_attribute(); a && !bad; a = a.next_attribute())
            bad = NotXmlChar(a.name()) ? NotXmlChar(a.name()) : NotXmlChar(a.value());
        if (bad)
            throw ESerializationError(QStringLiteral("XML error: character 0x%s is not allowed"),
                                      {QString::number(bad, 16).toUpper()});
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
            pending.push_back(c);
    }
}

} // namespace

void XMLDocumentLoad(pugi::xml_document& xml, const QByteArray& bytes)
{
    pugi::xml_parse_result r = xml.load_buffer(bytes.constData(), size_t(bytes.size()), ParseOptions, pugi::encoding_utf8);
    if (!r)
        throw ESerializationError(QStringLiteral("XML error at offset %d: %s"), {int(r.offset), Q(r.description())});
    RefuseNotXmlChars(xml);
}

pugi::xml_node XMLNodeFindChild(pugi::xml_node node, const QString& name)
{
    return node.child(U8(name).c_str());
}

QString XMLNodeText(pugi::xml_node node)
{
    return Q(node.text().get());
}

void XMLNodeSetText(pugi::xml_node node, const QString& text)
{
    node.text().set(U8(text).c_str());
}

QString XMLNodeTextOrValue(pugi::xml_node node)
{
    QString t = XMLNodeText(node);
    return t.isEmpty() ? Q(node.value()) : t;
}

QByteArray XMLNodeReadBinary(pugi::xml_node node)
{
    return QByteArray::fromBase64(QByteArray(node.text().get()));
}

void XMLNodeWriteBinary(pugi::xml_node node, const QByteArray& bytes)
{
    node.text().set(bytes.toBase64().constData());
}

void XMLNodeLoadBinaryFromStream(pugi::xml_node node, TStream& stream)
{
    int64_t left = stream.Size() - stream.Position();
    if (left > 0)
        XMLNodeWriteBinary(node, stream.ReadBytes(left));
}

void XMLNodeSaveBinaryToStream(pugi::xml_node node, TStream& stream)
{
    QByteArray b = XMLNodeReadBinary(node);
    if (!b.isEmpty())
        stream.WriteBytes(b);
}

QString XMLNamedCommentPrefix(const QString& name)
{
    return QStringLiteral("#%1:").arg(name);
}

pugi::xml_node XMLNodeFindCommentStartingWith(pugi::xml_node node, const QString& text)
{
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_comment && Q(c.value()).startsWith(text, Qt::CaseInsensitive))
            return c;
    return pugi::xml_node();
}

pugi::xml_node XMLNodeFindNamedComment(pugi::xml_node node, const QString& name)
{
    return XMLNodeFindCommentStartingWith(node, XMLNamedCommentPrefix(name));
}

bool XMLNodeNamedCommentExists(pugi::xml_node node, const QString& name)
{
    return bool(XMLNodeFindNamedComment(node, name));
}

QString XMLNodeReadNamedComment(pugi::xml_node node, const QString& name)
{
    pugi::xml_node c = XMLNodeFindNamedComment(node, name);
    return c ? Q(c.value()).mid(XMLNamedCommentPrefix(name).size()) : QString();
}

void XMLNodeWriteNamedComment(pugi::xml_node node, const QString& name, const QString& value)
{
    const std::string text = U8(XMLNamedCommentPrefix(name) + value);
    pugi::xml_node c = XMLNodeFindNamedComment(node, name);
    if (!c)
        c = node.append_child(pugi::node_comment);
    c.set_value(text.c_str());
}
