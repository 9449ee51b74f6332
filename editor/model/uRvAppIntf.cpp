/*
 * Fetches stored processes from the object repository and runs them, and answers the program's
 * numbered texts from a resource file's list. LoadRvAppTeksty only returns its text service;
 * RvTekst looks one up in the service locator, so it has texts to give only once one is registered
 * there.
 */
#include "editor/model/uRvAppIntf.h"

#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbBoundObject.h"
#include "framework/HbClassLists.h"
#include "platform/di/Container.h"
#include "platform/rtl/Streams.h"
#include "textui/ResourceFile.h"
#include <memory>

IPtr<IHbProcess> CreateProcess(const QString& sciezka, bool kopia)
{
    IPtr<IHbObjectRepository> repo = ServiceLocator::GetService<IHbObjectRepository>();
    // The repository asks for the interface by id: it must be known by then.
    InterfaceTable::Ensure<IHbProcess>();
    IPtr<IInterface> intf;
    if (kopia)
        repo->GetInterfaceClone(sciezka, IHbProcess::IID, intf);
    else
        repo->GetInterface(sciezka, IHbProcess::IID, intf);
    IPtr<IHbProcess> proc;
    if (!Supports<IHbProcess>(intf.get(), &proc))
        RaiseMultiDataNotSupported(IHbProcess::IID);
    return proc;
}

bool RunDialogProcess(const IPtr<IHbProcess>& proces)
{
    proces->Execute();
    IPtr<IHbProcessResult> wynik;
    // The result is read only after Execute, and the && keeps wynik from being used when the
    // custom data does not offer the interface.
    return CustomDataSupports<IHbProcessResult>(proces->GetCustomData(), &wynik) && wynik->GetResult();
}

QString RvTekst(int32_t numer)
{
    // The lookup is repeated on each call, so a service registered later is picked up by the next
    // call.
    if (IPtr<IRvAppTeksty> t = ServiceLocator::TryGetService<IRvAppTeksty>())
        return t->Tekst(numer);
    return QString();
}

namespace {

// Owns the text list it answers from.
class TRvAppTeksty : public TInterfacedObject, public virtual IRvAppTeksty {
    HB_CLASS(TRvAppTeksty, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TRvAppTeksty(std::unique_ptr<tv::TResStringList> lista) : FLista(std::move(lista)) {}
    QString Tekst(int32_t numer) override { return FLista ? FLista->Get(numer) : QString(); }

private:
    std::unique_ptr<tv::TResStringList> FLista;
};

}  // namespace

IPtr<IRvAppTeksty> LoadRvAppTeksty(const QString& resourceFile)
{
    tv::RegisterResourceTypes();
    tv::TTvResourceFile res(std::make_unique<TFileStream>(resourceFile, fmOpenRead | fmShareDenyWrite));
    std::unique_ptr<tv::TObject> o(res.Get(QStringLiteral("Teksty_przykladowe")));
    std::unique_ptr<tv::TResStringList> lista(dynamic_cast<tv::TResStringList*>(o.get()));
    // After a successful cast both pointers hold the same object, so o must let go or it would be
    // deleted twice. After a failed cast o still owns the loaded object and deletes it.
    if (lista)
        o.release();
    return IPtr<IRvAppTeksty>(new TRvAppTeksty(std::move(lista)));
}
