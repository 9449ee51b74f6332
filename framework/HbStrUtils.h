#pragma once
// The framework's string routines: character-set filters, word handling,
// joining, number-text clean-up, GUID hex texts, the mask filler FormatText,
// code strings ("#65" or "$41" for any character), the language-resources
// dictionary, string-conversion groups, and the division of free text into
// the fixed lines of printed forms.
//
// Positions are 1-based. A character-set argument is a text whose characters
// form the set.

#include "framework/HbExcept.h"
#include "framework/HbGenerics.Utils.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "platform/rtti/Interfaces.h"
#include "platform/rtti/Rtti.h"
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// ---------------------------------------------------------------- interfaces

struct IHbStringConversion : virtual IInterface {
    HB_INTERFACE_NAMED(IHbStringConversion)
    virtual QString Execute(const QString& AText) = 0;
};

struct IHbLanguageResourcesDictionary : virtual IInterface {
    HB_INTERFACE_NAMED(IHbLanguageResourcesDictionary)
    virtual QString Find(const QString& AKey, const QString& ADefault = QString()) = 0;
    virtual QString GetItems(const QString& AKey) = 0;
    virtual void LoadFromFile(const QString& AFileName) = 0;
    virtual void SetItems(const QString& AKey, const QString& AValue) = 0;
};

// ---------------------------------------------------------------- code strings

// Every character as "$" + upper-case hex (AHex) or "#" + decimal code.
QString StringToCodeStr(const QString& AText, bool AHex);
// Plain text with embedded codes; "##", "$$", "#$", "$#" stand for the first
// marker. Raises HbConvertError on a bad code.
QString StringWithCodeStrToString(const QString& AText);
// A text of codes only, each naming one byte (0-255).
QByteArray CodeStrToRawString(const QString& AText);

// ---------------------------------------------------------------- mask filler

// Every "#" of AMask takes the next character of AValue, other characters are
// copied; the walk stops at a "#" with no value character left; the rest of
// the value is appended; trailing white space is removed.
QString FormatText(const QString& AValue, const QString& AMask);
QString FormatText(QStringView AValue, const QString& AMask);

// ---------------------------------------------------------------- character sets

QString StrRange(int AFrom, int ATo);
const QString& StrRange09();
const QString& StrRangeBigAZ();
const QString& StrRangeSmallAZ();
bool CharIsCipher(QChar C);
int StrCipherCount(const QString& S);
int StrCharsCount(const QString& S, const QString& AChars);
QString StrKeepChars(const QString& S, const QString& AChars);
QString StrRemoveChars(const QString& S, const QString& AChars);
QString StrReplaceChars(const QString& S, const QString& AChars, QChar ANewChar);
bool StrContainsChars(const QString& S, const QString& AChars);
// Removes AOpen ... AClose parts (AClose = #0 means AOpen), putting
// AReplacement in their place. A replacement that contains AOpen would be
// found again for ever: such a call raises EArgumentException.
QString StrRemoveCharsLimited(const QString& S, QChar AOpen, QChar AClose, const QString& AReplacement);
QString TrimCharsRight(const QString& S, const QString& AChars);
QString TrimCharsLeft(const QString& S, const QString& AChars);
QString TrimCharsLeft(const QString& S, const QString& AChars, int& ARemoved);
QString TrimChars(const QString& S, const QString& AChars);
bool TrimIsEmpty(const QString& S);
bool TrimIsNonEmpty(const QString& S);

// ---------------------------------------------------------------- numbers

bool ValidInt(const QString& S);
bool ValidInt64(const QString& S);
// Decimal, or hexadecimal after "$"; HbConvertError "'%s' is not a valid integer value".
int HbStrToInt(const QString& S);
// The first run of decimal digits as an integer; False with -1 when none.
bool StrFindInt(const QString& S, int& AValue);
QString StripNumberThousandSep(const QString& S, const TFormatSettings& AFormatSettings,
                               const QString& AExtraSeparators = QString());
QString StripNumberThousandSep(const QString& S, const QString& AExtraSeparators = QString());

// ---------------------------------------------------------------- cutting, joining

QString StrCutOrPadRight(const QString& S, int ACount, QChar APadChar = u' ');
QString StrEquateToRight(const QString& S, int ALength, QChar APadChar = u' ');
QString StrGroupRight(const QString& S, const QString& ASeparator, int AGroupSize);
void StrExchange(QString& A, QString& B);
bool StrFindPos(const QString& ASub, const QString& S, int& APos, int AOffset = 1);
int FindTextPos(const QStringList& AArray, const QString& AText);
QString ArrayToStringSeparated(const QStringList& AArray, const QString& ASeparator);
QString StrJoin(const QString& A, const QString& ASeparator, const QString& B);
QString StrJoin(const QString& ASeparator, const QStringList& AArray);
QString MinLines(const QString& S, int AMinCount, bool AKeepLastBreak);
QString RemoveEmptyLines(const QString& S, const QString& ABlankChars = QStringLiteral(" \t"));
QString InitCapsWords(const QString& S, const QString& ASeparators = QStringLiteral(" "));
QString UpperCaseFirstLetters(const QString& S, int ACount = 1);
bool StrIsEmailAddress(const QString& S);
QString GUIDToHex(const TGUID& AGUID);
// Raises EConvertError on a character that is not a hexadecimal digit.
TGUID HexToGUID(const QString& AHex);

int CompMaxLineLength(const QString& S, int AMaxLength, const QString& ABreakChars, bool AHardBreak);
int CompMinLinesCount(const QString& S, int AMaxLength, const QString& ABreakChars, bool AHardBreak);

enum THbStrReplaceFlag { srfIgnoreCase, srfReplaceAll, srfRepeat };
using THbStrReplaceFlags = TSet<THbStrReplaceFlag>;
// With srfRepeat the replacement runs again while S contains AOld; a
// replacement that contains AOld would never end and raises EArgumentException.
QString HbStrReplace(const QString& S, const QString& AOld, const QString& ANew, THbStrReplaceFlags AFlags);

// ---------------------------------------------------------------- words

int WordCount(const QString& S, const QString& ADelimiters, bool AMultiple = true);
int WordPosition(int N, const QString& S, const QString& ADelimiters, bool AMultiple = true);
QString ExtractWord(int N, const QString& S, const QString& ADelimiters, bool AMultiple = true);
// Bit 0 of AFlags: runs of delimiters count as one; bit 1: case-sensitive.
int FindWord(const QString& AWord, const QString& S, const QString& ADelimiters, int AFlags = 1);
int FindNextWordStartPos(int APos, const QString& S, const QString& ADelimiters);
int FindPriorWordStartPos(int APos, const QString& S, const QString& ADelimiters);

// ---------------------------------------------------------------- dictionary, conversions

class TStream;

class THbLanguageResourcesDictionary : public TInterfacedObject, public IHbLanguageResourcesDictionary {
    HB_CLASS(THbLanguageResourcesDictionary, TInterfacedObject)
public:
    QString Find(const QString& AKey, const QString& ADefault = QString()) override;
    QString GetItems(const QString& AKey) override;
    void SetItems(const QString& AKey, const QString& AValue) override;
    // Lines "key=value" with the value in code-string notation; the
    // encoding follows the byte-order mark, the ANSI code page without one.
    void LoadFromFile(const QString& AFileName) override;
    void LoadFromStream(TStream& AStream);
    void LoadFromBytes(const QByteArray& AData);
    int Count() const { return int(FDictionary.size()); }

private:
    QHash<QString, QString> FDictionary;
};

// Passes a text through its conversions in order.
class THbStringConversionGroup : public THbGroupBase<IPtr<IHbStringConversion>>, public virtual IHbStringConversion {
    HB_CLASS(THbStringConversionGroup, TInterfacedObject)
public:
    THbStringConversionGroup() = default;
    explicit THbStringConversionGroup(const QList<IPtr<IHbStringConversion>>& AItems) { AddItems(AItems); }
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    QString Execute(const QString& AText) override;
};

// ---------------------------------------------------------------- text division

// Hard cut of every line at AMaxLength (lines joined by CR LF). AMaxLines
// limits how many lines are examined (0: all). AMaxLength 0 means no limit.
QString TextDivide(const QString& AText, int AMaxLength, uint16_t AMaxLines = 0);

// Division into lines of about equal length, breaking at white characters
// and after separators within a margin.
class THbTextDivide : public TObject {
    HB_CLASS(THbTextDivide, TObject)
public:
    static void DivideStringsSetDefault(const QStringList& ASeparators);
    static void DivideWhiteStringsSetDefault(const QList<QChar>& ASeparators);
    static QStringList DivideStringsDefault();
    static QList<QChar> DivideWhiteStringsDefault();

    static QStringList DivideAproxToArray(const QString& AText, int ALineLength, int ACharsBalance = 0,
                                          int AMargin = 0, int ADivideLineCount = 0);
    static QStringList DivideAproxToArray(const QString& AText, int ALineLength, const QStringList& ASeparators,
                                          int ACharsBalance = 0, int AMargin = 0, int ADivideLineCount = 0);
    static QString DivideAprox(const QString& AText, int ALineLength, int ACharsBalance = 0, int AMargin = 0,
                               int ADivideLineCount = 0);
    static QString DivideAprox(const QString& AText, int ALineLength, const QStringList& ASeparators,
                               int ACharsBalance = 0, int AMargin = 0, int ADivideLineCount = 0);
};

enum THbRestOfTextSizeExceedsAction { seaException, seaTrim };
enum THbFormatTextFlag { ftfClearCRLF, ftfMaxCountDefined };
using THbFormatTextFlags = TSet<THbFormatTextFlag>;

struct IHbTextFormater : virtual IInterface {
    HB_INTERFACE_NAMED(IHbTextFormater)
    virtual QString FormatText(const QString& AText) = 0;
    virtual QString FormatText(const QString& AText, int AMaxLength) = 0;
    virtual QString FormatText(const QStringList& AText) = 0;
    virtual QStringList FormatTextToArray(const QString& AText) = 0;
    virtual QString FormatText(const QString& AText, int AMaxLength, bool AMaxCountDefined) = 0;
    virtual QStringList FormatTextToArray(const QString& AText, int AMaxLength, bool AMaxCountDefined) = 0;
    virtual int LineLength(const QString& AText, int AMaxLength) = 0;
    virtual int LinesCount(const QString& AText, bool AWithRestOfText, int AMaxLength = -1) = 0;
    virtual QString RestOfText() = 0;
};

// Word wrapping into lines of their own maximum lengths, with an optional
// line limit, the rest of the text kept, and a suffix that closes the last
// line when the text does not fit.
class THbTextFormater : public TInterfacedObject, public IHbTextFormater {
    HB_CLASS(THbTextFormater, TInterfacedObject)
public:
    THbTextFormater();

    QString FormatText(const QString& AText) override;
    QString FormatText(const QString& AText, int AMaxLength) override;
    QString FormatText(const QStringList& AText) override;
    QStringList FormatTextToArray(const QString& AText) override;
    QString FormatText(const QString& AText, int AMaxLength, bool AMaxCountDefined) override;
    QStringList FormatTextToArray(const QString& AText, int AMaxLength, bool AMaxCountDefined) override;
    QString FormatText(const QString& AText, int AMaxLength, THbFormatTextFlags AFlags);
    // The lines of a string list, joined with CR LF.
    QString FormatText(const TStrings& AText) { return FormatText(AText.ToStringList()); }
    int LineLength(const QString& AText, int AMaxLength) override;
    int LinesCount(const QString& AText, bool AWithRestOfText, int AMaxLength = -1) override;
    QString RestOfText() override;
    bool HasRestOfText() const { return !FProcessText.isEmpty(); }
    void ClearRestOfText() { FProcessText.clear(); }

    void SetMaxLengths(const QList<int>& AValues, bool AMaxCoundDefined);
    void SetMaxLengths(int AMaxLength, int ACount);

    // properties
    const QString& CharsDivideAfter() const { return FCharsDivideAfter; }
    void SetCharsDivideAfter(const QString& v) { FCharsDivideAfter = v; }
    const QString& CharsDivideAndDelete() const { return FCharsDivideAndDelete; }
    void SetCharsDivideAndDelete(const QString& v) { FCharsDivideAndDelete = v; }
    bool ClearCrLf() const { return FClearCrLf; }
    void SetClearCrLf(bool v) { FClearCrLf = v; }
    bool ClearEmptyLastLines() const { return FClearEmptyLastLines; }
    void SetClearEmptyLastLines(bool v) { FClearEmptyLastLines = v; }
    bool MaxCountDefined() const { return FMaxCountDefined; }
    void SetMaxCountDefined(bool v) { FMaxCountDefined = v; }
    // Reads the first length (-1 when none).
    int MaxLength() const { return FMaxLengths.isEmpty() ? -1 : FMaxLengths.first(); }
    void SetMaxLength(int v);
    const QList<int>& MaxLengths() const { return FMaxLengths; }
    void SetMaxLengths(const QList<int>& v) { FMaxLengths = v; }
    THbRestOfTextSizeExceedsAction RestOfTextSizeExceedsAction() const { return FRestOfTextSizeExceedsAction; }
    void SetRestOfTextSizeExceedsAction(THbRestOfTextSizeExceedsAction v) { FRestOfTextSizeExceedsAction = v; }
    const QString& RestOfTextSuffix() const { return FRestOfTextSuffix; }
    void SetRestOfTextSuffix(const QString& v) { FRestOfTextSuffix = v; }
    bool RestOfTextEnabled() const { return FRestOfTextEnabled; }
    void SetRestOfTextEnabled(bool v) { FRestOfTextEnabled = v; }
    bool TrimRightLines() const { return FTrimRightLines; }
    void SetTrimRightLines(bool v) { FTrimRightLines = v; }
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool v) { FWordWrap = v; }

private:
    // The characters of ALine that go on a line of AMax; ARestStart is the
    // 0-based index where the rest begins.
    QString WrapLine(const QString& ALine, int AMax, int& ARestStart) const;
    void LoadProcessText(const QString& AText);
    // Lays FProcessText out line by line; ALengthOf gives the maximum of line
    // j, or nothing to stop.
    QStringList Layout(int AMaxLines, bool ASuffixMode, int AReduceLine, int AReduceBy);
    int LengthOfLine(int j, bool ASuffixMode) const;

    bool FMaxCountDefined = false;
    bool FRestOfTextEnabled = true;
    THbRestOfTextSizeExceedsAction FRestOfTextSizeExceedsAction = seaException;
    QString FRestOfTextSuffix;
    QString FCharsDivideAfter = QStringLiteral("-/");
    QString FCharsDivideAndDelete = QStringLiteral(" ");
    bool FClearCrLf = false;
    bool FClearEmptyLastLines = false;
    QList<int> FMaxLengths;
    int FProcessLine = 0;
    QStringList FProcessText;
    bool FTrimRightLines = true;
    bool FWordWrap = true;
};
