#pragma once
// The preview frame of one report: the preview control with its page and
// zoom actions, the popup menu, find text (Ctrl+F) and the page thumbnails;
// it prints, exports and mails the report. The main window and the tabbed
// container drive it through IPreviewForm, IDocumentNavigated and
// IDocumentFileName. Its action shortcuts live only while it is shown.
//
// Ownership: a QWidget owned by its Qt parent (a tab). It owns the report
// module given to SetReport when that module is handed over with it (the
// module goes with the frame); the mail services are the container's.

#include "framework/ui/HbActnList.h"
#include "printprog/reports/mail/uQDOpcjeIntf.h"
#include "printprog/reports/preview/HbFrxActions.h"
#include "printprog/reports/preview/HbFrxPreview.h"
#include "printprog/reports/preview/uPreviewIntf.h"
#include "printprog/reports/preview/uSend.h"
#include <QWidget>
#include <functional>
#include <memory>

class QLineEdit;
class QLabel;
class QMenu;
class QToolButton;
class THbCustomStoreHost;

// The rows of "EksportFormaty" that the report engine writes (Raport = 'FR')
// and that have an export filter.
QList<TQDExportFormat> QDExportFormatsFR();
// The save dialog's filter of the formats, "%s|*%s|" per row without the
// last "|", and the 1-based position of the default format (0: none).
QString PrepareFilterList(const QList<TQDExportFormat>& AFormats, const QString& ADefaultId, int* AFilterIndex);

// Folders the desktop mail program still reads after a hand-off: removed at a
// later start once older than a day.
QString QDMailHandOffFolder();
void QDMailHandOffFoldersCleanup();

class TfPreviewFr;

// The frame's navigation as the main window asks it.
class TFrPreviewDocumentNavigated : public TInterfacedObject, public virtual IDocumentNavigated {
    HB_CLASS(TFrPreviewDocumentNavigated, TInterfacedObject)
public:
    explicit TFrPreviewDocumentNavigated(IPreviewForm* APreviewForm) : FPreviewForm(APreviewForm) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    int GetCount() override { return FPreviewForm->GetPageCount(); }
    int GetCurrent() override { return FPreviewForm->GetPageNumber(); }
    void ChangedProcAdd(const std::function<void()>&) override {}
    void Delete() override {}
    bool DeleteEnabled() override { return false; }
    void First() override { FPreviewForm->First(); }
    bool FirstEnabled() override { return GetCount() > 1 && GetCurrent() > 1; }
    void Last() override { FPreviewForm->Last(); }
    bool LastEnabled() override { return GetCount() > 1 && GetCurrent() < GetCount(); }
    void Next() override { FPreviewForm->Next(); }
    bool NextEnabled() override { return LastEnabled(); }
    void Prev() override { FPreviewForm->Prev(); }
    bool PrevEnabled() override { return FirstEnabled(); }
    void GoToItem(int ANumber) override { FPreviewForm->GotoPage(ANumber); }
    bool GotoItemEnabled() override { return GetCount() > 1; }

private:
    IPreviewForm* FPreviewForm;  // the frame, which owns this object
};

class TfPreviewFr : public QWidget, public virtual IPreviewForm, public virtual IDocumentFileName {
    Q_OBJECT
public:
    explicit TfPreviewFr(QWidget* parent = nullptr);
    ~TfPreviewFr() override;

    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

    // The report shown. With AOwned the frame frees the module when it goes.
    void SetReport(const IPtr<IQDPreviewReport>& AReport, std::function<void()> AFree = nullptr);
    const IPtr<IQDPreviewReport>& Report() const { return FReport; }
    void SetFileName(const QString& AValue);
    void SetTitle(const QString& AValue);
    IPtr<IDocumentNavigated> Navigation() const { return FNavigation; }

    // The mail services (from the container at the first mailing when not set).
    void SetSendMail(const IPtr<IQDSendMailFactory>& AFactory, const IPtr<IQDSendMailOptions>& AOptions);
    // Where the mail dialog keeps its values (nullptr: the default host).
    void SetMailStoreHost(THbCustomStoreHost* AHost) { FMailStoreHost = AHost; }
    // Lets a test answer the mail dialog: called instead of exec().
    std::function<int(TFSend&)> MailDialogExec;
    // Lets a test answer the save dialog: the chosen name, empty to cancel.
    std::function<QString(const QString& AFolder, const QString& AName, const QStringList& AFilters, int AIndex)>
        SaveDialogExec;

    // IDocumentViewScaled
    IPtr<IPreviewZoomChangedCallBack> GetZoomChangedCallback() override { return FZoomChangedCallback; }
    void SetZoomChangedCallback(const IPtr<IPreviewZoomChangedCallBack>& AValue) override { FZoomChangedCallback = AValue; }
    int GetZoomScale() override;
    bool Scaled() override { return GetZoomScale() != 100; }
    void ZoomFitToWidth() override { frpPreview->SetZoomMode(zmPageWidth); }
    void ZoomSetScale(int APercent) override { frpPreview->SetZoom(APercent / 100.0); }
    // IPreviewForm
    QString GetTitle() override { return FTitle.isEmpty() ? FFileName : FTitle; }
    QString GetFileName() override { return FFileName; }
    bool GetIsFirst() override { return frpPreview->PageNo() == 1; }
    bool GetIsLast() override { return frpPreview->PageNo() == frpPreview->PageCount(); }
    int GetPageCount() override { return frpPreview->PageCount(); }
    int GetPageNumber() override { return frpPreview->PageNo(); }
    TZoomKind GetZoomKind() override;
    void ExportReport() override;
    void First() override { frpPreview->First(); }
    void Last() override { frpPreview->Last(); }
    void Next() override { frpPreview->Next(); }
    void Prev() override { frpPreview->Prior(); }
    void GotoPage(int APage) override { frpPreview->SetPageNo(APage); }
    void Print() override;
    void SendByMail() override;
    void ZoomFitToPage() override { frpPreview->SetZoomMode(zmWholePage); }
    void FocusPreview() override;

    // Shortcuts on, the zoom callback told, the preview focused and repainted;
    // and off again. Showing and hiding the frame (its tab) does the same.
    void Activate();
    void Deactivate();

    void ShowThumbnails(bool AShow);
    bool ThumbnailsShown() const;
    // Shows the find line (Ctrl+F).
    void ShowFind();

    THbfrxPreview* frpPreview = nullptr;
    THbfrxThumbnails* Thumbnails = nullptr;
    QMenu* pmMenu = nullptr;
    THbActionList* alAkcje = nullptr;
    THbPermissionAction* aReportRefresh = nullptr;
    THbFrxPreviewFirstPageAction* aPageFirst = nullptr;
    THbFrxPreviewPriorPageAction* aPagePrior = nullptr;
    THbFrxPreviewNextPageAction* aPageNext = nullptr;
    THbFrxPreviewLastPageAction* aPageLast = nullptr;
    THbFrxPreviewZoomAction* aReportZoomPlus = nullptr;
    THbFrxPreviewZoomAction* aReportZoomMinus = nullptr;
    THbAction* aReportPrint = nullptr;
    THbAction* aReportExport = nullptr;
    THbAction* aReportSendMail = nullptr;
    QAction* aFind = nullptr;
    QAction* aThumbnails = nullptr;
    QLineEdit* FindEdit = nullptr;

    // Updates every action's state (after page, zoom or report changes).
    void UpdateActions();

protected:
    // The numeric-pad + and - of the document window while the keys are the
    // frame's: X11 offers a shortcut the key without its pad, so the zoom
    // keys are taken here when no shortcut took them.
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void UpdateCaption();
    void ZoomChangedNotify();
    void Refresh();
    void FindStep(bool AForward);
    void SendMail(const QList<int>& APages, const QString& AFormat, const QString& ARecipient, const QString& ASubject,
                  const QString& AName);

    QString FFileName;
    QString FTitle;
    IPtr<IQDPreviewReport> FReport;
    std::function<void()> FReportFree;
    // The frame's actions that have keys, with their own key kept in the
    // property "ownShortcut".
    QList<QAction*> FKeyedActions;
    bool FKeysBound = false;
    // The document window the keys belong to: the container of the frame's
    // tabs, else the frame itself.
    QWidget* ShortcutHost() const;
    // Gives the keys to the document window while the frame is shown (on),
    // and takes them back (off). A key the surrounding window binds itself
    // (the main window's page and mail commands, which act on the frame
    // shown) stays the window's alone: a key of two owners fires neither.
    void BindShortcuts(bool AOn);
    IPtr<IDocumentNavigated> FNavigation;
    IPtr<IPreviewZoomChangedCallBack> FZoomChangedCallback;
    IPtr<IQDSendMailFactory> FSendMailFactory;
    IPtr<IQDSendMailOptions> FSendMailOptions;
    THbCustomStoreHost* FMailStoreHost = nullptr;
    QWidget* FFindBar = nullptr;
    QLabel* FFindStatus = nullptr;
};

// Registers the frame factory (IQDPreviewFRFactory) in the global container;
// frames take the mail services from the container when they are made.
void PreparePreviewTypes();
