/*
 * Lets the user edit a copy of the grouping parameters and hands it back when confirmed. The
 * caller's values go into the view-model's data, the bindings carry them to the edits and back,
 * and the OK action runs the view-model's process. The dialog is built unattached and gets its
 * data through SetViewModel, which also takes it away before the dialog is freed.
 */
#include "enote/editor/widgets/uELPUI.GroupParams.h"
#include "framework/ui/DBCtrlsEh.h"
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TfELPGroupingParams::TfELPGroupingParams(QWidget* AParent) : THbForm(AParent)
{
    setObjectName(QStringLiteral("fELPGroupingParams"));
    setWindowTitle(QStringLiteral("Parametry grupowania przesyłek"));
    SetDialogFrame(this);
    auto* layout = new QVBoxLayout(this);
    auto* grpParams = new QGroupBox(QStringLiteral("&Parametry:"), this);
    grpParams->setObjectName(QStringLiteral("grpParams"));
    auto* form = new QFormLayout(grpParams);
    deDateTime = new TCustomDBDateTimeEditEh(grpParams);
    deDateTime->setObjectName(QStringLiteral("deDateTime"));
    deDateTime->SetKind(dtkDateTimeEh);
    deDateTime->SetEditFormat(QStringLiteral("yyyy/mm/dd hh:nn"));
    deDateTime->setToolTip(QStringLiteral("Data i czas grupowania przesyłek"));
    form->addRow(QStringLiteral("Data i czas:"), deDateTime);
    leAdministration = new QLineEdit(grpParams);
    leAdministration->setObjectName(QStringLiteral("leAdministration"));
    leAdministration->setToolTip(QStringLiteral("Kod zarządu kolei utworzenia grupowania"));
    form->addRow(QStringLiteral("Kod zarządu:"), leAdministration);
    leStationCode = new QLineEdit(grpParams);
    leStationCode->setObjectName(QStringLiteral("leStationCode"));
    leStationCode->setToolTip(QStringLiteral("Kod stacji kolei utworzenia grupowania"));
    form->addRow(QStringLiteral("Kod stacji:"), leStationCode);
    layout->addWidget(grpParams);
    auto* buttons = new QHBoxLayout;
    Buttons = CreateDialogButtons(this, buttons);
    btnOk = Buttons.btnOk;
    btnCancel = Buttons.btnCancel;
    btnHelp = Buttons.btnHelp;
    layout->addLayout(buttons);

    FBindings = std::make_unique<TBindingsList>();
    FSupport = IPtr<THbBindingSupport>(new THbBindingSupport(FBindings.get()));
    TBindingsList* list = FBindings.get();
    TBindScope* scope = FSupport->BindScope();
    BindDateTimeEditValue(nullptr, list, deDateTime, scope, QStringLiteral("DateTime"), dirBidirectional);
    BindEditText(nullptr, list, leAdministration, scope, QStringLiteral("Administration"), dirBidirectional);
    BindEditText(nullptr, list, leStationCode, scope, QStringLiteral("StationCode"), dirBidirectional);
    // after the bindings wrote the data: OK follows its validity
    for (QLineEdit* edit : {static_cast<QLineEdit*>(deDateTime), leAdministration, leStationCode})
        connect(edit, &QLineEdit::textChanged, this, [this] { Buttons.Refresh(); });
    Buttons.Refresh();
}

TfELPGroupingParams::~TfELPGroupingParams()
{
    // Detached here while the edits still exist: the members are destroyed after this body, and
    // the child widgets later still, by the base class.
    SetViewModel(nullptr);
}

void TfELPGroupingParams::SetViewModel(const IPtr<IELPDocumentGroupingParamsVM>& AViewModel)
{
    if (AViewModel.get() == FViewModel.get())
        return;
    FSupport->Detach();
    // OK loses the old process before the view-model is replaced, so it cannot run one that
    // belongs to data no longer shown.
    Buttons.actOk->SetProcess(nullptr);
    FViewModel = AViewModel;
    if (FViewModel) {
        TELPShipmentsGroupData* data = FViewModel->GetData();
        // Attached before the limits are set, so the edits already show the data. A length of 0 or
        // less leaves the edit's own limit as it was.
        FSupport->Attach(data);
        // the data's limits are the edits'
        for (auto [edit, name] : {std::pair{leAdministration, QStringLiteral("Administration")},
                                  std::pair{leStationCode, QStringLiteral("StationCode")}})
            if (const int length = BindMaxLength(data, name); length > 0)
                edit->setMaxLength(length);
        Buttons.actOk->SetProcess(IPtr<IHbProcess>(new TCloseAfterProcess(FViewModel->GetExecuteProcess(), this)));
    }
    // Needed after both attaching and detaching, since a new process or none changes whether OK is
    // available, even when no edit's text changed.
    Buttons.Refresh();
}

bool TELPDocumentGroupingParamsProcess::Execute(TELPShipmentsGroupData* AParams)
{
    std::unique_ptr<TfELPGroupingParams> dialog(new TfELPGroupingParams());
    // Copied before attaching, so that the edits open with the caller's values. This also
    // overwrites whatever a cancelled earlier call left in the shared view-model.
    FViewModel->GetData()->Assign(AParams);
    dialog->SetViewModel(FViewModel);
    const bool ok = DialogExec ? DialogExec(*dialog) : ExecuteParamsForm(dialog.get());
    dialog->SetViewModel(nullptr);
    // On cancel AParams stays untouched, as the edits wrote to the view-model's data only. The
    // result is read from there, so it outlasts the detaching above.
    if (ok)
        AParams->Assign(FViewModel->GetData());
    return ok;
}
