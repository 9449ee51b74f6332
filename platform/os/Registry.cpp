/*
 * Stores registry-style keys as sections of one ini file. OpenKey loads the whole file into a
 * TMemIniFile, the value methods work on that copy in the section FCurrentKey, and CloseKey writes
 * it back if it changed. A set FIni is what counts as an open key, and CheckOpen raises without
 * one. Quotes mark strings and a tag marks integers, so the stored text alone tells the kind.
 */
#include "platform/os/Registry.h"

#include "platform/os/KnownFolders.h"
#include "platform/rtl/Variant.h"
#include <QDir>
#include <QFileInfo>

namespace {

const QString DwordTag = QStringLiteral("dword:");

bool IsQuoted(const QString& v)
{
    // The size test keeps a lone quote from serving as both ends.
    return v.size() >= 2 && v.front() == u'"' && v.back() == u'"';
}

} // namespace

QString UserRegistryFileName()
{
    return SpecialFolderPath(THbSpecialFolder::AppData) + QStringLiteral("/Velmora/registry.ini");
}

THbIniRegistry::THbIniRegistry(const QString& AFileName) : FFileName(AFileName) {}

THbIniRegistry::~THbIniRegistry() = default;

bool THbIniRegistry::KeyExists(const QString& AKey)
{
    // A key just created has no section in the file yet, but counts while it is open.
    if (FIni && !FCurrentKey.isEmpty() && FCurrentKey.compare(AKey, Qt::CaseInsensitive) == 0)
        return true;
    return TMemIniFile(FFileName).SectionExists(AKey);
}

bool THbIniRegistry::OpenKey(const QString& AKey, bool ACanCreate)
{
    // Saves the former key's changes first, so the copy loaded below includes them.
    CloseKey();
    if (AKey.trimmed().isEmpty())
        throw ERegistryException(QStringLiteral("Invalid registry key name '%s'"), {AKey});
    auto ini = std::make_unique<TMemIniFile>(FFileName);
    const bool exists = ini->SectionExists(AKey);
    if (!exists && !ACanCreate)
        return false;
    FIni = std::move(ini);
    FCurrentKey = AKey;
    return true;
}

void THbIniRegistry::CloseKey()
{
    if (!FIni)
        return;
    // The members are emptied before writing, so the key counts as closed even when the write
    // raises.
    std::unique_ptr<TMemIniFile> ini = std::move(FIni);
    const QString key = std::exchange(FCurrentKey, QString());
    if (!ini->Modified())
        return;
    try {
        QDir().mkpath(QFileInfo(FFileName).absolutePath());
        ini->UpdateFile();
    } catch (const Exception& e) {
        throw ERegistryException(QStringLiteral("Failed to set data for '%s': %s"), {key, e.Message()});
    }
}

void THbIniRegistry::CheckOpen() const
{
    if (!FIni)
        throw ERegistryException(QStringLiteral("No registry key is open"));
}

bool THbIniRegistry::ValueExists(const QString& AName)
{
    CheckOpen();
    return FIni->ValueExists(FCurrentKey, AName);
}

bool THbIniRegistry::ReadString(const QString& AName, QString& AValue)
{
    CheckOpen();
    const QString v = FIni->ReadString(FCurrentKey, AName, QString());
    if (!IsQuoted(v))
        return false;
    AValue = v.mid(1, v.size() - 2);
    return true;
}

bool THbIniRegistry::ReadInteger(const QString& AName, int32_t& AValue)
{
    CheckOpen();
    const QString v = FIni->ReadString(FCurrentKey, AName, QString());
    if (!v.startsWith(DwordTag, Qt::CaseInsensitive))
        return false;
    bool ok = false;
    // Read as unsigned to take all 32 bits: dword:ffffffff gives -1.
    const uint32_t n = v.mid(DwordTag.size()).toUInt(&ok, 16);
    if (ok)
        AValue = int32_t(n);
    return ok;
}

void THbIniRegistry::WriteString(const QString& AName, const QString& AValue)
{
    CheckOpen();
    FIni->WriteString(FCurrentKey, AName, u'"' + AValue + u'"');
}

void THbIniRegistry::WriteInteger(const QString& AName, int32_t AValue)
{
    CheckOpen();
    FIni->WriteString(FCurrentKey, AName,
                      DwordTag + QStringLiteral("%1").arg(uint32_t(AValue), 8, 16, QLatin1Char('0')));
}
