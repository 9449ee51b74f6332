#pragma once
// The international note's list sections that the domestic note's grids
// serve, each with its foreign-language column: the consignor's statements
// ("Treść - język obcy", their values "Dane - język obcy"), the statements
// not binding the carrier ("Treść - język obcy") and the attached documents
// ("Nazwa dokumentu - j. obcy"). A cell editor of a foreign column switches the
// keyboard to the document's foreign layout, any other one to Polish.
//
// Ownership: as the domestic grid forms they extend (widgets of the
// layout; the data sets go with the view-model).

#include "documents/edit/widgets/uDocumentUI.GridUtils.h"
#include "enote/cim/vm/uELPCIMVM.Intf.h"
#include "enote/editor/widgets/uELPCountryStatements.h"

class TfELPForeignStatements : public TfELPStatementsGridForm,
                               public virtual IHbMVVMView<IELPCIMStatementsEditVM> {
    Q_OBJECT
public:
    explicit TfELPForeignStatements(QWidget* AParent = nullptr);
    ~TfELPForeignStatements() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }
    IPtr<IELPCIMStatementsEditVM> GetViewModel() override { return FViewModel; }
    void SetViewModel(const IPtr<IELPCIMStatementsEditVM>& AValue) override;
    // The editor of a cell being opened in AGrid (the statements' or their
    // values') gets its keyboard.
    void EditorShown(TDBGridEh* AGrid, QWidget* AEditor);
    // What "Treść - język obcy" shows on row ARow (placeholders filled).
    QString ContentForeignText(int ARow) const;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    IPtr<IELPCIMStatementsEditVM> FViewModel;
    TGridItemEditCache FEditContextMenuRefresh;
};

class TfELPForeignStatementsNotAplicable : public TfELPCountryStatementsNotAplicable {
    Q_OBJECT
public:
    explicit TfELPForeignStatementsNotAplicable(QWidget* AParent = nullptr);
    ~TfELPForeignStatementsNotAplicable() override;
    // The editor of a cell being opened gets its keyboard.
    void EditorShown(QWidget* AEditor);

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    TGridItemEditCache FEditContextMenuRefresh;
};

class TfELPForeignAttachments : public TfELPCountryAttachments {
    Q_OBJECT
public:
    explicit TfELPForeignAttachments(QWidget* AParent = nullptr);
    ~TfELPForeignAttachments() override;
    void EditorShown(QWidget* AEditor);

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    TGridItemEditCache FEditContextMenuRefresh;
};
