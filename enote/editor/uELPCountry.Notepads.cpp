/*
 * Hands out notepads sized and styled at the moment of the request, and builds two rail
 * preparators from the shared notepads list. Each preparator finds its layout there by name.
 */
#include "enote/editor/uELPCountry.Notepads.h"
#include "platform/di/Container.h"

THbNotepad* TRVNotepadsRepository::GetNotatnik(const QString& id)
{
    THbNotepad* notepad = THbNotepadRepository::GetNotatnik(id);
    notepad->ComputeShowSize(cskAppMainForm, 80, 80);
    // the styles may be registered after this registry was made
    if (!FViewSettings)
        FViewSettings = ServiceLocator::TryGetService<IDocumentsViewSettings>();
    if (FViewSettings) {
        // The font is a local copy, so it must be written back after PrepareFont has adjusted it.
        QFont font = notepad->GridOptions()->FontTable();
        FViewSettings->PrepareFont(font, dkTableContent);
        notepad->GridOptions()->SetFontTable(font);
    }
    return notepad;
}

// The match is exact and case-sensitive, and the first entry with the name wins.
const TELPNotepadLayout& ELPNotepadLayout(const char* AName)
{
    for (const TELPNotepadDef& def : ELPNotepads())
        if (qstrcmp(def.Name, AName) == 0)
            return def.Layout;
    throw EObjectNotFound(QStringLiteral("Notepad %s is not listed"), {QString::fromLatin1(AName)});
}

// The layout is looked up before the base is constructed, so a name absent from the list makes
// construction throw.
TQVELPStacjeWOTPreparator::TQVELPStacjeWOTPreparator(const IPtr<IHbDataSetFactory>& ADataSetFactory)
    : TELPNotepadPreparator(QStringLiteral("nStacjeWOT"), ADataSetFactory, ELPNotepadLayout("nStacjeWOT"))
{
}

TQVELPTowaryNHMPreparator::TQVELPTowaryNHMPreparator(const IPtr<IHbDataSetFactory>& ADataSetFactory)
    : TELPNotepadPreparator(QStringLiteral("nTowaryNHM"), ADataSetFactory, ELPNotepadLayout("nTowaryNHM"))
{
}
