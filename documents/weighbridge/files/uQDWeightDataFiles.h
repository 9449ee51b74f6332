#pragma once
// The weighbridge files both programs read: the Scalex WK / Pivotex train
// files (names starting with month and day, extension TXT), each a
// sequence of train lines ("*", train id, wagon count, date "DD-MM-YYYY",
// time "HH:NN") followed by the train's fixed-column wagon lines (155 or
// 78/79 characters); and the connection text of a weighbridge's Access
// database.
//
// A train line whose date cannot be read does not stop the reading: that
// train is skipped, the others are read, and the file and line are kept
// (SkippedTrains) for the reader to tell.
//
// Ownership: TPivoFile is a plain object of a reader's Execute.

#include "platform/rtl/DateTime.h"
#include "platform/rtti/Interfaces.h"
#include <QString>
#include <QStringList>

enum TPivoFileType { pfBrak, pfLayout155, pfLayout78 };

class TPivoFile : public TObject {
public:
    // Lists the matching files of APath and opens the first.
    TPivoFile(TDateTime ADataOd, TDateTime ADataDo, const QString& APath);

    int GetFileCount() const { return int(FFileList.size()); }
    // The open file's index, -1 before the first.
    int GetFileNum() const { return FFileNum; }
    // The next wagon of a train in the range; False at the end of the files.
    bool GetNextWagon();

    QString GetNumWag() const { return Field(1, 1, 12); }
    int GetGrObc() const { return Number(14, 42, 5); }
    int GetTaraZBelki() const { return Number(20, 48, 5); }
    int GetTaraSprawdzona() const { return GetTaraSprawdzonaVal(); }
    int GetTaraSprawdzonaVal() const { return Number(46, 54, 5); }
    int GetNetto() const { return Number(52, 66, 5); }
    int GetLOsi() const { return Number(57, 71, 2); }
    QString GetSymbTow() const { return Field(26, 0, 5); }
    QString GetNrOdbiorcy() const { return Field(33, 0, 6); }
    QString GetSklad() const { return FPociag; }
    TDateTime GetDataWaz() const { return FDataWazenia; }
    TDateTime GetDataICzasWaz() const { return FCzasWazenia; }
    // The train line's date and time words as written.
    const QString& GetDataWazText() const { return FDataWaz; }
    const QString& GetCzasWazText() const { return FCzasWaz; }

    const QString& Path() const { return FPath; }
    TPivoFileType FileType() const { return FFileType; }
    // "file: line" of every train line skipped for an unreadable date.
    const QStringList& SkippedTrains() const { return FSkipped; }
    // The text of a column of the current wagon line by its start in either
    // layout (0: absent in it); blanks where the line does not reach.
    QString Field(int AStart155, int AStart78, int AWidth) const;

private:
    bool OpenNextFile();
    // The next line of the files into FBuffer; False after the last one.
    bool ReadLine(bool AAcrossFiles);
    bool IsTrainLine() const { return FBuffer.startsWith(u'*'); }
    // Parses the train line in FBuffer; False when it is not taken.
    bool TakeTrain();
    bool NextTrain();
    int Number(int AStart155, int AStart78, int AWidth) const;

    QString FPath;
    TDateTime FDataOd, FDataDo;
    QStringList FFileList;
    int FFileNum = -1;
    QString FFileName;
    QStringList FFileData;
    int FFileDataLine = 0;
    bool FFileIsOpen = false;
    QString FBuffer;
    TPivoFileType FFileType = pfBrak;
    QString FPociag;
    int FWagCount = 0;
    int FWagNum = 0;
    QString FDataWaz, FCzasWaz;
    TDateTime FDataWazenia, FCzasWazenia;
    QStringList FSkipped;
};

// The report of the trains skipped for an unreadable date (%1: "file: line" lines).
inline const QString SSkippedTrains = QStringLiteral(
    "Pominięto dane ważenia pociągów z nieczytelną datą (plik: wiersz):\r\n%1\r\nPozostałe dane ważenia odczytano.");

// The connection text for a location: itself when it holds "=" or ";",
// else the database file (the text when it ends with ".mdb", else the text
// as a folder plus ADefaultFile).
QString WeightDataConnectionText(const QString& ALocation, const QString& ADefaultFile);
