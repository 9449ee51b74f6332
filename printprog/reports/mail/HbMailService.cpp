/*
 * Collects the content of one mail. Recipients and attachments gather in lists, either appended
 * one at a time or replaced as a whole, and the message, subject, sender name and copy file name
 * pass through a macro resolver on their way in. Since the setters do the expanding, the getters
 * return finished text, and setting a text again is the way to have its macros evaluated anew.
 */
#include "printprog/reports/mail/HbMailService.h"
#include "framework/HbStrUtils.h"
#include "framework/HbStringLists.h"
#include "platform/di/Container.h"

IHbMacroResolver& THbSendMailOptions::Resolver()
{
    // The choice is made once: a resolver registered in the container after the first expansion is
    // not picked up by this object.
    if (!FResolver) {
        FResolver = ServiceLocator::TryGetService<IHbMacroResolver>();
        if (!FResolver)
            FResolver = IPtr<IHbMacroResolver>(new THbFileNameMacroResolver);
    }
    return *FResolver;
}

void THbSendMailOptions::AttachmentFileAdd(const QString& AFileName)
{
    if (!AFileName.isEmpty())
        FAttachmentFileNames.Add(AFileName);
}

void THbSendMailOptions::RecipientNameAdd(const QString& ATo, const QString& ACc, const QString& ABcc)
{
    if (!ATo.isEmpty())
        FRecipientNameTo.Add(ATo);
    if (!ACc.isEmpty())
        FRecipientNameCc.Add(ACc);
    if (!ABcc.isEmpty())
        FRecipientNameBcc.Add(ABcc);
}

void THbSendMailOptions::RecipientNameAdd(const QString& AAddress, THbSendMailRecipientKind AKind)
{
    // Stricter than the three-list overload, which tests only for empty text: a single blank is
    // dropped here but added there.
    if (TrimIsEmpty(AAddress))
        return;
    switch (AKind) {
    case smrpTo: FRecipientNameTo.Add(AAddress); break;
    case smrpCC: FRecipientNameCc.Add(AAddress); break;
    case smrpBCC: FRecipientNameBcc.Add(AAddress); break;
    }
}

void THbSendMailOptions::SetAttachmentFileNames(const TStrings* AValue) { StringsAssign(&FAttachmentFileNames, AValue); }
void THbSendMailOptions::SetRecipientNameBcc(const TStrings* AValue) { StringsAssign(&FRecipientNameBcc, AValue); }
void THbSendMailOptions::SetRecipientNameCc(const TStrings* AValue) { StringsAssign(&FRecipientNameCc, AValue); }
void THbSendMailOptions::SetRecipientNameTo(const TStrings* AValue) { StringsAssign(&FRecipientNameTo, AValue); }

void THbSendMailOptions::SetMailMessage(const QString& AValue) { FMailMessage = Resolver().ExpandNameValue(AValue); }
void THbSendMailOptions::SetMailSubject(const QString& AValue) { FMailSubject = Resolver().ExpandNameValue(AValue); }
void THbSendMailOptions::SetSaveCopyToFileName(const QString& AValue)
{
    FSaveCopyToFileName = Resolver().ExpandNameValue(AValue);
}
void THbSendMailOptions::SetSenderName(const QString& AValue) { FSenderName = Resolver().ExpandNameValue(AValue); }
