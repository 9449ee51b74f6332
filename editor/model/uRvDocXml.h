#pragma once
// Element form of a document: one attribute per exported field, named after
// the field, then "Id" (the document GUID as 32 lowercase hex digits).
// Multi-line fields (kind 12) hold Base64 of the text's UTF-8 bytes; a named
// field shorter than its Size starts a value that continues over the
// following unnamed fields.

#include "editor/model/uRvDokDane.h"
#include "documents/workbook/uShtSheetData.h"
#include <memory>
#include <QList>
#include <QPair>
#include <pugixml.hpp>

// The attributes SaveToXML writes, in order ("Id" last).
QList<QPair<QString, QString>> RvDocumentAttributes(const TRvDokDane& ADocument);

void SaveToXML(const TRvDokDane& ADocument, pugi::xml_node AElement);
// Raises EConvertError for an "Id" or a Base64 value that does not convert.
void LoadFromXML(TRvDokDane& ADocument, pugi::xml_node AElement, bool AWithIdentity);

// What reading documents needs of a layout (attribute names, runs of
// multi-field values), worked out once for all documents of a file. It reads
// the layout when made: a plan is used while its layout stays as it was.
class TRvXmlFieldPlan;
std::shared_ptr<TRvXmlFieldPlan> RvXmlFieldPlan(const TBufElemList* ALayout);
// LoadFromXML for a document of the plan's layout.
void LoadFromXML(TRvDokDane& ADocument, pugi::xml_node AElement, bool AWithIdentity, const TRvXmlFieldPlan& APlan);
// The same from a sheet a workbook reader gave, with its fields as
// attributes (TShtWorkbook::Plain); the values come out as LoadFromXML's.
void LoadFromSheet(TRvDokDane& ADocument, const TShtSheetData& ASheet, bool AWithIdentity, TRvXmlFieldPlan& APlan);
// The fields of the documents under ADokumenty (the "Dokument" elements)
// whose value is longer than the field (with the fields a value runs on
// into) can hold, as "NAME (dokument n)", n from 1; multi-line fields,
// which hold their own length, are not counted.
QStringList RvXmlFieldsTooLong(pugi::xml_node ADokumenty, const TBufElemList* ALayout);
// Merges the values of ASource into ADest; a nil ASearch means ADest.
void UpdateXML(pugi::xml_node ASource, pugi::xml_node ADest, pugi::xml_node ASearch = pugi::xml_node());

QString RvGuidToHex(const QUuid& AId);
// Raises EConvertError unless the text is 32 hexadecimal digits.
QUuid RvHexToGuid(const QString& AText);
