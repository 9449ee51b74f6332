#pragma once
// The wizard "Generowanie dokumentu R27": the wagons page (every wagon of
// the source, all chosen at start) and the options page (the arrival list,
// the items taken over, the destination), "&Wykonaj" running the generator.
//
// Ownership: the pages and controls are children of the wizard; the wagon
// data set and its data source belong to the wagons page and go with a new
// view-model or with the page; the bindings are detached before the data
// they refer to can go. The view-model is held by reference count.

#include "documents/edit/uDocumentEdit.Intf.h"
#include "framework/ui/HbForms.h"
#include <QWidget>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class TBindingsList;
class TComponent;
class TDataSet;
class TDataSource;
class TDBGridEh;
class TDocumentGridNavigator;
class THbBindingSupport;

inline const QString SDocumentR27GenerateCaption = QStringLiteral("Generowanie dokumentu R27");

class TfDocumentR27GeneratePageWagons : public QWidget {
    Q_OBJECT
public:
    explicit TfDocumentR27GeneratePageWagons(QWidget* AParent = nullptr);
    ~TfDocumentR27GeneratePageWagons() override;
    void SetViewModel(const IPtr<IDocumentGenerateR27VM>& AViewModel);
    // Each row's selection into its wagon's Selected flag.
    void SelectionChanged();
    TDataSet* DataSet() const { return FDataSet; }
    TDBGridEh* gtvWagons = nullptr;
    TDocumentGridNavigator* Navigator = nullptr;

private:
    void Detach();
    IPtr<IDocumentGenerateR27VM> FViewModel;
    std::unique_ptr<TComponent> FOwner;
    TDataSet* FDataSet = nullptr;
    TDataSource* FSource = nullptr;
    bool FSelecting = false;
};

class TfDocumentR27GeneratePageOptions : public QWidget {
    Q_OBJECT
public:
    explicit TfDocumentR27GeneratePageOptions(QWidget* AParent = nullptr);
    ~TfDocumentR27GeneratePageOptions() override;
    void SetViewModel(const IPtr<IDocumentGenerateR27VM>& AViewModel);
    // The file choice with the edit's text as the first name.
    void SelectFile();

    QLabel* lblWagonyPodstawiono = nullptr;
    QLineEdit* leWykazNR = nullptr;
    QLineEdit* leWykazDnia = nullptr;
    QLineEdit* leWykazGodzina = nullptr;
    QCheckBox* chkItemsNumber = nullptr;
    QCheckBox* chkItemsNetto = nullptr;
    QCheckBox* chkItemsTara = nullptr;
    QCheckBox* chkItemsNotes = nullptr;
    QCheckBox* chkDestinationNew = nullptr;
    QLineEdit* edtDestinationFileName = nullptr;
    QCheckBox* chkDestinationOverride = nullptr;

private:
    std::unique_ptr<TBindingsList> FBindings;
    IPtr<THbBindingSupport> FSupport;
    IPtr<IDocumentGenerateR27VM> FViewModel;
};

class TfDocumentR27GenerateView : public THbForm {
    Q_OBJECT
public:
    enum TPage { wcpWagons, wcpOptions };
    explicit TfDocumentR27GenerateView(QWidget* AParent = nullptr);
    ~TfDocumentR27GenerateView() override;
    void SetViewModel(const IPtr<IDocumentGenerateR27VM>& AViewModel);
    TPage ActivePage() const;
    QString PageTitle() const;
    QString PageDescription() const;
    // The buttons' states (the finish button with the execute process).
    void UpdateActions();

    TfDocumentR27GeneratePageWagons* FPageWagons = nullptr;
    TfDocumentR27GeneratePageOptions* FPageOptions = nullptr;
    QPushButton* btnBack = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnFinish = nullptr;
    QPushButton* btnNext = nullptr;

private:
    // Leaving the wagons page checks the choice; false keeps the page.
    bool ShowPage(TPage APage);
    void FinishClicked();
    QStackedWidget* FPages = nullptr;
    QLabel* FTitle = nullptr;
    QLabel* FDescription = nullptr;
    IPtr<IDocumentGenerateR27VM> FViewModel;
    IPtr<IHbProcess> FExecuteProcess;
};

class TDocumentR27GeneratorViewProcess : public TInterfacedObject, public virtual IDocumentR27GeneratorViewProcess {
    HB_CLASS(TDocumentR27GeneratorViewProcess, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    void Execute(const IPtr<IDocumentGenerateR27VM>& AViewModel) override;
    // Told the wizard before it shows (the tests look at it there).
    static inline std::function<void(TfDocumentR27GenerateView*)> OnShow;
};
