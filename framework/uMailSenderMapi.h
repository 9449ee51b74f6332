#pragma once
// The mail sender that hands the message to the user's own mail program:
// its compose window opens with the subject, the receiver and the files, and
// the user sends, edits or cancels there. Here the desktop's hand-off,
// xdg-email, stands in for Simple MAPI; it is run directly, never through a
// shell.

#include "framework/uCommonIntf.h"
#include "platform/rtti/Interfaces.h"
#include <QStringList>

// "W systemie nie znaleziono modułu obsługującego interfejs MAPI." CR LF
// "Ustaw inną metodę wysyłki wiadomości e-mail w ustawieniach aplikacji."
QString QDMsgMapiNotFound();

// The program the hand-off runs: "xdg-email" found on PATH unless a test
// names another.
QString MailHandOffProgram();
void SetMailHandOffProgram(const QString& AProgram);

// One message for the hand-off.
class TMailSender : public TInterfacedObject {
    HB_CLASS(TMailSender, TInterfacedObject)
public:
    QString Title;
    QStringList FileNames;
    QString Receiver;
    // The arguments given to the hand-off: "--utf8", "--subject" with the
    // title, one "--attach" per file, then the receiver when there is one.
    // A receiver beginning with "-" raises HbException.
    QStringList Arguments() const;
    // Runs the hand-off and waits for it. Returns false when the program is
    // not there; raises HbException when it reports a failure.
    bool Execute();
};

class TQDMailSenderMapi : public TInterfacedObject, public virtual IQDSendMail {
    HB_CLASS(TQDMailSenderMapi, TInterfacedObject)
public:
    explicit TQDMailSenderMapi(const QString& AMsgMapiNotFound) : FMsgMapiNotFound(AMsgMapiNotFound) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    const QString& MsgMapiNotFound() const { return FMsgMapiNotFound; }
    // Without a hand-off program raises HbException with MsgMapiNotFound.
    void Send(const QString& ATitle, const QStringList& AZalaczniki, const QString& AReceiver) override;

private:
    QString FMsgMapiNotFound;
};
