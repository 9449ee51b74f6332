#include "editor/printing/uRvParametryDruku.h"
#include "editor/printing/drivers/uPrintDriverBase.h"
#include "editor/printing/drivers/uRvPrintUnits.h"
#include "platform/di/Container.h"

TRodzajWydruku TRvParametryDruku::ListArkusz(const QString& dokumentId, TRodzajWydruku domyslny)
{
    (void)dokumentId;
    return domyslny;
}

QStringList TRvParametryDruku::DriverNames()
{
    QStringList names;
    ServiceLocator::GetService<IRvPrintDriverInfo>()->DriverNames(names);
    return names;
}

QString TRvParametryDruku::DriverName(uint16_t id)
{
    return ServiceLocator::GetService<IRvPrintDriverInfo>()->DriverNameById(id);
}

uint16_t TRvParametryDruku::DriverId(const QString& name)
{
    return uint16_t(ServiceLocator::GetService<IRvPrintDriverInfo>()->DriverIdByName(name));
}

uint16_t TRvParametryDruku::CmIToPkt(uint16_t milimetry, uint16_t setne)
{
    return uint16_t(::CmIToPkt(setne, milimetry));
}

void RegisterRvParametryDrukuTypes()
{
    if (!GlobalContainer().HasService(IRvParametryDruku::IID))
        GlobalContainer().RegisterType<IRvParametryDruku, TRvParametryDruku>().AsSingleton();
}
