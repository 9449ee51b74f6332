/*
 * Builds small options repositories and checks the tree views laid over them. The flat view merges
 * the levels Aplikacja and Instancja into one tree, the structure view shows and rearranges the
 * real nodes of one path, and the edit-level view works on a cache until ApplyChanges writes it to
 * a chosen level. Data goes in through Put by path, and Save followed by Reopen makes a test read
 * what was stored. TreeTexts then walks a source and gives one line per node, indented by two
 * spaces per depth. The last test puts a tree list model on top of the same sources.
 */
#include "ObjRepoFixture.h"

#include "framework/HbXMLSerializerOXml.h"
#include "framework/ui/UiTestSupport.h"
#include <QAbstractItemModelTester>
#include <QFile>
#include <QTreeView>

namespace {

// The %Konfiguracja% part stands where a level name would, so a read through this path runs over
// the levels: A gives Instancja's object while there is one, and Aplikacja's otherwise.
const QString Opcje = QStringLiteral("%Konfiguracja%\\Opcje");

// Returning normally counts as a failure, and the message must match exactly. Only Exception is
// caught here, so an error of another type still ends the test.
void ExpectMessage(const std::function<void()>& f, const QString& message)
{
    try {
        f();
        ADD_FAILURE() << "no error, expected " << message.toStdString();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), message);
    }
}

// TwoLevels is called by the tests and not from SetUp, so the fixtures derived from this one start
// without its data and put in their own.
class TreeDataSource : public ObjRepoFixture {
protected:
    // Aplikacja: A, B, c, G{x}; Instancja: A, C, G{y}.
    void TwoLevels()
    {
        Put(QStringLiteral("\\Aplikacja\\Opcje\\A"), QStringLiteral("app A"));
        Put(QStringLiteral("\\Aplikacja\\Opcje\\B"), QStringLiteral("app B"));
        // Differs from Instancja's C only in case, so a merge has to treat the two as one name.
        Put(QStringLiteral("\\Aplikacja\\Opcje\\c"), QStringLiteral("app c"));
        // G exists at both levels with different children, which shows whether groups are merged
        // and not replaced: y comes from Instancja, x from here.
        Put(QStringLiteral("\\Aplikacja\\Opcje\\G\\x"), QStringLiteral("app x"));
        Put(QStringLiteral("\\Instancja\\Opcje\\A"), QStringLiteral("inst A"));
        Put(QStringLiteral("\\Instancja\\Opcje\\C"), QStringLiteral("inst C"));
        Put(QStringLiteral("\\Instancja\\Opcje\\G\\y"), QStringLiteral("inst y"));
        Repo->Save();
        Reopen();
    }
};

// Reads the stored text of the object behind a handle. A handle is made from a TObject pointer, so
// it is cast back to TObject first and only then tested for its real class. Another kind of node,
// or data of another class, gives an empty string, which fails the comparison in the caller.
QString DataText(TcxDataRecordHandle h)
{
    auto* node = dynamic_cast<THbCustomOptionsObject*>(static_cast<TObject*>(h));
    if (!node)
        return QString();
    node->Prepare();
    auto* o = dynamic_cast<TTestOptions*>(node->OptionData());
    return o ? o->Text : QString();
}

} // namespace

// Instancja's names come first, in its own order, and Aplikacja only adds what is missing. A, C
// and G come from Instancja, c is already there as C, and B is added at the end. The same rule
// inside G puts y before x.
TEST_F(TreeDataSource, FlatViewMergesLevelsHigherFirstAndNamesAcrossCase)
{
    TwoLevels();
    THbObjectRepositoryFlatDataSource ds;
    ds.SetPath(Opcje);
    EXPECT_EQ(TreeTexts(ds), (QStringList{"Opcje", "  A", "  C", "  G", "    y", "    x", "  B"}));

    ds.SetShowRoot(false);
    // The root handle is still needed when the root is hidden, as the children are asked for
    // through it. They are A, C, G and B, so index 2 is the group and index 3 is B.
    TcxDataRecordHandle root = ds.GetRootRecordHandle();
    ASSERT_EQ(ds.GetChildCount(root), 4);
    // a node that is no group is the one of the highest level holding it
    EXPECT_EQ(DataText(ds.GetChildRecordHandle(root, 0)), QStringLiteral("inst A"));
    EXPECT_EQ(DataText(ds.GetChildRecordHandle(root, 1)), QStringLiteral("inst C"));
    EXPECT_EQ(DataText(ds.GetChildRecordHandle(root, 3)), QStringLiteral("app B"));
    EXPECT_EQ(ds.GetValue(ds.GetChildRecordHandle(root, 3), 0).ToString(), QStringLiteral("B"));
}

TEST_F(TreeDataSource, MaxLevelNameLimitsTheLevelsRead)
{
    TwoLevels();
    struct Case {
        QString maxLevel;
        QStringList texts;
    };
    // A limit of Aplikacja leaves Instancja's names out, so G holds only x. Instancja is the
    // highest level here and limits nothing, and an unknown or empty name gives the same full
    // list.
    const QList<Case> cases = {
        // values are read over all levels: Aplikacja's c shows as Instancja's C
        {QStringLiteral("Aplikacja"), {"A", "B", "C", "G", "  x"}},
        {QStringLiteral("Instancja"), {"A", "C", "G", "  y", "  x", "B"}},
        {QStringLiteral("Nieznany"), {"A", "C", "G", "  y", "  x", "B"}},
        {QString(), {"A", "C", "G", "  y", "  x", "B"}},
    };
    for (const Case& c : cases) {
        // A new source for each case keeps nodes read under one limit out of the next.
        THbObjectRepositoryFlatDataSource ds;
        ds.SetPath(Opcje);
        ds.SetShowRoot(false);
        ds.SetMaxLevelName(c.maxLevel);
        EXPECT_EQ(TreeTexts(ds), c.texts) << c.maxLevel.toStdString();
    }
}

TEST_F(TreeDataSource, FlatViewRefusesUnknownHandlesAndTellsViewsOfLevelChanges)
{
    TwoLevels();
    THbObjectRepositoryFlatDataSource ds;
    ds.SetPath(Opcje);
    // A live object of the right class that the source never handed out, so the refusal has to
    // come from a lookup of the handle and not from a check of its type.
    TTestOptions stranger;
    ExpectMessage([&] { ds.GetChildCount(&stranger); }, QStringLiteral("Item path not found"));
    ExpectMessage([&] { ds.GetValue(&stranger, 0); }, QStringLiteral("Item path not found"));

    int changed = 0;
    ds.AddDataChangedListener([&] { ++changed; });
    ds.SetMaxLevelName(QStringLiteral("Aplikacja"));  // nothing handed out yet
    EXPECT_EQ(changed, 0);
    // Called only to have nodes handed out; the texts don't matter. From here on a view may hold
    // handles, so the next level change must be reported, once and not per node.
    TreeTexts(ds);
    ds.SetMaxLevelName(QStringLiteral("Instancja"));
    EXPECT_EQ(changed, 1);
}

TEST_F(TreeDataSource, GroupsCacheKeepsOnePathPerEntry)
{
    THbObjectRepositoryGroupsCache cache;
    TTestOptions a, b, c;
    cache.AddItem(&a, QStringLiteral("\\X\\A"));
    cache.AddItem(&b, QStringLiteral("\\x\\a"));  // the same path: only the node is replaced
    cache.AddItem(&c, QStringLiteral("\\Y"));
    // Three adds give two entries, because \X\A and \x\a are the same path when case is ignored.
    EXPECT_EQ(cache.Count(), 2);
    // A node that was replaced is simply unknown afterwards: the answer is an empty string, not an
    // error.
    EXPECT_EQ(cache.PathForItem(&a), QString());
    // The entry keeps the spelling it was first added with, although b came with the lower-case
    // one.
    EXPECT_EQ(cache.PathForItem(&b), QStringLiteral("\\X\\A"));
    // A change to a path also drops the entries below it, again ignoring case: \x takes \X\A with
    // it, while \Y stays.
    cache.DataChangedForPath(QStringLiteral("\\x"));
    EXPECT_EQ(cache.PathForItem(&b), QString());
    EXPECT_EQ(cache.PathForItem(&c), QStringLiteral("\\Y"));
    cache.Clear();
    EXPECT_TRUE(cache.IsEmpty());
}

TEST_F(TreeDataSource, LeafPathsAndTheirOrder)
{
    TwoLevels();
    THbObjectRepositoryFlatDataSource flat;
    flat.SetPath(Opcje);
    flat.SetShowRoot(false);
    TStringList leaves;
    // Writes one line per leaf; a group shows up only as the front part of its children's paths.
    // With the root hidden the paths start below Opcje, while the structure view further down
    // shows its root and so gets the prefix Opcje\.
    THbObjectRepositoryDataSourceToStrings::Execute(&flat, leaves);
    // The list's text ends with a line break, so the split would leave an empty last part if it
    // were not skipped.
    EXPECT_EQ(leaves.Text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts),
              (QStringList{"A", "C", "G\\y", "G\\x", "B"}));

    THbObjectRepositoryStructDataSource tree;
    tree.SetPath(QStringLiteral("\\Aplikacja\\Opcje"));
    TStringList paths;
    THbObjectRepositoryDataSourceToStrings::Execute(&tree, paths);
    EXPECT_EQ(paths.Text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts),
              (QStringList{"Opcje\\A", "Opcje\\B", "Opcje\\c", "Opcje\\G\\x"}));
    // With no path set the source covers the whole repository, and the leaf paths start with a
    // backslash.
    THbObjectRepositoryStructDataSource whole;
    TStringList all;
    THbObjectRepositoryDataSourceToStrings::Execute(&whole, all);
    EXPECT_TRUE(all.IndexOf(QStringLiteral("\\Instancja\\Opcje\\G\\y")) >= 0) << all.Text().toStdString();

    // Under the same parent, a path that goes on into a subgroup sorts before an object, whatever
    // their names. \A\B\c lies in group B, so it precedes the object \A\b, and in the sorted list
    // below it also precedes \A\a. Objects side by side are ordered by name without regard to
    // case.
    EXPECT_GT(CompareObjRepoPath(QStringLiteral("\\A\\b"), QStringLiteral("\\A\\B\\c")), 0);
    EXPECT_EQ(CompareObjRepoPath(QStringLiteral("\\a\\X"), QStringLiteral("\\A\\x")), 0);
    EXPECT_LT(CompareObjRepoPath(QStringLiteral("\\A\\a"), QStringLiteral("\\A\\b")), 0);
    TStringList list;
    for (const char* p : {"\\A\\b", "\\A\\B\\c", "\\A\\a"})
        list.Add(QString::fromUtf8(p));
    list.CustomSort(ObjRepoPathStringsCompare);
    EXPECT_EQ(list.Text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts),
              (QStringList{"\\A\\B\\c", "\\A\\a", "\\A\\b"}));
}

// ---------------------------------------------------------------- structure view

class StructView : public TreeDataSource {
protected:
    void SetUp() override
    {
        TreeDataSource::SetUp();
        Put(QStringLiteral("\\Aplikacja\\G1\\X"), QStringLiteral("x"));
        Put(QStringLiteral("\\Aplikacja\\G1\\Y"), QStringLiteral("y"));
        Put(QStringLiteral("\\Aplikacja\\G2\\Z"), QStringLiteral("z"));
        Repo->Save();
        Reopen();
        // Created after Reopen, so that it starts from the reopened nodes.
        Ds = std::make_unique<THbObjectRepositoryStructDataSource>();
        Ds->SetPath(QStringLiteral("\\Aplikacja"));
    }
    void TearDown() override
    {
        // Released before the base fixture tears down; left to the member's destructor, the source
        // would outlive TearDown.
        Ds.reset();
        TreeDataSource::TearDown();
    }
    // The structure view's handles are the repository's own nodes, so a test can name any group or
    // object by path without walking the tree. The cast to TObject gives the pointer the form that
    // handles are read back in.
    TcxDataRecordHandle Node(const QString& path) { return static_cast<TObject*>(Repo->GetContainer(path)); }
    std::unique_ptr<THbObjectRepositoryStructDataSource> Ds;
};

TEST_F(StructView, ShowsTheRealNodes)
{
    EXPECT_EQ(TreeTexts(*Ds), (QStringList{"Aplikacja", "  G1", "    X", "    Y", "  G2", "    Z"}));
    Ds->SetShowRoot(false);
    EXPECT_EQ(TreeTexts(*Ds), (QStringList{"G1", "  X", "  Y", "G2", "  Z"}));
    EXPECT_TRUE(Ds->GetValue(Ds->TreeListRootHandle(), 0).IsNull());
}

TEST_F(StructView, MoveAndCopyByAttachMode)
{
    struct Case {
        const char* name;
        TcxTreeListNodeAttachMode mode;
        const char* target;
        bool copy;
        QStringList texts;
    };
    // The moved node is G1\X throughout. Add and add first place it last or first among the
    // target's siblings, the child modes place it inside the target group, and insert places it
    // right before the target. A copy leaves the original and keeps its name, so inserting before
    // Y gives X, X, Y. Moving X into the parent it already has puts it at the end: Y, X.
    const QList<Case> cases = {
        {"add", tlamAdd, "G2\\Z", false, {"G1", "  Y", "G2", "  Z", "  X"}},
        {"add first", tlamAddFirst, "G2\\Z", false, {"G1", "  Y", "G2", "  X", "  Z"}},
        {"add child", tlamAddChild, "G2", false, {"G1", "  Y", "G2", "  Z", "  X"}},
        {"add child first", tlamAddChildFirst, "G2", true, {"G1", "  X", "  Y", "G2", "  X", "  Z"}},
        {"insert", tlamInsert, "G1\\Y", true, {"G1", "  X", "  X", "  Y", "G2", "  Z"}},
        {"into own parent", tlamAddChild, "G1", false, {"G1", "  Y", "  X", "G2", "  Z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing is saved inside the loop, so reopening brings back the data from SetUp and no
        // case sees the move of the one before.
        Reopen();
        Ds = std::make_unique<THbObjectRepositoryStructDataSource>();
        Ds->SetPath(QStringLiteral("\\Aplikacja"));
        Ds->SetShowRoot(false);
        int changed = 0;
        TreeTexts(*Ds);
        Ds->AddDataChangedListener([&] { ++changed; });
        Ds->NodeMoveTo(Node(QStringLiteral("\\Aplikacja\\") + QString::fromUtf8(c.target)), c.mode,
                       Node(QStringLiteral("\\Aplikacja\\G1\\X")), c.copy);
        EXPECT_EQ(TreeTexts(*Ds), c.texts);
        // One call means one notification, even when a move changes two groups.
        EXPECT_EQ(changed, 1);
    }
}

TEST_F(StructView, MovedGroupKeepsItsChildrenInStoresOfItsOwn)
{
    Ds->NodeMoveTo(Node(QStringLiteral("\\Aplikacja\\G2")), tlamAddChild, Node(QStringLiteral("\\Aplikacja\\G1")), false);
    // G1 now lies under G2, so X has to be looked up by its new path. The copy lands beside G1, as
    // G2\X.
    Ds->NodeMoveTo(Node(QStringLiteral("\\Aplikacja\\G2")), tlamAddChild, Node(QStringLiteral("\\Aplikacja\\G2\\G1\\X")),
                   true);
    Repo->Save();
    Reopen();
    EXPECT_FALSE(Has(QStringLiteral("\\Aplikacja\\G1")));
    ASSERT_NE(Get(QStringLiteral("\\Aplikacja\\G2\\G1\\X")), nullptr);
    EXPECT_EQ(Get(QStringLiteral("\\Aplikacja\\G2\\G1\\X"))->Text, QStringLiteral("x"));
    // Y was never moved by itself; it came along with its group and must still be found after a
    // reload.
    EXPECT_EQ(Get(QStringLiteral("\\Aplikacja\\G2\\G1\\Y"))->Text, QStringLiteral("y"));
    EXPECT_EQ(Get(QStringLiteral("\\Aplikacja\\G2\\X"))->Text, QStringLiteral("x"));
    // the copy and the original are two documents: changing one leaves the other
    Put(QStringLiteral("\\Aplikacja\\G2\\X"), QStringLiteral("changed"));
    Repo->Save();
    Reopen();
    EXPECT_EQ(Get(QStringLiteral("\\Aplikacja\\G2\\G1\\X"))->Text, QStringLiteral("x"));
    EXPECT_EQ(Get(QStringLiteral("\\Aplikacja\\G2\\X"))->Text, QStringLiteral("changed"));
}

TEST_F(StructView, RefusesChildOfAnObjectAndDeletes)
{
    // Z is an object and cannot hold children. X must still be in its place afterwards, so a
    // refused move may not take the node out first.
    ExpectMessage([&] {
        Ds->NodeMoveTo(Node(QStringLiteral("\\Aplikacja\\G2\\Z")), tlamAddChild, Node(QStringLiteral("\\Aplikacja\\G1\\X")),
                       false);
    }, QStringLiteral("Add child not supported"));
    EXPECT_TRUE(Has(QStringLiteral("\\Aplikacja\\G1\\X")));
    // a group never goes into its own subtree
    Ds->NodeMoveTo(Node(QStringLiteral("\\Aplikacja\\G1")), tlamAddChild, Node(QStringLiteral("\\Aplikacja\\G1")), false);
    EXPECT_EQ(TreeTexts(*Ds), (QStringList{"Aplikacja", "  G1", "    X", "    Y", "  G2", "    Z"}));

    // Compared as a difference, so other files in the folder do not affect the result.
    const int files = int(QDir(ParamDir()).entryList(QDir::Files).size());
    Ds->DeleteRecord(Node(QStringLiteral("\\Aplikacja\\G1")));
    EXPECT_FALSE(Has(QStringLiteral("\\Aplikacja\\G1")));
    Repo->Save();
    // the group and its two objects are gone from the folder as well
    EXPECT_EQ(int(QDir(ParamDir()).entryList(QDir::Files).size()), files - 3);
    Reopen();
    EXPECT_FALSE(Has(QStringLiteral("\\Aplikacja\\G1\\X")));
    EXPECT_TRUE(Has(QStringLiteral("\\Aplikacja\\G2\\Z")));
}

// ---------------------------------------------------------------- edit-level view

class EditLevel : public TreeDataSource {
protected:
    // Aplikacja: A=a, B=b, F=f; Instancja: A=a (the same), E=e (nothing below).
    void SetUp() override
    {
        TreeDataSource::SetUp();
        Put(QStringLiteral("\\Aplikacja\\Opcje\\A"), QStringLiteral("a"));
        Put(QStringLiteral("\\Aplikacja\\Opcje\\B"), QStringLiteral("b"));
        Put(QStringLiteral("\\Aplikacja\\Opcje\\F"), QStringLiteral("f"));
        Put(QStringLiteral("\\Instancja\\Opcje\\A"), QStringLiteral("a"));
        Put(QStringLiteral("\\Instancja\\Opcje\\E"), QStringLiteral("e"));
        Repo->Save();
        Reopen();
    }
    // Returns the object held in the source's cache, not the repository's, so a test can change it
    // the way an editor would before ApplyChanges. Null means there is no such name or the data is
    // of another class.
    static TTestOptions* CacheData(THbObjectRepositoryFlatEditLevelDataSource& ds, const QString& name)
    {
        THbOptionsItem* item = ds.Cache().RepoItems()->Group()->FindByName(name);
        if (!item)
            return nullptr;
        return dynamic_cast<TTestOptions*>(static_cast<THbCustomOptionsObject*>(item->Option())->OptionData());
    }
};

// ApplyChanges compares the cached objects with what the levels below give. A equals Aplikacja's
// and is removed from Instancja, the changed B is written there, E has nothing below and stays,
// and the untouched F is not written at all.
TEST_F(EditLevel, ApplyDropsWhatTheLevelsBelowGiveAndWritesTheRest)
{
    {
        // The source lives in a block of its own, so it is gone before the repository is saved and
        // reopened.
        THbObjectRepositoryFlatEditLevelDataSource ds;
        ds.SetPath(Opcje);
        ds.SetEditLevelName(QStringLiteral("Instancja"));
        EXPECT_EQ(TreeTexts(ds), (QStringList{"%Konfiguracja%\\Opcje", "  A", "  E", "  B", "  F"}));
        // Reading the tree has filled the cache with objects meant for Instancja, so the level can
        // no longer be switched.
        ExpectMessage([&] { ds.SetEditLevelName(QStringLiteral("Aplikacja")); },
                      QStringLiteral("EditLevelName cannot be changed while objects cache is not empty."));
        ASSERT_NE(CacheData(ds, QStringLiteral("B")), nullptr);
        CacheData(ds, QStringLiteral("B"))->Text = QStringLiteral("b2");
        ds.ApplyChanges();
        // what stays in the cache is what the edit level holds now
        EXPECT_EQ(TreeTexts(ds), (QStringList{"%Konfiguracja%\\Opcje", "  E", "  B"}));
    }
    EXPECT_FALSE(Has(QStringLiteral("\\Instancja\\Opcje\\A")));  // equal to Aplikacja's
    EXPECT_FALSE(Has(QStringLiteral("\\Instancja\\Opcje\\F")));  // never at the edit level
    EXPECT_EQ(Get(QStringLiteral("\\Instancja\\Opcje\\B"))->Text, QStringLiteral("b2"));
    EXPECT_EQ(Get(QStringLiteral("\\Instancja\\Opcje\\E"))->Text, QStringLiteral("e"));
    // The edit went to a cached copy, so the lower level's object keeps its value.
    EXPECT_EQ(Get(QStringLiteral("\\Aplikacja\\Opcje\\B"))->Text, QStringLiteral("b"));
    Repo->Save();
    Reopen();
    EXPECT_FALSE(Has(QStringLiteral("\\Instancja\\Opcje\\A")));
    EXPECT_EQ(Get(QStringLiteral("\\Instancja\\Opcje\\B"))->Text, QStringLiteral("b2"));
    // Reading over the levels still finds A, now from Aplikacja, which is why dropping the equal
    // object loses nothing.
    EXPECT_EQ(Get(QStringLiteral("%Konfiguracja%\\Opcje\\A"))->Text, QStringLiteral("a"));
}

// An object is dropped only when a lower level gives the same value. Aplikacja has none below it,
// so its objects must survive, and the same must hold when no level is named.
TEST_F(EditLevel, TheLowestLevelNeverDeletesForEquality)
{
    for (const QString& level : {QStringLiteral("Aplikacja"), QString()}) {
        SCOPED_TRACE(level.toStdString());
        THbObjectRepositoryFlatEditLevelDataSource ds;
        ds.SetPath(Opcje);
        ds.SetEditLevelName(level);
        // Fills the cache; without it ApplyChanges would have nothing to work on and the test
        // would pass for no reason.
        TreeTexts(ds);
        ds.ApplyChanges();
        for (const char* name : {"A", "B", "F"})
            EXPECT_TRUE(Has(QStringLiteral("\\Aplikacja\\Opcje\\") + QString::fromUtf8(name))) << name;
    }
}

TEST_F(EditLevel, StreamsKeepTheirBytes)
{
    auto* group = dynamic_cast<THbOptionsGroup*>(Repo->GetContainer(QStringLiteral("\\Instancja\\Opcje")));
    ASSERT_NE(group, nullptr);
    THbOptionsItem* item = group->Group()->Add();
    // The class is set before Option is used, as the cast to THbObjRepoStream below relies on it.
    item->SetOptionClass(THbObjRepoStream::StaticClass());
    item->Option()->SetName(QStringLiteral("S"));
    item->Option()->Prepare();
    TMemoryStream bytes(QByteArray("abc"));
    static_cast<THbObjRepoStream*>(item->Option())->WriteStreamToXMLDocument(&bytes);
    // written at either level: the stream stays where it is, no object takes its name
    for (const QString& level : {QStringLiteral("Instancja"), QStringLiteral("Aplikacja")}) {
        THbObjectRepositoryFlatEditLevelDataSource ds;
        ds.SetPath(Opcje);
        ds.SetEditLevelName(level);
        TreeTexts(ds);
        ds.ApplyChanges();
    }
    EXPECT_FALSE(Has(QStringLiteral("\\Aplikacja\\Opcje\\S")));
    Repo->Save();
    Reopen();
    TStream* s = Repo->GetStream(QStringLiteral("\\Instancja\\Opcje\\S"));
    ASSERT_NE(s, nullptr);
    // Size covers the whole stream, so reading has to begin at the start.
    s->SetPosition(0);
    EXPECT_EQ(s->ReadBytes(s->Size()), QByteArray("abc"));
}

TEST_F(EditLevel, UnopenedGroupsAreNotTouched)
{
    Put(QStringLiteral("\\Instancja\\Opcje\\G\\y"), QStringLiteral("y"));
    THbObjectRepositoryFlatEditLevelDataSource ds;
    ds.SetPath(Opcje);
    ds.SetShowRoot(false);
    ds.SetEditLevelName(QStringLiteral("Instancja"));
    // Only the top nodes are asked for. TreeTexts would walk into G and read it, and the case
    // under test would be lost.
    TcxDataRecordHandle root = ds.GetRootRecordHandle();
    EXPECT_EQ(ds.GetChildCount(root), 5);  // A, E, G, B, F; G not read yet
    ds.ApplyChanges();
    // A group that was not read must not be taken for an empty one, or applying would delete y.
    EXPECT_EQ(Get(QStringLiteral("\\Instancja\\Opcje\\G\\y"))->Text, QStringLiteral("y"));
}

// ---------------------------------------------------------------- the tree list's model

TEST_F(TreeDataSource, TreeListModelShowsAViewAndFollowsItsChanges)
{
    // Qt needs an application object before a widget such as the QTreeView below is created.
    EnsureApp();
    TwoLevels();
    THbObjectRepositoryFlatDataSource flat;
    flat.SetPath(Opcje);
    flat.SetShowRoot(false);
    TcxTreeListModel model({QStringLiteral("Nazwa"), QStringLiteral("Opis")});
    QStringList errors;
    // The model reports errors through this callback, so they are collected here and checked at
    // the end.
    model.OnError = [&](const QString& m) { errors << m; };
    model.SetDataSource(&flat);
    // Attached before the first read, so it also checks the model through the source change and
    // the deletion below; Fatal stops the run at the first broken rule.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nazwa"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Opis"));
    ASSERT_EQ(model.rowCount(), 4);
    QStringList top;
    for (int i = 0; i < model.rowCount(); ++i)
        top << model.index(i, 0).data().toString();
    EXPECT_EQ(top, (QStringList{"A", "C", "G", "B"}));
    // Row 2 is the merged group G, with y in row 0 and x in row 1.
    const QModelIndex g = model.index(2, 0);
    ASSERT_EQ(model.rowCount(g), 2);
    EXPECT_EQ(model.index(1, 0, g).data().toString(), QStringLiteral("x"));
    EXPECT_EQ(model.parent(model.index(1, 0, g)), g);
    EXPECT_EQ(model.HandleOf(g), model.HandleOf(model.IndexOfHandle(model.HandleOf(g))));

    QTreeView view;
    view.setModel(&model);
    view.expandAll();
    view.resize(320, 220);
    view.show();
    SaveShot(&view, QStringLiteral("flat-view"));

    // a structure view that deletes tells its model, which reads again
    THbObjectRepositoryStructDataSource tree;
    tree.SetPath(QStringLiteral("\\Aplikacja\\Opcje"));
    tree.SetShowRoot(false);
    model.SetDataSource(&tree);
    ASSERT_EQ(model.rowCount(), 4);
    // Row 0 is A. Once it is deleted, B, c and G are left and B moves up to row 0, without the
    // test telling the model anything.
    tree.DeleteRecord(model.HandleOf(model.index(0, 0)));
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("B"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    // The tree source is declared after the model and so is destroyed first; detaching it here
    // keeps the model from holding a source that is gone.
    model.SetDataSource(nullptr);
    EXPECT_EQ(model.rowCount(), 0);
}
