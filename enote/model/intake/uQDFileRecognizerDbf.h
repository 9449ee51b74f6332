#pragma once
// The link of the recognition chain for legacy DBF document files: the name
// of the first field and the record size give a file type ("DbfTypyPlikow"),
// the file type gives the document type ("DbfPlikiDokumentow"). Both
// dictionaries are copied on first use and kept; the rows are compared
// with the file's values directly, no filter text is made of file content.
//
// Errors that take the file's name (no field, no matching file type, a
// format no longer supported) are EFileRecognizerError made by ForFile; a
// file type without a document row is a plain Exception; errors of the DBF
// reader (a damaged header) pass on.
//
// Ownership: reference counted; owns its two table copies and its format
// check. One instance serves one call at a time (main thread).

#include "documents/contract/uDocumentIntf.h"
#include "documents/workbook/HbDbf.h"
#include "framework/uCommonIntf.h"
#include "platform/db/MemTable.h"

#include <memory>

class TdmSlowniki;

class TFileRecognizerDbf : public TInterfacedObject, public virtual IQDDocTypeRecognizer {
    HB_CLASS(TFileRecognizerDbf, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    // The program's dictionaries module when none is given (not owned).
    explicit TFileRecognizerDbf(TdmSlowniki* ASlowniki = nullptr);
    ~TFileRecognizerDbf() override;

    bool Recognize(TStream& AStream, QString& AFiltrNazwaKlasy, QString& ATypDokumentu) override;

    TMemTable* TypyPlikow();

private:
    TMemTable* Dokumenty();
    // The file type and filter of a first field and record size; raises when
    // no row has them.
    QString FindFileType(const QString& AFieldName, int ARecordSize, QString& AFiltrNazwaKlasy);
    QString FindDocumentType(const QString& AFileType);

    TdmSlowniki* FSlowniki;
    std::unique_ptr<TDbfStream> FDbf;
    std::unique_ptr<THbDbfDataFormatSupports> FDbfRecognizer;
    std::unique_ptr<TMemTable> FDokumenty;
    std::unique_ptr<TMemTable> FTypyPlikow;
};

// The first field's name as the recogniser compares it: every character
// below 32 (the zero padding of the fixed-width name) deleted.
QString DbfFirstFieldName(const QByteArray& AStoredName);
