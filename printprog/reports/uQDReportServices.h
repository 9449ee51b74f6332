#pragma once
// Services of the print program that the report module and its script
// functions ask for, by interface: the preview frames and their container,
// and the program's options. Others come from the options' interfaces (how
// attachments are shown: IQDDocumentAttachmentsReadOptions; the per-copy
// picture files of a form: IQDDocumentsFileNames) and the preview window
// (the container of a file's previews: IPreviewContainer).

#include "documents/contract/uDocumentIntf.h"
#include "printprog/reports/preview/uPreviewIntf.h"
#include "printprog/shell/options/uQDOptionsIntf.h"

#include <functional>

class QObject;
class QWidget;
class TQDOpcje;

// A preview frame of one document as the report module makes it: it shows
// the document's prepared report and frees the document's module when it
// closes. (The preview window's own frame lives in printprog/reports/preview;
// a factory over it serves this.)
struct IQDReportPreviewFrame : virtual IInterface {
    HB_INTERFACE_NAMED(IQDReportPreviewFrame)
    virtual QWidget* Widget() = 0;
    virtual void SetFileName(const QString& AFileName) = 0;
    virtual void SetReport(TComponent* AModule) = 0;
    virtual void SetTitle(const QString& ATitle) = 0;
    // Shows the module's prepared pages.
    virtual void ShowReport() = 0;
};

// Makes preview frames and the container of several documents' previews.
struct IQDReportPreviewFactory : virtual IInterface {
    HB_INTERFACE_NAMED(IQDReportPreviewFactory)
    virtual IPtr<IQDReportPreviewFrame> Produce(QObject* AOwner) = 0;
    // A container window captioned with the file name; it is an
    // IPreviewContainer (dynamic_cast).
    virtual QWidget* ProduceContainer(QObject* AOwner, const QString& ACaption) = 0;
    // Shows a window maximised as a child of the main window.
    virtual void ShowMaximized(QWidget* AWindow) = 0;
};

// Where report modules take the program's options from (the main data
// module's; none while it does not live).
void SetQDReportOptionsSource(std::function<TQDOpcje*()> ASource);
TQDOpcje* QDReportOptions();

// Registers the report module classes by name (TdmReportDataSetFR and the
// master/detail ones), the print program's report-script functions and the
// per-copy rubric settings; the reverse at the end. Declared here, apart
// from the module, so that a composition root registers them without the
// report engine's names.
void RegisterBaseRptFRTypes();
void UnregisterBaseRptFRTypes();
