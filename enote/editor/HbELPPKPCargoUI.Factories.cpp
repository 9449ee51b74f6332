#include "enote/editor/HbELPPKPCargoUI.Factories.h"

#include "enote/editor/HbELPPKPCargo.Db.DictionaryViews.h"
#include "enote/editor/HbELPPKPCargoUI.Notepads.h"
#include "enote/editor/uELPCommon.DataSets.h"
#include "enote/editor/uELPCountry.DataSets.h"
#include "enote/editor/uELPCountry.Notepads.h"
#include "enote/model/uELPCountry.Finders.h"
#include "framework/HbRailDataNHM.h"
#include "framework/HbRailDataWOT.h"
#include "framework/ui/notepad/HbNotepadEdit.h"
#include "platform/di/Container.h"
#include <tuple>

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
    // the rail reference data's stations and goods
    c.RegisterFactory<IHbDataSetFactory>(
        [] {
            return IPtr<IHbDataSetFactory>(new TRvDataSetFactoryStacjeWOT(
                [] { return GlobalContainer().TryResolve<IHbAsceticProcess>(HbDbConnectionManagerPrepareWot); },
                GlobalContainer().Resolve<IHbDataManagerWOT>()));
        },
        QStringLiteral("DSF_STATIONS_WOT"));
    c.RegisterFactory<IHbDataSetFactory>(
        [] {
            return IPtr<IHbDataSetFactory>(new TRvDataSetFactoryTowaryNHM(
                [] { return GlobalContainer().TryResolve<IHbAsceticProcess>(HbDbConnectionManagerPrepareNhm); },
                GlobalContainer().Resolve<IHbDataManagerNHM>()));
        },
        QStringLiteral("DSF_ARTICLES_NHM"));
    // the DIUM stations of one country from the rail-data service
    c.RegisterFactory<IHbDataSetFactory>(
        [] {
            return IPtr<IHbDataSetFactory>(
                new TRvDataSetFactoryStacjeDIUM(GlobalContainer().Resolve<IHbRESTInternalClientFactory>()));
        },
        QStringLiteral("DSF_STATIONS_DIUM"));
    for (const auto& [name, notepad, key, value] :
         // the edits show the chosen number (their text is bound to the
         // number's shown form): a name there left the number empty
         {std::tuple{"NCP_STACJE_WOT", "nStacjeWOT", "st_numer", "st_numer"},
          std::tuple{"NCP_TOWARY_NHM", "nTowaryNHM", "nhm_numer", "nhm_numer"},
          std::tuple{"NCP_STACJE_DIUM", "nStacjeDIUM", "Numer", "Numer"}}) {
        c.RegisterFactory<IHbNotepadEditPreparator>(
            [notepad, key, value] {
                return IPtr<IHbNotepadEditPreparator>(new THbNotepadEditPreparator(
                    HbNotepadsIntf(), QString::fromLatin1(notepad), QString::fromLatin1(key), QString::fromLatin1(value)));
            },
            QString::fromLatin1(name));
    }
    // the editor's notepads registry (unless the program has its own) with
    // the pick-lists
    if (!c.HasService<IHbNotepads>())
        c.RegisterFactory<IHbNotepads>([] {
             return IPtr<IHbNotepads>(
                 new TRVNotepadsRepository(GlobalContainer().TryResolve<IDocumentsViewSettings>()));
         }).AsSingleton();
    PrepareELPNotepads(c.Resolve<IHbNotepads>());
}
