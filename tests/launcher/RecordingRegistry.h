/*
 * Keeps registry values in nested maps and logs each write, so a test can check both the order of
 * writes and what is stored at the end. OpenKey selects the key under which the value methods then
 * read and write. Lookups ignore case, while the log keeps the spelling the caller used.
 */
#pragma once
// A registry in memory that records every value written, as "key|name=value".
#include "platform/os/Registry.h"
#include <QMap>
#include <QStringList>
#include <variant>

class TRecordingRegistry : public THbRegistry {
public:
    using TValue = std::variant<QString, int32_t>;
    QMap<QString, QMap<QString, TValue>> Keys;  // names lower-cased
    QStringList Writes;
    bool FailOnClose = false;

    void Put(const QString& key, const QString& name, const TValue& value) { Keys[key.toLower()][name.toLower()] = value; }
    std::optional<TValue> Get(const QString& key, const QString& name) const
    {
        auto k = Keys.find(key.toLower());
        if (k == Keys.end() || !k->contains(name.toLower()))
            return std::nullopt;
        return k->value(name.toLower());
    }

    bool KeyExists(const QString& AKey) override { return Keys.contains(AKey.toLower()); }
    bool OpenKey(const QString& AKey, bool ACanCreate) override
    {
        if (!KeyExists(AKey) && !ACanCreate)
            return false;
        // The bare subscript inserts an empty entry for a missing key, so KeyExists is true from
        // here on even if no value follows.
        Keys[AKey.toLower()];
        FKey = AKey;
        return true;
    }
    void CloseKey() override
    {
        // Throws before FKey is cleared, so the key stays selected. With no key open the flag has
        // no effect.
        if (FailOnClose && !FKey.isEmpty())
            throw ERegistryException(QStringLiteral("Failed to set data for '%1'").arg(FKey));
        FKey.clear();
    }
    bool ValueExists(const QString& AName) override { return Get(FKey, AName).has_value(); }
    bool ReadString(const QString& AName, QString& AValue) override
    {
        auto v = Get(FKey, AName);
        if (!v || !std::holds_alternative<QString>(*v))
            return false;
        AValue = std::get<QString>(*v);
        return true;
    }
    void WriteString(const QString& AName, const QString& AValue) override
    {
        Put(FKey, AName, AValue);
        Writes << QStringLiteral("%1|%2=%3").arg(FKey, AName, AValue);
    }
    void WriteInteger(const QString& AName, int32_t AValue) override
    {
        Put(FKey, AName, AValue);
        // Logged in hexadecimal without padding: 400 becomes 0x190.
        Writes << QStringLiteral("%1|%2=0x%3").arg(FKey, AName).arg(AValue, 0, 16);
    }

private:
    QString FKey;
};
