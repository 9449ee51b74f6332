/*
 * Holds the password scrambler, the recent-files list and the registration of the shared services.
 * Encoding turns text to ANSI bytes, scrambles them with the coder's seed and writes Base64;
 * decoding goes the opposite way. The recent-files list trims itself after growing and then runs
 * the subscribed processes, so they see the final list.
 */
#include "printprog/shell/uQDUtils.h"
#include "platform/di/Container.h"
#include "platform/rtl/AnsiCodePage.h"
#include "framework/MsgLayer.h"
#include "platform/os/HbShellJumpList.h"
#include <QRegularExpression>
#include <atomic>
#include <cstring>

// ---------------------------------------------------------------- passwords

namespace {
std::atomic<uint32_t> gPasswordSeed{BuiltInPasswordSeed};
} // namespace

uint32_t DefaultPasswordSeed() { return gPasswordSeed.load(); }
void SetDefaultPasswordSeed(uint32_t seed) { gPasswordSeed = seed; }

void PasswordEncode(QByteArray& bytes, uint32_t seed)
{
    QByteArray scrambled = KeyStreamXor(bytes, seed);
    explicit_bzero(bytes.data(), size_t(bytes.size()));
    bytes = scrambled;
    explicit_bzero(scrambled.data(), size_t(scrambled.size()));
}

QString TQDPasswordCoder::Encode(const QString& AValue)
{
    QByteArray bytes = StringToAnsi(AValue);
    PasswordEncode(bytes, FSeed);
    // Base64 is plain ASCII, so Latin-1 loses nothing.
    const QString result = QString::fromLatin1(bytes.toBase64());
    explicit_bzero(bytes.data(), size_t(bytes.size()));
    return result;
}

QString TQDPasswordCoder::Decode(const QString& AValue)
{
    const auto decoded = QByteArray::fromBase64Encoding(AValue.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || AValue.contains(QRegularExpression(QStringLiteral("[^A-Za-z0-9+/=]"))))
        return QString();
    QByteArray bytes = *decoded;
    PasswordEncode(bytes, FSeed);
    const QString result = AnsiToString(bytes);
    explicit_bzero(bytes.data(), size_t(bytes.size()));
    return result;
}

// ---------------------------------------------------------------- recent files

THbLastFilesNames::THbLastFilesNames(const QString& AJumpListId, int AMaxCount)
    : FMaxCount(AMaxCount), FChangedProcesses(new THbAsceticProcessGroup)
{
    SetJumpListId(AJumpListId);
}

THbLastFilesNames::~THbLastFilesNames() = default;

void THbLastFilesNames::SetJumpListId(const QString& AValue)
{
    // An unchanged id needs no work if its list exists or if the id is empty, which means no list.
    if (AValue == FJumpListId && (FJumpList || AValue.isEmpty()))
        return;
    FJumpListId = AValue;
    FJumpList.reset();
    if (!AValue.isEmpty()) {
        FJumpList = std::make_unique<TJumpList>();
        FJumpList->SetApplicationId(AValue);
        FJumpList->ShowRecentCategory = true;
        FJumpList->ShowFrequentCategory = true;
    }
}

bool THbLastFilesNames::Trim()
{
    bool removed = false;
    // A negative maximum counts as 0 and empties the list; at 20, a 21st name pushes out the last
    // one.
    while (FFiles.size() > std::max(0, FMaxCount)) {
        FFiles.removeLast();
        removed = true;
    }
    return removed;
}

void THbLastFilesNames::Changed()
{
    FChangedProcesses->Execute();
}

void THbLastFilesNames::SetMaxCount(int AValue)
{
    if (AValue == FMaxCount)
        return;
    FMaxCount = AValue;
    if (Trim())
        Changed();
}

void THbLastFilesNames::AddLastFile(const QString& AFileName)
{
    // With A, B, C held, adding "b" gives b, A, C: the old entry goes and the new spelling is
    // kept. A name already in front stays as it was spelled, but the processes still run.
    int found = -1;
    for (int i = 0; i < FFiles.size(); ++i)
        if (FFiles[i].compare(AFileName, Qt::CaseInsensitive) == 0) {
            found = i;
            break;
        }
    if (found != 0) {
        if (found > 0)
            FFiles.removeAt(found);
        FFiles.prepend(AFileName);
    }
    Trim();
    Changed();
    if (FJumpList) {
        FJumpList->AddToRecentCategory(AFileName);
        FJumpList->Apply();
    }
}

void THbLastFilesNames::AddChangedProcess(const IPtr<IHbAsceticProcess>& AProcess)
{
    FChangedProcesses->Add(AProcess);
}

void THbLastFilesNames::SetFileList(const QStringList& AValues)
{
    // The names go behind those already held, so Trim drops from their end first.
    FFiles << AValues;
    Trim();
    Changed();
}

void RegisterQDUtilsTypes()
{
    // The one shared coder took its seed when it was made; a seed set later does not reach it.
    GlobalContainer().RegisterType<IQDPasswordCoder, TQDPasswordCoder>().AsSingleton();
    GlobalContainer().RegisterType<IHbCheckSum32, THbCheckSumCRC32>().AsSingleton();
    GlobalContainer()
        .RegisterFactory<IHbLastFilesNames>(
            [] { return IPtr<IHbLastFilesNames>(new THbLastFilesNames(QStringLiteral("Velmora.Carvantis"), 20)); })
        .AsSingleton();
}
