#pragma once
// The conversion wizard as a desktop window ("Kreator konwersji bazy
// danych") over the wizard's view model: the pages and texts of the
// conversion, Next running the view model's step before the page moves on
// (an error keeps the page), Cancel ending with the abort result and Finish
// with OK. The window has no frame buttons: it is left only by its own.
//
// Ownership: the window is a QDialog owned by its view; the view model is
// held by reference count; the progress adapter refers to the window's bar
// and does nothing once the bar is gone.

#include "editor/notepads/uRvDbConvertIntf.h"
#include "editor/notepads/udmDane.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;

class TfDbConvertWizard : public QDialog {
public:
    explicit TfDbConvertWizard(const IPtr<IRvDbConvertWizardVM>& viewModel, QWidget* parent = nullptr);
    ~TfDbConvertWizard() override;
    QPushButton* NextButton() const { return FNext; }
    QPushButton* FinishButton() const { return FFinish; }
    QPushButton* CancelButton() const { return FCancel; }
    QCheckBox* CopyDoneBox() const { return FCopyDone; }
    QProgressBar* ProgressBar() const { return FProgressBar; }
    int PageIndex() const;
    QString PageCaption() const;

private:
    void PageChanged();
    void NextClicked();
    IPtr<IRvDbConvertWizardVM> FViewModel;
    QStackedWidget* FPages = nullptr;
    QList<QLabel*> FCaptions;
    QCheckBox* FCopyDone = nullptr;
    QProgressBar* FProgressBar = nullptr;
    QPushButton* FNext = nullptr;
    QPushButton* FFinish = nullptr;
    QPushButton* FCancel = nullptr;
};

class TRvDbConvertWizardView : public TInterfacedObject, public virtual IRvDbConvertWizardView {
    HB_CLASS(TRvDbConvertWizardView, TInterfacedObject)
public:
    explicit TRvDbConvertWizardView(const IPtr<IRvDbConvertWizardVM>& viewModel);
    ~TRvDbConvertWizardView() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    // Modal; the abort result raises the silent abort; true for Finish.
    bool Execute() override;
    TfDbConvertWizard* Form() const { return FForm; }

private:
    TfDbConvertWizard* FForm;
};

class TRvDbLocalConvertWizardViewFactory : public TInterfacedObject, public virtual IRvDbConvertViewFactory {
    HB_CLASS(TRvDbLocalConvertWizardViewFactory, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    IPtr<IRvDbConvertWizardView> Produce(const IPtr<IRvDbConvertWizardVM>& viewModel) override
    {
        return IPtr<IRvDbConvertWizardView>(new TRvDbConvertWizardView(viewModel));
    }
};

// The administrator log-in "Zaloguj jako administrator" as a desktop
// dialog: "Login" and "Hasło" (typed hidden).
class TRvDbAdminLoginDialog : public QDialog {
public:
    explicit TRvDbAdminLoginDialog(QWidget* parent = nullptr);
    class QLineEdit* UserEdit() const { return FUser; }
    class QLineEdit* PasswordEdit() const { return FPassword; }

private:
    class QLineEdit* FUser;
    class QLineEdit* FPassword;
};

class TRvDbAdminLoginQt : public TInterfacedObject, public virtual IRvDbAdminLogin {
    HB_CLASS(TRvDbAdminLoginQt, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    bool Execute(QString& AUserName, QString& APassword) override;
};

// The container registrations of the desktop wizard's view factory and the
// desktop administrator log-in (for a program with a widgets application).
void RegisterRvDbConvertWidgetTypes();
