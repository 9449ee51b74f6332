/*
 * Tries recognisers in turn on a document stream and turns the id that a link reads into a
 * document type and filter name. TQDDocRecognizerService walks the chain and looks after the
 * stream position, so a link may leave it anywhere. For a TQDDocRecognizerStd link, false passes
 * the content on, true ends the search, and an id that its table lacks ends it with an exception.
 * The service copies the matched key from the link that accepted.
 */
#include "enote/model/intake/uQDFileRecognizerCore.h"

#include "platform/rtl/Guard.h"

// ================================================================ TQDDocRecognizerService

void TQDDocRecognizerService::Add(const IPtr<IQDDocTypeRecognizer>& ATypeRecognizer)
{
    Guard::CheckNotNull(bool(ATypeRecognizer), QStringLiteral("ATypeRecognizer"));
    FServices.append(ATypeRecognizer);
}

void TQDDocRecognizerService::Clear()
{
    FServices.clear();
}

bool TQDDocRecognizerService::Recognize(TStream& AStream, QString& AFiltrNazwaKlasy, QString& ATypDokumentu)
{
    AFiltrNazwaKlasy.clear();
    ATypDokumentu.clear();
    FLastDocumentId.clear();
    const int64_t position = AStream.Position();
    // a copy: a recogniser may change the chain while it runs
    const QList<IPtr<IQDDocTypeRecognizer>> chain = FServices;
    for (const IPtr<IQDDocTypeRecognizer>& recognizer : chain) {
        // A link that refused may have left text in the outputs; the next one starts with both
        // empty.
        AFiltrNazwaKlasy.clear();
        ATypDokumentu.clear();
        const bool accepted = recognizer->Recognize(AStream, AFiltrNazwaKlasy, ATypDokumentu);
        // Done before the result is looked at, so the caller can read an accepted document from
        // the same place.
        AStream.SetPosition(position);
        if (accepted) {
            // Other kinds of link have no key to give; FLastDocumentId then stays empty from the
            // clearing above.
            if (auto* link = dynamic_cast<TQDDocRecognizerStd*>(recognizer.get()))
                FLastDocumentId = link->LastDocumentId();
            return true;
        }
    }
    AFiltrNazwaKlasy.clear();
    ATypDokumentu.clear();
    return false;
}

// ================================================================ TQDDocRecognizerStd

TQDDocRecognizerStd::TQDDocRecognizerStd(const IPtr<IQDDocumentIdToTypeAndFilter>& ADocumentData,
                                         const IPtr<IHbDocTypeRecognizer>& ARecognizer, const QString& AFormatId,
                                         const QString& ADisplayFormat)
    : FDocumentData(ADocumentData), FFormatId(AFormatId), FDisplayFormat(ADisplayFormat), FRecognizer(ARecognizer)
{
}

namespace {

// The format's first "%s" replaced by the text as it stands (never a format).
QString PutIn(QString AFormat, const QString& AText)
{
    // "ELP_%s" with the id "CIM" gives "ELP_CIM". A "%s" inside the id itself is not replaced, and
    // a format without "%s" comes back unchanged.
    const qsizetype at = AFormat.indexOf(QLatin1String("%s"));
    if (at >= 0)
        AFormat.replace(at, 2, AText);
    return AFormat;
}

} // namespace

QString TQDDocRecognizerStd::KeyOf(const QString& ADocId) const { return PutIn(FFormatId, ADocId); }

bool TQDDocRecognizerStd::Recognize(TStream& AStream, QString& AFiltrNazwaKlasy, QString& ATypDokumentu)
{
    AFiltrNazwaKlasy.clear();
    ATypDokumentu.clear();
    FLastDocumentId.clear();
    QString id;
    if (!FRecognizer->Recognize(AStream, id))
        return false;
    const QString key = KeyOf(id);
    if (FDocumentData->Find(key, AFiltrNazwaKlasy, ATypDokumentu)) {
        // Set only after the table has the key, so a failed lookup leaves no id behind.
        FLastDocumentId = key;
        return true;
    }
    AFiltrNazwaKlasy.clear();
    ATypDokumentu.clear();
    // the key comes from the file: a final message, never a format
    throw EFileRecognizerError(QStringLiteral("Nie rozpoznano typu pliku: ") + PutIn(FDisplayFormat, id));
}
