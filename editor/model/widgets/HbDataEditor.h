#pragma once
// The design-time data editor of a memory-table definition: a dialog
// "Data editor" with a grid over a new data set made by the definition's
// creator, the grid's actions on a pop-up menu and "Zapisz do pliku...".
// On OK the rows become the creator's stored data; Anuluj keeps the old ones.
//
// Ownership: the dialog owns its grid, data source and actions, not the
// data set it shows (EditMemoryDataSetCreatorData makes and frees that).

#include "editor/model/widgets/HbDbGridEhProcesses.h"
#include "framework/data/HbADDataSetCreators.h"

#include <QDialog>
#include <functional>

class QMenu;

// Saves a data set that offers stream storage into a file the getter names.
// The file is written beside its place and renamed over it, so a failing
// save leaves the old file whole.
class THbDataSetSaveToFileProcess : public THbCustomProcess {
    HB_CLASS(THbDataSetSaveToFileProcess, THbCustomProcess)
public:
    using TFileNameGetter = std::function<bool(QString& fileName)>;
    THbDataSetSaveToFileProcess(TDataSet* dataSet, TFileNameGetter getter);
    ~THbDataSetSaveToFileProcess() override;
    bool Available() override;
    void Execute() override;

private:
    class Watch;
    TDataSet* FDataSet;  // watched: nil once freed
    TFileNameGetter FGetter;
    Watch* FWatch;
};

// The stream storage a data set offers; nil when none.
IPtr<IHbStreamStored> DataSetStreamStored(TDataSet* dataSet);

class TfDataEditor : public QDialog {
    Q_OBJECT
public:
    explicit TfDataEditor(TDataSet* dataSet, QWidget* parent = nullptr);
    ~TfDataEditor() override;
    THbDBGridEh* Grid() const { return FGrid; }
    TDataSource* DsData() const { return FDsData; }
    QMenu* PopupMenu() const { return FPopup; }
    // "Zapisz do pliku...": runs the process given here.
    void SetSaveToFileProcess(const IPtr<IHbProcess>& process) { FSaveProcess = process; }
    QAction* SaveToFileAction() const { return FSaveAction; }
    THbPasteToDataSetAction* PasteAction() const { return FPaste; }

private:
    TDataSource* FDsData;
    THbDBGridEh* FGrid;
    QMenu* FPopup;
    QAction* FSaveAction;
    THbPasteToDataSetAction* FPaste;
    IPtr<IHbProcess> FSaveProcess;
    std::vector<IPtr<IHbProcess>> FGridProcesses;
};

// The editor over the creator's data (a creator with stored data only): the
// form is run by `run` (modal by default); QDialog::Accepted stores the rows
// in the creator. False when the creator offers no stored data.
bool EditMemoryDataSetCreatorData(THbCustomADMemTableCreator* creator,
                                  const std::function<int(TfDataEditor*)>& run = nullptr);
