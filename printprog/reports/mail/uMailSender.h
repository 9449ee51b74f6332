#pragma once
// The print program's mail senders over the options: the factory that gives
// the sender of the kind Mail.Rodzaj holds, and the SMTP sender.
//
// Ownership: senders and the factory are reference-counted and transient;
// the SMTP sender owns its copy of the SMTP settings, taken when it is made.

#include "printprog/reports/mail/uQDOpcjeIntf.h"
#include <memory>

class TQDSendMailFactory : public TInterfacedObject, public virtual IQDSendMailFactory {
    HB_CLASS(TQDSendMailFactory, TInterfacedObject)
public:
    explicit TQDSendMailFactory(IPtr<IQDSendMailOptions> AOptions) : FOptions(std::move(AOptions)) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    // The IQDSendMail registered as "MAPI" or "SMTP" for the kind the options
    // hold now; another kind raises "Nie znaleziono rodzaju wysyłki
    // wiadomości e-mail ustawionego w opcjach aplikacji: %s".
    IPtr<IQDSendMail> Produce() override;

private:
    IPtr<IQDSendMailOptions> FOptions;
};

class TQDMailSenderSmtp : public TInterfacedObject, public virtual IQDSendMail {
    HB_CLASS(TQDMailSenderSmtp, TInterfacedObject)
public:
    // Copies the options' SMTP settings: later changes do not reach it.
    explicit TQDMailSenderSmtp(const IPtr<IQDSendMailOptions>& AOptions);
    ~TQDMailSenderSmtp() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    // One message: the subject (macros expanded), the files, the receiver
    // (several addresses separated by "," or ";" all receive it). A failed
    // step raises HbException "Podczas wysyłki wystąpił błąd: %s", with the
    // hint to check the settings when no status code came back.
    void Send(const QString& ATitle, const QStringList& AZalaczniki, const QString& AReceiver) override;

private:
    std::unique_ptr<THbSendMailClientOptions> FClientOptions;
};

// Registers in the global container the MAPI sender as "MAPI" (also the
// default IQDSendMail), the SMTP sender as "SMTP" and the factory, each made
// anew at every resolution. IQDSendMailOptions must be registered too.
void PrepareMailSenders();
