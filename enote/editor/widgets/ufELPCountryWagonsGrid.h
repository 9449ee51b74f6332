#pragma once
// The wagons section of a domestic note ("12.-14. Wagony"): the wagons
// grid form (uELPWagonsGrid.Form) with the domestic note's columns under
// the bands "Wagon", "Towary" and "Pozycje" and its detail tabs
// "13. &Towary/18. Opakowania", "13. &UTI", "1&9. Przybory", "Plom&by".
//
// Ownership: as the wagons grid form's (a window, not counted); the
// view-model is kept by reference and must outlive its detaching or the form.

#include "enote/editor/widgets/uELPWagonsGrid.Form.h"

inline const QString SELPWagonsGridCaption = QStringLiteral("12.-14. Wagony");

class TfELPCountryWagonsGrid : public TfELPWagonsGridForm, public virtual IHbMVVMView<IELPWagonsEditVM> {
    Q_OBJECT
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;

    explicit TfELPCountryWagonsGrid(QWidget* AParent = nullptr);

    // Keeps the edit keyboard for the cell editors; returns the form.
    TfELPCountryWagonsGrid* PrepareKeyboard(const IPtr<IQDDocumentEditKeyboard>& AKeyboard);
    IPtr<IELPWagonsEditVM> GetViewModel() override { return WagonsViewModel(); }
    void SetViewModel(const IPtr<IELPWagonsEditVM>& AViewModel) override { AttachViewModel(AViewModel); }
};
