/*
 * Keeps notepads under normalized ids, makes them on request and runs the preparation processes
 * registered for them. FindNotatnik is the central lookup: it runs the lazy processes that are due
 * and creates a notepad only when such a process waits for its id, while FindOrAdd creates one in
 * any case and GetNotatnik raises instead. FPreparedId marks ids whose lazy processes have been
 * started; registering another process clears the mark, so the next lookup runs it. The derived
 * class only maps keys to notepads, and the owner component holds the objects.
 */
#include "framework/ui/notepad/HbNotepadRepository.h"
#include "framework/HbClasses.h"
#include "platform/di/Container.h"
#include <QLocale>

namespace {
const char* const SNotepadNotFound = "Nie znaleziono notatnika o identyfikatorze: %s";
const char* const SDuplicateNotepad = "Notatnik o identyfikatorze: %s jest już zapamiętany.";
} // namespace

IPtr<IHbNotepads> HbNotepadsIntf()
{
    return ServiceLocator::GetService<IHbNotepads>();
}

THbNotepadRepositoryBase::THbNotepadRepositoryBase() : FOwner(std::make_unique<TComponent>()) {}

THbNotepadRepositoryBase::~THbNotepadRepositoryBase()
{
    // Frees the notepads while the marks and process lists still exist; as the first member,
    // FOwner would otherwise be destroyed last.
    FOwner.reset();
}

QString THbNotepadRepositoryBase::NormalizeId(const QString& id)
{
    return QLocale().toUpper(id);
}

bool THbNotepadRepositoryBase::HasLazyPreparation(const QString& normalizedId) const
{
    for (const auto& p : FPrepareProcessesLazy)
        if (NormalizeId(p->NotepadName()) == normalizedId)
            return true;
    return false;
}

THbNotepad* THbNotepadRepositoryBase::Add(const QString& id)
{
    const QString key = NormalizeId(id);
    auto* notepad = new THbNotepad(NotepadsOwner());
    bool stored = false;
    try {
        notepad->SetDefaultData(false);
        // The store section keeps the id as the caller wrote it; only the key is upper-cased.
        notepad->SetStoreSection(id);
        NotepadCreated(id, notepad);
        // Stored before its preparation, because a process may call FindOrAdd for the same id and
        // must get this notepad, not a second one.
        NotepadStore(key, notepad);
        stored = true;
        PrepareNotepadLazy(key, notepad);
    } catch (...) {
        // a notepad whose creation failed is neither kept nor left behind
        if (stored)
            NotepadRemove(key);
        delete notepad;
        throw;
    }
    return notepad;
}

void THbNotepadRepositoryBase::PrepareNotepadLazy(const QString& normalizedId, THbNotepad* notepad)
{
    (void)notepad;
    // The mark comes first because a process may look up its own notepad; without it that lookup
    // would start the same processes again, without end.
    FPreparedId.insert(normalizedId);
    // The due processes are copied out first, since a running one may register others and finished
    // ones are removed from the list below.
    QList<IPtr<IHbNotepadsPrepareProcess>> due;
    for (const auto& p : FPrepareProcessesLazy)
        if (NormalizeId(p->NotepadName()) == normalizedId)
            due.append(p);
    for (const auto& p : due) {
        p->Prepare(this);
        if (!p->NotepadName().isEmpty() && !p->KeepAfterPreparation())
            FPrepareProcessesLazy.removeOne(p);
    }
}

bool THbNotepadRepositoryBase::FindNotatnik(const QString& id, THbNotepad*& notepad)
{
    const QString key = NormalizeId(id);
    notepad = nullptr;
    const bool found = NotepadTryGet(key, notepad);
    // A stored notepad whose mark was cleared gets its waiting processes now; with neither a
    // notepad nor a waiting process nothing is created and the answer is false.
    if (found || !HasLazyPreparation(key)) {
        if (!FPreparedId.contains(key))
            PrepareNotepadLazy(key, notepad);
        return found;
    }
    notepad = Add(id);
    FPreparedId.insert(key);
    return true;
}

THbNotepad* THbNotepadRepositoryBase::FindNotatnik(const QString& id)
{
    THbNotepad* notepad = nullptr;
    return FindNotatnik(id, notepad) ? notepad : nullptr;
}

bool THbNotepadRepositoryBase::HasNotepad(const QString& id)
{
    THbNotepad* notepad = nullptr;
    return NotepadTryGet(NormalizeId(id), notepad);
}

THbNotepad* THbNotepadRepositoryBase::FindOrAdd(const QString& id)
{
    THbNotepad* notepad = nullptr;
    if (FindNotatnik(id, notepad))
        return notepad;
    return Add(id);
}

THbNotepad* THbNotepadRepositoryBase::GetNotatnik(const QString& id)
{
    THbNotepad* notepad = nullptr;
    if (!FindNotatnik(id, notepad))
        throw EObjectNotFound(QString::fromUtf8(SNotepadNotFound), {id});
    return notepad;
}

void THbNotepadRepositoryBase::Prepare()
{
    // processes registered while these run wait for the next Prepare
    const QList<IPtr<IHbNotepadsPrepareProcess>> eager = std::exchange(FPrepareProcesses, {});
    for (const auto& p : eager)
        p->Prepare(this);
}

void THbNotepadRepositoryBase::PrepareNotepad(const QString& id)
{
    const QString key = NormalizeId(id);
    THbNotepad* notepad = nullptr;
    if (!FPreparedId.contains(key) && NotepadTryGet(key, notepad))
        PrepareNotepadLazy(key, notepad);
}

void THbNotepadRepositoryBase::PrepareProcessAdd(const IPtr<IHbNotepadsPrepareProcess>& process, bool lazy)
{
    if (!process)
        return;
    if (lazy) {
        FPrepareProcessesLazy.append(process);
        // Clears the mark so that a notepad prepared earlier also gets this process at its next
        // lookup.
        FPreparedId.remove(NormalizeId(process->NotepadName()));
    } else {
        FPrepareProcesses.append(process);
    }
}

void THbNotepadRepositoryBase::PrepareProcessAdd(const QString& notepadName, const THbNotepadPrepareProc& proc,
                                                 bool lazy)
{
    PrepareProcessAdd(IPtr<IHbNotepadsPrepareProcess>(new THbNotepadsPrepareProcProcess(notepadName, proc)), lazy);
}

void THbNotepadRepositoryBase::Release()
{
    // The map is emptied first, so that it holds no pointer to a notepad the old owner is freeing.
    NotepadsClear();
    FOwner = std::make_unique<TComponent>();
}

void THbNotepadRepositoryBase::ReleaseNotepad(const QString& id)
{
    const QString key = NormalizeId(id);
    THbNotepad* notepad = nullptr;
    if (!NotepadTryGet(key, notepad))
        return;
    NotepadRemove(key);
    FPreparedId.remove(key);
    delete notepad;
}

void THbNotepadRepositoryBase::UnprepareNotepad(const QString& id)
{
    // Lazy processes still registered run again at the next lookup; those dropped after their run
    // do not.
    FPreparedId.remove(NormalizeId(id));
}

void THbNotepadRepository::NotepadStore(const QString& id, THbNotepad* notepad)
{
    if (FNotepads.contains(id))
        throw EListError(QString::fromUtf8(SDuplicateNotepad), {id});
    FNotepads.insert(id, notepad);
}

bool THbNotepadRepository::NotepadTryGet(const QString& id, THbNotepad*& notepad)
{
    auto it = FNotepads.constFind(id);
    notepad = it == FNotepads.constEnd() ? nullptr : it.value();
    return notepad != nullptr;
}

void THbNotepadsPrepareProcProcess::Prepare(IHbNotepads* notepads)
{
    THbNotepad* notepad = notepads->FindOrAdd(FNotepadName);
    if (FPrepareMethod)
        FPrepareMethod(notepad);
}
