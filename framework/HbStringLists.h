#pragma once
// String lists and streams: a string list that frees the objects of its
// lines, operations on any string list, and the writing of texts to streams
// and reading of raw bytes from them.

#include "platform/rtl/StringList.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Variant.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A string list that owns the objects attached to its lines.
class THbStringList : public TStringList {
public:
    THbStringList() = default;
    ~THbStringList() override;

    // The previous OnChanging handler runs first, then the objects are freed
    // (last line first), then the lines go; the handler is put back after.
    void Clear() override;
    void Delete(int AIndex) override;
    // First line equal to AValue ignoring case; -1.
    int IndexOfText(const QString& AValue) const;
    // First line with "=" whose part after it equals AValue by the list's
    // comparison; -1.
    int IndexOfValue(const QString& AValue) const;
    // Raises EStringListError "List index out of bounds (%d)".
    int LengthOf(int AIndex) const;
    // Detaches every object without freeing it.
    void NilObjects();

private:
    void FreeWith(const QList<TObject*>& AObjects, const std::function<void()>& AOperation);
    int FDeleteIndex = -1;
    TStringsNotifyEvent FOldChanging;
};

void StringsAddArray(TStrings& AStrings, const QStringList& AArray);
void StringsAssign(TStrings* ATarget, const TStrings* ASource);
void StringsDeleteTrailingEmpty(TStrings& AStrings);
void DeleteEmptyLastLines(TStrings& AStrings);
void StringsDeleteLinesOfChars(TStrings& AStrings, const QString& AChars);
int StringsDeleteRange(TStrings& AStrings, int AIndex, int ACount);
void StringsFreeObjects(TStrings& AStrings);
int StringsIndexOfValue(const TStrings& AStrings, const QString& AValue);
// 0 left, 1 right, 2 both sides; other kinds change nothing.
void StringsTrim(TStrings& AStrings, int ATrimKind);
int StringsDeleteValue(TStrings& AStrings, const QString& AValue, bool AFirstOnly);
int StringsDeleteName(TStrings& AStrings, const QString& AName, bool AAll);
// Beyond the end the missing lines are added empty.
void StringsSetLine(TStrings& AStrings, int AIndex, const QString& AText);
QString StringsTextNoLastBreak(const TStrings& AStrings);
QString StringsJoinLines(const TStrings& AStrings, const QString& ASeparator);
int StringArrayToVarRecArray(const QStringList& AValues, QList<Variant>& AArgs);

// The bytes of AText in the code page AEncoding ("UTF-8", "UTF-16LE",
// "CP1250"...; the ANSI code page when none), without byte-order mark.
void StreamWriteText(TStream& AStream, const QString& AText, const char* AEncoding = nullptr);
// ACount 0 or beyond the end: what remains.
void StreamReadRawBytes(TStream& AStream, int64_t ACount, QByteArray& AData);

struct THbStreamHelper {
    TStream& Stream;
    // UTF-16 little-endian code units and CR LF; nothing for an empty text.
    void WriteTextLine(const QString& AText);
};
