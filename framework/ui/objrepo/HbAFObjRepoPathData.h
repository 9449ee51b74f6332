#pragma once
// The editor of a repository-path property: a tree dialog or a drop-down
// of the leaf paths under the property's root path, over the data source
// the property's attributes name (the flat view for a root holding
// "%Konfiguracja%", the structure view otherwise).
//
// Ownership: the path editor is made per property editor and freed with
// it; its data source and selector live for one use.

#include "framework/HbAFObjRepoStdUtils.h"
#include "framework/HbClasses.h"
#include <QString>
#include <functional>
#include <memory>

class QWidget;
class THbObjectRepositoryDataSource;

class THbObjRepoPathPropertyEditor : public TObject {
    HB_CLASS(THbObjRepoPathPropertyEditor, TObject)
public:
    // Raises "Obiekt klasy: %s nie dziedziczy po klasie TPersistent." for
    // an instance that is not persistent.
    THbObjRepoPathPropertyEditor(TObject* instance, const QString& propertyName, QWidget* ownerForm);

    const QString& RootPath() const { return FRootPath; }
    THbObjRepoPathEditorKind EditorKind() const { return FEditorKind; }
    // A new data source for the root path (the caller frees it).
    std::unique_ptr<THbObjectRepositoryDataSource> CreateDataSource() const;
    // The tree dialog with the current value; True and the value when the
    // user confirmed. "Editor of kind: %s not supported." for pekDialogList.
    bool Edit(QString& value);
    // The leaf paths, sorted as repository paths.
    void GetValues(const std::function<void(const QString&)>& proc) const;

private:
    TPersistent* FInstance;
    QString FPropertyName;
    QWidget* FOwnerForm;
    QString FRootPath = QStringLiteral("\\");
    THbObjRepoPathEditorKind FEditorKind = pekDialogTree;
    TClass FDataSourceClass = nullptr;
};

// Hands each leaf path of a data source to a callback.
class THbObjRepoPathReader : public TObject {
    HB_CLASS(THbObjRepoPathReader, TObject)
public:
    THbObjRepoPathReader(THbObjectRepositoryDataSource* dataSource, std::function<void(const QString&)> getStringProc)
        : FDataSource(dataSource), FGetStringProc(std::move(getStringProc))
    {
    }
    void Execute();

private:
    THbObjectRepositoryDataSource* FDataSource;
    std::function<void(const QString&)> FGetStringProc;
};
