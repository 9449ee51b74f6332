#pragma once
// One graphic file name: a macro list and a file chooser over a model's
// macros and chooser.
//
// Ownership: a widget owned by its parent; it holds a reference to its
// view-model.

#include "printprog/shell/uQDPageFilesVM.h"
#include <QWidget>
#include <functional>

class QAction;
class QLineEdit;
class QMenu;

class TfFileSelect : public QWidget {
public:
    explicit TfFileSelect(QWidget* AParent = nullptr);
    // Only a different model is taken; its macros fill the macro list.
    void SetViewModel(const IPtr<IQDOptionsFileNameVMBase>& Value);
    QLineEdit* FileNameBox() const { return FFileName; }
    QMenu* MacroMenu() const { return FMacros; }
    QAction* ChooseAction() const { return FChoose; }
    // Runs on every change of the name by the user or a button.
    std::function<void(const QString&)> OnChanged;
    void SetFileName(const QString& AValue);

private:
    void Put(const QString& AText);
    IPtr<IQDOptionsFileNameVMBase> FViewModel;
    QLineEdit* FFileName;
    QMenu* FMacros;
    QAction* FChoose;
};
