#pragma once
// What the e-note document views (domestic, CIM) share around their
// collapsible layout: the layout control with its "List" group, the popup
// menu with "Podział na zakładki" and the section commands, the hidden rows
// that collapse into one captioned bar, the groups that toggle on their
// caption, the wagons moved onto a tab of their own and back (the mark kept
// in the view file as "actDivideToPages_Checked"), the view file itself,
// and the preparing of the section forms a factory puts into the groups
// (scaling, menu, table style, frame colour of their grids).
//
// A derived view builds its groups in its constructor and declares there
// which of them are rows, sections and the wagons; the wiring of captions,
// buttons and expand buttons is then this class's.
//
// Ownership: the form owns its layout control, menu and actions (Qt
// children); the section forms put into groups become children of the
// layout. The lists of declared groups hold groups of this layout only.

#include "documents/contract/uDocumentIntf.h"
#include "documents/edit/uDocumentEditVM.Intf.h"
#include "documents/edit/widgets/uDocumentUI.Intf.h"
#include "enote/editor/widgets/uDocumentLayout.h"
#include "framework/HbMVVM.h"
#include <QColor>
#include <QList>
#include <QPair>
#include <QWidget>

class QAction;
class QMenu;
class QScrollArea;

class TELPDocumentLayoutForm : public QWidget, public virtual IEditableDocumentView {
    Q_OBJECT
public:
    // AKind: the view kind the layout file names ("ELPCountry", "ELPCIM").
    TELPDocumentLayoutForm(const QString& AObjectName, const QString& AKind, QWidget* AParent);
    ~TELPDocumentLayoutForm() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

    void DataLoaded() override;
    void SectionsCollapse() override;
    void SectionsExpand() override;
    void ViewChanged() override;
    void ViewRestore(const QString& AFileName) override;
    void ViewSave(const QString& AFileName) override;

    // The host asks the note's edit view-model through this.
    virtual IPtr<IDocumentEditVM> GetDocumentViewModel() = 0;

    // A hidden row: expanded shows only its sections, collapsed one
    // captioned bar.
    void RowSetExpanded(TDocumentLayoutGroup* ARow, bool AValue);
    void RowToggle(TDocumentLayoutGroup* ARow) { RowSetExpanded(ARow, !ARow->Expanded()); }
    void DivideToPages(bool AChecked);
    TDocumentLayoutGroup* WagonTabGroup() const { return FWagonTabGroup; }

    // Frame and grid-line colour of the groups and of the sections' grids
    // (invalid: the look's own).
    QColor BordersColor() const { return FBordersColor; }
    void SetColors(const QColor& ABorders, const QColor& AGroups);

    // A section form made for this layout: paints its parent's background,
    // is scaled by the layout's owner when it scales, its grids take the
    // borders colour for lines and title frames.
    void SectionPrepare(QWidget* AForm);
    // The popup menu's items to a form that takes them; the table style to a
    // form that shows tables.
    void SectionMenu(QWidget* AForm);
    void SectionStyle(QWidget* AForm);
    // The form into the group, filling it or not; the group takes the form's
    // caption (its window title) when AGroupTakesCaption.
    void SectionPlace(TDocumentLayoutGroup* AGroup, QWidget* AForm, bool AFill, bool AGroupTakesCaption = true);

    TDocumentLayoutControl* lcLayoutControl = nullptr;
    TDocumentLayoutGroup* lgrLayoutControl = nullptr;
    QMenu* pmMenu = nullptr;
    QAction* actDivideToPages = nullptr;
    TDocumentCellStyle styleTableContent;

protected:
    // Declared by the derived constructor, in the order SectionsCollapse
    // goes through them.
    void RowDeclare(TDocumentLayoutGroup* ARow);
    void SectionDeclare(TDocumentLayoutGroup* AGroup);
    // A click on AGroup's caption or on its first button toggles ARow.
    void RowToggleOnCaption(TDocumentLayoutGroup* AGroup, TDocumentLayoutGroup* ARow);
    void RowToggleOnButton(TDocumentLayoutGroup* AGroup, TDocumentLayoutGroup* ARow);
    // The wagons' group (its first button divides into tabs), the splitter
    // after it and the group it comes back after (two places on).
    void WagonsDeclare(TDocumentLayoutGroup* AWagons, TDocumentLayoutSplitter* ASplitter, TDocumentLayoutGroup* AAfter);
    void SetWagonsForm(QWidget* AForm) { FWagonsForm = AForm; }
    // The width of the item after AGroup in its parent (its splitter).
    static int WidthOfNext(TDocumentLayoutGroup* AGroup);
    // The note's edit view-model a kind's own view-model offers (null
    // without one): the derived GetDocumentViewModel.
    template <class TVM>
    static IPtr<IDocumentEditVM> EditViewModelOf(const IPtr<TVM>& AViewModel)
    {
        IPtr<IDocumentEditVM> edit;
        if (AViewModel)
            Supports<IDocumentEditVM>(AViewModel, &edit);
        return edit;
    }
    // The derived view's widths for the actual size.
    virtual void LayoutResized() {}
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    class TEditView : public IHbMVVMView<IDocumentEditVM> {
    public:
        explicit TEditView(TELPDocumentLayoutForm* AForm) : FForm(AForm) {}
        HRESULT QueryInterface(const TGUID& iid, void** obj) override { return FForm->QueryInterface(iid, obj); }
        int32_t _AddRef() override { return -1; }
        int32_t _Release() override { return -1; }
        IPtr<IDocumentEditVM> GetViewModel() override { return FForm->GetDocumentViewModel(); }
        void SetViewModel(const IPtr<IDocumentEditVM>&) override {}

    private:
        TELPDocumentLayoutForm* FForm;
    };
    void WagonsHeightInTabs();
    QScrollArea* ScrollBox() const;
    TEditView FEditView{this};
    QList<QPair<TDocumentLayoutGroup*, bool>> FSections;  // group, is a row
    QList<QPair<TDocumentLayoutGroup*, TDocumentLayoutGroup*>> FCaptionRows, FButtonRows;
    TDocumentLayoutGroup* FWagons = nullptr;
    TDocumentLayoutGroup* FWagonsAfter = nullptr;
    TDocumentLayoutSplitter* FWagonsSplitter = nullptr;
    QWidget* FWagonsForm = nullptr;
    TDocumentLayoutGroup* FWagonTabGroup = nullptr;
    QColor FBordersColor;
};
