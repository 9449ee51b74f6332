/*
 * Gives tree lists their nodes as handles, in three views of the repository. The structure view
 * hands out the live nodes and changes them at once; the flat view merges the configuration levels
 * by name and remembers which path each handle stands for; the edit-level view works on copies in
 * a cache, which ApplyChanges compares with the lower levels and writes to one level. Reading
 * starts with GetRootRecordHandle, which prepares the state that the later calls for counts,
 * children and values rely on. The leaf path collector walks any of these views through the same
 * calls, and the comparison at the end puts such paths in order.
 */
#include "framework/ui/objrepo/HbAFObjRepoTreeDataSource.h"

#include "framework/HbStrUtils.h"
#include "framework/HbXMLSerializerOXml.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Misc.h"

namespace {

THbOptionsGroup* AsGroup(TcxDataRecordHandle h)
{
    // A handle is read back as a TObject pointer and then tested, so a node of another class gives
    // null. The methods that list children and values compare with TreeListRootHandle() before
    // they come here.
    return dynamic_cast<THbOptionsGroup*>(static_cast<TObject*>(h));
}

THbCustomOptions* AsNode(TcxDataRecordHandle h)
{
    return dynamic_cast<THbCustomOptions*>(static_cast<TObject*>(h));
}

Variant NodeValue(const THbCustomOptions* node, int valueIndex)
{
    // Index 0 is the name and index 1 the description, in step with the columns "Nazwa" and "Opis"
    // of the structure tree. Other indexes and a missing node give Null.
    if (!node)
        return Variant::Null();
    if (valueIndex == 0)
        return Variant(node->Name());
    if (valueIndex == 1)
        return Variant(node->Description());
    return Variant::Null();
}

bool HasLevelMacro(const QString& path)
{
    return path.toUpper().contains(HbConfigLevelMacro.toUpper());
}

QString ReplaceLevel(const QString& path, const QString& levelName)
{
    return HbOptionsLevelPath(path, levelName);
}

QString ChildPath(const QString& parent, const QString& name)
{
    // The root path already ends in a separator: "\" and "A" give "\A", while "\A" and "B" give
    // "\A\B".
    return parent.endsWith(u'\\') ? parent + name : parent + u'\\' + name;
}

// True when node is group or lies inside it.
bool IsInside(const THbCustomOptions* node, const THbCustomOptions* group)
{
    // The walk begins with the node itself, so a group counts as lying inside itself.
    for (const THbCustomOptions* n = node; n; n = n->FindParent())
        if (n == group)
            return true;
    return false;
}

TStringList& ConfigLevels()
{
    return GlobalOptionsParams()->ConfigHierarchy();
}

} // namespace

// ---------------------------------------------------------------- copy

void HbObjRepoCopyNode(THbCustomOptions* source, THbCustomOptions* dest)
{
    // the source's document is brought up to date, so the copy holds what
    // the user sees, children included
    source->Prepare();
    // Assign takes over the document, so changes made only in the object have to be written into
    // it first, or the copy would miss them.
    source->WriteToXML();
    dest->Assign(source);
    // the copy is its own: new store entries at the next save, never read
    // back over from the source's
    dest->ClearStoreId();
    dest->SetXMLParams(dest->XMLParams() + THbOptionsXMLParams{oxpLoaded, oxpObjectChanged, oxpXMLChanged});
    auto* sg = dynamic_cast<THbOptionsGroup*>(source);
    auto* dg = dynamic_cast<THbOptionsGroup*>(dest);
    // A node that is no group is complete with its document. Only a pair of groups goes on to copy
    // children.
    if (!sg || !dg) {
        dest->Prepare();
        return;
    }
    dg->Prepare();
    THbOptionsCollection* from = sg->Group();
    THbOptionsCollection* to = dg->Group();
    // Children that came along with the assigned document are dropped and made again one by one.
    // That way each child passes through this method too and gets its own cleared store id.
    to->Clear();
    for (int i = 0; i < from->Count(); ++i) {
        THbOptionsItem* src = from->Items(i);
        // The item is added before the source's object is tested, so an item without an object
        // leaves an empty item in the copy. Of three items with an empty middle one, the third is
        // still at index 2.
        THbOptionsItem* dst = to->Add();
        if (!src->Option())
            continue;
        // The class has to be set before dst->Option() is asked for, since it decides which object
        // the recursion fills.
        dst->SetOptionClass(src->OptionClass());
        HbObjRepoCopyNode(src->Option(), dst->Option());
    }
}

// ---------------------------------------------------------------- base

THbObjectRepositoryDataSource::THbObjectRepositoryDataSource() : FObjRepo(HbObjectRepositoryIntfFunc()) {}

// ---------------------------------------------------------------- structure view

TcxDataRecordHandle THbObjectRepositoryStructDataSource::GetRootRecordHandle()
{
    // From here on a tree has read the source, which is what lets DataChanged pass its message on.
    FDataLoaded = true;
    if (ShowRoot())
        return TreeListRootHandle();
    return ObjRepo()->GetContainer(Path(), -1);
}

int THbObjectRepositoryStructDataSource::GetChildCount(TcxDataRecordHandle parentHandle)
{
    if (parentHandle == TreeListRootHandle())
        return 1;
    if (THbOptionsGroup* g = AsGroup(parentHandle)) {
        // Prepare comes before the collection is used, here and in GetChildRecordHandle, so both
        // look at the same prepared children.
        g->Prepare();
        return g->Group()->Count();
    }
    return 0;
}

TcxDataRecordHandle THbObjectRepositoryStructDataSource::GetChildRecordHandle(TcxDataRecordHandle parentHandle,
                                                                              int childIndex)
{
    if (parentHandle == TreeListRootHandle())
        return static_cast<TObject*>(ObjRepo()->GetContainer(Path(), -1));
    if (THbOptionsGroup* g = AsGroup(parentHandle)) {
        g->Prepare();
        if (childIndex < 0 || childIndex >= g->Group()->Count())
            return nullptr;
        // An item without an object is counted by GetChildCount but gives null here, so callers
        // have to expect null even for an index in range.
        return static_cast<TObject*>(g->Group()->Items(childIndex)->Option());
    }
    return nullptr;
}

Variant THbObjectRepositoryStructDataSource::GetValue(TcxDataRecordHandle recordHandle, int valueIndex)
{
    if (recordHandle == TreeListRootHandle())
        return Variant::Null();
    return NodeValue(AsNode(recordHandle), valueIndex);
}

void THbObjectRepositoryStructDataSource::DeleteRecord(TcxDataRecordHandle recordHandle)
{
    THbCustomOptions* node = AsNode(recordHandle);
    if (!node)
        return;
    THbOptionsItem* item = node->OwnerItem();
    THbOptionsGroup* parent = node->FindParent();
    // The repository's root has neither an owning item nor a parent to delete it from, so it is
    // refused with an error instead of being passed over in silence.
    if (!item || !parent)
        throw EAppOptionsException(QStringLiteral("Element root nie może zostać usunięty z repozytorium."));
    parent->Group()->DeleteItem(item->Index());
    DataChanged();
}

void THbObjectRepositoryStructDataSource::NodeMoveTo(TcxDataRecordHandle attachRecordHandle,
                                                     TcxTreeListNodeAttachMode attachMode,
                                                     TcxDataRecordHandle recordHandle, bool isCopy)
{
    THbCustomOptions* target = AsNode(attachRecordHandle);
    THbCustomOptions* source = AsNode(recordHandle);
    if (!target || !source)
        return;
    // A move is a copy followed by deleting the original, so a failure on the way leaves the
    // original in place.
    THbOptionsItem* sourceItem = source->OwnerItem();
    THbOptionsGroup* group = nullptr;
    int position = -1;  // -1: append
    // The add modes work beside the target, in its parent group; the child modes work inside the
    // target, which then has to be a group. The "First" variants put the node at index 0, the
    // others append it.
    switch (attachMode) {
    case tlamAdd:
        group = target->FindParent();
        break;
    case tlamAddFirst:
        group = target->FindParent();
        position = 0;
        break;
    case tlamAddChild:
    case tlamAddChildFirst:
        group = dynamic_cast<THbOptionsGroup*>(target);
        if (!group)
            throw Exception(QStringLiteral("Add child not supported"));
        position = attachMode == tlamAddChildFirst ? 0 : -1;
        break;
    case tlamInsert:
        group = target->FindParent();
        // The new item takes the target's place and pushes it back: inserted before a target at
        // index 2, it becomes index 2 and the target index 3.
        position = target->OwnerItem() ? target->OwnerItem()->Index() : -1;
        break;
    }
    // the repository's root has no parent to go into; a node never goes
    // into its own subtree (copying would not end, moving would delete the copy)
    if (!group || IsInside(group, source))
        return;
    group->Prepare();
    THbOptionsCollection* coll = group->Group();
    THbOptionsItem* added = position < 0 ? coll->Add() : static_cast<THbOptionsItem*>(coll->Insert(position));
    try {
        added->SetOptionClass(source->ClassType());
        HbObjRepoCopyNode(source, added->Option());
    } catch (...) {
        // Takes the half-filled item out of the group again; the caller gets the error and the
        // group has its former items.
        delete added;
        throw;
    }
    if (!isCopy && sourceItem) {
        // The index is asked for only now, because inserting may have shifted it. Moving a node
        // from index 4 to index 2 of the same group puts the original at 5 by the time it is
        // deleted, and an index noted earlier would hit its neighbour.
        if (THbOptionsGroup* from = source->FindParent())
            from->Group()->DeleteItem(sourceItem->Index());
    }
    DataChanged();
}

void THbObjectRepositoryStructDataSource::DataChanged()
{
    // Before the first GetRootRecordHandle no tree has taken data from here, so a change has
    // nobody to tell.
    if (FDataLoaded)
        THbObjectRepositoryDataSource::DataChanged();
}

void THbObjectRepositoryStructDataSource::SetShowRoot(bool value)
{
    if (value == ShowRoot())
        return;
    THbObjectRepositoryDataSource::SetShowRoot(value);
    DataChanged();
    FDataLoaded = false;
}

// ---------------------------------------------------------------- flat reading

int THbObjectRepositoryFlatInfoList::IndexByName(const QString& name) const
{
    // Names match without regard to case, and the first match counts.
    for (int i = 0; i < size(); ++i)
        if (SameText(at(i).FName, name))
            return i;
    return -1;
}

IHbObjectRepository* THbInfoElemTreeDataSupportOptions::ObjectRepository()
{
    // The repository is fetched at the first use and kept, so a support object can be made before
    // any repository is needed.
    if (!FObjectRepository)
        FObjectRepository = HbObjectRepositoryIntfFunc();
    return FObjectRepository.get();
}

bool THbInfoElemTreeDataSupportOptions::FindCacheReference(const QString& path, TObject*& node)
{
    // A group stays the node it is and false tells the caller to keep its entry. For a leaf the
    // repository is asked for the object at the path, which may be another one than the reader
    // found, and true has the caller store it.
    if (dynamic_cast<THbOptionsGroup*>(node))
        return false;
    node = ObjectRepository()->GetContainer(path, -1);
    return true;
}

Variant THbInfoElemTreeDataSupportOptions::GetValue(const QString& path, int valueIndex)
{
    // The value comes from what the path leads to at this moment, not from the object behind the
    // handle.
    return NodeValue(dynamic_cast<THbCustomOptions*>(ObjectRepository()->GetContainer(path, -1)), valueIndex);
}

QString THbInfoElemTreeDataSupportOptions::PrepareRepoPath(const QString& parentPath,
                                                           const THbObjectRepositoryFlatInfoElem& elem)
{
    // "\" as the parent gives "\name", not "\\name"
    if (parentPath.endsWith(u'\\'))
        return parentPath + elem.FName;
    return Format(QStringLiteral("%s\\%s"), {parentPath, elem.FName});
}

bool THbInfoElemTreeDataSupportOptions::Supports(TObject* node)
{
    return dynamic_cast<THbCustomOptions*>(node) != nullptr;
}

void THbInfoElemTreeDataSupportRegistry::RegisterSupport(THbInfoElemTreeDataSupportBasic* support)
{
    // The registry takes ownership of the pointer, so the caller must not delete it.
    FList.emplace_back(support);
}

bool THbInfoElemTreeDataSupportRegistry::FindSupport(TObject* node, THbInfoElemTreeDataSupportBasic*& support) const
{
    // Supports are searched from the first registered on, so a later one gets only the nodes that
    // no earlier one accepts. The readers in ReadPath are searched the other way round.
    for (const auto& s : FList)
        if (s->Supports(node)) {
            support = s.get();
            return true;
        }
    support = nullptr;
    return false;
}

THbInfoElemTreeDataSupportBasic* THbInfoElemTreeDataSupportRegistry::GetSupport(TObject* node) const
{
    THbInfoElemTreeDataSupportBasic* s = nullptr;
    if (!FindSupport(node, s))
        throw Exception(QStringLiteral("Support not found for object of class: %s"),
                        {node ? node->ClassName() : QStringLiteral("nil")});
    return s;
}

IHbObjectRepository* THbObjRepoInfoReaderBasic::ObjRepo()
{
    if (!FObjRepo)
        FObjRepo = HbObjectRepositoryIntfFunc();
    return FObjRepo.get();
}

bool THbObjRepoInfoReaderGroups::Supports(const QString& path)
{
    if (path.isEmpty())
        return false;
    try {
        // A path that does not exist simply counts as unsupported, which happens when a level
        // lacks a branch that others have. Other exceptions pass on to the caller.
        return dynamic_cast<THbOptionsGroup*>(ObjRepo()->GetContainer(path, -1)) != nullptr;
    } catch (const EAppOptionsNotFound&) {
        return false;
    }
}

void THbObjRepoInfoReaderGroups::ReadInfo(const QString& path, THbObjectRepositoryFlatInfoList& list)
{
    auto* group = dynamic_cast<THbOptionsGroup*>(ObjRepo()->GetContainer(path, -1));
    if (!group)
        return;
    group->Prepare();
    THbOptionsCollection* items = group->Group();
    list.reserve(qMax(qsizetype(items->Count()), list.capacity()));
    for (int i = 0; i < items->Count(); ++i) {
        THbOptionsItem* item = items->Items(i);
        if (!item->Option())
            continue;
        // A name already in the list stays with the object found first. ReadItems builds on this:
        // it reads the levels from the highest index down, so a higher level hides equal names of
        // lower ones.
        if (list.IndexByName(item->Name()) >= 0)
            continue;
        // The list holds pointers to the live objects of the repository, not copies.
        list.append({item->Name(), item->Option()});
    }
}

THbObjectRepositoryFlatInfoReader::THbObjectRepositoryFlatInfoReader()
{
    RegisterReaders();
}

THbObjectRepositoryFlatInfoReader::~THbObjectRepositoryFlatInfoReader() = default;

void THbObjectRepositoryFlatInfoReader::RegisterReaders()
{
    // The default reader is registered first, and since ReadPath searches from the end, readers
    // added later take precedence over it.
    FReadInfoRegistry.Register(new THbObjRepoInfoReaderGroups);
}

void THbObjectRepositoryFlatInfoReader::ReadPath(const QString& path, THbObjectRepositoryFlatInfoList& list)
{
    // the last registered reader that supports the path reads it
    for (int i = FReadInfoRegistry.Count() - 1; i >= 0; --i) {
        THbObjRepoInfoReaderBasic* r = FReadInfoRegistry.Items(i);
        if (r->Supports(path)) {
            r->ReadInfo(path, list);
            return;
        }
    }
}

void THbObjectRepositoryFlatInfoReader::ReadItems(const QString& path, THbObjectRepositoryFlatInfoList& list)
{
    if (!HasLevelMacro(path)) {
        ReadPath(path, list);
        return;
    }
    TStringList& levels = ConfigLevels();
    // Without a limit, or with a name that no level bears, reading starts at the last level. With
    // levels A, B, C and the limit B, start is 1: B is read, then A, and C is left out. An empty
    // level list gives start -1 and reads nothing.
    int start = levels.Count() - 1;
    if (!FMaxLevelName.isEmpty()) {
        for (int i = 0; i < levels.Count(); ++i)
            if (SameText(levels[i], FMaxLevelName)) {
                start = i;
                break;
            }
    }
    for (int i = start; i >= 0; --i)
        ReadPath(ReplaceLevel(path, levels[i]), list);
}

// ---------------------------------------------------------------- groups cache

void THbObjectRepositoryGroupsCache::Reindex()
{
    // FIndex maps a case-folded path to its position in the two parallel lists. Removing an entry
    // shifts the positions after it, so the map is then built anew.
    FIndex.clear();
    for (int i = 0; i < FPaths.size(); ++i)
        FIndex.insert(FPaths[i].toCaseFolded(), i);
}

void THbObjectRepositoryGroupsCache::AddItem(TObject* node, const QString& path)
{
    // A path has one entry, whatever its case: adding it again replaces the node but keeps the
    // first spelling. The flat view uses this to swap a node for the one FindCacheReference gives.
    auto it = FIndex.constFind(path.toCaseFolded());
    if (it != FIndex.constEnd()) {
        FNodes[it.value()] = node;
        return;
    }
    FPaths.append(path);
    FNodes.append(node);
    FIndex.insert(path.toCaseFolded(), int(FPaths.size()) - 1);
}

QString THbObjectRepositoryGroupsCache::PathForItem(TObject* node) const
{
    // The search goes by node, in the order of adding: a node entered under two paths gives the
    // first. An unknown node gives an empty string, which PathOf turns into an exception.
    const int i = int(FNodes.indexOf(node));
    return i < 0 ? QString() : FPaths[i];
}

void THbObjectRepositoryGroupsCache::Clear()
{
    FPaths.clear();
    FNodes.clear();
    FIndex.clear();
}

void THbObjectRepositoryGroupsCache::DataChangedForPath(const QString& path)
{
    const QString prefix = path.toLower();
    // Going backwards keeps the positions still to be visited valid while entries are removed. For
    // "\A" the entries "\A" and "\A\B" both go, in any case of letters.
    for (int i = int(FPaths.size()) - 1; i >= 0; --i)
        if (FPaths[i].toLower().left(prefix.size()) == prefix) {
            FPaths.removeAt(i);
            FNodes.removeAt(i);
        }
    Reindex();
}

// ---------------------------------------------------------------- flat view

THbObjectRepositoryFlatDataSource::THbObjectRepositoryFlatDataSource()
    : FReader(std::make_unique<THbObjectRepositoryFlatInfoReader>())
{
    FSupportRegistry.RegisterSupport(new THbInfoElemTreeDataSupportOptions);
}

THbObjectRepositoryFlatDataSource::~THbObjectRepositoryFlatDataSource() = default;

void THbObjectRepositoryFlatDataSource::SetMaxLevelName(const QString& value)
{
    if (value == FMaxLevelName)
        return;
    // A filled cache means that a tree has read from here. Its entries were found under the old
    // limit, so they go first; the message is sent last, when source and reader both hold the new
    // name, so that a tree reading at once gets the new levels.
    const bool hadCache = !FGroupsCache.IsEmpty();
    if (hadCache)
        FGroupsCache.Clear();
    FMaxLevelName = value;
    FReader->SetMaxLevelName(value);
    if (hadCache)
        DataChanged();
}

void THbObjectRepositoryFlatDataSource::SetShowRoot(bool value)
{
    if (value == ShowRoot())
        return;
    if (!FGroupsCache.IsEmpty()) {
        FGroupsCache.Clear();
        DataChanged();
    }
    THbObjectRepositoryDataSource::SetShowRoot(value);
}

TObject* THbObjectRepositoryFlatDataSource::PathNode()
{
    TObject* node = ObjRepo()->GetContainer(Path(), -1);
    // Entering the node here is what makes its handle usable: GetChildCount and GetValue find the
    // path only through this cache.
    FGroupsCache.AddItem(node, Path());
    return node;
}

QString THbObjectRepositoryFlatDataSource::PathOf(TcxDataRecordHandle handle) const
{
    QString p = FGroupsCache.PathForItem(static_cast<TObject*>(handle));
    // Raised for a handle that was never given out or whose entry has been cleared since. Callers
    // must not keep handles beyond the next GetRootRecordHandle.
    if (p.isEmpty())
        throw EItemPathNotFound(QStringLiteral("Item path not found"));
    return p;
}

TcxDataRecordHandle THbObjectRepositoryFlatDataSource::GetRootRecordHandle()
{
    // Each reading from the root starts with an empty cache, so no entry of an earlier reading can
    // answer for a node that has changed or gone.
    FGroupsCache.Clear();
    if (ShowRoot())
        return TreeListRootHandle();
    return PathNode();
}

int THbObjectRepositoryFlatDataSource::GetChildCount(TcxDataRecordHandle parentHandle)
{
    if (parentHandle == TreeListRootHandle())
        return 1;
    const QString path = PathOf(parentHandle);
    // FFlatInfoList is a working list shared with GetChildRecordHandle and refilled by both;
    // nothing may rely on its content from one call to the next.
    FFlatInfoList.clear();
    FReader->ReadItems(path, FFlatInfoList);
    return int(FFlatInfoList.size());
}

TcxDataRecordHandle THbObjectRepositoryFlatDataSource::GetChildRecordHandle(TcxDataRecordHandle parentHandle,
                                                                            int childIndex)
{
    if (parentHandle == TreeListRootHandle())
        return PathNode();
    const QString parentPath = PathOf(parentHandle);
    FFlatInfoList.clear();
    // The children are read again for each index, by the same call as in GetChildCount, so an
    // index means the same child as long as the repository does not change in between.
    FReader->ReadItems(parentPath, FFlatInfoList);
    if (childIndex < 0 || childIndex >= FFlatInfoList.size())
        return nullptr;
    // Taken as a copy, so that it holds even if the shared list is refilled.
    const THbObjectRepositoryFlatInfoElem elem = FFlatInfoList[childIndex];
    THbInfoElemTreeDataSupportBasic* support = FSupportRegistry.GetSupport(elem.FInfoObject);
    const QString childPath = support->PrepareRepoPath(parentPath, elem);
    TObject* node = elem.FInfoObject;
    // The child is entered under the path built from its parent, so a level macro in the parent's
    // path is kept. Its own children are thus again merged over the levels instead of coming from
    // the one level where it was found.
    FGroupsCache.AddItem(node, childPath);
    // The second call meets the entry just made for the same path and replaces its node, so the
    // returned handle is the one the cache knows.
    if (support->FindCacheReference(childPath, node))
        FGroupsCache.AddItem(node, childPath);
    return node;
}

Variant THbObjectRepositoryFlatDataSource::GetValue(TcxDataRecordHandle recordHandle, int valueIndex)
{
    if (recordHandle == TreeListRootHandle())
        return Variant::Null();
    const QString path = PathOf(recordHandle);
    return FSupportRegistry.GetSupport(static_cast<TObject*>(recordHandle))->GetValue(path, valueIndex);
}

// ---------------------------------------------------------------- edit-level view

THbObjRepoCache::THbObjRepoCache() : FRepoItems(std::make_unique<THbOptionsGroup>())
{
    FRepoItems->SetOwner(this);
    // the cache is never stored: its nodes read nothing from a store
    FRepoItems->SetXMLParams(FRepoItems->XMLParams() + THbOptionsXMLParams{oxpLoaded});
    // Prepared only after the loaded mark is set, so that preparing does not turn to a store.
    FRepoItems->Prepare();
}

THbObjRepoCache::~THbObjRepoCache() = default;

THbObjectRepositoryFlatEditLevelDataSource::THbObjectRepositoryFlatEditLevelDataSource()
    : FReader(std::make_unique<THbObjectRepositoryFlatInfoReader>())
{
    // LoadGroup reads by the full path of a cache group, so the cache has to know the root path
    // from the start; SetPath keeps the two in step later.
    FCache.SetRootPath(FPath);
}

THbObjectRepositoryFlatEditLevelDataSource::~THbObjectRepositoryFlatEditLevelDataSource() = default;

void THbObjectRepositoryFlatEditLevelDataSource::SetEditLevelName(const QString& value)
{
    if (value == FEditLevelName)
        return;
    // The cached nodes are edited for one level, and ApplyChanges writes them to the level named
    // here. Changing the name with nodes in the cache would send those edits elsewhere, so it is
    // refused; setting the same name again is accepted.
    if (!FCache.IsEmpty())
        throw EObjectCacheNotEmpty(QStringLiteral("%s cannot be changed while objects cache is not empty."),
                                   {QStringLiteral("EditLevelName")});
    FEditLevelName = value;
}

void THbObjectRepositoryFlatEditLevelDataSource::SetPath(const QString& value)
{
    THbObjectRepositoryDataSource::SetPath(value);
    FCache.SetRootPath(value);
}

void THbObjectRepositoryFlatEditLevelDataSource::LoadGroup(THbOptionsGroup* group)
{
    // A group is read once. Later calls leave it alone, so edits made to the cached nodes are not
    // overwritten from the repository.
    if (FLoaded.contains(group))
        return;
    FInfoList.clear();
    FReader->ReadItems(group->FullPathName(), FInfoList);
    THbOptionsCollection* items = group->Group();
    const int before = items->Count();
    // Marked as loaded before it is filled, so a call that comes back here for the same group
    // while nodes are added returns at once. The handler below takes the mark off again on
    // failure.
    FLoaded.append(group);
    try {
        for (const THbObjectRepositoryFlatInfoElem& elem : FInfoList) {
            auto* source = dynamic_cast<THbCustomOptions*>(elem.FInfoObject);
            if (!source)
                continue;
            THbOptionsItem* item = items->Add();
            item->SetOptionClass(source->ClassType());
            THbCustomOptions* node = item->Option();
            // a cache node is never stored and reads nothing from a store
            node->SetStoreParamsClass(nullptr);
            node->SetXMLParams(node->XMLParams() + THbOptionsXMLParams{oxpLoaded});
            // The name is needed beyond display: the paths for loading subgroups and for writing
            // back are built from it.
            node->SetName(source->Name());
            node->SetDescription(source->Description());
            if (auto* g = dynamic_cast<THbOptionsGroup*>(node)) {
                // A group is entered without its children; they are read when the tree first asks
                // for them through Loaded.
                g->Prepare();
                continue;
            }
            if (dynamic_cast<THbCustomObjRepoStream*>(node)) {
                // a stream takes no object: its document is copied
                source->Prepare();
                source->WriteToXML();
                node->Assign(source);
                // Set once more after Assign, so that no storage settings taken over from the
                // source remain on the cache node.
                node->SetStoreParamsClass(nullptr);
                node->SetXMLParams(node->XMLParams() + THbOptionsXMLParams{oxpLoaded});
                node->Prepare();
                continue;
            }
            source->Prepare();
            // The source's object is written into the node's own document, and Prepare then works
            // from that. Edits in the cache therefore do not touch the live object until
            // ApplyChanges.
            node->WriteToXMLDocument(source->ObjectReference(), false);
            node->Prepare();
        }
    } catch (...) {
        // nothing half-read stays: the group reads again next time
        while (items->Count() > before)
            items->Delete(items->Count() - 1);
        FLoaded.removeAll(group);
        throw;
    }
}

THbOptionsGroup* THbObjectRepositoryFlatEditLevelDataSource::Loaded(TcxDataRecordHandle handle)
{
    THbOptionsGroup* g = AsGroup(handle);
    if (g)
        LoadGroup(g);
    return g;
}

TcxDataRecordHandle THbObjectRepositoryFlatEditLevelDataSource::GetRootRecordHandle()
{
    // The root group is filled here even when the root is shown, and the cache is not emptied, so
    // a new reading shows the edits made so far.
    LoadGroup(FCache.RepoItems());
    if (ShowRoot())
        return TreeListRootHandle();
    return static_cast<TObject*>(FCache.RepoItems());
}

int THbObjectRepositoryFlatEditLevelDataSource::GetChildCount(TcxDataRecordHandle parentHandle)
{
    if (parentHandle == TreeListRootHandle())
        return 1;
    if (THbOptionsGroup* g = Loaded(parentHandle))
        return g->Group()->Count();
    return 0;
}

TcxDataRecordHandle THbObjectRepositoryFlatEditLevelDataSource::GetChildRecordHandle(TcxDataRecordHandle parentHandle,
                                                                                     int childIndex)
{
    if (parentHandle == TreeListRootHandle())
        return static_cast<TObject*>(FCache.RepoItems());
    THbOptionsGroup* g = Loaded(parentHandle);
    if (!g || childIndex < 0 || childIndex >= g->Group()->Count())
        return nullptr;
    return static_cast<TObject*>(g->Group()->Items(childIndex)->Option());
}

Variant THbObjectRepositoryFlatEditLevelDataSource::GetValue(TcxDataRecordHandle recordHandle, int valueIndex)
{
    // Unlike the other two views, this one gives name and description of the cache's root group
    // for the root handle instead of Null.
    if (recordHandle == TreeListRootHandle())
        return NodeValue(FCache.RepoItems(), valueIndex);
    return NodeValue(AsNode(recordHandle), valueIndex);
}

void THbObjectRepositoryFlatEditLevelDataSource::DeleteElement(THbCustomOptions* node)
{
    THbOptionsItem* item = node->OwnerItem();
    THbOptionsGroup* parent = node->FindParent();
    // The cache's root has no owning item, so it stays even when ProcessElement finds it empty;
    // ApplyChanges still needs it afterwards.
    if (!item || !parent)
        return;
    // the groups below it go with it: none may be taken for loaded later
    for (int i = int(FLoaded.size()) - 1; i >= 0; --i)
        if (IsInside(FLoaded[i], node))
            FLoaded.removeAt(i);
    parent->Group()->Delete(item->Index());
}

void THbObjectRepositoryFlatEditLevelDataSource::ProcessElement(THbCustomOptions* node, const QString& path,
                                                                int levelIndex)
{
    if (auto* g = dynamic_cast<THbOptionsGroup*>(node)) {
        THbOptionsCollection* items = g->Group();
        // Backwards, because the call for a child may delete that child from this collection.
        for (int i = items->Count() - 1; i >= 0; --i) {
            THbOptionsItem* item = items->Items(i);
            if (!item->Option()) {
                items->Delete(i);
                continue;
            }
            ProcessElement(item->Option(), ChildPath(path, item->Option()->Name()), levelIndex);
        }
        // Tested after the children, so a group emptied by them goes as well, level by level
        // upwards. A group that was never opened has no items either and leaves the cache here,
        // while the repository's own group is not touched.
        if (items->Count() == 0)
            DeleteElement(g);
        return;
    }
    node->WriteToXML();
    // only what the levels strictly below give counts as "the same"
    if (levelIndex < 1 || !HasLevelMacro(path))
        return;
    THbCustomOptions* below = nullptr;
    try {
        // With levels A, B, C and C being edited, levelIndex is 2 and the element is looked up
        // from level 1. If it is not found there, the edited level alone has it, so it has to be
        // kept.
        below = dynamic_cast<THbCustomOptions*>(ObjRepo()->GetContainer(path, levelIndex - 1));
    } catch (const EAppOptionsNotFound&) {
        return;
    }
    if (!below)
        return;
    // Both documents are brought up to date before their checksums are compared, or a recent
    // change in either object would go unnoticed.
    below->WriteToXML();
    if (THbXMLSerializer::CRC32(node->XML()) != THbXMLSerializer::CRC32(below->XML()))
        return;
    // An element equal to what the lower levels give needs no entry of its own. It is deleted at
    // the edited level, and its cache node goes too, since WriteElement would otherwise create it
    // again.
    ObjRepo()->DeleteElement(ReplaceLevel(path, FEditLevelName));
    DeleteElement(node);
}

void THbObjectRepositoryFlatEditLevelDataSource::WriteElement(THbCustomOptions* node, const QString& path)
{
    if (auto* g = dynamic_cast<THbOptionsGroup*>(node)) {
        // The group's path is prepared before the children are written, since their paths lie
        // below it.
        ObjRepo()->PreparePath(path);
        THbOptionsCollection* items = g->Group();
        for (int i = 0; i < items->Count(); ++i)
            if (THbCustomOptions* child = items->Items(i)->Option())
                WriteElement(child, ChildPath(path, child->Name()));
        return;
    }
    // the view edits option objects; a stream stays at the level as it is
    // (writing it as an object would lose its bytes)
    if (dynamic_cast<THbCustomObjRepoStream*>(node))
        return;
    // Creation is allowed, because an element taken from a lower level may not exist at the edited
    // one yet.
    ObjRepo()->OptionsSet(path, node->ObjectReference(), {osoAllowCreate});
}

void THbObjectRepositoryFlatEditLevelDataSource::ApplyChanges()
{
    const int levelIndex = FEditLevelName.isEmpty() ? -1 : ConfigLevels().IndexOf(FEditLevelName);
    THbOptionsGroup* root = FCache.RepoItems();
    // Two passes in this order: the first prunes what equals the lower levels, using paths that
    // still hold the macro, and the second writes the rest under paths in which the macro is
    // replaced by the edited level.
    ProcessElement(root, Path(), levelIndex);
    const QString target = ReplaceLevel(Path(), FEditLevelName);
    ObjRepo()->PreparePath(target);
    WriteElement(root, target);
    DataChanged();
}

// ---------------------------------------------------------------- leaf paths and order

void THbObjectRepositoryDataSourceToStrings::Process(TcxDataRecordHandle handle, const QString& text, int depth)
{
    // A node without children counts as a leaf, even if it is a group.
    const int n = FDataSource->GetChildCount(handle);
    if (n == 0) {
        FStrings->Add(text);
        return;
    }
    // a tree deeper than any repository could hold is not followed further
    if (depth > 1024)
        return;
    QString prefix = text;
    // From an empty text, child "A" gives "A" and its child "B" gives "A\B", with no separator in
    // front. A text that already ends in one, such as a root named "\", gets no second.
    if (!prefix.isEmpty() && !prefix.endsWith(u'\\'))
        prefix += u'\\';
    for (int i = 0; i < n; ++i) {
        // The handle has to be fetched before its name: in the flat view this call makes the entry
        // that GetValue looks up.
        TcxDataRecordHandle child = FDataSource->GetChildRecordHandle(handle, i);
        if (!child)
            continue;
        Process(child, prefix + FDataSource->GetValue(child, 0).ToString(), depth + 1);
    }
}

void THbObjectRepositoryDataSourceToStrings::Execute(TcxTreeListCustomDataSource* dataSource, TStrings& strings)
{
    THbObjectRepositoryDataSourceToStrings run;
    run.FDataSource = dataSource;
    run.FStrings = &strings;
    // Asked for first, since the flat view empties its path cache here and the edit-level view
    // fills its root group.
    TcxDataRecordHandle root = dataSource->GetRootRecordHandle();
    auto* view = dynamic_cast<THbObjectRepositoryDataSource*>(dataSource);
    if (view && view->ShowRoot()) {
        if (dataSource->GetChildCount(root) == 0)
            return;
        TcxDataRecordHandle first = dataSource->GetChildRecordHandle(root, 0);
        if (!first)
            return;
        run.Process(first, dataSource->GetValue(first, 0).ToString(), 0);
        return;
    }
    run.Process(root, QString(), 0);
}

namespace {

QString PathSortKey(const QString& path)
{
    // Groups are put in upper case and the last part in lower case: "\Abc\Def" has its cut at 4
    // and gives "\ABC\def". As A to Z sort before a to z, "\Z\x" comes before "\a", so what lies
    // in a subgroup precedes the leaves beside it. A path without a separator has the cut -1 and
    // is lowered whole.
    const int cut = int(path.lastIndexOf(u'\\'));
    const QLocale locale;
    return locale.toUpper(path.left(cut + 1)) + locale.toLower(path.mid(cut + 1));
}

} // namespace

int CompareObjRepoPath(const QString& path1, const QString& path2)
{
    // The comparison has to respect case, because the case in the keys carries the order of groups
    // before leaves. Paths that differ only in case still give equal keys and compare as 0.
    return PathSortKey(path1).compare(PathSortKey(path2), Qt::CaseSensitive);
}

int ObjRepoPathStringsCompare(TStringList& list, int index1, int index2)
{
    return CompareObjRepoPath(list[index1], list[index2]);
}

void RegisterHbAFObjRepoTreeDataSourceTypes()
{
    ClassRegistrar<THbObjectRepositoryStructDataSource>()
        .Property<QString>("Path", &THbObjectRepositoryDataSource::Path, &THbObjectRepositoryDataSource::SetPath)
        .Property<bool>("ShowRoot", &THbObjectRepositoryDataSource::ShowRoot, &THbObjectRepositoryDataSource::SetShowRoot);
    ClassRegistrar<THbObjectRepositoryFlatDataSource>()
        .Property<QString>("Path", &THbObjectRepositoryDataSource::Path, &THbObjectRepositoryDataSource::SetPath)
        .Property<bool>("ShowRoot", &THbObjectRepositoryDataSource::ShowRoot, &THbObjectRepositoryDataSource::SetShowRoot)
        .Property<QString>("MaxLevelName", &THbObjectRepositoryFlatDataSource::MaxLevelName,
                           &THbObjectRepositoryFlatDataSource::SetMaxLevelName);
    // EditLevelName is set through its checking setter here too, so it has to be given a value
    // before the first reading fills the cache.
    ClassRegistrar<THbObjectRepositoryFlatEditLevelDataSource>()
        .Property<QString>("Path", &THbObjectRepositoryDataSource::Path, &THbObjectRepositoryDataSource::SetPath)
        .Property<bool>("ShowRoot", &THbObjectRepositoryDataSource::ShowRoot, &THbObjectRepositoryDataSource::SetShowRoot)
        .Property<QString>("EditLevelName", &THbObjectRepositoryFlatEditLevelDataSource::EditLevelName,
                           &THbObjectRepositoryFlatEditLevelDataSource::SetEditLevelName);
    ClassRegistrar<THbInfoElemTreeDataSupportOptions>();
    ClassRegistrar<THbObjRepoInfoReaderGroups>();
}
