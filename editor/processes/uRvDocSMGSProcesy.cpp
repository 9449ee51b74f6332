/*
 * Finds a mass in a document by trying four fields in turn, and answers two yes/no questions from
 * an options service. Prepare turns field numbers into places in the structure, and GetItemValue
 * reads the document through those places, so it depends on Prepare having run. The two conditions
 * keep no state and ask the service at each Check.
 */
#include "editor/processes/uRvDocSMGSProcesy.h"

#include "editor/model/uRvDocDaneSMGS.h"
#include "framework/HbClassLists.h"
#include "platform/di/Container.h"
#include "platform/rtti/Rtti.h"

namespace {

// The first run of digits of a text, -1 when it holds none.
int64_t FirstNumber(const QString& AText)
{
    qsizetype at = 0;
    while (at < AText.size() && !AText[at].isDigit())
        ++at;
    if (at == AText.size())
        return -1;
    int64_t v = 0;
    // The limit keeps v from overflowing: below 2^50 one more digit gives at most about 1.1e16,
    // well inside int64_t, and the loop then stops. Reading also ends at the first non-digit, so
    // "abc 120 kg 5" gives 120 and "12,5" gives 12.
    for (; at < AText.size() && AText[at].isDigit() && v < (int64_t(1) << 50); ++at)
        v = v * 10 + AText[at].digitValue();
    return v;
}

bool SMGSOpcja(int ABit)
{
    return ServiceLocator::GetService<IRvDocSMGSOptions>()->GetOpcja(ABit);
}

}  // namespace

void TRvSMGSKalkulatorMasPrzyborow::Prepare()
{
    TRvDokCustomKalkulatorMasPrzyborow::Prepare();
    const TBufElemList* s = FDokument ? FDokument->GetStructInfo() : nullptr;
    if (!s)
        return;
    // The order is the order of preference, and it also fixes how a field is read: GetItemValue
    // takes entries 0 and 1 as integers and searches entries 2 and 3 as text.
    const std::pair<int, int> pola[] = {{1312, 2}, {1312, 3}, {1313, 1}, {1313, 2}};
    for (size_t i = 0; i < FPola.size(); ++i)
        FPola[i] = s->IndexOf(s->GetElem(pola[i].first, pola[i].second));
}

int64_t TRvSMGSKalkulatorMasPrzyborow::GetItemValue(IDocumentProcessIteration* AIteracja)
{
    (void)AIteracja;
    // Places start at 0 and stay so until Prepare finds a structure; real places count from 1.
    if (!FDokument || FPola[0] == 0)
        return 0;
    for (int i = 0; i < 2; ++i) {
        // The default of -1 marks an unreadable number, so the search moves on. A stored 0 counts
        // as an answer and ends it.
        const int v = FDokument->GetIntDef(FPola[size_t(i)], -1);
        if (v >= 0)
            return v;
    }
    for (int i = 2; i < 4; ++i) {
        const int64_t v = FirstNumber(FDokument->GetStr(FPola[size_t(i)]));
        if (v >= 0)
            return v;
    }
    return 0;
}

bool TRvSMGSWarunekWartosciSlowne::Check(int APozycja)
{
    (void)APozycja;
    // Depends on the option alone; the position plays no part.
    return SMGSOpcja(1);
}

bool TRvSMGSWarunekWartosciSlowneRosyjski::Check(int APozycja)
{
    (void)APozycja;
    return SMGSOpcja(2);
}

void RegisterRvDocSMGSProcesyTypes()
{
    ClassRegistrar<TRvSMGSKalkulatorMasPrzyborow> r;
    r.Property<TRvDokProcesPole*>("Operand", &TRvSMGSKalkulatorMasPrzyborow::Operand,
                                  &TRvSMGSKalkulatorMasPrzyborow::SetOperand);
    r.Property<TRvDokProcesPoleIteracja*>("Wartosci", &TRvSMGSKalkulatorMasPrzyborow::Wartosci,
                                          &TRvSMGSKalkulatorMasPrzyborow::SetWartosci);
    r.Property<QString>("WarunekIteracjiClassName", &TRvSMGSKalkulatorMasPrzyborow::WarunekIteracjiClassName,
                        &TRvSMGSKalkulatorMasPrzyborow::SetWarunekIteracjiClassName)
        .Property<TRvDokProcesWarunek*>("WarunekIteracji", &TRvSMGSKalkulatorMasPrzyborow::WarunekIteracji,
                                        &TRvSMGSKalkulatorMasPrzyborow::SetWarunekIteracji);
    r.Property<TRvDokProcesPoleWynikLiczba*>("Wynik", &TRvSMGSKalkulatorMasPrzyborow::Wynik,
                                             &TRvSMGSKalkulatorMasPrzyborow::SetWynik);
    ClassRegistrar<TRvSMGSWarunekWartosciSlowne>();
    ClassRegistrar<TRvSMGSWarunekWartosciSlowneRosyjski>();
    RegisterSelectedClass(RV_PROCESY_LIST_ID, TRvSMGSKalkulatorMasPrzyborow::StaticClass(),
                          QStringLiteral("SMGS - kalkulator mas przyborów"));
    RegisterSelectedClass(RV_DOK_PROCESY_WARUNKI_LIST_ID, TRvSMGSWarunekWartosciSlowne::StaticClass(),
                          QStringLiteral("SMGS - licz wartości słowne"));
    RegisterSelectedClass(RV_DOK_PROCESY_WARUNKI_LIST_ID, TRvSMGSWarunekWartosciSlowneRosyjski::StaticClass(),
                          QStringLiteral("SMGS - licz wartości słowne - rosyjski"));
}

void UnregisterRvDocSMGSProcesyTypes()
{
    UnRegisterSelectedClass(RV_DOK_PROCESY_WARUNKI_LIST_ID, TRvSMGSWarunekWartosciSlowneRosyjski::StaticClass());
    UnRegisterSelectedClass(RV_DOK_PROCESY_WARUNKI_LIST_ID, TRvSMGSWarunekWartosciSlowne::StaticClass());
    UnRegisterSelectedClass(RV_PROCESY_LIST_ID, TRvSMGSKalkulatorMasPrzyborow::StaticClass());
}
