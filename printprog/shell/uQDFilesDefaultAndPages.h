#pragma once
// The default graphic file above the per-copy list.
//
// Ownership: a widget owned by its parent; it holds a reference to its
// view-model.

#include "printprog/shell/uQDPagesFiles.h"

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
