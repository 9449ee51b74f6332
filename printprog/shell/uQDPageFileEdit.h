#pragma once
// The entry dialog of one per-copy file: copy number and file name.
//
// Ownership: a widget owned by its parent; it holds a reference to its
// view-model.

#include "printprog/shell/uQDFileSelect.h"
#include <QDialog>

class QPushButton;
class QSpinBox;

inline constexpr const char* SQDPageFileAddCaption = "Dodanie pliku dla strony";
inline constexpr const char* SQDPageFileChangeCaption = "Zmiana pliku dla strony";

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
