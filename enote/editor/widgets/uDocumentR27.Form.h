#pragma once
// The R27 notice's editor window: the five section forms (header, actions,
// planned services, wagons, notes and signature) in the shared collapsible
// layout ("Dokument", "Obsługi planowe, Czynności" with "Obsługi" and
// "Czynności", "Wagony", "Uwagi, podpis"), and the window factory of
// "ltDocumentR27" that puts the layout into the editor host.
//
// Ownership: the layout form owns its layout control and the section forms
// (Qt children); the host owns the layout form. Each form holds its
// view-model by reference count and drops it with a new one or when it
// goes; a grid form's data set and data source belong to the form's owner
// component and go with the view-model.

#include "documents/edit/widgets/uDocumentUI.Intf.h"
#include "enote/editor/uDocumentR27VM.Objects.h"
#include "enote/editor/widgets/uDocumentLayout.h"
#include "framework/HbMVVM.h"
#include <QWidget>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class TBindingsList;
class TColumnEh;
class TComponent;
class TDataSet;
class TDataSource;
class TDBGridEh;
class THbBindingSupport;
class TDocumentGridNavigator;

inline const QString SDocumentR27ViewFileName = QStringLiteral("DocumentView_R27.ini");

// A label and an edit bound to one text of the info.
struct TDocumentR27LabeledEdit {
    QLabel* Label = nullptr;
    QLineEdit* Edit = nullptr;
};

// The header and footer forms: labelled edits bound to the info.
class TfDocumentR27InfoForm : public QWidget, public virtual IHbMVVMView<IStructViewModel<TDocumentR27Info>> {
    Q_OBJECT
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }
    explicit TfDocumentR27InfoForm(QWidget* AParent);
    ~TfDocumentR27InfoForm() override;
    IPtr<IStructViewModel<TDocumentR27Info>> GetViewModel() override { return FViewModel; }
    void SetViewModel(const IPtr<IStructViewModel<TDocumentR27Info>>& AViewModel) override;

protected:
    TDocumentR27LabeledEdit AddEdit(const char* AName, const QString& ALabel, const QString& AProperty);
    void BindChecked(QCheckBox* ABox, const QString& AProperty);
    std::unique_ptr<TBindingsList> FBindings;
    IPtr<THbBindingSupport> FSupport;
    IPtr<IStructViewModel<TDocumentR27Info>> FViewModel;
};

class TfDocumentR27Document : public TfDocumentR27InfoForm {
    Q_OBJECT
public:
    explicit TfDocumentR27Document(QWidget* AParent = nullptr);
    TDocumentR27LabeledEdit leZawiadomienieNr, leWagonyGotowe, lePodmiotDysponujacy, leRejestrBDO, leStacja;
};

class TfDocumentR27Foot : public TfDocumentR27InfoForm {
    Q_OBJECT
public:
    explicit TfDocumentR27Foot(QWidget* AParent = nullptr);
    TDocumentR27LabeledEdit leUwagi, lePodpisKasjera;
    QCheckBox* chkSygnaturaPKP = nullptr;
    QCheckBox* chkAdnotacjePKP = nullptr;
};

// A grid over a list section of the notice.
class TfDocumentR27GridForm : public QWidget,
                              public virtual IHbMVVMView<IDocumentDataSetEditVM>,
                              public virtual ITableForm,
                              public virtual IDataView {
    Q_OBJECT
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }
    TfDocumentR27GridForm(const char* AName, const QString& ACaption, QWidget* AParent);
    ~TfDocumentR27GridForm() override;
    IPtr<IDocumentDataSetEditVM> GetViewModel() override { return FViewModel; }
    void SetViewModel(const IPtr<IDocumentDataSetEditVM>& AViewModel) override;
    void SetContentStyle(const TDocumentCellStyle& AStyle) override;
    // Sizes the columns again from their samples.
    void DataLoaded() override;
    TDBGridEh* Grid() const { return FGrid; }
    TDataSet* DataSet() const { return FDataSet; }
    TColumnEh* ColumnByName(const QString& AName) const;

protected:
    TColumnEh* AddColumn(const char* AName, const QString& ACaption, const char* AField, const QString& ASample);
    virtual void ViewModelAttached() {}
    void ColumnsWidthPrepare();
    TDBGridEh* FGrid = nullptr;
    TDocumentGridNavigator* FNavigator = nullptr;
    IPtr<IDocumentDataSetEditVM> FViewModel;
    std::unique_ptr<TComponent> FOwner;
    TDataSet* FDataSet = nullptr;
    TDataSource* FSource = nullptr;
    QList<QPair<TColumnEh*, QString>> FSamples;
    QStringList FColumnNames;
};

class TfDocumentR27Actions : public TfDocumentR27GridForm {
    Q_OBJECT
public:
    explicit TfDocumentR27Actions(QWidget* AParent = nullptr);
};

class TfDocumentR27Services : public TfDocumentR27GridForm {
    Q_OBJECT
public:
    explicit TfDocumentR27Services(QWidget* AParent = nullptr);
};

class TfDocumentR27Wagons : public TfDocumentR27GridForm {
    Q_OBJECT
public:
    explicit TfDocumentR27Wagons(QWidget* AParent = nullptr);
    // The colour the wagon number's text takes (error or content colour).
    static QColor NumberColor(bool ACorrect);
    // The colour the in-place editor of the number shows now (invalid: none open).
    QColor EditorTextColor() const;

protected:
    void ViewModelAttached() override;

private:
    void EditorWatch(QWidget* AFocused);
    IPtr<IDocumentR27WagonsEditVM> FWagons;
    QPointer<QLineEdit> FEditor;
};

class TflcDocumentR27 : public QWidget,
                        public virtual IEditableDocumentView,
                        public virtual IHbMVVMView<IDocumentEditVM> {
    Q_OBJECT
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }
    explicit TflcDocumentR27(QWidget* AParent = nullptr);
    ~TflcDocumentR27() override;

    // IEditableDocumentView
    void DataLoaded() override;
    void SectionsCollapse() override;
    void SectionsExpand() override;
    void ViewChanged() override {}
    void ViewRestore(const QString& AFileName) override;
    void ViewSave(const QString& AFileName) override;
    // IHbMVVMView: the sections take theirs from it.
    IPtr<IDocumentEditVM> GetViewModel() override { return IPtr<IDocumentEditVM>(FViewModel.get()); }
    void SetViewModel(const IPtr<IDocumentEditVM>& AViewModel) override;
    IPtr<IDocumentR27EditVM> ViewModel() const { return FViewModel; }

    // lgrNaglowekDane expanded (hidden and borderless) or collapsed (one bar).
    void NaglowekDaneSetExpanded(bool AValue);

    TDocumentLayoutControl* lcLayoutControl = nullptr;
    TDocumentLayoutGroup* lgrDocumentData = nullptr;
    TDocumentLayoutGroup* lgrNaglowekDane = nullptr;
    TDocumentLayoutGroup* lgrObslugi = nullptr;
    TDocumentLayoutGroup* lgrCzynnosci = nullptr;
    TDocumentLayoutGroup* lgrWagons = nullptr;
    TDocumentLayoutGroup* lgrFoot = nullptr;
    TfDocumentR27Document* fDocument = nullptr;
    TfDocumentR27Actions* fActions = nullptr;
    TfDocumentR27Services* fServices = nullptr;
    TfDocumentR27Wagons* fWagons = nullptr;
    TfDocumentR27Foot* fFoot = nullptr;
    QMenu* pmMenu = nullptr;
    TDocumentCellStyle styleTableContent;

private:
    IPtr<IDocumentR27EditVM> FViewModel;
};

// The editor window of "ltDocumentR27": the host with the R27 layout.
class TDocumentR27EditViewFactory : public TInterfacedObject, public virtual IDocumentWorkBookViewFactory {
    HB_CLASS(TDocumentR27EditViewFactory, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    IPtr<IDocumentWorkbookView> Produce(QWidget* AOwner) override;
    // The layout over a new edit view-model from the container.
    static TflcDocumentR27* CreateLayout(QWidget* AOwner);
};

// The windows of the R27 notice: the window factory of "ltDocumentR27" and
// the generator wizard's view process (after the R27 factories).
void RegisterDocumentR27Windows();
