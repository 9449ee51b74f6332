/*
 * Turns one loaded document into report pages and sends them to a printer, a preview window or an
 * export file. Setting the data container wraps its data sets for the report engine; PrepareReport
 * then picks the template by the document's kind, loads it and builds the pages, and during the
 * build the engine calls back for data sets, variables and the document's identifier. Export and
 * preview use those prepared pages, while Print only takes their template and builds new pages for
 * each copy. PrepareReport therefore has to come before any of the three. Options and services are
 * looked up when needed, and several of them may be absent.
 */
#include "printprog/reports/uBaseRptFR.h"

#include "documents/contract/udmSlowniki.h"
#include "framework/HbFileUtils.h"
#include "framework/data/HbADExprRTTI.h"
#include "framework/uCommonIntf.h"
#include "platform/db/MemTable.h"
#include "platform/di/Container.h"
#include "platform/report/PagePainter.h"
#include "platform/rtl/Misc.h"
#include "documents/reports/HbFrxExportPDF.h"
#include "printprog/reports/udmFRKomponenty.h"
#include "printprog/reports/uDrukRubrykInfo.h"
#include "printprog/reports/uQDReportServices.h"
#include "printprog/reports/ufrxFunkcje.h"
#include "printprog/shell/options/uQDOpcje.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

// ---------------------------------------------------------------- report data sets

TQDfrxDBDataSet::TQDfrxDBDataSet(TDataSet* dataSet, const QString& name, TQDMacroEvaluator macros)
    : TfrxDBDataset(dataSet, name), FMacros(std::move(macros))
{
    // the report engine never closes a document's data set
    CloseDataSource = false;
}

Variant TQDfrxDBDataSet::GetValue(const QString& fieldName)
{
    Variant v = TfrxDBDataset::GetValue(fieldName);
    // Only texts can hold macros; numbers, dates and nulls keep their type because they skip the
    // evaluator.
    if (FMacros && v.IsString())
        return Variant(FMacros(v.ToString()));
    return v;
}

// ---------------------------------------------------------------- options source

namespace {
// The source is a local static, so it is constructed on first use, whatever the order in which
// other files' statics are set up. The reference lets the setter and the reader share it.
std::function<TQDOpcje*()>& OptionsSource()
{
    static std::function<TQDOpcje*()> source;
    return source;
}

const QString DocumentIdSyntax = QStringLiteral("function DocumentId: String;");
} // namespace

void SetQDReportOptionsSource(std::function<TQDOpcje*()> ASource)
{
    OptionsSource() = std::move(ASource);
}

// Returns null while no source is set; the code that reads the number of copies then takes 1.
TQDOpcje* QDReportOptions()
{
    return OptionsSource() ? OptionsSource()() : nullptr;
}

// ---------------------------------------------------------------- the module

TdmBaseRptFR::TdmBaseRptFR(TComponent* AOwner)
    : TComponent(AOwner), FReport(std::make_unique<TfrxReportEngine>())
{
    // the list reaches its document through a function, so it holds no reference to it
    FDocumentAttachments = IPtr<IDocumentDataAttachments>(
        new TDocumentDataAttachments([this] { return IPtr<IDocument>(static_cast<IDocument*>(this)); }));
    // The module's own list is the one PrepareReport converts; a list set through
    // SetDocumentAttachments clears this flag.
    FDocumentAttachmentsOwn = true;
    FReport->SetDoublePass(true);
    SetUpReport(*FReport);
}

// The engine holds bare pointers to the data sets, so it lets go of them before they are
// destroyed.
TdmBaseRptFR::~TdmBaseRptFR()
{
    FReport->ClearDataSets();
    FReportDataSets.clear();
    // conversions still running write into the temporary folder: they end first
    FDocumentAttachmentsPrepareProcess.reset();
    if (!FTempDir.isEmpty()) {
        // A folder that cannot be deleted is left behind, since an exception must not leave a
        // destructor.
        try {
            QDir(FTempDir).removeRecursively();
        } catch (...) {
        }
    }
}

// Gives an engine the callbacks it needs to build this document. The constructor calls it for
// FReport and Print calls it for each copy's engine, so a callback added here works in both.
void TdmBaseRptFR::SetUpReport(TfrxReportEngine& AReport)
{
    AReport.AddFunction(DocumentIdSyntax, QStringLiteral("User-defined functions"), QStringLiteral("Identyfikator dokumentu."));
    TfrxReportEngine* report = &AReport;
    // The handler captures the engine it was set on, so the data sets go to the engine being built
    // and not always to FReport.
    AReport.OnBeginDoc = [this, report] { PrepareDataSets(*report); };
    AReport.OnGetValue = [this](const QString& name, Variant& value) { NewGetValue(name, value); };
    AReport.OnUserFunction = [this](const QString& name, const VariantArray&) -> Variant {
        // The comparison is case-sensitive and expects the function's name in capitals, unlike the
        // syntax string it was registered with.
        if (name == QLatin1String("DOCUMENTID"))
            return Variant(FKind);
        return Variant::Null();
    };
}

void TdmBaseRptFR::SetDataContainer(const IPtr<IHbDataSetContainer>& AValue)
{
    // Setting the same container again keeps the existing report data sets; a different one has
    // them rebuilt by PrepareData.
    if (AValue == FDataSetContainer)
        return;
    FDataSetContainer = AValue;
    if (FDataSetContainer)
        PrepareData();
}

void TdmBaseRptFR::SetDocumentAttachments(const IPtr<IDocumentDataAttachments>& AValue)
{
    if (AValue == FDocumentAttachments)
        return;
    FDocumentAttachments = AValue;
    FDocumentAttachmentsOwn = false;
}

void TdmBaseRptFR::AssignData(const IPtr<IDocument>& ADocument)
{
    SetKind(ADocument->GetKind());
    SetDataContainer(ADocument->GetDataContainer());
    // The attachments go with the data: an assigned companion writes its
    // rows from the list it shares with its master (and converts nothing
    // again), an assigned master converts its own list.
    if (IPtr<IDocumentDataAttachments> attachments = ADocument->GetDocumentAttachments()) {
        // The fields are set directly because SetDocumentAttachments would clear the flag. The
        // flag is copied from the source document, so a list that is not the source's own stays
        // unconverted here too.
        FDocumentAttachments = attachments;
        FDocumentAttachmentsOwn = ADocument->DocumentAttachmentsOwn();
    }
}

void TdmBaseRptFR::SetLinkedDocument(const IPtr<IDocument>& ADocument)
{
    FLinkedDocument = ADocument;
    // A linked document joins its master's preview and cannot be a master itself. Passing null
    // removes the link but does not set the flag again.
    if (ADocument)
        FDocumentMaster = false;
}

void TdmBaseRptFR::FreeReportDataSets()
{
    // from the last to the first, each first taken out of the report
    while (!FReportDataSets.empty()) {
        // The engine keeps only a pointer, so the data set leaves the report before pop_back
        // destroys it.
        FReport->RemoveDataSet(FReportDataSets.back().get());
        FReportDataSets.pop_back();
    }
}

// Rebuilds the wrappers from the container: the old ones go first, and without a container none
// are made. Positions where the container has no data set are skipped.
void TdmBaseRptFR::PrepareData()
{
    FreeReportDataSets();
    if (!FDataSetContainer)
        return;
    TQDMacroEvaluator macros;
    // The lambda holds its own reference to the macro service, so the service lives as long as any
    // data set that uses it. Without the service the evaluator stays empty and texts pass
    // unchanged.
    if (IPtr<IGlobalMacros> m = ServiceLocator::TryGetService<IGlobalMacros>())
        macros = [m](const QString& text) { return m->Evaluate(text); };
    for (int i = 0; i < FDataSetContainer->GetCount(); ++i)
        if (TDataSet* ds = FDataSetContainer->GetItems(i))
            FReportDataSets.push_back(std::make_unique<TQDfrxDBDataSet>(ds, FDataSetContainer->GetNames(i), macros));
}

// The service is looked up on first use and then kept. A failed lookup is not remembered, so the
// next call tries again; the two getters below work the same way.
IPtr<IDocumentDataAttachmentsProcess> TdmBaseRptFR::DocumentAttachmentsPrepareProcess()
{
    if (!FDocumentAttachmentsPrepareProcess)
        FDocumentAttachmentsPrepareProcess = ServiceLocator::TryGetService<IDocumentDataAttachmentsProcess>();
    return FDocumentAttachmentsPrepareProcess;
}

IPtr<IQDDocumentAttachmentsReadOptions> TdmBaseRptFR::DocumentAttachmentsReadOptions()
{
    if (!FDocumentAttachmentsReadOptions)
        FDocumentAttachmentsReadOptions = ServiceLocator::TryGetService<IQDDocumentAttachmentsReadOptions>();
    return FDocumentAttachmentsReadOptions;
}

IPtr<IDocumentPreparatorFactory> TdmBaseRptFR::DocumentDataPrepareProcessFactory()
{
    if (!FDocumentDataPrepareProcessFactory)
        FDocumentDataPrepareProcessFactory = ServiceLocator::TryGetService<IDocumentPreparatorFactory>();
    return FDocumentDataPrepareProcessFactory;
}

QString TdmBaseRptFR::GetTempDir()
{
    // The destructor deletes the folder by this name, so an empty name also means that there is
    // nothing to delete.
    if (FTempDir.isEmpty())
        FTempDir = GetTempSubDir(true, true);
    return FTempDir;
}

void TdmBaseRptFR::PrepareDataSets(TfrxReportEngine& AReport)
{
    // The preparator runs before the data sets are handed over. If it sets another container,
    // PrepareData rebuilds FReportDataSets and the loop below already sees the new list. The
    // pointer to this module keeps nothing alive, since the module's _AddRef does not count.
    if (IPtr<IDocumentPreparatorFactory> factory = DocumentDataPrepareProcessFactory())
        if (IPtr<IDocumentPreparator> preparator = factory->Produce(FKind))
            preparator->Execute(IPtr<IDocument>(static_cast<IDocument*>(this)));
    for (const auto& ds : FReportDataSets)
        AReport.AddDataSet(ds.get());
}

void TdmBaseRptFR::NewGetValue(const QString& AName, Variant& AValue)
{
    // Each name is first tried as an expression over the options, so an option wins over a module
    // variable of the same name. Any exception leads on to the variables below, and a name that
    // matches neither leaves AValue as the engine passed it.
    try {
        IPtr<IADStanExpressionEvaluator> evaluator;
        PrepareExpression(QDReportOptions(), AName, {}, evaluator);
        AValue = evaluator->Evaluate();
        return;
    } catch (...) {
        // not an expression over the options: the module's own variables
    }
    if (AName.compare(QLatin1String("Printing"), Qt::CaseInsensitive) == 0)
        AValue = Variant(FPrinting);
    else if (AName.compare(QLatin1String("SzablonNazwa"), Qt::CaseInsensitive) == 0)
        AValue = Variant(FTemplateSymbol);
}

// Takes the first row that fits, so row order matters: a row with an empty condition hides the
// later rows of the same kind. For example, if the kind's first row has a false condition and its
// second an empty one, the second gives the file.
void TdmBaseRptFR::ChooseReportFileName()
{
    TMemTable table;
    (FSlowniki ? *FSlowniki : dmSlowniki()).Klonuj(QStringLiteral("DokumentyKlasy"), &table);
    TField* typ = table.FieldByName(QStringLiteral("Typ"));
    TField* opcje = table.FieldByName(QStringLiteral("Opcje"));
    TField* plik = table.FieldByName(QStringLiteral("PlikRaportu"));
    // the kind is compared here, never pasted into a filter expression
    for (table.First(); !table.Eof(); table.Next()) {
        if (typ->AsString().compare(FKind, Qt::CaseInsensitive) != 0)
            continue;
        const QString condition = opcje->AsString();
        if (!condition.trimmed().isEmpty()) {
            IPtr<IADStanExpressionEvaluator> evaluator;
            PrepareExpression(QDReportOptions(), condition, {}, evaluator);
            const Variant v = evaluator->Evaluate();
            // A condition without a value counts as not met, the same as false.
            if (v.IsClear() || !v.ToBool())
                continue;
        }
        QString name = plik->AsString();
        // The dictionary may use backslashes: "Raporty\A.fr3" becomes "Raporty/A.fr3" below the
        // program's folder.
        name.replace(u'\\', u'/');
        FReportFileName = AppDir() + u'/' + name;
        return;
    }
}

void TdmBaseRptFR::CheckReportFile()
{
    // The choice is made again on each call, so a change of kind or options since the last call
    // takes effect.
    ChooseReportFileName();
    if (FReportFileName.isEmpty() || !QFileInfo(FReportFileName).isFile())
        throw Exception(QStringLiteral("Plik raportu: %1 nie istnieje.").arg(FReportFileName));
}

void TdmBaseRptFR::PrepareReport(bool AClearLastReport, bool AThreadSafe)
{
    // The order matters: the template is checked before anything is loaded, AfterReportLoad sees
    // the loaded template before the build, and the attachment conversion is started before the
    // build and waited for after it.
    CheckReportFile();
    FReport->ThreadSafe = AThreadSafe;
    FReport->LoadFromFile(FReportFileName);
    AfterReportLoad();
    IPtr<IQDDocumentAttachmentsReadOptions> read = DocumentAttachmentsReadOptions();
    const bool attachments = read && read->ShowAttachments();
    IPtr<IDocumentDataAttachmentsProcess> process = attachments ? DocumentAttachmentsPrepareProcess() : nullptr;
    // Only the module that owns the list starts the conversion. A companion sharing its master's
    // list skips this step, so the same files are not converted twice.
    if (process && FDocumentAttachmentsOwn)
        process->Execute(FDocumentAttachments, GetTempDir());
    TQDOpcje* options = QDReportOptions();
    // These pages stand for the first copy, with the full number of copies known to the template:
    // for three copies, Copy is 1 and Copies is 3. Print builds the others.
    FReport->Copy = 1;
    FReport->Copies = options ? options->IloscKopii(FKind) : 1;
    FReport->PrepareReport(AClearLastReport);
    if (process)
        process->WaitForEnd();
}

void TdmBaseRptFR::Print(bool AShowDialog, bool AShowProgress, int APageNumber)
{
    Q_UNUSED(AShowProgress);
    // Sets FPrinting for the duration of the call and clears it on every way out, exceptions
    // included. NewGetValue hands it to templates as "Printing", so a template can differ between
    // print and preview.
    struct Flag {
        bool& f;
        explicit Flag(bool& b) : f(b) { f = true; }
        ~Flag() { f = false; }
    } printing(FPrinting);
    // The name comes from the report loaded by PrepareReport; without that call it is empty and
    // printing stops here.
    const QString templateFile = FReport->FileName();
    if (templateFile.isEmpty())
        throw Exception(QStringLiteral("Plik raportu: %1 nie istnieje.").arg(FReportFileName));
    TQDOpcje* options = QDReportOptions();
    const int copies = std::max(1, options ? options->IloscKopii(FKind) : 1);
    // every copy is its own report, built with its own number
    TfrxReport pages;
    // The pages of all copies end up in one list, copy after copy: two copies of a three-page
    // report give six pages, and page 4 is the first page of copy 2. Page numbers in the print
    // dialog refer to this list.
    for (int copy = 1; copy <= copies; ++copy) {
        TfrxReportEngine report;
        report.SetDoublePass(FReport->DoublePass());
        report.ThreadSafe = FReport->ThreadSafe;
        SetUpReport(report);
        report.LoadFromFile(templateFile);
        report.Copy = copy;
        report.Copies = copies;
        report.PrepareReport(true);
        // The data sets belong to the module and serve the next copy too, so this engine drops its
        // pointers to them before it is destroyed. The pages are moved out, as they would
        // otherwise go with the engine.
        report.ClearDataSets();
        for (auto& page : report.PreparedPages().Pages)
            pages.AddPage(std::move(page));
    }
    pages.Name = FReport->Template().Name;
    SendToPrinter(pages, AShowDialog, APageNumber);
}

void TdmBaseRptFR::SendToPrinter(TfrxReport& APages, bool AShowDialog, int APageNumber)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(GetTitle());
    // A target file overrides every printer setting. Otherwise the target's printer comes first,
    // then the options' printer if it is switched on, then the system's default.
    if (!FPrintTarget.OutputFileName.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(FPrintTarget.OutputFileName);
    } else {
        QString name = FPrintTarget.PrinterName;
        TQDOpcje* options = QDReportOptions();
        if (name.isEmpty() && options && options->DrukDrukarkaDomyslna != 0)
            name = options->DrukDrukarkaNazwa();
        if (!name.isEmpty()) {
            // a printer that is not installed is an error, never the default printer
            if (QPrinterInfo::printerInfo(name).isNull())
                throw Exception(QStringLiteral("Drukarka %1 nie jest zainstalowana.").arg(name));
            printer.setPrinterName(name);
        } else if (QPrinterInfo::defaultPrinter().isNull()) {
            throw Exception(QStringLiteral("Brak drukarki domyślnej."));
        } else {
            printer.setPrinterName(QPrinterInfo::defaultPrinter().printerName());
        }
    }
    // With the full page the painter's origin is the corner of the paper, which fits the paper
    // rectangle that the scale is computed from.
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    // The copies are already separate pages in the list, so the printer must not multiply them
    // again.
    printer.setCopyCount(1);
    QList<int> selected;
    for (int i = 0; i < APages.PageCount(); ++i)
        selected << i;
    if (AShowDialog) {
        QPrintDialog dialog(&printer);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, APageNumber >= 1);
        dialog.setMinMax(1, std::max(1, APages.PageCount()));
        if (dialog.exec() != QDialog::Accepted)
            return;
        if (printer.printRange() == QPrinter::CurrentPage && APageNumber >= 1 && APageNumber <= APages.PageCount())
            selected = {APageNumber - 1};
        else if (printer.printRange() == QPrinter::PageRange) {
            selected.clear();
            // The dialog counts pages from 1 and the list from 0. The end is cut to the existing
            // pages: a range of 2 to 9 over three pages gives the indices 1 and 2.
            for (int i = printer.fromPage(); i <= printer.toPage() && i <= APages.PageCount(); ++i)
                selected << i - 1;
        }
    }
    if (selected.isEmpty())
        return;
    QPainter painter;
    if (!painter.begin(&printer))
        throw Exception(QStringLiteral("Nie można rozpocząć wydruku na drukarce %1.").arg(printer.printerName()));
    // every page scaled onto an A4 sheet
    const QRectF sheet = printer.paperRect(QPrinter::DevicePixel);
    const double dpi = printer.resolution();
    bool first = true;
    for (int index : selected) {
        TfrxReportPage& page = *APages.Pages[size_t(index)];
        // Beginning the painter already opens the first sheet, so a new one is started only
        // between pages.
        if (!first)
            printer.newPage();
        first = false;
        // A page without a size counts as 1 by 1, which avoids a division by zero.
        const double pageW = page.Width > 0 ? page.Width : 1, pageH = page.Height > 0 ? page.Height : 1;
        const double sheetW = sheet.width() * 96.0 / dpi, sheetH = sheet.height() * 96.0 / dpi;
        // Page sizes are in 1/96 inch, so the sheet is converted to that unit first. The smaller
        // ratio keeps the whole page on the sheet: a landscape page of 1123 by 794 on a portrait
        // sheet of about 794 by 1123 gives a fit of about 0.71. At 1200 dpi the painter's scale is
        // then about 0.71 * 12.5 = 8.8.
        const double fit = std::min(sheetW / pageW, sheetH / pageH);
        frxPaintPage(painter, page, fit * dpi / 96.0, 0, 0);
    }
    painter.end();
}

// ---------------------------------------------------------------- preview

void TdmBaseRptFR::Preview(bool APrepareForm)
{
    // The frame must exist before it can be asked to show the report; CreatePreviewForm leaves it
    // in FPreviewFrame.
    CreatePreviewForm(APrepareForm);
    IPtr<IQDReportPreviewFrame> frame;
    if (FPreviewFrame && Supports<IQDReportPreviewFrame>(FPreviewFrame, &frame))
        frame->ShowReport();
}

void TdmBaseRptFR::CreatePreviewForm(bool APrepareForm)
{
    IPtr<IQDReportPreviewFactory> factory = ServiceLocator::GetService<IQDReportPreviewFactory>();
    // Each frame gets its file name and report here, before it is added to a container or shown.
    // The owner decides who destroys it; null makes a window of its own.
    auto makeFrame = [&](QObject* owner) {
        IPtr<IQDReportPreviewFrame> frame = factory->Produce(owner);
        frame->SetFileName(FFileName);
        frame->SetReport(this);
        FPreviewFrame = frame;
        return frame;
    };
    // i: a linked document whose master shows a container joins it
    if (FLinkedDocument) {
        // If the master has no preview yet, or its preview is no container, the cast gives null
        // and the cases below decide.
        QWidget* masterPreview = FLinkedDocument->GetPreviewControl();
        if (auto* container = dynamic_cast<IPreviewContainer*>(masterPreview)) {
            IPtr<IQDReportPreviewFrame> frame = makeFrame(masterPreview);
            container->AddPreview(frame->Widget(), FDocumentName);
            FPreview = frame->Widget();
            // The link has done its work once the preview is joined; from here IsLinked returns
            // false.
            FLinkedDocument = nullptr;
            return;
        }
    }
    // ii: the master document gets the container of the file's documents
    if (FDocumentMaster) {
        QWidget* containerWidget = factory->ProduceContainer(nullptr, FFileName);
        auto* container = dynamic_cast<IPreviewContainer*>(containerWidget);
        IPtr<IQDReportPreviewFrame> frame;
        try {
            if (!container)
                throw Exception(QStringLiteral("The preview container is no IPreviewContainer"));
            frame = makeFrame(containerWidget);
            container->AddPreview(frame->Widget(), FDocumentName);
            FPreview = containerWidget;
            if (APrepareForm)
                factory->ShowMaximized(containerWidget);
        } catch (...) {
            // Both fields are cleared before the container is deleted, so the module keeps no
            // pointer to a destroyed window.
            FPreview = nullptr;
            FPreviewFrame = nullptr;
            delete containerWidget;   // takes the frame made inside it
            throw;
        }
        return;
    }
    // iii: a window of its own
    IPtr<IQDReportPreviewFrame> frame = makeFrame(nullptr);
    frame->SetTitle(GetTitle());
    FPreview = frame->Widget();
    if (APrepareForm)
        factory->ShowMaximized(FPreview);
}

// ---------------------------------------------------------------- export

bool TdmBaseRptFR::PrepareExport(const QString& AFileName, const QString& AFormat, QStringList* AFileNames,
                                 const QList<int>* APages, bool AWithAttachments)
{
    TfrxEksporty format = fePDF;
    // An unknown identifier is an error; the initial fePDF is not a fallback.
    if (!EksportZIdentyfikatora(AFormat, format))
        throw Exception(QStringLiteral("Brak przypisanej obsługi eksportu dla formatu: %1").arg(AFormat));
    // APages counts from 0 here while the export dispatch counts from 1. The overload that takes a
    // folder subtracts one first: pages 2 and 5 become 1 and 4 there, and 2 and 5 again here.
    QList<int> numbers;
    if (APages)
        for (int p : *APages)
            numbers << p + 1;
    const bool result = dmFRKomponenty().Eksportuj(FReport->PreparedPages(), AFileName, format, false, false, 0,
                                                   AFileNames, APages ? &numbers : nullptr);
    // Attachments are not exported: their existing files are only added to the list of names, so
    // without a list there is nothing to do.
    if (AWithAttachments && FDocumentAttachmentsOwn && FDocumentAttachments && FDocumentAttachments->Count() > 0 &&
        AFileNames) {
        const QString folder = QFileInfo(FFileName).absolutePath();
        for (int i = 0; i < FDocumentAttachments->Count(); ++i) {
            QString name = FDocumentAttachments->GetItems(i)->GetFileName();
            name.replace(u'\\', u'/');
            // Relative names are resolved against the folder of the document's own file:
            // "skany\a.pdf" of "/dane/b.xml" becomes "/dane/skany/a.pdf".
            AFileNames->append(QDir::isAbsolutePath(name) ? name : QDir(folder).filePath(name));
        }
    }
    return result;
}

void TdmBaseRptFR::ExportToFile(const QString& AFileName, const QString& APath, const QString& AFormat,
                                QStringList& AFileNames)
{
    QString base = AFileName;
    base.replace(u'\\', u'/');
    // Only the last extension is dropped, so "a.1.xml" is exported under the base name "a.1".
    const QString name = IncludeTrailingPathDelimiter(APath) + QFileInfo(base).completeBaseName();
    PrepareExport(name, AFormat, &AFileNames, nullptr, false);
}

bool TdmBaseRptFR::Export(const QString& AFileName, bool AFilterDialog, bool AShowProgress, int ACurrentPage)
{
    return dmFRKomponenty().Eksportuj(FReport->PreparedPages(), AFileName, AFilterDialog, AShowProgress, ACurrentPage);
}

bool TdmBaseRptFR::PrepareExport(const QString& AFolder, const QString& AFileName, const QString& AFormat,
                                 const QList<int>& APages, QStringList& AFiles)
{
    QList<int> pages;
    for (int p : APages)
        pages << p - 1;
    const QString name = IncludeTrailingPathDelimiter(AFolder) + QFileInfo(AFileName).completeBaseName();
    // An empty page list is passed as null, which means no selection, and not as a selection of no
    // pages.
    return PrepareExport(name, AFormat, &AFiles, APages.isEmpty() ? nullptr : &pages, true);
}

void TdmBaseRptFR::ExportToPdfFile(const QString& AFileName)
{
    PrepareExport(AFileName, QStringLiteral("fePDF"), nullptr, nullptr, false);
}

// ---------------------------------------------------------------- registration

void RegisterBaseRptFRTypes()
{
    ClassRegistrar<TdmBaseRptFR>(false);
    ClassRegistrar<TdmReportDataSetFR>();
    ClassRegistrar<TdmReportMasterDetailFR>();
    ClassRegistrar<TdmR7Wykaz>();
    ClassRegistrar<TdmReportMasterDetail2LevelsFR>();
    ClassRegistrar<TdmReportMasterDetail3LevelsFR>();
    RegisterFrxFunkcje();
    RegisterDrukRubrykTypes();
    RegisterRubrykiDrukInfo();
}

void UnregisterBaseRptFRTypes()
{
    // The types are taken out in the reverse of the order in which they were registered.
    UnregisterDrukRubrykTypes();
    UnregisterFrxFunkcje();
    for (TClass c : {TdmReportDataSetFR::StaticClass(), TdmReportMasterDetailFR::StaticClass(),
                     TdmR7Wykaz::StaticClass(), TdmReportMasterDetail2LevelsFR::StaticClass(),
                     TdmReportMasterDetail3LevelsFR::StaticClass()})
        TClassRegistry::Instance().Unregister(c);
}
