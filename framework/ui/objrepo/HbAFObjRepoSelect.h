#pragma once
// Choosing a repository path in a dialog: the selector shows the structure
// tree of a data source with the current path focused and gives back the
// path of the node the user confirmed.
//
// Ownership: a selector is a component; the dialog it makes lives for one
// Execute. The data source is the caller's.

#include "framework/HbClasses.h"
#include <QDialog>
#include <QPointer>

class QPushButton;
class TDialogActionCancel;
class TDialogActionOK;
class THbActionList;
class THbObjectRepositoryDataSource;
class TfObjRepoStructureTree;

// The dialog "Wybór ścieżki repozytorium".
class TfObjRepoPathSelector : public QDialog {
    Q_OBJECT
public:
    explicit TfObjRepoPathSelector(QWidget* parent = nullptr);
    QWidget* pnlObjRepoTreeView;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    THbActionList* alAkcje;
    TDialogActionOK* actOk;
    TDialogActionCancel* actCancel;
};

class THbCustomObjRepoSelector : public TComponent {
    HB_CLASS(THbCustomObjRepoSelector, TComponent)
public:
    using TComponent::TComponent;
    const QString& Path() const { return FPath; }
    void SetPath(const QString& value) { FPath = value; }
    THbObjectRepositoryDataSource* Data() const { return FData; }
    void SetData(THbObjectRepositoryDataSource* value) { FData = value; }
    // The dialog, shown modally; True (and Path the choice) after OK.
    bool Execute();
    // The parent window of the dialog.
    QWidget* ParentWindow = nullptr;

protected:
    virtual QDialog* CreateSelectorForm() = 0;
    virtual void AcceptSelection() = 0;
    QString FPath;
    THbObjectRepositoryDataSource* FData = nullptr;
};

class THbTreeViewObjRepoSelector : public THbCustomObjRepoSelector {
    HB_CLASS(THbTreeViewObjRepoSelector, THbCustomObjRepoSelector)
public:
    using THbCustomObjRepoSelector::THbCustomObjRepoSelector;
    // While the dialog is open: its tree frame.
    TfObjRepoStructureTree* TreeForm() const;

protected:
    QDialog* CreateSelectorForm() override;
    void AcceptSelection() override;

private:
    QPointer<TfObjRepoStructureTree> FTreeForm;
};
