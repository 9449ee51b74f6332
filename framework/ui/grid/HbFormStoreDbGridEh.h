#pragma once
// The grid layout store that keeps the grid's layout lines in the store host
// of a form store, in the section "<form store section>_<store section>",
// and lets the column dialog remember its size and the width of its chosen
// pane ("PWybrane.Width") in the section "HbDbGridEhColumnsDefine". Listed
// as "RaVadeviv Store" among the grids' layout stores.
//
// Ownership: the form store is a reference cleared when it is freed; the
// column dialog's form store is owned by the dialog.

#include "framework/ui/grid/HbDBGridEH.h"
#include "framework/ui/stores/HbFormStore.h"

class THbFormStoreDbGridEh : public THbDbGridEhLayoutStoreSection {
    HB_CLASS(THbFormStoreDbGridEh, THbDbGridEhLayoutStoreSection)
public:
    THbFormStoreDbGridEh();
    ~THbFormStoreDbGridEh() override;
    THbFormStore* StoreObject() const { return FStoreObject; }
    void SetStoreObject(THbFormStore* value);
    // The section of the grid's lines.
    QString SectionName() const;

    bool StoreAvailable() override { return FStoreObject != nullptr; }
    void SectionRead(TStrings& list) override;
    void SectionWrite(const TStrings& list) override;
    void ColumnsDefineFormCreated(QWidget* form) override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    THbFormStore* FStoreObject = nullptr;
    THbFreeNotifiedImplementor* FFreeNotifyImpl;
    IPtr<IHbFreeNotified> FFreeNotify;
};

void RegisterHbFormStoreDbGridEhTypes();
void UnregisterHbFormStoreDbGridEh();
