#pragma once
// The base of export filters and the export loop that hands a prepared
// report to a filter page by page.

#include "platform/report/PreparedReport.h"
#include "platform/rtl/UiTypes.h"

#include <QSet>
#include <QString>

class TStream;


class TfrxCustomExportFilter {
public:
    virtual ~TfrxCustomExportFilter();

    // Settings the caller gives before an export.
    TfrxReport* Report = nullptr;
    QString FileName;
    TStream* Stream = nullptr;      // the caller's stream, written instead of a file
    QString PageNumbers;            // "1,3,5-12"; empty: all pages
    bool CurPage = false;           // export only the report's current page
    int CurPageIndex = 0;           // 0-based
    bool ShowDialog = false;
    bool ShowProgress = false;
    bool SlaveExport = false;       // part of another operation (mail, batch)
    bool ExportNotPrintable = false;
    QString DefaultPath;            // folder for file names without one
    QString DefaultExt = QStringLiteral(".pdf");
    bool OverwritePrompt = false;

    virtual QString GetDescription() const = 0;
    virtual TModalResult ShowModal() { return mrOk; }
    virtual bool Start() = 0;
    virtual void StartPage(TfrxReportPage& page, int index) = 0;
    virtual void ExportObject(TfrxView& obj) = 0;
    virtual void FinishPage(TfrxReportPage& page, int index) = 0;
    virtual void Finish() = 0;

    // The 0-based indexes of the pages this export writes, in order.
    QList<int> SelectedPages() const;
};

// Parses a page list ("1,3,5-12", 1-based, open ranges "5-" allowed) against
// a page count; gives 0-based indexes in the order written, duplicates and
// pages out of range left out.
QList<int> frxParsePageNumbers(const QString& pages, int pageCount);

// Runs an export: the dialog when ShowDialog is set, Start, every selected
// page with its objects, Finish. False when the dialog or Start cancelled.
bool frxExport(TfrxReport& report, TfrxCustomExportFilter& filter);
