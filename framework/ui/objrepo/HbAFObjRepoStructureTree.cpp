/*
 * Shows repository nodes in a two-column tree and runs the actions on the picked one. A pick goes
 * through TreeClick into the shared selection object, and the path kept there drives the enabled
 * states and is the subtree that copy, paste, export and import work on. Changes to the options
 * come back as observer messages and switch the description column, while other messages lead to a
 * refresh. Imports run inside one error wrapper and refresh the tree only after they succeeded. A
 * data source has to be set before there is anything to pick, and it is detached again before the
 * frame goes.
 */
#include "framework/ui/objrepo/HbAFObjRepoStructureTree.h"

#include "framework/HbAppOptions.h"
#include "framework/HbExcept.h"
#include "framework/HbObjectFactory.h"
#include "framework/ui/HbActnList.h"
#include "framework/ui/HbForms.h"
#include "framework/ui/objrepo/HbAFObjRepoTreeDataSource.h"
#include "framework/ui/objrepo/HbTreeListData.h"
#include "platform/clipboard/Clipbrd.h"
#include "platform/rtl/Streams.h"
#include <QClipboard>
#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

const char* const SImportError = "Podczas tworzenia struktury obiektów wystapił błąd:\r%s";

THbObjectTreeImportOptions ImportOptions()
{
    // File import and clipboard paste both load with this one set of options, so a subtree comes
    // in the same way by either route.
    return {ioiUseParentStoreParams, ioiClearStoreId, ioiUpdateObjects};
}

// Any failure of an import becomes the frame's own error with the cause
// as its inner exception.
template <class F>
void Importing(F&& f)
{
    // The handlers are tried in order, so EAbort has to stand first: an abort passes through
    // unchanged and is not turned into an import error. Standard library exceptions come last and
    // give only their text, with no inner exception.
    try {
        f();
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& e) {
        HbException outer(QString::fromUtf8(SImportError), {Variant(e.Message())});
        // The caught exception ends with this handler, so the outer one is given a clone to carry
        // along.
        outer.SetInnerException(e.Clone());
        throw outer;
    } catch (const std::exception& e) {
        throw HbException(QString::fromUtf8(SImportError), {Variant(QString::fromLocal8Bit(e.what()))});
    }
}

QFileDialog* MakeFileDialog(QWidget* parent, const QString& title, QFileDialog::AcceptMode mode)
{
    auto* d = new QFileDialog(parent, title);
    d->setObjectName(mode == QFileDialog::AcceptSave ? QStringLiteral("dlgExport") : QStringLiteral("dlgImport"));
    d->setOption(QFileDialog::DontUseNativeDialog, true);
    d->setAcceptMode(mode);
    d->setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    d->setDefaultSuffix(QStringLiteral("xml"));
    d->setNameFilter(QStringLiteral("Pliki XML (*.xml)"));
    d->selectFile(QStringLiteral("*.xml"));
    return d;
}

template <class A>
A* MakeAction(QObject* parent, THbActionList* list, const char* name, const QString& caption, const QString& hint)
{
    // The parent owns the action, the list only groups it. The hint is used twice, as tool tip and
    // as status bar text.
    auto* a = new A(parent);
    a->setObjectName(QString::fromLatin1(name));
    a->setText(caption);
    a->setToolTip(hint);
    a->setStatusTip(hint);
    list->AddAction(a);
    return a;
}

} // namespace

uint16_t CF_HB_OBJECT_REPOSITORY_TREE()
{
    return RegisterClipboardFormat(HB_OBJECT_REPOSITORY_TREE);
}

// ---------------------------------------------------------------- options

THbObjRepoEditorStructOptions::~THbObjRepoEditorStructOptions()
{
    // Options can be destroyed while listeners are still registered on them; taking the notifier
    // out keeps the observer manager from holding a dead pointer.
    ObserverNotifierRemove(this, false);
}

void THbObjRepoEditorStructOptions::SetDescriptionVisible(bool value)
{
    // Setting the value it already has sends no message, so listeners do no needless work.
    if (value == FDescriptionVisible)
        return;
    FDescriptionVisible = value;
    ObserverNotify(this, HbObjRepoStructOptionsChanged);
}

void THbObjRepoEditorStructOptions::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<THbObjRepoEditorStructOptions*>(dest)) {
        // The copy goes through the setter of the destination, so the destination's own listeners
        // hear of a changed value. Writing the field directly would leave their column as it was.
        d->SetDescriptionVisible(FDescriptionVisible);
        return;
    }
    THbPersistent::AssignTo(dest);
}

// ---------------------------------------------------------------- frame

TfObjRepoStructureTree::TfObjRepoStructureTree(TComponent* owner)
    : QWidget(nullptr), TComponent(owner), FCurrentObject(new TStructureTreeCurrentObject)
{
    FOptions = static_cast<THbObjRepoEditorStructOptions*>(GetOptionsClass()->Create());
    // The class has several bases, so the pointer is led through TComponent to TObject. The
    // destructor takes the same route, since the observer manager has to be given the same address
    // for adding and for removing.
    ObserverListenerAdd(FOptions, static_cast<TObject*>(static_cast<TComponent*>(this)));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lstStructure = new QTreeView(this);
    lstStructure->setObjectName(QStringLiteral("lstStructure"));
    FModel = new TcxTreeListModel({QStringLiteral("Nazwa"), QStringLiteral("Opis")}, this);
    // The selection model comes into being with setModel, so the connection to selectionChanged
    // further down has to follow this line.
    lstStructure->setModel(FModel);
    lstStructure->setSelectionMode(QAbstractItemView::SingleSelection);
    lstStructure->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstStructure->setContextMenuPolicy(Qt::CustomContextMenu);
    lstStructure->header()->setStretchLastSection(true);
    lstStructure->setColumnWidth(0, 160);
    layout->addWidget(lstStructure);

    alAkcje = new THbActionList(this);
    alAkcje->setObjectName(QStringLiteral("alAkcje"));
    aRefresh = MakeAction<THbAction>(this, alAkcje, "aRefresh", QStringLiteral("Odwież"),
                                     QStringLiteral("Odświeżenie widoku struktury"));
    aExportToFile = MakeAction<THbPermissionAction>(this, alAkcje, "aExportToFile", QStringLiteral("Eksportuj do pliku..."),
                                                    QStringLiteral("Eksport drzewa repozytorium obiektów do pliku XML"));
    aImportFromFile = MakeAction<THbPermissionAction>(this, alAkcje, "aImportFromFile", QStringLiteral("Importuj z pliku..."),
                                                      QStringLiteral("Import drzewa repozytorium obiektów z pliku XML"));
    aCopyToClipboard = MakeAction<THbPermissionAction>(this, alAkcje, "aCopyToClipboard", QStringLiteral("Kopiuj"),
                                                       QStringLiteral("Skopiowanie drzewa obiektów do schowka"));
    aCutToClipboard = MakeAction<THbPermissionAction>(this, alAkcje, "aCutToClipboard", QStringLiteral("Wytnij"),
                                                      QStringLiteral("Wycięcie drzewa obiektów do schowka"));
    aPasteFromClipboard = MakeAction<THbPermissionAction>(this, alAkcje, "aPasteFromClipboard", QStringLiteral("Wklej"),
                                                          QStringLiteral("Wklejenie definicji drzewa obiektów ze schowka"));
    aCopyPathName = MakeAction<THbPermissionAction>(
        this, alAkcje, "aCopyPathName", QStringLiteral("Kopiuj ścieżkę"),
        QStringLiteral("Skopiowanie pełnej ścieżki elementu w repozytorium do schowka"));

    dlgExport = MakeFileDialog(this, QStringLiteral("Eksportuj do pliku..."), QFileDialog::AcceptSave);
    dlgImport = MakeFileDialog(this, QStringLiteral("Importuj z pliku..."), QFileDialog::AcceptOpen);

    aRefresh->OnExecute = [this](THbCustomAction*) { Refresh(); };
    aCopyPathName->OnExecute = [this](THbCustomAction*) { CopyPathName(); };
    aCopyToClipboard->OnExecute = [this](THbCustomAction*) { CopyToClipboard(); };
    aPasteFromClipboard->OnExecute = [this](THbCustomAction*) { PasteFromClipboard(); };
    aExportToFile->OnExecute = [this](THbCustomAction*) {
        // The frame's dialogs are used again for each run. A cancelled dialog or an empty
        // selection does nothing, and only the first selected file is taken.
        if (dlgExport->exec() == QDialog::Accepted && !dlgExport->selectedFiles().isEmpty())
            ExportToFile(dlgExport->selectedFiles().constFirst());
    };
    aImportFromFile->OnExecute = [this](THbCustomAction*) {
        if (dlgImport->exec() == QDialog::Accepted && !dlgImport->selectedFiles().isEmpty())
            ImportFromFile(dlgImport->selectedFiles().constFirst());
    };
    // the cut action has no handler: it stays disabled
    for (THbPermissionAction* a : {aCopyToClipboard, aPasteFromClipboard, aExportToFile, aImportFromFile, aCopyPathName})
        a->OnUpdate = [this](THbCustomAction*) { UpdateActions(); };

    pmTree = new QMenu(this);
    pmTree->setObjectName(QStringLiteral("pmTree"));
    pmTree->addAction(aCopyToClipboard);
    pmTree->addAction(aCopyPathName);
    pmTree->addAction(aCutToClipboard);
    pmTree->addAction(aPasteFromClipboard);
    pmTree->addSeparator();
    pmTree->addAction(aExportToFile);
    pmTree->addAction(aImportFromFile);
    pmTree->addSeparator();
    pmTree->addAction(aRefresh);
    // States are brought up to date just before the menu appears, also when it is opened by some
    // way other than the right click handled below.
    connect(pmTree, &QMenu::aboutToShow, this, [this] { alAkcje->UpdateActions(); });
    connect(lstStructure, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        alAkcje->UpdateActions();
        pmTree->popup(lstStructure->viewport()->mapToGlobal(pos));
    });
    // a pick with the mouse or the keyboard
    connect(lstStructure, &QAbstractItemView::clicked, this, [this] { TreeClick(); });
    // Both signals are needed: the keyboard changes the selection without a click, and a click on
    // the node already selected changes no selection. A click on another node runs TreeClick
    // twice, which ends in the same state but tells listeners twice.
    connect(lstStructure->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { TreeClick(); });
    if (QClipboard* cb = QGuiApplication::clipboard())
        connect(cb, &QClipboard::dataChanged, this, [this] { alAkcje->UpdateActions(); });
    FModel->OnError = [](const QString&) {};
    // With no node picked yet the path is empty, so copy, paste, export, import and copy path
    // start out disabled.
    alAkcje->UpdateActions();
}

TfObjRepoStructureTree::~TfObjRepoStructureTree()
{
    // The order matters: the frame first leaves the observer manager in both roles, so no message
    // reaches it half destroyed. The model then lets go of the data source, which belongs to the
    // caller. The options go last, and their own destructor removes them as a notifier.
    TObject* self = static_cast<TComponent*>(this);
    ObserverListenerRemove(self, false);
    ObserverNotifierRemove(self, false);
    FModel->SetDataSource(nullptr);
    delete FOptions;
}

TClass TfObjRepoStructureTree::GetOptionsClass()
{
    return THbObjRepoEditorStructOptions::StaticClass();
}

void TfObjRepoStructureTree::SetDataSource(THbObjectRepositoryDataSource* value)
{
    // Setting the same source again is ignored and keeps the selection; Refresh is the way to read
    // it anew.
    if (value == FDataSource)
        return;
    FDataSource = value;
    FModel->SetDataSource(value);
    lstStructure->expandToDepth(0);
    // The old object belongs to the previous source, so object and path are emptied together.
    // UpdateActions then finds no path and disables the actions that need one. Listeners are not
    // told of this reset.
    FCurrentObject->SetCurrentObject(nullptr);
    FCurrentObject->SetCurrentObjectPath(QString());
    alAkcje->UpdateActions();
}

void TfObjRepoStructureTree::SetOptions(THbObjRepoEditorStructOptions* value)
{
    // Null and the frame's own options are skipped for copying, but the column is still brought in
    // line with the current options.
    if (value && value != FOptions)
        FOptions->Assign(value);
    ShowDescription();
}

QString TfObjRepoStructureTree::CurrentPath() const
{
    return FCurrentObject->GetCurrentObjectPath();
}

void TfObjRepoStructureTree::ShowDescription()
{
    // Column 1 is "Opis". It is hidden rather than removed, so the model keeps both columns and
    // its value indexes.
    lstStructure->setColumnHidden(1, !FOptions->DescriptionVisible());
    lstStructure->viewport()->update();
}

void TfObjRepoStructureTree::ObserverNotification(TObject*, const QString& message, IInterface*)
{
    // Only the options message is answered by a mere change of the view. Any other message,
    // whoever sent it, makes the tree read its data again through the refresh action.
    if (message == HbObjRepoStructOptionsChanged)
        ShowDescription();
    else
        aRefresh->Execute();
}

void TfObjRepoStructureTree::TreeClick()
{
    // Asking for column 0 gives one index for the selected row instead of one per column. When
    // nothing is selected the method returns early, so the last current object and its path stay
    // as they were.
    const QModelIndexList rows = lstStructure->selectionModel()->selectedRows(0);
    if (rows.isEmpty())
        return;
    auto* node = static_cast<TObject*>(FModel->HandleOf(rows.constFirst()));
    FCurrentObject->SetCurrentObject(node);
    // A node that is no THbCustomOptions becomes the current object with an empty path, which
    // disables the actions that work on a path.
    auto* options = dynamic_cast<THbCustomOptions*>(node);
    FCurrentObject->SetCurrentObjectPath(options ? options->FullPathName() : QString());
    // The actions are updated before listeners are told, so a listener already sees them matching
    // the new path. It receives the selection object itself and can read both the node and the
    // path from it.
    alAkcje->UpdateActions();
    ObserverNotify(static_cast<TComponent*>(this), HbObjRepoTreeCurrentObjectChanged, FCurrentObject.get());
}

void TfObjRepoStructureTree::UpdateActions()
{
    // The path is the one condition for four of the actions. Paste also needs the clipboard to
    // hold the repository format, and without a path the clipboard is not asked at all.
    const bool path = !CurrentPath().isEmpty();
    for (THbPermissionAction* a : {aCopyPathName, aCopyToClipboard, aExportToFile, aImportFromFile})
        a->SetEnabled(path);
    aPasteFromClipboard->SetEnabled(path && Clipboard().HasFormat(CF_HB_OBJECT_REPOSITORY_TREE()));
}

IPtr<IHbObjectRepository> TfObjRepoStructureTree::Repository() const
{
    return HbObjectRepositoryIntfFunc();
}

void TfObjRepoStructureTree::Refresh()
{
    if (FDataSource) {
        // The nodes are announced as changed first and the top level is opened afterwards, so the
        // expansion works on the tree as it stands after the change. Without a source nothing
        // happens.
        FDataSource->DataChanged();
        lstStructure->expandToDepth(0);
    }
}

void TfObjRepoStructureTree::CopyPathName()
{
    // The text comes from the container found in the repository, not from the stored path, so it
    // is written the way the node itself names it. When the node offers no container interface the
    // clipboard keeps its content.
    TPersistent* node = Repository()->GetContainer(CurrentPath(), -1);
    IPtr<IHbObjectRepositoryContainer> c;
    if (Supports<IHbObjectRepositoryContainer>(static_cast<IInterface*>(dynamic_cast<THbCustomOptions*>(node)), &c))
        Clipboard().SetAsText(c->GetFullPathName());
}

void TfObjRepoStructureTree::CopyToClipboard()
{
    // The subtree is written to memory before the clipboard is opened. If saving fails, the
    // exception leaves here and what the user had on the clipboard is still there.
    TMemoryStream stream;
    Repository()->ObjectTreeSaveToStream(stream, CurrentPath());
    TClipboard& cb = Clipboard();
    cb.Open();
    // The destructor closes the clipboard on every way out, also when clearing or writing throws;
    // left open, it would stay held by this program.
    struct Closer {
        TClipboard& c;
        ~Closer() { c.Close(); }
    } closer{cb};
    cb.Clear();
    cb.SetAsBytes(CF_HB_OBJECT_REPOSITORY_TREE(), stream.ToBytes());
}

void TfObjRepoStructureTree::PasteFromClipboard()
{
    // Reading the clipboard lies inside the wrapper too, so a failure there is reported in the
    // same form as a failure while loading.
    Importing([this] {
        TMemoryStream stream;
        {
            // The inner block ends before the import starts, so the clipboard is held just for the
            // read and not during the loading of the subtree.
            TClipboard& cb = Clipboard();
            cb.Open();
            struct Closer {
                TClipboard& c;
                ~Closer() { c.Close(); }
            } closer{cb};
            stream.WriteBytes(cb.GetAsBytes(CF_HB_OBJECT_REPOSITORY_TREE()));
        }
        // Writing left the position at the end of the stream; without going back to 0 the import
        // would find nothing to read.
        stream.SetPosition(0);
        Repository()->ObjectTreeLoadFromStream(stream, CurrentPath(), ImportOptions());
    });
    // Reached only after a successful load, since Importing rethrows every failure.
    aRefresh->Execute();
}

void TfObjRepoStructureTree::ExportToFile(const QString& fileName)
{
    // Export does not pass through Importing, so its errors reach the caller as they were raised.
    Repository()->ObjectTreeSaveToFile(fileName, CurrentPath());
}

void TfObjRepoStructureTree::ImportFromFile(const QString& fileName)
{
    THbScreenHelper::CursorWait();
    // The guard gives the cursor back on success and on error alike, and only after the refresh at
    // the end, which therefore still shows the wait cursor.
    struct CursorEnd {
        ~CursorEnd() { THbScreenHelper::CursorEnd(); }
    } end;
    Importing([&] { Repository()->ObjectTreeLoadFromFile(fileName, CurrentPath(), ImportOptions()); });
    aRefresh->Execute();
}

bool TfObjRepoStructureTree::event(QEvent* e)
{
    // Shortcuts of this frame rest while its window is inactive, so keys pressed in another window
    // do not start them. The event still goes on to QWidget.
    if (e->type() == QEvent::WindowActivate)
        alAkcje->SetShortcutSuspend(false);
    else if (e->type() == QEvent::WindowDeactivate)
        alAkcje->SetShortcutSuspend(true);
    return QWidget::event(e);
}

// ---------------------------------------------------------------- registration

namespace {
THbObjectFactory* GCurrentObjectFactory = nullptr;
}

void RegisterHbAFObjRepoStructureTreeTypes()
{
    ClassRegistrar<THbObjRepoEditorStructOptions>().Property<bool>(
        QStringLiteral("DescriptionVisible"), &THbObjRepoEditorStructOptions::DescriptionVisible,
        &THbObjRepoEditorStructOptions::SetDescriptionVisible).Default(Variant(true));
    ClassRegistrar<TStructureTreeCurrentObject>(false);
    ClassRegistrar<TfObjRepoStructureTree>();
    CF_HB_OBJECT_REPOSITORY_TREE();
    // The factory is made once; calling the registration again keeps it. Unregistering sets the
    // pointer back to null, so a later registration makes a new one.
    if (!GCurrentObjectFactory)
        GCurrentObjectFactory = NewObjectFactory<IHbObjRepoStructSelectedObject, TStructureTreeCurrentObject>();
}

void UnregisterHbAFObjRepoStructureTreeTypes()
{
    delete GCurrentObjectFactory;
    GCurrentObjectFactory = nullptr;
    TClassRegistry::Instance().Unregister(TfObjRepoStructureTree::StaticClass());
}
