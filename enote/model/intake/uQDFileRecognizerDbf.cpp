/*
 * Recognises DBF files by their structure, using two dictionary tables. Recognize first asks the
 * format check, then opens a reader just long enough to take the first field's name and the record
 * size. FindFileType turns these into a file type and filter name, and FindDocumentType turns the
 * file type into the document type. Content that is not DBF gives false, so that a chain can go
 * on; a DBF file that matches no row raises an exception instead.
 */
#include "enote/model/intake/uQDFileRecognizerDbf.h"

#include "documents/contract/udmSlowniki.h"

namespace {

const QString sTypyPlikow = QStringLiteral("DbfTypyPlikow");
const QString sDokumenty = QStringLiteral("DbfPlikiDokumentow");

// Folds only A to Z, so the result does not depend on the locale; other letters must match
// exactly.
bool SameTextAscii(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= u'A' && x <= u'Z') x = char16_t(x - u'A' + u'a');
        if (y >= u'A' && y <= u'Z') y = char16_t(y - u'A' + u'a');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

QString DbfFirstFieldName(const QByteArray& AStoredName)
{
    // The cast to uint8_t matters where char is signed: bytes from 128 up would be negative there
    // and be dropped as if they were control characters.
    QByteArray name;
    for (char c : AStoredName)
        if (uint8_t(c) >= 32)
            name += c;
    return QString::fromLatin1(name);
}

TFileRecognizerDbf::TFileRecognizerDbf(TdmSlowniki* ASlowniki)
    : FSlowniki(ASlowniki), FDbfRecognizer(std::make_unique<THbDbfDataFormatSupports>())
{
}

TFileRecognizerDbf::~TFileRecognizerDbf() = default;

TMemTable* TFileRecognizerDbf::TypyPlikow()
{
    // The searches move the table's cursor, so they work on a copy held by this object. The
    // pointer returned stays owned here.
    if (!FTypyPlikow)
        FTypyPlikow = (FSlowniki ? *FSlowniki : dmSlowniki()).GetClone(sTypyPlikow);
    return FTypyPlikow.get();
}

TMemTable* TFileRecognizerDbf::Dokumenty()
{
    if (!FDokumenty)
        FDokumenty = (FSlowniki ? *FSlowniki : dmSlowniki()).GetClone(sDokumenty);
    return FDokumenty.get();
}

QString TFileRecognizerDbf::FindFileType(const QString& AFieldName, int ARecordSize, QString& AFiltrNazwaKlasy)
{
    TMemTable* t = TypyPlikow();
    for (t->First(); !t->Eof(); t->Next()) {
        // Both values must match, the name with its letter case; the first such row wins.
        // AFiltrNazwaKlasy is written only on a match.
        if (t->FieldByName(QStringLiteral("NazwaPola"))->AsString() != AFieldName
            || t->FieldByName(QStringLiteral("RozmiarRekordu"))->AsInteger() != ARecordSize)
            continue;
        AFiltrNazwaKlasy = t->FieldByName(QStringLiteral("FiltrNazwaKlasy"))->AsString();
        return t->FieldByName(QStringLiteral("TypPliku"))->AsString();
    }
    throw EFileRecognizerError::ForFile(QStringLiteral("Nie rozpoznano typu pliku: %s"));
}

QString TFileRecognizerDbf::FindDocumentType(const QString& AFileType)
{
    TMemTable* t = Dokumenty();
    for (t->First(); !t->Eof(); t->Next())
        if (t->FieldByName(QStringLiteral("TypPliku"))->AsString() == AFileType)
            return t->FieldByName(QStringLiteral("TypDokumentu"))->AsString();
    // the type comes from our own dictionary; still put in as it stands
    throw Exception(QStringLiteral("Nie znaleziono dokumentu dla pliku typu: ") + AFileType);
}

bool TFileRecognizerDbf::Recognize(TStream& AStream, QString& AFiltrNazwaKlasy, QString& ATypDokumentu)
{
    AFiltrNazwaKlasy.clear();
    ATypDokumentu.clear();
    if (!FDbfRecognizer->Supports(AStream))
        return false;
    QString fileType;
    {
        // the reader lives for this call only, also when it fails
        struct Closer {
            // A reference to the member, not to a reader: declared before CreateRead, it also
            // releases the reader that is stored afterwards, whichever way the block is left.
            std::unique_ptr<TDbfStream>& dbf;
            ~Closer() { dbf.reset(); }
        } closer{FDbf};
        FDbf = TDbfStream::CreateRead(AStream, false);
        if (FDbf->Fields().Count() == 0)
            throw EFileRecognizerError::ForFile(QStringLiteral("W pliku %s nie znaleziono żadnego pola."));
        const QString fieldName = DbfFirstFieldName(FDbf->Fields().At(0)->Nazwa());
        // the record size as the header gives it (the deletion flag included)
        const int recordSize = int(FDbf->RecSize()) + 1;
        // With a RecSize() of 120 the dictionary row must say 121.
        fileType = FindFileType(fieldName, recordSize, AFiltrNazwaKlasy);
    }
    // A row may exist just to mark a format as refused. FindFileType has filled the filter name by
    // now, so it is emptied before the exception.
    if (SameTextAscii(fileType, QStringLiteral("ftUnsupported"))) {
        AFiltrNazwaKlasy.clear();
        throw EFileRecognizerError::ForFile(
            QStringLiteral("Plik %s został zapisany w formacie, który nie jest już obsługiwany przez moduł Pressdeck.")
            + QChar(13) + QStringLiteral("Odczytaj plik w module Railvantis i użyj funkcji: Plik->Podgląd graficzny."));
    }
    ATypDokumentu = FindDocumentType(fileType);
    return true;
}
