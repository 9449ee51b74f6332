#pragma once
// The notepad: a non-visual component describing a dictionary list (its
// columns, data options, filter service, details) and reading the chosen
// record's values by key.
//
// Ownership: the notepad owns its columns, data options, filter service and
// details; the criteria component (ColumnsDef) and the form manager are
// only referenced, watched by free notification. The two support clients
// are reference counted and forget the notepad when it goes.

#include "framework/data/HbDBUtils.h"
#include "framework/data/HbDaneKryt.h"
#include "framework/ui/HbDbGridEhDecorators.h"
#include "framework/ui/HbNotepadBase.h"
#include "platform/rtl/UiTypes.h"
#include "framework/ui/notepad/HbNotepadData.h"
#include <QFont>
#include <QIcon>
#include <QPointer>
#include <memory>

enum TSortOrder { nsoAscending, nsoDescending, nsoNone };
enum TColumnAlignment { caLeft, caRight, caCenter, caDefault };
enum TColumnDefineKind { cdkRecreate, cdkUpdateAndAdd, cdkUpdate };
enum TComputeSizeKind { cskAppMainForm };

inline const char* const HB_NOTEPAD_PRESENTER_DETAILS_ID = "HB_NOTEPAD_PRESENTER_DETAILS_ID";
inline const char* const HB_NOTEPAD_FILTER_OPTIONS_ID = "HB_NOTEPAD_FILTER_OPTIONS_ID";

class THbNotepad;
class THbCustomStoreHost;
class TFormManager;
class TFNotatnik;

using TSetQueryParams = std::function<void(TObject* sender, TDataSet* dataSet)>;
using TSetDataSetParamsIntfEvent = std::function<void(TObject* sender, const IPtr<IHbDataSetParameterizable>& params)>;
using TSetQueryParamsRef = std::function<void(TObject* sender, TDataSet* dataSet)>;
using TOnNotepadDataSetEvent = std::function<void(TObject* sender, TDataSet* dataSet)>;
using TCanChangeData = std::function<void(TObject* sender, TDataSet* dataSet, bool& deleteAllowed, bool& editAllowed)>;

// ---------------------------------------------------------------- columns

class TNotatnikColumn : public TCollectionItem {
    HB_CLASS(TNotatnikColumn, TCollectionItem)
public:
    TNotatnikColumn() = default;
    ~TNotatnikColumn() override;

    THbNotepad* Notatnik() const;
    const QString& FieldName() const { return FFieldName; }
    // Ignored while the notepad's definition is fixed.
    void SetFieldName(const QString& v);
    HbNotepad::TFieldKind FieldKind() const { return FFieldKind; }
    // Ignored while the definition is fixed; a second key column is refused.
    void SetFieldKind(HbNotepad::TFieldKind v);
    const QString& Title() const { return FTitle; }
    void SetTitle(const QString& v) { FTitle = v; Changed(false); }
    uint16_t Width() const { return FWidth; }
    void SetWidth(uint16_t v) { FWidth = v; Changed(false); }
    int32_t MinColWidth = 0;
    bool AutoFitColWidth = true;
    TColumnAlignment Alignment = caDefault;
    bool Visible() const { return FVisible; }
    void SetVisible(bool v) { FVisible = v; Changed(false); }
    bool ReadOnly = false;
    bool Required = true;
    bool TitleButton = true;
    TSortOrder SortOrder = nsoNone;
    int32_t SortIndex = 0;
    bool BoolValue = false;
    bool BoolValueRaw = false;
    Variant DefaultValue; // Unassigned: none
    QString DisplayMask, EditMask, CustomConstraint, ConstraintErrorMessage;
    TField::TFieldGetTextEvent OnGetText;
    TField::TFieldSetTextEvent OnSetText;

    THbFieldGetTextDelegate* FieldGetTextDelegate() const { return FGetTextDelegate.get(); }
    TClass FieldGetTextDelegateClass() const;
    QString FieldGetTextDelegateClassName() const;
    // A new delegate of the class (the old one is freed).
    void SetFieldGetTextDelegateClass(TClass cls);
    void SetFieldGetTextDelegateClassName(const QString& name);
    // A copy of value, of its class.
    void SetFieldGetTextDelegate(const THbFieldGetTextDelegate* value);
    // Takes value over.
    void SetFieldGetTextDelegateRef(THbFieldGetTextDelegate* value) { FGetTextDelegate.reset(value); }

    // The value read from the chosen record.
    Variant Value;
    void ValueClear() { Value = Variant(); }
    bool GetTextSupported() const { return bool(OnGetText) || FGetTextDelegate; }
    void GetText(TField* field, QString& text, bool displayText);
    QString DisplayName() const override { return FFieldName; }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    friend class TNotatnikColumns;
    friend class THbNotepad; // criteria define columns whatever the protection
    bool DefinitionFixed() const;
    QString FFieldName;
    HbNotepad::TFieldKind FFieldKind = HbNotepad::fkData;
    QString FTitle;
    uint16_t FWidth = 0;
    bool FVisible = true;
    std::unique_ptr<THbFieldGetTextDelegate> FGetTextDelegate;
};

class TNotatnikColumns : public TOwnedCollection {
    HB_CLASS(TNotatnikColumns, TOwnedCollection)
public:
    explicit TNotatnikColumns(THbNotepad* notatnik = nullptr);
    THbNotepad* Notatnik() const { return FNotatnik; }

    TNotatnikColumn* Items(int index) const { return static_cast<TNotatnikColumn*>(GetItem(index)); }
    // Ignored while the definition is fixed.
    void SetItems(int index, const TNotatnikColumn* value);
    // The data columns only, by their order among them.
    int DataItemsCount() const;
    TNotatnikColumn* DataItems(int index) const;
    void SetDataItems(int index, const TNotatnikColumn* value);

    TNotatnikColumn* Add() { return static_cast<TNotatnikColumn*>(TCollection::Add()); }
    TNotatnikColumn* Add(const QString& fieldName, const QString& title, uint16_t width);
    TNotatnikColumn* Insert(const QString& fieldName, HbNotepad::TFieldKind fieldKind, TSortOrder sortOrder,
                            const QString& title, const QString& editMask, const QString& displayMask,
                            const QString& constraint, const QString& constraintMessage, uint16_t width,
                            TColumnAlignment alignment, bool readOnly, bool titleButton, bool visible);
    // The last column of that field (without regard to case); nil.
    TNotatnikColumn* FindColumn(const QString& fieldName) const;
    // "Nie znaleziono kolumny dla pola: %s" when there is none.
    TNotatnikColumn* ColumnByFieldName(const QString& fieldName) const;
    TNotatnikColumn* FindOrAddColumn(const QString& fieldName);
    // The first key column; nil.
    TNotatnikColumn* GetFieldID() const;
    QString GetIdFieldNames() const;
    // Visible columns, a width of 0 counting 64.
    int ColumnsWidth() const;
    // The current record's values into the key and data columns.
    void ReadFieldValues(TDataSet* dataSet);
    void ValuesClear();

protected:
    void Update(TCollectionItem* item) override;

private:
    THbNotepad* FNotatnik;
};

// ---------------------------------------------------------------- details and filters

// Builds the control that shows the current record's details.
class THbNotepadDetailsPresenter : public THbOwnedPersistent {
    HB_CLASS(THbNotepadDetailsPresenter, THbOwnedPersistent)
public:
    // A widget made for owner over the master data source (Qt parent: owner).
    virtual QObject* PrepareControl(QObject* owner, TDataSource* masterSource) = 0;
};
using THbNotepadDetailsPresenterClass = TClass;

class THbNotepadDetails : public THbOwnedPersistent {
    HB_CLASS(THbNotepadDetails, THbOwnedPersistent)
public:
    THbNotepadDetails() = default;
    ~THbNotepadDetails() override;
    bool Active = true;
    // Show the detail panel when the window opens.
    bool Visible = false;
    THbNotepadDetailsPresenter* DetailPresenter() const { return FDetailPresenter.get(); }
    TClass DetailPresenterClass() const { return FDetailPresenterClass; }
    void SetDetailPresenterClass(TClass cls);
    QString DetailPresenterClassName() const;
    void SetDetailPresenterClassName(const QString& name);
    // Takes value and its class over.
    void SetDetailPresenterRef(THbNotepadDetailsPresenter* value);

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    std::unique_ptr<THbNotepadDetailsPresenter> FDetailPresenter;
    TClass FDetailPresenterClass = nullptr;
};

struct INotepadFilterService : virtual IInterface {
    HB_INTERFACE(INotepadFilterService, "{70BF5AE0-C97E-447F-A8A3-CC71234E6BE8}")
    virtual IPtr<IHbNotepadData> GetData() = 0;
    virtual void SetData(const IPtr<IHbNotepadData>& value) = 0;
    // The filter's control (a widget parented to owner), or nil.
    virtual QObject* CreateFilterControl(QObject* owner) = 0;
};

// What a filter control implements: the notepad hands it its service.
struct INotepadFilter : virtual IInterface {
    HB_INTERFACE(INotepadFilter, "{DD684116-FE40-4008-8846-58A2BD4EEA2D}")
    virtual IPtr<INotepadFilterService> GetFilterService() = 0;
    virtual void SetFilterService(const IPtr<INotepadFilterService>& value) = 0;
};

// Base of the notepad filters; owned by its notepad (not counted).
class TNotepadFilterServiceBase : public THbInterfacedPersistent, public virtual INotepadFilterService {
    HB_CLASS(TNotepadFilterServiceBase, THbInterfacedPersistent)
public:
    TNotepadFilterServiceBase()
    {
        RemoveReferenceCount();
        Active = true;
    }
    bool Active = false;
    IPtr<IHbNotepadData> GetData() override { return FData; }
    void SetData(const IPtr<IHbNotepadData>& value) override { FData = value; }
    QObject* CreateFilterControl(QObject* owner) override
    {
        (void)owner;
        return nullptr;
    }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    IPtr<IHbNotepadData> FData;
};
using TNotepadFilterServiceClass = TClass;

// ---------------------------------------------------------------- support clients

class THbNotepadSQLSupportClient : public TInterfacedObject, public virtual IHbNotepadSQLSupportClient {
    HB_CLASS(THbNotepadSQLSupportClient, TInterfacedObject)
public:
    explicit THbNotepadSQLSupportClient(THbNotepad* notepad = nullptr) : FNotepad(notepad) {}
    THbNotepad* Notepad() const { return FNotepad; }
    void SetNotepad(THbNotepad* v) { FNotepad = v; }

    THbNotepadStatesInit GetInitState() override;
    void DataSetAfterClose(TDataSet* dataSet) override;
    void DataSetAfterOpen(TDataSet* dataSet) override;
    void DataSetBeforeClose(TDataSet* dataSet) override;
    void DataSetBeforeOpen(TDataSet* dataSet) override;
    QString IdFieldName() override;
    // The template formatted with each field name of the columns of those
    // kinds, joined with the separator.
    QString FieldNames(const QString& fieldTemplate, const QString& separator, HbNotepad::TFieldKinds kinds) override;
    // Empty while no window sorts on the server.
    QString OrderBy() override;
    void ReadParams(TDataSet* dataSet) override;
    void ReadParams(const IPtr<IHbDataSetParameterizable>& params) override;

private:
    THbNotepad* FNotepad;
};

class THbNotepadDataSetSupport : public TInterfacedObject, public virtual IHbNotepadDataSetSupportClient {
    HB_CLASS(THbNotepadDataSetSupport, TInterfacedObject)
public:
    explicit THbNotepadDataSetSupport(THbNotepad* notepad = nullptr) : FNotepad(notepad) {}
    THbNotepad* Notepad() const { return FNotepad; }
    void SetNotepad(THbNotepad* v) { FNotepad = v; }

    void ReadParams(const IPtr<IHbDataSetParameterizable>& params) override;
    void SetDefaultValues(TDataSet* dataSet) override;
    void SetFieldProperties(TDataSet* dataSet) override;

private:
    THbNotepad* FNotepad;
};

// ---------------------------------------------------------------- grid options

enum THbNotepadGridOptionsValue { ngvFontTable, ngvFontTitle, ngvShowRecNo, ngvDefineColumns };
using THbNotepadGridOptionsValues = TSet<THbNotepadGridOptionsValue>;

// A notepad's grid options: a value is its own when marked in
// AssignedValues (or without parent options), else the parent's (the
// program-wide defaults). The parent is only referenced.
class THbNotepadGridOptions : public TPersistent {
    HB_CLASS(THbNotepadGridOptions, TPersistent)
public:
    explicit THbNotepadGridOptions(const THbNotepadGridOptions* parent = nullptr) : FParent(parent) { RestoreDefaults(); }
    void RestoreDefaults();
    const THbNotepadGridOptions* ParentOptions() const { return FParent; }
    void SetParentOptions(const THbNotepadGridOptions* v) { FParent = v; }
    THbNotepadGridOptionsValues AssignedValues;
    // Counts the changes.
    int Version() const { return FVersion; }

    bool DefineColumns() const;
    void SetDefineColumns(bool v);
    bool ShowRecNo() const;
    void SetShowRecNo(bool v);
    QFont FontTable() const;
    void SetFontTable(const QFont& v);
    QFont FontTitle() const;
    void SetFontTitle(const QFont& v);

    // Copies only the values marked in the source.
    void Assign(const TPersistent* source) override;

private:
    bool Own(THbNotepadGridOptionsValue v) const { return AssignedValues.Contains(v) || !FParent; }
    template <class T>
    void Set(THbNotepadGridOptionsValue bit, T& field, const T& value);
    const THbNotepadGridOptions* FParent;
    bool FDefineColumns = false;
    bool FShowRecNo = true;
    QFont FFontTable, FFontTitle;
    int FVersion = 0;
};

// The program-wide defaults every notepad's options fall back on.
THbNotepadGridOptions& NotepadDefaultGridOptions();

// ---------------------------------------------------------------- notepad

class THbNotepad : public TCustomNotatnik {
    HB_CLASS(THbNotepad, TCustomNotatnik)
public:
    explicit THbNotepad(TComponent* owner = nullptr);
    ~THbNotepad() override;

    // The definition is fixed: columns, their field names and kinds and the
    // title change only while loading.
    bool DefaultData() const { return FDefaultData; }
    void SetDefaultData(bool v) { FDefaultData = v; }
    bool DefinitionFixed() const { return FDefaultData && !Loading(); }

    TNotatnikColumns* Columns() const { return FColumns.get(); }
    void SetColumns(const TNotatnikColumns* value);
    THbDaneKryteriow* ColumnsDef() const { return FColumnsDef; }
    // Outside loading (or with ColumnsDefSetOnLoading) updates and adds columns.
    void SetColumnsDef(THbDaneKryteriow* value);
    bool ColumnsDefSetOnLoading = false;
    // "Nie przypisano wartości dla własności ColumnsDef." without criteria.
    void ColumnsDefine(TColumnDefineKind kind);

    // The settings store that keeps the window's placement and grid layout
    // (watched: forgotten when it is freed); with an empty StoreSection
    // nothing is kept.
    THbCustomStoreHost* StoreHost() const { return FStoreHost; }
    void SetStoreHost(THbCustomStoreHost* value);
    // Section of the window's layout in the store host.
    const QString& StoreSection() const { return FStoreSection; }
    void SetStoreSection(const QString& v) { FStoreSection = v; }
    const QString& WindowTitle() const { return FWindowTitle; }
    // Ignored while the definition is fixed.
    void SetWindowTitle(const QString& v);
    // The stored id, or the component's name when it is empty.
    QString FormIdString() const { return FFormIdString.isEmpty() ? Name() : FFormIdString; }
    void SetFormIdString(const QString& v) { FFormIdString = v; }
    TFormManager* FormManager() const { return FFormManager; }
    void SetFormManager(TFormManager* value);
    bool Modyfikacja() const { return FModyfikacja; }
    // True only with a key column (or while loading).
    void SetModyfikacja(bool v);
    // Bit set of rights: bit 2 edit, bit 3 add, bit 4 delete.
    int32_t UserRight = 0;
    int32_t HelpContext = 0;
    bool DesignPos = true;
    bool DesignSize = false;
    int32_t ShowHeight = 0, ShowLeft = 0, ShowTop = 0, ShowWidth = 0;
    // The open window's search text, else the stored one; a different text
    // (without regard to case) is looked for in every column of an open window.
    QString InplaceSearchText() const;
    void SetInplaceSearchText(const QString& value);
    const QString& StoredInplaceSearchText() const { return FInplaceSearchText; }
    QIcon ModalIcon;

    // Row colours.
    TColor ColorHighBack = 10 | (36 << 8) | (106 << 16), ColorHighFont = 0xFFFFFF, ColorNormalBack = 0xFFFFFF,
           ColorNormalFont = 0x000000;
    TColor ColorSelectedBack, ColorSelectedFont, ColorSelFixedBack;
    bool ColorUseDefaultStyle = true;

    THbCustomNotepadDataOptionsClass DataOptionsClass() const { return FDataOptionsClass; }
    // New options of the class take over the old ones' settings; the notepad
    // becomes their data-set and SQL client.
    void SetDataOptionsClass(THbCustomNotepadDataOptionsClass cls);
    QString DataOptionsClassName() const;
    // Through the class registry; an empty name drops the options.
    void SetDataOptionsClassName(const QString& name);
    THbCustomNotepadDataOptions* DataOptions() const { return FDataOptions.get(); }
    // Copies value into the own options (made of value's class when needed).
    void SetDataOptions(const THbCustomNotepadDataOptions* value);
    // The data interface of the options, nil without options or data set.
    IPtr<IHbNotepadData> DataIntf();
    TDataSet* GetDataSet();

    TNotepadFilterServiceBase* FilterOptions() const { return FFilterOptions.get(); }
    TNotepadFilterServiceClass FilterOptionsClass() const { return FFilterOptionsClass; }
    void SetFilterOptionsClass(TNotepadFilterServiceClass cls);
    QString FilterOptionsClassName() const;
    void SetFilterOptionsClassName(const QString& name);
    // Takes a ready service over and remembers its class.
    void SetFilterOptionsDef(TNotepadFilterServiceBase* value);
    THbNotepadDetails* Details() const { return FDetails.get(); }
    THbNotepadGridOptions* GridOptions() const { return FGridOptions.get(); }

    // The state a window starts in (sSelect for a chooser opened choose-only).
    THbNotepadStatesInit InitState() const { return FInitState; }
    void SetInitState(THbNotepadStatesInit v) { FInitState = v; }
    // While a conditional chooser runs: called whenever the SQL client reads parameters.
    TSetQueryParamsRef SetQueryParamsRef;

    // Events.
    TCanChangeData OnCanChangeData;
    // Last word on a painted cell's font and background.
    std::function<void(TColumnEh* column, vcl::TFont& font, TColor& background, TGridDrawState state)> OnGetCellParams;
    TOnNotepadDataSetEvent OnQueryAfterClose, OnQueryAfterOpen, OnQueryBeforeClose, OnQueryBeforeOpen;
    TSetQueryParams SetQueryParams;
    // Shows the add-filter check box; may change its caption and state.
    std::function<void(TObject* sender, QString& caption, bool& checked)> SetAddFilter;
    // The filter control instead of the filter service's.
    std::function<QObject*(TObject* sender)> OnFilterCreate;
    TSetDataSetParamsIntfEvent SetDataSetParams;

    // Reads the record with the key into the columns' values; the action
    // gets the data set (SQL data sets only).
    bool FieldValuesRead(const Variant& keyValue, const std::function<void(TDataSet*)>& action = nullptr);
    // The value of the column of that field.
    Variant ColumnValue(const QString& fieldName) const;
    Variant Pobierz(const QString& fieldName) const { return ColumnValue(fieldName); }
    // Every field of the notepad's data set into the same-named field of dest.
    void GetSelectedData(TDataSet* dest);
    void GetFieldNamesList(QStringList& list) const;
    void ComputeShowSize(TComputeSizeKind kind, int widthRatio, int heightRatio);
    // The same for a main window of that size.
    void ComputeShowSizeFor(int mainWidth, int mainHeight, int widthRatio, int heightRatio);

    // Called by the columns when they change.
    void ColumnsChanged();

    // The open window, or nil.
    TFNotatnik* NotepadForm() const;
    // Opens (or brings forward) the browser window: a sub-window of the main
    // window's MDI area when there is one, else a top-level window.
    TFNotatnik* Execute();
    // A modal chooser showing first the record of the key; the chosen
    // record's values are in the columns afterwards.
    int ExecuteModal(const Variant& keyValue, const QString& columnFieldName = QString(),
                     const QString& keyFieldNames = QString(), bool chooseOnly = false);
    int ExecuteModal(bool chooseOnly, int keyValue = 0, const QString& columnFieldName = QString());
    // The same under a query condition (its where clause and parameters).
    int ExecuteModal(const Variant& keyValue, const QString& columnFieldName, const QString& keyFieldNames,
                     bool chooseOnly, const IPtr<IHbQueryConditionExecutor>& condition);
    // Closes and releases the window; the data interface becomes inactive.
    void FormRelease();
    // Replaces the standard print preview.
    std::function<void(TObject* sender)> OnPrint;
    // A window opens: its data set.
    bool Modal() const { return FModal; }

    // While read from a stream: older property names land in their new
    // places (HbNotepadConverter).
    void DefineProperties(TFiler& filer) override;

protected:
    void Notification(TComponent* component, TOperation operation) override;
    void AssignTo(TPersistent* dest) const override;

private:
    TFNotatnik* CreateNotepadForm();
    void SetUpForm(TFNotatnik* form, bool chooser, const QString& columnFieldName);
    void AttachClients();
    bool FModal = false;
    QString FInplaceSearchText;
    QPointer<TFNotatnik> FNotatnikForm;
    bool FDefaultData = true;
    std::unique_ptr<TNotatnikColumns> FColumns;
    THbDaneKryteriow* FColumnsDef = nullptr;
    THbCustomStoreHost* FStoreHost = nullptr;
    QString FStoreSection;
    QString FWindowTitle;
    QString FFormIdString;
    TFormManager* FFormManager = nullptr;
    bool FModyfikacja = false;
    THbNotepadStatesInit FInitState = sBrowse;
    THbCustomNotepadDataOptionsClass FDataOptionsClass = nullptr;
    std::unique_ptr<THbCustomNotepadDataOptions> FDataOptions;
    std::unique_ptr<TNotepadFilterServiceBase> FFilterOptions;
    TNotepadFilterServiceClass FFilterOptionsClass = nullptr;
    std::unique_ptr<THbNotepadDetails> FDetails;
    std::unique_ptr<THbNotepadGridOptions> FGridOptions;
    IPtr<THbNotepadDataSetSupport> FSupportDataSetClient;
    IPtr<THbNotepadSQLSupportClient> FSupportSQLClient;
};

// The field's values must satisfy the constraint (an expression in which
// any name stands for the value); a value that does not is refused with the
// message, or without one with "Wartość pola %s nie spełnia warunku: %s".
void SetFieldConstraint(TField* field, const QString& constraint, const QString& message);

// The class lists of presenters and filters, and the notepad by name.
void RegisterHbNotepadTypes();
void UnregisterHbNotepadTypes();
