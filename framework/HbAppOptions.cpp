/*
 * Keeps the options repository: a tree whose group nodes hold child items and whose other nodes
 * hold an object or a stream. A node has an XML document, exchanged with a store, and a live
 * payload built from it by Prepare. Edits set flags; WriteToXML puts the payload into the
 * document, and Save passes changed documents to the store, children before their group. The
 * manager finds nodes by walking a path from the single root, while the registry edits the shared
 * list of kinds. HbAppOptionsInitialize has to run before the services are used, and
 * HbAppOptionsFinalize frees the tree.
 */
#include "framework/HbAppOptions.h"

#include "framework/HbAFObjRepoStdUtils.h"
#include "framework/HbClassLists.h"
#include "framework/HbObjRepoImportExport.h"
#include "framework/HbObjectFactory.h"
#include "framework/HbPackageManager.h"
#include "platform/di/Container.h"
#include "platform/db/SqlQuery.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Misc.h"

namespace {

// Owns the single root group. Kept apart from GlobalOptions so that HbAppOptionsFinalize can free
// the tree without creating one first.
std::unique_ptr<THbOptionsGroup>& RootHolder()
{
    static std::unique_ptr<THbOptionsGroup> root;
    return root;
}

// Owns the shared parameters. Null until GlobalOptionsParams is called; a node's constructor reads
// it here directly, so building a node does not create them.
std::unique_ptr<THbOptionsParams>& ParamsHolder()
{
    static std::unique_ptr<THbOptionsParams> params;
    return params;
}

// Finds the class by name and checks that it derives from base; a null base skips the check. A
// name of the wrong family thus raises when it is set or resolved, not later when an object of it
// is used.
TClass PersistentClassByName(const QString& name, TClass base)
{
    TClass cls = THbPackageManager::FindClass(name, true);
    if (base && !cls->InheritsFrom(base))
        throw EInvalidCast(QStringLiteral("Class %s is not inherited after: %s"), {cls->Name(), base->Name()});
    return cls;
}

// An element with an empty name does not count, so a document holding nothing but such an element
// is treated as empty.
bool HasRootElement(const pugi::xml_document& doc)
{
    for (pugi::xml_node c = doc.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && *c.name())
            return true;
    return false;
}

// First element of the document, passing over declarations and comments; a null node when there is
// none. Unlike HasRootElement it accepts an element without a name.
pugi::xml_node RootElement(const pugi::xml_document& doc)
{
    for (pugi::xml_node c = doc.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            return c;
    return pugi::xml_node();
}

} // namespace

// ---------------------------------------------------------------- THbCustomOptions

THbCustomOptions::THbCustomOptions()
{
    RemoveReferenceCount();
    // The default store class is taken only when the parameters already exist; otherwise the node
    // starts without store parameters.
    if (THbOptionsParams* p = ParamsHolder().get(); p && p->DefaultStoreClass())
        SetStoreParamsClass(p->DefaultStoreClass());
}

THbCustomOptions::~THbCustomOptions()
{
    // A derived destructor that frees the payload itself must set FOptionData to null, or it would
    // be freed a second time here.
    delete FOptionData;
    FOptionData = nullptr;
}

void THbCustomOptions::SetName(const QString& v)
{
    // An equal value returns early, so applying the same name again does not mark the node as
    // changed. The comparison is exact: a change of case alone counts as a change.
    if (FName == v)
        return;
    FName = v;
    Changed();
}

void THbCustomOptions::SetKind(const QString& v)
{
    if (FKind == v)
        return;
    FKind = v;
    Changed();
}

void THbCustomOptions::SetContextId(const QString& v)
{
    if (FContextId == v)
        return;
    FContextId = v;
    Changed();
}

void THbCustomOptions::SetChangedEnabled(bool v)
{
    FChangedEnabled = v;
    // Passed on because the store parameters report their own changes, which reach Changed through
    // OnChange.
    if (FStoreParams)
        FStoreParams->SetChangedEnabled(v);
}

// Replaces the store parameters with a new object of the class, or with none for null. Setting the
// same class keeps the present object and its values; a class of the wrong base raises before
// anything is dropped.
void THbCustomOptions::SetStoreParamsClass(TClass cls)
{
    if (cls == FStoreParamsClass)
        return;
    if (cls && !cls->InheritsFrom(TCustomHbOptionsStoreParams::StaticClass()))
        throw EInvalidCast(QStringLiteral("Class %s is not inherited after: %s"),
                           {cls->Name(), TCustomHbOptionsStoreParams::StaticClass()->Name()});
    FStoreParams.reset();
    FStoreParamsClass = cls;
    if (cls) {
        auto* p = static_cast<TCustomHbOptionsStoreParams*>(cls->Create());
        p->SetOwner(this);
        p->SetChangedEnabled(FChangedEnabled);
        // Hooked up after the owner and the change switch, so setting up the new object reports no
        // change to the node.
        p->OnChange = [this](TObject*) { Changed(); };
        FStoreParams.reset(p);
    }
}

void THbCustomOptions::SetStoreParamsClassName(const QString& v)
{
    SetStoreParamsClass(v.isEmpty() ? nullptr : PersistentClassByName(v, TCustomHbOptionsStoreParams::StaticClass()));
}

// Copies the values of v, which stays the caller's. Without parameters yet, an object of v's class
// is made first; an object already there keeps its own class. Null is ignored, so this setter
// cannot remove the parameters.
void THbCustomOptions::SetStoreParams(TCustomHbOptionsStoreParams* v)
{
    if (!v || v == FStoreParams.get())
        return;
    if (!FStoreParams)
        SetStoreParamsClass(v->ClassType());
    FStoreParams->Assign(v);
    Changed();
}

void THbCustomOptions::SetPrepared(bool v)
{
    FPrepared = v;
}

// Goes through SetPrepared, which the node types override to load their payload; for a prepared
// node the call costs one test.
void THbCustomOptions::Prepare()
{
    if (!FPrepared)
        SetPrepared(true);
}

THbOptionsItem* THbCustomOptions::OwnerItem() const
{
    return dynamic_cast<THbOptionsItem*>(Owner());
}

// The owner chain is node, item, collection, group. A root node has no item as its owner, even
// when a component owns it, and so has no parent.
THbOptionsGroup* THbCustomOptions::FindParent() const
{
    THbOptionsItem* item = OwnerItem();
    if (!item || !item->Collection())
        return nullptr;
    return dynamic_cast<THbOptionsGroup*>(item->Collection()->GetOwner());
}

// Built by recursion from the root: with a nameless root, item A holding B gives \A\B. The test
// for a final backslash keeps a parent path that ends in one from getting a second.
QString THbCustomOptions::FullPathName() const
{
    THbOptionsGroup* parent = FindParent();
    if (!parent)
        return FName;
    QString p = parent->FullPathName();
    if (!p.endsWith(u'\\'))
        p += u'\\';
    return p + FName;
}

// The node's own parameter name wins; without one the nearest ancestor that has a name decides,
// and an empty result means that none of them has.
QString THbCustomOptions::EffectiveParamsName() const
{
    if (FStoreParams && !FStoreParams->OwnParamsName().isEmpty())
        return FStoreParams->OwnParamsName();
    THbOptionsGroup* parent = FindParent();
    return parent ? parent->EffectiveParamsName() : QString();
}

QString THbCustomOptions::GetParentParamsName()
{
    THbOptionsGroup* parent = FindParent();
    return parent ? parent->EffectiveParamsName() : QString();
}

void THbCustomOptions::ParamsNamesList(TClass storeParamsClass, QStringList& list)
{
    GlobalOptionsParams()->StoreParams()->ParamsNamesList(storeParamsClass, list);
}

// Reports a change to the item that holds the node and marks the payload and document for writing.
// While the parent group is loading, setters called by deserialization must not count as edits. An
// unprepared node notifies its item but gets no flags.
void THbCustomOptions::Changed()
{
    if (!FChangedEnabled)
        return;
    THbOptionsGroup* parent = FindParent();
    if (parent && parent->Loading())
        return;
    if (THbOptionsItem* item = OwnerItem())
        item->NodeChanged();
    if (FPrepared)
        MarkChanged({oxpObjectChanged, oxpXMLChanged});
}

// The group's default store class goes before the shared one; when neither is set, the parameters
// made by the constructor stay.
void THbCustomOptions::AssignDefaults(THbOptionsGroup* parent)
{
    if (!parent)
        return;
    SetKind(parent->DefaultKind());
    TClass cls = parent->DefaultStoreParamsClass() ? parent->DefaultStoreParamsClass() : GlobalOptionsParams()->DefaultStoreClass();
    if (cls)
        SetStoreParamsClass(cls);
}

// The data class name comes from the group as well; an empty default clears both name and class.
void THbCustomOptionsObject::AssignDefaults(THbOptionsGroup* parent)
{
    THbCustomOptions::AssignDefaults(parent);
    if (parent)
        SetOptionDataClassName(parent->DefaultDataClassName());
}

// Without an ID nothing is removed from the store. It has to run before the item is destroyed,
// because the store is found through the node's parameters and its parents.
void THbCustomOptions::Deleting()
{
    if (FStoreParams && !FStoreParams->ID().isEmpty()) {
        THbObjectStore* store = StoreObject();
        store->Delete();
    }
}

// Works in two steps: an edited payload is first written to the document, which sets oxpXMLChanged
// when the content differs, and then a changed document goes to the store. The flag is cleared
// after StoreDocument returns, so a store that raises leaves the node marked.
void THbCustomOptions::Save()
{
    if (FXMLParams.Contains(oxpObjectChanged) && FPrepared)
        WriteToXMLDocument(nullptr, false);
    if (FXMLParams.Contains(oxpXMLChanged)) {
        StoreDocument();
        ClearFlags({oxpXMLChanged});
    }
}

// An unprepared node is skipped: it has no live payload that could differ from its document.
void THbCustomOptions::WriteToXML()
{
    if (FPrepared)
        WriteToXMLDocument(nullptr, false);
}

void THbCustomOptions::ClearStoreId()
{
    if (FStoreParams)
        FStoreParams->ClearId();
}

THbObjectStore* THbCustomOptions::StoreObject()
{
    return GlobalOptionsParams()->StoreObject(this);
}

// Reads the document once; oxpLoaded stops later calls. Without store parameters nothing is read
// and the flag stays unset, so a call made after parameters have been set still loads.
void THbCustomOptions::LoadDocument()
{
    if (FXMLParams.Contains(oxpLoaded) || !FStoreParams)
        return;
    THbObjectStore* store = StoreObject();
    store->Load();
    // A document without a usable root is emptied, so that later code meets either a payload or
    // nothing.
    if (!HasRootElement(FXML))
        FXML.reset();
    MarkChanged({oxpLoaded});
}

void THbCustomOptions::StoreDocument()
{
    if (!FStoreParams)
        return;
    THbObjectStore* store = StoreObject();
    store->Save();
}

// Writes the object under the existing root element, whatever its name; only a document without a
// root gets a new one, named DynamiContent.
void THbCustomOptions::EnvelopeWrite(TObject* object, THbOptionsXMLParams& flags)
{
    (void)flags;
    pugi::xml_node root = RootElement(FXML);
    if (!root) {
        FXML.reset();
        root = FXML.append_child("DynamiContent");
    }
    THbXMLSerializer::ObjectSerialize(object, root, {soAllowCreate});
}

// The fields and the document are set directly, so the setters' change reports do not run for
// them. The class of the store parameters is set before their values, because the target needs an
// object to assign into.
void THbCustomOptions::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbCustomOptions*>(dest)) {
        d->FContextId = FContextId;
        d->FDescription = FDescription;
        d->FKind = FKind;
        d->FName = FName;
        d->FXML.reset(FXML);
        d->SetStoreParamsClass(FStoreParamsClass);
        if (FStoreParams && d->FStoreParams)
            d->FStoreParams->Assign(FStoreParams.get());
        return;
    }
    THbOwnedInterfacedPersistent::AssignTo(dest);
}

// ---------------------------------------------------------------- object nodes

void THbCustomOptionsObject::SetOptionDataClass(TClass cls)
{
    if (cls == FOptionDataClass)
        return;
    FOptionDataClass = cls;
    // A prepared node drops its object and reads the document again as the new class; edits not
    // yet written to the document go with the old object.
    if (FPrepared) {
        FreeData();
        PrepareData();
    }
}

// A name set explicitly goes first, then the class of the live object, then the resolved class, so
// the name is known even before the class has been looked up.
QString THbCustomOptionsObject::OptionDataClassName() const
{
    if (!FOptionDataClassName.isEmpty())
        return FOptionDataClassName;
    if (FOptionData)
        return FOptionData->ClassName();
    return FOptionDataClass ? FOptionDataClass->Name() : QString();
}

// An empty kind means the node's own. The pointer leads into the shared kinds list and holds only
// while that kind stays registered; null when the kind is unknown.
const TStringList* THbCustomOptionsObject::OptionDataClassNames(const QString& kind) const
{
    int i = OptionsKinds().IndexOfKind(kind.isEmpty() ? Kind() : kind);
    return i < 0 ? nullptr : &OptionsKinds().Items(i)->ClassNames;
}

// Changing the name on a prepared node resolves it at once and rebuilds the payload. Otherwise the
// old class is just cleared, and PrepareData looks the new one up on first use. An empty name
// clears name and class but leaves a live object in place.
void THbCustomOptionsObject::SetOptionDataClassName(const QString& v)
{
    if (v.isEmpty()) {
        FOptionDataClassName.clear();
        FOptionDataClass = nullptr;
        return;
    }
    if (SameText(v, FOptionDataClassName))
        return;
    FOptionDataClassName = v;
    if (FPrepared)
        ResolveDataClass();
    else
        FOptionDataClass = nullptr;
}

void THbCustomOptionsObject::ResolveDataClass()
{
    if (!FOptionDataClassName.isEmpty())
        SetOptionDataClass(PersistentClassByName(FOptionDataClassName, TPersistent::StaticClass()));
}

void THbCustomOptionsObject::FreeData()
{
    delete FOptionData;
    FOptionData = nullptr;
}

// The flag is set after PrepareData, so a load that raises leaves the node unprepared and the next
// call tries again. Turning it off frees the payload, which a later Prepare rebuilds from the
// document.
void THbCustomOptionsObject::SetPrepared(bool v)
{
    if (v == FPrepared)
        return;
    if (v) {
        PrepareData();
        FPrepared = true;
    } else {
        FreeData();
        FPrepared = false;
    }
}

// The deserializer takes the pointer by reference and can create the object, so the result is
// stored back.
void THbCustomOptionsObject::ReadFromXML()
{
    TObject* data = FOptionData;
    THbXMLSerializer::ObjectDeserialize(data, XML(), this, FOptionDataClass);
    FOptionData = data;
}

// The document is first read with no object present, so its content can decide what is created.
// When that yields nothing, an object of the data class is made and then filled if the root has
// children; with an empty document it keeps its initial state.
void THbCustomOptionsObject::PrepareData()
{
    LoadDocument();
    if (!FOptionDataClassName.isEmpty() && !FOptionDataClass)
        FOptionDataClass = PersistentClassByName(FOptionDataClassName, TPersistent::StaticClass());
    if (!FOptionData)
        ReadFromXML();
    if (!FOptionData && FOptionDataClass) {
        FOptionData = THbPackageManager::CreateObject(FOptionDataClass, this, false);
        if (pugi::xml_node root = RootElement(XML()); root && root.first_child())
            ReadFromXML();
    }
}

// Writes the node's own payload or the given object into the document. With takeOwnership the
// object becomes the payload and the caller must not free it. Without it the caller keeps the
// object, and a different payload held so far is freed, so that the next Prepare rebuilds it from
// what was written. With neither an object nor a payload nothing happens.
THbOptionsXMLParams THbCustomOptionsObject::WriteToXMLDocument(TObject* object, bool takeOwnership)
{
    THbOptionsXMLParams flags;
    if (!object && !FOptionData)
        return flags;
    // The checksum before and after the write tells whether the content changed, so serializing an
    // equal object causes no store access by itself.
    const uint32_t before = THbXMLSerializer::CRC32(XML());
    if (!object || object == FOptionData) {
        EnvelopeWrite(FOptionData, flags);
    } else if (FOptionData) {
        EnvelopeWrite(object, flags);
        FreeData();
        if (takeOwnership) {
            FOptionData = object;
            FOptionDataClass = object->ClassType();
            FOptionDataClassName.clear();
            MarkChanged({oxpLoaded});
        } else {
            FPrepared = false;
        }
    } else {
        EnvelopeWrite(object, flags);
        if (takeOwnership) {
            FOptionData = object;
            FOptionDataClass = object->ClassType();
            FPrepared = true;
        } else {
            // the next preparation reads the payload from the document
            FPrepared = false;
        }
    }
    const uint32_t after = THbXMLSerializer::CRC32(XML());
    // Equal checksums on a loaded document mean that there is nothing new for the store; a
    // document that was not loaded is marked in either case.
    if (after == before && XMLParams().Contains(oxpLoaded))
        return XMLParams();
    ClearFlags({oxpObjectChanged});
    MarkChanged({oxpXMLChanged});
    return XMLParams();
}

void THbCustomOptionsObject::AssignTo(TPersistent* dest) const
{
    THbCustomOptions::AssignTo(dest);
    // A copy gets a class name even when the source had only a class, because the name is what
    // PrepareData resolves the class from.
    if (auto* d = dynamic_cast<THbCustomOptionsObject*>(dest))
        d->FOptionDataClassName = FOptionDataClassName.isEmpty() && FOptionDataClass ? FOptionDataClass->Name()
                                                                                      : FOptionDataClassName;
}

// ---------------------------------------------------------------- groups

THbOptionsGroup::THbOptionsGroup()
{
    // The child collection is the group's payload from the start, so children can be added before
    // anything is loaded.
    FOptionData = new THbOptionsCollection(this);
}

// Frees the children while this object is still a group, then clears the pointer that the base
// destructor also deletes.
THbOptionsGroup::~THbOptionsGroup()
{
    delete FOptionData;
    FOptionData = nullptr;
}

THbOptionsCollection* THbOptionsGroup::Group() const
{
    return static_cast<THbOptionsCollection*>(FOptionData);
}

void THbOptionsGroup::SetDefaultStoreParamsClassName(const QString& v)
{
    FDefaultStoreParamsClass = v.isEmpty() ? nullptr : PersistentClassByName(v, TCustomHbOptionsStoreParams::StaticClass());
}

// Decides whether a default is written: only when it differs from the parent's. A new child copies
// the parent's defaults in AssignDefaults, so an equal value can be left out. The root has no
// parent and gives false. which is 0 for the data class name, 1 for the kind and 2 for the store
// class.
bool THbOptionsGroup::DefaultStored(int which) const
{
    THbOptionsGroup* parent = FindParent();
    if (!parent)
        return false;
    switch (which) {
    case 0: return parent->FDefaultDataClassName != FDefaultDataClassName;
    case 1: return parent->FDefaultKind != FDefaultKind;
    default: return parent->FDefaultStoreParamsClass != FDefaultStoreParamsClass;
    }
}

void THbOptionsGroup::SetPrepared(bool v)
{
    // the child list stays: freeing it would drop unsaved children
    if (v && !FPrepared) {
        PrepareData();
        FPrepared = true;
    }
}

// Fills the existing collection from the document; without a usable root the list stays as it is.
// FLoading must go down again on an exception too, or Changed and Update would go on ignoring
// edits made after the failed load.
void THbOptionsGroup::PrepareData()
{
    LoadDocument();
    if (!HasRootElement(XML()))
        return;
    ++FLoading;
    try {
        TObject* data = FOptionData;
        THbXMLSerializer::ObjectDeserialize(data, XML(), this, THbOptionsCollection::StaticClass());
    } catch (...) {
        --FLoading;
        throw;
    }
    --FLoading;
}

THbOptionsXMLParams THbOptionsGroup::WriteToXMLDocument(TObject* object, bool)
{
    // a group's payload is always its own child list
    (void)object;
    return THbCustomOptionsObject::WriteToXMLDocument(nullptr, false);
}

// Calls the base version that does not touch the data class: a group's payload is its child
// collection, so the default data class name is handed on for the children but not applied to the
// group itself.
void THbOptionsGroup::AssignDefaults(THbOptionsGroup* parent)
{
    THbCustomOptions::AssignDefaults(parent);
    if (!parent)
        return;
    FDefaultKind = parent->FDefaultKind;
    FDefaultDataClassName = parent->FDefaultDataClassName;
    FDefaultStoreParamsClass = parent->FDefaultStoreParamsClass;
}

// Prepared first, because the children of an unloaded group are unknown and their stored records
// would stay behind. Items are removed from the end, so the indexes still to be visited stay
// valid.
void THbOptionsGroup::Deleting()
{
    Prepare();
    THbOptionsCollection* g = Group();
    for (int i = g->Count() - 1; i >= 0; --i)
        g->DeleteItem(i);
    THbCustomOptions::Deleting();
}

// Children go first: when saving a child changes its store parameters, which are published with
// the child, the change still gets into this group's document.
void THbOptionsGroup::Save()
{
    Group()->Save();
    THbCustomOptions::Save();
}

// Covers the prepared part of the whole subtree, not just this group.
void THbOptionsGroup::WriteToXML()
{
    Group()->WriteToXML();
    THbCustomOptions::WriteToXML();
}

void THbOptionsGroup::AssignTo(TPersistent* dest) const
{
    THbCustomOptionsObject::AssignTo(dest);
    if (auto* d = dynamic_cast<THbOptionsGroup*>(dest)) {
        d->FDefaultKind = FDefaultKind;
        d->FDefaultDataClassName = FDefaultDataClassName;
        d->FDefaultStoreParamsClass = FDefaultStoreParamsClass;
    }
}

// ---------------------------------------------------------------- stream nodes

THbCustomObjRepoStream::THbCustomObjRepoStream() = default;

THbCustomObjRepoStream::~THbCustomObjRepoStream()
{
    FOptionData = nullptr;  // the stream is freed here, not by the base
}

// FOptionData merely points at the stream that FStream owns, so the two must change together.
// Passing null releases the stream.
void THbCustomObjRepoStream::SetStream(std::unique_ptr<THbObjRepoStreamData> stream)
{
    FOptionData = stream.get();
    FStream = std::move(stream);
}

// A prepared node has a stream even when its document is empty. Turning it off frees the stream
// together with anything written to it but not yet to the document.
void THbCustomObjRepoStream::SetPrepared(bool v)
{
    if (v == FPrepared)
        return;
    if (v) {
        LoadDocument();
        if (!FStream)
            SetStream(std::make_unique<THbObjRepoStreamData>());
        ReadFromXML();
        FPrepared = true;
    } else {
        SetStream(nullptr);
        FPrepared = false;
    }
}

// Without a named root the stream keeps its content. Otherwise it is refilled and rewound, so a
// reader starts at byte 0.
void THbCustomObjRepoStream::ReadFromXML()
{
    pugi::xml_node root = RootElement(XML());
    if (!root || !*root.name())
        return;
    FStream->Clear();
    THbXMLSerializer::StreamDeserialize(*FStream, root);
    FStream->SetPosition(0);
}

// Null writes the node's own stream. Another stream is copied from its current position to its
// end: with size 100 and position 40, 60 bytes are taken. The caller keeps that stream, since the
// node holds a copy of the bytes.
THbOptionsXMLParams THbCustomObjRepoStream::WriteStreamToXMLDocument(TStream* stream)
{
    const uint32_t before = THbXMLSerializer::CRC32(XML());
    if (!FStream) {
        SetStream(std::make_unique<THbObjRepoStreamData>());
        FPrepared = true;
    }
    if (stream && stream != FStream.get()) {
        FStream->Clear();
        int64_t left = stream->Size() - stream->Position();
        if (left > 0)
            FStream->WriteBytes(stream->ReadBytes(left));
    }
    // Rewound before serialization and again after it, so that the content is written from its
    // beginning and the next reader starts there too.
    FStream->SetPosition(0);
    pugi::xml_node root = RootElement(XML());
    if (!root) {
        XML().reset();
        root = XML().append_child("DynamicData");
    }
    THbXMLSerializer::StreamSerialize(*FStream, root);
    FStream->SetPosition(0);
    const uint32_t after = THbXMLSerializer::CRC32(XML());
    if (after != before || !XMLParams().Contains(oxpLoaded)) {
        ClearFlags({oxpObjectChanged});
        MarkChanged({oxpXMLChanged});
    }
    return XMLParams();
}

THbOptionsXMLParams THbCustomObjRepoStream::WriteToXMLDocument(TObject*, bool)
{
    // Without a stream the document is left alone; going on would create an empty stream and write
    // that over the content.
    if (!FStream)
        return XMLParams();
    return WriteStreamToXMLDocument(nullptr);
}

// ---------------------------------------------------------------- items and collection

THbOptionsItem::~THbOptionsItem()
{
    delete FOption;
}

// Replaces the node with a new one of the class, so the old node and its payload are lost; null
// leaves the item empty. The same class keeps the node. The class is checked before the old node
// is deleted, so a wrong one changes nothing.
void THbOptionsItem::SetOptionClass(TClass cls)
{
    if (cls == OptionClass())
        return;
    if (cls && !cls->InheritsFrom(THbCustomOptions::StaticClass()))
        throw EInvalidCast(QStringLiteral("Class %s is not inherited after: %s"),
                           {cls->Name(), THbCustomOptions::StaticClass()->Name()});
    delete FOption;
    FOption = nullptr;
    if (cls) {
        auto* node = static_cast<THbCustomOptions*>(cls->Create());
        // The owner comes before the defaults: their setters call Changed, which needs the owner
        // chain to see that the parent group is loading.
        node->SetOwner(this);
        THbOptionsGroup* parent = Collection() ? dynamic_cast<THbOptionsGroup*>(Collection()->GetOwner()) : nullptr;
        node->AssignDefaults(parent);
        FOption = node;
    }
    Changed(false);
}

void THbOptionsItem::SetOptionClassName(const QString& v)
{
    SetOptionClass(v.isEmpty() ? nullptr : PersistentClassByName(v, THbCustomOptions::StaticClass()));
}

// Copies v into a node of the same class, and v stays the caller's; null empties the item.
void THbOptionsItem::SetOption(THbCustomOptions* v)
{
    if (v == FOption)
        return;
    SetOptionClass(v ? v->ClassType() : nullptr);
    if (v)
        FOption->Assign(v);
}

// Takes over the node itself and frees the previous one. Unlike SetOption it copies nothing and
// applies no defaults of the parent group.
void THbOptionsItem::AdoptOption(THbCustomOptions* node)
{
    delete FOption;
    FOption = node;
    if (node)
        node->SetOwner(this);
    Changed(false);
}

QString THbOptionsItem::Description() const
{
    if (!FOption)
        return QString();
    return FOption->Description().isEmpty() ? FOption->Name() : FOption->Description();
}

QString THbOptionsItem::DisplayName() const
{
    return FOption ? FOption->GetDisplayName() : QStringLiteral("<Kontener>: ") + TCollectionItem::DisplayName();
}

void THbOptionsItem::OptionDelete()
{
    if (FOption)
        FOption->Deleting();
}

void THbOptionsItem::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbOptionsItem*>(dest)) {
        d->SetOptionClass(OptionClass());
        if (FOption)
            d->FOption->Assign(FOption);
        return;
    }
    TCollectionItem::AssignTo(dest);
}

// Compares without regard to case and passes over items without a node, so an item returned here
// has one. With equal names the first wins.
THbOptionsItem* THbOptionsCollection::FindByName(const QString& name) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Option() && SameText(Items(i)->Option()->Name(), name))
            return Items(i);
    return nullptr;
}

// The node removes its stored record while it still exists; then the item is destroyed. Update
// marks the group, so that its document is written again without the child.
void THbOptionsCollection::DeleteItem(int index)
{
    Items(index)->OptionDelete();
    Delete(index);
    Update(nullptr);
}

void THbOptionsCollection::Save()
{
    for (int i = 0; i < Count(); ++i)
        if (THbCustomOptions* o = Items(i)->Option())
            o->Save();
}

void THbOptionsCollection::WriteToXML()
{
    for (int i = 0; i < Count(); ++i)
        if (THbCustomOptions* o = Items(i)->Option())
            o->WriteToXML();
}

// Sets just the object flag: whether the document really differs is found out when the group is
// written. While the group loads, or with its change reports switched off, the flags stay as they
// are.
void THbOptionsCollection::Update(TCollectionItem* item)
{
    TOwnedCollection::Update(item);
    auto* group = dynamic_cast<THbOptionsGroup*>(GetOwner());
    if (group && !group->Loading() && group->ChangedEnabled())
        group->SetXMLParams(group->XMLParams() + THbOptionsXMLParams{oxpObjectChanged});
}

// ---------------------------------------------------------------- parameters

THbOptionsParams::THbOptionsParams() : FStoreParams(std::make_unique<THbObjectStoreParamsCollection>(this)) {}
THbOptionsParams::~THbOptionsParams() = default;

void THbOptionsParams::SetDefaultStoreClassName(const QString& v)
{
    FDefaultStoreClass = v.isEmpty() ? nullptr : PersistentClassByName(v, TCustomHbOptionsStoreParams::StaticClass());
}

// Finds the store for a node: the node's own parameters give the class, while the name may come
// from an ancestor. Raises when the node has no parameters or no entry matches class and name.
THbObjectStore* THbOptionsParams::StoreObject(THbCustomOptions* node)
{
    TCustomHbOptionsStoreParams* own = node->StoreParams();
    TClass cls = own ? own->StoreObjectParamsClass() : nullptr;
    THbStoreObjectParams* sp = cls ? FStoreParams->FindParams(cls, node->EffectiveParamsName()) : nullptr;
    if (!sp)
        throw EAppOptionsException(QStringLiteral("Brak parametrów magazynu obiektów dla elementu: %s"), {node->FullPathName()});
    THbObjectStore* store = sp->StoreObject();
    // The store is pointed at this node's parameters and document, so use it at once: a later call
    // may point the same store at a different node.
    store->ObjectParams = own;
    store->XML = &node->XML();
    return store;
}

void THbOptionsParams::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbOptionsParams*>(dest)) {
        d->FConfigHierarchy.Assign(FConfigHierarchy);
        // Cleared first, so the target's entries are replaced and not added to.
        d->FStoreParams->Clear();
        for (int i = 0; i < FStoreParams->Count(); ++i)
            d->FStoreParams->Add()->Assign(FStoreParams->GetItems(i));
        d->FDefaultStoreClass = FDefaultStoreClass;
        return;
    }
    THbOwnedPersistent::AssignTo(dest);
}

// Created on first use; a call made after HbAppOptionsFinalize would create a new set.
THbOptionsParams* GlobalOptionsParams()
{
    auto& p = ParamsHolder();
    if (!p)
        p = std::make_unique<THbOptionsParams>();
    return p.get();
}

THbOptionsGroup* GlobalOptions()
{
    auto& r = RootHolder();
    if (!r) {
        // The parameters must exist before the root, whose constructor takes its default store
        // class from them.
        GlobalOptionsParams();
        r = std::make_unique<THbOptionsGroup>();
    }
    return r.get();
}

// ---------------------------------------------------------------- path walk

bool HbOptionsWalkPath(const QString& path, THbOptionsItem*& item, QString& message)
{
    item = nullptr;
    if (path.isEmpty())
        throw EArgumentException(QStringLiteral("Pusta ścieżka elementu repozytorium."));
    THbOptionsGroup* group = GlobalOptions();
    group->Prepare();
    QStringList parts = path.split(u'\\');
    // \A\B and A\B give the same parts, so the leading backslash is optional.
    if (!parts.isEmpty() && parts.first().isEmpty())
        parts.removeFirst();
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (part.isEmpty() && i == parts.size() - 1)
            break;  // a trailing delimiter: the last one found must be a group (checked below)
        THbOptionsItem* found = group->Group()->FindByName(part);
        if (!found) {
            message = Format(QStringLiteral("Dla ścieżki: %s nie znaleziono elementu drzewa o nazwie: %s"), {path, part});
            item = nullptr;
            return false;
        }
        // Loads the node before the next turn looks among its children; a group not yet loaded
        // would seem empty. A walk therefore prepares the nodes it passes.
        found->Option()->Prepare();
        item = found;
        const bool more = i + 1 < parts.size();
        if (more) {
            auto* g = dynamic_cast<THbOptionsGroup*>(found->Option());
            if (!g)
                throw EAppOptionsException(QStringLiteral("Dla ścieżki: %s znaleziony element: %s nie jest grupą."), {path, part});
            group = g;
        }
    }
    return true;
}

namespace {

// HbOptionsLookup without the raise for a path that is not there (false,
// with the message it would raise): a question whether a path exists is
// asked often, and an exception costs more than the walk.
bool HbOptionsTryLookup(const QString& id, int maxLevelIndex, bool* isRoot, THbOptionsItem*& item, QString& message)
{
    // Without the level macro the id is walked as it stands. With it, the levels are tried from
    // the start index down to 0 and the first path found wins; on failure the message is that of
    // level 0. isRoot is set only on success.
    item = nullptr;
    auto walk = [&](const QString& p) {
        bool ok = HbOptionsWalkPath(p, item, message);
        if (ok && isRoot)
            *isRoot = item == nullptr;
        return ok;
    };
    if (!id.contains(HbConfigLevelMacro, Qt::CaseInsensitive))
        return walk(id);
    TStringList& levels = GlobalOptionsParams()->ConfigHierarchy();
    if (levels.Count() == 0)
        throw EObjRepoHierachyNotDefined(QStringLiteral("Brak hierarchii gałęzi repozytorium obiektów."));
    // With three levels, -1 or 7 starts at index 2, while 1 tries index 1 and then 0.
    int start = maxLevelIndex < 0 || maxLevelIndex >= levels.Count() ? levels.Count() - 1 : maxLevelIndex;
    for (int i = start; i >= 0; --i) {
        QString p = StringReplace(id, HbConfigLevelMacro, levels[i], rfReplaceAll | rfIgnoreCase);
        if (walk(p))
            return true;
    }
    return false;
}

}  // namespace

// Raising form of HbOptionsTryLookup. A null result means the root and not a failure, so callers
// have to test isRoot before they use the item.
THbOptionsItem* HbOptionsLookup(const QString& id, int maxLevelIndex, bool* isRoot)
{
    THbOptionsItem* item = nullptr;
    QString message;
    if (!HbOptionsTryLookup(id, maxLevelIndex, isRoot, item, message))
        throw EAppOptionsNotFound(message);
    return item;
}

// Builds the path for one level without looking whether it exists. level counts back from the last
// entry, unlike maxLevelIndex: with three levels 0 gives index 2, 2 gives index 0 and 3 raises. A
// negative value means the last entry.
QString HbOptionsLevelPath(const QString& id, int level)
{
    TStringList& levels = GlobalOptionsParams()->ConfigHierarchy();
    if (!id.contains(HbConfigLevelMacro, Qt::CaseInsensitive))
        return id;
    if (levels.Count() == 0)
        throw EObjRepoHierachyNotDefined(QStringLiteral("Brak hierarchii gałęzi repozytorium obiektów."));
    int index = level < 0 ? levels.Count() - 1 : levels.Count() - 1 - level;
    if (index < 0 || index >= levels.Count())
        throw EAppOptionsException(QStringLiteral("Nieprawidłowy poziom konfiguracji: %d"), {level});
    return StringReplace(id, HbConfigLevelMacro, levels[index], rfReplaceAll | rfIgnoreCase);
}

// The level name is put in as given, without checking it against the hierarchy.
QString HbOptionsLevelPath(const QString& id, const QString& levelName)
{
    return StringReplace(id, HbConfigLevelMacro, levelName, rfReplaceAll | rfIgnoreCase);
}

// ---------------------------------------------------------------- kinds

int THbOptionsKindsList::IndexOfKind(const QString& kind) const
{
    for (int i = 0; i < Count(); ++i)
        if (SameText(FItems[size_t(i)]->Kind, kind))
            return i;
    return -1;
}

// Does not look for an equal kind; RegisterKind does that before it calls. The list owns the
// entry, and the pointer holds until the kind is deleted.
THbOptionsKind* THbOptionsKindsList::Add(const QString& kind)
{
    auto k = std::make_unique<THbOptionsKind>();
    k->Kind = kind;
    FItems.push_back(std::move(k));
    return FItems.back().get();
}

THbOptionsKindsList& OptionsKinds()
{
    static THbOptionsKindsList kinds;
    return kinds;
}

// Registering a kind again replaces its description and keeps the classes already listed under it.
void THbApplicationOptionsRegistry::RegisterKind(const QString& kind, const QString& description)
{
    int i = OptionsKinds().IndexOfKind(kind);
    THbOptionsKind* k = i >= 0 ? OptionsKinds().Items(i) : OptionsKinds().Add(kind);
    k->Description = description;
}

void THbApplicationOptionsRegistry::UnregisterKind(const QString& kind)
{
    int i = OptionsKinds().IndexOfKind(kind);
    if (i >= 0)
        OptionsKinds().Delete(i);
}

// A class is kept as a plain name, or as name=caption when it has a caption. Registering it again
// with a new caption changes the pair already there.
void THbApplicationOptionsRegistry::RegisterKindClass(const QString& kind, const QString& className, const QString& caption)
{
    int i = OptionsKinds().IndexOfKind(kind);
    if (i < 0)
        throw Exception(QStringLiteral("Nie znaleziono typu o nazwie: %s"), {kind});
    TStringList& names = OptionsKinds().Items(i)->ClassNames;
    if (caption.isEmpty()) {
        names.Add(className);
        return;
    }
    int k = names.IndexOfName(className);
    if (k >= 0)
        names.SetValueFromIndex(k, caption);
    else
        names.Add(className + u'=' + caption);
}

void THbApplicationOptionsRegistry::RegisterKindClass(const QString& kind, TClass cls, const QString& caption)
{
    QString name = THbPackageManager::ClassToClassName(cls);
    // When ClassToClassName gives something other than the plain class name, the plain name
    // becomes the caption unless one was passed.
    QString c = caption.isEmpty() && name != cls->Name() ? cls->Name() : caption;
    RegisterKindClass(kind, name, c);
}

// Entries with a caption are looked for by their name part; only when none was found are plain
// entries compared as a whole. Both loops run backwards because a deletion shifts the entries
// after it. An unknown kind is ignored.
void THbApplicationOptionsRegistry::UnregisterKindClass(const QString& kind, const QString& className)
{
    int i = OptionsKinds().IndexOfKind(kind);
    if (i < 0)
        return;
    TStringList& names = OptionsKinds().Items(i)->ClassNames;
    bool removed = false;
    for (int k = names.Count() - 1; k >= 0; --k)
        if (SameText(names.Names(k), className)) {
            names.Delete(k);
            removed = true;
        }
    if (!removed)
        for (int k = names.Count() - 1; k >= 0; --k)
            if (SameText(names[k], className))
                names.Delete(k);
}

void THbApplicationOptionsRegistry::UnregisterKindClass(const QString& kind, TClass cls)
{
    UnregisterKindClass(kind, THbPackageManager::ClassToClassName(cls));
}

// Removes the class under all registered kinds; the kinds themselves stay.
void THbApplicationOptionsRegistry::UnRegisterKindClass(const QString& className)
{
    for (int i = 0; i < OptionsKinds().Count(); ++i)
        UnregisterKindClass(OptionsKinds().Items(i)->Kind, className);
}

void THbApplicationOptionsRegistry::UnRegisterKindClass(TClass cls)
{
    UnRegisterKindClass(THbPackageManager::ClassToClassName(cls));
}

// ---------------------------------------------------------------- repository

THbOptionsGroup* THbObjectRepositoryManager::GetOptionsRoot()
{
    THbOptionsGroup* r = GlobalOptions();
    r->Prepare();
    return r;
}

// Turns the null item that stands for the root into the root group, so callers get a node or an
// exception.
THbCustomOptions* THbObjectRepositoryManager::NodeOf(const QString& id)
{
    bool isRoot = false;
    THbOptionsItem* item = HbOptionsLookup(id, -1, &isRoot);
    return isRoot ? GetOptionsRoot() : item->Option();
}

// A missing path is accepted silently, while the root is refused whichever way the id leads to it.
// With the level macro just the first level found loses the element.
void THbObjectRepositoryManager::DeleteElement(const QString& id)
{
    if (id.isEmpty())
        throw EAppOptionsException(QStringLiteral("Podano pusty identyfikator elementu repozytorium."));
    if (id == QLatin1String("\\"))
        throw EAppOptionsException(QStringLiteral("Element root nie może zostać usunięty z repozytorium."));
    THbOptionsItem* item = nullptr;
    try {
        bool isRoot = false;
        item = HbOptionsLookup(id, -1, &isRoot);
        if (isRoot)
            throw EAppOptionsException(QStringLiteral("Element root nie może zostać usunięty z repozytorium."));
    } catch (const EAppOptionsNotFound&) {
        return;
    }
    auto* coll = static_cast<THbOptionsCollection*>(item->Collection());
    coll->DeleteItem(item->Index());
}

// Only EAppOptionsNotFound turns into null; a path that runs through a node that is not a group
// still raises.
TObject* THbObjectRepositoryManager::FindObject(const QString& id)
{
    try {
        return GetObject(id);
    } catch (const EAppOptionsNotFound&) {
        return nullptr;
    }
}

TObject* THbObjectRepositoryManager::FindObjectClone(const QString& id)
{
    try {
        return GetObjectClone(id);
    } catch (const EAppOptionsNotFound&) {
        return nullptr;
    }
}

TMemoryStream* THbObjectRepositoryManager::FindStreamClone(const QString& id)
{
    try {
        return GetStreamClone(id);
    } catch (const EAppOptionsNotFound&) {
        return nullptr;
    }
}

bool THbObjectRepositoryManager::FindInterface(const QString& id, const TGUID& iid, IPtr<IInterface>& intf)
{
    TObject* o = FindObject(id);
    auto* i = dynamic_cast<IInterface*>(o);
    void* p = nullptr;
    if (!i || i->QueryInterface(iid, &p) != S_OK || !p)
        return false;
    // p points at the asked interface, which need not be where the object's
    // IInterface is: the reference QueryInterface counted is handed out as i.
    intf = IPtr<IInterface>::Adopt(i);
    return true;
}

// Until the interface is confirmed the copy belongs to the unique_ptr, so an object without the
// interface is freed on return.
bool THbObjectRepositoryManager::FindInterfaceClone(const QString& id, const TGUID& iid, IPtr<IInterface>& intf)
{
    std::unique_ptr<TObject> o(FindObjectClone(id));
    auto* i = dynamic_cast<IInterface*>(o.get());
    void* p = nullptr;
    if (!i || i->QueryInterface(iid, &p) != S_OK || !p)
        return false;
    o.release();  // the reference owns it now
    intf = IPtr<IInterface>::Adopt(i);  // as in FindInterface
    return true;
}

void THbObjectRepositoryManager::GetInterface(const QString& id, const TGUID& iid, IPtr<IInterface>& intf)
{
    // Called for its exception: a missing path raises here, so a false result below means that the
    // object does not offer the interface.
    GetObject(id);
    if (!FindInterface(id, iid, intf))
        throw EAppOptionsException(QStringLiteral("Obiekt od identyfikatorze: %s nie obsługuje interfejsu: %s"),
                                   {id, GUIDToString(iid)});
}

void THbObjectRepositoryManager::GetInterfaceClone(const QString& id, const TGUID& iid, IPtr<IInterface>& intf)
{
    // Raises for a missing path before a copy is made.
    GetObject(id);
    if (!FindInterfaceClone(id, iid, intf))
        throw EAppOptionsException(QStringLiteral("Obiekt od identyfikatorze: %s nie obsługuje interfejsu: %s"),
                                   {id, GUIDToString(iid)});
}

TPersistent* THbObjectRepositoryManager::GetContainer(const QString& id, int maxLevelIndex)
{
    bool isRoot = false;
    THbOptionsItem* item = HbOptionsLookup(id, maxLevelIndex, &isRoot);
    if (isRoot)
        return GetOptionsRoot();
    return item->Option();
}

TObject* THbObjectRepositoryManager::GetObject(const QString& id)
{
    THbCustomOptions* n = NodeOf(id);
    n->Prepare();
    return n->ObjectReference();
}

TObject* THbObjectRepositoryManager::GetObject(const QString& id, TClass cls)
{
    TObject* o = GetObject(id);
    // A null object passes the test and is returned as it is; a null cls accepts any class.
    if (o && cls && !o->InheritsFrom(cls))
        throw EAppOptionsException(QStringLiteral("Obiekt o identyfikatorze: %s jest typu: %s niezgodnego z typem: %s"),
                                   {id, o->ClassName(), cls->Name()});
    return o;
}

// The copy is read from the document and not from the live object, so edits show in it only after
// OptionsChanged or Save has written them. A node that is not a THbCustomOptionsObject gives null.
TObject* THbObjectRepositoryManager::GetObjectClone(const QString& id)
{
    THbCustomOptions* n = NodeOf(id);
    n->Prepare();
    auto* obj = dynamic_cast<THbCustomOptionsObject*>(n);
    if (!obj)
        return nullptr;
    TObject* copy = nullptr;
    THbXMLSerializer::ObjectDeserialize(copy, n->XML(), nullptr, obj->OptionDataClass());
    return copy;
}

TObject* THbObjectRepositoryManager::GetObjectClone(const QString& id, TClass cls)
{
    // Holds the copy so that it is freed when the class test raises.
    std::unique_ptr<TObject> o(GetObjectClone(id));
    if (o && cls && !o->InheritsFrom(cls))
        throw EAppOptionsException(QStringLiteral("Obiekt o identyfikatorze: %s jest typu: %s niezgodnego z typem: %s"),
                                   {id, o->ClassName(), cls->Name()});
    return o.release();
}

// The stream belongs to the node, and its position is shared by all who ask for it; GetStreamClone
// gives one that can be read independently.
TStream* THbObjectRepositoryManager::GetStream(const QString& id)
{
    THbCustomOptions* n = NodeOf(id);
    auto* s = dynamic_cast<THbCustomObjRepoStream*>(n);
    if (!s)
        throw EObjRepoRequestedDataKindNotFound(QStringLiteral("Obiekt od identyfikatorze: %s nie obsługuje klasy: TStream"), {id});
    s->Prepare();
    return s->Stream();
}

// Decodes the document into a stream of the caller's own; bytes written to the node's stream but
// not to the document are not in it. A document without a root gives an empty stream.
TMemoryStream* THbObjectRepositoryManager::GetStreamClone(const QString& id)
{
    THbCustomOptions* n = NodeOf(id);
    auto* s = dynamic_cast<THbCustomObjRepoStream*>(n);
    if (!s)
        throw EObjRepoRequestedDataKindNotFound(QStringLiteral("Obiekt od identyfikatorze: %s nie obsługuje klasy: TStream"), {id});
    s->Prepare();
    auto copy = std::make_unique<TMemoryStream>();
    if (pugi::xml_node root = RootElement(s->XML()))
        THbXMLSerializer::StreamDeserialize(*copy, root);
    copy->SetPosition(0);
    return copy.release();
}

namespace {
// Adds the group's nodes to the list, with the node attached as the entry's object and still owned
// by the tree. Under olpResolveAll a subgroup is replaced by its contents: X in group A becomes
// A\X, or X with olpResolveAsFlat, and an empty subgroup leaves no entry. The prefix is built from
// names even when olpUseDescription shows descriptions.
void ListGroup(THbOptionsGroup* g, TStrings& list, const QString& prefix, TOptionsListParams params)
{
    g->Prepare();
    THbOptionsCollection* c = g->Group();
    for (int i = 0; i < c->Count(); ++i) {
        THbCustomOptions* n = c->Items(i)->Option();
        if (!n)
            continue;
        auto* sub = dynamic_cast<THbOptionsGroup*>(n);
        if (sub && params.Contains(olpResolveAll)) {
            ListGroup(sub, list, params.Contains(olpResolveAsFlat) ? QString() : prefix + n->Name() + u'\\', params);
            continue;
        }
        QString text = params.Contains(olpUseDescription) && !n->Description().isEmpty() ? n->Description() : n->Name();
        list.AddObject(prefix + text, n);
    }
}
} // namespace

// Entries are added to what the list already holds. An id that leads to something other than a
// group adds nothing; a missing one raises.
void THbObjectRepositoryManager::GetOptionsList(const QString& id, TStrings& list, TOptionsListParams params)
{
    if (auto* g = dynamic_cast<THbOptionsGroup*>(NodeOf(id)))
        ListGroup(g, list, QString(), params);
}

void THbObjectRepositoryManager::GetOptionsValues(const QString& id, TObject*& object, bool required)
{
    THbCustomOptions* n = nullptr;
    try {
        n = NodeOf(id);
    } catch (const EAppOptionsNotFound&) {
        if (required)
            throw;
        return;
    }
    n->Prepare();
    auto* obj = dynamic_cast<THbCustomOptionsObject*>(n);
    THbXMLSerializer::ObjectDeserialize(object, n->XML(), nullptr, obj ? obj->OptionDataClass() : nullptr);
}

// The root counts as having no options. An empty id still raises, as does a path through a node
// that is not a group.
bool THbObjectRepositoryManager::HasOptions(const QString& id)
{
    bool isRoot = false;
    THbOptionsItem* item = nullptr;
    QString message;
    return HbOptionsTryLookup(id, -1, &isRoot, item, message) && !isRoot;
}

void THbObjectRepositoryManager::ObjectTreeLoadFromFile(const QString& fileName, const QString& path,
                                                        THbObjectTreeImportOptions params)
{
    THbObjectRepositoryImport imp;
    imp.SetParams(params);
    imp.LoadFromFile(fileName, path);
}

void THbObjectRepositoryManager::ObjectTreeLoadFromStream(TStream& stream, const QString& path,
                                                          THbObjectTreeImportOptions params)
{
    THbObjectRepositoryImport imp;
    imp.SetParams(params);
    imp.LoadFromStream(stream, path);
}

void THbObjectRepositoryManager::ObjectTreeSaveToFile(const QString& fileName, const QString& path)
{
    THbObjecRepositoryExport exp;
    exp.SaveToFile(fileName, path);
}

void THbObjectRepositoryManager::ObjectTreeSaveToStream(TStream& stream, const QString& path)
{
    THbObjecRepositoryExport exp;
    exp.SaveToStream(stream, path);
}

// Walks the id as it stands, without replacing the level macro. For a group the prepared nodes
// below it are written too. Only documents change here; Save takes them to the store.
void THbObjectRepositoryManager::OptionsChanged(const QString& id)
{
    if (id.isEmpty() || id == QLatin1String("\\")) {
        GlobalOptions()->WriteToXML();
        return;
    }
    THbOptionsItem* item = nullptr;
    QString message;
    if (!HbOptionsWalkPath(id, item, message))
        throw EAppOptionsNotFound(message);
    if (item)
        item->Option()->WriteToXML();
}

// Writes the object to an existing node, or to a new one when osoAllowCreate is given. To create
// \A\B\C the path is cut at 4, which gives the folder \A\B and the name C; a cut at 0 means the
// root. The level macro must have been replaced before.
void THbObjectRepositoryManager::SetAt(const QString& path, TObject* object, THbObjectSetOptions options)
{
    THbOptionsItem* item = nullptr;
    QString message;
    bool found = HbOptionsWalkPath(path, item, message);
    THbCustomOptions* node = found ? (item ? item->Option() : GetOptionsRoot()) : nullptr;
    if (!found) {
        if (!options.Contains(osoAllowCreate))
            throw EAppOptionsNotFound(message);
        int cut = path.lastIndexOf(u'\\');
        if (cut < 0)
            throw EAppOptionsNotFound(message);
        QString folder = cut == 0 ? QStringLiteral("\\") : path.left(cut);
        // Missing groups on the way are created first, so that GetContainer finds the folder.
        PreparePath(folder);
        auto* parent = dynamic_cast<THbOptionsGroup*>(GetContainer(folder, -1));
        if (!parent)
            throw EAppOptionsNotFound(message);
        THbOptionsItem* added = parent->Group()->Add();
        // Creates the node, so it has to come before the name is set. SetAt makes new elements of
        // this one class.
        added->SetOptionClass(THbOptionObject::StaticClass());
        added->Option()->SetName(path.mid(cut + 1));
        added->Option()->Prepare();
        node = added->Option();
    }
    node->Prepare();
    // osoSetObject decides who owns the object afterwards: with it an object node takes it over,
    // without it the caller keeps it.
    node->WriteToXMLDocument(object, options.Contains(osoSetObject));
}

void THbObjectRepositoryManager::OptionsSet(const QString& id, TObject* object, THbObjectSetOptions options)
{
    // -1 selects the last level of the hierarchy.
    SetAt(HbOptionsLevelPath(id, -1), object, options);
}

void THbObjectRepositoryManager::OptionsSet(const QString& id, int level, TObject* object, THbObjectSetOptions options)
{
    SetAt(HbOptionsLevelPath(id, level), object, options);
}

void THbObjectRepositoryManager::OptionsSet(const QString& id, const QString& levelName, TObject* object,
                                            THbObjectSetOptions options)
{
    SetAt(HbOptionsLevelPath(id, levelName), object, options);
}

// Creates missing groups by recursion towards the root. For \A\B\C with only A present, the inner
// call for \A\B first asks for \A, which exists, and adds B; the outer call then adds C. A path
// that exists is accepted only when it leads to a group.
void THbObjectRepositoryManager::PreparePath(const QString& path)
{
    if (path.isEmpty() || path == QLatin1String("\\"))
        return;
    THbOptionsItem* item = nullptr;
    QString message;
    if (HbOptionsWalkPath(path, item, message)) {
        if (item && !dynamic_cast<THbOptionsGroup*>(item->Option()))
            throw EAppOptionsException(QStringLiteral("Element: %s nie jest węzłem drzewa repozytorium obiektów."), {path});
        return;
    }
    QString p = path.endsWith(u'\\') ? path.left(path.size() - 1) : path;
    int cut = p.lastIndexOf(u'\\');
    QString folder = cut <= 0 ? QStringLiteral("\\") : p.left(cut);
    PreparePath(folder);
    auto* parent = dynamic_cast<THbOptionsGroup*>(GetContainer(folder, -1));
    if (!parent)
        throw EAppOptionsException(QStringLiteral("Element: %s nie jest węzłem drzewa repozytorium obiektów."), {folder});
    THbOptionsItem* added = parent->Group()->Add();
    added->SetOptionClass(THbOptionsGroup::StaticClass());
    added->Option()->SetName(p.mid(cut + 1));
    added->Option()->Prepare();
}

// Start and commit enclose the saving of the whole tree. A failure in a node, or in the commit
// itself, is passed to SaveException and raised again, so the caller learns of it. Anything thrown
// that is not an Exception is reported as null.
void THbObjectRepositoryManager::Save()
{
    THbObjectStoreParamsCollection* stores = GlobalOptionsParams()->StoreParams();
    stores->SaveStart();
    try {
        GetOptionsRoot()->Save();
        stores->SaveCommit();
    } catch (const Exception& e) {
        stores->SaveException(&e);
        throw;
    } catch (...) {
        stores->SaveException(nullptr);
        throw;
    }
}

// ---------------------------------------------------------------- accessor and start-up

std::function<IPtr<IHbObjectRepository>()> HbObjectRepositoryIntf = HbObjectRepositoryIntfFunc;

namespace {
// The service is looked up on each call and not kept here, so a changed registration takes effect
// with the next call.
template <class I>
IPtr<I> ResolveService(const char* name)
{
    IPtr<IInterface> p = GlobalContainer().ResolveDefault(I::IID, QString::fromLatin1(name));
    IPtr<I> r;
    if (!Supports<I>(p, &r))
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    return r;
}
} // namespace

IPtr<IHbObjectRepository> HbObjectRepositoryIntfFunc()
{
    return ResolveService<IHbObjectRepository>("IHbObjectRepository");
}

// Starts with the locator-based default; assigning another function redirects the callers that use
// the variable.
std::function<IPtr<IHbDataSets>()> HbDataSetsIntf = HbDataSetsIntfFunc;

IPtr<IHbDataSets> HbDataSetsIntfFunc()
{
    return ResolveService<IHbDataSets>("IHbDataSets");
}

std::function<IPtr<IHbDictionaries>()> HbDictionariesIntf = HbDictionariesIntfFunc;

IPtr<IHbDictionaries> HbDictionariesIntfFunc()
{
    return ResolveService<IHbDictionaries>("IHbDictionaries");
}

// Refers to the global tree and parameters without owning their memory. Listening for their
// destruction lets FreeNotify clear the pointers when they go first.
THbApplicationOptions::THbApplicationOptions(TComponent* owner)
    : TComponent(owner), FOptions(GlobalOptions()), FParams(GlobalOptionsParams())
{
    FreeNotifyListenerAdd(FOptions, static_cast<IHbFreeNotified*>(this));
    FreeNotifyListenerAdd(FParams, static_cast<IHbFreeNotified*>(this));
}

// The globals can outlive this component, so the listener and the owner are both withdrawn;
// otherwise they would keep a pointer to a destroyed object. The owner is cleared only when it is
// still this component.
THbApplicationOptions::~THbApplicationOptions()
{
    if (FOptions) {
        FreeNotifyListenerRemove(FOptions, static_cast<IHbFreeNotified*>(this));
        if (FOptions->Owner() == this)
            FOptions->SetOwner(nullptr);
    }
    if (FParams) {
        FreeNotifyListenerRemove(FParams, static_cast<IHbFreeNotified*>(this));
        if (FParams->Owner() == this)
            FParams->SetOwner(nullptr);
    }
}

// Asking makes this component the owner of the root. As the owner is not an item, FindParent still
// sees the node as the root. Null once the tree has been freed.
THbOptionsGroup* THbApplicationOptions::Options()
{
    if (FOptions)
        FOptions->SetOwner(this);
    return FOptions;
}

THbOptionsParams* THbApplicationOptions::Params()
{
    if (FParams)
        FParams->SetOwner(this);
    return FParams;
}

// Compares addresses only, because the object is on its way out and must not be used.
void THbApplicationOptions::FreeNotify(TObject* object)
{
    if (object == FOptions)
        FOptions = nullptr;
    if (object == FParams)
        FParams = nullptr;
}

// Returns a reference so that the caller can set or clear the pointer; it starts as null and
// nothing is freed through it here.
THbApplicationOptions*& GlobalApplicationOptions()
{
    static THbApplicationOptions* options = nullptr;
    return options;
}

namespace {
// Holds UTF-8 text, so the names are converted with fromUtf8. Registration and removal share this
// one list and therefore stay in step.
const char* const StdKinds[] = {"Procesy", "Zbiory danych", "Słowniki", "Widoki - parametry", "Gridy - dekoratory",
                                "Framework - parametry", "Fabryka okien"};
} // namespace

// Does nothing when the locator has no registry service.
void RegisterStdKinds()
{
    IPtr<IHbObjectRepositoryRegistry> reg = ServiceLocator::TryGetService<IHbObjectRepositoryRegistry>();
    if (!reg)
        return;
    for (const char* k : StdKinds)
        reg->RegisterKind(QString::fromUtf8(k), QString());
}

void UnRegisterKinds()
{
    IPtr<IHbObjectRepositoryRegistry> reg = ServiceLocator::TryGetService<IHbObjectRepositoryRegistry>();
    if (!reg)
        return;
    // Removes in the reverse order of registration; a kind that is already gone is ignored.
    for (auto it = std::rbegin(StdKinds); it != std::rend(StdKinds); ++it)
        reg->UnregisterKind(QString::fromUtf8(*it));
}

namespace {
// Kept here so that HbAppOptionsFinalize can free them; the null tests let HbAppOptionsInitialize
// run again without making a second pair.
THbSpringFactory<IHbObjectRepository>* GRepositoryFactory = nullptr;
THbSpringFactory<IHbObjectRepositoryRegistry>* GRegistryFactory = nullptr;
} // namespace

// Registers value names first, then classes with their properties, then the services.
// RegisterStdKinds comes last because it gets the registry through the locator, which can supply
// it only after the registration above.
void HbAppOptionsInitialize()
{
    RegisterHbXMLSerializerTypes();
    RegisterHbObjectStoreTypes();
    RegisterHbAFObjRepoStdUtilsTypes();
    RegisterEnumType<TOptionsListParam>(QStringLiteral("TOptionsListParam"),
                                        {QStringLiteral("olpResolveAll"), QStringLiteral("olpResolveAsFlat"), QStringLiteral("olpUseDescription")});
    RegisterEnumType<THbObjectSetOption>(QStringLiteral("THbObjectSetOption"),
                                         {QStringLiteral("osoAllowCreate"), QStringLiteral("osoSetObject")});
    RegisterEnumType<THbObjectTreeImportOption>(QStringLiteral("THbObjectTreeImportOption"),
                                                {QStringLiteral("ioiUseParentStoreParams"), QStringLiteral("ioiClearStoreId"),
                                                 QStringLiteral("ioiUpdateObjects")});
    // StoreParamsClassName stands before StoreParams: setting the class creates the parameters
    // object, into which the values can then be copied.
    ClassRegistrar<THbCustomOptions>(false)
        .Property<QString>("StoreParamsClassName", &THbCustomOptions::StoreParamsClassName,
                           &THbCustomOptions::SetStoreParamsClassName)
        .Property<TCustomHbOptionsStoreParams*>("StoreParams", &THbCustomOptions::StoreParams,
                                                &THbCustomOptions::SetStoreParams);
    // The conditions leave out an empty description and those defaults that a child would take
    // over from its parent group anyway.
    ClassRegistrar<THbOptionsGroup>()
        .Property<QString>("DefaultDataClassName", &THbOptionsGroup::DefaultDataClassName, &THbOptionsGroup::SetDefaultDataClassName)
        .StoredIf([](const THbOptionsGroup* g) { return g->DefaultStored(0); })
        .Property<QString>("DefaultKind", &THbOptionsGroup::DefaultKind, &THbOptionsGroup::SetDefaultKind)
        .StoredIf([](const THbOptionsGroup* g) { return g->DefaultStored(1); })
        .Property<QString>("DefaultStoreParamsClassName", &THbOptionsGroup::DefaultStoreParamsClassName,
                           &THbOptionsGroup::SetDefaultStoreParamsClassName)
        .StoredIf([](const THbOptionsGroup* g) { return g->DefaultStored(2); })
        .Property<QString>("ContextId", &THbCustomOptions::ContextId, &THbCustomOptions::SetContextId)
        .Property<QString>("Description", &THbCustomOptions::Description, &THbCustomOptions::SetDescription)
        .StoredIf([](const THbOptionsGroup* g) { return !g->Description().isEmpty(); })
        .Property<QString>("Name", &THbCustomOptions::Name, &THbCustomOptions::SetName);
    ClassRegistrar<THbOptionObject>()
        .Property<QString>("OptionDataClassName", &THbCustomOptionsObject::OptionDataClassName,
                           &THbCustomOptionsObject::SetOptionDataClassName)
        .Property<QString>("ContextId", &THbCustomOptions::ContextId, &THbCustomOptions::SetContextId)
        .Property<QString>("Description", &THbCustomOptions::Description, &THbCustomOptions::SetDescription)
        .Property<QString>("Kind", &THbCustomOptions::Kind, &THbCustomOptions::SetKind)
        .Property<QString>("Name", &THbCustomOptions::Name, &THbCustomOptions::SetName);
    ClassRegistrar<THbObjRepoStream>()
        .Property<QString>("Description", &THbCustomOptions::Description, &THbCustomOptions::SetDescription)
        .Property<QString>("Kind", &THbCustomOptions::Kind, &THbCustomOptions::SetKind)
        .Property<QString>("Name", &THbCustomOptions::Name, &THbCustomOptions::SetName);
    ClassRegistrar<THbOptionsStoreParamsDb>().Property<QString>("ID", &TCustomHbOptionsStoreParams::ID,
                                                                &TCustomHbOptionsStoreParams::SetID);
    // The class name stands before the node here too, since setting it creates the node that
    // Option then fills.
    ClassRegistrar<THbOptionsItem>()
        .Property<QString>("OptionClassName", &THbOptionsItem::OptionClassName, &THbOptionsItem::SetOptionClassName)
        .Property<THbCustomOptions*>("Option", &THbOptionsItem::Option, &THbOptionsItem::SetOption);
    ClassRegistrar<THbOptionsCollection>();
    ClassRegistrar<THbOptionsParams>(false);
    // The three node types go on a named list with their captions; HbAppOptionsFinalize removes
    // the whole list by its id.
    RegisterSelectedClass(HbRepositoryObjectTypesListId, THbOptionsGroup::StaticClass(), QStringLiteral("Grupa struktur"));
    RegisterSelectedClass(HbRepositoryObjectTypesListId, THbOptionObject::StaticClass(), QStringLiteral("Struktura"));
    RegisterSelectedClass(HbRepositoryObjectTypesListId, THbObjRepoStream::StaticClass(), QStringLiteral("Strumień danych"));
    // In design mode no service is registered here, so code that needs the repository has to get
    // it another way.
    if (!DesignMode) {
        GlobalContainer().RegisterType<IHbObjectRepository, THbObjectRepositoryManager>().AsSingleton();
        GlobalContainer().RegisterType<IHbObjectRepositoryRegistry, THbApplicationOptionsRegistry>().AsSingleton();
        // the factory manager hands out the container's services
        if (!GRepositoryFactory)
            GRepositoryFactory = new THbSpringFactory<IHbObjectRepository>();
        if (!GRegistryFactory)
            GRegistryFactory = new THbSpringFactory<IHbObjectRepositoryRegistry>();
    }
    RegisterStdKinds();
}

// Kinds go first, while the registry can still be found. The root is freed before the parameters,
// because nodes reach those through GlobalOptionsParams, which would create new ones after the
// reset.
void HbAppOptionsFinalize()
{
    UnRegisterKinds();
    delete GRepositoryFactory;
    GRepositoryFactory = nullptr;
    delete GRegistryFactory;
    GRegistryFactory = nullptr;
    RootHolder().reset();
    ParamsHolder().reset();
    // Removes the kinds that were registered beside the standard ones and are still on the list.
    while (OptionsKinds().Count() > 0)
        OptionsKinds().Delete(OptionsKinds().Count() - 1);
    UnregisterClassList(HbRepositoryObjectTypesListId);
    for (TClass cls : {THbOptionsStoreParamsDb::StaticClass(), THbOptionsGroup::StaticClass(),
                       THbOptionObject::StaticClass(), THbObjRepoStream::StaticClass()})
        TClassRegistry::Instance().Unregister(cls);
}
