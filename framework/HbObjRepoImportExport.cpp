/*
 * Writes a branch of the options repository as nested XML and rebuilds such a branch under a
 * chosen path. Export walks the tree recursively and gives each node an information part and a
 * data part, which is binary for objects and streams. Import first finds the target and decides
 * whether the new node replaces something or is appended, then reads the file into a detached
 * node, and only then changes the tree. The store parameters class taken from the target reaches
 * nested nodes through a member field, so an import object handles one load at a time.
 */
#include "framework/HbObjRepoImportExport.h"

#include "platform/rtl/Misc.h"

namespace {

std::string U8(const QString& s)
{
    return s.toStdString();
}

QString Q(const char* s)
{
    return QString::fromUtf8(s);
}

// Skips declarations, comments and text. With no element it returns a null node, on which pugixml
// lookups give empty results, so calls can be chained.
pugi::xml_node FirstElement(pugi::xml_node node)
{
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            return c;
    return pugi::xml_node();
}

// Subclasses are written under three general element names, and import picks the class to create
// from that name alone. A class outside the three kinds stops the export with an exception.
void WriteNode(pugi::xml_node parent, THbCustomOptions* n)
{
    n->Prepare();
    if (auto* g = dynamic_cast<THbOptionsGroup*>(n)) {
        pugi::xml_node e = parent.append_child("ObjRepoGroup");
        THbXMLSerializerCore::ObjectSerializeToNode(g, e.append_child("ObjectInfo"));
        THbXMLSerializerCore::ObjectSerializeToNode(g->Group(), e.append_child("ObjectData"));
        if (g->Group()->Count() > 0) {
            pugi::xml_node items = e.append_child("ObjRepoGroupItems");
            for (int i = 0; i < g->Group()->Count(); ++i) {
                THbOptionsItem* it = g->Group()->Items(i);
                pugi::xml_node gi = items.append_child("ObjRepoGroupItem");
                // A nested group element carries no name of its own, so import matches the child
                // by this attribute. An item without an option leaves this element empty, and
                // ReadNode skips it.
                gi.append_attribute("RepoName") = U8(it->Name()).c_str();
                if (it->Option())
                    WriteNode(gi, it->Option());
            }
        }
        return;
    }
    if (auto* o = dynamic_cast<THbCustomOptionsObject*>(n)) {
        pugi::xml_node e = parent.append_child("ObjRepoObject");
        e.append_attribute("RepoName") = U8(n->Name()).c_str();
        THbXMLSerializerCore::ObjectSerializeToNode(o, e.append_child("ObjectInfo"));
        QByteArray data;
        if (o->OptionData()) {
            TMemoryStream m;
            THbXMLSerializerCore::ObjectSerializeToStream(o->OptionData(), m);
            data = m.Data();
        }
        XMLNodeWriteBinary(e.append_child("ObjectData"), data);
        return;
    }
    if (auto* s = dynamic_cast<THbCustomObjRepoStream*>(n)) {
        pugi::xml_node e = parent.append_child("ObjRepoStream");
        e.append_attribute("RepoName") = U8(n->Name()).c_str();
        THbXMLSerializerCore::ObjectSerializeToNode(s, e.append_child("ObjectInfo"));
        XMLNodeWriteBinary(e.append_child("ObjectData"), s->Stream() ? s->Stream()->Data() : QByteArray());
        return;
    }
    throw EAppOptionsException(QStringLiteral("Eksport danych nie obsługuje obiektów klasy: %s"), {n->ClassName()});
}

TClass NodeClassOf(pugi::xml_node e)
{
    const QString name = Q(e.name());
    if (SameText(name, QStringLiteral("ObjRepoGroup")))
        return THbOptionsGroup::StaticClass();
    if (SameText(name, QStringLiteral("ObjRepoStream")))
        return THbObjRepoStream::StaticClass();
    if (SameText(name, QStringLiteral("ObjRepoObject")))
        return THbOptionObject::StaticClass();
    throw EObjRepoImportException(QStringLiteral("Nie obsługiwany identyfikator węzła dla pliku importu: %s"), {name});
}

// Marks an imported node so the next save writes and stores it, never
// reading over it from its store.
void MarkImported(THbCustomOptions* x)
{
    x->SetXMLParams(x->XMLParams() + THbOptionsXMLParams{oxpLoaded, oxpObjectChanged});
}

} // namespace

IHbObjectRepository* THbObjectRepositoryBase::ObjectRepository()
{
    if (!FObjectRepository)
        FObjectRepository = HbObjectRepositoryIntf();
    return FObjectRepository.get();
}

// ---------------------------------------------------------------- export

void THbObjecRepositoryExport::SaveToStream(TStream& stream, const QString& repoPath)
{
    // When the path leads to no options node, the file gets a root without a child, and a later
    // import refuses it in NodeClassOf.
    auto* n = dynamic_cast<THbCustomOptions*>(ObjectRepository()->GetContainer(repoPath, -1));
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = doc.append_child("ObjRepoTree");
    root.append_attribute("RepoPath") = U8(repoPath).c_str();
    root.append_attribute("RepoName") = U8(n ? n->Name() : QString()).c_str();
    if (n)
        WriteNode(root, n);
    stream.WriteBytes(THbXMLSerializer::SaveDocument(doc));
}

void THbObjecRepositoryExport::SaveToFile(const QString& fileName, const QString& repoPath)
{
    // The branch is built in memory first, so an exception during export comes before the target
    // file is touched.
    TMemoryStream m;
    SaveToStream(m, repoPath);
    SaveFileAtomic(fileName, m.Data());
}

// ---------------------------------------------------------------- import

void THbObjectRepositoryImport::PrepareStoreParams(THbCustomOptions* x)
{
    // The same class name goes to nodes at all depths: it comes from the import target, not from
    // the immediate parent in the file. A group's default class is overwritten only where it
    // already has one.
    if (FParams.Contains(ioiUseParentStoreParams) && !FParentStoreParamsClassName.isEmpty()) {
        x->SetStoreParamsClassName(FParentStoreParamsClassName);
        if (auto* g = dynamic_cast<THbOptionsGroup*>(x); g && g->DefaultStoreParamsClass())
            g->SetDefaultStoreParamsClassName(FParentStoreParamsClassName);
    }
    if (FParams.Contains(ioiClearStoreId))
        x->ClearStoreId();
}

void THbObjectRepositoryImport::ReadNode(pugi::xml_node e, THbCustomOptions* x, bool isNew, int depth)
{
    // Depth starts at 0, so 0 to 255 are read and 256 raises the exception, which bounds the
    // recursion.
    if (depth >= MaxImportDepth)
        throw EObjRepoImportException(QStringLiteral("Zbyt głębokie zagnieżdżenie grup w pliku importu (ponad %d poziomów)."),
                                      {MaxImportDepth});
    const QString name = Q(e.name());
    // Set before Prepare runs, so that Prepare already meets a node counted as loaded.
    MarkImported(x);
    THbXMLSerializerCore::ObjectDeserializeFromNode(x, FirstElement(e.child("ObjectInfo")));
    if (SameText(name, QStringLiteral("ObjRepoGroup"))) {
        auto* g = dynamic_cast<THbOptionsGroup*>(x);
        if (!g)
            throw EObjRepoImportException(QStringLiteral("Nie obsługiwany identyfikator węzła dla pliku importu: %s"), {name});
        // Applied after ObjectInfo was read, so these parameters win over those in the file. A
        // group that takes the place of an empty one skips this and gets the old parameters back
        // in LoadFromStream.
        if (isNew)
            PrepareStoreParams(g);
        g->Prepare();
        // The items have to exist before the loop below, which looks them up by name and creates
        // none. An entry with an unknown name or no element is passed over.
        if (pugi::xml_node data = FirstElement(e.child("ObjectData")))
            THbXMLSerializerCore::ObjectDeserializeFromNode(g->Group(), data);
        for (pugi::xml_node gi = e.child("ObjRepoGroupItems").first_child(); gi; gi = gi.next_sibling()) {
            if (gi.type() != pugi::node_element)
                continue;
            THbOptionsItem* child = g->Group()->FindByName(Q(gi.attribute("RepoName").value()));
            pugi::xml_node ce = FirstElement(gi);
            if (!child || !ce)
                continue;
            // The class is settled before Option() is taken, so the recursion gets an object of
            // the kind the element name calls for.
            if (child->OptionClass() != NodeClassOf(ce))
                child->SetOptionClass(NodeClassOf(ce));
            ReadNode(ce, child->Option(), true, depth + 1);
        }
        return;
    }
    if (SameText(name, QStringLiteral("ObjRepoStream"))) {
        auto* s = dynamic_cast<THbCustomObjRepoStream*>(x);
        if (!s)
            throw EObjRepoImportException(QStringLiteral("Nie obsługiwany identyfikator węzła dla pliku importu: %s"), {name});
        PrepareStoreParams(s);
        s->Prepare();
        TMemoryStream m(XMLNodeReadBinary(e.child("ObjectData")));
        s->WriteStreamToXMLDocument(&m);
        // Marked again, so both flags are present whatever Prepare and the write did to them.
        MarkImported(s);
        return;
    }
    if (SameText(name, QStringLiteral("ObjRepoObject"))) {
        auto* o = dynamic_cast<THbCustomOptionsObject*>(x);
        if (!o)
            throw EObjRepoImportException(QStringLiteral("Nie obsługiwany identyfikator węzła dla pliku importu: %s"), {name});
        PrepareStoreParams(o);
        o->Prepare();
        QByteArray bytes = XMLNodeReadBinary(e.child("ObjectData"));
        if (!bytes.isEmpty() && o->OptionData()) {
            TMemoryStream m(bytes);
            THbXMLSerializerCore::ObjectDeserializeFromStream(o->OptionData(), m);
        }
        return;
    }
    throw EObjRepoImportException(QStringLiteral("Nie obsługiwany identyfikator węzła dla pliku importu: %s"), {name});
}

void THbObjectRepositoryImport::LoadFromStream(TStream& stream, const QString& repoPath)
{
    pugi::xml_document doc;
    THbXMLSerializer::LoadDocument(doc, stream.ReadBytes(stream.Size() - stream.Position()));
    pugi::xml_node root = FirstElement(doc);
    if (!root || !SameText(Q(root.name()), QStringLiteral("ObjRepoTree")))
        throw EObjRepoImportException(QStringLiteral("Nieprawidłowa struktura pliku danych (Root.Name = %s)"),
                                      {root ? Q(root.name()) : QString()});
    // A path given by the caller wins; a blank one falls back to the path stored at export.
    QString path = Trim(repoPath).isEmpty() ? Q(root.attribute("RepoPath").value()) : repoPath;
    if (Trim(path).isEmpty())
        throw EObjRepoImportException(QStringLiteral("Brak wartości ścieżki do importu danych."));
    QString name = Q(root.attribute("RepoName").value());
    pugi::xml_node nodeElement = FirstElement(root);
    TClass nodeClass = NodeClassOf(nodeElement);

    auto* target = dynamic_cast<THbCustomOptions*>(ObjectRepository()->GetContainer(path, -1));
    // where the node goes once it is read
    THbOptionsItem* reuse = nullptr;     // the item whose node is replaced
    THbOptionsItem* toDelete = nullptr;  // a child deleted for the new one
    THbOptionsGroup* appendTo = nullptr;
    bool isNew = true;
    const TCustomHbOptionsStoreParams* keepParams = nullptr;
    // Take a file named Reports. If the target is itself an empty Reports with an owner item and
    // no such child, or has an empty child group Reports, that node is replaced and its store
    // parameters are kept. If there is no such child otherwise, the node is appended, so importing
    // into a filled Reports puts a second Reports inside it. A child that holds items or is not a
    // group is deleted and the new node appended.
    if (auto* t = dynamic_cast<THbOptionsGroup*>(target)) {
        FParentStoreParamsClassName = t->DefaultStoreParamsClassName().isEmpty() ? t->StoreParamsClassName()
                                                                                 : t->DefaultStoreParamsClassName();
        THbOptionsItem* child = t->Group()->FindByName(name);
        if (!child && SameText(t->Name(), name) && t->Group()->Count() == 0 && t->OwnerItem()) {
            reuse = t->OwnerItem();
            isNew = false;
            keepParams = t->StoreParams();
        } else if (!child) {
            appendTo = t;
        } else if (auto* cg = dynamic_cast<THbOptionsGroup*>(child->Option()); cg && cg->Group()->Count() == 0) {
            reuse = child;
            isNew = false;
            keepParams = cg->StoreParams();
            FParentStoreParamsClassName = cg->DefaultStoreParamsClassName().isEmpty() ? cg->StoreParamsClassName()
                                                                                      : cg->DefaultStoreParamsClassName();
        } else {
            toDelete = child;
            appendTo = t;
        }
    } else if (target) {
        // A target that is not a group is replaced whole and keeps its own name, whatever name the
        // file carries. isNew stays true, so the parent's store settings still apply to it.
        reuse = target->OwnerItem();
        FParentStoreParamsClassName = target->StoreParamsClassName();
        name = target->Name();
        keepParams = target->StoreParams();
    }
    if (!reuse && !appendTo)
        throw EObjRepoImportException(QStringLiteral("Brak wartości ścieżki do importu danych."));

    // read aside: nothing in the tree changes until the whole file was read
    std::unique_ptr<THbCustomOptions> node(static_cast<THbCustomOptions*>(nodeClass->Create()));
    THbOptionsGroup* parent = reuse ? dynamic_cast<THbOptionsGroup*>(reuse->Collection()->GetOwner()) : appendTo;
    node->AssignDefaults(parent);
    // keepParams points into the node to be replaced, so both copies from it are made before
    // AdoptOption.
    if (keepParams) {
        node->SetStoreParamsClass(keepParams->ClassType());
        node->StoreParams()->Assign(keepParams);
    }
    ReadNode(nodeElement, node.get(), isNew, 0);
    if (!isNew && keepParams) {
        // an existing empty group filled in place keeps its store parameters
        node->SetStoreParamsClass(keepParams->ClassType());
        node->StoreParams()->Assign(keepParams);
    }
    node->SetName(name);

    // The old child goes first, so the group does not hold two items of one name.
    if (toDelete) {
        auto* coll = static_cast<THbOptionsCollection*>(toDelete->Collection());
        coll->DeleteItem(toDelete->Index());
    }
    if (reuse) {
        reuse->AdoptOption(node.release());
    } else {
        // Add comes before release(), so if it throws, the unique_ptr still frees the node.
        THbOptionsItem* item = appendTo->Group()->Add();
        item->AdoptOption(node.release());
    }
}

void THbObjectRepositoryImport::LoadFromFile(const QString& fileName, const QString& repoPath)
{
    TMemoryStream m(LoadFileBytes(fileName));
    LoadFromStream(m, repoPath);
}
