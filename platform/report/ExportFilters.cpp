/*
 * Turns report pages into picture files, CSV text or a PDF, in filters that the export loop calls
 * from Start to Finish. Picture filters render and write one file at each FinishPage, so pages
 * finished before an error stay on disk. The CSV filter gathers the text cells of a page, turns
 * them into rows at FinishPage and writes all pages together at Finish. The PDF filter paints onto
 * a temporary file that is committed only at the end.
 */
#include "platform/report/ExportFilters.h"

#include "platform/report/PagePainter.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/AtomicFileStream.h"
#include "platform/rtl/Streams.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <gif_lib.h>

namespace {

// Written beside the target and renamed when whole, through the platform's
// file stream, so a file that cannot be made raises its file error.
void WriteFile(const QString& fileName, const QByteArray& data)
{
    SaveFileAtomic(fileName, data);
}

} // namespace

// ---------------------------------------------------------------- pictures

QString TfrxCustomImageExport::PageFileName(const QString& fileName, int n) const
{
    const QFileInfo info(fileName);
    const QString suffix = info.suffix();
    QString folder = info.path();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // QFileInfo gives "." as the path of a bare name; clearing it keeps "a.jpg" as "a.1.jpg"
    // instead of "./a.1.jpg".
    if (fileName.indexOf(QLatin1Char('/')) < 0)
        folder.clear();
    // Only the last suffix is cut, so "sales.may.png" keeps "sales.may" as its base. The new
    // ending comes from DefaultExt, whatever suffix the caller typed.
    const QString base = suffix.isEmpty() ? info.fileName() : info.fileName().left(info.fileName().size() - suffix.size() - 1);
    return folder + base + QLatin1Char('.') + QString::number(n) + DefaultExt;
}

bool TfrxCustomImageExport::Start()
{
    FFileNames.clear();
    FNumber = 0;
    return !FileName.isEmpty();
}

QImage TfrxCustomImageExport::PageImage(TfrxReportPage& page) const
{
    QImage img = frxRenderPage(page, std::max(1, Resolution));
    // Threshold dithering turns each pixel plainly black or white, without dot patterns for the
    // greys.
    if (Monochrome)
        img = img.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither);
    return img;
}

void TfrxCustomImageExport::FinishPage(TfrxReportPage& page, int)
{
    // The number counts exported pages, not report pages: exporting pages 3 and 7 gives files 1
    // and 2. The name is listed only after SaveImage returns, so an exception leaves no unwritten
    // file in FFileNames.
    const QString name = PageFileName(FileName, ++FNumber);
    SaveImage(PageImage(page), name);
    FFileNames << name;
}

TfrxQtImageExport::TfrxQtImageExport(const char* writerFormat, const QString& ext, const QString& description)
    : FFormat(writerFormat), FDescription(description)
{
    DefaultExt = ext;
}

void TfrxQtImageExport::SaveImage(const QImage& image, const QString& fileName)
{
    // The picture is encoded in memory first, so an encoding error is raised before the target
    // file is touched.
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter w(&buffer, FFormat);
    if (FFormat == "jpeg")
        w.setQuality(std::clamp(JPEGQuality, 1, 100));
    // a one-bit JPEG does not exist: grey levels instead
    const QImage out = FFormat == "jpeg" && image.format() == QImage::Format_Mono
                           ? image.convertToFormat(QImage::Format_Grayscale8)
                           : image;
    if (!w.write(out))
        throw EWriteError(QStringLiteral("Nie można zapisać obrazu \"%1\": %2").arg(fileName, w.errorString()));
    WriteFile(fileName, data);
}

std::unique_ptr<TfrxCustomImageExport> frxNewBMPExport()
{
    return std::make_unique<TfrxQtImageExport>("bmp", QStringLiteral(".bmp"), QStringLiteral("Obraz BMP"));
}

std::unique_ptr<TfrxCustomImageExport> frxNewJPEGExport()
{
    return std::make_unique<TfrxQtImageExport>("jpeg", QStringLiteral(".jpg"), QStringLiteral("Obraz JPEG"));
}

std::unique_ptr<TfrxCustomImageExport> frxNewTIFFExport()
{
    return std::make_unique<TfrxQtImageExport>("tiff", QStringLiteral(".tif"), QStringLiteral("Obraz TIFF"));
}

std::unique_ptr<TfrxCustomImageExport> frxNewPNGExport()
{
    return std::make_unique<TfrxQtImageExport>("png", QStringLiteral(".png"), QStringLiteral("Obraz PNG"));
}

namespace {

class TfrxGIFExport : public TfrxCustomImageExport {
public:
    TfrxGIFExport() { DefaultExt = QStringLiteral(".gif"); }
    QString GetDescription() const override { return QStringLiteral("Obraz GIF"); }

protected:
    void SaveImage(const QImage& image, const QString& fileName) override;
};

int GifWrite(GifFileType* gif, const GifByteType* data, int size)
{
    // UserData is the byte array given to EGifOpen. giflib takes a returned count other than size
    // as a write error.
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), size);
    return size;
}

void TfrxGIFExport::SaveImage(const QImage& image, const QString& fileName)
{
    const QImage idx = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    const QList<QRgb> table = idx.colorTable();
    // giflib accepts only colour maps whose size is a power of two, so the table is rounded up:
    // 200 colours need 8 bits and a map of 256. Starting at 1 gives even a single colour a map of
    // two entries.
    int bits = 1;
    while ((1 << bits) < table.size())
        ++bits;
    QByteArray data;
    int err = 0;
    GifFileType* gif = EGifOpen(&data, GifWrite, &err);
    if (!gif)
        throw EWriteError(QStringLiteral("Nie można zapisać obrazu \"%1\": %2").arg(fileName, QString::fromLatin1(GifErrorString(err))));
    ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
    for (int i = 0; i < map->ColorCount; ++i) {
        // Slots past the image's own table are filled with black, so the whole map has defined
        // values.
        const QRgb c = i < table.size() ? table[i] : 0;
        map->Colors[i] = GifColorType{GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
    }
    // giflib wants the screen descriptor, then the image descriptor, then the rows from top to
    // bottom. The first failure clears ok and skips the remaining steps.
    bool ok = EGifPutScreenDesc(gif, idx.width(), idx.height(), bits, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, idx.width(), idx.height(), false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < idx.height(); ++y)
        ok = EGifPutLine(gif, const_cast<GifPixelType*>(idx.constScanLine(y)), idx.width()) == GIF_OK;
    // The error code is read now because EGifCloseFile frees gif.
    const int code = ok ? 0 : gif->Error;
    GifFreeMapObject(map);
    // Closing also writes the GIF trailer, so data is complete only after this call. It runs after
    // a failure too, to release gif; the earlier error code is then the one reported, and err is
    // used when there is none.
    if (EGifCloseFile(gif, &err) != GIF_OK && ok) {
        ok = false;
    }
    if (!ok)
        throw EWriteError(QStringLiteral("Nie można zapisać obrazu \"%1\": %2")
                              .arg(fileName, QString::fromLatin1(GifErrorString(code ? code : err))));
    WriteFile(fileName, data);
}

} // namespace

std::unique_ptr<TfrxCustomImageExport> frxNewGIFExport()
{
    return std::make_unique<TfrxGIFExport>();
}

// ---------------------------------------------------------------- CSV

TfrxCSVExport::TfrxCSVExport()
{
    DefaultExt = QStringLiteral(".csv");
}

bool TfrxCSVExport::Start()
{
    FData.clear();
    return !FileName.isEmpty() || Stream;
}

void TfrxCSVExport::StartPage(TfrxReportPage&, int)
{
    FCells.clear();
}

void TfrxCSVExport::ExportObject(TfrxView& obj)
{
    auto* memo = dynamic_cast<TfrxMemoView*>(&obj);
    // An invisible memo is left out even when ExportNotPrintable is set; that setting only lets in
    // memos that are visible but not printable.
    if (!memo || !(memo->Printable || ExportNotPrintable) || !memo->Visible)
        return;
    // The top edge is rounded so that views a fraction of a pixel apart share a row: 99.8 and
    // 100.2 both become 100. The left edge is only sorted by and stays exact.
    FCells.push_back({std::round(memo->AbsTop), memo->AbsLeft, memo->Text});
}

void TfrxCSVExport::FinishPage(TfrxReportPage&, int)
{
    // The sort is stable, so memos with the same top and left keep the order in which they came.
    std::stable_sort(FCells.begin(), FCells.end(), [](const Cell& a, const Cell& b) {
        return a.Top != b.Top ? a.Top < b.Top : a.Left < b.Left;
    });
    for (size_t i = 0; i < FCells.size();) {
        QString line;
        size_t j = i;
        // i stays on the first cell of the row while j runs to the first cell of the next one,
        // where the outer loop goes on.
        for (; j < FCells.size() && FCells[j].Top == FCells[i].Top; ++j) {
            if (j > i)
                line += Separator;
            QString t = FCells[j].Text;
            // One closing line end is dropped before the quoting test, so "Total" followed by CR
            // LF is written without quotes, while a line end inside the text still causes them.
            if (t.endsWith(QLatin1String("\r\n")))
                t.chop(2);
            if (t.contains(Separator) || t.contains(QLatin1Char('"')) || t.contains(QLatin1Char('\n')) ||
                t.contains(QLatin1Char('\r'))) {
                // Inner quotes are doubled before the outer pair is added, or the outer pair would
                // be doubled too: 5" pipe becomes "5"" pipe".
                t.replace(QLatin1String("\""), QLatin1String("\"\""));
                t = QLatin1Char('"') + t + QLatin1Char('"');
            }
            line += t;
        }
        FData += line.toUtf8() + "\r\n";
        i = j;
    }
    FCells.clear();
}

void TfrxCSVExport::Finish()
{
    // A caller's stream wins over FileName when both are given.
    if (Stream)
        Stream->Write(FData.constData(), FData.size());
    else
        WriteFile(FileName, FData);
    FData.clear();
}

// ---------------------------------------------------------------- PDF through Qt

TfrxQtPDFExport::TfrxQtPDFExport()
{
    DefaultExt = QStringLiteral(".pdf");
}

TfrxQtPDFExport::~TfrxQtPDFExport()
{
    // Ended while the writer and the device still exist, since ending the painter makes the writer
    // complete its document on the device.
    if (FPainter && FPainter->isActive())
        FPainter->end();
}

bool TfrxQtPDFExport::Start()
{
    if (FileName.isEmpty())
        return false;
    // an export that failed half-way leaves its painter on its writer
    if (FPainter && FPainter->isActive())
        FPainter->end();
    // Released in order of use: the painter draws on the writer, which writes to the device.
    // Freeing the device first would leave the writer with a dangling pointer.
    FPainter.reset();
    FWriter.reset();
    FDevice.reset();
    // made through the file stream, so a folder that is not there is the
    // same file error as for every other filter
    FFile = std::make_unique<TAtomicFileStream>(FileName);
    FDevice = std::make_unique<QFile>(FFile->TempFileName());
    if (!FDevice->open(QIODevice::WriteOnly))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, FDevice->errorString()));
    FWriter = std::make_unique<QPdfWriter>(FDevice.get());
    // At 96 dots per inch one painter unit is one report pixel, which is why FinishPage paints at
    // scale 1.
    FWriter->setResolution(96);
    FWriter->setCreator(Creator);
    FWriter->setTitle(Title);
    FWriter->setPageMargins(QMarginsF(0, 0, 0, 0));
    FPainter = std::make_unique<QPainter>();
    FFirst = true;
    return true;
}

void TfrxQtPDFExport::StartPage(TfrxReportPage& page, int)
{
    // the page's size in points, as the system's writer gives it
    const QPageSize size(QSizeF(page.Width * 0.75, page.Height * 0.75), QPageSize::Point, QString(),
                         QPageSize::ExactMatch);
    // A pixel is 72/96 = 0.75 point, so a page 800 pixels wide becomes 600 points. The size is set
    // before begin or newPage because it applies to the page opened next.
    FWriter->setPageSize(size);
    FWriter->setPageMargins(QMarginsF(0, 0, 0, 0));
    // begin opens the first page by itself; calling newPage for it as well would put an empty page
    // in front.
    if (FFirst) {
        if (!FPainter->begin(FWriter.get()))
            throw EFCreateError(QStringLiteral("Cannot create file \"%1\".").arg(FileName));
        FFirst = false;
    } else {
        FWriter->newPage();
    }
}

void TfrxQtPDFExport::FinishPage(TfrxReportPage& page, int)
{
    frxPaintPage(*FPainter, page, 1);
}

void TfrxQtPDFExport::Finish()
{
    if (FFirst) {
        // no page: Qt still writes a document of one empty page
        FPainter->begin(FWriter.get());
    }
    // The order matters: end completes the document, the flush result is read while the device
    // still exists, and the device is closed before Commit. A failed flush throws first, so an
    // incomplete file is not committed.
    FPainter->end();
    FPainter.reset();
    FWriter.reset();
    const bool written = FDevice->flush();
    FDevice.reset();
    if (!written)
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\".").arg(FileName));
    FFile->Commit();
    FFile.reset();
    if (OpenAfterExport)
        QDesktopServices::openUrl(QUrl::fromLocalFile(FileName));
}
