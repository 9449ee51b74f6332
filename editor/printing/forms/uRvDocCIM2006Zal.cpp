/*
 * Fills the CIM wagon lists from imported weighing rows, tells which of their lines are empty, and
 * supplies conditions and a mask selector for processing them. The 2006 and 2000 writers share
 * WriteCommon and differ in where axles and the load limit go. The conditions read option bits
 * from the program parameters through Widok, some together with a field test from their base
 * class. The axle conditions also look ahead to later lines, using the line number that Check
 * stores before the test. Registration ties these classes to document ids and selection lists.
 */
#include "editor/printing/forms/uRvDocCIM2006Zal.h"

#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvDokDane.h"
#include "editor/model/uRvParametry.h"
#include "editor/model/uRvWidoki.h"
#include "framework/HbClassLists.h"
#include "platform/di/Container.h"
#include "platform/rtti/Rtti.h"
#include "editor/model/uRvTekstUtils.h"

#include <array>

namespace {

// Groups of the wagon lists' lines.
constexpr int GrLinia = 1406, GrLiniaExt = 1500, GrOpis = 1405, GrNHM = 1456, GrWagon = 1460, GrOsie = 1461,
              GrNetto = 1463, GrTara = 1464, GrBrutto = 1465, GrGranica2006 = 1483, GrGranica2000 = 1466,
              GrOsiePuste2000 = 1480;

int GroupLines(IDocumentData* AData, int AGrupa)
{
    // A missing document or structure counts as a group without lines, so callers need no check of
    // their own.
    return AData && AData->GetStructInfo() ? AData->GetStructInfo()->GetGroupCount(AGrupa) : 0;
}

bool LineBlank(IDocumentData* AData, int AGrupa, int ALine)
{
    // Needs a document with a structure. A line that the structure does not have counts as blank.
    if (!AData->GetStructInfo()->FindElem(AGrupa, ALine))
        return true;
    return AData->GetStrTrim(AGrupa, ALine).isEmpty();
}

// The columns both lists write alike: NHM and description on a sheet's
// first line, wagon number, tare, net and the gross; the load limit into
// AGranica.
void WriteCommon(TRvDokDane& ADoc, int ALine, const TRvWeightDataRec& ARow, const TImportWeightParams& AParams,
                 int AGranica, const std::function<void(int64_t netto)>& AOsie)
{
    const TWeightFieldTypes& f = AParams.FieldsRange;
    const int64_t tara = ARow.WagonTara(), netto = ARow.MasaNetto();
    // The width comes from the field's own length in the structure, so the group and line must
    // exist there.
    auto number = [&](int grupa, int64_t v) {
        const TBuforElemInfo* e = ADoc.GetStructInfo()->GetElem(grupa, ALine);
        ADoc.SetStr(grupa, ALine, 0, FormatL(e->Len, 0, double(v)));
    };
    if (f[sfNumerNHM] && ALine == 1)
        ADoc.SetStr(GrNHM, 1, 0, ARow.NHMNumer());
    if (f[sfNazwaTow] && ALine == 1)
        ADoc.SetStr(GrOpis, 1, 0, ARow.NazwaT);
    if (f[sfNumerWag])
        ADoc.SetStr(GrWagon, ALine, 0, ARow.WagonNumer());
    // A tare of zero or less leaves the field as it was rather than printing a zero; the net below
    // is treated alike.
    if (f[sfTara] && tara > 0)
        number(GrTara, tara);
    if (f[sfNetto] && netto > 0)
        number(GrNetto, netto);
    if (f[sfOsie])
        AOsie(netto);
    // The gross depends on no field switch and is written even at zero. It uses both masses
    // whether or not their own columns are chosen: net 52000 and tare 23000 give 75000.
    number(GrBrutto, netto + tara);
    if (f[sfGranObc]) {
        // Text longer than the field loses its beginning, not its end: with a length of 3, "AB120"
        // becomes "120".
        const int len = ADoc.GetStructInfo()->GetElem(AGranica, ALine)->Len;
        ADoc.SetStr(AGranica, ALine, 0, ARow.GranicaObc().right(len));
    }
}

TWidokZalCIM2k6 Widok()
{
    // Without program parameters the view lies over this zeroed buffer, so the options and masks
    // read as 0. The buffer is static because the view only refers to it, and it is shared by all
    // calls, so it must not be written to.
    static std::array<uint8_t, TWidokZalCIM2k6::Rozmiar> pusty{};
    auto* p = const_cast<TParametryProgramu*>(RvParametryProgramu());
    return p ? p->Widok<TWidokZalCIM2k6>(bdWidokZalCIM2k6) : TWidokZalCIM2k6(std::span<uint8_t>(pusty));
}

}  // namespace

// ---------------------------------------------------------------- line information

void TRvDokCIM2006Zal_DataInfo::Prepare()
{
    if (FPrepared)
        return;
    // The structure is examined once; a later change of it would not alter FExtended.
    FPrepared = true;
    FExtended = GroupLines(DocumentData(), GrLiniaExt) > 0;
}

int TRvDokCIM2006Zal_DataInfo::LinesCount()
{
    return GroupLines(DocumentData(), GrLinia);
}

bool TRvDokCIM2006Zal_DataInfo::LineIsEmpty(int ANumber)
{
    // Called here so that the caller need not prepare the object first.
    Prepare();
    if (!LineBlank(DocumentData(), GrLinia, ANumber))
        return false;
    // With the extension group present, a line is empty only if both of its parts are blank.
    return !FExtended || LineBlank(DocumentData(), GrLiniaExt, ANumber);
}

int TRvDokCIM2000Zal_DataInfo::LinesCount()
{
    return GroupLines(DocumentData(), GrLinia);
}

bool TRvDokCIM2000Zal_DataInfo::LineIsEmpty(int ANumber)
{
    return LineBlank(DocumentData(), GrLinia, ANumber);
}

// ---------------------------------------------------------------- writers

void TRvDocCIM2006Zal_ImportWeightDataProcess::WriteLine(TRvDokDane& ADoc, int ALine, const TRvWeightDataRec& ARow,
                                                         const TImportWeightParams& AParams)
{
    WriteCommon(ADoc, ALine, ARow, AParams, GrGranica2006, [&](int64_t netto) {
        const QString osie = ARow.WagonOsie();
        // Loaded and empty wagons share one axle field here. A positive net trims the text, so "
        // 4" becomes "4"; otherwise the spaces stay as they came.
        ADoc.SetStr(GrOsie, ALine, 0, netto > 0 ? osie.trimmed() : osie);
    });
}

void TRvDocCIM2006Zal_ImportWeightDataProcess::WriteData(TSchenckCol& AData, const TImportWeightParams& AParams,
                                                         int AStartLine)
{
    // WriteRows goes through the rows and calls back to clear a sheet and to write one row. The
    // second callback refers to AParams by reference, so it may be used only while this call runs.
    WriteRows(
        AData, AParams, AStartLine,
        [](TRvDokDane& d) {
            d.ClearGroup(GrLinia);
            if (d.GetStructInfo()->GetGroupCount(GrLiniaExt) > 0)
                d.ClearGroup(GrLiniaExt);
        },
        [&AParams](TRvDokDane& d, int k, const TRvWeightDataRec& r) { WriteLine(d, k, r, AParams); });
}

void TRvDocCIM2000Zal_ImportWeightDataProcess::WriteLine(TRvDokDane& ADoc, int ALine, const TRvWeightDataRec& ARow,
                                                         const TImportWeightParams& AParams)
{
    WriteCommon(ADoc, ALine, ARow, AParams, GrGranica2000, [&](int64_t netto) {
        // This list has separate axle fields: a positive net selects 1461, anything else 1480.
        ADoc.SetStr(netto > 0 ? GrOsie : GrOsiePuste2000, ALine, 0, ARow.WagonOsie());
    });
}

void TRvDocCIM2000Zal_ImportWeightDataProcess::WriteData(TSchenckCol& AData, const TImportWeightParams& AParams,
                                                         int AStartLine)
{
    WriteRows(
        AData, AParams, AStartLine, [](TRvDokDane& d) { d.ClearGroup(GrLinia); },
        [&AParams](TRvDokDane& d, int k, const TRvWeightDataRec& r) { WriteLine(d, k, r, AParams); });
}

// ---------------------------------------------------------------- conditions

uint16_t RvCIM2006ZalOpcje()
{
    // Read from the parameters at each call, so a changed setting counts from the next check. The
    // conditions below test bits 1, 2 and 4: a value of 5 turns on the first and the third.
    return Widok().U16(TWidokZalCIM2k6::Opcje);
}

bool TRvDokCIM2006ZalWarunekLiczBrutto::Check(int)
{
    return (RvCIM2006ZalOpcje() & 1) != 0;
}

bool TRvDokCIM2006ZalWarunekLiczBruttoProznych::Check(int APozycja)
{
    // The option bit is enough by itself; the field is tested only when the bit is off.
    return (RvCIM2006ZalOpcje() & 2) != 0 || TRvDokProcesWarunekWartoscPolaInt::Check(APozycja);
}

bool TRvDokCIM2006ZalWarunekLiczBruttoProznych::Check(IDocumentProcessIteration* AIteracja)
{
    return (RvCIM2006ZalOpcje() & 2) != 0 || TRvDokProcesWarunekWartoscPolaInt::Check(AIteracja);
}

bool TRvDokCIM2006ZalLiczMasePrzyborow::Check(int)
{
    return (RvCIM2006ZalOpcje() & 4) != 0;
}

void TRvDokCIM2006ZalWarunekLiczOsie::AssignTo(TPersistent* ADest) const
{
    // A destination of another type gets just the base class part. The line and the process data
    // belong to a run and are not copied.
    if (auto* d = dynamic_cast<TRvDokCIM2006ZalWarunekLiczOsie*>(ADest))
        d->FWagonNumerId = FWagonNumerId;
    TRvDokProcesWarunekWartoscPolaInt::AssignTo(ADest);
}

void TRvDokCIM2006ZalWarunekLiczOsie::Prepare(const IPtr<IInterface>& ACustomData)
{
    TRvDokProcesWarunekWartoscPolaInt::Prepare(ACustomData);
    // Cleared before the query, so that data from an earlier run cannot remain if the new object
    // lacks the interface.
    FData = nullptr;
    CustomDataSupports<IDocumentsListProcessData>(ACustomData, &FData);
}

void TRvDokCIM2006ZalWarunekLiczOsie::UnPrepare()
{
    FData = nullptr;
    TRvDokProcesWarunekWartoscPolaInt::UnPrepare();
}

bool TRvDokCIM2006ZalWarunekLiczOsie::Check(int APozycja)
{
    // Stored before the base check, because Test receives a field index but no line, and Continues
    // needs the line.
    FLine = APozycja;
    return TRvDokProcesWarunekWartoscPolaInt::Check(APozycja);
}

bool TRvDokCIM2006ZalWarunekLiczOsie::Check(IDocumentProcessIteration* AIteracja)
{
    FLine = AIteracja->GetIndeks();
    return TRvDokProcesWarunekWartoscPolaInt::Check(AIteracja);
}

bool TRvDokCIM2006ZalWarunekLiczOsie::Continues(const TRvDokDane& ADane, int ALine) const
{
    // With no wagon number field set, nothing continues, and both axle conditions come down to the
    // plain field test.
    if (FWagonNumerId == 0 || !ADane.GetStructInfo())
        return false;
    const TBufElemList& s = *ADane.GetStructInfo();
    if (!s.FindElem(FWagonNumerId, ALine) || ADane.GetStrTrim(FWagonNumerId, ALine).isEmpty())
        return false;
    const int lines = s.GetGroupCount(FWagonNumerId);
    for (int m = ALine + 1;; ++m) {
        if (m > lines || !s.FindElem(FWagonNumerId, m))
            return false;
        // Zero characters are turned into spaces and trailing spaces dropped, so a field holding
        // nothing else counts as having no number.
        QString numer = ADane.GetStr(FWagonNumerId, m);
        numer.replace(QChar(0), u' ');
        while (!numer.isEmpty() && numer.back() == u' ')
            numer.chop(1);
        if (!numer.isEmpty())
            return false;
        // A line without the field, or without a readable positive number in it, does not end the
        // search; the next line is tried.
        const int index = Pole() ? Pole()->GetFieldIndex(ADane, m) : 0;
        if (index > 0 && ADane.GetIntDef(index, 0) > 0)
            return true;
    }
}

bool TRvDocCIM2006ZalWarunekLiczOsieLadowne::Test(TRvDokDane& ADane, int AIndex)
{
    // A line that fails its own test still counts as loaded if a continuation line carries a
    // positive value.
    return FieldTest(ADane, AIndex) || Continues(ADane, FLine);
}

bool TRvDocCIM2006ZalWarunekLiczOsieProzne::Test(TRvDokDane& ADane, int AIndex)
{
    // The same continuation rules the line out here, so a wagon whose load stands on a later line
    // is not taken as empty.
    return FieldTest(ADane, AIndex) && !Continues(ADane, FLine);
}

int TRvDokCim2006ZalWagonyGrupowanie::GetMaskaIndeks(IDocumentProcessIteration*)
{
    const TParametryProgramu* p = RvParametryProgramu();
    // The sheet from the parameters, or value 0 without them, is only the default: the print
    // parameters service, if there is one, may give another for this list.
    const auto domyslny = TRodzajWydruku(p ? p->GetArkusz() : 0);
    IPtr<IRvParametryDruku> druk = ServiceLocator::TryGetService<IRvParametryDruku>();
    const TRodzajWydruku arkusz = druk ? druk->ListArkusz(QStringLiteral("WCIM_2006"), domyslny) : domyslny;
    const TWidokZalCIM2k6 w = Widok();
    // The mask depends on the sheet kind, not on the line processed. Mind the order: raUser reads
    // Grupow4, and kinds not named here read Grupow3.
    switch (arkusz) {
    case raBD: return w.U16(TWidokZalCIM2k6::Grupow1);
    case raPKP: return w.U16(TWidokZalCIM2k6::Grupow2);
    case raUser: return w.U16(TWidokZalCIM2k6::Grupow4);
    default: return w.U16(TWidokZalCIM2k6::Grupow3);
    }
}

// ---------------------------------------------------------------- registration

namespace {

struct TListed {
    TClass Class;
    const char* Name;
};

// One table serves both registering and unregistering, so a condition added here is handled in
// both.
std::array<TListed, 5> Conditions()
{
    return {{{TRvDokCIM2006ZalWarunekLiczBrutto::StaticClass(), "Wykaz CIM 2006 - licz brutto"},
             {TRvDokCIM2006ZalWarunekLiczBruttoProznych::StaticClass(), "Wykaz CIM 2006 - licz brutto próżnych"},
             {TRvDocCIM2006ZalWarunekLiczOsieLadowne::StaticClass(), "Wykaz CIM 2006 - licz osie ładowne"},
             {TRvDocCIM2006ZalWarunekLiczOsieProzne::StaticClass(), "Wykaz CIM 2006 - licz osie próżne"},
             {TRvDokCIM2006ZalLiczMasePrzyborow::StaticClass(), "Wykaz CIM 2006 - licz masę przyborów"}}};
}

}  // namespace

void RegisterRvDocCIM2006ZalTypes()
{
    ClassRegistrar<TRvDokCIM2006ZalWarunekLiczBrutto>();
    ClassRegistrar<TRvDokCIM2006ZalWarunekLiczBruttoProznych>();
    {
        using T = TRvDokCIM2006ZalWarunekLiczOsie;
        // Registered for its property but absent from the selection table; users are offered the
        // loaded and empty variants instead.
        ClassRegistrar<T>().Property<int32_t>("WagonNumerId", &T::WagonNumerId, &T::SetWagonNumerId);
    }
    ClassRegistrar<TRvDocCIM2006ZalWarunekLiczOsieLadowne>();
    ClassRegistrar<TRvDocCIM2006ZalWarunekLiczOsieProzne>();
    ClassRegistrar<TRvDokCIM2006ZalLiczMasePrzyborow>();
    ClassRegistrar<TRvDokCim2006ZalWagonyGrupowanie>();
    for (const TListed& c : Conditions())
        RegisterSelectedClass(RV_DOK_PROCESY_WARUNKI_LIST_ID, c.Class, QString::fromUtf8(c.Name));
    RegisterSelectedClass(RV_DOK_SELEKTORY_MASEK_LIST_ID, TRvDokCim2006ZalWagonyGrupowanie::StaticClass(), QString());

    ClassRegistrar<TRvDokCIM2006Zal_DataInfo>();
    ClassRegistrar<TRvDokCIM2000Zal_DataInfo>();
    // Both ids share the 2006 line information and writer; the 2000 list gets its own pair below.
    for (const char* id : {"WCIM_2006", "CIM2006_ZalB"}) {
        TRvDokDataInfoBase::Register<TRvDokCIM2006Zal_DataInfo>(QLatin1String(id));
        RegisterDocumentImportWeightData<TRvDocCIM2006Zal_ImportWeightDataProcess>(QLatin1String(id));
    }
    TRvDokDataInfoBase::Register<TRvDokCIM2000Zal_DataInfo>(QStringLiteral("WCIM_2000"));
    RegisterDocumentImportWeightData<TRvDocCIM2000Zal_ImportWeightDataProcess>(QStringLiteral("WCIM_2000"));
}

void UnregisterRvDocCIM2006ZalTypes()
{
    // Withdraws only the selection list entries; class, line information and import registrations
    // are not touched here.
    UnRegisterSelectedClass(RV_DOK_SELEKTORY_MASEK_LIST_ID, TRvDokCim2006ZalWagonyGrupowanie::StaticClass());
    for (const TListed& c : Conditions())
        UnRegisterSelectedClass(RV_DOK_PROCESY_WARUNKI_LIST_ID, c.Class);
}
