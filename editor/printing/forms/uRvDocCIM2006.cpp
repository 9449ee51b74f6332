/*
 * Reads CIM 2006 notes and wagon lists from DBF files, and registers these and the related readers
 * with the program. PutGroupText pads texts of older files before the base loader spreads them,
 * and ReadRecord runs the base first and then fills fields from columns it handles itself. Two
 * conditions expose program options to the document processes. RegisterRvLegacyDbfReaders
 * registers the classes first and the reader factories last.
 */
#include "editor/printing/forms/uRvDocCIM2006.h"

#include "editor/model/uRvBufElem.h"
#include "editor/model/uRvParametry.h"
#include "editor/printing/forms/uRvDocCIM2000.h"
#include "editor/printing/forms/uRvDocCTL.h"
#include "editor/printing/forms/uRvDocLPZalacznik2002.h"
#include "editor/printing/forms/uRvDocListPolski.h"
#include "editor/model/HbAppOptionsRegistry.h"
#include "framework/HbClassLists.h"
#include "editor/model/uRvDocumentsList.h"
#include "platform/di/Container.h"
#include "platform/rtti/Rtti.h"

int TDocumentDataCIM2006Annex::SetStrEx(const QString& ADane, int AElem, int ADlugosc, int AIloscLinii, int AOffset,
                                        int AKrok, int ASposob)
{
    (void)AOffset;
    // Only ASposob 1 wraps by whole words; every other value uses plain wrapping. AOffset has no
    // effect.
    return WriteText(ADane, AElem, ADlugosc, AIloscLinii, AKrok, ASposob == 1 ? srPrzelejWyrazy : srPrzelej);
}

namespace {

inline const QString kLangs = QStringLiteral("LANGS______");

// ACount code-0 characters after the AAfter-th when the text is longer.
void Wstaw(QString& AText, int AAfter, int ACount, bool AOrEqual = false)
{
    if (AText.size() > AAfter || (AOrEqual && AText.size() >= AAfter + 1))
        AText.insert(AAfter, QString(ACount, QChar(0)));
}

}  // namespace

TDocumentDbfReaderCIM2006::TDocumentDbfReaderCIM2006()
{
    // The cast on the next line depends on this class having been set.
    Options()->SetUserLanguageInfoClass(TUserLanguageInfoFields::StaticClass());
    static_cast<TUserLanguageInfoFields*>(Options()->UserLanguageInfo())->SetUserLangsFieldName(kLangs);
}

void TDocumentDbfReaderCIM2006::PutGroupText(QString& AText, int AGroup, TRozlozenieTekstu AMode, int ANrWGr)
{
    if (FFileVersion < rCim380) {
        // A text of 60 characters stays as it is; in a longer one the 61st character moves to
        // place 63.
        if (AGroup == 3605)
            Wstaw(AText, 60, 2);
        else if (AGroup == 3612 && AText.size() >= 48)
            AText.insert(47, QString(15, QChar(0)));
        else if (AGroup == 3630)
            Wstaw(AText, 66, 2);
    }
    // In a file older than both versions this adds to the padding above: the 67th character of a
    // 3630 text first moves to place 69 and then to 72. The order of the two steps matters, as the
    // second position counts the fill already inserted.
    if (FFileVersion < rCim393 && AGroup == 3630 && ANrWGr > 1)
        Wstaw(AText, 68, 3);
    TRvDocumentDbfDataLoader::PutGroupText(AText, AGroup, AMode, ANrWGr);
}

void TDocumentDbfReaderCIM2006::Kawalki(const QString& AText, int ALen, int AGroup, std::initializer_list<int> ANumbers)
{
    // A length of zero would never advance and would write empty text into the listed fields.
    if (ALen <= 0)
        return;
    qsizetype at = 0;
    for (int n : ANumbers) {
        if (at >= AText.size())
            break;
        // With 50 characters, a length of 20 and fields 2, 3 and 4, the parts are 20, 20 and 10.
        // Fields left after the text ends are not touched.
        FCurrBuffer->SetStr(AGroup, n, 0, AText.mid(at, ALen));
        at += ALen;
    }
}

void TDocumentDbfReaderCIM2006::ReadRecord()
{
    TRvDocumentDbfDataLoader::ReadRecord();
    QString t;
    int len = 0;
    if (DbfFieldText(QStringLiteral("MASA_______"), t)) {
        const TBufElemList* s = FCurrBuffer->GetStructInfo();
        const int count = s->GetGroupCount(3645);
        qsizetype at = 0;
        for (int n = 1; n <= count && at < t.size(); ++n) {
            // Each part is as long as its own field: lengths 5 and 7 take the text from positions
            // 0 and 5.
            const int l = s->GetElem(3645, n)->Len;
            FCurrBuffer->SetStr(3645, n, 0, t.mid(at, l));
            at += l;
        }
    }
    // The part size comes from the length reported in len, not from the size of the text, so a
    // short text fills only the first fields.
    if (DbfFieldText(QStringLiteral("OSWIADCZENI"), t, &len))
        Kawalki(t, len / 4, 3605, {1, 2, 3, 4});
    for (int i = 2; i <= 4; ++i)
        if (DbfFieldText(QStringLiteral("OSWIADCZE_%1").arg(i), t))
            FCurrBuffer->SetStr(3605, i + 3, 0, t);
    // Field 1 of group 3630 is not written here.
    if (DbfFieldText(QStringLiteral("INFORMACJE_"), t, &len))
        Kawalki(t, len / 3, 3630, {2, 3, 4});
    if (DbfFieldText(QStringLiteral("ZADANE_TAR1"), t, &len))
        Kawalki(t, len / 2, 3629, {1, 2});
    if (DbfFieldText(QStringLiteral("ZADANE_TAR2"), t, &len))
        Kawalki(t, len / 2, 3629, {3, 4});
}

TDocumentDbfReaderWCIM2006::TDocumentDbfReaderWCIM2006()
{
    Options()->SetUserLanguageInfoClass(TUserLanguageInfo::StaticClass());
}

void TDocumentDbfReaderWCIM2006::ReadRecord()
{
    TRvDocumentDbfDataLoader::ReadRecord();
    QString t;
    // Written after the base has read the record, so this value replaces whatever field 1 held.
    if (DbfFieldText(QStringLiteral("NHM________"), t))
        FCurrBuffer->SetStr(1456, 1, 0, t);
}

bool TRvDokCIM2006WarunekGenerujWagonInfoRub18::Check(int)
{
    const TParametryProgramu* p = RvParametryProgramu();
    // The option is read anew on each check, and missing program parameters count as false.
    return p && p->CIM2006DaneWagonuRub18();
}

bool TRvDokCIM2006WarunekGenerujWagonInfoRub21::Check(int)
{
    const TParametryProgramu* p = RvParametryProgramu();
    return p && p->CIM2006DaneWagonuRub21();
}

namespace {

template <class TReader>
void Czytnik(const TParametryProgramu* AParametry, const char* AId)
{
    // Each request makes a new reader, found under the common prefix, an underscore and AId. The
    // factory keeps the bare parameters pointer, so the parameters must outlive all later
    // requests.
    GlobalContainer().RegisterFactory<IRvDocumentFormatLoader>(
        [AParametry] {
            auto* l = new TReader;
            l->SetParametry(AParametry);
            return IPtr<IRvDocumentFormatLoader>(l);
        },
        IID_RV_DOKUMENTY_ODCZYT_DANYCH_DBF + u'_' + QLatin1String(AId));
}

}  // namespace

void RegisterRvLegacyDbfReaders(const TParametryProgramu* AParametry)
{
    ClassRegistrar<TDocumentDbfReaderLP>();
    ClassRegistrar<TDocumentDbfReaderLPZ2002>();
    ClassRegistrar<TDocumentDbfReaderCIM2006>();
    ClassRegistrar<TDocumentDbfReaderCIM2000>();
    ClassRegistrar<TDocumentDbfReaderWCIM2006>();
    ClassRegistrar<TDocumentDbfReaderCTL>();
    ClassRegistrar<TDocumentDataLP>();
    ClassRegistrar<TDocumentDataCIM2006Annex>();
    // Only the two data classes are registered under this kind; the readers are reached through
    // their factories below.
    for (TClass c : {TDocumentDataLP::StaticClass(), TDocumentDataCIM2006Annex::StaticClass()})
        RegisterKindClass(RV_KIND_DOKUMENTY_DANE, c, QString());
    ClassRegistrar<TRvDokCIM2006WarunekGenerujWagonInfoRub18>();
    ClassRegistrar<TRvDokCIM2006WarunekGenerujWagonInfoRub21>();
    RegisterSelectedClass(RV_DOK_PROCESY_WARUNKI_LIST_ID, TRvDokCIM2006WarunekGenerujWagonInfoRub18::StaticClass(),
                          QStringLiteral("CIM 2006 - dane wagonu do rub. 18"));
    RegisterSelectedClass(RV_DOK_PROCESY_WARUNKI_LIST_ID, TRvDokCIM2006WarunekGenerujWagonInfoRub21::StaticClass(),
                          QStringLiteral("CIM 2006 - dane wagonu do rub. 21"));
    // These suffixes are part of the lookup names, so changing one means changing the name
    // requested as well.
    Czytnik<TDocumentDbfReaderLP>(AParametry, "LP");
    Czytnik<TDocumentDbfReaderLPZ2002>(AParametry, "LP_ZAL2002");
    Czytnik<TDocumentDbfReaderCIM2006>(AParametry, "CIM2006");
    Czytnik<TDocumentDbfReaderCIM2000>(AParametry, "CIM2000");
    Czytnik<TDocumentDbfReaderWCIM2006>(AParametry, "WCIM_2006");
    Czytnik<TDocumentDbfReaderCTL>(AParametry, "CTL");
}
