#pragma once
// The domestic note's document view: the section forms in the collapsible
// layout ("3.-5. Relacja"; "Przesyłka, nadawca, odbiorca"; "Towar
// domyślny"; "12.-14. Wagony"; the footer row of statements, payer,
// attached documents and files), with the wagons movable onto a tab of
// their own ("Podział na zakładki", kept in "DocumentView_ELPCountry.ini"
// as "actDivideToPages_Checked"). TELPCountryDocumentViewFactory puts it
// into the editor host for "ltELPDocCountry".
//
// Ownership: the layout form owns its layout control and the section forms
// (Qt children); the host owns the layout form. The form holds the note's
// edit view-model; the section forms drop theirs before it goes.

#include "documents/contract/uDocumentIntf.h"
#include "documents/edit/widgets/uDocumentUI.Intf.h"
#include "enote/model/uELPCountryVM.Intf.h"
#include "enote/editor/widgets/uDocumentLayout.h"
#include "framework/HbMVVM.h"
#include <QWidget>

class QAction;
class QMenu;
class TfELPAttachmentsFiles;
class TfELPCountryAttachments;
class TfELPCountryCommodity;
class TfELPCountryConsignee;
class TfELPCountryConsignor;
class TfELPCountryPayer;
class TfELPCountryStatements;
class TfELPCountryStatementsNotAplicable;
class TfELPCountryStations;
class TfELPCountryWagonsGrid;
class TfELPShipment;

inline const QString SELPCountryDocumentViewFileName = QStringLiteral("DocumentView_ELPCountry.ini");

class TflcDocument : public QWidget,
                     public virtual IEditableDocumentView,
                     public virtual IHbMVVMView<IELPCountryEditVM> {
    Q_OBJECT
public:
    explicit TflcDocument(QWidget* AParent = nullptr);
    ~TflcDocument() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

    void DataLoaded() override;
    void SectionsCollapse() override;
    void SectionsExpand() override;
    void ViewChanged() override;
    void ViewRestore(const QString& AFileName) override;
    void ViewSave(const QString& AFileName) override;

    // Only kept: the sections take theirs from the factory.
    IPtr<IELPCountryEditVM> GetViewModel() override { return FViewModel; }
    void SetViewModel(const IPtr<IELPCountryEditVM>& AValue) override;
    // The host asks the same view-model as the note's edit view-model.
    IPtr<IDocumentEditVM> GetDocumentViewModel();

    // The two hidden rows: expanded shows only their sections, collapsed
    // one captioned bar.
    void RowSetExpanded(TDocumentLayoutGroup* ARow, bool AValue);
    void RowToggle(TDocumentLayoutGroup* ARow) { RowSetExpanded(ARow, !ARow->Expanded()); }
    void DivideToPages(bool AChecked);
    TDocumentLayoutGroup* WagonTabGroup() const { return FWagonTabGroup; }

    TDocumentLayoutControl* lcLayoutControl = nullptr;
    TDocumentLayoutGroup *lgrLayoutControl, *lgrStations, *lgrGroup2, *lgrGroup3, *lgrShipment, *lgrConsignor,
        *lgrConsignee, *lgrCommodity, *lgrWagons, *lgrFooterGroup, *lgrStatements, *lgrGroup5, *lgrPayer,
        *lgrStatementNotApplicable, *lgrAttachments, *lgrAttachmentDocs, *lgrAttachmentFiles;
    TDocumentLayoutSplitter* lsWagons = nullptr;
    QMenu* pmMenu = nullptr;
    QAction* actDivideToPages = nullptr;
    TDocumentCellStyle styleTableContent;

    TfELPCountryWagonsGrid* fWagons = nullptr;
    TfELPCountryStatements* fStatements = nullptr;
    TfELPCountryStatementsNotAplicable* fStatementsNotApplicable = nullptr;
    TfELPCountryAttachments* fAttachments = nullptr;
    TfELPAttachmentsFiles* fAttachmentsFiles = nullptr;
    TfELPCountryPayer* fPayer = nullptr;
    TfELPCountryCommodity* fCommodity = nullptr;
    TfELPCountryStations* fStations = nullptr;
    TfELPCountryConsignor* fConsignor = nullptr;
    TfELPCountryConsignee* fConsignee = nullptr;
    TfELPShipment* fShipment = nullptr;

protected:
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    // What the host asks for: the same view-model as the note's edit one.
    class TEditView : public IHbMVVMView<IDocumentEditVM> {
    public:
        explicit TEditView(TflcDocument* AForm) : FForm(AForm) {}
        HRESULT QueryInterface(const TGUID& iid, void** obj) override { return FForm->QueryInterface(iid, obj); }
        int32_t _AddRef() override { return -1; }
        int32_t _Release() override { return -1; }
        IPtr<IDocumentEditVM> GetViewModel() override { return FForm->GetDocumentViewModel(); }
        void SetViewModel(const IPtr<IDocumentEditVM>&) override {}

    private:
        TflcDocument* FForm;
    };
    TEditView FEditView{this};
    void ThirdsApply();
    void WagonsHeightInTabs();
    friend class TELPCountryDocumentViewFactory;
    IPtr<IELPCountryEditVM> FViewModel;
    TDocumentLayoutGroup* FWagonTabGroup = nullptr;
    IPtr<IHbChangedNotified> FWagonsRepaint;
    TObject* FRepaintSource = nullptr;
};

class TELPCountryDocumentViewFactory : public TInterfacedObject, public virtual IDocumentWorkBookViewFactory {
    HB_CLASS(TELPCountryDocumentViewFactory, TInterfacedObject)
public:
    explicit TELPCountryDocumentViewFactory(const IPtr<IQDDocumentEditKeyboardFactory>& AEditKeyboardFactory);
    HB_INTERFACED_OBJECT_METHODS
    IPtr<IDocumentWorkbookView> Produce(QWidget* AOwner) override;
    // The layout with its sections over a new note view-model.
    static TflcDocument* CreateLayout(QWidget* AOwner, const IPtr<IQDDocumentEditKeyboard>& AKeyboard);
    IPtr<IQDDocumentEditKeyboardFactory> EditKeyboardFactory() const { return FEditKeyboardFactory; }

private:
    IPtr<IQDDocumentEditKeyboardFactory> FEditKeyboardFactory;
};
