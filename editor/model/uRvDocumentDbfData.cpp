/*
 * Tells legacy DBF files apart by the name of the first field and the record size, and loads their
 * records into documents. Recognition looks the pair up in a table to get a file kind, which
 * FileTypeToDocType turns into a document kind or refuses. A load opens the stream, works out once
 * which DBF field feeds each layout field, then converts and pours every record through that plan.
 * The stream, current document and plan are members shared by the reading methods, and they are
 * set only while LoadFromStream runs. The reader options pass the same stream to a replaceable
 * language object, which is asked for two languages per record.
 */
#include "editor/model/uRvDocumentDbfData.h"

#include "documents/workbook/HbConvUni.h"
#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvDocumentsList.h"
#include "editor/model/uRvParametry.h"
#include "editor/model/HbAppOptionsRegistry.h"
#include "framework/HbPackageManager.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"
#include "platform/rtti/Rtti.h"
#include "textui/KeyMapping.h"

#include <QFile>
#include <cstring>

namespace {

// Indexed by the TFileTypes value, so the order must follow the enumeration exactly. A name left
// out in the middle still compiles and shifts every later name by one.
const char* const kFileTypeNames[FileTypesCount] = {
    "rBrak", "rPlOld", "rPl2", "rPl3", "rPl4", "rPl", "rPl5", "rPl6", "rPl7", "rPl8", "rPl9", "rPl10", "rPl11",
    "rPl12", "rPl13", "rPl14", "rPl15", "rPl16", "rPl17", "rPl18", "rZalPl1", "rZalPl2", "rZalPl3", "rZalPl4",
    "rZalPl5", "rZalPl6", "rZPl02_1", "rZPl02_2", "rZPL02_3", "rZPL02_4", "rZPL02_5", "rZPL02_6", "rZPL02_7",
    "rZPL02_8", "rZalPlKon", "rZalPlKon2", "rCim215", "rCim220", "rCim235", "rCim260", "rCim262", "rCim274",
    "rCim280", "rCim334", "rCim340", "rCim350", "rCim380", "rCim393", "rCim394", "rCim398", "rCim414", "rCim425",
    "rCim430", "rCim440", "rCim463", "rSmgs1", "rSmgs2", "rSmgs3", "rSmgs4", "rSmgs5", "rSmgs6", "rSmgs7",
    "rSmgs8", "rSmgs9", "rSmgs10", "rSmgs11", "rSmgs12", "rSmgs13", "rSmgs14", "rSmgs15", "rSmgs16", "rSmgs17",
    "rSmgs18", "rSmgs19", "rSmgs20", "rSmgs21", "rSmgs22", "rSmgs23", "rZalSM1", "rZalSM2", "rZalSM3", "rZalSM4",
    "rZalCim", "rZalCim2", "rZalCim3", "rZalCim4", "rZalCim5", "rZalCim6", "rZalCim7", "rZalCim8", "rZalCim9",
    "rR271", "rR272", "rR273", "rR274", "rR2742", "rR2743", "rR2744", "rR2745", "rR274_6", "rR274_7", "rR274_8",
    "rR274_9", "rR274_10", "rR7_1", "rR161", "rR28", "rR282", "rR283", "rR284", "rR285", "rR286", "rR287",
    "rDyspozycja", "rDyspozycja2", "rZestDysp", "rSad1", "rSAD2", "rSAD3", "rSadBis1", "rNH", "rCieplKr",
    "rPivotex", "rTTStacje", "rTTTowary", "rCTLp1", "rCTZalLp1", "rCMR1", "rCMR2"};

struct TRozmiar {
    // Sixteen bits, the same width RozpoznajRodzaj cuts the record size to before it compares.
    uint16_t Rozmiar;
    TFileTypes Rodzaj;
};

struct TWierszRozpoznania {
    // The first field's 11 stored bytes; names shorter than 11 characters
    // end in NULs, the others are full width.
    const char* Pole;
    // Only a view of a braced array. The arrays live as long as kRozpoznanie because the table is
    // initialised in place; a row built inside a function and returned would be left dangling.
    std::initializer_list<TRozmiar> Rozmiary;
};

// Names of 11 characters are given as they are; a shorter name gets its NULs.
const TWierszRozpoznania kRozpoznanie[] = {
    {"NUMER_WAGON", {{473, rR161}}},
    {"M_LAD_TORY_", {{1243, rPl}, {1253, rPl2}, {1261, rPl3}, {1276, rPl4}, {1336, rPl5}}},
    {"DROGA_PRZEW",
     {{1485, rPl6}, {1500, rPl7}, {1575, rPl8}, {1580, rPl9}, {1582, rPl10}, {1591, rPl11}, {1729, rPl12},
      {1741, rPl13}, {1821, rPl14}, {1829, rPl15}, {1853, rPl16}, {2013, rPl17}, {2085, rPl18}}},
    {"NUM_WAGON 1", {{3245, rZalPl1}, {3300, rZalPl2}}},
    {"STAC_PRZEZN",
     {{3191, rZalPlKon}, {3452, rZalPl3}, {3455, rZalPl4}, {3485, rZalPl5}, {3486, rZalPl6}, {4122, rZalPlKon},
      {8072, rZalPlKon2}, {8315, rZPl02_1}, {12380, rZPl02_2}, {16445, rZPL02_3}, {16446, rZPL02_4},
      {19156, rZPL02_5}, {19296, rZPL02_6}, {19297, rZPL02_7}, {19717, rZPL02_8}}},
    {"CIM________",
     {{2636, rCim215}, {2660, rCim220}, {3001, rCim235}, {3562, rCim260}, {3590, rCim262}, {3634, rCim274},
      {3637, rCim280}, {3743, rCim334}, {3745, rCim340}, {3810, rCim350}, {4092, rCim380}, {4151, rCim393},
      {4520, rCim394}, {4706, rCim398}, {4724, rCim414}, {4761, rCim425}, {4877, rCim430}, {5131, rCim440},
      {5203, rCim463}}},
    {"UMOWA______",
     {{2887, rSmgs1}, {2947, rSmgs2}, {3105, rSmgs3}, {3173, rSmgs4}, {3203, rSmgs5}, {3263, rSmgs6},
      {3503, rSmgs7}, {3827, rSmgs8}, {3832, rSmgs9}, {4101, rSmgs10}, {4104, rSmgs11}, {4105, rSmgs12},
      {4285, rSmgs13}, {4373, rSmgs14}, {4916, rSmgs15}, {4977, rSmgs16}, {4990, rSmgs17}}},
    {"NR_PRZES___", {{4998, rSmgs18}, {5004, rSmgs19}}},
    {"NR_PRZEW___", {{5006, rSmgs20}, {5018, rSmgs21}, {5020, rSmgs22}, {5026, rSmgs23}}},
    {"NR_PRZESYL_", {{3497, rZalSM1}, {3499, rZalSM2}, {3500, rZalSM3}, {4064, rZalSM4}}},
    {"Z__________",
     {{2848, rZalCim}, {5215, rZalCim2}, {5860, rZalCim2}, {5898, rZalCim3}, {5901, rZalCim4}, {5903, rZalCim5}}},
    {"DATA_PRZ___", {{5913, rZalCim6}, {6138, rZalCim7}, {6208, rZalCim8}}},
    {"KRAJ_______", {{6246, rZalCim9}}},
    {"KSTN", {{125, rTTStacje}}},
    {"CODE_NHM", {{120, rTTTowary}}},
    {"NUMER______",
     {{1060, rR28}, {1080, rR282}, {1222, rR283}, {1242, rR284}, {1275, rR285}, {1289, rR286}, {1345, rR287},
      {2173, rR272}, {2745, rR271}, {2925, rR273}, {3615, rR274}, {3644, rR2742}, {3664, rR2743}}},
    {"NUMER_____",
     {{3664, rR2743}, {3774, rR2744}, {3803, rR2745}, {3927, rR274_6}, {3947, rR274_7}, {4110, rR274_8},
      {4112, rR274_9}, {4168, rR274_10}}},
    {"NR_POCIAG__", {{8693, rR7_1}}},
    {"NADAWCA_01_", {{5306, rCMR1}, {5308, rCMR2}}},
    {"ZUGNR", {{229, rNH}, {234, rCieplKr}}},
    {"DYSPOZYCJA_", {{3440, rDyspozycja}, {3517, rDyspozycja2}}},
    {"DYSPOZYCJA", {{3440, rDyspozycja}, {3517, rDyspozycja2}}},
    {"UZYTKOWNIK", {{1822, rZestDysp}}},
    {"KRAT_NAD___", {{5041, rSadBis1}, {5510, rSad1}, {5530, rSAD2}, {5570, rSAD3}}},
    {"NR_LISTU___", {{3399, rCTZalLp1}}},
    {"LIST_NR____", {{3026, rCTLp1}}},
};

QByteArray NazwaPola11(const char* AName)
{
    QByteArray n(AName);
    // The min keeps the count from going negative: "KSTN" has 4 characters and gets 7 NULs, a name
    // of 11 or more gets none.
    n.append(QByteArray(11 - std::min<qsizetype>(11, n.size()), '\0'));
    return n.left(11);
}

// The DBF stream's own error for a name, else the stream's file name.
QString StreamFileName(TStream& AStream)
{
    // Only a file stream knows a name; for other streams the result is empty and errors carry no
    // file name from here.
    if (auto* f = dynamic_cast<TFileStream*>(&AStream))
        return f->FileName();
    return QString();
}

// For PreparePlan: %d takes the layout index that has no element.
const QString kBrakPolaIndeksu = QStringLiteral("Nie znaleziono pola o indeksie: %d");
const QString kJezykRosyjski =
    QStringLiteral("Nie można odczytać poprawnego ustawienia języka obcego z pliku. ") + QChar(13)
    + QStringLiteral("Ustaw w oknie Opcje->Parametry językowe język, w który jest zapisany plik. ") + QChar(13)
    + QStringLiteral("Podczas odczytu pliku język rosyjski może być wybrany wyłącznie w pierwszym zestawie.");

}  // namespace

QString FileTypeName(TFileTypes AKind)
{
    // The bound check guards the table, since a stored byte cast to TFileTypes can lie past its
    // end.
    return int(AKind) < FileTypesCount ? QString::fromLatin1(kFileTypeNames[AKind]) : QString();
}

// Name and size must both match. "KSTN" with size 125 gives rTTStacje, while the same name with
// size 126 finds no entry and gives rBrak.
TFileTypes RozpoznajRodzaj(const QByteArray& APierwszePole, int ARozmiarRekordu)
{
    // Pads a short name with NULs, so "KSTN" matches whether or not the caller kept its trailing
    // NULs.
    const QByteArray pole = APierwszePole.left(11).leftJustified(11, '\0');
    // Keeps the low 16 bits only: 65661 is looked up as 125.
    const uint16_t rozmiar = uint16_t(ARozmiarRekordu);
    for (const TWierszRozpoznania& w : kRozpoznanie) {
        // All 11 bytes count, so "DYSPOZYCJA" with its NUL and "DYSPOZYCJA_" are different names
        // and need a row each.
        if (NazwaPola11(w.Pole) != pole)
            continue;
        for (const TRozmiar& r : w.Rozmiary)
            if (r.Rozmiar == rozmiar)
                return r.Rodzaj;
    }
    return rBrak;
}

// GetRecordSize is one byte less than the sizes in the table, so a file giving 124 here is looked
// up as 125.
TFileTypes RodzajPliku(TDbfStream& ADbf)
{
    // At(0) below needs at least one field.
    if (ADbf.Fields().Count() == 0)
        return rBrak;
    // the header's record size holds the deletion flag
    return RozpoznajRodzaj(ADbf.Fields().At(0)->Nazwa(), int(ADbf.GetRecordSize()) + 1);
}

TFileTypes PodajRodzaj(const QString& AFileName)
{
    TFileStream s(AFileName, fmOpenRead | fmShareDenyWrite);
    return OdczytajRodzaj(s);
}

TFileTypes OdczytajRodzaj(TStream& AStream)
{
    // Reading the header may move AStream; a caller that needs the old position saves it first, as
    // TDocTypeRecognizerDbf::Recognize does.
    TDbfStream dbf(AStream, false, StreamFileName(AStream));
    return RodzajPliku(dbf);
}

// The ranges follow the order of the enumeration, not the numbers in the names. A new value placed
// between two bounds joins that document kind without any change here, so its position in
// TFileTypes matters.
TRodzajListu FileTypeToDocType(TFileTypes AKind, const TParametryProgramu* AParametry)
{
    // rPl2, rPl3 and rPl4 stand before rPl in the enumeration, so they are outside this range and
    // end in the exception.
    if (AKind >= rPl && AKind <= rPl18)
        return rjLp;
    if (AKind >= rZalPl1 && AKind <= rZalPl4)
        return rjZalacznik;
    if (AKind == rZalPl5 || AKind == rZalPl6)
        return AParametry && AParametry->Zal2002Import() ? rjZal2002 : rjZalacznik;
    if (AKind >= rZPl02_1 && AKind <= rZPL02_8)
        return rjZal2002;
    if (AKind == rZalPlKon || AKind == rZalPlKon2)
        return rjZalaczKon;
    // Starts at rCim235: the table recognises rCim215 and rCim220 too, but they have no document
    // kind here.
    if (AKind >= rCim235 && AKind <= rCim463)
        return rjCIM2006;
    if (AKind >= rSmgs2 && AKind <= rSmgs23)
        return rjSMGS;
    if (AKind >= rZalSM1 && AKind <= rZalSM4)
        return rjZalSMGS;
    if (AKind >= rZalCim2 && AKind <= rZalCim9)
        return rjWykazCIM2k6;
    // rR271, rR272 and rR273 come earlier in the enumeration and are not covered.
    if (AKind >= rR274 && AKind <= rR274_10)
        return rjR274;
    if (AKind == rR7_1)
        return rjR7;
    if (AKind == rR161)
        return rjR16;
    if (AKind >= rR28 && AKind <= rR287)
        return rjR28;
    if (AKind == rDyspozycja || AKind == rDyspozycja2)
        return rjDyspozycja;
    if (AKind == rZestDysp)
        return rjZestDysp;
    if (AKind == rSad1 || AKind == rSAD2 || AKind == rSAD3)
        return rjSAD;
    if (AKind == rSadBis1)
        return rjSADBis;
    if (AKind == rCTLp1)
        return rjCTLp;
    if (AKind == rCTZalLp1)
        return rjCTZalLp;
    if (AKind == rCMR1 || AKind == rCMR2)
        return rjCMR;
    // An unrecognised file arrives here as rBrak. TDocTypeRecognizerDbf::Recognize catches this
    // and answers false; other callers get the exception.
    throw EDocumentNotRecognized(QStringLiteral("Nieobsługiwany typ pliku: %s"), {FileTypeName(AKind)});
}

// ---------------------------------------------------------------- languages

int TUserLanguageInfo::UserSetLanguage(int AIndex)
{
    // -1 stands for no answer, so a missing service takes the same fallback as a code out of
    // range.
    int code = -1;
    if (IPtr<IRvAppParametryJezyki> j = ServiceLocator::TryGetService<IRvAppParametryJezyki>())
        code = j->JezykZestawuEnum(uint8_t(AIndex));  // set AIndex + 1, counted from 0
    if (code < 0 || code >= LanguagesCount)
        code = AIndex == 0 ? lgCirilic : lgCzech;
    return code;
}

int TUserLanguageInfo::UserLanguage(int AIndex)
{
    // Each language is decided separately: a header that holds only the first one still leaves the
    // second to the user's set.
    if (FDbf && (AIndex == 0 ? FDbf->HasLang1() : FDbf->HasLang2()))
        return AIndex == 0 ? FDbf->UserLang1() : FDbf->UserLang2();
    return UserSetLanguage(AIndex);
}

void TUserLanguageInfoFields::SetUserLangsFieldName(const QString& AValue)
{
    if (AValue == FUserLangsFieldName)
        return;
    FUserLangsFieldName = AValue;
    // The helper was built with the old field name; the next UserLanguage call makes a new one.
    FInfo.reset();
}

void TUserLanguageInfoFields::SetDbf(TDbfStream* AValue)
{
    // Compared before the base call, which overwrites Dbf(). The helper refers to the stream it
    // was built over, so it must go when the stream changes, including the change to null at the
    // end of a load.
    if (AValue != Dbf())
        FInfo.reset();
    TUserLanguageInfo::SetDbf(AValue);
}

int TUserLanguageInfoFields::UserLanguage(int AIndex)
{
    // There are no records to ask without a stream; the base then falls through to the user's set.
    if (!Dbf())
        return TUserLanguageInfo::UserLanguage(AIndex);
    if (!FInfo)
        FInfo = std::make_unique<THbRvDocDbfLanguageInfo>(Dbf(), FUserLangsFieldName);
    const int code = AIndex == 0 ? FInfo->GetLang1() : FInfo->GetLang2();
    if (code != 0)
        return code;
    // Polish (0) there: the language named for the user's set
    IPtr<IRvAppParametryJezyki> j = ServiceLocator::TryGetService<IRvAppParametryJezyki>();
    IPtr<IRvAppLanguagesInfo> info = ServiceLocator::TryGetService<IRvAppLanguagesInfo>();
    // Here the set's language is taken by name and then looked up, unlike UserSetLanguage, which
    // takes a code directly.
    const QString name = j ? j->JezykZestawu(uint8_t(AIndex)) : QString();
    if (name.isEmpty() || !info)
        return 0;
    const int found = info->IndexOfIsoId(name);
    // A name the service does not know, or an index past the languages handled here, ends as 0 as
    // well.
    return found >= 0 && found < LanguagesCount ? found : 0;
}

TDbfReaderOptions::TDbfReaderOptions()
{
    // Creates the default language object, so UserLanguageInfo() is non-null until someone sets a
    // null class.
    SetUserLanguageInfoClass(TUserLanguageInfo::StaticClass());
}

TDbfReaderOptions::~TDbfReaderOptions() = default;

void TDbfReaderOptions::SetDbf(TDbfStream* AValue)
{
    FDbf = AValue;
    // There is no language object once the class has been cleared.
    if (FUserLanguageInfo)
        FUserLanguageInfo->SetDbf(AValue);
}

QString TDbfReaderOptions::UserLanguageInfoClassName() const
{
    return FUserLanguageInfoClass ? FUserLanguageInfoClass->Name() : QString();
}

void TDbfReaderOptions::SetUserLanguageInfoClassName(const QString& AValue)
{
    // The counterpart of the getter, which gives an empty name when no class is set.
    if (AValue.isEmpty()) {
        SetUserLanguageInfoClass(nullptr);
        return;
    }
    TClass c = THbPackageManager::FindClass(AValue, true);
    // SetUserLanguageInfoClass creates an object and casts it without a check, so ancestry and the
    // ability to create are settled here.
    if (!c->InheritsFrom(TUserLanguageInfo::StaticClass()) || !c->CanCreate())
        throw EInvalidCast(
            QStringLiteral("Class %1 is not inherited after: %2").arg(c->Name(), TUserLanguageInfo::StaticClass()->Name()));
    SetUserLanguageInfoClass(c);
}

// Replaces the language object with a new one of the given class, losing the old one's settings.
// The class must descend from TUserLanguageInfo, because the cast below does not verify it.
void TDbfReaderOptions::SetUserLanguageInfoClass(TClass AValue)
{
    // The same class keeps the present object and its settings. If the class is set but the object
    // is absent, as after a failed Create, the creation is tried again.
    if (AValue == FUserLanguageInfoClass && (FUserLanguageInfo || !AValue))
        return;
    FUserLanguageInfo.reset();
    FUserLanguageInfoClass = AValue;
    if (!AValue)
        return;
    FUserLanguageInfo.reset(static_cast<TUserLanguageInfo*>(AValue->Create()));
    // A new object takes over the current stream, so the class can change while a file is open.
    FUserLanguageInfo->SetDbf(FDbf);
}

// Copies the settings of AValue into an object of the options' own; AValue stays with the caller.
void TDbfReaderOptions::SetUserLanguageInfo(TUserLanguageInfo* AValue)
{
    if (!AValue) {
        SetUserLanguageInfoClass(nullptr);
        return;
    }
    // When AValue is the options' own object the class is unchanged and this returns early, so the
    // object is still alive for the Assign.
    SetUserLanguageInfoClass(AValue->ClassType());
    FUserLanguageInfo->Assign(AValue);
}

void TDbfReaderOptions::AssignTo(TPersistent* ADest) const
{
    auto* d = dynamic_cast<TDbfReaderOptions*>(ADest);
    if (!d) {
        THbPersistent::AssignTo(ADest);
        return;
    }
    // Only the language object is passed on; the destination's object is given the destination's
    // stream, not this one's.
    d->SetUserLanguageInfo(FUserLanguageInfo.get());
}

// ---------------------------------------------------------------- loader

TRvDocumentDbfDataLoader::TRvDocumentDbfDataLoader() : FOptions(std::make_unique<TDbfReaderOptions>()) {}

TRvDocumentDbfDataLoader::~TRvDocumentDbfDataLoader() = default;

// Reads every record into a local list first and hands the documents over at the end. Without a
// documents list the records are still read and counted as progress, but no document is made.
void TRvDocumentDbfDataLoader::LoadFromStream(TStream& AStream)
{
    const TStandardyZnakow standard = FParametry ? TStandardyZnakow(FParametry->ZestawZnakow()) : szBrak;
    // A name set by SetFileName wins over the stream's own.
    const QString name = FFileName.isEmpty() ? StreamFileName(AStream) : FFileName;
    TAbstractDocumentsList* list = DocumentData();
    std::vector<std::unique_ptr<TRvDokDane>> read;
    {
        // the buffer lives for this load only, also when it fails
        std::unique_ptr<TDbfStream> dbf = TDbfStream::CreateRead(
            AStream, standard < StandardyZnakowCount ? standard : szBrak, false, name);
        // Declared after dbf, so it is destroyed before it: the language object and the members
        // let go of the stream while it still exists, on success and on an exception alike.
        struct TRelease {
            TRvDocumentDbfDataLoader* L;
            ~TRelease()
            {
                L->FOptions->SetDbf(nullptr);
                L->FDbfFile = nullptr;
                L->FCurrBuffer = nullptr;
                L->FPlan.clear();
            }
        } release{this};
        FDbfFile = dbf.get();
        const uint32_t count = FDbfFile->GetRecNum();
        // A file without records is an error, not an empty load.
        if (count == 0)
            throw ERvDocumentError(RvTekst(3073));
        FOptions->SetDbf(FDbfFile);
        // Only stored for PrepareRead and the record methods; an unrecognised kind does not stop
        // the load here.
        FFileVersion = RodzajPliku(*FDbfFile);
        // Runs with the kind and the options' stream set but before the plan exists, so an
        // override must not rely on FPlan.
        PrepareRead();
        PreparePlan();
        // The count is unsigned 32-bit and the progress takes an int: 3000000000 becomes
        // 2147483647.
        Progress()->SetMax(int(std::min<uint32_t>(count, INT32_MAX)));
        const QString templatePath = list ? list->DocumentTemplatePath() : QString();
        // The count comes from the file, so the memory set aside in advance stops at 65536
        // entries; the vector grows beyond that if the records really are there.
        read.reserve(std::min<uint32_t>(count, 1u << 16));
        for (uint32_t r = 0; r < count; ++r) {
            std::unique_ptr<TRvDokDane> d = list ? list->DocumentCreateFrom(templatePath, true) : nullptr;
            // Must come before ReadRecord, which takes the field contents of the current record
            // from the stream.
            FDbfFile->ReadRec(nullptr, r);
            FCurrBuffer = d.get();
            if (FCurrBuffer)
                ReadRecord();
            FCurrBuffer = nullptr;
            if (d)
                read.push_back(std::move(d));
            Progress()->NextStep();
        }
    }
    // every record read: only now do the documents join the list
    for (std::unique_ptr<TRvDokDane>& d : read)
        list->Add(std::move(d));
}

// Pairs each layout index with a DBF field, or with null when it is unnamed or not found. Null
// entries stay in the plan because such fields can take text carried over from the field before.
void TRvDocumentDbfDataLoader::PreparePlan()
{
    FPlan.clear();
    // The layout comes from the list, while ReadRecordTexts applies these indexes to the
    // document's own layout, so both must number their fields alike.
    const TBufElemList* s = DocumentData() ? DocumentData()->StructInfo() : nullptr;
    if (!s)
        return;
    TListField& fields = FDbfFile->Fields();
    FPlan.reserve(size_t(s->Count()));
    for (int i = s->GetFirstNum(); i <= s->GetLastNum(); ++i) {
        const TBuforElemInfo* e = s->GetEl(i);
        // A gap in the numbering ends the load before any record is read.
        if (!e)
            throw EFieldNotFound(Format(kBrakPolaIndeksu, {Variant(i)}));
        THbField* f = e->Pole.isEmpty() ? nullptr : fields.FindField(e->Pole);
        // Some files have blanks where the layout name has zeros: "NUM_WAGON01" is tried again as
        // "NUM_WAGON 1". Every zero is replaced, so "POZ_10" would be looked for as "POZ_1 ".
        if (!f && e->Pole.contains(u'0')) {
            QString blank = e->Pole;
            blank.replace(u'0', u' ');
            f = fields.FindField(blank);
        }
        FPlan.push_back({i, f});
    }
}

void TRvDocumentDbfDataLoader::PutGroupText(QString& AText, int AGroup, TRozlozenieTekstu AMode, int ANrWGr)
{
    const TBufElemList* s = FCurrBuffer->GetStructInfo();
    // Turns the pair of group and number within the group into the layout index that WriteText
    // takes.
    const int index = s->IndexOf(s->GetElem(AGroup, ANrWGr));
    const TBuforElemInfo* e = s->GetEl(index);
    const int used = FCurrBuffer->WriteText(AText, index, e->Len, 1, 1, AMode);
    // What did not fit stays in AText for the next field of the group. An override must shorten
    // the text likewise, or the same words are written twice.
    AText.remove(0, used);
}

void TRvDocumentDbfDataLoader::ReadRecord()
{
    // Settled anew for each record: the file's own character standard first, then the one from the
    // parameters.
    FStandardPl = FDbfFile->HasPlStandard() ? FDbfFile->PlStandard()
                                            : TStandardyZnakow(FParametry ? FParametry->ZestawZnakow() : 0);
    if (FStandardPl >= StandardyZnakowCount)
        FStandardPl = szBrak;
    // Asked per record because a language object such as TUserLanguageInfoFields can answer
    // differently from one record to the next.
    FLang1 = FOptions->UserLanguageInfo() ? FOptions->UserLanguageInfo()->UserLanguage(0) : lgCirilic;
    FLang2 = FOptions->UserLanguageInfo() ? FOptions->UserLanguageInfo()->UserLanguage(1) : lgCzech;
    try {
        ReadRecordTexts();
    } catch (const ESecondLangCirilic&) {
        IPtr<IRvAppParametryJezyki> j = ServiceLocator::TryGetService<IRvAppParametryJezyki>();
        // The clearer message fits only when the user's first set is Cyrillic; otherwise the
        // original exception goes on. Either way the load ends.
        if (j && j->JezykZestawuEnum(0) == lgCirilic)
            throw HbException(kJezykRosyjski);
        throw;
    }
}

// Walks the plan with a running text. If a DBF value has 70 characters and the group's fields hold
// 30 each, the first takes 30, the next 30 and the third the last 10, provided the text splits
// exactly at the field lengths.
void TRvDocumentDbfDataLoader::ReadRecordTexts()
{
    const TBufElemList* s = FCurrBuffer->GetStructInfo();
    QString carried;
    int group = 0;
    for (const TPlanPola& p : FPlan) {
        const TBuforElemInfo* e = s->GetEl(p.Index);
        // Text left over from one group is dropped here so that it cannot spill into the next.
        // Virtual fields do not start a group, so they leave the running text alone.
        if (!e->IsVirtual() && e->Numer != group) {
            carried.clear();
            group = e->Numer;
        }
        const int k = e->NrWGr;
        if (e->Rodzaj == kRodzajSkipDbf)
            continue;
        // A named virtual field the file lacks is passed over and the running text waits for the
        // next field. A missing field that is not virtual goes on and may receive that text.
        if (!p.Dbf && !e->Pole.isEmpty() && e->IsVirtual())
            continue;
        if (p.Dbf) {
            const QByteArray raw = p.Dbf->View().toByteArray();
            // Appended, not assigned: what earlier fields of the group could not hold comes first.
            // The bytes are brought to Mazovia before the step to Unicode, which needs both
            // languages.
            carried += StringToUniString(Convert(raw, FStandardPl, szMazovia), TLanguages(FLang1), TLanguages(FLang2));
        }
        if (!carried.isEmpty())
            PutGroupText(carried, e->Numer, srPrzelej, k);
    }
}

// Uses the standard and languages that ReadRecord sets, so the text is right only after they are
// set for the current record.
bool TRvDocumentDbfDataLoader::DbfFieldText(const QString& AName, QString& AText, int* ALength) const
{
    AText.clear();
    // Outside a load there is no stream, and the answer is false.
    THbField* f = FDbfFile ? FDbfFile->Fields().FindField(AName) : nullptr;
    if (!f)
        return false;
    // Set only when the field exists; on false the caller's value is untouched.
    if (ALength)
        *ALength = f->Dlugosc();
    AText = StringToUniString(Convert(f->View().toByteArray(), FStandardPl, szMazovia), TLanguages(FLang1),
                              TLanguages(FLang2));
    return true;
}

// ---------------------------------------------------------------- recognition

IPtr<IRvDocumentFormatLoader> TRvDocumentDbfDataLoaderFactory::Produce(const QString& ADocumentId)
{
    TContainer& c = GlobalContainer();
    const QString own = IID_RV_DOKUMENTY_ODCZYT_DANYCH_DBF + u'_' + ADocumentId;
    if (c.HasServiceId(own))
        return c.Resolve<IRvDocumentFormatLoader>(own);
    // Relies on RegisterRvDocumentDbfDataTypes having put the general loader in the container.
    return c.Resolve<IRvDocumentFormatLoader>(IID_RV_DOKUMENTY_ODCZYT_DANYCH_DBF);
}

bool TDocTypeRecognizerDbf::Recognize(TStream& AStream, QString& ADocId)
{
    ADocId.clear();
    // Recognition leaves the stream where it found it, so that other recognisers or a loader can
    // read from the same place.
    const int64_t start = AStream.Position();
    try {
        const TFileTypes kind = OdczytajRodzaj(AStream);
        // Put back before the kind is mapped, as the mapping can raise.
        AStream.SetPosition(start);
        const TRodzajListu doc = FileTypeToDocType(kind, FParametry);
        ADocId = ServiceLocator::GetService<IRvAppDokumentyInfo>()->IdToDokumentId(RodzajListuNazwa(doc));
        return !ADocId.isEmpty();
    } catch (const Exception&) {
        // Needed again because the error may have come from the reading itself, before the
        // position was restored.
        AStream.SetPosition(start);
        ADocId.clear();
        return false;
    }
}

TDocumentRecognizeFormatDbf::TDocumentRecognizeFormatDbf(const TParametryProgramu* AParametry)
    : FDocTypeRecognizer(new TDocTypeRecognizerDbf(AParametry)),
      FFormatLoaderFactory(new TRvDocumentDbfDataLoaderFactory)
{
}

bool TDocumentRecognizeFormatDbf::Recognize(TStream& AStream, TDocumentRecognizeInfos& ADocuments)
{
    QString id;
    // On false ADocuments is left as it was.
    if (!FDocTypeRecognizer->Recognize(AStream, id))
        return false;
    // The stream is already back at its starting position, and the loader is chosen by the id just
    // found.
    ADocuments.push_back(std::make_unique<TDocumentRecognizeInfo>(id, &AStream, false,
                                                                  FFormatLoaderFactory->Produce(id), true));
    return true;
}

void RegisterRvDocumentDbfDataTypes(const TParametryProgramu* AParametry)
{
    ClassRegistrar<TUserLanguageInfo>();
    ClassRegistrar<TUserLanguageInfoFields>().Property<QString>(
        "UserLangsFieldName", &TUserLanguageInfoFields::UserLangsFieldName,
        &TUserLanguageInfoFields::SetUserLangsFieldName);
    ClassRegistrar<TDbfReaderOptions>()
        .Property<QString>("UserLanguageInfoClassName", &TDbfReaderOptions::UserLanguageInfoClassName,
                           &TDbfReaderOptions::SetUserLanguageInfoClassName)
        .Property<TUserLanguageInfo*>("UserLanguageInfo", &TDbfReaderOptions::UserLanguageInfo,
                                      &TDbfReaderOptions::SetUserLanguageInfo);
    ClassRegistrar<TRvDocumentDbfDataLoader>().Property<TDbfReaderOptions*>(
        "Options", &TRvDocumentDbfDataLoader::Options);
    TContainer& c = GlobalContainer();
    c.RegisterFactory<IRvDocumentFormatLoader>(
        [AParametry] {
            // A new loader for each request, so the state of one load is not shared with another.
            // The factory captures only the pointer to the parameters.
            auto* l = new TRvDocumentDbfDataLoader;
            l->SetParametry(AParametry);
            return IPtr<IRvDocumentFormatLoader>(l);
        },
        IID_RV_DOKUMENTY_ODCZYT_DANYCH_DBF);
    c.RegisterType<IRvDocumentFormatLoaderFactory, TRvDocumentDbfDataLoaderFactory>();
    RegisterKind(RV_KIND_DOKUMENTY_ODCZYT, QString());
    RegisterKindClass(RV_KIND_DOKUMENTY_ODCZYT, TRvDocumentDbfDataLoader::StaticClass(), QString());
}

void UnregisterRvDocumentDbfDataTypes()
{
    // Takes back the RegisterKindClass entry, so the kind and class must be the same as in the
    // registration.
    UnregisterKindClass(RV_KIND_DOKUMENTY_ODCZYT, TRvDocumentDbfDataLoader::StaticClass(), true);
}
