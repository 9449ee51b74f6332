#pragma once
// Attributes put on properties that hold a repository path: where the
// repository-path editor lets the user choose, and how it shows the choice.

#include "platform/rtti/Rtti.h"
#include <QString>

// A repository path ("\Aplikacja\...").
using THbObjRepoPath = QString;

enum THbObjRepoPathEditorKind { pekDialogTree, pekDialogList, pekList };

// The path under which the editor offers the choice.
class ObjRepoRootPathAttribute : public TCustomAttribute {
public:
    explicit ObjRepoRootPathAttribute(const QString& rootPath) : FRootPath(rootPath) {}
    QString AttributeName() const override { return QStringLiteral("ObjRepoRootPathAttribute"); }
    const QString& RootPath() const { return FRootPath; }

private:
    QString FRootPath;
};

// How the editor shows the choice.
class ObjRepoPathEditorKindAttribute : public TCustomAttribute {
public:
    explicit ObjRepoPathEditorKindAttribute(THbObjRepoPathEditorKind kind) : FEditorKind(kind) {}
    QString AttributeName() const override { return QStringLiteral("ObjRepoPathEditorKindAttribute"); }
    THbObjRepoPathEditorKind EditorKind() const { return FEditorKind; }

private:
    THbObjRepoPathEditorKind FEditorKind;
};

// Registers THbObjRepoPathEditorKind's value names.
void RegisterHbAFObjRepoStdUtilsTypes();
