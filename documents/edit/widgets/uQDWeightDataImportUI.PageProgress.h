#pragma once
// The wizard's reading page: a bar and a status line, both told by one
// progress group.
//
// Ownership: the controls are the page's children; the progress group is
// reference counted.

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

class TfWeightDataImportPageProgress : public QWidget {
    Q_OBJECT
public:
    explicit TfWeightDataImportPageProgress(QWidget* parent = nullptr);
    // Reports to the bar and the status edit.
    const IPtr<IHbProgress>& Progress() const { return FProgress; }

    QProgressBar* pbProgress = nullptr;
    QLineEdit* edtStatus = nullptr;

private:
    IPtr<IHbProgress> FProgress;
};
