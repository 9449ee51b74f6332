/*
 * Carries the settings of an ini file over into an options object and saves that as XML. Wczytaj
 * does the reading: small lambdas offer the current value of each field as the default, so a key
 * absent from the file generally leaves the field as it was. Execute writes only after Wczytaj has
 * returned, so an exception while reading leaves no new XML file.
 */
#include "printprog/shell/options/uConfigConvert.h"

#include "platform/rtl/IniFiles.h"
#include "printprog/shell/options/uQDOpcje.h"

#include <QFileInfo>
#include <cmath>

namespace {

const QString Setup = QStringLiteral("Setup");

// The ini keys of the copies per document kind, in the order they are read.
const struct {
    // Key is the name in the ini section, Dokument the identifier stored in the options. The two
    // differ by more than the prefix in places, as with "LtLpZalacz", so one cannot be derived
    // from the other.
    const char* Key;
    const char* Dokument;
} IloscKopiiKlucze[] = {
    {"cIniltLp", "ltLp"},
    {"cIniltLpZalacz", "LtLpZalacz"},
    {"cIniltLpAdd2002", "ltLpAdd2002"},
    {"cIniltLpAddUTI", "ltLpAddUTI"},
    {"cIniltCIM", "ltCIM"},
    {"cIniltCIMAdd", "ltCIMAdd"},
    {"cIniltCIM2006", "ltCIM2006"},
    {"cIniltCIM2006Add", "ltCIM2006Add"},
    {"cIniltSMGS", "ltSMGS"},
    {"cIniltSMGSAdd", "ltSMGSAdd"},
    {"cIniltR27", "ltR27"},
    {"cIniltR28", "ltR28"},
    {"cIniltR16", "ltR16"},
    {"cIniltR16Exp", "ltR16Exp"},
    {"cIniltCTLLp", "ltCTLLp"},
    {"cIniltCTLZal", "ltCTLZal"},
};

} // namespace

TConfigIniToXmlConverter::TConfigIniToXmlConverter(const QString& AFileNameIni, const QString& AFileNameXml,
                                                   TQDOpcjeLog ALog)
    : FileNameIni(AFileNameIni), FileNameXml(AFileNameXml), FLog(std::move(ALog))
{
}

void TConfigIniToXmlConverter::Wczytaj(TQDOpcje* o) const
{
    // A missing file could otherwise pass for one without settings and be converted into plain
    // defaults. A directory fails this test too.
    if (!QFileInfo(FileNameIni).isFile())
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileNameIni, QStringLiteral("No such file")));
    TMemIniFile ini(FileNameIni);
    auto text = [&](const char* key, QString& value) {
        value = ini.ReadString(Setup, QString::fromLatin1(key), value);
    };
    auto flag = [&](const char* key, bool& value) { value = ini.ReadBool(Setup, QString::fromLatin1(key), value); };
    auto number = [&](const char* key, int32_t& value) { value = ini.ReadInteger(Setup, QString::fromLatin1(key), value); };
    // an ordinal out of its enumeration keeps the default: it would name no value
    auto ordinal = [&](const char* key, auto& value, int count) {
        // An absent key reads back as the current value. The count is exclusive: R16PrintType has
        // 2, so 0 and 1 are taken while 2 is logged and dropped.
        const int v = ini.ReadInteger(Setup, QString::fromLatin1(key), int(value));
        if (v >= 0 && v < count) {
            value = std::remove_reference_t<decltype(value)>(v);
            return;
        }
        if (FLog)
            FLog(QStringLiteral("%1: [Setup] %2=%3 is out of range and keeps its default")
                     .arg(FileNameIni, QString::fromLatin1(key))
                     .arg(v));
    };

    ordinal("PlStandard", o->KodowanieZnakiPl, StandardyZnakowCount);
    ordinal("UserLang1", o->KodowanieZestaw1, LanguagesCount);
    ordinal("UserLang2", o->KodowanieZestaw2, LanguagesCount);
    number("BitmapDPI", o->EksportBMPRozdzielczosc);
    flag("BitmapMono", o->EksportBMPMonochrom);
    number("BitmapQuality", o->EksportBMPJakoscJPG);
    text("PrinterName", o->DrukDrukarkaWybrana);
    // The meaning is turned round: true is stored as 0 and false as 1. An absent key counts as
    // true, whatever the field held before.
    o->DrukDrukarkaDomyslna = ini.ReadBool(Setup, QStringLiteral("UseDefaultPrinter"), true) ? 0 : 1;
    ordinal("R16PrintType", o->R16DrukRodzaj, 2);
    flag("R16A4DwieKopie", o->R16DrukDwieKopieNaA4);
    ordinal("RCIMNrWagonuFormat", o->CIMNrWagonuFormat, 4);
    // The fallback is scaled to tenths as well, so 12.5 becomes 125 and returns as 12.5. Rounding
    // matters because a product just under a whole number would lose a tenth if cut, and the
    // divisor 10.0 keeps the division from being an integer one.
    text("RCIMNrWagonuFormatUzytkow", o->CIMNrWagonuUzytkownika);
    // tenths of a millimetre, through the setters: out of range stops here
    o->SetZalDoLPMarginesGorny(
        ini.ReadInteger(Setup, QStringLiteral("RZalPlMarginesGorny"), int(std::lround(o->ZalDoLPMarginesGorny() * 10))) /
        10.0);
    o->SetZalDoLPMarginesLewy(
        ini.ReadInteger(Setup, QStringLiteral("RZalPlMarginesLewy"), int(std::lround(o->ZalDoLPMarginesLewy() * 10))) /
        10.0);
    text("RZalPlUwaga", o->ZalDoLPSumaUwagaNaMarginesie);
    flag("RZalPlSumaIlosc", o->ZalDoLPSumaIlosci);
    flag("RZalPlSumaTara", o->ZalDoLPSumaTary);
    flag("RZalPlSumaGranObc", o->ZalDoLPSumaGranicyObc);
    flag("RZalPlSumaOsie", o->ZalDoLPSumaOsi);
    flag("RZalPlSumaNetto", o->ZalDoLPSumaNetto);
    flag("RZalPlSumaPrzybIlosc", o->ZalDoLPSumaIlosciPrzyborow);
    flag("RZalPlSumaPrzybMasa", o->ZalDoLPSumaMasyPrzyborow);
    flag("R27DrukujIloscWagonow", o->R27DrukujIloscWagonow);
    flag("R27DrukujIloscProznych", o->R27DrukujIloscWagonowProznych);
    flag("R27DrukujIloscLadownych", o->R27DrukujIloscWagonowLadownych);
    flag("PrintBold", o->DrukCzcionkiPogrubione);
    text("InitialDirOpen", o->FolderDomyslny);

    const QString kopie = QStringLiteral("IloscKopii");
    for (const auto& k : IloscKopiiKlucze) {
        const QString key = QString::fromLatin1(k.Key);
        // A document kind without a key gets no item at all, rather than one with a single copy.
        if (!ini.ValueExists(kopie, key))
            continue;
        TQDIloscKopiiItem* item = o->DrukIloscKopii()->Add();
        item->Dokument = QString::fromLatin1(k.Dokument);
        item->Ilosc = ini.ReadInteger(kopie, key, 1);
    }
}

void TConfigIniToXmlConverter::Execute()
{
    // A fresh object on each run, so keys absent from the ini file end up in the XML with the
    // options' own defaults.
    TQDOpcje o;
    Wczytaj(&o);
    // The leading zero makes the mode octal: read and write for the owner, nothing for others.
    QDOpcjeZapiszXml(&o, FileNameXml, 0600);
}

void ConfigIniToXml(const QString& AFileNameIni, const QString& AFileNameXml, const TQDOpcjeLog& ALog)
{
    TConfigIniToXmlConverter c(AFileNameIni, AFileNameXml, ALog);
    c.Execute();
}
