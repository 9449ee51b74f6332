/*
 * Builds the common frame of a note view: a root group, the "List" group inside it, a popup menu,
 * and handlers that expand, collapse and rearrange what a derived constructor declares. The
 * handlers look the clicked group up in the declared lists at click time, so they can be connected
 * before anything is declared. The tab mode lives in two places: the check mark of
 * actDivideToPages and the real position of the wagons, tracked by FWagonTabGroup. Triggering the
 * action changes both, while restoring a view file sets the mark and the arrangement separately,
 * after which ViewRestore picks up the tab.
 */
#include "enote/editor/widgets/uELPDocumentLayoutForm.h"
#include "enote/editor/widgets/ufDocumentEdit.h"
#include "framework/ui/grid/DBGridEh.h"
#include "platform/rtl/IniFiles.h"
#include <QAction>
#include <QMenu>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Saving and restoring must use this same key and section; a view file without the key reads as
// unchecked.
const QString SDivideToPagesKey = QStringLiteral("actDivideToPages_Checked");
const QString SPropertiesSection = QStringLiteral("Properties");

} // namespace

TELPDocumentLayoutForm::TELPDocumentLayoutForm(const QString& AObjectName, const QString& AKind, QWidget* AParent)
    : QWidget(AParent)
{
    setObjectName(AObjectName);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    lcLayoutControl = new TDocumentLayoutControl(QStringLiteral("lcLayoutControl_Root"), this);
    lcLayoutControl->setObjectName(QStringLiteral("lcLayoutControl"));
    lcLayoutControl->SetKind(AKind);
    box->addWidget(lcLayoutControl);
    TDocumentLayoutGroup* root = lcLayoutControl->Root();
    root->SetHidden(true);
    root->SetBorder(false);
    lgrLayoutControl = root->AddGroup(QStringLiteral("lgrLayoutControl"), QStringLiteral("List"));
    lgrLayoutControl->SetHidden(true);
    lgrLayoutControl->SetBorder(false);
    lgrLayoutControl->SetFill(true);

    pmMenu = new QMenu(this);
    pmMenu->setObjectName(QStringLiteral("pmMenu"));
    actDivideToPages = new QAction(QStringLiteral("Podział na zakładki"), this);
    actDivideToPages->setObjectName(QStringLiteral("actDivideToPages"));
    actDivideToPages->setCheckable(true);
    pmMenu->addAction(actDivideToPages);
    pmMenu->addSeparator();
    PrepareDocumentSectionsActions(this, pmMenu, this);
    // triggered fires for a menu click or trigger(), but not for setChecked(), so restoring the
    // mark below does not move the wagons a second time.
    connect(actDivideToPages, &QAction::triggered, this, [this](bool AChecked) { DivideToPages(AChecked); });
    lcLayoutControl->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lcLayoutControl, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& APos) { pmMenu->popup(lcLayoutControl->mapToGlobal(APos)); });

    // Caption pairs win over sections, and the first match ends the search. A declared row goes
    // through RowToggle, so its hidden state and border change along with it; a plain section only
    // flips its expanded state.
    connect(lcLayoutControl, &TDocumentLayoutControl::CaptionClicked, this, [this](TDocumentLayoutGroup* g) {
        for (const auto& [group, row] : FCaptionRows)
            if (group == g)
                return RowToggle(row);
        for (const auto& [group, row] : FSections)
            if (group == g)
                return row ? RowToggle(g) : g->SetExpanded(!g->Expanded());
    });
    connect(lcLayoutControl, &TDocumentLayoutControl::ButtonClicked, this, [this](TDocumentLayoutGroup* g, int i) {
        if (i != 0)
            return;
        // Going through the action rather than calling DivideToPages directly flips the check mark
        // too, so the button and the menu item stay in step.
        if (g == FWagons)
            return actDivideToPages->trigger();
        for (const auto& [group, row] : FButtonRows)
            if (group == g)
                return RowToggle(row);
    });
    // a row opened by its own expand button shows only its sections again
    connect(lcLayoutControl, &TDocumentLayoutControl::ExpandButtonClicked, this, [this](TDocumentLayoutGroup* g) {
        for (const auto& [group, row] : FSections)
            if (group == g && row && g->Expanded())
                RowSetExpanded(g, true);
    });
    connect(lcLayoutControl, &TDocumentLayoutControl::Resized, this, [this] {
        // The derived view sets its widths first, and the wagons' height is then measured from the
        // result.
        LayoutResized();
        if (actDivideToPages->isChecked())
            WagonsHeightInTabs();
    });
    lcLayoutControl->OnSaveProperties = [this](TCustomIniFile& AIni) {
        AIni.WriteBool(SPropertiesSection, SDivideToPagesKey, actDivideToPages->isChecked());
    };
    lcLayoutControl->OnRestoreProperties = [this](const TCustomIniFile& AIni) {
        // the check mark only: the arrangement itself is restored
        actDivideToPages->setChecked(AIni.ReadBool(SPropertiesSection, SDivideToPagesKey, false));
    };
}

TELPDocumentLayoutForm::~TELPDocumentLayoutForm() = default;

HRESULT TELPDocumentLayoutForm::QueryInterface(const TGUID& iid, void** obj)
{
    void* p = nullptr;
    // The object can be reached through two interface bases, so IInterface is answered through one
    // fixed base. FEditView forwards its own queries here, which gives the same answer from either
    // side. An unknown iid leaves null in *obj.
    if (iid == IEditableDocumentView::IID || iid == IInterface::IID)
        p = static_cast<IEditableDocumentView*>(this);
    else if (iid == IHbMVVMView<IDocumentEditVM>::IID)
        p = static_cast<IHbMVVMView<IDocumentEditVM>*>(&FEditView);
    *obj = p;
    return p ? S_OK : E_NOINTERFACE;
}

void TELPDocumentLayoutForm::RowDeclare(TDocumentLayoutGroup* ARow) { FSections.append(qMakePair(ARow, true)); }

void TELPDocumentLayoutForm::SectionDeclare(TDocumentLayoutGroup* AGroup) { FSections.append(qMakePair(AGroup, false)); }

void TELPDocumentLayoutForm::RowToggleOnCaption(TDocumentLayoutGroup* AGroup, TDocumentLayoutGroup* ARow)
{
    FCaptionRows.append(qMakePair(AGroup, ARow));
}

void TELPDocumentLayoutForm::RowToggleOnButton(TDocumentLayoutGroup* AGroup, TDocumentLayoutGroup* ARow)
{
    FButtonRows.append(qMakePair(AGroup, ARow));
}

void TELPDocumentLayoutForm::WagonsDeclare(TDocumentLayoutGroup* AWagons, TDocumentLayoutSplitter* ASplitter,
                                           TDocumentLayoutGroup* AAfter)
{
    // The splitter and the group to return after may be null, as DivideToPages checks each;
    // without a wagons group it does nothing.
    FWagons = AWagons;
    FWagonsSplitter = ASplitter;
    FWagonsAfter = AAfter;
}

void TELPDocumentLayoutForm::RowSetExpanded(TDocumentLayoutGroup* ARow, bool AValue)
{
    // The three states must change together: true gives expanded, hidden and borderless, false
    // gives collapsed, shown and bordered. RowToggle relies on Expanded() alone to know which set
    // is in force.
    ARow->SetExpanded(AValue);
    ARow->SetHidden(AValue);
    ARow->SetBorder(!AValue);
}

void TELPDocumentLayoutForm::DataLoaded()
{
    // The cast goes across from QWidget to IInterface, so items that are plain widgets, such as
    // splitters, or that offer no IDataView are passed over.
    for (TDocumentLayoutGroup* g : lcLayoutControl->Groups())
        for (QWidget* w : g->Items()) {
            IPtr<IDataView> view;
            if (auto* intf = dynamic_cast<IInterface*>(w); intf && Supports<IDataView>(intf, &view))
                view->DataLoaded();
        }
}

void TELPDocumentLayoutForm::SectionsCollapse()
{
    // Rows need RowSetExpanded here: a bare SetExpanded(false) would leave their bar hidden and
    // without a border.
    for (const auto& [group, row] : FSections)
        row ? RowSetExpanded(group, false) : group->SetExpanded(false);
}

void TELPDocumentLayoutForm::SectionsExpand()
{
    for (const auto& [group, row] : FSections)
        row ? RowSetExpanded(group, true) : group->SetExpanded(true);
}

int TELPDocumentLayoutForm::WidthOfNext(TDocumentLayoutGroup* AGroup)
{
    TDocumentLayoutGroup* parent = AGroup->ParentGroup();
    const int i = parent ? parent->IndexOf(AGroup) : -1;
    // value() gives null past the end, so the last group yields 0. The check on i matters because
    // an index of -1 would otherwise read item 0, an unrelated widget.
    QWidget* next = parent && i >= 0 ? parent->Items().value(i + 1) : nullptr;
    return next ? next->width() : 0;
}

void TELPDocumentLayoutForm::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    LayoutResized();
}

QScrollArea* TELPDocumentLayoutForm::ScrollBox() const
{
    // The search starts at the parent and stops at the nearest scroll area. It is repeated on each
    // call, so a change of parent needs no bookkeeping; outside a scroll area the result is null.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* box = qobject_cast<QScrollArea*>(w))
            return box;
    return nullptr;
}

void TELPDocumentLayoutForm::WagonsHeightInTabs()
{
    QScrollArea* box = ScrollBox();
    if (!box || !FWagonsForm || !FWagons)
        return;
    // The wagons get what is left of the viewport below the top of their form, less 5 pixels, but
    // at least 100. With a viewport of 700 and the form at y 60 that is 635; with a viewport of
    // 150 it would be 85, so 100 is used. mapTo needs the wagons' form to be a descendant of this
    // widget.
    FWagons->SetItemSize(std::max(box->viewport()->height() - FWagonsForm->mapTo(this, QPoint(0, 0)).y() - 5, 100));
}

void TELPDocumentLayoutForm::DivideToPages(bool AChecked)
{
    if (!FWagons)
        return;
    // Painting stops while items move between groups. Every path from here has to reach
    // setUpdatesEnabled(true) at the end, so do not add an early return in between.
    setUpdatesEnabled(false);
    TDocumentLayoutGroup* root = lcLayoutControl->Root();
    if (AChecked) {
        // A tab that already exists, made here or found by ViewRestore, is kept, so a repeated
        // call does not nest the wagons in a second one.
        if (!FWagonTabGroup) {
            root->SetDirection(ldTabbed);
            FWagonTabGroup = lcLayoutControl->CreateGroup(QStringLiteral("lgrWagonTab"), FWagons->Caption(), root);
            FWagons->SetExpanded(true);
            FWagonTabGroup->MoveItem(FWagons, 0);
            // The splitter travels with the wagons but stays hidden on the tab; the way back shows
            // it again.
            if (FWagonsSplitter) {
                FWagonTabGroup->MoveItem(FWagonsSplitter, 1);
                FWagonsSplitter->setVisible(false);
            }
            FWagons->SetBorder(false);
            FWagons->SetFill(true);
            DocumentLayoutSetItemVisible(FWagons, true);
            if (FWagonsForm)
                FWagonsForm->setFocus();
            // The height is counted from the top of this widget, which matches the top of the
            // viewport only when the page is scrolled to 0.
            if (QScrollArea* box = ScrollBox())
                box->verticalScrollBar()->setValue(0);
            WagonsHeightInTabs();
        }
    } else {
        // the tab made here, or the one a restored arrangement put the wagons in
        TDocumentLayoutGroup* tab = FWagonTabGroup ? FWagonTabGroup : FWagons->ParentGroup();
        // When the wagons already stand in the "List" group there is nothing to bring back, and
        // going on would free that group itself.
        if (tab && tab != lgrLayoutControl) {
            FWagons->SetFill(false);
            FWagons->SetBorder(true);
            const int after = FWagonsAfter ? lgrLayoutControl->IndexOf(FWagonsAfter) : -1;
            // The place right after FWagonsAfter is left to the item that follows it: with that
            // group at 3, item 4 stays and the wagons are asked for at 5. If the group is not in
            // the list, -1 is passed instead.
            lgrLayoutControl->MoveItem(FWagons, after >= 0 ? after + 2 : -1);
            if (FWagonsSplitter) {
                // The index is asked for again because the move above has just decided it.
                lgrLayoutControl->MoveItem(FWagonsSplitter, lgrLayoutControl->IndexOf(FWagons) + 1);
                FWagonsSplitter->setVisible(true);
            }
            // The tab is freed only after the wagons and their splitter have left it.
            lcLayoutControl->FreeGroup(tab);
        }
        // The pointer must not outlive the freed group, since the next division tests it to decide
        // whether to make a tab.
        FWagonTabGroup = nullptr;
        root->SetDirection(ldVertical);
    }
    root->Relayout();
    setUpdatesEnabled(true);
}

void TELPDocumentLayoutForm::ViewChanged()
{
    if (actDivideToPages->isChecked())
        WagonsHeightInTabs();
}

void TELPDocumentLayoutForm::ViewRestore(const QString& AFileName)
{
    // The file must be read first, because the parent of the wagons examined below comes from the
    // restored arrangement.
    lcLayoutControl->RestoreFromFile(AFileName);
    // a restored tab arrangement is the tab mode
    if (FWagons && FWagons->ParentGroup() != lgrLayoutControl && FWagons->ParentGroup() != nullptr)
        FWagonTabGroup = FWagons->ParentGroup();
}

void TELPDocumentLayoutForm::ViewSave(const QString& AFileName) { lcLayoutControl->SaveToFile(AFileName); }

void TELPDocumentLayoutForm::SetColors(const QColor& ABorders, const QColor& AGroups)
{
    // Kept for SectionPrepare, which colours the grids of each form; only the groups are
    // recoloured here, so set the colours before preparing forms.
    FBordersColor = ABorders;
    lcLayoutControl->SetGroupColors(ABorders, AGroups);
}

void TELPDocumentLayoutForm::SectionPrepare(QWidget* AForm)
{
    AForm->setAutoFillBackground(false);
    IPtr<IScalableControl> scalable;
    // Only the direct parent is asked to scale; with a parent that offers no IScalableControl the
    // form keeps its size.
    if (auto* intf = dynamic_cast<IInterface*>(parentWidget()); intf && Supports<IScalableControl>(intf, &scalable))
        scalable->Scale(AForm);
    if (FBordersColor.isValid())
        for (TDBGridEh* grid : AForm->findChildren<TDBGridEh*>())
            grid->SetFrameColor(FBordersColor);
}

void TELPDocumentLayoutForm::SectionMenu(QWidget* AForm)
{
    // The form receives the very same actions, not new ones, so the check mark and the handlers
    // are shared with pmMenu.
    if (auto* menu = dynamic_cast<IParentMenuSupport*>(AForm))
        for (QAction* a : pmMenu->actions())
            menu->Add(a);
}

void TELPDocumentLayoutForm::SectionStyle(QWidget* AForm)
{
    if (auto* table = dynamic_cast<ITableForm*>(AForm))
        table->SetContentStyle(styleTableContent);
}

void TELPDocumentLayoutForm::SectionPlace(TDocumentLayoutGroup* AGroup, QWidget* AForm, bool AFill,
                                          bool AGroupTakesCaption)
{
    // The title is read once at this moment, so the form needs its window title before it is
    // placed.
    if (AGroupTakesCaption)
        AGroup->SetCaption(AForm->windowTitle());
    SectionPrepare(AForm);
    AGroup->AddWidget(AForm);
    DocumentLayoutSetItemFill(AForm, AFill);
}
