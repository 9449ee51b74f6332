/*
 * Lets report modules drive the preview widgets through interfaces, without handling the widgets
 * themselves. A module asks the factory for a frame, then passes it a file name, a title and its
 * report, and the adapter forwards each call to the widget. Qt may destroy that widget first, so
 * the adapter watches it weakly and its setters then do nothing.
 */
#include "printprog/shell/uQDReportPreviewFactory.h"
#include "platform/di/Container.h"
#include "printprog/reports/preview/ufPreviewContainer.h"
#include "printprog/reports/preview/ufPreviewFr.h"
#include "printprog/shell/uMainForm.h"
#include <QApplication>
#include <QPointer>

namespace {

class TQDReportPreviewFrame : public TInterfacedObject, public virtual IQDReportPreviewFrame {
    HB_CLASS(TQDReportPreviewFrame, TInterfacedObject)
public:
    explicit TQDReportPreviewFrame(TfPreviewFr* AFrame) : FFrame(AFrame) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    QWidget* Widget() override { return FFrame; }
    void SetFileName(const QString& AFileName) override
    {
        if (FFrame)
            FFrame->SetFileName(AFileName);
    }
    void SetTitle(const QString& ATitle) override
    {
        if (FFrame)
            FFrame->SetTitle(ATitle);
    }
    void SetReport(TComponent* AModule) override
    {
        // With the widget gone the call ends before the module is taken, so the module stays with
        // the caller.
        if (!FFrame)
            return;
        // Tested before the frame gets anything: when this raises, the frame keeps its former
        // report and the delete callback was never handed over.
        IPtr<IQDPreviewReport> report;
        if (!AModule || !Supports<IQDPreviewReport>(static_cast<TObject*>(AModule), &report))
            throw Exception(QStringLiteral("Moduł raportu nie obsługuje interfejsu: IQDPreviewReport"));
        // the module goes with the frame that shows it
        FFrame->SetReport(report, [AModule] { delete AModule; });
    }
    void ShowReport() override
    {
        if (FFrame)
            FFrame->UpdateActions();
    }

private:
    // Turns null by itself when Qt destroys the widget; the tests above depend on that.
    QPointer<TfPreviewFr> FFrame;
};

class TQDReportPreviewFactory : public TInterfacedObject, public virtual IQDReportPreviewFactory {
    HB_CLASS(TQDReportPreviewFactory, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    IPtr<IQDReportPreviewFrame> Produce(QObject* AOwner) override
    {
        // An owner that is not a widget casts to null, so the frame is then asked for without a
        // parent.
        TfPreviewFr* frame = ServiceLocator::GetService<IQDPreviewFRFactory>()->Produce(qobject_cast<QWidget*>(AOwner));
        return IPtr<IQDReportPreviewFrame>(new TQDReportPreviewFrame(frame));
    }
    QWidget* ProduceContainer(QObject* AOwner, const QString& ACaption) override
    {
        auto* container = new TfPreviewContainer(qobject_cast<QWidget*>(AOwner));
        container->setWindowTitle(ACaption);
        return container;
    }
    void ShowMaximized(QWidget* AWindow) override
    {
        // The first main window found takes the tab, named by the title the window has now, so set
        // the title before this call.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* main = qobject_cast<TFMainForm*>(w)) {
                main->ShowDocumentWindow(AWindow, AWindow->windowTitle());
                return;
            }
        AWindow->showMaximized();
    }
};

} // namespace

void RegisterQDReportPreviewFactory()
{
    GlobalContainer().RegisterFactory<IQDReportPreviewFactory>(
        [] { return IPtr<IQDReportPreviewFactory>(new TQDReportPreviewFactory); });
}
