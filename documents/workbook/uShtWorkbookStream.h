#pragma once
// The fast reader of workbook files: one pass over the UTF-8 text, straight
// into the sheets, with no document tree in between.
//
// It takes what the system's writer and the usual other writers produce:
// UTF-8 with or without a byte-order mark, a declaration, comments,
// processing instructions, CDATA, the five entities and character references
// of Unicode characters (U+0000 and surrogates excepted), either quote,
// whitespace anywhere XML allows it, old sheets with sections as child
// elements. Every other document (UTF-16 or UTF-32, a document type, a
// reference it does not know, text outside the root, a second root, markup
// nested deeper than kShtStreamMaxDepth, anything malformed) it leaves
// untouched to the tree reader, which gives the result or the error exactly
// as before; so both agree on every file, and the error texts stay pugixml's.
// Every read is checked against the end of the bytes (no zero byte is relied
// on); it allocates about what the sheets hold, never more than the input's
// size at once for one value or field.

#include "documents/workbook/uShtWorkbookXml.h"
#include <QByteArray>
#include <QList>
#include <functional>

// Deepest element nesting read (the root is level 1); a workbook needs six.
inline constexpr int kShtStreamMaxDepth = 256;

// The error both readers raise for a well-formed document with no workbook.
inline constexpr char kShtNotAWorkbook[] = "Not a workbook: no \"Skoroszyt\" element";

// Reads the workbook from ABytes (as ShtXmlToParsableBytes gives them;
// AUtf8Forced: converted to UTF-8, so no byte-order mark or encoding is
// looked for). False, with AOut untouched, when the document is left to the
// tree reader. Raises EShtXmlError kShtNotAWorkbook when the document is
// well-formed but holds no "Skoroszyt".
bool ShtReadWorkbookStream(const QByteArray& ABytes, bool AUtf8Forced, TShtWorkbook& AOut);

// The same, each sheet handed to ASink as soon as it is read, in file order,
// instead of kept in AOut.Sheets: a reader that takes the sheets over one by
// one has each in memory only while it works on it. ASink also gets the
// root's values read so far; Plain and the answer are known only at the end,
// so it must be ready to drop what it made of the sheets. The sheets' values
// share ABytes (held by each sheet, not copied).
using TShtSheetSink = std::function<void(const TShtWorkbook& AHead, TShtWorkbookSheet& ASheet)>;
bool ShtReadWorkbookStream(const QByteArray& ABytes, bool AUtf8Forced, TShtWorkbook& AOut, const TShtSheetSink& ASink);

// What a reader of an electronic note asks of the document data a workbook
// keeps beside its sheets: for every element
// /Skoroszyt/DocumentsData/Documents/<one of Classes>/<Item>, names exactly as
// they stand, the first text directly in its first child named Field.
struct TShtNoteTextsRequest {
    QList<QByteArray> Classes;
    QByteArray Item;
    QByteArray Field;
};

struct TShtNoteTexts {
    bool RootIsWorkbook = false;  // the document element is "Skoroszyt" itself
    QByteArray RootId;            // the UTF-8 of its first "Id", as the tree gives it
    // the UTF-8 of the first character data or CDATA child, as the tree's
    // text() gives it; empty when none
    struct TText {
        int Class;  // index into the request's Classes
        qsizetype Start, Length;  // in Bytes
    };
    QList<TText> Texts;  // one per Item, in document order
    QByteArray Bytes;    // all the texts, one after another
};

// One pass over ABytes (taken as above) for ARequest alone: the sheets are
// passed over. False, with AOut untouched, when the document is left to the
// tree reader; a well-formed document with no workbook gives true and
// RootIsWorkbook false.
bool ShtReadNoteTextsStream(const QByteArray& ABytes, bool AUtf8Forced, const TShtNoteTextsRequest& ARequest,
                            TShtNoteTexts& AOut);
