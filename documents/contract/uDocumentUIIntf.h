#pragma once
// The workbook windows both windowed editors make: a repository of window
// factories by document id, each producing a workbook view whose form the
// print program's main window shows as one of its tabs.
//
// The window factory and its repository have identifiers of their own
// (derived from their names), apart from the document-reader factories'.
//
// Ownership: a produced view's form belongs to the owner widget given to
// Produce (Qt parent), the view object is reference counted and lives at
// least as long as its form.

#include "platform/rtti/Interfaces.h"
#include <QString>

class QWidget;

enum TDocumentViewElement { dveData, dveInfo, dveFileName };

struct IDocumentPrintPreviewProcess;

struct IDocumentWorkbookView : virtual IInterface {
    HB_INTERFACE(IDocumentWorkbookView, "{F749EFD1-892E-40DF-8F4E-C054D4763F7F}")
    virtual QWidget* Form() = 0;
    virtual void UpdateView(const QList<TDocumentViewElement>& AElements) = 0;
    // Shows a print preview inside the editor (the view takes the control
    // as its child), dropping the previous one when AClearPrevious; the
    // process makes the preview again when the view asks for a refresh.
    virtual void PreviewAdd(QWidget* AControl, bool AClearPrevious, const IPtr<IDocumentPrintPreviewProcess>& ARefresh) = 0;
    // The view's layout settings for its document: saved, removed, read back.
    virtual void ViewConfigRemove() = 0;
    virtual void ViewConfigRestore() = 0;
    virtual void ViewConfigSave() = 0;
};

struct IDocumentWorkBookViewFactory : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentWorkBookViewFactory)
    virtual IPtr<IDocumentWorkbookView> Produce(QWidget* AOwner) = 0;
};

// Factories by document type; types compare without regard to letter case.
struct IDocumentWorkBookFactoriesRepo : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentWorkBookFactoriesRepo)
    // Empties AFactory; false when none is registered for the id.
    virtual bool FactoryFind(const QString& ADocumentId, IPtr<IDocumentWorkBookViewFactory>& AFactory) = 0;
    // Raises when no factory is registered for the id.
    virtual IPtr<IDocumentWorkBookViewFactory> FactoryGet(const QString& ADocumentId) = 0;
    // Replaces a factory registered under the id in any letter case.
    virtual void FactoryRegister(const QString& ADocumentId, const IPtr<IDocumentWorkBookViewFactory>& AFactory) = 0;
    virtual void FactoryUnregister(const QString& ADocumentId) = 0;
};

struct IDocumentSectionEditVM;
struct IHbBooleanResultView;

// A yes/no question about one section of the edited document, unshown.
struct IDocumentSectionBooleanResultFactory : virtual IInterface {
    HB_INTERFACE(IDocumentSectionBooleanResultFactory, "{249DD947-6FC1-4F1D-9154-9ECB7DEB9414}")
    virtual IPtr<IHbBooleanResultView> Produce(const IPtr<IDocumentSectionEditVM>& ASection) = 0;
};

// Finds the open workbook window of a file.
struct IQDDocumentViewsInfo : virtual IInterface {
    HB_INTERFACE(IQDDocumentViewsInfo, "{4CC8A111-841A-4FF7-9B4C-A536A5800CDC}")
    virtual bool FindFileView(const QString& AFileName, IPtr<IDocumentWorkbookView>& AView) = 0;
};

// The main window as the finders see it: its child windows in the order
// they were made (each answers IDocumentWorkbookView, IDocumentFileName,
// IDocumentWorkbookVM as it can), and the active one. The print program's
// main form gives it.
struct IQDMainWindowChildren : virtual IInterface {
    HB_INTERFACE_NAMED(IQDMainWindowChildren)
    virtual QList<IPtr<IInterface>> MDIChildren() = 0;
    // nullptr when no child is active.
    virtual IPtr<IInterface> ActiveMDIChild() = 0;
};

// The window that shows workbook views as its documents: a view made for a
// file (its form without a parent) is handed over with the tab's caption,
// and the host keeps it as long as its form lives.
struct IQDDocumentWindowHost : virtual IInterface {
    HB_INTERFACE_NAMED(IQDDocumentWindowHost)
    virtual void DocumentWindowAdd(const IPtr<IDocumentWorkbookView>& AView, const QString& ACaption) = 0;
};

// ---------------------------------------------------------------- zoom and preview

enum TZoomKind { zkFitToPage, zkFitToWidth, zkScale };

// Told whenever the zoom of a preview may have changed.
struct IPreviewZoomChangedCallBack : virtual IInterface {
    HB_INTERFACE_NAMED(IPreviewZoomChangedCallBack)
    virtual void ZoomChanged() = 0;
};

struct IDocumentViewScaled : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentViewScaled)
    virtual IPtr<IPreviewZoomChangedCallBack> GetZoomChangedCallback() = 0;
    virtual void SetZoomChangedCallback(const IPtr<IPreviewZoomChangedCallBack>& AValue) = 0;
    // Zoom x 100, fraction dropped.
    virtual int GetZoomScale() = 0;
    // Zoom other than 100 %.
    virtual bool Scaled() = 0;
    virtual void ZoomFitToWidth() = 0;
    virtual void ZoomSetScale(int APercent) = 0;
};

struct IPreviewForm : virtual IDocumentViewScaled {
    HB_INTERFACE_NAMED(IPreviewForm)
    // The title, or the file name when there is no title.
    virtual QString GetTitle() = 0;
    virtual QString GetFileName() = 0;
    virtual bool GetIsFirst() = 0;
    virtual bool GetIsLast() = 0;
    virtual int GetPageCount() = 0;
    virtual int GetPageNumber() = 0;
    virtual TZoomKind GetZoomKind() = 0;
    virtual void ExportReport() = 0;
    virtual void First() = 0;
    virtual void Last() = 0;
    virtual void Next() = 0;
    virtual void Prev() = 0;
    virtual void GotoPage(int APage) = 0;
    virtual void Print() = 0;
    virtual void SendByMail() = 0;
    virtual void ZoomFitToPage() = 0;
    virtual void FocusPreview() = 0;
};

// ---------------------------------------------------------------- document windows

// A document's view configuration: each user's own copy before the profile's.
// A name holding '/', '\' or ".." raises EArgumentException naming it.
struct IQDDocumentViewConfigFileNames : virtual IInterface {
    HB_INTERFACE(IQDDocumentViewConfigFileNames, "{F9C74A29-247A-459F-9A6B-47C99A803723}")
    // The user profile's file when it exists, else the application profile's.
    virtual QString FileNameRestore(const QString& ADocumentFileName) = 0;
    // The application profile's in administrator mode, else the user's.
    virtual QString FileNameSave(const QString& ADocumentFileName) = 0;
};

// A document window asked before it closes: false keeps it open (the user
// answered no to saving, or cancelled). The main window asks every window
// that answers it before it takes the window away, also when it closes.
struct IDocumentCloseQuery : virtual IInterface {
    HB_INTERFACE_NAMED(IDocumentCloseQuery)
    virtual bool CloseQuery() = 0;
};
