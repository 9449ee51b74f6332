#pragma once
// The action that opens the repository editor window on a branch: put it on
// any menu or toolbar (its parent is the window it belongs to), name the
// root path, the view kind, an options path and the window's title.
//
// Ownership: a QObject owned by its Qt parent. The window it opens frees
// itself when closed.

#include "framework/HbAppFrameworkIntf.h"
#include "framework/ui/HbActnList.h"

class QWidget;

using THbObjRepoEditorClose = std::function<void(QObject* sender, int modalResult)>;

class THbCustomObjRepoEditorAction : public THbPermissionAction {
    Q_OBJECT
public:
    explicit THbCustomObjRepoEditorAction(QObject* parent = nullptr);

    THbObjRepoEditorKind EditorKind() const { return FEditorKind; }
    void SetEditorKind(THbObjRepoEditorKind value) { FEditorKind = value; }
    const QString& EditorRootPath() const { return FEditorRootPath; }
    void SetEditorRootPath(const QString& value) { FEditorRootPath = value; }
    const QString& EditorTitle() const { return FEditorTitle; }
    void SetEditorTitle(const QString& value) { FEditorTitle = value; }
    const QString& EditorOptionsPath() const { return FEditorOptionsPath; }
    void SetEditorOptionsPath(const QString& value) { FEditorOptionsPath = value; }
    bool EditorShowModal() const { return FEditorShowModal; }
    void SetEditorShowModal(bool value) { FEditorShowModal = value; }
    THbObjRepoEditorClose OnModalEditorClose;

    // Copies the five editor settings.
    void AssignTo(THbCustomObjRepoEditorAction* dest) const;

protected:
    // Opens the window (modally when asked, with the normal cursor).
    bool ExecuteDefault() override;

private:
    THbObjRepoEditorKind FEditorKind = orekStructure;
    QString FEditorRootPath;
    QString FEditorTitle;
    QString FEditorOptionsPath;
    bool FEditorShowModal = false;
};

class THbObjRepoEditorAction : public THbCustomObjRepoEditorAction {
    Q_OBJECT
public:
    using THbCustomObjRepoEditorAction::THbCustomObjRepoEditorAction;
};

// Opens the editor window on a branch as the action does; with modal, the
// modal result comes back (0 otherwise).
int ShowObjRepoEditor(const QString& rootPath, const QString& title, THbObjRepoEditorKind kind = orekStructure,
                      const QString& optionsPath = QString(), bool modal = false);

// Start-up and end of the editor window's unit: the window class and its
// factory, the options classes and their kind "Framework - parametry", the
// clipboard format and the selection factory.
void HbAFObjRepoEditorFormInitialize();
void HbAFObjRepoEditorFormFinalize();
