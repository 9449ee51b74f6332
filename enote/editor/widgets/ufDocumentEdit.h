#pragma once
// The window in which the print program edits a workbook of editable
// documents (the domestic and CIM e-notes, the R27 notice): it hosts the
// document kind's own view and adds what they all share — the view in a
// scroll area with a horizontal bar of its own, a navigator over the
// workbook's notes with the position box, the edit-keyboard button, zoom by
// Ctrl and the mouse wheel, print-preview tabs beside the document tab, the
// saving and restoring of the view's layout file, and closing only when the
// workbook's save warning allows it.
//
// The document view (the kind's layout form) is a QWidget that
//  - implements IEditableDocumentView (documents/contract/uDocumentIntf.h):
//    DataLoaded after every change of the active note, SectionsCollapse and
//    SectionsExpand, ViewChanged after a preview tab came, ViewRestore and
//    ViewSave with the layout file (docs/formats/document-view-ini.md);
//  - implements IHbMVVMView<IDocumentEditVM>: the host takes the workbook
//    view-model from GetViewModel()->CreateWorkbook();
//  - has its layout control as its first child widget (the widget whose
//    height the host follows); a view without one is sized as a whole;
//  - inherits its font from the host: zoom scales the view's font, so a
//    control that sets its own font sets only the attributes it changes
//    (bold, colour), never the size.
// A view may answer IInitScaleSkip for controls the zoom leaves alone.
//
// Ownership: the host is a widget owned by its Qt parent (the main
// window's tab); it is not reference counted and answers its interfaces
// itself (the navigator's and the view-model's by delegation). The
// document view becomes a child of the host's scroll area. Preview controls
// become children of their tabs and go with them. The zoom state and the
// navigator are reference counted and held by the host.

#include "documents/contract/uDocumentIntf.h"
#include "documents/contract/uDocumentUIIntf.h"
#include "documents/contract/uQDSignalIntf.h"
#include "documents/edit/widgets/uDocumentUI.Intf.h"
#include <QPointer>
#include <QWidget>

class QAction;
class QActionGroup;
class QLineEdit;
class QMenu;
class QScrollArea;
class QScrollBar;
class QTabWidget;
class QTimer;
class QToolButton;
class TDocumentViewScaled;
struct IDocumentEditVM;

inline const QString SDocumentEditCaption = QStringLiteral("Dokument");
inline const QString SDocumentEditPreviewCaption = QStringLiteral("Podgląd wydruku");
inline const QString SDocumentEditDeleteQuestion = QStringLiteral("Usunąć bieżący list z dokumentu?");
inline constexpr int DocumentEditInitialScale = 110;

class TfDocumentEdit : public QWidget,
                       public virtual IScalableControl,
                       public virtual IDocumentFileName,
                       public virtual IDocumentCloseQuery {
    Q_OBJECT
public:
    explicit TfDocumentEdit(QWidget* AOwner = nullptr);
    ~TfDocumentEdit() override;

    // A window: not counted. Answers also for its navigator, its zoom, its
    // workbook view-model, the active preview, and as the workbook view
    // through View().
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

    // Embeds the document view (see above) and takes its workbook.
    void SetDocument(QWidget* AForm);
    QWidget* Document() const { return FDocument; }
    // The embedded view as the contract; false without one.
    bool DocumentView(IPtr<IEditableDocumentView>& ADocumentView) const;

    IPtr<IDocumentWorkbookVM> GetViewModel() const { return FViewModel; }
    // Makes the navigator anew.
    void SetViewModel(const IPtr<IDocumentWorkbookVM>& AValue);

    // The preview's navigator while a preview tab shows, else the workbook's.
    IPtr<IDocumentNavigated> DocumentNavigated() const;
    IPtr<IDocumentViewScaled> DocumentViewScaled() const;
    TDocumentViewScaled* ViewScaled() const { return FViewScaled; }
    IPtr<IQDDocumentEditKeyboard> EditKeyboard() const { return FEditKeyboard; }
    // Fills the keyboard menu; the button works only with a keyboard.
    void SetEditKeyboard(const IPtr<IQDDocumentEditKeyboard>& Value);
    IPtr<IPreviewForm> PreviewForm() const { return FPreviewForm; }
    // Resolved on first use.
    IPtr<IQDSignal> Signal();
    void SetSignal(const IPtr<IQDSignal>& AValue) { FSignal = AValue; }
    IPtr<IQDDocumentViewConfigFileNames> ViewStoreConfig();
    void SetViewStoreConfig(const IPtr<IQDDocumentViewConfigFileNames>& AValue) { FViewStoreConfig = AValue; }
    QString ViewStoreFileName() const { return FViewStoreFileName; }
    void SetViewStoreFileName(const QString& AValue) { FViewStoreFileName = AValue; }

    // IDocumentFileName
    QString GetFileName() override;
    // The window as the workbook's view: a counted object of its own that
    // the main window may hold past the window's end (it then does nothing),
    // never the widget itself.
    IPtr<IDocumentWorkbookView> View();
    // What the view passes on.
    QWidget* Form() { return this; }
    void UpdateView(const QList<TDocumentViewElement>& AElements);
    void PreviewAdd(QWidget* AControl, bool AClearPrevious, const IPtr<IDocumentPrintPreviewProcess>& ARefreshProcess);
    void ViewConfigRemove();
    void ViewConfigRestore();
    void ViewConfigSave();
    // IScalableControl: a control made later (a section form) at the zoom.
    void Scale(QWidget* AControl) override;
    bool Scaled() override;
    // IDocumentCloseQuery: the workbook's save warning decides.
    bool CloseQuery() override;

    // The controls, for the tests and the views.
    QAction* actFirst = nullptr;
    QAction* actPrior = nullptr;
    QAction* actNext = nullptr;
    QAction* actLast = nullptr;
    QAction* actDelete = nullptr;
    QAction* actKeyboardAuto = nullptr;
    QAction* actKeyboardSystem = nullptr;
    QAction* actKeyboardDirect = nullptr;
    QLineEdit* edtInfo = nullptr;
    QToolButton* btnKeyboard = nullptr;
    QScrollBar* sbHorizontal = nullptr;
    QScrollArea* sbDocument = nullptr;
    QWidget* pnlControls = nullptr;
    QMenu* pmKeyboards = nullptr;
    QTimer* tScale = nullptr;
    QTabWidget* ViewPages() const { return FViewPages; }
    // The zoom collected from the wheel and not yet applied.
    int ScaleNew() const { return FScaleNew; }

    // The enabling of the navigator's actions.
    void UpdateActions();
    // The position box from the view-model.
    void InfoRefresh();
    // Goes to the position typed (up to a "/"); beeps when it is none.
    void InfoGoTo();
    // The keyboard button's text and the checked menu items.
    void KeyboardRefresh();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PrepareNavigation();
    void NavigationChanged();
    void UpdateViewScale(int AOldScale);
    void ApplyFontScale(QWidget* AControl, int AScale);
    void DocumentGeometryUpdate();
    void HorizontalScrollUpdate();
    void PreviewReferencesUpdate();
    void PreviewRefreshCheck(int AIndex);
    void ScaleTimer();
    bool DocumentWheel(class QWheelEvent* AEvent);

    QPointer<QWidget> FOwner;  // the main window: told of zoom changes
    QPointer<QWidget> FDocument;
    QPointer<QWidget> FLayoutControl;
    QTabWidget* FViewPages = nullptr;
    IPtr<IDocumentWorkbookVM> FViewModel;
    IPtr<IDocumentNavigated> FDocumentNavigated;
    TDocumentViewScaled* FViewScaled = nullptr;  // held by FDocumentViewScaled
    IPtr<IDocumentViewScaled> FDocumentViewScaled;
    bool FPreviewAdding = false;
    uint32_t FPreviewCheckSum = 0;
    IPtr<IPreviewForm> FPreviewForm;
    IPtr<IDocumentPrintPreviewProcess> FPreviewRefresh;
    IPtr<IDocumentNavigated> FPreviewNavigated;
    bool FBoundsChanging = false;
    IPtr<IQDDocumentEditKeyboard> FEditKeyboard;
    int FScaleStep = 5;
    int FScaleNew = 0;
    bool FScaling = false;
    IPtr<IQDSignal> FSignal;
    IPtr<IQDDocumentViewConfigFileNames> FViewStoreConfig;
    QString FViewStoreFileName;
    qreal FDesignedPointSize = 0;
    QList<QAction*> FKeyboardItems;
    IPtr<IDocumentWorkbookView> FView;
    QActionGroup* FKeyboardGroup = nullptr;
};

// The two section actions of a document view's popup menu ("Zwiń sekcje
// dokumentu", "Rozwiń sekcje dokumentu"), children of AOwner, each calling
// the view; the view must outlive its actions (they are its children).
void PrepareDocumentSectionsActions(QObject* AOwner, QMenu* AMenu, IEditableDocumentView* AView);
