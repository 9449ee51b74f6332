/*
 * Asks the user through message boxes and file dialogs, and finds workbook windows, behind
 * interfaces that callers get from the container. The message process formats its text when it is
 * made and shows it on Execute; the two factories choose or complete that text. The file dialog
 * processes are used in order: SetFileName if wanted, Execute, then GetFileName when Execute was
 * true. The window lookups go through the main window service and answer false when there is none.
 */
#include "enote/model/intake/forms/uDocumentUI.Forms.h"

#include "framework/ui/HbDialogs.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"

#include <QFileDialog>

namespace {

const QString sShtFilter = QStringLiteral("Pliki dokumentów (*.sht)|*.sht");

void SetUpShtDialog(QFileDialog& ADialog, const QString& ATitle)
{
    ADialog.setWindowTitle(ATitle);
    // Qt adds this to a name typed without a suffix, so "list" comes back as "list.sht".
    ADialog.setDefaultSuffix(QStringLiteral("sht"));
    ADialog.setNameFilters(FileDialogNameFilters(sShtFilter));
    // the same dialog everywhere, offscreen too
    ADialog.setOption(QFileDialog::DontUseNativeDialog);
}

QString DialogFileName(QFileDialog& ADialog)
{
    // value(0) gives an empty name when nothing is selected, where indexing an empty list would be
    // an error.
    return ADialog.selectedFiles().value(0);
}

// Folds A to Z and nothing else: "LIST.SHT" equals "list.sht", but "Ł.sht" and "ł.sht" are
// different names. Lengths are compared first, so the loop can index both texts.
bool SameTextAscii(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= u'A' && x <= u'Z') x = char16_t(x - u'A' + u'a');
        if (y >= u'A' && y <= u'Z') y = char16_t(y - u'A' + u'a');
        if (x != y)
            return false;
    }
    return true;
}

IPtr<IQDMainWindowChildren> MainWindow()
{
    return ServiceLocator::TryGetService<IQDMainWindowChildren>();
}

} // namespace

// ================================================================ message

THbShowMessageModalResultProcess::THbShowMessageModalResultProcess(const QString& AMessageText,
                                                                   const QList<Variant>& AParams)
    : MessageText(Format(AMessageText, AParams, TFormatSettings::Invariant()))
{
}

// The type, buttons and default are read here, so a caller may change these fields between making
// the process and running it.
TModalResult THbShowMessageModalResultProcess::Execute()
{
    // no help system here: the help context is kept for the caller only
    return MessageDlg(MessageText, DialogType, DialogBtns, DialogBtnDef);
}

IPtr<IHbModalResultProcess> TQDFileSaveWarningProcessFactory::Produce(const QList<Variant>& AParams)
{
    // The type test comes first, so "%s" is not formatted with a first parameter that is no text.
    // A first parameter "a.sht" gives the question with the file name; an empty list, a number or
    // an empty text gives the one about the document.
    const bool fileForm = !AParams.isEmpty() && AParams.first().IsString()
                          && !Format(QStringLiteral("%s"), AParams, TFormatSettings::Invariant()).isEmpty();
    if (fileForm)
        return IPtr<IHbModalResultProcess>(
            new THbShowMessageModalResultProcess(QStringLiteral("Czy zapisać wprowadzone zmiany do pliku: %s?"), AParams));
    return IPtr<IHbModalResultProcess>(
        new THbShowMessageModalResultProcess(QStringLiteral("Czy zapisać zmiany wprowadzone w dokumencie?"), {}));
}

TQDDocumentSectionNameBooleanResultFactory::TQDDocumentSectionNameBooleanResultFactory(
    const IPtr<IHbBooleanResultViewFactory>& AFactory, const QString& AMessageTempl)
    : FFactory(AFactory), FMessageTempl(AMessageTempl)
{
}

IPtr<IHbBooleanResultView> TQDDocumentSectionNameBooleanResultFactory::Produce(const IPtr<IDocumentSectionEditVM>& ASection)
{
    // the caption is an argument of the template, the whole text no format any more
    QString text = FMessageTempl;
    const qsizetype at = text.indexOf(QLatin1String("%s"));
    // A template without "%s" is used as it stands, without the caption.
    if (at >= 0)
        text.replace(at, 2, ASection->GetCaption());
    // This has to follow the insertion, so that percent signs from the caption are doubled too: a
    // caption "A 5%" goes on as "A 5%%" and is shown with one sign again after formatting.
    text.replace(QLatin1String("%"), QLatin1String("%%"));
    return FFactory->ProduceFmt(text, {}, mtConfirmation);
}

// ================================================================ file dialogs

TQDSaveFileNameProcess::TQDSaveFileNameProcess() : FSaveDialog(std::make_unique<QFileDialog>())
{
    SetUpShtDialog(*FSaveDialog, QStringLiteral("Zapis dokumentu do pliku..."));
    FSaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    FSaveDialog->setFileMode(QFileDialog::AnyFile);
    FSaveDialog->setOption(QFileDialog::DontConfirmOverwrite);
}

TQDSaveFileNameProcess::~TQDSaveFileNameProcess() = default;

bool TQDSaveFileNameProcess::Execute() { return FSaveDialog->exec() == QDialog::Accepted; }
QString TQDSaveFileNameProcess::GetFileName() { return DialogFileName(*FSaveDialog); }
void TQDSaveFileNameProcess::SetFileName(const QString& AValue) { FSaveDialog->selectFile(AValue); }

TQDOpenFileNameShtProcess::TQDOpenFileNameShtProcess() : FDialog(std::make_unique<QFileDialog>())
{
    SetUpShtDialog(*FDialog, QStringLiteral("Wybór dokumentu do odczytu..."));
    FDialog->setAcceptMode(QFileDialog::AcceptOpen);
    FDialog->setFileMode(QFileDialog::ExistingFile);
}

TQDOpenFileNameShtProcess::~TQDOpenFileNameShtProcess() = default;

bool TQDOpenFileNameShtProcess::Execute() { return FDialog->exec() == QDialog::Accepted; }
QString TQDOpenFileNameShtProcess::GetFileName() { return DialogFileName(*FDialog); }
void TQDOpenFileNameShtProcess::SetFileName(const QString& AValue) { FDialog->selectFile(AValue); }

// ================================================================ windows

bool TQDDocumentsInfo::FindFileView(const QString& AFileName, IPtr<IDocumentWorkbookView>& AView)
{
    // Cleared first, so every false answer leaves the caller with a null view and not with one
    // from an earlier search.
    AView = nullptr;
    IPtr<IQDMainWindowChildren> main = MainWindow();
    if (!main)
        return false;
    const QList<IPtr<IInterface>> children = main->MDIChildren();
    for (qsizetype i = children.size() - 1; i >= 0; --i) {
        IPtr<IDocumentFileName> named;
        IPtr<IDocumentWorkbookView> view;
        // A child with the right name that is no workbook view is passed over and the search goes
        // on to older ones.
        if (Supports<IDocumentFileName>(children[i], &named) && SameTextAscii(named->GetFileName(), AFileName)
            && Supports<IDocumentWorkbookView>(children[i], &view)) {
            AView = view;
            return true;
        }
    }
    return false;
}

bool TQDDocumentELPCurrentWorkbook::DocumentViewModel(IPtr<IDocumentWorkbookVM>& AViewModel)
{
    AViewModel = nullptr;
    IPtr<IQDMainWindowChildren> main = MainWindow();
    if (!main || main->MDIChildren().isEmpty())
        return false;
    IPtr<IInterface> active = main->ActiveMDIChild();
    IPtr<IDocumentWorkbookView> view;
    if (!active || !Supports<IDocumentWorkbookView>(active, &view))
        return false;
    // The view itself is asked for the view-model, so this works for views whose QueryInterface
    // also answers for it, as the list view of domestic notes does. A view that does not answer
    // gives false.
    return Supports<IDocumentWorkbookVM>(view, &AViewModel);
}

bool TQDDocumentELPCurrentWorkbook::DocumentELPViewModel(IPtr<IDocumentELPWorkbookVM>& AViewModel)
{
    AViewModel = nullptr;
    IPtr<IDocumentWorkbookVM> viewModel;
    if (!DocumentViewModel(viewModel))
        return false;
    // An active workbook of another kind gives false and null here, although DocumentViewModel
    // succeeds for it.
    return Supports<IDocumentELPWorkbookVM>(viewModel, &AViewModel);
}

// ================================================================ registration

void RegisterDocumentUIForms()
{
    TContainer& c = GlobalContainer();
    c.RegisterType<IHbModalResultProcessFactory, TQDFileSaveWarningProcessFactory>(
        QStringLiteral("QD_DOKUMENT_ZAPISZ_OSTRZEZENIE_FABRYKA"));
    // One shared object for each dialog: a name set by one user of the service is still there for
    // the next, so callers that need a certain name set it before Execute.
    c.RegisterType<IQDSaveFileNameProcess, TQDSaveFileNameProcess>().AsSingleton();
    c.RegisterType<IQDOpenFileNameProcess, TQDOpenFileNameShtProcess>().AsSingleton();
    c.RegisterType<IQDDocumentViewsInfo, TQDDocumentsInfo>();
    // the active e-note workbook, for the shipment section's status command
    c.RegisterType<IDocumentELPCurrentWorkbook, TQDDocumentELPCurrentWorkbook>();
    c.RegisterFactory<IDocumentSectionBooleanResultFactory>(
        [] {
            // Looked up when this function runs, not at registration, so a yes/no view factory
            // registered later is still found. The confirmation view made below is the fallback.
            IPtr<IHbBooleanResultViewFactory> yesNo = ServiceLocator::TryGetService<IHbBooleanResultViewFactory>();
            if (!yesNo)
                yesNo = IPtr<IHbBooleanResultViewFactory>(new THbBooleanResultConfirmViewFactory);
            return IPtr<IDocumentSectionBooleanResultFactory>(
                new TQDDocumentSectionNameBooleanResultFactory(yesNo, QDSectionClearTemplate));
        },
        QStringLiteral("QD_DANE_CZYSC_DOKUMENT_SEKCJA_POTWIERDZENIE_FABRYKA"));
}
