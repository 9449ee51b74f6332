#pragma once
// The customer export file of a document's wagons: a first line with the
// document number (the digits of the document's file name), then one
// fixed-width line per wagon of the data set "Pozycje" (number to 12
// characters, tare and load limit in 5 digits), every line ended by CR LF,
// in the chosen encoding. The file name is a pattern with at most one
// integer conversion for the document number.
//
// The file is written to a temporary file and renamed, so an existing
// export is replaced only by a whole new one.

#include "editor/model/uRvDocOperations.h"

// The text encodings an export file is written in.
enum TFileEncoding { feDefault, feASCII, feUTF8, feUTF7, feUnicode };

inline const QString RvEksportVardenkaNazwa = QStringLiteral("Eksport danych - Vardenka - zapis do pliku");

class TRvEksportDanychVardenka : public TRvProces {
    HB_CLASS(TRvEksportDanychVardenka, TRvProces)
public:
    QString GetDisplayName() const override { return RvEksportVardenkaNazwa; }
    TFileEncoding Encoding() const { return FEncoding; }
    void SetEncoding(TFileEncoding AValue) { FEncoding = AValue; }
    QString FileName() const { return FFileName; }
    void SetFileName(const QString& AValue) { FFileName = AValue; }
    QString Folder() const { return FFolder; }
    void SetFolder(const QString& AValue) { FFolder = AValue; }

    // Custom data: IHbDataSetContainer (with "Pozycje") and IDocumentFileInfo.
    void Execute() override;
    // The file the last Execute wrote.
    const QString& WrittenFile() const { return FWritten; }

    // The document number: every decimal digit of the name (without its
    // folder) read as one number; 0 without digits. Raises when it does not
    // fit 64 bits.
    static qint64 NumerDokumentu(const QString& AFileName);
    // APattern with its one integer conversion ("%d", "%.5d", "%08i", ...)
    // filled with AValue and "%%" as "%"; raises for any other use of "%".
    static QString NazwaPliku(const QString& APattern, qint64 AValue);
    // The lines in the encoding, each ended by CR LF.
    static QByteArray Koduj(const QStringList& ALines, TFileEncoding AEncoding);

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    TFileEncoding FEncoding = feDefault;
    QString FFileName = QStringLiteral("P%.5d.txt");
    QString FFolder;
    QString FWritten;
};

void RegisterRvEksportVardenka();
