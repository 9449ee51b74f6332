#include "printprog/reports/uDrukRubrykInfo.h"

#include "framework/HbAppFrameworkIntf.h"
#include "platform/di/Container.h"

bool TRubrykiDrukInfo::Drukuj(const QString& AFormularzId, const QString& ARubrykaId, int AEgzemplarz)
{
    const QString key = AFormularzId.toLower();
    IPtr<IQDRubrykaDrukInfo> info = FInfo.value(key);
    if (!info) {
        // A program run without an options repository has no configuration
        // at all, shipped or not: the rubric prints as its template draws it.
        if (!GlobalContainer().HasService<IHbObjectRepository>())
            return true;
        // the repository's look-up knows the interface only once it is recorded
        InterfaceTable::Ensure<IQDRubrykaDrukInfo>();
        IPtr<IInterface> found;
        if (!HbObjectRepositoryIntf()->FindInterfaceClone(QDRubrykiDrukPath(AFormularzId), IQDRubrykaDrukInfo::IID, found) ||
            !found || !Supports<IQDRubrykaDrukInfo>(found, &info))
            return false;
        FInfo.insert(key, info);
    }
    return info->Drukuj(ARubrykaId, AEgzemplarz);
}

void RegisterRubrykiDrukInfo()
{
    if (GlobalContainer().HasService<IQDFormularzDrukInfo>())
        return;
    GlobalContainer().RegisterType<IQDFormularzDrukInfo, TRubrykiDrukInfo>().AsSingleton();
}
