#include "enote/editor/HbELPPKPCargoUI.Factories.h"

#include "enote/editor/HbELPPKPCargo.Db.DictionaryViews.h"
#include "enote/editor/HbELPPKPCargoUI.Notepads.h"
#include "enote/model/uELPCountry.Finders.h"
#include "framework/ui/notepad/HbNotepadEdit.h"
#include "platform/di/Container.h"

void RegisterHbELPPKPCargoUITypes()
{
    TContainer& c = GlobalContainer();
    PrepareELPDictionaryViews();
    // loud: a missing countries dictionary is reported on the first look-up
    c.RegisterFactory<IHbELPFinderNameByCode>(
        [] {
            return IPtr<IHbELPFinderNameByCode>(
                new THbELPDictionaryCountryLetterCodeFinder(GlobalContainer().Resolve<IELPDictionariesData>()));
        },
        QStringLiteral("ELP_FINDER_COUNTRIES_SYMBOL"));
    // the sidings' lookup edit over its notepad
    c.RegisterFactory<IHbNotepadEditPreparator>(
        [] {
            return IPtr<IHbNotepadEditPreparator>(new THbNotepadEditPreparator(
                HbNotepadsIntf(), QStringLiteral("nELPKrajBocznice"), QStringLiteral("code"), QStringLiteral("name")));
        },
        QStringLiteral("NCP_ELP_KRAJ_BOCZNICE"));
    // the pick-lists join the program's notepads registry, when it has one
    if (IPtr<IHbNotepads> notepads = c.TryResolve<IHbNotepads>())
        PrepareELPNotepads(notepads);
}
