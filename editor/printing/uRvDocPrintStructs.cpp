/*
 * Works out the print settings of a document and how many characters a field may print.
 * TRvEffectivePrintParams passes the program's values as defaults to the print-parameters service,
 * which answers for the document id. TRvSectionsPrintInfo joins the tables: the font table gives a
 * code, the sheet options turn it into a font index, and the length table or, failing that, the
 * sheet's layout gives the count. The bundles hand such parts out together. The template registry
 * stands apart, mapping ids to names and back with a sorted name list rebuilt on demand.
 */
#include "editor/printing/uRvDocPrintStructs.h"
#include "documents/workbook/HbDbf.h"
#include "editor/model/uRvDokDane.h"
#include "editor/model/uRvParametry.h"
#include "editor/model/uRvWidoki.h"
#include "editor/printing/drivers/uRvPrintUnits.h"
#include "editor/printing/uRvPrintManager.h"
#include "platform/di/Container.h"
#include <algorithm>

void SetRvPrintParametryProgramu(const TParametryProgramu* AParametry)
{
    SetRvParametryProgramu(AParametry);
}

const TParametryProgramu* RvPrintParametryProgramu()
{
    return RvParametryProgramu();
}

IPtr<IRvParametryDruku> ResolveParametryDruku()
{
    return ServiceLocator::GetService<IRvParametryDruku>();
}

// ---------------------------------------------------------------- effective parameters

TRvEffectivePrintParams::TRvEffectivePrintParams(const QString& ADocumentId, IPtr<IRvParametryDruku> AParams,
                                                 const TParametryProgramu* AProgram)
    : FDocumentId(ADocumentId), FParams(std::move(AParams)), FProgram(AProgram)
{
}

IPtr<IRvParametryDruku> TRvEffectivePrintParams::Params()
{
    // A service passed to the constructor is used as it is; without one, the first call resolves
    // it and the object keeps that reference from then on.
    if (!FParams)
        FParams = ResolveParametryDruku();
    return FParams;
}

const TParametryProgramu* TRvEffectivePrintParams::Program() const
{
    // Without its own pointer the object looks the program parameters up at each call, so
    // parameters set after construction still count. The result may be null, and each caller then
    // falls back to a built-in default.
    return FProgram ? FProgram : RvParametryProgramu();
}

TRodzajWydruku TRvEffectivePrintParams::ListArkusz()
{
    const TParametryProgramu* p = Program();
    const uint8_t domyslny = p ? p->GetArkusz() : 0;
    // The stored byte is checked before the cast: a value above raGraphic becomes 0 rather than an
    // enum value outside the known kinds.
    return Params()->ListArkusz(FDocumentId, TRodzajWydruku(domyslny <= raGraphic ? domyslny : 0));
}

int32_t TRvEffectivePrintParams::ListMarginesGorny1()
{
    const TParametryProgramu* p = Program();
    return Params()->ListMarginesGorny1(FDocumentId, p ? p->GetPageMargin(0) : 0);
}

int32_t TRvEffectivePrintParams::ListMarginesGorny2()
{
    // the second per-document margin serves the following pages
    const TParametryProgramu* p = Program();
    return Params()->ListMarginesGorny2(FDocumentId, p ? p->GetPageMargin(1) : 0);
}

int TRvEffectivePrintParams::Wpis()
{
    // the graphic sheet kind has no print-sheet entry: the DezadaRira one serves
    const TRodzajWydruku a = ListArkusz();
    // Goes by the effective kind, so a document with its own sheet kind also takes its defaults
    // from that kind's entry.
    return a < raGraphic ? int(a) : 0;
}

int32_t TRvEffectivePrintParams::ListMarginesLewy()
{
    const TParametryProgramu* p = Program();
    return Params()->ListMarginesLewy(FDocumentId, p ? PrintSheetLeftMargin(*p, Wpis()) : 1);
}

uint16_t TRvEffectivePrintParams::ListSterownik()
{
    const TParametryProgramu* p = Program();
    uint16_t domyslny = 0;
    if (p) {
        // Blok is called on a non-const object, hence the cast; the block is only read here.
        const TBlokArkusze w(const_cast<TParametryProgramu*>(p)->Blok(bdArkusze));
        domyslny = w.U16At(TBlokArkusze::Wpis(Wpis(), TBlokArkusze::wSterownik));
    }
    return Params()->ListSterownik(FDocumentId, domyslny);
}

int32_t TRvEffectivePrintParams::ListWalek()
{
    const TParametryProgramu* p = Program();
    int32_t domyslny = 0;
    if (p) {
        if (p->GetArkusz() == raGraphic) {
            domyslny = 1;
        } else {
            const TBlokArkusze w(const_cast<TParametryProgramu*>(p)->Blok(bdArkusze));
            domyslny = w.U16At(TBlokArkusze::Wpis(Wpis(), TBlokArkusze::wPodajnik));
        }
    }
    return Params()->ListWalek(FDocumentId, domyslny);
}

// ---------------------------------------------------------------- generic options

TRvSheetGenericPrintOptions::TRvSheetGenericPrintOptions(const QString& ADocumentId,
                                                         IPtr<IRvEffectiveDocPrintParams> AParams)
    : FParametryDruku(std::move(AParams)), FDocumentId(ADocumentId)
{
}

uint16_t TRvSheetGenericPrintOptions::Atrybuty(int32_t)
{
    return 0;
}

int32_t TRvSheetGenericPrintOptions::Czcionki(int32_t ACzc)
{
    // Only the five negative codes are accepted. A row-group index (0 and up), which the interface
    // also allows, ends in the exception, so a font table used with these options must hold codes
    // only.
    switch (ACzc) {
    case -1: return 0;
    case -2: return 1;
    case -3: return 2;
    case -4: case -5: return 3;
    default: throw Exception(QStringLiteral("Nie obsługiwany rodzaj czcionki: %d"), {ACzc});
    }
}

int32_t TRvSheetGenericPrintOptions::OdstepDrukowania(uint16_t)
{
    return 200;
}

namespace {

TBuforElemInfo* Pole(TRvDokDane* ASheet, int32_t AGrNum, int32_t ANumInGr)
{
    // A null sheet, a sheet without a layout and a field missing from the layout all end in the
    // same exception, so callers may use the result without a null check.
    TBuforElemInfo* e = ASheet && ASheet->StructInfo() ? ASheet->StructInfo()->FindElem(AGrNum, ANumInGr) : nullptr;
    if (!e)
        throw EFieldNotFound(QStringLiteral("Nie znaleziono pola grupa: %d, nr w grupie: %d"), {AGrNum, ANumInGr});
    return e;
}

}  // namespace

int32_t TRvSheetGenericPrintOptionsWithLength::GetLength(TRvDokDane* ASheet, int32_t AGrNum, int32_t ANumInGr)
{
    int32_t length = -1;
    const int32_t kind = FieldFontKind(AGrNum, ANumInGr, ASheet, length);
    // The lookup comes before the test of length, so a field the layout lacks throws even when
    // FieldFontKind has set a length itself.
    TBuforElemInfo* e = Pole(ASheet, AGrNum, ANumInGr);
    if (length >= 0)
        return length;
    switch (kind) {
    case 0: return 0;
    case 1: return e->PicaLen;
    case 2: return e->ElitaLen;
    // A zero condensed length means none was given, and the field's plain Len serves instead.
    case 3: return e->PicaCondensedLen != 0 ? e->PicaCondensedLen : e->Len;
    default: return -1;
    }
}

int32_t TRvSheetGenericPrintOptionsWithLength::GetLength(TRvDokDane* ASheet, int32_t AGrNum, int32_t ANumInGr, int32_t)
{
    // The font argument is ignored: the length follows from the kind FieldFontKind reports.
    return GetLength(ASheet, AGrNum, ANumInGr);
}

// ---------------------------------------------------------------- tables

namespace {

// From the last entry back: the field's own entry, else its group's.
template <class T>
const T* Szukaj(const std::vector<T>& AList, int32_t AGrNum, int32_t ANumInGr)
{
    // Two passes keep a field's entry ahead of its group's whatever the order of adding. With
    // (5,0), (5,2), (5,0) added in turn, a search for (5,2) finds the second entry, and one for
    // (5,3) finds the third.
    for (auto it = AList.rbegin(); it != AList.rend(); ++it)
        if (it->GroupNum == AGrNum && it->NumInGroup == ANumInGr)
            return &*it;
    for (auto it = AList.rbegin(); it != AList.rend(); ++it)
        if (it->GroupNum == AGrNum && it->NumInGroup == 0)
            return &*it;
    return nullptr;
}

}  // namespace

bool TRvSectionsLengthInfo::GetLength(int32_t AGrNum, int32_t ANumInGr, uint16_t& ALength)
{
    const TRvSectionLengthInfo* i = Szukaj(FList, AGrNum, ANumInGr);
    ALength = i ? i->Length : 0;
    // The result tells a missing entry from a stored length of 0, since ALength is 0 in both
    // cases.
    return i != nullptr;
}

bool TRvSectionsFontInfo::FindFontInfo(int32_t AGrNum, int32_t ANumInGr, int32_t& AFontIdx, bool& AAutoCondensed)
{
    const TRvSectionFontInfo* i = Szukaj(FList, AGrNum, ANumInGr);
    AFontIdx = i ? i->FontIdx : 0;
    AAutoCondensed = i ? i->AutoCondensed : false;
    return i != nullptr;
}

int32_t TRvSectionsFontInfo::GetFontInfo(int32_t AGrNum, int32_t ANumInGr, bool& AAutoCondensed)
{
    int32_t font = 0;
    if (FindFontInfo(AGrNum, ANumInGr, font, AAutoCondensed))
        return font;
    // The failed search has already set AAutoCondensed to false, so the default must be assigned
    // after it.
    AAutoCondensed = FDefaultAutoCondensed;
    return FDefaultFontIdx;
}

// ---------------------------------------------------------------- sections print info

TRvSectionsPrintInfo::TRvSectionsPrintInfo(IPtr<IRvSectionsFontInfo> AFontInfo, IPtr<IRvSectionsLengthInfo> ALengthInfo,
                                           IPtr<IRvSheetPrintOptions> ASheetPrintOptions)
    : FFontInfo(std::move(AFontInfo)), FLengthInfo(std::move(ALengthInfo)), FSheetPrintOptions(std::move(ASheetPrintOptions))
{
}

bool TRvSectionsPrintInfo::EliteCondensedOk()
{
    IPtr<IRvEffectiveDocPrintParams> params = FSheetPrintOptions ? FSheetPrintOptions->GetPrintParams() : nullptr;
    if (!params || params->ListArkusz() == raGraphic)
        return false;
    // The factory is fetched once and kept, but the driver is asked anew at each call because the
    // document's driver number may change in between.
    if (!FPrintDriverSupportsFactory)
        FPrintDriverSupportsFactory = ServiceLocator::GetService<IRvAppPrintDriverSupportsFactory>();
    IPtr<IRvAppPrintDriverSupports> support;
    try {
        if (!FPrintDriverSupportsFactory->InitDriverSupport(params->ListSterownik(), support) || !support)
            return false;
    } catch (const Exception&) {
        // a driver that cannot be made cannot select it either
        return false;
    }
    return support->SupportsCodeSelectEliteCondensed();
}

int32_t TRvSectionsPrintInfo::GetLength(TRvDokDane* ASheet, int32_t AGrNum, int32_t ANumInGr, int32_t AFont)
{
    int32_t font = AFont;
    // The fallback to pica condensed comes before either source is used, so the table length and
    // the layout count are both taken for the font that can really be selected.
    if (font == 3 && !EliteCondensedOk())
        font = 2;
    uint16_t length = 0;
    // A table entry decides alone, even with length 0; the sheet is not touched then, so a field
    // missing from the layout throws only when the table has no entry for it.
    if (FLengthInfo && FLengthInfo->GetLength(AGrNum, ANumInGr, length))
        return ValueToItemsPerInch(length, PrintCharsPerInch(font));
    return Pole(ASheet, AGrNum, ANumInGr)->CountOfChar(TFontPitch(font));
}

int32_t TRvSectionsPrintInfo::GetLength(TRvDokDane* ASheet, int32_t AGrNum, int32_t ANumInGr)
{
    bool automat = false;
    const int32_t code = FFontInfo->GetFontInfo(AGrNum, ANumInGr, automat);
    int32_t index = FSheetPrintOptions->Czcionki(code);
    // Automatic condensing only lifts index 2 to 3. Code -3 with the flag set gives 2 from the
    // generic options, then 3 here, and the overload called below may bring it back to 2. This
    // overload needs both the font table and the sheet options to be present.
    if (index == 2 && automat)
        index = 3;
    return GetLength(ASheet, AGrNum, ANumInGr, index);
}

// ---------------------------------------------------------------- bundles

IPtr<IRvEffectiveDocPrintParams> TRvDocumentPrintStructuresBaseFactory::GetEffectiveDocPrintParams()
{
    if (!FEffectiveDocPrintParams)
        FEffectiveDocPrintParams = IPtr<IRvEffectiveDocPrintParams>(new TRvEffectivePrintParams(FDocumentId, ResolveParametryDruku()));
    return FEffectiveDocPrintParams;
}

void TRvDocumentPrintStructuresBaseFactory::Refresh()
{
    // An engine factory put in by SetSheetPrintEngineFactory is dropped too, while the effective
    // parameters are kept.
    FDocumentPrinterFactory = nullptr;
    FSectionsPrintInfo = nullptr;
    FSheetPrintEngineFactory = nullptr;
    FSheetPrintOptions = nullptr;
}

IPtr<IRvDocumentPrintStructures> GenericDocumentPrintStructs(const QString& ADocumentId)
{
    IPtr<IRvEffectiveDocPrintParams> params(new TRvEffectivePrintParams(ADocumentId, ResolveParametryDruku()));
    IPtr<IRvSheetPrintOptions> options(new TRvSheetGenericPrintOptions(ADocumentId, params));
    // The options share the same parameters object, and the three empty parts come back as null
    // references.
    return IPtr<IRvDocumentPrintStructures>(new TRvDocumentPrintStructures({}, {}, {}, options));
}

// ---------------------------------------------------------------- templates

void TRvDocPrintTemplates::Add(const QString& AId, const QString& AName)
{
    // Both maps are checked before either is changed, so a refused Add leaves them matching each
    // other.
    if (FValues.count(AId) || FInverse.count(AName))
        throw EListError(QStringLiteral("Duplicates not allowed"));
    FValues.emplace(AId, AName);
    FInverse.emplace(AName, AId);
    FNamesReady = false;
}

bool TRvDocPrintTemplates::FindNameByKey(const QString& AKey, QString& AName)
{
    // Cleared first, so a failed search never leaves the caller's old text in AName.
    AName.clear();
    const auto it = FValues.find(AKey);
    if (it == FValues.end())
        return false;
    AName = it->second;
    return true;
}

const QStringList& TRvDocPrintTemplates::Names()
{
    if (!FNamesReady) {
        FNames.clear();
        for (const auto& [id, name] : FValues)
            FNames << name;
        // FValues runs in id order, so the names need their own sort. The comparison is
        // case-sensitive by character code: "Z" comes before "a".
        std::sort(FNames.begin(), FNames.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
        FNamesReady = true;
    }
    return FNames;
}

int32_t TRvDocPrintTemplates::IndexOfName(const QString& AName)
{
    // Gives -1 for an unknown name. The index is a position in the sorted list, so a later Add can
    // shift it.
    return int32_t(Names().indexOf(AName));
}

QString TRvDocPrintTemplates::KeyByName(const QString& AName)
{
    const auto it = FInverse.find(AName);
    if (it == FInverse.end())
        throw EListError(QStringLiteral("Key not found"));
    return it->second;
}

void TRvDocPrintTemplates::SetDefaultId(const QString& AValue)
{
    // An empty id is refused as well unless a template was added under it, so a default once set
    // cannot be cleared this way.
    if (!FValues.count(AValue))
        throw EItemNotFound(QStringLiteral("Nie znaleziono wzorca o identyfikatorze: %s"), {AValue});
    FDefaultId = AValue;
}
