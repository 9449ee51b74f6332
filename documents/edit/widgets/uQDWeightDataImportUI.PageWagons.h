#pragma once
// The wizard's wagons page: the weighings read, filtered by the view-model's
// filter data and chosen for the import.
//
// Ownership: the wagon data set and its data source belong to the page and
// go with a new view-model or with the page; the bindings go first.

#include "documents/edit/uDocumentEdit.Intf.h"
#include <QWidget>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class TBindingsList;
class TComponent;
class TDataSet;
class TDataSource;
class TDBGridEh;
class TcxDateEdit;
class THbBindingSupport;

class TfWeightDataImportPageWagons : public QWidget {
    Q_OBJECT
public:
    explicit TfWeightDataImportPageWagons(QWidget* parent = nullptr);
    ~TfWeightDataImportPageWagons() override;
    void SetViewModel(const IPtr<IWeightDataImportVM>& AViewModel);
    // Refills the chosen weighings from the selected rows and the info text.
    void SelectionChanged();
    TDataSet* DataSet() const { return FDataSet; }

    TDBGridEh* gtvWagons = nullptr;
    QLabel* lblInfo = nullptr;
    QLineEdit* leFilterWagonNum = nullptr;
    QLineEdit* leFilterGroupId = nullptr;
    TcxDateEdit* leFilterWeightDate = nullptr;
    QLineEdit* leFilterConsignee = nullptr;
    QLineEdit* leFilterCommodity = nullptr;
    QCheckBox* chkFilterLoaded = nullptr;
    QCheckBox* chkFilterEmpty = nullptr;
    QAction* actWeightDateClear = nullptr;

private:
    void Detach();
    void PrepareFields();
    void UpdateInfo();
    std::unique_ptr<TBindingsList> FBindings;
    IPtr<THbBindingSupport> FSupport;
    IPtr<IWeightDataImportVM> FViewModel;
    std::unique_ptr<TComponent> FOwner;
    TDataSet* FDataSet = nullptr;
    TDataSource* FSource = nullptr;
};
