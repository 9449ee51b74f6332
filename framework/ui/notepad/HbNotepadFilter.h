#pragma once
// Filters above a notepad's list: a base frame handed its filter service,
// check-box filters (a join, a data-set filter text, the data set's
// filtering switch) with their control, and a filter that looks for a text
// in any of several fields with its edit.
//
// Ownership: a filter service belongs to its notepad; the frame it creates
// belongs to the widget it is given (Qt parent) and holds the service by
// reference. The text filter's notifier is reference counted and held by
// the frame.

#include "framework/ui/stores/HbFormStore.h"
#include <QPointer>
#include "framework/HbClasses.h"
#include "framework/ui/notepad/HbNotepad.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QWidget>

class THbLockCounter;

// Whether a check-box state is remembered: not at all, for the program's
// run, or also in the window's form store.
enum THbValueStore { vsNever, vsSession, vsStore };

// Base of every filter control: while its lock is engaged, changes of the
// control are not applied.
class THbNotepadFilterFrame : public QWidget, public virtual INotepadFilter {
    Q_OBJECT
public:
    explicit THbNotepadFilterFrame(QWidget* parent = nullptr);
    ~THbNotepadFilterFrame() override;
    // Not counted: the Qt parent owns the frame.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

    IPtr<INotepadFilterService> GetFilterService() override { return FFilterService; }
    // A new, non-empty service applies the filter at once.
    void SetFilterService(const IPtr<INotepadFilterService>& value) override;
    THbLockCounter& FilterState() { return *FFilterState; }
    // Applies the control's state unless the lock is engaged.
    void FilterChanged();
    virtual void DoFilterChanged() = 0;
    virtual void ResetFilter() {}

private:
    IPtr<INotepadFilterService> FFilterService;
    THbLockCounter* FFilterState; // owned
    IPtr<IHbLockCounter> FFilterStateRef;
};

class THbNotepadFilterCheckBoxBase : public TNotepadFilterServiceBase {
    HB_CLASS(THbNotepadFilterCheckBoxBase, TNotepadFilterServiceBase)
public:
    THbNotepadFilterCheckBoxBase() : FilterId(QStringLiteral("CheckBoxFilter")) {}
    THbValueStore CheckBoxCheckedStore = vsNever;
    QString CheckBoxCaption;
    // The state a new control starts in.
    bool CheckBoxChecked = false;
    QString CheckBoxHint;
    QString FilterId;

    // A TfrNotepadFilterCheckBox (Qt parent: owner when it is a widget).
    QObject* CreateFilterControl(QObject* owner) override;
    virtual void ApplyFilter(bool checked, const IPtr<INotepadFilterService>& service)
    {
        (void)checked;
        (void)service;
    }

protected:
    void AssignTo(TPersistent* dest) const override;
};

// The join clause of SQL data options; with the system's options the SQL is
// only prepared again and re-read.
class THbNotepadFilterCheckBoxJoin : public THbNotepadFilterCheckBoxBase {
    HB_CLASS(THbNotepadFilterCheckBoxJoin, THbNotepadFilterCheckBoxBase)
public:
    QString SQLJoin;
    void ApplyFilter(bool checked, const IPtr<INotepadFilterService>& service) override;

protected:
    void AssignTo(TPersistent* dest) const override;
};

// The data set's filter text: FilterChecked or FilterUnchecked; filtering on.
class THbNotepadFilterCheckBoxDataSetFilter : public THbNotepadFilterCheckBoxBase {
    HB_CLASS(THbNotepadFilterCheckBoxDataSetFilter, THbNotepadFilterCheckBoxBase)
public:
    QString FilterChecked, FilterUnchecked;
    void ApplyFilter(bool checked, const IPtr<INotepadFilterService>& service) override;

protected:
    void AssignTo(TPersistent* dest) const override;
};

// The data set filters exactly when the state differs from Negative.
class THbNotepadFilterCheckBoxDataSetFiltered : public THbNotepadFilterCheckBoxBase {
    HB_CLASS(THbNotepadFilterCheckBoxDataSetFiltered, THbNotepadFilterCheckBoxBase)
public:
    bool Negative = false;
    void ApplyFilter(bool checked, const IPtr<INotepadFilterService>& service) override;

protected:
    void AssignTo(TPersistent* dest) const override;
};

// The check-box filters' control. With a store link it also answers
// IHbFormStoreLink (the link is counted; the frame holds it).
class TfrNotepadFilterCheckBox : public THbNotepadFilterFrame {
    Q_OBJECT
public:
    explicit TfrNotepadFilterCheckBox(QWidget* parent = nullptr);
    ~TfrNotepadFilterCheckBox() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    THbNotepadFilterCheckBoxBase* Options() const { return FOptions; }
    void SetOptions(THbNotepadFilterCheckBoxBase* v) { FOptions = v; }
    QCheckBox* chkFilter() const { return FCheck; }
    void DoFilterChanged() override;
    const IPtr<IHbFormStoreLink>& StoreLink() const { return FStoreLink; }
    void SetStoreLink(const IPtr<IHbFormStoreLink>& v) { FStoreLink = v; }
    // A new state set from outside acts as a click: applied and remembered.
    void SetChecked(bool value);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void chkFilterClick();
    THbNotepadFilterCheckBoxBase* FOptions = nullptr;
    QCheckBox* FCheck;
    IPtr<IHbFormStoreLink> FStoreLink;
};

// Keeps the check box's state in the window's form store under
// "Filter_CheckBox_Checked". The frame is watched: a link whose frame has
// gone loads and saves nothing.
class THbNotepadFilterCheckBoxStoreLink : public THbFormStoreLinkBase {
    HB_CLASS(THbNotepadFilterCheckBoxStoreLink, THbFormStoreLinkBase)
public:
    explicit THbNotepadFilterCheckBoxStoreLink(TfrNotepadFilterCheckBox* frame = nullptr) : FFrame(frame) {}
    TfrNotepadFilterCheckBox* Instance() const { return FFrame.data(); }

protected:
    void Load(TStoreLink* link) override;
    void Save(TStoreLink* link) override;

private:
    QPointer<TfrNotepadFilterCheckBox> FFrame;
};

class TfrNotepadTextFilter;

class THbNotepadTextFilterBase : public TNotepadFilterServiceBase {
    HB_CLASS(THbNotepadTextFilterBase, TNotepadFilterServiceBase)
public:
    // A TfrNotepadTextFilter (Qt parent: owner when it is a widget).
    QObject* CreateFilterControl(QObject* owner) override;
    virtual void PrepareFilterControl(TfrNotepadTextFilter* frame) { (void)frame; }
};

class THbNotepadTextFilterTextInAnyField : public THbNotepadTextFilterBase {
    HB_CLASS(THbNotepadTextFilterTextInAnyField, THbNotepadTextFilterBase)
public:
    THbNotepadTextFilterTextInAnyField() = default;
    explicit THbNotepadTextFilterTextInAnyField(const QStringList& fieldNames) : FieldNames(fieldNames) {}
    QStringList FieldNames;
    void PrepareFilterControl(TfrNotepadTextFilter* frame) override;

protected:
    void AssignTo(TPersistent* dest) const override;
};

class TfrNotepadTextFilter : public THbNotepadFilterFrame {
    Q_OBJECT
public:
    explicit TfrNotepadTextFilter(QWidget* parent = nullptr);
    QLineEdit* btnText() const { return FEdit; }
    const IPtr<IHbNotifiable>& FilterChangedNotifier() const { return FNotifier; }
    void SetFilterChangedNotifier(const IPtr<IHbNotifiable>& v) { FNotifier = v; }
    void DoFilterChanged() override;
    void ResetFilter() override { FEdit->clear(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void btnTextChange();
    QLineEdit* FEdit;
    IPtr<IHbNotifiable> FNotifier;
};

// Filters the notepad's data set anew with the edit's text.
class THbNotepadTextFilterTextInAnyFieldNotifier : public TInterfacedObject, public virtual IHbNotifiable {
    HB_CLASS(THbNotepadTextFilterTextInAnyFieldNotifier, TInterfacedObject)
public:
    THbNotepadTextFilterTextInAnyFieldNotifier(const IPtr<IHbNotepadData>& data, const QStringList& fieldNames,
                                               const IPtr<IHbGetText>& textGetter);
    ~THbNotepadTextFilterTextInAnyFieldNotifier() override;
    void Notify() override;

private:
    IPtr<IHbNotepadData> FData;
    QStringList FFieldNames;
    IPtr<IHbGetText> FTextGetter;
    TDataSet* FDataSet = nullptr; // compared only
};

// The filter classes offered by name ("HB_NOTEPAD_FILTER_OPTIONS_ID").
void RegisterHbNotepadFilterTypes();
void UnregisterHbNotepadFilterTypes();
