#pragma once
// The editors the repository editor shows beside its tree for the selected
// node, and the registry that picks one: entries for a class of objects or
// for one exact repository path, the last matching entry winning.

#include "platform/rtti/Classes.h"
#include "platform/rtti/Interfaces.h"

class QWidget;

// The node selected in the structure tree.
struct IHbObjRepoStructSelectedObject : virtual IInterface {
    HB_INTERFACE(IHbObjRepoStructSelectedObject, "{67812F52-5DED-465A-BBBC-B0B48F81CA2A}")
    virtual TObject* GetCurrentObject() = 0;
    virtual QString GetCurrentObjectPath() = 0;
    virtual void SetCurrentObject(TObject* object) = 0;
    virtual void SetCurrentObjectPath(const QString& path) = 0;
};

struct IHbObjRepoEditor : virtual IInterface {
    HB_INTERFACE(IHbObjRepoEditor, "{983DC9D8-EDD4-49CF-8F11-AAA742FEB588}")
    // The editor's control: the caller docks and hides it; the editor keeps it.
    virtual QWidget* GetControl() = 0;
    virtual void SetObjectInfo(const IPtr<IHbObjRepoStructSelectedObject>& info) = 0;
};

struct IHbObjRepoEditorInfo : virtual IInterface {
    HB_INTERFACE(IHbObjRepoEditorInfo, "{809DC60F-07E0-4600-8668-5C190F50A3B1}")
    virtual QString EditorId() = 0;
    virtual IPtr<IHbObjRepoEditor> EditorPrepare(const IPtr<IHbObjRepoStructSelectedObject>& object) = 0;
    virtual bool ObjectSupported(const IPtr<IHbObjRepoStructSelectedObject>& object) = 0;
};

struct IHbObjRepoEditorsRegistry : virtual IInterface {
    HB_INTERFACE(IHbObjRepoEditorsRegistry, "{7CA43991-9931-4B25-9A33-39214A4F2D14}")
    virtual IPtr<IHbObjRepoEditorsRegistry> CreateCopy() = 0;
    virtual IPtr<IHbObjRepoEditorInfo> FindEditor(const IPtr<IHbObjRepoStructSelectedObject>& object) = 0;
    virtual int RegisterEditor(TClass objectClass, TClass editorClass) = 0;
    virtual int RegisterEditor(const QString& objectPath, TClass editorClass) = 0;
    virtual void UnRegisterEditor(int index) = 0;
};

// Through the service locator; in design mode nothing happens and -1 comes back.
int RegisterEditor(TClass objectClass, TClass editorClass);
int RegisterEditor(const QString& objectPath, TClass editorClass);
