#pragma once
// The Scalex WK weighbridge: its text files in one folder (names starting
// with month and day, extension TXT), each a sequence of train lines ("*",
// train id, wagon count, date "DD-MM-YYYY", time "HH:NN") followed by the
// train's fixed-column wagon lines (155 or 78/79 characters), read into the
// weight-import data for a date range.
//
// A train line whose date cannot be read does not stop the import: that
// train is skipped, the others are read, and the file and line are told
// (the list of skipped trains, the application log and a warning).
//
// Ownership: a reader is reference counted; TPivoFile is a plain object
// of the reader's Execute.

#include "documents/contract/uQDWeightDataImport.Core.h"
#include "documents/contract/uQDWeightDataImportOptions.h"
#include "platform/rtl/DateTime.h"
#include <QStringList>

class TContainer;
class TWeightImportData;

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

inline const QString IID_WEIGHT_DATA_SCALEX_WK_TXT = QStringLiteral("IID_WEIGHT_DATA_SCALEX_WK_TXT");
// The report of the trains skipped for an unreadable date (%1: "file: line" lines).
inline const QString SSkippedTrains = QStringLiteral(
    "Pominięto dane ważenia pociągów z nieczytelną datą (plik: wiersz):\r\n%1\r\nPozostałe dane ważenia odczytano.");
inline const QString SWeightDataNoFiles = QStringLiteral("Nie znaleziono plików do odczytu danych ważenia.");

class TQDWeightDataReaderScalexWKTxt : public TQDWeightDataReadProcessBase, public virtual IWeightDataReadProcess {
    HB_CLASS(TQDWeightDataReaderScalexWKTxt, TQDWeightDataReadProcessBase)
public:
    explicit TQDWeightDataReaderScalexWKTxt(const IPtr<IQDWeightDataImportOptions>& AOptions) : FOptions(AOptions) {}
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    // HbException SWeightDataNoFiles when the folder has no file of the
    // range; the import data keep their list then.
    void Execute(TWeightImportData* AData) override;
    void ProgressAdd(const IPtr<IHbProgress>& AProgress) override { TQDWeightDataReadProcessBase::ProgressAdd(AProgress); }
    // The trains the last Execute skipped ("file: line").
    const QStringList& SkippedTrains() const { return FSkipped; }
    // Told the skipped trains after the weighings were handed over; by
    // default a warning through the container's message factory.
    std::function<void(const QString& AMessage)> OnSkipped;

private:
    IPtr<IQDWeightDataImportOptions> FOptions;
    QStringList FSkipped;
};

// The three readers (Schenck WagMaster, Scalex WK, ProcelWag) under their
// system ids, and in the systems registry when the container has one.
void RegisterWeighbridgeReaders(TContainer& AContainer);
