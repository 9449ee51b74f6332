// Every shipped form, report -> PDF per page, beside a minimal Qt program's
// page: each form's fixture workbook is loaded once, as the print program
// loads it (file service, loaders, the form's report module and template),
// then each iteration prepares the report and writes its PDF (ours) and,
// in turn, a QPdfWriter + QPainter draws the same texts in the same fonts at
// the same places on as many pages (x_qt: ours / Qt per page; the goal is
// at most 1). The fixtures are the forms tests' ones; the forms' set is what
// their documents name, so a template with no fixture is not measured.

#include "documents/import/uImportRegister.h"
#include "documents/services/uCommonMacros.h"
#include "framework/HbFileUtils.h"
#include "framework/uCommonObjRepoParams.h"
#include "platform/di/Container.h"
#include "printprog/reports/PrintprogReportsTypes.h"
#include "printprog/reports/attachments/PrintprogReportsAttachmentsTypes.h"
#include "printprog/reports/attachments/uDocumentAttachments.h"
#include "printprog/reports/attachments/uQDDocumentAttachmentsFactories.h"
#include "printprog/reports/components/PrintprogReportsComponentsTypes.h"
#include "printprog/reports/functions/PrintprogReportsFunctionsTypes.h"
#include "printprog/reports/mail/PrintprogReportsMailTypes.h"
#include "printprog/reports/uBaseRptFR.h"
#include "printprog/reports/uQDReportServices.h"
#include "printprog/reports/uQdDocumentDataSets.h"
#include "printprog/shell/options/uQDOpcje.h"
#include "printprog/shell/options/uQDOpcjePliki.h"
#include "printprog/shell/tools/QdLoadStandIns.h"
#include "printprog/shell/uQDDocumentLoaders.h"
#include "printprog/shell/uQDExecutionInfo.h"
#include "printprog/shell/udmDokumentyKreator.h"
#include "RefPair.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

void RptdocRegisterFileNames(std::function<TQDOpcje*()> AOpcje);

namespace {

struct TText {
    QRectF box;
    QString text;
    QFont font;
};
using TPageTexts = QList<TText>;

// A program folder as the forms tests make it, and the print program's
// registrations as rptdoc makes them.
struct TProgram {
    QTemporaryDir dir;
    TComponent owner;
    TQDOpcje opcje;

    TProgram()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_form_pdf";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);   // never freed: Qt's statics may be gone by then
        const QString app = dir.path();
        auto copy = [&](const QString& from, const QString& to, const QStringList& filter) {
            QDir().mkpath(app + to);
            for (const QFileInfo& f : QDir(from).entryInfoList(filter, QDir::Files))
                QFile::copy(f.filePath(), app + to + u'/' + f.fileName());
        };
        copy(QStringLiteral(CARV_BINARY_DIR "/MetaDane"), QStringLiteral("/MetaDane"), {});
        copy(QStringLiteral(CARV_BINARY_DIR "/programs/pressdeck/Parametry"), QStringLiteral("/Parametry"), {});
        copy(QStringLiteral(CARV_SOURCE_DIR "/data/raporty"), QStringLiteral("/Raporty"), {QStringLiteral("*.xml")});
        qputenv("HB_APPDIR", QFile::encodeName(app));
        RegisterQDOpcjeTypes();
        RegisterPrintprogReportsMailTypes();
        HbAppOptionsInitialize();
        PrepareObjRepoFileOptions(QStringLiteral("%APPDIR%\\Parametry"), QString::fromLatin1(SQDRootConfigId));
        RegisterImportTypes();
        TQDDocumentDataSetsPreparator::Prepare(GlobalContainer());
        RegisterPrintprogReportsTypes();
        RegisterPrintprogReportsFunctionsTypes();
        RegisterPrintprogReportsComponentsTypes();
        RegisterGlobalMacros();
        RegisterBaseRptFRTypes();
        SetQDReportOptionsSource([this] { return &opcje; });
        RptdocRegisterFileNames([this] { return &opcje; });
        RegisterPrintprogReportsAttachmentsTypes();
        IPtr<IQDExecutionInfo> task(new TQDExecutionInfo);
        task->SetTask(etCmdLineExporting);
        GlobalContainer().RegisterInstance<IQDExecutionInfo>(task);
        RegisterDocumentAttachmentsTypes(DocumentAttachmentsProcessMakers(), [this] { return opcje.DocumentsAttachments(); });
        RegisterQdLoadModules();
        auto* creator = new TdmDokumentyKreator(&owner);
        creator->SetOpcje(&opcje);
        RegisterDocumentLoadingTypes([creator] { return IPtr<IDocumentInstanceCreator>(creator); },
                                     [this]() -> TObject* { return &opcje; });
        if (!GlobalContainer().HasService<IQDDocRecognizerService>())
            GlobalContainer().RegisterType<IQDDocRecognizerService, TQdLoadWorkbookRecognizer>().AsSingleton();
    }
};

TProgram& Program()
{
    static TProgram* p = new TProgram;   // kept to the end, as the QApplication
    return *p;
}

const QStringList& Fixtures()
{
    static const QStringList list = [] {
        QStringList l;
        for (const QFileInfo& f : QDir(QStringLiteral(CARV_SOURCE_DIR "/tests/fixtures/printprog/reports/forms"))
                                      .entryInfoList({QStringLiteral("*.sht")}, QDir::Files, QDir::Name))
            l << f.filePath();
        return l;
    }();
    return list;
}

// What the minimal program draws: every memo's text in its font and box.
QList<TPageTexts> Texts(const TfrxReport& AReport)
{
    QList<TPageTexts> pages;
    for (const auto& page : AReport.Pages) {
        TPageTexts texts;
        for (const auto& v : page->Objects) {
            const auto* m = dynamic_cast<const TfrxMemoView*>(v.get());
            if (!m || m->Text.isEmpty())
                continue;
            const TFont& f = m->DrawFont();
            QFont font(f.Name, f.Size);
            font.setBold(f.Style & fsBold);
            font.setItalic(f.Style & fsItalic);
            texts.append({QRectF(m->AbsLeft, m->AbsTop, m->Width, m->Height), m->Text, font});
        }
        pages.append(texts);
    }
    return pages;
}

QByteArray QtPdf(const QList<TPageTexts>& APages)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QPdfWriter w(&out);
    w.setResolution(96);
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&w);
    bool first = true;
    for (const TPageTexts& page : APages) {
        if (!first)
            w.newPage();
        first = false;
        for (const TText& t : page) {
            p.setFont(t.font);
            p.drawText(t.box, Qt::TextWordWrap, t.text);
        }
    }
    p.end();
    return out.data();
}

void BM_FormPdfPerPage(benchmark::State& state)
{
    TProgram& program = Program();
    const QString fixture = Fixtures().value(int(state.range(0)));
    IDocumentListPtr documents;
    try {
        documents = ServiceLocator::GetService<IQDFileService>()->FileLoad(fixture, omPreview, &program.owner);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    if (!documents || documents->isEmpty()) {
        state.SkipWithError("no document");
        return;
    }
    IPtr<IDocument> d = documents->first();
    auto* module = dynamic_cast<TdmBaseRptFR*>(d.get());
    if (!module) {
        state.SkipWithError("the form has no report module");
        return;
    }
    const QString pdf = program.dir.path() + QStringLiteral("/out.pdf");
    d->PrepareReport(true, false);
    const QList<TPageTexts> texts = Texts(*module->PreparedReport());
    const int pages = int(texts.size());
    state.SetLabel((QFileInfo(module->frxReport().FileName()).fileName() + u' ' + QFileInfo(fixture).fileName())
                       .toStdString());
    if (pages == 0) {
        state.SkipWithError("no pages");
        return;
    }
    TRefPair pair(state);
    for (auto _ : state) {
        pair.Ours([&] {
            d->PrepareReport(true, false);
            d->ExportToPdfFile(pdf);
        });
        pair.Reference([&] {
            QFile f(program.dir.path() + QStringLiteral("/qt.pdf"));
            f.open(QIODevice::WriteOnly);
            f.write(QtPdf(texts));
        });
    }
    pair.Report("qt", 1);
    state.counters["pages"] = pages;
    state.counters["ms_per_page"] = pair.OursSeconds() / double(state.iterations()) / pages * 1e3;
}
BENCHMARK(BM_FormPdfPerPage)->DenseRange(0, 31)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
