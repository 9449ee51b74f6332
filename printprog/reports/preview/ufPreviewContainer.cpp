/*
 * Shows several previews as tabs of one widget and lets outside code reach the active one through
 * a single lasting object. TPreviewFormContainer passes navigation, zoom, print, export and mail
 * calls to the active preview and gives neutral answers while there is none. TfPreviewContainer
 * sets that preview, in AddPreview for the first tab and in TabChanged after a switch, where the
 * old frame is deactivated before the new one is activated.
 */
#include "printprog/reports/preview/ufPreviewContainer.h"
#include "framework/HbExcept.h"
#include "printprog/reports/preview/ufPreviewFr.h"
#include <QEvent>
#include <QTabWidget>
#include <QVBoxLayout>

// ---------------------------------------------------------------- TPreviewFormContainer

IPtr<IDocumentNavigated> TPreviewFormContainer::ActiveNavigated()
{
    // The enabled queries need IDocumentNavigated, which is asked of the preview through Supports
    // because it may come from a separate object. The result stays null without an active preview
    // or without that interface, and the queries below then answer false.
    IPtr<IDocumentNavigated> n;
    if (FActivePreview)
        Supports<IDocumentNavigated>(FActivePreview, &n);
    return n;
}

void TPreviewFormContainer::First() { if (FActivePreview) FActivePreview->First(); }
void TPreviewFormContainer::Last() { if (FActivePreview) FActivePreview->Last(); }
void TPreviewFormContainer::Next() { if (FActivePreview) FActivePreview->Next(); }
void TPreviewFormContainer::Prev() { if (FActivePreview) FActivePreview->Prev(); }
bool TPreviewFormContainer::FirstEnabled() { auto n = ActiveNavigated(); return n && n->FirstEnabled(); }
bool TPreviewFormContainer::LastEnabled() { auto n = ActiveNavigated(); return n && n->LastEnabled(); }
bool TPreviewFormContainer::NextEnabled() { auto n = ActiveNavigated(); return n && n->NextEnabled(); }
bool TPreviewFormContainer::PrevEnabled() { auto n = ActiveNavigated(); return n && n->PrevEnabled(); }
bool TPreviewFormContainer::GotoItemEnabled() { auto n = ActiveNavigated(); return n && n->GotoItemEnabled(); }

IPtr<IPreviewZoomChangedCallBack> TPreviewFormContainer::GetZoomChangedCallback()
{
    return FActivePreview ? FActivePreview->GetZoomChangedCallback() : nullptr;
}
void TPreviewFormContainer::SetZoomChangedCallback(const IPtr<IPreviewZoomChangedCallBack>& AValue)
{
    if (FActivePreview)
        FActivePreview->SetZoomChangedCallback(AValue);
}
// With no preview the view reads as 100 percent, which goes with the zkScale that GetZoomKind
// returns in that case.
int TPreviewFormContainer::GetZoomScale() { return FActivePreview ? FActivePreview->GetZoomScale() : 100; }
bool TPreviewFormContainer::Scaled() { return FActivePreview && FActivePreview->Scaled(); }
void TPreviewFormContainer::ZoomFitToWidth() { if (FActivePreview) FActivePreview->ZoomFitToWidth(); }
void TPreviewFormContainer::ZoomSetScale(int APercent) { if (FActivePreview) FActivePreview->ZoomSetScale(APercent); }
QString TPreviewFormContainer::GetTitle() { return FActivePreview ? FActivePreview->GetTitle() : QString(); }
QString TPreviewFormContainer::GetFileName() { return FActivePreview ? FActivePreview->GetFileName() : QString(); }
bool TPreviewFormContainer::GetIsFirst() { return FActivePreview && FActivePreview->GetIsFirst(); }
bool TPreviewFormContainer::GetIsLast() { return FActivePreview && FActivePreview->GetIsLast(); }
TZoomKind TPreviewFormContainer::GetZoomKind() { return FActivePreview ? FActivePreview->GetZoomKind() : zkScale; }
void TPreviewFormContainer::ExportReport() { if (FActivePreview) FActivePreview->ExportReport(); }
void TPreviewFormContainer::GotoPage(int APage) { if (FActivePreview) FActivePreview->GotoPage(APage); }
void TPreviewFormContainer::Print() { if (FActivePreview) FActivePreview->Print(); }
void TPreviewFormContainer::SendByMail() { if (FActivePreview) FActivePreview->SendByMail(); }
void TPreviewFormContainer::ZoomFitToPage() { if (FActivePreview) FActivePreview->ZoomFitToPage(); }
void TPreviewFormContainer::FocusPreview() { if (FActivePreview) FActivePreview->FocusPreview(); }

// ---------------------------------------------------------------- TfPreviewContainer

TfPreviewContainer::TfPreviewContainer(QWidget* parent)
    : QWidget(parent), FPreviewFormContainer(new TPreviewFormContainer)
{
    setObjectName(QStringLiteral("fPreviewContainer"));
    setWindowState(windowState() | Qt::WindowMaximized);
    QFont f = font();
    f.setFamily(QStringLiteral("Tahoma"));
    setFont(f);
    pcPages = new QTabWidget(this);
    pcPages->setObjectName(QStringLiteral("pcPages"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pcPages);
    connect(pcPages, &QTabWidget::currentChanged, this, &TfPreviewContainer::TabChanged);
}

TfPreviewContainer::~TfPreviewContainer()
{
    // The tab widget is destroyed after this body, by the base class, and may still send
    // currentChanged as its pages go; TabChanged would then work on members already destroyed. The
    // active preview is let go here, while its frame still exists.
    disconnect(pcPages, nullptr, this, nullptr);
    FPreviewFormContainer->SetActivePreview(nullptr);
}

HRESULT TfPreviewContainer::QueryInterface(const TGUID& iid, void** obj)
{
    void* p = nullptr;
    // The widget answers for its own interfaces and leaves other ids to the inner object, so
    // navigation and zoom can be asked of the window too. No reference is counted for its own
    // ones, since its lifetime is Qt's. IInterface goes by the fixed path over IPreviewContainer,
    // so the identity pointer is the same each time.
    if (iid == IPreviewContainer::IID)
        p = static_cast<IPreviewContainer*>(this);
    else if (iid == IDocumentFileName::IID)
        p = static_cast<IDocumentFileName*>(this);
    else if (iid == IInterface::IID)
        p = static_cast<IInterface*>(static_cast<IPreviewContainer*>(this));
    else
        return FPreviewFormContainer->QueryInterface(iid, obj);
    *obj = p;
    return S_OK;
}

IPtr<IDocumentNavigated> TfPreviewContainer::DocumentNavigated() const
{
    // Refers to the inner object and not to a frame, so a holder keeps following the visible tab
    // after a switch.
    return IPtr<IDocumentNavigated>(FPreviewFormContainer.get());
}

IPtr<IDocumentViewScaled> TfPreviewContainer::DocumentViewScaled() const
{
    return IPtr<IDocumentViewScaled>(FPreviewFormContainer.get());
}

QString TfPreviewContainer::GetFileName() { return FPreviewFormContainer->GetFileName(); }

void TfPreviewContainer::AddPreview(QWidget* AControl, const QString& ACaption)
{
    // A null control also casts to null and ends in the exception, with "nil" as its class name.
    auto* preview = dynamic_cast<IPreviewForm*>(AControl);
    if (!preview)
        throw Exception(QStringLiteral("Kontrolka klasy: %s nie obsługuje interfejsu: IPreviewForm"),
                        {QString::fromLatin1(AControl ? AControl->metaObject()->className() : "nil")});
    // Recorded before addTab, because adding the first tab sends currentChanged, and TabChanged
    // throws for a page it cannot find in this list.
    FPreviewItems.append({AControl, preview});
    try {
        const bool first = FPreviewItems.size() == 1;
        if (first)
            FPreviewFormContainer->SetActivePreview(IPtr<IPreviewForm>(preview));
        const int index = pcPages->addTab(AControl, ACaption);
        AControl->show();
        if (first) {
            if (AControl->isWindow() || !AControl->windowIcon().isNull())
                setWindowIcon(AControl->windowIcon());
            pcPages->setCurrentIndex(index);
            FActiveWidget = AControl;
        }
    } catch (...) {
        // Takes the entry back, so that the list does not keep a control whose adding failed.
        FPreviewItems.removeLast();
        throw;
    }
}

void TfPreviewContainer::Notify(IPreviewForm* APreview, bool AActive)
{
    // Activation is a matter of TfPreviewFr alone; another kind of preview form is passed over
    // without an error.
    auto* frame = dynamic_cast<TfPreviewFr*>(APreview);
    if (!frame)
        return;
    if (AActive)
        frame->Activate();
    else
        frame->Deactivate();
}

void TfPreviewContainer::TabChanged(int AIndex)
{
    // An index of -1 means that no tab is left, so there is nothing to activate.
    if (AIndex < 0)
        return;
    // For the first tab the old and the new preview are the same frame, as AddPreview has already
    // set it.
    if (FPreviewFormContainer->GetActivePreview())
        Notify(FPreviewFormContainer->GetActivePreview().get(), false);
    // Found by its widget and not by its index, so the order of the list need not match the order
    // of the tabs.
    QWidget* page = pcPages->widget(AIndex);
    for (const TPreviewItem& item : FPreviewItems)
        if (item.Page == page) {
            FPreviewFormContainer->SetActivePreview(IPtr<IPreviewForm>(item.Preview));
            FActiveWidget = page;
            Notify(item.Preview, true);
            return;
        }
    throw Exception(QStringLiteral("Nie znaleziono informacji o podglądzie raportu dla wybranej zakładki."));
}

void TfPreviewContainer::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The visible frame follows the window's activation, so its shortcuts are suspended while the
    // user works in another window.
    if (event->type() == QEvent::ActivationChange && FPreviewFormContainer->GetActivePreview())
        Notify(FPreviewFormContainer->GetActivePreview().get(), isActiveWindow());
}
