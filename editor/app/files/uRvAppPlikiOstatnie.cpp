/*
 * Keeps a short list of file names, newest first, in an owned collection and mirrors it to the
 * options repository and the desktop's jump list. Load fills a fresh object from the stored one
 * through Assign, which ends in the AssignTo methods here. SaveFileName reorders the names in a
 * plain string list, rebuilds the collection from it, and only then stores the object. The
 * registration must run before the service is resolved.
 */
#include "editor/app/files/uRvAppPlikiOstatnie.h"

#include "framework/HbAppFrameworkIntf.h"
#include "platform/di/Container.h"
#include "platform/os/HbShellJumpList.h"

void TPlikOstatniItem::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TPlikOstatniItem*>(dest)) {
        d->FFileName = FFileName;
        return;
    }
    TCollectionItem::AssignTo(dest);
}

TPlikiOstatnie::TPlikiOstatnie() : FFileNames(new TPlikiOstatnieColl(this)) {}

TPlikiOstatnie::~TPlikiOstatnie()
{
    delete FFileNames;
}

void TPlikiOstatnie::AssignTo(TPersistent* dest) const
{
    if (auto* d = dynamic_cast<TPlikiOstatnie*>(dest)) {
        // Only the contents pass over; each object keeps its own collection, which its destructor
        // deletes.
        d->FFileNames->Assign(FFileNames);
        return;
    }
    THbInterfacedPersistent::AssignTo(dest);
}

void TPlikiOstatnie::GetFileList(QStringList& list)
{
    list.clear();
    for (int i = 0; i < FFileNames->Count(); ++i)
        list << FFileNames->Items(i)->FileName();
}

void TPlikiOstatnie::SaveFileName(const QString& fileName, const QString& oldFileName)
{
    (void)oldFileName;
    QStringList list;
    GetFileList(list);
    const int at = int(list.indexOf(fileName));
    // With a, b, c stored, saving c finds index 2 and gives c, a, b; an unknown name gives -1 and
    // is just prepended, so an eleventh entry drops the last. Index 0 needs no rebuild, yet the
    // steps below still run.
    if (at != 0) {
        if (at > 0)
            list.removeAt(at);
        list.prepend(fileName);
        while (list.size() > RvPlikiOstatnieIle)
            list.removeLast();
        FFileNames->Clear();
        for (const QString& name : list)
            static_cast<TPlikOstatniItem*>(FFileNames->Add())->SetFileName(name);
    }
    // Looked up on every call; without a repository the list lives in memory only.
    if (IPtr<IHbObjectRepository> repo = ServiceLocator::TryGetService<IHbObjectRepository>()) {
        repo->OptionsSet(RvPlikiOstatnieSciezka, this, {osoAllowCreate});
        repo->Save();
    }
    if (!FJumpListPrepared) {
        FJumpList = std::make_unique<TJumpList>();
        FJumpList->SetApplicationId(QStringLiteral("Velmora.Carvantis"));
        FJumpList->ShowRecentCategory = true;
        FJumpList->ShowFrequentCategory = true;
        FJumpListPrepared = true;
    }
    FJumpList->AddToRecentCategory(fileName);
    FJumpList->Apply();
}

IPtr<IRvPlikiOstatnie> TPlikiOstatnie::Load()
{
    IPtr<TPlikiOstatnie> p(new TPlikiOstatnie);
    if (IPtr<IHbObjectRepository> repo = ServiceLocator::TryGetService<IHbObjectRepository>()) {
        // Absent until the first file is recorded.
        if (auto* stored = dynamic_cast<TPlikiOstatnie*>(repo->FindObject(RvPlikiOstatnieSciezka)))
            p->Assign(stored);
    }
    return IPtr<IRvPlikiOstatnie>(p);
}

void RegisterRvAppPlikiOstatnie()
{
    ClassRegistrar<TPlikOstatniItem>().Property<QString>("FileName", &TPlikOstatniItem::FileName,
                                                         &TPlikOstatniItem::SetFileName);
    ClassRegistrar<TPlikiOstatnieColl>();
    ClassRegistrar<TPlikiOstatnie>().Property<TPlikiOstatnieColl*>("FileNames", &TPlikiOstatnie::FileNames,
                                                                   &TPlikiOstatnie::SetFileNames);
    RegisterClass(TPlikiOstatnie::StaticClass());
    // Load runs at resolution, not here, so the repository can be registered later.
    GlobalContainer().RegisterFactory<IRvPlikiOstatnie>([] { return TPlikiOstatnie::Load(); }).AsSingleton();
}
