/*
 * Drives the run-time object browser through a small graph of sample objects: a container holding
 * an object tree and a property inspector, plus the collection editor opened from a row or shown
 * in its own window. The sample types are registered by name with their fields, and the tree, rows
 * and editors are built from that registration. The fixture's Show puts an object in a new
 * container, after which tests act on tree nodes, rows or editor actions and compare both the
 * displayed text and the object. The current object is the shared state: choosing a tree node or a
 * collection row changes it, and the inspector follows. The clipboard is shared as well, so SetUp
 * empties it before a test starts.
 */
#include "ObjRepoFixture.h"

#include "framework/HbXMLSerializerOXml.h"
#include "framework/ui/UiTestSupport.h"
#include "framework/ui/objrepo/HbAFObjRepoEditorFactories.h"
#include "framework/ui/objrepo/HbRTTICollectionEditor.h"
#include "framework/ui/objrepo/HbRTTIContainer.h"
#include "framework/ui/objrepo/HbRTTIObjectEditor.h"
#include "framework/ui/objrepo/HbRTTIObjectTree.h"
#include "framework/ui/objrepo/HbPropertyInspector.h"
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QXmlStreamReader>

namespace {

// Declared ahead because the font points back to the object that holds it, and that object is
// defined further down.
class TSampleObject;

class TSampleFont : public THbPersistent {
    HB_CLASS(TSampleFont, THbPersistent)
public:
    QString Name = QStringLiteral("Arial");
    int32_t Size = 10;
    // Not owned. It stays null in a font made outside the TSampleObject constructor, and such a
    // font has no Owner node in the tree.
    TSampleObject* Owner = nullptr;  // back to the object holding it
};

class TSampleItem : public TCollectionItem {
    HB_CLASS(TSampleItem, TCollectionItem)
public:
    QString Caption;
    int32_t Width = 0;
    // An empty caption falls back to the inherited name, which is how a newly added item comes to
    // be listed as "2 - TSampleItem".
    QString DisplayName() const override { return Caption.isEmpty() ? TCollectionItem::DisplayName() : Caption; }

protected:
    // Copies the fields by hand, so a field added to this class must be added here too or assigned
    // items will lack it. A destination of another class is left to the inherited method.
    void AssignTo(TPersistent* dest) const override
    {
        if (auto* d = dynamic_cast<TSampleItem*>(dest)) {
            d->Caption = Caption;
            d->Width = Width;
            return;
        }
        TCollectionItem::AssignTo(dest);
    }
};

class TSampleItems : public TOwnedCollection {
    HB_CLASS(TSampleItems, TOwnedCollection)
public:
    // Passing the item class makes the collection create TSampleItem objects, and the static_casts
    // in this class and in TAttrItems rest on that. The owner may be null, which lets tests use a
    // list with no object around it.
    explicit TSampleItems(TPersistent* owner = nullptr) : TOwnedCollection(owner, TSampleItem::StaticClass()) {}
    TSampleItem* Add(const QString& caption, int width = 0)
    {
        // The qualified name is needed: this class's own Add hides the inherited one.
        auto* i = static_cast<TSampleItem*>(TCollection::Add());
        i->Caption = caption;
        i->Width = width;
        return i;
    }
    QStringList Captions() const
    {
        QStringList r;
        for (int i = 0; i < Count(); ++i)
            r << static_cast<TSampleItem*>(GetItem(i))->Caption;
        return r;
    }
};

// Shows its items as two columns.
class TAttrItems : public TSampleItems, public TCollectionAttributes {
    HB_CLASS(TAttrItems, TSampleItems)
public:
    // Columns are numbered from 0 to this count less one, so the two methods below treat 0 as the
    // caption and anything else as the width.
    int GetAttrCount() const override { return 2; }
    QString GetAttr(int index) const override { return index == 0 ? QStringLiteral("Nazwa") : QStringLiteral("Szerokość"); }
    // The column comes first and the item second. For an item "Wagon" of width 12, column 0 gives
    // "Wagon" and column 1 gives "12".
    QString GetItemAttr(int index, int itemIndex) const override
    {
        auto* i = static_cast<TSampleItem*>(GetItem(itemIndex));
        return index == 0 ? i->Caption : QString::number(i->Width);
    }
};

class TSampleObject : public THbPersistent {
    HB_CLASS(TSampleObject, THbPersistent)
public:
    TSampleObject()
    {
        // Font and Items already exist here, as their initialisers run before the constructor
        // body. This line closes a loop, object to font and back, which the tree and the inspector
        // must not follow endlessly.
        Font->Owner = this;
        Items->Add(QStringLiteral("Pierwszy"), 10);
        Items->Add(QStringLiteral("Drugi"), 20);
    }
    // The object owns whatever font and collection it holds at the end. A test that puts in
    // another font has to delete the replaced one itself.
    ~TSampleObject() override
    {
        delete Font;
        delete Items;
    }
    QString Title = QStringLiteral("Próbka");
    int32_t Count = 3;
    bool Enabled = true;
    TTestColor Color = TTestColor::tcGreen;
    TSet<TTestColor> Colors{TTestColor::tcRed, TTestColor::tcBlue};
    TSampleFont* Font = new TSampleFont;
    TSampleItems* Items = new TSampleItems(this);
};

class TSampleComponent : public TComponent {
    HB_CLASS(TSampleComponent, TComponent)
public:
    explicit TSampleComponent(TComponent* owner = nullptr) : TComponent(owner) {}
};

// A component that can be created by its registered name but is no editor, for the case in which
// the container must refuse an element.
class TNoEditorElement : public TComponent {
    HB_CLASS(TNoEditorElement, TComponent)
public:
    explicit TNoEditorElement(TComponent* owner = nullptr) : TComponent(owner) {}
};

// Makes the classes known by name and publishes their fields. The collections and components add
// no fields here, yet they still need registering so that their classes are known.
void RegisterSampleTypes()
{
    ClassRegistrar<TSampleFont>()
        .Field("Name", &TSampleFont::Name)
        .Field("Size", &TSampleFont::Size)
        .Field("Owner", &TSampleFont::Owner);
    ClassRegistrar<TSampleItem>().Field("Caption", &TSampleItem::Caption).Field("Width", &TSampleItem::Width);
    ClassRegistrar<TSampleItems>();
    ClassRegistrar<TAttrItems>();
    ClassRegistrar<TSampleObject>()
        .Field("Title", &TSampleObject::Title)
        .Field("Count", &TSampleObject::Count)
        .Field("Enabled", &TSampleObject::Enabled)
        .Field("Color", &TSampleObject::Color)
        .Field("Colors", &TSampleObject::Colors)
        .Field("Font", &TSampleObject::Font)
        .Field("Items", &TSampleObject::Items);
    ClassRegistrar<TSampleComponent>();
    ClassRegistrar<TNoEditorElement>();
}

class RTTIEditors : public ObjRepoFixture {
protected:
    void SetUp() override
    {
        // The application object comes first, since widgets and the clipboard need it.
        EnsureApp();
        ObjRepoFixture::SetUp();
        FMInitialize();
        HbAFObjRepoEditorFactoriesInitialize();
        RegisterSampleTypes();
        // What an earlier test left on the clipboard would enable the paste action, so each test
        // starts with it empty.
        QApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        // The container and the editors in it go before the factories that serve them are
        // finalised.
        Container.reset();
        HbAFObjRepoEditorFactoriesFinalize();
        ObjRepoFixture::TearDown();
    }
    void Show(TPersistent* object)
    {
        // Replaces a container left from an earlier call. The object is set before the window is
        // shown, and pending events are then handled so that the panels' visibility can be checked
        // at once.
        Container = std::make_unique<TfRTTIContainer>();
        Container->SetInspectedObject(object);
        Container->resize(900, 420);
        Container->show();
        QCoreApplication::processEvents();
    }
    // Null when the container has no tree or holds one of another class, so tests can check the
    // result before using it.
    TfObjectTree* Tree() const { return dynamic_cast<TfObjectTree*>(Container->ObjectTree()); }
    TfObjectEditor* Editor() const { return dynamic_cast<TfObjectEditor*>(Container->ObjectEditor()); }
    TcxRTTIInspector* Inspector() const { return Editor()->Inspector(); }
    // A row's text is in one of two places: a row with a widget in column 1 keeps it in the label
    // named "value", a plain row in the item itself. A missing row gives "<no row>", so a wrong
    // path shows as a readable mismatch.
    QString Value(const QString& row) const
    {
        QTreeWidgetItem* r = Inspector()->FindRow(row);
        if (!r)
            return QStringLiteral("<no row>");
        if (QWidget* cell = Inspector()->Tree()->itemWidget(r, 1))
            return cell->findChild<QLabel*>(QStringLiteral("value"))->text();
        return r->text(1);
    }
    // Clicks the row's dialog button (the collection editor).
    void OpenDialog(const QString& row)
    {
        QWidget* cell = Inspector()->Tree()->itemWidget(Inspector()->FindRow(row), 1);
        // ASSERT_NE leaves this helper and not the test that called it, which is why callers check
        // OpenEditor() for null afterwards.
        ASSERT_NE(cell, nullptr);
        cell->findChild<QToolButton*>(QStringLiteral("dialog"))->click();
        QCoreApplication::processEvents();
    }
    // The first of the open editors, or null. Tests that care about duplicates also check the size
    // of the list.
    THbRTTICollectionEditor* OpenEditor() const
    {
        return THbRTTICollectionEditor::OpenEditors().isEmpty() ? nullptr : THbRTTICollectionEditor::OpenEditors().first();
    }
    std::unique_ptr<TfRTTIContainer> Container;
};

// Writes the tree as lines, parents before children and two spaces for each level, so one
// comparison covers texts, nesting and order. The walk starts at the invisible root, which puts
// top-level nodes at depth 0.
QStringList TreeTexts(QTreeWidget* tree)
{
    QStringList out;
    // A std::function and not auto, because the lambda calls itself by name.
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
        for (int i = 0; i < item->childCount(); ++i) {
            out << QString(depth * 2, u' ') + item->child(i)->text(0);
            walk(item->child(i), depth + 1);
        }
    };
    walk(tree->invisibleRootItem(), 0);
    return out;
}

// Needs the whole node text, such as "Font: TSampleFont", and searches at every depth. When
// several nodes match, the first is taken.
QTreeWidgetItem* FindNode(QTreeWidget* tree, const QString& text)
{
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// One string for a row with its columns joined by a bar, as in "Wagon|12"; a list with one column
// gives just its text.
QStringList Rows(QTreeWidget* list)
{
    QStringList r;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cols;
        for (int c = 0; c < list->columnCount(); ++c)
            cols << list->topLevelItem(i)->text(c);
        r << cols.join(u'|');
    }
    return r;
}

// The numbers come out in ascending order however the rows were selected, so expected lists are
// written that way too.
QList<int> SelectedRows(QTreeWidget* list)
{
    QList<int> r;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->isSelected())
            r << i;
    return r;
}

void Select(QTreeWidget* list, const QList<int>& rows, int current)
{
    list->clearSelection();
    // The current item is set before the rows are selected, because setting it can itself change
    // the selection and would undo a choice of several rows.
    list->setCurrentItem(list->topLevelItem(current));
    for (int r : rows)
        list->topLevelItem(r)->setSelected(true);
}

QString Enabled(THbRTTICollectionEditor* e)
{
    // The enabled states are brought up to date first, as a change of clipboard or selection need
    // not have reached the actions yet. The captions then follow the fixed order of the list
    // below, which the expected strings use.
    e->UpdateActions();
    QStringList on;
    for (THbAction* a : {e->aAdd, e->aDuplicate, e->aDelete, e->aMoveUp, e->aMoveDown, e->aSelectAll, e->aTextLabels,
                         e->aCopy, e->aPaste})
        if (a->isEnabled())
            on << a->text();
    return on.join(u',');
}

} // namespace

// ---------------------------------------------------------------- container, tree, inspector

TEST_F(RTTIEditors, ContainerShowsTreeAndInspectorOfTheObject)
{
    TSampleObject sample;
    Show(&sample);
    ASSERT_TRUE(Tree());
    ASSERT_TRUE(Editor());
    EXPECT_TRUE(Container->ObjectsTreePanel()->isVisible());
    EXPECT_TRUE(Container->ObjectPropertiesPanel()->isVisible());
    EXPECT_FALSE(Container->ClassEditorPanel()->isVisible());
    EXPECT_FALSE(Container->ControlViewPanel()->isVisible());
    // The tree and the object editor, matching the two panels that are visible.
    EXPECT_EQ(Container->Editors().size(), 2);

    EXPECT_EQ(Tree()->NameBox()->text(), QStringLiteral("<Root>: TSampleObject"));
    // the font's owner is the inspected object: shown once more, as a leaf
    EXPECT_EQ(TreeTexts(Tree()->Tree()), (QStringList{"<Root>: TSampleObject", "  Font: TSampleFont",
                                                      "    Owner: TSampleObject", "  Items: TSampleItems",
                                                      "    Pierwszy", "    Drugi"}));
    EXPECT_EQ(Editor()->NameBox()->text(), QStringLiteral("TSampleObject"));
    struct Row {
        const char* path;
        const char* value;
    };
    // Paths go down with dots. A set has a row of its own and one for each member: with red and
    // blue in the set, Colors.tcGreen is False and Colors.tcBlue is True. A row holding an object
    // shows its class in brackets.
    for (const Row& r : {Row{"Title", "Próbka"}, Row{"Count", "3"}, Row{"Enabled", "True"}, Row{"Color", "tcGreen"},
                         Row{"Colors", "[tcRed,tcBlue]"}, Row{"Colors.tcGreen", "False"}, Row{"Colors.tcBlue", "True"},
                         Row{"Font", "(TSampleFont)"}, Row{"Font.Name", "Arial"}, Row{"Font.Size", "10"},
                         Row{"Font.Owner", "(TSampleObject)"}, Row{"Items", "(TSampleItems)"}})
        EXPECT_EQ(Value(QString::fromUtf8(r.path)), QString::fromUtf8(r.value)) << r.path;
    // the object met higher up is not opened again
    EXPECT_EQ(Inspector()->FindRow(QStringLiteral("Font.Owner"))->childCount(), 0);
    Inspector()->FindRow(QStringLiteral("Font"))->setExpanded(true);
    Inspector()->FindRow(QStringLiteral("Colors"))->setExpanded(true);
    SaveShot(Container.get(), QStringLiteral("container"));
}

TEST_F(RTTIEditors, InspectorWritesValuesByTheirNames)
{
    TSampleObject sample;
    Show(&sample);
    QStringList errors;
    Inspector()->OnError = [&](const QString& m) { errors << m; };
    struct Case {
        const char* row;
        const char* text;
        bool ok;
        const char* shown;
    };
    // The cases run in order on one object. "siedem" is not a number, so it is refused and the row
    // still shows the 7 written just before. Setting Colors.tcGreen to True adds one member and
    // leaves the other two.
    const QList<Case> cases = {
        {"Count", "7", true, "7"},
        {"Count", "siedem", false, "7"},
        {"Title", "Zażółć", true, "Zażółć"},
        {"Enabled", "False", true, "False"},
        {"Color", "tcBlue", true, "tcBlue"},
        {"Colors.tcGreen", "True", true, "True"},
        {"Font.Size", "12", true, "12"},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_EQ(Inspector()->SetRowValue(Inspector()->FindRow(QString::fromUtf8(c.row)), QString::fromUtf8(c.text), &error),
                  c.ok)
            << c.row << " " << error.toStdString();
        EXPECT_EQ(Value(QString::fromUtf8(c.row)), QString::fromUtf8(c.shown)) << c.row;
    }
    EXPECT_EQ(sample.Count, 7);
    EXPECT_EQ(sample.Title, QStringLiteral("Zażółć"));
    EXPECT_FALSE(sample.Enabled);
    EXPECT_EQ(sample.Color, TTestColor::tcBlue);
    EXPECT_EQ(sample.Colors, (TSet<TTestColor>{TTestColor::tcRed, TTestColor::tcGreen, TTestColor::tcBlue}));
    EXPECT_EQ(Value(QStringLiteral("Colors")), QStringLiteral("[tcRed,tcGreen,tcBlue]"));
    EXPECT_EQ(sample.Font->Size, 12);
    // read-only rows take nothing
    EXPECT_FALSE(Inspector()->SetRowValue(Inspector()->FindRow(QStringLiteral("Font")), QStringLiteral("x")));
}

TEST_F(RTTIEditors, TreeNodeChoosesTheCurrentObjectAndRebuildsKeepingNodes)
{
    TSampleObject sample;
    Show(&sample);
    QTreeWidget* tree = Tree()->Tree();
    QTreeWidgetItem* font = FindNode(tree, QStringLiteral("Font: TSampleFont"));
    ASSERT_NE(font, nullptr);
    // Choosing a node makes its object the container's current one, and the inspector then shows
    // that object's own rows: the path is now "Name", not "Font.Name".
    tree->setCurrentItem(font);
    EXPECT_EQ(Container->CurrentObject(), sample.Font);
    EXPECT_EQ(Editor()->NameBox()->text(), QStringLiteral("TSampleFont"));
    EXPECT_EQ(Value(QStringLiteral("Name")), QStringLiteral("Arial"));

    QTreeWidgetItem* items = FindNode(tree, QStringLiteral("Items: TSampleItems"));
    // Collapsed first, so that the expand action has something to change.
    items->setExpanded(false);
    tree->setCurrentItem(items);
    Tree()->ExpandAllAction()->trigger();
    EXPECT_TRUE(items->isExpanded());
    Tree()->CollapseAllAction()->trigger();
    EXPECT_FALSE(items->isExpanded());
    // Left open so that the refresh below can be seen to keep the node's state.
    items->setExpanded(true);

    // another font object, a new item: the other nodes stay as they were
    TSampleFont* oldFont = sample.Font;
    // The tree still has a node for the old font, so that font is kept until the refresh has
    // replaced the node and is deleted after it.
    sample.Font = new TSampleFont;
    sample.Items->Add(QStringLiteral("Trzeci"));
    Container->SetCurrentObject(&sample);
    Tree()->RefreshAction()->trigger();
    // Compares the item pointers: the refresh must keep the very same node, not build an equal
    // one.
    EXPECT_EQ(FindNode(tree, QStringLiteral("Items: TSampleItems")), items);
    EXPECT_TRUE(items->isExpanded());
    // the new font's node is added after the nodes kept
    EXPECT_EQ(TreeTexts(tree), (QStringList{"<Root>: TSampleObject", "  Items: TSampleItems", "    Pierwszy",
                                            "    Drugi", "    Trzeci", "  Font: TSampleFont"}));
    EXPECT_EQ(TObjectTreeBuilder::NodeObject(FindNode(tree, QStringLiteral("Font: TSampleFont"))), sample.Font);
    delete oldFont;

    // what the tree shows below an object follows its options
    TObjectTreeBuilderOptions only;
    // With properties as the only source, the collection's items are no longer listed below Items,
    // while the Items and Font nodes remain.
    only.SetBuildOptions({tboProperties});
    Tree()->SetOptions(&only);
    Tree()->RefreshEditor();
    EXPECT_EQ(TreeTexts(tree), (QStringList{"<Root>: TSampleObject", "  Items: TSampleItems", "  Font: TSampleFont"}));
}

TEST_F(RTTIEditors, ComponentsAndTheirFreeing)
{
    auto* root = new TSampleComponent;
    root->SetName(QStringLiteral("Okno"));
    // Made with root as owner, so deleting root frees it too.
    auto* child = new TSampleComponent(root);
    child->SetName(QStringLiteral("Przycisk"));
    new TSampleComponent(root);  // no name: not shown
    Show(root);
    EXPECT_EQ(TreeTexts(Tree()->Tree()), (QStringList{"Okno: TSampleComponent", "  Przycisk"}));
    EXPECT_EQ(Editor()->NameBox()->text(), QStringLiteral("Okno: TSampleComponent"));
    // The object is freed while it is on display. The container has to drop its pointer, and both
    // parts must empty themselves without being told to.
    delete root;
    EXPECT_EQ(Container->InspectedObject(), nullptr);
    EXPECT_EQ(Tree()->Tree()->topLevelItemCount(), 0);
    EXPECT_EQ(Tree()->NameBox()->text(), QString());
    EXPECT_EQ(Editor()->NameBox()->text(), QString());
}

TEST_F(RTTIEditors, ElementsAreMadeByRegisteredClassName)
{
    Container = std::make_unique<TfRTTIContainer>();
    EXPECT_EQ(Container->ClassNameObjectTree(), QStringLiteral("TfObjectTree"));
    EXPECT_EQ(Container->ClassNameObjectEditor(), QStringLiteral("TfObjectEditor"));
    // Before preparation a name is merely stored; the element is made, and its interface checked,
    // in Prepare.
    Container->SetClassNameObjectTree(QStringLiteral("TNoEditorElement"));
    try {
        Container->Prepare();
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Klasa: TNoEditorElement nie obsługuje interfejsu: IRTTIEditor"));
    }
    // The refused element is not left behind among the container's components.
    EXPECT_EQ(Container->ComponentCount(), 0);

    // after preparation a new tree class replaces the tree
    TSampleObject sample;
    Container = std::make_unique<TfRTTIContainer>();
    // With the tree as the one available element, preparation makes no object editor, so the rest
    // of the test deals with the tree alone.
    Container->SetAvailableElements({caeObjectTree});
    Container->SetInspectedObject(&sample);
    Container->Prepare();
    EXPECT_EQ(Container->ObjectEditor(), nullptr);
    TComponent* first = Container->ObjectTree();
    ASSERT_NE(first, nullptr);
    // Once the container is prepared, a change of name takes effect at once: an empty name removes
    // the tree and its entry in Editors().
    Container->SetClassNameObjectTree(QString());
    EXPECT_EQ(Container->ObjectTree(), nullptr);
    EXPECT_TRUE(Container->Editors().isEmpty());
    // The new tree is filled from the object set earlier, with no further call to
    // SetInspectedObject or Prepare.
    Container->SetClassNameObjectTree(QStringLiteral("TfObjectTree"));
    ASSERT_NE(Tree(), nullptr);
    EXPECT_EQ(Tree()->NameBox()->text(), QStringLiteral("<Root>: TSampleObject"));
}

// ---------------------------------------------------------------- collection editor

TEST_F(RTTIEditors, CollectionEditorOpensInTheClassEditorPanelOncePerInspector)
{
    TSampleObject sample;
    Show(&sample);
    OpenDialog(QStringLiteral("Items"));
    THbRTTICollectionEditor* e = OpenEditor();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(Container->ClassEditorPanel()->isVisible());
    // An inspector that belongs to a container gets its collection editor inside the container's
    // panel and not as a window.
    EXPECT_TRUE(Container->ClassEditorPanel()->isAncestorOf(e));
    EXPECT_FALSE(e->isWindow());
    EXPECT_EQ(e->Collection(), sample.Items);
    EXPECT_EQ(e->CollectionName(), QStringLiteral("Items"));
    EXPECT_EQ(Rows(e->ListView()), (QStringList{"0 - Pierwszy", "1 - Drugi"}));
    // the last row is chosen and is the container's current object
    EXPECT_EQ(SelectedRows(e->ListView()), QList<int>{1});
    // Pressing the button again has to bring back the editor already open, so both the count and
    // the pointer are checked.
    OpenDialog(QStringLiteral("Items"));
    EXPECT_EQ(THbRTTICollectionEditor::OpenEditors().size(), 1);
    EXPECT_EQ(OpenEditor(), e);

    Select(e->ListView(), {0}, 0);
    // A row chosen in the editor becomes the container's current object, so the inspector moves
    // from the sample to the item.
    EXPECT_EQ(Container->CurrentObject(), sample.Items->GetItem(0));
    EXPECT_EQ(Editor()->NameBox()->text(), sample.Items->GetItem(0)->GetNamePath() + QStringLiteral(": TSampleItem"));
    EXPECT_EQ(Value(QStringLiteral("Caption")), QStringLiteral("Pierwszy"));
    // the inspector keeps the editor it opened while it shows the item,
    // and the editor's rows follow what is typed there
    EXPECT_EQ(THbRTTICollectionEditor::OpenEditors().size(), 1);
    // Goes through the inspector and not the field, since this is the path that must tell the
    // editor to redraw its rows while keeping row 0 selected.
    EXPECT_TRUE(Inspector()->SetRowValue(Inspector()->FindRow(QStringLiteral("Caption")), QStringLiteral("Nowy")));
    EXPECT_EQ(Rows(e->ListView()), (QStringList{"0 - Nowy", "1 - Drugi"}));
    EXPECT_EQ(SelectedRows(e->ListView()), QList<int>{0});
    SaveShot(Container.get(), QStringLiteral("collection-editor-docked"));
    // The docked editor goes with its container and must also leave the list of open editors.
    Container.reset();
    EXPECT_TRUE(THbRTTICollectionEditor::OpenEditors().isEmpty());
}

TEST_F(RTTIEditors, CollectionEditorActionsFollowTheRows)
{
    TSampleItems items;
    TcxRTTIInspector inspector;
    // The clipboard flag says whether it holds text, and enabled lists the captions expected to be
    // active. A current row of -1 stands for an empty list.
    struct Case {
        const char* name;
        int count;
        QList<int> selected;
        int current;
        THbRTTIColOptions options;
        bool clipboard;
        const char* enabled;
    };
    const THbRTTIColOptions all{coAdd, coDelete, coCopy, coMove};
    // Moving needs a neighbour on that side: row 0 of three has no move up, row 2 no move down,
    // and a single row neither. Pasting needs a selected row and clipboard text, so "empty" lacks
    // it despite the text, while "no options" has it although copying is off.
    const QList<Case> cases = {
        {"empty", 0, {}, -1, all, true, "Dodaj,Etykiety tekstowe"},
        {"one", 1, {0}, 0, all, false, "Dodaj,Powiel,Usuń,Etykiety tekstowe,Kopiuj"},
        {"first of three", 3, {0}, 0, all, true, "Dodaj,Powiel,Usuń,Przesuń w dół,Etykiety tekstowe,Kopiuj,Wklej"},
        {"middle", 3, {1}, 1, all, false, "Dodaj,Powiel,Usuń,Przesuń w górę,Przesuń w dół,Etykiety tekstowe,Kopiuj"},
        {"last", 3, {2}, 2, all, false, "Dodaj,Powiel,Usuń,Przesuń w górę,Etykiety tekstowe,Kopiuj"},
        {"no options", 3, {1}, 1, {}, true, "Etykiety tekstowe,Wklej"},
        {"move only", 3, {1}, 1, {coMove}, false, "Przesuń w górę,Przesuń w dół,Etykiety tekstowe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The items are changed while no editor shows them, as the previous pass closed its own.
        items.Clear();
        for (int i = 0; i < c.count; ++i)
            items.Add(QString::number(i));
        if (c.clipboard)
            QApplication::clipboard()->setText(QStringLiteral("x"));
        else
            QApplication::clipboard()->clear();
        THbRTTICollectionEditor::ShowEditor(THbRTTICollectionEditor::StaticClass(), &inspector, &items, c.options,
                                            QStringLiteral("Items"));
        THbRTTICollectionEditor* e = OpenEditor();
        ASSERT_NE(e, nullptr);
        // without a container the editor is a window of its own
        EXPECT_TRUE(e->isWindow());
        EXPECT_TRUE(e->isVisible());
        if (c.current >= 0)
            Select(e->ListView(), c.selected, c.current);
        EXPECT_EQ(Enabled(e), QString::fromUtf8(c.enabled));
        // Closed in each pass, because OpenEditor takes the first editor in the list and would
        // otherwise give the one from an earlier case.
        e->CloseEditor();
    }
    EXPECT_TRUE(THbRTTICollectionEditor::OpenEditors().isEmpty());
}

TEST_F(RTTIEditors, CollectionEditorChangesTheCollection)
{
    TSampleObject sample;
    sample.Items->Add(QStringLiteral("Trzeci"), 30);
    sample.Items->Add(QStringLiteral("Czwarty"), 40);
    Show(&sample);
    OpenDialog(QStringLiteral("Items"));
    THbRTTICollectionEditor* e = OpenEditor();
    ASSERT_NE(e, nullptr);
    QTreeWidget* list = e->ListView();
    auto captions = [&] { return sample.Items->Captions(); };

    // move up with the first selected: it stays first, the others follow it
    Select(list, {0, 2}, 2);
    e->aMoveUp->trigger();
    // Row 0 cannot go higher and stays. Trzeci moves from row 2 to row 1, just behind it, and
    // Drugi gives way to row 2. The selection and the current row follow the moved items.
    EXPECT_EQ(captions(), (QStringList{"Pierwszy", "Trzeci", "Drugi", "Czwarty"}));
    EXPECT_EQ(SelectedRows(list), (QList<int>{0, 1}));
    EXPECT_EQ(list->currentItem(), list->topLevelItem(1));
    // move down with the last selected: it stays last, the others before it
    Select(list, {1, 3}, 1);
    e->aMoveDown->trigger();
    // The mirror case: Czwarty stays in row 3 and Trzeci goes from row 1 to row 2, which happens
    // to restore the starting order.
    EXPECT_EQ(captions(), (QStringList{"Pierwszy", "Drugi", "Trzeci", "Czwarty"}));
    EXPECT_EQ(SelectedRows(list), (QList<int>{2, 3}));
    // all rows selected: nothing moves
    Select(list, {0, 1, 2, 3}, 1);
    e->aMoveUp->trigger();
    EXPECT_EQ(captions(), (QStringList{"Pierwszy", "Drugi", "Trzeci", "Czwarty"}));

    // the tree shows what the collection holds now
    EXPECT_NE(FindNode(Tree()->Tree(), QStringLiteral("Czwarty")), nullptr);

    // deleting the last row while selected makes the new last item current
    Select(list, {3}, 3);
    e->aDelete->trigger();
    EXPECT_EQ(captions(), (QStringList{"Pierwszy", "Drugi", "Trzeci"}));
    // Row 3 of four was deleted, and no item has index 3 any more, so the choice falls back to
    // index 2.
    EXPECT_EQ(Container->CurrentObject(), sample.Items->GetItem(2));
    EXPECT_EQ(SelectedRows(list), QList<int>{2});
    EXPECT_EQ(FindNode(Tree()->Tree(), QStringLiteral("Czwarty")), nullptr);
    // deleting two from the middle: the item now at the old row
    Select(list, {0, 1}, 1);
    e->aDelete->trigger();
    EXPECT_EQ(captions(), (QStringList{"Trzeci"}));
    // Rows 0 and 1 of three were deleted, so a single item is left and index 0 is the one place
    // the current row can be.
    EXPECT_EQ(Container->CurrentObject(), sample.Items->GetItem(0));

    e->aDuplicate->trigger();
    // The copy goes to the end with the same caption and becomes the selected row.
    EXPECT_EQ(captions(), (QStringList{"Trzeci", "Trzeci"}));
    EXPECT_EQ(SelectedRows(list), QList<int>{1});
    e->aAdd->trigger();
    EXPECT_EQ(sample.Items->Count(), 3);
    // The new item has no caption yet, so its row shows the class name.
    EXPECT_EQ(Rows(list), (QStringList{"0 - Trzeci", "1 - Trzeci", "2 - TSampleItem"}));

    // a row dropped on another: the dragged (focused) item goes to that row
    static_cast<TSampleItem*>(sample.Items->GetItem(0))->Caption = QStringLiteral("A");
    Select(list, {0}, 0);
    e->DropOnRow(2);
    // The item from row 0 ends up in row 2 and the other two move up by one. It was renamed first,
    // since two items called Trzeci could not be told apart.
    EXPECT_EQ(Rows(list), (QStringList{"0 - Trzeci", "1 - TSampleItem", "2 - A"}));
    EXPECT_EQ(SelectedRows(list), QList<int>{2});
}

TEST_F(RTTIEditors, PasteReadsTheWholeTextBeforeChangingTheItem)
{
    TSampleItems items;
    items.Add(QStringLiteral("Źródło"), 5);
    items.Add(QStringLiteral("Cel"), 7);
    TcxRTTIInspector inspector;
    THbRTTICollectionEditor::ShowEditor(THbRTTICollectionEditor::StaticClass(), &inspector, &items,
                                        {coAdd, coDelete, coCopy, coMove}, QStringLiteral("Items"));
    THbRTTICollectionEditor* e = OpenEditor();
    ASSERT_NE(e, nullptr);
    QStringList errors;
    // Collects the messages, so that a failed paste can be counted.
    e->OnError = [&](const QString& m) { errors << m; };
    Select(e->ListView(), {0}, 0);
    e->aCopy->trigger();
    const QString copied = QApplication::clipboard()->text();
    // the clipboard holds well-formed XML (read here by Qt's own reader)
    QXmlStreamReader xml(copied);
    QStringList texts;
    // The loop also ends at a malformed place, so reaching its end proves nothing by itself;
    // hasError is checked after it.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::Characters && !xml.isWhitespace())
            texts << xml.text().toString();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Źródło"))) << copied.toStdString();

    // a text that fails half-way changes nothing
    QApplication::clipboard()->setText(
        QStringLiteral("<TSampleItem type=\"TSampleItem\"><Caption>Nowy</Caption><Width>szeroki</Width></TSampleItem>"));
    Select(e->ListView(), {1}, 1);
    // The caption in this text is readable and comes before the bad width. Writing the values as
    // they are read would leave "Nowy" in the item, so the unchanged "Cel" shows that the whole
    // text is read first.
    e->aPaste->trigger();
    EXPECT_EQ(errors.size(), 1);
    auto* target = static_cast<TSampleItem*>(items.GetItem(1));
    EXPECT_EQ(target->Caption, QStringLiteral("Cel"));
    EXPECT_EQ(target->Width, 7);
    QApplication::clipboard()->setText(QStringLiteral("to nie jest XML"));
    // Text that is not XML fails in the same way: one more message and the item as it was.
    e->aPaste->trigger();
    EXPECT_EQ(errors.size(), 2);
    EXPECT_EQ(target->Caption, QStringLiteral("Cel"));

    QApplication::clipboard()->setText(copied);
    e->aPaste->trigger();
    // Still two messages, so this paste succeeded. The item is changed in place, which is why the
    // pointer taken earlier can be used for the checks below.
    EXPECT_EQ(errors.size(), 2) << errors.join(u'\n').toStdString();
    EXPECT_EQ(target->Caption, QStringLiteral("Źródło"));
    EXPECT_EQ(target->Width, 5);
    EXPECT_EQ(Rows(e->ListView()), (QStringList{"0 - Źródło", "1 - Źródło"}));
    e->CloseEditor();
}

TEST_F(RTTIEditors, CollectionWithAttributesShowsColumnsAndLabelsToggle)
{
    TAttrItems items;
    items.Add(QStringLiteral("Wagon"), 12);
    items.Add(QStringLiteral("Kontener"), 6);
    TcxRTTIInspector inspector;
    THbRTTICollectionEditor::ShowEditor(THbRTTICollectionEditor::StaticClass(), &inspector, &items,
                                        {coAdd, coDelete, coCopy, coMove}, QStringLiteral("Wagony"));
    THbRTTICollectionEditor* e = OpenEditor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Wagony"));
    EXPECT_FALSE(e->ListView()->isHeaderHidden());
    EXPECT_EQ(e->ListView()->headerItem()->text(0), QStringLiteral("Nazwa"));
    EXPECT_EQ(e->ListView()->headerItem()->text(1), QStringLiteral("Szerokość"));
    // With columns of its own the collection shows its attributes alone; the "0 - " numbering of
    // the plain list is absent.
    EXPECT_EQ(Rows(e->ListView()), (QStringList{"Wagon|12", "Kontener|6"}));
    SaveShot(e, QStringLiteral("collection-editor-window"));

    // icons only, 24 by 24, until the captions are asked for
    auto* add = qobject_cast<QToolButton*>(e->ToolBar()->widgetForAction(e->aAdd));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->size(), QSize(24, 24));
    EXPECT_EQ(add->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // The action is a switch: the first trigger puts captions beside the icons, and the second
    // must also bring back the fixed size, which is checked again.
    e->aTextLabels->trigger();
    EXPECT_EQ(add->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_TRUE(e->aTextLabels->isChecked());
    SaveShot(e, QStringLiteral("collection-editor-captions"));
    e->aTextLabels->trigger();
    EXPECT_EQ(add->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_EQ(add->size(), QSize(24, 24));
    // the window closed by the user is freed
    e->close();
    // The window is deleted later, by an event that a test without a running event loop would not
    // reach. Sending the deferred deletions by hand completes it before the list is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(THbRTTICollectionEditor::OpenEditors().isEmpty());
}
