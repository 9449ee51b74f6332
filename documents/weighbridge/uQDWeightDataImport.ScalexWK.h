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
#include "documents/weighbridge/files/uQDWeightDataFiles.h"
#include "platform/rtl/DateTime.h"
#include <QStringList>

class TContainer;
class TWeightImportData;

inline const QString IID_WEIGHT_DATA_SCALEX_WK_TXT = QStringLiteral("IID_WEIGHT_DATA_SCALEX_WK_TXT");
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
