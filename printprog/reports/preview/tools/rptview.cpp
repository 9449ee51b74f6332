// rptview: shows files in the print program's preview window, one window per
// file with a tab per document.
//
//   rptview FILE... [--find TEXT] [--thumbnails] [--page N] [--grab PNG]
//
// Files are loaded as the print program loads them (recognition, the loader
// of its type, the import filter), and each document's report module builds
// its report from the template the dictionary "DokumentyKlasy" names. A
// document whose module the program does not have yet, or whose template is
// missing, is shown as a listing of its data instead (the reason on stderr):
// the document's name, then every data set with its fields and values, row
// by row. Each tab is listed on standard output as it opens: the file, the
// tab's caption and its page count, tab-separated. --find outlines the first
// match of the text, --thumbnails shows the page thumbnails, --page goes to
// a page, --grab writes a picture of the window and ends. Everything comes
// from the program's folder (this tool's, or $HB_APPDIR): the dictionaries
// (MetaDane), the templates (Raporty), the options (the profile copy
// qdconfig.xml, when there is one) and the options repository (Parametry).
// Exit codes: 0 shown, 1 failed (message on stderr), 2 usage.

#include "documents/contract/udmSlowniki.h"
#include "documents/import/uImportRegister.h"
#include "framework/HbFileUtils.h"
#include "framework/uCommonObjRepoParams.h"
#include "platform/di/Container.h"
#include "platform/report/ReportViews.h"
#include "printprog/reports/PrintprogReportsTypes.h"
#include "printprog/reports/components/PrintprogReportsComponentsTypes.h"
#include "printprog/reports/functions/PrintprogReportsFunctionsTypes.h"
#include "printprog/reports/mail/PrintprogReportsMailTypes.h"
#include "printprog/reports/uBaseRptFR.h"
#include "printprog/reports/uQDReportServices.h"
#include "printprog/shell/options/uQDOpcje.h"
#include "printprog/shell/options/uQDOpcjePliki.h"
#include "documents/services/uCommonMacros.h"
#include "printprog/reports/mail/uMailSender.h"
#include "printprog/reports/preview/uQDPreparedReport.h"
#include "printprog/reports/preview/ufPreviewContainer.h"
#include "printprog/reports/preview/ufPreviewFr.h"
#include "printprog/reports/uQdDocumentDataSets.h"
#include "printprog/shell/tools/QdLoadStandIns.h"
#include "printprog/shell/udmDokumentyKreator.h"
#include "printprog/shell/uQDDocumentLoaders.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

namespace {

// The viewer mails through the desktop mail program.
class TViewerMailOptions : public TInterfacedObject, public virtual IQDSendMailOptions {
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    TQDMailKind GetKind() override { return mkMAPI; }
    THbSendMailClientOptions* GetSmtpOptions() override { return &FSmtp; }

private:
    THbSendMailClientOptions FSmtp;
};

// A listing of the document's data on A4 pages.
std::unique_ptr<TfrxReport> DataListing(const IPtr<IDocument>& ADocument)
{
    auto report = std::make_unique<TfrxReport>();
    report->Name = ADocument->GetDocumentName();
    const double left = 40, width = 794 - 80, lineHeight = 18, bottom = 1123 - 50;
    TfrxReportPage* page = nullptr;
    double y = 0;
    auto line = [&](const QString& text, int size, bool bold, double indent) {
        const double h = lineHeight * size / 10.0;
        if (!page || y + h > bottom) {
            page = report->AddPage(TfrxReportPage::A4(10));
            y = 45;
        }
        auto* m = page->Add<TfrxMemoView>();
        m->AbsLeft = left + indent;
        m->AbsTop = y;
        m->Width = width - indent;
        m->Height = h;
        m->Text = text;
        m->Font.Name = QStringLiteral("DejaVu Sans");
        m->Font.Size = size;
        m->Font.Style = bold ? fsBold : 0;
        m->WordWrap = false;
        m->AllowExpressions = false;
        y += h;
    };
    line(ADocument->GetDocumentName(), 14, true, 0);
    line(QStringLiteral("%1 — %2").arg(ADocument->GetKind(), QFileInfo(ADocument->GetFileName()).fileName()), 9, false,
         0);
    y += 8;
    IPtr<IHbDataSetContainer> data = ADocument->GetDataContainer();
    for (int i = 0; data && i < data->GetCount(); ++i) {
        TDataSet* ds = data->GetItems(i);
        if (!ds || !ds->Active() || ds->RecordCount() == 0)
            continue;
        y += 6;
        line(data->GetNames(i), 11, true, 0);
        int row = 0;
        for (ds->First(); !ds->Eof(); ds->Next()) {
            if (ds->RecordCount() > 1)
                line(QStringLiteral("#%1").arg(++row), 9, true, 10);
            for (int f = 0; f < ds->FieldCount(); ++f) {
                TField* field = ds->Fields(f);
                const QString value = field->AsString().simplified();
                if (!value.isEmpty())
                    line(QStringLiteral("%1: %2").arg(field->DisplayName(), value), 9, false, 20);
            }
        }
    }
    if (!page)
        report->AddPage(TfrxReportPage::A4(10));
    return report;
}

// The document's own report when its module builds one, else the listing.
IPtr<IQDPreviewReport> PagesOf(const IPtr<IDocument>& ADocument)
{
    IPtr<IQDPreviewReport> own;
    if (Supports<IQDPreviewReport>(ADocument, &own)) {
        try {
            ADocument->PrepareReport(true, false);
            return own;
        } catch (const Exception& e) {
            std::fprintf(stderr, "rptview: %s: %s; its data is shown\n", ADocument->GetDocumentName().toUtf8().constData(),
                         e.Message().toUtf8().constData());
        }
    }
    IPtr<IDocument> doc = ADocument;
    return IPtr<IQDPreviewReport>(new TQDPreparedReport([doc] { return DataListing(doc); }));
}

int Usage()
{
    std::fputs("usage: rptview FILE... [--find TEXT] [--thumbnails] [--page N] [--grab PNG]\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QStringList files;
    QString find, grab;
    bool thumbnails = false;
    int page = 0;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--thumbnails"))
            thumbnails = true;
        else if (a == QLatin1String("--find") && i + 1 < args.size())
            find = args[++i];
        else if (a == QLatin1String("--grab") && i + 1 < args.size())
            grab = args[++i];
        else if (a == QLatin1String("--page") && i + 1 < args.size())
            page = args[++i].toInt();
        else if (a.startsWith(QLatin1String("--")))
            return Usage();
        else
            files << a;
    }
    if (files.isEmpty())
        return Usage();

    int code = 0;
    {
        TQDOpcje opcje;    // read by the modules: outlives them
        TComponent owner;  // owns the documents' modules; outlives the windows
        QList<TfPreviewContainer*> windows;
        try {
            RegisterQDOpcjeTypes();
            const QString profile = AppDir() + u'/' + QDConfigFileName;
            if (QFileInfo(profile).isFile())
                QDOpcjeWczytajKopie(&opcje, TQDOpcjePliki{profile, QString(), QString()});
            HbAppOptionsInitialize();
            PrepareObjRepoFileOptions(QStringLiteral("%APPDIR%\\Parametry"), QString::fromLatin1(SQDRootConfigId));
            RegisterImportTypes();
            TQDDocumentDataSetsPreparator::Prepare(GlobalContainer());
            RegisterPrintprogReportsTypes();
            // the templates' scripts use the system's groups and classes
            RegisterPrintprogReportsFunctionsTypes();
            RegisterPrintprogReportsComponentsTypes();
            RegisterGlobalMacros();
            RegisterBaseRptFRTypes();
            SetQDReportOptionsSource([&opcje] { return &opcje; });
            RegisterQdLoadModules();
            RegisterPrintprogReportsMailTypes();
            GlobalContainer().RegisterInstance<IQDSendMailOptions>(IPtr<IQDSendMailOptions>(new TViewerMailOptions));
            PrepareMailSenders();
            auto* creator = new TdmDokumentyKreator(&owner);
            creator->SetOpcje(&opcje);
            RegisterDocumentLoadingTypes([creator] { return IPtr<IDocumentInstanceCreator>(creator); },
                                         [&opcje]() -> TObject* { return &opcje; });
            if (!GlobalContainer().HasService<IQDDocRecognizerService>())
                GlobalContainer().RegisterType<IQDDocRecognizerService, TQdLoadWorkbookRecognizer>().AsSingleton();
            for (const QString& file : files) {
                IDocumentListPtr documents =
                    ServiceLocator::GetService<IQDFileService>()->FileLoad(file, omPreview, &owner);
                auto* window = new TfPreviewContainer;
                window->setWindowTitle(QStringLiteral("%1 - rptview").arg(QFileInfo(file).fileName()));
                for (const IPtr<IDocument>& d : *documents) {
                    auto* frame = new TfPreviewFr;
                    frame->SetFileName(d->GetFileName());
                    frame->SetTitle(d->GetDocumentName());
                    frame->SetReport(PagesOf(d));
                    window->AddPreview(frame, frame->GetTitle());
                    std::printf("%s\t%s\t%d\n", QFileInfo(file).fileName().toUtf8().constData(),
                                frame->GetTitle().toUtf8().constData(), frame->GetPageCount());
                }
                std::fflush(stdout);
                windows << window;
            }
        } catch (const std::exception& e) {
            const auto* x = dynamic_cast<const Exception*>(&e);
            const QString message = x ? x->Message() : QString::fromLocal8Bit(e.what());
            std::fprintf(stderr, "rptview: %s\n", message.toUtf8().constData());
            code = 1;
        }
        if (code == 0) {
            for (TfPreviewContainer* w : windows) {
                w->resize(1100, 800);
                w->showNormal();
                // every tab at page width, with its thumbnails when asked
                for (int t = 0; t < w->pcPages->count(); ++t)
                    if (auto* tab = dynamic_cast<TfPreviewFr*>(w->pcPages->widget(t))) {
                        tab->ZoomFitToWidth();
                        tab->ShowThumbnails(thumbnails);
                    }
                auto* frame = dynamic_cast<TfPreviewFr*>(w->pcPages->currentWidget());
                if (!frame)
                    continue;
                if (page > 0)
                    frame->GotoPage(page);
                if (!find.isEmpty()) {
                    frame->ShowFind();
                    frame->FindEdit->setText(find);
                    if (frame->frpPreview->Find(find))
                        std::printf("found\t%s\tpage %d\n", find.toUtf8().constData(), frame->GetPageNumber());
                    else
                        std::fprintf(stderr, "rptview: not found: %s\n", find.toUtf8().constData());
                    std::fflush(stdout);
                }
            }
            if (!grab.isEmpty() && !windows.isEmpty()) {
                QTimer::singleShot(300, &app, [&] {
                    if (!windows.first()->grab().save(grab)) {
                        std::fprintf(stderr, "rptview: cannot write %s\n", grab.toUtf8().constData());
                        code = 1;
                    }
                    app.quit();
                });
            }
            app.exec();
        }
        qDeleteAll(windows);  // before the modules their frames show
        SetQDReportOptionsSource(nullptr);
        GlobalContainer().Clear();
    }
    return code;
}
