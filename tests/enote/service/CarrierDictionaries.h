#pragma once
// A profile's carrier dictionaries as the program registers them, and the
// rows the wagons grids' tests fill them with.

#include "enote/editor/HbELPPKPCargoUI.Factories.h"
#include "enote/service/HbELPPKPCargo.Api.Intf.h"
#include "enote/service/HbELPPKPCargo.Registrations.h"
#include "enote/service/ProfileFolders.h"
#include "framework/HbADConnManagerIniFile.h"
#include "framework/uCommonIntf.h"
#include "platform/db/MemTable.h"
#include "platform/di/Container.h"
#include "platform/rtl/DateTime.h"

namespace carriertest {

// A general dictionary's row, valid from 2000 to 2999, with its code and
// name in every language.
inline TELPDictionaryGeneralItem GeneralItem(const char* ACode, const char* AName)
{
    TELPDictionaryGeneralItem g;
    g.code = g.codeCountry = g.codeCIM = g.codeSMGS = ACode;
    g.name = g.nameDe = g.nameRu = AName;
    g.validityDateBegin = "2000-01-01";
    g.validityDateEnd = "2999-12-31";
    return g;
}

// A UTI length code of the UTI kind AKindCode, valid from 2000 to 2999.
inline TELPDictionaryUTILengthCodeItem UTILengthCode(const char* ACode, const char* AName, const char* AKindCode)
{
    TELPDictionaryUTILengthCodeItem l;
    l.code = ACode;
    l.name = AName;
    l.kindUTIcode = AKindCode;
    l.dateFrom = QStringLiteral("2000-01-01");
    l.dateTo = QStringLiteral("2999-12-31");
    return l;
}

// The carrier's dictionaries of the profile in AProfile, registered as the
// program does.
inline void RegisterCarrierDictionaries(const QString& AProfile)
{
    GlobalContainer().RegisterInstance<ICommonParametryPliki>(IPtr<ICommonParametryPliki>(new TProfileFolders(AProfile)));
    RegisterHbADConnManagerIniFile();
    RegisterHbELPPKPCargoTypes();
    RegisterHbELPPKPCargoUITypes();
}

// Two UTI kinds (1 "Kontener", 3 "Naczepa") and three length codes (22, 42
// of kind 1, L1 of kind 3).
inline void StoreUTIDictionaries(const IPtr<IELPDictionariesDataUpdate>& AStore)
{
    AStore->GeneralUpdate(dgUTIKinds, {GeneralItem("1", "Kontener"), GeneralItem("3", "Naczepa")}, Date());
    AStore->UTILengthCodesUpdate({UTILengthCode("22", "20 stóp", "1"), UTILengthCode("42", "40 stóp", "1"),
                                  UTILengthCode("L1", "13,6 m", "3")},
                                 Date());
}

// The NHM goods pick-list's choice of one row (27011900 "Węgiel
// pozostały"), handed to AChosen as the pick-list hands its row.
template <class F>
void ChooseNHMGoods(const F& AChosen)
{
    TMemTable pick;
    pick.FieldDefs().Add("nhm_numer", ftString, 20);
    pick.FieldDefs().Add("nhm_nazwa", ftString, 60);
    pick.CreateDataSet();
    pick.AppendRecord({Variant(QStringLiteral("27011900")), Variant(QStringLiteral("Węgiel pozostały"))});
    AChosen(&pick);
}

} // namespace carriertest
