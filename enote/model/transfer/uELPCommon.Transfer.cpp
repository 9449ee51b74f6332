/*
 * Holds the small routines that the import and export processes share. Values kept in named XML
 * comments are read and written through one-line wrappers that fix the name, so each name stays in
 * one place. ShipmentInfoRead builds on these, while DefaultCommodityFind picks a commodity from
 * wagons already grouped in a multimap. The import base needs its options for that choice; the
 * export base can do without a corrector.
 */
#include "enote/model/transfer/uELPCommon.Transfer.h"

#include <array>

namespace {

QString ReadNamed(pugi::xml_node ANode, const char* AName)
{
    return XMLNodeReadNamedComment(ANode, QLatin1String(AName));
}

} // namespace

QString GetNodeEntityAddress(pugi::xml_node ANode) { return ReadNamed(ANode, "EntityAddress"); }
QString GetNodeEntityName(pugi::xml_node ANode) { return ReadNamed(ANode, "EntityName"); }
QString GetNodeEntityPhone(pugi::xml_node ANode) { return ReadNamed(ANode, "EntityPhone"); }
QString GetNodeShipmentId(pugi::xml_node ANode) { return ReadNamed(ANode, "ShipmentId"); }
QString GetNodeShipmentStatus(pugi::xml_node ANode) { return ReadNamed(ANode, "ShipmentStatus"); }
QString GetNodeSignature(pugi::xml_node ANode) { return ReadNamed(ANode, "Signature"); }
QString GetNodeStationName(pugi::xml_node ANode) { return ReadNamed(ANode, "StationName"); }
QString GetNodeStationNameForeign(pugi::xml_node ANode) { return ReadNamed(ANode, "StationNameForeign"); }

// Tells an absent comment from one with an empty value, which GetNodeShipmentId returns alike as
// "".
bool HasNodeShipmentId(pugi::xml_node ANode)
{
    return XMLNodeNamedCommentExists(ANode, QStringLiteral("ShipmentId"));
}

bool HasNodeShipmentStatus(pugi::xml_node ANode)
{
    return XMLNodeNamedCommentExists(ANode, QStringLiteral("ShipmentStatus"));
}

void SetNodeStationName(pugi::xml_node ANode, const QString& AValue)
{
    XMLNodeWriteNamedComment(ANode, QStringLiteral("StationName"), AValue);
}

int32_t IncotermsIndex(const QString& ACode)
{
    // The order is the result: "fca" gives 2 and "DAP" gives 8. Inserting a code in the middle
    // would renumber those after it.
    static const std::array<const char*, 8> codes = {"EXW", "FCA", "CPT", "CIP", "DAF", "DDU", "DDP", "DAP"};
    for (size_t i = 0; i < codes.size(); ++i) {
        const QLatin1String code(codes[i]);
        // Equal length first, so that ACode[k] below stays in range.
        if (ACode.size() != code.size())
            continue;
        bool same = true;
        for (qsizetype k = 0; k < code.size() && same; ++k) {
            char16_t c = ACode[k].unicode();
            // Only the input is folded, since the table is in capitals.
            if (c >= u'a' && c <= u'z')
                c = char16_t(c - u'a' + u'A');
            same = c == char16_t(code[k].unicode());
        }
        if (same)
            return int32_t(i + 1);
    }
    return 0;
}

void TELPExportProcessBase::Correct(pugi::xml_document& ADocument)
{
    if (FCorrector)
        FCorrector->Execute(ADocument);
}

void TELPCIMELPImportProcessBase::ShipmentInfoRead(pugi::xml_node AShipmentBaseInfo, TELPShipmentInfo* AInfo)
{
    // Without the test an absent comment would overwrite the number with "". A comment that is
    // present but empty does overwrite it.
    if (HasNodeShipmentId(AShipmentBaseInfo))
        AInfo->SetShipmentId(GetNodeShipmentId(AShipmentBaseInfo));
    if (HasNodeShipmentStatus(AShipmentBaseInfo))
        AInfo->SetShipmentStatus(GetNodeShipmentStatus(AShipmentBaseInfo));
}

QList<TELPWagon*> TELPCIMELPImportProcessBase::DefaultCommodityFind(const TELPCommodityWagonsMultimap& AMultimap,
                                                                    TELPCommodity* ACommodity)
{
    // Three wagons with one commodity and two with another give nothing under idcSimple, because
    // there are two keys; otherwise the three wagons are chosen. A null key, which stands for
    // several commodities, also rules out the simple choice.
    if (FOptions->ImportFindDefaultCommodity() == idcSimple && (AMultimap.HasNullKey() || AMultimap.KeyCount() > 1))
        return {};
    // True leaves out commodities that hold packages. A commodity on a single wagon is never
    // chosen, so the result may be null.
    const auto* best = ELPCommodityMultimapBest(AMultimap, true);
    if (!best)
        return {};
    ACommodity->Assign(best->Key->Persistent());
    return best->Values;
}

QString TELPCIMELPImportProcessBase::RemoveControlChars(const QString& AValue)
{
    QString r;
    r.reserve(AValue.size());
    for (QChar c : AValue) {
        const char16_t u = c.unicode();
        // Tabs and line breaks go too, with no space put in their place: two lines "ab" and "cd"
        // become "abcd".
        if (u <= 0x1F || (u >= 0x7F && u <= 0x9F))
            continue;
        r.append(c);
    }
    return r;
}
