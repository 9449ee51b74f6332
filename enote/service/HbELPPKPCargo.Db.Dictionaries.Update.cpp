/*
 * Fills the registry once, in the constructor, with one process per dictionary code, and
 * afterwards only answers look-ups. All the processes share the store passed in.
 */
#include "enote/service/HbELPPKPCargo.Db.Dictionaries.Update.h"

TELPDictionaryUpdateProcesses::TELPDictionaryUpdateProcesses(const IPtr<IELPDictionariesDataUpdate>& dictionariesData)
{
    FProcesses.reserve(25);
    // Codes must be distinct: a repeated one would replace the process in the hash but appear
    // twice in the code list.
    auto add = [this](const RawUTF8& code, IELPDictionaryUpdateProcess* process) {
        FProcesses.insert(code, IPtr<IELPDictionaryUpdateProcess>(process));
        FCodes.append(code);
    };
    // The index is cast straight to the enumeration, so its values must run from 0 without gaps.
    for (int i = 0; i < ELPDictionaryGeneralCount; ++i)
        add(ELPDictionaryGeneralCode(TELPDictionaryGeneral(i)),
            new TELPDictionaryGeneralUpdateProcess(dictionariesData, TELPDictionaryGeneral(i)));
    add("24", new TELPDictionaryUTILengthCodesUpdateProcess(dictionariesData));
    add("100", new TELPDictionaryRIDCommodityUpdateProcess(dictionariesData));
    add("101", new TELPDictionarySidingsUpdateProcess(dictionariesData));
    add("102", new TELPDictionaryBorderPointsUpdateProcess(dictionariesData));
    add("103", new TELPDictionaryAdditionalChargesUpdateProcess(dictionariesData));
    add("104", new TELPDictionaryTariffsUpdateProcess(dictionariesData));
    add("105", new TELPDictionaryFreightersUpdateProcess(dictionariesData));
    add("106", new TELPDictionarySMGSBorderPointsUpdateProcess(dictionariesData));
    add("107", new TELPDictionaryWagonOwnersUpdateProcess(dictionariesData));
    add("108", new TELPDictionaryWagonAdministrationsUpdateProcess(dictionariesData));
    add("109", new TELPDictionarySMGSCommoditiesUpdateProcess(dictionariesData));
    add("116", new TELPDictionaryCIMSMGSBorderStationsUpdateProcess(dictionariesData));
}

bool TELPDictionaryUpdateProcesses::TryGetProcess(const RawUTF8& code, IPtr<IELPDictionaryUpdateProcess>& process)
{
    // An unknown code yields a default, null pointer, so the caller's variable is overwritten even
    // when the result is false.
    process = FProcesses.value(code);
    return bool(process);
}
