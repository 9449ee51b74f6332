#include "documents/import/HbShtFile.h"

#include "documents/workbook/uShtWorkbookStream.h"
#include "documents/workbook/uShtWorkbookXml.h"
#include <iterator>
#include <pugixml.hpp>

namespace {

// The root's "Id" of each kind of electronic note and the element of its data.
const struct {
    const char* id;
    const char* cls;
} kNoteClasses[] = {{"ELPDocCountry", "TELPCountryData"}, {"ELPDocCIM", "TELPCIMData"}, {"ELPDocSMGS", "TELPSMGSData"}};

// Index into kNoteClasses of the note a workbook's id names; -1 for none.
int NoteClassOf(const QString& AId)
{
    int found = -1;
    for (int i = 0; i < int(std::size(kNoteClasses)); ++i)
        if (AId.compare(QLatin1String(kNoteClasses[i].id), Qt::CaseInsensitive) == 0)
            found = i;
    return found;
}

// The same of an id's UTF-8: ASCII compares as ASCII without regard to case,
// other text (which may fold to ASCII, as the Kelvin sign does) as text.
int NoteClassOfUtf8(const QByteArray& AId)
{
    for (const char c : AId)
        if (uint8_t(c) >= 0x80)
            return NoteClassOf(QString::fromUtf8(AId));
    int found = -1;
    for (int i = 0; i < int(std::size(kNoteClasses)); ++i)
        if (AId.compare(kNoteClasses[i].id, Qt::CaseInsensitive) == 0)
            found = i;
    return found;
}

// Through pugixml's tree: the documents the streaming reader leaves to it.
bool ReadTree(const QByteArray& ABytes, bool AForceUtf8, QStringList& AIdArray)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result ok = doc.load_buffer(ABytes.constData(), size_t(ABytes.size()), pugi::parse_default,
                                                      AForceUtf8 ? pugi::encoding_utf8 : pugi::encoding_auto);
    if (!ok)
        throw EShtXmlError(QString::fromUtf8(ok.description()));
    const pugi::xpath_node root = doc.select_node("/Skoroszyt");
    if (!root)
        return false;
    const int cls = NoteClassOf(QString::fromUtf8(root.node().attribute("Id").value()));
    if (cls < 0)
        return false;
    const QByteArray path = QByteArray("/Skoroszyt/DocumentsData/Documents/") + kNoteClasses[cls].cls + "/ShipmentInfo";
    for (const pugi::xpath_node& n : doc.select_nodes(path.constData()))
        AIdArray << QString::fromUtf8(n.node().child("ShipmentId").text().get());
    return true;
}

} // namespace

bool THbSHTDocumentELPId::Read(TStream& AStream, QStringList& AIdArray)
{
    AIdArray.clear();
    const QByteArray data = AStream.ToBytes();   // from the start, whatever the position
    bool forceUtf8 = false;
    const QByteArray bytes = ShtXmlToParsableBytes(data, forceUtf8);
    static const TShtNoteTextsRequest request = [] {
        TShtNoteTextsRequest r;
        for (const auto& c : kNoteClasses)
            r.Classes << QByteArray(c.cls);
        r.Item = "ShipmentInfo";
        r.Field = "ShipmentId";
        return r;
    }();
    TShtNoteTexts note;
    if (!ShtReadNoteTextsStream(bytes, forceUtf8, request, note))
        return ReadTree(bytes, forceUtf8, AIdArray);
    if (!note.RootIsWorkbook)
        return false;
    const int cls = NoteClassOfUtf8(note.RootId);
    if (cls < 0)
        return false;
    for (const TShtNoteTexts::TText& t : note.Texts)
        if (t.Class == cls)
            AIdArray << QString::fromUtf8(note.Bytes.constData() + t.Start, t.Length);
    return true;
}

QString StringToBase64UTF8(const QString& AText)
{
    return QString::fromLatin1(AText.toUtf8().toBase64());
}

QString Base64UTF8ToString(const QString& AText)
{
    return QString::fromUtf8(QByteArray::fromBase64(AText.toLatin1()));
}
