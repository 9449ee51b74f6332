#pragma once
// The window of a domestic e-note workbook while the note editor is not
// part of the program: the notes as a list with what the carrier knows of
// each (id, status, send date and number, group id), the active one marked; a click
// makes a note the active one. The carrier commands of the main window act
// on it. A note editor registered for the kind replaces it.
//
// Ownership: the view object is reference counted and holds its form
// through a guarded pointer; the form belongs to its Qt parent (the main
// window's tab) and keeps the view alive (TfELPWorkbookList::View).

#include "documents/contract/uDocumentIntf.h"
#include "documents/contract/uDocumentUIIntf.h"
#include "enote/model/uELPCommonVM.Intf.h"
#include <QPointer>
#include <QWidget>

class QLabel;
class QTableWidget;

// The document type and workbook id of domestic notes.
inline const QString SELPCountryDocumentType = QStringLiteral("ltELPDocCountry");
inline const QString SELPCountryWorkbookId = QStringLiteral("ELPDocCountry");

class TfELPWorkbookList : public QWidget, public virtual IDocumentFileName {
    Q_OBJECT
public:
    // A window: not counted, it lives as long as Qt keeps it.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

    TfELPWorkbookList(const IPtr<IDocumentELPWorkbookVM>& AViewModel, QWidget* AParent);
    QString GetFileName() override;
    // The rows again from the notes; the first note is made active when
    // none is.
    void Refresh();
    QTableWidget* Grid() const { return FGrid; }
    IPtr<IInterface> View;  // the view object, alive as long as the form

private:
    IPtr<IDocumentELPWorkbookVM> FViewModel;
    QLabel* FPosition;
    QTableWidget* FGrid;
    bool FRefreshing = false;
};

class TELPWorkbookListView : public TInterfacedObject, public virtual IDocumentWorkbookView {
    HB_CLASS(TELPWorkbookListView, TInterfacedObject)
public:
    TELPWorkbookListView(const IPtr<IDocumentELPWorkbookVM>& AViewModel, QWidget* AOwner);
    // Also answers for its workbook view-model.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    QWidget* Form() override { return FForm; }
    void UpdateView(const QList<TDocumentViewElement>& AElements) override;
    void PreviewAdd(QWidget* AControl, bool, const IPtr<IDocumentPrintPreviewProcess>&) override;
    void ViewConfigRemove() override {}
    void ViewConfigRestore() override {}
    void ViewConfigSave() override {}

private:
    IPtr<IDocumentELPWorkbookVM> FViewModel;
    QPointer<TfELPWorkbookList> FForm;
};

// A list window over a new domestic workbook view-model.
class TELPWorkbookListViewFactory : public TInterfacedObject, public virtual IDocumentWorkBookViewFactory {
    HB_CLASS(TELPWorkbookListViewFactory, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    IPtr<IDocumentWorkbookView> Produce(QWidget* AOwner) override;
};

// The e-note editor's windows as the program's services: the progress
// window, the grouping-parameters dialog, and the list window of domestic
// workbooks opened from files where no note editor is registered.
void RegisterELPEditorWidgetsTypes();
