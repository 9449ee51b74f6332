#pragma once
// The base component of the notepads, with the notepad state and field kinds.

#include "framework/HbClasses.h"
#include "framework/HbObserver.h"

enum THbNotepadDataState { sSelect, sBrowse, sEdit, sInsert, sInActive };
// The states a notepad may start in (sSelect..sBrowse).
using THbNotepadStatesInit = THbNotepadDataState;
// The notepads' own field kinds, apart from the data sets' TFieldKind.
namespace HbNotepad {
enum TFieldKind { fkFieldID, fkData, fkOther };
using TFieldKinds = TSet<TFieldKind>;
} // namespace HbNotepad

class TCustomNotatnik : public TComponent {
    HB_CLASS(TCustomNotatnik, TComponent)
public:
    explicit TCustomNotatnik(TComponent* owner = nullptr) : TComponent(owner) {}

    TComponent* FindComponentByClass(TClass cls) const { return ::FindComponentByClass(this, cls); }
    TComponent* FindComponentByClass(TClass cls, int& index) const { return ::FindComponentByClass(this, cls, index); }
    THbInterfaceOwner* FindInterfaceOwner() const { return ::FindInterfaceOwner(this); }
    bool Loading() const { return ::Loading(this); }
    void RemoveComponents(TClass cls) { ::RemoveComponents(this, cls); }
    void RemoveFromObserverOnFree() { ::RemoveFromObserverOnFree(this); }
    template <class T>
    bool ReplaceComponentReference(T*& current, T* newValue)
    {
        return ::ReplaceComponentReference(this, current, newValue);
    }
};
