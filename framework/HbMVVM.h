#pragma once
// The generic view-model pieces: a view-model over one data object of class
// T (THbViewModel<T>: the object is the caller's), a view-model that makes
// its data object itself and frees it with itself (THbGenericViewModel<T>,
// whose execute process is the descendant's), and the interfaces views and
// processes meet them through.

#include "framework/HbBoundObject.h"
#include "framework/HbGenerics.Utils.h"
#include "framework/HbProcesses.h"
#include <memory>
#include <type_traits>

// A view-model of a data object of class T.
template <class T>
struct IHbMVVM_ViewModel : virtual IInterface {
    HB_GENERIC_INTERFACE(IHbMVVM_ViewModel, T)
    virtual T* GetData() = 0;
};

// A view shown over a view-model of interface T.
template <class T>
struct IHbMVVMView : virtual IInterface {
    HB_GENERIC_INTERFACE(IHbMVVMView, T)
    virtual IPtr<T> GetViewModel() = 0;
    virtual void SetViewModel(const IPtr<T>& AViewModel) = 0;
};

// A view-model of a dialog: its data and the process its OK runs.
template <class T>
struct IHbGenericViewModel : virtual IInterface {
    HB_GENERIC_INTERFACE(IHbGenericViewModel, T)
    virtual T* GetData() = 0;
    virtual IPtr<IHbProcess> GetExecuteProcess() = 0;
};

// The data object is the caller's and must outlive the view-model.
template <class T>
class THbViewModel : public TInterfacedObject, public virtual IHbMVVM_ViewModel<T> {
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit THbViewModel(T* AData) : FData(AData) {}
    T* Data() const { return FData; }
    T* GetData() override { return FData; }

private:
    T* FData;
};

// Makes its data object (with its defaults when it is a bound object) and
// frees it with itself.
template <class T>
class THbGenericViewModel : public TInterfacedObject, public virtual IHbGenericViewModel<T> {
public:
    HB_INTERFACED_OBJECT_METHODS
    THbGenericViewModel() : FData(Make()) {}
    T* Data() const { return FData.get(); }
    T* GetData() override { return FData.get(); }

private:
    static T* Make()
    {
        if constexpr (std::is_base_of_v<THbBoundObject, T>)
            return THbBoundObject::Create<T>();
        else
            return new T();
    }
    std::unique_ptr<T> FData;
};
