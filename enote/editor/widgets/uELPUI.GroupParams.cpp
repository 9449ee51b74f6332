#include "enote/editor/widgets/uELPUI.GroupParams.h"
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The platform's day 0 (1899-12-30) is the empty date and time.
const QDateTime EmptyDateTime(QDate(1899, 12, 30), QTime(0, 0));

} // namespace

TfELPGroupingParams::TfELPGroupingParams(QWidget* AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("fELPGroupingParams"));
    setWindowTitle(QStringLiteral("Parametry grupowania przesyłek"));
    auto* layout = new QVBoxLayout(this);
    auto* grpParams = new QGroupBox(QStringLiteral("&Parametry:"), this);
    grpParams->setObjectName(QStringLiteral("grpParams"));
    auto* form = new QFormLayout(grpParams);
    deDateTime = new QDateTimeEdit(grpParams);
    deDateTime->setObjectName(QStringLiteral("deDateTime"));
    deDateTime->setDisplayFormat(QStringLiteral("yyyy/MM/dd HH:mm"));
    deDateTime->setMinimumDateTime(EmptyDateTime);
    deDateTime->setSpecialValueText(QStringLiteral(" "));
    deDateTime->setToolTip(QStringLiteral("Data i czas grupowania przesyłek"));
    form->addRow(QStringLiteral("Data i czas:"), deDateTime);
    leAdministration = new QLineEdit(grpParams);
    leAdministration->setObjectName(QStringLiteral("leAdministration"));
    leAdministration->setMaxLength(2);
    leAdministration->setToolTip(QStringLiteral("Kod zarządu kolei utworzenia grupowania"));
    form->addRow(QStringLiteral("Kod zarządu:"), leAdministration);
    leStationCode = new QLineEdit(grpParams);
    leStationCode->setObjectName(QStringLiteral("leStationCode"));
    leStationCode->setMaxLength(10);
    leStationCode->setToolTip(QStringLiteral("Kod stacji kolei utworzenia grupowania"));
    form->addRow(QStringLiteral("Kod stacji:"), leStationCode);
    layout->addWidget(grpParams);
    auto* buttons = new QHBoxLayout;
    btnHelp = new QPushButton(QStringLiteral("Po&moc"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    buttons->addWidget(btnHelp);
    buttons->addStretch(1);
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setToolTip(QStringLiteral("Zamknięcie okienka i zatwierdzenie wykonanych zmian"));
    btnOk->setDefault(true);
    buttons->addWidget(btnOk);
    btnCancel = new QPushButton(QStringLiteral("Anuluj"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setToolTip(QStringLiteral("Zamknięcie okienka i anulowanie wykonanych zmian."));
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, [this] {
        if (FViewModel && FViewModel->Valid())
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(deDateTime, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& v) {
        if (FLoading || !FViewModel)
            return;
        FViewModel->GetData()->SetDateTime(v <= EmptyDateTime ? TDateTime(0) : QDateTimeToDateTime(v));
        UpdateOk();
    });
    connect(leAdministration, &QLineEdit::textChanged, this, [this](const QString& v) {
        if (!FLoading && FViewModel) {
            FViewModel->GetData()->SetAdministration(v);
            UpdateOk();
        }
    });
    connect(leStationCode, &QLineEdit::textChanged, this, [this](const QString& v) {
        if (!FLoading && FViewModel) {
            FViewModel->GetData()->SetStationCode(v);
            UpdateOk();
        }
    });
    UpdateOk();
}

void TfELPGroupingParams::SetViewModel(const IPtr<IELPDocumentGroupingParamsVM>& AViewModel)
{
    if (AViewModel.get() == FViewModel.get())
        return;
    FViewModel = AViewModel;
    if (FViewModel) {
        FLoading = true;
        TELPShipmentsGroupData* d = FViewModel->GetData();
        deDateTime->setDateTime(d->GetDateTime() > 0 ? DateTimeToQDateTime(d->GetDateTime()) : EmptyDateTime);
        leAdministration->setText(d->Administration());
        leStationCode->setText(d->StationCode());
        FLoading = false;
    }
    UpdateOk();
}

void TfELPGroupingParams::UpdateOk()
{
    btnOk->setEnabled(FViewModel && FViewModel->Valid());
}

bool TELPDocumentGroupingParamsProcess::Execute(TELPShipmentsGroupData* AParams)
{
    TfELPGroupingParams dialog;
    FViewModel->GetData()->Assign(AParams);
    dialog.SetViewModel(FViewModel);
    const bool ok = DialogExec ? DialogExec(dialog) : dialog.exec() == QDialog::Accepted;
    dialog.SetViewModel(nullptr);
    if (ok)
        AParams->Assign(FViewModel->GetData());
    return ok;
}
