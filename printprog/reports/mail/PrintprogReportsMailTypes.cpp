/*
 * Enters the mail types in the reflection registry, where the sender factory later looks up the
 * name of a mail kind for its error text.
 */
#include "printprog/reports/mail/PrintprogReportsMailTypes.h"
#include "printprog/reports/mail/HbMailIcsSync.h"
#include "printprog/reports/mail/uQDOpcjeIntf.h"

void RegisterPrintprogReportsMailTypes()
{
    // The names stand in value order: mkMAPI is 0, mkSMTP 1.
    RegisterEnumType<TQDMailKind>(QStringLiteral("TQDMailKind"), {QStringLiteral("mkMAPI"), QStringLiteral("mkSMTP")});
    RegisterEnumType<THbSendMailRecipientKind>(QStringLiteral("THbSendMailRecipientKind"),
                                               {QStringLiteral("smrpTo"), QStringLiteral("smrpCC"),
                                                QStringLiteral("smrpBCC")});
    RegisterHbMailIcsSyncTypes();
}
