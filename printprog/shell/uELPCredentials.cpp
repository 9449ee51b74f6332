/*
 * Asks the user for a login and a password and hands them back with the password encoded.
 * TELPCredentialsFormProcess::Execute fills a TfELPCredentials dialog from the caller's data, runs
 * it and writes the boxes back just when it was accepted; a refusal leaves as EAbort with the data
 * untouched. UpdateOk keeps the OK button in step with the two boxes on each edit. The registered
 * factory gives each process it makes the password coder from the service locator.
 */
#include "printprog/shell/uELPCredentials.h"
#include "framework/ui/HbApplication.h"
#include "framework/ui/HbDialogs.h"
#include "platform/di/Container.h"
#include "printprog/shell/uMainFormDialogs.h"
#include <QAction>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

void AddPasswordRevealButton(QLineEdit* AEdit)
{
    AEdit->setEchoMode(QLineEdit::Password);
    QAction* reveal = AEdit->addAction(AEdit->style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    reveal->setObjectName(QStringLiteral("Reveal"));
    reveal->setCheckable(true);
    reveal->setToolTip(QStringLiteral("Pokaż hasło"));
    // AEdit is the context object and owns the action, so the connection ends with the box the
    // lambda points to.
    QObject::connect(reveal, &QAction::toggled, AEdit,
                     [AEdit](bool on) { AEdit->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password); });
}

TfELPCredentials::TfELPCredentials(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fELPCredentials"));
    setWindowTitle(QString::fromUtf8(SELPCredentialsCaption));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* image = new QLabel(this);
    image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(48, 48));
    FLogin = new QLineEdit(this);
    FLogin->setObjectName(QStringLiteral("edUserLogin"));
    FPassword = new QLineEdit(this);
    FPassword->setObjectName(QStringLiteral("edUserPassword"));
    AddPasswordRevealButton(FPassword);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Nazwa użytkownika:"), FLogin);
    form->addRow(QStringLiteral("Hasło:"), FPassword);
    auto* top = new QHBoxLayout;
    top->addWidget(image, 0, Qt::AlignTop);
    top->addLayout(form, 1);
    auto* buttons = new QDialogButtonBox(this);
    FOk = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    FOk->setDefault(true);
    buttons->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    QPushButton* help = buttons->addButton(QStringLiteral("Pomoc"), QDialogButtonBox::HelpRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { QDShowHelpContext(10); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    connect(FLogin, &QLineEdit::textChanged, this, &TfELPCredentials::UpdateOk);
    connect(FPassword, &QLineEdit::textChanged, this, &TfELPCredentials::UpdateOk);
    // Called once by hand: no textChanged has come yet, and two empty boxes must start with OK
    // disabled.
    UpdateOk();
    FPassword->setFocus();
    resize(380, sizeHint().height());
    // centred on the program's main window
    if (THbApplication* app = THbApplication::Instance(); app && app->MainForm())
        move(app->MainForm()->frameGeometry().center() - rect().center());
}

void TfELPCredentials::UpdateOk()
{
    FOk->setEnabled(!FLogin->text().isEmpty() && !FPassword->text().isEmpty());
}

void TELPCredentialsFormProcess::Execute(TELPCredentialsData& AData)
{
    TfELPCredentials dialog;
    dialog.UserLogin()->setText(AData.UserLogin);
    dialog.UserPassword()->setText(AData.UserPassword);
    dialog.UserPassword()->setFocus();
    bool ok;
    // A set DialogExec answers in place of the modal loop and is asked first, so it works in an
    // unattended run too.
    if (DialogExec) {
        ok = DialogExec(dialog);
    } else {
        // nobody would answer it
        if (DialogsUnattended())
            throw Exception(dialog.windowTitle());
        ok = dialog.exec() == QDialog::Accepted;
    }
    // EAbort ends the caller's work without a message: the main window's handlers catch it and
    // show nothing.
    if (!ok)
        throw EAbort(QString());
    AData.UserLogin = dialog.UserLogin()->text();
    // FPassword is the coder here, not the edit box of the same name in the dialog; AData gets the
    // encoded text.
    AData.UserPassword = FPassword->Encode(dialog.UserPassword()->text());
}

void RegisterELPCredentialsTypes()
{
    GlobalContainer().RegisterFactory<IELPCredentialsReadProcess>([] {
        return IPtr<IELPCredentialsReadProcess>(new TELPCredentialsFormProcess(ServiceLocator::GetService<IQDPasswordCoder>()));
    });
}
