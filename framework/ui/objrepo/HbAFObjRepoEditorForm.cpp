/*
 * Hosts the repository editor in a dialog window and passes the caller's settings on to it.
 * Registry, kind and root path are kept in fields, so they may be set before the container exists;
 * a non-empty root path builds it and hands them over. Later changes of these three go straight to
 * the container. The options path is only stored and takes effect at the next change of root path,
 * so it has to be set first. Saving collects the container's changes before the repository is
 * written.
 */
#include "framework/ui/objrepo/HbAFObjRepoEditorForm.h"

#include "framework/HbAppOptions.h"
#include "framework/HbObjectFactory.h"
#include "framework/ui/HbActnList.h"
#include "framework/ui/HbApplication.h"
#include "framework/ui/objrepo/HbAFObjRepoEditorContainer.h"
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TfObjRepoEditorForm::TfObjRepoEditorForm(TComponent* owner) : QDialog(nullptr), TComponent(owner)
{
    setObjectName(QStringLiteral("fObjRepoEditorForm"));
    setWindowTitle(QStringLiteral("Edytor repozytorium"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    pnlEditor = new QWidget(this);
    pnlEditor->setObjectName(QStringLiteral("pnlEditor"));
    (new QVBoxLayout(pnlEditor))->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnlEditor, 1);

    alAkcje = new THbActionList(this);
    alAkcje->setObjectName(QStringLiteral("alAkcje"));
    aSave = new THbPermissionAction(this);
    aSave->setObjectName(QStringLiteral("aSave"));
    aSave->setText(QStringLiteral("Zapisz"));
    aSave->setToolTip(QStringLiteral("Zapisanie obiektów w repozytorium"));
    alAkcje->AddAction(aSave);
    aClose = new THbAction(this);
    aClose->setObjectName(QStringLiteral("aClose"));
    aClose->setText(QStringLiteral("Zamknij"));
    aClose->setToolTip(QStringLiteral("Zamknięcie okna"));
    alAkcje->AddAction(aClose);
    aSave->OnExecute = [this](THbCustomAction*) { Save(); };
    aClose->OnExecute = [this](THbCustomAction*) { close(); };

    // fixed sizes: the buttons sit where a user (and a test) expects them
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(4, 4, 4, 4);
    buttons->setSpacing(6);
    buttons->addStretch(1);
    auto makeButton = [&](const char* name, THbCustomAction* action) {
        auto* b = new QPushButton(action->text(), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(action->toolTip());
        b->setFixedSize(90, 28);
        // Push buttons in a dialog are auto-default otherwise, and Enter in an edit field could
        // then press one of them and save or close.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, action, [action] { action->Execute(); });
        connect(action, &QAction::changed, b, [b, action] { b->setEnabled(action->isEnabled()); });
        buttons->addWidget(b);
        return b;
    };
    btnSave = makeButton("btnSave", aSave);
    btnClose = makeButton("btnClose", aClose);
    layout->addLayout(buttons);
}

TfObjRepoEditorForm::~TfObjRepoEditorForm()
{
    // the container is a component of the form: it goes with the components
    FEditor = nullptr;
}

IPtr<IInterface> TfObjRepoEditorForm::GetEditorsRegistry()
{
    return IPtr<IInterface>(FEditorsRegistry.get());
}

QString TfObjRepoEditorForm::GetPermissionName()
{
    return aSave->PermissionOptions().PermissionName();
}

void TfObjRepoEditorForm::SetPermissionName(const QString& name)
{
    aSave->PermissionOptions().SetPermissionName(name);
}

void TfObjRepoEditorForm::SetEditorsRegistry(const IPtr<IInterface>& registry)
{
    IPtr<IHbObjRepoEditorsRegistry> r;
    // The check comes before the field is touched, so a rejected object leaves the old registry in
    // use.
    if (registry && !Supports<IHbObjRepoEditorsRegistry>(registry, &r))
        throw EIntfCastError(QStringLiteral("Interface: %s is not supported."), {GUIDToString(IHbObjRepoEditorsRegistry::IID)});
    FEditorsRegistry = r;
    if (FEditor)
        FEditor->SetEditorsRegistry(FEditorsRegistry);
}

void TfObjRepoEditorForm::SetKind(THbObjRepoEditorKind kind)
{
    FKind = kind;
    if (FEditor)
        FEditor->SetKind(kind);
}

void TfObjRepoEditorForm::SetRootPath(const QString& path)
{
    // An empty path on a new window equals the initial value and stops here, so no container is
    // made.
    if (path == FRootPath)
        return;
    FRootPath = path;
    if (FEditor) {
        LoadOptions();
        FEditor->SetRootPath(path);
        return;
    }
    auto* editor = new TfObjRepoEditorContainer(this);
    editor->setObjectName(QStringLiteral("FEditor"));
    try {
        // Set before LoadOptions, which returns at once while FEditor is null.
        FEditor = editor;
        LoadOptions();
        editor->SetRootPath(FRootPath);
        editor->SetKind(FKind);
        if (FEditorsRegistry)
            editor->SetEditorsRegistry(FEditorsRegistry);
        pnlEditor->layout()->addWidget(editor);
    } catch (...) {
        // Reset together with the delete, or the setters would go on calling a freed container.
        FEditor = nullptr;
        delete editor;
        throw;
    }
}

void TfObjRepoEditorForm::LoadOptions()
{
    if (!FEditor || FOptionsPath.isEmpty())
        return;
    IPtr<IHbObjectRepository> repo = FMCreateInterface<IHbObjectRepository>();
    // The clone is freed on return, so the container may take over its values but not the pointer.
    std::unique_ptr<TObject> clone(repo->GetObjectClone(FOptionsPath));
    // Options of the container's own class go in through SetOptions, another persistent object
    // through Assign; with nil or anything else the present options stay.
    if (auto* o = dynamic_cast<THbObjRepoEditorContainerOptions*>(clone.get()))
        FEditor->SetOptions(o);
    else if (auto* p = dynamic_cast<TPersistent*>(clone.get()))
        FEditor->Options()->Assign(p);
}

void TfObjRepoEditorForm::Save()
{
    IPtr<IHbObjectRepository> repo = FMCreateInterface<IHbObjectRepository>();
    // Edits still held by the container must reach the repository before it is told to write.
    if (FEditor)
        FEditor->SaveChanges();
    repo->OptionsChanged(QString());
    repo->Save();
}

void TfObjRepoEditorForm::PlaceWindow()
{
    if (FPlaced)
        return;
    // Set even when no area is found below: placing is tried once, and a later show keeps the
    // position and size the user chose.
    FPlaced = true;
    QRect area;
    QWidget* main = THbApplication::Instance() ? THbApplication::Instance()->MainForm() : nullptr;
    if (main && main != this) {
        const QRect client = main->rect();
        const QPoint origin = main->geometry().topLeft();
        area = QRect(origin, client.size());
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    } else {
        return;
    }
    // The window takes 80% of the area and is centred by a 10% margin: an area of 1000 x 800 at
    // (100, 50) gives a window of 800 x 640 at (200, 130).
    resize(int(area.width() * 0.8), int(area.height() * 0.8));
    move(area.left() + int(area.width() * 0.1), area.top() + int(area.height() * 0.1));
}

void TfObjRepoEditorForm::Show()
{
    PlaceWindow();
    show();
    raise();
    activateWindow();
}

int TfObjRepoEditorForm::ShowModal()
{
    PlaceWindow();
    // freed once control is back in the event loop, not under the caller
    setAttribute(Qt::WA_DeleteOnClose, false);
    const int result = exec();
    deleteLater();
    return result;
}

void TfObjRepoEditorForm::showEvent(QShowEvent* event)
{
    // Show and ShowModal have placed the window already; this covers one shown by show() or exec()
    // directly.
    PlaceWindow();
    QDialog::showEvent(event);
}

void RegisterHbAFObjRepoEditorFormTypes()
{
    ClassRegistrar<TfObjRepoEditorForm>();
}

void UnregisterHbAFObjRepoEditorFormTypes()
{
    TClassRegistry::Instance().Unregister(TfObjRepoEditorForm::StaticClass());
}
