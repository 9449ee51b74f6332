#include "editor/app/uRvAppTablicaZnakow.h"

#include "editor/app/ufTablicaZnakow.h"
#include "editor/model/HbAppOptionsRegistry.h"
#include "editor/processes/uRvAppBase.h"
#include "framework/HbClassLists.h"
#include "textui/App.h"

void TRvAppTablicaZnakow::Execute()
{
    TfTablicaZnakow* t = TablicaZnakow();
    if (t)
        t->ZaznaczTekst();
    else
        t = new TfTablicaZnakow;
    IPtr<ITablicaZnakowSupport> support;
    if (!CustomDataSupports<ITablicaZnakowSupport>(GetCustomData(), &support) || !support)
        support = IPtr<ITablicaZnakowSupport>(new TTablicaZnakowSupportCopyToClipboard);
    t->Support = support;
    if (!t->Owner) {
        if (!tv::Application) {
            t->Free();
            return;
        }
        // a window that cannot be inserted is freed by the program
        if (!tv::Application->InsertWindow(t))
            return;
    }
    t->Show();
    t->Select();
}

void RegisterRvAppTablicaZnakow()
{
    ClassRegistrar<TRvAppTablicaZnakow>();
    RegisterKind(RvKindProcesy, RvKindProcesy);
    RegisterKindClass(RvKindProcesy, TRvAppTablicaZnakow::StaticClass(), QString());
}

void UnregisterRvAppTablicaZnakow()
{
    UnregisterKindClass(RvKindProcesy, TRvAppTablicaZnakow::StaticClass(), false);
}
