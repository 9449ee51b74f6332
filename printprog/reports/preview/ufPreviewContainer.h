#pragma once
// The window of one file's previews: a tab per document, each holding a
// preview frame. The main window drives the visible tab through the
// container's TPreviewFormContainer, which passes every IPreviewForm and
// IDocumentNavigated call on to the active preview.
//
// Ownership: the container owns its tabs' frames (Qt children), and they
// their report modules. TPreviewFormContainer is reference-counted and held
// by the container; it references the active frame without owning it.

#include "printprog/reports/preview/uPreviewIntf.h"
#include <QList>
#include <QPointer>
#include <QWidget>

class QTabWidget;

class TPreviewFormContainer : public TInterfacedObject,
                              public virtual IDocumentNavigated,
                              public virtual IPreviewForm,
                              public virtual IPreviewFormContainer {
    HB_CLASS(TPreviewFormContainer, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    IPtr<IPreviewForm> GetActivePreview() override { return FActivePreview; }
    void SetActivePreview(const IPtr<IPreviewForm>& AValue) override { FActivePreview = AValue; }

    // IDocumentNavigated
    int GetCount() override { return FActivePreview ? FActivePreview->GetPageCount() : 0; }
    int GetCurrent() override { return FActivePreview ? FActivePreview->GetPageNumber() : 0; }
    void ChangedProcAdd(const std::function<void()>&) override {}
    void Delete() override {}
    bool DeleteEnabled() override { return false; }
    void First() override;
    bool FirstEnabled() override;
    void Last() override;
    bool LastEnabled() override;
    void Next() override;
    bool NextEnabled() override;
    void Prev() override;
    bool PrevEnabled() override;
    void GoToItem(int ANumber) override { GotoPage(ANumber); }
    bool GotoItemEnabled() override;

    // IPreviewForm: the active preview's
    IPtr<IPreviewZoomChangedCallBack> GetZoomChangedCallback() override;
    void SetZoomChangedCallback(const IPtr<IPreviewZoomChangedCallBack>& AValue) override;
    int GetZoomScale() override;
    bool Scaled() override;
    void ZoomFitToWidth() override;
    void ZoomSetScale(int APercent) override;
    QString GetTitle() override;
    QString GetFileName() override;
    bool GetIsFirst() override;
    bool GetIsLast() override;
    int GetPageCount() override { return GetCount(); }
    int GetPageNumber() override { return GetCurrent(); }
    TZoomKind GetZoomKind() override;
    void ExportReport() override;
    void GotoPage(int APage) override;
    void Print() override;
    void SendByMail() override;
    void ZoomFitToPage() override;
    void FocusPreview() override;

private:
    IPtr<IDocumentNavigated> ActiveNavigated();
    IPtr<IPreviewForm> FActivePreview;
};

class TfPreviewContainer : public QWidget, public virtual IPreviewContainer, public virtual IDocumentFileName {
    Q_OBJECT
public:
    explicit TfPreviewContainer(QWidget* parent = nullptr);
    ~TfPreviewContainer() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

    // The control must be an IPreviewForm: else "Kontrolka klasy: %s nie
    // obsługuje interfejsu: IPreviewForm".
    void AddPreview(QWidget* AControl, const QString& ACaption) override;

    IPtr<IPreviewFormContainer> PreviewFormContainer() const { return FPreviewFormContainer; }
    IPtr<IDocumentNavigated> DocumentNavigated() const;
    IPtr<IDocumentViewScaled> DocumentViewScaled() const;
    // The active preview's file name.
    QString GetFileName() override;

    QTabWidget* pcPages = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    struct TPreviewItem {
        QWidget* Page;
        IPreviewForm* Preview;
    };
    void TabChanged(int AIndex);
    void Notify(IPreviewForm* APreview, bool AActive);

    QList<TPreviewItem> FPreviewItems;
    IPtr<TPreviewFormContainer> FPreviewFormContainer;
    QPointer<QWidget> FActiveWidget;
};
