#pragma once
// String, file-name and number helpers with the original's semantics.
// Positions are 1-based as in the original (Pos1/Copy1 say so in their names).

#include <QString>
#include <cstdint>
#include <limits>

// Position (1-based) of `sub` in `s`, searching from `offset` (1-based); 0 when
// not found or when `sub` is empty.
int Pos1(const QString& sub, const QString& s, int offset = 1);
// `count` characters from position `index` (1-based). An index below 1 starts
// at the first character (the count is not shortened); a count past the end
// stops at the end; a negative count gives "".
QString Copy1(const QString& s, int index, int count = std::numeric_limits<int>::max());

// Case-insensitive comparisons by Unicode case folding (names and ids).
bool SameText(const QString& a, const QString& b);
// <0, 0, >0 like the original's CompareText, folding case.
int CompareText(const QString& a, const QString& b);

// 'a'..'z' / 'A'..'Z' only, other characters unchanged (as the original).
QString UpperCase(const QString& s);
QString LowerCase(const QString& s);
// Every letter (Unicode).
QString AnsiUpperCase(const QString& s);
QString AnsiLowerCase(const QString& s);

// Remove characters <= ' ' (controls included) from the ends.
QString Trim(const QString& s);
QString TrimLeft(const QString& s);
QString TrimRight(const QString& s);

enum TReplaceFlag : unsigned { rfReplaceAll = 1, rfIgnoreCase = 2 };
using TReplaceFlags = unsigned;
// Replaces the first (or every, with rfReplaceAll) occurrence, left to right,
// never rescanning replaced text. An empty `oldPattern` changes nothing.
QString StringReplace(const QString& s, const QString& oldPattern, const QString& newPattern, TReplaceFlags flags);

// 'text' with the quote doubled inside.
QString QuotedStr(const QString& s, QChar quote = u'\'');
// The text between the quotes with doubled quotes undone; `s` unchanged when
// it is not quoted (or its closing quote is missing).
QString AnsiDequotedStr(const QString& s, QChar quote);

// File names: both '/' and '\\' separate folders, because stored settings keep
// Windows paths.
bool IsPathDelimiter(QChar c);
// Appends the delimiter the path already uses ('\\' for a Windows path, else '/').
QString IncludeTrailingPathDelimiter(const QString& path);
QString ExtractFileName(const QString& path);
// The folder with its trailing delimiter ("" when there is none).
QString ExtractFilePath(const QString& path);
// ".ext" with the dot, "" when the name has none.
QString ExtractFileExt(const QString& path);
QString ChangeFileExt(const QString& path, const QString& ext);

// Halves to even (Round(2.5) = 2); Trunc toward zero; Frac keeps the sign.
// Round and Trunc raise EInvalidOp "Invalid floating point operation" when the
// value does not fit an Int64 or is not finite.
int64_t Round(double value);
int64_t Trunc(double value);
double Frac(double value);
