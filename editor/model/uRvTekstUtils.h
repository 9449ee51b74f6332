#pragma once
// Text and number routines of the older editor code: masks of allowed
// characters, fixed-width numbers, digit extraction, blank cleaning, line
// cutting and the two foreign-language character tests. Positions count
// from 1.

#include <QByteArray>
#include <QString>

// False when the text is shorter than the mask; otherwise each of the first
// mask-length characters must pass its mask character: "0" a digit or the
// thousands separator, "9" a digit, blank, thousands separator or NUL, "?"
// anything but NUL; any other mask character accepts nothing.
bool CheckMask(const QString& mask, const QString& text);
// With thousands separators, blank-padded to the width; the plain digits
// when that is too long; cut to the width.
QString FormatLong(int width, int64_t number);
// "%w.df" with a comma for the point when d > 0; too long a result becomes
// "?" and w - 1 of its characters.
QString FormatL(int width, int decimals, double number);
// The text read as a number (0 when it is none), then FormatL.
QString FormatLS(const QString& text, int width, int decimals);
// Leading blanks dropped, commas read as points: a whole 32-bit number.
bool IsNumber(const QString& text);
// Only digits, blanks, commas, points and NULs, at least one digit.
bool TylkoLiczba(const QString& text);
// The digits among count characters from start, at most maximum of them.
QString OdczytajLiczbeZLancucha(const QString& text, int start, int count, int maximum);
// NULs become blanks, runs of blanks one blank, one leading and one
// trailing blank go.
QString UsunZbedneSpacje(const QString& text);
// Where a line of at most width characters ends: the length when the text
// fits, else the last blank at or before the width, else the width.
int WydzielLinieTekstu(const QString& text, int width);

// The foreign-language character tables (ten, indexed by table) are empty
// in this system, so the tests answer false.
bool IsLang1(char c, int table);
bool IsLang2(char c, int table);
bool HasLang1(const QByteArray& text, int table);
bool HasLang2(const QByteArray& text, int table);

#include "editor/model/uRvProgress.h"

// The progress view of the service locator with its caption and text,
// shown. The owner has no part here: the view belongs to the desktop.
IPtr<IProgressView> CreateProgressView(const QString& caption, const QString& text, void* owner = nullptr);
