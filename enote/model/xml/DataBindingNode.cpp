/*
 * Binds objects to elements of a pugixml tree, so that values are read from and written to the
 * tree itself and no second copy is kept. An object is bound first, by Bind or BindRoot, which
 * gives it its node, document, options and defaults; a list then also needs its item name. Reads
 * look up a child by name and convert its text, while writes replace that text and may create the
 * child. Lists walk the children of their node and wrap matching elements in new objects on
 * demand. Structural edits call TreeChanged, and lists compare TreeGeneration to know whether a
 * remembered count or position still holds.
 */
#include "enote/model/xml/DataBindingNode.h"
#include "platform/rtl/Format.h"
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace XmlDom {

namespace {

// The platform's conversion error for an invalid integer, in this program's text.
const char* const SInvalidInteger = "'%1' nie jest prawidłową wartością typu liczbowego";
const char* const SListIndexError = "List index out of range.";

// The result is a temporary: a constData() pointer taken from it lives only to the end of the full
// expression, so callers that need it longer keep the QByteArray in a variable.
QByteArray U8(const QString& s) { return s.toUtf8(); }

// The value of an element whose one text child is an optional sign and 1 to 18
// decimal digits between characters up to U+0020: read from the bytes at once.
// Any other text goes the general way (hexadecimal, errors, overflow).
bool PlainDecimal(pugi::xml_node aElement, int64_t& aValue)
{
    pugi::xml_node t = aElement.first_child();
    if (IsNull(t) || !IsNull(t.next_sibling()))
        return false;
    // A lone child that is an element, a comment or the like is left to ElementText.
    const pugi::xml_node_type type = t.type();
    if (type != pugi::node_pcdata && type != pugi::node_cdata)
        return false;
    // Read as unsigned, or bytes of 0x80 and above could turn negative and pass the test for
    // blanks.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(t.value());
    // The terminating zero is itself below 0x20, so it has to be tested first or the scan would
    // run past the end.
    while (*p && *p <= 0x20)
        ++p;
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    // unsigned: a longer run of digits wraps without harm and is refused below
    uint64_t v = 0;
    int digits = 0;
    for (; *p >= '0' && *p <= '9'; ++p, ++digits)
        v = v * 10 + uint64_t(*p - '0');
    while (*p && *p <= 0x20)
        ++p;
    // 18 nines fit in an int64_t, while 19 digits may not. Leading zeros count as digits too, so a
    // longer zero-padded number goes the general way. A character left over, as in "12a" or "1 2",
    // also refuses the text, and aValue is then untouched.
    if (*p || digits == 0 || digits > 18)
        return false;
    aValue = negative ? -int64_t(v) : int64_t(v);
    return true;
}

// Cuts characters up to U+0020 from both ends. For tab, space, "42", line feed, b stops at 2 and e
// at 4, which leaves "42"; a text of blanks alone makes b meet e and gives an empty string.
QString TrimControl(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= 0x20)
        ++b;
    while (e > b && s[e - 1].unicode() <= 0x20)
        --e;
    return s.mid(b, e - b);
}

// Freed binding objects kept for the next of their size, per thread: sizes
// in steps of 16 bytes up to 512, at most 64 blocks of each; the rest goes
// back to the heap. The blocks come from and go back to the global heap, so a
// block freed on another thread than it was made on is kept there. The pool
// has no destructor, so it serves to the thread's very end; a drain object
// hands its blocks back when the thread ends, and the heap serves after that.
class TBlockPool {
public:
    static constexpr std::size_t Grain = 16;
    static constexpr std::size_t Sizes = 32;
    static constexpr int Depth = 64;

    void* Take(std::size_t aSize)
    {
        // Rounds up to whole grains: 40 bytes give k = 55 / 16 = 3, a block of 48. With k limited
        // to 31, the largest block kept is 496 bytes.
        const std::size_t k = (aSize + Grain - 1) / Grain;
        if (k >= Sizes)
            return ::operator new(aSize);
        if (TFree* b = FHead[k]) {
            FHead[k] = b->Next;
            --FCount[k];
            return b;
        }
        // Allocates the rounded size, not aSize, because the block may later be handed to a larger
        // object of the same k.
        return ::operator new(k * Grain);
    }
    void Give(void* aBlock, std::size_t aSize) noexcept;
    void Drain() noexcept
    {
        // Set before the lists are emptied, so that a block given back later on this thread goes
        // to the heap and is not put on a list nobody would empty again.
        FDrained = true;
        for (TFree*& head : FHead)
            while (TFree* b = head) {
                // The link lies inside the block, so it must be read before the block is freed.
                head = b->Next;
                ::operator delete(b);
            }
    }

private:
    // Written into the freed block itself, so keeping a block costs no extra memory; even the
    // smallest one, 16 bytes, has room for the pointer.
    struct TFree {
        TFree* Next;
    };
    // One singly linked list for each k, used last in, first out; FCount holds the length of the
    // list with the same index.
    TFree* FHead[Sizes] = {};
    int FCount[Sizes] = {};
    bool FDrainSet = false;
    bool FDrained = false;
};

// The program's own thread storage (this code is linked into programs, never
// loaded as a library), reached without a call.
#define HB_PROGRAM_TLS __attribute__((tls_model("initial-exec")))

HB_PROGRAM_TLS thread_local TBlockPool BlockPool;

struct TBlockPoolDrain {
    ~TBlockPoolDrain() { BlockPool.Drain(); }
    // Empty on purpose: calling it counts as a use of the thread-local object, and that use is
    // what gets its destructor run at thread end.
    void Set() {}
};

HB_PROGRAM_TLS thread_local TBlockPoolDrain BlockPoolDrain;

void TBlockPool::Give(void* aBlock, std::size_t aSize) noexcept
{
    // Must come to the same k as in Take, so aSize has to be the size the block was requested
    // with. A wrong size would put a short block on the list of a longer one.
    const std::size_t k = (aSize + Grain - 1) / Grain;
    if (k >= Sizes || FCount[k] >= Depth || FDrained) {
        ::operator delete(aBlock);
        return;
    }
    if (!FDrainSet) {
        FDrainSet = true;
        BlockPoolDrain.Set();  // its first use on this thread: drained when the thread ends
    }
    // The old head is read for the new link before FHead[k] is overwritten, so the block goes in
    // front and the rest of the list stays attached.
    FHead[k] = new (aBlock) TFree{FHead[k]};
    ++FCount[k];
}

} // namespace

// ---------------------------------------------------------------- TDataBindingNode

void* TDataBindingNode::operator new(std::size_t aSize)
{
    return BlockPool.Take(aSize);
}

// The size tells the pool which list the block belongs to. For a delete through a base pointer the
// language passes the size of the real object only if the destructor is virtual.
void TDataBindingNode::operator delete(void* aBlock, std::size_t aSize) noexcept
{
    BlockPool.Give(aBlock, aSize);
}

// Does nothing here. BindRoot calls it only after creating a root element, so a root that was
// already there gets no declarations this way.
void TDataBindingNode::RegisterNameSpaces(pugi::xml_node) {}

// Called by CreateOfClass and BindList after Bind, when node, document and options are already in
// place.
void TDataBindingNode::AfterConstruction() {}

// Without a source object only the node changes, and document, options and defaults stay as they
// were.
void TDataBindingNode::Bind(pugi::xml_node aXMLNode, TDataBindingNode* aClonePropertiesFromNode)
{
    FXMLNode = aXMLNode;
    if (TDataBindingNode* c = aClonePropertiesFromNode) {
        if (FXMLDoc.get() != c->FXMLDoc.get())  // bound anew over the same document: no count
            FXMLDoc = c->FXMLDoc;
        FOptions = c->FOptions;
        // The defaults are copied, not shared, so a later change in one object does not reach the
        // other. A source without defaults clears those left from an earlier binding.
        if (c->FDefaults)
            FDefaults = std::make_unique<TDefaults>(*c->FDefaults);
        else if (FDefaults)
            FDefaults.reset();
    }
}

void TDataBindingNode::BindRoot(const IPtr<IXMLDocument>& aXMLDoc, const char* aPrefix, const QString& aNameSpace,
                                const char* aName, TDataBindingOptions aOptions)
{
    Q_UNUSED(aNameSpace);  // the root type's RegisterNameSpaces declares it
    FXMLDoc = aXMLDoc;
    FOptions = aOptions;
    pugi::xml_node root = aXMLDoc ? aXMLDoc->DocumentElement() : pugi::xml_node();
    // An existing root is taken whatever its name; aName and aPrefix matter only for creating one
    // and for the error text.
    if (root) {
        FXMLNode = root;
        return;
    }
    if (!aXMLDoc || !aOptions.Contains(dboAutoCreateNodes))
        throw EDataBindingError(QStringLiteral("Root element %1 not found.").arg(QString::fromUtf8(aName)));
    // Prefix "a" and name "Root" give "a:Root"; a null or empty prefix gives "Root".
    std::string qualified = aPrefix && *aPrefix ? std::string(aPrefix) + ":" + aName : std::string(aName);
    FXMLNode = aXMLDoc->DOM().append_child(qualified.c_str());
    // Comes after the append, since declarations are attributes and need the element to stand on.
    RegisterNameSpaces(FXMLNode);
}

IPtr<IDataBindingNode> TDataBindingNode::CreateOfClass(TClass aClass, pugi::xml_node aXMLNode,
                                                       TDataBindingNode* aClonePropertiesFromNode)
{
    TObject* o = aClass ? aClass->Create() : nullptr;
    auto* node = dynamic_cast<TDataBindingNode*>(o);
    // The cast gives null both for a missing object and for one of another class. No smart pointer
    // holds it yet, so it is deleted here.
    if (!node) {
        delete o;
        throw EDataBindingError(QStringLiteral("Class %1 is not a data-binding node").arg(aClass ? aClass->Name() : QString()));
    }
    // Takes hold of the object before the next two calls, so that an exception from either of them
    // releases it.
    IPtr<IDataBindingNode> result(node);
    node->Bind(aXMLNode, aClonePropertiesFromNode);
    node->AfterConstruction();
    return result;
}

// Climbs to the document node, which is not an element and ends the loop, giving for example
// "/Root/Item". A null node gives an empty string.
QString TDataBindingNode::NodePath(pugi::xml_node aNode)
{
    QStringList names;
    for (pugi::xml_node n = aNode; n && n.type() == pugi::node_element; n = n.parent())
        names.prepend(QString::fromUtf8(n.name()));
    return names.isEmpty() ? QString() : QLatin1Char('/') + names.join(QLatin1Char('/'));
}

void TDataBindingNode::DeclareNameSpace(pugi::xml_node aElement, const char* aPrefix, const QString& aURI)
{
    const QByteArray uri = U8(aURI);
    // A declaration of the same URI on the element or an ancestor is enough, even under another
    // prefix, and then nothing is added.
    for (pugi::xml_node n = aElement; n && n.type() == pugi::node_element; n = n.parent())
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
            if (std::strncmp(a.name(), "xmlns:", 6) == 0 && uri == a.value())
                return;
    const std::string name = std::string("xmlns:") + aPrefix;
    // If the element already declares this prefix for another URI, that attribute is reused and
    // its value replaced, since an element cannot carry the same attribute twice.
    pugi::xml_attribute a = aElement.attribute(name.c_str());
    if (!a)
        a = aElement.append_attribute(name.c_str());
    a.set_value(uri.constData());
}

pugi::xml_node TDataBindingNode::FindChild(const char* aName)
{
    return FXMLNode.child(aName);
}

// Without dboAutoCreateNodes a missing child comes back as a null node, which the caller has to
// expect.
pugi::xml_node TDataBindingNode::FindOrCreateChild(const char* aName)
{
    pugi::xml_node c = FXMLNode.child(aName);
    if (IsNull(c) && FOptions.Contains(dboAutoCreateNodes)) {
        c = FXMLNode.append_child(aName);
        TreeChanged();
    }
    return c;
}

bool TDataBindingNode::ChildExists(const char* aName)
{
    return !IsNull(FXMLNode.child(aName));
}

QString TDataBindingNode::ElementText(pugi::xml_node aElement)
{
    // the common shapes: no child, or one text child
    pugi::xml_node first = aElement.first_child();
    if (IsNull(first))
        return QString();
    if (IsNull(first.next_sibling())) {
        const pugi::xml_node_type type = first.type();
        if (type == pugi::node_pcdata || type == pugi::node_cdata)
            return QString::fromUtf8(first.value());
    }
    QByteArray text;
    // every text and CDATA node below the element, in document order
    pugi::xml_node n = aElement.first_child();
    // Walks the subtree without recursion. For <a>x<b>y</b>z</a> it takes x, goes down into b for
    // y, climbs back to b, moves on to z and ends with "xyz". Comments and processing instructions
    // add nothing.
    while (!IsNull(n)) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            text += n.value();
        if (n.type() == pugi::node_element && !IsNull(n.first_child())) {
            n = n.first_child();
            continue;
        }
        // Climbs until a node has a next sibling, but no higher than aElement, or the text of its
        // siblings would be taken in too.
        while (!IsNull(n) && !SameNode(n, aElement) && IsNull(n.next_sibling()))
            n = n.parent();
        if (IsNull(n) || SameNode(n, aElement))
            break;
        n = n.next_sibling();
    }
    // Decoded once at the end, from the joined bytes of all the pieces.
    return QString::fromUtf8(text);
}

// Drops what XML 1.0 does not allow in text: control characters other than tab, line feed and
// carriage return, U+FFFE, U+FFFF and unpaired surrogates.
QString TDataBindingNode::XMLCharsOnly(const QString& aValue)
{
    const auto keep = [](char16_t c) { return c >= 0x20 ? c < 0xFFFE : c == 0x9 || c == 0xA || c == 0xD; };
    const qsizetype n = aValue.size();
    const char16_t* s = reinterpret_cast<const char16_t*>(aValue.constData());
    qsizetype i = 0;
    // Surrogates need their own test, because keep lets them through. Even a valid pair ends this
    // quick scan and is judged in the loop below.
    while (i < n && keep(s[i]) && !QChar::isSurrogate(s[i]))
        ++i;
    if (i == n)
        return aValue;
    QString out;
    out.reserve(n);
    // The part already checked is copied whole. With "a", U+0001, "b" the scan stops at i = 1, and
    // the loop drops the control character and adds "b".
    out.append(aValue.constData(), i);
    for (; i < n; ++i) {
        const char16_t c = s[i];
        if (QChar::isHighSurrogate(c)) {
            // A pair is copied together and its second half skipped; a high surrogate alone is
            // dropped, and the character after it is judged in its own right.
            if (i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
                out.append(QChar(c)).append(QChar(s[i + 1]));
                ++i;
            }
        } else if (!QChar::isLowSurrogate(c) && keep(c)) {
            out.append(QChar(c));
        }
    }
    return out;
}

// Replaces the whole content, child elements included, while attributes stay. Objects bound to
// removed elements hold dead nodes afterwards.
void TDataBindingNode::SetElementText(pugi::xml_node aElement, const QString& aValue)
{
    // Asks for the first child again each time, because the removed node can no longer lead to its
    // sibling.
    for (pugi::xml_node c = aElement.first_child(); !IsNull(c); c = aElement.first_child()) {
        // Lists remember elements only, so removing mere text does not make their counts and
        // positions stale.
        if (c.type() == pugi::node_element)
            TreeChanged();
        aElement.remove_child(c);
    }
    const QString text = XMLCharsOnly(aValue);
    // An empty value leaves the element in place without children, and ElementText reads that back
    // as an empty string.
    if (!text.isEmpty())
        aElement.append_child(pugi::node_pcdata).set_value(U8(text).constData());
}

QString TDataBindingNode::ReadString(const char* aName)
{
    pugi::xml_node c = FindChild(aName);
    // The default stands in only for a missing element; one that exists but is empty gives an
    // empty string. The qualified call uses this class's own default, not an override.
    return IsNull(c) ? TDataBindingNode::GetDefaultStringValue() : ElementText(c);
}

QString TDataBindingNode::ReadString(const char* aName, const QString& aLiteralDefault)
{
    pugi::xml_node c = FindChild(aName);
    return IsNull(c) ? aLiteralDefault : ElementText(c);
}

int64_t TDataBindingNode::ReadInteger(const char* aName, const QString* aLiteralDefault, int aBits)
{
    pugi::xml_node c = FindChild(aName);
    int64_t fast = 0;
    // A number too large for 32 bits, such as 3000000000, is not returned here; it goes on to the
    // general way, which throws with the text in the message.
    if (!IsNull(c) && PlainDecimal(c, fast) && (aBits != 32 || (fast >= std::numeric_limits<int32_t>::min()
                                                       && fast <= std::numeric_limits<int32_t>::max())))
        return fast;
    // A default given as text passes through the same trimming and conversion as element text, so
    // a malformed one throws as well. An empty element does not fall back to the default.
    const QString text = TrimControl(!IsNull(c) ? ElementText(c)
                                       : aLiteralDefault ? *aLiteralDefault
                                                         : QString::number(TDataBindingNode::GetDefaultIntegerValue()));
    int64_t v = 0;
    bool ok = TryStrToInt64(text, v);
    if (ok && aBits == 32)
        ok = v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
    if (!ok)
        throw EConvertError(QString::fromUtf8(SInvalidInteger).arg(text));
    return v;
}

// The cast loses nothing, since with 32 bits ReadInteger throws for a value outside the int32_t
// range.
int32_t TDataBindingNode::ReadInt32(const char* aName) { return int32_t(ReadInteger(aName, nullptr, 32)); }

int32_t TDataBindingNode::ReadInt32(const char* aName, const QString& aLiteralDefault)
{
    return int32_t(ReadInteger(aName, &aLiteralDefault, 32));
}

int64_t TDataBindingNode::ReadInt64(const char* aName) { return ReadInteger(aName, nullptr, 64); }

int64_t TDataBindingNode::ReadInt64(const char* aName, const QString& aLiteralDefault)
{
    return ReadInteger(aName, &aLiteralDefault, 64);
}

void TDataBindingNode::WriteString(const char* aName, const QString& aValue)
{
    pugi::xml_node c = FindChild(aName);
    if (IsNull(c)) {
        // Stricter than reading: where a read of a missing element returns a default, a write
        // without dboAutoCreateNodes throws.
        if (!FOptions.Contains(dboAutoCreateNodes))
            throw EDataBindingError(QStringLiteral("Node \"%1/%2\" in namespace \"%3\" does not exists")
                                        .arg(NodePath(FXMLNode), QString::fromUtf8(aName), QString()));
        c = FXMLNode.append_child(aName);
        TreeChanged();
    }
    SetElementText(c, aValue);
}

void TDataBindingNode::WriteInteger(const char* aName, int64_t aValue)
{
    WriteString(aName, QString::number(aValue));
}

QString TDataBindingNode::ReadOwnText()
{
    return ElementText(FXMLNode);
}

void TDataBindingNode::WriteOwnText(const QString& aValue)
{
    SetElementText(FXMLNode, aValue);
}

// ---------------------------------------------------------------- enumerator

TDataBindingNodeListEnumerator::TDataBindingNodeListEnumerator(TCustomDataBindingNodeList* aList)
    : FListRef(static_cast<IDataBindingNode*>(aList)), FList(aList)
{
}

bool TDataBindingNodeListEnumerator::MoveNext()
{
    // At the end DoGetNextChild resets FCurrent to null, which would mean "start from the first"
    // on the next call. FDone keeps a finished enumerator from starting over.
    if (FDone)
        return false;
    FDone = !FList->DoGetNextChild(FCurrent);
    return !FDone;
}

// ---------------------------------------------------------------- TCustomDataBindingNodeList

void TCustomDataBindingNodeList::SetItemName(const char* aItemName, const QString& aItemNameSpace)
{
    FItemName = aItemName;
    // a list is made for every read of a list child: most have no namespace
    if (!(aItemNameSpace.isNull() && FItemNameSpace.isNull()))
        FItemNameSpace = aItemNameSpace;
    // Prefixes are gathered anew for each name, so none from an earlier namespace stay behind.
    if (!FItemPrefixes.isEmpty())
        FItemPrefixes.clear();
    if (aItemNameSpace.isEmpty())
        return;
    // The root of the tree is the document node, so the declaration and comments before the
    // document element are skipped. Only prefixes declared on that element are gathered.
    pugi::xml_node root = GetXMLNode().root().first_child();
    while (root && root.type() != pugi::node_element)
        root = root.next_sibling();
    const QByteArray uri = U8(aItemNameSpace);
    for (pugi::xml_attribute a = root.first_attribute(); a; a = a.next_attribute())
        if (std::strncmp(a.name(), "xmlns:", 6) == 0 && uri == a.value()) {
            // Skips the six characters of "xmlns:", so "xmlns:a" gives "a".
            const QString prefix = QString::fromUtf8(a.name() + 6);
            if (!FItemPrefixes.contains(prefix))
                FItemPrefixes.append(prefix);
        }
    // New items take the first prefix, so sorting makes that choice independent of the order of
    // the attributes.
    FItemPrefixes.sort();
}

// Tells whether items can be found by pugixml's lookup of the bare name. Otherwise each child has
// to be put to Item, which is slower.
bool TCustomDataBindingNodeList::PlainItems()
{
    IXMLDocument* doc = XMLDoc();
    return FItemsByName && FItemPrefixes.isEmpty() && doc && doc->ElementNamesUnprefixed();
}

pugi::xml_node TCustomDataBindingNodeList::PlainItemFrom(pugi::xml_node aNode)
{
    // a processing instruction may have an item's name
    while (!IsNull(aNode) && aNode.type() != pugi::node_element)
        aNode = aNode.next_sibling(FItemName.c_str());
    return aNode;
}

pugi::xml_node TCustomDataBindingNodeList::ItemElement(int aIndex)
{
    if (aIndex >= 0) {
        // from the last position when the tree is as it was then (reading in
        // order costs one step an item), else from the first child
        const bool cached = FPositionGeneration == TreeGeneration() && FPositionIndex >= 0 && FPositionIndex <= aIndex;
        // i is the index the next matching element will have. After item 3, a request for 5 starts
        // on the remembered node with i = 3 and moves two items on; a request for 2 starts over
        // from the first.
        int i = cached ? FPositionIndex : 0;
        if (PlainItems()) {
            for (pugi::xml_node n = cached ? FPositionNode : FirstPlainItem(); !IsNull(n); n = NextPlainItem(n))
                if (i++ == aIndex) {
                    FPositionGeneration = TreeGeneration();
                    FPositionIndex = aIndex;
                    FPositionNode = n;
                    return n;
                }
            throw EListError(QString::fromLatin1(SListIndexError));
        }
        // Item is tested first, so i grows only on items and other children do not shift the
        // index.
        for (pugi::xml_node n = cached ? FPositionNode : GetXMLNode().first_child(); !IsNull(n); n = n.next_sibling())
            if (Item(n) && i++ == aIndex) {
                FPositionGeneration = TreeGeneration();
                FPositionIndex = aIndex;
                FPositionNode = n;
                return n;
            }
    }
    // Reached by a negative index as well as by one past the last item.
    throw EListError(QString::fromLatin1(SListIndexError));
}

void TCustomDataBindingNodeList::TakeOut(pugi::xml_node aElement)
{
    TreeChanged();
    GetXMLNode().remove_child(aElement);
}

int TCustomDataBindingNodeList::Count()
{
    // Repeated calls over an unchanged tree cost no walk. The count has its own generation, apart
    // from that of the position, because the two are filled at different times.
    if (FCountGeneration == TreeGeneration() && FCount >= 0)
        return FCount;
    int count = 0;
    if (PlainItems()) {
        for (pugi::xml_node n = FirstPlainItem(); !IsNull(n); n = NextPlainItem(n))
            ++count;
    } else {
        for (pugi::xml_node n = GetXMLNode().first_child(); !IsNull(n); n = n.next_sibling())
            if (Item(n))
                ++count;
    }
    FCountGeneration = TreeGeneration();
    FCount = count;
    return count;
}

pugi::xml_node TCustomDataBindingNodeList::AddItemElement()
{
    // With the prefix "a" and the item name "Item" the element becomes "a:Item"; without prefixes
    // it is plain "Item".
    const std::string name = FItemPrefixes.isEmpty() ? FItemName : U8(FItemPrefixes.first()).toStdString() + ":" + FItemName;
    TreeChanged();
    return GetXMLNode().append_child(name.c_str());
}

pugi::xml_node TCustomDataBindingNodeList::InsertItemElement(IDataBindingNode* aBefore)
{
    if (!aBefore)
        return AddItemElement();
    // The reference node must be a direct child of the list's node, but it need not be an item
    // itself.
    pugi::xml_node before = aBefore->GetXMLNode();
    if (before.parent() != GetXMLNode())
        throw EDataBindingError(QStringLiteral("Node \"%1\" is not a child of \"%2\"")
                                    .arg(NodePath(before), NodePath(GetXMLNode())));
    const std::string name = FItemPrefixes.isEmpty() ? FItemName : U8(FItemPrefixes.first()).toStdString() + ":" + FItemName;
    // Items after the new one move up by one index, so a remembered position must not be used
    // again.
    TreeChanged();
    return GetXMLNode().insert_child_before(name.c_str(), before);
}

IPtr<IDataBindingNode> TCustomDataBindingNodeList::DoAdd()
{
    return WrapItem(AddItemElement());
}

IPtr<IDataBindingNode> TCustomDataBindingNodeList::DoInsert(const IPtr<IDataBindingNode>& aBefore)
{
    return WrapItem(InsertItemElement(aBefore.get()));
}

IPtr<IDataBindingNode> TCustomDataBindingNodeList::DoGetChild(int aIndex)
{
    return WrapItem(ItemElement(aIndex));
}

// Null asks for the first item. If the given item's element no longer stands under this list, the
// result is a null node and the walk ends.
pugi::xml_node TCustomDataBindingNodeList::NextItemElement(IDataBindingNode* aItem)
{
    pugi::xml_node n;
    if (PlainItems()) {
        if (!aItem)
            return FirstPlainItem();
        const pugi::xml_node at = aItem->GetXMLNode();
        return SameNode(at.parent(), GetXMLNode()) ? NextPlainItem(at) : pugi::xml_node();
    }
    if (!aItem) {
        n = GetXMLNode().first_child();
    } else {
        const pugi::xml_node at = aItem->GetXMLNode();
        if (SameNode(at.parent(), GetXMLNode()))
            n = at.next_sibling();
    }
    for (; !IsNull(n); n = n.next_sibling())
        if (Item(n))
            return n;
    return {};
}

// The mirror of NextItemElement: null asks for the last item. It puts each sibling to Item and has
// no shortcut by name.
pugi::xml_node TCustomDataBindingNodeList::PreviousItemElement(IDataBindingNode* aItem)
{
    pugi::xml_node n;
    if (!aItem) {
        n = GetXMLNode().last_child();
    } else {
        const pugi::xml_node at = aItem->GetXMLNode();
        if (SameNode(at.parent(), GetXMLNode()))
            n = at.previous_sibling();
    }
    for (; !IsNull(n); n = n.previous_sibling())
        if (Item(n))
            return n;
    return {};
}

// The argument is both the place to go on from and the result; at the end it is reset to null.
bool TCustomDataBindingNodeList::DoGetNextChild(IPtr<IDataBindingNode>& ioChildEnum)
{
    const pugi::xml_node n = NextItemElement(ioChildEnum.get());
    if (n)
        ioChildEnum = WrapItem(n);
    else
        ioChildEnum.reset();
    return bool(n);
}

bool TCustomDataBindingNodeList::DoGetPreviousChild(IPtr<IDataBindingNode>& ioChildEnum)
{
    const pugi::xml_node n = PreviousItemElement(ioChildEnum.get());
    if (n)
        ioChildEnum = WrapItem(n);
    else
        ioChildEnum.reset();
    return bool(n);
}

TDataBindingNodeListEnumerator TCustomDataBindingNodeList::GetEnumerator()
{
    return TDataBindingNodeListEnumerator(this);
}

void TCustomDataBindingNodeList::LoopOverAllChildren(const TDataBindingItemProc& aItemProc)
{
    pugi::xml_node n = GetXMLNode().first_child();
    while (n) {
        // Fetched before the callback, which may therefore take out the item it is given, but must
        // leave the next sibling in the tree.
        pugi::xml_node next = n.next_sibling();
        if (Item(n))
            aItemProc(WrapItem(n));
        n = next;
    }
}

// The set of items is fixed at the time of the call, but the objects stay bound to the live
// elements.
TDataBindingNodeArray TCustomDataBindingNodeList::ToArray()
{
    TDataBindingNodeArray items;
    for (pugi::xml_node n = GetXMLNode().first_child(); !IsNull(n); n = n.next_sibling())
        if (Item(n))
            items.push_back(WrapItem(n));
    return items;
}

// Moves the elements, so they leave their former parent. Null entries are skipped. If one item
// throws, those before it have already been moved.
void TCustomDataBindingNodeList::AppendFromArray(const TDataBindingNodeArray& aItems)
{
    for (const auto& item : aItems) {
        if (!item)
            continue;
        pugi::xml_node n = item->GetXMLNode();
        if (n.root() != GetXMLNode().root())
            throw EXMLDOMError(QStringLiteral("You can't insert a node from a different XML document."));
        TreeChanged();
        // pugixml returns a null node when a move is impossible, for instance of an element into
        // itself or its own descendant.
        if (!GetXMLNode().append_move(n))
            throw EXMLDOMError(QStringLiteral("Node \"%1\" cannot be moved into \"%2\"")
                                   .arg(NodePath(n), NodePath(GetXMLNode())));
    }
}

void TCustomDataBindingNodeList::Delete(const IPtr<IDataBindingNode>& aItem)
{
    if (!aItem)
        return;
    pugi::xml_node n = aItem->GetXMLNode();
    // An element that is elsewhere or is not an item of this list is left alone without an error,
    // unlike a bad index, which throws.
    if (n.parent() == GetXMLNode() && Item(n))
        TakeOut(n);
}

void TCustomDataBindingNodeList::Delete(int aIndex)
{
    TakeOut(ItemElement(aIndex));
}

void TCustomDataBindingNodeList::Remove(const IPtr<IDataBindingNode>& aItem)
{
    Delete(aItem);
}

void TCustomDataBindingNodeList::Remove(int aIndex)
{
    Delete(aIndex);
}

void TCustomDataBindingNodeList::DeleteAll()
{
    pugi::xml_node n = GetXMLNode().first_child();
    while (n) {
        // Read first, since TakeOut destroys n. Children that are not items stay.
        pugi::xml_node next = n.next_sibling();
        if (Item(n))
            TakeOut(n);
        n = next;
    }
}

void TCustomDataBindingNodeList::RemoveAll()
{
    DeleteAll();
}

// ---------------------------------------------------------------- TDataBindingNodeList

void TDataBindingNodeList::BindList(pugi::xml_node aXMLNode, TDataBindingNode* aClonePropertiesFromNode,
                                    const char* aItemName, const QString& aItemNameSpace)
{
    // Bind must come before SetItemName, which looks for namespace prefixes starting from the
    // bound node.
    Bind(aXMLNode, aClonePropertiesFromNode);
    AfterConstruction();
    SetItemName(aItemName, aItemNameSpace);
}

// Passing the list as the source hands its document, options and defaults on to the item. Each
// call makes a new object, so reading one index twice gives two objects over the same element.
IPtr<IDataBindingNode> TDataBindingNodeList::WrapItem(pugi::xml_node aNode)
{
    return CreateOfClass(ItemClass(), aNode, this);
}

} // namespace XmlDom
