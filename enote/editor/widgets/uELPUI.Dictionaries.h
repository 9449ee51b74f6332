#pragma once
// The window "Aktualizacja słowników ELP": one row per dictionary being
// updated with its status image and message, the progress line and bar,
// "Odśwież wszystkie", "Aktualizuj" and "Zamknij". The view process shows
// it modally, at least 60 % of the main window each way.
//
// The rows are a grid over the view-model's status data set, with the
// position text "[RecordIndex] z [RecordCount]" under it.
//
// Ownership: the window is a Qt object of its creator and holds its
// view-model while attached; it owns the data source and the status data
// set of the attached view-model (freed on detach). The view process makes
// and frees one window per call.

#include "enote/editor/uELPDictionaries.VM.h"
#include "framework/ui/binding/HbBind.Components.h"
#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TColumnEh;
class TDBGridEh;
class TDataSet;
class TDataSource;
class TDocumentGridNavigator;

inline const QString SELPDictionariesUpdateCaption = QStringLiteral("Aktualizacja słowników ELP");

class TfELPDictionariesUpdate : public QDialog {
    Q_OBJECT
public:
    explicit TfELPDictionariesUpdate(QWidget* AParent = nullptr);
    ~TfELPDictionariesUpdate() override;
    // Attaches the rows, the check box and the progress; null detaches.
    void SetViewModel(const IPtr<IELPDictionariesUpdateVM>& AViewModel);
    // The picture of a status (0 waiting, 1 done, 2 warning, 3 error).
    static QIcon StatusImage(int AStatus);
    QCheckBox* chkRefreshAll;
    QLineEdit* edtProgress;
    QProgressBar* pbProgress;
    TDBGridEh* gtvStatus;
    TDocumentGridNavigator* navStatus;
    TColumnEh* clmnRecNo;
    TColumnEh* clmnDictionary;
    TColumnEh* clmnStatus;
    TColumnEh* clmnMessage;
    QPushButton* btnUpdate;
    QPushButton* btnClose;
    TDataSource* dsData() const { return FDataSource.get(); }

private:
    void Detach();
    IPtr<IELPDictionariesUpdateVM> FViewModel;
    std::unique_ptr<TBindingsList> FBindings;
    IPtr<THbBindingSupport> FSupport;
    std::unique_ptr<TDataSource> FDataSource;
    std::unique_ptr<TDataSet> FDataSet;
};

struct IELPDictionariesUpdateViewProcess : virtual IInterface {
    HB_INTERFACE_NAMED(IELPDictionariesUpdateViewProcess)
    virtual bool Execute(const IPtr<IELPDictionariesUpdateVM>& AViewModel) = 0;
};

class TELPDictionariesUpdateViewProcess : public TInterfacedObject, public virtual IELPDictionariesUpdateViewProcess {
    HB_CLASS(TELPDictionariesUpdateViewProcess, TInterfacedObject)
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    // False only when the window was closed with the cancel result.
    bool Execute(const IPtr<IELPDictionariesUpdateVM>& AViewModel) override;
    // Runs the window modally (tests put their own driver here).
    static inline std::function<int(TfELPDictionariesUpdate&)> DialogExec;
};
