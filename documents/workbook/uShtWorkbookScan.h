#pragma once
// Small looks at a workbook file beside the streaming reader, for a load
// whose rules for the sheets differ from the reader's. Each is only asked
// about bytes ShtReadWorkbookStream has taken (it returned true, or raised
// kShtNotAWorkbook): so the document is well-formed UTF-8 with no document
// type, and each answer is the one pugixml's tree of those bytes gives. Each
// still checks every read against the end of the bytes and answers false
// (leave it to the tree) on anything it does not expect.

#include <QByteArray>
#include <QString>

// A value as the tree readers give it: QString::fromUtf8 takes a leading
// byte-order mark for an encoding mark, the streaming reader keeps it.
inline QString ShtAsFromUtf8(QString AText)
{
    if (AText.startsWith(QChar(0xFEFF)))
        AText.remove(0, 1);
    return AText;
}

// The name of the document element, as its bytes; false when not found.
bool ShtDocumentElementName(const QByteArray& ABytes, bool AUtf8Forced, QByteArray& AName);

// Whether no sheet (child element of the first "Dokumenty" of the document
// element) holds more than one "DokumentyZalaczone": the streaming reader
// gathers the attachments of all of a sheet's, a reader of the first one
// only gets the same list then. False also when unsure.
bool ShtSheetsHoldOneAttachmentListEach(const QByteArray& ABytes, bool AUtf8Forced);
