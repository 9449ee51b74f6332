/*
 * Decides which options file is read and written, leaving the XML itself to QDOpcjeWczytajXml and
 * QDOpcjeZapiszXml. Loading layers the files onto one object, so the user copy overrides only the
 * options it contains. Saving picks its target from Ogolne.Ustawienia of the options being saved,
 * and measures a user copy against the profile copy as it stands on disk at that moment.
 */
#include "printprog/shell/options/uQDOpcjePliki.h"

#include "framework/HbExcept.h"
#include "printprog/shell/options/uConfigConvert.h"
#include "printprog/shell/options/uQDOpcje.h"

#include <QFileInfo>

namespace {

bool Istnieje(const QString& AFile)
{
    return !AFile.isEmpty() && QFileInfo(AFile).isFile();
}

} // namespace

void QDOpcjeWczytajKopie(TQDOpcje* AOpcje, const TQDOpcjePliki& APliki, const TQDOpcjeLog& ALog)
{
    if (Istnieje(APliki.Profil))
        QDOpcjeWczytajXml(AOpcje, APliki.Profil, ALog);
    if (AOpcje->Ogolne()->Ustawienia == utProfil)
        return;
    if (Istnieje(APliki.Uzytkownik)) {
        QDOpcjeWczytajXml(AOpcje, APliki.Uzytkownik, ALog);
        return;
    }
    // Without a user path the conversion has no target, so the old file stays unread.
    if (!Istnieje(APliki.StaryIni) || APliki.Uzytkownik.isEmpty())
        return;
    ConfigIniToXml(APliki.StaryIni, APliki.Uzytkownik, ALog);
    if (Istnieje(APliki.Uzytkownik))
        QDOpcjeWczytajXml(AOpcje, APliki.Uzytkownik, ALog);
}

void QDOpcjeZapiszKopie(const TQDOpcje* AOpcje, const TQDOpcjePliki& APliki, bool AModeAdmin, const TQDOpcjeLog& ALog)
{
    if (AOpcje->Ogolne()->Ustawienia == utProfil) {
        if (!AModeAdmin)
            throw HbException(QStringLiteral("Zapis ustawień profilu nie może być wykonany w trybie użytkownika.\r"
                                             "Uruchom aplikację w trybie administratora."));
        QDOpcjeZapiszXml(AOpcje, APliki.Profil, QDProfileCopyMode);
        return;
    }
    // what the profile copy alone gives: options equal to it need no element,
    // options that differ from it need one even at their default
    TQDOpcje wzorzec;
    // With no profile copy the pattern keeps a fresh object's defaults.
    if (Istnieje(APliki.Profil))
        QDOpcjeWczytajXml(&wzorzec, APliki.Profil, ALog);
    QDOpcjeZapiszXml(AOpcje, APliki.Uzytkownik, QDUserCopyMode, &wzorzec);
}
