/*
 * Loads CIM 2000 notes from DBF files and rearranges three groups of older files to fit the
 * present field layout. PutGroupText picks the route: group 2217 bypasses the base loader, while
 * 2234 and 2235 pass through it first and Kody spreads what remains.
 */
#include "editor/printing/forms/uRvDocCIM2000.h"

#include "editor/model/uRvBufElem.h"

namespace {

inline const QString kLangs = QStringLiteral("LANGS______");
constexpr int kDlugoscWiersza = 66;

// The slice without its trailing blanks and code-0 fill characters.
QString BezKonca(QString AText)
{
    qsizetype n = AText.size();
    while (n > 0 && (AText[n - 1] == u' ' || AText[n - 1] == QChar(0)))
        --n;
    AText.truncate(n);
    return AText;
}

}  // namespace

TDocumentDbfReaderCIM2000::TDocumentDbfReaderCIM2000()
{
    // The class must be set first, because the cast on the next line relies on it.
    Options()->SetUserLanguageInfoClass(TUserLanguageInfoFields::StaticClass());
    static_cast<TUserLanguageInfoFields*>(Options()->UserLanguageInfo())->SetUserLangsFieldName(kLangs);
}

void TDocumentDbfReaderCIM2000::PutGroupText(QString& AText, int AGroup, TRozlozenieTekstu AMode, int ANrWGr)
{
    if (FFileVersion == rCim235 && AGroup == 2217) {
        // only the first field takes the group's text; the others write nothing
        if (ANrWGr == 1)
            Wiersze2217(AText);
        else
            AText.clear();
        return;
    }
    TRvDocumentDbfDataLoader::PutGroupText(AText, AGroup, AMode, ANrWGr);
    if (FFileVersion == rCim235 && (AGroup == 2234 || AGroup == 2235) && ANrWGr == 1)
        Kody(AText, AGroup);
}

void TDocumentDbfReaderCIM2000::Wiersze2217(QString& AText)
{
    const TBufElemList* s = FCurrBuffer->GetStructInfo();
    const int count = s->GetGroupCount(2217);
    qsizetype at = 0;
    for (int n = 1; n <= count && at < AText.size(); n += 2) {
        // Trimming comes before the split, so trailing blanks never reach the even field.
        QString wiersz = BezKonca(AText.mid(at, kDlugoscWiersza));
        at += kDlugoscWiersza;
        const int len = s->GetElem(2217, n)->Len;
        // With a field length of 40, a full line puts 40 characters here and offers the other 26
        // to the next field, which cuts them to its own length.
        FCurrBuffer->SetStr(2217, n, 0, wiersz.left(len));
        wiersz.remove(0, len);
        if (!wiersz.isEmpty() && n + 1 <= count)
            FCurrBuffer->SetStr(2217, n + 1, 0, wiersz.left(s->GetElem(2217, n + 1)->Len));
    }
    AText.clear();
}

void TDocumentDbfReaderCIM2000::Kody(QString& AText, int AGroup)
{
    const int count = FCurrBuffer->GetStructInfo()->GetGroupCount(AGroup);
    qsizetype at = 0;
    // In a group of three fields "ABCDEF" gives AB to field 2 and CD to field 3.
    for (int n = 2; n <= count && at < AText.size(); ++n, at += 2)
        FCurrBuffer->SetStr(AGroup, n, 0, AText.mid(at, 2));
    AText.clear();
}
