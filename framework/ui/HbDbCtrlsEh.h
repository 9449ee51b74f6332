#pragma once
// Helpers over the grid platform's data-aware controls: the preparator that
// fills a lookup combo from a data set made by a named factory, the Alt+Delete
// guard of a lookup combo without special row, and the validity test of a
// date-time edit's text.
//
// Ownership: an instance component is a QObject owned by its Qt parent (the
// control it decorates); it does not own its instance and forgets it when
// the instance goes. A preparator is reference-counted through its
// interfaces; it holds its factory and global preparator by reference.

#include "framework/data/HbDbIntf.h"
#include "framework/ui/DBCtrlsEh.h"
#include "framework/ui/HbEhLibIntf.h"
#include "framework/ui/HbLookupComboPreparator.h"
#include "framework/ui/HbVclIntf.h"
#include <QObject>

// A component holding one control as its instance, told when the instance
// changes (also when the instance is freed: it becomes empty the same way).
// T tells its free notification through its OnFreeNotify event.
template <class T>
class THbInstanceComponentBase : public QObject {
public:
    explicit THbInstanceComponentBase(QObject* owner = nullptr) : QObject(owner) {}
    ~THbInstanceComponentBase() override { Unlink(); }

    T* Instance() const { return FInstance; }
    void SetInstance(T* value)
    {
        if (value == FInstance)
            return;
        T* old = FInstance;
        Unlink();
        FInstance = value;
        if (value)
            FHandle = value->OnFreeNotify.Add([this] { SetInstance(nullptr); });
        InstanceChanged(old, value);
    }

protected:
    virtual void InstanceChanged(T* oldInstance, T* newInstance) { (void)oldInstance, (void)newInstance; }

private:
    void Unlink()
    {
        if (FInstance)
            FInstance->OnFreeNotify.Remove(FHandle);
        FHandle = 0;
    }
    T* FInstance = nullptr;
    int FHandle = 0;
};

using THbCustomDbLookupComboboxEhComponentBase = THbInstanceComponentBase<TCustomDBLookupComboboxEh>;

// Keeps Alt+Delete from clearing a lookup combo: its key-down handler runs the
// handler the combo had before, then swallows Delete with Alt alone.
class THbDbLookupComboBoxEhAltDelClearDecorator : public THbCustomDbLookupComboboxEhComponentBase {
public:
    explicit THbDbLookupComboBoxEhAltDelClearDecorator(QObject* owner = nullptr)
        : THbCustomDbLookupComboboxEhComponentBase(owner)
    {
    }
    // Gives the saved handler back to the instance.
    ~THbDbLookupComboBoxEhAltDelClearDecorator() override;
    // A decorator owned by the combo, with the combo as its instance.
    static THbDbLookupComboBoxEhAltDelClearDecorator* Create(TCustomDBLookupComboboxEh* combo);

protected:
    void InstanceChanged(TCustomDBLookupComboboxEh* oldInstance, TCustomDBLookupComboboxEh* newInstance) override;

private:
    void KeyDown(QObject* sender, uint16_t& key, vcl::TShiftState shift);
    vcl::TKeyEvent FOldKeyDown;
};

// Fills a lookup combo from a data set the factory makes (owned by the
// combo), with key and list fields, an optional special row that clears the
// value and a drop-down that may be resized.
class THbDataSetDbLookupComboBoxPreparator
    : public THbDataSetLookupComboPreparatorBase<THbDataSetDbLookupComboBoxPreparator, IHbDbLookupComboBoxPreparator,
                                                 TCustomDBLookupComboboxEh>,
      public virtual IHbDbLookupComboBoxPreparator,
      public virtual IHbControlPreparator<TCustomDBLookupComboboxEh> {
    HB_CLASS(THbDataSetDbLookupComboBoxPreparator, TInterfacedObject)
public:
    using THbDataSetLookupComboPreparatorBase::THbDataSetLookupComboPreparatorBase;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    // The global preparator first; then the list from a new opened data set,
    // the fields (each only when named), the special row, the Alt+Delete
    // guard without it, and the drop-down's sizing. Errors of the factory or
    // of opening pass on; the control stays as far as it was prepared.
    void Prepare(TCustomDBLookupComboboxEh* control) override;
};

// Whether the edit's text converts to a value with the edit's own format.
bool DateTimeEditTextIsValid(const TCustomDBDateTimeEditEh* edit);
