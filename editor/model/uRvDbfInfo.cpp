/*
 * Turns the numeric kind code of a dbf file into a Polish label and lays that label out in a small
 * dialog beside figures the caller already has. The dialog code opens no file: name, count and
 * sizes are shown as passed in. Apart from that, it composes texts about the program itself, where
 * the title joins the version text with the profile description taken from the service container
 * on each call.
 */
#include "editor/model/uRvDbfInfo.h"

#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvTekstUtils.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Variant.h"
#include "textui/Controls.h"
#include "textui/DialogBuild.h"
#include "textui/Dialogs.h"
#include <QCoreApplication>
#include <QFileInfo>

#ifndef RV_WERSJA_PLIKU
// A build may define this itself; it has to be a string literal, because WersjaOpis hands it to
// QStringLiteral.
#define RV_WERSJA_PLIKU ""
#endif

using namespace tv;

namespace {

QString Numbered(const char* AText, int ANumber)
{
    return QString::fromUtf8(AText).arg(ANumber);
}

}  // namespace

// The ranges do not overlap, so their order carries no meaning. Codes 24, 25, 35, 91 to 93, 115,
// negative ones and those above 128 match nothing and give a null string, which the dialog shows
// as a blank value.
QString DbfKindText(int AKod)
{
    if (AKod == 0)
        return QStringLiteral("Nieznany");
    if (AKod == 1)
        return QStringLiteral("List polski 0.0");
    if (AKod >= 2 && AKod <= 4)
        return Numbered("List polski %1.0", AKod);
    if (AKod == 5)
        return QStringLiteral("List polski 1.0");
    // Code 5 is labelled 1.0, so from here the number runs one behind the code: 6 gives 5.0 and 19
    // gives 18.0.
    if (AKod >= 6 && AKod <= 19)
        return Numbered("List polski %1.0", AKod - 1);
    if (AKod >= 20 && AKod <= 23)
        return QStringLiteral("Załącznik PKP");
    if (AKod >= 26 && AKod <= 33)
        return Numbered("Załącznik 2002 %1.0", AKod - 25);
    if (AKod == 34)
        return QStringLiteral("Załącznik UTI");
    if (AKod == 36 || AKod == 37)
        return Numbered("List CIM %1.0", AKod - 35);
    // The offset stays 35 through all three CIM ranges, so numbering continues across the year
    // suffixes: 37 gives 2.0, 38 gives 3.0 (2000), 46 gives 11.0 (2006).
    if (AKod >= 38 && AKod <= 45)
        return Numbered("List CIM %1.0 (2000)", AKod - 35);
    if (AKod >= 46 && AKod <= 54)
        return Numbered("List CIM %1.0 (2006)", AKod - 35);
    if (AKod >= 55 && AKod <= 77)
        return Numbered("List SMGS %1.0", AKod - 54);
    if (AKod >= 78 && AKod <= 81)
        return Numbered("Załącznik SMGS %1.0", AKod - 77);
    if (AKod == 82)
        return QStringLiteral("Wykaz wagonów CIM (1)");
    if (AKod >= 83 && AKod <= 89)
        return Numbered("Wykaz wagonów CIM 2000 %1.0", AKod - 82);
    if (AKod == 90)
        return QStringLiteral("Wykaz wagonów CIM 2006 1.0");
    if (AKod == 94)
        return QStringLiteral("R27 (4)");
    // Code 94 has its own label above, so numbering starts at 2.0 for 95 and ends at 10.0 for 103.
    if (AKod >= 95 && AKod <= 103)
        return Numbered("R27 (4) %1.0", AKod - 93);
    if (AKod == 104)
        return QStringLiteral("R7 1.0");
    if (AKod == 105)
        return QStringLiteral("R16");
    if (AKod >= 106 && AKod <= 112)
        return Numbered("R28 (1) %1.0", AKod - 105);
    if (AKod == 113 || AKod == 114)
        return Numbered("Dyspozycja %1.0", AKod - 112);
    if (AKod >= 116 && AKod <= 118)
        return Numbered("SAD 107 %1.0", AKod - 115);
    if (AKod == 119)
        return QStringLiteral("SAD Bis (108) 1.0");
    // the weighbridge databases of three customers
    if (AKod == 120)
        return QStringLiteral("Baza wagi Nordhafen");
    if (AKod == 121)
        return QStringLiteral("Baza wagi Ciepłownia Krzemieniec");
    if (AKod == 122)
        return QStringLiteral("Baza wagi Pivotex");
    if (AKod == 123)
        return QStringLiteral("Baza stacji firmy Harnvik");
    if (AKod == 124)
        return QStringLiteral("Baza towarów firmy Harnvik");
    if (AKod == 125)
        return QStringLiteral("CTL Carvantis 1.0");
    if (AKod == 126)
        return QStringLiteral("CTL Załącznik 1.0");
    if (AKod == 127)
        return QStringLiteral("List CMR 1.0");
    if (AKod == 128)
        return QStringLiteral("List CMR 1.1");
    return QString();
}

// Returns the dialog built but not run. The file size stands between the two 16-bit note figures
// in the parameters, while the rows show it last.
TDialog* PDbfInfoDialog(int AKod, const QString& AFileName, uint16_t ANoteCount, int64_t AFileSize,
                        uint16_t ANoteSize)
{
    auto* d = new TDialog(R(0, 0, 50, 11), QStringLiteral("Informacje o pliku dbf"));
    d->Options |= ofCentered;
    d->HelpCtx = hcDbfInfo;
    const struct {
        const char* Etykieta;
        QString Wartosc;
    } wiersze[] = {
        {"Rodzaj listu:", DbfKindText(AKod)},
        {"Nazwa pliku:", AFileName},
        {"Ilość listów:", QString::number(ANoteCount)},
        {"Wielkość listu: ", QString::number(ANoteSize)},
        {"Wielkość pliku: ", QString::number(AFileSize)},
    };
    int y = 2;
    for (const auto& w : wiersze) {
        d->Insert(new TStaticText(R(2, y, 21, y + 1), QString::fromUtf8(w.Etykieta)));
        d->Insert(new TStaticText(R(21, y, 48, y + 1), w.Wartosc));
        ++y;
    }
    d->Insert(new TButton(R(20, 8, 30, 10), QStringLiteral("O~K~"), cmOK, bfDefault));
    // Has to follow the inserts: static texts take no focus, so the selection lands on the button.
    d->SelectNext(false);
    return d;
}

QString GetProgramInfo(const QString& AProgramFile)
{
    // An empty name means the running executable.
    const QFileInfo f(AProgramFile.isEmpty() ? QCoreApplication::applicationFilePath() : AProgramFile);
    const TFormatSettings& fs = FormatSettings();
    const TDateTime czas = QDateTimeToDateTime(f.lastModified().toLocalTime());
    const QString text = Format(QStringLiteral("Wielkość: %s Data: %s Czas: %s"),
                                {Variant(FormatFloat(QStringLiteral(",0"), double(f.size()), fs)),
                                 Variant(FormatDateTime(fs.ShortDateFormat, czas, fs)),
                                 Variant(FormatDateTime(fs.ShortTimeFormat, czas, fs))});
    return UsunZbedneSpacje(text);
}

QString WersjaOpis()
{
    return QStringLiteral(RV_WERSJA_PLIKU);
}

QString ApplicationTitle()
{
    QString profil;
    // The service is optional: without it the profile stays empty and the brackets are still
    // written.
    if (IPtr<IRvAppParametryPliki> p = ServiceLocator::TryGetService<IRvAppParametryPliki>())
        profil = p->GetProfilOpis();
    return QStringLiteral("Carvantis ") + WersjaOpis() + Format(QStringLiteral(" [Profil: %s]"), {Variant(profil)});
}
