#pragma once
// The frames that edit the graphic files printed under a document's copies
// over their view-models: one file name with its macros and chooser
// (TfFileSelect), the per-copy list (TfPagesFiles) with its entry dialog
// (TfPageFileEdit), and both together (TfDefaultAndPageFiles).
//
// Ownership: widgets owned by their parents; each frame holds a reference
// to its view-model.

#include "printprog/shell/uQDPageFilesVM.h"
#include <QDialog>
#include <QWidget>
#include <functional>

class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QAction;
class QMenu;

inline constexpr const char* SQDPageFileAddCaption = "Dodanie pliku dla strony";
inline constexpr const char* SQDPageFileChangeCaption = "Zmiana pliku dla strony";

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

// The entry dialog: copy number and file name of one entry.
class TfPageFileEdit : public QDialog {
public:
    TfPageFileEdit(QWidget* AOwner, const IPtr<IQDOptionsPageFileNameVM>& AModel);
    QSpinBox* PageBox() const { return FPage; }
    TfFileSelect* FileSelect() const { return FSelect; }
    QPushButton* OkButton() const { return FOk; }
    // Shows the dialog modally; true when it closed with OK.
    static bool Execute(QWidget* AOwner, const IPtr<IQDOptionsPageFileNameVM>& AModel, const QString& ACaption);
    // Lets a test run the dialog instead of the modal loop: its answer is
    // whether the dialog was accepted.
    static std::function<bool(TfPageFileEdit&)>& DialogExec();
    void OkClicked();

private:
    IPtr<IQDOptionsPageFileNameVM> FModel;
    QSpinBox* FPage;
    TfFileSelect* FSelect;
    QPushButton* FOk;
};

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

class TfDefaultAndPageFiles : public QWidget {
public:
    explicit TfDefaultAndPageFiles(QWidget* AParent = nullptr);
    void SetViewModel(const IPtr<IQDOptionsFileNameVM>& AValue);
    // The model's values shown again (after SetValues).
    void Refresh();
    TfFileSelect* DefaultFile() const { return FDefault; }
    TfPagesFiles* PagesFiles() const { return FPages; }
    // After every change of the default file or of the list.
    std::function<void()> OnChanged;

private:
    IPtr<IQDOptionsFileNameVM> FViewModel;
    TfFileSelect* FDefault;
    TfPagesFiles* FPages;
};
