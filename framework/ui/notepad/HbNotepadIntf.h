#pragma once
// The program's notepads by string id (the repository service) and the
// processes that prepare them.

#include "platform/rtti/Interfaces.h"
#include <QString>
#include <functional>

class THbNotepad;
struct IHbNotepads;

struct IHbNotepadsPrepareProcess : virtual IInterface {
    HB_INTERFACE(IHbNotepadsPrepareProcess, "{2BC9216A-FC8E-4968-A41F-394CF3DED1F1}")
    // Stays registered after running.
    virtual bool KeepAfterPreparation() = 0;
    // The id of the notepad it prepares.
    virtual QString NotepadName() = 0;
    virtual void Prepare(IHbNotepads* notepads) = 0;
};

using THbNotepadPrepareProc = std::function<void(THbNotepad* notepad)>;

struct IHbNotepads : virtual IInterface {
    HB_INTERFACE(IHbNotepads, "{9EC17E17-CAA0-4AC7-91D7-49704F2102DE}")
    // The notepad or nil.
    virtual THbNotepad* FindNotatnik(const QString& id) = 0;
    virtual bool FindNotatnik(const QString& id, THbNotepad*& notepad) = 0;
    // Exists already (nothing is created).
    virtual bool HasNotepad(const QString& id) = 0;
    // Created when missing.
    virtual THbNotepad* FindOrAdd(const QString& id) = 0;
    // EObjectNotFound "Nie znaleziono notatnika o identyfikatorze: %s" when
    // there is none and nothing prepares one.
    virtual THbNotepad* GetNotatnik(const QString& id) = 0;
    // Runs the eager processes registered so far.
    virtual void Prepare() = 0;
    virtual void PrepareNotepad(const QString& id) = 0;
    virtual void PrepareProcessAdd(const IPtr<IHbNotepadsPrepareProcess>& process, bool lazy) = 0;
    virtual void PrepareProcessAdd(const QString& notepadName, const THbNotepadPrepareProc& proc, bool lazy) = 0;
    virtual void Release() = 0;
    virtual void ReleaseNotepad(const QString& id) = 0;
    virtual void UnprepareNotepad(const QString& id) = 0;
};

// The repository registered in the service locator.
IPtr<IHbNotepads> HbNotepadsIntf();
