// rptdoc: a document file printed or exported as the print program does it.
//
//   rptdoc <file>... (--pdf <out> | --print [--printer <queue>])
//
// Loads the files, in order, through the program's file service and loaders, builds
// each document's report from the template the dictionary "DokumentyKlasy"
// names, and either writes all documents into one PDF file or prints each
// (its copies as one job) on the named printer, else on the printer of the
// options, else on the system's default printer.
//
// Everything comes from the program's folder (the folder of this tool, or
// $HB_APPDIR): the dictionaries (MetaDane), the templates (Raporty), the
// options (the profile copy qdconfig.xml, when there is one, with the
// pictures under the copies of the R27 list) and the options repository with
// the per-copy rubric settings (Parametry). Attached files print after their
// document as the companion document does (PDFs as page images through the
// Ghostscript library), as in the program's command-line runs. Document fields
// holding the global macros ("%USER_NAME_FULL%") print their values. Report modules
// of classes the program does not have yet are stood in for as in qdload.
// Exit codes: 0 done, 1 failed (the message on stderr), 2 usage.

#include "QdLoadStandIns.h"

#include "documents/import/uImportRegister.h"
#include "framework/HbFileUtils.h"
#include "framework/uCommonObjRepoParams.h"
#include "platform/di/Container.h"
#include "printprog/reports/PrintprogReportsTypes.h"
#include "printprog/reports/attachments/PrintprogReportsAttachmentsTypes.h"
#include "printprog/reports/attachments/uDocumentAttachments.h"
#include "printprog/reports/components/PrintprogReportsComponentsTypes.h"
#include "printprog/reports/functions/PrintprogReportsFunctionsTypes.h"
#include "printprog/reports/mail/PrintprogReportsMailTypes.h"
#include "printprog/reports/uBaseRptFR.h"
#include "printprog/reports/uQDReportServices.h"
#include "printprog/reports/uQdDocumentDataSets.h"
#include "printprog/shell/options/uQDOpcje.h"
#include "printprog/shell/options/uQDOpcjePliki.h"
#include "documents/services/uCommonMacros.h"
#include "printprog/reports/attachments/uQDDocumentAttachmentsFactories.h"
#include "printprog/shell/uQDExecutionInfo.h"
#include "printprog/shell/udmDokumentyKreator.h"
#include "printprog/shell/uQDDocumentLoaders.h"

#include <QApplication>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

namespace {

int Usage()
{
    std::fputs("usage: rptdoc <file>... (--pdf <out> | --print [--printer <queue>])\n", stderr);
    return 2;
}

} // namespace

// rptdoc_filenames.cpp (its header would clash with the carrier's names here)
void RptdocRegisterFileNames(std::function<TQDOpcje*()> AOpcje);

int main(int argc, char** argv)
{
    // printing needs no screen
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString pdf, printer;
    bool print = false;
    QStringList fileNames;   // a note and its wagon list go together, the note first
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == u"--pdf" && i + 1 < args.size() && pdf.isEmpty())
            pdf = args[++i];
        else if (args[i] == u"--print")
            print = true;
        else if (args[i] == u"--printer" && i + 1 < args.size() && printer.isEmpty())
            printer = args[++i];
        else if (!args[i].startsWith(QLatin1String("--")))
            fileNames << args[i];
        else
            return Usage();
    }
    if (fileNames.isEmpty() || print == !pdf.isEmpty() || (!printer.isEmpty() && !print))
        return Usage();

    int code = 0;
    QString fileName;   // the file being loaded, for the message of a failure
    {
        TComponent owner;  // owns the documents' modules; outlives the list below
        TQDOpcje opcje;
        try {
            RegisterQDOpcjeTypes();
            RegisterPrintprogReportsMailTypes();
            const QString profile = AppDir() + u'/' + QDConfigFileName;
            if (QFileInfo(profile).isFile())
                QDOpcjeWczytajKopie(&opcje, TQDOpcjePliki{profile, QString(), QString()});
            if (!printer.isEmpty()) {
                opcje.DrukDrukarkaDomyslna = 1;
                opcje.DrukDrukarkaWybrana = printer;
            }
            HbAppOptionsInitialize();
            PrepareObjRepoFileOptions(QStringLiteral("%APPDIR%\\Parametry"), QString::fromLatin1(SQDRootConfigId));
            RegisterImportTypes();
            TQDDocumentDataSetsPreparator::Prepare(GlobalContainer());
            RegisterPrintprogReportsTypes();
            RegisterPrintprogReportsFunctionsTypes();
            RegisterPrintprogReportsComponentsTypes();
            RegisterGlobalMacros();
            RegisterBaseRptFRTypes();
            SetQDReportOptionsSource([&opcje] { return &opcje; });
            // the pictures under the copies of the R27 list (DokumentPlikGrafiki)
            RptdocRegisterFileNames([&opcje] { return &opcje; });
            // attachments as the program's command-line export and print
            // prepare them: PDFs converted, nothing opened with its program
            RegisterPrintprogReportsAttachmentsTypes();
            IPtr<IQDExecutionInfo> task(new TQDExecutionInfo);
            task->SetTask(print ? etCmdLinePrinting : etCmdLineExporting);
            GlobalContainer().RegisterInstance<IQDExecutionInfo>(task);
            RegisterDocumentAttachmentsTypes(DocumentAttachmentsProcessMakers(),
                                             [&opcje] { return opcje.DocumentsAttachments(); });
            RegisterQdLoadModules();
            auto* creator = new TdmDokumentyKreator(&owner);
            creator->SetOpcje(&opcje);
            RegisterDocumentLoadingTypes([creator] { return IPtr<IDocumentInstanceCreator>(creator); },
                                         [&opcje]() -> TObject* { return &opcje; });
            if (!GlobalContainer().HasService<IQDDocRecognizerService>())
                GlobalContainer().RegisterType<IQDDocRecognizerService, TQdLoadWorkbookRecognizer>().AsSingleton();
            IDocumentListPtr documents;
            for (const QString& name : fileNames) {
                fileName = name;
                IDocumentListPtr loaded = ServiceLocator::GetService<IQDFileService>()->FileLoad(name, omPreview, &owner);
                if (loaded->isEmpty())
                    throw Exception(QStringLiteral("the file holds no document"));
                if (!documents)
                    documents = loaded;
                else
                    documents->append(*loaded);
            }
            if (print) {
                for (const IPtr<IDocument>& d : *documents) {
                    d->PrepareReport(true, false);
                    d->Print(false, false, -1);
                }
            } else {
                // all documents into the first one's report, then one file
                IPtr<IDocument> first = documents->first();
                first->PrepareReport(true, false);
                for (qsizetype i = 1; i < documents->size(); ++i) {
                    first->AssignData(documents->at(i));
                    first->PrepareReport(false, true);
                }
                first->ExportToPdfFile(pdf);
            }
        } catch (const std::exception& e) {
            const auto* x = dynamic_cast<const Exception*>(&e);
            const QString message = x ? x->Message() : QString::fromLocal8Bit(e.what());
            std::fprintf(stderr, "rptdoc: %s: %s\n", fileName.toLocal8Bit().constData(), message.toUtf8().constData());
            code = 1;
        }
        SetQDReportOptionsSource(nullptr);
        GlobalContainer().Clear();
    }
    return code;
}
