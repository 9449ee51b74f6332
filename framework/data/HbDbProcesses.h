#pragma once
// A process that fills a collection from the rows of a data set.

#include "framework/HbProcesses.h"
#include "framework/data/HbDataSetPersistent.h"

class THbProcessReadCollectionFromDataSet : public THbCustomProcess {
    HB_CLASS(THbProcessReadCollectionFromDataSet, THbCustomProcess)
public:
    bool ClearCollection() const { return FClearCollection; }
    void SetClearCollection(bool v) { FClearCollection = v; }
    // Lines "path=field" of the reader.
    const QStringList& Mapping() const { return FMapping; }
    void SetMapping(const QStringList& v) { FMapping = v; }
    // The data set and the collection come from the custom data (a
    // multi-data container); EIntfNotSupported when one is missing.
    void Execute() override;

protected:
    void CreateCustomData() override;

private:
    bool FClearCollection = true;
    QStringList FMapping;
};

void RegisterHbDbProcessesTypes();
