#pragma once
// The report engine's export filters besides the system's own PDF writer:
// pictures (one file per page, painted by the page painter), CSV (the text
// views of each page by rows) and a PDF through Qt's PDF writer (the page
// painter into QPdfWriter, whose font fallback covers scripts our fonts lack).

#include "platform/report/ExportFilter.h"

#include <QImage>
#include <QStringList>
#include <memory>

class QPainter;
class QPdfWriter;

// Pictures: page n of the export goes to "<folder>/<name>.<n><DefaultExt>",
// n counting the exported pages from 1 ("a.JPG" -> "a.1.jpg", "a.2.jpg").
class TfrxCustomImageExport : public TfrxCustomExportFilter {
public:
    int Resolution = 96;           // dots per inch
    bool Monochrome = false;       // two colours, black and white
    int JPEGQuality = 90;          // 1-100, JPEG only
    bool SeparateFiles = true;     // one file per page (the only way written)

    // The names written by the last export, in page order.
    const QStringList& FileNames() const { return FFileNames; }
    // The file name of the n-th exported page (1-based) for a file name.
    QString PageFileName(const QString& fileName, int n) const;

    bool Start() override;
    void StartPage(TfrxReportPage&, int) override {}
    void ExportObject(TfrxView&) override {}
    void FinishPage(TfrxReportPage& page, int index) override;
    void Finish() override {}

protected:
    // Writes one picture; raises the platform's file error when it cannot.
    virtual void SaveImage(const QImage& image, const QString& fileName) = 0;
    QImage PageImage(TfrxReportPage& page) const;

private:
    QStringList FFileNames;
    int FNumber = 0;
};

// Pictures through Qt's image writers ("bmp", "jpeg", "tiff", "png").
class TfrxQtImageExport : public TfrxCustomImageExport {
public:
    TfrxQtImageExport(const char* writerFormat, const QString& ext, const QString& description);
    QString GetDescription() const override { return FDescription; }

protected:
    void SaveImage(const QImage& image, const QString& fileName) override;

private:
    QByteArray FFormat;
    QString FDescription;
};

std::unique_ptr<TfrxCustomImageExport> frxNewBMPExport();
std::unique_ptr<TfrxCustomImageExport> frxNewJPEGExport();
std::unique_ptr<TfrxCustomImageExport> frxNewTIFFExport();
std::unique_ptr<TfrxCustomImageExport> frxNewPNGExport();
// GIF through giflib: the page in at most 256 colours.
std::unique_ptr<TfrxCustomImageExport> frxNewGIFExport();

// CSV: one file; on every page the text views by rows (top to bottom, a row
// being the views of one top edge, left to right), fields separated by
// Separator, quoted only when they hold the separator, a quote or a line end;
// UTF-8 without byte order mark, lines ended by CR LF.
class TfrxCSVExport : public TfrxCustomExportFilter {
public:
    TfrxCSVExport();
    QString Separator = QStringLiteral(";");
    QString GetDescription() const override { return QStringLiteral("Plik CSV"); }
    bool Start() override;
    void StartPage(TfrxReportPage&, int) override;
    void ExportObject(TfrxView& obj) override;
    void FinishPage(TfrxReportPage&, int) override;
    void Finish() override;

private:
    struct Cell {
        double Top, Left;
        QString Text;
    };
    std::vector<Cell> FCells;
    QByteArray FData;
};

class QFile;
class TAtomicFileStream;

// PDF through Qt's PDF writer: every page painted by the page painter at 96
// pixels per inch on a page of the report page's size. Qt names itself the
// producer.
class TfrxQtPDFExport : public TfrxCustomExportFilter {
public:
    TfrxQtPDFExport();
    ~TfrxQtPDFExport() override;
    QString Title;
    QString Creator;
    bool OpenAfterExport = false;
    QString GetDescription() const override { return QStringLiteral("Plik PDF (Qt)"); }
    bool Start() override;
    void StartPage(TfrxReportPage& page, int index) override;
    void ExportObject(TfrxView&) override {}
    void FinishPage(TfrxReportPage& page, int index) override;
    void Finish() override;

private:
    // the file beside FileName until the export is whole, and Qt's view of it
    std::unique_ptr<TAtomicFileStream> FFile;
    std::unique_ptr<QFile> FDevice;
    std::unique_ptr<QPdfWriter> FWriter;
    std::unique_ptr<QPainter> FPainter;
    bool FFirst = true;
};
