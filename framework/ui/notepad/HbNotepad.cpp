#include "framework/ui/notepad/HbNotepad.h"
#include "platform/rtti/Rtti.h"

THbNotepad::THbNotepad(TComponent* owner) : TCustomNotatnik(owner) {}

THbNotepad::~THbNotepad()
{
    FDataOptions.reset();
}

void THbNotepad::SetDataOptionsClass(THbCustomNotepadDataOptionsClass cls)
{
    if (cls == FDataOptionsClass && (FDataOptions || !cls))
        return;
    std::unique_ptr<THbCustomNotepadDataOptions> made;
    if (cls)
        made.reset(THbCustomNotepadDataOptions::Create(cls, this));
    FDataOptions = std::move(made);
    FDataOptionsClass = cls;
}

QString THbNotepad::DataOptionsClassName() const
{
    return FDataOptionsClass ? FDataOptionsClass->Name() : QString();
}

void THbNotepad::SetDataOptionsClassName(const QString& name)
{
    SetDataOptionsClass(name.trimmed().isEmpty() ? nullptr : GetClass(name));
}

void THbNotepad::SetDataOptions(const THbCustomNotepadDataOptions* value)
{
    if (!value || value == FDataOptions.get())
        return;
    if (!FDataOptions || FDataOptions->ClassType() != value->ClassType())
        SetDataOptionsClass(value->ClassType());
    FDataOptions->Assign(value);
}

IPtr<IHbNotepadData> THbNotepad::DataIntf()
{
    return FDataOptions ? FDataOptions->DataIntf() : nullptr;
}

void THbNotepad::Notification(TComponent* component, TOperation operation)
{
    TCustomNotatnik::Notification(component, operation);
    if (FDataOptions)
        FDataOptions->Notification(component, operation);
}

void RegisterHbNotepadTypes()
{
    RegisterClass(THbNotepad::StaticClass());
}
