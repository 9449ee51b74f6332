/*
 * Asks which wagons are to lose their seals and reports whether the user confirmed. Execute makes
 * a form for a single call and hands it the view-model, whose parameter object is then tied to the
 * radio group through the bindings. The constructor builds widgets and bindings without data;
 * SetViewModel attaches the data, gives OK its process and sets the button states.
 */
#include "documents/edit/widgets/uDocumentEdit.SealsClearParams.h"

#include "framework/ui/binding/HbBind.Components.DevExpress.h"
#include "framework/ui/cxEdits.h"
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

TfWagonSealsClearParams::TfWagonSealsClearParams(QWidget* parent) : THbForm(parent)
{
    setObjectName(QStringLiteral("fWagonSealsClearParams"));
    setWindowTitle(QStringLiteral("Usunięcie plomb dla wagonów"));
    SetDialogFrame(this);
    auto* main = new QVBoxLayout(this);
    lblMessage = new QLabel(QStringLiteral("Usunąć plomby przypisane do wagonów?"), this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setWordWrap(true);
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() + 2);
    lblMessage->setFont(f);
    main->addWidget(lblMessage);
    rdgWagons = CreateWagonsRadioGroup(this);
    main->addWidget(rdgWagons);
    auto* buttons = new QHBoxLayout;
    Buttons = CreateDialogButtons(this, buttons);
    main->addLayout(buttons);

    FBindings = std::make_unique<TBindingsList>();
    FSupport = IPtr<THbBindingSupport>(new THbBindingSupport(FBindings.get()));
    BindcxRadioGroupItemIndex(nullptr, FBindings.get(), rdgWagons, FSupport->BindScope(),
                              QStringLiteral("WagonsDataKind"), dirBidirectional);
    for (int i = 0; i < rdgWagons->ItemCount(); ++i)
        connect(rdgWagons->Button(i), &QRadioButton::clicked, this, &TfWagonSealsClearParams::UpdateForm);
    // OK runs the process, then closes with OK
    connect(Buttons.actOk, &QAction::triggered, this, [this] {
        if (isVisible())
            accept();
    });
}

TfWagonSealsClearParams::~TfWagonSealsClearParams()
{
    Detach();
}

// SetViewModel calls this before it replaces FViewModel, so the bindings and OK let go of the old
// parameters while the form still holds their view-model.
void TfWagonSealsClearParams::Detach()
{
    if (FSupport)
        FSupport->Detach();
    Buttons.actOk->SetProcess(nullptr);
}

void TfWagonSealsClearParams::SetViewModel(const IPtr<IDocumentWagonsSealsClearParamsVM>& AViewModel)
{
    Detach();
    FViewModel = AViewModel;
    if (!FViewModel)
        return;
    TWagonsSealsClearParams* data = FViewModel->GetData();
    FSupport->Attach(data);
    SetWagonsRadioCounts(rdgWagons, data->WagonsCountSelected(), data->WagonsCountAll());
    Buttons.actOk->SetProcess(FViewModel->GetExecuteProcess());
    UpdateForm();
}

void TfWagonSealsClearParams::UpdateForm()
{
    // The second choice needs at least two selected wagons: with 1 selected it is disabled, with 2
    // it is enabled.
    if (FViewModel)
        rdgWagons->Button(1)->setEnabled(FViewModel->GetData()->WagonsCountSelected() > 1);
    Buttons.Refresh();
}

bool TDocumentWagonsSealsClearParams::Execute(const IPtr<IDocumentWagonsSealsClearParamsVM>& AViewModel)
{
    std::unique_ptr<TfWagonSealsClearParams> form(new TfWagonSealsClearParams());
    form->SetViewModel(AViewModel);
    const bool ok = ExecuteParamsForm(form.get());
    // The result is already taken, so the form can drop the view-model here, before it is freed on
    // return.
    form->SetViewModel(nullptr);
    return ok;
}
