/*
 * Runs as a one-shot process: the factory gives it the forms registry from the service locator,
 * and Execute either selects a matching window on the desktop or creates, fills and inserts a new
 * one. The new window is held by a raw pointer until the final Insert, so a step added before that
 * must also free it on failure.
 */
#include "editor/app/uRvDocumentNotepadEditShow.h"

#include "editor/app/AplikIntf.h"
#include "editor/app/uRvAppFormularzeFabryka.h"
#include "editor/model/uRvDokSkoroszyt.h"
#include "editor/notepads/uRvDocStore.h"
#include "platform/di/Container.h"
#include "textui/App.h"

using namespace tv;

TRvDocumentNotepadEditShowProcess::TRvDocumentNotepadEditShowProcess(const IPtr<IRvAppFormularzeFabryka>& fabryka,
                                                                     const QString& dokumentId, const QString& tytul)
    : FFabryka(fabryka), FDokumentId(dokumentId), FTytul(tytul)
{
}

void TRvDocumentNotepadEditShowProcess::Execute()
{
    if (!DeskTop || !FFabryka)
        return;
    TView* otwarte = nullptr;
    DeskTop->ForEach([&](TView* v) {
        // The callback returns nothing and so cannot stop the walk; testing otwarte first keeps
        // the first match and skips the later views.
        if (otwarte || !(v->Options & ofTileable))
            return;
        if (IRvAppOknoDokumentu* okno = OknoDokumentu(v))
            if (okno->GetDocumentId() == FDokumentId)
                otwarte = v;
    });
    if (otwarte) {
        otwarte->Select();
        return;
    }
    TWindow* w = nullptr;
    if (!FFabryka->CreateDocKind(FDokumentId, FTytul, RvFormaNotatnik, w) || !w)
        return;
    // ValidView frees a window that failed to build its views
    if (Application && !Application->ValidView(w))
        return;
    try {
        if (IRvAppOknoDokumentu* okno = OknoDokumentu(w))
            okno->SetFileName(FTytul);
        if (auto* skoroszyt = dynamic_cast<IRvAppOknoSkoroszytu*>(w)) {
            TRvDokSkoroszytNawigator* nawigator = skoroszyt->GetNavigator();
            // A window without a navigator or workbook has no entries list, and is then inserted
            // without loading.
            TAbstractDocumentsList* wpisy =
                nawigator && nawigator->Skoroszyt() ? nawigator->Skoroszyt()->GetDokumentyDane() : nullptr;
            if (wpisy && GlobalContainer().HasServiceId(IID_RV_DOKUMENTY_SZABLONY_ODCZYT_PROCES_FABRYKA)) {
                IPtr<IDocumentLoadProcess> odczyt =
                    ServiceLocator::GetService<IDocumentLoadProcessFactory>(IID_RV_DOKUMENTY_SZABLONY_ODCZYT_PROCES_FABRYKA)
                        ->Produce(FDokumentId);
                // Load has to know its target list beforehand, and FormReload follows because the
                // form was built before the entries arrived.
                odczyt->SetDocumentData(wpisy);
                odczyt->Load();
                skoroszyt->FormReload();
            }
        }
    } catch (...) {
        // Not inserted yet, the window has no owner on the desktop that would free it.
        w->Free();
        throw;
    }
    DeskTop->Insert(w);
}

IPtr<IHbAsceticProcess> TRvDocumentNotepadEditShowProcessFactory::Produce(const QString& ADocumentId,
                                                                          const QString& ATitle)
{
    return IPtr<IHbAsceticProcess>(new TRvDocumentNotepadEditShowProcess(
        ServiceLocator::GetService<IRvAppFormularzeFabryka>(), ADocumentId, ATitle));
}
