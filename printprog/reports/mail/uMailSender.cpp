/*
 * Chooses and runs a mail sender according to the options. PrepareMailSenders registers the
 * makers; a resolved factory reads the kind and asks the container for the sender of that name.
 * The SMTP sender then builds a fresh service for each message and turns its errors into texts for
 * the user.
 */
#include "printprog/reports/mail/uMailSender.h"
#include "framework/HbExcept.h"
#include "platform/di/Container.h"
#include "framework/uMailSenderMapi.h"

IPtr<IQDSendMail> TQDSendMailFactory::Produce()
{
    const TQDMailKind kind = FOptions->GetKind();
    switch (kind) {
    case mkMAPI: return ServiceLocator::GetService<IQDSendMail>(QStringLiteral("MAPI"));
    case mkSMTP: return ServiceLocator::GetService<IQDSendMail>(QStringLiteral("SMTP"));
    }
    const TypeInfo* ti = TypeInfoOf<TQDMailKind>::Get();
    // A kind without a registered name is shown as its number.
    const QString name = ti && !ti->EnumName(kind).isEmpty() ? ti->EnumName(kind) : QString::number(int(kind));
    throw Exception(QStringLiteral("Nie znaleziono rodzaju wysyłki wiadomości e-mail ustawionego w opcjach aplikacji: %s"),
                    {name});
}

TQDMailSenderSmtp::TQDMailSenderSmtp(const IPtr<IQDSendMailOptions>& AOptions)
    : FClientOptions(std::make_unique<THbSendMailClientOptions>())
{
    // Without options or SMTP settings the freshly made defaults stay in force.
    if (AOptions && AOptions->GetSmtpOptions())
        FClientOptions->Assign(AOptions->GetSmtpOptions());
}

TQDMailSenderSmtp::~TQDMailSenderSmtp() = default;

void TQDMailSenderSmtp::Send(const QString& ATitle, const QStringList& AZalaczniki, const QString& AReceiver)
{
    // The service gets its own clone, so the sender's settings remain as they were for the next
    // message.
    IPtr<IHbSendMailService> service(
        new THbSendMailServiceIcsSync(FClientOptions->CreateCloneAs<THbSendMailClientOptions>()));
    IPtr<IHbSendMailServiceOptions> options = service->GetOptions();
    options->SetMailSubject(ATitle);
    for (const QString& file : AZalaczniki)
        options->AttachmentFileAdd(file);
    options->RecipientNameAdd(AReceiver, smrpTo);
    try {
        service->Send();
    } catch (const ESendMailError& e) {
        // No positive code means there is no server answer to show, so the text points to the
        // settings instead.
        if (e.Code() <= 0)
            throw HbException(QStringLiteral("Podczas wysyłki wystąpił błąd: %s\r\rSprawdź ustawienia wysyłki "
                                             "wiadomości e-mail."),
                              {e.Message()});
        HbException outer(QStringLiteral("Podczas wysyłki wystąpił błąd: %s"), {e.Message()});
        // Cloned because the caught exception ends with this block, while the outer one travels on
        // to callers that may want the code.
        outer.SetInnerException(e.Clone());
        throw outer;
    }
}

void PrepareMailSenders()
{
    // The lambdas resolve the options only when they run, so the options may be registered after
    // this call.
    TContainer& c = GlobalContainer();
    c.RegisterFactory<IQDSendMail>([] { return IPtr<IQDSendMail>(new TQDMailSenderMapi(QDMsgMapiNotFound())); },
                                   QStringLiteral("MAPI"));
    c.RegisterFactory<IQDSendMail>(
        [] { return IPtr<IQDSendMail>(new TQDMailSenderSmtp(GlobalContainer().Resolve<IQDSendMailOptions>())); },
        QStringLiteral("SMTP"));
    c.RegisterFactory<IQDSendMailFactory>([] {
        return IPtr<IQDSendMailFactory>(new TQDSendMailFactory(GlobalContainer().Resolve<IQDSendMailOptions>()));
    });
}
