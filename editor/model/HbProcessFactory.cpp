/*
 * Turns a process id into a process object by trying a list of repository paths and taking the
 * first that holds one. The options supply a path pattern and the levels to put into it;
 * CreateProcess expands them and hands each result to HbFindProcess, which also settles who owns
 * the object found.
 */
#include "editor/model/HbProcessFactory.h"
#include "editor/model/HbAppOptionsRegistry.h"
#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbAppOptions.h"
#include "framework/HbClasses.h"
#include "platform/di/Container.h"
#include <memory>

namespace {

const QString kInstancja = QStringLiteral("Instancja");
const QString kAplikacja = QStringLiteral("Aplikacja");

// Every occurrence of the level placeholder, in any letter case.
QString ReplaceLevel(QString APath, const QString& ALevel)
{
    // The search resumes behind the inserted text, so a level that itself contained the
    // placeholder would not be expanded again and the loop ends.
    for (qsizetype at = APath.indexOf(HbConfigLevelMacro, 0, Qt::CaseInsensitive); at >= 0;
         at = APath.indexOf(HbConfigLevelMacro, at + ALevel.size(), Qt::CaseInsensitive))
        APath.replace(at, HbConfigLevelMacro.size(), ALevel);
    return APath;
}

}  // namespace

// The two-argument arg fills both places in one pass, so percent signs in the macro text are not
// taken for place markers. An id X is thus looked up as \Instancja\Procesy\X, then
// \Aplikacja\Procesy\X.
THbProcessFactoryOptions::THbProcessFactoryOptions()
    : FFactoryPath(QStringLiteral("\\%1\\%2").arg(HbConfigLevelMacro, HB_PROCESS_FACTORY_KIND))
{
    FConfigList.Add(kInstancja);
    FConfigList.Add(kAplikacja);
}

void THbProcessFactoryOptions::AssignTo(TPersistent* ADest) const
{
    if (auto* d = dynamic_cast<THbProcessFactoryOptions*>(ADest)) {
        d->FConfigList.Assign(FConfigList);
        d->FFactoryPath = FFactoryPath;
        return;
    }
    THbPersistent::AssignTo(ADest);
}

bool HbFindProcess(const QString& APath, IPtr<IHbProcess>& AProcess, bool AClone)
{
    AProcess = nullptr;
    IPtr<IHbObjectRepository> repo = HbObjectRepositoryIntf();
    if (!AClone) {
        TObject* o = repo->FindObject(APath);
        if (!o || !dynamic_cast<IHbProcess*>(o))
            return false;
        // the repository keeps owning it: a released reference must not free it
        if (auto* ip = dynamic_cast<THbInterfacedPersistent*>(o))
            ip->RemoveReferenceCount();
        // Counting had to be off before this line, since the reference taken here is later
        // released by the caller.
        return Supports<IHbProcess>(o, &AProcess);
    }
    std::unique_ptr<TObject> copy(repo->FindObjectClone(APath));
    if (!copy)
        return false;
    // the caller's reference owns the copy from here
    if (auto* ip = dynamic_cast<THbInterfacedPersistent*>(copy.get()))
        ip->RestoreReferenceCount();
    else
        return false;
    IPtr<IHbProcess> p;
    if (!Supports<IHbProcess>(copy.get(), &p))
        return false;  // the copy is freed here
    // From here p alone keeps the copy alive; without the release, the unique_ptr would delete an
    // object that is still referenced.
    copy.release();
    AProcess = p;
    return true;
}

void THbProcessFactory::CreateProcess(const QString& AId, IPtr<IHbProcess>& AProcess, bool AClone)
{
    AProcess = nullptr;
    FSearchPaths.clear();
    const QString path = FOptions.FactoryPath();
    if (!path.contains(HbConfigLevelMacro, Qt::CaseInsensitive)) {
        FSearchPaths << path + u'\\' + AId;
    } else {
        for (int i = 0; i < FOptions.ConfigList().Count(); ++i)
            FSearchPaths << ReplaceLevel(path, FOptions.ConfigList().Strings(i)) + u'\\' + AId;
    }
    // The list is complete before the first lookup, so after a hit it also holds the candidates
    // behind it. With a placeholder in the path but no levels configured, it is empty and the
    // result is nil.
    for (const QString& p : FSearchPaths)
        if (HbFindProcess(p, AProcess, AClone))
            return;
    AProcess = nullptr;
}

void THbProcessFactory::CreateProcessAbsolute(const QString& AAbsoluteId, IPtr<IHbProcess>& AProcess, bool AClone)
{
    // The result can be dropped because a failure leaves AProcess nil; FSearchPaths keeps the
    // paths of the last CreateProcess.
    HbFindProcess(AAbsoluteId, AProcess, AClone);
}

void RegisterHbProcessFactoryTypes()
{
    ClassRegistrar<THbProcessFactoryOptions>().Property<QString>("FactoryPath", &THbProcessFactoryOptions::FactoryPath,
                                                              &THbProcessFactoryOptions::SetFactoryPath);
    if (!DesignMode)
        GlobalContainer().RegisterType<IHbProcessFactory, THbProcessFactory>().AsSingleton();
    RegisterKind(HB_PROCESS_FACTORY_KIND, QString());
}

void UnregisterHbProcessFactoryTypes()
{
    UnregisterKind(HB_PROCESS_FACTORY_KIND);
}
