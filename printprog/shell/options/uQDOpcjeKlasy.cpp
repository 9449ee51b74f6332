/*
 * Answers questions about settings by reading option objects at call time, adjusting a value where
 * the caller needs another form: seconds to milliseconds, a list with fixed entries, a file name
 * for a copy. Login data passes through linked sources: a plain source supplies it, an asking
 * source puts it to the user, and a timed source keeps the answer for a while in coded form.
 * QDELPCredentialsChain decides which of these are linked, and clearing a password runs down the
 * same links. Passwords held between calls stay coded, and their buffers are overwritten before
 * release. Configuration file names are checked for path parts before they are joined to a profile
 * folder.
 */
#include "printprog/shell/options/uQDOpcjeKlasy.h"

#include "framework/HbFileUtils.h"
#include "platform/di/Container.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Guard.h"
#include "platform/rtl/Misc.h"
#include "printprog/shell/options/uQDOpcje.h"

#include <QFileInfo>
#include <limits>

// ---------------------------------------------------------------- attachments

TQDDocumentAttachmentsPdfOptions::TQDDocumentAttachmentsPdfOptions(TQDOptionsAttachmentsPdf* AOptions)
    : FOptions(AOptions)
{
    Guard::CheckNotNull(AOptions != nullptr, QStringLiteral("AOptions"));
}

int TQDDocumentAttachmentsPdfOptions::JPEGQuality() { return FOptions->JPEGQuality; }
bool TQDDocumentAttachmentsPdfOptions::MultiThreaded() { return FOptions->MultiThreaded; }
TQDAttachmentPdfPageFormat TQDDocumentAttachmentsPdfOptions::PageFormat() { return FOptions->PageFormat; }
TQDAttachmentPNGKind TQDDocumentAttachmentsPdfOptions::PNGKind() { return FOptions->PNGKind; }
int TQDDocumentAttachmentsPdfOptions::Resolution() { return FOptions->Resolution; }
bool TQDDocumentAttachmentsPdfOptions::ShowWithShell() { return FOptions->ShowWithShell; }

TQDDocumentAttachmentsOptions::TQDDocumentAttachmentsOptions(TQDOptionsAttachments* AOptions) : FOptions(AOptions)
{
    Guard::CheckNotNull(AOptions != nullptr, QStringLiteral("AOptions"));
}

IPtr<IQDDocumentAttachmentPdfOptions> TQDDocumentAttachmentsOptions::PdfOptions()
{
    // The kept view holds a pointer to the nested options rather than their values, so reusing it
    // still shows later changes.
    if (!FPdfOptions)
        FPdfOptions = IPtr<IQDDocumentAttachmentPdfOptions>(new TQDDocumentAttachmentsPdfOptions(FOptions->PdfOptions()));
    return FPdfOptions;
}

bool TQDDocumentAttachmentsOptions::ShowAttachments() { return FOptions->Show; }

bool TQDDocumentAttachmentsOptions::ShowAttachmentsWithShell() { return FOptions->ShowWithShell; }

QStringList TQDDocumentAttachmentsOptions::ShowAttachmentsWithShellExtensions()
{
    // The four fixed extensions come first and end in a semicolon, so the configured text can be
    // appended as it is. Skipping empty parts absorbs that last semicolon when nothing is
    // configured (exactly four entries) and doubled ones: ".odt;;.txt" gives six. Entries are
    // neither trimmed nor checked for duplicates.
    return (QStringLiteral(".doc;.docx;.xls;.xlsx;") + FOptions->ShowWithShellExtensions)
        .split(u';', Qt::SkipEmptyParts);
}

// The widening to 64 bits must come before the multiplication, or the product would overflow
// before it could be bounded. 30 gives 30000; 3000000 would give 3000000000 and is held at
// 2147483647.
int TQDDocumentAttachmentsOptions::TimeOut()
{
    // seconds beyond what an int holds in milliseconds stop at its limit
    return int(qBound(qint64(std::numeric_limits<int>::min()), qint64(FOptions->PrepareTimeout) * 1000,
                          qint64(std::numeric_limits<int>::max())));
}

TQDDocumentAttachmentsReadOptions::TQDDocumentAttachmentsReadOptions(const IPtr<IQDDocumentAttachmentsOptions>& AOptions,
                                                                     const IPtr<IQDExecutionInfo>& AExecutionInfo)
    : FOptions(AOptions), FExecutionInfo(AExecutionInfo)
{
    Guard::CheckNotNull(bool(AOptions), QStringLiteral("AOptions"));
    Guard::CheckNotNull(bool(AExecutionInfo), QStringLiteral("AExecutionInfo"));
}

bool TQDDocumentAttachmentsReadOptions::ShowAttachments()
{
    return FOptions->ShowAttachments() && FExecutionInfo->Task() != etCmdLineSending;
}

bool TQDDocumentAttachmentsReadOptions::ShowAttachmentsWithShell()
{
    // Read once, so the three comparisons below judge the same task.
    const TQDExecutionTask task = FExecutionInfo->Task();
    return FOptions->ShowAttachmentsWithShell() && task != etCmdLineExporting && task != etCmdLinePrinting &&
           task != etCmdLineSending;
}

namespace {

// Overwrites the characters before letting the text go.
void Wipe(QString& AText)
{
    // The fill must precede the clear, because clear lets go of the buffer with its characters
    // still in it. QString copies share one buffer until written to, so the overwriting reaches
    // the original characters only when AText is their sole holder.
    AText.fill(QChar(u'\0'));
    AText.clear();
}

// A name in a folder; an empty folder leaves the name relative (to the
// working folder), never at the root.
QString InFolder(const QString& AFolder, const QString& AName)
{
    return AFolder.isEmpty() ? AName : IncludeTrailingPathDelimiter(AFolder) + AName;
}

} // namespace

// ---------------------------------------------------------------- per-copy file names

void TQDDocumentsFileNamesRegistry::Add(const QString& ADocumentId, TQDFileNamesOptionsFactoryFnc AFactoryFnc)
{
    // An empty function is refused at registration because FileOptions calls the stored one
    // without testing it.
    if (!AFactoryFnc)
        throw EArgumentException(QStringLiteral("No file-names factory for the document \"%1\"").arg(ADocumentId));
    // Upper-casing here and in FileOptions makes ids case-insensitive: a factory added as "r27" is
    // found as "R27".
    FFactories.insert(ADocumentId.toUpper(), std::move(AFactoryFnc));
}

IPtr<IQDFileNamesOptions> TQDDocumentsFileNamesRegistry::FileOptions(const QString& ADocumentId)
{
    // An unknown id gives a null pointer, which the caller must test. For a known id the factory
    // runs on each call, so the result reflects the options of that moment.
    auto it = FFactories.constFind(ADocumentId.toUpper());
    return it == FFactories.constEnd() ? IPtr<IQDFileNamesOptions>() : (*it)();
}

TQDFileNamesOptionsStrings::TQDFileNamesOptionsStrings(const QString& AText)
{
    QString text = AText;
    // Pairs are replaced before single carriage returns; the other way round, each "\r\n" would
    // become two line ends and leave an empty line between entries.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    FLines = text.split(QLatin1Char('\n'));
}

QString TQDFileNamesOptionsStrings::FileName(int ACopy)
{
    // The first matching line wins. A line without "=" or starting with it is passed over. Only
    // the name is trimmed and only the first "=" divides, so "1 = a=b.wmf" gives copy 1 the value
    // " a=b.wmf", leading space included.
    auto value = [this](const QString& AName, QString& AValue) {
        for (const QString& line : FLines) {
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq > 0 && line.left(eq).trimmed() == AName) {
                AValue = line.mid(eq + 1);
                return true;
            }
        }
        return false;
    };
    QString found;
    if (!value(QString::number(ACopy), found) && !value(QStringLiteral("0"), found))
        return QString();
    return THbFileNameMacroResolver::ResolveFileName(found);
}

void QDPrepareFileNames(IQDDocumentsFileNames* ARegistry, std::function<TQDOpcje*()> AOpcje)
{
    // AOpcje is kept and called when names are requested, not at registration, so the options
    // object need not exist yet. If it gives null, the text is empty and FileName returns an empty
    // string for any copy.
    ARegistry->Add(QStringLiteral("R27"), [AOpcje = std::move(AOpcje)]() -> IPtr<IQDFileNamesOptions> {
        TQDOpcje* o = AOpcje();
        return IPtr<IQDFileNamesOptions>(new TQDFileNamesOptionsStrings(o ? o->WykazR2x()->PlikiGraficznePlain : QString()));
    });
}

// ---------------------------------------------------------------- carrier

bool TQDELPTransferOptions::ExportCorrectChars() { return FOptions->ExportCorrectChars; }
TELPImportDefaultCommodity TQDELPTransferOptions::ImportFindDefaultCommodity() { return FOptions->ImportCommodityDefault; }

TQDELPConnectionOptions::TQDELPConnectionOptions(TQDOptionsELPConnection* AOptions,
                                                 IPtr<IQDNetworkConnectionOptions> ANetwork,
                                                 IPtr<IELPCredentials> ACredentials)
    : FOptions(AOptions), FNetwork(std::move(ANetwork)), FCredentials(std::move(ACredentials))
{
}

QString TQDELPConnectionOptions::BehalfOfCountryCode() { return FOptions->BehalfOfCountryCode; }
QString TQDELPConnectionOptions::BehalfOfRegon() { return FOptions->BehalfOfRegon; }
int32_t TQDELPConnectionOptions::BehalfOfOrganizationalUnit() { return FOptions->BehalfOfOrganizationalUnit; }
QString TQDELPConnectionOptions::ServerAddress() { return FOptions->ServerAddress; }
// Negative values are raised to 0 before the cast; -1 would otherwise turn into 4294967295.
uint32_t TQDELPConnectionOptions::TimeOut() { return uint32_t(std::max(0, FOptions->ServerTimeOut)); }
TELPDomain TQDELPConnectionOptions::UserDomain() { return FOptions->Forwarder ? edLOC : edCLT; }

// ---------------------------------------------------------------- credential sources

QString TQDELPCredentialsOptions::UserLogin() { return FOptions->ServerUserName; }
QString TQDELPCredentialsOptions::UserPassword() { return FOptions->ServerPasswordPlain(); }

TQDELPCredentialsAsk::TQDELPCredentialsAsk(IPtr<IELPCredentials> AInner, IPtr<IQDPasswordCoder> ACoder,
                                           IPtr<IELPCredentialsReadProcess> AReadProcess)
    : FInner(std::move(AInner)), FCoder(std::move(ACoder)), FReadProcess(std::move(AReadProcess))
{
}

TQDELPCredentialsAsk::~TQDELPCredentialsAsk()
{
    Wipe(FData.UserPassword);
}

void TQDELPCredentialsAsk::Ask()
{
    // FData.UserLogin is emptied when handed out, so the login to propose next time is kept apart
    // in FLastLogin. That is set only after Execute returns, so an aborted dialog leaves the
    // earlier proposal in place.
    FData.UserLogin = FLastLogin.isEmpty() ? FInner->UserLogin() : FLastLogin;
    FReadProcess->Execute(FData);  // cancelling raises the silent abort
    FLastLogin = FData.UserLogin;
}

QString TQDELPCredentialsAsk::UserLogin()
{
    // An empty part means it was already taken or never asked for. UserLogin followed by
    // UserPassword shows one dialog, as the second call finds the password still waiting; two
    // UserLogin calls in a row ask twice.
    if (FData.UserLogin.isEmpty())
        Ask();
    const QString login = FData.UserLogin;
    FData.UserLogin.clear();
    return login;
}

QString TQDELPCredentialsAsk::UserPassword()
{
    if (FData.UserPassword.isEmpty())
        Ask();
    // Decoded before the wipe, which destroys the coded text. The caller receives plain text and
    // holds it from here on.
    const QString password = FCoder->Decode(FData.UserPassword);
    Wipe(FData.UserPassword);
    return password;
}

void TQDELPCredentialsAsk::UserPasswordClear()
{
    // The call is passed inwards first, then the password not yet collected here is dropped.
    // FLastLogin stays, so it can still be proposed.
    FInner->UserPasswordClear();
    Wipe(FData.UserPassword);
}

QDateTime QDClockUtc()
{
    return QDateTime::currentDateTimeUtc();
}

TELPCredentialsWithTime::~TELPCredentialsWithTime()
{
    Wipe(FUserPassword);
}

QString TELPCredentialsWithTime::UserPassword()
{
    return FUserPassword.isEmpty() ? QString() : FCoder->Decode(FUserPassword);
}

void TELPCredentialsWithTime::UserPasswordClear()
{
    FUserLogin.clear();
    Wipe(FUserPassword);
    // An invalid time makes HasData false, which is what forces TQDELPCredentialsTimeOut to ask
    // again.
    FDateTime = QDateTime();
}

void TELPCredentialsWithTime::SetUserPasword(const QString& AValue)
{
    // The old coded password is overwritten first, since assigning over it would merely release
    // its buffer.
    Wipe(FUserPassword);
    FUserPassword = FCoder->Encode(AValue);
}

TQDELPCredentialsTimeOut::TQDELPCredentialsTimeOut(IPtr<IELPCredentials> AAsk, int ATimeOutSeconds,
                                                   IPtr<IELPCredentialsWithTime> AStore, TQDClock AClock)
    : FAsk(std::move(AAsk)), FTimeOut(ATimeOutSeconds), FStore(std::move(AStore)), FClock(std::move(AClock))
{
}

void TQDELPCredentialsTimeOut::Refresh()
{
    // The period runs from the last asking and is not extended by use. Its end is included: with a
    // time-out of 300 and data stored at 12:00:00, a call at 12:05:00 is still answered from the
    // store and one at 12:05:01 asks. The time is taken before the dialog opens, so the time spent
    // in it counts too.
    const QDateTime now = FClock();
    if (FStore->HasData() && now <= FStore->GetDateTime().addSecs(FTimeOut))
        return;
    // Both parts are fetched before the store is touched, so an abort in the dialog leaves the
    // store unchanged. Taking them one after the other uses up a single answer of the asking
    // source.
    const QString login = FAsk->UserLogin();
    QString password = FAsk->UserPassword();
    FStore->SetUserLogin(login);
    FStore->SetUserPasword(password);
    Wipe(password);
    FStore->SetDateTime(now);
}

QString TQDELPCredentialsTimeOut::UserLogin()
{
    Refresh();
    return FStore->UserLogin();
}

QString TQDELPCredentialsTimeOut::UserPassword()
{
    Refresh();
    return FStore->UserPassword();
}

void TQDELPCredentialsTimeOut::UserPasswordClear()
{
    // Both places must be emptied: the asking source may hold a password not yet collected, and
    // the store holds the current one. Other chains over the same store will have to ask again as
    // well.
    FAsk->UserPasswordClear();
    FStore->UserPasswordClear();
}

IPtr<IELPCredentials> QDELPCredentialsChain(const TQDELPCredentialsSources& s)
{
    // a full hand-over is never combined with asking
    if (s.Params && s.Params->HasELPCredentials())
        return IPtr<IELPCredentials>(new TQDELPCredentialsCommandLineParams(s.Params));
    // Tested only after the full hand-over has returned, as that case does not need the options.
    if (!s.Options)
        throw Exception(QStringLiteral("Brak opcji połączenia z systemem ELP."));
    IPtr<IELPCredentials> source;
    if (s.Params && !s.Params->GetELPUserName().isEmpty())
        source = IPtr<IELPCredentials>(new TQDELPCredentialsCommandLineParams(s.Params));
    else
        source = IPtr<IELPCredentials>(new TQDELPCredentialsOptions(s.Options));
    // The kind and the time-out are fixed when the chain is built; a later change of either needs
    // a new chain. The login and password behind them are still read at call time.
    const TQDELPCredentialsKind kind = s.Options->CredentialsKind;
    if (kind != ckAskForPeriod && kind != ckAskEverytime)
        return source;
    // Each wrapper takes the source so far as its inner one, so the order of these steps sets the
    // nesting. A configured login with ckAskForPeriod ends as TQDELPCredentialsTimeOut around
    // TQDELPCredentialsAsk around TQDELPCredentialsOptions.
    source = IPtr<IELPCredentials>(new TQDELPCredentialsAsk(source, s.Coder(), s.ReadProcess()));
    if (kind == ckAskForPeriod)
        source = IPtr<IELPCredentials>(
            new TQDELPCredentialsTimeOut(source, s.Options->CredentialsTimeOut, s.Store(), s.Clock ? s.Clock : QDClockUtc));
    return source;
}

QString QDELPCredentialsChainText(IELPCredentials* AChain)
{
    QStringList names;
    // Only the two wrapping classes lead further inwards; any other source ends the walk. A new
    // wrapper class needs its own branch here, or the text stops at it. A null chain gives an
    // empty text.
    for (IELPCredentials* c = AChain; c;) {
        TObject* o = dynamic_cast<TObject*>(c);
        names << (o ? o->ClassName() : QStringLiteral("?"));
        if (auto* t = dynamic_cast<TQDELPCredentialsTimeOut*>(c))
            c = t->Inner();
        else if (auto* a = dynamic_cast<TQDELPCredentialsAsk*>(c))
            c = a->Inner();
        else
            c = nullptr;
    }
    return names.join(QStringLiteral(" > "));
}

// ---------------------------------------------------------------- configuration file names

void QDCheckDocumentFileName(const QString& AName)
{
    // Two dots are refused anywhere in the name, so "a..b" fails as well as "..\a".
    if (AName.contains(QLatin1Char('/')) || AName.contains(QLatin1Char('\\')) || AName.contains(QStringLiteral("..")))
        throw EArgumentException(QStringLiteral("Nieprawidłowa nazwa dokumentu: \"%1\"").arg(AName));
}

QString TQDConfigFileNames::MainFormBarsLayout()
{
    return InFolder(FPliki->GetFolderProfilAplikacji(), QDMainFormBarsLayoutFileName);
}

QString TQDDocumentViewConfigFileNames::FileNameRestore(const QString& ADocumentFileName)
{
    QDCheckDocumentFileName(ADocumentFileName);
    const QString user = InFolder(FPliki->GetFolderProfilUzytkownika(), ADocumentFileName);
    // The user's own file wins when it exists as a regular file. The application profile path is
    // returned without such a test, so the caller must be ready for a missing file.
    if (QFileInfo(user).isFile())
        return user;
    return InFolder(FPliki->GetFolderProfilAplikacji(), ADocumentFileName);
}

QString TQDDocumentViewConfigFileNames::FileNameSave(const QString& ADocumentFileName)
{
    QDCheckDocumentFileName(ADocumentFileName);
    // What an administrator saves goes to the folder FileNameRestore falls back to, so it reaches
    // users who have no file of their own.
    const QString folder =
        FParams->GetModeAdmin() ? FPliki->GetFolderProfilAplikacji() : FPliki->GetFolderProfilUzytkownika();
    return InFolder(folder, ADocumentFileName);
}

QString TQDDocumentDefaultDataFileNames::DefaultDataFileName(const QString& ADocumentId)
{
    // The id becomes part of a file name, so it is checked first: "R27" gives DefaultData_R27.sht
    // in the user's profile folder.
    QDCheckDocumentFileName(ADocumentId);
    return InFolder(FPliki->GetFolderProfilUzytkownika(), QStringLiteral("DefaultData_%1.sht").arg(ADocumentId));
}

IPtr<IQDELPTransferOptions> IQDELPTransferOptionsIntf()
{
    return ServiceLocator::GetService<IQDELPTransferOptions>();
}

IPtr<IQDPasswordCoder> IQDPasswordCoderIntf()
{
    return ServiceLocator::GetService<IQDPasswordCoder>();
}

IPtr<IQDConfigFileNames> IQDConfigFileNamesIntf()
{
    return ServiceLocator::GetService<IQDConfigFileNames>();
}
