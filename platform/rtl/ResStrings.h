#pragma once
// The run-time library's replaceable message texts. Each text has an id (the
// name of the resource string) and its English default; a program may put
// its own text in place at start (the print program puts Polish ones), and
// every raise of such a message reads the current text.

#include <QString>

// The current text of resId, or defaultText when none was put in place.
QString RtlResString(const QString& resId, const QString& defaultText);
// Puts text in place of resId for the rest of the process.
void RtlReplaceResString(const QString& resId, const QString& text);
// Drops every replacement (tests).
void RtlResetResStrings();

// Ids and English texts of the conversion messages raised by this library.
inline const char* const SInvalidIntegerId = "SInvalidInteger";
inline const char* const SInvalidInteger = "'%s' is not a valid integer value";
inline const char* const SInvalidFloatId = "SInvalidFloat";
inline const char* const SInvalidFloat = "'%s' is not a valid floating point value";
inline const char* const SInvalidDateId = "SInvalidDate";
inline const char* const SInvalidDate = "'%s' is not a valid date";
inline const char* const SInvalidDateTimeId = "SInvalidDateTime";
inline const char* const SInvalidDateTime = "'%s' is not a valid date and time";

// The current text of resId with its one "%s" filled with arg (the argument is
// data, never read as a format).
QString RtlResStringArg(const QString& resId, const QString& defaultText, const QString& arg);
