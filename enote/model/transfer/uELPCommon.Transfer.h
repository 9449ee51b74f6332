#pragma once
// What the transfer processes between a note and the carrier's XML share:
// the export base with its optional XML corrector, the import base with the
// transfer options and its routines (shipment number and status read from
// comment values, the note's default commodity, control characters
// removed), the comment values ("#name:value" comments below an element)
// and the Incoterms index.
//
// Ownership: the bases are reference counted and hold their corrector and
// options by reference. A commodity multimap holds neither its keys nor its
// values: both belong to the note being read, which must outlive it.

#include "enote/model/uELP.Model.h"
#include "framework/HbXMLOXmlPDOM.h"
#include "documents/contract/uELPTransferOptionsIntf.h"

#include <QHash>
#include <QList>
#include <QString>
#include <pugixml.hpp>
#include <vector>

// ---------------------------------------------------------------- comment values

// Each reads the first direct child comment of the element whose text begins
// with "#<name>:" (letter case ignored); the rest of the text as it stands,
// or "" when there is none.
QString GetNodeEntityAddress(pugi::xml_node ANode);
QString GetNodeEntityName(pugi::xml_node ANode);
QString GetNodeEntityPhone(pugi::xml_node ANode);
QString GetNodeShipmentId(pugi::xml_node ANode);
QString GetNodeShipmentStatus(pugi::xml_node ANode);
QString GetNodeSignature(pugi::xml_node ANode);
QString GetNodeStationName(pugi::xml_node ANode);
QString GetNodeStationNameForeign(pugi::xml_node ANode);
bool HasNodeShipmentId(pugi::xml_node ANode);
bool HasNodeShipmentStatus(pugi::xml_node ANode);
// Replaces the text of the first such comment, or appends a new last child.
void SetNodeStationName(pugi::xml_node ANode, const QString& AValue);

// The 1-based position of the code among "EXW", "FCA", "CPT", "CIP", "DAF",
// "DDU", "DDP", "DAP" (ASCII letter case ignored); 0 for any other.
int32_t IncotermsIndex(const QString& ACode);

// ---------------------------------------------------------------- commodity multimap

// Values filed under commodity data, keys equal when their hash codes are
// (TELPCommodityDataEqualityComparer); the null key stands for "several
// commodities". Keys come out in the order they were first added, the values
// of a key in the order added.
template <class TValue>
class TELPCommodityMultimap {
public:
    struct TEntry {
        IELPCommodityData* Key;
        QList<TValue*> Values;
    };

    void Add(IELPCommodityData* AKey, TValue* AValue)
    {
        const int32_t hash = FComparer.GetHashCode(AKey);
        for (int index : FByHash.values(hash))
            if (FComparer.Equals(FEntries[index].Key, AKey)) {
                FEntries[index].Values.append(AValue);
                return;
            }
        FByHash.insert(hash, int(FEntries.size()));
        FEntries.push_back(TEntry{AKey, {AValue}});
    }
    const std::vector<TEntry>& Entries() const { return FEntries; }
    int KeyCount() const { return int(FEntries.size()); }
    bool HasNullKey() const
    {
        for (const TEntry& e : FEntries)
            if (!e.Key)
                return true;
        return false;
    }

private:
    TELPCommodityDataEqualityComparer FComparer;
    std::vector<TEntry> FEntries;
    QMultiHash<int32_t, int> FByHash;
};

using TELPCommodityWagonsMultimap = TELPCommodityMultimap<TELPWagon>;

// The non-null key with the most values, at least two, the first in key
// order on a tie (with ASkipWithPackages, keys that hold packages never
// count); null when there is none.
template <class TValue>
const typename TELPCommodityMultimap<TValue>::TEntry* ELPCommodityMultimapBest(
    const TELPCommodityMultimap<TValue>& AMultimap, bool ASkipWithPackages)
{
    const typename TELPCommodityMultimap<TValue>::TEntry* best = nullptr;
    for (const auto& e : AMultimap.Entries()) {
        if (!e.Key || (ASkipWithPackages && !e.Key->PackagesData().isEmpty()))
            continue;
        if (e.Values.size() > 1 && (!best || e.Values.size() > best->Values.size()))
            best = &e;
    }
    return best;
}

// ---------------------------------------------------------------- process bases

class TELPExportProcessBase : public TInterfacedObject {
    HB_CLASS(TELPExportProcessBase, TInterfacedObject)
public:
    // A null corrector is allowed: then nothing is ever corrected.
    explicit TELPExportProcessBase(const IPtr<IHbXMLDocumentProcess>& ACorrector) : FCorrector(ACorrector) {}
    IPtr<IHbXMLDocumentProcess> Corrector() const { return FCorrector; }

protected:
    // The corrector over the whole finished document, when there is one.
    void Correct(pugi::xml_document& ADocument);

private:
    IPtr<IHbXMLDocumentProcess> FCorrector;
};

class TELPCIMELPImportProcessBase : public TInterfacedObject {
    HB_CLASS(TELPCIMELPImportProcessBase, TInterfacedObject)
public:
    explicit TELPCIMELPImportProcessBase(const IPtr<IQDELPTransferOptions>& AOptions) : FOptions(AOptions) {}
    IPtr<IQDELPTransferOptions> Options() const { return FOptions; }

    // The shipment number and status carried as comment values of
    // shipmentBaseInfo; an absent one leaves the property as it was.
    static void ShipmentInfoRead(pugi::xml_node AShipmentBaseInfo, TELPShipmentInfo* AInfo);
    // The commodity most wagons carry alone (at least two, packages none)
    // copied into ACommodity, and those wagons; with idcSimple only when
    // every wagon carries that one. Nothing chosen: empty, ACommodity as it was.
    QList<TELPWagon*> DefaultCommodityFind(const TELPCommodityWagonsMultimap& AMultimap, TELPCommodity* ACommodity);
    // The text without the characters of the Unicode category "control".
    static QString RemoveControlChars(const QString& AValue);

private:
    IPtr<IQDELPTransferOptions> FOptions;
};
