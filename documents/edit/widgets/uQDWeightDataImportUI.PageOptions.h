#pragma once
// The wizard's first page: the date range and the items to take over, bound
// to the import options of the view-model's data.
//
// Ownership: the controls are the page's children; the bindings go before
// the view-model they refer to.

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

class TfWeightDataImportPageOptions : public QWidget {
    Q_OBJECT
public:
    explicit TfWeightDataImportPageOptions(QWidget* parent = nullptr);
    ~TfWeightDataImportPageOptions() override;
    void SetViewModel(const IPtr<IWeightDataImportVM>& AViewModel);

    TcxDateEdit* edtDateFrom = nullptr;
    TcxDateEdit* edtDateTo = nullptr;
    QGroupBox* grpItems = nullptr;
    // In the order of the import items' bits.
    QList<QCheckBox*> chkItems;
    QCheckBox* chkWeightDataImportTareDecl = nullptr;

private:
    void Detach();
    std::unique_ptr<TBindingsList> FBindings;
    IPtr<THbBindingSupport> FSupport;
    IPtr<IWeightDataImportVM> FViewModel;
};
