#pragma once
// Ready-made delegates that a field description or a controller can name:
// the method delegate, the change and set-text groups and their items.

#include "framework/data/HbDBUtils.h"

class THbDataSetNotifyMethodDelegate : public THbDataSetNotifyDelegate {
    HB_CLASS(THbDataSetNotifyMethodDelegate, THbDataSetNotifyDelegate)
public:
    THbDataSetNotifyMethodDelegate() = default;
    explicit THbDataSetNotifyMethodDelegate(THbDataSetNotifyProc method) : FMethod(std::move(method)) {}
    void Execute(TDataSet* dataSet) override
    {
        if (FMethod) FMethod(dataSet);
    }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    THbDataSetNotifyProc FMethod;
};

class THbFieldChangeGroupDelegate : public THbFieldChangeDelegate {
    HB_CLASS(THbFieldChangeGroupDelegate, THbFieldChangeDelegate)
public:
    THbFieldChangeGroupDelegate();
    explicit THbFieldChangeGroupDelegate(const QList<THbFieldNotifyDelegate*>& items);
    explicit THbFieldChangeGroupDelegate(const QList<IPtr<IHbFieldNotify>>& items);
    ~THbFieldChangeGroupDelegate() override;
    void Notify(TField* sender) override;
    // Appends an item that takes the delegate over.
    void Add(THbFieldChangeDelegate* delegate);
    THbFieldNotifyDelegateCollection* Group() const { return FGroup; }
    void SetGroup(const THbFieldNotifyDelegateCollection* value);

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    THbFieldNotifyDelegateCollection* FGroup;
};

class THbFieldSetTextDelegateItem : public THbDelegateItem<THbFieldSetTextDelegate> {
    HB_CLASS(THbFieldSetTextDelegateItem, THbDelegateItem<THbFieldSetTextDelegate>)
public:
    void Execute(TField* field, const QString& text);
};

class THbFieldSetTextDelegateCollection : public THbCollectionGeneric<THbFieldSetTextDelegateItem> {
    HB_CLASS(THbFieldSetTextDelegateCollection, THbCollectionGeneric<THbFieldSetTextDelegateItem>)
public:
    using THbCollectionGeneric<THbFieldSetTextDelegateItem>::THbCollectionGeneric;
    // Every delegate gets its own copy of the text.
    void Execute(TField* field, const QString& text);
};

class THbFieldSetTextGroupDelegate : public THbFieldSetTextDelegate {
    HB_CLASS(THbFieldSetTextGroupDelegate, THbFieldSetTextDelegate)
public:
    THbFieldSetTextGroupDelegate();
    ~THbFieldSetTextGroupDelegate() override;
    void SetText(TField* sender, const QString& text) override;
    THbFieldSetTextDelegateCollection* Group() const { return FGroup; }
    void SetGroup(const THbFieldSetTextDelegateCollection* value);

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    THbFieldSetTextDelegateCollection* FGroup;
};

// Class lists and published properties of this unit's delegates.
void RegisterHbDataSetDelegatesTypes();
void UnregisterHbDataSetDelegatesTypes();
