#pragma once
// The two XML document recognisers: they tell a workbook ("Skoroszyt") and a
// carrier e-consignment note from the content of a stream, never from a
// file's name, and answer with the document id the content carries (the
// workbook's "Id", the note's shipmentBaseInfo/kind). What an id means is
// the caller's business (the document-kind table, the launcher's set).
//
// Content that is not well-formed XML, too large to be a document of ours,
// or XML of another shape is simply not recognised: the recognisers raise
// nothing of their own. They read the stream from its current position to
// its end and leave the position wherever the reading left it; callers
// rewind. No DTD is read and no entity declared in one is expanded.
//
// Ownership: both recognisers are reference counted (IPtr) and keep nothing
// between calls.

#include "platform/rtl/Streams.h"
#include "platform/rtti/Interfaces.h"
#include <QSet>
#include <QStringList>
#include <QString>

// Streams larger than this are no document of ours and are not parsed.
inline constexpr int64_t MaxRecognizedXmlSize = int64_t(256) << 20;

// Reads a document id from a stream's content.
struct IHbDocTypeRecognizer : virtual IInterface {
    HB_INTERFACE_NAMED(IHbDocTypeRecognizer)
    // Empties ADocId; true with the id when the content is of the
    // recogniser's kind.
    virtual bool Recognize(TStream& AStream, QString& ADocId) = 0;
};

// A workbook: the root element is "Skoroszyt" in any ASCII letter case (a
// prefix is part of the name, so "x:Skoroszyt" is none) and carries an
// attribute named exactly "Id", whose value (possibly empty) is the id.
class TDocTypeRecognizerSHT : public TInterfacedObject, public virtual IHbDocTypeRecognizer {
    HB_CLASS(TDocTypeRecognizerSHT, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    bool Recognize(TStream& AStream, QString& ADocId) override;
};

// A carrier e-consignment note: the root element's namespace URI (resolved
// from its own prefix, whatever the prefix is) equals the configured ELP
// namespace ignoring ASCII letter case; the root's first child element named
// exactly "shipmentBaseInfo" (no prefix) has a child "kind", whose text (all
// text below it, joined) is the id. The root's local name is not tested.
class TDocTypeRecognizerELP : public TInterfacedObject, public virtual IHbDocTypeRecognizer {
    HB_CLASS(TDocTypeRecognizerELP, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    bool Recognize(TStream& AStream, QString& ADocId) override;
};

// A carrier arrival document: the root element's namespace URI, lower-cased,
// is one of the required namespaces (by default the two configured arrival
// namespaces), and the root has direct children "source" and "type" (no
// prefix); the text of "type" (COUNTRY, CIM or SMGS) is the id.
class THbDocTypeRecognizerELPArrival : public TInterfacedObject, public virtual IHbDocTypeRecognizer {
    HB_CLASS(THbDocTypeRecognizerELPArrival, TInterfacedObject)
public:
    // The two arrival namespaces of the carrier settings in force.
    THbDocTypeRecognizerELPArrival();
    explicit THbDocTypeRecognizerELPArrival(const QStringList& ANamespaces);
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    bool Recognize(TStream& AStream, QString& ADocId) override;

private:
    QSet<QString> FNamespaces;  // lower-cased
};
