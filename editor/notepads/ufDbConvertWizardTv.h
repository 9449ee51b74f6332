#pragma once
// The conversion wizard as rv shows it in its terminal: the same pages and
// texts as the desktop wizard, one text-mode dialog per page, over the
// wizard's view model. Next ("Dalej") runs the view model's step and moves
// on; an error is shown and the wizard stays on its page; "Wyjście" ends the
// start-up (silent abort); "Koniec" on the last page returns true.
//
// Ownership: the view holds its view model by reference count; the
// dialogs it builds are freed after each page.

#include "editor/notepads/uRvDbConvertIntf.h"
#include "editor/notepads/udmDane.h"

#include <QStringList>

// Caption and text of every page for the options (remote: the copy page too).
struct TRvDbConvertWizardPage {
    QString Caption;
    QString Text;
};
QList<TRvDbConvertWizardPage> RvDbConvertWizardPages(TDbConvertWizardOptions options);
inline const QString RvDbConvertWizardTitle = QStringLiteral("Kreator konwersji bazy danych");
inline const QString RvDbConvertCopyDoneCaption = QStringLiteral("&Kopia bazy danych została wykonana.");

class TRvDbConvertWizardTextView : public TInterfacedObject, public virtual IRvDbConvertWizardView {
    HB_CLASS(TRvDbConvertWizardTextView, TInterfacedObject)
public:
    explicit TRvDbConvertWizardTextView(const IPtr<IRvDbConvertWizardVM>& viewModel) : FViewModel(viewModel) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    bool Execute() override;

private:
    IPtr<IRvDbConvertWizardVM> FViewModel;
    bool FCopyDone = false;
};

class TRvDbTextConvertWizardViewFactory : public TInterfacedObject, public virtual IRvDbConvertViewFactory {
    HB_CLASS(TRvDbTextConvertWizardViewFactory, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    IPtr<IRvDbConvertWizardView> Produce(const IPtr<IRvDbConvertWizardVM>& viewModel) override
    {
        return IPtr<IRvDbConvertWizardView>(new TRvDbConvertWizardTextView(viewModel));
    }
};

// The administrator log-in as a text-mode dialog: the password shows as
// asterisks.
class TRvDbAdminLoginText : public TInterfacedObject, public virtual IRvDbAdminLogin {
    HB_CLASS(TRvDbAdminLoginText, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    bool Execute(QString& AUserName, QString& APassword) override;
};

// The container registrations of the conversion at rv's start-up: the
// process "IID_RV_KONWERTUJ_DB_PROCES", its view model, the conversion
// factory, the text-mode view factory and the administrator log-in.
void RegisterRvDbConvertTextTypes();
