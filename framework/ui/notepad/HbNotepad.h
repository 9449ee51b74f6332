#pragma once
// The notepad: a non-visual component describing a dictionary list and the
// data it browses. It owns its data options (made from a class) and hands
// them the component notifications they need.

#include "framework/ui/HbNotepadBase.h"
#include "framework/ui/notepad/HbNotepadData.h"
#include <memory>

class THbNotepad : public TCustomNotatnik {
    HB_CLASS(THbNotepad, TCustomNotatnik)
public:
    explicit THbNotepad(TComponent* owner = nullptr);
    ~THbNotepad() override;

    // The definition is fixed: columns and title change only while loading.
    bool DefaultData() const { return FDefaultData; }
    void SetDefaultData(bool v) { FDefaultData = v; }
    // Section of the window's layout in the store host.
    const QString& StoreSection() const { return FStoreSection; }
    void SetStoreSection(const QString& v) { FStoreSection = v; }
    const QString& WindowTitle() const { return FWindowTitle; }
    void SetWindowTitle(const QString& v) { FWindowTitle = v; }

    THbCustomNotepadDataOptionsClass DataOptionsClass() const { return FDataOptionsClass; }
    // Makes new options of the class (the old ones are freed).
    void SetDataOptionsClass(THbCustomNotepadDataOptionsClass cls);
    QString DataOptionsClassName() const;
    // Through the class registry; an empty name drops the options.
    void SetDataOptionsClassName(const QString& name);
    THbCustomNotepadDataOptions* DataOptions() const { return FDataOptions.get(); }
    // Copies value into the own options (made of value's class when needed).
    void SetDataOptions(const THbCustomNotepadDataOptions* value);

    // The data interface of the options, nil without options or data set.
    IPtr<IHbNotepadData> DataIntf();

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    bool FDefaultData = true;
    QString FStoreSection;
    QString FWindowTitle;
    THbCustomNotepadDataOptionsClass FDataOptionsClass = nullptr;
    std::unique_ptr<THbCustomNotepadDataOptions> FDataOptions;
};

void RegisterHbNotepadTypes();
