#pragma once
// The section form "Pliki załączone": the files (PDF, Word, Excel) that go
// with the note to the carrier, one row per file with its number and full
// name. The user picks files in an open-file dialog, several at once: from
// the name's button ("…"), by a double click or F2 on a row, or by moving
// into the new row (the navigator's append), which opens the dialog at
// once; cancelling it leaves no empty row. A name whose file is gone from
// the disk shows in the error style.
//
// Ownership: a widget of its document view. The data set the view-model
// makes belongs to the form (a component it owns) and goes with the next
// view-model or the form. The view-model is counted and held; the note's
// list under it must outlive its being set here.

#include "documents/edit/widgets/uDocumentUI.Intf.h"
#include "enote/model/uELPCommonVM.Intf.h"
#include "framework/HbMVVM.h"
#include <QWidget>
#include <functional>
#include <memory>

class QFileDialog;
class QMenu;
class QToolButton;
class TColumnEh;
class TComponent;
class TDBGridEh;
class TDataSet;
class TDataSource;
class TDocumentGridNavigator;

inline const QString SELPAttachmentsFilesCaption = QStringLiteral("Pliki załączone");
inline const QString SELPAttachmentsFilesDialogTitle = QStringLiteral("Wybierz plik do załączenia do listu");

// The dialog's filter in the platform's "text|mask" form, and in Qt's.
QString ELPAttachmentsFilesFilter();
QStringList ELPAttachmentsFilesNameFilters();

class TfELPAttachmentsFiles : public QWidget,
                              public virtual IHbMVVMView<IELPAttachmentsFilesEditVM>,
                              public virtual ITableForm,
                              public virtual IParentMenuSupport {
    Q_OBJECT
public:
    explicit TfELPAttachmentsFiles(QWidget* AParent = nullptr);
    ~TfELPAttachmentsFiles() override;
    // A widget: not counted.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

    IPtr<IELPAttachmentsFilesEditVM> GetViewModel() override { return FViewModel; }
    void SetViewModel(const IPtr<IELPAttachmentsFilesEditVM>& AValue) override;
    // ITableForm
    void SetContentStyle(const TDocumentCellStyle& AStyle) override;
    // IParentMenuSupport: the item's sub-items join the grid's menu.
    void Add(QAction* AMenuItem) override;

    // The file choice for the current row (a new one when there is none):
    // false when the dialog was cancelled.
    bool ChooseFiles();
    // Runs the dialog; the tests answer in its place (true: chosen, with
    // the names in AFiles).
    std::function<bool(QFileDialog& ADialog, QStringList& AFiles)> OpenDialogExec;

    TDBGridEh* cxGrid = nullptr;
    TColumnEh* clmnRecNo = nullptr;
    TColumnEh* clmnFileName = nullptr;
    TDocumentGridNavigator* Navigator = nullptr;
    QToolButton* btnFileChoose = nullptr;
    QMenu* pmMenu = nullptr;
    TDataSet* DataSet() const { return FDataSet; }
    const TDocumentCellStyle& StyleContent() const { return FStyleContent; }
    const TDocumentCellStyle& StyleContentError() const { return FStyleContentError; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    IPtr<IDocumentSectionEditVM> Section() const;
    bool ExecuteDialog(QStringList& AFiles);
    void NewRowEntered();
    void DataDetach();

    IPtr<IELPAttachmentsFilesEditVM> FViewModel;
    std::unique_ptr<TComponent> FOwner;  // owns the data source and the data set
    TDataSet* FDataSet = nullptr;
    TDataSource* FSource = nullptr;
    TDocumentCellStyle FStyleContent;
    TDocumentCellStyle FStyleContentError;
    bool FChoosing = false;
};
