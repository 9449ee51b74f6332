/*
 * Copies settings from the program parameters into the tool fields of SMGS documents, rewrites
 * recognised document ids and reads SMGS DBF files. PrepareTypes registers factories over the
 * parameters; the documents, the annex options and the recognition items fetch those services from
 * the locator on first use and then keep them, so the registration has to come first. The DBF
 * reader stands apart from this path and changes two steps of its base loader.
 */
#include "editor/model/uRvDocDaneSMGS.h"

#include "editor/model/HbAppOptionsRegistry.h"
#include "editor/model/uRvDocumentsList.h"
#include "editor/model/uRvParametry.h"
#include "platform/di/Container.h"
#include "platform/rtti/Rtti.h"

namespace {

QString Flaga(bool AValue)
{
    return AValue ? QStringLiteral("1") : QStringLiteral("0");
}

// Fills the caller's cache on first use and returns a reference to it, not a new counted pointer.
// The result is valid as long as the object that owns the cache, and a service registered later is
// not picked up once the cache is filled.
template <class I>
IPtr<I>& Resolved(IPtr<I>& ACache)
{
    if (!ACache)
        ACache = ServiceLocator::GetService<I>();
    return ACache;
}

// A field the document kind needs: raises when its structure lacks it.
void Pole(TRvDokDane& ADoc, int AGroup, int ANumber, const QString& AText)
{
    // The element itself is not needed; the call is made for the exception it raises on a missing
    // field, before anything is written.
    ADoc.GetStructInfo()->GetElem(AGroup, ANumber);
    ADoc.SetStr(AGroup, ANumber, 0, AText);
}

class TRvDocSMGSOptions : public TInterfacedObject, public virtual IRvDocSMGSOptions {
    HB_CLASS(TRvDocSMGSOptions, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TRvDocSMGSOptions(const TParametryProgramu* AParametry) : FParametry(AParametry) {}
    bool GetOpcja(int ABit) override { return FParametry->SMGSOpcja(ABit); }
    // The active sheet is read at each call, so the value follows a change of sheet even though
    // the documents cache this object.
    int GetToolsValue() override { return SMGSToolsValue(*FParametry, FParametry->GetArkusz()); }

private:
    const TParametryProgramu* FParametry;
};

// Both the step through the text and the length of each piece in PutGroupText; the two have to
// stay equal or characters would be lost or repeated.
constexpr int kWierszSMGS = 40;

}  // namespace

// ---------------------------------------------------------------- options

bool TRvDocSMGS2015Options::GetFormatujNrWagonow()
{
    return FOpcje.BitAt(TWidokSMGS_2015::Inne.Off, 1);
}

uint16_t TRvDocSMGS2015Options::GetFormularz()
{
    // Only the low byte of the word is the form: 0x0203 gives 3.
    return FOpcje.U16(TWidokSMGS_2015::Opcje1) & 0xFF;
}

bool TRvDocSMGS2015Options::GetObliczajSumyTowarow()
{
    return FOpcje.BitAt(TWidokSMGS_2015::Inne.Off, 0);
}

bool TRvDocSMGS2015Options::GetOdczytujZSMGS()
{
    return FOpcje.U16(TWidokSMGS_2015::Konwertuj) != 0;
}

QString TRvDocSMGS2015Options::GetPrzewoznikDomyslny()
{
    return FOpcje.PrzewoznikText();
}

bool TRvDocSMGS2015Options::GetSumowanie2LiniiTowaru()
{
    return FOpcje.BitAt(TWidokSMGS_2015::Inne.Off, 2);
}

bool TRvDocSMGS2015AnnexOptions::GetFormatujNrWagonow()
{
    // Resolved at the first call, so the annex options can be created before the note's options
    // service is asked for.
    return Resolved(FSMGS2015Options)->GetFormatujNrWagonow();
}

bool TRvDocSMGS2015AnnexOptions::GetSumaBrutto2LiniaTowaru()
{
    return FOpcje.BitAt(TWidokSMGS2015Annex::Inne.Off, 0);
}

// ---------------------------------------------------------------- documents

void TDocumentDataSMGS::InitToolsData()
{
    TRvDokDane::InitToolsData();
    const TBufElemList* s = GetStructInfo();
    // Without a layout no field can be addressed, so only the inherited part is done.
    if (!s)
        return;
    const int index = s->IndexOf(s->GetElem(1349, 1));
    if (index > 0)
        SetStr(index, QString::number(Resolved(FOpcje)->GetToolsValue()));
    Pole(*this, 1351, 1, QStringLiteral("0"));
    // One setting, bit 0 of the options word, drives both total fields, so 1372 and 1373 get the
    // same flag.
    const QString sumy = Flaga(Resolved(FOpcje)->GetOpcja(0));
    Pole(*this, 1372, 1, sumy);
    Pole(*this, 1373, 1, sumy);
}

void TDocumentDataSMGS2015::InitToolsData()
{
    TRvDokDane::InitToolsData();
    if (!GetStructInfo())
        return;
    // A borrowed pointer: the FOpcje member holds the reference that keeps the object alive.
    IRvDocSMGS2015Options* o = Resolved(FOpcje).get();
    const QString sumy = Flaga(o->GetObliczajSumyTowarow());
    Pole(*this, 1372, 1, sumy);
    Pole(*this, 1373, 1, sumy);
    Pole(*this, 1351, 1, QStringLiteral("7"));
    Pole(*this, 1391, 1, Flaga(o->GetFormatujNrWagonow()));
    Pole(*this, 1390, 1, o->GetPrzewoznikDomyslny());
}

void TDocumentDataSMGS2015Annex::InitToolsData()
{
    TRvDokDane::InitToolsData();
    if (!GetStructInfo())
        return;
    Pole(*this, 1391, 1, Flaga(Resolved(FOpcje)->GetFormatujNrWagonow()));
    Pole(*this, 2336, 1, Flaga(Resolved(FOpcje)->GetSumaBrutto2LiniaTowaru()));
}

void TDocumentDataSMGS2015AnnexUTI::InitToolsData()
{
    TRvDokDane::InitToolsData();
    if (!GetStructInfo())
        return;
    // Asks the note's options directly, while the other annex goes through its own options object;
    // both end at the same bit of the note's block.
    Pole(*this, 1391, 1, Flaga(Resolved(FOpcje)->GetFormatujNrWagonow()));
}

// ---------------------------------------------------------------- recognition

IPtr<IRvDocSMGS2015Options> TRvDocSMGS2015RecognizeItem::Options()
{
    return Resolved(FOptions);
}

void TRvDocSMGS2015RecognizeItem::DocumentIdPrepare(TDocumentRecognizeInfo& AInfo)
{
    // The whole id is compared, so "SMGS_ZAL" does not match here. The options are asked for only
    // after a match, so other kinds of document never resolve the service.
    if (AInfo.DokumentId().compare(QStringLiteral("SMGS"), Qt::CaseInsensitive) == 0
        && Options()->GetOdczytujZSMGS())
        AInfo.SetDokumentId(QStringLiteral("SMGS2015"));
}

void TRvDocSMGS2015AnnexRecognizeItem::DocumentIdPrepare(TDocumentRecognizeInfo& AInfo)
{
    // Replaces the inherited conversion instead of adding to it: an "SMGS" id passes through this
    // item unchanged.
    if (AInfo.DokumentId().compare(QStringLiteral("SMGS_ZAL"), Qt::CaseInsensitive) == 0
        && Options()->GetOdczytujZSMGS())
        AInfo.SetDokumentId(QStringLiteral("SMGS2015_Zal"));
}

// ---------------------------------------------------------------- DBF reader

TDocumentDbfReaderSMGS::TDocumentDbfReaderSMGS()
{
    // The class has to be set before the cast in the next statement, which relies on the language
    // info being a TUserLanguageInfoFields.
    Options()->SetUserLanguageInfoClass(TUserLanguageInfoFields::StaticClass());
    static_cast<TUserLanguageInfoFields*>(Options()->UserLanguageInfo())->SetUserLangsFieldName(SMGS_LANGS_FIELD);
}

void TDocumentDbfReaderSMGS::PrepareRead()
{
    TRvDocumentDbfDataLoader::PrepareRead();
    if (FFileVersion != rSmgs9)
        return;
    // The two fields are found through the document's layout, so without a document or a layout
    // the descriptors stay as they are.
    const TBufElemList* s = DocumentData() ? DocumentData()->StructInfo() : nullptr;
    if (!s)
        return;
    const TBuforElemInfo* stacja = s->GetElem(1301, 1);
    const TBuforElemInfo* masy = s->GetElem(1320, 1);
    FDbfFile->Fields().GrowField(stacja->Pole, 1);
    FDbfFile->Fields().GrowField(masy->Pole, 255);
}

void TDocumentDbfReaderSMGS::PutGroupText(QString& AText, int AGroup, TRozlozenieTekstu AMode, int ANrWGr)
{
    // Both version limits are inclusive. Other versions and other groups take the inherited way;
    // for the two name groups AMode and ANrWGr are ignored.
    if (FFileVersion < rSmgs2 || FFileVersion > rSmgs12 || (AGroup != 1302 && AGroup != 1303)) {
        TRvDocumentDbfDataLoader::PutGroupText(AText, AGroup, AMode, ANrWGr);
        return;
    }
    const TBufElemList* s = FCurrBuffer->GetStructInfo();
    const int last = s->GetGroupCount(AGroup);
    // Number 1 of the group is not written here. A text of 95 characters goes as 40, 40 and 15
    // characters into numbers 2, 3 and 4; if the group ends at 3, the last 15 are dropped. An
    // empty text writes nothing.
    int numer = 2;
    for (qsizetype at = 0; at < AText.size(); at += kWierszSMGS, ++numer) {
        // past the group's last field the text is dropped
        if (numer > last)
            break;
        FCurrBuffer->SetStr(AGroup, numer, 0, AText.mid(at, kWierszSMGS));
    }
    // The caller gets its text back empty, even when part of it was dropped.
    AText.clear();
}

// ---------------------------------------------------------------- registration

void TRvDocSMGS2015FactoriesPreparator::PrepareTypes(TParametryProgramu* AParametry)
{
    TContainer& c = GlobalContainer();
    // The lambda keeps the parameters pointer and takes the block when the factory runs, not at
    // registration.
    c.RegisterFactory<IRvDocSMGS2015Options>([AParametry] {
        return IPtr<IRvDocSMGS2015Options>(new TRvDocSMGS2015Options(AParametry->Blok(bdWidokSMGS2015)));
    });
    c.RegisterFactory<IRvDocSMGS2015AnnexOptions>([AParametry] {
        return IPtr<IRvDocSMGS2015AnnexOptions>(
            new TRvDocSMGS2015AnnexOptions(AParametry->Blok(bdWidokSMGS2015Annex)));
    });
    c.RegisterFactory<IRvDocSMGSOptions>(
        [AParametry] { return IPtr<IRvDocSMGSOptions>(new TRvDocSMGSOptions(AParametry)); });
    // Registered under a name of its own, so that this loader is asked for by that id among the
    // services of the same interface.
    c.RegisterFactory<IRvDocumentFormatLoader>(
        [AParametry] {
            auto* l = new TDocumentDbfReaderSMGS;
            l->SetParametry(AParametry);
            return IPtr<IRvDocumentFormatLoader>(l);
        },
        IID_RV_DOKUMENTY_ODCZYT_DANYCH_DBF + QStringLiteral("_SMGS"));
}

void RegisterRvDocDaneSMGSTypes()
{
    ClassRegistrar<TDocumentDbfReaderSMGS>();
    for (TClass c : {TDocumentDataSMGS::StaticClass(), TDocumentDataSMGS2015::StaticClass(),
                     TDocumentDataSMGS2015Annex::StaticClass(), TDocumentDataSMGS2015AnnexUTI::StaticClass()})
        RegisterKindClass(RV_KIND_DOKUMENTY_DANE, c, QString());
}

void UnregisterRvDocDaneSMGSTypes()
{
    // The same four classes as in RegisterRvDocDaneSMGSTypes; a document class added there belongs
    // here too.
    for (TClass c : {TDocumentDataSMGS::StaticClass(), TDocumentDataSMGS2015::StaticClass(),
                     TDocumentDataSMGS2015Annex::StaticClass(), TDocumentDataSMGS2015AnnexUTI::StaticClass()})
        UnregisterKindClass(RV_KIND_DOKUMENTY_DANE, c, true);
}
