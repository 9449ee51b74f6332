/*
 * Matches open windows to file names by comparing normalised paths, and keeps the language id once
 * it has been read.
 */
#include "editor/app/uRvAppOpenDocuments.h"

#include "editor/app/Aplik.h"

#include <QDir>
#include <QFileInfo>

QString TRvAppOpenDocuments::Canonical(const QString& fileName)
{
    if (fileName.isEmpty())
        return QString();
    const QFileInfo fi(fileName);
    const QString c = fi.canonicalFilePath();
    // canonicalFilePath is empty for a file that doesn't exist; the cleaned absolute path then
    // stands in, so "/a/../b" gives "/b".
    return c.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : c;
}

tv::TWindow* TRvAppOpenDocuments::FindDocument(const QString& fileName)
{
    const QString szukany = Canonical(fileName);
    if (szukany.isEmpty())
        return nullptr;
    // A window without a file name yields "" here and can't match, since szukany is not empty.
    for (tv::TWindow* w : FDocuments)
        if (IRvAppOknoDokumentu* okno = OknoDokumentu(w))
            if (Canonical(okno->GetFileName()) == szukany)
                return w;
    return nullptr;
}

void TRvAppOpenDocuments::RegisterDocument(tv::TWindow* window)
{
    if (!FDocuments.contains(window))
        FDocuments.append(window);
}

QString TRvAppUILanguage::GetCurrLanguageIsoId()
{
    if (FCurrLanguageIsoId.isEmpty())
        FCurrLanguageIsoId = AplikTekst(3000);
    return FCurrLanguageIsoId;
}
