/*
 * Turns a build function into a report for the preview: the constructor and Refresh run the
 * function and keep its pages, Print paints them on a printer, and both export methods end in
 * Write. Replacing the report frees the one before it, so a pointer got from PreparedReport lasts
 * only until the next Refresh and has to be fetched again.
 */
#include "printprog/reports/preview/uQDPreparedReport.h"
#include "platform/report/PagePainter.h"
#include "platform/rtl/Exceptions.h"
#include "documents/reports/HbFrxExportPDF.h"
#include "printprog/reports/udmFRKomponenty.h"
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

QString QDExportFormatExtension(const QString& AFormat)
{
    TfrxEksporty format;
    return EksportZIdentyfikatora(AFormat, format) ? EksportRozszerzenie(format) : QString();
}

TQDPreparedReport::TQDPreparedReport(TBuild ABuild) : FBuild(std::move(ABuild)) { FReport = FBuild(); }

TQDPreparedReport::~TQDPreparedReport() = default;

void TQDPreparedReport::Refresh()
{
    // The new pages are complete before the assignment frees the old ones; if FBuild throws, the
    // old report and the counter stay as they were.
    FReport = FBuild();
    ++FRefreshCount;
}

void TQDPreparedReport::Print(bool AShowDialog, bool, int ACurrentPage)
{
    if (!FReport || FReport->PageCount() == 0)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setFromTo(1, FReport->PageCount());
    if (AShowDialog) {
        QPrintDialog dialog(&printer);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    int from = 1, to = FReport->PageCount();
    // A chosen range is cut to the pages that exist: 3 to 99 of a 5-page report prints 3 to 5.
    if (printer.printRange() == QPrinter::PageRange) {
        from = std::max(1, printer.fromPage());
        to = std::min(to, printer.toPage());
    } else if (printer.printRange() == QPrinter::CurrentPage && ACurrentPage > 0) {
        from = to = ACurrentPage;
    }
    QPainter p;
    if (!p.begin(&printer))
        throw Exception(QStringLiteral("Nie można rozpocząć drukowania."));
    // Page units count 96 to the inch, so a 600 dpi printer gives a scale of 6.25.
    const double scale = printer.resolution() / 96.0;
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    for (int i = from; i <= to; ++i) {
        // begin has already opened the first sheet; a new one is needed only from the second page
        // on.
        if (i > from)
            printer.newPage();
        // the painter's origin is the printable area's corner
        frxPaintPage(p, *FReport->Pages[size_t(i - 1)], scale, paper.left() - page.left(), paper.top() - page.top());
    }
    p.end();
}

bool TQDPreparedReport::Write(const QString& AFileName, const QList<int>& APages, bool AFilterDialog,
                              QStringList& AFiles)
{
    if (!FReport)
        return false;
    TdmFRKomponenty& dm = dmFRKomponenty();
    return dm.Eksportuj(*FReport, AFileName, dm.FormatFromFileName(AFileName), AFilterDialog, false, 0, &AFiles,
                        APages.isEmpty() ? nullptr : &APages);
}

bool TQDPreparedReport::Export(const QString& AFileName, bool AFilterDialog, bool, int)
{
    QStringList files;
    return Write(AFileName, {}, AFilterDialog, files);
}

bool TQDPreparedReport::PrepareExport(const QString& AFolder, const QString& AFileName, const QString& AFormat,
                                      const QList<int>& APages, QStringList& AFiles)
{
    const QString ext = QDExportFormatExtension(AFormat);
    if (ext.isEmpty())
        throw Exception(QStringLiteral("Brak przypisanej obsługi eksportu dla formatu: %s"), {AFormat});
    // Write picks the format by the file name, so the extension must be on it: raport with fePDF
    // becomes raport.pdf.
    return Write(QDir(AFolder).filePath(AFileName + ext), APages, false, AFiles);
}
