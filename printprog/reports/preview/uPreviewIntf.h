#pragma once
// What the main window asks of a preview: the frame of one report
// (IPreviewForm) or the tabbed container of a file's reports, which passes
// every call on to its visible tab (IPreviewFormContainer). And what a
// preview frame asks of the report module it shows (IQDPreviewReport).

#include "documents/contract/uDocumentIntf.h"
#include "documents/contract/uDocumentUIIntf.h"
#include "platform/report/PreparedReport.h"
#include "platform/rtti/Interfaces.h"
#include <QList>
#include <QString>
#include <QStringList>

// TZoomKind, IPreviewZoomChangedCallBack, IDocumentViewScaled, IPreviewForm:
// documents/contract/uDocumentUIIntf.h (the e-note editors use them too)

struct IPreviewFormContainer : virtual IInterface {
    HB_INTERFACE_NAMED(IPreviewFormContainer)
    virtual IPtr<IPreviewForm> GetActivePreview() = 0;
    virtual void SetActivePreview(const IPtr<IPreviewForm>& AValue) = 0;
};

// Where a report module puts the preview frames of one file's documents.
struct IPreviewContainer : virtual IInterface {
    HB_INTERFACE_NAMED(IPreviewContainer)
    // Adds the control (an IPreviewForm) as a new tab with the caption.
    virtual void AddPreview(QWidget* AControl, const QString& ACaption) = 0;
};

// The report module as its preview frame uses it: the prepared pages, and
// printing, exporting and refreshing them. The module owns the prepared
// report; the pointer stays valid until the next Refresh.
struct IQDPreviewReport : virtual IInterface {
    HB_INTERFACE_NAMED(IQDPreviewReport)
    virtual TfrxReport* PreparedReport() = 0;
    // The template read again from its file and the report prepared anew.
    virtual void Refresh() = 0;
    // From the current page (1-based) with the print dialog and progress.
    virtual void Print(bool AShowDialog, bool AShowProgress, int ACurrentPage) = 0;
    // The whole report into AFileName in the format of its extension; with
    // AFilterDialog the filter's own options dialog decides first. False
    // when cancelled.
    virtual bool Export(const QString& AFileName, bool AFilterDialog, bool AShowProgress, int ACurrentPage) = 0;
    // The pages (1-based; empty: all) into AFolder/AFileName in the format
    // (an "EksportFormaty" Id), with the document's attachments; the names
    // of the files written are appended to AFiles. False when nothing went.
    virtual bool PrepareExport(const QString& AFolder, const QString& AFileName, const QString& AFormat,
                               const QList<int>& APages, QStringList& AFiles) = 0;
};

// The export settings a preview reads (the program's options).
struct IQDPreviewExportOptions : virtual IInterface {
    HB_INTERFACE_NAMED(IQDPreviewExportOptions)
    virtual QString FormatDomyslnyEksport() = 0;
    virtual QString FormatDomyslnyWysylka() = 0;
    virtual bool EksportUstawParametry() = 0;
};

class TfPreviewFr;

// Makes preview frames (a new one at every call); the report module sets
// the frame's file name, title and report.
struct IQDPreviewFRFactory : virtual IInterface {
    HB_INTERFACE_NAMED(IQDPreviewFRFactory)
    // The frame is owned by AOwner (a Qt parent) when given.
    virtual TfPreviewFr* Produce(QWidget* AOwner) = 0;
};
