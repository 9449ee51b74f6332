/*
 * Copies the three import options from the registered service into a value that keeps its defaults
 * when no service answers.
 */
#include "documents/contract/uQDOpcjeKodowanie.h"

#include "platform/di/Container.h"

TQDKodowanie QDOpcjeKodowanie()
{
    TQDKodowanie k;
    if (IPtr<IQDOpcjeKodowanie> o = ServiceLocator::TryGetService<IQDOpcjeKodowanie>()) {
        k.ZnakiPl = o->GetKodowanieZnakiPl();
        k.Zestaw1 = o->GetKodowanieZestaw1();
        k.Zestaw2 = o->GetKodowanieZestaw2();
    }
    return k;
}
