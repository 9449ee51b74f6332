/*
 * Shows the character table window and gives it the support it works with. Execute takes the
 * existing window or makes one, chooses the support, and hands it over before the window is shown.
 * CreateCustomData supplies the holder in which a support or a target may be left beforehand.
 */
#include "editor/app/uRvAppTablicaZnakow.h"

#include "editor/app/ufTablicaZnakow.h"
#include "editor/model/HbAppOptionsRegistry.h"
#include "editor/processes/uRvAppBase.h"
#include "framework/HbClassLists.h"
#include "textui/App.h"

namespace {

class TTablicaZnakowDane : public THbInterfaceContainer, public virtual ITablicaZnakowTarget {
    HB_CLASS(TTablicaZnakowDane, THbInterfaceContainer)
public:
    // These three send calls from either inherited side to TInterfacedObject, so the object has
    // one reference count.
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void SetTarget(const IPtr<ITablicaZnakowSupport>& target) override { Cel = target; }

    IPtr<ITablicaZnakowSupport> Cel;
};

}  // namespace

void TRvAppTablicaZnakow::CreateCustomData()
{
    InterfaceTable::Ensure<ITablicaZnakowTarget>();
    // The cast by way of IHbInterfaceContainer settles which base the IInterface pointer is taken
    // from; Execute gets back to the concrete type with dynamic_cast.
    FCustomData = IPtr<IInterface>(static_cast<IInterface*>(static_cast<IHbInterfaceContainer*>(new TTablicaZnakowDane)));
}

void TRvAppTablicaZnakow::Execute()
{
    TfTablicaZnakow* t = TablicaZnakow();
    if (t)
        t->ZaznaczTekst();
    else
        t = new TfTablicaZnakow;
    IPtr<ITablicaZnakowSupport> support;
    // A query that succeeds but gives null counts as no support, and the search goes on to Cel.
    if (!CustomDataSupports<ITablicaZnakowSupport>(GetCustomData(), &support) || !support)
        if (auto* dane = dynamic_cast<TTablicaZnakowDane*>(GetCustomData().get()))
            support = dane->Cel;
    if (!support)
        support = IPtr<ITablicaZnakowSupport>(new TTablicaZnakowSupportCopyToClipboard);
    // Set on each run that gets here, so a window already open drops the support of the run
    // before.
    t->Support = support;
    // No owner means the window is not inserted yet; without an application nothing would own it,
    // so it is freed.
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
