#pragma once
// The wagons section of a CIM note ("18./21.-25. Wagony", printed boxes 18
// and 21 to 25): the wagons grid form (uELPWagonsGrid.Form) with the CIM
// note's columns under the bands "Wagon", "Towary", "ARC/MRN/Cło" and
// "Pozycje" and its detail tabs "21.-25 &Towary/Opakowania" (two-line
// commodity rows with their German texts under the Polish ones), "21.-25.
// &UTI", "2&1. Przybory" and "Plom&by". What the CIM note adds: the customs
// procedure and MRN-type lists, the customs hint, and the CUV note's
// columns ("Ochronny", "ARC" and "MRN - typ" hidden, "Długość" shown).
//
// Ownership: as the wagons grid form's (a window, not counted); the
// view-model is kept by reference and must outlive its detaching or the form.

#include "enote/cim/vm/uELPCIMVM.Intf.h"
#include "enote/editor/widgets/uELPWagonsGrid.Form.h"

inline const QString SELPCIMWagonsGridCaption = QStringLiteral("18./21.-25. Wagony");

class TfELPCIMWagonsGrid : public TfELPWagonsGridForm, public virtual IHbMVVMView<IELPCIMWagonEditVM> {
    Q_OBJECT
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;

    explicit TfELPCIMWagonsGrid(QWidget* AParent = nullptr);

    // Keeps the edit keyboard for the cell editors; returns the form.
    TfELPCIMWagonsGrid* PrepareKeyboard(const IPtr<IQDDocumentEditKeyboard>& AKeyboard);
    IPtr<IELPCIMWagonEditVM> GetViewModel() override { return FCIMViewModel; }
    // The CIM wagons view-model (it is also the note's IELPWagonsEditVM;
    // one that is not is refused as none).
    void SetViewModel(const IPtr<IELPCIMWagonEditVM>& AViewModel) override;
    // The same through the wagons view-model the note's edit view-model
    // hands out (IELPCIMEditVM::Wagons).
    void SetWagonsViewModel(const IPtr<IELPWagonsEditVM>& AViewModel);

protected:
    bool NoteCUV() const override;
    QString WagonCellHint(TELPWagonsGridColumnId AId, int ARow) const override;
    QString ListCellHint(int AList, const QString& AFieldName, const QString& AText) const override;

private:
    IPtr<IELPCIMWagonEditVM> FCIMViewModel;
};
