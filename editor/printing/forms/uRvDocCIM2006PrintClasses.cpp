/*
 * Prints a wagon number and gives the printable length of its field. Both paths strip the text to
 * digits and consult the same wagon-data option, so a change to the printing choice usually needs
 * a matching change in the length.
 */
#include "editor/printing/forms/uRvDocCIM2006PrintClasses.h"

#include "editor/model/uRvParametry.h"
#include "editor/printing/forms/uRvDocPrintClasses.h"
#include "framework/HbTrainUtils.h"

namespace {

QString Cyfry(const QString& ATekst)
{
    QString c;
    for (QChar ch : ATekst)
        if (ch.isDigit())
            c += ch;
    return c;
}

}  // namespace

bool RvCIM2006DaneWagonuRub18()
{
    const TParametryProgramu* p = RvPrintParametryProgramu();
    return p && p->CIM2006DaneWagonuRub18();
}

void TRvDocCIMNrWagonuPrintItem::Print()
{
    const QString cyfry = Cyfry(RvTekstPola(FItem, FNrGr, FNrWGr));
    if (cyfry.size() < 7 || FNrWGr == 2) {
        const int32_t ust = FNrWGr == 2 && RvCIM2006DaneWagonuRub18() ? 10 : 5;
        FPrinter->WstawRubryke(FItem, FNrGr, FNrWGr, ust, true, 0, 0, false);
        return;
    }
    FPrinter->WstawLancuch(FormatTruckNum(cyfry, nkPKP), 5, true);
}

int32_t TRvCIM2006WagonNumPrintInfo::GetLength(TRvDokDane* ASheet, int32_t AGrNum, int32_t ANumInGr)
{
    if (AGrNum == 3631) {
        const int cyfry = Cyfry(RvTekstPola(ASheet, AGrNum, ANumInGr).left(7)).size();
        if (cyfry <= 6 || (ANumInGr == 2 && RvCIM2006DaneWagonuRub18()))
            return FInternalSectionsPrintInfo->GetLength(ASheet, AGrNum, ANumInGr, 2);
    }
    return FInternalSectionsPrintInfo->GetLength(ASheet, AGrNum, ANumInGr);
}

int32_t TRvCIM2006WagonNumPrintInfo::GetLength(TRvDokDane* ASheet, int32_t AGrNum, int32_t ANumInGr, int32_t)
{
    return GetLength(ASheet, AGrNum, ANumInGr);
}
