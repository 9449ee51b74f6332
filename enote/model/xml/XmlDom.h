#pragma once
// The XML DOM document that the carrier-XML bindings view: a pugixml document
// behind a counted interface, with the loading and saving rules the carrier's
// documents need.
//
// Loading never resolves an external entity and never reads a DTD: a DOCTYPE
// is skipped, and any entity reference other than the five predefined ones
// and character references is an error (never left in the text as it
// stood). Comments, processing instructions, the declaration and white space
// in text are kept as read, so a document saves back as it came.
//
// Saving writes UTF-8 with a byte-order mark, no indentation, and a
// declaration only when the document has one. A CR in a text is written as
// "&#13;" so that it reads back; line ends in comments, CDATA sections and
// processing instructions are written as LF, as any reader would read them.
//
// Ownership: a TXMLDocument is reference counted (IPtr<IXMLDocument>); it owns
// its pugixml tree. Node handles (pugi::xml_node) taken from it are valid
// while the document lives and the node is in it.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/rtti/Interfaces.h"
#include <atomic>
#include <bit>
#include <cstdint>
#include <pugixml.hpp>
#include <type_traits>

namespace XmlDom {

// A count that grows whenever the element structure of some document may have
// changed: a load, the tree handed out through DOM(), an element added, moved
// or removed through the bindings. Binding lists keep their last position
// while it stays the same; code that adds, moves, removes or renames elements
// through pugixml handles of a bound document directly must call TreeChanged().
inline std::atomic<uint64_t> TreeGenerationCounter{0};
inline uint64_t TreeGeneration() { return TreeGenerationCounter.load(std::memory_order_relaxed); }
// The new generation.
inline uint64_t TreeChanged() { return TreeGenerationCounter.fetch_add(1, std::memory_order_relaxed) + 1; }

// Whether a handle is empty, and whether two handles are one node, told
// without a call into the library (its operators are calls into the shared
// library, and the bindings test handles at every step): a handle is one
// node pointer, null when empty.
static_assert(sizeof(pugi::xml_node) == sizeof(void*) && std::is_trivially_copyable_v<pugi::xml_node>);
inline bool IsNull(pugi::xml_node n) { return std::bit_cast<const void*>(n) == nullptr; }
inline bool SameNode(pugi::xml_node a, pugi::xml_node b)
{
    return std::bit_cast<const void*>(a) == std::bit_cast<const void*>(b);
}

// Errors of the DOM: bad XML, an unknown entity, a node of another document.
HB_DECLARE_EXCEPTION(EXMLDOMError, Exception)

// Deepest element nesting a loaded document may have.
inline constexpr int MaxXMLNestingDepth = 256;

struct IXMLDocument : virtual IInterface {
    HB_INTERFACE_NAMED(IXMLDocument)
    virtual pugi::xml_document& DOM() = 0;
    // The root element, or an empty handle when the document has none.
    virtual pugi::xml_node DocumentElement() = 0;

    // Replace the content by the document in `bytes`; the encoding comes from a
    // byte-order mark or the declaration (UTF-8 when neither says). Raises
    // EXMLDOMError and leaves the document as it was on bad input.
    virtual void LoadFromBytes(const QByteArray& bytes) = 0;
    // From the stream's current position to its end.
    virtual void LoadFromStream(TStream& stream) = 0;
    virtual void LoadFromFile(const QString& fileName) = 0;

    // True when the last load found no element but the document element with
    // a ":" in its name and TreeGeneration() is still what that load made it;
    // false when that is not known.
    virtual bool ElementNamesUnprefixed() = 0;

    virtual QByteArray SaveToBytes() = 0;
    // At the stream's current position.
    virtual void SaveToStream(TStream& stream) = 0;
    // Through a temporary file and a rename: a failed save leaves the old file.
    virtual void SaveToFile(const QString& fileName) = 0;
};

class TXMLDocument : public TInterfacedObject, public virtual IXMLDocument {
    HB_CLASS(TXMLDocument, TInterfacedObject)
public:
    pugi::xml_document& DOM() override
    {
        TreeChanged();  // the caller may change the tree
        return FDoc;
    }
    pugi::xml_node DocumentElement() override { return FDoc.document_element(); }
    void LoadFromBytes(const QByteArray& bytes) override;
    void LoadFromStream(TStream& stream) override;
    void LoadFromFile(const QString& fileName) override;
    bool ElementNamesUnprefixed() override
    {
        return FUnprefixedGeneration != 0 && FUnprefixedGeneration == TreeGeneration();
    }
    QByteArray SaveToBytes() override;
    void SaveToStream(TStream& stream) override;
    void SaveToFile(const QString& fileName) override;

private:
    pugi::xml_document FDoc;
    // the generation of the last load when it found no prefixed element below
    // the document element; 0 otherwise
    uint64_t FUnprefixedGeneration = 0;
};

// A new empty document: no declaration, no root element.
IPtr<IXMLDocument> NewXMLDocument();

} // namespace XmlDom
