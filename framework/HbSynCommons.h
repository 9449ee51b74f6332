#pragma once
// Small UTF-8 helpers over the message layer.

#include "framework/MsgLayer.h"
#include <initializer_list>

// The pattern converted to UTF-8 and formatted with the layer's "%" formatter
// (each "%" takes the next argument).
RawUTF8 FormatUTF8(const QString& format, std::initializer_list<Variant> args);
RawUTF8 FormatUTF8(const QString& format, const QList<Variant>& args);

// Extends `text` with `padChar` to `length` bytes when it is shorter; any
// other text comes back unchanged.
RawUTF8 PadUTF8Right(const RawUTF8& text, int length, char padChar = ' ');

QString UTF8ToStr(const RawUTF8& text);

// Folds the bytes of `text` into one 32-bit word: byte i shifted left by
// 8 * (i mod 4) bits, combined by exclusive or. The key of the password-with-
// key form of credentials (see ComputePassword): it only obfuscates. Never
// log the key or the text it codes.
uint32_t PasswordKeyCoder(const RawUTF8& text);
