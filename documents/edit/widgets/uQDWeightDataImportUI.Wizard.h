#pragma once
// The wizard "Import danych ważenia wagonów": the options page (date range,
// the items to take over), the reading page (progress of the weighbridge
// read) and the wagons page (the weighings read, filtered and chosen for
// the document); "Importuj" hands the choice to the document's write
// process.
//
// Ownership: every page and control is a child of the wizard; the wagon
// data set and its data source belong to the wagons page and go with a new
// view-model or with the page. The view-model is held by reference count;
// the bindings are detached before the data they refer to can go.

#include "documents/edit/uDocumentEdit.Intf.h"
#include "documents/edit/widgets/uQDWeightDataImportUI.PageOptions.h"
#include "documents/edit/widgets/uQDWeightDataImportUI.PageProgress.h"
#include "documents/edit/widgets/uQDWeightDataImportUI.PageWagons.h"
#include "framework/ui/HbForms.h"
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;
class TBindingsList;
class TComponent;
class TDataSet;
class TDataSource;
class TDBGridEh;
class TcxDateEdit;
class THbBindingSupport;

inline const QString SWeightImportWizardCaption = QStringLiteral("Import danych ważenia wagonów");




class TfWeightDataImportWizard : public THbForm {
    Q_OBJECT
public:
    enum TPage { wpOptions, wpReading, wpWagons };
    explicit TfWeightDataImportWizard(QWidget* parent = nullptr);
    ~TfWeightDataImportWizard() override;
    void SetViewModel(const IPtr<IWeightDataImportVM>& AViewModel);

    TPage ActivePage() const;
    QString PageCaption() const;

    TfWeightDataImportPageOptions* FViewOptions = nullptr;
    TfWeightDataImportPageProgress* FViewProgress = nullptr;
    TfWeightDataImportPageWagons* FViewWagons = nullptr;
    QPushButton* btnBack = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnImport = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnHelp = nullptr;

private:
    void ShowPage(TPage APage);
    void NextClicked();
    void ImportClicked();
    QStackedWidget* FPages = nullptr;
    QLabel* FCaption = nullptr;
    IPtr<IWeightDataImportVM> FViewModel;
    IPtr<IHbProcess> FExecuteProcess;
};

// Shows the wizard modally over the program's main window; anything but
// an import ends the calling command silently (EAbort).
void ExecuteWeightDataImportWizard(const IPtr<IWeightDataImportVM>& AViewModel);
