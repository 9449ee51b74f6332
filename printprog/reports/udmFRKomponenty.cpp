/*
 * Keeps the export filters of prepared reports in a table indexed by format and runs them. The
 * constructor fills the table through SetFilter; Eksportuj fetches an entry through
 * GetExportFilter, writes the pages, file name and display flags of the call into it and passes it
 * to frxExport. The filters live as long as the module and keep what the last call wrote, so each
 * export sets these fields anew and two exports through one module must not overlap.
 */
#include "printprog/reports/udmFRKomponenty.h"

#include "framework/HbExcept.h"
#include "platform/di/Container.h"
#include "platform/report/DocumentExports.h"
#include "platform/report/ExportFilters.h"
#include "platform/rtl/Exceptions.h"
#include "documents/reports/HbFrxExportPDF.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

struct FormatInfo {
    const char* Id;
    const char* Ext;
};

// Indexed by the TfrxEksporty value, so the rows must follow the order of the enumeration: feCSV
// is 7 and takes the eighth row. The extensions carry their dot, which FormatFromFileName counts
// on when it compares.
constexpr FormatInfo kFormats[frxEksportyCount] = {
    {"fePDF", ".pdf"}, {"feHTML", ".html"}, {"feXLS", ".xls"}, {"feRTF", ".rtf"}, {"feODT", ".odt"},
    {"feODS", ".ods"}, {"feXML", ".xml"},   {"feCSV", ".csv"}, {"feBMP", ".bmp"}, {"feJPG", ".jpg"},
    {"feTIF", ".tif"}, {"feGIF", ".gif"},   {"fePNG", ".png"}};

// The enumeration is based on int, so a cast can give it a number without a name. This test has to
// come before kFormats or FFilters is indexed.
bool InRange(TfrxEksporty f)
{
    return int(f) >= 0 && int(f) < frxEksportyCount;
}

// The options' own defaults, for programs that register no options.
class TDefaultExportOptions : public TInterfacedObject, public virtual IQDExportOptions {
public:
    // References taken through the options interface count on TInterfacedObject's counter, so the
    // last IPtr to let go frees the object.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    bool BitmapMonochrom() override { return true; }
    int BitmapResolution() override { return 300; }
    int JPEGQuality() override { return 25; }
    bool PDFUseSynopse() override { return false; }
};

const QString kCreator = QStringLiteral("Railvantis - pressdeck");

} // namespace

QString EksportIdentyfikator(TfrxEksporty AFormat)
{
    // The number keeps the error texts of SetFilter and GetExportFilter meaningful for a bad
    // value: 13, one past fePNG, reads "13".
    return InRange(AFormat) ? QString::fromLatin1(kFormats[AFormat].Id) : QString::number(int(AFormat));
}

QString EksportRozszerzenie(TfrxEksporty AFormat)
{
    return InRange(AFormat) ? QString::fromLatin1(kFormats[AFormat].Ext) : QString();
}

// AFormat is written only on a match, so a default the caller put there survives a false result.
bool EksportZIdentyfikatora(const QString& AId, TfrxEksporty& AFormat)
{
    for (int i = 0; i < frxEksportyCount; ++i)
        if (AId.compare(QLatin1String(kFormats[i].Id), Qt::CaseInsensitive) == 0) {
            AFormat = TfrxEksporty(i);
            return true;
        }
    return false;
}

TdmFRKomponenty::TdmFRKomponenty()
{
    auto pdf = std::make_unique<THbfrxPDFExport>();
    pdf->Compressed = true;
    pdf->EmbedFontsIfProtected = true;
    pdf->PrintOptimized = true;
    pdf->HTMLTags = true;
    pdf->OverwritePrompt = true;
    pdf->Author = kCreator;
    pdf->Subject = QStringLiteral("Railvantis - pressdeck - eksport do pliku pdf");
    pdf->Creator = kCreator;
    // Without an organization name the joined text would begin with a space; trimmed() takes it
    // off.
    pdf->Producer = (QCoreApplication::organizationName() + QStringLiteral(" Railvantis")).trimmed();
    // The typed pointer for frxPDFExport() must be taken before the move below empties pdf.
    FPDFExport = pdf.get();
    SetFilter(fePDF, std::move(pdf));

    // The second PDF filter stays outside the table, since fePDF has one entry there;
    // GetExportFilter chooses between the two.
    FSynopsePDFExport = std::make_unique<TfrxQtPDFExport>();
    FSynopsePDFExport->Creator = kCreator;
    FSynopsePDFExport->OpenAfterExport = false;

    SetFilter(feCSV, std::make_unique<TfrxCSVExport>());
    auto html = std::make_unique<TfrxHTMLExport>();
    html->Creator = kCreator;
    SetFilter(feHTML, std::move(html));
    auto xml = std::make_unique<TfrxXMLExport>();
    xml->Creator = kCreator;
    SetFilter(feXML, std::move(xml));
    auto rtf = std::make_unique<TfrxRTFExport>();
    rtf->Creator = kCreator;
    SetFilter(feRTF, std::move(rtf));
    auto ods = std::make_unique<TfrxODSExport>();
    ods->Creator = kCreator;
    SetFilter(feODS, std::move(ods));
    auto odt = std::make_unique<TfrxODTExport>();
    odt->Creator = kCreator;
    SetFilter(feODT, std::move(odt));
    auto xls = std::make_unique<TfrxXLSExport>();
    xls->Creator = kCreator;
    SetFilter(feXLS, std::move(xls));
    SetFilter(feBMP, frxNewBMPExport(), [](TfrxCustomExportFilter& f, IQDExportOptions& o) {
        auto& i = static_cast<TfrxCustomImageExport&>(f);
        i.Monochrome = o.BitmapMonochrom();
        i.Resolution = o.BitmapResolution();
    });
    // JPEG takes the quality where the other image formats take the monochrome flag; the default
    // options give it resolution 300 and quality 25.
    SetFilter(feJPG, frxNewJPEGExport(), [](TfrxCustomExportFilter& f, IQDExportOptions& o) {
        auto& i = static_cast<TfrxCustomImageExport&>(f);
        i.Resolution = o.BitmapResolution();
        i.JPEGQuality = o.JPEGQuality();
    });
    // TIFF, GIF and PNG each store their own copy of this setup.
    const TFilterSetup picture = [](TfrxCustomExportFilter& f, IQDExportOptions& o) {
        auto& i = static_cast<TfrxCustomImageExport&>(f);
        i.Resolution = o.BitmapResolution();
        i.Monochrome = o.BitmapMonochrom();
    };
    SetFilter(feTIF, frxNewTIFFExport(), picture);
    SetFilter(feGIF, frxNewGIFExport(), picture);
    SetFilter(fePNG, frxNewPNGExport(), picture);
    // Runs after the registrations above so that it reaches every filter they put into the table.
    for (Entry& e : FFilters)
        if (e.Filter)
            e.Filter->OverwritePrompt = true;
}

// Defined here because the header only forward-declares TfrxQtPDFExport, and unique_ptr needs the
// complete type to delete it.
TdmFRKomponenty::~TdmFRKomponenty() = default;

// Takes ownership of the filter; one registered earlier for the format is freed. The formats named
// in OneFilePerPage need a TfrxCustomImageExport, because Eksportuj casts to it without a check.
void TdmFRKomponenty::SetFilter(TfrxEksporty AFormat, std::unique_ptr<TfrxCustomExportFilter> AFilter,
                                TFilterSetup ASetup)
{
    if (!InRange(AFormat))
        throw Exception(QStringLiteral("Brak przypisanej obsługi eksportu dla formatu: %1").arg(EksportIdentyfikator(AFormat)));
    Entry& e = FFilters[size_t(AFormat)];
    // Read before the move in the next line, which leaves AFilter empty.
    e.Filter = AFilter.get();
    e.Owned = std::move(AFilter);
    e.Setup = std::move(ASetup);
}

bool TdmFRKomponenty::HasFilter(TfrxEksporty AFormat) const
{
    return InRange(AFormat) && FFilters[size_t(AFormat)].Filter;
}

IPtr<IQDExportOptions> TdmFRKomponenty::ExportOptions()
{
    // The result is kept, fallback included, so options registered in the locator after the first
    // call are not picked up. Passing null to SetExportOptions makes the next call resolve them
    // again.
    if (!FExportOptions) {
        FExportOptions = ServiceLocator::TryGetService<IQDExportOptions>();
        if (!FExportOptions)
            FExportOptions = IPtr<IQDExportOptions>(new TDefaultExportOptions);
    }
    return FExportOptions;
}

TfrxCustomExportFilter& TdmFRKomponenty::GetExportFilter(TfrxEksporty AFormat)
{
    if (!HasFilter(AFormat))
        throw Exception(QStringLiteral("Brak przypisanej obsługi eksportu dla formatu: %1").arg(EksportIdentyfikator(AFormat)));
    IPtr<IQDExportOptions> options = ExportOptions();
    // The choice is made at each call, so a changed option takes effect at the next export. This
    // filter is returned as it stands, with no setup step.
    if (AFormat == fePDF && options->PDFUseSynopse())
        return *FSynopsePDFExport;
    Entry& e = FFilters[size_t(AFormat)];
    if (e.Setup)
        e.Setup(*e.Filter, *options);
    return *e.Filter;
}

TfrxEksporty TdmFRKomponenty::FormatFromFileName(const QString& AFileName) const
{
    const QString suffix = QFileInfo(AFileName).suffix();
    // suffix() is the part after the last dot, so "raport.v2.PDF" gives "PDF" and matches ".pdf".
    // A name without a suffix goes straight to the exception.
    if (!suffix.isEmpty())
        for (int i = 0; i < frxEksportyCount; ++i)
            if ((QLatin1Char('.') + suffix).compare(QLatin1String(kFormats[i].Ext), Qt::CaseInsensitive) == 0)
                return TfrxEksporty(i);
    throw HbException(QStringLiteral("Nie można rozpoznać filtru eksportu dla pliku: %1").arg(AFileName));
}

bool TdmFRKomponenty::OneFilePerPage(TfrxEksporty AFormat)
{
    return AFormat == feBMP || AFormat == feJPG || AFormat == feTIF || AFormat == feGIF || AFormat == fePNG;
}

bool TdmFRKomponenty::Eksportuj(TfrxReport& AReport, const QString& AFileName, bool AShowDialog, bool AShowProgress,
                                int APageNumber)
{
    return Eksportuj(AReport, AFileName, FormatFromFileName(AFileName), AShowDialog, AShowProgress, APageNumber,
                     nullptr, nullptr);
}

bool TdmFRKomponenty::Eksportuj(TfrxReport& AReport, const QString& AFileName, TfrxEksporty AFormat,
                                bool AShowDialog, bool AShowProgress, int APageNumber, QStringList* AFileNames,
                                const QList<int>* APages)
{
    TfrxCustomExportFilter& filter = GetExportFilter(AFormat);
    QStringList numbers;
    if (APages)
        for (int p : *APages)
            numbers << QString::number(p);
    // Pages 2 and 5 become "2,5"; a null or empty list gives an empty text, which also clears the
    // selection left by the previous export.
    filter.PageNumbers = numbers.join(QLatin1Char(','));
    filter.CurPage = false;
    QString fileName = AFileName;
    // Only a name with no suffix at all is completed: "raport" gets the filter's extension, while
    // "raport.v2" already counts as having one.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += filter.DefaultExt;
    filter.FileName = fileName;
    filter.ShowProgress = AShowProgress;
    filter.ShowDialog = AShowDialog;
    // Callers count pages from 1, the filter from 0.
    filter.CurPageIndex = APageNumber - 1;
    bool result = false;
    try {
        result = frxExport(AReport, filter);
    } catch (const EFCreateError&) {
        // the system's words, not the file system's English
        throw HbException(HbExportFileCreateError);
    }
    // A cancelled export leaves the caller's list untouched; a successful one appends and keeps
    // the names already there.
    if (result && AFileNames) {
        if (OneFilePerPage(AFormat)) {
            auto& images = static_cast<TfrxCustomImageExport&>(filter);
            if (APages && !APages->isEmpty()) {
                // The names go by position in the list, not by page number: pages 3 and 7 are
                // asked for as 1 and 2.
                for (int n = 1; n <= APages->size(); ++n)
                    AFileNames->append(images.PageFileName(filter.FileName, n));
            } else {
                AFileNames->append(images.FileNames());
            }
        } else if (auto* document = dynamic_cast<TfrxCustomDocumentExport*>(&filter)) {
            // the document, then the files written beside it (HTML's pictures)
            AFileNames->append(document->FileNames());
        } else {
            AFileNames->append(filter.FileName);
        }
    }
    return result;
}

TdmFRKomponenty& dmFRKomponenty()
{
    // A local static is built at the first call, and the language guarantees one construction even
    // when threads call it together.
    static TdmFRKomponenty module;
    return module;
}
