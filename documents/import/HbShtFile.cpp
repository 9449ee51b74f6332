#include "documents/import/HbShtFile.h"

#include "documents/workbook/uShtWorkbookXml.h"
#include <pugixml.hpp>

bool THbSHTDocumentELPId::Read(TStream& AStream, QStringList& AIdArray)
{
    AIdArray.clear();
    AStream.SetPosition(0);
    bool forceUtf8 = false;
    const QByteArray bytes = ShtXmlToParsableBytes(AStream.ToBytes(), forceUtf8);
    pugi::xml_document doc;
    const pugi::xml_parse_result ok = doc.load_buffer(bytes.constData(), size_t(bytes.size()),
                                                      pugi::parse_default, forceUtf8 ? pugi::encoding_utf8 : pugi::encoding_auto);
    if (!ok)
        throw EShtXmlError(QString::fromUtf8(ok.description()));
    const pugi::xpath_node root = doc.select_node("/Skoroszyt");
    if (!root)
        return false;
    const QString id = QString::fromUtf8(root.node().attribute("Id").value());
    static const struct { const char* id; const char* cls; } map[] = {
        {"ELPDocCountry", "TELPCountryData"}, {"ELPDocCIM", "TELPCIMData"}, {"ELPDocSMGS", "TELPSMGSData"}};
    QByteArray cls;
    for (const auto& m : map)
        if (id.compare(QLatin1String(m.id), Qt::CaseInsensitive) == 0)
            cls = m.cls;
    if (cls.isEmpty())
        return false;
    const QByteArray path = "/Skoroszyt/DocumentsData/Documents/" + cls + "/ShipmentInfo";
    for (const pugi::xpath_node& n : doc.select_nodes(path.constData()))
        AIdArray << QString::fromUtf8(n.node().child("ShipmentId").text().get());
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
