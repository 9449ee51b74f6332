#pragma once
// Credentials files: a JSON object (comments allowed) with the members
// "UserName", "PasswordPlain" and "PasswordEncoded". A password written in
// "PasswordPlain" by an administrator is encoded into "PasswordEncoded"
// (the password-with-key form of the message layer) on the first read, and
// the file is rewritten owner-only without it. The coding only obfuscates:
// the key comes from a text the program knows. Nothing here logs a password.

#include "platform/rtl/Exceptions.h"
#include <QString>
#include <cstdint>

HB_DECLARE_EXCEPTION(EUserCredentialsError, Exception)

// The coder key of a text: its UTF-8 bytes folded into 32 bits.
uint32_t CreateCoderKey(const QString& AText);

// Reads AFileName: the user name and the decoded password (ADefaultPassword
// when the file holds none). EUserCredentialsError when the file cannot be
// read or is no JSON object; the rewrite's error when it cannot be written.
void UserReadCredentials(const QString& AFileName, uint32_t AKey, const QString& ADefaultPassword,
                         QString& APassword, QString& AUserName);
