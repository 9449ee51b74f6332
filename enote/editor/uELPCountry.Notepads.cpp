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
        QFont font = notepad->GridOptions()->FontTable();
        FViewSettings->PrepareFont(font, dkTableContent);
        notepad->GridOptions()->SetFontTable(font);
    }
    return notepad;
}
