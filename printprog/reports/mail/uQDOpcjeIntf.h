#pragma once
// What the print program's options offer its mail senders: the kind of
// sending (Mail.Rodzaj) and the SMTP settings (Mail.OpcjeSMTP); and the
// factory that gives the sender the options choose.

#include "framework/uCommonIntf.h"
#include "printprog/reports/mail/HbMailIcsSync.h"

// A stored kind outside the list stays a value of the type, refused by the factory.
enum TQDMailKind : int { mkMAPI, mkSMTP };

struct IQDSendMailOptions : virtual IInterface {
    HB_INTERFACE_NAMED(IQDSendMailOptions)
    // The current value of Mail.Rodzaj.
    virtual TQDMailKind GetKind() = 0;
    // Mail.OpcjeSMTP, owned by the options: a sender takes a copy.
    virtual THbSendMailClientOptions* GetSmtpOptions() = 0;
};

struct IQDSendMailFactory : virtual IInterface {
    HB_INTERFACE(IQDSendMailFactory, "{64460284-1D3C-4C3F-AE27-66686C880234}")
    // A new sender of the kind the options hold at this call.
    virtual IPtr<IQDSendMail> Produce() = 0;
};
