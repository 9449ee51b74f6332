#pragma once
// The data-binding node base of the XML DOM: the classes every generated
// carrier-XML binding class derives from. A binding object holds no data: it
// is a thin view over one element of a live document; a getter reads the tree
// when called, a setter changes it at once. The one thing kept is a list's
// last position and count, used only while TreeGeneration() is unchanged.
//
// Ownership: binding objects are reference counted (IPtr). Each refers to its
// element without owning it and holds a counted reference to the document, so
// the document lives while any binding object over it does. An object whose
// element was deleted from the document must not be used again. Its default
// values are its own (copied from the object it was made from), kept apart
// only once one of them is set.
//
// Virtual hooks (RegisterNameSpaces, AfterConstruction) are only called by the
// static factories below, after the object is fully constructed.

#include "enote/model/xml/XmlDom.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtti/Interfaces.h"
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <type_traits>
#include <vector>

namespace XmlDom {

enum TDataBindingOption { dboAutoCreateNodes, dboUTCDateTime, dboWriteDateTimeWithTZ };
using TDataBindingOptions = TSet<TDataBindingOption>;

struct TXSDGDay {
    int32_t Day = 0;
    bool HasTimeZone = false;
    int32_t TimeZoneOffset = 0;
};
struct TXSDGMonth {
    int32_t Month = 0;
    bool HasTimeZone = false;
    int32_t TimeZoneOffset = 0;
};
struct TXSDGYear {
    int32_t Year = 0;
    bool HasTimeZone = false;
    int32_t TimeZoneOffset = 0;
};

// "Root element %s not found." and the node-path error of a setter.
HB_DECLARE_EXCEPTION(EDataBindingError, Exception)

class TDataBindingNode;

struct IDataBindingNode : virtual IInterface {
    HB_INTERFACE_NAMED(IDataBindingNode)
    // The object behind the interface.
    virtual TDataBindingNode* BindingNode() = 0;
    virtual pugi::xml_node GetXMLNode() = 0;
    virtual IPtr<IXMLDocument> GetXMLDoc() = 0;
    virtual TDataBindingOptions GetOptions() = 0;
    virtual void SetOptions(TDataBindingOptions aValue) = 0;
    virtual int64_t GetDefaultIntegerValue() = 0;
    virtual void SetDefaultIntegerValue(int64_t aValue) = 0;
    virtual long double GetDefaultFloatValue() = 0;
    virtual void SetDefaultFloatValue(long double aValue) = 0;
    virtual bool GetDefaultBooleanValue() = 0;
    virtual void SetDefaultBooleanValue(bool aValue) = 0;
    virtual QString GetDefaultStringValue() = 0;
    virtual void SetDefaultStringValue(const QString& aValue) = 0;
    virtual TXSDGDay GetDefaultGDayValue() = 0;
    virtual void SetDefaultGDayValue(const TXSDGDay& aValue) = 0;
    virtual TXSDGMonth GetDefaultGMonthValue() = 0;
    virtual void SetDefaultGMonthValue(const TXSDGMonth& aValue) = 0;
    virtual TXSDGYear GetDefaultGYearValue() = 0;
    virtual void SetDefaultGYearValue(const TXSDGYear& aValue) = 0;
};

using TDataBindingNodeArray = std::vector<IPtr<IDataBindingNode>>;
using TDataBindingItemProc = std::function<void(const IPtr<IDataBindingNode>& aItem)>;

class TCustomDataBindingNodeList;

// Walks the items of a list once (for-each over a list). Holds the list.
class TDataBindingNodeListEnumerator {
public:
    explicit TDataBindingNodeListEnumerator(TCustomDataBindingNodeList* aList);
    bool MoveNext();
    const IPtr<IDataBindingNode>& Current() const { return FCurrent; }

private:
    IPtr<IDataBindingNode> FListRef;
    TCustomDataBindingNodeList* FList;
    IPtr<IDataBindingNode> FCurrent;
    bool FDone = false;
};

struct IDataBindingNodeList : virtual IDataBindingNode {
    HB_INTERFACE_NAMED(IDataBindingNodeList)
    virtual TDataBindingNodeListEnumerator GetEnumerator() = 0;
    // Calls aItemProc for each item in order; the procedure may delete the item it gets.
    virtual void LoopOverAllChildren(const TDataBindingItemProc& aItemProc) = 0;
    virtual TDataBindingNodeArray ToArray() = 0;
    // Moves the element of each item to the end of this list's element.
    virtual void AppendFromArray(const TDataBindingNodeArray& aItems) = 0;
    virtual void Delete(const IPtr<IDataBindingNode>& aItem) = 0;
    virtual void Delete(int aIndex) = 0;
    // The DOM keeps no detached nodes: Remove takes the element out of the
    // tree as Delete does.
    virtual void Remove(const IPtr<IDataBindingNode>& aItem) = 0;
    virtual void Remove(int aIndex) = 0;
    virtual void DeleteAll() = 0;
    virtual void RemoveAll() = 0;
    virtual int Count() = 0;
};

class TDataBindingNode : public TInterfacedObject, public virtual IDataBindingNode {
    HB_CLASS(TDataBindingNode, TInterfacedObject)
public:
    // Binding objects are small and made and freed by the thousand while a
    // note is read: each thread keeps a few freed blocks of each size for the
    // next (see DataBindingNode.cpp).
    static void* operator new(std::size_t aSize);
    static void operator delete(void* aBlock, std::size_t aSize) noexcept;

    // Most binding objects are read once and dropped, their one reference the
    // last: a holder of the only reference is the only one that can count it,
    // so that one is dropped without an atomic step.
    int32_t _Release() override
    {
        if (FRefCount.load(std::memory_order_acquire) == 1) {
            delete this;
            return 0;
        }
        return TInterfacedObject::_Release();
    }

    TDataBindingNode* BindingNode() override { return this; }
    pugi::xml_node GetXMLNode() override { return FXMLNode; }
    IPtr<IXMLDocument> GetXMLDoc() override { return FXMLDoc; }
    TDataBindingOptions GetOptions() override { return FOptions; }
    void SetOptions(TDataBindingOptions aValue) override { FOptions = aValue; }
    int64_t GetDefaultIntegerValue() override { return FDefaults ? FDefaults->IntegerValue : 0; }
    void SetDefaultIntegerValue(int64_t aValue) override { Defaults().IntegerValue = aValue; }
    long double GetDefaultFloatValue() override { return FDefaults ? FDefaults->FloatValue : 0; }
    void SetDefaultFloatValue(long double aValue) override { Defaults().FloatValue = aValue; }
    bool GetDefaultBooleanValue() override { return FDefaults && FDefaults->BooleanValue; }
    void SetDefaultBooleanValue(bool aValue) override { Defaults().BooleanValue = aValue; }
    QString GetDefaultStringValue() override { return FDefaults ? FDefaults->StringValue : QString(); }
    void SetDefaultStringValue(const QString& aValue) override { Defaults().StringValue = aValue; }
    TXSDGDay GetDefaultGDayValue() override { return FDefaults ? FDefaults->GDayValue : TXSDGDay(); }
    void SetDefaultGDayValue(const TXSDGDay& aValue) override { Defaults().GDayValue = aValue; }
    TXSDGMonth GetDefaultGMonthValue() override { return FDefaults ? FDefaults->GMonthValue : TXSDGMonth(); }
    void SetDefaultGMonthValue(const TXSDGMonth& aValue) override { Defaults().GMonthValue = aValue; }
    TXSDGYear GetDefaultGYearValue() override { return FDefaults ? FDefaults->GYearValue : TXSDGYear(); }
    void SetDefaultGYearValue(const TXSDGYear& aValue) override { Defaults().GYearValue = aValue; }

    // Binds T over the document element. An empty document raises "Root
    // element %s not found." unless aOptions hold dboAutoCreateNodes; then the
    // root "prefix:name" is appended and T's RegisterNameSpaces declares what
    // it needs. An existing document element is bound whatever its name.
    template <class T, class I>
    static IPtr<I> CreateAsRoot(const IPtr<IXMLDocument>& aXMLDoc, const char* aRootElementNameSpacePrefix,
                                const QString& aRootElementNameSpace, const char* aRootElementName,
                                TDataBindingOptions aOptions)
    {
        T* obj = new T();
        IPtr<I> result = FirstReference<I>(obj);
        static_cast<TDataBindingNode*>(obj)->BindRoot(aXMLDoc, aRootElementNameSpacePrefix, aRootElementNameSpace,
                                                      aRootElementName, aOptions);
        return result;
    }

    // A new T over aXMLNode with the options and defaults of aClonePropertiesFromNode;
    // null for a null element.
    template <class T, class I>
    static IPtr<I> TryCreate(pugi::xml_node aXMLNode, TDataBindingNode* aClonePropertiesFromNode)
    {
        if (IsNull(aXMLNode))
            return nullptr;
        T* obj = new T();
        IPtr<I> result = FirstReference<I>(obj);
        TDataBindingNode* base = obj;
        base->Bind(aXMLNode, aClonePropertiesFromNode);
        base->AfterConstruction();
        return result;
    }

    // A walk's step: ioItem becomes a T over aXMLNode (null for a null
    // element), as TryCreate makes it. A T that ioItem alone holds is bound
    // over the element in place of a new one, so a walk over a list does not
    // make and free an object for each item.
    template <class T, class I>
    static void StepTo(IPtr<I>& ioItem, pugi::xml_node aXMLNode, TDataBindingNode* aClonePropertiesFromNode)
    {
        // a list keeps more than its element: only plain nodes are bound anew
        if constexpr (!std::is_base_of_v<TCustomDataBindingNodeList, T>) {
            if (ioItem && !IsNull(aXMLNode)) {
                TDataBindingNode* held = ioItem->BindingNode();
                if (held->RefCount() == 1 && held->ClassType() == T::StaticClass()) {
                    held->Bind(aXMLNode, aClonePropertiesFromNode);
                    held->AfterConstruction();
                    return;
                }
            }
        }
        ioItem = TryCreate<T, I>(aXMLNode, aClonePropertiesFromNode);
    }

    // "/" and the qualified name of each element from the document element down.
    static QString NodePath(pugi::xml_node aNode);
    // aValue without the characters XML 1.0 cannot hold: C0 controls other
    // than TAB, LF and CR, U+FFFE, U+FFFF and unpaired surrogates.
    static QString XMLCharsOnly(const QString& aValue);

protected:
    // The first reference to a new object, counted before any other code can
    // see it: no atomic step (several objects are made for each list item read).
    template <class I, class T>
    static IPtr<I> FirstReference(T* aNew)
    {
        aNew->FRefCount.store(1, std::memory_order_relaxed);
        InterfaceTable::Ensure<I>();
        return IPtr<I>::Adopt(aNew);
    }

    // Declares the namespaces of a new root element; nothing in the base.
    virtual void RegisterNameSpaces(pugi::xml_node aDocumentElement);
    virtual void AfterConstruction();

    // Adds "xmlns:<prefix>" for aURI unless a prefix bound to aURI is in scope.
    static void DeclareNameSpace(pugi::xml_node aElement, const char* aPrefix, const QString& aURI);

    // The accessor shapes of the generated classes.
    pugi::xml_node FindChild(const char* aName);
    // FindChild, appending the child when absent and dboAutoCreateNodes is set.
    pugi::xml_node FindOrCreateChild(const char* aName);
    bool ChildExists(const char* aName);
    QString ReadString(const char* aName);
    QString ReadString(const char* aName, const QString& aLiteralDefault);
    int32_t ReadInt32(const char* aName);
    int32_t ReadInt32(const char* aName, const QString& aLiteralDefault);
    int64_t ReadInt64(const char* aName);
    int64_t ReadInt64(const char* aName, const QString& aLiteralDefault);
    void WriteString(const char* aName, const QString& aValue);
    void WriteInteger(const char* aName, int64_t aValue);
    // The text item: this element's own text.
    QString ReadOwnText();
    void WriteOwnText(const QString& aValue);

    // A complex child (found, or appended with dboAutoCreateNodes); null when absent.
    template <class T, class I>
    IPtr<I> ChildNode(const char* aName)
    {
        return TryCreate<T, I>(FindOrCreateChild(aName), this);
    }
    // A list view over this element's own children named aItemName (never null).
    template <class T, class I>
    IPtr<I> ViewList(const char* aItemName);

    // A new object of class aClass (a TDataBindingNode descendant) over aXMLNode.
    static IPtr<IDataBindingNode> CreateOfClass(TClass aClass, pugi::xml_node aXMLNode,
                                                TDataBindingNode* aClonePropertiesFromNode);

    // The text of an element: all text, CDATA and entity nodes below it.
    static QString ElementText(pugi::xml_node aElement);
    // Replaces every child node of the element by one text node (none for "").
    // Every value the bindings write passes here, so this is the one place
    // where characters XML 1.0 cannot hold are left out (XMLCharsOnly).
    static void SetElementText(pugi::xml_node aElement, const QString& aValue);

protected:
    void Bind(pugi::xml_node aXMLNode, TDataBindingNode* aClonePropertiesFromNode);
    // The document, not counted again: valid while this object lives.
    IXMLDocument* XMLDoc() const { return FXMLDoc.get(); }

private:
    void BindRoot(const IPtr<IXMLDocument>& aXMLDoc, const char* aPrefix, const QString& aNameSpace,
                  const char* aName, TDataBindingOptions aOptions);
    int64_t ReadInteger(const char* aName, const QString* aLiteralDefault, int aBits);

    // The default values, set apart once one is set: most objects are made,
    // read and dropped with none, and then neither made nor copied.
    struct TDefaults {
        int64_t IntegerValue = 0;
        long double FloatValue = 0;
        bool BooleanValue = false;
        QString StringValue;
        TXSDGDay GDayValue;
        TXSDGMonth GMonthValue;
        TXSDGYear GYearValue;
    };
    TDefaults& Defaults()
    {
        if (!FDefaults)
            FDefaults = std::make_unique<TDefaults>();
        return *FDefaults;
    }

    pugi::xml_node FXMLNode;
    IPtr<IXMLDocument> FXMLDoc;
    TDataBindingOptions FOptions;
    std::unique_ptr<TDefaults> FDefaults;
};

class TCustomDataBindingNodeList : public TDataBindingNode, public virtual IDataBindingNodeList {
    HB_CLASS(TCustomDataBindingNodeList, TDataBindingNode)
public:
    TDataBindingNodeListEnumerator GetEnumerator() override;
    void LoopOverAllChildren(const TDataBindingItemProc& aItemProc) override;
    TDataBindingNodeArray ToArray() override;
    void AppendFromArray(const TDataBindingNodeArray& aItems) override;
    void Delete(const IPtr<IDataBindingNode>& aItem) override;
    void Delete(int aIndex) override;
    void Remove(const IPtr<IDataBindingNode>& aItem) override;
    void Remove(int aIndex) override;
    void DeleteAll() override;
    void RemoveAll() override;
    int Count() override;

    const std::string& ItemName() const { return FItemName; }
    const QString& ItemNameSpace() const { return FItemNameSpace; }
    const QStringList& ItemPrefixes() const { return FItemPrefixes; }

    // The operations the typed lists offer, untyped.
    IPtr<IDataBindingNode> DoAdd();
    IPtr<IDataBindingNode> DoInsert(const IPtr<IDataBindingNode>& aBefore);
    IPtr<IDataBindingNode> DoGetChild(int aIndex);
    bool DoGetNextChild(IPtr<IDataBindingNode>& ioChildEnum);
    bool DoGetPreviousChild(IPtr<IDataBindingNode>& ioChildEnum);

protected:
    // The typed lists make their items themselves (no look-up of the class,
    // no cast): the element of item aIndex (raises for one out of range),
    // and the item element after or before aItem's (the first or the last
    // for null; empty when there is none or aItem is not this list's).
    pugi::xml_node ItemElement(int aIndex);
    // A new item element appended, or inserted before aBefore's (appended
    // for null; raises when aBefore is not this list's child).
    pugi::xml_node AddItemElement();
    pugi::xml_node InsertItemElement(IDataBindingNode* aBefore);
    pugi::xml_node NextItemElement(IDataBindingNode* aItem);
    pugi::xml_node PreviousItemElement(IDataBindingNode* aItem);

    // The item test: is aNode an item of this list.
    virtual bool IsItem(pugi::xml_node aNode) = 0;
    // The test by the item name and prefixes alone: an element named
    // ItemName(), or "<prefix>:" and it, the prefix any when the list has no
    // item prefixes and one of them when it has.
    bool IsItemByName(pugi::xml_node aNode);
    // Set by a list whose IsItem is IsItemByName: the walks over the children
    // then test each in place, without a virtual call.
    bool FItemsByName = false;
    // A new object of the item class over an item element.
    virtual IPtr<IDataBindingNode> WrapItem(pugi::xml_node aNode) = 0;

    // Sets the item name and namespace; with a namespace, the prefixes the
    // document element declares for it become the item prefixes.
    void SetItemName(const char* aItemName, const QString& aItemNameSpace = QString());

private:
    void TakeOut(pugi::xml_node aElement);
    bool Item(pugi::xml_node aNode) { return FItemsByName ? IsItemByName(aNode) : IsItem(aNode); }
    // Whether the items are just the elements named ItemName(): told by name,
    // with no item prefixes, in a document with no prefixed element names.
    // Then the library finds them by name, in its own walk over the children.
    bool PlainItems();
    // The first plain item from aNode on (aNode included), and the next after aNode.
    pugi::xml_node PlainItemFrom(pugi::xml_node aNode);
    pugi::xml_node NextPlainItem(pugi::xml_node aNode) { return PlainItemFrom(aNode.next_sibling(FItemName.c_str())); }
    pugi::xml_node FirstPlainItem() { return PlainItemFrom(GetXMLNode().child(FItemName.c_str())); }

    std::string FItemName;
    QString FItemNameSpace;
    QStringList FItemPrefixes;
    // last item reached by index, and the count, with the tree generation
    // they were taken at
    uint64_t FPositionGeneration = 0;
    int FPositionIndex = -1;
    pugi::xml_node FPositionNode;
    uint64_t FCountGeneration = 0;
    int FCount = -1;
};

class TDataBindingNodeList : public TCustomDataBindingNodeList {
    HB_CLASS(TDataBindingNodeList, TCustomDataBindingNodeList)
public:
    // A new list T over aXMLNode whose items are its children named aItemName.
    template <class T, class I>
    static IPtr<I> TryCreate(pugi::xml_node aXMLNode, const char* aItemName, const QString& aItemNameSpace,
                             TDataBindingNode* aClonePropertiesFromNode)
    {
        if (IsNull(aXMLNode))
            return nullptr;
        T* obj = new T();
        IPtr<I> result = FirstReference<I>(obj);
        obj->BindList(aXMLNode, aClonePropertiesFromNode, aItemName, aItemNameSpace);
        return result;
    }

    // Bind, AfterConstruction, then SetItemName: what TryCreate does.
    void BindList(pugi::xml_node aXMLNode, TDataBindingNode* aClonePropertiesFromNode, const char* aItemName,
                  const QString& aItemNameSpace);

    TDataBindingNodeList() { FItemsByName = true; }

protected:
    bool IsItem(pugi::xml_node aNode) final { return IsItemByName(aNode); }
    IPtr<IDataBindingNode> WrapItem(pugi::xml_node aNode) override;
    // The class of the items (a TDataBindingNode descendant).
    virtual TClass ItemClass() = 0;

};

inline bool TCustomDataBindingNodeList::IsItemByName(pugi::xml_node aNode)
{
    // the name first: most nodes are other elements, and a text has none
    const char* name = aNode.name();
    const char* item = FItemName.c_str();
    // most items carry no prefix: settle those with one compare, and most
    // other names by their first byte
    if (FItemPrefixes.isEmpty() && name[0] == item[0] && std::strcmp(name, item) == 0)
        return aNode.type() == pugi::node_element;
    const char* colon = std::strchr(name, ':');
    if (!colon || colon[1] != item[0] || std::strcmp(colon + 1, item) != 0 || aNode.type() != pugi::node_element)
        return false;
    return FItemPrefixes.isEmpty() || FItemPrefixes.contains(QString::fromUtf8(name, colon - name));
}

template <class T, class I>
IPtr<I> TDataBindingNode::ViewList(const char* aItemName)
{
    return TDataBindingNodeList::TryCreate<T, I>(FXMLNode, aItemName, QString(), this);
}

// The typed interface of a node, or null.
template <class I>
IPtr<I> NodeAs(const IPtr<IDataBindingNode>& aNode)
{
    return IPtr<I>(aNode ? dynamic_cast<I*>(aNode.get()) : nullptr);
}

} // namespace XmlDom
