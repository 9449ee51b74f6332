#pragma once
// All exports of prepared reports to files: one export filter per format,
// chosen by a format value or by a file's extension and set up from the
// program's export options at every call.
//
// Ownership: one module per process (dmFRKomponenty()), made by its first
// user and freed at program end; it owns its filters. The export options are
// a reference-counted interface kept from their first use.

#include "platform/report/ExportFilter.h"
#include "printprog/shell/options/uQDOptionsIntf.h"

#include <QList>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

class THbfrxPDFExport;
class TfrxQtPDFExport;
class TfrxCSVExport;

// The export formats in their order; the identifiers ("fePDF") are the keys
// of "EksportFormaty" and of the options naming a default format.
enum TfrxEksporty : int { fePDF, feHTML, feXLS, feRTF, feODT, feODS, feXML, feCSV, feBMP, feJPG, feTIF, feGIF, fePNG };
constexpr int frxEksportyCount = fePNG + 1;

// "fePDF" ...; the number for a value outside the enumeration.
QString EksportIdentyfikator(TfrxEksporty AFormat);
// ".pdf" ...; empty outside the enumeration.
QString EksportRozszerzenie(TfrxEksporty AFormat);
// The format of an identifier (without regard to case); false when none.
bool EksportZIdentyfikatora(const QString& AId, TfrxEksporty& AFormat);

class TdmFRKomponenty {
public:
    TdmFRKomponenty();
    ~TdmFRKomponenty();
    TdmFRKomponenty(const TdmFRKomponenty&) = delete;
    TdmFRKomponenty& operator=(const TdmFRKomponenty&) = delete;

    // Sets up a filter from the export options before each export.
    using TFilterSetup = std::function<void(TfrxCustomExportFilter&, IQDExportOptions&)>;
    // Gives a format its filter (formats written by other units register here).
    void SetFilter(TfrxEksporty AFormat, std::unique_ptr<TfrxCustomExportFilter> AFilter, TFilterSetup ASetup = {});
    bool HasFilter(TfrxEksporty AFormat) const;

    // The format's filter, set up from the export options. Raises "Brak
    // przypisanej obsługi eksportu dla formatu: %s" for a format without one.
    TfrxCustomExportFilter& GetExportFilter(TfrxEksporty AFormat);
    // The first format whose extension equals the file's (without regard to
    // case); raises "Nie można rozpoznać filtru eksportu dla pliku: %s".
    TfrxEksporty FormatFromFileName(const QString& AFileName) const;
    // Whether the format's filter writes one file per page.
    static bool OneFilePerPage(TfrxEksporty AFormat);

    // The format taken from the file name, all pages, no name list.
    bool Eksportuj(TfrxReport& AReport, const QString& AFileName, bool AShowDialog, bool AShowProgress,
                   int APageNumber);
    // Exports the pages of the list (numbers from 1; none or empty: all) into
    // the file (the filter's extension appended when it has none); APageNumber
    // is the report's current page (from 1). The names written go to the list
    // when one is given. False when the filter or the user cancelled; every
    // error passes to the caller.
    bool Eksportuj(TfrxReport& AReport, const QString& AFileName, TfrxEksporty AFormat, bool AShowDialog,
                   bool AShowProgress, int APageNumber, QStringList* AFileNames, const QList<int>* APages);

    // Resolved from the service locator on first use (the options' defaults
    // when none is registered) and kept.
    IPtr<IQDExportOptions> ExportOptions();
    void SetExportOptions(const IPtr<IQDExportOptions>& AOptions) { FExportOptions = AOptions; }

    THbfrxPDFExport& frxPDFExport() { return *FPDFExport; }
    TfrxQtPDFExport& SynopsePDFExport() { return *FSynopsePDFExport; }

private:
    struct Entry {
        TfrxCustomExportFilter* Filter = nullptr;
        std::unique_ptr<TfrxCustomExportFilter> Owned;
        TFilterSetup Setup;
    };
    std::array<Entry, frxEksportyCount> FFilters;
    THbfrxPDFExport* FPDFExport = nullptr;
    std::unique_ptr<TfrxQtPDFExport> FSynopsePDFExport;
    IPtr<IQDExportOptions> FExportOptions;
};

// The process's module, made on first use.
TdmFRKomponenty& dmFRKomponenty();
