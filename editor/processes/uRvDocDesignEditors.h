#pragma once
// What the repository's inspector needs of the document processes, apart
// from its widgets (editor/processes/propertyeditors): field ids shown and chosen
// by the names of the kind's field-name map, notepad template names and
// document kind ids offered as choices, the process-data structure ids
// chosen by interface name, and the repository kinds of the processes'
// option classes.
//
// The GUID texts of RV_APP_PROCESS_DATA_STRUCT_ID are stored in process
// trees (docs/formats/process-data-struct-ids.md): they never change.

#include "platform/rtti/Rtti.h"

#include <QString>
#include <QStringList>
#include <vector>

// The shown text of the field id -1.
inline const QString RV_DOKUMENT_POLE_DOWOLNE = QStringLiteral("< Dowolne >");
inline const QString RV_APP_PROCESS_DATA_STRUCT_ID = QStringLiteral("RvAppProcessDataStructId");
inline const QString RV_SZABLONY_DANE_FOLDER = QStringLiteral("\\Aplikacja\\Szablony\\Dane");

struct TRvProcessDataStructId {
    const char* Guid;
    const char* Name;
};
// The process-data interfaces a data preparation may add, in list order.
inline constexpr TRvProcessDataStructId kRvProcessDataStructIds[] = {
    {"{C59D8704-A218-4599-91FA-5EF37A28974B}", "IHbProcessDataDataSetRowsList"},
    {"{7CB3E4C1-0A2E-4D2B-89DA-E065F882F858}", "IHbDataSetContainer"},
    {"{E87B8894-1A94-524E-1559-C9EF0EB7DC7E}", "IDataSetFileList"},
    {"{ED7C210D-1E48-5466-D85F-9BED225F268A}", "IValuesList"},
    {"{C31786B8-1E55-54AA-A74C-0B132FF13E2F}", "ITemplateDataCreatorData"},
};

// The kind a component's properties belong to: its IDocumentId when that
// gives a non-empty id, else "".
QString RvDesignDocumentId(TObject* AComponent);

// Field ids (TRvDokumentPoleId): -1 "< Dowolne >", 0 empty, any other the
// field's name in the kind's map ("\Aplikacja\Dokumenty\Ustawienia\%s\Struktura"),
// its number as text when the map lacks it or the component has no kind.
QString RvDokumentPoleIdText(TObject* AComponent, int32_t AId);
// "< Dowolne >" and the map's names sorted; nothing without a kind.
QStringList RvDokumentPoleIdValues(TObject* AComponent);
// Blank 0, "< Dowolne >" -1 (blanks around either ignored); else the id of
// the name in the kind's map, else the text as a number (0 when none).
int32_t RvDokumentPoleIdFromText(TObject* AComponent, const QString& AText);

// The names stored under "\Aplikacja\Szablony\Dane", sorted.
QStringList RvSzablonIdValues();
// The DokumentId of every kind of the catalogue, in its order; nothing
// when the repository holds no catalogue.
QStringList RvDokumentIdValues();

// The id properties of the process classes typed as TRvDokumentPoleId,
// TDataStructureId and TRvDokumentId, the value list of the process-data
// structure ids (GUID text, interface name) linked to TDataStructureId,
// and the repository kinds of the option classes; the kinds are removed
// again by the unregistering. After the process classes' registration.
void RegisterRvDocDesignTypes();
void UnregisterRvDocDesignTypes();
