/*
 * Shows the conversion wizard and the administrator log-in as Qt dialogs. The wizard builds all
 * its pages at once in a stack and hands the view model a progress bar and a callback for the copy
 * check box. After each page change or tick it asks the view model again which buttons apply. Next
 * runs the view model's step and advances only if that step raises nothing. A thin view class
 * turns the dialog's result into true or a silent abort.
 */
#include "editor/notepads/ui/ufDbConvertWizard.h"

#include "editor/notepads/ufDbConvertWizardTv.h"
#include "framework/ui/binding/HbcxProgressBar.h"
#include "platform/di/Container.h"
#include "platform/rtl/Exceptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The shared page texts use CR LF line ends for paragraphs; the label gets plain line feeds.
QLabel* TextLabel(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), parent);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setContentsMargins(8, 8, 8, 8);
    return l;
}

} // namespace

// The view model is asked for its options while the pages are built, and PageChanged comes last
// because it needs the stack and all three buttons.
TfDbConvertWizard::TfDbConvertWizard(const IPtr<IRvDbConvertWizardVM>& viewModel, QWidget* parent)
    : QDialog(parent), FViewModel(viewModel)
{
    setWindowTitle(RvDbConvertWizardTitle);
    // no frame buttons: the wizard is left only by its own buttons
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Set before the pages are made, since the captions derive from it: with an application font
    // of 9 points the wizard uses 11 and the captions 15.
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(QApplication::font().pointSizeF() + 2);
    setFont(f);
    resize(750, 482);

    auto* layout = new QVBoxLayout(this);
    FPages = new QStackedWidget(this);
    layout->addWidget(FPages, 1);
    const QList<TRvDbConvertWizardPage> pages = RvDbConvertWizardPages(FViewModel->GetOptions());
    for (int i = 0; i < pages.size(); ++i) {
        auto* page = new QWidget(FPages);
        auto* v = new QVBoxLayout(page);
        auto* caption = new QLabel(pages[i].Caption, page);
        QFont t = font();
        t.setPointSizeF(font().pointSizeF() + 4);
        t.setBold(true);
        caption->setFont(t);
        FCaptions << caption;
        v->addWidget(caption);
        v->addWidget(TextLabel(pages[i].Text, page));
        // Relies on the order of RvDbConvertWizardPages: the copy page is the second one, and the
        // page before the last runs the conversion, index 1 of 3 or 2 of 4.
        const bool copyPage = (FViewModel->GetOptions() & (1u << cwoRemoteDatabase)) && i == 1;
        const bool processPage = i == pages.size() - 2;
        if (copyPage) {
            const int box = 20;
            v->addSpacing(box);
            FCopyDone = new QCheckBox(RvDbConvertCopyDoneCaption, page);
            v->addWidget(FCopyDone);
            v->addSpacing(box);
            // The view model may keep the callback longer than the box lives; the guarded pointer
            // then turns null and the answer is false.
            QPointer<QCheckBox> boxRef(FCopyDone);
            FViewModel->SetDbCopyDone([boxRef] { return boxRef && boxRef->isChecked(); });
            // A tick can change whether Next is allowed, so the buttons are worked out again
            // without leaving the page.
            connect(FCopyDone, &QCheckBox::clicked, this, [this] { PageChanged(); });
        }
        if (processPage) {
            FProgressBar = new QProgressBar(page);
            FProgressBar->setFixedHeight(20);
            FProgressBar->setTextVisible(false);
            v->addWidget(FProgressBar);
            FViewModel->SetProgress(CreatecxProgressBarAdapter(FProgressBar));
        }
        v->addStretch(1);
        FPages->addWidget(page);
    }
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    FNext = new QPushButton(QStringLiteral("&Dalej"), this);
    FFinish = new QPushButton(QStringLiteral("&Koniec"), this);
    FCancel = new QPushButton(QStringLiteral("Wyjście"), this);
    for (QPushButton* b : {FNext, FFinish, FCancel})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(FNext, &QPushButton::clicked, this, [this] { NextClicked(); });
    connect(FFinish, &QPushButton::clicked, this, &QDialog::accept);
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
    FPages->setCurrentIndex(0);
    PageChanged();
}

TfDbConvertWizard::~TfDbConvertWizard() = default;

int TfDbConvertWizard::PageIndex() const { return FPages->currentIndex(); }

QString TfDbConvertWizard::PageCaption() const { return FCaptions.value(PageIndex())->text(); }

// The index goes to the view model first, because the state and button answers that follow are for
// the page it was last given.
void TfDbConvertWizard::PageChanged()
{
    FViewModel->SetPageIndex(FPages->currentIndex());
    const bool last = FViewModel->GetState() == cwsFinish;
    FNext->setVisible(!last);
    FFinish->setVisible(last);
    FNext->setEnabled(FViewModel->ButtonNextEnabled());
    FCancel->setVisible(FViewModel->ButtonCancelVisible());
    (last ? FFinish : FNext)->setDefault(true);
}

// A step that fails or is given up leaves the index alone, so the user can press Next again on the
// same page.
void TfDbConvertWizard::NextClicked()
{
    if (!FViewModel->ButtonNextEnabled())
        return;
    // Override cursors are stacked, so this one needs a matching restore on each path; on an error
    // it is restored before the message box, which would otherwise show the wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        FViewModel->Execute();
    } catch (const EAbort&) {
        QApplication::restoreOverrideCursor();
        return;
    } catch (const Exception& e) {
        QApplication::restoreOverrideCursor();
        // the conversion failed: the page stays
        QMessageBox::critical(this, RvDbConvertWizardTitle, e.Message());
        return;
    }
    QApplication::restoreOverrideCursor();
    // Clamped to the last page: with 3 pages, index 2 stays 2.
    FPages->setCurrentIndex(qMin(FPages->currentIndex() + 1, FPages->count() - 1));
    PageChanged();
}

TRvDbConvertWizardView::TRvDbConvertWizardView(const IPtr<IRvDbConvertWizardVM>& viewModel)
    : FForm(new TfDbConvertWizard(viewModel))
{
}

// The form is made without a parent, so no other widget deletes it and the view has to.
TRvDbConvertWizardView::~TRvDbConvertWizardView() { delete FForm; }

// Never returns false: leaving the wizard unfinished raises EAbort, which ends the caller's work
// without a message.
bool TRvDbConvertWizardView::Execute()
{
    if (FForm->exec() != QDialog::Accepted)
        throw EAbort();
    return true;
}

TRvDbAdminLoginDialog::TRvDbAdminLoginDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(RvDbAdminLoginCaption);
    auto* form = new QFormLayout(this);
    FUser = new QLineEdit(this);
    FPassword = new QLineEdit(this);
    FPassword->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Login"), FUser);
    form->addRow(QStringLiteral("Hasło"), FPassword);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Same contract as the text-mode log-in: the suggested name is shown, and both arguments change
// only on OK, the name trimmed and the password as typed.
bool TRvDbAdminLoginQt::Execute(QString& AUserName, QString& APassword)
{
    TRvDbAdminLoginDialog d;
    d.UserEdit()->setText(AUserName);
    d.PasswordEdit()->setFocus();
    const bool ok = d.exec() == QDialog::Accepted;
    if (ok) {
        AUserName = d.UserEdit()->text().trimmed();
        APassword = d.PasswordEdit()->text();
    }
    d.PasswordEdit()->clear();
    return ok;
}

// Binds the widget versions of two interfaces that RegisterRvDbConvertTextTypes binds to text-mode
// classes; the process, view model and conversion factory are not registered here.
void RegisterRvDbConvertWidgetTypes()
{
    GlobalContainer().RegisterType<IRvDbConvertViewFactory, TRvDbLocalConvertWizardViewFactory>();
    GlobalContainer().RegisterType<IRvDbAdminLogin, TRvDbAdminLoginQt>();
}
