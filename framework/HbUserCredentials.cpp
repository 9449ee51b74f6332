/*
 * Turns a credentials file into a user name and a plain password, and replaces a plain password
 * found in the file by its coded form on the way. The key from CreateCoderKey must be the same on
 * each later read, because the stored form is decoded with it.
 */
#include "framework/HbUserCredentials.h"

#include "framework/HbSynCommons.h"
#include "framework/MsgLayer.h"

#include <QFile>
#include <nlohmann/json.hpp>

uint32_t CreateCoderKey(const QString& AText)
{
    return PasswordKeyCoder(AText.toUtf8());
}

void UserReadCredentials(const QString& AFileName, uint32_t AKey, const QString& ADefaultPassword,
                         QString& APassword, QString& AUserName)
{
    APassword.clear();
    // Emptied before the file is opened, so an open or parse error leaves no stale values with the
    // caller.
    AUserName.clear();
    QFile f(AFileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EUserCredentialsError(QStringLiteral("Nie można odczytać pliku %1.").arg(AFileName));
    // A credentials file is a few lines: a larger one is no such file.
    const QByteArray bytes = f.read(1 << 16);
    nlohmann::json j = nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false, true);
    if (j.is_discarded() || !j.is_object())
        throw EUserCredentialsError(
            QStringLiteral("Plik %1 nie zawiera poprawnych danych logowania.").arg(AFileName));
    auto text = [&j](const char* name) {
        const auto it = j.find(name);
        return it != j.end() && it->is_string() ? QByteArray::fromStdString(it->get<std::string>()) : QByteArray();
    };
    AUserName = QString::fromUtf8(text("UserName"));
    QByteArray plain = text("PasswordPlain");
    if (!plain.isEmpty()) {
        j["PasswordEncoded"] = ComputePassword(plain, AKey).toStdString();
        // Blanked, not removed: the next read finds it empty and skips the rewrite. The coded text
        // already stands in j, so the lines below decode it exactly as on later reads.
        j["PasswordPlain"] = "";
        SaveSecretFile(AFileName, QByteArray::fromStdString(j.dump(2)) + '\n');
        plain.fill('\0');
    }
    const QByteArray encoded = text("PasswordEncoded");
    APassword = encoded.isEmpty() ? ADefaultPassword : QString::fromUtf8(ComputePlainPassword(encoded, AKey));
}
