/*
 * Fills the LP document's tool fields from the program parameters and redirects box texts of older
 * DBF files to the numbers used now. The reader does this in PutGroupText, which passes any other
 * text on to the base loader unchanged.
 */
#include "editor/printing/forms/uRvDocListPolski.h"

#include "editor/model/uRvBufElem.h"
#include "editor/model/uRvParametry.h"

void TDocumentDataLP::InitToolsData()
{
    TRvDokDane::InitToolsData();
    const TParametryProgramu* p = RvParametryProgramu();
    const TBufElemList* s = GetStructInfo();
    // Without parameters or a structure the fields keep what the base initialisation gave them; a
    // structure may also lack either field, hence the separate tests below.
    if (!p || !s)
        return;
    if (s->FindElem(1049, 1))
        SetStr(1049, 1, kSetStrClear, QString::number(LPToolsValue(*p, p->GetArkusz())));
    if (s->FindElem(1048, 1))
        SetStr(1048, 1, kSetStrClear, LPToolsFlag(*p, p->GetArkusz()) ? QStringLiteral("1") : QStringLiteral("0"));
}

int TDocumentDataLP::SetStrEx(const QString& ADane, int AElem, int ADlugosc, int AIloscLinii, int AOffset, int AKrok,
                              int ASposob)
{
    (void)AOffset;
    return WriteText(ADane, AElem, ADlugosc, AIloscLinii, AKrok, ASposob == 1 ? srPrzelejWyrazy : srPrzelej);
}

TDocumentDbfReaderLP::TDocumentDbfReaderLP()
{
    Options()->SetUserLanguageInfoClass(TUserLanguageInfo::StaticClass());
}

void TDocumentDbfReaderLP::PutGroupText(QString& AText, int AGroup, TRozlozenieTekstu AMode, int ANrWGr)
{
    if (AGroup == 1003 && FFileVersion < rPl14 && ANrWGr == 6) {
        TRvDocumentDbfDataLoader::PutGroupText(AText, AGroup, AMode, 7);
        return;
    }
    if (AGroup == 1012 && FFileVersion < rPl11 && ANrWGr == 2) {
        TRvDocumentDbfDataLoader::PutGroupText(AText, AGroup, AMode, 2);
        // The base call takes AText by reference, and what is left in it goes on to the next
        // number, so the order 2, 3, then 1 and 4 matters.
        if (!AText.isEmpty())
            TRvDocumentDbfDataLoader::PutGroupText(AText, AGroup, AMode, 3);
        if (AText.isEmpty())
            return;
        const qsizetype slash = AText.indexOf(u'/');
        // The split is at the first slash: a rest of "A/B/C" puts "A" in number 1 and "B/C" in
        // number 4. Without a slash all of it goes to number 1 and number 4 is not written.
        QString przed = slash < 0 ? AText : AText.left(slash);
        QString po = slash < 0 ? QString() : AText.mid(slash + 1);
        AText.clear();
        TRvDocumentDbfDataLoader::PutGroupText(przed, AGroup, AMode, 1);
        if (slash >= 0)
            TRvDocumentDbfDataLoader::PutGroupText(po, AGroup, AMode, 4);
        return;
    }
    TRvDocumentDbfDataLoader::PutGroupText(AText, AGroup, AMode, ANrWGr);
}
