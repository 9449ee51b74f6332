/*
 * Reads a record in two passes: the base loader fills the buffer, then, for version rZalPl5 alone,
 * header boxes and 55 wagon rows are overwritten from columns named differently. A table gives
 * each wagon column's name stem, target group and value kind, and its text passes through Wartosc
 * before it is stored.
 */
#include "editor/printing/forms/uRvDocLPZalacznik2002.h"

#include "editor/model/uRvBufElem.h"
#include "platform/rtl/Format.h"

TDocumentDbfReaderLPZ2002::TDocumentDbfReaderLPZ2002()
{
    Options()->SetUserLanguageInfoClass(TUserLanguageInfo::StaticClass());
}

namespace {

enum TWartosc { wTekst, wGranica, wMasa };

struct TKolumna {
    const char* Rdzen;
    int Grupa;
    TWartosc Wartosc;
};

const TKolumna kKolumny[] = {
    {"NUM_WAGON", 2426, wTekst}, {"MASA_WLAS", 2431, wTekst}, {"GRANICA_O", 2432, wGranica},
    {"LICZBA_OS", 2433, wTekst}, {"POZYCJA_T", 2434, wTekst}, {"MASA_NADA", 2435, wMasa},
    {"PRZ_NAZWA", 2437, wTekst}, {"PRZ_CECHA", 2438, wTekst}, {"PRZ_NUMER", 2439, wTekst},
    {"PRZ_SYMBO", 2440, wTekst}, {"PRZ_LICZB", 2441, wTekst}, {"PRZ_MASA_", 2442, wTekst},
};

QString Wartosc(const QString& ATekst, TWartosc ARodzaj)
{
    // The trimmed copy serves the number tests; text that does not parse is returned as it came,
    // blanks included.
    const QString t = ATekst.trimmed();
    if (ARodzaj == wGranica) {
        double v = 0;
        // The column holds tenths: "185" becomes 18.5, padded on the left to five characters.
        if (TryStrToFloat(t, v, FormatSettings()))
            return Format(QStringLiteral("%5.1f"), {Variant(v / 10)});
    } else if (ARodzaj == wMasa) {
        bool ok = false;
        const int v = t.toInt(&ok);
        if (ok)
            return Format(QStringLiteral("%6d"), {Variant(v)});
    }
    return ATekst;
}

}  // namespace

void TDocumentDbfReaderLPZ2002::ReadRecord()
{
    TRvDocumentDbfDataLoader::ReadRecord();
    if (FFileVersion != rZalPl5)
        return;
    for (auto [pole, grupa] : {std::pair{"STAC_PRZEZN", 2444}, {"ODBIORCA___", 2445}, {"SYMBOL_ZAL_", 2400},
                               {"NR_ST_NADAN", 2401}, {"NR_NADANIA_", 2402}, {"MASA_SZ_P01", 2446}}) {
        // the shipped 2002 layout has no box for every header field
        if (!FCurrBuffer->GetStructInfo()->FindElem(grupa, 1))
            continue;
        QString t;
        DbfFieldText(QString::fromLatin1(pole), t);
        FCurrBuffer->SetStr(grupa, 1, kSetStrClear, t);
    }
    QString probka;
    // One probe of row 1 settles the naming for the whole file: row 3 is "NUM_WAGON 3" when the
    // blank form is found and "NUM_WAGON03" otherwise. Rows from 10 on have the same name in both.
    const bool zSpacja = DbfFieldText(QStringLiteral("NUM_WAGON 1"), probka);
    for (int wiersz = 1; wiersz <= 55; ++wiersz) {
        QString numer = QStringLiteral("%1").arg(wiersz, 2, 10, QChar(u' '));
        if (!zSpacja)
            numer.replace(u' ', u'0');
        for (const TKolumna& k : kKolumny) {
            QString t;
            DbfFieldText(QString::fromLatin1(k.Rdzen) + numer, t);
            FCurrBuffer->SetStr(k.Grupa, wiersz, kSetStrClear, Wartosc(t, k.Wartosc));
        }
    }
}
