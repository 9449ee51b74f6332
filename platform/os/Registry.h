#pragma once
// The registry stand-in: the current user's keys ("Console\Carvantis") with
// string and 32-bit integer values, used the way the original uses its
// registry (open a key, read and write values, close it). Key and value names
// compare without regard to case.
//
// THbRegistry is the store programs code against (tests give a recording
// one); THbIniRegistry keeps the keys in an ini-format file, by default
// UserRegistryFileName(): one section per key, a string as name="text" and an
// integer as name=dword:0012abcd, as .reg files write them. Changes of an open
// key reach the file when the key is closed (atomically, through a rename);
// a key that was created and closed without a value is not kept.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include <QString>
#include <cstdint>
#include <memory>

HB_DECLARE_EXCEPTION(ERegistryException, Exception)

class THbRegistry {
public:
    virtual ~THbRegistry() = default;
    virtual bool KeyExists(const QString& AKey) = 0;
    // Makes AKey the current key; false when it is missing and ACanCreate is
    // off. Closes the key open before.
    virtual bool OpenKey(const QString& AKey, bool ACanCreate) = 0;
    // Writes the changes of the current key; raises ERegistryException when
    // they cannot be written.
    virtual void CloseKey() = 0;
    // Values of the current key. ReadString is false for a missing value and
    // for a value that is no string.
    virtual bool ValueExists(const QString& AName) = 0;
    virtual bool ReadString(const QString& AName, QString& AValue) = 0;
    virtual void WriteString(const QString& AName, const QString& AValue) = 0;
    virtual void WriteInteger(const QString& AName, int32_t AValue) = 0;
};

// "<roaming app data>/Velmora/registry.ini".
QString UserRegistryFileName();

class THbIniRegistry : public THbRegistry {
public:
    explicit THbIniRegistry(const QString& AFileName = UserRegistryFileName());
    ~THbIniRegistry() override;
    bool KeyExists(const QString& AKey) override;
    bool OpenKey(const QString& AKey, bool ACanCreate) override;
    void CloseKey() override;
    bool ValueExists(const QString& AName) override;
    bool ReadString(const QString& AName, QString& AValue) override;
    void WriteString(const QString& AName, const QString& AValue) override;
    void WriteInteger(const QString& AName, int32_t AValue) override;

    // Integer values read back (tests, tools); false when missing or no integer.
    bool ReadInteger(const QString& AName, int32_t& AValue);

private:
    void CheckOpen() const;
    QString FFileName;
    std::unique_ptr<TMemIniFile> FIni;  // the file as read when the key was opened
    QString FCurrentKey;
};
