/*
 * Runs a three-page modal dialog over a view-model that reads weighings and supplies the process
 * that imports them. NextClicked leads from the options through the blocking read to the wagon
 * choice, and ImportClicked runs the process and closes the form. ShowPage is the one place that
 * switches page, caption and buttons, so the handlers change state by calling it. Both handlers
 * catch whatever is thrown and pass it to HandleError, which leaves the dialog open.
 */
#include "documents/edit/widgets/uQDWeightDataImportUI.Wizard.h"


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

namespace {

const QString SPageOptions = QStringLiteral("Opcje importu danych ważenia");
const QString SPageReading = QStringLiteral("Odczytywanie danych ważenia...");
const QString SPageWagons = QStringLiteral("Wybór wagonów do importu");

// An exception of a button handler goes to the application as any other.
void HandleError(QObject* sender)
{
    if (THbApplication* app = THbApplication::Instance()) {
        app->HandleException(sender);
        return;
    }
    // The bare rethrow picks up the exception being handled, so this function may be called only
    // from inside a catch block; with no active exception it would terminate the program.
    try {
        throw;
    } catch (const std::exception& e) {
        THbApplication::ShowException(e);
    }
}

} // namespace



TfWeightDataImportWizard::TfWeightDataImportWizard(QWidget* parent) : THbForm(parent)
{
    setObjectName(QStringLiteral("fWeightDataImportWizard"));
    setWindowTitle(SWeightImportWizardCaption);
    SetDialogFrame(this);
    resize(760, 520);
    auto* main = new QVBoxLayout(this);
    FCaption = new QLabel(this);
    QFont f = FCaption->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    FCaption->setFont(f);
    main->addWidget(FCaption);
    FPages = new QStackedWidget(this);
    FViewOptions = new TfWeightDataImportPageOptions(FPages);
    FViewProgress = new TfWeightDataImportPageProgress(FPages);
    FViewWagons = new TfWeightDataImportPageWagons(FPages);
    // The order must match TPage, because ShowPage and ActivePage convert between the enum and the
    // stack index: wpReading is 1, the progress page.
    FPages->addWidget(FViewOptions);
    FPages->addWidget(FViewProgress);
    FPages->addWidget(FViewWagons);
    main->addWidget(FPages, 1);

    auto* buttons = new QHBoxLayout;
    btnHelp = new QPushButton(QStringLiteral("Po&moc"), this);
    btnBack = new QPushButton(QStringLiteral("&Cofnij"), this);
    btnNext = new QPushButton(QStringLiteral("&Dalej"), this);
    btnImport = new QPushButton(QStringLiteral("&Importuj"), this);
    btnCancel = new QPushButton(QStringLiteral("&Anuluj"), this);
    buttons->addWidget(btnHelp);
    buttons->addStretch();
    for (QPushButton* b : {btnBack, btnNext, btnImport, btnCancel}) {
        // Push buttons in a QDialog are auto-default, so without this Enter in a filter edit could
        // press one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    main->addLayout(buttons);
    btnHelp->setEnabled(false);
    connect(btnNext, &QPushButton::clicked, this, &TfWeightDataImportWizard::NextClicked);
    connect(btnBack, &QPushButton::clicked, this, [this] { ShowPage(wpOptions); });
    connect(btnImport, &QPushButton::clicked, this, &TfWeightDataImportWizard::ImportClicked);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    ShowPage(wpOptions);
}

TfWeightDataImportWizard::~TfWeightDataImportWizard()
{
    // The pages are deleted as child widgets by the base destructor, after FViewModel has dropped
    // its reference. Detaching them here lets them go while the view-model is still held.
    FViewWagons->SetViewModel(nullptr);
    FViewOptions->SetViewModel(nullptr);
}

void TfWeightDataImportWizard::SetViewModel(const IPtr<IWeightDataImportVM>& AViewModel)
{
    FViewModel = AViewModel;
    FViewOptions->SetViewModel(AViewModel);
    FViewWagons->SetViewModel(AViewModel);
    // Null without a view-model; ImportClicked then does nothing.
    FExecuteProcess = AViewModel ? AViewModel->GetExecuteProcess() : nullptr;
    if (AViewModel)
        AViewModel->ReadProgressAdd(FViewProgress->Progress());
}

TfWeightDataImportWizard::TPage TfWeightDataImportWizard::ActivePage() const
{
    return TPage(FPages->currentIndex());
}

QString TfWeightDataImportWizard::PageCaption() const
{
    return FCaption->text();
}

void TfWeightDataImportWizard::ShowPage(TPage APage)
{
    FPages->setCurrentIndex(int(APage));
    FCaption->setText(APage == wpOptions ? SPageOptions : APage == wpReading ? SPageReading : SPageWagons);
    // Options allow Next and Cancel, wagons allow Back, Import and Cancel. Reading allows none of
    // the four, so no button can start another step during the read.
    btnBack->setEnabled(APage == wpWagons);
    btnNext->setEnabled(APage == wpOptions);
    btnImport->setEnabled(APage == wpWagons);
    btnCancel->setEnabled(APage != wpReading);
    if (APage == wpWagons)
        FViewWagons->gtvWagons->setFocus();
}

void TfWeightDataImportWizard::NextClicked()
{
    if (!FViewModel || ActivePage() != wpOptions)
        return;
    try {
        // Validation comes before the cursor and page change, so a rejected option leaves the user
        // on the options page with its buttons unchanged.
        FViewModel->ValidateOptions();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Its destructor runs when the try block is left, also by an exception and then before the
        // catch body, so an error message appears with the wait cursor already gone.
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        ShowPage(wpReading);
        // The read runs inside this handler, so the reading page is painted at once instead of
        // waiting for the event loop.
        repaint();
        FViewModel->ReadData();
        // Rows selected before an earlier Back must not carry over to the new data;
        // SelectionChanged then empties the chosen weighings to match.
        FViewWagons->gtvWagons->SelectedRows().Clear();
        FViewWagons->SelectionChanged();
        ShowPage(wpWagons);
    } catch (...) {
        // a read error leaves the reading page, the user may cancel
        if (ActivePage() == wpReading)
            btnCancel->setEnabled(true);
        HandleError(this);
    }
}

void TfWeightDataImportWizard::ImportClicked()
{
    try {
        // The form is accepted only after Execute returns. If the process is absent, unavailable
        // or raises, the wizard stays open on the wagons page.
        if (FExecuteProcess && FExecuteProcess->Available()) {
            FExecuteProcess->Execute();
            accept();
        }
    } catch (...) {
        HandleError(this);
    }
}

void ExecuteWeightDataImportWizard(const IPtr<IWeightDataImportVM>& AViewModel)
{
    TfWeightDataImportWizard form;
    // A main window of 1920 x 1080 gives 1536 x 864; one of 800 x 600 would give 640 x 480, so the
    // 760 x 520 of the constructor stays.
    if (QWidget* mainWindow = THbApplication::Instance() ? THbApplication::Instance()->MainForm() : nullptr) {
        // at least 80 % of the main window, a larger design size kept
        form.resize(std::max(form.width(), mainWindow->width() * 8 / 10),
                    std::max(form.height(), mainWindow->height() * 8 / 10));
    }
    PlaceOnMainWindow(&form);
    form.SetViewModel(AViewModel);
    // the modal loop runs with the normal cursor; the caller's comes back after
    int busy = 0;
    // Qt keeps override cursors as a stack, so they are popped until none is left and counted. The
    // same number is pushed back later, so that the caller's own restore calls still match.
    while (QApplication::overrideCursor()) {
        QApplication::restoreOverrideCursor();
        ++busy;
    }
    const int result = form.exec();
    for (int i = 0; i < busy; ++i)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    form.SetViewModel(nullptr);
    // In this file only ImportClicked accepts the form, after Execute, so a normal return tells
    // the caller that the process has run.
    if (result != QDialog::Accepted)
        throw EAbort(QString());
}
