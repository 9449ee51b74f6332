// rptdoc's per-copy picture names: the registry the print program keeps,
// over the options rptdoc read.

#include "platform/di/Container.h"
#include "printprog/shell/options/uQDOpcje.h"
#include "printprog/shell/options/uQDOpcjeKlasy.h"

void RptdocRegisterFileNames(std::function<TQDOpcje*()> AOpcje)
{
    GlobalContainer().RegisterType<IQDDocumentsFileNames, TQDDocumentsFileNamesRegistry>().AsSingleton();
    QDPrepareFileNames(ServiceLocator::GetService<IQDDocumentsFileNames>().get(), std::move(AOpcje));
}
