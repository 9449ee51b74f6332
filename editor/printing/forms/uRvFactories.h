#pragma once
// The editor-wide services that belong to no document family, registered
// before the catalogue units: the document files' readers by format, the
// legacy dBase readers per document id, the mail sender "MAPI", and the
// editor's recognition of opened files, filled in the order a file is
// tried (workbook, the carrier e-documents, dBase). Registers once per
// container.
//
// The rest of the editor-wide services keep their registration with their
// own unit, which the composition root calls before this one: the writers
// and readers of workbooks (RegisterRvDocumentShtDataTypes), templates and
// the document update (RegisterRvDocSzablonyTypes), the notepad database
// and its conversion (RegisterDaneIntf, RegisterRvDbConvertTextTypes), the
// file-load process (RegisterRvAppFabryki), the weight-import factory
// (RegisterRvWeightImport); the catalogue test checks each by its name.
//
// Ownership: the recognition is a singleton of the container; the
// parameters outlive the run.

#include <QString>

class TParametryProgramu;

// "W systemie nie znaleziono modułu obsługującego interfejs MAPI."
QString RvMsgMapiNotFound();

void registerEditorServices(const TParametryProgramu* AParametry);
