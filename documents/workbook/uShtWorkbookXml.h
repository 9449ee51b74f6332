#pragma once
// The workbook file (".sht"): writer and reader.
//
// Written form, byte for byte: the UTF-8 byte-order mark, then
//   <?xml version="1.0" encoding="utf-8" standalone="yes"?>
// directly followed by the root, with no line breaks or indentation anywhere:
//   <Skoroszyt Ilosc="n" Id="..." Size="..."><Dokumenty><Dokument F1="..." .../>...</Dokumenty></Skoroszyt>
// A sheet with attachments has <DokumentyZalaczone> with one
// <DokumentZalaczony NazwaPliku="..." Nazwa="..."/> each ("Nazwa" only when
// not empty). Elements without content are closed as "<Name/>". Attribute
// values escape & < > " as entities and tab, LF, CR and the other control
// characters below U+0020 as decimal character references (&#9; &#10; &#13;),
// so line structure survives the round trip; the apostrophe is not escaped.
//
// The reader accepts what other writers produce: any character-reference
// form, a byte-order mark or none, UTF-16, an 8-bit encoding named in the
// declaration, indentation, the root "Skoroszyt" in any letter case or as a
// child of another root, every child element of "Dokumenty" as a sheet, and
// fields as attributes or, in old files, as child elements. It never reads a
// DTD or an external entity, and refuses elements nested more than 256 deep.
// Two readers give the same results: a streaming one of our own
// (uShtWorkbookStream.h) reads the usual UTF-8 files; every other file, and
// every file read with a corrector, goes through pugixml's document tree.

#include "documents/workbook/uShtSheetData.h"
#include "documents/workbook/uXmlDocBindingIntf.h"
#include "platform/rtl/Exceptions.h"
#include <QByteArray>
#include <QList>
#include <QString>

struct IGlobalXMLSheetCorrector;

HB_DECLARE_EXCEPTION(EShtXmlError, Exception)

// ---------------------------------------------------------------- writing

// A small writer of exact bytes: no indentation, attributes in call order.
class TShtXmlWriter {
public:
    TShtXmlWriter();
    // Raises EShtXmlError for a name that is not an XML name.
    void StartElement(const QString& AName);
    void Attribute(const QString& AName, const QString& AValue);
    void EndElement();
    // The document as UTF-8 with the byte-order mark; every element must be closed.
    QByteArray Finish();

    static bool IsXmlName(const QString& AName);
    static void AppendEscapedAttributeValue(QString& AOut, const QString& AValue);

private:
    void CloseStartTag();

    QString FText;
    QList<QString> FOpen;
    bool FStartTagOpen = false;
};

struct TShtWorkbookSheetRef {
    TShtSheetDataPtr Data;
    IPtr<IDocumentAttachments> Attachments;
};

// The whole workbook; raises EShtXmlError (and builds nothing) when a field
// name is not a valid XML name.
QByteArray ShtWorkbookToXml(const QString& ADocumentId, int ADocumentSize, const QList<TShtWorkbookSheetRef>& ASheets);

// ---------------------------------------------------------------- reading

struct TShtWorkbookAttachment {
    QString FileName;
    QString Name;
    bool operator==(const TShtWorkbookAttachment&) const = default;
};

struct TShtWorkbookSheet {
    TShtSheetDataPtr Data;
    QList<TShtWorkbookAttachment> Attachments;
};

struct TShtWorkbook {
    QString Id;     // "Id" of the root
    QString Count;  // "Ilosc" as written (no reader needs it)
    QString Size;   // "Size" as written
    QList<TShtWorkbookSheet> Sheets;
    // Set by the streaming reader for a file in the form the system writes:
    // "Skoroszyt" (when under another root), "Dokumenty" and every sheet
    // "Dokument" spelt so, every field an attribute, nothing but sheets in
    // "Dokumenty". A reader with rules of its own for other files (the
    // editor's) may take such a result as it stands.
    bool Plain = false;
};

// Reads a workbook. Each sheet node is first repaired by ACorrector (for the
// root's "Id") when one is given. Raises EShtXmlError when the data is not
// XML or holds no "Skoroszyt".
TShtWorkbook ShtReadWorkbook(const QByteArray& AData, IGlobalXMLSheetCorrector* ACorrector = nullptr);
TShtWorkbook ShtReadWorkbookFile(const QString& AFileName, IGlobalXMLSheetCorrector* ACorrector = nullptr);
// The same through pugixml's document tree only (tests compare the readers).
TShtWorkbook ShtReadWorkbookTree(const QByteArray& AData, IGlobalXMLSheetCorrector* ACorrector = nullptr);

// The bytes as UTF-8 (or UTF-16/32 with a byte-order mark) that pugixml reads
// correctly: text in an 8-bit encoding named by the declaration is converted
// to UTF-8 first. Raises EShtXmlError for an encoding the system cannot convert.
QByteArray ShtXmlToParsableBytes(const QByteArray& AData, bool& AForceUtf8);
