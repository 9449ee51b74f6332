#pragma once
// The notepad repository: notepads by id (upper-cased with the user's
// locale), made on first request and prepared by processes registered in
// advance, eagerly (Prepare) or lazily (when their notepad is first asked).
//
// Ownership: an owner component made with the repository owns every notepad
// it creates; the store only maps ids to them. Release frees the owner and
// makes a new one. Processes are held by interface reference.

#include "framework/ui/notepad/HbNotepad.h"
#include "framework/ui/notepad/HbNotepadIntf.h"
#include <QHash>
#include <QList>
#include <QSet>
#include <memory>

class THbNotepadRepositoryBase : public TInterfacedObject, public virtual IHbNotepads {
    HB_CLASS(THbNotepadRepositoryBase, TInterfacedObject)
public:
    THbNotepadRepositoryBase();
    ~THbNotepadRepositoryBase() override;

    THbNotepad* FindNotatnik(const QString& id) override;
    bool FindNotatnik(const QString& id, THbNotepad*& notepad) override;
    bool HasNotepad(const QString& id) override;
    THbNotepad* FindOrAdd(const QString& id) override;
    THbNotepad* GetNotatnik(const QString& id) override;
    void Prepare() override;
    void PrepareNotepad(const QString& id) override;
    void PrepareProcessAdd(const IPtr<IHbNotepadsPrepareProcess>& process, bool lazy) override;
    void PrepareProcessAdd(const QString& notepadName, const THbNotepadPrepareProc& proc, bool lazy) override;
    void Release() override;
    void ReleaseNotepad(const QString& id) override;
    void UnprepareNotepad(const QString& id) override;

    // The form ids take as keys and marks.
    static QString NormalizeId(const QString& id);

protected:
    virtual TComponent* NotepadsOwner() { return FOwner.get(); }
    virtual void NotepadStore(const QString& id, THbNotepad* notepad) = 0;
    virtual bool NotepadTryGet(const QString& id, THbNotepad*& notepad) = 0;
    virtual void NotepadRemove(const QString& id) { (void)id; }
    virtual void NotepadsClear() {}
    // Each new notepad, before it is stored.
    virtual void NotepadCreated(const QString& id, THbNotepad* notepad)
    {
        (void)id;
        (void)notepad;
    }

private:
    THbNotepad* Add(const QString& id);
    void PrepareNotepadLazy(const QString& normalizedId, THbNotepad* notepad);
    bool HasLazyPreparation(const QString& normalizedId) const;

    std::unique_ptr<TComponent> FOwner;
    QSet<QString> FPreparedId;
    QList<IPtr<IHbNotepadsPrepareProcess>> FPrepareProcesses;
    QList<IPtr<IHbNotepadsPrepareProcess>> FPrepareProcessesLazy;
};

class THbNotepadRepository : public THbNotepadRepositoryBase {
    HB_CLASS(THbNotepadRepository, THbNotepadRepositoryBase)
public:
    THbNotepadRepository() = default;

protected:
    // A second notepad under one id raises EListError.
    void NotepadStore(const QString& id, THbNotepad* notepad) override;
    bool NotepadTryGet(const QString& id, THbNotepad*& notepad) override;
    void NotepadRemove(const QString& id) override { FNotepads.remove(id); }
    void NotepadsClear() override { FNotepads.clear(); }

private:
    QHash<QString, THbNotepad*> FNotepads; // not owned
};

class THbNotepadPrepareProcessBase : public TInterfacedObject {
    HB_CLASS(THbNotepadPrepareProcessBase, TInterfacedObject)
public:
    THbNotepadPrepareProcessBase(const QString& notepadName, bool keepAfterPreparation)
        : FNotepadName(notepadName), FKeepAfterPreparation(keepAfterPreparation)
    {
    }
    const QString& NotepadName() const { return FNotepadName; }
    bool KeepAfterPreparation() const { return FKeepAfterPreparation; }

protected:
    QString FNotepadName;
    bool FKeepAfterPreparation;
};

// Base of preparators that fill a notepad from a data-set factory; they
// stay registered after running.
class THbNotepadPrepareProcessDataSetFactory : public THbNotepadPrepareProcessBase {
    HB_CLASS(THbNotepadPrepareProcessDataSetFactory, THbNotepadPrepareProcessBase)
public:
    THbNotepadPrepareProcessDataSetFactory(const QString& notepadName, const IPtr<IHbDataSetFactory>& dataSetFactory)
        : THbNotepadPrepareProcessBase(notepadName, true), FDataSetFactory(dataSetFactory)
    {
    }
    const IPtr<IHbDataSetFactory>& DataSetFactory() const { return FDataSetFactory; }

protected:
    IPtr<IHbDataSetFactory> FDataSetFactory;
};

// A procedure run once on its notepad (found or made).
class THbNotepadsPrepareProcProcess : public THbNotepadPrepareProcessBase, public virtual IHbNotepadsPrepareProcess {
    HB_CLASS(THbNotepadsPrepareProcProcess, THbNotepadPrepareProcessBase)
public:
    THbNotepadsPrepareProcProcess(const QString& notepadName, THbNotepadPrepareProc proc)
        : THbNotepadPrepareProcessBase(notepadName, false), FPrepareMethod(std::move(proc))
    {
    }
    bool KeepAfterPreparation() override { return FKeepAfterPreparation; }
    QString NotepadName() override { return FNotepadName; }
    void Prepare(IHbNotepads* notepads) override;

private:
    THbNotepadPrepareProc FPrepareMethod;
};
