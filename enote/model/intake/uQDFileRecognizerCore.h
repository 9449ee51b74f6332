#pragma once
// Recognition of document files by their content: the service that asks an
// ordered chain of recognisers (the first that knows the content answers
// with a document type and a filter class name), and the link that maps a
// document id read by an IHbDocTypeRecognizer through the document-kind
// table ("ShtTypyPlikow").
//
// Ownership: the service holds a reference to each recogniser of its chain;
// a link holds its table and its id reader. All are reference counted.

#include "documents/contract/uDocumentIntf.h"
#include "enote/recognition/uCommonDocRecognizeXML.h"
#include "framework/uCommonIntf.h"

#include <QList>

class TQDDocRecognizerService : public TInterfacedObject, public virtual IQDDocRecognizerService {
    HB_CLASS(TQDDocRecognizerService, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS

    // Appends to the end of the chain (duplicates allowed); a null one is
    // refused with EArgumentNilException naming "ATypeRecognizer".
    void Add(const IPtr<IQDDocTypeRecognizer>& ATypeRecognizer) override;
    void Clear() override;
    // Asks each recogniser in chain order, setting the stream back to where
    // it stood after each; the first that accepts ends the chain. An error
    // of a recogniser ends it at once (the position is then unspecified).
    // False with both outputs empty when none accepts.
    bool Recognize(TStream& AStream, QString& AFiltrNazwaKlasy, QString& ATypDokumentu) override;

    int Count() const { return int(FServices.size()); }
    // The table key ("ELP_ARR_CIM", ...) of the last accepted content, "" when
    // the last call accepted none or its link reads no id.
    const QString& LastDocumentId() const { return FLastDocumentId; }

private:
    QList<IPtr<IQDDocTypeRecognizer>> FServices;
    QString FLastDocumentId;
};

// One link of the chain: the id that FRecognizer reads, formatted into a key
// with FFormatId ("%s", "ELP_%s", "ELP_ARR_%s"), looked up in the table. A
// key the table lacks raises EFileRecognizerError "Nie rozpoznano typu
// pliku: " with the id put into ADisplayFormat (the type as a user names it:
// a workbook's id as it stands, a carrier document's kind with its kind of
// document, never the table's internal key).
// The names of carrier documents in the message of an unknown kind.
inline constexpr const char* SQDCarrierNoteOfKind = "e-list przewoźnika, rodzaj: %s";
inline constexpr const char* SQDCarrierArrivalOfKind = "dokument przybycia przewoźnika, rodzaj: %s";

class TQDDocRecognizerStd : public TInterfacedObject, public virtual IQDDocTypeRecognizer {
    HB_CLASS(TQDDocRecognizerStd, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TQDDocRecognizerStd(const IPtr<IQDDocumentIdToTypeAndFilter>& ADocumentData,
                        const IPtr<IHbDocTypeRecognizer>& ARecognizer, const QString& AFormatId,
                        const QString& ADisplayFormat = QStringLiteral("%s"));

    bool Recognize(TStream& AStream, QString& AFiltrNazwaKlasy, QString& ATypDokumentu) override;

    // The key of an id: the format's one "%s" replaced by the id as it stands.
    QString KeyOf(const QString& ADocId) const;
    // The key of the last accepted content.
    const QString& LastDocumentId() const { return FLastDocumentId; }

private:
    QString FLastDocumentId;
    IPtr<IQDDocumentIdToTypeAndFilter> FDocumentData;
    QString FFormatId;
    QString FDisplayFormat;
    IPtr<IHbDocTypeRecognizer> FRecognizer;
};
