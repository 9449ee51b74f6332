/*
 * Turns a workbook into XML bytes and reads one back from bytes in several encodings. On the way
 * out, one writer object gathers UTF-16 text while a stack of open names and a start-tag flag
 * decide which call may come next, and the bytes are made only at the end. On the way in, the
 * encoding is settled first, and the same prepared bytes and UTF-8 flag then go to the streaming
 * reader or, if that declines or a corrector is given, to pugixml's tree. Failures on both sides
 * are raised as EShtXmlError.
 */
#include "documents/workbook/uShtWorkbookXml.h"
#include "documents/workbook/uShtWorkbookStream.h"
#include "documents/workbook/uCommonDocXMLUtils.h"
#include "documents/workbook/uXmlSheetCorrectorIntf.h"
#include "platform/rtl/Misc.h"
#include "platform/rtl/Streams.h"
#include <QRegularExpression>
#include <cerrno>
#include <iconv.h>
#include <pugixml.hpp>

// ================================================================ writing

namespace {

// The ranges leave out single characters inside otherwise allowed blocks: U+00D7 and U+00F7 (the
// multiplication and division signs) and U+037E. The colon is accepted, so a prefixed name such as
// "a:b" passes, with no check on the prefix.
bool IsNameStartCode(char32_t c)
{
    return c == u':' || (c >= u'A' && c <= u'Z') || c == u'_' || (c >= u'a' && c <= u'z')
        || (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF)
        || (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D)
        || (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF)
        || (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

// Digits, the hyphen and the full stop count only after the first character, so "A1" is a name and
// "1A" is not.
bool IsNameCode(char32_t c)
{
    return IsNameStartCode(c) || c == u'-' || c == u'.' || (c >= u'0' && c <= u'9') || c == 0xB7
        || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

const QString kDeclaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>");

} // namespace

TShtXmlWriter::TShtXmlWriter()
{
    FText.reserve(4096);
    FText += kDeclaration;
}

// Works in two passes: the first settles a pure ASCII name on its UTF-16 units, and the second
// runs only when a unit of 0x80 or more turns up. An empty name is refused, so a caller can't
// write a tag without a name.
bool TShtXmlWriter::IsXmlName(const QString& AName)
{
    if (AName.isEmpty())
        return false;
    // the sheets' field names are ASCII: check those without converting
    bool ascii = true;
    // A bad ASCII character met before the first non-ASCII one ends the check at once; "1Ł" fails
    // on the "1" and is never converted.
    for (qsizetype i = 0; i < AName.size() && ascii; ++i) {
        const char16_t c = AName[i].unicode();
        if (c >= 0x80)
            ascii = false;
        else if (i == 0 ? !IsNameStartCode(c) : !IsNameCode(c))
            return false;
    }
    if (ascii)
        return true;
    // Starts again from the first character, now by code point, because a character above U+FFFF
    // takes two UTF-16 units and neither half could be tested against the ranges alone. "Ł1"
    // passes here: U+0141 may start a name and "1" may follow.
    bool first = true;
    for (char32_t c : AName.toUcs4()) {
        if (first ? !IsNameStartCode(c) : !IsNameCode(c))
            return false;
        first = false;
    }
    return true;
}

// Appends to AOut without clearing it, so the writer can pass its whole text and no temporary
// string is needed. For example, a"b followed by a line feed is added as a&quot;b&#10;.
void TShtXmlWriter::AppendEscapedAttributeValue(QString& AOut, const QString& AValue)
{
    const qsizetype n = AValue.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = AValue[i].unicode();
        switch (c) {
        case u'&': AOut += QLatin1String("&amp;"); break;
        case u'<': AOut += QLatin1String("&lt;"); break;
        case u'>': AOut += QLatin1String("&gt;"); break;
        case u'"': AOut += QLatin1String("&quot;"); break;
        // as references, so attribute-value normalisation keeps them
        case u'\t': AOut += QLatin1String("&#9;"); break;
        case u'\n': AOut += QLatin1String("&#10;"); break;
        case u'\r': AOut += QLatin1String("&#13;"); break;
        default:
            // XML 1.0 holds no other control character, no U+FFFE/U+FFFF and
            // no half of a surrogate pair, not even as a reference: such a
            // character (it cannot be typed into a form field) is left out,
            // or no strict reader would open the file
            if (c < 0x20 || c == 0xFFFE || c == 0xFFFF)
                break;
            // A valid pair is copied whole and the index moves past its low half; otherwise the
            // next turn would see that half alone and drop it. The breaks here leave the switch,
            // not the loop, so the rest of the value is still written.
            if (QChar::isHighSurrogate(c)) {
                if (i + 1 < n && QChar::isLowSurrogate(AValue[i + 1].unicode())) {
                    AOut += AValue[i];
                    AOut += AValue[++i];
                }
                break;
            }
            if (QChar::isLowSurrogate(c))
                break;
            AOut += AValue[i];
        }
    }
}

// The ">" is held back until a child begins, which leaves room for attributes and lets EndElement
// still choose the short "/>" form. Does nothing when no start tag is open.
void TShtXmlWriter::CloseStartTag()
{
    if (FStartTagOpen) {
        FText += u'>';
        FStartTagOpen = false;
    }
}

// The name is checked before anything is changed, so a refused name leaves both the text and the
// stack as they were. The parent's start tag must be closed first, or the child would land inside
// it.
void TShtXmlWriter::StartElement(const QString& AName)
{
    if (!IsXmlName(AName))
        throw EShtXmlError(QStringLiteral("Invalid XML element name: \"%1\"").arg(AName));
    CloseStartTag();
    FText += u'<';
    FText += AName;
    FOpen.append(AName);
    FStartTagOpen = true;
}

// Allowed only between StartElement and the first child or EndElement. Repeated names are not
// checked here, so the caller must give each name once per element.
void TShtXmlWriter::Attribute(const QString& AName, const QString& AValue)
{
    if (!FStartTagOpen)
        throw EShtXmlError(QStringLiteral("Attribute \"%1\" outside a start tag").arg(AName));
    if (!IsXmlName(AName))
        throw EShtXmlError(QStringLiteral("Invalid XML attribute name: \"%1\"").arg(AName));
    FText += u' ';
    FText += AName;
    FText += QLatin1String("=\"");
    AppendEscapedAttributeValue(FText, AValue);
    FText += u'"';
}

// Closes the innermost open element, so the caller passes no name and tags can't cross. Opening A,
// then B, and closing twice gives <A><B/></A>: B still has its start tag open, while A's was
// closed when B began.
void TShtXmlWriter::EndElement()
{
    if (FOpen.isEmpty())
        throw EShtXmlError(QStringLiteral("No element to close"));
    QString name = FOpen.takeLast();
    if (FStartTagOpen) {
        FText += QLatin1String("/>");
        FStartTagOpen = false;
    } else {
        FText += QLatin1String("</");
        FText += name;
        FText += u'>';
    }
}

QByteArray TShtXmlWriter::Finish()
{
    if (!FOpen.isEmpty())
        throw EShtXmlError(QStringLiteral("Element \"%1\" not closed").arg(FOpen.last()));
    // The mark is added to the bytes only and never to FText, which therefore starts directly with
    // the declaration.
    QByteArray r("\xEF\xBB\xBF");
    r += FText.toUtf8();
    return r;
}

// The order of calls is fixed by the writer: a sheet's fields must all be written before its first
// attachment element, since that closes the sheet's start tag. A field name that is refused throws
// out of here, and the partial text goes with the local writer.
QByteArray ShtWorkbookToXml(const QString& ADocumentId, int ADocumentSize, const QList<TShtWorkbookSheetRef>& ASheets)
{
    TShtXmlWriter w;
    w.StartElement(QStringLiteral("Skoroszyt"));
    w.Attribute(QStringLiteral("Ilosc"), QString::number(ASheets.size()));
    w.Attribute(QStringLiteral("Id"), ADocumentId);
    w.Attribute(QStringLiteral("Size"), QString::number(ADocumentSize));
    w.StartElement(QStringLiteral("Dokumenty"));
    // A sheet without Data is still written, as an element with no fields, so the number of
    // elements agrees with "Ilosc", which is the size of the list.
    for (const TShtWorkbookSheetRef& s : ASheets) {
        w.StartElement(QStringLiteral("Dokument"));
        if (s.Data)
            s.Data->ForEach([&](const QString& n, const QString& v) { w.Attribute(n, v); });
        // The wrapper element is left out when there are no attachments, so such a sheet stays a
        // single "/>" element.
        if (s.Attachments && s.Attachments->Count() > 0) {
            w.StartElement(QStringLiteral("DokumentyZalaczone"));
            for (int i = 0; i < s.Attachments->Count(); ++i) {
                IPtr<IDocumentAttachment> a = s.Attachments->GetItems(i);
                w.StartElement(QStringLiteral("DokumentZalaczony"));
                w.Attribute(QStringLiteral("NazwaPliku"), a->GetFileName());
                QString name = a->GetName();
                if (!name.isEmpty())
                    w.Attribute(QStringLiteral("Nazwa"), name);
                w.EndElement();
            }
            w.EndElement();
        }
        w.EndElement();
    }
    w.EndElement();
    w.EndElement();
    return w.Finish();
}

// ================================================================ reading

namespace {

// The length is passed explicitly because one of the marks tested begins with zero bytes, at which
// strlen would stop.
bool StartsWith(const QByteArray& a, const char* prefix, int n)
{
    return a.size() >= n && memcmp(a.constData(), prefix, size_t(n)) == 0;
}

// The encoding named by the declaration of an 8-bit document, "" when none.
QString DeclaredEncoding(const QByteArray& AData)
{
    if (!AData.startsWith("<?xml"))
        return QString();
    qsizetype end = AData.indexOf("?>");
    if (end < 0)
        return QString();
    // Latin-1 gives every byte a character, so the match can't fail on conversion, whatever the
    // real encoding is. Only the text before "?>" is searched, so an "encoding=" further on in the
    // document is not taken for the declaration's.
    static const QRegularExpression re(QStringLiteral("encoding\\s*=\\s*[\"']([A-Za-z0-9._:-]+)[\"']"));
    QRegularExpressionMatch m = re.match(QString::fromLatin1(AData.left(end)));
    return m.hasMatch() ? m.captured(1) : QString();
}

// Converts the whole buffer in one call, so any byte sequence iconv rejects, or one cut short at
// the end, refuses the document instead of giving partial text.
QByteArray IconvToUtf8(const QByteArray& AData, const QString& AEncoding)
{
    iconv_t cd = iconv_open("UTF-8", AEncoding.toLatin1().constData());
    if (cd == iconv_t(-1))
        throw EShtXmlError(QStringLiteral("Unsupported XML encoding: %1").arg(AEncoding));
    QByteArray out;
    // Four bytes is the longest UTF-8 form of a character. Ten input bytes get a buffer of 56.
    out.resize(AData.size() * 4 + 16);
    char* in = const_cast<char*>(AData.constData());
    size_t inLeft = size_t(AData.size());
    char* o = out.data();
    size_t outLeft = size_t(out.size());
    size_t rc = iconv(cd, &in, &inLeft, &o, &outLeft);
    // Saved before iconv_close, which may change errno.
    int err = errno;
    iconv_close(cd);
    if (rc == size_t(-1))
        throw EShtXmlError(QStringLiteral("Invalid %1 text at byte %2 (%3)")
                               .arg(AEncoding)
                               .arg(AData.size() - qsizetype(inLeft))
                               .arg(err));
    // Cuts off the unused tail: if 44 of 56 bytes are left, 12 were written.
    out.resize(out.size() - qsizetype(outLeft));
    return out;
}

// Ignores letter case. It serves the root and "Dokumenty"; attribute names and the attachment
// elements are matched exactly.
bool SameName(const char* APugiName, const char* AName)
{
    return SameText(QString::fromUtf8(APugiName), QString::fromLatin1(AName));
}

// Looks at direct children only and takes the first match. With none, or with a null parent, the
// result is a null node, on which pugixml's accessors safely give empty results.
pugi::xml_node FindChildElement(const pugi::xml_node& AParent, const char* AName)
{
    for (pugi::xml_node c = AParent.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && SameName(c.name(), AName))
            return c;
    return pugi::xml_node();
}

// Freeing a sheet's nodes and collecting a field's text recurse: a document
// nested deeper than the streaming reader reads is refused (without recursion).
void CheckDepth(const pugi::xml_document& ADoc)
{
    int depth = 1;  // of n: the document element is 1
    pugi::xml_node n = ADoc.first_child();
    while (n) {
        // Only elements are refused: text or a comment inside an element at level 256 has depth
        // 257 and passes.
        if (depth > kShtStreamMaxDepth && n.type() == pugi::node_element)
            throw EShtXmlError(QStringLiteral("XML error at byte %1: Elements nested more than %2 levels deep")
                                   .arg(qint64(n.offset_debug()))
                                   .arg(kShtStreamMaxDepth));
        if (n.first_child()) {
            n = n.first_child();
            ++depth;
            continue;
        }
        // Climbs until a node has a next sibling. Back at depth 1 it stops, and when the top level
        // has no more siblings n becomes null and ends the walk.
        while (!n.next_sibling() && depth > 1) {
            n = n.parent();
            --depth;
        }
        n = n.next_sibling();
    }
}

} // namespace

// AForceUtf8 must travel with the returned bytes: after a conversion the declaration still names
// the old encoding, and a parser that believed it would decode the text a second time.
QByteArray ShtXmlToParsableBytes(const QByteArray& AData, bool& AForceUtf8)
{
    AForceUtf8 = false;
    // a byte-order mark decides (UTF-8, UTF-16, UTF-32); pugixml reads those
    if (StartsWith(AData, "\xEF\xBB\xBF", 3) || StartsWith(AData, "\xFF\xFE", 2) || StartsWith(AData, "\xFE\xFF", 2)
        || StartsWith(AData, "\0\0\xFE\xFF", 4))
        return AData;
    QString enc = DeclaredEncoding(AData).toLower();
    if (enc.isEmpty() || enc == QLatin1String("utf-8") || enc == QLatin1String("utf8")
        || enc.startsWith(QLatin1String("utf-16")) || enc.startsWith(QLatin1String("utf-32")))
        return AData;
    // pugixml knows no 8-bit code page but Latin-1: convert, then read as UTF-8
    AForceUtf8 = true;
    return IconvToUtf8(AData, enc);
}

namespace {

TShtWorkbook ReadWorkbookTree(const QByteArray& bytes, bool forceUtf8, IGlobalXMLSheetCorrector* ACorrector)
{
    pugi::xml_document doc;
    // parse_default: entities and character references, attribute-value
    // normalisation; no DOCTYPE processing, so no external entity is ever read
    pugi::xml_parse_result res = doc.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default,
                                                 forceUtf8 ? pugi::encoding_utf8 : pugi::encoding_auto);
    if (!res)
        throw EShtXmlError(QStringLiteral("XML error at byte %1: %2")
                               .arg(qint64(res.offset))
                               .arg(QString::fromLatin1(res.description())));

    CheckDepth(doc);

    // The document element is tried first, then its direct children; a "Skoroszyt" nested deeper
    // is not found.
    pugi::xml_node root = doc.document_element();
    if (!SameName(root.name(), "Skoroszyt"))
        root = FindChildElement(root, "Skoroszyt");
    if (!root)
        throw EShtXmlError(QString::fromLatin1(kShtNotAWorkbook));

    TShtWorkbook wb;
    wb.Id = ShtUtf8Text(root.attribute("Id").value());
    wb.Count = ShtUtf8Text(root.attribute("Ilosc").value());
    wb.Size = ShtUtf8Text(root.attribute("Size").value());

    // Without "Dokumenty" this is a null node, the loop does not run and the workbook has no
    // sheets, which is not an error.
    pugi::xml_node docs = FindChildElement(root, "Dokumenty");
    TShtSheetReader reader;
    for (pugi::xml_node sheet = docs.first_child(), next; sheet; sheet = next) {
        if (sheet.type() != pugi::node_element) {
            next = sheet.next_sibling();
            continue;
        }
        if (ACorrector)
            ACorrector->Correct(wb.Id, sheet);
        // Taken after the corrector has run, so that changes it makes to the following siblings
        // are seen, and before remove_child below, after which the sheet's node can't be used.
        next = sheet.next_sibling();
        TShtWorkbookSheet s;
        reader.Begin();
        for (pugi::xml_attribute a = sheet.first_attribute(); a; a = a.next_attribute())
            reader.Add(a.name(), a.value());
        s.Data = reader.Finish();
        for (pugi::xml_node c = sheet.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element)
                continue;
            if (strcmp(c.name(), "DokumentyZalaczone") == 0) {
                for (pugi::xml_node z = c.first_child(); z; z = z.next_sibling())
                    if (z.type() == pugi::node_element && strcmp(z.name(), "DokumentZalaczony") == 0)
                        s.Attachments.append({ShtUtf8Text(z.attribute("NazwaPliku").value()),
                                              ShtUtf8Text(z.attribute("Nazwa").value())});
                continue;
            }
            // old files keep sections as child elements; an attribute wins
            QString name = QString::fromUtf8(c.name());
            // Among child elements of the same name the first one wins too, since by the second
            // the key is already there.
            if (!s.Data->ContainsKey(name))
                s.Data->AddOrSetValue(name, XMLNodeText(c));
        }
        wb.Sheets.append(std::move(s));
        // the parsed sheet is no longer needed: its memory goes back while the next ones are read
        docs.remove_child(sheet);
    }
    return wb;
}

} // namespace

TShtWorkbook ShtReadWorkbookTree(const QByteArray& AData, IGlobalXMLSheetCorrector* ACorrector)
{
    bool forceUtf8 = false;
    const QByteArray bytes = ShtXmlToParsableBytes(AData, forceUtf8);
    return ReadWorkbookTree(bytes, forceUtf8, ACorrector);
}

// A false answer from the streaming reader is not an error here: the tree reader parses the same
// prepared bytes again and either gives the result or raises the exception.
TShtWorkbook ShtReadWorkbook(const QByteArray& AData, IGlobalXMLSheetCorrector* ACorrector)
{
    bool forceUtf8 = false;
    const QByteArray bytes = ShtXmlToParsableBytes(AData, forceUtf8);
    // correctors repair pugixml's tree of a sheet, so they need the tree
    if (!ACorrector) {
        TShtWorkbook wb;
        if (ShtReadWorkbookStream(bytes, forceUtf8, wb))
            return wb;
    }
    return ReadWorkbookTree(bytes, forceUtf8, ACorrector);
}

TShtWorkbook ShtReadWorkbookFile(const QString& AFileName, IGlobalXMLSheetCorrector* ACorrector)
{
    return ShtReadWorkbook(LoadFileBytes(AFileName), ACorrector);
}
