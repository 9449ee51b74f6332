/*
 * Builds the options page in code and ties its controls to the import options by two routes. The
 * item check boxes are handled by hand: SetViewModel fills them from the options, and each box's
 * toggled handler writes its own bit back. The two dates and the tare box go through the binding
 * list, which works only between Attach and Detach. FViewModel doubles as the switch for the
 * handwritten route, so while it is null a toggled box changes no options.
 */
#include "documents/edit/widgets/uQDWeightDataImportUI.PageOptions.h"


#include "documents/edit/uDocumentEdit.Model.h"
#include "documents/edit/widgets/uDocumentEdit.FormParts.h"
#include "documents/edit/widgets/uDocumentUI.GridUtils.h"
#include "framework/HbProcesses.h"
#include "framework/data/HbDBUtils.h"
#include "framework/ui/HbApplication.h"
#include "framework/ui/HbStdCtrls.h"
#include "framework/ui/binding/HbBind.Components.DevExpress.h"
#include "framework/ui/binding/HbBind.Components.h"
#include "framework/ui/binding/HbcxProgressBar.h"
#include "framework/ui/cxEdits.h"
#include "framework/ui/grid/DBGridEh.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>





TfWeightDataImportPageOptions::TfWeightDataImportPageOptions(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fWeightDataImportPageOptions"));
    auto* main = new QVBoxLayout(this);
    auto* dates = new QHBoxLayout;
    auto* lblFrom = new QLabel(QStringLiteral("Data od:"), this);
    edtDateFrom = new TcxDateEdit(this);
    edtDateFrom->setObjectName(QStringLiteral("edtDateFrom"));
    lblFrom->setBuddy(edtDateFrom);
    auto* lblTo = new QLabel(QStringLiteral("data do:"), this);
    edtDateTo = new TcxDateEdit(this);
    edtDateTo->setObjectName(QStringLiteral("edtDateTo"));
    lblTo->setBuddy(edtDateTo);
    dates->addWidget(lblFrom);
    dates->addWidget(edtDateFrom);
    dates->addWidget(lblTo);
    dates->addWidget(edtDateTo);
    dates->addStretch();
    main->addLayout(dates);

    grpItems = new QGroupBox(QStringLiteral("Pola importu: "), this);
    grpItems->setObjectName(QStringLiteral("grpItems"));
    auto* items = new QGridLayout(grpItems);
    // indexes are the bits of the import items
    const struct {
        const char* Name;
        QString Caption;
        int Bit;
    } defs[] = {
        {"chkItemsWagonNumber", QStringLiteral("Numer wagonu"), wiiNumber},
        {"chkItemsWagonAxles", QStringLiteral("Ilość osi"), wiiAxles},
        {"chkItemsWagonTare", QStringLiteral("Masa tara"), wiiMassTare},
        {"chkItemsWagonMaxWeight", QStringLiteral("Granica obciążenia"), wiiMaxWeight},
        {"chkItemsWagonNetto", QStringLiteral("Masa netto"), wiiMassNetto},
        {"chkItemsConsignee", QStringLiteral("Odbiorca"), wiiConsignee},
        {"chkItemsCommodityNHMNumber", QStringLiteral("Numer NHM"), wiiCommodityNum},
        {"chkItemsCommodityName", QStringLiteral("Nazwa towaru"), wiiCommodityName},
    };
    // The list is indexed by bit while the table above sets the display order, so the eight bits
    // have to be distinct and lie in 0 to 7. SetViewModel dereferences every slot, so a gap would
    // be a null pointer there.
    chkItems.resize(8);
    int shown = 0;
    for (const auto& d : defs) {
        auto* chk = new QCheckBox(d.Caption, grpItems);
        chk->setObjectName(QString::fromLatin1(d.Name));
        chkItems[d.Bit] = chk;
        // Fills five rows before starting the next column: the seventh box has shown = 6 and lands
        // in row 1, column 1.
        items->addWidget(chk, shown % 5, shown / 5);
        ++shown;
        // Copied because the table is local to the constructor, while the handler lives as long as
        // the check box.
        const int bit = d.Bit;
        connect(chk, &QCheckBox::toggled, this, [this, bit](bool on) {
            if (FViewModel)
                FViewModel->GetData()->Options()->SetImportItem(bit, on);
        });
    }
    main->addWidget(grpItems);
    chkWeightDataImportTareDecl = new QCheckBox(QStringLiteral("Importuj tarę z belki"), this);
    chkWeightDataImportTareDecl->setObjectName(QStringLiteral("chkWeightDataImportTareDecl"));
    main->addWidget(chkWeightDataImportTareDecl);
    main->addStretch();

    // The support works on the raw list pointer. FBindings is declared before FSupport, so the
    // list is destroyed after it.
    FBindings = std::make_unique<TBindingsList>();
    FSupport = IPtr<THbBindingSupport>(new THbBindingSupport(FBindings.get()));
    TBindScope* scope = FSupport->BindScope();
    BindcxDateEditDate(nullptr, FBindings.get(), edtDateFrom, scope, QStringLiteral("DateFrom"), dirBidirectional);
    BindcxDateEditDate(nullptr, FBindings.get(), edtDateTo, scope, QStringLiteral("DateTo"), dirBidirectional);
    BindControlChecked(nullptr, FBindings.get(), chkWeightDataImportTareDecl, scope, QStringLiteral("TareDeclared"),
                       dirBidirectional);
}

TfWeightDataImportPageOptions::~TfWeightDataImportPageOptions()
{
    // The controls are deleted later, by the QWidget base destructor, so the bindings are detached
    // while both ends still exist.
    Detach();
}

void TfWeightDataImportPageOptions::Detach()
{
    FSupport->Detach();
}

// Switches the page to another view-model. With null the page ends up unbound and the boxes keep
// their last state.
void TfWeightDataImportPageOptions::SetViewModel(const IPtr<IWeightDataImportVM>& AViewModel)
{
    Detach();
    // setChecked emits toggled whenever the state changes. With the old view-model still set,
    // loading the new values would overwrite the old options: a box going from on to off would
    // clear that bit there.
    FViewModel = nullptr;
    if (!AViewModel)
        return;
    TWeightImportOptionsData* options = AViewModel->GetData()->Options();
    for (int i = 0; i < chkItems.size(); ++i)
        chkItems[i]->setChecked(options->GetImportItem(i));
    // Set only after the boxes are loaded, so from here on a toggle is the user's change. The
    // reference also keeps the view-model while the bindings use its options.
    FViewModel = AViewModel;
    FSupport->Attach(options);
}

// ---------------------------------------------------------------- progress

