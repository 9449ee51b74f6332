/*
 * Opens the repository editor window, either from the action's default execution or from a plain
 * function call; both end in one helper that configures the form before showing it. A modal run
 * waits for the result and then tells the close handler, while a modeless run returns at once. The
 * start-up function must run before the first window is opened, because it registers the classes
 * and the factory for the form interface. The finalize function undoes this in roughly the
 * opposite order.
 */
#include "framework/ui/objrepo/HbAFObjRepoEditorActions.h"

#include "framework/HbAppOptions.h"
#include "framework/HbObjectFactory.h"
#include "framework/ui/HbForms.h"
#include "framework/ui/objrepo/HbAFObjRepoEditorContainer.h"
#include "framework/ui/objrepo/HbAFObjRepoEditorForm.h"
#include "framework/ui/objrepo/HbAFObjRepoStructureTree.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"

namespace {

// Registering and unregistering the options class both look the kind up by this text.
const char* const SFrameworkKind = "Framework - parametry";
const char* const SContainerOptionsCaption = "Parametry edytora repozytorium";

// Created once by the initialize function, then deleted and nulled by the finalize function, so
// the pair can run again.
THbPackageManagerFactory* GFormFactory = nullptr;

int OpenEditor(const QString& rootPath, const QString& title, THbObjRepoEditorKind kind, const QString& optionsPath,
               bool modal, const THbObjRepoEditorClose& onClose, QObject* sender)
{
    IPtr<IHbObjRepoEditorForm> form = FMCreateInterface<IHbObjRepoEditorForm>(nullptr, true);
    form->SetKind(kind);
    form->SetOptionsPath(optionsPath);
    form->SetRootPath(rootPath);
    // An empty title leaves the form's own caption in place.
    if (!title.isEmpty())
        form->SetTitle(title);
    // A modeless window yields 0 and its closing never reaches onClose.
    if (!modal) {
        form->Show();
        return 0;
    }
    // Gives the dialog a normal cursor even if the caller set a busy one; Pop restores the level
    // on return or on an exception.
    THbScreenHelper::CursorLevelPush(crDefault);
    struct Pop {
        ~Pop() { THbScreenHelper::CursorLevelPop(); }
    } pop;
    const int result = form->ShowModal();
    // The form reference is dropped first, so onClose runs without this function holding the
    // window.
    form.reset();
    if (onClose)
        onClose(sender, result);
    return result;
}

} // namespace

THbCustomObjRepoEditorAction::THbCustomObjRepoEditorAction(QObject* parent) : THbPermissionAction(parent)
{
    // enabled without a handler: the default execution opens the window
    SetDisableIfNoHandler(false);
    setEnabled(true);
}

void THbCustomObjRepoEditorAction::AssignTo(THbCustomObjRepoEditorAction* dest) const
{
    // OnModalEditorClose is not copied: dest keeps its own handler.
    THbCustomAction::AssignTo(dest);
    dest->FEditorKind = FEditorKind;
    dest->FEditorRootPath = FEditorRootPath;
    dest->FEditorTitle = FEditorTitle;
    dest->FEditorOptionsPath = FEditorOptionsPath;
    dest->FEditorShowModal = FEditorShowModal;
}

bool THbCustomObjRepoEditorAction::ExecuteDefault()
{
    OpenEditor(FEditorRootPath, FEditorTitle, FEditorKind, FEditorOptionsPath, FEditorShowModal, OnModalEditorClose,
               this);
    // True whatever the modal result was; the result itself goes only to OnModalEditorClose.
    return true;
}

int ShowObjRepoEditor(const QString& rootPath, const QString& title, THbObjRepoEditorKind kind,
                      const QString& optionsPath, bool modal)
{
    return OpenEditor(rootPath, title, kind, optionsPath, modal, {}, nullptr);
}

void HbAFObjRepoEditorFormInitialize()
{
    RegisterHbAFObjRepoStructureTreeTypes();
    RegisterHbAFObjRepoEditorContainerTypes();
    RegisterHbAFObjRepoEditorFormTypes();
    if (OptionsKinds().IndexOfKind(QString::fromUtf8(SFrameworkKind)) < 0)
        RegisterStdKinds();
    // The name expands to "HbAppFrameWorkEditors18::TfObjRepoEditorForm".
    if (!GFormFactory)
        GFormFactory = new THbPackageManagerFactory(
            IHbObjRepoEditorForm::IID, Format(QStringLiteral("HbAppFrameWorkEditors%s::TfObjRepoEditorForm"), {QStringLiteral("18")}),
            false);
    // The registry is optional, and the class is added only if the kind exists by now.
    if (IPtr<IHbObjectRepositoryRegistry> reg = ServiceLocator::TryGetService<IHbObjectRepositoryRegistry>())
        if (OptionsKinds().IndexOfKind(QString::fromUtf8(SFrameworkKind)) >= 0)
            reg->RegisterKindClass(QString::fromUtf8(SFrameworkKind), THbObjRepoEditorContainerOptions::StaticClass(),
                                   QString::fromUtf8(SContainerOptionsCaption));
}

void HbAFObjRepoEditorFormFinalize()
{
    if (IPtr<IHbObjectRepositoryRegistry> reg = ServiceLocator::TryGetService<IHbObjectRepositoryRegistry>())
        reg->UnregisterKindClass(QString::fromUtf8(SFrameworkKind), THbObjRepoEditorContainerOptions::StaticClass());
    delete GFormFactory;
    GFormFactory = nullptr;
    UnregisterHbAFObjRepoEditorFormTypes();
    UnregisterHbAFObjRepoEditorContainerTypes();
    UnregisterHbAFObjRepoStructureTreeTypes();
    // The container's unregister function removes only the container class, so its options class
    // goes here.
    TClassRegistry::Instance().Unregister(THbObjRepoEditorContainerOptions::StaticClass());
}
