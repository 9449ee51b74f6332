#pragma once
// The per-copy list of graphic files with its add and delete commands.
//
// Ownership: a widget owned by its parent; it holds a reference to its
// view-model.

#include "printprog/shell/uQDPageFileEdit.h"

class QTableWidget;

class TfPagesFiles : public QWidget {
public:
    explicit TfPagesFiles(QWidget* AParent = nullptr);
    void SetViewModel(const IPtr<IQDOptionsPageFileNamesVM>& AValue);
    QTableWidget* Grid() const { return FGrid; }
    QAction* AddAction() const { return FAdd; }
    QAction* DeleteAction() const { return FDelete; }
    // Runs the entry dialog for the current row (adds when the list is empty).
    void EditCurrent();
    void Refresh();
    // After every change of the list.
    std::function<void()> OnChanged;
    // The questions of the frame (delete, file not found); yes is true.
    std::function<bool(const QString&)> Ask;

private:
    void Run(bool AAdd);
    IPtr<IHbBooleanResultView> FileNotFoundView();
    IPtr<IQDOptionsPageFileNamesVM> FViewModel;
    QTableWidget* FGrid;
    QAction* FAdd;
    QAction* FDelete;
};
