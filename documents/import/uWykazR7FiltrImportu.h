#pragma once
// The import filters of the R7 wagon list: master-detail filters whose
// values arrive without the blanks and control characters around them.

#include "documents/import/uPlikiImportFilterDbf.h"
#include "documents/import/uPlikiImportFilterSht.h"

class TFiltrImportuWykazR7ReadNotifier : public TReadProcessorNotifier {
    HB_CLASS(TFiltrImportuWykazR7ReadNotifier, TReadProcessorNotifier)
public:
    void SetFieldValueBefore(QString& AText, bool& ASet) override;
};

class TFiltrImportuWykazR7 : public TImportFilterDbfToMasterDetail {
    HB_CLASS(TFiltrImportuWykazR7, TImportFilterDbfToMasterDetail)
public:
    TFiltrImportuWykazR7();
};

class TFiltrImportuWykazR7Sht : public TImportFilterShtToMasterDetail {
    HB_CLASS(TFiltrImportuWykazR7Sht, TImportFilterShtToMasterDetail)
public:
    TFiltrImportuWykazR7Sht();
};

// Puts both R7 filters into the program's container under their class names.
void RegisterWykazR7FiltrImportuTypes();
