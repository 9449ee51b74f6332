// The repository editor window as a user meets it: the structure tree's
// rows, popup menu and action states, copy and paste and file export and
// import of a branch, the editor shown beside the tree, the window and the
// action that opens it.

#include "ObjRepoWindowFixture.h"
#include "framework/HbExcept.h"
#include "framework/ui/HbActnList.h"
#include "framework/ui/objrepo/HbAFObjRepoEditorContainer.h"
#include "framework/ui/objrepo/HbAFObjRepoEditorForm.h"
#include "framework/ui/objrepo/HbAFObjRepoEditorPersistent.h"
#include "framework/ui/objrepo/HbAFObjRepoEditorRegistry.h"
#include "framework/ui/objrepo/HbRTTIContainer.h"
#include "framework/ui/objrepo/HbPropertyInspector.h"
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>

namespace {

// Shows a filled repository in a structure tree, starting at the root path. The tree gets a plain
// pointer to the data source, which the fixture owns.
class StructureTree : public ObjRepoWindowFixture {
protected:
    void SetUp() override
    {
        ObjRepoWindowFixture::SetUp();
        Fill();
        ds = std::make_unique<THbObjectRepositoryStructDataSource>();
        ds->SetPath(QStringLiteral("\\"));
        tree = std::make_unique<TfObjRepoStructureTree>();
        tree->SetDataSource(ds.get());
        tree->resize(400, 400);
        tree->show();
    }
    void TearDown() override
    {
        // The tree goes first because it was given a pointer to the data source, and both go
        // before the base fixture closes down. Left to the destructors, they would outlive
        // TearDown.
        tree.reset();
        ds.reset();
        ObjRepoWindowFixture::TearDown();
    }
    // Returns the captions in menu order without separators, so a comparison checks order as well
    // as state. It reads the states as they are; the caller runs alAkcje->UpdateActions() first.
    QStringList EnabledActions() const
    {
        QStringList on;
        for (QAction* a : tree->pmTree->actions())
            if (!a->isSeparator() && a->isEnabled())
                on << a->text();
        return on;
    }
    std::unique_ptr<THbObjectRepositoryStructDataSource> ds;
    std::unique_ptr<TfObjRepoStructureTree> tree;
};

// An editor that notes what it was handed.
class TNotingEditor : public TInterfacedObject, public virtual IHbObjRepoEditor {
    HB_CLASS(TNotingEditor, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    // The label is created without a parent, so the editor frees it. A widget that was placed in a
    // parent meanwhile removes itself from it when deleted.
    ~TNotingEditor() override { delete FControl; }
    QWidget* GetControl() override { return FControl; }
    void SetObjectInfo(const IPtr<IHbObjRepoStructSelectedObject>& info) override
    {
        // Both values are copied during the call. Afterwards the selection holds the node itself
        // again and not the node's data, so reading it later would give a different object.
        SeenObject = info->GetCurrentObject();
        SeenPath = info->GetCurrentObjectPath();
    }
    // Static, because the container creates the editor from its class and the test has no instance
    // to ask. The values are those of the last call.
    static inline TObject* SeenObject = nullptr;
    static inline QString SeenPath;

private:
    QWidget* FControl = new QLabel(QStringLiteral("noting"));
};

} // namespace

TEST_F(StructureTree, ShowsTheBranchInTwoColumnsWithThePopupMenuInOrder)
{
    EXPECT_EQ(tree->FModel->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nazwa"));
    EXPECT_EQ(tree->FModel->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Opis"));
    // Each level adds two spaces: the root has none, Dane has two, Pod four and Opcja3 six.
    EXPECT_EQ(Rows(tree->lstStructure),
              (QStringList{"\\", "  Dane", "    Opcja1", "    Opcja2", "    Pod", "      Opcja3", "  Inne"}));

    struct Item {
        const char* Caption;
        const char* Hint;
    };
    // The rows are compared by position, and an empty caption stands for a separator.
    const Item menu[] = {
        {"Kopiuj", "Skopiowanie drzewa obiektów do schowka"},
        {"Kopiuj ścieżkę", "Skopiowanie pełnej ścieżki elementu w repozytorium do schowka"},
        {"Wytnij", "Wycięcie drzewa obiektów do schowka"},
        {"Wklej", "Wklejenie definicji drzewa obiektów ze schowka"},
        {"", ""},
        {"Eksportuj do pliku...", "Eksport drzewa repozytorium obiektów do pliku XML"},
        {"Importuj z pliku...", "Import drzewa repozytorium obiektów z pliku XML"},
        {"", ""},
        {"Odwież", "Odświeżenie widoku struktury"},
    };
    const QList<QAction*> actions = tree->pmTree->actions();
    // Must stop the test on a mismatch, since the loop uses the action's index to read the menu
    // array and a longer menu would run past its end.
    ASSERT_EQ(actions.size(), int(std::size(menu)));
    for (int i = 0; i < actions.size(); ++i) {
        EXPECT_EQ(actions[i]->text(), QString::fromUtf8(menu[i].Caption)) << i;
        // QAction falls back to its text when no tooltip was set, so an action without a hint of
        // its own would show up here as a difference.
        EXPECT_EQ(actions[i]->toolTip().isEmpty() ? QString() : actions[i]->toolTip(),
                  actions[i]->isSeparator() ? QString() : QString::fromUtf8(menu[i].Hint))
            << i;
    }
    for (QFileDialog* d : {tree->dlgExport, tree->dlgImport}) {
        EXPECT_EQ(d->defaultSuffix(), QStringLiteral("xml"));
        EXPECT_EQ(d->nameFilters(), QStringList{QStringLiteral("Pliki XML (*.xml)")});
    }
    EXPECT_EQ(tree->dlgExport->windowTitle(), QStringLiteral("Eksportuj do pliku..."));
    EXPECT_EQ(tree->dlgImport->windowTitle(), QStringLiteral("Importuj z pliku..."));

    // the description column follows the options
    EXPECT_FALSE(tree->lstStructure->isColumnHidden(1));
    // The change is made on the options object the tree already has, and the column must follow
    // without the options being set again.
    tree->Options()->SetDescriptionVisible(false);
    EXPECT_TRUE(tree->lstStructure->isColumnHidden(1));
    SaveShot(tree.get(), QStringLiteral("objrepo-structure-tree"));
}

TEST_F(StructureTree, ActionsFollowTheCurrentPathAndTheClipboard)
{
    tree->UpdateActions();
    tree->alAkcje->UpdateActions();
    EXPECT_EQ(EnabledActions(), QStringList{QStringLiteral("Odwież")}) << "nothing picked";

    Pick(tree.get(), QStringLiteral("\\Dane\\Pod"));
    EXPECT_EQ(tree->CurrentPath(), QStringLiteral("\\Dane\\Pod"));
    // Replaces the clipboard content with plain text. Pasting depends on the repository's own
    // clipboard format, so a clipboard that is merely not empty leaves it disabled.
    Clipboard().SetAsText(QStringLiteral("tylko tekst"));
    tree->alAkcje->UpdateActions();
    EXPECT_EQ(EnabledActions(), (QStringList{"Kopiuj", "Kopiuj ścieżkę", "Eksportuj do pliku...", "Importuj z pliku...",
                                             "Odwież"}))
        << "text on the clipboard is no branch to paste";

    tree->CopyToClipboard();
    // The states are worked out when the list is updated, so the new clipboard content shows in
    // them after this call.
    tree->alAkcje->UpdateActions();
    EXPECT_TRUE(tree->aPasteFromClipboard->isEnabled());
    EXPECT_FALSE(tree->aCutToClipboard->isEnabled()) << "cutting does nothing here";

    tree->CopyPathName();
    EXPECT_EQ(Clipboard().AsText(), QStringLiteral("\\Dane\\Pod"));
}

TEST_F(StructureTree, PastingABranchPutsAnEqualOneUnderThePickedNode)
{
    Pick(tree.get(), QStringLiteral("\\Dane\\Pod"));
    tree->CopyToClipboard();
    const QByteArray block = Clipboard().GetAsBytes(CF_HB_OBJECT_REPOSITORY_TREE());
    EXPECT_TRUE(block.contains("<ObjRepoTree")) << "the block is the repository's branch export";
    EXPECT_EQ(ClipboardFormatMimeType(CF_HB_OBJECT_REPOSITORY_TREE()),
              QStringLiteral("application/x-HB_OBJECT_REPOSITORY_TREE"));

    // The copied node becomes a child of the picked one: Pod lands at \Inne\Pod and brings Opcja3
    // along.
    Pick(tree.get(), QStringLiteral("\\Inne"));
    tree->PasteFromClipboard();
    ASSERT_TRUE(Has(QStringLiteral("\\Inne\\Pod\\Opcja3")));
    EXPECT_EQ(Get(QStringLiteral("\\Inne\\Pod\\Opcja3"))->Text, QStringLiteral("trzy"));
    EXPECT_TRUE(Rows(tree->lstStructure).contains(QStringLiteral("      Opcja3")));
    // Rows 0 to 5 are the root, Dane and its four descendants, so mid(6) starts at Inne. Opcja3
    // also appears under Dane, and this check is what places the pasted one under Inne.
    EXPECT_EQ(Rows(tree->lstStructure).mid(6), (QStringList{"  Inne", "    Pod", "      Opcja3"})) << "the tree shows it";
}

TEST_F(StructureTree, AFailedPasteOrImportReportsTheCauseAndChangesNothing)
{
    // the first export loads every node, which shows in the group's own
    // data; from then on the export is stable
    Export(QStringLiteral("\\"));
    const std::string before = Export(QStringLiteral("\\"));
    Pick(tree.get(), QStringLiteral("\\Inne"));
    const QString bad = Folders.Path("bad.xml");
    // The file starts like a real export but has an unknown element and unclosed tags. The
    // clipboard block breaks off after its opening tags, so the two ways in fail on different
    // input.
    Folders.WriteFile("bad.xml", "<ObjRepoTree RepoName=\"X\"><ObjRepoGroup><ObjectInfo><Nope/></ObjectInfo>");
    Clipboard().SetAsBytes(CF_HB_OBJECT_REPOSITORY_TREE(), "<ObjRepoTree><ObjRepoGroup>");

    // The std::function wrapper gives both lambdas one type, which the braced list needs in order
    // to be looped over.
    for (const auto& act : {std::function<void()>([&] { tree->PasteFromClipboard(); }),
                            std::function<void()>([&] { tree->ImportFromFile(bad); })}) {
        try {
            act();
            ADD_FAILURE() << "no error";
        } catch (const HbException& e) {
            // The message is a fixed heading, a carriage return and then the text of the inner
            // exception. The inner exception is asserted before it is used for the ending.
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Podczas tworzenia struktury obiektów wystapił błąd:\r")))
                << e.Message().toStdString();
            ASSERT_TRUE(e.InnerException());
            EXPECT_TRUE(e.Message().endsWith(e.InnerException()->Message()));
        }
        // Comparing the export of the whole repository also catches nodes that were created before
        // the error and left behind.
        EXPECT_EQ(Export(QStringLiteral("\\")), before);
        EXPECT_EQ(THbScreenHelper::CursorCount(), 0) << "the busy cursor ended";
    }
}

TEST_F(StructureTree, ExportAndImportGiveTwoEqualBranches)
{
    const QString file = Folders.Path("pod.xml");
    Pick(tree.get(), QStringLiteral("\\Dane\\Pod"));
    tree->ExportToFile(file);
    Pick(tree.get(), QStringLiteral("\\Inne"));
    tree->ImportFromFile(file);
    ASSERT_TRUE(Has(QStringLiteral("\\Inne\\Pod\\Opcja3")));
    // Saving and reopening makes the checks below read what was stored, not the objects that the
    // import left in memory.
    Repo->Save();
    Reopen();
    EXPECT_EQ(Get(QStringLiteral("\\Inne\\Pod\\Opcja3"))->Text, QStringLiteral("trzy"));
    EXPECT_EQ(Get(QStringLiteral("\\Dane\\Pod\\Opcja3"))->Count, Get(QStringLiteral("\\Inne\\Pod\\Opcja3"))->Count);
}

// ---------------------------------------------------------------- container

class EditorContainer : public ObjRepoWindowFixture {
protected:
    void SetUp() override
    {
        ObjRepoWindowFixture::SetUp();
        Fill();
        c = std::make_unique<TfObjRepoEditorContainer>();
        c->SetRootPath(QStringLiteral("\\"));
        c->resize(1000, 600);
        c->show();
        // Lets pending layout work finish, so that the tests read settled widths.
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // The container works on the repository's nodes, so it is freed before the base fixture
        // closes down.
        c.reset();
        ObjRepoWindowFixture::TearDown();
    }
    TfObjRepoStructureTree* Tree() { return c->Structure(); }
    std::unique_ptr<TfObjRepoEditorContainer> c;
};

TEST_F(EditorContainer, TheTreeTakesAtLeastThreeTenthsAndAnOptionNodeShowsItsData)
{
    ASSERT_NE(Tree(), nullptr);
    EXPECT_EQ(Tree()->parentWidget(), c->pnlStructure);
    // Three tenths of the 1000 pixels set in SetUp.
    EXPECT_GE(c->pnlStructure->width(), 300);
    EXPECT_FALSE(c->Editor()) << "no editor before a pick";

    Pick(Tree(), QStringLiteral("\\Dane\\Opcja1"));
    auto* persistent = dynamic_cast<THbObjRepoEditorPersistent*>(c->Editor().get());
    ASSERT_NE(persistent, nullptr);
    EXPECT_EQ(persistent->GetControl()->parentWidget(), c->pnlEditor);
    EXPECT_TRUE(persistent->GetControl()->isVisible());
    // The node and its data are two objects: GetContainer gives the node, and ObjectReference the
    // options inside it. The editor works on the data, while the tree's selection refers to the
    // node.
    auto* node = dynamic_cast<THbCustomOptions*>(Repo->GetContainer(QStringLiteral("\\Dane\\Opcja1")));
    EXPECT_EQ(persistent->Editor()->InspectedObject(), node->ObjectReference()) << "the editor shows the node's data";
    EXPECT_EQ(Tree()->CurrentObject()->GetCurrentObject(), node) << "the selection holds the node again";
    SaveShot(c.get(), QStringLiteral("objrepo-container"));

    // another option node with the same editor: the same instance, new data
    Pick(Tree(), QStringLiteral("\\Dane\\Opcja2"));
    // The cast brings both sides to the interface pointer. Equality means the container kept its
    // editor and handed it new data, which is also why persistent can still be used below.
    EXPECT_EQ(c->Editor().get(), static_cast<IHbObjRepoEditor*>(persistent));
    auto* other = dynamic_cast<THbCustomOptions*>(Repo->GetContainer(QStringLiteral("\\Dane\\Opcja2")));
    EXPECT_EQ(persistent->Editor()->InspectedObject(), other->ObjectReference());
}

TEST_F(EditorContainer, TheEditorGetsTheNodesDataAndPath)
{
    IPtr<IHbObjRepoEditorsRegistry> registry(new THbObjRepoEditorsRegistry);
    ClassRegistrar<TNotingEditor>();
    // This one entry covers TPersistent and its descendants, so picking an option node leads to
    // the noting editor.
    registry->RegisterEditor(TPersistent::StaticClass(), TNotingEditor::StaticClass());
    c->SetEditorsRegistry(registry);
    Pick(Tree(), QStringLiteral("\\Dane\\Pod\\Opcja3"));
    auto* node = dynamic_cast<THbCustomOptions*>(Repo->GetContainer(QStringLiteral("\\Dane\\Pod\\Opcja3")));
    EXPECT_EQ(TNotingEditor::SeenObject, node->ObjectReference());
    EXPECT_EQ(TNotingEditor::SeenPath, QStringLiteral("\\Dane\\Pod\\Opcja3"));
    EXPECT_EQ(Tree()->CurrentObject()->GetCurrentObject(), node);
    // The registration belongs to the global class registry and would otherwise remain for the
    // tests that follow.
    TClassRegistry::Instance().Unregister(TNotingEditor::StaticClass());
}

TEST_F(EditorContainer, AGroupIsReadOnlyWhenTheOptionsForbidEditingIt)
{
    Pick(Tree(), QStringLiteral("\\Dane"));
    EXPECT_NE(dynamic_cast<THbObjRepoEditorPersistent*>(c->Editor().get()), nullptr) << "groups edited by default";

    THbObjRepoEditorContainerOptions o;
    o.SetStructAllowEdit(false);
    c->SetOptions(&o);
    // Another group is picked, so that an editor is chosen again with the new options in force.
    Pick(Tree(), QStringLiteral("\\Dane\\Pod"));
    ASSERT_NE(dynamic_cast<THbObjRepoEditorGroupReadOnly*>(c->Editor().get()), nullptr);
    auto* label = c->pnlEditor->findChild<QLabel*>(QStringLiteral("lblInfo"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Wybierz element grupy do edycji."));
    EXPECT_TRUE(label->isVisible());
    SaveShot(c.get(), QStringLiteral("objrepo-group-readonly"));

    // an option node still gets its editor
    Pick(Tree(), QStringLiteral("\\Dane\\Opcja1"));
    EXPECT_NE(dynamic_cast<THbObjRepoEditorPersistent*>(c->Editor().get()), nullptr);
}

// ---------------------------------------------------------------- window and action

class EditorForm : public ObjRepoWindowFixture {
protected:
    void SetUp() override
    {
        ObjRepoWindowFixture::SetUp();
        Fill();
        // Saves the filled tree, so that a test which reopens the repository finds these nodes in
        // the store.
        Repo->Save();
    }
    // The window as the factory manager makes it.
    static TfObjRepoEditorForm* NewForm()
    {
        // The interface reference ends when this method returns, yet the tests go on using the
        // window. The caller therefore has to end it, either with delete or by closing it.
        IPtr<IHbObjRepoEditorForm> f = FMCreateInterface<IHbObjRepoEditorForm>(nullptr, true);
        return dynamic_cast<TfObjRepoEditorForm*>(f->GetForm());
    }
};

TEST_F(EditorForm, WithoutARootPathOnlyTheButtonsShow)
{
    TfObjRepoEditorForm* f = NewForm();
    ASSERT_NE(f, nullptr);
    f->resize(600, 400);
    f->Show();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Edytor repozytorium"));
    EXPECT_EQ(f->Editor(), nullptr);
    EXPECT_EQ(f->btnSave->text(), QStringLiteral("Zapisz"));
    EXPECT_EQ(f->btnSave->toolTip(), QStringLiteral("Zapisanie obiektów w repozytorium"));
    EXPECT_EQ(f->btnClose->text(), QStringLiteral("Zamknij"));
    EXPECT_EQ(f->btnClose->toolTip(), QStringLiteral("Zamknięcie okna"));
    EXPECT_TRUE(f->btnSave->isVisible() && f->btnClose->isVisible());
    // QPointer turns null when its object is destroyed, so the test can ask about the window
    // without touching freed memory.
    QPointer<TfObjRepoEditorForm> guard(f);
    f->btnClose->click();
    // Closing leaves the deletion to a posted event. No event loop runs here, so the event has to
    // be delivered by hand; f must not be used afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull()) << "closing frees the window";
}

TEST_F(EditorForm, TakesEightTenthsOfTheMainWindowAndRefusesAForeignRegistry)
{
    QWidget main;
    main.setGeometry(50, 40, 1000, 800);
    main.show();
    THbApplication::Instance()->SetMainForm(&main);
    TfObjRepoEditorForm* f = NewForm();
    f->SetRootPath(QStringLiteral("\\"));
    f->Show();
    // The main window lives on the stack, so the application must let go of it before the test
    // ends. It is cleared ahead of the assertions, one of which can leave the test early.
    THbApplication::Instance()->SetMainForm(nullptr);
    // Eight tenths of 1000 by 800 is 800 by 640. The window is centred on the main one: 50 + (1000
    // - 800) / 2 = 150 across and 40 + (800 - 640) / 2 = 120 down.
    EXPECT_EQ(f->size(), QSize(800, 640));
    EXPECT_EQ(f->pos(), QPoint(150, 120));
    ASSERT_NE(f->Editor(), nullptr);
    EXPECT_EQ(f->Editor()->parentWidget(), f->pnlEditor);

    // A valid object that is not an editors registry. SetEditorsRegistry must refuse it with an
    // interface cast error naming the interface it asked for.
    IPtr<IInterface> foreign(new THbInterfaceContainer);
    try {
        f->SetEditorsRegistry(foreign);
        ADD_FAILURE() << "no error";
    } catch (const EIntfCastError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Interface: {7CA43991-9931-4B25-9A33-39214A4F2D14} is not supported."));
    }
    SaveShot(f, QStringLiteral("objrepo-form"));
    delete f;
}

TEST_F(EditorForm, SaveKeepsAnEditAfterTheRepositoryIsReadAgain)
{
    TfObjRepoEditorForm* f = NewForm();
    f->SetRootPath(QStringLiteral("\\"));
    f->Show();
    QCoreApplication::processEvents();
    TfObjRepoEditorContainer* c = f->Editor();
    ASSERT_NE(c->Structure(), nullptr);
    Pick(c->Structure(), QStringLiteral("\\Dane\\Opcja1"));
    auto* editor = dynamic_cast<THbObjRepoEditorPersistent*>(c->Editor().get());
    ASSERT_NE(editor, nullptr);
    auto* inspector = editor->Editor()->findChild<TcxRTTIInspector*>();
    ASSERT_NE(inspector, nullptr);
    // Goes through the inspector's row as a user's edit would, so the path from the editor to the
    // node's data is tested along with the saving.
    ASSERT_TRUE(inspector->SetRowValue(inspector->FindRow(QStringLiteral("Text")), QStringLiteral("zmieniony")));
    f->btnSave->click();
    // The window shows objects of the open repository, so it is removed before Reopen replaces
    // them. The value read afterwards comes from the store.
    delete f;
    Reopen();
    EXPECT_EQ(Get(QStringLiteral("\\Dane\\Opcja1"))->Text, QStringLiteral("zmieniony"));
}

TEST_F(EditorForm, TheOptionsPathGivesTheContainerItsOptions)
{
    THbObjRepoEditorContainerOptions stored;
    stored.SetStructAllowEdit(false);
    stored.StructOptions()->SetDescriptionVisible(false);
    // osoAllowCreate lets the call create the path, which the filled tree does not have yet.
    Repo->OptionsSet(QStringLiteral("\\Opcje\\Edytor"), &stored, {osoAllowCreate});
    TfObjRepoEditorForm* f = NewForm();
    // Both paths are set before the window is shown. The stored object supplies the container's
    // own flag and, through its StructOptions, the tree's description column.
    f->SetOptionsPath(QStringLiteral("\\Opcje\\Edytor"));
    f->SetRootPath(QStringLiteral("\\"));
    f->Show();
    QCoreApplication::processEvents();
    TfObjRepoEditorContainer* c = f->Editor();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->Options()->StructAllowEdit());
    ASSERT_NE(c->Structure(), nullptr);
    EXPECT_TRUE(c->Structure()->lstStructure->isColumnHidden(1)) << "no description column";
    Pick(c->Structure(), QStringLiteral("\\Dane"));
    EXPECT_NE(dynamic_cast<THbObjRepoEditorGroupReadOnly*>(c->Editor().get()), nullptr);
    delete f;
}

TEST_F(EditorForm, TheActionOpensTheWindowModallyAndReportsHowItClosed)
{
    QWidget owner;
    // The action is a child of owner and is freed with it at the end of the test.
    auto* action = new THbObjRepoEditorAction(&owner);
    action->setText(QStringLiteral("Parametry..."));
    action->SetEditorRootPath(QStringLiteral("\\Dane"));
    action->SetEditorTitle(QStringLiteral("Edycja repozytorium obiektów"));
    action->SetEditorShowModal(true);
    EXPECT_TRUE(action->isEnabled());
    // Starts at -1, so the later check for 0 also proves that the close handler ran.
    int closed = -1;
    QObject* sender = nullptr;
    action->OnModalEditorClose = [&](QObject* s, int result) {
        sender = s;
        closed = result;
    };
    QString caption;
    QStringList rows;
    // Has to be set up before the trigger, which does not return until the modal window closes.
    // The handler therefore collects what the test needs while the window is there, and then
    // clicks the close button to let the trigger return.
    OnNextModal([&](QWidget* w) {
        caption = w->windowTitle();
        QCoreApplication::processEvents();
        if (auto* f = dynamic_cast<TfObjRepoEditorForm*>(w); f && f->Editor() && f->Editor()->Structure())
            rows = Rows(f->Editor()->Structure()->lstStructure);
        SaveShot(w, QStringLiteral("objrepo-action-modal"));
        if (auto* f = dynamic_cast<TfObjRepoEditorForm*>(w))
            f->btnClose->click();
    });
    action->trigger();
    EXPECT_EQ(caption, QStringLiteral("Edycja repozytorium obiektów"));
    // With \Dane as the root path, Dane is the first row and has no indent; its sibling Inne and
    // the repository root are absent.
    EXPECT_EQ(rows, (QStringList{"Dane", "  Opcja1", "  Opcja2", "  Pod", "    Opcja3"})) << "the branch of the root path";
    EXPECT_EQ(sender, action);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(THbScreenHelper::CursorCount(), 0);
    // Delivers the deletion that closing the window left pending, before the fixture closes down.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
