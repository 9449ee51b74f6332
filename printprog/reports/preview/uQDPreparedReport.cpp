#include "printprog/reports/preview/uQDPreparedReport.h"
#include "platform/report/PagePainter.h"
#include "platform/rtl/Exceptions.h"
#include "printprog/reports/HbFrxExportPDF.h"
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

QString QDExportFormatExtension(const QString& AFormat)
{
    static const QHash<QString, QString> ext{
        {"FEPDF", ".pdf"}, {"FEHTML", ".html"}, {"FEXLS", ".xls"}, {"FERTF", ".rtf"}, {"FEODT", ".odt"},
        {"FEODS", ".ods"}, {"FEXML", ".xml"},   {"FECSV", ".csv"}, {"FEBMP", ".bmp"}, {"FEJPG", ".jpg"},
        {"FETIF", ".tif"}, {"FEGIF", ".gif"},   {"FEPNG", ".png"}};
    return ext.value(AFormat.toUpper());
}

TQDPreparedReport::TQDPreparedReport(TBuild ABuild) : FBuild(std::move(ABuild)) { FReport = FBuild(); }

TQDPreparedReport::~TQDPreparedReport() = default;

void TQDPreparedReport::Refresh()
{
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
    if (printer.printRange() == QPrinter::PageRange) {
        from = std::max(1, printer.fromPage());
        to = std::min(to, printer.toPage());
    } else if (printer.printRange() == QPrinter::CurrentPage && ACurrentPage > 0) {
        from = to = ACurrentPage;
    }
    QPainter p;
    if (!p.begin(&printer))
        throw Exception(QStringLiteral("Nie można rozpocząć drukowania."));
    const double scale = printer.resolution() / 96.0;
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    for (int i = from; i <= to; ++i) {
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
    const QString ext = QFileInfo(AFileName).suffix().toLower();
    QStringList pages;
    for (int p : APages)
        pages << QString::number(p);
    if (ext == QLatin1String("pdf")) {
        THbfrxPDFExport filter;
        filter.FileName = AFileName;
        filter.PageNumbers = pages.join(u',');
        filter.ShowDialog = AFilterDialog;
        if (!frxExport(*FReport, filter))
            return false;
        AFiles << AFileName;
        return true;
    }
    static const QStringList pictures{"png", "jpg", "bmp", "tif", "gif"};
    if (!pictures.contains(ext))
        throw Exception(QStringLiteral("Nieobsługiwany format eksportu: %s"), {ext});
    const QList<int> indexes = frxParsePageNumbers(pages.join(u','), FReport->PageCount());
    const QFileInfo info(AFileName);
    for (int i : indexes) {
        const QString name = indexes.size() == 1
                                 ? AFileName
                                 : info.dir().filePath(QStringLiteral("%1_%2.%3").arg(info.completeBaseName()).arg(i + 1).arg(ext));
        const QImage img = frxRenderPage(*FReport->Pages[size_t(i)], 150);
        if (!img.save(name))
            throw EFCreateError(QStringLiteral("Cannot create file \"%1\".").arg(name));
        AFiles << name;
    }
    return true;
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
        throw Exception(QStringLiteral("Nieobsługiwany format eksportu: %s"), {AFormat});
    return Write(QDir(AFolder).filePath(AFileName + ext), APages, false, AFiles);
}
