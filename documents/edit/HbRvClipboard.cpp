/*
 * Turns named texts into clipboard bytes and back. On a copy, the base class asks the descendant
 * to write itself to a memory stream and puts those bytes on the clipboard under the descendant's
 * format. Section data are written as XML, one Section element per id, with the text as UTF-16LE
 * in Base64; loading reverses these steps and adds each section through SetSectionText, which
 * keeps the list and its two look-up maps in step. The format must be registered before any copy
 * or paste, which the section data do in their constructor.
 */
#include "documents/edit/HbRvClipboard.h"

#include "platform/clipboard/Clipbrd.h"
#include "platform/di/Container.h"
#include <pugixml.hpp>
#include <sstream>

namespace {

const QString sNoData = QStringLiteral("Nie znaleziono danych do odczytu.");
const QString sNoRoot = QStringLiteral("Nie znaleziono elementu typu Root");
const QString sBadRoot = QStringLiteral("Nieprawidłowy format. Element Root powinien mieć nazwę: %s");
const QString sNoAttribute = QStringLiteral("W sekcji danych nie znaleziono atrybutu: %s");

// Writes the low byte first whatever the machine's byte order: 'A' gives 41 00 and 'Ż' (U+017B)
// gives 7B 01. A character outside the basic plane passes as its two surrogates.
QByteArray Utf16Le(const QString& text)
{
    QByteArray b;
    b.resize(text.size() * 2);
    for (int i = 0; i < text.size(); ++i) {
        const uint16_t u = text[i].unicode();
        b[2 * i] = char(u & 0xFF);
        b[2 * i + 1] = char(u >> 8);
    }
    return b;
}

QString FromUtf16Le(const QByteArray& b)
{
    QString s(int(b.size() / 2), Qt::Uninitialized);  // an odd last byte is no code unit
    // Each byte goes through uint8_t first, because a plain char of 0x80 or more could be negative
    // and would spill its sign into the high byte.
    for (int i = 0; i < s.size(); ++i)
        s[i] = QChar(uint16_t(uint8_t(b[2 * i])) | uint16_t(uint16_t(uint8_t(b[2 * i + 1])) << 8));
    return s;
}

// Base64 in lines of 76 characters separated by CR LF.
QByteArray Base64Lines(const QByteArray& bytes)
{
    // The separator goes before each line but the first, so none trails. For example, 100 bytes
    // give 136 characters, written as lines of 76 and 60 with one CR LF between them, 138 bytes in
    // all.
    const QByteArray b64 = bytes.toBase64();
    QByteArray r;
    r.reserve(b64.size() + b64.size() / 76 * 2);
    for (qsizetype i = 0; i < b64.size(); i += 76) {
        if (i > 0)
            r.append("\r\n");
        r.append(b64.constData() + i, std::min<qsizetype>(76, b64.size() - i));
    }
    return r;
}

QString Q(const char* s) { return QString::fromUtf8(s); }

struct TByteWriter : pugi::xml_writer {
    QByteArray Bytes;
    void write(const void* data, size_t size) override { Bytes.append(static_cast<const char*>(data), qsizetype(size)); }
};

} // namespace

// ---------------------------------------------------------------- THbDataClipboard

void THbDataClipboard::RegisterFormat(const QString& AName)
{
    FClipboardFormat = RegisterClipboardFormat(AName);
}

void THbDataClipboard::SaveToClipboard()
{
    // The data are written out in full before the clipboard is opened, so a failure while writing
    // leaves the clipboard untouched.
    TMemoryStream stream;
    SaveToStream(stream);
    // Writing left the position at the end; without the rewind nothing would be read back.
    stream.SetPosition(0);
    const QByteArray bytes = stream.ReadBytes(stream.Size());
    TClipboard& c = Clipboard();
    c.Open();
    try {
        c.SetAsBytes(FClipboardFormat, bytes);
    } catch (...) {
        // Closed on the error path too, or the clipboard would stay open after the exception.
        c.Close();
        throw;
    }
    c.Close();
}

// ---------------------------------------------------------------- THbRvDataSections

THbRvDataSections::THbRvDataSections()
{
    RegisterFormat(HB_RV_DATA_SECTIONS_FORMAT);
}

void THbRvDataSections::Clear()
{
    // All four go together: FIndex holds positions in FSections, and FFoldedIds counts the same
    // ids.
    FDataId.clear();
    FSections.clear();
    FIndex.clear();
    FFoldedIds.clear();
}

QString THbRvDataSections::GetSectionText(const QString& ASectionId)
{
    auto it = FIndex.constFind(ASectionId);
    return it == FIndex.constEnd() ? QString() : FSections[*it].second;
}

bool THbRvDataSections::HasSectionPrefixText(const QString& APrefix)
{
    const QString folded = APrefix.toCaseFolded();
    // In sorted order, a key with the prefix can only start at the first key not less than it, so
    // one look is enough. With "wagons+0.number" and "wagons+1.number" stored, "WAGONS+1" lands on
    // the second and matches, while "Wagons+2" lands at the end. An empty prefix matches as soon
    // as there is one section.
    auto it = FFoldedIds.lowerBound(folded);
    return it != FFoldedIds.cend() && it.key().startsWith(folded);
}

void THbRvDataSections::SetSectionText(const QString& ASectionId, const QString& AText)
{
    auto it = FIndex.constFind(ASectionId);
    if (it != FIndex.constEnd()) {
        // A replaced text keeps its place in the order, and the folded count stays as it was.
        FSections[*it].second = AText;
        return;
    }
    // The size before the append is the position the new section is about to take.
    FIndex.insert(ASectionId, int(FSections.size()));
    FSections.append({ASectionId, AText});
    // Ids differing only in case are separate sections under one folded key: "Note" and "note"
    // give "note" a count of 2.
    ++FFoldedIds[ASectionId.toCaseFolded()];
}

void THbRvDataSections::LoadFromClipboard()
{
    // Returning here keeps the sections already held, since they are cleared only in
    // LoadFromStream.
    if (!Clipboard().HasFormat(ClipboardFormat()))
        return;
    const QByteArray bytes = Clipboard().GetAsBytes(ClipboardFormat());
    TMemoryStream stream;
    stream.WriteBytes(bytes);
    stream.SetPosition(0);
    LoadFromStream(stream);
}

void THbRvDataSections::SaveToStream(TStream& AStream)
{
    // A data id without sections is not written either.
    if (FSections.isEmpty())
        return;
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Document");
    if (!FDataId.isEmpty())
        root.append_attribute("DocumentId").set_value(FDataId.toUtf8().constData());
    for (const auto& [id, text] : FSections) {
        pugi::xml_node s = root.append_child("Section");
        s.append_attribute("Id").set_value(id.toUtf8().constData());
        // An empty text leaves the element without content, which loads back as an empty text.
        if (!text.isEmpty())
            s.text().set(Base64Lines(Utf16Le(text)).constData());
    }
    TByteWriter w;
    // Raw format adds no indentation or line breaks between the elements.
    doc.save(w, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    AStream.WriteBytes(w.Bytes);
}

void THbRvDataSections::LoadFromStream(TStream& AStream)
{
    // Cleared before anything is checked, so the old sections are gone even when the load then
    // raises. Reading starts at the stream's current position, not at its beginning.
    Clear();
    const int64_t left = AStream.Size() - AStream.Position();
    if (left <= 0)
        throw ERvDataSectionsException(sNoData);
    const QByteArray bytes = AStream.ReadBytes(left);
    pugi::xml_document doc;
    // No DTD entities are expanded: pugixml knows only the predefined ones.
    doc.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default, pugi::encoding_auto);
    pugi::xml_node root = doc.document_element();
    if (!root)
        throw ERvDataSectionsException(sNoRoot);
    if (Q(root.name()).compare(QLatin1String("Document"), Qt::CaseInsensitive) != 0)
        throw ERvDataSectionsException(sBadRoot, {QStringLiteral("Document")});
    FDataId = Q(root.attribute("DocumentId").value());
    // Other nodes are skipped. Element names match in any letter case, but attribute names must
    // match exactly.
    for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element || Q(c.name()).compare(QLatin1String("Section"), Qt::CaseInsensitive) != 0)
            continue;
        pugi::xml_attribute id = c.attribute("Id");
        if (!id)
            throw ERvDataSectionsException(sNoAttribute, {QStringLiteral("Id")});
        const char* content = c.text().get();
        if (!*content)
            content = c.value();
        // The decoder skips characters outside the Base64 alphabet, so the CR LF between lines
        // does no harm. When an id occurs twice, the later text replaces the earlier one.
        SetSectionText(Q(id.value()), FromUtf16Le(QByteArray::fromBase64(QByteArray(content))));
    }
}

// ---------------------------------------------------------------- THbStringDataClipboard

void THbStringDataClipboard::SaveToStream(TStream& AStream)
{
    if (FData.isEmpty())
        return;
    QByteArray b = Utf16Le(FData);
    // Two zero bytes make one UTF-16 null: "Ab" is written as 41 00 62 00 00 00.
    b.append('\0').append('\0');
    AStream.WriteBytes(b);
}

// ---------------------------------------------------------------- registration

namespace {

class THbRvDataSectionsFactory : public TInterfacedObject, public virtual IHbRvDataSectionsFactory {
    HB_CLASS(THbRvDataSectionsFactory, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit THbRvDataSectionsFactory(TContainer* AContainer) : FContainer(AContainer) {}
    // Resolved through the container, so callers get whatever is registered for the interface.
    IPtr<IHbRvDataSections> Produce() override { return FContainer->Resolve<IHbRvDataSections>(); }

private:
    TContainer* FContainer;  // the container outlives what it made
};

} // namespace

void RegisterHbRvDataSections(TContainer& AContainer)
{
    AContainer.RegisterType<IHbRvDataSections, THbRvDataSections>();
    // The factory lambda captures this pointer, so the container must stay at its address for as
    // long as factories are made or used.
    TContainer* c = &AContainer;
    AContainer.RegisterFactory<IHbRvDataSectionsFactory>(
        [c] { return IPtr<IHbRvDataSectionsFactory>(new THbRvDataSectionsFactory(c)); });
}
